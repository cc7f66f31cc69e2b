/* GUX_syscpu.cpp: processor count and physical memory on the host, from sysconf. */
#include "GUX_internal.h"
#include "cpuinfo/GUX_cpuinfo_c.h"

#include <unistd.h>

int GUX_SysGetCPUCount(void)
{
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 && n < 0x7FFFFFFF ? int(n) : 0;
}

Uint64 GUX_SysGetPhysicalMemory(void)
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0) {
        return 0;
    }
    return Uint64(pages) * Uint64(page_size);
}
