#pragma once
// The spell table: for every bar spell its base cooldown, its auto-cast priority, the hero
// class that casts it, and the remote call of an online cast with the arrays it carries. The
// passives (16 to 19, 21, 23) and unknown IDs have no row. Also the spell book's short
// descriptions that the bar's description panel shows under the spell's name.
#include <cstdint>
#include <string>

class BaseCharacterClass;
class GameObject;

namespace spelltable {

// The hero component a row's spell belongs to.
enum class HeroClass { Knight, Priest, Berserker, Mage, Archer, Monk, FrostMage, Paladin };

// The arrays a cast hands over. Offline every routine but the Knight's Stun gets empty
// arrays; online the remote call carries them as the row says.
enum class CastArgs { None, Multipliers, CritsAndMultipliers };

struct SpellRow {
    int32_t spellID = 0;
    // Seconds, before the hero's speed factor.
    float coolDown = 0.0f;
    // Auto-cast priority: lower wins.
    int32_t priority = 3;
    HeroClass heroClass = HeroClass::Knight;
    // The routine of the hero class the cast starts.
    const char* routine = "";
    // The remote call of an online cast and what it carries.
    const char* remoteCall = "";
    CastArgs remoteArgs = CastArgs::Multipliers;
    // What the routine receives offline.
    CastArgs offlineArgs = CastArgs::None;
};

// The row of a spell ID; nullptr for the passives and unknown IDs.
const SpellRow* Find(int32_t spellID);

// The component of a row's hero class on a hero object; nullptr when it has none.
BaseCharacterClass* HeroComponent(const GameObject* hero, HeroClass heroClass);

// The spell book's short description of a spell ID ("" for unknown IDs).
const std::string& Description(int32_t spellID);

// The hero's speed shortens its spell cooldowns: 1 + (speed - baseSpeed) x -0.4 x 0.01, never
// below kMinSpeedFactor so a very fast hero still has a cooldown.
inline constexpr float kMinSpeedFactor = 0.1f;
float SpeedFactor(int32_t speed, int32_t baseSpeed);

}  // namespace spelltable
