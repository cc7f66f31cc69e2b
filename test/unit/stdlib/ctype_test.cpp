// ctype_test.cpp: the locale-free character classes, case mapping and abs.
#include <gtest/gtest.h>

#include "GUX.h"

#include <limits.h>

namespace {

// Checks each class and mapping against ranges written out by hand, with negative arguments and
// arguments above 255 included, which the C functions do not accept.
TEST(CtypeTest, ClassesCoverExactlyTheirAsciiRanges)
{
    for (int c = -300; c < 600; ++c) {
        bool digit = c >= '0' && c <= '9';
        bool space = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
        EXPECT_EQ(GUX_isdigit(c) != 0, digit) << c;
        EXPECT_EQ(GUX_isspace(c) != 0, space) << c;
        // Upper and lower case letters lie 32 apart in ASCII: 'a' is 97 and 'A' is 65.
        int upper = (c >= 'a' && c <= 'z') ? c - 32 : c;
        int lower = (c >= 'A' && c <= 'Z') ? c + 32 : c;
        EXPECT_EQ(GUX_toupper(c), upper) << c;
        EXPECT_EQ(GUX_tolower(c), lower) << c;
    }
}

TEST(CtypeTest, CaseMappingLeavesNonAsciiAlone)
{
    struct Case {
        int in, upper, lower;
    };
    // '@' and '[' are the direct neighbours of 'A' and 'Z'; 0xE9 and 0xC9 would be a case pair in
    // Latin-1.
    const Case cases[] = { { 'a', 'A', 'a' }, { 'Z', 'Z', 'z' }, { 0xE9, 0xE9, 0xE9 }, { 0xC9, 0xC9, 0xC9 }, { '@', '@', '@' }, { '[', '[', '[' }, { -1, -1, -1 } };
    for (const Case &k : cases) {
        EXPECT_EQ(GUX_toupper(k.in), k.upper) << k.in;
        EXPECT_EQ(GUX_tolower(k.in), k.lower) << k.in;
    }
}

TEST(CtypeTest, AbsIncludingTheMostNegativeInt)
{
    struct Case {
        int in, out;
    };
    // The magnitude of INT_MIN does not fit in an int, so it is returned unchanged.
    const Case cases[] = { { 0, 0 }, { 5, 5 }, { -5, 5 }, { INT_MAX, INT_MAX }, { -INT_MAX, INT_MAX }, { INT_MIN, INT_MIN } };
    for (const Case &k : cases) {
        EXPECT_EQ(GUX_abs(k.in), k.out) << k.in;
    }
}

} // namespace
