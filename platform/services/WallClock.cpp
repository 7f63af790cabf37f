/*
 * Reads the system clock, rounded down to whole seconds, and takes the zone offset from the C
 * library's local time, daylight saving included.
 */
#include "platform/services/WallClock.hpp"

#include <ctime>

WallClock::TimePoint WallClock::UtcNow() const {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

std::chrono::seconds WallClock::LocalOffset() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}
