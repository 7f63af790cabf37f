// The roster manager's calls from the layers below, filled in at start-up with the flow's side
// of the roster (flow/RosterFlow.hpp).
#include "core/RosterFlowHooks.hpp"
#include "flow/RosterFlow.hpp"

namespace {

const bool kFilledIn = [] {
    RosterFlowHooks& hooks = RosterFlowHooks::Get();
    hooks.getPartyStats = flow::GetPartyStats;
    hooks.getClass = flow::GetClass;
    hooks.giveFreeKnight = flow::GiveFreeKnight;
    hooks.save = flow::Save;
    hooks.load = flow::Load;
    hooks.offlineModeChosen = flow::OfflineModeChosen;
    hooks.eraseGameData = flow::EraseGameData;
    return true;
}();

}  // namespace
