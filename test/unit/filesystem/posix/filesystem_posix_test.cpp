/* filesystem_posix_test.cpp: the host's base path and the XDG per-user data directory. */
#include "GUX.h"
#include "filesystem/GUX_sysfilesystem.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// The expected directory is worked out independently from the /proc/self/exe link. readlink writes
// no terminator, so the string is built from the returned length.
TEST(BasePathPosix, IsTheProgramsDirectory)
{
    char self[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", self, PATH_MAX);
    ASSERT_GT(n, 0);
    std::string expected(self, (size_t)n);
    // Erasing from one past the last slash keeps the slash itself, so /a/b/prog becomes /a/b/, the
    // form GUX_GetBasePath must return.
    expected.erase(expected.rfind('/') + 1);

    char *path = GUX_GetBasePath();
    ASSERT_NE(path, nullptr) << GUX_GetError();
    EXPECT_EQ(std::string(path), expected);
    GUX_free(path);
}

/* Sets or removes environment variables for one test and puts them back afterwards. */
class PrefPathPosix : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The values are copied into strings because a later setenv may invalidate what getenv
        // returned. An unset variable is kept as nullopt, which lets TearDown remove it again and
        // not leave it set to some text.
        for (const char *name : {"XDG_DATA_HOME", "HOME"}) {
            const char *v = std::getenv(name);
            saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
        root_ = std::filesystem::temp_directory_path() /
                (std::string("gux_prefpath_") + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that stopped halfway may have left a directory of this name, and its
        // contents would affect what the calls find.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override
    {
        for (const auto &[name, value] : saved_) {
            Set(name, value ? value->c_str() : nullptr);
        }
        std::filesystem::remove_all(root_);
    }
    // A null value removes the variable, which the tests and TearDown both use to express "unset".
    static void Set(const char *name, const char *value)
    {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::string Root() const { return root_.string(); }

    std::vector<std::pair<const char *, std::optional<std::string>>> saved_;
    std::filesystem::path root_;
};

// The returned path must match exactly, end in one slash and name a directory that now exists. A
// missing organisation drops its level without leaving a double slash, and extra slashes at the
// end of XDG_DATA_HOME shrink to one.
TEST_F(PrefPathPosix, FollowsXdgDataHomeOrHome)
{
    const std::string root = Root();
    const std::string xdg = root + "/xdg";
    const std::string xdg_slashes = xdg + "//";
    const std::string home = root + "/home";
    std::filesystem::create_directories(xdg);
    std::filesystem::create_directories(home);
    // XDG_DATA_HOME counts only when it holds an absolute path. When it is unset or relative, the
    // result moves to .local/share under HOME.
    const struct {
        const char *xdg;  /* null: unset */
        const char *org;
        const char *app;
        std::string expected;
    } cases[] = {
        {xdg.c_str(), "Org", "App", xdg + "/Org/App/"},
        {xdg.c_str(), "", "App", xdg + "/App/"},
        {xdg.c_str(), nullptr, "App", xdg + "/App/"},
        {xdg_slashes.c_str(), "Org", "Ünï", xdg + "/Org/Ünï/"},
        {nullptr, "Org", "App", home + "/.local/share/Org/App/"}, /* creates .local/share too */
        {"", "Org", "App", home + "/.local/share/Org/App/"},
        {"relative/dir", "Org", "App", home + "/.local/share/Org/App/"},
    };
    // HOME stays the same for all cases, so only XDG_DATA_HOME decides which base is taken.
    // TearDown puts the old value back.
    setenv("HOME", home.c_str(), 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.xdg ? c.xdg : "(unset)") << " " << (c.org ? c.org : "(null)"));
        Set("XDG_DATA_HOME", c.xdg);
        char *path = GUX_GetPrefPath(c.org, c.app);
        ASSERT_NE(path, nullptr) << GUX_GetError();
        EXPECT_EQ(std::string(path), c.expected);
        // The function has to make the directories as well as name them.
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        GUX_free(path);
        /* A second call finds the directories there and gives the same path. */
        path = GUX_GetPrefPath(c.org, c.app);
        ASSERT_NE(path, nullptr) << GUX_GetError();
        EXPECT_EQ(std::string(path), c.expected);
        GUX_free(path);
    }
}

TEST_F(PrefPathPosix, Failures)
{
    setenv("XDG_DATA_HOME", Root().c_str(), 1);
    EXPECT_EQ(GUX_GetPrefPath("Org", nullptr), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'app' is invalid");

    /* A file where the organisation's directory should be. */
    std::FILE *f = std::fopen((Root() + "/Org").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // The plain file already occupies the name Org, so App can't be made below it.
    EXPECT_EQ(GUX_GetPrefPath("Org", "App"), nullptr);
    // A result of 0 from rfind with start 0 means the text begins with this prefix. Only the
    // prefix is compared because the system's own reason follows it.
    EXPECT_EQ(std::string(GUX_GetError()).rfind("Couldn't create a prefpath.: ", 0), 0u) << GUX_GetError();

    // Both variables must go, because HOME alone would still give a base.
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(GUX_GetPrefPath("Org", "App"), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Couldn't locate our prefpath");
}

/* base + org + app + three separators + terminator may reach the system's limit, not pass it.
   The base is under a file, so a path within the limit fails later, at creation. */
TEST_F(PrefPathPosix, LengthLimit)
{
    const std::string org = "abc", app = "xyz";
    // With a PATH_MAX of 4096, as on Linux, the base gets 4096 - (3 + 3 + 3 + 1) = 4086
    // characters, and the full path with its terminator takes exactly 4096.
    const size_t base_len = PATH_MAX - (org.size() + app.size() + 3 + 1);
    std::string base = "/dev/null/";
    // The padding counts the characters already in base, so the total comes to base_len exactly.
    base.append(base_len - base.size(), 'p');

    EXPECT_EQ(GUX_CreatePrefPath(base.c_str(), org.c_str(), app.c_str()), nullptr);
    EXPECT_EQ(std::string(GUX_GetError()).rfind("Couldn't locate our prefpath: ", 0), 0u) << GUX_GetError();

    // One more character brings the total to PATH_MAX + 1. The message must now be the one for
    // length, which shows that the check comes before any attempt to create a directory.
    base.push_back('p');
    EXPECT_EQ(GUX_CreatePrefPath(base.c_str(), org.c_str(), app.c_str()), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Path too long.");
}

} // namespace
