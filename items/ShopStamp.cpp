/*
 * Converts shipment times between clock instants, tick counts and the stored text, and works out
 * from tick counts when a shipment is due and what the countdown reads. Encode and DecodeTicks
 * must keep the same bit layout. No state is held here; callers pass in the current time.
 */
#include "items/ShopStamp.hpp"

#include <charconv>

namespace shopstamp {
namespace {
constexpr uint64_t kLocalKind = uint64_t{1} << 63;
constexpr uint64_t kKindBits = uint64_t{3} << 62;
constexpr int64_t kLow62 = (int64_t{1} << 62) - 1;
constexpr int64_t k2To62 = int64_t{1} << 62;
}  // namespace

int64_t TicksOf(WallClock::TimePoint utc) {
    return kUnixEpochTicks + static_cast<int64_t>(utc.time_since_epoch().count()) * kTicksPerSecond;
}

WallClock::TimePoint TimeOf(int64_t utcTicks) {
    return WallClock::TimePoint(std::chrono::seconds((utcTicks - kUnixEpochTicks) / kTicksPerSecond));
}

// The local mark is the sign bit, so the text is a negative number: 1970-01-01 00:00, tick
// 621355968000000000, becomes "-8602016068854775808".
std::string Encode(WallClock::TimePoint utc) {
    int64_t ticks = TicksOf(utc);
    if (ticks < 0) ticks += k2To62;
    const uint64_t bits = (static_cast<uint64_t>(ticks) & ~kKindBits) | kLocalKind;
    return std::to_string(static_cast<int64_t>(bits));
}

std::optional<int64_t> DecodeTicks(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be consumed, so "12x" is refused too.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    const uint64_t bits = static_cast<uint64_t>(value);
    int64_t ticks = static_cast<int64_t>(bits & static_cast<uint64_t>(kLow62));
    if (bits & kLocalKind) {
        // Undoes Encode's wrap for times up to a day before tick 0: tick -1 is stored as 2^62 - 1
        // and comes back as -1.
        if (ticks > kLow62 - kTicksPerDay) ticks -= k2To62;
    }
    return ticks;
}

bool Due(int64_t stampTicks, int64_t nowTicks, int32_t refillMinutes) {
    if (stampTicks > nowTicks) return true;
    // Strictly greater: with a refill of one minute, 600000000 ticks, the shipment is due from
    // tick 600000001 on. The widening comes before the product, which could overflow 32 bits.
    return nowTicks - stampTicks > static_cast<int64_t>(refillMinutes) * 60 * kTicksPerSecond;
}

int64_t SecondsLeft(int64_t stampTicks, int64_t nowTicks, int32_t refillMinutes) {
    if (stampTicks > nowTicks) return 0;
    const int64_t dueTicks = stampTicks + static_cast<int64_t>(refillMinutes) * 60 * kTicksPerSecond;
    const int64_t left = (dueTicks - nowTicks) / kTicksPerSecond;
    return left > 0 ? left : 0;
}

std::string CountdownText(int64_t secondsLeft) {
    if (secondsLeft < 0) secondsLeft = 0;
    const int64_t hours = secondsLeft / 3600;
    // 3725 seconds read 1:02:05, and 65 read 1:05.
    const int64_t minutes = secondsLeft / 60 % 60;
    const int64_t seconds = secondsLeft % 60;
    auto two = [](int64_t v) {
        std::string text = std::to_string(v);
        if (v < 10) text.insert(text.begin(), '0');
        return text;
    };
    if (hours > 0) return "New Items: " + std::to_string(hours) + ":" + two(minutes) + ":" + two(seconds);
    return "New Items: " + std::to_string(minutes) + ":" + two(seconds);
}
}  // namespace shopstamp
