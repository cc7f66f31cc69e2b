/* GUX_dynapi_load.cpp: finding another build of the library for redirection, with the
   Windows loader. */
#include "GUX_internal.h"
#include "dynapi/GUX_dynapi.h"

#include <windows.h>

const char *GUX_DYNAPI_GetEnv(char *buf, size_t buflen)
{
    const DWORD len = GetEnvironmentVariableA("GUX_DYNAMIC_API", buf, (DWORD)buflen);
    if (len == 0 || len >= buflen) {
        return nullptr;
    }
    return buf;
}

GUX_DYNAPI_EntryFunc GUX_DYNAPI_LoadEntry(const char *file, void **library)
{
    *library = nullptr;
    HMODULE lib = LoadLibraryA(file);
    if (!lib) {
        return nullptr;
    }
    FARPROC sym = GetProcAddress(lib, "GUX_DYNAPI_entry");
    if (!sym) {
        FreeLibrary(lib);
        return nullptr;
    }
    *library = lib;
    return reinterpret_cast<GUX_DYNAPI_EntryFunc>(reinterpret_cast<void *>(sym));
}

void GUX_DYNAPI_Unload(void *library)
{
    if (library) {
        FreeLibrary(static_cast<HMODULE>(library));
    }
}
