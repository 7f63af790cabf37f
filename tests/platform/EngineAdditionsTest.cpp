// The engine pieces the later subsystems lean on: sibling order, the wall clock, immediate
// destroys, the small maths and the app's settings.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/MapController.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/WallClock.hpp"
#include "tests/support/GameWorld.hpp"

namespace {

// Exercises separate engine behaviours, each test building the small World, Services or clock it
// needs. Sibling moves are judged by turning a parent's children into a list of names and
// comparing the whole order at once. The settings tests write settings.json into a fresh directory
// before creating the Services or World that reads it. Time is supplied by the tests through a
// settable clock or a list of pass times, except where the system clock itself is checked.
std::vector<std::string> ChildNames(const GameObject* parent) {
    std::vector<std::string> out;
    for (const GameObject* c : parent->children()) out.push_back(c->name);
    return out;
}

// ---------------------------------------------------------------- sibling order

struct SiblingCase {
    const char* what;
    std::string moved;
    // Since -1 and -2 are taken as markers, the case for an index below zero uses -7, which does
    // reach SetSiblingIndex.
    int index;  // -1: first, -2: last, else SetSiblingIndex(index)
    std::vector<std::string> order;
};

class EngineSiblingOrder : public testing::TestWithParam<SiblingCase> {};

// The index is the child's final place, counted with the child already taken out. Moving A to 2 in
// A, B, C, D leaves B, C, D and puts A after C, giving B, C, A, D.
TEST_P(EngineSiblingOrder, MovesOneChildAndKeepsTheOthersInTheirOrder) {
    const SiblingCase& c = GetParam();
    World w;
    GameObject* list = w.CreateObject("List");
    for (const char* n : {"A", "B", "C", "D"}) w.CreateObject(n, list);
    GameObject* moved = list->Find(c.moved);
    ASSERT_NE(moved, nullptr);
    if (c.index == -1)
        moved->SetAsFirstSibling();
    else if (c.index == -2)
        moved->SetAsLastSibling();
    else
        moved->SetSiblingIndex(c.index);
    EXPECT_EQ(ChildNames(list), c.order) << c.what;
    // The expected index comes from the expected order and not from the requested one, because
    // requests are clamped: asking for 99 puts B at 3, and asking for -7 puts C at 0.
    int expectedIndex = static_cast<int>(std::find(c.order.begin(), c.order.end(), c.moved) - c.order.begin());
    EXPECT_EQ(moved->siblingIndex(), expectedIndex) << c.what;
    // Looking the child up by that index must lead back to the same object, so siblingIndex and
    // GetChild have to agree.
    EXPECT_EQ(list->GetChild(static_cast<size_t>(expectedIndex)), moved) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineSiblingOrder,
    testing::Values(SiblingCase{"last to first", "D", -1, {"D", "A", "B", "C"}},
                    SiblingCase{"first to last", "A", -2, {"B", "C", "D", "A"}},
                    SiblingCase{"forward", "A", 2, {"B", "C", "A", "D"}},
                    SiblingCase{"backward", "D", 1, {"A", "D", "B", "C"}},
                    SiblingCase{"to its own place", "B", 1, {"A", "B", "C", "D"}},
                    SiblingCase{"past the end is last", "B", 99, {"A", "C", "D", "B"}},
                    SiblingCase{"below zero is first", "C", -7, {"C", "A", "B", "D"}},
                    SiblingCase{"first already first", "A", -1, {"A", "B", "C", "D"}}));

TEST(EngineSiblingOrderLookups, ChildOrderMovesButCreationOrderLookupsDoNot) {
    World w;
    GameObject* list = w.CreateObject("List");
    for (const char* n : {"A", "B", "C"}) w.CreateObject(n, list)->tag = "Row";
    list->Find("C")->SetAsFirstSibling();
    EXPECT_EQ(ChildNames(list), (std::vector<std::string>{"C", "A", "B"}));
    std::vector<std::string> tagged;
    // The tag lookup still gives A, B, C after C was moved to the front, so code that needs the
    // visible order must go through children() instead.
    for (GameObject* g : w.FindGameObjectsWithTag("Row")) tagged.push_back(g->name);
    EXPECT_EQ(tagged, (std::vector<std::string>{"A", "B", "C"}));
}

TEST(EngineSiblingOrderLookups, ARootObjectKeepsItsPlace) {
    World w;
    GameObject* a = w.CreateObject("A");
    w.CreateObject("B");
    // Neither call may reorder the roots: A was created first and stays at index 0, even when
    // asked to go last or to index 5.
    a->SetAsLastSibling();
    a->SetSiblingIndex(5);
    EXPECT_EQ(a->siblingIndex(), 0);
    ASSERT_EQ(w.RootObjects().size(), 2u);
    EXPECT_EQ(w.RootObjects()[0], a);
}

// ---------------------------------------------------------------- wall clock

TEST(WallClock, ASettableClockStandsWhereItIsPut) {
    using namespace std::chrono;
    SettableWallClock clock;
    clock.now = WallClock::TimePoint(seconds(1767268800));  // 2026-01-01 12:00 UTC
    // Hours convert to seconds without loss, so the offset reads back as 2 * 3600 = 7200.
    clock.offset = hours(2);
    EXPECT_EQ(clock.UtcNow().time_since_epoch().count(), 1767268800);
    EXPECT_EQ(clock.LocalOffset(), seconds(7200));
    // The clock moves only when now is changed: 1767268800 + 90 = 1767268890.
    clock.now += seconds(90);
    EXPECT_EQ(clock.UtcNow().time_since_epoch().count(), 1767268890);
}

TEST(WallClock, TheServicesUseTheClockTheyAreGiven) {
    using namespace std::chrono;
    Services s("");
    auto settable = std::make_unique<SettableWallClock>();
    // The raw pointer is taken before ownership moves into the Services. Moving a unique_ptr does
    // not move the object, so the handle still steers the clock for as long as the Services keep
    // it.
    SettableWallClock* handle = settable.get();
    handle->now = WallClock::TimePoint(seconds(1000));
    handle->offset = seconds(-3600);
    s.SetWallClock(std::move(settable));
    EXPECT_EQ(s.wallClock().UtcNow().time_since_epoch().count(), 1000);
    // Changing the clock after handing it over must show through wallClock(), so the Services have
    // to read the clock on each request and not keep an old time.
    handle->now += seconds(5);
    EXPECT_EQ(s.wallClock().UtcNow().time_since_epoch().count(), 1005);
    EXPECT_EQ(s.wallClock().LocalOffset(), seconds(-3600));
}

TEST(WallClock, TheSystemClockIsUtcAndItsOffsetIsTheTimeZones) {
    WallClock clock;
    // The wall clock is read between two calls to time(), which gives a lower and an upper limit
    // without assuming any particular date.
    std::time_t before = std::time(nullptr);
    int64_t now = clock.UtcNow().time_since_epoch().count();
    std::time_t after = std::time(nullptr);
    EXPECT_GE(now, static_cast<int64_t>(before));
    // time() reads the kernel's coarse clock, which turns its second up to a tick after the
    // fine one the wall clock reads: across a second's boundary it can still say the last one.
    EXPECT_LE(now, static_cast<int64_t>(after) + 1);
    // Offsets on Earth run from UTC-12 to UTC+14.
    EXPECT_GE(clock.LocalOffset().count(), -12 * 3600);
    EXPECT_LE(clock.LocalOffset().count(), 14 * 3600);
}


// ---------------------------------------------------------------- the app's settings

TEST(DeviceSettings, TheTouchScreenSwitchComesFromTheSettingsFile) {
    struct Case {
        const char* file;  // nullptr: no settings file
        bool touchScreen;
        bool logged;
    };
    const Case cases[] = {
        {nullptr, false, false},
        {R"({"cloudUrl": "http://127.0.0.1:1"})", false, false},
        {R"({"touchScreen": true})", true, false},
        {R"({"touchScreen": false})", false, false},
        // Not a switch: said in the log, and the default stands.
        {R"({"touchScreen": "yes"})", false, true},
    };
    for (const Case& c : cases) {
        // The file's text labels a failure with its case; the null check is needed because the
        // first case has no text to stream.
        SCOPED_TRACE(c.file ? c.file : "no file");
        const std::filesystem::path dir = FreshTestDir();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the Services are created.
        if (c.file) std::ofstream(dir / "settings.json") << c.file;
        Services s(dir);
        EXPECT_EQ(s.settings.touchScreen, c.touchScreen);
        bool logged = false;
        // Only lines that mention touchScreen count, so other log lines can't upset the cases that
        // expect silence.
        for (const std::string& line : s.logLines) logged = logged || line.find("touchScreen") != std::string::npos;
        EXPECT_EQ(logged, c.logged);
        // With an error code the removal reports failure instead of throwing, so a cleanup problem
        // does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

TEST(DeviceSettings, TheWorldMapAsksTheSettingsWhetherTheScreenTakesTouches) {
    for (const bool touch : {false, true}) {
        const std::filesystem::path dir = FreshTestDir();
        std::ofstream(dir / "settings.json") << (touch ? R"({"touchScreen": true})" : R"({"touchScreen": false})");
        WorldOptions o;
        o.dataDir = dir;
        World w(o);
        auto* map = w.CreateObject("Map")->AddComponent<MapController>();
        // The field starts as the opposite of the setting, so a match after the step shows that
        // the component set it, for true and for false alike.
        map->touchScreen = !touch;
        w.Step(1.0f / 60.0f);
        EXPECT_EQ(map->touchScreen, touch);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

TEST(DrawPacer, DrawsAtMostAtTheTargetFrameRate) {
    World w;
    World::Scope scope(w);
    struct Case {
        int fps;
        // These are points in time and not durations, and each case starts again from 0.
        std::vector<double> passes;  // seconds
        std::vector<bool> drawn;
    };
    // At 30 a second the gap is about 0.0333 s: after the draw at 0.0, the passes at 0.01 and 0.03
    // are too early and 0.034 draws; 0.05 is too early again and 0.07 draws. At 60 the gap is
    // about 0.0167 s, so 0.016 is refused and 0.017 draws.
    const Case cases[] = {
        // No rate set: every pass draws.
        {-1, {0.0, 0.002, 0.004}, {true, true, true}},
        // 30 a second: a frame at most every 1/30 s.
        {30, {0.0, 0.01, 0.03, 0.034, 0.05, 0.07}, {true, false, false, true, false, true}},
        {60, {0.0, 0.016, 0.017, 0.02}, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        Application::targetFrameRate = c.fps;
        // A new pacer for each case keeps the last draw time of one case from holding back the
        // first pass of the next, which must always draw.
        DrawPacer pacer;
        std::vector<bool> drawn;
        for (double t : c.passes) drawn.push_back(pacer.Due(t));
        EXPECT_EQ(drawn, c.drawn);
    }
}

}  // namespace
