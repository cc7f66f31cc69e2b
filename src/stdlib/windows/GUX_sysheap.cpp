/* GUX_sysheap.cpp: the default heap's system memory on Windows, from VirtualAlloc and VirtualFree. */
#include "GUX_internal.h"
#include "stdlib/GUX_sysheap.h"

#include <windows.h>

void GUX_SysHeapGetInfo(GUX_SysHeapInfo *info)
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    info->page_size = si.dwPageSize ? si.dwPageSize : 4096;
    info->granularity = si.dwAllocationGranularity ? si.dwAllocationGranularity : info->page_size;
}

void *GUX_SysHeapAlloc(size_t size, bool top_down)
{
    DWORD type = MEM_RESERVE | MEM_COMMIT | (top_down ? MEM_TOP_DOWN : 0);
    return VirtualAlloc(nullptr, size, type, PAGE_READWRITE);
}

bool GUX_SysHeapFree(void *base, size_t size)
{
    /* A reservation is released whole, decommitted tail included. */
    return VirtualFree(base, 0, MEM_RELEASE) != 0;
}

bool GUX_SysHeapShrink(void *base, size_t old_size, size_t new_size)
{
    /* Only the commit goes back; the address range stays reserved until the region is freed. */
    return VirtualFree(static_cast<char *>(base) + new_size, old_size - new_size, MEM_DECOMMIT) != 0;
}
