/* GUX_sysheap.h: the default heap's view of the system's virtual memory (one back end per platform). */
#ifndef GUX_sysheap_h_
#define GUX_sysheap_h_

#include <stddef.h>

/* Page size and the granularity at which regions are reserved (64 KiB on Windows). */
struct GUX_SysHeapInfo {
    size_t page_size;
    size_t granularity;
};
void GUX_SysHeapGetInfo(GUX_SysHeapInfo *info);

/* A fresh, zero-filled, read/write region of size bytes (a multiple of the page size), or null.
   top_down asks for a place high in the address space, away from the growing heap. */
void *GUX_SysHeapAlloc(size_t size, bool top_down);

/* Gives back a whole region as GUX_SysHeapAlloc returned it; size is its current size. */
bool GUX_SysHeapFree(void *base, size_t size);

/* Gives back the pages [base + new_size, base + old_size) of a region and keeps the rest
   usable; the region is later freed whole with its new size. Both sizes are page multiples. */
bool GUX_SysHeapShrink(void *base, size_t old_size, size_t new_size);

#endif /* GUX_sysheap_h_ */
