#pragma once
// The Druid: a fire caster built like the Mage that no roster class, spell ID or button names; only
// scene data places one, and only its receivers start its spells. Its turn is the Frost Mage's
// (it keeps its last target and swings while the fight is not live) with the Mage's lock, and
// it counts as online whenever the room service is connected. Its magic hit applies no on-hit
// passives. Its third spell is the whirlwind.
#include <cstdint>
#include <vector>

#include "heroes/MageBase.hpp"

class Druid : public MageBase {
public:
    Druid() : MageBase(true) {}

    void Start() override;
    void Update() override;

    // Also the receiver of "AutoAttackRPC", started on the hero.
    Routine AutoAttack(int32_t magnitude);

    // The whirlwind (the multipliers are not read).
    Routine Cyclone(std::vector<float> multipliers);
    void CycloneRPC(std::vector<float> multipliers);

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;
};
