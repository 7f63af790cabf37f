// The cloud copy of the player record: written to the signed-in account's record at every
// online save and logged when stored, read once after sign-in and applied in a later frame
// only when it has at least the time played of the roster, kept aside when it is not applied.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/SceneIndex.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/core/RosterFixture.hpp"

namespace {

namespace fs = std::filesystem;
using roster_test::Record;
using roster_test::RosterWorld;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A canvas and a message template in the world, so that message boxes can be seen.
void ShowMessages(RosterWorld& w, ObjectSpec& messageSpec) {
    messageSpec.name = "SimpleMessage";
    ObjectSpec label;
    label.name = "Label";
    label.components.push_back(ComponentSpec{"Text", true, {}});
    messageSpec.children.push_back(label);
    w.gc->simpleMessagePrefab = &messageSpec;
    w.world->CreateObject("Canvas")->AddComponent<Canvas>();
}

std::vector<std::string> MessagesIn(RosterWorld& w) {
    std::vector<std::string> out;
    for (Text* t : w.world->FindObjectsOfType<Text>())
        if (t->gameObject()->parent() && t->gameObject()->parent()->name == "SimpleMessage(Clone)")
            out.push_back(t->text);
    return out;
}

// A world after its first frame, with message boxes that can be seen.
class CloudTest : public ::testing::Test {
protected:
    RosterWorld w;
    ObjectSpec messageSpec;

    void SetUp() override {
        ShowMessages(w, messageSpec);
        w.Frames(1);  // load (before sign-in) and the cloud client's start
    }

    std::vector<std::string> Messages() { return MessagesIn(w); }
    std::ptrdiff_t LogAt(const std::string& line) {
        const auto& log = w.services().logLines;
        return std::find(log.begin(), log.end(), line) - log.begin();
    }
};

// ---------------------------------------------------------------- saving

TEST_F(CloudTest, AnOnlineSaveWritesTheAccountsRecordAndSaysSavedOnlyOnceStored) {
    w.SignIn("player@mail.com");
    w.Frames(2);
    w.wallet->currentGold = 250;
    w.pm->Save();
    EXPECT_FALSE(w.Logged("Saved to server"));  // the write is out, not done
    w.Frames(2);
    EXPECT_EQ(w.CloudRecord("player@mail.com")["gold"], 250);
    EXPECT_LT(LogAt("Attempting to push to server..."), LogAt("Saved to server"));
    EXPECT_FALSE(w.dbh->cloudCopyOutOfDate);
    w.wallet->currentGold = 300;
    w.pm->Save();
    w.Frames(2);
    EXPECT_EQ(w.CloudRecord("player@mail.com")["gold"], 300);
}

TEST_F(CloudTest, AFailedWriteIsLoggedAndMarksTheCloudCopyOutOfDate) {
    w.SignIn("player@mail.com");
    w.Frames(2);
    const CloudSession good = DatabaseHandler::session;
    CloudSession stale = good;
    stale.token = std::string(64, '0');  // a session the service does not know
    DatabaseHandler::session = stale;
    w.wallet->currentGold = 250;
    w.pm->Save();
    w.Frames(2);
    EXPECT_FALSE(w.Logged("Saved to server"));
    EXPECT_TRUE(w.Logged("Saving to server failed (InvalidToken)"));
    EXPECT_TRUE(w.dbh->cloudCopyOutOfDate);
    EXPECT_EQ(w.ReadSave().gold, 250);  // the local file has it
    EXPECT_TRUE(w.CloudRecord("player@mail.com").is_null());
    // The next save that gets through clears the mark.
    DatabaseHandler::session = good;
    w.pm->Save();
    w.Frames(2);
    EXPECT_TRUE(w.Logged("Saved to server"));
    EXPECT_FALSE(w.dbh->cloudCopyOutOfDate);
    EXPECT_EQ(w.CloudRecord("player@mail.com")["gold"], 250);
}

TEST_F(CloudTest, OfflineOrWithoutASignInNothingGoesToTheCloud) {
    w.pm->Save();  // nobody signed in
    w.Frames(2);
    EXPECT_FALSE(w.Logged("Attempting to push to server..."));
    w.SignIn("player@mail.com");
    w.Frames(2);
    w.gc->offlineMode = true;
    w.wallet->currentGold = 99;
    w.pm->Save();
    w.Frames(2);
    EXPECT_TRUE(w.Logged("Saved locally"));
    EXPECT_TRUE(w.CloudRecord("player@mail.com").is_null());
    EXPECT_EQ(w.ReadSave().gold, 99);
}

TEST_F(CloudTest, RecordsAreKeyedByTheAccountNotByTheTypedAddress) {
    // These two shared one record when the key was the address without ".com"; an address
    // with other dots had none at all.
    const char* mails[] = {"ann@mail.com.au", "ann@mail.au", "first.last@mail.org"};
    std::set<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        w.SignIn(mails[i]);
        w.Frames(2);
        ids.insert(DatabaseHandler::session->accountId);
        w.wallet->currentGold = 100 + i;
        w.pm->Save();
        w.Frames(2);
    }
    EXPECT_EQ(ids.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.CloudRecord(mails[i])["gold"], 100 + i) << mails[i];
    for (const std::string& line : w.services().logLines) {
        EXPECT_EQ(line.find("XATX"), std::string::npos) << line;
        for (const std::string& id : ids) EXPECT_EQ(line.find(id), std::string::npos) << line;
        EXPECT_EQ(line.find(DatabaseHandler::session->token), std::string::npos) << line;
    }
}

// ---------------------------------------------------------------- loading

TEST_F(CloudTest, NoReadStartsBeforeSignInAndOneAfterIt) {
    const std::string loading = "Loading the signed-in account's record from server...";
    w.pm->Load();  // not signed in
    EXPECT_EQ(w.LogCount(loading), 0);
    w.SignIn("player@mail.com");
    EXPECT_EQ(w.LogCount(loading), 1);
}

// What the read after a sign-in does to the roster, in the frames after it: the account's own
// cloud record replaces the roster in a later frame (also when the title scene has been left
// meanwhile) unless the roster has played longer since, in which case the cloud record is kept
// aside; another player's local record is never used; an account without a record, or a game
// offline, changes nothing.
TEST(CloudRead, TheSignInsReadAppliesOnlyTheOwnAccountsRecordWithTheTimePlayed) {
    struct Case {
        const char* what;
        std::optional<PlayerData> local;
        std::optional<PlayerData> cloud;  // written to its own account
        const char* signIn;
        std::function<void(RosterWorld&)> beforeSignIn, afterSignIn;
        int32_t gold;
        const char* name;     // nullptr: anything but the cloud record's
        bool kept;            // the cloud record was put aside
        bool read = true;     // a read was asked for
    };
    const PlayerData cloudy = Record("player@mail.com", 777, 10, "Cloudy");
    const std::vector<Case> cases = {
        {"the cloud record applies a frame later", {}, cloudy, "player@mail.com", {},
         [](RosterWorld& g) { EXPECT_EQ(g.wallet->currentGold, 0) << "applied inside the load"; }, 777, "Cloudy",
         false},
        {"played on while the answer was out", {}, cloudy, "player@mail.com", {},
         [](RosterWorld& g) { g.pm->timePlayed = 60; }, 0, nullptr, true},
        {"another player's local record", Record("ann@mail.com", 100, 50, "Anns"),
         Record("bob@mail.com", 200, 60, "Bobs"), "bob@mail.com", {},
         [](RosterWorld& g) { EXPECT_NE(g.pm->char1Name, "Anns"); }, 200, "Bobs", false},
        {"the title scene left before the answer", {}, cloudy, "player@mail.com", {},
         [](RosterWorld& g) { g.world->LoadSceneNow(scenes::kMainMenu); }, 777, "Cloudy", false},
        {"an account without a record", Record("player@mail.com", 100, 50, "Local"), {}, "player@mail.com", {}, {},
         100, "Local", false},
        {"offline", {}, cloudy, "player@mail.com", [](RosterWorld& g) { g.gc->offlineMode = true; }, {}, 0, nullptr,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RosterWorld g;
        World::Scope scope(*g.world);
        ObjectSpec messageSpec;
        ShowMessages(g, messageSpec);
        g.Frames(1);
        if (c.local) g.WriteSave(*c.local);
        if (c.cloud) {
            ASSERT_EQ(g.WriteCloudRecord(c.cloud->email, *c.cloud), 200);
        }
        if (c.beforeSignIn) c.beforeSignIn(g);
        g.SignIn(c.signIn);
        if (c.afterSignIn) c.afterSignIn(g);
        g.Frames(2);
        EXPECT_EQ(g.Logged("Loading the signed-in account's record"), c.read);
        EXPECT_EQ(g.wallet->currentGold, c.gold);
        if (c.name) {
            EXPECT_EQ(g.pm->char1Name, c.name);
        } else {
            EXPECT_NE(g.pm->char1Name, "Cloudy");
        }
        EXPECT_EQ(fs::exists(g.dataDir / "cloudRecord.kept.json"), c.kept);
        EXPECT_TRUE(MessagesIn(g).empty());
    }
}

TEST_F(CloudTest, TheRecordWithMoreTimePlayedWinsAndTheOtherIsKeptAside) {
    struct Case {
        float local, cloud;
        int32_t gold;
        bool kept;
    } cases[] = {{5000, 10, 100, true}, {10, 5000, 200, false}, {50, 51, 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.local) + " local, " + std::to_string(c.cloud) + " cloud");
        RosterWorld g;
        World::Scope scope(*g.world);
        g.Frames(1);
        g.WriteSave(Record("player@mail.com", 100, c.local, "Local"));
        ASSERT_EQ(g.WriteCloudRecord("player@mail.com", Record("player@mail.com", 200, c.cloud, "Cloudy")), 200);
        g.SignIn("player@mail.com");
        g.Frames(2);
        EXPECT_EQ(g.wallet->currentGold, c.gold);
        const fs::path kept = g.dataDir / "cloudRecord.kept.json";
        EXPECT_EQ(fs::exists(kept), c.kept);
        if (c.kept) {
            EXPECT_EQ(PlayerDataFromJsonText(ReadText(kept)).gold, 200);
        }
        // The next save puts this device's record in the cloud, the kept copy untouched.
        g.pm->Save();
        g.Frames(2);
        EXPECT_EQ(g.CloudRecord("player@mail.com")["gold"], c.gold);
        if (c.kept) {
            EXPECT_EQ(PlayerDataFromJsonText(ReadText(kept)).gold, 200);
        }
    }
}

TEST_F(CloudTest, ASaveBeforeTheReadIsDecidedNeverOverwritesTheUnreadCloudRecord) {
    ASSERT_EQ(w.WriteCloudRecord("player@mail.com", Record("player@mail.com", 777, 10, "Cloudy")), 200);
    w.SignIn("player@mail.com");
    w.wallet->currentGold = 5;
    w.pm->Save();  // asked while the read is out: it waits, and the applied record makes it stale
    w.Frames(3);
    EXPECT_EQ(w.wallet->currentGold, 777);
    EXPECT_EQ(w.CloudRecord("player@mail.com")["gold"], 777);
    EXPECT_EQ(w.LogCount("Saved to server"), 0);
}

TEST_F(CloudTest, AFailedReadShowsTheErrorAndKeepsTheLocalRecord) {
    // A record the game cannot read (kept aside), and a session the service refuses.
    w.WriteSave(Record("player@mail.com", 100, 50, "Local"));
    ASSERT_EQ(w.PlantCloudText("player@mail.com", R"({"gold": "lots", "timePlayed": 100})"), 200);
    w.SignIn("player@mail.com");
    w.Frames(2);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("could not be used"), std::string::npos) << Messages()[0];
    EXPECT_EQ(w.wallet->currentGold, 100);
    EXPECT_EQ(w.pm->char1Name, "Local");
    EXPECT_NE(ReadText(w.dataDir / "cloudRecord.kept.json").find("lots"), std::string::npos);

    CloudSession stale = DatabaseHandler::session;
    stale.token = std::string(64, '0');
    DatabaseHandler::session = stale;
    w.pm->Load();
    w.Frames(2);
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_EQ(w.wallet->currentGold, 100);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- whole records only

// This device's progress: 4242 gold, a Knight named Local, five stages.
PlayerData LocalProgress() {
    PlayerData d = Record("player@mail.com", 4242, 50, "Local");
    d.levelsCleared = 5;
    return d;
}

// A cloud copy that lacks a progress field would reset it to its default; it is refused like
// a record with a bad value: not applied, kept aside, the player told, and the next save
// keeps this device's progress.
TEST_F(CloudTest, ACloudRecordWithoutTheProgressFieldsIsRefusedKeptAsideAndTold) {
    nlohmann::json whole = PlayerDataToJson(Record("player@mail.com", 777, 5000, "Cloudy"));
    struct Case {
        const char* what;
        std::string text;
    };
    std::vector<Case> cases = {{"only the time played", R"({"timePlayed": 1e6})"}};
    for (const char* field : {"gold", "rubies", "levelsCleared", "hardLevelsCleared", "char1class", "char3Level",
                              "slot7ID", "bag2ID", "unitIDCount"}) {
        nlohmann::json sparse = whole;
        sparse.erase(field);
        cases.push_back({field, sparse.dump()});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RosterWorld g;
        World::Scope scope(*g.world);
        ObjectSpec spec;
        ShowMessages(g, spec);
        g.Frames(1);
        g.WriteSave(LocalProgress());
        // The service takes no such record; one stored before it checked records is read.
        EXPECT_EQ(g.WriteCloudText("player@mail.com", c.text), 400);
        ASSERT_EQ(g.PlantCloudText("player@mail.com", c.text), 200);
        g.SignIn("player@mail.com");
        g.Frames(2);
        EXPECT_EQ(g.wallet->currentGold, 4242);
        EXPECT_EQ(g.pm->char1Name, "Local");
        EXPECT_EQ(g.pm->levelsCleared, 5);
        const std::vector<std::string> messages = MessagesIn(g);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("could not be used"), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("cloudRecord.kept.json"), std::string::npos) << messages[0];
        EXPECT_EQ(nlohmann::json::parse(ReadText(g.dataDir / "cloudRecord.kept.json")), nlohmann::json::parse(c.text));
        g.pm->Save();
        g.Frames(2);
        EXPECT_EQ(g.ReadSave().gold, 4242);
        EXPECT_EQ(g.CloudRecord("player@mail.com")["gold"], 4242);
    }
}

// Records saved before the waiting loot, the achievements and the sword gift existed lack only
// those; a cloud database drops empty lists. Both still load.
TEST_F(CloudTest, ACloudRecordLackingOnlyNewerFieldsOrEmptyListsIsApplied) {
    nlohmann::json older = PlayerDataToJson(Record("player@mail.com", 777, 5000, "Cloudy"));
    for (const char* field : {"waitingLoot", "achievementsEarned", "achievementsCollected", "tutorialSwordsGiven",
                              "bStacks", "equippedStacks"})
        older.erase(field);
    w.WriteSave(LocalProgress());
    ASSERT_EQ(w.WriteCloudText("player@mail.com", older.dump()), 200);
    w.SignIn("player@mail.com");
    w.Frames(2);
    EXPECT_EQ(w.wallet->currentGold, 777);
    EXPECT_EQ(w.pm->char1Name, "Cloudy");
    EXPECT_TRUE(Messages().empty());
}

// A write asked for while the read after sign-in is out was built from the state before the
// cloud record; once that record is applied it is stale and never sent, even where the
// service would take it (the same time played).
TEST_F(CloudTest, AWriteHeldFromBeforeAnAppliedCloudReadIsNeverSent) {
    ASSERT_EQ(w.WriteCloudRecord("player@mail.com", Record("player@mail.com", 777, 10, "Cloudy")), 200);
    w.SignIn("player@mail.com");
    w.world->timeScale = 0.0f;  // paused: the time played stays at the cloud record's
    w.pm->timePlayed = 10;
    w.wallet->currentGold = 5;
    w.pm->Save();  // held: the read is out
    ASSERT_TRUE(w.dbh->readPending());
    w.Frames(4);
    EXPECT_EQ(w.wallet->currentGold, 777);
    EXPECT_EQ(w.CloudRecord("player@mail.com")["gold"], 777);
    EXPECT_EQ(w.LogCount("Saved to server"), 0);
    EXPECT_FALSE(w.Logged("Saving to server failed"));
    // The next save sends what the roster holds now.
    w.pm->Save();
    w.Frames(2);
    EXPECT_EQ(w.CloudRecord("player@mail.com")["gold"], 777);
    EXPECT_EQ(w.LogCount("Saved to server"), 1);
}

}  // namespace
