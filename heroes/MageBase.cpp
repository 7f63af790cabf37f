/*
 * Holds the damage formulas, the projectile throw and the spell routines that both fire casters
 * share. A cast works out its numbers at the start, takes the lock, waits, throws through
 * Projectile and releases the lock at the end, also when the target is gone and nothing was
 * thrown. Projectile fills in the Explosion component of the new object, which carries the damage
 * from there. Random multipliers count only online, and olderCopy_ picks between the two casters'
 * habits. Remote calls pass a check and then start the same routines as a local cast.
 */
#include "heroes/MageBase.hpp"

#include "battle/Simulator.hpp"
#include "battle/BattleManager.hpp"
#include "battle/EnemyHealth.hpp"
#include "core/UnitSound.hpp"
#include "battle/Explosion.hpp"
#include "battle/SpellRolls.hpp"
#include "battle/Character1Stats.hpp"
#include "core/GameController.hpp"
#include "heroes/SpellSteps.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"

// ---------------------------------------------------------------- numbers

int32_t MageBase::ShockBolts(float m) {
    // A multiplier of 1 gives one bolt, 1.4 gives 2 + 1 = 3, and 2 would give 6 but is cut to 5.
    // There is no lower limit: 0.8 gives 0, and Shock's loop then throws nothing.
    int32_t bolts = RoundToInt((m - 1.0f) / 0.2f) + 1;
    return bolts < 5 ? bolts : 5;
}

// Without statistics the attack power is 0, so the damage formulas yield 0 as well.
int32_t MageBase::AP() const { return stats ? stats->attackPower : 0; }

// AP 100 and a multiplier of 1.2 give 96.
int32_t MageBase::ShockDamage() const { return RoundToInt(static_cast<float>(AP()) * 0.8f * shockMultiplier); }

int32_t MageBase::FireballDamage() const {
    // AP 100 and a multiplier of 1.2 give 180, with a burn of 60 from FireballBurn.
    return RoundToInt(static_cast<float>(AP()) * 1.5f * fireballMultiplier);
}

int32_t MageBase::FireballBurn() const { return RoundToInt(static_cast<float>(AP()) * 0.5f * fireballMultiplier); }

// AP is divided as a whole number before the multiplier applies: AP 103 gives 25, and at 1.2 the
// tick is 30, not 31.
int32_t MageBase::CycloneTick() const { return RoundToInt(cycloneMultiplier * static_cast<float>(AP() / 4)); }

// ---------------------------------------------------------------- shared steps

bool MageBase::SpellsOnline() const { return olderCopy_ ? RoomConnected() : OnlineBattle(); }

float MageBase::Roll(const std::vector<float>& multipliers, size_t i, bool online) const {
    // Offline the list is not touched, so a local cast may pass an empty one.
    return online ? spellrolls::At(multipliers, i) : 1.0f;
}

GameObject* MageBase::Projectile(const Prefab& projectile, GameObject* at, int32_t damage, bool burn) {
    // Callers may pass target.get() unchecked: a missing unit or an unset prefab simply throws
    // nothing, and the result is null.
    if (!projectile || !at) return nullptr;
    Transform& self = gameObject()->transform;
    GameObject* bolt = world().Instantiate(projectile, self.position() + Vector3::up() * 0.5f, self.rotation());
    if (auto* e = bolt->GetComponent<Explosion>()) {
        e->target = at;
        e->damage = damage;
        e->level = stats ? stats->currentLevel : 0;
        e->baseChar = this;
        // Without burn the dot fields stay as the prefab has them. Ignite relies on this and sets
        // its own values on the returned object.
        if (burn) {
            e->dotDuration = 4;
            e->dot = FireballBurn();
        }
    }
    return bolt;
}

void MageBase::Voice(int n) {
    unit_sound::PlayVoice(*gameObject(), unit_sound::Voice(n));
}

void MageBase::AttackSound(int n) {
    unit_sound::PlayEffect(*gameObject(), unit_sound::Attack(n));
}

Routine MageBase::CastGesture() {
    if (InComboWindow()) spellsteps::ComboText(*this, comboText);
    Trigger("Attack");
    co_await Wait(0.3);
    Voice(3);
}

// ---------------------------------------------------------------- Shock

Routine MageBase::Shock(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    const bool online = SpellsOnline();
    const int32_t shockDamage = ShockDamage();
    // The bolts go to the first units of the search, not to the chosen target.
    const std::vector<Ref<GameObject>> foes = Foes();
    const int32_t bolts = ShockBolts(shockMultiplier);

    BattleLock lock(BattleLock::Ultimate::Keeps);

    lock.Take();
    spellsteps::Announce(*this, "Shock");
    if (InComboWindow()) spellsteps::Camera(world(), CameraModes::Focus, gameObject());
    spellsteps::CastingRing(*this, castingRing);
    co_await Wait(1.0);

    // The chosen target only decides whether the bolts fly at all; without one the cast still runs
    // its closing wait and unlocks.
    if (target) {
        co_await CastGesture();
        for (int32_t i = 0; i < bolts && static_cast<size_t>(i) < foes.size(); ++i) {
            GameObject* foe = foes[static_cast<size_t>(i)].get();
            // A missing unit uses up its bolt and its roll: three bolts with one unit gone means
            // two hits, and the others keep their own multipliers.
            if (!foe) continue;  // left the field since the cast began
            int32_t damage = online ? RoundToInt(Roll(multipliers, static_cast<size_t>(i), online) *
                                                 static_cast<float>(shockDamage))
                                    : shockDamage;
            Projectile(shock, foe, damage, false);
            // The simulator is given the damage before the random multiplier, so its totals do not
            // vary with the rolls.
            SimulatorManager::AddSkillDamage(world(), shockDamage);
        }
        co_await Wait(0.1);
        if (InComboWindow()) {
            spellsteps::Camera(world(), CameraModes::SpellView, target.get());
            co_await Wait(0.1);
        }
    }
    if (target && InComboWindow())
        co_await spellsteps::ComboFollowUp(*this, multipliers, 6, online, [this](int32_t combo) {
            if (!olderCopy_) Voice(2);
            Projectile(shock, target.get(), combo, false);
        });
    co_await Wait(2.0);
    spellsteps::Unlock(world(), lock);
}

// ---------------------------------------------------------------- Fireball

Routine MageBase::Fireball(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    const bool online = SpellsOnline();
    // The Mage aims at the battle's target of the moment; the Druid keeps its own.
    if (!olderCopy_ && !online)
        if (BattleManager* battle = bm.get()) target = battle->target;
    const int32_t fireballDamage = FireballDamage();
    // A function and not a stored flag, because the ultimate can begin or end during the waits
    // before the camera is moved.
    auto ulting = [] {
        GameController* gc = GameController::gameController.get();
        return gc && gc->ulting;
    };

    BattleLock lock(BattleLock::Ultimate::Keeps);
    spellsteps::OpenCast(*this, lock, "Fireball", castingRing, comboText);
    co_await Wait(1.0);

    // Outside a combo a cast with a target lasts 1.0 + 0.3 + 0.2 + 0.3 + 1.0 = 2.8 s, and one
    // without a target 2 s.
    if (target) {
        Trigger("Attack");
        co_await Wait(0.3);
        Voice(2);
        if (!olderCopy_) AttackSound(2);
        int32_t damage = online ? RoundToInt(Roll(multipliers, 0, online) * static_cast<float>(fireballDamage))
                                : fireballDamage;
        // Only the direct damage is rolled; the burn comes from FireballBurn without a random
        // multiplier.
        Projectile(fireBall, target.get(), damage, true);
        SimulatorManager::AddSkillDamage(world(), fireballDamage);
        co_await Wait(0.2);
        if (InComboWindow() && (olderCopy_ || !ulting()))
            spellsteps::Camera(world(), CameraModes::SpellView, target.get());
        co_await Wait(0.3);
    }
    if (target && InComboWindow()) co_await FireballFollowUp(multipliers, online);
    co_await Wait(1.0);
    spellsteps::Unlock(world(), lock);
}

// ---------------------------------------------------------------- the whirlwind

Routine MageBase::FireballFollowUp(const std::vector<float>& multipliers, bool online) {
    // Callers await this at once, so the multipliers they pass by reference outlive it. The target
    // is read when the bolt is thrown, not when the follow-up begins.
    return spellsteps::ComboFollowUp(*this, multipliers, 0, online,
                                     [this](int32_t combo) { Projectile(fireBall, target.get(), combo, true); });
}

Routine MageBase::Cyclonezzz() { return spellsteps::Whirlwind(this, CycloneTick(), cyclone, castingRing); }

// ---------------------------------------------------------------- receivers

void MageBase::ShockRPC(std::vector<float> multipliers) {
    // The check must come before the move, which leaves this vector without its values. A refused
    // call starts no cast.
    if (!spellrolls::AcceptRemote(multipliers)) return;
    StartRoutine(Shock(std::move(multipliers)));
}

void MageBase::FireballRPC(std::vector<float> multipliers) {
    if (!spellrolls::AcceptRemote(multipliers)) return;
    StartRoutine(Fireball(std::move(multipliers)));
}
