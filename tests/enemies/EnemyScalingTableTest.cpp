// The level scaling of every enemy class, one row per class and case: the damage, the health
// gained per level, the armour and the experience the enemy pays, from the class's real
// template at a level. The controller's standard pairs are (10, 1.3) and, for bosses,
// (60, 1.4); the battle has 1 wave of 1 enemy unless the row says otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/EnemyController.hpp"
#include "battle/EnemyHealth.hpp"
#include "enemies/EnemyTurn.hpp"
#include "enemies/LavaGolem.hpp"
#include "tests/battle/UnitFixture.hpp"

using units_test::UnitWorld;

namespace {
struct ScalingCase {
    const char* what;
    const char* templateName;
    int32_t level;
    bool boss = false;
    float m = 1.0f;
    // The heroes on the field (their levels); the training dummy takes their average.
    std::vector<int32_t> heroLevels{};
    int32_t waves = 1;
    int32_t enemiesPerWave = 1;
    // Expected.
    int32_t damage = 0;
    int32_t health = 0;
    int32_t armor = 0;
    int32_t experience = 0;
    int32_t levelAfter = -1;  // -1: the level given
};

// The template values the rows are worked out from (base damage / base armour / health):
// Wolf 8/1/20, DarkWolfBoss 12/3/40, RockGolem 10/0/10, Scorpion 8/3/24, Creeper 1/(armour 2
// kept)/6, TrainingDummy 0/0/100000, Slime 7/2/26, EnemyKnight 8/6/34, EnemyArcher 7/1/22,
// Skeleton 8/2/30, FireElemental 9/1/40, IceElemental 8/2/40, LavaGolem 10/4/60 (its own damage), ShadowBomb
// (5 L)/0/80.
const ScalingCase kCases[] = {
    // Wolf: nearest(M (base + L)), +10 L, base + L, standard.
    {"wolf level 1", "Wolf", 1, false, 1.0f, {}, 1, 1, 9, 30, 2, 4},
    {"wolf level 10", "Wolf", 10, false, 1.0f, {}, 1, 1, 18, 120, 11, 10},
    {"wolf at M 1.5", "Wolf", 10, false, 1.5f, {}, 1, 1, 27, 120, 11, 10},
    // Boss wolf: a level of 2 becomes 5, nearest(M (1.5 L + base)) = nearest(19.5), +100 L.
    {"boss wolf spawned at 2", "DarkWolfBoss", 2, true, 1.0f, {}, 1, 1, 20, 540, 8, 52, 5},
    // Rock golem: nearest(M (base + L)), boss nearest(M (base + 2 L)), +18 L, base + L.
    {"golem level 1", "RockGolem", 1, false, 1.0f, {}, 1, 1, 11, 28, 1, 4},
    {"golem level 10", "RockGolem", 10, false, 1.0f, {}, 1, 1, 20, 190, 10, 10},
    {"boss golem level 10", "RockGolem", 10, true, 1.0f, {}, 1, 1, 30, 190, 10, 70},
    // Scorpion: +10 L.
    {"scorpion level 10", "Scorpion", 10, false, 1.0f, {}, 1, 1, 18, 124, 13, 10},
    // Creeper: nearest(M (base + 4 L)), +2 L, the template's armour stays, the per-battle formula.
    {"creeper level 10", "Creeper", 10, false, 1.0f, {}, 1, 1, 41, 26, 2, 345},
    {"creeper level 1, 5 waves of 4", "Creeper", 1, false, 1.0f, {}, 5, 4, 5, 8, 2, 5},
    {"boss creeper level 10", "Creeper", 10, true, 1.0f, {}, 1, 1, 41, 26, 2, 822},
    {"creeper at M 2", "Creeper", 10, false, 2.0f, {}, 1, 1, 82, 26, 2, 345},
    // Training dummy: the heroes' average level, base + L without M, +10 L, older at 1.4.
    {"dummy, heroes 10 11 13", "TrainingDummy", 1, false, 2.0f, {10, 11, 13}, 1, 1, 11, 100110, 11, 358, 11},
    {"dummy, heroes 1 2", "TrainingDummy", 7, false, 1.0f, {1, 2}, 1, 1, 1, 100010, 1, 100, 1},
    {"dummy without heroes", "TrainingDummy", 7, false, 1.0f, {}, 1, 1, 0, 100000, 0, 0, 0},
    // Slime: +12 L.
    {"slime level 10", "Slime", 10, false, 1.0f, {}, 1, 1, 17, 146, 12, 10},
    // Enemy knight: +16 L, base + 2 L.
    {"enemy knight level 10", "EnemyKnight", 10, false, 1.0f, {}, 1, 1, 18, 194, 26, 10},
    // Enemy archer: +12 L.
    {"enemy archer level 10", "EnemyArcher", 10, false, 1.0f, {}, 1, 1, 17, 142, 11, 10},
    // Skeleton: nearest(M (base 8 + L)), +12 L, base 2 + L; the boss takes the boss pair.
    {"skeleton at M 1.5", "Skeleton", 10, false, 1.5f, {}, 1, 1, 27, 150, 12, 10},
    {"boss skeleton", "Skeleton", 10, true, 1.0f, {}, 1, 1, 18, 150, 12, 70},
    // Fire elemental: 1.5 x 19 = 28.5 goes to the even 28; +12 L.
    {"fire elemental at M 1.5", "FireElemental", 10, false, 1.5f, {}, 1, 1, 28, 160, 11, 10},
    // Ice elemental: +16 L.
    {"ice elemental at M 1.5", "IceElemental", 10, false, 1.5f, {}, 1, 1, 27, 200, 12, 10},
    {"ice elemental level 25", "IceElemental", 25, false, 1.0f, {}, 1, 1, 33, 440, 27, 12},
    // Lava golem: base + L without M, +10 L, the per-battle formula (e 1.7 for the boss).
    {"lava golem at M 1.5", "LavaGolem", 10, false, 1.5f, {}, 1, 1, 20, 160, 14, 345},
    {"boss lava golem", "LavaGolem", 10, true, 1.5f, {}, 1, 1, 20, 160, 14, 822},
    {"lava golem, 2 waves of 3", "LavaGolem", 25, false, 1.0f, {}, 2, 3, 35, 310, 29, 84},
    // Shadow bomb: 5 L, the template's health and experience.
    {"shadow bomb at M 1.5", "ShadowBomb", 10, false, 1.5f, {}, 1, 1, 50, 80, 10, 5},
};
}  // namespace

TEST(EnemyScalingTable, EveryClassScalesByItsRow) {
    for (const ScalingCase& c : kCases) {
        SCOPED_TRACE(c.what);
        UnitWorld u;
        u.gc->multiplyPlayerHealthBy = c.m;
        u.bm->waves = c.waves;
        u.bm->enemiesPerWave = c.enemiesPerWave;
        for (size_t i = 0; i < c.heroLevels.size(); ++i)
            u.Hero(static_cast<int>(i), 100, 0, 0, c.heroLevels[i], {static_cast<float>(i), 0, -3});
        GameObject* g = u.Enemy(c.templateName, c.level);
        auto* unit = g->GetComponent<EnemyController>();
        ASSERT_NE(unit, nullptr);
        if (auto* turn = g->GetComponent<EnemyTurn>()) turn->boss = c.boss;
        u.Frames(1);
        const EnemyHealth& health = UnitWorld::EnemyHealthOf(g);
        EXPECT_EQ(unit->level, c.levelAfter < 0 ? c.level : c.levelAfter);
        // The lava golem scales its own damage; its common one keeps the template's.
        const auto* golem = g->GetComponent<LavaGolem>();
        EXPECT_EQ(golem ? golem->ownDamage : unit->damage, c.damage);
        if (golem) {
            EXPECT_EQ(unit->damage, 0);
        }
        EXPECT_EQ(health.startingHealth, c.health);
        EXPECT_EQ(health.currentHealth, c.health);
        EXPECT_EQ(unit->armor, c.armor);
        EXPECT_EQ(health.experiencePoints, c.experience);
    }
}

TEST(EnemyScalingTable, TheCreeperSpawnerHasNoScaling) {
    UnitWorld u;
    u.bm->creepersPerWave = 0;
    GameObject* g = u.Enemy("CreeperSpawner", 10);
    auto* unit = g->GetComponent<EnemyController>();
    u.Frames(1);
    EXPECT_EQ(unit->level, 10);
    EXPECT_EQ(unit->damage, 0);
    EXPECT_EQ(unit->armor, 0);
    EXPECT_EQ(g->GetComponent<EnemyHealth>(), nullptr);
}

namespace {

// The problems a build of one enemy template reports; empty when it loads.
std::vector<std::string> WolfErrors(const nlohmann::json& fields) {
    nlohmann::json wolf = {{"name", "TestWolf"}, {"components", {{{"type", "Wolf"}, {"fields", fields}}}}};
    try {
        Content::Builder().Template("templates/TestWolf.json", wolf).Build();
    } catch (const ContentError& e) {
        return e.errors();
    }
    return {};
}

bool OneLineHasAll(const std::vector<std::string>& errors, const std::vector<std::string>& parts) {
    for (const std::string& line : errors) {
        bool all = true;
        for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

}  // namespace

TEST(EnemyScalingTable, EveryEnemyTemplateWritesBothRows) {
    UnitWorld u;
    int enemies = 0;
    for (const std::string& name : u.w.content().TemplateNames()) {
        const ObjectSpec* spec = u.w.content().FindTemplate(name);
        for (const ComponentSpec& c : spec->components) {
            const ComponentType* type = ComponentRegistry::Instance().Find(c.type);
            if (!type || !type->fields.count("scaling")) continue;
            SCOPED_TRACE(name + " " + c.type);
            ++enemies;
            bool scaling = false, turn = false;
            for (const auto& set : c.fieldSets) {
                scaling = scaling || set.fields().contains("scaling");
                turn = turn || set.fields().contains("turn");
            }
            EXPECT_TRUE(scaling);
            EXPECT_TRUE(turn);
        }
    }
    EXPECT_GE(enemies, 20);
}

TEST(EnemyScalingTable, TheTenHeroRowsReplaceTheFiveHeroOnesInATenHeroFight) {
    struct Case {
        const char* templateName;
        int32_t fiveHeroHealth, tenHeroHealth;
    };
    // Level 10: the template's health plus 10 x the row's health per level.
    for (const Case& c : {Case{"Undead_Dragon", 120, 360}}) {
        SCOPED_TRACE(c.templateName);
        for (bool tenHeroes : {false, true}) {
            UnitWorld u;
            u.gc->tenManBossFight = tenHeroes;
            GameObject* g = u.Enemy(c.templateName, 10);
            const int32_t before = UnitWorld::EnemyHealthOf(g).startingHealth;
            u.Frames(1);
            EXPECT_EQ(UnitWorld::EnemyHealthOf(g).startingHealth - before,
                      10 * (tenHeroes ? c.tenHeroHealth : c.fiveHeroHealth))
                << tenHeroes;
        }
    }
}

TEST(EnemyScalingTable, AMalformedRowIsRefusedWithAnErrorNamingIt) {
    struct Case {
        const char* what;
        nlohmann::json fields;
        std::vector<std::string> mustMention;
    } cases[] = {
        {"an enum as a number", {{"scaling", {{"damage", 0}}}}, {"scaling", "damage", "Scaled, Unscaled, None"}},
        {"an unknown name", {{"scaling", {{"armor", "Thick"}}}}, {"scaling", "armor", "'Thick'", "PerLevel"}},
        {"an unknown key", {{"scaling", {{"hitPoints", 3}}}}, {"scaling", "unknown key 'hitPoints'"}},
        {"a negative health per level", {{"scaling", {{"healthPerLevel", -4}}}}, {"healthPerLevel", "range"}},
        {"a step of no kind", {{"turn", {{"approach", {{"Jump"}}}}}}, {"turn", "approach", "'Jump'", "StepIn"}},
        {"a wait without seconds", {{"turn", {{"approach", {{"Wait"}}}}}}, {"approach", "Wait takes a number"}},
        {"an unknown clip", {{"turn", {{"attackClip", "roar"}}}}, {"attackClip", "attackSound1"}},
        {"a row that is no object", {{"turn", 3}}, {"turn", "expected an object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> errors = WolfErrors(c.fields);
        ASSERT_FALSE(errors.empty());
        EXPECT_TRUE(OneLineHasAll(errors, c.mustMention)) << errors.front();
    }
    EXPECT_TRUE(WolfErrors({{"scaling", {{"damage", "Unscaled"}, {"healthPerLevel", 4}}},
                            {"turn", {{"approach", {{"Wait", 0.5}, {"Hit"}}}, {"attackClip", nullptr}}}})
                    .empty());
}
