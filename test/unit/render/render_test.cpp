// The renderer on caller surfaces: drivers, drawing state and coordinates, logical sizing, clipping, textures and their emulation, copies, targets, pixel reads, blend-mode composition and the handle checks.
#include "GUX.h"
#include "render/GUX_sysrender.h"
#include "render/GUX_yuv_sw_c.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the renderer on surfaces held by the test and judges it by reading the surface memory.
// The fixture opens a surface and renderer pair before each of its tests and closes it afterwards;
// a test may reopen the pair with another size or format. Tests set state such as viewport, clip,
// scale or hints, draw, and then look at single pixels, the bounding rectangle of changes or their
// count. No present call comes between drawing and reading, so results must be in the surface when
// a call returns. The pixel helpers assume four bytes per pixel.
Uint32 Pixel(GUX_Surface *s, int x, int y)
{
    return *reinterpret_cast<const Uint32 *>(static_cast<const Uint8 *>(s->pixels) + y * s->pitch + x * 4);
}

bool SameRect(const GUX_Rect &a, const GUX_Rect &b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Serves the failure messages, where a bare mismatch of rectangles would say nothing about what
// was drawn.
std::string Str(const GUX_Rect &r)
{
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h) + ")";
}

// A software renderer drawing into a caller's surface of the given format and size.
class SurfaceRenderer : public ::testing::Test
{
protected:
    // Closes the current pair first, so a test can call this again to change size or format. A
    // failed assertion in here leaves only this function, not the test body that called it.
    void Open(int w, int h, Uint32 format = GUX_PIXELFORMAT_RGB888)
    {
        Close();
        surface = GUX_CreateRGBSurfaceWithFormat(0, w, h, 0, format);
        ASSERT_NE(surface, nullptr) << GUX_GetError();
        // The renderer draws into the surface but the fixture keeps owning it, which is why Close
        // frees both.
        renderer = GUX_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << GUX_GetError();
    }
    // The default size enters several expected values, such as drawings cut at row 48 and an
    // output width of 64.
    void SetUp() override { Open(64, 48); }
    void TearDown() override
    {
        Close();
        // Hints are global and would otherwise reach the next test, where texture creation or
        // logical sizing reads them.
        GUX_ClearHints();
    }
    void Close()
    {
        // The renderer goes first because it still refers to the surface. Both pointers are reset,
        // so calling Close again, as Open and TearDown do, destroys nothing twice.
        if (renderer) {
            GUX_DestroyRenderer(renderer);
            renderer = nullptr;
        }
        GUX_FreeSurface(surface);
        surface = nullptr;
    }

    // The pixels that differ from fill, as a bounding rectangle (w 0 when none).
    GUX_Rect Touched(Uint32 fill) const
    {
        // The box starts inside out, so the first differing pixel sets all four edges. If there is
        // none, x1 stays -1, which is the test for an empty result below.
        int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                if (Pixel(surface, x, y) != fill) {
                    x0 = GUX_min(x0, x);
                    y0 = GUX_min(y0, y);
                    x1 = GUX_max(x1, x);
                    y1 = GUX_max(y1, y);
                }
            }
        }
        if (x1 < 0) {
            return {0, 0, 0, 0};
        }
        // The edges are inclusive, hence the + 1: columns 11 to 12 give a width of 2.
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    // Complements Touched: a bounding rectangle cannot show holes, but a count smaller than its
    // area does.
    int CountNot(Uint32 fill) const
    {
        int n = 0;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                n += Pixel(surface, x, y) != fill ? 1 : 0;
            }
        }
        return n;
    }

    // Makes a texture filled with one value. The buffer and its pitch are laid out for 4-byte
    // pixels, so the format must be one of those. The checks are non-fatal because a fatal one
    // cannot be used in a function that returns a value.
    GUX_Texture *Solid(Uint32 format, int w, int h, Uint32 value, int access = GUX_TEXTUREACCESS_STATIC)
    {
        GUX_Texture *t = GUX_CreateTexture(renderer, format, access, w, h);
        EXPECT_NE(t, nullptr) << GUX_GetError();
        std::vector<Uint32> px(static_cast<size_t>(w) * h, value);
        EXPECT_EQ(GUX_UpdateTexture(t, nullptr, px.data(), w * 4), 0) << GUX_GetError();
        return t;
    }

    // Starts null so that the Close at the head of the first Open finds no renderer to destroy.
    GUX_Surface *surface = nullptr;
    GUX_Renderer *renderer = nullptr;
};

TEST(RenderDrivers, OnlyTheSoftwareBackEndIsListed)
{
    ASSERT_EQ(GUX_GetNumRenderDrivers(), 1);
    GUX_RendererInfo info;
    ASSERT_EQ(GUX_GetRenderDriverInfo(0, &info), 0);
    EXPECT_STREQ(info.name, "software");
    EXPECT_EQ(info.flags, 0x9u);
    const Uint32 formats[] = {GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_ABGR8888, GUX_PIXELFORMAT_RGBA8888,
                              GUX_PIXELFORMAT_BGRA8888, GUX_PIXELFORMAT_RGB888,   GUX_PIXELFORMAT_BGR888,
                              GUX_PIXELFORMAT_RGB565,   GUX_PIXELFORMAT_RGB555};
    // The formats are compared by position, so reordering the list breaks this test even when its
    // members stay the same.
    ASSERT_EQ(info.num_texture_formats, 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(info.texture_formats[i], formats[i]);
    }
    EXPECT_EQ(info.max_texture_width, 0);
    EXPECT_EQ(GUX_GetRenderDriverInfo(1, &info), -1);
    // The upper bound in the text is the driver count minus one, which is 0 with a single driver.
    EXPECT_STREQ(GUX_GetError(), "index must be in the range of 0 - 0");
    EXPECT_EQ(GUX_GetRenderDriverInfo(-1, &info), -1);
}

TEST(RenderDrivers, SurfaceRendererNeedsASurface)
{
    EXPECT_EQ(GUX_CreateSoftwareRenderer(nullptr), nullptr);
}

TEST_F(SurfaceRenderer, ClearIgnoresViewportAndClip)
{
    const GUX_Rect vp = {10, 10, 20, 20};
    const GUX_Rect clip = {1, 1, 2, 2};
    ASSERT_EQ(GUX_RenderSetViewport(renderer, &vp), 0);
    ASSERT_EQ(GUX_RenderSetClipRect(renderer, &clip), 0);
    GUX_SetRenderDrawColor(renderer, 0x12, 0x34, 0x56, 0xFF);
    ASSERT_EQ(GUX_RenderClear(renderer), 0);
    // Counts over the whole 64 x 48 surface, so a clear confined to the viewport or the clip would
    // leave thousands of mismatches.
    EXPECT_EQ(CountNot(0x123456), 0);
    // ...and leaves the clip in force for what follows.
    GUX_SetRenderDrawColor(renderer, 0xFF, 0, 0, 0xFF);
    // A null rectangle stands for the whole viewport, here cut by the clip. The clip is relative
    // to the viewport, so its corner lands at 10 + 1 = 11.
    ASSERT_EQ(GUX_RenderFillRect(renderer, nullptr), 0);
    EXPECT_TRUE(SameRect(Touched(0x123456), GUX_Rect{11, 11, 2, 2})) << Str(Touched(0x123456));
}

TEST_F(SurfaceRenderer, DrawingIsRelativeToTheViewportAndScaled)
{
    struct Case {
        GUX_Rect viewport;
        float scale;
        int op; // 0 point, 1 line, 2 fill, 3 outline
        GUX_Rect arg;
        GUX_Rect want;
    };
    // Local coordinates are scaled and then moved by the viewport: point (3,4) at scale 2 becomes
    // a 2 x 2 block at (6,8). A 1 x 1 fill at scale 0.5 still covers one pixel. Horizontal and
    // vertical lines fill whole cells, so 5 cells become 10 x 2, whereas the diagonal runs between
    // its scaled ends (0,0) and (6,6) and measures 7, not 8.
    const Case cases[] = {
        {{5, 7, 20, 20}, 1, 0, {0, 0, 0, 0}, {5, 7, 1, 1}},
        {{0, 0, 64, 48}, 2, 0, {3, 4, 0, 0}, {6, 8, 2, 2}},
        {{0, 0, 64, 48}, 0.5f, 2, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {{4, 4, 10, 10}, 1, 2, {-5, -5, 100, 100}, {4, 4, 10, 10}},
        {{0, 0, 64, 48}, 2, 1, {1, 1, 5, 1}, {2, 2, 10, 2}},
        {{0, 0, 64, 48}, 2, 1, {1, 1, 1, 4}, {2, 2, 2, 8}},
        {{0, 0, 64, 48}, 2, 1, {0, 0, 3, 3}, {0, 0, 7, 7}},
        {{2, 3, 64, 48}, 1, 3, {1, 1, 4, 3}, {3, 4, 4, 3}},
        {{0, 0, 64, 48}, 1, 1, {10, 2, 4, 9}, {4, 2, 7, 8}},
    };
    for (const Case &c : cases) {
        // Undoes the previous case completely before clearing, as scale and viewport persist in
        // the renderer.
        GUX_SetRenderDrawColor(renderer, 0, 0, 0, 0xFF);
        GUX_RenderSetScale(renderer, 1, 1);
        GUX_RenderSetViewport(renderer, nullptr);
        GUX_RenderClear(renderer);
        // Set while the scale is still 1 from the reset above, so the table can give viewports in
        // surface pixels.
        ASSERT_EQ(GUX_RenderSetViewport(renderer, &c.viewport), 0);
        ASSERT_EQ(GUX_RenderSetScale(renderer, c.scale, c.scale), 0);
        GUX_SetRenderDrawColor(renderer, 0xFF, 0xFF, 0xFF, 0xFF);
        // Starts as a failure, so a case that reached no drawing call could not pass.
        int status = -1;
        switch (c.op) {
        case 0:
            status = GUX_RenderDrawPoint(renderer, c.arg.x, c.arg.y);
            break;
        case 1:
            // For lines, w and h of the argument hold the second end point, not a size.
            status = GUX_RenderDrawLine(renderer, c.arg.x, c.arg.y, c.arg.w, c.arg.h);
            break;
        case 2:
            status = GUX_RenderFillRect(renderer, &c.arg);
            break;
        default:
            status = GUX_RenderDrawRect(renderer, &c.arg);
            break;
        }
        ASSERT_EQ(status, 0) << GUX_GetError();
        EXPECT_TRUE(SameRect(Touched(0), c.want)) << "op " << c.op << " " << Str(c.arg) << " drew " << Str(Touched(0));
    }
}

TEST_F(SurfaceRenderer, ScaledLinesStaySolid)
{
    GUX_RenderSetScale(renderer, 3, 3);
    GUX_SetRenderDrawColor(renderer, 0xFF, 0xFF, 0xFF, 0xFF);
    // Covers cells (1,1) to (4,1) and (4,1) to (4,3) in scaled units, six different cells or 54
    // pixels. Counting pixels reveals gaps between cells that a bounding rectangle would hide.
    const GUX_Point corner[] = {{1, 1}, {4, 1}, {4, 3}};
    ASSERT_EQ(GUX_RenderDrawLines(renderer, corner, 3), 0);
    // (4 + 3) cells of 3 x 3 pixels, the corner cell drawn by both segments.
    EXPECT_EQ(CountNot(0), (4 + 3 - 1) * 9);
}

TEST_F(SurfaceRenderer, ClipFollowsTheViewport)
{
    const GUX_Rect clip = {2, 2, 4, 4};
    ASSERT_EQ(GUX_RenderSetClipRect(renderer, &clip), 0);
    EXPECT_TRUE(GUX_RenderIsClipEnabled(renderer));
    // A viewport set after the clip keeps the clip, relative to the new viewport.
    const GUX_Rect vp = {10, 10, 30, 30};
    ASSERT_EQ(GUX_RenderSetViewport(renderer, &vp), 0);
    GUX_SetRenderDrawColor(renderer, 0xFF, 0xFF, 0xFF, 0xFF);
    ASSERT_EQ(GUX_RenderFillRect(renderer, nullptr), 0);
    EXPECT_TRUE(SameRect(Touched(0), GUX_Rect{12, 12, 4, 4})) << Str(Touched(0));
    // The getter gives back the clip as it was set, relative to the viewport, and not the position
    // (12,12) where it takes effect.
    GUX_Rect got;
    GUX_RenderGetClipRect(renderer, &got);
    EXPECT_TRUE(SameRect(got, clip));

    ASSERT_EQ(GUX_RenderSetClipRect(renderer, nullptr), 0);
    EXPECT_FALSE(GUX_RenderIsClipEnabled(renderer));
    // With clipping off the getter reports an empty rectangle, although nothing is cut any more.
    // The enabled query is what tells the two meanings apart.
    GUX_RenderGetClipRect(renderer, &got);
    EXPECT_TRUE(SameRect(got, GUX_Rect{0, 0, 0, 0}));
    ASSERT_EQ(GUX_RenderFillRect(renderer, nullptr), 0);
    EXPECT_TRUE(SameRect(Touched(0), vp));
}

TEST_F(SurfaceRenderer, LogicalSizeLetterboxesOverscansOrScalesByWholeSteps)
{
    struct Case {
        int ow, oh, lw, lh;
        const char *mode;
        bool integer;
        float scale;
        GUX_Rect viewport;
    };
    // For 1280 x 720 the ratios are 2 and 1.5. Letterboxing takes the smaller: 640 * 1.5 = 960,
    // leaving bars of (1280 - 960) / 2 = 160. Overscan takes the larger, so the height of 960
    // sticks out by 120 at the top and bottom. Whole steps round the smaller ratio down: 1000 /
    // 640 = 1.56 becomes 1, centred at (1000 - 640) / 2 = 180.
    const Case cases[] = {
        {1280, 720, 640, 480, nullptr, false, 1.5f, {160, 0, 960, 720}},
        {1280, 720, 640, 480, "overscan", false, 2.0f, {0, -120, 1280, 960}},
        {1280, 720, 640, 480, "1", false, 2.0f, {0, -120, 1280, 960}},
        {640, 720, 640, 480, nullptr, false, 1.0f, {0, 120, 640, 480}},
        {1280, 960, 640, 480, nullptr, false, 2.0f, {0, 0, 1280, 960}},
        {1000, 1000, 640, 480, nullptr, true, 1.0f, {180, 260, 640, 480}},
        {1300, 1000, 640, 480, nullptr, true, 2.0f, {10, 20, 1280, 960}},
        // An output smaller than the logical size keeps a scale of 1 rather than 0.
        {320, 240, 640, 480, nullptr, true, 1.0f, {-160, -120, 640, 480}},
    };
    for (const Case &c : cases) {
        // Each case needs another output size, so the pair from SetUp or from the previous case is
        // replaced.
        Open(c.ow, c.oh);
        if (c.mode) {
            // Set before the logical size, so that the mode is in place when scale and viewport
            // are worked out.
            GUX_SetHint(GUX_HINT_RENDER_LOGICAL_SIZE_MODE, c.mode);
        }
        ASSERT_EQ(GUX_RenderSetIntegerScale(renderer, c.integer ? GUX_TRUE : GUX_FALSE), 0);
        ASSERT_EQ(GUX_RenderSetLogicalSize(renderer, c.lw, c.lh), 0);
        float sx, sy;
        GUX_RenderGetScale(renderer, &sx, &sy);
        EXPECT_FLOAT_EQ(sx, c.scale) << c.ow << "x" << c.oh;
        EXPECT_FLOAT_EQ(sy, c.scale);
        // Reads the renderer's own field, which holds output pixels like the table and may have a
        // negative origin.
        EXPECT_TRUE(SameRect(renderer->viewport, c.viewport)) << c.ow << "x" << c.oh << " got " << Str(renderer->viewport);
        int lw, lh;
        GUX_RenderGetLogicalSize(renderer, &lw, &lh);
        EXPECT_EQ(lw, c.lw);
        EXPECT_EQ(lh, c.lh);
        EXPECT_EQ(GUX_RenderGetIntegerScale(renderer), c.integer ? GUX_TRUE : GUX_FALSE);
        // The next case may expect the default mode and sets no hint of its own.
        GUX_ClearHints();
    }
    // 0 turns it off again.
    ASSERT_EQ(GUX_RenderSetLogicalSize(renderer, 0, 10), 0);
    float sx, sy;
    GUX_RenderGetScale(renderer, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 1.0f);
    EXPECT_TRUE(SameRect(renderer->viewport, GUX_Rect{0, 0, 320, 240}));
}

TEST_F(SurfaceRenderer, TextureCreationChecks)
{
    struct Case {
        Uint32 format;
        int access, w, h;
        const char *message;
    };
    // Each row spoils one argument and leaves the others valid, so the message can be traced to
    // it. A negative size is reported with the same text as zero.
    const Case cases[] = {
        {GUX_PIXELFORMAT_INDEX8, 0, 4, 4, "Palettized textures are not supported"},
        {GUX_PIXELFORMAT_INDEX1MSB, 0, 4, 4, "Invalid texture format"},
        {GUX_PIXELFORMAT_INDEX4LSB, 0, 4, 4, "Invalid texture format"},
        {0x12345678, 0, 4, 4, "Invalid texture format"},
        {GUX_DEFINE_PIXELFOURCC('A', 'B', 'C', 'D'), 0, 4, 4, "Invalid texture format"},
        {GUX_PIXELFORMAT_ARGB8888, 0, 0, 4, "Texture dimensions can't be 0"},
        {GUX_PIXELFORMAT_ARGB8888, 0, 4, -1, "Texture dimensions can't be 0"},
        {GUX_PIXELFORMAT_ARGB8888, 7, 4, 4, "Parameter 'access' is invalid"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GUX_CreateTexture(renderer, c.format, c.access, c.w, c.h), nullptr) << c.message;
        EXPECT_STREQ(GUX_GetError(), c.message);
    }
    EXPECT_EQ(renderer->textures, nullptr) << "a failed creation left a texture behind";

    // Format 0 asks for a default, which is ARGB8888, the first format in the driver's list.
    GUX_Texture *t = GUX_CreateTexture(renderer, 0, GUX_TEXTUREACCESS_STREAMING, 3, 2);
    ASSERT_NE(t, nullptr);
    Uint32 format;
    int access, w, h;
    ASSERT_EQ(GUX_QueryTexture(t, &format, &access, &w, &h), 0);
    EXPECT_EQ(format, static_cast<Uint32>(GUX_PIXELFORMAT_ARGB8888));
    EXPECT_EQ(access, GUX_TEXTUREACCESS_STREAMING);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // A format the back end supports directly needs no companion texture.
    EXPECT_EQ(t->native, nullptr);
}

TEST_F(SurfaceRenderer, ScaleQualityHintIsReadAtCreation)
{
    struct Case {
        const char *hint;
        int mode;
    };
    // An unset hint means mode 0. Names are accepted regardless of case, and a number is taken as
    // it stands, even 7, which has no name in this table.
    const Case cases[] = {{nullptr, 0}, {"nearest", 0}, {"LINEAR", 1}, {"best", 2}, {"1", 1}, {"7", 7}};
    for (const Case &c : cases) {
        // The mode is fixed when the texture is created, so the hint has to be set first.
        GUX_SetHint(GUX_HINT_RENDER_SCALE_QUALITY, c.hint);
        GUX_Texture *t = GUX_CreateTexture(renderer, 0, 0, 1, 1);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->scaleMode, c.mode) << (c.hint ? c.hint : "unset");
        GUX_DestroyTexture(t);
    }
}

// RGB24 is not in the driver's format list, so the texture gets a companion in a supported format.
// Updates are converted into it and copies draw from it, while the caller goes on using the
// original handle.
TEST_F(SurfaceRenderer, EmulatedFormatsGoThroughANativeTexture)
{
    for (int access : {GUX_TEXTUREACCESS_STATIC, GUX_TEXTUREACCESS_STREAMING}) {
        GUX_Texture *t = GUX_CreateTexture(renderer, GUX_PIXELFORMAT_RGB24, access, 2, 2);
        ASSERT_NE(t, nullptr) << GUX_GetError();
        ASSERT_NE(t->native, nullptr);
        EXPECT_EQ(t->native->format, static_cast<Uint32>(GUX_PIXELFORMAT_RGB888)) << "closest opaque format";
        EXPECT_EQ(t->next, t->native) << "a texture sits directly before its native texture";
        EXPECT_EQ(renderer->textures, t);
        // A streaming texture keeps a buffer in its own format to hand out on lock; a static one
        // has no need of it.
        EXPECT_EQ(t->pixels != nullptr, access == GUX_TEXTUREACCESS_STREAMING);

        const Uint8 rgb[2 * 6] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        ASSERT_EQ(GUX_UpdateTexture(t, nullptr, rgb, 6), 0) << GUX_GetError();
        // The destination has the size of the texture, so each texel can be checked at the surface
        // pixel with the same coordinates.
        ASSERT_EQ(GUX_RenderCopy(renderer, t, nullptr, nullptr == nullptr ? &(const GUX_Rect &)GUX_Rect{0, 0, 2, 2} : nullptr),
                  0);
        // The top byte of RGB888 is unused, so it is masked out of the comparison. Pixel (1,1) is
        // built from the last three source bytes, 10, 11 and 12.
        EXPECT_EQ(Pixel(surface, 0, 0) & 0xFFFFFF, 0x010203u);
        EXPECT_EQ(Pixel(surface, 1, 0) & 0xFFFFFF, 0x040506u);
        EXPECT_EQ(Pixel(surface, 1, 1) & 0xFFFFFF, 0x0A0B0Cu);
        GUX_DestroyTexture(t);
    }
    EXPECT_EQ(renderer->textures, nullptr) << "the native texture goes with its owner";

    // Alpha formats get an alpha native.
    GUX_Texture *a = GUX_CreateTexture(renderer, GUX_PIXELFORMAT_ARGB4444, 0, 1, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->native->format, static_cast<Uint32>(GUX_PIXELFORMAT_ARGB8888));
}

TEST_F(SurfaceRenderer, StreamingEmulationConvertsOnlyTheLockedRectangle)
{
    // Four pixels of 3 bytes give the pitch of 12 expected from the lock.
    GUX_Texture *t = GUX_CreateTexture(renderer, GUX_PIXELFORMAT_RGB24, GUX_TEXTUREACCESS_STREAMING, 4, 1);
    ASSERT_NE(t, nullptr);
    void *pixels;
    int pitch;
    ASSERT_EQ(GUX_LockTexture(t, nullptr, &pixels, &pitch), 0);
    EXPECT_EQ(pitch, 12);
    GUX_memset(pixels, 0x11, 12);
    GUX_UnlockTexture(t);

    const GUX_Rect part = {2, 0, 1, 1};
    ASSERT_EQ(GUX_LockTexture(t, &part, &pixels, &pitch), 0);
    // The pointer leads to the first pixel of the rectangle inside the texture's own buffer: 2
    // pixels * 3 bytes = 6.
    EXPECT_EQ(static_cast<Uint8 *>(pixels), static_cast<Uint8 *>(t->pixels) + 6);
    static_cast<Uint8 *>(pixels)[0] = 0xFF;
    static_cast<Uint8 *>(t->pixels)[0] = 0xEE; // outside the lock: not converted
    GUX_UnlockTexture(t);

    // With the software back end the driver data of a supported texture is a plain surface, so the
    // converted pixels can be read directly.
    auto *native = static_cast<GUX_Surface *>(t->native->driverdata);
    EXPECT_EQ(Pixel(native, 0, 0) & 0xFFFFFF, 0x111111u);
    // Only the red byte was rewritten during the second lock; the other two still hold 0x11 from
    // the first, showing that a lock keeps the earlier content.
    EXPECT_EQ(Pixel(native, 2, 0) & 0xFFFFFF, 0xFF1111u);
}

TEST_F(SurfaceRenderer, UpdateAndLockRectangles)
{
    GUX_Texture *t = GUX_CreateTexture(renderer, GUX_PIXELFORMAT_ARGB8888, GUX_TEXTUREACCESS_STREAMING, 2, 2);
    ASSERT_NE(t, nullptr);
    const Uint32 px[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(GUX_UpdateTexture(t, nullptr, nullptr, 8), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'pixels' is invalid");
    EXPECT_EQ(GUX_UpdateTexture(t, nullptr, px, 0), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'pitch' is invalid");
    const GUX_Rect empty = {0, 0, 0, 2};
    // An empty rectangle is a successful update that writes nothing.
    EXPECT_EQ(GUX_UpdateTexture(t, &empty, px, 12), 0);

    // A rectangle reaching outside writes only the part inside, read from the matching source.
    const GUX_Rect over = {-1, -1, 3, 3};
    // The rectangle starts one pixel up and left of the texture, so texel (0,0) matches row 1,
    // column 1 of the 3 x 3 source, value 5. The remaining texels take 6, 8 and 9.
    ASSERT_EQ(GUX_UpdateTexture(t, &over, px, 12), 0);
    auto *s = static_cast<GUX_Surface *>(t->driverdata);
    EXPECT_EQ(Pixel(s, 0, 0), 5u);
    EXPECT_EQ(Pixel(s, 1, 0), 6u);
    EXPECT_EQ(Pixel(s, 0, 1), 8u);
    EXPECT_EQ(Pixel(s, 1, 1), 9u);

    void *pixels;
    int pitch;
    // Reaches x = 3 in a texture 2 wide. Unlike an update, a lock is not cut to fit but refused,
    // since the caller would write through the pointer for the full rectangle.
    const GUX_Rect outside = {1, 1, 2, 1};
    EXPECT_EQ(GUX_LockTexture(t, &outside, &pixels, &pitch), -1);
    const GUX_Rect inside = {1, 1, 1, 1};
    ASSERT_EQ(GUX_LockTexture(t, &inside, &pixels, &pitch), 0);
    // The value 9 written by the update above is still there, found at the address of texel (1,1).
    EXPECT_EQ(*static_cast<Uint32 *>(pixels), 9u);
    GUX_UnlockTexture(t);

    GUX_Texture *fixed = GUX_CreateTexture(renderer, 0, GUX_TEXTUREACCESS_STATIC, 2, 2);
    EXPECT_EQ(GUX_LockTexture(fixed, nullptr, &pixels, &pitch), -1);
    EXPECT_STREQ(GUX_GetError(), "GUX_LockTexture(): texture must be streaming");
}

TEST_F(SurfaceRenderer, YuvTexturesKeepSoftwarePlanes)
{
    // Odd sizes show the rounding: chroma planes are half as wide and high, rounded up, so 5 x 3
    // gives 3 x 2 = 6 bytes for each, after 5 * 3 = 15 bytes of luma.
    GUX_Texture *t = GUX_CreateTexture(renderer, GUX_PIXELFORMAT_YV12, GUX_TEXTUREACCESS_STREAMING, 5, 3);
    ASSERT_NE(t, nullptr) << GUX_GetError();
    ASSERT_NE(t->native, nullptr);
    EXPECT_EQ(t->native->format, static_cast<Uint32>(GUX_PIXELFORMAT_ARGB8888));
    ASSERT_NE(t->yuv, nullptr);
    EXPECT_EQ(t->yuv->pitches[0], 5);
    EXPECT_EQ(t->yuv->pitches[1], 3);
    EXPECT_EQ(t->yuv->planes[1], t->yuv->planes[0] + 15);
    EXPECT_EQ(t->yuv->planes[2], t->yuv->planes[1] + 6);

    void *pixels;
    int pitch;
    const GUX_Rect part = {0, 0, 2, 2};
    // A rectangle would need three separate start addresses, but a lock returns a single pointer,
    // so planar formats are locked as a whole.
    EXPECT_EQ(GUX_LockTexture(t, &part, &pixels, &pitch), -1);
    EXPECT_STREQ(GUX_GetError(), "YV12, IYUV, NV12, NV21 textures only support full surface locks");
    ASSERT_EQ(GUX_LockTexture(t, nullptr, &pixels, &pitch), 0);
    EXPECT_EQ(pixels, t->yuv->planes[0]);
    EXPECT_EQ(pitch, 0);

    // These arrays are far too small for a real update. They suffice because each call that
    // receives them is expected to be refused.
    const Uint8 y[2] = {1, 2}, u[1] = {3}, v[1] = {4};
    EXPECT_EQ(GUX_UpdateYUVTexture(t, nullptr, nullptr, 1, u, 1, v, 1), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'Yplane' is invalid");
    EXPECT_EQ(GUX_UpdateYUVTexture(t, nullptr, y, 1, u, 0, v, 1), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'Upitch' is invalid");
    // Subsampled planes cannot be cut, so rectangles reaching outside are refused.
    const GUX_Rect outside = {4, 0, 2, 2};
    EXPECT_EQ(GUX_UpdateYUVTexture(t, &outside, y, 1, u, 1, v, 1), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'rect' is invalid");
    EXPECT_EQ(GUX_UpdateTexture(t, &outside, y, 1), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'rect' is invalid");
    // Packed formats keep their samples in one plane, so separate planes are refused here while
    // partial locks are allowed.
    GUX_Texture *packed = GUX_CreateTexture(renderer, GUX_PIXELFORMAT_YUY2, GUX_TEXTUREACCESS_STREAMING, 4, 2);
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(GUX_UpdateYUVTexture(packed, nullptr, y, 1, u, 1, v, 1), -1);
    EXPECT_STREQ(GUX_GetError(), "Texture format must by YV12 or IYUV");
    const GUX_Rect pair = {2, 1, 2, 1};
    ASSERT_EQ(GUX_LockTexture(packed, &pair, &pixels, &pitch), 0);
    EXPECT_EQ(pitch, 8);
    // YUY2 takes 2 bytes per pixel, so a row has 8 bytes, and pixel (2,1) lies at 1 * 8 + 2 * 2 =
    // 12.
    EXPECT_EQ(static_cast<Uint8 *>(pixels), packed->yuv->planes[0] + 8 + 4);
}

TEST(SoftwareYuv, PlaneLayoutAndPartialUpdates)
{
    // IYUV stores U first, YV12 V first; U and V go to their own plane either way.
    for (Uint32 format : {GUX_PIXELFORMAT_IYUV, GUX_PIXELFORMAT_YV12}) {
        GUX_SW_YUVTexture *yuv = GUX_SW_CreateYUVTexture(format, 4, 4);
        ASSERT_NE(yuv, nullptr);
        // A 4 x 4 picture needs 16 luma bytes and 8 chroma bytes. They are zeroed so that bytes
        // outside the updated rectangle can be checked.
        GUX_memset(yuv->pixels, 0, 16 + 8);
        const Uint8 Y[4] = {9, 9, 9, 9}, U[1] = {0x55}, V[1] = {0x77};
        // The bottom right quarter. In the 2 x 2 chroma planes this is sample (1,1), at index 1 *
        // 2 + 1 = 3.
        const GUX_Rect rect = {2, 2, 2, 2};
        ASSERT_EQ(GUX_SW_UpdateYUVTexturePlanar(yuv, &rect, Y, 2, U, 1, V, 1), 0);
        EXPECT_EQ(yuv->planes[0][2 * 4 + 2], 9);
        EXPECT_EQ(yuv->planes[0][3 * 4 + 3], 9);
        // Luma just outside the rectangle, at (1,1), must remain untouched.
        EXPECT_EQ(yuv->planes[0][1 * 4 + 1], 0);
        Uint8 *uplane = format == GUX_PIXELFORMAT_IYUV ? yuv->planes[1] : yuv->planes[2];
        Uint8 *vplane = format == GUX_PIXELFORMAT_IYUV ? yuv->planes[2] : yuv->planes[1];
        EXPECT_EQ(uplane[3], 0x55);
        EXPECT_EQ(vplane[3], 0x77);
        GUX_SW_DestroyYUVTexture(yuv);
    }
    EXPECT_EQ(GUX_SW_CreateYUVTexture(GUX_PIXELFORMAT_ARGB8888, 2, 2), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Unsupported YUV format");

    // NV12 chroma rows of an update starting on an odd row land on that row's chroma row,
    // and the last one stays inside the buffer.
    GUX_SW_YUVTexture *nv = GUX_SW_CreateYUVTexture(GUX_PIXELFORMAT_NV12, 4, 4);
    ASSERT_NE(nv, nullptr);
    GUX_memset(nv->pixels, 0, 16 + 8);
    // Two luma bytes for the single row, followed by one interleaved chroma pair.
    const Uint8 src[2 * 1 + 2] = {1, 1, 0xAB, 0xCD};
    const GUX_Rect last = {0, 3, 2, 1};
    ASSERT_EQ(GUX_SW_UpdateYUVTexture(nv, &last, src, 2), 0);
    // Luma row 3 belongs to chroma row 3 / 2 = 1. With 4 bytes per chroma row, the pair lands at
    // indices 4 and 5.
    EXPECT_EQ(nv->planes[1][4], 0xAB);
    EXPECT_EQ(nv->planes[1][5], 0xCD);
    GUX_SW_DestroyYUVTexture(nv);
}

TEST_F(SurfaceRenderer, CopyClipsTheSourceAndSkipsDestinationsOutsideTheViewport)
{
    GUX_Texture *t = Solid(GUX_PIXELFORMAT_RGB888, 4, 4, 0xFF0000);
    // Only 2 x 2 of this source lies inside the texture. The destination is not shrunk in
    // proportion; the remaining part fills it completely.
    const GUX_Rect src = {2, 2, 10, 10};
    const GUX_Rect dst = {1, 1, 2, 2};
    ASSERT_EQ(GUX_RenderCopy(renderer, t, &src, &dst), 0);
    EXPECT_TRUE(SameRect(Touched(0), dst));

    GUX_RenderClear(renderer);
    // Lies beyond the 64 x 48 output. Copies that can show nothing, because destination or source
    // falls outside, return 0 and not an error.
    const GUX_Rect away = {100, 100, 5, 5};
    EXPECT_EQ(GUX_RenderCopy(renderer, t, nullptr, &away), 0);
    const GUX_Rect nothing = {10, 10, 5, 5};
    EXPECT_EQ(GUX_RenderCopy(renderer, t, &nothing, nullptr), 0);
    EXPECT_EQ(CountNot(0), 0);

    // No destination: the whole viewport, scaled.
    const GUX_Rect vp = {8, 8, 16, 8};
    GUX_RenderSetViewport(renderer, &vp);
    ASSERT_EQ(GUX_RenderCopy(renderer, t, nullptr, nullptr), 0);
    EXPECT_TRUE(SameRect(Touched(0), vp));

    // Another renderer's texture is refused.
    GUX_Surface *other_surface = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 0, GUX_PIXELFORMAT_RGB888);
    GUX_Renderer *other = GUX_CreateSoftwareRenderer(other_surface);
    EXPECT_EQ(GUX_RenderCopy(other, t, nullptr, nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "Texture was not created with this renderer");
    // Same order as in Close: the renderer is destroyed before the surface it draws into.
    GUX_DestroyRenderer(other);
    GUX_FreeSurface(other_surface);
}

TEST_F(SurfaceRenderer, CopyAppliesModulationAndBlending)
{
    // Red with alpha 0x80, blended below over opaque blue: red comes to about 128 and blue keeps
    // about 127. The tolerance of 1 allows for rounding.
    GUX_Texture *t = Solid(GUX_PIXELFORMAT_ARGB8888, 2, 2, 0x80FF0000);
    GUX_SetRenderDrawColor(renderer, 0, 0, 0xFF, 0xFF);
    GUX_RenderClear(renderer);
    ASSERT_EQ(GUX_SetTextureBlendMode(t, GUX_BLENDMODE_BLEND), 0);
    const GUX_Rect dst = {0, 0, 2, 2};
    ASSERT_EQ(GUX_RenderCopy(renderer, t, nullptr, &dst), 0);
    const Uint32 blended = Pixel(surface, 0, 0);
    EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 127, 1);

    // A red factor of 0 turns the pure red texture black. Blending is switched off next, so that
    // the blue background cannot show through in the check.
    ASSERT_EQ(GUX_SetTextureColorMod(t, 0, 255, 255), 0);
    EXPECT_EQ(t->modMode, GUX_TEXTUREMODULATE_COLOR);
    ASSERT_EQ(GUX_SetTextureBlendMode(t, GUX_BLENDMODE_NONE), 0);
    ASSERT_EQ(GUX_RenderCopy(renderer, t, nullptr, &dst), 0);
    EXPECT_EQ(Pixel(surface, 1, 1) & 0xFFFFFF, 0u);
    Uint8 r, g, b, a;
    GUX_GetTextureColorMod(t, &r, &g, &b);
    EXPECT_EQ(r, 0);
    ASSERT_EQ(GUX_SetTextureAlphaMod(t, 10), 0);
    GUX_GetTextureAlphaMod(t, &a);
    EXPECT_EQ(a, 10);
    // The modulation flags add up: setting the alpha factor leaves the colour flag from before in
    // place.
    EXPECT_EQ(t->modMode, GUX_TEXTUREMODULATE_COLOR | GUX_TEXTUREMODULATE_ALPHA);

    // A mode built on the maximum operation, which the software back end cannot carry out.
    const GUX_BlendMode custom = GUX_ComposeCustomBlendMode(GUX_BLENDFACTOR_ONE, GUX_BLENDFACTOR_ONE, GUX_BLENDOPERATION_MAXIMUM,
                                                            GUX_BLENDFACTOR_ONE, GUX_BLENDFACTOR_ONE, GUX_BLENDOPERATION_ADD);
    EXPECT_EQ(GUX_SetTextureBlendMode(t, custom), -1);
    EXPECT_STREQ(GUX_GetError(), "That operation is not supported");
    EXPECT_EQ(GUX_SetRenderDrawBlendMode(renderer, custom), -1);
    GUX_BlendMode mode;
    GUX_GetTextureBlendMode(t, &mode);
    // A refused mode must leave the texture's previous setting as it was.
    EXPECT_EQ(mode, GUX_BLENDMODE_NONE);
}

TEST_F(SurfaceRenderer, ScaledCopyStretches)
{
    GUX_Texture *t = GUX_CreateTexture(renderer, GUX_PIXELFORMAT_RGB888, 0, 2, 1);
    const Uint32 px[2] = {0x0000FF, 0x00FF00};
    GUX_UpdateTexture(t, nullptr, px, 8);
    // Doubles both directions, so each of the two texels covers a 2 x 2 block: columns 0 and 1
    // blue, 2 and 3 green. Column 4 guards against writing past the right edge.
    const GUX_Rect dst = {0, 0, 4, 2};
    ASSERT_EQ(GUX_RenderCopy(renderer, t, nullptr, &dst), 0);
    EXPECT_EQ(Pixel(surface, 0, 1), 0x0000FFu);
    EXPECT_EQ(Pixel(surface, 1, 0), 0x0000FFu);
    EXPECT_EQ(Pixel(surface, 2, 1), 0x00FF00u);
    EXPECT_EQ(Pixel(surface, 3, 0), 0x00FF00u);
    EXPECT_EQ(Pixel(surface, 4, 0), 0u);
}

TEST_F(SurfaceRenderer, CopyExTurnsAboutTheCentreAndFlips)
{
    GUX_Texture *t = Solid(GUX_PIXELFORMAT_RGB888, 40, 20, 0xFF0000);
    // The centre is (40,30). Turned by 90 degrees, the rectangle is 20 x 40 and would cover x 30
    // to 49 and y 10 to 49; the surface ends after row 47, which leaves 38 rows.
    const GUX_Rect dst = {20, 20, 40, 20};
    ASSERT_EQ(GUX_RenderCopyEx(renderer, t, nullptr, &dst, 90, nullptr, GUX_FLIP_NONE), 0) << GUX_GetError();
    EXPECT_TRUE(SameRect(Touched(0), GUX_Rect{30, 10, 20, 38})) << Str(Touched(0)); // clipped at the bottom edge
    // The count equals the full area, so the turned picture has no holes.
    EXPECT_EQ(CountNot(0), 20 * 38);

    // A whole number of turns without flip is a plain copy, viewport test included.
    GUX_RenderClear(renderer);
    const GUX_Rect away = {100, 0, 40, 20};
    EXPECT_EQ(GUX_RenderCopyEx(renderer, t, nullptr, &away, 720, nullptr, GUX_FLIP_NONE), 0);
    EXPECT_EQ(CountNot(0), 0);
    ASSERT_EQ(GUX_RenderCopyEx(renderer, t, nullptr, &dst, -360, nullptr, GUX_FLIP_NONE), 0);
    EXPECT_TRUE(SameRect(Touched(0), dst));

    // A half turn of an odd-sized rectangle about its middle stays in place.
    GUX_Texture *odd = Solid(GUX_PIXELFORMAT_RGB888, 3, 3, 0x00FF00);
    GUX_RenderClear(renderer);
    const GUX_Rect three = {5, 5, 3, 3};
    ASSERT_EQ(GUX_RenderCopyEx(renderer, odd, nullptr, &three, 180, nullptr, GUX_FLIP_NONE), 0);
    EXPECT_TRUE(SameRect(Touched(0), three)) << Str(Touched(0));

    // Columns A B over C D.
    GUX_Texture *quad = GUX_CreateTexture(renderer, GUX_PIXELFORMAT_ARGB8888, 0, 2, 2);
    const Uint32 A = 0xFF0000FF, B = 0xFF00FF00, C = 0xFFFF0000, D = 0xFFFFFFFF;
    const Uint32 px[4] = {A, B, C, D};
    GUX_UpdateTexture(quad, nullptr, px, 8);
    GUX_SetTextureBlendMode(quad, GUX_BLENDMODE_BLEND);
    struct Case {
        double angle;
        GUX_RendererFlip flip;
        Uint32 tl, tr, bl, br;
    };
    // A quarter turn clockwise brings the bottom left texel C to the top left and A to the top
    // right. A half turn combined with a horizontal flip must give the same picture as the
    // vertical flip alone.
    const Case cases[] = {
        {0, GUX_FLIP_HORIZONTAL, B, A, D, C},
        {0, GUX_FLIP_VERTICAL, C, D, A, B},
        {90, GUX_FLIP_NONE, C, A, D, B},
        {180, GUX_FLIP_HORIZONTAL, C, D, A, B},
        {-90, GUX_FLIP_NONE, B, D, A, C},
    };
    const GUX_Rect four = {4, 4, 2, 2};
    for (const Case &c : cases) { // (the blend may fill the unused top byte of the target)
        GUX_RenderClear(renderer);
        ASSERT_EQ(GUX_RenderCopyEx(renderer, quad, nullptr, &four, c.angle, nullptr, c.flip), 0);
        EXPECT_EQ(Pixel(surface, 4, 4) & 0xFFFFFF, c.tl & 0xFFFFFF) << c.angle << " flip " << c.flip;
        EXPECT_EQ(Pixel(surface, 5, 4) & 0xFFFFFF, c.tr & 0xFFFFFF) << c.angle << " flip " << c.flip;
        EXPECT_EQ(Pixel(surface, 4, 5) & 0xFFFFFF, c.bl & 0xFFFFFF) << c.angle << " flip " << c.flip;
        EXPECT_EQ(Pixel(surface, 5, 5) & 0xFFFFFF, c.br & 0xFFFFFF) << c.angle << " flip " << c.flip;
    }
}

TEST_F(SurfaceRenderer, CopyExWithoutBlendingReplacesOnlyTheCoveredPixels)
{
    // Reopened with an alpha channel in the surface, so that the stored alpha can be checked as
    // well as the colour.
    Open(64, 48, GUX_PIXELFORMAT_ARGB8888);
    GUX_SetRenderDrawColor(renderer, 0, 0xFF, 0, 0xFF);
    GUX_RenderClear(renderer);
    GUX_Texture *t = Solid(GUX_PIXELFORMAT_ARGB8888, 10, 6, 0x80FF0000);
    ASSERT_EQ(GUX_SetTextureBlendMode(t, GUX_BLENDMODE_NONE), 0);
    // The centre is (15,13), so the turned 6 x 10 rectangle begins at 15 - 3 = 12 and 13 - 5 = 8.
    const GUX_Rect dst = {10, 10, 10, 6};
    ASSERT_EQ(GUX_RenderCopyEx(renderer, t, nullptr, &dst, 90, nullptr, GUX_FLIP_VERTICAL), 0) << GUX_GetError();
    const GUX_Rect want = {12, 8, 6, 10};
    EXPECT_TRUE(SameRect(Touched(0xFF00FF00), want)) << Str(Touched(0xFF00FF00));
    for (int y = want.y; y < want.y + want.h; ++y) {
        for (int x = want.x; x < want.x + want.w; ++x) {
            // The texture's alpha of 0x80 must arrive unchanged: without blending it is stored and
            // does not mix the red with the green background.
            ASSERT_EQ(Pixel(surface, x, y), 0x80FF0000u) << x << "," << y;
        }
    }

    // Other angles, with and without smoothing: the middle is replaced exactly, and nothing
    // outside the turned rectangle's bounds changes.
    for (const char *quality : {"nearest", "linear"}) {
        // Has to come before the texture is made, because the scale mode is read at creation.
        GUX_SetHint(GUX_HINT_RENDER_SCALE_QUALITY, quality);
        GUX_Texture *u = Solid(GUX_PIXELFORMAT_ARGB8888, 20, 10, 0x80FF0000);
        GUX_SetTextureBlendMode(u, GUX_BLENDMODE_NONE);
        GUX_RenderClear(renderer);
        const GUX_Rect at = {20, 20, 20, 10};
        ASSERT_EQ(GUX_RenderCopyEx(renderer, u, nullptr, &at, 30, nullptr, GUX_FLIP_NONE), 0) << GUX_GetError();
        EXPECT_EQ(Pixel(surface, 30, 25), 0x80FF0000u) << quality;
        const GUX_Rect touched = Touched(0xFF00FF00);
        // Around the centre (30,25), the half width is 10 * 0.866 + 5 * 0.5 = 11.2 and the half
        // height 10 * 0.5 + 5 * 0.866 = 9.3. The picture thus spans about x 18.8 to 41.2 and y
        // 15.7 to 34.3, and the limits leave a few pixels of margin.
        EXPECT_GE(touched.x, 14) << quality << " " << Str(touched);
        EXPECT_LE(touched.x + touched.w, 46) << quality << " " << Str(touched);
        EXPECT_GE(touched.y, 12) << quality << " " << Str(touched);
        EXPECT_LE(touched.y + touched.h, 38) << quality << " " << Str(touched);
        GUX_DestroyTexture(u);
    }
}

TEST_F(SurfaceRenderer, YuvTexturesConvertIntoTheirNative)
{
    for (int access : {GUX_TEXTUREACCESS_STATIC, GUX_TEXTUREACCESS_STREAMING}) {
        GUX_Texture *t = GUX_CreateTexture(renderer, GUX_PIXELFORMAT_IYUV, access, 4, 2);
        ASSERT_NE(t, nullptr) << GUX_GetError();
        // 4 x 2 luma bytes followed by two quarter-size chroma planes of 2 bytes each.
        Uint8 planes[8 + 2 + 2];
        // A chroma value of 0x80 is neutral, so the picture must come out grey with its three
        // channels nearly equal.
        GUX_memset(planes, 0x80, sizeof(planes));
        ASSERT_EQ(GUX_UpdateTexture(t, nullptr, planes, 4), 0) << GUX_GetError();
        GUX_RenderClear(renderer);
        const GUX_Rect dst = {0, 0, 4, 2};
        ASSERT_EQ(GUX_RenderCopy(renderer, t, nullptr, &dst), 0);
        const Uint32 p = Pixel(surface, 3, 1);
        for (int shift : {0, 8, 16}) {
            // The tolerance leaves room for the conversion, which may stretch the luma range
            // slightly.
            EXPECT_NEAR(static_cast<int>((p >> shift) & 0xFF), 128, 6) << "access " << access;
        }
        GUX_DestroyTexture(t);
    }
}

TEST_F(SurfaceRenderer, RenderTargetsSwapTheWindowStateOutAndBack)
{
    EXPECT_TRUE(GUX_RenderTargetSupported(renderer));
    const GUX_Rect vp = {3, 4, 30, 20};
    const GUX_Rect clip = {1, 2, 5, 6};
    GUX_RenderSetViewport(renderer, &vp);
    GUX_RenderSetClipRect(renderer, &clip);
    GUX_RenderSetScale(renderer, 2, 3);
    // Taken after viewport, clip and scale are all set; this is the state that has to come back
    // when the target is released.
    const GUX_Rect viewport = renderer->viewport, clip_rect = renderer->clip_rect;

    GUX_Texture *target = GUX_CreateTexture(renderer, GUX_PIXELFORMAT_RGB888, GUX_TEXTUREACCESS_TARGET, 8, 4);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(GUX_SetRenderTarget(renderer, target), 0);
    EXPECT_EQ(GUX_GetRenderTarget(renderer), target);
    // A target starts with a state of its own: full-size viewport, no clip and scale 1, whatever
    // the surface was using.
    EXPECT_TRUE(SameRect(renderer->viewport, GUX_Rect{0, 0, 8, 4}));
    EXPECT_FALSE(GUX_RenderIsClipEnabled(renderer));
    float sx, sy;
    GUX_RenderGetScale(renderer, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 1.0f);
    int w, h;
    ASSERT_EQ(GUX_GetRendererOutputSize(renderer, &w, &h), 0);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    // Selecting the current target again is accepted and must not save the target's state over
    // that of the surface, which is compared further down.
    EXPECT_EQ(GUX_SetRenderTarget(renderer, target), 0);

    GUX_SetRenderDrawColor(renderer, 0x11, 0x22, 0x33, 0xFF);
    ASSERT_EQ(GUX_RenderFillRect(renderer, nullptr), 0);
    EXPECT_EQ(CountNot(0), 0) << "drawing went to the target, not the surface";

    ASSERT_EQ(GUX_SetRenderTarget(renderer, nullptr), 0);
    EXPECT_TRUE(SameRect(renderer->viewport, viewport));
    EXPECT_TRUE(SameRect(renderer->clip_rect, clip_rect));
    // The enabled flag has to return together with the rectangle, or the restored clip would have
    // no effect.
    EXPECT_TRUE(GUX_RenderIsClipEnabled(renderer));
    GUX_RenderGetScale(renderer, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 2.0f);
    EXPECT_FLOAT_EQ(sy, 3.0f);

    // The restored state would move, scale and cut the copy, so it is reset to place the target's
    // pixels at the surface origin.
    GUX_RenderSetClipRect(renderer, nullptr);
    GUX_RenderSetScale(renderer, 1, 1);
    GUX_RenderSetViewport(renderer, nullptr);
    const GUX_Rect dst = {0, 0, 8, 4};
    ASSERT_EQ(GUX_RenderCopy(renderer, target, nullptr, &dst), 0);
    EXPECT_EQ(Pixel(surface, 7, 3), 0x112233u);

    // Destroying the selected target goes back to the surface.
    ASSERT_EQ(GUX_SetRenderTarget(renderer, target), 0);
    GUX_DestroyTexture(target);
    EXPECT_EQ(GUX_GetRenderTarget(renderer), nullptr);
    // The output size must be that of the surface again, 64 wide and not 8.
    ASSERT_EQ(GUX_GetRendererOutputSize(renderer, &w, &h), 0);
    EXPECT_EQ(w, 64);
}

TEST_F(SurfaceRenderer, RenderTargetChecks)
{
    GUX_Texture *plain = GUX_CreateTexture(renderer, 0, GUX_TEXTUREACCESS_STREAMING, 2, 2);
    EXPECT_EQ(GUX_SetRenderTarget(renderer, plain), -1);
    EXPECT_STREQ(GUX_GetError(), "Texture not created with GUX_TEXTUREACCESS_TARGET");
    GUX_Surface *other_surface = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 0, GUX_PIXELFORMAT_RGB888);
    GUX_Renderer *other = GUX_CreateSoftwareRenderer(other_surface);
    GUX_Texture *foreign = GUX_CreateTexture(other, 0, GUX_TEXTUREACCESS_TARGET, 2, 2);
    EXPECT_EQ(GUX_SetRenderTarget(renderer, foreign), -1);
    EXPECT_STREQ(GUX_GetError(), "Texture was not created with this renderer");
    GUX_DestroyRenderer(other);
    GUX_FreeSurface(other_surface);
    // A zeroed record on the stack lacks the marker of a real texture, so it must be turned away
    // before its fields are used.
    GUX_Texture fake{};
    EXPECT_EQ(GUX_SetRenderTarget(renderer, &fake), -1);
    EXPECT_STREQ(GUX_GetError(), "Invalid texture");

    // An emulated target draws through its native texture.
    GUX_Texture *emulated = GUX_CreateTexture(renderer, GUX_PIXELFORMAT_RGB24, GUX_TEXTUREACCESS_TARGET, 2, 2);
    ASSERT_NE(emulated, nullptr);
    ASSERT_EQ(GUX_SetRenderTarget(renderer, emulated), 0);
    // The query returns the companion and not the handle that was passed in, so callers cannot
    // compare the two for emulated targets.
    EXPECT_EQ(GUX_GetRenderTarget(renderer), emulated->native);
    // Destroying the owner also takes away the companion that is currently selected, so the
    // renderer must fall back to the surface.
    GUX_DestroyTexture(emulated);
    EXPECT_EQ(GUX_GetRenderTarget(renderer), nullptr);
}

TEST_F(SurfaceRenderer, ReadPixelsClipsToTheViewportAndStaysInsideTheSurface)
{
    GUX_SetRenderDrawColor(renderer, 0x01, 0x02, 0x03, 0xFF);
    GUX_RenderClear(renderer);
    const GUX_Rect vp = {10, 10, 20, 20};
    GUX_RenderSetViewport(renderer, &vp);
    Uint32 row[10];
    for (Uint32 &v : row) {
        // A marker value that the cleared surface cannot produce, used to show which elements were
        // left alone.
        v = 0xDEADBEEF;
    }
    // Given in surface coordinates, x 5 to 14. The viewport begins at x = 10, so the first 10 - 5
    // = 5 elements stay unwritten and element 5 is the first one filled.
    const GUX_Rect rect = {5, 10, 10, 1};
    ASSERT_EQ(GUX_RenderReadPixels(renderer, &rect, GUX_PIXELFORMAT_ARGB8888, row, sizeof(row)), 0) << GUX_GetError();
    EXPECT_EQ(row[4], 0xDEADBEEFu) << "columns left of the viewport are not written";
    // The surface has no alpha channel, so the conversion to ARGB8888 supplies 0xFF.
    EXPECT_EQ(row[5], 0xFF010203u);
    EXPECT_EQ(row[9], 0xFF010203u);

    // This viewport is larger than the 64 x 48 surface, so cutting to it no longer keeps a read
    // inside. The request for x 60 to 69 must then fail on the surface bounds.
    const GUX_Rect big = {0, 0, 100, 100};
    GUX_RenderSetViewport(renderer, &big);
    const GUX_Rect past = {60, 0, 10, 1};
    EXPECT_EQ(GUX_RenderReadPixels(renderer, &past, GUX_PIXELFORMAT_ARGB8888, row, sizeof(row)), -1);
    EXPECT_STREQ(GUX_GetError(), "Tried to read outside of surface bounds");
    // Format 0 means a default when creating a texture but is refused for a pixel read.
    EXPECT_EQ(GUX_RenderReadPixels(renderer, &rect, 0, row, sizeof(row)), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'format' is invalid");
}

TEST_F(SurfaceRenderer, NullArraysAndEmptyCounts)
{
    struct Case {
        int status;
        const char *message;
    };
    const GUX_Point pt = {0, 0};
    const GUX_Rect rc = {0, 0, 1, 1};
    EXPECT_EQ(GUX_RenderDrawPoints(renderer, nullptr, 1), -1);
    EXPECT_STREQ(GUX_GetError(), "GUX_RenderDrawPoints(): Passed NULL points");
    EXPECT_EQ(GUX_RenderDrawLines(renderer, nullptr, 2), -1);
    EXPECT_STREQ(GUX_GetError(), "GUX_RenderDrawLines(): Passed NULL points");
    EXPECT_EQ(GUX_RenderDrawRects(renderer, nullptr, 1), -1);
    EXPECT_STREQ(GUX_GetError(), "GUX_RenderDrawRects(): Passed NULL rects");
    EXPECT_EQ(GUX_RenderFillRects(renderer, nullptr, 1), -1);
    EXPECT_STREQ(GUX_GetError(), "GUX_RenderFillRects(): Passed NULL rects");
    // Draws in white from here on, so that a stray pixel would show up in the final count.
    GUX_SetRenderDrawColor(renderer, 0xFF, 0xFF, 0xFF, 0xFF);
    // No point, a line with a single point, which has no segment, and a negative count all succeed
    // without drawing.
    EXPECT_EQ(GUX_RenderDrawPoints(renderer, &pt, 0), 0);
    EXPECT_EQ(GUX_RenderDrawLines(renderer, &pt, 1), 0);
    EXPECT_EQ(GUX_RenderFillRects(renderer, &rc, -1), 0);
    EXPECT_EQ(CountNot(0), 0);
}

TEST_F(SurfaceRenderer, DrawColourAndBlendModeReachThePixels)
{
    GUX_SetRenderDrawColor(renderer, 0, 0, 0xFF, 0xFF);
    GUX_RenderClear(renderer);
    ASSERT_EQ(GUX_SetRenderDrawBlendMode(renderer, GUX_BLENDMODE_BLEND), 0);
    // Half-transparent red over opaque blue: red 255 * 128 / 255 = 128 (0x80), blue 255 * 127 /
    // 255 = 127 (0x7F).
    ASSERT_EQ(GUX_SetRenderDrawColor(renderer, 0xFF, 0, 0, 128), 0);
    const GUX_Point pts[] = {{0, 0}, {3, 0}};
    ASSERT_EQ(GUX_RenderDrawLines(renderer, pts, 2), 0);
    ASSERT_EQ(GUX_RenderDrawPoint(renderer, 5, 5), 0);
    const GUX_Rect rc = {8, 8, 2, 2};
    ASSERT_EQ(GUX_RenderFillRect(renderer, &rc), 0);
    // Both ends of the line, the point and the last pixel of the fill, 8 + 2 - 1 = 9. One exact
    // value for all of them shows that the primitives share the same arithmetic.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{3, 0}, std::pair{5, 5}, std::pair{9, 9}}) {
        EXPECT_EQ(Pixel(surface, x, y), 0x80007Fu) << x << "," << y;
    }
    Uint8 r, g, b, a;
    GUX_BlendMode mode;
    GUX_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    GUX_GetRenderDrawBlendMode(renderer, &mode);
    EXPECT_EQ(r, 0xFF);
    EXPECT_EQ(a, 128);
    EXPECT_EQ(mode, GUX_BLENDMODE_BLEND);
}

TEST(BlendModes, ComposeAndDecompose)
{
    struct Case {
        // Source factor, destination factor and operation, first for colour and then for alpha.
        GUX_BlendFactor sc, dc;
        GUX_BlendOperation cop;
        GUX_BlendFactor sa, da;
        GUX_BlendOperation aop;
        Uint32 want;
    };
    using F = GUX_BlendFactor;
    // The first four rows describe combinations that have a named mode, and composing them must
    // return that constant. The last one matches no name and is checked by its packed value.
    const Case cases[] = {
        {GUX_BLENDFACTOR_SRC_ALPHA, GUX_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, GUX_BLENDOPERATION_ADD, GUX_BLENDFACTOR_ONE,
         GUX_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, GUX_BLENDOPERATION_ADD, GUX_BLENDMODE_BLEND},
        {GUX_BLENDFACTOR_ONE, GUX_BLENDFACTOR_ZERO, GUX_BLENDOPERATION_ADD, GUX_BLENDFACTOR_ONE, GUX_BLENDFACTOR_ZERO,
         GUX_BLENDOPERATION_ADD, GUX_BLENDMODE_NONE},
        {GUX_BLENDFACTOR_SRC_ALPHA, GUX_BLENDFACTOR_ONE, GUX_BLENDOPERATION_ADD, GUX_BLENDFACTOR_ZERO, GUX_BLENDFACTOR_ONE,
         GUX_BLENDOPERATION_ADD, GUX_BLENDMODE_ADD},
        {GUX_BLENDFACTOR_ZERO, GUX_BLENDFACTOR_SRC_COLOR, GUX_BLENDOPERATION_ADD, GUX_BLENDFACTOR_ZERO, GUX_BLENDFACTOR_ONE,
         GUX_BLENDOPERATION_ADD, GUX_BLENDMODE_MOD},
        {GUX_BLENDFACTOR_DST_COLOR, GUX_BLENDFACTOR_ONE_MINUS_DST_ALPHA, GUX_BLENDOPERATION_REV_SUBTRACT,
         GUX_BLENDFACTOR_DST_ALPHA, GUX_BLENDFACTOR_SRC_COLOR, GUX_BLENDOPERATION_MAXIMUM, 0x03950A73},
    };
    for (const Case &c : cases) {
        const GUX_BlendMode mode = GUX_ComposeCustomBlendMode(c.sc, c.dc, c.cop, c.sa, c.da, c.aop);
        EXPECT_EQ(static_cast<Uint32>(mode), c.want);
        // Taking the mode apart must give back the six inputs, for the named constants as well as
        // for the packed value.
        EXPECT_EQ(GUX_GetBlendModeSrcColorFactor(mode), c.sc);
        EXPECT_EQ(GUX_GetBlendModeDstColorFactor(mode), c.dc);
        EXPECT_EQ(GUX_GetBlendModeColorOperation(mode), c.cop);
        EXPECT_EQ(GUX_GetBlendModeSrcAlphaFactor(mode), c.sa);
        EXPECT_EQ(GUX_GetBlendModeDstAlphaFactor(mode), c.da);
        EXPECT_EQ(GUX_GetBlendModeAlphaOperation(mode), c.aop);
    }
    (void)sizeof(F);
}

TEST(RenderHandles, DestroyedObjectsAreRejected)
{
    GUX_Surface *surface = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 0, GUX_PIXELFORMAT_RGB888);
    GUX_Renderer *renderer = GUX_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    GUX_Texture *t = GUX_CreateTexture(renderer, 0, 0, 1, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(GUX_GL_BindTexture(t, nullptr, nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "That operation is not supported");
    EXPECT_EQ(GUX_GL_UnbindTexture(t), -1);
    EXPECT_EQ(GUX_RenderGetMetalLayer(renderer), nullptr);
    EXPECT_EQ(GUX_RenderGetMetalCommandEncoder(renderer), nullptr);
    EXPECT_EQ(GUX_RenderGetD3D9Device(renderer), nullptr);
    // A valid renderer of another kind gets this text, whereas a record that is no renderer at all
    // is reported as invalid further down.
    EXPECT_STREQ(GUX_GetError(), "Renderer is not a D3D renderer");

    GUX_DestroyRenderer(renderer);
    GUX_FreeSurface(surface);

    // Records without the marker, as a destroyed object's memory would be.
    GUX_Renderer bad_renderer{};
    GUX_Texture bad_texture{};
    EXPECT_EQ(GUX_RenderClear(&bad_renderer), -1);
    EXPECT_STREQ(GUX_GetError(), "Invalid renderer");
    EXPECT_EQ(GUX_RenderGetD3D9Device(&bad_renderer), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Invalid renderer");
    // The handle is checked although no output was asked for, so null outputs do not bypass the
    // check.
    EXPECT_EQ(GUX_QueryTexture(&bad_texture, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "Invalid texture");
    EXPECT_EQ(GUX_CreateTexture(nullptr, 0, 0, 1, 1), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Invalid renderer");
    // Both records live on the stack and were never created by the library, so the destroy
    // functions must recognise them too and return without freeing anything.
    GUX_DestroyTexture(&bad_texture);
    GUX_DestroyRenderer(&bad_renderer);
}

TEST_F(SurfaceRenderer, TextureFromSurfacePicksAlphaByKeyOrMask)
{
    struct Case {
        Uint32 format;
        bool key;
        Uint32 want;
        GUX_BlendMode mode;
    };
    // A surface without key or alpha mask becomes an opaque RGB888 texture that is not blended.
    // Either a colour key or an alpha mask leads to ARGB8888 with blending.
    const Case cases[] = {
        {GUX_PIXELFORMAT_RGB888, false, GUX_PIXELFORMAT_RGB888, GUX_BLENDMODE_NONE},
        {GUX_PIXELFORMAT_RGB565, false, GUX_PIXELFORMAT_RGB888, GUX_BLENDMODE_NONE},
        {GUX_PIXELFORMAT_RGB888, true, GUX_PIXELFORMAT_ARGB8888, GUX_BLENDMODE_BLEND},
        {GUX_PIXELFORMAT_ABGR8888, false, GUX_PIXELFORMAT_ARGB8888, GUX_BLENDMODE_BLEND},
    };
    for (const Case &c : cases) {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 3, 2, 0, c.format);
        GUX_FillRect(s, nullptr, GUX_MapRGBA(s->format, 0x10, 0x20, 0x30, 0xFF));
        if (c.key) {
            // The key is 0, which differs from the fill colour, so no pixel of the surface turns
            // transparent.
            GUX_SetColorKey(s, GUX_TRUE, 0);
        }
        // The factors must be carried over as the texture's own modulation and not multiplied into
        // its pixels, which would leave them almost black. Both halves are checked below.
        GUX_SetSurfaceColorMod(s, 1, 2, 3);
        GUX_Texture *t = GUX_CreateTextureFromSurface(renderer, s);
        ASSERT_NE(t, nullptr) << GUX_GetError();
        Uint32 format;
        int w;
        GUX_QueryTexture(t, &format, nullptr, &w, nullptr);
        EXPECT_EQ(format, c.want) << GUX_GetPixelFormatName(c.format);
        EXPECT_EQ(w, 3);
        GUX_BlendMode mode;
        GUX_GetTextureBlendMode(t, &mode);
        EXPECT_EQ(mode, c.mode);
        Uint8 r, g, b;
        GUX_GetTextureColorMod(t, &r, &g, &b);
        EXPECT_EQ(b, 3);
        auto *ts = static_cast<GUX_Surface *>(t->driverdata);
        Uint8 pr, pg, pb;
        GUX_GetRGB(Pixel(ts, 2, 1), ts->format, &pr, &pg, &pb);
        // The tolerance covers RGB565, where a channel is stored in 5 or 6 bits and widened again.
        EXPECT_NEAR(pr, 0x10, 4);
        EXPECT_NEAR(pb, 0x30, 4);
        GUX_DestroyTexture(t);
        GUX_FreeSurface(s);
    }
    EXPECT_EQ(GUX_CreateTextureFromSurface(renderer, nullptr), nullptr);
    EXPECT_STREQ(GUX_GetError(), "GUX_CreateTextureFromSurface() passed NULL surface");
}

} // namespace
