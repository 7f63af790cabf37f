// Item upgrades, crafting and chests on the real main menu: the upgrade caps and the materials
// an item takes, the upgrade through the tooltip's button, material list and confirm box, the
// crafting tooltip's button, the chest's draw and its message box, and a restart right after
// each, which must show the bag the player saw.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/CharacterEquipment.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/TitleScreenController.hpp"
#include "frontend/achievements/AchievementManager.hpp"
#include "items/CraftWeapon.hpp"
#include "items/DestroyMenuButton.hpp"
#include "items/Equipment.hpp"
#include "items/Inventory.hpp"
#include "items/InventoryPage.hpp"
#include "items/ItemChest.hpp"
#include "items/ItemRegistry.hpp"
#include "items/ToolTip.hpp"
#include "items/UpgradeItemButton.hpp"
#include "tests/items/ItemsRun.hpp"

namespace {

using items_test::GameRun;

// Runs item upgrades, crafting and chests through the same controls a player uses. Start writes a
// knight and a bag into the record and loads the menu; the helpers press an item, open its tooltip
// and follow the buttons from there. BagSeen takes a snapshot of the bag, and a second game on the
// same data folder must show an equal one. The rules for upgrade levels and accepted materials,
// and the chest's random draw, are also checked directly, without a menu. The record has to be
// filled before the menu loads, as the bag is built from it.
constexpr int32_t kIronSword = 1, kSteelHelmet = 3, kStone = 19, kKit = 21;
// Five of the Raxis fragments make one Raxis; the Kilrog fragment is there to show that crafting
// leaves other fragments alone.
constexpr int32_t kRaxisPiece = 35, kRaxis = 36, kKilrogPiece = 37;

// What the player sees of one bag slot.
struct Seen {
    // Equality covers every field, the derived values too, so a restart that brought back the
    // right level but the wrong damage would still fail.
    int32_t id, level;
    std::array<int32_t, 5> stacks;
    int32_t health, damage, armor;
    bool operator==(const Seen&) const = default;
};
// Prints the ID, level and first two stacks only; two slots that differ just in health, damage or
// armor look alike in a failure message.
std::ostream& operator<<(std::ostream& o, const Seen& s) {
    return o << "{id " << s.id << " +" << s.level << " atk" << s.stacks[0] << " hp" << s.stacks[1] << "}";
}

class UpgradeCraft : public items_test::WithDataDir {
protected:
    // A knight and a bag of (Item ID, level) pairs, then the main menu.
    static void Start(GameRun& run, const std::vector<std::pair<int32_t, int32_t>>& bag) {
        // The record counts bag slots from 1 while the given list counts from 0. Stacks are
        // cleared first, so the items start from their IDs and levels alone.
        stage_run::SetRoster({{"Knight", 5}});
        PartyManager& pm = run.Pm();
        pm.bagStacks.clear();
        for (size_t k = 0; k < bag.size(); ++k) {
            pm.bagID(static_cast<int>(k) + 1) = bag[k].first;
            pm.bagUpgrades(static_cast<int>(k) + 1) = bag[k].second;
        }
        run.Menu();
    }
    // Keeps the bag's order, so comparing two snapshots also checks that no item changed place.
    static std::vector<Seen> BagSeen(GameRun& run) {
        std::vector<Seen> out;
        for (GameObject* o : run.Bag().GetInventoryItems()) {
            const Equipment* e = o->GetComponent<Equipment>();
            out.push_back({e->itemID, e->upgrades, e->BonusStacks(), e->healthValue, e->damageValue, e->armorValue});
        }
        return out;
    }
    // Searches the whole world rather than one canvas, since the messages come from different
    // places; boxes already on their way out are skipped.
    static std::vector<std::string> Messages(World& w) {
        std::vector<std::string> out;
        for (const auto& o : w.objects())
            if (o->name == "SimpleMessage(Clone)" && !o->destroyPending())
                if (Text* t = o->GetComponentInChildren<Text>(true)) out.push_back(t->text);
        return out;
    }
    static bool Told(World& w, const std::string& message) {
        for (const std::string& m : Messages(w))
            if (m == message) return true;
        return false;
    }
    // Presses the middle of the item's rectangle and gives back its tooltip, which is null when
    // none opened. The frame in between lets the tooltip settle before its buttons are used.
    static GameObject* Press(GameRun& run, Equipment* item) {
        PointerEventData press;
        press.position = ComputeRect(item->gameObject()).center();
        item->OnPointerDown(press);
        run.Frames(1);
        return item->info.get();
    }
    // The first object of that name not already being destroyed, or null. Tests use it to tell a
    // closed window from an open one.
    static GameObject* Live(World& w, const std::string& name) {
        for (const auto& o : w.objects())
            if (o->name == name && !o->destroyPending()) return o.get();
        return nullptr;
    }
    // Through the tooltip's upgrade button, the list entry of a material and the confirm box.
    static void UpgradeWith(GameRun& run, Equipment* item, size_t entry) {
        GameObject* tip = Press(run, item);
        ASSERT_TRUE(tip);
        auto* upgrade = tip->GetComponentInChildren<UpgradeItemButton>(true);
        ASSERT_TRUE(upgrade && upgrade->gameObject()->activeSelf());
        upgrade->GetComponent<Button>()->Press();
        run.Frames(1);
        ASSERT_TRUE(upgrade->upgradePanel.get());
        auto* menu = upgrade->upgradePanel->GetComponent<UpgradeMenu>();
        ASSERT_LT(entry, menu->buttonsMade.size());
        menu->buttonsMade[entry]->GetComponent<Button>()->Press();
        run.Frames(1);
        ASSERT_TRUE(upgrade->box.get());
        upgrade->confirmButton->Press();
        run.Frames(1);
    }
};

TEST(UpgradeRules, TheLevelAfterAnUpgradeIsCappedAtTen) {
    struct Case {
        int32_t item, material, expected;
    };
    // The new level is both levels plus one, held at ten: 4 and 0 give 5, 0 and 3 give 4, while 7
    // and 5 would give 13 and stop at 10. 0 and 9 reach ten exactly.
    for (const Case& c : {Case{0, 9, 10}, Case{9, 0, 10}, Case{7, 5, 10}, Case{0, 0, 1}, Case{0, 3, 4}, Case{8, 3, 10},
                          Case{4, 0, 5}})
        EXPECT_EQ(UpgradeItemButton::LevelAfter(c.item, c.material), c.expected) << c.item << " + " << c.material;
}

TEST(UpgradeRules, WeaponsTakeStonesOtherSlotsTakeKitsAndEveryItemTakesItsOwnCopies) {
    GameWorld w;
    struct Case {
        int32_t item, material;
        bool accepted;
    };
    // Covers both materials against a weapon and another slot, then the copies: an iron sword
    // takes an iron sword but not item 23, and item 4 takes a kit but not the helmet.
    for (const Case& c : {Case{kIronSword, kStone, true}, Case{kIronSword, kKit, false},
                          Case{kIronSword, kIronSword, true}, Case{kIronSword, 23, false},
                          Case{kSteelHelmet, kKit, true}, Case{kSteelHelmet, kStone, false},
                          Case{kSteelHelmet, kSteelHelmet, true}, Case{4, kKit, true}, Case{4, kSteelHelmet, false}}) {
        GameObject* item = w->Instantiate(itemregistry::Template(*w, c.item));
        GameObject* material = w->Instantiate(itemregistry::Template(*w, c.material));
        EXPECT_EQ(UpgradeItemButton::Accepts(*item, *material), c.accepted) << item->name << " <- " << material->name;
        // The same object is never its own material, although a second copy of it is; otherwise an
        // item could be consumed to upgrade itself.
        EXPECT_FALSE(UpgradeItemButton::Accepts(*item, *item));
    }
}

TEST_F(UpgradeCraft, AnUpgradeThroughTheListAndTheConfirmBoxConsumesTheStoneAndIsOnDiskAtOnce) {
    std::vector<Seen> seen;
    {
        GameRun run(dir);
        // The +3 stone on a +0 sword gives 0 + 3 + 1 = 4, the level expected below. The kit is the
        // material that must not be listed.
        Start(run, {{kIronSword, 0}, {kKit, 0}, {kStone, 3}});
        run.OpenInventory();
        Equipment* sword = run.BagItem(0);
        GameObject* tip = Press(run, sword);
        auto* upgrade = tip->GetComponentInChildren<UpgradeItemButton>(true);
        upgrade->GetComponent<Button>()->Press();
        run.Frames(1);
        // The sword lists the stone, never the kit.
        auto* menu = upgrade->upgradePanel->GetComponent<UpgradeMenu>();
        ASSERT_EQ(menu->buttonsMade.size(), 1u);
        EXPECT_EQ(menu->buttonsMade[0]->GetComponentInChildren<Text>(true)->text, "(+3)Sharpening Stone\n");
        // A second press adds no second entry.
        upgrade->GetComponent<Button>()->Press();
        EXPECT_EQ(menu->buttonsMade.size(), 1u);
        menu->buttonsMade[0]->GetComponent<Button>()->Press();
        run.Frames(1);
        ASSERT_TRUE(upgrade->box.get());
        EXPECT_EQ(upgrade->box->GetComponentInChildren<Text>(true)->text,
                  "Do you want to consume <color=#FFFFFFFF>Sharpening Stone (+3)</color> to upgrade "
                  "<color=#FFFFFFFF>Iron Sword</color>?");
        upgrade->confirmButton->Press();
        run.Frames(1);
        EXPECT_EQ(sword->upgrades, 4);
        // The damage is worked out from the item's full value at the new level, so it must have
        // been refreshed along with the level.
        EXPECT_EQ(sword->damageValue, Equipment::ValueAtLevel(sword->maxdamageValue, 4));
        // The last material is gone, and with it the list.
        EXPECT_FALSE(upgrade->upgradePanel.get());
        // Copied out as plain values, because the items go away with the game at the end of this
        // block.
        seen = BagSeen(run);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].id, kIronSword);
        EXPECT_EQ(seen[1].id, kKit);
        // The game stops here: no save control is pressed.
    }
    GameRun restart(dir);
    restart.Menu();
    EXPECT_EQ(BagSeen(restart), seen);
}

TEST_F(UpgradeCraft, TheListsCloseButtonRemovesItAndTheNextPressBuildsItAnew) {
    GameRun run(dir);
    // Two stones, so the rebuilt list would show four entries if the old ones were carried over.
    Start(run, {{kIronSword, 0}, {kStone, 1}, {kStone, 2}});
    run.OpenInventory();
    GameObject* tip = Press(run, run.BagItem(0));
    ASSERT_TRUE(tip);
    auto* upgrade = tip->GetComponentInChildren<UpgradeItemButton>(true);
    upgrade->GetComponent<Button>()->Press();
    run.Frames(1);
    GameObject* panel = upgrade->upgradePanel.get();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(upgrade->listMade);
    ASSERT_EQ(panel->GetComponent<UpgradeMenu>()->buttonsMade.size(), 2u);

    GameObject* close = panel->Find("CloseButton");
    ASSERT_TRUE(close && close->GetComponent<DestroyMenuButton>());
    close->GetComponent<Button>()->Press();
    // Checked before the next frame: the flag must drop on the press itself, or a quick second
    // press would take the old list as still there.
    EXPECT_FALSE(upgrade->listMade) << "the list is to be built anew";
    run.Frames(1);
    EXPECT_FALSE(Live(*run.world, "UpgradeMenu(Clone)")) << "the list is gone";

    upgrade->GetComponent<Button>()->Press();
    run.Frames(1);
    ASSERT_TRUE(upgrade->upgradePanel.get());
    EXPECT_NE(upgrade->upgradePanel.get(), panel);
    EXPECT_EQ(upgrade->upgradePanel->GetComponent<UpgradeMenu>()->buttonsMade.size(), 2u)
        << "one entry per stone again, none twice";
}

TEST_F(UpgradeCraft, AnUpgradeRefusesAtTenAndWithoutMaterialAndEarnsItsAchievements) {
    GameRun run(dir);
    // One case per slot: a helmet already at ten, an item with no kit or copy in the bag, and two
    // swords for the last step, where 4 + 8 + 1 is held at 10.
    Start(run, {{kSteelHelmet, 10}, {4, 0}, {kIronSword, 4}, {kIronSword, 8}});
    run.OpenInventory();
    // Stops at the tooltip's upgrade button, since a refusal shows a message and there is no list
    // entry to choose.
    auto pressUpgrade = [&](Equipment* item) {
        GameObject* tip = Press(run, item);
        tip->GetComponentInChildren<UpgradeItemButton>(true)->GetComponent<Button>()->Press();
        run.Frames(1);
    };
    pressUpgrade(run.BagItem(0));
    EXPECT_TRUE(Told(*run.world, UpgradeItemButton::kMaxedOut));
    pressUpgrade(run.BagItem(1));
    EXPECT_TRUE(Told(*run.world, "No Upgrade Material."));
    // The +4 sword consumes the +8 one: +10, both achievements.
    Equipment* sword = run.BagItem(2);
    // Entry 0 is the +8 sword: it is the only material, as the sword being upgraded does not list
    // itself.
    UpgradeWith(run, sword, 0);
    EXPECT_EQ(sword->upgrades, 10);
    AchievementManager* am = AchievementManager::am.get();
    EXPECT_TRUE(am->IsEarned("Powered Up"));
    EXPECT_TRUE(am->IsEarned("Maxed Out"));
    // Four items less the consumed sword.
    EXPECT_EQ(run.Bag().GetInventoryItems().size(), 3u);
}

TEST_F(UpgradeCraft, AMaterialsStacksPassToTheItemAndAWornItemsHeroFollowsAtOnce) {
    GameRun run(dir);
    Start(run, {{kIronSword, 2}, {kStone, 0}});
    run.OpenInventory();
    auto* page = run.world->FindObjectOfType<InventoryPage>(true);
    Equipment* sword = run.BagItem(0);
    // Worn before the upgrade, so the hero's own copy of the level has to be updated as well as
    // the item's.
    run.Drag(sword->gameObject(), page->equipmentSlots[0]->gameObject());
    run.Frames(1);
    ASSERT_TRUE(Inventory::IsWorn(*sword->gameObject()));
    // The sword has left the bag for the slot, so the stone is now the first bag item.
    Equipment* stone = run.BagItem(0);
    stone->SetBonusStacks({1, 2, 0, 0, 0});
    UpgradeWith(run, sword, 0);
    EXPECT_EQ(sword->upgrades, 3);
    // The iron sword is common: the stone's stacks are dropped again.
    EXPECT_EQ(sword->BonusStacks(), (std::array<int32_t, 5>{0, 0, 0, 0, 0}));
    // The hero is reached through the slot the sword was dropped on. Its gear must point at the
    // same sword object and hold the same level, 2 + 0 + 1 = 3.
    auto* gear = page->equipmentSlots[0]->character->GetComponent<CharacterEquipment>();
    EXPECT_EQ(gear->upgrades[0], 3);
    EXPECT_EQ(gear->Equipment[0].get(), sword->gameObject());
    // The record holds the hero's new level already.
    EXPECT_EQ(run.Pm().slotUpgrades(1), 3);
}

TEST_F(UpgradeCraft, AnUpgradeOfABetterItemKeepsTheMaterialsStacksOnTheItem) {
    GameRun run(dir);
    Start(run, {{23, 1}, {kStone, 0}});
    run.OpenInventory();
    Equipment* blade = run.BagItem(0);
    // A common item drops the stacks, as the test above shows, so this test would prove nothing
    // with one.
    ASSERT_NE(blade->RarityHex(), Equipment::kCommonRarity);
    // The blade may carry stacks of its own, so the checks below look for what was added, not for
    // fixed numbers.
    const auto before = blade->BonusStacks();
    run.BagItem(1)->SetBonusStacks({1, 2, 0, 0, 0});
    UpgradeWith(run, blade, 0);
    EXPECT_EQ(blade->upgrades, 2);
    EXPECT_EQ(blade->stacksOfDamage, before[0] + 1);
    EXPECT_EQ(blade->stacksOfHealth, before[1] + 2);
    const std::string stats = blade->info->GetComponent<ToolTip>()->statsText->text;
    // Each health stack is worth 5 Hp in the tooltip: a blade with none of its own would read +10
    // Hp after the stone's two. The open tooltip must have been rewritten by the upgrade.
    EXPECT_NE(stats.find("<color=lime>+" + std::to_string((before[1] + 2) * 5) + " Hp</color>"), std::string::npos);
}

TEST_F(UpgradeCraft, CraftingConsumesTheRequiredFragmentsAddsTheWeaponAndIsOnDiskAtOnce) {
    std::vector<Seen> seen;
    {
        GameRun run(dir);
        // Six Raxis fragments lie scattered between other items. Crafting takes five wherever they
        // are, so one fragment, the new weapon, the sword and the Kilrog fragment remain.
        Start(run, {{kRaxisPiece, 0}, {kIronSword, 0}, {kRaxisPiece, 0}, {kRaxisPiece, 0}, {kRaxisPiece, 0},
                    {kKilrogPiece, 0}, {kRaxisPiece, 0}, {kRaxisPiece, 0}});
        run.OpenInventory();
        GameObject* tip = Press(run, run.BagItem(0));
        ASSERT_TRUE(tip);
        auto* info = tip->GetComponent<CraftingTooltip>();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->nameText->text, "Fragment of Raxis");
        EXPECT_EQ(info->infoText->text, "Combine to craft a weapon.\n \nRequired: 5\nOwned: 6");
        auto* craft = tip->GetComponentInChildren<CraftWeapon>(true);
        craft->GetComponent<Button>()->Press();
        run.Frames(2);
        EXPECT_FALSE(Live(*run.world, "CraftingToolTip(Clone)"));
        seen = BagSeen(run);
        std::map<int32_t, int> counts;
        for (const Seen& s : seen) ++counts[s.id];
        EXPECT_EQ(counts[kRaxisPiece], 1);
        EXPECT_EQ(counts[kRaxis], 1);
        EXPECT_EQ(counts[kKilrogPiece], 1);
        EXPECT_EQ(counts[kIronSword], 1);
        EXPECT_TRUE(AchievementManager::am.get()->IsEarned("Legendary"));
    }
    GameRun restart(dir);
    restart.Menu();
    EXPECT_EQ(BagSeen(restart), seen);
}

TEST_F(UpgradeCraft, CraftingRefusesTooFewPiecesAFullBagAndAWeaponTheRegistryLacks) {
    GameRun run(dir);
    // Four fragments, one fewer than the five required.
    std::vector<std::pair<int32_t, int32_t>> bag(4, {kRaxisPiece, 0});
    Start(run, bag);
    run.OpenInventory();
    // Works on whatever lies in the first bag slot, which stays a fragment throughout this test
    // because no craft goes through.
    auto craftFirst = [&] {
        GameObject* tip = Press(run, run.BagItem(0));
        tip->GetComponentInChildren<CraftWeapon>(true)->GetComponent<Button>()->Press();
        run.Frames(2);
    };
    craftFirst();
    EXPECT_TRUE(Told(*run.world, "Not Enough Pieces."));
    EXPECT_EQ(run.Bag().GetInventoryItems().size(), 4u);
    // Too few pieces closes the tooltip, unlike the full bag at the end, which leaves it open.
    EXPECT_FALSE(Live(*run.world, "CraftingToolTip(Clone)"));
    // Fragments whose weapon is not in the registry stay where they are.
    run.TheShop().AddItemByID(kRaxisPiece, 0);
    run.Frames(2);
    // The fifth fragment is in, so the count no longer refuses. 99 lies above the last registry
    // ID, 38, and leaves the absent weapon as the reason; the five fragments must not be spent
    // first.
    for (GameObject* o : run.Bag().GetInventoryItems()) o->GetComponent<Equipment>()->craftedItemId = 99;
    craftFirst();
    EXPECT_EQ(run.Bag().GetInventoryItems().size(), 5u);
    // The real weapon is put back, so the full bag is the one reason left to refuse.
    for (GameObject* o : run.Bag().GetInventoryItems()) o->GetComponent<Equipment>()->craftedItemId = kRaxis;
    // A full bag refuses, fragments and all.
    for (int k = 0; k < 13; ++k) run.TheShop().AddItemByID(kStone, 0);
    run.Frames(2);
    ASSERT_TRUE(run.Bag().InventoryIsFull());
    GameObject* tip = Press(run, run.BagItem(0));
    tip->GetComponentInChildren<CraftWeapon>(true)->GetComponent<Button>()->Press();
    run.Frames(2);
    EXPECT_TRUE(Told(*run.world, "Inventory is full."));
    EXPECT_TRUE(Live(*run.world, "CraftingToolTip(Clone)"));
    std::map<int32_t, int> counts;
    for (GameObject* o : run.Bag().GetInventoryItems()) ++counts[o->GetComponent<Equipment>()->itemID];
    EXPECT_EQ(counts[kRaxisPiece], 5);
    // Looking up an ID that was not counted gives 0, so this says no weapon was made.
    EXPECT_EQ(counts[kRaxis], 0);
}

TEST(ChestDraw, AnEmptyPoolDrawsEveryRegistryItemAndNothingElseAPoolOnlyItsTickets) {
    GameWorld w(11);
    // The registry's list is one longer than its highest ID, since IDs start at 1.
    const auto last = static_cast<int32_t>(itemregistry::AllItems(*w).size()) - 1;
    ASSERT_EQ(last, 38);
    std::map<int32_t, int> counts;
    // An average of 200 draws for each of the 38 items.
    constexpr int kDraws = 38 * 200;
    for (int k = 0; k < kDraws; ++k) ++counts[ItemChest::Draw(*w, {})];
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, last);
    // With 1 the lowest and 38 the highest, 38 different IDs leave no gap between them.
    EXPECT_EQ(counts.size(), 38u);
    for (const auto& [id, n] : counts) {
        // The spread of such a count is about 14, so limits 80 away on either side are not met by
        // chance, yet an item favoured or starved by half would fail.
        EXPECT_GT(n, 120) << id;  // 200 expected each
        EXPECT_LT(n, 280) << id;
    }
    // A pool: its tickets only, a doubled one about twice as often.
    std::map<int32_t, int> pooled;
    for (int k = 0; k < 3000; ++k) ++pooled[ItemChest::Draw(*w, {19, 19, 35})];
    EXPECT_EQ(pooled.size(), 2u);
    // Two tickets against one should give about 2000 and 1000; the check asks for more than one
    // and a half times as many, which leaves room for chance.
    EXPECT_GT(pooled[19], pooled[35] * 3 / 2);
    // The same seed draws the same chest.
    GameWorld a(5), b(5);
    std::vector<int32_t> da, db;
    for (int k = 0; k < 20; ++k) {
        da.push_back(ItemChest::Draw(*a, {}));
        db.push_back(ItemChest::Draw(*b, {}));
    }
    EXPECT_EQ(da, db);
}

class Chests : public UpgradeCraft {
protected:
    // Replaces the item the chest came with, so a test can name in advance what will be found.
    static ItemChest* MakeChest(GameRun& run, int32_t itemID) {
        GameObject* chest = run.world->Instantiate("ItemChest");
        auto* c = chest->GetComponent<ItemChest>();
        c->itemID = itemID;
        return c;
    }
    // A bare object with only its name set; the tests use it as the one who touches the chest.
    static GameObject* Explorer(GameRun& run) { return run.world->CreateObject("Explorer"); }
};

TEST_F(Chests, AChestGivesItsItemOnceAndWaitsForRoomWhenTheBagIsFull) {
    GameRun run(dir);
    // Eighteen swords leave no room, so the first touch can only announce the item.
    std::vector<std::pair<int32_t, int32_t>> bag(18, {kIronSword, 0});
    Start(run, bag);
    ItemChest* chest = MakeChest(run, 23);
    chest->OnTriggerEnter(Explorer(run));
    run.Frames(1);
    ASSERT_TRUE(chest->confBox.get());
    EXPECT_EQ(chest->confBox->GetChild(1)->GetComponent<Text>()->text, "Knight's Blade was found. Inventory is full.");
    // The chest must not count as looted here, or the item would be lost once the player had made
    // room.
    EXPECT_FALSE(chest->hasBeenLooted);
    EXPECT_TRUE(chest->animating);
    chest->confBox->GetChild(2)->GetChild(0)->GetComponent<Button>()->Press();
    run.Frames(1);
    // A sale makes room: the second touch gives the item, a third gives nothing.
    Equipment* first = run.BagItem(0);
    Press(run, first);
    // Sells through the button of the sword's own tooltip, which the press above opened.
    first->info->GetComponentInChildren<SellItemButton>(true)->Sell();
    run.Frames(2);
    chest->OnTriggerEnter(Explorer(run));
    run.Frames(1);
    EXPECT_TRUE(chest->hasBeenLooted);
    EXPECT_EQ(chest->confBox->GetChild(1)->GetComponent<Text>()->text, "Knight's Blade was found.");
    chest->KillMessage();
    chest->OnTriggerEnter(Explorer(run));
    run.Frames(2);
    // A looted chest stays silent: neither a box nor a second blade.
    EXPECT_FALSE(chest->confBox.get());
    int blades = 0;
    for (const Seen& s : BagSeen(run)) blades += s.id == 23;
    EXPECT_EQ(blades, 1);
    // On disk at once.
    int saved = 0;
    // Reads the record's slots rather than the items on screen, and expects exactly one blade in
    // them.
    for (int k = 1; k <= 18; ++k) saved += run.Pm().bagID(k) == 23;
    EXPECT_EQ(saved, 1);
}

TEST_F(Chests, EveryWayOfClosingTheChestsMessageGivesBackTheTimeScaleInForceBefore) {
    GameRun run(dir);
    Start(run, {});
    // The button, the box's own close, the chest's call, plain removal of the box, and a scene
    // change that takes box and chest away together.
    enum class Close { Button, BoxsOwnClose, KillMessage, BoxRemoved, ChestSceneLeft };
    for (Close how : {Close::Button, Close::BoxsOwnClose, Close::KillMessage, Close::BoxRemoved, Close::ChestSceneLeft}) {
        if (how == Close::ChestSceneLeft) run.Menu();
        // Not the usual 1, so code that simply set the scale to 1 on closing would fail.
        run.world->timeScale = 2.0f;
        ItemChest* chest = MakeChest(run, kStone);
        chest->OnTriggerEnter(Explorer(run));
        ASSERT_TRUE(chest->confBox.get());
        EXPECT_EQ(run.world->timeScale, 0.0f);
        // A second touch while it shows keeps one box and the scale from before it.
        chest->OnTriggerEnter(Explorer(run));
        GameObject* box = chest->confBox.get();
        switch (how) {
            case Close::Button: box->GetChild(2)->GetChild(0)->GetComponent<Button>()->Press(); break;
            case Close::BoxsOwnClose: box->GetComponent<CloseBox>()->Close(); break;
            case Close::KillMessage: chest->KillMessage(); break;
            case Close::BoxRemoved: run.world->Destroy(box); break;
            case Close::ChestSceneLeft: run.world->LoadSceneNow(scenes::kMainMenu); break;
        }
        // Removal and scene change may need the frame to take effect, so the scale is read after
        // it for every way.
        run.Frames(1);
        // The number printed is the way's place in the list above, from 0 for the button.
        EXPECT_EQ(run.world->timeScale, 2.0f) << static_cast<int>(how);
    }
}

TEST_F(UpgradeCraft, UpgradeCraftAndAChestThenARestartShowTheBagThePlayerSaw) {
    std::vector<Seen> seen;
    {
        GameRun run(dir);
        // Eight items: the stone goes into the blade, five fragments become one weapon and the
        // chest adds one, so 8 - 1 - 5 + 1 + 1 = 4 are left. The blade ends at 0 + 1 + 1 = 2.
        Start(run, {{23, 0}, {kStone, 1}, {kRaxisPiece, 0}, {kRaxisPiece, 0}, {kRaxisPiece, 0}, {kRaxisPiece, 0},
                    {kRaxisPiece, 0}, {kSteelHelmet, 2}});
        run.OpenInventory();
        UpgradeWith(run, run.BagItem(0), 0);
        // The stone was in this place until the upgrade consumed it; the first fragment has moved
        // up.
        GameObject* tip = Press(run, run.BagItem(1));
        tip->GetComponentInChildren<CraftWeapon>(true)->GetComponent<Button>()->Press();
        run.Frames(2);
        ItemChest* chest = run.world->Instantiate("ItemChest")->GetComponent<ItemChest>();
        // This chest keeps the item it came with, so its ID is noted for the comparison below.
        const int32_t found = chest->itemID;
        chest->OnTriggerEnter(run.world->CreateObject("Explorer"));
        chest->confBox->GetChild(2)->GetChild(0)->GetComponent<Button>()->Press();
        run.Frames(2);
        seen = BagSeen(run);
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen[0].id, 23);
        EXPECT_EQ(seen[0].level, 2);
        // A multiset, because the chest's item may be the same as one of the others and both must
        // then be counted.
        std::multiset<int32_t> ids;
        for (const Seen& s : seen) ids.insert(s.id);
        EXPECT_EQ(ids, (std::multiset<int32_t>{23, kRaxis, kSteelHelmet, found}));
    }
    GameRun restart(dir);
    restart.Menu();
    EXPECT_EQ(BagSeen(restart), seen);
}

}  // namespace

namespace {

// A reward's gift (gold and an item, the achievement collect's side of it) and a chest in a
// scene with no bag on screen, each saved once; a restart shows them in the bag.
TEST_F(UpgradeCraft, GiftsSavedOnceAreThereAfterARestartWithOrWithoutABagOnScreen) {
    int32_t gold = 0;
    int32_t chestItem = 0;
    {
        GameRun run(dir);
        Start(run, {{kIronSword, 0}});
        MoneyManager::mm.get()->AddMoney(400);
        ASSERT_TRUE(Inventory::GiveItem(*run.world, 30));
        run.Frames(1);
        // One save for both the gold and the item, made after both were given.
        Inventory::SaveAll(*run.world);
        gold = MoneyManager::mm.get()->currentGold;
        // The explore scene shows no bag: gifts go to the record's bag.
        run.world->LoadSceneNow(scenes::kExploreMode);
        run.Frames(2);
        ASSERT_FALSE(run.world->FindWithTag("Inventory"));
        // The third argument is the item's level, found again as +3 after the restart. No SaveAll
        // follows this gift or the chest, yet both must be in the file.
        ASSERT_TRUE(Inventory::GiveItem(*run.world, 23, 3));
        ItemChest* chest = run.world->Instantiate("ItemChest")->GetComponent<ItemChest>();
        chestItem = chest->itemID;
        chest->OnTriggerEnter(run.world->CreateObject("Explorer"));
        EXPECT_TRUE(chest->hasBeenLooted);
        chest->KillMessage();
        // The sword, item 30 and the blade hold the record's slots 1 to 3, so the chest's item
        // lands in the fourth.
        EXPECT_EQ(run.Pm().bagID(4), chestItem);
    }
    GameRun restart(dir);
    restart.Menu();
    EXPECT_EQ(MoneyManager::mm.get()->currentGold, gold);
    const std::vector<Seen> bag = BagSeen(restart);
    ASSERT_EQ(bag.size(), 4u);
    EXPECT_EQ(bag[0].id, kIronSword);
    EXPECT_EQ(bag[1].id, 30);
    EXPECT_EQ(bag[2].id, 23);
    EXPECT_EQ(bag[2].level, 3);
    EXPECT_EQ(bag[3].id, chestItem);
}

TEST_F(UpgradeCraft, AGiftForAFullBagIsRefusedAndTold) {
    GameRun run(dir);
    Start(run, std::vector<std::pair<int32_t, int32_t>>(18, {kIronSword, 0}));
    EXPECT_FALSE(Inventory::GiveItem(*run.world, 30));
    EXPECT_TRUE(Told(*run.world, "Inventory is full."));
    // The refused gift neither replaces an item nor goes in as a nineteenth.
    EXPECT_EQ(run.Bag().count(), 18u);
}

}  // namespace
