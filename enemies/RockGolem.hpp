#pragma once
// The rock golem: a heavy melee enemy with a two-step strike (it steps up, then lunges), a
// stacking Golem Shield (at most three, faster once it is at low health) and a four-tick
// Earthquake on every hero. In a co-operative battle the golem's owner decides its actions
// and sends them as remote calls that every peer, the sender included, replays.
#include <cstdint>
#include <vector>

#include "enemies/EnemyTurn.hpp"

class ParticleSystem;
class NetworkView;

class RockGolem : public EnemyTurn {
public:
    // ---- template values
    float golemShieldCooldown = 0;  // becomes 1.5 for good at low health
    float earthquakeCooldown = 0;
    Prefab defendSpell;
    Prefab earthQuake;
    Ref<ParticleSystem> ripple;

    // ---- run time
    // Golem Shields cast so far; never decreases.
    float defendStacks = 0;
    float spellTimer = 0;   // Golem Shield
    float spell2Timer = 0;  // Earthquake

    // Ticks an Earthquake's array holds per tick: one per formation slot of a ten-hero battle.
    static constexpr size_t kQuakeRollsPerTick = 10;
    static constexpr size_t kQuakeRolls = 4 * kQuakeRollsPerTick;

    void Update() override;

    // magnitude 0: the golem's own damage.
    Routine AutoAttack(int32_t magnitude);
    Routine Defend();
    Routine Buff();
    // magnitudes: the owner's rolled tick amounts (empty outside the co-operative battle).
    Routine EarthQuake(std::vector<int32_t> magnitudes);

    // ---- remote calls
    void AutoAttackRPC(int32_t magnitude);
    void DefendRPC();
    void EarthQuakeRPC(std::vector<int32_t> magnitudes);

    // The amount of one Earthquake tick for the hero at index hero of the tick's list.
    int32_t QuakeTick(const std::vector<int32_t>& magnitudes, size_t tick, size_t hero) const;

protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;
    void StartAutoAttack() override;

private:
    bool CoopBattle() const;
    // This peer decides for the golem (no view, or its own).
    bool Decides() const;
    // The view to send the golem's calls through; nullptr outside a room (played here then).
    NetworkView* RoomView() const;
    // A remote call went out this frame (it takes the lock only when it comes back).
    bool sentThisFrame_ = false;
};
