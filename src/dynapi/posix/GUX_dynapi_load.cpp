/* GUX_dynapi_load.cpp: finding another build of the library for redirection, with dlopen. */
#include "GUX_internal.h"
#include "dynapi/GUX_dynapi.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

const char *GUX_DYNAPI_GetEnv(char *buf, size_t buflen)
{
    const char *value = getenv("GUX_DYNAMIC_API");
    if (!value || strlen(value) >= buflen) {
        return nullptr;
    }
    memcpy(buf, value, strlen(value) + 1);
    return buf;
}

GUX_DYNAPI_EntryFunc GUX_DYNAPI_LoadEntry(const char *file, void **library)
{
    *library = nullptr;
    void *lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        return nullptr;
    }
    void *sym = dlsym(lib, "GUX_DYNAPI_entry");
    if (!sym) {
        dlclose(lib);
        return nullptr;
    }
    *library = lib;
    GUX_DYNAPI_EntryFunc entry;
    memcpy(&entry, &sym, sizeof(entry));
    return entry;
}

void GUX_DYNAPI_Unload(void *library)
{
    if (library) {
        dlclose(library);
    }
}
