/* GUX_dynapi_unimplemented.cpp: placeholders for the public functions that are not built yet.
   Each reports "That operation is not supported" and returns its type's failure value. A
   function leaves GUX_dynapi_unimplemented.h when its real implementation lands. */
#include "GUX_internal.h"

/* A placeholder for every slot; only the listed ones are given the implementation's name.
   The placeholders have external (hidden) linkage so that every compiler keeps their plain C
   names, which the aliases below refer to. */
#if defined(_WIN32)
#define GUX_PLACEHOLDER_LINKAGE /* not exported unless marked so */
#else
#define GUX_PLACEHOLDER_LINKAGE __attribute__((visibility("hidden")))
#endif

extern "C" {
#define GUX_DYNAPI_PROC(rc, fn, params, args, ret, fail) \
    GUX_PLACEHOLDER_LINKAGE rc GUXCALL fn##_PLACEHOLDER params; \
    rc GUXCALL fn##_PLACEHOLDER params { GUX_Unsupported(); return fail; }
#define GUX_DYNAPI_PROC_VA(rc, fn, params, fail) \
    GUX_PLACEHOLDER_LINKAGE rc GUXCALL fn##_PLACEHOLDER params; \
    rc GUXCALL fn##_PLACEHOLDER params { GUX_Unsupported(); return fail; }
#include "dynapi/GUX_dynapi_procs.h"
#undef GUX_DYNAPI_PROC
#undef GUX_DYNAPI_PROC_VA

#define GUX_DYNAPI_UNIMPLEMENTED(fn) \
    extern decltype(fn##_PLACEHOLDER) fn##_REAL __attribute__((alias(#fn "_PLACEHOLDER")));
#include "dynapi/GUX_dynapi_unimplemented.h"
#undef GUX_DYNAPI_UNIMPLEMENTED
}
