// The item record on an item object: the random bonus stack of better rarities, upgrades and
// their cap, and the tooltip's texts.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "items/Equipment.hpp"
#include "items/ToolTip.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

namespace {

// Creates single item objects and checks how their bonus stacks, upgrade level, statistics and
// tooltip texts follow from a few fields. Rarity is given only by the colour of the icon's image,
// so the same item is common in white and better in blue. SetStats settles the stacks and computes
// the values, and Upgrade changes level, stacks and values together. The texts are then read from
// that state.
class ItemRecord : public ::testing::Test {
protected:
    World world{WorldOptions{nullptr, 11, {}, true}};
    // Declared after world because it is built from it, and therefore also released before it.
    World::Scope scope{world};

    // An item object with an icon of the given rarity colour, as a template would give it.
    Equipment* Item(Color rarity, int32_t upgrades = 0, std::array<int32_t, 5> stacks = {0, 0, 0, 0, 0},
                    bool canNotUpgrade = false) {
        GameObject* o = world.CreateObject("Shield(Clone)");
        GameObject* icon = world.CreateObject("Icon", o);
        icon->AddComponent<Image>()->color = rarity;
        auto* e = o->AddComponent<Equipment>();
        e->upgrades = upgrades;
        e->SetBonusStacks(stacks);
        e->canNotUpgrade = canNotUpgrade;
        e->maxHealthValue = 100;
        e->maxArmorValue = 25;
        // Has to come last: it works from the icon colour, the level, the stacks and the maximum
        // values set above. A test that changes a maximum later must call it again.
        e->SetStats();
        return e;
    }
    static int Total(const Equipment& e) {
        int t = 0;
        for (int32_t s : e.BonusStacks()) t += s;
        return t;
    }
};

const Color kWhite{1, 1, 1, 1};
const Color kBlue{0, 112.0f / 255, 221.0f / 255, 1};

TEST_F(ItemRecord, ACommonOrFixedItemKeepsNoStacks) {
    // SetStats takes away the three stacks handed in. In the next line the fixed blue item loses
    // its five as well, so the colour alone does not decide.
    EXPECT_EQ(Total(*Item(kWhite, 0, {0, 3, 0, 0, 0})), 0);
    EXPECT_EQ(Total(*Item(kBlue, 4, {1, 1, 1, 1, 1}, true)), 0);
    Equipment* white = Item(kWhite);
    // The level still rises by one, while the material's four stacks are dropped.
    white->Upgrade(0, {2, 2, 0, 0, 0});
    EXPECT_EQ(Total(*white), 0);
    EXPECT_EQ(white->upgrades, 1);
}

TEST_F(ItemRecord, ABetterItemAtZeroGetsOneStackOfAnyKindEquallyOften) {
    std::map<size_t, int> kinds;
    // With five equally likely kinds about 100 of each are expected. The bound of 60 leaves wide
    // room for chance but still catches a clear bias.
    for (int i = 0; i < 500; ++i) {
        Equipment* e = Item(kBlue);
        ASSERT_EQ(Total(*e), 1);
        const auto s = e->BonusStacks();
        for (size_t k = 0; k < 5; ++k)
            if (s[k]) ++kinds[k];
    }
    ASSERT_EQ(kinds.size(), 5u);
    for (auto& [k, n] : kinds) EXPECT_GT(n, 60) << k;
    // Upgraded, or holding a stack already: nothing more.
    EXPECT_EQ(Total(*Item(kBlue, 1)), 0);
    EXPECT_EQ(Item(kBlue, 0, {0, 0, 2, 0, 0})->BonusStacks(), (std::array<int32_t, 5>{0, 0, 2, 0, 0}));
}

TEST_F(ItemRecord, UpgradesStopAtTen) {
    struct Case {
        int32_t from, material, to;
    };
    // The new level is from + material + 1, held at 10: 2 + 1 + 1 = 4, while 7 + 5 + 1 = 13
    // becomes 10.
    for (const Case c : {Case{0, 9, 10}, Case{9, 0, 10}, Case{7, 5, 10}, Case{2, 1, 4}}) {
        // The damage stack given here prevents the random draw for the case that starts at +0,
        // which would make the stack check below unpredictable.
        Equipment* e = Item(kBlue, c.from, {1, 0, 0, 0, 0});
        e->Upgrade(c.material, {0, 1, 0, 0, 0});
        EXPECT_EQ(e->upgrades, c.to) << c.from << " + " << c.material;
        EXPECT_EQ(e->healthValue, Equipment::ValueAtLevel(100, c.to));
        EXPECT_EQ(e->BonusStacks(), (std::array<int32_t, 5>{1, 1, 0, 0, 0}));
    }
}

TEST_F(ItemRecord, TooltipTexts) {
    Equipment* e = Item(kBlue, 3, {1, 2, 0, 0, 1});
    e->slotID = 3;
    e->armorClass = 2;
    e->goldValue = 150;
    EXPECT_EQ(e->QualityText(), "<color=yellow>Quality: +3</color>");
    EXPECT_EQ(e->GetStatsText(), "\n<color=white>Health 51</color>\n<color=white>Defense 13</color>");
    // One damage stack shows as +2, two health stacks as +10 and one speed stack as +2. Kinds
    // without a stack get no line.
    EXPECT_EQ(e->StatsStacksText(), "\n<color=lime>+2 Atk</color>\n<color=lime>+10 Hp</color>\n<color=lime>+2 Spd</color>");
    EXPECT_EQ(e->GoldValueText(), "\n\n<color=olive>Value: 150g</color>");
    EXPECT_EQ(e->RarityHex(), "0070DDFF");
    Equipment* fixed = Item(kWhite, 4, {}, true);
    // A fixed item shows +10 whatever level it holds, here 4.
    EXPECT_EQ(fixed->QualityText(), "<color=yellow>Quality: +10</color>");
    // With both maximums at zero and the values recomputed there is no statistic to list, so the
    // placeholder appears until a special description replaces it.
    fixed->maxHealthValue = fixed->maxArmorValue = 0;
    fixed->SetStats();
    EXPECT_EQ(fixed->GetStatsText(), "<color=white>######</color>");
    fixed->specialDescription = "Consume to upgrade a weapon.";
    EXPECT_EQ(fixed->GetStatsText(), "\n<color=white>Consume to upgrade a weapon.</color>");
    EXPECT_EQ(fixed->CraftMatName(), "####");
    // The material is read from the object's name, so renaming such an object changes its text.
    // "Shield(Clone)" above names none and gives the placeholder.
    fixed->gameObject()->name = "Weapon Craft Piece(Raxis)(Clone)";
    EXPECT_EQ(fixed->CraftMatName(), "Fragment of Raxis");
}

}  // namespace
