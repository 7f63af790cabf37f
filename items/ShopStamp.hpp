#pragma once
// The stored form of the shop's shipment time: the decimal text of a signed 64-bit number
// whose top bit marks a local time and whose low 62 bits count 100-nanosecond ticks since
// 0001-01-01 00:00 UTC. "0" (and an empty or unreadable text) reads as the earliest time, for
// which a shipment is always due.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/WallClock.hpp"

namespace shopstamp {
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
// Ticks from 0001-01-01 to 1970-01-01.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

int64_t TicksOf(WallClock::TimePoint utc);
WallClock::TimePoint TimeOf(int64_t utcTicks);

// The stamp text of a UTC instant, marked as local time.
std::string Encode(WallClock::TimePoint utc);
// The UTC tick count a stamp text holds; nullopt for a text that is not a 64-bit number.
std::optional<int64_t> DecodeTicks(const std::string& text);

// Whether a shipment drawn at stampTicks is due at nowTicks after refillMinutes. A stamp later
// than now (the device's clock was moved back) is due at once.
bool Due(int64_t stampTicks, int64_t nowTicks, int32_t refillMinutes);
// Seconds until the next shipment, never below 0.
int64_t SecondsLeft(int64_t stampTicks, int64_t nowTicks, int32_t refillMinutes);
// The countdown label: "New Items: " and hours:minutes:seconds, or minutes:seconds under an
// hour, stopping at 0:00.
std::string CountdownText(int64_t secondsLeft);
}  // namespace shopstamp
