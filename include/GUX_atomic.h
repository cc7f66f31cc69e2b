/* GUX_atomic.h: spin locks, atomic integers and pointers, and memory barriers. */
#ifndef GUX_atomic_h_
#define GUX_atomic_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 free, 1 held. Spin locks do not nest and are meant for very short critical sections. */
typedef int GUX_SpinLock;

extern GUX_DECLSPEC GUX_bool GUXCALL GUX_AtomicTryLock(GUX_SpinLock *lock);
/* Never gives up: spins briefly, then yields the time slice between tries. */
extern GUX_DECLSPEC void GUXCALL GUX_AtomicLock(GUX_SpinLock *lock);
extern GUX_DECLSPEC void GUXCALL GUX_AtomicUnlock(GUX_SpinLock *lock);

extern GUX_DECLSPEC void GUXCALL GUX_MemoryBarrierReleaseFunction(void);
extern GUX_DECLSPEC void GUXCALL GUX_MemoryBarrierAcquireFunction(void);

typedef struct GUX_atomic_t {
    int value;
} GUX_atomic_t;

/* The CAS functions store newval and return GUX_TRUE only when the cell held oldval. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_AtomicCAS(GUX_atomic_t *a, int oldval, int newval);
/* Set and Add return the value the cell held before. */
extern GUX_DECLSPEC int GUXCALL GUX_AtomicSet(GUX_atomic_t *a, int v);
extern GUX_DECLSPEC int GUXCALL GUX_AtomicGet(GUX_atomic_t *a);
extern GUX_DECLSPEC int GUXCALL GUX_AtomicAdd(GUX_atomic_t *a, int v);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_AtomicCASPtr(void **a, void *oldval, void *newval);
extern GUX_DECLSPEC void * GUXCALL GUX_AtomicSetPtr(void **a, void *v);
extern GUX_DECLSPEC void * GUXCALL GUX_AtomicGetPtr(void **a);

#ifdef __cplusplus
}
#endif

#endif /* GUX_atomic_h_ */
