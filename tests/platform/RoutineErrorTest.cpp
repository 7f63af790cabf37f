// A routine that throws ends and is logged with its host; the frame goes on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"
#include "tests/support/RoutineErrors.hpp"

namespace {

// Throws from a routine in two places, after a wait and in its very first step, and checks what
// the world does with the exception. ExpectRoutineErrors gives back the logged lines, while the
// handle, tick count and update counters show that the routine ended and its neighbours went on.
// Each test makes the collector before the world, so it also outlives it.
constexpr float kFrame = 1.0f / 60.0f;

class Host : public Component {};

// Counts its late updates, and throws from a routine when told.
class Thrower : public Component {
public:
    int updates = 0, lateUpdates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    Routine ThrowNextFrame() {
        co_await NextFrame();
        throw std::runtime_error("no target");
    }
};

Routine Ticker(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

TEST(RoutineErrors, AThrowingRoutineEndsIsLoggedWithItsHostAndTheFrameGoesOn) {
    ExpectRoutineErrors expected;
    World w;
    GameObject* holder = w.CreateObject("Battle");
    GameObject* unit = w.CreateObject("Wolf", holder);
    auto* thrower = unit->AddComponent<Thrower>();
    auto* later = w.CreateObject("Later")->AddComponent<Thrower>();
    GameObject* doomed = w.CreateObject("Doomed");
    int ticks = 0;
    RoutineHandle bad = thrower->StartRoutine(thrower->ThrowNextFrame());
    later->StartRoutine(Ticker(&ticks));
    w.Step(kFrame);
    w.Destroy(doomed);
    w.Step(kFrame);  // the routine throws in this frame
    EXPECT_FALSE(w.IsRunning(bad));
    // One tick comes from inside StartRoutine and one from each of the two steps: 1 + 2 = 3.
    EXPECT_EQ(ticks, 3) << "the other routines ran";
    EXPECT_EQ(later->lateUpdates, 2) << "the late update ran";
    EXPECT_EQ(w.Find("Doomed"), nullptr) << "the destroys ran";
    // An ASSERT, since the lines below index element 0 and must not run on an empty list.
    ASSERT_EQ(expected.lines().size(), 1u);
    EXPECT_NE(expected.lines()[0].find("Battle/Wolf"), std::string::npos) << expected.lines()[0];
    EXPECT_NE(expected.lines()[0].find("no target"), std::string::npos) << expected.lines()[0];
    ASSERT_FALSE(w.services().logLines.empty());
    EXPECT_EQ(w.services().logLines.back(), expected.lines()[0]);
    w.Step(kFrame);
    // Three steps, three updates: the exception ends the routine, not its host.
    EXPECT_EQ(thrower->updates, 3) << "its host goes on";
}

TEST(RoutineErrors, AFirstStepThatThrowsIsLoggedAndStartRoutineReturns) {
    ExpectRoutineErrors expected;
    World w;
    auto* host = w.CreateObject("Host")->AddComponent<Host>();
    auto throwsAtOnce = []() -> Routine {
        throw std::logic_error("bad spell table");
        // Never reached, but it makes the lambda a coroutine. Without it the throw would leave the
        // call itself, before StartRoutine was entered.
        co_return;
    };
    RoutineHandle h = host->StartRoutine(throwsAtOnce());
    EXPECT_FALSE(w.IsRunning(h));
    ASSERT_EQ(expected.lines().size(), 1u);
    EXPECT_NE(expected.lines()[0].find("bad spell table"), std::string::npos);
}

}  // namespace
