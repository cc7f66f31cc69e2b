/* GUX_systhread.cpp: threads on Windows: start through the caller's run-time or CreateThread,
   naming, priority, join and detach. */
#include "GUX_internal.h"
#include "thread/GUX_systhread.h"
#include "core/windows/GUX_windows.h"

#include <atomic>
#include <windows.h>

#ifndef STACK_SIZE_PARAM_IS_A_RESERVATION
// Starts a thread by handing a small heap record to an entry function, which unpacks it, frees it
// and calls GUX_RunThread. The handle is stored in the thread object as a plain word and goes
// later to either the wait or the detach, not both, since each closes it. Naming and priority act
// on the calling thread, so they have to be called from the thread they concern.
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000
#endif

static_assert(sizeof(HANDLE) <= sizeof(GUX_SYS_ThreadHandle), "a HANDLE fits the handle word");

struct ThreadStartParms {
    GUX_ThreadArgs *args;
    pfnGUX_CurrentEndThread pfnCurrentEndThread;
};

static DWORD RunThread(void *data)
{
    ThreadStartParms *parms = (ThreadStartParms *)data;
    GUX_ThreadArgs *args = parms->args;
    pfnGUX_CurrentEndThread pfnEndThread = parms->pfnCurrentEndThread;
    // Freed before the work begins, with both fields already copied out: the end function may
    // finish the thread without returning here.
    GUX_free(parms);
    GUX_RunThread(args);
    if (pfnEndThread) {
        pfnEndThread(0);
    }
    return 0;
}

static DWORD WINAPI RunThreadViaCreateThread(LPVOID data)
{
    return RunThread(data);
}

// Same body as the other entry function; only the calling convention and return type differ, to
// match what a caller's begin function expects.
static unsigned GUX_THREAD_START_CALL RunThreadViaBeginThreadEx(void *data)
{
    return (unsigned)RunThread(data);
}

int GUX_SYS_CreateThread(GUX_Thread *thread, GUX_ThreadArgs *args, pfnGUX_CurrentBeginThread pfnBeginThread,
                         pfnGUX_CurrentEndThread pfnEndThread)
{
    ThreadStartParms *parms = (ThreadStartParms *)GUX_malloc(sizeof(*parms));
    if (!parms) {
        return GUX_OutOfMemory();
    }
    parms->args = args;
    parms->pfnCurrentEndThread = pfnEndThread;

    // With the flag, a requested size is the stack's reserved address space; without it, only the
    // part committed at the start. Size 0 keeps the executable's default.
    const DWORD flags = thread->stacksize ? STACK_SIZE_PARAM_IS_A_RESERVATION : 0;
    HANDLE handle;
    if (pfnBeginThread) {
        unsigned threadid = 0;
        handle = (HANDLE)pfnBeginThread(nullptr, (unsigned)thread->stacksize, RunThreadViaBeginThreadEx, parms, flags,
                                        &threadid);
    } else {
        DWORD threadid = 0;
        handle = CreateThread(nullptr, thread->stacksize, RunThreadViaCreateThread, parms, flags, &threadid);
    }
    if (!handle) {
        GUX_free(parms); /* the thread never ran, so nobody else will */
        return GUX_SetError("Not enough resources to create thread");
    }
    // From a successful start on, parms belongs to the new thread, which may have freed it
    // already.
    thread->handle = (GUX_SYS_ThreadHandle)handle;
    return 0;
}

/* The record the debugger's thread-naming exception carries. */
#pragma pack(push, 8)
struct THREADNAME_INFO {
    DWORD dwType;     /* 0x1000 */
    LPCSTR szName;
    DWORD dwThreadID; /* 0xFFFFFFFF: the calling thread */
    DWORD dwFlags;
};
#pragma pack(pop)

static constexpr DWORD kThreadNameException = 0x406D1388;

/* Installed only around the raise: a debugger that hands the exception back (or none at all,
   should it detach meanwhile) must not end the process. */
static LONG NTAPI SwallowThreadNameException(PEXCEPTION_POINTERS info)
{
    if (info->ExceptionRecord->ExceptionCode == kThreadNameException) {
        // Execution resumes after RaiseException, as though a debugger had handled it; other
        // exceptions go on to the next handler.
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// Looked up at run time because older Windows systems lack the function, and a direct import would
// stop the program from loading there.
typedef HRESULT(WINAPI *pfnSetThreadDescription)(HANDLE, PCWSTR);

void GUX_SYS_SetupThread(const char *name)
{
    if (!name) {
        return;
    }
    /* Looked up once; the load is tried again while it fails. Threads racing here store the
       same values, so the atomics only keep the stores whole. */
    static std::atomic<HMODULE> kernel32{nullptr};
    static std::atomic<pfnSetThreadDescription> set_description_fn{nullptr};
    if (!kernel32.load()) {
        HMODULE module = LoadLibraryW(L"kernel32.dll");
        if (module) {
            // Stored before the module: a thread that sees kernel32 set skips the lookup and must
            // find the pointer ready. A missing export leaves null, and the lookup is not
            // repeated.
            set_description_fn.store((pfnSetThreadDescription)(void *)GetProcAddress(module, "SetThreadDescription"));
            kernel32.store(module);
        }
    }
    pfnSetThreadDescription set_description = set_description_fn.load();

    if (set_description) {
        // The + 1 converts the terminator too: "abc" goes in as 4 bytes and comes out as 4 wide
        // characters, the last one null.
        wchar_t *wide = (wchar_t *)GUX_iconv_string("UTF-16LE", "UTF-8", name, GUX_strlen(name) + 1);
        if (wide) {
            set_description(GetCurrentThread(), wide);
            GUX_free(wide);
        }
    }

    // The hint counts as true when unset, so the exception is raised only under a debugger and
    // with the hint turned off.
    if (IsDebuggerPresent() && !GUX_GetHintBoolean(GUX_HINT_WINDOWS_DISABLE_THREAD_NAMING, GUX_TRUE)) {
        THREADNAME_INFO info = {};
        info.dwType = 0x1000;
        info.szName = name;
        info.dwThreadID = 0xFFFFFFFF;
        info.dwFlags = 0;
        PVOID handler = AddVectoredExceptionHandler(1, SwallowThreadNameException);
        // The record travels as an array of pointer-sized words: 24 / 8 = 3 in a 64-bit build, 16
        // / 4 = 4 in a 32-bit one.
        RaiseException(kThreadNameException, 0, sizeof(info) / sizeof(ULONG_PTR), (const ULONG_PTR *)&info);
        if (handler) {
            RemoveVectoredExceptionHandler(handler);
        }
    }
}

GUX_threadID GUX_ThreadID(void)
{
    return (GUX_threadID)GetCurrentThreadId();
}

int GUX_SYS_SetThreadPriority(GUX_ThreadPriority priority)
{
    int value;
    switch (priority) {
    case GUX_THREAD_PRIORITY_LOW:
        value = THREAD_PRIORITY_LOWEST;
        break;
    case GUX_THREAD_PRIORITY_HIGH:
        value = THREAD_PRIORITY_HIGHEST;
        break;
    case GUX_THREAD_PRIORITY_TIME_CRITICAL:
        value = THREAD_PRIORITY_TIME_CRITICAL;
        break;
    default:
        value = THREAD_PRIORITY_NORMAL;
        break;
    }
    if (!SetThreadPriority(GetCurrentThread(), value)) {
        return WIN_SetError("SetThreadPriority()");
    }
    return 0;
}

void GUX_SYS_WaitThread(GUX_SYS_ThreadHandle handle)
{
    WaitForSingleObjectEx((HANDLE)handle, INFINITE, FALSE);
    // Closed only after the wait, which needs the handle open; the handle must not be used again.
    CloseHandle((HANDLE)handle);
}

void GUX_SYS_DetachThread(GUX_SYS_ThreadHandle handle)
{
    // Closing the handle does not stop the thread: it runs on, and the system releases it when it
    // ends.
    CloseHandle((HANDLE)handle);
}
