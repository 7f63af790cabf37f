#pragma once
// The device's calendar clock: the instant now in UTC and the local time zone's offset from
// UTC. Game rules that wait for real time (the shop's refill) ask this service, never the
// system clock directly, so tests can set the time.
#include <chrono>
#include <cstdint>

class WallClock {
public:
    using TimePoint = std::chrono::sys_time<std::chrono::seconds>;
    virtual ~WallClock() = default;
    virtual TimePoint UtcNow() const;
    // Local time minus UTC, as the device's time zone has it now.
    virtual std::chrono::seconds LocalOffset() const;
};

// A clock that stands where a test puts it.
class SettableWallClock : public WallClock {
public:
    TimePoint now{};
    std::chrono::seconds offset{0};
    TimePoint UtcNow() const override { return now; }
    std::chrono::seconds LocalOffset() const override { return offset; }
};
