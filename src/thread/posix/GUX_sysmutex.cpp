/* GUX_sysmutex.cpp: recursive mutexes on POSIX threads. */
#include "GUX_internal.h"

#include <errno.h>
#include <pthread.h>

// Wraps a heap-allocated pthread mutex of the recursive type, so a thread that already holds it
// can lock it again and must unlock it once for each lock. Creation reports failure as null with
// the error set, while locking and unlocking turn pthread return codes into 0 or an error.
// Destroying frees the memory, so no thread may still hold or wait for the mutex.
struct GUX_mutex {
    pthread_mutex_t id;
};

GUX_mutex *GUX_CreateMutex(void)
{
    GUX_mutex *mutex = (GUX_mutex *)GUX_malloc(sizeof(*mutex));
    if (!mutex) {
        GUX_OutOfMemory();
        return nullptr;
    }
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    int rc = pthread_mutex_init(&mutex->id, &attr);
    pthread_mutexattr_destroy(&attr);
    if (rc != 0) {
        GUX_free(mutex);
        GUX_SetError("pthread_mutex_init() failed");
        return nullptr;
    }
    return mutex;
}

void GUX_DestroyMutex(GUX_mutex *mutex)
{
    if (mutex) {
        pthread_mutex_destroy(&mutex->id);
        GUX_free(mutex);
    }
}

int GUX_LockMutex(GUX_mutex *mutex)
{
    if (!mutex) {
        return GUX_SetError("Passed a NULL mutex");
    }
    if (pthread_mutex_lock(&mutex->id) != 0) {
        return GUX_SetError("pthread_mutex_lock() failed");
    }
    return 0;
}

int GUX_TryLockMutex(GUX_mutex *mutex)
{
    if (!mutex) {
        return GUX_SetError("Passed a NULL mutex");
    }
    int rc = pthread_mutex_trylock(&mutex->id);
    if (rc == 0) {
        return 0;
    }
    // Being held by another thread is an expected outcome, so it sets no error.
    if (rc == EBUSY) {
        return GUX_MUTEX_TIMEDOUT;
    }
    return GUX_SetError("pthread_mutex_trylock() failed");
}

int GUX_UnlockMutex(GUX_mutex *mutex)
{
    if (!mutex) {
        return GUX_SetError("Passed a NULL mutex");
    }
    if (pthread_mutex_unlock(&mutex->id) != 0) {
        return GUX_SetError("pthread_mutex_unlock() failed");
    }
    return 0;
}
