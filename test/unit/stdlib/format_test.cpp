// format_test.cpp: formatted output against the C library and the library's own float and %S
// rules, and formatted input against hand-computed values.
#include <gtest/gtest.h>

#include "GUX.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <string>

namespace {

/* Calls without format checking: some formats here are the library's own ("%I64d"). */
std::string Format(size_t maxlen, const char *fmt, ...)
{
    // Bounds what a test may ask for: maxlen must not exceed 512, and the output must stay below
    // 511 bytes for the check behind the terminator to remain inside the array.
    char buf[512];
    // The filler shows which bytes were written, down to a single byte too many.
    memset(buf, '#', sizeof(buf));
    va_list ap;
    va_start(ap, fmt);
    const int n = GUX_vsnprintf(buf, maxlen, fmt, ap);
    va_end(ap);
    // With no room at all nothing may be stored, not even a terminator, so the buffer must not be
    // read as a string.
    if (maxlen == 0) {
        EXPECT_EQ(n, 0);
        EXPECT_EQ(buf[0], '#');
        return std::string();
    }
    // Unlike C's vsnprintf, the result is what was stored and not what was wanted: "hello" into 4
    // bytes gives 3, not 5.
    EXPECT_EQ((size_t)n, strlen(buf)) << fmt; /* the count of bytes stored */
    EXPECT_EQ(buf[n + 1], '#') << fmt;         /* nothing beyond the terminator */
    return std::string(buf, (size_t)n);
}

std::string CFormat(const char *fmt, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof(buf), fmt, ap);
    va_end(ap);
    return buf;
}

/* Conversions the C library defines the same way, compared output for output. */
TEST(FormatTest, MatchesTheCLibraryWhereBothAgree)
{
    // One int argument serves signed, unsigned and narrowing formats alike: 65537 under "%hd"
    // prints 1, and 300 under "%hhd" prints 44.
    const char *int_formats[] = {"%d", "%i", "%5d", "%-5d|", "%05d", "%+d", "%+05d", "%.3d", "%8.3d", "%-8.3d|",
                                 "%u", "%o", "%x", "%X", "%08x", "%.0d", "[%*d]", "%hd", "%hhd", "%hu", "%%%d%%"};
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit in
    // an int.
    const int ints[] = {0, 1, -1, 42, -42, 255, 65537, 300, 2147483647, -2147483647 - 1};
    for (const char *f : int_formats) {
        for (int v : ints) {
            // A '*' takes its width from an extra int ahead of the value. A negative width means
            // left alignment: -6 with 42 gives "[42    ]".
            if (strchr(f, '*')) {
                EXPECT_EQ(Format(512, f, 6, v), CFormat(f, 6, v)) << f << " " << v;
                EXPECT_EQ(Format(512, f, -6, v), CFormat(f, -6, v)) << f << " " << v;
            } else {
                EXPECT_EQ(Format(512, f, v), CFormat(f, v)) << f << " " << v;
            }
        }
    }
    const char *long_formats[] = {"%ld", "%lu", "%lx", "%-12ld|", "%+ld"};
    // Kept within 32 bits because long is that narrow on Windows.
    const long longs[] = {0, -1, 123456789L, (long)GUX_MIN_SINT32, (long)GUX_MAX_SINT32};
    for (const char *f : long_formats) {
        for (long v : longs) {
            EXPECT_EQ(Format(512, f, v), CFormat(f, v)) << f << " " << v;
        }
    }
    const char *ll_formats[] = {"%lld", "%llu", "%llx", "%llX", "%25lld", "%-25llo|", "%.20lld"};
    const long long lls[] = {0, -1, 9000000000LL, GUX_MIN_SINT64, GUX_MAX_SINT64};
    for (const char *f : ll_formats) {
        for (long long v : lls) {
            EXPECT_EQ(Format(512, f, v), CFormat(f, v)) << f << " " << v;
        }
    }
    const char *string_formats[] = {"%s", "%10s|", "%-10s|", "%.3s", "%8.2s|", "%.*s", "[%c]", "[%3c]", "[%-3c]"};
    // In "%s" the precision counts bytes, as in C, so "%.2s" cuts the last string inside its
    // two-byte second character on both sides.
    const char *strings[] = {"", "a", "hello", "h\xc3\xa9llo w\xc3\xb6rld, a longer text"};
    for (const char *f : string_formats) {
        for (const char *s : strings) {
            // The empty string has no character to print, and a zero byte in the output would
            // upset the strlen check in Format, so 'z' stands in.
            if (strchr(f, 'c')) {
                EXPECT_EQ(Format(512, f, s[0] ? s[0] : 'z'), CFormat(f, s[0] ? s[0] : 'z')) << f;
            } else if (strchr(f, '*')) {
                EXPECT_EQ(Format(512, f, 2, s), CFormat(f, 2, s)) << f << " " << s;
                EXPECT_EQ(Format(512, f, -1, s), CFormat(f, -1, s)) << f << " " << s; /* negative: none */
            } else {
                EXPECT_EQ(Format(512, f, s), CFormat(f, s)) << f << " " << s;
            }
        }
    }
    EXPECT_EQ(Format(512, "%s=%d (%x) %c%s", "key", -12, 0xbeefu, '!', "end"),
              CFormat("%s=%d (%x) %c%s", "key", -12, 0xbeefu, '!', "end"));
}

TEST(FormatTest, FloatRules)
{
    struct Case {
        const char *fmt;
        double value;
        const char *expect;
    };
    // The expected texts are written by hand because the C library rounds: it prints 2.7 under
    // "%.0f" as 3, where this formatter gives 2. Zero padding goes between sign and digits and the
    // sign counts towards the width: "-3.50" has five characters, so "%08.2f" inserts three zeros.
    const Case cases[] = {
        {"%.3f", 1.5, "1.500"},
        {"%f", 1.0, "1.000000"},
        {"%f", 0.0, "0"}, /* zero is "0" whatever the precision */
        {"%.3f", 0.0, "0"},
        {"%#f", 0.0, "0."},
        {"%5f|", 0.0, "    0|"},
        {"%.0f", 2.7, "2"}, /* digits are cut, not rounded */
        {"%#.0f", 2.7, "2."},
        {"%.2f", -1.999, "-1.99"},
        {"%.3f", 0.125, "0.125"},
        {"%+.1f", 3.25, "+3.2"},
        {"%08.2f", -3.5, "-0003.50"},
        {"%-8.1f|", 2.5, "2.5     |"},
        {"%9.2f|", 2.5, "     2.50|"},
        {"%.1f", 5000000000.0, "5000000000.0"}, /* integer parts beyond 32 bits stay exact */
        {"%.0f", 1e20, "100000000000000000000"},
        {"%.2f", -0.5, "-0.50"},
        {"%f", INFINITY, "inf"},
        {"%f", -INFINITY, "-inf"},
        {"%5f|", NAN, "  nan|"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Format(512, c.fmt, c.value), c.expect) << c.fmt << " " << c.value;
    }
    /* Huge integer parts: every digit exact, as the C library prints them. */
    for (double v : {1e300, -1.7976931348623157e308, 123456789012345678901234567890.0}) {
        // These values are whole numbers, so cutting and rounding agree and the C library can
        // serve as reference. The longest has 309 digits and a sign, which fits both buffers.
        EXPECT_EQ(Format(512, "%.0f", v), CFormat("%.0f", v));
    }
    EXPECT_EQ(Format(512, "%d %.2f %s", 42, 0.75, "x"), "42 0.75 x");
}

TEST(FormatTest, LibrarysOwnConversions)
{
    /* %S takes the platform's wchar_t string (UTF-16 on Windows, UTF-32 elsewhere). */
    EXPECT_EQ(Format(512, "<%S>", L"h\u00e9\U0001F600"), "<h\xc3\xa9\xf0\x9f\x98\x80>");
    EXPECT_EQ(Format(512, "%6S|", L"ab"), "    ab|");
    EXPECT_EQ(Format(512, "%ls", L"\u00e9"), "\xc3\xa9"); /* C's spelling of the same */
    // The precision counts UTF-8 bytes: after "h" one byte is left and the next character needs
    // two, so it is dropped whole.
    EXPECT_EQ(Format(512, "%.2S|", L"h\u00e9"), "h|"); /* precision never splits a character */
    // The cast matters: an argument passed through "..." must have the pointer type that the
    // conversion reads.
    EXPECT_EQ(Format(512, "%S", (const wchar_t *)nullptr), "(null)");
    EXPECT_EQ(Format(512, "%s", (const char *)nullptr), "(null)");
    EXPECT_EQ(Format(512, "%p", (void *)0x1234), "0x1234");
    EXPECT_EQ(Format(512, "%p", (void *)nullptr), "0x0");
    // The "0x" prefix counts towards the width, so four characters are padded with four spaces.
    EXPECT_EQ(Format(512, "%8p|", (void *)0xab), "    0xab|");
    EXPECT_EQ(Format(512, "%I64d %I64x", (Sint64)-9000000000LL, (Uint64)0x123456789ULL), "-9000000000 123456789");
    EXPECT_EQ(Format(512, "%zu", (size_t)77), "77");
    EXPECT_EQ(Format(512, "a%yb"), "ab"); /* an unknown conversion prints nothing */
    EXPECT_EQ(Format(512, "ab%"), "ab");
}

TEST(FormatTest, BufferLimits)
{
    EXPECT_EQ(Format(4, "%s", "hello"), "hel");
    EXPECT_EQ(Format(1, "%s", "hello"), "");
    EXPECT_EQ(Format(0, "%s", "hello"), "");
    // Six bytes hold five characters and the terminator, and the sign is one of the five.
    EXPECT_EQ(Format(6, "%d", -123456789), "-1234");
    // Padding is cut like any other output: seven spaces and a digit were due, and only four
    // spaces fit.
    EXPECT_EQ(Format(5, "%8d", 1), "    ");
    EXPECT_EQ(Format(5, "%.9f", 1.5), "1.50");
    // A precision far beyond the buffer must neither overrun it nor fail; seven characters are
    // kept.
    EXPECT_EQ(Format(8, "%.100000f", 0.5), "0.50000");
    // Four bytes are free and each character takes two, so two whole characters are stored.
    EXPECT_EQ(Format(5, "%S", L"\u00e9\u00e9\u00e9"), "\xc3\xa9\xc3\xa9");
    EXPECT_EQ(Format(4, nullptr), ""); /* no format: empty */
    char buf[4];
    EXPECT_EQ(GUX_snprintf(buf, sizeof(buf), "%d", 12345), 3);
    EXPECT_STREQ(buf, "123");
}

/* ---- formatted input ---- */

TEST(ScanTest, IntegerConversions)
{
    int a = 0, b = 0, c = 0;
    EXPECT_EQ(GUX_sscanf("12 -7", "%d %d", &a, &b), 2);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, -7);

    struct Case {
        const char *text, *fmt;
        int count;
        long long value;
    };
    // "%i" picks the base from the prefix: "0x1F" is 31 and "017" is 1 * 8 + 7 = 15. "%x" and "%X"
    // accept the prefix without needing it. In the rows with count 0 the expected value 0 is the
    // variable's initial one, so a failed match stores nothing.
    const Case cases[] = {
        {"0x1F", "%i", 1, 31},
        {"017", "%i", 1, 15},
        {"-10", "%i", 1, -10},
        {"ff", "%x", 1, 255},
        {"0xff", "%X", 1, 255},
        {"17", "%o", 1, 15},
        {"42", "%u", 1, 42},
        {"12345", "%3d", 1, 123},
        {"   9", "%d", 1, 9}, /* white space before a number is skipped */
        {"x=5;", "x=%d;", 1, 5},
        {"5%", "%d%%", 1, 5},
        {"abc", "%d", 0, 0},
        {"-5", "%u", 0, 0}, /* unsigned conversions take no sign */
        {"+5", "%d", 0, 0},
        {"b5", "a%d", 0, 0},
    };
    for (const Case &k : cases) {
        int v = 0;
        EXPECT_EQ(GUX_sscanf(k.text, k.fmt, &v), k.count) << k.text << " " << k.fmt;
        EXPECT_EQ(v, (int)k.value) << k.text << " " << k.fmt;
    }

    long l = 0;
    long long ll = 0, ll2 = 0;
    short h = 0;
    // The length modifier must match the variable's size; the middle number needs more than 32
    // bits and would be cut by a narrower store.
    EXPECT_EQ(GUX_sscanf("-123456 -9000000000 77", "%ld %lld %hd", &l, &ll, &h), 3);
    EXPECT_EQ(l, -123456);
    EXPECT_EQ(ll, -9000000000LL);
    EXPECT_EQ(h, 77);
    const char *i64 = "%I64d";
    EXPECT_EQ(GUX_sscanf("9000000001", i64, &ll2), 1);
    EXPECT_EQ(ll2, 9000000001LL);
    // The first number is read and dropped, so a receives 2, c receives 3, and the count leaves
    // the dropped one out.
    EXPECT_EQ(GUX_sscanf("1 2 3", "%*d %d %d", &a, &c), 2); /* "*" assigns nothing */
    EXPECT_EQ(a, 2);
    EXPECT_EQ(c, 3);
    void *p = nullptr;
    EXPECT_EQ(GUX_sscanf("0x10", "%p", &p), 1);
    EXPECT_EQ(p, (void *)0x10);
}

TEST(ScanTest, TextAndFloatConversions)
{
    char s[16], t[16];
    memset(s, '#', sizeof(s));
    EXPECT_EQ(GUX_sscanf("hello world", "%s %s", s, t), 2);
    EXPECT_STREQ(s, "hello");
    EXPECT_STREQ(t, "world");
    EXPECT_EQ(GUX_sscanf("hello", "%3s", s), 1);
    EXPECT_STREQ(s, "hel");
    // Refilled because the "%3s" above put its terminator at index 3, the very byte that must now
    // stay '#'.
    memset(s, '#', sizeof(s));
    EXPECT_EQ(GUX_sscanf(" abc", "%3c", s), 1); /* "c" takes white space too and adds no terminator */
    EXPECT_EQ(memcmp(s, " ab#", 4), 0);
    EXPECT_EQ(GUX_sscanf("ab", "%3c", s), 0); /* fewer characters than asked for */

    float f = 0;
    double d = 0;
    EXPECT_EQ(GUX_sscanf("1.5 -2.25", "%f %lf", &f, &d), 2);
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_DOUBLE_EQ(d, -2.25);
    // The width limits the text to "3.", which reads as 3.0; the "75" stays unread.
    EXPECT_EQ(GUX_sscanf("3.75", "%2lf", &d), 1);
    EXPECT_DOUBLE_EQ(d, 3.0);

    int v = 0;
    EXPECT_EQ(GUX_sscanf(nullptr, "%d", &v), -1);
    // Null or empty text gives -1, while text that holds only spaces gives 0: there was input, but
    // no number in it.
    EXPECT_EQ(GUX_sscanf("", "%d", &v), -1);
    EXPECT_EQ(GUX_sscanf("  ", "%d", &v), 0);
}

} // namespace
