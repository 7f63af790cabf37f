#pragma once
// The Garuda, a winged field boss: a melee strike followed by a small lightning strike,
// "Golem Shield" (a stacking armour status, every 1.5 battle seconds once its health is low),
// "Earthquake" (four ticks on formation slots 0 to 4) and "Wind Cleave" (a stunning projectile
// at every hero). No form of its own for ten-hero battles.
#include <cstdint>

#include "enemies/EnemyTurn.hpp"

class ParticleSystem;

class Garuda : public EnemyTurn {
public:
    static constexpr int32_t kShieldSeconds = 500;
    static constexpr float kLowHealthShieldCooldown = 1.5f;
    // The lightning that follows each strike: nearest(15 x 0.05) = 1 point of magic damage.
    static constexpr int32_t kLightningPower = 15;
    static constexpr int32_t kWindStunSeconds = 2;

    // ---- template values
    float golemShieldCooldown = 0;
    float earthquakeCooldown = 0;
    float windCleaveCooldown = 0;
    Prefab defendSpell;
    Prefab earthQuake;
    Prefab windCleave;
    Prefab windGust;
    Ref<ParticleSystem> ripple;

    // ---- run time
    float spellTimer = 0;       // Golem Shield (Earthquake without a shield)
    float spell2Timer = 0;      // Earthquake
    float windCleaveTimer = 0;  // Wind Cleave

    void Update() override;

    Routine AutoAttack();
    // Announced "Golem Shield".
    Routine Defend();
    void Buff();
    Routine EarthQuake();
    Routine WindCleave();

    int32_t EarthquakeDamage() const;
    int32_t WindCleaveDamage() const;

protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;
    void StartAutoAttack() override { StartRoutine(AutoAttack()); }
};
