// The magic barrier zone: its pool takes magic hits on its side first, it ends when a hit drives
// the pool below 0 or its battle-time duration runs out, and it shields the side as it stood in
// its first frame.
#include <gtest/gtest.h>

#include "battle/MagicZone.hpp"
#include "core/BattleLock.hpp"
#include "tests/heroes/HeroFixture.hpp"

using namespace hero_test;

namespace {

// Builds a battle with a paladin and a monk, runs one frame, and then raises a zone for the
// paladin's side on request. The tests hit a hero's health component or the zone itself, step the
// battle, and read back the pool, the hero's loss and the magicShielded flag. A raised zone has
// had its first frame before a test gets it, so its team is settled by then. Tests in which the
// zone may end keep a Ref to its object, since the raw zone pointer must not be followed once the
// object is destroyed.
struct ZoneField {
    HeroBattle b;
    GameObject* paladin = nullptr;
    GameObject* ally = nullptr;

    ZoneField() {
        paladin = b.Hero("Paladin", {0, 0, -4});
        ally = b.Hero("Monk", {2, 0, -4});
        b.Frames(1);
    }
    // Caster, pool and duration are set before the frame runs, because the zone gathers its side
    // in that first frame. A hero created after this returns is therefore outside the team.
    MagicZone* Raise(int32_t pool, int32_t duration = 6) {
        GameObject* o = b.world->CreateObject("MagicBarrier");
        o->tag = "MagicZone";
        auto* zone = o->AddComponent<MagicZone>();
        zone->caster = paladin;
        zone->maxHealth = zone->currentHealth = pool;
        zone->maxDuration = duration;
        b.Frames(1);
        return zone;
    }
    static bool Shielded(GameObject* hero) { return hero->GetComponent<PlayerCharHealth>()->magicShielded; }
};

}  // namespace

TEST(MagicZone, APoolTakesMagicHitsFirstAndEndsOnlyBelowZero) {
    struct Case {
        int32_t pool, hit;
        int32_t poolAfter;
        bool stands;
        int32_t heroLoss;
    };
    // Whatever the pool cannot cover reaches the hero: 20 against 30 leaves the pool at -10, and
    // the hero drops by 10 from 500 to 490.
    const Case cases[] = {
        {100, 30, 70, true, 0},
        {20, 30, -10, false, 10},
        {30, 30, 0, true, 0},  // exactly 0 stays until the next hit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pool << " vs " << c.hit);
        ZoneField f;
        MagicZone* zone = f.Raise(c.pool);
        Ref<GameObject> o = zone->gameObject();
        f.ally->GetComponent<PlayerCharHealth>()->TakeDamage(c.hit, DamageType::Magic);
        // The pool is read before the next frame, while the zone object still exists even if this
        // hit ended it.
        EXPECT_EQ(zone->currentHealth, c.poolAfter);
        EXPECT_EQ(HeroBattle::Health(f.ally), 500 - c.heroLoss);
        f.b.Frames(1);
        EXPECT_EQ(static_cast<bool>(o), c.stands);
        EXPECT_EQ(ZoneField::Shielded(f.ally), c.stands);
        EXPECT_EQ(ZoneField::Shielded(f.paladin), c.stands);
    }
}

TEST(MagicZone, AZeroPoolEndsAtTheNextHit) {
    ZoneField f;
    MagicZone* zone = f.Raise(30);
    Ref<GameObject> o = zone->gameObject();
    // 30 - 30 leaves exactly 0, which stands; the hit of 1 below takes it to -1 and ends the zone.
    zone->TakeDamage(30);
    f.b.Frames(1);
    ASSERT_TRUE(o);
    zone->TakeDamage(1);
    f.b.Frames(1);
    EXPECT_FALSE(o);
}

TEST(MagicZone, PhysicalHitsPassTheBarrierBy) {
    ZoneField f;
    MagicZone* zone = f.Raise(100);
    f.ally->GetComponent<PlayerCharHealth>()->TakeDamage(30, DamageType::Physical);
    EXPECT_EQ(zone->currentHealth, 100);
    EXPECT_EQ(HeroBattle::Health(f.ally), 470);
}

TEST(MagicZone, ItLastsItsDurationInBattleTimeAndStandsStillWhileTheBattleIsHeld) {
    ZoneField f;
    MagicZone* zone = f.Raise(100, 6);
    Ref<GameObject> o = zone->gameObject();
    // battleSpeed 0.5: 6 battle seconds are 12 s of scaled time.
    f.b.Seconds(11.8f);
    ASSERT_TRUE(o);
    // By now 11.8 s at half speed have used 5.9 of the 6 battle seconds. Had the 5 s hold counted,
    // it would have added 2.5 and ended the zone.
    BattleLock::Freeze();
    f.b.Seconds(5.0f);
    EXPECT_TRUE(o) << "held with the battle";
    BattleLock::Unfreeze();
    // This makes 12.2 s of unheld time, or 6.1 battle seconds, just past the duration.
    f.b.Seconds(0.4f);
    EXPECT_FALSE(o);
    EXPECT_FALSE(ZoneField::Shielded(f.ally));
}

TEST(MagicZone, HeroesThatComeLaterAreNotShieldedAndTheFallenStayInTheTeam) {
    ZoneField f;
    MagicZone* zone = f.Raise(100);
    GameObject* late = f.b.Hero("Knight", {4, 0, -4});
    f.b.Frames(1);
    EXPECT_FALSE(ZoneField::Shielded(late));
    EXPECT_EQ(zone->team.size(), 2u);
    // The flag is set directly, with no damage dealt, so the check rests on RemoveShield alone
    // clearing a dead member.
    f.ally->GetComponent<PlayerCharHealth>()->dead = true;
    zone->RemoveShield();
    EXPECT_FALSE(ZoneField::Shielded(f.ally)) << "a fallen member's flag is cleared too";
}

TEST(MagicZone, ARemovedZoneIsNoLongerItsSidesBarrier) {
    ZoneField f;
    MagicZone* first = f.Raise(40);
    EXPECT_EQ(MagicZone::ForSide(*f.b.world, *f.ally), first);
    first->RemoveShield();
    EXPECT_EQ(MagicZone::ForSide(*f.b.world, *f.ally), nullptr) << "gone before the end of the frame";
    // The second zone goes up before another frame has run, so the first one's removal and the
    // second one's start share a step. The ally must still be shielded afterwards.
    MagicZone* second = f.Raise(60);
    EXPECT_EQ(MagicZone::ForSide(*f.b.world, *f.ally), second);
    EXPECT_TRUE(ZoneField::Shielded(f.ally));
}
