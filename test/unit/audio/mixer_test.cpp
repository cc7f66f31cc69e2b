/* mixer_test.cpp: mixing one sample buffer into another with a volume, for every sample format. */
#include "GUX.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

/* Writes sample values in a format's byte layout, independently of the library. */
std::vector<Uint8> Encode(GUX_AudioFormat format, const std::vector<double> &values)
{
    const int bytes = GUX_AUDIO_BITSIZE(format) / 8;
    std::vector<Uint8> out;
    for (double v : values) {
        Uint32 word;
        if (GUX_AUDIO_ISFLOAT(format)) {
            const float f = static_cast<float>(v);
            std::memcpy(&word, &f, 4);
        } else {
            word = static_cast<Uint32>(static_cast<Sint64>(v));
        }
        for (int i = 0; i < bytes; ++i) {
            const int shift = GUX_AUDIO_ISBIGENDIAN(format) ? 8 * (bytes - 1 - i) : 8 * i;
            out.push_back(static_cast<Uint8>(word >> shift));
        }
    }
    return out;
}

std::vector<double> Decode(GUX_AudioFormat format, const std::vector<Uint8> &bytes_in)
{
    const int bytes = GUX_AUDIO_BITSIZE(format) / 8;
    std::vector<double> out;
    for (size_t at = 0; at + bytes <= bytes_in.size(); at += bytes) {
        Uint32 word = 0;
        for (int i = 0; i < bytes; ++i) {
            const int shift = GUX_AUDIO_ISBIGENDIAN(format) ? 8 * (bytes - 1 - i) : 8 * i;
            word |= static_cast<Uint32>(bytes_in[at + i]) << shift;
        }
        if (GUX_AUDIO_ISFLOAT(format)) {
            float f;
            std::memcpy(&f, &word, 4);
            out.push_back(f);
        } else if (GUX_AUDIO_ISSIGNED(format)) {
            const int bits = 8 * bytes;
            Sint64 v = word;
            if (bits < 64 && (v & (Sint64(1) << (bits - 1)))) {
                v -= Sint64(1) << bits;
            }
            out.push_back(static_cast<double>(v));
        } else {
            out.push_back(word);
        }
    }
    return out;
}

struct MixCase {
    GUX_AudioFormat format;
    int volume;
    std::vector<double> dst, src, expected;
};

std::string Name(GUX_AudioFormat format)
{
    switch (format) {
    case AUDIO_U8: return "U8";
    case AUDIO_S8: return "S8";
    case AUDIO_U16LSB: return "U16LSB";
    case AUDIO_U16MSB: return "U16MSB";
    case AUDIO_S16LSB: return "S16LSB";
    case AUDIO_S16MSB: return "S16MSB";
    case AUDIO_S32LSB: return "S32LSB";
    case AUDIO_S32MSB: return "S32MSB";
    case AUDIO_F32LSB: return "F32LSB";
    case AUDIO_F32MSB: return "F32MSB";
    default: return std::to_string(format);
    }
}

/* float sum as the mixer forms it: in double, stored as float */
double F(double d, double s)
{
    return static_cast<float>(static_cast<double>(static_cast<float>(d)) + static_cast<double>(static_cast<float>(s)));
}

} // namespace

TEST(Mixer, AddsWithVolumeAndClipsEveryFormat)
{
    std::vector<MixCase> cases;
    /* the little- and big-endian forms of a type share their cases */
    auto both = [&](GUX_AudioFormat lsb, GUX_AudioFormat msb, int volume, std::vector<double> dst,
                    std::vector<double> src, std::vector<double> expected) {
        cases.push_back({ lsb, volume, dst, src, expected });
        if (msb) {
            cases.push_back({ msb, volume, dst, src, expected });
        }
    };
    /* U8 is mixed around its silence, 128 */
    both(AUDIO_U8, 0, 128, { 128, 255, 0, 100, 10, 200 }, { 128, 255, 0, 200, 0, 60 }, { 128, 255, 0, 172, 0, 132 });
    both(AUDIO_U8, 0, 64, { 100, 128, 128 }, { 200, 127, 0 }, { 136, 128, 64 });
    both(AUDIO_U8, 0, 512, { 128, 128 }, { 200, 129 }, { 255, 132 }); /* amplified, clipped */
    both(AUDIO_S8, 0, 128, { 100, -100, 50, 0 }, { 100, -100, -20, -128 }, { 127, -128, 30, -128 });
    both(AUDIO_S8, 0, 64, { 5, 5, 5 }, { -1, 3, -3 }, { 5, 6, 4 }); /* truncation toward zero */
    both(AUDIO_S8, 0, 256, { 0, 0 }, { 100, -100 }, { 127, -128 });
    /* unsigned 16-bit samples are added as they are, without re-centring */
    both(AUDIO_U16LSB, AUDIO_U16MSB, 128, { 32768, 1000, 0 }, { 32768, 2000, 65535 }, { 65535, 3000, 65535 });
    both(AUDIO_U16LSB, AUDIO_U16MSB, 64, { 60000, 100 }, { 10000, 1 }, { 65000, 100 });
    both(AUDIO_U16LSB, AUDIO_U16MSB, 1024, { 0 }, { 10000 }, { 65535 });
    both(AUDIO_S16LSB, AUDIO_S16MSB, 128, { 30000, -30000, 1000, 0x7F00 }, { 30000, -30000, -3000, 0x100 },
         { 32767, -32768, -2000, 32767 });
    both(AUDIO_S16LSB, AUDIO_S16MSB, 64, { 30000, 7, 7, 7 }, { 30000, -1, 1, -3 }, { 32767, 7, 7, 6 });
    both(AUDIO_S16LSB, AUDIO_S16MSB, 256, { 0, 0, 100 }, { 30000, -30000, 10 }, { 32767, -32768, 120 });
    both(AUDIO_S16LSB, AUDIO_S16MSB, 100000, { 0, 0, 0 }, { 1, -2, 30000 }, { 781, -1562, 32767 });
    both(AUDIO_S32LSB, AUDIO_S32MSB, 128, { 2e9, -2e9, 1, 0 }, { 2e9, -2e9, -1, INT_MIN }, { INT_MAX, INT_MIN, 0, INT_MIN });
    both(AUDIO_S32LSB, AUDIO_S32MSB, 64, { 3, 3, 1 }, { -1, 1, 100 }, { 3, 3, 51 });
    both(AUDIO_S32LSB, AUDIO_S32MSB, INT_MAX, { 0, 0 }, { INT_MAX, INT_MIN }, { INT_MAX, INT_MIN });
    /* floats are not clipped to +-1, only to the float range */
    both(AUDIO_F32LSB, AUDIO_F32MSB, 128, { 0.8, -0.8, 3e38, -3e38, 0.0 }, { 0.8, -0.8, 3e38, -3e38, 1e37 },
         { F(0.8, 0.8), F(-0.8, -0.8), FLT_MAX, -FLT_MAX, F(0.0, 1e37) });
    both(AUDIO_F32LSB, AUDIO_F32MSB, 64, { 0.25, 0.0 }, { 0.5, -1.0 }, { 0.5, -0.5 });
    both(AUDIO_F32LSB, AUDIO_F32MSB, 512, { 0.0 }, { 0.5 }, { 2.0 });

    for (const MixCase &c : cases) {
        SCOPED_TRACE(Name(c.format) + " volume " + std::to_string(c.volume));
        std::vector<Uint8> dst = Encode(c.format, c.dst);
        const std::vector<Uint8> src = Encode(c.format, c.src);
        GUX_ClearError();
        GUX_MixAudioFormat(dst.data(), src.data(), c.format, static_cast<Uint32>(dst.size()), c.volume);
        EXPECT_STREQ(GUX_GetError(), "");
        const std::vector<double> got = Decode(c.format, dst);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i], c.expected[i]) << "sample " << i;
        }
    }
}

TEST(Mixer, BigEndianFormatsSwapTheirBytes)
{
    Uint8 dst[2] = { 0x7F, 0x00 }; /* 32512 */
    const Uint8 src[2] = { 0x01, 0x00 }; /* 256 */
    GUX_MixAudioFormat(dst, src, AUDIO_S16MSB, 2, 128);
    EXPECT_EQ(dst[0], 0x7F);
    EXPECT_EQ(dst[1], 0xFF);
}

TEST(Mixer, LeavesTheBufferAloneWhereNothingIsToBeMixed)
{
    const std::vector<Uint8> original = { 1, 2, 3, 4, 5, 6, 7, 8 };
    const std::vector<Uint8> src = { 9, 9, 9, 9, 9, 9, 9, 9 };
    struct Case {
        const char *what;
        GUX_AudioFormat format;
        Uint32 len;
        int volume;
        size_t changed; /* leading bytes that change */
        const char *error;
    };
    const Case cases[] = {
        { "volume 0", AUDIO_S16LSB, 8, 0, 0, "" },
        { "trailing half sample", AUDIO_S16LSB, 3, 128, 2, "" },
        { "trailing partial 32-bit sample", AUDIO_S32LSB, 7, 128, 4, "" },
        { "partial float", AUDIO_F32MSB, 3, 128, 0, "" },
        { "length 0", AUDIO_U8, 0, 128, 0, "" },
        { "unknown format", 0x8018, 8, 128, 0, "GUX_MixAudioFormat(): unknown audio format" },
        { "no format", 0, 8, 128, 0, "GUX_MixAudioFormat(): unknown audio format" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Uint8> dst = original;
        GUX_ClearError();
        GUX_MixAudioFormat(dst.data(), src.data(), c.format, c.len, c.volume);
        EXPECT_STREQ(GUX_GetError(), c.error);
        for (size_t i = 0; i < dst.size(); ++i) {
            if (i < c.changed) {
                EXPECT_NE(dst[i], original[i]) << i;
            } else {
                EXPECT_EQ(dst[i], original[i]) << i;
            }
        }
    }
    GUX_ClearError();
    GUX_MixAudioFormat(nullptr, src.data(), AUDIO_U8, 8, 128);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'dst' is invalid");
    std::vector<Uint8> dst = original;
    GUX_MixAudioFormat(dst.data(), nullptr, AUDIO_U8, 8, 128);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'src' is invalid");
    EXPECT_EQ(dst, original);
}

TEST(Mixer, MixesABufferIntoItself)
{
    std::vector<Uint8> buffer = Encode(AUDIO_S16LSB, { 1000, -20000, 16 });
    GUX_MixAudioFormat(buffer.data(), buffer.data(), AUDIO_S16LSB, static_cast<Uint32>(buffer.size()), 128);
    EXPECT_EQ(Decode(AUDIO_S16LSB, buffer), (std::vector<double>{ 2000, -32768, 32 }));
}
