// The item registry in content: every template at its own Item ID, the items other rules name,
// and values a player can tell apart (accessories never scale, materials never equip).
#include <gtest/gtest.h>

#include <set>

#include "items/Equipment.hpp"
#include "items/ItemRegistry.hpp"
#include "items/OnEquipEffect.hpp"
#include "platform/services/Services.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

class Registry : public ::testing::Test {
protected:
    GameWorld w;
    std::vector<Prefab> all = itemregistry::AllItems(*w);
    // A hidden copy keeps the template's values.
    Equipment* Record(int32_t id) {
        GameObject* o = itemregistry::WornCopy(*w, id).get();
        return o ? o->GetComponent<Equipment>() : nullptr;
    }
};

TEST_F(Registry, EveryEntryStandsAtItsOwnItemID) {
    ASSERT_GE(all.size(), 37u);
    EXPECT_FALSE(all[0]) << "entry 0 is no item";
    for (size_t k = 1; k < all.size(); ++k) {
        ASSERT_TRUE(all[k]) << k;
        Equipment* e = Record(static_cast<int32_t>(k));
        ASSERT_TRUE(e) << all[k].name();
        EXPECT_EQ(e->itemID, static_cast<int32_t>(k)) << all[k].name();
        EXPECT_GT(e->goldValue, 0) << all[k].name();
        EXPECT_EQ(e->gameObject()->tag, "Item");
    }
}

TEST_F(Registry, TheItemsOtherRulesNameExist) {
    std::set<std::string> names;
    for (const Prefab& p : all)
        if (p) names.insert(p.name());
    for (const char* n : {"Sharpening Stone", "Armor Kit", "Weapon Craft Piece(Raxis)", "Weapon Craft Piece(Kilrog)"})
        EXPECT_TRUE(names.count(n)) << n;
    // The equipment tutorial's sword.
    Equipment* sword = Record(1);
    EXPECT_EQ(all[1].name(), "Iron Sword");
    EXPECT_EQ(sword->slotID, 1);
    EXPECT_NE(sword->weaponClass, 0);
    // Fragments craft a weapon of the registry.
    for (int32_t id = 1; id < static_cast<int32_t>(all.size()); ++id)
        if (Equipment* e = Record(id); e->craftingMaterial) {
            ASSERT_TRUE(itemregistry::Template(*w, e->craftedItemId)) << all[static_cast<size_t>(id)].name();
            EXPECT_EQ(Record(e->craftedItemId)->slotID, 1);
        }
}

TEST_F(Registry, AccessoriesDoNotScaleAndMaterialsFitNoSlot) {
    for (int32_t id = 1; id < static_cast<int32_t>(all.size()); ++id) {
        Equipment* e = Record(id);
        const std::string& name = all[static_cast<size_t>(id)].name();
        if (e->slotID == 4) {
            EXPECT_TRUE(e->canNotUpgrade) << name;
        }
        if (e->slotID == 1) {
            EXPECT_NE(e->weaponClass, 0) << name;
        } else {
            EXPECT_EQ(e->weaponClass, 0) << name;
        }
        if (e->craftingMaterial || !e->specialDescription.empty()) {
            EXPECT_TRUE(e->slotID == 0 || e->slotID == 4) << name;
        }
    }
    // The experience talisman is the item that cannot be sold.
    EXPECT_TRUE(Record(30)->gameObject()->GetComponent<OnEquipEffect>()->xpTrinket);
}

TEST_F(Registry, AWornCopyKeepsTheTemplateValuesAndDrawsNothing) {
    Random before = w->random();
    Equipment* e = Record(8);  // an uncommon chest piece: a placed copy would draw its stack
    EXPECT_EQ(e->stacksOfDamage + e->stacksOfHealth + e->stacksOfArmor + e->stacksOfResist + e->stacksOfSpeed, 0);
    EXPECT_EQ(w->random().NextBits(), before.NextBits());
    EXPECT_FALSE(itemregistry::WornCopy(*w, 0));
    EXPECT_FALSE(itemregistry::WornCopy(*w, 9999));
}

}  // namespace
