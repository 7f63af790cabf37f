// The formation page as a player uses it: drags from the roster list and taps on the slots,
// checked by the formation lists they leave on the game controller and in the saved record.
#include "core/SceneIndex.hpp"
#include "party/FormationSlot.hpp"

#include "items/Inventory.hpp"
#include "tests/party/CharacterMenuFixture.hpp"

using namespace party_test;

namespace {
const std::vector<Hero> kFive = {{"Knight", "Arn"}, {"Priest", "Bea"}, {"Mage", "Cyd"}, {"Archer", "Dov"},
                                 {"Berserker", "Eda"}};

struct FormationPage : ::testing::Test {
    MenuWorld m;
    void SetUp() override {
        m.EnterMainMenu(kFive);
        m.OpenMenu();
        m.OpenTab("FormationTab");
    }
    std::vector<int32_t>& five() { return m.gc()->formation5Man; }
    std::vector<int32_t>& ten() { return m.gc()->formation10Man; }
    // Unit IDs 1..5 are Arn, Bea, Cyd, Dov, Eda.
    GameObject* EntryOfUnit(int32_t id) {
        for (GameObject* e : m.Find(kList)->children())
            if (e->GetComponent<ListFrame>()->character->GetComponent<BaseCharacterClass>()->unitID == id) return e;
        return nullptr;
    }
};
}  // namespace

TEST_F(FormationPage, SlotsRestoreTheSavedFormation) {
    EXPECT_EQ(five(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    for (int k = 0; k < 5; ++k) {
        auto* slot = m.Slot(false, k)->GetComponent<FormationSlot>();
        EXPECT_EQ(slot->unitID, k + 1);
        ASSERT_NE(slot->character.get(), nullptr);
        EXPECT_NE(slot->model.get(), nullptr) << "slot " << k << " shows its hero";
    }
}

TEST_F(FormationPage, EditsAsATable) {
    // Each row: the edit, then the whole five-list.
    struct Row {
        const char* what;
        std::function<void()> edit;
        std::vector<int32_t> five;
    };
    std::vector<Row> rows = {
        {"drag Cyd onto slot 1", [&] { m.Drag(EntryOfUnit(3), m.Slot(false, 0)); }, {3, 2, 0, 4, 5}},
        {"tap the occupied slot 2", [&] { m.Tap(m.Slot(false, 1)); }, {3, 0, 0, 4, 5}},
        {"select Eda, tap the empty slot 2", [&] {
             m.Tap(EntryOfUnit(5));
             m.Tap(m.Slot(false, 1));
         }, {3, 5, 0, 4, 0}},
        {"drag Arn onto the occupied slot 4", [&] { m.Drag(EntryOfUnit(1), m.Slot(false, 3)); }, {3, 5, 0, 1, 0}},
        {"tap the empty slot 3 with Arn selected", [&] { m.Tap(m.Slot(false, 2)); }, {3, 5, 1, 0, 0}},
    };
    for (const Row& r : rows) {
        r.edit();
        EXPECT_EQ(five(), r.five) << r.what;
    }
}

TEST_F(FormationPage, OneHeroMayStandInBothGroups) {
    m.Drag(EntryOfUnit(2), m.Slot(true, 0));
    m.Drag(EntryOfUnit(2), m.Slot(true, 6));
    EXPECT_EQ(ten(), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(five(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(FormationPage, TheTenHeroListIsSavedOnlyWithMoreThanFiveEntries) {
    // Five entries (as other code may leave it): the record keeps its ten-hero fields empty.
    ten() = {1, 2, 3, 4, 5};
    m.pm()->Save();
    PlayerData saved = m.SavedRecord();
    EXPECT_EQ(saved.formation2unit1ID, 0);
    // Any edit of the ten-slot group leaves one entry per slot, so all ten are written.
    m.Drag(EntryOfUnit(4), m.Slot(true, 9));
    ASSERT_EQ(ten().size(), 10u);
    m.pm()->Save();
    saved = m.SavedRecord();
    EXPECT_EQ(saved.formation2unit10ID, 4);
    EXPECT_EQ(saved.formation2unit1ID, 0);
}

TEST_F(FormationPage, TutorialStage20RefusesADropOnTheFirstSlotOfEitherGroupButNotATap) {
    TutorialManager::tm->tutorialStage = 20;
    m.Tap(m.Slot(false, 0));  // empties it
    m.Tap(m.Slot(false, 1));
    EXPECT_EQ(five(), (std::vector<int32_t>{0, 0, 3, 4, 5}));
    m.Drag(EntryOfUnit(3), m.Slot(false, 0));
    EXPECT_EQ(five(), (std::vector<int32_t>{0, 0, 3, 4, 5})) << "the drop on slot 1 is ignored";
    m.Drag(EntryOfUnit(3), m.Slot(false, 1));
    EXPECT_EQ(five(), (std::vector<int32_t>{0, 3, 0, 4, 5}));
    EXPECT_EQ(TutorialManager::tm->tutorialStage, 20);
    // The ten-hero group's first slot refuses the drop too.
    const std::vector<int32_t> tenBefore = ten();
    m.Drag(EntryOfUnit(4), m.Slot(true, 0));
    EXPECT_EQ(ten(), tenBefore) << "the drop on the ten-hero slot 1 is ignored";
    m.Drag(EntryOfUnit(4), m.Slot(true, 1));
    ASSERT_GE(ten().size(), 2u);
    EXPECT_EQ(ten()[1], 4);
    // A tap places the selected hero (Bea) on slot 1: both of the first
    // two hold a hero now, and the stage is done.
    m.Tap(EntryOfUnit(2));
    m.Tap(m.Slot(false, 0));
    EXPECT_EQ(five(), (std::vector<int32_t>{2, 3, 0, 4, 5}));
    EXPECT_EQ(TutorialManager::tm->tutorialStage, 21);
}

TEST(FormationPageRestore, AStaleUnitIDSurvivesUntilATapInItsGroup) {
    MenuWorld m;
    EnterTitle(m.w);
    SetRoster(kFive);
    // Unit 7 belongs to no roster entry.
    m.gc()->formation5Man = {3, 0, 7, 0, 0};
    m.gc()->formation10Man = {7, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    m.AsReturningPlayer();
    m.w->LoadSceneNow(scenes::kMainMenu);
    m.w.Frames(3);
    m.OpenMenu();
    m.OpenTab("FormationTab");
    auto* stale = m.Slot(false, 2)->GetComponent<FormationSlot>();
    EXPECT_EQ(stale->unitID, 7);
    EXPECT_EQ(stale->character.get(), nullptr);
    EXPECT_EQ(stale->model.get(), nullptr);
    // A drop keeps it; so does a tap in the other group.
    m.Drag(m.Entry(0), m.Slot(false, 4));
    EXPECT_EQ(m.gc()->formation5Man[2], 7);
    m.Tap(m.Slot(true, 5));
    EXPECT_EQ(m.gc()->formation5Man[2], 7);
    EXPECT_EQ(m.gc()->formation10Man[0], 0) << "the tap in the ten-slot group cleared its own stale ID";
    // A tap in its own group clears it.
    m.Tap(m.Slot(false, 1));
    EXPECT_EQ(m.gc()->formation5Man[2], 0);
}
