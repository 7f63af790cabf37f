#pragma once
// The four spells a hero class starts with, by spell ID: two defaults for the spell bar, a third
// spell and a passive one. The hero-class table carries one per class.
#include <cstdint>

struct ClassSpellSet {
    int32_t defaultSpell1 = 0;
    int32_t defaultSpell2 = 0;
    int32_t thirdSpell = 0;
    int32_t passiveSpell = 0;
};
