// The inventory page on the real main menu: equipping by drag and drop with the refusals by
// weapon family and armour class, swaps, unequipping, and drops that land on no slot.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CharacterEquipment.hpp"
#include "core/SceneIndex.hpp"
#include "core/GameController.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "frontend/tutorial/TutorialWidgets.hpp"
#include "items/InventoryPage.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Pointer.hpp"
#include "tests/items/ItemsRun.hpp"
#include "tests/support/ReturningPlayer.hpp"
#include "tests/support/ScreenShape.hpp"

namespace {

using items_test::GameRun;

// Drives the inventory page and the equipment tutorial through simulated pointer input and
// compares what the page shows with what the hero wears. Open writes a roster and a bag into the
// party record, starts the menu and opens the page; Drop then drags objects, and the tests read
// the slots, the hero's CharacterEquipment, the bag and the messages. The tutorial tests also set
// the stage on the shared TutorialManager, which decides whether drags, tooltips and the Sell
// button respond. PartyMenuBag at the end repeats the basic drag on the party menu, with a run of
// its own for each scene.
class InventoryPageTest : public items_test::WithDataDir {
protected:
    // Owns the world that page and the object pointers in the tests point into, so none of them
    // may be used after the run is reset or replaced.
    std::unique_ptr<GameRun> run;
    InventoryPage* page = nullptr;

    // The hero of roster entry 1 and a bag of (Item ID, level) pairs; the page shows the hero.
    void Open(const std::string& heroClass, const std::vector<std::pair<int32_t, int32_t>>& bag) {
        run = std::make_unique<GameRun>(dir);
        // The roster and the bag are written before the menu opens, so that the page is built from
        // them.
        stage_run::SetRoster({{heroClass, 5}});
        PartyManager& pm = run->Pm();
        // Entries are appended below in bag order, so the list has to start empty for entry k to
        // belong to item k.
        pm.bagStacks.clear();
        for (size_t k = 0; k < bag.size(); ++k) {
            // Bag places count from 1 while the vector counts from 0, hence the + 1 here and for
            // the level.
            pm.bagID(static_cast<int>(k) + 1) = bag[k].first;
            pm.bagUpgrades(static_cast<int>(k) + 1) = bag[k].second;
            // Every item gets one stack in its first counter, whatever its kind. The tests on
            // swapping and unequipping look for that 1 in the hero's stacks.
            pm.bagStacks.push_back({1, 0, 0, 0, 0});
        }
        run->Menu();
        run->OpenInventory();
        page = run->world->FindObjectOfType<InventoryPage>(true);
        // A failing ASSERT leaves only this helper, not the test that called it, which then
        // carries on with page still null.
        ASSERT_TRUE(page);
    }
    // k counts the items now in the bag, not the bag's places. Once the first item is worn,
    // BagObject(0) is the next one; past the end, at() throws.
    GameObject* BagObject(size_t k) { return run->Bag().GetInventoryItems().at(k); }
    // Slot IDs start at 1: the tests use 1 for the weapon, 2 for the head, 3 for the chest and 4
    // for the accessory. The same slot has index slotID - 1 in the hero's Equipment and upgrades.
    EquipmentSlot& Slot(int slotID) { return *page->equipmentSlots[static_cast<size_t>(slotID - 1)]; }
    // Looked up afresh on each call from the first party slot, so the checks read the hero's own
    // component and not the page's view of it.
    CharacterEquipment& Gear() {
        return *GameController::gameController.get()->partySlot(1)->GetComponent<CharacterEquipment>();
    }
    std::string LastMessage() {
        std::string text;
        // Later matches overwrite earlier ones, so the last live message box in the world's list
        // wins. Boxes already marked for destruction are passed over, and with no box the result
        // is empty, which the tests read as no refusal.
        for (const auto& o : run->world->objects())
            if (o->name == "SimpleMessage(Clone)" && !o->destroyPending())
                if (Text* t = o->GetComponentInChildren<Text>(true)) text = t->text;
        return text;
    }
    // Runs one more frame after the drag before the caller looks at the result.
    void Drop(GameObject* item, GameObject* onto) {
        run->Drag(item, onto);
        run->Frames(1);
    }
    // A Knight with the two tutorial swords in the bag, at the equipment tutorial's drag step.
    TutorialManager* AtTheDragStep() {
        // Two swords, so that one is still in the bag after the other has been put on.
        Open("Knight", {{1, 0}, {1, 0}});
        TutorialManager* tm = TutorialManager::tm.get();
        tm->startUpgradeTutorial = true;
        tm->upgradeTutorialStage = 1;
        // The flag and the stage have to be set before this call, which starts the step from them.
        // The frames after it give the step time to appear.
        tm->StartNextDialogue();
        run->Frames(30);
        return tm;
    }
};

// The message doubles as the expected outcome: an empty one means the item ends up in the slot,
// any other text means it stays in the bag.
struct RefusalCase {
    const char* name;
    const char* heroClass;
    int32_t itemID;
    int slotID;
    const char* message;  // "" when it is worn
};

TEST_F(InventoryPageTest, EquipRulesByWeaponFamilyAndArmourClass) {
    const RefusalCase cases[] = {
        {"HeavyHeroLightChest", "Knight", 18, 3, "Can only equip heavy armor"},
        {"LightHeroHeavyChest", "Priest", 4, 3, "Can only equip light armor"},
        {"WrongWeaponFamily", "Knight", 14, 1, "Can't Equip that Item"},
        {"HeadPieceHasNoFamily", "Knight", 3, 2, ""},
        {"AnAccessoryFitsAnyHero", "Priest", 5, 4, ""},
        {"TheKnightsSword", "Knight", 1, 1, ""},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.heroClass, {{c.itemID, 2}});
        GameObject* item = BagObject(0);
        Drop(item, Slot(c.slotID).gameObject());
        EXPECT_EQ(LastMessage(), c.message);
        // Decides the remaining checks. For the Knight with item 18 the text is not empty, so slot
        // 3 must still hold ID 0, Equipment[2] must be null and the bag must keep its one item.
        const bool worn = std::string(c.message).empty();
        EXPECT_EQ(Slot(c.slotID).heldItemID, worn ? c.itemID : 0);
        EXPECT_EQ(Gear().Equipment[static_cast<size_t>(c.slotID - 1)].get(), worn ? item : nullptr);
        EXPECT_EQ(run->Bag().items.size(), worn ? 0u : 1u);
        if (!worn) {
            EXPECT_EQ(item->parent(), run->Bag().backpackSlots->GetChild(0)) << "back in its bag slot";
        }
        // Ends this run before the next Open. The assignment there builds the new run first and
        // destroys the old one afterwards, so without this both would exist at once.
        run.reset();
    }
}

TEST_F(InventoryPageTest, AnItemDroppedOnAnotherSlotIDOrNowhereGoesBack) {
    Open("Knight", {{3, 0}});
    GameObject* helmet = BagObject(0);
    // Remembered before the drag, because the parent is what a drop changes.
    GameObject* home = helmet->parent();
    Drop(helmet, Slot(3).gameObject());
    EXPECT_EQ(helmet->parent(), home);
    // Unlike a wrong weapon or armour class, a slot of another kind turns the helmet away without
    // a message.
    EXPECT_EQ(LastMessage(), "");
    EXPECT_EQ(Slot(3).heldItemID, 0);
    // Released over the page's title: no slot takes it.
    Drop(helmet, run->world->Find("InventoryCanvas/Page/Title"));
    EXPECT_EQ(helmet->parent(), home);
    // Being back under the right parent is not enough; the item must also have its normal size
    // again after the drag.
    EXPECT_EQ(helmet->transform.localScale.x, 1.0f);
}

TEST_F(InventoryPageTest, ANewWeaponSwapsWithTheWornOneWhichKeepsItsLevel) {
    Open("Knight", {{1, 4}, {10, 7}});
    // The first sword leaves the bag here, which makes the other weapon BagObject(0) further down.
    Drop(BagObject(0), Slot(1).gameObject());
    ASSERT_EQ(Slot(1).heldItemID, 1);
    EXPECT_EQ(Gear().upgrades[0], 4);
    GameObject* buster = BagObject(0);
    // Taken before the swap, since the old sword is expected in exactly the place the new weapon
    // leaves.
    GameObject* busterHome = buster->parent();
    Drop(buster, Slot(1).gameObject());
    EXPECT_EQ(Slot(1).heldItemID, 10);
    EXPECT_EQ(Gear().upgrades[0], 7);
    EXPECT_EQ(Gear().stacks[0], 1);  // the buster sword's attack stack
    // Exactly one child: the old sword has moved in and the new weapon has moved out.
    ASSERT_EQ(busterHome->childCount(), 1u);
    Equipment* old = busterHome->GetChild(0)->GetComponent<Equipment>();
    EXPECT_EQ(old->itemID, 1);
    // The level was held by the hero's upgrades while the sword was worn. It has to be the sword's
    // own 4 on return, not the 7 that now stands in that slot.
    EXPECT_EQ(old->upgrades, 4);
    EXPECT_EQ(old->stacksOfDamage, 0);  // a common sword keeps no stacks
}

TEST_F(InventoryPageTest, UnequippingClearsThePlaceAndForArmourItsStacks) {
    Open("Knight", {{8, 3}, {5, 0}});
    Drop(BagObject(0), Slot(3).gameObject());
    // BagObject(0) again, but the chest piece is already worn, so this is the accessory.
    Drop(BagObject(0), Slot(4).gameObject());
    ASSERT_EQ(Slot(3).heldItemID, 8);
    ASSERT_EQ(Slot(4).heldItemID, 5);
    EXPECT_EQ(Gear().upgrades[2], 3);
    // The chest's six counters start at index 12, after six for the weapon and six for the head.
    EXPECT_EQ(Gear().stacks[12], 1);
    const int32_t healthWorn = Gear().health;
    // Makes sure the chest piece gave health at all; otherwise the zero after taking it off would
    // prove nothing.
    EXPECT_GT(healthWorn, 0);
    // Both items are worn at this point, so the first bag place is empty and can take the chest
    // piece.
    GameObject* freeSlot = run->Bag().backpackSlots->GetChild(0);
    Drop(Slot(3).item(), freeSlot);
    EXPECT_EQ(Slot(3).heldItemID, 0);
    EXPECT_FALSE(Gear().Equipment[2]);
    EXPECT_EQ(Gear().upgrades[2], 0);
    // The whole chest group is checked, not only the counter that was 1, because any counter left
    // over would go on adding to the totals.
    for (size_t k = 12; k < 18; ++k) EXPECT_EQ(Gear().stacks[k], 0) << k;
    EXPECT_EQ(Gear().health, 0);
    // The accessory has no stacks: only its place goes.
    Gear().stacks[17] = 0;
    Drop(Slot(4).item(), run->Bag().backpackSlots->GetChild(1));
    EXPECT_FALSE(Gear().Equipment[3]);
    EXPECT_EQ(run->Bag().items.size(), 2u);
    // The statistics line follows.
    EXPECT_EQ(run->world->Find("InventoryCanvas/Page/StatsLine")->GetComponent<Text>()->text, "AP 0 HP 0 Def 0");
}

TEST_F(InventoryPageTest, TheEquipmentTutorialHoldsItemsAndTheTooltip) {
    Open("Knight", {{1, 0}});
    TutorialManager* tm = TutorialManager::tm.get();
    GameObject* sword = BagObject(0);
    // The loop leaves the stage at 3, and the tooltip checks below depend on that.
    for (int stage : {2, 3}) {
        tm->upgradeTutorialStage = stage;
        Drop(sword, Slot(1).gameObject());
        EXPECT_EQ(Slot(1).heldItemID, 0) << stage;
    }
    PointerEventData press;
    sword->GetComponent<Equipment>()->OnPointerDown(press);
    GameObject* tip = run->Bag().toolTip.get();
    ASSERT_TRUE(tip);
    run->Bag().ClearTooltip();
    // A frame passes before the check, so a tooltip that had been marked for destruction would be
    // gone by now.
    run->Frames(1);
    EXPECT_TRUE(run->Bag().toolTip.get()) << "stage 3 keeps the tooltip";
    // At a later stage the same two actions work again: the tooltip closes and the sword can be
    // put on.
    tm->upgradeTutorialStage = 7;
    run->Bag().ClearTooltip();
    run->Frames(1);
    EXPECT_FALSE(run->Bag().toolTip.get());
    Drop(sword, Slot(1).gameObject());
    EXPECT_EQ(Slot(1).heldItemID, 1);
}

TEST_F(InventoryPageTest, TheEquipmentTutorialsFirstStepsTakeWhateverTheHeroCanWear) {
    // A Priest cannot wield the tutorial sword: the staff it can wear completes the first step,
    // and tapping the worn staff the second.
    Open("Priest", {{1, 0}, {14, 0}});
    TutorialManager* tm = TutorialManager::tm.get();
    tm->upgradeTutorialStage = 1;
    tm->startUpgradeTutorial = true;
    // Finds an item by ID because positions in the bag shift as items leave it. Returns null for
    // an item that is worn or absent.
    auto inBag = [&](int32_t id) -> GameObject* {
        for (GameObject* g : run->Bag().GetInventoryItems())
            if (g->GetComponent<Equipment>()->itemID == id) return g;
        return nullptr;
    };
    Drop(inBag(1), Slot(1).gameObject());
    EXPECT_EQ(LastMessage(), "Can't Equip that Item");
    EXPECT_EQ(tm->upgradeTutorialStage, 1) << "a refused drop is no step";
    // The pointer is kept from before the drop: once the staff is worn it is no longer among the
    // bag's items, and inBag(14) would give null.
    GameObject* staff = inBag(14);
    Drop(staff, Slot(1).gameObject());
    ASSERT_EQ(Slot(1).heldItemID, 14);
    EXPECT_EQ(tm->upgradeTutorialStage, 2);
    PointerEventData press;
    // The sword is still in the bag, so pressing it must not count as tapping the worn weapon.
    inBag(1)->GetComponent<Equipment>()->OnPointerDown(press);
    EXPECT_EQ(tm->upgradeTutorialStage, 2) << "a bag item's statistics are not the step";
    staff->GetComponent<Equipment>()->OnPointerDown(press);
    EXPECT_EQ(tm->upgradeTutorialStage, 3);
}

TEST_F(InventoryPageTest, TheTutorialSwordsDragLeadsThePointerToTheWeaponSlotAndBack) {
    Open("Knight", {{1, 0}, {1, 0}});
    TutorialManager* tm = TutorialManager::tm.get();
    tm->upgradeTutorialStage = 1;
    tm->startUpgradeTutorial = true;
    GameObject* sword = tm->TutorialSword();
    ASSERT_EQ(sword, BagObject(0)) << "the first sword of the bag";
    // At stage 1 the tutorial sword carries this handler, which moves the pointer along with the
    // drag. The end of the test shows that at stage 3 it does not.
    TutorialDragHandler* companion = sword->GetComponent<TutorialDragHandler>();
    ASSERT_TRUE(companion);
    GameObject* hand = tm->ShowPointer(TutorialManager::LocalCentreOf(sword) + Vector2{0, TutorialDragHandler::kAbove});
    ASSERT_TRUE(hand);
    run->Frames(1);
    // Reads the position on each call, so the same expression serves before, during and after the
    // drag.
    auto handX = [&] { return hand->GetComponent<RectTransform>()->anchoredPosition.x; };
    const float overSword = TutorialManager::LocalCentreOf(sword).x;
    const float overSlot = TutorialManager::LocalCentreOf(Slot(1).gameObject()).x;
    // The checks below allow half a unit. The two places have to lie well apart, or a pointer that
    // did not move could pass for one that did.
    ASSERT_GT(std::abs(overSlot - overSword), 50.0f);
    EXPECT_NEAR(handX(), overSword, 0.5f);

    // A drag that ends on no slot: the pointer goes ahead at the first movement, only once,
    // and comes back above the sword when the sword is back in its place.
    ui::PointerSystem pointer(*run->world);
    pointer.feedInput = false;
    // Fixed before the drag starts, because the sword's own rectangle moves with the pointer.
    const Vector2 from = ComputeRect(sword).center();
    pointer.PointerDown(from);
    pointer.PointerMove(from + Vector2{30, 30});  // the drag begins
    pointer.PointerMove(from + Vector2{40, 40});
    EXPECT_TRUE(companion->hasMoved);
    EXPECT_NEAR(handX(), overSlot, 0.5f);
    // Puts the hand somewhere else on purpose. If the next movement placed it again, it would jump
    // back to the weapon slot.
    hand->GetComponent<RectTransform>()->anchoredPosition.x = 0;
    pointer.PointerMove(from + Vector2{60, 60});
    EXPECT_NEAR(handX(), 0, 0.5f) << "only the first movement of a drag moves it";
    // A point near the corner of the screen, where no slot takes the sword.
    pointer.PointerMove({5, 5});
    pointer.PointerUp({5, 5});
    run->Frames(1);
    // Cleared with the end of the drag, so the next drag can send the pointer ahead once more.
    EXPECT_FALSE(companion->hasMoved);
    EXPECT_TRUE(sword->parent()->GetComponent<InventorySlot>()) << "no slot took it: back in the bag";
    EXPECT_NEAR(handX(), overSword, 0.5f);
    EXPECT_EQ(tm->upgradeTutorialStage, 1);

    // On the weapon slot it is the step; at later steps the companion no longer comes.
    Drop(sword, Slot(1).gameObject());
    EXPECT_EQ(tm->upgradeTutorialStage, 2);
    tm->upgradeTutorialStage = 3;
    GameObject* second = BagObject(0);
    ASSERT_NE(second, sword);
    // Forgets the sword that is now worn, so that the next call has to choose one from the bag.
    tm->tutorialSword1 = {};
    EXPECT_EQ(tm->TutorialSword(), second);
    EXPECT_FALSE(second->GetComponent<TutorialDragHandler>());
}

// The equipment tutorial's steps stand on the bag page: its blocker leaves the sword and the
// weapon slot within reach, and the upgrade step's hole and pointer are on the open tooltip's
// upgrade button.
TEST_F(InventoryPageTest, TheEquipmentTutorialsStepsLeaveTheBagPageWithinReach) {
    TutorialManager* tm = AtTheDragStep();
    // Takes what a tap on the control's centre would hit and climbs its parents, since the object
    // hit may be a child of the control. Anything lying over the control makes this false.
    auto reachable = [&](GameObject* control) {
        bool reached = false;
        for (GameObject* g = ui::HitTest(*run->world, ComputeRect(control).center()); g; g = g->parent())
            reached = reached || g == control;
        return reached;
    };
    // Without the blocker on screen, the reach checks that follow would hold trivially.
    ASSERT_TRUE(tm->BlockerShown());
    GameObject* sword = tm->TutorialSword();
    ASSERT_TRUE(sword);
    EXPECT_TRUE(reachable(sword));
    EXPECT_TRUE(reachable(Slot(1).gameObject()));
    Drop(sword, Slot(1).gameObject());
    ASSERT_EQ(tm->upgradeTutorialStage, 2);
    PointerEventData press;
    // The sword is worn by now, and tapping it is what moves the tutorial from stage 2 to 3 and
    // opens the box.
    sword->GetComponent<Equipment>()->OnPointerDown(press);
    ASSERT_EQ(tm->upgradeTutorialStage, 3);
    run->Frames(1);
    GameObject* tip = run->Bag().toolTip.get();
    ASSERT_TRUE(tip);
    GameObject* upgrade = tip->Find("UpgradeButton");
    ASSERT_TRUE(upgrade);
    const Rect r = ComputeRect(upgrade);
    // BlockerFocus is measured from the middle of the canvas and the rectangle from its corner, so
    // half the canvas is added. On a canvas 1000 wide, a focus of x = -100 is compared as 400.
    EXPECT_TRUE(r.Contains(tm->BlockerFocus() + ui::ScreenCanvasSize() * 0.5f)) << "the hole lies over the upgrade button";
    GameObject* hand = tm->pointerInstance();
    ASSERT_TRUE(hand);
    // The same shift for the hand, on x only: it stands above the button, so its height is not
    // expected to lie inside the rectangle.
    const float x = hand->GetComponent<RectTransform>()->anchoredPosition.x + ui::ScreenCanvasSize().x * 0.5f;
    EXPECT_TRUE(x >= r.x && x <= r.x + r.width) << "the pointer stands above the upgrade button";
}

// While the upgrade step shows, the Sell button of any item box takes no tap; the next step
// gives it back, to the open box and to the next one.
TEST_F(InventoryPageTest, TheUpgradeStepHoldsTheSellButtonUntilItIsDone) {
    TutorialManager* tm = AtTheDragStep();
    GameObject* sword = tm->TutorialSword();
    ASSERT_TRUE(sword);
    Drop(sword, Slot(1).gameObject());
    PointerEventData press;
    sword->GetComponent<Equipment>()->OnPointerDown(press);
    ASSERT_EQ(tm->upgradeTutorialStage, 3);
    // The worn sword's box has no Sell; the other sword's box has one.
    GameObject* other = BagObject(0);
    ASSERT_NE(other, sword);
    other->GetComponent<Equipment>()->OnPointerDown(press);
    run->Frames(1);
    // Looks the button up each time, because pressing an item can replace the open box and a kept
    // pointer would then be stale. Null means no box, no Sell button or a hidden one.
    auto sellButton = [&]() -> Button* {
        GameObject* tip = run->Bag().toolTip.get();
        GameObject* sell = tip ? tip->Find("SellButton") : nullptr;
        return sell && sell->activeInHierarchy() ? sell->GetComponent<Button>() : nullptr;
    };
    ASSERT_TRUE(sellButton());
    EXPECT_FALSE(sellButton()->interactable);
    // Press reports whether the tap was taken. The bag is counted as well, to show that the item
    // was not sold.
    EXPECT_FALSE(sellButton()->Press()) << "a tap on Sell does nothing at the upgrade step";
    EXPECT_EQ(run->Bag().GetInventoryItems().size(), 1u);
    // Finishes the upgrade step while the other sword's box is still open; that box must change
    // without being opened again.
    tm->UpgradeTutorialButtonClicked();
    EXPECT_TRUE(sellButton()->interactable) << "the next step gives the open box's Sell back";
    // A box opened after the step must not bring the hold back with it.
    other->GetComponent<Equipment>()->OnPointerDown(press);
    run->Frames(1);
    ASSERT_TRUE(sellButton());
    EXPECT_TRUE(sellButton()->interactable);
}

// An item's box stays wholly on the screen wherever the item is pressed, on a 16:9 screen and on
// a 19.5:9 phone: at the bag's top row it would otherwise open past the top edge.
TEST_F(InventoryPageTest, AnItemsBoxStaysOnTheScreenFromTheBagsTopAndBottomRows) {
    for (float aspect : {16.0f / 9.0f, 19.5f / 9.0f}) {
        SCOPED_TRACE(aspect);
        // Set before Open, so the page is laid out for this shape from its first frame.
        ScreenShape shape(aspect);
        // Eighteen items fill the bag, so the first and the last place both have one to press.
        Open("Knight", std::vector<std::pair<int32_t, int32_t>>(18, {1, 0}));
        run->Frames(5);
        GameObject* slots = run->world->Find("InventoryCanvas/Page/BagSlots");
        ASSERT_TRUE(slots);
        const Vector2 screen = ui::ScreenCanvasSize();
        for (size_t slot : {size_t{0}, slots->childCount() - 1}) {
            SCOPED_TRACE(slot);
            GameObject* place = slots->GetChild(slot);
            ASSERT_TRUE(place && place->childCount() > 0) << "an item in the bag's slot";
            GameObject* item = place->GetChild(0);
            PointerEventData press;
            // The press carries the item's real position, as a finger's would, so that the box
            // opens where it would for a player at that place.
            press.position = press.pressPosition = ComputeRect(item).center();
            item->GetComponent<Equipment>()->OnPointerDown(press);
            run->Frames(1);
            GameObject* tip = run->Bag().toolTip.get();
            ASSERT_TRUE(tip);
            const Rect r = ComputeRect(tip);
            // Half a unit of tolerance absorbs rounding in the layout.
            EXPECT_GE(r.x, -0.5f);
            EXPECT_GE(r.y, -0.5f);
            EXPECT_LE(r.x + r.width, screen.x + 0.5f);
            // The y axis runs upwards here, so the top edge of the box is r.y plus its height and
            // the screen's top is screen.y.
            EXPECT_LE(r.y + r.height, screen.y + 0.5f) << "the box runs past the top of the screen";
        }
    }
}

TEST_F(InventoryPageTest, ATapOnABagItemOpensItsBoxWithinReachOverTheBag) {
    Open("Knight", {{1, 0}, {1, 0}});
    run->Frames(5);
    GameObject* item = nullptr;
    // Takes the first visible item that is not worn. A worn one will not do, since its box has no
    // Sell button.
    for (auto* e : run->world->FindObjectsOfType<Equipment>())
        if (e->gameObject()->activeInHierarchy() && !Inventory::IsWorn(*e->gameObject())) {
            item = e->gameObject();
            break;
        }
    ASSERT_TRUE(item) << "no item in the bag";
    PointerEventData press;
    press.position = press.pressPosition = ComputeRect(item).center();
    item->GetComponent<Equipment>()->OnPointerDown(press);
    run->Frames(2);
    GameObject* tip = run->Bag().toolTip.get();
    ASSERT_TRUE(tip) << "the press opened no box";
    for (const char* name : {"UpgradeButton", "SellButton"}) {
        GameObject* button = tip->Find(name);
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->activeInHierarchy()) << name;
        // The hit may be a child of the button, so the parents are searched too. Finding something
        // else means that an object of the page lies over the box.
        bool reached = false;
        for (GameObject* g = ui::HitTest(*run->world, ComputeRect(button).center()); g; g = g->parent())
            reached = reached || g == button;
        EXPECT_TRUE(reached) << "a tap on the box's " << name << " lands on something else";
    }
}

}  // namespace

namespace {
// The party menu's equipment page on the map and on the main menu: the bag beside the worn
// items, filled from the record, and a drag from it onto the weapon slot equips the item.
class PartyMenuBag : public items_test::WithDataDir {};

TEST_F(PartyMenuBag, TheEquipmentTabShowsTheBagOnTheMapAndTheMainMenu) {
    struct Case {
        int scene;
        const char* opener;
    } cases[] = {{scenes::kWorldMap, "Canvas/CharacterMenuButton"}, {scenes::kMainMenu, "Canvas/Buttons/CharacterMenuButton"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        // Each scene gets its own folder, so what the first run saves cannot turn up in the
        // second.
        GameRun run(dir / std::to_string(c.scene));
        stage_run::SetRoster({{"Knight", 5}});
        AsReturningPlayer();
        PartyManager& pm = run.Pm();
        pm.bagStacks.clear();
        pm.bagID(1) = TutorialManager::kTutorialSwordID;
        pm.bagID(2) = 19;
        // Empties the other places, so that the count of two items below is exact.
        for (int k = 3; k <= 18; ++k) pm.bagID(k) = 0;
        // The bag is written before the scene loads, as the page takes its items from the record.
        run.world->LoadSceneNow(c.scene);
        run.Frames(3);
        ASSERT_TRUE(ui::ClickPath(*run.world, c.opener));
        run.Frames(3);
        GameObject* bagSlots = run.world->Find("CharacterMenu/Body/Pages/InventoryPage/BagSlots");
        ASSERT_TRUE(bagSlots);
        ASSERT_TRUE(bagSlots->activeInHierarchy()) << "the equipment page opens first, with its bag";
        // The inventory must have switched to this page's places; GetInventoryItems and the drag
        // below depend on them.
        EXPECT_EQ(run.Bag().backpackSlots.get(), bagSlots);
        std::vector<GameObject*> items = run.Bag().GetInventoryItems();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0]->GetComponent<Equipment>()->itemID, TutorialManager::kTutorialSwordID);
        EXPECT_EQ(items[0]->parent(), bagSlots->GetChild(0));
        // Drag the sword onto the weapon slot of the frame beside it.
        GameObject* frame = run.world->Find("CharacterMenu/Body/Pages/InventoryPage/PlaceHolderPanel");
        ASSERT_TRUE(frame && frame->GetChild(0));
        // The weapon slot has no path of its own here and is reached as the first child three
        // levels down. The check after it catches a change in the frame's layout.
        GameObject* weapon = frame->GetChild(0)->GetChild(0)->GetChild(0);
        ASSERT_TRUE(weapon && weapon->GetComponent<EquipmentSlot>());
        {
            // As a finger drags, a frame at a time: the press's tooltip is gone before the drop.
            ui::PointerSystem pointer(*run.world);
            pointer.feedInput = false;
            // Both centres are taken before the press, because the sword's rectangle moves once
            // the drag begins.
            const Vector2 a = ComputeRect(items[0]).center(), b = ComputeRect(weapon).center();
            pointer.PointerDown(a);
            run.Frames(1);
            // A short movement first, so that the drag has begun before the pointer jumps to the
            // slot.
            pointer.PointerMove({a.x + 30, a.y + 30});
            run.Frames(1);
            pointer.PointerMove(b);
            run.Frames(1);
            pointer.PointerUp(b);
            run.Frames(2);
        }
        EXPECT_EQ(items[0]->parent(), weapon) << "worn";
        ASSERT_TRUE(ui::ClickPath(*run.world, "CharacterMenu/Body/Header/SaveButton"));
        run.Frames(2);
        // Item 19 was in place 2 of the record. With the sword worn it is the only one left, so
        // after saving it stands in place 1 and place 2 is 0.
        EXPECT_EQ(pm.bagID(1), 19) << "the bag saved as the page showed it";
        EXPECT_EQ(pm.bagID(2), 0);
        GameObject* knight = GameController::gameController.get()->party1.get();
        ASSERT_TRUE(knight);
        // Checks the hero in the party as well as the page, since a sword sitting under the slot
        // does not by itself prove that the hero wears it.
        GameObject* worn = knight->GetComponent<CharacterEquipment>()->Equipment[0].get();
        ASSERT_TRUE(worn);
        EXPECT_EQ(worn->GetComponent<Equipment>()->itemID, TutorialManager::kTutorialSwordID);
    }
}
}  // namespace
