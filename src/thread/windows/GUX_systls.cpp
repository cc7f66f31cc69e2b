/* GUX_systls.cpp: each thread's storage table in one Windows TLS index, or in the fallback
   list once no index can be had. */
#include "GUX_internal.h"
#include "thread/GUX_systhread.h"

#include <atomic>
#include <windows.h>

static std::atomic<DWORD> thread_local_storage{TLS_OUT_OF_INDEXES};
static std::atomic<bool> generic_local_storage{false}; /* set for good once TlsAlloc failed */
static GUX_SpinLock tls_lock = 0;

/* The index, or TLS_OUT_OF_INDEXES when the fallback list serves. */
static DWORD StorageIndex()
{
    DWORD index = thread_local_storage.load(std::memory_order_acquire);
    if (index == TLS_OUT_OF_INDEXES && !generic_local_storage.load(std::memory_order_acquire)) {
        GUX_AtomicLock(&tls_lock);
        index = thread_local_storage.load(std::memory_order_relaxed);
        if (index == TLS_OUT_OF_INDEXES && !generic_local_storage.load(std::memory_order_relaxed)) {
            index = TlsAlloc();
            if (index == TLS_OUT_OF_INDEXES) {
                generic_local_storage.store(true, std::memory_order_release);
            } else {
                thread_local_storage.store(index, std::memory_order_release);
            }
        }
        GUX_AtomicUnlock(&tls_lock);
    }
    return index;
}

GUX_TLSData *GUX_SYS_GetTLSData(void)
{
    DWORD index = StorageIndex();
    if (index == TLS_OUT_OF_INDEXES) {
        return GUX_Generic_GetTLSData();
    }
    return (GUX_TLSData *)TlsGetValue(index);
}

int GUX_SYS_SetTLSData(GUX_TLSData *data)
{
    DWORD index = StorageIndex();
    if (index == TLS_OUT_OF_INDEXES) {
        return GUX_Generic_SetTLSData(data);
    }
    if (!TlsSetValue(index, data)) {
        return GUX_SetError("TlsSetValue() failed");
    }
    return 0;
}
