/* GUX_version.h: the library's version number, at compile time and as built. */
#ifndef GUX_version_h_
#define GUX_version_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GUX_version {
    Uint8 major;
    Uint8 minor;
    Uint8 patch;
} GUX_version;

/* The version these headers describe; GUX_GetVersion gives the one actually linked. */
#define GUX_MAJOR_VERSION 2
#define GUX_MINOR_VERSION 0
#define GUX_PATCHLEVEL 9

#define GUX_VERSION(x) \
    do { \
        (x)->major = GUX_MAJOR_VERSION; \
        (x)->minor = GUX_MINOR_VERSION; \
        (x)->patch = GUX_PATCHLEVEL; \
    } while (0)

#define GUX_VERSIONNUM(X, Y, Z) ((X) * 1000 + (Y) * 100 + (Z))
#define GUX_COMPILEDVERSION GUX_VERSIONNUM(GUX_MAJOR_VERSION, GUX_MINOR_VERSION, GUX_PATCHLEVEL)
#define GUX_VERSION_ATLEAST(X, Y, Z) (GUX_COMPILEDVERSION >= GUX_VERSIONNUM(X, Y, Z))

extern GUX_DECLSPEC void GUXCALL GUX_GetVersion(GUX_version *ver);
/* Static strings and numbers identifying the source revision of the build. */
extern GUX_DECLSPEC const char * GUXCALL GUX_GetRevision(void);
extern GUX_DECLSPEC int GUXCALL GUX_GetRevisionNumber(void);

#ifdef __cplusplus
}
#endif

#endif /* GUX_version_h_ */
