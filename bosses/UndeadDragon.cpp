/*
 * Runs a dragon with three timed casts: a party-wide eruption, volleys of homing bolts and a
 * lasting enrage. Timers start at random points, advance with the battle step and are checked in
 * TryAbilities, which starts the cast routines. Each routine fixes its amount before its first
 * wait and holds the battle lock while it plays. The ten-hero raid changes the experience paid,
 * the size of the heal and whether the heal is given at all.
 */
#include "bosses/UndeadDragon.hpp"

#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "bosses/BossCasts.hpp"
#include "core/GameController.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

using namespace enemy_abilities;

REGISTER_COMPONENT(UndeadDragon) {
    DescribeEnemyTurn(t);
    t.Field("spellCooldown", &UndeadDragon::spellCooldown)
        .Doc("Battle seconds of the first spell timer, which casts Eruption (or Flame Assault without an eruption).")
        .Field("spell2Cooldown", &UndeadDragon::spell2Cooldown)
        .Doc("Battle seconds between Flame Assaults cast beside an Eruption.")
        .Field("flameBuffCooldown", &UndeadDragon::flameBuffCooldown)
        .Doc("Battle seconds between Enrages.")
        .Field("flightMode", &UndeadDragon::flightMode)
        .Doc("The dragon hovers 3 units below where it was placed and never steps forward.")
        .Field("eruptionSpell", &UndeadDragon::eruptionSpell)
        .Doc("Effect of Eruption; without it Eruption never comes.")
        .Field("shadowBolt", &UndeadDragon::shadowBolt)
        .Doc("Homing bolt of Flame Assault; without it Flame Assault never comes.")
        .Field("buffSpell", &UndeadDragon::buffSpell)
        .Doc("Effect of Enrage.");
}

namespace {
bool TenManFight() {
    const GameController* gc = GameController::gameController.get();
    return gc && gc->tenManBossFight;
}

}  // namespace

void UndeadDragon::Start() {
    // The common start goes first, so the raid's experience below has the last word over a value
    // set there.
    EnemyTurn::Start();
    // The raid's boss pays the boss pair with its base doubled.
    const GameController* gc = GameController::gameController.get();
    if (boss && gc && gc->tenManBossFight)
        if (auto* health = GetComponent<EnemyHealth>())
            health->experiencePoints = StandardExperience(level, gc->bossBaseXP * 2, gc->bossExpExponent);
}

// ---------------------------------------------------------------- timers

void UndeadDragon::StartAbilityTimers() {
    // Random starting points keep the casts from falling due together. With a cooldown of 20, a
    // roll of 15 makes the first cast due after 5 battle seconds.
    Random& rng = world().random();
    spellTimer = rng.Range(0.0f, spellCooldown);
    spell2Timer = rng.Range(0.0f, spell2Cooldown);
    flameBuffTimer = rng.Range(0.0f, flameBuffCooldown);
}

void UndeadDragon::AdvanceAbilityTimers(float step) {
    // The same two presence flags go to CastDueSpells in TryAbilities; keep both calls in step,
    // since they decide which spell a timer stands for.
    AdvanceSpellTimers(step, static_cast<bool>(eruptionSpell), static_cast<bool>(shadowBolt));
    flameBuffTimer += step;
}

// The goal is overwritten before the common step on every frame, so a walk goal set by a cast does
// not move a flying dragon. Placed at height 5, it hovers at 2.
void UndeadDragon::Update() {
    // In flight every walk goal gives way to the hovering spot.
    if (flightMode) targetPos = startPosition + Vector3::up() * -kFlightDrop;
    EnemyTurn::Update();
}

// Stunned or not: a spell whose timer filled before the stun starts once the lock is free.
void UndeadDragon::TryAbilities() {
    CastDueSpells(static_cast<bool>(eruptionSpell), static_cast<bool>(shadowBolt),
                  [this] { StartRoutine(Eruption()); }, [this] { StartRoutine(ShadowBolt()); });
    // Looked at after the two spells. While the battle is frozen the timer is left full, so the
    // Enrage is delayed, not lost.
    if (flameBuffTimer >= flameBuffCooldown && !Frozen()) {
        flameBuffTimer = 0;
        StartRoutine(FlameBuff());
    }
}

// ---------------------------------------------------------------- amounts

int32_t UndeadDragon::EruptionDamage() const { return RoundToInt(0.75f * static_cast<float>(damage)); }

// Halved twice with a rounding after each step: damage 80 gives 40, then 20 for each bolt.
int32_t UndeadDragon::BoltDamage() const {
    const int32_t boltBase = RoundToInt(0.5f * static_cast<float>(damage));
    return RoundToInt(0.5f * static_cast<float>(boltBase));
}

// With damage 40 this is 100 in the raid and 140 elsewhere.
int32_t UndeadDragon::EnrageHeal() const {
    return RoundToInt((TenManFight() ? 2.5f : 3.5f) * static_cast<float>(damage));
}

// ---------------------------------------------------------------- Eruption

Routine UndeadDragon::Eruption() {
    const int32_t blast = EruptionDamage();
    BattleLock lock;
    BeginAbility(lock, "Eruption");
    // Tested before the light goes out, so this early exit cannot leave the scene dark.
    if (!target || !eruptionSpell) {
        ReleaseUnlessUlting(lock);
        co_return;
    }
    SetMainLight(false);
    if (Animator* a = anim.get()) a->SetTrigger("Roar");
    co_await Wait(0.5);
    world().Instantiate(eruptionSpell);
    co_await Wait(2.0);
    // The blow lands 2.5 s after the roar, with the amount fixed at the start. The light stays off
    // for 3 s more and is restored before the lock is given up.
    Blast(world(), kPartyBlast, blast, DamageType::Magic);
    co_await Wait(3.0);
    SetMainLight(true);
    ReleaseUnlessUlting(lock);
}

// ---------------------------------------------------------------- Flame Assault

Routine UndeadDragon::ShadowBolt() {
    const int32_t boltDamage = BoltDamage();
    BattleLock lock;
    BeginAbility(lock, "Flame Assault");
    FocusCamera();
    PlaceCastingRing();
    co_await Wait(1.0);
    if (target && shadowBolt) {
        if (Animator* a = anim.get()) a->SetTrigger("BreatheFire");
        co_await Wait(0.8);
        SetCameraMode(CameraModes::SpellView);
        FindBoltTargets(kBoltsBehindFront);
        // Copied because boltTargets is a shared member and the loops below pause between bolts: a
        // new search during a pause would otherwise change the list being walked. Both volleys
        // thus aim at the same heroes.
        const std::vector<Ref<GameObject>> chosen = boltTargets;
        for (int volley = 0; volley < 2 && !chosen.empty(); ++volley)
            for (const Ref<GameObject>& hero : chosen) {
                // A hero who went down in the meantime is skipped.
                GameObject* h = hero.get();
                // The test is repeated for every bolt, and a skipped hero costs no pause. Three
                // standing heroes draw six bolts 0.1 s apart, two for each.
                if (!h || !IsStanding(*h, TargetRule::Standing::NotDead)) continue;
                ThrowBolt(shadowBolt, 0.5f, 2.7f, h, boltDamage, true);
                co_await Wait(0.1);
            }
    }
    EndAbility(lock);
}

// ---------------------------------------------------------------- Enrage

Routine UndeadDragon::FlameBuff() {
    const int32_t heal = EnrageHeal();  // taken at the start of the cast
    BattleLock lock;
    BeginAbility(lock, "Enrage");
    PlaceCastingRing(true);
    co_await Wait(0.5);
    // The gesture ends before the health test below, so a dragon that drops to low health during
    // it still gets its heal.
    co_await BuffGesture(lock, buffSpell, {.trigger = "Roar"});
    // Only the raid's dragon heals, and only at low health.
    const BattleManager* battle = BattleManager::bm.get();
    if (battle && battle->tenManBoss && lowHealth)
        if (auto* health = GetComponent<EnemyHealth>()) health->TakeDamage(-heal, DamageType::Healing, false);
    co_await Wait(0.3);
    // Comes after the heal, whose amount was fixed earlier, so this Enrage's own step raises only
    // the heals of later ones.
    Buff();
    targetPos = startPosition;
    lock.Release();  // also while the ultimate runs
}

void UndeadDragon::Buff() {
    // Added before StartEnrage because the bonus is worked out from the raised damage. The step
    // itself has no end here, so it accumulates over repeated Enrages.
    damage += kEnrageStep;
    // The status manager fixes its bonus at the first Enrage (a fifth of the damage after the
    // step) and adds the same bonus again with every later one.
    StartEnrage(*this, *gameObject(), kEnrageSeconds);
}
