/* GUX_windows.cpp: turning Windows error codes into the library's error messages. */
#include "GUX_internal.h"
#include "core/windows/GUX_windows.h"

int WIN_SetErrorFromHRESULT(const char *prefix, HRESULT hr)
{
    WCHAR buffer[1024];
    /* Without IGNORE_INSERTS a message with %1-style inserts would make the call read
       arguments that were never passed. */
    const DWORD len = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, (DWORD)hr, 0,
                                     buffer, (DWORD)GUX_arraysize(buffer), nullptr);
    char *message = nullptr;
    if (len > 0 && len < GUX_arraysize(buffer)) {
        buffer[len] = 0;
        message = GUX_iconv_string("UTF-8", "UTF-16LE", reinterpret_cast<const char *>(buffer),
                                   (len + 1) * sizeof(WCHAR));
    }
    /* The buffer is only text when the call produced some; otherwise name the code. */
    char fallback[40];
    const char *text = message;
    if (!text) {
        GUX_snprintf(fallback, sizeof(fallback), "Unknown error 0x%08X", (unsigned int)hr);
        text = fallback;
    }
    GUX_SetError("%s%s%s", prefix ? prefix : "", prefix ? ": " : "", text);
    GUX_free(message);
    return -1;
}

int WIN_SetError(const char *prefix)
{
    return WIN_SetErrorFromHRESULT(prefix, (HRESULT)GetLastError());
}
