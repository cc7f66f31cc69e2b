// Windows shaped windows: the region built from a mask, the argument checks and the hiding on resize.
#include <gtest/gtest.h>

#include "GUX.h"
#include "GUX_shape.h"
#include "video/GUX_shape_internals.h"
#include "winvideo_support.h"

namespace {

class WinShape : public WinVideoTest
{
protected:
    // An ARGB8888 mask of w x h, transparent except for the listed opaque rectangles.
    static GUX_Surface *Mask(int w, int h, std::initializer_list<GUX_Rect> opaque)
    {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, w, h, 32, GUX_PIXELFORMAT_ARGB8888);
        GUX_FillRect(s, nullptr, 0x00000000u);
        for (const GUX_Rect &r : opaque) {
            GUX_FillRect(s, &r, 0xFF000000u);
        }
        return s;
    }

    // The window's region box, or an empty rect when it has none.
    static RECT RegionBox(GUX_Window *w, int *kind)
    {
        RECT box = { 0, 0, 0, 0 };
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        *kind = GetWindowRgn(HwndOf(w), rgn);
        if (*kind != ERROR) {
            GetRgnBox(rgn, &box);
        }
        DeleteObject(rgn);
        return box;
    }

    static bool RegionHas(GUX_Window *w, int x, int y)
    {
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        GetWindowRgn(HwndOf(w), rgn);
        const bool in = PtInRegion(rgn, x, y) != 0;
        DeleteObject(rgn);
        return in;
    }
};

TEST_F(WinShape, OnePixelGetsARegionOfTwoByTwo)
{
    GUX_Window *w = GUX_CreateShapedWindow("shape", 50, 60, 1, 1, 0);
    ASSERT_NE(w, nullptr) << GUX_GetError();
    EXPECT_EQ(GUX_GetShapedWindowMode(w, nullptr), GUX_WINDOW_LACKS_SHAPE);
    int x, y;
    GUX_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(x, -1000);
    EXPECT_EQ(y, -1000);

    GUX_Surface *mask = Mask(1, 1, { { 0, 0, 1, 1 } });
    EXPECT_EQ(GUX_SetWindowShape(w, mask, nullptr), 0);
    EXPECT_EQ(GUX_GetShapedWindowMode(w, nullptr), 0);
    int kind;
    const RECT box = RegionBox(w, &kind);
    EXPECT_EQ(kind, SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 2);
    EXPECT_EQ(box.bottom, 2);
    GUX_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    GUX_FreeSurface(mask);
    GUX_DestroyWindow(w);
}

TEST_F(WinShape, RegionIsTheUnionOfOpaqueLeaves)
{
    GUX_Window *w = GUX_CreateShapedWindow("shape", 10, 10, 8, 8, 0);
    ASSERT_NE(w, nullptr) << GUX_GetError();
    // Two opaque squares in opposite corners.
    GUX_Surface *mask = Mask(8, 8, { { 0, 0, 2, 2 }, { 5, 5, 3, 3 } });
    ASSERT_EQ(GUX_SetWindowShape(w, mask, nullptr), 0);
    int kind;
    RegionBox(w, &kind);
    EXPECT_EQ(kind, COMPLEXREGION);
    EXPECT_TRUE(RegionHas(w, 0, 0));
    EXPECT_TRUE(RegionHas(w, 6, 6));
    EXPECT_FALSE(RegionHas(w, 4, 0));
    EXPECT_FALSE(RegionHas(w, 0, 5));

    // A mask with no opaque pixel leaves no region: the whole window shows.
    GUX_Surface *empty = Mask(8, 8, {});
    ASSERT_EQ(GUX_SetWindowShape(w, empty, nullptr), 0);
    RegionBox(w, &kind);
    EXPECT_EQ(kind, ERROR);
    GUX_FreeSurface(empty);
    GUX_FreeSurface(mask);
    GUX_DestroyWindow(w);
}

TEST_F(WinShape, InvalidShapes)
{
    GUX_Window *w = GUX_CreateShapedWindow("shape", 10, 10, 4, 4, 0);
    ASSERT_NE(w, nullptr) << GUX_GetError();
    GUX_Surface *other_size = Mask(5, 4, { { 0, 0, 5, 4 } });
    EXPECT_EQ(GUX_SetWindowShape(w, other_size, nullptr), GUX_INVALID_SHAPE_ARGUMENT);
    EXPECT_TRUE(GUX_IsShapedWindow(w));
    EXPECT_EQ(GUX_GetShapedWindowMode(w, nullptr), 0); // counts as shaped all the same

    // Without alpha only the colour key can tell the opaque pixels.
    GUX_Surface *rgb = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 24, GUX_PIXELFORMAT_RGB24);
    GUX_FillRect(rgb, nullptr, GUX_MapRGB(rgb->format, 0, 0, 0));
    GUX_Rect corner = { 0, 0, 1, 1 };
    GUX_FillRect(rgb, &corner, GUX_MapRGB(rgb->format, 255, 255, 255));
    EXPECT_EQ(GUX_SetWindowShape(w, rgb, nullptr), GUX_INVALID_SHAPE_ARGUMENT);
    GUX_WindowShapeMode key;
    key.mode = ShapeModeColorKey;
    key.parameters.colorKey = { 0, 0, 0, 255 };
    EXPECT_EQ(GUX_SetWindowShape(w, rgb, &key), 0);
    int kind;
    const RECT box = RegionBox(w, &kind);
    EXPECT_EQ(kind, SIMPLEREGION);
    EXPECT_EQ(box.right, 2);
    EXPECT_EQ(box.bottom, 2);
    GUX_FreeSurface(rgb);
    GUX_FreeSurface(other_size);
    GUX_DestroyWindow(w);
}

// Resizing drops the tree and parks the window until the next shape brings it back.
TEST_F(WinShape, ResizeHidesUntilTheNextShape)
{
    GUX_VideoDevice *dev = GUX_GetVideoDevice();
    GUX_Window *w = GUX_CreateShapedWindow("shape", 40, 30, 4, 4, 0);
    ASSERT_NE(w, nullptr) << GUX_GetError();
    GUX_Surface *mask = Mask(4, 4, { { 0, 0, 4, 4 } });
    ASSERT_EQ(GUX_SetWindowShape(w, mask, nullptr), 0);
    auto *data = static_cast<GUX_ShapeData *>(w->shaper->driverdata);
    ASSERT_NE(data->mask_tree, nullptr);
    EXPECT_EQ(data->mask_tree->kind, OpaqueShape);

    ASSERT_EQ(dev->shape_driver.ResizeWindowShape(w), 0);
    EXPECT_EQ(data->mask_tree, nullptr);
    int x, y;
    GUX_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(x, -1000);
    EXPECT_EQ(y, -1000);
    // A second resize while parked keeps the place to go back to.
    ASSERT_EQ(dev->shape_driver.ResizeWindowShape(w), 0);
    ASSERT_EQ(GUX_SetWindowShape(w, mask, nullptr), 0);
    GUX_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);

    EXPECT_EQ(dev->shape_driver.ResizeWindowShape(nullptr), -1);
    GUX_FreeSurface(mask);
    GUX_DestroyWindow(w);
}

} // namespace
