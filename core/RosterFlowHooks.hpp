#pragma once
// The roster manager's calls that the layers below make into the run: copying the live heroes
// back, a hero's class, the free Knight, and saving, loading and erasing the player record. Each
// is a member of PartyManager defined in core as a call of its slot here, which the flow fills
// in at start-up (flow/RosterFlowHooks.cpp). With a slot empty (no flow linked) the call does
// nothing, and GetClass answers "".
#include <functional>
#include <string>

class GameObject;
class PartyManager;

struct RosterFlowHooks {
    std::function<void(PartyManager&)> getPartyStats;
    std::function<std::string(const PartyManager&, const GameObject*)> getClass;
    std::function<void(PartyManager&)> giveFreeKnight;
    std::function<void(PartyManager&)> save;
    std::function<void(PartyManager&)> load;
    std::function<void(PartyManager&)> offlineModeChosen;
    std::function<void(PartyManager&)> eraseGameData;

    static RosterFlowHooks& Get();  // one per process
};
