/* test_timer_stress.cpp: many threads adding and removing timers while callbacks add more,
   and initialisation cycles with live timers; both end with no timer memory left over. */
#include "GUX.h"
#include "thread/watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>

namespace {

// Shared between the timer callbacks and the test bodies, hence atomic. Once spent it keeps
// falling below zero, so a test has to set it again before it can count on successors.
std::atomic<int> readd_budget{ 0 };
std::atomic<int> callbacks_run{ 0 };

/* Adds a successor while the budget lasts; returns its interval again now and then. */
Uint32 GUXCALL SelfReadding(Uint32 interval, void *param)
{
    ++callbacks_run;
    // fetch_sub gives the value before the subtraction: a budget of 1 still adds one successor, 0
    // adds none.
    if (readd_budget.fetch_sub(1) > 0) {
        GUX_AddTimer(interval % 3, SelfReadding, param); /* 0 while stopping: fine */
    }
    // A non-zero return keeps the timer going. With interval 0 the result is 0 on a fourth call
    // too, so such a timer ends after one run.
    return (callbacks_run.load() % 4 == 0) ? interval : 0;
}

struct Worker {
    unsigned seed;
    int adds = 0, removes_true = 0;
};

int GUXCALL WorkerThread(void *data)
{
    Worker *worker = static_cast<Worker *>(data);
    std::mt19937 random(worker->seed);
    GUX_TimerID ids[32] = {};
    for (int i = 0; i < 3000; ++i) {
        const unsigned slot = random() % 32;
        if (random() % 2) {
            const GUX_TimerID id = GUX_AddTimer(random() % 4, SelfReadding, nullptr);
            if (id != 0) {
                ++worker->adds;
                // An id already in the slot is overwritten without a removal; that timer is left
                // to end by itself or in GUX_Quit.
                ids[slot] = id;
            }
        } else if (ids[slot] != 0) {
            // False is a valid result here: the callback may have returned 0 and ended the timer
            // first.
            worker->removes_true += GUX_RemoveTimer(ids[slot]) ? 1 : 0;
            EXPECT_FALSE(GUX_RemoveTimer(ids[slot])); /* never twice */
            ids[slot] = 0;
        }
    }
    return 0;
}

} // namespace

TEST(TimerStress, ThreadsAddAndRemoveWhileCallbacksReadd)
{
    Watchdog watchdog("TimerStress.ThreadsAddAndRemoveWhileCallbacksReadd", std::chrono::seconds(120));
    GUX_Quit();
    readd_budget = 20000;
    callbacks_run = 0;
    Worker workers[8];
    GUX_Thread *threads[8];
    for (int t = 0; t < 8; ++t) {
        workers[t].seed = 1234u + (unsigned)t;
        threads[t] = GUX_CreateThread(WorkerThread, "TimerStress", &workers[t], nullptr, nullptr);
        ASSERT_NE(threads[t], nullptr) << GUX_GetError();
    }
    for (int t = 0; t < 8; ++t) {
        GUX_WaitThread(threads[t], nullptr);
        EXPECT_GT(workers[t].adds, 0);
        EXPECT_LE(workers[t].removes_true, workers[t].adds);
    }
    GUX_Delay(50);
    EXPECT_GT(callbacks_run.load(), 0);
    GUX_Quit();
}

TEST(TimerStress, InitQuitCyclesWithLiveTimers)
{
    Watchdog watchdog("TimerStress.InitQuitCyclesWithLiveTimers", std::chrono::seconds(120));
    auto cycle = [](int i) {
        readd_budget = 50;
        ASSERT_EQ(GUX_Init(GUX_INIT_TIMER | GUX_INIT_EVENTS), 0) << GUX_GetError();
        for (int t = 0; t < 5; ++t) {
            ASSERT_NE(GUX_AddTimer((Uint32)(t % 3), SelfReadding, nullptr), 0) << GUX_GetError();
        }
        // Waits of 0 to 3 ms against intervals of 0 to 2 ms let GUX_Quit meet the timers at
        // different stages.
        GUX_Delay((Uint32)(i % 4));
        GUX_Quit();
    };
    GUX_Quit();
    cycle(0); /* one-time allocations (this thread's error record and the like) */
    const int baseline = GUX_GetNumAllocations();
    for (int i = 1; i < 60; ++i) {
        cycle(i);
        ASSERT_EQ(GUX_GetNumAllocations(), baseline) << "cycle " << i;
    }
}
