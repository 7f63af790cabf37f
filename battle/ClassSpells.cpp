/*
 * Finds a class's spell set by class string or by the hero component an object carries, handing
 * out references to shared sets rather than copies.
 */
#include "battle/ClassSpells.hpp"

#include "core/HeroClasses.hpp"

namespace {

// Lives as long as the program, so returning a reference to it is valid.
constexpr ClassSpellSet kNone{};

}  // namespace

const ClassSpellSet& ClassSpellsOf(const std::string& className) {
    const heroclass::Row* row = heroclass::ByName(className);
    return row ? row->spells : kNone;
}

const ClassSpellSet& ClassSpellsOf(const GameObject* hero) {
    if (!hero) return kNone;
    // The first hero component found decides, tested in this order.
    using heroclass::Id;
    for (Id id : {Id::Knight, Id::Priest, Id::Berserker, Id::Mage, Id::FrostMage, Id::Archer, Id::Monk, Id::Paladin})
        if (heroclass::Get(id).find(*hero)) return heroclass::Get(id).spells;
    return kNone;
}
