// A routine awaiting another: the sub-routine's first step runs at once, the caller goes on in
// the step the sub-routine ends, and the pair ends as one (host, ties, a throw).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/World.hpp"
#include "tests/support/RoutineErrors.hpp"

namespace {

// One step lasts a sixtieth of a second, so Wait(0.5) spans 30 steps.
constexpr float kFrame = 1.0f / 60.0f;

class Host : public Component {};

using Log = std::vector<std::string>;

// Counts the frames torn down.
struct FrameProbe {
    int* freed;
    explicit FrameProbe(int* f) : freed(f) {}
    // A copy would count the same frame twice on destruction.
    FrameProbe(const FrameProbe&) = delete;
    // The probe is a local of the routine, so this runs when the body is left, by its end or by a
    // throw, and also when a suspended frame is destroyed.
    ~FrameProbe() { ++*freed; }
};

// Notes each step with the frame it ran in.
std::string At(World& w, const std::string& what) { return what + "@" + std::to_string(w.frameCount()); }

// With frames at 0 the loop never awaits and both notes land in the same step. The pointers are
// copied into the routine's frame, so what they point at must outlive the routine.
Routine Inner(World* w, Log* log, int* freed, int frames) {
    FrameProbe probe(freed);
    log->push_back(At(*w, "inner first"));
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    log->push_back(At(*w, "inner last"));
}

// Two sub-routines in a row: the second must start in the very step the first one ends, which the
// frame numbers in the log show.
Routine Middle(World* w, Log* log, int* freed) {
    FrameProbe probe(freed);
    log->push_back(At(*w, "middle first"));
    co_await Inner(w, log, freed, 1);
    log->push_back(At(*w, "middle between"));
    co_await Inner(w, log, freed, 2);
    log->push_back(At(*w, "middle last"));
}

Routine Outer(World* w, Log* log, int* freed) {
    FrameProbe probe(freed);
    log->push_back(At(*w, "outer first"));
    co_await Middle(w, log, freed);
    log->push_back(At(*w, "outer after"));
    co_await Wait(0.5);
    log->push_back(At(*w, "outer last"));
}

// The log and the counter are declared before the world and so are destroyed after it. A frame
// torn down together with the world can still write to its counter.
class SubRoutines : public testing::Test {
protected:
    Log log;
    int freed = 0;
    World w;
    GameObject* object = w.CreateObject("Host");
    Host* host = object->AddComponent<Host>();
};

TEST_F(SubRoutines, RunTheirFirstStepAtOnceAndResumeTheCallerInTheStepTheyEnd) {
    RoutineHandle h = host->StartRoutine(Outer(&w, &log, &freed));
    EXPECT_EQ(log, (Log{"outer first@0", "middle first@0", "inner first@0"}));
    w.Run(4, kFrame);
    // Inner(1) starts in frame 0 and ends in frame 1, where Middle at once starts Inner(2). That
    // one ends in frame 3, and Middle and Outer both go on in frame 3 too, with no frame lost per
    // level.
    EXPECT_EQ(log, (Log{"outer first@0", "middle first@0", "inner first@0", "inner last@1", "middle between@1",
                        "inner first@1", "inner last@3", "middle last@3", "outer after@3"}));
    // Two Inner frames and one Middle frame; Outer is still in its Wait and counts as the fourth
    // later.
    EXPECT_EQ(freed, 3) << "each sub-routine's frame goes when its caller goes on";
    EXPECT_TRUE(w.IsRunning(h));
    w.Run(30, kFrame);
    // The wait began in frame 3 and takes 30 steps, hence 33.
    EXPECT_EQ(log.back(), "outer last@33");
    EXPECT_FALSE(w.IsRunning(h));
    EXPECT_EQ(freed, 4);
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST_F(SubRoutines, OneWithoutAWaitFinishesInsideItsCallersStep) {
    auto caller = [](World* world, Log* out, int* frames) -> Routine {
        co_await Inner(world, out, frames, 0);
        out->push_back(At(*world, "caller after"));
    };
    RoutineHandle h = host->StartRoutine(caller(&w, &log, &freed));
    EXPECT_EQ(log, (Log{"inner first@0", "inner last@0", "caller after@0"}));
    EXPECT_FALSE(w.IsRunning(h));
    // Only Inner holds a probe here; the caller has none.
    EXPECT_EQ(freed, 1);
}

// Waits in a sub-routine tied to a target of its own.
Routine TiedInner(GameObject* target, int* freed) {
    FrameProbe probe(freed);
    co_await TieTo(target);
    // This loop has no end of its own, so the caller could go on only if ending the sub-routine
    // from outside were mistaken for its finishing.
    for (;;) co_await NextFrame();
}

Routine TiedOuter(GameObject* unit, GameObject* target, int* hooked, int* freed, Log* log) {
    FrameProbe probe(freed);
    // The hook copies the pointer, so it does not depend on the routine's frame, which may be gone
    // when it runs.
    co_await TieTo(unit, [=] { ++*hooked; });
    co_await TiedInner(target, freed);
    log->push_back("caller went on");
}

TEST(SubRoutineEnds, TheAwaitingPairEndsAsOne) {
    // The action is applied to a fresh world, and the last two fields are the expected outcome.
    // The hook belongs to the caller's tie to the unit, so it is expected to run only when the
    // unit goes, not when the host or the sub-routine's target does.
    struct Case {
        const char* name;
        std::function<void(World&, GameObject* hostObject, GameObject* unit, GameObject* target)> act;
        bool running;
        int hooked;
    };
    const Case cases[] = {
        {"the caller's host destroyed", [](World& w, GameObject* h, GameObject*, GameObject*) { w.Destroy(h); },
         false, 0},
        {"the caller's host deactivated", [](World&, GameObject* h, GameObject*, GameObject*) { h->SetActive(false); },
         false, 0},
        {"the caller's tie gone", [](World& w, GameObject*, GameObject* u, GameObject*) { w.Destroy(u); }, false, 1},
        {"the sub-routine's own tie gone", [](World& w, GameObject*, GameObject*, GameObject* t) { w.Destroy(t); },
         false, 0},
        {"an untied object gone",
         [](World& w, GameObject*, GameObject*, GameObject*) { w.Destroy(w.CreateObject("Bystander")); }, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int hooked = 0, freed = 0;
        Log log;
        World w;
        GameObject* hostObject = w.CreateObject("Host");
        auto* host = hostObject->AddComponent<Host>();
        GameObject* unit = w.CreateObject("Unit");
        GameObject* target = w.CreateObject("Target");
        RoutineHandle h = host->StartRoutine(TiedOuter(unit, target, &hooked, &freed, &log));
        // Steps first, so that both routines are suspended and both ties are in place when the
        // action strikes.
        w.Run(2, kFrame);
        c.act(w, hostObject, unit, target);
        w.Run(3, kFrame);
        EXPECT_EQ(w.IsRunning(h), c.running);
        EXPECT_EQ(hooked, c.hooked);
        EXPECT_TRUE(log.empty()) << "the caller never goes on past a sub-routine that was ended";
        EXPECT_EQ(freed, c.running ? 0 : 2) << "both frames go";
    }
}

TEST(SubRoutineEnds, AThrowInASubRoutineEndsItsCallerAndIsLoggedWithTheHost) {
    ExpectRoutineErrors expected;
    World w;
    auto* host = w.CreateObject("Battle")->AddComponent<Host>();
    int freed = 0;
    bool callerWentOn = false;
    auto throwing = [](int* f) -> Routine {
        FrameProbe probe(f);
        co_await NextFrame();
        throw std::runtime_error("lost its target");
    };
    // The lambda reads throwing through its capture, which lives in the closure and not in the
    // routine's frame, so the closure must stay alive until the routine ends.
    auto caller = [&throwing](int* f, bool* wentOn) -> Routine {
        FrameProbe probe(f);
        // The throw ends the caller at this await, so the flag below stays false and both probes
        // are counted.
        co_await throwing(f);
        *wentOn = true;
    };
    RoutineHandle h = host->StartRoutine(caller(&freed, &callerWentOn));
    w.Run(3, kFrame);
    EXPECT_FALSE(w.IsRunning(h));
    EXPECT_FALSE(callerWentOn);
    EXPECT_EQ(freed, 2);
    // One line for the pair, not one for each routine that was ended.
    ASSERT_EQ(expected.lines().size(), 1u);
    EXPECT_NE(expected.lines()[0].find("Battle"), std::string::npos) << expected.lines()[0];
    EXPECT_NE(expected.lines()[0].find("lost its target"), std::string::npos) << expected.lines()[0];
}

}  // namespace
