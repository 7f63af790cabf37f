#pragma once
// What moves in the dungeon: the avatar the player walks (keys or a drag on the screen), the foes
// that wait, chase and start their battle on touch, the doors that sink once unlocked and
// touched, the keys that unlock the doors of their colour, and the camera that follows.
#include <string>
#include <vector>

#include "platform/engine/Collision.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/WorldLocal.hpp"

class Animator;

// A body that acts on the explorer's contact, from the first frame of it and every frame it lasts.
class ContactTrigger : public TriggerReceiver {
public:
    void OnTriggerEnter(GameObject* other) override { Touch(other); }
    void OnTriggerStay(GameObject* other) override { Touch(other); }

protected:
    virtual void Touch(GameObject* other) = 0;
};

class ExploreModeEnemy : public Component, public ContactTrigger {
public:
    static constexpr float kWaitSeconds = 2.0f;
    static constexpr float kAggroRange = 5.0f;
    static constexpr float kLeashRange = 8.0f;

    int fightIndex = 1;
    float speed = 3.0f;
    bool aggroed = false;
    Ref<GameObject> player;
    float waitToAttackTimer = 0;

    void Start() override;
    void Update() override;

private:
    void Touch(GameObject* other) override;
};

// A drag anywhere off the buttons steers: its offset from where it began, out to radius
// reference units, is the stick's deflection.
class TouchStick : public Component {
public:
    float radius = 120.0f;
    Vector2 value{};
    void Update() override;

private:
    bool dragging_ = false;
    Vector2 origin_{};
};

class ExploreModePlayer : public Component {
public:
    static WorldLocal<Vector3> lastKnownPosition;

    float speed = 6.0f;
    float turnSpeed = 720.0f;
    float jumpSpeed = 8.0f;
    float gravity = 20.0f;
    Ref<GameObject> camera;
    Vector3 moveDirection{};
    Ref<CharacterController> controller;
    Ref<Animator> anim;

    void Start() override;
    void Update() override;

private:
    // Stood on the floor under its place once the dungeon is there.
    bool placed_ = false;
};

class DoorController : public Component, public ContactTrigger {
public:
    static constexpr float kSinkDepth = 2.2f;
    static constexpr float kSinkSpeed = 2.0f;

    bool unlocked = false;
    std::string lockColor;
    bool openSesame = false;
    Vector3 openPosition{};

    void Start() override;
    void Update() override;

private:
    void Touch(GameObject* other) override;
};

class DoorKey : public Component, public TriggerReceiver {
public:
    std::string lockColor;
    bool animating = false;
    std::vector<Ref<DoorController>> doors;
    Ref<GameObject> message;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(GameObject* other) override;
};

// Follows the avatar (the object tagged "Player") from above and behind.
class ExploreCamera : public Component {
public:
    Vector3 offset{0, 14, -9};
    void LateUpdate() override;
};
