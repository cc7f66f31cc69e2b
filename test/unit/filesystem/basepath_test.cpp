/* basepath_test.cpp: the base path of a program whose full name is longer than the first
   buffer the lookup tries. */
#include "GUX.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

// This variable both marks a process as the child and carries the path of the file it must write.
constexpr const char *kChildOutput = "GUX_TEST_BASEPATH_OUT";

/* Run as the child: report the base path into the named file and leave before any test. */
const bool kIsChild = [] {
    // This runs during static initialisation, ahead of main. In a normal run the variable is not
    // set, so the lambda returns false and the tests go on as usual.
    const char *out = std::getenv(kChildOutput);
    if (!out) {
        return false;
    }
    char *path = GUX_GetBasePath();
    if (FILE *f = std::fopen(out, "wb")) {
        std::fputs(path ? path : "(null)", f);
        std::fclose(f);
    }
    GUX_free(path);
    // _Exit skips destructors and exit handlers and need not flush open streams, so the report has
    // to be closed before this point.
    std::_Exit(0);
}();

// The bytes are copied one by one because u8string gives a std::string in C++17 but a
// std::u8string in C++20.
std::string Utf8(const std::filesystem::path &p)
{
    const auto s = p.u8string();
    return std::string(s.begin(), s.end());
}

// The program copies itself below two 70-character directory names and starts the copy with
// kChildOutput set. The copy writes its own base path to out.txt, and this process compares the
// end of that text with the directories it made.
TEST(BasePath, LongProgramPathGivesTheWholeDirectory)
{
#ifdef _WIN32
    const char *exe = "unit_filesystem.exe";
    const char sep = '\\';
#else
    const char *exe = "unit_filesystem";
    const char sep = '/';
#endif
    char *here = GUX_GetBasePath();
    ASSERT_NE(here, nullptr) << GUX_GetError();
    const std::filesystem::path self = std::filesystem::u8path(std::string(here) + exe);
    GUX_free(here);

    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("gux_basepath_long_" + std::to_string(getpid()));
    const std::string leaf(70, 'b');
    const std::filesystem::path dir = root / std::string(70, 'a') / leaf;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(self, dir / exe);
    const std::filesystem::path out = root / "out.txt";

    const std::string command = "\"" + Utf8(dir / exe) + "\"";
#ifdef _WIN32
    _putenv_s(kChildOutput, Utf8(out).c_str());
#else
    setenv(kChildOutput, Utf8(out).c_str(), 1);
#endif
    // The child inherits the variable, and system returns only once it has ended, so the report is
    // complete when it is read below.
    const int status = std::system(command.c_str());
#ifdef _WIN32
    _putenv_s(kChildOutput, "");
#else
    unsetenv(kChildOutput);
#endif
    ASSERT_EQ(status, 0);

    std::string reported;
    if (FILE *f = std::fopen(Utf8(out).c_str(), "rb")) {
        char buf[1024];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) {
            reported.append(buf, n);
        }
        std::fclose(f);
    }
    std::filesystem::remove_all(root);
    // The two long names and their separators make 70 + 1 + 70 + 1 = 142 characters, and the
    // temporary root in front takes the path past 144.
    EXPECT_GT(reported.size(), 128u + 16u);
    const std::string tail = std::string(70, 'a') + sep + leaf + sep;
    ASSERT_GE(reported.size(), tail.size());
    EXPECT_EQ(reported.substr(reported.size() - tail.size()), tail) << reported;
}

} // namespace
