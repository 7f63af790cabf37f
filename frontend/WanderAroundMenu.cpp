#include "frontend/WanderAroundMenu.hpp"

#include <cmath>

#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(WanderAroundMenu) {}

namespace {
constexpr int kMainMenuScene = 1;
constexpr float kTurnSpeed = 200.0f;  // degrees a second
constexpr float kAtPlace = 0.1f;      // units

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
    startYaw = YawOf(gameObject()->transform);
}

void WanderAroundMenu::Update() {
    Transform& t = gameObject()->transform;
    const float dt = world().deltaTime();
    const float yaw = YawOf(t);
    if (std::abs(TurnTowards(0, startYaw - yaw, 360.0f)) > 0.01f)
        t.SetRotation(Quaternion::Euler(0, TurnTowards(yaw, startYaw, kTurnSpeed * dt), 0));
    Vector3 away = startPosition - t.position();
    away.y = 0;
    standing = away.magnitude() <= kAtPlace;
    idleTime = standing ? idleTime + dt : 0;
    if (Animator* animator = gameObject()->GetComponentInChildren<Animator>()) {
        animator->SetBool("Moving", !standing);
        animator->SetBool("Running", false);
    }
}
