// number_test.cpp: the number parsers (strto*, atoi, atof) and printers (itoa and its twins).
#include <gtest/gtest.h>

#include "GUX.h"

#include <limits.h>
#include <math.h>
#include <string.h>

namespace {

TEST(NumberTest, StrtolAndStrtollAgainstHandValues)
{
    struct Case {
        const char *text;
        int base;
        long long value;
        size_t consumed;
    };
    const Case cases[] = {
        {"123", 10, 123, 3},
        {"-7x", 10, -7, 2},
        {"123", 0, 123, 3}, /* radix 0 is decimal without a prefix */
        {"0x1F", 0, 31, 4},
        {"017", 0, 15, 3},
        {"0", 0, 0, 1},
        {"0x", 0, 0, 1},   /* "0x" without a hex digit is the number 0 */
        {"0xg", 16, 0, 1}, /* likewise with radix 16 */
        {"-0x10", 0, -16, 5},
        {"089", 0, 0, 1},  /* octal: 8 and 9 end the number */
        {"129", 8, 10, 2}, /* a digit at or above the radix ends the number */
        {"1012", 2, 5, 3},
        {"zz", 36, 1295, 2},
        {"0x1F", 16, 31, 4},
        {"1f", 16, 31, 2},
        {"FFg", 16, 255, 2},
        {"9a", 10, 9, 1},
        {" 12", 10, 0, 0}, /* no leading white space */
        {"+5", 10, 0, 0},  /* no "+" */
        {"-", 10, 0, 0},   /* a sign alone is not a number */
        {"", 10, 0, 0},
        {"12", 1, 0, 0}, /* radix out of range */
        {"12", 37, 0, 0},
        {"12", -2, 0, 0},
        {"2147483647", 10, 2147483647, 10},
        {"-2147483648", 10, -2147483647LL - 1, 11},
    };
    for (const Case &c : cases) {
        char *end = nullptr;
        EXPECT_EQ(GUX_strtol(c.text, &end, c.base), (long)c.value) << c.text << " radix " << c.base;
        EXPECT_EQ(end, c.text + c.consumed) << c.text << " radix " << c.base;
        end = nullptr;
        EXPECT_EQ(GUX_strtoll(c.text, &end, c.base), (Sint64)c.value) << c.text;
        EXPECT_EQ(end, c.text + c.consumed) << c.text;
    }
}

TEST(NumberTest, SixtyFourBitLimitsAndUnsignedForms)
{
    char *end = nullptr;
    EXPECT_EQ(GUX_strtoll("9223372036854775807", &end, 10), GUX_MAX_SINT64);
    EXPECT_EQ(GUX_strtoll("-9223372036854775808", &end, 10), GUX_MIN_SINT64);
    EXPECT_EQ(GUX_strtoull("18446744073709551615", &end, 10), GUX_MAX_UINT64);
    EXPECT_EQ(GUX_strtoull("ffffffffffffffff", &end, 16), GUX_MAX_UINT64);
    /* Over-long input wraps (unsigned accumulation) instead of overflowing. */
    EXPECT_EQ(GUX_strtoull("18446744073709551616", &end, 10), 0u);
    EXPECT_EQ(*end, '\0');
    EXPECT_EQ(GUX_strtoul("4294967295", &end, 10), 4294967295ul);
    EXPECT_EQ(GUX_strtoul("0x10", &end, 0), 16ul);
    /* The unsigned forms take no sign. */
    const char *negative = "-5";
    EXPECT_EQ(GUX_strtoul(negative, &end, 10), 0ul);
    EXPECT_EQ(end, negative);
    EXPECT_EQ(GUX_strtoull(negative, &end, 10), 0u);
    EXPECT_EQ(end, negative);
    EXPECT_EQ(GUX_strtol("42", nullptr, 10), 42); /* the end pointer is optional */
}

TEST(NumberTest, AtoiAndAtof)
{
    struct IntCase {
        const char *text;
        int value;
    };
    const IntCase ints[] = {
        {"0x1F", 31}, {" 12", 0}, {"-7", -7}, {"42abc", 42}, {"0x", 0}, {"0xZ", 0}, {"010", 10}, {"", 0},
    };
    for (const IntCase &c : ints) {
        EXPECT_EQ(GUX_atoi(c.text), c.value) << c.text;
    }

    struct FloatCase {
        const char *text;
        double value;
        size_t consumed;
    };
    const FloatCase floats[] = {
        {"1.5", 1.5, 3},
        {"-2.25x", -2.25, 5},
        {"3.14159", 3.14159, 7},
        {"5000000000.5", 5000000000.5, 12}, /* integer part beyond 32 bits */
        {".5", 0.5, 2},
        {"1.", 1.0, 2},
        {"7", 7.0, 1},
        {"1e5", 1.0, 1}, /* no exponent */
        {"-", 0.0, 0},
        {".", 0.0, 0},
        {"abc", 0.0, 0},
        {" 1", 0.0, 0},
    };
    for (const FloatCase &c : floats) {
        char *end = nullptr;
        EXPECT_NEAR(GUX_strtod(c.text, &end), c.value, 1e-12 * (1 + fabs(c.value))) << c.text;
        EXPECT_EQ(end, c.text + c.consumed) << c.text;
        EXPECT_NEAR(GUX_atof(c.text), c.value, 1e-12 * (1 + fabs(c.value))) << c.text;
    }
}

TEST(NumberTest, Printers)
{
    char buf[80];
    struct Case {
        const char *got;
        const char *expect;
    };
    /* Each call writes its own buffer, so the table holds copies. */
    char b[14][80];
    const Case cases[] = {
        {GUX_itoa(-123, b[0], 10), "-123"},
        {GUX_itoa(255, b[1], 16), "ff"},
        {GUX_itoa(-255, b[2], 16), "-ff"},
        {GUX_itoa(INT_MIN, b[3], 10), "-2147483648"},
        {GUX_uitoa(UINT_MAX, b[4], 2), "11111111111111111111111111111111"},
        {GUX_uitoa(0, b[5], 10), "0"},
        {GUX_ltoa(-42L, b[6], 8), "-52"},
        {GUX_ultoa(35ul, b[7], 36), "z"},
        {GUX_lltoa(GUX_MIN_SINT64, b[8], 10), "-9223372036854775808"},
        {GUX_ulltoa(GUX_MAX_UINT64, b[9], 36), "3w5e11264sgsf"},
        {GUX_ulltoa(GUX_MAX_UINT64, b[10], 2), "1111111111111111111111111111111111111111111111111111111111111111"},
        {GUX_lltoa(0, b[11], 16), "0"},
        {GUX_itoa(5, b[12], 1), ""}, /* radix out of range: empty */
        {GUX_ulltoa(5, b[13], 37), ""},
    };
    for (const Case &c : cases) {
        EXPECT_STREQ(c.got, c.expect);
    }
    EXPECT_EQ(GUX_itoa(7, buf, 10), buf);
}

} // namespace
