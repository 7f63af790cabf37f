/*
 * Maps a hero class to its four starting spell IDs, and a spell ID to its display name, from
 * constant tables. A class is found by its roster string or by the hero component on an object;
 * both routes return references to the same rows, so they agree and stay valid while the program
 * runs.
 */
#include "core/ClassSpells.hpp"

#include <array>

#include "heroes/Archer.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"
#include "platform/engine/GameObject.hpp"

namespace {

// Default first, default second, third, passive. The Frost Mage shares the Mage's passive and
// the Paladin the Knight's.
constexpr ClassSpellSet kKnight{0, 1, 12, 16};
// Read through Names(), this row is Holy Light, Holy Circle, Photon Blast and Ressurection.
constexpr ClassSpellSet kPriest{2, 3, 13, 17};
constexpr ClassSpellSet kBerserker{4, 5, 14, 18};
constexpr ClassSpellSet kMage{6, 7, 15, 19};
constexpr ClassSpellSet kFrostMage{24, 25, 29, 19};
constexpr ClassSpellSet kArcher{8, 9, 20, 21};
constexpr ClassSpellSet kMonk{10, 11, 22, 23};
constexpr ClassSpellSet kPaladin{26, 27, 28, 16};
constexpr ClassSpellSet kNone{};

const std::array<std::string, 31>& Names() {
    static const std::array<std::string, 31> names = {
        "Bash",        "Defend",     "Holy Light",         "Holy Circle",   "Berserk",
        "Cleave",      "Shock",      "Fireball",           "Aimed Shot",    "Rapid Fire",
        "Guardian",    "Acuity",     "Blessing",           "Photon Blast",  "Rage",
        "Explosion",   "Fortified Defenses", "Ressurection", "Bravado/Rally", "Magic Shield",
        "Take Cover",  "Precision",  "Iron Strike",        "Divine Favor",  "Icicles",
        "Frostball",   "Holy Sword", "Protect",            "Magic Barrier", "Ice Rain",
        "????",
    };
    return names;
}

}  // namespace

const ClassSpellSet& ClassSpellsOf(const std::string& className) {
    // The match is exact, including case and spaces: "FrostMage" would fall through to kNone.
    if (className == "Knight") return kKnight;
    if (className == "Priest") return kPriest;
    if (className == "Berserker") return kBerserker;
    if (className == "Mage") return kMage;
    if (className == "Frost Mage") return kFrostMage;
    if (className == "Archer") return kArcher;
    if (className == "Monk") return kMonk;
    if (className == "Paladin") return kPaladin;
    return kNone;
}

const ClassSpellSet& ClassSpellsOf(const GameObject* hero) {
    if (!hero) return kNone;
    // Some component names differ from the class strings: Character1 gives the Knight row, Healer
    // the Priest row and Support the Monk row.
    if (hero->GetComponent<Character1>()) return kKnight;
    if (hero->GetComponent<Healer>()) return kPriest;
    if (hero->GetComponent<Berserker>()) return kBerserker;
    if (hero->GetComponent<Mage>()) return kMage;
    if (hero->GetComponent<FrostMage>()) return kFrostMage;
    if (hero->GetComponent<Archer>()) return kArcher;
    if (hero->GetComponent<Support>()) return kMonk;
    if (hero->GetComponent<Paladin>()) return kPaladin;
    return kNone;
}

const std::string& SpellName(int32_t spellID) {
    const auto& names = Names();
    // Tested while still signed, since a negative ID cast to size_t would become a huge index.
    // Both -1 and 31 end up at the last name.
    if (spellID < 0 || spellID >= static_cast<int32_t>(names.size())) return names.back();
    return names[static_cast<size_t>(spellID)];
}
