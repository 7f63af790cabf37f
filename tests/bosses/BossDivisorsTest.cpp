// The searches and ratios the bosses read never divide by 0: a hero level below 1 counts as 1
// in the ratio damage of Weakness, and a starting health below 1 counts as 1 in the search for
// the most wounded enemy.
#include <gtest/gtest.h>

#include "enemies/EnemyAbilities.hpp"
#include "battle/EnemyHealth.hpp"
#include "tests/bosses/BossFixture.hpp"

using namespace boss_test;

TEST(BossDivisors, TheRatioDamageCountsAHeroLevelBelowOneAsOne) {
    struct Case {
        int32_t enemyLevel, heroLevel, damage, expected;
    };
    const Case cases[] = {{7, 0, 10, 70}, {7, -3, 10, 70}, {7, 1, 10, 70}, {7, 14, 10, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(enemy_abilities::RatioDamage(c.enemyLevel, c.heroLevel, c.damage), c.expected) << c.heroLevel;
}

TEST(BossDivisors, TheMostWoundedSearchCountsAStartingHealthBelowOneAsOne) {
    UnitWorld u;
    u.Hero(0, 1000);
    GameObject* self = u.Enemy("SandWyrm", 1, {0, 0, 4});
    GameObject* empty = u.Enemy("SandWyrm", 1, {3, 0, 4});
    u.Frames(1);
    auto& h = UnitWorld::EnemyHealthOf(empty);
    h.startingHealth = 0;
    h.currentHealth = 0;
    // 0 / 1 is the lowest ratio; 0 / 0 would have been skipped by every comparison.
    EXPECT_EQ(enemy_abilities::MostWoundedEnemy(u.w, self, ""), empty);
}
