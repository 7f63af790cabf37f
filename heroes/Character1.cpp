/*
 * Runs the Knight's turn, its auto attack and its three spell coroutines. Update hands the turn to
 * the base class, while BeginAutoAttack and AutoAttackRPC start the same swing, so local and
 * remote attacks share one path. A spell ties itself to the hero, takes the battle lock, reads the
 * combo window once, waits through its animation, then steps home and releases the lock. Bash
 * works from a target list fixed at the start; Defend and Blessing share OpenBuffCast and
 * ComboFinish around their own buffs. The current target is tested again after waits, since it can
 * vanish meanwhile.
 */
#include "heroes/Character1.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "battle/CastingRing.hpp"
#include "battle/SpellTable.hpp"
#include "battle/Simulator.hpp"
#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/EnemyHealth.hpp"
#include "core/UnitSound.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellAnnouncer.hpp"
#include "battle/SpellRolls.hpp"
#include "battle/Character1Stats.hpp"
#include "core/GameController.hpp"
#include "core/MainCamera.hpp"
#include "core/MathManager.hpp"
#include "battle/HeroFields.hpp"
#include "heroes/TankSwap.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

// Fields, remote calls and spell routines are registered under strings, so a renamed string must
// change wherever it is looked up. Bash goes by its routine name "Stun" here. It sends crits and
// multipliers, while Blessing sends no arrays at all.
REGISTER_COMPONENT(Character1) {
    using K = Character1;
    DescribeHeroFields(t);
    t.Field("stunMultiplier", &K::stunMultiplier)
        .Doc("Multiplier of Bash's damage and of how many enemies it hits, 1 plus 0.1 per upgrade point; "
             "worked out from the hero's spell points whenever its statistics are set.")
        .Field("defendMultiplier", &K::defendMultiplier)
        .Doc("Multiplier of Defend's strength, 1 plus 0.1 per upgrade point; worked out from the hero's "
             "spell points whenever its statistics are set.")
        .Field("blessingMultiplier", &K::blessingMultiplier)
        .Doc("Multiplier of Blessing's strength, 1 plus 0.1 per upgrade point; worked out from the hero's "
             "spell points whenever its statistics are set.")
        .Field("castingRing", &K::castingRing)
        .Doc("The ring shown at the Knight's feet when it casts a spell.")
        .Field("defendSpell", &K::defendSpell)
        .Doc("The effect shown on the Knight while Defend raises its armour.")
        .Field("defendParticle", &K::defendParticle)
        .Doc("The effect shown on each standing party member that Blessing strengthens.")
        .Field("comboText", &K::comboText)
        .Doc("The text shown over the Knight when it casts a spell inside the combo window.")
        .Field("stunDuration", &K::stunDuration)
        .Doc("Seconds each enemy Bash stuns stays stunned; every Bash sets it back to 1.")
        .Rpc("AutoAttackRPC", &K::AutoAttackRPC);
    using A = spelltable::CastArgs;
    // The spell routines the spell book's rows name, with their remote calls.
    spelltable::DeclareRoutines(t, spelltable::HeroClass::Knight, {
        {"Stun", &spelltable::Cast<&Character1::Stun>, "StunRPC", A::CritsAndMultipliers, A::CritsAndMultipliers},
        {"Defend", &spelltable::Cast<&Character1::Defend>, "DefendRPC"},
        {"Blessing", &spelltable::Cast<&Character1::Blessing>, "BlessingRPC", A::None},
    });
}

namespace {

// Without a game controller no ultimate can be running, so the answer is false.
bool Ulting() {
    GameController* gc = GameController::gameController.get();
    return gc && gc->ulting;
}

// Online every peer must reach the same stuns: the rolls come from the cast's own arrays (which
// the caster's owner rolled and sent) and the Knight's view, not from each peer's own source.
Random StunRollsOf(const std::vector<bool>& crits, const std::vector<float>& multipliers, int32_t viewId) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    // The mixing order is part of the result: view ID, multipliers, then crits. Peers that mixed
    // them in another order would get another seed and so other stuns.
    mix(static_cast<uint64_t>(static_cast<uint32_t>(viewId)));
    for (float m : multipliers) {
        uint32_t bits = 0;
        // Hashes the exact bits of the float. Two peers agree only if they hold the identical
        // value; a multiplier rounded on its way would give a different seed.
        std::memcpy(&bits, &m, sizeof bits);
        mix(bits);
    }
    for (bool c : crits) mix(c ? 2u : 1u);
    return Random(h);
}

// The combo routine is hosted by the game controller, not by the Knight, so it is not one of the
// hero's own routines.
void StartComboRoutine() {
    if (GameController* gc = GameController::gameController.get()) gc->StartRoutine(gc->ComboAttack());
}

}  // namespace

// ---------------------------------------------------------------- the cycle

void Character1::Start() {
    // The bonus set below is round(10 x multiplier squared): 10 at a multiplier of 1.0, and 14 at
    // 1.2 (14.4 rounded). Buff() later overwrites the same field with its factor of 15.
    FirstFrame();
    // Every defend buff the Knight receives adds this much armour until Defend raises it.
    if (gameObject()->childCount() > 0)
        if (auto* buffs = BuffManager::Of(*gameObject()))
            buffs->bonusArmor = RoundToInt(defendMultiplier * defendMultiplier * 10.0f);
}

void Character1::Update() {
    TurnRules rules;
    rules.rollsCrit = true;
    Turn(rules);
}

Routine Character1::AutoAttack(bool crit, int32_t magnitude) { return MeleeAutoAttack(crit, magnitude); }

void Character1::AutoAttackRPC(bool crit, int32_t magnitude) { StartRoutine(AutoAttack(crit, magnitude)); }

void Character1::BeginAutoAttack(bool crit, int32_t magnitude) { StartRoutine(AutoAttack(crit, magnitude)); }

// ---------------------------------------------------------------- shared spell steps

void Character1::FocusCamera(GameObject* on, bool setFocus) const {
    // With setFocus false just the camera's target changes and its mode stays as it was. Bash uses
    // that when it turns from the Knight to the enemy.
    if (MainCamera* camera = MainCamera::Find(world())) {
        camera->camTarget = on;
        if (setFocus) camera->cameraMode = CameraModes::Focus;
    }
}

// A parented ring moves with the Knight, which matters for Defend, where the tank swap can move
// the hero while the ring is showing. Bash leaves its ring unparented at the casting spot.
void Character1::PlaceRing(bool parented) {
    PlaceCastingRing(world(), castingRing, gameObject()->transform.position(), parented ? gameObject() : nullptr);
}

// The combo itself starts with or without the marker; the marker only adds the text, and a missing
// text prefab is skipped.
void Character1::StartCombo(bool marker) {
    StartComboRoutine();
    if (marker && comboText) {
        Transform& self = gameObject()->transform;
        world().Instantiate(comboText, self.position(), self.rotation());
    }
}

// The roll counts against a hero and in a co-operative battle; in other battles an enemy takes the
// plain combo damage. With a combo of 40 and a roll of 1.1 that is 44 against 40.
void Character1::ComboHit(GameObject* on, float roll) {
    if (!on) return;
    const int32_t combo = ComboDamage();
    if (auto* enemy = on->GetComponent<EnemyHealth>()) {
        // Falls back to the shared battle manager when the hero's own reference is empty; with
        // neither, the battle counts as not co-operative.
        BattleManager* battle = bm ? bm.get() : BattleManager::bm.get();
        const bool coop = battle && battle->coopBattle;
        enemy->TakeDamage(coop ? RoundToInt(roll * static_cast<float>(combo)) : combo, DamageType::Physical, false);
    } else if (auto* hero = on->GetComponent<PlayerCharHealth>()) {
        hero->TakeDamage(RoundToInt(roll * static_cast<float>(combo)), DamageType::Physical);
    }
    OnHitEffects(on);
    // The follow-up restarts the swing timer, so the next auto attack has to charge from zero.
    swingTimer = 0.0f;
}

void Character1::ReturnHome() {
    StepBack();
}

// ---------------------------------------------------------------- Bash

int32_t Character1::BashDamage() const {
    // A Knight whose statistics are not there yet does 0 damage instead of failing.
    const int32_t damage = stats ? stats->damage : 0;
    return RoundToInt(stunMultiplier * static_cast<float>(damage));
}

int32_t Character1::BashTargetCount() const {
    // Every 0.2 above 1.0 adds a target: 1.0 gives 1, 1.4 gives 3, 1.8 gives 5, and 2.0 would give
    // 6 but is capped at 5. The cap also keeps BashAmount's falloff below the full damage, as a
    // sixth target would lose all of it.
    return std::min(RoundToInt((stunMultiplier - 1.0f) / 0.2f) + 1, 5);
}

int32_t Character1::BashAmount(int32_t i, bool crit, const std::vector<float>& multipliers) const {
    const int32_t d = BashDamage();
    // The falloff is a share of the plain damage, even on a crit. With D = 100, target 2 loses 40:
    // it takes 60, or 110 if a crit factor of 1.5 applies. A multiplier of 1.1 then turns the 60
    // into 66.
    const int32_t falloff = RoundToInt(0.2f * static_cast<float>(i * d));
    float amount = static_cast<float>(d);
    if (crit) amount = (MathManager::mm ? MathManager::mm->critDamageKnight : 1.0f) * static_cast<float>(d);
    amount = amount - static_cast<float>(falloff);
    if (!multipliers.empty()) amount = amount * spellrolls::At(multipliers, static_cast<size_t>(i));
    return RoundToInt(amount);
}

// The whole strike hangs on the current target still being there after the wind-up. If it is gone,
// the listed enemies are spared too, and the spell goes straight to the walk home.
Routine Character1::Stun(std::vector<bool> crits, std::vector<float> multipliers) {
    // Comes before the lock is taken, so from then on the removal of the hero ends the routine and
    // the local lock goes with it.
    co_await TieTo(gameObject());  // ends with its hero
    World& w = world();
    for (bool crit : crits) w.services().Log(std::string("Crits: ") + (crit ? "true" : "false"));
    stunDuration = 1;
    const int32_t count = BashTargetCount();
    // The targets are listed now and kept for the whole spell.
    const std::vector<Ref<GameObject>> listed = Foes();

    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    if (SpellAnnouncer* banner = spellAnnouncer.get()) StartRoutine(banner->AnnounceSpell("Bash"));
    // Read once and kept, so a window that closes during the wind-up does not cancel the follow-up
    // promised here.
    const bool combo = InComboWindow();
    // During an ultimate the camera is not pulled to the Knight, but the combo still starts below.
    if (combo && !Ulting()) FocusCamera(gameObject(), true);
    PlaceRing(false);
    if (combo) StartCombo(true);
    co_await Wait(1.5f);

    if (GameObject* aim = target.get()) {
        FocusCamera(aim, false);
        targetPos = StepInPosition();
        co_await Wait(0.2f);
        Trigger("Attack");
        unit_sound::PlayVoice(*gameObject(), UnitClip::voiceSound2);
        co_await Wait(0.3f);
        // Online against heroes the strike goes through their hero health.
        const bool heroTargets = OnlineBattle() && !enemyHealth;
        // Seeded on each cast, so its sequence does not depend on what else a peer has drawn.
        // Offline the world's own source is used instead and this one stays untouched.
        Random sharedRolls = StunRollsOf(crits, multipliers, ViewIdOf(gameObject()));
        Random& rolls = OnlineBattle() ? sharedRolls : w.random();
        for (int32_t i = 0; i < count && static_cast<size_t>(i) < listed.size(); ++i) {
            // The index is the place in the list, not the number of hits so far. When target 1 is
            // gone, target 2 still takes its own falloff, crit flag and multiplier.
            GameObject* struck = listed[static_cast<size_t>(i)].get();
            if (!struck) continue;  // fell and was removed during the wind-up
            // 49 of the 99 values stun, a little under half. The roll is drawn before the buff
            // manager is looked up, so a target without one still uses up its draw and the later
            // targets' rolls do not shift.
            if (rolls.RangeInclusive(1, 99) >= 51)
                if (BuffManager* buffs = BuffManager::Of(*struck)) buffs->StartRoutine(buffs->Stun(stunDuration, struck));
            // A list of crits shorter than the targets means no crit for the rest, rather than a
            // read past its end.
            const bool crit = static_cast<size_t>(i) < crits.size() && crits[static_cast<size_t>(i)];
            const int32_t amount = BashAmount(i, crit, multipliers);
            if (heroTargets) {
                if (auto* hero = struck->GetComponent<PlayerCharHealth>()) hero->TakeDamage(amount, DamageType::Physical);
            } else if (auto* enemy = struck->GetComponent<EnemyHealth>()) {
                enemy->TakeDamage(amount, DamageType::Physical, crit);
            }
            SimulatorManager::AddSkillDamage(w, amount);
        }
        // On-hit effects run once per Bash, on the current target, and not for each enemy struck.
        OnHitEffects(target.get());
        unit_sound::PlayEffect(*gameObject(), UnitClip::attackSound2);
        co_await Wait(0.3f);

        // The first strike or the wait may have removed the target, so it is tested again before
        // the second step in.
        if (target && combo) {
            targetPos = StepInPosition();
            Trigger("Attack");
            co_await Wait(0.3f);
            ComboHit(target.get(), spellrolls::At(multipliers, 1));
            unit_sound::PlayVoice(*gameObject(), UnitClip::voiceSound2);
            co_await Wait(0.5f);
        }
    }

    // Outside the target test on purpose: both outcomes must walk home and give the lock back, or
    // the battle would stay held.
    ReturnHome();
    co_await Wait(0.3f);
    ReleaseLock(lock);
}

// ---------------------------------------------------------------- Defend

void Character1::Buff() {
    BuffManager* buffs = BuffManager::Of(*gameObject());
    if (!buffs) return;
    // Must be set before the buff starts, because a defend buff on the Knight adds this bonus. At
    // a multiplier of 1.2 it is 22 (21.6 rounded). It stays after the buff, so a later Blessing on
    // this Knight uses it as well.
    buffs->bonusArmor = RoundToInt(defendMultiplier * defendMultiplier * 15.0f);
    buffs->StartRoutine(buffs->DefendBuff(6, gameObject()));
}

bool Character1::OpenBuffCast(const std::string& name) {
    if (SpellAnnouncer* banner = spellAnnouncer.get()) StartRoutine(banner->AnnounceSpell(name));
    const bool combo = InComboWindow();
    if (combo) FocusCamera(gameObject(), true);
    PlaceRing(true);
    // A combo without a target still moves the camera and returns true, but starts no combo and
    // shows no text. Callers therefore test the target again themselves.
    if (target && combo) StartCombo(true);
    return combo;
}

// Borrows the caller's lock by reference, so the caller must await this routine and keep its own
// frame alive until it ends; starting it separately could leave the reference dangling.
Routine Character1::ComboFinish(BattleLock& lock, bool combo, float roll) {
    if (target && combo) {
        FocusCamera(target.get(), true);
        targetPos = StepInPosition();
        co_await Wait(0.2f);
        Trigger("Attack");
        co_await Wait(0.5f);
        ComboHit(target.get(), roll);
    }
    ReturnHome();
    co_await Wait(0.4f);
    ReleaseLock(lock);
}

Routine Character1::Defend(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    const bool combo = OpenBuffCast("Defend");
    co_await Wait(0.5f);

    // The extra pause is spent only when a swap took place, so the buff lands 2.7 s after the cast
    // opens, or 3.0 s with a swap.
    if (tank_swap::SwapToFront(*this)) {
        co_await Wait(0.3f);
    }

    Trigger("Defend");
    co_await Wait(0.4f);

    if (defendSpell) {
        Transform& t = gameObject()->transform;
        world().Instantiate(defendSpell, t.position() + t.up() / 2.0f, t.rotation(), gameObject());
    }
    lock.Take();
    co_await Wait(1.8f);

    Buff();
    unit_sound::PlayEffect(*gameObject(), UnitClip::attackSound3);
    // Starts the combo routine a second time for a combo cast, without a second text over the
    // Knight.
    if (combo && target) StartComboRoutine();

    co_await ComboFinish(lock, combo, spellrolls::At(multipliers, 2));
}

// ---------------------------------------------------------------- Blessing

void Character1::BuffAll() {
    GameObject* self = gameObject();
    auto buff = [](GameObject* member) {
        if (BuffManager* buffs = BuffManager::Of(*member)) buffs->StartRoutine(buffs->DefendBuff(5, member));
    };
    // The Knight is buffed before the battle is examined, so it gets its buff even when no battle
    // manager is found.
    buff(self);
    if (OnlineBattle()) {
        // Every peer buffs the Knight's own side: the heroes of the Knight's owner (on the other
        // peer the formation list holds that peer's own heroes, not the Knight's).
        const bool mine = IsMine();
        // Comparing ownership gives the same heroes on both peers: where the Knight is local the
        // local heroes match, and where it is remote the remote ones do.
        for (GameObject* member : world().FindGameObjectsWithTag("Player")) {
            if (member == self) continue;
            auto* hero = member->GetComponent<BaseCharacterClass>();
            if (hero && hero->enabled() && hero->IsMine() == mine) buff(member);
        }
        return;
    }
    // Then the standing members of formation slots 1 to 9. Slot 0 is the Knight's own place
    // when it tanks: a Knight standing further back buffs itself twice and not the front.
    BattleManager* battle = bm ? bm.get() : BattleManager::bm.get();
    if (!battle) return;
    for (size_t k = 1; k < battle->party.size() && k < 10; ++k) {
        GameObject* member = battle->party[k].get();
        if (!member) continue;
        auto* hero = member->GetComponent<BaseCharacterClass>();
        if (hero && hero->enabled()) buff(member);
    }
}

Routine Character1::Blessing() {
    co_await TieTo(gameObject());  // ends with its hero
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    const bool combo = OpenBuffCast("Blessing");
    co_await Wait(0.5f);

    Trigger("Defend");
    co_await Wait(0.4f);

    lock.Take();
    co_await Wait(1.8f);

    // Blessing has no tank swap, so this point comes 2.7 s after the cast opens. The effects
    // appear over the members but are children of the Knight.
    if (defendParticle) {
        Transform& t = gameObject()->transform;
        for (GameObject* member : world().FindGameObjectsWithTag("Player")) {
            auto* health = member->GetComponent<PlayerCharHealth>();
            if (!health || health->dead) continue;
            world().Instantiate(defendParticle, member->transform.position() + t.up() * 0.7f, t.rotation(), gameObject());
        }
    }
    unit_sound::PlayEffect(*gameObject(), UnitClip::attackSound1);
    BuffAll();
    if (combo && target) StartComboRoutine();

    // Blessing carries no rolls.
    co_await ComboFinish(lock, combo, 1.0f);
}

// ---------------------------------------------------------------- the tank swap

GameObject* Character1::FirstPartyMemberAlive() const { return tank_swap::FirstPartyMemberAlive(); }

GameObject* Character1::FirstPartyMemberAliveRemote() const { return tank_swap::FirstPartyMemberAliveRemote(); }

// The swap rules live in the shared tank_swap functions, so a change there reaches the other tanks
// that use them too.
bool Character1::TankSwap() { return tank_swap::TankSwap(*gameObject()); }

bool Character1::TankSwapAsEnemy(GameObject* frontMan) { return tank_swap::TankSwapAsEnemy(*gameObject(), frontMan); }
