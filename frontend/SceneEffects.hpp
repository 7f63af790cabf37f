#pragma once
// Small scene components for cameras, lights and effects: the debug camera buttons, a floor
// under the battle camera, a canvas bound to the main camera, the lights' shadow switch and the
// particle speed and spin of effects. None keeps state beyond its object.
#include "platform/engine/GameObject.hpp"

class Button;
class Canvas;
class Light;

// A debug button: puts the main camera back at the director's start and restarts its motion.
class CamTest : public Component {
public:
    Ref<Button> button;
    void Start() override;
    void OnButtonClick();
};

// A debug button: the camera director goes to its manual mode.
class CameraTest2 : public Component {
public:
    Ref<Button> button;
    void Start() override;
    void OnButtonClick();
};

// A debug button: the camera director holds still.
class CameraTest3 : public Component {
public:
    Ref<Button> button;
    void Start() override;
    void OnButtonClick();
};

// Keeps the camera above the heroes' heads: a camera that sinks below minimumHeight is lifted to
// 0.2 above it. The floor is higher in a ten-hero battle, where the line-up is deeper.
class LimitCameraHeight : public Component {
public:
    static constexpr float kFloor = 1.6f;
    static constexpr float kTenHeroFloor = 2.1f;
    static constexpr float kLift = 0.2f;
    float minimumHeight = kFloor;
    void Start() override;
    void Update() override;
};

// Its canvas is seen through the scene's main camera.
class SetCanvasCamera : public Component {
public:
    void Start() override;
};

// Its light casts hard shadows when the player's shadow setting is on, none otherwise.
class ShadowControl : public Component {
public:
    Ref<Light> light;
    void Start() override;
};

// Every particle system of its object and its children plays speed times as fast.
class ParticleSpeed : public Component {
public:
    float speed = 2.0f;
    void Start() override;
};

// Spins its rigid body: each step a torque about the vertical axis, or about all three.
class SpinParticles : public Component {
public:
    float speed = 1.0f;
    bool allAxes = false;
    void Update() override;
};

// Two components with nothing to do, known to content as "NewBehaviourScript" and "test": an
// object that names either of them loads and gets a component that does nothing. No scene of
// ours carries them today; they stay registered so that content which does still loads.
class NewBehaviourScript : public Component {};
class EmptyBehaviour : public Component {};
