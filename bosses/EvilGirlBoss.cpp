/*
 * Drives a boss with an auto attack and four timed spells, two of which also need low health or
 * the second phase. StartAbilityTimers first settles the cooldowns from the spell templates she
 * carries, then draws the starting timers from them. TryAbilities resets each full timer and
 * starts its coroutine. The routines work out their amounts before the first wait, so a later
 * change of damage does not alter a cast under way, and they hold a BattleLock while they play.
 */
#include "bosses/EvilGirlBoss.hpp"

#include "battle/BattleManager.hpp"
#include "battle/CastingRing.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "battle/effects/IcicleParticleController.hpp"
#include "bosses/BossCasts.hpp"
#include "bosses/StoryCasts.hpp"
#include "core/GameController.hpp"
#include "battle/Character1Stats.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

using namespace enemy_abilities;

REGISTER_COMPONENT(EvilGirlBoss) {
    DescribeSpeakingBoss(t);
    using E = EvilGirlBoss;
    t.Field("spellCooldown", &E::spellCooldown)
        .Doc("Battle seconds between Eruptions; set at the first frame from the spells carried.")
        .Field("spell2Cooldown", &E::spell2Cooldown)
        .Doc("Battle seconds between Shadow Bolts; set at the first frame when both spell templates are set.")
        .Field("iceLanceCooldown", &E::iceLanceCooldown)
        .Doc("Battle seconds between Ice Lances.")
        .Field("healCooldown", &E::healCooldown)
        .Doc("Battle seconds between Heals while health is low.")
        .Field("eruptionSpell", &E::eruptionSpell)
        .Doc("Effect of Eruption, cast in her second phase.")
        .Field("shadowBolt", &E::shadowBolt)
        .Doc("Homing bolt of Shadow Bolt.")
        .Field("icicles", &E::icicles)
        .Doc("Icicle spray of Ice Lance.")
        .Field("lightSpell", &E::lightSpell)
        .Doc("Light effect fixed to her while she heals.")
        .Field("autoSpell", &E::autoSpell)
        .Doc("Spell effect shown on the hero her auto attack strikes.");
}

namespace {
// Read by nobody; the initialiser's call is what makes RunAway available under this name.
[[maybe_unused]] const bool kEscapeRegistered =
    story_casts::RegisterCutscene("EvilGirlBoss", &EvilGirlBoss::RunAway);

// The spells' periods by the spell templates she carries: (Eruption, Shadow Bolt); a negative
// Shadow Bolt period keeps the template's value.
struct CooldownRow {
    bool eruption, bolt;
    float eruptionCooldown, boltCooldown;
};
// The four rows cover every combination of the two flags, so exactly one matches. With both
// templates the periods become 7 and 4; with Eruption alone they become 9 and whatever
// spell2Cooldown already held.
constexpr CooldownRow kCooldowns[] = {
    {true, true, 7, 4},
    {true, false, 9, -1},
    {false, true, 6, -1},
    {false, false, 1, -1},
};
}  // namespace

// ---------------------------------------------------------------- timers

void EvilGirlBoss::StartAbilityTimers() {
    // Must run before the timers are drawn, because their ranges use the cooldowns set here.
    for (const CooldownRow& c : kCooldowns)
        if (c.eruption == static_cast<bool>(eruptionSpell) && c.bolt == static_cast<bool>(shadowBolt)) {
            spellCooldown = c.eruptionCooldown;
            if (c.boltCooldown >= 0) spell2Cooldown = c.boltCooldown;
        }
    Random& rng = world().random();
    // Starts within the last second of the period: a cooldown of 7 draws from 6 to 7. The max
    // keeps the lower bound from going negative when the period is under one second.
    spellTimer = rng.Range(std::max(spellCooldown - 1.0f, 0.0f), spellCooldown);
    spell2Timer = rng.Range(0.0f, spell2Cooldown);
    iceLanceTimer = rng.Range(0.0f, iceLanceCooldown);
    healTimer = rng.Range(std::max(healCooldown - 1.0f, 0.0f), healCooldown);
}

// All of her timers run whatever spells she carries.
void EvilGirlBoss::AdvanceAbilityTimers(float step) {
    spellTimer += step;
    spell2Timer += step;
    iceLanceTimer += step;
    healTimer += step;
}

void EvilGirlBoss::Update() { UpdateWithFirstLine("You dont know who\nyou're messing with."); }

// None of them asks for a target or a template before it starts; each routine tests what it
// needs after its opening.
void EvilGirlBoss::TryAbilities() {
    // The four tests are independent, so one call can start more than one spell if Frozen() stays
    // false between them. The order here decides which starts first.
    if (spell2Timer >= spell2Cooldown && !Frozen()) {
        spell2Timer = 0;
        StartRoutine(ShadowBolt());
    }
    if (iceLanceTimer >= iceLanceCooldown && !Frozen()) {
        iceLanceTimer = 0;
        StartRoutine(Icicles());
    }
    // The timer also fills while health is high, so a heal may be due the moment lowHealth turns
    // true.
    if (lowHealth && healTimer >= healCooldown && !Frozen()) {
        healTimer = 0;
        StartRoutine(SingleHeal());
    }
    // Likewise the timer runs before the second phase, and Eruption can follow at once when phase2
    // is set.
    if (phase2 && spellTimer >= spellCooldown && !Frozen()) {
        spellTimer = 0;
        StartRoutine(Eruption());
    }
}

// ---------------------------------------------------------------- amounts

int32_t EvilGirlBoss::BoltDamage() const { return RoundToInt(0.5f * static_cast<float>(damage)); }
// One icicle carries a tenth of three quarters of her damage: 40 gives 3. Rounding can bring it to
// nothing, as 6 gives 0.45 and so 0.
int32_t EvilGirlBoss::IcicleDamage() const { return RoundToInt(static_cast<float>(damage) * 0.75f / 10.0f); }
int32_t EvilGirlBoss::EruptionDamage() const { return RoundToInt(0.75f * static_cast<float>(damage)); }
int32_t EvilGirlBoss::HealAmount() const { return 2 * damage; }

void EvilGirlBoss::FindBoltTargets() { EnemyCaster::FindBoltTargets(kBoltsBehindFront); }

// ---------------------------------------------------------------- strike

Routine EvilGirlBoss::AutoAttack() {
    Ref<GameObject> victim = ChooseVictim();
    // Leaves before the lock is taken, so there is nothing to release.
    if (!victim) co_return;
    const int32_t amount = AutoAttackDamageOn(*victim);
    BattleLock lock;
    lock.Take();
    co_await StepInFront(victim, attackingDistance, 0.2);
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.3);
    // The victim may have gone during the swing. Then effect, sound and damage are skipped, but
    // she still returns and releases the lock.
    if (GameObject* v = victim.get()) {
        if (autoSpell)
            world().Instantiate(autoSpell, v->transform.position() + Vector3::up() * 0.5f, v->transform.rotation());
        PlayEffect(UnitClip::attackSound1);
        if (auto* health = v->GetComponent<PlayerCharHealth>()) health->TakeDamage(amount, DamageType::Physical);
    }
    co_await Wait(0.8);
    targetPos = startPosition;
    // Keeps the lock a moment longer while she heads back to her place.
    co_await Wait(0.2);
    lock.Release();
}

// ---------------------------------------------------------------- Shadow Bolt

Routine EvilGirlBoss::ShadowBolt() { return ShadowBoltVolley(shadowBolt, BoltDamage(), ShadowBoltRow{}); }

// ---------------------------------------------------------------- Ice Lance

Routine EvilGirlBoss::Icicles() {
    const int32_t icicle = IcicleDamage();
    BattleLock lock;
    BeginAbility(lock, "Ice Lance");
    FocusCamera();
    PlaceCastingRing();
    co_await Wait(1.0);
    // Without a target the spell ends here, one second after its opening. With one, the icicles
    // start 1.3 seconds later and the lock is held for 4 seconds more.
    if (target) {
        co_await Wait(1.3);
        SetCameraMode(CameraModes::Manual);
        SprayIcicles(icicles, icicle, kIcicleRate);
        co_await Wait(2.0);
        if (Animator* a = anim.get()) a->SetBool("Attack", true);
        co_await Wait(2.0);
    }
    EndAbility(lock);
}

// ---------------------------------------------------------------- Heal

Routine EvilGirlBoss::SingleHeal() {
    const int32_t heal = HealAmount();  // taken at the start of the cast
    BattleLock lock;
    BeginAbility(lock, "Heal");
    ::PlaceCastingRing(world(), castingRing, startPosition);
    co_await Wait(1.0);
    Transform& self = gameObject()->transform;
    // A missing template costs only the light; the heal itself goes on.
    if (lightSpell)
        boss_casts::AttachEffect(*this, lightSpell, self.position() + Vector3::up() * 0.5f, TurnOf(lightSpell));
    co_await Wait(0.8);
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.15);
    co_await Wait(0.15);
    // Healing goes through TakeDamage as a negative amount: with damage 40 the call passes -80.
    if (auto* health = GetComponent<EnemyHealth>()) health->TakeDamage(-heal, DamageType::Healing, false);
    co_await Wait(1.0);
    lock.Release();  // also while the ultimate runs
}

// ---------------------------------------------------------------- Eruption

Routine EvilGirlBoss::Eruption() {
    const int32_t blast = EruptionDamage();
    BattleLock lock;
    co_await BigCastOpening(lock, "Now your'e gonna pay!\nEruption!", "Eruption", true);
    SetCameraMode(CameraModes::Manual);
    // Needs both a target and the template; lacking either, the opening has played but no blast
    // follows. The target only permits the cast, as the blast is placed by kPartyBlast and not by
    // the target's position.
    if (target && eruptionSpell) {
        if (Animator* a = anim.get()) a->SetTrigger("Attack");
        co_await Wait(0.3);
        world().Instantiate(eruptionSpell);
        Blast(world(), kPartyBlast, blast, DamageType::Magic);
        // The blow has already landed; these five seconds only hold the lock while the effect
        // plays.
        co_await Wait(2.0);
        co_await Wait(3.0);
    }
    ReleaseUnlessUlting(lock);
}
