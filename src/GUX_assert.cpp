/* GUX_assert.cpp: the record of failed assertions, the handler that decides what a failure
   does, the default prompt, and the report printed at shutdown. */
#include "GUX_internal.h"
#include "GUX_assert_c.h"

#include <cstdlib>

namespace {

/* The exit status of a process ended by an assertion. */
constexpr int kAssertExitCode = 42;

GUX_AssertState GUXCALL PromptAssertion(const GUX_AssertData *data, void *userdata);

/* Guards the creation and destruction of assertion_mutex, and the handler pair. */
GUX_SpinLock assertion_lock = 0;
GUX_mutex *assertion_mutex = nullptr;

GUX_AssertionHandler assertion_handler = PromptAssertion;
void *assertion_userdata = nullptr;

/* Under assertion_mutex. */
GUX_AssertData *triggered_assertions = nullptr;
int assertion_nesting = 0;

struct SpinGuard {
    SpinGuard() { GUX_AtomicLock(&assertion_lock); }
    ~SpinGuard() { GUX_AtomicUnlock(&assertion_lock); }
    SpinGuard(const SpinGuard &) = delete;
    SpinGuard &operator=(const SpinGuard &) = delete;
};

/* Holds assertion_mutex, when it exists, for a reader of the report. */
struct ReportLock {
    GUX_mutex *mutex;
    ReportLock()
    {
        {
            SpinGuard guard;
            mutex = assertion_mutex;
        }
        if (mutex) {
            GUX_LockMutex(mutex);
        }
    }
    ~ReportLock()
    {
        if (mutex) {
            GUX_UnlockMutex(mutex);
        }
    }
    ReportLock(const ReportLock &) = delete;
    ReportLock &operator=(const ReportLock &) = delete;
};

/* Never returns into the code that failed. */
[[noreturn]] void ExitNow()
{
    std::_Exit(kAssertExitCode);
}

[[noreturn]] void QuitAndExit()
{
    GUX_Quit();
    ExitNow();
}

void ResetReportLocked()
{
    GUX_AssertData *item = triggered_assertions;
    while (item) {
        GUX_AssertData *next = const_cast<GUX_AssertData *>(item->next);
        item->always_ignore = 0;
        item->trigger_count = 0;
        item->next = nullptr;
        item = next;
    }
    triggered_assertions = nullptr;
}

void LogReportLocked()
{
    GUX_Log("\n\nGUX assertion report.\n");
    GUX_Log("All GUX assertions between last init/quit:\n\n");
    for (const GUX_AssertData *item = triggered_assertions; item; item = item->next) {
        GUX_Log("'%s'\n    * %s (%s:%d)\n    * triggered %u time%s.\n    * always ignore: %s.\n",
                item->condition, item->function, item->filename, item->linenum, item->trigger_count,
                item->trigger_count == 1 ? "" : "s", item->always_ignore ? "yes" : "no");
    }
    GUX_Log("\n");
}

GUX_AssertState AnswerFromEnvironment(const char *answer)
{
    struct Word {
        const char *text;
        GUX_AssertState state;
    };
    static constexpr Word kWords[] = {
        { "abort", GUX_ASSERTION_ABORT },
        { "break", GUX_ASSERTION_BREAK },
        { "retry", GUX_ASSERTION_RETRY },
        { "ignore", GUX_ASSERTION_IGNORE },
        { "always_ignore", GUX_ASSERTION_ALWAYS_IGNORE },
    };
    for (const Word &w : kWords) {
        if (GUX_strcmp(answer, w.text) == 0) {
            return w.state;
        }
    }
    return GUX_ASSERTION_ABORT;
}

GUX_AssertState GUXCALL PromptAssertion(const GUX_AssertData *data, void *userdata)
{
    (void)userdata;
    constexpr size_t kMessageSize = 4096;
    char *message = static_cast<char *>(GUX_malloc(kMessageSize));
    if (!message) {
        return GUX_ASSERTION_ABORT;
    }
    GUX_snprintf(message, kMessageSize, "Assertion failure at %s (%s:%d), triggered %u %s:\r\n  '%s'",
                 data->function, data->filename, data->linenum, data->trigger_count,
                 data->trigger_count == 1 ? "time" : "times", data->condition);
    GUX_LogMessage(GUX_LOG_CATEGORY_ASSERT, GUX_LOG_PRIORITY_WARN, "\n\n%s\n\n", message);

    const char *envr = GUX_getenv("GUX_ASSERT");
    if (envr) {
        GUX_free(message);
        return AnswerFromEnvironment(envr);
    }

    /* A fullscreen window would hide the box: get it out of the way while the box is up. */
    GUX_Window *window = GUX_GetKeyboardFocus();
    if (window && (GUX_GetWindowFlags(window) & GUX_WINDOW_FULLSCREEN)) {
        GUX_MinimizeWindow(window);
    } else {
        window = nullptr;
    }

    static const GUX_MessageBoxButtonData kButtons[] = {
        { 0, GUX_ASSERTION_RETRY, "Retry" },
        { 0, GUX_ASSERTION_BREAK, "Break" },
        { 0, GUX_ASSERTION_ABORT, "Abort" },
        { GUX_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, GUX_ASSERTION_IGNORE, "Ignore" },
        { GUX_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, GUX_ASSERTION_ALWAYS_IGNORE, "Always Ignore" },
    };
    GUX_MessageBoxData box{};
    box.flags = GUX_MESSAGEBOX_WARNING;
    box.window = window;
    box.title = "Assertion Failed";
    box.message = message;
    box.numbuttons = static_cast<int>(sizeof(kButtons) / sizeof(kButtons[0]));
    box.buttons = kButtons;

    GUX_AssertState state = GUX_ASSERTION_ABORT;
    int selected = -1;
    if (GUX_ShowMessageBox(&box, &selected) == 0) {
        state = selected == -1 ? GUX_ASSERTION_IGNORE : static_cast<GUX_AssertState>(selected);
    }

    if (window) {
        GUX_RestoreWindow(window);
    }
    GUX_free(message);
    return state;
}

} // namespace

GUX_AssertState GUX_ReportAssertion(GUX_AssertData *data, const char *func, const char *file, int line)
{
    GUX_AssertionHandler handler;
    void *userdata;
    {
        SpinGuard guard;
        if (!assertion_mutex) {
            assertion_mutex = GUX_CreateMutex();
        }
        handler = assertion_handler;
        userdata = assertion_userdata;
    }
    /* Without a lock nothing can be recorded safely; the caller goes on. */
    if (!assertion_mutex || GUX_LockMutex(assertion_mutex) < 0) {
        return GUX_ASSERTION_IGNORE;
    }
    GUX_mutex *const held = assertion_mutex;

    if (data->trigger_count == 0) {
        data->function = func;
        data->filename = file;
        data->linenum = line;
        data->trigger_count = 1;
        data->next = triggered_assertions;
        triggered_assertions = data;
    } else {
        ++data->trigger_count;
    }

    /* An assertion that fails inside the handler, or inside the shutdown an earlier failure
       started, must not recurse without end: the second level quits, the third exits. */
    ++assertion_nesting;
    if (assertion_nesting == 2) {
        QuitAndExit();
    } else if (assertion_nesting >= 3) {
        ExitNow();
    }

    GUX_AssertState state = GUX_ASSERTION_IGNORE;
    if (!data->always_ignore) {
        state = handler(data, userdata);
    }
    switch (state) {
    case GUX_ASSERTION_ABORT:
        QuitAndExit();
    case GUX_ASSERTION_ALWAYS_IGNORE:
        data->always_ignore = 1;
        state = GUX_ASSERTION_IGNORE;
        break;
    default:
        break;
    }

    --assertion_nesting;
    GUX_UnlockMutex(held);
    return state;
}

void GUX_AssertionsQuit(void)
{
    GUX_mutex *mutex;
    bool custom_handler;
    {
        SpinGuard guard;
        mutex = assertion_mutex;
        custom_handler = assertion_handler != PromptAssertion;
    }
    if (!mutex) {
        return; /* nothing was reported since the last shutdown */
    }
    /* The spin lock is not held here: the log output may itself fail an assertion. */
    GUX_LockMutex(mutex);
    if (triggered_assertions && custom_handler) {
        LogReportLocked();
        ResetReportLocked();
    }
    /* A shutdown started by a failing report runs with the lock held by that report; the
       process ends right after, so the lock is left to it. */
    const bool in_report = assertion_nesting > 0;
    GUX_UnlockMutex(mutex);
    if (!in_report) {
        SpinGuard guard;
        GUX_DestroyMutex(assertion_mutex);
        assertion_mutex = nullptr;
    }
}

void GUX_SetAssertionHandler(GUX_AssertionHandler handler, void *userdata)
{
    SpinGuard guard;
    if (handler) {
        assertion_handler = handler;
        assertion_userdata = userdata;
    } else {
        assertion_handler = PromptAssertion;
        assertion_userdata = nullptr;
    }
}

GUX_AssertionHandler GUX_GetDefaultAssertionHandler(void)
{
    return PromptAssertion;
}

GUX_AssertionHandler GUX_GetAssertionHandler(void **puserdata)
{
    SpinGuard guard;
    if (puserdata) {
        *puserdata = assertion_userdata;
    }
    return assertion_handler;
}

const GUX_AssertData *GUX_GetAssertionReport(void)
{
    ReportLock lock;
    return triggered_assertions;
}

void GUX_ResetAssertionReport(void)
{
    ReportLock lock;
    ResetReportLocked();
}
