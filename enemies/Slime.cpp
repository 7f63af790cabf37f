/*
 * Runs an area attack on one battle timer: it starts at a random point, grows with each battle
 * step and, once due, starts a cast routine that holds the battle lock. The routine turns to the
 * target, spawns the effect, and only then picks the heroes to strike. boltTargets carries that
 * choice from the search to the hits.
 */
#include "enemies/Slime.hpp"

#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(Slime) {
    DescribeEnemyTurn(t);
    t.Field("slimeSprayCooldown", &Slime::slimeSprayCooldown)
        .Doc("Battle seconds between Lava Slime sprays.")
        .Field("slimeSpray", &Slime::slimeSpray)
        .Doc("Effect of the Lava Slime spray.");
}

void Slime::StartAbilityTimers() { spellTimer = world().random().Range(0.0f, slimeSprayCooldown); }

void Slime::AdvanceAbilityTimers(float step) { spellTimer += step; }

void Slime::TryAbilities() {
    CastWhenDue(spellTimer, slimeSprayCooldown, [this] { return SlimeSpray(); });
}

// Finds the target's slot by comparing objects, then adds the living heroes of the linked slots: a
// target in slot 1 gives slots 1 and 3. A target in a later slot, or outside the party, is hit
// alone and without the check on its health. Without a target the list stays empty.
void Slime::FindSlimeTargets() {
    boltTargets.clear();
    GameObject* t = target.get();
    if (!t) return;
    const BattleManager* battle = bm ? bm.get() : BattleManager::bm.get();
    int slot = -1;
    if (battle)
        for (size_t i = 0; i < battle->party.size(); ++i)
            if (battle->party[i].get() == t) {
                slot = static_cast<int>(i);
                break;
            }
    auto living = [&](size_t i) -> GameObject* {
        if (!battle || i >= battle->party.size()) return nullptr;
        GameObject* hero = battle->party[i].get();
        if (!hero) return nullptr;
        const auto* health = hero->GetComponent<PlayerCharHealth>();
        return health && health->dead ? nullptr : hero;
    };
    std::vector<size_t> slots;
    switch (slot) {
        case 0: slots = {0, 1, 2}; break;
        case 1: slots = {1, 3}; break;
        case 2: slots = {2, 4}; break;
        default: boltTargets.push_back(t); return;
    }
    for (size_t i : slots)
        if (GameObject* hero = living(i)) boltTargets.push_back(hero);
}

Routine Slime::SlimeSpray() {
    const float d = static_cast<float>(damage);
    // Both amounts are fixed before the wind-up, so a change of damage during the cast does not
    // alter this spray. With damage 20 the hit is 15 and the burn 5.
    const int32_t slimeDamage = RoundToInt(0.75f * d);
    const int32_t burn = RoundToInt(0.25f * d);
    BattleLock lock;
    co_await CastWindUp(lock, "Lava Slime");
    const Quaternion restAt = gameObject()->transform.rotation();
    if (GameObject* t = target.get()) {
        if (Animator* a = anim.get()) a->SetTrigger("Spell1");
        Face(t->transform.position());
        co_await Wait(0.2);
        if (slimeSpray) {
            Transform& self = gameObject()->transform;
            world().Instantiate(slimeSpray, self.position(), self.rotation());
        }
        co_await Wait(1.0);
        FindSlimeTargets();
        // The loop walks a copy, so a change to boltTargets while the hits are dealt cannot
        // invalidate it.
        for (const Ref<GameObject>& hero : std::vector<Ref<GameObject>>(boltTargets)) {
            GameObject* h = hero.get();
            if (!h) continue;
            if (auto* health = h->GetComponent<PlayerCharHealth>())
                health->TakeDamage(slimeDamage, PlayerCharHealth::DamageType::Physical);
            if (BuffManager* buffs = BuffManager::Of(*h)) StartRoutine(buffs->DamageOverTime(3, hero, burn));
        }
        co_await Wait(0.5);
        gameObject()->transform.SetRotation(restAt);
    }
    // Also while the heroes' ultimate runs.
    lock.Release();
}
