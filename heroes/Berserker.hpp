#pragma once
// The Berserker. Its spells are Berserk, Cleave and Rage; it swings the Knight's melee auto
// attack, without crits.
#include <vector>

#include "heroes/BaseCharacterClass.hpp"
#include "platform/engine/Content.hpp"

class Berserker : public BaseCharacterClass {
public:
    // Cleave's target list, taken when Cleave starts.
    std::vector<Ref<GameObject>> targets;
    // Spell multipliers, 1 + 0.1 per point of the first, second and third spell.
    float berserkMultiplier = 1.0f;
    float cleaveMultiplier = 1.0f;
    float rageMultiplier = 1.0f;
    Prefab physicalHit;
    Prefab powerUpSpell;
    Prefab sliceHit;
    Prefab castingRing;
    Prefab comboText;

    void Start() override;
    void Update() override;

    Routine AutoAttack(int32_t magnitude);
    void AutoAttackRPC(int32_t magnitude);

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;
};
