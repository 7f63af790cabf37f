// The tutorial on the real title screen: the stages the scene loads raise, the pop-ups they
// build, stage 33's two OK buttons, the equipment tutorial after a restart, the sword gift, the
// helpers of the scripted battles and the widgets.
#include <gtest/gtest.h>

#include "battle/BattleManager.hpp"
#include "battle/SpellBarManager.hpp"
#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "core/PlayerData.hpp"
#include "core/SceneIndex.hpp"
#include "flow/BattleFlow.hpp"
#include "flow/RosterFlow.hpp"
#include "frontend/story/StoryManager.hpp"
#include "frontend/tutorial/TutorialHelpers.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "frontend/tutorial/TutorialPopups.hpp"
#include "frontend/tutorial/TutorialWidgets.hpp"
#include "core/MoneyManager.hpp"
#include "items/Inventory.hpp"
#include "party/HireButton.hpp"
#include "party/ListFrame.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ScreenShape.hpp"
#include "tests/support/TitleWorld.hpp"

namespace {
// Drives the tutorial through a running game world: a test sets the stage counters in tm and the
// party record in pm, loads a scene or presses a control, then reads back the stage and what is on
// screen. TutorialWorld adds the steps for this, from loading and reading the tutorial canvas to
// tapping and hit testing at screen positions. Where a load is meant to raise a stage, the
// counters are set before it. The main and the equipment tutorial count their stages apart, so a
// test of one often parks the other at its finished value.
struct TutorialWorld : test_support::TitleWorld {
    void Load(int buildIndex) {
        w->LoadSceneNow(buildIndex);
        w.Frames(1);
    }
    // The text of every pop-up in the tutorial layer, in the order they were built.
    std::vector<std::string> Popups() const {
        std::vector<std::string> out;
        // An object marked for destruction can still be listed among the children, so without the
        // destroyPending check a replaced pop-up would be counted beside its successor.
        for (GameObject* g : tm->tutorialCanvas->children())
            if (g->name == "TutorialDialogue(Clone)" && !g->destroyPending())
                out.push_back(g->GetComponentInChildren<Text>(true)->text);
        return out;
    }
    // Gives the latest pop-up, or an empty string when there is none, so expected values can write
    // "no pop-up" as "". It hides older ones; a test that must rule out leftovers compares Popups
    // instead.
    std::string Popup() const {
        const auto all = Popups();
        return all.empty() ? "" : all.back();
    }
    // The buttons come in the order they were built: front is the oldest and back the latest,
    // which matters when both tutorials show an OK at once.
    std::vector<GameObject*> OkButtons() const {
        std::vector<GameObject*> out;
        for (GameObject* g : tm->tutorialCanvas->children())
            if (g->name == "TutorialOKButton(Clone)" && !g->destroyPending()) out.push_back(g);
        return out;
    }
    // Presses the latest OK button as a tap on its centre would.
    void PressOk() {
        w.Frames(1);  // its buttons listen from their first frame
        const auto oks = OkButtons();
        // A failed ASSERT leaves only PressOk; the calling test runs on, and its next expectations
        // then fail as well.
        ASSERT_FALSE(oks.empty());
        // ClickAt returns the object it clicked, so this also fails when something else covers the
        // button's centre, which a direct Press would not notice.
        ASSERT_EQ(ui::ClickAt(*w, ComputeRect(oks.back()).center()), oks.back());
        w.Frames(1);
    }
    // The first tutorial done and stage 2 cleared: the equipment tutorial's gift waits at the map.
    void AfterStageTwo() {
        // The equipment counter is left at its starting stage, because the gift and its first step
        // belong to stage 0 of that tutorial.
        tm->tutorialStage = TutorialManager::kFinished;
        pm->levelsCleared = 2;
    }
    // Loads the map and lets its first second run.
    void VisitTheMap() {
        Load(scenes::kWorldMap);
        w.Frames(60);
    }
    int SwordsInRecord() {
        int n = 0;
        // Bag slots are numbered from 1 to 18, and each comparison adds 0 or 1. The count reads
        // the party record, so it needs no bag page and works on the map too.
        for (int k = 1; k <= 18; ++k) n += pm->bagID(k) == TutorialManager::kTutorialSwordID;
        return n;
    }
    // A tap at the control's centre would reach it (or a child of it).
    bool Reachable(const std::string& path) {
        GameObject* control = w->Find(path);
        // A missing or hidden control counts as out of reach, so an expectation that it is
        // reachable also proves that it exists and is shown.
        if (!control || !control->activeInHierarchy()) return false;
        // The hit may be a label or icon inside the control, so the walk climbs its parents. A hit
        // on something else, such as a blocker panel, climbs to the root without meeting the
        // control and gives false.
        for (GameObject* g = ui::HitTest(*w, ComputeRect(control).center()); g; g = g->parent())
            if (g == control) return true;
        return false;
    }
    bool Logged(const std::string& part) const {
        for (const std::string& l : w.world->services().logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// One scene load to try: the state before it, and the stage and pop-up expected after it. The two
// results are checked apart, since stage 0 on the map shows a text without advancing, while stage
// 36 with 20 levels cleared advances without showing one.
struct GateCase {
    const char* name;
    int32_t stage;
    int32_t cleared;
    int scene;
    int32_t expected;
    const char* popup;  // the pop-up left on screen, "" for none
};

TEST(TutorialGating, SceneLoadsRaiseTheStagesTheirChecksName) {
    // Neighbouring rows change one value to pin down a condition. With 20 levels cleared, stage 36
    // stops at 37 on the map; with 30, the same load runs on to 38 and shows its text; on the main
    // menu it stays at 36 even with 30.
    const GateCase cases[] = {
        {"FirstMapVisit", 0, 0, scenes::kWorldMap, 0, "Tap on an area on the map to select a stage"},
        {"FirstStageElsewhereShowsNothing", 0, 0, scenes::kMainMenu, 0, ""},
        {"RecruitDoneOnTheMap", 14, 1, scenes::kWorldMap, 15, "Open the Party Menu with this button."},
        {"PartyMenuStepBackOnTheMainMenu", 15, 1, scenes::kMainMenu, 14, ""},
        {"SecondAreaAt20", 34, 20, scenes::kWorldMap, 35, "Ashe Mountain\nis now available!"},
        {"NotYet20", 35, 19, scenes::kWorldMap, 35, ""},
        {"TwoStagesInOneLoad", 36, 30, scenes::kWorldMap, 38, "Gor'nok Tundra\nis now available!"},
        {"ThirtySixAt20ShowsNothing", 36, 20, scenes::kWorldMap, 37, ""},
        {"ThirdAreaAt30", 38, 30, scenes::kWorldMap, 39, "You can now fight the Bone Dragon, a 10 man battle."},
        {"MilestonesOnlyOnTheMap", 36, 30, scenes::kMainMenu, 36, ""},
        {"FortyOnAnyScene", 40, 40, scenes::Stage(3), 41, "Congratulations on clearing 5 man mode! "},
        {"FortyNeedsForty", 40, 39, scenes::kWorldMap, 40, ""},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own world, so no stage or pop-up of the row before can reach it.
        TutorialWorld t;
        t.tm->tutorialStage = c.stage;
        // With the equipment tutorial finished, none of its pop-ups can mix with the one the row
        // expects.
        t.tm->upgradeTutorialStage = TutorialManager::kUpgradeFinished;
        t.pm->levelsCleared = c.cleared;
        t.Load(c.scene);
        EXPECT_EQ(t.tm->tutorialStage, c.expected);
        EXPECT_EQ(t.Popup(), c.popup);
        EXPECT_LE(t.Popups().size(), 1u) << "every advance replaces the pop-up before it";
    }
}

TEST(TutorialGating, TheMainMenuSendsThePartyMenuStepBackToTheMap) {
    TutorialWorld t;
    t.tm->tutorialStage = 15;
    t.tm->upgradeTutorialStage = TutorialManager::kUpgradeFinished;
    t.pm->levelsCleared = 1;
    // Going back to the main menu lowers the stage from 15 to 14, so the next map load can raise
    // it again and rebuild the pop-up. If it stayed at 15, that load would have no stage to raise.
    t.Load(scenes::kMainMenu);
    EXPECT_EQ(t.tm->tutorialStage, 14);
    t.Load(scenes::kWorldMap);
    EXPECT_EQ(t.tm->tutorialStage, 15);
    EXPECT_EQ(t.Popup(), "Open the Party Menu with this button.");
}

TEST(TutorialGating, StageThirtyThreesFirstOkShowsTheHardModeNoticeWhoseOkAdvances) {
    TutorialWorld t;
    t.tm->upgradeTutorialStage = TutorialManager::kUpgradeFinished;
    t.pm->levelsCleared = 12;
    t.Load(scenes::kWorldMap);
    // Set after the load, so that the step from 32 to 33 and the unlocking of auto battle come
    // from TutorialButtonClicked and not from the scene load.
    t.tm->tutorialStage = 32;
    t.tm->TutorialButtonClicked();
    EXPECT_EQ(t.tm->tutorialStage, 33);
    EXPECT_TRUE(t.gc->allowAutoBattle);
    EXPECT_EQ(t.Popup(), "You can now use auto mode in battle. use auto mode to farm experience or items.");
    t.PressOk();
    EXPECT_EQ(t.tm->tutorialStage, 33) << "the first OK only shows the notice";
    // Comparing the whole list shows that the auto mode pop-up has gone, not just that the notice
    // is the latest one.
    EXPECT_EQ(t.Popups(), std::vector<std::string>{"Hard Mode is now available, change difficulty on the stage select menu."});
    t.PressOk();
    EXPECT_EQ(t.tm->tutorialStage, 34);
    EXPECT_TRUE(t.Popups().empty());
}

TEST(TutorialGating, TheStoryOnTheMapCompletesStageThirtyOneAndShowsThirtyTwoAgain) {
    TutorialWorld t;
    t.tm->upgradeTutorialStage = TutorialManager::kUpgradeFinished;
    t.tm->tutorialStage = 31;
    t.pm->levelsCleared = 10;
    t.Load(scenes::kWorldMap);
    StoryManager* sm = StoryManager::sm.get();
    // The first call completes stage 31 and shows the pop-up of 32. The second finds stage 32
    // already reached, so it must replace that pop-up without advancing again.
    sm->checkForTutorialDialogues();
    EXPECT_EQ(t.tm->tutorialStage, 32);
    EXPECT_EQ(t.Popups(), std::vector<std::string>{"Badlands Desert\nis now available!"});
    sm->checkForTutorialDialogues();
    EXPECT_EQ(t.tm->tutorialStage, 32);
    EXPECT_EQ(t.Popups().size(), 1u) << "built again, not twice";
    // A pop-up on the map must not hold the game, unlike those of the scripted battles, after
    // which frozen is expected to be true.
    EXPECT_FALSE(GameController::frozen);
}

TEST(TutorialGating, TheRecruitsEntryCompletesStageNineteenAndTheFirstEntryWaitsAtTwenty) {
    TutorialWorld t;
    t.tm->upgradeTutorialStage = TutorialManager::kUpgradeFinished;
    // Two heroes are needed: the party list follows the roster, so child 0 is the Knight and child
    // 1 the Priest who plays the recruit.
    stage_run::SetRoster({{"Knight", 2}, {"Priest", 1}});
    t.Load(scenes::kMainMenu);
    t.w.Frames(2);
    GameObject* list = t.w->FindWithTag("PartyList");
    ASSERT_TRUE(list);
    ASSERT_GE(list->childCount(), 2u);
    t.tm->tutorialStage = 18;
    t.tm->TutorialButtonClicked();
    EXPECT_EQ(t.Popup(), "Select your new Priest.");
    Button* first = list->GetChild(0)->GetComponentInChildren<Button>(true);
    Button* recruit = list->GetChild(1)->GetComponentInChildren<Button>(true);
    ASSERT_TRUE(first && recruit);
    // At stage 19 the Knight's entry must not count as the selection; only the recruit's entry
    // moves the stage to 20.
    first->Press();
    EXPECT_EQ(t.tm->tutorialStage, 19);
    recruit->Press();
    EXPECT_EQ(t.tm->tutorialStage, 20);
    EXPECT_FALSE(first->interactable);
    ListFrame* firstDrag = list->GetChild(0)->GetComponent<ListFrame>();
    EXPECT_FALSE(firstDrag->enabled()) << "nor can the first entry be dragged";
    EXPECT_TRUE(list->GetChild(1)->GetComponent<ListFrame>()->enabled());
    // The Knight's slot takes no tap either: it would empty slot 1 instead of filling slot 2.
    GameObject* slots = t.w->FindWithTag("Menu")->Find("Body/Pages/FormationPage/FiveMan");
    ASSERT_TRUE(slots);
    Button* firstSlot = slots->GetChild(0)->GetComponent<Button>();
    ASSERT_TRUE(firstSlot);
    EXPECT_FALSE(firstSlot->interactable);
    EXPECT_TRUE(slots->GetChild(1)->GetComponent<Button>()->interactable);
    recruit->Press();
    EXPECT_EQ(t.tm->tutorialStage, 20) << "the listener acts at stage 19 only";
    // Leaving stage 20 must give back all that it locked: the entry's button, its dragging and the
    // Knight's slot. Otherwise the first hero could no longer be chosen or moved.
    t.tm->TutorialButtonClicked();
    EXPECT_TRUE(first->interactable);
    EXPECT_TRUE(firstDrag->enabled());
    EXPECT_TRUE(firstSlot->interactable);
}

// The tutorial's first hire: the shop cannot be closed before it, closes after it, and on the
// map the party menu's step follows at once (the main menu leaves it to the next map visit).
TEST(TutorialGating, TheFirstHireHoldsTheShopOpenAndClosesIt) {
    struct Case {
        const char* name;
        int scene;
        int32_t after;
    };
    for (const Case& c : {Case{"OnTheMap", scenes::kWorldMap, 15}, Case{"OnTheMainMenu", scenes::kMainMenu, 14}}) {
        SCOPED_TRACE(c.name);
        TutorialWorld t;
        t.tm->upgradeTutorialStage = TutorialManager::kUpgradeFinished;
        // The scene loads at stage 12 and the stage is then set by hand, so the test starts at the
        // hire without playing the steps before it.
        t.tm->tutorialStage = 12;
        t.pm->levelsCleared = 1;
        t.Load(c.scene);
        GameObject* shop = t.w->FindWithTag("Shop");
        ASSERT_TRUE(shop);
        GameObject* close = shop->Find("Panel/SaveAndClose");
        t.tm->tutorialStage = 13;  // what the store step leaves
        MoneyManager* wallet = MoneyManager::mm.get();
        // With no gold the close button must stay, or a player who cannot afford a hero would be
        // shut in. The wallet then gets exactly the Knight's price, the smallest sum at which the
        // hire is possible and the button has to go.
        wallet->currentGold = 0;
        ui::ClickPath(*t.w, c.scene == scenes::kWorldMap ? "Canvas/StoreButton" : "Canvas/Buttons/ShopButton");
        t.w.Frames(2);
        ASSERT_TRUE(shop->GetComponent<Canvas>()->enabled());
        EXPECT_TRUE(close->activeSelf()) << "a player who can pay for nobody may leave";
        HireButton* knight = shop->Find("Panel/Hire/HireKnight")->GetComponent<HireButton>();
        wallet->currentGold = knight->Price();
        t.w.Frames(1);
        EXPECT_FALSE(close->activeSelf()) << "no way out of the shop before the hire";
        t.tm->tutorialStage = 14;
        // This click only opens the confirm box; the hire happens on its first button. The frame
        // in between lets the new box start listening for taps.
        knight->OnButtonClick();
        t.w.Frames(1);
        ASSERT_TRUE(ui::ClickPath(*t.w, "ShopCanvas/ConfirmBox(Clone)/Buttons/FirstButton"));
        t.w.Frames(2);
        EXPECT_EQ(t.pm->char2class, "Knight");
        EXPECT_FALSE(shop->GetComponent<Canvas>()->enabled()) << "the hire closes the shop";
        EXPECT_TRUE(close->activeSelf()) << "and the shop closes again from now on";
        EXPECT_EQ(t.tm->tutorialStage, c.after);
    }
}

// Every row the map builds, and every row of the party menu opened from the map, finds the
// controls it points at there.
TEST(TutorialPopups, TheMapsStepsFindTheirControlsOnTheMap) {
    TutorialWorld t;
    t.tm->upgradeTutorialStage = TutorialManager::kUpgradeFinished;
    t.tm->tutorialStage = TutorialManager::kFinished;
    t.Load(scenes::kWorldMap);
    const TutorialPopupTable* table = t.tm->gameObject()->GetComponentInChildren<TutorialPopupTable>(true);
    ASSERT_TRUE(table);
    int checked = 0;
    for (const TutorialPopupRow& row : table->rows) {
        // Picks the rows whose controls exist on the map: stage 0 of the equipment tutorial, and
        // stages up to 1 and from 12 to 23 of the main one. A row moved to another scene has to be
        // matched here.
        const bool onTheMap = row.equipment ? row.stage == 0 : (row.stage <= 1 || (row.stage >= 12 && row.stage <= 23));
        if (!onTheMap) continue;
        std::vector<const TutorialPlace*> places;
        if (row.blocker) places.push_back(&row.blocker->place);
        if (row.pointer) places.push_back(&row.pointer->place);
        if (row.pointer2) places.push_back(&row.pointer2->place);
        for (const TutorialPlace* p : places) {
            // Fixed places have no control to look up, and the targets blocker and popup are left
            // out too, since this test shows no step that would put them on screen.
            if (p->fixed || p->target == "blocker" || p->target == "popup") continue;
            EXPECT_TRUE(FindTutorialTarget(*t.w, p->target)) << "stage " << row.stage << ": " << p->target;
            ++checked;
        }
    }
    // The lower bound keeps the test from passing with nothing checked, for instance when the
    // filter above matches no rows.
    EXPECT_GE(checked, 15);
}

// ---------------------------------------------------------------- equipment tutorial

TEST(EquipmentTutorial, AfterARestartEachStageShowsItsStepAndTheOkStepsStillAdvance) {
    // The index is the equipment stage, so the empty first entry only moves stage 1 to index 1.
    const char* texts[] = {
        "",
        "Drag the sword to the Weapon slot to equip it.",
        "Tap the sword to see stats",
        "Tap 'Upgrade' to improve the sword",
        "You can combine items that are the same to create stronger versions. Select the Iron Sword to consume it.",
        "The swords' stats are increased and it has become a +1 sword. Armor and weapons can be upgraded to +10.",
        "Accessory slot items can not be upgraded.",
    };
    for (int32_t stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        TutorialWorld t;
        t.Load(scenes::kMainMenu);
        PlayerData saved;
        saved.char1class = "Knight";
        saved.char1ID = 1;
        saved.unitIDCount = 2;
        saved.levelsCleared = 4;
        saved.tutorialStage = TutorialManager::kFinished;
        saved.upgradeTutorialStage = stage;
        // The save is pulled in after the main menu has loaded, so the step has to be resumed in a
        // scene that is already on show. The saved record brings only the stage;
        // startUpgradeTutorial belongs to the run and must be set again from it.
        flow::PullData(*t.pm, saved);
        EXPECT_TRUE(t.tm->startUpgradeTutorial);
        // The step is done on the bag page: until it opens, the main menu stays within reach.
        EXPECT_EQ(t.Popup(), "");
        EXPECT_FALSE(t.tm->BlockerShown());
        ASSERT_TRUE(t.Reachable("Canvas/Buttons/InventoryButton"));
        ASSERT_TRUE(ui::ClickPath(*t.w, "Canvas/Buttons/InventoryButton"));
        t.w.Frames(1);
        EXPECT_EQ(t.Popup(), texts[stage]);
        // Stages 5 and 6 only explain something and advance by their OK, from 5 to 6 and from 6 to
        // 7. The earlier ones wait for an action on the sword, so there is no OK to press.
        if (stage >= 5) {
            t.PressOk();
            EXPECT_EQ(t.tm->upgradeTutorialStage, stage + 1);
        }
    }
}

// The equipment tutorial starts on the map, whose party menu has no bag: its steps wait for
// the main menu's bag page, and no step ever leaves the player without a control to go on with.
TEST(EquipmentTutorial, FromTheMapToTheBagPageEveryStepLeavesAWayOn) {
    TutorialWorld t;
    stage_run::SetRoster({{"Knight", 3}});
    t.AfterStageTwo();
    t.VisitTheMap();
    ASSERT_TRUE(t.Reachable("Canvas/CharacterMenuButton"));
    // Opening the party menu is the action that equipment stage 0 asks for, so this tap moves the
    // counter to 1, whose controls exist only on the bag page.
    ASSERT_TRUE(ui::ClickPath(*t.w, "Canvas/CharacterMenuButton"));
    t.w.Frames(30);
    ASSERT_EQ(t.tm->upgradeTutorialStage, 1);
    EXPECT_EQ(t.Popup(), "") << "the map shows no step whose controls are on the bag page";
    EXPECT_FALSE(t.tm->BlockerShown());
    EXPECT_TRUE(t.Reachable("CharacterMenu/Body/Header/SaveButton"));
    ASSERT_TRUE(ui::ClickPath(*t.w, "CharacterMenu/Body/Header/SaveButton"));
    t.w.Frames(2);
    EXPECT_TRUE(t.Reachable("Canvas/BackButton"));

    // The main menu points the way to the bag, and every control stays within reach.
    t.Load(scenes::kMainMenu);
    t.w.Frames(2);
    EXPECT_FALSE(t.tm->BlockerShown());
    EXPECT_TRUE(t.Reachable("Canvas/Buttons/WorldMapButton"));
    ASSERT_TRUE(t.Reachable("Canvas/Buttons/InventoryButton"));
    GameObject* hand = t.tm->pointerInstance();
    ASSERT_TRUE(hand);
    const Rect bagButton = ComputeRect(t.w->Find("Canvas/Buttons/InventoryButton"));
    // anchoredPosition counts from the middle of the canvas and ComputeRect from its left edge, so
    // half the width is added. On a canvas 1920 wide, an anchored x of -500 becomes 460.
    const float handX = hand->GetComponent<RectTransform>()->anchoredPosition.x + ui::ScreenCanvasSize().x * 0.5f;
    EXPECT_TRUE(handX >= bagButton.x && handX <= bagButton.x + bagButton.width) << "the pointer stands over the bag's button";

    // On the bag page the step shows; closing the page takes it away with its blocker.
    ASSERT_TRUE(ui::ClickPath(*t.w, "Canvas/Buttons/InventoryButton"));
    t.w.Frames(30);
    EXPECT_EQ(t.Popup(), "Drag the sword to the Weapon slot to equip it.");
    EXPECT_TRUE(t.tm->BlockerShown());
    ASSERT_TRUE(t.Reachable("InventoryCanvas/Page/SaveAndClose"));
    ASSERT_TRUE(ui::ClickPath(*t.w, "InventoryCanvas/Page/SaveAndClose"));
    t.w.Frames(2);
    EXPECT_FALSE(t.tm->BlockerShown());
    EXPECT_TRUE(t.Reachable("Canvas/Buttons/WorldMapButton"));
    EXPECT_TRUE(t.Reachable("Canvas/Buttons/InventoryButton"));
    // Opening and closing the bag page does not count as equipping the sword, so the step is still
    // there for the next visit.
    EXPECT_EQ(t.tm->upgradeTutorialStage, 1);
}

TEST(EquipmentTutorial, TheSwordsComeOnceAndOnlyIntoABagWithRoom) {
    TutorialWorld t;
    t.AfterStageTwo();
    t.VisitTheMap();
    EXPECT_EQ(t.SwordsInRecord(), 2);
    EXPECT_TRUE(t.pm->tutorialSwordsGiven);
    EXPECT_TRUE(t.tm->startUpgradeTutorial);
    EXPECT_EQ(t.Popup(),
              "To make your team stronger youll need to Equip and Upgrade weapons and armor. Tap on the Character Menu button.");
    // Nobody has opened the party menu, so the equipment stage is still 0 and cannot tell that the
    // gift was made. tutorialSwordsGiven is the lasting mark of it.
    t.VisitTheMap();
    EXPECT_EQ(t.SwordsInRecord(), 2) << "a second visit at stage 0 gives nothing more";

    TutorialWorld full;
    full.AfterStageTwo();
    // All 18 slots are filled, so there is no room for even one sword. The filler must differ from
    // kTutorialSwordID, or the count below would take it for the gift.
    for (int k = 1; k <= 18; ++k) full.pm->bagID(k) = 19;
    full.VisitTheMap();
    EXPECT_EQ(full.SwordsInRecord(), 0);
    EXPECT_FALSE(full.pm->tutorialSwordsGiven) << "the gift waits for room";
}

TEST(EquipmentTutorial, ASaveOnTheWorldMapKeepsTheSavedBag) {
    TutorialWorld t;
    t.tm->tutorialStage = TutorialManager::kFinished;
    t.tm->upgradeTutorialStage = TutorialManager::kUpgradeFinished;
    // Two different items in neighbouring slots make both a lost item and a swapped order show up.
    t.pm->bagID(1) = 3;
    t.pm->bagID(2) = 19;
    t.Load(scenes::kWorldMap);
    // The map has no bag page, so SaveAll has no shown items to write back here. It must leave the
    // record as it is instead of storing an empty bag over it.
    Inventory::SaveAll(*t.w);
    EXPECT_EQ(t.pm->bagID(1), 3);
    EXPECT_EQ(t.pm->bagID(2), 19);
}

TEST(TutorialWidgets, EveryWidgetOfOneCallGoesAtTheNextAdvance) {
    TutorialWorld t;
    // Puts both tutorials at a step with an OK, stage 32 of the main one and stage 5 of the
    // equipment one, so that a single StartNextDialogue builds two pop-ups and two buttons.
    t.pm->levelsCleared = 12;
    t.tm->upgradeTutorialStage = 5;
    t.tm->startUpgradeTutorial = true;
    t.Load(scenes::kMainMenu);
    // The equipment step shows on the bag page.
    ASSERT_TRUE(ui::ClickPath(*t.w, "Canvas/Buttons/InventoryButton"));
    t.tm->tutorialStage = 32;
    // Clears the equipment step that came up with the bag page, so the counts below belong to the
    // one call that follows.
    t.tm->DestroyInstances();
    t.tm->StartNextDialogue();
    t.w.Frames(1);
    EXPECT_EQ(t.Popups().size(), 2u);
    EXPECT_EQ(t.OkButtons().size(), 2u);
    // The main OK (built first) advances to 33, which rebuilds both rows.
    t.w.Frames(1);
    // The main tutorial's OK is the front one. PressOk would take the back one and advance the
    // equipment tutorial instead.
    ASSERT_EQ(ui::ClickAt(*t.w, ComputeRect(t.OkButtons().front()).center()), t.OkButtons().front());
    t.w.Frames(1);
    EXPECT_EQ(t.tm->tutorialStage, 33);
    EXPECT_EQ(t.Popups().size(), 2u) << "no pop-up of the last step is left behind";
    EXPECT_EQ(t.OkButtons().size(), 2u);
    t.tm->DestroyInstances();
    t.w.Frames(1);
    EXPECT_TRUE(t.Popups().empty());
    EXPECT_TRUE(t.OkButtons().empty());
}

// ---------------------------------------------------------------- helpers and widgets

TEST(TutorialHelpers, TheFirstBattlesHelperReadsTheSpellBarAtEveryStage) {
    // These are the three stages at which the helper waits during the first battle; each moves on
    // by one, to 5, 8 and 11. The limit of 1800 frames is half a minute of play at 60 frames a
    // second.
    for (int32_t stage : {4, 7, 10}) {
        SCOPED_TRACE(stage);
        TutorialWorld t;
        t.tm->tutorialStage = stage;
        t.Load(scenes::Stage(1));
        TutorialHelper* helper = t.w->FindObjectOfType<TutorialHelper>();
        ASSERT_TRUE(helper);
        EXPECT_TRUE(helper->spellBar.get());
        const int32_t next = stage == 4 ? 5 : stage == 7 ? 8 : 11;
        EXPECT_TRUE(t.w.FramesUntil([&] { return t.tm->tutorialStage == next; }, 60 * 30, false));
        EXPECT_TRUE(GameController::frozen) << "the pop-up holds the battle";
        EXPECT_FALSE(t.Popup().empty());
    }
}

TEST(TutorialHelpers, HelpersLeaveBattlesEnteredAfterTheUltimatesStep) {
    TutorialWorld t;
    // The neighbouring tests find TutorialHelper in this battle at stages 4 to 10 and
    // Tutorial3Helper in the fifth at stage 29. At 31 both must already be gone after the first
    // frame.
    t.tm->tutorialStage = 31;
    t.Load(scenes::Stage(1));
    EXPECT_FALSE(t.w->FindObjectOfType<TutorialHelper>());
    t.Load(scenes::Stage(5));
    EXPECT_FALSE(t.w->FindObjectOfType<Tutorial3Helper>());
}

// The ultimate's battle: after 4 s the helper shows the controls it hid at the start, each frame;
// once the battle is over (won, or lost to the game-over panel) they stay hidden as the end left them.
TEST(TutorialHelpers, TheUltimatesHelperLeavesTheControlsHiddenOnceTheBattleIsOver) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        TutorialWorld t;
        t.tm->tutorialStage = 29;
        t.Load(scenes::Stage(5));
        Tutorial3Helper* helper = t.w->FindObjectOfType<Tutorial3Helper>();
        ASSERT_TRUE(helper);
        StoryManager* sm = StoryManager::sm.get();
        // Waits half a second past the 4 s mark, so the helper is surely in the phase in which it
        // shows the controls each frame.
        ASSERT_TRUE(t.w.FramesUntil([&] { return helper->timer > 4.5f; }, 60 * 10, false));
        // The story passage read: the fight goes on.
        sm->peopleAreTalkingDammit = false;
        t.w.Frames(2);
        BattleManager* bm = BattleManager::bm.get();
        GameObject* bar = helper->spellBar->gameObject();
        // Without this check the test could pass with a helper that never shows anything, as the
        // bar would then stay hidden for the wrong reason.
        ASSERT_TRUE(bar->activeSelf()) << "the helper shows the controls during the fight";
        // Cleared once more so that story talk cannot be what keeps the controls hidden; only the
        // end of the battle may do that.
        sm->peopleAreTalkingDammit = false;
        // Neither end is fought out. Setting complete stands for the win, and a copy of the
        // game-over screen in the scene stands for the loss.
        if (won) {
            bm->complete = true;
        } else {
            t.w->Instantiate(GameController::gameController->gameOverScreen);
        }
        // The test hides the controls itself, as the battle's real ending did not run. The 30
        // frames after that give a helper which still acts each frame ample time to bring them
        // back.
        bar->SetActive(false);
        for (const Ref<GameObject>& g : bm->stuffToHideAtTheEnd)
            if (g) g->SetActive(false);
        t.w.Frames(30);
        EXPECT_FALSE(bar->activeSelf()) << "the spell bar came back after the end";
        for (const Ref<GameObject>& g : bm->stuffToHideAtTheEnd) {
            if (g) {
                EXPECT_FALSE(g->activeSelf()) << g->name;
            }
        }
    }
}

TEST(TutorialWidgets, ButtonsActOnlyAtTheirOwnStage) {
    TutorialWorld t;
    // Stage 5 lies between the two buttons' stages: the one for 4 has been passed and the one for
    // 6 is still ahead.
    t.tm->tutorialStage = 5;
    GameObject* passed = t.w->CreateObject("Passed");
    passed->AddComponent<Button>();
    passed->AddComponent<TutorialButton>()->tutorialStage = 4;
    GameObject* ahead = t.w->CreateObject("Ahead");
    Button* aheadButton = ahead->AddComponent<Button>();
    ahead->AddComponent<TutorialButton>()->tutorialStage = 6;
    GameObject* equipment = t.w->CreateObject("Equipment");
    Button* equipmentButton = equipment->AddComponent<Button>();
    equipment->AddComponent<UpgradeTutorialButton>()->upgradeTutorialStage = 0;
    // The stages are assigned before this first frame, in which the passed button compares its own
    // with the current one and removes itself.
    t.w.Frames(1);
    EXPECT_FALSE(passed->GetComponent<TutorialButton>()) << "a passed stage's button removes itself";
    aheadButton->Press();
    EXPECT_EQ(t.tm->tutorialStage, 5);
    // The stage is compared when the button is pressed, so the same button that did nothing at 5
    // works now, without being made again.
    t.tm->tutorialStage = 6;
    aheadButton->Press();
    EXPECT_EQ(t.tm->tutorialStage, 7);
    equipmentButton->Press();
    EXPECT_EQ(t.tm->upgradeTutorialStage, 0) << "the equipment tutorial has not started in this run";
    // The run flag is likewise read at the press, so setting it now is enough for the listener
    // already in place.
    t.tm->startUpgradeTutorial = true;
    equipmentButton->Press();
    EXPECT_EQ(t.tm->upgradeTutorialStage, 1);
}

TEST(TutorialWidgets, TheBlockersPanelsFrameTheHoleAndZeroKeepsIt) {
    TutorialWorld t;
    ButtonBlocker* b = t.tm->buttonBlocker->GetComponent<ButtonBlocker>();
    t.tm->ShowButtonBlockerScreenSpaceCamera({300, -200}, 220, 425);
    // Sides 0 to 3 are left, right, bottom and top. Height grows upwards here, so r.y is the lower
    // edge.
    auto edge = [](const Ref<GameObject>& panel, int side) {
        const Rect r = ComputeRect(panel.get());
        return side == 0 ? r.x : side == 1 ? r.x + r.width : side == 2 ? r.y : r.y + r.height;
    };
    // The hole's position counts from the middle of the canvas. At x 300 and 220 wide, it runs
    // from 190 to 410 right of the middle; at y -200 and 425 high, from -412.5 to 12.5.
    const Vector2 c = ui::ScreenCanvasSize() * 0.5f + Vector2{300, -200};
    EXPECT_FLOAT_EQ(edge(b->rightSide, 0), c.x + 110);
    EXPECT_FLOAT_EQ(edge(b->leftSide, 1), c.x - 110);
    EXPECT_FLOAT_EQ(edge(b->topSide, 2), c.y + 212.5f);
    EXPECT_FLOAT_EQ(edge(b->bottomSide, 3), c.y - 212.5f);
    // A width and height of 0 mean "keep the last size", so the hole moves to the middle and its
    // right edge lies 110 from it, half of the earlier 220.
    t.tm->ShowButtonBlockerScreenSpaceCamera({0, 0}, 0, 0);
    EXPECT_FLOAT_EQ(edge(b->rightSide, 0), ui::ScreenCanvasSize().x * 0.5f + 110) << "the hole keeps its size";
    // Only the hole lets a tap through.
    auto blocked = [&](Vector2 at) {
        // The four panels are direct children of the blocker, so a hit on one has the blocker as
        // its parent. The point 150 right of the middle is just 40 beyond the hole's edge.
        GameObject* hit = ui::HitTest(*t.w, ui::ScreenCanvasSize() * 0.5f + at);
        return hit && hit->parent() == t.tm->buttonBlocker.get();
    };
    EXPECT_FALSE(blocked({0, 0}));
    EXPECT_TRUE(blocked({150, 0}));
    EXPECT_TRUE(blocked({-800, 400}));
}

TEST(TutorialWidgets, TheGameOverAdviceComesOnceAndGoesWithTheNextLoad) {
    TutorialWorld t;
    t.tm->tutorialStage = TutorialManager::kFinished;
    t.tm->upgradeTutorialStage = TutorialManager::kUpgradeFinished;
    t.Load(scenes::Stage(2));
    t.gc->StartRoutine(flow::GameOver(*t.gc));
    t.w.Frames(60 * 5, false);
    EXPECT_EQ(t.Popups(),
              std::vector<std::string>{"Your party has fallen in battle. To improve the party hire more fighters (up to 5), "
                                       "upgrade spells, or fight previous battles to level up."});
    // The advice has no OK of its own, so the next scene load is what takes it away.
    EXPECT_TRUE(t.OkButtons().empty());
    t.Load(scenes::Stage(2));
    EXPECT_TRUE(t.Popups().empty());
    t.gc->StartRoutine(flow::GameOver(*t.gc));
    t.w.Frames(60 * 5, false);
    EXPECT_TRUE(t.Popups().empty()) << "once per run";
}
}  // namespace

namespace {
// Every text on screen that says the bag is full.
std::vector<std::string> BagFullNotices(World& w) {
    // Returns the texts rather than a count, so a failed comparison prints the notice that was
    // found. Two wordings are looked for, and both are matched with their exact case.
    std::vector<std::string> out;
    for (Text* t : w.FindObjectsOfType<Text>())
        if (t->text.find("bag is full") != std::string::npos || t->text.find("Inventory is full") != std::string::npos)
            out.push_back(t->text);
    return out;
}
}  // namespace

// The tutorial's swords lie in the record while the map is shown: later map loads neither tell
// the player that a bag with room is full nor move its items anywhere.
TEST(EquipmentTutorial, TheMapNeverSaysABagWithRoomIsFull) {
    TutorialWorld t;
    t.AfterStageTwo();
    t.VisitTheMap();
    ASSERT_EQ(t.SwordsInRecord(), 2);
    // The visit before the loop made the gift, so these are loads on which the swords are already
    // in the record. waitingLoot must stay empty as well, which shows that no item was pushed out
    // of the bag.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        t.VisitTheMap();
        EXPECT_EQ(BagFullNotices(*t.w), std::vector<std::string>{});
        EXPECT_EQ(t.SwordsInRecord(), 2);
        EXPECT_TRUE(t.pm->waitingLoot.empty());
    }
}

namespace {
// The pop-up's text lies above the OK button placed over the box's lower edge and fits the rect
// it has there.
void ExpectTextClearOfItsOk(GameObject* box, GameObject* ok) {
    // These checks guard the pointers used below, but a failure leaves only this helper, so a
    // caller's loop goes on to its next pop-up.
    ASSERT_TRUE(box);
    ASSERT_TRUE(ok);
    const Text* text = box->GetComponentInChildren<Text>(true);
    const Rect t = ComputeRect(text->gameObject()), k = ComputeRect(ok);
    // Asks how high the text becomes when wrapped to the width of its rect; the half unit of slack
    // absorbs rounding.
    const float need = ui::TextPreferredSize(*text, t.width).y;
    EXPECT_LE(need, t.height + 0.5f) << "the text runs out of its rect: " << text->text;
    // The text's lower edge must not lie below the button's upper edge: for an OK at y 100 and 80
    // high, the text has to start at 180 or above.
    EXPECT_GE(t.y, k.y + k.height) << "the text's rect reaches under the OK: " << text->text;
}
}  // namespace

// Every pop-up with an OK, of both tutorials, at the wide screen's and the phone's shape.
TEST(TutorialWidgets, NoPopupsTextRunsUnderItsOkButton) {
    for (float aspect : {16.0f / 9.0f, 19.5f / 9.0f}) {
        SCOPED_TRACE(aspect);
        // The screen's shape is set before the world is made, so that everything in it is laid out
        // for this aspect.
        ScreenShape shape(aspect);
        TutorialWorld t;
        t.Load(scenes::kWorldMap);
        const TutorialPopupTable* table = t.tm->gameObject()->GetComponentInChildren<TutorialPopupTable>(true);
        ASSERT_TRUE(table);
        int checked = 0;
        for (const TutorialPopupRow& row : table->rows) {
            // Equipment rows need the bag page and are handled after this loop. The game-over row
            // is shown by its own flow and not by StartNextDialogue.
            if (row.equipment || !row.ok || row.when == "gameOver") continue;
            SCOPED_TRACE(row.stage);
            t.tm->DestroyInstances();
            t.tm->tutorialStage = row.stage;
            // Stage 33 has two pop-ups, and StartNextDialogue shows the auto mode one. The hard
            // mode notice has to be raised by its own call, or its row would measure the wrong
            // text.
            if (row.when == "hardMode")
                t.tm->UnlockHardMode();
            else
                t.tm->StartNextDialogue();
            ExpectTextClearOfItsOk(t.tm->dialogueInstance(), t.tm->buttonInstance());
            ++checked;
        }
        EXPECT_GE(checked, 15);
        // The equipment tutorial's OK steps, on the main menu's bag page.
        t.tm->tutorialStage = TutorialManager::kFinished;
        t.Load(scenes::kMainMenu);
        ASSERT_TRUE(ui::ClickPath(*t.w, "Canvas/Buttons/InventoryButton"));
        t.w.Frames(1);
        t.tm->startUpgradeTutorial = true;
        for (int32_t stage : {5, 6}) {
            SCOPED_TRACE(stage);
            t.tm->DestroyInstances();
            t.tm->upgradeTutorialStage = stage;
            t.tm->StartNextDialogue();
            ExpectTextClearOfItsOk(t.tm->dialogueInstance(), t.tm->buttonInstance());
        }
    }
}
