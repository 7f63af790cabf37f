// The spell bar's ultimate points, global cooldown and notice panel.
#include <gtest/gtest.h>

#include "core/BattleLock.hpp"
#include "core/PartyManager.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/heroes/HeroFixture.hpp"

using namespace hero_test;

namespace {

// A battle whose ultimate button is ready to appear: ultimates on, a cap of 10 and a tutorial
// stage beyond the required 30. Each test then changes the one condition it is about.
struct Bar {
    HeroBattle b;
    SpellBarManager* bar = b.bar;
    GameObject* button = nullptr;
    Bar() {
        button = b.world->CreateObject("UltimateButton");
        // Starts hidden, so that activeSelf tells whether a gain has shown it.
        button->SetActive(false);
        bar->ultimateButton = button;
        bar->ultsEnabled = true;
        bar->maxUltPoints = 10;
        b.tutorial->tutorialStage = 42;
    }
};

}  // namespace

TEST(SpellBarManager, PointsStopAtTheCapAndFullPointsShowTheUltimateButton) {
    Bar s;
    s.bar->ultimatePoints = 8;
    s.bar->GainUltimatePoints(1);
    EXPECT_EQ(s.bar->ultimatePoints, 9);
    EXPECT_FALSE(s.button->activeSelf());
    // 9 + 3 would be 12; the surplus is lost and the points stay at 10.
    s.bar->GainUltimatePoints(3);
    EXPECT_EQ(s.bar->ultimatePoints, 10);
    EXPECT_TRUE(s.button->activeSelf());
}

TEST(SpellBarManager, AGainThatFillsTheBarExactlyShowsTheUltimateButton) {
    Bar s;
    s.bar->ultimatePoints = 9;
    // Reaching the cap without passing it counts as full.
    s.bar->GainUltimatePoints(1);
    EXPECT_EQ(s.bar->ultimatePoints, 10);
    EXPECT_TRUE(s.button->activeSelf());
}

TEST(SpellBarManager, FullPointsWaitForTheTutorialAndTheNextGainTestsAgain) {
    Bar s;
    // One stage short of the first at which the button may appear.
    s.b.tutorial->tutorialStage = 29;
    s.bar->ultimatePoints = 8;
    s.bar->GainUltimatePoints(3);
    EXPECT_EQ(s.bar->ultimatePoints, 10);
    EXPECT_FALSE(s.button->activeSelf());
    s.b.tutorial->tutorialStage = 30;
    // The points are already at 10, so this gain adds nothing, yet it still runs the test that
    // shows the button.
    s.bar->GainUltimatePoints(1);
    EXPECT_EQ(s.bar->ultimatePoints, 10);
    EXPECT_TRUE(s.button->activeSelf());
}

TEST(SpellBarManager, WithoutUltimatesThePointsFillButTheButtonStaysHidden) {
    Bar s;
    s.bar->ultsEnabled = false;
    // The cap holds even for a gain larger than the whole bar, and with ultimates off.
    s.bar->GainUltimatePoints(25);
    EXPECT_EQ(s.bar->ultimatePoints, 10);
    EXPECT_FALSE(s.button->activeSelf());
}

TEST(SpellBarManager, EveryAutoAttackHitOfThePartyAddsOnePoint) {
    HeroBattle b;
    GameObject* knight = b.Hero("Knight", {-2, 0, -4});
    GameObject* mage = b.Hero("Mage", {2, 0, -4});
    // The enemy's large health keeps it alive through the six swings.
    b.bm->target = b.Enemy({0, 0, 3}, 100000);
    b.Frames(1);
    int swings = 0;
    for (int i = 0; i < 3; ++i)
        for (GameObject* hero : {knight, mage}) {
            // Makes the hero's swing due, so the next frame starts it.
            HeroBattle::Unit(hero)->swingTimer = 4.0f;
            b.Frames(1);
            ++swings;
            // An attack freezes the battle while it plays. Waiting for the end keeps the swings
            // apart, so each hit is counted before the next begins.
            ASSERT_TRUE(b.FramesUntil([] { return !GameController::frozen; }));
        }
    EXPECT_EQ(b.bar->ultimatePoints, swings);
}

TEST(SpellBarManager, TheGlobalCooldownRunsOnUnfrozenBattleTime) {
    HeroBattle b;
    // Set before the first frame, in which the bar takes over the length.
    b.gc->globalCooldownLengthSeconds = 1.0f;
    b.Frames(1);
    EXPECT_EQ(b.bar->globalCDTimer, 1.0f);  // complete at the start
    b.bar->ResetGCD();
    b.Seconds(1.0f);
    // The reset puts the timer at 0, and 1 s at battle speed 0.5 adds 0.5.
    EXPECT_NEAR(b.bar->globalCDTimer, 0.5f, 1e-4f);
    BattleLock::Freeze();
    b.Seconds(1.0f);
    EXPECT_NEAR(b.bar->globalCDTimer, 0.5f, 1e-4f);
    BattleLock::Unfreeze();
    b.Seconds(1.5f);
    // Another 1.5 s add 0.75 of battle time; 0.5 + 0.75 passes the length, and the timer stops at
    // exactly 1.
    EXPECT_EQ(b.bar->globalCDTimer, 1.0f);
    // With noGCD set, a reset timer is complete again after a single frame.
    b.bar->noGCD = true;
    b.bar->ResetGCD();
    b.Frames(1);
    EXPECT_EQ(b.bar->globalCDTimer, 1.0f);
}

TEST(SpellBarManager, TheFrontLineNoticeShowsForTwoSeconds) {
    HeroBattle b;
    GameObject* panel = b.world->CreateObject("Description", b.bar->gameObject());
    GameObject* label = b.world->CreateObject("Text", panel);
    // The bar is given the label alone; the panel it shows and hides is the label's parent.
    b.bar->spellDesText = label->AddComponent<Text>();
    panel->SetActive(false);
    b.bar->CannotChangeTarget();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(b.bar->spellDesText->text, "Cannot change target, they are protected by the front line.");
    b.Seconds(1.9f);
    EXPECT_TRUE(panel->activeSelf());
    b.Seconds(0.2f);
    EXPECT_FALSE(panel->activeSelf());
    // The countdown flag has to drop together with the panel.
    EXPECT_FALSE(b.bar->countingDown);
}

TEST(SpellBarManager, ABattleBringsBackTheCarriedPointsOnceFiveStagesAreCleared) {
    struct Case {
        int32_t cleared;
        bool versus;
        int32_t points;
    };
    // Five cleared stages are just enough and four are not. A versus battle brings nothing back,
    // even with nine cleared.
    const Case cases[] = {{5, false, 7}, {4, false, 0}, {9, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleared);
        HeroBattle b;
        PartyManager* pm = b.gc->gameObject()->AddComponent<PartyManager>();
        pm->levelsCleared = c.cleared;
        pm->ultPoints = 7;
        b.bm->pvpBattle = c.versus;
        GameObject* ultBar = b.world->CreateObject("UltBar");
        b.bar->ultBar = ultBar;
        b.gc->globalCooldownLengthSeconds = 0.5f;
        // The party manager, the battle kind and the bar object are in place by now, because the
        // first frame reads them.
        b.Frames(1);
        EXPECT_EQ(b.bar->ultimatePoints, c.points);
        // Carried points, enabled ultimates and a visible bar go together: a battle has the three
        // of them or none.
        EXPECT_EQ(b.bar->ultsEnabled, c.points > 0);
        EXPECT_EQ(ultBar->activeSelf(), c.points > 0);
        // The global cooldown starts complete.
        EXPECT_EQ(b.bar->globalCooldown, 0.5f);
        EXPECT_EQ(b.bar->globalCDTimer, 0.5f);
    }
}
