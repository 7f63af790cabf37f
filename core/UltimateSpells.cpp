#include "core/UltimateSpells.hpp"

std::vector<UltimateSpell>& UltimateSpells() {
    static std::vector<UltimateSpell> table = [] {
        std::vector<UltimateSpell> rows;
        return rows;
    }();
    return table;
}
