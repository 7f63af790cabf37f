// The shared ability pieces: who each target rule reaches, hits on a list, the ratio damage
// and the most wounded ally.
#include <gtest/gtest.h>

#include "enemies/EnemyAbilities.hpp"
#include "tests/enemies/CasterFixture.hpp"

using namespace enemy_abilities;
using units_test::UnitWorld;

namespace {
// Ten heroes in formation slots 0..9; roster entry n holds formation slot 9 - (n - 1).
struct TenHeroes {
    UnitWorld u;
    GameObject* slot[10];
    TenHeroes() {
        for (int i = 0; i < 10; ++i) slot[i] = u.Hero(i, 1000);
        std::vector<GameObject*> roster;
        for (int i = 9; i >= 0; --i) roster.push_back(slot[i]);
        caster_test::SetRoster(*u.gc, roster);
        u.Frames(1);
    }
    std::vector<int> Slots(const std::vector<Ref<GameObject>>& found) const {
        std::vector<int> out;
        for (const Ref<GameObject>& h : found)
            for (int i = 0; i < 10; ++i)
                if (h.get() == slot[i]) out.push_back(i);
        return out;
    }
};
}  // namespace

TEST(EnemyTargetRules, EachRuleReachesItsHeroesInItsOrder) {
    struct Case {
        const char* what;
        TargetRule rule;
        bool controllerTenMan, battleTenMan;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"formation", kFormationBolts, false, false, {0, 2, 3, 4}},
        {"formation, battle's ten", kFormationBolts, false, true, {0, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"formation, controller's ten", kFormationBolts, true, false, {0, 2, 3, 4}},
        {"blast, controller's ten", kPartyBlast, true, false, {0, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"behind the front", kBoltsBehindFront, false, false, {2, 3, 4}},
        {"roster from the second", kRosterBolts, false, false, {8, 7, 6, 5, 4, 3, 2, 0}},
        {"whole roster", kWholeRoster, false, false, {9, 8, 7, 6, 5, 4, 3, 2, 0}},
    };
    for (const Case& c : cases) {
        TenHeroes t;
        // Slot 1 has fallen, both ways of telling.
        UnitWorld::HealthOf(t.slot[1]).dead = true;
        t.slot[1]->GetComponent<BaseCharacterClass>()->SetEnabled(false);
        t.u.gc->tenManBossFight = c.controllerTenMan;
        t.u.bm->tenManBoss = c.battleTenMan;
        EXPECT_EQ(t.Slots(FindTargets(t.u.w, c.rule)), c.expected) << c.what;
    }
}

TEST(EnemyTargetRules, NotDeadAndHeroEnabledDifferForAHeroWhoseFallIsNotProcessed) {
    TenHeroes t;
    // At 0 health, not yet marked dead, hero component still on: both count it; once its
    // hero component is off, only the blast rule leaves it out.
    t.slot[0]->GetComponent<BaseCharacterClass>()->SetEnabled(false);
    EXPECT_EQ(t.Slots(FindTargets(t.u.w, kFormationBolts)), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(t.Slots(FindTargets(t.u.w, kPartyBlast)), (std::vector<int>{1, 2, 3, 4}));
}

TEST(EnemyTargetRules, AnEmptyFormationOrRosterReachesNobody) {
    UnitWorld u;
    u.bm->party.clear();
    EXPECT_TRUE(FindTargets(u.w, kBoltsBehindFront).empty());
    EXPECT_TRUE(FindTargets(u.w, kWholeRoster).empty());
    EXPECT_EQ(Blast(u.w, kPartyBlast, 10, DamageType::Magic), 0);
}

TEST(EnemyRatioDamage, TheHeroLevelDividesAndALevelBelowOneCountsAsOne) {
    struct Case {
        int32_t enemyLevel, heroLevel, damage, expected;
    };
    const Case cases[] = {{20, 10, 30, 60}, {20, 40, 30, 15}, {5, 2, 5, 12}, {7, 0, 10, 70}, {7, -3, 10, 70}};
    for (const Case& c : cases)
        EXPECT_EQ(RatioDamage(c.enemyLevel, c.heroLevel, c.damage), c.expected) << c.heroLevel;
}
