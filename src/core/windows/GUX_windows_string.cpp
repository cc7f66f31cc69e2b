/* GUX_windows_string.cpp: UTF-8 <-> UTF-16LE for the Windows back ends. */
#include "GUX_internal.h"
#include "core/windows/GUX_windows_string.h"

// Both conversions include the terminator in the input length, so the result comes out terminated:
// L"ab" is passed as 3 units, 6 bytes.
char *WIN_StringToUTF8(const wchar_t *wstr)
{
    if (!wstr) {
        return nullptr;
    }
    return GUX_iconv_string("UTF-8", "UTF-16LE", (const char *)wstr, (GUX_wcslen(wstr) + 1) * sizeof(wchar_t));
}

wchar_t *WIN_UTF8ToString(const char *str)
{
    if (!str) {
        return nullptr;
    }
    return (wchar_t *)GUX_iconv_string("UTF-16LE", "UTF-8", str, GUX_strlen(str) + 1);
}
