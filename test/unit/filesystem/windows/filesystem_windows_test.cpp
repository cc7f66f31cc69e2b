/* filesystem_windows_test.cpp: the base path and the roaming application-data path on Windows. */
#include "GUX.h"
#include "filesystem/GUX_sysfilesystem.h"

#include <gtest/gtest.h>

#include <string>

#include <shlobj.h>
#include <windows.h>

namespace {

// The first call only measures. With a length of -1 the count includes the terminator, so the
// string is made that large for the second call and then shortened by one.
std::string Narrow(const wchar_t *w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s((size_t)n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.resize((size_t)n - 1);
    return s;
}

// The check is an EXPECT because the ASSERT macros return without a value and so can't be used in
// a function that returns a string.
std::wstring AppData()
{
    wchar_t folder[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder), S_OK);
    return folder;
}

TEST(BasePathWindows, IsTheProgramsDirectory)
{
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_GT(n, 0u);
    std::string expected = Narrow(self);
    // The last backslash is kept, since the base path is expected to end in one.
    expected.erase(expected.rfind('\\') + 1);

    char *path = GUX_GetBasePath();
    ASSERT_NE(path, nullptr) << GUX_GetError();
    EXPECT_EQ(std::string(path), expected);
    GUX_free(path);
}

TEST(PrefPathWindows, MakesTheFoldersUnderAppData)
{
    const std::wstring appdata = AppData();
    /* The process id keeps concurrent runs (both Windows builds share one prefix) apart. */
    const std::string org = "GUX Test Org " + std::to_string(GetCurrentProcessId());
    const std::string app = "GUX Test App " + std::to_string(GetCurrentProcessId());
    // Widening each char by itself is correct here because both names are plain ASCII.
    const std::wstring worg(org.begin(), org.end()), wapp(app.begin(), app.end());
    // Where there is no organisation level the application folder lies directly in the shared
    // application-data folder, so those cases use the name with the process id. The last case
    // gives its name as UTF-8 bytes and expects the same letters as UTF-16, which exercises the
    // conversion.
    const struct {
        const char *org;
        const char *app;
        const wchar_t *org_dir; /* null: no organisation level */
        const wchar_t *app_dir;
    } cases[] = {
        {org.c_str(), "App", worg.c_str(), L"App"},
        {"", app.c_str(), nullptr, wapp.c_str()},
        {nullptr, app.c_str(), nullptr, wapp.c_str()},
        {org.c_str(), "\xC3\x9Cn\xC3\xAF", worg.c_str(), L"\u00DCn\u00EF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.org ? c.org : "(null)") << " / " << c.app);
        // Both paths start at the application-data folder, and app_dir moves below org_dir only if
        // the case has an organisation.
        std::wstring org_dir = appdata, app_dir = appdata;
        if (c.org_dir) {
            org_dir += L"\\" + std::wstring(c.org_dir);
            app_dir = org_dir;
        }
        app_dir += L"\\" + std::wstring(c.app_dir);
        char *path = GUX_GetPrefPath(c.org, c.app);
        ASSERT_NE(path, nullptr) << GUX_GetError();
        EXPECT_EQ(std::string(path), Narrow(app_dir.c_str()) + "\\");
        GUX_free(path);
        // The lookup uses the wide name built here and not the returned text, so a folder created
        // under wrongly converted letters would be missed.
        const DWORD attrs = GetFileAttributesW(app_dir.c_str());
        EXPECT_NE(attrs, INVALID_FILE_ATTRIBUTES);
        EXPECT_TRUE(attrs & FILE_ATTRIBUTE_DIRECTORY);
        // The inner folder goes first because RemoveDirectoryW removes only empty directories.
        RemoveDirectoryW(app_dir.c_str());
        if (c.org_dir) {
            RemoveDirectoryW(org_dir.c_str());
        }
    }
    EXPECT_EQ(GUX_GetPrefPath("Org", nullptr), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'app' is invalid");
}

/* With three-character names a 250-unit folder just fits (250 + 3 + 3 + 3 + 1 = 260) and a
   251-unit one does not. The folder does not exist, so a path that fits fails later, when
   its directories are made. */
TEST(PrefPathWindows, LengthLimit)
{
    std::wstring folder = L"C:\\gux-no-such-folder\\";
    // The prefix has 22 characters, so 228 letters are added to reach 250.
    folder.append(250 - folder.size(), L'p');
    EXPECT_EQ(WIN_CreatePrefPath(folder.c_str(), "abc", "xyz"), nullptr);
    EXPECT_EQ(std::string(GUX_GetError()).rfind("Couldn't create a prefpath.: ", 0), 0u) << GUX_GetError();

    folder.push_back(L'p');
    // The folder is still missing, so getting the length message and not the creation one shows
    // that the length is checked first.
    EXPECT_EQ(WIN_CreatePrefPath(folder.c_str(), "abc", "xyz"), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Path too long.");
}

} // namespace
