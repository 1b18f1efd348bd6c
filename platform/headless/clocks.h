#pragma once
// Wall clocks: the system's local time, and one that tests set and advance by hand.

#include <cstdint>

#include "host/wall_clock.h"

namespace tabby {

class SystemWallClock : public WallClock {
public:
    std::int64_t NowTicks() const override;
};

class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(std::int64_t ticks = 0) : ticks_(ticks) {}
    std::int64_t NowTicks() const override { return ticks_; }
    void Set(std::int64_t ticks) { ticks_ = ticks; }
    void AdvanceSeconds(double seconds) { ticks_ += static_cast<std::int64_t>(seconds * kTicksPerSecond); }

private:
    std::int64_t ticks_;
};

// Ticks of a local calendar date and time (proleptic Gregorian, year 1..9999).
std::int64_t LocalTicks(int year, int month, int day, int hour, int minute, int second);

}  // namespace tabby
