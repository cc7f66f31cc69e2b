/* GUX_spinlock.cpp: spin locks, the lock under every once-only initialisation in the library. */
#include "GUX_internal.h"

#include <atomic>
#include <thread>

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define GUX_CPU_PAUSE() _mm_pause()
#else
#define GUX_CPU_PAUSE() ((void)0)
#endif

/* The lock word is a plain int in the public interface; std::atomic_ref gives it the locked
   exchange and release store that the sanitizers also understand. */
static std::atomic_ref<GUX_SpinLock> LockWord(GUX_SpinLock *lock)
{
    return std::atomic_ref<GUX_SpinLock>(*lock);
}

GUX_bool GUX_AtomicTryLock(GUX_SpinLock *lock)
{
    return LockWord(lock).exchange(1, std::memory_order_acquire) == 0 ? GUX_TRUE : GUX_FALSE;
}

void GUX_AtomicLock(GUX_SpinLock *lock)
{
    int retries = 0;
    while (!GUX_AtomicTryLock(lock)) {
        /* Wait for the word to read free before the next locked exchange: the exchanges of
           many waiters would keep the cache line bouncing between them and the holder. The
           time slice is given up directly, never through GUX_Delay: the timer code itself
           takes spin locks. */
        do {
            if (retries < 32) {
                GUX_CPU_PAUSE();
                ++retries;
            } else {
                std::this_thread::yield();
            }
        } while (LockWord(lock).load(std::memory_order_relaxed) != 0);
    }
}

void GUX_AtomicUnlock(GUX_SpinLock *lock)
{
    LockWord(lock).store(0, std::memory_order_release);
}
