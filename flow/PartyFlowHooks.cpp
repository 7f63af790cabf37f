// The party calls of the layers below, filled in at start-up with the flow's own.
#include "core/PartyFlowHooks.hpp"
#include "flow/PartyFlow.hpp"

namespace {

const bool kFilledIn = [] {
    PartyFlowHooks& hooks = PartyFlowHooks::Get();
    hooks.battleStart = flow::BattleStart;
    hooks.setDefaultFormation = flow::SetDefaultFormation;
    hooks.spawnMenuCharacters = flow::SpawnMenuCharacters;
    hooks.spawnGhosts = flow::SpawnGhosts;
    hooks.copyBackRoster = flow::CopyBackRoster;
    hooks.displayReward = flow::DisplayReward;
    return true;
}();

}  // namespace
