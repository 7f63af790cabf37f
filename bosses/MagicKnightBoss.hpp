#pragma once
// The final boss, the form Falker takes when he falls in the last story battle. The common
// enemy turn with a level-adjusted strike and a kit in three stages: first "Protect", "Ice
// Lance", "Shock" and "Shadow Bomb"; in phase 2 one "Summon Minion", Shock every 2 battle
// seconds with a longer stun and no more bombs; at low health "Judgement" in place of Shock and
// the bombs, and Protect every 4 battle seconds. Its death is a cinematic (FalkersDeath) that
// clears the field, fades and shrinks the body and completes the battle. The template is named
// "FinalBoss": its death earns the achievement "Final Boss".
#include <cstdint>
#include <functional>
#include <vector>

#include "enemies/EnemyAbilities.hpp"

class MagicKnightBoss : public EnemyCaster {
public:
    static constexpr int32_t kBuffSeconds = 500;
    static constexpr float kLowHealthDefendCooldown = 4.0f;
    static constexpr float kPhase2ShockCooldown = 2.0f;
    // The first bomb and the first Judgement never come in the first 3 and 4 battle seconds.
    static constexpr float kFirstBombAfter = 3.0f;
    static constexpr float kFirstJudgementAfter = 4.0f;
    // Targeting slots of what it brings onto the field: the bombs right and left of it, the
    // minions on the row behind them, each pair its own, so the next-row rule never finds two
    // units in one slot.
    static constexpr int32_t kBombSlots[2] = {1, 2};
    static constexpr int32_t kMinionSlots[2] = {3, 4};

    float defendCooldown = 0;
    float judgementCooldown = 0;
    float iciclesCooldown = 0;
    float shockCooldown = 0;
    float shadowBombCooldown = 0;
    Prefab castingRingAdvanced;
    Prefab judgementPrefab;
    Prefab icicles;
    Prefab defendSpell;
    Prefab shadowBomb;
    Prefab shock;
    std::vector<Prefab> minions;

    // spellTimer: Protect.
    float judgementTimer = 0;
    float iciclesTimer = 0;
    float shockTimer = 0;
    float shadowBombTimer = 0;
    // 1 once the phase-2 summon has started.
    int32_t transition = 0;

    void Update() override;
    // Its own part of a death: the cinematic, unless the story's lines take the death over.
    void Downed() override;

    Routine AutoAttack();
    // Announced "Protect".
    Routine Defend();
    void Buff();
    // Announced "Ice Lance".
    Routine Icicles();
    Routine Shock();
    Routine ShadowBomb();
    // Announced "Summon Minion".
    Routine SummonMinions();
    Routine Judgement();
    void FindBoltTargets();
    // The death cinematic; the story player runs it as its own at the end of story scene 12.
    Routine FalkersDeath();

    int32_t IcicleDamage() const;
    int32_t ShockDamage() const;
    int32_t JudgementDamage() const;

protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;

private:
    // Two units of the templates brought onto the enemy side at offsets along the boss's right,
    // in the slots given; the battle counts and targets them.
    void BringOn(const Prefab& first, const Prefab& second, float right, float up, const int32_t (&slots)[2]);
    // A summon after its opening: "Casting" on, 1.3 s, the units brought on, 0.1 s, the battle
    // takes stock of who may be targeted, 0.7 s, "Casting" off, 0.3 s, the ability's end.
    Routine SummonCast(BattleLock& lock, std::function<void()> bringOn);
};
