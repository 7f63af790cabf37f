// Online, only the peer that owns a hero decides its fall and tells every peer with
// "DeathRPC"; "UnDeathRPC", with a resurrection of its side's Priest, revives it everywhere.
#include <gtest/gtest.h>

#include "battle/PlayerCharHealth.hpp"
#include "platform/services/InProcessRoom.hpp"
#include "platform/services/NetworkView.hpp"
#include "tests/battle/UnitFixture.hpp"

using units_test::UnitWorld;

namespace {
class HeroDeathOnline : public ::testing::Test, protected units_test::UnitPeers {
protected:
    GameObject* mine = nullptr;    // the hero on its owner's peer
    GameObject* copy = nullptr;    // the same hero on the other peer

    HeroDeathOnline() : TwoPeers(Peer, 1, 2) {}
    static std::unique_ptr<UnitWorld> Peer(InProcessRoomHub& room, uint64_t seed) {
        auto p = units_test::OnlinePeer(room, seed);
        p->bm->pvpBattle = true;
        return p;
    }
    static PlayerCharHealth& Health(GameObject* g) { return *g->GetComponent<PlayerCharHealth>(); }
    static void Full(GameObject* g) { Health(g).startingHealth = Health(g).currentHealth = 100; }

    void SetUp() override {
        ASSERT_TRUE(Join());
        mine = NetworkCreate(a, "Knight", {0, 0, -3});
        ASSERT_NE(mine, nullptr);
        {
            World::Scope scope(a.w);
            Full(mine);
        }
        Step();
        copy = Copy(b, mine);
        ASSERT_NE(copy, nullptr);
        {
            World::Scope scope(b.w);
            Full(copy);
        }
        Step(2);
        ASSERT_FALSE(Health(mine).dead);
        ASSERT_FALSE(Health(copy).dead);
    }
};
}  // namespace

TEST_F(HeroDeathOnline, OnlyTheOwnerDecidesTheFallAndEveryPeerRunsIt) {
    // The other peer's copy at 0 does not fall by itself.
    {
        World::Scope scope(b.w);
        Health(copy).TakeDamage(500, DamageType::Physical);
    }
    Step(5);
    EXPECT_FALSE(Health(copy).dead);
    // The owner's hero at 0: the call goes out, and both peers run the death.
    {
        World::Scope scope(a.w);
        Health(mine).TakeDamage(500, DamageType::Physical);
    }
    Step(3);
    EXPECT_TRUE(Health(mine).dead);
    EXPECT_TRUE(Health(copy).dead);
    EXPECT_FALSE(mine->GetComponent<BaseCharacterClass>()->enabled());
    EXPECT_FALSE(copy->GetComponent<BaseCharacterClass>()->enabled());
    EXPECT_EQ(mine->GetComponent<Animator>()->TriggerCount("Death"), 1);
    EXPECT_EQ(copy->GetComponent<Animator>()->TriggerCount("Death"), 1);
    EXPECT_TRUE(hub.core().rejections().empty());
}

TEST_F(HeroDeathOnline, TheOwnersReviveCallRaisesTheHeroOnEveryPeer) {
    // The revive comes with a resurrection of the owner's Priest, which every peer plays.
    GameObject* priest = NetworkCreate(a, "Priest", {2, 0, -3});
    ASSERT_NE(priest, nullptr);
    {
        World::Scope scope(a.w);
        Health(mine).TakeDamage(500, DamageType::Physical);
    }
    Step(3);
    ASSERT_TRUE(Health(copy).dead);
    {
        World::Scope scope(a.w);
        priest->GetComponent<NetworkView>()->Rpc("ResurrectionRPC");
    }
    Step(2);
    // The revive leaves health alone; the reviver's heal puts some back on every peer (set
    // here directly: a fallen hero takes no hits).
    Health(mine).currentHealth = 40;
    Health(copy).currentHealth = 40;
    {
        World::Scope scope(a.w);
        mine->GetComponent<NetworkView>()->Rpc("UnDeathRPC");
    }
    Step(2);
    EXPECT_FALSE(Health(mine).dead);
    EXPECT_FALSE(Health(copy).dead);
    EXPECT_EQ(Health(copy).currentHealth, 40);
    EXPECT_TRUE(copy->GetComponent<BaseCharacterClass>()->enabled());
}

TEST_F(HeroDeathOnline, TheOtherPeerMayNotCallTheFallOfAHeroItDoesNotOwn) {
    {
        World::Scope scope(b.w);
        copy->GetComponent<NetworkView>()->Rpc("DeathRPC");
    }
    Step(3);
    EXPECT_FALSE(Health(mine).dead);
    EXPECT_FALSE(Health(copy).dead);
    EXPECT_FALSE(hub.core().rejections().empty());
}

TEST_F(HeroDeathOnline, AFallReportedForAHeroStandingOnTheOtherPeerWaitsThereUntilItIsDown) {
    // The owner reports a fall while the hero still has all its health.
    {
        World::Scope scope(a.w);
        mine->GetComponent<NetworkView>()->Rpc("DeathRPC");
    }
    Step(3);
    EXPECT_FALSE(Health(copy).dead);
    size_t refused = 0;
    for (const auto& line : b.w.services().logLines)
        if (line.find("refused DeathRPC from actor 1") != std::string::npos &&
            line.find("100 health on this peer") != std::string::npos)
            ++refused;
    EXPECT_EQ(refused, 1u);
    // Once the copy is down to 0 here, the report holds and it falls.
    {
        World::Scope scope(b.w);
        Health(copy).TakeDamage(500, DamageType::Physical);
    }
    Step(2);
    EXPECT_TRUE(Health(copy).dead);
    EXPECT_EQ(copy->GetComponent<Animator>()->TriggerCount("Death"), 1);
}
