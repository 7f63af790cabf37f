#pragma once
// The wall clock: the date and time of the player's world, for what runs on real days (the
// shop's timed refills). Game rules never read it for battle timing; the World's clock does that.
// Tests hand the services a FixedWallClock and move it by hand.
#include <cstdint>

class WallClock {
public:
    virtual ~WallClock() = default;
    // Seconds since 1970-01-01 00:00:00 UTC.
    virtual int64_t UtcNowSeconds() const = 0;
    // How far the player's local time is ahead of UTC at this moment, in seconds (negative west
    // of Greenwich); local time is UtcNowSeconds() + LocalOffsetSeconds().
    virtual int32_t LocalOffsetSeconds() const = 0;
    int64_t LocalNowSeconds() const { return UtcNowSeconds() + LocalOffsetSeconds(); }
};

// The machine's clock and time zone.
class SystemWallClock : public WallClock {
public:
    int64_t UtcNowSeconds() const override;
    int32_t LocalOffsetSeconds() const override;
};

// A clock that stands still until it is moved.
class FixedWallClock : public WallClock {
public:
    explicit FixedWallClock(int64_t utcSeconds = 0, int32_t localOffsetSeconds = 0)
        : utc_(utcSeconds), offset_(localOffsetSeconds) {}
    int64_t UtcNowSeconds() const override { return utc_; }
    int32_t LocalOffsetSeconds() const override { return offset_; }
    void Set(int64_t utcSeconds) { utc_ = utcSeconds; }
    void Advance(int64_t seconds) { utc_ += seconds; }
    void SetLocalOffset(int32_t seconds) { offset_ = seconds; }

private:
    int64_t utc_;
    int32_t offset_;
};
