/* GUX_ps4remapper.cpp: looks for a running PS4 remapping tool, whose virtual pad would double the real one. */
#include "GUX_internal.h"
#include "core/windows/GUX_windows.h"
#include "joystick/GUX_joystick_c.h"

#include <tlhelp32.h>

GUX_bool GUX_IsPS4RemapperRunning(void)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return GUX_FALSE;
    }
    GUX_bool found = GUX_FALSE;
    PROCESSENTRY32W entry;
    GUX_memset(&entry, 0, sizeof(entry));
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        if (lstrcmpiW(entry.szExeFile, L"DS4Windows.exe") == 0 || lstrcmpiW(entry.szExeFile, L"InputMapper.exe") == 0) {
            found = GUX_TRUE;
        }
    }
    CloseHandle(snapshot);
    return found;
}
