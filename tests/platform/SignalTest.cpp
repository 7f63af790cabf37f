// The multicast that lower layers emit and higher layers connect to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Signal.hpp"

// A slot gets an id from connect, hears each emit in the order it was connected, and is dropped by
// passing that id to disconnect or by clear. The tests count calls or collect what the slots
// heard, then check size or empty to see that the list agrees. The later ones change the list, or
// emit again, from inside a running slot.
TEST(Signal, AnEmitWithNothingConnectedDoesNothing) {
    Signal<int> s;
    EXPECT_TRUE(s.empty());
    s.emit(3);
    // A null slot is not stored and gives id 0, so 0 never names a live slot; disconnect(0) below
    // is false for that reason.
    EXPECT_EQ(s.connect(nullptr), 0u);
    EXPECT_TRUE(s.empty());
}

TEST(Signal, SlotsAreCalledInTheOrderTheyWereConnectedWithTheEmittedArguments) {
    Signal<const std::string&, int> s;
    std::vector<std::string> heard;
    s.connect([&](const std::string& what, int n) { heard.push_back("a:" + what + std::to_string(n)); });
    s.connect([&](const std::string& what, int n) { heard.push_back("b:" + what + std::to_string(n)); });
    s.emit("hit", 7);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:hit7", "b:hit7"}));
    EXPECT_EQ(s.size(), 2u);
}

TEST(Signal, ADisconnectedSlotIsNoLongerCalledAndItsIdIsSpent) {
    Signal<> s;
    int a = 0, b = 0;
    const auto ida = s.connect([&] { ++a; });
    s.connect([&] { ++b; });
    EXPECT_TRUE(s.disconnect(ida));
    EXPECT_FALSE(s.disconnect(ida));
    EXPECT_FALSE(s.disconnect(0));
    s.emit();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    s.clear();
    s.emit();
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(s.empty());
}

TEST(Signal, ASlotMayDisconnectItselfOrALaterOneAndConnectAnotherWhileBeingCalled) {
    Signal<> s;
    std::vector<char> calls;
    // Declared before the slots because the first lambda reads both by reference, and later is
    // filled in only after that lambda is connected.
    Signal<>::Id self = 0, later = 0;
    self = s.connect([&] {
        calls.push_back('a');
        s.disconnect(self);
        s.disconnect(later);
        s.connect([&] { calls.push_back('n'); });
    });
    later = s.connect([&] { calls.push_back('l'); });
    s.emit();  // the later one is gone before its turn; the new one waits for the next emit
    EXPECT_EQ(calls, (std::vector<char>{'a'}));
    s.emit();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'n'}));
    EXPECT_EQ(s.size(), 1u);
}

TEST(Signal, AnEmitFromInsideASlotReachesEveryoneAndLeavesTheListWhole) {
    Signal<int> s;
    std::vector<int> heard;
    s.connect([&](int n) {
        heard.push_back(n);
        // Each nested emit finishes before the outer one goes on; 2 leads to 1, then 0, where the
        // chain stops.
        if (n > 0) s.emit(n - 1);
    });
    s.emit(2);
    EXPECT_EQ(heard, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(s.size(), 1u);
}
