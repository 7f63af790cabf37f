#include "frontend/WanderAroundMenu.hpp"

#include <cmath>

#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(WanderAroundMenu) {}

namespace {
constexpr int kMainMenuScene = 1;
constexpr float kWalkBackSpeed = 2.0f;   // units a second
constexpr float kTurnSpeed = 200.0f;     // degrees a second
constexpr float kAtPlace = 0.1f;         // units

float YawOf(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}
}  // namespace

float WanderAroundMenu::TurnTowards(float yaw, float goal, float maxDegrees) {
    float diff = std::fmod(goal - yaw, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    if (std::abs(diff) <= maxDegrees) return yaw + diff;
    return yaw + (diff > 0 ? maxDegrees : -maxDegrees);
}

void WanderAroundMenu::Awake() {
    if (world().activeSceneIndex() != kMainMenuScene) world().Destroy(this);
}

void WanderAroundMenu::Start() {
    startPosition = gameObject()->transform.position();
    target = startPosition;
    startYaw = YawOf(gameObject()->transform);
}

void WanderAroundMenu::Update() {
    Transform& t = gameObject()->transform;
    const float dt = world().deltaTime();
    const Vector3 at = t.position();
    Vector3 away = target - at;
    away.y = 0;
    const bool home = away.magnitude() <= kAtPlace;
    float goalYaw = startYaw;
    if (!home) goalYaw = std::atan2(away.x, away.z) * 180.0f / 3.14159265f;
    const float yaw = YawOf(t);
    if (std::abs(TurnTowards(0, goalYaw - yaw, 360.0f)) > 0.01f)
        t.SetRotation(Quaternion::Euler(0, TurnTowards(yaw, goalYaw, kTurnSpeed * dt), 0));
    if (!home) t.SetPosition(Vector3::MoveTowards(at, Vector3{target.x, at.y, target.z}, kWalkBackSpeed * dt));
    standing = home;
    idleTime = home ? idleTime + dt : 0;
    if (Animator* animator = gameObject()->GetComponentInChildren<Animator>()) {
        animator->SetBool("Moving", !home);
        animator->SetBool("Running", false);
    }
}
