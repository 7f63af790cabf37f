// The engine pieces the later subsystems lean on: sibling order, the wall clock, immediate
// destroys, the small maths and the app's settings.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/WallClock.hpp"

namespace {

std::vector<std::string> ChildNames(const GameObject* parent) {
    std::vector<std::string> out;
    for (const GameObject* c : parent->children()) out.push_back(c->name);
    return out;
}

// ---------------------------------------------------------------- sibling order

struct SiblingCase {
    const char* what;
    std::string moved;
    int index;  // -1: first, -2: last, else SetSiblingIndex(index)
    std::vector<std::string> order;
};

class EngineSiblingOrder : public testing::TestWithParam<SiblingCase> {};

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
    int expectedIndex = static_cast<int>(std::find(c.order.begin(), c.order.end(), c.moved) - c.order.begin());
    EXPECT_EQ(moved->siblingIndex(), expectedIndex) << c.what;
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
    for (GameObject* g : w.FindGameObjectsWithTag("Row")) tagged.push_back(g->name);
    EXPECT_EQ(tagged, (std::vector<std::string>{"A", "B", "C"}));
}

TEST(EngineSiblingOrderLookups, ARootObjectKeepsItsPlace) {
    World w;
    GameObject* a = w.CreateObject("A");
    w.CreateObject("B");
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
    clock.offset = hours(2);
    EXPECT_EQ(clock.UtcNow().time_since_epoch().count(), 1767268800);
    EXPECT_EQ(clock.LocalOffset(), seconds(7200));
    clock.now += seconds(90);
    EXPECT_EQ(clock.UtcNow().time_since_epoch().count(), 1767268890);
}

TEST(WallClock, TheServicesUseTheClockTheyAreGiven) {
    using namespace std::chrono;
    Services s("");
    auto settable = std::make_unique<SettableWallClock>();
    SettableWallClock* handle = settable.get();
    handle->now = WallClock::TimePoint(seconds(1000));
    handle->offset = seconds(-3600);
    s.SetWallClock(std::move(settable));
    EXPECT_EQ(s.wallClock().UtcNow().time_since_epoch().count(), 1000);
    handle->now += seconds(5);
    EXPECT_EQ(s.wallClock().UtcNow().time_since_epoch().count(), 1005);
    EXPECT_EQ(s.wallClock().LocalOffset(), seconds(-3600));
}

TEST(WallClock, TheSystemClockIsUtcAndItsOffsetIsTheTimeZones) {
    WallClock clock;
    std::time_t before = std::time(nullptr);
    int64_t now = clock.UtcNow().time_since_epoch().count();
    std::time_t after = std::time(nullptr);
    EXPECT_GE(now, static_cast<int64_t>(before));
    EXPECT_LE(now, static_cast<int64_t>(after));
    // Offsets on Earth run from UTC-12 to UTC+14.
    EXPECT_GE(clock.LocalOffset().count(), -12 * 3600);
    EXPECT_LE(clock.LocalOffset().count(), 14 * 3600);
}

}  // namespace
