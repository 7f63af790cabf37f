// A player's walk from the main menu: open the character menu, look at each hero, set the
// formation by a drag, rename a hero, save and close, and start stage 1, whose battle fields
// the formation that was set.
#include "party/ListFrame.hpp"
#include "battle/BattleManager.hpp"
#include "core/SceneIndex.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "party/FormationSlot.hpp"
#include "party/StatsScreen.hpp"
#include "platform/ui/InputField.hpp"
#include "tests/party/CharacterMenuFixture.hpp"

using namespace party_test;

namespace {
const std::string kStats = MenuPath("Body/Pages/StatsPage");

std::vector<int32_t> FieldedUnits(const BattleManager& bm) {
    std::vector<int32_t> out;
    for (const Ref<GameObject>& hero : bm.party) {
        auto* unit = hero.get() ? hero->GetComponent<BaseCharacterClass>() : nullptr;
        out.push_back(unit ? unit->unitID : 0);
    }
    return out;
}
}  // namespace

TEST(CharacterMenuWalk, FromTheMainMenuToABattleWithTheFormationThatWasSet) {
    MenuWorld m;
    EnterTitle(m.w);
    SetRoster({{"Knight", "Arn"}, {"Priest", "Bea"}, {"Mage", "Cyd"}});
    m.AsReturningPlayer();
    m.w->LoadSceneNow(scenes::kMainMenu);
    m.w.Frames(3);
    Canvas* menu = m.Find(kMenu)->GetComponent<Canvas>();
    EXPECT_FALSE(menu->enabled());

    m.OpenMenu();
    EXPECT_TRUE(menu->enabled());
    EXPECT_FALSE(m.Find("Canvas")->GetComponent<Canvas>()->enabled()) << "the main view is hidden behind the menu";
    EXPECT_EQ(m.ListedNames(), (std::vector<std::string>{"Arn", "Bea", "Cyd"}));
    auto* page = m.Find(kStats)->GetComponent<StatsScreen>();
    EXPECT_EQ(page->nameText->text, "Arn") << "the first hero is selected on opening";

    // Each hero in turn: the statistics page, the highlight and the large model follow.
    for (const char* name : {"Arn", "Bea", "Cyd"}) {
        GameObject* entry = m.EntryOf(name);
        m.Tap(entry);
        EXPECT_EQ(page->nameText->text, name);
        EXPECT_EQ(page->selectedFrame.get(), entry);
        EXPECT_EQ(entry->GetComponent<Image>()->color, kPickedRosterEntryFrame);
        EXPECT_EQ(m.Find(MenuPath("Body/ModelViewer/CharSpawn"))->childCount(), 1u) << name;
    }

    // Cyd goes to the front: Arn leaves the formation, Cyd's old place is free.
    m.OpenTab("FormationTab");
    m.Drag(m.EntryOf("Cyd"), m.Slot(false, 0));
    EXPECT_EQ(m.gc()->formation5Man, (std::vector<int32_t>{3, 2, 0, 0, 0}));
    // Each placed hero stands on its slot as a small model of its class; the empty slots show none.
    for (int k = 0; k < 5; ++k) {
        auto* slot = m.Slot(false, k)->GetComponent<FormationSlot>();
        EXPECT_EQ(slot->model.get() != nullptr, slot->unitID != 0) << "slot " << k;
        if (GameObject* model = slot->model.get()) {
            EXPECT_EQ(model->parent(), m.Slot(false, k));
            EXPECT_FALSE(model->GetComponent<BaseCharacterClass>()->enabled()) << "a model never acts";
        }
    }
    EXPECT_NE(m.Slot(false, 0)->GetComponent<FormationSlot>()->model->GetComponent<Mage>(), nullptr) << "Cyd the Mage";
    EXPECT_NE(m.Slot(false, 1)->GetComponent<FormationSlot>()->model->GetComponent<Healer>(), nullptr) << "Bea the Priest";

    // Bea becomes Rowena, on the page and in the roster list at once.
    m.OpenTab("StatsTab");
    m.Tap(m.EntryOf("Bea"));
    m.Find(kStats + "/RenameBox/NameInput")->GetComponent<InputField>()->SetText("Rowena");
    m.TapPath(kStats + "/RenameBox/Buttons/Accept");
    EXPECT_EQ(page->nameText->text, "Rowena");
    EXPECT_EQ(m.ListedNames(), (std::vector<std::string>{"Arn", "Rowena", "Cyd"}));
    EXPECT_EQ(m.pm()->char2Name, "Rowena");

    m.TapPath(MenuPath("Body/Header/SaveButton"));
    EXPECT_FALSE(menu->enabled());
    EXPECT_TRUE(m.Find("Canvas")->GetComponent<Canvas>()->enabled());
    PlayerData saved = m.SavedRecord();
    EXPECT_EQ(saved.char2Name, "Rowena");
    EXPECT_EQ(saved.formation1unit1ID, 3);
    EXPECT_EQ(saved.formation1unit2ID, 2);
    EXPECT_EQ(saved.formation1unit3ID, 0);

    ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/Buttons/WorldMapButton"));
    ASSERT_TRUE(m.w.FramesUntil([&] { return m.w->activeSceneIndex() == scenes::kWorldMap; }));
    m.w.Frames(2);
    ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/MapView/Map/World1"));
    m.w.Frames(2);
    ASSERT_TRUE(ui::ClickPath(*m.w, "Canvas/Panel/Stages/Stage1Button"));
    ASSERT_TRUE(m.w.FramesUntil([&] { return m.w->activeSceneIndex() == scenes::Stage(1); }));
    ASSERT_TRUE(m.w.FramesUntil([&] {
        BattleManager* bm = BattleManager::bm.get();
        return bm && !bm->party.empty();
    }, 1200));
    BattleManager* bm = BattleManager::bm.get();
    EXPECT_EQ(FieldedUnits(*bm), (std::vector<int32_t>{3, 2, 0, 0, 0}));
    EXPECT_EQ(bm->party[1]->GetComponent<Character1Stats>()->uniqueName, "Rowena");
}
