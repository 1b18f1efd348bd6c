#pragma once
// The local wall clock: local date-time as 100-nanosecond ticks since 0001-01-01 00:00.

#include <cstdint>

namespace tabby {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t NowTicks() const = 0;
};

}  // namespace tabby
