// The room service: view streams, remote-call dispatch by name, and two (or three) worlds of
// this process playing together through the in-process hub.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Registry.hpp"
#include "platform/engine/StaticReset.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/services/NetworkView.hpp"
#include "platform/services/Room.hpp"
#include "platform/services/Services.hpp"

using nlohmann::json;

namespace {

// Tests the room service at three levels: view streams on their own, remote-call dispatch on one
// object, and whole worlds joined through an InProcessRoomHub. The test components note what
// reaches them, in played, playLog or events, and the tests compare those notes. Between worlds,
// what arrives is seen only when the receiving world is stepped. RoomPeers::Step runs a before b,
// so what a sends during its frame can reach b in the same Step, while what b sends during its own
// frame reaches a in the next.
constexpr float kFrame = 1.0f / 60.0f;

// ---------------------------------------------------------------- test components

// A networked unit. Every remote call it plays is noted, in its world's shared play log too,
// with the frame and whether the unit's Update had already run in that frame.
class TestUnit : public Component, public StreamObserver {
public:
    // All worlds of the process share this one static, hence the key. Within a world the lines
    // stand in the order of play across all its units, which the per-unit played lists cannot
    // show.
    inline static std::map<uint32_t, std::vector<std::string>> playLog;  // by world id

    int32_t health = 100;
    float swing = 0;
    bool stunned = false;
    std::string label = "idle";
    int streamReads = 0;
    std::vector<std::string> played;
    uint64_t lastUpdateFrame = 0;
    // The three AtAwake fields keep what the view said at the first hook, so a test can tell a
    // value set before Awake from one filled in later. -1 means no view was found then.
    int viewIdAtAwake = -1;
    bool mineAtAwake = false;
    int creatorAtAwake = -1;

    void Awake() override {
        if (auto* v = GetComponent<NetworkView>()) {
            viewIdAtAwake = v->viewId;
            mineAtAwake = v->IsMine();
            creatorAtAwake = v->creatorActorNumber();
        }
    }
    // Note compares this with the current frame to tell whether a call came before or after the
    // unit's Update.
    void Update() override { lastUpdateFrame = world().frameCount(); }

    // The subtraction runs in 64 bits: 100 - INT32_MIN is 2147483748, which the cast wraps to
    // -2147483548.
    void HitRPC(bool crit, int32_t amount) {
        // The decoding test sends the type's extremes: the fixture wraps instead of overflowing.
        health = static_cast<int32_t>(int64_t{health} - amount);
        Note(std::string("Hit ") + (crit ? "crit " : "") + std::to_string(amount));
    }
    // Takes some lists by value and others by const reference, so registration and decoding have
    // to cope with both forms. The arguments are kept in the volley fields, and only the word
    // Volley goes into the notes.
    void VolleyRPC(const std::vector<float>& factors, std::vector<bool> crits, std::vector<int32_t> targets,
                   const std::string& tag, float scale) {
        volleyFactors = factors;
        volleyCrits = crits;
        volleyTargets = targets;
        volleyTag = tag;
        volleyScale = scale;
        Note("Volley");
    }
    // The sender is known only while the call is being played, so it has to be read here;
    // afterwards currentSender() is back to 0.
    void CheerRPC() { Note("Cheer from " + std::to_string(world().services().room().currentSender())); }
    // A routine runs up to its first co_await when it starts, so the start is noted at once and
    // the end about seconds later. The argument is taken by value because the routine outlives the
    // call that started it.
    Routine ChargeRPC(float seconds) {
        Note("Charge start");
        co_await Wait(seconds);
        Note("Charge end");
    }
    // Each peer that plays this asks for the load itself, the master and the others alike.
    void LoadArenaRPC() {
        Note("LoadArena");
        world().services().room().LoadSceneSynced(1);
    }
    void EchoRPC() { Note("Echo"); }

    // The stream carries no field names, so the order and types written here are the contract:
    // int32, float, bool, string. The reading side must ask for the same four in the same order.
    void OnSerializeView(ViewStream& stream, bool writing) override {
        if (writing) {
            stream.Send(health);
            stream.Send(swing);
            stream.Send(stunned);
            stream.Send(label);
            return;
        }
        // ReceiveAll sets all four fields or none, so a stream of the wrong layout cannot leave
        // the unit half updated, and streamReads counts only complete reads.
        if (stream.ReceiveAll(health, swing, stunned, label)) ++streamReads;
    }

    std::vector<float> volleyFactors;
    std::vector<bool> volleyCrits;
    std::vector<int32_t> volleyTargets;
    std::string volleyTag;
    float volleyScale = 0;

private:
    // Writes two forms: played gets "Hit crit 7 @12 before update", and the world's playLog gets
    // "1001 Hit crit 7". The log leaves the frame out because two worlds may play the same call in
    // frames of different number, and tests compare their logs directly.
    void Note(const std::string& what) {
        const char* phase = lastUpdateFrame == world().frameCount() ? "after update" : "before update";
        played.push_back(what + " @" + std::to_string(world().frameCount()) + " " + phase);
        // A unit without a NetworkView is logged under id 0.
        int id = 0;
        if (auto* v = GetComponent<NetworkView>()) id = v->viewId;
        playLog[world().id()].push_back(std::to_string(id) + " " + what);
    }
};
// The log is static and outlives the worlds that write to it, so its clearing is registered with
// the static reset.
PB_STATIC_RESET([] { TestUnit::playLog.clear(); });
// A message names its call by the string given here. A call registered without a permission is for
// the owner alone; CheerRPC is the one this type opens to anyone.
REGISTER_COMPONENT(TestUnit) {
    t.Field("health", &TestUnit::health);
    t.Rpc("HitRPC", &TestUnit::HitRPC);
    t.Rpc("VolleyRPC", &TestUnit::VolleyRPC);
    t.Rpc("CheerRPC", &TestUnit::CheerRPC, RpcFrom::Anyone);
    t.Rpc("ChargeRPC", &TestUnit::ChargeRPC);
    t.Rpc("LoadArenaRPC", &TestUnit::LoadArenaRPC);
    t.Rpc("EchoRPC", &TestUnit::EchoRPC);
}

// A second receiver and stream observer: declares "HitRPC" with another argument list, and
// "EchoRPC" as callable by anyone (TestUnit keeps it for the owner).
class TestBadge : public Component, public StreamObserver {
public:
    int32_t badge = 0;
    std::vector<int32_t> hits;
    void HitRPC(int32_t amount) { hits.push_back(amount); }
    // -1 marks an echo among the amounts that HitRPC stores in the same list.
    void EchoRPC() { hits.push_back(-1); }
    // Serialize writes or reads depending on the stream, so one line serves both directions and
    // the flag is not needed.
    void OnSerializeView(ViewStream& stream, bool) override { stream.Serialize(badge); }
};
REGISTER_COMPONENT(TestBadge) {
    t.Rpc("HitRPC", &TestBadge::HitRPC);
    t.Rpc("EchoRPC", &TestBadge::EchoRPC, RpcFrom::Anyone);
}

// Declares the same remote call as TestUnit with the same arguments.
class TestTwin : public Component {
public:
    std::vector<int32_t> hits;
    void HitRPC(bool, int32_t amount) { hits.push_back(amount); }
};
REGISTER_COMPONENT(TestTwin) { t.Rpc("HitRPC", &TestTwin::HitRPC); }

// Keeps its object through scene loads.
class TestKeeper : public Component {
public:
    // Runs on each peer that creates the object, so every copy survives a scene load in its own
    // world.
    void Awake() override { world().DontDestroyOnLoad(gameObject()); }
};
REGISTER_COMPONENT(TestKeeper) {}

// Notes every room notification and scene load of its world.
class TestRoomListener : public RoomCallbacks {
public:
    // One line per notification in order of arrival, so a test can compare both which notices came
    // and their sequence.
    std::vector<std::string> events;
    void OnConnectedToMaster() override { events.push_back("ConnectedToMaster"); }
    void OnDisconnected(DisconnectCause cause) override {
        events.push_back(std::string("Disconnected ") + DisconnectCauseName(cause));
    }
    void OnJoinRandomFailed(int code, const std::string&) override {
        events.push_back("JoinRandomFailed " + std::to_string(code));
    }
    void OnCreatedRoom() override { events.push_back("CreatedRoom"); }
    void OnCreateRoomFailed(int code, const std::string&) override {
        events.push_back("CreateRoomFailed " + std::to_string(code));
    }
    void OnJoinedRoom() override { events.push_back("JoinedRoom"); }
    void OnLeftRoom() override { events.push_back("LeftRoom"); }
    void OnPlayerEnteredRoom(int actor) override { events.push_back("PlayerEntered " + std::to_string(actor)); }
    void OnPlayerLeftRoom(int actor) override { events.push_back("PlayerLeft " + std::to_string(actor)); }
    void OnMasterClientSwitched(int actor) override { events.push_back("MasterSwitched " + std::to_string(actor)); }
    void OnSceneLoaded(int index) override { events.push_back("SceneLoaded " + std::to_string(index)); }
};
REGISTER_COMPONENT(TestRoomListener) {}

// ---------------------------------------------------------------- content

json Obj(const std::string& name, json components = json::array(), json children = json::array()) {
    // nlohmann::json reads a braced list as an object when each element is a pair that begins with
    // a string, and as an array otherwise. That is why the lists of components and children are
    // spelled json::array, which leaves no room for doubt.
    return {{"name", name}, {"components", components}, {"children", children}};
}
json Comp(const std::string& type, json fields = json::object()) { return {{"type", type}, {"fields", fields}}; }

// TestProp has no NetworkView, so it serves as the template that cannot be created over the
// network. The lobby's Board has the fixed view id 7 in every world that loads the scene, while
// the arena has no view at all.
std::shared_ptr<const Content> RoomContent() {
    // Built at the first call and then shared by all worlds. It is handed out as const, so no
    // world can change it for another.
    static std::shared_ptr<const Content> content =
        Content::Builder()
            .Template("templates/TestUnit.json", Obj("TestUnit", json::array({Comp("NetworkView"), Comp("TestUnit")})))
            .Template("templates/TestSquad.json",
                      Obj("TestSquad", json::array({Comp("NetworkView"), Comp("TestUnit")}),
                          json::array({Obj("Second", json::array({Comp("NetworkView"), Comp("TestUnit")}))})))
            .Template("templates/TestProp.json", Obj("TestProp", json::array({Comp("TestUnit")})))
            .Template("templates/TestBadgeUnit.json",
                      Obj("TestBadgeUnit",
                          json::array({Comp("NetworkView", {{"observed", {"TestBadge", "TestUnit"}}}),
                                       Comp("TestUnit"), Comp("TestBadge")})))
            .Template("templates/TestKeptUnit.json",
                      Obj("TestKeptUnit", json::array({Comp("NetworkView"), Comp("TestUnit"), Comp("TestKeeper")})))
            .Scene("scenes/TestLobby.json",
                   {{"name", "TestLobby"},
                    {"buildIndex", 0},
                    {"objects", json::array({Obj("Board", json::array({Comp("NetworkView", {{"viewId", 7}}),
                                                                        Comp("TestUnit")}))})}})
            .Scene("scenes/TestArena.json",
                   {{"name", "TestArena"}, {"buildIndex", 1}, {"objects", json::array({Obj("Floor")})}})
            .Build();
    return content;
}

// Searches all lines the world has logged so far, so a match may come from an earlier step of the
// same test.
bool Logged(World& w, const std::string& part) {
    for (const auto& line : w.services().logLines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Meant for failure messages, where the whole log shows what was said instead of the expected
// line.
std::string LogText(World& w) {
    std::string all;
    for (const auto& line : w.services().logLines) all += line + "\n";
    return all;
}

// ---------------------------------------------------------------- ViewStream

TEST(RoomStream, ReadsBackWhatWasWrittenInTypedOrder) {
    ViewStream out;
    EXPECT_TRUE(out.isWriting());
    out.Send(int32_t{-7});
    out.Send(0.1f);
    out.Send(true);
    out.Send(std::string("knight"));
    // A string literal converts to bool more readily than to std::string, so this checks that it
    // still goes out as text and is read back as such below.
    out.Send("literal");
    ASSERT_EQ(out.size(), 5u);

    // The second argument is the actor number the values came from, which sender() returns.
    ViewStream in(out.values(), 2);
    EXPECT_TRUE(in.isReading());
    EXPECT_EQ(in.sender(), 2);
    int32_t i = 0;
    float f = 0;
    bool b = false;
    std::string s, t;
    // Peeking does not use the value up: the Receive that follows still gets this int.
    EXPECT_EQ(in.PeekType(), StreamType::Int32);
    EXPECT_TRUE(in.Receive(i));
    EXPECT_EQ(in.PeekType(), StreamType::Float);
    EXPECT_TRUE(in.Receive(f));
    EXPECT_TRUE(in.Receive(b));
    EXPECT_TRUE(in.Receive(s));
    EXPECT_TRUE(in.Receive(t));
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.remaining(), 0u);
    // At the end there is no type to name, so the answer is nullopt and not an error.
    EXPECT_EQ(in.PeekType(), std::nullopt);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(f, 0.1f);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "knight");
    EXPECT_EQ(t, "literal");
}

TEST(RoomStream, SerializeWritesOnTheWriterAndReadsOnTheReader) {
    ViewStream out;
    int32_t level = 12;
    float timer = 1.5f;
    // The same call that writes level here fills readLevel below; the stream's mode decides the
    // direction.
    EXPECT_TRUE(out.Serialize(level));
    EXPECT_TRUE(out.Serialize(timer));
    ViewStream in(out.values());
    int32_t readLevel = 0;
    float readTimer = 0;
    EXPECT_TRUE(in.Serialize(readLevel));
    EXPECT_TRUE(in.Serialize(readTimer));
    EXPECT_EQ(readLevel, 12);
    EXPECT_EQ(readTimer, 1.5f);
    // A writer never reads and a reader never writes.
    EXPECT_FALSE(out.Receive(readLevel));
    in.Send(int32_t{3});
    // The Send on a reader added nothing, so the stream still holds the two values it was built
    // with.
    EXPECT_EQ(in.size(), 2u);
}

// The reader reads int32, float, bool, string in that order, one value at a time.
TEST(RoomStream, ABadReadLeavesItsTargetAndEveryLaterReadAlone) {
    struct Case {
        const char* name;
        std::vector<StreamValue> values;
        // How many reads succeed before the first failure; the remaining ones must all fail.
        int goodReads;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"all fit", {int32_t{5}, 2.5f, true, std::string("x")}, 4, ""},
        {"float where the int should be", {1.5f, 2.5f, true, std::string("x")}, 0, "value 1: expected int32, found float"},
        {"int where the float should be", {int32_t{5}, int32_t{6}, true, std::string("x")}, 1,
         "value 2: expected float, found int32"},
        {"bool where the text should be", {int32_t{5}, 2.5f, true, false}, 3, "value 4: expected string, found bool"},
        {"runs out", {int32_t{5}, 2.5f}, 2, "value 3: expected bool, the stream has only 2"},
        {"empty", {}, 0, "value 1: expected int32, the stream has only 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewStream in(c.values);
        // The targets start at values no case contains, so a target that was touched by a failed
        // read shows up.
        int32_t i = 42;
        float f = 42;
        bool b = false;
        std::string s = "untouched";
        // Elements of a braced list are evaluated left to right, so the four reads really run in
        // this order.
        bool results[] = {in.Receive(i), in.Receive(f), in.Receive(b), in.Receive(s)};
        // In the case with a second int in place of the float, goodReads is 1: the third and
        // fourth values have the right types, yet reads 3 and 4 fail too because the stream is
        // already broken.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(results[k], k < c.goodReads) << "read " << k + 1;
        EXPECT_EQ(i, c.goodReads > 0 ? 5 : 42);
        EXPECT_EQ(f, c.goodReads > 1 ? 2.5f : 42.0f);
        EXPECT_EQ(b, c.goodReads > 2);
        EXPECT_EQ(s, c.goodReads > 3 ? "x" : "untouched");
        EXPECT_EQ(in.ok(), c.goodReads == 4);
        // The message still describes the first failure, although further reads failed after it.
        EXPECT_EQ(in.error(), c.error);
    }
}

TEST(RoomStream, ReceiveAllSetsEveryTargetOrNone) {
    struct Case {
        const char* name;
        std::vector<StreamValue> values;
        bool fits;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"fits", {int32_t{9}, 0.75f, true}, true, ""},
        {"longer than asked", {int32_t{9}, 0.75f, true, std::string("more")}, true, ""},
        {"second value of the wrong type", {int32_t{9}, std::string("no"), true}, false,
         "value 2: expected float, found string"},
        {"too short", {int32_t{9}, 0.75f}, false, "value 3: expected bool, the stream has only 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewStream in(c.values);
        int32_t i = -1;
        float f = -1;
        bool b = false;
        // Too few values or a wrong type is a failure; values left over are not. In the case "too
        // short" the int and the float would fit, but both targets must keep their -1.
        EXPECT_EQ(in.ReceiveAll(i, f, b), c.fits);
        EXPECT_EQ(i, c.fits ? 9 : -1);
        EXPECT_EQ(f, c.fits ? 0.75f : -1.0f);
        EXPECT_EQ(b, c.fits);
        EXPECT_EQ(in.error(), c.error);
        // Once broken, nothing more is read.
        if (!c.fits) {
            EXPECT_FALSE(in.Receive(i));
        }
    }
}

TEST(RoomStream, WireFormRoundTripsExactly) {
    std::vector<StreamValue> values = {int32_t{INT32_MIN}, int32_t{INT32_MAX}, 0.1f,  1e-30f, -3.25f,
                                       true,               false,              std::string(""), std::string("a \"b\" é")};
    // Going through dump and parse puts the values into text and back, as a real message would. It
    // shows that 0.1f, the int extremes, quotes and non-ASCII text all survive that form.
    json wire = json::parse(ViewStream::Encode(values).dump());
    std::string error;
    auto back = ViewStream::Decode(wire, &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), values.size());
    // Compares type as well as content, since a StreamValue holding int 1 differs from one holding
    // true.
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ((*back)[i], values[i]) << "value " << i + 1;
}

TEST(RoomStream, DecodeRefusesMalformedLists) {
    const std::vector<std::pair<json, std::string>> cases = {
        {json::object(), "not a list"},
        {json::array({5}), "value 1: expected [type, value]"},
        {json::array({json::array({"i"})}), "value 1: expected [type, value]"},
        {json::array({json::array({"i", 1}), json::array({"q", 1})}), "value 2: unknown type 'q'"},
        {json::array({json::array({"i", 1.5})}), "not a 32-bit integer"},
        {json::array({json::array({"i", 2147483648LL})}), "not a 32-bit integer"},
        {json::array({json::array({"i", -2147483649LL})}), "not a 32-bit integer"},
        {json::array({json::array({"f", "x"})}), "not a number"},
        // A double past the float range has no float to become.
        {json::array({json::array({"f", 1e300})}), "beyond the range of a float"},
        {json::array({json::array({"f", -3.5e38})}), "beyond the range of a float"},
        {json::array({json::array({"f", std::numeric_limits<double>::infinity()})}), "not a finite number"},
        {json::array({json::array({"f", -std::numeric_limits<double>::infinity()})}), "not a finite number"},
        {json::array({json::array({"f", std::numeric_limits<double>::quiet_NaN()})}), "not a finite number"},
        {json::array({json::array({"b", 1})}), "not true/false"},
        {json::array({json::array({"s", 3})}), "not a text"},
    };
    for (const auto& [wire, reason] : cases) {
        SCOPED_TRACE(wire.dump());
        std::string error;
        // Malformed input gives an empty result and a reason and does not throw. The reasons in
        // the table are fragments, so the position in front of them may vary.
        EXPECT_FALSE(ViewStream::Decode(wire, &error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

// ---------------------------------------------------------------- dispatch by name

class RoomRpcDispatch : public ::testing::Test {
protected:
    // The content has to be in the options before the world is constructed, so a lambda fills them
    // in and is called on the spot. The members below use the world and must stay declared after
    // it.
    World world{[] {
        WorldOptions o;
        o.content = RoomContent();
        return o;
    }()};
    GameObject* object = world.CreateObject("Unit");
    TestUnit* unit = object->AddComponent<TestUnit>();
};

TEST_F(RoomRpcDispatch, DecodesEveryArgumentType) {
    json args = json::array({json::array({0.5, 1.25, 2}), json::array({true, false, true}), json::array({3, -4}),
                             "tag \"quoted\"", 2});
    // InvokeRpc returns an empty string when the call ran and the reason when it was refused.
    EXPECT_EQ(InvokeRpc(*object, "VolleyRPC", args), "");
    EXPECT_EQ(unit->volleyFactors, (std::vector<float>{0.5f, 1.25f, 2.0f}));
    EXPECT_EQ(unit->volleyCrits, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(unit->volleyTargets, (std::vector<int32_t>{3, -4}));
    EXPECT_EQ(unit->volleyTag, "tag \"quoted\"");
    EXPECT_EQ(unit->volleyScale, 2.0f);  // an integer is a fine number

    EXPECT_EQ(InvokeRpc(*object, "HitRPC", json::array({true, INT32_MIN})), "");
    EXPECT_EQ(InvokeRpc(*object, "CheerRPC", json::array()), "");
    ASSERT_EQ(unit->played.size(), 3u);
    // rfind with position 0 is a test for a prefix; Note adds the frame and phase after it.
    EXPECT_EQ(unit->played[1].rfind("Hit crit -2147483648", 0), 0u) << unit->played[1];
}

TEST_F(RoomRpcDispatch, RefusesMalformedCallsWithoutRunningThem) {
    const std::vector<std::tuple<std::string, json, std::string>> cases = {
        {"NoSuchRPC", json::array(), "no component on 'Unit' declares the remote call 'NoSuchRPC'"},
        {"HitRPC", json::array({true}), "expected 2 argument(s), got 1"},
        {"HitRPC", json::array({true, 1, 2}), "expected 2 argument(s), got 3"},
        {"HitRPC", json::object({{"crit", true}}), "the arguments are not a list"},
        {"HitRPC", json(5), "the arguments are not a list"},
        {"HitRPC", json::array({1, 5}), "argument 1 should be true/false, got 1"},
        {"HitRPC", json::array({true, 1.5}), "argument 2 should be a 32-bit integer, got 1.5"},
        {"HitRPC", json::array({true, 2147483648LL}), "argument 2 should be a 32-bit integer"},
        {"HitRPC", json::array({true, "5"}), "argument 2 should be a 32-bit integer"},
        {"ChargeRPC", json::array({"soon"}), "argument 1 should be a number"},
        {"ChargeRPC", json::array({1e300}), "argument 1 should be a number"},
        {"VolleyRPC", json::array({0.5, json::array(), json::array(), "t", 1}), "argument 1 should be a list of numbers"},
        {"VolleyRPC", json::array({json::array(), json::array({1}), json::array(), "t", 1}),
         "argument 2 should be a list of true/false"},
        {"VolleyRPC", json::array({json::array(), json::array(), json::array({0.5}), "t", 1}),
         "argument 3 should be a list of 32-bit integers"},
        {"VolleyRPC", json::array({json::array(), json::array(), json::array(), 7, 1}), "argument 4 should be a text"},
    };
    for (const auto& [method, args, reason] : cases) {
        SCOPED_TRACE(method + " " + args.dump());
        std::string refused = InvokeRpc(*object, method, args);
        EXPECT_NE(refused.find(reason), std::string::npos) << refused;
    }
    // Checked once after all cases, so a single refused call that had run anyway would be found
    // here.
    EXPECT_TRUE(unit->played.empty());
    EXPECT_EQ(unit->health, 100);
    // ChargeRPC would have left a waiting routine behind, which the played list alone would not
    // prove absent if it had been started without a note.
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(RoomRpcDispatch, ARoutineReceiverStartsOnItsComponent) {
    EXPECT_EQ(InvokeRpc(*object, "ChargeRPC", json::array({0.5})), "");
    ASSERT_EQ(unit->played.size(), 1u);
    EXPECT_EQ(world.routineCount(), 1u);
    // Half a second at 60 frames a second is 30 frames: after 29 the routine is still waiting, and
    // the one below ends it.
    world.Run(29, kFrame);
    EXPECT_EQ(unit->played.size(), 1u);
    world.Run(1, kFrame);
    ASSERT_EQ(unit->played.size(), 2u);
    EXPECT_EQ(unit->played[1].rfind("Charge end", 0), 0u);
}

TEST_F(RoomRpcDispatch, EveryDeclaringComponentIsCheckedBeforeAnyRuns) {
    // TestBadge takes one argument, TestUnit two: no list fits both, so neither runs.
    auto* badge = object->AddComponent<TestBadge>();
    // This list suits TestUnit, which comes first on the object, and is refused because of
    // TestBadge. The next call turns it round. Running components as they are checked would
    // already have hit the unit here.
    EXPECT_NE(InvokeRpc(*object, "HitRPC", json::array({true, 5})).find("TestBadge.HitRPC"), std::string::npos);
    EXPECT_NE(InvokeRpc(*object, "HitRPC", json::array({5})).find("TestUnit.HitRPC"), std::string::npos);
    EXPECT_TRUE(unit->played.empty());
    EXPECT_TRUE(badge->hits.empty());

    // Two components with the same receiver both play it, in component order.
    GameObject* pair = world.CreateObject("Pair");
    auto* first = pair->AddComponent<TestUnit>();
    auto* twin = pair->AddComponent<TestTwin>();
    // Health falls from 100 to 96 and the twin notes 4, so one argument list served both
    // receivers.
    EXPECT_EQ(InvokeRpc(*pair, "HitRPC", json::array({false, 4})), "");
    EXPECT_EQ(first->health, 96);
    EXPECT_EQ(twin->hits, std::vector<int32_t>{4});
}

TEST(RoomRpcPermission, OwnerOnlyUnlessEveryDeclarationSaysAnyone) {
    auto& registry = ComponentRegistry::Instance();
    // Permission is looked up by the call's name across all registered types, not per object, so
    // one type's declaration affects calls on objects that do not carry it.
    EXPECT_EQ(registry.RpcPermission("CheerRPC"), RpcFrom::Anyone);
    EXPECT_EQ(registry.RpcPermission("HitRPC"), RpcFrom::Owner);
    // TestBadge opens EchoRPC to anyone, TestUnit keeps it for the owner: the owner rule wins.
    EXPECT_EQ(registry.RpcPermission("EchoRPC"), RpcFrom::Owner);
    // An undeclared name has no permission at all, which is kept apart from the owner-only answer.
    EXPECT_EQ(registry.RpcPermission("NoSuchRPC"), std::nullopt);
}

// ---------------------------------------------------------------- two worlds

struct Peer {
    std::unique_ptr<World> world;
    // The world's services own the client and the world owns the listener, so both pointers are
    // valid only while that world lives and keeps this client.
    RoomClient* room = nullptr;
    TestRoomListener* listener = nullptr;

    std::vector<std::string>& events() { return listener->events; }
    TestUnit* Unit(int viewId) {
        // Gives null when this peer does not know the view, which the tests use to wait for
        // objects or to see that they are gone.
        NetworkView* v = room->FindView(viewId);
        return v ? v->GetComponent<TestUnit>() : nullptr;
    }
    // Indexing the map creates an empty entry for a world that has played nothing, so a test can
    // check for emptiness directly.
    const std::vector<std::string>& plays() { return TestUnit::playLog[world->id()]; }
};

class RoomPeers : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the hub declared first outlives the worlds of a
    // and b and the clients inside them.
    InProcessRoomHub hub;
    Peer a = MakePeer(1);
    Peer b = MakePeer(2);

    Peer MakePeer(uint64_t seed) {
        WorldOptions o;
        o.content = RoomContent();
        o.seed = seed;
        Peer p;
        p.world = std::make_unique<World>(o);
        auto client = hub.CreateClient(*p.world);
        // The raw pointer is taken before the client is moved into the services, after which the
        // unique_ptr is empty.
        p.room = client.get();
        // The client is installed before the lobby loads, so the Board's view finds its room
        // already in place when it comes up.
        p.world->services().SetRoom(std::move(client));
        p.world->LoadSceneNow(0);
        // The listener is made after the first scene load, so that load is not among its events,
        // and it is kept through later ones so that it can report them.
        GameObject* listener = p.world->CreateObject("Listener");
        p.world->DontDestroyOnLoad(listener);
        p.listener = listener->AddComponent<TestRoomListener>();
        return p;
    }
    // One frame of each world, a first.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            a.world->Step(kFrame);
            b.world->Step(kFrame);
        }
    }
    void ConnectBoth(const std::string& versionB = "1.0") {
        // A failed ASSERT returns only from this helper, not from the test that called it. It also
        // needs a function returning void, which is why Spawn uses EXPECT and handles null itself.
        ASSERT_TRUE(a.room->Connect("Ann", "1.0"));
        ASSERT_TRUE(b.room->Connect("Bob", versionB));
        Step();
    }
    // a goes first, so it creates the room as actor 1 and is its master, and b joins as actor 2;
    // the ids and permissions expected in the tests rest on this. The events are cleared at the
    // end so that a test sees only what it causes.
    void JoinBoth() {
        ConnectBoth();
        a.room->JoinRandomOrCreateRoom();
        Step();
        b.room->JoinRandomOrCreateRoom();
        Step();
        ASSERT_TRUE(a.room->inRoom() && b.room->inRoom());
        a.events().clear();
        b.events().clear();
    }
    // A unit created by p; both peers have it after one frame.
    int Spawn(Peer& p, const std::string& templateName = "TestUnit") {
        GameObject* g = p.room->NetworkInstantiate(templateName, {}, Quaternion::identity());
        EXPECT_TRUE(g);
        Step();
        return g ? g->GetComponent<NetworkView>()->viewId : 0;
    }
    // Counts what the hub itself refused. A request that the client turns down before sending does
    // not appear here.
    size_t Rejections() { return hub.core().rejections().size(); }
};

// ---- connection and rooms

TEST_F(RoomPeers, ConnectionArrivesInTheNextFrameWithThePlayerCount) {
    EXPECT_TRUE(a.room->Connect("Ann", "1.0"));
    EXPECT_TRUE(a.room->connecting());
    EXPECT_FALSE(a.room->connected());
    EXPECT_TRUE(a.events().empty());
    EXPECT_FALSE(a.room->Connect("Ann", "1.0"));  // already under way
    // b has not connected yet, so the count that arrives is 1.
    Step();
    EXPECT_TRUE(a.room->connected());
    EXPECT_FALSE(a.room->connecting());
    EXPECT_EQ(a.events(), std::vector<std::string>{"ConnectedToMaster"});
    EXPECT_EQ(a.room->countOfPlayersOnline(), 1);
    EXPECT_EQ(a.room->nickname(), "Ann");
    EXPECT_EQ(a.room->gameVersion(), "1.0");

    EXPECT_TRUE(b.room->Connect("Bob", "1.0"));
    // The hub knew of b before either world stepped, so a single Step brings the new count to both
    // peers.
    Step();
    EXPECT_EQ(a.room->countOfPlayersOnline(), 2);
    EXPECT_EQ(b.room->countOfPlayersOnline(), 2);
    EXPECT_FALSE(a.room->Connect("Ann", "1.0"));  // already up
}

TEST(RoomOffline, AClientWithoutAServiceNeverConnectsAndOnlyCountsDisconnects) {
    RoomClient offline;
    EXPECT_FALSE(offline.Connect("Ann", "1.0"));
    EXPECT_FALSE(offline.connected());
    EXPECT_FALSE(offline.inRoom());
    EXPECT_EQ(offline.NetworkInstantiate("TestUnit", {}, Quaternion::identity()), nullptr);
    EXPECT_EQ(offline.FindView(1001), nullptr);
    // Without a service there is nothing to leave, yet each call is still counted, so code that
    // asks for a disconnect can be tested offline.
    offline.Disconnect();
    offline.Disconnect();
    EXPECT_EQ(offline.disconnects, 2);

    // A world's default client is such a client; its local objects are all its own.
    World w;
    GameObject* g = w.CreateObject("Local");
    auto* view = g->AddComponent<NetworkView>();
    // With no room there is no other owner, so code that checks IsMine works unchanged on local
    // objects.
    EXPECT_TRUE(view->IsMine());
    EXPECT_FALSE(w.services().room().connected());
}

TEST_F(RoomPeers, TheFirstPlayerCreatesARoomOfTwoAndTheSecondJoinsIt) {
    ConnectBoth();
    a.room->JoinRandomOrCreateRoom();
    EXPECT_FALSE(a.room->inRoom());  // answers come in the frame loop
    // The answer comes when a's world is stepped, and the room then has one player and, by
    // default, two places.
    Step();
    EXPECT_TRUE(a.room->inRoom());
    EXPECT_EQ(a.room->localActorNumber(), 1);
    EXPECT_TRUE(a.room->isMasterClient());
    EXPECT_EQ(a.room->playerCount(), 1);
    EXPECT_EQ(a.room->maxPlayers(), 2);

    b.room->JoinRandomOrCreateRoom();
    Step();
    EXPECT_EQ(b.room->localActorNumber(), 2);
    EXPECT_FALSE(b.room->isMasterClient());
    EXPECT_EQ(b.room->masterActorNumber(), 1);
    EXPECT_EQ(b.room->roomName(), a.room->roomName());
    for (RoomClient* r : {a.room, b.room}) {
        ASSERT_EQ(r->playerCount(), 2);
        EXPECT_EQ(r->players()[0].actorNumber, 1);
        EXPECT_EQ(r->players()[0].nickname, "Ann");
        EXPECT_EQ(r->players()[1].actorNumber, 2);
        EXPECT_EQ(r->players()[1].nickname, "Bob");
    }
    // The creator is told of the creation before the join, while b, who found a room, gets no
    // CreatedRoom. a's last entry comes from b's join in the second Step.
    EXPECT_EQ(a.events(), (std::vector<std::string>{"ConnectedToMaster", "CreatedRoom", "JoinedRoom", "PlayerEntered 2"}));
    EXPECT_EQ(b.events(), (std::vector<std::string>{"ConnectedToMaster", "JoinedRoom"}));

    // A third player finds the room full and opens a new one.
    Peer c = MakePeer(3);
    c.room->Connect("Cid", "1.0");
    // Only c's world is stepped: its requests are answered by the hub, and the other two worlds
    // need not take part.
    c.world->Step(kFrame);
    c.room->JoinRandomOrCreateRoom();
    c.world->Step(kFrame);
    EXPECT_EQ(c.room->localActorNumber(), 1);
    EXPECT_TRUE(c.room->isMasterClient());
    EXPECT_NE(c.room->roomName(), a.room->roomName());
    EXPECT_EQ(hub.core().roomCount(), 2u);
}

TEST_F(RoomPeers, RoomRequestsThatFailSayWhy) {
    ConnectBoth();
    // No open room yet.
    b.room->JoinRandomRoom();
    // A room for nobody.
    a.room->CreateRoom(0);
    // b's search was sent first, and a's request for zero places opens nothing, so both fail with
    // their own code.
    Step();
    EXPECT_EQ(b.events().back(), "JoinRandomFailed 32760");
    EXPECT_EQ(a.events().back(), "CreateRoomFailed -2");
    EXPECT_FALSE(a.room->inRoom() || b.room->inRoom());

    // Requests out of turn are refused here with a log line and never sent.
    Peer c = MakePeer(3);
    c.room->JoinRandomOrCreateRoom();
    EXPECT_TRUE(Logged(*c.world, "cannot join a room: not connected"));
    // This room is created properly, so the join that follows is refused for being in a room
    // already and not for lacking a connection.
    a.room->CreateRoom(2);
    Step();
    a.room->JoinRandomRoom();
    EXPECT_TRUE(Logged(*a.world, "cannot join a room: already in one"));
    // The hub refused nothing, which shows that the clients held both requests back themselves.
    EXPECT_EQ(Rejections(), 0u);
}

TEST_F(RoomPeers, PlayersOfAnotherGameVersionNeverMeet) {
    ConnectBoth("2.0");
    // Even the number of players online is kept per version: each sees only itself.
    EXPECT_EQ(a.room->countOfPlayersOnline(), 1);
    EXPECT_EQ(b.room->countOfPlayersOnline(), 1);
    a.room->CreateRoom();
    Step();
    // a's room has a free place, so only the version can make this search fail.
    b.room->JoinRandomRoom();
    Step();
    EXPECT_EQ(b.events().back(), "JoinRandomFailed 32760");
    EXPECT_EQ(a.room->playerCount(), 1);
}

// ---- networked objects

TEST_F(RoomPeers, NetworkInstantiateCreatesTheUnitOnBothPeersWithOneViewId) {
    JoinBoth();
    Vector3 where{1, 2, 3};
    Quaternion turn = Quaternion::Euler(0, 90, 0);
    // The creator gets its object back at once, with the id already set; only the other peer has
    // to wait for a message.
    GameObject* mine = a.room->NetworkInstantiate("TestUnit", where, turn);
    ASSERT_TRUE(mine);
    auto* view = mine->GetComponent<NetworkView>();
    // Ids come in blocks by actor number: actor 1 starts at 1001 and actor 2 at 2001. Each peer
    // can therefore hand out ids without asking the others.
    EXPECT_EQ(view->viewId, 1001);
    EXPECT_EQ(b.room->FindView(1001), nullptr);  // the other peer has it from its next frame
    Step();
    NetworkView* copy = b.room->FindView(1001);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->gameObject(), mine);
    // Position and rotation are compared exactly, so the message must carry the floats without
    // loss.
    EXPECT_EQ(copy->gameObject()->transform.position(), where);
    EXPECT_EQ(copy->gameObject()->transform.rotation(), turn);
    EXPECT_TRUE(view->IsMine());
    EXPECT_FALSE(copy->IsMine());
    for (NetworkView* v : {view, copy}) {
        EXPECT_EQ(v->ownerActorNumber(), 1);
        EXPECT_EQ(v->creatorActorNumber(), 1);
        EXPECT_EQ(v->templateName(), "TestUnit");
        // The id and the owner are set before the copy's first hook.
        auto* unit = v->GetComponent<TestUnit>();
        EXPECT_EQ(unit->viewIdAtAwake, 1001);
        EXPECT_EQ(unit->creatorAtAwake, 1);
        // True in the creator's world and false in the other, so the owner was already known in
        // Awake on both sides.
        EXPECT_EQ(unit->mineAtAwake, v == view);
    }

    // The second player's objects take ids from its own block.
    int second = Spawn(b);
    EXPECT_EQ(second, 2001);
    ASSERT_TRUE(a.room->FindView(2001));
    EXPECT_EQ(a.room->FindView(2001)->creatorActorNumber(), 2);
    EXPECT_FALSE(a.room->FindView(2001)->IsMine());
    EXPECT_TRUE(b.room->FindView(2001)->IsMine());
    // a's counter is its own: b's creation in between did not use up a number, so this is 1002.
    EXPECT_EQ(Spawn(a), 1002);
}

TEST_F(RoomPeers, EveryViewOfATemplateGetsItsOwnId) {
    JoinBoth();
    // The template holds two views, so one creation takes two ids. The root gets 1001 and its
    // child 1002 on both peers, and the views must be numbered in the same order everywhere, or a
    // call for one would reach the other.
    Spawn(a, "TestSquad");
    for (Peer* p : {&a, &b}) {
        NetworkView* root = p->room->FindView(1001);
        NetworkView* child = p->room->FindView(1002);
        ASSERT_TRUE(root && child);
        EXPECT_EQ(child->gameObject()->parent(), root->gameObject());
        EXPECT_EQ(child->gameObject()->name, "Second");
    }
}

TEST_F(RoomPeers, RefusedCreationsLogAndReturnNothing) {
    ConnectBoth();
    EXPECT_EQ(a.room->NetworkInstantiate("TestUnit", {}, Quaternion::identity()), nullptr);
    EXPECT_TRUE(Logged(*a.world, "cannot create 'TestUnit' over the network: not in a room"));
    a.room->JoinRandomOrCreateRoom();
    Step();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"NoSuchTemplate", "no such template"},
        {"TestProp", "its root has no NetworkView"},
    };
    // Counted before the refusals so that the check at the end can show that none of them left a
    // partly built object behind.
    size_t objects = a.world->objects().size();
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(a.room->NetworkInstantiate(name, {}, Quaternion::identity()), nullptr);
        EXPECT_TRUE(Logged(*a.world, "cannot create '" + name + "' over the network: " + reason)) << LogText(*a.world);
    }
    EXPECT_EQ(a.world->objects().size(), objects);
}

TEST_F(RoomPeers, APlayerWhoJoinsLaterGetsTheObjectsAlreadyThere) {
    ConnectBoth();
    a.room->JoinRandomOrCreateRoom();
    Step();
    int kept = Spawn(a);
    int gone = Spawn(a);
    // The room must forget a destroyed object as well, or someone who joins later would still be
    // given it.
    a.room->NetworkDestroy(a.room->FindView(gone)->gameObject());
    Step();
    EXPECT_FALSE(a.room->FindView(gone));

    b.room->JoinRandomOrCreateRoom();
    Step();
    ASSERT_TRUE(b.room->FindView(kept));
    // The joiner builds its copy now, but the object still belongs to the actor who created it.
    EXPECT_FALSE(b.room->FindView(kept)->IsMine());
    EXPECT_FALSE(b.room->FindView(gone));
}

TEST_F(RoomPeers, NetworkDestroyRemovesTheObjectOnEveryPeerItsOwnerAsks) {
    JoinBoth();
    int id = Spawn(a);
    // The other peer may not.
    b.room->NetworkDestroy(b.room->FindView(id)->gameObject());
    Step();
    // The client stops the request itself, as its own log line says, and both copies live on.
    EXPECT_TRUE(Logged(*b.world, "cannot destroy 'TestUnit(Clone)' over the network: this peer does not control it"));
    ASSERT_TRUE(a.room->FindView(id));
    ASSERT_TRUE(b.room->FindView(id));

    a.room->NetworkDestroy(a.room->FindView(id)->gameObject());
    Step();
    EXPECT_FALSE(a.room->FindView(id));
    EXPECT_FALSE(b.room->FindView(id));
}

// ---- remote calls

TEST_F(RoomPeers, AnRpcPlaysOnEveryPeerInTheInputPhaseOfItsNextFrame) {
    JoinBoth();
    int id = Spawn(a);
    TestUnit* mine = a.Unit(id);
    TestUnit* copy = b.Unit(id);
    Step();  // both copies have had their first Update

    mine->gameObject()->GetComponent<NetworkView>()->Rpc("HitRPC", true, int32_t{7});
    EXPECT_TRUE(mine->played.empty());  // not even the sender plays it at once
    // The frame about to run. Each world counts its own frames, so the number is taken from both.
    uint64_t frameA = a.world->frameCount() + 1;
    uint64_t frameB = b.world->frameCount() + 1;
    Step();
    // The phase reads "before update" because the call is played ahead of the frame's Update. Game
    // code may rely on a call's effects being visible to Update in the same frame.
    EXPECT_EQ(mine->played, std::vector<std::string>{"Hit crit 7 @" + std::to_string(frameA) + " before update"});
    EXPECT_EQ(copy->played, std::vector<std::string>{"Hit crit 7 @" + std::to_string(frameB) + " before update"});
    EXPECT_EQ(mine->health, 93);
    EXPECT_EQ(copy->health, 93);
    // More frames pass to show that the call is not played a second time.
    Step(3);
    EXPECT_EQ(mine->played.size(), 1u);
    EXPECT_EQ(copy->played.size(), 1u);
}

TEST_F(RoomPeers, CallsFromBothPeersPlayInOneOrderEverywhere) {
    JoinBoth();
    int ours = Spawn(a);
    int theirs = Spawn(b);
    NetworkView* va = a.room->FindView(ours);
    NetworkView* vb = b.room->FindView(theirs);
    // The calls are numbered in the order they are made, and every peer must play them in that
    // order whoever made them.
    va->Rpc("HitRPC", false, int32_t{1});
    vb->Rpc("HitRPC", false, int32_t{2});
    va->Rpc("HitRPC", false, int32_t{3});
    // a's own calls reach it through the queue like b's do.
    a.world->Step(kFrame);
    vb->Rpc("HitRPC", true, int32_t{4});
    // a has played the first three and gets the fourth now; b has not run since and plays all four
    // in its first frame here. The logs still agree.
    Step(2);
    std::vector<std::string> expected = {"1001 Hit 1", "2001 Hit 2", "1001 Hit 3", "2001 Hit crit 4"};
    EXPECT_EQ(a.plays(), expected);
    EXPECT_EQ(b.plays(), expected);
}

TEST_F(RoomPeers, ArgumentsOfEveryTypeArriveIntact) {
    JoinBoth();
    int id = Spawn(a);
    // 3.4e38 is just under the largest float and 1e-7 needs an exponent, so rounding or a fixed
    // number of decimals on the way would break the exact comparison below.
    std::vector<float> factors = {0.1f, 1e-7f, -1.1f, 3.4e38f};
    std::vector<bool> crits = {true, false, false, true};
    std::vector<int32_t> targets = {INT32_MIN, 0, INT32_MAX};
    std::string tag = "Frost \"Mage\" – é\n";
    a.room->FindView(id)->Rpc("VolleyRPC", factors, crits, targets, tag, 0.3f);
    Step();
    for (Peer* p : {&a, &b}) {
        TestUnit* u = p->Unit(id);
        ASSERT_EQ(u->played.size(), 1u) << LogText(*p->world);
        EXPECT_EQ(u->volleyFactors, factors);
        EXPECT_EQ(u->volleyCrits, crits);
        EXPECT_EQ(u->volleyTargets, targets);
        EXPECT_EQ(u->volleyTag, tag);
        EXPECT_EQ(u->volleyScale, 0.3f);
    }
}

TEST_F(RoomPeers, RoutineReceiversRunOnEveryPeer) {
    JoinBoth();
    int id = Spawn(a);
    a.room->FindView(id)->Rpc("ChargeRPC", 0.25f);
    Step();
    // The Step before this one plays the call and starts the routine; 0.25 s is then 15 frames.
    Step(15);
    for (Peer* p : {&a, &b}) {
        const auto& played = p->Unit(id)->played;
        ASSERT_EQ(played.size(), 2u);
        EXPECT_EQ(played[0].rfind("Charge start", 0), 0u);
        EXPECT_EQ(played[1].rfind("Charge end", 0), 0u);
    }
}

// ---- the service's checks

TEST_F(RoomPeers, AnRpcFromAPeerThatDoesNotOwnTheViewIsRefused) {
    JoinBoth();
    int id = Spawn(a);
    // b's client sends this call, and the refusal comes from the service, which knows both the
    // view's owner and the call's permission.
    b.room->FindView(id)->Rpc("HitRPC", true, int32_t{50});
    Step(2);
    // Not even the sender plays a refused call, because its own calls reach it only through the
    // service.
    EXPECT_TRUE(a.Unit(id)->played.empty());
    EXPECT_TRUE(b.Unit(id)->played.empty());
    EXPECT_EQ(a.Unit(id)->health, 100);
    EXPECT_TRUE(Logged(*b.world, "Room: the service refused rpc: actor 2 may not call 'HitRPC' on view 1001, which actor 1 controls"))
        << LogText(*b.world);
    EXPECT_EQ(Rejections(), 1u);
}

TEST_F(RoomPeers, ACallOpenToAnyonePlaysFromEitherPeerAndNamesItsSender) {
    JoinBoth();
    int id = Spawn(a);
    // b calls first, and both logs show its call first with 2 as the sender, even though the view
    // belongs to actor 1.
    b.room->FindView(id)->Rpc("CheerRPC");
    a.room->FindView(id)->Rpc("CheerRPC");
    Step();
    std::vector<std::string> expected = {"1001 Cheer from 2", "1001 Cheer from 1"};
    EXPECT_EQ(a.plays(), expected);
    EXPECT_EQ(b.plays(), expected);
    // Outside a call there is no sender, and 0 is no player's number.
    EXPECT_EQ(a.room->currentSender(), 0);
    EXPECT_EQ(Rejections(), 0u);
}

TEST_F(RoomPeers, AStreamFromAPeerThatDoesNotOwnTheViewIsRefused) {
    JoinBoth();
    int id = Spawn(a);
    b.Unit(id)->health = 1;
    // SendStreamNow puts the stream out at once, without waiting for the send rate and although b
    // does not own the view, so the service's own check is reached.
    b.room->SendStreamNow(*b.room->FindView(id));
    Step(2);
    EXPECT_NE(a.Unit(id)->health, 1);
    EXPECT_TRUE(Logged(*b.world, "Room: the service refused stream: actor 2 may not send a stream for view 1001, which actor 1 controls"))
        << LogText(*b.world);
    EXPECT_EQ(Rejections(), 1u);
}

TEST_F(RoomPeers, MalformedOrForeignMessagesAreRefusedAndGoNowhere) {
    JoinBoth();
    int id = Spawn(a);
    json position = {0, 0, 0};
    json rotation = {0, 0, 0, 1};
    // Each case is a name, a raw message from b and part of the reason expected. Most messages
    // differ from a proper one in a single point, so the reason shows which check answered.
    const std::vector<std::tuple<std::string, RoomMessage, std::string>> cases = {
        {"call on an unknown view", {"rpc", {{"viewId", 4242}, {"method", "CheerRPC"}, {"args", json::array()}}},
         "unknown view 4242"},
        {"call nothing declares", {"rpc", {{"viewId", id}, {"method", "TeleportRPC"}, {"args", json::array()}}},
         "no component declares the remote call 'TeleportRPC'"},
        {"call without a list", {"rpc", {{"viewId", id}, {"method", "CheerRPC"}, {"args", 3}}},
         "the arguments are not a list"},
        {"call without a view id", {"rpc", {{"method", "CheerRPC"}, {"args", json::array()}}}, "no view id"},
        {"stream for an unknown view", {"stream", {{"viewId", 3003}, {"values", json::array()}}}, "unknown view 3003"},
        {"destroy of another's object", {"destroy", {{"viewId", id}}},
         "actor 2 may not send a destroy for view 1001, which actor 1 controls"},
        {"creation in another's id block",
         {"instantiate", {{"template", "TestUnit"}, {"viewIds", {1005}}, {"position", position}, {"rotation", rotation}}},
         "actor 2 may not use view id 1005"},
        {"creation with the block's reserved id",
         {"instantiate", {{"template", "TestUnit"}, {"viewIds", {2000}}, {"position", position}, {"rotation", rotation}}},
         "actor 2 may not use view id 2000"},
        {"creation without a place",
         {"instantiate", {{"template", "TestUnit"}, {"viewIds", {2001}}, {"position", {0, 0}}, {"rotation", rotation}}},
         "no position and rotation"},
        {"scene load by a peer that is not the master", {"loadScene", {{"buildIndex", 1}}},
         "actor 2 is not the master client"},
        {"second connection", {"connect", {{"nickname", "Bob"}, {"gameVersion", "1.0"}}}, "already connected"},
        {"unknown message", {"teleport", json::object()}, "unknown message type 'teleport'"},
    };
    // Taken before the loop so that the end can show that no refused creation added an object to
    // a's world.
    size_t objectsA = a.world->objects().size();
    for (const auto& [name, message, reason] : cases) {
        SCOPED_TRACE(name);
        // Exactly one refusal per message is expected, so nothing is refused twice and nothing
        // slips by.
        size_t before = Rejections();
        // SendRaw passes over the client's own checks; through the normal methods several of these
        // messages would never leave it.
        b.room->SendRaw(message);
        Step();
        ASSERT_EQ(Rejections(), before + 1);
        EXPECT_NE(hub.core().rejections().back().find(reason), std::string::npos) << hub.core().rejections().back();
        EXPECT_TRUE(Logged(*b.world, "Room: the service refused " + message.type + ": " + reason)) << LogText(*b.world);
    }
    EXPECT_TRUE(a.plays().empty());
    EXPECT_TRUE(b.plays().empty());
    EXPECT_EQ(a.world->objects().size(), objectsA);
    EXPECT_EQ(a.world->activeSceneIndex(), 0);
    EXPECT_TRUE(a.room->FindView(id));

    // Before connecting, nothing but a connection passes.
    Peer c = MakePeer(3);
    // The view and the call both exist and the call is open to anyone, so the missing connection
    // is the only reason to refuse it.
    c.room->SendRaw({"rpc", {{"viewId", id}, {"method", "CheerRPC"}, {"args", json::array()}}});
    c.world->Step(kFrame);
    EXPECT_TRUE(Logged(*c.world, "Room: the service refused rpc: not connected"));
}

TEST_F(RoomPeers, AMalformedArgumentListIsRefusedByEveryReceiver) {
    JoinBoth();
    int id = Spawn(a);
    const std::vector<std::pair<json, std::string>> cases = {
        {json::array({"yes", 7}), "argument 1 should be true/false"},
        {json::array({true}), "expected 2 argument(s), got 1"},
        {json::array({true, 7.5}), "argument 2 should be a 32-bit integer"},
    };
    for (const auto& [args, reason] : cases) {
        SCOPED_TRACE(args.dump());
        // Passing the arguments as ready JSON skips the typed form of Rpc. The service requires a
        // list but does not check its contents, so the message goes through and each receiver
        // refuses it on its own.
        a.room->Rpc(*a.room->FindView(id), "HitRPC", args);
        Step();
        for (Peer* p : {&a, &b})
            EXPECT_TRUE(Logged(*p->world, "Room: remote call 'HitRPC' on view 1001 refused: TestUnit.HitRPC: " + reason))
                << LogText(*p->world);
    }
    EXPECT_TRUE(a.plays().empty());
    EXPECT_TRUE(b.plays().empty());
    EXPECT_EQ(b.Unit(id)->health, 100);
}

TEST_F(RoomPeers, CallsOutsideARoomOrOnLocalObjectsAreNotSent) {
    GameObject* local = a.world->CreateObject("Local");
    // This view was added by hand, not by a creation over the network, so the room does not know
    // it.
    auto* view = local->AddComponent<NetworkView>();
    view->Rpc("CheerRPC");
    EXPECT_TRUE(Logged(*a.world, "remote call 'CheerRPC' not sent: not in a room"));
    JoinBoth();
    // The same call now fails for another reason: the peer is in a room, but the object is not
    // part of it.
    view->Rpc("CheerRPC");
    EXPECT_TRUE(Logged(*a.world, "remote call 'CheerRPC' not sent: 'Local' is not a networked object"));
    EXPECT_EQ(Rejections(), 0u);
}

// ---- streams

TEST_F(RoomPeers, TheOwnersStreamArrivesAtTheOtherPeerInTypedOrder) {
    JoinBoth();
    a.room->serializationRate = 60;  // every frame
    b.room->serializationRate = 60;
    int id = Spawn(a);
    TestUnit* mine = a.Unit(id);
    TestUnit* copy = b.Unit(id);
    mine->health = 55;
    mine->swing = 0.25f;
    mine->stunned = true;
    mine->label = "charging";
    a.world->Step(kFrame);  // a writes its stream at the start of this frame
    // Only a has run, so the stream is on its way and b's copy still shows the starting value.
    EXPECT_EQ(copy->health, 100);
    b.world->Step(kFrame);  // b reads it at the start of this one
    EXPECT_EQ(copy->health, 55);
    EXPECT_EQ(copy->swing, 0.25f);
    EXPECT_TRUE(copy->stunned);
    EXPECT_EQ(copy->label, "charging");

    // The copy's own changes never travel back, and the owner is never overwritten.
    copy->health = 3;
    Step(2);
    EXPECT_EQ(mine->health, 55);
    // The owner's next stream replaced the 3 with 55, so a local change to a copy lasts only until
    // then.
    EXPECT_EQ(copy->health, 55);
    EXPECT_EQ(Rejections(), 0u);
}

TEST_F(RoomPeers, TheViewsObservedListSetsTheStreamOrder) {
    JoinBoth();
    a.room->serializationRate = 60;
    // The template's observed list names TestBadge first, although TestUnit is added first, so the
    // two orders can be told apart.
    int id = Spawn(a, "TestBadgeUnit");
    NetworkView* view = a.room->FindView(id);
    auto observers = view->Observers();
    ASSERT_EQ(observers.size(), 2u);
    // StreamObserver is the second base of these components, so its address may differ from the
    // component's own; the cast gives the pointer that Observers() returns.
    EXPECT_EQ(observers[0], static_cast<StreamObserver*>(view->GetComponent<TestBadge>()));
    EXPECT_EQ(observers[1], static_cast<StreamObserver*>(view->GetComponent<TestUnit>()));
    view->GetComponent<TestBadge>()->badge = 9;
    view->GetComponent<TestUnit>()->health = 44;
    Step();
    NetworkView* copy = b.room->FindView(id);
    // The stream holds the badge first and then the unit's four values. Had b read in component
    // order, health would have received the 9.
    EXPECT_EQ(copy->GetComponent<TestBadge>()->badge, 9);
    EXPECT_EQ(copy->GetComponent<TestUnit>()->health, 44);

    // With no list, every observer in component order.
    NetworkView* plain = a.room->FindView(Spawn(a));
    // Added after the unit, so it comes second. This view has no observed list, and the order in
    // which components were added decides.
    plain->gameObject()->AddComponent<TestBadge>();
    auto all = plain->Observers();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], static_cast<StreamObserver*>(plain->GetComponent<TestUnit>()));
}

TEST_F(RoomPeers, StreamsGoOutAtTheSendRate) {
    JoinBoth();
    int id = Spawn(a);
    // Lets the unit's creation and first sends pass, so that the count below covers steady sending
    // only.
    Step(10);
    TestUnit* copy = b.Unit(id);
    int before = copy->streamReads;
    Step(60);  // one second at ten sends a second
    // Ten sends a second is the rate here before a test changes it.
    EXPECT_EQ(copy->streamReads - before, 10);
    a.room->serializationRate = 30;
    Step(6);  // the send already planned at the old rate goes out first
    before = copy->streamReads;
    Step(60);
    EXPECT_EQ(copy->streamReads - before, 30);
}

TEST_F(RoomPeers, AStreamOfTheWrongLayoutLeavesTheReadersFieldsAlone) {
    JoinBoth();
    int id = Spawn(a);
    TestUnit* copy = b.Unit(id);
    // A text that no sender uses, so any read that got as far as the label would show.
    copy->label = "before";
    const std::vector<std::tuple<std::string, json, std::string>> cases = {
        {"int where the float should be",
         json::array({json::array({"i", 5}), json::array({"i", 6}), json::array({"b", true}), json::array({"s", "x"})}),
         "stream of view 1001 dropped at value 2: expected float, found int32"},
        {"too short", json::array({json::array({"i", 5}), json::array({"f", 0.5})}),
         "stream of view 1001 dropped at value 3: expected bool, the stream has only 2"},
        {"unknown type", json::array({json::array({"x", 5})}),
         "stream of view 1001 dropped: stream value 1: unknown type 'x'"},
    };
    for (const auto& [name, values, line] : cases) {
        SCOPED_TRACE(name);
        // a owns the view, so the service passes the stream on; it is b that finds the layout
        // wrong.
        a.room->SendRaw({"stream", {{"viewId", id}, {"values", values}}});
        // Only b is stepped. In a frame of its own, a could send a regular stream, and that would
        // overwrite the fields checked here.
        b.world->Step(kFrame);
        EXPECT_TRUE(Logged(*b.world, line)) << LogText(*b.world);
        // In the first case the leading int 5 is valid for health, yet health stays 100: nothing
        // is applied until everything fits.
        EXPECT_EQ(copy->health, 100);
        EXPECT_EQ(copy->label, "before");
    }
}

TEST_F(RoomPeers, TheMasterSpeaksForSceneViews) {
    JoinBoth();
    a.room->serializationRate = 60;
    // Both worlds loaded the lobby from the same content, so the board has id 7 in each without
    // any creation being sent.
    NetworkView* boardA = a.room->FindView(7);
    NetworkView* boardB = b.room->FindView(7);
    ASSERT_TRUE(boardA && boardB);
    EXPECT_TRUE(boardA->isSceneView());
    // A scene view has no creator among the players, so control goes with the master role, here
    // actor 1.
    EXPECT_TRUE(boardA->IsMine());
    EXPECT_FALSE(boardB->IsMine());
    boardA->GetComponent<TestUnit>()->label = "from the master";
    boardA->Rpc("HitRPC", false, int32_t{1});
    boardB->Rpc("HitRPC", false, int32_t{2});
    b.room->SendStreamNow(*boardB);
    Step();
    EXPECT_EQ(boardB->GetComponent<TestUnit>()->label, "from the master");
    EXPECT_EQ(a.plays(), std::vector<std::string>{"7 Hit 1"});
    EXPECT_EQ(b.plays(), std::vector<std::string>{"7 Hit 1"});
    // One for b's call and one for b's stream; the master's own call and streams passed.
    EXPECT_EQ(Rejections(), 2u);
    EXPECT_EQ(boardA->GetComponent<TestUnit>()->label, "from the master");
}

// ---- leaving

TEST_F(RoomPeers, DisconnectTellsTheOtherPeerAndPassesTheMasterRole) {
    JoinBoth();
    int ours = Spawn(a);
    int theirs = Spawn(b);
    a.room->Disconnect();
    // The client's state changes at once, while the notice to listeners waits for the next frame,
    // so code that runs straight after Disconnect already sees itself offline.
    EXPECT_EQ(a.room->disconnects, 1);
    EXPECT_FALSE(a.room->connected());
    EXPECT_FALSE(a.room->inRoom());
    EXPECT_EQ(a.room->localActorNumber(), 0);
    EXPECT_TRUE(a.events().empty());  // the notice comes in the frame loop
    Step();
    EXPECT_EQ(a.events(), std::vector<std::string>{"Disconnected DisconnectByClientLogic"});
    // The departure is reported before the change of master, so a listener that handles the second
    // no longer counts the old one.
    EXPECT_EQ(b.events(), (std::vector<std::string>{"PlayerLeft 1", "MasterSwitched 2"}));
    EXPECT_TRUE(b.room->isMasterClient());
    EXPECT_EQ(b.room->playerCount(), 1);
    EXPECT_EQ(b.room->countOfPlayersOnline(), 1);
    // One more frame passes before the objects are looked up.
    Step();
    // The leaver's objects leave with it; the stayer's stay.
    EXPECT_FALSE(b.room->FindView(ours));
    EXPECT_TRUE(b.room->FindView(theirs));
    // A second call still counts, and says nothing more.
    a.room->Disconnect();
    Step();
    EXPECT_EQ(a.room->disconnects, 2);
    // The counter went up, but with no connection to end there is no second notice.
    EXPECT_EQ(a.events().size(), 1u);
}

TEST_F(RoomPeers, CallsStillOnTheWayAreDroppedByAPeerThatLeaves) {
    JoinBoth();
    int id = Spawn(a);
    a.room->FindView(id)->Rpc("HitRPC", false, int32_t{5});
    // The call above is already with the service, but a has not run a frame since, so its own copy
    // of the call is still waiting when it leaves.
    a.room->LeaveRoom();
    // Leaving a room keeps the connection, so LeftRoom is the only notice that a gets.
    EXPECT_TRUE(a.room->connected());
    Step();
    EXPECT_TRUE(a.Unit(id)->played.empty());
    EXPECT_EQ(a.events(), std::vector<std::string>{"LeftRoom"});
    // The stayer was still in the room when the call was made.
    EXPECT_EQ(b.plays(), std::vector<std::string>{"1001 Hit 5"});
    EXPECT_EQ(b.events(), (std::vector<std::string>{"PlayerLeft 1", "MasterSwitched 2"}));
}

TEST_F(RoomPeers, AClientThatGoesAwayCountsAsLeaving) {
    JoinBoth();
    // Replacing the client destroys the old one, which leaves the room without any call to
    // Disconnect. From here on b.room points to a dead object and must not be used.
    b.world->services().SetRoom(std::make_unique<RoomClient>());
    a.world->Step(kFrame);
    EXPECT_EQ(a.events(), std::vector<std::string>{"PlayerLeft 2"});
    EXPECT_EQ(a.room->countOfPlayersOnline(), 1);
    b.world.reset();
    // The world held only an offline client by then, so its end causes no second departure.
    a.world->Step(kFrame);
    EXPECT_EQ(a.room->playerCount(), 1);
}

TEST_F(RoomPeers, ConnectingAgainRightAfterADisconnectKeepsTheNewConnection) {
    JoinBoth();
    a.room->Disconnect();
    // Connecting is possible again at once, before the disconnect notice has been delivered. When
    // that notice comes, it must not tear down the new connection.
    EXPECT_TRUE(a.room->Connect("Ann", "1.0"));
    Step();
    EXPECT_TRUE(a.room->connected());
    // Both notices arrive in one frame, in the order of the calls.
    EXPECT_EQ(a.events(), (std::vector<std::string>{"Disconnected DisconnectByClientLogic", "ConnectedToMaster"}));
    a.room->JoinRandomOrCreateRoom();  // b's room has a free place again
    Step();
    EXPECT_EQ(a.room->roomName(), b.room->roomName());
    EXPECT_EQ(a.room->localActorNumber(), 3);  // actor numbers are never reused in a room
    // b became master when a left and keeps the role when a returns.
    EXPECT_FALSE(a.room->isMasterClient());
}

// ---- scenes

TEST_F(RoomPeers, TheMastersSceneLoadLoadsOnEveryPeerThatSyncs) {
    struct Case {
        const char* name;
        // A load spreads only if the master makes it with its own flag set, and then only to peers
        // whose flag is set too. In all other cases it stays with the peer that asked.
        bool masterSyncs, otherSyncs;
        bool masterCalls;
        int expectedA, expectedB;
    };
    const std::vector<Case> cases = {
        {"both sync, master loads", true, true, true, 1, 1},
        {"the other does not sync", true, false, true, 1, 0},
        {"the master does not sync", false, true, true, 1, 0},
        {"the other loads alone", true, true, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left either world in the arena, so both start again from the
        // lobby.
        a.world->LoadSceneNow(0);
        b.world->LoadSceneNow(0);
        // The room lasts through the loop, so only the first case has to join.
        if (!a.room->inRoom()) JoinBoth();
        a.room->automaticallySyncScene = c.masterSyncs;
        b.room->automaticallySyncScene = c.otherSyncs;
        (c.masterCalls ? a : b).room->LoadSceneSynced(1);
        Step(2);
        // expectedA is 0 or 1, the build index, and serves here as a condition to choose the name.
        EXPECT_EQ(a.world->activeSceneName(), c.expectedA ? "TestArena" : "TestLobby");
        EXPECT_EQ(b.world->activeSceneIndex(), c.expectedB);
    }
    // The load by the peer that is not the master was not refused either, so its client never sent
    // it.
    EXPECT_EQ(Rejections(), 0u);
}

TEST_F(RoomPeers, ObjectsCreatedInTheNewSceneSurviveTheOtherPeersLoad) {
    JoinBoth();
    a.room->automaticallySyncScene = b.room->automaticallySyncScene = true;
    a.room->LoadSceneSynced(1);
    // Only a moves on, so that b falls behind and finds everything below waiting at once.
    a.world->Step(kFrame);
    ASSERT_EQ(a.world->activeSceneIndex(), 1);
    int id = a.room->NetworkInstantiate("TestUnit", {}, Quaternion::identity())->GetComponent<NetworkView>()->viewId;
    a.room->FindView(id)->Rpc("HitRPC", false, int32_t{1});
    // b finds the load, the creation and the call waiting; the load goes first.
    b.world->Step(kFrame);
    EXPECT_EQ(b.world->activeSceneIndex(), 1);
    // The creation is held back until the load is done. Built in the same frame, the object would
    // belong to the old scene and be destroyed with it.
    EXPECT_FALSE(b.room->FindView(id));
    b.world->Step(kFrame);
    ASSERT_TRUE(b.room->FindView(id));
    // The call waited behind the creation it depends on and was not lost.
    EXPECT_EQ(b.plays(), std::vector<std::string>{"1001 Hit 1"});
    EXPECT_FALSE(b.room->FindView(7));  // the lobby's board went with the lobby
}

TEST_F(RoomPeers, ASceneRemoteCallLoadsTheSceneOnceOnEveryPeer) {
    JoinBoth();
    a.room->automaticallySyncScene = b.room->automaticallySyncScene = true;
    // This template keeps itself through scene loads, so its view can still be looked up
    // afterwards.
    int id = Spawn(a, "TestKeptUnit");
    // Both peers play this and ask for scene 1, and b also gets the master's load, so it has two
    // reasons to load the arena.
    a.room->FindView(id)->Rpc("LoadArenaRPC");
    Step(4);
    for (Peer* p : {&a, &b}) {
        EXPECT_EQ(p->world->activeSceneIndex(), 1);
        // One entry means one load: a second would have reset the scene after play in it had
        // begun.
        EXPECT_EQ(p->events(), std::vector<std::string>{"SceneLoaded 1"});
        EXPECT_TRUE(p->room->FindView(id));
    }
}

TEST_F(RoomPeers, APlayerWhoJoinsLaterLoadsTheRoomsScene) {
    ConnectBoth();
    a.room->automaticallySyncScene = b.room->automaticallySyncScene = true;
    a.room->JoinRandomOrCreateRoom();
    Step();
    // b is not in the room yet and learns of the scene only by joining.
    a.room->LoadSceneSynced(1);
    Step();
    int id = Spawn(a);
    b.room->JoinRandomOrCreateRoom();
    Step();
    // The first frame in the room loads the scene, and the room's objects follow in the next, just
    // as for a peer that was there all along.
    EXPECT_EQ(b.world->activeSceneIndex(), 1);
    EXPECT_FALSE(b.room->FindView(id));  // waits for the load
    Step();
    EXPECT_TRUE(b.room->FindView(id));
}

}  // namespace

// ---- numbers past what the client's fields hold

TEST_F(RoomPeers, ANumberPastTheIntRangeIsNeverNarrowedIntoAnotherScene) {
    JoinBoth();
    // Switched on so that b would follow a valid load; without it the test would pass whatever the
    // number became.
    b.room->automaticallySyncScene = true;
    // 2^32 + 1 would narrow to scene 1.
    a.room->SendRaw({"loadScene", {{"buildIndex", 4294967297LL}}});
    Step(2);
    EXPECT_EQ(b.world->activeSceneIndex(), 0);
}

TEST_F(RoomPeers, ACreationAtAPlacePastTheFloatRangeIsRefused) {
    JoinBoth();
    a.room->SendRaw({"instantiate",
                     {{"template", "TestUnit"},
                      {"viewIds", {1001}},
                      {"position", {1e300, 0, 0}},
                      {"rotation", {0, 0, 0, 1}}}});
    // 1e300 is a proper JSON number and id 1001 belongs to a's block, so the service passes the
    // message and b is the one to refuse it.
    Step(2);
    EXPECT_EQ(b.room->FindView(1001), nullptr);
    // A place that does not fit in floats is treated like a missing one.
    EXPECT_TRUE(Logged(*b.world, "cannot create 'TestUnit' from actor 1: the message is incomplete"));
}

TEST_F(RoomPeers, APeerCreatesNoMoreThanItsShareOfObjects) {
    JoinBoth();
    // The limit belongs to the receiving client. Only b's is lowered, so a still creates all three
    // objects in its own world.
    b.room->maxCreationsPerPeer = 2;
    for (int i = 0; i < 3; ++i) Spawn(a);
    EXPECT_NE(b.room->FindView(1001), nullptr);
    EXPECT_NE(b.room->FindView(1002), nullptr);
    // With a limit of 2, ids 1001 and 1002 are taken in and the third creation is refused.
    EXPECT_EQ(b.room->FindView(1003), nullptr);
    EXPECT_TRUE(Logged(*b.world, "refused the creation of 'TestUnit' from actor 1: that actor has created 2"));
}

TEST(RoomRpcLists, AListLongerThanAnyCallCarriesIsRefusedBeforeItIsDecoded) {
    std::vector<float> huge;
    // The list is valid in type, two million ints for a list of floats, so only its length can
    // make this fail.
    EXPECT_FALSE(detail::RpcValue(json(std::vector<int>(2'000'000, 1)), huge));
    // Nothing was stored before the refusal, so an oversized list costs no memory in the target.
    EXPECT_TRUE(huge.empty());
    // A list of ordinary length still decodes into the same vector after the refusal.
    EXPECT_TRUE(detail::RpcValue(json(std::vector<float>(20, 1.0f)), huge));
    EXPECT_EQ(huge.size(), 20u);
}
