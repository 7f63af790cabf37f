/*
 * Plays a computer-controlled opponent that mends its own side. The base's per-frame update
 * refreshes the group, picks a hero, then starts AutoAttack or a heal offered by Spells once its
 * timer is full. Both heals share one coroutine: it fixes the amount first, takes the battle lock,
 * heals by dealing negative damage, may add a staff blow and ends in EndSpell. The group goes on
 * being rebuilt while a heal waits, so members are looked up again when the heal lands.
 */
#include "modes/arena/PVPHealer.hpp"

#include "core/SceneIndex.hpp"
#include "battle/EnemyHealth.hpp"
#include "modes/arena/PVPEnemyStats.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(PVPHealer) {
    using H = PVPHealer;
    DescribeOpponent(t);
    t.Field("singleHealCooldown", &H::singleHealCooldown, {0.1, 1000})
        .Doc("Seconds between two Single Heals.")
        .Field("groupHealCooldown", &H::groupHealCooldown, {0.1, 1000})
        .Doc("Seconds between two Group Heals.")
        .Field("lightSpell", &H::lightSpell)
        .Doc("The effect template shown on the opponent Single Heal heals.")
        .Field("areaLightSpell", &H::areaLightSpell)
        .Doc("The effect template shown over the opponents' line for Group Heal.");
}

namespace {
// At level 10 the multiplier is 1 + 0.019 x 10 = 1.19: a healing value of 200 gives 238 to one
// opponent, or 100 x 1.19 = 119 to each of the group.
constexpr float kHealPerLevel = 0.019f;
}  // namespace

void PVPHealer::Start() {
    // The base comes first because it fetches the animator that Fire needs for the menu trigger.
    PvpOpponent::Start();
    BeforeTarget();
    if (world().activeSceneIndex() == scenes::kMainMenu) Fire("MenuMode");
}

void PVPHealer::BeforeTarget() {
    // Emptied before refilling, since the base calls this every combat frame and the members would
    // otherwise pile up as duplicates.
    group.clear();
    for (GameObject* o : world().FindGameObjectsWithTag("Enemy")) group.emplace_back(o);
}

std::vector<PvpOpponent::SpellSlot> PVPHealer::Spells() {
    // Both timers start at 0: the first heals wait a full cooldown.
    return {{&singleHealCooldownTimer, singleHealCooldown, {}, [this] { return SingleHeal(); }},
            {&groupHealCooldownTimer, groupHealCooldown, {}, [this] { return HealGroup(); }}};
}

GameObject* PVPHealer::GetLowestHealth() const {
    GameObject* lowest = nullptr;
    float lowestRatio = 1.0f;
    for (const Ref<GameObject>& member : group) {
        GameObject* m = member.get();
        auto* health = m ? m->GetComponent<EnemyHealth>() : nullptr;
        if (!health || health->startingHealth <= 0) continue;
        // Both sides are cast because integer division would give 0 for a hurt member. 30 of 60
        // (0.5) is chosen before 40 of 50 (0.8), although it is the ratio and not the missing
        // health that decides.
        const float ratio = static_cast<float>(health->currentHealth) / static_cast<float>(health->startingHealth);
        if (ratio < lowestRatio) {
            lowestRatio = ratio;
            lowest = m;
        }
    }
    return lowest ? lowest : gameObject();
}

Routine PVPHealer::StaffBlow(Vector3 offset) {
    // Only the goal is set here; the base's Update walks the healer towards it during the waits.
    if (GameObject* t = target.get()) targetPos = t->transform.position() + offset;
    co_await Wait(0.2);
    Fire("Attack");
    co_await Wait(0.3);
    HitTarget(stats ? stats->damage : 0, DamageType::Physical);
    Voice(1);
    Sound(1);
    co_await Wait(0.3);
    StepBack();
}

Routine PVPHealer::AutoAttack() {
    if (!target) co_return;
    BattleLock lock;
    lock.Take();
    co_await StaffBlow(Vector3::forward() * (stats ? stats->attackingDistance : 1.0f));
    lock.Release();
}

Routine PVPHealer::SingleHeal() { return Heal(false); }

Routine PVPHealer::HealGroup() { return Heal(true); }

Routine PVPHealer::Heal(bool everyone) {
    const float m = Multiplier(kHealPerLevel);
    // Half of this is taken as an integer before the multiplier applies: 7 becomes 3 for the group
    // heal.
    const int32_t healing = stats ? stats->healing : 0;
    // The single heal's full power on one; half of it on each of the group.
    const int32_t amount = RoundToInt(m * static_cast<float>(everyone ? healing / 2 : healing));
    if (everyone) {
        groupHealMultiplier = m;
        groupHealAmount = amount;
    } else {
        singleHealMultiplier = m;
    }
    BattleLock lock;
    BeginSpell(lock, everyone ? "Group Heal" : "Single Heal");
    // The hero may have gone since the spell was started. The lock is still handed back through
    // EndSpell, or the battle would stay frozen.
    if (!target) {
        if (everyone) co_await Wait(1.0);
        EndSpell(lock, false);
        co_return;
    }
    if (Combo()) ShowComboLabel();
    co_await Wait(1.0);
    if (everyone) {
        Fire("Attack");
        co_await Wait(0.3);
        // The place comes from the template's own position, moved 5.5 forward, not from where the
        // healer stands.
        if (areaLightSpell)
            world().Instantiate(areaLightSpell, areaLightSpell.spec()->position + Vector3::forward() * 5.5f);
        co_await Wait(0.2);
        Sound(2);
        co_await Wait(0.6);
        // Health is tested at this moment, so an opponent downed during the waits is passed over.
        for (const Ref<GameObject>& member : group)
            if (GameObject* g = member.get())
                if (auto* health = g->GetComponent<EnemyHealth>(); health && health->currentHealth > 0)
                    health->TakeDamage(-amount, DamageType::Healing, false);
    } else {
        if (GameObject* lowest = GetLowestHealth())
            Effect(lightSpell, lowest->transform.position() + Vector3::up() * 0.5f, lowest);
        co_await Wait(0.8);
        Fire("Attack");
        co_await Wait(0.15);
        Sound(2);
        co_await Wait(0.15);
        // Chosen again: the most hurt opponent of this moment.
        if (GameObject* lowest = GetLowestHealth())
            if (auto* health = lowest->GetComponent<EnemyHealth>()) health->TakeDamage(-amount, DamageType::Healing, false);
    }
    co_await Wait(1.0);
    if (target && Combo()) {
        // The follow-up: a staff blow from in front of the hero.
        co_await StaffBlow(Vector3(0, 0, -1));
        // The follow-up uses up the charged swing, so the next auto attack has to fill its timer
        // from zero.
        swingTimer = 0;
    }
    if (everyone) co_await Wait(1.0);
    EndSpell(lock, false);
}
