/*
 * Runs the Mage's turn, its magic auto attack and the spells that are not shared with the other
 * fire caster. Each spell is a routine that fixes its damage first, takes the battle lock,
 * announces itself, waits through the cast, strikes, may add a combo follow-up and then unlocks.
 * The target reference is read again after waits, since the unit can disappear while the routine
 * sleeps. Shock and the body of Fireball come from MageBase, and burns go through the BuffManager
 * of the unit that is hit.
 */
#include "heroes/Mage.hpp"

#include "battle/SpellTable.hpp"
#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/Explosion.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellRolls.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/HeroFields.hpp"
#include "heroes/SpellSteps.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(Mage) {
    using M = Mage;
    DescribeHeroFields(t);
    DescribeMageFields(t);
    t.Rpc("AutoAttackRPC", &M::AutoAttack);
    // The spell routines the spell book's rows name, with their remote calls.
    spelltable::DeclareRoutines(t, spelltable::HeroClass::Mage, {
        {"Shock", &spelltable::Cast<&MageBase::Shock>, "ShockRPC"},
        {"Fireball", &spelltable::Cast<&Mage::Fireball>, "FireballRPC"},
        {"Cyclone", &spelltable::Cast<&Mage::Cyclone>, "ExplosionBlastRPC"},
    });
}

void Mage::Start() { FirstFrame(); }

void Mage::Update() {
    // The rules are built anew each frame and handed to Turn, which does the actual work of the
    // turn.
    TurnRules rules;
    rules.combatOnlySteps = kAllSteps;
    rules.endsWhenStunned = true;
    rules.endsWhenFrozen = true;
    rules.locksWhenFull = true;
    rules.endsWhenTargetUnknown = true;
    Turn(rules);
}

Routine Mage::AutoAttack(int32_t magnitude) { return MagicAutoAttack(magnitude, fireSpell, 0.5f); }

// The crit flag is dropped: the auto attack gets the magnitude alone.
void Mage::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

// The vector is moved into the base routine, which owns it as a by-value parameter for as long as
// it runs.
Routine Mage::Fireball(std::vector<float> multipliers) { return MageBase::Fireball(std::move(multipliers)); }

// With AP 100 and a multiplier of 1.2 the blast is 120.
int32_t Mage::BlastDamage() const { return RoundToInt(cycloneMultiplier * static_cast<float>(AP())); }

void Mage::Burn(GameObject* unit, int32_t duration, int32_t total) {
    if (!unit) return;
    // The burn is started as a routine of this hero and not awaited, so the calling spell carries
    // on at once. A unit without a BuffManager gets no burn.
    if (BuffManager* buffs = BuffManager::Of(*unit)) StartRoutine(buffs->DamageOverTime(duration, unit, total));
}

// ---------------------------------------------------------------- Explosion

Routine Mage::Cyclone(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    // Asked once at the start, so the whole cast keeps the same answer even if the connection
    // changes during the waits.
    const bool online = SpellsOnline();
    // The blast takes no random multiplier, online or not.
    const int32_t blast = BlastDamage();

    BattleLock lock(BattleLock::Ultimate::Keeps);

    lock.Take();
    spellsteps::Announce(*this, "Explosion");
    spellsteps::CastingRing(*this, castingRing);
    if (InComboWindow()) spellsteps::ComboText(*this, comboText);
    co_await Wait(1.0);

    if (GameObject* at = target.get()) {
        Trigger("Attack");
        co_await Wait(0.3);
        Voice(2);
        // Read again after the 0.3 s wait: without a target the blast effect is left out, but the
        // enemies below are still hit.
        if ((at = target.get())) spellsteps::Spawn(world(), explosionPrefab, at->transform.position());
        for (GameObject* enemy : world().FindGameObjectsWithTag("Enemy")) {
            if (auto* health = enemy->GetComponent<EnemyHealth>()) health->TakeDamage(blast, DamageType::Magic, false);
            // Integer division drops the remainder: a blast of 120 burns for 40, one of 100 for
            // 33.
            Burn(enemy, 3, blast / 3);
        }
        co_await Wait(0.2);
        co_await Wait(0.3);
    }
    if (target && InComboWindow()) co_await FireballFollowUp(multipliers, online);
    co_await Wait(1.0);
    spellsteps::Unlock(world(), lock);
}

// ---------------------------------------------------------------- Ignite

std::vector<GameObject*> Mage::spreadFireTargets(GameObject* fireTarget) const {
    std::vector<GameObject*> out;
    // The hero's own battle reference comes first, with the global one as the fallback.
    BattleManager* battle = bm ? bm.get() : BattleManager::bm.get();
    if (!battle || !fireTarget) return out;
    const auto& slots = battle->targets;
    // A slot past the end of the list reads as null, so a battle with fewer enemies needs no extra
    // checks.
    auto slot = [&](size_t i) -> GameObject* { return i < slots.size() ? slots[i].get() : nullptr; };
    auto add = [&](size_t i) {
        if (GameObject* g = slot(i)) out.push_back(g);
    };
    // The fire runs one way, from a lower slot to higher ones: a unit in slot 1 passes it to slot
    // 3, never back to slot 0.
    if (slot(0) == fireTarget) {
        add(1);
        add(2);
    } else if (slot(1) == fireTarget) {
        add(3);
    } else if (slot(2) == fireTarget) {
        add(4);
    }
    return out;
}

void Mage::DamageAndSpreadDots(GameObject* guy, int32_t dotDamage) {
    if (!guy) return;
    BuffManager* buffs = BuffManager::Of(*guy);
    // The burns are counted before any damage is dealt, so the number of rounds is fixed and the
    // buff list is not being walked while burns are added.
    size_t burns = 0;
    if (buffs)
        for (const std::string& name : buffs->currentBuffs)
            if (name == "DoT") ++burns;
    // Damage may remove the unit, so the loop stops once this reference is empty.
    Ref<GameObject> held = guy;
    for (size_t k = 0; k < burns && held; ++k) {
        if (VersusBattle()) {
            if (auto* hero = guy->GetComponent<PlayerCharHealth>()) hero->TakeDamage(dotDamage, DamageType::Magic);
        } else if (auto* enemy = guy->GetComponent<EnemyHealth>()) {
            enemy->TakeDamage(dotDamage, DamageType::Magic, false);
        }
        // The neighbours are those of the spell's target, not of guy, so each round feeds the same
        // units whichever unit is being handled.
        for (GameObject* neighbour : spreadFireTargets(target.get())) {
            Burn(neighbour, 3, dotDamage);
            spellsteps::Spawn(world(), ignitePrefab, neighbour->transform.position() + Vector3::up() * 0.5f,
                              neighbour->transform.rotation());
        }
    }
    bool burning = buffs && buffs->HasBuff("DoT");
    if (burning || guy == target.get())
        spellsteps::Spawn(world(), ignitePrefab, guy->transform.position() + Vector3::up() * 0.5f);
}

Routine Mage::Ignite(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    const bool online = SpellsOnline();
    // AP 100 with a Shock multiplier of 1.2 gives 60; Ignite has no multiplier of its own.
    const int32_t dotDamage = RoundToInt(static_cast<float>(AP()) * 0.5f * shockMultiplier);

    BattleLock lock(BattleLock::Ultimate::Keeps);

    lock.Take();
    spellsteps::Announce(*this, "Ignite");
    spellsteps::CastingRing(*this, castingRing);
    co_await Wait(1.0);
    if (target) {
        co_await CastGesture();
        if (GameObject* t = target.get()) {
            // Neighbours come before the target, and the target's new burn comes last, so that
            // burn does not count as one of the burns it already had.
            for (GameObject* n : spreadFireTargets(t)) DamageAndSpreadDots(n, dotDamage);
            DamageAndSpreadDots(t, dotDamage);
            Burn(t, 3, dotDamage);
        }
        co_await Wait(0.2);
        if (GameObject* t = target.get()) OnHitEffects(t);
        co_await Wait(0.1);
    }
    if (target && InComboWindow())
        // The follow-up's fireball burns for half the spread's damage, over 4 s, of no caster.
        co_await spellsteps::ComboFollowUp(*this, multipliers, 6, online, [this, dotDamage](int32_t combo) {
            // Thrown without the standard burn, because the burn values are filled in below.
            // Projectile returns null when the target has gone.
            if (GameObject* bolt = Projectile(fireBall, target.get(), combo, false))
                if (auto* e = bolt->GetComponent<Explosion>()) {
                    // Whole-number half: a spread damage of 60 gives 30, and 25 gives 12.
                    e->dot = dotDamage / 2;
                    e->dotDuration = 4;
                    e->baseChar = nullptr;
                }
        });
    co_await Wait(2.0);
    spellsteps::Unlock(world(), lock);
}
