// The lava golem: it attacks the first living roster hero, raises its armour with Golem
// Shield, throws Shadow Bolts at roster entries 2 to 10, and keeps its own damage, stun and
// swing timer, which status stuns, swing pushes and enrages do not reach.
#include <gtest/gtest.h>

#include "battle/BuffManager.hpp"
#include "core/BattleLock.hpp"
#include "enemies/LavaGolem.hpp"
#include "tests/enemies/CasterFixture.hpp"

using caster_test::Projectiles;
using caster_test::Spawned;
using units_test::UnitWorld;

namespace {
// "(Clone)" is the suffix that instantiating a template adds to its name, so this matches bolts in
// flight and not the template itself.
const char* kBolt = "ShadowBoltProjectile(Clone)";

// Spawns the golem and hands both of its ability timers, paired with their cooldowns, to the
// shared helper, so that a test's own StartRoutine decides when an ability is cast.
LavaGolem* Quiet(UnitWorld& u, int32_t lvl = 1) {
    using G = LavaGolem;
    return test_support::Quiet(Spawned<G>(u, "LavaGolem", lvl),
                               {{&G::spellTimer, &G::spellCooldown}, {&G::spell2Timer, &G::spell2Cooldown}});
}
}  // namespace

// The golem fills ownDamage and leaves the common damage field alone, so both are checked. A base
// of 10 at level 10 gives 20; if the health factor of 2.5 were applied, it would give 50.
TEST(LavaGolemScaling, DamageIgnoresTheHealthFactorAndExperienceUsesTheOlderFormula) {
    UnitWorld u;
    u.gc->multiplyPlayerHealthBy = 2.5f;
    // Waves and enemies per wave are the two divisors of the experience formula: 345 / 3 / 3 =
    // 38.3, rounded to 38.
    u.bm->waves = 3;
    u.bm->enemiesPerWave = 3;
    GameObject* g = u.Enemy("LavaGolem", 10);
    // The base has to be set before the first frame, because the scaled values are read right
    // after it.
    g->GetComponent<LavaGolem>()->baseDamage = 10;
    u.Frames(1);
    LavaGolem* golem = g->GetComponent<LavaGolem>();
    EXPECT_EQ(golem->ownDamage, 20);
    EXPECT_EQ(golem->damage, 0) << "the common damage keeps the template's value";
    // nearest((2512 - 2167) / 3 / 3) = 38.
    EXPECT_EQ(UnitWorld::EnemyHealthOf(g).experiencePoints, 38);
}

TEST(LavaGolemTarget, TheFirstLivingRosterHeroIsAttackedWhereverItStandsWithTheRatioOfLevels) {
    UnitWorld u;
    GameObject* front = u.Hero(0, 1000, 0, 0, 10, {0, 0, -3});
    GameObject* back = u.Hero(3, 1000, 0, 0, 40, {2, 0, -5});
    // The roster order is the reverse of the formation: the hero farther away in slot 3 is entry
    // 1, so neither slot nor distance can explain the choice.
    caster_test::SetRoster(*u.gc, {back, front});
    LavaGolem* g = Quiet(u, 20);
    g->ownDamage = 30;
    u.Frames(1);
    EXPECT_EQ(g->target.get(), back);
    // With the timer equal to the swing time, the next free frame starts the attack; FramesHeld
    // then runs until the lock is released.
    g->swingTime = 5;
    g->ownSwingTimer = 5;
    caster_test::FramesHeld(u);
    EXPECT_EQ(UnitWorld::HealthOf(back).currentHealth, 985);  // 20 / 40 x 30
    EXPECT_EQ(UnitWorld::HealthOf(front).currentHealth, 1000);
    // Once entry 1 falls the next entry is the target at once.
    back->GetComponent<BaseCharacterClass>()->SetEnabled(false);
    // One frame is enough to choose again. The disabled hero is still in the roster, so the golem
    // has to skip it there.
    u.Frames(1);
    EXPECT_EQ(g->target.get(), front);
    g->ownSwingTimer = 5;
    caster_test::FramesHeld(u);
    EXPECT_EQ(UnitWorld::HealthOf(front).currentHealth, 940);  // 20 / 10 x 30
}

// Three seconds are 1.5 battle seconds, so the timer runs past its limit of 1. It is not reset
// while there is nobody to attack, and the lock is not taken.
TEST(LavaGolemTarget, WithNoLivingHeroTheSwingFillsButNoAttackStarts) {
    UnitWorld u;
    LavaGolem* g = Quiet(u);
    g->swingTime = 1;
    u.Seconds(3);
    EXPECT_FALSE(GameController::frozen);
    EXPECT_GT(g->ownSwingTimer, 1.0f);
    EXPECT_FALSE(g->target);
}

TEST(LavaGolemAttack, ItStepsInThenStrikesHalfASecondLaterAndAStationaryGolemStillPlaysTheTrigger) {
    // At 60 frames a second, 30 and 90 frames are 0.5 s and 1.5 s; the stationary golem's 18 and
    // 78 are 12 frames shorter, as it has no step to make.
    const caster_test::SwingCase cases[] = {{false, 30, 90}, {true, 18, 78}};
    for (const caster_test::SwingCase& c : cases) {
        UnitWorld u;
        GameObject* hero = u.Hero(0, 1000, 0, 0, 1, {0, 0, -3});
        caster_test::SetRoster(*u.gc, {hero});
        LavaGolem* g = Quiet(u);
        g->ownSwingTimer = 5;  // its own timer full (the helper fills the common one too)
        caster_test::ExpectTheSwing(u, hero, g, c);
        EXPECT_EQ(g->GetComponent<Animator>()->TriggerCount("Attack"), 1) << c.stationary;
    }
}

// Statuses write to the fields of EnemyController, while the golem reads fields of its own. The
// qualified names below tell the two sets apart; an unqualified swingTimer or stunned would blur
// what is being tested.
TEST(LavaGolemCommonFields, AStatusStunAPushAndAnEnrageLeaveItsOwnTimersAndDamageAlone) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000, 0, 0, 1, {0, 0, -3});
    caster_test::SetRoster(*u.gc, {hero});
    LavaGolem* g = Quiet(u);
    // The long swing time and cooldown keep the golem from attacking or casting, either of which
    // would take the lock and stop the timers measured here.
    g->swingTime = 100;
    g->ownSwingTimer = 0;
    g->spellCooldown = 1000;
    BuffManager* buffs = BuffManager::Of(*g->gameObject());
    ASSERT_NE(buffs, nullptr);
    // A status stun shows and sets the common flag, but the golem's timers run on.
    g->StartRoutine(buffs->Stun(2, g->gameObject()));
    EXPECT_TRUE(buffs->HasBuff("Stun"));
    EXPECT_TRUE(g->EnemyController::stunned);
    EXPECT_TRUE(g->GetComponent<Animator>()->GetBool("Stunned"));
    // The spell timer is not set to zero by this test, so its progress is measured from a
    // snapshot.
    const float spell = g->spellTimer;
    u.Seconds(2);  // one battle second
    EXPECT_TRUE(g->EnemyController::stunned);
    EXPECT_FALSE(g->ownStunned);
    EXPECT_NEAR(g->ownSwingTimer, 1.0f, 0.02f);
    EXPECT_NEAR(g->spellTimer, spell + 1.0f, 0.02f);
    // A push of the common swing timer does not reach its own.
    g->EnemyController::swingTimer -= 1.0f;
    u.Frames(1);
    // One frame adds 0.5 / 60 of a battle second. Had the push reached this timer, it would stand
    // near 0.
    EXPECT_NEAR(g->ownSwingTimer, 1.0f + 0.5f / 60.0f, 0.02f);
    // Exactly -1 also shows that the golem does not advance the common timer: it was 0 before the
    // push and stays where the push left it.
    EXPECT_FLOAT_EQ(g->EnemyController::swingTimer, -1.0f);
    // The enrage status raises the common damage; its hits keep its own.
    g->EnemyController::damage = 20;
    g->ownDamage = 20;
    g->StartRoutine(buffs->Enrage(50, g->gameObject()));
    EXPECT_EQ(g->EnemyController::damage, 24);
    EXPECT_EQ(g->ownDamage, 20);
    // The stun of 2 battle seconds lasts 4 s; the 2 s above and these 2.1 s carry the test past
    // its end.
    u.Seconds(2.1f);  // the status stun is over
    g->swingTime = 1;
    g->ownSwingTimer = 1;
    caster_test::FramesHeld(u);
    // The hit costs 20, the golem's own damage, and not the enraged 24.
    EXPECT_EQ(UnitWorld::HealthOf(hero).currentHealth, 980);
}

// One battle second is 2 s of free time. The 3 s under the lock do not count, so the stun still
// holds after 1.9 s more and is gone after 2.1 s.
TEST(LavaGolemCommonFields, ItsStunHookStunsForTheGivenBattleTimeUnderTheLockedClock) {
    UnitWorld u;
    LavaGolem* g = Quiet(u);
    g->ownSwingTimer = 0;
    g->swingTime = 100;
    g->Stunned(1.0f);
    EXPECT_TRUE(g->ownStunned);
    // The hook sets only the golem's own flag, the reverse of a status stun, which sets only the
    // common one.
    EXPECT_FALSE(g->EnemyController::stunned);
    EXPECT_TRUE(g->GetComponent<Animator>()->GetBool("Stunned"));
    BattleLock::Freeze();
    u.Seconds(3);
    EXPECT_TRUE(g->ownStunned);  // the stun clock stands under the lock
    BattleLock::Unfreeze();
    u.Seconds(1.9f);
    EXPECT_TRUE(g->ownStunned);
    EXPECT_EQ(g->ownSwingTimer, 0.0f) << "its own stun holds its swing";
    u.Seconds(0.2f);
    EXPECT_FALSE(g->ownStunned);
    EXPECT_FALSE(g->GetComponent<Animator>()->GetBool("Stunned"));
}

// The bonus is a fifth of the armour the golem had at first: 25 / 5 = 5 for each cast. Taking a
// fifth of the current armour would give 30 + 6 = 36 the second time, not 35.
TEST(LavaGolemShield, EachCastAddsTheSameFifthOfArmourForTheFight) {
    UnitWorld u;
    GameObject* hero = u.Hero(0, 1000);
    caster_test::SetRoster(*u.gc, {hero});
    LavaGolem* g = Quiet(u);
    g->armor = 25;
    g->StartRoutine(g->Defend());
    EXPECT_EQ(u.banner->spellText->text, "Golem Shield");
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Focus);
    // 0.5 + 0.4 + 1.8 + 0.4 s.
    EXPECT_NEAR(caster_test::FramesHeld(u), 186, 3);
    EXPECT_TRUE(BuffManager::Of(*g->gameObject())->HasBuff("Defend"));
    EXPECT_EQ(g->armor, 30);
    EXPECT_EQ(u.cam->cameraMode, CameraModes::Manual);
    g->StartRoutine(g->Defend());
    caster_test::FramesHeld(u);
    EXPECT_EQ(g->armor, 35);
}

TEST(LavaGolemShadowBolt, BoltsGoToRosterEntriesTwoToTenWithTheRatioOfTheTargetsLevel) {
    UnitWorld u;
    GameObject* first = u.Hero(3, 1000, 0, 0, 10);
    GameObject* second = u.Hero(0, 1000, 0, 0, 1);
    GameObject* third = u.Hero(1, 1000, 0, 0, 1);
    // The empty entry lies between the two targets, so the search has to step over it and go on.
    caster_test::SetRoster(*u.gc, {first, second, nullptr, third});
    LavaGolem* g = Quiet(u, 20);
    g->ownDamage = 30;  // 20 / 10 x 30 = 60, from entry 1's level
    u.Frames(1);
    g->StartRoutine(g->ShadowBolt());
    EXPECT_EQ(u.banner->spellText->text, "Shadow Bolt");
    // The bolts are counted while still in flight, as an Explosion that has landed could be gone
    // from the world.
    u.Seconds(2.4f);
    std::vector<Explosion*> bolts = Projectiles(u.w, kBolt);
    ASSERT_EQ(bolts.size(), 2u);
    for (Explosion* b : bolts) {
        EXPECT_EQ(b->damage, 60);
        EXPECT_NE(b->target.get(), first);
        // The bolt carries a fixed level of 100, not the golem's 20.
        EXPECT_EQ(b->level, 100);
    }
    // Searching again after the cast leaves two targets, not four, and keeps them in roster order.
    g->FindBoltTargets();
    ASSERT_EQ(g->boltTargets.size(), 2u);
    EXPECT_EQ(g->boltTargets[0].get(), second);
    EXPECT_EQ(g->boltTargets[1].get(), third);
}

TEST(LavaGolemShadowBolt, TheBossSendsHalfABoltWithoutLevelToEachAndWithNobodyReleasesAtOnce) {
    UnitWorld u;
    GameObject* first = u.Hero(0, 1000, 0, 0, 20);
    GameObject* second = u.Hero(1, 1000, 0, 0, 20);
    GameObject* third = u.Hero(2, 1000, 0, 0, 20);
    caster_test::SetRoster(*u.gc, {first, second, third});
    LavaGolem* g = Quiet(u, 20);
    g->boss = true;
    // Golem and heroes are all level 20, a ratio of 1, so the 16 comes from the halving alone.
    g->ownDamage = 31;  // bolts of nearest(15.5) = 16
    u.Frames(1);
    g->StartRoutine(g->ShadowBolt());
    // 1 + 0.5 + 2 x 0.2 s.
    EXPECT_NEAR(caster_test::FramesHeld(u), 114, 3);
    std::vector<Explosion*> bolts = Projectiles(u.w, kBolt);
    ASSERT_EQ(bolts.size(), 2u);
    EXPECT_EQ(bolts[0]->target.get(), second);
    EXPECT_EQ(bolts[1]->target.get(), third);
    for (Explosion* b : bolts) {
        EXPECT_EQ(b->damage, 16);
        EXPECT_EQ(b->level, 100);
    }
    // Entry 1 is the golem's target but gets no bolt, so the two waits of 0.2 s drop out: 1.5 s is
    // 90 frames.
    caster_test::SetRoster(*u.gc, {first});
    u.Seconds(2);
    g->StartRoutine(g->ShadowBolt());
    EXPECT_NEAR(caster_test::FramesHeld(u), 90, 3);
}

// The missing target is noticed before the lock is taken and the banner is written, so there is
// nothing to undo.
TEST(LavaGolemShadowBolt, WithoutATargetNothingStarts) {
    UnitWorld u;
    LavaGolem* g = Quiet(u);
    g->StartRoutine(g->ShadowBolt());
    EXPECT_FALSE(GameController::frozen);
    EXPECT_NE(u.banner->spellText->text, "Shadow Bolt");
}
