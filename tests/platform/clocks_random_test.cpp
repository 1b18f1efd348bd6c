// Wall clocks, random sources and the headless frame driver.

#include <gtest/gtest.h>

#include <chrono>

#include "host/runtime.h"
#include "platform/headless/clocks.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/randoms.h"

namespace tabby::test {
namespace {

// The tick values rest on 10,000,000 ticks per second: 1970 lies 719,162 days after year one, and
// 719,162 * 86,400 s gives the constant below. The 2024 pair spans one day and 15 seconds. The
// year 2000 is a leap year although it is a century, so 28 February to 1 March is two days.
TEST(Clocks, LocalTicksCountHundredNanosecondsFromYearOne) {
    EXPECT_EQ(LocalTicks(1, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(LocalTicks(1, 1, 2, 0, 0, 0), 86400 * kTicksPerSecond);
    EXPECT_EQ(LocalTicks(1970, 1, 1, 0, 0, 0), 621355968000000000);
    EXPECT_EQ(LocalTicks(2024, 2, 29, 12, 30, 15) - LocalTicks(2024, 2, 28, 12, 30, 0),
              (86400 + 15) * kTicksPerSecond);
    EXPECT_EQ(LocalTicks(2000, 3, 1, 0, 0, 0) - LocalTicks(2000, 2, 28, 0, 0, 0), 2 * 86400 * kTicksPerSecond);
}

TEST(Clocks, TheSystemClockMovesWithRealTime) {
    SystemWallClock clock;
    const std::int64_t a = clock.NowTicks();
    EXPECT_GT(a, LocalTicks(2020, 1, 1, 0, 0, 0));
    const auto start = std::chrono::steady_clock::now();
    // Spins for 20 ms on the steady clock but asks the wall clock for just 15 ms, which leaves
    // room for the two clocks to differ slightly.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(20)) {
    }
    const std::int64_t b = clock.NowTicks();
    EXPECT_GE(b - a, 15 * kTicksPerSecond / 1000);
}

TEST(Clocks, AManualClockIsSetAndAdvancedByHand) {
    ManualWallClock clock(LocalTicks(2024, 5, 1, 8, 0, 0));
    clock.AdvanceSeconds(90.5);
    // 08:00:00 plus 90.5 s is 08:01:30 and half a second, so fractions must not be dropped.
    EXPECT_EQ(clock.NowTicks(), LocalTicks(2024, 5, 1, 8, 1, 30) + kTicksPerSecond / 2);
    clock.Set(5);
    EXPECT_EQ(clock.NowTicks(), 5);
}

TEST(Randoms, SeededValuesStayInRangeAndCoverIt) {
    SeededRandom random(7);
    int seen[3] = {0, 0, 0};
    // The upper bound is exclusive. With 300 draws over three values, about 100 of each are
    // expected, so a value that never appears points to a wrong range.
    for (int i = 0; i < 300; ++i) {
        const int v = random.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_EQ(random.Range(4, 4), 4);
}

TEST(Randoms, ScriptedValuesComeInOrderClampedToTheRange) {
    ScriptedRandom random;
    random.Queue(2);
    random.Queue(9);
    random.Queue(-4);
    EXPECT_EQ(random.Range(0, 3), 2);
    // The queued 9 is clamped to 3, the largest value below the exclusive bound 4, and the -4 is
    // raised to 1.
    EXPECT_EQ(random.Range(1, 4), 3);
    EXPECT_EQ(random.Range(1, 4), 1);
    EXPECT_EQ(random.Range(1, 4), 1) << "an empty script gives the smallest value";
}

TEST(Headless, RunSecondsRunsEnoughFixedFrames) {
    Runtime runtime;
    HeadlessPlatform platform(runtime, HeadlessOptions{0.02, {540, 960}});
    platform.RunSeconds(0.5);
    EXPECT_EQ(runtime.time().frameCount(), 25);
    EXPECT_NEAR(runtime.time().unscaledTime(), 0.5, 1e-9);
    // 0.5 s at 0.02 s a frame is 25 frames; a request for zero seconds still runs one, giving 26.
    platform.RunSeconds(0);
    EXPECT_EQ(runtime.time().frameCount(), 26);
    EXPECT_EQ(runtime.screenSize(), (Vec2{540, 960}));
}

TEST(Headless, APressedKeyIsDownForOneFrame) {
    class Watcher : public UpdatingComponent {
    public:
        std::vector<bool> back;

    protected:
        void OnUpdate() override { back.push_back(runtime().input().backKeyDown()); }
    };
    Runtime runtime;
    HeadlessPlatform platform(runtime);
    auto* watcher = runtime.CreateObject("ManagerBack")->AddComponent<Watcher>();
    platform.RunFrames(1);
    // Pressed between frames, the key is seen by the next update and gone by the one after, hence
    // false, true, false.
    platform.PressKey(KeyCode::Escape);
    platform.RunFrames(2);
    EXPECT_EQ(watcher->back, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(runtime.input().GetKey(KeyCode::Escape));
}

}  // namespace
}  // namespace tabby::test
