#pragma once
// A main-menu lineup hero. It keeps to its place: moved off, it walks back at up to 2 units a
// second, and turned away (a spin of the whole hero, say) it turns back to the facing it came
// with at up to 200 degrees a second; at its place it stands (animator booleans "Moving" and
// "Running" off) with its idle time reset. Sent on a wander (Wander), it walks along its facing
// at 1 unit a second, turning toward the target at up to 100 degrees a second, stands once
// within 1 unit of it, and after more than 4 s standing there picks the next point within 10
// units of its place. Nothing in the menu sends a hero wandering: the camera and the swipe go
// from place to place. Outside the main menu the component removes itself.
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"

class WanderAroundMenu : public Component {
public:
    Vector3 startPosition{};
    Vector3 target{};    // the place, or the point of a wander
    float startYaw = 0;  // degrees about the vertical axis
    float idleTime = 0;  // seconds standing at a wander's point
    bool standing = false;

    static constexpr float kHomeSpeed = 2.0f;       // units a second
    static constexpr float kHomeTurn = 200.0f;      // degrees a second
    static constexpr float kWalkSpeed = 1.0f;
    static constexpr float kWalkTurn = 100.0f;
    static constexpr float kAtPlace = 0.1f;         // units
    static constexpr float kAtPoint = 1.0f;
    static constexpr float kIdleBeforeNext = 4.0f;  // seconds
    static constexpr float kWanderReach = 10.0f;    // units from the place, on x and on z

    void Awake() override;
    void Start() override;
    void Update() override;

    // Sends the hero to a random point within reach of its place.
    void Wander();
    bool wandering() const { return !(target == startPosition); }

    // A yaw turned toward another by at most maxDegrees, the short way round.
    static float TurnTowards(float yaw, float goal, float maxDegrees);
};
