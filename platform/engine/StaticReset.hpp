#pragma once
// Class-wide fields of the game register a reset here; every new World runs them all, so
// no state leaks from one test (or one run) to the next.
#include <functional>

namespace detail {
bool RegisterStaticReset(std::function<void()> reset);
void RunStaticResets();
}

#define PB_CONCAT_INNER(a, b) a##b
#define PB_CONCAT(a, b) PB_CONCAT_INNER(a, b)
#define PB_STATIC_RESET(...) \
    static const bool PB_CONCAT(pb_static_reset_, __LINE__) = ::detail::RegisterStaticReset(__VA_ARGS__)
