// bench_heap.cpp: the default heap against the C library's malloc on a mixed-size workload, on 1 and 4 threads.
#include <benchmark/benchmark.h>

#include "GUX.h"

#include <stdlib.h>

namespace {

/* Mostly small blocks, some medium ones, a few large ones: the library's own mix of event
   records, strings, surfaces and audio buffers. */
inline size_t PickSize(Uint32 r)
{
    switch (r & 15) {
    case 0: return 4096 + (r >> 8) % 60000;
    case 1: case 2: case 3: return 512 + (r >> 8) % 3584;
    default: return 8 + (r >> 8) % 504;
    }
}

struct CLibrary {
    static void *Alloc(size_t n) { return malloc(n); }
    static void *Resize(void *p, size_t n) { return realloc(p, n); }
    static void Free(void *p) { free(p); }
};

struct DefaultHeap {
    static void *Alloc(size_t n) { return GUX_malloc(n); }
    static void *Resize(void *p, size_t n) { return GUX_realloc(p, n); }
    static void Free(void *p) { GUX_free(p); }
};

template <class Heap>
void MixedWorkload(benchmark::State &state)
{
    constexpr size_t kSlots = 1024;
    void *slots[kSlots] = {};
    Uint32 rng = 0x9E3779B9u * Uint32(state.thread_index() + 1);
    for (auto _ : state) {
        rng = rng * 1664525u + 1013904223u;
        size_t i = (rng >> 7) % kSlots;
        rng = rng * 1664525u + 1013904223u;
        size_t n = PickSize(rng);
        if (slots[i] && (rng & 0x300) == 0) {
            slots[i] = Heap::Resize(slots[i], n);
        } else {
            Heap::Free(slots[i]);
            slots[i] = Heap::Alloc(n);
        }
        static_cast<char *>(slots[i])[0] = 1;
        benchmark::DoNotOptimize(slots[i]);
    }
    for (void *p : slots) {
        Heap::Free(p);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_TEMPLATE(MixedWorkload, CLibrary)->Name("mixed/glibc_malloc")->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK_TEMPLATE(MixedWorkload, DefaultHeap)->Name("mixed/GUX_malloc")->Threads(1)->Threads(4)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
