/* test_sync.cpp: recursive mutexes, semaphores and condition variables, with the stress runs
   that must finish without a hang or a sanitizer report. */
#include "GUX.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

TEST(Sync, NullObjects)
{
    GUX_mutex *m = GUX_CreateMutex();
    struct Call {
        int (*fn)(GUX_mutex *);
        int result;
        const char *message;
    };
    const Call calls[] = {
        {[](GUX_mutex *) { return GUX_LockMutex(nullptr); }, -1, "Passed a NULL mutex"},
        {[](GUX_mutex *) { return GUX_TryLockMutex(nullptr); }, -1, "Passed a NULL mutex"},
        {[](GUX_mutex *) { return GUX_UnlockMutex(nullptr); }, -1, "Passed a NULL mutex"},
        {[](GUX_mutex *) { return GUX_SemWait(nullptr); }, -1, "Passed a NULL sem"},
        {[](GUX_mutex *) { return GUX_SemTryWait(nullptr); }, -1, "Passed a NULL sem"},
        {[](GUX_mutex *) { return GUX_SemWaitTimeout(nullptr, 5); }, -1, "Passed a NULL sem"},
        {[](GUX_mutex *) { return GUX_SemPost(nullptr); }, -1, "Passed a NULL sem"},
        {[](GUX_mutex *) { return (int)GUX_SemValue(nullptr); }, 0, "Passed a NULL sem"},
        {[](GUX_mutex *) { return GUX_CondSignal(nullptr); }, -1, "Passed a NULL condition variable"},
        {[](GUX_mutex *) { return GUX_CondBroadcast(nullptr); }, -1, "Passed a NULL condition variable"},
        {[](GUX_mutex *m) { return GUX_CondWait(nullptr, m); }, -1, "Passed a NULL condition variable"},
        {[](GUX_mutex *m) { return GUX_CondWaitTimeout(nullptr, m, 1); }, -1, "Passed a NULL condition variable"},
    };
    for (const Call &c : calls) {
        GUX_ClearError();
        EXPECT_EQ(c.fn(m), c.result);
        EXPECT_STREQ(GUX_GetError(), c.message);
    }
    GUX_DestroyMutex(m);
    GUX_DestroyMutex(nullptr);
    GUX_DestroySemaphore(nullptr);
    GUX_DestroyCond(nullptr);
}

TEST(Mutex, RecursiveAndExclusive)
{
    GUX_mutex *m = GUX_CreateMutex();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(GUX_LockMutex(m), 0);
    ASSERT_EQ(GUX_LockMutex(m), 0);
    auto other_try = [m] {
        int r = -2;
        std::thread t([&] {
            r = GUX_TryLockMutex(m);
            if (r == 0) {
                GUX_UnlockMutex(m);
            }
        });
        t.join();
        return r;
    };
    EXPECT_EQ(other_try(), GUX_MUTEX_TIMEDOUT);
    EXPECT_EQ(GUX_UnlockMutex(m), 0);
    EXPECT_EQ(other_try(), GUX_MUTEX_TIMEDOUT); /* still held once */
    EXPECT_EQ(GUX_UnlockMutex(m), 0);
    EXPECT_EQ(other_try(), 0);
    EXPECT_EQ(GUX_TryLockMutex(m), 0);
    EXPECT_EQ(GUX_UnlockMutex(m), 0);
    GUX_DestroyMutex(m);
}

TEST(Semaphore, CountsAndTimeouts)
{
    GUX_sem *sem = GUX_CreateSemaphore(0);
    ASSERT_NE(sem, nullptr);
    EXPECT_EQ(GUX_SemTryWait(sem), GUX_MUTEX_TIMEDOUT);
    EXPECT_EQ(GUX_SemPost(sem), 0);
    EXPECT_EQ(GUX_SemPost(sem), 0);
    EXPECT_EQ(GUX_SemWait(sem), 0);
    EXPECT_EQ(GUX_SemValue(sem), 1u);
    EXPECT_EQ(GUX_SemWaitTimeout(sem, 0), 0);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(GUX_SemWaitTimeout(sem, 30), GUX_MUTEX_TIMEDOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(29));
    GUX_DestroySemaphore(sem);

    sem = GUX_CreateSemaphore(3);
    ASSERT_NE(sem, nullptr);
    EXPECT_EQ(GUX_SemValue(sem), 3u);
    GUX_DestroySemaphore(sem);
}

/* Producers post, consumers take with 1 ms time-outs: every post is taken exactly once. */
TEST(SemaphoreStress, ProducerConsumerWithShortTimeouts)
{
    Watchdog watchdog("ProducerConsumerWithShortTimeouts", std::chrono::seconds(30));
    constexpr int kProducers = 4, kConsumers = 4, kPerProducer = 5000;
    GUX_sem *sem = GUX_CreateSemaphore(0);
    ASSERT_NE(sem, nullptr);
    std::atomic<int> taken{0}, timeouts{0}, errors{0};
    std::atomic<bool> producing{true};
    std::vector<std::thread> threads;
    for (int c = 0; c < kConsumers; ++c) {
        threads.emplace_back([&] {
            for (;;) {
                int r = GUX_SemWaitTimeout(sem, 1);
                if (r == 0) {
                    taken.fetch_add(1);
                } else if (r == GUX_MUTEX_TIMEDOUT) {
                    timeouts.fetch_add(1);
                    if (!producing.load() && taken.load() == kProducers * kPerProducer) {
                        return;
                    }
                } else {
                    errors.fetch_add(1);
                    return;
                }
            }
        });
    }
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                GUX_SemPost(sem);
                if ((i + p) % 500 == 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2)); /* let time-outs happen */
                }
            }
        });
    }
    for (auto &t : producers) {
        t.join();
    }
    producing = false;
    for (auto &t : threads) {
        t.join();
    }
    EXPECT_EQ(errors.load(), 0);
    EXPECT_EQ(taken.load(), kProducers * kPerProducer);
    EXPECT_EQ(GUX_SemValue(sem), 0u);
    EXPECT_GT(timeouts.load(), 0);
    GUX_DestroySemaphore(sem);
}

TEST(Cond, SignalWithoutWaitersLeavesNothingBehind)
{
    GUX_cond *cond = GUX_CreateCond();
    GUX_mutex *m = GUX_CreateMutex();
    ASSERT_NE(cond, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GUX_CondSignal(cond), 0);
    EXPECT_EQ(GUX_CondBroadcast(cond), 0);
    GUX_LockMutex(m);
    EXPECT_EQ(GUX_CondWaitTimeout(cond, m, 0), GUX_MUTEX_TIMEDOUT);
    EXPECT_EQ(GUX_CondWaitTimeout(cond, m, 10), GUX_MUTEX_TIMEDOUT);
    EXPECT_EQ(GUX_TryLockMutex(m), 0); /* held again on return (recursively) */
    GUX_UnlockMutex(m);
    GUX_UnlockMutex(m);
    GUX_DestroyCond(cond);
    GUX_DestroyMutex(m);
}

TEST(Cond, SignalWakesAWaiter)
{
    Watchdog watchdog("SignalWakesAWaiter", std::chrono::seconds(20));
    GUX_cond *cond = GUX_CreateCond();
    GUX_mutex *m = GUX_CreateMutex();
    bool ready = false; /* guarded by m */
    std::thread waiter([&] {
        GUX_LockMutex(m);
        while (!ready) {
            EXPECT_EQ(GUX_CondWait(cond, m), 0);
        }
        GUX_UnlockMutex(m);
    });
    GUX_LockMutex(m);
    ready = true;
    GUX_UnlockMutex(m);
    /* Signal until the waiter has gone: a signal before it waits is (rightly) lost. */
    std::atomic<bool> gone{false};
    std::thread joiner([&] {
        waiter.join();
        gone = true;
    });
    while (!gone) {
        GUX_CondSignal(cond);
        std::this_thread::yield();
    }
    joiner.join();
    GUX_DestroyCond(cond);
    GUX_DestroyMutex(m);
}

/* Waiters with 0-2 ms time-outs under storms of signals and broadcasts. A waiter whose time
   runs out while another takes the only post must not wait again holding the counters' lock:
   that hangs the waiter, the woken waiter and the signaller together. */
TEST(CondStress, ShortTimeoutsUnderSignalAndBroadcastStorms)
{
    Watchdog watchdog("ShortTimeoutsUnderSignalAndBroadcastStorms", std::chrono::seconds(30));
    constexpr int kWaiters = 16, kSignallers = 3;
    GUX_cond *cond = GUX_CreateCond();
    GUX_mutex *m = GUX_CreateMutex();
    ASSERT_NE(cond, nullptr);
    ASSERT_NE(m, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<long> woken{0}, timedout{0}, errors{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWaiters; ++w) {
        threads.emplace_back([&, w] {
            std::minstd_rand rng(w + 1);
            while (!stop.load()) {
                GUX_LockMutex(m);
                int r = GUX_CondWaitTimeout(cond, m, rng() % 3);
                GUX_UnlockMutex(m);
                if (r == 0) {
                    woken.fetch_add(1);
                } else if (r == GUX_MUTEX_TIMEDOUT) {
                    timedout.fetch_add(1);
                } else {
                    errors.fetch_add(1);
                }
            }
        });
    }
    for (int s = 0; s < kSignallers; ++s) {
        threads.emplace_back([&, s] {
            std::minstd_rand rng(100 + s);
            while (!stop.load()) {
                if (rng() % 4 == 0) {
                    GUX_CondBroadcast(cond);
                } else {
                    GUX_CondSignal(cond);
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); /* the run's length, not a wait for a condition */
    stop = true;
    for (auto &t : threads) {
        t.join();
    }
    EXPECT_EQ(errors.load(), 0);
    EXPECT_GT(woken.load(), 0);
    EXPECT_GT(timedout.load(), 0);
    GUX_DestroyCond(cond);
    GUX_DestroyMutex(m);
}
