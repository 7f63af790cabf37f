#pragma once
// The party calls the layers below make into the running game (the battle's start, the roster's
// placeholders and line-up, the copy-back, the reward banner), filled in by the flow at start-up.
// The controller's members of the same names forward to these slots; with a slot left empty a
// call does nothing.
#include <cstdint>
#include <functional>
#include <string>

class GameController;

struct PartyFlowHooks {
    std::function<void(GameController&)> battleStart;
    std::function<void(GameController&)> setDefaultFormation;
    std::function<void(GameController&)> spawnMenuCharacters;
    std::function<void(GameController&)> spawnGhosts;
    std::function<void(GameController&)> copyBackRoster;
    std::function<void(GameController&, const std::string& message, int32_t rewardID, bool newSpell)> displayReward;
    static PartyFlowHooks& Get();
};
