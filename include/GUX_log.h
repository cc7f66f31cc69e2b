/* GUX_log.h: diagnostic messages by category and priority, with per-category thresholds and an
   exchangeable output function. */
#ifndef GUX_log_h_
#define GUX_log_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Longer messages are cut to GUX_MAX_LOG_MESSAGE - 1 characters. */
#define GUX_MAX_LOG_MESSAGE 4096

/* Functions take the category as a plain int: applications number their own from
   GUX_LOG_CATEGORY_CUSTOM on. */
typedef enum {
    GUX_LOG_CATEGORY_APPLICATION = 0,
    GUX_LOG_CATEGORY_ERROR = 1,
    GUX_LOG_CATEGORY_ASSERT = 2,
    GUX_LOG_CATEGORY_SYSTEM = 3,
    GUX_LOG_CATEGORY_AUDIO = 4,
    GUX_LOG_CATEGORY_VIDEO = 5,
    GUX_LOG_CATEGORY_RENDER = 6,
    GUX_LOG_CATEGORY_INPUT = 7,
    GUX_LOG_CATEGORY_TEST = 8,
    GUX_LOG_CATEGORY_RESERVED1 = 9,
    GUX_LOG_CATEGORY_RESERVED2 = 10,
    GUX_LOG_CATEGORY_RESERVED3 = 11,
    GUX_LOG_CATEGORY_RESERVED4 = 12,
    GUX_LOG_CATEGORY_RESERVED5 = 13,
    GUX_LOG_CATEGORY_RESERVED6 = 14,
    GUX_LOG_CATEGORY_RESERVED7 = 15,
    GUX_LOG_CATEGORY_RESERVED8 = 16,
    GUX_LOG_CATEGORY_RESERVED9 = 17,
    GUX_LOG_CATEGORY_RESERVED10 = 18,
    GUX_LOG_CATEGORY_CUSTOM = 19
} GUX_LogCategory;

typedef enum {
    GUX_LOG_PRIORITY_VERBOSE = 1,
    GUX_LOG_PRIORITY_DEBUG = 2,
    GUX_LOG_PRIORITY_INFO = 3,
    GUX_LOG_PRIORITY_WARN = 4,
    GUX_LOG_PRIORITY_ERROR = 5,
    GUX_LOG_PRIORITY_CRITICAL = 6,
    GUX_NUM_LOG_PRIORITIES = 7
} GUX_LogPriority;

/* message has no trailing line end; it is only valid during the call. */
typedef void (GUXCALL *GUX_LogOutputFunction)(void *userdata, int category, GUX_LogPriority priority, const char *message);

extern GUX_DECLSPEC void GUXCALL GUX_LogSetAllPriority(GUX_LogPriority priority);
extern GUX_DECLSPEC void GUXCALL GUX_LogSetPriority(int category, GUX_LogPriority priority);
extern GUX_DECLSPEC GUX_LogPriority GUXCALL GUX_LogGetPriority(int category);
extern GUX_DECLSPEC void GUXCALL GUX_LogResetPriorities(void);

/* Category application, priority info. */
extern GUX_DECLSPEC void GUXCALL GUX_Log(GUX_PRINTF_FORMAT_STRING const char *fmt, ...) GUX_PRINTF_VARARG_FUNC(1);
extern GUX_DECLSPEC void GUXCALL GUX_LogVerbose(int category, GUX_PRINTF_FORMAT_STRING const char *fmt, ...) GUX_PRINTF_VARARG_FUNC(2);
extern GUX_DECLSPEC void GUXCALL GUX_LogDebug(int category, GUX_PRINTF_FORMAT_STRING const char *fmt, ...) GUX_PRINTF_VARARG_FUNC(2);
extern GUX_DECLSPEC void GUXCALL GUX_LogInfo(int category, GUX_PRINTF_FORMAT_STRING const char *fmt, ...) GUX_PRINTF_VARARG_FUNC(2);
extern GUX_DECLSPEC void GUXCALL GUX_LogWarn(int category, GUX_PRINTF_FORMAT_STRING const char *fmt, ...) GUX_PRINTF_VARARG_FUNC(2);
extern GUX_DECLSPEC void GUXCALL GUX_LogError(int category, GUX_PRINTF_FORMAT_STRING const char *fmt, ...) GUX_PRINTF_VARARG_FUNC(2);
extern GUX_DECLSPEC void GUXCALL GUX_LogCritical(int category, GUX_PRINTF_FORMAT_STRING const char *fmt, ...) GUX_PRINTF_VARARG_FUNC(2);
extern GUX_DECLSPEC void GUXCALL GUX_LogMessage(int category, GUX_LogPriority priority, GUX_PRINTF_FORMAT_STRING const char *fmt, ...) GUX_PRINTF_VARARG_FUNC(3);
extern GUX_DECLSPEC void GUXCALL GUX_LogMessageV(int category, GUX_LogPriority priority, GUX_PRINTF_FORMAT_STRING const char *fmt, va_list ap);

/* Either output pointer may be null. */
extern GUX_DECLSPEC void GUXCALL GUX_LogGetOutputFunction(GUX_LogOutputFunction *callback, void **userdata);
/* A null callback switches all output off. */
extern GUX_DECLSPEC void GUXCALL GUX_LogSetOutputFunction(GUX_LogOutputFunction callback, void *userdata);

#ifdef __cplusplus
}
#endif

#endif /* GUX_log_h_ */
