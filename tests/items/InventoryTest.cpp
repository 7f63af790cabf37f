// The bag's and the equipment's saves into the roster manager's record fields.
#include <gtest/gtest.h>

#include <vector>

#include "core/CharacterEquipment.hpp"
#include "heroes/Character1.hpp"
#include "items/Equipment.hpp"
#include "items/Inventory.hpp"
#include "tests/core/RosterFixture.hpp"

namespace {

using roster_test::RosterWorld;

// Builds items, heroes and a bag in a test world, runs one of the bag's two saves and reads the
// outcome from the roster manager's fields. Items and gear are written straight into the public
// fields, so the saves are tested without dragging, loading or equipping. Most tests first put
// recognisable old values into the record, because the saves overwrite some fields and leave
// others alone, and only a marker shows which happened. Bag items are saved by position, worn
// items by the hero's roster entry.
class BagTest : public ::testing::Test {
protected:
    // Must stay ahead of pm and bag, whose initialisers use it: members are built in declaration
    // order.
    RosterWorld w;
    PartyManager& pm = *w.pm;
    Inventory* bag = w.world->CreateObject("Inventory")->AddComponent<Inventory>();

    // The stacks are read by index as damage, health, armor, resist, speed, so a list passed here
    // needs at least five values.
    GameObject* Item(int32_t id, int32_t upgrades, std::vector<int32_t> stacks = {0, 0, 0, 0, 0}) {
        GameObject* o = w.world->CreateObject("Item" + std::to_string(id));
        auto* e = o->AddComponent<Equipment>();
        e->itemID = id;
        e->upgrades = upgrades;
        e->stacksOfDamage = stacks[0];
        e->stacksOfHealth = stacks[1];
        e->stacksOfArmor = stacks[2];
        e->stacksOfResist = stacks[3];
        e->stacksOfSpeed = stacks[4];
        return o;
    }

    // A live hero in roster entry n carrying the given equipment list.
    CharacterEquipment* Hero(int n, std::vector<Ref<GameObject>> items, std::vector<int32_t> upgrades) {
        GameObject* hero = w.MakeHero<Character1>("Hero" + std::to_string(n), n);
        auto* gear = hero->AddComponent<CharacterEquipment>();
        gear->Equipment = std::move(items);
        gear->upgrades = std::move(upgrades);
        // Eighteen copies of n identify the owner, so a list saved under the wrong entry shows up
        // in the comparison.
        gear->stacks = std::vector<int32_t>(18, n);
        w.gc->partySlot(n) = hero;
        return gear;
    }
};

TEST_F(BagTest, IsFullAtExactlyEighteenItems) {
    for (int i = 0; i < 17; ++i) bag->items.push_back(Item(i + 1, 0));
    EXPECT_FALSE(bag->InventoryIsFull());
    bag->items.push_back(Item(18, 0));
    EXPECT_TRUE(bag->InventoryIsFull());
    bag->items.push_back(Item(19, 0));  // the loot hand-over adds without testing
    EXPECT_FALSE(bag->InventoryIsFull());
}

TEST_F(BagTest, SavingThreeItemsWritesThreePositionsAndEmptiesTheRest) {
    for (int k = 1; k <= 18; ++k) {
        pm.bagID(k) = 99;
        pm.bagUpgrades(k) = 5;
    }
    // Four old lists against three items: a save that only overwrote by index would leave the
    // fourth behind.
    pm.bagStacks = {{9, 9, 9, 9, 9}, {9, 9, 9, 9, 9}, {9, 9, 9, 9, 9}, {9, 9, 9, 9, 9}};
    bag->items = {Item(3, 4, {2, 0, 1, 0, 0}), Item(7, 0), Item(12, 10, {0, 1, 0, 1, 3})};
    bag->SaveInventoryItems();
    EXPECT_EQ(pm.bag1ID, 3);
    EXPECT_EQ(pm.bag1upgrades, 4);
    EXPECT_EQ(pm.bag2ID, 7);
    EXPECT_EQ(pm.bag2upgrades, 0);
    EXPECT_EQ(pm.bag3ID, 12);
    EXPECT_EQ(pm.bag3upgrades, 10);
    for (int k = 4; k <= 18; ++k) {
        EXPECT_EQ(pm.bagID(k), 0) << k;
        EXPECT_EQ(pm.bagUpgrades(k), 5) << k;  // an empty place keeps its upgrade count
    }
    // An item without stacks still adds a list of five zeros. Without it, item 12's stacks would
    // stand second and be paired with item 7.
    EXPECT_EQ(pm.bagStacks, (std::vector<std::vector<int32_t>>{{2, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 0, 1, 3}}));
}

TEST_F(BagTest, AnEmptyBagSavesZerosAndNoStackLists) {
    pm.bag1ID = 4;
    pm.bagStacks = {{1, 1, 1, 1, 1}};
    bag->SaveInventoryItems();
    EXPECT_EQ(pm.bag1ID, 0);
    EXPECT_TRUE(pm.bagStacks.empty());
}

TEST_F(BagTest, AnItemThatIsGoneDoesNotShiftTheOthers) {
    GameObject* gone = Item(5, 1);
    bag->items = {Item(3, 0), gone, Item(8, 2)};
    w.world->Destroy(gone);
    // The frame completes the destruction. The test leaves the entry in the bag's list, so the
    // save itself has to pass over it.
    w.Frames(1);
    bag->SaveInventoryItems();
    EXPECT_EQ(pm.bag1ID, 3);
    // Item 8 is third in the list but is saved in position 2, directly after item 3, and its stack
    // list moves up with it.
    EXPECT_EQ(pm.bag2ID, 8);
    EXPECT_EQ(pm.bag2upgrades, 2);
    EXPECT_EQ(pm.bag3ID, 0);
    EXPECT_EQ(pm.bagStacks.size(), 2u);
}

TEST_F(BagTest, EquipmentOfThreeHeroesFillsTheirSlotsAndTheirEntriesStackLists) {
    // Four slots belong to each roster entry: piece p of entry n is slot (n - 1) * 4 + p, so entry
    // 2's third piece is slot 7 and entry 3's fourth is slot 12.
    for (int s = 1; s <= 40; ++s) {
        pm.slotID(s) = 50;
        pm.slotUpgrades(s) = 7;
    }
    pm.currentlyEquippedStacks = {{1}, {2}, {3}, {4}, {5}};
    Hero(1, {Item(1, 0), Item(2, 0), Item(3, 0), Item(4, 0)}, {10, 9, 8, 6});
    // The empty pieces carry upgrade counts 2 and 4 on purpose: slot 6 must keep its old 7 and not
    // take the 2.
    Hero(2, {Item(11, 0), nullptr, Item(13, 0), nullptr}, {1, 2, 3, 4});  // no head, no accessory
    Hero(3, {Item(21, 0), Item(22, 0), Item(23, 0), Item(24, 0)}, {0, 0, 5, 0});
    bag->SaveCharacterEquipment();

    // Keyed by roster entry: entries 4 and 5 had no live hero and keep their lists.
    ASSERT_EQ(pm.currentlyEquippedStacks.size(), 5u);
    EXPECT_EQ(pm.currentlyEquippedStacks[1], std::vector<int32_t>(18, 2));
    EXPECT_EQ(pm.currentlyEquippedStacks[3], std::vector<int32_t>{4});
    EXPECT_EQ(pm.slot1ID, 1);
    EXPECT_EQ(pm.slot1upgrades, 10);
    EXPECT_EQ(pm.slot3upgrades, 8);
    EXPECT_EQ(pm.slot4ID, 4);
    EXPECT_EQ(pm.slot4upgrades, 6);  // the accessory's upgrade level is saved too
    EXPECT_EQ(pm.slot12upgrades, 0);
    EXPECT_EQ(pm.slot5ID, 11);
    EXPECT_EQ(pm.slot6ID, 0);
    EXPECT_EQ(pm.slot6upgrades, 7);  // empty head: its upgrade field stays
    EXPECT_EQ(pm.slot7upgrades, 3);
    EXPECT_EQ(pm.slot8ID, 0);
    EXPECT_EQ(pm.slot11upgrades, 5);
    // Slots from 13 on belong to entries 4 and up, which have no live hero here, so both markers
    // must survive.
    for (int s = 13; s <= 40; ++s) {
        EXPECT_EQ(pm.slotID(s), 50) << s;
        EXPECT_EQ(pm.slotUpgrades(s), 7) << s;
    }
}

TEST_F(BagTest, AHeroWhoStayedHomeShiftsNoOtherEntrysStackList) {
    // Entries 1 to 3 are on the roster; only 1 and 3 fought, so only they have live heroes.
    pm.currentlyEquippedStacks = {{1}, {2}, {3}};
    Hero(1, {nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0});
    Hero(3, {nullptr, nullptr, nullptr, Item(9, 0)}, {0, 0, 0, 4});
    bag->SaveCharacterEquipment();
    // Hero 3 is the second live hero but writes the third list. Counting live heroes instead of
    // entries would overwrite {2} and leave {3} stale.
    EXPECT_EQ(pm.currentlyEquippedStacks,
              (std::vector<std::vector<int32_t>>{std::vector<int32_t>(18, 1), {2}, std::vector<int32_t>(18, 3)}));
    EXPECT_EQ(pm.slot12ID, 9);
    EXPECT_EQ(pm.slot12upgrades, 4);
}

}  // namespace
