// The level scaling of the caster enemies on their real templates: damage, health, armour
// and experience at a level, with the controller's health factor M.
#include <gtest/gtest.h>

#include "enemies/EnemyTurn.hpp"
#include "tests/battle/UnitFixture.hpp"

using units_test::UnitWorld;

TEST(CasterScaling, EachClassScalesItsTemplateByItsOwnRow) {
    struct Case {
        const char* templateName;
        bool boss;
        int32_t level;
        float m;
        int32_t damage, health, armor, experience;
    };
    const Case cases[] = {
        // Skeleton: nearest(M (base 8 + L)), +12 L, base 2 + L, standard pair (10, 1.3).
        {"Skeleton", false, 10, 1.5f, 27, 150, 12, 10},
        {"Skeleton", true, 10, 1.0f, 18, 150, 12, 70},  // the boss pair (60, 1.4)
        // Fire elemental: 1.5 x 19 = 28.5 goes to the even 28; +12 L.
        {"FireElemental", false, 10, 1.5f, 28, 160, 11, 10},
        // Ice elemental: +16 L.
        {"IceElemental", false, 10, 1.5f, 27, 200, 12, 10},
        {"IceElemental", false, 25, 1.0f, 33, 440, 27, 12},
        // Lava golem: base + L without M, +10 L, the older formula (1 wave of 1 here).
        {"LavaGolem", false, 10, 1.5f, 20, 160, 14, 345},
        {"LavaGolem", true, 10, 1.5f, 20, 160, 14, 822},  // e = 1.7
        // Shadow bomb: 5 L, the template's health and experience.
        {"ShadowBomb", false, 10, 1.5f, 50, 80, 10, 5},
    };
    for (const Case& c : cases) {
        UnitWorld u;
        u.gc->multiplyPlayerHealthBy = c.m;
        GameObject* g = u.Enemy(c.templateName, c.level);
        auto* e = g->GetComponent<EnemyTurn>();
        ASSERT_NE(e, nullptr) << c.templateName;
        e->boss = c.boss;
        e->swingTime = 1000;
        u.Frames(1);
        const std::string what = std::string(c.templateName) + (c.boss ? " boss" : "") + " L" + std::to_string(c.level);
        EXPECT_EQ(e->damage, c.damage) << what;
        EXPECT_EQ(UnitWorld::EnemyHealthOf(g).startingHealth, c.health) << what;
        EXPECT_EQ(UnitWorld::EnemyHealthOf(g).currentHealth, c.health) << what;
        EXPECT_EQ(e->armor, c.armor) << what;
        EXPECT_EQ(UnitWorld::EnemyHealthOf(g).experiencePoints, c.experience) << what;
        ASSERT_TRUE(e->levelText) << what;
        EXPECT_EQ(e->levelText->text, std::to_string(c.level)) << what;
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
