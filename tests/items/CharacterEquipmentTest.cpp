// Equipment statistics: upgrade scaling, stacks, the "Well Equipped" achievement and the items'
// on-equip effects around a statistics calculation.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/EquipmentHooks.hpp"
#include "heroes/Character1.hpp"
#include "items/OnEquipEffect.hpp"
#include "tests/heroes/HeroStatsFixture.hpp"

namespace {

using hero_stats_test::StatsWorld;

// Tests how worn items become six totals on the hero: GetEquipmentStats scales each item by an
// upgrade level, adds the stack counters and may earn an achievement, and SetStats carries the
// totals into the hero's statistics. A test writes Equipment, upgrades and stacks straight into
// the component, mostly through Equip, runs the calculation and reads the totals back. Writing
// these vectors recomputes nothing, so a calculation has to stand between a change and its check.
// EquipEffects adds items that switch on flags of the hero, and the last test empties the shared
// hook table that the calculation goes through.
class Gear : public ::testing::Test {
protected:
    // Must stay above hero and gear: members are initialised in the order they are declared, and
    // both initialisers below depend on this world.
    StatsWorld w;
    GameObject* hero = w.MakeHero<Character1>("Knight");
    CharacterEquipment* gear = hero->GetComponent<CharacterEquipment>();

    // Equips the items in slot order with their upgrade levels; no stacks.
    void Equip(std::vector<Ref<GameObject>> items, std::vector<int32_t> levels) {
        gear->Equipment = std::move(items);
        // Levels are matched to items by index. The two lists may differ in length, and some tests
        // rely on that.
        gear->upgrades = std::move(levels);
        // Counters from an earlier call would still add to the next totals, so a test that wants
        // stacks fills them in after Equip.
        gear->stacks.clear();
    }
    // A single upgradable item whose every scaled value has the same maximum.
    GameObject* Even(int32_t max, int32_t speed = 0) { return w.MakeItem("Even", max, max, max, max, max, speed); }
    // The six totals the last calculation gave.
    struct Totals {
        // The tests fill this with designated initialisers, which C++ accepts only in declaration
        // order, so moving a field here stops them from compiling.
        int32_t health, armor, resist, damage, crit, speed;
    };
    // EXPECT rather than ASSERT lets one run report all the totals that differ, not just the
    // first.
    void ExpectTotals(const Totals& t) {
        EXPECT_EQ(gear->health, t.health) << "health";
        EXPECT_EQ(gear->armor, t.armor) << "armour";
        EXPECT_EQ(gear->resist, t.resist) << "resistance";
        EXPECT_EQ(gear->damage, t.damage) << "damage";
        EXPECT_EQ(gear->critPoints, t.crit) << "crit";
        EXPECT_EQ(gear->speed, t.speed) << "speed";
    }
};

TEST_F(Gear, StackCountsAtTheEdgeOfTheirRangeSaturateTheTotals) {
    Equip({}, {});
    // Three groups of six counters, all at the limit. Resistance counts each stack once, so there
    // it is the sum over the groups that leaves the 32-bit range; damage and health already leave
    // it when one counter is multiplied.
    gear->stacks.assign(18, INT32_MAX);
    gear->GetEquipmentStats();
    EXPECT_EQ(gear->damage, INT32_MAX);
    EXPECT_EQ(gear->health, INT32_MAX);
    EXPECT_EQ(gear->resist, INT32_MAX);
    // The same at the lower end: armour has to stop at INT32_MIN and not wrap round to a positive
    // number.
    gear->stacks.assign(18, INT32_MIN);
    gear->GetEquipmentStats();
    EXPECT_EQ(gear->armor, INT32_MIN);
}

TEST_F(Gear, UpgradeLevelScalesEveryValueFromThirtyPercentToTheMaximum) {
    // The value is 30% of the maximum plus 7% per level, rounded. For 20 at +3 that is 6 + 4.2 =
    // 10.2, so 10; for 100 at +2 it is 30 + 14 = 44.
    const struct {
        int32_t max;
        std::vector<int32_t> byLevel;  // +0 .. +10
    } rows[] = {
        {10, {3, 4, 4, 5, 6, 6, 7, 8, 9, 9, 10}},
        {20, {6, 7, 9, 10, 12, 13, 14, 16, 17, 19, 20}},
        {100, {30, 37, 44, 51, 58, 65, 72, 79, 86, 93, 100}},
    };
    for (const auto& row : rows) {
        GameObject* item = Even(row.max);
        for (int32_t u = 0; u <= 10; ++u) {
            Equip({item}, {u});
            gear->GetEquipmentStats();
            const int32_t want = row.byLevel[static_cast<size_t>(u)];
            SCOPED_TRACE("maximum " + std::to_string(row.max) + " at +" + std::to_string(u));
            EXPECT_EQ(gear->health, want);
            EXPECT_EQ(gear->armor, want);
            EXPECT_EQ(gear->resist, want);
            EXPECT_EQ(gear->damage, want);
            EXPECT_EQ(gear->critPoints, want);
            // The static function is checked beside the totals, so the calculation and a direct
            // caller cannot drift apart.
            EXPECT_EQ(CharacterEquipment::UpgradedValue(row.max, u), want);
        }
    }
}

TEST_F(Gear, HalvesRoundToTheEvenNeighbour) {
    // Level 5 gives 65% of the maximum, which is a half for these values: 330 gives 214.5 and goes
    // down to 214, while 30 gives 19.5 and goes up to 20. Rounding halves upwards would break four
    // of the five rows.
    const struct {
        int32_t max, level, value;
    } cases[] = {
        {10, 5, 6},   // 6.5
        {50, 5, 32},  // 32.5
        {30, 5, 20},  // 19.5
        // 90 x 0.3 + (90 x 0.07) x 5 is 58.5 in single precision; a fused multiply-add keeps
        // the product's excess and reaches 58.5000038, which would round to 59.
        {90, 5, 58},
        {330, 5, 214},
    };
    for (const auto& c : cases) {
        Equip({Even(c.max)}, {c.level});
        gear->GetEquipmentStats();
        EXPECT_EQ(gear->damage, c.value) << "maximum " << c.max << " at +" << c.level;
    }
}

TEST_F(Gear, ItemThatCannotBeUpgradedGivesItsMaximumAtAnyLevel) {
    // The closing true marks the item as not upgradable. With scaling, 40 health at +0 would come
    // out as 12.
    GameObject* relic = w.MakeItem("Relic", 40, 7, 9, 11, 3, 5, true);
    for (int32_t u : {0, 4, 10}) {
        Equip({relic}, {u});
        gear->GetEquipmentStats();
        ExpectTotals({.health = 40, .armor = 7, .resist = 9, .damage = 11, .crit = 3, .speed = 5});
    }
}

TEST_F(Gear, SpeedIsNeverScaled) {
    GameObject* boots = w.MakeItem("Boots", 0, 0, 0, 0, 0, 15);
    for (int32_t u : {0, 3, 10}) {
        Equip({boots}, {u});
        gear->GetEquipmentStats();
        EXPECT_EQ(gear->speed, 15) << "+" << u;
    }
}

TEST_F(Gear, FourSlotsAddUpAndEmptySlotsAddNothing) {
    GameObject* sword = w.MakeItem("Sword", 0, 0, 0, 20, 10, 0);  // +10: 20 damage, 10 crit
    GameObject* helm = w.MakeItem("Helm", 100, 10, 0, 0, 0, 0);   // +0: 30 health, 3 armour
    GameObject* ring = w.MakeItem("Ring", 0, 0, 20, 0, 0, 4);     // +5: 13 resistance
    // The empty third slot carries level 7 on purpose. If empty slots were skipped without
    // skipping their level, the ring would be scaled at +7 and give 16 resistance instead of 13.
    Equip({sword, helm, nullptr, ring}, {10, 0, 7, 5});
    gear->GetEquipmentStats();
    ExpectTotals({.health = 30, .armor = 3, .resist = 13, .damage = 20, .crit = 10, .speed = 4});
}

TEST_F(Gear, SameItemInTwoSlotsUsesTheFirstSlotsLevel) {
    GameObject* item = Even(100);
    // Both copies take level 2 from the first slot that holds the item, 44 each. With a level per
    // slot the sum would be 44 + 93 = 137. The empty slot's level 10 must not be picked up either.
    Equip({nullptr, item, item}, {10, 2, 9});
    gear->GetEquipmentStats();
    EXPECT_EQ(gear->damage, 44 + 44);
}

TEST_F(Gear, SlotWithoutAnUpgradeEntryCountsAsPlusZero) {
    // One level for two items: the second has no entry and falls back to 30% of 100, so the sum is
    // 40.
    Equip({Even(10), Even(100)}, {10});
    gear->GetEquipmentStats();
    EXPECT_EQ(gear->damage, 10 + 30);
}

TEST_F(Gear, DestroyedItemOrObjectWithoutAnItemRecordAddsNothing) {
    GameObject* gone = Even(100);
    GameObject* notAnItem = w->CreateObject("Rock");
    // The item is put on first and destroyed afterwards, so the slot is left with a reference to
    // an object that is gone. Counting it at +10 would add 100.
    Equip({gone, notAnItem, Even(10)}, {10, 10, 10});
    w->Destroy(gone);
    w.Frames(1);
    gear->GetEquipmentStats();
    EXPECT_EQ(gear->damage, 10);
}

TEST_F(Gear, FreshHeroHasEighteenEmptyStacksAndFourEmptySlots) {
    // A second hero is made here, untouched by Equip, so the values are those a hero starts with.
    auto* fresh = w.MakeHero<Character1>("Knight")->GetComponent<CharacterEquipment>();
    EXPECT_EQ(fresh->stacks, std::vector<int32_t>(18, 0));
    ASSERT_EQ(fresh->Equipment.size(), 4u);
    for (const Ref<GameObject>& slot : fresh->Equipment) EXPECT_FALSE(slot);
    EXPECT_EQ(fresh->upgrades, std::vector<int32_t>(4, 0));
    fresh->GetEquipmentStats();
    EXPECT_EQ(fresh->health, 0);
}

TEST_F(Gear, StacksAddPerWholeGroupOfSix) {
    Equip({}, {});
    // damage x2, health x5, armour x2, resistance x1, speed x2, crit x1
    const std::vector<int32_t> group = {1, 2, 3, 4, 5, 6};
    const struct {
        size_t counters;
        // Five counters make no group and eleven make one, as an incomplete group is ignored.
        // Twenty-four still give three, because counters past the eighteenth do not count.
        int groups;
    } cases[] = {{0, 0}, {5, 0}, {6, 1}, {11, 1}, {12, 2}, {18, 3}, {24, 3}};
    for (const auto& c : cases) {
        gear->stacks.clear();
        // Repeats the six counters from the start, so each whole group adds the same: 1 x 2
        // damage, 2 x 5 health, 3 x 2 armour, 4 resistance, 5 x 2 speed and 6 crit.
        for (size_t i = 0; i < c.counters; ++i) gear->stacks.push_back(group[i % 6]);
        gear->GetEquipmentStats();
        SCOPED_TRACE(std::to_string(c.counters) + " counters");
        const int g = c.groups;
        ExpectTotals({.health = 10 * g, .armor = 6 * g, .resist = 4 * g, .damage = 2 * g, .crit = 6 * g, .speed = 10 * g});
    }
}

TEST_F(Gear, StacksAddOnTopOfTheItems) {
    Equip({Even(100, 3)}, {10});
    // Damage gains 5 x 2 and speed 1 x 2 from the first group, health 2 x 5 from the second, and
    // armour 2, resistance 1 and crit 1 from the third. Speed therefore ends at 3 + 2 = 5.
    gear->stacks = {5, 0, 0, 0, 1, 0, /* head */ 0, 2, 0, 0, 0, 0, /* chest */ 0, 0, 1, 1, 0, 1};
    gear->GetEquipmentStats();
    ExpectTotals({.health = 110, .armor = 102, .resist = 101, .damage = 110, .crit = 101, .speed = 5});
}

TEST_F(Gear, TotalsAreRebuiltAsAWhole) {
    Equip({Even(100)}, {10});
    gear->GetEquipmentStats();
    EXPECT_EQ(gear->armor, 100);
    // With nothing worn the totals must drop to zero. Sums added onto the previous result would
    // stay at 100.
    Equip({}, {});
    gear->GetEquipmentStats();
    EXPECT_EQ(gear->armor, 0);
    EXPECT_EQ(gear->damage, 0);
    EXPECT_EQ(gear->health, 0);
}

TEST_F(Gear, WellEquippedNeedsSlotsOneToThreeAtPlusTen) {
    const struct {
        std::vector<int32_t> levels;
        bool earned;
    } cases[] = {
        {{10, 10, 10}, true},
        {{10, 10, 10, 0}, true},  // the accessory does not count
        {{10, 10, 9}, false},
        {{9, 10, 10, 10}, false},
        {{10, 10}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        // Without this, the achievement earned by the first row would still stand when a later row
        // expects it to be missing.
        w.am->ForgetAll();
        // No item is worn in any row: the levels alone decide, and a missing third level counts as
        // not reached.
        gear->Equipment = {};
        gear->upgrades = c.levels;
        gear->GetEquipmentStats();
        EXPECT_EQ(w.am->IsEarned("Well Equipped"), c.earned) << c.levels.size() << " levels";
    }
}

TEST_F(Gear, WellEquippedIsEarnedAgainAtEveryRecomputation) {
    gear->upgrades = {10, 10, 10, 3};
    gear->GetEquipmentStats();
    ASSERT_TRUE(w.am->IsEarned("Well Equipped"));
    w.am->ForgetAll();
    gear->GetEquipmentStats();
    EXPECT_TRUE(w.am->IsEarned("Well Equipped"));
}

TEST_F(Gear, WithoutAnAchievementManagerTheSumsStillHappen) {
    w.controller->GetComponent<AchievementManager>()->SetEnabled(false);
    AchievementManager::am.reset();
    // Three levels of 10 meet the condition for the achievement, so the calculation reaches the
    // point where it would need the manager that is gone.
    Equip({Even(10)}, {10, 10, 10});
    gear->GetEquipmentStats();
    EXPECT_EQ(gear->damage, 10);
}

TEST_F(Gear, HeroStatisticsAddTheEquipmentTotals) {
    auto* stats = hero->GetComponent<Character1Stats>();
    stats->baseHealth = 100;
    stats->baseArmor = 2;
    stats->baseResistance = 1;
    stats->baseCritChance = 1.0f;
    // Three of these values are halves: 50 gives 32.5 and becomes 32, 10 gives 6.5 and becomes 6,
    // 30 gives 19.5 and becomes 20. The negative speed is taken over unscaled and lowers the
    // hero's speed.
    Equip({w.MakeItem("Plate", 50, 20, 10, 30, 6, -10)}, {5});  // 32, 13, 6, 20, 4 at +5
    gear->GetEquipmentStats();
    stats->SetStats();
    EXPECT_EQ(hero->GetComponent<PlayerCharHealth>()->startingHealth, 132);
    EXPECT_EQ(stats->armor, 15);
    EXPECT_EQ(stats->resistance, 7);
    EXPECT_EQ(stats->attackPower, 30);
    EXPECT_FLOAT_EQ(stats->critChance, 5.0f);
    EXPECT_EQ(stats->speed, 90);
    EXPECT_FLOAT_EQ(stats->swingTime, 4.2f);
}

// ---------------------------------------------------------------- on-equip effects

class EquipEffects : public Gear {
protected:
    // The item's values are all zero, so only its effect can change the hero. The plain function
    // pointer accepts lambdas without captures only.
    GameObject* EffectItem(const std::string& name, void (*set)(OnEquipEffect&)) {
        GameObject* item = Even(0);
        item->name = name;
        set(*item->AddComponent<OnEquipEffect>());
        return item;
    }
};

TEST_F(EquipEffects, ExperienceTrinketDoublesAwardsFromTheNextCalculation) {
    auto* stats = hero->GetComponent<Character1Stats>();
    Equip({nullptr, nullptr, nullptr, EffectItem("Trinket", [](OnEquipEffect& e) { e.xpTrinket = true; })}, {0, 0, 0, 0});
    // Wearing the trinket changes nothing yet; SetStats is what carries the flag over to the hero.
    EXPECT_FALSE(stats->xpTrinket);
    stats->SetStats();
    EXPECT_TRUE(stats->xpTrinket);
    stats->GainExperience(25);
    EXPECT_EQ(stats->currentExp, 50);

    // Taking the trinket off takes the effect away at the next calculation.
    Equip({}, {});
    stats->SetStats();
    EXPECT_FALSE(stats->xpTrinket);
}

TEST_F(EquipEffects, OnHitFlagsAreSetAfterTheCalculationWithTheLastItemsDamage) {
    auto* knight = hero->GetComponent<Character1>();
    GameObject* lightning = EffectItem("Storm", [](OnEquipEffect& e) {
        e.lightningEffect = true;
        e.procDamage = 30;
    });
    GameObject* dot = EffectItem("Venom", [](OnEquipEffect& e) {
        e.dotEffect = true;
        e.procDamage = 12;
    });
    GameObject* both = EffectItem("Calm", [](OnEquipEffect& e) {
        e.soothEffect = true;
        e.stackAtkEffect = true;
    });
    Equip({lightning, both, nullptr, dot}, {0, 0, 0, 0});

    // Called on its own before any statistics calculation, this leaves the flags off. They come on
    // with SetStats below.
    gear->StartEquipmentEffects(false);
    EXPECT_FALSE(knight->lightningEffect);
    EXPECT_FALSE(knight->dotOnHitEffect);

    hero->GetComponent<Character1Stats>()->SetStats();
    EXPECT_TRUE(knight->lightningEffect);
    EXPECT_TRUE(knight->dotOnHitEffect);
    EXPECT_TRUE(knight->soothingEffect);
    EXPECT_TRUE(knight->stackAtkEffect);
    // The damage is overwritten from slot to slot and not summed: 30 from the first item gives way
    // to 12 from the fourth, where a sum would reach 42.
    EXPECT_EQ(knight->onHitEffectDamage, 12);  // the accessory comes last
}

}  // namespace

// The battle reaches the items' side of the equipment only through the hooks the items fill in.
TEST_F(Gear, TheItemsFillInTheEquipmentHooksAndWithNothingFilledInTheTotalsStay) {
    const EquipmentHooks& hooks = EquipmentHooks::Get();
    ASSERT_TRUE(hooks.getEquipmentStats && hooks.startEquipmentEffects);
    Equip({Even(100)}, {10});
    // A marker that no calculation here would produce, so the check can tell an untouched total
    // from a recomputed one.
    gear->health = -1;
    {
        // The table is shared by the whole process and has to be put back before the block ends.
        // The check inside is an EXPECT for that reason: a failing ASSERT would return and leave
        // the hooks empty for later tests.
        EquipmentHooks saved = std::exchange(EquipmentHooks::Get(), EquipmentHooks{});
        gear->GetEquipmentStats();
        gear->StartEquipmentEffects(false);
        EXPECT_EQ(gear->health, -1) << "nothing counted without the items";
        EquipmentHooks::Get() = std::move(saved);
    }
    gear->GetEquipmentStats();
    EXPECT_EQ(gear->health, 100);
}
