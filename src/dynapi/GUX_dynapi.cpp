/* GUX_dynapi.cpp: the jump table. Every exported public function is a one-line entry that
   calls its slot; the slots start at default entries that fill the table on first use, from
   this build or from the build named by GUX_DYNAMIC_API. */

/* This file defines the public names themselves, so it must see them unmapped. */
#define GUX_DYNAPI_NO_OVERRIDES 1
#include "GUX_internal.h"
#include "dynapi/GUX_dynapi.h"

/* Every implementation, by its internal name. */
extern "C" {
#define GUX_DYNAPI_PROC(rc, fn, params, args, ret, fail) rc GUXCALL fn##_REAL params;
#define GUX_DYNAPI_PROC_VA(rc, fn, params, fail) rc GUXCALL fn##_REAL params;
#include "dynapi/GUX_dynapi_procs.h"
#undef GUX_DYNAPI_PROC
#undef GUX_DYNAPI_PROC_VA
}

namespace {

/* One pointer per public function, in slot order: the layout is what another build sees. */
struct JumpTable {
#define GUX_DYNAPI_PROC(rc, fn, params, args, ret, fail) rc (GUXCALL *fn) params;
#define GUX_DYNAPI_PROC_VA(rc, fn, params, fail) rc (GUXCALL *fn) params;
#include "dynapi/GUX_dynapi_procs.h"
#undef GUX_DYNAPI_PROC
#undef GUX_DYNAPI_PROC_VA
};

constexpr size_t kSlotCount = 0
#define GUX_DYNAPI_PROC(rc, fn, params, args, ret, fail) + 1
#define GUX_DYNAPI_PROC_VA(rc, fn, params, fail) + 1
#include "dynapi/GUX_dynapi_procs.h"
#undef GUX_DYNAPI_PROC
#undef GUX_DYNAPI_PROC_VA
    ;
static_assert(kSlotCount == 655, "the public interface has 655 slots");
static_assert(sizeof(JumpTable) == kSlotCount * sizeof(void *), "slots are pointer-sized and unpadded");

void InitializeJumpTable();

/* Slots are read and written whole, as single machine words: a thread may make its first call
   while another fills the table, and must see the old entry or the new one, never a mix.
   On x86 a relaxed atomic load is the same single move as a plain one. */
#define GUX_DYNAPI_SLOT(fn) __atomic_load_n(&jump_table.fn, __ATOMIC_RELAXED)
typedef void *__attribute__((may_alias)) SlotWord;

} // namespace

/* Forwarders shared by the public and the default entries of the variadic functions: they
   turn the argument list into a call of a fixed-argument slot. */
namespace {

extern JumpTable jump_table;

int SetErrorV(const char *fmt, va_list ap)
{
    if (!fmt) {
        return -1; /* nothing to store, and nothing changes */
    }
    char buf[512];
    GUX_DYNAPI_SLOT(GUX_vsnprintf)(buf, sizeof(buf), fmt, ap);
    return GUX_DYNAPI_SLOT(GUX_SetError)("%s", buf);
}

} // namespace

/* Default entries: run the initialisation, then call the (now filled) slot again; the
   variadic ones then do what their public entries do. */
extern "C" {
#define GUX_DYNAPI_PROC(rc, fn, params, args, ret, fail) \
    static rc GUXCALL fn##_DEFAULT params { InitializeJumpTable(); ret GUX_DYNAPI_SLOT(fn) args; }
#define GUX_DYNAPI_PROC_VA(rc, fn, params, fail)
#include "dynapi/GUX_dynapi_procs.h"
#undef GUX_DYNAPI_PROC
#undef GUX_DYNAPI_PROC_VA

/* The bodies of the variadic entries, once for the public entry and once for the default. */
#define GUX_DYNAPI_VA_ENTRIES(rc, fn, params, body)                  \
    GUX_DECLSPEC rc GUXCALL fn params { body }                       \
    static rc GUXCALL fn##_DEFAULT params { InitializeJumpTable(); body }

#define GUX_DYNAPI_VA_CALL(last, call) \
    va_list ap;                        \
    va_start(ap, last);                \
    auto result = call;                \
    va_end(ap);                        \
    return result;

#define GUX_DYNAPI_VA_VOID(last, call) \
    va_list ap;                        \
    va_start(ap, last);                \
    call;                              \
    va_end(ap);

GUX_DYNAPI_VA_ENTRIES(int, GUX_SetError, (GUX_PRINTF_FORMAT_STRING const char *fmt, ...),
                      GUX_DYNAPI_VA_CALL(fmt, SetErrorV(fmt, ap)))
GUX_DYNAPI_VA_ENTRIES(int, GUX_sscanf, (const char *text, GUX_SCANF_FORMAT_STRING const char *fmt, ...),
                      GUX_DYNAPI_VA_CALL(fmt, GUX_DYNAPI_SLOT(GUX_vsscanf)(text, fmt, ap)))
GUX_DYNAPI_VA_ENTRIES(int, GUX_snprintf, (char *text, size_t maxlen, GUX_PRINTF_FORMAT_STRING const char *fmt, ...),
                      GUX_DYNAPI_VA_CALL(fmt, GUX_DYNAPI_SLOT(GUX_vsnprintf)(text, maxlen, fmt, ap)))
GUX_DYNAPI_VA_ENTRIES(void, GUX_Log, (GUX_PRINTF_FORMAT_STRING const char *fmt, ...),
                      GUX_DYNAPI_VA_VOID(fmt, GUX_DYNAPI_SLOT(GUX_LogMessageV)(GUX_LOG_CATEGORY_APPLICATION, GUX_LOG_PRIORITY_INFO, fmt, ap)))
GUX_DYNAPI_VA_ENTRIES(void, GUX_LogMessage, (int category, GUX_LogPriority priority, GUX_PRINTF_FORMAT_STRING const char *fmt, ...),
                      GUX_DYNAPI_VA_VOID(fmt, GUX_DYNAPI_SLOT(GUX_LogMessageV)(category, priority, fmt, ap)))

#define GUX_DYNAPI_LOG_AT(fn, priority)                                                         \
    GUX_DYNAPI_VA_ENTRIES(void, fn, (int category, GUX_PRINTF_FORMAT_STRING const char *fmt, ...), \
                          GUX_DYNAPI_VA_VOID(fmt, GUX_DYNAPI_SLOT(GUX_LogMessageV)(category, priority, fmt, ap)))
GUX_DYNAPI_LOG_AT(GUX_LogVerbose, GUX_LOG_PRIORITY_VERBOSE)
GUX_DYNAPI_LOG_AT(GUX_LogDebug, GUX_LOG_PRIORITY_DEBUG)
GUX_DYNAPI_LOG_AT(GUX_LogInfo, GUX_LOG_PRIORITY_INFO)
GUX_DYNAPI_LOG_AT(GUX_LogWarn, GUX_LOG_PRIORITY_WARN)
GUX_DYNAPI_LOG_AT(GUX_LogError, GUX_LOG_PRIORITY_ERROR)
GUX_DYNAPI_LOG_AT(GUX_LogCritical, GUX_LOG_PRIORITY_CRITICAL)
#undef GUX_DYNAPI_LOG_AT
} // extern "C"

namespace {

#define GUX_DYNAPI_PROC(rc, fn, params, args, ret, fail) fn##_DEFAULT,
#define GUX_DYNAPI_PROC_VA(rc, fn, params, fail) fn##_DEFAULT,
JumpTable jump_table = {
#include "dynapi/GUX_dynapi_procs.h"
};
#undef GUX_DYNAPI_PROC
#undef GUX_DYNAPI_PROC_VA

GUX_SpinLock init_lock = 0;
bool already_initialized = false; /* read and written only under init_lock */

void FillFromThisBuild()
{
#define GUX_DYNAPI_PROC(rc, fn, params, args, ret, fail) __atomic_store_n(&jump_table.fn, &fn##_REAL, __ATOMIC_RELAXED);
#define GUX_DYNAPI_PROC_VA(rc, fn, params, fail) __atomic_store_n(&jump_table.fn, &fn##_REAL, __ATOMIC_RELAXED);
#include "dynapi/GUX_dynapi_procs.h"
#undef GUX_DYNAPI_PROC
#undef GUX_DYNAPI_PROC_VA
}

bool RedirectToOtherBuild()
{
    char name[1024];
    const char *file = GUX_DYNAPI_GetEnv(name, sizeof(name));
    if (!file) {
        return false;
    }
    void *library = nullptr;
    GUX_DYNAPI_EntryFunc entry = GUX_DYNAPI_LoadEntry(file, &library);
    if (!entry) {
        return false;
    }
    /* On success the other build stays loaded for the life of the process: the table points
       into it. A refusal leaves our table untouched, and the library loaded (as the loader
       found it); unloading could pull code out from under the entry's own callers. */
    return entry(GUX_DYNAPI_VERSION, &jump_table, (Uint32)sizeof(jump_table)) == 0;
}

void InitializeJumpTable()
{
    /* Taken through the implementation directly: the table may not be usable yet. */
    GUX_AtomicLock_REAL(&init_lock);
    if (!already_initialized) {
        if (!RedirectToOtherBuild()) {
            FillFromThisBuild();
        }
        already_initialized = true;
    }
    GUX_AtomicUnlock_REAL(&init_lock);
}

} // namespace

/* ---- exported entries ---- */
extern "C" {

#define GUX_DYNAPI_PROC(rc, fn, params, args, ret, fail) \
    GUX_DECLSPEC rc GUXCALL fn params { ret GUX_DYNAPI_SLOT(fn) args; }
#define GUX_DYNAPI_PROC_VA(rc, fn, params, fail)
#include "dynapi/GUX_dynapi_procs.h"
#undef GUX_DYNAPI_PROC
#undef GUX_DYNAPI_PROC_VA

GUX_DECLSPEC int GUXCALL GUX_DYNAPI_entry(Uint32 apiver, void *table, Uint32 tablesize)
{
    if (apiver != GUX_DYNAPI_VERSION || tablesize > sizeof(jump_table)) {
        return -1;
    }
    FillFromThisBuild();
    if (table != &jump_table) {
        /* Whole slots as single words (the caller's table may already be in use by its other
           threads), then any bytes of a partial slot. No other part of the library is used:
           the table must work before any of them. */
        const SlotWord *from = reinterpret_cast<const SlotWord *>(&jump_table);
        SlotWord *to = static_cast<SlotWord *>(table);
        const Uint32 words = tablesize / (Uint32)sizeof(SlotWord);
        for (Uint32 i = 0; i < words; ++i) {
            __atomic_store_n(&to[i], __atomic_load_n(&from[i], __ATOMIC_RELAXED), __ATOMIC_RELAXED);
        }
        const unsigned char *from_bytes = reinterpret_cast<const unsigned char *>(from + words);
        unsigned char *to_bytes = reinterpret_cast<unsigned char *>(to + words);
        for (Uint32 i = 0; i < tablesize % (Uint32)sizeof(SlotWord); ++i) {
            to_bytes[i] = from_bytes[i];
        }
    }
    return 0;
}

Uint32 GUX_DYNAPI_TableSize(void)
{
    return (Uint32)sizeof(jump_table);
}

} // extern "C"
