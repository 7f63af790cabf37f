#pragma once
// The class spell table: every hero class has two default spells for the spell bar, a third
// spell and a passive spell, each named by its spell ID (0..29; 30 means not learned). Also the
// spells' display names by ID, as the spell book shows them.
#include <cstdint>
#include <string>

class GameObject;

struct ClassSpellSet {
    int32_t defaultSpell1 = 0;
    int32_t defaultSpell2 = 0;
    int32_t thirdSpell = 0;
    int32_t passiveSpell = 0;
};

// By roster class string ("Knight", "Priest", "Berserker", "Mage", "Frost Mage", "Archer",
// "Monk", "Paladin"); any other string gets all zeros.
const ClassSpellSet& ClassSpellsOf(const std::string& className);

// By the hero component a hero object carries, tested in the order Knight, Priest, Berserker,
// Mage, Frost Mage, Archer, Monk, Paladin; the first found decides. No hero component (or no
// object) gets all zeros.
const ClassSpellSet& ClassSpellsOf(const GameObject* hero);

// The display name of a spell ID; "????" for 30 and anything outside the table.
const std::string& SpellName(int32_t spellID);
