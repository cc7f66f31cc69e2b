/* GUX_assert.h: assertion macros that report failed conditions to the library, which asks a
   handler whether to retry, break into the debugger, abort or go on. */
#ifndef GUX_assert_h_
#define GUX_assert_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0: every assertion off; 1: only GUX_assert_release; 2: also GUX_assert (the default, or 1
   when NDEBUG is defined). GUX_assert_always is never off. */
#ifndef GUX_ASSERT_LEVEL
#  ifdef NDEBUG
#    define GUX_ASSERT_LEVEL 1
#  else
#    define GUX_ASSERT_LEVEL 2
#  endif
#endif

#if defined(_MSC_VER)
#  define GUX_TriggerBreakpoint() __debugbreak()
#elif defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#  define GUX_TriggerBreakpoint() __asm__ __volatile__("int $3\n\t")
#elif defined(__GNUC__)
#  define GUX_TriggerBreakpoint() __builtin_trap()
#else
#  define GUX_TriggerBreakpoint() ((void)0)
#endif

typedef enum {
    GUX_ASSERTION_RETRY = 0,
    GUX_ASSERTION_BREAK = 1,
    GUX_ASSERTION_ABORT = 2,
    GUX_ASSERTION_IGNORE = 3,
    GUX_ASSERTION_ALWAYS_IGNORE = 4
} GUX_AssertState;

/* One static record per assertion site, owned by the code that asserts; the library fills in
   the location on the first failure and links the record into its report. */
typedef struct GUX_AssertData {
    int always_ignore;
    unsigned int trigger_count;
    const char *condition;
    const char *filename;
    int linenum;
    const char *function;
    const struct GUX_AssertData *next;
} GUX_AssertData;

extern GUX_DECLSPEC GUX_AssertState GUXCALL GUX_ReportAssertion(GUX_AssertData *data, const char *func, const char *file, int line);

typedef GUX_AssertState (GUXCALL *GUX_AssertionHandler)(const GUX_AssertData *data, void *userdata);

/* A null handler restores the default prompt with null userdata. */
extern GUX_DECLSPEC void GUXCALL GUX_SetAssertionHandler(GUX_AssertionHandler handler, void *userdata);
extern GUX_DECLSPEC GUX_AssertionHandler GUXCALL GUX_GetDefaultAssertionHandler(void);
/* puserdata may be null. */
extern GUX_DECLSPEC GUX_AssertionHandler GUXCALL GUX_GetAssertionHandler(void **puserdata);
/* Every site that failed since the last reset, newest first, linked through next. */
extern GUX_DECLSPEC const GUX_AssertData * GUXCALL GUX_GetAssertionReport(void);
extern GUX_DECLSPEC void GUXCALL GUX_ResetAssertionReport(void);

/* The condition is evaluated again after every "retry" answer. */
#define GUX_enabled_assert(condition) \
    do { \
        while (!(condition)) { \
            static struct GUX_AssertData gux_assert_data = { 0, 0U, #condition, 0, 0, 0, 0 }; \
            const GUX_AssertState gux_assert_state = GUX_ReportAssertion(&gux_assert_data, __func__, __FILE__, __LINE__); \
            if (gux_assert_state == GUX_ASSERTION_RETRY) { \
                continue; \
            } else if (gux_assert_state == GUX_ASSERTION_BREAK) { \
                GUX_TriggerBreakpoint(); \
            } \
            break; \
        } \
    } while (0)

/* sizeof keeps the condition compiled (so its names stay used) without evaluating it. */
#define GUX_disabled_assert(condition) \
    do { \
        (void)sizeof((condition)); \
    } while (0)

#if GUX_ASSERT_LEVEL >= 1
#  define GUX_assert_release(condition) GUX_enabled_assert(condition)
#else
#  define GUX_assert_release(condition) GUX_disabled_assert(condition)
#endif

#if GUX_ASSERT_LEVEL >= 2
#  define GUX_assert(condition) GUX_enabled_assert(condition)
#else
#  define GUX_assert(condition) GUX_disabled_assert(condition)
#endif

#define GUX_assert_always(condition) GUX_enabled_assert(condition)

#ifdef __cplusplus
}
#endif

#endif /* GUX_assert_h_ */
