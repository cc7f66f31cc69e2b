/* GUX_getenv_c.h: the seam between the portable environment functions and the process
   environment of the platform (src/stdlib/windows, src/stdlib/posix). */
#ifndef GUX_getenv_c_h_
#define GUX_getenv_c_h_

#include "GUX_stdinc.h"

/* Reads a variable of the process environment into a new UTF-8 buffer (free with GUX_free).
   Returns 1 with *value set, 0 when the variable is not set, -1 on failure (out of memory).
   Keeps no state, so it is safe where GUX_getenv's shared buffer is not. */
int GUX_SYS_getenv(const char *name, char **value);

/* Sets a variable of the process environment, or removes it when value is null. name is
   non-empty and has no "=". 0 on success, -1 on failure. */
int GUX_SYS_setenv(const char *name, const char *value);

#endif /* GUX_getenv_c_h_ */
