// The game controller's calls into the battle flow: each hands itself to the flow's slot.
#include "core/BattleFlowHooks.hpp"

#include "core/GameController.hpp"

BattleFlowHooks& BattleFlowHooks::Get() {
    static BattleFlowHooks hooks;
    return hooks;
}

void GameController::StartOfBattle() {
    if (auto& f = BattleFlowHooks::Get().startOfBattle) f(*this);
}

void GameController::EnemyDowned(int32_t moneyToAdd, int32_t expToAdd) {
    if (auto& f = BattleFlowHooks::Get().enemyDowned) f(*this, moneyToAdd, expToAdd);
}

void GameController::NewEndOfBattle() {
    if (auto& f = BattleFlowHooks::Get().newEndOfBattle) f(*this);
}

int32_t GameController::EligibleForExp() {
    if (auto& f = BattleFlowHooks::Get().eligibleForExp) return f(*this);
    return 0;
}

void GameController::UpdateUI() {
    if (auto& f = BattleFlowHooks::Get().updateUI) f(*this);
}
