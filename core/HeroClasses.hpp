#pragma once
// The hero-class table: one row per class the roster can hold, with everything the game keys
// by class (the roster's class text, the class key the templates carry, the hero component,
// the default spells, the signature routine of the ultimate, the templates and the unlock
// flag). Code that picks by class reads a row instead of testing the classes one by one.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClassSpellSet.hpp"
#include "platform/engine/Content.hpp"
#include "platform/engine/Routine.hpp"

class BaseCharacterClass;
class Character1Stats;
class GameController;
class GameObject;
class PartyManager;

namespace heroclass {

// In the table's order, which is also the order of the class icons.
enum class Id { Knight, Priest, Berserker, Mage, Archer, Monk, FrostMage, Paladin };
inline constexpr size_t kCount = 8;
// The highest level a hero reaches.
inline constexpr int32_t kMaxLevel = 40;

struct Row {
    Id id = Id::Knight;
    // The roster's class text ("Frost Mage").
    const char* className = "";
    // The class key a hero template's unit carries in charClass ("Tank" for the Knight).
    const char* templateKey = "";
    // The registered name of the hero component ("Character1").
    const char* component = "";
    // The hero component of this class on an object; nullptr when it has none.
    BaseCharacterClass* (*find)(const GameObject& hero) = nullptr;
    ClassSpellSet spells;
    // Spell multipliers 1..3 of the class component, and how much one spell point adds to each.
    std::array<float BaseCharacterClass::*, 3> multipliers{};
    std::array<float, 3> multiplierPerPoint{0.1f, 0.1f, 0.1f};
    // The class's signature routine in the party's ultimate; only the Knight's reads the crits.
    Routine (*ultimate)(BaseCharacterClass& hero, std::vector<bool> crits) = nullptr;
    // The hero template, and the one worn with the skin option (nullptr member: none).
    Prefab PartyManager::*classTemplate = nullptr;
    Prefab PartyManager::*skinTemplate = nullptr;
    // The placeholder template that stands in for a roster entry without a live hero.
    Prefab GameController::*placeholder = nullptr;
    // The flag that unlocks the class for hire; nullptr: always open.
    bool PartyManager::*unlockFlag = nullptr;
};

const std::array<Row, kCount>& All();

// The hero side of a row: the table is data that knows no hero class's code, and the hero
// classes bind their side at start-up. Until then a row finds no component.
struct HeroSide {
    BaseCharacterClass* (*find)(const GameObject& hero) = nullptr;
    std::array<float BaseCharacterClass::*, 3> multipliers{};
    Routine (*ultimate)(BaseCharacterClass& hero, std::vector<bool> crits) = nullptr;
};
void Bind(Id id, const HeroSide& side);
const Row& Get(Id id);
// By roster class text; nullptr for any other text ("Wolf", "").
const Row* ByName(std::string_view className);
// By the class key a hero template carries; nullptr for any other key.
const Row* ByTemplateKey(std::string_view key);
// The class of a hero object: the last row whose component it carries (a hero carries one);
// nullptr for an object without a hero component.
const Row* Of(const GameObject* hero);
// The hero component of the row on the object, or nullptr.
BaseCharacterClass* Component(const GameObject* hero, Id id);

// The hero template of the class, the skin one when the game's skin option is on.
Prefab TemplateOf(const Row& row, const PartyManager& pm, bool skins);

}  // namespace heroclass
