#pragma once
// The roster manager's side that the flow runs: the copy of the live heroes back into the
// roster, a hero's class, the free Knight, and saving and loading the player record. The
// PartyManager members of the same names call these through core/RosterFlowHooks.hpp.
#include <filesystem>
#include <optional>
#include <string>

#include "core/PlayerData.hpp"

class GameObject;
class PartyManager;
struct CloudRecordRead;

namespace flow {

// ---- the live heroes (flow/PartyManagerHeroes.cpp)
void GetPartyStats(PartyManager& pm);
std::string GetClass(const PartyManager& pm, const GameObject* hero);
void GiveFreeKnight(PartyManager& pm);

// ---- the player record (flow/PartyManagerSave.cpp)
void Save(PartyManager& pm);
void Load(PartyManager& pm);
// The remember and hide switches and the remembered password from the stores.
void LoadSignInValues(PartyManager& pm);
void PullData(PartyManager& pm, const PlayerData& record);
void EraseGameData(PartyManager& pm);
// Applies a record read from `source` ("saved", "cloud") when every value passes the
// record checks; otherwise logs each reason, applies nothing and returns false.
bool ApplyRecord(PartyManager& pm, const PlayerData& record, const std::string& source);
void OfflineModeChosen(PartyManager& pm);

// ---- the parts of the save and the load
PlayerData BuildRecord(PartyManager& pm);
std::optional<PlayerData> ReadLocalFile(PartyManager& pm);
bool KeepFileAside(PartyManager& pm, const std::filesystem::path& file);
void KeepNotLoaded(PartyManager& pm, const PlayerData& record, const std::string& reason, bool applicableOffline);
void SaveFailed(PartyManager& pm, const std::string& why);
void TellPlayer(PartyManager& pm, const std::string& message);
// The record read after sign-in: applied (true) when it passes the record checks and has at
// least the time played of the roster in memory; otherwise kept aside.
bool CloudReadCompleted(PartyManager& pm, const CloudRecordRead& result);

}  // namespace flow
