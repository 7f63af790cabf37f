#include "core/UltimateSpells.hpp"

#include <utility>

#include "heroes/Berserker.hpp"
#include "heroes/Character1.hpp"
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
            // The Knight's Bash takes the ultimate's crit flags and no multipliers.
            {[](GameObject& o) -> Component* { return o.GetComponent<Character1>(); },
             [](Component& c, std::vector<bool> crits) { return static_cast<Character1&>(c).Stun(std::move(crits), {}); }},
            MultiplierRow<Berserker, &Berserker::BerserkingAttack>(),
            MultiplierRow<Support, &Support::SupportBuff>(),
            MultiplierRow<Paladin, &Paladin::HolySword>(),
        };
    }();
    return table;
}
