#pragma once
// The class spell table: every hero class has two default spells for the spell bar, a third
// spell and a passive spell, each named by its spell ID (0..29; 30 means not learned). The
// spells' names and texts by ID are the spell book's (battle/SpellBook.hpp).
#include <cstdint>
#include <string>

#include "battle/SpellBook.hpp"
#include "core/ClassSpellSet.hpp"

class GameObject;

// By roster class string ("Knight", "Priest", "Berserker", "Mage", "Frost Mage", "Archer",
// "Monk", "Paladin"); any other string gets all zeros.
const ClassSpellSet& ClassSpellsOf(const std::string& className);

// By the hero component a hero object carries: the classes are tried in the order Knight,
// Priest, Berserker, Mage, Frost Mage, Archer, Monk, Paladin, and the first whose component the
// object has decides. No hero component (or no object) gets all zeros.
const ClassSpellSet& ClassSpellsOf(const GameObject* hero);
