// Surface drawing primitives and rotation: line shapes and end points, blend arithmetic per layout, clipping, format errors, quarter-turn mapping.
#include "GUX.h"
#include "render/software/GUX_draw.h"
#include "render/software/GUX_rotate.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>
#include <string>
#include <utility>

namespace {

// Checks line, point, fill, blend and rotation functions by comparing raw pixel values on small
// surfaces with values worked out by hand. The usual path is to create a surface, wrap it in an
// owner that frees it at the end of the scope, call one drawing function, then read the memory
// back directly, either pixel by pixel or as a set of touched coordinates. That set treats a
// nonzero pixel as drawn, so the tests rely on a new surface starting at zero and on drawing with
// a nonzero value. The table-driven drawing tests build a new surface for each case, so no result
// depends on an earlier one.
struct SurfacePtr
{
    // Owned by this object and freed in its destructor, so one surface belongs to one wrapper and
    // must not be freed by hand as well.
    GUX_Surface *s;
    explicit SurfacePtr(GUX_Surface *surface) : s(surface) {}
    ~SurfacePtr() { GUX_FreeSurface(s); }
    GUX_Surface *operator->() const { return s; }
    // The implicit conversion lets a wrapped surface be passed straight to the C functions. The
    // call only borrows it; ownership stays here.
    operator GUX_Surface *() const { return s; }
};

// The polyline test loops to a fixed 8 in both directions, and the expected line ends at x = 7
// assume the same size, so a change of the defaults means changing those numbers too.
GUX_Surface *Make(Uint32 format, int w = 8, int h = 8)
{
    return GUX_CreateRGBSurfaceWithFormat(0, w, h, 0, format);
}

// Returns the stored value without any channel decoding. The default branch reads four bytes, so a
// 3-byte pixel comes back with a byte of its neighbour; callers using such a format must assemble
// the bytes themselves. Coordinates are not checked.
Uint32 Get(GUX_Surface *s, int x, int y)
{
    // The pitch counts bytes and may be larger than width times pixel size, so the address is
    // worked out on a byte pointer before the cast to the pixel type.
    const Uint8 *p = static_cast<const Uint8 *>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return *reinterpret_cast<const Uint16 *>(p);
    default:
        return *reinterpret_cast<const Uint32 *>(p);
    }
}

// Counterpart of Get with the same address arithmetic. The value is cut down to the pixel size,
// and the default branch writes four bytes, which would spill into the next pixel of a 3-byte
// format.
void Set(GUX_Surface *s, int x, int y, Uint32 v)
{
    Uint8 *p = static_cast<Uint8 *>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        *p = static_cast<Uint8>(v);
        break;
    case 2:
        *reinterpret_cast<Uint16 *>(p) = static_cast<Uint16>(v);
        break;
    default:
        *reinterpret_cast<Uint32 *>(p) = v;
        break;
    }
}

using Pixels = std::set<std::pair<int, int>>;

// Collects coordinates rather than colours. Because the result is an ordered set, the direction in
// which a line was plotted makes no difference to a comparison.
Pixels Drawn(GUX_Surface *s)
{
    Pixels out;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if (Get(s, x, y) != 0) {
                out.insert({x, y});
            }
        }
    }
    return out;
}

// The cases cover a shallow slope, a steep one, reversed end points, a diagonal, a single point, a
// line cut at both sides and one wholly outside, which must still return 0. For (0,0)-(3,1) the
// row changes halfway, giving two pixels on row 0 and two on row 1.
TEST(DrawLine, ShapesPlotTheExpectedPixelsOnEveryPixelSize)
{
    struct Case {
        int x1, y1, x2, y2;
        Pixels want;
    };
    const Case cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {5, 2, 1, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {2, 5, 2, 3, {{2, 3}, {2, 4}, {2, 5}}},
        {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
        {4, 4, 4, 4, {{4, 4}}},
        {-5, 1, 20, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
        {-5, -5, -1, -1, {}},
    };
    // One format each with 1, 2 and 4 bytes per pixel. The drawn value 0xFF is a raw pixel value
    // and stays nonzero in each of them, which Drawn needs.
    for (Uint32 format : {GUX_PIXELFORMAT_RGB332, GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_ARGB8888}) {
        for (const Case &c : cases) {
            SurfacePtr s(Make(format));
            ASSERT_EQ(GUX_DrawLine(s, c.x1, c.y1, c.x2, c.y2, 0xFF), 0) << GUX_GetError();
            EXPECT_EQ(Drawn(s), c.want) << GUX_GetPixelFormatName(format) << " (" << c.x1 << "," << c.y1 << ")-(" << c.x2
                                        << "," << c.y2 << ")";
        }
    }
}

// Joined segments must not touch their common corner twice, because a blended corner would then
// come out brighter than the rest of the path.
TEST(DrawLine, PolylinesDrawSharedCornersOnce)
{
    // Adding 10 per visit shows any pixel drawn twice.
    struct Case {
        std::vector<GUX_Point> points;
        int drawn;
    };
    // In the first case the horizontal run gives 6 pixels and the vertical one 5 more, 11 in
    // total. The closed triangle gives 5 + 4 + 3 = 12: its last segment shares both ends with
    // earlier ones, so the starting point must not be drawn again either.
    const Case cases[] = {
        {{{0, 0}, {5, 0}, {5, 5}}, 11},
        {{{0, 0}, {4, 0}, {4, 4}, {0, 0}}, 12},
        {{{1, 1}, {6, 6}}, 6},
    };
    for (const Case &c : cases) {
        SurfacePtr s(Make(GUX_PIXELFORMAT_RGB888));
        // Alpha 255 leaves the added 10 unscaled, so one visit gives 0x0A in each channel and a
        // second would give 0x14.
        ASSERT_EQ(GUX_BlendLines(s, c.points.data(), static_cast<int>(c.points.size()), GUX_BLENDMODE_ADD, 10, 10, 10, 255), 0);
        int drawn = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const Uint32 v = Get(s, x, y);
                if (v) {
                    ++drawn;
                    EXPECT_EQ(v, 0x0A0A0Au) << "pixel " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(drawn, c.drawn);

        // Written pixels show the same set.
        SurfacePtr d(Make(GUX_PIXELFORMAT_RGB888));
        ASSERT_EQ(GUX_DrawLines(d, c.points.data(), static_cast<int>(c.points.size()), 0xFFFFFF), 0);
        // Plain and blended polylines must agree on coverage; s still holds the blended result
        // from above.
        EXPECT_EQ(Drawn(d), Drawn(s));
    }
}

// The clip covers x and y from 2 to 5. The first segment crosses it on row 3, while the second, at
// x = 7, lies outside. The shared corner (7,3) is outside too, so leaving out a shared end must
// not cost the visible pixel (5,3).
TEST(DrawLine, ClippedSegmentsStillReachTheClipEdge)
{
    SurfacePtr s(Make(GUX_PIXELFORMAT_RGB888));
    const GUX_Rect clip = {2, 2, 4, 4};
    GUX_SetClipRect(s, &clip);
    const GUX_Point points[] = {{0, 3}, {7, 3}, {7, 7}};
    ASSERT_EQ(GUX_DrawLines(s, points, 3, 1), 0);
    EXPECT_EQ(Drawn(s), (Pixels{{2, 3}, {3, 3}, {4, 3}, {5, 3}}));
    // Points outside the clip count as success and leave no mark, even in a mode that overwrites.
    ASSERT_EQ(GUX_DrawPoint(s, 1, 1, 1), 0);
    ASSERT_EQ(GUX_BlendPoint(s, 6, 6, GUX_BLENDMODE_NONE, 1, 1, 1, 1), 0);
    // The rectangle covers 0 to 2 in both directions and meets the clip in the single pixel (2,2),
    // the one addition to the expected set below.
    const GUX_Rect fill = {0, 0, 3, 3};
    ASSERT_EQ(GUX_BlendFillRect(s, &fill, GUX_BLENDMODE_NONE, 0, 0, 1, 0), 0);
    EXPECT_EQ(Drawn(s), (Pixels{{2, 2}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}));
}

// Runs each case through a point, a line and a fill, so that the three code paths cannot drift
// apart in rounding, clamping or channel order.
TEST(Blend, ArithmeticPerModeAndLayoutAgreesAcrossPrimitives)
{
    struct Case {
        Uint32 format;
        GUX_BlendMode mode;
        Uint8 r, g, b, a;
        // Raw pixel values in the layout of the case's format, before and after the blend.
        Uint32 dst, want;
    };
    // In the first row red becomes 255 * 128 / 255 = 128 (0x80) and blue keeps 255 * 127 / 255 =
    // 127 (0x7F). Adding 200 to 0x64 would be 300 and stops at 0xFF. With alpha 128, 200
    // contributes 100 and 0x10 + 0x64 gives 0x74. Modulation ignores the source alpha, addition
    // keeps the destination alpha, and the overwriting mode stores the given alpha.
    const Case cases[] = {
        {GUX_PIXELFORMAT_RGB888, GUX_BLENDMODE_BLEND, 255, 0, 0, 128, 0x0000FF, 0x80007F},
        {GUX_PIXELFORMAT_RGB888, GUX_BLENDMODE_ADD, 200, 0, 0, 255, 0x640000, 0xFF0000},
        {GUX_PIXELFORMAT_RGB888, GUX_BLENDMODE_ADD, 200, 100, 0, 128, 0x100000, 0x743200},
        {GUX_PIXELFORMAT_RGB888, GUX_BLENDMODE_MOD, 128, 255, 0, 7, 0xFFFFFF, 0x80FF00},
        {GUX_PIXELFORMAT_RGB888, GUX_BLENDMODE_NONE, 1, 2, 3, 4, 0xFFFFFF, 0x010203},
        {GUX_PIXELFORMAT_ARGB8888, GUX_BLENDMODE_BLEND, 255, 0, 0, 128, 0xFF0000FF, 0xFF80007F},
        {GUX_PIXELFORMAT_ARGB8888, GUX_BLENDMODE_BLEND, 255, 0, 0, 128, 0x00000000, 0x80800000},
        {GUX_PIXELFORMAT_ARGB8888, GUX_BLENDMODE_ADD, 10, 0, 0, 255, 0x40000000, 0x400A0000},
        {GUX_PIXELFORMAT_ARGB8888, GUX_BLENDMODE_NONE, 1, 2, 3, 4, 0xFFFFFFFF, 0x04010203},
        {GUX_PIXELFORMAT_ABGR8888, GUX_BLENDMODE_BLEND, 255, 0, 0, 128, 0x00FF0000, 0x807F0080},
        {GUX_PIXELFORMAT_BGR888, GUX_BLENDMODE_MOD, 128, 255, 0, 255, 0xFFFFFF, 0x00FF80},
        // 5- and 6-bit channels are widened before and truncated after.
        {GUX_PIXELFORMAT_RGB565, GUX_BLENDMODE_BLEND, 255, 255, 255, 255, 0x0000, 0xFFFF},
        {GUX_PIXELFORMAT_RGB565, GUX_BLENDMODE_MOD, 128, 128, 128, 255, 0xFFFF, 0x8410},
        {GUX_PIXELFORMAT_RGB555, GUX_BLENDMODE_ADD, 8, 8, 8, 255, 0x0000, 0x0421},
        {GUX_PIXELFORMAT_ARGB4444, GUX_BLENDMODE_NONE, 0xF0, 0x80, 0x10, 0x40, 0xFFFF, 0x4F81},
        // 3-byte pixels are given in memory order, first byte lowest.
        {GUX_PIXELFORMAT_RGB24, GUX_BLENDMODE_ADD, 1, 2, 3, 255, 0x302010, 0x332211},
    };
    for (const Case &c : cases) {
        const std::string name = GUX_GetPixelFormatName(c.format);
        // Lines are refused for 1- and 3-byte formats, as the refusal test below checks, so those
        // formats skip primitive 1.
        const bool lines = GUX_BYTESPERPIXEL(c.format) == 2 || GUX_BYTESPERPIXEL(c.format) == 4;
        for (int primitive = 0; primitive < 3; ++primitive) {
            if (primitive == 1 && !lines) {
                continue;
            }
            // Two pixels wide because Get reads four bytes at pixel 0 even for the 3-byte format;
            // a row of 2 * 3 = 6 bytes holds that read.
            SurfacePtr s(Make(c.format, 2, 1));
            // Set would write four bytes here, so the 3-byte pixel is stored byte by byte with the
            // lowest byte of dst first.
            if (c.format == GUX_PIXELFORMAT_RGB24) {
                Uint8 *p = static_cast<Uint8 *>(s->pixels);
                p[0] = c.dst & 0xFF;
                p[1] = (c.dst >> 8) & 0xFF;
                p[2] = (c.dst >> 16) & 0xFF;
            } else {
                Set(s, 0, 0, c.dst);
            }
            const GUX_Rect one = {0, 0, 1, 1};
            int status = 0;
            switch (primitive) {
            case 0:
                status = GUX_BlendPoint(s, 0, 0, c.mode, c.r, c.g, c.b, c.a);
                break;
            case 1:
                // A line whose ends coincide draws one pixel, which makes it comparable with the
                // point and the 1 x 1 fill.
                status = GUX_BlendLine(s, 0, 0, 0, 0, c.mode, c.r, c.g, c.b, c.a);
                break;
            default:
                status = GUX_BlendFillRect(s, &one, c.mode, c.r, c.g, c.b, c.a);
                break;
            }
            ASSERT_EQ(status, 0) << name << ": " << GUX_GetError();
            Uint32 got = Get(s, 0, 0);
            // Replaces the four-byte value from Get with the three bytes that belong to the pixel,
            // in the order used for storing.
            if (c.format == GUX_PIXELFORMAT_RGB24) {
                const Uint8 *p = static_cast<const Uint8 *>(s->pixels);
                got = p[0] | (p[1] << 8) | (p[2] << 16);
            }
            EXPECT_EQ(got, c.want) << name << " mode " << c.mode << " primitive " << primitive;
        }
    }
}

TEST(Blend, FillCoversOnlyTheClippedRectangle)
{
    SurfacePtr s(Make(GUX_PIXELFORMAT_RGB888));
    // The first rectangle spans x -2 to 1 and y -2 to 0, leaving (0,0) and (1,0). The second is
    // cut to the 2 x 2 corner at (6,6). The third has width 0 and draws nothing, yet must not make
    // the call fail.
    const GUX_Rect rects[] = {{-2, -2, 4, 3}, {6, 6, 10, 10}, {3, 3, 0, 5}};
    ASSERT_EQ(GUX_BlendFillRects(s, rects, 3, GUX_BLENDMODE_ADD, 1, 1, 1, 255), 0);
    EXPECT_EQ(Drawn(s), (Pixels{{0, 0}, {1, 0}, {6, 6}, {7, 6}, {6, 7}, {7, 7}}));
}

TEST(Draw, UnsupportedSurfacesAreRefused)
{
    SurfacePtr rgb24(Make(GUX_PIXELFORMAT_RGB24));
    SurfacePtr index8(Make(GUX_PIXELFORMAT_INDEX8));
    SurfacePtr index4(Make(GUX_PIXELFORMAT_INDEX4MSB));
    const GUX_Point pt = {0, 0};
    const GUX_Rect rc = {0, 0, 1, 1};
    struct Case {
        // Stored as a callable so that the call happens inside the loop, after the error text was
        // cleared. The lambdas refer to the surfaces above, which outlive the table.
        std::function<int()> call;
        const char *message;
    };
    const GUX_BlendMode B = GUX_BLENDMODE_BLEND;
    // The exact texts matter: some entry points put their own name in front of the NULL message
    // and others do not, and a 3-byte surface gets a different message from DrawPoint than a 4-bit
    // one.
    const Case cases[] = {
        {[&] { return GUX_DrawPoint(nullptr, 0, 0, 0); }, "Passed NULL destination surface"},
        {[&] { return GUX_DrawPoints(nullptr, &pt, 1, 0); }, "Passed NULL destination surface"},
        {[&] { return GUX_DrawLine(nullptr, 0, 0, 1, 1, 0); }, "GUX_DrawLine(): Passed NULL destination surface"},
        {[&] { return GUX_DrawLines(nullptr, &pt, 1, 0); }, "GUX_DrawLines(): Passed NULL destination surface"},
        {[&] { return GUX_BlendPoint(nullptr, 0, 0, B, 0, 0, 0, 0); }, "Passed NULL destination surface"},
        {[&] { return GUX_BlendLine(nullptr, 0, 0, 1, 1, B, 0, 0, 0, 0); }, "GUX_BlendLine(): Passed NULL destination surface"},
        {[&] { return GUX_BlendFillRect(nullptr, &rc, B, 0, 0, 0, 0); }, "Passed NULL destination surface"},
        {[&] { return GUX_DrawPoint(index4, 0, 0, 0); }, "GUX_DrawPoint(): Unsupported surface format"},
        {[&] { return GUX_DrawPoints(index4, &pt, 1, 0); }, "GUX_DrawPoints(): Unsupported surface format"},
        {[&] { return GUX_DrawPoint(rgb24, 0, 0, 0); }, "That operation is not supported"},
        {[&] { return GUX_DrawLine(rgb24, 0, 0, 1, 1, 0); }, "GUX_DrawLine(): Unsupported surface format"},
        {[&] { return GUX_DrawLines(index4, &pt, 1, 0); }, "GUX_DrawLines(): Unsupported surface format"},
        {[&] { return GUX_BlendLine(index8, 0, 0, 1, 1, B, 0, 0, 0, 0); }, "GUX_BlendLine(): Unsupported surface format"},
        {[&] { return GUX_BlendLine(rgb24, 0, 0, 1, 1, B, 0, 0, 0, 0); }, "GUX_BlendLine(): Unsupported surface format"},
        {[&] { return GUX_BlendPoint(index4, 0, 0, B, 0, 0, 0, 0); }, "GUX_BlendPoint(): Unsupported surface format"},
        {[&] { return GUX_BlendFillRect(index4, &rc, B, 0, 0, 0, 0); }, "GUX_BlendFillRect(): Unsupported surface format"},
    };
    for (const Case &c : cases) {
        // Without this, a message left by the previous case could satisfy the comparison when a
        // call fails silently.
        GUX_ClearError();
        EXPECT_EQ(c.call(), -1) << c.message;
        EXPECT_STREQ(GUX_GetError(), c.message);
    }
}

TEST(Rotate, SizeAndTrigonometryOfTheTurnedImage)
{
    struct Case {
        int w, h;
        double angle;
        int dw, dh;
        double c, s;
    };
    // Quarter turns give exact sizes, and angles wrap: 450 equals 90, and -90 equals 270. The sine
    // has its sign reversed, so 90 gives -1. A 10 x 10 square turned by 45 degrees spans 14.14;
    // the expected 16 is what its half, 7.07, gives when rounded up to 8 and doubled.
    const Case cases[] = {
        {40, 20, 0, 40, 20, 1, 0},      {40, 20, 90, 20, 40, 0, -1},   {40, 20, 180, 40, 20, -1, 0},
        {40, 20, 270, 20, 40, 0, 1},    {40, 20, -90, 20, 40, 0, 1},   {40, 20, 450, 20, 40, 0, -1},
        {10, 10, 45, 16, 16, 0.70711, -0.70711},
        {1, 1, 30, 2, 2, 0.86603, -0.5},
    };
    for (const Case &c : cases) {
        int dw, dh;
        double cs, sn;
        GUXgfx_rotozoomSurfaceSizeTrig(c.w, c.h, c.angle, &dw, &dh, &cs, &sn);
        EXPECT_EQ(dw, c.dw) << c.angle;
        EXPECT_EQ(dh, c.dh) << c.angle;
        // The table holds five decimals, so the tolerance only has to absorb its rounding.
        EXPECT_NEAR(cs, c.c, 1e-4) << c.angle;
        EXPECT_NEAR(sn, c.s, 1e-4) << c.angle;
    }
}

TEST(Rotate, RefusesSurfacesWithoutKeyOrAlpha)
{
    SurfacePtr index8(Make(GUX_PIXELFORMAT_INDEX8, 4, 4));
    SurfacePtr rgb(Make(GUX_PIXELFORMAT_RGB888, 4, 4));
    EXPECT_EQ(GUXgfx_rotateSurface(nullptr, 30, 2, 2, 0, 0, 0, 4, 4, 1, 0), nullptr);
    EXPECT_EQ(GUXgfx_rotateSurface(index8, 30, 2, 2, 0, 0, 0, 4, 4, 1, 0), nullptr);
    EXPECT_EQ(GUXgfx_rotateSurface(rgb, 30, 2, 2, 0, 0, 0, 4, 4, 1, 0), nullptr);
    // Keyed 8-bit surfaces are turned.
    GUX_SetColorKey(index8, GUX_TRUE, 0);
    // The last two arguments are the cosine and sine for 90 degrees in the sign convention of the
    // size test above.
    SurfacePtr turned(GUXgfx_rotateSurface(index8, 90, 2, 2, 0, 0, 0, 4, 4, 0, -1));
    EXPECT_NE(turned.s, nullptr);
}

// Runs four turns with four flip combinations in a 32-bit and a keyed 8-bit format, and finds for
// each destination pixel the source pixel it must have come from.
TEST(Rotate, QuarterTurnsMirrorThenTurnClockwise)
{
    // Unequal sides make a forgotten swap of width and height visible.
    const int w = 3, h = 2;
    for (Uint32 format : {GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_INDEX8}) {
        SurfacePtr src(Make(format, w, h));
        if (format == GUX_PIXELFORMAT_INDEX8) {
            GUX_SetColorKey(src, GUX_TRUE, 0);
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Gives the six pixels the distinct values 1 to 6, so a match identifies the
                // source position. Value 0 stays unused because it is the colour key of the 8-bit
                // surface; the 32-bit pixels are made opaque.
                Set(src, x, y, static_cast<Uint32>(y * w + x + 1) | (format == GUX_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0u));
            }
        }
        for (int q = 0; q < 4; ++q) {
            for (int flip = 0; flip < 4; ++flip) {
                const int flipx = flip & 1, flipy = (flip >> 1) & 1;
                int dw, dh;
                double c, s;
                // Has to run before the rotation, which takes the destination size, cosine and
                // sine from its caller.
                GUXgfx_rotozoomSurfaceSizeTrig(w, h, 90.0 * q, &dw, &dh, &c, &s);
                SurfacePtr dst(GUXgfx_rotateSurface(src, 90.0 * q, dw / 2, dh / 2, 0, flipx, flipy, dw, dh, c, s));
                ASSERT_NE(dst.s, nullptr);
                ASSERT_EQ(dst->w, (q & 1) ? h : w);
                ASSERT_EQ(dst->h, (q & 1) ? w : h);
                for (int y = 0; y < dst->h; ++y) {
                    for (int x = 0; x < dst->w; ++x) {
                        // Where the pixel comes from after turning q times clockwise...
                        int sx = x, sy = y;
                        // For one turn, destination (0,0) reads source (0,1): the bottom left
                        // pixel, value 4, moves to the top left.
                        switch (q) {
                        case 1:
                            sx = y;
                            sy = h - 1 - x;
                            break;
                        case 2:
                            sx = w - 1 - x;
                            sy = h - 1 - y;
                            break;
                        case 3:
                            sx = w - 1 - y;
                            sy = x;
                            break;
                        default:
                            break;
                        }
                        // ...of the mirrored source.
                        if (flipx) {
                            // The mirror comes first when drawing, so it is undone last when
                            // tracing back. With one turn and a horizontal flip, destination (0,0)
                            // now reads (2,1), value 6.
                            sx = w - 1 - sx;
                        }
                        if (flipy) {
                            sy = h - 1 - sy;
                        }
                        EXPECT_EQ(Get(dst, x, y), Get(src, sx, sy))
                            << GUX_GetPixelFormatName(format) << " q " << q << " flip " << flip << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

// At 45 degrees the turned square touches the sides of its bounding box but not the corners, so
// those must stay fully zero, with smoothing as well as without.
TEST(Rotate, OtherAnglesKeepTheCentreAndLeaveCornersTransparent)
{
    SurfacePtr src(Make(GUX_PIXELFORMAT_ARGB8888, 8, 8));
    GUX_FillRect(src, nullptr, 0xFF112233);
    for (int smooth = 0; smooth < 2; ++smooth) {
        int dw, dh;
        double c, s;
        GUXgfx_rotozoomSurfaceSizeTrig(8, 8, 45, &dw, &dh, &c, &s);
        SurfacePtr dst(GUXgfx_rotateSurface(src, 45, dw / 2, dh / 2, smooth, 0, 0, dw, dh, c, s));
        ASSERT_NE(dst.s, nullptr);
        EXPECT_EQ(Get(dst, dw / 2, dh / 2), 0xFF112233u) << smooth;
        EXPECT_EQ(Get(dst, 0, 0), 0u) << smooth;
        EXPECT_EQ(Get(dst, dw - 1, dh - 1), 0u) << smooth;
        GUX_BlendMode mode;
        GUX_GetSurfaceBlendMode(dst, &mode);
        // The result must be set to blend, or a later blit would copy the empty corners as solid
        // pixels.
        EXPECT_EQ(mode, GUX_BLENDMODE_BLEND);
    }
}

} // namespace
