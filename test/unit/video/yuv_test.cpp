// YUV conversion: the mode, known colours per matrix, every layout's sampling, RGB to YUV, YUV to YUV and the checks.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GUX.h"
#include "video/GUX_yuv_c.h"
#include "video/yuv2rgb/yuv_rgb.h"

namespace {

// Drives GUX_ConvertPixels between YUV and RGB layouts and compares the bytes it writes with
// values worked out independently. Image owns a buffer and computes where each luma and chroma
// sample sits, so a test can fill a source or read a result without relying on the converter's own
// layout code. FillPattern supplies repeatable data, and OnePixel turns a single sample into a
// reference colour that larger conversions are held to. The conversion mode is global state, so
// the YUVTest fixture resets it around each test, and a test that needs another matrix must set it
// before converting.
constexpr Uint32 kPlanar[] = { GUX_PIXELFORMAT_YV12, GUX_PIXELFORMAT_IYUV, GUX_PIXELFORMAT_NV12, GUX_PIXELFORMAT_NV21 };
constexpr Uint32 kPacked[] = { GUX_PIXELFORMAT_YUY2, GUX_PIXELFORMAT_UYVY, GUX_PIXELFORMAT_YVYU };
// Holds the members of kPlanar and kPacked together. A new layout has to be added here as well as
// to its own list, and to IsPacked and Image::CIndex, or the tests that loop over this list will
// miss it or index it wrongly.
constexpr Uint32 kAllYUV[] = { GUX_PIXELFORMAT_YV12, GUX_PIXELFORMAT_IYUV, GUX_PIXELFORMAT_NV12, GUX_PIXELFORMAT_NV21,
                               GUX_PIXELFORMAT_YUY2, GUX_PIXELFORMAT_UYVY, GUX_PIXELFORMAT_YVYU };

// Separates the two memory shapes the tests know: packed layouts interleave Y, U and V in one
// plane with chroma on every row, while anything else is treated as 4:2:0 with chroma after the
// luma plane.
bool IsPacked(Uint32 f)
{
    return f == GUX_PIXELFORMAT_YUY2 || f == GUX_PIXELFORMAT_UYVY || f == GUX_PIXELFORMAT_YVYU;
}

// The test's own description of where each sample of an image lives.
struct Image
{
    Uint32 format;
    int w, h, pitch;
    std::vector<Uint8> bytes;

    // A pitch of 0 asks for the tightest one. Packed rows round the width up to whole 4-byte
    // groups, so width 5 gives 3 groups and 12 bytes. Planar rows are w bytes.
    Image(Uint32 f, int w_, int h_, int pitch_ = 0) : format(f), w(w_), h(h_)
    {
        pitch = pitch_ ? pitch_ : (IsPacked(f) ? (w + 1) / 2 * 4 : w);
        // Chroma pitch derives from the luma pitch, not from the width, and both it and the chroma
        // height round up. A 3x3 planar image at pitch 3 has cp = 2 and ch = 2, which makes 9 + 2
        // * 2 * 2 = 17 bytes.
        const size_t p = (size_t)pitch, cp = (p + 1) / 2, ch = ((size_t)h + 1) / 2;
        bytes.assign(IsPacked(f) ? p * h : p * h + 2 * cp * ch, 0);
    }
    // Returns a byte offset into the buffer, valid for x below w and y below h. Offsets are
    // computed in size_t after the cast of y.
    size_t YIndex(int x, int y) const
    {
        if (!IsPacked(format)) {
            return (size_t)y * pitch + x;
        }
        // Two pixels share each 4-byte group, and their Y bytes lie two apart. In UYVY, x = 3
        // falls in the group at byte 4, and 4 + 1 + 2 gives byte 7.
        const size_t g = (size_t)y * pitch + (size_t)(x / 2) * 4;
        const int y0 = format == GUX_PIXELFORMAT_UYVY ? 1 : 0;
        return g + y0 + (x & 1) * 2;
    }
    // Chroma sample (cx, cy): cx = x / 2; cy = y / 2 for 4:2:0, y for the packed layouts.
    size_t CIndex(int cx, int cy, bool u) const
    {
        const size_t p = (size_t)pitch, cp = (p + 1) / 2, ch = ((size_t)h + 1) / 2, ysize = p * h;
        switch (format) {
        case GUX_PIXELFORMAT_YV12:
            // V comes first in YV12, so U is one whole plane of cp * ch bytes further on. For the
            // 17-byte 3x3 image, V starts at byte 9 and U at byte 13. IYUV swaps the two.
            return ysize + (u ? cp * ch : 0) + cy * cp + cx;
        case GUX_PIXELFORMAT_IYUV:
            return ysize + (u ? 0 : cp * ch) + cy * cp + cx;
        case GUX_PIXELFORMAT_NV12:
            // U and V alternate in one plane whose row is 2 * cp bytes. With an odd pitch this is
            // one byte longer than the luma row.
            return ysize + cy * 2 * cp + 2 * cx + (u ? 0 : 1);
        case GUX_PIXELFORMAT_NV21:
            return ysize + cy * 2 * cp + 2 * cx + (u ? 1 : 0);
        case GUX_PIXELFORMAT_YUY2:
            return (size_t)cy * p + 4 * cx + (u ? 1 : 3);
        case GUX_PIXELFORMAT_UYVY:
            return (size_t)cy * p + 4 * cx + (u ? 0 : 2);
        default: // YVYU
            return (size_t)cy * p + 4 * cx + (u ? 3 : 1);
        }
    }
    // Counts the rows FillPattern must cover. An odd height still has a chroma row for its last
    // luma row, so 3 rows give 2 in the 4:2:0 layouts.
    int ChromaRows() const { return IsPacked(format) ? h : (h + 1) / 2; }
    int ChromaRowOf(int y) const { return IsPacked(format) ? y : y / 2; }
    // These accessors return references into the vector, so they serve for both filling and
    // checking. A reference is no longer valid once the Image is reassigned, as
    // SamplingOfEveryLayout does for packed formats.
    Uint8 &Y(int x, int y) { return bytes[YIndex(x, y)]; }
    Uint8 &U(int cx, int cy) { return bytes[CIndex(cx, cy, true)]; }
    Uint8 &V(int cx, int cy) { return bytes[CIndex(cx, cy, false)]; }
};

// Fills luma and chroma from position so that every sample differs from its neighbours.
void FillPattern(Image &img, unsigned seed)
{
    srand(seed);
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            img.Y(x, y) = (Uint8)(rand() & 0xFF);
        }
    }
    for (int cy = 0; cy < img.ChromaRows(); ++cy) {
        // The chroma width rounds up, because an odd last column still owns a chroma pair.
        for (int cx = 0; cx < (img.w + 1) / 2; ++cx) {
            img.U(cx, cy) = (Uint8)(rand() & 0xFF);
            img.V(cx, cy) = (Uint8)(rand() & 0xFF);
        }
    }
}

// One YUV sample through a 1x1 YV12 image (Y, V, U at pitch 1) to ARGB8888.
Uint32 OnePixel(Uint8 y, Uint8 u, Uint8 v)
{
    const Uint8 yv12[3] = { y, v, u };
    Uint32 out = 0;
    EXPECT_EQ(GUX_ConvertPixels(1, 1, GUX_PIXELFORMAT_YV12, yv12, 1, GUX_PIXELFORMAT_ARGB8888, &out, 4), 0) << GUX_GetError();
    return out;
}

// Builds an opaque pixel. Each channel must already lie within 0 to 255, since a larger value
// would spill into the neighbouring channel.
Uint32 ARGB(int r, int g, int b)
{
    return 0xFF000000u | (Uint32)r << 16 | (Uint32)g << 8 | (Uint32)b;
}

// Restoring the mode in TearDown matters as much as setting it in SetUp: ErrorsWriteNothing stores
// invalid modes, and a test outside this fixture would otherwise inherit whatever was set last.
class YUVTest : public ::testing::Test
{
protected:
    void SetUp() override { GUX_SetYUVConversionMode(GUX_YUV_CONVERSION_BT601); }
    void TearDown() override { GUX_SetYUVConversionMode(GUX_YUV_CONVERSION_BT601); }
};

// An explicit mode is returned whatever the height, which the JPEG case at 2000 rows and the
// BT.709 case at 10 rows show. Only the automatic mode looks at the height, with 576 as the last
// BT.601 value. The first check relies on SetUp having run.
TEST_F(YUVTest, ModeAndResolution)
{
    EXPECT_EQ(GUX_GetYUVConversionMode(), GUX_YUV_CONVERSION_BT601);
    struct Case {
        GUX_YUV_CONVERSION_MODE mode;
        int height;
        GUX_YUV_CONVERSION_MODE resolved;
    } cases[] = {
        { GUX_YUV_CONVERSION_JPEG, 2000, GUX_YUV_CONVERSION_JPEG },
        { GUX_YUV_CONVERSION_BT709, 10, GUX_YUV_CONVERSION_BT709 },
        { GUX_YUV_CONVERSION_AUTOMATIC, 576, GUX_YUV_CONVERSION_BT601 },
        { GUX_YUV_CONVERSION_AUTOMATIC, 577, GUX_YUV_CONVERSION_BT709 },
    };
    for (const Case &c : cases) {
        GUX_SetYUVConversionMode(c.mode);
        EXPECT_EQ(GUX_GetYUVConversionMode(), c.mode);
        EXPECT_EQ(GUX_GetYUVConversionModeForResolution(720, c.height), c.resolved) << c.height;
    }
}

// The JPEG row 81, 90, 240 can be checked by hand: red is about 81 + 1.402 * (240 - 128) = 238.
// The all-zero BT.709 row still gives green 77, because chroma below 128 adds to green while it
// pulls red and blue under 0, where they clamp.
TEST_F(YUVTest, KnownColoursPerMatrix)
{
    // Worked by hand from the fixed-point factors: y' = yf (Y - shift), channel = floor((y' + off) / 64).
    struct Case {
        GUX_YUV_CONVERSION_MODE mode;
        Uint8 y, u, v;
        int r, g, b;
    } cases[] = {
        { GUX_YUV_CONVERSION_BT601, 16, 128, 128, 0, 0, 0 },
        { GUX_YUV_CONVERSION_BT601, 235, 128, 128, 255, 255, 255 },
        { GUX_YUV_CONVERSION_BT601, 81, 90, 240, 254, 0, 0 },
        { GUX_YUV_CONVERSION_BT709, 81, 90, 240, 255, 24, 0 },
        { GUX_YUV_CONVERSION_JPEG, 81, 90, 240, 238, 13, 13 },
        { GUX_YUV_CONVERSION_JPEG, 255, 128, 128, 255, 255, 255 },
        { GUX_YUV_CONVERSION_JPEG, 0, 128, 128, 0, 0, 0 },
        // The extremes run past the 16-bit range in the vector path: still clamped right.
        { GUX_YUV_CONVERSION_BT709, 255, 255, 255, 255, 184, 255 },
        { GUX_YUV_CONVERSION_BT709, 0, 0, 0, 0, 77, 0 },
    };
    for (const Case &c : cases) {
        GUX_SetYUVConversionMode(c.mode);
        EXPECT_EQ(OnePixel(c.y, c.u, c.v), ARGB(c.r, c.g, c.b)) << c.mode << " " << int(c.y);
    }
}

// The two heights straddle the switch by a single row, so the same samples must come out in
// different colours.
TEST_F(YUVTest, AutomaticModeFollowsHeight)
{
    // Y 81, U 90, V 240 gives green 0 under BT.601 and 24 under BT.709 (see above).
    GUX_SetYUVConversionMode(GUX_YUV_CONVERSION_AUTOMATIC);
    for (int h : { 576, 577 }) {
        Image img(GUX_PIXELFORMAT_YUY2, 2, h);
        for (int y = 0; y < h; ++y) {
            img.Y(0, y) = img.Y(1, y) = 81;
            img.U(0, y) = 90;
            img.V(0, y) = 240;
        }
        std::vector<Uint32> out(2 * h);
        ASSERT_EQ(GUX_ConvertPixels(2, h, img.format, img.bytes.data(), img.pitch, GUX_PIXELFORMAT_ARGB8888, out.data(), 8), 0);
        // Looks at the last pixel of the last row, which shows that the matrix chosen from the
        // height holds to the end of the image.
        EXPECT_EQ(out[2 * h - 1], h == 576 ? ARGB(254, 0, 0) : ARGB(255, 24, 0));
    }
}

// Every pixel takes the chroma of its pair (and, for 4:2:0, of its row pair): each output
// pixel must equal the one-pixel conversion of its own samples. The sizes cover odd
// widths and heights and the vector path's bulk and tail (widths of 32 and more).
TEST_F(YUVTest, SamplingOfEveryLayout)
{
    GUX_SetYUVConversionMode(GUX_YUV_CONVERSION_JPEG);
    const int sizes[][2] = { { 1, 1 }, { 3, 3 }, { 5, 2 }, { 33, 3 }, { 64, 4 }, { 70, 5 } };
    for (Uint32 f : kAllYUV) {
        for (auto [w, h] : sizes) {
            // The added amount makes the planar pitch odd for every width: 3 becomes 7 and 64
            // becomes 67. The chroma pitch then has to round up, to 4 and 34, and a converter that
            // took it from the width would read the wrong rows.
            Image img(f, w, h, w + 3 + (w & 1)); // a pitch wider than the row
            if (IsPacked(f)) {
                // Packed rows need up to two bytes per pixel plus rounding, so w + 3 would be too
                // short for the wider sizes. One spare group is added to the tight pitch instead.
                img = Image(f, w, h, (w + 1) / 2 * 4 + 4);
            }
            FillPattern(img, (unsigned)(w * 31 + h));
            const int pitch = w * 4 + 8;
            std::vector<Uint8> out((size_t)pitch * h);
            ASSERT_EQ(GUX_ConvertPixels(w, h, f, img.bytes.data(), img.pitch, GUX_PIXELFORMAT_ARGB8888, out.data(), pitch), 0)
                << GUX_GetError();
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int cy = img.ChromaRowOf(y);
                    Uint32 got;
                    // The output is a byte vector, so the pixel is copied out rather than read
                    // through a Uint32 pointer, which would break the aliasing rules.
                    std::memcpy(&got, &out[(size_t)y * pitch + x * 4], 4);
                    ASSERT_EQ(got, OnePixel(img.Y(x, y), img.U(x / 2, cy), img.V(x / 2, cy)))
                        << GUX_GetPixelFormatName(f) << " " << w << "x" << h << " at " << x << "," << y;
                }
            }
        }
    }
}

// The vector forms must give the plain forms' bytes for every input, layout and size;
// buffers are exactly as large as the image so that any overread shows under the sanitiser.
TEST_F(YUVTest, VectorFormsMatchPlainForms)
{
#ifdef GUX_YUV_HAVE_SSE2
    typedef void (*Func)(YUV_RGB_ARGS);
    // Pairs a plain form with its vector form. The bytes field is the size of one output pixel and
    // sets the stride of both result buffers.
    struct Pair {
        Func std_form, sse_form;
        int bytes;
    };
// Pastes the family prefix onto six destination layouts, always in the same order, so the index l
// in a failure message means the same layout for each family. The loop bound of 6 below must
// follow this list.
#define PAIRS(s)                                                                                                       \
    { s##_rgb565_std, s##_rgb565_sseu, 2 }, { s##_rgb24_std, s##_rgb24_sseu, 3 }, { s##_rgba_std, s##_rgba_sseu, 4 }, \
        { s##_bgra_std, s##_bgra_sseu, 4 }, { s##_argb_std, s##_argb_sseu, 4 }, { s##_abgr_std, s##_abgr_sseu, 4 }
    const Pair p420[] = { PAIRS(yuv420) }, p422[] = { PAIRS(yuv422) }, pnv[] = { PAIRS(yuvnv12) };
#undef PAIRS
    // Layouts that differ only in where their samples start share one table: YV12 and IYUV, NV12
    // and NV21, and the three packed ones. The difference reaches the functions through the Y, U
    // and V pointers alone.
    const struct {
        Uint32 format;
        const Pair *pairs;
    } families[] = { { GUX_PIXELFORMAT_YV12, p420 }, { GUX_PIXELFORMAT_IYUV, p420 }, { GUX_PIXELFORMAT_NV12, pnv },
                     { GUX_PIXELFORMAT_NV21, pnv },  { GUX_PIXELFORMAT_YUY2, p422 }, { GUX_PIXELFORMAT_UYVY, p422 },
                     { GUX_PIXELFORMAT_YVYU, p422 } };
    // The widths fall around multiples of 32: 31 is just short, 47 leaves a tail of 15 and 97
    // leaves one pixel. Heights 1, 3 and 5 end on a row that has no partner for its chroma.
    const int sizes[][2] = { { 31, 2 }, { 32, 1 }, { 32, 2 }, { 47, 3 }, { 64, 5 }, { 97, 4 } };
    for (const auto &fam : families) {
        for (auto [w, h] : sizes) {
            Image img(fam.format, w, h);
            FillPattern(img, (unsigned)(w + 7 * h));
            // Push the samples to the ends of the range, where 16-bit sums saturate.
            for (size_t i = 0; i < img.bytes.size(); i += 5) {
                img.bytes[i] = (i / 5) & 1 ? 255 : 0;
            }
            // Plane pointers as the converter gets them.
            const Uint8 *Y = &img.bytes[img.YIndex(0, 0)];
            const Uint8 *U = &img.bytes[img.CIndex(0, 0, true)];
            const Uint8 *V = &img.bytes[img.CIndex(0, 0, false)];
            const Uint32 ys = img.pitch;
            // The chroma stride depends on the family: the full pitch for packed rows, both
            // samples of each pair for NV12 and NV21, and one sample per pair for separate planes.
            // At pitch 31 the last two are 32 and 16.
            const Uint32 uvs = IsPacked(fam.format) ? img.pitch
                               : (fam.format == GUX_PIXELFORMAT_NV12 || fam.format == GUX_PIXELFORMAT_NV21)
                                   ? 2 * ((img.pitch + 1) / 2)
                                   : (img.pitch + 1) / 2;
            for (int type = 0; type < 3; ++type) {
                for (int l = 0; l < 6; ++l) {
                    const Pair &pr = fam.pairs[l];
                    // Rows are packed without padding, so with 31 pixels of 3 bytes the second row
                    // starts at byte 93. The vector forms therefore have to cope with unaligned
                    // rows.
                    const size_t stride = (size_t)w * pr.bytes;
                    std::vector<Uint8> a(stride * h), b(stride * h);
                    pr.std_form(w, h, Y, U, V, ys, uvs, a.data(), (Uint32)stride, (YCbCrType)type);
                    pr.sse_form(w, h, Y, U, V, ys, uvs, b.data(), (Uint32)stride, (YCbCrType)type);
                    ASSERT_EQ(a, b) << GUX_GetPixelFormatName(fam.format) << " layout " << l << " type " << type << " "
                                    << w << "x" << h;
                }
            }
        }
    }
#else
    GTEST_SKIP() << "no vector forms on this target";
#endif
}

// Each destination layout packs the same colour; read back through the format's own masks.
TEST_F(YUVTest, EveryDestinationFormat)
{
    const Uint32 formats[] = { GUX_PIXELFORMAT_RGB565,   GUX_PIXELFORMAT_RGB24,    GUX_PIXELFORMAT_RGB888,
                               GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_RGBX8888, GUX_PIXELFORMAT_RGBA8888,
                               GUX_PIXELFORMAT_BGR888,   GUX_PIXELFORMAT_ABGR8888, GUX_PIXELFORMAT_BGRX8888,
                               GUX_PIXELFORMAT_BGRA8888, GUX_PIXELFORMAT_RGB555,   GUX_PIXELFORMAT_BGR24 };
    GUX_SetYUVConversionMode(GUX_YUV_CONVERSION_JPEG);
    const Uint8 yv12[3] = { 81, 240, 90 }; // Y, V, U: (238, 13, 13) under JPEG
    for (Uint32 f : formats) {
        GUX_PixelFormat *fmt = GUX_AllocFormat(f);
        ASSERT_NE(fmt, nullptr);
        // Four bytes hold the widest format in the list, and a pitch of 4 is enough for each of
        // them with one pixel.
        Uint8 out[4] = { 0, 0, 0, 0 };
        ASSERT_EQ(GUX_ConvertPixels(1, 1, GUX_PIXELFORMAT_YV12, yv12, 1, f, out, 4), 0) << GUX_GetPixelFormatName(f);
        // The bytes are joined with the first as the lowest, which matches a native pixel value on
        // a little-endian machine.
        const Uint32 pixel = (Uint32)out[0] | (Uint32)out[1] << 8 | (Uint32)out[2] << 16 | (Uint32)out[3] << 24;
        Uint8 r, g, b, a;
        // Masks off bytes beyond the pixel. Four-byte formats need their own branch because
        // shifting a 32-bit value by 32 is undefined.
        GUX_GetRGBA(pixel & (fmt->BytesPerPixel == 4 ? 0xFFFFFFFFu : (1u << (8 * fmt->BytesPerPixel)) - 1), fmt, &r, &g, &b, &a);
        // Five-bit channels lose their low three bits, so 13 is stored as 1 and comes back near 8.
        // Formats with 8 bits per channel must match exactly.
        const int tol = fmt->BitsPerPixel <= 16 ? 8 : 0;
        EXPECT_NEAR(r, 238, tol) << GUX_GetPixelFormatName(f);
        EXPECT_NEAR(g, 13, tol) << GUX_GetPixelFormatName(f);
        EXPECT_NEAR(b, 13, tol) << GUX_GetPixelFormatName(f);
        EXPECT_EQ(a, 255) << GUX_GetPixelFormatName(f);
        GUX_FreeFormat(fmt);
    }
    // RGB565 bits exactly: (238 >> 3) << 11 | (13 >> 2) << 5 | 13 >> 3.
    Uint16 v565 = 0;
    ASSERT_EQ(GUX_ConvertPixels(1, 1, GUX_PIXELFORMAT_YV12, yv12, 1, GUX_PIXELFORMAT_RGB565, &v565, 2), 0);
    EXPECT_EQ(v565, (29 << 11) | (3 << 5) | 1);
}

Uint32 ToARGB(int r, int g, int b)
{
    return ARGB(r, g, b);
}

// The chroma results follow (int)(x + 0.5) + 128, where the cast truncates towards zero. JPEG blue
// has V = -0.0813 * 255 = -20.7, which becomes -20 and then 108. Its U would be 256 and is capped
// at 255.
TEST_F(YUVTest, RGBToYUVKnownValues)
{
    struct Case {
        GUX_YUV_CONVERSION_MODE mode;
        int r, g, b;
        Uint8 y, u, v;
    } cases[] = {
        { GUX_YUV_CONVERSION_JPEG, 0, 0, 255, 29, 255, 108 },
        { GUX_YUV_CONVERSION_JPEG, 255, 0, 0, 76, 86, 255 },
        { GUX_YUV_CONVERSION_BT601, 0, 0, 0, 16, 128, 128 },
        { GUX_YUV_CONVERSION_BT601, 255, 255, 255, 235, 128, 128 },
        { GUX_YUV_CONVERSION_BT709, 255, 255, 255, 235, 128, 128 },
        { GUX_YUV_CONVERSION_BT709, 0, 255, 0, 173, 43, 27 },
    };
    for (const Case &c : cases) {
        GUX_SetYUVConversionMode(c.mode);
        const Uint32 px = ToARGB(c.r, c.g, c.b);
        // A single pixel still fills a whole YUY2 group, in the order Y0, U, Y1, V.
        Uint8 yuy2[4];
        ASSERT_EQ(GUX_ConvertPixels(1, 1, GUX_PIXELFORMAT_ARGB8888, &px, 4, GUX_PIXELFORMAT_YUY2, yuy2, 4), 0);
        EXPECT_EQ(yuy2[0], c.y) << c.mode << " " << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(yuy2[2], c.y); // the odd last pixel repeats its Y
        EXPECT_EQ(yuy2[1], c.u);
        EXPECT_EQ(yuy2[3], c.v);
    }
}

// Chroma of a 3x3 image: the 2x2 block averages four pixels, the last column its vertical
// pair, the last row its horizontal pair, the corner stands alone (sums shifted down).
TEST_F(YUVTest, RGBToPlanarChromaAverages)
{
    GUX_SetYUVConversionMode(GUX_YUV_CONVERSION_JPEG);
    const Uint32 src[9] = { ToARGB(0, 0, 0),   ToARGB(0, 0, 101), ToARGB(0, 0, 40),
                            ToARGB(0, 0, 200), ToARGB(0, 0, 255), ToARGB(0, 0, 61),
                            ToARGB(0, 0, 10),  ToARGB(0, 0, 21),  ToARGB(0, 0, 250) };
    // Blue alone gives U = (int)(0.5 b + 0.5) + 128 (capped at 255) under JPEG.
    auto U = [](int b) { return std::min(255, (int)(0.5f * (float)b + 0.5f) + 128); };
    // Blocks are listed left to right, then top to bottom, matching i % 2 and i / 2 below. The
    // second one tells a shift from rounding: 101 >> 1 is 50 and gives U 153, while 51 would give
    // 154.
    const int blue[4] = { (0 + 101 + 200 + 255) >> 2, (40 + 61) >> 1, (10 + 21) >> 1, 250 };
    for (Uint32 f : kPlanar) {
        Image img(f, 3, 3);
        ASSERT_EQ(GUX_ConvertPixels(3, 3, GUX_PIXELFORMAT_ARGB8888, src, 12, f, img.bytes.data(), img.pitch), 0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(img.U(i % 2, i / 2), U(blue[i])) << GUX_GetPixelFormatName(f) << " block " << i;
        }
        // Luma comes from the pixel itself and is never averaged. The product 0.114 * 250 + 0.5
        // lands on the edge of 29, so the expected value is computed in float instead of being
        // written as a number.
        EXPECT_EQ(img.Y(2, 2), (Uint8)(int)(0.1140f * 250.0f + 0.5f));
    }
}

// Packed destinations average each pixel pair's colour into the group's chroma.
TEST_F(YUVTest, RGBToPackedPairs)
{
    GUX_SetYUVConversionMode(GUX_YUV_CONVERSION_JPEG);
    const Uint32 src[3] = { ToARGB(0, 0, 100), ToARGB(0, 0, 201), ToARGB(0, 0, 30) };
    for (Uint32 f : kPacked) {
        Image img(f, 3, 1);
        ASSERT_EQ(GUX_ConvertPixels(3, 1, GUX_PIXELFORMAT_ARGB8888, src, 12, f, img.bytes.data(), img.pitch), 0);
        // The pair sums to 301, which shifts down to 150 and gives U 203; rounding up to 151 would
        // give 204. The third pixel has no partner, so its group takes the chroma of 30 alone.
        EXPECT_EQ(img.U(0, 0), (int)(0.5f * 150 + 0.5f) + 128) << GUX_GetPixelFormatName(f);
        EXPECT_EQ(img.U(1, 0), (int)(0.5f * 30 + 0.5f) + 128);
        EXPECT_EQ(img.Y(2, 0), img.bytes[img.YIndex(2, 0) + 2]); // the unused Y1 repeats Y0
    }
}

// RGB -> YUV -> RGB of an image whose colour is constant over each 2x2 block, so that no
// chroma is lost to subsampling: every channel comes back within the rounding of both ways
// (half a step of Y and of chroma, the floor of the fixed point and its 6-bit factors).
TEST_F(YUVTest, RoundTripWithinRounding)
{
    const GUX_YUV_CONVERSION_MODE modes[] = { GUX_YUV_CONVERSION_JPEG, GUX_YUV_CONVERSION_BT601, GUX_YUV_CONVERSION_BT709 };
    // Both sizes must stay even, because the fill below writes whole 2x2 blocks. Width 38 goes
    // past 32, leaving 6 pixels for a tail.
    const int w = 38, h = 6;
    std::vector<Uint32> src(w * h);
    srand(5);
    for (int by = 0; by < h; by += 2) {
        for (int bx = 0; bx < w; bx += 2) {
            // Keep away from where video range clamps, which no round trip can undo.
            const Uint32 c = ToARGB(20 + rand() % 216, 20 + rand() % 216, 20 + rand() % 216);
            src[by * w + bx] = src[by * w + bx + 1] = src[(by + 1) * w + bx] = src[(by + 1) * w + bx + 1] = c;
        }
    }
    for (GUX_YUV_CONVERSION_MODE mode : modes) {
        GUX_SetYUVConversionMode(mode);
        for (Uint32 f : kAllYUV) {
            Image img(f, w, h);
            ASSERT_EQ(GUX_ConvertPixels(w, h, GUX_PIXELFORMAT_ARGB8888, src.data(), w * 4, f, img.bytes.data(), img.pitch), 0);
            std::vector<Uint32> back(w * h);
            ASSERT_EQ(GUX_ConvertPixels(w, h, f, img.bytes.data(), img.pitch, GUX_PIXELFORMAT_ARGB8888, back.data(), w * 4), 0);
            for (int i = 0; i < w * h; ++i) {
                // Compares blue, green and red in turn; alpha is left out because YUV does not
                // carry it.
                for (int shift : { 0, 8, 16 }) {
                    const int a = (src[i] >> shift) & 0xFF, b = (back[i] >> shift) & 0xFF;
                    ASSERT_LE(std::abs(a - b), 4) << GUX_GetPixelFormatName(f) << " mode " << mode << " pixel " << i;
                }
            }
        }
    }
}

// Any YUV layout to any other and back to YV12 gives the original bytes when chroma is
// the same on both rows of each pair (as it is for an image that started planar).
// Widths past 30 take the vector steps as well as the byte-wise tails.
TEST_F(YUVTest, YUVToYUVEveryPair)
{
    for (const int w : { 5, 37, 66 }) {
    const int h = 3;
    Image orig(GUX_PIXELFORMAT_YV12, w, h);
    FillPattern(orig, 11 + w);
    const int packed = (w + 1) / 2 * 4;
    for (Uint32 a : kAllYUV) {
        for (Uint32 b : kAllYUV) {
            // The middle image has a wider pitch than the next, so each leg must step source and
            // destination rows separately. At width 5 a planar source at pitch 7 has chroma rows
            // of 4 bytes against 3 in a tight destination.
            Image ia(a, w, h, IsPacked(a) ? packed + 4 : w + 2), ib(b, w, h, IsPacked(b) ? packed : w),
                back(GUX_PIXELFORMAT_YV12, w, h);
            ASSERT_EQ(GUX_ConvertPixels(w, h, orig.format, orig.bytes.data(), orig.pitch, a, ia.bytes.data(), ia.pitch), 0)
                << GUX_GetError();
            ASSERT_EQ(GUX_ConvertPixels(w, h, a, ia.bytes.data(), ia.pitch, b, ib.bytes.data(), ib.pitch), 0) << GUX_GetError();
            ASSERT_EQ(GUX_ConvertPixels(w, h, b, ib.bytes.data(), ib.pitch, back.format, back.bytes.data(), back.pitch), 0);
            // Whole buffers can be compared because a YV12 image at its tight pitch has no
            // padding, even for an odd width.
            EXPECT_EQ(back.bytes, orig.bytes) << GUX_GetPixelFormatName(a) << " -> " << GUX_GetPixelFormatName(b);
            if (IsPacked(b)) {
                // An odd last column repeats its Y in the group's second slot.
                if (w & 1) {
                    EXPECT_EQ(ib.bytes[ib.YIndex(w - 1, 0) + 2], orig.Y(w - 1, 0));
                }
            }
        }
    }
    }
}

// Both averages shift down: 31 >> 1 is 15 for U and 33 >> 1 is 16 for V, where rounding up would
// give 16 and 17. The first two rows share one chroma row, and the third has no partner.
TEST_F(YUVTest, PackedToPlanarAveragesRowPairs)
{
    Image src(GUX_PIXELFORMAT_YUY2, 2, 3);
    const Uint8 us[3] = { 10, 21, 200 };
    for (int y = 0; y < 3; ++y) {
        src.U(0, y) = us[y];
        src.V(0, y) = (Uint8)(us[y] + 1);
    }
    for (Uint32 f : kPlanar) {
        Image dst(f, 2, 3);
        ASSERT_EQ(GUX_ConvertPixels(2, 3, src.format, src.bytes.data(), src.pitch, f, dst.bytes.data(), dst.pitch), 0);
        EXPECT_EQ(dst.U(0, 0), (10 + 21) >> 1) << GUX_GetPixelFormatName(f);
        EXPECT_EQ(dst.V(0, 0), (11 + 22) >> 1);
        EXPECT_EQ(dst.U(0, 1), 200); // the odd last row keeps its own chroma
    }
}

TEST_F(YUVTest, InPlace)
{
    for (const int w : { 5, 35 }) {
    const int h = 3;
    // Both layouts of a case take the same number of bytes at the tight pitch, which the size
    // check below confirms; without that the result could not fit in the source buffer.
    struct Case {
        Uint32 from, to;
    } cases[] = {
        { GUX_PIXELFORMAT_YV12, GUX_PIXELFORMAT_IYUV }, { GUX_PIXELFORMAT_NV12, GUX_PIXELFORMAT_NV21 },
        { GUX_PIXELFORMAT_YV12, GUX_PIXELFORMAT_NV12 }, { GUX_PIXELFORMAT_NV21, GUX_PIXELFORMAT_IYUV },
        { GUX_PIXELFORMAT_YUY2, GUX_PIXELFORMAT_UYVY }, { GUX_PIXELFORMAT_YVYU, GUX_PIXELFORMAT_YUY2 },
    };
    for (const Case &c : cases) {
        Image img(c.from, w, h);
        FillPattern(img, 3);
        Image expected(c.to, w, h);
        // The separate conversion has to run first, since the in-place one overwrites the source
        // it is compared against.
        ASSERT_EQ(GUX_ConvertPixels(w, h, c.from, img.bytes.data(), img.pitch, c.to, expected.bytes.data(), expected.pitch), 0);
        ASSERT_EQ(img.bytes.size(), expected.bytes.size());
        ASSERT_EQ(GUX_ConvertPixels(w, h, c.from, img.bytes.data(), img.pitch, c.to, img.bytes.data(), img.pitch), 0)
            << GUX_GetError();
        EXPECT_EQ(img.bytes, expected.bytes) << GUX_GetPixelFormatName(c.from) << " -> " << GUX_GetPixelFormatName(c.to)
                                             << " width " << w;
    }
    }
    Image img(GUX_PIXELFORMAT_YV12, 4, 4);
    // A 4x4 YV12 image holds 24 bytes and YUY2 at pitch 8 needs 32, so this pair must be refused
    // before anything is written.
    EXPECT_EQ(GUX_ConvertPixels(4, 4, img.format, img.bytes.data(), 4, GUX_PIXELFORMAT_YUY2, img.bytes.data(), 8), -1);
    EXPECT_STREQ(GUX_GetError(), "Can't change YUV plane types in-place");
    Image same(GUX_PIXELFORMAT_NV12, 4, 2);
    FillPattern(same, 9);
    const std::vector<Uint8> before = same.bytes;
    // Converting a format to itself in the same buffer must succeed and leave the bytes as they
    // are.
    EXPECT_EQ(GUX_ConvertPixels(4, 2, same.format, same.bytes.data(), 4, same.format, same.bytes.data(), 4), 0);
    EXPECT_EQ(same.bytes, before);
}

TEST_F(YUVTest, SameFormatCopyHonoursPitches)
{
    for (Uint32 f : kAllYUV) {
        // Source and destination pitches differ, and so do their chroma pitches: 8 gives 4 and 6
        // gives 3 for the planar layouts. Copying the buffer as one block would therefore misplace
        // every row after the first.
        Image src(f, 5, 3, IsPacked(f) ? 14 : 8);
        FillPattern(src, 21);
        Image dst(f, 5, 3, IsPacked(f) ? 12 : 6);
        ASSERT_EQ(GUX_ConvertPixels(5, 3, f, src.bytes.data(), src.pitch, f, dst.bytes.data(), dst.pitch), 0);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                ASSERT_EQ(dst.Y(x, y), src.Y(x, y)) << GUX_GetPixelFormatName(f);
            }
        }
        for (int cy = 0; cy < src.ChromaRows(); ++cy) {
            // Three chroma columns cover a width of 5. Samples are compared one by one because the
            // buffers differ in padding and size.
            for (int cx = 0; cx < 3; ++cx) {
                ASSERT_EQ(dst.U(cx, cy), src.U(cx, cy)) << GUX_GetPixelFormatName(f);
                ASSERT_EQ(dst.V(cx, cy), src.V(cx, cy)) << GUX_GetPixelFormatName(f);
            }
        }
    }
}

// Converts once directly and once in two explicit steps through ARGB8888, then requires equal
// results. This checks that the routes agree, not that the colours are right, which other tests
// cover.
TEST_F(YUVTest, OtherDestinationsGoThroughARGB)
{
    Image img(GUX_PIXELFORMAT_NV12, 7, 3);
    FillPattern(img, 4);
    std::vector<Uint32> argb(21);
    ASSERT_EQ(GUX_ConvertPixels(7, 3, img.format, img.bytes.data(), img.pitch, GUX_PIXELFORMAT_ARGB8888, argb.data(), 28), 0);
    std::vector<Uint16> expected(21), got(21);
    ASSERT_EQ(GUX_ConvertPixels(7, 3, GUX_PIXELFORMAT_ARGB8888, argb.data(), 28, GUX_PIXELFORMAT_RGB555, expected.data(), 14), 0);
    ASSERT_EQ(GUX_ConvertPixels(7, 3, img.format, img.bytes.data(), img.pitch, GUX_PIXELFORMAT_RGB555, got.data(), 14), 0);
    EXPECT_EQ(got, expected);

    // And an RGB source other than ARGB8888 reaches YUV the same way.
    Image a(GUX_PIXELFORMAT_IYUV, 7, 3), b(GUX_PIXELFORMAT_IYUV, 7, 3);
    // The RGB555 pixels from the first half become the source here, so the order of the two halves
    // matters.
    ASSERT_EQ(GUX_ConvertPixels(7, 3, GUX_PIXELFORMAT_RGB555, got.data(), 14, a.format, a.bytes.data(), a.pitch), 0);
    std::vector<Uint32> widened(21);
    ASSERT_EQ(GUX_ConvertPixels(7, 3, GUX_PIXELFORMAT_RGB555, got.data(), 14, GUX_PIXELFORMAT_ARGB8888, widened.data(), 28), 0);
    ASSERT_EQ(GUX_ConvertPixels(7, 3, GUX_PIXELFORMAT_ARGB8888, widened.data(), 28, b.format, b.bytes.data(), b.pitch), 0);
    EXPECT_EQ(a.bytes, b.bytes);
}

TEST_F(YUVTest, ErrorsWriteNothing)
{
    // The name is copied into a std::string so that it can be joined into the expected messages
    // below.
    const std::string oes = GUX_GetPixelFormatName(GUX_PIXELFORMAT_EXTERNAL_OES);
    std::vector<Uint8> src(64, 0x80), dst(64, 0xAB);
    // The fields sf and sp are the source format and pitch, df and dp those of the destination.
    // Packed minimums round up to a whole group, so width 3 needs 8 bytes and width 5 needs 12. A
    // negative pitch counts as too small, and the pitch messages end in a newline that is part of
    // the comparison.
    struct Case {
        int w, h;
        Uint32 sf;
        int sp;
        Uint32 df;
        int dp;
        GUX_YUV_CONVERSION_MODE mode;
        std::string message;
    } cases[] = {
        { 4, 2, GUX_PIXELFORMAT_ARGB8888, 16, GUX_PIXELFORMAT_YUY2, 7, GUX_YUV_CONVERSION_BT601,
          "Destination pitch is too small, expected at least 8\n" },
        { 3, 2, GUX_PIXELFORMAT_ARGB8888, 12, GUX_PIXELFORMAT_UYVY, 6, GUX_YUV_CONVERSION_BT601,
          "Destination pitch is too small, expected at least 8\n" },
        { 4, 2, GUX_PIXELFORMAT_ARGB8888, 16, GUX_PIXELFORMAT_YV12, 3, GUX_YUV_CONVERSION_BT601,
          "Destination pitch is too small, expected at least 4\n" },
        { 4, 2, GUX_PIXELFORMAT_ARGB8888, 12, GUX_PIXELFORMAT_YV12, 4, GUX_YUV_CONVERSION_BT601,
          "Source pitch is too small, expected at least 16\n" },
        { 4, 2, GUX_PIXELFORMAT_RGB565, 6, GUX_PIXELFORMAT_NV12, 4, GUX_YUV_CONVERSION_BT601,
          "Source pitch is too small, expected at least 8\n" },
        { 4, 2, GUX_PIXELFORMAT_NV21, 3, GUX_PIXELFORMAT_ARGB8888, 16, GUX_YUV_CONVERSION_BT601,
          "Source pitch is too small, expected at least 4\n" },
        { 5, 2, GUX_PIXELFORMAT_YVYU, 10, GUX_PIXELFORMAT_RGB24, 15, GUX_YUV_CONVERSION_BT601,
          "Source pitch is too small, expected at least 12\n" },
        { 4, 2, GUX_PIXELFORMAT_YV12, 4, GUX_PIXELFORMAT_RGB24, 11, GUX_YUV_CONVERSION_BT601,
          "Destination pitch is too small, expected at least 12\n" },
        { 4, 2, GUX_PIXELFORMAT_YV12, 4, GUX_PIXELFORMAT_RGB555, -8, GUX_YUV_CONVERSION_BT601,
          "Destination pitch is too small, expected at least 8\n" },
        { 4, 2, GUX_PIXELFORMAT_YV12, 4, GUX_PIXELFORMAT_YUY2, 4, GUX_YUV_CONVERSION_BT601,
          "Destination pitch is too small, expected at least 8\n" },
        { 2, 2, GUX_PIXELFORMAT_YV12, 2, GUX_PIXELFORMAT_ARGB8888, 8, (GUX_YUV_CONVERSION_MODE)7,
          "Unexpected YUV conversion mode" },
        { 2, 2, GUX_PIXELFORMAT_ARGB8888, 8, GUX_PIXELFORMAT_YV12, 2, (GUX_YUV_CONVERSION_MODE)-1,
          "Unexpected YUV conversion mode" },
        { 2, 2, GUX_PIXELFORMAT_ARGB8888, 8, GUX_PIXELFORMAT_EXTERNAL_OES, 8, GUX_YUV_CONVERSION_BT601,
          "Unsupported YUV destination format: " + oes },
        { 2, 2, GUX_PIXELFORMAT_EXTERNAL_OES, 8, GUX_PIXELFORMAT_ARGB8888, 8, GUX_YUV_CONVERSION_BT601,
          "GetYUVPlanes(): Unsupported YUV format: " + oes },
        { 2, 2, GUX_PIXELFORMAT_EXTERNAL_OES, 8, GUX_PIXELFORMAT_YV12, 2, GUX_YUV_CONVERSION_BT601,
          "GUX_ConvertPixels_YUV_to_YUV: Unsupported YUV conversion: " + oes + " -> GUX_PIXELFORMAT_YV12" },
        { 2, 2, GUX_PIXELFORMAT_EXTERNAL_OES, 8, GUX_PIXELFORMAT_EXTERNAL_OES, 8, GUX_YUV_CONVERSION_BT601,
          "GUX_ConvertPixels_YUV_to_YUV_Copy: Unsupported YUV format: " + oes },
    };
    for (const Case &c : cases) {
        // The setter is given the invalid modes 7 and -1 as well; the error is expected from the
        // conversion that follows.
        GUX_SetYUVConversionMode(c.mode);
        EXPECT_EQ(GUX_ConvertPixels(c.w, c.h, c.sf, src.data(), c.sp, c.df, dst.data(), c.dp), -1) << c.message;
        EXPECT_EQ(GUX_GetError(), c.message);
        // The destination is shared by all cases and never refilled, so one stray write would also
        // fail each later case.
        EXPECT_EQ(dst, std::vector<Uint8>(64, 0xAB)) << c.message;
    }
}

} // namespace
