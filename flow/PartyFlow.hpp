#pragma once
// The party's flow: the battle start with the party spawn and its starting order, the default
// formation, the menu line-up and placeholder heroes, the live heroes' spells and the reward
// banner. The calls the layers below make go through the controller's members of the same
// names (core/PartyFlowHooks.hpp); the rest only the flow calls.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Content.hpp"

class GameController;
class GameObject;

namespace flow {

// ---- party (formations and hero objects)
// The battle manager calls this once its battle may begin: marks the fight live, finds the
// battle's managers and spawns the party.
void BattleStart(GameController& gc);
// One live hero per occupied formation slot, from the roster; formation is formation5Man
// or formation10Man (an empty five-hero formation is refilled in place).
void SpawnPlayerChars(GameController& gc, std::vector<int32_t>& formation);
void GetStartingPartyOrder(GameController& gc);
void ResetPartyOrder(GameController& gc);
void SetDefaultFormation(GameController& gc);
void SpawnMenuCharacters(GameController& gc);
void SpawnGhosts(GameController& gc);
// The placeholder template of a hero template's class (a pet template is its own).
Prefab GhostCharacter(const GameController& gc, const Prefab& character);
// Every roster entry without a live object gets its placeholder, then the live heroes are
// copied back into the roster and saved.
void CopyBackRoster(GameController& gc);
// The roster-size achievements.
void CheckForAchievements();

// ---- spells of the live heroes (class defaults, roster choices, learned extras)
void AssignSpells(GameController& gc);
int32_t DefaultSpell1(const GameObject* partyMember);
int32_t DefaultSpell2(const GameObject* partyMember);

// ---- reward banners (a newly learned spell, an achievement reward)
void DisplayReward(GameController& gc, const std::string& message, int32_t rewardID, bool newSpell);

}  // namespace flow
