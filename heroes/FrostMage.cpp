/*
 * Runs the Frost Mage's turn, its magic auto attack and the spells Icicles, Frostball and Ice
 * Rain. The small number functions turn attack power and a spell multiplier into damage, and each
 * spell reads its own near the start, so later changes to the statistics do not alter a cast under
 * way. The spells are coroutines that tie themselves to the hero, hold the battle lock through
 * their waits and release it on each way out. Frostball() builds the projectile both for its own
 * spell and for the combo follow-ups.
 */
#include "heroes/FrostMage.hpp"

#include "battle/SpellTable.hpp"
#include "battle/Simulator.hpp"
#include "battle/BuffManager.hpp"
#include "battle/EnemyHealth.hpp"
#include "core/UnitSound.hpp"
#include "battle/Explosion.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellRolls.hpp"
#include "battle/Character1Stats.hpp"
#include "core/GameController.hpp"
#include "battle/HeroFields.hpp"
#include "battle/effects/IcicleParticleController.hpp"
#include "heroes/SpellSteps.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/World.hpp"

// The routine names differ from what players read: "Fireball" is the spell shown as Frostball, and
// "Icicles" is announced as "Ice Lance". The strings here are the ones to match in the spell
// table.
REGISTER_COMPONENT(FrostMage) {
    using F = FrostMage;
    DescribeHeroFields(t);
    t.Field("icicleMultiplier", &F::icicleMultiplier)
        .Doc("Multiplier of Icicles' damage and of how many icicles fly each second, 1 plus 0.1 per upgrade "
             "point; worked out from the hero's spell points whenever its statistics are set.")
        .Field("fireballMultiplier", &F::fireballMultiplier)
        .Doc("Multiplier of Frostball's strength, 1 plus 0.1 per upgrade point; worked out from the hero's "
             "spell points whenever its statistics are set.")
        .Field("cycloneMultiplier", &F::cycloneMultiplier)
        .Doc("Multiplier of Ice Rain's strength, 1 plus 0.1 per upgrade point; worked out from the hero's "
             "spell points whenever its statistics are set.")
        .Field("castingRing", &F::castingRing)
        .Doc("The ring shown at the Frost Mage's feet when it casts a spell.")
        .Field("icicles", &F::icicles)
        .Doc("The icicle volley Icicles sends at the enemies.")
        .Field("fireBall", &F::fireBall)
        .Doc("The frostball projectile thrown by Frostball, which stuns what it hits.")
        .Field("iceRainPrefab", &F::iceRainPrefab)
        .Doc("The falling ice shown above each enemy Ice Rain strikes.")
        .Field("cyclone", &F::cyclone)
        .Doc("The whirlwind of an older spell that no spell button casts.")
        .Field("comboText", &F::comboText)
        .Doc("The text shown over the Frost Mage when it casts a spell inside the combo window.")
        .Field("fireSpell", &F::fireSpell)
        .Doc("The hit effect shown on the target of the auto attack.")
        .Rpc("AutoAttackRPC", &F::AutoAttack);
    // The spell routines the spell book's rows name, with their remote calls.
    spelltable::DeclareRoutines(t, spelltable::HeroClass::FrostMage, {
        {"Icicles", &spelltable::Cast<&FrostMage::Icicles>, "IciclesRPC"},
        {"Fireball", &spelltable::Cast<&FrostMage::Fireball>, "FireballRPC"},
        {"IceRain", &spelltable::Cast<&FrostMage::IceRain>, "IceRainRPC"},
    });
}

void FrostMage::Start() { FirstFrame(); }

void FrostMage::Update() {
    TurnRules rules;
    // The walk, the target and the bar wait for the fight; the timer and the attack do not.
    rules.combatOnlySteps = Step(1) | Step(2) | Step(7);
    // Being stunned or having an unknown target ends the turn early; unlike the Druid, this class
    // does not set the rule for being frozen.
    rules.endsWhenStunned = true;
    rules.endsWhenTargetUnknown = true;
    rules.startWaitsForLock = false;  // a full timer starts the shot even under the lock
    Turn(rules);
}

Routine FrostMage::AutoAttack(int32_t magnitude) { return MagicAutoAttack(magnitude, fireSpell, 0.0f); }

void FrostMage::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

// ---------------------------------------------------------------- numbers

int32_t FrostMage::AP() const { return stats ? stats->attackPower : 0; }

// The product is a float before the division, so nothing is cut off early: attack power 200 at a
// multiplier of 1.2 gives 24 per icicle.
int32_t FrostMage::IcicleDamage() const { return RoundToInt(icicleMultiplier * static_cast<float>(AP()) / 10.0f); }

// The rate formula belongs to the icicle controller, so a change there also changes the volley
// started here.
float FrostMage::IcicleRate() const { return IcicleParticleController::IceLanceRate(icicleMultiplier); }

int32_t FrostMage::FrostballDamage() const {
    // Attack power 100 at a multiplier of 1.2 gives 180.
    return RoundToInt(static_cast<float>(AP()) * 1.5f * fireballMultiplier);
}

int32_t FrostMage::IceRainDamage() const { return RoundToInt(cycloneMultiplier * static_cast<float>(AP())); }

GameObject* FrostMage::Frostball(GameObject* at, int32_t damage, int32_t stun, bool ownRotation) {
    // Gives null when there is no prefab or the target has gone, so the combo callbacks can pass a
    // target that may have vanished.
    if (!fireBall || !at) return nullptr;
    Transform& self = gameObject()->transform;
    Vector3 from = self.position() + Vector3::up() * 0.5f;
    GameObject* bolt = ownRotation ? spellsteps::Spawn(world(), fireBall, from, self.rotation())
                                   : spellsteps::Spawn(world(), fireBall, from);
    // The bolt carries its own damage, level and stun, and nothing is dealt here. The stun is 1
    // for the plain cast, 2 for Frostball's combo and 0 for Ice Rain's combo.
    if (auto* e = bolt->GetComponent<Explosion>()) {
        e->target = at;
        e->damage = damage;
        e->level = stats ? stats->currentLevel : 0;
        e->baseChar = this;
        e->stunDuration = stun;
    }
    return bolt;
}

// ---------------------------------------------------------------- Icicles ("Ice Lance")

Routine FrostMage::Icicles(std::vector<float>) {
    co_await TieTo(gameObject());  // ends with its hero
    // Fixed before the waits. The level and the rate are read later, when the volley appears.
    const int32_t icicleDamage = IcicleDamage();
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    spellsteps::Announce(*this, "Ice Lance");
    spellsteps::CastingRing(*this, castingRing);
    co_await Wait(1.0);
    // A target lost in the first second ends the cast with nothing fired, and the lock must be
    // given back on this early exit. The target is not tested again, so after this point the
    // volley flies regardless.
    if (!target) {
        spellsteps::Unlock(world(), lock);
        co_return;
    }
    co_await Wait(0.5);
    Transform& me = gameObject()->transform;
    // Starts above and in front of the caster, along its own axes, so the volley leaves in the
    // direction the Frost Mage faces.
    if (GameObject* volley = spellsteps::Spawn(world(), icicles, me.position() + me.up() * 1.2f + me.forward() * 0.8f)) {
        if (IcicleParticleController* controller = IcicleParticleController::Of(*volley)) {
            controller->damage = icicleDamage;
            controller->level = stats ? stats->currentLevel : 0;
            controller->caster = this;
        }
        // Adds the damage of one icicle for the volley, however many are fired.
        SimulatorManager::AddSkillDamage(world(), icicleDamage);
        if (auto* system = volley->GetComponent<ParticleSystem>()) system->rateOverTime = IcicleRate();
    }
    co_await Wait(0.5);
    Trigger("Attack");
    // With a target the lock is held for 4.5 s in all: 1.0, 0.5, 0.5 and this 2.5.
    co_await Wait(2.5);
    spellsteps::Unlock(world(), lock);
}

// ---------------------------------------------------------------- Frostball

Routine FrostMage::Fireball(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    // Read once, so one cast cannot mix online and offline damage.
    const bool online = OnlineBattle();
    // The Frost Mage keeps its own current target.
    const int32_t frostballDamage = FrostballDamage();
    // Captures local variables by reference, which holds because they live in this coroutine's
    // frame across the waits; the lambda must not outlive the routine.
    auto roll = [&](size_t i) { return online ? spellrolls::At(multipliers, i) : 1.0f; };

    BattleLock lock(BattleLock::Ultimate::Keeps);
    spellsteps::OpenCast(*this, lock, "Frostball", castingRing, comboText);
    co_await Wait(1.0);

    if (target) {
        Trigger("Attack");
        co_await Wait(0.3);
        // Online, a damage of 180 with a roll of 1.1 becomes 198; offline the 180 goes out
        // unrolled.
        int32_t damage = online ? RoundToInt(roll(0) * static_cast<float>(frostballDamage)) : frostballDamage;
        Frostball(target.get(), damage, 1, false);
        co_await Wait(0.2);
        // The combo window is read afresh at each use, unlike the Knight's spells, so a window
        // that closes during the cast also ends the combo part.
        if (InComboWindow()) spellsteps::Camera(world(), CameraModes::SpellView, target.get());
        co_await Wait(0.3);
    }
    // The callback looks up the target when it is called, not now, so the second bolt goes to
    // whoever is the target at that moment.
    if (target && InComboWindow())
        co_await spellsteps::ComboFollowUp(*this, multipliers, 0, online,
                                           [this](int32_t combo) { Frostball(target.get(), combo, 2, false); });
    co_await Wait(1.0);
    spellsteps::Unlock(world(), lock);
}

// ---------------------------------------------------------------- Ice Rain

Routine FrostMage::IceRain(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    const bool online = OnlineBattle();
    const bool versus = VersusBattle();
    // The strikes take no random multiplier, online or not.
    const int32_t strike = IceRainDamage();
    // Taken before the waits, so foes that arrive during the cast are not struck. Entries whose
    // unit is removed turn up empty in the loops below.
    const std::vector<Ref<GameObject>> foes = Foes();

    BattleLock lock(BattleLock::Ultimate::Keeps);

    lock.Take();
    spellsteps::Announce(*this, "Ice Rain");
    if (InComboWindow()) spellsteps::Camera(world(), CameraModes::Focus, gameObject());
    spellsteps::CastingRing(*this, castingRing);
    co_await Wait(1.0);

    // Without a current target the whole rain is skipped, even if other listed foes still stand.
    if (target) {
        if (InComboWindow()) spellsteps::ComboText(*this, comboText);
        co_await Wait(0.2);
        Trigger("Attack");
        if (InComboWindow()) {
            spellsteps::Camera(world(), CameraModes::SpellView, target.get());
            // A cast inside the combo window takes this 0.1 s longer.
            co_await Wait(0.1);
        }
        co_await Wait(0.3);
        unit_sound::PlayVoice(*gameObject(), UnitClip::voiceSound3);
        // First the falling ice over every foe, then the strikes one by one.
        for (const Ref<GameObject>& foe : foes) {
            if (GameObject* unit = foe.get()) spellsteps::Spawn(world(), iceRainPrefab, unit->transform.position() + Vector3::up() * 3.0f);
            // The pause is spent for missing foes too. With five foes the ice takes 0.5 s and the
            // next wait 0.4 s, so while all still stand, each is struck 0.9 s after its own ice
            // appears.
            co_await Wait(0.1);
        }
        co_await Wait(0.4);
        for (const Ref<GameObject>& foe : foes) {
            GameObject* unit = foe.get();
            if (!unit) continue;  // gone before its turn
            if (versus) {
                if (auto* hero = unit->GetComponent<PlayerCharHealth>()) hero->TakeDamage(strike, DamageType::Magic);
            } else if (auto* enemy = unit->GetComponent<EnemyHealth>()) {
                enemy->TakeDamage(strike, DamageType::Magic, false);
            }
            SimulatorManager::AddSkillDamage(world(), strike);
            co_await Wait(0.1);
            // Looked up again because the strike or the pause may have removed the unit. One foe
            // in three on average is then stunned.
            if (GameObject* still = foe.get())
                if (world().random().RangeInclusive(1, 3) == 1)
                    if (BuffManager* buffs = BuffManager::Of(*still)) StartRoutine(buffs->Stun(2, still));
        }
    }
    // Runs even when the rain itself was skipped, provided there is a target again and the window
    // is open. This bolt keeps the Frost Mage's own rotation.
    if (target && InComboWindow())
        co_await spellsteps::ComboFollowUp(*this, multipliers, 6, online,
                                           [this](int32_t combo) { Frostball(target.get(), combo, 0, true); });
    co_await Wait(2.0);
    // Reached with or without a target, so the lock is released either way.
    spellsteps::Unlock(world(), lock);
}

// ---------------------------------------------------------------- the whirlwind

Routine FrostMage::CycloneZZZ() { return spellsteps::Whirlwind(this, RoundToInt(cycloneMultiplier * static_cast<float>(AP() / 4)), cyclone, castingRing); }
