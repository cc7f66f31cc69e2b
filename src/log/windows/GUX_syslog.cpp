/* GUX_syslog.cpp: the default log output on Windows: the debugger output and the console's
   standard-error stream, or the file or pipe that stands in for it. */
#include "GUX_internal.h"
#include "GUX_log_c.h"

#include <atomic>
#include <windows.h>

namespace {

enum ConsoleState {
    kConsoleUndecided = 0,
    kConsoleWindow = 1,   /* standard error is a console: write UTF-16 */
    kConsoleFile = 2,     /* standard error is a file or pipe: write the UTF-8 bytes */
    kConsoleNone = -1,
};

/* Decided once per process at the first message; messages come from any thread, so the
   decision is a once-guard whose state is published last. */
std::atomic<int> console_attached{kConsoleUndecided};
GUX_SpinLock console_lock = 0;
HANDLE stderr_handle = nullptr;

bool IsFileOrPipe(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const DWORD type = GetFileType(handle);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

int DecideConsole()
{
    int state = console_attached.load(std::memory_order_acquire);
    if (state != kConsoleUndecided) {
        return state;
    }
    GUX_AtomicLock(&console_lock);
    state = console_attached.load(std::memory_order_relaxed);
    if (state == kConsoleUndecided) {
        const BOOL attached = AttachConsole(ATTACH_PARENT_PROCESS);
        const DWORD error = attached ? 0 : GetLastError();
        if (attached || error == ERROR_ACCESS_DENIED) {
            /* Attached now, or the process already had a console. */
            stderr_handle = GetStdHandle(STD_ERROR_HANDLE);
            DWORD mode;
            state = GetConsoleMode(stderr_handle, &mode) ? kConsoleWindow : kConsoleFile;
        } else {
            if (error == ERROR_GEN_FAILURE) {
                OutputDebugStringW(L"Could not attach to console of parent process\r\n");
            } else if (error != ERROR_INVALID_HANDLE) {
                OutputDebugStringW(L"Error attaching console\r\n");
            }
            state = kConsoleNone;
            /* Without any console to attach to, a parent may still have handed us a file or
               pipe as standard error (a service, a test runner); writing nothing there would
               lose every line. */
            HANDLE inherited = GetStdHandle(STD_ERROR_HANDLE);
            if (IsFileOrPipe(inherited)) {
                stderr_handle = inherited;
                state = kConsoleFile;
            }
        }
        console_attached.store(state, std::memory_order_release);
    }
    GUX_AtomicUnlock(&console_lock);
    return state;
}

} // namespace

void GUXCALL GUX_LogOutput(void *userdata, int category, GUX_LogPriority priority, const char *message)
{
    const int state = DecideConsole();

    const char *prefix = GUX_GetLogPriorityPrefix(priority);
    const size_t prefix_len = prefix ? GUX_strlen(prefix) + 2 : 0; /* "PRIORITY: " */
    const size_t message_len = GUX_strlen(message);
    const size_t len = prefix_len + message_len + 2; /* and "\r\n" */
    char *line = (char *)GUX_malloc(len + 1);
    if (!line) {
        return;
    }
    if (prefix) {
        GUX_memcpy(line, prefix, prefix_len - 2);
        line[prefix_len - 2] = ':';
        line[prefix_len - 1] = ' ';
    }
    GUX_memcpy(line + prefix_len, message, message_len);
    line[len - 2] = '\r';
    line[len - 1] = '\n';
    line[len] = '\0';

    WCHAR *wide = (WCHAR *)GUX_iconv_string("UTF-16LE", "UTF-8", line, len + 1);
    if (wide) {
        OutputDebugStringW(wide);
    }

    if (state == kConsoleWindow && wide) {
        DWORD written = 0;
        if (!WriteConsoleW(stderr_handle, wide, (DWORD)lstrlenW(wide), &written, nullptr)) {
            const DWORD error = GetLastError(); /* before the debugger output can change it */
            OutputDebugStringW(L"Error calling WriteConsole\r\n");
            if (error == ERROR_NOT_ENOUGH_MEMORY) {
                OutputDebugStringW(L"Insufficient heap memory to write message\r\n");
            }
        }
    } else if (state == kConsoleFile) {
        DWORD written = 0;
        if (!WriteFile(stderr_handle, line, (DWORD)len, &written, nullptr)) {
            OutputDebugStringW(L"Error calling WriteFile\r\n");
        }
    }

    GUX_free(wide);
    GUX_free(line);
}
