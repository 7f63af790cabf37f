/*
 * Runs the knight's Defend and the slot exchange that puts a unit at the front of the enemy side.
 * The base update drives the timers and calls TryAbilities, which starts Defend; Defend swaps
 * places if needed, plays the gesture and starts the buff. The swap rewrites both the battle's
 * slots and the units' home spots, and the units then walk there through their own updates.
 */
#include "enemies/EnemyKnight.hpp"

#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "core/GameController.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"

REGISTER_COMPONENT(EnemyKnight) {
    DescribeEnemyTurn(t);
    t.Field("defendCooldown", &EnemyKnight::defendCooldown)
        .Doc("Battle seconds between Defend casts; 3 from the first frame at low health on.")
        .Field("defendSpell", &EnemyKnight::defendSpell)
        .Doc("Shield effect of Defend; without it the knight never defends.");
}

// Falls back to the global battle for calls made before the knight's own link is set.
BattleManager* EnemyKnight::Battle() const { return bm ? bm.get() : BattleManager::bm.get(); }

void EnemyKnight::StartAbilityTimers() { spellTimer = world().random().Range(0.0f, defendCooldown); }

bool EnemyKnight::TimersRun() const {
    const GameController* gc = gameController ? gameController.get() : GameController::gameController.get();
    return gc && gc->inCombat;
}

void EnemyKnight::AdvanceAbilityTimers(float step) {
    if (defendSpell) spellTimer += step;
}

void EnemyKnight::Update() {
    // Set before the base update so that this frame's TryAbilities already uses it: a timer at 5
    // of 12 becomes due at once. The old cooldown is not restored if the knight recovers.
    if (lowHealth) defendCooldown = 3.0f;
    EnemyTurn::Update();
}

void EnemyKnight::TryAbilities() {
    if (defendSpell) CastWhenDue(spellTimer, defendCooldown, [this] { return Defend(); });
}

// ---------------------------------------------------------------- the front place

GameObject* EnemyKnight::FirstEnemyInFront(const BattleManager& battle) {
    const size_t slots = battle.tenManBoss ? 10 : 5;
    for (size_t i = 0; i < slots && i < battle.targets.size(); ++i)
        if (GameObject* g = battle.targets[i].get()) return g;
    return nullptr;
}

void EnemyKnight::SwapToFront(BattleManager& battle, GameObject& unit) {
    // Example: slots [empty, A, B, knight] give a = 1 and k = 3 and become [empty, knight, B, A].
    // The partner is the first occupied slot, so a never lies behind k when a swap happens.
    GameObject* partner = FirstEnemyInFront(battle);
    size_t a = 0;
    size_t k = 0;
    for (size_t i = 0; i < 5 && i < battle.targets.size(); ++i) {
        GameObject* g = battle.targets[i].get();
        if (partner && g == partner && a == 0) a = i;
        if (g == &unit) k = i;
    }
    if (k >= 1 && k <= 4 && partner && partner != &unit) {
        battle.targets[k] = partner;
        battle.targets[a] = &unit;
        auto* other = partner->GetComponent<EnemyController>();
        auto* self = unit.GetComponent<EnemyController>();
        if (other) other->targetable = false;
        if (self) self->targetable = true;
        // Both positions are read before either is assigned, and they are where the units stand
        // now, not their earlier home spots.
        const Vector3 unitAt = unit.transform.position();
        const Vector3 partnerAt = partner->transform.position();
        if (other) other->targetPos = other->startPosition = unitAt;
        if (self) self->targetPos = self->startPosition = partnerAt;
    }
    battle.target = {};
}

// Goes by the slot being occupied and does not look at health.
GameObject* EnemyKnight::FirstPartyMemberAlive() const {
    const BattleManager* battle = Battle();
    return battle ? FirstEnemyInFront(*battle) : nullptr;
}

void EnemyKnight::TankSwap() {
    if (BattleManager* battle = Battle()) SwapToFront(*battle, *gameObject());
}

// ---------------------------------------------------------------- Defend

Routine EnemyKnight::Defend() {
    BattleLock lock;
    BeginAbility(lock, "Defend");
    PlaceCastingRing(true);
    co_await Wait(0.5);
    if (FirstPartyMemberAlive() != gameObject()) {
        TankSwap();
        co_await Wait(0.3);
    }
    co_await BuffGesture(lock, defendSpell, {.trigger = "Defend", .up = 0.7f, .scale = 0.7f});
    StartRoutine(Buff());
    // After a swap startPosition is already the front place, so the knight stays there.
    targetPos = startPosition;
    // Also while the heroes' ultimate runs.
    lock.Release();
}

Routine EnemyKnight::Buff() {
    if (BuffManager* buffs = BuffManager::Of(*gameObject())) StartRoutine(buffs->DefendBuff(6, gameObject()));
    co_return;
}
