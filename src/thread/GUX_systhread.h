/* GUX_systhread.h: what the portable thread layer needs from a platform back end. */
#ifndef GUX_systhread_h_
#define GUX_systhread_h_

#include "GUX_internal.h"
#include "thread/GUX_thread_c.h"

typedef enum {
    GUX_THREAD_STATE_ALIVE = 0,
    GUX_THREAD_STATE_DETACHED = 1,
    GUX_THREAD_STATE_ZOMBIE = 2,
    GUX_THREAD_STATE_CLEANED = 3
} GUX_ThreadState;

/* The back end's thread handle, kept in a word wide enough for a HANDLE or a pthread_t. */
typedef uintptr_t GUX_SYS_ThreadHandle;

struct GUX_Thread {
    GUX_threadID threadid; /* written by the new thread before its creator returns */
    GUX_SYS_ThreadHandle handle;
    int status;         /* the thread function's result; -1 until it returns */
    GUX_atomic_t state; /* a GUX_ThreadState, changed only by compare-and-swap */
    char *name;
    size_t stacksize;
};

/* Handed from the creator to the new thread; the creator owns it. */
struct GUX_ThreadArgs {
    GUX_ThreadFunction func;
    void *data;
    GUX_Thread *info;
    GUX_sem *wait;
};

/* One slot per TLS id (slot id - 1); one allocation per thread, replaced when it grows. */
struct GUX_TLSData {
    unsigned int limit;
    struct {
        void *data;
        GUX_TLSDestructorCallback destructor;
    } array[1];
};

/* Bytes for a table of n slots. */
size_t GUX_TLSDataSize(unsigned int n);

/* Runs on the new thread: names it, publishes its id, runs the function, cleans up. */
void GUX_RunThread(GUX_ThreadArgs *args);

/* Back end, one per platform. */
int GUX_SYS_CreateThread(GUX_Thread *thread, GUX_ThreadArgs *args, pfnGUX_CurrentBeginThread pfnBeginThread, pfnGUX_CurrentEndThread pfnEndThread);
void GUX_SYS_SetupThread(const char *name);
int GUX_SYS_SetThreadPriority(GUX_ThreadPriority priority);
void GUX_SYS_WaitThread(GUX_SYS_ThreadHandle handle);
/* Takes the handle by value: once detached, the record may be freed by the thread at any time. */
void GUX_SYS_DetachThread(GUX_SYS_ThreadHandle handle);

GUX_TLSData *GUX_SYS_GetTLSData(void);
int GUX_SYS_SetTLSData(GUX_TLSData *data);

/* The fallback list, for platforms (or moments) without a native slot. */
GUX_TLSData *GUX_Generic_GetTLSData(void);
int GUX_Generic_SetTLSData(GUX_TLSData *data);

/* Runs the destructors of the calling thread's storage and frees it. */
void GUX_TLSCleanup(void);

#endif /* GUX_systhread_h_ */
