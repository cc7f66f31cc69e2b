/* GUX_iconv.cpp: character-set conversion between ASCII, Latin-1 and the Unicode forms. */
#include "GUX_internal.h"
#include "stdlib/GUX_getenv_c.h"

/* The converter: the two encodings. A generic UTF-16 or UTF-32 side is given its byte order by
   the first conversion and keeps it, so a text converted in several calls (as
   GUX_iconv_string does when its buffer grows) is read and written in one order throughout. */
struct GUX_iconv_data {
    int src_fmt;
    int dst_fmt;
};

namespace {

enum Encoding {
    ENCODING_UNKNOWN = 0,
    ENCODING_ASCII,
    ENCODING_LATIN1,
    ENCODING_UTF8,
    ENCODING_UTF16, /* byte order from a mark in the input; written little-endian with a mark */
    ENCODING_UTF16BE,
    ENCODING_UTF16LE,
    ENCODING_UTF32, /* as UTF16 */
    ENCODING_UTF32BE,
    ENCODING_UTF32LE,
    ENCODING_UCS2BE,
    ENCODING_UCS2LE,
    ENCODING_UCS4BE,
    ENCODING_UCS4LE,
};

/* The platform's wchar_t: UTF-16 on Windows, UTF-32 elsewhere (little-endian targets only). */
constexpr int kWcharEncoding = sizeof(wchar_t) == 2 ? ENCODING_UTF16LE : ENCODING_UTF32LE;

struct EncodingName {
    const char *name;
    int code;
};

constexpr EncodingName kEncodings[] = {
    {"ASCII", ENCODING_ASCII},
    {"US-ASCII", ENCODING_ASCII},
    {"8859-1", ENCODING_LATIN1},
    {"ISO-8859-1", ENCODING_LATIN1},
    {"UTF8", ENCODING_UTF8},
    {"UTF-8", ENCODING_UTF8},
    {"UTF16", ENCODING_UTF16},
    {"UTF-16", ENCODING_UTF16},
    {"UTF16BE", ENCODING_UTF16BE},
    {"UTF-16BE", ENCODING_UTF16BE},
    {"UTF16LE", ENCODING_UTF16LE},
    {"UTF-16LE", ENCODING_UTF16LE},
    {"UTF32", ENCODING_UTF32},
    {"UTF-32", ENCODING_UTF32},
    {"UTF32BE", ENCODING_UTF32BE},
    {"UTF-32BE", ENCODING_UTF32BE},
    {"UTF32LE", ENCODING_UTF32LE},
    {"UTF-32LE", ENCODING_UTF32LE},
    {"UCS2", ENCODING_UCS2BE},
    {"UCS-2", ENCODING_UCS2BE},
    {"UCS-2BE", ENCODING_UCS2BE},
    {"UCS-2LE", ENCODING_UCS2LE},
    {"UCS-2-INTERNAL", ENCODING_UCS2LE},
    {"UCS4", ENCODING_UCS4BE},
    {"UCS-4", ENCODING_UCS4BE},
    {"UCS-4BE", ENCODING_UCS4BE},
    {"UCS-4LE", ENCODING_UCS4LE},
    {"UCS-4-INTERNAL", ENCODING_UCS4LE},
    /* The %S conversion and the Windows helpers convert from the platform's wide strings. */
    {"WCHAR_T", kWcharEncoding},
};

constexpr Uint32 kReplacement = 0xFFFD;

int LookupEncoding(const char *name)
{
    for (const EncodingName &e : kEncodings) {
        if (GUX_strcasecmp(name, e.name) == 0) {
            return e.code;
        }
    }
    return ENCODING_UNKNOWN;
}

/* The locale's encoding: from the first non-empty of the variables below, the part after the
   first "." up to an at-sign, at most 63 characters; "ASCII" for the C locale or none. The
   environment is read through the seam, not GUX_getenv, so that opening a converter never
   overwrites the buffer GUX_getenv's caller may still be reading. */
const char *LocaleEncoding(char (&buf)[64])
{
    static constexpr const char *kVariables[] = {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG"};
    buf[0] = '\0';
    for (const char *variable : kVariables) {
        char *value = nullptr;
        if (GUX_SYS_getenv(variable, &value) != 1) {
            continue;
        }
        if (!*value) {
            GUX_free(value);
            continue;
        }
        const char *dot = GUX_strchr(value, '.');
        GUX_strlcpy(buf, dot ? dot + 1 : value, sizeof(buf));
        GUX_free(value);
        if (char *at = GUX_strchr(buf, '@')) {
            *at = '\0';
        }
        break;
    }
    if (!buf[0] || GUX_strcmp(buf, "C") == 0 || GUX_strcmp(buf, "POSIX") == 0) {
        return "ASCII";
    }
    return buf;
}

Uint32 Read16(const unsigned char *p, bool big)
{
    return big ? (Uint32)(p[0] << 8 | p[1]) : (Uint32)(p[1] << 8 | p[0]);
}

Uint32 Read32(const unsigned char *p, bool big)
{
    return big ? ((Uint32)p[0] << 24 | (Uint32)p[1] << 16 | (Uint32)p[2] << 8 | p[3])
               : ((Uint32)p[3] << 24 | (Uint32)p[2] << 16 | (Uint32)p[1] << 8 | p[0]);
}

void Write16(unsigned char *p, Uint32 v, bool big)
{
    p[big ? 0 : 1] = (unsigned char)(v >> 8);
    p[big ? 1 : 0] = (unsigned char)v;
}

void Write32(unsigned char *p, Uint32 v, bool big)
{
    for (int i = 0; i < 4; ++i) {
        p[big ? 3 - i : i] = (unsigned char)(v >> (8 * i));
    }
}

bool IsSurrogate(Uint32 cp)
{
    return cp >= 0xD800 && cp <= 0xDFFF;
}

/* One UTF-8 character. Bad input becomes U+FFFD; a byte that cannot continue the sequence
   is left for the next character (it may be the text's terminator). Returns the bytes
   consumed, 0 when the input ends inside a character that is valid so far. */
size_t DecodeUtf8(const unsigned char *p, size_t left, Uint32 *cp)
{
    const unsigned char c = p[0];
    if (c < 0x80) {
        *cp = c;
        return 1;
    }
    size_t more;
    Uint32 value;
    if (c <= 0xBF || c >= 0xFE) {
        *cp = kReplacement; /* a stray continuation byte, or a byte no UTF-8 has */
        return 1;
    } else if (c <= 0xDF) {
        more = 1;
        value = c & 0x1F;
    } else if (c <= 0xEF) {
        more = 2;
        value = c & 0x0F;
    } else if (c <= 0xF7) {
        more = 3;
        value = c & 0x07;
    } else if (c <= 0xFB) {
        more = 4;
        value = c & 0x03;
    } else {
        more = 5;
        value = c & 0x01;
    }
    for (size_t i = 1; i <= more; ++i) {
        if (i >= left) {
            return 0;
        }
        if (p[i] < 0x80 || p[i] > 0xBF) {
            *cp = kReplacement;
            return i;
        }
        value = value << 6 | (p[i] & 0x3F);
    }
    const bool overlong = c == 0xC0 || c == 0xC1 || (c == 0xE0 && p[1] < 0xA0) || (c == 0xF0 && p[1] < 0x90) ||
                          (c == 0xF8 && p[1] < 0x88) || (c == 0xFC && p[1] < 0x84);
    if (overlong || value == 0xFFFE || value == 0xFFFF || IsSurrogate(value) || value > 0x10FFFF) {
        value = kReplacement;
    }
    *cp = value;
    return more + 1;
}

/* One UTF-16 character. A high surrogate followed by anything but a low one is replaced and
   only the high unit consumed: the following unit (perhaps the terminator) is a character of
   its own. */
size_t DecodeUtf16(const unsigned char *p, size_t left, bool big, Uint32 *cp)
{
    if (left < 2) {
        return 0;
    }
    const Uint32 w1 = Read16(p, big);
    if (!IsSurrogate(w1)) {
        *cp = w1;
        return 2;
    }
    if (w1 >= 0xDC00) {
        *cp = kReplacement; /* a low surrogate alone */
        return 2;
    }
    if (left < 4) {
        return 0;
    }
    const Uint32 w2 = Read16(p + 2, big);
    if (w2 < 0xDC00 || w2 > 0xDFFF) {
        *cp = kReplacement;
        return 2;
    }
    *cp = 0x10000 + ((w1 & 0x3FF) << 10 | (w2 & 0x3FF));
    return 4;
}

/* One character of any source encoding: the bytes consumed, 0 for an incomplete one. */
size_t Decode(int fmt, const unsigned char *p, size_t left, Uint32 *cp)
{
    switch (fmt) {
    case ENCODING_ASCII:
        *cp = p[0] & 0x7F;
        return 1;
    case ENCODING_LATIN1:
        *cp = p[0];
        return 1;
    case ENCODING_UTF8:
        return DecodeUtf8(p, left, cp);
    case ENCODING_UTF16BE:
    case ENCODING_UTF16LE:
        return DecodeUtf16(p, left, fmt == ENCODING_UTF16BE, cp);
    case ENCODING_UCS2BE:
    case ENCODING_UCS2LE:
        if (left < 2) {
            return 0;
        }
        *cp = Read16(p, fmt == ENCODING_UCS2BE);
        return 2;
    case ENCODING_UTF32BE:
    case ENCODING_UTF32LE:
    case ENCODING_UCS4BE:
    case ENCODING_UCS4LE:
        if (left < 4) {
            return 0;
        }
        *cp = Read32(p, fmt == ENCODING_UTF32BE || fmt == ENCODING_UCS4BE);
        return 4;
    default:
        return 0;
    }
}

/* One character in any destination encoding: the bytes written, 0 when it does not fit.
   Values a form cannot carry become "?" (ASCII, Latin-1) or U+FFFD; surrogate values are not
   characters, and writing one into UTF-8, UTF-16 or UTF-32 would make ill-formed text. */
size_t Encode(int fmt, Uint32 cp, unsigned char *p, size_t room)
{
    switch (fmt) {
    case ENCODING_ASCII:
    case ENCODING_LATIN1:
        if (room < 1) {
            return 0;
        }
        p[0] = cp > (fmt == ENCODING_ASCII ? 0x7Fu : 0xFFu) ? '?' : (unsigned char)cp;
        return 1;
    case ENCODING_UTF8:
        if (cp > 0x10FFFF || IsSurrogate(cp)) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            if (room < 1) {
                return 0;
            }
            p[0] = (unsigned char)cp;
            return 1;
        }
        if (cp < 0x800) {
            if (room < 2) {
                return 0;
            }
            p[0] = (unsigned char)(0xC0 | cp >> 6);
            p[1] = (unsigned char)(0x80 | (cp & 0x3F));
            return 2;
        }
        if (cp < 0x10000) {
            if (room < 3) {
                return 0;
            }
            p[0] = (unsigned char)(0xE0 | cp >> 12);
            p[1] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
            p[2] = (unsigned char)(0x80 | (cp & 0x3F));
            return 3;
        }
        if (room < 4) {
            return 0;
        }
        p[0] = (unsigned char)(0xF0 | cp >> 18);
        p[1] = (unsigned char)(0x80 | ((cp >> 12) & 0x3F));
        p[2] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
        p[3] = (unsigned char)(0x80 | (cp & 0x3F));
        return 4;
    case ENCODING_UTF16BE:
    case ENCODING_UTF16LE:
        {
            const bool big = fmt == ENCODING_UTF16BE;
            if (cp > 0x10FFFF || IsSurrogate(cp)) {
                cp = kReplacement;
            }
            if (cp < 0x10000) {
                if (room < 2) {
                    return 0;
                }
                Write16(p, cp, big);
                return 2;
            }
            if (room < 4) {
                return 0;
            }
            cp -= 0x10000;
            Write16(p, 0xD800 | (cp >> 10), big);
            Write16(p + 2, 0xDC00 | (cp & 0x3FF), big);
            return 4;
        }
    case ENCODING_UCS2BE:
    case ENCODING_UCS2LE:
        if (room < 2) {
            return 0;
        }
        Write16(p, cp >= 0x10000 ? kReplacement : cp, fmt == ENCODING_UCS2BE);
        return 2;
    case ENCODING_UTF32BE:
    case ENCODING_UTF32LE:
        if (room < 4) {
            return 0;
        }
        Write32(p, (cp > 0x10FFFF || IsSurrogate(cp)) ? kReplacement : cp, fmt == ENCODING_UTF32BE);
        return 4;
    case ENCODING_UCS4BE:
    case ENCODING_UCS4LE:
        if (room < 4) {
            return 0;
        }
        Write32(p, (cp & 0x80000000u) ? kReplacement : cp, fmt == ENCODING_UCS4BE);
        return 4;
    default:
        return 0;
    }
}

/* Byte order of a generic UTF-16 or UTF-32 input: the first unit that is a byte-order mark
   decides, little-endian without one. */
int DetectByteOrder(int fmt, const unsigned char *p, size_t len)
{
    if (fmt == ENCODING_UTF16) {
        for (size_t i = 0; i + 2 <= len; i += 2) {
            if (p[i] == 0xFF && p[i + 1] == 0xFE) {
                return ENCODING_UTF16LE;
            }
            if (p[i] == 0xFE && p[i + 1] == 0xFF) {
                return ENCODING_UTF16BE;
            }
        }
        return ENCODING_UTF16LE;
    }
    for (size_t i = 0; i + 4 <= len; i += 4) {
        if (p[i] == 0xFF && p[i + 1] == 0xFE && p[i + 2] == 0 && p[i + 3] == 0) {
            return ENCODING_UTF32LE;
        }
        if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 0xFE && p[i + 3] == 0xFF) {
            return ENCODING_UTF32BE;
        }
    }
    return ENCODING_UTF32LE;
}

} // namespace

GUX_iconv_t GUX_iconv_open(const char *tocode, const char *fromcode)
{
    char to_locale[64], from_locale[64];
    if (!tocode || !*tocode) {
        tocode = LocaleEncoding(to_locale);
    }
    if (!fromcode || !*fromcode) {
        fromcode = LocaleEncoding(from_locale);
    }
    const int src_fmt = LookupEncoding(fromcode);
    const int dst_fmt = LookupEncoding(tocode);
    if (src_fmt == ENCODING_UNKNOWN || dst_fmt == ENCODING_UNKNOWN) {
        return GUX_ICONV_INVALID;
    }
    GUX_iconv_t cd = (GUX_iconv_t)GUX_malloc(sizeof(*cd));
    if (!cd) {
        GUX_OutOfMemory();
        return GUX_ICONV_INVALID;
    }
    cd->src_fmt = src_fmt;
    cd->dst_fmt = dst_fmt;
    return cd;
}

int GUX_iconv_close(GUX_iconv_t cd)
{
    if (cd && cd != GUX_ICONV_INVALID) {
        GUX_free(cd);
    }
    return 0;
}

size_t GUX_iconv(GUX_iconv_t cd, const char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft)
{
    if (!cd || cd == GUX_ICONV_INVALID) {
        return GUX_ICONV_ERROR;
    }
    if (!inbuf || !*inbuf) {
        return 0;
    }
    if (!outbuf || !*outbuf || !outbytesleft || !*outbytesleft) {
        return GUX_ICONV_E2BIG;
    }
    const unsigned char *src = (const unsigned char *)*inbuf;
    size_t srclen = inbytesleft ? *inbytesleft : 0;
    unsigned char *dst = (unsigned char *)*outbuf;
    size_t dstlen = *outbytesleft;

    if ((cd->src_fmt == ENCODING_UTF16 || cd->src_fmt == ENCODING_UTF32) && srclen > 0) {
        cd->src_fmt = DetectByteOrder(cd->src_fmt, src, srclen);
    }
    if (cd->dst_fmt == ENCODING_UTF16 || cd->dst_fmt == ENCODING_UTF32) {
        const bool wide = cd->dst_fmt == ENCODING_UTF32;
        const size_t mark = wide ? 4 : 2;
        if (dstlen < mark) {
            return GUX_ICONV_E2BIG;
        }
        if (wide) {
            Write32(dst, 0xFEFF, false);
        } else {
            Write16(dst, 0xFEFF, false);
        }
        dst += mark;
        dstlen -= mark;
        *outbuf = (char *)dst;
        *outbytesleft = dstlen;
        cd->dst_fmt = wide ? ENCODING_UTF32LE : ENCODING_UTF16LE;
    }

    /* The positions are kept in locals and stored at every way out: the caller sees them
       after the last complete character, as if stored after each one. */
    size_t total = 0;
    size_t result = 0;
    const bool utf8_to_utf16le = cd->src_fmt == ENCODING_UTF8 && cd->dst_fmt == ENCODING_UTF16LE;
    const bool utf16le_to_utf8 = cd->src_fmt == ENCODING_UTF16LE && cd->dst_fmt == ENCODING_UTF8;
    while (srclen > 0) {
        /* Every Windows call goes through these two directions, and most of its text is
           ASCII: runs of it are copied without the general decoder and encoder. */
        if (utf8_to_utf16le) {
            size_t n = GUX_min(srclen, dstlen / 2);
            size_t i = 0;
            for (; i < n && src[i] < 0x80; ++i) {
                dst[2 * i] = src[i];
                dst[2 * i + 1] = 0;
            }
            src += i;
            srclen -= i;
            dst += 2 * i;
            dstlen -= 2 * i;
            total += i;
            if (!srclen) {
                break;
            }
        } else if (utf16le_to_utf8) {
            size_t n = GUX_min(srclen / 2, dstlen);
            size_t i = 0;
            for (; i < n && src[2 * i] < 0x80 && src[2 * i + 1] == 0; ++i) {
                dst[i] = src[2 * i];
            }
            src += 2 * i;
            srclen -= 2 * i;
            dst += i;
            dstlen -= i;
            total += i;
            if (!srclen) {
                break;
            }
        }
        Uint32 cp = 0;
        const size_t used = Decode(cd->src_fmt, src, srclen, &cp);
        if (!used) {
            result = GUX_ICONV_EINVAL;
            break;
        }
        const size_t wrote = Encode(cd->dst_fmt, cp, dst, dstlen);
        if (!wrote) {
            result = GUX_ICONV_E2BIG;
            break;
        }
        src += used;
        srclen -= used;
        dst += wrote;
        dstlen -= wrote;
        ++total;
    }
    *inbuf = (const char *)src;
    if (inbytesleft) {
        *inbytesleft = srclen;
    }
    *outbuf = (char *)dst;
    *outbytesleft = dstlen;
    return result ? result : total;
}

char *GUX_iconv_string(const char *tocode, const char *fromcode, const char *inbuf, size_t inbytesleft)
{
    GUX_iconv_t cd = GUX_iconv_open(tocode, fromcode);
    if (cd == GUX_ICONV_INVALID) {
        /* The locale's encoding may be one we do not know: UTF-8 stands in for it. */
        cd = GUX_iconv_open((!tocode || !*tocode) ? "UTF-8" : tocode, (!fromcode || !*fromcode) ? "UTF-8" : fromcode);
        if (cd == GUX_ICONV_INVALID) {
            return nullptr;
        }
    }
    if (!inbuf) {
        inbytesleft = 0;
    }
    /* Four bytes beyond what the converter may fill are kept for a terminator, written
       whatever way the conversion ends: four zero bytes end a string of any encoding. */
    constexpr size_t kTerminator = 4;
    size_t stringsize = GUX_max(inbytesleft, (size_t)4);
    if (stringsize > (size_t)-1 - kTerminator) {
        GUX_iconv_close(cd);
        GUX_OutOfMemory();
        return nullptr;
    }
    char *string = (char *)GUX_malloc(stringsize + kTerminator);
    if (!string) {
        GUX_iconv_close(cd);
        GUX_OutOfMemory();
        return nullptr;
    }
    const char *in = inbuf;
    size_t inleft = inbytesleft;
    char *out = string;
    size_t outleft = stringsize;
    while (inleft > 0) {
        const size_t result = GUX_iconv(cd, &in, &inleft, &out, &outleft);
        if (result == GUX_ICONV_E2BIG) {
            const size_t used = (size_t)(out - string);
            if (stringsize > ((size_t)-1 - kTerminator) / 2) {
                GUX_free(string);
                GUX_iconv_close(cd);
                GUX_OutOfMemory();
                return nullptr;
            }
            stringsize *= 2;
            char *bigger = (char *)GUX_realloc(string, stringsize + kTerminator);
            if (!bigger) {
                GUX_free(string);
                GUX_iconv_close(cd);
                GUX_OutOfMemory();
                return nullptr;
            }
            string = bigger;
            out = string + used;
            outleft = stringsize - used;
        } else if (result == GUX_ICONV_EILSEQ) {
            ++in; /* not produced by this converter; skip the byte all the same */
            --inleft;
        } else {
            break; /* done, or stopped inside a character (EINVAL), or an error */
        }
    }
    GUX_memset(out, 0, kTerminator);
    GUX_iconv_close(cd);
    return string;
}
