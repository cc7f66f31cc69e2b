/* bench_thread.cpp: atomics, mutexes, semaphore and condition-variable ping-pong, and thread
   start-up, each beside its standard-library counterpart. */
#include "GUX.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

/* ---- atomic add ---- */

static void BM_GUX_AtomicAdd(benchmark::State &state)
{
    // The body runs once in each benchmark thread, so the cell is static to make all four threads
    // hit the same one.
    static GUX_atomic_t cell;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GUX_AtomicAdd(&cell, 1));
    }
}
BENCHMARK(BM_GUX_AtomicAdd)->Threads(1)->Threads(4);

static void BM_std_atomic_fetch_add(benchmark::State &state)
{
    static std::atomic<int> cell;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cell.fetch_add(1));
    }
}
BENCHMARK(BM_std_atomic_fetch_add)->Threads(1)->Threads(4);

/* ---- mutex lock and unlock: Threads(1) uncontended, Threads(4) contended ---- */

static GUX_mutex *shared_mutex = GUX_CreateMutex();
// Kept outside the function for the same reason: a local mutex would give each thread its own lock
// and no contention.
static std::mutex shared_std_mutex;

static void BM_GUX_LockUnlock(benchmark::State &state)
{
    for (auto _ : state) {
        GUX_LockMutex(shared_mutex);
        GUX_UnlockMutex(shared_mutex);
    }
}
BENCHMARK(BM_GUX_LockUnlock)->Threads(1)->Threads(4);

static void BM_std_mutex_LockUnlock(benchmark::State &state)
{
    for (auto _ : state) {
        shared_std_mutex.lock();
        shared_std_mutex.unlock();
    }
}
BENCHMARK(BM_std_mutex_LockUnlock)->Threads(1)->Threads(4);

/* ---- ping-pong between two threads: one round trip per iteration ---- */

static void BM_GUX_SemPingPong(benchmark::State &state)
{
    // Both counts start at 0, so each side blocks until the other posts.
    GUX_sem *ping = GUX_CreateSemaphore(0);
    GUX_sem *pong = GUX_CreateSemaphore(0);
    std::atomic<bool> stop{false};
    std::thread partner([&] {
        for (;;) {
            GUX_SemWait(ping);
            // The load can be relaxed because the flag is set before the post that wakes this
            // thread, and the semaphore provides the ordering.
            if (stop.load(std::memory_order_relaxed)) {
                break;
            }
            GUX_SemPost(pong);
        }
    });
    for (auto _ : state) {
        GUX_SemPost(ping);
        GUX_SemWait(pong);
    }
    // The flag must be set before the last post. In the other order the partner could wake, read
    // false, post pong and wait on ping for good, and join would never return.
    stop = true;
    GUX_SemPost(ping);
    partner.join();
    GUX_DestroySemaphore(ping);
    GUX_DestroySemaphore(pong);
}
// Wall-clock time is used because much of a round trip is spent blocked or in the partner, which
// this thread's CPU time would miss.
BENCHMARK(BM_GUX_SemPingPong)->UseRealTime();

static void BM_GUX_CondPingPong(benchmark::State &state)
{
    GUX_mutex *m = GUX_CreateMutex();
    GUX_cond *cond = GUX_CreateCond();
    int turn = 0; /* 0 main's, 1 partner's, 2 stop; guarded by m */
    std::thread partner([&] {
        GUX_LockMutex(m);
        for (;;) {
            // Testing turn in a loop handles spurious wake-ups, and also a signal sent before this
            // thread first waits: turn is then already nonzero and the wait is skipped.
            while (turn == 0) {
                GUX_CondWait(cond, m);
            }
            if (turn == 2) {
                break;
            }
            turn = 0;
            GUX_CondSignal(cond);
        }
        GUX_UnlockMutex(m);
    });
    GUX_LockMutex(m);
    for (auto _ : state) {
        turn = 1;
        GUX_CondSignal(cond);
        // The mutex is held through the whole loop except inside GUX_CondWait, which is what lets
        // the partner run. One condition serves both directions because only the other thread can
        // be waiting when one signals.
        while (turn == 1) {
            GUX_CondWait(cond, m);
        }
    }
    turn = 2;
    GUX_CondSignal(cond);
    // Must come before join: the partner needs the mutex to return from its wait and see turn ==
    // 2.
    GUX_UnlockMutex(m);
    partner.join();
    GUX_DestroyCond(cond);
    GUX_DestroyMutex(m);
}
BENCHMARK(BM_GUX_CondPingPong)->UseRealTime();

static void BM_std_CondPingPong(benchmark::State &state)
{
    std::mutex m;
    std::condition_variable cv;
    int turn = 0;
    std::thread partner([&] {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            cv.wait(lock, [&] { return turn != 0; });
            if (turn == 2) {
                break;
            }
            turn = 0;
            cv.notify_one();
        }
    });
    {
        // The inner block ends the lock's life before join, for the same reason as the unlock in
        // the GUX version.
        std::unique_lock<std::mutex> lock(m);
        for (auto _ : state) {
            turn = 1;
            cv.notify_one();
            cv.wait(lock, [&] { return turn != 1; });
        }
        turn = 2;
        cv.notify_one();
    }
    partner.join();
}
BENCHMARK(BM_std_CondPingPong)->UseRealTime();

/* ---- thread create and wait ---- */

static int GUXCALL Nothing(void *)
{
    return 0;
}

static void BM_GUX_CreateWaitThread(benchmark::State &state)
{
    for (auto _ : state) {
        GUX_Thread *thread = GUX_CreateThread(Nothing, "bench", nullptr, nullptr, nullptr);
        GUX_WaitThread(thread, nullptr);
    }
}
BENCHMARK(BM_GUX_CreateWaitThread)->UseRealTime();

static void BM_std_thread_CreateJoin(benchmark::State &state)
{
    for (auto _ : state) {
        std::thread thread([] {});
        // A std::thread destroyed while still joinable ends the program, so the join belongs
        // inside the iteration.
        thread.join();
    }
}
BENCHMARK(BM_std_thread_CreateJoin)->UseRealTime();

BENCHMARK_MAIN();
