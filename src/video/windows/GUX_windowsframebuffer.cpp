/* GUX_windowsframebuffer.cpp: a window's software framebuffer as a DIB section blitted to the window. */
#include "GUX_internal.h"
#include "video/windows/GUX_windowsframebuffer.h"
#include "video/windows/GUX_windowsmodes.h"
#include "video/windows/GUX_windowswindow.h"

int WIN_CreateWindowFramebuffer(GUX_VideoDevice *_this, GUX_Window *window, Uint32 *format, void **pixels, int *pitch)
{
    auto *data = static_cast<GUX_WindowData *>(window->driverdata);
    if (!data) {
        return GUX_SetError("Invalid window");
    }

    /* A new size gets a new bitmap; the old one goes first. */
    if (data->mdc) {
        DeleteDC(data->mdc);
        data->mdc = nullptr;
    }
    if (data->hbm) {
        DeleteObject(data->hbm);
        data->hbm = nullptr;
    }

    const size_t size = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
    auto *info = static_cast<BITMAPINFO *>(GUX_calloc(1, size));
    if (!info) {
        return GUX_OutOfMemory();
    }

    *format = GUX_PIXELFORMAT_UNKNOWN;
    if (WIN_QueryBitmapInfo(data->hdc, info) && info->bmiHeader.biCompression == BI_BITFIELDS) {
        Uint32 masks[3];
        GUX_memcpy(masks, info->bmiColors, sizeof(masks));
        const int bpp = info->bmiHeader.biPlanes * info->bmiHeader.biBitCount;
        *format = GUX_MasksToPixelFormatEnum(bpp, masks[0], masks[1], masks[2], 0);
    }
    if (*format == GUX_PIXELFORMAT_UNKNOWN) {
        /* Anything the masks do not describe is drawn as 32-bit xRGB; GDI converts it. */
        *format = GUX_PIXELFORMAT_RGB888;
        GUX_memset(info, 0, size);
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = 32;
        info->bmiHeader.biCompression = BI_RGB;
    }

    const int w = window->w;
    const int h = window->h;
    /* Rows of a DIB are padded to 4 bytes. */
    *pitch = (w * GUX_BYTESPERPIXEL(*format) + 3) & ~3;
    info->bmiHeader.biWidth = w;
    info->bmiHeader.biHeight = -h; /* rows from top to bottom, as a GUX_Surface has them */
    info->bmiHeader.biSizeImage = static_cast<DWORD>(h) * static_cast<DWORD>(*pitch);

    data->mdc = CreateCompatibleDC(data->hdc);
    data->hbm = CreateDIBSection(data->hdc, info, DIB_RGB_COLORS, pixels, nullptr, 0);
    GUX_free(info);

    if (!data->hbm || !data->mdc) {
        if (data->mdc) {
            DeleteDC(data->mdc);
            data->mdc = nullptr;
        }
        if (data->hbm) {
            DeleteObject(data->hbm);
            data->hbm = nullptr;
        }
        return WIN_SetError("Unable to create DIB");
    }
    SelectObject(data->mdc, data->hbm);
    return 0;
}

int WIN_UpdateWindowFramebuffer(GUX_VideoDevice *_this, GUX_Window *window, const GUX_Rect *rects, int numrects)
{
    auto *data = static_cast<GUX_WindowData *>(window->driverdata);
    if (!data || !data->mdc) {
        return GUX_SetError("Invalid window");
    }
    /* One copy of the whole window costs less than a call per rectangle. */
    BitBlt(data->hdc, 0, 0, window->w, window->h, data->mdc, 0, 0, SRCCOPY);
    return 0;
}

void WIN_DestroyWindowFramebuffer(GUX_VideoDevice *_this, GUX_Window *window)
{
    auto *data = static_cast<GUX_WindowData *>(window->driverdata);
    if (data) {
        if (data->mdc) {
            DeleteDC(data->mdc);
            data->mdc = nullptr;
        }
        if (data->hbm) {
            DeleteObject(data->hbm);
            data->hbm = nullptr;
        }
    }
}
