/*
 * Runs the turn of a caster that keeps to its own rest point: every frame it moves there, advances
 * its battle timers and starts coroutines for the fireball swing, Enrage, FireBlast and
 * Devastation. Start gives the timers their random starting values; Update fills them, spends the
 * swing timer itself and leaves the spell timers to TryAbilities. The actions run across many
 * frames and hold the battle's lock, which Frozen() reports, so timers and new casts wait for
 * them. Enrage raises the damage value from which FireBlast and Devastation take their shares.
 */
#include "enemies/FireElemental.hpp"

#include "battle/BattleManager.hpp"
#include "battle/Explosion.hpp"
#include "battle/HealthBar.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "core/GameController.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(FireElemental) {
    DescribeEnemyTurn(t);
    t.Field("golemShieldCooldown", &FireElemental::golemShieldCooldown)
        .Doc("Battle seconds of the first spell timer, which casts Enrage (or FireBlast without an enrage effect).")
        .Field("fireBlastCooldown", &FireElemental::fireBlastCooldown)
        .Doc("Battle seconds between FireBlasts cast beside an Enrage.")
        .Field("devastationCooldown", &FireElemental::devastationCooldown)
        .Doc("Battle seconds between Devastations while health is low.")
        .Field("defendSpell", &FireElemental::defendSpell)
        .Doc("Aura effect of Enrage; without it the elemental never enrages.")
        .Field("devastation", &FireElemental::devastation)
        .Doc("Effect of Devastation; without it Devastation never comes.")
        .Field("fireBall", &FireElemental::fireBall)
        .Doc("Homing fireball thrown by the auto attack.")
        .Field("fireBlast", &FireElemental::fireBlast)
        .Doc("Effect of FireBlast; without it FireBlast never comes.")
        .Field("frameToAdjust", &FireElemental::frameToAdjust)
        .Doc("Health frame whose holder the first frame lifts to the elemental's height.");
}

// Does not call the base Start, so links, bar range, rest point, timers and level scaling are all
// set up here; a step added to the shared first frame has to be added here too.
void FireElemental::Start() {
    // Not the common links: the elemental keeps its own rest point and leaves the common one alone.
    World& w = world();
    if (GameObject* o = w.FindWithTag("BattleManager")) bm = o->GetComponent<BattleManager>();
    anim = GetComponent<Animator>();
    spellAnnouncer = SpellAnnouncer::Find(w);
    if (Slider* bar = timerSlider.get()) bar->maxValue = swingTime;
    // Update replaces the height with kFloat, so only x and z of these points steer the walk.
    startPosition = targetPos = gameObject()->transform.position() - Vector3::up() * 0.25f;
    if (attackingDistance == 0) attackingDistance = 1;
    // Each timer starts somewhere within its period: with a swingTime of 4 and a draw of 3, the
    // first swing is due after 1 battle second.
    Random& rng = w.random();
    swingTimer = rng.Range(0.0f, swingTime);
    spellTimer = rng.Range(0.0f, golemShieldCooldown);
    spell2Timer = rng.Range(0.0f, fireBlastCooldown);
    devastationTimer = rng.Range(0.0f, devastationCooldown);
    GainLevels();
    StartRoutine(FixHealthBarHeight());
}

// The lift is relative, so this must run once per holder: a second run would raise it by another
// 0.25.
Routine FireElemental::FixHealthBarHeight() {
    co_await Wait(0.3f);
    if (GameObject* frame = frameToAdjust.get())
        if (GameObject* holder = frame->parent()) {
            Transform& tr = holder->transform;
            tr.SetPosition(tr.position() + Vector3::up() * 0.25f);
        }
}

// Replaces the shared per-frame step without calling it. The swing is tested before the spells.
void FireElemental::Update() {
    Transform& tr = gameObject()->transform;
    const Vector3 goal{targetPos.x, kFloat, targetPos.z};
    tr.SetPosition(Vector3::MoveTowards(tr.position(), goal, kWalkSpeed * world().deltaTime()));
    // Its frame's height keeper holds the elemental's own frame height every frame.
    if (GameObject* frame = frameToAdjust.get())
        if (auto* keeper = frame->GetComponent<AdjustHealthFrameHeight>()) keeper->startY = kFrameHeight;

    if (!target) target = PickTarget();
    if (GameObject* t = target.get()) playerHealth = t->GetComponent<PlayerCharHealth>();

    // A stun or a held lock pauses the timers without resetting them.
    if (!stunned && !Frozen()) {
        const float step = BattleStep();
        swingTimer += step;
        // The spell timers run by the shield and the Devastation the template carries.
        if (defendSpell || devastation) spellTimer += step;
        if (defendSpell && devastation) spell2Timer += step;
        if (lowHealth) devastationTimer += step;
        // Without a target the full timer is kept and the swing waits for one. The reset drops any
        // surplus: 4.03 of 4 starts again at 0, not at 0.03.
        if (swingTimer >= swingTime && target) {
            swingTimer = 0;
            StartRoutine(AutoAttack());
        }
    }
    if (Slider* bar = timerSlider.get()) bar->value = swingTimer;
    TryAbilities();
}

void FireElemental::TryAbilities() {
    // The timer is spent only in a branch that casts, so without a target it stays full and is
    // tried again next frame. FireBlast uses this timer only when there is no enrage effect.
    if (spellTimer >= golemShieldCooldown && !Frozen()) {
        if (target && defendSpell) {
            spellTimer = 0;
            StartRoutine(Defend());
        } else if (target && fireBlast && !defendSpell) {
            spellTimer = 0;
            StartRoutine(FireBlast());
        }
    }
    // Frozen() is asked again for each ability, so a lock taken since the last test holds this one
    // back. The target is not tested here: the timer is spent, and FireBlast checks for a target
    // itself.
    if (defendSpell && fireBlast && spell2Timer >= fireBlastCooldown && !Frozen()) {
        spell2Timer = 0;
        StartRoutine(FireBlast());
    }
    if (lowHealth && devastationTimer >= devastationCooldown && !Frozen()) {
        devastationTimer = 0;
        StartRoutine(Devastation());
    }
}

Routine FireElemental::AutoAttack() {
    Ref<GameObject> victim = ChooseVictim();
    if (!victim) co_return;
    // Fixed before the waits, so a change of level or damage during the throw does not alter this
    // shot.
    const int32_t autoDamage = AutoAttackDamageOn(*victim);
    BattleLock lock;
    lock.Take();
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.5f);
    // The amount travels with the ball; this routine deals no damage itself. Without a ball the
    // lock is still held for the full 1.5 s.
    if (fireBall) {
        Transform& self = gameObject()->transform;
        GameObject* ball = world().Instantiate(fireBall, self.position() + Vector3::up(), self.rotation());
        if (auto* shot = ball->GetComponent<Explosion>()) {
            shot->target = victim;
            shot->damage = autoDamage;
            shot->level = level;
        }
    }
    co_await Wait(1.0f);
    lock.Release();
}

Routine FireElemental::Defend() {
    BattleLock lock;
    BeginAbility(lock, "Enrage");
    PlaceCastingRing(true);
    co_await Wait(0.5f);
    // With the 0.5 s before it, the pause and hold put the buff 2.7 s after the cast begins.
    co_await BuffGesture(lock, defendSpell, {.trigger = "Attack", .up = 1.0f, .pause = 0.4f, .hold = 1.8f});
    StartRoutine(Buff());
    targetPos = startPosition;
    lock.Release();
}

Routine FireElemental::Buff() {
    // Each Enrage adds another 5, and no routine here takes it back. At 20 damage a FireBlast
    // deals 8; after one Enrage it deals 10.
    damage += 5;
    enemy_abilities::StartEnrage(*this, *gameObject(), 500);
    co_return;
}

Routine FireElemental::FireBlast() {
    const int32_t eruptionDamage = RoundToInt(static_cast<float>(damage) * 0.4f);
    BattleLock lock;
    BeginAbility(lock, "FireBlast");
    // Without a target only the banner is shown and the lock is given up at once. The effect
    // appears 0.5 s in, the damage follows 1 s later, and the lock is held 3 s more.
    if (target && fireBlast) {
        if (Animator* a = anim.get()) a->SetTrigger("Attack");
        co_await Wait(0.5f);
        if (fireBlast) world().Instantiate(fireBlast);
        co_await Wait(1.0f);
        enemy_abilities::Blast(world(), enemy_abilities::kPartyBlast, eruptionDamage, DamageType::Magic);
        co_await Wait(3.0f);
    }
    ReleaseUnlessUlting(lock);
}

Routine FireElemental::Devastation() {
    // The two hits together make up about the whole damage value: 40 gives 30 and 10. Both are
    // fixed before the first wait.
    const int32_t devastationDamage = RoundToInt(static_cast<float>(damage) * 0.75f);
    const int32_t secondHitDamage = RoundToInt(static_cast<float>(damage) * 0.25f);
    BattleLock lock;
    BeginAbility(lock, "Devastation");
    enemy_abilities::SetMainLight(false);
    PlaceCastingRing(true);
    FocusCamera();
    co_await Wait(0.5f);
    // Tested after the wind-up, as the target may have gone meanwhile. Each exit must switch the
    // main light on again, or the scene stays dark.
    if (!target || !devastation) {
        enemy_abilities::SetMainLight(true);
        lock.Release();
        co_return;
    }
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.85f);
    if (devastation) world().Instantiate(devastation);
    co_await Wait(0.5f);
    SetCameraMode(CameraModes::Manual);
    // The first blast lands 3.45 s after the light goes out and the second 1.5 s later.
    co_await Wait(1.6f);
    enemy_abilities::Blast(world(), enemy_abilities::kPartyBlast, devastationDamage, DamageType::Magic);
    co_await Wait(1.5f);
    enemy_abilities::Blast(world(), enemy_abilities::kPartyBlast, secondHitDamage, DamageType::Magic);
    co_await Wait(2.0f);
    enemy_abilities::SetMainLight(true);
    lock.Release();
}
