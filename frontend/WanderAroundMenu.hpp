#pragma once
// A main-menu lineup hero keeps its place: moved off it, the hero walks back (up to 2 units a
// second, turning up to 200 degrees a second toward where it goes) and, there, turns back to
// the way it faced when it came and stands. Outside the main menu the component removes
// itself. The lineup's heroes do not wander off: the camera and the swipe go from place to
// place.
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"

class WanderAroundMenu : public Component {
public:
    Vector3 startPosition{};
    Vector3 target{};
    float startYaw = 0;   // degrees about the vertical axis
    float idleTime = 0;   // seconds standing at the place
    bool standing = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // A yaw turned toward another by at most maxDegrees, the short way round.
    static float TurnTowards(float yaw, float goal, float maxDegrees);
};
