/* GUX_systls.cpp: the fallback thread-local storage: a list of (thread id, table) pairs under
   one mutex, for when the platform has no slot to give. */
#include "GUX_internal.h"
#include "thread/GUX_systhread.h"

#include <atomic>

struct GUX_TLSEntry {
    GUX_threadID thread;
    GUX_TLSData *storage;
    GUX_TLSEntry *next;
};

static GUX_TLSEntry *GUX_generic_TLS = nullptr; /* guarded by GUX_generic_TLS_mutex */
static std::atomic<GUX_mutex *> GUX_generic_TLS_mutex{nullptr};

/* Set while this thread makes the mutex: a failure there reports an error, the report asks
   for this thread's storage, and that must not try to make the mutex again. */
static thread_local bool making_mutex = false;

/* Made on first use and kept until the process ends. It is made outside any lock and
   published by compare-and-swap (the loser of a race destroys its own), so no spin lock is
   held while the creation may call back in here. */
static GUX_mutex *ListMutex()
{
    GUX_mutex *mutex = GUX_generic_TLS_mutex.load(std::memory_order_acquire);
    if (mutex || making_mutex) {
        return mutex;
    }
    making_mutex = true;
    GUX_mutex *made = GUX_CreateMutex();
    making_mutex = false;
    if (!made) {
        return nullptr;
    }
    if (GUX_generic_TLS_mutex.compare_exchange_strong(mutex, made, std::memory_order_acq_rel)) {
        return made;
    }
    GUX_DestroyMutex(made);
    return mutex;
}

GUX_TLSData *GUX_Generic_GetTLSData(void)
{
    GUX_mutex *mutex = ListMutex();
    if (!mutex) {
        return nullptr;
    }
    GUX_threadID self = GUX_ThreadID();
    GUX_TLSData *storage = nullptr;
    GUX_LockMutex(mutex);
    for (GUX_TLSEntry *entry = GUX_generic_TLS; entry; entry = entry->next) {
        if (entry->thread == self) {
            storage = entry->storage;
            break;
        }
    }
    GUX_UnlockMutex(mutex);
    return storage;
}

int GUX_Generic_SetTLSData(GUX_TLSData *data)
{
    GUX_mutex *mutex = ListMutex();
    if (!mutex) {
        return -1; /* the mutex's own message stands */
    }
    GUX_threadID self = GUX_ThreadID();
    int result = 0;
    GUX_LockMutex(mutex);
    GUX_TLSEntry *prev = nullptr;
    GUX_TLSEntry *entry = GUX_generic_TLS;
    while (entry && entry->thread != self) {
        prev = entry;
        entry = entry->next;
    }
    if (entry) {
        if (data) {
            entry->storage = data;
        } else {
            if (prev) {
                prev->next = entry->next;
            } else {
                GUX_generic_TLS = entry->next;
            }
            GUX_free(entry);
        }
    } else if (data) {
        entry = (GUX_TLSEntry *)GUX_malloc(sizeof(*entry));
        if (entry) {
            entry->thread = self;
            entry->storage = data;
            entry->next = GUX_generic_TLS;
            GUX_generic_TLS = entry;
        } else {
            result = GUX_OutOfMemory();
        }
    }
    GUX_UnlockMutex(mutex);
    return result;
}
