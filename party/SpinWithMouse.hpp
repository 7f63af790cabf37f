#pragma once
// A main-menu lineup hero the player can spin with a drag, and its short statistics readout
// that the camera shows when it moves to the hero. Tasset: an armour plate of a hero rig that
// turns with its leg bone.
#include <string>

#include "platform/engine/Content.hpp"
#include "platform/engine/GameObject.hpp"

class SpinWithMouse : public Component {
public:
    float speed = 1.0f;
    Ref<GameObject> model;
    Prefab statsReadout;  // named "SimpleStatsReadout": its copies are "SimpleStatsReadout(Clone)"
    Vector3 waypoint{};
    bool doNotRotate = true;
    Vector3 delta{};

    void Start() override;
    void Update() override;
    void Rotate() { doNotRotate = false; }
    void DontRotate() { doNotRotate = true; }
    // Replaces any other hero's readout with this hero's.
    void ShowStats();
    // Name, class, "Lvl 7", "HP 412", "ATK 31", "DEF 18": six lines.
    static std::string ReadoutText(const GameObject& hero);

private:
    // The finger that turned the model last frame, on a touch screen.
    bool touching_ = false;
    int fingerId_ = 0;
    float lastTouchX_ = 0;
};

class Tasset : public Component {
public:
    Ref<GameObject> legBone;
    Vector3 legStartPos{};
    Vector3 tassetStartPos{};
    void Start() override;
    void Update() override;
};
