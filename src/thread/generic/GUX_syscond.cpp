/* GUX_syscond.cpp: condition variables built only from a mutex and two semaphores. */
#include "GUX_internal.h"

struct GUX_cond {
    GUX_mutex *lock; /* guards waiting and signals */
    int waiting;     /* threads inside a wait */
    int signals;     /* posts on wait_sem not yet taken */
    GUX_sem *wait_sem;
    GUX_sem *wait_done;
};

GUX_cond *GUX_CreateCond(void)
{
    GUX_cond *cond = (GUX_cond *)GUX_malloc(sizeof(*cond));
    if (!cond) {
        GUX_OutOfMemory();
        return nullptr;
    }
    cond->lock = GUX_CreateMutex();
    cond->wait_sem = GUX_CreateSemaphore(0);
    cond->wait_done = GUX_CreateSemaphore(0);
    cond->waiting = cond->signals = 0;
    if (!cond->lock || !cond->wait_sem || !cond->wait_done) {
        GUX_DestroyCond(cond);
        return nullptr;
    }
    return cond;
}

void GUX_DestroyCond(GUX_cond *cond)
{
    if (cond) {
        GUX_DestroySemaphore(cond->wait_sem);
        GUX_DestroySemaphore(cond->wait_done);
        GUX_DestroyMutex(cond->lock);
        GUX_free(cond);
    }
}

int GUX_CondSignal(GUX_cond *cond)
{
    if (!cond) {
        return GUX_SetError("Passed a NULL condition variable");
    }
    GUX_LockMutex(cond->lock);
    if (cond->waiting > cond->signals) {
        ++cond->signals;
        GUX_SemPost(cond->wait_sem);
        GUX_UnlockMutex(cond->lock);
        GUX_SemWait(cond->wait_done);
    } else {
        GUX_UnlockMutex(cond->lock);
    }
    return 0;
}

int GUX_CondBroadcast(GUX_cond *cond)
{
    if (!cond) {
        return GUX_SetError("Passed a NULL condition variable");
    }
    GUX_LockMutex(cond->lock);
    if (cond->waiting > cond->signals) {
        int num_waiting = cond->waiting - cond->signals;
        cond->signals = cond->waiting;
        for (int i = 0; i < num_waiting; ++i) {
            GUX_SemPost(cond->wait_sem);
        }
        GUX_UnlockMutex(cond->lock);
        for (int i = 0; i < num_waiting; ++i) {
            GUX_SemWait(cond->wait_done);
        }
    } else {
        GUX_UnlockMutex(cond->lock);
    }
    return 0;
}

int GUX_CondWaitTimeout(GUX_cond *cond, GUX_mutex *mutex, Uint32 ms)
{
    if (!cond) {
        return GUX_SetError("Passed a NULL condition variable");
    }
    GUX_LockMutex(cond->lock);
    ++cond->waiting;
    GUX_UnlockMutex(cond->lock);

    GUX_UnlockMutex(mutex);

    int retval = ms == GUX_MUTEX_MAXWAIT ? GUX_SemWait(cond->wait_sem) : GUX_SemWaitTimeout(cond->wait_sem, ms);

    GUX_LockMutex(cond->lock);
    if (cond->signals > 0) {
        /* A waiter that did not get a post may still find one pending (posted after its time
           ran out). Only a post this waiter actually takes is acknowledged: another waiter may
           have taken it already, and a blocking wait here would then hang this waiter while
           holding the lock, and with it the waiter that got the post and the signaller. */
        bool took = retval == 0 || GUX_SemTryWait(cond->wait_sem) == 0;
        if (took) {
            GUX_SemPost(cond->wait_done);
            --cond->signals;
        }
    }
    --cond->waiting;
    GUX_UnlockMutex(cond->lock);

    GUX_LockMutex(mutex);
    return retval;
}

int GUX_CondWait(GUX_cond *cond, GUX_mutex *mutex)
{
    return GUX_CondWaitTimeout(cond, mutex, GUX_MUTEX_MAXWAIT);
}
