// Hiring from the main menu as a player does it: the character menu's hire page, the confirm
// box, the question about the combat party, the formation page, then the first stage fought
// with the recruits and won.
#include <gtest/gtest.h>

#include <set>

#include "battle/BattleManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellButton.hpp"
#include "core/MoneyManager.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "battle/ClassSpells.hpp"
#include "items/Inventory.hpp"
#include "items/Shop.hpp"
#include "items/ShopUIHelper.hpp"
#include "party/HireButton.hpp"
#include "party/StatsScreen.hpp"
#include "tests/party/CharacterMenuFixture.hpp"
#include "tests/support/WalkScript.hpp"

namespace {

using party_test::MenuPath;
using party_test::MenuWorld;

const std::string kHirePage = MenuPath("Body/Pages/HirePage");

struct HireWalk : MenuWorld {
    MoneyManager* wallet() { return MoneyManager::mm.get(); }
    // The box the hire page shows now (the last one made).
    GameObject* Box() { return ConfirmBox(kHirePage); }
    std::string BoxText() { return ConfirmText(kHirePage); }
    void TapBoxButton(size_t k) { TapConfirm(kHirePage, k); }
    GameObject* Selected() {
        StatsScreen* stats = Find(party_test::kMenu)->GetComponentInChildren<StatsScreen>(true);
        return stats ? stats->selectedCharacter.get() : nullptr;
    }
    // Hire page, the class's button, "Spend ...", then "Yes" to the combat-party question.
    void HireAndAddToParty(const std::string& buttonName, const std::string& className) {
        OpenPage("HireButton");
        ASSERT_TRUE(Find(kHirePage)->activeInHierarchy());
        TapPath(kHirePage + "/Classes/" + buttonName);
        EXPECT_EQ(BoxText(), "Spend " + std::to_string(Find(kHirePage + "/Classes/" + buttonName)
                                                            ->GetComponent<HireButton>()
                                                            ->Price()) +
                                 " coins on the " + className + "?");
        TapBoxButton(0);
        EXPECT_EQ(BoxText(), className + " was added to your team. Add him to the combat party?");
        EXPECT_EQ(Box()->GetChild(2)->GetChild(0)->GetChild(0)->GetComponent<Text>()->text, "Yes");
        EXPECT_EQ(Box()->GetChild(2)->GetChild(1)->GetChild(0)->GetComponent<Text>()->text, "No");
        TapBoxButton(0);
        w.Frames(20);  // the two waits of a tenth of a second
        EXPECT_FALSE(Find(kHirePage)->activeInHierarchy());
        EXPECT_EQ(Box(), nullptr);
    }
};

TEST(HireWalk, APriestAndAnArcherHiredFromTheMainMenuFightAndWinTheFirstStage) {
    HireWalk m;
    // A fresh record: the main menu gives the free Knight.
    m.EnterMainMenu({});
    PartyManager* pm = m.pm();
    ASSERT_EQ(pm->char1class, "Knight");
    pm->archersUnlocked = true;  // the archer reward collected
    ASSERT_GT(pm->priestPrice, 0);
    ASSERT_GT(pm->archerPrice, 0);
    // Exactly the two prices.
    m.wallet()->currentGold = pm->priestPrice + pm->archerPrice;
    m.OpenMenu();
    m.TapPath(MenuPath("Body/Tabs/FormationTab"));
    m.w.Frames(1);
    // The Knight takes the front slot.
    m.Tap(m.Entry(0));
    m.Tap(m.Slot(false, 0));

    m.HireAndAddToParty("HirePriest", "Priest");
    EXPECT_EQ(pm->char2class, "Priest");
    EXPECT_EQ(m.ListedNames().size(), 2u);
    // The recruit is selected: a tap on a formation slot places it.
    ASSERT_EQ(m.Selected(), m.gc()->party2.get());
    m.Tap(m.Slot(false, 1));
    m.HireAndAddToParty("HireArcher", "Archer");
    EXPECT_EQ(pm->char3class, "Archer");
    ASSERT_EQ(m.Selected(), m.gc()->party3.get());
    m.Tap(m.Slot(false, 2));
    EXPECT_EQ(m.wallet()->currentGold, 0);
    ASSERT_GE(m.gc()->formation5Man.size(), 3u);
    EXPECT_EQ(m.gc()->formation5Man[0], pm->char1ID);
    EXPECT_EQ(m.gc()->formation5Man[1], pm->char2ID);
    EXPECT_EQ(m.gc()->formation5Man[2], pm->char3ID);

    // Save & Close, then the world map's first stage.
    m.TapPath(MenuPath("Body/Header/SaveButton"));
    m.w.Frames(2);
    const PlayerData saved = m.SavedRecord();
    EXPECT_EQ(saved.char2class, "Priest");
    EXPECT_EQ(saved.char3class, "Archer");
    EXPECT_EQ(saved.formation1unit3ID, pm->char3ID);
    EXPECT_EQ(saved.gold, 0);
    ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/Buttons/WorldMapButton"));
    m.w.Frames(90);
    ASSERT_EQ(m.w->activeSceneName(), "WorldMap");
    ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/MapView/Map/World1"));
    m.w.Frames(100);
    ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/Panel/Stages/Stage1Button"));
    m.w.Frames(90);
    ASSERT_EQ(m.w->activeSceneName(), "Stage1");

    BattleManager* bm = BattleManager::bm.get();
    ASSERT_NE(bm, nullptr);
    std::multiset<std::string> classes;
    for (const Ref<GameObject>& hero : bm->party)
        if (GameObject* h = hero.get()) classes.insert(h->GetComponent<BaseCharacterClass>()->charClass);
    EXPECT_EQ(classes.size(), 3u);
    // The spell bar's buttons cast the recruits' spells, named as the spell book names them.
    std::multiset<std::string> names;
    for (SpellButtonGeneric* b : m.w->FindObjectsOfType<SpellButtonGeneric>()) names.insert(spellbook::Name(b->spellID));
    EXPECT_EQ(names, (std::multiset<std::string>{"Bash", "Defend", "Holy Light", "Holy Circle", "Aimed Shot",
                                                  "Rapid Fire"}));

    // The fight, to its end.
    bool won = false;
    for (int f = 0; f < 60 * 60 * 5 && !won; ++f) {
        m.w.Frames(1);
        won = bm->complete && bm->flyInTextLeft && !bm->flyInTextLeft->activeSelf();
        bool fallen = true;
        for (const Ref<GameObject>& hero : bm->party)
            if (GameObject* h = hero.get())
                if (auto* health = h->GetComponent<PlayerCharHealth>(); health && !health->dead) fallen = false;
        ASSERT_FALSE(fallen) << "the party fell";
    }
    EXPECT_TRUE(won);
}

// The shop's hero tab as the player meets it from the main menu.
struct ShopHire : HireWalk {
    static constexpr const char* kShop = "ShopCanvas";
    ShopHire() {
        EnterMainMenu({});
        wallet()->currentGold = pm()->priestPrice;
        TapPath("Canvas/Buttons/ShopButton");
        w.Frames(30);
        TapPath("ShopCanvas/Panel/Tabs/HireTab");
        TapPath("ShopCanvas/Panel/Hire/HirePriest");
    }
    bool CanvasOn(const std::string& path) { return Find(path)->GetComponent<Canvas>()->enabled(); }
};

TEST(HireWalk, YesAfterAHireInTheShopOpensTheFormationPageWithTheRecruitSelected) {
    HireWalk m;
    m.EnterMainMenu({});
    m.wallet()->currentGold = m.pm()->priestPrice;
    EXPECT_EQ(walk_script::Run(m.w, walk_script::Read("ShopHireToFormation.txt")), "");
    PartyManager* pm = m.pm();
    EXPECT_EQ(pm->char2class, "Priest");
    EXPECT_FALSE(m.Find("ShopCanvas")->GetComponent<Canvas>()->enabled());
    EXPECT_FALSE(m.Find("Canvas")->GetComponent<Canvas>()->enabled());
    EXPECT_TRUE(m.Find(party_test::kMenu)->GetComponent<Canvas>()->enabled());
    EXPECT_TRUE(m.Find(party_test::kFiveMan)->activeInHierarchy());
    EXPECT_EQ(m.Selected(), m.gc()->party2.get());
    ASSERT_GE(m.gc()->formation5Man.size(), 2u);
    EXPECT_EQ(m.gc()->formation5Man[1], pm->char2ID);
    EXPECT_EQ(m.ConfirmBox("ShopCanvas"), nullptr) << "the question is gone";
}

TEST(HireWalk, TheShopAsksWithYesAndNoAndNoKeepsTheShopOpen) {
    ShopHire m;
    m.TapConfirm(ShopHire::kShop, 0);
    EXPECT_EQ(m.ConfirmText(ShopHire::kShop), "Priest was added to your team. Add him to the combat party?");
    GameObject* box = m.ConfirmBox(ShopHire::kShop);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetChild(2)->GetChild(0)->GetChild(0)->GetComponent<Text>()->text, "Yes");
    EXPECT_EQ(box->GetChild(2)->GetChild(1)->GetChild(0)->GetComponent<Text>()->text, "No");
    m.TapConfirm(ShopHire::kShop, 1);
    m.w.Frames(20);
    EXPECT_EQ(m.ConfirmBox(ShopHire::kShop), nullptr);
    EXPECT_TRUE(m.CanvasOn(ShopHire::kShop));
    EXPECT_FALSE(m.CanvasOn(party_test::kMenu));
    EXPECT_EQ(m.pm()->char2class, "Priest");
}

// The hire tab's preview models belong to the open shop: its Save and Close removes them, and
// they stand again when the shop opens next.
TEST(HireWalk, TheShopsSaveClearsItsPreviewModels) {
    HireWalk m;
    m.EnterMainMenu({});
    // The shop's hire buttons show their class names; a preview stands where a button has a
    // model slot, here on the buttons themselves.
    for (HireButton* b : m.Find("ShopCanvas/Panel/Hire")->GetComponentsInChildren<HireButton>(true))
        b->modelSlot = b->gameObject();
    m.TapPath("Canvas/Buttons/ShopButton");
    m.w.Frames(5);
    ShopUIHelper* helper = m.Find("ShopCanvas")->GetComponentInChildren<ShopUIHelper>(true);
    ASSERT_NE(helper, nullptr);
    ASSERT_GE(helper->models.size(), 4u) << "the Knight, Priest, Berserker and Mage stand at least";
    std::vector<Ref<GameObject>> shown = helper->models;
    m.TapPath("ShopCanvas/Panel/SaveAndClose");
    m.w.Frames(2);
    EXPECT_TRUE(helper->models.empty());
    for (const Ref<GameObject>& model : shown) EXPECT_FALSE(model) << "a preview outlived the save";
    m.TapPath("Canvas/Buttons/ShopButton");
    m.w.Frames(2);
    EXPECT_EQ(helper->models.size(), shown.size());
    for (const Ref<GameObject>& model : helper->models) EXPECT_TRUE(model);
}

// The latest message box on the shop's canvas, or nullptr.
GameObject* ShopMessageBox(ShopHire& m) {
    GameObject* message = nullptr;
    for (GameObject* c : m.Find(ShopHire::kShop)->children())
        if (c->name == "SimpleMessage(Clone)" && !c->destroyPending()) message = c;
    return message;
}

TEST(HireWalk, AShopRefusalShowsOnTheShopsCanvas) {
    ShopHire m;
    m.wallet()->currentGold = 0;
    m.TapConfirm(ShopHire::kShop, 0);
    GameObject* message = ShopMessageBox(m);
    ASSERT_NE(message, nullptr) << "no message box on the shop's canvas";
    EXPECT_EQ(message->GetComponentInChildren<Text>(true)->text, "Not enough coins.");
    EXPECT_EQ(m.LastMessage(), "Not enough coins.") << "one box, the shop's";
    int boxes = 0;
    for (GameObject* b : m.w->FindGameObjectsWithTag("Untagged"))
        if (b->name == "SimpleMessage(Clone)" && !b->destroyPending()) ++boxes;
    EXPECT_EQ(boxes, 1);
}

// A gift into a full bag is refused on the open shop's canvas as well, not behind it.
TEST(HireWalk, AFullBagRefusesAGiftOnTheShopsCanvas) {
    ShopHire m;
    m.CloseMessages();
    Shop* shop = m.w->FindWithTag("Shop")->GetComponent<Shop>();
    ASSERT_NE(shop, nullptr);
    Inventory* bag = shop->inventory.get();
    ASSERT_NE(bag, nullptr);
    for (size_t k = 0; k < Inventory::kBagSize && !bag->InventoryIsFull(); ++k) {
        shop->AddItemByID(1, 1);
        m.w.Frames(2);
    }
    ASSERT_TRUE(bag->InventoryIsFull());
    ASSERT_EQ(ShopMessageBox(m), nullptr);
    shop->AddItemByID(1, 1);
    m.w.Frames(1);
    GameObject* message = ShopMessageBox(m);
    ASSERT_NE(message, nullptr) << "no message box on the shop's canvas";
    EXPECT_EQ(message->GetComponentInChildren<Text>(true)->text, "Inventory is full.");
    EXPECT_EQ(m.LastMessage(), "Inventory is full.") << "one box, the shop's";
    EXPECT_EQ(bag->count(), Inventory::kBagSize);
}

}  // namespace
