// The Monk: Guardian's choice of ally, heal and armour bonus, Acuity on the living side, Iron
// Strike's blow and armour loss, the walk home and the spell start.
#include <gtest/gtest.h>

#include "heroes/Support.hpp"
#include "platform/engine/Registry.hpp"
#include "tests/heroes/MeleeFixture.hpp"

using namespace melee_test;

namespace {

// Returns the component unchecked, and the tests dereference it at once, so pass only a hero whose
// template carries Support. Here that is the Monk.
Support* Of(GameObject* hero) { return hero->GetComponent<Support>(); }

// Writes the health directly, without dealing damage, so nothing that follows from a hit has
// happened yet. A hero wounded to 0 needs frames to go down, or its dead flag set by hand.
void Wound(GameObject* hero, int32_t health) { hero->GetComponent<PlayerCharHealth>()->currentHealth = health; }

// Matches a substring against the whole log of this battle's world, so a line written at any
// earlier moment counts as well.
bool Logged(HeroBattle& b, const std::string& line) {
    for (const auto& l : b.world->services().logLines)
        if (l.find(line) != std::string::npos) return true;
    return false;
}

}  // namespace

// The heal halves the healing in whole numbers before it multiplies: 45 gives 22, then 22 x 1.5 =
// 33, where multiplying first would give 33.75. The bonus ignores the healing and fits 10 x m x m:
// 1.3 gives 16.9, so 17. Ties go to the even number, which is why 22.5 becomes 22.
TEST(MonkNumbers, GuardianHealAndArmourBonus) {
    struct Case {
        int32_t healing;
        float multiplier;
        int32_t heal, bonus;
    };
    const Case cases[] = {
        {60, 1.0f, 30, 10},
        {61, 1.3f, 39, 17},  // 61 / 2 = 30; round(16.9)
        {45, 1.5f, 33, 22},  // 22 x 1.5 = 33; round(22.5) = 22
        {21, 1.5f, 15, 22},  // 10 x 1.5 = 15
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.healing);
        HeroBattle b;
        // The ally is readied before the Monk because the Monk's group holds only heroes present
        // at its first frame; in the other order Guardian could not choose it.
        GameObject* ally = ReadyHero(b, "Knight", {2, 0, -4});
        GameObject* monk = ReadyHero(b, "Monk");
        // The Knight's own bonus is the one it sets up; clear it so Guardian writes its own.
        BuffManager::Of(*ally)->bonusArmor = 0;
        monk->GetComponent<Character1Stats>()->healing = c.healing;
        Of(monk)->singleHealMultiplier = c.multiplier;
        EXPECT_EQ(Of(monk)->GuardianHealing(), c.heal);
        EXPECT_EQ(Of(monk)->GuardianBonusArmor(), c.bonus);
        // Guardian heals an ally but still needs a battle target; without one it releases the lock
        // at once and heals nobody.
        b.bm->target = b.Enemy();
        Wound(ally, 200);
        b.Frames(1);
        Cast(monk, 10);
        EXPECT_NEAR(SecondsUntilUnlocked(b), 3.1f, kLengthTolerance);
        EXPECT_EQ(HeroBattle::Health(ally), 200 + c.heal);
        EXPECT_EQ(BuffManager::Of(*ally)->bonusArmor, c.bonus);
        // The unhurt Monk stays at its full 500, so the heal went to the wounded ally alone.
        EXPECT_EQ(HeroBattle::Health(monk), 500);
    }
}

// At multiplier 1.0 Guardian's own bonus would be 10. The ally's 30 is neither replaced nor added
// to, and each of the three Defend buffs is worth the bonus the ally holds: 3 x 30 = 90 armour.
TEST(Monk, GuardianKeepsABonusTheAllyAlreadyHolds) {
    HeroBattle b;
    GameObject* ally = ReadyHero(b, "Paladin", {2, 0, -4});
    GameObject* monk = ReadyHero(b, "Monk");
    BuffManager::Of(*ally)->bonusArmor = 30;  // a Paladin after Protect at multiplier 1.0
    b.bm->target = b.Enemy();
    Wound(ally, 100);
    b.Frames(1);
    Cast(monk, 10);
    SecondsUntilUnlocked(b);
    EXPECT_EQ(BuffManager::Of(*ally)->bonusArmor, 30);
    EXPECT_EQ(ally->GetComponent<Character1Stats>()->armor, 90) << "three defend buffs of 30";
    EXPECT_EQ(Count(BuffManager::Of(*ally)->currentBuffs, "Defend"), 3);
}

// A tie between wounded allies goes to the one readied first, but when nobody living is hurt the
// Monk itself is the answer, although it was readied last.
TEST(Monk, GetLowestHealthServesTheMostWoundedLivingAllyEarlierFirst) {
    struct Case {
        const char* name;
        int32_t first, second;
        bool secondDead;
        int expected;  // 0 first ally, 1 second ally, 2 the Monk
    };
    const Case cases[] = {
        {"everyone full", 500, 500, false, 2},
        {"second lower", 400, 300, false, 1},
        {"tie goes to the earlier", 250, 250, false, 0},
        {"the fallen are skipped", 400, 0, true, 0},
        {"only the fallen are hurt", 500, 0, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroBattle b;
        GameObject* first = ReadyHero(b, "Knight", {2, 0, -4});
        GameObject* second = ReadyHero(b, "Paladin", {4, 0, -4});
        GameObject* monk = ReadyHero(b, "Monk");
        Wound(first, c.first);
        Wound(second, c.second);
        // No frame runs between the wound and the query, so the flag has to be set here for the 0
        // health row to count as fallen.
        second->GetComponent<PlayerCharHealth>()->dead = c.secondDead;
        GameObject* heroes[] = {first, second, monk};
        EXPECT_EQ(Of(monk)->GetLowestHealth(), heroes[c.expected]);
        // The fallen stay in the group; they are passed over when the choice is made, not removed.
        EXPECT_EQ(Of(monk)->group.size(), 3u);
    }
}

// The group is fixed in the Monk's first frame, which ReadyHero runs. The late Knight has 10
// health, the lowest on the field, and the Monk is still chosen.
TEST(Monk, HeroesThatAppearLaterNeverJoinTheGroup) {
    HeroBattle b;
    GameObject* monk = ReadyHero(b, "Monk");
    GameObject* late = ReadyHero(b, "Knight", {2, 0, -4});
    Wound(late, 10);
    EXPECT_EQ(Of(monk)->group.size(), 1u);
    EXPECT_EQ(Of(monk)->GetLowestHealth(), monk);
}

TEST(Monk, GuardianAndIronStrikeWithoutATargetReleaseAtOnceAndAcuityAfterOneSecond) {
    struct Case {
        int32_t spell;
        float length;
    };
    const Case cases[] = {{10, 0.0f}, {22, 0.0f}, {11, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spell);
        HeroBattle b;
        GameObject* ally = ReadyHero(b, "Knight", {2, 0, -4});
        GameObject* monk = ReadyHero(b, "Monk");
        // The enemy stands on the field but is not made the battle's target, so the case turns on
        // the missing choice and not on an empty field.
        GameObject* enemy = b.Enemy();
        Wound(ally, 100);
        Cast(monk, c.spell);
        EXPECT_NEAR(SecondsUntilUnlocked(b), c.length, kLengthTolerance);
        EXPECT_EQ(HeroBattle::Health(ally), 100);
        EXPECT_EQ(HeroBattle::Health(enemy), 1000);
        EXPECT_EQ(Count(BuffManager::Of(*ally)->currentBuffs, "Enrage"), 0);
    }
}

TEST(Monk, AcuityEnragesEveryLivingAllyAndSkipsTheFallen) {
    HeroBattle b;
    GameObject* standing = ReadyHero(b, "Knight", {2, 0, -4});
    GameObject* fallen = ReadyHero(b, "Paladin", {4, 0, -4});
    GameObject* monk = ReadyHero(b, "Monk");
    b.bm->party = {standing, fallen, monk};
    Wound(fallen, 0);
    b.Frames(2);  // it goes down
    ASSERT_TRUE(fallen->GetComponent<PlayerCharHealth>()->dead);
    monk->GetComponent<Character1Stats>()->healing = 61;
    b.bm->target = b.Enemy();
    b.Frames(1);
    Cast(monk, 11);
    // Read straight after the cast, before any frame is stepped: the amount is set as the spell
    // starts. 61 / 2 = 30, times 1.0.
    EXPECT_EQ(Of(monk)->groupHealAmount, 30);
    EXPECT_NEAR(SecondsUntilUnlocked(b), 3.6f, kLengthTolerance);
    EXPECT_EQ(Count(BuffManager::Of(*monk)->currentBuffs, "Enrage"), 1);
    EXPECT_EQ(Count(BuffManager::Of(*standing)->currentBuffs, "Enrage"), 1);
    EXPECT_EQ(Count(BuffManager::Of(*fallen)->currentBuffs, "Enrage"), 0);
}

// Healing is halved in whole numbers as for Guardian, but the product is rounded: 50 / 2 = 25, x
// 1.1 = 27.5, which goes to 28. These casts have no target, so the amount must be set even when
// the spell goes no further.
TEST(MonkNumbers, AcuityGroupHealAmount) {
    // Healing, multiplier, amount.
    const ScaledCase cases[] = {{61, 1.0f, 30}, {60, 1.5f, 45}, {50, 1.1f, 28}, {10, 1.5f, 8}};  // 27.5 -> 28; 7.5 -> 8
    for (const ScaledCase& c : cases) {
        SCOPED_TRACE(c.stat);
        HeroBattle b;
        GameObject* monk = ReadyScaledHero(b, "Monk", &Character1Stats::healing, c.stat, &Support::groupHealMultiplier,
                                           c.multiplier);
        Cast(monk, 11);
        EXPECT_EQ(Of(monk)->groupHealAmount, c.amount);
        SecondsUntilUnlocked(b);
    }
}

TEST(Monk, AcuityInTheComboWindowStrikesFromOneUnitInFront) {
    HeroBattle b;
    GameObject* monk = ReadyHero(b, "Monk", {0, 0, -4}, 3.0f);
    GameObject* enemy = b.Target({0, 0, 3}, 1000, 2.5f);
    b.Frames(1);
    Cast(monk, 11);
    // Stops in the middle of the follow-up, while targetPos still holds the striking place. The
    // enemy is at z 3, so one unit in front is z 2; keeping the distance of 2.5 would give 0.5.
    b.Seconds(2.7f);
    EXPECT_EQ(Of(monk)->targetPos, Vector3(0, 0, 2)) << "whatever the attacking distance";
    EXPECT_NEAR(2.7f + SecondsUntilUnlocked(b), 4.4f, kLengthTolerance);
    // Acuity enraged the Monk too: damage 24, combo damage 24 + 12.
    EXPECT_EQ(HeroBattle::Health(enemy), 1000 - 36);
    EXPECT_EQ(Of(monk)->swingTimer, 0.0f);
}

// The blow is attack power x multiplier, rounded: 45 x 1.5 = 67.5 goes to 68. The armour loss is
// 30 x multiplier whatever the attack power, so both rows at 1.5 give 45.
TEST(MonkNumbers, IronStrikeBlowAndArmourLoss) {
    struct Case {
        int32_t attackPower;
        float multiplier;
        int32_t blow, armorLoss;
    };
    const Case cases[] = {
        {50, 1.2f, 60, 36},  // round(60.000004); round(36.000001)
        {45, 1.5f, 68, 45},  // round(67.5) = 68
        {10, 1.0f, 10, 30},
        {25, 1.5f, 38, 45},  // 37.5 -> 38
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attackPower);
        HeroBattle b;
        GameObject* monk = ReadyScaledHero(b, "Monk", &Character1Stats::attackPower, c.attackPower,
                                           &Support::ironFistMultiplier, c.multiplier);
        EXPECT_EQ(Of(monk)->IronStrikeDamage(), c.blow);
        EXPECT_EQ(Of(monk)->IronStrikeArmorLoss(), c.armorLoss);
        GameObject* enemy = b.Target();
        b.Frames(1);
        Cast(monk, 22);
        EXPECT_NEAR(SecondsUntilUnlocked(b), 2.0f, kLengthTolerance);
        // The blow lands in full, before the armour loss counts. The armour then goes below zero
        // without a floor, and a later hit meets that lowered value.
        EXPECT_EQ(HeroBattle::Health(enemy), 1000 - c.blow);
        EXPECT_EQ(b.bar->ultimatePoints, 1) << "one point for the main strike";
        EXPECT_EQ(enemy->GetComponent<EnemyController>()->armor, -c.armorLoss);
        EXPECT_EQ(Count(BuffManager::Of(*enemy)->currentBuffs, "Weaken"), 1);
    }
}

// The enemy goes half a second in, before the blow. The spell ends short of its usual 2.0 seconds,
// does not turn to the bystander and earns no ultimate point.
TEST(Monk, IronStrikeWhoseTargetVanishesDuringTheWindUpStrikesNothing) {
    HeroBattle b;
    GameObject* monk = ReadyHero(b, "Monk");
    GameObject* enemy = b.Enemy();
    GameObject* bystander = b.Enemy({3, 0, 3});
    b.bm->target = enemy;
    b.Frames(1);
    Cast(monk, 22);
    b.Seconds(0.5f);
    b.world->Destroy(enemy);
    EXPECT_LT(SecondsUntilUnlocked(b), 2.0f);
    EXPECT_EQ(HeroBattle::Health(bystander), 1000);
    EXPECT_EQ(b.bar->ultimatePoints, 0);
    (void)monk;
}

TEST(Monk, IronStrikeInTheComboWindowFollowsUp) {
    HeroBattle b;
    const auto [monk, enemy] = ReadyDuel(b, "Monk", 3.0f);
    Cast(monk, 22);
    EXPECT_NEAR(SecondsUntilUnlocked(b), 2.8f, kLengthTolerance);
    // The follow-up lands on the armour the strike has just lowered by 30.
    EXPECT_EQ(HeroBattle::Health(enemy), 1000 - 10 - EnemyHealth::Reduce(30, DamageType::Physical, -30, 0));
    EXPECT_EQ(Of(monk)->swingTimer, 0.0f);
}

TEST(Monk, GuardianInTheComboWindowFollowsUpAndTheMonkWalksHome) {
    HeroBattle b;
    const auto [monk, enemy] = ReadyDuel(b, "Monk", 3.0f);
    Cast(monk, 10);
    EXPECT_NEAR(SecondsUntilUnlocked(b), 3.9f, kLengthTolerance);
    EXPECT_EQ(HeroBattle::Health(enemy), 1000 - 30);
    // The lock is released while the Monk is still on its way: targetPos is already home but the
    // position is not.
    EXPECT_NE(monk->transform.position(), Vector3(0, 0, -4)) << "never placed home at once";
    EXPECT_EQ(Of(monk)->targetPos, Vector3(0, 0, -4));
    EXPECT_NE(b.camera->cameraMode, CameraModes::Focus) << "the Monk never moves the camera";
}

TEST(Monk, InCombatWithoutATargetTheMonkSaysSo) {
    HeroBattle b;
    ReadyHero(b, "Monk");
    b.Frames(1);
    EXPECT_TRUE(Logged(b, "Target Not Found.(Monk)"));
}

TEST(Monk, StartSpellRunsItsThreeSpellsAndReceiversCheckTheArrays) {
    HeroBattle b;
    GameObject* monk = ReadyHero(b, "Monk");
    b.bm->target = b.Enemy();
    b.Frames(1);
    // A target is set, so these calls are turned down for their id alone.
    for (int32_t id : {2, 3, 23, 27}) EXPECT_FALSE(Of(monk)->StartSpell(id, {}, {})) << id;
    // The target matters here too: the helper expects the lock after each call, and without a
    // target Guardian and Iron Strike would give it back at once.
    ExpectReceiversCheckTheRolls(b, monk, {"GuardianRPC", "SupportBuffRPC", "IronFistRPC"}, 21);
}

// The follow-up adds 0.8 seconds to each spell, for example 3.1 to 3.9 for Guardian. ExpectCast
// sets the swing timer to 2.8 for a combo row and 2.7 for the others, on either side of the
// window's opening.
TEST(MonkNumbers, SpellLengthsAndComboFollowUps) {
    // Damage 20, attack power 10: the combo strikes 20 + 10, after Acuity's Enrage 24 + 12;
    // Iron Strike's follow-up lands on armour lowered by 30.
    const SpellCase cases[] = {
        {10, false, 3.1f, 0},  {10, true, 3.9f, 30}, {11, false, 3.6f, 0},
        {11, true, 4.4f, 36},  {22, false, 2.0f, 10},
        {22, true, 2.8f, 10 + EnemyHealth::Reduce(30, DamageType::Physical, -30, 0)},
    };
    for (const SpellCase& c : cases) ExpectCast("Monk", c);
}
