#include "core/HeroClasses.hpp"

#include <utility>

#include "core/GameController.hpp"
#include "core/PartyManager.hpp"
#include "heroes/Archer.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"
#include "platform/engine/GameObject.hpp"

namespace heroclass {

namespace {

template <class Hero>
BaseCharacterClass* FindAs(const GameObject& hero) {
    return hero.GetComponent<Hero>();
}

// A multiplier field of a class component, reached through its base (applied only to an object
// of that class).
template <class Hero, class Owner>
float BaseCharacterClass::*Multiplier(float Owner::*member) {
    return static_cast<float BaseCharacterClass::*>(static_cast<float Hero::*>(member));
}

// A signature routine that takes only multipliers, started without any.
template <class Hero, auto Spell>
Routine UltimateOf(BaseCharacterClass& hero, std::vector<bool>) {
    return (static_cast<Hero&>(hero).*Spell)({});
}

Routine KnightUltimate(BaseCharacterClass& hero, std::vector<bool> crits) {
    // The Knight's Bash takes the ultimate's crit flags.
    return static_cast<Character1&>(hero).Stun(std::move(crits), {});
}

using PM = PartyManager;
using GC = GameController;

// Default spells: first, second, third, passive. The Frost Mage shares the Mage's passive and
// the Paladin the Knight's. The Priest's placeholder is the one named ghostMonk and the Monk's
// ghostSupport.
std::array<Row, kCount> MakeTable() {
    return {{
        {Id::Knight, "Knight", "Tank", "Character1", &FindAs<Character1>, {0, 1, 12, 16},
         {Multiplier<Character1>(&Character1::stunMultiplier), Multiplier<Character1>(&Character1::defendMultiplier),
          Multiplier<Character1>(&Character1::blessingMultiplier)},
         {0.1f, 0.1f, 0.1f}, &KnightUltimate, &PM::knight, &PM::knightSkin1, &GC::ghostKnight, nullptr},
        // The group heal grows by half as much per point.
        {Id::Priest, "Priest", "Healer", "Healer", &FindAs<Healer>, {2, 3, 13, 17},
         {Multiplier<Healer>(&Healer::singleHealMultiplier), Multiplier<Healer>(&Healer::groupHealMultiplier),
          Multiplier<Healer>(&Healer::photonMultiplier)},
         {0.1f, 0.05f, 0.1f}, &UltimateOf<Healer, &Healer::HealGroup>, &PM::priest, nullptr, &GC::ghostMonk, nullptr},
        {Id::Berserker, "Berserker", "Berserker", "Berserker", &FindAs<Berserker>, {4, 5, 14, 18},
         {Multiplier<Berserker>(&Berserker::berserkMultiplier), Multiplier<Berserker>(&Berserker::cleaveMultiplier),
          Multiplier<Berserker>(&Berserker::rageMultiplier)},
         {0.1f, 0.1f, 0.1f}, &UltimateOf<Berserker, &Berserker::BerserkingAttack>, &PM::berserker, nullptr,
         &GC::ghostBerserker, nullptr},
        {Id::Mage, "Mage", "Mage", "Mage", &FindAs<Mage>, {6, 7, 15, 19},
         {Multiplier<Mage>(&Mage::shockMultiplier), Multiplier<Mage>(&Mage::fireballMultiplier),
          Multiplier<Mage>(&Mage::cycloneMultiplier)},
         {0.1f, 0.1f, 0.1f}, &UltimateOf<Mage, &MageBase::Fireball>, &PM::mage, &PM::fireMageSkin1, &GC::ghostMage,
         nullptr},
        {Id::Archer, "Archer", "Archer", "Archer", &FindAs<Archer>, {8, 9, 20, 21},
         {Multiplier<Archer>(&Archer::aimedShotMultiplier), Multiplier<Archer>(&Archer::scatterShotMultiplier),
          Multiplier<Archer>(&Archer::takeCoverMultiplier)},
         {0.1f, 0.1f, 0.1f}, &UltimateOf<Archer, &Archer::ScatterShot>, &PM::archer, nullptr, &GC::ghostArcher,
         &PM::archersUnlocked},
        {Id::Monk, "Monk", "Support", "Support", &FindAs<Support>, {10, 11, 22, 23},
         {Multiplier<Support>(&Support::singleHealMultiplier), Multiplier<Support>(&Support::groupHealMultiplier),
          Multiplier<Support>(&Support::ironFistMultiplier)},
         {0.1f, 0.1f, 0.1f}, &UltimateOf<Support, &Support::SupportBuff>, &PM::monk, nullptr, &GC::ghostSupport,
         &PM::monksUnlocked},
        {Id::FrostMage, "Frost Mage", "Frost Mage", "FrostMage", &FindAs<FrostMage>, {24, 25, 29, 19},
         {Multiplier<FrostMage>(&FrostMage::icicleMultiplier), Multiplier<FrostMage>(&FrostMage::fireballMultiplier),
          Multiplier<FrostMage>(&FrostMage::cycloneMultiplier)},
         {0.1f, 0.1f, 0.1f}, &UltimateOf<FrostMage, &FrostMage::Icicles>, &PM::frostMage, nullptr,
         &GC::ghostFrostMage, &PM::frostMagesUnlocked},
        {Id::Paladin, "Paladin", "Paladin", "Paladin", &FindAs<Paladin>, {26, 27, 28, 16},
         {Multiplier<Paladin>(&Paladin::holySwordMultiplier), Multiplier<Paladin>(&Paladin::protectMultiplier),
          Multiplier<Paladin>(&Paladin::magicBarrierMultiplier)},
         {0.1f, 0.1f, 0.1f}, &UltimateOf<Paladin, &Paladin::HolySword>, &PM::paladin, nullptr, &GC::ghostPaladin,
         &PM::paladinsUnlocked},
    }};
}

}  // namespace

const std::array<Row, kCount>& All() {
    static const std::array<Row, kCount> table = MakeTable();
    return table;
}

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
        if (row.find(*hero)) found = &row;
    return found;
}

BaseCharacterClass* Component(const GameObject* hero, Id id) { return hero ? Get(id).find(*hero) : nullptr; }

Prefab TemplateOf(const Row& row, const PartyManager& pm, bool skins) {
    if (skins && row.skinTemplate) return pm.*row.skinTemplate;
    return pm.*row.classTemplate;
}

BaseCharacterClass* NamedComponentMemo::Of(const GameObject& hero, std::string_view className) {
    if (!haveName_ || className != name_) {
        name_.assign(className);
        named_ = ByName(className);
        haveName_ = true;
    }
    const Row* row = named_;
    if (!row) return nullptr;
    // The row's component is the first hero component whenever that one is of the row's class:
    // a first component found to be of the row's class stays the answer while it is the first.
    BaseCharacterClass* first = first_.Of(&hero);
    // A live first component is the one the kept handle names exactly when the handles match.
    if (first && row == row_ && unit_ == Ref<BaseCharacterClass>(first)) return first;
    BaseCharacterClass* unit = row->find(hero);
    row_ = unit && unit == first ? row : nullptr;
    unit_ = row_ ? first : nullptr;
    return unit;
}

}  // namespace heroclass
