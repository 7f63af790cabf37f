#pragma once
// The two arrays every spell cast carries: 20 damage multipliers and 20 crit flags, rolled
// afresh for each cast by its caster and sent as they are to every peer of an online battle.
#include <cstddef>
#include <cstdint>
#include <vector>

class Character1Stats;
class GameObject;

namespace spellrolls {

inline constexpr size_t kCount = 20;

// Each a uniform draw in [0.9, 1.1] when GameController::useRandomizedDamage is set, else 1.
std::vector<float> RollMultipliers();
// Flag i is set when a draw in [0, 1] is at most critChance / oneHundredPercentCritChancePoints
// of the hero (no statistics: never set).
std::vector<bool> RollCrits(const Character1Stats* stats);
std::vector<bool> RollCrits(const GameObject* hero);

// A spell call from another peer: exactly kCount multipliers (and kCount crit flags when
// crits is given), each multiplier clamped to [0.9, 1.1], or to 1 when randomized damage is
// off. False (the call is to be dropped) when the arrays have the wrong length.
bool AcceptRemote(std::vector<float>& multipliers, const std::vector<bool>* crits = nullptr);

// Multiplier i of a cast, 1 when the list is shorter (offline casts carry no multipliers).
float At(const std::vector<float>& multipliers, size_t i);

}  // namespace spellrolls
