// The training dummy: it never acts, and a stun lasts only its own short clock.
#include <gtest/gtest.h>

#include "battle/BuffManager.hpp"
#include "enemies/TrainingDummy.hpp"
#include "platform/engine/Looks.hpp"
#include "tests/enemies/EnemyFixture.hpp"

using namespace enemy_test;

// Checks that the dummy leaves the battle alone and how its stun ends. The first test lets a full
// minute pass; the others start a stun, through the BuffManager routine or the dummy's own Stunned
// call, and step frames to watch the stunned flag or the label. The dummy's stunDuration field
// sets the length in both cases.
TEST(TrainingDummy, NeverAttacksNorTakesTheLock) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000, 0, 0, 5);
    GameObject* g = u.Enemy("TrainingDummy");
    u.Seconds(60);
    auto* dummy = g->GetComponent<PracticeDummy>();
    EXPECT_EQ(dummy->swingTimer, 0.0f);
    EXPECT_EQ(HealthOf(hero), 1000);
    EXPECT_FALSE(GameController::frozen);
    EXPECT_EQ(dummy->level, 5);
}

TEST(TrainingDummy, AStatusStunEndsOnItsOwnClock) {
    struct Case {
        float stunDuration;
        int framesStunned;  // unlocked frames the stun survives
    };
    // 0: its first unlocked frame ends it; 1 battle second: 2 s of free time.
    for (const Case c : {Case{0.0f, 0}, Case{1.0f, 120}}) {
        SCOPED_TRACE(c.stunDuration);
        UnitWorld u;
        u.Hero(0, 1000);
        GameObject* g = u.Enemy("TrainingDummy");
        u.Frames(1);
        auto* dummy = g->GetComponent<PracticeDummy>();
        // This field decides the length, not the 5 passed to Stun below.
        dummy->stunDuration = c.stunDuration;
        BuffManager* buffs = BuffManager::Of(*g);
        ASSERT_NE(buffs, nullptr);
        dummy->StartRoutine(buffs->Stun(5, g));
        EXPECT_TRUE(dummy->stunned);
        int frames = 0;
        // The cap ends the loop if the stun does not. The frame that clears the flag is not
        // counted, so a zero duration gives 0.
        while (dummy->stunned && frames < 1000) {
            u.Frames(1);
            if (dummy->stunned) ++frames;
        }
        EXPECT_NEAR(frames, c.framesStunned, 1);
        EXPECT_FALSE(g->GetComponent<Animator>()->GetBool("Stunned"));
    }
}

TEST(TrainingDummy, ItsOwnStunOperationShowsTheStunnedLabel) {
    UnitWorld u;
    u.Hero(0, 1000);
    GameObject* g = u.Enemy("TrainingDummy");
    u.Frames(1);
    auto* dummy = g->GetComponent<PracticeDummy>();
    // Stunned stores its argument in stunDuration and sets the flag at once; the label is looked
    // for 0.2 s later.
    dummy->Stunned(2.0f);
    EXPECT_TRUE(dummy->stunned);
    EXPECT_EQ(dummy->stunDuration, 2.0f);
    u.Seconds(0.2f);
    GameObject* label = u.w.Find("StatusText(Clone)");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponentInChildren<Text>(true)->text, "Stunned");
}
