/* GUX_sysgetenv.cpp: the Windows process environment, read and written in UTF-16. */
#include "GUX_internal.h"
#include "stdlib/GUX_getenv_c.h"
#include "core/windows/GUX_windows_string.h"

#include <windows.h>

int GUX_SYS_getenv(const char *name, char **value)
{
    *value = nullptr;
    wchar_t *wname = WIN_UTF8ToString(name);
    if (!wname) {
        return -1;
    }
    int result = 0;
    wchar_t *wvalue = nullptr;
    /* The size includes the terminator, so 0 means unset. The value may grow between two
       calls (another thread sets it): ask again with the size reported until it fits. */
    DWORD size = GetEnvironmentVariableW(wname, nullptr, 0);
    while (size > 0) {
        wchar_t *bigger = (wchar_t *)GUX_realloc(wvalue, size * sizeof(wchar_t));
        if (!bigger) {
            result = -1;
            break;
        }
        wvalue = bigger;
        SetLastError(ERROR_SUCCESS);
        const DWORD got = GetEnvironmentVariableW(wname, wvalue, size);
        if (got == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
            break; /* removed meanwhile */
        }
        if (got < size) {
            wvalue[got] = L'\0';
            *value = WIN_StringToUTF8(wvalue);
            result = *value ? 1 : -1;
            break;
        }
        size = got;
    }
    GUX_free(wvalue);
    GUX_free(wname);
    return result;
}

int GUX_SYS_setenv(const char *name, const char *value)
{
    wchar_t *wname = WIN_UTF8ToString(name);
    wchar_t *wvalue = value ? WIN_UTF8ToString(value) : nullptr;
    int result = -1;
    if (wname && (wvalue || !value)) {
        if (SetEnvironmentVariableW(wname, wvalue)) {
            result = 0;
        } else if (!value && GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
            result = 0; /* removing what is not there */
        }
    }
    GUX_free(wname);
    GUX_free(wvalue);
    return result;
}
