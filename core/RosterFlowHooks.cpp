/*
 * Each PartyManager method here passes the manager itself to the matching slot of one shared hook
 * table, so the work is done by whatever was put in that slot.
 */
#include "core/RosterFlowHooks.hpp"

#include "core/PartyManager.hpp"

// Built on the first call, so a slot can be filled during another file's static initialisation.
RosterFlowHooks& RosterFlowHooks::Get() {
    static RosterFlowHooks hooks;
    return hooks;
}

void PartyManager::GetPartyStats() {
    // The slot is tested first because calling an empty std::function throws.
    if (auto& f = RosterFlowHooks::Get().getPartyStats) f(*this);
}

std::string PartyManager::GetClass(const GameObject* hero) const {
    if (auto& f = RosterFlowHooks::Get().getClass) return f(*this, hero);
    return "";
}

void PartyManager::GiveFreeKnight() {
    if (auto& f = RosterFlowHooks::Get().giveFreeKnight) f(*this);
}

void PartyManager::Save() {
    if (auto& f = RosterFlowHooks::Get().save) f(*this);
}

void PartyManager::Load() {
    if (auto& f = RosterFlowHooks::Get().load) f(*this);
}

void PartyManager::OfflineModeChosen() {
    if (auto& f = RosterFlowHooks::Get().offlineModeChosen) f(*this);
}

void PartyManager::EraseGameData() {
    if (auto& f = RosterFlowHooks::Get().eraseGameData) f(*this);
}
