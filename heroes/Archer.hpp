#pragma once
// The Archer: its auto shot is a homing arrow fired at the battle's current target; its spells
// are Aimed Shot, Rapid Fire and Take Cover.
#include "heroes/BaseCharacterClass.hpp"
#include "platform/engine/Content.hpp"

class Archer : public BaseCharacterClass {
public:
    // Spell multipliers: Rapid Fire (second spell), Aimed Shot (first), Take Cover (third).
    float scatterShotMultiplier = 1.0f;
    float aimedShotMultiplier = 1.0f;
    float takeCoverMultiplier = 1.0f;
    Prefab castingRing;
    // The auto-shot arrow (an ArrowParticleController effect).
    Prefab autoShot;
    Prefab aimedShot;
    Prefab scatterShot;
    Prefab comboText;
    // The foe last chosen for Aimed Shot.
    Ref<GameObject> spellTarget;

    void Start() override;
    void Update() override;

    // The auto shot; the magnitude is ignored, the arrow carries the Archer's damage.
    Routine AutoAttack(int32_t magnitude);
    void AutoAttackRPC(int32_t magnitude);

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;
};
