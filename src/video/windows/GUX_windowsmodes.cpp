/* GUX_windowsmodes.cpp: monitors as displays, their modes and pixel formats, mode switching, bounds and DPI. */
#include "GUX_internal.h"
#include "video/windows/GUX_windowsmodes.h"
#include "core/windows/GUX_windows_string.h"

namespace {

/* Enumeration context of WIN_AddDisplaysCallback. */
struct WIN_AddDisplaysData
{
    GUX_VideoDevice *video_device;
    GUX_bool want_primary;
};

/* Room for the header and a full 256-entry colour table (or the three bit-field masks). */
constexpr size_t BITMAPINFO_SIZE = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

/* Refreshes the mode's fields from its DEVMODE and, for the current settings, from the
   display's device context. */
void WIN_UpdateDisplayMode(LPCWSTR deviceName, DWORD index, GUX_DisplayMode *mode)
{
    auto *data = static_cast<GUX_DisplayModeData *>(mode->driverdata);

    /* A later mode switch applies exactly these fields. */
    data->DeviceMode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY | DM_DISPLAYFLAGS;

    const BITMAPINFO *layout = nullptr;
    alignas(BITMAPINFO) Uint8 buffer[BITMAPINFO_SIZE];
    if (index == ENUM_CURRENT_SETTINGS) {
        HDC hdc = CreateDCW(deviceName, nullptr, nullptr, nullptr);
        if (hdc) {
            /* The logical size, which differs from the DEVMODE's under display scaling. */
            mode->w = GetDeviceCaps(hdc, HORZRES);
            mode->h = GetDeviceCaps(hdc, VERTRES);
            auto *info = reinterpret_cast<BITMAPINFO *>(buffer);
            if (WIN_QueryBitmapInfo(hdc, info)) {
                layout = info;
            }
            DeleteDC(hdc);
        }
    }
    mode->format = WIN_ModeFormatFromBitmapInfo(layout, data->DeviceMode.dmBitsPerPel);
}

/* Reads mode index of deviceName into a new record; false when the system has no such mode or
   memory runs out. */
GUX_bool WIN_GetDisplayMode(LPCWSTR deviceName, DWORD index, GUX_DisplayMode *mode)
{
    DEVMODEW devmode;
    GUX_memset(&devmode, 0, sizeof(devmode));
    devmode.dmSize = sizeof(devmode);
    devmode.dmDriverExtra = 0;
    if (!EnumDisplaySettingsW(deviceName, index, &devmode)) {
        return GUX_FALSE;
    }
    auto *data = static_cast<GUX_DisplayModeData *>(GUX_malloc(sizeof(GUX_DisplayModeData)));
    if (!data) {
        return GUX_FALSE;
    }
    data->DeviceMode = devmode;

    GUX_memset(mode, 0, sizeof(*mode));
    mode->driverdata = data;
    mode->format = GUX_PIXELFORMAT_UNKNOWN;
    mode->w = static_cast<int>(devmode.dmPelsWidth);
    mode->h = static_cast<int>(devmode.dmPelsHeight);
    mode->refresh_rate = static_cast<int>(devmode.dmDisplayFrequency);
    WIN_UpdateDisplayMode(deviceName, index, mode);
    return GUX_TRUE;
}

BOOL CALLBACK WIN_AddDisplaysCallback(HMONITOR hMonitor, HDC hdcMonitor, LPRECT lprcMonitor, LPARAM dwData)
{
    auto *ctx = reinterpret_cast<WIN_AddDisplaysData *>(dwData);

    MONITORINFOEXW info;
    GUX_memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(hMonitor, reinterpret_cast<LPMONITORINFO>(&info))) {
        return TRUE;
    }
    const GUX_bool is_primary = (info.dwFlags & MONITORINFOF_PRIMARY) ? GUX_TRUE : GUX_FALSE;
    if (is_primary != ctx->want_primary) {
        return TRUE;
    }

    GUX_DisplayMode mode;
    if (!WIN_GetDisplayMode(info.szDevice, ENUM_CURRENT_SETTINGS, &mode)) {
        return TRUE;
    }

    auto *displaydata = static_cast<GUX_DisplayData *>(GUX_malloc(sizeof(GUX_DisplayData)));
    if (!displaydata) {
        GUX_free(mode.driverdata);
        return TRUE;
    }
    static_assert(sizeof(displaydata->DeviceName) == sizeof(info.szDevice), "device name buffers differ");
    GUX_memcpy(displaydata->DeviceName, info.szDevice, sizeof(displaydata->DeviceName));
    displaydata->DeviceName[GUX_arraysize(displaydata->DeviceName) - 1] = 0;
    displaydata->MonitorHandle = hMonitor;

    GUX_VideoDisplay display;
    GUX_memset(&display, 0, sizeof(display));
    DISPLAY_DEVICEW device;
    GUX_memset(&device, 0, sizeof(device));
    device.cb = sizeof(device);
    if (EnumDisplayDevicesW(info.szDevice, 0, &device, 0)) {
        display.name = WIN_StringToUTF8(device.DeviceString);
    }
    display.desktop_mode = mode;
    display.current_mode = mode;
    display.driverdata = displaydata;
    if (GUX_AddVideoDisplay(&display) < 0) {
        /* The core did not take the records: they are still ours. */
        GUX_free(displaydata);
        GUX_free(mode.driverdata);
    }
    GUX_free(display.name);
    return TRUE;
}

const char *ChangeDisplaySettingsReason(LONG status)
{
    switch (status) {
    case DISP_CHANGE_BADFLAGS:
        return "DISP_CHANGE_BADFLAGS";
    case DISP_CHANGE_BADPARAM:
        return "DISP_CHANGE_BADPARAM";
    case DISP_CHANGE_BADMODE:
        return "DISP_CHANGE_BADMODE";
    case DISP_CHANGE_FAILED:
        return "DISP_CHANGE_FAILED";
    default:
        return "Unknown reason";
    }
}

} // namespace

GUX_bool WIN_QueryBitmapInfo(HDC hdc, BITMAPINFO *info)
{
    GUX_memset(info, 0, BITMAPINFO_SIZE);
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    HBITMAP hbm = CreateCompatibleBitmap(hdc, 1, 1);
    if (!hbm) {
        return GUX_FALSE;
    }
    /* The first call fills the header, the second the colour masks that the header announces. */
    const int first = GetDIBits(hdc, hbm, 0, 1, nullptr, info, DIB_RGB_COLORS);
    if (first) {
        GetDIBits(hdc, hbm, 0, 1, nullptr, info, DIB_RGB_COLORS);
    }
    DeleteObject(hbm);
    return first ? GUX_TRUE : GUX_FALSE;
}

Uint32 WIN_ModeFormatFromBitmapInfo(const BITMAPINFO *info, DWORD bitsPerPel)
{
    Uint32 format = GUX_PIXELFORMAT_UNKNOWN;
    if (info) {
        if (info->bmiHeader.biCompression == BI_BITFIELDS) {
            Uint32 masks[3];
            GUX_memcpy(masks, info->bmiColors, sizeof(masks));
            switch (masks[0]) {
            case 0xFF:
                format = GUX_PIXELFORMAT_BGR888;
                break;
            case 0x7C00:
                format = GUX_PIXELFORMAT_RGB555;
                break;
            case 0xF800:
                format = GUX_PIXELFORMAT_RGB565;
                break;
            case 0xFF0000:
                format = GUX_PIXELFORMAT_RGB888;
                break;
            default:
                break;
            }
        } else if (info->bmiHeader.biBitCount == 8) {
            format = GUX_PIXELFORMAT_INDEX8;
        } else if (info->bmiHeader.biBitCount == 4) {
            format = GUX_PIXELFORMAT_INDEX4LSB;
        }
    }
    /* A 24- or 32-bit desktop usually reports BI_RGB, which names no masks: the depth must
       still give it a format, or the display would have none at all. */
    if (format == GUX_PIXELFORMAT_UNKNOWN) {
        switch (bitsPerPel) {
        case 4:
            format = GUX_PIXELFORMAT_INDEX4LSB;
            break;
        case 8:
            format = GUX_PIXELFORMAT_INDEX8;
            break;
        case 15:
            format = GUX_PIXELFORMAT_RGB555;
            break;
        case 16:
            format = GUX_PIXELFORMAT_RGB565;
            break;
        case 24:
            format = GUX_PIXELFORMAT_RGB24;
            break;
        case 32:
            format = GUX_PIXELFORMAT_RGB888;
            break;
        default:
            break;
        }
    }
    return format;
}

int WIN_InitModes(GUX_VideoDevice *_this)
{
    /* Display 0 is always the primary monitor: it is added in a pass of its own. */
    WIN_AddDisplaysData ctx;
    ctx.video_device = _this;
    ctx.want_primary = GUX_TRUE;
    EnumDisplayMonitors(nullptr, nullptr, WIN_AddDisplaysCallback, reinterpret_cast<LPARAM>(&ctx));
    ctx.want_primary = GUX_FALSE;
    EnumDisplayMonitors(nullptr, nullptr, WIN_AddDisplaysCallback, reinterpret_cast<LPARAM>(&ctx));
    if (_this->num_displays == 0) {
        return GUX_SetError("No displays available");
    }
    return 0;
}

void WIN_QuitModes(GUX_VideoDevice *_this)
{
    /* The core frees the display and mode records. */
}

namespace {

int MonitorRect(GUX_VideoDisplay *display, GUX_Rect *rect, GUX_bool work_area)
{
    const auto *data = static_cast<const GUX_DisplayData *>(display->driverdata);
    MONITORINFO info;
    GUX_memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    if (!data || !GetMonitorInfoW(data->MonitorHandle, &info)) {
        return GUX_SetError("Couldn't find monitor data");
    }
    const RECT &r = work_area ? info.rcWork : info.rcMonitor;
    rect->x = r.left;
    rect->y = r.top;
    rect->w = r.right - r.left;
    rect->h = r.bottom - r.top;
    return 0;
}

} // namespace

int WIN_GetDisplayBounds(GUX_VideoDevice *_this, GUX_VideoDisplay *display, GUX_Rect *rect)
{
    return MonitorRect(display, rect, GUX_FALSE);
}

int WIN_GetDisplayUsableBounds(GUX_VideoDevice *_this, GUX_VideoDisplay *display, GUX_Rect *rect)
{
    return MonitorRect(display, rect, GUX_TRUE);
}

int WIN_GetDisplayDPI(GUX_VideoDevice *_this, GUX_VideoDisplay *display, float *ddpi_out, float *hdpi_out, float *vdpi_out)
{
    const auto *displaydata = static_cast<const GUX_DisplayData *>(display->driverdata);
    const auto *videodata = static_cast<const GUX_VideoData *>(_this->driverdata);
    float hdpi = 0.0f, vdpi = 0.0f, ddpi = 0.0f;

    if (videodata->GetDpiForMonitor) {
        UINT xdpi = 0, ydpi = 0;
        /* 0 is MDT_EFFECTIVE_DPI. */
        if (videodata->GetDpiForMonitor(displaydata->MonitorHandle, 0, &xdpi, &ydpi) != S_OK) {
            return GUX_SetError("GetDpiForMonitor failed");
        }
        hdpi = vdpi = ddpi = static_cast<float>(xdpi);
    } else {
        HDC hdc = GetDC(nullptr);
        if (!hdc) {
            return GUX_SetError("GetDC failed");
        }
        const int hdpi_int = GetDeviceCaps(hdc, LOGPIXELSX);
        const int vdpi_int = GetDeviceCaps(hdc, LOGPIXELSY);
        ReleaseDC(nullptr, hdc);

        const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
        const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        ddpi = GUX_ComputeDiagonalDPI(MulDiv(width, hdpi_int, 96), MulDiv(height, vdpi_int, 96),
                                      static_cast<float>(width) / 96.0f, static_cast<float>(height) / 96.0f);
        hdpi = static_cast<float>(hdpi_int);
        vdpi = static_cast<float>(vdpi_int);
    }
    if (ddpi_out) {
        *ddpi_out = ddpi;
    }
    if (hdpi_out) {
        *hdpi_out = hdpi;
    }
    if (vdpi_out) {
        *vdpi_out = vdpi;
    }
    return ddpi != 0.0f ? 0 : GUX_SetError("Couldn't get DPI");
}

void WIN_GetDisplayModes(GUX_VideoDevice *_this, GUX_VideoDisplay *display)
{
    const auto *data = static_cast<const GUX_DisplayData *>(display->driverdata);
    for (DWORD i = 0;; ++i) {
        GUX_DisplayMode mode;
        if (!WIN_GetDisplayMode(data->DeviceName, i, &mode)) {
            break;
        }
        /* Indexed modes are never offered: the library draws in direct colour. */
        if (GUX_ISPIXELFORMAT_INDEXED(mode.format) || mode.format == GUX_PIXELFORMAT_UNKNOWN ||
            !GUX_AddDisplayMode(display, &mode)) {
            GUX_free(mode.driverdata);
        }
    }
}

int WIN_SetDisplayMode(GUX_VideoDevice *_this, GUX_VideoDisplay *display, GUX_DisplayMode *mode)
{
    const auto *displaydata = static_cast<const GUX_DisplayData *>(display->driverdata);
    auto *data = static_cast<GUX_DisplayModeData *>(mode->driverdata);
    if (!data) {
        return GUX_SetError("ChangeDisplaySettingsEx() failed: %s", "DISP_CHANGE_BADMODE");
    }
    /* Back to the desktop mode: no record, so that the system restores its stored settings. */
    LPDEVMODEW devmode = (data == display->desktop_mode.driverdata) ? nullptr : &data->DeviceMode;
    const LONG status = ChangeDisplaySettingsExW(displaydata->DeviceName, devmode, nullptr, CDS_FULLSCREEN, nullptr);
    if (status != DISP_CHANGE_SUCCESSFUL) {
        return GUX_SetError("ChangeDisplaySettingsEx() failed: %s", ChangeDisplaySettingsReason(status));
    }
    data->DeviceMode.dmSize = sizeof(data->DeviceMode);
    data->DeviceMode.dmDriverExtra = 0;
    EnumDisplaySettingsW(displaydata->DeviceName, ENUM_CURRENT_SETTINGS, &data->DeviceMode);
    WIN_UpdateDisplayMode(displaydata->DeviceName, ENUM_CURRENT_SETTINGS, mode);
    return 0;
}
