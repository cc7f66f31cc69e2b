/* GUX_malloc_c.h: the default heap's internal interface: its four functions and its self-checks. */
#ifndef GUX_malloc_c_h_
#define GUX_malloc_c_h_

#include "GUX_stdinc.h"

/* The library's own allocator, the initial entries of the memory function table. */
void *GUXCALL GUX_DefaultMalloc(size_t size);
void *GUXCALL GUX_DefaultCalloc(size_t nmemb, size_t size);
void *GUXCALL GUX_DefaultRealloc(void *mem, size_t size);
void GUXCALL GUX_DefaultFree(void *mem);

/* Requests of this many bytes or more get a system region of their own. */
constexpr size_t GUX_HEAP_DIRECT_THRESHOLD = 0x40000;
/* Free memory at the top of the heap beyond this is given back to the system. */
constexpr size_t GUX_HEAP_TRIM_THRESHOLD = 0x200000;

struct GUX_HeapStats {
    size_t footprint;      /* bytes of system memory held by the heap's segments */
    size_t segments;       /* segments the chunks live in */
    size_t top_size;       /* the free top chunk */
    size_t direct_regions; /* live blocks that have a system region of their own */
    size_t direct_bytes;
};
void GUX_GetHeapStats(GUX_HeapStats *stats);

/* Walks every segment and bin and checks the boundary tags, bin membership and free-chunk
   coalescing; returns false at the first broken invariant. For tests. */
bool GUX_CheckHeap(void);

/* Bytes the caller may use in a block of the default heap. */
size_t GUX_HeapUsableSize(const void *mem);

#endif /* GUX_malloc_c_h_ */
