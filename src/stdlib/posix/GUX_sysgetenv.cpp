/* GUX_sysgetenv.cpp: the process environment of the host through the C library. */
#include "GUX_internal.h"
#include "stdlib/GUX_getenv_c.h"

#include <stdlib.h>

int GUX_SYS_getenv(const char *name, char **value)
{
    *value = nullptr;
    const char *found = getenv(name);
    if (!found) {
        return 0;
    }
    *value = GUX_strdup(found);
    return *value ? 1 : -1;
}

int GUX_SYS_setenv(const char *name, const char *value)
{
    if (!value) {
        return unsetenv(name) == 0 ? 0 : -1;
    }
    return setenv(name, value, 1) == 0 ? 0 : -1;
}
