// The two peers of a versus battle keep their action locks in step: a hold on either side stops
// the other's battle within one stream tick and lets it go again, and a hold taken for the
// other peer is never sent back.
#include <gtest/gtest.h>

#include "battle/FrozenAcrossNetwork.hpp"
#include "core/BattleLock.hpp"
#include "core/GameController.hpp"
#include "core/SceneIndex.hpp"
#include "platform/ui/Ui.hpp"
#include "tests/battle/BattleFixture.hpp"
#include "tests/support/TwoPeers.hpp"

using namespace battle_test;

namespace {

// One stream tick at the room's send rate, in frames, and a frame for the delivery.
constexpr int kTick = 6 + 1;

class PauseSync : public ::testing::Test, protected two_peers::TwoPeers<BattleWorld> {
protected:
    PauseSync()
        : TwoPeers([](InProcessRoomHub& room, uint64_t seed) {
              return std::make_unique<BattleWorld>(scenes::kVersusBattle, seed, &room);
          }, 1, 2) {}
    void SetUp() override {
        ASSERT_TRUE(Join());
        BattleLock::Unfreeze();
    }
    static GameObject* Synchroniser(BattleWorld& p) { return NetworkCreate(p, FrozenAcrossNetwork::kTemplate, {}); }
    static void Set(BattleWorld& p, bool on) {
        World::Scope scope(*p.world);
        if (on)
            BattleLock::Freeze();
        else
            BattleLock::Unfreeze();
    }
};

}  // namespace

TEST_F(PauseSync, WithOnlyTheLocalSynchroniserNothingIsTouched) {
    GameObject* own = Synchroniser(a);
    ASSERT_TRUE(own);
    Set(a, true);
    Step(kTick * 3);
    EXPECT_TRUE(Frozen(a));
    EXPECT_FALSE(Frozen(b)) << "b has no synchroniser of its own to take the hold over";
    auto* sync = own->GetComponent<FrozenAcrossNetwork>();
    EXPECT_FALSE(sync->enemyFan.get());
    Set(a, false);
    Step(kTick);
    EXPECT_FALSE(Frozen(a)) << "the component never touched the flag";
}

TEST_F(PauseSync, AHoldOnEitherSideStopsTheOtherWithinOneTickAndStartsItAgainDeparture) {
    ASSERT_TRUE(Synchroniser(a) && Synchroniser(b));
    Step(kTick * 2);
    EXPECT_TRUE(a.Logged("FrozenAcrossNetwork sync script was found"));
    for (BattleWorld* side : {&a, &b}) {
        BattleWorld& other = side == &a ? b : a;
        SCOPED_TRACE(side == &a ? "from a" : "from b");
        Set(*side, true);
        Step(kTick);
        EXPECT_TRUE(Frozen(other)) << "the other battle holds within one tick";
        Set(*side, false);
        Step(kTick);
        EXPECT_FALSE(Frozen(other)) << "and goes on once the hold ends";
        Step(kTick * 3);
        EXPECT_FALSE(Frozen(*side)) << "the other peer's hold was never sent back";
        EXPECT_FALSE(Frozen(other));
    }
}

TEST_F(PauseSync, AHoldForTheOtherPeerGoesWhenTheBattleLetsGoOfTheLock) {
    GameObject* onA = Synchroniser(a);
    ASSERT_TRUE(onA && Synchroniser(b));
    Step(kTick * 2);
    Set(b, true);
    Step(kTick);
    ASSERT_TRUE(Frozen(a));
    EXPECT_TRUE(onA->GetComponent<FrozenAcrossNetwork>()->holdsForTheOtherPeer());
    // a's battle ends meanwhile and clears the lock itself: nothing is held for b any longer,
    // and a sends no hold of its own.
    Set(a, false);
    Step(1);
    EXPECT_FALSE(onA->GetComponent<FrozenAcrossNetwork>()->isFrozen);
}

TEST(FrozenDebugger, TheMarkerFollowsTheLockInAnyScene) {
    BattleWorld p(5);
    World::Scope scope(*p.world);
    GameObject* marker = p.world->CreateObject("FrozenMarker");
    auto* image = marker->AddComponent<Image>();
    marker->AddComponent<FrozenDebugger>();
    for (bool on : {true, false, true}) {
        if (on)
            BattleLock::Freeze();
        else
            BattleLock::Unfreeze();
        p.world->Step(two_peers::kFrame);
        EXPECT_EQ(image->enabled(), on);
    }
}
