/*
 * Runs Garuda's fight: a strike followed by lightning, a shield for himself, an earthquake in
 * several blasts and a wind shot at each hero. Three timers decide when the casts come, and which
 * spell the first timer serves depends on the templates that are set. TryAbilities resets a timer
 * as it starts the cast, and the cast routine then holds the battle lock until its last wait is
 * over. Damage is fixed when a routine begins, before the wind-up.
 */
#include "bosses/Garuda.hpp"

#include "battle/BattleManager.hpp"
#include "battle/CommonSpellsManager.hpp"
#include "battle/Explosion.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "bosses/BossCasts.hpp"
#include "core/GameController.hpp"
#include "enemies/EnemyAbilities.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

using namespace enemy_abilities;

REGISTER_COMPONENT(Garuda) {
    DescribeEnemyTurn(t);
    t.Field("golemShieldCooldown", &Garuda::golemShieldCooldown)
        .Doc("Battle seconds between Golem Shields; shorter for good once health is low.")
        .Field("earthquakeCooldown", &Garuda::earthquakeCooldown)
        .Doc("Battle seconds between Earthquakes.")
        .Field("windCleaveCooldown", &Garuda::windCleaveCooldown)
        .Doc("Battle seconds between Wind Cleaves.")
        .Field("defendSpell", &Garuda::defendSpell)
        .Doc("Shield effect of Golem Shield.")
        .Field("earthQuake", &Garuda::earthQuake)
        .Doc("Effect of Earthquake; without it Earthquake never comes.")
        .Field("windCleave", &Garuda::windCleave)
        .Doc("Effect of Wind Cleave; without it Wind Cleave never comes.")
        .Field("windGust", &Garuda::windGust)
        .Doc("Gust effect shown with each Wind Cleave.")
        .Field("ripple", &Garuda::ripple)
        .Doc("Ground ripple played as the Earthquake lands.");
}

namespace {
// Formation slots 0 to 4 only, also in a ten-hero battle; a fallen hero takes nothing.
constexpr TargetRule kQuakeReach{TargetRule::Reach::Formation, TargetRule::TenMan::Never,
                                 TargetRule::Standing::Present};
}  // namespace

// ---------------------------------------------------------------- timers

void Garuda::StartAbilityTimers() {
    Random& rng = world().random();
    spellTimer = rng.Range(0.0f, golemShieldCooldown);
    spell2Timer = rng.Range(0.0f, earthquakeCooldown);
    windCleaveTimer = rng.Range(0.0f, windCleaveCooldown);
}

// With both templates set, spellTimer serves the shield and spell2Timer the earthquake. With only
// one of them, spellTimer serves that one and spell2Timer stands still, so an earthquake without a
// shield follows golemShieldCooldown: with cooldowns of 12 and 20 it comes every 12 s.
void Garuda::AdvanceAbilityTimers(float step) {
    if (defendSpell || earthQuake) spellTimer += step;
    if (defendSpell && earthQuake) spell2Timer += step;
    if (windCleave) windCleaveTimer += step;
}

void Garuda::Update() {
    // Once low, the shield comes every 1.5 battle seconds for good, also after a heal.
    if (lowHealth) golemShieldCooldown = kLowHealthShieldCooldown;
    // Called after the cooldown is cut, so the turn step already works with the shorter value; a
    // spellTimer standing at 4 is then past due.
    EnemyTurn::Update();
}

// Stunned or not: a spell whose timer filled before the stun starts once the lock is free.
void Garuda::TryAbilities() {
    if (spellTimer >= golemShieldCooldown && !Frozen()) {
        // Without a target the timer is not reset, so the spell stays due and starts once there is
        // one.
        if (target && defendSpell) {
            spellTimer = 0;
            StartRoutine(Defend());
        } else if (target && earthQuake && !defendSpell) {
            spellTimer = 0;
            StartRoutine(EarthQuake());
        }
    }
    // The target is not asked for here, unlike above: EarthQuake checks it after the wind-up and
    // calls itself off, with the timer already spent. WindCleave below works the same way.
    if (defendSpell && earthQuake && spell2Timer >= earthquakeCooldown && !Frozen()) {
        spell2Timer = 0;
        StartRoutine(EarthQuake());
    }
    if (windCleave && windCleaveTimer >= windCleaveCooldown && !Frozen()) {
        windCleaveTimer = 0;
        StartRoutine(WindCleave());
    }
}

// ---------------------------------------------------------------- strike

Routine Garuda::AutoAttack() {
    Ref<GameObject> victim = ChooseVictim();
    if (!victim) co_return;
    // Worked out for this victim before the lock is taken, so what happens during the 0.8 s up to
    // the hit does not change it.
    const int32_t amount = AutoAttackDamageOn(*victim);
    BattleLock lock;
    lock.Take();
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.5);
    // The victim is looked up again after each wait, because it can be destroyed meanwhile; he
    // then stays where he is and the hit is skipped.
    if (GameObject* v = victim.get()) targetPos = v->transform.position() + Vector3::forward();
    co_await Wait(0.3);
    if (GameObject* v = victim.get()) {
        if (auto* health = v->GetComponent<PlayerCharHealth>()) health->TakeDamage(amount, DamageType::Physical);
        // Started rather than awaited, so the lightning runs beside the strike and does not delay
        // the step back or the release of the lock.
        if (CommonSpellsManager* cs = CommonSpellsManager::CSmanager.get())
            StartRoutine(cs->LightningOnHit(v, kLightningPower, level));
    }
    targetPos = startPosition;
    co_await Wait(0.2);
    lock.Release();
}

// ---------------------------------------------------------------- Golem Shield

Routine Garuda::Defend() {
    // The buff is handed over as a callback, so SelfBuffCast decides at which point of the cast
    // the armour rises.
    return SelfBuffCast("Golem Shield", defendSpell, {.trigger = "Spell1", .up = 2.0f}, [this] { Buff(); });
}

// Each shield adds the same fifth of the armour (fixed by the status manager at the first).
void Garuda::Buff() { StartDefend(*this, *gameObject(), kShieldSeconds); }

// ---------------------------------------------------------------- Earthquake

int32_t Garuda::EarthquakeDamage() const { return Tick(damage, 0.2f); }
int32_t Garuda::WindCleaveDamage() const { return Tick(damage, 0.33f); }

Routine Garuda::EarthQuake() {
    const int32_t tick = EarthquakeDamage();
    BattleLock lock;
    // The lock is passed in and stays with this routine, so both the called-off path and the full
    // one must release it.
    co_await QuakeWindUp(lock);
    if (!target || !earthQuake) {
        // Called off: the camera goes back to the player with the lock.
        EndAbilityAlways(lock);
        co_return;
    }
    if (Animator* a = anim.get()) a->SetTrigger("Slam");
    co_await Wait(0.85);
    if (ParticleSystem* p = ripple.get()) p->Play();
    world().Instantiate(earthQuake, Vector3{0, 0, 1});
    // Awaited, so the lock is held until the last blast is over.
    co_await QuakeBlasts(kQuakeReach, tick);
    lock.Release();
}

// ---------------------------------------------------------------- Wind Cleave

Routine Garuda::WindCleave() {
    const int32_t shock = WindCleaveDamage();
    // The heroes are listed before the wind-up: one who joins later gets no shot, and one
    // destroyed by then leaves an empty reference that the loop skips.
    const std::vector<Ref<GameObject>> heroes = FindTargets(world(), kEveryHero);
    BattleLock lock;
    co_await CastWindUp(lock, "Wind Cleave");
    if (target) {
        if (Animator* a = anim.get()) a->SetTrigger("Spell1");
        co_await Wait(0.3);
        Transform& self = gameObject()->transform;
        if (windGust)
            world().Instantiate(windGust, self.position() + Vector3::up() + self.forward() * 0.5f);
        co_await Wait(0.3);
        for (const Ref<GameObject>& hero : heroes) {
            GameObject* h = hero.get();
            if (!h || !windCleave) continue;
            // Each listed hero gets a shot of its own with the full damage, so five heroes mean
            // five shots, all starting from Garuda's position. A template without an Explosion
            // still appears but receives no target or damage.
            GameObject* shot = world().Instantiate(windCleave, self.position());
            if (auto* e = shot->GetComponent<Explosion>()) {
                e->target = h;
                e->damage = shock;
                e->level = level;
                e->stunDuration = kWindStunSeconds;
            }
        }
        // With a target the cast lasts 0.8 s longer than without one: 0.3 + 0.3 + 0.1 + 0.1.
        co_await Wait(0.1);
        co_await Wait(0.1);
    }
    // Without a target the banner and the ring were all: the lock still holds 3 s in all.
    co_await Wait(2.0);
    lock.Release();
    // Set on both paths, whether or not any shot was fired.
    SetCameraMode(CameraModes::Manual);
}
