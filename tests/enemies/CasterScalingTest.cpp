// The casters' level scaling beyond the numbers of the one scaling table.
#include <gtest/gtest.h>

#include <string>

#include "enemies/EnemyTurn.hpp"
#include "tests/battle/UnitFixture.hpp"

using units_test::UnitWorld;

// Their numbers stand in the one scaling table (EnemyScalingTableTest.cpp); here, the level
// label each caster shows once it has scaled.
TEST(CasterScaling, EachCasterShowsItsLevel) {
    for (const char* templateName : {"Skeleton", "FireElemental", "IceElemental", "LavaGolem", "ShadowBomb"}) {
        UnitWorld u;
        GameObject* g = u.Enemy(templateName, 17);
        auto* e = g->GetComponent<EnemyTurn>();
        ASSERT_NE(e, nullptr) << templateName;
        e->swingTime = 1000;
        u.Frames(1);
        ASSERT_TRUE(e->levelText) << templateName;
        EXPECT_EQ(e->levelText->text, "17") << templateName;
    }
}

TEST(CasterScaling, TheOlderExperienceSharesTheLevelOverTheBattlesEnemies) {
    UnitWorld u;
    u.bm->waves = 2;
    u.bm->enemiesPerWave = 3;
    GameObject* g = u.Enemy("LavaGolem", 25);
    u.Frames(1);
    EXPECT_EQ(UnitWorld::EnemyHealthOf(g).experiencePoints, 84);
}
