#pragma once
// The calls the battle and the units make into the flow that runs a battle: the wave start, an
// enemy down, the end of a won battle, the head count of the award, the level labels, a hero's
// fall, the party's ultimate and its end (the combo's pause is the controller's own). The game
// controller's members of those names call these slots, which the flow fills in at start-up.
// With nothing filled in (no flow linked) a call does nothing and the head count is 0.
#include <cstdint>
#include <functional>

class GameController;

struct BattleFlowHooks {
    std::function<void(GameController&)> startOfBattle;
    std::function<void(GameController&, int32_t moneyToAdd, int32_t expToAdd)> enemyDowned;
    std::function<void(GameController&)> newEndOfBattle;
    std::function<int32_t(GameController&)> eligibleForExp;
    std::function<void(GameController&)> updateUI;
    std::function<void(GameController&)> playerDeath;
    std::function<void(GameController&)> startUltimate;
    std::function<void(GameController&)> endUlt;
    // One per process; each slot takes the controller, which knows its world.
    static BattleFlowHooks& Get();
};
