#pragma once
// The Paladin, a second tank. Its spells are Holy Sword, Protect and Magic Barrier; it swings
// the Knight's melee auto attack, without crits.
#include <cstdint>

#include "heroes/BaseCharacterClass.hpp"
#include "platform/engine/Content.hpp"

class Paladin : public BaseCharacterClass {
public:
    // Spell multipliers, 1 + 0.1 per point of the first, second and third spell.
    float holySwordMultiplier = 1.0f;
    float protectMultiplier = 1.0f;
    float magicBarrierMultiplier = 1.0f;
    Prefab castingRing;
    Prefab magicZone;
    Prefab defendParticle;
    Prefab defendSpell;
    Prefab buffImage;
    Prefab comboText;
    int32_t startArmor = 0;
    int32_t stunDuration = 0;

    void Start() override;
    void Update() override;

    Routine AutoAttack(int32_t magnitude);
    void AutoAttackRPC(int32_t magnitude);

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;
};
