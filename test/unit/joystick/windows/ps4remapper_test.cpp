/* ps4remapper_test.cpp: a running process named like a PS4 remapping tool hides PS4 pads from the back ends. */
#include "joystick/joystick_fixture.h"
#include "core/windows/GUX_windows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const wchar_t kChildVariable[] = L"GUX_TEST_REMAPPER_CHILD";

/* A copy of this test program under another name, started to wait on its standard input. */
class NamedChild
{
public:
    explicit NamedChild(const std::wstring &exe_name)
    {
        wchar_t self[MAX_PATH];
        wchar_t temp[MAX_PATH];
        if (!GetModuleFileNameW(nullptr, self, MAX_PATH) || !GetTempPathW(MAX_PATH, temp)) {
            return;
        }
        dir_ = std::wstring(temp) + L"gux_remapper_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(dir_.c_str(), nullptr);
        path_ = dir_ + L"\\" + exe_name;
        if (!CopyFileW(self, path_.c_str(), FALSE)) {
            return;
        }
        SECURITY_ATTRIBUTES sa = { sizeof(sa), nullptr, TRUE };
        HANDLE read_end = nullptr;
        if (!CreatePipe(&read_end, &write_end_, &sa, 0)) {
            return;
        }
        SetHandleInformation(write_end_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW si;
        ZeroMemory(&si, sizeof(si));
        si.cb = sizeof(si);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = read_end;
        si.hStdOutput = nullptr; /* keep its report out of ours */
        si.hStdError = nullptr;
        std::wstring command = L"\"" + path_ + L"\" --gtest_also_run_disabled_tests --gtest_filter=JoystickRemapperChild.DISABLED_WaitForInput";
        SetEnvironmentVariableW(kChildVariable, L"1");
        ZeroMemory(&pi_, sizeof(pi_));
        started_ = CreateProcessW(path_.c_str(), &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi_) != 0;
        SetEnvironmentVariableW(kChildVariable, nullptr);
        CloseHandle(read_end);
    }
    ~NamedChild() { Stop(); }

    bool started() const { return started_; }

    void Stop()
    {
        if (write_end_) {
            CloseHandle(write_end_); /* the child sees the end of its input and exits */
            write_end_ = nullptr;
        }
        if (started_) {
            WaitForSingleObject(pi_.hProcess, 30000);
            CloseHandle(pi_.hThread);
            CloseHandle(pi_.hProcess);
            started_ = false;
        }
        if (!path_.empty()) {
            DeleteFileW(path_.c_str());
            RemoveDirectoryW(dir_.c_str());
            path_.clear();
        }
    }

private:
    std::wstring dir_, path_;
    HANDLE write_end_ = nullptr;
    PROCESS_INFORMATION pi_{};
    bool started_ = false;
};

} // namespace

/* Run only as the child above. */
TEST(JoystickRemapperChild, DISABLED_WaitForInput)
{
    if (!GetEnvironmentVariableW(kChildVariable, nullptr, 0)) {
        return;
    }
    while (std::fgetc(stdin) != EOF) {
    }
}

TEST(JoystickRemapper, RunningToolHidesPS4PadsOnly)
{
    const GUX_JoystickGUID ps4 = UsbGUID(0x054c, 0x05c4);
    const GUX_JoystickGUID other = UsbGUID(0x045e, 0x028e);
    GUX_JoystickGUID no_ids{};
    no_ids.data[0] = 0x05;
    std::memcpy(&no_ids.data[4], "Wireless Pad", 11);

    EXPECT_FALSE(GUX_IsPS4RemapperRunning());
    for (const wchar_t *name : { L"ds4WINDOWS.exe", L"InputMapper.exe" }) {
        NamedChild child(name);
        ASSERT_TRUE(child.started()) << "could not start the stand-in tool";
        EXPECT_TRUE(GUX_IsPS4RemapperRunning());
        EXPECT_TRUE(GUX_ShouldIgnoreJoystick("PS4 Controller", ps4));
        EXPECT_FALSE(GUX_ShouldIgnoreJoystick("Xbox", other));
        EXPECT_FALSE(GUX_ShouldIgnoreJoystick("Wireless Pad", no_ids));
        child.Stop();
        EXPECT_FALSE(GUX_IsPS4RemapperRunning()); /* asked anew each time */
        EXPECT_FALSE(GUX_ShouldIgnoreJoystick("PS4 Controller", ps4));
    }
}
