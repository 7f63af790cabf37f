// Fills in the battle's calls into the flow (core/BattleFlowHooks.hpp) at start-up.
#include "core/BattleFlowHooks.hpp"

#include "flow/BattleFlow.hpp"

namespace {

const bool kFilledIn = [] {
    BattleFlowHooks& hooks = BattleFlowHooks::Get();
    hooks.startOfBattle = flow::StartOfBattle;
    hooks.enemyDowned = flow::EnemyDowned;
    hooks.newEndOfBattle = flow::NewEndOfBattle;
    hooks.eligibleForExp = flow::EligibleForExp;
    hooks.updateUI = flow::UpdateUI;
    hooks.playerDeath = flow::PlayerDeath;
    hooks.startUltimate = flow::StartUltimate;
    hooks.endUlt = flow::EndUlt;
    return true;
}();

}  // namespace
