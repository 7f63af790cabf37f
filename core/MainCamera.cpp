/*
 * Moves the camera through its views and keeps it facing a separate aim object. Once per late
 * frame the handler of the current mode moves or places the camera and the aim, and only then is
 * the camera turned, so the turn uses this frame's positions. Several handlers compute the
 * camera's spot from the aim as the previous frame left it, then set the aim themselves. Fly-in,
 * swing and focus can hand over to Manual on their own, and a mode change clears the timer that
 * the timed views share. Battle facts arrive through the optional hooks of CameraBattleView,
 * roster heroes through the game controller.
 */
#include "core/MainCamera.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/GameController.hpp"
#include "core/SceneIndex.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"

REGISTER_COMPONENT(MainCamera) {
    using M = MainCamera;
    t.Field("speed", &M::speed)
        .Doc("How fast the camera swings between views, in units of distance per second (eased).")
        .Field("fastSpeed", &M::fastSpeed)
        .Doc("How fast the camera moves in the quick views, in units of distance per second.")
        .Field("panSpeed", &M::panSpeed)
        .Doc("Pace of the story's pan; 0 is taken as 1.")
        .Field("cameraAim", &M::cameraAim)
        .Doc("The object the camera turns to face; the camera director moves it for each mode.")
        .Field("height", &M::height)
        .Doc("How high above its aim point the camera sits in the battle views, in units of distance.")
        .Field("manualPositioner", &M::manualPositioner)
        .Doc("The object whose position is the ordinary battle view.")
        .Field("actorTalkingOffset", &M::actorTalkingOffset)
        .Doc("Where the camera starts beside a talking actor, in the actor's axes (right, up, forward), in units of distance.")
        .Field("actorTalkingEndPoint", &M::actorTalkingEndPoint)
        .Doc("Where the camera ends beside a talking actor, in the actor's axes, in units of distance.")
        .Field("actorHeight", &M::actorHeight)
        .Doc("How high above an actor's feet the camera aims when it focuses on the actor, in units of distance; 0 is taken as 0.5.")
        .Field("cameraMode", &M::cameraMode)
        .Doc("The camera's current view; the battle, the story and the menus set it.")
        .Field("camTarget", &M::camTarget)
        .Doc("The object the focusing views look at.");
    t.Method("SwingMode", &M::SwingMode)
        .Method("ResetCameraMotion", &M::ResetCameraMotion)
        .Method("FocusNextParty", &M::FocusNextParty)
        .Method("FocusPreviousParty", &M::FocusPreviousParty);
}

namespace {

// Lands exactly on the target once it is within maxDelta, so the value never overshoots and
// oscillates around it.
float MoveTowardsScalar(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Index i holds roster entry i + 1. Without a controller every entry is null, which callers must
// expect for unfilled slots too.
std::array<GameObject*, 10> HeroSlots() {
    std::array<GameObject*, 10> slots{};
    if (GameController* gc = GameController::gameController.get()) {
        for (size_t i = 0; i < 10; ++i) slots[i] = gc->partySlot(static_cast<int>(i) + 1).get();
    }
    return slots;
}

// 1..10 for the hero in that roster slot, 0 for anything else.
int SlotOf(const std::array<GameObject*, 10>& slots, const GameObject* target) {
    if (!target) return 0;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == target) return static_cast<int>(i) + 1;
    return 0;
}
}  // namespace

// Eases both ends of a 0..1 progress: 0.25 gives 0.1875 - 0.03125 = 0.156, 0.5 stays 0.5. Input
// outside the range is clamped first, since the cubic would otherwise leave 0..1.
float MainCamera::SmoothStep01(float t) {
    t = Clamp01(t);
    return 3.0f * t * t - 2.0f * t * t * t;
}

// Remembers the mode the component woke with, so that Start can tell whether something else has
// set a mode in between.
void MainCamera::Awake() { awakeMode_ = cameraMode; }

void MainCamera::Start() {
    if (world().activeSceneIndex() == scenes::kMainMenu) {
        cameraMode = CameraModes::Lineup;
        mainMenu = true;
    } else if (cameraMode == awakeMode_) {
        // A battle manager that directed the camera as its scene loaded keeps its mode.
        cameraMode = CameraModes::Swing;
    }
    // Taken before any view has moved the camera from here; SwingMode returns to this spot.
    startPosition = gameObject()->transform.position();
}

void MainCamera::LateUpdate() {
    Step(world().deltaTime());
    if (GameObject* aim = cameraAim.get()) {
        const Vector3 to = aim->transform.position();
        GameObject& self = *gameObject();
        turnedFrom_.Of(self);
        // The turn is skipped while neither the camera nor the aim point has changed since the
        // last one. The positions are compared byte by byte, so even the smallest movement of the
        // aim causes a new turn.
        if (!turned_ || turnedFrom_.LastLookFoundAChange() || std::memcmp(&to, &turnedTo_, sizeof to) != 0) {
            self.transform.LookAt(to);
            // What the turn left, itself included, is what the next frame compares with.
            turnedFrom_.Of(self);
            turnedTo_ = to;
            turned_ = true;
        }
    }
    // Runs after the step, so it also catches a mode the handler itself has just switched to.
    if (cameraMode != last) camTimer = 0;
    last = cameraMode;
}

// Clears the timer by hand because LateUpdate does so only on a mode change: a swing restarted
// during a swing would otherwise keep its elapsed time.
void MainCamera::SwingMode() {
    PlaceCamera(startPosition);
    camTimer = 0;
    cameraMode = CameraModes::Swing;
}

// Without an aim object the views are computed around the world origin.
Vector3 MainCamera::AimPosition() const {
    GameObject* aim = cameraAim.get();
    return aim ? aim->transform.position() : Vector3{};
}

// The vector is not normalized again after its height is dropped, so it shortens as the camera
// tilts. Looking 60 degrees down leaves a length of 0.5, and a distance of 9 becomes 4.5 along the
// ground.
Vector3 MainCamera::FlatBackward() const {
    Vector3 back = gameObject()->transform.forward() * -1.0f;
    back.y = 0;
    return back;
}

void MainCamera::MoveCameraToward(Vector3 p, float unitsPerSecond, float dt) {
    Transform& t = gameObject()->transform;
    t.SetPosition(Vector3::MoveTowards(t.position(), p, unitsPerSecond * dt));
}

void MainCamera::MoveAimToward(Vector3 p, float unitsPerSecond, float dt) {
    if (GameObject* aim = cameraAim.get())
        aim->transform.SetPosition(Vector3::MoveTowards(aim->transform.position(), p, unitsPerSecond * dt));
}

void MainCamera::PlaceCamera(Vector3 p) { gameObject()->transform.SetPosition(p); }

void MainCamera::PlaceAim(Vector3 p) {
    if (GameObject* aim = cameraAim.get()) aim->transform.SetPosition(p);
}

// Only x and z follow the actor's own axes; y is along the world's up. An offset of (1, 2, 3)
// means 3 ahead of the actor, 1 to its right and 2 higher.
Vector3 MainCamera::ActorPoint(const GameObject& target, Vector3 offset) const {
    const Transform& t = target.transform;
    return t.position() + t.forward() * offset.z + t.right() * offset.x + Vector3::up() * offset.y;
}

// Returns false even on the frame in which the hook fills camTarget, so an actor view without a
// target begins one frame later at the earliest.
bool MainCamera::ActorTarget() {
    if (camTarget.get()) return true;
    if (const CameraBattleView& battle = CameraBattleView::Get(); battle.firstTarget)
        battle.firstTarget(world(), camTarget);
    return false;
}

// Nullish and unlisted modes leave the camera and the aim where they are; LateUpdate still turns
// the camera if something else moves either.
void MainCamera::Step(float dt) {
    switch (cameraMode) {
        case CameraModes::Incomming: FlyIn(dt); break;
        case CameraModes::Swing: Swing(dt); break;
        case CameraModes::Revolve:
        case CameraModes::PvpPlayer2End: Revolve(dt); break;
        case CameraModes::Still: Still(); break;
        case CameraModes::Manual: Manual(); break;
        case CameraModes::Focus: Focus(); break;
        case CameraModes::FocusBehind: FocusBehind(); break;
        case CameraModes::SpellView: SpellView(); break;
        case CameraModes::CharMenu: CharMenu(dt); break;
        case CameraModes::Lineup: Lineup(dt); break;
        case CameraModes::ActorTalking: ActorTalking(); break;
        case CameraModes::dynamicActorFocus: DynamicActorFocus(dt); break;
        case CameraModes::Nullish:
        default: break;
    }
}

void MainCamera::FlyIn(float dt) {
    // The fly-in shows the wave arriving; once it stands at its places the ordinary battle view
    // takes over, so the party and the enemies are in view together.
    const CameraBattleView& battle = CameraBattleView::Get();
    if (battle.waveInPlace && battle.waveInPlace(world())) {
        cameraMode = CameraModes::Manual;
        return;
    }
    targetPosition = {0, height, 2};
    MoveCameraToward(targetPosition, fastSpeed, dt);
    MoveAimToward({0, 0.5f, 6}, fastSpeed, dt);
}

// Circles the aim by chasing a point that lies partly to the camera's own right, a direction that
// turns along with the camera.
void MainCamera::Swing(float dt) {
    Transform& self = gameObject()->transform;
    distance = 9;
    targetPosition = AimPosition() + Vector3::up() * height + FlatBackward() * distance;
    camTimer += dt;
    // The rest of this frame still moves as a swing; Manual takes over on the next one.
    if (camTimer >= kSwingSeconds) {
        camTimer = 0;
        cameraMode = CameraModes::Manual;
    }
    // Eases the registered speed field itself, by 0.3 per second: from 1.0 it reaches 0.7 after
    // one second. Revolve later reads whatever value the swing left.
    speed = MoveTowardsScalar(speed, 0.7f, 0.3f * dt);
    moveDir = Vector3::MoveTowards(moveDir, self.right(), 1.5f * dt);
    MoveCameraToward(targetPosition + moveDir, speed, dt);
    MoveAimToward({0, 0.1f, 3.5f}, 0.2f, dt);
}

// The goal stays one unit to the camera's right, so it is never reached and the camera keeps
// circling. The two modes served here differ only in where the aim drifts.
void MainCamera::Revolve(float dt) {
    Transform& self = gameObject()->transform;
    distance = 4;
    targetPosition = AimPosition() + Vector3::up() * height + FlatBackward() * 4.0f;
    MoveCameraToward(targetPosition + self.right(), speed, dt);
    MoveAimToward(cameraMode == CameraModes::Revolve ? Vector3{0, 0.1f, 1.5f} : Vector3{0, 0.1f, 6.5f}, speed, dt);
}

void MainCamera::Still() {
    targetPosition = {6.8f, 2.5f, 3.8f};
    PlaceCamera(targetPosition);
    PlaceAim({0, 0.1f, 3.8f});
}

void MainCamera::Manual() {
    // In the main menu this mode holds the current picture, as the battle positions below mean
    // nothing there.
    if (mainMenu) return;
    GameController* gc = GameController::gameController.get();
    PlaceAim(gc && gc->tenManBossFight ? Vector3{0, 1.5f, 3.8f} : Vector3{0, 0.1f, 3.8f});
    if (GameObject* marker = manualPositioner.get()) PlaceCamera(marker->transform.position());
}

void MainCamera::Focus() {
    const Vector3 up = Vector3::up(), forward = Vector3::forward(), right = Vector3::right();
    GameObject* target = camTarget.get();
    if (!target) {
        cameraMode = CameraModes::Manual;
        return;
    }
    // Chooses the side to look from. A target at (0, 0, 6) tagged Enemy or Untagged is seen from
    // (1, 2, 2), one with another tag from (1, 2, 10), before any backing away.
    Vector3 d = target->tag == "Enemy" || target->tag == "Untagged" ? forward : forward * -1.0f;
    Vector3 at = target->transform.position();
    targetPosition = PartyInView(at, at - d * 4.0f + up * 2.0f + right * 1.0f);
    PlaceCamera(targetPosition);
    PlaceAim(at);
}

void MainCamera::FocusBehind() {
    const Vector3 up = Vector3::up(), forward = Vector3::forward();
    GameObject* target = camTarget.get();
    if (!target) return;
    Vector3 d = target->tag == "Enemy" ? forward : forward * -1.0f;
    targetPosition = AimPosition() - d * 6.0f + up * 1.5f;
    PlaceCamera(targetPosition);
    PlaceAim({0, 0.1f, 3.5f});
}

// The first frame uses the aim of the previous view; after that the spot settles at (2, 3.6,
// -3.5).
void MainCamera::SpellView() {
    targetPosition = AimPosition() - Vector3::forward() * 5.5f + Vector3::up() * 3.5f + Vector3::right() * 1.5f;
    PlaceCamera(targetPosition);
    PlaceAim({0.5f, 0.1f, 2});
}

// inFront applies only to targets not tagged Enemy; an enemy has its fixed spot 4 units toward the
// party.
Vector3 MainCamera::CloseUpSpot(const GameObject& target, float inFront) const {
    const Vector3 up = Vector3::up(), forward = Vector3::forward(), right = Vector3::right();
    Vector3 at = target.transform.position();
    return target.tag == "Enemy" ? at - forward * 4.0f + up * 2.0f + right * 1.0f : at + forward * inFront + up * 1.0f;
}

void MainCamera::CharMenu(float dt) {
    const Vector3 up = Vector3::up(), right = Vector3::right();
    GameObject* target = camTarget.get();
    if (!target) return;
    Vector3 at = target->transform.position();
    targetPosition = CloseUpSpot(*target, 2.5f);
    MoveCameraToward(targetPosition, 5, dt);
    // Aiming 0.4 beside the hero keeps it off the centre of the picture: seen from the front, it
    // stands to the left.
    MoveAimToward(at - right * 0.4f + up * 0.3f, 5, dt);
}

void MainCamera::Lineup(float dt) {
    const Vector3 up = Vector3::up();
    // Checked each frame, so the view falls back to the first roster hero whenever the target is
    // gone.
    if (!camTarget.get())
        if (GameController* gc = GameController::gameController.get()) camTarget = gc->party1;
    GameObject* target = camTarget.get();
    if (!target) return;
    Vector3 at = target->transform.position();
    targetPosition = CloseUpSpot(*target, 3.5f);
    MoveCameraToward(targetPosition, 2, dt);
    MoveAimToward(at + up * 0.75f, 2, dt);
}

void MainCamera::ActorTalking() {
    if (!ActorTarget()) return;
    GameObject* target = camTarget.get();
    targetPosition = ActorPoint(*target, actorTalkingOffset);
    if (actorHeight == 0) actorHeight = 0.5f;
    PlaceCamera(targetPosition);
    PlaceAim(target->transform.position() + Vector3::up() * actorHeight);
}

void MainCamera::DynamicActorFocus(float dt) {
    if (!ActorTarget()) return;
    GameObject* target = camTarget.get();
    if (actorHeight == 0) actorHeight = 0.5f;
    if (panSpeed == 0) panSpeed = 1;
    Vector3 s = ActorPoint(*target, actorTalkingOffset);
    Vector3 e = ActorPoint(*target, actorTalkingEndPoint);
    // Stopping at kPanSeconds holds the camera on the end point once the pan is over. A panSpeed
    // of 2 gets there in half the time.
    camTimer = std::min(camTimer + dt * panSpeed, kPanSeconds);
    targetPosition = Vector3::Lerp(s, e, SmoothStep01(camTimer / kPanSeconds));
    PlaceCamera(targetPosition);
    PlaceAim(target->transform.position() + Vector3::up() * actorHeight);
}

// One instance is shared by all cameras. Its hooks may be unset, so each is tested before it is
// called.
CameraBattleView& CameraBattleView::Get() {
    static CameraBattleView view;
    return view;
}

Vector3 MainCamera::PartyInView(Vector3 aim, Vector3 spot) {
    // The close-up of an enemy is taken from the party's side of the field: from the spot the
    // mode names, the party would stand behind the camera. The camera backs away from the aim
    // along the same line until every hero, feet and head, is inside the picture.
    std::vector<Vector3>& points = partyPoints_;
    // The member vector keeps its capacity between frames, which spares an allocation while the
    // focus view runs.
    points.clear();
    if (const CameraBattleView& battle = CameraBattleView::Get(); battle.eachHero)
        battle.eachHero(world(), [&](GameObject& hero) {
            if (!hero.activeInHierarchy()) return;
            points.push_back(hero.transform.position());
            points.push_back(hero.transform.position() + Vector3::up() * kHeroHeight);
        });
    auto* cam = gameObject()->GetComponent<Camera>();
    const Vector3 line = spot - aim;
    // With aim and spot nearly coinciding there is no line to back away along.
    if (points.empty() || !cam || line.magnitude() < 1e-3f) return spot;
    const Vector2 screen = Camera::ScreenSize();
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    PartyView& seen = partyView_;
    // Focus asks every frame, so the last answer is reused while every input of the search is
    // identical. Anything new that the search depends on must be added to this comparison and
    // stored below.
    if (seen.known && same(seen.aim, aim) && same(seen.spot, spot) && same(seen.fieldOfView, cam->fieldOfView) &&
        same(seen.nearClip, cam->nearClip) && same(seen.screen, screen) && seen.points.size() == points.size() &&
        std::memcmp(seen.points.data(), points.data(), points.size() * sizeof(Vector3)) == 0)
        return seen.eye;
    // Half the vertical field of view, in radians: 60 degrees gives tan 30 = 0.577. The aspect
    // widens it for the horizontal test.
    const float tanHalf = std::tan(cam->fieldOfView * 3.14159265f / 360.0f), aspect = screen.x / screen.y;
    auto allInView = [&](Vector3 eye) {
        Quaternion r = Quaternion::LookRotation(aim - eye);
        // For a unit rotation the conjugate is the inverse; it brings a world offset into the
        // camera's axes, with z as depth.
        Quaternion inverse{-r.x, -r.y, -r.z, r.w};
        for (Vector3 p : points) {
            Vector3 l = inverse * (p - eye);
            // Must come before the divisions: a point behind the camera has a negative depth and
            // could otherwise pass as inside the picture.
            if (l.z <= cam->nearClip + 0.5f) return false;
            if (std::abs(l.x / (l.z * tanHalf * aspect)) > kFocusMargin) return false;
            // The quotient is 1 at the picture's edge. At 60 degrees, a point 4 deep and 2 up
            // gives 2 / (4 * 0.577) = 0.87.
            if (std::abs(l.y / (l.z * tanHalf)) > kFocusMargin) return false;
        }
        return true;
    };
    Vector3 eye = spot;
    // k = 1 is the requested spot, and each step adds a quarter of its distance from the aim. If
    // no step shows everyone, the farthest one tried is used.
    for (float k = 1.0f; k <= kFocusMaxPullBack; k += 0.25f) {
        eye = aim + line * k;
        if (allInView(eye)) break;
    }
    seen.known = true;
    seen.aim = aim;
    seen.spot = spot;
    seen.eye = eye;
    seen.fieldOfView = cam->fieldOfView;
    seen.nearClip = cam->nearClip;
    seen.screen = screen;
    seen.points = points;
    return eye;
}

void MainCamera::ShowStats(GameObject* hero) {
    // The menu's stats readout follows the camera's target; the menu hooks it here.
    if (hero && onShowStats) onShowStats(*hero);
}

void MainCamera::FocusNextParty() {
    const auto slots = HeroSlots();
    const int n = SlotOf(slots, camTarget.get());
    GameObject* next = slots[0];
    // The slot number n doubles as the index of the following slot: from hero 3, slots[3] is hero
    // 4. After slot 10, before an empty slot, or from a target outside the roster, the choice
    // returns to hero 1.
    if (n >= 1 && n <= 9 && slots[static_cast<size_t>(n)]) next = slots[static_cast<size_t>(n)];
    camTarget = next;
    ShowStats(next);
}

void MainCamera::FocusPreviousParty() {
    const auto slots = HeroSlots();
    GameObject* current = camTarget.get();
    const int n = SlotOf(slots, current);
    if (n == 0) {
        // Not one of the roster's heroes: the target stays.
        ShowStats(current);
        return;
    }
    GameObject* previous = nullptr;
    if (n >= 2) {
        // From hero 3 this is slots[1], hero 2.
        previous = slots[static_cast<size_t>(n - 2)];
    } else {
        // From hero 1 it wraps to the highest filled slot; with no other hero present, hero 1
        // stays.
        for (int slot = 10; slot >= 2 && !previous; --slot) previous = slots[static_cast<size_t>(slot - 1)];
        if (!previous) previous = slots[0];
    }
    camTarget = previous;
    ShowStats(previous);
}
