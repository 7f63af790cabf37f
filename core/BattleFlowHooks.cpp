// The game controller's calls into the battle flow: each hands itself to the flow's slot.
#include "core/BattleFlowHooks.hpp"

#include "core/GameController.hpp"
#include "platform/engine/Routine.hpp"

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

void GameController::PlayerDeath() {
    if (auto& f = BattleFlowHooks::Get().playerDeath) f(*this);
}

void GameController::StartUltimate() {
    if (auto& f = BattleFlowHooks::Get().startUltimate) f(*this);
}

void GameController::EndUlt() {
    if (auto& f = BattleFlowHooks::Get().endUlt) f(*this);
}

// Reads nothing of the flow: the pause is the controller's own.
Routine GameController::ComboAttack() { co_await Wait(1.0f); }
