/* test_atomic.cpp: atomic cells, pointers and spin locks. */
#include "GUX.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(Atomic, ResultsAreTheValueBefore)
{
    GUX_atomic_t a = {5};
    EXPECT_EQ(GUX_AtomicAdd(&a, 3), 5);
    EXPECT_EQ(GUX_AtomicGet(&a), 8);
    EXPECT_EQ(GUX_AtomicAdd(&a, -10), 8);
    EXPECT_EQ(GUX_AtomicSet(&a, 42), -2);
    EXPECT_EQ(GUX_AtomicGet(&a), 42);
    EXPECT_FALSE(GUX_AtomicCAS(&a, 41, 1));
    EXPECT_EQ(GUX_AtomicGet(&a), 42);
    EXPECT_TRUE(GUX_AtomicCAS(&a, 42, 1));
    EXPECT_EQ(GUX_AtomicGet(&a), 1);

    GUX_atomic_t top = {0x7FFFFFFF};
    EXPECT_EQ(GUX_AtomicAdd(&top, 1), 0x7FFFFFFF);
    EXPECT_EQ(GUX_AtomicGet(&top), (int)0x80000000u); /* wraps */
}

TEST(Atomic, Pointers)
{
    int x = 0, y = 0;
    void *p = &x;
    EXPECT_EQ(GUX_AtomicGetPtr(&p), &x);
    EXPECT_FALSE(GUX_AtomicCASPtr(&p, &y, nullptr));
    EXPECT_TRUE(GUX_AtomicCASPtr(&p, &x, &y));
    EXPECT_EQ(GUX_AtomicSetPtr(&p, nullptr), &y);
    EXPECT_EQ(p, nullptr);
}

TEST(Atomic, SpinLock)
{
    GUX_SpinLock lock = 0;
    EXPECT_TRUE(GUX_AtomicTryLock(&lock));
    EXPECT_FALSE(GUX_AtomicTryLock(&lock));
    GUX_AtomicUnlock(&lock);
    EXPECT_EQ(lock, 0);
    GUX_AtomicLock(&lock);
    EXPECT_EQ(lock, 1);
    GUX_AtomicUnlock(&lock);
}

/* Cells 256 bytes apart agree in address bits 3 to 7: under a 32-lock table they would all
   serialise through one lock. Every addition must still land exactly once. */
TEST(AtomicStress, AddOnCellsSharingABucket)
{
    constexpr int kCells = 16, kThreads = 8, kRounds = 20000;
    struct alignas(256) Cell {
        GUX_atomic_t a;
    };
    std::vector<Cell> cells(kCells);
    for (auto &c : cells) {
        c.a.value = 0;
    }
    GUX_SpinLock lock = 0;
    long guarded = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                GUX_AtomicAdd(&cells[(i + t) % kCells].a, 1);
                if (i % 64 == 0) {
                    GUX_AtomicLock(&lock);
                    ++guarded;
                    GUX_AtomicUnlock(&lock);
                }
            }
        });
    }
    for (auto &t : threads) {
        t.join();
    }
    long total = 0;
    for (auto &c : cells) {
        total += GUX_AtomicGet(&c.a);
    }
    EXPECT_EQ(total, (long)kThreads * kRounds);
    EXPECT_EQ(guarded, (long)kThreads * ((kRounds + 63) / 64));
}

TEST(Atomic, BarriersPublishData)
{
    static int payload;
    static GUX_atomic_t ready;
    payload = 0;
    GUX_AtomicSet(&ready, 0);
    std::thread writer([] {
        payload = 123;
        GUX_MemoryBarrierReleaseFunction();
        GUX_AtomicSet(&ready, 1);
    });
    while (GUX_AtomicGet(&ready) == 0) {
        std::this_thread::yield();
    }
    GUX_MemoryBarrierAcquireFunction();
    EXPECT_EQ(payload, 123);
    writer.join();
}
