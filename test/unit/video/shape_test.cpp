// Shaped windows: the quad tree and bitmap of masks under every mode, and the shape functions over a driver's slots.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

#include "GUX.h"
#include "GUX_shape.h"
#include "dummy_video_fixture.h"
#include "video/GUX_shape_internals.h"

namespace {

// A mask from rows of characters: '#' opaque black, '.' transparent black, 'h' half alpha
// (128) red, 'k' opaque in the key colour (0, 255, 0).
GUX_Surface *Mask(const std::vector<std::string> &rows, Uint32 format = GUX_PIXELFORMAT_ARGB8888)
{
    // The width comes from the first row alone, and the loops index every row up to it, so later
    // rows must be at least as long. An empty list gives a 0 by 0 surface and no fills.
    const int h = (int)rows.size(), w = h ? (int)rows[0].size() : 0;
    GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, w, h, 0, format);
    EXPECT_NE(s, nullptr) << GUX_GetError();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A character outside the four known ones leaves the raw value 0, whatever that means
            // in the chosen format.
            Uint32 px = 0;
            switch (rows[y][x]) {
            case '#': px = GUX_MapRGBA(s->format, 0, 0, 0, 255); break;
            case '.': px = GUX_MapRGBA(s->format, 0, 0, 0, 0); break;
            case 'h': px = GUX_MapRGBA(s->format, 255, 0, 0, 128); break;
            case 'k': px = GUX_MapRGBA(s->format, 0, 255, 0, 255); break;
            }
            GUX_Rect r = { x, y, 1, 1 };
            // Filling one pixel at a time leaves the byte layout to GUX_FillRect, so the same code
            // serves formats of different pixel sizes.
            GUX_FillRect(s, &r, px);
        }
    }
    return s;
}

// The leaves in traversal order, as "O x,y,w,h" / "T x,y,w,h".
void Collect(GUX_ShapeTree *node, void *closure)
{
    // The closure is the pointer given to GUX_TraverseShapeTree. Strings are appended, so the
    // vector must start empty, and its order records the order of the visits.
    auto *out = static_cast<std::vector<std::string> *>(closure);
    const GUX_Rect &r = node->data.shape;
    // Any kind but OpaqueShape prints as "T". A quad node would be printed so as well, hence the
    // separate check of the top node in the test below.
    out->push_back(std::string(node->kind == OpaqueShape ? "O " : "T ") + std::to_string(r.x) + "," + std::to_string(r.y) +
                   "," + std::to_string(r.w) + "," + std::to_string(r.h));
}

GUX_WindowShapeMode Mode(WindowShapeMode m, Uint8 cutoff = 1)
{
    GUX_WindowShapeMode mode;
    mode.mode = m;
    // Only the parameter that belongs to the mode is filled in; a cutoff passed along with a
    // colour key is ignored.
    if (m == ShapeModeColorKey) {
        mode.parameters.colorKey = { 0, 255, 0, 0 };
    } else {
        // The comparison with the cutoff includes equality in both directions. Alpha 128 is opaque
        // for a cutoff of 128 when binarizing and also when reversed, while the default of 1 makes
        // any non-zero alpha opaque.
        mode.parameters.binarizationCutoff = cutoff;
    }
    return mode;
}

// A uniform area becomes one leaf; a mixed one is split into upper left, upper right, lower left
// and lower right, visited in that order. Halves round down, with the remainder going right and
// down: a row of 3 pixels gives widths 1 and 2, and heights 0 and 1.
TEST(ShapeTree, LeavesOfMasksUnderEveryMode)
{
    struct Case {
        const char *what;
        std::vector<std::string> rows;
        GUX_WindowShapeMode mode;
        // False when the whole mask is uniform, in which case the top node is itself the single
        // leaf.
        bool top_is_quad;
        std::vector<std::string> leaves;
    } cases[] = {
        { "all opaque", { "###", "###" }, Mode(ShapeModeDefault), false, { "O 0,0,3,2" } },
        { "all transparent", { "...", "..." }, Mode(ShapeModeDefault), false, { "T 0,0,3,2" } },
        { "last pixel transparent", { "##", "#." }, Mode(ShapeModeDefault), true,
          { "O 0,0,1,1", "O 1,0,1,1", "O 0,1,1,1", "T 1,1,1,1" } },
        // Uniform rows that differ from each other: the comparison runs on across rows.
        { "rows differ", { "##", ".." }, Mode(ShapeModeDefault), true,
          { "O 0,0,1,1", "O 1,0,1,1", "T 0,1,1,1", "T 1,1,1,1" } },
        { "halves", { "##..", "##.." }, Mode(ShapeModeDefault), true,
          { "O 0,0,2,1", "T 2,0,2,1", "O 0,1,2,1", "T 2,1,2,1" } },
        // A single row splits into empty upper quarters (transparent) and the row's halves.
        { "odd row", { "#.#" }, Mode(ShapeModeDefault), true,
          { "T 0,0,1,0", "T 1,0,2,0", "O 0,0,1,1", "T 1,0,1,0", "T 2,0,1,0", "T 1,0,1,1", "O 2,0,1,1" } },
        { "half alpha is opaque by default", { "hh" }, Mode(ShapeModeDefault), false, { "O 0,0,2,1" } },
        { "binarize: 128 meets a cutoff of 128", { "h." }, Mode(ShapeModeBinarizeAlpha, 128), true,
          { "T 0,0,1,0", "T 1,0,1,0", "O 0,0,1,1", "T 1,0,1,1" } },
        { "binarize: 128 misses 129", { "h." }, Mode(ShapeModeBinarizeAlpha, 129), false, { "T 0,0,2,1" } },
        { "reverse: 0 and 128 under 128", { "h." }, Mode(ShapeModeReverseBinarizeAlpha, 128), false, { "O 0,0,2,1" } },
        { "reverse: 255 over 128", { "#." }, Mode(ShapeModeReverseBinarizeAlpha, 128), true,
          { "T 0,0,1,0", "T 1,0,1,0", "T 0,0,1,1", "O 1,0,1,1" } },
        { "colour key: the key is transparent, alpha ignored", { "k#", "k." }, Mode(ShapeModeColorKey), true,
          { "T 0,0,1,1", "O 1,0,1,1", "T 0,1,1,1", "O 1,1,1,1" } },
    };
    for (const Case &c : cases) {
        GUX_Surface *mask = Mask(c.rows);
        GUX_ShapeTree *tree = GUX_CalculateShapeTree(c.mode, mask);
        // Stops the test here on failure, because the next line reads through the pointer.
        ASSERT_NE(tree, nullptr) << c.what;
        EXPECT_EQ(tree->kind == QuadShape, c.top_is_quad) << c.what;
        std::vector<std::string> leaves;
        GUX_TraverseShapeTree(tree, Collect, &leaves);
        EXPECT_EQ(leaves, c.leaves) << c.what;
        // The address of the pointer is passed so that the call can clear the caller's variable,
        // which the next line checks.
        GUX_FreeShapeTree(&tree);
        EXPECT_EQ(tree, nullptr);
        GUX_FreeSurface(mask);
    }
}

// Masks of 1, 2, 3 and 4 bytes per pixel (and the packed 1-bit one) read the same pixels.
TEST(ShapeTree, EveryPixelSize)
{
    const std::vector<std::string> rows = { "#..#", ".##." };
    std::vector<std::string> expected;
    {
        // The expected leaves are computed from the default ARGB8888 mask rather than written out,
        // so the loops below test agreement between formats and not the splitting rule.
        GUX_Surface *mask = Mask(rows);
        GUX_ShapeTree *tree = GUX_CalculateShapeTree(Mode(ShapeModeDefault), mask);
        GUX_TraverseShapeTree(tree, Collect, &expected);
        GUX_FreeShapeTree(&tree);
        GUX_FreeSurface(mask);
    }
    // Full and zero alpha stay distinct even in the 4 or 2 alpha bits of the narrower formats, so
    // the leaves must not change.
    for (Uint32 f : { GUX_PIXELFORMAT_ARGB4444, GUX_PIXELFORMAT_RGBA8888, GUX_PIXELFORMAT_ARGB2101010 }) {
        GUX_Surface *mask = Mask(rows, f);
        GUX_ShapeTree *tree = GUX_CalculateShapeTree(Mode(ShapeModeDefault), mask);
        std::vector<std::string> leaves;
        GUX_TraverseShapeTree(tree, Collect, &leaves);
        EXPECT_EQ(leaves, expected) << GUX_GetPixelFormatName(f);
        GUX_FreeShapeTree(&tree);
        GUX_FreeSurface(mask);
    }
    // 3-byte and palette masks have no alpha: colour key on black.
    for (Uint32 f : { GUX_PIXELFORMAT_RGB24, GUX_PIXELFORMAT_INDEX8, GUX_PIXELFORMAT_INDEX1MSB, GUX_PIXELFORMAT_INDEX4LSB }) {
        // Mask() is no use here, since GUX_FillRect refuses 1-bit surfaces and its pixels rely on
        // alpha. The pixels are written by hand instead.
        GUX_Surface *mask = GUX_CreateRGBSurfaceWithFormat(0, 4, 2, 0, f);
        ASSERT_NE(mask, nullptr) << GUX_GetError();
        if (mask->format->palette) {
            // Index 0 must be black to match the key and index 1 white. The palette a 1-bit
            // surface starts with has them the other way round, which would swap opaque and
            // transparent.
            const GUX_Color colours[2] = { { 0, 0, 0, 255 }, { 255, 255, 255, 255 } };
            GUX_SetPaletteColors(mask->format->palette, colours, 0, 2);
        }
        std::memset(mask->pixels, 0, (size_t)mask->pitch * mask->h);
        // These are the '#' positions of rows above: (0, 0) and (3, 0), then (1, 1) and (2, 1).
        // They must change together with rows.
        for (auto [x, y] : { std::pair{ 0, 0 }, { 3, 0 }, { 1, 1 }, { 2, 1 } }) {
            Uint8 *row = (Uint8 *)mask->pixels + y * mask->pitch;
            switch (f) {
            // The leftmost pixel is the highest bit. Row 0 ends as 0x80 | 0x10 = 0x90 and row 1 as
            // 0x40 | 0x20 = 0x60; OR is needed because the pixels share a byte.
            case GUX_PIXELFORMAT_INDEX1MSB: row[0] |= (Uint8)(0x80 >> x); break; // index 1
            // Even pixels use the low half of a byte and odd ones the high half, so x = 3 sets
            // 0x10 in byte 1.
            case GUX_PIXELFORMAT_INDEX4LSB: row[x / 2] |= (Uint8)(1 << (4 * (x % 2))); break;
            case GUX_PIXELFORMAT_INDEX8: row[x] = 1; break;
            default: row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = 255; break;
            }
        }
        // Built by hand because Mode() has a fixed green key. Black pixels turn transparent and
        // white ones opaque.
        GUX_WindowShapeMode key;
        key.mode = ShapeModeColorKey;
        key.parameters.colorKey = { 0, 0, 0, 255 };
        GUX_ShapeTree *tree = GUX_CalculateShapeTree(key, mask);
        std::vector<std::string> leaves;
        GUX_TraverseShapeTree(tree, Collect, &leaves);
        EXPECT_EQ(leaves, expected) << GUX_GetPixelFormatName(f);
        GUX_FreeShapeTree(&tree);
        GUX_FreeSurface(mask);
    }
}

// An opaque pixel sets a bit, the leftmost pixel in the lowest bit, and each row starts on a new
// byte. With 8 pixels to a byte "#.#.#.#." is 0x55 and the remaining "##" is 0x03; with 4 the
// first row becomes 0x05, 0x05, 0x03.
TEST(ShapeTree, Bitmap)
{
    GUX_Surface *mask = Mask({ "#.#.#.#.##", "..........", "#........#" });
    struct Case {
        Uint8 ppb;
        std::vector<Uint8> bytes;
    } cases[] = {
        { 8, { 0x55, 0x03, 0x00, 0x00, 0x01, 0x02 } },
        { 4, { 0x05, 0x05, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02 } },
    };
    for (const Case &c : cases) {
        // The caller supplies the buffer. Ten pixels round up to 2 bytes a row at 8 per byte and 3
        // at 4 per byte, so the three rows need 6 and 9 bytes.
        std::vector<Uint8> bitmap(c.bytes.size(), 0);
        GUX_CalculateShapeBitmap(Mode(ShapeModeDefault), mask, bitmap.data(), c.ppb);
        EXPECT_EQ(bitmap, c.bytes) << int(c.ppb);
    }
    GUX_FreeSurface(mask);
}

// ---- the shape functions over a driver's slots (the dummy driver has none)

class ShapeWindow : public DummyVideoTest
{
protected:
    // Static because the driver slots are plain function pointers without access to the fixture
    // object. The values therefore outlive a test.
    static inline int set_result = 0;
    static inline int set_calls = 0;
    // The address last handed to the driver. It is compared, never read through.
    static inline GUX_WindowShapeMode *set_mode = nullptr;

    static GUX_WindowShaper *FakeCreateShaper(GUX_Window *window)
    {
        // The library's own allocator is used because the library releases the shaper along with
        // its window. Zeroed memory also gives userx and usery a defined start.
        auto *shaper = static_cast<GUX_WindowShaper *>(GUX_calloc(1, sizeof(GUX_WindowShaper)));
        shaper->window = window;
        shaper->driverdata = GUX_calloc(1, sizeof(GUX_ShapeData));
        // The link is needed in both directions: the shape functions start from the window, and
        // the tests read the stored position through it.
        window->shaper = shaper;
        return shaper;
    }
    static int FakeSetWindowShape(GUX_WindowShaper *, GUX_Surface *, GUX_WindowShapeMode *mode)
    {
        ++set_calls;
        set_mode = mode;
        return set_result;
    }
    // Call this before creating a shaped window; with an empty CreateShaper slot creation returns
    // null.
    void InstallFakeDriver()
    {
        dev->shape_driver.CreateShaper = FakeCreateShaper;
        dev->shape_driver.SetWindowShape = FakeSetWindowShape;
        set_result = 0;
        set_calls = 0;
    }
};

TEST_F(ShapeWindow, WithoutDriverSlotNothingIsCreatedAndNoMessageAdded)
{
    // A known message is planted first, so that a failure which sets its own error would show up
    // as a changed text.
    GUX_SetError("earlier message");
    EXPECT_EQ(GUX_CreateShapedWindow("s", 10, 10, 8, 8, 0), nullptr);
    EXPECT_STREQ(GUX_GetError(), "earlier message");
    EXPECT_FALSE(GUX_HasWindows());
}

TEST_F(ShapeWindow, CreationFlagsAndParkedPosition)
{
    InstallFakeDriver();
    // Two flags that a shaped window does not keep are requested on purpose; both must be dropped
    // and the borderless one added.
    GUX_Window *w = GUX_CreateShapedWindow("s", 30, 40, 8, 6, GUX_WINDOW_RESIZABLE | GUX_WINDOW_FULLSCREEN);
    ASSERT_NE(w, nullptr) << GUX_GetError();
    const Uint32 flags = GUX_GetWindowFlags(w);
    EXPECT_TRUE(flags & GUX_WINDOW_BORDERLESS);
    EXPECT_FALSE(flags & GUX_WINDOW_RESIZABLE);
    EXPECT_FALSE(flags & GUX_WINDOW_FULLSCREEN);
    int x, y, ww, hh;
    GUX_GetWindowPosition(w, &x, &y);
    GUX_GetWindowSize(w, &ww, &hh);
    // The window waits off to the side until it gets a shape. The requested 30, 40 is held in the
    // shaper meanwhile.
    EXPECT_EQ(x, -1000);
    EXPECT_EQ(y, -1000);
    EXPECT_EQ(ww, 8);
    EXPECT_EQ(hh, 6);
    EXPECT_TRUE(GUX_IsShapedWindow(w));
    EXPECT_EQ(w->shaper->userx, 30u);
    EXPECT_EQ(w->shaper->usery, 40u);
    GUX_WindowShapeMode mode;
    ASSERT_EQ(GUX_GetShapedWindowMode(w, &mode), 0);
    EXPECT_EQ(mode.mode, ShapeModeDefault);
    EXPECT_EQ(mode.parameters.binarizationCutoff, 1);
    GUX_DestroyWindow(w); // the shaper goes with it (the leak check would see it otherwise)
}

TEST_F(ShapeWindow, SetAndGetShape)
{
    InstallFakeDriver();
    GUX_Window *w = GUX_CreateShapedWindow("s", 30, 40, 2, 2, 0);
    ASSERT_NE(w, nullptr);
    GUX_Surface *mask = Mask({ "##", "#." });

    // With a null mode the call only answers whether a shape has been set. With a mode to fill, as
    // in the test above, it succeeds even before that and reports the stored default.
    EXPECT_EQ(GUX_GetShapedWindowMode(w, nullptr), GUX_WINDOW_LACKS_SHAPE);
    EXPECT_EQ(GUX_SetWindowShape(w, nullptr, nullptr), GUX_INVALID_SHAPE_ARGUMENT);
    EXPECT_EQ(set_calls, 0);

    // The driver's refusal is passed on, yet the window counts as shaped and goes to its place.
    set_result = GUX_INVALID_SHAPE_ARGUMENT;
    GUX_WindowShapeMode key = Mode(ShapeModeColorKey);
    EXPECT_EQ(GUX_SetWindowShape(w, mask, &key), GUX_INVALID_SHAPE_ARGUMENT);
    // The driver gets the caller's own pointer, not a copy.
    EXPECT_EQ(set_mode, &key);
    EXPECT_EQ(GUX_GetShapedWindowMode(w, nullptr), 0);
    GUX_WindowShapeMode got;
    ASSERT_EQ(GUX_GetShapedWindowMode(w, &got), 0);
    EXPECT_EQ(got.mode, ShapeModeColorKey);
    EXPECT_EQ(got.parameters.colorKey.g, 255);
    int x, y;
    GUX_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    // The held position is cleared once it has been applied, so a later shape change has nothing
    // to move the window back to.
    EXPECT_EQ(w->shaper->userx, 0u);

    // A null mode keeps the stored one; a moved window stays where it is.
    set_result = 0;
    // Moves away from 30, 40 first; otherwise a repeated jump to the old position would go
    // unnoticed.
    GUX_SetWindowPosition(w, 5, 6);
    EXPECT_EQ(GUX_SetWindowShape(w, mask, nullptr), 0);
    ASSERT_EQ(GUX_GetShapedWindowMode(w, &got), 0);
    EXPECT_EQ(got.mode, ShapeModeColorKey);
    GUX_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);

    GUX_FreeSurface(mask);
    GUX_DestroyWindow(w);
}

TEST_F(ShapeWindow, PositionWithAZeroCoordinateIsApplied)
{
    InstallFakeDriver();
    GUX_Surface *mask = Mask({ "#" });
    // Zero is a real coordinate here and must not be taken for "no position held", even when both
    // are zero.
    for (auto [ux, uy] : { std::pair{ 0u, 50u }, { 70u, 0u }, { 0u, 0u } }) {
        GUX_Window *w = GUX_CreateShapedWindow("s", ux, uy, 1, 1, 0);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(GUX_SetWindowShape(w, mask, nullptr), 0);
        int x, y;
        GUX_GetWindowPosition(w, &x, &y);
        EXPECT_EQ(x, (int)ux);
        EXPECT_EQ(y, (int)uy);
        GUX_DestroyWindow(w);
    }
    GUX_FreeSurface(mask);
}

TEST_F(ShapeWindow, PlainWindowsAreNotShaped)
{
    GUX_Window *w = GUX_CreateWindow("plain", 0, 0, 4, 4, 0);
    ASSERT_NE(w, nullptr);
    // The mask has exactly the window's size, so a size mismatch cannot be the reason for the
    // refusal.
    GUX_Surface *mask = Mask({ "####", "####", "####", "####" });
    GUX_WindowShapeMode mode;
    EXPECT_FALSE(GUX_IsShapedWindow(w));
    EXPECT_FALSE(GUX_IsShapedWindow(nullptr));
    EXPECT_EQ(GUX_SetWindowShape(w, mask, nullptr), GUX_NONSHAPEABLE_WINDOW);
    EXPECT_EQ(GUX_SetWindowShape(nullptr, mask, nullptr), GUX_NONSHAPEABLE_WINDOW);
    EXPECT_EQ(GUX_GetShapedWindowMode(w, &mode), GUX_NONSHAPEABLE_WINDOW);
    // The window is judged before the mode: a null mode alone would ask about the shape, but a
    // null window yields the non-shapeable code.
    EXPECT_EQ(GUX_GetShapedWindowMode(nullptr, nullptr), GUX_NONSHAPEABLE_WINDOW);
    GUX_FreeSurface(mask);
    GUX_DestroyWindow(w);
}

} // namespace
