#pragma once
// The Monk. Its spells are Guardian, Acuity and Iron Strike; it swings the Knight's melee auto
// attack, without crits.
#include <cstdint>
#include <vector>

#include "heroes/BaseCharacterClass.hpp"
#include "platform/engine/Content.hpp"

class Support : public BaseCharacterClass {
public:
    // Spell multipliers: Guardian, Acuity and Iron Strike, 1 + 0.1 per point.
    float singleHealMultiplier = 1.0f;
    float groupHealMultiplier = 1.0f;
    float ironFistMultiplier = 1.0f;
    Prefab lightSpell;
    Prefab areaLightSpell;
    Prefab ironHit;
    Prefab comboText;
    Prefab castingRing;
    Prefab buffSpell;
    int32_t groupHealAmount = 0;
    // The Monk's side.
    std::vector<Ref<GameObject>> group;

    void Start() override;
    void Update() override;

    Routine AutoAttack(int32_t magnitude);
    void AutoAttackRPC(int32_t magnitude);

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;
};
