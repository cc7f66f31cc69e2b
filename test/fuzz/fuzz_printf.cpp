// fuzz_printf.cpp: GUX_vsnprintf with fuzzed arguments and buffer sizes for a fixed set of
// formats: no crash, no write past maxlen, the terminator where the count says.
#include "GUX.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

/* Reads the fuzzer's bytes as arguments, zeros once they run out. */
struct Reader {
    const uint8_t *data;
    size_t size;

    template <typename T>
    T Take()
    {
        T v{};
        const size_t n = size < sizeof(T) ? size : sizeof(T);
        memcpy(&v, data, n);
        data += n;
        size -= n;
        return v;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Reader r{data, size};
    const uint8_t which = r.Take<uint8_t>();
    const size_t maxlen = r.Take<uint16_t>() % 600;
    const int i = r.Take<int>();
    const int width = r.Take<int8_t>(); /* small, so huge paddings do not slow the run */
    const int precision = r.Take<int8_t>();
    const long long ll = r.Take<long long>();
    const double d = r.Take<double>();
    const unsigned u = r.Take<unsigned>();
    /* The rest is a string and a wide string (exact-size copies, terminated). */
    const size_t slen = r.size / 2;
    char *s = (char *)malloc(slen + 1);
    memcpy(s, r.data, slen);
    s[slen] = '\0';
    const size_t wlen = (r.size - slen) / sizeof(wchar_t);
    wchar_t *w = (wchar_t *)malloc((wlen + 1) * sizeof(wchar_t));
    memcpy(w, r.data + slen, wlen * sizeof(wchar_t));
    w[wlen] = 0;

    /* One allocation of exactly maxlen bytes: any write beyond it is caught. */
    char *buf = (char *)malloc(maxlen ? maxlen : 1);
    int n = 0;
    switch (which % 10) {
    case 0: n = GUX_snprintf(buf, maxlen, "%d|%5u|%-8x|%08X|%+i|%o", i, u, u, u, i, u); break;
    case 1: n = GUX_snprintf(buf, maxlen, "%*d|%.*d|%*.*u", width, i, precision, i, width, precision, u); break;
    case 2: n = GUX_snprintf(buf, maxlen, "%lld|%llx|%25llu|%hd|%hhu|%ld", ll, ll, (unsigned long long)ll, (short)i, (unsigned char)u, (long)i); break;
    case 3: n = GUX_snprintf(buf, maxlen, "%f|%.3f|%#.0f|%+012.4f|%-9.1f|", d, d, d, d, d); break;
    case 4: n = GUX_snprintf(buf, maxlen, "%*.*f", width, precision, d); break;
    case 5: n = GUX_snprintf(buf, maxlen, "[%s][%.*s][%*s]", s, precision, s, width, s); break;
    case 6: n = GUX_snprintf(buf, maxlen, "[%S][%.*S][%*S]", w, precision, w, width, w); break;
    case 7: n = GUX_snprintf(buf, maxlen, "%c%c%p%%", i, (int)u, (void *)(uintptr_t)ll); break;
    case 8: n = GUX_snprintf(buf, maxlen, "%s=%d (%.2f) %S", s, i, d, w); break;
    default: n = GUX_snprintf(buf, maxlen, "%.100f %99d", d, i); break;
    }
    if (maxlen == 0) {
        if (n != 0) {
            abort();
        }
    } else if (n < 0 || (size_t)n >= maxlen || buf[n] != '\0') { /* "%c" may store a zero byte before it */
        abort();
    }
    free(buf);
    free(w);
    free(s);
    return 0;
}
