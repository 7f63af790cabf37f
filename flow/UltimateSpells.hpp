#pragma once
// The signature spell each hero class casts in the party's ultimate, one row per row of the
// hero-class table and in its order. The routines belong to the hero classes and run on the
// game controller; only the Knight's takes the crit flags, and none takes multipliers.
#include <functional>
#include <vector>

#include "platform/engine/GameObject.hpp"

struct UltimateSpell {
    // The class's component on a hero, or nullptr.
    std::function<Component*(GameObject&)> find;
    // The class's signature routine, not yet started.
    std::function<Routine(Component&, std::vector<bool> crits)> start;
};

// The table; tests may add rows for their own classes.
std::vector<UltimateSpell>& UltimateSpells();
