// The status effects the wolves use so far: the enrage and the stun, on battle time.
#include <gtest/gtest.h>

#include "battle/BuffManager.hpp"
#include "tests/battle/UnitFixture.hpp"

using units_test::UnitWorld;

namespace {
struct BuffTest : ::testing::Test {
    UnitWorld u;
    GameObject* wolf = nullptr;
    EnemyController* unit = nullptr;
    BuffManager* buffs = nullptr;
    void SetUp() override {
        wolf = u.Enemy("Wolf", 1);
        u.Frames(1);
        unit = wolf->GetComponent<EnemyController>();
        buffs = BuffManager::Of(*wolf);
        ASSERT_NE(buffs, nullptr);
    }
    void Start(Routine r) { unit->StartRoutine(std::move(r)); }
};
}  // namespace

TEST_F(BuffTest, AnEnrageLastsItsDurationInBattleTimeAndTakesItsBonusBack) {
    unit->damage = 30;
    Start(buffs->Enrage(3, wolf));
    EXPECT_EQ(unit->damage, 36);  // a fifth, worked out once
    EXPECT_EQ(buffs->currentBuffs, std::vector<std::string>{"Enrage"});
    Start(buffs->Enrage(3, wolf));  // stacks the same bonus again
    EXPECT_EQ(unit->damage, 42);
    u.Seconds(5.9f);  // 3 battle seconds are 6 s
    EXPECT_EQ(unit->damage, 42);
    u.Seconds(0.2f);
    EXPECT_EQ(unit->damage, 30);
    EXPECT_TRUE(buffs->currentBuffs.empty());
    EXPECT_EQ(buffs->bonusDamage, 6);  // kept for the next one
}

TEST_F(BuffTest, EffectTimeStandsStillWhileTheBattleIsFrozen) {
    unit->damage = 10;
    Start(buffs->Enrage(1, wolf));
    GameController::frozen = true;
    u.Seconds(10.0f);
    EXPECT_TRUE(buffs->HasBuff("Enrage"));
    buffs->KillAllBuffs();  // ends at the first free frame
    u.Frames(5);
    EXPECT_TRUE(buffs->HasBuff("Enrage"));
    GameController::frozen = false;
    u.Frames(1);
    EXPECT_FALSE(buffs->HasBuff("Enrage"));
    EXPECT_EQ(unit->damage, 10);
}

TEST_F(BuffTest, ASecondStunReplacesTheFirstAndAnImmuneUnitIsNotStunned) {
    GameObject* hero = u.Hero(0);
    u.Frames(1);
    BuffManager* heroBuffs = BuffManager::Of(*hero);
    auto* hc = hero->GetComponent<BaseCharacterClass>();
    auto* anim = hero->GetComponent<Animator>();
    Start(heroBuffs->Stun(2, hero));
    EXPECT_TRUE(hc->stunned);
    u.Seconds(2.0f);
    Start(heroBuffs->Stun(2, hero));
    EXPECT_EQ(heroBuffs->currentBuffs, std::vector<std::string>{"Stun"});
    EXPECT_EQ(anim->TriggerCount("Death"), 1);  // no second stunned pose
    u.Seconds(3.0f);                            // 5 s after the first: still under the second
    EXPECT_TRUE(hc->stunned);
    u.Seconds(1.1f);
    EXPECT_FALSE(hc->stunned);
    EXPECT_EQ(anim->TriggerCount("Revive"), 1);

    unit->stunImmune = true;
    Start(buffs->Stun(2, wolf));
    EXPECT_FALSE(unit->stunned);
    EXPECT_TRUE(buffs->currentBuffs.empty());
    unit->stunImmune = false;
    Start(buffs->Stun(2, wolf));
    EXPECT_TRUE(unit->stunned);
    EXPECT_TRUE(wolf->GetComponent<Animator>()->GetBool("Stunned"));
}
