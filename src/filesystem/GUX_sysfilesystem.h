/* GUX_sysfilesystem.h: the second half of GUX_GetPrefPath, given the per-user folder, so the
   path rules can be exercised on a folder of the caller's choosing. */
#ifndef GUX_sysfilesystem_h_
#define GUX_sysfilesystem_h_

#include "GUX_internal.h"

#ifdef _WIN32
/* folder: the per-user application-data folder without a trailing backslash. Creates
   folder\org (unless org is empty) and then ...\app; returns the UTF-8 path with a trailing
   backslash (free with GUX_free), or null with the error set. */
char *WIN_CreatePrefPath(const wchar_t *folder, const char *org, const char *app);
#else
/* base: the per-user data directory (created with its parents when missing). Creates
   base/org (unless org is empty) and then .../app; returns the path with a trailing "/"
   (free with GUX_free), or null with the error set. */
char *GUX_CreatePrefPath(const char *base, const char *org, const char *app);
#endif

#endif /* GUX_sysfilesystem_h_ */
