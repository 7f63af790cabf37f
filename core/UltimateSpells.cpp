#include "core/UltimateSpells.hpp"

#include "heroes/Berserker.hpp"
#include "heroes/Paladin.hpp"
#include "heroes/Support.hpp"

std::vector<UltimateSpell>& UltimateSpells() {
    static std::vector<UltimateSpell> table = [] {
        std::vector<UltimateSpell> rows;
        rows.push_back({[](GameObject& o) -> Component* { return o.GetComponent<Berserker>(); },
                        [](Component& c, std::vector<bool>) { return static_cast<Berserker&>(c).BerserkingAttack({}); }});
        rows.push_back({[](GameObject& o) -> Component* { return o.GetComponent<Support>(); },
                        [](Component& c, std::vector<bool>) { return static_cast<Support&>(c).SupportBuff({}); }});
        rows.push_back({[](GameObject& o) -> Component* { return o.GetComponent<Paladin>(); },
                        [](Component& c, std::vector<bool>) { return static_cast<Paladin&>(c).HolySword({}); }});
        return rows;
    }();
    return table;
}
