#include "battle/HealthBar.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "battle/BattleManager.hpp"
#include "core/GameController.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/PositionMemo.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/NetworkView.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(HealthBarColor) {}
REGISTER_COMPONENT(HealthBarFaceCamera) {
    t.Field("camDistance", &HealthBarFaceCamera::camDistance)
            .Doc("Distance to the camera (at least 3.33), which sets the frame's scale; measured each frame.")
        .Field("startScale", &HealthBarFaceCamera::startScale)
            .Doc("The frame's local scale, taken in its first frame.");
}
REGISTER_COMPONENT(AdjustHealthFrameHeight) {
    t.Field("startY", &AdjustHealthFrameHeight::startY)
            .Doc("The object's world height, taken in its first frame; the frame settles back to it.")
        .Field("player", &AdjustHealthFrameHeight::player)
            .Doc("The frame belongs to a hero; in the ten-hero fight it starts at height 2.");
}
REGISTER_COMPONENT(BarManager) {
    using B = BarManager;
    t.Field("bars2", &B::bars2).Doc("Screen bar group of the hero in party slot 2, shown while the slot holds a hero.")
        .Field("bars3", &B::bars3).Doc("Screen bar group of the hero in party slot 3.")
        .Field("bars4", &B::bars4).Doc("Screen bar group of the hero in party slot 4.")
        .Field("bars5", &B::bars5).Doc("Screen bar group of the hero in party slot 5.")
        .Field("bars6", &B::bars6).Doc("Screen bar group of the hero in party slot 6, in the ten-hero fight.")
        .Field("bars7", &B::bars7).Doc("Screen bar group of the hero in party slot 7, in the ten-hero fight.")
        .Field("bars8", &B::bars8).Doc("Screen bar group of the hero in party slot 8, in the ten-hero fight.")
        .Field("bars9", &B::bars9).Doc("Screen bar group of the hero in party slot 9, in the ten-hero fight.")
        .Field("bars10", &B::bars10).Doc("Screen bar group of the hero in party slot 10, in the ten-hero fight.");
}

// ---------------------------------------------------------------- colour

Color HealthBarColor::ColorFor(float value, float maxValue) {
    const float q = 0.25f * maxValue;
    if (q <= 0) return {1, 0, 0, 1};
    const float red = 1.0f - (value - 2.0f * q) / (2.0f * q);
    const float green = (value - q) / q;
    return {Clamp01(red), Clamp01(green), 0, 1};
}

void HealthBarColor::Start() {
    if (GameObject* holder = world().FindWithTag("BattleManager")) bm = holder->GetComponent<BattleManager>();
}

Image* HealthBarColor::FillImage(Slider* slider) {
    if (slider)
        if (RectTransform* fill = slider->fillRect.get())
            if (auto* image = fillImage_.Of(fill->gameObject())) return image;
    return ownImage_.Of(gameObject());
}

void HealthBarColor::LateUpdate() {
    // While the world's objects and components stand as they were and the refs name the same,
    // the slider, its fill image and the manager are the ones found the last time.
    const uint64_t epoch = world().lookupEpoch();
    Slider* slider = nullptr;
    Image* fill = nullptr;
    BattleManager* m = nullptr;
    if (found_.valid && found_.epoch == epoch && found_.managerRef == bm && found_.fillRef == found_.slider->fillRect) {
        slider = found_.slider;
        fill = found_.fill;
        m = found_.manager;
    } else {
        found_.valid = false;
        slider = slider_.Of(gameObject());
        fill = FillImage(slider);
        if (!slider || !fill) return;
        m = bm.get();
        if (!m) {
            if (GameObject* holder = world().FindWithTag("BattleManager")) bm = holder->GetComponent<BattleManager>();
            m = bm.get();
        }
        found_ = {true, epoch, slider, slider->fillRect, fill, bm, m};
    }
    if (!m && !loggedMissingManager_) {
        GameController* gc = GameController::gameController.get();
        if (gc && gc->inCombat) {
            world().services().Log("BattleManager was not found by HealthBarColor script");
            loggedMissingManager_ = true;
        }
    }
    fill->color = ColorFor(slider->value, slider->maxValue);
    if (!m || !m->pvpBattle) return;
    // The unit is the slider's great-grandparent (unit / frame / spacing / bar).
    GameObject* unit = gameObject()->parent();
    for (int i = 0; i < 2 && unit; ++i) unit = unit->parent();
    auto* view = unit ? unit->GetComponent<NetworkView>() : nullptr;
    if (!view) {
        if (!loggedMissingView_) {
            world().services().Log("HealthBarColor found no network view on " + (unit ? unit->name : std::string("its unit")));
            loggedMissingView_ = true;
        }
        return;
    }
    if (!view->IsMine()) fill->color = {1, 0, 0, 1};
}

// ---------------------------------------------------------------- spacing

namespace {
// A frame's hit area this frame: its centre and half sizes, with the camera's axes.
struct FrameArea {
    GameObject* object;
    Vector3 centre;
    float halfW, halfH;
    // The object's memo, until the next look at the frames.
    PositionMemo* pose;
    // The spacing epoch from which the area has stood as it is.
    uint64_t changedAt;
};
struct CameraAxes {
    Vector3 right, up, facing;
};

CameraAxes AxesOf(Quaternion r) { return {r * Vector3::right(), r * Vector3::up(), r * Vector3::forward()}; }

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
bool SameArea(const FrameArea& a, const FrameArea& b) {
    return a.object == b.object && SameBits(a.centre, b.centre) && SameBits(a.halfW, b.halfW) && SameBits(a.halfH, b.halfH);
}

// Every frame's area, looked at once a frame and again only after a frame moved, turned or grew
// within the frame (its mover says so), so the frames of one frame share one look. Each frame
// spacing object keeps a memo of its position: only the few that moved are worked out again.
// Within a frame, a mover names the object it changed, and only the areas at or below it are
// looked at again. The list of spacing objects is looked up again only when the world's objects
// changed. `epoch` grows whenever an area differs from the last look, so a spacing whose way to
// the camera was clear, or blocked, the last time knows when nothing it looked at has changed.
struct FrameSpacing {
    TypeLookup<AdjustHealthFrameHeight> spacings;
    std::vector<PositionMemo> positions;
    std::vector<FrameArea> areas;
    uint64_t epoch = 0;
    // The world of the last look, by id: a later world may sit at the same address.
    uint32_t world = 0;
    uint64_t frame = 0;
    bool looked = false;
    // Anything may have moved since the last look.
    bool stale = false;
    // The objects the frames' movers changed since the last look.
    std::vector<const GameObject*> moved;
    // The camera's axes for the last camera turn asked for.
    bool haveAxes = false;
    Quaternion axesTurn{};
    CameraAxes axes{};

    // A mover changed this object's transform (a frame turned, grew or was lifted).
    void Moved(const GameObject* object) {
        // More movers than a look would sort out: the next look takes in every frame.
        constexpr size_t kMostNamed = 16;
        if (moved.size() >= kMostNamed) {
            stale = true;
            moved.clear();
        }
        if (!stale) moved.push_back(object);
    }
    const CameraAxes& AxesFor(Quaternion turn) {
        if (!haveAxes || !SameBits(turn, axesTurn)) {
            axes = AxesOf(turn);
            axesTurn = turn;
            haveAxes = true;
        }
        return axes;
    }
};

FrameSpacing& Spacing() {
    thread_local FrameSpacing spacing;
    return spacing;
}

FrameArea AreaOf(GameObject* g, PositionMemo& pose) {
    GameObject* frame = g->parent();
    const float scale = frame ? frame->transform.localScale.x : 1.0f;
    return {g, pose.Of(*g), AdjustHealthFrameHeight::kHitWidth * 0.5f * scale,
            AdjustHealthFrameHeight::kHitHeight * 0.5f * scale, &pose, 0};
}

// Puts the area looked at in place of the last one; true when it differs. A differing area is
// stamped with the epoch the look ends in.
bool Replace(FrameSpacing& s, size_t i, FrameArea area, bool listChanged) {
    const bool same = !listChanged && SameArea(area, s.areas[i]);
    area.changedAt = same ? s.areas[i].changedAt : s.epoch + 1;
    s.areas[i] = area;
    return !same;
}

// The object is one of the named ones or lies below one.
bool AtOrBelowAny(const GameObject* g, const std::vector<const GameObject*>& named) {
    for (; g; g = g->parent())
        for (const GameObject* n : named)
            if (n == g) return true;
    return false;
}

// Looks again at the areas at or below what the movers named, when the same frame's look holds
// the same spacing objects; false when a whole look is needed.
bool LookAtTheMoved(FrameSpacing& s, const std::vector<AdjustHealthFrameHeight*>& found) {
    if (s.areas.size() != found.size()) return false;
    for (size_t i = 0; i < found.size(); ++i)
        if (found[i]->gameObject() != s.areas[i].object) return false;
    bool changed = false;
    for (size_t i = 0; i < found.size(); ++i) {
        GameObject* g = s.areas[i].object;
        if (!AtOrBelowAny(g, s.moved)) continue;
        if (Replace(s, i, AreaOf(g, s.positions[i]), false)) changed = true;
    }
    if (changed) ++s.epoch;
    return true;
}

FrameSpacing& FrameAreas(World& world) {
    FrameSpacing& s = Spacing();
    const bool thisFrame = s.looked && s.world == world.id() && s.frame == world.frameCount();
    if (thisFrame && !s.stale && s.moved.empty()) return s;
    const std::vector<AdjustHealthFrameHeight*>& found = s.spacings.Of(world);
    if (!thisFrame || s.stale || !LookAtTheMoved(s, found)) {
        if (s.positions.size() < found.size()) s.positions.resize(found.size());
        const bool listChanged = !s.looked || s.world != world.id() || s.areas.size() != found.size();
        bool changed = listChanged;
        s.areas.resize(found.size());
        for (size_t i = 0; i < found.size(); ++i)
            if (Replace(s, i, AreaOf(found[i]->gameObject(), s.positions[i]), listChanged)) changed = true;
        if (changed) ++s.epoch;
    }
    s.world = world.id();
    s.frame = world.frameCount();
    s.looked = true;
    s.stale = false;
    s.moved.clear();
    return s;
}

// The nearest area the ray passes through, of those `look` takes (all, by default); of areas at
// one distance, the last.
template <class Look>
GameObject* CastAmong(const std::vector<FrameArea>& areas, const CameraAxes& axes, Vector3 origin, Vector3 direction,
                      float maxDistance, Look look) {
    const Vector3 d = direction.normalized();
    GameObject* best = nullptr;
    float bestT = maxDistance;
    for (const FrameArea& area : areas) {
        if (!look(area)) continue;
        const Vector3 c = area.centre;
        auto across = [&](Vector3 p) {
            Vector3 off = p - c;
            return std::abs(Vector3::Dot(off, axes.right)) <= area.halfW &&
                   std::abs(Vector3::Dot(off, axes.up)) <= area.halfH;
        };
        // Behind the ray's start or beyond the nearest hit so far: the cheapest test first.
        const float t = Vector3::Dot(c - origin, d);
        if (t < 0 || t > bestT) continue;
        // The ray passes beside the area (most do), or starts within the frame's own area (a
        // thin slab facing the camera).
        if (!across(origin + d * t)) continue;
        if (across(origin) && std::abs(Vector3::Dot(origin - c, axes.facing)) <= area.halfH) continue;
        best = area.object;
        bestT = t;
    }
    return best;
}

// The ray could pass through the area, nearer or farther than anything else it meets (a ray
// that cannot never hits it, whatever else moved).
// d is the ray's direction normalized as CastAmong normalizes it.
bool CouldMeet(const FrameArea& area, const CameraAxes& axes, Vector3 origin, Vector3 d, float maxDistance) {
    const float t = Vector3::Dot(area.centre - origin, d);
    if (t < 0 || t > maxDistance) return false;
    const Vector3 off = origin + d * t - area.centre;
    return std::abs(Vector3::Dot(off, axes.right)) <= area.halfW && std::abs(Vector3::Dot(off, axes.up)) <= area.halfH;
}

// A spacing's ray, cast again the way it was the last time: areas that stood still since then
// were missed or lost to the last hit, so only the changed areas and the last hit are tried. A
// last hit that changed or is gone, or any other ray, tries them all.
GameObject* CastAgain(const FrameSpacing& s, AdjustHealthFrameHeight::RaySeen& seen, Quaternion turn, Vector3 origin,
                      Vector3 direction, float maxDistance) {
    uint64_t since = 0;
    if (seen.valid && SameBits(seen.origin, origin) && SameBits(seen.direction, direction) && SameBits(seen.turn, turn)) {
        since = seen.epoch;
        if (seen.hit) {
            auto last = std::find_if(s.areas.begin(), s.areas.end(),
                                     [&](const FrameArea& a) { return a.object == seen.hit; });
            if (last == s.areas.end() || last->changedAt > since) since = 0;
        }
    }
    const GameObject* lastHit = seen.hit;
    GameObject* hit = CastAmong(s.areas, s.axes, origin, direction, maxDistance, [&](const FrameArea& a) {
        return a.changedAt > since || a.object == lastHit;
    });
    seen = {true, s.epoch, origin, direction, turn, hit};
    return hit;
}
}  // namespace

// ---------------------------------------------------------------- facing the camera

void HealthBarFaceCamera::Start() { startScale = gameObject()->transform.localScale; }

void HealthBarFaceCamera::LateUpdate() {
    GameObject* cam = camera_.Of(world());
    if (!cam) return;
    Transform& t = gameObject()->transform;
    const PositionMemo::Pose camera = cameraPose_.PoseOf(*cam);
    const Vector3 camPos = camera.position;
    // Turning changes the frame's rotation only, not where it is.
    const Vector3 pos = pose_.Of(*gameObject());
    const bool frameStill = !pose_.LastLookFoundAChange();
    // The frame (its own turn and size too), its parents and the camera where the last look left
    // them, with the size it grows from and the distance as they were: this look would leave
    // all of it the same.
    if (frameStill && !cameraPose_.LastLookFoundAChange() && left_.valid && SameBits(startScale, left_.startScale) &&
        SameBits(camDistance, left_.distance))
        return;
    const Quaternion cameraTurn = camera.rotation;
    if (!haveForward_ || !SameBits(cameraTurn, cameraTurn_)) {
        cameraForward_ = cameraTurn * Vector3::forward();
        cameraTurn_ = cameraTurn;
        haveForward_ = true;
    }
    const Vector3 along = camPos - cameraForward_ * 100.0f - pos;
    bool sameLook = looked_;
    if (!looked_ || std::memcmp(&along, &lookedAlong_, sizeof along) != 0) {
        const Quaternion look = Quaternion::LookRotation(along);
        sameLook = looked_ && SameBits(look, lookRotation_);
        lookRotation_ = look;
        lookedAlong_ = along;
        looked_ = true;
    }
    const Quaternion turnBefore = t.localRotation;
    const Vector3 sizeBefore = t.localScale;
    if (!(sameLook && frameStill && turned_ && SameBits(turnBefore, turnedTo_))) {
        t.SetRotation(lookRotation_);
        turnedTo_ = t.localRotation;
        turned_ = true;
    }
    camDistance = std::max(Vector3::Distance(pos, camPos), kMinDistance);
    t.localScale = startScale * ScaleFactor();
    // The frames' spacing looks at this frame's area again.
    if (!SameBits(turnBefore, t.localRotation) || !SameBits(sizeBefore, t.localScale)) Spacing().Moved(gameObject());
    left_ = {true, startScale, camDistance};
}

void AdjustHealthFrameHeight::Start() {
    GameObject* frame = gameObject()->parent();
    GameController* gc = GameController::gameController.get();
    if (player && frame && gc && gc->tenManBossFight) {
        Vector3 p = frame->transform.position();
        frame->transform.SetPosition({p.x, 2.0f, p.z});
    }
    startY = gameObject()->transform.position().y;
}

void AdjustHealthFrameHeight::LateUpdate() {
    GameObject* frame = gameObject()->parent();
    GameObject* cam = camera_.Of(world());
    if (!frame || !cam) return;
    GameObject* root = frame->parent();
    HealthBarFaceCamera* face = face_.Of(frame);
    const float factor = face ? face->ScaleFactor() : 1.0f;
    // Nothing moves between the two rays, so they share one look at the frames; this object's
    // own place and turn come from its entry there.
    FrameSpacing& spacing = FrameAreas(world());
    const std::vector<FrameArea>& areas = spacing.areas;
    const PositionMemo::Pose camera = cameraPose_.PoseOf(*cam);
    const Vector3 camPos = camera.position;
    const Quaternion camRot = camera.rotation;
    // A frame that stood still the last time, with every frame, the camera and its own rest where
    // they were, would find the same and stand still again. So would it with only frames that
    // neither of its rays can meet changed since, its own frame and the last hits not among them.
    if (lookAfresh) firstRay_.valid = secondRay_.valid = settled_ = false;
    if (settled_ && SameBits(seen_.camera, camPos) && SameBits(seen_.turn, camRot) && SameBits(seen_.startY, startY) &&
        SameBits(seen_.factor, factor)) {
        if (seen_.epoch == spacing.epoch) return;
        const CameraAxes& axes = spacing.AxesFor(camRot);
        auto stillClear = [&] {
            Vector3 first{}, second{};
            bool directions = false;
            for (const FrameArea& area : areas) {
                if (area.changedAt <= seen_.epoch) continue;
                if (area.object == gameObject() || area.object == firstRay_.hit ||
                    (seen_.second && area.object == secondRay_.hit))
                    return false;
                if (!directions) {
                    first = firstRay_.direction.normalized();
                    if (seen_.second) second = secondRay_.direction.normalized();
                    directions = true;
                }
                if (CouldMeet(area, axes, firstRay_.origin, first, kRayLength) ||
                    (seen_.second && CouldMeet(area, axes, secondRay_.origin, second, kRayLength)))
                    return false;
            }
            return true;
        };
        if (stillClear()) {
            seen_.epoch = firstRay_.epoch = spacing.epoch;
            if (seen_.second) secondRay_.epoch = spacing.epoch;
            return;
        }
    }
    if (ownIndex_ >= areas.size() || areas[ownIndex_].object != gameObject()) {
        ownIndex_ = areas.size();
        for (size_t i = 0; i < areas.size(); ++i)
            if (areas[i].object == gameObject()) ownIndex_ = i;
    }
    const FrameArea* own = ownIndex_ < areas.size() ? &areas[ownIndex_] : nullptr;
    Transform& a = gameObject()->transform;
    const Vector3 pos = own ? own->centre : a.position();
    const Vector3 up = (own ? own->pose->RotationOf(*gameObject()) : a.rotation()) * Vector3::up();
    const Vector3 toCamera = (camPos - pos).normalized();
    const Vector3 origin = pos - up * (0.09f * factor);
    spacing.AxesFor(camRot);
    GameObject* hit = CastAgain(spacing, firstRay_, camRot, origin, toCamera, kRayLength);
    const bool below = pos.y < startY;
    const bool second = !(hit || below);
    if (!second) {
        // A frame between this one and the camera pushes this one up. Below the start with
        // nothing in the way, the frame holds.
        if (hit && hit != gameObject()) targetPosition = pos + Vector3{0, 0.1f, 0};
    } else {
        GameObject* hit2 = CastAgain(spacing, secondRay_, camRot, origin - up * 0.04f, toCamera, kRayLength);
        if (!hit2) {
            const Vector3 rest = (root ? root->transform.position() : Vector3{}) + Vector3{0, startY, 0};
            targetPosition = pos + (rest - frame->transform.position()).normalized() * 0.02f;
        }
    }
    const Vector3 before = frame->transform.localPosition;
    if (targetPosition.y != 0) {
        targetPosition.x = pos.x;
        targetPosition.z = pos.z;
        frame->transform.SetPosition(Vector3::MoveTowards(pos, targetPosition, world().deltaTime() * 1.0f));
    }
    const bool moved = !SameBits(before, frame->transform.localPosition);
    if (moved) spacing.Moved(frame);
    // Standing still whatever the frame time: no target, or the target reached.
    settled_ = !moved && (targetPosition.y == 0 || targetPosition == pos);
    seen_ = {spacing.epoch, camPos, camRot, startY, factor, second};
}

// ---------------------------------------------------------------- screen bar groups

void BarManager::Update() {
    GameController* gc = GameController::gameController.get();
    if (!gc) return;
    auto show = [](const Ref<GameObject>& group, const Ref<GameObject>& hero) {
        if (GameObject* g = group.get()) {
            const bool on = hero.get() != nullptr;
            if (g->activeSelf() != on) g->SetActive(on);
        }
    };
    show(bars2, gc->party2);
    show(bars3, gc->party3);
    show(bars4, gc->party4);
    show(bars5, gc->party5);
    if (gc->tenManBossFight) {
        show(bars6, gc->party6);
        show(bars7, gc->party7);
        show(bars8, gc->party8);
        show(bars9, gc->party9);
        show(bars10, gc->party10);
    }
}
