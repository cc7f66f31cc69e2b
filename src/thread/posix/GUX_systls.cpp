/* GUX_systls.cpp: each thread's storage table in a pthread key, or in the fallback list when
   no key can be had. */
#include "GUX_internal.h"
#include "thread/GUX_systhread.h"

#include <atomic>
#include <pthread.h>

static pthread_key_t thread_local_storage;
/* 0 not yet made, 1 the key is valid, -1 no key: use the fallback list for good. */
static std::atomic<int> tls_state{0};
static GUX_SpinLock tls_lock = 0;

static int KeyState()
{
    int state = tls_state.load(std::memory_order_acquire);
    if (state == 0) {
        GUX_AtomicLock(&tls_lock);
        state = tls_state.load(std::memory_order_relaxed);
        if (state == 0) {
            /* No destructor: the library cleans its own threads' storage when they end, and
               the storage of other threads is never cleaned. */
            state = pthread_key_create(&thread_local_storage, nullptr) == 0 ? 1 : -1;
            tls_state.store(state, std::memory_order_release);
        }
        GUX_AtomicUnlock(&tls_lock);
    }
    return state;
}

GUX_TLSData *GUX_SYS_GetTLSData(void)
{
    if (KeyState() > 0) {
        return (GUX_TLSData *)pthread_getspecific(thread_local_storage);
    }
    return GUX_Generic_GetTLSData();
}

int GUX_SYS_SetTLSData(GUX_TLSData *data)
{
    if (KeyState() > 0) {
        if (pthread_setspecific(thread_local_storage, data) != 0) {
            return GUX_SetError("pthread_setspecific() failed");
        }
        return 0;
    }
    return GUX_Generic_SetTLSData(data);
}
