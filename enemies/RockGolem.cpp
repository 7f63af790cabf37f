/*
 * Splits each action into a decision and a playback. StartAutoAttack and TryAbilities decide;
 * outside a co-operative battle they start the coroutine directly. In one, only the deciding peer
 * goes on: it rolls the damage, resets the spell timer and calls the matching RPC method, through
 * the room or directly. Those methods check what a remote sender passed and start the same
 * coroutines. sentThisFrame_ bridges the gap between sending a call and the lock being taken when
 * it is played.
 */
#include "enemies/RockGolem.hpp"

#include <algorithm>

#include "battle/BattleManager.hpp"
#include "battle/BuffManager.hpp"
#include "battle/PlayerCharHealth.hpp"
#include "battle/Character1Stats.hpp"
#include "core/GameController.hpp"
#include "enemies/EnemyAbilities.hpp"
#include "platform/engine/Looks.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Registry.hpp"
#include "platform/engine/World.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/services/NetworkView.hpp"
#include "platform/services/Services.hpp"

REGISTER_COMPONENT(RockGolem) {
    DescribeEnemyTurn(t);
    t.Field("golemShieldCooldown", &RockGolem::golemShieldCooldown)
        .Doc("Battle seconds between Golem Shields; 1.5 for good once health is low.")
        .Field("earthquakeCooldown", &RockGolem::earthquakeCooldown)
        .Doc("Battle seconds between Earthquakes.")
        .Field("defendSpell", &RockGolem::defendSpell)
        .Doc("Shield effect of Golem Shield; without it the golem never shields.")
        .Field("earthQuake", &RockGolem::earthQuake)
        .Doc("Effect of Earthquake; without it Earthquake never comes.")
        .Field("ripple", &RockGolem::ripple)
        .Doc("Ground ripple played as the Earthquake lands.");
    // These names are the strings that StartAutoAttack and TryAbilities pass to Rpc; both sides
    // must change together.
    t.Rpc("AutoAttackRPC", &RockGolem::AutoAttackRPC)
        .Rpc("DefendRPC", &RockGolem::DefendRPC)
        .Rpc("EarthQuakeRPC", &RockGolem::EarthQuakeRPC);
}

// ---------------------------------------------------------------- online

bool RockGolem::CoopBattle() const {
    // Falls back to the global manager while the golem has no link of its own; with neither, the
    // battle counts as not co-operative.
    const BattleManager* battle = bm ? bm.get() : BattleManager::bm.get();
    return battle && battle->coopBattle;
}

bool RockGolem::Decides() const {
    const NetworkView* view = GetComponent<NetworkView>();
    return !view || view->IsMine();
}

// On nullptr the callers invoke the RPC method directly, so the action takes the same path without
// a room.
NetworkView* RockGolem::RoomView() const {
    NetworkView* view = GetComponent<NetworkView>();
    return view && world().services().room().inRoom() ? view : nullptr;
}

namespace {
// The top of a roll of 0.8 to 1.2 times base, with one for the rounding.
int64_t RollTop(float base) { return static_cast<int64_t>(std::max(base, 0.0f) * 1.2f) + 1; }
}  // namespace

// The range is checked only for a nonzero remote sender. With damage 50 the top is 50 * 1.2 + 1 =
// 61, so 0 to 61 pass, and 0 stands for the golem's own damage.
void RockGolem::AutoAttackRPC(int32_t magnitude) {
    if (RemoteSender(*this) != 0 && (magnitude < 0 || magnitude > RollTop(static_cast<float>(damage))))
        return (void)RefuseRemote(*this, "AutoAttackRPC", "a magnitude of " + std::to_string(magnitude));
    StartRoutine(AutoAttack(magnitude));
}
void RockGolem::DefendRPC() { StartRoutine(Defend()); }
void RockGolem::EarthQuakeRPC(std::vector<int32_t> magnitudes) {
    if (RemoteSender(*this) != 0) {
        // No rolls (the golem's own damage) or one per roll the owner makes, each a fifth of the
        // golem's damage, 0.8 to 1.2 times.
        if (!magnitudes.empty() && magnitudes.size() != kQuakeRolls)
            return (void)RefuseRemote(*this, "EarthQuakeRPC", std::to_string(magnitudes.size()) + " rolls");
        // With damage 50 a tick's base is 10 and the top 10 * 1.2 + 1 = 13. A single roll outside
        // 0 to 13 refuses the whole call, and no Earthquake starts.
        const int64_t top = RollTop(static_cast<float>(damage) * 0.2f);
        for (int32_t m : magnitudes)
            if (m < 0 || m > top)
                return (void)RefuseRemote(*this, "EarthQuakeRPC",
                                          "a roll of " + std::to_string(m) + " (the golem's go up to " +
                                              std::to_string(top) + ")");
    }
    StartRoutine(EarthQuake(std::move(magnitudes)));
}

// ---------------------------------------------------------------- timers

void RockGolem::StartAbilityTimers() {
    // Each timer starts at a random point of its period, so the first cast can come almost at once
    // or only after a full cooldown.
    Random& rng = world().random();
    spellTimer = rng.Range(0.0f, golemShieldCooldown);
    spell2Timer = rng.Range(0.0f, earthquakeCooldown);
}

void RockGolem::AdvanceAbilityTimers(float step) {
    // Buff raises defendStacks, and from three on this timer stands still. TryAbilities does not
    // look at the stacks, so the limit on shields rests on this line.
    if (defendSpell && defendStacks < 3) spellTimer += step;
    // Earthquake depends on the shield effect too: without defendSpell neither timer moves.
    if (defendSpell && earthQuake) spell2Timer += step;
}

void RockGolem::Update() {
    // Nothing else clears the flag; left set, it would make TryAbilities return early on every
    // later frame.
    sentThisFrame_ = false;
    // At low health the shield comes every 1.5 battle seconds, for good.
    if (lowHealth) golemShieldCooldown = 1.5f;
    EnemyTurn::Update();
}

void RockGolem::StartAutoAttack() {
    if (!CoopBattle()) {
        StartRoutine(AutoAttack(0));
        return;
    }
    // The other peers start nothing here; their strike comes with the remote call.
    if (!Decides()) return;
    const GameController* gc = GameController::gameController.get();
    // Stays 0 unless randomized damage is on, and AutoAttack then uses the golem's damage. With
    // damage 50 a roll gives 40 to 60.
    int32_t magnitude = 0;
    if (gc && gc->useRandomizedDamage)
        magnitude = RoundToInt(world().random().Range(0.8f, 1.2f) * static_cast<float>(damage));
    sentThisFrame_ = true;
    if (NetworkView* view = RoomView())
        view->Rpc("AutoAttackRPC", magnitude);
    else
        AutoAttackRPC(magnitude);
}

void RockGolem::TryAbilities() {
    // A call sent this frame has not taken the lock yet on its way round the room: at most one
    // action a frame all the same.
    if (sentThisFrame_) return;
    const bool coop = CoopBattle();
    if (spellTimer >= golemShieldCooldown && !Frozen() && target && defendSpell) {
        if (!coop) {
            spellTimer = 0;
            StartRoutine(Defend());
        } else if (Decides()) {
            // Reset on sending, not on playback: the timer would otherwise still be due next frame
            // and a second call would go out.
            spellTimer = 0;
            sentThisFrame_ = true;
            if (NetworkView* view = RoomView())
                view->Rpc("DefendRPC");
            else
                DefendRPC();
            // The sent shield may not hold the lock yet, so the Frozen() test below could let an
            // Earthquake out in the same frame.
            return;
        }
    }
    if (defendSpell && earthQuake && spell2Timer >= earthquakeCooldown && !Frozen()) {
        if (!coop) {
            spell2Timer = 0;
            StartRoutine(EarthQuake({}));
        } else if (Decides()) {
            spell2Timer = 0;
            std::vector<int32_t> rolls;
            const GameController* gc = GameController::gameController.get();
            if (gc && gc->useRandomizedDamage) {
                const float base = static_cast<float>(damage) * 0.2f;
                // All 40 rolls are made however many heroes stand, because EarthQuakeRPC takes
                // from a remote sender either none or exactly kQuakeRolls.
                for (size_t i = 0; i < kQuakeRolls; ++i)
                    rolls.push_back(RoundToInt(world().random().Range(0.8f, 1.2f) * base));
            }
            sentThisFrame_ = true;
            if (NetworkView* view = RoomView())
                view->Rpc("EarthQuakeRPC", rolls);
            else
                EarthQuakeRPC(rolls);
        }
    }
}

// ---------------------------------------------------------------- strike

Routine RockGolem::AutoAttack(int32_t magnitude) {
    // Every peer chooses its own target.
    Ref<GameObject> victim = ChooseVictim();
    if (!victim) co_return;
    const int32_t d = magnitude != 0 ? magnitude : damage;
    const auto* heroStats = victim->GetComponent<Character1Stats>();
    // Each level of difference is worth 5 percent, up to 10 levels either way, so the blow stays
    // between half and one and a half times d. A level 12 golem with d = 50 hits a level 8 hero
    // for 4 * 0.05 * 50 + 50 = 60. A hero without stats counts as the golem's equal.
    const int32_t diff = std::clamp(level - (heroStats ? heroStats->currentLevel : level), -10, 10);
    const float df = static_cast<float>(d);
    const int32_t amount = RoundToInt(static_cast<float>(diff) * 0.05f * df + df);

    BattleLock lock;
    lock.Take();
    co_await StepInFront(victim, 1.7f, 0.2);
    if (Animator* a = anim.get()) a->SetTrigger("Attack");
    co_await Wait(0.4);
    // The lunge, also from the home spot of a stationary golem, and the hit in the same step.
    if (GameObject* v = victim.get()) {
        targetPos = v->transform.position() + Vector3::forward() * 0.3f;
        if (auto* health = v->GetComponent<PlayerCharHealth>())
            health->TakeDamage(amount, PlayerCharHealth::DamageType::Physical);
    }
    PlayEffect(UnitClip::attackSound1);
    co_await Wait(0.8);
    targetPos = startPosition;
    co_await Wait(0.2);
    lock.Release();
}

// ---------------------------------------------------------------- Golem Shield

Routine RockGolem::Defend() {
    return SelfBuffCast("Golem Shield", defendSpell, {.trigger = "Spell1", .up = 1.0f},
                        [this] { StartRoutine(Buff()); });
}

Routine RockGolem::Buff() {
    // Counted before the BuffManager is looked up, so a golem without one still reaches the limit
    // of three.
    defendStacks += 1;
    if (BuffManager* buffs = BuffManager::Of(*gameObject())) {
        buffs->bonusArmor = 18;
        // Outlasts any battle.
        StartRoutine(buffs->DefendBuff(500, gameObject()));
    }
    co_return;
}

// ---------------------------------------------------------------- Earthquake

int32_t RockGolem::QuakeTick(const std::vector<int32_t>& magnitudes, size_t tick, size_t hero) const {
    // The rolls lie tick after tick, ten to a tick: tick 2, hero 3 reads index 23.
    const size_t index = tick * kQuakeRollsPerTick + hero;
    // The hero test keeps an eleventh hero from reading the next tick's first roll. Such a hero,
    // or an empty array, gets a plain fifth of the damage, 10 for damage 50.
    if (hero < kQuakeRollsPerTick && index < magnitudes.size()) return magnitudes[index];
    return RoundToInt(static_cast<float>(damage) * 0.2f);
}

Routine RockGolem::EarthQuake(std::vector<int32_t> magnitudes) {
    BattleLock lock;
    co_await QuakeWindUp(lock);
    // Tested after the wind-up, since the target can be lost while it plays.
    if (!target || !earthQuake) {
        lock.Release();  // the camera stays on the golem
        co_return;
    }
    if (Animator* a = anim.get()) a->SetTrigger("Slam");
    co_await Wait(0.85);
    if (ParticleSystem* p = ripple.get()) p->Play();
    if (earthQuake) world().Instantiate(earthQuake);
    co_await Wait(0.5);
    SetCameraMode(CameraModes::Manual);
    co_await Wait(1.0);
    // The list is taken once for all four ticks, so index i means the same hero in each and
    // matches the same column of rolls. A hero that vanishes between ticks is skipped without
    // shifting the others.
    const std::vector<Ref<GameObject>> heroes = enemy_abilities::FindTargets(world(), enemy_abilities::kEveryHero);
    for (size_t tick = 0; tick < 4; ++tick) {
        for (size_t i = 0; i < heroes.size(); ++i)
            if (GameObject* h = heroes[i].get())
                if (auto* health = h->GetComponent<PlayerCharHealth>())
                    health->TakeDamage(QuakeTick(magnitudes, tick, i), PlayerCharHealth::DamageType::Magic);
        // Also follows the last tick, so the lock is held for another second after the final hit.
        co_await Wait(1.0);
    }
    lock.Release();
}
