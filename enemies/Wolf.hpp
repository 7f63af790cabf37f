#pragma once
// The wolf of the wave battles and, with boss set, the pack leader ("DarkWolfBoss"). Its
// abilities follow from the effect templates its scene template carries:
//   neither boostAttack nor iceCleave: none;  boostAttack: Howl;  iceCleave: Ice Cleave;
//   both: Howl, then Ice Cleave (the boss: Pounce) as the second ability.
// A boss left alone on the field calls its pack (Pack Hunter).
#include <cstdint>
#include <vector>

#include "enemies/EnemyTurn.hpp"

class Wolf : public EnemyTurn {
public:
    // ---- ability periods in battle seconds, and their timers
    float spellCooldown = 0;
    float spell2Cooldown = 0;
    float spell3Cooldown = 0;
    float spellTimer = 0;
    float spell2Timer = 0;
    float spell3Timer = 0;

    // The heroes hit by the Ice Cleave and the Pounce, rebuilt by FindBoltTargets.
    std::vector<Ref<GameObject>> boltTargets;
    // Level of the wolves the Pack Hunter calls in.
    int32_t minionLevel = 1;
    Prefab boostAttack;
    Prefab iceCleave;
    Prefab pounceHit;
    Prefab minion;

    void Update() override;

    Routine BoostAttack();
    Routine Buff();
    Routine IceCleave();
    Routine Pounce();
    Routine PackHunter();
    void FindBoltTargets();

    // The pack called by the last Pack Hunter that is still on its feet.
    bool PackStanding() const;

protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;

private:
    GameObject* CallPackMember(size_t index, int32_t slot, bool canBeTargeted);
    // The pack of the last Pack Hunter; the boss stays out of reach while it stands.
    std::vector<Ref<GameObject>> pack_;
    bool hiddenBehindPack_ = false;
};
