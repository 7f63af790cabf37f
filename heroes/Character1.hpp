#pragma once
// The Knight, the party's tank. Its auto attack is the melee swing every hero class is modelled
// on, with critical hits; its spells are Bash (Stun), Defend and Blessing.
#include <cstdint>

#include "heroes/BaseCharacterClass.hpp"
#include "platform/engine/Content.hpp"

class Character1 : public BaseCharacterClass {
public:
    // Spell multipliers, 1 + 0.1 per point of the first, second and third spell.
    float stunMultiplier = 1.0f;
    float defendMultiplier = 1.0f;
    float blessingMultiplier = 1.0f;
    Prefab castingRing;
    Prefab defendSpell;
    Prefab defendParticle;
    Prefab comboText;
    // Seconds of Bash's stun.
    int32_t stunDuration = 1;

    void Start() override;
    void Update() override;

    // One auto attack: step in, swing, hit (magnitude 0 means the hero's own damage), walk back.
    Routine AutoAttack(bool crit, int32_t magnitude);
    // Receiver of "AutoAttackRPC": plays the owner's attack with its roll.
    void AutoAttackRPC(bool crit, int32_t magnitude);

protected:
    void BeginAutoAttack(bool crit, int32_t magnitude) override;
};
