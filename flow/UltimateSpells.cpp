/*
 * Copies the hero-class table into type-erased find/start pairs on the first call and keeps them,
 * so rows a caller adds remain.
 */
#include "flow/UltimateSpells.hpp"

#include "core/HeroClasses.hpp"
#include "battle/BaseCharacterClass.hpp"

std::vector<UltimateSpell>& UltimateSpells() {
    static std::vector<UltimateSpell> table = [] {
        std::vector<UltimateSpell> rows;
        for (const heroclass::Row& row : heroclass::All()) {
            auto find = row.find;
            auto ultimate = row.ultimate;
            rows.push_back({[find](GameObject& o) -> Component* { return find(o); },
                            [ultimate](Component& c, std::vector<bool> crits) {
                                // The cast is unchecked: pass only the component that this row's
                                // find returned.
                                return ultimate(static_cast<BaseCharacterClass&>(c), std::move(crits));
                            }});
        }
        return rows;
    }();
    return table;
}
