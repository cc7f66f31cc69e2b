/* GUX_thread.cpp: the portable thread layer: thread records and their life cycle,
   thread-local storage with destructors, and each thread's error record. */
#include "GUX_internal.h"
#include "GUX_error_c.h"
#include "thread/GUX_systhread.h"

#include <atomic>
#include <cstddef>

/* ---- thread-local storage ---- */

static GUX_atomic_t GUX_tls_id;

size_t GUX_TLSDataSize(unsigned int n)
{
    return offsetof(GUX_TLSData, array) + (size_t)n * sizeof(GUX_TLSData::array[0]);
}

GUX_TLSID GUX_TLSCreate(void)
{
    return (GUX_TLSID)GUX_AtomicAdd(&GUX_tls_id, 1) + 1;
}

void *GUX_TLSGet(GUX_TLSID id)
{
    GUX_TLSData *storage = GUX_SYS_GetTLSData();
    if (!storage || id == 0 || id > storage->limit) {
        return nullptr;
    }
    return storage->array[id - 1].data;
}

int GUX_TLSSet(GUX_TLSID id, const void *value, GUX_TLSDestructorCallback destructor)
{
    if (id == 0) {
        return GUX_InvalidParamError("id");
    }
    GUX_TLSData *storage = GUX_SYS_GetTLSData();
    if (!storage || id > storage->limit) {
        /* Grow into a fresh block and publish it before the old one goes: the old block stays
           valid (and published) if anything fails, and a reader never sees freed memory. */
        unsigned int oldlimit = storage ? storage->limit : 0;
        unsigned int newlimit = id + 4;
        if (newlimit < id) {
            return GUX_InvalidParamError("id"); /* an id this close to the top cannot be held */
        }
        GUX_TLSData *grown = (GUX_TLSData *)GUX_malloc(GUX_TLSDataSize(newlimit));
        if (!grown) {
            return GUX_OutOfMemory();
        }
        grown->limit = newlimit;
        for (unsigned int i = 0; i < newlimit; ++i) {
            if (i < oldlimit) {
                grown->array[i] = storage->array[i];
            } else {
                grown->array[i].data = nullptr;
                grown->array[i].destructor = nullptr;
            }
        }
        if (GUX_SYS_SetTLSData(grown) != 0) {
            GUX_free(grown);
            return -1;
        }
        GUX_free(storage);
        storage = grown;
    }
    storage->array[id - 1].data = (void *)value;
    storage->array[id - 1].destructor = destructor;
    return 0;
}

/* A destructor may store into any slot, even grow the table, so the table is read again after
   each call and each slot is emptied before its destructor runs. A slot filled again behind
   the walk is caught by another pass; the passes are bounded so that a destructor that always
   stores again cannot keep the thread from ending. */
void GUX_TLSCleanup(void)
{
    constexpr int kMaxPasses = 4;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool ran = false;
        for (unsigned int i = 0;; ++i) {
            GUX_TLSData *storage = GUX_SYS_GetTLSData();
            if (!storage || i >= storage->limit) {
                break;
            }
            void *data = storage->array[i].data;
            GUX_TLSDestructorCallback destructor = storage->array[i].destructor;
            storage->array[i].data = nullptr;
            storage->array[i].destructor = nullptr;
            if (destructor) {
                destructor(data);
                ran = true;
            }
        }
        if (!ran) {
            break;
        }
    }
    GUX_TLSData *storage = GUX_SYS_GetTLSData();
    if (storage) {
        GUX_SYS_SetTLSData(nullptr);
        GUX_free(storage);
    }
}

/* ---- the per-thread error record ---- */

static GUX_error GUX_global_errbuf;
static std::atomic<GUX_TLSID> tls_errbuf{0};
static GUX_SpinLock tls_lock = 0;

/* Set while this thread is making its slot or its record: everything called from there may
   fail and report an error, and that report must not try to make the record again (it would
   recurse without end when memory is short). */
static thread_local bool errbuf_bootstrapping = false;

#define ALLOCATION_IN_PROGRESS ((GUX_error *)-1)

GUX_error *GUX_GetGlobalErrBuf(void)
{
    return &GUX_global_errbuf;
}

bool GUX_ErrBufBeingCreated(void)
{
    return errbuf_bootstrapping;
}

static void GUXCALL FreeErrBuf(void *record)
{
    GUX_free(record);
}

GUX_error *GUX_GetErrBuf(void)
{
    if (errbuf_bootstrapping) {
        return &GUX_global_errbuf;
    }
    GUX_TLSID slot = tls_errbuf.load(std::memory_order_acquire);
    if (slot == 0) {
        GUX_AtomicLock(&tls_lock);
        slot = tls_errbuf.load(std::memory_order_relaxed);
        if (slot == 0) {
            errbuf_bootstrapping = true;
            slot = GUX_TLSCreate();
            errbuf_bootstrapping = false;
            tls_errbuf.store(slot, std::memory_order_release);
        }
        GUX_AtomicUnlock(&tls_lock);
        if (slot == 0) {
            return &GUX_global_errbuf;
        }
    }

    GUX_error *record = (GUX_error *)GUX_TLSGet(slot);
    if (record == ALLOCATION_IN_PROGRESS) {
        return &GUX_global_errbuf;
    }
    if (record) {
        return record;
    }

    errbuf_bootstrapping = true;
    if (GUX_TLSSet(slot, ALLOCATION_IN_PROGRESS, nullptr) != 0) {
        errbuf_bootstrapping = false;
        return &GUX_global_errbuf;
    }
    record = (GUX_error *)GUX_malloc(sizeof(*record));
    if (!record) {
        GUX_TLSSet(slot, nullptr, nullptr);
        errbuf_bootstrapping = false;
        return &GUX_global_errbuf;
    }
    *record = GUX_error{};
    GUX_TLSSet(slot, record, FreeErrBuf); /* the slot exists now: this cannot fail */
    errbuf_bootstrapping = false;
    return record;
}

/* ---- threads ---- */

void GUX_RunThread(GUX_ThreadArgs *args)
{
    GUX_ThreadFunction func = args->func;
    void *data = args->data;
    GUX_Thread *info = args->info;

    GUX_SYS_SetupThread(info->name);
    info->threadid = GUX_ThreadID();
    GUX_SemPost(args->wait); /* the args belong to the creator from here on */

    info->status = func(data);

    GUX_TLSCleanup();

    if (!GUX_AtomicCAS(&info->state, GUX_THREAD_STATE_ALIVE, GUX_THREAD_STATE_ZOMBIE)) {
        /* Detached: the record is ours to free, and nobody else looks at it any more. */
        if (GUX_AtomicCAS(&info->state, GUX_THREAD_STATE_DETACHED, GUX_THREAD_STATE_CLEANED)) {
            GUX_free(info->name);
            GUX_free(info);
        }
    }
}

GUX_Thread *GUX_CreateThreadWithStackSize(GUX_ThreadFunction fn, const char *name, const size_t stacksize, void *data,
                                          pfnGUX_CurrentBeginThread pfnBeginThread, pfnGUX_CurrentEndThread pfnEndThread)
{
    GUX_Thread *thread = (GUX_Thread *)GUX_malloc(sizeof(*thread));
    if (!thread) {
        GUX_OutOfMemory();
        return nullptr;
    }
    *thread = GUX_Thread{};
    thread->status = -1;
    GUX_AtomicSet(&thread->state, GUX_THREAD_STATE_ALIVE);

    if (name) {
        thread->name = GUX_strdup(name);
        if (!thread->name) {
            GUX_OutOfMemory();
            GUX_free(thread);
            return nullptr;
        }
    }

    GUX_ThreadArgs *args = (GUX_ThreadArgs *)GUX_malloc(sizeof(*args));
    if (!args) {
        GUX_OutOfMemory();
        GUX_free(thread->name);
        GUX_free(thread);
        return nullptr;
    }
    args->func = fn;
    args->data = data;
    args->info = thread;
    args->wait = GUX_CreateSemaphore(0);
    if (!args->wait) {
        GUX_free(thread->name);
        GUX_free(thread);
        GUX_free(args);
        return nullptr;
    }

    thread->stacksize = stacksize;
    if (GUX_SYS_CreateThread(thread, args, pfnBeginThread, pfnEndThread) < 0) {
        GUX_free(thread->name);
        GUX_free(thread);
        thread = nullptr;
    } else {
        GUX_SemWait(args->wait);
    }

    GUX_DestroySemaphore(args->wait);
    GUX_free(args);
    return thread;
}

GUX_Thread *GUX_CreateThread(GUX_ThreadFunction fn, const char *name, void *data,
                             pfnGUX_CurrentBeginThread pfnBeginThread, pfnGUX_CurrentEndThread pfnEndThread)
{
    size_t stacksize = 0;
    const char *hint = GUX_GetHint(GUX_HINT_THREAD_STACK_SIZE);
    if (hint && *hint) {
        char *end = nullptr;
        Sint64 value = GUX_strtoll(hint, &end, 10);
        if (end && *end == '\0' && value > 0) {
            stacksize = (size_t)value;
        }
    }
    return GUX_CreateThreadWithStackSize(fn, name, stacksize, data, pfnBeginThread, pfnEndThread);
}

GUX_Thread *GUX_CreateThreadInternal(GUX_ThreadFunction fn, const char *name, const size_t stacksize, void *data)
{
    return GUX_CreateThreadWithStackSize(fn, name, stacksize, data, nullptr, nullptr);
}

GUX_threadID GUX_GetThreadID(GUX_Thread *thread)
{
    return thread ? thread->threadid : GUX_ThreadID();
}

const char *GUX_GetThreadName(GUX_Thread *thread)
{
    return thread ? thread->name : nullptr;
}

int GUX_SetThreadPriority(GUX_ThreadPriority priority)
{
    return GUX_SYS_SetThreadPriority(priority);
}

void GUX_WaitThread(GUX_Thread *thread, int *status)
{
    if (!thread) {
        return;
    }
    GUX_SYS_WaitThread(thread->handle);
    if (status) {
        *status = thread->status;
    }
    GUX_free(thread->name);
    GUX_free(thread);
}

void GUX_DetachThread(GUX_Thread *thread)
{
    if (!thread) {
        return;
    }
    /* Read the handle first: after a successful detach the thread may end and free its record
       before this call gets to touch it again. */
    GUX_SYS_ThreadHandle handle = thread->handle;
    if (GUX_AtomicCAS(&thread->state, GUX_THREAD_STATE_ALIVE, GUX_THREAD_STATE_DETACHED)) {
        GUX_SYS_DetachThread(handle);
    } else if (GUX_AtomicGet(&thread->state) == GUX_THREAD_STATE_ZOMBIE) {
        GUX_WaitThread(thread, nullptr);
    }
}
