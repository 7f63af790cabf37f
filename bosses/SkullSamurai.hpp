#pragma once
// The Skull Samurai (Shinreaku, general of the Revenant army), the boss of story scene 9 at
// stage 30: the common enemy turn with a flat two-hit strike, "FireBlast" (a leap that burns
// the whole party), "fireCleave" (a darkened cleave on the whole party), "Shadow Bolt" (homing
// bolts at the heroes behind the front) and, at low health, "Enrage" (a self heal and a lasting
// damage buff). Its fall in story scene 9 is Falker's ambush: the rogue commander steps out
// behind the dying general and strikes it down. The template is named "SkullSamurai": its
// death earns the achievement of that name.
#include <cstdint>

#include "bosses/FireBladeBoss.hpp"

class SkullSamurai : public FireBladeBoss {
public:
    static constexpr int32_t kEnrageSeconds = 500;
    static constexpr int32_t kEnrageStep = 5;
    static constexpr float kWalk = 10.0f;
    // Story scene 9 and the line of its break after the general's last words.
    static constexpr int32_t kAmbushScene = 9;
    static constexpr int32_t kAmbushLine = 9;

    // spellTimer: Enrage; spell2Timer: FireBlast.
    Prefab castingRingAdvanced;
    Prefab buffSpell;
    Prefab falker;
    Prefab falkersAttack;

    Routine AutoAttack();
    Routine FireBlast() override;
    Routine FireCleave() override;
    Routine Enrage();
    void Buff();
    Routine ShadowBolt() override;
    // The ambush; the story player runs it as its own when the general falls in scene 9.
    Routine FalkerKillsTheSamurai();

    int32_t FireBlastDamage() const;
    int32_t FireCleaveDamage() const;
    int32_t EnrageHeal() const;

protected:
    // In the story's battle the general opens with its cleave.
    void StartAbilityTimers() override { StartBladeTimers(kAmbushScene); }
    Routine LowHealthBuff() override { return Enrage(); }
    bool HasLowHealthBuff() const override { return static_cast<bool>(buffSpell); }
    void StartAutoAttack() override { StartRoutine(AutoAttack()); }
    float WalkSpeed() const override { return kWalk; }
};
