/* GUX_error.h: the calling thread's error message, set by failing calls and read by the application. */
#ifndef GUX_error_h_
#define GUX_error_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Always returns -1, so that a failing function can end with `return GUX_SetError(...);`.
   The message keeps at most 127 characters. */
extern GUX_DECLSPEC int GUXCALL GUX_SetError(GUX_PRINTF_FORMAT_STRING const char *fmt, ...) GUX_PRINTF_VARARG_FUNC(1);
/* Empty string when no error is set. Each thread has its own buffer, rewritten by that
   thread's next call. */
extern GUX_DECLSPEC const char * GUXCALL GUX_GetError(void);
extern GUX_DECLSPEC void GUXCALL GUX_ClearError(void);

typedef enum {
    GUX_ENOMEM = 0,
    GUX_EFREAD = 1,
    GUX_EFWRITE = 2,
    GUX_EFSEEK = 3,
    GUX_UNSUPPORTED = 4,
    GUX_LASTERROR = 5
} GUX_errorcode;

/* Stores the code's fixed message; returns -1. */
extern GUX_DECLSPEC int GUXCALL GUX_Error(GUX_errorcode code);

#ifdef __cplusplus
}
#endif

#endif /* GUX_error_h_ */
