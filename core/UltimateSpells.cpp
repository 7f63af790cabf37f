/*
 * Builds one shared table that pairs, for each hero class, a finder for its component on an object
 * with a starter for its signature routine. A caller runs the finder first and hands the component
 * it returned to the starter of the same row. The starter casts without a check, so a component
 * from another row must not reach it.
 */
#include "core/UltimateSpells.hpp"

#include <utility>

#include "heroes/Archer.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Healer.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"

namespace {

// A row for a class whose signature routine takes only multipliers (started without any).
template <class Hero, class Base, Routine (Base::*Spell)(std::vector<float>)>
UltimateSpell MultiplierRow() {
    // Base is named apart from Hero because a pointer to an inherited method has the base class's
    // type, as with Mage and MageBase::Fireball. The crit flags are dropped here.
    return {[](GameObject& o) -> Component* { return o.GetComponent<Hero>(); },
            [](Component& c, std::vector<bool>) { return (static_cast<Hero&>(c).*Spell)({}); }};
}

}  // namespace

std::vector<UltimateSpell>& UltimateSpells() {
    static std::vector<UltimateSpell> table = [] {
        return std::vector<UltimateSpell>{
            // The Knight's Bash takes the ultimate's crit flags.
            {[](GameObject& o) -> Component* { return o.GetComponent<Character1>(); },
             [](Component& c, std::vector<bool> crits) { return static_cast<Character1&>(c).Stun(std::move(crits), {}); }},
            MultiplierRow<Healer, Healer, &Healer::HealGroup>(),
            MultiplierRow<Berserker, Berserker, &Berserker::BerserkingAttack>(),
            MultiplierRow<Mage, MageBase, &MageBase::Fireball>(),
            MultiplierRow<Archer, Archer, &Archer::ScatterShot>(),
            MultiplierRow<Support, Support, &Support::SupportBuff>(),
            MultiplierRow<FrostMage, FrostMage, &FrostMage::Icicles>(),
            MultiplierRow<Paladin, Paladin, &Paladin::HolySword>(),
        };
    }();
    return table;
}
