/*
 * Moves a character around its starting place in the main menu. Update picks one of three
 * behaviours each frame: going home and turning to the starting direction when not wandering,
 * walking toward target, or standing until the idle time runs out and Wander picks a new point.
 * The standing flag and idleTime carry the state between frames, and the animator is told at the
 * end whether the character moved.
 */
#include "frontend/WanderAroundMenu.hpp"

#include <cmath>

#include "core/SceneIndex.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(WanderAroundMenu) {}

namespace {
constexpr float kDegrees = 180.0f / 3.14159265f;

// Yaw is measured from the +z axis toward +x, so facing +x gives 90; YawTowards uses the same
// convention, which lets the two be compared.
float YawOf(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * kDegrees;
}

// The yaw that looks from one point to another on the ground.
float YawTowards(Vector3 from, Vector3 to) { return std::atan2(to.x - from.x, to.z - from.z) * kDegrees; }

float Flat(Vector3 v) {
    v.y = 0;
    return v.magnitude();
}
}  // namespace

float WanderAroundMenu::TurnTowards(float yaw, float goal, float maxDegrees) {
    // Takes the short way round. From 350 to 10 the raw difference is -340, which becomes +20;
    // with a limit of 5 the result is 355. The result is not wrapped, so a limit of 20 or more
    // gives 370, the same direction as 10.
    float diff = std::fmod(goal - yaw, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    if (std::abs(diff) <= maxDegrees) return yaw + diff;
    return yaw + (diff > 0 ? maxDegrees : -maxDegrees);
}

void WanderAroundMenu::Awake() {
    // Destroys the component, not its object, so in other scenes the character stays and merely
    // loses this behaviour.
    if (world().activeSceneIndex() != scenes::kMainMenu) world().Destroy(this);
}

void WanderAroundMenu::Start() {
    startPosition = gameObject()->transform.position();
    target = startPosition;
    startYaw = YawOf(gameObject()->transform);
}

void WanderAroundMenu::Wander() {
    // Points are drawn around the start, not the current position, so repeated wanders cannot
    // drift away. The height of 0 is a placeholder: distances ignore y, and the walk home replaces
    // it.
    Random& random = world().random();
    target = {startPosition.x + random.Range(-kWanderReach, kWanderReach), 0,
              startPosition.z + random.Range(-kWanderReach, kWanderReach)};
    standing = false;
    idleTime = 0;
}

void WanderAroundMenu::Update() {
    Transform& t = gameObject()->transform;
    const float dt = world().deltaTime();
    const float yaw = YawOf(t);
    bool moving = false;
    if (!wandering()) {
        // Home: back to the place, then facing the way it came.
        const float away = Flat(target - t.position());
        if (away > kAtPlace) {
            Vector3 goal = target;
            // Keeps the character at its own height; otherwise it would sink or rise toward the
            // target's y.
            goal.y = t.position().y;
            t.SetPosition(Vector3::MoveTowards(t.position(), goal, kHomeSpeed * dt));
            t.SetRotation(Quaternion::Euler(0, TurnTowards(yaw, YawTowards(t.position(), target), kHomeTurn * dt), 0));
            moving = true;
            standing = false;
        } else {
            // With a limit of 360 TurnTowards returns the whole wrapped difference, here used as
            // the angle still to turn. Below 0.01 degrees the rotation is left alone.
            if (std::abs(TurnTowards(0, startYaw - yaw, 360.0f)) > 0.01f)
                t.SetRotation(Quaternion::Euler(0, TurnTowards(yaw, startYaw, kHomeTurn * dt), 0));
            standing = true;
            idleTime = 0;
        }
    } else if (!standing) {
        // A wander: along its facing, turning toward the point.
        t.SetRotation(Quaternion::Euler(0, TurnTowards(yaw, YawTowards(t.position(), target), kWalkTurn * dt), 0));
        // Steps along the facing just set, not straight at the point, so the path curves while the
        // turn catches up.
        t.SetPosition(t.position() + t.forward() * (kWalkSpeed * dt));
        // The hero's own walk would take it back to its place: it goes where the wander goes.
        if (auto* unit = GetComponent<BaseCharacterClass>()) unit->targetPos = t.position();
        moving = true;
        if (Flat(target - t.position()) <= kAtPoint) {
            standing = true;
            idleTime = 0;
        }
    } else {
        idleTime += dt;
        // Wander clears standing and idleTime, so walking begins on the next Update.
        if (idleTime > kIdleBeforeNext) Wander();
    }
    if (Animator* animator = gameObject()->GetComponentInChildren<Animator>()) {
        animator->SetBool("Moving", moving);
        animator->SetBool("Running", false);
    }
}
