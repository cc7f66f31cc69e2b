// fuzz_scanf.cpp: GUX_vsscanf and the number parsers on arbitrary text: no crash, no read past
// the text, and end pointers inside it.
#include "GUX.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

/* A format built at run time, without the compiler's format checking. */
int Scan(const char *text, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int result = GUX_vsscanf(text, fmt, ap);
    va_end(ap);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    /* The first byte picks a radix; the rest is the text, terminated in an exact-size copy. */
    const int radix = data[0] % 40 - 1;
    char *text = (char *)malloc(size);
    memcpy(text, data + 1, size - 1);
    text[size - 1] = '\0';
    const char *end_of_text = text + (size - 1);

    char *end = nullptr;
    (void)GUX_strtol(text, &end, radix);
    if (end < text || end > end_of_text) {
        abort();
    }
    (void)GUX_strtoul(text, &end, radix);
    (void)GUX_strtoll(text, &end, radix);
    (void)GUX_strtoull(text, &end, radix);
    if (end < text || end > end_of_text) {
        abort();
    }
    (void)GUX_strtod(text, &end);
    if (end < text || end > end_of_text) {
        abort();
    }
    (void)GUX_atoi(text);
    (void)GUX_atof(text);

    int i1 = 0, i2 = 0;
    unsigned u = 0;
    long long ll = 0;
    float f = 0;
    double d = 0;
    void *p = nullptr;
    char s[16], c[4];
    GUX_sscanf(text, "%d %i %u %lld", &i1, &i2, &u, &ll);
    GUX_sscanf(text, "%x,%o;%p %f %lf", &u, &u, &p, &f, &d);
    GUX_sscanf(text, "%15s %3c %*d %%", s, c);
    GUX_sscanf(text, "a%2d b%15s", &i1, s);
    /* The text as a format of its own: only conversions that assign nothing are safe to run
       with no arguments, so star every directive. */
    char *fmt = (char *)malloc(2 * size + 1);
    size_t n = 0;
    for (size_t k = 0; k + 1 < size; ++k) {
        fmt[n++] = text[k];
        if (text[k] == '%') {
            fmt[n++] = '*';
        }
    }
    fmt[n] = '\0';
    Scan("12 ab 0x1F 3.5 %", fmt);
    Scan(text, fmt);
    free(fmt);
    free(text);
    return 0;
}
