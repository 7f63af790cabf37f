/*
 * Answers which spells a class has and which texts and icon belong to a spell ID. The class
 * lookups read the hero class table and fall back to one shared empty set. The text lookups read
 * strings built once from a constant table indexed by spell ID. Most results are references to
 * static storage, so callers can keep them without copying. Bad input gets a default instead of an
 * error.
 */
#include "heroes/ClassSpells.hpp"

#include <array>
#include <cstdio>

#include "core/HeroClasses.hpp"

namespace {

// Lives for the whole program, so a reference to it can be returned. Its zeros are not the "not
// learned" mark, which is 30; zero is also Bash's ID, so callers cannot tell an empty set by one
// ID alone.
constexpr ClassSpellSet kNone{};

// The pointers refer to string literals and own nothing.
struct BookEntry {
    const char* name;
    const char* shortDescription;
    const char* pageDescription;  // nullptr: the short one
};

// The position is the spell ID, so rows cannot be reordered or inserted in the middle without
// changing what existing IDs mean. The last row must stay the placeholder at index 30. A row left
// out would leave null pointers at the end, which BookTexts cannot turn into strings.
const std::array<BookEntry, 31> kBook = {{
    {"Bash", "Deals damage and Stuns the enemy for a short time. Enemies hit increases with upgrades", nullptr},
    {"Defend", "Increases Defense for a short time. Swaps the knight into the front row", nullptr},
    {"Holy Light", "Heals one ally for a large amount.", nullptr},
    {"Holy Circle", "Heals up to 5 allys in the party", nullptr},
    {"Berserk", "Deals 30% of your health as damage to both you and the enemy. \n Upgrades reduce damage taken.",
     "Deals damage to the enemy and also deals 30% of your health as damage to both you and the enemy. Upgrades "
     "reduce damage taken."},
    {"Cleave", "Deals damage to 3 enemies at once.", nullptr},
    {"Shock", "Deals low damage, enemies hit increases with upgrades (max 5).", nullptr},
    {"Fireball", "Deals large damage to one enemy and burns for extra damage over time.", nullptr},
    {"Aimed Shot", "Deals large damage to the enemy with the highest attack power, stunning them.", nullptr},
    {"Rapid Fire", "Fires a barrage of arrows damaging all enemies", nullptr},
    {"Guardian", "Grants the lowest health ally extra Defense for 2 seconds, and Heals them over the duration.",
     "Grants the lowest health ally (30 * multiplier^2) Defense for 2 seconds, and Heals them (75 percent "
     "attackPower * multiplier) over the duration.\nMultiplier: x"},
    {"Acuity", "Increase attack power of all allies for 3 seconds, and Heals them over 4 seconds.",
     "Increase attack power of all allies for 3 seconds, and Heals them (75 percent attackPower * multiplier) "
     "over 4 seconds.\nMultiplier: x"},
    {"Blessing", "Increases Defense of the Knights allys", "Increases Defense of the Knights allys by 20%"},
    {"Photon Blast", "Blast an enemy for a large amount of damage", nullptr},
    {"Rage", "Increase Attack Power signinifcantly but also reduces Defense.", nullptr},
    {"Explosion", "Does large damage to all enemies.", nullptr},
    {"Fortified Defenses", "Passive Effect. \n Increases the HP of all party members by 5%.", nullptr},
    {"Ressurection", "Passive Effect. \n Will save a party member from death, once per fight.", nullptr},
    {"Bravado/Rally", "Passive Effect. \n Increases the Attack of all party members by 3%, and HP by 2%", nullptr},
    {"Magic Shield", "Passive Effect. \n Increases Magic Resistance of all party members by 10%", nullptr},
    {"Take Cover", "Moves the archer behind his allies for protection and heals him over time", nullptr},
    {"Precision", "Passive Effect. \n Increases the attack power of all party members 4%.", nullptr},
    {"Iron Strike", "Deals moderate physical damage to an enemy and weakens their defense for 3 seconds.", nullptr},
    {"Divine Favor", "Passive Effect. \n Increases the Defense and Magic Resistance of all party members 5%.",
     nullptr},
    {"Icicles", "Fires multiple icicles at random enemies. upgrades increase number of icicles", nullptr},
    {"Frostball", "Deals large damage to one enemy and stuns them 1 second.", nullptr},
    {"Holy Sword", "Deals large damage to one enemy and heals you half the damage. executes low health enemies",
     "Deals large damage to one enemy and heals you half the damage. deals extra damage to low health enemies"},
    {"Protect",
     "Greatly increase defense for 2 seconds. Swaps the paladin into the front row, healing anyone he swaps with.",
     "Greatly increase defense for 2 seconds. Swaps the knight into the front row, healing anyone he swaps with."},
    {"Magic Barrier", "Creates a shield around your party blocking magic damage based on the Paladins max health.",
     nullptr},
    {"Ice Rain", "Rains down icicles on all enemies.", nullptr},
    {"????", "This spell is not Learned yet.", nullptr},
}};

// Holds the texts as std::string because the lookups return references to strings; converting on
// each call would return a reference to a temporary. The three arrays must be as long as kBook,
// since the loop runs over kBook's size.
struct BookTexts {
    std::array<std::string, 31> names, shorts, pages;
    BookTexts() {
        for (size_t i = 0; i < kBook.size(); ++i) {
            names[i] = kBook[i].name;
            shorts[i] = kBook[i].shortDescription;
            // Guardian (10) has a page text of its own and gets it; Bash (0) has none, so its page
            // repeats the short text.
            pages[i] = kBook[i].pageDescription ? kBook[i].pageDescription : kBook[i].shortDescription;
        }
    }
};

const BookTexts& Texts() {
    // Built on the first call, and the language guarantees that this happens once even with
    // several threads. It also works for callers that run during static initialisation.
    static const BookTexts texts;
    return texts;
}

// The lower bound matters as much as the upper one: cast to size_t, -1 would become a huge index.
// The placeholder 30 counts as inside.
bool InBook(int32_t spellID) { return spellID >= 0 && spellID < spellbook::kSpellCount; }

}  // namespace

const ClassSpellSet& ClassSpellsOf(const std::string& className) {
    const heroclass::Row* row = heroclass::ByName(className);
    // Both branches are existing objects, so the returned reference does not point at a temporary.
    return row ? row->spells : kNone;
}

const ClassSpellSet& ClassSpellsOf(const GameObject* hero) {
    if (!hero) return kNone;
    // The first hero component found decides, tested in this order.
    using heroclass::Id;
    // The order decides only when an object carries more than one of these components; then the
    // earlier class wins.
    for (Id id : {Id::Knight, Id::Priest, Id::Berserker, Id::Mage, Id::FrostMage, Id::Archer, Id::Monk, Id::Paladin})
        if (heroclass::Get(id).find(*hero)) return heroclass::Get(id).spells;
    return kNone;
}

namespace spellbook {

const std::string& Name(int32_t spellID) {
    const auto& t = Texts();
    return InBook(spellID) ? t.names[static_cast<size_t>(spellID)] : t.names[kPlaceholder];
}

const std::string& ShortDescription(int32_t spellID) {
    // Static because a reference to it is returned. Inside this function it hides the empty spell
    // set of the same name.
    static const std::string kNone;
    return InBook(spellID) ? Texts().shorts[static_cast<size_t>(spellID)] : kNone;
}

const std::string& PageDescription(int32_t spellID) {
    static const std::string kNone;
    return InBook(spellID) ? Texts().pages[static_cast<size_t>(spellID)] : kNone;
}

std::string IconSprite(int32_t spellID) {
    char buf[16];
    // Padded to two digits: 7 gives "spell07", while 45 is outside the table and gives "spell30".
    // The longest result is seven characters and a terminator, well within the buffer.
    std::snprintf(buf, sizeof buf, "spell%02d", static_cast<int>(InBook(spellID) ? spellID : kPlaceholder));
    return buf;
}

}  // namespace spellbook
