/* GUX_syssem.cpp: counting semaphores from a mutex and a condition variable on the monotonic
   clock, so that timed waits do not jump when the wall clock is set. */
#include "GUX_internal.h"

#include <errno.h>
#include <pthread.h>
#include <time.h>

// Counts units under a mutex and lets waiters sleep on a condition variable while the count is
// zero. Blocking, polling and timed waits share GUX_SemWaitTimeout, which takes one unit when it
// succeeds; GUX_SemPost adds one and wakes a waiter. Destroying frees the lock that the other
// calls use, so none of them may still be running.
struct GUX_semaphore {
    pthread_mutex_t lock;
    pthread_cond_t cond; /* waits on CLOCK_MONOTONIC */
    Uint32 count;        /* guarded by lock */
};

GUX_sem *GUX_CreateSemaphore(Uint32 initial_value)
{
    GUX_sem *sem = (GUX_sem *)GUX_malloc(sizeof(*sem));
    if (!sem) {
        GUX_OutOfMemory();
        return nullptr;
    }
    pthread_condattr_t attr;
    bool ok = pthread_mutex_init(&sem->lock, nullptr) == 0;
    if (ok) {
        pthread_condattr_init(&attr);
        pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
        if (pthread_cond_init(&sem->cond, &attr) != 0) {
            // The mutex already exists here and must be undone; the shared failure path below only
            // frees the memory.
            pthread_mutex_destroy(&sem->lock);
            ok = false;
        }
        pthread_condattr_destroy(&attr);
    }
    if (!ok) {
        GUX_free(sem);
        GUX_SetError("Couldn't create semaphore");
        return nullptr;
    }
    sem->count = initial_value;
    return sem;
}

void GUX_DestroySemaphore(GUX_sem *sem)
{
    if (sem) {
        pthread_cond_destroy(&sem->cond);
        pthread_mutex_destroy(&sem->lock);
        GUX_free(sem);
    }
}

int GUX_SemWaitTimeout(GUX_sem *sem, Uint32 timeout)
{
    if (!sem) {
        return GUX_SetError("Passed a NULL sem");
    }
    struct timespec deadline = {};
    // The deadline is absolute and computed once, so a spurious wakeup does not lengthen the wait.
    if (timeout != GUX_MUTEX_MAXWAIT && timeout != 0) {
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += timeout / 1000;
        deadline.tv_nsec += (long)(timeout % 1000) * 1000000L;
        // tv_nsec must stay below one second: 1500 ms added to 10 s 700000000 ns gives 11 s
        // 1200000000 ns, carried to 12 s 200000000 ns.
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
    }
    int result = 0;
    pthread_mutex_lock(&sem->lock);
    // Checked again after each wakeup, which may be spurious or come after another thread has
    // taken the unit.
    while (sem->count == 0) {
        if (timeout == 0) {
            result = GUX_MUTEX_TIMEDOUT;
            break;
        }
        int rc = timeout == GUX_MUTEX_MAXWAIT ? pthread_cond_wait(&sem->cond, &sem->lock)
                                              : pthread_cond_timedwait(&sem->cond, &sem->lock, &deadline);
        if (rc == ETIMEDOUT) {
            /* a post may have come together with the deadline: take it */
            result = sem->count ? 0 : GUX_MUTEX_TIMEDOUT;
            break;
        }
        if (rc != 0) {
            result = -1;
            break;
        }
    }
    if (result == 0) {
        --sem->count;
    }
    pthread_mutex_unlock(&sem->lock);
    if (result < 0) {
        return GUX_SetError("pthread_cond_wait() failed");
    }
    return result;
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
    pthread_mutex_lock(&sem->lock);
    if (sem->count == 0xFFFFFFFFu) {
        pthread_mutex_unlock(&sem->lock);
        return GUX_SetError("Semaphore count overflow"); /* the count would wrap to 0 */
    }
    ++sem->count;
    // One new unit can satisfy only one waiter, so a broadcast is not needed.
    pthread_cond_signal(&sem->cond);
    pthread_mutex_unlock(&sem->lock);
    return 0;
}

Uint32 GUX_SemValue(GUX_sem *sem)
{
    if (!sem) {
        GUX_SetError("Passed a NULL sem");
        return 0;
    }
    pthread_mutex_lock(&sem->lock);
    // This is a snapshot: other threads may change the count once the lock is released.
    Uint32 value = sem->count;
    pthread_mutex_unlock(&sem->lock);
    return value;
}
