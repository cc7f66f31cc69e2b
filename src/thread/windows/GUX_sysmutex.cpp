/* GUX_sysmutex.cpp: recursive mutexes on Windows critical sections. */
#include "GUX_internal.h"

#include <windows.h>

// Keeps one critical section in a heap block: creation allocates and initialises it, destruction
// deletes the section before freeing the memory, and the lock calls pass straight through to it.
// The owning thread may lock again without blocking, and owes one unlock for each successful lock.
struct GUX_mutex {
    CRITICAL_SECTION cs;
};

GUX_mutex *GUX_CreateMutex(void)
{
    GUX_mutex *mutex = (GUX_mutex *)GUX_malloc(sizeof(*mutex));
    if (!mutex) {
        GUX_OutOfMemory();
        return nullptr;
    }
    /* Spinning first keeps short hold times off the kernel's wait path. */
    InitializeCriticalSectionAndSpinCount(&mutex->cs, 2000);
    return mutex;
}

void GUX_DestroyMutex(GUX_mutex *mutex)
{
    if (mutex) {
        DeleteCriticalSection(&mutex->cs);
        GUX_free(mutex);
    }
}

int GUX_LockMutex(GUX_mutex *mutex)
{
    if (!mutex) {
        return GUX_SetError("Passed a NULL mutex");
    }
    EnterCriticalSection(&mutex->cs);
    return 0;
}

int GUX_TryLockMutex(GUX_mutex *mutex)
{
    if (!mutex) {
        return GUX_SetError("Passed a NULL mutex");
    }
    // Does not wait: 0 when the section was free or already held by this thread,
    // GUX_MUTEX_TIMEDOUT when another thread holds it.
    return TryEnterCriticalSection(&mutex->cs) ? 0 : GUX_MUTEX_TIMEDOUT;
}

int GUX_UnlockMutex(GUX_mutex *mutex)
{
    if (!mutex) {
        return GUX_SetError("Passed a NULL mutex");
    }
    LeaveCriticalSection(&mutex->cs);
    return 0;
}
