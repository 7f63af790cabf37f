#pragma once
// The game controller's battle flow: the heal and the totals of every wave, the award after a
// won battle, the level labels, the party's defeat and its game over, the party's ultimate.
// The calls the battle and the units make reach these through the controller's members of the
// same names (core/BattleFlowHooks.hpp, filled in by flow/BattleFlowHooks.cpp); the others
// only the flow calls.
#include <cstdint>

#include "platform/engine/Routine.hpp"

class GameController;
class GameObject;

namespace flow {

// ---- waves, experience and gold
void StartOfBattle(GameController& gc);
void EnemyDowned(GameController& gc, int32_t moneyToAdd, int32_t expToAdd);
void NewEndOfBattle(GameController& gc);
// The award: each hero of the formation's slots gets an equal share of the battle's experience,
// and the wallet the battle's gold; both totals start again at 0.
void OldEndOfBattle(GameController& gc);
int32_t EligibleForExp(GameController& gc);
void UpdateUI(GameController& gc);

// ---- party defeat
void PlayerDeath(GameController& gc);
// Called once the party is spawned: an offline battle that starts with no hero on the field
// (a ten-hero battle reached with an empty ten-hero formation) is lost at once, where it
// would otherwise stand still for ever.
void LoseABattleWithNoHero(GameController& gc);
// The lost battle: freeze, wait 4 s, the game-over screen. Runs on the controller, which
// outlives it.
Routine GameOver(GameController& gc);

// ---- the party's ultimate attack
void StartUltimate(GameController& gc);
// Runs on the controller, which outlives it.
Routine Ultimate(GameController& gc);
// Rolls the crit flags and starts the hero's signature spell on the controller.
void FindSpell(GameController& gc, GameObject* partyMember);
void EndUlt(GameController& gc);

}  // namespace flow
