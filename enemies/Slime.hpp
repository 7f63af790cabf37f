#pragma once
// The slime: a melee enemy whose Lava Slime sprays its target and, when the target stands in
// one of the first three formation slots, the heroes paired with that slot (0 with 1 and 2,
// 1 with 3, 2 with 4), each with a hit and a burn of three battle seconds.
#include <vector>

#include "enemies/EnemyTurn.hpp"

class Slime : public EnemyTurn {
public:
    float slimeSprayCooldown = 0;
    Prefab slimeSpray;
    float spellTimer = 0;
    // The heroes the current spray hits.
    std::vector<Ref<GameObject>> boltTargets;

    Routine SlimeSpray();
    void FindSlimeTargets();

protected:
    void StartAbilityTimers() override;
    void AdvanceAbilityTimers(float step) override;
    void TryAbilities() override;
};
