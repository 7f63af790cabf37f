/*
 * Registers the Paladin's fields and remote calls with the engine and runs its auto attack and
 * three spells as timed routines. A spell works out its amount, takes a battle lock, ties itself
 * to the hero and opens with banner, ring and combo test. The effect follows after fixed waits,
 * and the combo test made at the opening decides whether a second strike comes. The lock is held
 * from the first step until the hero has stepped back. Protect leaves its lasting part to Buff,
 * which runs beside it, while the tank swap methods pass straight on to the shared functions.
 */
#include "heroes/Paladin.hpp"

#include "battle/SpellTable.hpp"
#include "battle/Simulator.hpp"
#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/EnemyHealth.hpp"
#include "battle/MagicZone.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellBarManager.hpp"
#include "battle/SpellRolls.hpp"
#include "battle/Character1Stats.hpp"
#include "core/GameController.hpp"
#include "battle/HeroFields.hpp"
#include "heroes/TankSwap.hpp"
#include "platform/engine/World.hpp"

REGISTER_COMPONENT(Paladin) {
    using P = Paladin;
    DescribeHeroFields(t);
    t.Field("holySwordMultiplier", &P::holySwordMultiplier)
        .Doc("Multiplier of Holy Sword's strength, 1 plus 0.1 per upgrade point; worked out from the hero's "
             "spell points whenever its statistics are set.")
        .Field("protectMultiplier", &P::protectMultiplier)
        .Doc("Multiplier of Protect's strength, 1 plus 0.1 per upgrade point; worked out from the hero's "
             "spell points whenever its statistics are set.")
        .Field("magicBarrierMultiplier", &P::magicBarrierMultiplier)
        .Doc("Multiplier of Magic Barrier's strength, 1 plus 0.1 per upgrade point; worked out from the "
             "hero's spell points whenever its statistics are set.")
        .Field("castingRing", &P::castingRing)
        .Doc("The ring shown at the Paladin's feet when it casts a spell.")
        .Field("magicZone", &P::magicZone)
        .Doc("The barrier Magic Barrier raises around the party, placed where its template stands.")
        .Field("defendParticle", &P::defendParticle)
        .Doc("Not read by the Paladin; kept so that content that sets it still loads.")
        .Field("defendSpell", &P::defendSpell)
        .Doc("The effect shown on the Paladin while Protect raises its armour.")
        .Field("buffImage", &P::buffImage)
        .Doc("Not read by the Paladin; kept so that content that sets it still loads.")
        .Field("comboText", &P::comboText)
        .Doc("The text shown over the Paladin when it casts a spell inside the combo window.")
        .Field("startArmor", &P::startArmor)
        .Doc("Not read by the Paladin; kept so that content that sets it still loads.")
        .Field("stunDuration", &P::stunDuration)
        .Doc("Not read by the Paladin; kept so that content that sets it still loads.")
        .Rpc("AutoAttackRPC", &P::AutoAttack);
    // The spell routines the spell book's rows name, with their remote calls.
    spelltable::DeclareRoutines(t, spelltable::HeroClass::Paladin, {
        {"HolySword", &spelltable::Cast<&Paladin::HolySword>, "HolySwordRPC"},
        {"Defend", &spelltable::Cast<&Paladin::Defend>, "DefendRPC"},
        {"MagicZone", &spelltable::Cast<&Paladin::MagicZone>, "MagicZoneRPC"},
    });
}

void Paladin::Start() { FirstFrame(); }

void Paladin::Update() {
    // Out of combat the Paladin does nothing at all, not even walk.
    TurnRules rules;
    rules.combatOnlySteps = kAllSteps;
    Turn(rules);
}

Routine Paladin::AutoAttack(int32_t magnitude) { return MeleeAutoAttack(false, magnitude); }

// The crit flag is dropped here, so a caller that passes a crit still gets a plain attack.
void Paladin::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

// ---------------------------------------------------------------- amounts

int32_t Paladin::HolySwordDamage(const GameObject* on) const {
    // Damage 40 with a multiplier of 1.1 gives 40 * 1.25 * 1.1 = 55. A hero without statistics
    // strikes for 0.
    int32_t damage = RoundToInt(static_cast<float>(stats ? stats->damage : 0) * 1.25f * holySwordMultiplier);
    if (!on) return damage;
    int32_t starting = 0;
    int32_t current = 0;
    if (const auto* enemy = on->GetComponent<EnemyHealth>()) {
        starting = enemy->startingHealth;
        current = enemy->currentHealth;
    } else if (const auto* hero = on->GetComponent<PlayerCharHealth>()) {
        starting = hero->startingHealth;
        current = hero->currentHealth;
    } else {
        return damage;
    }
    // The execute bonus below 30% health, judged on the single-precision product.
    const float threshold = static_cast<float>(starting) * 0.3f;
    // With 100 starting health the float product lands just above 30, so a target at exactly 30
    // still takes the bonus and one at 31 does not. A strike of 50 then becomes 75.
    if (threshold > static_cast<float>(current)) damage = RoundToInt(static_cast<float>(damage) * 1.5f);
    return damage;
}

int32_t Paladin::BarrierAmount() const {
    const PlayerCharHealth* health = OwnHealth();
    // Two fifths of the starting health, not of the current one, so a wounded Paladin raises the
    // same barrier: 500 health and a multiplier of 1.1 give 200 * 1.1 = 220. Without a health
    // component it is 0.
    return RoundToInt(static_cast<float>(health ? health->startingHealth : 0) / 2.5f * magicBarrierMultiplier);
}

// The multiplier counts twice, so upgrades weigh more than linearly: 1.2 gives 1.44 * 10 = 14.4,
// rounded to 14.
int32_t Paladin::ProtectFirstBonus() const { return RoundToInt(protectMultiplier * protectMultiplier * 10.0f); }

// Squared as well: 1.2 gives 43.2, rounded to 43.
int32_t Paladin::ProtectBuffBonus() const { return RoundToInt(protectMultiplier * protectMultiplier * 30.0f); }

// ---------------------------------------------------------------- spells

Routine Paladin::HolySword(std::vector<float> multipliers) {
    // Fixed before the first wait, so the execute bonus depends on the target's health when the
    // cast begins, not when the blow lands 2 s later.
    const int32_t damage = HolySwordDamage(target.get());
    // Integer half of the damage before any roll: 55 heals 27. It is passed to TakeDamage as a
    // negative amount, which is how healing is expressed here.
    const int32_t healing = damage / 2;
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    // The lock is created and taken before the tie because the end hook works on it.
    co_await TieTo(gameObject(), GiveBackWithoutHero(lock));  // ends with its hero
    const bool combo = OpenStrikeCast("Holy Sword", gameObject()->transform.position(), castingRing, comboText);
    co_await Wait(1.5);

    if (target) {
        PointCameraAt(target.get());
        targetPos = StepInPosition();
        co_await Wait(0.2);
        Fire("Attack");
        PlayVoiceClip(2);
        co_await Wait(0.3);
        // Looked up again after the wait, since the unit may have gone during the swing. The null
        // test further down then skips the on-hit effects while the self-heal still happens.
        GameObject* t = target.get();
        if (t) {
            Strike(t, RoundToInt(Roll(multipliers, 0) * static_cast<float>(damage)));
            // The tally receives the damage without the roll, although the strike itself was
            // scaled by roll 0.
            SimulatorManager::AddSkillDamage(world(), damage);
        }
        // The self-heal comes even when the target vanished during the swing.
        if (PlayerCharHealth* health = OwnHealth()) health->TakeDamage(-healing, DamageType::Healing);
        if (t) OnHitEffects(t);
        PlayEffectClip(2);
        co_await Wait(0.3);
    }

    // The combo flag dates from the opening, but the target is tested afresh because it can vanish
    // during the waits. This strike uses roll 1.
    if (target && combo) {
        targetPos = StepInPosition();
        Fire("Attack");
        co_await Wait(0.3);
        if (ComboHit(multipliers, 1)) OnHitEffects(target.get());
        PlayVoiceClip(2);
        swingTimer = 0.0f;
        co_await Wait(0.5);
    }
    // Outside both branches, so a cast that lost its target still walks the hero back and gives up
    // the lock.
    StepBack();
    co_await Wait(0.3);
    ReleaseLock(lock);
}

bool Paladin::SwapToFront() { return tank_swap::SwapToFront(*this); }

Routine Paladin::Defend(std::vector<float> multipliers) {
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    co_await TieTo(gameObject(), GiveBackWithoutHero(lock));  // ends with its hero
    // The bonus is assigned, not added, so casts do not pile up. With a multiplier of 1 it is 10
    // now and 30 once Buff runs, and a second cast puts it back to 10 until its own Buff.
    if (gameObject()->childCount() > 0)
        if (BuffManager* buffs = BuffManager::Of(*gameObject())) buffs->bonusArmor = ProtectFirstBonus();
    const bool combo = OpenBuffCast("Protect", castingRing, comboText);
    co_await Wait(0.5);
    // The extra wait gives the move time and is spent only when the Paladin really changed place.
    if (SwapToFront()) {
        co_await Wait(0.3);
    }
    Fire("Defend");
    co_await Wait(0.4);
    Transform& me = gameObject()->transform;
    // Half a unit along the hero's own up axis, and parented to the hero so that it moves with it.
    Effect(defendSpell, me.position() + me.up() / 2.0f, me.rotation(), gameObject());
    lock.Take();
    co_await Wait(1.8);
    // Started, not awaited: the buff runs beside the rest of the spell.
    StartRoutine(Buff());
    PlayEffectClip(3);
    if (target && combo) StartComboAttack();

    // Awaited even without a combo, because this call also brings the hero back and releases the
    // lock. Roll 2 is the only roll this spell reads.
    co_await ComboStrikeAndReturn(combo, lock, multipliers, 2);
}

Routine Paladin::Buff() {
    Ref<GameObject> me = gameObject();
    if (BuffManager* buffs = BuffManager::Of(*gameObject())) {
        // Stays for the battle: every later defend buff on the Paladin adds this much.
        buffs->bonusArmor = ProtectBuffBonus();
        // Started after the bonus is written, so this buff already carries the larger value.
        StartRoutine(buffs->DefendBuff(2, me));
    }
    co_return;
}

Routine Paladin::MagicZone(std::vector<float> multipliers) {
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    co_await TieTo(gameObject(), GiveBackWithoutHero(lock));  // ends with its hero
    int32_t shieldAmount = BarrierAmount();
    const bool combo = OpenBuffCast("Magic Barrier", castingRing, comboText);
    co_await Wait(0.5);
    Fire("Defend");
    co_await Wait(0.4);

    // Only this side's standing barrier is taken over; the other side's stays theirs.
    if (::MagicZone* previous = ::MagicZone::ForSide(world(), *gameObject())) {
        // The old barrier's remaining strength is read before it is removed and added to the new
        // one: 220 plus 80 left makes 300.
        shieldAmount += previous->currentHealth;
        previous->RemoveShield();
    }
    if (magicZone) {
        Ref<GameObject> caster = gameObject();
        // The place comes from the template, so the barrier does not depend on where the caster
        // stands; only its rotation is the caster's.
        const Vector3 at = magicZone.spec()->position;
        world().Instantiate(magicZone, at, gameObject()->transform.rotation(), nullptr, [&](GameObject& zone) {
            // The leading :: selects the barrier component, since inside this class the plain name
            // means the spell method.
            if (auto* z = zone.GetComponent<::MagicZone>()) {
                z->caster = caster;
                // Maximum and current strength both get the full sum, so strength taken over from
                // an old barrier is not capped.
                z->maxHealth = shieldAmount;
                z->currentHealth = shieldAmount;
            }
        });
    }
    PlayVoiceClip(2);
    lock.Take();
    co_await Wait(1.8);
    if (target && combo) StartComboAttack();

    co_await ComboStrikeAndReturn(combo, lock, multipliers, 2);
}

// ---------------------------------------------------------------- tank swap
// The Paladin's guard move is the shared tank swap, read against the battle's own manager.

GameObject* Paladin::FirstPartyMemberAlive() const { return tank_swap::FirstPartyMemberAlive(); }

GameObject* Paladin::FirstPartyMemberAliveRemote() const { return tank_swap::FirstPartyMemberAliveRemote(); }

void Paladin::TankSwap() { tank_swap::TankSwap(*gameObject()); }

void Paladin::TankSwapAsEnemy(GameObject* frontMan) { tank_swap::TankSwapAsEnemy(*gameObject(), frontMan); }

