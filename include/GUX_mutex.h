/* GUX_mutex.h: recursive mutexes, counting semaphores and condition variables. */
#ifndef GUX_mutex_h_
#define GUX_mutex_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The waiting functions return 0 on success, GUX_MUTEX_TIMEDOUT when the time ran out (or a try
   found the object taken) and -1 on error with the message set. */
#define GUX_MUTEX_TIMEDOUT 1
/* A time-out of this value waits without limit. */
#define GUX_MUTEX_MAXWAIT (~(Uint32)0)

/* Recursive: the owner may lock again and must unlock as many times. */
typedef struct GUX_mutex GUX_mutex;

extern GUX_DECLSPEC GUX_mutex * GUXCALL GUX_CreateMutex(void);
extern GUX_DECLSPEC int GUXCALL GUX_LockMutex(GUX_mutex *mutex);
extern GUX_DECLSPEC int GUXCALL GUX_TryLockMutex(GUX_mutex *mutex);
extern GUX_DECLSPEC int GUXCALL GUX_UnlockMutex(GUX_mutex *mutex);
extern GUX_DECLSPEC void GUXCALL GUX_DestroyMutex(GUX_mutex *mutex);

struct GUX_semaphore;
typedef struct GUX_semaphore GUX_sem;

extern GUX_DECLSPEC GUX_sem * GUXCALL GUX_CreateSemaphore(Uint32 initial_value);
extern GUX_DECLSPEC void GUXCALL GUX_DestroySemaphore(GUX_sem *sem);
extern GUX_DECLSPEC int GUXCALL GUX_SemWait(GUX_sem *sem);
extern GUX_DECLSPEC int GUXCALL GUX_SemTryWait(GUX_sem *sem);
/* timeout in milliseconds. */
extern GUX_DECLSPEC int GUXCALL GUX_SemWaitTimeout(GUX_sem *sem, Uint32 timeout);
extern GUX_DECLSPEC int GUXCALL GUX_SemPost(GUX_sem *sem);
extern GUX_DECLSPEC Uint32 GUXCALL GUX_SemValue(GUX_sem *sem);

typedef struct GUX_cond GUX_cond;

extern GUX_DECLSPEC GUX_cond * GUXCALL GUX_CreateCond(void);
extern GUX_DECLSPEC void GUXCALL GUX_DestroyCond(GUX_cond *cond);
/* Signal and broadcast return once every thread they woke has resumed. */
extern GUX_DECLSPEC int GUXCALL GUX_CondSignal(GUX_cond *cond);
extern GUX_DECLSPEC int GUXCALL GUX_CondBroadcast(GUX_cond *cond);
/* The caller holds mutex; it is released while waiting and held again on return. */
extern GUX_DECLSPEC int GUXCALL GUX_CondWait(GUX_cond *cond, GUX_mutex *mutex);
extern GUX_DECLSPEC int GUXCALL GUX_CondWaitTimeout(GUX_cond *cond, GUX_mutex *mutex, Uint32 ms);

#ifdef __cplusplus
}
#endif

#endif /* GUX_mutex_h_ */
