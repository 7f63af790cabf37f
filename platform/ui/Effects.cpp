/*
 * Registers small UI components and animates them frame by frame: a banner that slides in and out,
 * scale and colour effects, a bobbing cursor, and objects that remove themselves. Reference values
 * such as home_, fullSize and startY are taken from the object's placement in Awake or Start, and
 * the Update methods work from them, advancing by world().deltaTime(). ui::CanvasScale is a
 * separate helper that computes an object's scale within its canvas.
 */
#include "platform/ui/Effects.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Widgets.hpp"

REGISTER_COMPONENT(FlyInAnimation) {
    using F = FlyInAnimation;
    t.Field("entryOffset", &F::entryOffset)
        .Doc("Where the banner starts its slide, relative to its place, in canvas units; it leaves by the opposite side.")
        .Field("flySeconds", &F::flySeconds)
        .Doc("How long each slide (in, and on out) takes, in seconds of game time.")
        .Field("holdSeconds", &F::holdSeconds)
        .Doc("How long the banner stays in place between the slides, in seconds of game time.")
        .Field("trigger", &F::trigger)
        .Doc("The animator trigger that plays the fly-in again.")
        .Field("playOnShow", &F::playOnShow)
        .Doc("Whether the fly-in plays each time the banner is shown.");
    t.Method("Play", &F::Play);
}
REGISTER_COMPONENT(SimpleUIAnimationOne) {
    using S = SimpleUIAnimationOne;
    t.Field("fullSize", &S::fullSize)
        .Doc("The scale the object grows to; the scale it is placed with replaces it when it starts.")
        .Field("startingSize", &S::startingSize)
        .Doc("The scale the object grows from (and shrinks back to when reversed).")
        .Field("speed", &S::speed)
        .Doc("How fast the scale changes, in scale units per second.")
        .Field("reversed", &S::reversed)
        .Doc("Whether the object is shrinking back, to be hidden on arrival.");
    t.Method("Reverse", &S::Reverse).Method("Restart", &S::Restart);
}
REGISTER_COMPONENT(SimpleFlashingAnimation) {
    using S = SimpleFlashingAnimation;
    t.Field("speed", &S::speed)
        .Doc("Seconds each way of the blend from start to end and back.")
        .Field("start", &S::start)
        .Doc("The image's colour at one end of the blend.")
        .Field("end", &S::end)
        .Doc("The image's colour at the other end of the blend.")
        .Field("gettingBrighter", &S::gettingBrighter)
        .Doc("Not read by the animation; kept so older content still loads.");
}
REGISTER_COMPONENT(CursorBounce) {}
REGISTER_COMPONENT(MoveToMidScreenAnimation) {
    t.Field("speed", &MoveToMidScreenAnimation::speed)
        .Doc("How fast the element slides up to the middle, in canvas units per second.");
    t.Method("PlayAnimation", &MoveToMidScreenAnimation::PlayAnimation);
}
REGISTER_COMPONENT(OCDMakeThisSquare) {}
REGISTER_COMPONENT(DestroyByTime) {
    t.Field("lifetime", &DestroyByTime::lifetime)
        .Doc("Seconds after its first frame at which the object is removed.");
}
REGISTER_COMPONENT(DestroyOnMouseClick) {}

namespace {
// Fast at first and slowing towards 1: at half the time, 0.5 gives 0.75 of the way.
float Ease(float t) {
    t = Clamp01(t);
    return 1 - (1 - t) * (1 - t);
}

// Equal within the engine's vector tolerance.
bool Close(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-5f; }
}  // namespace

// ---------------------------------------------------------------- the banners' fly-in

void FlyInAnimation::Awake() {
    // Has to be read before the first Apply, which overwrites anchoredPosition and would make a
    // slid position the home.
    if (auto* rect = GetComponent<RectTransform>()) home_ = rect->anchoredPosition;
    // Apply hides the banner through this group's alpha. The object itself stays active, so Update
    // can go on watching for the trigger.
    if (!GetComponent<CanvasGroup>()) gameObject()->AddComponent<CanvasGroup>();
}

void FlyInAnimation::OnEnable() {
    // Triggers fired before the banner was enabled count as seen, so Update doesn't replay for
    // them.
    if (auto* anim = GetComponent<Animator>()) seen_ = anim->TriggerCount(trigger);
    if (playOnShow) Play();
}

// The flight starts with the next frame; until then the banner stays at its place.
void FlyInAnimation::Play() { clock_ = 0; }

// With flySeconds 0.5 and holdSeconds 2, the slide in ends at 0.5, the slide out starts at 2.5 and
// the banner is hidden from 3.0.
bool FlyInAnimation::shown() const { return playing() && clock_ < flySeconds * 2 + holdSeconds; }

void FlyInAnimation::Update() {
    if (auto* anim = GetComponent<Animator>(); anim && anim->TriggerCount(trigger) != seen_) {
        seen_ = anim->TriggerCount(trigger);
        Play();
    }
    if (playing()) {
        clock_ += world().deltaTime();
        if (clock_ >= flySeconds * 2 + holdSeconds) clock_ = -1;
    }
    Apply();
}

// Halfway through the slide in, Ease gives 0.75, so an entryOffset.x of -400 puts the banner 100
// left of home_; on the way out the offset is subtracted and it carries on to the right. With
// flySeconds 0 neither slide branch is reached while shown, so nothing is divided by 0.
void FlyInAnimation::Apply() {
    auto* rect = GetComponent<RectTransform>();
    auto* group = GetComponent<CanvasGroup>();
    if (group) group->alpha = shown() ? 1.0f : 0.0f;
    if (!rect) return;
    Vector2 at = home_;
    if (shown()) {
        if (clock_ < flySeconds)
            at = home_ + entryOffset * (1 - Ease(clock_ / flySeconds));
        else if (clock_ > flySeconds + holdSeconds)
            at = home_ - entryOffset * Ease((clock_ - flySeconds - holdSeconds) / flySeconds);
    }
    rect->anchoredPosition = at;
}

// ---------------------------------------------------------------- grow-in

void SimpleUIAnimationOne::Start() {
    fullSize = gameObject()->transform.localScale;
    gameObject()->transform.localScale = startingSize;
    // Guards Restart: called before Start, it would set the object to startingSize, and Start
    // would then take that scale as fullSize.
    started = true;
}

// MoveTowards doesn't overshoot, so the scale lands on fullSize. On a later frame a reversed
// object swaps the sizes back and hides; it keeps the shrunken scale, so it grows again once
// reactivated.
void SimpleUIAnimationOne::Update() {
    Transform& t = gameObject()->transform;
    if (!Close(t.localScale, fullSize)) {
        t.localScale = Vector3::MoveTowards(t.localScale, fullSize, speed * world().deltaTime());
    } else if (reversed) {
        std::swap(fullSize, startingSize);
        reversed = false;
        gameObject()->SetActive(false);
    }
}

// Update heads for fullSize, so swapping the sizes turns the movement round: growing from 0 to 1
// becomes shrinking from 1 to 0. A second call during the shrink makes the object grow back.
void SimpleUIAnimationOne::Reverse() {
    std::swap(fullSize, startingSize);
    reversed = !reversed;
}

void SimpleUIAnimationOne::Restart() {
    if (started) gameObject()->transform.localScale = startingSize;
}

// ---------------------------------------------------------------- small effects

void SimpleFlashingAnimation::Start() { img = GetComponent<Image>(); }

void SimpleFlashingAnimation::Update() {
    clock_ += world().deltaTime();
    Image* image = img.get();
    if (!image) return;
    // PingPong runs up to speed and back down. With speed 1, a clock of 1.25 gives k 0.75, three
    // quarters of the way from start to end.
    float k = Clamp01(Mathf::PingPong(clock_, speed));
    image->color = {start.r + (end.r - start.r) * k, start.g + (end.g - start.g) * k, start.b + (end.b - start.b) * k,
                    start.a + (end.a - start.a) * k};
}

// Half of the 0.3 travel below the placed height, so the bounce is centred on it: placed at 2, the
// cursor moves between 1.85 and 2.15.
void CursorBounce::Start() { startY = gameObject()->transform.localPosition.y - 0.15f; }

void CursorBounce::Update() {
    clock_ += world().deltaTime();
    auto& p = gameObject()->transform.localPosition;
    Vector3 target{p.x, startY + Mathf::PingPong(0.7f * clock_, 0.3f), p.z};
    p = Vector3::MoveTowards(p, target, 20.0f * world().deltaTime());
}

void MoveToMidScreenAnimation::PlayAnimation() {
    startPosition = {0, 0, 0};
    // Whole units: a canvas 1081 high gives 540, and the element starts at -540. Despite its name,
    // startPosition is where Update moves it to.
    const int half = static_cast<int>(ui::ScreenCanvasSize().y) / 2;
    if (auto* rect = GetComponent<RectTransform>()) rect->anchoredPosition = {0, -static_cast<float>(half)};
}

void MoveToMidScreenAnimation::Update() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    Vector3 now{rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
    Vector3 next = Vector3::MoveTowards(now, startPosition, speed * world().deltaTime());
    rect->anchoredPosition = {next.x, next.y};
}

void OCDMakeThisSquare::Start() {
    if (auto* rect = GetComponent<RectTransform>()) {
        float h = ComputeRect(gameObject()).height;
        // The size is what the anchors leave plus sizeDelta: make the width equal the height.
        float w = ComputeRect(gameObject()).width;
        // With height 80 and width 200, sizeDelta.x drops by 120, whatever share of the width the
        // anchors contribute.
        rect->sizeDelta.x += h - w;
    }
}

void DestroyByTime::Start() { world().Destroy(gameObject(), lifetime); }

void DestroyOnMouseClick::Update() {
    Input& input = world().input();
    if (input.GetMouseButtonUp(0) || input.touchCount() > 0) {
        world().timeScale = 1.0f;
        world().Destroy(gameObject());
    }
}

namespace ui {
Vector2 CanvasScale(const GameObject* object) {
    Vector2 s{1, 1};
    for (const GameObject* g = object; g; g = g->parent()) {
        auto* canvas = g->GetComponent<Canvas>();
        if (canvas && !CanvasOf(g->parent())) break;
        s = {s.x * g->transform.localScale.x, s.y * g->transform.localScale.y};
    }
    return s;
}
}  // namespace ui
