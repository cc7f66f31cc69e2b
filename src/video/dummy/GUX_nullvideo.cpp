/* GUX_nullvideo.cpp: the dummy video driver: one 1024x768 display, no window system, frames optionally saved to BMP files. */
#include "GUX_internal.h"
#include "GUX_nullvideo.h"

namespace {

/* Chosen only on explicit request, so that an unset or misspelt variable never gives a
   program a display nobody can see. */
int DUMMY_Available(void)
{
    const char *envr = GUX_getenv("GUX_VIDEODRIVER");
    return (envr && GUX_strcmp(envr, DUMMYVID_DRIVER_NAME) == 0) ? 1 : 0;
}

int DUMMY_VideoInit(GUX_VideoDevice *_this)
{
    GUX_DisplayMode mode;
    GUX_memset(&mode, 0, sizeof(mode));
    mode.format = GUX_PIXELFORMAT_RGB888;
    mode.w = 1024;
    mode.h = 768;
    mode.refresh_rate = 0;
    if (GUX_AddBasicVideoDisplay(&mode) < 0) {
        return -1;
    }
    /* The one all-zero mode is a wildcard: every requested size is acceptable. */
    GUX_memset(&mode, 0, sizeof(mode));
    GUX_AddDisplayMode(&_this->displays[0], &mode);
    return 0;
}

int DUMMY_SetDisplayMode(GUX_VideoDevice *_this, GUX_VideoDisplay *display, GUX_DisplayMode *mode)
{
    return 0;
}

void DUMMY_VideoQuit(GUX_VideoDevice *_this)
{
}

void DUMMY_DeleteDevice(GUX_VideoDevice *device)
{
    GUX_free(device);
}

GUX_VideoDevice *DUMMY_CreateDevice(int devindex)
{
    auto *device = static_cast<GUX_VideoDevice *>(GUX_calloc(1, sizeof(GUX_VideoDevice)));
    if (!device) {
        GUX_OutOfMemory();
        return nullptr;
    }
    device->is_dummy = GUX_TRUE;
    device->VideoInit = DUMMY_VideoInit;
    device->VideoQuit = DUMMY_VideoQuit;
    device->SetDisplayMode = DUMMY_SetDisplayMode;
    device->PumpEvents = DUMMY_PumpEvents;
    device->CreateWindowFramebuffer = DUMMY_CreateWindowFramebuffer;
    device->UpdateWindowFramebuffer = DUMMY_UpdateWindowFramebuffer;
    device->DestroyWindowFramebuffer = DUMMY_DestroyWindowFramebuffer;
    device->free = DUMMY_DeleteDevice;
    return device;
}

} // namespace

VideoBootStrap DUMMY_bootstrap = {
    DUMMYVID_DRIVER_NAME, "GUX dummy video driver", DUMMY_Available, DUMMY_CreateDevice,
};
