/* test_timer.cpp: timer callbacks on the timer thread: ids, periods without drift, ending and
   removing, the order of timers due at the same tick, adds from callbacks, and the stop. */
#include "GUX.h"
#include "timer/GUX_timer_c.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class Timer : public ::testing::Test {
protected:
    void SetUp() override { GUX_Quit(); }
    void TearDown() override { GUX_Quit(); }
};

template <typename Pred>
bool WaitFor(Pred pred, int ms = 2000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct Counter {
    std::atomic<int> calls{ 0 };
    std::atomic<Uint32> result{ 0 };
    static Uint32 GUXCALL Callback(Uint32 interval, void *param)
    {
        Counter *self = static_cast<Counter *>(param);
        ++self->calls;
        return self->result.load();
    }
};

} // namespace

TEST_F(Timer, FirstAddStartsTheSubsystemWithIdOne)
{
    Counter counter;
    EXPECT_EQ(GUX_AddTimer(1000, Counter::Callback, &counter), 1);
    EXPECT_EQ(GUX_AddTimer(1000, Counter::Callback, &counter), 2);
    GUX_Quit();
    EXPECT_EQ(GUX_AddTimer(1000, Counter::Callback, &counter), 1); /* ids count anew */
}

TEST_F(Timer, ZeroIntervalRunsAtOnceAndZeroResultEnds)
{
    Counter counter;
    const GUX_TimerID id = GUX_AddTimer(0, Counter::Callback, &counter);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(WaitFor([&] { return counter.calls.load() == 1; }, 500));
    GUX_Delay(30);
    EXPECT_EQ(counter.calls.load(), 1);
    EXPECT_FALSE(GUX_RemoveTimer(id)); /* it has ended */
}

TEST_F(Timer, RemoveCancelsOnce)
{
    Counter counter;
    counter.result = 10;
    const GUX_TimerID id = GUX_AddTimer(10, Counter::Callback, &counter);
    ASSERT_TRUE(WaitFor([&] { return counter.calls.load() >= 2; }));
    EXPECT_TRUE(GUX_RemoveTimer(id));
    EXPECT_FALSE(GUX_RemoveTimer(id));
    const int calls = counter.calls.load();
    GUX_Delay(50);
    EXPECT_LE(counter.calls.load(), calls + 1); /* at most a call already under way */
    EXPECT_FALSE(GUX_RemoveTimer(12345));
    EXPECT_FALSE(GUX_RemoveTimer(0));
}

TEST_F(Timer, PeriodDoesNotDriftByTheCallbacksTime)
{
    struct Slow {
        std::vector<Uint32> ticks;
        std::atomic<bool> done{ false };
        static Uint32 GUXCALL Callback(Uint32 interval, void *param)
        {
            Slow *self = static_cast<Slow *>(param);
            self->ticks.push_back(GUX_GetTicks());
            GUX_Delay(8); /* the callback's own time */
            if (self->ticks.size() < 10) {
                return interval;
            }
            self->done = true;
            return 0;
        }
    } slow;
    ASSERT_NE(GUX_AddTimer(20, Slow::Callback, &slow), 0);
    ASSERT_TRUE(WaitFor([&] { return slow.done.load(); }, 3000));
    ASSERT_EQ(slow.ticks.size(), 10u);
    /* Ten calls 20 ms apart: about 180 ms from the first to the last, not 10 x 28. */
    const Uint32 span = slow.ticks.back() - slow.ticks.front();
    EXPECT_GE(span, 175u);
    EXPECT_LT(span, 230u);
}

TEST_F(Timer, TimersDueAtTheSameTick)
{
    /* From inside one callback, A then B are added in the same millisecond (retried until
       they are): both come from one pending list, newest first, so B runs before A. C is
       added in a later pass for the same due tick and runs after both. */
    struct Order {
        std::mutex mutex;
        std::vector<char> ran;
        std::atomic<Uint32> due{ 0 };
        std::atomic<bool> same_tick{ false };
        std::atomic<bool> done{ false };
    };
    static Order *order;
    struct Cb {
        static Uint32 GUXCALL Record(Uint32, void *param)
        {
            std::lock_guard<std::mutex> lock(order->mutex);
            order->ran.push_back(*static_cast<const char *>(param));
            if (order->ran.size() == 3) {
                order->done = true;
            }
            return 0;
        }
        static Uint32 GUXCALL AddAB(Uint32, void *)
        {
            static const char a = 'A', b = 'B';
            const Uint32 before = GUX_GetTicks();
            GUX_AddTimer(60, Record, (void *)&a);
            GUX_AddTimer(60, Record, (void *)&b);
            order->same_tick = GUX_GetTicks() == before;
            order->due = before + 60;
            return 0;
        }
        static Uint32 GUXCALL AddC(Uint32, void *)
        {
            static const char c = 'C';
            GUX_AddTimer(order->due - GUX_GetTicks(), Record, (void *)&c);
            return 0;
        }
    };
    for (int attempt = 0; attempt < 5; ++attempt) {
        Order local;
        order = &local;
        ASSERT_NE(GUX_AddTimer(0, Cb::AddAB, nullptr), 0);
        ASSERT_TRUE(WaitFor([&] { return local.due != 0; }));
        ASSERT_NE(GUX_AddTimer(20, Cb::AddC, nullptr), 0);
        ASSERT_TRUE(WaitFor([&] { return local.done.load(); }));
        if (!local.same_tick) {
            continue;
        }
        EXPECT_EQ(std::string(local.ran.begin(), local.ran.end()), "BAC");
        return;
    }
    GTEST_SKIP() << "no two adds landed in the same millisecond";
}

TEST_F(Timer, AddFromCallbackRunsInTheNextPass)
{
    struct Chain {
        std::atomic<int> step{ 0 };
        std::atomic<Uint32> added_at{ 0 }, ran_at{ 0 };
        static Uint32 GUXCALL Second(Uint32, void *param)
        {
            Chain *self = static_cast<Chain *>(param);
            self->ran_at = GUX_GetTicks();
            self->step = 2;
            return 0;
        }
        static Uint32 GUXCALL First(Uint32, void *param)
        {
            Chain *self = static_cast<Chain *>(param);
            self->added_at = GUX_GetTicks();
            EXPECT_NE(GUX_AddTimer(0, Second, self), 0);
            self->step = 1;
            return 0;
        }
    } chain;
    ASSERT_NE(GUX_AddTimer(5, Chain::First, &chain), 0);
    ASSERT_TRUE(WaitFor([&] { return chain.step.load() == 2; }));
    EXPECT_LE(chain.ran_at - chain.added_at, 5u);
}

TEST_F(Timer, NullCallbackIsRefused)
{
    EXPECT_EQ(GUX_AddTimer(10, nullptr, nullptr), 0);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'callback' is invalid");
}

TEST_F(Timer, AddDuringStopIsRefused)
{
    /* A callback still running when the stop begins tries to add: the subsystem must not
       start again under the stop. */
    struct Late {
        std::atomic<bool> entered{ false };
        std::atomic<int> result{ -1 };
        std::string error;
        static Uint32 GUXCALL Callback(Uint32, void *param)
        {
            Late *self = static_cast<Late *>(param);
            self->entered = true;
            GUX_Delay(100);
            self->result = GUX_AddTimer(10, Callback, self);
            self->error = GUX_GetError();
            return 0;
        }
    } late;
    ASSERT_EQ(GUX_Init(GUX_INIT_TIMER), 0);
    ASSERT_NE(GUX_AddTimer(0, Late::Callback, &late), 0);
    ASSERT_TRUE(WaitFor([&] { return late.entered.load(); }));
    GUX_QuitSubSystem(GUX_INIT_TIMER);
    EXPECT_EQ(late.result.load(), 0);
    EXPECT_EQ(late.error, "Timers are being shut down");
    Counter counter;
    EXPECT_EQ(GUX_AddTimer(1000, Counter::Callback, &counter), 1); /* a clean fresh start */
}

TEST_F(Timer, QuitStopsALazilyStartedTimer)
{
    Counter counter;
    counter.result = 5;
    ASSERT_EQ(GUX_WasInit(GUX_INIT_TIMER), 0u);
    ASSERT_NE(GUX_AddTimer(5, Counter::Callback, &counter), 0);
    ASSERT_TRUE(WaitFor([&] { return counter.calls.load() >= 1; }));
    GUX_Quit();
    const int calls = counter.calls.load();
    GUX_Delay(40);
    EXPECT_EQ(counter.calls.load(), calls);
}

TEST_F(Timer, CallbackMayStopTheTimers)
{
    /* The timer thread cannot wait for itself: it ends the stop once the callback returns,
       and a timer due later does not run. */
    struct Stopper {
        std::atomic<bool> returned{ false };
        static Uint32 GUXCALL Callback(Uint32, void *param)
        {
            GUX_TimerQuit();
            static_cast<Stopper *>(param)->returned = true;
            return 10;
        }
    } stopper;
    Counter after;
    after.result = 10;
    ASSERT_EQ(GUX_Init(GUX_INIT_TIMER), 0);
    ASSERT_NE(GUX_AddTimer(20, Stopper::Callback, &stopper), 0);
    ASSERT_NE(GUX_AddTimer(60, Counter::Callback, &after), 0);
    ASSERT_TRUE(WaitFor([&] { return stopper.returned.load(); }));
    /* A fresh start is refused only while the thread is still finishing the stop. */
    Counter fresh;
    GUX_TimerID id = 0;
    ASSERT_TRUE(WaitFor([&] { return (id = GUX_AddTimer(1000, Counter::Callback, &fresh)) != 0; }));
    EXPECT_EQ(id, 1);
    EXPECT_EQ(after.calls.load(), 0);
}
