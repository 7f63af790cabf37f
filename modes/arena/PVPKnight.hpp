#pragma once
// The knight opponent: a melee swing, "Bash" (a strike on up to five heroes with a chance to
// stun each) and "Defend" (it takes the front place of the opponents' line and raises its
// armour). The front-line swap is the heroes' own array swap (heroes/TankSwap.hpp): every pair
// of places exchanges its entries in the battle's target list, its places and who may be
// chosen, wherever the knight and the front opponent stand.
#include "modes/arena/PvpOpponent.hpp"

class PVPKnight : public PvpOpponent {
public:
    float stunCooldown = 12.0f;
    float defendCooldown = 15.0f;
    float stunMultiplier = 1.0f;
    float defendMultiplier = 1.0f;
    Prefab defendSpell;
    float defendCooldownTimer = 0;
    float stunCooldownTimer = 0;

    Routine AutoAttack() override;
    Routine Stun();
    Routine Defend();
    // Defend's armour bonus, round(m^2 x 10), for 6 s.
    void Buff();
    GameObject* FirstPartyMemberAlive() const;
    void TankSwap();

    // Bash: round(m x damage) on min(round((m - 1) / 0.2) + 1, 5) heroes, m = 1 + 0.015 x level.
    static int32_t BashDamage(float m, int32_t damage);
    static int32_t BashHeroes(float m);
    static int32_t DefendBonus(float m);

protected:
    std::vector<SpellSlot> Spells() override;
    void StartSpellTimers() override;
};
