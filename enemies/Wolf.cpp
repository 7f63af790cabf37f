/*
 * Drives an enemy with up to three timed abilities, chosen by the effect templates it carries and
 * by whether it is the boss. Each frame Update first checks whether a hidden boss may return, then
 * runs the inherited turn. The timers start cast routines that hold a BattleLock, wait through a
 * wind-up and then strike, buff or summon. Ice Cleave and Pounce share boltTargets, which each
 * rebuilds just before it strikes; the summon fills pack_, which keeps the boss out of reach until
 * the pack is down.
 */
#include "enemies/Wolf.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "core/GameController.hpp"
#include "battle/EnemyHealth.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(Wolf) {
    DescribeEnemyTurn(t);
    t.Field("spellCooldown", &Wolf::spellCooldown)
        .Doc("Battle seconds of the first spell timer, which casts Howl (or Ice Cleave without a howl).")
        .Field("spell2Cooldown", &Wolf::spell2Cooldown)
        .Doc("Battle seconds of the second spell timer beside a Howl: Ice Cleave, or Pounce for the boss.")
        .Field("spell3Cooldown", &Wolf::spell3Cooldown)
        .Doc("Battle seconds between Pack Hunters of the boss wolf left alone on the field.")
        .Field("minionLevel", &Wolf::minionLevel)
        .Doc("Level of the wolves the Pack Hunter calls in.")
        .Field("boostAttack", &Wolf::boostAttack)
        .Doc("Effect of Howl; without it the wolf never howls.")
        .Field("iceCleave", &Wolf::iceCleave)
        .Doc("Effect of Ice Cleave; without it Ice Cleave never comes.")
        .Field("pounceHit", &Wolf::pounceHit)
        .Doc("Hit effect shown on each hero the Pounce strikes.")
        .Field("minion", &Wolf::minion)
        .Doc("Wolf template the Pack Hunter calls in.");
}

// ---------------------------------------------------------------- rows

// ---------------------------------------------------------------- timers

void Wolf::StartAbilityTimers() {
    // The first two timers start at a random point of their periods, so wolves do not all cast at
    // once. The third starts at 0, so a boss must spend a full spell3Cooldown alone before its
    // first Pack Hunter.
    Random& rng = world().random();
    spellTimer = rng.Range(0.0f, spellCooldown);
    spell2Timer = rng.Range(0.0f, spell2Cooldown);
    spell3Timer = 0;
}

// A timer grows only while its ability is possible. The third keeps its value, and is not reset,
// when the boss stops being the last enemy.
void Wolf::AdvanceAbilityTimers(float step) {
    if (boostAttack || iceCleave) spellTimer += step;
    if (boostAttack && iceCleave) spell2Timer += step;
    const BattleManager* battle = bm.get();
    if (boss && battle && battle->enemyCount == 1) spell3Timer += step;
}

// Frozen is asked again before each start, so a cast that freezes the battle as it begins holds
// back the later ones, whose timers stay due. Without a target the first timer also stays due. The
// second is spent regardless, and its routine gives up after the wind-up if there is still no
// target.
void Wolf::TryAbilities() {
    if (!Frozen() && spellTimer >= spellCooldown) {
        if (target && boostAttack) {
            spellTimer = 0;
            StartRoutine(BoostAttack());
        } else if (target && iceCleave && !boostAttack) {
            spellTimer = 0;
            StartRoutine(IceCleave());
        }
    }
    if (!Frozen() && boostAttack && iceCleave && spell2Timer >= spell2Cooldown) {
        spell2Timer = 0;
        StartRoutine(boss ? Pounce() : IceCleave());
    }
    const BattleManager* battle = bm.get();
    if (!Frozen() && boss && battle && battle->enemyCount == 1 && spell3Timer >= spell3Cooldown) {
        spell3Timer = 0;
        StartRoutine(PackHunter());
    }
}

void Wolf::Update() {
    // Once the pack it hid behind is down, the boss comes back within the player's reach.
    if (hiddenBehindPack_ && !PackStanding()) {
        // The flag is cleared so this happens once per pack, and targetable is set before
        // CheckForTargetable so that the battle's check finds the boss within reach.
        hiddenBehindPack_ = false;
        targetable = true;
        if (BattleManager* battle = bm.get()) battle->CheckForTargetable();
    }
    EnemyTurn::Update();
}

// A member that no longer exists or has no EnemyHealth counts as down, and an empty pack does not
// stand.
bool Wolf::PackStanding() const {
    for (const Ref<GameObject>& member : pack_) {
        const GameObject* m = member.get();
        if (!m) continue;
        const auto* health = m->GetComponent<EnemyHealth>();
        if (health && !health->dead) return true;
    }
    return false;
}

// ---------------------------------------------------------------- Howl

Routine Wolf::BoostAttack() {
    BattleLock lock;
    BeginAbility(lock, "Howl");
    FocusCamera();
    PlaceCastingRing();
    co_await Wait(1.0);
    if (Animator* a = anim.get()) a->SetTrigger("Howl");
    PlayEffect(UnitClip::attackSound2);
    co_await Wait(0.5);
    if (boostAttack) {
        Transform& self = gameObject()->transform;
        GameObject* aura = world().Instantiate(boostAttack, self.position() + self.up(), self.rotation());
        aura->SetParent(gameObject(), true);
        // The scale is set after SetParent, so the aura has a local scale of one under the wolf
        // whatever the parenting did to it.
        aura->transform.localScale = Vector3::one();
    }
    StartRoutine(Buff());
    co_await Wait(1.3);
    EndAbilityAlways(lock);
}

Routine Wolf::Buff() {
    // bonusDamage is set before Enrage is started. The two rules meet at damage 20, where a fifth
    // is also 4; a wolf with damage 10 gains 4 rather than 2.
    if (BuffManager* buffs = BuffManager::Of(*gameObject())) {
        // A weak wolf gains a fixed 4; a stronger one a fifth of its damage (worked out once).
        if (damage < 20) buffs->bonusDamage = 4;
        StartRoutine(buffs->Enrage(3, gameObject()));
    }
    co_return;
}

// ---------------------------------------------------------------- Ice Cleave

void Wolf::FindBoltTargets() {
    // Collects the whole formation, not only the heroes near the target. The list is cleared
    // first, so it is empty when there is no battle.
    boltTargets.clear();
    const BattleManager* battle = bm.get();
    if (!battle) battle = BattleManager::bm.get();
    if (!battle) return;
    const size_t slots = battle->tenManBoss ? 10 : 5;
    for (size_t i = 0; i < slots && i < battle->party.size(); ++i) {
        GameObject* hero = battle->party[i].get();
        if (!hero) continue;
        // A hero at 0 health whose fall has not been processed yet still counts.
        const auto* health = hero->GetComponent<PlayerCharHealth>();
        if (health && health->dead) continue;
        boltTargets.push_back(hero);
    }
}

Routine Wolf::IceCleave() {
    // Integer division, taken before the wind-up: damage 30 gives 7 to each hero, and damage below
    // 4 gives 0.
    const int32_t boltDamage = damage / 4;
    BattleLock lock;
    BeginAbility(lock, "Ice Cleave");
    FocusCamera();
    PlaceCastingRing();
    co_await Wait(1.0);
    // The target can disappear during the one-second wind-up, so it is checked again before the
    // strike.
    if (!target) {
        EndAbility(lock);
        co_return;
    }
    if (Animator* a = anim.get()) a->SetTrigger("Slice Attack");
    co_await Wait(0.5);
    SetCameraMode(CameraModes::SpellView);
    FindBoltTargets();
    if (boltTargets.empty()) {
        co_await Wait(1.0);
    } else {
        // The copy lasts across the 0.8 second wait, so the hits go to the same heroes the bolts
        // were sent at, even if boltTargets is rebuilt meanwhile.
        const std::vector<Ref<GameObject>> struck = boltTargets;
        if (iceCleave) {
            Transform& self = gameObject()->transform;
            for (const Ref<GameObject>& hero : struck) {
                GameObject* h = hero.get();
                if (!h) continue;
                const Vector3 from = self.position() + Vector3::up() * 0.05f + self.forward() * 0.5f;
                GameObject* bolt = world().Instantiate(iceCleave, from, self.rotation());
                bolt->transform.LookAt(h->transform.position());
            }
        }
        co_await Wait(0.8);
        for (const Ref<GameObject>& hero : struck) {
            GameObject* h = hero.get();
            if (!h) continue;  // gone since the bolts flew: no hit, no stun roll
            if (auto* health = h->GetComponent<PlayerCharHealth>())
                health->TakeDamage(boltDamage, PlayerCharHealth::DamageType::Magic);
            // 76..99 of 1..99: 24 chances in 99.
            if (world().random().RangeInclusive(1, 99) >= 76)
                if (BuffManager* buffs = BuffManager::Of(*h)) StartRoutine(buffs->Stun(1, h));
        }
        co_await Wait(1.0);
    }
    EndAbility(lock);
}

// ---------------------------------------------------------------- Pounce

Routine Wolf::Pounce() {
    const int32_t pounceDamage = damage / 2;
    BattleLock lock;
    co_await CastWindUp(lock, "Pounce");
    if (!target) co_return;  // the lock is released as the routine ends
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.1);
    // The leap goes to one fixed point whoever the target is, and startPosition is set again after
    // the hits to bring the wolf back.
    targetPos = {0.0f, 0.0f, 0.5f};
    co_await Wait(0.7);
    // The heroes are gathered 0.8 seconds after the attack animation starts, so one marked dead by
    // then is left out.
    FindBoltTargets();
    for (const Ref<GameObject>& hero : std::vector<Ref<GameObject>>(boltTargets)) {
        GameObject* h = hero.get();
        if (!h) continue;
        if (auto* health = h->GetComponent<PlayerCharHealth>())
            health->TakeDamage(pounceDamage, PlayerCharHealth::DamageType::Physical);
        if (pounceHit) world().Instantiate(pounceHit, h->transform.position(), h->transform.rotation());
    }
    PlayEffect(UnitClip::attackSound1);
    co_await Wait(0.5);
    targetPos = startPosition;
    co_await Wait(0.2);
    lock.Release();
}

// ---------------------------------------------------------------- Pack Hunter

GameObject* Wolf::CallPackMember(size_t index, int32_t slot, bool canBeTargeted) {
    World& w = world();
    BattleManager* battle = bm.get();
    // Used when the battle has no spot for this index: the first wolf stands 2 to one side of the
    // boss, the second 2 to the other, both offset by -1.5 in z.
    Vector3 at = gameObject()->transform.position() + Vector3{index == 0 ? -2.0f : 2.0f, 0.0f, -1.5f};
    if (battle && index < battle->positions.size())
        if (GameObject* spot = battle->positions[index].get()) at = spot->transform.position();
    GameObject* wolf = w.Instantiate(minion, at);
    if (auto* member = wolf->GetComponent<EnemyController>()) {
        member->level = minionLevel;
        member->targetingSlot = slot;
        member->targetable = canBeTargeted;
    }
    if (battle) {
        // The list grows until the index is valid, and whatever stood at that entry is replaced.
        // That can be the boss's own entry, which is why PackHunter looks for it afterwards.
        if (battle->targets.size() <= index) battle->targets.resize(index + 1);
        battle->targets[index] = wolf;
    }
    return wolf;
}

Routine Wolf::PackHunter() {
    BattleLock lock;
    co_await CastWindUp(lock, "Pack Hunter", 1.5);
    if (Animator* a = anim.get()) a->SetTrigger("Howl");
    co_await Wait(0.5);
    if (minion) {
        // Only the latest pack is tracked. It must be filled before hiddenBehindPack_ counts,
        // since Update takes an empty pack as fallen and would bring the boss back.
        pack_.clear();
        GameObject* first = CallPackMember(0, 0, true);
        pack_.push_back(first);
        pack_.push_back(CallPackMember(1, 1, false));
        targetable = false;
        hiddenBehindPack_ = true;
        if (BattleManager* battle = bm.get()) {
            // The pack takes the two front entries; the boss keeps an entry of its own so the
            // battle can fall back to it once the pack is down.
            auto& list = battle->targets;
            // With the boss alone at entry 0, the two calls leave the list as first and second
            // wolf, so the boss is not found and becomes the third entry.
            if (std::find(list.begin(), list.end(), Ref<GameObject>(gameObject())) == list.end())
                list.push_back(gameObject());
            battle->target = first;
            // A lone boss's count goes from 1 to 3, which stops the Pack Hunter timer until the
            // boss is the last enemy again.
            battle->enemyCount += 2;
            battle->current = 0;
        }
    }
    co_await Wait(0.8);
    co_await Wait(0.3);
    EndAbility(lock);
}
