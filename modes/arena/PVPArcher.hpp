#pragma once
// The archer opponent: an arrow shot, and "Aimed Shot" at the hero with the highest damage,
// which stuns it. The arrows only show the shots; the archer's routines hurt the heroes.
#include "modes/arena/PvpOpponent.hpp"

class PVPArcher : public PvpOpponent {
public:
    float aimedShotCooldown = 12.0f;
    float aimedShotMultiplier = 1.0f;
    Prefab autoShot;
    Prefab aimedShot;
    float aimedShotCooldownTimer = 0;
    Ref<GameObject> spellTarget;

    Routine AutoAttack() override;
    Routine AimedShot();
    // Among the standing heroes, the one with the highest damage (a later one replaces an
    // equal one); nullptr when none stands.
    GameObject* HighestDamageHero() const;

protected:
    std::vector<SpellSlot> Spells() override;
    void StartSpellTimers() override;

private:
    void Shoot(const Prefab& arrow, GameObject* at, int32_t amount, int32_t stun);
};
