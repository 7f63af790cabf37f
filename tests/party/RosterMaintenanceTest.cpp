// The roster maintenance controls: dismissing a hero (the later heroes move up with their
// equipment, the hero leaves both formations), saving from the menu, and erasing the local
// save data after a confirmation.
#include "core/SceneIndex.hpp"
#include "party/RosterMaintenance.hpp"

#include <filesystem>

#include "core/CharacterEquipment.hpp"
#include "items/Equipment.hpp"
#include "platform/engine/Application.hpp"
#include "tests/party/CharacterMenuFixture.hpp"

using namespace party_test;

namespace {
// SetRoster numbers the units in list order, so Arn is unit 1, Bea 2, Cyd 3 and Dov 4; the
// expected formations below rely on this.
const std::vector<Hero> kFour = {{"Knight", "Arn"}, {"Priest", "Bea"}, {"Mage", "Cyd"}, {"Archer", "Dov"}};
const std::string kStats = MenuPath("Body/Pages/StatsPage");

// Unit u wears items 10u + 1 .. 10u + 4 (weapon, head and chest at +u) and 18 stacks of u.
void GiveGear(MenuWorld& m) {
    // Slots past the end of the roster have no hero and are skipped. Deriving every value from the
    // unit ID lets a later check tell whose gear an entry holds.
    for (int n = 1; n <= 10; ++n) {
        GameObject* hero = m.gc()->partySlot(n).get();
        if (!hero) continue;
        DressInOwnItems(m, *hero);
        hero->GetComponent<CharacterEquipment>()->stacks.assign(18, hero->GetComponent<BaseCharacterClass>()->unitID);
    }
}

// Goes the player's way: statistics tab, the hero's entry in the list, Dismiss, then Yes. The
// entry must be tapped before the button, as the selection decides who leaves. A few frames then
// let the change settle before a test looks.
void Dismiss(MenuWorld& m, const std::string& name) {
    m.OpenTab("StatsTab");
    m.Tap(m.EntryOf(name));
    m.TapPath(kStats + "/DismissButton");
    m.TapPath(kStats + "/DismissConfirm/Box/Yes");
    m.w.Frames(3);
}
}  // namespace

TEST(Dismissal, TheLaterHeroesMoveUpWithTheirItemsAcrossARestart) {
    MenuWorld m;
    EnterTitle(m.w);
    SetRoster(kFour);
    // Unit 2 stands alone in the ten-man formation, so its removal there shows as a 0 in the first
    // place.
    m.gc()->formation10Man = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    m.w->LoadSceneNow(scenes::kMainMenu);
    m.w.Frames(3);
    GiveGear(m);
    m.OpenMenu();
    Dismiss(m, "Bea");
    // Formations name units, not roster entries. Bea's place turns to 0 and the others keep both
    // their place and their ID, although the roster list itself closes up.
    EXPECT_EQ(m.gc()->formation5Man, (std::vector<int32_t>{1, 0, 3, 4, 0}));
    EXPECT_EQ(m.gc()->formation10Man[0], 0);
    EXPECT_FALSE(m.Find(kStats + "/DismissConfirm")->activeSelf()) << "the confirmation closes";
    EXPECT_EQ(m.ListedNames(), (std::vector<std::string>{"Arn", "Cyd", "Dov"}));

    GameWorld next;
    // From here on the checks read the PartyManager of the restarted game, so they cover what was
    // stored and not just what the menu showed.
    Restart(next, m.w);
    PartyManager* pm = PartyManager::pm.get();
    // The unit ID expected in roster entries 1, 2 and 3: Cyd has moved from entry 3 to 2 but is
    // still unit 3.
    const int32_t expected[] = {1, 3, 4};
    for (int n = 1; n <= 3; ++n) {
        RosterEntry e = pm->entry(n);
        EXPECT_EQ(e.unitID, expected[n - 1]) << "entry " << n;
        // Entry 2 now holds unit 3, so its four places must read 31, 32, 33 and 34. Items left
        // behind would read 21 to 24.
        for (int place = 0; place < 4; ++place)
            EXPECT_EQ(pm->slotID(e.firstSlot + place), 10 * e.unitID + place + 1) << "entry " << n << " place " << place;
        // Only the first three places, weapon, head and chest, are checked for upgrades, as
        // GiveGear's fourth item has none.
        for (int place = 0; place < 3; ++place) EXPECT_EQ(pm->slotUpgrades(e.firstSlot + place), e.unitID);
        ASSERT_GE(pm->currentlyEquippedStacks.size(), static_cast<size_t>(n));
        EXPECT_EQ(pm->currentlyEquippedStacks[static_cast<size_t>(n - 1)], std::vector<int32_t>(18, e.unitID));
    }
    EXPECT_EQ(pm->char4class, "");
    // Each entry owns four slots, so entry 4 starts at slot 13 and ends at 16.
    for (int place = 0; place < 4; ++place) EXPECT_EQ(pm->slotID(13 + place), 0) << "the freed entry holds no items";
    // The saved formation names no dismissed unit either.
    EXPECT_EQ(GameController::gameController->formation5Man, (std::vector<int32_t>{1, 0, 3, 4, 0}));
}

// Fay is the sixth unit and the five-man formation holds units 1 to 5, so no place may be cleared.
// She is also the last entry, so nobody moves up.
TEST(Dismissal, AHeroInNeitherFormationLeavesTheFormationsAlone) {
    MenuWorld m;
    EnterTitle(m.w);
    SetRoster({{"Knight", "Arn"}, {"Priest", "Bea"}, {"Mage", "Cyd"}, {"Archer", "Dov"}, {"Monk", "Eda"},
               {"Paladin", "Fay"}});
    m.w->LoadSceneNow(scenes::kMainMenu);
    m.w.Frames(3);
    m.OpenMenu();
    Dismiss(m, "Fay");
    EXPECT_EQ(m.gc()->formation5Man, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(m.pm()->char6class, "");
}

TEST(EraseData, NothingGoesBeforeTheConfirmationAndThenTheProgramEnds) {
    MenuWorld m;
    EnterTitle(m.w);
    // Saving first gives the test a file to lose.
    m.pm()->Save();
    const auto file = m.pm()->LocalSavePath();
    ASSERT_TRUE(std::filesystem::exists(file));
    GameObject* holder = m.w->CreateObject("EraseHolder", m.w->FindWithTag("Menu"));
    holder->AddComponent<RectTransform>();
    holder->AddComponent<Image>();
    holder->AddComponent<Button>();
    auto* erase = holder->AddComponent<EraseDataButton>();
    // The box is made from this template, so it must be set before OnButtonClick runs.
    erase->confirmBoxPrefab = m.w->content().FindTemplate("ConfirmBox");
    m.w.Frames(1);
    erase->OnButtonClick();
    m.w.Frames(1);
    ASSERT_NE(erase->box.get(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(file)) << "the box alone deletes nothing";
    EXPECT_FALSE(Application::quitRequested());
    Text* message = erase->box->GetChild(1)->GetComponent<Text>();
    EXPECT_EQ(message->text, EraseDataButton::kQuestion);
    // The deletion and the request to quit both happen within the press; no frame is run before
    // they are checked.
    ASSERT_TRUE(erase->confirmButton->Press());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(Application::quitRequested());
}

// The player's way to it: the character menu's statistics page, by hit-tested taps. Its box
// stands on the tutorial layer; "Keep" closes it with nothing lost, "Delete" erases and ends.
TEST(EraseData, TheStatisticsPageOffersItAndItsBoxAsksFirst) {
    MenuWorld m;
    m.EnterMainMenu(kFour);
    m.pm()->Save();
    const auto file = m.pm()->LocalSavePath();
    ASSERT_TRUE(std::filesystem::exists(file));
    m.OpenMenu();
    m.OpenTab("StatsTab");
    GameObject* control = m.Find(kStats + "/EraseDataButton");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Find("Label")->GetComponent<Text>()->text, "Delete Local Data");
    auto* erase = control->GetComponent<EraseDataButton>();
    ASSERT_NE(erase, nullptr);
    GameObject* layer = m.w->FindWithTag("TutorialManager")->GetChild(0);
    // The order matters: SecondButton keeps the file, so the next round still has one to delete.
    // The other way round, the file would already be gone when the keeping answer is tried.
    for (const char* answer : {"SecondButton", "FirstButton"}) {
        SCOPED_TRACE(answer);
        m.Tap(control);
        m.w.Frames(1);
        GameObject* box = erase->box.get();
        ASSERT_NE(box, nullptr) << "the tap reaches the control";
        EXPECT_EQ(box->parent(), layer);
        EXPECT_EQ(box->GetChild(1)->GetComponent<Text>()->text,
                  "All local save data will be deleted. Your account on the server will remain. To start a new game "
                  "delete local data and make a new account. \n Delete Local Data?");
        EXPECT_TRUE(std::filesystem::exists(file)) << "the box alone deletes nothing";
        m.Tap(box->Find(std::string("Buttons/") + answer));
        // The box is gone only after a frame has run.
        m.w.Frames(1);
        EXPECT_EQ(erase->box.get(), nullptr) << "the answer closes the box";
        const bool kept = std::string(answer) == "SecondButton";
        EXPECT_EQ(std::filesystem::exists(file), kept);
        EXPECT_EQ(Application::quitRequested(), !kept);
    }
}

TEST(EraseData, WithNoSaveFileTheConfirmationDoesNothing) {
    MenuWorld m;
    EnterTitle(m.w);
    // Entering the title writes no save file by itself, which is the state this test needs.
    ASSERT_FALSE(std::filesystem::exists(m.pm()->LocalSavePath()));
    GameObject* holder = m.w->CreateObject("EraseHolder", m.w->FindWithTag("Menu"));
    auto* erase = holder->AddComponent<EraseDataButton>();
    erase->confirmBoxPrefab = m.w->content().FindTemplate("ConfirmBox");
    m.w.Frames(1);
    erase->OnButtonClick();
    ASSERT_NE(erase->confirmButton.get(), nullptr);
    erase->confirmButton->Press();
    // Quitting depends on there having been a file to delete, so a confirmation without one leaves
    // the game running.
    EXPECT_FALSE(Application::quitRequested());
}

TEST(RosterEquipment, ADismissedEntrysLaterEntriesMoveUpWithTheirSlotsAndStacks) {
    MenuWorld m;
    EnterTitle(m.w);
    PartyManager* pm = m.pm();
    // The first entry, one in the middle and the last. The equipment is filled anew in each round,
    // so no round sees the shifts of the one before.
    for (int n : {1, 2, 10}) {
        // Entry k holds items 100k + 1 .. 100k + 4 at +k, and a stack list of k.
        pm->currentlyEquippedStacks.clear();
        for (int k = 1; k <= 10; ++k) {
            for (int place = 0; place < 4; ++place) {
                // Entry k owns slots 4k - 3 to 4k: entry 1 has 1 to 4, entry 10 has 37 to 40.
                pm->slotID(4 * k - 3 + place) = 100 * k + place + 1;
                pm->slotUpgrades(4 * k - 3 + place) = k;
            }
            pm->currentlyEquippedStacks.push_back(std::vector<int32_t>(18, k));
        }
        pm->RemoveEntryEquipment(n);
        for (int k = 1; k <= 10; ++k) {
            // With n = 2, entry 1 keeps its own items, entry 2 takes those of 3, and entry 10
            // would take those of 11, so its slots must be 0.
            const int from = k < n ? k : k + 1;  // whose items entry k holds now; 11: none
            for (int place = 0; place < 4; ++place) {
                EXPECT_EQ(pm->slotID(4 * k - 3 + place), from <= 10 ? 100 * from + place + 1 : 0) << n << "/" << k;
                EXPECT_EQ(pm->slotUpgrades(4 * k - 3 + place), from <= 10 ? from : 0) << n << "/" << k;
            }
        }
        // The stack list gets shorter by one, while the item slots keep their number and the last
        // four are zeroed.
        ASSERT_EQ(pm->currentlyEquippedStacks.size(), 9u);
        // Looks at the list that moved into the gap: n = 1 reads index 0 and finds 2, n = 2 reads
        // index 1 and finds 3. For n = 10 nothing moved in, so the last list, index 8, must still
        // be entry 9's.
        EXPECT_EQ(pm->currentlyEquippedStacks[static_cast<size_t>(n - 1 < 9 ? n - 1 : 8)].front(), n < 10 ? n + 1 : 9);
    }
}
