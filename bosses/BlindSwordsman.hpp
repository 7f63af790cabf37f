#pragma once
// The Blind Swordsman (Tozoku of the Darhu Bandits), the forest duelist who ends story scene 3
// at stage 10: the common enemy turn with a level-adjusted sword strike, "Shadow Strike" (he
// vanishes and strikes every hero of the formation in turn) and, once his health is low,
// "Shockwave" (a physical blow on the formation). Two speech lines go with the fight. When the
// scene's last line has been read the story player makes him run away in a smoke bomb.
#include <cstdint>

#include "bosses/SpeakingBoss.hpp"

class BlindSwordsman : public SpeakingBoss {
public:
    // spellCooldown: Shadow Strike; spell2Cooldown: Shockwave (its timer runs at low health only).
    Prefab physicalHit;
    Prefab shockwave;

    void Update() override;

    // Announced "Shadow Strike".
    Routine ShadowBolt();
    Routine Shockwave();
    void FindBoltTargets();

    int32_t StrikeDamage() const;

protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;
};
