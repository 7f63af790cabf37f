/*
 * Plays a melee opponent that strikes several heroes at once and can move itself to the front of
 * its line. The base's update starts the routines listed by Spells; each spell computes its
 * multiplier from the level, holds the battle lock through its timed steps and gives it back in
 * EndSpell. The multiplier of Defend is kept in a field because Buff reads it later in the same
 * routine. Both spells add a further blow if the swing timer is far enough along.
 */
#include "modes/arena/PVPKnight.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "enemies/EnemyAbilities.hpp"
#include "heroes/TankSwap.hpp"
#include "modes/arena/PVPEnemyStats.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(PVPKnight) {
    using K = PVPKnight;
    DescribeOpponent(t);
    t.Field("stunCooldown", &K::stunCooldown, {0.1, 1000})
        .Doc("Seconds between two Bashes.")
        .Field("defendCooldown", &K::defendCooldown, {0.1, 1000})
        .Doc("Seconds between two Defends.")
        .Field("defendSpell", &K::defendSpell)
        .Doc("The effect template shown on the knight when it defends.");
}

// At level 20 m is 1.3, so a damage of 50 strikes for 65.
int32_t PVPKnight::BashDamage(float m, int32_t dmg) { return RoundToInt(m * static_cast<float>(dmg)); }

// At level 40 m is 1.6: 0.6 / 0.2 = 3, plus 1, makes four heroes. At level 80 the sum gives 7 and
// the cap holds it at five.
int32_t PVPKnight::BashHeroes(float m) { return std::min(RoundToInt((m - 1.0f) / 0.2f) + 1, 5); }

int32_t PVPKnight::DefendBonus(float m) { return RoundToInt(m * m * 10.0f); }

void PVPKnight::StartSpellTimers() {
    // Both spells are ready at once.
    defendCooldownTimer = defendCooldown;
    stunCooldownTimer = stunCooldown;
}

std::vector<PvpOpponent::SpellSlot> PVPKnight::Spells() {
    // The order decides ties: the base tries the slots from first to last, and one start holds
    // back the rest. With both timers full at the beginning, Defend goes before Bash.
    return {{&defendCooldownTimer, defendCooldown, {}, [this] { return Defend(); }},
            {&stunCooldownTimer, stunCooldown, {}, [this] { return Stun(); }}};
}

Routine PVPKnight::AutoAttack() { return MeleeSwing("Attack", 0.3, true); }

Routine PVPKnight::Stun() {
    stunMultiplier = Multiplier(0.015f);
    // Read once before the waits, so the strike and the follow-up use the same damage even if the
    // record changes meanwhile.
    const int32_t damage = stats ? stats->damage : 0;
    const int32_t d = BashDamage(stunMultiplier, damage);
    const int32_t n = BashHeroes(stunMultiplier);
    // The struck list is taken now; downed heroes keep their place in it (their health
    // ignores the hit).
    const std::vector<Ref<GameObject>> struck = enemy_abilities::FindTargets(world(), enemy_abilities::kEveryHero);

    BattleLock lock;
    BeginSpell(lock, "Bash");
    OpenCombo(true);
    co_await Wait(1.5);

    // The target is tested again after the wait. Without one the blows are skipped, but the steps
    // below still run, so the knight goes home and the lock is freed.
    if (target) {
        FollowTarget();
        StepIn();
        co_await Wait(0.2);
        Fire("Attack");
        Voice(2);
        co_await Wait(0.3);
        // A hero whose object has gone still uses up one of the n places; nobody further down the
        // list is struck instead.
        for (int32_t i = 0; i < n && static_cast<size_t>(i) < struck.size(); ++i) {
            GameObject* hero = struck[static_cast<size_t>(i)].get();
            if (!hero) continue;
            // 49 chances in 99, rolled before the hit.
            if (world().random().Range(1, 100) > 50)
                if (BuffManager* buffs = BuffManager::Of(*hero)) StartRoutine(buffs->Stun(1, hero));
            if (auto* health = hero->GetComponent<PlayerCharHealth>()) health->TakeDamage(d, DamageType::Physical);
        }
        co_await Wait(0.3);
        if (target && Combo()) {
            StepIn();
            Fire("Attack");
            co_await Wait(0.3);
            // The plain damage and the Bash damage are added: 50 + 65 = 115 in the level 20
            // example.
            HitTarget(damage + d, DamageType::Physical);
            swingTimer = 0;
            co_await Wait(0.5);
        }
    }
    StepBack();
    Sound(2);
    co_await Wait(0.3);
    EndSpell(lock);
}

Routine PVPKnight::Defend() {
    defendMultiplier = Multiplier(0.025f);
    BattleLock lock;
    BeginSpell(lock, "Defend", true);
    OpenCombo(false, true);
    co_await Wait(0.5);

    // When the knight is already the one in front there is nothing to exchange, and the swap with
    // its extra wait is left out.
    if (FirstPartyMemberAlive() != gameObject()) {
        TankSwap();
        co_await Wait(0.3);
    }
    Fire("Defend");
    co_await Wait(0.4);
    if (defendSpell) {
        Transform& self = gameObject()->transform;
        world().Instantiate(defendSpell, self.position() + self.up() / 2.0f, self.rotation(), gameObject());
    }
    lock.Take();
    co_await Wait(1.8);

    // The armour is raised whether or not a hero is left to fight; only the follow-up below needs
    // a target.
    Buff();
    Sound(3);
    if (target && Combo()) {
        Camera(target.get(), CameraModes::Focus);
        StepIn();
        co_await Wait(0.2);
        Fire("Attack");
        co_await Wait(0.5);
        HitTarget(FollowUpDamage(), DamageType::Physical);
        swingTimer = 0;
    }
    StepBack();
    co_await Wait(0.4);
    EndSpell(lock);
}

void PVPKnight::Buff() {
    BuffManager* buffs = BuffManager::Of(*gameObject());
    if (!buffs) return;
    // Set before the buff routine starts, so that the routine finds this cast's bonus from its
    // first step.
    buffs->bonusArmor = DefendBonus(defendMultiplier);
    buffs->StartRoutine(buffs->DefendBuff(6, gameObject()));
}

GameObject* PVPKnight::FirstPartyMemberAlive() const { return tank_swap::FirstPartyMemberAliveRemote(); }

void PVPKnight::TankSwap() {
    GameObject* front = FirstPartyMemberAlive();
    const bool swapped = tank_swap::TankSwapAsEnemy(*gameObject(), front);
    // The array swap moves the hero flag of who may be chosen; the battle manager reads the
    // enemy flag (rows, target swaps), so both move together.
    if (!swapped || !front) return;
    if (auto* theirs = front->GetComponent<EnemyController>()) theirs->targetable = false;
    if (stats) stats->targetable = true;
}
