/* test_ticks.cpp: the tick counter, the performance counter, sleeping and the system timer
   period set through "GUX_TIMER_RESOLUTION". */
#include "GUX.h"
#include "timer/GUX_timer_c.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(Ticks, CounterDeltaToMilliseconds)
{
    struct Case {
        Uint64 delta, frequency, expected;
    };
    constexpr Uint64 kDay = 86400;
    const Case cases[] = {
        { 0, 1000, 0 },
        { 999, 1000, 999 },
        { 1, 3, 333 },
        { 3000000000ull, 3000000000ull, 1000 },
        { 2999999999ull, 3000000000ull, 999 },
        /* 80 days of a 3 GHz counter: delta * 1000 no longer fits in 64 bits. */
        { 80 * kDay * 3000000000ull, 3000000000ull, 80 * kDay * 1000 },
        /* Either side of the largest delta whose product with 1000 still fits. */
        { 18446744073709551ull, 1000, 18446744073709551ull },
        { 18446744073709552ull, 1000, 18446744073709552ull },
        { 10000000ull * 1000000000000ull + 5000000ull, 10000000ull, 1000000000000000ull + 500 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GUX_CounterToMS(c.delta, c.frequency), c.expected) << c.delta << " / " << c.frequency;
    }
}

TEST(Ticks, RestartFromZeroAfterQuitAndGrow)
{
    GUX_Quit();
    const Uint32 first = GUX_GetTicks();
    EXPECT_LT(first, 50u);
    Uint32 last = first;
    for (int i = 0; i < 1000; ++i) {
        const Uint32 now = GUX_GetTicks();
        EXPECT_GE(now, last);
        last = now;
    }
}

TEST(Ticks, DelaySleepsAtLeastAsLong)
{
    const Uint64 frequency = GUX_GetPerformanceFrequency();
    ASSERT_NE(frequency, 0u);
    const Uint64 before = GUX_GetPerformanceCounter();
    const Uint32 ticks_before = GUX_GetTicks();
    GUX_Delay(30);
    const Uint64 elapsed = GUX_GetPerformanceCounter() - before;
    EXPECT_GE(elapsed * 1000, 30 * frequency);
    EXPECT_GE(GUX_GetTicks() - ticks_before, 29u); /* both tick values are truncated */
    EXPECT_LT(elapsed, 5 * frequency);
}

TEST(Ticks, ResolutionHint)
{
    GUX_Quit();
    EXPECT_EQ(GUX_GetTimerPeriod(), 0u);
    GUX_GetTicks();
    EXPECT_EQ(GUX_GetTimerPeriod(), 1u); /* unset: 1 ms from the first use */
    ASSERT_TRUE(GUX_SetHint(GUX_HINT_TIMER_RESOLUTION, "5"));
    EXPECT_EQ(GUX_GetTimerPeriod(), 5u);
    ASSERT_TRUE(GUX_SetHint(GUX_HINT_TIMER_RESOLUTION, "0"));
    EXPECT_EQ(GUX_GetTimerPeriod(), 0u);
    ASSERT_TRUE(GUX_SetHint(GUX_HINT_TIMER_RESOLUTION, ""));
    EXPECT_EQ(GUX_GetTimerPeriod(), 1u);
    GUX_Quit();
    EXPECT_EQ(GUX_GetTimerPeriod(), 0u); /* released by the stop */

    /* A zero period in force before the first use leaves nothing to release. */
    ASSERT_TRUE(GUX_SetHint(GUX_HINT_TIMER_RESOLUTION, "0"));
    GUX_Delay(1);
    EXPECT_EQ(GUX_GetTimerPeriod(), 0u);
    GUX_Quit();
}

TEST(Ticks, FirstUseFromManyThreadsAtOnce)
{
    GUX_Quit();
    std::atomic<bool> go{ false };
    std::atomic<int> bad{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&] {
            while (!go.load()) {
            }
            if (GUX_GetTicks() > 1000) { /* a tick read against an unset base */
                ++bad;
            }
        });
    }
    go = true;
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(GUX_GetTimerPeriod(), 1u);
    GUX_Quit();
}
