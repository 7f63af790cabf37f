// Timed routines: when they resume, when they end, and that ending one frees its frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/World.hpp"

namespace {

// Drives small coroutines through a World at a fixed 60 frames per second and checks the exact
// frame on which they resume or end. The routines report through pointers to the tests' own
// counters, logs and frame numbers, so a test can still read the outcome after the coroutine is
// gone. A FrameProbe on the coroutine frame tells apart a routine that has merely stopped ticking
// from one whose memory was released. The tests first cover starting, then waits, then the ways a
// routine ends: through its host, a tied object, a stop call or itself.
constexpr float kFrame = 1.0f / 60.0f;

class Host : public Component {};

// Lives on a routine's frame; counts how many frames have been torn down.
struct FrameProbe {
    // Points at a counter outside the frame, which must outlive the routine because the destructor
    // writes to it.
    int* freed;
    explicit FrameProbe(int* f) : freed(f) {}
    // A copy would add a second count for the same frame, so copying is ruled out.
    FrameProbe(const FrameProbe&) = delete;
    ~FrameProbe() { ++*freed; }
};

// Ticks once per frame until stopped.
Routine Ticker(int* ticks, int* freed) {
    // A local of the coroutine, so it is destroyed when the body finishes or when a suspended
    // frame is destroyed. The loop below has no exit, so here the count can rise only by the
    // second way.
    FrameProbe probe(freed);
    for (;;) {
        // Counts before waiting, so the first tick falls inside StartRoutine and n further frames
        // give n + 1 ticks.
        ++*ticks;
        co_await NextFrame();
    }
}

Routine TwoSteps(std::vector<std::string>* log, int* freed) {
    FrameProbe probe(freed);
    log->push_back("first step");
    co_await NextFrame();
    log->push_back("second step");
}

Routine NoWait(std::vector<std::string>* log, int* freed) {
    FrameProbe probe(freed);
    log->push_back("ran");
    // With no co_await in the body, this is what makes the function a coroutine.
    co_return;
}

enum class WaitKind { Scaled, Unscaled };

// Writes the frame number only after the wait is over, so a caller that starts resumedAt at -1 can
// read -1 as "still waiting".
Routine WaitThenNote(WaitKind kind, double seconds, World* w, int64_t* resumedAt) {
    if (kind == WaitKind::Scaled)
        co_await Wait(seconds);
    else
        co_await WaitUnscaled(seconds);
    *resumedAt = static_cast<int64_t>(w->frameCount());
}

// The predicate is taken by value and so lives in the coroutine frame; whatever it captures by
// reference must last as long as the wait.
Routine UntilThenNote(std::function<bool()> predicate, World* w, int64_t* resumedAt) {
    co_await WaitUntil(std::move(predicate));
    *resumedAt = static_cast<int64_t>(w->frameCount());
}

Routine NextFrameThenNote(World* w, int64_t* resumedAt) {
    co_await NextFrame();
    *resumedAt = static_cast<int64_t>(w->frameCount());
}

// Holds a copy of its token for as long as its frame lives.
Routine HoldsToken(std::shared_ptr<int> token, std::vector<std::string>* log) {
    // Shows whether the body was ever entered, which the token count alone cannot tell.
    log->push_back("ran");
    co_await NextFrame();
    ++*token;
}

// A world with one host and a routine's bookkeeping (declared first: frames freed by the
// world's teardown still write to it).
class Routines : public testing::Test {
protected:
    int ticks = 0, freed = 0;
    int otherTicks = 0, otherFreed = 0;
    World w;
    // This and the next initializer use the members above them, so the order w, object, host must
    // stay.
    GameObject* object = w.CreateObject("Host");
    Host* host = object->AddComponent<Host>();
};

TEST_F(Routines, TheFirstStepRunsInsideStartRoutine) {
    std::vector<std::string> log;
    RoutineHandle h = host->StartRoutine(TwoSteps(&log, &freed));
    EXPECT_EQ(log, (std::vector<std::string>{"first step"}));
    // The routine is now suspended at its NextFrame, so the handle still counts as running
    // although StartRoutine has returned.
    EXPECT_TRUE(w.IsRunning(h));

    w.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"first step", "second step"}));
    EXPECT_FALSE(w.IsRunning(h));
    EXPECT_EQ(freed, 1) << "a finished routine frees its frame";
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST_F(Routines, ARoutineWithoutAWaitFinishesInsideStartRoutine) {
    std::vector<std::string> log;
    // The handle comes back for a routine that is already over, so it must report not running
    // straight away.
    RoutineHandle h = host->StartRoutine(NoWait(&log, &freed));
    EXPECT_EQ(log, (std::vector<std::string>{"ran"}));
    EXPECT_FALSE(w.IsRunning(h));
    EXPECT_EQ(freed, 1);
}

TEST_F(Routines, ARoutineDoesNotStartOnAnInactiveHost) {
    std::vector<std::string> log;
    auto token = std::make_shared<int>(0);
    object->SetActive(false);
    // Calling HoldsToken creates the coroutine frame, with its own copy of the token, before
    // StartRoutine can look at the host. A refusal therefore has a frame to clean up even though
    // no step has run.
    RoutineHandle h = host->StartRoutine(HoldsToken(token, &log));
    EXPECT_FALSE(h);
    EXPECT_TRUE(log.empty());
    // One owner is the test's own variable; a leaked frame would hold the second and make this 2.
    EXPECT_EQ(token.use_count(), 1) << "the refused routine's frame must still be freed";
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
    host->StartRoutine(Ticker(&ticks, &freed));
    EXPECT_EQ(ticks, 1);
    for (int frame = 1; frame <= 5; ++frame) {
        w.Step(kFrame);
        // The start gave one tick, so after frame 5 the count is 6. A routine resumed twice in one
        // frame would overshoot here.
        EXPECT_EQ(ticks, frame + 1);
    }
}

TEST_F(Routines, TearingDownTheWorldFreesWaitingFrames) {
    // Declared outside the block because the probe writes to it while the inner world is being
    // destroyed.
    int freedByWorld = 0;
    {
        World local;
        auto* h = local.CreateObject("Host")->AddComponent<Host>();
        h->StartRoutine(Ticker(&ticks, &freedByWorld));
        local.Step(kFrame);
        // The routine is suspended in its endless loop, so the rise to 1 below can come only from
        // the teardown.
        EXPECT_EQ(freedByWorld, 0);
    }
    EXPECT_EQ(freedByWorld, 1);
}

// ---------------------------------------------------------------- waits

struct WaitCase {
    const char* name;
    WaitKind kind;
    float timeScale;
    int64_t resumeFrame;  // -1: never within the run
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of its raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineWaits : public testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, ResumesOnTheFrameItsSecondIsUp) {
    const WaitCase& c = GetParam();
    int64_t resumedAt = -1;
    World w;
    w.timeScale = c.timeScale;
    auto* host = w.CreateObject("Host")->AddComponent<Host>();
    host->StartRoutine(WaitThenNote(c.kind, 1.0, &w, &resumedAt));
    // Stops one frame short of the expected one, then steps once more: for 60 it runs 59 and then
    // 1. The paused case has no such frame, so it runs 1200 in total, twice the longest finite
    // wait in the table, and expects -1 both times.
    const int frames = c.resumeFrame > 0 ? static_cast<int>(c.resumeFrame) : 1200;
    w.Run(frames - 1, kFrame);
    EXPECT_EQ(resumedAt, -1) << "resumed too early";
    w.Step(kFrame);
    EXPECT_EQ(resumedAt, c.resumeFrame);
}

// A scaled wait of one second needs 60 / timeScale frames: 30 at double speed, 6 at ten times, 600
// at a tenth, and no end at zero. The unscaled rows stay at 60 whatever the scale. The last
// argument builds the test names from the case names, which must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    TimeScales, RoutineWaits,
    testing::Values(WaitCase{"ScaledNormal", WaitKind::Scaled, 1.0f, 60},
                    WaitCase{"ScaledDouble", WaitKind::Scaled, 2.0f, 30},
                    WaitCase{"ScaledTriple", WaitKind::Scaled, 3.0f, 20},
                    WaitCase{"ScaledTen", WaitKind::Scaled, 10.0f, 6},
                    WaitCase{"ScaledTenth", WaitKind::Scaled, 0.1f, 600},
                    WaitCase{"ScaledPaused", WaitKind::Scaled, 0.0f, -1},
                    WaitCase{"UnscaledNormal", WaitKind::Unscaled, 1.0f, 60},
                    WaitCase{"UnscaledDouble", WaitKind::Unscaled, 2.0f, 60},
                    WaitCase{"UnscaledPaused", WaitKind::Unscaled, 0.0f, 60}),
    [](const testing::TestParamInfo<WaitCase>& i) { return i.param.name; });

TEST_F(Routines, APauseHoldsAScaledWaitHalfWay) {
    int64_t scaledAt = -1, unscaledAt = -1;
    host->StartRoutine(WaitThenNote(WaitKind::Scaled, 1.0, &w, &scaledAt));
    host->StartRoutine(WaitThenNote(WaitKind::Unscaled, 1.0, &w, &unscaledAt));
    // Half of the scaled second has passed here, and this half must survive the pause.
    w.Run(30, kFrame);
    w.timeScale = 0;
    w.Run(100, kFrame);
    EXPECT_EQ(scaledAt, -1);
    // The unscaled wait ran out during the pause, 30 frames into it.
    EXPECT_EQ(unscaledAt, 60);
    w.timeScale = 1;
    w.Run(29, kFrame);
    EXPECT_EQ(scaledAt, -1);
    w.Step(kFrame);
    // 30 frames before the pause, 100 paused and 30 after make 160. A wait that began again after
    // the pause would end at 190.
    EXPECT_EQ(scaledAt, 160);
}

TEST_F(Routines, WaitUntilResumesInTheFrameThePredicateFirstHolds) {
    bool open = false;
    int64_t resumedAt = -1;
    int checks = 0;
    // The lambda captures by reference, so setting open below is seen by the routine that is
    // already waiting.
    host->StartRoutine(UntilThenNote(
        [&] {
            ++checks;
            return open;
        },
        &w, &resumedAt));
    w.Run(4, kFrame);
    EXPECT_EQ(resumedAt, -1);
    // A lower bound, which leaves room for an extra check when the wait begins.
    EXPECT_GE(checks, 4) << "the predicate is asked every frame";
    open = true;
    w.Step(kFrame);
    // Four frames passed with the gate shut, so the fifth is the first in which the predicate
    // holds.
    EXPECT_EQ(resumedAt, 5);
    EXPECT_EQ(w.routineCount(), 0u);
}

// Starts one routine from inside its Update on a chosen frame.
class TestLateStarter : public Component {
public:
    uint64_t onFrame = 0;
    // Called inside Update, so the coroutine is created in the chosen frame and not during the
    // test's setup.
    std::function<Routine()> make;
    void Update() override {
        // Equality, not "at least", keeps this to a single start however long the world runs on.
        if (world().frameCount() == onFrame) StartRoutine(make());
    }
};

struct SameFrameCase {
    const char* name;
    std::function<Routine(World*, int64_t*)> make;
};

void PrintTo(const SameFrameCase& c, std::ostream* os) { *os << c.name; }

class RoutineStartedInUpdate : public testing::TestWithParam<SameFrameCase> {};

// The routine phase follows Update in the same frame; a routine started in Update waits for a
// later frame even when its condition already holds.
TEST_P(RoutineStartedInUpdate, ResumesNoEarlierThanTheNextFrame) {
    int64_t resumedAt = -1;
    World w;
    auto* starter = w.CreateObject("Starter")->AddComponent<TestLateStarter>();
    starter->onFrame = 3;
    // Captures the test's locals by reference; they last as long as the steps that call it.
    starter->make = [&] { return GetParam().make(&w, &resumedAt); };
    w.Run(3, kFrame);
    // The third step both starts the routine and goes through its own routine phase, so a resume
    // in that phase would have written 3.
    EXPECT_EQ(resumedAt, -1) << "resumed in the frame it was started in";
    w.Step(kFrame);
    EXPECT_EQ(resumedAt, 4);
}

// Apart from NextFrame, each wait here is already satisfied when it begins: zero seconds or a
// predicate that is true. All four must still give frame 4 after a start in frame 3.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineStartedInUpdate,
    testing::Values(SameFrameCase{"NextFrame", [](World* w, int64_t* at) { return NextFrameThenNote(w, at); }},
                    SameFrameCase{"WaitZero",
                                  [](World* w, int64_t* at) { return WaitThenNote(WaitKind::Scaled, 0.0, w, at); }},
                    SameFrameCase{"WaitUnscaledZero",
                                  [](World* w, int64_t* at) { return WaitThenNote(WaitKind::Unscaled, 0.0, w, at); }},
                    SameFrameCase{"WaitUntilAlreadyTrue",
                                  [](World* w, int64_t* at) { return UntilThenNote([] { return true; }, w, at); }}),
    [](const testing::TestParamInfo<SameFrameCase>& i) { return i.param.name; });

TEST(RoutineStartedInUpdateWait, ASecondLaterIsSixtyFramesLater) {
    int64_t resumedAt = -1;
    World w;
    auto* starter = w.CreateObject("Starter")->AddComponent<TestLateStarter>();
    starter->onFrame = 10;
    starter->make = [&] { return WaitThenNote(WaitKind::Scaled, 1.0, &w, &resumedAt); };
    // Started in frame 10, the second is up in frame 10 + 60 = 70. If the time of frame 10 itself
    // were counted, the routine would resume in frame 69 and the check below would catch it.
    w.Run(69, kFrame);
    EXPECT_EQ(resumedAt, -1);
    w.Step(kFrame);
    EXPECT_EQ(resumedAt, 70);
}

// ---------------------------------------------------------------- ending

struct EndCase {
    const char* name;
    // Makes one change to the world between two frames; the parameters offer every object a case
    // might need.
    std::function<void(World&, GameObject* parent, GameObject* hostObject, Host* host)> act;
    bool keepsRunning;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RoutineHostChanges : public testing::TestWithParam<EndCase> {};

TEST_P(RoutineHostChanges, EndTheRoutineOnlyWhenTheHostObjectGoesAway) {
    const EndCase& c = GetParam();
    int ticks = 0, freed = 0;
    World w;
    GameObject* parent = w.CreateObject("Parent");
    GameObject* hostObject = w.CreateObject("HostObject", parent);
    auto* host = hostObject->AddComponent<Host>();
    RoutineHandle h = host->StartRoutine(Ticker(&ticks, &freed));
    w.Run(2, kFrame);

    c.act(w, parent, hostObject, host);
    // Three ticks by now: one at the start and two from the frames run. The next frame is measured
    // apart from the five after it, so a single late step cannot hide.
    const int ticksAtChange = ticks;
    w.Step(kFrame);  // a deferred destroy lands at the end of this frame
    const int ticksAfter = ticks;
    w.Run(5, kFrame);

    if (c.keepsRunning) {
        // A survivor goes from 3 to 4 here and to 9 after the five further frames.
        EXPECT_EQ(ticksAfter, ticksAtChange + 1);
        EXPECT_EQ(ticks, ticksAfter + 5);
        EXPECT_TRUE(w.IsRunning(h));
        EXPECT_EQ(freed, 0);
    } else {
        EXPECT_EQ(ticksAfter, ticksAtChange) << "a routine whose host is on its way out takes no further step";
        EXPECT_EQ(ticks, ticksAfter);
        EXPECT_FALSE(w.IsRunning(h));
        EXPECT_EQ(freed, 1) << "the ended routine's frame must be freed";
        EXPECT_EQ(w.routineCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RoutineHostChanges,
    testing::Values(
        EndCase{"ObjectDestroyed", [](World& w, GameObject*, GameObject* o, Host*) { w.Destroy(o); }, false},
        EndCase{"ParentDestroyed", [](World& w, GameObject* p, GameObject*, Host*) { w.Destroy(p); }, false},
        EndCase{"HostComponentDestroyed", [](World& w, GameObject*, GameObject*, Host* h) { w.Destroy(h); }, false},
        EndCase{"ObjectDeactivated", [](World&, GameObject*, GameObject* o, Host*) { o->SetActive(false); }, false},
        EndCase{"ParentDeactivated", [](World&, GameObject* p, GameObject*, Host*) { p->SetActive(false); }, false},
        EndCase{"MovedUnderAnInactiveObject",
                [](World& w, GameObject*, GameObject* o, Host*) {
                    // The host keeps its own active flag; it becomes inactive only through its new
                    // parent.
                    GameObject* shelf = w.CreateObject("Shelf");
                    shelf->SetActive(false);
                    o->SetParent(shelf);
                },
                false},
        EndCase{"DeactivatedAndReactivated",
                [](World&, GameObject*, GameObject* o, Host*) {
                    // Both calls land between two frames, so the host is active again when the
                    // next one runs. The routine has to end because of the switching off itself,
                    // not because of the state found later.
                    o->SetActive(false);
                    o->SetActive(true);
                },
                false},
        EndCase{"StopAllRoutines", [](World&, GameObject*, GameObject*, Host* h) { h->StopAllRoutines(); }, false},
        EndCase{"ComponentDisabled", [](World&, GameObject*, GameObject*, Host* h) { h->SetEnabled(false); }, true},
        EndCase{"SiblingDestroyed",
                [](World& w, GameObject* p, GameObject*, Host*) { w.Destroy(w.CreateObject("Sibling", p)); }, true}),
    [](const testing::TestParamInfo<EndCase>& i) { return i.param.name; });

// ---------------------------------------------------------------- ties

// Ticks once per frame, tied to two objects it works on.
Routine TiedTicker(GameObject* unit, GameObject* target, int* ticks, int* freed) {
    FrameProbe probe(freed);
    // Each TieTo adds an object, so losing either one is enough to end the routine.
    co_await TieTo(unit);
    co_await TieTo(target);
    for (;;) {
        ++*ticks;
        // Half a second is 30 frames at normal speed, so the routine is nearly always in mid-wait
        // when a case makes its change.
        co_await Wait(0.5);
    }
}

struct TieCase {
    const char* name;
    // The world, the host's object, the two tied objects.
    std::function<void(World&, GameObject* hostObject, GameObject* unit, GameObject* target)> act;
    bool keepsRunning;
};

TEST(RoutineTies, EndTheRoutineOnceATiedObjectIsGone) {
    // In the rows marked false a tied object or the host is destroyed; in the rows marked true
    // both tied objects still exist, so the routine must go on.
    const TieCase cases[] = {
        {"its unit destroyed", [](World& w, GameObject*, GameObject* u, GameObject*) { w.Destroy(u); }, false},
        {"its target destroyed", [](World& w, GameObject*, GameObject*, GameObject* t) { w.Destroy(t); }, false},
        {"its unit's parent destroyed",
         [](World& w, GameObject*, GameObject* u, GameObject*) { w.Destroy(u->parent()); }, false},
        {"its unit destroyed at once", [](World& w, GameObject*, GameObject* u, GameObject*) { w.DestroyImmediate(u); },
         false},
        {"its host destroyed", [](World& w, GameObject* h, GameObject*, GameObject*) { w.Destroy(h); }, false},
        // Only gone counts: a tied object that is switched off or swaps parents is still there.
        {"its unit deactivated", [](World&, GameObject*, GameObject* u, GameObject*) { u->SetActive(false); }, true},
        {"its target moved", [](World&, GameObject*, GameObject*, GameObject* t) { t->SetParent(nullptr); }, true},
        {"an untied object destroyed",
         [](World& w, GameObject*, GameObject*, GameObject*) { w.Destroy(w.CreateObject("Bystander")); }, true},
    };
    for (const TieCase& c : cases) {
        SCOPED_TRACE(c.name);
        int ticks = 0, freed = 0;
        World w;
        GameObject* hostObject = w.CreateObject("Host");
        auto* host = hostObject->AddComponent<Host>();
        // A common parent for both tied objects, kept apart from the host, so that destroying it
        // tests the ties and not the loss of the host.
        GameObject* side = w.CreateObject("Side");
        GameObject* unit = w.CreateObject("Unit", side);
        GameObject* target = w.CreateObject("Target", side);
        RoutineHandle h = host->StartRoutine(TiedTicker(unit, target, &ticks, &freed));
        // The tick sits after both ties, so a count of 1 shows that awaiting TieTo does not cost a
        // frame.
        EXPECT_EQ(ticks, 1);
        w.Run(2, kFrame);

        c.act(w, hostObject, unit, target);
        w.Step(kFrame);
        w.Step(kFrame);
        // Taken after two frames, once a deferred destroy has landed, so that the following second
        // is compared with a settled count.
        const int ticksAfter = ticks;
        w.Run(60, kFrame);
        EXPECT_EQ(w.IsRunning(h), c.keepsRunning);
        if (c.keepsRunning) {
            // The waits end in frames 30 and 60. The baseline is taken in frame 4 and the run goes
            // on to frame 64, so exactly two ticks fall between them.
            EXPECT_EQ(ticks, ticksAfter + 2);
        } else {
            EXPECT_EQ(ticks, ticksAfter) << "no step runs once a tied object is gone";
            EXPECT_EQ(freed, 1) << "the ended routine's frame must be freed";
        }
    }
}

// Tied to its unit with an end hook; the hook notes whether the routine's frame still stands.
Routine HookedTicker(GameObject* unit, int* hooked, int* freed, int* freedAtHook) {
    FrameProbe probe(freed);
    // The capture copies the pointers, not the counters, so the hook reads the value of freed at
    // the moment it runs.
    co_await TieTo(unit, [=] {
        ++*hooked;
        *freedAtHook = *freed;
    });
    // Never finishes by itself, so every end seen in the test below comes from outside.
    for (;;) co_await NextFrame();
}

TEST(RoutineTies, TheEndHookRunsOnlyWhenTheTieEndsTheRoutine) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject* hostObject, GameObject* unit, RoutineHandle)> act;
        int hooked;
    };
    const Case cases[] = {
        {"its unit destroyed", [](World& w, GameObject*, GameObject* u, RoutineHandle) { w.Destroy(u); }, 1},
        {"its unit destroyed at once", [](World& w, GameObject*, GameObject* u, RoutineHandle) { w.DestroyImmediate(u); },
         1},
        // Ended for another reason: the hook is not the routine's to run.
        {"its host destroyed", [](World& w, GameObject* h, GameObject*, RoutineHandle) { w.Destroy(h); }, 0},
        {"its host and unit destroyed together",
         [](World& w, GameObject* h, GameObject* u, RoutineHandle) {
             // The unit goes first, yet the hook must stay silent: with the host destroyed in the
             // same frame, the end does not count as the tie's.
             w.Destroy(u);
             w.Destroy(h);
         },
         0},
        {"stopped", [](World& w, GameObject*, GameObject*, RoutineHandle r) { w.StopRoutine(r); }, 0},
        {"its host deactivated", [](World&, GameObject* h, GameObject*, RoutineHandle) { h->SetActive(false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // freedAtHook starts at -1 so that the 0 expected below proves the hook ran, and ran
        // before the probe was destroyed.
        int hooked = 0, freed = 0, freedAtHook = -1;
        World w;
        GameObject* hostObject = w.CreateObject("Host");
        auto* host = hostObject->AddComponent<Host>();
        GameObject* unit = w.CreateObject("Unit");
        RoutineHandle h = host->StartRoutine(HookedTicker(unit, &hooked, &freed, &freedAtHook));
        w.Run(2, kFrame);
        c.act(w, hostObject, unit, h);
        w.Run(3, kFrame);
        EXPECT_FALSE(w.IsRunning(h));
        EXPECT_EQ(freed, 1);
        // An exact count, so a hook that ran twice would fail as well.
        EXPECT_EQ(hooked, c.hooked);
        if (c.hooked) {
            EXPECT_EQ(freedAtHook, 0) << "the hook runs while the routine's locals stand";
        }
    }
}

TEST_F(Routines, StopAllRoutinesEndsThoseOfOneHostOnly) {
    // A second component on the same game object, so the test shows that stopping goes by
    // component and not by object.
    auto* other = object->AddComponent<Host>();
    host->StartRoutine(Ticker(&ticks, &freed));
    host->StartRoutine(Ticker(&ticks, &freed));
    RoutineHandle kept = other->StartRoutine(Ticker(&otherTicks, &otherFreed));

    host->StopAllRoutines();
    w.Run(3, kFrame);
    // Each of the two stopped routines ticked once at its start and never again, while the kept
    // one reaches 1 + 3 = 4.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(otherTicks, 4);
    EXPECT_TRUE(w.IsRunning(kept));
    EXPECT_EQ(w.routineCount(), 1u);
}

TEST_F(Routines, StopRoutineEndsOneAndItsHandleStaysSafe) {
    RoutineHandle stopped = host->StartRoutine(Ticker(&ticks, &freed));
    // Has the same host but its own counters, so the two routines cannot be confused.
    RoutineHandle kept = host->StartRoutine(Ticker(&otherTicks, &otherFreed));
    host->StopRoutine(stopped);
    w.Run(2, kFrame);
    host->StopRoutine(stopped);  // stopping again does nothing
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(freed, 1);
    EXPECT_FALSE(w.IsRunning(stopped));
    EXPECT_TRUE(w.IsRunning(kept));
    // One tick at the start and two from the frames: the second stop of the old handle did not
    // touch this routine.
    EXPECT_EQ(otherTicks, 3);
}

enum class SelfStop { ByHandle, ByStopAll, ByDeactivating };

// Runs one frame, stops itself, and must never come back after its next wait.
Routine StopsItself(SelfStop how, Host* host, const RoutineHandle* self, std::vector<std::string>* log, int* freed) {
    FrameProbe probe(freed);
    // This wait must come before *self is read; by the time the routine resumes, the caller has
    // stored the handle.
    co_await NextFrame();
    switch (how) {
        case SelfStop::ByHandle:
            host->StopRoutine(*self);
            break;
        case SelfStop::ByStopAll:
            host->StopAllRoutines();
            break;
        case SelfStop::ByDeactivating:
            host->gameObject()->SetActive(false);
            break;
    }
    // Still runs after the stop: a routine stopped from within goes on to its next co_await, with
    // its locals intact.
    log->push_back("until the wait");
    co_await NextFrame();
    log->push_back("after the stop");
}

class RoutineStopsItself : public testing::TestWithParam<SelfStop> {};

TEST_P(RoutineStopsItself, EndsAtItsNextWaitAndFreesItsFrame) {
    std::vector<std::string> log;
    int freed = 0;
    RoutineHandle self;
    World w;
    auto* host = w.CreateObject("Host")->AddComponent<Host>();
    // The address of self is passed before it has a value, and the assignment is done before the
    // first frame runs.
    self = host->StartRoutine(StopsItself(GetParam(), host, &self, &log, &freed));
    // The first frame performs the stop; the other three would bring out a routine that wrongly
    // resumed.
    w.Run(4, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"until the wait"}));
    EXPECT_FALSE(w.IsRunning(self));
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(w.routineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, RoutineStopsItself,
                         testing::Values(SelfStop::ByHandle, SelfStop::ByStopAll, SelfStop::ByDeactivating),
                         [](const testing::TestParamInfo<SelfStop>& i) {
                             switch (i.param) {
                                 case SelfStop::ByHandle: return std::string("ByHandle");
                                 case SelfStop::ByStopAll: return std::string("ByStopAll");
                                 default: return std::string("ByDeactivating");
                             }
                         });

TEST_F(Routines, ARoutineStartedFromARoutineRunsItsFirstStepAtOnce) {
    std::vector<std::string> log;
    int innerFreed = 0;
    // Everything comes in as parameters, which are copied into the coroutine frame. Captures would
    // stay in the lambda object, which would then have to outlive the routine.
    auto outer = [](Host* h, std::vector<std::string>* out, int* f, int* innerF) -> Routine {
        FrameProbe probe(f);
        co_await NextFrame();
        out->push_back("outer before");
        h->StartRoutine(TwoSteps(out, innerF));
        out->push_back("outer after");
    };
    host->StartRoutine(outer(host, &log, &freed, &innerFreed));
    w.Step(kFrame);
    // The inner routine's first step falls between the two outer lines, so StartRoutine runs it
    // nested inside the routine that is being resumed.
    EXPECT_EQ(log, (std::vector<std::string>{"outer before", "first step", "outer after"}));
    w.Step(kFrame);
    // The inner routine was started during the routine phase of frame 1, and its NextFrame holds
    // until frame 2 instead of ending in the same pass.
    EXPECT_EQ(log, (std::vector<std::string>{"outer before", "first step", "outer after", "second step"}));
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(innerFreed, 1);
}

}  // namespace
