/* GUX_log.cpp: log categories, per-category priority thresholds and the preparation of each
   message before it goes to the output function. */
#include "GUX_internal.h"
#include "GUX_log_c.h"

namespace {

struct LogLevel {
    int category;
    GUX_LogPriority priority;
    LogLevel *next;
};

constexpr GUX_LogPriority kDefaultPriority = GUX_LOG_PRIORITY_CRITICAL;
constexpr GUX_LogPriority kDefaultAssertPriority = GUX_LOG_PRIORITY_WARN;
constexpr GUX_LogPriority kDefaultApplicationPriority = GUX_LOG_PRIORITY_INFO;
constexpr GUX_LogPriority kDefaultTestPriority = GUX_LOG_PRIORITY_VERBOSE;

constexpr const char *kPriorityPrefixes[GUX_NUM_LOG_PRIORITIES] = {
    nullptr, "VERBOSE", "DEBUG", "INFO", "WARN", "ERROR", "CRITICAL",
};

/* Messages come from every thread while the main thread may change thresholds or the
   output, so all of this state sits behind one spin lock, held for lookups only: never
   while formatting or while the output function runs. */
GUX_SpinLock log_lock = 0;
LogLevel *loglevels = nullptr;
GUX_LogPriority default_priority = kDefaultPriority;
GUX_LogPriority assert_priority = kDefaultAssertPriority;
GUX_LogPriority application_priority = kDefaultApplicationPriority;
GUX_LogPriority test_priority = kDefaultTestPriority;
GUX_LogOutputFunction log_function = GUX_LogOutput;
void *log_userdata = nullptr;

struct LogLock {
    LogLock() { GUX_AtomicLock(&log_lock); }
    ~LogLock() { GUX_AtomicUnlock(&log_lock); }
    LogLock(const LogLock &) = delete;
    LogLock &operator=(const LogLock &) = delete;
};

GUX_LogPriority PriorityLocked(int category)
{
    for (const LogLevel *entry = loglevels; entry; entry = entry->next) {
        if (entry->category == category) {
            return entry->priority;
        }
    }
    switch (category) {
    case GUX_LOG_CATEGORY_TEST: return test_priority;
    case GUX_LOG_CATEGORY_APPLICATION: return application_priority;
    case GUX_LOG_CATEGORY_ASSERT: return assert_priority;
    default: return default_priority;
    }
}

} // namespace

const char *GUX_GetLogPriorityPrefix(int priority)
{
    if (priority < 0 || priority >= GUX_NUM_LOG_PRIORITIES) {
        return nullptr;
    }
    return kPriorityPrefixes[priority];
}

void GUX_LogSetAllPriority(GUX_LogPriority priority)
{
    LogLock guard;
    for (LogLevel *entry = loglevels; entry; entry = entry->next) {
        entry->priority = priority;
    }
    default_priority = priority;
    assert_priority = priority;
    application_priority = priority;
    /* The test category keeps its own fallback on purpose. */
}

void GUX_LogSetPriority(int category, GUX_LogPriority priority)
{
    {
        LogLock guard;
        for (LogLevel *entry = loglevels; entry; entry = entry->next) {
            if (entry->category == category) {
                entry->priority = priority;
                return;
            }
        }
    }
    /* Allocated outside the lock: the allocator may be the application's own. */
    LogLevel *entry = (LogLevel *)GUX_malloc(sizeof(LogLevel));
    if (!entry) {
        return;
    }
    LogLock guard;
    for (LogLevel *other = loglevels; other; other = other->next) {
        if (other->category == category) { /* added by another thread meanwhile */
            other->priority = priority;
            GUX_free(entry);
            return;
        }
    }
    entry->category = category;
    entry->priority = priority;
    entry->next = loglevels;
    loglevels = entry;
}

GUX_LogPriority GUX_LogGetPriority(int category)
{
    LogLock guard;
    return PriorityLocked(category);
}

void GUX_LogResetPriorities(void)
{
    LogLevel *entries;
    {
        LogLock guard;
        entries = loglevels;
        loglevels = nullptr;
        default_priority = kDefaultPriority;
        assert_priority = kDefaultAssertPriority;
        application_priority = kDefaultApplicationPriority;
        test_priority = kDefaultTestPriority;
    }
    while (entries) {
        LogLevel *next = entries->next;
        GUX_free(entries);
        entries = next;
    }
}

/* GUX_Log, GUX_LogVerbose ... GUX_LogCritical and GUX_LogMessage are implemented here for the
   library's own calls; the exported entries turn their argument lists into GUX_LogMessageV
   through the jump table. */
void GUX_Log(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    GUX_LogMessageV(GUX_LOG_CATEGORY_APPLICATION, GUX_LOG_PRIORITY_INFO, fmt, ap);
    va_end(ap);
}

#define GUX_LOG_AT_PRIORITY(fn, priority)                    \
    void fn(int category, const char *fmt, ...)              \
    {                                                        \
        va_list ap;                                          \
        va_start(ap, fmt);                                   \
        GUX_LogMessageV(category, priority, fmt, ap);        \
        va_end(ap);                                          \
    }
GUX_LOG_AT_PRIORITY(GUX_LogVerbose, GUX_LOG_PRIORITY_VERBOSE)
GUX_LOG_AT_PRIORITY(GUX_LogDebug, GUX_LOG_PRIORITY_DEBUG)
GUX_LOG_AT_PRIORITY(GUX_LogInfo, GUX_LOG_PRIORITY_INFO)
GUX_LOG_AT_PRIORITY(GUX_LogWarn, GUX_LOG_PRIORITY_WARN)
GUX_LOG_AT_PRIORITY(GUX_LogError, GUX_LOG_PRIORITY_ERROR)
GUX_LOG_AT_PRIORITY(GUX_LogCritical, GUX_LOG_PRIORITY_CRITICAL)
#undef GUX_LOG_AT_PRIORITY

void GUX_LogMessage(int category, GUX_LogPriority priority, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    GUX_LogMessageV(category, priority, fmt, ap);
    va_end(ap);
}

void GUX_LogMessageV(int category, GUX_LogPriority priority, const char *fmt, va_list ap)
{
    if (!fmt) {
        return;
    }
    GUX_LogOutputFunction function;
    void *userdata;
    {
        LogLock guard;
        function = log_function;
        userdata = log_userdata;
        if (!function) {
            return;
        }
        /* Filtering comes before any allocation. */
        if ((int)priority < 0 || (int)priority >= GUX_NUM_LOG_PRIORITIES || priority < PriorityLocked(category)) {
            return;
        }
    }

    char *message = (char *)GUX_malloc(GUX_MAX_LOG_MESSAGE);
    if (!message) {
        return;
    }
    message[0] = '\0';
    GUX_vsnprintf(message, GUX_MAX_LOG_MESSAGE, fmt, ap);
    message[GUX_MAX_LOG_MESSAGE - 1] = '\0';

    /* The output adds its own line end: drop one of the message's. */
    size_t len = GUX_strlen(message);
    if (len > 0 && message[len - 1] == '\n') {
        message[--len] = '\0';
        if (len > 0 && message[len - 1] == '\r') {
            message[--len] = '\0';
        }
    }

    function(userdata, category, priority, message);
    GUX_free(message);
}

void GUX_LogGetOutputFunction(GUX_LogOutputFunction *callback, void **userdata)
{
    LogLock guard;
    if (callback) {
        *callback = log_function;
    }
    if (userdata) {
        *userdata = log_userdata;
    }
}

void GUX_LogSetOutputFunction(GUX_LogOutputFunction callback, void *userdata)
{
    LogLock guard;
    log_function = callback;
    log_userdata = userdata;
}
