// The walkable region and the steering agent that stand in for the engine's navigation.
#include <gtest/gtest.h>

#include "platform/engine/Navigation.hpp"
#include "platform/engine/World.hpp"
#include "tests/support/GameWorld.hpp"

namespace {
// Drives one steering agent through a world frame by frame and checks how it speeds up, stops and
// keeps to the walkable ground. A test builds a NavWorld, which already holds the agent, adds
// regions with Region if it needs them, sets a destination and then lets time pass through Frames.
// Results are read straight from the agent and its transform between frames.
constexpr float kFrame = 1.0f / 60.0f;

struct NavWorld {
    World w;
    GameObject* walker = nullptr;
    NavMeshAgent* agent = nullptr;
    NavWorld() {
        walker = w.CreateObject("Walker");
        agent = walker->AddComponent<NavMeshAgent>();
        agent->speed = 4;
        agent->acceleration = 8;
    }
    NavMeshSurface* Region(Vector3 center, Vector3 size) {
        auto* r = w.CreateObject("Ground")->AddComponent<NavMeshSurface>();
        r->center = center;
        r->size = size;
        return r;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Step(kFrame);
    }
};
}  // namespace

TEST(NavigationAgent, AcceleratesToItsSpeedAndNeverFaster) {
    NavWorld n;
    n.agent->SetDestination({0, 0, 100});
    n.Frames(1);
    // From a standstill, 8 units per second squared over one frame of 1/60 s gives 0.1333 units
    // per second.
    EXPECT_NEAR(n.agent->velocity.magnitude(), 8.0f / 60.0f, 1e-4f);
    // The agent needs 4 / 8 = 0.5 s, or 30 frames, to reach full speed, so the ramp is well over
    // here and the next 60 frames cover 4 units.
    n.Frames(60);
    EXPECT_NEAR(n.agent->velocity.magnitude(), 4.0f, 1e-4f);
    const float z = n.walker->transform.position().z;
    n.Frames(60);
    EXPECT_NEAR(n.walker->transform.position().z - z, 4.0f, 0.01f);
}

TEST(NavigationAgent, StopsAtItsStoppingDistanceWithoutOvershooting) {
    for (float stop : {0.0f, 1.5f}) {
        SCOPED_TRACE(stop);
        NavWorld n;
        n.agent->stoppingDistance = stop;
        n.agent->SetDestination({0, 0, 10});
        // The furthest point reached is kept because the final position alone would hide an agent
        // that ran past the goal and came back.
        float furthest = 0;
        for (int i = 0; i < 600; ++i) {
            n.Frames(1);
            furthest = std::max(furthest, n.walker->transform.position().z);
        }
        EXPECT_NEAR(n.walker->transform.position().z, 10.0f - stop, 0.02f);
        EXPECT_LE(furthest, 10.0f - stop + 1e-4f);
        EXPECT_NEAR(n.agent->remainingDistance(), stop, 0.02f);
        EXPECT_NEAR(n.agent->velocity.magnitude(), 0.0f, 1e-3f);
    }
}

TEST(NavigationAgent, AStoppedAgentStandsAndKeepsItsDestination) {
    NavWorld n;
    n.agent->SetDestination({0, 0, 50});
    n.Frames(60);
    n.agent->isStopped = true;
    // These frames give the agent time to come to rest; only the position after them has to hold
    // still.
    n.Frames(60);
    const Vector3 at = n.walker->transform.position();
    n.Frames(30);
    EXPECT_EQ(n.walker->transform.position(), at);
    EXPECT_EQ(n.agent->destination(), (Vector3{0, 0, 50}));
    n.agent->isStopped = false;
    n.Frames(30);
    EXPECT_GT(n.walker->transform.position().z, at.z);
}

TEST(NavigationRegion, DestinationsAndStepsStayOnTheWalkableGround) {
    NavWorld n;
    n.Region({0, 0, 0}, {10, 0, 10});
    n.Region({0, 0, 10}, {2, 0, 10});  // a corridor to the north
    EXPECT_EQ(NavMeshSurface::NearestWalkable(n.w, {20, 0, 0}), (Vector3{5, 0, 0}));
    EXPECT_EQ(NavMeshSurface::NearestWalkable(n.w, {0, 0, 12}), (Vector3{0, 0, 12}));
    // The corridor spans x from -1 to 1 and z from 5 to 15, so its edge is 3 units away, while the
    // square ends at z = 5, at least 9 away.
    EXPECT_EQ(NavMeshSurface::NearestWalkable(n.w, {4, 0, 14}), (Vector3{1, 0, 14}));
    n.agent->SetDestination({30, 0, 0});
    // The destination is already moved onto the ground when it is set, before any frame has run.
    EXPECT_EQ(n.agent->destination(), (Vector3{5, 0, 0}));
    n.Frames(600);
    EXPECT_NEAR(n.walker->transform.position().x, 5.0f, 0.02f);
}

TEST(NavigationRegion, WithoutARegionTheWholeGroundIsWalkable) {
    NavWorld n;
    EXPECT_EQ(NavMeshSurface::NearestWalkable(n.w, {300, 0, -40}), (Vector3{300, 0, -40}));
}
