#pragma once
// The class spell table: every hero class has two default spells for the spell bar, a third
// spell and a passive spell, each named by its spell ID (0..29; 30 means not learned). Also the
// spells' display names by ID, as the spell book shows them.
#include <cstdint>
#include <string>

#include "core/ClassSpellSet.hpp"

class GameObject;

// By roster class string ("Knight", "Priest", "Berserker", "Mage", "Frost Mage", "Archer",
// "Monk", "Paladin"); any other string gets all zeros.
const ClassSpellSet& ClassSpellsOf(const std::string& className);

// By the hero component a hero object carries: the classes are tried in the order Knight,
// Priest, Berserker, Mage, Frost Mage, Archer, Monk, Paladin, and the first whose component the
// object has decides. No hero component (or no object) gets all zeros.
const ClassSpellSet& ClassSpellsOf(const GameObject* hero);

// The spell book's texts by spell ID (0..30, 30 = the "????" placeholder). SpellPointsManager
// fills its lists from these; the spell bar and the announcer read the same texts.
namespace spellbook {
inline constexpr int32_t kSpellCount = 31;
inline constexpr int32_t kPlaceholder = 30;
// The name; "????" for 30 and anything outside the table.
const std::string& Name(int32_t spellID);
// The short description (spell bar, hire-screen preview); "" outside the table.
const std::string& ShortDescription(int32_t spellID);
// The spell page's description: the short one where the page has no longer text. Guardian and
// Acuity end with "Multiplier: x", which the page completes with the hero's multiplier.
const std::string& PageDescription(int32_t spellID);
// The icon's sprite name: "spell00" .. "spell30" (the placeholder's for anything outside the
// table), as the icon book names them.
std::string IconSprite(int32_t spellID);
}  // namespace spellbook

// The display name of a spell ID (the spell book's name).
inline const std::string& SpellName(int32_t spellID) { return spellbook::Name(spellID); }
