/* GUX_platform.h: the name of the operating system the library was built for. */
#ifndef GUX_platform_h_
#define GUX_platform_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A static string, for instance "Windows". */
extern GUX_DECLSPEC const char * GUXCALL GUX_GetPlatform(void);

#ifdef __cplusplus
}
#endif

#endif /* GUX_platform_h_ */
