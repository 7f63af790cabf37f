// The seedable random source and the one rounding rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <ostream>
#include <limits>
#include <map>
#include <set>

#include "platform/engine/Math.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/World.hpp"

namespace {

// Checks that random draws repeat exactly from a seed, stay in their ranges and reach both ends,
// and that rounding sends halves to the even neighbour. The range and rounding checks are
// parameterised: a small struct holds one case, PrintTo names it in failure messages and
// INSTANTIATE_TEST_SUITE_P supplies the table. Seeds are fixed throughout, so a failing run fails
// the same way again.
TEST(RandomSource, TheSameSeedGivesTheSameSequence) {
    Random a(1234), b(1234), other(1235);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        uint64_t bits = a.NextBits();
        EXPECT_EQ(bits, b.NextBits());
        // One differing draw in the thousand is enough; single values may coincide.
        differs |= bits != other.NextBits();
    }
    EXPECT_TRUE(differs) << "a neighbouring seed must give another sequence";

    // Both generators are already far into their first sequence, so this also shows that Seed
    // starts over from the new value. Mixing float and int draws checks that both kinds advance
    // the two generators in step.
    a.Seed(77);
    b.Seed(77);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.Range(-5.0f, 5.0f), b.Range(-5.0f, 5.0f));
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    }
}

TEST(RandomSource, AWorldDrawsFromItsSeed) {
    auto seeded = [](uint64_t seed) {
        WorldOptions o;
        o.seed = seed;
        return o;
    };
    World first(seeded(42));
    World second(seeded(42));
    World third(seeded(43));
    std::vector<int32_t> a, b, c;
    for (int i = 0; i < 50; ++i) {
        // The range is wide, a little over a billion values, so fifty equal draws in a row from
        // different seeds are practically out of the question.
        a.push_back(first.random().Range(0, 1 << 30));
        b.push_back(second.random().Range(0, 1 << 30));
        c.push_back(third.random().Range(0, 1 << 30));
    }
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

struct FloatRange {
    float a, b;
};
// Nine significant digits are enough to tell any two floats apart, so a failing case can be copied
// back from the message exactly.
void PrintTo(const FloatRange& r, std::ostream* os) { *os << std::setprecision(9) << "[" << r.a << ", " << r.b << "]"; }

class RandomFloatRange : public testing::TestWithParam<FloatRange> {};

TEST_P(RandomFloatRange, StaysWithinBothEnds) {
    const auto [a, b] = GetParam();
    Random r(99);
    // Each extreme starts at the opposite end, so the draws themselves have to move it.
    float lowest = b, highest = a;
    // With this many draws about 100 are expected in the lowest thousandth of the range and as
    // many in the highest, which the spread checks at the end rely on.
    for (int i = 0; i < 100000; ++i) {
        float v = r.Range(a, b);
        ASSERT_GE(v, a) << "draw " << i;
        ASSERT_LE(v, b) << "draw " << i;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // The draws spread over the whole range, not a corner of it.
    EXPECT_LT(lowest, a + (b - a) * 0.001f);
    EXPECT_GT(highest, b - (b - a) * 0.001f);
}

// Seeds whose first draw has its top 24 bits (the ones the float mapping uses) all set or all
// clear: the mapping's two extremes.
constexpr uint64_t kSeedTopBitsSet = 8280086;
constexpr uint64_t kSeedTopBitsClear = 15115159;

TEST_P(RandomFloatRange, TheMappingReachesBothEndsExactly) {
    const auto [a, b] = GetParam();
    // Shifting a 64-bit draw right by 40 leaves its top 24 bits. If the generator changes, these
    // two checks fail first and say that the seeds no longer produce the extremes.
    ASSERT_EQ(Random(kSeedTopBitsSet).NextBits() >> 40, 0xFFFFFFu);
    ASSERT_EQ(Random(kSeedTopBitsClear).NextBits() >> 40, 0u);

    // New generators are needed because the extreme is only the first draw of each seed.
    Random high(kSeedTopBitsSet), low(kSeedTopBitsClear);
    const float top = high.Range(a, b), bottom = low.Range(a, b);
    // The comparison is exact on purpose: in single precision a + (b - a) can land beside b, so a
    // mapping that only scales and adds may miss the end or pass it.
    EXPECT_EQ(top, b) << std::setprecision(9) << "top draw " << top;
    EXPECT_EQ(bottom, a) << std::setprecision(9) << "bottom draw " << bottom;
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloatRange,
                         testing::Values(FloatRange{0.0f, 1.0f}, FloatRange{0.1f, 0.7f}, FloatRange{-1.0f, 0.1f},
                                         FloatRange{-3.7f, 0.2f}, FloatRange{-100.3f, 0.1f},
                                         FloatRange{0.8f, 1.2f}, FloatRange{-13.9449539f, 6.67024183f},
                                         FloatRange{1000.0f, 1000.5f}));

TEST(RandomSource, ValueIsTheUnitRange) {
    EXPECT_EQ(Random(kSeedTopBitsSet).Value(), 1.0f);
    EXPECT_EQ(Random(kSeedTopBitsClear).Value(), 0.0f);
}

struct IntRangeCase {
    const char* name;
    int32_t a, b;
    bool inclusive;
    std::set<int32_t> expected;  // every value that may come out, each of which must
};

void PrintTo(const IntRangeCase& c, std::ostream* os) { *os << c.name; }

class RandomIntRange : public testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, DrawsEveryAllowedValueAndNothingElse) {
    const IntRangeCase& c = GetParam();
    Random r(7);
    std::map<int32_t, int> seen;
    constexpr int kDraws = 30000;
    // A missing key starts at zero, so the map ends up holding exactly the values that were drawn,
    // each with its count.
    for (int i = 0; i < kDraws; ++i) ++seen[c.inclusive ? r.RangeInclusive(c.a, c.b) : r.Range(c.a, c.b)];
    std::set<int32_t> values;
    for (auto& [v, n] : seen) values.insert(v);
    // Comparing whole sets catches both a value outside the range and an allowed value that never
    // came.
    EXPECT_EQ(values, c.expected);
    // Roughly even: no value drawn more than 10% away from its share.
    const double share = static_cast<double>(kDraws) / static_cast<double>(c.expected.size());
    // For {0, 1, 2} the share is 30000 / 3 = 10000, so each count must lie between 9000 and 11000.
    // With a single allowed value all 30000 draws fall on it and match the share exactly.
    for (auto& [v, n] : seen) {
        EXPECT_GT(n, share * 0.9) << v;
        EXPECT_LT(n, share * 1.1) << v;
    }
}

// A range with nothing in it answers its first argument: Range(5, 5) and Range(5, 2) both give 5.
// The lambda turns each name into part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RandomIntRange,
    testing::Values(IntRangeCase{"UpperEndExcluded", 0, 3, false, {0, 1, 2}},
                    IntRangeCase{"InclusiveIncludesIt", 0, 3, true, {0, 1, 2, 3}},
                    IntRangeCase{"Negative", -3, 2, false, {-3, -2, -1, 0, 1}},
                    IntRangeCase{"NegativeInclusive", -3, -1, true, {-3, -2, -1}},
                    IntRangeCase{"OneWide", 5, 6, false, {5}},
                    IntRangeCase{"Empty", 5, 5, false, {5}},
                    IntRangeCase{"Reversed", 5, 2, false, {5}},
                    IntRangeCase{"InclusiveSingle", 4, 4, true, {4}}),
    [](const testing::TestParamInfo<IntRangeCase>& i) { return i.param.name; });

TEST(RandomSource, IntRangesSpanningTheWholeTypeStayInside) {
    Random r(3);
    // The width of this range, 2^32 - 1, does not fit in int32_t; computed in that type it would
    // overflow.
    constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        int32_t v = r.Range(lo, hi);
        EXPECT_LT(v, hi);
        negative |= v < 0;
        positive |= v > 0;
        (void)r.RangeInclusive(lo, hi);
    }
    // Values of both signs show that the draws are not stuck in one half of the range.
    EXPECT_TRUE(negative && positive);
}

struct RoundCase {
    float value;
    int32_t expected;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << std::setprecision(9) << c.value; }

class Rounding : public testing::TestWithParam<RoundCase> {};

TEST_P(Rounding, NearestWithHalvesToEven) {
    const auto [value, expected] = GetParam();
    EXPECT_EQ(RoundToInt(value), expected) << value;
    // -0.0 equals 0.0 in this comparison, so the sign of a zero result is not checked.
    EXPECT_EQ(RoundHalfEven(value), static_cast<float>(expected)) << value;
}

// 0.49999997 is the float just below one half: adding 0.5 to it in single precision gives exactly
// 1, so rounding by adding and truncating would answer 1 instead of 0. 8388607.5 lies between
// 8388607 and 8388608 and goes to the even one.
INSTANTIATE_TEST_SUITE_P(
    Table, Rounding,
    testing::Values(RoundCase{0.0f, 0}, RoundCase{-0.0f, 0}, RoundCase{0.5f, 0}, RoundCase{1.5f, 2},
                    RoundCase{2.5f, 2}, RoundCase{3.5f, 4}, RoundCase{-0.5f, 0}, RoundCase{-1.5f, -2},
                    RoundCase{-2.5f, -2}, RoundCase{2.4999f, 2}, RoundCase{2.5001f, 3}, RoundCase{-2.4999f, -2},
                    RoundCase{-2.5001f, -3}, RoundCase{0.49999997f, 0}, RoundCase{-0.49999997f, 0},
                    RoundCase{1.0f, 1}, RoundCase{-7.0f, -7}, RoundCase{12.75f, 13}, RoundCase{-12.25f, -12},
                    // The last floats with a half, and whole floats past them.
                    RoundCase{8388606.5f, 8388606}, RoundCase{8388607.5f, 8388608}, RoundCase{-8388607.5f, -8388608},
                    RoundCase{1e7f, 10000000}, RoundCase{10000001.0f, 10000001}, RoundCase{-1e7f, -10000000},
                    RoundCase{16777215.0f, 16777215}, RoundCase{16777216.0f, 16777216},
                    // Out of range saturates: 2^31 is the first float past the top.
                    RoundCase{2147483520.0f, 2147483520}, RoundCase{-2147483648.0f, INT32_MIN}));

TEST(RoundingOutOfRange, TheFirstFloatPastTheTopAndBeyondSaturate) {
    // 2^31 is one more than INT32_MAX, and casting such a float straight to int32_t is undefined
    // in C++, so the range must be checked before the conversion. NaN fails every ordered
    // comparison and is expected to give 0.
    EXPECT_EQ(RoundToInt(2147483648.0f), INT32_MAX);
    EXPECT_EQ(RoundToInt(4294967296.0f), INT32_MAX);
    EXPECT_EQ(RoundToInt(-2147483904.0f), INT32_MIN);
    EXPECT_EQ(RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
