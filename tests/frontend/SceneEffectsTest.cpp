// The small scene components for cameras, lights and effects, and the scene's looks settings.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/PartyManager.hpp"
#include "frontend/SceneEffects.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/BattleFixture.hpp"
#include "tests/support/GameWorld.hpp"

using namespace battle_test;

namespace {
// A battle scene's camera with its director, the way the battle field lays them out.
struct CameraScene {
    // Declared ahead of the two plain pointers below, which point at objects this world made and
    // are usable only while it lives.
    BattleWorld w;
    GameObject* camera;
    MainCamera* director;
    // The ten-hero flag is set before any component exists, so whatever reads it on a first frame
    // finds the size of the battle already settled. The scope lasts only for the constructor, so
    // each test opens its own afterwards.
    explicit CameraScene(bool tenHeroes = false) {
        World::Scope scope(*w);
        w.gc->tenManBossFight = tenHeroes;
        camera = w->CreateObject("Main Camera");
        camera->tag = "MainCamera";
        camera->transform.localPosition = {0, 8, -15};
        camera->AddComponent<Camera>();
        director = camera->AddComponent<MainCamera>();
        // Past its first frame, then off, so that only the component under test moves the camera.
        w.Frames(1);
        director->cameraMode = CameraModes::Still;
        // A disabled director still takes writes to its fields. That is how the button test can
        // read cameraMode and camTimer right after a press.
        director->SetEnabled(false);
    }
    float height() const { return camera->transform.position().y; }
};

// Makes a bare button without any behaviour. The caller adds the component under test to the same
// object and lets a frame pass before pressing it.
Button* DebugButton(World& w, const char* name) {
    GameObject* g = w.CreateObject(name);
    return g->AddComponent<Button>();
}
}  // namespace

TEST(LimitCameraHeight, ACameraBelowTheFloorIsLiftedAboveItAndTheFloorIsHigherForTenHeroes) {
    struct Case {
        bool tenHeroes;
        float height, expected;
    };
    // A camera below its floor goes to a fixed height 0.2 above that floor, not up by a fixed
    // amount: 1.5 and 1.59 both end at 1.6 + 0.2 = 1.8, and 2.0 ends at 2.1 + 0.2 = 2.3. A height
    // between the two marks, such as 2.2 with ten heroes, is left alone.
    const Case cases[] = {
        {true, 2.0f, 2.3f},   // a ten-hero battle lifts 2.0 above its floor of 2.1
        {true, 2.2f, 2.2f},
        {false, 1.5f, 1.8f},  // elsewhere the floor is 1.6
        {false, 1.6f, 1.6f},  // at the floor: no lift
        {false, 1.59f, 1.8f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.tenHeroes ? "ten heroes" : "five heroes") << " at " << k.height);
        // The scene is built anew for each row because the floor follows from the ten-hero flag,
        // which is given to the constructor.
        CameraScene scene(k.tenHeroes);
        World::Scope scope(*scene.w);
        auto* limit = scene.camera->AddComponent<LimitCameraHeight>();
        scene.w.Frames(1);
        EXPECT_FLOAT_EQ(limit->minimumHeight, k.tenHeroes ? 2.1f : 1.6f);
        Vector3 p = scene.camera->transform.position();
        // Only y is replaced. Keeping the x and z just read lets the checks below show that the
        // component leaves them alone.
        scene.camera->transform.SetPosition({p.x, k.height, p.z});
        scene.w.Frames(1);
        EXPECT_NEAR(scene.height(), k.expected, 1e-4f);
        EXPECT_FLOAT_EQ(scene.camera->transform.position().x, p.x) << "only the height changes";
        EXPECT_FLOAT_EQ(scene.camera->transform.position().z, p.z);
    }
}

TEST(CameraTestButtons, EachButtonSteersTheCameraDirector) {
    CameraScene scene;
    World::Scope scope(*scene.w);
    Button* back = DebugButton(*scene.w, "CamTest");
    back->gameObject()->AddComponent<CamTest>();
    Button* manual = DebugButton(*scene.w, "CameraTest2");
    manual->gameObject()->AddComponent<CameraTest2>();
    Button* still = DebugButton(*scene.w, "CameraTest3");
    still->gameObject()->AddComponent<CameraTest3>();
    // This frame comes before any press, so that the three components have started and their
    // buttons react. No frame follows the presses: each effect has to be there at once.
    scene.w.Frames(1);

    // The scene starts in Still mode, so Manual is a real change here, and going through Manual
    // first makes the later Still a real change as well.
    manual->Press();
    EXPECT_EQ(scene.director->cameraMode, CameraModes::Manual);
    still->Press();
    EXPECT_EQ(scene.director->cameraMode, CameraModes::Still);

    const Vector3 start = scene.director->startPosition;
    // The camera and the timer are both moved off their starting values, since otherwise the reset
    // below would pass without doing anything.
    scene.camera->transform.SetPosition({4, 3, 2});
    scene.director->camTimer = 2.5f;
    back->Press();
    EXPECT_FLOAT_EQ(Vector3::Distance(scene.camera->transform.position(), start), 0);
    EXPECT_FLOAT_EQ(scene.director->camTimer, 0) << "the camera's motion starts over";
}

TEST(ShadowControl, TheLightCastsHardShadowsOnlyWithThePlayersShadowSetting) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "shadows on" : "shadows off");
        BattleWorld w;
        World::Scope scope(*w);
        w.pm->useShadows = on;
        GameObject* sun = w->CreateObject("MainLight");
        auto* light = sun->AddComponent<Light>();
        // Each starting value differs from the expected one: Soft has to become Hard, and Hard has
        // to become None. A component that left the light alone would fail in both rounds.
        light->shadows = on ? LightShadows::Soft : LightShadows::Hard;  // whatever the scene said
        auto* control = sun->AddComponent<ShadowControl>();
        w.Frames(1);
        // Nothing here assigns this reference; the component finds the Light on its own object.
        EXPECT_EQ(control->light.get(), light);
        EXPECT_EQ(light->shadows, on ? LightShadows::Hard : LightShadows::None);
    }
}

TEST(SetCanvasCamera, ItsCanvasIsSeenThroughTheMainCamera) {
    CameraScene scene;
    World::Scope scope(*scene.w);
    GameObject* bars = scene.w->CreateObject("Bars");
    auto* canvas = bars->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    bars->AddComponent<SetCanvasCamera>();
    // Empty before the first frame, which shows that the camera checked below was set by the
    // component and not by creating the canvas.
    EXPECT_FALSE(canvas->worldCamera.get());
    scene.w.Frames(1);
    EXPECT_EQ(canvas->worldCamera.get(), scene.camera->GetComponent<Camera>());
}

TEST(ParticleSpeed, EveryParticleSystemOfTheEffectPlaysFasterAndItsParticlesMoveFaster) {
    BattleWorld w;
    World::Scope scope(*w);
    GameObject* effect = w->CreateObject("Blast");
    auto* own = effect->AddComponent<ParticleSystem>();
    GameObject* sparks = w->CreateObject("Sparks", effect);
    auto* child = sparks->AddComponent<ParticleSystem>();
    GameObject* hidden = w->CreateObject("Smoke", effect);
    auto* later = hidden->AddComponent<ParticleSystem>();
    // Switched off before the speed component runs, so the search has to include inactive
    // children. An effect part that is activated later would otherwise play at the normal pace.
    hidden->SetActive(false);
    GameObject* other = w->CreateObject("Elsewhere");
    auto* apart = other->AddComponent<ParticleSystem>();
    auto* speed = effect->AddComponent<ParticleSpeed>();
    EXPECT_FLOAT_EQ(speed->speed, 2.0f) << "twice as fast unless the scene says otherwise";
    w.Frames(1);
    for (ParticleSystem* ps : {own, child, later}) EXPECT_FLOAT_EQ(ps->simulationSpeed, 2.0f);
    EXPECT_FLOAT_EQ(apart->simulationSpeed, 1.0f) << "another object's system keeps its pace";

    // A particle of the fast system travels twice as far and dies twice as soon.
    for (ParticleSystem* ps : {own, apart}) {
        ps->startSpeed = 1;
        ps->startLifetime = 1;
        ps->Emit(1);
    }
    // At 60 frames a second, 20 frames are a third of a second. The fast system has then simulated
    // about 0.67 of its particle's one second, so both particles still live and their distances
    // can be compared. After 11 more frames it is past 1.03 and the slow one is only at 0.52.
    w.Frames(20);
    ASSERT_EQ(own->particleCount(), 1);
    ASSERT_EQ(apart->particleCount(), 1);
    const float fast = Vector3::Distance(own->particles()[0].position, effect->transform.position());
    const float slow = Vector3::Distance(apart->particles()[0].position, other->transform.position());
    EXPECT_NEAR(fast, 2 * slow, 1e-3f);
    w.Frames(11);
    EXPECT_EQ(own->particleCount(), 0) << "its one second of life is over after half a second";
    EXPECT_EQ(apart->particleCount(), 1);
}

TEST(SpinParticles, ItsBodySpinsAboutTheUpAxisOrAboutAllThree) {
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "all axes" : "up axis");
        BattleWorld w;
        World::Scope scope(*w);
        GameObject* gem = w->CreateObject("Gem");
        auto* body = gem->AddComponent<Rigidbody>();
        // Without drag the torque adds up undisturbed: 3 for one second on a unit body gives an
        // angular speed of 3. Any drag would eat into the 0.06 tolerance.
        body->angularDrag = 0;
        auto* spin = gem->AddComponent<SpinParticles>();
        spin->speed = 3;
        spin->allAxes = all;
        w.Frames(60);
        const Vector3 v = body->angularVelocity;
        EXPECT_NEAR(v.y, 3.0f, 0.06f) << "a second of torque 3 on a unit body";
        EXPECT_NEAR(v.x, all ? 3.0f : 0.0f, 0.06f);
        EXPECT_NEAR(v.z, all ? 3.0f : 0.0f, 0.06f);
        EXPECT_GT(std::abs(gem->transform.rotation().w), 0.0f);
        // The w of a rotation is the cosine of half its angle. A steady push of 3 for one second
        // turns the body by about 1.5 radians, so w is near cos(0.75) = 0.73 for the up axis, far
        // below the limit.
        EXPECT_LT(gem->transform.rotation().w, 0.999f) << "it has turned";
    }
}

TEST(RenderSettings, TheSceneSettingsGiveTheAmbientColourAndNameTheSky) {
    GameWorld w;
    World::Scope scope(*w);
    EXPECT_FALSE(RenderSettings::ActiveSky(*w));
    GameObject* own = w->CreateObject("Sky");
    auto* sceneSky = own->AddComponent<Sky>();
    sceneSky->ambient = {0.1f, 0.2f, 0.3f, 1};
    EXPECT_EQ(RenderSettings::ActiveSky(*w), sceneSky);
    EXPECT_FLOAT_EQ(RenderSettings::Ambient(*w).g, 0.2f) << "without settings the sky's ambient colour lights";

    GameObject* holder = w->CreateObject("Looks");
    // The scene's own sky stays in place, so from here on two ambient colours compete and the
    // check shows which one has priority.
    auto* settings = holder->AddComponent<RenderSettings>();
    settings->ambientLight = {0.5f, 0.6f, 0.7f, 1};
    EXPECT_FLOAT_EQ(RenderSettings::Ambient(*w).g, 0.6f) << "the settings' ambient colour wins";

    settings->SetSkybox("ForestSky");
    Sky* forest = RenderSettings::ActiveSky(*w);
    ASSERT_TRUE(forest);
    EXPECT_NE(forest, sceneSky) << "the named sky is shown in place of the scene's own";
    EXPECT_EQ(forest->gameObject()->parent(), holder);
    // The forest sky is still showing when this name is set, so the fallback also has to retire
    // the sky chosen before.
    settings->SetSkybox("NoSuchSky");
    w.Frames(1);
    EXPECT_EQ(RenderSettings::ActiveSky(*w), sceneSky) << "an unknown sky leaves the scene's own";
}

TEST(SceneEffects, TheEmptyBehavioursLoadByTheirSceneNames) {
    // The lookup goes by string and not by C++ type, so a renamed class that loses its registered
    // name is caught here.
    for (const char* name : {"NewBehaviourScript", "test"}) EXPECT_TRUE(ComponentRegistry::Instance().Find(name)) << name;
}
