/* cvt_test.cpp: conversion planning and its messages, every sample-format pair at the edges,
   the element-wise and vector converters, channel mixing and the resampler. */
#include "audio/GUX_audiocvt_c.h"
#include "cpuinfo/GUX_cpuinfo_c.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Plans a conversion with GUX_BuildAudioCVT, runs it in place and returns the first len_cvt bytes.
// A failed plan is recorded as a test failure and gives an empty vector, so callers check the
// output size before they index into it. EXPECT is used because the ASSERT macros need a function
// that returns void.
std::vector<Uint8> Convert(GUX_AudioFormat sf, int sc, int sr, GUX_AudioFormat df, int dc, int dr,
                           const std::vector<Uint8> &in, int *rc = nullptr)
{
    GUX_AudioCVT cvt;
    const int r = GUX_BuildAudioCVT(&cvt, sf, (Uint8)sc, sr, df, (Uint8)dc, dr);
    if (rc) {
        *rc = r;
    }
    EXPECT_GE(r, 0) << GUX_GetError();
    if (r < 0) {
        return {};
    }
    // Every step works in this one buffer, so it must hold the largest intermediate result, not
    // only the final one. U8 mono to U8 stereo ends at 2 bytes per input byte but passes through
    // float stereo at 8, hence len_mult 8 against a len_ratio of 2.
    std::vector<Uint8> buf(in.size() * cvt.len_mult + 16);
    std::memcpy(buf.data(), in.data(), in.size());
    cvt.buf = buf.data();
    cvt.len = (int)in.size();
    // A plan with result 0 is run as well; same-format callers rely on len_cvt then being the
    // unchanged input length.
    EXPECT_EQ(GUX_ConvertAudio(&cvt), 0);
    buf.resize(cvt.len_cvt);
    return buf;
}

// Copies the samples in host byte order. Callers pass the result as an LSB format, so these tests
// expect a little-endian host.
template <typename T>
std::vector<Uint8> Bytes(const std::vector<T> &v)
{
    std::vector<Uint8> b(v.size() * sizeof(T));
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}

// Inverse of Bytes. Trailing bytes that do not fill a whole T are dropped, so tests compare sizes
// as well as values.
template <typename T>
std::vector<T> As(const std::vector<Uint8> &b)
{
    std::vector<T> v(b.size() / sizeof(T));
    std::memcpy(v.data(), b.data(), v.size() * sizeof(T));
    return v;
}

// Counts the entries before the first null. The bound is tested before the slot is read, so a list
// without a terminator still ends the loop.
int CountFilters(const GUX_AudioCVT &cvt)
{
    int n = 0;
    while (n < GUX_AUDIOCVT_MAX_FILTERS && cvt.filters[n]) {
        ++n;
    }
    return n;
}

TEST(CvtPlan, ResultsMessagesAndSizes)
{
    // One planning request and its outcome. A non-null error means the plan must fail with exactly
    // that text, and then the last three fields are not looked at.
    struct Case {
        GUX_AudioFormat sf; int sc; int sr; GUX_AudioFormat df; int dc; int dr;
        int rc; const char *error; int filters; int len_mult; double len_ratio;
    };
    // The filter count is the number of steps in the chain. S32MSB 6 channels to S16MSB 4 channels
    // takes swap, to float, 6 to 4, from float and swap, which makes 5, and its ratio is 4/6 for
    // the channels times 2/4 for the sample size. The row with format 0x1234, 3 channels and rate
    // 0 on both sides fixes the order of the checks: the source format is reported first.
    const Case cases[] = {
        {AUDIO_S16LSB, 2, 44100, AUDIO_S16LSB, 2, 44100, 0, nullptr, 0, 1, 1.0},
        {AUDIO_S16LSB, 2, 44100, AUDIO_S16MSB, 2, 44100, 1, nullptr, 1, 1, 1.0},
        {AUDIO_F32MSB, 1, 8000, AUDIO_F32LSB, 1, 8000, 1, nullptr, 1, 1, 1.0},
        {AUDIO_S16LSB, 2, 44100, AUDIO_F32LSB, 2, 48000, 1, nullptr, 2, 8, 2.0 * 48000 / 44100},
        {AUDIO_F32LSB, 2, 48000, AUDIO_F32LSB, 2, 24000, 1, nullptr, 1, 2, 0.5},
        {AUDIO_U8, 1, 8000, AUDIO_U8, 2, 8000, 1, nullptr, 3, 8, 2.0},
        {AUDIO_F32LSB, 1, 8000, AUDIO_F32LSB, 8, 8000, 1, nullptr, 3, 8, 8.0},
        {AUDIO_F32LSB, 8, 8000, AUDIO_F32LSB, 1, 8000, 1, nullptr, 3, 1, 0.125},
        {AUDIO_F32LSB, 4, 8000, AUDIO_F32LSB, 8, 8000, 1, nullptr, 2, 3, 2.0},
        {AUDIO_S32MSB, 6, 8000, AUDIO_S16MSB, 4, 8000, 1, nullptr, 5, 1, 2.0 / 3 * 0.5},
        {AUDIO_S16LSB, 3, 44100, AUDIO_S16LSB, 2, 44100, -1, "Invalid source channels", 0, 0, 0},
        {AUDIO_S16LSB, 2, 44100, AUDIO_S16LSB, 3, 44100, -1, "Invalid destination channels", 0, 0, 0},
        {0x1234, 2, 44100, AUDIO_S16LSB, 2, 44100, -1, "Invalid source format", 0, 0, 0},
        {AUDIO_S16LSB, 2, 44100, 0x0018, 2, 44100, -1, "Invalid destination format", 0, 0, 0},
        {0x1234, 3, 0, 0x1234, 3, 0, -1, "Invalid source format", 0, 0, 0},
        {AUDIO_S16LSB, 2, 0, AUDIO_S16LSB, 2, 44100, -1, "Source rate is zero", 0, 0, 0},
        {AUDIO_S16LSB, 2, 44100, AUDIO_S16LSB, 2, 0, -1, "Destination rate is zero", 0, 0, 0},
        {AUDIO_S16LSB, 2, -44100, AUDIO_S16LSB, 2, 44100, -1, "Invalid source rate", 0, 0, 0},
        {AUDIO_S16LSB, 2, 1, AUDIO_S16LSB, 2, 0x7FFFFFFF, -1, "Rate conversion ratio is too large", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.sf << "/" << std::dec << c.sc << "/" << c.sr << " -> "
                                        << std::hex << c.df << "/" << std::dec << c.dc << "/" << c.dr);
        GUX_AudioCVT cvt;
        // Clears any message left by the previous row, so a match below must come from this call.
        GUX_ClearError();
        EXPECT_EQ(GUX_BuildAudioCVT(&cvt, c.sf, (Uint8)c.sc, c.sr, c.df, (Uint8)c.dc, c.dr), c.rc);
        if (c.error) {
            EXPECT_STREQ(GUX_GetError(), c.error);
            continue;
        }
        // Copied to locals because the gtest macros take their arguments by reference, and fields
        // of a packed record may be misaligned.
        const int needed = cvt.needed, len_mult = cvt.len_mult;
        const double len_ratio = cvt.len_ratio, rate_incr = cvt.rate_incr;
        EXPECT_EQ(needed, c.rc);
        EXPECT_EQ(CountFilters(cvt), c.filters);
        EXPECT_EQ(len_mult, c.len_mult);
        EXPECT_NEAR(len_ratio, c.len_ratio, 1e-9);
        // rate_incr is destination over source rate, so it is above 1 when upsampling; 48000 to
        // 24000 gives 0.5.
        EXPECT_DOUBLE_EQ(rate_incr, (double)c.dr / c.sr);
    }
    EXPECT_EQ(GUX_BuildAudioCVT(nullptr, AUDIO_S16LSB, 2, 44100, AUDIO_S16LSB, 2, 44100), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'cvt' is invalid");
}

TEST(CvtPlan, ResamplingChainKeepsItsRatesAndConverterOrder)
{
    GUX_AudioCVT cvt;
    ASSERT_EQ(GUX_BuildAudioCVT(&cvt, AUDIO_S16LSB, 2, 44100, AUDIO_F32LSB, 2, 48000), 1);
    GUX_ChooseAudioConverters();
    EXPECT_TRUE(cvt.filters[0] == GUX_Convert_S16_to_F32); /* (the record is packed: no references into it) */
    // The resampler's rates share the filter array: source in slot MAX_FILTERS - 1, destination in
    // slot MAX_FILTERS. A chain that grew into these slots would overwrite them.
    EXPECT_EQ((intptr_t)cvt.filters[GUX_AUDIOCVT_MAX_FILTERS - 1], 44100);
    EXPECT_EQ((intptr_t)cvt.filters[GUX_AUDIOCVT_MAX_FILTERS], 48000);

    // No buffer was assigned and cvt was not initialised in this test, so getting this message
    // depends on the planning call having set buf to null.
    GUX_ConvertAudio(&cvt);
    EXPECT_STREQ(GUX_GetError(), "No buffer allocated for conversion");
    EXPECT_EQ(GUX_ConvertAudio(&cvt), -1);
}

/* The longest chain (swap, to float, three channel steps, resample, from float, swap) must
   still end before the slots that hold the rates, and give the same samples as its
   little-endian twin. */
TEST(CvtPlan, LongestResamplingChainConvertsLikeItsLittleEndianTwin)
{
    std::vector<Sint16> mono(200);
    for (size_t i = 0; i < mono.size(); ++i) {
        mono[i] = (Sint16)(std::sin(i * 0.2) * 20000);
    }
    std::vector<Uint16> swapped(mono.size());
    for (size_t i = 0; i < mono.size(); ++i) {
        swapped[i] = GUX_Swap16((Uint16)mono[i]);
    }
    GUX_AudioCVT cvt;
    ASSERT_EQ(GUX_BuildAudioCVT(&cvt, AUDIO_S16MSB, 1, 22050, AUDIO_S16MSB, 8, 44100), 1);
    // With at most MAX_FILTERS - 2 filters, the null terminator still fits in slot MAX_FILTERS -
    // 2, directly before the source rate.
    EXPECT_LE(CountFilters(cvt), GUX_AUDIOCVT_MAX_FILTERS - 2);
    EXPECT_TRUE(cvt.filters[CountFilters(cvt)] == nullptr);

    const auto big = As<Uint16>(Convert(AUDIO_S16MSB, 1, 22050, AUDIO_S16MSB, 8, 44100, Bytes(swapped)));
    const auto little = As<Sint16>(Convert(AUDIO_S16LSB, 1, 22050, AUDIO_S16LSB, 8, 44100, Bytes(mono)));
    // 200 mono frames at twice the rate become 400 frames, each with 8 samples.
    ASSERT_EQ(big.size(), 400u * 8);
    ASSERT_EQ(big.size(), little.size());
    for (size_t i = 0; i < big.size(); ++i) {
        // The cast back to signed matters: a swapped -1 would otherwise read as 65535 and be far
        // away from its twin.
        ASSERT_NEAR((Sint16)GUX_Swap16(big[i]), little[i], 1) << i;
    }
}

/* ---- sample formats ---- */

const GUX_AudioFormat kFormats[] = {AUDIO_U8, AUDIO_S8, AUDIO_U16LSB, AUDIO_S16LSB, AUDIO_U16MSB,
                                    AUDIO_S16MSB, AUDIO_S32LSB, AUDIO_S32MSB, AUDIO_F32LSB, AUDIO_F32MSB};

/* Minimum, silence and maximum of each format, as raw sample values (floats as their bits). */
struct Anchors {
    // Ordered minimum, silence, maximum. Narrow formats use only the low bits, and signed values
    // are not sign-extended: the S8 minimum is 0x80.
    Uint32 raw[3];
    float as_float[3]; /* what the converter to float makes of them */
};

// The endian bit is masked off, so both byte orders share a row; Encode applies the order later.
// The floats follow from the scale of each type: U8 255 gives 255/128 - 1 = 0.9921875. S32 lies on
// a 24-bit scale with divisor 8388607, so its minimum, -8388608/8388607, falls slightly below -1
// while its maximum is exactly 1.
Anchors AnchorsOf(GUX_AudioFormat f)
{
    const float one = 1.0f;
    Uint32 one_bits, mone_bits;
    float mone = -1.0f;
    std::memcpy(&one_bits, &one, 4);
    std::memcpy(&mone_bits, &mone, 4);
    switch (f & ~GUX_AUDIO_MASK_ENDIAN) {
    case AUDIO_U8: return {{0, 128, 255}, {-1.0f, 0.0f, 0.9921875f}};
    case AUDIO_S8: return {{0x80, 0, 127}, {-1.0f, 0.0f, 0.9921875f}};
    case AUDIO_U16: return {{0, 32768, 65535}, {-1.0f, 0.0f, 0.999969482421875f}};
    case AUDIO_S16: return {{0x8000, 0, 32767}, {-1.0f, 0.0f, 0.999969482421875f}};
    case AUDIO_S32: return {{0x80000000u, 0, 0x7FFFFFFF}, {-1.0000001192092896f, 0.0f, 1.0f}};
    default: return {{mone_bits, 0, one_bits}, {-1.0f, 0.0f, 1.0f}};
    }
}

/* What the element-wise converters from float make of the anchor floats. */
Uint32 FromFloatExpected(float x, GUX_AudioFormat f)
{
    struct Row { float x; int s8, u8, s16, u16; Sint64 s32; };
    // The element-wise converters scale and then truncate: 0.9921875 * 127 = 126.008 gives 126,
    // and (0.9921875 + 1) * 127 = 253.008 gives 253. Inputs at or beyond -1 and 1 go to the ends
    // of the range, so -1 becomes -128 and not -127. Silence becomes 127 in U8 and 32767 in U16,
    // one below the usual midpoint.
    static const Row rows[] = {
        {-1.0000001192092896f, -128, 0, -32768, 0, -2147483648LL},
        {-1.0f, -128, 0, -32768, 0, -2147483648LL},
        {0.0f, 0, 127, 0, 32767, 0},
        {0.9921875f, 126, 253, 32511, 65278, 2130706176},
        {0.999969482421875f, 126, 253, 32766, 65533, 2147417856},
        {1.0f, 127, 255, 32767, 65535, 2147483647},
    };
    for (const Row &r : rows) {
        // Exact comparison works because x comes from the same float literals in AnchorsOf. An
        // anchor changed there without a matching row here ends in the failure below.
        if (r.x == x) {
            switch (f & ~GUX_AUDIO_MASK_ENDIAN) {
            case AUDIO_U8: return (Uint32)r.u8;
            // Narrowing to the unsigned type keeps the upper bits zero, as Decode does: -128 must
            // be 0x80 here, not 0xFFFFFF80.
            case AUDIO_S8: return (Uint8)r.s8;
            case AUDIO_U16: return (Uint32)r.u16;
            case AUDIO_S16: return (Uint16)r.s16;
            case AUDIO_S32: return (Uint32)r.s32;
            // Float to float keeps the bits, at most swapped, so the S32 minimum stays just below
            // -1 and is not clamped.
            default: {
                Uint32 bits;
                std::memcpy(&bits, &x, 4);
                return bits;
            }
            }
        }
    }
    ADD_FAILURE() << "no row for " << x;
    return 0;
}

// Writes the low bytes of each raw value in the byte order of f, independent of the host. For
// 0x8000 in a big-endian 16-bit format the shifts are 8 and then 0, which gives the bytes 0x80,
// 0x00.
std::vector<Uint8> Encode(GUX_AudioFormat f, const Uint32 *raw, int n)
{
    const int bytes = GUX_AUDIO_BITSIZE(f) / 8;
    std::vector<Uint8> out;
    for (int i = 0; i < n; ++i) {
        for (int b = 0; b < bytes; ++b) {
            const int shift = GUX_AUDIO_ISBIGENDIAN(f) ? (bytes - 1 - b) * 8 : b * 8;
            out.push_back((Uint8)(raw[i] >> shift));
        }
    }
    return out;
}

// Inverse of Encode for one sample. The result is zero-extended, so expected values must be too.
Uint32 Decode(GUX_AudioFormat f, const Uint8 *p)
{
    const int bytes = GUX_AUDIO_BITSIZE(f) / 8;
    Uint32 v = 0;
    for (int b = 0; b < bytes; ++b) {
        const int shift = GUX_AUDIO_ISBIGENDIAN(f) ? (bytes - 1 - b) * 8 : b * 8;
        v |= (Uint32)p[b] << shift;
    }
    return v;
}

/* Three samples stay below every vector block, so each platform gives the element-wise values. */
TEST(CvtFormats, EveryPairAtTheEdges)
{
    for (GUX_AudioFormat sf : kFormats) {
        for (GUX_AudioFormat df : kFormats) {
            SCOPED_TRACE(testing::Message() << std::hex << sf << " -> " << df);
            const Anchors a = AnchorsOf(sf);
            const auto out = Convert(sf, 1, 44100, df, 1, 44100, Encode(sf, a.raw, 3));
            ASSERT_EQ(out.size(), 3u * GUX_AUDIO_BITSIZE(df) / 8);
            for (int i = 0; i < 3; ++i) {
                // Pairs that differ at most in byte order do not go through float and must keep
                // the raw value. U8 silence stays 128 in U8, whereas S8 silence converted to U8
                // arrives as 127.
                const bool same_type = (sf & ~GUX_AUDIO_MASK_ENDIAN) == (df & ~GUX_AUDIO_MASK_ENDIAN);
                const Uint32 expected = same_type ? a.raw[i] : FromFloatExpected(a.as_float[i], df);
                EXPECT_EQ(Decode(df, out.data() + i * GUX_AUDIO_BITSIZE(df) / 8), expected) << "sample " << i;
            }
        }
    }
}

using Filter = void(GUXCALL *)(GUX_AudioCVT *, GUX_AudioFormat);

/* Runs one converter alone over an aligned buffer starting `offset` bytes in. */
std::vector<Uint8> RunAlone(Filter f, const std::vector<Uint8> &in, size_t grow, size_t offset = 0)
{
    // The 16-byte alignment makes offset alone decide how the data is aligned for the vector code.
    // The buffer is static and reused by each call, so the result is copied out; input size times
    // grow, plus offset and 64, must stay within 1 MiB.
    alignas(16) static Uint8 storage[1 << 20];
    // Gives each run the same background, so bytes left by an earlier converter cannot make two
    // outputs agree.
    std::memset(storage, 0xEE, in.size() * grow + offset + 64);
    std::memcpy(storage + offset, in.data(), in.size());
    GUX_AudioCVT cvt;
    // The zeroed record has an empty filter list, so nothing is chained after f.
    std::memset(&cvt, 0, sizeof(cvt));
    cvt.buf = storage + offset;
    // len_cvt goes in as the input size and comes back as the output size, which sets how much is
    // returned.
    cvt.len = cvt.len_cvt = (int)in.size();
    f(&cvt, AUDIO_F32SYS);
    return std::vector<Uint8>(storage + offset, storage + offset + cvt.len_cvt);
}

TEST(CvtFormats, FromFloatElementWiseAndInVectorBlocks)
{
    const float nan = std::nanf("");
    // Covers values beyond the range, both limits, halves that land between two integers, silence
    // and NaN, which must come out like silence.
    const std::vector<float> x = {1.5f, -1.5f, 1.0f, -1.0f, 0.5f, -0.5f, 0.0f, nan};
    struct Case {
        const char *name;
        Filter scalar;
        Filter vector;
        int bytes;
        // Results of scaling and truncating: 0.5 * 127 = 63.5 gives 63, and for S32 0.5 * 8388607
        // gives 4194303, times 256 = 1073741568.
        std::vector<Sint64> element_wise;
        // The vector code rounds to nearest, ties to even, so 63.5 gives 64 but the U8 value 190.5
        // gives 190. Its limits differ as well: -1 becomes -127 in S8, and S32 peaks at 8388607 *
        // 256 = 2147483392. U16 is the signed result plus 32768, so -1 gives 1 and silence gives
        // 32768.
        std::vector<Sint64> vectored;
    };
    const std::vector<Case> cases = {
        {"S8", GUX_Convert_F32_to_S8_Scalar,
#ifdef GUX_AUDIOCVT_HAVE_SSE2
         GUX_Convert_F32_to_S8_SSE2,
#else
         nullptr,
#endif
         1, {127, -128, 127, -128, 63, -63, 0, 0}, {127, -127, 127, -127, 64, -64, 0, 0}},
        {"U8", GUX_Convert_F32_to_U8_Scalar,
#ifdef GUX_AUDIOCVT_HAVE_SSE2
         GUX_Convert_F32_to_U8_SSE2,
#else
         nullptr,
#endif
         1, {255, 0, 255, 0, 190, 63, 127, 127}, {254, 0, 254, 0, 190, 64, 127, 127}},
        {"S16", GUX_Convert_F32_to_S16_Scalar,
#ifdef GUX_AUDIOCVT_HAVE_SSE2
         GUX_Convert_F32_to_S16_SSE2,
#else
         nullptr,
#endif
         2, {32767, -32768, 32767, -32768, 16383, -16383, 0, 0}, {32767, -32767, 32767, -32767, 16384, -16384, 0, 0}},
        {"U16", GUX_Convert_F32_to_U16_Scalar,
#ifdef GUX_AUDIOCVT_HAVE_SSE2
         GUX_Convert_F32_to_U16_SSE2,
#else
         nullptr,
#endif
         2, {65535, 0, 65535, 0, 49150, 16383, 32767, 32767}, {65535, 1, 65535, 1, 49152, 16384, 32768, 32768}},
        {"S32", GUX_Convert_F32_to_S32_Scalar,
#ifdef GUX_AUDIOCVT_HAVE_SSE2
         GUX_Convert_F32_to_S32_SSE2,
#else
         nullptr,
#endif
         4, {2147483647, -2147483648LL, 2147483647, -2147483648LL, 1073741568, -1073741568, 0, 0},
         {2147483392, -2147483392, 2147483392, -2147483392, 1073741824, -1073741824, 0, 0}},
    };
    // Reads sample i as a signed 64-bit number so that one expected type serves all formats. The
    // narrowing casts restore the sign that the zero-filled copy lacks: byte 0x80 becomes -128.
    auto value = [](const std::vector<Uint8> &out, int bytes, int i, bool is_signed) -> Sint64 {
        Uint32 v = 0;
        std::memcpy(&v, out.data() + i * bytes, bytes);
        if (!is_signed) {
            return v;
        }
        return bytes == 1 ? (Sint64)(Sint8)v : bytes == 2 ? (Sint64)(Sint16)v : (Sint64)(Sint32)v;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first letter of the name decides how results are read, so a new row has to begin
        // with S or U accordingly.
        const bool is_signed = c.name[0] == 'S';
        const auto out = RunAlone(c.scalar, Bytes(x), 1);
        for (size_t i = 0; i < x.size(); ++i) {
            EXPECT_EQ(value(out, c.bytes, (int)i, is_signed), c.element_wise[i]) << "element-wise " << x[i];
        }
        if (!c.vector) {
            continue;
        }
        /* 16 copies fill whole aligned blocks of every width */
        std::vector<float> many;
        for (int k = 0; k < 16; ++k) {
            many.insert(many.end(), x.begin(), x.end());
        }
        const auto vout = RunAlone(c.vector, Bytes(many), 1);
        for (size_t i = 0; i < many.size(); ++i) {
            ASSERT_EQ(value(vout, c.bytes, (int)i, is_signed), c.vectored[i % x.size()]) << "vector " << many[i] << " at " << i;
        }
        /* Misaligned by 4 bytes: a 1- or 2-byte output lines up only where the input does not,
           so all of it goes element by element. */
        const auto mout = RunAlone(c.vector, Bytes(many), 1, 4);
        // S32 is left out: its input and output have the same width and reach alignment together,
        // so vector blocks may take over after the first samples and neither list would fit
        // throughout.
        if (c.bytes == 2 || c.bytes == 1) {
            for (size_t i = 0; i < many.size(); ++i) {
                ASSERT_EQ(value(mout, c.bytes, (int)i, is_signed), c.element_wise[i % x.size()]) << "misaligned at " << i;
            }
        }
    }
}

#ifdef GUX_AUDIOCVT_HAVE_SSE2
/* The vector converters to float must agree with the definitions for every 8- and 16-bit
   value and at every alignment. */
TEST(CvtFormats, ToFloatVectorMatchesElementWise)
{
    struct Case { const char *name; Filter scalar, vector; int bytes; };
    const Case cases[] = {
        {"S8", GUX_Convert_S8_to_F32_Scalar, GUX_Convert_S8_to_F32_SSE2, 1},
        {"U8", GUX_Convert_U8_to_F32_Scalar, GUX_Convert_U8_to_F32_SSE2, 1},
        {"S16", GUX_Convert_S16_to_F32_Scalar, GUX_Convert_S16_to_F32_SSE2, 2},
        {"U16", GUX_Convert_U16_to_F32_Scalar, GUX_Convert_U16_to_F32_SSE2, 2},
        {"S32", GUX_Convert_S32_to_F32_Scalar, GUX_Convert_S32_to_F32_SSE2, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Uint8> in;
        if (c.bytes == 4) {
            const Uint32 v[] = {0x80000000u, 0x7FFFFFFFu, 0, 0xFFFFFFFFu, 0x12345678u, 0x800000FFu, 0x100u, 0xFFu};
            for (int k = 0; k < 64; ++k) {
                for (Uint32 s : v) {
                    // Flips the same bits in all four bytes. Round k = 0 keeps the base values,
                    // and the later rounds vary them, for 512 samples in total.
                    const Uint32 w = s ^ (Uint32)(k * 0x01010101u);
                    in.insert(in.end(), (const Uint8 *)&w, (const Uint8 *)&w + 4);
                }
            }
        } else {
            const int count = c.bytes == 1 ? 256 : 65536;
            for (int v = 0; v < count; ++v) {
                in.push_back((Uint8)v);
                if (c.bytes == 2) {
                    in.push_back((Uint8)(v >> 8));
                }
            }
        }
        for (size_t offset : {0, 4, 8, 12}) {
            if (offset % c.bytes) {
                continue;
            }
            // Leaves 253, 65533 or 509 samples, none of which divides into whole vector blocks.
            std::vector<Uint8> part(in.begin(), in.end() - 3 * c.bytes); /* a ragged tail too */
            const auto a = RunAlone(c.scalar, part, 4, offset);
            const auto b = RunAlone(c.vector, part, 4, offset);
            // Compares bytes, so the two paths must agree bit for bit; unlike the conversions from
            // float, no rounding difference is accepted.
            ASSERT_EQ(a, b) << "offset " << offset;
        }
    }
    /* Spot values from the definitions. */
    const auto u16 = As<float>(RunAlone(GUX_Convert_U16_to_F32_SSE2, Bytes(std::vector<Uint16>(16, 65535)), 4));
    EXPECT_FLOAT_EQ(u16[0], 0.999969482421875f);
    EXPECT_FLOAT_EQ(u16[15], 0.999969482421875f);
    const auto u16z = As<float>(RunAlone(GUX_Convert_U16_to_F32_SSE2, Bytes(std::vector<Uint16>(16, 0)), 4));
    EXPECT_EQ(u16z[7], -1.0f);
}
#endif

// The input bytes are all different, so a swap of the wrong width would show: 16-bit swaps on the
// S32 data would give 2, 1, 4, 3.
TEST(CvtFormats, ByteswapPassesEveryWidth)
{
    const auto s32 = Convert(AUDIO_S32LSB, 1, 8000, AUDIO_S32MSB, 1, 8000, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(s32, (std::vector<Uint8>{4, 3, 2, 1, 8, 7, 6, 5}));
    const auto u16 = Convert(AUDIO_U16MSB, 2, 8000, AUDIO_U16LSB, 2, 8000, {1, 2, 3, 4});
    EXPECT_EQ(u16, (std::vector<Uint8>{2, 1, 4, 3}));
}

/* ---- channels ---- */

TEST(CvtChannels, MixingTable)
{
    struct Case { int from, to; std::vector<float> in, out; };
    // Six channels are ordered front left, front right, centre, low frequency, back left, back
    // right; eight add the two sides. For 2 to 6 the centre is the mean, 0, and front left is 2 *
    // 0.5 - 0 = 1. For 6 to 4, front left is (0.3 + 0.6 / 2) / 1.5 = 0.4 and the low-frequency
    // channel is dropped. For 6 to 8 the left side is (0.8 + 0.2) / 2 = 0.5 and front left 2 * 0.8
    // - 0.5 = 1.1, so results above 1 are not clipped.
    const std::vector<Case> cases = {
        {2, 6, {0.5f, -0.5f}, {1.0f, -1.0f, 0.0f, 0.0f, 0.5f, -0.5f}},
        {6, 2, {1, 1, 1, 1, 1, 1}, {1.0f, 1.0f}},
        {2, 1, {0.25f, 0.75f}, {0.5f}},
        {1, 2, {0.3f}, {0.3f, 0.3f}},
        {2, 4, {0.1f, 0.2f}, {0.1f, 0.2f, 0.1f, 0.2f}},
        {4, 2, {0.2f, 0.4f, 0.6f, 0.8f}, {0.4f, 0.6f}},
        {4, 6, {0.6f, 0.2f, 0.3f, 0.4f}, {0.8f, 0.0f, 0.4f, 0.0f, 0.3f, 0.4f}},
        {6, 4, {0.3f, 0.6f, 0.6f, 0.9f, 0.15f, 0.75f}, {0.4f, 0.6f, 0.1f, 0.5f}},
        {6, 8, {0.8f, 0.4f, 0.5f, 0.7f, 0.2f, 0.6f}, {1.1f, 0.3f, 0.5f, 0.7f, -0.1f, 0.7f, 0.5f, 0.5f}},
        {8, 6, {0.3f, 0.6f, 0.9f, 0.3f, 0.6f, 0.3f, 0.6f, 0.6f}, {0.4f, 0.6f, 0.6f, 0.2f, 0.6f, 0.4f}},
        {8, 2, {0.3f, 0.6f, 0.9f, 0.3f, 0.6f, 0.3f, 0.6f, 0.6f}, {(0.4f + 0.3f + 0.6f) / 2.5f, (0.3f + 0.6f + 0.4f) / 2.5f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        /* a few frames, so the backwards and forwards loops both cover more than one */
        std::vector<float> in;
        for (int k = 0; k < 5; ++k) {
            in.insert(in.end(), c.in.begin(), c.in.end());
        }
        const auto out = As<float>(Convert(AUDIO_F32LSB, c.from, 8000, AUDIO_F32LSB, c.to, 8000, Bytes(in)));
        ASSERT_EQ(out.size(), c.out.size() * 5);
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i], c.out[i % c.out.size()], 1e-6) << i;
        }
    }
}

TEST(CvtChannels, MonoAndSevenOneChainsHaveThreeSteps)
{
    GUX_AudioCVT up, down;
    ASSERT_EQ(GUX_BuildAudioCVT(&up, AUDIO_F32LSB, 1, 8000, AUDIO_F32LSB, 8, 8000), 1);
    ASSERT_EQ(GUX_BuildAudioCVT(&down, AUDIO_F32LSB, 8, 8000, AUDIO_F32LSB, 1, 8000), 1);
    EXPECT_EQ(CountFilters(up), 3);
    EXPECT_EQ(CountFilters(down), 3);
    const auto out = As<float>(Convert(AUDIO_F32LSB, 1, 8000, AUDIO_F32LSB, 8, 8000, Bytes(std::vector<float>{0.5f})));
    // The steps are 1 to 2, 2 to 6 and 6 to 8. Equal inputs stay at 0.5 through each of them, and
    // only the low-frequency channel is filled with 0. These values are exact in binary, so the
    // vectors are compared without tolerance.
    const std::vector<float> expected = {0.5f, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(out, expected);
}

#ifdef GUX_AUDIOCVT_HAVE_SSE3
TEST(CvtChannels, StereoToMonoSSE3MatchesElementWise)
{
    // The SSE3 routine is called directly, so the test has to check for itself that the processor
    // can execute it.
    if (!(GUX_GetCPUFeatures() & GUX_CPU_HAS_SSE3)) {
        GTEST_SKIP() << "no SSE3";
    }
    // 37 frames is odd, so some are left over after the vector blocks.
    std::vector<float> in(2 * 37);
    for (size_t i = 0; i < in.size(); ++i) {
        in[i] = (float)std::sin(i * 1.3) * 0.9f;
    }
    for (size_t offset : {0, 4, 8}) {
        EXPECT_EQ(RunAlone(GUX_ConvertStereoToMono, Bytes(in), 1, offset),
                  RunAlone(GUX_ConvertStereoToMono_SSE3, Bytes(in), 1, offset));
    }
}
#endif

/* ---- resampling ---- */

TEST(CvtResample, FilterTable)
{
    // The table has to be built before the two accessors below are used.
    ASSERT_EQ(GUX_PrepareResampleFilter(), 0);
    const float *f = GUX_ResamplerFilterTable();
    const float *d = GUX_ResamplerFilterDifferenceTable();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f[0], 1.0f);
    for (int z = 1; z <= 5; ++z) {
        // The table holds 512 entries per zero crossing, so crossing z lies at index z * 512 and
        // the fifth at 2560.
        EXPECT_NEAR(f[z * 512], 0.0f, 1e-6) << "zero crossing " << z;
    }
    // Index 256 is halfway down the main lobe; 768 lies between the first and second crossings,
    // where the first side lobe is negative.
    EXPECT_GT(f[256], 0.5f);
    EXPECT_LT(f[768], 0.0f);
    // Each difference is the step to the next table entry, used to interpolate between entries.
    // The last entry has no successor, so its difference is 0.
    EXPECT_EQ(d[2560], 0.0f);
    EXPECT_FLOAT_EQ(d[100], f[101] - f[100]);
}

TEST(CvtResample, LengthsAndSilentEdges)
{
    // The output length is frames * out_rate / in_rate rounded down: 1000 * 22050 / 48000 = 459.4
    // gives 459, and a single frame from 44100 to 44101 stays one frame.
    struct Case { int in_rate, out_rate, frames, out_frames; };
    const Case cases[] = {
        {22050, 44100, 100, 200}, {44100, 48000, 44100, 48000}, {48000, 44100, 480, 441},
        {48000, 22050, 1000, 459}, {8000, 48000, 7, 42}, {44100, 44101, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.in_rate << " -> " << c.out_rate);
        const std::vector<float> in(c.frames, 0.5f);
        const auto out = As<float>(Convert(AUDIO_F32LSB, 1, c.in_rate, AUDIO_F32LSB, 1, c.out_rate, Bytes(in)));
        ASSERT_EQ((int)out.size(), c.out_frames);
        // In very short blocks the silence around them reaches the middle, so only their length is
        // checked.
        if (c.frames >= 100) {
            /* a constant level stays, except where the silence around the block leaks in; frame 0
               lies exactly on an input frame, which the kernel passes through */
            EXPECT_NEAR(out[out.size() / 2], 0.5f, 0.01f);
            if (c.out_rate == 2 * c.in_rate) {
                /* the last frame lies halfway to the silence after the block */
                EXPECT_GT(std::fabs(out.back() - 0.5f), 0.05f);
            }
        }
    }
}

/* A long block must not drift: a 1 kHz sine still lines up with the true time 20 seconds in. */
TEST(CvtResample, SineKeepsFrequencyAndPhaseOverLongBlocks)
{
    for (const auto &rates : {std::pair{8000, 16000}, std::pair{8000, 11025}, std::pair{16000, 8000}}) {
        const int inr = rates.first, outr = rates.second;
        SCOPED_TRACE(testing::Message() << inr << " -> " << outr);
        const int frames = inr * 20;
        std::vector<float> in(frames);
        for (int i = 0; i < frames; ++i) {
            in[i] = (float)std::sin(2 * M_PI * 1000.0 * i / inr) * 0.5f;
        }
        const auto out = As<float>(Convert(AUDIO_F32LSB, 1, inr, AUDIO_F32LSB, 1, outr, Bytes(in)));
        ASSERT_EQ((Sint64)out.size(), (Sint64)frames * outr / inr);
        double worst = 0;
        // Leaves out 100 frames at each end, where silence mixes in. The step of 7 saves time and
        // still visits each phase, since it shares no factor with the sine's period of 16 or 8
        // output frames at 16000 or 8000 Hz.
        for (size_t k = 100; k + 100 < out.size(); k += 7) {
            const double expected = std::sin(2 * M_PI * 1000.0 * k / outr) * 0.5;
            worst = std::max(worst, std::fabs(out[k] - expected));
        }
        // At its steepest the sine changes by 2 * pi * 1000 * 0.5 = 3142 per second, so an error
        // of 0.03 equals about 10 microseconds, or 0.15 of a frame at 16000 Hz. Even a small drift
        // over 20 seconds would exceed that.
        EXPECT_LT(worst, 0.03);
    }
}

/* Audio shutdown frees the filter table; conversions planned before it still resample. */
TEST(CvtResample, RunsAfterTheTableWasFreed)
{
    GUX_AudioCVT cvt;
    ASSERT_EQ(GUX_BuildAudioCVT(&cvt, AUDIO_F32LSB, 1, 22050, AUDIO_F32LSB, 1, 44100), 1);
    GUX_AudioStream *s = GUX_NewAudioStream(AUDIO_F32LSB, 1, 22050, AUDIO_F32LSB, 1, 44100);
    ASSERT_NE(s, nullptr);
    // Comes after both the plan and the stream were made, so neither can build the table again
    // during its own setup.
    GUX_FreeResampleFilter();
    std::vector<float> buf(100 * cvt.len_mult, 0.25f);
    cvt.buf = (Uint8 *)buf.data();
    cvt.len = 100 * 4;
    ASSERT_EQ(GUX_ConvertAudio(&cvt), 0);
    EXPECT_EQ(cvt.len_cvt, 200 * 4);
    // Freed again so that the stream, too, starts without a table, whatever the conversion above
    // did.
    GUX_FreeResampleFilter();
    // The buffer now holds converted samples; their values do not matter, since only the presence
    // of output is checked.
    ASSERT_EQ(GUX_AudioStreamPut(s, buf.data(), (int)(buf.size() * 4)), 0);
    EXPECT_EQ(GUX_AudioStreamFlush(s), 0);
    EXPECT_GT(GUX_AudioStreamAvailable(s), 0);
    GUX_FreeAudioStream(s);
}

TEST(CvtResample, PaddingFrames)
{
    // Equal rates need no padding and upsampling needs 512 frames. Downsampling widens the filter
    // by the rate ratio, rounded up: 512 * 48000 / 22050 = 1114.6 gives 1115, and halving the rate
    // gives 1024.
    EXPECT_EQ(GUX_ResamplerPaddingFrames(44100, 44100), 0);
    EXPECT_EQ(GUX_ResamplerPaddingFrames(44100, 48000), 512);
    EXPECT_EQ(GUX_ResamplerPaddingFrames(48000, 22050), 1115);
    EXPECT_EQ(GUX_ResamplerPaddingFrames(48000, 24000), 1024);
}

} /* namespace */
