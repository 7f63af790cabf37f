// The battle's on-screen controls: pause, speed, auto-cast, target swap, quit, retry, replay
// and next fight.
#include <gtest/gtest.h>

#include "battle/BattleControls.hpp"
#include "battle/BattleManager.hpp"
#include "items/Inventory.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/BattleFixture.hpp"

using namespace battle_test;

namespace {
// A battle world with a manager and a control of type T on a button with a label.
struct Controls {
    // The world must be declared before the manager pointer: members are initialised in
    // declaration order, and the pointer comes from calling Manager() on the finished world.
    BattleWorld w;
    BattleManager* m;

    // The argument is a scene build index, not a stage number; the default 5 is stage 1.
    explicit Controls(int scene = 5) : w(scene), m(w.Manager()) {}

    // Builds the button, image and label first, adds the control last, then runs one frame so that
    // its start-up work is done before the test looks at it. Whatever the control reads at
    // start-up, such as the chosen speed, the tutorial stage or an online battle, must therefore
    // be set before this call.
    template <class T>
    T* Control(const std::string& name = "Control") {
        GameObject* o = w->CreateObject(name);
        o->AddComponent<RectTransform>();
        o->AddComponent<Image>();
        o->AddComponent<Button>();
        GameObject* label = w->CreateObject("Label", o);
        label->AddComponent<Text>();
        T* c = o->AddComponent<T>();
        w.Frames(1);
        return c;
    }
    std::string Label(Component* c) { return battlecontrols::LabelOf(*c->gameObject())->text; }
    // Goes through the Button component, so a test also covers the control's hook-up to its
    // button. The component passed in must sit on the same object as a Button.
    void Press(Component* c) { c->GetComponent<Button>()->Press(); }
    // The battle has ended in a win.
    void Win() { m->complete = true; }
    // A scene change is read after one more frame, so tests that check this step the world between
    // the press and the look.
    int Scene() { return w->activeSceneIndex(); }
};
}  // namespace

TEST(BattleControlsPause, PauseHoldsTimeAndResumeRestoresTheChosenSpeed) {
    Controls c;
    // The chosen speed is static and not part of this world, so the test sets it itself instead of
    // relying on a starting value.
    GameController::gameSpeed = 3;
    auto* pause = c.Control<PauseButton>();
    pause->pauseMenu = c.w->CreateObject("PauseMenu");
    pause->pauseMenu->SetActive(false);
    // No speed button exists here to apply the chosen speed, so the running time scale is matched
    // to it by hand.
    c.w->timeScale = 3;
    c.Press(pause);
    EXPECT_EQ(c.w->timeScale, 0.0f);
    EXPECT_TRUE(pause->pauseMenu->activeSelf());
    c.Press(pause);
    EXPECT_EQ(c.w->timeScale, 3.0f) << "the last chosen speed, not 1";
    EXPECT_FALSE(pause->pauseMenu->activeSelf());
}

TEST(BattleControlsPause, OnlineShowsTheMenuWithoutStoppingTimeAndCutscenesBlockIt) {
    Controls c;
    c.m->pvpBattle = true;
    auto* pause = c.Control<PauseButton>();
    pause->pauseMenu = c.w->CreateObject("PauseMenu");
    pause->pauseMenu->SetActive(false);
    c.Press(pause);
    EXPECT_EQ(c.w->timeScale, 1.0f);
    EXPECT_TRUE(pause->pauseMenu->activeSelf());
    // Closes the menu again, so that the blocked press below starts from a hidden menu and a
    // toggle would show up as an open one.
    c.Press(pause);
    c.w.sm->waitForCutscene = true;
    c.Press(pause);
    EXPECT_FALSE(pause->pauseMenu->activeSelf()) << "during a cut-scene wait the press does nothing";
}

TEST(BattleControlsSpeed, StartsAtTheChosenSpeedAndCycles) {
    struct Case {
        bool allow10;
        std::vector<float> shown;  // after each press, from x1
    };
    // Four presses from x1 carry both cycles past their wrap: without 10x the third press returns
    // to 1, with it the third reaches 10 and the fourth returns to 1.
    for (const Case& k : {Case{false, {2, 3, 1, 2}}, Case{true, {2, 3, 10, 1}}}) {
        SCOPED_TRACE(k.allow10 ? "10x allowed" : "10x not allowed");
        Controls c;
        c.w.gc->allow10xSpeed = k.allow10;
        GameController::gameSpeed = 1;
        auto* speed = c.Control<BattleSpeedButton>();
        EXPECT_EQ(c.Label(speed), "x1");
        EXPECT_EQ(speed->current, 1.0f);
        for (float expected : k.shown) {
            c.Press(speed);
            EXPECT_EQ(c.w->timeScale, expected);
            EXPECT_EQ(GameController::gameSpeed, expected);
            EXPECT_EQ(speed->gameSpeed, static_cast<int32_t>(expected));
            // The cast to int keeps the expected text at "x2"; std::to_string on the float would
            // give "x2.000000".
            EXPECT_EQ(c.Label(speed), "x" + std::to_string(static_cast<int>(expected)));
        }
    }
}

TEST(BattleControlsSpeed, KeptAcrossBattlesPausedOrSlowPressesDoNothing) {
    Controls c;
    GameController::gameSpeed = 3;
    auto* speed = c.Control<BattleSpeedButton>();
    EXPECT_EQ(c.w->timeScale, 3.0f);
    EXPECT_EQ(c.Label(speed), "x3");
    // 0 stands for a paused battle and 0.1 for slow motion. The press must leave the chosen speed
    // at 3 as well as the time scale, or the battle would resume at a speed nobody picked.
    for (float held : {0.0f, 0.1f}) {
        c.w->timeScale = held;
        c.Press(speed);
        EXPECT_EQ(c.w->timeScale, held);
        EXPECT_EQ(GameController::gameSpeed, 3.0f);
    }
}

TEST(BattleControlsSpeed, TutorialAndOnlineStartAtOneAndOnlineHidesTheButton) {
    {
        Controls c;
        GameController::gameSpeed = 3;
        c.w.tm->tutorialStage = 28;
        auto* speed = c.Control<BattleSpeedButton>();
        EXPECT_EQ(c.w->timeScale, 1.0f);
        EXPECT_TRUE(speed->gameObject()->activeSelf());
    }
    {
        // Each half has its own scope, so the first world is gone before the second is built. The
        // tutorial only starts at x1 and keeps its button, while an online battle also resets the
        // static chosen speed from 2 to 1.
        Controls c;
        GameController::gameSpeed = 2;
        c.m->pvpBattle = true;
        auto* speed = c.Control<BattleSpeedButton>();
        EXPECT_EQ(GameController::gameSpeed, 1.0f);
        EXPECT_FALSE(speed->gameObject()->activeSelf());
    }
}

TEST(BattleControlsAuto, TogglesAutoCastAndItsText) {
    Controls c;
    c.w.gc->allowAutoBattle = true;
    GameObject* holder = c.w->CreateObject("AutoHolder");
    auto* autoCast = c.Control<AutoSpellsButton>();
    autoCast->gameObject()->SetParent(holder);
    EXPECT_EQ(c.Label(autoCast), "Auto Off");
    c.Press(autoCast);
    EXPECT_TRUE(c.w.gc->autoSpells);
    EXPECT_EQ(c.Label(autoCast), "Auto On");
    c.Press(autoCast);
    EXPECT_FALSE(c.w.gc->autoSpells);
    EXPECT_TRUE(holder->activeSelf());
}

TEST(BattleControlsAuto, HiddenWithoutAutoBattleAndOffInTheTutorial) {
    Controls c;
    c.w.gc->allowAutoBattle = false;
    // Switched on beforehand, so that the check below proves the control's first frame turned it
    // off.
    c.w.gc->autoSpells = true;
    c.w.tm->tutorialStage = 27;
    GameObject* holder = c.w->CreateObject("AutoHolder");
    // Built by hand instead of through Control(), because the button needs its holder as parent
    // before its first frame: it is the holder that gets hidden, not just the button.
    GameObject* o = c.w->CreateObject("Auto", holder);
    o->AddComponent<Button>();
    o->AddComponent<AutoSpellsButton>();
    c.w.Frames(1);
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_FALSE(c.w.gc->autoSpells);
}

TEST(BattleControlsTargeting, TheButtonCyclesThroughEveryTargetableEnemy) {
    Controls c;
    GameObject* a = c.w.Enemy("A");
    GameObject* b = c.w.Enemy("B");
    GameObject* d = c.w.Enemy("C");
    c.m->targets = {a, b, d};
    c.m->target = a;
    auto* swap = c.Control<TargetingButton>();
    std::vector<GameObject*> seen;
    for (int i = 0; i < 3; ++i) {
        c.Press(swap);
        seen.push_back(c.m->target.get());
    }
    // The cycle starts after the current target and wraps: from the first entry it goes to the
    // second, the third and back to the first.
    EXPECT_EQ(seen, (std::vector<GameObject*>{b, d, a}));
}

TEST(BattleControlsQuit, LeavesForTheMenuAtNormalSpeedWithoutSaving) {
    Controls c;
    c.m->messageBox = c.w->CreateObject("WaitBox");
    // A Ref tests false once its object is gone, so the box can still be checked after the menu
    // scene has replaced the battle.
    Ref<GameObject> box = c.m->messageBox;
    c.w.gc->inCombat = true;
    c.w.pm->levelsCleared = 0;
    auto* quit = c.Control<QuitBattle>();
    EXPECT_EQ(quit->bm.get(), c.m);
    // Leaves from a paused battle; a time scale left at 0 would freeze the menu.
    c.w->timeScale = 0;
    c.Press(quit);
    c.w.Frames(1);
    EXPECT_FALSE(box);
    EXPECT_EQ(c.Scene(), 1);
    EXPECT_EQ(c.w->timeScale, 1.0f);
    EXPECT_FALSE(c.w.gc->inCombat);
    EXPECT_EQ(c.w.pm->levelsCleared, 0);
}

TEST(BattleControlsRetry, ReloadsTheSceneAndRecordsNothing) {
    Controls c(16);
    c.Win();
    auto* retry = c.Control<RetryFightButton>();
    c.w->timeScale = 0;
    // Calls the method directly, so the button's hook-up is not covered here. The battle is won,
    // so a clear recorded by mistake would show as 12 instead of 0.
    retry->ReLoadScene();
    c.w.Frames(1);
    EXPECT_EQ(c.Scene(), 16);
    EXPECT_EQ(c.w->timeScale, 1.0f);
    EXPECT_EQ(c.w.pm->levelsCleared, 0);
}

TEST(BattleControlsReplay, RecordsAClearOnlyAfterAWin) {
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        Controls c(16);  // stage 12
        if (won) c.Win();
        auto* replay = c.Control<ReplayFightButton>();
        c.w.gc->inCombat = true;
        c.Press(replay);
        c.w.Frames(1);
        // Scene 16 is stage 12, four below its build index. The replay itself loads the same scene
        // after a loss too; only the record depends on the win.
        EXPECT_EQ(c.w.pm->levelsCleared, won ? 12 : 0);
        EXPECT_FALSE(c.w.gc->inCombat);
        EXPECT_EQ(c.Scene(), 16);
    }
}

TEST(BattleControlsReplay, ArenaRecordsAnArenaClearAndTenHeroBattlesNothing) {
    {
        Controls c(47);
        // An arena clear is recorded under this level, not under a number derived from the scene.
        // The ten-hero case below uses the same 6, so a wrongly recorded clear would show there.
        c.w.gc->pvpLevel = 6;
        c.Win();
        auto* replay = c.Control<ReplayFightButton>();
        c.Press(replay);
        EXPECT_EQ(c.w.pm->arenaLevelsCleared, 6);
        EXPECT_EQ(c.w.pm->levelsCleared, 0);
    }
    {
        Controls c(56);
        c.w.gc->pvpLevel = 6;
        c.w.gc->tenManBossFight = true;
        c.Win();
        auto* replay = c.Control<ReplayFightButton>();
        c.Press(replay);
        EXPECT_EQ(c.w.pm->arenaLevelsCleared, 0);
    }
}

TEST(BattleControlsReplay, AFullBagWarnsOnceThenReplays) {
    Controls c(16);
    c.Win();
    GameObject* bag = c.w->CreateObject("Bag");
    bag->tag = "Inventory";
    auto* inventory = bag->AddComponent<Inventory>();
    // Filled to exactly kBagSize, which is what makes the first press warn. The bag is still full
    // at the second press, which goes through because the warning has been given.
    for (size_t i = 0; i < Inventory::kBagSize; ++i) inventory->items.push_back(c.w->CreateObject("Item"));
    auto* replay = c.Control<ReplayFightButton>();
    c.Press(replay);
    EXPECT_TRUE(replay->hasBeenWarned);
    EXPECT_EQ(c.w.pm->levelsCleared, 0) << "the first press only warns";
    c.Press(replay);
    c.w.Frames(1);
    EXPECT_EQ(c.w.pm->levelsCleared, 12);
}

TEST(BattleControlsReplay, HiddenOnlineAndInExplore) {
    for (int scene : {57, 58}) {
        Controls c(scene);
        auto* replay = c.Control<ReplayFightButton>();
        EXPECT_FALSE(replay->gameObject()->activeSelf()) << scene;
    }
}

TEST(BattleControlsNext, RecordsTheStageClearOnlyAfterAWinAndLoadsTheNextStage) {
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        Controls c(16);
        if (won) c.Win();
        auto* next = c.Control<NextFightButton>();
        c.w->timeScale = 0.1f;
        c.Press(next);
        c.w.Frames(1);
        EXPECT_EQ(c.w.pm->levelsCleared, won ? 12 : 0);
        // The next stage loads after a loss as well; only the recorded clear needs the win.
        EXPECT_EQ(c.Scene(), 17);
        EXPECT_EQ(c.w->timeScale, 1.0f);
    }
}

TEST(BattleControlsNext, NoCampaignClearFromAnArenaAndHiddenOnline) {
    {
        Controls c(47);
        c.Win();
        auto* next = c.Control<NextFightButton>();
        c.Press(next);
        // The battle is won, yet scene 47 has no stage number (-1), so there is no campaign clear
        // to record.
        EXPECT_EQ(c.w.pm->levelsCleared, 0);
        EXPECT_EQ(c.w.pm->arenaLevelsCleared, 0);
    }
    for (int scene : {57, 58}) {
        Controls c(scene);
        auto* next = c.Control<NextFightButton>();
        EXPECT_FALSE(next->gameObject()->activeSelf()) << scene;
    }
}

// The next fight is offered after every battle but the online ones, and loads the next build
// index: after the five-hero arena the first challenge, after the ten-hero arena the co-op battle.
TEST(BattleControlsNext, OfferedEverywhereButOnline) {
    struct Case {
        int scene;
        bool shown;
    };
    // The test content's scenes: stage 12 (16) and 13, the arenas, the first challenge (48),
    // the co-op (57) and versus battles.
    for (const Case& k : {Case{16, true}, Case{47, true}, Case{56, true}, Case{57, false}, Case{58, false}}) {
        Controls c(k.scene);
        auto* next = c.Control<NextFightButton>();
        EXPECT_EQ(next->gameObject()->activeSelf(), k.shown) << k.scene;
    }
    Controls arena(47);
    arena.Win();
    arena.Press(arena.Control<NextFightButton>());
    arena.w.Frames(1);
    EXPECT_EQ(arena.Scene(), 48);
}

// Where the game has no scene at the next build index (after the last challenge), the button is
// not offered rather than fail on its press.
TEST(BattleControlsNext, NotOfferedWhereNoSceneFollowsDeparture) {
    // Scene 54 is stage 50, the last challenge, and the test content has nothing at index 55.
    for (int scene : {54}) {
        Controls c(scene);
        EXPECT_FALSE(c.Control<NextFightButton>()->gameObject()->activeSelf()) << scene;
    }
}

TEST(BattleControlsNext, StageNumbersBelongToCampaignAndChallengeScenes) {
    struct Case {
        int scene;
        int32_t stage;
    };
    // Numbered scenes lie four above their stage: 5 gives 1, 44 gives 40 and 54 gives 50. The
    // offset alone is not enough, since 45 to 47 would come out as 41 to 43 but must give -1, as
    // must the menu at 1 and the battles at 56 and 58.
    for (const Case& k : {Case{5, 1}, Case{44, 40}, Case{45, -1}, Case{46, -1}, Case{47, -1}, Case{54, 50},
                          Case{56, -1}, Case{58, -1}, Case{1, -1}})
        EXPECT_EQ(battlecontrols::StageNumberOf(k.scene), k.stage) << k.scene;
}
