// roomd, the program, on loopback: two processes of the game meet in one of its rooms, and
// hostile clients end only their own connections while a room of two keeps relaying.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/NetworkView.hpp"
#include "platform/services/Room.hpp"
#include "platform/services/RoomServer.hpp"
#include "platform/services/RoomWire.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/SocketRoomTransport.hpp"
#include "tests/support/GameWorld.hpp"
#include "tests/support/RoomdLoopback.hpp"

using nlohmann::json;

namespace {

// Plays whole game worlds, raw sockets and spawned copies of this test binary against roomd. A
// SocketPeer joins a world to the service through a socket client; each of its steps settles the
// network and then runs one frame, and RelayProbe writes down the calls that arrive. Comparing
// those lists shows whether two sides heard the same calls in the same order. The hostile tests
// send bytes or messages that roomd must refuse, and after them a numbered call through a room of
// two proves that it still relays. A peer must connect before it enters a room, with steps in
// between for the answers to arrive.
constexpr float kFrame = 1.0f / 60.0f;

// A networked unit that notes every auto attack it plays, in its world's order. roomd knows
// the game's remote calls only, so the probe answers one of them.
class RelayProbe : public Component {
public:
    // Shared by all worlds of the process and keyed by world id, so two peers in one test keep
    // separate lists.
    inline static std::map<uint32_t, std::vector<std::string>> played;  // by world id
    void Played(bool, int32_t n) {
        // An entry reads "3 from 1" for argument 3 sent by actor 1. The sender is read here, while
        // the call is being delivered.
        played[world().id()].push_back(std::to_string(n) + " from " +
                                       std::to_string(world().services().room().currentSender()));
    }
};
// The arguments of Played must match what the tests send: a bool, then a 32-bit integer.
REGISTER_COMPONENT(RelayProbe) { t.Rpc("AutoAttackRPC", &RelayProbe::Played); }

// Notes why the room client lost its service.
class DisconnectListener : public RoomCallbacks {
public:
    // A list and not just the last cause, so that a test can also show that the loss was reported
    // exactly once.
    std::vector<std::string> causes;
    void OnDisconnected(DisconnectCause cause) override { causes.push_back(DisconnectCauseName(cause)); }
};
REGISTER_COMPONENT(DisconnectListener) {}

// Built once and shared by the worlds of this process. Template and scene are the least a peer
// needs: a unit with a view and the probe, and an empty scene with build index 0 for SocketPeer to
// load.
std::shared_ptr<const Content> RelayContent() {
    auto comp = [](const std::string& type) { return json{{"type", type}, {"fields", json::object()}}; };
    static std::shared_ptr<const Content> content =
        Content::Builder()
            .Template("templates/RelayUnit.json", {{"name", "RelayUnit"},
                                                   {"components", json::array({comp("NetworkView"), comp("RelayProbe")})},
                                                   {"children", json::array()}})
            .Scene("scenes/RelayLobby.json", {{"name", "RelayLobby"}, {"buildIndex", 0}, {"objects", json::array()}})
            .Build();
    return content;
}

// A world whose room client talks to roomd over a socket.
struct SocketPeer {
    std::unique_ptr<World> world;
    // Borrowed: after SetRoom the world's services own the client, so this pointer must not
    // outlive the world.
    RoomClient* room = nullptr;
    explicit SocketPeer(int port, uint64_t seed) {
        WorldOptions o;
        o.content = RelayContent();
        o.seed = seed;
        world = std::make_unique<World>(o);
        SocketRoomOptions options;
        options.port = port;
        auto client = MakeSocketRoomClient(*world, options);
        // Taken before the move, which leaves the unique_ptr empty.
        room = client.get();
        world->services().SetRoom(std::move(client));
        world->LoadSceneNow(0);
    }
    void Step() {
        // Settling comes first, so that what the service has sent is at hand when the frame runs.
        room->Settle();
        world->Step(kFrame);
    }
    // The lookup makes an empty list on first use, so a peer that has heard nothing yet simply has
    // size 0.
    std::vector<std::string>& Played() { return RelayProbe::played[world->id()]; }
};

// ---------------------------------------------------------------- the wire

TEST(RoomWire, AFrameIsABigEndianLengthAndTheMessagesJson) {
    std::string frame = room_wire::Frame({"rpc", {{"viewId", 1001}}});
    ASSERT_GE(frame.size(), 4u);
    uint32_t length = room_wire::ReadLength(reinterpret_cast<const unsigned char*>(frame.data()));
    // The length counts the JSON alone, without its own four bytes.
    EXPECT_EQ(length, frame.size() - 4);
    auto back = room_wire::ParseBody(frame.substr(4), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, "rpc");
    EXPECT_EQ(back->body["viewId"], 1001);
    // The top bit is set on purpose: the bytes 80 00 00 01 must read as 2147483649, which a signed
    // 32-bit reading would turn negative.
    const unsigned char big[4] = {0x80, 0, 0, 1};
    EXPECT_EQ(room_wire::ReadLength(big), 0x80000001u);
}

// The last body is valid JSON, 40 arrays inside one another, so only the depth limit can refuse
// it. The reasons are matched as parts of the text, which leaves the wording around them free.
TEST(RoomWire, BodiesThatAreNotMessagesSayWhy) {
    struct Case {
        std::string body, why;
    } cases[] = {
        {"", "empty"},
        {"{\"type\":", "not JSON"},
        {"[1,2]", "not a message"},
        {"{\"type\":5}", "not a message"},
        {std::string(40, '[') + std::string(40, ']'), "nests deeper"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(room_wire::ParseBody(c.body, &why)) << c.body;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.body << ": " << why;
    }
    // Brackets inside a text are not nesting.
    EXPECT_TRUE(room_wire::ParseBody("{\"type\":\"x\",\"t\":\"" + std::string(100, '[') + "\"}", nullptr));
}

// Without a port the default applies. A port outside 1 to 65535 fails, and "80x" fails as a whole
// and is not read as 80.
TEST(RoomWire, AddressesTakeTheSchemeAndTheDefaultPort) {
    struct Case {
        std::string url;
        bool ok;
        std::string host;
        int port;
    } cases[] = {
        {"tcp://server:9000", true, "server", 9000},
        {"server:9000", true, "server", 9000},
        {"tcp://10.0.0.2", true, "10.0.0.2", room_wire::kDefaultPort},
        {"tcp://server:0", false, "", 0},
        {"tcp://server:70000", false, "", 0},
        {"tcp://server:80x", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host;
        int port = 0;
        EXPECT_EQ(room_wire::ParseAddress(c.url, host, port), c.ok) << c.url;
        // Host and port are looked at only after success; the test expects nothing of them after a
        // refusal.
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.url;
            EXPECT_EQ(port, c.port) << c.url;
        }
    }
}

// ---------------------------------------------------------------- two processes

// What one game process does in the room; run by RoomdTwoProcesses below, skipped otherwise.
TEST(RoomdPeerProcess, PlaysItsSide) {
    // SpawnPeer passes the role, the port and the result file through the environment. An ordinary
    // run of the test binary has none of them and skips.
    const char* role = std::getenv("PB_ROOMD_PEER_ROLE");
    const char* port = std::getenv("PB_ROOMD_PEER_PORT");
    const char* outFile = std::getenv("PB_ROOMD_PEER_OUT");
    if (!role || !port || !outFile) GTEST_SKIP() << "one side of RoomdTwoProcesses, started by it";
    const bool first = std::string(role) == "a";
    SocketPeer p(std::atoi(port), first ? 1 : 2);
    ASSERT_TRUE(p.room->Connect(first ? "Ann" : "Bob", "1.0"));
    // One budget for all the waits of this process: after 20000 frames in total it fails instead
    // of hanging, and the parent's waitpid returns.
    int frames = 0;
    auto until = [&](auto done) {
        for (; frames < 20000 && !done(); ++frames) p.Step();
        // Asked once more after the loop, so that a condition met by the very last frame still
        // counts.
        return done();
    };
    ASSERT_TRUE(until([&] { return p.room->connected(); }));
    if (first) {
        p.room->CreateRoom(2);
        // Ann waits for Bob before she creates her unit or calls anything, so both are in the room
        // when the calls go out.
        ASSERT_TRUE(until([&] { return p.room->playerCount() == 2; }));
    } else {
        // The first process may not have made its room yet: ask again until it has.
        while (!p.room->inRoom() && frames < 20000) {
            // Each request gets up to ten frames to be answered before the next one, and those
            // frames come out of the same budget.
            p.room->JoinRandomRoom();
            for (int i = 0; i < 10 && !p.room->inRoom(); ++i, ++frames) p.Step();
        }
        ASSERT_TRUE(p.room->inRoom());
        // The first process's unit arrives before this side creates its own.
        ASSERT_TRUE(until([&] { return p.room->FindView(1001) != nullptr; }));
    }
    GameObject* unit = p.room->NetworkInstantiate("RelayUnit", {}, Quaternion::identity());
    ASSERT_TRUE(unit);
    auto* view = unit->GetComponent<NetworkView>();
    // Ann sends 1 to 5 and Bob 101 to 105, so each entry is distinct: Bob's third call is "103
    // from 2" on both sides.
    for (int i = 1; i <= 5; ++i) view->Rpc("AutoAttackRPC", false, (first ? 0 : 100) + i);
    // Five calls from each side make ten; a side's own calls come back to it through the room and
    // are counted too.
    ASSERT_TRUE(until([&] { return p.Played().size() >= 10; }));
    // View ids run in thousands by actor: the first unit of actor 1 is 1001 and that of actor 2 is
    // 2001. So sawOther looks for the unit that the other process created.
    json out = {{"master", p.room->isMasterClient()},
                {"actor", p.room->localActorNumber()},
                {"room", p.room->roomName()},
                {"played", p.Played()},
                {"sawOther", p.room->FindView(first ? 2001 : 1001) != nullptr}};
    std::ofstream(outFile) << out.dump();
    // Stay until the other side has what it needs too: the first to leave takes its unit along.
    for (int i = 0; i < 60; ++i) p.Step();
}

// Starts this same test binary again, filtered down to the one peer test, and returns its process
// id or -1. The link under /proc gives the binary's path however the run was started.
pid_t SpawnPeer(const std::string& role, int port, const std::string& outFile) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=RoomdPeerProcess.PlaysItsSide";
    char* argv[] = {self.data(), filter.data(), nullptr};
    std::vector<std::string> env = {"PB_ROOMD_PEER_ROLE=" + role, "PB_ROOMD_PEER_PORT=" + std::to_string(port),
                                    "PB_ROOMD_PEER_OUT=" + outFile};
    // The child gets the parent's environment as well, since posix_spawn passes on only what envp
    // lists.
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // Filled only once env is complete: these pointers lead into its strings, and a growing vector
    // could move them. The list must end in a null pointer.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns an error number, not -1, so any nonzero result is turned into the -1
    // that the callers' checks catch.
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    return pid;
}

TEST(RoomdTwoProcesses, MeetInOneRoomAndShareCallsAndObjects) {
    // The peers step frames as fast as they can, each with a round trip to settle it: far more
    // messages a second than a player at 60 frames sends.
    RoomdProcess roomd({"--max-messages-per-second", "1000000", "--stats-seconds", "0"});
    ASSERT_GT(roomd.Port(), 0) << "roomd did not start";
    auto dir = FreshTestDir();
    pid_t a = SpawnPeer("a", roomd.Port(), (dir / "a.json").string());
    pid_t b = SpawnPeer("b", roomd.Port(), (dir / "b.json").string());
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    int statusA = 0, statusB = 0;
    // The order of the two waits does not matter: a child that ends early keeps its status until
    // it is collected.
    waitpid(a, &statusA, 0);
    waitpid(b, &statusB, 0);
    // A failed check inside a peer makes its gtest run exit nonzero, so it shows up here before
    // the result files are read.
    ASSERT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0);
    ASSERT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0);
    json ja = json::parse(std::ifstream(dir / "a.json"));
    json jb = json::parse(std::ifstream(dir / "b.json"));
    // Only "a" creates a room, so it is actor 1 and master whichever process started faster.
    EXPECT_TRUE(ja["master"]);
    EXPECT_FALSE(jb["master"]);
    EXPECT_EQ(ja["actor"], 1);
    EXPECT_EQ(jb["actor"], 2);
    EXPECT_EQ(ja["room"], jb["room"]);
    // Every call reached both sides, the sender's own included, in one order.
    EXPECT_EQ(ja["played"].size(), 10u);
    // Comparing the lists whole compares the order too. If a side played its own calls at once
    // instead of in the room's order, the two could interleave differently.
    EXPECT_EQ(ja["played"], jb["played"]);
    EXPECT_TRUE(ja["sawOther"]);
    EXPECT_TRUE(jb["sawOther"]);
    // The log is searched after roomd has ended, when no further line can come.
    EXPECT_EQ(roomd.Stop(), 0) << "roomd should end cleanly on SIGTERM";
    EXPECT_TRUE(roomd.Logged("127.0.0.1:"));
    EXPECT_TRUE(roomd.Logged("opened room-1 as actor 1"));
    EXPECT_TRUE(roomd.Logged("joined room-1 as actor 2"));
    std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- hostile clients

class RoomdFuzz : public ::testing::Test {
protected:
    // The limit leaves room for two peers stepping in turn and is well below the 5000 messages of
    // the flood. Declared before the peers, roomd also outlives them.
    RoomdProcess roomd{{"--max-messages-per-second", "2000", "--stats-seconds", "0"}};
    std::unique_ptr<SocketPeer> a, b;
    NetworkView* unit = nullptr;
    // Numbers the probe calls, so that an entry left from an earlier check cannot pass for the
    // latest one.
    int sent = 0;

    void SetUp() override {
        ASSERT_GT(roomd.Port(), 0);
        a = std::make_unique<SocketPeer>(roomd.Port(), 1);
        b = std::make_unique<SocketPeer>(roomd.Port(), 2);
        ASSERT_TRUE(a->room->Connect("Ann", "1.0"));
        ASSERT_TRUE(b->room->Connect("Bob", "1.0"));
        // The peers share one thread, so nothing arrives unless they are stepped. Each request
        // gets three frames before the one that depends on it: connect, create, join, then the
        // unit.
        Step(3);
        a->room->CreateRoom(2);
        Step(3);
        b->room->JoinRandomRoom();
        Step(3);
        ASSERT_EQ(a->room->playerCount(), 2);
        GameObject* g = a->room->NetworkInstantiate("RelayUnit", {}, Quaternion::identity());
        ASSERT_TRUE(g);
        unit = g->GetComponent<NetworkView>();
        Step(3);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            a->Step();
            b->Step();
            // Settles a once more after b's frame, so that a also has what that frame caused.
            a->room->Settle();
        }
    }
    // The room of two still relays: a call from a plays on both.
    ::testing::AssertionResult StillRelays(const std::string& after) {
        ++sent;
        unit->Rpc("AutoAttackRPC", false, sent);
        Step(2);
        // Peer a opened the room and is actor 1, so its fourth call must read "4 from 1" at the
        // end of both lists.
        std::string expected = std::to_string(sent) + " from 1";
        // The empty checks come first because back() on an empty vector is undefined.
        if (a->Played().empty() || a->Played().back() != expected || b->Played().empty() ||
            b->Played().back() != expected)
            return ::testing::AssertionFailure() << "the room stopped relaying after " << after;
        return ::testing::AssertionSuccess();
    }
};

TEST_F(RoomdFuzz, EveryHostileFrameEndsOnlyItsOwnConnection) {
    // Measured with the room of two already running, so the growth checked at the end comes from
    // the hostile traffic.
    const long before = roomd.ResidentKiB();
    const uint32_t cap = static_cast<uint32_t>(room_wire::kDefaultMaxFrameBytes);
    std::string connect = room_wire::Frame({"connect", {{"nickname", "Eve"}, {"gameVersion", "1.0"}}});
    // Each case pairs the bytes with a piece of the log line they must cause, so a connection
    // closed for another reason fails. The two oversized lengths send a header and no body: roomd
    // has to refuse on the four bytes alone, without waiting for the rest.
    struct Case {
        std::string what, bytes, logged;
    } cases[] = {
        {"length 0", RawRoomSocket::Header(0), "an empty frame"},
        {"length 1", RawRoomSocket::Header(1) + "x", "not JSON"},
        {"length cap + 1", RawRoomSocket::Header(cap + 1), "past the cap"},
        {"length 2^31", RawRoomSocket::Header(0x80000000u), "a frame of 2147483648 bytes, past the cap"},
        {"not JSON", RawRoomSocket::Header(5) + "{{{{{", "not JSON"},
        {"JSON, not a message", RawRoomSocket::Header(5) + "[1,2]", "not a message"},
        {"too deep", RawRoomSocket::Header(200) + std::string(100, '[') + std::string(100, ']'), "nests deeper"},
        {"a room call before connect", room_wire::Frame({"rpc", {{"viewId", 1001}}}), "before connect"},
        {"a second connect", connect + connect, "a second connect"},
    };
    // Every case needs a socket of its own, since roomd closes it.
    for (const auto& c : cases) {
        RawRoomSocket eve(roomd.Port());
        ASSERT_TRUE(eve.ok());
        eve.Write(c.bytes);
        EXPECT_TRUE(eve.ClosedByService()) << c.what;
        EXPECT_TRUE(StillRelays(c.what));
        EXPECT_TRUE(roomd.Logged(c.logged)) << c.what;
    }
    // Truncated frames: a header cut short, a body cut short; the sender goes away.
    for (std::string cut : {RawRoomSocket::Header(100).substr(0, 2), RawRoomSocket::Header(100) + "{\"type\""}) {
        {
            // The inner scope drops the socket in mid-frame: once after two of the four header
            // bytes, once after 7 of 100 promised body bytes.
            RawRoomSocket eve(roomd.Port());
            eve.Write(cut);
        }
        EXPECT_TRUE(StillRelays("a truncated frame"));
    }
    // A frame that stops half-way holds only its connection: the others go on meanwhile.
    RawRoomSocket stalled(roomd.Port());
    // Only 8 of the 1000 promised bytes are sent, and the socket stays open to the end of the
    // test, through the flood as well.
    stalled.Write(RawRoomSocket::Header(1000) + "{\"type\":");
    EXPECT_TRUE(StillRelays("a stalled frame"));
    // A flood: far more messages a second than the limit, in one write.
    std::string flood;
    // These are well-formed messages, 5000 in one write against a limit of 2000 a second. The log
    // check below ties the closing to the rate.
    for (int i = 0; i < 5000; ++i) flood += room_wire::Frame({"ping", {{"serial", i}}});
    RawRoomSocket flooder(roomd.Port());
    flooder.Write(flood);
    EXPECT_TRUE(flooder.ClosedByService());
    EXPECT_TRUE(roomd.Logged("messages a second"));
    EXPECT_TRUE(StillRelays("a flood"));
    EXPECT_TRUE(roomd.Logged("127.0.0.1:"));
    const long after = roomd.ResidentKiB();
    // A reading of 0 or less would mean that nothing was measured, and the difference below would
    // say nothing. The bound is in KiB, so it stands for 32 MiB.
    ASSERT_GT(before, 0);
    // Nothing was held for the giant lengths, and the flood left nothing behind.
    EXPECT_LT(after - before, 32 * 1024) << "roomd grew from " << before << " KiB to " << after << " KiB";
}

TEST_F(RoomdFuzz, RefusedRoomCallsAreAnsweredAndTheConnectionStays) {
    // Two hostile players of their own room (the relaying room is full).
    RawRoomSocket mallory(roomd.Port()), eve(roomd.Port());
    mallory.Send("connect", {{"nickname", "Mallory"}, {"gameVersion", "1.0"}});
    ASSERT_TRUE(mallory.NextOf("connected"));
    mallory.Send("createRoom", {{"maxPlayers", 2}});
    ASSERT_TRUE(mallory.NextOf("joined"));
    // Gives Mallory, actor 1 of this room, a unit with view id 1001 for Eve to reach for. The
    // relaying room has a 1001 too; ids count within one room.
    mallory.Send("instantiate", {{"template", "RelayUnit"},
                                 {"viewIds", {1001}},
                                 {"position", {0, 0, 0}},
                                 {"rotation", {0, 0, 0, 1}}});
    eve.Send("connect", {{"nickname", "Eve"}, {"gameVersion", "1.0"}});
    ASSERT_TRUE(eve.NextOf("connected"));
    eve.Send("joinRandom");
    auto joined = eve.NextOf("joined");
    ASSERT_TRUE(joined);
    // The cases below rest on this number: as actor 2, Eve owns neither 1001 nor 1002 and is not
    // the master.
    EXPECT_EQ(joined->body["actor"], 2);
    // View id 1002 is not in use, but it lies in the range of actor 1, so the creation is refused
    // for whose id it is and not as a duplicate.
    struct Case {
        std::string what;
        RoomMessage message;
        std::string reason;
    } cases[] = {
        {"a call on a view it does not own",
         {"rpc", {{"viewId", 1001}, {"method", "AutoAttackRPC"}, {"args", {false, 5}}}},
         "may not call"},
        {"a stream for a view it does not own", {"stream", {{"viewId", 1001}, {"values", json::array()}}}, "may not send"},
        {"a destroy of a view it does not own", {"destroy", {{"viewId", 1001}}}, "may not send"},
        {"creation under another's view ids",
         {"instantiate",
          {{"template", "RelayUnit"}, {"viewIds", {1002}}, {"position", {0, 0, 0}}, {"rotation", {0, 0, 0, 1}}}},
         "may not use view id"},
        {"a scene load from a non-master", {"loadScene", {{"buildIndex", 0}}}, "not the master client"},
        {"an unknown message", {"takeOver", json::object()}, "unknown message type"},
    };
    // A broken frame ends its connection, but a well-formed message without the right to it is
    // answered with a reason. Eve therefore keeps one socket through all the cases.
    for (const auto& c : cases) {
        ASSERT_TRUE(eve.Send(c.message));
        auto refused = eve.NextOf("rejected");
        ASSERT_TRUE(refused) << c.what;
        EXPECT_NE(refused->body["reason"].get<std::string>().find(c.reason), std::string::npos)
            << c.what << ": " << refused->body.dump();
        EXPECT_TRUE(eve.Alive()) << c.what;
        EXPECT_TRUE(StillRelays(c.what));
    }
    EXPECT_TRUE(roomd.Logged("refused rpc"));
}

TEST_F(RoomdFuzz, PlayersOfAnotherVersionHaveTheirOwnRoomsAndCount) {
    RawRoomSocket old(roomd.Port());
    old.Send("connect", {{"nickname", "Old"}, {"gameVersion", "0.0.9"}});
    auto connected = old.NextOf("connected");
    ASSERT_TRUE(connected);
    // Two players of version 1.0 are online at this moment, so a count of 1 shows that the
    // versions are counted apart.
    EXPECT_EQ(connected->body["playersOnline"], 1);
    old.Send("joinRandom");
    auto failed = old.NextOf("joinRandomFailed");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->body["code"], room_error::kNoMatchFound);
    Step(2);
    // The other side of the same rule: a still counts itself and b, not three.
    EXPECT_EQ(a->room->countOfPlayersOnline(), 2);
    EXPECT_TRUE(StillRelays("a player of another version"));
}

TEST(RoomdUnreachable, AConnectToNoServiceEndsAsExceptionOnConnect) {
    // A port nothing listens on: a server bound and closed again.
    int port;
    {
        RoomdProcess gone;
        port = gone.Port();
        ASSERT_GT(port, 0);
    }
    SocketPeer p(port, 1);
    // The listener is in the world before Connect, so the failure has someone to reach.
    auto* listener = p.world->CreateObject("Listener")->AddComponent<DisconnectListener>();
    // Connect returns true even here: it only begins the attempt, and the failure arrives as a
    // callback during the steps.
    ASSERT_TRUE(p.room->Connect("Ann", "1.0"));
    for (int i = 0; i < 5; ++i) p.Step();
    EXPECT_FALSE(p.room->connected());
    // Five steps and a single entry: the failure is reported once and not again on later frames.
    EXPECT_EQ(listener->causes, std::vector<std::string>{"ExceptionOnConnect"});
}

TEST(RoomdDropped, AServiceThatGoesAwayEndsAsDisconnectByServer) {
    // Held by pointer so that the test can end the process while the peer lives on.
    auto roomd = std::make_unique<RoomdProcess>();
    ASSERT_GT(roomd->Port(), 0);
    SocketPeer p(roomd->Port(), 1);
    auto* listener = p.world->CreateObject("Listener")->AddComponent<DisconnectListener>();
    ASSERT_TRUE(p.room->Connect("Ann", "1.0"));
    for (int i = 0; i < 3; ++i) p.Step();
    // Without an established connection, the loss below would be a failed connect and carry the
    // other cause.
    ASSERT_TRUE(p.room->connected());
    roomd.reset();
    for (int i = 0; i < 5; ++i) p.Step();
    EXPECT_FALSE(p.room->connected());
    EXPECT_EQ(listener->causes, std::vector<std::string>{"DisconnectByServer"});
}

// ---------------------------------------------------------------- counts of players online

// A connect or a disconnect changes the count for every player at once; the service tells them
// in rounds, a few players a turn of its loop, so that thousands of players do not hold the
// relayed calls behind one pass. Every player still hears the latest count.
TEST(RoomdCounts, EveryPlayerHearsTheLatestCountThroughRoundsOfAFewPlayersATurn) {
    // The server runs inside the test process here, so its options are set directly and its log
    // can be silenced.
    RoomServerOptions options;
    options.port = 0;
    options.statsSeconds = 0.05;
    // With two players a turn, a round for seven takes four turns, the last for one player. A
    // round that stopped early would leave somebody without the count.
    options.statsPerTurn = 2;
    options.log = [](const std::string&) {};
    RoomServer server(options);
    // Bind comes before Start and returns the port the system chose for 0.
    const int port = server.Bind();
    ASSERT_GT(port, 0);
    server.Start();
    // Reads past older counts, say 3 and then 5, until the wanted one comes. An answer without the
    // field counts as 0 and the reading goes on; no further answer ends it as a failure.
    auto hearsAtLast = [](RawRoomSocket& player, int count) {
        for (int heard = 0; heard != count;) {
            auto stats = player.NextOf("stats");
            if (!stats) return ::testing::AssertionFailure() << "the counts stopped at " << heard;
            heard = stats->body.value("playersOnline", 0);
        }
        return ::testing::AssertionSuccess();
    };
    std::vector<std::unique_ptr<RawRoomSocket>> players;
    for (int i = 0; i < 7; ++i) {
        auto player = std::make_unique<RawRoomSocket>(port);
        ASSERT_TRUE(player->Send("connect", {{"nickname", "P" + std::to_string(i)}, {"gameVersion", "1.0"}}));
        auto connected = player->NextOf("connected");
        ASSERT_TRUE(connected);
        // The answer to a connect already counts the newcomer, so the first player is told 1 and
        // the seventh 7.
        EXPECT_EQ(connected->body["playersOnline"], i + 1);
        players.push_back(std::move(player));
    }
    // Seven is the count only once all have come, so each player's seven is the latest.
    for (size_t i = 0; i + 1 < players.size(); ++i) EXPECT_TRUE(hearsAtLast(*players[i], 7)) << "player " << i;
    // Destroying the socket is the disconnect. This player got its seven in the connect answer,
    // which is why the loop above leaves it out.
    players.pop_back();
    // A six from the time of joining cannot pass for this one: each player here has already read
    // on to seven.
    for (size_t i = 0; i < players.size(); ++i) EXPECT_TRUE(hearsAtLast(*players[i], 6)) << "player " << i;
}

}  // namespace
