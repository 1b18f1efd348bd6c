/*
 * Converts calendar dates and times to ticks counted from 0001-01-01, and reads the system clock
 * as local time on that same scale. The whole seconds pass through the local calendar fields, and
 * the part below a second is added back afterwards.
 */
#include "platform/headless/clocks.h"

#include <chrono>
#include <ctime>

namespace tabby {
namespace {

// Days from 0001-01-01 to the given proleptic Gregorian date.
std::int64_t DaysFromYearOne(int year, int month, int day) {
    // Days since 1970-01-01 (the civil-from-days inverse), then shifted to year 1.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Counting from March (0) to February (11) puts the leap day at the end of the counted year.
    const int mp = (month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t sinceEpoch = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
    constexpr std::int64_t kEpochFromYearOne = 719162;
    // For 1970-01-01, era 4 and doe 135080 give sinceEpoch 0, so the result is 719162.
    return sinceEpoch + kEpochFromYearOne;
}

}  // namespace

std::int64_t LocalTicks(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t seconds = DaysFromYearOne(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return seconds * kTicksPerSecond;
}

std::int64_t SystemWallClock::NowTicks() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto whole = floor<seconds>(now);
    const std::time_t t = system_clock::to_time_t(whole);
    std::tm local{};
    localtime_r(&t, &local);
    const auto fraction = duration_cast<duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(now - whole).count();
    return LocalTicks(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec) +
           fraction;
}

}  // namespace tabby
