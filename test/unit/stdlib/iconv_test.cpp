// iconv_test.cpp: character-set conversion: result codes, bad and truncated input, byte-order
// marks, the locale's encoding, and round trips between every pair of encodings.
#include <gtest/gtest.h>

#include "GUX.h"

#include <string.h>
#include <wchar.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

/* Converts with GUX_iconv_string; the result is read up to its terminator, a zero unit of
   unit bytes. */
Bytes ConvertString(const char *to, const char *from, const Bytes &in, size_t unit)
{
    char *out = GUX_iconv_string(to, from, (const char *)in.data(), in.size());
    EXPECT_NE(out, nullptr) << from << " -> " << to;
    Bytes result;
    if (!out) {
        return result;
    }
    for (size_t i = 0;; i += unit) {
        bool zero = true;
        for (size_t k = 0; k < unit; ++k) {
            zero = zero && out[i + k] == 0;
        }
        if (zero) {
            break;
        }
        result.insert(result.end(), out + i, out + i + unit);
    }
    GUX_free(out);
    return result;
}

TEST(IconvTest, EdgeCasesOfTheConverter)
{
    struct Case {
        const char *from, *to;
        Bytes in, out;
        size_t unit;
    };
    const Case cases[] = {
        /* U+00E9 and the terminator */
        {"UTF-8", "UTF-16LE", {0xC3, 0xA9, 0x00}, {0xE9, 0x00}, 2},
        /* a lone 0xFF is U+FFFD */
        {"UTF-8", "UTF-16LE", {0xFF}, {0xFD, 0xFF}, 2},
        /* U+1F600 has no UCS-2 form (big-endian) and no ASCII one */
        {"UTF-8", "UCS-2", {0xF0, 0x9F, 0x98, 0x80}, {0xFF, 0xFD}, 2},
        {"UTF-8", "ASCII", {0xF0, 0x9F, 0x98, 0x80}, {'?'}, 1},
        {"UTF-8", "ISO-8859-1", {0xC3, 0xA9, 0xE2, 0x82, 0xAC}, {0xE9, '?'}, 1},
        /* generic UTF-16 with FF FE is little-endian; the mark is a character like any other */
        {"UTF-16", "UTF-8", {0xFF, 0xFE, 0x61, 0x00}, {0xEF, 0xBB, 0xBF, 0x61}, 1},
        {"UTF-16", "UTF-8", {0xFE, 0xFF, 0x00, 0x61}, {0xEF, 0xBB, 0xBF, 0x61}, 1},
        {"UTF-16", "UTF-8", {0x61, 0x00, 0xFE, 0xFF, 0x62, 0x00}, {0xE6, 0x84, 0x80, 0xEF, 0xBB, 0xBF, 0xE6, 0x88, 0x80}, 1},
        {"UTF-16", "UTF-8", {0x61, 0x00}, {0x61}, 1}, /* no mark: little-endian */
        {"UTF-32", "UTF-8", {0x00, 0x00, 0xFE, 0xFF, 0x00, 0x00, 0x00, 0x62}, {0xEF, 0xBB, 0xBF, 0x62}, 1},
        /* a generic destination gets a little-endian mark first */
        {"UTF-8", "UTF-16", {0x61}, {0xFF, 0xFE, 0x61, 0x00}, 2},
        {"UTF-8", "UTF-32", {0x61}, {0xFF, 0xFE, 0x00, 0x00, 0x61, 0x00, 0x00, 0x00}, 4},
        /* a high surrogate before anything but a low one: only the high unit goes, and the
           terminator after it survives */
        {"UTF-16LE", "UTF-8", {0x61, 0x00, 0x62, 0x00, 0x63, 0x00, 0x00, 0xD8, 0x00, 0x00}, {'a', 'b', 'c', 0xEF, 0xBF, 0xBD}, 1},
        {"UTF-16LE", "UTF-8", {0x00, 0xD8, 0x41, 0x00}, {0xEF, 0xBF, 0xBD, 'A'}, 1},
        {"UTF-16BE", "UTF-8", {0xDC, 0x00, 0x00, 0x41}, {0xEF, 0xBF, 0xBD, 'A'}, 1},
        {"UTF-16LE", "UTF-8", {0x3D, 0xD8, 0x00, 0xDE}, {0xF0, 0x9F, 0x98, 0x80}, 1},
        /* a lead byte before a non-continuation byte: the lead alone becomes U+FFFD */
        {"UTF-8", "UTF-16LE", {'a', 0xC3, 0x00}, {'a', 0, 0xFD, 0xFF}, 2},
        {"UTF-8", "UTF-16LE", {0xE2, 0x82, 'b'}, {0xFD, 0xFF, 'b', 0}, 2},
        {"UTF-8", "UTF-16LE", {0x80, 'b'}, {0xFD, 0xFF, 'b', 0}, 2},
        /* overlong forms, U+FFFE, surrogates and values above U+10FFFF */
        {"UTF-8", "UTF-16BE", {0xC0, 0x80}, {0xFF, 0xFD}, 2},
        {"UTF-8", "UTF-16BE", {0xE0, 0x80, 0x80}, {0xFF, 0xFD}, 2},
        {"UTF-8", "UTF-16BE", {0xF0, 0x80, 0x80, 0x80}, {0xFF, 0xFD}, 2},
        {"UTF-8", "UTF-16BE", {0xED, 0xA0, 0x80}, {0xFF, 0xFD}, 2},
        {"UTF-8", "UTF-16BE", {0xEF, 0xBF, 0xBE}, {0xFF, 0xFD}, 2},
        {"UTF-8", "UTF-16BE", {0xF4, 0x90, 0x80, 0x80}, {0xFF, 0xFD}, 2},
        {"UTF-8", "UTF-16BE", {0xF8, 0x88, 0x80, 0x80, 0x80}, {0xFF, 0xFD}, 2},
        {"UTF-8", "UTF-16BE", {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, {0xFF, 0xFD}, 2},
        {"UTF-8", "UTF-16BE", {0xEF, 0xBF, 0xBD}, {0xFF, 0xFD}, 2},
        {"UTF-8", "UTF-16BE", {0xF4, 0x8F, 0xBF, 0xBF}, {0xDB, 0xFF, 0xDF, 0xFF}, 2},
        /* surrogate values from the fixed-width forms are not characters of UTF-8 or UTF-32 */
        {"UCS-2BE", "UTF-8", {0xD8, 0x00}, {0xEF, 0xBF, 0xBD}, 1},
        {"UTF-32LE", "UTF-32BE", {0x00, 0xDC, 0x00, 0x00}, {0x00, 0x00, 0xFF, 0xFD}, 4},
        {"UTF-32LE", "UTF-8", {0x00, 0x00, 0x11, 0x00}, {0xEF, 0xBF, 0xBD}, 1},
        {"UCS-4BE", "UCS-4LE", {0x80, 0x00, 0x00, 0x01}, {0xFD, 0xFF, 0x00, 0x00}, 4},
        {"UCS-4BE", "UCS-4LE", {0x7F, 0x00, 0x00, 0x01}, {0x01, 0x00, 0x00, 0x7F}, 4},
        {"ASCII", "UTF-8", {0xC1}, {0x41}, 1}, /* ASCII takes the low 7 bits */
        {"ISO-8859-1", "UTF-8", {0xE9}, {0xC3, 0xA9}, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ConvertString(c.to, c.from, c.in, c.unit), c.out) << c.from << " -> " << c.to << " case " << (&c - cases);
    }
}

TEST(IconvTest, StringResultIsAlwaysTerminated)
{
    /* No terminator in the input, input ending inside a character: the result still ends in
       four zero bytes, enough for any encoding. */
    struct Case {
        const char *from, *to;
        const char *in;
        size_t len;
        size_t out_bytes; /* converted bytes before the terminator */
    };
    const Case cases[] = {
        {"UTF-8", "UTF-16LE", "abc", 3, 6},
        {"UTF-8", "UTF-32LE", "abc", 3, 12},
        {"UTF-8", "UTF-8", "a\xe2\x82", 3, 1},       /* ends inside a character */
        {"UTF-16LE", "UTF-8", "a\0\x3d\xd8", 4, 1},  /* a high surrogate at the end */
        {"UTF-32LE", "UTF-8", "a\0\0\0b\0", 6, 1},   /* half a unit at the end */
        {"UTF-8", "UTF-16LE", "", 0, 0},
    };
    for (const Case &c : cases) {
        char *out = GUX_iconv_string(c.to, c.from, c.in, c.len);
        ASSERT_NE(out, nullptr);
        const char zeros[4] = {0, 0, 0, 0};
        EXPECT_EQ(memcmp(out + c.out_bytes, zeros, 4), 0) << c.from << " " << c.in;
        GUX_free(out);
    }
    EXPECT_EQ(GUX_iconv_string("UTF-8", "KOI8-R", "abc", 4), nullptr);
}

TEST(IconvTest, ResultCodesAndPositions)
{
    GUX_iconv_t cd = GUX_iconv_open("UTF-16LE", "UTF-8");
    ASSERT_NE(cd, GUX_ICONV_INVALID);
    char out[16];
    char *outp = out;
    size_t outleft = sizeof(out);
    const char *in = "a\xc3\xa9\xe2\x82"; /* "a", e-acute, then half a euro sign */
    const char *inp = in;
    size_t inleft = 5;
    EXPECT_EQ(GUX_iconv(cd, &inp, &inleft, &outp, &outleft), GUX_ICONV_EINVAL);
    EXPECT_EQ(inp, in + 3); /* positions stand after the last whole character */
    EXPECT_EQ(inleft, 2u);
    EXPECT_EQ(outp, out + 4);
    EXPECT_EQ(outleft, sizeof(out) - 4);

    /* Output full: stops before the character that does not fit. */
    inp = "abc";
    inleft = 3;
    outp = out;
    outleft = 5;
    EXPECT_EQ(GUX_iconv(cd, &inp, &inleft, &outp, &outleft), GUX_ICONV_E2BIG);
    EXPECT_EQ(inleft, 1u);
    EXPECT_EQ(outleft, 1u);

    /* A whole input gives the count of characters converted. */
    inp = "\xf0\x9f\x98\x80z";
    inleft = 5;
    outp = out;
    outleft = sizeof(out);
    EXPECT_EQ(GUX_iconv(cd, &inp, &inleft, &outp, &outleft), 2u);
    EXPECT_EQ(outp, out + 6);

    /* No input converts nothing; no output room is "output full". */
    EXPECT_EQ(GUX_iconv(cd, nullptr, &inleft, &outp, &outleft), 0u);
    const char *null_in = nullptr;
    EXPECT_EQ(GUX_iconv(cd, &null_in, &inleft, &outp, &outleft), 0u);
    inp = "a";
    inleft = 1;
    size_t zero = 0;
    EXPECT_EQ(GUX_iconv(cd, &inp, &inleft, &outp, &zero), GUX_ICONV_E2BIG);
    EXPECT_EQ(GUX_iconv(cd, &inp, &inleft, nullptr, &outleft), GUX_ICONV_E2BIG);
    EXPECT_EQ(GUX_iconv_close(cd), 0);
    EXPECT_EQ(GUX_iconv(GUX_ICONV_INVALID, &inp, &inleft, &outp, &outleft), GUX_ICONV_ERROR);
    EXPECT_EQ(GUX_iconv_close(GUX_ICONV_INVALID), 0);

    /* The mark of a generic destination needs room too. */
    cd = GUX_iconv_open("UTF-32", "UTF-8");
    outp = out;
    outleft = 3;
    EXPECT_EQ(GUX_iconv(cd, &inp, &inleft, &outp, &outleft), GUX_ICONV_E2BIG);
    GUX_iconv_close(cd);
}

TEST(IconvTest, ByteOrderHoldsAcrossCalls)
{
    /* A big-endian generic UTF-16 text converted in two calls (the first stops when the
       output is full) is read big-endian to the end, though the mark is behind it then. */
    GUX_iconv_t cd = GUX_iconv_open("UTF-8", "UTF-16");
    ASSERT_NE(cd, GUX_ICONV_INVALID);
    const unsigned char text[] = {0xFE, 0xFF, 0x00, 0x61, 0x00, 0x62};
    const char *inp = (const char *)text;
    size_t inleft = sizeof(text);
    char out[8];
    char *outp = out;
    size_t outleft = 3; /* just the mark */
    EXPECT_EQ(GUX_iconv(cd, &inp, &inleft, &outp, &outleft), GUX_ICONV_E2BIG);
    outleft = 5;
    EXPECT_EQ(GUX_iconv(cd, &inp, &inleft, &outp, &outleft), 2u);
    EXPECT_EQ(std::string(out, (size_t)(outp - out)), "\xef\xbb\xbf" "ab");
    GUX_iconv_close(cd);

    /* The destination's mark is written once, not at every call. */
    cd = GUX_iconv_open("UTF-16", "UTF-8");
    inp = "ab";
    inleft = 2;
    outp = out;
    outleft = 4;
    EXPECT_EQ(GUX_iconv(cd, &inp, &inleft, &outp, &outleft), GUX_ICONV_E2BIG);
    outleft = 2;
    EXPECT_EQ(GUX_iconv(cd, &inp, &inleft, &outp, &outleft), 1u);
    EXPECT_EQ(std::string(out, 6), std::string("\xff\xfe" "a\0b\0", 6));
    GUX_iconv_close(cd);
}

TEST(IconvTest, EveryNameOpens)
{
    const char *names[] = {"ASCII", "US-ASCII", "8859-1", "ISO-8859-1", "UTF8", "UTF-8", "UTF16", "UTF-16",
                           "UTF16BE", "UTF-16BE", "UTF16LE", "UTF-16LE", "UTF32", "UTF-32", "UTF32BE", "UTF-32BE",
                           "UTF32LE", "UTF-32LE", "UCS2", "UCS-2", "UCS-2BE", "UCS-2LE", "UCS-2-INTERNAL", "UCS4",
                           "UCS-4", "UCS-4BE", "UCS-4LE", "UCS-4-INTERNAL", "WCHAR_T", "utf-8", "Ucs-4le"};
    for (const char *name : names) {
        GUX_iconv_t cd = GUX_iconv_open(name, "UTF-8");
        EXPECT_NE(cd, GUX_ICONV_INVALID) << name;
        GUX_iconv_close(cd);
        cd = GUX_iconv_open("UTF-8", name);
        EXPECT_NE(cd, GUX_ICONV_INVALID) << name;
        GUX_iconv_close(cd);
    }
    for (const char *bad : {"UTF-7", "UTF-8 ", "LATIN1", "UCS-2BE-INTERNAL"}) {
        EXPECT_EQ(GUX_iconv_open("UTF-8", bad), GUX_ICONV_INVALID) << bad;
        EXPECT_EQ(GUX_iconv_open(bad, "UTF-8"), GUX_ICONV_INVALID) << bad;
    }
    /* "WCHAR_T" is the platform's wchar_t: UTF-16LE on Windows, UTF-32LE elsewhere. */
    const wchar_t *w = L"\u00e9\U0001F600";
    char *utf8 = GUX_iconv_string("UTF-8", "WCHAR_T", (const char *)w, (wcslen(w) + 1) * sizeof(wchar_t));
    ASSERT_NE(utf8, nullptr);
    EXPECT_STREQ(utf8, "\xc3\xa9\xf0\x9f\x98\x80");
    wchar_t *back = (wchar_t *)GUX_iconv_string("WCHAR_T", "UTF-8", utf8, strlen(utf8) + 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(wcscmp(back, w), 0);
    GUX_free(back);
    GUX_free(utf8);
}

TEST(IconvTest, LocaleEncodingFromTheEnvironment)
{
    /* LC_ALL comes first; the part after the first "." counts, cut at an at-sign. */
    char *saved = GUX_getenv("LC_ALL") ? GUX_strdup(GUX_getenv("LC_ALL")) : nullptr;
    struct Case {
        const char *lc_all;
        const char *decodes_e9_as; /* what the locale's encoding makes of the byte 0xE9, in UTF-8 */
    };
    const Case cases[] = {
        {"en_US.ISO-8859-1@euro", "\xc3\xa9"},
        {"de_DE.utf8", nullptr}, /* 0xE9 alone is not UTF-8 */
        {"C", "i"},              /* ASCII: the low 7 bits */
        {"POSIX", "i"},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(GUX_setenv("LC_ALL", c.lc_all, 1), 0);
        char *out = GUX_iconv_string("UTF-8", nullptr, "\xe9", 2);
        ASSERT_NE(out, nullptr) << c.lc_all;
        EXPECT_STREQ(out, c.decodes_e9_as ? c.decodes_e9_as : "\xef\xbf\xbd") << c.lc_all;
        GUX_free(out);
    }
    /* An encoding we do not know: GUX_iconv_open fails, GUX_iconv_string uses UTF-8. */
    ASSERT_EQ(GUX_setenv("LC_ALL", "xx_XX.KOI8-R", 1), 0);
    EXPECT_EQ(GUX_iconv_open(nullptr, "UTF-8"), GUX_ICONV_INVALID);
    char *out = GUX_iconv_string("", "UTF-8", "\xc3\xa9", 3);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out, "\xc3\xa9");
    GUX_free(out);
    /* Opening a converter leaves the caller's GUX_getenv buffer alone. */
    GUX_setenv("GUX_TEST_ICONV_VALUE", "kept", 1);
    const char *value = GUX_getenv("GUX_TEST_ICONV_VALUE");
    GUX_iconv_close(GUX_iconv_open("", ""));
    EXPECT_STREQ(value, "kept");
    GUX_setenv("GUX_TEST_ICONV_VALUE", "", 1);
    GUX_setenv("LC_ALL", saved ? saved : "", 1);
    GUX_free(saved);
}

/* ---- round trips ---- */

struct Form {
    const char *name;
    int width;      /* bytes per unit */
    bool big;       /* byte order */
    bool generic;   /* written with a little-endian mark, read by its mark */
    bool utf16;     /* surrogate pairs above U+FFFF */
    Uint32 max;     /* what the form carries; beyond it the replacement below */
    Uint32 replacement;
    bool surrogates_ok; /* the fixed-width UCS forms carry surrogate values as they are */
};

const Form kForms[] = {
    {"ASCII", 1, false, false, false, 0x7F, '?', true},
    {"ISO-8859-1", 1, false, false, false, 0xFF, '?', true},
    {"UTF-8", 0, false, false, false, 0x10FFFF, 0xFFFD, false},
    {"UTF-16", 2, false, true, true, 0x10FFFF, 0xFFFD, false},
    {"UTF-16BE", 2, true, false, true, 0x10FFFF, 0xFFFD, false},
    {"UTF-16LE", 2, false, false, true, 0x10FFFF, 0xFFFD, false},
    {"UTF-32", 4, false, true, false, 0x10FFFF, 0xFFFD, false},
    {"UTF-32BE", 4, true, false, false, 0x10FFFF, 0xFFFD, false},
    {"UTF-32LE", 4, false, false, false, 0x10FFFF, 0xFFFD, false},
    {"UCS-2BE", 2, true, false, false, 0xFFFF, 0xFFFD, true},
    {"UCS-2LE", 2, false, false, false, 0xFFFF, 0xFFFD, true},
    {"UCS-4BE", 4, true, false, false, 0x7FFFFFFF, 0xFFFD, true},
    {"UCS-4LE", 4, false, false, false, 0x7FFFFFFF, 0xFFFD, true},
};

/* What the form makes of a code point it is asked to write. */
Uint32 Representable(const Form &f, Uint32 cp)
{
    if (cp > f.max || (!f.surrogates_ok && cp >= 0xD800 && cp <= 0xDFFF)) {
        return f.replacement;
    }
    return cp;
}

void PutUnit(Bytes &out, const Form &f, Uint32 v)
{
    for (int i = 0; i < f.width; ++i) {
        const int shift = 8 * (f.big ? f.width - 1 - i : i);
        out.push_back((unsigned char)(v >> shift));
    }
}

/* Reference encoder of the test: code points the form can carry, as bytes. */
Bytes Encode(const Form &f, const std::vector<Uint32> &cps)
{
    Bytes out;
    for (Uint32 cp : cps) {
        if (f.width == 0) {
            if (cp < 0x80) {
                out.push_back((unsigned char)cp);
            } else if (cp < 0x800) {
                out.insert(out.end(), {(unsigned char)(0xC0 | cp >> 6), (unsigned char)(0x80 | (cp & 0x3F))});
            } else if (cp < 0x10000) {
                out.insert(out.end(), {(unsigned char)(0xE0 | cp >> 12), (unsigned char)(0x80 | ((cp >> 6) & 0x3F)),
                                       (unsigned char)(0x80 | (cp & 0x3F))});
            } else {
                out.insert(out.end(), {(unsigned char)(0xF0 | cp >> 18), (unsigned char)(0x80 | ((cp >> 12) & 0x3F)),
                                       (unsigned char)(0x80 | ((cp >> 6) & 0x3F)), (unsigned char)(0x80 | (cp & 0x3F))});
            }
        } else if (f.utf16 && cp >= 0x10000) {
            PutUnit(out, f, 0xD800 | ((cp - 0x10000) >> 10));
            PutUnit(out, f, 0xDC00 | ((cp - 0x10000) & 0x3FF));
        } else {
            PutUnit(out, f, cp);
        }
    }
    return out;
}

/* What the test appends to a text in a form: an invalid unit (and the code point it reads as)
   or a truncated character (which the conversion drops). */
struct Tail {
    Bytes bytes;
    bool truncated;
    Uint32 reads_as;
};

std::vector<Tail> TailsFor(const Form &f)
{
    std::vector<Tail> tails = {{{}, false, 0}};
    if (f.width == 0) {
        tails.push_back({{0xFF}, false, 0xFFFD});
        tails.push_back({{0xE2, 0x82}, true, 0});
    } else if (f.utf16) {
        Bytes low, high;
        PutUnit(low, f, 0xDC00);
        PutUnit(high, f, 0xD83D);
        tails.push_back({low, false, 0xFFFD});
        tails.push_back({high, true, 0});
        tails.push_back({{0x41}, true, 0});
    } else if (f.width == 2) {
        tails.push_back({{0x41}, true, 0});
    } else if (f.width == 4) {
        Bytes big;
        PutUnit(big, f, f.max == 0x10FFFF ? 0x110000 : 0x80000000u);
        tails.push_back({big, false, f.max == 0x10FFFF ? 0x110000u : 0x80000000u});
        tails.push_back({{0x41, 0x42, 0x43}, true, 0});
    }
    return tails;
}

TEST(IconvTest, RoundTripsBetweenEveryPair)
{
    const std::vector<std::vector<Uint32>> corpus = {
        {'H', 'e', 'l', 'l', 'o'},
        {0xE9, 0xFC, 0x7F, 0x80, 0xFF},                 /* Latin-1 */
        {0x20AC, 0x4E2D, 0x6587, 0xD7FF, 0xE000, 0xFFFD}, /* BMP */
        {0x1F600, 'x', 0x10000, 0x10FFFF},              /* astral */
    };
    for (const Form &a : kForms) {
        for (const Form &b : kForms) {
            for (const std::vector<Uint32> &text : corpus) {
                for (const Tail &tail : TailsFor(a)) {
                    /* The text as form a carries it, then a's bytes (with its mark). */
                    std::vector<Uint32> source;
                    for (Uint32 cp : text) {
                        source.push_back(Representable(a, cp));
                    }
                    std::vector<Uint32> decoded = source;
                    if (a.generic) {
                        decoded.insert(decoded.begin(), 0xFEFF);
                    }
                    Bytes in = Encode(a, decoded);
                    in.insert(in.end(), tail.bytes.begin(), tail.bytes.end());
                    if (!tail.truncated && !tail.bytes.empty()) {
                        decoded.push_back(tail.reads_as);
                    }
                    /* Expected after a -> b -> a: each side writes its mark and what it carries. */
                    std::vector<Uint32> in_b;
                    if (b.generic) {
                        in_b.push_back(0xFEFF);
                    }
                    for (Uint32 cp : decoded) {
                        in_b.push_back(Representable(b, cp));
                    }
                    std::vector<Uint32> back;
                    if (a.generic) {
                        back.push_back(0xFEFF);
                    }
                    for (Uint32 cp : in_b) {
                        back.push_back(Representable(a, cp));
                    }
                    const size_t unit_a = a.width ? a.width : 1, unit_b = b.width ? b.width : 1;
                    const Bytes mid = ConvertString(b.name, a.name, in, unit_b);
                    EXPECT_EQ(mid, Encode(b, in_b)) << a.name << " -> " << b.name << " text " << text[0];
                    const Bytes out = ConvertString(a.name, b.name, mid, unit_a);
                    EXPECT_EQ(out, Encode(a, back)) << a.name << " -> " << b.name << " -> " << a.name << " text "
                                                    << text[0] << " tail " << tail.bytes.size();
                }
            }
        }
    }
}

} // namespace
