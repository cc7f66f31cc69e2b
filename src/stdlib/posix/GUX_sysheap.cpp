/* GUX_sysheap.cpp: the default heap's system memory on the host, from mmap and munmap. */
#include "GUX_internal.h"
#include "stdlib/GUX_sysheap.h"

#include <sys/mman.h>
#include <unistd.h>

void GUX_SysHeapGetInfo(GUX_SysHeapInfo *info)
{
    long page = sysconf(_SC_PAGESIZE);
    info->page_size = page > 0 ? (size_t)page : 4096;
    info->granularity = info->page_size;
}

void *GUX_SysHeapAlloc(size_t size, bool top_down)
{
    /* The kernel already places anonymous mappings from the top of the address space down. */
    void *p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

bool GUX_SysHeapFree(void *base, size_t size)
{
    return munmap(base, size) == 0;
}

bool GUX_SysHeapShrink(void *base, size_t old_size, size_t new_size)
{
    return munmap(static_cast<char *>(base) + new_size, old_size - new_size) == 0;
}
