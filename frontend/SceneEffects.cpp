/*
 * Holds small scene behaviours that share no state with each other. The three debug buttons look
 * up the MainCamera director on each click and do nothing if there is none. SetCanvasCamera,
 * ShadowControl and ParticleSpeed apply a setting once in Start, so later changes to it are not
 * picked up, while LimitCameraHeight and SpinParticles act on every Update.
 */
#include "frontend/SceneEffects.hpp"

#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/PartyManager.hpp"
#include "frontend/OwnControl.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/Widgets.hpp"

REGISTER_COMPONENT(CamTest) {
    t.Field("button", &CamTest::button)
        .Doc("The debug button that puts the camera back at its start.");
    t.Method("OnButtonClick", &CamTest::OnButtonClick);
}
REGISTER_COMPONENT(CameraTest2) {
    t.Field("button", &CameraTest2::button)
        .Doc("The debug button that switches the camera to its manual mode.");
    t.Method("OnButtonClick", &CameraTest2::OnButtonClick);
}
REGISTER_COMPONENT(CameraTest3) {
    t.Field("button", &CameraTest3::button)
        .Doc("The debug button that holds the camera still.");
    t.Method("OnButtonClick", &CameraTest3::OnButtonClick);
}
REGISTER_COMPONENT(LimitCameraHeight) {
    t.Field("minimumHeight", &LimitCameraHeight::minimumHeight)
        .Doc("The lowest height the camera may sink to, in world units.");
}
REGISTER_COMPONENT(SetCanvasCamera) {}
REGISTER_COMPONENT(ShadowControl) {}
REGISTER_COMPONENT(ParticleSpeed) {
    t.Field("speed", &ParticleSpeed::speed)
        .Doc("How many times as fast the object's particle systems play.");
}
REGISTER_COMPONENT(SpinParticles) {
    t.Field("speed", &SpinParticles::speed)
        .Doc("The torque applied each step to spin the rigid body.")
        .Field("allAxes", &SpinParticles::allAxes)
        .Doc("Spin about all three axes instead of the vertical one alone.");
}
REGISTER_COMPONENT(NewBehaviourScript) {}
namespace {
// The empty behaviour is known to the scenes by the name "test".
void DescribeEmpty(ComponentTable<EmptyBehaviour>&) {}
// Registered by a direct call because the content name "test" differs from the class name. The
// constant exists so that its initializer runs the registration at startup; nothing reads it,
// hence maybe_unused.
[[maybe_unused]] const bool emptyRegistered = RegisterComponentType<EmptyBehaviour>("test", &DescribeEmpty);
}  // namespace

void CamTest::Start() { ListenToControl(this, button, &CamTest::OnButtonClick); }
void CamTest::OnButtonClick() {
    MainCamera* director = MainCamera::Find(world());
    if (!director) return;
    // The camera is moved before the director's motion is reset, and the reset happens even when
    // there is no main camera to move.
    if (Camera* cam = Camera::Main(world())) cam->gameObject()->transform.SetPosition(director->startPosition);
    director->ResetCameraMotion();
}

void CameraTest2::Start() { ListenToControl(this, button, &CameraTest2::OnButtonClick); }
void CameraTest2::OnButtonClick() {
    // Only the mode changes; the camera stays where it is until something else moves it.
    if (MainCamera* director = MainCamera::Find(world())) director->cameraMode = CameraModes::Manual;
}

void CameraTest3::Start() { ListenToControl(this, button, &CameraTest3::OnButtonClick); }
void CameraTest3::OnButtonClick() {
    if (MainCamera* director = MainCamera::Find(world())) director->cameraMode = CameraModes::Still;
}

void LimitCameraHeight::Start() {
    GameController* gc = GameController::gameController.get();
    // Decided once: a tenManBossFight flag that changes after Start does not move the floor.
    // Without a game controller the lower floor, 1.6, applies.
    minimumHeight = gc && gc->tenManBossFight ? kTenHeroFloor : kFloor;
}

void LimitCameraHeight::Update() {
    Camera* cam = Camera::Main(world());
    if (!cam) return;
    Transform& t = cam->gameObject()->transform;
    Vector3 p = t.position();
    // The lift puts the camera clear of the limit, so a slow sink is not corrected again on the
    // very next frame. With a floor of 1.6, a height of 1.5 becomes 1.8, while exactly 1.6 is left
    // alone. x and z are kept.
    if (p.y < minimumHeight) t.SetPosition({p.x, minimumHeight + kLift, p.z});
}

void SetCanvasCamera::Start() {
    if (auto* canvas = GetComponent<Canvas>()) canvas->worldCamera = Camera::Main(world());
}

void ShadowControl::Start() {
    light = GetComponent<Light>();
    PartyManager* pm = PartyManager::pm.get();
    // The condition groups as (pm && pm->useShadows), so a missing PartyManager gives no shadows.
    if (Light* l = light.get()) l->shadows = pm && pm->useShadows ? LightShadows::Hard : LightShadows::None;
}

void ParticleSpeed::Start() {
    // The speed is assigned, not multiplied: with speed 2, a system that had 1.5 ends at 2, not 3.
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) ps->simulationSpeed = speed;
}

void SpinParticles::Update() {
    // Torque adds to the spin the body already has, so speed sets how hard it is pushed, not how
    // fast it turns. Without a rigid body nothing happens.
    if (auto* body = GetComponent<Rigidbody>()) body->AddTorque(allAxes ? Vector3{speed, speed, speed} : Vector3{0, speed, 0});
}
