/* GUX_getenv.cpp: the library's environment functions over the platform's process environment. */
#include "GUX_internal.h"
#include "stdlib/GUX_getenv_c.h"

/* The last value GUX_getenv returned, kept so the caller need not free it. Only GUX_getenv
   touches it; it is not guarded (the function is documented as single-threaded). */
static char *GUX_envmem = nullptr;
static size_t GUX_envmemlen = 0;

char *GUX_getenv(const char *name)
{
    if (!name || !*name) {
        return nullptr;
    }
    char *value = nullptr;
    if (GUX_SYS_getenv(name, &value) != 1) {
        return nullptr;
    }
    const size_t bufferlen = GUX_strlen(value) + 1;
    if (bufferlen > GUX_envmemlen) {
        char *bigger = (char *)GUX_realloc(GUX_envmem, bufferlen);
        if (!bigger) {
            GUX_free(value);
            GUX_OutOfMemory();
            return nullptr;
        }
        GUX_envmem = bigger;
        GUX_envmemlen = bufferlen;
    }
    GUX_memcpy(GUX_envmem, value, bufferlen);
    GUX_free(value);
    return GUX_envmem;
}

int GUX_setenv(const char *name, const char *value, int overwrite)
{
    if (!name || !*name || GUX_strchr(name, '=') || !value) {
        return -1;
    }
    if (!overwrite) {
        char *existing = nullptr;
        const int found = GUX_SYS_getenv(name, &existing);
        GUX_free(existing);
        if (found == 1) {
            return 0;
        }
    }
    /* An empty value removes the variable, on every platform alike. */
    return GUX_SYS_setenv(name, *value ? value : nullptr);
}
