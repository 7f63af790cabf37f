// The story player: typing, taps, breaks by scene, the end of story battles, the triggers and
// the lines asked for past the end of a scene.
#include <gtest/gtest.h>

#include "battle/BattleManager.hpp"
#include "core/BattleLock.hpp"
#include "core/MainCamera.hpp"
#include "core/SceneIndex.hpp"
#include "tests/frontend/StoryFixture.hpp"

namespace {
constexpr int kWorldMap = 46;
constexpr int kMainMenu = 1;

// The story player over a battle that has passed its last wave with no enemy left, in a
// scene with a battle index (the arena's placeholder), frozen and in combat.
struct StoryBattle : StoryWorld {
    BattleManager* bm = nullptr;
    // The scene is loaded before the battle manager is made, since a later load would take the
    // object away with its scene. A waveNumber equal to waves with no enemy counted is the state
    // from which a break may end the battle.
    StoryBattle() {
        w->LoadSceneNow(scenes::kFiveHeroArena);
        GameObject* holder = w->CreateObject("Battle");
        holder->tag = "BattleManager";
        bm = holder->AddComponent<BattleManager>();
        bm->waves = 2;
        bm->waveNumber = 2;
        bm->enemyCount = 0;
        gc->inCombat = true;
        BattleLock::Freeze();
        // Not 1, so that a test can tell a restored game speed from the normal speed a line plays
        // at.
        GameController::gameSpeed = 3.0f;
    }
    // Seconds in steps of 1/100 s.
    void Seconds(float s) {
        // Adding a half rounds to the nearest step: 0.65f * 100 may fall just under 65, and
        // cutting it off would lose a step.
        for (int i = 0; i < static_cast<int>(s * 100.0f + 0.5f); ++i) w->Step(0.01f);
    }
};
}  // namespace

// ShowDialogue puts up the first letter itself, so the loop checks the text before each step: "a"
// needs no step and "abcd" three.
TEST(StoryPlayer, ALineOfNLettersTakesNMinusOneIntervals) {
    StoryWorld s;
    s.sm->currentScene = 2;
    s.Scene(2, {StoryWorld::Line("abcde"), StoryWorld::Break()});
    s.sm->storyStage = 0;
    s.sm->ShowDialogue();
    EXPECT_TRUE(s.sm->peopleAreTalkingDammit);
    EXPECT_TRUE(s.PanelShown());
    EXPECT_EQ(s.sm->SpeakerText->text, "Lydia");
    const char* expected[] = {"a", "ab", "abc", "abcd"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.Typed(), expected[i]);
        EXPECT_TRUE(s.sm->isTyping);
        EXPECT_FALSE(s.MarkerShown());
        s.Steps(1);
    }
    EXPECT_EQ(s.Typed(), "abcde") << "the last letter comes with the whole line, four intervals in";
    EXPECT_FALSE(s.sm->isTyping);
    EXPECT_TRUE(s.MarkerShown());
}

// No step is run here, so the whole line, its marker and the end of typing must all come from
// ShowDialogue itself.
TEST(StoryPlayer, NoLetterOrOneShowsWholeAtOnce) {
    for (const char* text : {"", "x"}) {
        SCOPED_TRACE(text);
        StoryWorld s;
        s.sm->currentScene = 2;
        s.Scene(2, {StoryWorld::Line(text), StoryWorld::Break()});
        s.sm->ShowDialogue();
        EXPECT_EQ(s.Typed(), text);
        EXPECT_FALSE(s.sm->isTyping);
        EXPECT_TRUE(s.MarkerShown());
        EXPECT_TRUE(s.PanelShown());
    }
}

TEST(StoryPlayer, ATapWhileTypingFinishesTheLineAtTheEndOfTheIntervalAndTheNextTapGoesOn) {
    StoryWorld s;
    s.sm->currentScene = 2;
    s.Scene(2, {StoryWorld::Line("a long line"), StoryWorld::Line("next"), StoryWorld::Break()});
    s.sm->ShowDialogue();
    s.Steps(1);
    // The tap only sets a flag, which the typing looks at when the current interval ends; it then
    // shows the whole line and clears the flag. The story stage moves with the second tap only.
    s.sm->ButtonPress();
    EXPECT_TRUE(s.sm->cancelledTyping);
    EXPECT_EQ(s.Typed(), "a ") << "nothing changes until the interval ends";
    EXPECT_EQ(s.sm->storyStage, 0);
    s.Steps(1);
    EXPECT_EQ(s.Typed(), "a long line");
    EXPECT_FALSE(s.sm->isTyping);
    EXPECT_FALSE(s.sm->cancelledTyping);
    EXPECT_EQ(s.sm->storyStage, 0) << "the tap finished the line and did not go on";
    s.sm->ButtonPress();
    EXPECT_EQ(s.sm->storyStage, 1);
    EXPECT_EQ(s.Typed(), "n");
}

TEST(StoryPlayer, ABreakOnTheMenuOrTheMapEndsTheSceneAndInABattleDoesNot) {
    struct Row {
        int scene;
        bool ends;
    } rows[] = {{kWorldMap, true}, {kMainMenu, true}, {10, false}, {47, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scene);
        StoryWorld s;
        s.sm->scene = r.scene;
        s.sm->currentScene = 4;
        s.Scene(4, {StoryWorld::Line("hello"), StoryWorld::Break()});
        s.sm->ShowDialogue();
        // Eight steps cover the four intervals of "hello", so the tap moves on to the break and
        // does not just finish the line.
        s.Steps(8);
        s.sm->ButtonPress();
        EXPECT_FALSE(s.sm->peopleAreTalkingDammit);
        EXPECT_FALSE(s.PanelShown());
        EXPECT_EQ(s.sm->currentScene, r.ends ? 5 : 4);
        EXPECT_EQ(s.sm->storyStage, r.ends ? 0 : 1);
    }
}

TEST(StoryPlayer, ABreakInABattleRestoresTheSpeedAndReleasesTheFreeze) {
    StoryBattle s;
    s.bm->waveNumber = 1;  // a wave is still to come: no end of battle
    s.sm->scene = 10;
    s.sm->currentScene = 4;
    s.Scene(4, {StoryWorld::Line("hi"), StoryWorld::Break()});
    s.sm->ShowDialogue();
    EXPECT_EQ(s.w->timeScale, 1.0f) << "a line shows at normal speed";
    s.Steps(2);
    EXPECT_TRUE(GameController::frozen) << "typing in a fight holds the battle";
    s.sm->ButtonPress();
    EXPECT_EQ(s.w->timeScale, 3.0f);
    EXPECT_FALSE(GameController::frozen);
    s.Seconds(2);
    EXPECT_FALSE(s.bm->complete);
}

TEST(StoryPlayer, ABreakWhileACutsceneWaitsHidesThePanelAndLeavesTheBattleHeld) {
    StoryBattle s;
    s.sm->scene = 34;
    s.sm->currentScene = 9;
    s.sm->waitForCutscene = true;
    s.sm->storyStage = 5;
    s.sm->ShowDialogue();
    // Forty intervals finish a line of up to 41 letters, since the first needs none.
    s.Steps(40);
    s.sm->ButtonPress();  // the break at 6
    EXPECT_EQ(s.sm->storyStage, 6);
    EXPECT_FALSE(s.PanelShown());
    EXPECT_FALSE(s.sm->peopleAreTalkingDammit);
    EXPECT_EQ(s.w->timeScale, 1.0f);
    EXPECT_TRUE(GameController::frozen);
    // Eight seconds is longer than the 6.3 seconds of the slowest completion, so one started by
    // the break would show here.
    s.Seconds(8);
    EXPECT_FALSE(s.bm->complete) << "the cut-scene, not the break, ends this battle";
}

TEST(StoryPlayer, TheBreakAfterTheLastEnemyStartsTheCompletionAfterItsScenesDelay) {
    // The delay depends on both the scene and the story number: scene 34 takes 6.3 seconds with
    // story 9 and 0.3 with story 3.
    struct Row {
        int scene, story;
        size_t breakLine;
        float delay;
    } rows[] = {{34, 9, 19, 6.3f}, {44, 12, 12, 6.3f}, {14, 3, 8, 0.7f}, {24, 7, 12, 0.7f}, {20, 5, 2, 0.3f},
                {34, 3, 8, 0.3f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.scene) + "/" + std::to_string(r.story));
        StoryBattle s;
        s.gc->inCombat = false;  // the battle manager holds the end for the story
        GameController::gameSpeed = 1.0f;  // the break restores it; the delays are game seconds
        s.sm->scene = r.scene;
        s.sm->currentScene = r.story;
        s.sm->storyStage = static_cast<int32_t>(r.breakLine);
        s.sm->ShowDialogue();
        // Checks 0.05 seconds on either side of the delay: at 6.3, not complete at 6.25 and
        // complete at 6.35.
        s.Seconds(r.delay - 0.05f);
        EXPECT_FALSE(s.bm->complete);
        s.Seconds(0.1f);
        EXPECT_TRUE(s.bm->complete);
    }
}

TEST(StoryPlayer, SceneFourteenEndsTheStory) {
    StoryWorld s;
    s.sm->scene = kWorldMap;
    s.sm->currentScene = 13;
    s.sm->storyStage = 1;
    s.sm->ShowDialogue();
    s.Steps(120);
    s.sm->ButtonPress();
    EXPECT_EQ(s.sm->currentScene, 14);
    s.sm->ShowDialogue();
    EXPECT_FALSE(s.sm->peopleAreTalkingDammit) << "no line plays after the last scene";
    EXPECT_EQ(s.sm->currentScene, 14);
    s.sm->SceneComplete();
    EXPECT_EQ(s.sm->currentScene, 14);
    s.w->LoadSceneNow(kWorldMap);
    s.Steps(2);
    for (int n : {4, 6, 10, 13}) EXPECT_EQ(s.w->Find("Story/Scene" + std::to_string(n)), nullptr) << n;
    EXPECT_FALSE(s.sm->peopleAreTalkingDammit);
}

TEST(StoryPlayer, ALinePastTheEndOfASceneIsTreatedAsABreakAndLogged) {
    StoryBattle s;
    s.bm->waveNumber = 1;
    s.sm->scene = 14;
    s.sm->currentScene = 3;
    s.sm->storyStage = 8;
    s.sm->peopleAreTalkingDammit = true;
    // The call raises the stage from 8 to 9, while nine lines have the indexes 0 to 8.
    s.sm->IncrementAndShowDialogue();  // line 9 of a nine-line scene
    EXPECT_TRUE(s.Logged("Story: scene 3 has no line 9; treated as a break"));
    EXPECT_FALSE(s.sm->peopleAreTalkingDammit);
    EXPECT_FALSE(GameController::frozen) << "the battle is handed back, not left frozen";
    EXPECT_EQ(s.sm->currentScene, 3);
}

TEST(StoryPlayer, TriggersPlayTheirSceneOnlyWhenItIsTheOneInProgress) {
    StoryWorld s;
    // Set before the load, because the triggers compare their scene with it as they start: 4 is
    // past, 6 is current and 10 is still to come.
    s.sm->currentScene = 6;
    s.w->LoadSceneNow(kWorldMap);
    s.Steps(1);
    EXPECT_EQ(s.w->Find("Story/Scene4"), nullptr) << "a past scene's trigger removes itself";
    EXPECT_NE(s.w->Find("Story/Scene10"), nullptr) << "a later scene's trigger stays";
    EXPECT_TRUE(s.sm->peopleAreTalkingDammit) << "scene 6 plays at once on the map";
    EXPECT_EQ(s.sm->storyStage, 0);
    EXPECT_EQ(s.sm->SpeakerText->text, "Lydia");
    EXPECT_NE(s.sm->illustration.get(), nullptr) << "the tablet shows with scene 6";
    // Each round waits 30 seconds for the line to be typed out and then taps once; the thirteenth
    // tap reaches the break, which ends scene 6 on the map.
    for (int line = 1; line <= 13; ++line) {
        s.Steps(120);
        s.sm->ButtonPress();
    }
    EXPECT_EQ(s.sm->currentScene, 7);
    EXPECT_EQ(s.sm->illustration.get(), nullptr);
    EXPECT_FALSE(s.PanelShown());
}

TEST(StoryPlayer, ABattleTriggerWaitsForTheBattleToBeUnfrozen) {
    StoryWorld s;
    s.sm->currentScene = 3;
    s.w->LoadSceneNow(scenes::Stage(10));
    BattleLock::Freeze();
    s.Steps(1);
    // The first wave's hold keeps the battle frozen for its first seconds.
    for (int i = 0; i < 40 && GameController::frozen && !s.sm->peopleAreTalkingDammit; ++i) s.Steps(1);
    // The wait above stops after 40 steps, ten seconds, so a battle that never lets go fails here
    // and does not hang the run.
    EXPECT_TRUE(s.sm->peopleAreTalkingDammit);
    EXPECT_EQ(s.sm->SpeakerText->text, "Lydia");
}

TEST(StoryPlayer, TheFirstArrivalAtTheMainMenuPlaysSceneOne) {
    StoryWorld s;
    ASSERT_EQ(s.sm->currentScene, 0);
    s.w->LoadSceneNow(kMainMenu);
    EXPECT_EQ(s.sm->currentScene, 1);
    EXPECT_TRUE(s.sm->peopleAreTalkingDammit);
    EXPECT_EQ(s.sm->SpeakerText->text, "King Randolin III");
    s.w->LoadSceneNow(kMainMenu);
    EXPECT_EQ(s.sm->currentScene, 1);
    EXPECT_FALSE(s.sm->peopleAreTalkingDammit) << "a scene load clears the line left on screen";
}

TEST(StoryPlayer, PortraitPlacementAndTheGeneralsLargerPortrait) {
    StoryWorld s;
    s.sm->currentScene = 2;
    s.Scene(2, {StoryDialogue(1, "Falker", "x", CameraModes::Nullish), StoryDialogue(0, "Shinreaku", "y", CameraModes::Nullish),
                StoryDialogue(2, "Falker", "z", CameraModes::Nullish), StoryWorld::Break()});
    GameObject* portrait = s.sm->characterPortait->gameObject();
    auto* portraitRect = portrait->GetComponent<RectTransform>();
    s.sm->ShowDialogue();
    EXPECT_EQ(portrait->siblingIndex(), 1) << "after the text box";
    EXPECT_LT(portrait->transform.localScale.x, 0.0f);
    EXPECT_TRUE(s.sm->characterPortait->enabled());
    EXPECT_EQ(portraitRect->sizeDelta, (Vector2{200, 400}));
    EXPECT_EQ(s.sm->dialogueBox->sizeDelta, (Vector2{525, 150}));
    s.sm->ButtonPress();
    EXPECT_EQ(portrait->siblingIndex(), 0) << "before the text box";
    EXPECT_GT(portrait->transform.localScale.x, 0.0f);
    // The general's portrait is 70 wider, 270 against 200, and the text box gives up 35, from 525
    // to 490.
    EXPECT_EQ(portraitRect->sizeDelta, (Vector2{270, 400}));
    EXPECT_EQ(s.sm->dialogueBox->sizeDelta, (Vector2{490, 150}));
    s.sm->ButtonPress();
    EXPECT_FALSE(portrait->activeSelf()) << "placement 2 shows no portrait";
}

TEST(StoryPlayer, ABreakWithACameraModeSwitchesTheCamera) {
    StoryWorld s;
    s.w->LoadSceneNow(scenes::Stage(10));
    MainCamera* cam = MainCamera::Find(*s.w);
    ASSERT_NE(cam, nullptr);
    s.sm->currentScene = 8;
    s.sm->storyStage = 2;
    s.sm->ShowDialogue();
    EXPECT_EQ(cam->cameraMode, CameraModes::Manual);
}

namespace {
// A boss with a cut-scene, as the story bosses register theirs.
class StoryTestBoss : public Component {
public:
    int steps = 0;
    // Nothing after the wait may touch this object, since the boss can be destroyed by then: steps
    // is raised before it, and only the caller's counter after it.
    Routine Escape(Ref<GameObject> self, int* done) {
        steps += 1;
        co_await Wait(1.0);
        (void)self;
        *done += 1;
    }
};
REGISTER_COMPONENT(StoryTestBoss) {}
}  // namespace

TEST(StoryPlayer, ACutsceneRunsOnTheStoryPlayerAndOutlivesItsBoss) {
    StoryWorld s;
    // Static so that the captureless callback can name it and the counter is still there for as
    // long as the routine may run; it is set to 0 again for a repeated run in one process.
    static int done = 0;
    done = 0;
    StoryManager::RegisterCutscene("StoryTestBoss", [](Component& c) {
        // The cast relies on the callback being called only for the component registered under
        // this name.
        auto& boss = static_cast<StoryTestBoss&>(c);
        return boss.Escape(boss.gameObject(), &done);
    });
    GameObject* holder = s.w->CreateObject("Boss");
    holder->AddComponentByName("StoryTestBoss");
    EXPECT_FALSE(s.sm->StartCutscene(holder, "SomethingElse"));
    ASSERT_TRUE(s.sm->StartCutscene(holder, "StoryTestBoss"));
    // The boss goes while its routine still waits its one second; six steps then run 1.5 seconds,
    // enough for it to finish.
    s.w->Destroy(holder);
    s.Steps(6);
    EXPECT_EQ(done, 1) << "removing the boss does not stop its cut-scene";
}
