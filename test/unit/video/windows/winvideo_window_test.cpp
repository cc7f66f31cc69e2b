/* winvideo_window_test.cpp: native windows of the Windows driver: placement, styles, fullscreen, framebuffer, icons, adoption and cursor confinement. */
#include "winvideo_support.h"

#include <string>

#include "GUX_syswm.h"
#include "video/GUX_sysvideo.h"
#include "video/windows/GUX_windowsevents.h"
#include "video/windows/GUX_windowsmodes.h"

namespace {

using WinWindow = WinVideoTest;

// Creates windows through the public calls and then checks the native handle behind them with
// plain Win32 queries, so the driver's own records are not taken on trust. The general tests cover
// placement, styles, fullscreen, drawing, opacity, native handles and gamma. WinForeign adds a
// window made outside the driver to test adoption and release, and WinClip watches the system-wide
// cursor clip. Tests that change a shown window usually pump events before reading the result,
// since part of the change arrives as messages. The icon resource test works on memory alone and
// runs without the fixture.
TEST_F(WinWindow, BorderedWindowGrowsByTheFrameAroundItsClientArea)
{
    GUX_Window *window = GUX_CreateWindow("bordered", 100, 100, 640, 480, GUX_WINDOW_RESIZABLE | GUX_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    HWND hwnd = HwndOf(window);
    // The position and size given at creation describe the client area, so the frame lies outside
    // 100,100 and 640x480.
    const RECT client = ClientOnScreen(hwnd);
    EXPECT_EQ(client.left, 100);
    EXPECT_EQ(client.top, 100);
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);
    RECT outer;
    GetWindowRect(hwnd, &outer);
    // Frame thickness depends on the system's theme, so only the direction of the difference is
    // checked here.
    EXPECT_LT(outer.top, client.top);
    EXPECT_GT(outer.right - outer.left, 640);

    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_FALSE(IsWindowVisible(hwnd)) << "created hidden";

    int top = 0, left = 0, bottom = 0, right = 0;
    ASSERT_EQ(GUX_GetWindowBordersSize(window, &top, &left, &bottom, &right), 0);
    // Border sizes are distances from the outer to the client edge. With an outer top of 75 and a
    // client top of 100, the top border is 25.
    EXPECT_EQ(top, client.top - outer.top);
    EXPECT_EQ(left, client.left - outer.left);
    EXPECT_EQ(bottom, outer.bottom - client.bottom);
    EXPECT_EQ(right, outer.right - client.right);
    GUX_DestroyWindow(window);
    // The GUX_Window is gone by now, so the check uses the handle saved earlier.
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WinWindow, BorderlessOuterRectangleIsTheClientRectangle)
{
    GUX_Window *window = GUX_CreateWindow("borderless", 50, 60, 200, 100, GUX_WINDOW_BORDERLESS | GUX_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    HWND hwnd = HwndOf(window);
    RECT outer;
    GetWindowRect(hwnd, &outer);
    const RECT client = ClientOnScreen(hwnd);
    // With no frame the two rectangles coincide: 50,60 to 250,160.
    EXPECT_TRUE(EqualRect(&outer, &client));
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 60);
    EXPECT_EQ(outer.right - outer.left, 200);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_POPUP);
    GUX_DestroyWindow(window);
}

TEST_F(WinWindow, SkipTaskbarWindowHasAHiddenOwnerDestroyedWithIt)
{
    GUX_Window *window = GUX_CreateWindow("tool", 10, 10, 100, 100, GUX_WINDOW_SKIP_TASKBAR | GUX_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    // Windows gives an owned window no taskbar button. The owner's handle is fetched now because
    // it cannot be looked up once the window is destroyed.
    HWND owner = GetWindow(HwndOf(window), GW_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(IsWindowVisible(owner));
    GUX_DestroyWindow(window);
    // Windows destroys owned windows along with their owner but not the other way round, so the
    // driver has to destroy the owner itself or leak one per window.
    EXPECT_FALSE(IsWindow(owner));
}

TEST_F(WinWindow, MoveResizeShowAndHide)
{
    GUX_Window *window = GUX_CreateWindow("move", 100, 100, 320, 240, GUX_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    HWND hwnd = HwndOf(window);

    GUX_ShowWindow(window);
    // Pump runs the event loop five times with 10 ms pauses, which gives messages from the window
    // system time to arrive before the state is read.
    Pump();
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(GUX_GetWindowFlags(window) & GUX_WINDOW_SHOWN);

    // The position is again that of the client area; the frame ends up above and to the left of
    // 200,150.
    GUX_SetWindowPosition(window, 200, 150);
    Pump();
    RECT client = ClientOnScreen(hwnd);
    EXPECT_EQ(client.left, 200);
    EXPECT_EQ(client.top, 150);
    EXPECT_EQ(client.right - client.left, 320);

    // Resizing must keep the client origin. The right edge moves from 520 to 600 and the bottom
    // edge from 390 to 450.
    GUX_SetWindowSize(window, 400, 300);
    Pump();
    client = ClientOnScreen(hwnd);
    EXPECT_EQ(client.left, 200);
    EXPECT_EQ(client.top, 150);
    EXPECT_EQ(client.right - client.left, 400);
    EXPECT_EQ(client.bottom - client.top, 300);
    int w = 0, h = 0;
    // The library's recorded size must agree with the native one just measured.
    GUX_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);

    GUX_HideWindow(window);
    Pump();
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_FALSE(GUX_GetWindowFlags(window) & GUX_WINDOW_SHOWN);
    GUX_DestroyWindow(window);
}

TEST_F(WinWindow, FullscreenCoversTheDisplayAndComesBack)
{
    GUX_Window *window = GUX_CreateWindow("full", 100, 100, 320, 240, GUX_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    HWND hwnd = HwndOf(window);
    Pump();

    GUX_Rect bounds;
    // FULLSCREEN_DESKTOP keeps the current display mode, so bounds read before the switch still
    // apply after it.
    ASSERT_EQ(GUX_GetDisplayBounds(0, &bounds), 0);
    ASSERT_EQ(GUX_SetWindowFullscreen(window, GUX_WINDOW_FULLSCREEN_DESKTOP), 0) << GUX_GetError();
    Pump();
    RECT outer;
    // The outer rectangle is measured here because a fullscreen window has no frame and must
    // itself cover the display.
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.left, bounds.x);
    EXPECT_EQ(outer.top, bounds.y);
    EXPECT_EQ(outer.right - outer.left, bounds.w);
    EXPECT_EQ(outer.bottom - outer.top, bounds.h);
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CAPTION);

    ASSERT_EQ(GUX_SetWindowFullscreen(window, 0), 0) << GUX_GetError();
    Pump();
    // Leaving fullscreen must bring back the old client area, with the frame around it again and
    // not taken out of the 320x240.
    const RECT client = ClientOnScreen(hwnd);
    EXPECT_EQ(client.left, 100);
    EXPECT_EQ(client.top, 100);
    EXPECT_EQ(client.right - client.left, 320);
    EXPECT_EQ(client.bottom - client.top, 240);
    style = GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_POPUP);
    GUX_DestroyWindow(window);
}

TEST_F(WinWindow, MaximizedStateReturnsAfterFullscreenUnlessDeactivating)
{
    // Each pass creates its own window, so the state left by the first cannot influence the
    // second.
    for (const bool deactivating : {false, true}) {
        GUX_Window *window = GUX_CreateWindow("max", 100, 100, 320, 240, GUX_WINDOW_SHOWN | GUX_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << GUX_GetError();
        HWND hwnd = HwndOf(window);
        auto *data = static_cast<GUX_WindowData *>(window->driverdata);
        GUX_MaximizeWindow(window);
        Pump();
        ASSERT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZE);

        ASSERT_EQ(GUX_SetWindowFullscreen(window, GUX_WINDOW_FULLSCREEN_DESKTOP), 0) << GUX_GetError();
        Pump();
        // The native style loses WS_MAXIMIZE in fullscreen, so this flag has to carry the state
        // until the way back.
        EXPECT_TRUE(data->windowed_mode_was_maximized);
        EXPECT_FALSE(GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZE);

        // Set by hand for this one call and cleared straight after, so that destroying the window
        // runs without it. In the true pass the window must come back without the maximized style.
        data->in_window_deactivation = deactivating ? GUX_TRUE : GUX_FALSE;
        ASSERT_EQ(GUX_SetWindowFullscreen(window, 0), 0) << GUX_GetError();
        data->in_window_deactivation = GUX_FALSE;
        /* Read before pumping: with no window manager on the X server, Wine drops the
           maximized state at the next configure notification. */
        EXPECT_EQ((GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZE) != 0, !deactivating) << deactivating;
        GUX_DestroyWindow(window);
    }
}

TEST_F(WinWindow, FramebufferReachesTheWindow)
{
    // Borderless, so that no frame takes part in the drawing.
    GUX_Window *window = GUX_CreateWindow("fb", 100, 100, 64, 48, GUX_WINDOW_SHOWN | GUX_WINDOW_BORDERLESS);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    // GetPixel cannot read parts of a window that others cover, so the window is brought to the
    // front before drawing.
    SetForegroundWindow(HwndOf(window));
    Pump();
    GUX_Surface *surface = GUX_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr) << GUX_GetError();
    ASSERT_EQ(surface->w, 64);
    ASSERT_EQ(surface->h, 48);
    EXPECT_GE(surface->pitch, 64 * surface->format->BytesPerPixel);
    // Rows of a Windows bitmap are padded to a multiple of 4 bytes.
    EXPECT_EQ(surface->pitch % 4, 0);

    /* Left half red, right half blue, one green pixel: positions and channel order both show. */
    GUX_Rect left = {0, 0, 32, 48}, right = {32, 0, 32, 48}, dot = {5, 7, 1, 1};
    ASSERT_EQ(GUX_FillRect(surface, &left, GUX_MapRGB(surface->format, 255, 0, 0)), 0);
    ASSERT_EQ(GUX_FillRect(surface, &right, GUX_MapRGB(surface->format, 0, 0, 255)), 0);
    // Filled last because the dot lies inside the red half; filling that half afterwards would
    // erase it.
    ASSERT_EQ(GUX_FillRect(surface, &dot, GUX_MapRGB(surface->format, 0, 255, 0)), 0);
    ASSERT_EQ(GUX_UpdateWindowSurface(window), 0) << GUX_GetError();
    // GDI may hold drawing calls back in a batch; the flush makes them reach the window before the
    // pixels are read.
    GdiFlush();

    HDC hdc = GetDC(HwndOf(window));
    EXPECT_EQ(GetPixel(hdc, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(hdc, 50, 40), RGB(0, 0, 255));
    // The dot also reveals a vertical flip: in an upside-down image it would sit at y = 48 - 1 - 7
    // = 40 and this point would be red.
    EXPECT_EQ(GetPixel(hdc, 5, 7), RGB(0, 255, 0));
    // The last pixel of the last row shows that the copy reaches the far corner.
    EXPECT_EQ(GetPixel(hdc, 63, 47), RGB(0, 0, 255));
    ReleaseDC(HwndOf(window), hdc);

    /* A new size gets a new bitmap of that size. */
    GUX_SetWindowSize(window, 3, 5);
    Pump();
    // The surface is fetched again because the earlier pointer belongs to the old size.
    surface = GUX_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr) << GUX_GetError();
    EXPECT_EQ(surface->w, 3);
    if (surface->format->BytesPerPixel == 4 || surface->format->BytesPerPixel == 3) {
        // Three pixels take 12 bytes at 4 bytes each. At 3 bytes each they take 9, which row
        // padding raises to 12. Other depths give another pitch, hence the condition.
        EXPECT_EQ(surface->pitch, 12);
    }
    GUX_DestroyWindow(window);
}

TEST_F(WinWindow, OpacityTogglesTheLayeredStyle)
{
    GUX_Window *window = GUX_CreateWindow("opacity", 100, 100, 64, 64, GUX_WINDOW_HIDDEN | GUX_WINDOW_BORDERLESS);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    HWND hwnd = HwndOf(window);
    /* An extended style of 0 is also what a successful SetWindowLong then answers with. */
    SetWindowLongW(hwnd, GWL_EXSTYLE, 0);
    ASSERT_EQ(GetWindowLongW(hwnd, GWL_EXSTYLE), 0);
    ASSERT_EQ(GUX_SetWindowOpacity(window, 0.5f), 0) << GUX_GetError();
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    BYTE alpha = 0;
    DWORD flags = 0;
    // The alpha value is checked only where the system can report it; the style check above
    // applies in either case.
    if (GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags)) {
        // 0.5 * 255 is 127.5, and the fraction is dropped.
        EXPECT_EQ(alpha, 127);
        EXPECT_TRUE(flags & LWA_ALPHA);
    }
    ASSERT_EQ(GUX_SetWindowOpacity(window, 1.0f), 0) << GUX_GetError();
    // Full opacity must remove the layered style altogether, not merely set alpha to 255.
    EXPECT_FALSE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    GUX_DestroyWindow(window);
}

TEST_F(WinWindow, NativeHandlesFollowTheCallersVersion)
{
    GUX_Window *window = GUX_CreateWindow("wm", 100, 100, 64, 64, GUX_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    const auto *data = static_cast<GUX_WindowData *>(window->driverdata);
    // This pointer is only compared, never followed. If it is still in a field after the call, the
    // driver did not write that field.
    void *const sentinel = reinterpret_cast<void *>(0x1234);

    struct Case
    {
        Uint8 major, minor, patch;
        bool hdc, hinstance;
    };
    // The hdc field is filled from patch 4 on and hinstance from patch 5 on. For 2.0.3 both
    // sentinels must survive.
    const Case cases[] = {{2, 0, 3, false, false}, {2, 0, 4, true, false}, {2, 0, 5, true, true}};
    for (const Case &c : cases) {
        GUX_SysWMinfo info;
        GUX_memset(&info, 0, sizeof(info));
        // The version is an input: it has to be set before the call, which goes by it when
        // choosing the fields to fill.
        info.version.major = c.major;
        info.version.minor = c.minor;
        info.version.patch = c.patch;
        info.info.win.hdc = sentinel;
        info.info.win.hinstance = sentinel;
        ASSERT_TRUE(GUX_GetWindowWMInfo(window, &info)) << GUX_GetError();
        EXPECT_EQ(info.subsystem, GUX_SYSWM_WINDOWS);
        EXPECT_EQ(info.info.win.window, data->hwnd);
        EXPECT_EQ(info.info.win.hdc, c.hdc ? static_cast<void *>(data->hdc) : sentinel) << int(c.patch);
        EXPECT_EQ(info.info.win.hinstance, c.hinstance ? static_cast<void *>(data->hinstance) : sentinel)
            << int(c.patch);
    }

    GUX_SysWMinfo info;
    GUX_memset(&info, 0, sizeof(info));
    info.version.major = 3;
    EXPECT_FALSE(GUX_GetWindowWMInfo(window, &info));
    EXPECT_STREQ(GUX_GetError(), "Application not compiled with GUX 2.0");
    GUX_DestroyWindow(window);
}

TEST_F(WinWindow, GammaFollowsTheDisplaysDeviceContext)
{
    GUX_Window *window = GUX_CreateWindow("gamma", 100, 100, 64, 64, GUX_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    const auto *display = static_cast<const GUX_DisplayData *>(GUX_GetDisplayDriverData(0));
    ASSERT_NE(display, nullptr);

    /* The system's own answer decides (Xvfb has no gamma ramps); the driver must agree and
       name the failing call. */
    Uint16 system[3 * 256] = {};
    // The context is opened for the display's device name and not for the window, since the ramp
    // belongs to the display.
    HDC hdc = CreateDCW(display->DeviceName, nullptr, nullptr, nullptr);
    ASSERT_NE(hdc, nullptr);
    const bool have = GetDeviceGammaRamp(hdc, system) != FALSE;
    DeleteDC(hdc);

    Uint16 ramp[3 * 256] = {};
    GUX_VideoDevice *device = GUX_GetVideoDevice();
    if (have) {
        ASSERT_EQ(WIN_GetWindowGammaRamp(device, window, ramp), 0) << GUX_GetError();
        // Compares all three channels: 3 * 256 entries of 2 bytes, 1536 bytes.
        EXPECT_EQ(GUX_memcmp(ramp, system, sizeof(ramp)), 0);
        // Writes back the ramp just read, so the screen's colours do not change.
        EXPECT_EQ(WIN_SetWindowGammaRamp(device, window, ramp), 0) << GUX_GetError();
    } else {
        EXPECT_EQ(WIN_GetWindowGammaRamp(device, window, ramp), -1);
        // The 20 characters compared are exactly the call's name with its parentheses; the text
        // after it comes from the system and varies.
        EXPECT_EQ(GUX_strncmp(GUX_GetError(), "GetDeviceGammaRamp()", 20), 0) << GUX_GetError();
        EXPECT_EQ(WIN_SetWindowGammaRamp(device, window, ramp), -1);
        EXPECT_EQ(GUX_strncmp(GUX_GetError(), "SetDeviceGammaRamp()", 20), 0) << GUX_GetError();
    }
    GUX_DestroyWindow(window);
}

/* --- icons */

TEST(WinIcon, ResourceHasPaddedMaskRowsAndBottomUpPixels)
{
    struct Case
    {
        int w, h;
        // Bytes in one row of the 1-bit mask, rounded up to a multiple of 4: (w + 31) / 32 * 4.
        // Width 32 fills 4 bytes exactly, and width 1 still takes 4.
        size_t mask_row;
    };
    /* 16 wide needs 2 mask bytes a row but the system reads 4; 33 needs 5 and reads 8. */
    const Case cases[] = {{16, 16, 4}, {33, 2, 8}, {32, 1, 4}, {1, 1, 4}};
    for (const Case &c : cases) {
        GUX_Surface *icon = GUX_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, GUX_PIXELFORMAT_ARGB8888);
        ASSERT_NE(icon, nullptr);
        for (int y = 0; y < c.h; ++y) {
            // The pitch counts bytes, so the row offset is added to a byte pointer before the cast
            // to pixels.
            auto *row = reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(icon->pixels) + y * icon->pitch);
            for (int x = 0; x < c.w; ++x) {
                // Each pixel is opaque and carries its own position, y in the second byte and x in
                // the lowest: x = 3, y = 2 gives 0xFF000203. A misplaced row can then be told from
                // its value.
                row[x] = 0xFF000000u | static_cast<Uint32>(y << 8 | x);
            }
        }
        size_t size = 0;
        Uint8 *bytes = WIN_BuildIconResource(icon, &size);
        ASSERT_NE(bytes, nullptr);
        const size_t pixels = static_cast<size_t>(c.w) * c.h * 4;
        // Header, pixels and mask follow each other without gaps. For 33x2 that is 40 + 264 + 2 *
        // 8 = 320 bytes.
        EXPECT_EQ(size, 40 + pixels + c.mask_row * c.h) << c.w << "x" << c.h;

        Uint32 header[10];
        GUX_memcpy(header, bytes, sizeof(header));
        EXPECT_EQ(header[0], 40u);
        EXPECT_EQ(header[1], static_cast<Uint32>(c.w));
        // An icon's header counts the colour rows and the mask rows together, so the height is
        // doubled: 32 for a 16-row icon.
        EXPECT_EQ(header[2], static_cast<Uint32>(2 * c.h));
        // Two 16-bit fields read as one little-endian value: 1 in the low half and 32 in the high
        // half give 0x00200001.
        EXPECT_EQ(header[3], 1u | (32u << 16)); /* planes, bits per pixel */
        EXPECT_EQ(header[4], 0u);
        EXPECT_EQ(header[5], static_cast<Uint32>(pixels));

        /* The first stored row is the surface's last. */
        Uint32 first;
        GUX_memcpy(&first, bytes + 40, 4);
        // This is the pixel at x = 0, y = h - 1. For 16 rows it is 0xFF000F00; the one-row cases
        // cannot tell top-down from bottom-up.
        EXPECT_EQ(first, 0xFF000000u | static_cast<Uint32>((c.h - 1) << 8));
        // Covers the mask to its end, padding bytes included.
        for (size_t i = 40 + pixels; i < size; ++i) {
            ASSERT_EQ(bytes[i], 0xFF) << i;
        }
        /* The system accepts it. */
        HICON hicon = CreateIconFromResource(bytes, static_cast<DWORD>(size), TRUE, 0x00030000);
        EXPECT_NE(hicon, nullptr) << c.w << "x" << c.h;
        if (hicon) {
            DestroyIcon(hicon);
        }
        GUX_free(bytes);
        GUX_FreeSurface(icon);
    }
}

TEST_F(WinWindow, IconIsSetAsSmallAndBigIcon)
{
    GUX_Window *window = GUX_CreateWindow("icon", 100, 100, 64, 64, GUX_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    GUX_Surface *icon = GUX_CreateRGBSurfaceWithFormat(0, 16, 16, 32, GUX_PIXELFORMAT_ARGB8888);
    ASSERT_NE(icon, nullptr);
    GUX_FillRect(icon, nullptr, 0xFF00FF00u);
    GUX_SetWindowIcon(window, icon);
    HWND hwnd = HwndOf(window);
    // WM_GETICON answers 0 when no icon was set. Windows keeps the small and the big icon
    // separately, so both are asked for.
    EXPECT_NE(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_NE(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0);
    GUX_FreeSurface(icon);
    GUX_DestroyWindow(window);
}

/* --- adopting a foreign window */

LRESULT CALLBACK ForeignProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Plain default handling is enough: the tests look only at which procedure address is
    // installed.
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK LaterSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Adds a window made with plain Win32 calls that the driver knows nothing about. The tests hand it
// to GUX_CreateWindowFrom and then check the state in which GUX_DestroyWindow leaves it.
class WinForeign : public WinVideoTest
{
protected:
    void SetUp() override
    {
        WinVideoTest::SetUp();
        // A skip or a failed ASSERT in the base class returns only from the base SetUp. Without
        // this check a window would be created although the driver is not running.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ForeignProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"WinVideoForeign";
        // The class is never unregistered, so from the second test on this call fails because the
        // name exists. The result is not checked, and the earlier registration serves.
        RegisterClassW(&wc);
        // WS_OVERLAPPEDWINDOW gives a caption and a sizing frame but does not include WS_VISIBLE;
        // the flags expected after adoption follow from that.
        hwnd = CreateWindowExW(0, L"WinVideoForeign", L"Tool", WS_OVERLAPPEDWINDOW, 30, 40, 300, 200, nullptr,
                               nullptr, wc.hInstance, nullptr);
        ASSERT_NE(hwnd, nullptr);
    }

    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when the handle is still null.
        if (hwnd) {
            DestroyWindow(hwnd);
        }
        // Hints outlive a test, so the one set by the pixel format test is cleared here even if
        // that test stops early.
        GUX_SetHint("GUX_VIDEO_WINDOW_SHARE_PIXEL_FORMAT", nullptr);
        WinVideoTest::TearDown();
    }

    HWND hwnd = nullptr;
};

TEST_F(WinForeign, AdoptedWindowKeepsItsTitleSizeAndProcedure)
{
    GUX_Window *window = GUX_CreateWindowFrom(hwnd);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    EXPECT_STREQ(GUX_GetWindowTitle(window), "Tool");
    RECT client;
    GetClientRect(hwnd, &client);
    int w = 0, h = 0;
    GUX_GetWindowSize(window, &w, &h);
    // A client rectangle starts at 0,0, so its right and bottom edges are its width and height.
    EXPECT_EQ(w, client.right);
    EXPECT_EQ(h, client.bottom);
    const Uint32 flags = GUX_GetWindowFlags(window);
    EXPECT_TRUE(flags & GUX_WINDOW_RESIZABLE);
    EXPECT_FALSE(flags & GUX_WINDOW_BORDERLESS);
    EXPECT_FALSE(flags & GUX_WINDOW_SHOWN);
    // Adoption replaces the window's procedure with the driver's own, which is how the driver gets
    // to see its messages.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)), WIN_WindowProc);

    GUX_DestroyWindow(window);
    EXPECT_TRUE(IsWindow(hwnd)) << "an adopted window belongs to its creator";
    // Release must undo the adoption: the creator's procedure is back, and the property that links
    // the window to the driver's data is gone.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)), ForeignProc);
    EXPECT_EQ(GetPropW(hwnd, GUX_WINDOWDATA_PROP), nullptr);
}

TEST_F(WinForeign, ALaterSubclassIsNotCutOffOnDestroy)
{
    GUX_Window *window = GUX_CreateWindowFrom(hwnd);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    // Plays another component that hooks the window after the driver did.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LaterSubclassProc));
    GUX_DestroyWindow(window);
    // Putting ForeignProc back at this point would silently drop the later hook. The driver may
    // restore the old procedure only while its own is still installed.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)), LaterSubclassProc);
}

TEST_F(WinForeign, SharedPixelFormatHintIgnoresPointersThatAreNoWindow)
{
    /* Neither a stray address nor a window without OpenGL makes the new window an OpenGL one
       (and the stray address must not be read). */
    GUX_Window *plain = GUX_CreateWindow("plain", 0, 0, 16, 16, GUX_WINDOW_HIDDEN);
    ASSERT_NE(plain, nullptr) << GUX_GetError();
    char text[64];
    // The first pointer is an address that was never a window; the second is a real GUX_Window
    // that lacks the OpenGL flag.
    for (const void *ptr : {static_cast<const void *>(reinterpret_cast<void *>(0x10)),
                            static_cast<const void *>(plain)}) {
        // The hint carries the pointer as text, in the form that %p prints.
        GUX_snprintf(text, sizeof(text), "%p", ptr);
        GUX_SetHint("GUX_VIDEO_WINDOW_SHARE_PIXEL_FORMAT", text);
        GUX_Window *window = GUX_CreateWindowFrom(hwnd);
        ASSERT_NE(window, nullptr) << GUX_GetError();
        EXPECT_FALSE(GUX_GetWindowFlags(window) & GUX_WINDOW_OPENGL) << text;
        // The foreign window survives this call, so the next pass can adopt it again.
        GUX_DestroyWindow(window);
    }
    GUX_DestroyWindow(plain);
}

/* --- cursor confinement */

class WinClip : public WinVideoTest
{
protected:
    void TearDown() override
    {
        if (WinVideoHaveDisplay()) {
            // The clip belongs to the whole system and not to a window. Left in place, it would
            // confine the pointer in the tests that follow.
            ClipCursor(nullptr);
        }
        WinVideoTest::TearDown();
    }

    /* 32-bit programs under Wine lose every confinement at once as soon as they own a window;
       the confinement logic can only be watched where the system keeps one. */
    static bool ConfinementHolds()
    {
        const RECT probe = {20, 20, 40, 40};
        ClipCursor(&probe);
        const RECT got = CurrentClip();
        // The probe is lifted again, so the test proper starts with a free cursor.
        ClipCursor(nullptr);
        return EqualRect(&got, &probe) != FALSE;
    }

    static RECT CurrentClip()
    {
        RECT rect = {};
        GetClipCursor(&rect);
        return rect;
    }

    // Formats a rectangle for failure messages, such as 100,100-300,250.
    static std::string Text(const RECT &r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }

    static RECT FullScreen()
    {
        // The virtual screen spans all monitors, and its origin can be negative: x = -1920 with a
        // width of 3840 ends at 1920. This is the rectangle the tests expect when the cursor is
        // free.
        const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        return RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    }
};

TEST_F(WinClip, GrabConfinesToTheClientAreaAndReleaseFreesIt)
{
    GUX_Window *window = GUX_CreateWindow("grab", 100, 100, 200, 150, GUX_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    // The probe comes after the window is created because the loss of confinement begins only once
    // the program owns one.
    if (!ConfinementHolds()) {
        GTEST_SKIP() << "the system keeps no cursor confinement here (32-bit Wine with a window)";
    }
    // The flags are set directly because a hidden window does not get the keyboard focus from the
    // system. WIN_UpdateClipCursor then acts on them.
    window->flags |= GUX_WINDOW_INPUT_FOCUS | GUX_WINDOW_INPUT_GRABBED;
    WIN_UpdateClipCursor(window);
    RECT clip = CurrentClip();
    const RECT client = ClientOnScreen(HwndOf(window));
    // The expected clip is the client area in screen coordinates, 100,100 to 300,250.
    EXPECT_TRUE(EqualRect(&clip, &client)) << Text(clip) << " vs " << Text(client);

    // Only the grab flag is cleared and the focus flag stays, so losing the grab alone must free
    // the cursor.
    window->flags &= ~static_cast<Uint32>(GUX_WINDOW_INPUT_GRABBED);
    WIN_UpdateClipCursor(window);
    clip = CurrentClip();
    const RECT full = FullScreen();
    EXPECT_TRUE(EqualRect(&clip, &full)) << Text(clip) << " vs " << Text(full);
    GUX_DestroyWindow(window);
}

TEST_F(WinClip, ReleaseLeavesAnotherProgramsConfinement)
{
    GUX_Window *window = GUX_CreateWindow("grab", 100, 100, 200, 150, GUX_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    if (!ConfinementHolds()) {
        GTEST_SKIP() << "the system keeps no cursor confinement here (32-bit Wine with a window)";
    }
    window->flags |= GUX_WINDOW_INPUT_FOCUS | GUX_WINDOW_INPUT_GRABBED;
    WIN_UpdateClipCursor(window);
    const RECT other = {10, 10, 60, 60};
    // Replaces the driver's clip without its knowledge, as another program would.
    ClipCursor(&other);
    window->flags &= ~static_cast<Uint32>(GUX_WINDOW_INPUT_GRABBED);
    // The current clip of 10,10-60,60 is not the 100,100-300,250 that the driver set, so the
    // release must leave it alone.
    WIN_UpdateClipCursor(window);
    RECT clip = CurrentClip();
    EXPECT_TRUE(EqualRect(&clip, &other)) << Text(clip) << " vs " << Text(other);
    GUX_DestroyWindow(window);
    clip = CurrentClip();
    EXPECT_TRUE(EqualRect(&clip, &other)) << Text(clip) << " vs " << Text(other) << "destroying the window keeps it too";
}

TEST_F(WinClip, AClampedConfinementIsStillReleased)
{
    /* Half the client area lies beyond the right edge: the system clamps the confinement. */
    const RECT full = FullScreen();
    // On a screen that ends at 1920 the client area would run from 1820 to 2020, and the clip is
    // cut off at 1920.
    GUX_Window *window = GUX_CreateWindow("edge", full.right - 100, 100, 200, 150, GUX_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    if (!ConfinementHolds()) {
        GTEST_SKIP() << "the system keeps no cursor confinement here (32-bit Wine with a window)";
    }
    window->flags |= GUX_WINDOW_INPUT_FOCUS | GUX_WINDOW_INPUT_GRABBED;
    WIN_UpdateClipCursor(window);
    RECT clip = CurrentClip();
    EXPECT_LE(clip.right, full.right);
    window->flags &= ~static_cast<Uint32>(GUX_WINDOW_INPUT_GRABBED);
    WIN_UpdateClipCursor(window);
    clip = CurrentClip();
    // The clip in force differs from the client area that was asked for. A driver that compared it
    // with the client area alone would take it for another program's and leave the cursor
    // confined.
    EXPECT_TRUE(EqualRect(&clip, &full)) << Text(clip) << " vs " << Text(full);
    GUX_DestroyWindow(window);
}

TEST_F(WinClip, DestroyingAGrabbedWindowFreesTheCursor)
{
    GUX_Window *window = GUX_CreateWindow("grab", 100, 100, 200, 150, GUX_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << GUX_GetError();
    if (!ConfinementHolds()) {
        GTEST_SKIP() << "the system keeps no cursor confinement here (32-bit Wine with a window)";
    }
    window->flags |= GUX_WINDOW_INPUT_FOCUS | GUX_WINDOW_INPUT_GRABBED;
    WIN_UpdateClipCursor(window);
    // The grab flag is still set and no update call comes first, so destroying the window must
    // free the cursor by itself.
    GUX_DestroyWindow(window);
    const RECT clip = CurrentClip();
    const RECT full = FullScreen();
    EXPECT_TRUE(EqualRect(&clip, &full)) << Text(clip) << " vs " << Text(full);
}

} // namespace
