// What keeps the player's progress safe: the choice of record at load, records that are not
// applied and are kept aside, saves that fail, the byte-for-byte round trip, hostile values
// in either carriage and corrupted save files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/PlayerRecordChecks.hpp"
#include "core/SceneIndex.hpp"
#include "flow/RosterFlow.hpp"
#include "tests/core/RosterFixture.hpp"
#include "tests/support/CorruptSaves.hpp"

namespace {

namespace fs = std::filesystem;
using corrupt_saves::FullRecord;
using roster_test::RosterWorld;
using roster_test::SharedDataDir;

// The roster's Knight at level 5.
PlayerData Record(const std::string& email, int32_t gold, float timePlayed, const std::string& firstName) {
    // The shared fixture fills everything else, so two records built here differ only in the four
    // arguments. That lets a test tell from gold and first name which record was applied, and from
    // timePlayed which one should win.
    PlayerData d = roster_test::Record(email, gold, timePlayed, firstName);
    d.char1Level = 5;
    return d;
}

// Returns the matching log lines in the order they were logged. A line counts once however often
// the part occurs in it, so the size of the result is the number of reports, which the tests
// compare with exact counts.
std::vector<std::string> LinesWith(const RosterWorld& w, const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& line : w.world->services().logLines)
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

// ---------------------------------------------------------------- best times

TEST(RecordBestTimes, TwoLoadsOverwritePositionsOneToFiftyAndKeepTheListsLength) {
    // World w, stage s is kept at position (w - 1) * 10 + s, so world2Stage7 is 17 and
    // world4Stage10 is 40. The challenge stages follow the worlds, with challengeStage10 at 50.
    // Position 0 belongs to no stage.
    RosterWorld w;
    // Taken before any load, because a load that appended the times instead of overwriting them
    // would make the list longer and leave the old times in front.
    const size_t start = w.pm->records.size();
    PlayerData first;
    PlayerData second;
    first.world1Stage1Record = 11;
    first.world2Stage7Record = 17;
    first.challengeStage10Record = 50;
    second.world1Stage1Record = 21;
    second.world4Stage10Record = 40;
    w.WriteSave(first);
    // The first frame runs the start-up load, which is how the first record gets in. The second
    // one is loaded by calling Load directly.
    w.Frames(1);
    EXPECT_EQ(w.pm->records[17], 17);
    w.WriteSave(second);
    w.pm->Load();
    const auto& r = w.pm->records;
    ASSERT_EQ(r.size(), start);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 21);
    EXPECT_EQ(r[17], 0);  // the second record's time, not the first one's
    EXPECT_EQ(r[40], 40);
    // The first record put 50 here and the second has no time for this stage, so the load has to
    // write the zero as well and not skip it.
    EXPECT_EQ(r[50], 0);
}

// ---------------------------------------------------------------- byte for byte

TEST(RecordRoundTrip, ASaveLoadedTwiceAndSavedAgainIsTheFirstSaveByteForByte) {
    // Declared outside both worlds, so the folder and the save in it outlive the first world and
    // the second one starts from that file.
    SharedDataDir dir;
    std::vector<uint8_t> first;
    {
        RosterWorld w(dir.path);
        w->timeScale = 0;  // no play time between the steps
        w.Frames(1);
        // Puts the full record straight into memory without a file, so the bytes read below come
        // from Save alone.
        flow::PullData(*w.pm, FullRecord());
        w.pm->Save();
        // Read while the first world is still open, since the path comes from it. These bytes are
        // what the second world must reproduce.
        first = RosterWorld::ReadBytes(w.SavePath());
        // The saved roster is the full one.
        EXPECT_EQ(w.ReadSave(), PlayerDataFromBytes(PlayerDataToBytes(FullRecord())));
    }
    RosterWorld w(dir.path);
    w->timeScale = 0;
    w.Frames(1);   // the first load
    // Loading on top of an already loaded state shows up anything that accumulates, such as lists
    // that are appended to. One load into a new world would not reveal it.
    w.pm->Load();  // and a second one
    w.pm->Save();
    EXPECT_EQ(RosterWorld::ReadBytes(w.SavePath()), first);
}

// ---------------------------------------------------------------- the load choice

// Which record the player ends up with: the local one, the cloud one, or the one in memory.
TEST(LoadChoice, CloudNewerCloudOlderCloudLateNoCloudAndOfflineAfterAMismatch) {
    // Each row sets up one start of the game. The longer timePlayed decides between two usable
    // records, not the larger wallet: in the second row the cloud has 200 gold against 100 but
    // loses with 50 played against 500. In the last row the cloud has the longer time, 900 against
    // 50, and still loses because its gold of -5 is refused.
    struct Case {
        const char* what;
        PlayerData local;
        bool cloud;
        PlayerData cloudRecord;
        const char* signIn;    // nullptr: nobody signs in
        bool leaveTitle;       // the cloud answer arrives after the title scene
        bool playOffline;      // the player chooses to play offline after the start-up load
        int32_t gold;          // the wallet at the end
        // A nullptr skips the name check. It is used where no record is applied, so there is no
        // record whose name could be expected.
        const char* firstName;
    };
    const Case cases[] = {
        {"cloud newer than the local record", Record("p@mail.com", 100, 50, "Local"), true,
         Record("p@mail.com", 200, 500, "Cloudy"), "p@mail.com", false, false, 200, "Cloudy"},
        {"cloud older than the local record", Record("p@mail.com", 100, 500, "Local"), true,
         Record("p@mail.com", 200, 50, "Behind"), "p@mail.com", false, false, 100, "Local"},
        {"cloud arriving after the title scene", Record("p@mail.com", 100, 50, "Local"), true,
         Record("p@mail.com", 300, 900, "Late"), "p@mail.com", true, false, 300, "Late"},
        {"no cloud record", Record("p@mail.com", 100, 50, "Local"), false, {}, "p@mail.com", false, false, 100,
         "Local"},
        {"offline after the start-up load skipped the record", Record("p@mail.com", 100, 50, "Local"), false, {},
         nullptr, false, true, 100, "Local"},
        {"another player's local record, no cloud record", Record("ann@mail.com", 100, 50, "Anns"), false, {},
         "bob@mail.com", false, false, 0, nullptr},
        {"a cloud record with a value out of range", Record("p@mail.com", 100, 50, "Local"), true,
         Record("p@mail.com", -5, 900, "Hostile"), "p@mail.com", false, false, 100, "Local"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RosterWorld w;
        w.ShowMessages();
        w.WriteSave(c.local);
        // The cloud record is stored before the first frame and the sign-in, so it is already
        // there when the read asks for it.
        if (c.cloud && c.signIn) w.WriteCloudRecord(c.signIn, c.cloudRecord);
        w.Frames(1);  // the start-up load, before anybody signs in
        EXPECT_EQ(w.wallet->currentGold, 0) << "a record under an e-mail waits for its player";
        if (c.playOffline) w.gc->PlayOffline();
        // Sign-in comes before the scene change, and no frame runs between them. The cloud answer
        // is therefore still outstanding when the title scene goes away, which is the late arrival
        // that leaveTitle stands for.
        if (c.signIn) w.SignIn(c.signIn);
        if (c.leaveTitle) w.world->LoadSceneNow(scenes::kMainMenu);
        // The cloud answer is not there as soon as SignIn returns. Frames have to run before the
        // final wallet can be checked.
        w.Frames(2);
        EXPECT_EQ(w.wallet->currentGold, c.gold);
        if (c.firstName) {
            EXPECT_EQ(w.pm->char1Name, c.firstName);
        }
        // Holds for the row without an applied record too, because the roster the game starts with
        // also has a Knight in the first entry.
        EXPECT_EQ(w.pm->char1class, "Knight");
    }
}

// Follows the offline choice through a full save. The record was skipped at start-up, so if
// PlayOffline did not apply it, the next Save would write the starting state in its place and move
// the real record aside.
TEST(LoadChoice, OfflineAfterAMismatchAppliesTheLocalRecordAndTheNextSaveKeepsIt) {
    RosterWorld w;
    PlayerData local = Record("p@mail.com", 4321, 50, "Mine");
    local.char2class = "Priest";
    local.char2ID = 7;
    // One past the Priest's ID of 7, so the count covers the units in the record. A count that is
    // too low gets a record refused, as the unitIDCount row of kHostile shows.
    local.unitIDCount = 8;
    w.WriteSave(local);
    w.Frames(1);
    ASSERT_NE(w.pm->char1Name, "Mine");  // not applied before the offline choice
    // Applies the record before it returns: the wallet and the roster are checked right after it,
    // with no frame in between.
    w.gc->PlayOffline();
    EXPECT_TRUE(w.gc->offlineMode);
    EXPECT_EQ(w.wallet->currentGold, 4321);
    EXPECT_EQ(w.pm->char2class, "Priest");
    w.pm->Save();
    const PlayerData saved = w.ReadSave();
    EXPECT_EQ(saved.gold, 4321);
    EXPECT_EQ(saved.char1Name, "Mine");
    EXPECT_EQ(saved.char2ID, 7);
    // The record was applied in the end, so it counts as loaded and Save may replace the file
    // without keeping a copy.
    EXPECT_FALSE(fs::exists(w.dataDir / "playerInfo.dat.notloaded"));
}

// ---------------------------------------------------------------- records that are not applied

TEST(NotLoadedRecord, IsKeptAsideBeforeTheFirstSaveAndThePlayerIsToldOnce) {
    // Ann's record is on disk while Bob plays. Loading leaves her file where it is and only marks
    // it as not loaded; it is the first Save, which needs the file name for Bob, that moves her
    // record aside and tells the player.
    RosterWorld w;
    w.ShowMessages();
    w.WriteSave(Record("ann@mail.com", 100, 50, "Anns"));
    // Read before the world runs, so the copy kept aside can be compared with exactly what was on
    // disk before the game touched it.
    const std::vector<uint8_t> anns = RosterWorld::ReadBytes(w.SavePath());
    w.Frames(1);
    w.SignIn("bob@mail.com");
    w.Frames(1);
    EXPECT_TRUE(w.pm->localRecordNotLoaded());
    EXPECT_TRUE(w.Messages().empty());  // nothing is lost yet

    w.pm->Save();
    const fs::path aside = w.dataDir / "playerInfo.dat.notloaded";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(RosterWorld::ReadBytes(aside), anns);
    EXPECT_EQ(w.ReadSave().email, "bob@mail.com");
    ASSERT_EQ(w.Messages().size(), 1u);
    EXPECT_NE(w.Messages()[0].find("playerInfo.dat.notloaded"), std::string::npos) << w.Messages()[0];

    w.pm->Save();  // Bob's own file now: replaced, and nothing more to tell
    EXPECT_EQ(w.Messages().size(), 1u);
    EXPECT_FALSE(fs::exists(w.dataDir / "playerInfo.dat.notloaded.1"));
}

// The name for the copy is already taken, so the next free number is used:
// playerInfo.dat.notloaded stays as it was and Ann's record goes to playerInfo.dat.notloaded.1.
TEST(NotLoadedRecord, AnEarlierCopyIsNeverReplaced) {
    RosterWorld w;
    RosterWorld::WriteBytes(w.dataDir / "playerInfo.dat.notloaded", {'o', 'l', 'd'});
    w.WriteSave(Record("ann@mail.com", 100, 50, "Anns"));
    const std::vector<uint8_t> anns = RosterWorld::ReadBytes(w.SavePath());
    // Nobody signs in here. The start-up load skips a record that is under an e-mail, and that
    // alone is enough for the next Save to keep the file aside.
    w.Frames(1);
    w.pm->Save();
    EXPECT_EQ(RosterWorld::ReadBytes(w.dataDir / "playerInfo.dat.notloaded"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(RosterWorld::ReadBytes(w.dataDir / "playerInfo.dat.notloaded.1"), anns);
}

// The mark set by the start-up load must be cleared once the record's own player signs in. If it
// stayed set, the next Save would move a record aside that is already in memory and tell the
// player about a loss that did not happen.
TEST(NotLoadedRecord, ASignInThatAppliesTheRecordSavesOverItAsUsual) {
    RosterWorld w;
    w.WriteSave(Record("ann@mail.com", 100, 50, "Anns"));
    w.Frames(1);
    EXPECT_TRUE(w.pm->localRecordNotLoaded());
    // The local record is applied within this call. The mark and the wallet are checked without
    // running a frame.
    w.SignIn("ann@mail.com");
    EXPECT_FALSE(w.pm->localRecordNotLoaded());
    EXPECT_EQ(w.wallet->currentGold, 100);
    w.pm->Save();
    EXPECT_FALSE(fs::exists(w.dataDir / "playerInfo.dat.notloaded"));
    EXPECT_EQ(w.ReadSave().gold, 100);
}

// ---------------------------------------------------------------- unreadable files

TEST(UnreadableSave, ThePlayerIsToldOnceAndUnderWhichNameTheFileIsKept) {
    RosterWorld w;
    w.ShowMessages();
    // Takes the first name for a broken copy, so the message has to give the numbered name that
    // was really used. A fixed text would send the player to the older file.
    RosterWorld::WriteBytes(w.dataDir / "playerInfo.dat.broken", {'o', 'l', 'd'});
    RosterWorld::WriteBytes(w.SavePath(), {'n', 'o', 'p', 'e'});
    w.Frames(1);
    ASSERT_EQ(w.Messages().size(), 1u);
    const std::string message = w.Messages()[0];
    EXPECT_NE(message.find("could not be read"), std::string::npos) << message;
    EXPECT_NE(message.find("playerInfo.dat.broken.1"), std::string::npos) << message;
    w.SignIn("p@mail.com");  // a second load of the same file tells nothing new
    w.Frames(1);
    EXPECT_EQ(w.Messages().size(), 1u);
    // The broken file was dealt with at load, so this Save has nothing left to report, and it must
    // leave the numbered copy as it is.
    w.pm->Save();
    EXPECT_EQ(RosterWorld::ReadBytes(w.dataDir / "playerInfo.dat.broken.1"), (std::vector<uint8_t>{'n', 'o', 'p', 'e'}));
    EXPECT_EQ(w.Messages().size(), 1u);
}

// When the unreadable file cannot be kept aside (here every name for it is taken), the save
// is refused and says so: the file is never written over.
TEST(UnreadableSave, AFileThatCannotBeKeptAsideIsNotSavedOver) {
    RosterWorld w;
    w.ShowMessages();
    std::ofstream(w.dataDir / "playerInfo.dat.broken") << "taken";
    // Together with the unnumbered name this takes .broken and .broken.1 to .broken.9999. The
    // search for a free name has to give up at that point, which is the only way this test gets
    // the file refused.
    for (int i = 1; i < 10000; ++i) std::ofstream(w.dataDir / ("playerInfo.dat.broken." + std::to_string(i))) << "taken";
    const std::vector<uint8_t> unreadable = {'n', 'o', 'p', 'e'};
    RosterWorld::WriteBytes(w.SavePath(), unreadable);
    w.Frames(1);
    w.wallet->currentGold = 99;
    w.pm->Save();
    // Compared after the Save, which has to leave the file alone: these bytes are the only copy of
    // whatever the player had.
    EXPECT_EQ(RosterWorld::ReadBytes(w.SavePath()), unreadable);
    EXPECT_TRUE(w.Logged("could not be kept aside"));
    EXPECT_TRUE(w.Logged("The player record cannot be saved"));
    const std::vector<std::string> messages = w.Messages();
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.find("could not be saved") != std::string::npos; }));
}

// ---------------------------------------------------------------- saves that fail

TEST(SaveFailure, IsToldOnceAndLoggedToStandardErrorWhenTheLogCannotBeWritten) {
    RosterWorld w;
    w.ShowMessages();
    w.Frames(1);
    // The data folder is gone and a plain file stands in its place: nothing can be written
    // there, the debug log included (root ignores folder permissions, a file in the way not).
    fs::remove_all(w.dataDir);
    std::ofstream(w.dataDir) << "not a folder";
    // Capturing has to start before the first Save, because the text goes to standard error at the
    // moment the log file turns out to be unwritable.
    testing::internal::CaptureStderr();
    w.pm->Save();
    w.pm->Save();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("The player record cannot be saved"), std::string::npos) << err;
    // The log gets a line for each failed save, while the player gets one message for the whole
    // run of failures. Two saves therefore give two lines and one message.
    EXPECT_EQ(LinesWith(w, "The player record cannot be saved").size(), 2u);
    ASSERT_EQ(w.Messages().size(), 1u);
    EXPECT_NE(w.Messages()[0].find("could not be saved"), std::string::npos) << w.Messages()[0];
    // Once the folder is back, saving works and a later failure is told again.
    fs::remove(w.dataDir);
    fs::create_directories(w.dataDir);
    // A save that succeeds ends the run of failures. Without it the failure below would count as a
    // repeat, and the message count would stay at one.
    w.pm->Save();
    EXPECT_TRUE(w.SaveExists());
    fs::remove_all(w.dataDir);
    std::ofstream(w.dataDir) << "not a folder";
    // Captured only to keep the expected error text out of the test output; it is read and dropped
    // after the Save.
    testing::internal::CaptureStderr();
    w.pm->Save();
    (void)testing::internal::GetCapturedStderr();
    EXPECT_EQ(w.Messages().size(), 2u);
    // Puts a real folder back in place of the plain file while the world is still alive, so its
    // destruction does not meet the blocked path.
    fs::remove(w.dataDir);
    fs::create_directories(w.dataDir);
}

// The old temporary name is taken by a folder, which cannot be opened for writing as a file. The
// write can only succeed by using a temporary name of its own.
TEST(AtomicWrite, AnotherWritersTemporaryFileDoesNotStopTheSave) {
    SharedDataDir dir;
    const fs::path file = dir.path / "playerInfo.dat";
    // What another game on the same folder leaves while it writes (the fixed old name).
    fs::create_directories(dir.path / "playerInfo.dat.tmp");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "one", &error)) << error;
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one");
}

// Both threads replace the same file 200 times. A shared temporary name would let one writer
// rename or truncate what the other is still writing, which would show up as a failed write, mixed
// content or a file left behind.
TEST(AtomicWrite, TwoWritersAtOnceBothSucceedAndLeaveNoTemporaryFiles) {
    SharedDataDir dir;
    const fs::path file = dir.path / "playerInfo.dat";
    const std::string a(4096, 'a'), b(4096, 'b');
    int failures = 0;
    // The thread counts in failures and the main thread in mine. Neither counter is touched by
    // both at once, so no lock is needed; failures is read only after the join.
    std::thread other([&] {
        for (int i = 0; i < 200; ++i)
            if (!WriteFileAtomically(file, b, nullptr, false, false)) ++failures;
    });
    int mine = 0;
    for (int i = 0; i < 200; ++i)
        if (!WriteFileAtomically(file, a, nullptr, false, false)) ++mine;
    other.join();
    EXPECT_EQ(failures + mine, 0);
    std::ifstream in(file);
    const std::string content(std::istreambuf_iterator<char>(in), {});
    // Each write is 4096 equal letters, so a file that is cut short or holds both letters matches
    // neither string. Which writer came last is not fixed, so either one is accepted.
    EXPECT_TRUE(content == a || content == b);
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "playerInfo.dat");
    }
    EXPECT_EQ(entries, 1);
}

// A write killed before its rename leaves its temporary file; the next start removes those of
// our own name pattern that no running write holds, and nothing else.
TEST(AtomicWrite, TemporaryFilesLeftByAWriteThatNeverEndedAreRemovedAtStart) {
    SharedDataDir dir;
    const fs::path stale1 = dir.path / "playerInfo.dat.tmp.a1B2c3";
    const fs::path stale2 = dir.path / "preferences.json.tmp.ZZ9zz9";
    const fs::path held = dir.path / "credentials.json.tmp.q0w9e8";
    // None of these ends in .tmp. and six letters or digits as the three files above do: one has
    // no suffix, one has a suffix of three, one is a broken copy and one has a hyphen among its
    // six characters.
    const std::vector<fs::path> others = {dir.path / "playerInfo.dat.tmp", dir.path / "notes.tmp.abc",
                                          dir.path / "playerInfo.dat.broken", dir.path / "x.tmp.abc-ef"};
    for (const fs::path& f : {stale1, stale2, held}) std::ofstream(f) << "half a record";
    for (const fs::path& f : others) std::ofstream(f) << "someone else's";
    // Another game on the folder is writing this one right now.
    const int writer = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(writer, 0);
    // A flock lock belongs to the open file, not to the process. The clean-up opens the file anew
    // and so meets this lock as if another game held it, although both run in the same test.
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    {
        // Starting the world is what triggers the clean-up. The checks follow with no frame run.
        RosterWorld w(dir.path);
        EXPECT_FALSE(fs::exists(stale1));
        EXPECT_FALSE(fs::exists(stale2));
        EXPECT_TRUE(fs::exists(held));
        for (const fs::path& f : others) EXPECT_TRUE(fs::exists(f)) << f;
        EXPECT_TRUE(w.Logged("Removed 2 temporary file(s)"));
    }
    ::close(writer);
    // Closing the descriptor released the lock, so the same file is now a leftover like the
    // others. The result of 1 also shows that the files in others are still not counted.
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.path), 1);
    EXPECT_FALSE(fs::exists(held));
}

// The rename has replaced the file when the folder flush fails: the save is not reported as
// failed (the file holds the new record), and the player is told what is true, once.
TEST(AtomicWrite, AFolderFlushThatFailsAfterTheRenameIsToldAsWhatItIs) {
    RosterWorld w;
    w.ShowMessages();
    w.Frames(1);
    // Swaps the global flush function for one that fails, and puts the old one back in the
    // destructor. The hook is shared by the whole test program, so without the restore every later
    // test would save with a failing flush. The initialiser of saved runs before the constructor
    // body, so it holds the original function.
    struct FailingFlush {
        int (*saved)(int) = g_folderFlush;
        FailingFlush() {
            g_folderFlush = [](int) {
                // Fails the way fsync does, with -1 and the reason in errno, so a caller that
                // reads errno finds a real error.
                errno = EIO;
                return -1;
            };
        }
        ~FailingFlush() { g_folderFlush = saved; }
    } failing;
    w.wallet->currentGold = 321;
    w.pm->Save();
    // A different amount for the second save, so that reading 322 back proves this save replaced
    // the file too and did not merely leave the first one standing.
    w.wallet->currentGold = 322;
    w.pm->Save();
    EXPECT_EQ(w.ReadSave().gold, 322);
    EXPECT_FALSE(w.Logged("cannot be saved"));
    EXPECT_TRUE(w.Logged("folder could not be flushed"));
    ASSERT_EQ(w.Messages().size(), 1u);
    EXPECT_NE(w.Messages()[0].find("was saved"), std::string::npos) << w.Messages()[0];
    // The message about the flush must not contain the wording used for a failed save, since the
    // new record is in the file.
    EXPECT_EQ(w.Messages()[0].find("could not be saved"), std::string::npos) << w.Messages()[0];
}

// Each start of Services meets a broken file of the same name. The first is moved to .broken, the
// second to .broken.1, and both keep their own content.
TEST(BrokenStoreFiles, EachBrokenCopyIsNumberedAndNoneIsReplaced) {
    for (const char* name : {"settings.json", "preferences.json", "credentials.json"}) {
        SCOPED_TRACE(name);
        SharedDataDir dir;
        std::ofstream(dir.path / name) << "{first";
        { Services s(dir.path); }
        // This is valid JSON, but a list and not an object, so it covers a file that parses and
        // still cannot be used. The first one is cut off and does not parse at all.
        std::ofstream(dir.path / name) << "[\"second\"]";
        // Kept alive to the end of the loop body, unlike the first one, because its log lines are
        // searched below.
        Services s(dir.path);
        std::ifstream first(dir.path / (std::string(name) + ".broken"));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "{first");
        std::ifstream second(dir.path / (std::string(name) + ".broken.1"));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "[\"second\"]");
        bool reported = false;
        for (const std::string& line : s.logLines)
            if (line.find(std::string(name) + ".broken.1") != std::string::npos) reported = true;
        EXPECT_TRUE(reported);
    }
}

TEST(BrokenStoreFiles, ABrokenCredentialFileIsReportedWithoutQuotingIt) {
    SharedDataDir dir;
    // The text is cut off inside the password string. JSON parse errors often quote the input near
    // the fault, so this is where a logged reason could carry the password with it.
    std::ofstream(dir.path / "credentials.json") << "{\"password\": \"hunter2";
    Services s(dir.path);
    bool reported = false;
    for (const std::string& line : s.logLines) {
        // Checked on every line and not only on the report, since the text could come out in any
        // of them.
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        if (line.find("credentials.json.broken") != std::string::npos) reported = true;
    }
    EXPECT_TRUE(reported);
}

// ---------------------------------------------------------------- hostile records

struct Hostile {
    const char* field;  // what the logged reason names
    // Changes a good record in place. A plain function pointer is enough because the lambdas
    // capture nothing.
    void (*spoil)(PlayerData&);
};
// Each row breaks a full, valid record in one respect, so the refusal can only come from that. The
// field is compared with the text right after the colon in the log, so it has to be the name the
// check reports. Some rows break a relation and not a range: formation1unit2ID repeats another
// unit of the same formation, and char6ID repeats the ID of char2.
const Hostile kHostile[] = {
    {"gold", [](PlayerData& d) { d.gold = -1; }},
    {"rubies", [](PlayerData& d) { d.rubies = INT32_MIN; }},
    {"char2Exp", [](PlayerData& d) { d.char2Exp = -5; }},
    {"char1Level", [](PlayerData& d) { d.char1Level = 41; }},
    {"char3Level", [](PlayerData& d) { d.char3Level = -1; }},
    {"slot5ID", [](PlayerData& d) { d.slot5ID = 100000; }},
    {"bag3ID", [](PlayerData& d) { d.bag3ID = -2; }},
    {"shopItem7", [](PlayerData& d) { d.shopItem7 = INT32_MAX; }},
    {"char4Spell1ID", [](PlayerData& d) { d.char4Spell1ID = 31; }},
    {"char4Spell2ID", [](PlayerData& d) { d.char4Spell2ID = -1; }},
    {"formation1unit2ID", [](PlayerData& d) { d.formation1unit2ID = d.formation1unit1ID; }},
    {"formation2unit10ID", [](PlayerData& d) { d.formation2unit10ID = d.formation2unit3ID; }},
    {"char5class", [](PlayerData& d) { d.char5class = "Dragon"; }},
    {"char6ID", [](PlayerData& d) { d.char6ID = d.char2ID; }},
    {"equippedStacks", [](PlayerData& d) { d.equippedStacks[1].stacks[0] = INT32_MAX; }},
    {"equippedStacks", [](PlayerData& d) { d.equippedStacks.resize(11); }},
    {"bStacks", [](PlayerData& d) { d.bStacks[0].stacks.assign(6, 1); }},
    {"waitingLoot", [](PlayerData& d) { d.waitingLoot = {ListWrapper{{5000}}}; }},
    {"achievementsEarned", [](PlayerData& d) { d.achievementsEarned = 1 << 21; }},
    {"achievementsEarned", [](PlayerData& d) { d.achievementsEarned = -1; }},
    {"achievementsCollected", [](PlayerData& d) { d.achievementsCollected = INT32_MIN; }},
    {"achievementsCollected", [](PlayerData& d) {
         // Bit 1 is set in collected (0b110) but not in earned (0b101). Both numbers are in range
         // on their own; the record is refused because a reward was collected for an achievement
         // that was not earned.
         d.achievementsEarned = 0b101;
         d.achievementsCollected = 0b110;
     }},
    {"levelsCleared", [](PlayerData& d) { d.levelsCleared = INT32_MAX; }},
    {"masterVolume", [](PlayerData& d) { d.masterVolume = 7.0f; }},
    {"timePlayed", [](PlayerData& d) { d.timePlayed = -1.0f; }},
    {"slot8upgrades", [](PlayerData& d) { d.slot8upgrades = 11; }},
    {"unitIDCount", [](PlayerData& d) { d.unitIDCount = 3; }},
    {"shopSlots", [](PlayerData& d) { d.shopSlots = 16; }},
    // The format's ranges, each just past its end.
    {"levelsCleared", [](PlayerData& d) { d.levelsCleared = 41; }},
    {"hardLevelsCleared", [](PlayerData& d) { d.hardLevelsCleared = 41; }},
    {"tutorialStage", [](PlayerData& d) { d.tutorialStage = 43; }},
    {"upgradeTutorialStage", [](PlayerData& d) { d.upgradeTutorialStage = 8; }},
    {"sortingMode", [](PlayerData& d) { d.sortingMode = 5; }},
    {"ultPoints", [](PlayerData& d) { d.ultPoints = 101; }},
    {"shopTimeStamp", [](PlayerData& d) { d.shopTimeStamp = "2026-12-01 09:30"; }},
    {"shopTimeStamp", [](PlayerData& d) { d.shopTimeStamp = "99999999999999999999"; }},
    {"timePlayed", [](PlayerData& d) { d.timePlayed = 1.0e10f; }},
    {"char2Exp", [](PlayerData& d) { d.char2Exp = 1000000001; }},
    // A free entry is checked too: a hire used to start from what it held.
    {"char9Level", [](PlayerData& d) {
         d.char9class.clear();
         d.char9Level = 99999;
     }},
    {"char10Spell1Points", [](PlayerData& d) {
         d.char10class.clear();
         d.char10Spell1Points = -3;
     }},
};

// The last good state the hostile record must leave alone.
void ExpectLastGoodState(const RosterWorld& w, const PlayerData& good) {
    // Samples fields from across the record, five of which some row spoils. Code that copied
    // values over one by one and stopped at the bad one would leave some of these changed.
    EXPECT_EQ(w.wallet->currentGold, good.gold);
    EXPECT_EQ(w.pm->char1Name, good.char1Name);
    EXPECT_EQ(w.pm->char2Exp, good.char2Exp);
    EXPECT_EQ(w.pm->slot5ID, good.slot5ID);
    EXPECT_EQ(w.pm->char5class, good.char5class);
    EXPECT_EQ(w.pm->levelsCleared, good.levelsCleared);
}

TEST(HostileRecords, NoneIsAppliedFromTheLocalFileAndEachReasonIsLogged) {
    const PlayerData good = FullRecord();
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.field);
        PlayerData bad = good;
        // Spoils a fresh copy, so good stays the reference for the whole loop and one row's damage
        // does not reach the next.
        h.spoil(bad);
        SharedDataDir dir;
        RosterWorld w(dir.path);
        w.Frames(1);
        flow::PullData(*w.pm, good);  // the last good state
        w.WriteSave(bad);
        // Read before Load, so the copy kept aside can be compared with the untouched file.
        const std::vector<uint8_t> badBytes = RosterWorld::ReadBytes(w.SavePath());
        w.pm->Load();
        ExpectLastGoodState(w, good);
        const auto reasons = LinesWith(w, "The saved player record is not applied: " + std::string(h.field));
        // Exactly one report: the first frame ran in an empty folder, so only the direct Load
        // above has met the bad record.
        EXPECT_EQ(reasons.size(), 1u);
        // Kept aside, not saved over.
        w.pm->Save();
        EXPECT_EQ(RosterWorld::ReadBytes(w.dataDir / "playerInfo.dat.notloaded"), badBytes);
        // The new file is written from memory, which still holds the last good state.
        EXPECT_EQ(w.ReadSave().gold, good.gold);
    }
}

TEST(HostileRecords, NoneIsAppliedFromTheCloudAndEachReasonIsLogged) {
    PlayerData good = FullRecord("p@mail.com");
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(h.field);
        PlayerData bad = good;
        h.spoil(bad);
        RosterWorld w;
        w.ShowMessages();
        w.Frames(1);
        // Memory belongs to the same player as the cloud record, so the sign-in is not a change of
        // player and the good state has to survive it.
        w.pm->email = "p@mail.com";
        flow::PullData(*w.pm, good);
        // The service refuses such a record; one stored before it checked records is read.
        EXPECT_EQ(w.WriteCloudRecord("p@mail.com", bad), 400);
        // Stores the record without the service's checks. The 400 above means the ordinary way
        // leaves nothing in the cloud to read.
        ASSERT_EQ(w.PlantCloudRecord("p@mail.com", bad), 200);
        w.SignIn("p@mail.com");
        w.Frames(3);  // the read is sent, answered, and decided on
        ExpectLastGoodState(w, good);
        // The same reasons as for the local file with another opening, so both ways in go by the
        // same rules and kHostile serves for both.
        EXPECT_EQ(LinesWith(w, "The cloud player record is not applied: " + std::string(h.field)).size(), 1u);
        ASSERT_EQ(w.Messages().size(), 1u);
        EXPECT_NE(w.Messages()[0].find("could not be used"), std::string::npos) << w.Messages()[0];
        // The refused cloud record is kept in the data folder, as a refused local one is.
        EXPECT_TRUE(fs::exists(w.dataDir / "cloudRecord.kept.json"));
    }
}

TEST(HostileRecords, ALocalFileWithANameThatIsNotUtf8IsNotAppliedAndIsKept) {
    RosterWorld w;
    w.Frames(1);
    PlayerData record = FullRecord();
    record.char3Name = "Hero @@";
    std::vector<uint8_t> bytes = PlayerDataToBytes(record);
    const std::string marker = "Hero @@";
    auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(at, bytes.end());
    // Replaces one byte in the finished bytes, so the length of the name and the layout of the
    // file stay right and only the encoding is wrong. 0xff does not occur in valid UTF-8.
    at[5] = 0xff;  // "Hero \xff@"
    RosterWorld::WriteBytes(w.SavePath(), bytes);
    w.pm->Load();
    EXPECT_NE(w.pm->char1Name, "Hero 1");
    EXPECT_TRUE(w.Logged("not valid UTF-8"));
    w.pm->Save();
    // Kept as .broken and not as .notloaded: a file with such a name counts as unreadable, not as
    // a readable record that was refused.
    EXPECT_EQ(RosterWorld::ReadBytes(w.dataDir / "playerInfo.dat.broken"), bytes);
}

// ---------------------------------------------------------------- corrupted save files

TEST(CorruptedSaves, SeveralHundredSeededVariantsNeitherCrashNorLoseNorApplyAnythingOutOfRange) {
    const std::vector<uint8_t> good = PlayerDataToBytes(FullRecord());
    SharedDataDir dir;
    int applied = 0, kept = 0;
    for (int i = 0; i < 350; ++i) {
        corrupt_saves::Damage kind{};
        // The seed 12 stays the same and only the index changes, so the index printed on failure
        // is enough to build the same variant again.
        const std::vector<uint8_t> variant = corrupt_saves::Variant(good, 12, i, &kind);
        const corrupt_saves::Outcome outcome = corrupt_saves::RunOnce(dir.path / "run", variant);
        // An empty string means that every rule was kept; otherwise it describes the rule that was
        // broken.
        const std::string violation = corrupt_saves::Violation(outcome, variant, good);
        EXPECT_EQ(violation, "") << "variant " << i << " (" << corrupt_saves::DamageName(kind) << ")";
        applied += outcome.applied;
        kept += outcome.keptAside;
    }
    // Both ways are exercised: some damage leaves a usable record, most does not.
    EXPECT_GT(applied, 0);
    // Guards the loop itself. If the damage stopped reaching the record, the checks above could
    // pass without testing anything.
    EXPECT_GT(kept, 200);
}

}  // namespace
