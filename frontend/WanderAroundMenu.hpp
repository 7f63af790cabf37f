#pragma once
// A main-menu lineup hero keeps to its place and faces the way it did when it came: turned
// away (a spin of the whole hero, say), it turns back at up to 200 degrees a second; at its
// place it stands (animator booleans "Moving" and "Running" off) and counts its idle time. The
// hero's own walk takes it back to its place when it is moved off. Outside the main menu the
// component removes itself. The lineup's heroes do not wander off: the camera and the swipe go
// from place to place.
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"

class WanderAroundMenu : public Component {
public:
    Vector3 startPosition{};
    float startYaw = 0;  // degrees about the vertical axis
    float idleTime = 0;  // seconds standing at the place
    bool standing = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // A yaw turned toward another by at most maxDegrees, the short way round.
    static float TurnTowards(float yaw, float goal, float maxDegrees);
};
