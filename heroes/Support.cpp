/*
 * Runs the Monk: an auto attack, a heal on the most wounded ally, a buff for the party and an
 * armour-breaking strike. Start records the Monk's side in group, and the healing spells choose
 * from that list, so it must be filled before they can reach anyone else. Each spell ties itself
 * to the hero, takes a lock, reads the combo window once near its opening and gives the lock back
 * through Release. A negative amount passed as damage means healing throughout.
 */
#include "heroes/Support.hpp"

#include <string>

#include "battle/SpellTable.hpp"
#include "battle/Simulator.hpp"
#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellRolls.hpp"
#include "battle/Character1Stats.hpp"
#include "core/GameController.hpp"
#include "battle/HeroFields.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

REGISTER_COMPONENT(Support) {
    using S = Support;
    DescribeHeroFields(t);
    t.Field("singleHealMultiplier", &S::singleHealMultiplier)
        .Doc("Multiplier of Guardian's strength, 1 plus 0.1 per upgrade point; worked out from the hero's "
             "spell points whenever its statistics are set.")
        .Field("groupHealMultiplier", &S::groupHealMultiplier)
        .Doc("Multiplier of Acuity's strength, 1 plus 0.1 per upgrade point; worked out from the hero's "
             "spell points whenever its statistics are set.")
        .Field("ironFistMultiplier", &S::ironFistMultiplier)
        .Doc("Multiplier of Iron Strike's strength, 1 plus 0.1 per upgrade point; worked out from the hero's "
             "spell points whenever its statistics are set.")
        .Field("lightSpell", &S::lightSpell)
        .Doc("The light shown on the ally Guardian heals.")
        .Field("areaLightSpell", &S::areaLightSpell)
        .Doc("Not read by the Monk; kept so that content that sets it still loads.")
        .Field("ironHit", &S::ironHit)
        .Doc("The hit effect shown on the target of Iron Strike.")
        .Field("comboText", &S::comboText)
        .Doc("The text shown over the Monk when it casts a spell inside the combo window.")
        .Field("castingRing", &S::castingRing)
        .Doc("The ring shown at the Monk's feet when it casts a spell.")
        .Field("buffSpell", &S::buffSpell)
        .Doc("The effect shown on each party member Acuity strengthens.")
        .Rpc("AutoAttackRPC", &S::AutoAttack);
    // The spell routines the spell book's rows name, with their remote calls.
    spelltable::DeclareRoutines(t, spelltable::HeroClass::Monk, {
        {"Guardian", &spelltable::Cast<&Support::Guardian>, "GuardianRPC"},
        {"SupportBuff", &spelltable::Cast<&Support::SupportBuff>, "SupportBuffRPC"},
        {"IronFist", &spelltable::Cast<&Support::IronFist>, "IronFistRPC"},
    });
}

void Support::Start() {
    FirstFrame();
    GameController* gc = gameController.get();
    // Outside combat the group is left unfilled, and GetLowestHealth then falls back to the Monk
    // itself.
    if (!gc || !gc->inCombat) return;
    // The side as it stands now; heroes that come later never join it.
    group.clear();
    // In a versus battle the heroes of both sides can carry the "Player" tag, so ownership decides
    // who joins.
    for (GameObject* hero : world().FindGameObjectsWithTag("Player"))
        if (!VersusBattle() || SameSide(*hero, *gameObject())) group.push_back(hero);
}

void Support::Update() {
    Turn(TurnRules{});
    GameController* gc = gameController.get();
    // Runs with each update, so the message repeats for as long as the Monk has no target in
    // combat.
    if (gc && gc->inCombat && !target) world().services().Log("Target Not Found.(Monk)");
}

void Support::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

bool Support::OnMySide(const GameObject& member) const { return !VersusBattle() || SameSide(member, *gameObject()); }

// Deals with the lock only and leaves the camera untouched, unlike spellsteps::Unlock.
void Support::Release(BattleLock& lock) {
    if (BattleLock::UltimateRuns())
        lock.HandOver();  // the ultimate releases it
    else
        lock.Release();
}

Routine Support::AutoAttack(int32_t magnitude) {
    // Refused attacks and missing targets leave before the lock is taken, so there is nothing to
    // give back.
    if (!AcceptsAutoAttack(false, magnitude)) co_return;
    co_await TieTo(gameObject());  // ends with its hero
    if (!target) co_return;
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    co_await StepInAndSwing();
    if (GameObject* t = target.get()) {
        // A magnitude of 0 means that none was supplied, and the Monk's own damage is used.
        Strike(t, magnitude != 0 ? magnitude : (stats ? stats->damage : 0));
        OnHitEffects(t);
    }
    // Outside the target test: the attack point is earned even when the target vanished during the
    // swing.
    GainAttackPoint();
    PlayVoiceClip(1);
    PlayEffectClip(1);
    co_await Wait(0.3);
    // The battle resumes while the Monk walks home.
    targetPos = startPosition;
    Release(lock);
}

// ---------------------------------------------------------------- amounts

int32_t Support::GuardianHealing() const {
    // Halved as an integer before the multiplier applies: healing 45 gives 22, and a multiplier of
    // 1.5 makes that 33.
    const int32_t half = (stats ? stats->healing : 0) / 2;
    return RoundToInt(singleHealMultiplier * static_cast<float>(half));
}

int32_t Support::GuardianBonusArmor() const {
    // The multiplier is squared: 1.2 gives 14.4, rounded to 14.
    return RoundToInt(singleHealMultiplier * singleHealMultiplier * 10.0f);
}

int32_t Support::IronStrikeDamage() const {
    // Based on attackPower, whereas the auto attack uses damage.
    return RoundToInt(ironFistMultiplier * static_cast<float>(stats ? stats->attackPower : 0));
}

// The multiplier counts once here: 1.1 gives 33.
int32_t Support::IronStrikeArmorLoss() const { return RoundToInt(ironFistMultiplier * 30.0f); }

GameObject* Support::GetLowestHealth() {
    // Starting at 1 means that only a member below full health can be chosen. The comparison is
    // strict, so of two members at 0.5 the earlier one in the group wins.
    float best = 1.0f;
    GameObject* choice = nullptr;
    for (const Ref<GameObject>& member : group) {
        GameObject* hero = member.get();
        if (!hero) continue;
        auto* health = hero->GetComponent<PlayerCharHealth>();
        if (!health) continue;
        // Both sides are converted to float first; an integer division would give 0 for any
        // wounded member.
        const float ratio = static_cast<float>(health->currentHealth) / static_cast<float>(health->startingHealth);
        world().services().Log(hero->name + " " + std::to_string(ratio));
        if (ratio < best && !health->dead && OnMySide(*hero)) {
            choice = hero;
            best = ratio;
        }
    }
    // With nobody wounded, or an empty group, the Monk serves itself.
    return choice ? choice : gameObject();
}

// ---------------------------------------------------------------- spells

Routine Support::Guardian(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    const int32_t healing = GuardianHealing();
    const int32_t shieldDuration = 2;
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    Announce("Guardian");
    Effect(castingRing, gameObject()->transform.position() + Vector3::up() * 0.05f, TurnOf(castingRing));
    // Without a target the spell stops after the banner and ring, and nobody is healed even if an
    // ally is wounded.
    if (!target) co_return Release(lock);
    // Read before the waits, so a window that closes during the wind-up still counts.
    const bool combo = InComboWindow();
    if (combo) ComboMarker(comboText);
    co_await Wait(1.0);
    // The light marks whoever is most wounded now, which may not be the ally healed 1.1 s later.
    if (GameObject* ally = GetLowestHealth())
        Effect(lightSpell, ally->transform.position() + Vector3::up() * 0.5f, TurnOf(lightSpell), ally);
    co_await Wait(0.8);
    Fire("Attack");
    co_await Wait(0.3);

    // Chosen again: the most wounded may have changed during the wind-up.
    if (GameObject* ally = GetLowestHealth()) {
        Ref<GameObject> served = ally;
        // Only this immediate heal is scaled by roll 0: healing 33 with a roll of 1.1 gives 36.3,
        // so 36 is restored. The heal over time below uses the plain 33.
        if (auto* health = ally->GetComponent<PlayerCharHealth>())
            health->TakeDamage(RoundToInt(Roll(multipliers, 0) * static_cast<float>(-healing)), DamageType::Healing);
        if (BuffManager* buffs = BuffManager::Of(*ally)) {
            // A bonus already held, whoever wrote it, is kept.
            if (buffs->bonusArmor == 0) buffs->bonusArmor = GuardianBonusArmor();
            // Three separate defend buffs are started on the same ally, after the bonus has been
            // settled above.
            for (int i = 0; i < 3; ++i) StartRoutine(buffs->DefendBuff(shieldDuration, served));
            StartRoutine(buffs->DamageOverTime(shieldDuration, served, -healing));
        }
    }
    co_await Wait(1.0);

    if (target && combo) co_await ComboFollowUp(StepInPosition(), multipliers);
    Release(lock);
}

// Moves the hero in, strikes with roll 1 and sends it home, but leaves the lock to the awaiting
// spell. The rolls are a reference, so that spell must stay alive meanwhile.
Routine Support::ComboFollowUp(Vector3 at, const std::vector<float>& multipliers) {
    targetPos = at;
    co_await Wait(0.2);
    Fire("Attack");
    co_await Wait(0.3);
    ComboHit(multipliers, 1);
    PlayVoiceClip(1);
    PlayEffectClip(1);
    co_await Wait(0.3);
    targetPos = startPosition;
    swingTimer = 0.0f;
}

Routine Support::SupportBuff(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    const int32_t baseHeal = (stats ? stats->healing : 0) / 2;
    // Kept in a member because Buff reads it later, when it applies the heal to the party.
    groupHealAmount = RoundToInt(groupHealMultiplier * static_cast<float>(baseHeal));
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    Announce("Acuity");
    Effect(castingRing, gameObject()->transform.position() + Vector3::up() * 0.05f, TurnOf(castingRing));
    const bool combo = InComboWindow();

    if (target) {
        if (combo) ComboMarker(comboText);
        co_await Wait(1.0);
        Fire("Attack");
        co_await Wait(0.3);
        // Marks those who are standing, by the same health test that Buff makes 0.3 s later; a
        // member who falls in between shows the effect but gets no buff.
        for (const Ref<GameObject>& member : group) {
            GameObject* hero = member.get();
            if (!hero || !OnMySide(*hero)) continue;
            auto* health = hero->GetComponent<PlayerCharHealth>();
            if (health && health->currentHealth >= 1)
                Effect(buffSpell, hero->transform.position() + Vector3::up() * 0.6f, TurnOf(buffSpell));
        }
        co_await Wait(0.3);
        // Not awaited, so the party's buffs start while this spell carries on to its combo.
        StartRoutine(Buff(multipliers));
        co_await Wait(1.0);
    }

    // One unit in front of the target, whatever its attacking distance.
    if (target && combo) co_await ComboFollowUp(target->transform.position() + Vector3(0, 0, -1), multipliers);
    // Also waited without a target, so an empty cast still holds the lock for 1 s.
    co_await Wait(1.0);
    Release(lock);
}

Routine Support::Buff(std::vector<float> multipliers) {
    // The index counts skipped members too, so each keeps the roll of its place in the group: if
    // the second of three has fallen, the third still reads roll 2. Reordering the group would
    // shift the rolls.
    for (size_t i = 0; i < group.size(); ++i) {
        GameObject* hero = group[i].get();
        if (!hero || !OnMySide(*hero)) continue;
        auto* health = hero->GetComponent<PlayerCharHealth>();
        if (!health || health->currentHealth <= 0) continue;
        BuffManager* buffs = BuffManager::Of(*hero);
        if (!buffs) continue;
        const int32_t amount = RoundToInt(Roll(multipliers, i) * static_cast<float>(-groupHealAmount));
        StartRoutine(buffs->Enrage(3, hero));
        StartRoutine(buffs->DamageOverTime(4, hero, amount));
    }
    co_return;
}

Routine Support::IronFist(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    // The roll is applied up front, so both the strike and the tally below use the scaled damage.
    // The armour loss is not scaled by it.
    const int32_t strikeDamage = RoundToInt(Roll(multipliers, 0) * static_cast<float>(IronStrikeDamage()));
    const int32_t armorLoss = IronStrikeArmorLoss();
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    Announce("Iron Strike");
    Effect(castingRing, gameObject()->transform.position() + Vector3::up() * 0.05f, TurnOf(castingRing));
    const bool combo = InComboWindow();

    if (target) {
        if (combo) ComboMarker(comboText);
        co_await Wait(1.0);
        co_await StepInAndSwing();
        // The swing takes time, so the target is looked up again; without one, the debuff, the
        // attack point and the sounds are skipped too.
        if (GameObject* t = target.get()) {
            Strike(t, strikeDamage);
            SimulatorManager::AddSkillDamage(world(), strikeDamage);
            if (BuffManager* buffs = BuffManager::Of(*t)) StartRoutine(buffs->WeakenDebuff(2, t, armorLoss));
            Effect(ironHit, t->transform.position() + Vector3::up() * 0.5f, TurnOf(ironHit));
            OnHitEffects(t);
            GainAttackPoint();
            PlayVoiceClip(1);
            PlayEffectClip(1);
        }
        co_await Wait(0.5);
    }

    // The hero has not been sent home since the first blow, so the second step-in starts from
    // wherever that left it.
    if (target && combo) {
        co_await StepInAndSwing();
        ComboHit(multipliers, 1);
        PlayVoiceClip(2);
        PlayEffectClip(1);
        co_await Wait(0.3);
        swingTimer = 0.0f;
    }
    // Placed after both branches, so the Monk is sent home whether or not a strike landed, before
    // the battle resumes.
    targetPos = startPosition;
    Release(lock);
}
