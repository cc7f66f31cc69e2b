/* win_seterror_test.cpp: Windows error codes turned into messages with the system's text. */
#include "GUX.h"
#include "core/windows/GUX_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/* The system's own text for a code, in UTF-8, or "" when it has none. */
std::string SystemText(DWORD code)
{
    wchar_t buf[1024];
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buf,
                                   1024, nullptr);
    if (n == 0) {
        return "";
    }
    char out[4096];
    const int len = WideCharToMultiByte(CP_UTF8, 0, buf, (int)n, out, sizeof(out), nullptr, nullptr);
    return std::string(out, (size_t)len);
}

TEST(WinSetError, PrefixAndSystemText)
{
    const struct {
        const char *prefix;
        DWORD code;
    } cases[] = {
        {"Unable to create Helper Window", ERROR_ACCESS_DENIED},
        {"windows_file_seek", ERROR_NEGATIVE_SEEK},
        {nullptr, ERROR_FILE_NOT_FOUND},
        {"", ERROR_INVALID_HANDLE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const std::string text = SystemText(c.code);
        ASSERT_FALSE(text.empty());
        const std::string expected = c.prefix ? std::string(c.prefix) + ": " + text : text;

        SetLastError(c.code);
        EXPECT_EQ(WIN_SetError(c.prefix), -1);
        EXPECT_EQ(std::string(GUX_GetError()), expected);

        SetLastError(0);
        EXPECT_EQ(WIN_SetErrorFromHRESULT(c.prefix, (HRESULT)c.code), -1);
        EXPECT_EQ(std::string(GUX_GetError()), expected);
    }
}

TEST(WinSetError, CodeWithoutText)
{
    const DWORD code = 0x2000ABCD; /* customer bit set: no system message */
    ASSERT_EQ(SystemText(code), "");
    EXPECT_EQ(WIN_SetErrorFromHRESULT("DoThing", (HRESULT)code), -1);
    EXPECT_STREQ(GUX_GetError(), "DoThing: Unknown error 0x2000ABCD");
}

/* Each part is kept to 127 characters by the error record. */
TEST(WinSetError, LongPrefixIsCut)
{
    const std::string prefix(200, 'p');
    SetLastError(ERROR_ACCESS_DENIED);
    WIN_SetError(prefix.c_str());
    EXPECT_EQ(std::string(GUX_GetError()), std::string(127, 'p') + ": " + SystemText(ERROR_ACCESS_DENIED));
}

} // namespace
