#pragma once
// The Skull Samurai (Shinreaku, general of the Revenant army), the boss of story scene 9 at
// stage 30: the common enemy turn with a flat two-hit strike, "FireBlast" (a leap that burns
// the whole party), "fireCleave" (a darkened cleave on the whole party), "Shadow Bolt" (homing
// bolts at the heroes behind the front) and, at low health, "Enrage" (a self heal and a lasting
// damage buff). Its fall in story scene 9 is Falker's ambush: the rogue commander steps out
// behind the dying general and strikes it down. The template is named "SkullSamurai": its
// death earns the achievement of that name.
#include <cstdint>

#include "enemies/EnemyAbilities.hpp"

class SkullSamurai : public EnemyCaster {
public:
    static constexpr int32_t kEnrageSeconds = 500;
    static constexpr int32_t kEnrageStep = 5;
    static constexpr float kWalk = 10.0f;
    // Story scene 9 and the line of its break after the general's last words.
    static constexpr int32_t kAmbushScene = 9;
    static constexpr int32_t kAmbushLine = 9;

    float enrageCooldown = 0;
    float fireBlastCooldown = 0;
    float fireCleaveCooldown = 0;
    float shadowBoltCooldown = 0;
    Prefab castingRingAdvanced;
    Prefab buffSpell;
    Prefab fireCleave;
    Prefab fireBlast;
    Prefab shadowBolt;
    Prefab fireHit;
    Prefab falker;
    Prefab falkersAttack;

    // spellTimer: Enrage; spell2Timer: FireBlast.
    float fireCleaveTimer = 0;
    float shadowBoltTimer = 0;

    Routine AutoAttack();
    Routine FireBlast();
    Routine FireCleave();
    Routine Enrage();
    void Buff();
    Routine ShadowBolt();
    void FindBoltTargets();
    // The ambush; the story player runs it as its own when the general falls in scene 9.
    Routine FalkerKillsTheSamurai();

    int32_t FireBlastDamage() const;
    int32_t FireCleaveDamage() const;
    int32_t EnrageHeal() const;

protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;
    void StartAutoAttack() override { StartRoutine(AutoAttack()); }
    float WalkSpeed() const override { return kWalk; }
};
