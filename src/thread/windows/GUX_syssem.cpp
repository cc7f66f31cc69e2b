/* GUX_syssem.cpp: counting semaphores on Windows semaphore objects, with the library's own
   running count for GUX_SemValue. */
#include "GUX_internal.h"

#include <windows.h>

struct GUX_semaphore {
    HANDLE id;
    volatile LONG count; /* changed only by interlocked operations */
};

GUX_sem *GUX_CreateSemaphore(Uint32 initial_value)
{
    GUX_sem *sem = (GUX_sem *)GUX_malloc(sizeof(*sem));
    if (!sem) {
        GUX_OutOfMemory();
        return nullptr;
    }
    sem->id = CreateSemaphoreW(nullptr, (LONG)initial_value, 32 * 1024, nullptr);
    sem->count = (LONG)initial_value;
    if (!sem->id) {
        GUX_free(sem);
        GUX_SetError("Couldn't create semaphore");
        return nullptr;
    }
    return sem;
}

void GUX_DestroySemaphore(GUX_sem *sem)
{
    if (sem) {
        if (sem->id) {
            CloseHandle(sem->id);
        }
        GUX_free(sem);
    }
}

int GUX_SemWaitTimeout(GUX_sem *sem, Uint32 timeout)
{
    if (!sem) {
        return GUX_SetError("Passed a NULL sem");
    }
    switch (WaitForSingleObjectEx(sem->id, (DWORD)timeout, FALSE)) {
    case WAIT_OBJECT_0:
        InterlockedDecrement(&sem->count);
        return 0;
    case WAIT_TIMEOUT:
        return GUX_MUTEX_TIMEDOUT;
    default:
        return GUX_SetError("WaitForSingleObject() failed");
    }
}

int GUX_SemTryWait(GUX_sem *sem)
{
    return GUX_SemWaitTimeout(sem, 0);
}

int GUX_SemWait(GUX_sem *sem)
{
    return GUX_SemWaitTimeout(sem, GUX_MUTEX_MAXWAIT);
}

int GUX_SemPost(GUX_sem *sem)
{
    if (!sem) {
        return GUX_SetError("Passed a NULL sem");
    }
    /* Counted up first: a waiter woken by the release decrements at once, and the count must
       not dip below zero meanwhile. */
    InterlockedIncrement(&sem->count);
    if (!ReleaseSemaphore(sem->id, 1, nullptr)) {
        InterlockedDecrement(&sem->count);
        return GUX_SetError("ReleaseSemaphore() failed");
    }
    return 0;
}

Uint32 GUX_SemValue(GUX_sem *sem)
{
    if (!sem) {
        GUX_SetError("Passed a NULL sem");
        return 0;
    }
    return (Uint32)InterlockedCompareExchange(&sem->count, 0, 0);
}
