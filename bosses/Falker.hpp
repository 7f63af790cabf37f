#pragma once
// Falker, the story's rogue commander. His fighting kit: the common enemy turn with a flat
// strike, "Defend" (at low health he steps to the front and raises his armour), "Shockwave" and
// "Thunder Slash" (blows on the whole party) and "Shadow Bolt" (homing bolts at the heroes
// behind the front). His story routines: the talk at stage 35 (HideMinionsWhileITalk), the
// escape that ends story scenes 9 and 11 (FalkerRunsAway) and the transformation into the final
// boss when he falls (Transformation). At stage 30 the Skull Samurai's ambush brings him on
// with his turn switched off; at stage 35 he is a talking actor and never fights.
#include <cstdint>

#include "bosses/FireBladeBoss.hpp"

class Falker : public FireBladeBoss {
public:
    static constexpr float kWalk = 10.0f;
    static constexpr int32_t kDefendSeconds = 6;
    // The stage of his talk (build index), its story scenes and the line of its break.
    static constexpr int kTalkScene = 39;
    static constexpr int32_t kTalkStory = 11;
    static constexpr int32_t kFinalStory = 12;
    static constexpr int32_t kTalkBreak = 7;
    // The cast of his escape at the end of story scene 9: every hero struck, stunned and down.
    static constexpr int32_t kEscapeStory = 9;
    static constexpr int32_t kEscapeStrike = 100;
    static constexpr int32_t kEscapeStunSeconds = 2;

    // spellCooldown is unused; enrageCooldown is Defend's (spellTimer), fireBlastCooldown
    // Shockwave's (spell2Timer).
    Prefab defendSpell;
    Prefab falkerAttack;
    Prefab stonesOfPower;
    Prefab transformingParticle;
    Prefab finalBoss;
    Prefab bossMusic;

    // The talking actor of stage 35: his frame step does nothing.
    bool acting = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Routine AutoAttack();
    Routine Defend();
    void Buff();
    // Announced "Shockwave".
    Routine FireBlast() override;
    // Announced "Thunder Slash".
    Routine FireCleave() override;
    Routine ShadowBolt() override;

    // ---- story (FalkerStory.cpp)
    Routine HideMinionsWhileITalk();
    // Run by the story player at the end of story scene 9, and by the talk in scene 11.
    Routine FalkerRunsAway();
    Routine Transformation() override;

    int32_t ShockwaveDamage() const;
    int32_t ThunderSlashDamage() const;
    // The cloak's light grey over every model of his figure.
    static constexpr Color kCloakTint{0.8f, 0.8f, 0.8f, 1.0f};

protected:
    void StartAbilityTimers() override { StartBladeTimers(kEscapeStory); }
    void TryAbilities() override;
    Routine LowHealthBuff() override { return Defend(); }
    bool HasLowHealthBuff() const override { return static_cast<bool>(defendSpell); }
    void StartAutoAttack() override { StartRoutine(AutoAttack()); }
    float WalkSpeed() const override { return kWalk; }

private:
    bool Fallen() const;
    // The talk of stage 35 begins: acting, the story from line 0, the tutorial's quiet mode.
    void BeginTalk();
    // The quiet mode the talk turned on ends with the battle.
    Routine EndQuietModeWithTheBattle();
    void EndQuietMode();
    bool quietModeSet_ = false;
};
