#include "core/UltimateSpells.hpp"

#include "heroes/Archer.hpp"
#include "heroes/Berserker.hpp"
#include "heroes/FrostMage.hpp"
#include "heroes/Mage.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"

namespace {

// A row for a class whose signature routine takes only multipliers (started without any).
template <class Hero, Routine (Hero::*Spell)(std::vector<float>)>
UltimateSpell MultiplierRow() {
    return {[](GameObject& o) -> Component* { return o.GetComponent<Hero>(); },
            [](Component& c, std::vector<bool>) { return (static_cast<Hero&>(c).*Spell)({}); }};
}

}  // namespace

std::vector<UltimateSpell>& UltimateSpells() {
    static std::vector<UltimateSpell> table = [] {
        return std::vector<UltimateSpell>{
            MultiplierRow<Berserker, &Berserker::BerserkingAttack>(),
            MultiplierRow<Mage, &Mage::Fireball>(),
            MultiplierRow<Archer, &Archer::ScatterShot>(),
            MultiplierRow<Support, &Support::SupportBuff>(),
            MultiplierRow<FrostMage, &FrostMage::Icicles>(),
            MultiplierRow<Paladin, &Paladin::HolySword>(),
        };
    }();
    return table;
}
