#pragma once
// Holding back a unit's timed actions, so a test starts each one by hand (or fills one timer).
#include <initializer_list>
#include <utility>

namespace test_support {

// One timed action of T: the timer that fills, and the cooldown (or period) it fills toward.
template <class T>
using Timed = std::pair<float T::*, float T::*>;

// Empties each timer and pushes its cooldown out of reach, so none of these actions comes by
// itself in a test's time. What the unit does that is not listed runs as it would.
template <class T>
T* Quiet(T* unit, std::initializer_list<Timed<T>> actions) {
    for (const auto& [timer, cooldown] : actions) {
        unit->*timer = 0;
        unit->*cooldown = 1000;
    }
    return unit;
}

}  // namespace test_support
