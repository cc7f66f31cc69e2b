/* GUX_thread.h: named threads, thread priorities and thread-local storage. */
#ifndef GUX_thread_h_
#define GUX_thread_h_

#include "GUX_stdinc.h"
#include "GUX_error.h"
#include "GUX_atomic.h"
#include "GUX_mutex.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GUX_Thread GUX_Thread;

/* The operating system's thread id. */
typedef unsigned long GUX_threadID;

/* 0 is never a valid id. */
typedef unsigned int GUX_TLSID;

typedef enum {
    GUX_THREAD_PRIORITY_LOW = 0,
    GUX_THREAD_PRIORITY_NORMAL = 1,
    GUX_THREAD_PRIORITY_HIGH = 2,
    GUX_THREAD_PRIORITY_TIME_CRITICAL = 3
} GUX_ThreadPriority;

typedef int (GUXCALL *GUX_ThreadFunction)(void *data);

/* The caller's C run-time may need its own thread start and end functions to set up its
   per-thread state; both may be null, and the library then starts the thread itself.
   The start routine handed to the begin function is called by the run-time with the
   standard calling convention on 32-bit Windows, so its type must say so. */
#if defined(_WIN32) && !defined(_WIN64)
#  define GUX_THREAD_START_CALL __stdcall
#else
#  define GUX_THREAD_START_CALL
#endif
typedef unsigned (GUX_THREAD_START_CALL *GUX_ThreadStartRoutine)(void *arg);
typedef uintptr_t (GUXCALL *pfnGUX_CurrentBeginThread)(void *security, unsigned stack_size, GUX_ThreadStartRoutine start_address, void *arglist, unsigned initflag, unsigned *thrdaddr);
typedef void (GUXCALL *pfnGUX_CurrentEndThread)(unsigned code);

/* Returns only after the new thread has named itself and stored its id. The stack size comes
   from the hint "GUX_THREAD_STACK_SIZE" (system default when unset or not a positive number). */
extern GUX_DECLSPEC GUX_Thread * GUXCALL GUX_CreateThread(GUX_ThreadFunction fn, const char *name, void *data, pfnGUX_CurrentBeginThread pfnBeginThread, pfnGUX_CurrentEndThread pfnEndThread);
/* stacksize in bytes, 0 for the system default. */
extern GUX_DECLSPEC GUX_Thread * GUXCALL GUX_CreateThreadWithStackSize(GUX_ThreadFunction fn, const char *name, const size_t stacksize, void *data, pfnGUX_CurrentBeginThread pfnBeginThread, pfnGUX_CurrentEndThread pfnEndThread);

/* Owned by the thread record; null for a null thread. */
extern GUX_DECLSPEC const char * GUXCALL GUX_GetThreadName(GUX_Thread *thread);
extern GUX_DECLSPEC GUX_threadID GUXCALL GUX_ThreadID(void);
/* The calling thread's id when thread is null. */
extern GUX_DECLSPEC GUX_threadID GUXCALL GUX_GetThreadID(GUX_Thread *thread);
/* Applies to the calling thread. */
extern GUX_DECLSPEC int GUXCALL GUX_SetThreadPriority(GUX_ThreadPriority priority);
/* Frees the thread record; never use it on a detached thread. status may be null. */
extern GUX_DECLSPEC void GUXCALL GUX_WaitThread(GUX_Thread *thread, int *status);
/* A detached thread frees its own record when it ends. */
extern GUX_DECLSPEC void GUXCALL GUX_DetachThread(GUX_Thread *thread);

/* Runs with the slot's value when a thread started by the library ends. */
typedef void (GUXCALL *GUX_TLSDestructorCallback)(void *value);

/* Ids are never reused within the process. */
extern GUX_DECLSPEC GUX_TLSID GUXCALL GUX_TLSCreate(void);
extern GUX_DECLSPEC void * GUXCALL GUX_TLSGet(GUX_TLSID id);
extern GUX_DECLSPEC int GUXCALL GUX_TLSSet(GUX_TLSID id, const void *value, GUX_TLSDestructorCallback destructor);

#ifdef __cplusplus
}
#endif

#endif /* GUX_thread_h_ */
