/* GUX_loadso.h: loading shared libraries by file name and looking up their exported symbols. */
#ifndef GUX_loadso_h_
#define GUX_loadso_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* sofile is UTF-8. Null on failure, with the error set. */
extern GUX_DECLSPEC void * GUXCALL GUX_LoadObject(const char *sofile);
extern GUX_DECLSPEC void * GUXCALL GUX_LoadFunction(void *handle, const char *name);
/* A null handle does nothing. */
extern GUX_DECLSPEC void GUXCALL GUX_UnloadObject(void *handle);

#ifdef __cplusplus
}
#endif

#endif /* GUX_loadso_h_ */
