/* winvideo_display_test.cpp: the Windows driver's displays, modes, pixel formats, bounds, DPI and adapter queries. */
#include "winvideo_support.h"

#include "video/GUX_sysvideo.h"
#include "video/windows/GUX_windowsmodes.h"

namespace {

// Compares what the Windows driver reports about its displays with what Win32 itself answers, so
// the expected sizes follow the machine instead of being fixed. The pixel format test needs no
// display: it feeds hand-built bitmap headers from a table to the format mapping. The other tests
// run in the shared fixture, which starts the driver before each test, quits it afterwards and
// skips when DISPLAY is not set. Mode switching is tested one level lower, by calling
// WIN_SetDisplayMode with mode records held on the stack.
struct FormatCase
{
    const char *name;
    // When false, the test passes a null layout, so bits_per_pel alone must give the format.
    bool have_layout;
    DWORD compression;
    WORD bitcount;
    // Only the red mask is filled in; green and blue stay 0, so the expected format has to follow
    // without them.
    DWORD red_mask;
    DWORD bits_per_pel;
    Uint32 expected;
};

constexpr FormatCase format_cases[] = {
    {"bitfields BGR", true, BI_BITFIELDS, 32, 0xFF, 32, GUX_PIXELFORMAT_BGR888},
    {"bitfields 555", true, BI_BITFIELDS, 16, 0x7C00, 16, GUX_PIXELFORMAT_RGB555},
    {"bitfields 565", true, BI_BITFIELDS, 16, 0xF800, 16, GUX_PIXELFORMAT_RGB565},
    {"bitfields RGB", true, BI_BITFIELDS, 32, 0xFF0000, 32, GUX_PIXELFORMAT_RGB888},
    {"bitfields 10-bit falls back to depth", true, BI_BITFIELDS, 32, 0x3FF00000, 32, GUX_PIXELFORMAT_RGB888},
    {"palette 8", true, BI_RGB, 8, 0, 8, GUX_PIXELFORMAT_INDEX8},
    {"palette 4", true, BI_RGB, 4, 0, 4, GUX_PIXELFORMAT_INDEX4LSB},
    /* The common desktop: BI_RGB names no masks, the depth must still give a format. */
    {"BI_RGB 32", true, BI_RGB, 32, 0, 32, GUX_PIXELFORMAT_RGB888},
    {"BI_RGB 24", true, BI_RGB, 24, 0, 24, GUX_PIXELFORMAT_RGB24},
    {"no context 15", false, 0, 0, 0, 15, GUX_PIXELFORMAT_RGB555},
    {"no context 16", false, 0, 0, 0, 16, GUX_PIXELFORMAT_RGB565},
    {"no context 1", false, 0, 0, 0, 1, GUX_PIXELFORMAT_UNKNOWN},
};

TEST(WinVideoFormat, ModeFormatFromBitmapLayout)
{
    for (const FormatCase &c : format_cases) {
        // BITMAPINFO declares a single colour entry, so the buffer adds room for 256: 40 + 256 * 4
        // = 1064 bytes. The alignas gives the byte array the alignment that the cast below relies
        // on.
        alignas(BITMAPINFO) Uint8 buffer[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)] = {};
        auto *info = reinterpret_cast<BITMAPINFO *>(buffer);
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biCompression = c.compression;
        info->bmiHeader.biBitCount = c.bitcount;
        const DWORD masks[3] = {c.red_mask, 0, 0};
        // Under BI_BITFIELDS the masks sit where the colour table would start. Three DWORDs take
        // 12 bytes, more than the one declared entry holds, hence the larger buffer.
        GUX_memcpy(info->bmiColors, masks, sizeof(masks));
        EXPECT_EQ(WIN_ModeFormatFromBitmapInfo(c.have_layout ? info : nullptr, c.bits_per_pel), c.expected) << c.name;
    }
}

using WinVideoDisplay = WinVideoTest;

TEST_F(WinVideoDisplay, PrimaryMonitorIsDisplayZeroWithItsBounds)
{
    ASSERT_GE(GUX_GetNumVideoDisplays(), 1);
    const POINT origin = {0, 0};
    // Windows puts the top left corner of the primary monitor at (0, 0), so this point finds it.
    HMONITOR primary = MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info = {};
    // GetMonitorInfoW fails unless cbSize is set before the call.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoW(primary, &info));

    GUX_Rect bounds, usable;
    ASSERT_EQ(GUX_GetDisplayBounds(0, &bounds), 0) << GUX_GetError();
    EXPECT_EQ(bounds.x, info.rcMonitor.left);
    EXPECT_EQ(bounds.y, info.rcMonitor.top);
    // The right and bottom edges of a RECT are exclusive, so the plain difference is the size: 0
    // to 1920 is 1920 wide.
    EXPECT_EQ(bounds.w, info.rcMonitor.right - info.rcMonitor.left);
    EXPECT_EQ(bounds.h, info.rcMonitor.bottom - info.rcMonitor.top);
    EXPECT_EQ(bounds.w, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(bounds.h, GetSystemMetrics(SM_CYSCREEN));

    // The work area leaves out the taskbar. Without one it equals the full bounds, so the test
    // compares with the system and does not demand a smaller area.
    ASSERT_EQ(GUX_GetDisplayUsableBounds(0, &usable), 0) << GUX_GetError();
    EXPECT_EQ(usable.x, info.rcWork.left);
    EXPECT_EQ(usable.y, info.rcWork.top);
    EXPECT_EQ(usable.w, info.rcWork.right - info.rcWork.left);
    EXPECT_EQ(usable.h, info.rcWork.bottom - info.rcWork.top);

    const auto *data = static_cast<const GUX_DisplayData *>(GUX_GetDisplayDriverData(0));
    ASSERT_NE(data, nullptr);
    // The handle ties index 0 to the primary monitor even if another monitor has the same size.
    EXPECT_EQ(data->MonitorHandle, primary);
    EXPECT_NE(GUX_GetDisplayName(0), nullptr);
}

TEST_F(WinVideoDisplay, DesktopModeHasTheScreenSizeAndADirectColourFormat)
{
    GUX_DisplayMode mode;
    ASSERT_EQ(GUX_GetDesktopDisplayMode(0, &mode), 0) << GUX_GetError();
    EXPECT_EQ(mode.w, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(mode.h, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_NE(mode.format, static_cast<Uint32>(GUX_PIXELFORMAT_UNKNOWN));
    EXPECT_FALSE(GUX_ISPIXELFORMAT_INDEXED(mode.format));

    GUX_DisplayMode current;
    // The test has switched no mode, so the current mode must still match the desktop mode.
    ASSERT_EQ(GUX_GetCurrentDisplayMode(0, &current), 0);
    EXPECT_EQ(current.w, mode.w);
    EXPECT_EQ(current.format, mode.format);
}

TEST_F(WinVideoDisplay, ListedModesAreDistinctAndNeverIndexed)
{
    const int count = GUX_GetNumDisplayModes(0);
    ASSERT_GE(count, 1) << GUX_GetError();
    for (int i = 0; i < count; ++i) {
        GUX_DisplayMode mode;
        ASSERT_EQ(GUX_GetDisplayMode(0, i, &mode), 0);
        EXPECT_NE(mode.format, static_cast<Uint32>(GUX_PIXELFORMAT_UNKNOWN)) << i;
        EXPECT_FALSE(GUX_ISPIXELFORMAT_INDEXED(mode.format)) << i;
        EXPECT_NE(mode.driverdata, nullptr) << i;
        // Compares each mode with the earlier ones, so each pair is seen once: 4 modes give 0 + 1
        // + 2 + 3 = 6 comparisons. Modes that differ only in refresh rate count as distinct.
        for (int j = 0; j < i; ++j) {
            GUX_DisplayMode other;
            GUX_GetDisplayMode(0, j, &other);
            EXPECT_FALSE(other.w == mode.w && other.h == mode.h && other.format == mode.format &&
                         other.refresh_rate == mode.refresh_rate)
                << "modes " << j << " and " << i << " are the same";
        }
    }
}

TEST_F(WinVideoDisplay, ModeSwitchResultFollowsTheSystem)
{
    GUX_VideoDisplay *display = GUX_GetDisplay(0);
    ASSERT_NE(display, nullptr);
    const auto *displaydata = static_cast<const GUX_DisplayData *>(display->driverdata);

    /* The desktop mode's record means "the stored settings": the system gets no mode record.
       (32-bit Wine refuses that restore; the result must then be the system's reason.) */
    const LONG system = ChangeDisplaySettingsExW(displaydata->DeviceName, nullptr, nullptr, CDS_FULLSCREEN, nullptr);
    // The driver gets a non-const pointer, so it works on a copy and the display's own record
    // stays as it was. The copy still shares the original's driverdata.
    GUX_DisplayMode desktop = display->desktop_mode;
    if (system == DISP_CHANGE_SUCCESSFUL) {
        ASSERT_EQ(WIN_SetDisplayMode(GUX_GetVideoDevice(), display, &desktop), 0) << GUX_GetError();
        EXPECT_EQ(desktop.w, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(desktop.h, GetSystemMetrics(SM_CYSCREEN));
        EXPECT_NE(desktop.format, static_cast<Uint32>(GUX_PIXELFORMAT_UNKNOWN));
    } else {
        EXPECT_EQ(WIN_SetDisplayMode(GUX_GetVideoDevice(), display, &desktop), -1);
        // Only the start of the message is compared, because the rest of the reason word depends
        // on the system's result.
        EXPECT_EQ(GUX_strncmp(GUX_GetError(), "ChangeDisplaySettingsEx() failed: DISP_CHANGE_", 45), 0)
            << GUX_GetError();
    }

    /* A mode the system cannot show fails with the reason word. */
    GUX_DisplayModeData bogus;
    GUX_memset(&bogus, 0, sizeof(bogus));
    bogus.DeviceMode.dmSize = sizeof(bogus.DeviceMode);
    // dmFields tells the system which members to use; a size or depth not named here would be
    // ignored.
    bogus.DeviceMode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    bogus.DeviceMode.dmPelsWidth = 12345;
    bogus.DeviceMode.dmPelsHeight = 17;
    bogus.DeviceMode.dmBitsPerPel = 32;
    GUX_DisplayMode mode = desktop;
    // The width and height in mode are still the desktop's, so the refusal has to come from the
    // record behind driverdata.
    mode.driverdata = &bogus;
    EXPECT_EQ(WIN_SetDisplayMode(GUX_GetVideoDevice(), display, &mode), -1);
    EXPECT_EQ(GUX_strncmp(GUX_GetError(), "ChangeDisplaySettingsEx() failed: ", 34), 0) << GUX_GetError();
}

TEST_F(WinVideoDisplay, DpiIsReportedForEveryAxis)
{
    // Starting at 0 makes an output the call never wrote fail the checks below.
    float ddpi = 0, hdpi = 0, vdpi = 0;
    ASSERT_EQ(GUX_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi), 0) << GUX_GetError();
    EXPECT_GT(ddpi, 0.0f);
    EXPECT_GT(hdpi, 0.0f);
    EXPECT_GT(vdpi, 0.0f);
    /* Null outputs are allowed. */
    EXPECT_EQ(GUX_GetDisplayDPI(0, nullptr, nullptr, nullptr), 0);
}

TEST_F(WinVideoDisplay, DxgiQueryChecksItsArguments)
{
    // The value 42 differs from the -1 used for failure, so it shows whether an output was
    // written. A null argument must leave the other output alone, while a bad display index sets
    // both to -1.
    int adapter = 42, output = 42;
    EXPECT_FALSE(GUX_DXGIGetOutputInfo(0, &adapter, nullptr));
    EXPECT_STREQ(GUX_GetError(), "Parameter 'outputIndex' is invalid");
    EXPECT_EQ(adapter, 42);
    EXPECT_FALSE(GUX_DXGIGetOutputInfo(0, nullptr, &output));
    EXPECT_STREQ(GUX_GetError(), "Parameter 'adapterIndex' is invalid");

    EXPECT_FALSE(GUX_DXGIGetOutputInfo(99, &adapter, &output));
    EXPECT_STREQ(GUX_GetError(), "Invalid display index");
    EXPECT_EQ(adapter, -1);
    EXPECT_EQ(output, -1);
}

TEST_F(WinVideoDisplay, Direct3D9AdapterOfAnUnknownDisplay)
{
    // The error text is read right after this call, because it decides which result is the right
    // one.
    const int result = GUX_Direct3D9GetAdapterIndex(99);
    /* Without Direct3D the default adapter is the answer; with it the display is unknown. */
    if (GUX_strcmp(GUX_GetError(), "Unable to create Direct3D interface") == 0) {
        EXPECT_EQ(result, 0);
    } else {
        EXPECT_EQ(result, -1);
        EXPECT_STREQ(GUX_GetError(), "Invalid display index");
    }
    EXPECT_GE(GUX_Direct3D9GetAdapterIndex(0), 0);
}

} // namespace
