/*
 * Runs the berserker's swing and spells as timed routines that wait, strike and step back. One
 * spell slot holds Cleave or Rage depending on the level, the other Berserk. StartSpellTimers has
 * to run before Spells: it finds the health that Berserk's condition reads and sets the shorter
 * cooldown for Rage. Targets can vanish during any wait, so the routines test them again before
 * striking.
 */
#include "modes/arena/PVPBerserker.hpp"

#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "enemies/EnemyAbilities.hpp"
#include "battle/EnemyHealth.hpp"
#include "modes/arena/PVPEnemyStats.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(PVPBerserker) {
    using B = PVPBerserker;
    DescribeOpponent(t);
    t.Field("berserkCooldown", &B::berserkCooldown, {0.1, 1000})
        .Doc("Seconds between two Berserks.")
        .Field("cleaveCooldown", &B::cleaveCooldown, {0.1, 1000})
        .Doc("Seconds between two Cleaves; from level 21 Rage takes the place of Cleave, every 8 s.")
        .Field("physicalHit", &B::physicalHit)
        .Doc("The hit effect template shown on a hero a blow strikes.")
        .Field("powerUpSpell", &B::powerUpSpell)
        .Doc("The effect template shown on the berserker when it rages.")
        .Field("sliceHit", &B::sliceHit)
        .Doc("The slash effect template shown in front of the berserker when it cleaves.");
}

// Armour 100 loses 40; armour 33 loses round(13.2) = 13.
int32_t PVPBerserker::RageArmorLoss(int32_t recordArmor) { return RoundToInt(static_cast<float>(recordArmor) / 2.5f); }

void PVPBerserker::StartSpellTimers() {
    myhealth = GetComponent<EnemyHealth>();
    // Has to come before the timers are set: from level 21 the first timer then starts at 8
    // instead of the template's cooldown.
    if (Level() >= kRageFromLevel) cleaveCooldown = kRageCooldown;
    berserkCooldownTimer = berserkCooldown;
    cleaveCooldownTimer = cleaveCooldown;
}

std::vector<PvpOpponent::SpellSlot> PVPBerserker::Spells() {
    const bool rage = Level() >= kRageFromLevel;
    // Berserk needs strictly more than half health, halved as an integer: with 1001 starting
    // health, 501 passes and 500 does not. Without a health component it is never allowed.
    auto healthy = [this] {
        const EnemyHealth* own = myhealth.get();
        return own && own->currentHealth > own->startingHealth / 2;
    };
    return {{&cleaveCooldownTimer, cleaveCooldown, {}, [this, rage] { return rage ? PowerUp() : Cleave(); }},
            {&berserkCooldownTimer, berserkCooldown, healthy, [this] { return BerserkingAttack(); }}};
}

// This is a plain function that hands on MeleeSwing's routine, so the target is chosen at the call
// itself.
Routine PVPBerserker::AutoAttack() {
    Retarget();
    return MeleeSwing("1SwordAttack", 0.2, false);
}

Routine PVPBerserker::BerserkingAttack() {
    Retarget();
    berserkMultiplier = Multiplier(0.025f);
    // The recoil is a share of the starting health, not of what is left, and the hero takes it
    // too. With 1000 starting health, attack power 200 and a multiplier of 1, recoil is 300,
    // strike 200 and the blow 500.
    const int32_t recoil = RoundToInt(0.3f * static_cast<float>(myhealth ? myhealth->startingHealth : 0));
    const int32_t strike = RoundToInt(berserkMultiplier * static_cast<float>(stats ? stats->attackPower : 0));

    BattleLock lock;
    BeginSpell(lock, "Berserk");
    OpenCombo(true);
    co_await Wait(1.5);

    // With no target left after the wind-up there is neither blow nor recoil; the routine only
    // steps back and ends the spell.
    if (target) {
        FollowTarget();
        co_await Wait(0.2);
        StepIn();
        co_await Wait(0.3);
        Fire("1SwordAttack");
        co_await Wait(0.2);
        Voice(2);
        if (GameObject* t = target.get()) {
            Transform& self = gameObject()->transform;
            if (physicalHit)
                world().Instantiate(physicalHit, t->transform.position() + self.up() * 0.75f - t->transform.forward() * 0.25f,
                                    self.rotation());
        }
        HitTarget(recoil + strike, DamageType::Physical);
        OnHitEffects(target.get());
        Sound(2);
        // While Ulting() holds, the blow still includes the recoil amount but the berserker does
        // not pay it.
        if (!Ulting())
            if (EnemyHealth* own = myhealth.get()) {
                own->TakeDamage(recoil, DamageType::Berserk, false);
                if (own->currentHealth <= 0) Fire("Death");
            }
        co_await Wait(0.4);
        if (target && Combo()) {
            co_await Wait(0.5);
            StepIn();
            co_await FollowUpBlow(0.3);
            co_await Wait(0.5);
        }
    }
    // A recoil that downed it leaves it where it fell.
    if (EnemyHealth* own = myhealth.get(); own && own->currentHealth > 0) StepBack();
    co_await Wait(1.0);
    EndSpell(lock);
}

// The spells await this instead of starting it separately, so they step back and end only after
// the blow. The target is read after the wind-up, not before.
Routine PVPBerserker::FollowUpBlow(double windUp) {
    Fire("Attack");
    co_await Wait(windUp);
    HitTarget(FollowUpDamage(), DamageType::Physical);
    OnHitEffects(target.get());
    swingTimer = 0;
}

void PVPBerserker::CleaveStrike(const std::vector<Ref<GameObject>>& struck, int32_t amount) {
    // The limit counts list positions, not hits: if the first hero is gone, only the second and
    // third are struck and the fourth does not move up.
    for (size_t i = 0; i < 3 && i < struck.size(); ++i) {
        GameObject* hero = struck[i].get();
        if (!hero) continue;
        if (auto* health = hero->GetComponent<PlayerCharHealth>()) health->TakeDamage(amount, DamageType::Physical);
        OnHitEffects(hero);
        Effect(physicalHit, hero->transform.position() + Vector3::up() * 0.5f);
    }
}

Routine PVPBerserker::Cleave() {
    Retarget();
    cleaveMultiplier = Multiplier(0.025f);
    const int32_t c = RoundToInt(cleaveMultiplier * static_cast<float>(stats ? stats->damage : 0));
    BattleLock lock;
    lock.Take();
    // The struck list is taken now; heroes removed since are skipped.
    const std::vector<Ref<GameObject>> struck = enemy_abilities::FindTargets(world(), enemy_abilities::kEveryHero);

    BeginSpell(lock, "Cleave");
    OpenCombo(false);
    co_await Wait(1.5);

    // The target only decides whether the cleave happens; the heroes struck come from the list
    // taken before the wind-up. Both strikes use the same amount, so damage 80 at a multiplier of
    // 1.25 gives two hits of 100 per hero.
    if (target) {
        FollowTarget();
        StepIn();
        co_await Wait(0.2);
        Fire("Attack");
        co_await Wait(0.3);
        Voice(1);
        Sound(3);
        Effect(sliceHit, Position() + Vector3::up() * 0.75f + gameObject()->transform.forward());
        CleaveStrike(struck, c);
        co_await Wait(0.3);
        CleaveStrike(struck, c);
        co_await Wait(0.1);
    } else {
        co_await Wait(0.1);
    }
    if (target && Combo()) co_await FollowUpBlow(0.3);
    co_await Wait(0.4);
    StepBack();
    EndSpell(lock);
}

Routine PVPBerserker::PowerUp() {
    BattleLock lock;
    BeginSpell(lock, "Rage", true);
    OpenCombo(false, true);
    co_await Wait(0.5);

    if (powerUpSpell) {
        Transform& self = gameObject()->transform;
        world().Instantiate(powerUpSpell, self.position(), self.rotation(), gameObject());
    }
    lock.Take();
    co_await Wait(1.8);
    // Started, not awaited: the spell goes on while Buff sits out its own 0.3 s before the armour
    // loss.
    StartRoutine(Buff());
    co_await Wait(0.5);

    if (target && Combo()) {
        Camera(target.get(), CameraModes::Focus);
        StepIn();
        co_await Wait(0.2);
        co_await FollowUpBlow(0.5);
    }
    StepBack();
    // Puts the berserker exactly on its starting place, wherever StepBack has left it by now.
    gameObject()->transform.SetPosition(startPosition);
    co_await Wait(0.4);
    EndSpell(lock);
}

Routine PVPBerserker::Buff() {
    // The loss is worked out from the armour before the enrages start; without stats it is 0.
    const int32_t loss = RageArmorLoss(stats ? stats->armor : 0);
    BuffManager* buffs = BuffManager::Of(*gameObject());
    if (!buffs) co_return;
    // The effects run as routines of the buff manager, not of the berserker. It is looked up again
    // after the wait because it may be gone by then.
    buffs->StartRoutine(buffs->Enrage(6, gameObject()));
    buffs->StartRoutine(buffs->Enrage(6, gameObject()));
    co_await Wait(0.3);
    if (BuffManager* still = BuffManager::Of(*gameObject()))
        still->StartRoutine(still->WeakenDebuff(6, gameObject(), loss));
}
