/* winmouse_cursor_test.cpp: the Windows driver's cursors, raw-input sharing between relative mode and capture, and pointer warping. */
#include <gtest/gtest.h>

#include "GUX.h"
#include "video/GUX_sysvideo.h"
#include "video/windows/GUX_windowsmouse.h"
#include "video/windows/GUX_windowswindow.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

// Tests the returned length and ignores the value, so a variable that is missing or empty counts
// as no display.
bool HaveDisplay()
{
    char buf[64];
    return GetEnvironmentVariableA("DISPLAY", buf, sizeof(buf)) > 0;
}

/* The colour bitmap of a cursor, top-down, 32 bits per pixel. */
std::vector<Uint32> CursorPixels(HCURSOR cursor, int w, int h, ICONINFO *info)
{
    // The fill has 0xDE in its top byte while the expected pixels have 0xFF there, so a pixel that
    // was never written cannot pass the comparison.
    std::vector<Uint32> pixels((size_t)w * h, 0xDEADBEEF);
    // GetIconInfo makes new bitmaps that the caller must delete, as done below. After the return,
    // the bitmap handles in *info are dead; fIcon and the hot spot remain usable.
    if (!GetIconInfo(cursor, info)) {
        ADD_FAILURE() << "GetIconInfo failed";
        return pixels;
    }
    BITMAPINFO bmi;
    std::memset(&bmi, 0, sizeof(bmi));
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = w;
    // A negative height asks for top-down rows, so pixel (x, y) is at y * w + x. Rows of 32-bit
    // pixels need no padding, which lets the vector be exactly w * h.
    bmi.bmiHeader.biHeight = -h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDIBits(dc, info->hbmColor, 0, h, pixels.data(), &bmi, DIB_RGB_COLORS), h);
    ReleaseDC(nullptr, dc);
    DeleteObject(info->hbmColor);
    DeleteObject(info->hbmMask);
    return pixels;
}

TEST(WinCursor, ColourCursorTakesEachRowFromTheSurfacePitch)
{
    struct Case
    {
        int w, h, pitch, hot_x, hot_y;
    };
    /* A pitch wider than 4 x w is what a sub-surface or an aligned allocation gives. */
    const Case cases[] = {
        { 5, 3, 32, 2, 1 },
        { 4, 4, 16, 0, 0 },
        { 33, 2, 256, 32, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " pitch " << c.pitch);
        std::vector<Uint8> buffer((size_t)c.pitch * c.h, 0x12); /* the padding is not cursor */
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                // Each pixel encodes its own position, y in red and x in green. For 5 x 3 with
                // pitch 32, pixel (4, 2) is 0xFF020440 at byte 2 * 32 + 16 = 80. Code assuming
                // 20-byte rows would read byte 56, which lies in row 1's padding and holds 0x12.
                const Uint32 argb = 0xFF000000u | ((Uint32)y << 16) | ((Uint32)x << 8) | 0x40;
                std::memcpy(&buffer[(size_t)y * c.pitch + (size_t)x * 4], &argb, 4);
            }
        }
        GUX_Surface surface;
        // Size, pitch and pixels are all that gets filled in; the format pointer stays null, so
        // the cursor code has to take the pixels as 32-bit ARGB without asking.
        std::memset(&surface, 0, sizeof(surface));
        surface.w = c.w;
        surface.h = c.h;
        surface.pitch = c.pitch;
        surface.pixels = buffer.data();

        GUX_Cursor *cursor = WIN_CreateCursor(&surface, c.hot_x, c.hot_y);
        ASSERT_NE(cursor, nullptr) << GUX_GetError();
        ICONINFO info;
        const std::vector<Uint32> pixels = CursorPixels((HCURSOR)cursor->driverdata, c.w, c.h, &info);
        EXPECT_FALSE(info.fIcon);
        // The hot spot may lie on the last column: 32 in the cursor that is 33 wide.
        EXPECT_EQ(info.xHotspot, (DWORD)c.hot_x);
        EXPECT_EQ(info.yHotspot, (DWORD)c.hot_y);
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const Uint32 expected = 0xFF000000u | ((Uint32)y << 16) | ((Uint32)x << 8) | 0x40;
                ASSERT_EQ(pixels[(size_t)y * c.w + x], expected) << "pixel " << x << "," << y;
            }
        }
        WIN_FreeCursor(cursor);
    }
}

TEST(WinCursor, SystemCursorsByIdAndOutOfRangeIdsGiveNone)
{
    /* The system's resource numbers: WAITARROW has no cursor of its own and shows WAIT's. */
    const struct
    {
        GUX_SystemCursor id;
        WORD resource;
    } cases[] = {
        { GUX_SYSTEM_CURSOR_ARROW, 32512 },    { GUX_SYSTEM_CURSOR_IBEAM, 32513 },
        { GUX_SYSTEM_CURSOR_WAIT, 32514 },     { GUX_SYSTEM_CURSOR_CROSSHAIR, 32515 },
        { GUX_SYSTEM_CURSOR_WAITARROW, 32514 }, { GUX_SYSTEM_CURSOR_SIZENWSE, 32642 },
        { GUX_SYSTEM_CURSOR_SIZENESW, 32643 }, { GUX_SYSTEM_CURSOR_SIZEWE, 32644 },
        { GUX_SYSTEM_CURSOR_SIZENS, 32645 },   { GUX_SYSTEM_CURSOR_SIZEALL, 32646 },
        { GUX_SYSTEM_CURSOR_NO, 32648 },       { GUX_SYSTEM_CURSOR_HAND, 32649 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        GUX_Cursor *cursor = WIN_CreateSystemCursor(c.id);
        ASSERT_NE(cursor, nullptr);
        // LoadCursorW returns a shared handle for a system cursor, so loading the same resource
        // again gives an equal handle and comparing handles identifies the cursor.
        EXPECT_EQ(cursor->driverdata, (void *)LoadCursorW(nullptr, MAKEINTRESOURCEW(c.resource)));
        GUX_free(cursor); /* shared system cursors are not destroyed here */
    }

    // -1 and GUX_NUM_SYSTEM_CURSORS are the nearest values outside the range; the other two lie
    // far out on either side.
    for (int id : { -1, -100, (int)GUX_NUM_SYSTEM_CURSORS, 1000 }) {
        SCOPED_TRACE(id);
        GUX_ClearError();
        EXPECT_EQ(WIN_CreateSystemCursor((GUX_SystemCursor)id), nullptr);
        // An unknown id gives null without setting an error, so a caller cannot find the reason in
        // GUX_GetError.
        EXPECT_STREQ(GUX_GetError(), "");
    }
}

// With a null array the system just writes the number of registered devices to count. This is the
// system's own view of the process, checked beside the driver's use counter.
UINT RegisteredRawDevices()
{
    UINT count = 0;
    GetRegisteredRawInputDevices(nullptr, &count, sizeof(RAWINPUTDEVICE));
    return count;
}

TEST(WinRawInput, RelativeModeAndCaptureShareOneRegistration)
{
    GUX_Window window;
    std::memset(&window, 0, sizeof(window));
    // The use counter and the registration outlive a single test, and the checks below use
    // absolute values, so both must start at zero.
    ASSERT_EQ(WIN_GetRawInputCount(), 0);
    ASSERT_EQ(RegisteredRawDevices(), 0u);

    // The counter goes 1, 2, 1, 0 through the next four calls. The device is registered on the
    // step from 0 to 1 and removed on the step from 1 to 0, whichever user comes last.
    ASSERT_EQ(WIN_SetRelativeMouseMode(GUX_TRUE), 0) << GUX_GetError();
    EXPECT_EQ(RegisteredRawDevices(), 1u);
    ASSERT_EQ(WIN_CaptureMouse(&window), 0);
    EXPECT_EQ(WIN_GetRawInputCount(), 2);
    EXPECT_EQ(RegisteredRawDevices(), 1u) << "registered once";

    EXPECT_EQ(WIN_SetRelativeMouseMode(GUX_FALSE), 0);
    EXPECT_EQ(RegisteredRawDevices(), 1u) << "capture still needs it";
    EXPECT_EQ(WIN_CaptureMouse(nullptr), 0);
    EXPECT_EQ(RegisteredRawDevices(), 0u);

    /* more offs than ons */
    EXPECT_EQ(WIN_SetRelativeMouseMode(GUX_FALSE), 0);
    EXPECT_EQ(WIN_CaptureMouse(nullptr), 0);
    // Surplus offs stop at zero. If they were counted down to -2, the next on would reach -1 and
    // register nothing.
    EXPECT_EQ(WIN_GetRawInputCount(), 0);
    ASSERT_EQ(WIN_SetRelativeMouseMode(GUX_TRUE), 0);
    EXPECT_EQ(RegisteredRawDevices(), 1u) << "the next on registers again";

    // One use is still outstanding here: quitting drops the registration and resets the counter
    // without a matching off.
    WIN_QuitMouse(nullptr);
    EXPECT_EQ(WIN_GetRawInputCount(), 0);
    EXPECT_EQ(RegisteredRawDevices(), 0u);
}

TEST(WinWarp, MovesThePointerUnlessAClickIsInProgress)
{
    if (!HaveDisplay()) {
        GTEST_SKIP() << "DISPLAY is not set: moving the pointer under Wine needs an X server";
    }
    // WS_POPUP without a border style gives no frame, so the client area starts at the window's
    // corner (300, 200). Client point (15, 25) is therefore screen point (315, 225).
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"warp target", WS_POPUP | WS_VISIBLE, 300, 200, 200, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
    GUX_WindowData data;
    std::memset(&data, 0, sizeof(data));
    data.hwnd = hwnd;
    GUX_Window window;
    std::memset(&window, 0, sizeof(window));
    window.driverdata = &data;

    const struct
    {
        const char *name;
        GUX_bool in_title_click;
        Uint8 focus_click_pending;
        bool moves;
    } cases[] = {
        { "free", GUX_FALSE, 0, true },
        { "title click", GUX_TRUE, 0, false },
        { "focus click", GUX_FALSE, 0x4, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a known point outside the window. Without this, a refused warp
        // would leave the pointer where the "free" case put it and look like a move.
        ASSERT_EQ(WIN_WarpMouseGlobal(10, 20), 0);
        data.in_title_click = c.in_title_click;
        data.focus_click_pending = c.focus_click_pending;
        WIN_WarpMouse(&window, 15, 25);
        // Starting at -1 keeps an unwritten coordinate from matching an expected one.
        int x = -1, y = -1;
        EXPECT_EQ(WIN_GetGlobalMouseState(&x, &y), 0u) << "no button is held";
        if (c.moves) {
            EXPECT_EQ(x, 315);
            EXPECT_EQ(y, 225);
        } else {
            EXPECT_EQ(x, 10);
            EXPECT_EQ(y, 20);
        }
    }
    DestroyWindow(hwnd);
}

// The clipboard tests define the same function; the unnamed namespace keeps the two apart at link
// time.
bool HaveWindowsDriver()
{
    for (int i = 0; i < GUX_GetNumVideoDrivers(); ++i) {
        if (std::strcmp(GUX_GetVideoDriver(i), "windows") == 0) {
            return true;
        }
    }
    return false;
}

TEST(WinCursorDriver, TheMouseModuleShowsTheDriversCursors)
{
    if (!HaveDisplay() || !HaveWindowsDriver()) {
        GTEST_SKIP() << "needs the windows driver and an X server for Wine";
    }
    GUX_SetHint("GUX_VIDEODRIVER", "windows");
    ASSERT_EQ(GUX_Init(GUX_INIT_VIDEO), 0) << GUX_GetError();

    GUX_Cursor *arrow = GUX_GetDefaultCursor();
    ASSERT_NE(arrow, nullptr);
    // Initialising video has already installed a default cursor, and its handle is the system
    // arrow.
    EXPECT_EQ(arrow->driverdata, (void *)LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));

    GUX_Surface *surface = GUX_CreateRGBSurfaceWithFormat(0, 8, 8, 32, GUX_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr) << GUX_GetError();
    GUX_FillRect(surface, nullptr, 0xFF00FF00);
    GUX_Cursor *cursor = GUX_CreateColorCursor(surface, 3, 4);
    // The surface can go at once, because the cursor holds bitmaps of its own.
    GUX_FreeSurface(surface);
    ASSERT_NE(cursor, nullptr) << GUX_GetError();

    GUX_SetCursor(cursor);
    // GUX_cursor is the handle the driver currently shows, so it follows set, hide and show
    // without a window being created.
    EXPECT_EQ((void *)GUX_cursor, cursor->driverdata);
    GUX_ShowCursor(0);
    EXPECT_EQ(GUX_cursor, nullptr) << "hidden: the client area shows no cursor";
    // The cursor must be visible again before it is freed; while hidden, GUX_cursor is null and
    // the return to the arrow could not be seen.
    GUX_ShowCursor(1);
    GUX_FreeCursor(cursor);
    EXPECT_EQ((void *)GUX_cursor, arrow->driverdata) << "freeing the current cursor puts the default back";

    GUX_Quit();
}

} // namespace
