/* GUX_atomic.cpp: atomic integers and pointers, and the memory barriers. */
#include "GUX_internal.h"

#include <atomic>

/* The cells are plain ints and pointers in the public interface. std::atomic_ref gives them
   the processor's own locked instructions (sequentially consistent, as a lock would be), with
   no lock table for unrelated cells to contend on, and in a form the thread sanitizer
   understands. */
static std::atomic_ref<int> Cell(GUX_atomic_t *a)
{
    return std::atomic_ref<int>(a->value);
}

static std::atomic_ref<void *> Cell(void **a)
{
    return std::atomic_ref<void *>(*a);
}

GUX_bool GUX_AtomicCAS(GUX_atomic_t *a, int oldval, int newval)
{
    return Cell(a).compare_exchange_strong(oldval, newval) ? GUX_TRUE : GUX_FALSE;
}

GUX_bool GUX_AtomicCASPtr(void **a, void *oldval, void *newval)
{
    return Cell(a).compare_exchange_strong(oldval, newval) ? GUX_TRUE : GUX_FALSE;
}

int GUX_AtomicSet(GUX_atomic_t *a, int v)
{
    return Cell(a).exchange(v);
}

void *GUX_AtomicSetPtr(void **a, void *v)
{
    return Cell(a).exchange(v);
}

int GUX_AtomicAdd(GUX_atomic_t *a, int v)
{
    return Cell(a).fetch_add(v); /* wraps on overflow, as two's complement does */
}

int GUX_AtomicGet(GUX_atomic_t *a)
{
    return Cell(a).load();
}

void *GUX_AtomicGetPtr(void **a)
{
    return Cell(a).load();
}

/* Real fences: the compiler must not move ordinary accesses across them either, which the
   processor's own ordering alone does not promise. */
void GUX_MemoryBarrierReleaseFunction(void)
{
    std::atomic_thread_fence(std::memory_order_release);
}

void GUX_MemoryBarrierAcquireFunction(void)
{
    std::atomic_thread_fence(std::memory_order_acquire);
}
