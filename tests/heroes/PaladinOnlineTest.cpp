// The Paladin in a versus battle: its spells play the same on both peers, and each side's
// barrier belongs to that side alone.
#include "battle/MagicZone.hpp"
#include "heroes/Paladin.hpp"
#include "tests/heroes/MeleeOnlineFixture.hpp"

using namespace melee_test;

namespace {

MagicZone* ZoneOf(HeroBattle& p, GameObject* caster) {
    for (GameObject* o : p.world->FindGameObjectsWithTag("MagicZone"))
        if (auto* z = o->GetComponent<MagicZone>(); z && z->caster.get() == caster) return z;
    return nullptr;
}

// Our Paladin (first peer) and theirs (second peer), face to face, each with its barrier up:
// theirsFirst raises the other side's barrier first, so that it stands first in the scene.
struct TwoBarriers {
    GameObject* ours;
    GameObject* theirs;
};
class PaladinBarriers : public MeleeOnline {
protected:
    TwoBarriers RaiseBoth(bool theirsFirst) {
        TwoBarriers p{Spawn(a, "Paladin", {0, 0, -4}), Spawn(b, "Paladin", {0, 0, 3})};
        Step(2);
        Aim(p.theirs, p.ours);
        for (bool theirTurn : {theirsFirst, !theirsFirst}) {
            if (theirTurn) Send(b, p.theirs, "MagicZoneRPC");
            else Send(a, p.ours, "MagicZoneRPC");
            UntilBothFree();
        }
        return p;
    }
};

}  // namespace

TEST_F(MeleeOnline, HolySwordAndProtectPlayTheSameOnBothPeers) {
    GameObject* paladin = Spawn(a, "Paladin", {0, 0, -4});
    GameObject* monk = Spawn(b, "Monk", {0, 0, 3});
    Step(2);
    Aim(monk, paladin);
    paladin->GetComponent<PlayerCharHealth>()->currentHealth = 400;
    Copy(b, paladin)->GetComponent<PlayerCharHealth>()->currentHealth = 400;
    std::vector<float> rolls = Send(a, paladin, "HolySwordRPC");
    UntilBothFree();
    // round(20 x 1.25) = 25, scaled by the owner's first roll; the self-heal is half of 25.
    EXPECT_EQ(HeroBattle::Health(monk), 500 - RoundToInt(rolls[0] * 25.0f));
    EXPECT_EQ(HeroBattle::Health(paladin), 412);
    ExpectSameHealthEverywhere();
    Send(a, paladin, "DefendRPC");
    UntilBothFree();
    ExpectSameHealthEverywhere();
    EXPECT_EQ(BuffManager::Of(*paladin)->bonusArmor, 30);
    EXPECT_EQ(BuffManager::Of(*Copy(b, paladin))->bonusArmor, 30);
}

TEST_F(PaladinBarriers, EachSideRaisesAndTakesOverOnlyItsOwnBarrier) {
    // The other side's barrier stands first in the scene.
    const auto [ours, theirs] = RaiseBoth(true);
    for (HeroBattle* p : {&a, &b}) {
        ASSERT_EQ(p->world->FindGameObjectsWithTag("MagicZone").size(), 2u);
        ASSERT_NE(ZoneOf(*p, p == &a ? ours : Copy(b, ours)), nullptr);
    }
    // Our barrier is worn down to 50; the other side's stays whole.
    ZoneOf(a, ours)->currentHealth = 50;
    ZoneOf(b, Copy(b, ours))->currentHealth = 50;
    // The other peer takes a recast only once the spell could have come back.
    Step(5 * 60);
    Send(a, ours, "MagicZoneRPC");
    UntilBothFree();
    for (HeroBattle* p : {&a, &b}) {
        SCOPED_TRACE(p == &a ? "owner" : "other peer");
        GameObject* oursHere = p == &a ? ours : Copy(b, ours);
        GameObject* theirsHere = p == &a ? Copy(a, theirs) : theirs;
        EXPECT_EQ(p->world->FindGameObjectsWithTag("MagicZone").size(), 2u);
        ASSERT_NE(ZoneOf(*p, oursHere), nullptr);
        ASSERT_NE(ZoneOf(*p, theirsHere), nullptr);
        EXPECT_EQ(ZoneOf(*p, oursHere)->currentHealth, 250);
        EXPECT_EQ(ZoneOf(*p, theirsHere)->currentHealth, 200);
        EXPECT_TRUE(oursHere->GetComponent<PlayerCharHealth>()->magicShielded);
        EXPECT_TRUE(theirsHere->GetComponent<PlayerCharHealth>()->magicShielded);
    }
}

TEST_F(PaladinBarriers, AMagicHitDrainsTheBarrierOfTheStruckHerosOwnSide) {
    const auto [ours, theirs] = RaiseBoth(false);
    // On the first peer the other side's barrier happens to come second in the scene.
    {
        World::Scope scope(*a.world);
        Copy(a, theirs)->GetComponent<PlayerCharHealth>()->TakeDamage(30, DamageType::Magic);
    }
    EXPECT_EQ(ZoneOf(a, ours)->currentHealth, 200);
    EXPECT_EQ(ZoneOf(a, Copy(a, theirs))->currentHealth, 170);
    EXPECT_EQ(HeroBattle::Health(Copy(a, theirs)), 500);
}
