// The status effects of a unit, on battle time: enrage, stun, defend, weaken, damage over time.
#include <gtest/gtest.h>

#include <utility>

#include "battle/BuffManager.hpp"
#include "core/BattleLock.hpp"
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
    BattleLock::Freeze();
    u.Seconds(10.0f);
    EXPECT_TRUE(buffs->HasBuff("Enrage"));
    buffs->KillAllBuffs();  // ends at the first free frame
    u.Frames(5);
    EXPECT_TRUE(buffs->HasBuff("Enrage"));
    BattleLock::Unfreeze();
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

// ---------------------------------------------------------------- armour, damage over time,
// icons and words, and the bookkeeping of the six lists

namespace {

Prefab TemplateOf(UnitWorld& u, const std::string& name) { return Prefab(u.w.content().FindTemplate(name)); }

// The words shown so far, in creation order.
std::vector<std::pair<std::string, Color>> Words(UnitWorld& u) {
    std::vector<std::pair<std::string, Color>> out;
    for (const auto& o : u.w.objects())
        if (GameObject* label = o->name == "StatusText(Clone)" ? o->GetChild(0) : nullptr)
            if (auto* t = label->GetComponent<Text>()) out.emplace_back(t->text, t->color);
    return out;
}

struct HeroBuffs : ::testing::Test {
    UnitWorld u;
    GameObject* hero = nullptr;
    Character1Stats* stats = nullptr;
    BuffManager* buffs = nullptr;
    void SetUp() override {
        hero = u.Hero(0, 100, 52);
        u.Hero(1);  // someone else stands: a fall is no game over
        u.Frames(1);
        stats = hero->GetComponent<Character1Stats>();
        buffs = BuffManager::Of(*hero);
        ASSERT_NE(buffs, nullptr);
    }
    void Start(Routine r) { u.gc->StartRoutine(std::move(r)); }
    void ExpectAligned() const {
        const size_t n = buffs->currentBuffs.size();
        EXPECT_EQ(buffs->buffTimers.size(), n);
        EXPECT_EQ(buffs->buffDurations.size(), n);
        EXPECT_EQ(buffs->images.size(), n);
        EXPECT_EQ(buffs->tickTimers.size(), n);
        EXPECT_EQ(buffs->magnitude.size(), n);
    }
};

}  // namespace

TEST_F(HeroBuffs, DefendsAddAFifthOfTheArmourWorkedOutOnceAndTakeItBack) {
    Start(buffs->DefendBuff(2, hero));
    Start(buffs->DefendBuff(3, hero));
    EXPECT_EQ(stats->armor, 72);  // 52 / 5 = 10, twice
    EXPECT_EQ(buffs->magnitude, (std::vector<int32_t>{10, 10}));
    u.Seconds(4.1f);  // the first (2 battle seconds) is over
    EXPECT_EQ(stats->armor, 62);
    u.Seconds(2.0f);
    EXPECT_EQ(stats->armor, 52);
    stats->armor = 80;
    Start(buffs->DefendBuff(1, hero));
    EXPECT_EQ(stats->armor, 90);  // still the first bonus
}

TEST_F(HeroBuffs, AWeakenLowersTheArmourByItsShredUntilItEnds) {
    Start(buffs->WeakenDebuff(2, hero, 15));
    EXPECT_EQ(stats->armor, 37);
    EXPECT_EQ(buffs->armorLost, 15);
    EXPECT_EQ(buffs->currentBuffs, std::vector<std::string>{"Weaken"});
    u.Seconds(4.1f);
    EXPECT_EQ(stats->armor, 52);
}

// The bonus fields are shared by later effects and callers may set them: an enrage ends by
// taking off what the fields hold at its end.
TEST_F(HeroBuffs, AnEnrageTakesBackTheCurrentBonusEvenWhenItChangedMeanwhile) {
    stats->damage = 50;
    stats->attackPower = 20;
    Start(buffs->Enrage(2, hero));
    EXPECT_EQ(stats->damage, 60);
    EXPECT_EQ(stats->attackPower, 24);
    buffs->bonusDamage = 25;  // a caller chooses a bigger one for its own enrage
    buffs->bonusAttackPower = 1;
    Start(buffs->Enrage(4, hero));
    EXPECT_EQ(stats->damage, 85);
    EXPECT_EQ(stats->attackPower, 25);
    u.Seconds(4.1f);
    EXPECT_EQ(stats->damage, 60);
    EXPECT_EQ(stats->attackPower, 24);
    u.Seconds(4.0f);
    EXPECT_EQ(stats->damage, 35);
    EXPECT_EQ(stats->attackPower, 23);
}

TEST_F(BuffTest, AnEnemysEnrageTakesBackTheCurrentBonus) {
    unit->damage = 30;
    Start(buffs->Enrage(1, wolf));
    EXPECT_EQ(unit->damage, 36);
    buffs->bonusDamage = 2;
    u.Seconds(2.1f);
    EXPECT_EQ(unit->damage, 34);
}

TEST_F(HeroBuffs, TheDefendBonusACallerSetsIsWhatTheDefendAddsAndRemoves) {
    buffs->bonusArmor = 40;
    Start(buffs->DefendBuff(1, hero));
    buffs->bonusArmor = 3;
    EXPECT_EQ(stats->armor, 92);
    u.Seconds(2.1f);
    EXPECT_EQ(stats->armor, 52);
}

TEST(BuffTicks, TheTickIsHalfOfTheTotalPerSecondRoundedWithHalvesToEven) {
    struct Case {
        int32_t total;
        int32_t duration;
        int32_t tick;
    };
    const Case cases[] = {
        {20, 4, 2},  {28, 4, 4},  {-10, 2, -2}, {1, 4, 0},  {3, 4, 1},  {-3, 4, -1},
        {2, 4, 1},   {-2, 4, -1}, {30, 4, 4},   {100, 4, 12}, {0, 4, 0}, {50, 0, 1},  // no duration: no share, then the least tick
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuffManager::TickAmount(0.5f, c.total, c.duration), c.tick) << c.total << " over " << c.duration;
}

TEST_F(HeroBuffs, ADamageOverTimeTicksAboutTwiceABattleSecondAndAHealOverTimeHeals) {
    PlayerCharHealth& health = UnitWorld::HealthOf(hero);
    stats->armor = 0;
    Start(buffs->DamageOverTime(4, hero, 20));
    EXPECT_EQ(buffs->magnitude, std::vector<int32_t>{2});
    EXPECT_EQ(buffs->currentBuffs, std::vector<std::string>{"DoT"});
    u.Seconds(8.5f);  // 4 battle seconds
    EXPECT_FALSE(buffs->HasBuff("DoT"));
    EXPECT_EQ(health.currentHealth, 100 - 7 * 2);  // seven ticks at 60 frames per second

    Start(buffs->DamageOverTime(2, hero, -10));
    u.Seconds(4.5f);
    EXPECT_EQ(health.currentHealth, 86 + 3 * 2);  // a heal of 2 a tick
}

TEST_F(HeroBuffs, AnEffectThatMovesUpIsAdvancedInTheSameFrameAndTheListsStayAligned) {
    Start(buffs->Stun(4, hero));
    Start(buffs->DamageOverTime(1, hero, 4));
    Start(buffs->DefendBuff(3, hero));
    ExpectAligned();
    u.Seconds(2.05f);  // the damage over time ends now
    ASSERT_FALSE(buffs->HasBuff("DoT"));
    EXPECT_EQ(buffs->currentBuffs, (std::vector<std::string>{"Stun", "Defend"}));
    ExpectAligned();
    // Both survivors ran every frame, the defend too in the frame the middle entry left.
    EXPECT_FLOAT_EQ(buffs->buffTimers[0], buffs->buffTimers[1]);
    EXPECT_EQ(buffs->magnitude, (std::vector<int32_t>{0, 10}));
    u.Seconds(4.1f);
    EXPECT_EQ(buffs->currentBuffs, std::vector<std::string>{"Stun"});
    EXPECT_EQ(stats->armor, 52);
    ExpectAligned();
}

TEST_F(HeroBuffs, TheColliderIsOnExactlyWhileAnEffectRunsEvenWhenFrozen) {
    auto* box = buffs->gameObject()->AddComponent<Collider>();
    u.Frames(1);
    EXPECT_FALSE(box->enabled());
    Start(buffs->Enrage(1, hero));
    BattleLock::Freeze();
    u.Frames(1);
    EXPECT_TRUE(box->enabled());
    BattleLock::Unfreeze();
    u.Seconds(2.1f);
    EXPECT_FALSE(buffs->HasBuff("Enrage"));
    u.Frames(1);
    EXPECT_FALSE(box->enabled());
}

TEST_F(HeroBuffs, EachEffectShowsItsWord) {
    buffs->statusText = TemplateOf(u, "StatusText");
    Start(buffs->DefendBuff(1, hero));
    Start(buffs->WeakenDebuff(1, hero, 2));
    Start(buffs->Enrage(1, hero));
    Start(buffs->DamageOverTime(1, hero, 5));  // no word
    Start(buffs->Stun(1, hero));
    buffs->LevelUpText();
    const std::vector<std::pair<std::string, Color>> expected = {
        {"+DEF", Color::white()}, {"-DEF", Color::red()},     {"+ATK", Color::white()},
        {"STUNNED", Color::yellow()}, {"+LVL", Color::yellow()},
    };
    EXPECT_EQ(Words(u), expected);
}

TEST_F(HeroBuffs, TheRemoteStartOfADamageOverTimeStartsItHere) {
    buffs->DamageOverTimeRPC(2, hero, 8);
    EXPECT_EQ(buffs->currentBuffs, std::vector<std::string>{"DoT"});
    EXPECT_EQ(buffs->magnitude, std::vector<int32_t>{2});
}

TEST_F(HeroBuffs, RemoveStunEndsOnlyTheStun) {
    auto* hc = hero->GetComponent<BaseCharacterClass>();
    Start(buffs->Enrage(5, hero));
    Start(buffs->Stun(5, hero));
    buffs->RemoveStun();
    u.Frames(1);
    EXPECT_FALSE(hc->stunned);
    EXPECT_EQ(buffs->currentBuffs, std::vector<std::string>{"Enrage"});
}

// A hero that falls while stunned, and whose stun runs out while it lies, acts again once revived.
TEST_F(HeroBuffs, AHeroThatFellWhileStunnedIsNotStunnedWhenRevived) {
    auto* hc = hero->GetComponent<BaseCharacterClass>();
    PlayerCharHealth& health = UnitWorld::HealthOf(hero);
    Start(buffs->Stun(3, hero));
    ASSERT_TRUE(hc->stunned);
    health.TakeDamage(1000, DamageType::Physical);
    u.Frames(2);
    ASSERT_TRUE(health.dead);
    EXPECT_FALSE(hc->stunned);
    EXPECT_FALSE(buffs->HasBuff("Stun"));
    health.UnDeath();
    EXPECT_FALSE(hc->stunned);
    EXPECT_EQ(hero->GetComponent<Animator>()->TriggerCount("Revive"), 1);  // the revive's own
}

TEST_F(HeroBuffs, AStunThatEndsOnAFallenHeroClearsItsFlagWithoutStandingItUp) {
    auto* hc = hero->GetComponent<BaseCharacterClass>();
    Start(buffs->Stun(1, hero));
    hc->SetEnabled(false);  // down, without the fall's clean-up
    u.Seconds(2.1f);
    EXPECT_FALSE(hc->stunned);
    EXPECT_EQ(hero->GetComponent<Animator>()->TriggerCount("Revive"), 0);
}

TEST_F(BuffTest, DefendAndWeakenOnAnEnemyChangeItsControllersArmour) {
    unit->armor = 30;
    Start(buffs->DefendBuff(2, wolf));
    EXPECT_EQ(unit->armor, 36);
    Start(buffs->WeakenDebuff(1, wolf, 10));
    EXPECT_EQ(unit->armor, 26);
    u.Seconds(2.1f);
    EXPECT_EQ(unit->armor, 36);
    u.Seconds(2.0f);
    EXPECT_EQ(unit->armor, 30);
}

// A unit with enemy health but no enemy statistics: the effects change nothing and still end.
TEST(BuffsOnABareUnit, ArmourEffectsOnAUnitWithoutStatisticsEndNormally) {
    UnitWorld u;
    GameObject* dummy = u.w.CreateObject("Dummy");
    dummy->tag = "Enemy";
    auto* health = dummy->AddComponent<EnemyHealth>();
    health->startingHealth = health->currentHealth = 100;
    auto* buffs = u.w.CreateObject("Status", dummy)->AddComponent<BuffManager>();
    u.Frames(1);
    u.gc->StartRoutine(buffs->DefendBuff(1, dummy));
    u.gc->StartRoutine(buffs->WeakenDebuff(1, dummy, 5));
    u.gc->StartRoutine(buffs->Enrage(1, dummy));
    u.gc->StartRoutine(buffs->Stun(1, dummy));
    EXPECT_EQ(buffs->currentBuffs.size(), 4u);
    u.Seconds(2.1f);
    EXPECT_TRUE(buffs->currentBuffs.empty());
}

TEST_F(BuffTest, AMagicTickOnAnEnemyIsReducedAndAtLeastOne) {
    auto& health = UnitWorld::EnemyHealthOf(wolf);
    unit->armor = 1000;
    unit->resist = 1000;
    const int32_t before = health.currentHealth;
    Start(buffs->DamageOverTime(2, wolf, 16));  // ticks of 4
    u.Seconds(4.1f);
    EXPECT_EQ(before - health.currentHealth, 3);  // three ticks, each down to 1
}
