// bench_string.cpp: GUX_vsnprintf against the C library's snprintf, and UTF-8 to UTF-16
// conversion with GUX_iconv_string against the C library's iconv, side by side.
#include <benchmark/benchmark.h>

#include "GUX.h"

#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

/* The same three formats for both: integers, strings, and a mix like a log line. */
template <typename Format>
void Integers(benchmark::State &state, Format format)
{
    char buf[256];
    int i = 0;
    for (auto _ : state) {
        // Adding i changes the arguments on every pass. 4000000000u is too large for a signed
        // 32-bit int, and -9000000000LL needs 64 bits, so %u and %lld get values that a narrower
        // or signed reading would print wrongly.
        benchmark::DoNotOptimize(format(buf, sizeof(buf), "%d %u %x %08X %lld", i, 4000000000u + i, i * 31, i, -9000000000LL + i));
        // DoNotOptimize keeps only the returned length alive; the clobber makes the compiler treat
        // the text in buf as used too.
        benchmark::ClobberMemory();
        ++i;
    }
}

template <typename Format>
void Strings(benchmark::State &state, Format format)
{
    char buf[256];
    const char *a = "window", *b = "a rather longer string argument", *c = "";
    for (auto _ : state) {
        // The fields cover padding, overflow and cutting: %-12s fills "window" up to 12
        // characters, %20s prints all 31 characters of b because a width never truncates, and %.5s
        // stops at "a rat".
        benchmark::DoNotOptimize(format(buf, sizeof(buf), "%s: %-12s|%20s|%.5s|%s", a, a, b, b, c));
        benchmark::ClobberMemory();
    }
}

template <typename Format>
void Mixed(benchmark::State &state, Format format)
{
    char buf[256];
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(format(buf, sizeof(buf), "Key %s (scancode %d, keycode 0x%08x) mod %04x repeat %c %.2f%%", "Left Shift",
                                        225, 0x400000e1 + i, 0x0001, 'n', 12.5));
        benchmark::ClobberMemory();
        ++i;
    }
}

// Each lambda has its own type, so the templates above are instantiated once per formatter and
// call it directly, not through a function pointer. Taking args by value turns string literals
// into the char pointers that a variadic call expects.
auto gux = [](char *buf, size_t len, const char *fmt, auto... args) { return GUX_snprintf(buf, len, fmt, args...); };
auto libc = [](char *buf, size_t len, const char *fmt, auto... args) { return snprintf(buf, len, fmt, args...); };

void BM_Integers_GUX(benchmark::State &s) { Integers(s, gux); }
void BM_Integers_snprintf(benchmark::State &s) { Integers(s, libc); }
void BM_Strings_GUX(benchmark::State &s) { Strings(s, gux); }
void BM_Strings_snprintf(benchmark::State &s) { Strings(s, libc); }
void BM_Mixed_GUX(benchmark::State &s) { Mixed(s, gux); }
void BM_Mixed_snprintf(benchmark::State &s) { Mixed(s, libc); }

BENCHMARK(BM_Integers_GUX);
BENCHMARK(BM_Integers_snprintf);
BENCHMARK(BM_Strings_GUX);
BENCHMARK(BM_Strings_snprintf);
BENCHMARK(BM_Mixed_GUX);
BENCHMARK(BM_Mixed_snprintf);

/* A text of mixed scripts (ASCII, Latin-1, CJK, emoji), repeated to the size asked for. */
std::string Utf8Text(size_t bytes)
{
    // One piece is 45 bytes of UTF-8 and becomes 76 bytes of UTF-16: 38 units, two of them the
    // surrogate pair for the emoji.
    const std::string piece = "Hello, w\xc3\xb6rld! \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80 plain ASCII text. ";
    std::string text;
    // Only whole pieces are added, so no character is cut and the text can exceed the request: 64
    // gives 90 bytes, and 4096 gives 4140.
    while (text.size() < bytes) {
        text += piece;
    }
    return text;
}

void BM_Utf8ToUtf16_GUX(benchmark::State &state)
{
    const std::string text = Utf8Text((size_t)state.range(0));
    for (auto _ : state) {
        // The + 1 takes in the terminating zero, so it is converted along with the text.
        char *out = GUX_iconv_string("UTF-16LE", "UTF-8", text.c_str(), text.size() + 1);
        benchmark::DoNotOptimize(out);
        GUX_free(out);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}

/* The same job with the C library: open, size a buffer like GUX_iconv_string does (the input
   length, doubled when full), convert, close. */
void BM_Utf8ToUtf16_iconv(benchmark::State &state)
{
    const std::string text = Utf8Text((size_t)state.range(0));
    for (auto _ : state) {
        iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
        size_t size = text.size() + 1;
        char *out = (char *)malloc(size);
        char *in = (char *)text.c_str();
        size_t inleft = text.size() + 1, outleft = size;
        char *outp = out;
        while (inleft > 0) {
            // Any failure is taken to mean a full buffer, which holds only while the input is
            // well-formed UTF-8, as Utf8Text makes it. iconv has by then moved in, inleft and outp
            // past what it converted, so the next call carries on from there.
            if (iconv(cd, &in, &inleft, &outp, &outleft) != (size_t)-1) {
                break;
            }
            // The offset is saved before realloc because the block may move, and outp is rebuilt
            // from it. For the 90-byte text the buffer starts at 91 bytes, the output needs 154,
            // and one doubling to 182 is enough.
            const size_t used = (size_t)(outp - out);
            size *= 2;
            out = (char *)realloc(out, size);
            outp = out + used;
            outleft = size - used;
        }
        benchmark::DoNotOptimize(out);
        free(out);
        iconv_close(cd);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}

/* The converters alone, into a buffer allocated once: what is left is the decoding and
   encoding, without the string function's allocations. */
void BM_Utf8ToUtf16_GUX_iconv_only(benchmark::State &state)
{
    const std::string text = Utf8Text((size_t)state.range(0));
    // UTF-16 output is at most twice the UTF-8 input, reached by ASCII, and the 16 spare bytes
    // leave room for the two-byte terminator. The buffer therefore never has to grow inside the
    // loop.
    std::string out(2 * text.size() + 16, '\0');
    GUX_iconv_t cd = GUX_iconv_open("UTF-16LE", "UTF-8");
    for (auto _ : state) {
        // The converter advances the pointers and lowers the counts, so all four are set afresh on
        // each pass; otherwise the second pass would have no input left.
        const char *in = text.c_str();
        char *outp = &out[0];
        size_t inleft = text.size() + 1, outleft = out.size();
        benchmark::DoNotOptimize(GUX_iconv(cd, &in, &inleft, &outp, &outleft));
        benchmark::ClobberMemory();
    }
    GUX_iconv_close(cd);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}

void BM_Utf8ToUtf16_iconv_only(benchmark::State &state)
{
    const std::string text = Utf8Text((size_t)state.range(0));
    std::string out(2 * text.size() + 16, '\0');
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    for (auto _ : state) {
        char *in = (char *)text.c_str();
        char *outp = &out[0];
        size_t inleft = text.size() + 1, outleft = out.size();
        benchmark::DoNotOptimize(iconv(cd, &in, &inleft, &outp, &outleft));
        benchmark::ClobberMemory();
    }
    iconv_close(cd);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}

BENCHMARK(BM_Utf8ToUtf16_GUX)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Utf8ToUtf16_iconv)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Utf8ToUtf16_GUX_iconv_only)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Utf8ToUtf16_iconv_only)->Arg(4096)->Arg(1 << 20);

} // namespace

BENCHMARK_MAIN();
