/* GUX_filesystem.h: the program's own directory and the per-user directory for its files. */
#ifndef GUX_filesystem_h_
#define GUX_filesystem_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Both return a new UTF-8 string ending in a path separator, which the caller frees with
   GUX_free; null on failure. */
extern GUX_DECLSPEC char * GUXCALL GUX_GetBasePath(void);
/* app is required; a null org counts as empty. The directory is created if needed. */
extern GUX_DECLSPEC char * GUXCALL GUX_GetPrefPath(const char *org, const char *app);

#ifdef __cplusplus
}
#endif

#endif /* GUX_filesystem_h_ */
