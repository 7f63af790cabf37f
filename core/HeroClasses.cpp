#include "core/HeroClasses.hpp"

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "platform/engine/GameObject.hpp"

namespace heroclass {

namespace {

using PM = PartyManager;
using GC = GameController;

// Default spells: first, second, third, passive. The Frost Mage shares the Mage's passive and
// the Paladin the Knight's. The Priest's placeholder is the one named ghostMonk and the Monk's
// ghostSupport. The hero side (component, multipliers, signature routine) is bound at start-up.
std::array<Row, kCount> MakeTable() {
    return {{
        {Id::Knight, "Knight", "Tank", "Character1", nullptr, {0, 1, 12, 16}, {}, {0.1f, 0.1f, 0.1f}, nullptr,
         &PM::knight, &PM::knightSkin1, &GC::ghostKnight, nullptr},
        // The group heal grows by half as much per point.
        {Id::Priest, "Priest", "Healer", "Healer", nullptr, {2, 3, 13, 17}, {}, {0.1f, 0.05f, 0.1f}, nullptr,
         &PM::priest, nullptr, &GC::ghostMonk, nullptr},
        {Id::Berserker, "Berserker", "Berserker", "Berserker", nullptr, {4, 5, 14, 18}, {}, {0.1f, 0.1f, 0.1f},
         nullptr, &PM::berserker, nullptr, &GC::ghostBerserker, nullptr},
        {Id::Mage, "Mage", "Mage", "Mage", nullptr, {6, 7, 15, 19}, {}, {0.1f, 0.1f, 0.1f}, nullptr, &PM::mage,
         &PM::fireMageSkin1, &GC::ghostMage, nullptr},
        {Id::Archer, "Archer", "Archer", "Archer", nullptr, {8, 9, 20, 21}, {}, {0.1f, 0.1f, 0.1f}, nullptr,
         &PM::archer, nullptr, &GC::ghostArcher, &PM::archersUnlocked},
        {Id::Monk, "Monk", "Support", "Support", nullptr, {10, 11, 22, 23}, {}, {0.1f, 0.1f, 0.1f}, nullptr,
         &PM::monk, nullptr, &GC::ghostSupport, &PM::monksUnlocked},
        {Id::FrostMage, "Frost Mage", "Frost Mage", "FrostMage", nullptr, {24, 25, 29, 19}, {}, {0.1f, 0.1f, 0.1f},
         nullptr, &PM::frostMage, nullptr, &GC::ghostFrostMage, &PM::frostMagesUnlocked},
        {Id::Paladin, "Paladin", "Paladin", "Paladin", nullptr, {26, 27, 28, 16}, {}, {0.1f, 0.1f, 0.1f}, nullptr,
         &PM::paladin, nullptr, &GC::ghostPaladin, &PM::paladinsUnlocked},
    }};
}

std::array<Row, kCount>& Table() {
    static std::array<Row, kCount> table = MakeTable();
    return table;
}

}  // namespace

void Bind(Id id, const HeroSide& side) {
    Row& row = Table()[static_cast<size_t>(id)];
    row.find = side.find;
    row.multipliers = side.multipliers;
    row.ultimate = side.ultimate;
}

const std::array<Row, kCount>& All() { return Table(); }

const Row& Get(Id id) { return All()[static_cast<size_t>(id)]; }

const Row* ByName(std::string_view className) {
    // Asked every frame by the spell bar: the class texts are measured once.
    static const std::array<std::string_view, kCount> names = [] {
        std::array<std::string_view, kCount> n;
        for (size_t i = 0; i < kCount; ++i) n[i] = All()[i].className;
        return n;
    }();
    for (size_t i = 0; i < kCount; ++i) {
        const std::string_view n = names[i];
        if (n.size() == className.size() && !n.empty() && n[0] == className[0] && n == className) return &All()[i];
    }
    return nullptr;
}

const Row* ByTemplateKey(std::string_view key) {
    for (const Row& row : All())
        if (key == row.templateKey) return &row;
    return nullptr;
}

const Row* Of(const GameObject* hero) {
    if (!hero) return nullptr;
    const Row* found = nullptr;
    for (const Row& row : All())
        if (row.find && row.find(*hero)) found = &row;
    return found;
}

BaseCharacterClass* Component(const GameObject* hero, Id id) {
    const Row& row = Get(id);
    return hero && row.find ? row.find(*hero) : nullptr;
}

Prefab TemplateOf(const Row& row, const PartyManager& pm, bool skins) {
    if (skins && row.skinTemplate) return pm.*row.skinTemplate;
    return pm.*row.classTemplate;
}

}  // namespace heroclass
