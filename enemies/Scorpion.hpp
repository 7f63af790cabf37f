#pragma once
// The scorpion of the wave battles: a stepping melee attacker whose Poison Sting strikes for
// half its damage and leaves a poison of twice its damage over four battle seconds.
#include "enemies/EnemyTurn.hpp"

class Scorpion : public EnemyTurn {
public:
    // Period of the Poison Sting in battle seconds, and its timer.
    float spellCooldown = 0;
    float spellTimer = 0;
    // Hit effect of the sting; without it the scorpion never stings.
    Prefab physicalHit;

    Routine PoisonSting();

protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;
};
