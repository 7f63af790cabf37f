#pragma once
// The Mage: a magic hit at range with a fire effect on the target; its spells are Shock (6),
// Fireball (7) and Explosion (15, the routine Cyclone). Ignite and the whirlwind (Cyclonezzz)
// are older spells no button casts.
#include <cstdint>
#include <vector>

#include "heroes/MageBase.hpp"

class Mage : public MageBase {
public:
    Mage() : MageBase(false) {}

    void Start() override;
    void Update() override;

    // Also the receiver of "AutoAttackRPC", started on the hero.
    Routine AutoAttack(int32_t magnitude);

    // The Fireball of the bar and of the party's ultimate.
    Routine Fireball(std::vector<float> multipliers);

    // Explosion: a blast on every enemy with a burn on each, and a fireball as the follow-up.
    Routine Cyclone(std::vector<float> multipliers);
    // The blast of Explosion: nearest(cycloneMultiplier x AP).
    int32_t BlastDamage() const;

    // Ignite: damages and spreads the burns of the target and its neighbours.
    Routine Ignite(std::vector<float> multipliers);
    // The neighbours of a unit in the battle's enemy slots: slot 0 has 1 and 2, slot 1 has 3,
    // slot 2 has 4; any other unit none.
    std::vector<GameObject*> spreadFireTargets(GameObject* fireTarget) const;
    void DamageAndSpreadDots(GameObject* guy, int32_t dotDamage);

    // The multipliers the hero stream carries, and the spell bar's button set.
    StreamedMultipliers StreamMultipliers() override { return {4, &fireballMultiplier, &shockMultiplier}; }
    SpellBarButtons BarButtons() const override { return SpellBarButtons::Mage; }

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;

private:
    void Burn(GameObject* unit, int32_t duration, int32_t total);
};
