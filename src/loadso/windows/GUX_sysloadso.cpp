/* GUX_sysloadso.cpp: loading DLLs and finding their exports. */
#include "GUX_internal.h"
#include "core/windows/GUX_windows.h"
#include "core/windows/GUX_windows_string.h"

namespace {

/* "Failed loading <what>" cut to 511 bytes; WIN_SetError adds ": " and the system's text. */
void SetLoadError(const char *what)
{
    const DWORD code = GetLastError();
    char prefix[512];
    GUX_strlcpy(prefix, "Failed loading ", sizeof(prefix));
    GUX_strlcat(prefix, what, sizeof(prefix));
    SetLastError(code);
    WIN_SetError(prefix);
}

} // namespace

void *GUXCALL GUX_LoadObject(const char *sofile)
{
    if (!sofile) {
        GUX_InvalidParamError("sofile");
        return nullptr;
    }
    WCHAR *wfile = WIN_UTF8ToString(sofile);
    if (!wfile) {
        GUX_OutOfMemory();
        return nullptr;
    }
    HMODULE handle = LoadLibraryW(wfile);
    const DWORD code = GetLastError();
    GUX_free(wfile);
    if (!handle) {
        SetLastError(code);
        SetLoadError(sofile);
    }
    return reinterpret_cast<void *>(handle);
}

void *GUXCALL GUX_LoadFunction(void *handle, const char *name)
{
    /* A null module means the program itself to the system, which is not what a caller that
       lost its handle wants. */
    if (!handle) {
        GUX_InvalidParamError("handle");
        return nullptr;
    }
    if (!name) {
        GUX_InvalidParamError("name");
        return nullptr;
    }
    void *symbol = reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(handle), name));
    if (!symbol) {
        SetLoadError(name);
    }
    return symbol;
}

void GUXCALL GUX_UnloadObject(void *handle)
{
    if (handle) {
        FreeLibrary(static_cast<HMODULE>(handle));
    }
}
