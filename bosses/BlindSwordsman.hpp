#pragma once
// The Blind Swordsman (Tozoku of the Darhu Bandits), the forest duelist who ends story scene 3
// at stage 10: the common enemy turn with a level-adjusted sword strike, "Shadow Strike" (he
// vanishes and strikes every hero of the formation in turn) and, once his health is low,
// "Shockwave" (a physical blow on the formation). Two speech lines go with the fight. When the
// scene's last line has been read the story player makes him run away in a smoke bomb.
#include <cstdint>

#include "enemies/EnemyAbilities.hpp"

class BlindSwordsman : public EnemyCaster {
public:
    // spellCooldown: Shadow Strike; spell2Cooldown: Shockwave (its timer runs at low health only).
    Prefab superCastingRing;
    Prefab physicalHit;
    Prefab shockwave;
    Prefab smokeBomb;

    bool dialogue1HasPlayed = false;
    bool dialogue2HasPlayed = false;

    static constexpr float kFirstLineAfter = 20.0f;

    void Update() override;

    // Announced "Shadow Strike".
    Routine ShadowBolt();
    Routine Shockwave();
    // The escape; the story player runs it as its own.
    Routine RunAway();
    void FindBoltTargets();

    int32_t StrikeDamage() const;

protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;
};
