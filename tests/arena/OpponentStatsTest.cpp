// The arena opponents' numbers, as the rules give them in single precision: the record's
// statistics from level and equipment, and the level tables of the opponents' spells.
#include <gtest/gtest.h>

#include "core/CharacterEquipment.hpp"
#include "platform/engine/Math.hpp"
#include "tests/arena/ArenaFixture.hpp"

using arena_test::ArenaWorld;

namespace {
float M(float k, int32_t level) { return 1.0f + k * static_cast<float>(level); }
}  // namespace

TEST(OpponentStats, DamageAndHealingFromTheSwingTimeAndAttackPower) {
    struct Case {
        int32_t attackPower, damage, healing;
    } cases[] = {{41, 50, 62}, {43, 52, 64}, {40, 50, 60}, {10, 12, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attackPower);
        // 41 / 2 = 20 before the product; 2.5 x 21 = 52.5, 41 x 1.5 = 61.5 and 43 x 1.5 = 64.5 round to
        // even.
        EXPECT_EQ(PVPEnemyStats::DamageFor(2.5f, c.attackPower), c.damage);
        EXPECT_EQ(PVPEnemyStats::HealingFor(c.attackPower), c.healing);
    }
}

TEST(OpponentStats, AttackPowerUpgradesArmourHealthAndExperience) {
    EXPECT_EQ(PVPEnemyStats::AttackPowerFor(2.5f, 9, 12), 42);  // 20 + 12 + 10
    for (auto [level, upgrade] : {std::pair{1, 0}, {7, 0}, {8, 1}, {15, 1}, {16, 2}, {40, 5}})
        EXPECT_EQ(PVPEnemyStats::UpgradeLevelFor(level), upgrade) << level;
    EXPECT_EQ(PVPEnemyStats::ArmorFor(1, 6, 0.5f, 10), 11);  // 1 + 6 + round(4.5) = 4, halves to even
    EXPECT_EQ(PVPEnemyStats::HealthFor(1.5f, 40, 100, 10, 4), 255);  // 1.5 x 170
    for (auto [level, xp] : {std::pair{1, 10}, {2, 18}, {4, 28}, {10, 46}})
        EXPECT_EQ(PVPEnemyStats::ExperienceFor(level, 10, 1.5f), xp) << level;
}

TEST(OpponentStats, BashStrikesMoreHeroesWithTheLevel) {
    struct Case {
        int32_t level, heroes;
    } cases[] = {{1, 1}, {6, 1}, {7, 2}, {20, 2}, {21, 3}, {33, 3}, {34, 4}, {46, 4}, {47, 5}, {60, 5}};
    // At level 20 the quotient 0.3 / 0.2 falls just below 1.5 in single precision.
    for (const Case& c : cases) EXPECT_EQ(PVPKnight::BashHeroes(M(0.015f, c.level)), c.heroes) << c.level;
}

TEST(OpponentStats, ShockThrowsMoreBoltsWithTheLevel) {
    struct Case {
        int32_t level, bolts;
    } cases[] = {{1, 1}, {3, 1}, {4, 2}, {12, 2}, {13, 3}, {20, 3}, {21, 4}, {27, 4}, {28, 5}, {40, 5}};
    for (const Case& c : cases) EXPECT_EQ(PVPMage::ShockBolts(M(0.025f, c.level)), c.bolts) << c.level;
}

TEST(OpponentStats, DefendAndRageBonuses) {
    for (auto [level, bonus] : {std::pair{1, 11}, {10, 16}, {20, 22}, {40, 40}})
        EXPECT_EQ(PVPKnight::DefendBonus(M(0.025f, level)), bonus) << level;  // 22.5 rounds to 22
    EXPECT_EQ(PVPBerserker::RageArmorLoss(25), 10);
    EXPECT_EQ(PVPBerserker::RageArmorLoss(5), 2);
}

// The whole record on a real template: the knight's equipment is its Iron Sword (30 at most).
TEST(OpponentStats, TheKnightTemplateAtItsLevelAndInHardMode) {
    // The Rival Knight: swing 4 s, armour 10 + 1 a level, health 154 + 18 a level, attack
    // power 2 a level above the first plus its sword (30 at the top, 30 % of it plus 7 % an
    // upgrade) plus 10; experience of base 10 and exponent 1.5.
    struct Case {
        bool hard;
        int32_t arenaLevel, level, upgrade;
        int32_t power, damage, armor, health, experience;
    } cases[] = {
        // 16 + 11 + 10; 4 x (37 / 2); 10 + 8; 154 + 8 x 18; 270 - 226.
        {false, 9, 9, 1, 37, 72, 18, 298, 44},
        // 36 + 13 + 10; 4 x (59 / 2); 10 + 18; 154 + 18 x 18; 828 - 764.
        {true, 9, 19, 2, 59, 116, 28, 478, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arenaLevel);
        ArenaWorld a(1);
        a.u.gc->hardMode = c.hard;
        a.u.gc->enemyBaseXP = 10;
        a.u.gc->enemyExpExponent = 1.5f;
        // As the battle spawns it: the battle's level, plus 10 in hard mode.
        a.u.bm->enemyLevel = c.arenaLevel;
        GameObject* o = a.u.w.Instantiate("ArenaKnight");
        o->GetComponent<EnemyController>()->level = c.arenaLevel + (c.hard ? 10 : 0);
        a.u.Frames(1);
        const PVPEnemyStats& s = *o->GetComponent<PVPEnemyStats>();
        EXPECT_EQ(s.level, c.level);
        EXPECT_EQ(o->GetComponent<CharacterEquipment>()->upgrades[0], c.upgrade);
        EXPECT_EQ(s.attackPower, c.power);
        EXPECT_EQ(s.damage, c.damage);
        EXPECT_EQ(s.armor, c.armor);
        EXPECT_EQ(static_cast<const EnemyController&>(s).armor, c.armor);
        const EnemyHealth& h = *o->GetComponent<EnemyHealth>();
        EXPECT_EQ(h.startingHealth, c.health);
        EXPECT_EQ(h.currentHealth, c.health);
        EXPECT_EQ(h.experiencePoints, c.experience);
    }
}

// An opponent fights at the level it was given, also at arena level 0 (a scene started without
// a level chosen): the Knight's numbers one level below level 1. Its sword (30 at most) gives
// 9 at upgrade 0 (30 x 0.3); swing time 4.
TEST(OpponentStats, AnArenaLevelOfZeroIsNotRaised) {
    ArenaWorld a(1);
    a.u.gc->enemyBaseXP = 10;
    a.u.gc->enemyExpExponent = 1.5f;
    GameObject* o = a.u.w.Instantiate("ArenaKnight");
    o->GetComponent<EnemyController>()->level = 0;
    a.u.Frames(1);
    const PVPEnemyStats& s = *o->GetComponent<PVPEnemyStats>();
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(s.attackPower, 17);  // round(2 x -1) + 9 + 10
    EXPECT_EQ(s.damage, 32);       // 4 x (17 / 2)
    EXPECT_EQ(s.healing, 26);      // 25.5, halves to even
    EXPECT_EQ(s.armor, 9);  // 10 + round(1 x -1)
    EXPECT_EQ(o->GetComponent<EnemyHealth>()->startingHealth, 136);  // 154 - 18
    EXPECT_EQ(o->GetComponent<CharacterEquipment>()->upgrades[0], 0);
}

// Level 0's experience value would be round(0) - round((-1)^1.5 x 10), and (-1)^1.5 is no
// number: a level-0 opponent is worth no experience rather than an undefined amount.
TEST(OpponentStats, LevelZeroIsWorthNoExperienceDeparture) {
    EXPECT_EQ(PVPEnemyStats::ExperienceFor(0, 10, 1.5f), 0);
    EXPECT_EQ(PVPEnemyStats::ExperienceFor(1, 10, 1.5f), 10);
}

// The status effects' arena branch: a unit with an opponent record but no health component
// has its record's armour raised by "Defend" and lowered by "Weaken", and given back at their
// end.
TEST(OpponentStats, DefendAndWeakenChangeTheRecordOfAUnitWithoutHealth) {
    ArenaWorld a(0);
    GameObject* unit = a.u.w.CreateObject("Record");
    auto* record = unit->AddComponent<PVPEnemyStats>();
    record->SetEnabled(false);  // its statistics pass stays out of this
    record->armor = 30;
    GameObject* frame = a.u.w.CreateObject("Frame", unit);
    auto* buffs = a.u.w.CreateObject("Status", frame)->AddComponent<BuffManager>();
    buffs->StartRoutine(buffs->DefendBuff(2, unit));
    EXPECT_EQ(record->armor, 36) << "30 / 5 on top";
    buffs->StartRoutine(buffs->WeakenDebuff(4, unit, 10));
    EXPECT_EQ(record->armor, 26);
    EXPECT_EQ(static_cast<EnemyController&>(*record).armor, 0) << "the base's armour is not the record's";
    a.u.Seconds(4.5f);  // two battle seconds
    EXPECT_EQ(record->armor, 20);
    a.u.Seconds(4.5f);
    EXPECT_EQ(record->armor, 30);
}
