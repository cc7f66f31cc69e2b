/* test_systhread.cpp: the Windows back end: starting through the C run-time's functions,
   thread names as the system sees them, priorities, the stack reservation. */
#include "GUX.h"

#include <gtest/gtest.h>

#include <process.h>
#include <windows.h>

namespace {

int GUXCALL ReturnSeven(void *data)
{
    *(DWORD *)data = GetCurrentThreadId();
    return 7;
}

uintptr_t GUXCALL BeginThread(void *security, unsigned stack, GUX_ThreadStartRoutine start, void *arg, unsigned flags,
                              unsigned *id)
{
    return _beginthreadex(security, stack, start, arg, flags, id);
}

bool end_called = false;

void GUXCALL EndThread(unsigned code)
{
    end_called = true;
    _endthreadex(code);
}

} // namespace

TEST(WindowsThread, StartsThroughTheRunTimeOrTheKernel)
{
    struct Case {
        pfnGUX_CurrentBeginThread begin;
        pfnGUX_CurrentEndThread end;
    } cases[] = {{BeginThread, EndThread}, {nullptr, nullptr}};
    for (const Case &c : cases) {
        end_called = false;
        DWORD seen = 0;
        GUX_Thread *thread = GUX_CreateThreadWithStackSize(ReturnSeven, "crt", 65536, &seen, c.begin, c.end);
        ASSERT_NE(thread, nullptr) << GUX_GetError();
        GUX_threadID id = GUX_GetThreadID(thread);
        int status = 0;
        GUX_WaitThread(thread, &status);
        EXPECT_EQ(id, (GUX_threadID)seen);
        EXPECT_EQ(status, 7);
        EXPECT_EQ(end_called, c.end != nullptr);
    }
}

TEST(WindowsThread, NameReachesTheSystem)
{
    typedef HRESULT(WINAPI * GetDescription)(HANDLE, PWSTR *);
    auto get = (GetDescription)(void *)GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription");
    if (!get) {
        GTEST_SKIP() << "no GetThreadDescription on this system";
    }
    static GetDescription get_description;
    get_description = get;
    wchar_t seen[64] = L"";
    auto body = [](void *data) -> int {
        PWSTR name = nullptr;
        if (FAILED(get_description(GetCurrentThread(), &name)) || !name) {
            return 1;
        }
        lstrcpynW((wchar_t *)data, name, 64);
        LocalFree(name);
        return 0;
    };
    GUX_Thread *thread = GUX_CreateThread(body, "GUXAudioP\xC3\xA9", seen, nullptr, nullptr);
    ASSERT_NE(thread, nullptr);
    int status = -1;
    GUX_WaitThread(thread, &status);
    ASSERT_EQ(status, 0);
    EXPECT_STREQ(seen, L"GUXAudioP\u00e9");
}

TEST(WindowsThread, Priorities)
{
    struct Case {
        GUX_ThreadPriority priority;
        int expected;
    } cases[] = {
        {GUX_THREAD_PRIORITY_LOW, THREAD_PRIORITY_LOWEST},
        {GUX_THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_NORMAL},
        {GUX_THREAD_PRIORITY_HIGH, THREAD_PRIORITY_HIGHEST},
        {GUX_THREAD_PRIORITY_TIME_CRITICAL, THREAD_PRIORITY_TIME_CRITICAL},
    };
    for (const Case &c : cases) {
        static Case current;
        current = c;
        auto body = [](void *) -> int {
            if (GUX_SetThreadPriority(current.priority) != 0) {
                return 1;
            }
            return GetThreadPriority(GetCurrentThread()) == current.expected ? 0 : 2;
        };
        GUX_Thread *thread = GUX_CreateThread(body, "prio", nullptr, nullptr, nullptr);
        ASSERT_NE(thread, nullptr);
        int status = -1;
        GUX_WaitThread(thread, &status);
        EXPECT_EQ(status, 0) << "priority " << c.priority;
    }
}
