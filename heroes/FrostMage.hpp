#pragma once
// The Frost Mage: the Mage's magic hit at range; its spells are Ice Lance (Icicles), Frostball
// and Ice Rain. It keeps its last target and its swing running while the fight is not live.
#include "heroes/BaseCharacterClass.hpp"
#include "platform/engine/Content.hpp"

class FrostMage : public BaseCharacterClass {
public:
    // Spell multipliers, 1 + 0.1 per point of the first, second and third spell.
    float icicleMultiplier = 1.0f;
    float fireballMultiplier = 1.0f;
    float cycloneMultiplier = 1.0f;
    Prefab castingRing;
    Prefab icicles;
    Prefab fireBall;
    Prefab iceRainPrefab;
    Prefab cyclone;
    Prefab comboText;
    // The hit effect of the auto attack, shown on the target.
    Prefab fireSpell;

    void Start() override;
    void Update() override;

    Routine AutoAttack(int32_t magnitude);
    void AutoAttackRPC(int32_t magnitude);

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;
};
