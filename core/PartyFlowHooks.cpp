// The controller's party calls, each handed to the flow's slot (see core/PartyFlowHooks.hpp).
#include "core/PartyFlowHooks.hpp"

#include "core/GameController.hpp"

PartyFlowHooks& PartyFlowHooks::Get() {
    // Built on the first call, so start-up code can fill the slots whatever the order in which the
    // program's statics are initialised.
    static PartyFlowHooks hooks;
    return hooks;
}

void GameController::BattleStart() {
    // An empty std::function tests false, which skips the call; calling it would throw
    // std::bad_function_call. The reference avoids copying the stored function.
    if (auto& f = PartyFlowHooks::Get().battleStart) f(*this);
}

void GameController::SetDefaultFormation() {
    if (auto& f = PartyFlowHooks::Get().setDefaultFormation) f(*this);
}

void GameController::SpawnMenuCharacters() {
    if (auto& f = PartyFlowHooks::Get().spawnMenuCharacters) f(*this);
}

void GameController::SpawnGhosts() {
    if (auto& f = PartyFlowHooks::Get().spawnGhosts) f(*this);
}

void GameController::CopyBackRoster() {
    if (auto& f = PartyFlowHooks::Get().copyBackRoster) f(*this);
}

void GameController::DisplayReward(const std::string& message, int32_t rewardID, bool newSpell) {
    if (auto& f = PartyFlowHooks::Get().displayReward) f(*this, message, rewardID, newSpell);
}
