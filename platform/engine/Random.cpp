#include "platform/engine/Random.hpp"

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& s : s_) s = SplitMix(x);
}

// xoshiro256**
uint64_t Random::NextBits() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

float Random::Range(float a, float b) {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    uint32_t bits = static_cast<uint32_t>(NextBits() >> 40);
    // a + (b - a) * 1 can round to a neighbour of b: the top draw is b itself, and rounding never
    // carries a draw outside [a, b].
    if (bits == 0xFFFFFFu) return b;
    float t = static_cast<float>(bits) / 16777215.0f;
    float v = a + (b - a) * t;
    float lo = a < b ? a : b, hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}

int32_t Random::Range(int32_t a, int32_t b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int32_t>(a + static_cast<int64_t>(NextBits() % span));
}

int32_t Random::RangeInclusive(int32_t a, int32_t b) {
    if (b < a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    return static_cast<int32_t>(a + static_cast<int64_t>(NextBits() % span));
}
