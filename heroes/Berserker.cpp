/*
 * Runs the Berserker's auto attack and its three spells as timed routines. Each takes the battle
 * lock, ties itself to the hero, waits through its animation and gives the lock back at the end,
 * directly or through the shared combo routine. The spells settle at their opening whether they
 * fall in the combo window, and that answer decides on a follow-up strike much later. Berserk pays
 * for its strike with the hero's own health, Cleave sweeps twice over a list of foes taken at the
 * start, and Rage leaves its effects to a separate routine. Targets are looked up again after
 * waits, since a unit may be gone by then.
 */
#include "heroes/Berserker.hpp"

#include "battle/CastingRing.hpp"
#include "battle/SpellTable.hpp"
#include "battle/Simulator.hpp"
#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellRolls.hpp"
#include "battle/Character1Stats.hpp"
#include "core/GameController.hpp"
#include "battle/HeroFields.hpp"
#include "platform/engine/World.hpp"

// Besides the fields, this ties the routine names and remote call names to the methods, so a
// renamed method must keep its strings. PowerUp takes no multipliers and is therefore declared
// with A::None.
REGISTER_COMPONENT(Berserker) {
    using B = Berserker;
    DescribeHeroFields(t);
    t.Field("berserkMultiplier", &B::berserkMultiplier)
        .Doc("Multiplier of Berserk's strength, 1 plus 0.1 per upgrade point; worked out from the hero's "
             "spell points whenever its statistics are set.")
        .Field("cleaveMultiplier", &B::cleaveMultiplier)
        .Doc("Multiplier of Cleave's strength, 1 plus 0.1 per upgrade point; worked out from the hero's "
             "spell points whenever its statistics are set.")
        .Field("rageMultiplier", &B::rageMultiplier)
        .Doc("Multiplier of Rage, 1 plus 0.1 per upgrade point, which sets how many Enrage stacks it gives; "
             "worked out from the hero's spell points whenever its statistics are set.")
        .Field("physicalHit", &B::physicalHit)
        .Doc("The hit effect shown on the target of the auto attack and of Berserk, and on each enemy Cleave hits.")
        .Field("powerUpSpell", &B::powerUpSpell)
        .Doc("The effect shown on the Berserker while Rage builds up.")
        .Field("sliceHit", &B::sliceHit)
        .Doc("The sweep effect shown in front of the Berserker at each swing of Cleave.")
        .Field("castingRing", &B::castingRing)
        .Doc("The ring shown at the Berserker's feet when it casts a spell.")
        .Field("comboText", &B::comboText)
        .Doc("The text shown over the Berserker when it casts a spell inside the combo window.")
        .Rpc("AutoAttackRPC", &B::AutoAttack);
    using A = spelltable::CastArgs;
    // The spell routines the spell book's rows name, with their remote calls.
    spelltable::DeclareRoutines(t, spelltable::HeroClass::Berserker, {
        {"BerserkingAttack", &spelltable::Cast<&Berserker::BerserkingAttack>, "BerserkingAttackRPC"},
        {"Cleave", &spelltable::Cast<&Berserker::Cleave>, "CleaveRPC"},
        {"PowerUp", &spelltable::Cast<&Berserker::PowerUp>, "PowerUpRPC", A::None},
    });
}

void Berserker::Start() { FirstFrame(); }

void Berserker::Update() { Turn(TurnRules{}); }

// The crit flag is dropped here; only the magnitude reaches the routine.
void Berserker::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

// ---------------------------------------------------------------- amounts

int32_t Berserker::Recoil() const {
    const PlayerCharHealth* health = OwnHealth();
    const GameController* gc = GameController::gameController.get();
    float healthFactor = gc ? gc->multiplyPlayerHealthBy : 1.0f;
    // A zero factor would divide by zero below, so it gives no recoil, as does a hero without
    // health.
    if (!health || healthFactor == 0.0f) return 0;
    // With 200 starting health and a factor of 2 the recoil is 200 x 0.3 / 2 = 30; with a factor
    // of 1 it is 60.
    return RoundToInt(static_cast<float>(health->startingHealth) * 0.3f / healthFactor);
}

// Built on attack power, where Cleave uses damage: a multiplier of 1.2 and 20 attack power give
// 24.
int32_t Berserker::BerserkDamage() const {
    return RoundToInt(berserkMultiplier * static_cast<float>(stats ? stats->attackPower : 0));
}

// The amount for one unit in one sweep, before the roll: 1.1 x 30 damage gives 33.
int32_t Berserker::CleaveDamage() const {
    return RoundToInt(cleaveMultiplier * static_cast<float>(stats ? stats->damage : 0));
}

// In seconds: a multiplier of 1.0 gives 3, 1.3 gives 4 (from 3.9) and 2.0 gives 6.
int32_t Berserker::RageDuration() const { return RoundToInt(rageMultiplier * 3.0f); }

// Two fifths of the armor, so 25 armor loses 10.
int32_t Berserker::RageArmorLoss() const {
    return RoundToInt(static_cast<float>(stats ? stats->armor : 0) / 2.5f);
}

// The tests add up: 1.2 gives one stack, 1.5 gives two, and exactly 2.0 passes both and gives
// three.
int32_t Berserker::RageStacks() const {
    int32_t stacks = 1;
    if (rageMultiplier >= 1.4f) ++stacks;
    if (rageMultiplier == 2.0f) ++stacks;
    return stacks;
}

// ---------------------------------------------------------------- spells

void Berserker::PhysicalHitAt(GameObject* unit) {
    if (!unit) return;
    Transform& self = gameObject()->transform;
    // The height follows the Berserker's up axis, but the forward shift follows the unit's facing,
    // which puts the effect just in front of the unit.
    Vector3 at = unit->transform.position() + self.up() * 0.75f + unit->transform.forward() * 0.25f;
    Effect(physicalHit, at, self.rotation());
}

Routine Berserker::AutoAttack(int32_t magnitude) {
    // A refused attack leaves before the lock is taken, so there is nothing to give back.
    if (!AcceptsAutoAttack(false, magnitude) || !target) co_return;
    BattleLock lock;
    lock.Take();
    co_await TieTo(gameObject(), GiveBackWithoutHero(lock));  // ends with its hero
    targetPos = StepInPosition();
    co_await Wait(0.3);
    Fire("1SwordAttack");
    co_await Wait(0.2);
    PlayVoiceClip(1);
    if (GameObject* t = target.get()) {
        // A magnitude of 0 stands for the hero's own damage: 12 strikes for 12, while 0 with 30
        // damage strikes for 30.
        int32_t amount = magnitude != 0 ? magnitude : (stats ? stats->damage : 0);
        Strike(t, amount);
        OnHitEffects(t);
        PhysicalHitAt(t);
    }
    PlayEffectClip(1);
    // Outside the target test: the point is gained even when the target went away during the
    // swing.
    GainAttackPoint();
    co_await Wait(0.3);
    // It walks back while the battle goes on.
    targetPos = startPosition;
    lock.Release();
}

Routine Berserker::BerserkingAttack(std::vector<float> multipliers) {
    // Both amounts are fixed before the first wait, so a change of statistics during the cast does
    // not alter the strike or its recoil.
    const int32_t recoil = Recoil();
    const int32_t berserk = BerserkDamage();
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    co_await TieTo(gameObject(), GiveBackWithoutHero(lock));  // ends with its hero
    const bool combo = OpenStrikeCast("Berserk", startPosition, castingRing, comboText);
    co_await Wait(1.5);

    if (target) {
        PointCameraAt(target.get());
        co_await Wait(0.2);
        targetPos = StepInPosition();
        co_await Wait(0.3);
        Fire("1SwordAttack");
        co_await Wait(0.2);
        PlayVoiceClip(2);
        if (GameObject* t = target.get()) {
            PhysicalHitAt(t);
            // Online the roll scales the recoil part of the strike; the berserk part is added whole.
            int32_t amount = RoundToInt(Roll(multipliers, 1) * static_cast<float>(recoil) + static_cast<float>(berserk));
            // With a recoil of 60, a berserk part of 24 and a roll of 1.1 the strike is 66 + 24 =
            // 90.
            Strike(t, amount);
            OnHitEffects(t);
            PlayEffectClip(2);
            // The recoil; during the ultimate none is taken.
            if (!Ulting())
                if (PlayerCharHealth* health = OwnHealth()) {
                    // The hero pays the plain recoil, without the roll that scaled it in the
                    // strike. Its health is read right afterwards, so a fatal recoil starts the
                    // death animation at once.
                    health->TakeDamage(recoil, DamageType::Berserk);
                    if (health->currentHealth < 1) {
                        Fire("Death");
                        health->suicide = true;
                    }
                }
        }
        co_await Wait(0.4);
    }

    // The target is asked for again, because the strike may have removed it; a cast outside the
    // combo window goes straight to the walk back.
    if (target && combo) {
        co_await Wait(0.5);
        targetPos = StepInPosition();
        Fire("Attack");
        co_await Wait(0.3);
        if (ComboHit(multipliers, 1)) OnHitEffects(target.get());
        swingTimer = 0.0f;
        co_await Wait(0.5);
    }

    // A Berserker that fell stays where it is.
    if (PlayerCharHealth* health = OwnHealth(); !health || health->currentHealth > 0) targetPos = startPosition;
    co_await Wait(1.0);
    ReleaseLock(lock);
}

void Berserker::CleaveSweep(int32_t damage, const std::vector<float>& multipliers, bool versus) {
    // Only the first three places of the list count, and an empty place uses one up: with five
    // foes listed and the second gone, two are hit. The place also picks the roll, so a unit has
    // the same roll in both sweeps.
    for (size_t i = 0; i < 3 && i < targets.size(); ++i) {
        GameObject* unit = targets[i].get();
        if (!unit) continue;  // gone since the list was taken
        int32_t amount = RoundToInt(Roll(multipliers, i) * static_cast<float>(damage));
        if (versus) {
            if (auto* hero = unit->GetComponent<PlayerCharHealth>()) hero->TakeDamage(amount, DamageType::Physical);
        } else if (auto* enemy = unit->GetComponent<EnemyHealth>()) {
            enemy->TakeDamage(amount, DamageType::Physical, false);
        }
        SimulatorManager::AddSkillDamage(world(), amount);
        OnHitEffects(unit);
        Effect(physicalHit, unit->transform.position() + Vector3::up() * 0.5f, TurnOf(physicalHit));
    }
}

Routine Berserker::Cleave(std::vector<float> multipliers) {
    const int32_t damage = CleaveDamage();
    // Taken before the cast time, and both sweeps read this same list; a foe that appears later is
    // not swept.
    targets = Foes();
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    co_await TieTo(gameObject(), GiveBackWithoutHero(lock));  // ends with its hero
    Announce("Cleave");
    const bool combo = InComboWindow();
    if (combo) FocusOn(gameObject());
    PlaceCastingRing(world(), castingRing, startPosition);
    if (combo) ComboMarker(comboText);
    co_await Wait(1.5);

    if (target) {
        PointCameraAt(target.get());
        co_await StepInAndSwing();
        PlayVoiceClip(1);
        PlayEffectClip(3);
        Transform& me = gameObject()->transform;
        Effect(sliceHit, me.position() + Vector3::up() * 0.75f + me.forward() * 1.0f, TurnOf(sliceHit));
        // The second sweep hits the same health as the first, whatever became of the target.
        const bool versus = target && !target->GetComponent<EnemyHealth>();
        CleaveSweep(damage, multipliers, versus);
        co_await Wait(0.3);
        // With a Cleave amount of 33 and rolls of 1, a unit that stands through both sweeps is
        // dealt 66.
        CleaveSweep(damage, multipliers, versus);
        PlayVoiceClip(2);
        PlayEffectClip(3);
        co_await Wait(0.1);
    } else {
        co_await Wait(0.1);
    }

    // The follow-up may find a new target when the sweeps felled the old one.
    if (!target)
        if (BattleManager* battle = bm.get()) {
            // The health reference is renewed along with the target, so that both mean the same
            // unit in the follow-up.
            target = battle->target;
            if (GameObject* t = target.get()) enemyHealth = t->GetComponent<EnemyHealth>();
        }
    if (target && combo) {
        // Struck from where it stands.
        Fire("Attack");
        co_await Wait(0.3);
        // Entry 4 keeps the follow-up's roll apart from entries 0 to 2, which the sweeps use.
        if (ComboHit(multipliers, 4)) OnHitEffects(target.get());
        swingTimer = 0.0f;
    }
    co_await Wait(0.4);
    targetPos = startPosition;
    ReleaseLock(lock);
}

Routine Berserker::PowerUp() {
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    co_await TieTo(gameObject(), GiveBackWithoutHero(lock));  // ends with its hero
    const bool combo = OpenBuffCast("Rage", castingRing, comboText);
    co_await Wait(0.5);
    Effect(powerUpSpell, gameObject()->transform.position(), gameObject()->transform.rotation(), gameObject());
    lock.Take();
    co_await Wait(1.8);
    // Started on its own and not awaited, 2.3 s into the cast, so the cast goes on while the
    // effects are applied.
    StartRoutine(Buff());
    co_await Wait(0.5);

    if (target && combo) StartComboAttack();
    // The lock is passed on here and this routine does not release it itself. No rolls exist for
    // this spell, hence the empty list.
    co_await ComboStrikeAndReturn(combo, lock, {}, 0);
}

Routine Berserker::Buff() {
    co_await TieTo(gameObject());  // ends with its hero
    Ref<GameObject> me = gameObject();
    BuffManager* buffs = BuffManager::Of(*gameObject());
    if (!buffs) co_return;
    // Duration and armor loss are read before Enrage starts, so they rest on the statistics as
    // they were until then.
    const int32_t duration = RageDuration();
    const int32_t armorLoss = RageArmorLoss();
    // A first Enrage on a fresh manager works its bonuses out from the statistics instead.
    buffs->bonusAttackPower = 15;
    // The stacks share one duration: a multiplier of 1.5 starts two.
    for (int32_t i = 0; i < RageStacks(); ++i) StartRoutine(buffs->Enrage(duration, me));
    co_await Wait(0.3);
    // The manager is looked up afresh because it may have gone during the wait. The armor loss is
    // the price of Rage: it starts 0.3 s after the stacks and is given the same duration.
    if (BuffManager* still = BuffManager::Of(*me)) StartRoutine(still->WeakenDebuff(duration, me, armorLoss));
}
