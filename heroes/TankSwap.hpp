#pragma once
// The tank swap: a guard spell (the Knight's Defend, the Paladin's Protect) first brings its
// caster to the front of its side by exchanging places with the front man, the first living
// member of the formation.
//
// On the peer that owns the caster the exchange works on the caster's own formation
// (BattleManager::party) and the spell bar's frames; on the other peer of a versus battle the
// caster is one of the opponent's units, and the exchange works on that peer's target array
// (BattleManager::targets) and on who may be tapped. Enemy tanks use the array form on their own
// side: a unit's home, walk target and targetable flag come from its hero component or, without
// one, from its EnemyController.
//
// Every pair of slots exchanges everything (places, list entries, frames or targetable flags),
// so both peers always agree on the new order.
#include "platform/engine/GameObject.hpp"

class BaseCharacterClass;

namespace tank_swap {

// The front man of the caster's own formation: the first of formation slots 0..4 whose hero
// stands (not dead); in a ten-hero battle, when none of those does, the first of slots 5..9.
GameObject* FirstPartyMemberAlive();
// The front man of the target array: the first non-empty target slot among 0..4; in a
// ten-hero battle, when all of those are empty, the first non-empty one among 5..9.
GameObject* FirstPartyMemberAliveRemote();
// The list swap of the caster with FirstPartyMemberAlive(): places, formation entries and the
// spell bar's frames. False (nothing changed) when there is no front man or it is the caster.
bool TankSwap(GameObject& caster);
// The array swap of the caster with frontMan: target slots, places, targetable flags (the
// caster becomes targetable, the front man not); the current target is cleared in every case.
// False when nothing was exchanged.
bool TankSwapAsEnemy(GameObject& caster, GameObject* frontMan);
// The calling order of a guard spell: offline, and online on the peer that owns the caster,
// the list swap; on the other peer, the array swap. True when a swap happened (the spell then
// waits 0.3 s).
bool SwapToFront(BaseCharacterClass& caster);

}  // namespace tank_swap
