/* GUX_nullframebuffer.cpp: the dummy driver's window framebuffer, an RGB888 surface per window, saved as BMP on request. */
#include "GUX_internal.h"
#include "GUX_nullvideo.h"

#include <atomic>

namespace {

/* Numbers the saved frames of all windows; the first saved frame is 1. */
std::atomic<int> frame_number{0};

} // namespace

int DUMMY_CreateWindowFramebuffer(GUX_VideoDevice *_this, GUX_Window *window, Uint32 *format, void **pixels, int *pitch)
{
    const Uint32 surface_format = GUX_PIXELFORMAT_RGB888;

    GUX_Surface *old = static_cast<GUX_Surface *>(GUX_SetWindowData(window, GUX_DUMMY_SURFACE, nullptr));
    GUX_FreeSurface(old);

    int w, h, bpp;
    Uint32 Rmask, Gmask, Bmask, Amask;
    GUX_GetWindowSize(window, &w, &h);
    GUX_PixelFormatEnumToMasks(surface_format, &bpp, &Rmask, &Gmask, &Bmask, &Amask);
    GUX_Surface *surface = GUX_CreateRGBSurface(0, w, h, bpp, Rmask, Gmask, Bmask, Amask);
    if (!surface) {
        return -1;
    }
    GUX_SetWindowData(window, GUX_DUMMY_SURFACE, surface);
    *format = surface_format;
    *pixels = surface->pixels;
    *pitch = surface->pitch;
    return 0;
}

int DUMMY_UpdateWindowFramebuffer(GUX_VideoDevice *_this, GUX_Window *window, const GUX_Rect *rects, int numrects)
{
    GUX_Surface *surface = static_cast<GUX_Surface *>(GUX_GetWindowData(window, GUX_DUMMY_SURFACE));
    if (!surface) {
        return GUX_SetError("Couldn't find dummy surface for window");
    }
    if (GUX_getenv("GUX_VIDEO_DUMMY_SAVE_FRAMES")) {
        char file[128];
        const int number = frame_number.fetch_add(1, std::memory_order_relaxed) + 1;
        GUX_snprintf(file, sizeof(file), "GUX_window%d-%8.8d.bmp", static_cast<int>(GUX_GetWindowID(window)), number);
        GUX_SaveBMP_RW(surface, GUX_RWFromFile(file, "wb"), 1);
    }
    return 0;
}

void DUMMY_DestroyWindowFramebuffer(GUX_VideoDevice *_this, GUX_Window *window)
{
    GUX_Surface *surface = static_cast<GUX_Surface *>(GUX_SetWindowData(window, GUX_DUMMY_SURFACE, nullptr));
    GUX_FreeSurface(surface);
}
