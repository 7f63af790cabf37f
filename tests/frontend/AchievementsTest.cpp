// The achievements: earned once by title, kept in the player record (across restarts, and
// apart for each account on one device), listed on the main menu's achievements screen by
// category, and their rewards collected once from there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "battle/BattleManager.hpp"
#include "core/GameController.hpp"
#include "core/SceneIndex.hpp"
#include "core/MoneyManager.hpp"
#include "core/PartyManager.hpp"
#include "frontend/HelpMenu.hpp"
#include "frontend/achievements/AchievementManager.hpp"
#include "frontend/achievements/AchievementMenu.hpp"
#include "items/Inventory.hpp"
#include "platform/engine/BuildInfo.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/AchievementBits.hpp"
#include "tests/support/CodeBox.hpp"
#include "tests/battle/StageRun.hpp"
#include "tests/core/RosterFixture.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/ReturningPlayer.hpp"

namespace {

using roster_test::RosterWorld;
using roster_test::SharedDataDir;

// The roster world with the achievement manager on its controller, as the title screen has it.
struct Achievements {
    RosterWorld w;
    AchievementManager* am = nullptr;
    Achievements() { Add(); }
    explicit Achievements(const std::filesystem::path& dir) : w(dir) { Add(); }
    // The frame after adding lets the manager go through its first frame before a test touches it.
    void Add() {
        am = test_support::AddAchievementManager(w.controller);
        w.Frames(1);
    }
    // The record's bit of a title: its place in the content's bit list.
    int32_t Bit(const std::string& title) const {
        // A title's place in the list is its bit number, so the title at place 20 gives 1 << 20.
        // An unknown title gives 0, which no real title can have.
        for (size_t i = 0; i < am->recordBits.size(); ++i)
            if (am->recordBits[i] == title) return int32_t{1} << i;
        return 0;
    }
};

TEST(AchievementTable, TwentyOneTitlesInThreeCategoriesWithTheirRewards) {
    Achievements a;
    ASSERT_EQ(a.am->achievements.size(), 21u);
    // The reward number has two meanings. 0, 1 and 2 stand for unlocks (archers, monks, the
    // talisman), and larger values are coins: Garuda's 1 is the monk class, not one coin.
    const struct {
        size_t index;
        const char* category;
        const char* title;
        int32_t reward;
    } spots[] = {
        {0, "General", "Level 10", 400},         {5, "General", "Drovanell", 2000},
        {9, "General", "Well Equipped", 1000},   {10, "Challenges", "Alpha Wolf", 0},
        {11, "Challenges", "Garuda", 1},         {13, "Challenges", "Bone Dragon", 1250},
        {17, "Challenges", "Final Boss", 2},     {19, "Challenges", "Over Powered", 2000},
        {20, "Collection", "Legendary", 1000},
    };
    for (const auto& s : spots) {
        const Achievement& e = a.am->achievements[s.index];
        EXPECT_EQ(e.category, s.category) << s.index;
        EXPECT_EQ(e.name, s.title) << s.index;
        EXPECT_EQ(e.gold, s.reward) << s.index;
        EXPECT_FALSE(e.completed);
        EXPECT_FALSE(e.rewardCollected);
    }
    const auto count = [&](const char* category) {
        return std::count_if(a.am->achievements.begin(), a.am->achievements.end(),
                             [&](const Achievement& e) { return e.category == category; });
    };
    // The three counts add up to the 21 rows, so no row can sit in some other category.
    EXPECT_EQ(count("General"), 10);
    EXPECT_EQ(count("Challenges"), 10);
    EXPECT_EQ(count("Collection"), 1);
}

// The achievements table as the game ships it, and a content of that table alone.
nlohmann::json ShippedAchievements() {
    std::ifstream in(std::string(BuiltInContentDir()) + "/templates/achievements/Achievements.json");
    return nlohmann::json::parse(in);
}

// Returns a reference into the given table, so the tests edit the rows in place. The table must
// outlive the reference.
nlohmann::json& AchievementRows(nlohmann::json& table) { return table["components"][0]["fields"]["achievements"]; }

// Building the content also checks it: a bad row comes out as a ContentError from here, before any
// world exists.
std::shared_ptr<const Content> ContentWithAchievements(const nlohmann::json& table) {
    return Content::Builder().Template("templates/achievements/Achievements.json", table).Build();
}

TEST(AchievementTable, IsReadFromContentSoANewRowIsANewAchievement) {
    nlohmann::json table = ShippedAchievements();
    AchievementRows(table)[1]["gold"] = 650;
    // Appended after the 21 shipped rows, so it becomes the last entry, at index 21.
    AchievementRows(table).push_back({{"category", "Collection"},
                                      {"title", "Hoarder"},
                                      {"description", "Craft two legendary weapons"},
                                      {"gold", 3000},
                                      {"prerequisites", {"Legendary"}}});
    WorldOptions o;
    o.content = ContentWithAchievements(table);
    World w(o);
    World::Scope scope(w);
    auto* am = w.CreateObject("Controller")->AddComponent<AchievementManager>();
    ASSERT_EQ(am->achievements.size(), 22u);
    EXPECT_EQ(am->achievements[1].gold, 650);
    const Achievement& hoarder = am->achievements.back();
    EXPECT_EQ(hoarder.category, "Collection");
    EXPECT_EQ(hoarder.name, "Hoarder");
    EXPECT_EQ(hoarder.description, "Craft two legendary weapons");
    EXPECT_EQ(hoarder.gold, 3000);
    EXPECT_EQ(hoarder.prerequisites, std::vector<std::string>{"Legendary"});
    // The link runs both ways. The new row names Legendary as its prerequisite, and loading sets
    // the new title as the child of Legendary, at index 20.
    EXPECT_EQ(am->achievements[20].child, "Hoarder");
    // Alpha Wolf's row gives an unlock rather than gold, and loading turns it into the matching
    // constant in the same gold field.
    EXPECT_EQ(am->achievements[10].gold, AchievementManager::kArchers);
}

TEST(AchievementTable, ABadRowIsRefusedNamingTheFileTheRowAndTheKey) {
    const struct Case {
        const char* what;
        // Breaks one thing in an otherwise valid table, so the error can come from nothing else.
        std::function<void(nlohmann::json&)> spoil;
        // A part of the expected message. The number in brackets is the row's index from zero. The
        // row with 2 gold is refused because a stored 2 would be taken for an unlock.
        const char* said;
    } cases[] = {
        {"unknown unlock", [](nlohmann::json& t) { AchievementRows(t)[10]["unlock"] = "Dragons"; },
         "[10]: unlock: expected Archers, Monks or XPTalisman"},
        {"two rewards", [](nlohmann::json& t) { AchievementRows(t)[11]["gold"] = 500; },
         "[11]: expected one reward: gold or unlock"},
        {"no reward", [](nlohmann::json& t) { AchievementRows(t)[0].erase("gold"); },
         "[0]: expected one reward: gold or unlock"},
        {"gold an unlock would read as", [](nlohmann::json& t) { AchievementRows(t)[1]["gold"] = 2; }, "[1]: gold: "},
        {"unknown list", [](nlohmann::json& t) { AchievementRows(t)[2]["category"] = "Misc"; },
         "[2]: category: expected General, Challenges or Collection"},
        {"no title", [](nlohmann::json& t) { AchievementRows(t)[3].erase("title"); }, "[3]: title: missing"},
        {"misspelt key", [](nlohmann::json& t) { AchievementRows(t)[4]["reward"] = 5; }, "[4]: unknown key 'reward'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case. Damage carried over from the case before would raise more
        // than the one error expected below.
        nlohmann::json table = ShippedAchievements();
        c.spoil(table);
        try {
            // Expected to throw, so the line after it is reached only when the damaged table was
            // accepted.
            ContentWithAchievements(table);
            ADD_FAILURE() << "the table was taken";
        } catch (const ContentError& e) {
            ASSERT_EQ(e.errors().size(), 1u);
            const std::string& message = e.errors()[0];
            EXPECT_NE(message.find("templates/achievements/Achievements.json"), std::string::npos) << message;
            EXPECT_NE(message.find("AchievementList.achievements"), std::string::npos) << message;
            EXPECT_NE(message.find(c.said), std::string::npos) << message;
        }
    }
}

TEST(Achievements, AnUnknownTitleIsLoggedAndTheGameGoesOn) {
    Achievements a;
    // The title is close to a real one but not in the table, so it must leave no trace in the list
    // of earnings or in the record. The real title afterwards shows that the manager still works.
    a.am->EarnAchievement("Level 11");
    EXPECT_TRUE(a.w.Logged("Unknown achievement \"Level 11\""));
    EXPECT_FALSE(a.am->IsEarned("Level 11"));
    EXPECT_TRUE(a.am->earned.empty());
    EXPECT_EQ(a.w.pm->achievementsEarned, 0);
    a.am->EarnAchievement("Level 10");
    EXPECT_EQ(a.am->earned, std::vector<std::string>{"Level 10"});
}

TEST(Achievements, AnEarningIsStoredInThePlayerRecordAtOnceAndOnlyOnce) {
    Achievements a;
    a.w.pm->Load();
    a.am->EarnAchievement("Skull Samurai");
    EXPECT_TRUE(a.am->IsEarned("Skull Samurai"));
    // Earning and collecting are separate bits in separate fields of the record, so an earning
    // must leave the collected field at 0.
    EXPECT_FALSE(a.am->IsCollected("Skull Samurai"));
    EXPECT_EQ(a.w.pm->achievementsEarned, a.Bit("Skull Samurai"));
    EXPECT_EQ(a.w.pm->achievementsCollected, 0);
    ASSERT_TRUE(a.w.SaveExists());
    EXPECT_EQ(a.w.ReadSave().achievementsEarned, a.Bit("Skull Samurai"));
    // Nothing goes to the device's preference store.
    EXPECT_FALSE(a.w.services().preferences().HasKey("Skull Samurai"));
    EXPECT_FALSE(a.w.services().preferences().HasKey("Skull SamuraiCollected"));

    // With the file removed, another save would show itself by bringing it back. The earned list
    // staying at one entry shows that the repeat is not announced either.
    std::filesystem::remove(a.w.SavePath());
    a.am->EarnAchievement("Skull Samurai");
    EXPECT_EQ(a.am->earned, std::vector<std::string>{"Skull Samurai"});
    EXPECT_FALSE(a.w.SaveExists());  // a second earning saves nothing
}

TEST(Achievements, AnEarningInABattleIsSavedWhenTheBattleIsLeftNotMidFight) {
    GameWorld w;
    const std::filesystem::path save = w.dataDir / "playerInfo.dat";
    stage_run::EnterTitle(*w, [&] { w.Frames(1); });
    w->LoadSceneNow(scenes::Stage(1));
    w.Frames(2);
    ASSERT_TRUE(BattleManager::bm);
    AchievementManager* am = AchievementManager::am.get();
    ASSERT_TRUE(am);
    // Entering the title and the stage may have written a save. Without it, the file's existence
    // alone tells whether the earning was written.
    std::filesystem::remove(save);
    am->EarnAchievement("Skull Samurai");
    EXPECT_TRUE(am->IsEarned("Skull Samurai"));
    w.Frames(1);
    EXPECT_FALSE(std::filesystem::exists(save)) << "nothing is written while the fight goes on";
    // Leaving asks first, then copies the heroes back and saves: the flag goes with it.
    ASSERT_TRUE(ui::ClickPath(*w, "Battle/Canvas/BackButton"));
    // The confirm box is looked up by path in the next step, so it needs this frame to appear.
    w.Frames(1);
    ASSERT_TRUE(ui::ClickPath(*w, "Battle/Canvas/ConfirmBox(Clone)/Buttons/FirstButton"));
    w.Frames(1);
    ASSERT_EQ(w->activeSceneIndex(), scenes::kWorldMap);
    ASSERT_TRUE(std::filesystem::exists(save));
    // The manager fetched in the battle is used again after the change to the world map, so it has
    // to outlive the scene it was fetched in.
    const Achievement* a = am->Find("Skull Samurai");
    std::ifstream in(save, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(a, nullptr);
    // The same place-in-the-list rule as Achievements::Bit, worked out here because this test runs
    // in a full game world without that helper.
    const auto bit = std::find(am->recordBits.begin(), am->recordBits.end(), a->name) - am->recordBits.begin();
    EXPECT_EQ(PlayerDataFromBytes(bytes).achievementsEarned, int32_t{1} << bit);
}

TEST(Achievements, TheTenHeroBossEarnsBothOfItsTitlesAndOverPoweredNeverCountsAsWaiting) {
    Achievements a;
    // One call may earn more than one title: the other one in the list below is never asked for
    // here. The order of the list is the order of earning.
    a.am->EarnAchievement("Bone Dragon (10 man)");
    a.am->EarnAchievement("Epic");
    EXPECT_EQ(a.am->earned, (std::vector<std::string>{"Bone Dragon (10 man)", "Epic"}));
    EXPECT_TRUE(a.am->AnyUncollected());
    a.am->ForgetAll();
    EXPECT_FALSE(a.am->AnyUncollected());  // "Over Powered", not earned, is not waiting either
}

TEST(Achievements, EarnedAndCollectedFlagsAreKeptAcrossARestart) {
    // Both worlds use this directory. The first is destroyed at the end of its block, so the
    // second one can know only what reached the disk.
    SharedDataDir dir;
    {
        Achievements a(dir.path);
        a.w.gc->offlineMode = true;
        a.w.pm->Load();
        a.am->EarnAchievement("Level 10");
        a.am->EarnAchievement("Garuda");
        // The two flags are earned and collected, in that order. Garuda is left earned but not
        // collected, so the second world has one title of each kind to tell apart, and Legendary
        // as one with neither.
        a.am->SaveAchievement(*a.am->Find("Level 10"), true, true);
        // Saved once more after the collected flag was set, so that flag is in the file as well.
        a.w.pm->Save();
    }
    Achievements again(dir.path);
    again.w.gc->offlineMode = true;
    again.w.pm->Load();
    EXPECT_TRUE(again.am->IsEarned("Level 10"));
    EXPECT_TRUE(again.am->IsCollected("Level 10"));
    EXPECT_TRUE(again.am->IsEarned("Garuda"));
    EXPECT_FALSE(again.am->IsCollected("Garuda"));
    EXPECT_FALSE(again.am->IsEarned("Legendary"));
    // Earned before: no second banner, no second earning.
    again.am->EarnAchievement("Garuda");
    EXPECT_TRUE(again.am->earned.empty());
}

// An installation from before the flags moved into the player record kept them per title in the
// preference store: the title = 1 once earned, the title + "Collected" = 1 once collected. They
// are read into the record on load, so nothing earned or collected is lost.
TEST(Achievements, FlagsAnOlderInstallationKeptInThePreferenceStoreAreReadIntoTheRecord) {
    SharedDataDir dir;
    {
        // A player record from before, with no achievement bits.
        Achievements before(dir.path);
        before.w.gc->offlineMode = true;
        before.w.pm->Save();
    }
    Achievements a(dir.path);
    PreferenceStore& prefs = a.w->services().preferences();
    // The preferences are filled before Load, since the flags are taken over during loading. Each
    // case has its title: Garuda is earned but not collected, Legendary is both, and Slayer has a
    // stored 0, which must count as not earned although the key exists.
    prefs.SetInt("Garuda", 1);
    prefs.SetInt("GarudaCollected", 0);
    prefs.SetInt("Legendary", 1);
    prefs.SetInt("LegendaryCollected", 1);
    prefs.SetInt("Slayer", 0);
    a.w.gc->offlineMode = true;
    a.w.pm->Load();
    EXPECT_TRUE(a.am->IsEarned("Garuda"));
    EXPECT_FALSE(a.am->IsCollected("Garuda"));
    EXPECT_TRUE(a.am->IsEarned("Legendary"));
    EXPECT_TRUE(a.am->IsCollected("Legendary")) << "a reward taken before is not paid twice";
    EXPECT_FALSE(a.am->IsEarned("Slayer"));
    // The exact value matters: an extra bit would mean that a title with a stored 0, or with no
    // key, was taken as earned.
    EXPECT_EQ(a.w.pm->achievementsEarned, a.Bit("Garuda") | a.Bit("Legendary"));
    EXPECT_EQ(a.w.pm->achievementsCollected, a.Bit("Legendary"));
    // Earned before, so no banner and no second earning.
    a.am->EarnAchievement("Garuda");
    EXPECT_TRUE(a.am->earned.empty());
    // The next save carries them in the record.
    a.w.pm->Save();
    EXPECT_EQ(a.w.ReadSave().achievementsEarned, a.Bit("Garuda") | a.Bit("Legendary"));
}

// The record's bits follow the titles in content, not the places in the table: a table shown
// in another order reads and writes the same bits.
TEST(Achievements, TheRecordBitsAreKeyedByTitleNotByPlaceInTheTable) {
    Achievements a;
    EXPECT_EQ(a.am->recordBits.size(), a.am->achievements.size());
    // A title missing from the bit list would give 0, and its earning could not be stored in the
    // record.
    for (const Achievement& entry : a.am->achievements) EXPECT_NE(a.Bit(entry.name), 0) << entry.name;
    a.w.pm->achievementsEarned = a.Bit("Skull Samurai");
    // Reversing the rows moves Legendary from index 20 to index 0 but leaves recordBits alone. Had
    // the bits followed the rows, its earning would now be written to bit 0, which belongs to
    // another title.
    std::reverse(a.am->achievements.begin(), a.am->achievements.end());
    a.am->LoadAchievements();
    EXPECT_TRUE(a.am->IsEarned("Skull Samurai"));
    EXPECT_FALSE(a.am->IsEarned("Bone Dragon"));
    a.am->EarnAchievement("Legendary");
    EXPECT_EQ(a.w.pm->achievementsEarned, a.Bit("Skull Samurai") | a.Bit("Legendary"));
    EXPECT_EQ(a.Bit("Legendary"), int32_t{1} << 20) << "the saved records' bit of the title stays";
}

// Two players on one device: neither sees the other's achievements, and after a reinstall
// (the device's files gone, the cloud copy kept) a player gets theirs back, rewards collected
// included, so no reward is paid twice.
TEST(Achievements, EachAccountKeepsItsOwnAchievementsOnOneDevice) {
    SharedDataDir dir;
    {
        Achievements a(dir.path);
        // The frames after signing in, and those after the save below, give the work with the
        // account and its cloud copy time to finish before the test goes on or the world closes.
        a.w.SignIn("first@mail.com");
        a.w.Frames(3);
        a.am->EarnAchievement("Garuda");
        // Collected as well as earned, so that the last part of the test can tell whether a
        // restored record would let the reward be taken again.
        a.am->SaveAchievement(*a.am->Find("Garuda"), true, true);
        a.w.pm->Save();
        a.w.Frames(3);
    }
    {
        Achievements b(dir.path);
        b.w.SignIn("second@mail.com");
        b.w.Frames(3);
        EXPECT_FALSE(b.am->IsEarned("Garuda"));
        EXPECT_FALSE(b.am->IsCollected("Garuda"));
        EXPECT_FALSE(b.am->AnyUncollected());
        b.am->EarnAchievement("Garuda");  // earned again, for this player
        EXPECT_EQ(b.am->earned, std::vector<std::string>{"Garuda"});
    }
    // Stands for the reinstall. rfind with position 0 tests for a prefix, so files with something
    // added after playerInfo.dat, and not just the plain one, are removed too.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        if (entry.path().filename().string().rfind("playerInfo.dat", 0) == 0) std::filesystem::remove(entry.path());
    // No record file is left in the directory, so what the first player sees here has to come from
    // the account's copy.
    Achievements back(dir.path);
    back.w.SignIn("first@mail.com");
    back.w.Frames(3);
    EXPECT_TRUE(back.am->IsEarned("Garuda"));
    EXPECT_TRUE(back.am->IsCollected("Garuda"));
}

// ---------------------------------------------------------------- the screen

// The main menu as a player reaches it, with the achievements screen built.
struct MenuWorld {
    GameWorld w;
    // The title screen is loaded first and the player made a returning one before the main menu
    // loads. The scope here ends with the constructor, so a test has to take its own through
    // Enter.
    MenuWorld() {
        World::Scope scope(*w);
        w->LoadSceneNow("TitleScreen");
        w.Frames(1);
        AsReturningPlayer();
        w->LoadSceneNow(scenes::kMainMenu);
        w.Frames(2);
    }
    // The caller must keep the result in a named variable. A discarded scope would end at once,
    // and the rest of the test would run without it.
    World::Scope Enter() { return World::Scope(*w); }
    AchievementManager& am() { return *AchievementManager::am; }
    GameObject* Screen() { return am().screen.get(); }
    // The main menu's button opens the screen.
    void Open() {
        ASSERT_TRUE(ui::ClickPath(*w, "Canvas/AchievementsButton"));
        w.Frames(1);
    }
    // Only for titles in the table, because the result of Find is used without a check for null.
    GameObject* Row(const std::string& title) { return am().Find(title)->achievementRef.get(); }
    // The children of a row by index: 0 the completed mark, 1 the title, 2 the description, 3 the
    // reward image, 4 the reward text. The component is written ::Text because this method's own
    // name hides it inside the struct.
    std::string Text(GameObject* row, size_t child) { return row->GetChild(child)->GetComponent<::Text>()->text; }
    // Presses the row as a player would, which either collects the reward or brings up a message.
    // The frame afterwards lets the result appear before the test looks.
    void Tap(const std::string& title) {
        ASSERT_TRUE(Row(title)->GetComponent<Button>()->Press()) << title;
        w.Frames(1);
    }
    void ShowTab(const std::string& tab) {
        ASSERT_TRUE(ui::ClickPath(*w, "AchievementsCanvas/Categories/" + tab + "Button")) << tab;
        w.Frames(1);
    }
    // The texts of the message boxes shown now.
    std::vector<std::string> Messages() {
        // Only texts lying directly under a message box are taken, so the same words elsewhere on
        // the screen do not count. The tests compare the whole list, so one box too many fails as
        // well.
        std::vector<std::string> out;
        for (::Text* t : w->FindObjectsOfType<::Text>())
            if (t->gameObject()->parent() && t->gameObject()->parent()->name == "SimpleMessage(Clone)")
                out.push_back(t->text);
        return out;
    }
    // Called between taps, so that the next Messages holds only what the next tap brought up. The
    // frame lets the destroyed boxes go.
    void CloseMessages() {
        for (const auto& o : w->objects())
            if (o->name == "SimpleMessage(Clone)") w->Destroy(o.get());
        w.Frames(1);
    }
    // Reads the file again on each call, so it shows what was really written and not the values
    // the managers hold in memory.
    PlayerData Saved() {
        std::ifstream in(w.dataDir / "playerInfo.dat", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return PlayerDataFromBytes(bytes);
    }
};

TEST(AchievementScreen, ListsEveryRowUnderItsCategoryAndOpensOnGeneralFromTheMainMenu) {
    MenuWorld m;
    auto scope = m.Enter();
    GameObject* screen = m.Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->activeSelf());  // built, then hidden
    for (const Achievement& a : m.am().achievements) {
        GameObject* row = a.achievementRef.get();
        ASSERT_NE(row, nullptr) << a.name;
        // The category is also the name of the list object under View, so a row in the wrong list
        // fails here.
        EXPECT_EQ(row->parent(), screen->Find("View/" + a.category)) << a.name;
        EXPECT_EQ(m.Text(row, 1), a.name);
        EXPECT_EQ(m.Text(row, 2), a.description);
        // Unlock rewards keep a small number in the gold field. It must not reach the screen as
        // coins, so the row says "Unlock" instead.
        EXPECT_EQ(m.Text(row, 4), a.IsUnlock() ? "Unlock" : std::to_string(a.gold)) << a.name;
    }
    // Garuda's reward value is 1, and its picture is the one at index 1 of the reward images.
    EXPECT_EQ(m.Row("Garuda")->GetChild(3)->GetComponent<Image>()->sprite, m.am().rewardImages[1]);
    EXPECT_EQ(screen->Find("View/General")->childCount(), 10u);

    m.Open();
    EXPECT_TRUE(screen->activeInHierarchy());
    EXPECT_TRUE(screen->GetComponent<Canvas>()->enabled());
    EXPECT_TRUE(screen->Find("View/General")->activeSelf());
    EXPECT_FALSE(screen->Find("View/Challenges")->activeSelf());
    // The help screen in the same scene keeps its own lists: its developer notes show.
    EXPECT_TRUE(m.w->Find("HelpCanvas/View/DevNotes")->activeSelf());

    ASSERT_TRUE(ui::ClickPath(*m.w, "AchievementsCanvas/Categories/ChallengesButton"));
    m.w.Frames(1);
    EXPECT_FALSE(screen->Find("View/General")->activeSelf());
    EXPECT_TRUE(screen->Find("View/Challenges")->activeSelf());
    // The scroll view has to be pointed at the newly shown list. Otherwise dragging would move the
    // hidden one.
    EXPECT_EQ(screen->GetComponent<AchievementMenu>()->scrollRect->content.get(),
              screen->Find("View/Challenges")->GetComponent<RectTransform>());
    // The open tab pressed again stays open.
    ASSERT_TRUE(ui::ClickPath(*m.w, "AchievementsCanvas/Categories/ChallengesButton"));
    m.w.Frames(1);
    EXPECT_TRUE(screen->Find("View/Challenges")->activeSelf());

    ASSERT_TRUE(ui::ClickPath(*m.w, "AchievementsCanvas/CloseButton"));
    m.w.Frames(1);
    // Closing disables the screen's canvas and gives the main menu its own back.
    EXPECT_FALSE(screen->GetComponent<Canvas>()->enabled());
    EXPECT_TRUE(m.w->Find("Canvas")->GetComponent<Canvas>()->enabled());
}

TEST(AchievementScreen, AGoldRewardIsCollectedOnceAndSavedAndTheIndicatorFollows) {
    MenuWorld m;
    auto scope = m.Enter();
    m.Open();
    GameObject* indicator = m.w->Find("Canvas/AchievementsButton/Indicator");
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->activeSelf());
    // A known balance, so the reward can be followed: 100 + 400 = 500.
    MoneyManager::mm->currentGold = 100;

    // Not earned yet, so the tap only gives a message and the balance stays at 100.
    m.Tap("Level 10");
    EXPECT_EQ(m.Messages(), std::vector<std::string>{"Level 10 is not complete"});
    EXPECT_EQ(MoneyManager::mm->currentGold, 100);
    m.CloseMessages();

    ASSERT_EQ(m.am().indicator.get(), indicator);
    m.am().EarnAchievement("Level 10");
    // The indicator lights up on earning, without a frame in between, and goes out once the only
    // waiting reward is collected below.
    EXPECT_TRUE(indicator->activeSelf());
    GameObject* row = m.Row("Level 10");
    EXPECT_EQ(row->GetChild(0)->GetComponent<Image>()->sprite, m.am().completedSprite);
    EXPECT_EQ(row->GetComponent<Image>()->color, (Color{1.0f, 232.0f / 255.0f, 120.0f / 255.0f, 1.0f}));

    m.Tap("Level 10");
    EXPECT_EQ(MoneyManager::mm->currentGold, 500);
    EXPECT_EQ(m.Messages(), std::vector<std::string>{"400 Coins added"});
    // The amount gives way to a checkmark, placed at its own position because the text beside it
    // is gone.
    EXPECT_EQ(m.Text(row, 4), "");
    EXPECT_EQ(row->GetChild(3)->GetComponent<Image>()->sprite, m.am().checkmarkImg);
    EXPECT_EQ(row->GetChild(3)->GetComponent<RectTransform>()->anchoredPosition.x, 130.0f);
    EXPECT_FALSE(indicator->activeSelf());
    const PlayerData saved = m.Saved();
    EXPECT_EQ(saved.gold, 500);
    // Level 10 has the lowest bit of the record, so & 1 picks out its collected flag.
    EXPECT_EQ(saved.achievementsCollected & 1, 1);
    m.CloseMessages();

    // The record already has the reward as collected, so the balance stays at 500 instead of
    // growing to 900.
    m.Tap("Level 10");
    EXPECT_EQ(m.Messages(), std::vector<std::string>{"Reward Already Collected"});
    EXPECT_EQ(MoneyManager::mm->currentGold, 500);
}

TEST(AchievementScreen, TheMonkRewardUnlocksTheClassAndSavesIt) {
    MenuWorld m;
    auto scope = m.Enter();
    m.Open();
    m.am().EarnAchievement("Garuda");
    // The screen opens on General, and Garuda's row is in the Challenges list, hidden until its
    // tab is pressed.
    m.ShowTab("Challenges");
    m.Tap("Garuda");
    EXPECT_TRUE(PartyManager::pm->monksUnlocked);
    // The reward value picks one unlock: 1 opens the monks and must leave the archers, which have
    // the value 0, as they were.
    EXPECT_FALSE(PartyManager::pm->archersUnlocked);
    EXPECT_TRUE(m.Saved().monksUnlocked);
    EXPECT_TRUE(m.am().IsCollected("Garuda"));
    bool banner = false;
    for (::Text* t : m.w->FindObjectsOfType<::Text>()) banner |= t->text == "Monks are now available to hire!";
    EXPECT_TRUE(banner);
}

TEST(AchievementScreen, TheTalismanWaitsForRoomInAFullBagAndIsSavedWithTheBagWhenGiven) {
    MenuWorld m;
    auto scope = m.Enter();
    m.Open();
    Inventory* bag = m.w->FindWithTag("Inventory")->GetComponent<Inventory>();
    ASSERT_NE(bag, nullptr);
    m.am().EarnAchievement("Final Boss");
    m.ShowTab("Challenges");
    // A full bag: nothing is given and the reward stays to collect.
    for (size_t k = bag->count(); k < Inventory::kBagSize; ++k) ASSERT_TRUE(Inventory::GiveItem(*m.w, 1));
    // Filling starts at the count the bag already had, so it ends exactly at its size. The frames
    // let the new items settle before the bag is asked whether it is full.
    m.w.Frames(2);
    ASSERT_TRUE(bag->InventoryIsFull());
    m.CloseMessages();
    m.Tap("Final Boss");
    EXPECT_FALSE(m.am().IsCollected("Final Boss"));
    EXPECT_EQ(bag->count(), Inventory::kBagSize);
    // The reward text is emptied on collecting, so a text still there means the row goes on
    // offering the talisman.
    EXPECT_NE(m.Text(m.Row("Final Boss"), 4), "");
    m.CloseMessages();

    // Room for one: the talisman joins the bag and the save right away holds it.
    m.w->Destroy(bag->items.front().get());
    m.w.Frames(1);
    // The item was destroyed directly, not through the bag, so the bag's own update is started by
    // hand to make it notice the free place. The frame before it lets the item go first.
    bag->StartRoutine(bag->UpdateItems());
    m.w.Frames(2);
    ASSERT_FALSE(bag->InventoryIsFull());
    m.Tap("Final Boss");
    EXPECT_TRUE(m.am().IsCollected("Final Boss"));
    const PlayerData saved = m.Saved();
    bool talismanSaved = false;
// The included list calls one macro for plain fields and another for bag slots. The plain fields
// are made to expand to nothing.
#define PD_FIELD(Type, name)
#define PD_BAG_SLOT(K) talismanSaved |= saved.bag##K##ID == 30;
#include "core/PlayerDataFields.def"
    EXPECT_TRUE(talismanSaved);
    EXPECT_NE(saved.achievementsCollected, 0);
}

TEST(AchievementBanner, FadesInHoldsFadesOutAndGoes) {
    MenuWorld m;
    auto scope = m.Enter();
    // Set before the earning, so the fade-in takes half a second and the frame counts below can be
    // worked out.
    m.am().fadeTime = 0.5f;
    m.am().EarnAchievement("Legendary");
    GameObject* banner = nullptr;
    for (const auto& o : m.w->objects())
        if (o->name == "AchievementBanner(Clone)") banner = o.get();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->parent(), m.w->Find("GameController/AchievementCanvas"));
    EXPECT_EQ(banner->GetChild(1)->GetComponent<Text>()->text, "Legendary");
    EXPECT_EQ(banner->GetChild(4)->GetComponent<Text>()->text, "1000");
    CanvasGroup* group = banner->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // A Ref turns false once its object is destroyed, whereas the plain pointer would be left
    // dangling for the last check.
    Ref<GameObject> kept(banner);
    // 0.25 s into a fade of 0.5 s puts the alpha near one half, hence the bounds of 0.3 and 0.7.
    m.w.Frames(15);  // a quarter second at 60 frames a second
    EXPECT_GT(group->alpha, 0.3f);
    EXPECT_LT(group->alpha, 0.7f);
    m.w.Frames(60);
    EXPECT_GT(group->alpha, 0.95f);  // holding
    // 255 frames have now passed, or 4.25 s, and the hold must have given way to the fade-out.
    m.w.Frames(60 * 3);
    EXPECT_LT(group->alpha, 0.5f);
    // By 495 frames, or 8.25 s, the banner must be destroyed and not merely invisible.
    m.w.Frames(60 * 4);
    EXPECT_FALSE(kept);
}

}  // namespace

namespace {
bool Overlap(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: one from 0
    // to 10 and one from 10 to 20 fail at 10 < 10.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// Drawn on screen: active, under screen canvases that are all enabled.
bool OnScreen(GameObject* g) {
    if (!g->activeInHierarchy()) return false;
    for (GameObject* p = g; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) {
            // One disabled canvas, or one that is not a screen overlay, anywhere up the parents is
            // enough to rule the object out.
            if (!c->enabled() || c->renderMode != RenderMode::ScreenSpaceOverlay) return false;
        }
    // An object under no canvas at all also ends up here, so the caller asks for a RectTransform
    // as well.
    return true;
}
}  // namespace

// Several achievements earned at once (a level-up past three thresholds) show one banner each,
// one after another, so each can be read; and no banner covers a screen's title or its buttons:
// not the main menu's "Main Menu", Achievements and Online buttons, not the world map's title,
// area name and world buttons.
TEST(AchievementBanner, BannersEarnedTogetherShowInTurnAndCoverNoTitleOrButton) {
    for (int scene : {scenes::kMainMenu, scenes::kWorldMap}) {
        SCOPED_TRACE(scene);
        // A new world for each scene, so no banner or earned title carries over from the first
        // round to the second.
        MenuWorld m;
        auto scope = m.Enter();
        m.w->LoadSceneNow(scene);
        m.w.Frames(2);
        if (scene == scenes::kMainMenu) code_box::Reveal(m.w, "SwitchWireDuelsR52");
        const std::vector<std::string> titles = {"Level 10", "Level 20", "Level 30"};
        for (const std::string& title : titles) m.am().EarnAchievement(title);
        std::vector<Ref<GameObject>> banners;
        // All three banners exist as soon as their titles are earned, and waiting for a turn shows
        // only in their alpha. Objects already marked for destruction are left out so that they do
        // not spoil the count.
        for (const auto& o : m.w->objects())
            if (o->name == "AchievementBanner(Clone)" && !o->destroyPending()) banners.emplace_back(o.get());
        ASSERT_EQ(banners.size(), 3u);
        std::vector<std::string> seen;  // titles in the order they became readable
        int mostAtOnce = 0;
        // 1800 frames, 30 s at 60 frames a second, for the three banners to run through one after
        // another.
        for (int frame = 0; frame < 60 * 30; ++frame) {
            m.w.Frames(1);
            int showing = 0;
            for (const Ref<GameObject>& b : banners) {
                // A banner whose turn is over is destroyed during the loop, so its components may
                // no longer be asked for.
                if (!b) continue;
                const float alpha = b->GetComponent<CanvasGroup>()->alpha;
                showing += alpha > 0.05f;  // a faded-out banner keeps its last few per cent
                const std::string title = b->GetChild(1)->GetComponent<Text>()->text;
                // A title is added once, when its banner first passes 0.9. The final comparison
                // with titles therefore checks the order and also that no banner was skipped.
                if (alpha > 0.9f && std::find(seen.begin(), seen.end(), title) == seen.end()) seen.push_back(title);
            }
            mostAtOnce = std::max(mostAtOnce, showing);
        }
        EXPECT_EQ(mostAtOnce, 1) << "banners drawn over one another";
        EXPECT_EQ(seen, titles) << "each banner is shown, in the order earned";
        for (const Ref<GameObject>& b : banners) EXPECT_FALSE(b) << "all gone in the end";
        // Where a banner shows: inside the screen, over no title and no button.
        m.am().EarnAchievement("Legendary");
        // The three banners before it are gone, so this one has no turn to wait for.
        m.w.Frames(1);
        GameObject* banner = nullptr;
        for (const auto& o : m.w->objects())
            if (o->name == "AchievementBanner(Clone)" && !o->destroyPending()) banner = o.get();
        ASSERT_NE(banner, nullptr);
        const Rect r = ComputeRect(banner);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.y + r.height, Camera::ScreenSize().y);
        std::vector<std::string> covered;
        for (const auto& o : m.w->objects()) {
            GameObject* g = o.get();
            // Looks at each button and at the two kinds of heading, which are recognised by object
            // name.
            const bool marked = g->GetComponent<Button>() || g->name == "Title" || g->name == "AreaName";
            bool inBanner = false;
            // Walks up the parents, so the banner's own parts are not reported as covered by it.
            for (GameObject* p = g; p; p = p->parent()) inBanner = inBanner || p == banner;
            // Hidden objects cannot be covered. The RectTransform is checked before ComputeRect is
            // called for the object in the next step.
            if (!marked || inBanner || !OnScreen(g) || !g->GetComponent<RectTransform>()) continue;
            if (Overlap(r, ComputeRect(g))) covered.push_back(g->Path());
        }
        // The failure text names the first covered object by its path, and the empty case is
        // tested first because covered[0] would not exist then.
        EXPECT_TRUE(covered.empty()) << covered.size() << " covered, e.g. " << (covered.empty() ? "" : covered[0]);
    }
}
