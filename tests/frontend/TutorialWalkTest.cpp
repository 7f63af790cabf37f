// A new player's tutorial, headless and tapped as a player would: every tap is a hit test at
// the control's centre, so a control the tutorial's blocker covers cannot be reached. From a
// fresh record through the map's first two steps and the first battle's skill, cooldown,
// attack-bar, combo and speed steps; back on the map the store's hire and the party menu's
// roster, formation and spell steps; the second battle's rows; then the ultimate's battle,
// whose story passage, pop-up and ultimate button lead to an ultimate cast.
#include <gtest/gtest.h>

#include "battle/BattleManager.hpp"
#include "battle/SpellBarManager.hpp"
#include "core/GameController.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "core/SceneIndex.hpp"
#include "frontend/TitleScreenController.hpp"
#include "frontend/story/StoryManager.hpp"
#include "frontend/tutorial/TutorialManager.hpp"
#include "frontend/tutorial/TutorialWidgets.hpp"
#include "items/Equipment.hpp"
#include "items/UpgradeItemButton.hpp"
#include "platform/ui/Pointer.hpp"
#include "party/ListFrame.hpp"
#include "platform/ui/Layout.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ScreenShape.hpp"
#include "tests/support/WalkScript.hpp"

namespace {
struct TutorialWalk {
    GameWorld w;
    TutorialManager* tm = nullptr;
    TutorialWalk() { w->services().reachabilityOverride = NetworkReachability::NotReachable; }

    // A tap at the control's centre; it must reach that control (or a child of it).
    void Tap(GameObject* control) {
        w.Frames(1, false);  // a control is there to tap from the frame after it appears
        ASSERT_TRUE(control);
        const Vector2 at = ComputeRect(control).center();
        GameObject* hit = ui::HitTest(*w, at);
        bool reached = false;
        for (GameObject* g = hit; g; g = g->parent()) reached = reached || g == control;
        ASSERT_TRUE(reached) << control->Path() << " is covered by " << (hit ? hit->Path() : "nothing");
        ui::ClickAt(*w, at);
        w.Frames(1, false);
    }
    void Tap(const std::string& path) { Tap(w->Find(path)); }
    std::string Popup() const {
        GameObject* d = tm->dialogueInstance();
        return d ? d->GetComponentInChildren<Text>(true)->text : "";
    }
    // The blocker's hole lies over the control the step names.
    void ExpectHoleOver(const std::string& path) {
        const Rect control = ComputeRect(w->Find(path));
        const Vector2 hole = tm->BlockerFocus() + ui::ScreenCanvasSize() * 0.5f;
        EXPECT_TRUE(control.Contains(hole)) << path << " is not under the hole";
    }
    // A pointer stands above the control the step names.
    void ExpectPointerOver(GameObject* pointer, GameObject* control) {
        ASSERT_TRUE(pointer);
        ASSERT_TRUE(control);
        const Rect r = ComputeRect(control);
        const float x = pointer->GetComponent<RectTransform>()->anchoredPosition.x + ui::ScreenCanvasSize().x * 0.5f;
        EXPECT_TRUE(x >= r.x && x <= r.x + r.width) << control->Path() << " is not under the pointer";
    }
    void TapOk() {
        w.Frames(1, false);
        Tap(tm->buttonInstance());
    }
    bool WaitForStage(int32_t stage, int seconds = 30) {
        return w.FramesUntil([&] { return tm->tutorialStage == stage; }, 60 * seconds, false);
    }
    GameObject* FirstHeroElement(size_t n) {
        SpellBarManager* bar = w->FindWithTag("SpellBarManager")->GetComponent<SpellBarManager>();
        return bar->frame1->GetChild(n);
    }
    void TalkThrough() {
        StoryManager* sm = StoryManager::sm.get();
        for (int taps = 0; taps < 100 && sm->peopleAreTalkingDammit; ++taps) {
            ASSERT_TRUE(ui::ClickPath(*w, "GameController/Story/StoryCanvas/DialoguePanel"));
            w.Frames(10, false);
        }
    }
};
}  // namespace

// From the title screen, offline, to the main menu of a fresh record, past its first story scene.
void OfflineToTheMainMenu(TutorialWalk& walk) {
    World& w = *walk.w;
    w.LoadSceneNow("TitleScreen");
    GameController* gc = GameController::gameController.get();
    ASSERT_TRUE(walk.w.FramesUntil([&] { return gc->confBox.get() != nullptr; }, 600));
    ASSERT_TRUE(gc->confBox->GetChild(2)->GetChild(1)->GetComponent<Button>()->Press());
    ASSERT_TRUE(walk.w.FramesUntil([&] { return TitleScreenController::titleScreen->continueShown(); }, 300));
    ASSERT_TRUE(ui::ClickPath(w, "Canvas/ContinueButton"));
    walk.w.Frames(1);
    ASSERT_EQ(w.activeSceneIndex(), scenes::kMainMenu);
    walk.tm = TutorialManager::tm.get();
    walk.TalkThrough();
}

void WalkTheTutorial() {
    TutorialWalk walk;
    World& w = *walk.w;
    OfflineToTheMainMenu(walk);
    if (::testing::Test::HasFatalFailure()) return;
    TutorialManager& tm = *walk.tm;
    EXPECT_EQ(tm.tutorialStage, 0);

    // The map: the area, then the first stage's GO.
    walk.Tap("Canvas/Buttons/WorldMapButton");
    ASSERT_EQ(w.activeSceneIndex(), scenes::kWorldMap);
    EXPECT_EQ(walk.Popup(), "Tap on an area on the map to select a stage");
    EXPECT_TRUE(tm.pointerInstance());
    walk.Tap("Canvas/MapView/Map/World1");
    EXPECT_EQ(tm.tutorialStage, 1);
    EXPECT_EQ(walk.Popup(), "Tap 'GO!' to start stage 1-1");
    EXPECT_FALSE(tm.BlockerShown()) << "the blocker only placed the pointer";
    walk.w.Frames(90, false);
    walk.Tap("Canvas/Panel/Stages/Stage1Button");
    walk.w.Frames(1, false);
    ASSERT_EQ(w.activeSceneIndex(), scenes::Stage(1));
    EXPECT_EQ(tm.tutorialStage, 2);
    EXPECT_TRUE(tm.tutorialMode);

    // The first battle: the skill, the global cooldown, the attack bar, the combo, the speed.
    ASSERT_TRUE(walk.WaitForStage(3));
    EXPECT_EQ(walk.Popup(), "You've been given a Knight to start off. His first skill will stun the enemy. Try Using it!");
    EXPECT_TRUE(tm.BlockerShown());
    EXPECT_FALSE(walk.FirstHeroElement(2)->activeSelf()) << "the second skill comes later";
    walk.Tap(walk.FirstHeroElement(1));
    EXPECT_GE(tm.tutorialStage, 4);
    ASSERT_TRUE(walk.WaitForStage(5));
    EXPECT_EQ(walk.Popup(), "After using a skill you can not use another skill for 1 second of battle.");
    walk.TapOk();
    EXPECT_EQ(tm.tutorialStage, 6);
    EXPECT_EQ(walk.Popup(), "Each Skill also has a period of time before it can be used again.");
    walk.w.Frames(30, false);
    EXPECT_TRUE(GameController::frozen) << "held while the pop-up is read";
    walk.TapOk();
    EXPECT_EQ(tm.tutorialStage, 7);
    ASSERT_TRUE(walk.WaitForStage(8));
    EXPECT_EQ(walk.Popup(),
              "The Yellow bar above your character is his attack bar. When it is full he will perform an auto attack.");
    walk.TapOk();
    ASSERT_EQ(tm.tutorialStage, 9);
    walk.w.Frames(2, false);
    EXPECT_TRUE(walk.FirstHeroElement(2)->activeSelf());
    walk.Tap(walk.FirstHeroElement(2));
    EXPECT_EQ(tm.tutorialStage, 10);
    ASSERT_TRUE(walk.WaitForStage(11));
    EXPECT_EQ(walk.Popup(), "You can change the speed of battle with this button. x1 is reccommended for beginners.");
    walk.TapOk();
    EXPECT_EQ(tm.tutorialStage, 12);
    EXPECT_FALSE(tm.BlockerShown());

    // The first battle to its end, and back to the map.
    BattleManager* bm = BattleManager::bm.get();
    ASSERT_TRUE(walk.w.FramesUntil([&] { return bm->complete; }, 60 * 300, false)) << "the first stage is won";
    walk.w.Frames(60 * 9, false);  // the result and the loot display
    walk.Tap("Battle/Canvas/BackButton");
    walk.w.Frames(1, false);
    ASSERT_EQ(w.activeSceneIndex(), scenes::kWorldMap);

    // The map's store: the hire the pop-ups ask for, then the party menu from the map.
    PartyManager* pm = PartyManager::pm.get();
    EXPECT_EQ(pm->levelsCleared, 1);
    // The first stage pays far less than a recruit costs; the walk brings the price along.
    MoneyManager::mm.get()->AddMoney(pm->priestPrice);
    EXPECT_EQ(walk.Popup(), "You'll need to recruit more members to help fight. Tap on the Store button.");
    EXPECT_TRUE(tm.BlockerShown());
    walk.ExpectHoleOver("Canvas/StoreButton");
    walk.Tap("Canvas/StoreButton");
    EXPECT_EQ(tm.tutorialStage, 13);
    GameObject* shop = w.FindWithTag("Shop");
    ASSERT_TRUE(shop->GetComponent<Canvas>()->enabled());
    EXPECT_EQ(walk.Popup(), "After the last fight you have enough Gold for a new recruit. Choose which class to hire.");
    walk.TapOk();
    EXPECT_EQ(tm.tutorialStage, 14);
    walk.w.Frames(1, false);
    EXPECT_FALSE(shop->Find("Panel/SaveAndClose")->activeSelf()) << "the shop stays open until the hire";
    walk.Tap(shop->Find("Panel/Hire/HirePriest"));
    walk.Tap("ShopCanvas/ConfirmBox(Clone)/Buttons/FirstButton");
    EXPECT_EQ(pm->char2class, "Priest");
    EXPECT_FALSE(shop->GetComponent<Canvas>()->enabled()) << "the hire closes the shop";
    EXPECT_EQ(tm.tutorialStage, 15) << "the party menu's step follows on the map";
    EXPECT_EQ(walk.Popup(), "Open the Party Menu with this button.");
    walk.ExpectHoleOver("Canvas/CharacterMenuButton");
    walk.Tap("Canvas/CharacterMenuButton");
    EXPECT_EQ(tm.tutorialStage, 16);
    GameObject* menu = w.FindWithTag("Menu");
    ASSERT_TRUE(menu->GetComponent<Canvas>()->enabled());
    EXPECT_EQ(walk.Popup(), "Your owned fighters are listed here.");
    walk.TapOk();
    EXPECT_EQ(walk.Popup(), "You can Select a character to view their equipment and stats.");
    walk.TapOk();
    EXPECT_EQ(tm.tutorialStage, 18);
    EXPECT_EQ(walk.Popup(), "To use them in combat we have to add them to the party. Tap the party tab.");
    walk.Tap(menu->Find("Body/Tabs/FormationTab"));
    EXPECT_EQ(tm.tutorialStage, 19);
    EXPECT_EQ(walk.Popup(), "Select your new Priest.");
    GameObject* list = w.FindWithTag("PartyList");
    ASSERT_GE(list->childCount(), 2u);
    {
        // The hole and the pointer are on the recruit's own entry.
        const Rect entry = ComputeRect(list->GetChild(1));
        EXPECT_TRUE(entry.Contains(tm.BlockerFocus() + ui::ScreenCanvasSize() * 0.5f)) << "the hole is off the entry";
        walk.ExpectPointerOver(tm.pointerInstance(), list->GetChild(1));
    }
    walk.Tap(list->GetChild(1));
    EXPECT_EQ(tm.tutorialStage, 20);
    EXPECT_EQ(walk.Popup(), "Tap slot number 2 to add them to your formation. you can also drag from the list to the slot.");
    EXPECT_FALSE(list->GetChild(0)->GetComponent<ListFrame>()->enabled()) << "the Knight stays in slot 1";
    walk.Tap(menu->Find("Body/Pages/FormationPage/FiveMan/Slot1"));
    EXPECT_EQ(tm.tutorialStage, 21);
    EXPECT_TRUE(list->GetChild(0)->GetComponent<ListFrame>()->enabled());
    EXPECT_EQ(GameController::gameController.get()->formation5Man[1], pm->char2ID);
    EXPECT_EQ(walk.Popup(), "You can view information about your spells in the spells tab.");
    walk.Tap(menu->Find("Body/Tabs/SpellsTab"));
    EXPECT_EQ(tm.tutorialStage, 22);
    EXPECT_EQ(walk.Popup(), "You can tap the spell icons to read a description of the spell.");
    // The Spells tab opens the spell page: its list of icons and its upgrade button.
    GameObject* spellPage = menu->Find("Body/Pages/SpellPage");
    ASSERT_TRUE(spellPage->activeInHierarchy());
    walk.ExpectHoleOver(spellPage->Path() + "/SpellList");
    GameObject* icons = spellPage->Find("SpellList");
    ASSERT_GE(icons->childCount(), 2u);
    walk.ExpectPointerOver(tm.pointerInstance(), icons->GetChild(0));
    walk.ExpectPointerOver(tm.pointer2Instance(), icons->GetChild(1));
    walk.TapOk();
    EXPECT_EQ(walk.Popup(), "You can increase the effectiveness of spells by upgrading them with Gold.");
    walk.ExpectHoleOver(spellPage->Path() + "/InfoPanel/UpgradeButton");
    walk.TapOk();
    EXPECT_EQ(tm.tutorialStage, 24);
    EXPECT_FALSE(tm.BlockerShown());
    walk.Tap(menu->Find("Body/Header/SaveButton"));
    EXPECT_FALSE(menu->GetComponent<Canvas>()->enabled());

    // The second battle teaches the two rows.
    walk.Tap("Canvas/MapView/Map/World1");
    walk.w.Frames(90, false);
    walk.Tap("Canvas/Panel/Stages/Stage2Button");
    walk.w.Frames(1, false);
    ASSERT_EQ(w.activeSceneIndex(), scenes::Stage(2));
    ASSERT_TRUE(walk.WaitForStage(25, 20));
    EXPECT_EQ(walk.Popup(),
              "Your Priest has been placed behind your Knight in the 2nd row. Your front row will take damage before the 2nd row.");
    walk.TapOk();
    EXPECT_EQ(tm.tutorialStage, 26);
    EXPECT_EQ(walk.Popup(),
              "The enemy also has 2 rows of fighters. Once an enemy has been killed you will be able to target the "
              "enemies behind them.");
    walk.TapOk();
    EXPECT_EQ(walk.Popup(), "Some Skills are able to target the back rows.");
    walk.TapOk();
    EXPECT_EQ(tm.tutorialStage, 28);
    walk.w.Frames(2, false);
    EXPECT_FALSE(tm.tutorialMode) << "the scripted battles' quiet mode ends with the rows";

    // Stages 3 and 4 are ordinary battles; the walk takes up the tutorial again at the
    // ultimate's battle, with the stages its record would then hold.
    pm->levelsCleared = 4;
    tm.upgradeTutorialStage = TutorialManager::kUpgradeFinished;
    w.LoadSceneNow(scenes::kWorldMap);
    walk.w.Frames(1, false);
    walk.Tap("Canvas/MapView/Map/World1");
    walk.w.Frames(90, false);
    walk.Tap("Canvas/Panel/Stages/Stage5Button");
    walk.w.Frames(1, false);
    ASSERT_EQ(w.activeSceneIndex(), scenes::Stage(5));
    StoryManager* sm = StoryManager::sm.get();
    ASSERT_TRUE(walk.w.FramesUntil([&] { return sm->peopleAreTalkingDammit; }, 60 * 10, false)) << "the story starts at 4 s";
    walk.TalkThrough();
    ASSERT_TRUE(walk.WaitForStage(29, 10));
    EXPECT_EQ(walk.Popup(),
              "You can now use an ultimate attack. The red guage at the bottom of the screen will fill up from auto attacks "
              "and using skills.");
    walk.TapOk();
    EXPECT_EQ(tm.tutorialStage, 30);
    SpellBarManager* bar = w.FindWithTag("SpellBarManager")->GetComponent<SpellBarManager>();
    ASSERT_TRUE(walk.w.FramesUntil([&] { return bar->ultimateButton->activeSelf(); }, 60 * 10, false))
        << "the gauge fills until the button shows";
    walk.w.Frames(1, false);
    EXPECT_EQ(walk.Popup(), "The attack will launch one skill from each member on the team. Use it to down an enemy fast. ");
    EXPECT_TRUE(tm.BlockerShown());
    walk.w.Frames(1, false);
    walk.Tap(bar->ultimateButton.get());
    EXPECT_EQ(tm.tutorialStage, 31);
    ASSERT_TRUE(walk.w.FramesUntil([&] { return !bar->ultimateButton->activeSelf(); }, 60 * 5, false))
        << "the ultimate is cast";
    EXPECT_EQ(bar->ultimatePoints, 0);
}

TEST(TutorialWalk, AFreshRecordIsLedThroughTheFirstBattleAndToTheUltimate) {
    for (float aspect : {16.0f / 9.0f, 19.5f / 9.0f}) {
        SCOPED_TRACE(aspect);
        ScreenShape shape(aspect);
        WalkTheTutorial();
    }
}

// The map's store and party-menu steps by the walk script, from a record at the store step.
TEST(TutorialWalk, TheMapsStoreAndPartyMenuStepsByScript) {
    TutorialWalk walk;
    OfflineToTheMainMenu(walk);
    if (HasFatalFailure()) return;
    GameWorld& w = walk.w;
    GameController* gc = GameController::gameController.get();
    TutorialManager* tm = walk.tm;
    PartyManager* pm = PartyManager::pm.get();
    // What the first battle leaves: stage 12, one stage cleared, the Knight in slot 1.
    tm->tutorialStage = 12;
    tm->upgradeTutorialStage = TutorialManager::kUpgradeFinished;
    pm->levelsCleared = 1;
    gc->formation5Man = {pm->char1ID, 0, 0, 0, 0};
    MoneyManager::mm.get()->currentGold = pm->priestPrice;
    w->LoadSceneNow(scenes::kWorldMap);
    const std::string script = walk_script::Read("MapStoreAndPartyMenu.txt");
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(walk_script::Run(w, script), "");
    EXPECT_EQ(tm->tutorialStage, 24);
    EXPECT_EQ(pm->char2class, "Priest");
    EXPECT_EQ(gc->formation5Man, (std::vector<int32_t>{pm->char1ID, pm->char2ID, 0, 0, 0}));
    EXPECT_FALSE(tm->BlockerShown());
    EXPECT_EQ(w->activeSceneIndex(), scenes::kWorldMap);
    EXPECT_FALSE(w->FindWithTag("Menu")->GetComponent<Canvas>()->enabled()) << "saved and closed";
}

// What the first battle leaves: stage 12, one stage cleared, the Knight alone in slot 1.
void AsAfterTheFirstBattle(TutorialWalk& walk) {
    PartyManager* pm = PartyManager::pm.get();
    walk.tm->tutorialStage = 12;
    walk.tm->upgradeTutorialStage = TutorialManager::kUpgradeFinished;
    pm->levelsCleared = 1;
    GameController::gameController.get()->formation5Man = {pm->char1ID, 0, 0, 0, 0};
}

// The store's step says the first fight paid for a recruit and to choose the class: a player
// who has only the first stage's gold can pay for each class open from the start, each card
// shows its price, and one with more keeps what they have.
TEST(TutorialWalk, TheStoresStepPaysForEveryClassItOffersAndTheCardsShowTheirPrices) {
    TutorialWalk walk;
    OfflineToTheMainMenu(walk);
    if (HasFatalFailure()) return;
    GameWorld& w = walk.w;
    TutorialManager* tm = walk.tm;
    PartyManager* pm = PartyManager::pm.get();
    MoneyManager* money = MoneyManager::mm.get();
    AsAfterTheFirstBattle(walk);
    money->currentGold = 15;
    w->LoadSceneNow(scenes::kWorldMap);
    walk.Tap("Canvas/StoreButton");
    ASSERT_EQ(tm->tutorialStage, 13);
    for (int32_t price : {pm->knightPrice, pm->priestPrice, pm->berserkerPrice, pm->magePrice})
        EXPECT_GE(money->currentGold, price);
    const int32_t given = money->currentGold;
    GameObject* hire = w->FindWithTag("Shop")->Find("Panel/Hire");
    struct Card {
        const char* name;
        int32_t price;
    } cards[] = {{"HireKnight", pm->knightPrice}, {"HirePriest", pm->priestPrice}, {"HireMage", pm->magePrice}};
    w.Frames(1, false);
    for (const Card& c : cards) {
        GameObject* card = hire->Find(c.name);
        ASSERT_TRUE(card) << c.name;
        GameObject* line = card->Find("Price");
        ASSERT_TRUE(line) << c.name;
        EXPECT_EQ(line->GetComponent<Text>()->text, std::to_string(c.price) + " Gold") << c.name;
    }
    walk.TapOk();
    ASSERT_EQ(tm->tutorialStage, 14);
    walk.Tap(w->FindWithTag("Shop")->Find("Panel/Hire/HireKnight"));
    walk.Tap("ShopCanvas/ConfirmBox(Clone)/Buttons/FirstButton");
    EXPECT_EQ(pm->char2class, "Knight");
    EXPECT_EQ(money->currentGold, given - pm->knightPrice);
    EXPECT_EQ(tm->tutorialStage, 15);

    // Shown again with more than any price, the step leaves the wallet alone.
    const int32_t plenty = pm->knightPrice + pm->priestPrice + pm->berserkerPrice + pm->magePrice;
    money->currentGold = plenty;
    tm->tutorialStage = 13;
    tm->StartNextDialogue();
    EXPECT_EQ(money->currentGold, plenty);
}

// The equipment tutorial, tapped and dragged at the controls' centres from the map's first
// step to its last, at the phone's, the wide screen's and the tablet's shapes: every list and
// box it opens lies on the screen and takes its tap, so each step can be done.
void WalkTheEquipmentTutorial() {
    TutorialWalk walk;
    OfflineToTheMainMenu(walk);
    if (::testing::Test::HasFatalFailure()) return;
    World& w = *walk.w;
    TutorialManager& tm = *walk.tm;
    PartyManager* pm = PartyManager::pm.get();
    tm.tutorialStage = TutorialManager::kFinished;
    pm->levelsCleared = 2;
    w.LoadSceneNow(scenes::kWorldMap);
    walk.w.Frames(60, false);
    EXPECT_EQ(walk.Popup(),
              "To make your team stronger youll need to Equip and Upgrade weapons and armor. Tap on the Character Menu button.");
    walk.Tap("Canvas/CharacterMenuButton");
    ASSERT_EQ(tm.upgradeTutorialStage, 1);
    walk.w.Frames(30, false);
    walk.Tap("CharacterMenu/Body/Header/SaveButton");
    int swords = 0;
    for (int k = 1; k <= 18; ++k) swords += pm->bagID(k) == TutorialManager::kTutorialSwordID;
    EXPECT_EQ(swords, 2) << "the party menu's save keeps the saved bag";
    w.LoadSceneNow(scenes::kMainMenu);
    walk.w.Frames(2, false);
    walk.Tap("Canvas/Buttons/InventoryButton");
    walk.w.Frames(30, false);
    EXPECT_EQ(walk.Popup(), "Drag the sword to the Weapon slot to equip it.");


    // The sword onto the weapon slot, as a finger drags it.
    GameObject* sword = tm.TutorialSword();
    EXPECT_TRUE(pm->waitingLoot.empty()) << "nothing waits: the bag had room for both swords";
    ASSERT_TRUE(sword);
    GameObject* weaponSlot = w.Find("InventoryCanvas/Page/EquipmentFrame/WeaponSlot");
    ASSERT_TRUE(weaponSlot);
    {
        ui::PointerSystem pointer(w);
        pointer.feedInput = false;
        const Vector2 a = ComputeRect(sword).center(), b = ComputeRect(weaponSlot).center();
        pointer.PointerDown(a);
        pointer.PointerMove({a.x + 30, a.y + 30});
        pointer.PointerMove(b);
        pointer.PointerUp(b);
    }
    walk.w.Frames(30, false);
    ASSERT_EQ(tm.upgradeTutorialStage, 2);
    EXPECT_EQ(walk.Popup(), "Tap the sword to see stats");
    ASSERT_EQ(sword->parent(), weaponSlot);
    walk.Tap(sword);
    ASSERT_EQ(tm.upgradeTutorialStage, 3);
    auto* equipment = sword->GetComponent<Equipment>();
    GameObject* tip = equipment->info.get();
    ASSERT_TRUE(tip);
    auto OnScreen = [&](GameObject* g) {
        const Rect r = ComputeRect(g);
        const Vector2 screen = ui::ScreenCanvasSize();
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y)
            << g->Path() << " at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
    };
    OnScreen(tip);
    auto* upgrade = tip->GetComponentInChildren<UpgradeItemButton>(true);
    ASSERT_TRUE(upgrade);
    walk.Tap(upgrade->gameObject());
    ASSERT_EQ(tm.upgradeTutorialStage, 4);
    EXPECT_EQ(walk.Popup(),
              "You can combine items that are the same to create stronger versions. Select the Iron Sword to consume it.");
    ASSERT_TRUE(upgrade->upgradePanel.get());
    OnScreen(upgrade->upgradePanel.get());
    auto* list = upgrade->upgradePanel->GetComponent<UpgradeMenu>();
    ASSERT_EQ(list->buttonsMade.size(), 1u);
    OnScreen(list->buttonsMade[0].get());
    walk.Tap(list->buttonsMade[0].get());
    ASSERT_TRUE(upgrade->box.get());
    OnScreen(upgrade->box.get());
    walk.Tap(upgrade->confirmButton->gameObject());
    walk.w.Frames(2, false);
    ASSERT_EQ(tm.upgradeTutorialStage, 5);
    EXPECT_EQ(equipment->upgrades, 1);
    for (GameObject* g : {tm.dialogueInstance(), tm.buttonInstance()}) OnScreen(g);
    walk.TapOk();
    ASSERT_EQ(tm.upgradeTutorialStage, 6);
    EXPECT_EQ(walk.Popup(), "Accessory slot items can not be upgraded.");
    walk.TapOk();
    EXPECT_EQ(tm.upgradeTutorialStage, TutorialManager::kUpgradeFinished);
}

TEST(TutorialWalk, TheEquipmentTutorialIsFinishedByTapsAtEveryScreenShape) {
    for (float aspect : {16.0f / 9.0f, 19.5f / 9.0f, 4.0f / 3.0f}) {
        SCOPED_TRACE(aspect);
        ScreenShape shape(aspect);
        WalkTheEquipmentTutorial();
    }
}

// The map's store and party-menu pointers at every shape: wholly on the screen, and standing
// over the button they point at.
TEST(TutorialWalk, TheMapsPointersStayOnTheScreenOverTheirButtons) {
    for (float aspect : {16.0f / 9.0f, 19.5f / 9.0f, 4.0f / 3.0f}) {
        SCOPED_TRACE(aspect);
        ScreenShape shape(aspect);
        TutorialWalk walk;
        OfflineToTheMainMenu(walk);
        if (HasFatalFailure()) return;
        GameWorld& w = walk.w;
        TutorialManager* tm = walk.tm;
        AsAfterTheFirstBattle(walk);
        w->LoadSceneNow(scenes::kWorldMap);
        w.Frames(30, false);
        for (const char* button : {"Canvas/StoreButton", "Canvas/CharacterMenuButton"}) {
            SCOPED_TRACE(button);
            GameObject* pointer = tm->pointerInstance();
            ASSERT_TRUE(pointer);
            const Rect r = ComputeRect(pointer);
            const Vector2 screen = ui::ScreenCanvasSize();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y)
                << "the pointer at " << r.x << ", " << r.y;
            const Rect target = ComputeRect(w->Find(button));
            EXPECT_TRUE(r.center().x >= target.x && r.center().x <= target.x + target.width) << "not over " << button;
            if (std::string(button) == "Canvas/StoreButton") {
                walk.Tap(button);
                walk.TapOk();
                walk.Tap(w->FindWithTag("Shop")->Find("Panel/Hire/HirePriest"));
                walk.Tap("ShopCanvas/ConfirmBox(Clone)/Buttons/FirstButton");
                ASSERT_EQ(tm->tutorialStage, 15);
                w.Frames(30, false);
            }
        }
    }
}
