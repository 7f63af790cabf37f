// Class-wide game fields keep one value per world, so two worlds in one process (the online
// tests) never see each other's managers or flags.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/WorldLocal.hpp"

namespace {
class TestPublisher : public Component {
public:
    static WorldLocal<Ref<TestPublisher>> instance;
    static WorldLocal<int> frames;
    void Awake() override { instance = this; }
    void Update() override { frames += 1; }
};
WorldLocal<Ref<TestPublisher>> TestPublisher::instance;
WorldLocal<int> TestPublisher::frames = 0;
}  // namespace

TEST(WorldLocal, EachWorldSeesItsOwnValue) {
    World a;
    TestPublisher* pa = a.CreateObject("A")->AddComponent<TestPublisher>();
    World b;
    TestPublisher* pb = b.CreateObject("B")->AddComponent<TestPublisher>();
    a.Run(3);
    b.Run(5);
    {
        World::Scope in(a);
        EXPECT_EQ(TestPublisher::instance.get(), pa);
        EXPECT_EQ(TestPublisher::frames.value(), 3);
    }
    {
        World::Scope in(b);
        EXPECT_EQ(TestPublisher::instance.get(), pb);
        EXPECT_EQ(TestPublisher::frames.value(), 5);
    }
    // Outside any scope the newest world is the current one.
    EXPECT_EQ(TestPublisher::instance.get(), pb);
}

TEST(WorldLocal, ANewWorldStartsFromTheInitialValue) {
    {
        World a;
        a.CreateObject("A")->AddComponent<TestPublisher>();
        a.Run(2);
        EXPECT_EQ(TestPublisher::frames.value(), 2);
    }
    World b;
    EXPECT_EQ(TestPublisher::frames.value(), 0);
    EXPECT_FALSE(TestPublisher::instance);
}

TEST(WorldLocal, AWorldGoingAmongOthersLeavesEveryOtherWorldItsOwnValue) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    auto c = std::make_unique<World>();
    int n = 1;
    for (World* w : {a.get(), b.get(), c.get()}) {
        World::Scope in(*w);
        TestPublisher::frames = n++;
    }
    {
        World::Scope in(*a);
        EXPECT_EQ(TestPublisher::frames.value(), 1);
    }
    // The middle world's value goes; the others' may move in the store.
    b.reset();
    {
        World::Scope in(*a);
        TestPublisher::frames = 10;
    }
    {
        World::Scope in(*c);
        EXPECT_EQ(TestPublisher::frames.value(), 3);
    }
    {
        World::Scope in(*a);
        EXPECT_EQ(TestPublisher::frames.value(), 10);
    }
    // Scopes nest: the inner world is current inside, the outer one again after.
    {
        World::Scope outer(*a);
        {
            World::Scope inner(*c);
            EXPECT_EQ(TestPublisher::frames.value(), 3);
        }
        EXPECT_EQ(TestPublisher::frames.value(), 10);
    }
}
