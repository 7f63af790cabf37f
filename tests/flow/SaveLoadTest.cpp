// Saving and loading the player record: the local file, the choice of record, broken files,
// the cloud copy and erasing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "items/ShopItemsPanel.hpp"
#include "platform/engine/Application.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/core/RosterFixture.hpp"

namespace {

namespace fs = std::filesystem;
using roster_test::RosterWorld;
using roster_test::SharedDataDir;

// A record with a roster of two and some progress, as an earlier run saved it.
PlayerData SavedRecord(const std::string& email, int32_t gold) {
    PlayerData d;
    d.email = email;
    d.gold = gold;
    d.levelsCleared = 3;
    d.char1class = "Knight";
    // The free Knight of a fresh roster has the same class, so this name (or the gold) is what
    // tells a loaded record from a first start.
    d.char1Name = "Saved";
    d.char1ID = 1;
    d.char2class = "Priest";
    d.char2ID = 2;
    // The counter stands one above the highest ID in use: the heroes above hold 1 and 2, so it is
    // 3. A first start follows the same rule, with the Knight at 1 and a saved counter of 2.
    d.unitIDCount = 3;
    // Formations refer to heroes by unit ID, not by their entry number in the roster.
    d.formation1unit1ID = 1;
    d.formation1unit2ID = 2;
    return d;
}

// ---------------------------------------------------------------- round trip

// The whole-number and text fields of the roster a round trip carries, with the values written.
struct IntField {
    const char* name;
    // A pointer to member lets one loop write the fields before the save and another compare them
    // after the load; the name serves only to label a failed check.
    int32_t PartyManager::*field;
    int32_t value;
};
// To cover another whole-number field, one row is enough. The value should differ from what a
// fresh roster holds, or the check would pass even if the field were never saved.
const IntField kIntFields[] = {
    {"levelsCleared", &PartyManager::levelsCleared, 12},
    {"arenaLevelsCleared", &PartyManager::arenaLevelsCleared, 3},
    {"hardLevelsCleared", &PartyManager::hardLevelsCleared, 2},
    {"ultPoints", &PartyManager::ultPoints, 4},
    {"shopSlots", &PartyManager::shopSlots, 6},
    {"sortingMode", &PartyManager::sortingMode, 2},
    {"achievementsEarned", &PartyManager::achievementsEarned, 0b1000000000000000011},
    {"achievementsCollected", &PartyManager::achievementsCollected, 0b10},
    {"unitIDCount", &PartyManager::unitIDCount, 50},
    {"char2ID", &PartyManager::char2ID, 7},
    {"char2Level", &PartyManager::char2Level, 31},
    {"char2Exp", &PartyManager::char2Exp, 123456},
    {"char2Spell1Points", &PartyManager::char2Spell1Points, 3},
    {"char2Spell3Points", &PartyManager::char2Spell3Points, 9},
    {"char2Spell2ID", &PartyManager::char2Spell2ID, 25},
    {"slot40ID", &PartyManager::slot40ID, 8},
    {"slot40upgrades", &PartyManager::slot40upgrades, 10},
    {"slot5upgrades", &PartyManager::slot5upgrades, 6},
    {"bag18ID", &PartyManager::bag18ID, 4},
    {"bag18upgrades", &PartyManager::bag18upgrades, 2},
    {"shopItem15", &PartyManager::shopItem15, 33},
};
struct TextField {
    const char* name;
    std::string PartyManager::*field;
    const char* value;
};
// The texts include a space and a character outside ASCII, so a field that was cut at a blank or
// stored as single-byte letters would not compare equal.
const TextField kTextFields[] = {
    {"shopTimeStamp", &PartyManager::shopTimeStamp, "639001818000000000"},
    {"char2class", &PartyManager::char2class, "Frost Mage"},
    {"char2Name", &PartyManager::char2Name, "Zoë"},
    {"char10class", &PartyManager::char10class, "Monk"},
};

// Two worlds share one data folder. The first lives in an inner block and is destroyed at its end,
// so whatever the second one holds of these values has to come from the file, apart from static
// state such as the panel's expanded flag.
TEST(SaveLoad, ARecordSavedInOneRunComesBackInTheNext) {
    SharedDataDir dir;
    // Declared outside the block so that the file's contents can still be examined after the first
    // world is gone.
    std::vector<uint8_t> bytes;
    {
        RosterWorld w(dir.path);
        // The first frame performs the load. It has to come before the fields are written, because
        // a save is refused until the roster has been loaded.
        w.Frames(1);
        PartyManager& pm = *w.pm;
        for (const IntField& f : kIntFields) pm.*f.field = f.value;
        for (const TextField& f : kTextFields) pm.*f.field = f.value;
        pm.hardModeUnlocked = true;
        pm.timePlayed = 3600.5f;
        pm.enemiesDowned = 77;
        pm.masterVolume = 0.25f;
        pm.useShadows = true;
        pm.archersUnlocked = pm.paladinsUnlocked = true;
        pm.tutorialSwordsGiven = true;
        // The second stack is an empty list on purpose: it has to come back as an empty list and
        // not disappear, or the outer size would change from 2 to 1.
        pm.bagStacks = {{2, 0, 1, 0, 0}, {}};
        pm.currentlyEquippedStacks = {std::vector<int32_t>(18, 1)};
        pm.records[1] = 90;
        pm.records[17] = 45;
        pm.records[40] = 300;
        pm.records[41] = 12;
        pm.records[50] = 7;
        // The password is set together with its remember switch, the case in which it would be
        // most tempting to store it; the record must leave it out all the same.
        pm.password = "secret";
        pm.rememberPassword = pm.hidePassword = true;
        w.wallet->currentGold = 12345;
        w.wallet->currentRubies = 9;
        w.tm->tutorialStage = 30;
        w.tm->upgradeTutorialStage = 4;
        w.sm->currentScene = 3;
        ShopItemsPanel::expanded = true;
        w.gc->enableSpellQueueing = false;
        w.gc->enableDescriptions = false;
        // The formation names the free Knight (ID 1) and the hero in entry 2, whose ID the table
        // above set to 7.
        w.gc->formation5Man = {1, 7, 0, 0, 0};
        // Ten places are more than five, so this formation is written; the 11 in the last place
        // shows that the whole list is carried.
        w.gc->formation10Man = {1, 7, 0, 0, 0, 0, 0, 0, 0, 11};
        pm.Save();
        ASSERT_TRUE(w.SaveExists());
        bytes = RosterWorld::ReadBytes(w.SavePath());
    }
    const std::string raw(bytes.begin(), bytes.end());
    // The file is searched as raw bytes, so this catches the password in any field that is stored
    // as readable text.
    EXPECT_EQ(raw.find("secret"), std::string::npos);

    RosterWorld w(dir.path);
    w.Frames(1);  // its first frame loads the file (same, empty, e-mail)
    const PartyManager& pm = *w.pm;
    for (const IntField& f : kIntFields) EXPECT_EQ(pm.*f.field, f.value) << f.name;
    for (const TextField& f : kTextFields) EXPECT_EQ(pm.*f.field, f.value) << f.name;
    EXPECT_TRUE(w.gc->allowAutoBattle);
    EXPECT_TRUE(pm.hardModeUnlocked);
    // The load runs before the frame's own time is added, giving 3600.5 + 0.0167. The tolerance of
    // a float comparison at this size is about 0.001, so a missing or doubled frame would be
    // noticed.
    EXPECT_FLOAT_EQ(pm.timePlayed, 3600.5f + 1.0f / 60.0f);  // plus its first frame
    EXPECT_EQ(pm.enemiesDowned, 77);
    EXPECT_EQ(pm.masterVolume, 0.25f);
    // The loaded volume has to reach the listener that plays the sound, not just the roster's
    // field.
    EXPECT_EQ(AudioListener::volume, 0.25f);
    EXPECT_TRUE(pm.useShadows);
    EXPECT_TRUE(pm.archersUnlocked);
    // The classes left locked stand between the unlocked ones, so flags read back in the wrong
    // order would show up here.
    EXPECT_FALSE(pm.monksUnlocked);
    EXPECT_TRUE(pm.paladinsUnlocked);
    EXPECT_FALSE(pm.frostMagesUnlocked);
    EXPECT_TRUE(pm.tutorialSwordsGiven);
    // Neither table sets this class: it is the free Knight the first run received, saved along
    // with the rest.
    EXPECT_EQ(pm.char1class, "Knight");
    EXPECT_EQ(pm.bagStacks, (std::vector<std::vector<int32_t>>{{2, 0, 1, 0, 0}, {}}));
    EXPECT_EQ(pm.currentlyEquippedStacks, (std::vector<std::vector<int32_t>>{std::vector<int32_t>(18, 1)}));
    // The size is asserted before the indexing below: 51 entries make index 50 the last valid one.
    ASSERT_EQ(pm.records.size(), 51u);
    EXPECT_EQ(pm.records[1], 90);
    EXPECT_EQ(pm.records[17], 45);
    EXPECT_EQ(pm.records[40], 300);
    EXPECT_EQ(pm.records[41], 12);
    EXPECT_EQ(pm.records[50], 7);
    EXPECT_EQ(pm.records[2], 0);
    EXPECT_EQ(w.wallet->currentGold, 12345);
    EXPECT_EQ(w.wallet->currentRubies, 9);
    EXPECT_EQ(w.tm->tutorialStage, 30);
    EXPECT_EQ(w.tm->upgradeTutorialStage, 4);
    EXPECT_EQ(w.sm->currentScene, 3);
    EXPECT_TRUE(ShopItemsPanel::expanded);
    EXPECT_FALSE(w.gc->enableSpellQueueing);
    EXPECT_FALSE(w.gc->enableDescriptions);
    EXPECT_EQ(w.gc->formation5Man, (std::vector<int32_t>{1, 7, 0, 0, 0}));
    EXPECT_EQ(w.gc->formation10Man, (std::vector<int32_t>{1, 7, 0, 0, 0, 0, 0, 0, 0, 11}));
    // The sign-in switches come from their stores, never from the record.
    EXPECT_EQ(pm.password, "");
    EXPECT_FALSE(pm.rememberPassword);
    EXPECT_TRUE(pm.hidePassword);  // no stored switch: masked
    EXPECT_TRUE(w.Logged("Loaded"));
}

TEST(SaveLoad, AFirstStartHoldsOnlyTheFreeKnightAndTheFirstSaveWritesIt) {
    RosterWorld w;
    w.Frames(1);
    // Loading without a file gives the Knight in memory only; nothing reaches the disk until Save
    // is called.
    EXPECT_FALSE(w.SaveExists());
    EXPECT_EQ(w.pm->char1class, "Knight");
    EXPECT_EQ(w.pm->char1ID, 1);
    EXPECT_NE(w.pm->char1Name, "");
    EXPECT_EQ(w.pm->char2class, "");
    // The free Knight also takes the first place of the five-hero formation, so a new player can
    // fight without arranging a party.
    EXPECT_EQ(w.gc->formation5Man, (std::vector<int32_t>{1, 0, 0, 0, 0}));
    w.pm->Save();
    const PlayerData saved = w.ReadSave();
    EXPECT_EQ(saved.char1class, "Knight");
    EXPECT_EQ(saved.char1Name, w.pm->char1Name);
    EXPECT_EQ(saved.char1ID, 1);
    EXPECT_EQ(saved.unitIDCount, 2);
    EXPECT_EQ(saved.formation1unit1ID, 1);
}

// An empty formation is rebuilt from the unit IDs of the first five entries: the Knight's 1, the
// Mage's 9, and 0 for each free entry. Save changes the controller's list as well as the record,
// so both are checked.
TEST(SaveLoad, ASaveWithAnEmptyFiveHeroFormationFillsItFromEntriesOneToFive) {
    RosterWorld w;
    w.Frames(1);
    w.pm->char2class = "Mage";
    w.pm->char2ID = 9;
    w.gc->formation5Man.clear();
    w.pm->Save();
    EXPECT_EQ(w.gc->formation5Man, (std::vector<int32_t>{1, 9, 0, 0, 0}));
    const PlayerData saved = w.ReadSave();
    EXPECT_EQ(saved.formation1unit1ID, 1);
    EXPECT_EQ(saved.formation1unit2ID, 9);
    EXPECT_EQ(saved.formation1unit3ID, 0);
}

// Five is the boundary. Lists of 0 and 5 entries are left out of the record and come back as ten
// zeros, while a list of ten comes back unchanged.
TEST(SaveLoad, TheTenHeroFormationIsSavedOnlyWhenItHoldsMoreThanFive) {
    struct Case {
        std::vector<int32_t> formation;
        std::vector<int32_t> loaded;
    };
    const std::vector<int32_t> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const Case cases[] = {
        {{}, std::vector<int32_t>(10, 0)},
        {{1, 2, 3, 4, 5}, std::vector<int32_t>(10, 0)},
        {ten, ten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formation.size());
        // Each case gets its own folder, so a formation saved by one case cannot be loaded by the
        // next.
        SharedDataDir dir;
        {
            RosterWorld w(dir.path);
            w.Frames(1);
            w.gc->formation10Man = c.formation;
            w.pm->Save();
        }
        RosterWorld w(dir.path);
        w.Frames(1);
        EXPECT_EQ(w.gc->formation10Man, c.loaded);
    }
}

TEST(SaveLoad, TheLoadReadsTheSignInSwitchesFromTheirStores) {
    struct Case {
        int remember, hide;
        bool rememberOn, hideOn;
    };
    // Just the stored value 1 counts as on: the 2 in the last case leaves "remember password" off,
    // and its stored password is deleted just as with 0.
    const Case cases[] = {{1, 0, true, false}, {0, 1, false, true}, {2, 1, false, true}};
    for (const Case& c : cases) {
        RosterWorld w;
        // The stores are filled before the first frame, because that frame's load is what reads
        // them.
        w.services().preferences().SetInt("rememberPassword", c.remember);
        w.services().preferences().SetInt("hidePassword", c.hide);
        w.services().credentials().Set("password", "pw");
        w.Frames(1);
        EXPECT_EQ(w.pm->rememberPassword, c.rememberOn);
        EXPECT_EQ(w.pm->hidePassword, c.hideOn);
        // The password is kept only while "remember password" is on; otherwise it is deleted.
        EXPECT_EQ(w.pm->password, c.rememberOn ? "pw" : "");
        EXPECT_EQ(w.services().credentials().Get("password").has_value(), c.rememberOn);
    }
}

// Gold, tutorial stage and story scene live in managers of their own. When such a manager is gone,
// Save falls back on the value from the loaded record, so the player's 500 gold is not replaced by
// 0.
TEST(SaveLoad, AManagerMissingAtSaveTimeKeepsWhatTheLoadedRecordHeld) {
    RosterWorld w;
    PlayerData saved = SavedRecord("", 500);
    saved.tutorialStage = 12;
    saved.storyScene = 4;
    w.WriteSave(saved);
    w.Frames(1);
    w.world->Destroy(w.wallet);
    w.world->Destroy(w.tm);
    w.world->Destroy(w.sm);
    // One more frame passes so that the destroyed managers are really gone when Save looks for
    // them.
    w.Frames(1);
    w.pm->Save();
    const PlayerData again = w.ReadSave();
    EXPECT_EQ(again.gold, 500);
    EXPECT_EQ(again.tutorialStage, 12);
    EXPECT_EQ(again.storyScene, 4);
}

TEST(SaveLoad, WithoutADataFolderNothingIsWritten) {
    // The world is built directly instead of through the fixture, since the fixture always
    // supplies a data folder.
    World world{WorldOptions{}};
    auto* pm = world.CreateObject("pm")->AddComponent<PartyManager>();
    // The first step lets the roster manager run its load, so the save below is stopped by the
    // missing folder and not by the rule that a load comes first.
    world.Step(1.0f / 60.0f);
    pm->Save();
    const auto& log = world.services().logLines;
    EXPECT_NE(std::find(log.begin(), log.end(), "No data folder: the player record was not saved"), log.end());
}

// ---------------------------------------------------------------- which local record applies

TEST(LocalRecordChoice, TheLocalRecordAppliesOfflineForTheSameEmailOrInSceneTwo) {
    struct Case {
        const char* recordEmail;
        const char* playerEmail;
        bool offline;
        int scene;
        bool applied;
    };
    const Case cases[] = {
        {"a@x.com", "a@x.com", false, 0, true},
        {"", "", false, 0, true},
        {"a@x.com", "b@x.com", false, 0, false},
        {"a@x.com", "", false, 0, false},
        {"", "b@x.com", false, 0, false},
        {"a@x.com", "b@x.com", true, 0, true},
        {"a@x.com", "b@x.com", false, 2, true},
        {"a@x.com", "b@x.com", false, 1, false},
        {"A@x.com", "a@x.com", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recordEmail << " / " << c.playerEmail << " offline " << c.offline
                                        << " scene " << c.scene);
        RosterWorld w;
        // Scene, offline mode, e-mail and file must all be in place before the first frame,
        // because the choice is made during its load.
        w.world->LoadSceneNow(c.scene);
        w.gc->offlineMode = c.offline;
        w.pm->email = c.playerEmail;
        w.WriteSave(SavedRecord(c.recordEmail, 4321));
        w.Frames(1);
        EXPECT_EQ(w.wallet->currentGold, c.applied ? 4321 : 0);
        // The name has to decide here, because the class is Knight whether the record was applied
        // or not.
        EXPECT_EQ(w.pm->char1Name == "Saved", c.applied);
        // Not applied: the roster got its free Knight instead.
        EXPECT_EQ(w.pm->char1class, "Knight");
    }
}

// ---------------------------------------------------------------- broken local files

struct BrokenFile {
    const char* what;
    // Builds the damaged bytes from a good record, so each case differs from a readable file in
    // one known way.
    std::vector<uint8_t> (*make)(const std::vector<uint8_t>& good);
};
// The rows cover the file's length from both sides: a file one byte short is refused, and so is
// one with a single byte too many. In the last row the length is right and only the first byte
// differs.
const BrokenFile kBrokenFiles[] = {
    {"empty", [](const std::vector<uint8_t>&) { return std::vector<uint8_t>{}; }},
    {"truncated", [](const std::vector<uint8_t>& g) { return std::vector<uint8_t>(g.begin(), g.begin() + g.size() / 2); }},
    {"one byte short", [](const std::vector<uint8_t>& g) { return std::vector<uint8_t>(g.begin(), g.end() - 1); }},
    {"trailing byte", [](const std::vector<uint8_t>& g) { auto b = g; b.push_back(0); return b; }},
    {"not a record", [](const std::vector<uint8_t>&) { return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}; }},
    {"wrong magic", [](const std::vector<uint8_t>& g) { auto b = g; b[0] = 'X'; return b; }},
};

TEST(BrokenSaveFile, IsReportedAppliesNothingAndIsKeptAsideBeforeTheNextSave) {
    // The record's empty e-mail matches the player's, so an undamaged file would be applied. The
    // 999 gold would give away any part of a broken one that got through.
    const std::vector<uint8_t> good = PlayerDataToBytes(SavedRecord("", 999));
    for (const BrokenFile& b : kBrokenFiles) {
        SCOPED_TRACE(b.what);
        RosterWorld w;
        const std::vector<uint8_t> broken = b.make(good);
        RosterWorld::WriteBytes(w.SavePath(), broken);
        w.Frames(1);
        EXPECT_TRUE(w.Logged("cannot be read")) << b.what;
        EXPECT_TRUE(w.pm->localFileUnreadable());
        EXPECT_EQ(w.wallet->currentGold, 0);
        EXPECT_EQ(w.pm->char1class, "Knight");  // the free Knight, not the saved one
        EXPECT_NE(w.pm->char1Name, "Saved");
        EXPECT_EQ(RosterWorld::ReadBytes(w.SavePath()), broken);  // the load leaves it alone

        // The first save after a failed load moves the unreadable file to a name of its own and
        // then writes the new record, so the player's old bytes are not lost.
        w.pm->Save();
        const fs::path aside = w.dataDir / "playerInfo.dat.broken";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(RosterWorld::ReadBytes(aside), broken);
        EXPECT_EQ(w.ReadSave().char1class, "Knight");
        // The save clears the mark along with the move. If it stayed set, the next save would put
        // the new, readable file aside as well.
        EXPECT_FALSE(w.pm->localFileUnreadable());

        // Later saves replace only the new file.
        w.pm->Save();
        EXPECT_FALSE(fs::exists(w.dataDir / "playerInfo.dat.broken.1"));
        EXPECT_EQ(RosterWorld::ReadBytes(aside), broken);
    }
}

// When the name for the broken copy is taken, a number is added: the older copy keeps its name and
// its bytes, and the newer one becomes playerInfo.dat.broken.1.
TEST(BrokenSaveFile, AnEarlierBrokenCopyIsNotOverwritten) {
    RosterWorld w;
    RosterWorld::WriteBytes(w.dataDir / "playerInfo.dat.broken", {'o', 'l', 'd'});
    RosterWorld::WriteBytes(w.SavePath(), {'n', 'e', 'w'});
    w.Frames(1);
    w.pm->Save();
    EXPECT_EQ(RosterWorld::ReadBytes(w.dataDir / "playerInfo.dat.broken"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(RosterWorld::ReadBytes(w.dataDir / "playerInfo.dat.broken.1"), (std::vector<uint8_t>{'n', 'e', 'w'}));
}

// Before the first load the roster is still blank, and writing it would wipe out the player's
// progress. The save is refused and logged, and the following frame loads the untouched record
// with its 999 gold.
TEST(BrokenSaveFile, ASaveBeforeTheFirstLoadDoesNotReplaceTheFile) {
    RosterWorld w;
    const std::vector<uint8_t> bytes = PlayerDataToBytes(SavedRecord("", 999));
    RosterWorld::WriteBytes(w.SavePath(), bytes);
    w.pm->Save();  // before the roster manager's first frame
    EXPECT_EQ(RosterWorld::ReadBytes(w.SavePath()), bytes);
    EXPECT_TRUE(w.Logged("not saved before it has been loaded"));
    w.Frames(1);
    EXPECT_EQ(w.wallet->currentGold, 999);
}

// Each load judges the file anew. Once a readable record is in place, the earlier failure is
// forgotten and the save replaces the file without setting a copy aside.
TEST(BrokenSaveFile, AFileThatReadsAgainIsNoLongerKeptAside) {
    RosterWorld w;
    RosterWorld::WriteBytes(w.SavePath(), {1, 2, 3});
    w.Frames(1);
    EXPECT_TRUE(w.pm->localFileUnreadable());
    w.WriteSave(SavedRecord("", 5));  // repaired before the next load
    w.pm->Load();
    EXPECT_FALSE(w.pm->localFileUnreadable());
    w.pm->Save();
    EXPECT_FALSE(fs::exists(w.dataDir / "playerInfo.dat.broken"));
}

// ---------------------------------------------------------------- erasing

TEST(EraseGameData, WithoutAFileThePreferencesAndThePasswordStillGoAndTheGameRuns) {
    RosterWorld w;
    // The first frame loads but writes nothing, so there is still no file when the erase is
    // called.
    w.Frames(1);
    w.services().preferences().SetInt("rememberPassword", 1);
    w.services().credentials().Set("password", "pw");
    w.pm->password = "pw";
    w.pm->EraseGameData();
    EXPECT_TRUE(w.Logged("The file doesnt exist"));
    EXPECT_FALSE(w.services().preferences().HasKey("rememberPassword"));
    EXPECT_FALSE(w.services().credentials().Get("password").has_value());
    EXPECT_EQ(w.pm->password, "");
    // Quitting belongs to the case where a file was deleted; without one the game keeps running.
    EXPECT_FALSE(Application::quitRequested());
}

TEST(EraseGameData, DeletesTheFileThePreferencesAndThePasswordThenQuits) {
    RosterWorld w;
    w.Frames(1);
    // Writes the file first, since its presence is what makes the erase end in a quit.
    w.pm->Save();
    w.services().preferences().SetInt("rememberPassword", 1);
    w.services().preferences().SetInt("hidePassword", 1);
    w.services().credentials().Set("password", "pw");
    w.pm->EraseGameData();
    EXPECT_FALSE(w.SaveExists());
    EXPECT_FALSE(w.services().preferences().HasKey("rememberPassword"));
    EXPECT_FALSE(w.services().preferences().HasKey("hidePassword"));
    EXPECT_FALSE(w.services().credentials().Get("password").has_value());
    EXPECT_TRUE(Application::quitRequested());
    // A save on the way out does not bring the erased roster back.
    w.pm->GetPartyStats();
    EXPECT_FALSE(w.SaveExists());
}

}  // namespace

namespace {
TEST(SaveLoad, APasswordEarlierVersionsLeftInThePreferencesMovesToTheCredentialStore) {
    // Both settings start with a password among the preferences. With remember on, it moves to the
    // credential store and the live field; with it off, it is dropped from both places.
    for (int remember : {1, 0}) {
        SCOPED_TRACE(remember ? "remember on" : "remember off");
        roster_test::RosterWorld w;
        w.services().preferences().SetInt("rememberPassword", remember);
        w.services().preferences().SetString("password", "legacy1");
        w.Frames(1);
        // Never readable in the preferences again; kept (in the credential store) only when remembered.
        EXPECT_FALSE(w.services().preferences().HasKey("password"));
        EXPECT_EQ(w.services().credentials().Get("password").value_or(""), remember ? "legacy1" : "");
        EXPECT_EQ(w.pm->password, remember ? "legacy1" : "");
        std::ifstream in(w.dataDir / "preferences.json");
        // The preferences file on disk is read as well, because removing the key in memory alone
        // would leave the password there in plain text.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).find("legacy1"), std::string::npos);
    }
}
}  // namespace
