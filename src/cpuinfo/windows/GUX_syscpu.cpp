/* GUX_syscpu.cpp: processor count and physical memory on Windows, from GetSystemInfo and GlobalMemoryStatusEx. */
#include "GUX_internal.h"
#include "cpuinfo/GUX_cpuinfo_c.h"

#include <windows.h>

int GUX_SysGetCPUCount(void)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return int(info.dwNumberOfProcessors);
}

Uint64 GUX_SysGetPhysicalMemory(void)
{
    MEMORYSTATUSEX status;
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status)) {
        return 0;
    }
    return status.ullTotalPhys;
}
