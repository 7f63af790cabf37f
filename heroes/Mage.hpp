#pragma once
// The Mage: a magic hit at range with a fire effect on the target; its spells are Shock,
// Fireball and Explosion.
#include "heroes/BaseCharacterClass.hpp"
#include "platform/engine/Content.hpp"

class Mage : public BaseCharacterClass {
public:
    // Spell multipliers, 1 + 0.1 per point of the first, second and third spell.
    float shockMultiplier = 1.0f;
    float fireballMultiplier = 1.0f;
    float cycloneMultiplier = 1.0f;
    Prefab castingRing;
    Prefab fireBall;
    Prefab shock;
    Prefab explosionPrefab;
    Prefab cyclone;
    Prefab ignitePrefab;
    Prefab comboText;
    // The hit effect of the auto attack, shown 0.5 above the target.
    Prefab fireSpell;

    void Start() override;
    void Update() override;

    Routine AutoAttack(int32_t magnitude);
    void AutoAttackRPC(int32_t magnitude);

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;
};
