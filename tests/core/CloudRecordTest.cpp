// The cloud copy of the player record: the record key, the write at every online save, the read
// after sign-in and its completion in a later frame, and the database's own rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/CloudDatabase.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/core/RosterFixture.hpp"

namespace {

namespace fs = std::filesystem;
using roster_test::RosterWorld;

// Only the fields the tests compare are arguments; the rest describes a roster of one Knight with
// ID 1. A test can tell which record was applied from its gold, its time played and the first
// hero's name.
PlayerData Record(const std::string& email, int32_t gold, float timePlayed, const std::string& firstName) {
    PlayerData d;
    d.email = email;
    d.gold = gold;
    d.timePlayed = timePlayed;
    d.char1class = "Knight";
    d.char1Name = firstName;
    d.char1ID = 1;
    d.unitIDCount = 2;
    return d;
}

// Reads the database file from disk anew at each call. A file that cannot be opened gives a null
// value, so is_null() below means that no cloud write has created the file; text that is not JSON
// makes parse throw.
nlohmann::json CloudFile(const RosterWorld& w) {
    std::ifstream in(w.dataDir / "cloudDatabase.json");
    if (!in) return nullptr;
    return nlohmann::json::parse(in);
}

// A world after its first frame, with a canvas and a message template so that message boxes
// can be seen.
class CloudTest : public ::testing::Test {
protected:
    RosterWorld w;
    // The controller is given the address of this spec, so it is a member and not a local of
    // SetUp: message boxes are made from it long after SetUp has returned.
    ObjectSpec messageSpec;

    // Builds the smallest template a message box needs, a root with one child that carries a Text.
    // The template and the canvas are in place before the first frame runs, so a box shown from
    // then on can be found by Messages().
    void SetUp() override {
        messageSpec.name = "SimpleMessage";
        ObjectSpec label;
        label.name = "Label";
        label.components.push_back(ComponentSpec{"Text", true, {}});
        messageSpec.children.push_back(label);
        w.gc->simpleMessagePrefab = &messageSpec;
        w.world->CreateObject("Canvas")->AddComponent<Canvas>();
        w.Frames(1);  // load (before sign-in) and the cloud client's start
    }

    // Collects the texts whose direct parent is a copy of the template, recognised by the
    // "(Clone)" that instantiating adds to its name. Other texts in the world are left out, and an
    // empty result means that no box is open.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (Text* t : w.world->FindObjectsOfType<Text>())
            if (t->gameObject()->parent() && t->gameObject()->parent()->name == "SimpleMessage(Clone)")
                out.push_back(t->text);
        return out;
    }
};

TEST(CloudKey, AtSignsBecomeXATXAndEveryDotComGoes) {
    struct Case {
        const char* email;
        const char* key;
    };
    // The double removal case, traced: in "a.co.comm" the ".com" at index 4 goes, which joins
    // "a.co" and "m" into "a.com". The ".com" formed by that join stays, because the search does
    // not go back over what it has passed.
    const Case cases[] = {
        {"player@mail.com", "playerXATXmail"},
        {"a.com@b.com", "aXATXb"},            // also a ".com" before the at sign
        {"first.last@mail.org", "first.lastXATXmail.org"},  // other dots stay
        {"PLAYER@MAIL.COM", "PLAYERXATXMAIL.COM"},         // the removal is case-sensitive
        {"a@@b.com", "aXATXXATXb"},
        {"a.co.comm@b.com", "a.comXATXb"},                  // one pass from left to right
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DatabaseHandler::EmailKey(c.email), c.key) << c.email;
    // Two e-mails that differ only by ".com" share one record.
    EXPECT_EQ(DatabaseHandler::EmailKey("ann@x.com"), DatabaseHandler::EmailKey("ann@x"));
}

// ---------------------------------------------------------------- saving

TEST_F(CloudTest, AnOnlineSaveWritesTheRecordUnderTheKeyAndLogsEachStep) {
    // Both e-mails are set, the record's and the client's, because a save whose record belongs to
    // another account than the client's is refused.
    w.pm->email = "player@mail.com";
    DatabaseHandler::email = "player@mail.com";
    w.wallet->currentGold = 250;
    w.pm->Save();
    const nlohmann::json cloud = CloudFile(w);
    ASSERT_TRUE(cloud.is_object());
    const PlayerData stored = PlayerDataFromJson(cloud["users"]["playerXATXmail"]);
    EXPECT_EQ(stored.gold, 250);
    EXPECT_EQ(stored.email, "player@mail.com");
    EXPECT_EQ(stored.char1class, "Knight");
    EXPECT_EQ(DatabaseHandler::email, "playerXATXmail");  // the client keeps the key
    const auto& log = w.services().logLines;
    // Gives the index of a line's first appearance in the log, or the log's size when the line is
    // absent.
    auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    // This one check covers the presence of all three lines: an absent line has the log's size as
    // its index, which could not be less than the index of "Saved to server" in the two
    // comparisons below.
    ASSERT_LT(at("Saved to server"), static_cast<std::ptrdiff_t>(log.size()));
    EXPECT_LT(at("Attempting to push to server..."), at("Saving under email: playerXATXmail"));
    EXPECT_LT(at("Saving under email: playerXATXmail"), at("Saved to server"));
    // A second save finds the key in the client's e-mail and writes the same record.
    w.wallet->currentGold = 300;
    // The key contains neither an at sign nor ".com", so turning it into a key again gives the
    // same text and the second save lands on the same path.
    w.pm->Save();
    EXPECT_EQ(PlayerDataFromJson(CloudFile(w)["users"]["playerXATXmail"]).gold, 300);
}

TEST_F(CloudTest, OfflineOrWithoutAnEmailNothingGoesToTheCloud) {
    // Nobody has signed in since SetUp, so this save has no account to write under and does not
    // even log an attempt.
    w.pm->Save();  // no e-mail
    EXPECT_TRUE(CloudFile(w).is_null());
    EXPECT_FALSE(w.Logged("Attempting to push to server..."));
    // From here on the e-mails are present and agree, which leaves offline mode as the only thing
    // that can keep the record from the cloud.
    w.gc->offlineMode = true;
    w.pm->email = "player@mail.com";
    DatabaseHandler::email = "player@mail.com";
    w.pm->Save();
    EXPECT_TRUE(CloudFile(w).is_null());
    EXPECT_TRUE(w.Logged("Saved locally"));
    EXPECT_TRUE(w.SaveExists());
}

TEST_F(CloudTest, ARecordForAnotherAccountThanTheSignedInOneIsRefused) {
    w.pm->email = "bob@mail.com";
    DatabaseHandler::email = "ann@mail.com";
    w.pm->Save();
    EXPECT_TRUE(CloudFile(w).is_null());
    EXPECT_TRUE(w.Logged("Cloud write refused"));
    // A refused write leaves the client's e-mail in its original form; only a save that goes on
    // turns it into the key.
    EXPECT_EQ(DatabaseHandler::email, "ann@mail.com");
    EXPECT_EQ(w.ReadSave().email, "bob@mail.com");  // the local file is written as usual
}

TEST_F(CloudTest, AKeyTheDatabaseDoesNotAcceptLeavesTheLocalFileAsUsual) {
    // Only ".com" is removed, so this address becomes "first.lastXATXmail.org", and the dots that
    // remain are what the database refuses. Record and account agree here, so the refusal comes
    // from the key alone.
    w.pm->email = "first.last@mail.org";
    DatabaseHandler::email = "first.last@mail.org";
    w.pm->Save();
    EXPECT_TRUE(w.Logged("Saving under email: first.lastXATXmail.org"));
    EXPECT_TRUE(w.Logged("does not accept"));
    EXPECT_TRUE(CloudFile(w).is_null());
    EXPECT_EQ(w.ReadSave().email, "first.last@mail.org");
}

// ---------------------------------------------------------------- loading

TEST_F(CloudTest, NoReadStartsBeforeSignInAndOneAfterIt) {
    // SetUp has already run one load without an account, so the log being checked covers that load
    // as well.
    EXPECT_FALSE(w.Logged("Loading user"));
    w.pm->Load();  // still not signed in
    EXPECT_FALSE(w.Logged("Loading user"));
    w.SignIn("player@mail.com");
    // The exact count matters: signing in must start one read, not one for each load that came
    // before it.
    EXPECT_EQ(w.LogCount("Loading user playerXATXmail from server..."), 1);
}

TEST_F(CloudTest, TheCloudRecordReplacesTheRosterInALaterFrame) {
    // The cloud record has to exist before the sign-in, since that is what starts the read.
    w.WriteCloudRecord("playerXATXmail", Record("player@mail.com", 777, 10, "Cloudy"));
    w.SignIn("player@mail.com");
    // The read has been started but its answer is delivered by a later frame, so code that runs
    // straight after a sign-in still sees the old roster.
    EXPECT_EQ(w.wallet->currentGold, 0);  // not inside the load
    w.Frames(1);
    EXPECT_EQ(w.wallet->currentGold, 777);
    EXPECT_EQ(w.pm->char1Name, "Cloudy");
}

TEST_F(CloudTest, BothRecordsOfOnePlayerTheCloudOneWinsWhateverTheTimePlayed) {
    // The local record has 5000 of time played against 10 in the cloud, so a rule that kept the
    // longer-played record would fail here.
    w.WriteSave(Record("player@mail.com", 100, 5000, "Local"));
    w.WriteCloudRecord("playerXATXmail", Record("player@mail.com", 200, 10, "Cloudy"));
    w.SignIn("player@mail.com");
    // Until the answer arrives the player sees the local record, which the load applies at once.
    EXPECT_EQ(w.wallet->currentGold, 100);
    EXPECT_EQ(w.pm->char1Name, "Local");
    w.Frames(1);
    EXPECT_EQ(w.wallet->currentGold, 200);
    EXPECT_EQ(w.pm->char1Name, "Cloudy");
    // The time played comes from the cloud record too, going down from 5000 to 10; the tolerance
    // leaves room for what a frame may add.
    EXPECT_NEAR(w.pm->timePlayed, 10.0f, 0.1f);
}

TEST_F(CloudTest, AnotherPlayersLocalRecordIsSkippedAndTheOwnCloudRecordApplies) {
    w.WriteSave(Record("ann@mail.com", 100, 50, "Anns"));
    w.WriteCloudRecord("bobXATXmail", Record("bob@mail.com", 200, 60, "Bobs"));
    w.SignIn("bob@mail.com");
    // The local file belongs to Ann, so Bob's load takes neither her gold nor her hero, and the
    // wallet stays at zero until his own record arrives.
    EXPECT_EQ(w.wallet->currentGold, 0);
    EXPECT_NE(w.pm->char1Name, "Anns");
    w.Frames(1);
    EXPECT_EQ(w.wallet->currentGold, 200);
    EXPECT_EQ(w.pm->char1Name, "Bobs");
}

TEST_F(CloudTest, ARecordArrivingAfterTheTitleSceneStillReplacesTheRoster) {
    w.WriteCloudRecord("playerXATXmail", Record("player@mail.com", 777, 10, "Cloudy"));
    w.SignIn("player@mail.com");
    // The scene changes while the read is still pending, so its completion must not depend on
    // objects of the title scene.
    w.world->LoadSceneNow(1);
    w.Frames(1);
    EXPECT_EQ(w.wallet->currentGold, 777);
    EXPECT_EQ(w.pm->char1Name, "Cloudy");
}

TEST_F(CloudTest, AnEmptyCloudPathChangesNothing) {
    w.WriteSave(Record("player@mail.com", 100, 50, "Local"));
    w.SignIn("player@mail.com");
    // Two frames give the answer time to arrive, so the unchanged gold shows that a missing record
    // was handled and not merely still awaited.
    w.Frames(2);
    EXPECT_EQ(w.wallet->currentGold, 100);
    // A player without a cloud record is a normal case, so no error box appears.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CloudTest, AFailedReadShowsTheErrorAndKeepsTheLocalRecord) {
    struct Case {
        const char* what;
        std::string database;
    };
    // The three failures come at different depths: text that is not JSON, a record with a string
    // where gold must be a number, and an array in place of the record.
    const Case cases[] = {
        {"unreadable database", "{broken"},
        {"not a record", R"({"users": {"playerXATXmail": {"gold": "lots"}}})"},
        {"not an object", R"({"users": {"playerXATXmail": [1, 2]}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one world, so each starts by clearing what the last one left. With the
        // gold back at zero, the 100 expected below can only come from loading the local record
        // again.
        w.wallet->currentGold = 0;
        // The boxes carry the default tag, which is why they are searched for under "Untagged".
        for (GameObject* box : w.world->FindGameObjectsWithTag("Untagged"))
            if (box->name == "SimpleMessage(Clone)") w.world->Destroy(box);
        // Destroyed boxes leave the world during a frame; without this one, Messages() could still
        // return the box of the previous case.
        w.Frames(1);
        w.WriteSave(Record("player@mail.com", 100, 50, "Local"));
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the sign-in reads it.
        std::ofstream(w.dataDir / "cloudDatabase.json") << c.database;
        w.SignIn("player@mail.com");
        w.Frames(1);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"error loading from server"}));
        EXPECT_EQ(w.wallet->currentGold, 100);
        EXPECT_EQ(w.pm->char1Name, "Local");
    }
}

TEST_F(CloudTest, OfflineNoCloudReadStarts) {
    // Offline mode has to be set before the sign-in, which would otherwise start the read.
    w.gc->offlineMode = true;
    w.WriteCloudRecord("playerXATXmail", Record("player@mail.com", 777, 10, "Cloudy"));
    w.SignIn("player@mail.com");
    w.Frames(1);
    EXPECT_FALSE(w.Logged("Loading user"));
    EXPECT_EQ(w.wallet->currentGold, 0);
}

// ---------------------------------------------------------------- the database itself

class CloudDatabaseTest : public ::testing::Test {
protected:
    roster_test::SharedDataDir dir;
    std::vector<std::function<void()>> posted;
    // Declared after dir and posted because members are constructed in that order, and the
    // database needs the path at once. The post function only queues the work, which lets a test
    // decide when the "main thread" runs it.
    CloudDatabase db{dir.path / "db.json", [this](std::function<void()> f) { posted.push_back(std::move(f)); }};

    // Makes one read and carries it through to its result. The callback writes to locals of this
    // function, so the queued work is run here and cleared before returning. Refused paths
    // complete in the same way, with ok set to false.
    CloudReadResult Read(const std::string& path) {
        CloudReadResult out;
        bool called = false;
        db.ReadOnce(path, [&](const CloudReadResult& r) {
            out = r;
            called = true;
        });
        EXPECT_FALSE(called) << "a read completes only through the main-thread post";
        for (auto& f : posted) f();
        posted.clear();
        EXPECT_TRUE(called);
        return out;
    }
};

TEST_F(CloudDatabaseTest, WritesReplaceAndReadsComeBackThroughThePost) {
    db.SignIn("annXATXmail");
    CloudReadResult none = Read("users/annXATXmail");
    // Nothing stored is a successful read: ok is true, found is false and the text is the JSON
    // null. A failure is told apart by ok alone.
    EXPECT_TRUE(none.ok);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.text, "null");
    ASSERT_TRUE(db.Write("users/annXATXmail", {{"gold", 1}}));
    ASSERT_TRUE(db.Write("users/annXATXmail", {{"gold", 2}}));
    CloudReadResult got = Read("users/annXATXmail");
    EXPECT_TRUE(got.found);
    EXPECT_EQ(nlohmann::json::parse(got.text), (nlohmann::json{{"gold", 2}}));
}

TEST_F(CloudDatabaseTest, OnlyTheSignedInAccountsOwnRecordCanBeReachedWithAcceptedKeys) {
    std::string error;
    EXPECT_FALSE(db.Write("users/annXATXmail", {{"gold", 1}}, &error));  // nobody signed in
    EXPECT_FALSE(Read("users/annXATXmail").ok);
    db.SignIn("annXATXmail");
    // In turn: another account's record, an empty key, a path outside users, a path below the
    // record, a key with a dot, a misspelt root and a key with a number sign.
    const char* refused[] = {"users/bobXATXmail", "users/", "Leaders", "users/annXATXmail/gold",
                             "users/ann.XATXmail", "userz/annXATXmail", "users/annXATXmail#"};
    for (const char* path : refused) {
        EXPECT_FALSE(db.Write(path, {{"gold", 1}}, &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
        EXPECT_FALSE(Read(path).ok) << path;
    }
    // None of the refused writes may create the database file, not even an empty one.
    EXPECT_FALSE(fs::exists(dir.path / "db.json"));
    EXPECT_FALSE(CloudDatabase::IsValidKey("a\nb"));
    EXPECT_FALSE(CloudDatabase::IsValidKey(std::string(769, 'a')));
    EXPECT_TRUE(CloudDatabase::IsValidKey("annXATXmail"));
}

TEST_F(CloudDatabaseTest, ABrokenDatabaseFileIsNeverOverwritten) {
    db.SignIn("annXATXmail");
    // The JSON breaks off inside Bob's record. Writing Ann's record over it would lose whatever
    // could still be recovered of his, so the file must stay as it is, byte for byte.
    std::ofstream(dir.path / "db.json") << "{\"users\": {\"bobXATXmail\": ";
    std::string error;
    EXPECT_FALSE(db.Write("users/annXATXmail", {{"gold", 1}}, &error));
    EXPECT_NE(error.find("broken"), std::string::npos);
    std::ifstream in(dir.path / "db.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"users\": {\"bobXATXmail\": ");
}

TEST_F(CloudDatabaseTest, AUsersEntryOfTheWrongTypeIsKeptAndReportedNotReplaced) {
    db.SignIn("annXATXmail");
    // These texts are valid JSON but have no object where the users belong, so parsing alone does
    // not catch them.
    const char* kept[] = {R"({"users": 5})", R"({"users": [1, 2]})", R"({"users": "all"})", R"([1])"};
    for (const char* text : kept) {
        SCOPED_TRACE(text);
        std::ofstream(dir.path / "db.json") << text;
        std::string error;
        EXPECT_FALSE(db.Write("users/annXATXmail", {{"gold", 1}}, &error));
        EXPECT_NE(error.find("broken"), std::string::npos) << error;
        // Unlike a missing record, which reads as ok but not found, a database of the wrong shape
        // is a failed read.
        EXPECT_FALSE(Read("users/annXATXmail").ok);
        std::ifstream in(dir.path / "db.json");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    }
}

TEST_F(CloudDatabaseTest, ATextThatIsNotUtf8IsRefusedWithoutAnException) {
    db.SignIn("annXATXmail");
    std::string error;
    // Starts as true, so the check below proves that Write returned false and did not leave the
    // variable untouched.
    bool written = true;
    // The byte 0xFF never occurs in UTF-8, and the JSON library throws by default when it has to
    // write such a string. Write has to turn that into its usual false and error text.
    EXPECT_NO_THROW(written = db.Write("users/annXATXmail", {{"char1Name", "bad \xff"}}, &error));
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("JSON"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir.path / "db.json"));
}

TEST_F(CloudDatabaseTest, OtherAccountsRecordsSurviveAWrite) {
    std::ofstream(dir.path / "db.json") << R"({"users": {"bobXATXmail": {"gold": 5}}})";
    db.SignIn("annXATXmail");
    ASSERT_TRUE(db.Write("users/annXATXmail", {{"gold", 1}}));
    // Reads reach only the signed-in account's record, so the test changes accounts to see that
    // Bob's is still there.
    db.SignIn("bobXATXmail");
    EXPECT_EQ(nlohmann::json::parse(Read("users/bobXATXmail").text), (nlohmann::json{{"gold", 5}}));
}

}  // namespace
