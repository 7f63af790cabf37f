// The sort button of the roster list: each order is stable, the cycle starts from the saved
// order, the roster follows the list and every hero keeps its own equipment through a save
// and a restart.
#include "core/SceneIndex.hpp"
#include "party/SortPartyListButton.hpp"

#include <algorithm>

#include "battle/PlayerCharHealth.hpp"
#include "core/CharacterEquipment.hpp"
#include "items/Equipment.hpp"
#include "tests/party/CharacterMenuFixture.hpp"

using namespace party_test;

namespace {
// Unit IDs 1..4; names and experience chosen so that every order differs from the others.
const std::vector<Hero> kFour = {{"Knight", "Dov", 500}, {"Priest", "Bea", 0}, {"Mage", "Arn", 500}, {"Archer", "Cyd", 0}};
const std::string kSort = MenuPath("Roster/SortButton");

struct RosterSort : ::testing::Test {
    MenuWorld m;
    void Enter(int32_t savedMode) {
        EnterTitle(m.w);
        m.pm()->sortingMode = savedMode;
        SetRoster(kFour);
        m.w->LoadSceneNow(scenes::kMainMenu);
        m.w.Frames(3);
        m.OpenMenu();
    }
    std::vector<int32_t> ListOrder() {
        std::vector<int32_t> out;
        for (GameObject* e : m.Find(kList)->children())
            out.push_back(e->GetComponent<ListFrame>()->character->GetComponent<BaseCharacterClass>()->unitID);
        return out;
    }
    std::vector<int32_t> RosterOrder() {
        std::vector<int32_t> out;
        for (int n = 1; n <= 10; ++n)
            if (int32_t id = m.pm()->entry(n).unitID) out.push_back(id);
        return out;
    }
    std::string Label() { return m.Find(kSort + "/Label")->GetComponent<Text>()->text; }
    void TapSort() {
        m.TapPath(kSort);
        m.w.Frames(3);  // the roster update follows the sort a moment later
    }
    // Sorts straight from the current order by one mode, as opening the menu with that mode
    // saved does.
    void SortBy(int32_t mode) {
        auto* button = m.Find(kSort)->GetComponent<SortPartyListButton>();
        button->sortingMode = mode;
        button->Sort();
        m.w.Frames(3);
    }
};
}  // namespace

TEST_F(RosterSort, CyclesOnFromTheSavedMode) {
    Enter(2);
    EXPECT_EQ(Label(), "Sorting: Name") << "opening the menu sorts by the saved order";
    const char* expected[] = {"Sorting: Attack", "Sorting: Health", "Sorting: Age", "Sorting: Exp", "Sorting: Name",
                              "Sorting: Attack"};
    for (const char* label : expected) {
        TapSort();
        EXPECT_EQ(Label(), label);
    }
    EXPECT_EQ(m.SavedRecord().sortingMode, 3);
}

TEST_F(RosterSort, EachOrderIsStableAndTheRosterFollowsTheList) {
    Enter(0);
    const std::vector<int32_t> formation = m.gc()->formation5Man;
    struct Row {
        int32_t mode;
        std::vector<int32_t> order;
    } rows[] = {
        {1, {1, 3, 2, 4}},  // experience from age order: the two with 500 keep their order
        {2, {3, 2, 4, 1}},  // names: Arn, Bea, Cyd, Dov
        {0, {1, 2, 3, 4}},  // age restores the hiring order
        {2, {3, 2, 4, 1}},
        {1, {3, 1, 2, 4}},  // experience from name order: Arn before Dov, Bea before Cyd
    };
    for (const Row& r : rows) {
        SortBy(r.mode);
        EXPECT_EQ(ListOrder(), r.order) << "mode " << r.mode;
        EXPECT_EQ(RosterOrder(), r.order) << "roster entry k is list position k";
        EXPECT_EQ(m.gc()->party1.get(), m.Entry(0)->GetComponent<ListFrame>()->character.get());
        EXPECT_EQ(m.gc()->formation5Man, formation) << "the slots still name the same heroes";
    }
    // Attack and health are descending, ties in the previous order.
    for (int32_t mode : {3, 4}) {
        SortBy(mode);
        std::vector<int32_t> keys;
        for (GameObject* e : m.Find(kList)->children()) {
            GameObject* hero = e->GetComponent<ListFrame>()->character.get();
            keys.push_back(mode == 3 ? hero->GetComponent<Character1Stats>()->attackPower
                                     : hero->GetComponent<PlayerCharHealth>()->startingHealth);
        }
        EXPECT_TRUE(std::is_sorted(keys.rbegin(), keys.rend())) << "mode " << mode;
    }
}

TEST_F(RosterSort, EveryHeroWearsItsOwnItemsAfterSortSaveAndReload) {
    Enter(0);
    // Unit u wears items 10u + 1 .. 10u + 4, weapon, head and chest at +u.
    for (int n = 1; n <= 4; ++n) DressInOwnItems(m, *m.gc()->partySlot(n).get());
    SortBy(2);
    ASSERT_EQ(RosterOrder(), (std::vector<int32_t>{3, 2, 4, 1}));

    GameWorld next;
    Restart(next, m.w);
    PartyManager* pm = PartyManager::pm.get();
    for (int n = 1; n <= 4; ++n) {
        RosterEntry e = pm->entry(n);
        for (int place = 0; place < 4; ++place)
            EXPECT_EQ(pm->slotID(e.firstSlot + place), 10 * e.unitID + place + 1) << "entry " << n << " place " << place;
        for (int place = 0; place < 3; ++place) EXPECT_EQ(pm->slotUpgrades(e.firstSlot + place), e.unitID);
    }
}

TEST_F(RosterSort, AHeroWithoutAListEntryStaysInTheRoster) {
    Enter(0);
    // A hire that did not rebuild the list: the recruit has a hero object and no entry.
    m.pm()->NewUnit("Paladin");
    m.gc()->SpawnMenuCharacters();
    ASSERT_NE(m.gc()->party5.get(), nullptr);
    ASSERT_EQ(m.Find(kList)->childCount(), 4u);
    TapSort();
    EXPECT_EQ(RosterOrder(), (std::vector<int32_t>{1, 3, 2, 4, 5}));
    EXPECT_EQ(m.pm()->char5class, "Paladin");
    EXPECT_EQ(m.SavedRecord().char5class, "Paladin");
    EXPECT_EQ(m.Find(kList)->childCount(), 5u);
}
