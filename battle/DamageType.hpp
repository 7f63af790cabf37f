#pragma once
// The kinds of hit. Both health components name this enumeration as their own DamageType
// (PlayerCharHealth::DamageType, EnemyHealth::DamageType), so a hit can be passed from one to the
// other without a conversion.
#include <cstdint>

enum class DamageType : int32_t {
    Physical = 0,  // reduced by armour, at least 1
    Healing = 1,   // not reduced; a negative amount heals
    Berserk = 2,   // the Berserker's recoil: on a hero reduced by its own armour, at least 1
    Magic = 3,     // reduced by resistance (on enemies armour counts half), at least 1
};
