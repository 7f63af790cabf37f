#pragma once
// The evil girl (the mercenary Caira Maeve), the caster who closes story scene 7 at stage 20:
// the common enemy turn with a level-adjusted spell strike, "Shadow Bolt" (homing bolts at the
// heroes behind the front), "Ice Lance" (a spray of homing icicles), "Heal" (at low health,
// twice her damage) and, in her second phase, "Eruption" (a blast on the whole party). Two
// speech lines go with the fight. When the scene's last line has been read the story player
// makes her run away in a smoke bomb.
#include <cstdint>

#include "bosses/SpeakingBoss.hpp"

class EvilGirlBoss : public SpeakingBoss {
public:
    // spellCooldown: Eruption; spell2Cooldown: Shadow Bolt (both fixed in the first frame by
    // the spells she carries).
    float iceLanceCooldown = 0;
    float healCooldown = 0;
    Prefab eruptionSpell;
    Prefab shadowBolt;
    Prefab icicles;
    Prefab lightSpell;
    Prefab autoSpell;

    float iceLanceTimer = 0;
    float healTimer = 0;

    static constexpr float kIcicleRate = 7.0f;

    void Update() override;

    Routine AutoAttack();
    Routine ShadowBolt();
    // Announced "Ice Lance".
    Routine Icicles();
    // Announced "Heal".
    Routine SingleHeal();
    Routine Eruption();
    void FindBoltTargets();

    // Shadow Bolt's damage per bolt: nearest(0.5 x damage); the boss form halves it again.
    int32_t BoltDamage() const;
    int32_t IcicleDamage() const;
    int32_t EruptionDamage() const;
    int32_t HealAmount() const;

protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;
    void StartAutoAttack() override { StartRoutine(AutoAttack()); }
};
