// Splitting the Windows command line into the argument vector.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "main/windows/GUX_windows_cmdline.h"

namespace {

// Feeds command lines to ParseCommandLine, which takes a writable buffer and fills an array of
// pointers, and compares the resulting arguments. Further tests check that ArgumentSlots reserves
// enough pointers and that UnEscapeQuotes edits text in place.
std::vector<std::string> Split(const char *line)
{
    std::vector<char> buf(line, line + std::strlen(line) + 1);
    // Two entries more than the characters with their terminator, so even an empty line has three.
    std::vector<char *> argv(buf.size() + 2, nullptr);
    const int argc = ParseCommandLine(buf.data(), argv.data());
    return std::vector<std::string>(argv.begin(), argv.begin() + argc);
}

struct Case {
    const char *line;
    std::vector<std::string> args;
};

TEST(CommandLine, SplitsLikeTheSystemShell)
{
    // A quote opens a quoted argument only at the start of a word; inside a word, as in a"b, it is
    // an ordinary character. The closing quote ends the argument at once, so "ab"cd gives two.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"prog", {"prog"}},
        {"prog \"a b\" c", {"prog", "a b", "c"}},
        {"prog \"a\\\"b\"", {"prog", "a\"b"}},
        {"prog a\\\"b", {"prog", "a\"b"}},
        {"prog a\\\\b", {"prog", "a\\\\b"}},
        {"prog \"", {"prog"}},
        {"prog \"\" x", {"prog", "", "x"}},
        {"\"ab\"cd", {"ab", "cd"}},
        {"prog a\"b", {"prog", "a\"b"}},
        {"prog\t\tx  y", {"prog", "x", "y"}},
        {"prog \"open ended", {"prog", "open ended"}},
        {"prog a\\\"\\\"b", {"prog", "a\"\"b"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Split(c.line), c.args) << "line: " << c.line;
    }
}

TEST(CommandLine, SlotCountBoundsTheArguments)
{
    // Quoted arguments need no separator: five slots for four arguments and the null pointer.
    const wchar_t *wide = L"prog \"a\"\"b\"\"c\"";
    const char *narrow = "prog \"a\"\"b\"\"c\"";
    const size_t slots = ArgumentSlots(wide);
    ASSERT_GE(slots, 5u);
    std::vector<char> buf(narrow, narrow + std::strlen(narrow) + 1);
    std::vector<char *> argv(slots + 1, nullptr);
    char sentinel = 0;
    // Sits one past the counted slots, so a write beyond them changes it.
    argv[slots] = &sentinel;  // must survive: the vector has exactly `slots` entries
    const int argc = ParseCommandLine(buf.data(), argv.data());
    // With argc at 4 this fills the fifth slot.
    argv[argc] = nullptr;
    EXPECT_EQ(argc, 4);
    EXPECT_LT((size_t)argc, slots);
    EXPECT_EQ(argv[slots], &sentinel);
    EXPECT_STREQ(argv[1], "a");
    EXPECT_STREQ(argv[3], "c");
}

TEST(CommandLine, UnEscapeQuotesKeepsOtherBackslashes)
{
    // An array, not a pointer to a literal, because the text is shortened in place. Only the
    // backslash before the quote goes.
    char text[] = "\\a\\\"b\\";
    UnEscapeQuotes(text);
    EXPECT_STREQ(text, "\\a\"b\\");
}

} // namespace
