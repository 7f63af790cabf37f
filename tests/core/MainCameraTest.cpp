// The camera director: the modes, the hand-overs and the menu's hero cycling.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "battle/BattleManager.hpp"
#include "core/MainCamera.hpp"
#include "core/SceneIndex.hpp"
#include "tests/battle/BattleFixture.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"

using namespace battle_test;

namespace {
constexpr float kEps = 1e-4f;

// Compares each axis by itself, so a failure names the one that is off.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
    EXPECT_NEAR(a.z, b.z, kEps) << what;
}

// A battle world with a camera, its aim, the marker for the manual view and a director wired to
// them. The director's fields are filled in before any frame runs, because its first frame already
// uses them. Scene 5 stands for a battle and scene 1 for the menu.
struct CameraRig {
    BattleWorld w;
    GameObject* camera;
    GameObject* aim;
    GameObject* marker;
    MainCamera* director;

    explicit CameraRig(int scene = 5) : w(scene) {
        camera = w->CreateObject("Main Camera");
        camera->tag = "MainCamera";
        // The director takes this place as its start position, and the swing returns to it.
        camera->transform.localPosition = {0, 8, -15};
        camera->AddComponent<Camera>();
        aim = w->CreateObject("CameraAim");
        marker = w->CreateObject("ManualPosition");
        // The manual view puts the camera exactly here.
        marker->transform.localPosition = {0, 7, -12};
        director = camera->AddComponent<MainCamera>();
        director->cameraAim = aim;
        director->manualPositioner = marker;
        director->height = 3;
        director->speed = 1;
        director->fastSpeed = 6;
    }
    Vector3 cam() const { return camera->transform.position(); }
    Vector3 aimAt() const { return aim->transform.position(); }
    void Frames(int n) { w.Frames(n); }
    // The director switched to a mode and one frame run in it; where the camera stood before.
    Vector3 FrameIn(CameraModes mode) {
        director->cameraMode = mode;
        Vector3 before = cam();
        Frames(1);
        return before;
    }
    // The unit has no parent, so the local position given is also its position in the world.
    GameObject* Unit(const std::string& name, const std::string& tag, Vector3 at) {
        GameObject* u = w->CreateObject(name);
        u->tag = tag;
        u->transform.localPosition = at;
        return u;
    }
};
}  // namespace

TEST(MainCameraModes, FirstFrameSwingsInBattlesAndLinesUpInTheMenu) {
    CameraRig battle;
    battle.Frames(1);
    EXPECT_EQ(battle.director->cameraMode, CameraModes::Swing);
    ExpectNear(battle.director->startPosition, {0, 8, -15}, "start position");
    EXPECT_FALSE(battle.director->mainMenu);

    CameraRig menu(1);
    menu.Frames(1);
    EXPECT_EQ(menu.director->cameraMode, CameraModes::Lineup);
    EXPECT_TRUE(menu.director->mainMenu);
}

TEST(MainCameraModes, AModeWrittenBeforeTheFirstFrameIsKept) {
    CameraRig r;
    r.director->cameraMode = CameraModes::Incomming;  // the battle manager, as the scene loads
    r.Frames(1);
    EXPECT_EQ(r.director->cameraMode, CameraModes::Incomming);
}

TEST(MainCameraModes, SwingHandsOverToManualAfterFourAndAHalfSeconds) {
    CameraRig r;
    r.Frames(1);
    Vector3 before = r.cam();
    // Sixty frames are one second, well inside the swing, so the drift and the easing can be seen
    // before the hand-over.
    r.Frames(60);
    EXPECT_EQ(r.director->cameraMode, CameraModes::Swing);
    EXPECT_NE(r.cam().x, before.x) << "the swing drifts sideways";
    EXPECT_LT(r.director->speed, 1.0f) << "the swing eases its speed toward 0.7";
    EXPECT_EQ(r.director->distance, 9.0f);
    // With the second already run this makes about 4.6, just past the 4.5 at which the swing ends.
    r.w.Scaled(3.6);
    EXPECT_EQ(r.director->cameraMode, CameraModes::Manual);
    EXPECT_EQ(r.director->camTimer, 0.0f);
    // The hand-over frame only changes the mode and resets the timer; the manual view is set by
    // the frame after it.
    r.Frames(1);
    ExpectNear(r.cam(), {0, 7, -12}, "manual view from the marker");
    ExpectNear(r.aimAt(), {0, 0.1f, 3.8f}, "manual aim");
}

TEST(MainCameraModes, ManualAimsHigherInTenHeroFights) {
    CameraRig r;
    r.Frames(1);
    r.w.gc->tenManBossFight = true;
    r.director->cameraMode = CameraModes::Manual;
    r.Frames(1);
    ExpectNear(r.aimAt(), {0, 1.5f, 3.8f}, "ten-hero aim");
}

TEST(MainCameraModes, FocusPlacesTheCameraByTheTargetsSide) {
    struct Case {
        const char* tag;
        Vector3 camera;
    };
    const Vector3 at{2, 0, 4};
    // The target stands at {2, 0, 4}. For an enemy or an untagged unit the camera takes the offset
    // {1, 2, -4}, giving {3, 2, 0}; for a player's unit the depth is reversed to +4, giving {3, 2,
    // 8}.
    for (const Case& k : {Case{"Enemy", {3, 2, 0}}, Case{"Untagged", {3, 2, 0}}, Case{"Player", {3, 2, 8}}}) {
        SCOPED_TRACE(k.tag);
        CameraRig r;
        r.Frames(1);
        r.director->camTarget = r.Unit("U", k.tag, at);
        r.director->cameraMode = CameraModes::Focus;
        r.Frames(1);
        ExpectNear(r.cam(), k.camera, "camera");
        ExpectNear(r.aimAt(), at, "aim");
        Vector3 look = (r.aimAt() - r.cam()).normalized();
        ExpectNear(r.camera->transform.forward(), look, "the camera looks at the aim");
    }
}

TEST(MainCameraModes, FocusWithoutATargetFallsBackToManualWithoutMoving) {
    CameraRig r;
    r.Frames(1);
    // Without a target the frame is spent on changing the mode alone; the manual view would only
    // be taken up in the next one.
    Vector3 before = r.FrameIn(CameraModes::Focus);
    EXPECT_EQ(r.director->cameraMode, CameraModes::Manual);
    ExpectNear(r.cam(), before, "nothing moves that frame");
}

TEST(MainCameraModes, FixedViews) {
    CameraRig r;
    r.Frames(1);
    r.aim->transform.localPosition = {1, 0, 2};
    r.director->cameraMode = CameraModes::SpellView;
    // One frame is enough for each of these views, as the camera jumps to them and does not
    // travel.
    r.Frames(1);
    ExpectNear(r.cam(), {2.5f, 3.5f, -3.5f}, "spell view");
    ExpectNear(r.aimAt(), {0.5f, 0.1f, 2}, "spell view aim");
    r.director->cameraMode = CameraModes::Still;
    r.Frames(1);
    ExpectNear(r.cam(), {6.8f, 2.5f, 3.8f}, "still");
    ExpectNear(r.aimAt(), {0, 0.1f, 3.8f}, "still aim");
    r.director->camTarget = r.Unit("E", "Enemy", {0, 0, 0});
    r.director->cameraMode = CameraModes::FocusBehind;
    r.aim->transform.localPosition = {0, 0, 5};
    r.Frames(1);
    ExpectNear(r.cam(), {0, 1.5f, -1}, "focus behind an enemy");
    ExpectNear(r.aimAt(), {0, 0.1f, 3.5f}, "focus behind aim");
    r.director->camTarget = nullptr;
    Vector3 before = r.cam();
    // Unlike Focus, this mode does not fall back to Manual when its target is gone: the camera
    // holds its place and the mode stays.
    r.Frames(1);
    ExpectNear(r.cam(), before, "focus behind without target stays");
    EXPECT_EQ(r.director->cameraMode, CameraModes::FocusBehind);
}

TEST(MainCameraModes, IncommingAndRevolveMoveAtTheirSpeeds) {
    CameraRig r;
    r.Frames(1);
    Vector3 before = r.FrameIn(CameraModes::Incomming);
    // The rig's fast speed is 6 units a second, so one frame of a sixtieth moves the camera 0.1.
    EXPECT_NEAR(Vector3::Distance(before, r.cam()), 6.0f / 60.0f, 1e-3f);
    // From the start position the way is a little under 18 units, about three seconds at that
    // speed, so ten seconds also show that the camera stops there.
    r.w.Scaled(10);
    ExpectNear(r.cam(), {0, 3, 2}, "incoming view");
    ExpectNear(r.aimAt(), {0, 0.5f, 6}, "incoming aim");
    r.director->cameraMode = CameraModes::Revolve;
    r.Frames(1);
    // The orbit uses a distance of 4 where the swing used 9, so each mode sets its own.
    EXPECT_EQ(r.director->distance, 4.0f);
    Vector3 a = r.cam();
    r.Frames(30);
    EXPECT_NE(r.cam().x, a.x) << "the revolve keeps circling";
    r.director->cameraMode = CameraModes::PvpPlayer2End;
    // This aim is approached over time, so the test runs long enough for it to settle.
    r.w.Scaled(20);
    ExpectNear(r.aimAt(), {0, 0.1f, 6.5f}, "second player's end aim");
}

TEST(MainCameraModes, LineupAndCharMenuEaseTowardTheTarget) {
    CameraRig r(1);
    GameObject* hero = r.Unit("Hero", "Player", {4, 0, 0});
    // The party slot is filled before the first frame, in which the line-up looks for its target.
    r.w.gc->party1 = hero;
    r.Frames(1);
    EXPECT_EQ(r.director->camTarget.get(), hero) << "the line-up takes roster entry 1";
    r.w.Scaled(30);
    // The hero stands at {4, 0, 0}, so the camera settles one unit up and 3.5 in front, and the
    // aim 0.75 above the hero's feet.
    ExpectNear(r.cam(), {4, 1, 3.5f}, "line-up view");
    ExpectNear(r.aimAt(), {4, 0.75f, 0}, "line-up aim");
    r.director->cameraMode = CameraModes::CharMenu;
    r.Frames(1);
    // The move to the character menu starts at 5 units a second, about 0.083 in this frame. The
    // whole way is one unit, so the five seconds below are ample.
    EXPECT_NEAR(Vector3::Distance(r.cam(), {4, 1, 3.5f}), 5.0f / 60.0f, 1e-3f);
    r.w.Scaled(5);
    ExpectNear(r.cam(), {4, 1, 2.5f}, "character menu view");
    ExpectNear(r.aimAt(), {3.6f, 0.3f, 0}, "character menu aim");
}

TEST(MainCameraModes, ActorModesTakeTheFirstEnemySlotAndPanToTheEnd) {
    CameraRig r;
    r.Frames(1);
    BattleManager* m = r.w.Manager();
    GameObject* boss = r.Unit("Boss", "Enemy", {0, 0, 5});
    // The actor modes take their target from the manager's list of enemy slots, so the boss has to
    // be in the first slot.
    m->targets = {boss};
    r.director->actorTalkingOffset = {0, 2, 3};
    r.director->actorTalkingEndPoint = {3, 2, 3};
    // Height and pan speed start at zero to show that the director replaces unset values with its
    // own, 0.5 and 1.
    r.director->actorHeight = 0;
    r.director->panSpeed = 0;
    Vector3 before = r.FrameIn(CameraModes::dynamicActorFocus);
    EXPECT_EQ(r.director->camTarget.get(), boss);
    // The first frame only picks the target; the camera and the aim follow from the second frame
    // on.
    ExpectNear(r.cam(), before, "nothing moves while the target is taken");
    r.Frames(1);
    EXPECT_EQ(r.director->panSpeed, 1.0f);
    EXPECT_EQ(r.director->actorHeight, 0.5f);
    ExpectNear(r.aimAt(), {0, 0.5f, 5}, "aim at the actor's height");
    r.w.Scaled(6.2);
    // The offsets are relative to the actor: the end point {3, 2, 3} plus the boss at {0, 0, 5}
    // gives {3, 2, 8}. The talking view below likewise adds {0, 2, 3} and gets {0, 2, 8}.
    ExpectNear(r.cam(), {3, 2, 8}, "the pan's end point");
    r.Frames(30);
    ExpectNear(r.cam(), {3, 2, 8}, "and it stays");
    // The timer stops at the length of the pan, which is what keeps the camera at the end point.
    EXPECT_EQ(r.director->camTimer, MainCamera::kPanSeconds);
    r.director->cameraMode = CameraModes::ActorTalking;
    r.Frames(1);
    ExpectNear(r.cam(), {0, 2, 8}, "talking close-up");
    EXPECT_NEAR(MainCamera::SmoothStep01(0.5f), 0.5f, kEps);
    // Inputs past the range are clamped, so a timer that overshoots cannot carry the camera beyond
    // the end.
    EXPECT_EQ(MainCamera::SmoothStep01(2.0f), 1.0f);
}

TEST(MainCameraModes, AModeSetAndRestoredInOneFrameKeepsItsTimer) {
    CameraRig r;
    r.Frames(1);
    r.Frames(60);
    float timer = r.director->camTimer;
    ASSERT_GT(timer, 0.9f);
    // The director notices a change by comparing modes once a frame. Focus is gone again before
    // that comparison, so the swing goes on with its running timer.
    r.director->cameraMode = CameraModes::Focus;
    r.director->cameraMode = CameraModes::Swing;
    r.Frames(1);
    EXPECT_GT(r.director->camTimer, timer);
    Vector3 before = r.FrameIn(CameraModes::Nullish);
    EXPECT_EQ(r.director->camTimer, 0.0f) << "a new mode restarts the timer";
    ExpectNear(r.cam(), before, "no camera work");
    // Called directly, without a frame: the Nullish frame reset the timer, so the swing begins
    // anew from the stored start position.
    r.director->SwingMode();
    ExpectNear(r.cam(), {0, 8, -15}, "swing restarts at the start position");
}

TEST(MainCameraParty, NextAndPreviousWalkTheRosterSlots) {
    CameraRig r(1);
    r.Frames(1);
    GameController* gc = r.w.gc;
    // The slots are separate fields of the controller; their addresses in an array let the test
    // fill and check them by number.
    Ref<GameObject>* slots[10] = {&gc->party1, &gc->party2, &gc->party3, &gc->party4, &gc->party5,
                                  &gc->party6, &gc->party7, &gc->party8, &gc->party9, &gc->party10};
    GameObject* heroes[10];
    for (int i = 0; i < 10; ++i) heroes[i] = r.Unit("H" + std::to_string(i + 1), "Player", {float(i), 0, 0});
    for (int i = 0; i < 7; ++i) *slots[i] = heroes[i];  // slots 1..7 filled, 8..10 empty
    int shown = 0;
    // Counts the calls that show a hero's stats. Each step through the roster must make one,
    // whether or not the target changes.
    r.director->onShowStats = [&](GameObject&) { ++shown; };
    struct Case {
        int from;  // slot of the current target, 0 for none of them
        bool next;
        int to;
    };
    // Next from slot 7 meets the empty slot 8 and wraps to 1, previous from slot 1 goes to the
    // last filled slot, 7, and next from a unit outside the party begins at slot 1.
    for (const Case& k : {Case{4, true, 5}, Case{7, true, 1}, Case{1, false, 7}, Case{3, false, 2}, Case{0, true, 1}}) {
        r.director->camTarget = k.from ? heroes[k.from - 1] : r.Unit("Other", "Enemy", {});
        if (k.next) r.director->FocusNextParty();
        else r.director->FocusPreviousParty();
        EXPECT_EQ(r.director->camTarget.get(), heroes[k.to - 1]) << k.from << (k.next ? " next" : " previous");
    }
    EXPECT_EQ(shown, 5);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(slots[i]->get(), i < 7 ? heroes[i] : nullptr) << "slots stay as they were";
    // Slot 5 empty: next from slot 4 goes back to slot 1.
    gc->party5 = nullptr;
    r.director->camTarget = heroes[3];
    r.director->FocusNextParty();
    EXPECT_EQ(r.director->camTarget.get(), heroes[0]);
    // Previous from a unit that is none of the heroes keeps it and shows it again.
    GameObject* stranger = r.Unit("Stranger", "Player", {});
    r.director->camTarget = stranger;
    r.director->FocusPreviousParty();
    EXPECT_EQ(r.director->camTarget.get(), stranger);
    // Five steps from the table and two after it, including the one that kept the stranger.
    EXPECT_EQ(shown, 7);
}

TEST(MainCameraModes, TheVictoryOrbitOfABattleSceneKeepsClearOfEveryHero) {
    // Circling low around the middle of the party, the camera flew by the Knight at the front so
    // close that his shield filled the screen: the orbit keeps a distance from every hero.
    GameWorld game(3);
    World& w = *game.world;
    auto step = [&] { w.Step(1.0f / 60.0f); };
    stage_run::EnterTitle(w, step);
    stage_run::SetRoster({{"Knight", 5}, {"Priest", 5}, {"Mage", 5}, {"Archer", 5}, {"Berserker", 5}});
    // Plays a real battle to its end, because the orbit depends on where the heroes stand when it
    // is won.
    const stage_run::Result r = stage_run::RunScene(w, scenes::kFirstStage, step);
    ASSERT_TRUE(r.won);
    BattleManager* bm = BattleManager::bm.get();
    ASSERT_NE(bm, nullptr);
    ASSERT_EQ(bm->party.size(), 5u);
    MainCamera* director = w.FindObjectOfType<MainCamera>();
    ASSERT_NE(director, nullptr);
    ASSERT_EQ(director->cameraMode, CameraModes::Revolve) << "the won battle's orbit";
    float nearest = 1e9f;
    // Forty seconds at 60 frames a second, so the camera is measured along its path and not at a
    // single point.
    for (int f = 0; f < 60 * 40; ++f) {
        step();
        const Vector3 eye = director->gameObject()->transform.position();
        // The party list holds references that may be empty, so a hero who is gone is passed over
        // in the measurement.
        for (const Ref<GameObject>& hero : bm->party)
            if (GameObject* h = hero.get()) {
                // The hero's figure: from the feet to the top of the head.
                for (float y : {0.0f, 1.0f, 1.9f})
                    nearest = std::min(nearest, Vector3::Distance(eye, h->transform.position() + Vector3::up() * y));
            }
    }
    EXPECT_EQ(director->cameraMode, CameraModes::Revolve);
    EXPECT_GT(nearest, 4.5f) << "the orbit passes this close to a hero";
}

TEST(MainCameraModes, TheTurnToTheAimIsAFreshTurnAfterEveryChangeItReads) {
    // With no camera work (Nullish) the director only turns the camera to its aim each frame; the
    // turn is skipped while the camera's chain and the aim are as the last turn left them.
    struct Case {
        std::string change;
        std::function<void(CameraRig&, GameObject& holder)> apply;
    };
    // Each change touches one thing the turn depends on: the camera's own rotation or place, the
    // aim, or the chain of parents above the camera. The "nothing" case checks that a skipped turn
    // leaves the same rotation a new one would give.
    const Case cases[] = {
        {"nothing", [](CameraRig&, GameObject&) {}},
        {"the camera turned by hand", [](CameraRig& r, GameObject&) { r.camera->transform.SetEulerAngles({0, 90, 0}); }},
        {"the camera moved", [](CameraRig& r, GameObject&) { r.camera->transform.localPosition += Vector3{2, 0, 0}; }},
        {"the aim moved", [](CameraRig& r, GameObject&) { r.aim->transform.localPosition = {1, 0.5f, 4}; }},
        {"the holder above the camera turned",
         [](CameraRig&, GameObject& holder) { holder.transform.SetEulerAngles({0, 25, 0}); }},
        {"the holder above the camera moved", [](CameraRig&, GameObject& holder) { holder.transform.localPosition.SetPart(&Vector3::y, 1); }},
        {"the camera taken out of its holder", [](CameraRig& r, GameObject&) { r.camera->SetParent(nullptr, false); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        CameraRig r;
        GameObject* holder = r.w->CreateObject("Camera Holder");
        holder->transform.localPosition = {0.5f, 0, -1};
        // The camera sits below a holder, so its rotation relative to the parent depends on the
        // holder as well as on itself.
        r.camera->SetParent(holder, false);
        r.aim->transform.localPosition = {0, 0.1f, 3.5f};
        r.Frames(1);
        r.director->cameraMode = CameraModes::Nullish;
        // Two frames let the director make its turn and settle, so the change arrives when a
        // remembered turn exists that could wrongly be kept.
        r.Frames(2);
        k.apply(r, *holder);
        r.Frames(1);
        // The turn a fresh LookAt gives the camera where it stands now.
        GameObject* fresh = r.w->CreateObject("Fresh");
        // The comparison object gets the camera's present parent, which is none in the last case,
        // and its local place, rotation and scale, so that LookAt works from the same input.
        fresh->SetParent(r.camera->parent(), false);
        fresh->transform.localPosition = r.camera->transform.localPosition;
        fresh->transform.localRotation = r.camera->transform.localRotation;
        fresh->transform.localScale = r.camera->transform.localScale;
        fresh->transform.LookAt(r.aimAt());
        const Quaternion got = r.camera->transform.localRotation, want = fresh->transform.localRotation;
        // Compared bit for bit and not within a tolerance: skipping the turn may save work but
        // must not alter the result in the slightest.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
            << got.x << " " << got.y << " " << got.z << " " << got.w << " against " << want.x << " " << want.y << " "
            << want.z << " " << want.w;
    }
}
