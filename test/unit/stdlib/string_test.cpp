// string_test.cpp: memory, byte-string, wide-string and UTF-8 routines.
#include <gtest/gtest.h>

#include "GUX.h"

#include <string.h>

#include <string>

namespace {

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

TEST(StringTest, MemoryFunctions)
{
    unsigned char buf[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(GUX_memmove(buf + 2, buf, 5), buf + 2); /* overlapping, forwards */
    const unsigned char moved[8] = {1, 2, 1, 2, 3, 4, 5, 8};
    EXPECT_EQ(memcmp(buf, moved, 8), 0);
    GUX_memmove(buf, buf + 2, 5); /* overlapping, backwards */
    const unsigned char back[8] = {1, 2, 3, 4, 5, 4, 5, 8};
    EXPECT_EQ(memcmp(buf, back, 8), 0);
    EXPECT_EQ(GUX_memset(buf, 0xAB, 3), buf);
    EXPECT_EQ(buf[2], 0xAB);
    EXPECT_EQ(buf[3], 4);
    EXPECT_EQ(GUX_memcpy(nullptr, nullptr, 0), nullptr); /* nothing to copy touches nothing */
    /* Bytes compare unsigned. */
    EXPECT_LT(GUX_memcmp("a", "\xff", 1), 0);
    EXPECT_GT(GUX_memcmp("ab\x80", "ab\x7f", 3), 0);
    EXPECT_EQ(GUX_memcmp("abc", "abd", 2), 0);
}

TEST(StringTest, CopyAndAppendFollowBsd)
{
    struct Case {
        const char *dst;
        const char *src;
        size_t size;
        bool append;
        const char *expect; /* null: dst untouched */
        size_t result;
    };
    const Case cases[] = {
        {"", "hello", 0, false, nullptr, 5}, /* size 0 writes nothing */
        {"", "hello", 1, false, "", 5},
        {"", "hello", 3, false, "he", 5},
        {"", "hello", 6, false, "hello", 5},
        {"", "", 4, false, "", 0},
        {"ab", "cde", 4, true, "abc", 5},
        {"ab", "cde", 10, true, "abcde", 5},
        {"abcd", "xy", 4, true, nullptr, 6}, /* no terminator within size: left alone */
        {"ab", "cd", 0, true, nullptr, 2},
    };
    for (const Case &c : cases) {
        char buf[16];
        memset(buf, '#', sizeof(buf));
        memcpy(buf, c.dst, strlen(c.dst) + 1);
        const std::string before(buf, sizeof(buf));
        const size_t r = c.append ? GUX_strlcat(buf, c.src, c.size) : GUX_strlcpy(buf, c.src, c.size);
        EXPECT_EQ(r, c.result) << c.dst << " " << c.src << " " << c.size;
        if (c.expect) {
            EXPECT_STREQ(buf, c.expect);
        } else {
            EXPECT_EQ(std::string(buf, sizeof(buf)), before);
        }
        EXPECT_EQ(buf[15], '#'); /* nothing past the terminator */
    }
}

TEST(StringTest, WideFunctionsUseThePlatformsWchar)
{
    /* U+1F600 is two units on Windows and one elsewhere: lengths count units. */
    const wchar_t *astral = L"a\U0001F600";
    EXPECT_EQ(GUX_wcslen(astral), sizeof(wchar_t) == 2 ? 3u : 2u);
    EXPECT_EQ(GUX_wcslen(L""), 0u);

    wchar_t buf[6];
    for (wchar_t &w : buf) {
        w = L'#';
    }
    EXPECT_EQ(GUX_wcslcpy(buf, L"hello", 0), 5u);
    EXPECT_EQ(buf[0], L'#');
    EXPECT_EQ(GUX_wcslcpy(buf, L"hello world", 4), 11u);
    EXPECT_EQ(GUX_wcscmp(buf, L"hel"), 0);
    EXPECT_EQ(buf[4], L'#');
    EXPECT_EQ(GUX_wcslcat(buf, L"XYZ", 6), 6u);
    EXPECT_EQ(GUX_wcscmp(buf, L"helXY"), 0);
    EXPECT_EQ(GUX_wcslcat(buf, L"Q", 3), 4u); /* no terminator within 3 units */
    EXPECT_EQ(GUX_wcscmp(buf, L"helXY"), 0);

    wchar_t *dup = GUX_wcsdup(astral);
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(GUX_wcscmp(dup, astral), 0);
    EXPECT_NE(dup, astral);
    GUX_free(dup);

    EXPECT_LT(GUX_wcscmp(L"abc", L"abd"), 0);
    EXPECT_GT(GUX_wcscmp(L"abc", L"ab"), 0);
    EXPECT_GT(GUX_wcscmp(L"\u00e9", L"e"), 0);
}

TEST(StringTest, SearchAndCompare)
{
    const char *s = "hello, world";
    EXPECT_EQ(GUX_strchr(s, 'o'), s + 4);
    EXPECT_EQ(GUX_strrchr(s, 'o'), s + 8);
    EXPECT_EQ(GUX_strchr(s, '\0'), s + 12); /* the terminator is part of the string */
    EXPECT_EQ(GUX_strrchr(s, '\0'), s + 12);
    EXPECT_EQ(GUX_strchr(s, 'z'), nullptr);
    EXPECT_EQ(GUX_strrchr(s, 'z'), nullptr);
    EXPECT_NE(GUX_strchr("a\xe9", 0xE9), nullptr);
    EXPECT_EQ(GUX_strstr(s, "world"), s + 7);
    EXPECT_EQ(GUX_strstr(s, ""), s);
    EXPECT_EQ(GUX_strstr(s, "worlds"), nullptr);
    EXPECT_STREQ(GUX_strstr("aaab", "aab"), "aab");
    EXPECT_EQ(GUX_strlen(s), 12u);

    struct Case {
        const char *a, *b;
        size_t n;
        int cmp, ncmp, casecmp, ncasecmp;
    };
    const Case cases[] = {
        {"abc", "abc", 3, 0, 0, 0, 0},
        {"abc", "abd", 2, -1, 0, -1, 0},
        {"ab", "abc", 5, -1, -1, -1, -1},
        {"a", "\xff", 1, -1, -1, -1, -1}, /* bytes compare unsigned */
        {"Hello", "hELLO", 5, -1, -1, 0, 0},
        {"HelloX", "hELLOy", 5, -1, -1, -1, 0},
        {"\xc9", "\xe9", 1, -1, -1, -1, -1}, /* case folding is ASCII only */
        {"abc", "ABD", 0, 1, 0, -1, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Sign(GUX_strcmp(c.a, c.b)), c.cmp) << c.a << " " << c.b;
        EXPECT_EQ(Sign(GUX_strncmp(c.a, c.b, c.n)), c.ncmp) << c.a << " " << c.b;
        EXPECT_EQ(Sign(GUX_strcasecmp(c.a, c.b)), c.casecmp) << c.a << " " << c.b;
        EXPECT_EQ(Sign(GUX_strncasecmp(c.a, c.b, c.n)), c.ncasecmp) << c.a << " " << c.b;
        EXPECT_EQ(Sign(GUX_strcmp(c.b, c.a)), -c.cmp);
    }
}

TEST(StringTest, InPlaceTransformsAndDup)
{
    struct Case {
        const char *in, *rev, *upper, *lower;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {"a", "a", "A", "a"},
        {"abC1", "1Cba", "ABC1", "abc1"},
        {"x\xe9Z", "Z\xe9x", "X\xe9Z", "x\xe9z"},
    };
    for (const Case &c : cases) {
        char buf[16];
        strcpy(buf, c.in);
        EXPECT_EQ(GUX_strrev(buf), buf);
        EXPECT_STREQ(buf, c.rev);
        strcpy(buf, c.in);
        EXPECT_STREQ(GUX_strupr(buf), c.upper);
        strcpy(buf, c.in);
        EXPECT_STREQ(GUX_strlwr(buf), c.lower);
    }
    char *dup = GUX_strdup("copy me");
    ASSERT_NE(dup, nullptr);
    EXPECT_STREQ(dup, "copy me");
    GUX_free(dup);
}

TEST(StringTest, Utf8LengthCountsCharacters)
{
    EXPECT_EQ(GUX_utf8strlen(""), 0u);
    EXPECT_EQ(GUX_utf8strlen("abc"), 3u);
    EXPECT_EQ(GUX_utf8strlen("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"), 4u); /* a, e-acute, euro, U+1F600 */
    EXPECT_EQ(GUX_utf8strlen("\x80\xbf" "a"), 1u);                          /* stray continuation bytes */
}

TEST(StringTest, Utf8CopyNeverSplitsACharacter)
{
    struct Case {
        const char *src;
        size_t dst_bytes;
        const char *expect;
    };
    const Case cases[] = {
        {"\xc3\xa9\xc3\xa9", 3, "\xc3\xa9"}, /* two 2-byte characters into 3 bytes: only the first */
        {"\xc3\xa9\xc3\xa9", 4, "\xc3\xa9"}, /* the cut would leave a lone lead byte */
        {"\xc3\xa9\xc3\xa9", 5, "\xc3\xa9\xc3\xa9"},
        {"a\xe2\x82\xac", 3, "a"},
        {"a\xe2\x82\xac", 4, "a"},
        {"a\xe2\x82\xac", 5, "a\xe2\x82\xac"},
        {"\xf0\x9f\x98\x80z", 4, ""},
        {"\xf0\x9f\x98\x80z", 5, "\xf0\x9f\x98\x80"},
        {"abc", 2, "a"},
        {"abc", 1, ""},
        {"\x80\x80\x80", 3, "\x80\x80"}, /* continuation bytes without a lead are copied as they are */
    };
    for (const Case &c : cases) {
        char buf[16];
        memset(buf, '#', sizeof(buf));
        EXPECT_EQ(GUX_utf8strlcpy(buf, c.src, c.dst_bytes), strlen(c.expect)) << c.dst_bytes;
        EXPECT_STREQ(buf, c.expect) << c.dst_bytes;
        EXPECT_EQ(buf[c.dst_bytes], '#');
    }
    char untouched = '#';
    EXPECT_EQ(GUX_utf8strlcpy(&untouched, "abc", 0), 0u); /* size 0: nothing written */
    EXPECT_EQ(untouched, '#');
}

} // namespace
