/* test_syslog.cpp: the Windows default log output with standard error redirected to a file:
   the file receives UTF-8 lines ending in carriage return and line feed. The console
   decision is made once per process, so the writing happens in a child process of its own. */
#include "GUX.h"

#include <gtest/gtest.h>

#include <string>
#include <windows.h>

namespace {
constexpr char kChildVariable[] = "GUX_TEST_SYSLOG_CHILD";
}

/* Runs only inside the child started below. */
TEST(SysLogChild, Write)
{
    if (!GetEnvironmentVariableA(kChildVariable, nullptr, 0)) {
        GTEST_SKIP() << "runs as the child of SysLog.FileReceivesUtf8Lines";
    }
    GUX_Log("hello\n");
    GUX_LogCritical(GUX_LOG_CATEGORY_VIDEO, "gr\xc3\xbc\xc3\x9f");
    GUX_LogDebug(GUX_LOG_CATEGORY_APPLICATION, "filtered");
}

TEST(SysLog, FileReceivesUtf8Lines)
{
    char dir[MAX_PATH], path[MAX_PATH], exe[MAX_PATH];
    ASSERT_NE(GetTempPathA(sizeof(dir), dir), 0u);
    ASSERT_NE(GetTempFileNameA(dir, "gux", 0, path), 0u);
    ASSERT_NE(GetModuleFileNameA(nullptr, exe, sizeof(exe)), 0u);

    SECURITY_ATTRIBUTES inherit = { sizeof(inherit), nullptr, TRUE };
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);

    STARTUPINFOA si;
    ZeroMemory(&si, sizeof(si));
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = nul; /* the test framework's own report */
    si.hStdError = file;
    PROCESS_INFORMATION pi;
    std::string command = std::string("\"") + exe + "\" --gtest_filter=SysLogChild.Write";
    SetEnvironmentVariableA(kChildVariable, "1");
    const BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA(kChildVariable, nullptr);
    CloseHandle(file);
    CloseHandle(nul);
    ASSERT_TRUE(started);
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(code, 0u);

    std::string text;
    HANDLE in = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    char buf[512];
    DWORD n = 0;
    while (ReadFile(in, buf, sizeof(buf), &n, nullptr) && n > 0) {
        text.append(buf, n);
    }
    CloseHandle(in);
    DeleteFileA(path);
    EXPECT_EQ(text, "INFO: hello\r\nCRITICAL: gr\xc3\xbc\xc3\x9f\r\n");
}
