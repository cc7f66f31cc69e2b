/* GUX_sysloadso.cpp: loading shared objects and finding their symbols with the dynamic linker. */
#include "GUX_internal.h"

#include <dlfcn.h>

namespace {

/* "Failed loading <what>" cut to 511 bytes, then ": " and the linker's own text. */
void SetLoadError(const char *what)
{
    char prefix[512];
    GUX_strlcpy(prefix, "Failed loading ", sizeof(prefix));
    GUX_strlcat(prefix, what, sizeof(prefix));
    const char *text = dlerror();
    GUX_SetError("%s%s%s", prefix, ": ", text ? text : "unknown error");
}

} // namespace

void *GUXCALL GUX_LoadObject(const char *sofile)
{
    if (!sofile) {
        GUX_InvalidParamError("sofile");
        return nullptr;
    }
    void *handle = dlopen(sofile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        SetLoadError(sofile);
    }
    return handle;
}

void *GUXCALL GUX_LoadFunction(void *handle, const char *name)
{
    /* A null handle would mean "search every loaded object" to the linker. */
    if (!handle) {
        GUX_InvalidParamError("handle");
        return nullptr;
    }
    if (!name) {
        GUX_InvalidParamError("name");
        return nullptr;
    }
    void *symbol = dlsym(handle, name);
    if (!symbol) {
        SetLoadError(name);
    }
    return symbol;
}

void GUXCALL GUX_UnloadObject(void *handle)
{
    if (handle) {
        dlclose(handle);
    }
}
