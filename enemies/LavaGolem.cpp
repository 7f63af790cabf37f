/*
 * Drives the golem from its own Update, not the shared one. Start moves the scaled damage and the
 * drawn swing timer into the golem's own fields. Each frame then walks toward targetPos, picks the
 * target, counts the stun, advances the timers and starts a strike or a due spell. The actions are
 * coroutines that hold a BattleLock while they play and move the golem only by setting targetPos.
 */
#include "enemies/LavaGolem.hpp"

#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(LavaGolem) {
    DescribeEnemyTurn(t);
    t.Field("spellCooldown", &LavaGolem::spellCooldown)
        .Doc("Period of the first spell timer; the first frame sets it from the spells carried.")
        .Field("spell2Cooldown", &LavaGolem::spell2Cooldown)
        .Doc("Period of the second spell timer; the first frame sets it from the spells carried.")
        .Field("defendSpell", &LavaGolem::defendSpell)
        .Doc("Shield effect of Golem Shield; without it the golem never shields.")
        .Field("shadowBolt", &LavaGolem::shadowBolt)
        .Doc("Homing bolt of Shadow Bolt; without it Shadow Bolt never comes.");
}

void LavaGolem::StartAbilityTimers() {
    StartSpellTimers(static_cast<bool>(defendSpell), static_cast<bool>(shadowBolt));
    stunTimer = 0;
}

GameObject* LavaGolem::FirstRosterHero() const {
    const GameController* gc = GameController::gameController.get();
    if (!gc) return nullptr;
    // Party slots count from 1. A slot that is empty, has no BaseCharacterClass or has it disabled
    // is passed over, so with slots 1 and 2 out of the fight slot 3 is chosen.
    for (int n = 1; n <= 10; ++n)
        if (GameObject* hero = gc->partySlot(n).get())
            if (const auto* hc = hero->GetComponent<BaseCharacterClass>(); hc && hc->enabled()) return hero;
    return nullptr;
}

void LavaGolem::Start() {
    // The shared first frame draws the swing timer and scales the damage; both go to the
    // golem's own copies and the common fields keep their template values.
    const int32_t templateDamage = damage;
    const float templateSwing = swingTimer;
    EnemyCaster::Start();
    ownSwingTimer = swingTimer;
    ownDamage = damage;
    // Restored only after both copies are taken; the other way round the golem would fight with
    // its unscaled template damage.
    swingTimer = templateSwing;
    damage = templateDamage;
}

// stunTimer keeps its count: a stun of 4 that lands 2 battle seconds into an earlier one ends
// about 2 seconds later.
void LavaGolem::Stunned(float duration) {
    ownStunned = true;
    if (Animator* a = anim.get()) a->SetBool("Stunned", true);
    stunDuration = duration;
}

void LavaGolem::Update() {
    Transform& tr = gameObject()->transform;
    // Stands outside the stun and lock tests because the strike and the spells hold the lock while
    // they wait for this line to carry the golem out and back.
    tr.SetPosition(Vector3::MoveTowards(tr.position(), targetPos, kWalkSpeed * world().deltaTime()));

    target = FirstRosterHero();
    playerHealth = target ? target->GetComponent<PlayerCharHealth>() : nullptr;

    // Its own stun, counted in battle time that stands still under the lock.
    if (ownStunned) {
        if (!Frozen()) stunTimer += BattleStep();
        if (stunTimer > stunDuration) {
            ownStunned = false;
            if (Animator* a = anim.get()) a->SetBool("Stunned", false);
            stunTimer = 0;
        }
    }
    // Tested after the stun block, so the frame that ends a stun already counts toward the swing
    // and the spells.
    if (!ownStunned && !Frozen()) {
        const float step = BattleStep();
        ownSwingTimer += step;
        AdvanceSpellTimers(step, static_cast<bool>(defendSpell), static_cast<bool>(shadowBolt));
        // With no living hero the timer stays full and keeps growing, so the blow comes on the
        // first free frame that has a target again.
        if (ownSwingTimer >= swingTime && target) {
            ownSwingTimer = 0;
            StartRoutine(AutoAttack());
        }
    }
    if (Slider* bar = timerSlider.get()) bar->value = ownSwingTimer;
    TryAbilities();
}

// The two flags go shield first, bolt second, here as in StartSpellTimers and AdvanceSpellTimers;
// the order has to match the two callbacks.
void LavaGolem::TryAbilities() {
    CastDueSpells(static_cast<bool>(defendSpell), static_cast<bool>(shadowBolt),
                  [this] { StartRoutine(Defend()); },
                  [this] { StartRoutine(ShadowBolt()); });
}

Routine LavaGolem::AutoAttack() {
    // The golem does not choose again: it strikes the hero its frame step chose.
    Ref<GameObject> victim = target;
    if (!victim) co_return;
    // The amount is fixed before the walk, so a level or damage change during the waits does not
    // alter this blow.
    const int32_t amount =
        enemy_abilities::RatioDamage(level, enemy_abilities::HeroLevel(victim.get(), level), ownDamage);
    BattleLock lock;
    lock.Take();
    co_await StepInFront(victim, attackingDistance, 0.2f);
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.3f);
    // The hero may be gone after the waits; the blow is then dropped, but the golem still walks
    // home and frees the lock.
    if (GameObject* v = victim.get())
        if (auto* health = v->GetComponent<PlayerCharHealth>()) health->TakeDamage(amount, DamageType::Physical);
    co_await Wait(0.8f);
    targetPos = startPosition;
    co_await Wait(0.2f);
    lock.Release();
}

Routine LavaGolem::Defend() {
    BattleLock lock;
    BeginAbility(lock, "Golem Shield");
    FocusCamera();
    PlaceCastingRing(true);
    co_await Wait(0.5f);
    co_await BuffGesture(lock, defendSpell, {.trigger = "Attack", .up = 0.5f, .pause = 0.4f, .hold = 1.8f});
    StartRoutine(Buff());
    targetPos = startPosition;
    co_await Wait(0.4f);
    EndAbility(lock);
}

Routine LavaGolem::Buff() {
    enemy_abilities::StartDefend(*this, *gameObject(), 500);
    co_return;
}

// The qualifier is needed: this overload without parameters hides the base one that takes a target
// choice.
void LavaGolem::FindBoltTargets() { EnemyCaster::FindBoltTargets(enemy_abilities::kRosterBolts); }

// Not a coroutine itself: the damage is worked out at the call, and the volley's routine is handed
// back for the caller to start.
Routine LavaGolem::ShadowBolt() {
    // Without a target there is no level to take the ratio from: nothing starts.
    GameObject* aim = target.get();
    if (!aim) return Routine();
    const int32_t boltDamage =
        enemy_abilities::RatioDamage(level, enemy_abilities::HeroLevel(aim, level), ownDamage);
    return ShadowBoltVolley(shadowBolt, boltDamage, CasterBolts(enemy_abilities::kRosterBolts, false));
}
