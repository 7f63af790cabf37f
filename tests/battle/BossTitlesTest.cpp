// The one table of the titles a boss's death earns: found by the template name with or
// without the "(Clone)" of a spawned copy, with the quick-kill titles by the fight clock, and
// read by both deaths (the enemy health's and an enemy-tagged hero health carrier's).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BossTitles.hpp"
#include "battle/EnemyController.hpp"
#include "tests/battle/UnitFixture.hpp"

using units_test::UnitWorld;

namespace {
// One row of input and expected output: a unit's name and the fight clock in seconds go into the
// title lookup, and the result must equal `titles` exactly, order included. An empty list means
// the death earns nothing.
struct TitleCase {
    const char* name;
    float clock;
    std::vector<std::string> titles;
};

// The rows pin both sides of each quick-kill limit, which is inclusive: Garuda at 60.0 still earns
// "Too Fast" and at 60.1 does not; the dragons' limit is 120. Only one "(Clone)" is dropped, so a
// doubled suffix matches no boss.
const TitleCase kCases[] = {
    {"DarkWolfBoss(Clone)", 300, {"Alpha Wolf"}},
    {"DarkWolfBoss", 300, {"Alpha Wolf"}},
    {"Garuda(Clone)", 60.0f, {"Garuda", "Too Fast"}},
    {"Garuda", 59.0f, {"Garuda", "Too Fast"}},
    {"Garuda(Clone)", 60.1f, {"Garuda"}},
    {"SkullSamurai(Clone)", 10, {"Skull Samurai"}},
    {"Undead_Dragon", 120.0f, {"Bone Dragon", "Slayer"}},
    {"Undead_Dragon(Clone)", 121.0f, {"Bone Dragon"}},
    {"10 Man Undead_Dragon", 500, {"Bone Dragon (10 man)", "Epic"}},
    {"10 Man Undead_Dragon(Clone)", 60, {"Bone Dragon (10 man)", "Epic", "Over Powered"}},
    {"10 Man Undead_Dragon", 120.0f, {"Bone Dragon (10 man)", "Epic", "Over Powered"}},
    {"10 Man Undead_Dragon(Clone)", 120.5f, {"Bone Dragon (10 man)", "Epic"}},
    {"FinalBoss(Clone)", 10, {"Final Boss"}},
    {"FinalBoss", 10, {"Final Boss"}},
    // No boss, or a name that only resembles one.
    {"SandWyrm(Clone)", 10, {}},
    {"Wolf(Clone)", 10, {}},
    {"Garuda(Clone)(Clone)", 10, {}},
    {"(Clone)", 10, {}},
    {"", 10, {}},
};
}  // namespace

TEST(BossTitles, EachBossEarnsItsTitlesByTemplateNameWithOrWithoutClone) {
    for (const TitleCase& c : kCases)
        EXPECT_EQ(TitlesForBossDeath(c.name, c.clock), c.titles) << c.name << " at " << c.clock;
}

TEST(BossTitles, EveryTitleIsOneOfTheAchievementTable) {
    // Written out by hand, so a new title in the boss table must be added here as well.
    const std::vector<std::string> table = {"Alpha Wolf", "Garuda", "Skull Samurai", "Bone Dragon",
                                            "Bone Dragon (10 man)", "Too Fast", "Slayer", "Final Boss",
                                            "Epic", "Over Powered"};
    for (const BossTitleRow& row : BossTitles()) {
        for (const char* t : row.titles) EXPECT_NE(std::find(table.begin(), table.end(), t), table.end()) << t;
        // A row without a quick-kill title holds null here, which must not reach the string
        // comparison.
        if (row.quickTitle) {
            EXPECT_NE(std::find(table.begin(), table.end(), row.quickTitle), table.end()) << row.quickTitle;
        }
    }
}

TEST(BossTitles, BothDeathsEarnFromTheTable) {
    for (bool carrier : {false, true}) {
        for (const char* name : {"Garuda", "Garuda(Clone)"}) {
            SCOPED_TRACE(testing::Message() << carrier << " " << name);
            // A new world for each of the four combinations, so no earned titles carry over.
            UnitWorld u;
            GameObject* unit = u.w.CreateObject(name);
            unit->tag = "Enemy";
            unit->AddComponent<EnemyController>();
            if (carrier) {
                auto* health = unit->AddComponent<PlayerCharHealth>();
                health->startingHealth = 10;
            } else {
                auto* health = unit->AddComponent<EnemyHealth>();
                health->startingHealth = 10;
            }
            u.bm->targets.push_back(unit);
            // Starting health is set before this frame, and the clock after it, so the frame
            // cannot move the 45 that counts as quick. The 100 damage then kills a unit of 10
            // health in one blow.
            u.Frames(1);
            u.bm->fightTimer = 45;
            if (carrier)
                unit->GetComponent<PlayerCharHealth>()->TakeDamage(100, DamageType::Berserk);
            else
                unit->GetComponent<EnemyHealth>()->TakeDamage(100, DamageType::Berserk, false);
            // Exact equality also catches a title earned twice.
            EXPECT_EQ(u.am->earned, (std::vector<std::string>{"Garuda", "Too Fast"}));
        }
    }
}
