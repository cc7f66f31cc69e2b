/* test_thread.cpp: thread creation, names and ids, join and detach, and their races. */
#include "GUX.h"
#include "thread/GUX_systhread.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

struct Seen {
    GUX_threadID id = 0;
    int value = 0;
};

int GUXCALL RecordAndReturn(void *data)
{
    Seen *seen = (Seen *)data;
    seen->id = GUX_ThreadID();
    return seen->value * 2;
}

int GUXCALL BlockOn(void *data)
{
    GUX_SemWait((GUX_sem *)data);
    return 0;
}

/* Until the allocation count comes back (a detached thread frees its record on its way out). */
bool AllocationsReturnTo(int baseline)
{
    for (int i = 0; i < 200000; ++i) {
        if (GUX_GetNumAllocations() == baseline) {
            return true;
        }
        std::this_thread::yield();
    }
    return false;
}

} // namespace

TEST(Thread, CreateWaitStatusNameAndId)
{
    Seen seen;
    seen.value = 21;
    GUX_Thread *thread = GUX_CreateThread(RecordAndReturn, "worker", &seen, nullptr, nullptr);
    ASSERT_NE(thread, nullptr) << GUX_GetError();
    EXPECT_STREQ(GUX_GetThreadName(thread), "worker");
    GUX_threadID id = GUX_GetThreadID(thread);
    EXPECT_NE(id, GUX_ThreadID());
    int status = 0;
    GUX_WaitThread(thread, &status);
    EXPECT_EQ(status, 42);
    EXPECT_EQ(seen.id, id); /* the id was in the record before the creator returned */

    thread = GUX_CreateThread(RecordAndReturn, nullptr, &seen, nullptr, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(GUX_GetThreadName(thread), nullptr);
    GUX_WaitThread(thread, nullptr);
}

TEST(Thread, NullArguments)
{
    EXPECT_EQ(GUX_GetThreadID(nullptr), GUX_ThreadID());
    EXPECT_EQ(GUX_GetThreadName(nullptr), nullptr);
    GUX_WaitThread(nullptr, nullptr);
    GUX_DetachThread(nullptr);
}

TEST(Thread, DetachAfterEndJoinsAndFrees)
{
    int baseline = GUX_GetNumAllocations();
    Seen seen;
    GUX_Thread *thread = GUX_CreateThread(RecordAndReturn, "ended", &seen, nullptr, nullptr);
    ASSERT_NE(thread, nullptr);
    while (GUX_AtomicGet(&thread->state) != GUX_THREAD_STATE_ZOMBIE) {
        std::this_thread::yield();
    }
    GUX_DetachThread(thread); /* joins and frees at once */
    EXPECT_EQ(GUX_GetNumAllocations(), baseline);
}

TEST(Thread, SecondDetachOfRunningThreadDoesNothing)
{
    /* Kept for the life of the process: the detached thread may still be leaving SemWait
       when its record is already gone, so no point in this test is safe to destroy it. */
    static GUX_sem *go = GUX_CreateSemaphore(0);
    ASSERT_NE(go, nullptr);
    int baseline = GUX_GetNumAllocations();
    GUX_Thread *thread = GUX_CreateThread(BlockOn, "detached", go, nullptr, nullptr);
    ASSERT_NE(thread, nullptr);
    GUX_DetachThread(thread);
    EXPECT_EQ(GUX_AtomicGet(&thread->state), GUX_THREAD_STATE_DETACHED);
    GUX_DetachThread(thread);
    GUX_SemPost(go);
    EXPECT_TRUE(AllocationsReturnTo(baseline)); /* the thread freed its own record */
}

TEST(Thread, PriorityOfTheCallingThread)
{
    auto body = [](void *) -> int {
        if (GUX_SetThreadPriority(GUX_THREAD_PRIORITY_NORMAL) != 0) {
            return 1;
        }
        return GUX_SetThreadPriority(GUX_THREAD_PRIORITY_LOW) != 0 ? 2 : 0;
    };
    GUX_Thread *thread = GUX_CreateThread(body, "prio", nullptr, nullptr, nullptr);
    ASSERT_NE(thread, nullptr);
    int status = -1;
    GUX_WaitThread(thread, &status);
    EXPECT_EQ(status, 0);
}

/* Detach races the thread's own end: exactly one side must free the record, and the detacher
   must not touch it after the thread may have freed it. */
TEST(ThreadStress, CreateDetachRacingExit)
{
    Watchdog watchdog("CreateDetachRacingExit", std::chrono::seconds(60));
    constexpr int kThreads = 10000;
    static std::atomic<int> finished;
    finished = 0;
    int baseline = GUX_GetNumAllocations();
    auto body = [](void *) -> int {
        finished.fetch_add(1);
        return 0;
    };
    for (int i = 0; i < kThreads; ++i) {
        GUX_Thread *thread = GUX_CreateThreadInternal(body, "short", 0, nullptr);
        ASSERT_NE(thread, nullptr) << GUX_GetError();
        if (i % 4 == 3) {
            GUX_WaitThread(thread, nullptr);
        } else {
            GUX_DetachThread(thread);
        }
    }
    EXPECT_TRUE(AllocationsReturnTo(baseline));
    EXPECT_EQ(finished.load(), kThreads);
}
