// The Priest's spells: heal amounts and who receives them, the combo follow-ups, the Photon
// Blast projectiles, the resurrection, and the receivers of an online cast.
#include <gtest/gtest.h>

#include "core/BattleLock.hpp"
#include "heroes/Healer.hpp"
#include "heroes/LightBlast.hpp"
#include "tests/heroes/HeroFixture.hpp"

using namespace hero_test;

namespace {

constexpr float kSpellSeconds = 6.0f;  // longer than any Priest spell with its follow-up

// A small battle with a Priest, a Knight and one enemy of 1000 health. It is a plain struct and
// not a test fixture so that each row of a table can build a fresh one. The object pointers are
// raw and belong to the world inside the battle, so they are good no longer than that world or the
// object itself.
struct PriestField {
    HeroBattle b;
    GameObject* priest = nullptr;
    GameObject* ally = nullptr;
    GameObject* enemy = nullptr;
    Healer* healer = nullptr;

    // The enemy is spawned in either case; withTarget decides just whether the battle has it as
    // its target. "Without a target" in these tests therefore means an unset target, not an empty
    // field.
    explicit PriestField(bool withTarget = true) {
        World::Scope scope(*b.world);
        priest = b.Hero("Priest", {0, 0, -4});
        ally = b.Hero("Knight", {2, 0, -4});
        enemy = b.Enemy({0, 0, 3}, 1000, 1.5f);
        if (withTarget) b.bm->target = enemy;
        b.Frames(1);
        healer = priest->GetComponent<Healer>();
        // No auto attack during a test, no combo unless a test asks for one.
        healer->swingTimer = 0;
        HeroBattle::Unit(ally)->swingTimer = 0;
    }
    // For heroes: the result is dereferenced unchecked by the helpers below, and enemies keep
    // their health in another component. Read an enemy through HeroBattle::Health.
    static PlayerCharHealth* HealthOf(GameObject* unit) { return unit->GetComponent<PlayerCharHealth>(); }
    void SetHealth(GameObject* unit, int32_t health) { HealthOf(unit)->currentHealth = health; }
    // Writes the fallen state straight into the fields, so nothing that a lethal hit would set off
    // runs. Both fields are needed, as the tests read health and the dead flag separately.
    void Down(GameObject* unit) {
        HealthOf(unit)->currentHealth = 0;
        HealthOf(unit)->dead = true;
    }
    // Returns after the full wait, with the spell over and some free time behind it. Tests that
    // look into the middle of a spell call StartSpell themselves. A failed assertion here leaves
    // this helper but not the test that called it.
    void Cast(int32_t spellID) {
        ASSERT_TRUE(healer->StartSpell(spellID, {}, {}));
        b.Seconds(kSpellSeconds);
    }
    // Makes a projectile without a cast, so it has no target and no damage from a Priest. A caller
    // that wants them must set them before it runs a frame.
    GameObject* Shot() {
        GameObject* shot = b.world->Instantiate("PhotonBlast");
        shot->transform.SetPosition({0, 1, -3});
        return shot;
    }
    Character1Stats& Stats() { return *priest->GetComponent<Character1Stats>(); }
    // The healing and the spell's multiplier of a row of a heal table.
    void Heals(const ScaledCase& c, float Healer::*multiplier) {
        // The row's amount is not used here: it is the expected result, which the test compares
        // after the cast.
        Stats().healing = c.stat;
        healer->*multiplier = c.multiplier;
    }
};

constexpr int32_t kHolyLight = 2, kHolyCircle = 3, kPhotonBlast = 13;

}  // namespace

TEST(PriestSpells, HolyLightHealsTheRoundedMultipliedHealing) {
    // Healing, multiplier, health healed.
    const ScaledCase cases[] = {
        {25, 1.0f, 25},
        {25, 1.5f, 38},  // 37.5 to the even neighbour
        {27, 1.5f, 40},  // 40.5 to the even neighbour
        {30, 1.1f, 33},
    };
    for (const ScaledCase& c : cases) {
        SCOPED_TRACE(c.stat);
        PriestField f;
        f.Heals(c, &Healer::singleHealMultiplier);
        // At 100 of 500 the Knight has the lowest share of health, so the heal goes to it and not
        // to the full Priest, with enough room that the maximum cuts nothing off.
        f.SetHealth(f.ally, 100);
        f.Cast(kHolyLight);
        EXPECT_EQ(PriestField::HealthOf(f.ally)->currentHealth, 100 + c.amount);
        EXPECT_FALSE(GameController::frozen);
        EXPECT_EQ(HeroBattle::Health(f.enemy), 1000) << "no combo follow-up outside the window";
    }
}

// Both heroes have 500 at most, so the lower health is also the lower share: 300 is 60 % against
// the Priest's 80 %. A fallen ally would have the lowest share of all and must be passed over.
// When everyone is full the Priest is chosen and the maximum keeps it at 500.
TEST(PriestSpells, HolyLightPicksTheLowestShareOfHealthAndNeverTheFallen) {
    struct Case {
        const char* name;
        int32_t priestHealth;
        int32_t allyHealth;  // -1: the ally is down
        int32_t priestAfter;
        int32_t allyAfter;
    } cases[] = {
        {"the wounded ally", 400, 300, 400, 320},
        {"the Priest when it is lower", 200, 300, 220, 300},
        {"the Priest when everyone is full", 500, 500, 500, 500},
        {"the Priest over a fallen ally", 450, -1, 470, 0},
        {"the earlier member on a tie", 250, 250, 270, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PriestField f;
        f.Stats().healing = 20;
        f.SetHealth(f.priest, c.priestHealth);
        if (c.allyHealth < 0)
            f.Down(f.ally);
        else
            f.SetHealth(f.ally, c.allyHealth);
        f.Cast(kHolyLight);
        EXPECT_EQ(PriestField::HealthOf(f.priest)->currentHealth, c.priestAfter);
        EXPECT_EQ(PriestField::HealthOf(f.ally)->currentHealth, c.allyAfter);
    }
}

// The healing is halved first and then multiplied and rounded: 30 / 2 = 15, x 1.1 = 16.5, which
// goes to 16. Each member gets the whole amount; it is not shared out.
TEST(PriestSpells, HolyCircleHealsEveryStandingMemberByHalfTheHealing) {
    // Healing, multiplier, what each member receives.
    const ScaledCase cases[] = {
        {25, 1.0f, 12},   // 25 / 2 = 12
        {30, 1.1f, 16},   // 16.5 to the even neighbour
        {40, 1.25f, 25},
    };
    for (const ScaledCase& c : cases) {
        SCOPED_TRACE(c.stat);
        PriestField f;
        f.Heals(c, &Healer::groupHealMultiplier);
        f.SetHealth(f.priest, 300);
        f.SetHealth(f.ally, 200);
        f.Cast(kHolyCircle);
        EXPECT_EQ(f.healer->groupHealAmount, c.amount);
        EXPECT_EQ(PriestField::HealthOf(f.priest)->currentHealth, 300 + c.amount);
        EXPECT_EQ(PriestField::HealthOf(f.ally)->currentHealth, 200 + c.amount);
        EXPECT_FALSE(GameController::frozen);
    }
}

TEST(PriestSpells, HolyCircleSkipsTheFallenAndHealsNobodyWithoutATarget) {
    {
        PriestField f;
        f.Stats().healing = 40;
        f.SetHealth(f.priest, 300);
        f.Down(f.ally);
        f.Cast(kHolyCircle);
        EXPECT_EQ(PriestField::HealthOf(f.priest)->currentHealth, 320);
        EXPECT_EQ(PriestField::HealthOf(f.ally)->currentHealth, 0);
        EXPECT_TRUE(PriestField::HealthOf(f.ally)->dead);
    }
    {
        // With no battle target both heals must leave the wounded ally at 200, yet still give the
        // lock back.
        PriestField f(false);
        f.SetHealth(f.ally, 200);
        f.Cast(kHolyCircle);
        f.Cast(kHolyLight);
        EXPECT_EQ(PriestField::HealthOf(f.ally)->currentHealth, 200);
        EXPECT_FALSE(GameController::frozen);
    }
}

// The heals do no damage, so the 30 missing from the enemy comes from the combo strike alone.
TEST(PriestSpells, ACastInTheComboWindowEndsWithTheComboStrike) {
    struct Case {
        int32_t spell;
        int32_t enemyAfter;
    } cases[] = {
        {kHolyLight, 1000 - 30},   // damage 20 + 20 / 2
        {kHolyCircle, 1000 - 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spell);
        PriestField f;
        f.healer->swingTimer = 2.8f;  // 0.7 x swing time 4
        f.Cast(c.spell);
        EXPECT_EQ(HeroBattle::Health(f.enemy), c.enemyAfter);
        // The timer is not exactly 0 here, because it runs again in the free time left of the
        // wait. Without a restart it would be at 2.8 or above.
        EXPECT_LT(f.healer->swingTimer, 2.0f) << "the swing starts over after the strike";
        EXPECT_EQ(f.priest->transform.position(), Vector3(0, 0, -4)) << "walked home";
    }
}

// The two projectiles choose their targets differently: the first goes to the Priest's own target,
// the second to whatever the battle's target is by then. Giving the two different enemies makes
// each hit visible: in the combo row both lose 15.
TEST(PriestSpells, PhotonBlastFiresOneProjectileAndASecondAtTheBattleTargetInTheComboWindow) {
    struct Case {
        bool combo;
        float multiplier;
        int32_t firstDamage;  // attack power 10 x 1.5 x multiplier, rounded
        int32_t mainAfter;
        int32_t otherAfter;
    } cases[] = {
        {false, 1.0f, 15, 1000 - 15, 1000},
        {false, 1.3f, 20, 1000 - 20, 1000},   // 19.5 to the even neighbour
        {true, 1.0f, 15, 1000 - 15, 1000 - 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        PriestField f;
        GameObject* other = f.b.Enemy({4, 0, 3}, 1000, 1.5f);
        f.healer->photonMultiplier = c.multiplier;
        f.healer->target = f.enemy;
        if (c.combo) f.healer->swingTimer = 3.0f;
        ASSERT_TRUE(f.healer->StartSpell(kPhotonBlast, {}, {}));
        // The Priest keeps its target (its frame no longer follows the battle's); the battle's
        // current target moves to the other enemy.
        f.healer->SetEnabled(false);
        // The order matters: this comes after the cast has started and after the component is
        // disabled, or the Priest's frame would take over the new target and both shots would go
        // to one enemy.
        f.b.bm->target = other;
        f.b.Seconds(1.5f);
        // Counted at 1.5 s, when the shots have been fired but are not yet gone.
        EXPECT_EQ(f.b.world->FindObjectsOfType<LightBlast>().size(), c.combo ? 2u : 1u);
        f.b.Seconds(kSpellSeconds);
        EXPECT_EQ(HeroBattle::Health(f.enemy), c.mainAfter);
        EXPECT_EQ(HeroBattle::Health(other), c.otherAfter);
        EXPECT_FALSE(GameController::frozen);
        if (c.combo) {
            EXPECT_EQ(f.healer->swingTimer, 0.0f);
        }
    }
}

// The two checks bracket the release: the lock is still held at 2.4 s and free by 2.6 s, although
// no projectile is ever made.
TEST(PriestSpells, PhotonBlastWithoutATargetFiresNothingAndReleasesTheLock) {
    PriestField f(false);
    ASSERT_TRUE(f.healer->StartSpell(kPhotonBlast, {}, {}));
    EXPECT_TRUE(GameController::frozen);
    f.b.Seconds(2.4f);
    EXPECT_TRUE(GameController::frozen);
    f.b.Seconds(0.2f);
    EXPECT_FALSE(GameController::frozen);
    EXPECT_TRUE(f.b.world->FindObjectsOfType<LightBlast>().empty());
}

// A spell normally frees the lock at its end. While an ultimate is running it must leave that to
// the ultimate, or the battle would resume in the middle of it.
TEST(PriestSpells, SpellsLeaveTheLockToARunningUltimate) {
    for (int32_t spell : {kHolyLight, kHolyCircle, kPhotonBlast}) {
        SCOPED_TRACE(spell);
        PriestField f;
        f.b.gc->ulting = true;
        f.Cast(spell);
        EXPECT_TRUE(GameController::frozen);
        f.b.gc->ulting = false;
    }
}

// A refused id must not touch the lock, while an accepted spell takes it within the call, before
// any frame has run.
TEST(PriestSpells, TheClassStartsItsThreeSpellsAndNoOther) {
    PriestField f;
    EXPECT_FALSE(f.healer->StartSpell(1, {}, {}));
    EXPECT_FALSE(GameController::frozen);
    EXPECT_TRUE(f.healer->StartSpell(kHolyLight, {}, {}));
    EXPECT_TRUE(GameController::frozen);
}

TEST(PriestSpells, ASpellHostedByTheControllerEndsQuietlyWhenThePriestIsGone) {
    PriestField f;
    // The controller hosts the routine, so destroying the Priest does not end it by itself. The
    // spell has to notice the loss and release the lock, or the battle would stay frozen.
    const RoutineHandle spell = f.b.gc->StartRoutine(f.healer->HealGroup({}));
    f.b.Seconds(0.5f);
    ASSERT_TRUE(GameController::frozen);
    f.b.world->Destroy(f.priest);
    f.b.Seconds(kSpellSeconds);
    // The routine ended with its Priest and let go of the battle's lock.
    EXPECT_FALSE(GameController::frozen);
    EXPECT_FALSE(f.b.world->IsRunning(spell));
}

// The call itself succeeds in both cases, with an empty error text; the receiver drops the list of
// 3 and accepts the list of 20. The lock is what tells them apart, so each name needs a new field
// that starts with the lock free.
TEST(PriestReceivers, ARemoteCastWithTheWrongNumberOfMultipliersIsDropped) {
    for (const char* rpc : {"SingleHealRPC", "HealGroupRPC", "PhotonBlastRPC"}) {
        SCOPED_TRACE(rpc);
        PriestField f;
        ASSERT_EQ(InvokeRpc(*f.priest, rpc, nlohmann::json::array({std::vector<float>(3, 1.0f)})), "");
        EXPECT_FALSE(GameController::frozen);
        ASSERT_EQ(InvokeRpc(*f.priest, rpc, nlohmann::json::array({std::vector<float>(20, 1.0f)})), "");
        EXPECT_TRUE(GameController::frozen);
    }
}

// Flight and damage are bound to different units: the blast steers to its current target but hurts
// the one it was first given. Hence it explodes at the second enemy while the first drops from
// 1000 to 960.
TEST(LightBlastFlight, ARetargetedBlastStillDamagesTheUnitItWasFirstSentAt) {
    PriestField f;
    GameObject* other = f.b.Enemy({4, 0, 3}, 1000, 1.5f);
    GameObject* shot = f.Shot();
    auto* blast = shot->GetComponent<LightBlast>();
    blast->target = f.enemy;
    blast->damage = 40;
    // The blast must run with its first target before the change; set back to back, the second
    // assignment would simply overwrite the first.
    f.b.Frames(2);
    blast->target = other;
    ASSERT_TRUE(f.b.FramesUntil([&] { return blast->hasExploded; }, 600));
    EXPECT_LT(Vector3::Distance(shot->transform.position(), other->transform.position() + Vector3::up() * 0.4f), 0.01f)
        << "it flies to its new target";
    EXPECT_EQ(HeroBattle::Health(other), 1000);
    EXPECT_EQ(HeroBattle::Health(f.enemy), 960);
}

TEST(LightBlastFlight, ABlastThatLosesItsTargetTakesTheBattleTargetOrFades) {
    {
        // Sent at nobody, it flies to the battle's target but has no health to hit.
        PriestField f;
        GameObject* shot = f.Shot();
        auto* blast = shot->GetComponent<LightBlast>();
        blast->damage = 25;
        ASSERT_TRUE(f.b.FramesUntil([&] { return blast->hasExploded; }, 600));
        EXPECT_EQ(blast->target.get(), f.enemy);
        EXPECT_EQ(HeroBattle::Health(f.enemy), 1000);
    }
    {
        PriestField f(false);
        // Held as a Ref because the blast destroys itself when it has neither a target of its own
        // nor one from the battle.
        Ref<GameObject> shot = f.Shot();
        f.b.Seconds(1.1f);
        EXPECT_FALSE(shot);
    }
}

// The flag is a request that the Priest's frame picks up and clears; the revival itself then runs
// for up to the four seconds waited here.
TEST(PriestResurrection, RevivesTheFirstFallenMemberWithAFifthOfItsHealth) {
    PriestField f;
    EXPECT_TRUE(f.healer->canStillRessurect);
    f.Down(f.ally);
    f.healer->waitingToRessurect = true;
    f.b.Frames(1);
    EXPECT_FALSE(f.healer->waitingToRessurect);
    f.b.Seconds(4.0f);
    EXPECT_FALSE(PriestField::HealthOf(f.ally)->dead);
    EXPECT_EQ(PriestField::HealthOf(f.ally)->currentHealth, 100);  // 20 % of 500
    EXPECT_FALSE(GameController::frozen);
}

TEST(PriestResurrection, WithoutATargetItEndsAfterItsFirstStepAndStaysSpent) {
    PriestField f(false);
    f.Down(f.ally);
    // Cleared by hand so that the end of the test can show that a failed attempt does not hand the
    // resurrection back.
    f.healer->canStillRessurect = false;  // the aura display handed it out
    f.healer->waitingToRessurect = true;
    f.b.Frames(1);
    EXPECT_FALSE(f.healer->waitingToRessurect);
    EXPECT_FALSE(GameController::frozen) << "the lock is freed at once";
    EXPECT_EQ(f.b.camera->cameraMode, CameraModes::Manual);
    // As long as a successful revival is given, so a late one would show up in the checks below.
    f.b.Seconds(4.0f);
    EXPECT_TRUE(PriestField::HealthOf(f.ally)->dead);
    EXPECT_EQ(PriestField::HealthOf(f.ally)->currentHealth, 0);
    EXPECT_FALSE(f.healer->canStillRessurect);
    EXPECT_FALSE(f.healer->waitingToRessurect);
}

// A request made while the lock is held is kept, not lost: it waits out the whole second and is
// taken up in the first frame after the release.
TEST(PriestResurrection, WaitsWhileTheBattleIsHeldAndHoldsTheSwing) {
    PriestField f;
    f.Down(f.ally);
    BattleLock::Freeze();
    f.healer->waitingToRessurect = true;
    f.b.Seconds(1.0f);
    EXPECT_TRUE(f.healer->waitingToRessurect);
    EXPECT_TRUE(PriestField::HealthOf(f.ally)->dead);
    BattleLock::Unfreeze();
    f.b.Frames(1);
    EXPECT_FALSE(f.healer->waitingToRessurect);
    f.b.Seconds(4.0f);
    EXPECT_FALSE(PriestField::HealthOf(f.ally)->dead);
}

// The Priest receives the same fifth that a revived member gets: 300 + 100 = 400.
TEST(PriestResurrection, WithNobodyDownThePriestHealsItself) {
    PriestField f;
    f.SetHealth(f.priest, 300);
    f.healer->waitingToRessurect = true;
    f.b.Seconds(4.0f);
    EXPECT_EQ(PriestField::HealthOf(f.priest)->currentHealth, 400);
    EXPECT_FALSE(PriestField::HealthOf(f.priest)->dead);
}
