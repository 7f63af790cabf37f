#pragma once
// The world's seedable random source. Our own mapping from the generator's bits, so a battle
// replays the same on every machine from its seed.
#include <cstdint>

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextBits();
    // Float in [a, b], both ends possible.
    float Range(float a, float b);
    // Integer in [a, b): the upper end is excluded (a when b <= a).
    int32_t Range(int32_t a, int32_t b);
    // Integer in [a, b], for callers that say the upper end is included.
    int32_t RangeInclusive(int32_t a, int32_t b);
    // Float in [0, 1], both ends possible.
    float Value() { return Range(0.0f, 1.0f); }

private:
    uint64_t s_[4]{};
};
