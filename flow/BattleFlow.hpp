#pragma once
// The game controller's battle flow: the heal and the totals of every wave, the award after a
// won battle, the level labels, the party's defeat and its game over, the party's ultimate.
// The calls the battle and the units make reach these through the controller's members of the
// same names (core/BattleFlowHooks.hpp, filled in by flow/BattleFlowHooks.cpp); the others
// only the flow calls.
#include <cstdint>

class GameController;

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

}  // namespace flow
