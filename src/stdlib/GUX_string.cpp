/* GUX_string.cpp: the library's own memory, string, wide-string and UTF-8 routines, the number
   parsers and printers, and formatted output and input, identical on every C run-time. */
#include "GUX_internal.h"

#include <bit>
#include <type_traits>

namespace {

constexpr bool IsUtf8Continuation(unsigned char c)
{
    return c >= 0x80 && c <= 0xBF;
}

/* Bytes of the whole character a lead byte starts, 0 for anything that is not a lead. */
constexpr size_t Utf8CharLength(unsigned char c)
{
    if (c >= 0xC0 && c <= 0xDF) {
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        return 4;
    }
    return 0;
}

/* Value of c as a digit in any radix up to 36; 36 or more for everything else, so that a
   comparison with the radix rejects it. */
constexpr unsigned DigitValue(unsigned char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return 36;
}

constexpr bool IsDecimal(unsigned char c)
{
    return c >= '0' && c <= '9';
}

/* The library's ASCII white space, with the terminator never counted (so that a loop skipping
   white space cannot run past the end of the text). */
bool IsSpace(char c)
{
    return c != '\0' && GUX_isspace((unsigned char)c);
}

/* The integer scanner behind strto*, atoi and the integer conversions of sscanf: an optional
   "-" (when allowed), for radix 16 an optional "0x", for radix 0 the C prefixes ("0x" is
   hexadecimal, a leading "0" octal, anything else decimal), then the digits below the radix.
   At most maxlen characters are read. The magnitude is accumulated unsigned, so over-long input
   wraps instead of overflowing a signed value. Returns the characters consumed: 0 (and nothing
   stored) when no digit was found, so "-" or "0x" alone is not a number. */
size_t ScanInteger(const char *text, size_t maxlen, int radix, bool allow_minus, bool *negative, Uint64 *value)
{
    if (!text || maxlen == 0 || (radix != 0 && (radix < 2 || radix > 36))) {
        return 0;
    }
    /* Characters are read one after another, and each only when every earlier one was not the
       terminator: the short-circuits below depend on that. */
    auto at = [&](size_t i) -> unsigned char { return i < maxlen ? (unsigned char)text[i] : 0; };
    size_t i = 0;
    bool neg = false;
    if (allow_minus && at(0) == '-') {
        neg = true;
        i = 1;
    }
    const bool hex_prefix = at(i) == '0' && at(i + 1) == 'x' && DigitValue(at(i + 2)) < 16;
    if (radix == 0) {
        radix = hex_prefix ? 16 : (at(i) == '0' ? 8 : 10);
    }
    if (radix == 16 && hex_prefix) {
        i += 2;
    }
    const size_t first_digit = i;
    Uint64 v = 0;
    for (unsigned d; (d = DigitValue(at(i))) < (unsigned)radix; ++i) {
        v = v * (unsigned)radix + d;
    }
    if (i == first_digit) {
        return 0;
    }
    *negative = neg;
    *value = v;
    return i;
}

/* Wraps the magnitude into T the way the unsigned accumulation does. */
template <typename T>
T ToInteger(bool negative, Uint64 magnitude)
{
    using U = std::make_unsigned_t<T>;
    U u = (U)magnitude;
    if (negative) {
        u = (U)(0 - u);
    }
    return (T)u;
}

template <typename T>
T StrToInteger(const char *str, char **endp, int base, bool allow_minus)
{
    bool negative = false;
    Uint64 magnitude = 0;
    const size_t n = ScanInteger(str, (size_t)-1, base, allow_minus, &negative, &magnitude);
    if (endp) {
        *endp = (char *)str + n;
    }
    return n ? ToInteger<T>(negative, magnitude) : 0;
}

/* The float scanner: an optional "-", the integer part and an optional fraction after ".", no
   exponent. The integer part is accumulated in double precision (a 32-bit accumulator would
   silently wrap values from 2^32 up). Returns the characters consumed, 0 when no digit. */
size_t ScanFloat(const char *text, size_t maxlen, double *value)
{
    if (!text || maxlen == 0) {
        return 0;
    }
    auto at = [&](size_t i) -> unsigned char { return i < maxlen ? (unsigned char)text[i] : 0; };
    size_t i = 0;
    bool neg = false;
    if (at(0) == '-') {
        neg = true;
        i = 1;
    }
    bool any_digit = false;
    double v = 0.0;
    for (; IsDecimal(at(i)); ++i) {
        v = v * 10.0 + (at(i) - '0');
        any_digit = true;
    }
    if (at(i) == '.' && (any_digit || IsDecimal(at(i + 1)))) {
        ++i;
        double scale = 1.0;
        for (; IsDecimal(at(i)); ++i) {
            scale *= 10.0;
            v += (at(i) - '0') / scale;
            any_digit = true;
        }
    }
    if (!any_digit) {
        return 0;
    }
    *value = neg ? -v : v;
    return i;
}

constexpr char kLowerDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kUpperDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

/* Writes the digits of value in radix (2..36) into buf, most significant first, terminated;
   returns their number. buf holds 65 bytes. */
template <unsigned Radix>
size_t DigitsReversed(Uint64 value, const char *digits, char *tmp)
{
    size_t n = 0;
    do {
        tmp[n++] = digits[value % Radix];
        value /= Radix;
    } while (value);
    return n;
}

size_t UnsignedDigits(Uint64 value, unsigned radix, const char *digits, char *buf)
{
    char tmp[64];
    size_t n = 0;
    /* The common radices get constant divisors, which compile to multiplications and shifts. */
    if (radix == 10) {
        n = value <= 0xFFFFFFFFu ? DigitsReversed<10>((Uint32)value, digits, tmp) : DigitsReversed<10>(value, digits, tmp);
    } else if (radix == 16) {
        n = DigitsReversed<16>(value, digits, tmp);
    } else {
        do {
            tmp[n++] = digits[value % radix];
            value /= radix;
        } while (value);
    }
    for (size_t i = 0; i < n; ++i) {
        buf[i] = tmp[n - 1 - i];
    }
    buf[n] = '\0';
    return n;
}

char *UnsignedToText(Uint64 value, char *str, int radix)
{
    if (radix < 2 || radix > 36) {
        *str = '\0';
        return str;
    }
    UnsignedDigits(value, (unsigned)radix, kLowerDigits, str);
    return str;
}

template <typename T>
char *SignedToText(T value, char *str, int radix)
{
    if (radix < 2 || radix > 36) {
        *str = '\0';
        return str;
    }
    /* The magnitude is taken unsigned: negating the most negative value would overflow. */
    Uint64 magnitude = (Uint64)(std::make_unsigned_t<T>)value;
    char *p = str;
    if (value < 0) {
        *p++ = '-';
        magnitude = (Uint64)(std::make_unsigned_t<T>)(0 - (std::make_unsigned_t<T>)value);
    }
    UnsignedDigits(magnitude, (unsigned)radix, kLowerDigits, p);
    return str;
}

template <typename C>
size_t StringLength(const C *s)
{
    size_t n = 0;
    if (s) {
        while (s[n]) {
            ++n;
        }
    }
    return n;
}

/* Length of s, but never looking further than limit characters. */
template <typename C>
size_t BoundedLength(const C *s, size_t limit)
{
    size_t n = 0;
    while (n < limit && s[n]) {
        ++n;
    }
    return n;
}

/* BSD strlcpy: copies what fits, always terminates when there is room for the terminator, and
   returns the length of src so that a result >= maxlen tells the caller the copy was cut. A
   size of 0 writes nothing. */
template <typename C>
size_t CopyBounded(C *dst, const C *src, size_t maxlen)
{
    const size_t srclen = StringLength(src);
    if (maxlen > 0) {
        const size_t n = GUX_min(srclen, maxlen - 1);
        for (size_t i = 0; i < n; ++i) {
            dst[i] = src[i];
        }
        dst[n] = 0;
    }
    return srclen;
}

/* BSD strlcat: appends what fits to a dst that is terminated within maxlen; a dst without a
   terminator there is left alone and maxlen + strlen(src) returned. */
template <typename C>
size_t AppendBounded(C *dst, const C *src, size_t maxlen)
{
    const size_t dstlen = BoundedLength(dst, maxlen);
    const size_t srclen = StringLength(src);
    if (dstlen < maxlen) {
        CopyBounded(dst + dstlen, src, maxlen - dstlen);
    }
    return dstlen + srclen;
}

template <typename C>
int CompareStrings(const C *a, const C *b)
{
    using U = std::make_unsigned_t<C>;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    const U ca = (U)*a, cb = (U)*b;
    return (ca > cb) - (ca < cb);
}

/* ---- formatted output ---- */

/* The output buffer: bytes go in while there is room before the terminator's byte. */
struct Output {
    char *next;
    size_t room;
    size_t written;

    bool Full() const { return room == 0; }
    void Put(char c)
    {
        if (room) {
            *next++ = c;
            --room;
            ++written;
        }
    }
    void Put(const char *s, size_t n)
    {
        n = GUX_min(n, room);
        for (size_t i = 0; i < n; ++i) {
            next[i] = s[i];
        }
        next += n;
        room -= n;
        written += n;
    }
    void Repeat(char c, size_t n)
    {
        n = GUX_min(n, room);
        for (size_t i = 0; i < n; ++i) {
            next[i] = c;
        }
        next += n;
        room -= n;
        written += n;
    }
};

enum class Length { None, Char, Short, Long, LongLong, Size, PtrDiff, IntMax };

struct Directive {
    bool left = false;     /* "-" */
    bool plus = false;     /* "+" */
    bool alternate = false; /* "#" */
    bool zero = false;     /* "0" */
    size_t width = 0;
    bool has_precision = false;
    size_t precision = 0;
    Length length = Length::None;
};

/* Pads body parts of total length len out to the width: spaces before (or after, with "-"),
   zeros between the prefix (sign) and the digits when zero padding applies. */
struct Padding {
    size_t before = 0, zeros = 0, after = 0;
};

Padding PadFor(const Directive &d, size_t len, bool zero_allowed)
{
    Padding p;
    if (d.width > len) {
        const size_t fill = d.width - len;
        if (d.left) {
            p.after = fill;
        } else if (d.zero && zero_allowed) {
            p.zeros = fill;
        } else {
            p.before = fill;
        }
    }
    return p;
}

void FormatInteger(Output &out, const Directive &d, Uint64 magnitude, bool negative, bool is_signed, unsigned radix, bool upper)
{
    char digits[65];
    size_t ndigits = UnsignedDigits(magnitude, radix, upper ? kUpperDigits : kLowerDigits, digits);
    if (d.has_precision && d.precision == 0 && magnitude == 0) {
        ndigits = 0; /* C: an explicit zero precision prints no digits for zero */
    }
    char sign = '\0';
    if (negative) {
        sign = '-';
    } else if (is_signed && d.plus) {
        sign = '+';
    }
    const size_t min_digits = d.has_precision ? GUX_max(d.precision, ndigits) : ndigits;
    const size_t len = (sign ? 1 : 0) + min_digits;
    /* With a precision the zero flag gives way, as in C. */
    const Padding pad = PadFor(d, len, !d.has_precision);
    out.Repeat(' ', pad.before);
    if (sign) {
        out.Put(sign);
    }
    out.Repeat('0', pad.zeros + (min_digits - ndigits));
    out.Put(digits, ndigits);
    out.Repeat(' ', pad.after);
}

void FormatString(Output &out, const Directive &d, const char *s)
{
    const size_t len = d.has_precision ? BoundedLength(s, d.precision) : StringLength(s);
    const Padding pad = PadFor(d, len, false);
    out.Repeat(' ', pad.before);
    out.Put(s, len);
    out.Repeat(' ', pad.after);
}

/* Decimal digits of an integer-valued double of any size (|v| >= 2^64 here): the value is
   m * 2^e with a 53-bit m, so it is shifted into a little bignum and divided by 10^9 in turn.
   Returns the digit count, the digits in buf (310 bytes). */
size_t BigIntegerDigits(double v, char *buf)
{
    const Uint64 bits = std::bit_cast<Uint64>(v);
    const int exponent = (int)((bits >> 52) & 0x7FF) - 1075; /* v = mantissa * 2^exponent */
    const Uint64 mantissa = (bits & 0xFFFFFFFFFFFFFull) | (1ull << 52);
    Uint32 words[34] = {}; /* little-endian, 1088 bits, enough for 2^1024 */
    const int word_shift = exponent / 32, bit_shift = exponent % 32;
    /* The 53-bit mantissa shifted by up to 31 bits spans three words. */
    const Uint64 low = (mantissa & 0xFFFFFFFFu) << bit_shift;
    const Uint64 high = ((mantissa >> 32) << bit_shift) + (low >> 32);
    words[word_shift] = (Uint32)low;
    words[word_shift + 1] = (Uint32)high;
    words[word_shift + 2] = (Uint32)(high >> 32);
    int top = 33;
    char groups[320];
    size_t ngroups = 0;
    for (;;) {
        while (top >= 0 && words[top] == 0) {
            --top;
        }
        if (top < 0) {
            break;
        }
        Uint64 rem = 0;
        for (int i = top; i >= 0; --i) {
            const Uint64 cur = (rem << 32) | words[i];
            words[i] = (Uint32)(cur / 1000000000u);
            rem = cur % 1000000000u;
        }
        for (int k = 0; k < 9; ++k) { /* least significant digit first */
            groups[ngroups++] = (char)('0' + rem % 10);
            rem /= 10;
        }
    }
    while (ngroups > 1 && groups[ngroups - 1] == '0') {
        --ngroups;
    }
    for (size_t i = 0; i < ngroups; ++i) {
        buf[i] = groups[ngroups - 1 - i];
    }
    return ngroups;
}

/* The "f" conversion: zero is "0" ("0." with "#"); otherwise the sign, the integer part and,
   unless the precision is 0 without "#", a point and precision digits (6 by default), each the
   integer part of the remaining fraction times ten. Digits are cut, not rounded. Infinities and
   NaN, which have no integer part, print as "inf" and "nan". */
void FormatFloat(Output &out, const Directive &d, double v)
{
    char intdigits[320];
    size_t nint = 0;
    char sign = '\0';
    bool point = false;
    size_t nfrac = 0;
    double frac = 0.0;
    if (v != v || v - v != 0.0) { /* NaN, or an infinity */
        if (v != v) {
            GUX_memcpy(intdigits, "nan", 3);
        } else {
            GUX_memcpy(intdigits, "inf", 3);
            sign = v < 0 ? '-' : (d.plus ? '+' : '\0');
        }
        nint = 3;
        const size_t len = nint + (sign ? 1 : 0);
        const Padding pad = PadFor(d, len, false);
        out.Repeat(' ', pad.before);
        if (sign) {
            out.Put(sign);
        }
        out.Put(intdigits, nint);
        out.Repeat(' ', pad.after);
        return;
    }
    if (v == 0.0) {
        intdigits[0] = '0';
        nint = 1;
        point = d.alternate;
    } else {
        double a = v;
        if (v < 0) {
            sign = '-';
            a = -v;
        } else if (d.plus) {
            sign = '+';
        }
        if (a < 18446744073709551616.0) {
            const Uint64 ip = (Uint64)a;
            nint = UnsignedDigits(ip, 10, kLowerDigits, intdigits);
            frac = a - (double)ip;
        } else {
            nint = BigIntegerDigits(a, intdigits);
        }
        nfrac = d.has_precision ? d.precision : 6;
        point = nfrac > 0 || d.alternate;
    }
    const size_t len = (sign ? 1 : 0) + nint + (point ? 1 : 0) + nfrac;
    const Padding pad = PadFor(d, len, true);
    out.Repeat(' ', pad.before);
    if (sign) {
        out.Put(sign);
    }
    out.Repeat('0', pad.zeros);
    out.Put(intdigits, nint);
    if (point) {
        out.Put('.');
    }
    for (size_t k = 0; k < nfrac && !out.Full(); ++k) {
        frac *= 10.0;
        int digit = (int)frac;
        digit = digit < 0 ? 0 : (digit > 9 ? 9 : digit);
        frac -= digit;
        out.Put((char)('0' + digit));
    }
    out.Repeat(' ', pad.after);
}

/* Reads a width or precision: digits (saturating, so an absurd number cannot wrap) or "*". */
size_t ReadCount(const char *&fmt)
{
    size_t n = 0;
    while (IsDecimal((unsigned char)*fmt)) {
        const size_t digit = (size_t)(*fmt - '0');
        n = n > ((size_t)-1 - digit) / 10 ? (size_t)-1 : n * 10 + digit;
        ++fmt;
    }
    return n;
}

Length ReadLength(const char *&fmt)
{
    switch (*fmt) {
    case 'h':
        if (fmt[1] == 'h') {
            fmt += 2;
            return Length::Char;
        }
        ++fmt;
        return Length::Short;
    case 'l':
        if (fmt[1] == 'l') {
            fmt += 2;
            return Length::LongLong;
        }
        ++fmt;
        return Length::Long;
    case 'I':
        if (fmt[1] == '6' && fmt[2] == '4') {
            fmt += 3;
            return Length::LongLong;
        }
        return Length::None;
    case 'z':
        ++fmt;
        return Length::Size;
    case 't':
        ++fmt;
        return Length::PtrDiff;
    case 'j':
        ++fmt;
        return Length::IntMax;
    default:
        return Length::None;
    }
}

/* The signed argument of the length, widened. va_list travels by pointer: on some targets it
   is an array type, which cannot be passed by reference portably. */
Sint64 SignedArg(Length length, va_list *ap)
{
    switch (length) {
    case Length::Char:
        return (signed char)va_arg(*ap, int);
    case Length::Short:
        return (short)va_arg(*ap, int);
    case Length::Long:
        return va_arg(*ap, long);
    case Length::LongLong:
    case Length::IntMax:
        return va_arg(*ap, long long);
    case Length::Size:
    case Length::PtrDiff:
        return va_arg(*ap, ptrdiff_t);
    case Length::None:
        break;
    }
    return va_arg(*ap, int);
}

Uint64 UnsignedArg(Length length, va_list *ap)
{
    switch (length) {
    case Length::Char:
        return (unsigned char)va_arg(*ap, unsigned int);
    case Length::Short:
        return (unsigned short)va_arg(*ap, unsigned int);
    case Length::Long:
        return va_arg(*ap, unsigned long);
    case Length::LongLong:
    case Length::IntMax:
        return va_arg(*ap, unsigned long long);
    case Length::Size:
    case Length::PtrDiff:
        return va_arg(*ap, size_t);
    case Length::None:
        break;
    }
    return va_arg(*ap, unsigned int);
}

/* "%S": a string of the platform's wchar_t (UTF-16 on Windows, UTF-32 elsewhere), printed as
   UTF-8. */
void FormatWideString(Output &out, const Directive &d, const wchar_t *ws)
{
    if (!ws) {
        FormatString(out, d, "(null)");
        return;
    }
    const size_t bytes = (GUX_wcslen(ws) + 1) * sizeof(wchar_t);
    char *utf8 = GUX_iconv_string("UTF-8", "WCHAR_T", (const char *)ws, bytes);
    const char *text = utf8 ? utf8 : "";
    Directive cut = d;
    if (d.has_precision) {
        /* The precision counts bytes of the UTF-8, but a character is never split. */
        const size_t len = BoundedLength(text, d.precision + 1);
        size_t n = GUX_min(len, d.precision);
        while (n > 0 && n < len && IsUtf8Continuation((unsigned char)text[n])) {
            --n;
        }
        cut.precision = n;
    }
    FormatString(out, cut, text);
    GUX_free(utf8);
}

/* ---- formatted input ---- */

template <typename T>
void StoreSigned(va_list *ap, bool negative, Uint64 magnitude)
{
    *va_arg(*ap, T *) = ToInteger<T>(negative, magnitude);
}

void StoreInteger(va_list *ap, Length length, bool is_signed, bool negative, Uint64 magnitude)
{
    if (is_signed) {
        switch (length) {
        case Length::Char: StoreSigned<signed char>(ap, negative, magnitude); return;
        case Length::Short: StoreSigned<short>(ap, negative, magnitude); return;
        case Length::Long: StoreSigned<long>(ap, negative, magnitude); return;
        case Length::LongLong:
        case Length::IntMax: StoreSigned<long long>(ap, negative, magnitude); return;
        case Length::Size:
        case Length::PtrDiff: StoreSigned<ptrdiff_t>(ap, negative, magnitude); return;
        case Length::None: StoreSigned<int>(ap, negative, magnitude); return;
        }
    }
    switch (length) {
    case Length::Char: StoreSigned<unsigned char>(ap, negative, magnitude); return;
    case Length::Short: StoreSigned<unsigned short>(ap, negative, magnitude); return;
    case Length::Long: StoreSigned<unsigned long>(ap, negative, magnitude); return;
    case Length::LongLong:
    case Length::IntMax: StoreSigned<unsigned long long>(ap, negative, magnitude); return;
    case Length::Size:
    case Length::PtrDiff: StoreSigned<size_t>(ap, negative, magnitude); return;
    case Length::None: StoreSigned<unsigned int>(ap, negative, magnitude); return;
    }
}

} // namespace

/* ---- memory ---- */

void *GUX_memset(void *dst, int c, size_t len)
{
    if (len) {
        __builtin_memset(dst, c, len);
    }
    return dst;
}

void *GUX_memcpy(void *dst, const void *src, size_t len)
{
    if (len) {
        __builtin_memcpy(dst, src, len);
    }
    return dst;
}

void *GUX_memmove(void *dst, const void *src, size_t len)
{
    if (len) {
        __builtin_memmove(dst, src, len);
    }
    return dst;
}

int GUX_memcmp(const void *s1, const void *s2, size_t len)
{
    const unsigned char *a = (const unsigned char *)s1, *b = (const unsigned char *)s2;
    for (size_t i = 0; i < len; ++i) {
        if (a[i] != b[i]) {
            return a[i] - b[i];
        }
    }
    return 0;
}

/* ---- wide strings ---- */

size_t GUX_wcslen(const wchar_t *wstr)
{
    return StringLength(wstr);
}

size_t GUX_wcslcpy(wchar_t *dst, const wchar_t *src, size_t maxlen)
{
    return CopyBounded(dst, src, maxlen);
}

size_t GUX_wcslcat(wchar_t *dst, const wchar_t *src, size_t maxlen)
{
    return AppendBounded(dst, src, maxlen);
}

wchar_t *GUX_wcsdup(const wchar_t *wstr)
{
    if (!wstr) {
        return nullptr;
    }
    const size_t bytes = (GUX_wcslen(wstr) + 1) * sizeof(wchar_t);
    wchar_t *copy = (wchar_t *)GUX_malloc(bytes);
    if (!copy) {
        GUX_OutOfMemory();
        return nullptr;
    }
    return (wchar_t *)GUX_memcpy(copy, wstr, bytes);
}

int GUX_wcscmp(const wchar_t *str1, const wchar_t *str2)
{
    /* Compared as values of the platform's wchar_t (signed on the host, as the C library does). */
    while (*str1 && *str1 == *str2) {
        ++str1;
        ++str2;
    }
    return (*str1 > *str2) - (*str1 < *str2);
}

/* ---- byte strings ---- */

size_t GUX_strlen(const char *str)
{
    return StringLength(str);
}

size_t GUX_strlcpy(char *dst, const char *src, size_t maxlen)
{
    return CopyBounded(dst, src, maxlen);
}

size_t GUX_strlcat(char *dst, const char *src, size_t maxlen)
{
    return AppendBounded(dst, src, maxlen);
}

char *GUX_strdup(const char *str)
{
    if (!str) {
        return nullptr;
    }
    const size_t bytes = GUX_strlen(str) + 1;
    char *copy = (char *)GUX_malloc(bytes);
    if (!copy) {
        GUX_OutOfMemory();
        return nullptr;
    }
    return (char *)GUX_memcpy(copy, str, bytes);
}

char *GUX_strrev(char *str)
{
    const size_t len = GUX_strlen(str);
    for (size_t i = 0; i < len / 2; ++i) {
        const char c = str[i];
        str[i] = str[len - 1 - i];
        str[len - 1 - i] = c;
    }
    return str;
}

char *GUX_strupr(char *str)
{
    for (char *p = str; *p; ++p) {
        *p = (char)GUX_toupper((unsigned char)*p);
    }
    return str;
}

char *GUX_strlwr(char *str)
{
    for (char *p = str; *p; ++p) {
        *p = (char)GUX_tolower((unsigned char)*p);
    }
    return str;
}

char *GUX_strchr(const char *str, int c)
{
    const char ch = (char)c;
    for (;; ++str) {
        if (*str == ch) {
            return (char *)str;
        }
        if (!*str) {
            return nullptr;
        }
    }
}

char *GUX_strrchr(const char *str, int c)
{
    const char ch = (char)c;
    const char *found = nullptr;
    for (;; ++str) {
        if (*str == ch) {
            found = str;
        }
        if (!*str) {
            return (char *)found;
        }
    }
}

char *GUX_strstr(const char *haystack, const char *needle)
{
    const size_t n = GUX_strlen(needle);
    for (; *haystack; ++haystack) {
        if (GUX_strncmp(haystack, needle, n) == 0) {
            return (char *)haystack;
        }
    }
    return n == 0 ? (char *)haystack : nullptr;
}

int GUX_strcmp(const char *str1, const char *str2)
{
    return CompareStrings(str1, str2);
}

int GUX_strncmp(const char *str1, const char *str2, size_t maxlen)
{
    for (size_t i = 0; i < maxlen; ++i) {
        const unsigned char a = (unsigned char)str1[i], b = (unsigned char)str2[i];
        if (a != b) {
            return (a > b) - (a < b);
        }
        if (!a) {
            break;
        }
    }
    return 0;
}

int GUX_strcasecmp(const char *str1, const char *str2)
{
    return GUX_strncasecmp(str1, str2, (size_t)-1);
}

int GUX_strncasecmp(const char *str1, const char *str2, size_t len)
{
    for (size_t i = 0; i < len; ++i) {
        const int a = GUX_tolower((unsigned char)str1[i]), b = GUX_tolower((unsigned char)str2[i]);
        if (a != b) {
            return (a > b) - (a < b);
        }
        if (!a) {
            break;
        }
    }
    return 0;
}

/* ---- UTF-8 ---- */

size_t GUX_utf8strlen(const char *str)
{
    size_t count = 0;
    for (const unsigned char *p = (const unsigned char *)str; p && *p; ++p) {
        count += IsUtf8Continuation(*p) ? 0 : 1;
    }
    return count;
}

size_t GUX_utf8strlcpy(char *dst, const char *src, size_t dst_bytes)
{
    if (dst_bytes == 0) {
        return 0; /* no room even for the terminator: write nothing */
    }
    const unsigned char *s = (const unsigned char *)src;
    size_t bytes = BoundedLength(src, dst_bytes - 1);
    if (bytes > 0) {
        const unsigned char last = s[bytes - 1];
        if (Utf8CharLength(last)) {
            --bytes; /* a lead byte with none of its continuation */
        } else if (IsUtf8Continuation(last)) {
            size_t lead = bytes - 1;
            while (lead > 0 && IsUtf8Continuation(s[lead])) {
                --lead;
            }
            const size_t need = Utf8CharLength(s[lead]);
            if (need && lead + need > bytes) {
                bytes = lead;
            }
        }
    }
    GUX_memcpy(dst, src, bytes);
    dst[bytes] = '\0';
    return bytes;
}

/* ---- numbers to text ---- */

char *GUX_itoa(int value, char *str, int radix)
{
    return SignedToText(value, str, radix);
}

char *GUX_uitoa(unsigned int value, char *str, int radix)
{
    return UnsignedToText(value, str, radix);
}

char *GUX_ltoa(long value, char *str, int radix)
{
    return SignedToText(value, str, radix);
}

char *GUX_ultoa(unsigned long value, char *str, int radix)
{
    return UnsignedToText(value, str, radix);
}

char *GUX_lltoa(Sint64 value, char *str, int radix)
{
    return SignedToText(value, str, radix);
}

char *GUX_ulltoa(Uint64 value, char *str, int radix)
{
    return UnsignedToText(value, str, radix);
}

/* ---- text to numbers ---- */

int GUX_atoi(const char *str)
{
    const int radix = (GUX_strlen(str) > 2 && str[0] == '0' && str[1] == 'x') ? 16 : 10;
    return StrToInteger<int>(str, nullptr, radix, true);
}

double GUX_atof(const char *str)
{
    return GUX_strtod(str, nullptr);
}

long GUX_strtol(const char *str, char **endp, int base)
{
    return StrToInteger<long>(str, endp, base, true);
}

unsigned long GUX_strtoul(const char *str, char **endp, int base)
{
    return StrToInteger<unsigned long>(str, endp, base, false);
}

Sint64 GUX_strtoll(const char *str, char **endp, int base)
{
    return StrToInteger<Sint64>(str, endp, base, true);
}

Uint64 GUX_strtoull(const char *str, char **endp, int base)
{
    return StrToInteger<Uint64>(str, endp, base, false);
}

double GUX_strtod(const char *str, char **endp)
{
    double value = 0.0;
    const size_t n = ScanFloat(str, (size_t)-1, &value);
    if (endp) {
        *endp = (char *)str + n;
    }
    return n ? value : 0.0;
}

/* ---- formatted output ---- */

int GUX_snprintf(char *text, size_t maxlen, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int result = GUX_vsnprintf(text, maxlen, fmt, ap);
    va_end(ap);
    return result;
}

int GUX_vsnprintf(char *text, size_t maxlen, const char *fmt, va_list ap_in)
{
    if (!text || maxlen == 0) {
        return 0;
    }
    Output out{text, maxlen - 1, 0};
    va_list ap;
    va_copy(ap, ap_in);
    while (fmt && *fmt && !out.Full()) {
        if (*fmt != '%') {
            const char *start = fmt;
            while (*fmt && *fmt != '%') {
                ++fmt;
            }
            out.Put(start, (size_t)(fmt - start));
            continue;
        }
        ++fmt;
        Directive d;
        for (;; ++fmt) {
            if (*fmt == '-') {
                d.left = true;
            } else if (*fmt == '+') {
                d.plus = true;
            } else if (*fmt == '#') {
                d.alternate = true;
            } else if (*fmt == '0') {
                d.zero = true;
            } else {
                break;
            }
        }
        if (*fmt == '*') {
            ++fmt;
            const int w = va_arg(ap, int);
            if (w < 0) {
                d.left = true; /* as in C: a negative width left-justifies */
                d.width = (size_t)(-(long long)w);
            } else {
                d.width = (size_t)w;
            }
        } else {
            d.width = ReadCount(fmt);
        }
        if (*fmt == '.') {
            ++fmt;
            if (*fmt == '*') {
                ++fmt;
                const int p = va_arg(ap, int);
                d.has_precision = p >= 0; /* a negative precision counts as none */
                d.precision = p >= 0 ? (size_t)p : 0;
            } else {
                d.has_precision = true;
                d.precision = ReadCount(fmt);
            }
        }
        d.length = ReadLength(fmt);
        const char conversion = *fmt;
        if (!conversion) {
            break;
        }
        ++fmt;
        switch (conversion) {
        case '%':
            out.Put('%');
            break;
        case 'c':
            {
                const char c = (char)va_arg(ap, int);
                const Padding pad = PadFor(d, 1, false);
                out.Repeat(' ', pad.before);
                out.Put(c);
                out.Repeat(' ', pad.after);
            }
            break;
        case 'd':
        case 'i':
            {
                const Sint64 v = SignedArg(d.length, &ap);
                const Uint64 magnitude = v < 0 ? (Uint64)0 - (Uint64)v : (Uint64)v;
                FormatInteger(out, d, magnitude, v < 0, true, 10, false);
            }
            break;
        case 'u':
            FormatInteger(out, d, UnsignedArg(d.length, &ap), false, false, 10, false);
            break;
        case 'o':
            FormatInteger(out, d, UnsignedArg(d.length, &ap), false, false, 8, false);
            break;
        case 'x':
        case 'X':
            FormatInteger(out, d, UnsignedArg(d.length, &ap), false, false, 16, conversion == 'X');
            break;
        case 'p':
            {
                /* "0x" and lower-case digits, a null pointer included; only width applies. */
                const Uint64 v = (uintptr_t)va_arg(ap, void *);
                char digits[67] = "0x";
                UnsignedDigits(v, 16, kLowerDigits, digits + 2);
                Directive pd;
                pd.left = d.left;
                pd.width = d.width;
                FormatString(out, pd, digits);
            }
            break;
        case 's':
            if (d.length == Length::Long) {
                /* "%ls" is C's spelling of a wide string: the same as "%S". */
                FormatWideString(out, d, va_arg(ap, const wchar_t *));
                break;
            }
            {
                const char *s = va_arg(ap, const char *);
                FormatString(out, d, s ? s : "(null)");
            }
            break;
        case 'S':
            FormatWideString(out, d, va_arg(ap, const wchar_t *));
            break;
        case 'f':
            FormatFloat(out, d, va_arg(ap, double));
            break;
        default:
            break; /* an unknown conversion ends its directive without output */
        }
    }
    va_end(ap);
    *out.next = '\0';
    return (int)GUX_min(out.written, (size_t)0x7FFFFFFF);
}

/* ---- formatted input ---- */

int GUX_sscanf(const char *text, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int result = GUX_vsscanf(text, fmt, ap);
    va_end(ap);
    return result;
}

int GUX_vsscanf(const char *text, const char *fmt, va_list ap_in)
{
    if (!text || !*text) {
        return -1;
    }
    if (!fmt) {
        return 0;
    }
    va_list ap;
    va_copy(ap, ap_in);
    int assigned = 0;
    bool failed = false;
    while (*fmt && !failed) {
        if (IsSpace(*fmt)) {
            while (IsSpace(*text)) {
                ++text;
            }
            ++fmt;
            continue;
        }
        if (*fmt != '%') {
            if (*text != *fmt) {
                break;
            }
            ++text;
            ++fmt;
            continue;
        }
        ++fmt;
        bool suppress = false;
        if (*fmt == '*') {
            suppress = true;
            ++fmt;
        }
        size_t width = ReadCount(fmt);
        const Length length = ReadLength(fmt);
        const char conversion = *fmt;
        if (!conversion) {
            break;
        }
        ++fmt;
        /* As in C, every conversion but "c" first skips white space in the text. */
        if (conversion != 'c') {
            while (IsSpace(*text)) {
                ++text;
            }
        }
        const size_t limit = width ? width : (size_t)-1;
        switch (conversion) {
        case '%':
            if (*text != '%') {
                failed = true;
            } else {
                ++text;
            }
            break;
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'p':
            {
                int radix = 10;
                switch (conversion) {
                case 'i': radix = 0; break;
                case 'o': radix = 8; break;
                case 'x': case 'X': case 'p': radix = 16; break;
                default: break;
                }
                const bool is_signed = conversion == 'd' || conversion == 'i';
                bool negative = false;
                Uint64 magnitude = 0;
                const size_t n = ScanInteger(text, limit, radix, is_signed, &negative, &magnitude);
                if (!n) {
                    failed = true;
                    break;
                }
                text += n;
                if (!suppress) {
                    if (conversion == 'p') {
                        *va_arg(ap, void **) = (void *)(uintptr_t)magnitude;
                    } else {
                        StoreInteger(&ap, length, is_signed, negative, magnitude);
                    }
                    ++assigned;
                }
            }
            break;
        case 'f':
            {
                double v = 0.0;
                const size_t n = ScanFloat(text, limit, &v);
                if (!n) {
                    failed = true;
                    break;
                }
                text += n;
                if (!suppress) {
                    if (length == Length::Long) {
                        *va_arg(ap, double *) = v;
                    } else {
                        *va_arg(ap, float *) = (float)v;
                    }
                    ++assigned;
                }
            }
            break;
        case 's':
            {
                char *dst = suppress ? nullptr : va_arg(ap, char *);
                size_t n = 0;
                while (n < limit && text[n] && !IsSpace(text[n])) {
                    if (dst) {
                        dst[n] = text[n];
                    }
                    ++n;
                }
                if (!n) {
                    failed = true;
                    break;
                }
                text += n;
                if (dst) {
                    dst[n] = '\0';
                    ++assigned;
                }
            }
            break;
        case 'c':
            {
                char *dst = suppress ? nullptr : va_arg(ap, char *);
                const size_t want = width ? width : 1;
                const size_t have = BoundedLength(text, want);
                if (have < want) {
                    failed = true; /* the text ends before the characters asked for */
                    break;
                }
                if (dst) {
                    GUX_memcpy(dst, text, want);
                    ++assigned;
                }
                text += want;
            }
            break;
        default:
            failed = true; /* nothing known to convert: stop */
            break;
        }
    }
    va_end(ap);
    return assigned;
}
