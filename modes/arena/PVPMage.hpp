#pragma once
// The mage opponent: a fire bolt from its staff, "Fireball" (a homing projectile with a burn)
// and "Shock" (a volley of bolts, one at each of several heroes).
#include "modes/arena/PvpOpponent.hpp"

class PVPMage : public PvpOpponent {
public:
    float shockMultiplier = 1.0f;
    float fireballMultiplier = 1.0f;
    float shockCooldown = 12.0f;
    float fireballCooldown = 9.0f;
    float shockCooldownTimer = 0;
    float fireballCooldownTimer = 0;
    Prefab fireSpell;
    Prefab fireBall;
    Prefab shock;
    Prefab burning;
    Ref<GameObject> weaponSlot;

    Routine AutoAttack() override;
    Routine Fireball();
    Routine Shock();

    static int32_t ShockBolts(float m);

protected:
    std::vector<SpellSlot> Spells() override;
    void Start() override;

private:
    GameObject* Burn();
    // The staff flames (the flame is handed back for the caller to put out), the mage swings
    // 0.2 s later, and 0.3 s after the swing its blow lands.
    Routine FlamingSwing(Ref<GameObject>& flame);
    void Throw(const Prefab& projectile, GameObject* at, int32_t amount, int32_t burn);
};
