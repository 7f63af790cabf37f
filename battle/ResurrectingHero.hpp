#pragma once
// A hero who can raise a fallen ally once a battle (the Priest). The battle reads it through
// this base: a hero's death counts the party's resurrections by its flag, the party's aura
// display hands one to it, and a revive another peer asks for is taken only against one it has
// begun.
#include <cstdint>

#include "battle/BaseCharacterClass.hpp"

class ResurrectingHero : public BaseCharacterClass {
public:
    // The hero still holds its once-per-battle resurrection.
    bool canStillRessurect = false;
    // Set by the aura display: resurrect a fallen ally at the next free frame.
    bool waitingToRessurect = false;

    // Spends one revive of a resurrection this hero has begun; false when none is left. A
    // revive from another peer is accepted only against one.
    bool TakeRevive() {
        if (revivesGranted_ <= 0) return false;
        --revivesGranted_;
        return true;
    }

protected:
    // Revives of the resurrections begun and not yet spent.
    int revivesGranted_ = 0;
};
