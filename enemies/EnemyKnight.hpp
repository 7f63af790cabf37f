#pragma once
// The enemy knight: a melee enemy whose Defend first steps it into the front place of the
// enemy side (the enemy-side tank swap), so the heroes face it, and then hardens its armour
// for six battle seconds. At low health it defends every three battle seconds. Its timers run
// only while the fight is live.
#include "enemies/EnemyTurn.hpp"

class BattleManager;

class EnemyKnight : public EnemyTurn {
public:
    float defendCooldown = 0;  // 3 from the first frame at low health on
    Prefab defendSpell;
    float spellTimer = 0;

    void Update() override;

    Routine Defend();
    Routine Buff();
    // Moves the knight into the first occupied enemy slot (see SwapToFront).
    void TankSwap();
    // The first occupied enemy slot's unit, or nullptr.
    GameObject* FirstPartyMemberAlive() const;

    // The enemy-side front-place rules, shared with every enemy that steps to the front:
    // slots 0..4 of the battle's targets (then 5..9 in a ten-hero battle) give the first
    // occupied entry.
    static GameObject* FirstEnemyInFront(const BattleManager& battle);
    // When unit stands in slot 1..4 behind the first occupied slot, the two exchange their
    // slots, their home and walk spots and who may be targeted. The heroes' target is cleared
    // in every case so the battle picks again. The targeting slots are not changed.
    static void SwapToFront(BattleManager& battle, GameObject& unit);

protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;
    bool TimersRun() const override;

private:
    BattleManager* Battle() const;
};
