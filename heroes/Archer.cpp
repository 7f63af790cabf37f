/*
 * Runs the Archer's auto attack and its three spells as timed routines that wait, fire arrows and
 * hold the battle lock meanwhile. The damage spells work out their strength at the start, open the
 * cast, wait a second and shoot only if there is still a target; online, the strength is scaled by
 * a roll passed in with the cast. Each spell may add a follow-up arrow inside the combo window,
 * which also resets the swing timer. Take Cover heals instead, and offline it first trades places
 * with a hero further back. The field spellTarget is shared: the search for the strongest foe sets
 * it, and later combo arrows read it.
 */
#include "heroes/Archer.hpp"

#include <algorithm>
#include <string>

#include "battle/SpellTable.hpp"
#include "battle/Simulator.hpp"
#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/EnemyController.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/SpellBarManager.hpp"
#include "battle/SpellRolls.hpp"
#include "battle/Character1Stats.hpp"
#include "core/GameController.hpp"
#include "heroes/ArrowParticleController.hpp"
#include "battle/HeroFields.hpp"
#include "heroes/SpellSteps.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/Services.hpp"

REGISTER_COMPONENT(Archer) {
    using A = Archer;
    // The shared hero fields are described first; the rest adds only what belongs to the Archer.
    // The spell names listed at the end are the ones the spell book's rows refer to, so renaming
    // one here means renaming it there.
    DescribeHeroFields(t);
    t.Field("scatterShotMultiplier", &A::scatterShotMultiplier)
        .Doc("Multiplier of Rapid Fire's strength, 1 plus 0.1 per upgrade point; worked out from the hero's "
             "spell points whenever its statistics are set.")
        .Field("aimedShotMultiplier", &A::aimedShotMultiplier)
        .Doc("Multiplier of Aimed Shot's damage and stun, 1 plus 0.1 per upgrade point; worked out from the "
             "hero's spell points whenever its statistics are set.")
        .Field("takeCoverMultiplier", &A::takeCoverMultiplier)
        .Doc("Multiplier of Take Cover's strength, 1 plus 0.1 per upgrade point; worked out from the hero's "
             "spell points whenever its statistics are set.")
        .Field("castingRing", &A::castingRing)
        .Doc("The ring shown at the Archer's feet when it casts a spell.")
        .Field("autoShot", &A::autoShot)
        .Doc("The arrow of the auto attack, fired at the current target.")
        .Field("aimedShot", &A::aimedShot)
        .Doc("The single arrow of Aimed Shot and of every combo follow-up.")
        .Field("scatterShot", &A::scatterShot)
        .Doc("The volley of arrows Rapid Fire spreads over every enemy.")
        .Field("comboText", &A::comboText)
        .Doc("The text shown over the Archer when it casts a spell inside the combo window.")
        .Rpc("AutoAttackRPC", &A::AutoAttack);
    // The spell routines the spell book's rows name, with their remote calls.
    spelltable::DeclareRoutines(t, spelltable::HeroClass::Archer, {
        {"AimedShot", &spelltable::Cast<&Archer::AimedShot>, "AimedShotRPC"},
        {"ScatterShot", &spelltable::Cast<&Archer::ScatterShot>, "ScatterShotRPC"},
        {"TakeCover", &spelltable::Cast<&Archer::TakeCover>, "TakeCoverRPC"},
    });
}

namespace {

// With no game controller the answer is no, so callers need not test for one.
bool Ulting() {
    GameController* gc = GameController::gameController.get();
    return gc && gc->ulting;
}

bool Dead(GameObject* hero) {
    // A missing object or one without a health component counts as dead, which keeps it from being
    // chosen as a foe or a swap partner.
    auto* health = hero ? hero->GetComponent<PlayerCharHealth>() : nullptr;
    return !health || health->dead;
}

}  // namespace

void Archer::Start() { FirstFrame(); }

void Archer::Update() {
    TurnRules rules;
    rules.combatOnlySteps = kAllSteps;
    rules.endsWhenStunned = true;
    rules.endsWhenTargetUnknown = true;
    rules.startWaitsForLock = false;  // a full timer starts the shot even under the lock
    Turn(rules);
}

ArrowParticleController* Archer::Shoot(const Prefab& arrow, GameObject* at, int32_t damage) {
    if (!arrow) return nullptr;
    // The arrow starts half a unit up and 0.6 along the world's forward axis, whichever way the
    // hero faces: from (2, 0, 3) it leaves at (2, 0.5, 3.6).
    Vector3 from = gameObject()->transform.position() + Vector3::up() * 0.5f + Vector3::forward() * 0.6f;
    GameObject* effect = spellsteps::Spawn(world(), arrow, from);
    auto* shot = effect->GetComponent<ArrowParticleController>();
    // Callers that go on to use the arrow must test the result, since an unset prefab or one
    // without an ArrowParticleController gives nullptr.
    if (!shot) return nullptr;
    // An empty target makes a single arrow take the battle's target when it flies.
    shot->target = at;
    shot->damage = damage;
    shot->level = stats ? stats->currentLevel : 0;
    shot->baseChar = this;
    return shot;
}

Routine Archer::AutoAttack(int32_t) {
    // The lock is held for the whole attack, 0.6 seconds before the arrow and 0.5 after it. Damage
    // is read when the arrow leaves, not when the swing starts.
    BattleLock lock;
    lock.Take();
    // Every peer shoots at its own battle's current target.
    BattleManager* battle = bm.get();
    target = battle ? battle->target : Ref<GameObject>();
    Trigger("Attack");
    co_await Wait(0.6);
    Shoot(autoShot, target.get(), stats ? stats->damage : 0);
    GainAttackPoint();
    co_await Wait(0.5);
    lock.Release();
}

// The magnitude is handed on but AutoAttack does not use it: the damage comes from the hero's
// statistics.
void Archer::BeginAutoAttack(bool, int32_t magnitude) { StartRoutine(AutoAttack(magnitude)); }

// ---------------------------------------------------------------- numbers

int32_t Archer::AimedShotDamage() const {
    // With damage 40 and two upgrade points (multiplier 1.2) this is 40 * 1.5 * 1.2 = 72. Without
    // statistics it is 0.
    int32_t d = stats ? stats->damage : 0;
    return RoundToInt(static_cast<float>(d) * 1.5f * aimedShotMultiplier);
}

// Squaring and rounding make the stun rise in whole steps: 1.2 gives 1.44, still 1, and 1.3 gives
// 1.69, so 2.
int32_t Archer::AimedShotStun() const { return RoundToInt(aimedShotMultiplier * aimedShotMultiplier); }

int32_t Archer::ScatterShotDamage() const {
    // The division by 8 is on whole numbers and drops the remainder before the multiplier applies:
    // damage 47 gives 5, and 5 * 1.2 = 6. Damage below 8 gives 0 whatever the multiplier.
    int32_t d = stats ? stats->damage : 0;
    return RoundToInt(scatterShotMultiplier * static_cast<float>(d / 8));
}

int32_t Archer::TakeCoverHeal() const {
    // Half the hero's damage times the multiplier: 40 * 0.5 * 1.2 = 24. Buff passes this on with
    // its sign turned.
    int32_t d = stats ? stats->damage : 0;
    return RoundToInt(static_cast<float>(d) * 0.5f * takeCoverMultiplier);
}

// ---------------------------------------------------------------- the strongest foe

GameObject* Archer::HighestAttack() {
    // Among equals the last one found wins, because the comparison is >=, and starting from 0 lets
    // a foe with no damage be picked too. The choice is left in spellTarget for the combo arrows;
    // if nobody qualifies, spellTarget keeps what it held and that is returned.
    int32_t best = 0;
    if (VersusBattle()) {
        const bool mine = IsMine();
        for (GameObject* hero : world().FindGameObjectsWithTag("Player")) {
            auto* unit = hero->GetComponent<BaseCharacterClass>();
            auto* s = hero->GetComponent<Character1Stats>();
            // Sides are told apart by comparing ownership with the Archer's own. This holds on
            // both peers: where the Archer belongs to the other player, mine is false and the foes
            // are the heroes for which IsMine is true.
            if (!unit || !s || Dead(hero) || unit->IsMine() == mine) continue;
            if (s->damage >= best) {
                best = s->damage;
                spellTarget = hero;
            }
        }
    } else {
        for (GameObject* enemy : world().FindGameObjectsWithTag("Enemy")) {
            auto* controller = enemy->GetComponent<EnemyController>();
            if (!controller) continue;
            if (controller->damage >= best) {
                best = controller->damage;
                spellTarget = enemy;
            }
        }
    }
    return spellTarget.get();
}

// ---------------------------------------------------------------- Aimed Shot

Routine Archer::AimComboArrow(Ref<ArrowParticleController> arrow) {
    // Looks every 0.1 seconds until the arrow has a target or is gone. The strongest foe chosen
    // earlier comes before the battle's current target.
    while (arrow && !arrow->target) {
        if (spellTarget) {
            arrow->target = spellTarget;
        } else if (BattleManager* battle = bm.get(); battle && battle->target) {
            arrow->target = battle->target;
        }
        // Ends at once when a target was just given, without one more wait.
        if (arrow && arrow->target) break;
        co_await Wait(0.1);
    }
}

Routine Archer::AimedShot(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    const bool online = OnlineBattle();
    // The roll arrives as an argument and is not drawn here, so peers that run the routine with
    // the same list get the same damage. Offline the factor is 1.
    const float roll = online ? spellrolls::At(multipliers, 0) : 1.0f;
    const int32_t shotDamage = AimedShotDamage();

    BattleLock lock(BattleLock::Ultimate::Keeps);
    spellsteps::OpenCast(*this, lock, "Aimed Shot", castingRing, comboText);
    co_await Wait(1.0);

    // With no target after the opening second nothing is fired, and the lock is let go a second
    // later.
    if (!target) {
        co_await Wait(1.0);
        spellsteps::Unlock(world(), lock);
        co_return;
    }
    int32_t damage = online ? RoundToInt(roll * static_cast<float>(shotDamage)) : shotDamage;
    // The arrow goes to the strongest foe, not to the current target. The same call sets
    // spellTarget, which AimComboArrow reads for the follow-up. A roll of 0.95 on 72 gives 68.4,
    // so 68 damage.
    if (ArrowParticleController* shot = Shoot(aimedShot, HighestAttack(), damage)) shot->stunDuration = AimedShotStun();
    // The simulator is given the damage before the roll.
    SimulatorManager::AddSkillDamage(world(), shotDamage);
    if (InComboWindow()) {
        co_await Wait(0.4);
        spellsteps::Camera(world(), CameraModes::SpellView, target.get());
        co_await Wait(0.1);
    } else {
        co_await Wait(0.1);
    }
    // The window is tested again because up to half a second has passed; a cast that was inside it
    // above can now take the plain branch.
    if (target && InComboWindow()) {
        // A full timer starts the auto attack, so emptying it keeps an ordinary shot from
        // following right behind the combo arrow.
        swingTimer = 0.0f;
        co_await Wait(0.5);
        int32_t combo = ComboDamage();
        if (online) combo = RoundToInt(roll * static_cast<float>(combo));
        // The combo arrow keeps its template's stun.
        if (ArrowParticleController* shot = Shoot(aimedShot, nullptr, combo)) StartRoutine(AimComboArrow(shot));
        co_await Wait(0.2);
        co_await Wait(0.2);
    } else {
        co_await Wait(0.2);
    }
    // With this tail the spell holds the lock for about 3.9 seconds without a combo (1.0 + 0.1 +
    // 0.2 + 1.6 + 1.0) and about 5.0 with one.
    co_await Wait(1.6);
    Trigger("Attack");
    co_await Wait(1.0);
    spellsteps::Unlock(world(), lock);
}

// ---------------------------------------------------------------- Rapid Fire

Routine Archer::ScatterShot(std::vector<float> multipliers) {
    co_await TieTo(gameObject());  // ends with its hero
    const bool online = OnlineBattle();
    const float roll = online ? spellrolls::At(multipliers, 0) : 1.0f;
    const int32_t shotDamage = ScatterShotDamage();

    BattleLock lock(BattleLock::Ultimate::Keeps);
    spellsteps::OpenCast(*this, lock, "Rapid Fire", castingRing, comboText);
    co_await Wait(1.0);

    // Without a target the volley and the combo are both skipped and only the closing two seconds
    // remain, so the lock is held for about 3 seconds in all.
    if (target) {
        // The volley spreads its arrows over the other side by itself.
        Shoot(scatterShot, nullptr, online ? RoundToInt(roll * static_cast<float>(shotDamage)) : shotDamage);
        SimulatorManager::AddSkillDamage(world(), shotDamage);
        co_await Wait(0.2);
        // The camera is left alone while an ultimate is running.
        if (InComboWindow() && !Ulting()) spellsteps::Camera(world(), CameraModes::SpellView, target.get());
        co_await Wait(1.6);
        Trigger("Attack");
        // Both conditions are tested again since 1.8 seconds have passed since the volley.
        if (target && InComboWindow()) {
            swingTimer = 0.0f;
            co_await Wait(0.5);
            int32_t combo = ComboDamage();
            if (online) combo = RoundToInt(roll * static_cast<float>(combo));
            // This routine does not look for the strongest foe itself; it uses spellTarget as it
            // stands. If that is empty, the arrow takes the battle's target in flight.
            Shoot(aimedShot, spellTarget.get(), combo);
            co_await Wait(0.3);
        }
    }
    co_await Wait(2.0);
    spellsteps::Unlock(world(), lock);
}

// ---------------------------------------------------------------- Take Cover

Routine Archer::TakeCover() {
    co_await TieTo(gameObject());  // ends with its hero
    BattleLock lock(BattleLock::Ultimate::Keeps);
    lock.Take();
    spellsteps::Announce(*this, "Take Cover");
    if (InComboWindow()) spellsteps::Camera(world(), CameraModes::Focus, gameObject());
    spellsteps::CastingRing(*this, castingRing, true);
    if (target && InComboWindow()) spellsteps::ComboText(*this, comboText);
    co_await Wait(0.5);

    // The step back is the offline game's; online both peers keep the formation they have.
    if (!OnlineBattle() && PersonBehindMe()) {
        // TankSwap asks PersonBehindMe again; no wait lies between the two calls, so it gets the
        // same hero. The short pause follows only when there was somebody to trade places with.
        TankSwap();
        co_await Wait(0.3);
    }
    lock.Take();
    // The heal starts as a routine of its own, so the spell goes on to its combo without waiting
    // for it.
    StartRoutine(Buff());
    if (target && InComboWindow()) {
        spellsteps::Camera(world(), CameraModes::Focus, target.get());
        co_await Wait(0.2);
        Trigger("Attack");
        co_await Wait(0.5);
        // Take Cover is cast without multipliers, so its combo damage is not rolled, online or
        // offline.
        Shoot(aimedShot, nullptr, ComboDamage());
        if (GameObject* t = target.get()) OnHitEffects(t);
        swingTimer = 0.0f;
    }
    co_await Wait(0.4);
    spellsteps::Unlock(world(), lock);
}

Routine Archer::Buff() {
    // A negative amount turns the damage effect into healing: a heal of 24 is passed as -24. A
    // hero without a BuffManager gets nothing.
    if (BuffManager* buffs = BuffManager::Of(*gameObject()))
        StartRoutine(buffs->DamageOverTime(4, gameObject(), -TakeCoverHeal()));
    co_return;
}

// ---------------------------------------------------------------- the hero behind

int32_t Archer::EntryOf(GameObject* hero) const {
    GameController* gc = GameController::gameController.get();
    // Entries count from 1, and 0 means not in the party; 0 appears in no pair of TankSwap's
    // table.
    if (!gc || !hero) return 0;
    for (int n = 1; n <= 5; ++n)
        if (gc->partySlot(n).get() == hero) return n;
    return 0;
}

GameObject* Archer::PersonBehindMe() {
    // Empty party slots are left out, so positions in this list count heroes and can differ from
    // the entry numbers EntryOf gives.
    std::vector<GameObject*> list;
    if (GameController* gc = GameController::gameController.get())
        for (int n = 1; n <= 5; ++n)
            if (GameObject* hero = gc->partySlot(n).get()) list.push_back(hero);
    int i = -1;
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k] == gameObject()) i = static_cast<int>(k);
    world().services().Log("i = " + std::to_string(i));

    const int size = static_cast<int>(list.size());
    // Two places back is preferred, and one place back only when the list is too short for that.
    // In a party of five, position 0 gets position 2 and position 3 gets position 4. If the hero
    // two places back is dead the one directly behind is not tried, and the answer is nullptr.
    if (size > i + 2) {
        if (!Dead(list[static_cast<size_t>(i + 2)])) return list[static_cast<size_t>(i + 2)];
    } else if (size > i + 1) {
        if (!Dead(list[static_cast<size_t>(i + 1)])) return list[static_cast<size_t>(i + 1)];
    }
    // Last resort: the last of five steps back behind the fourth.
    if (size == 5 && !Dead(list[3]) && i == 4) return list[3];
    return nullptr;
}

void Archer::TankSwap() {
    GameObject* behind = PersonBehindMe();
    if (!behind) return;
    auto* other = behind->GetComponent<BaseCharacterClass>();
    if (!other) return;
    const int32_t b = EntryOf(behind);
    const Vector3 mine = gameObject()->transform.position();
    const Vector3 theirs = behind->transform.position();
    // Each hero gets the other's place both as its goal and as its starting position. This happens
    // before the checks below, so an early return there still leaves the two trading places on the
    // field.
    other->targetPos = other->startPosition = mine;
    targetPos = startPosition = theirs;

    const int32_t a = EntryOf(gameObject());
    // Pairs of entry numbers, the Archer's first, that may also trade formation places; {5, 4} is
    // the last-resort case. With entries 1, 3 and 4 filled, an Archer in 1 finds the hero in 4,
    // and as {1, 4} is not listed the formation stays as it is.
    static constexpr int32_t kPairs[][2] = {{1, 2}, {1, 3}, {2, 3}, {2, 4}, {3, 4}, {3, 5}, {4, 5}, {5, 4}};
    const bool listed = std::any_of(std::begin(kPairs), std::end(kPairs),
                                    [&](const int32_t* p) { return p[0] == a && p[1] == b; });
    if (!listed) return;
    // The two trade their places in the battle's formation (which the enemies aim by), and the
    // spell bar's frames of those places go with them; each stays the roster entry it is, so
    // the copy-back after the battle keeps the roster as it was.
    BattleManager* battle = bm ? bm.get() : BattleManager::bm.get();
    if (!battle) return;
    auto& party = battle->party;
    // Searches the battle's own party, counting from 0. Earlier swaps reorder that party but not
    // the roster, so EntryOf's numbers cannot be used as indexes here.
    auto slotOf = [&](GameObject* hero) {
        for (size_t k = 0; k < party.size(); ++k)
            if (party[k].get() == hero) return static_cast<int>(k);
        return -1;
    };
    const int sa = slotOf(gameObject());
    const int sb = slotOf(behind);
    if (sa < 0 || sb < 0) return;
    std::swap(party[static_cast<size_t>(sa)], party[static_cast<size_t>(sb)]);
    SpellBarManager* bar = spellMngr ? spellMngr.get() : nullptr;
    // Frames are asked for only at places 0 to 9. Without a spell bar, or beyond those places, the
    // formation swap stands alone.
    if (bar && sa < 10 && sb < 10) std::swap(bar->Frame(sa), bar->Frame(sb));
}
