/* GUX_video.cpp: the portable video core: driver choice, displays and modes, windows, the window surface and message boxes. */
#include "GUX_internal.h"
#include "GUX_sysvideo.h"
#include "GUX_rect_c.h"
#include "GUX_shape_internals.h"
#include "events/GUX_events_c.h"
#include "events/GUX_keyboard_c.h"
#include "events/GUX_touch_c.h"
#include "events/GUX_windowevents_c.h"
#include "render/GUX_render_c.h"
#include "timer/GUX_timer_c.h"

/* The mouse state is its own module; until it is part of the build the video core starts and
   stops without it and leaves the mouse focus alone. */
#if __has_include("events/GUX_mouse_c.h")
#include "events/GUX_mouse_c.h"
#define GUX_HAVE_MOUSE_STATE 1
#endif

namespace {

/* The built-in drivers in preference order. */
VideoBootStrap *const bootstrap[] = {
#if defined(_WIN32) && defined(GUX_VIDEO_DRIVER_WINDOWS)
    &WINDOWS_bootstrap,
#endif
    &DUMMY_bootstrap,
};
// The count comes from the array itself, so a new driver entry needs no second edit. The dummy
// entry has no build condition and stands last, which keeps the count at 1 or more and makes it
// the last resort of the automatic choice.
constexpr int kNumBootstrap = static_cast<int>(sizeof(bootstrap) / sizeof(bootstrap[0]));

// The one running device. GUX_VideoInit sets it and GUX_VideoQuit clears it. Null means that video
// is not running, so the driver slots, the window list and the display array may be touched only
// after testing it.
GUX_VideoDevice *_this = nullptr;

// Takes a reference so that sizeof(x) is the size of the object itself. Passing a pointer variable
// would clear the pointer and not what it points to. It writes raw zero bytes, so it suits plain
// records only.
template <typename T>
void Zero(T &x)
{
    GUX_memset(&x, 0, sizeof(x));
}

// Passes on the result of GUX_SetError, so functions returning int can return this call directly.
// The others call it for the message and then return their own failure value.
int UninitializedVideo()
{
    return GUX_SetError("Video subsystem has not been initialized");
}

// True for a coordinate that is a request rather than a place. Such a value carries a display
// index in its low 16 bits, which GUX_GetWindowDisplayIndex and GUX_SetWindowPosition take out
// with & 0xFFFF. It has to be turned into a real coordinate before it is used in arithmetic.
bool IsPositionValue(int v)
{
    return GUX_WINDOWPOS_ISUNDEFINED(v) || GUX_WINDOWPOS_ISCENTERED(v);
}

} // namespace

// Returns from the function that uses it, so it belongs before anything that would need undoing.
// The mark it compares is the address of a byte inside the device record, not the value of that
// byte. Functions returning void pass an empty retval, which leaves a plain return.
#define CHECK_WINDOW_MAGIC(window, retval)                     \
    do {                                                       \
        if (!_this) {                                          \
            UninitializedVideo();                              \
            return retval;                                     \
        }                                                      \
        if (!(window) || (window)->magic != &_this->window_magic) { \
            GUX_SetError("Invalid window");                    \
            return retval;                                     \
        }                                                      \
    } while (0)

// The argument is evaluated more than once, so it must have no side effects. With two displays the
// indices 0 and 1 pass, and 2 fails with the message range 0 - 1.
#define CHECK_DISPLAY_INDEX(displayIndex, retval)                                                       \
    do {                                                                                                \
        if (!_this) {                                                                                   \
            UninitializedVideo();                                                                       \
            return retval;                                                                              \
        }                                                                                               \
        if ((displayIndex) < 0 || (displayIndex) >= _this->num_displays) {                              \
            GUX_SetError("displayIndex must be in the range 0 - %d", _this->num_displays - 1);          \
            return retval;                                                                              \
        }                                                                                               \
    } while (0)

GUX_VideoDevice *GUX_GetVideoDevice(void)
{
    return _this;
}

// The same test as CHECK_WINDOW_MAGIC, but silent. The event hooks, the grab code and the message
// box use it because having no live window is a normal case there and must not overwrite the error
// text.
GUX_bool GUX_IsValidWindow(GUX_Window *window)
{
    return (_this && window && window->magic == &_this->window_magic) ? GUX_TRUE : GUX_FALSE;
}

/* ---------------------------------------------------------------- texture framebuffer */

namespace {

// What the texture framebuffer keeps for one window, hung on it under GUX_WINDOWTEXTUREDATA.
// Drawing goes into pixels through the window surface. GUX_UpdateWindowTexture uploads it to
// texture and renderer presents it. The record owns all three, and GUX_DestroyWindowTexture
// releases them.
struct GUX_WindowTextureData
{
    GUX_Renderer *renderer;
    GUX_Texture *texture;
    // The block under the window surface. Each run of GUX_CreateWindowTexture replaces it, so a
    // surface over the old block has to be dropped first, which GUX_GetWindowSurface does.
    void *pixels;
    // Bytes from one row to the next, rounded up to a multiple of 4, so it can be larger than the
    // width times bytes_per_pixel.
    int pitch;
    int bytes_per_pixel;
};

// Separates a hint that just switches acceleration on or off from one that names a render driver.
// For digits the first character decides, so "1" and "10" are both switches. Words are compared
// without regard to case. The string must not be null.
GUX_bool IsSoftwareOrBoolean(const char *hint)
{
    return (*hint == '0' || *hint == '1' || GUX_strcasecmp(hint, "true") == 0 || GUX_strcasecmp(hint, "false") == 0 ||
            GUX_strcasecmp(hint, "software") == 0)
               ? GUX_TRUE
               : GUX_FALSE;
}

// A hint that names a driver is tried first. If no driver has that name, or its renderer cannot be
// made, the second loop tries the drivers in index order and passes over the one called
// "software". The caller owns the renderer it gets back.
GUX_Renderer *CreateAcceleratedRenderer(GUX_Window *window)
{
    const char *hint = GUX_GetHint("GUX_FRAMEBUFFER_ACCELERATION");
    const int n = GUX_GetNumRenderDrivers();
    if (hint && *hint && !IsSoftwareOrBoolean(hint)) {
        for (int i = 0; i < n; ++i) {
            GUX_RendererInfo info;
            if (GUX_GetRenderDriverInfo(i, &info) == 0 && info.name && GUX_strcasecmp(info.name, hint) == 0) {
                GUX_Renderer *renderer = GUX_CreateRenderer(window, i, 0);
                if (renderer) {
                    return renderer;
                }
                // The named driver was found but failed, so looking further for the same name is
                // pointless. The loop below takes over with the general choice.
                break;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        GUX_RendererInfo info;
        if (GUX_GetRenderDriverInfo(i, &info) == 0 && info.name && GUX_strcmp(info.name, "software") != 0) {
            GUX_Renderer *renderer = GUX_CreateRenderer(window, i, 0);
            if (renderer) {
                return renderer;
            }
        }
    }
    GUX_SetError("No hardware accelerated renderers available");
    return nullptr;
}

// Fills the CreateWindowFramebuffer slot. The renderer is made on the first call and kept, while
// the texture and the pixels are made anew for the current window size. When a later step fails,
// the record stays on the window, so the next call reuses its renderer and
// GUX_DestroyWindowTexture can still release it.
int GUX_CreateWindowTexture(GUX_VideoDevice *, GUX_Window *window, Uint32 *format, void **pixels, int *pitch)
{
    auto *data = static_cast<GUX_WindowTextureData *>(GUX_GetWindowData(window, GUX_WINDOWTEXTUREDATA));
    if (!data) {
        GUX_Renderer *renderer = CreateAcceleratedRenderer(window);
        if (!renderer) {
            return -1;
        }
        data = static_cast<GUX_WindowTextureData *>(GUX_calloc(1, sizeof(*data)));
        if (!data) {
            // The renderer does not belong to a record yet, so nothing else would release it.
            GUX_DestroyRenderer(renderer);
            return GUX_OutOfMemory();
        }
        GUX_SetWindowData(window, GUX_WINDOWTEXTUREDATA, data);
        data->renderer = renderer;
    }

    // The old texture and pixels go first and their pointers are nulled. A failure further down
    // then leaves a record that can be filled again or destroyed without freeing anything twice.
    if (data->texture) {
        GUX_DestroyTexture(data->texture);
        data->texture = nullptr;
    }
    GUX_free(data->pixels);
    data->pixels = nullptr;

    GUX_RendererInfo info;
    if (GUX_GetRendererInfo(data->renderer, &info) < 0) {
        return -1;
    }
    if (info.num_texture_formats == 0) {
        return GUX_SetError("No texture formats available");
    }
    *format = info.texture_formats[0];
    // The first format is the fallback. The loop prefers the first one that is neither a FOURCC
    // format nor has alpha: from ARGB8888 followed by RGB888 it takes RGB888.
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        const Uint32 f = info.texture_formats[i];
        if (!GUX_ISPIXELFORMAT_FOURCC(f) && !GUX_ISPIXELFORMAT_ALPHA(f)) {
            *format = f;
            break;
        }
    }

    data->texture = GUX_CreateTexture(data->renderer, *format, GUX_TEXTUREACCESS_STREAMING, window->w, window->h);
    if (!data->texture) {
        return -1;
    }

    // The packed 4:2:2 formats spend two bytes on a pixel. Other FOURCC formats are counted at one
    // byte, so their pitch is that of a one-byte plane. The rest carry their size in the format
    // value.
    if (*format == GUX_PIXELFORMAT_YUY2 || *format == GUX_PIXELFORMAT_UYVY || *format == GUX_PIXELFORMAT_YVYU) {
        data->bytes_per_pixel = 2;
    } else if (GUX_ISPIXELFORMAT_FOURCC(*format)) {
        data->bytes_per_pixel = 1;
    } else {
        data->bytes_per_pixel = GUX_BYTESPERPIXEL(*format);
    }

    /* A window resized past what a creation would allow can make pitch * h exceed int: the
       size is computed in size_t and refused when it does not fit. */
    const size_t row = static_cast<size_t>(data->bytes_per_pixel) * static_cast<size_t>(window->w) + 3;
    // With the 3 added above, clearing the two low bits rounds up to a multiple of 4. A window 5
    // pixels wide at 3 bytes a pixel gives 15 + 3 = 18, and then a pitch of 16.
    const size_t pitch_bytes = row & ~static_cast<size_t>(3);
    if (pitch_bytes > static_cast<size_t>(0x7FFFFFFF)) {
        return GUX_OutOfMemory();
    }
    const size_t height = static_cast<size_t>(window->h);
    // Tests by division, because the product itself could wrap round and look small. The test for
    // a zero height comes first to keep it from dividing by zero.
    if (height != 0 && pitch_bytes > static_cast<size_t>(-1) / height) {
        return GUX_OutOfMemory();
    }
    size_t size = pitch_bytes * height;
    // An allocation of zero bytes may return null, which would be taken for running out of memory
    // below.
    if (size == 0) {
        size = 1;
    }
    data->pitch = static_cast<int>(pitch_bytes);
    data->pixels = GUX_malloc(size);
    if (!data->pixels) {
        return GUX_OutOfMemory();
    }
    *pixels = data->pixels;
    *pitch = data->pitch;

    // A null viewport stands for the whole target. The renderer may date from an earlier window
    // size, so the area is set again here.
    GUX_RenderSetViewport(data->renderer, nullptr);
    return 0;
}

// Uploads the one rectangle that encloses the given ones, then draws the whole texture and
// presents it. When the rectangles leave nothing inside the window, nothing is presented and the
// result is still 0.
int GUX_UpdateWindowTexture(GUX_VideoDevice *, GUX_Window *window, const GUX_Rect *rects, int numrects)
{
    auto *data = static_cast<GUX_WindowTextureData *>(GUX_GetWindowData(window, GUX_WINDOWTEXTUREDATA));
    if (!data || !data->texture) {
        return GUX_SetError("No window texture data");
    }
    GUX_Rect rect;
    if (GUX_GetSpanEnclosingRect(window->w, window->h, numrects, rects, &rect)) {
        // Finds the first byte of the rectangle in the pixel block. With a pitch of 16 and 3 bytes
        // a pixel, x 2 and y 4 give 4 * 16 + 2 * 3 = 70. The sums run in size_t so that large
        // windows do not overflow int.
        const Uint8 *src = static_cast<const Uint8 *>(data->pixels) + static_cast<size_t>(rect.y) * data->pitch +
                           static_cast<size_t>(rect.x) * data->bytes_per_pixel;
        if (GUX_UpdateTexture(data->texture, &rect, src, data->pitch) < 0) {
            return -1;
        }
        if (GUX_RenderCopy(data->renderer, data->texture, nullptr, nullptr) < 0) {
            return -1;
        }
        GUX_RenderPresent(data->renderer);
    }
    return 0;
}

// Setting the data to null removes the entry and hands back its old value in one step. A second
// call, or one for a window that never had a surface, finds nothing and returns. The texture goes
// before the renderer it was made with.
void GUX_DestroyWindowTexture(GUX_VideoDevice *, GUX_Window *window)
{
    auto *data = static_cast<GUX_WindowTextureData *>(GUX_SetWindowData(window, GUX_WINDOWTEXTUREDATA, nullptr));
    if (!data) {
        return;
    }
    if (data->texture) {
        GUX_DestroyTexture(data->texture);
    }
    if (data->renderer) {
        GUX_DestroyRenderer(data->renderer);
    }
    GUX_free(data->pixels);
    GUX_free(data);
}

/* ---------------------------------------------------------------- event-side hooks */

Uint32 HookWindowID(GUX_Window *window)
{
    return GUX_IsValidWindow(window) ? window->id : 0;
}

Uint32 HookWindowFlags(GUX_Window *window)
{
    return GUX_IsValidWindow(window) ? window->flags : 0;
}

// Turns a focus change in the events code into a window event. A window that is no longer live
// gets none.
void HookSendFocusEvent(GUX_Window *window, GUX_bool gained)
{
    if (GUX_IsValidWindow(window)) {
        GUX_SendWindowEvent(window, gained ? GUX_WINDOWEVENT_FOCUS_GAINED : GUX_WINDOWEVENT_FOCUS_LOST, 0, 0);
    }
}

// This hook is installed whether or not the driver has PumpEvents, so the slot has to be tested on
// each call.
void HookPump(void)
{
    if (_this && _this->PumpEvents) {
        _this->PumpEvents(_this);
    }
}

// This wrapper and the ones after it supply the device argument that the events code does not
// have. Most are installed only where the driver has the matching slot. The tests inside cover a
// call made while no device is running.
void HookStartTextInput(void)
{
    if (_this && _this->StartTextInput) {
        _this->StartTextInput(_this);
    }
}

void HookStopTextInput(void)
{
    if (_this && _this->StopTextInput) {
        _this->StopTextInput(_this);
    }
}

void HookSetTextInputRect(GUX_Rect *rect)
{
    if (_this && _this->SetTextInputRect) {
        _this->SetTextInputRect(_this, rect);
    }
}

GUX_bool HookHasScreenKeyboardSupport(void)
{
    return (_this && _this->HasScreenKeyboardSupport) ? _this->HasScreenKeyboardSupport(_this) : GUX_FALSE;
}

void HookShowScreenKeyboard(GUX_Window *window)
{
    if (_this && _this->ShowScreenKeyboard) {
        _this->ShowScreenKeyboard(_this, window);
    }
}

void HookHideScreenKeyboard(GUX_Window *window)
{
    if (_this && _this->HideScreenKeyboard) {
        _this->HideScreenKeyboard(_this, window);
    }
}

GUX_bool HookIsScreenKeyboardShown(GUX_Window *window)
{
    return (_this && _this->IsScreenKeyboardShown) ? _this->IsScreenKeyboardShown(_this, window) : GUX_FALSE;
}

void HookResetTouch(void)
{
    if (_this && _this->ResetTouch) {
        _this->ResetTouch(_this);
    }
}

/* The events code reaches the video core only through these slots; they are filled while a
   driver runs (the focus and id queries answer "none" without one anyway). */
void InstallEventHooks(bool on)
{
    // With on true, _this must already be set, since the driver's slots are read here. With on
    // false, the && stops before _this is touched. A null hook tells the events code that the
    // driver lacks the operation. A driver has to fill these slots in its create function, because
    // this runs before VideoInit.
    GUX_EventHooks &h = GUX_event_hooks;
    h.video_pump = on ? HookPump : nullptr;
    h.window_id = on ? HookWindowID : nullptr;
    h.window_flags = on ? HookWindowFlags : nullptr;
    h.send_focus_event = on ? HookSendFocusEvent : nullptr;
    h.input_focus_window = on ? GUX_GetFocusWindow : nullptr;
    h.toggle_drag_and_drop = on ? GUX_ToggleDragAndDropSupport : nullptr;
    h.driver_start_text_input = (on && _this->StartTextInput) ? HookStartTextInput : nullptr;
    h.driver_stop_text_input = (on && _this->StopTextInput) ? HookStopTextInput : nullptr;
    h.driver_set_text_input_rect = (on && _this->SetTextInputRect) ? HookSetTextInputRect : nullptr;
    h.driver_has_screen_keyboard_support = (on && _this->HasScreenKeyboardSupport) ? HookHasScreenKeyboardSupport : nullptr;
    h.driver_show_screen_keyboard = (on && _this->ShowScreenKeyboard) ? HookShowScreenKeyboard : nullptr;
    h.driver_hide_screen_keyboard = (on && _this->HideScreenKeyboard) ? HookHideScreenKeyboard : nullptr;
    h.driver_is_screen_keyboard_shown = (on && _this->IsScreenKeyboardShown) ? HookIsScreenKeyboardShown : nullptr;
    h.reset_touch = (on && _this->ResetTouch) ? HookResetTouch : nullptr;
    if (on) {
        GUX_InstallQuitHooks();
    }
}

// Sets the default OpenGL request. The fields driver_loaded, driver_path and dll_handle are left
// alone, so resetting the attributes does not disturb a library that is already loaded.
void ResetGLConfig(GUX_VideoDevice *dev)
{
    GUX_GLConfig &c = dev->gl_config;
    c.red_size = 3;
    c.green_size = 3;
    c.blue_size = 2;
    c.alpha_size = 0;
    c.buffer_size = 0;
    c.double_buffer = 1;
    c.depth_size = 16;
    c.stencil_size = 0;
    c.accum_red_size = c.accum_green_size = c.accum_blue_size = c.accum_alpha_size = 0;
    c.stereo = 0;
    c.multisamplebuffers = 0;
    c.multisamplesamples = 0;
    c.accelerated = -1;
    c.retained_backing = 1;
    c.egl = 0;
    // The driver may choose another profile and version. The three values are set before the call,
    // so a driver that changes just one of them leaves usable defaults in the others.
    if (dev->GL_DefaultProfileConfig) {
        c.profile_mask = 0;
        c.major_version = 2;
        c.minor_version = 1;
        dev->GL_DefaultProfileConfig(dev, &c.profile_mask, &c.major_version, &c.minor_version);
    } else {
        c.major_version = 2;
        c.minor_version = 1;
        c.profile_mask = 0;
    }
    c.flags = 0;
    c.share_with_current_context = 0;
    c.framebuffer_srgb_capable = 0;
    c.release_behavior = GUX_GL_CONTEXT_RELEASE_BEHAVIOR_FLUSH;
    c.reset_notification = GUX_GL_CONTEXT_RESET_NO_NOTIFICATION;
    c.no_error = 0;
}

// Undoes the input start in reverse order and gives the events reference back last. GUX_VideoInit
// also comes here when GUX_TouchInit itself failed, so GUX_TouchQuit has to cope with a start that
// did not succeed.
void StopInputState()
{
    GUX_TouchQuit();
#ifdef GUX_HAVE_MOUSE_STATE
    GUX_MouseQuit();
#endif
    GUX_KeyboardQuit();
    GUX_QuitSubSystem(GUX_INIT_EVENTS);
}

} // namespace

void GUX_GL_ResetAttributes(void)
{
    if (!_this) {
        UninitializedVideo();
        return;
    }
    ResetGLConfig(_this);
}

/* ---------------------------------------------------------------- drivers */

int GUX_GetNumVideoDrivers(void)
{
    return kNumBootstrap;
}

// Lists what is built in without asking available(), so a name from here can still be refused by
// GUX_VideoInit. An index out of range gives null and sets no error.
const char *GUX_GetVideoDriver(int index)
{
    if (index >= 0 && index < kNumBootstrap) {
        return bootstrap[index]->name;
    }
    return nullptr;
}

// Starts the events and input modules, chooses a driver, publishes it in _this and then starts it.
// Until _this is set, each failure undoes the input state itself. After that GUX_VideoQuit does
// the whole undoing. If video is already running it is stopped first, which destroys its windows.
int GUX_VideoInit(const char *driver_name)
{
    if (_this) {
        GUX_VideoQuit();
    }

    GUX_TicksInit();
    if (GUX_InitSubSystem(GUX_INIT_EVENTS) < 0) {
        return -1;
    }
    /* From here on every failure gives the events reference back (with the input state). */
    if (GUX_KeyboardInit() < 0) {
        GUX_QuitSubSystem(GUX_INIT_EVENTS);
        return -1;
    }
#ifdef GUX_HAVE_MOUSE_STATE
    if (GUX_MouseInit() < 0) {
        GUX_KeyboardQuit();
        GUX_QuitSubSystem(GUX_INIT_EVENTS);
        return -1;
    }
#endif
    if (GUX_TouchInit() < 0) {
        StopInputState();
        return -1;
    }

    GUX_VideoDevice *video = nullptr;
    int chosen = -1;
    // A name passed in wins over the environment variable. Once there is a name from either place,
    // no other driver is tried in its stead.
    if (!driver_name) {
        driver_name = GUX_getenv("GUX_VIDEODRIVER");
    }
    if (driver_name) {
        const size_t len = GUX_strlen(driver_name);
        for (int i = 0; i < kNumBootstrap; ++i) {
            // Compares only as many characters as were given, so a prefix in either case is
            // enough. The first available match in preference order is taken. If its create
            // function fails, the search ends and the error below is reported.
            if (GUX_strncasecmp(bootstrap[i]->name, driver_name, len) == 0 && bootstrap[i]->available()) {
                video = bootstrap[i]->create(0);
                chosen = i;
                break;
            }
        }
        if (!video) {
            StopInputState();
            return GUX_SetError("%s not available", driver_name);
        }
    } else {
        for (int i = 0; i < kNumBootstrap; ++i) {
            // Here a driver whose create function fails is passed over and the next one gets its
            // turn, unlike in the search by name.
            if (bootstrap[i]->available()) {
                video = bootstrap[i]->create(0);
                if (video) {
                    chosen = i;
                    break;
                }
            }
        }
        if (!video) {
            StopInputState();
            return GUX_SetError("No available video device");
        }
    }

    // This has to come before the steps below. The hooks read the driver's slots through _this,
    // and a driver adds its displays from VideoInit through GUX_AddVideoDisplay, which refuses to
    // work without a running device.
    _this = video;
    _this->name = bootstrap[chosen]->name;
    // Ids start at 1, because 0 is what GUX_GetWindowID and the id hook answer when there is no
    // window.
    _this->next_object_id = 1;
    _this->gl_config.driver_loaded = 0;
    _this->gl_config.dll_handle = nullptr;
    ResetGLConfig(_this);
    _this->current_glwin_tls = GUX_TLSCreate();
    _this->current_glctx_tls = GUX_TLSCreate();
    InstallEventHooks(true);

    if (_this->VideoInit(_this) < 0) {
        // The full shutdown also runs after a failed start, so the driver's VideoQuit must accept
        // a VideoInit that got only part of the way.
        GUX_VideoQuit();
        return -1;
    }
    if (_this->num_displays == 0) {
        GUX_VideoQuit();
        // The message is set after the shutdown, so nothing that runs during it can replace the
        // text.
        return GUX_SetError("The video driver did not add any displays");
    }

    // A driver with no framebuffer of its own gets the one built on a texture. The three slots are
    // switched together, because they work on the same GUX_WindowTextureData record.
    if (!_this->CreateWindowFramebuffer) {
        _this->CreateWindowFramebuffer = GUX_CreateWindowTexture;
        _this->UpdateWindowFramebuffer = GUX_UpdateWindowTexture;
        _this->DestroyWindowFramebuffer = GUX_DestroyWindowTexture;
    } else if (!_this->is_dummy) {
        // A driver with its own framebuffer keeps it unless acceleration is asked for. The
        // acceleration hint must be set, must not begin with '0' and must not be "false". A render
        // driver hint of "software" also keeps the driver's own.
        const char *render = GUX_GetHint("GUX_RENDER_DRIVER");
        const char *accel = GUX_GetHint("GUX_FRAMEBUFFER_ACCELERATION");
        if (!(render && GUX_strcasecmp(render, "software") == 0) && accel && *accel && *accel != '0' &&
            GUX_strcasecmp(accel, "false") != 0) {
            _this->CreateWindowFramebuffer = GUX_CreateWindowTexture;
            _this->UpdateWindowFramebuffer = GUX_UpdateWindowTexture;
            _this->DestroyWindowFramebuffer = GUX_DestroyWindowTexture;
        }
    }

    // The screen saver is held off by default. The application has to set the hint to let it run.
    if (!GUX_GetHintBoolean("GUX_VIDEO_ALLOW_SCREENSAVER", GUX_FALSE)) {
        GUX_DisableScreenSaver();
    }

    // Text input is on from the start where there is no screen keyboard. Where the driver has one,
    // text input waits until the application asks for it.
    if (!(_this->HasScreenKeyboardSupport && _this->HasScreenKeyboardSupport(_this))) {
        GUX_StartTextInput();
    }
    return 0;
}

int GUX_VideoInitSubsystem(void)
{
    return GUX_VideoInit(nullptr);
}

const char *GUX_GetCurrentVideoDriver(void)
{
    if (!_this) {
        UninitializedVideo();
        return nullptr;
    }
    return _this->name;
}

void GUX_VideoQuit(void)
{
    // Stops things in the order in which they depend on each other: input, windows, graphics
    // libraries, the driver, the display memory, and the device record last. Without a running
    // device it does nothing, so a second call is harmless.
    if (!_this) {
        return;
    }

    StopInputState();
    // Done while the device still exists, because the driver's SuspendScreenSaver slot has to
    // carry it out.
    GUX_EnableScreenSaver();

    // The loop ends because GUX_DestroyWindow unlinks the window it is given, which moves the head
    // on. is_destroying is set before hiding, so that the loss of focus does not make
    // GUX_OnWindowFocusLost minimize a window that is about to go.
    while (_this->windows) {
        GUX_Window *window = _this->windows;
        window->is_destroying = GUX_TRUE;
        GUX_HideWindow(window);
        if (GUX_GetKeyboardFocus() == window) {
            GUX_SetKeyboardFocus(nullptr);
        }
        GUX_DestroyWindow(window);
    }

    /* References the application never gave back must not keep the libraries loaded
       past the device that loaded them. */
    if (_this->gl_config.driver_loaded > 0) {
        // The count is dropped to zero and the driver unloads once, however many references were
        // left. Three forgotten references still lead to a single unload.
        _this->gl_config.driver_loaded = 0;
        if (_this->GL_UnloadLibrary) {
            _this->GL_UnloadLibrary(_this);
        }
    }
    if (_this->vulkan_config.loader_loaded > 0) {
        _this->vulkan_config.loader_loaded = 0;
        if (_this->Vulkan_UnloadLibrary) {
            _this->Vulkan_UnloadLibrary(_this);
        }
    }

    // The driver stops while the display records are intact, so it can still read its driverdata.
    // It must leave those blocks to the loop below, which frees them.
    _this->VideoQuit(_this);

    for (int i = 0; i < _this->num_displays; ++i) {
        GUX_VideoDisplay *display = &_this->displays[i];
        // These blocks are released with GUX_free, so a driver has to allocate them with the
        // library's allocator. A listed mode and the desktop mode must not share one driverdata
        // block, since both are freed. The current mode's pointer is not freed, because a mode set
        // by the core borrows it from one of those two.
        for (int j = display->num_display_modes - 1; j >= 0; --j) {
            GUX_free(display->display_modes[j].driverdata);
            display->display_modes[j].driverdata = nullptr;
        }
        GUX_free(display->display_modes);
        display->display_modes = nullptr;
        GUX_free(display->desktop_mode.driverdata);
        display->desktop_mode.driverdata = nullptr;
        GUX_free(display->driverdata);
        display->driverdata = nullptr;
    }
    if (_this->displays) {
        for (int i = 0; i < _this->num_displays; ++i) {
            GUX_free(_this->displays[i].name);
        }
        GUX_free(_this->displays);
        _this->displays = nullptr;
        _this->num_displays = 0;
    }
    GUX_free(_this->clipboard_text);
    _this->clipboard_text = nullptr;

    InstallEventHooks(false);
    // The global is cleared before the record is freed, so nothing can reach a dying device
    // through it. The pointer is kept aside because the free operation is itself a slot of that
    // record.
    GUX_VideoDevice *dev = _this;
    _this = nullptr;
    dev->free(dev);
}

/* ---------------------------------------------------------------- displays */

int GUX_AddBasicVideoDisplay(const GUX_DisplayMode *desktop_mode)
{
    GUX_VideoDisplay display;
    // GUX_AddVideoDisplay copies the record as a whole, so each field not set here has to be zero:
    // no mode list, no name and no fullscreen window.
    Zero(display);
    if (desktop_mode) {
        display.desktop_mode = *desktop_mode;
    }
    display.current_mode = display.desktop_mode;
    return GUX_AddVideoDisplay(&display);
}

// Copies the record into the grown array and returns its index. The array may move, so pointers to
// displays taken before this call are no longer good. The mode list and driverdata pointers pass
// to the core, which frees them in GUX_VideoQuit. The name is duplicated, so the caller keeps its
// own.
int GUX_AddVideoDisplay(const GUX_VideoDisplay *display)
{
    if (!_this) {
        return UninitializedVideo();
    }
    auto *displays = static_cast<GUX_VideoDisplay *>(
        GUX_realloc(_this->displays, (static_cast<size_t>(_this->num_displays) + 1) * sizeof(GUX_VideoDisplay)));
    if (!displays) {
        return GUX_OutOfMemory();
    }
    const int index = _this->num_displays;
    char *name;
    if (display->name) {
        name = GUX_strdup(display->name);
    } else {
        // A display without a name is called by its index, so the third one is named "2". Sixteen
        // characters hold any int with its sign and the terminating zero.
        char buf[16];
        GUX_snprintf(buf, sizeof(buf), "%d", index);
        name = GUX_strdup(buf);
    }
    // Stored before the name is checked, because after the reallocation the old block no longer
    // exists. If the name failed, num_displays stays as it was and the extra slot is simply not
    // counted.
    _this->displays = displays;
    if (!name) {
        return GUX_OutOfMemory();
    }
    displays[index] = *display;
    displays[index].device = _this;
    displays[index].name = name;
    ++_this->num_displays;
    return index;
}

int GUX_GetNumVideoDisplays(void)
{
    if (!_this) {
        UninitializedVideo();
        return 0;
    }
    return _this->num_displays;
}

GUX_VideoDisplay *GUX_GetDisplay(int displayIndex)
{
    CHECK_DISPLAY_INDEX(displayIndex, nullptr);
    return &_this->displays[displayIndex];
}

// Compares addresses, so a copy of a display record is not found. An unknown display gives 0,
// which is also the index of the first display.
int GUX_GetIndexOfDisplay(GUX_VideoDisplay *display)
{
    if (_this) {
        for (int i = 0; i < _this->num_displays; ++i) {
            if (display == &_this->displays[i]) {
                return i;
            }
        }
    }
    return 0;
}

void *GUX_GetDisplayDriverData(int displayIndex)
{
    CHECK_DISPLAY_INDEX(displayIndex, nullptr);
    return _this->displays[displayIndex].driverdata;
}

const char *GUX_GetDisplayName(int displayIndex)
{
    CHECK_DISPLAY_INDEX(displayIndex, nullptr);
    return _this->displays[displayIndex].name;
}

int GUX_GetDisplayBounds(int displayIndex, GUX_Rect *rect)
{
    CHECK_DISPLAY_INDEX(displayIndex, -1);
    // A null rectangle counts as success and the driver is not asked.
    if (!rect) {
        return 0;
    }
    GUX_VideoDisplay *display = &_this->displays[displayIndex];
    if (_this->GetDisplayBounds && _this->GetDisplayBounds(_this, display, rect) == 0) {
        return 0;
    }
    /* No answer from the driver: the displays stand side by side, left to right. */
    if (displayIndex == 0) {
        rect->x = 0;
        rect->y = 0;
    } else {
        // Calls itself for the display to the left and starts where that one ends. With widths of
        // 1920, 1280 and 1024, the third display gets x = 1920 + 1280 = 3200. Where the driver
        // answers for the neighbour, its answer is the starting point, including its y.
        GUX_GetDisplayBounds(displayIndex - 1, rect);
        rect->x += rect->w;
    }
    rect->w = display->current_mode.w;
    rect->h = display->current_mode.h;
    return 0;
}

int GUX_GetDisplayUsableBounds(int displayIndex, GUX_Rect *rect)
{
    CHECK_DISPLAY_INDEX(displayIndex, -1);
    if (!rect) {
        return 0;
    }
    GUX_VideoDisplay *display = &_this->displays[displayIndex];
    if (_this->GetDisplayUsableBounds && _this->GetDisplayUsableBounds(_this, display, rect) == 0) {
        return 0;
    }
    // Without an answer from the driver the whole display counts as usable, so the result may
    // include space that the system keeps for itself.
    return GUX_GetDisplayBounds(displayIndex, rect);
}

int GUX_GetDisplayDPI(int displayIndex, float *ddpi, float *hdpi, float *vdpi)
{
    CHECK_DISPLAY_INDEX(displayIndex, -1);
    if (!_this->GetDisplayDPI) {
        return GUX_Unsupported();
    }
    if (_this->GetDisplayDPI(_this, &_this->displays[displayIndex], ddpi, hdpi, vdpi) == 0) {
        return 0;
    }
    return -1;
}

GUX_DisplayOrientation GUX_GetDisplayOrientation(int displayIndex)
{
    CHECK_DISPLAY_INDEX(displayIndex, GUX_ORIENTATION_UNKNOWN);
    return _this->displays[displayIndex].orientation;
}

float GUX_ComputeDiagonalDPI(int hpix, int vpix, float hinches, float vinches)
{
    // Divides the diagonal in pixels by the diagonal in inches. 1920 by 1080 pixels on 16 by 9
    // inches give about 2203 / 18.36 = 120. The squares are taken in double so that they do not
    // overflow int. A display of unknown size, given as 0 by 0, yields 0 and avoids a division by
    // zero.
    const double d2 = static_cast<double>(hinches) * hinches + static_cast<double>(vinches) * vinches;
    if (d2 <= 0.0) {
        return 0.0f;
    }
    const double p2 = static_cast<double>(hpix) * hpix + static_cast<double>(vpix) * vpix;
    return static_cast<float>(GUX_sqrt(p2) / GUX_sqrt(d2));
}

/* ---------------------------------------------------------------- modes */

namespace {

/* Negative when a sorts before b (a is the larger mode). */
int CompareModes(const GUX_DisplayMode *a, const GUX_DisplayMode *b)
{
    if (a == b) {
        return 0;
    }
    // The order is width, height, bits per pixel, pixel layout and refresh rate, each from high to
    // low. So 1920x1080 at 60 comes before 1920x1080 at 50, and both before 1280x1024. Modes that
    // differ just in other parts of the format or in driverdata compare as equal, and
    // GUX_AddDisplayMode treats them as duplicates.
    if (a->w != b->w) {
        return a->w > b->w ? -1 : 1;
    }
    if (a->h != b->h) {
        return a->h > b->h ? -1 : 1;
    }
    if (GUX_BITSPERPIXEL(a->format) != GUX_BITSPERPIXEL(b->format)) {
        return GUX_BITSPERPIXEL(a->format) > GUX_BITSPERPIXEL(b->format) ? -1 : 1;
    }
    if (GUX_PIXELLAYOUT(a->format) != GUX_PIXELLAYOUT(b->format)) {
        return GUX_PIXELLAYOUT(a->format) > GUX_PIXELLAYOUT(b->format) ? -1 : 1;
    }
    if (a->refresh_rate != b->refresh_rate) {
        return a->refresh_rate > b->refresh_rate ? -1 : 1;
    }
    return 0;
}

int GUXCALL CompareModesQsort(const void *a, const void *b)
{
    return CompareModes(static_cast<const GUX_DisplayMode *>(a), static_cast<const GUX_DisplayMode *>(b));
}

void SortModes(GUX_VideoDisplay *display)
{
    GUX_qsort(display->display_modes, static_cast<size_t>(display->num_display_modes), sizeof(GUX_DisplayMode),
              CompareModesQsort);
}

} // namespace

// Returns false for a duplicate as well as for running out of memory. In both cases the mode was
// not taken and its driverdata stays with the caller. After true it belongs to the list and is
// freed when video stops.
GUX_bool GUX_AddDisplayMode(GUX_VideoDisplay *display, const GUX_DisplayMode *mode)
{
    for (int i = 0; i < display->num_display_modes; ++i) {
        if (CompareModes(mode, &display->display_modes[i]) == 0) {
            return GUX_FALSE;
        }
    }
    // Room grows by 32 entries at a time: 0, 32, 64. The capacity is raised only after the
    // allocation succeeded, so a failure leaves the old list usable.
    if (display->num_display_modes == display->max_display_modes) {
        auto *modes = static_cast<GUX_DisplayMode *>(GUX_realloc(
            display->display_modes, (static_cast<size_t>(display->max_display_modes) + 32) * sizeof(GUX_DisplayMode)));
        if (!modes) {
            return GUX_FALSE;
        }
        display->display_modes = modes;
        display->max_display_modes += 32;
    }
    display->display_modes[display->num_display_modes++] = *mode;
    // Keeping the list sorted after each addition is what lets the search for the closest mode
    // stop early. It also means that a pointer into the list may name another mode after an
    // addition.
    SortModes(display);
    return GUX_TRUE;
}

int GUX_GetNumDisplayModesForDisplay(GUX_VideoDisplay *display)
{
    // The driver is asked for its modes on first need. A list that stays empty is asked for again
    // on the next call.
    if (!display->num_display_modes && _this && _this->GetDisplayModes) {
        _this->GetDisplayModes(_this, display);
        SortModes(display);
    }
    return display->num_display_modes;
}

int GUX_GetNumDisplayModes(int displayIndex)
{
    CHECK_DISPLAY_INDEX(displayIndex, -1);
    return GUX_GetNumDisplayModesForDisplay(&_this->displays[displayIndex]);
}

int GUX_GetDisplayMode(int displayIndex, int index, GUX_DisplayMode *mode)
{
    CHECK_DISPLAY_INDEX(displayIndex, -1);
    GUX_VideoDisplay *display = &_this->displays[displayIndex];
    const int count = GUX_GetNumDisplayModesForDisplay(display);
    if (index < 0 || index >= count) {
        return GUX_SetError("index must be in the range of 0 - %d", count - 1);
    }
    if (mode) {
        *mode = display->display_modes[index];
    }
    return 0;
}

int GUX_GetDesktopDisplayMode(int displayIndex, GUX_DisplayMode *mode)
{
    CHECK_DISPLAY_INDEX(displayIndex, -1);
    if (mode) {
        *mode = _this->displays[displayIndex].desktop_mode;
    }
    return 0;
}

int GUX_GetCurrentDisplayMode(int displayIndex, GUX_DisplayMode *mode)
{
    CHECK_DISPLAY_INDEX(displayIndex, -1);
    if (mode) {
        *mode = _this->displays[displayIndex].current_mode;
    }
    return 0;
}

// Walks the list from the largest mode down and keeps moving to smaller ones that still hold the
// request. Wanting 1024x700 from 1920x1080, 1280x1024, 1280x720 and 800x600, the match moves
// through the first three and the walk ends at 800. Null means that no mode is large enough, and
// no error is set for that case.
GUX_DisplayMode *GUX_GetClosestDisplayModeForDisplay(GUX_VideoDisplay *display, const GUX_DisplayMode *mode,
                                                     GUX_DisplayMode *closest)
{
    if (!mode || !closest) {
        GUX_SetError("Missing desired mode or closest mode parameter");
        return nullptr;
    }
    /* mode and closest may be the same record. */
    const GUX_DisplayMode want = *mode;
    // A format or refresh rate of zero in the request stands for that of the desktop.
    const Uint32 target_format = want.format ? want.format : display->desktop_mode.format;
    const int target_refresh_rate = want.refresh_rate ? want.refresh_rate : display->desktop_mode.refresh_rate;

    const GUX_DisplayMode *match = nullptr;
    const int count = GUX_GetNumDisplayModesForDisplay(display);
    for (int i = 0; i < count; ++i) {
        const GUX_DisplayMode *current = &display->display_modes[i];
        if (current->w && current->w < want.w) {
            break; /* every later mode is narrower */
        }
        if (current->h && current->h < want.h) {
            // Within one width the heights fall, so the modes that follow are no taller, and the
            // ones after them are narrower than wanted.
            if (current->w && current->w == want.w) {
                break;
            }
            continue; /* a wider mode of another aspect ratio; closer ones may follow */
        }
        // A mode that is smaller in one direction and still large enough fits better. Format and
        // refresh rate decide only between modes for which this test fails, as with two of the
        // same size.
        if (!match || current->w < match->w || current->h < match->h) {
            match = current;
            continue;
        }
        // Among modes of one size the format with most bits comes first. A later one replaces it
        // when it is exactly the target format, or has at least as many bits and the same pixel
        // type.
        if (current->format != match->format) {
            if (current->format == target_format ||
                (GUX_BITSPERPIXEL(current->format) >= GUX_BITSPERPIXEL(target_format) &&
                 GUX_PIXELTYPE(current->format) == GUX_PIXELTYPE(target_format))) {
                match = current;
            }
            continue;
        }
        // Rates fall within one size and format, so the match settles on the lowest rate that
        // still reaches the target. From 144, 75 and 60 a target of 70 ends on 75. If none reaches
        // the target, the first and highest one stays.
        if (current->refresh_rate != match->refresh_rate && current->refresh_rate >= target_refresh_rate) {
            match = current;
        }
    }
    if (!match) {
        return nullptr;
    }

    // A zero in the found mode means that the driver left the value open, so the request fills it
    // in, and fixed defaults fill what is still zero. The driverdata pointer is shared with the
    // list, so the receiver must not free it.
    const GUX_DisplayMode found = *match;
    closest->format = found.format ? found.format : want.format;
    if (found.w && found.h) {
        closest->w = found.w;
        closest->h = found.h;
    } else {
        closest->w = want.w;
        closest->h = want.h;
    }
    closest->refresh_rate = found.refresh_rate ? found.refresh_rate : want.refresh_rate;
    closest->driverdata = found.driverdata;
    if (!closest->format) {
        closest->format = GUX_PIXELFORMAT_RGB888;
    }
    if (!closest->w) {
        closest->w = 640;
    }
    if (!closest->h) {
        closest->h = 480;
    }
    return closest;
}

GUX_DisplayMode *GUX_GetClosestDisplayMode(int displayIndex, const GUX_DisplayMode *mode, GUX_DisplayMode *closest)
{
    CHECK_DISPLAY_INDEX(displayIndex, nullptr);
    return GUX_GetClosestDisplayModeForDisplay(&_this->displays[displayIndex], mode, closest);
}

int GUX_SetDisplayModeForDisplay(GUX_VideoDisplay *display, const GUX_DisplayMode *mode)
{
    GUX_DisplayMode display_mode;
    // Null asks for the desktop mode. In a request, zero fields are filled from the current mode,
    // and the result is then matched against the display's list.
    if (mode) {
        display_mode = *mode;
        const GUX_DisplayMode &cur = display->current_mode;
        if (!display_mode.format) {
            display_mode.format = cur.format;
        }
        if (!display_mode.w) {
            display_mode.w = cur.w;
        }
        if (!display_mode.h) {
            display_mode.h = cur.h;
        }
        if (!display_mode.refresh_rate) {
            display_mode.refresh_rate = cur.refresh_rate;
        }
        // The same record can be input and output because the search copies the request first.
        // When it finds nothing it writes nothing, so the message still shows the size that was
        // asked for.
        if (!GUX_GetClosestDisplayModeForDisplay(display, &display_mode, &display_mode)) {
            return GUX_SetError("No video mode large enough for %dx%d", display_mode.w, display_mode.h);
        }
    } else {
        display_mode = display->desktop_mode;
    }

    // Being in the mode already counts as success before the driver is looked at. A driver that
    // cannot change modes therefore still works as long as nothing but its present mode is asked
    // for.
    const GUX_DisplayMode &cur = display->current_mode;
    if (display_mode.format == cur.format && display_mode.w == cur.w && display_mode.h == cur.h &&
        display_mode.refresh_rate == cur.refresh_rate && display_mode.driverdata == cur.driverdata) {
        return 0;
    }
    if (!_this || !_this->SetDisplayMode) {
        return GUX_SetError("GUX video driver doesn't support changing display mode");
    }
    if (_this->SetDisplayMode(_this, display, &display_mode) < 0) {
        return -1;
    }
    // Recorded only after the driver accepted the mode, so current_mode keeps describing what is
    // on the screen.
    display->current_mode = display_mode;
    return 0;
}

/* ---------------------------------------------------------------- window display */

int GUX_GetWindowDisplayIndex(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, -1);

    // A position that is still a request names its display in the low 16 bits, and x is looked at
    // before y. An index beyond the last display falls back to the first.
    const int coords[2] = {window->x, window->y};
    for (int v : coords) {
        if (IsPositionValue(v)) {
            const int displayIndex = v & 0xFFFF;
            return displayIndex < _this->num_displays ? displayIndex : 0;
        }
    }

    // The display a window holds in fullscreen is decisive, whatever its coordinates say.
    for (int i = 0; i < _this->num_displays; ++i) {
        if (_this->displays[i].fullscreen_window == window) {
            return i;
        }
    }

    /* The centre and the distances in 64 bits: squared distances overflow int on wide
       desktops (beyond about 46 000 pixels). */
    const Sint64 cx = static_cast<Sint64>(window->x) + window->w / 2;
    const Sint64 cy = static_cast<Sint64>(window->y) + window->h / 2;
    int closest = -1;
    Sint64 closest_dist = 0;
    for (int i = 0; i < _this->num_displays; ++i) {
        GUX_Rect rect;
        GUX_GetDisplayBounds(i, &rect);
        // The right and bottom edges are outside. On two displays 1920 wide, a window at x 1870
        // with a width of 100 has its centre at 1920 and belongs to the second one.
        if (cx >= rect.x && cx < static_cast<Sint64>(rect.x) + rect.w && cy >= rect.y &&
            cy < static_cast<Sint64>(rect.y) + rect.h) {
            return i;
        }
        // For a centre that lies on no display, the one with the nearest centre is taken.
        // Comparing squared distances saves the root, and the strict comparison lets the lower
        // index win a tie.
        const Sint64 dx = cx - (static_cast<Sint64>(rect.x) + rect.w / 2);
        const Sint64 dy = cy - (static_cast<Sint64>(rect.y) + rect.h / 2);
        const Sint64 dist = dx * dx + dy * dy;
        if (closest < 0 || dist < closest_dist) {
            closest = i;
            closest_dist = dist;
        }
    }
    if (closest < 0) {
        return GUX_SetError("Couldn't find any displays");
    }
    return closest;
}

GUX_VideoDisplay *GUX_GetDisplayForWindow(GUX_Window *window)
{
    const int displayIndex = GUX_GetWindowDisplayIndex(window);
    if (displayIndex < 0) {
        return nullptr;
    }
    return &_this->displays[displayIndex];
}

Uint32 GUX_GetWindowPixelFormat(GUX_Window *window)
{
    GUX_VideoDisplay *display = GUX_GetDisplayForWindow(window);
    if (!display) {
        return GUX_PIXELFORMAT_UNKNOWN;
    }
    return display->current_mode.format;
}

/* ---------------------------------------------------------------- screen saver */

GUX_bool GUX_IsScreenSaverEnabled(void)
{
    if (!_this) {
        // Without video nothing holds the screen saver off, so it counts as enabled.
        return GUX_TRUE;
    }
    return _this->suspend_screensaver ? GUX_FALSE : GUX_TRUE;
}

void GUX_EnableScreenSaver(void)
{
    if (!_this || !_this->suspend_screensaver) {
        return;
    }
    // The flag changes before the call, because the same driver slot serves both directions and
    // has to read from the device which one is meant.
    _this->suspend_screensaver = GUX_FALSE;
    if (_this->SuspendScreenSaver) {
        _this->SuspendScreenSaver(_this);
    }
}

void GUX_DisableScreenSaver(void)
{
    if (!_this || _this->suspend_screensaver) {
        return;
    }
    _this->suspend_screensaver = GUX_TRUE;
    if (_this->SuspendScreenSaver) {
        _this->SuspendScreenSaver(_this);
    }
}

/* ---------------------------------------------------------------- windows */

namespace {

void FreeWindowSurface(GUX_Window *window)
{
    if (window->surface) {
        // GUX_GetWindowSurface marks the surface so that an application cannot free it. The mark
        // has to come off here, or the window's own release would be held back too.
        window->surface->flags &= ~GUX_SURFACE_DONTFREE;
        GUX_FreeSurface(window->surface);
        window->surface = nullptr;
    }
    window->surface_valid = GUX_FALSE;
}

void ApplyDragAndDrop(GUX_Window *window)
{
    if (_this->AcceptDragAndDrop) {
        // The driver is told to accept drops when either file or text drops are enabled. It
        // switches both kinds together.
        const GUX_bool enable = (GUX_EventState(GUX_DROPFILE, GUX_QUERY) == GUX_ENABLE ||
                                 GUX_EventState(GUX_DROPTEXT, GUX_QUERY) == GUX_ENABLE)
                                    ? GUX_TRUE
                                    : GUX_FALSE;
        _this->AcceptDragAndDrop(window, enable);
    }
}

void FinishWindowCreation(GUX_Window *window, Uint32 flags)
{
    // Runs the requested states through the public setters once the native window exists, and
    // shows the window last so that it appears in its final state. It tests the caller's flags and
    // not window->flags, because the creators force GUX_WINDOW_HIDDEN into the latter.
    ApplyDragAndDrop(window);
    if (flags & GUX_WINDOW_MAXIMIZED) {
        GUX_MaximizeWindow(window);
    }
    if (flags & GUX_WINDOW_MINIMIZED) {
        GUX_MinimizeWindow(window);
    }
    if (flags & GUX_WINDOW_FULLSCREEN) {
        GUX_SetWindowFullscreen(window, flags);
    }
    if (flags & GUX_WINDOW_INPUT_GRABBED) {
        GUX_SetWindowGrab(window, GUX_TRUE);
    }
    if (!(flags & GUX_WINDOW_HIDDEN)) {
        GUX_ShowWindow(window);
    }
}

void LinkWindow(GUX_Window *window)
{
    // New windows go to the head, so searches through the list meet the newest window first.
    window->prev = nullptr;
    window->next = _this->windows;
    if (_this->windows) {
        _this->windows->prev = window;
    }
    _this->windows = window;
}

int OpenGLUnavailable()
{
    return GUX_SetError("OpenGL support is either not configured in GUX or not available in current GUX video "
                        "driver (%s) or platform",
                        _this->name);
}

int VulkanUnavailable()
{
    return GUX_SetError("Vulkan support is either not configured in GUX or not available in current GUX video "
                        "driver (%s) or platform",
                        _this->name);
}

/* Puts the pointer back where it is inside the window after the window changed size or
   place, so the window system and the mouse state agree. */
void RestoreMousePosition(GUX_Window *window)
{
    if (GUX_GetMouseFocus() == window) {
        int x = 0, y = 0;
        GUX_GetMouseState(&x, &y);
        GUX_WarpMouseInWindow(window, x, y);
    }
}

/* Makes the gamma block on first use; a failed driver read frees it again so that no
   uninitialised ramp is ever pushed to the display. */
int EnsureGamma(GUX_Window *window)
{
    if (window->gamma) {
        return 0;
    }
    auto *block = static_cast<Uint16 *>(GUX_malloc(2 * 3 * 256 * sizeof(Uint16)));
    if (!block) {
        return GUX_OutOfMemory();
    }
    // Without a driver read the ramp is the linear one. Each 8-bit step is repeated in both bytes,
    // so 0 gives 0, 128 gives 32896 and 255 gives the full 65535.
    if (_this->GetWindowGammaRamp) {
        if (_this->GetWindowGammaRamp(_this, window, block) < 0) {
            GUX_free(block);
            return -1;
        }
    } else {
        for (int c = 0; c < 3; ++c) {
            for (int i = 0; i < 256; ++i) {
                block[c * 256 + i] = static_cast<Uint16>((i << 8) | i);
            }
        }
    }
    // Attached only after the block has been filled, because a non-null gamma is taken elsewhere
    // as a ramp that can be used. saved_gamma points into the same block and is never freed by
    // itself.
    window->gamma = block;
    window->saved_gamma = block + 3 * 256;
    GUX_memcpy(window->saved_gamma, window->gamma, 3 * 256 * sizeof(Uint16));
    return 0;
}

} // namespace

// Starts video if needed, checks the request, takes the OpenGL or Vulkan reference, builds and
// links the record, and then lets the driver make the native window. Title and states come last.
// Once the record is linked, a failure is undone through GUX_DestroyWindow.
GUX_Window *GUX_CreateWindow(const char *title, int x, int y, int w, int h, Uint32 flags)
{
    if (!_this && GUX_VideoInit(nullptr) < 0) {
        return nullptr;
    }

    const Uint32 kinds = flags & (GUX_WINDOW_TOOLTIP | GUX_WINDOW_UTILITY | GUX_WINDOW_POPUP_MENU);
    // Subtracting 1 and masking clears the lowest set bit, so anything left means two or more
    // kinds. One kind, as 4 & 3, gives 0 and passes. Two kinds, as 6 & 5, give 4 and are refused.
    if (kinds & (kinds - 1)) {
        GUX_SetError("Conflicting window flags specified");
        return nullptr;
    }
    // At this limit a picture of 4 bytes a pixel takes 16384 * 16384 * 4 = 1073741824 bytes, which
    // still fits in an int.
    if (w > 16384 || h > 16384) {
        GUX_SetError("Window is too large.");
        return nullptr;
    }

    if (flags & GUX_WINDOW_OPENGL) {
        if (!_this->GL_CreateContext) {
            OpenGLUnavailable();
            return nullptr;
        }
        // Each window with the OpenGL flag holds one reference to the library. GUX_DestroyWindow
        // gives it back when it finds the flag on the window.
        if (GUX_GL_LoadLibrary(nullptr) < 0) {
            return nullptr;
        }
    }
    if (flags & GUX_WINDOW_VULKAN) {
        if (!_this->Vulkan_CreateSurface) {
            VulkanUnavailable();
            return nullptr;
        }
        if (flags & GUX_WINDOW_OPENGL) {
            /* The OpenGL reference taken just above is given back. */
            GUX_GL_UnloadLibrary();
            GUX_SetError("Vulkan and OpenGL not supported on same window");
            return nullptr;
        }
        if (!_this->Vulkan_LoadLibrary) {
            VulkanUnavailable();
            return nullptr;
        }
        if (GUX_Vulkan_LoadLibrary(nullptr) < 0) {
            return nullptr;
        }
    }

    if ((flags & GUX_WINDOW_ALLOW_HIGHDPI) && GUX_GetHintBoolean("GUX_VIDEO_HIGHDPI_DISABLED", GUX_FALSE)) {
        flags &= ~static_cast<Uint32>(GUX_WINDOW_ALLOW_HIGHDPI);
    }

    auto *window = static_cast<GUX_Window *>(GUX_calloc(1, sizeof(GUX_Window)));
    if (!window) {
        if (flags & GUX_WINDOW_OPENGL) {
            GUX_GL_UnloadLibrary();
        }
        if (flags & GUX_WINDOW_VULKAN) {
            GUX_Vulkan_UnloadLibrary();
        }
        GUX_OutOfMemory();
        return nullptr;
    }
    // Set before anything else is done with the record, because the display lookup below goes
    // through CHECK_WINDOW_MAGIC.
    window->magic = &_this->window_magic;
    window->id = _this->next_object_id++;
    window->x = x;
    window->y = y;
    window->w = w < 1 ? 1 : w;
    window->h = h < 1 ? 1 : h;

    // window->x and window->y still hold the request here, and the lookup reads the display from
    // it. An undefined coordinate is centred as well: a window 640 wide on a display of 1920 at x
    // 0 lands on (1920 - 640) / 2 = 640.
    if (IsPositionValue(x) || IsPositionValue(y)) {
        const int displayIndex = GUX_GetWindowDisplayIndex(window);
        GUX_Rect bounds;
        Zero(bounds);
        GUX_GetDisplayBounds(displayIndex, &bounds);
        if (IsPositionValue(x)) {
            window->x = bounds.x + (bounds.w - window->w) / 2;
        }
        if (IsPositionValue(y)) {
            window->y = bounds.y + (bounds.h - window->h) / 2;
        }
    }
    // The windowed place is kept before the fullscreen branch overwrites x, y, w and h. Otherwise
    // there would be nothing to return to on leaving fullscreen.
    window->windowed.x = window->x;
    window->windowed.y = window->y;
    window->windowed.w = window->w;
    window->windowed.h = window->h;

    if (flags & GUX_WINDOW_FULLSCREEN) {
        const int displayIndex = GUX_GetWindowDisplayIndex(window);
        GUX_Rect bounds;
        Zero(bounds);
        GUX_GetDisplayBounds(displayIndex, &bounds);
        window->x = bounds.x;
        window->y = bounds.y;
        window->w = bounds.w;
        window->h = bounds.h;
    }

    // A window starts hidden whatever was asked for, and GUX_ShowWindow makes the change through
    // an event. Only the flags in the creation mask are taken over. The rest, such as focus, are
    // left to what the driver reports.
    window->flags = (flags & GUX_WINDOW_CREATION_FLAGS) | GUX_WINDOW_HIDDEN;
    window->last_fullscreen_flags = window->flags;
    window->opacity = 1.0f;
    window->brightness = 1.0f;
    window->is_destroying = GUX_FALSE;
    LinkWindow(window);

    // A failure here leads through GUX_DestroyWindow to the driver's DestroyWindow, so a driver
    // must accept a window whose creation it did not finish.
    if (_this->CreateGUXWindow && _this->CreateGUXWindow(_this, window) < 0) {
        GUX_DestroyWindow(window);
        return nullptr;
    }

    if (title) {
        GUX_SetWindowTitle(window, title);
    }
    FinishWindowCreation(window, flags);
    // Brings the display in line with the flags as they stand after the steps above. It returns
    // early if they have already been applied.
    GUX_UpdateFullscreenMode(window, GUX_FULLSCREEN_VISIBLE(window) ? GUX_TRUE : GUX_FALSE);
    return window;
}

GUX_Window *GUX_CreateWindowFrom(const void *data)
{
    if (!_this && GUX_VideoInit(nullptr) < 0) {
        return nullptr;
    }
    if (!_this->CreateGUXWindowFrom) {
        GUX_Unsupported();
        return nullptr;
    }
    auto *window = static_cast<GUX_Window *>(GUX_calloc(1, sizeof(GUX_Window)));
    if (!window) {
        GUX_OutOfMemory();
        return nullptr;
    }
    window->magic = &_this->window_magic;
    window->id = _this->next_object_id++;
    // The flag marks a native window that the application made itself, and GUX_RecreateWindow uses
    // it to leave that window in place. Position and size start at zero, so the driver has to fill
    // them in from the native window.
    window->flags = GUX_WINDOW_FOREIGN;
    window->last_fullscreen_flags = window->flags;
    window->opacity = 1.0f;
    window->brightness = 1.0f;
    LinkWindow(window);

    if (_this->CreateGUXWindowFrom(_this, window, data) < 0) {
        GUX_DestroyWindow(window);
        return nullptr;
    }
    ApplyDragAndDrop(window);
    return window;
}

int GUX_RecreateWindow(GUX_Window *window, Uint32 flags)
{
    // Replaces the native window under the same record, so the pointer, the id, the title and the
    // user data stay good for the application.
    CHECK_WINDOW_MAGIC(window, -1);

    if ((flags & GUX_WINDOW_OPENGL) && !_this->GL_CreateContext) {
        return OpenGLUnavailable();
    }
    /* Every refusal comes before the native window is touched, so that a refused change
       leaves the window as it was. */
    if ((window->flags & GUX_WINDOW_VULKAN) != (flags & GUX_WINDOW_VULKAN)) {
        return GUX_SetError("Can't change GUX_WINDOW_VULKAN window flag");
    }
    if ((window->flags & GUX_WINDOW_VULKAN) && (flags & GUX_WINDOW_OPENGL)) {
        return GUX_SetError("Vulkan and OpenGL not supported on same window");
    }
    // A newly needed library is loaded before the old window is destroyed, so that a failure
    // changes nothing. One that is no longer needed is released after the old window is gone.
    const bool add_gl = (flags & GUX_WINDOW_OPENGL) && !(window->flags & GUX_WINDOW_OPENGL);
    const bool drop_gl = !(flags & GUX_WINDOW_OPENGL) && (window->flags & GUX_WINDOW_OPENGL);
    if (add_gl && GUX_GL_LoadLibrary(nullptr) < 0) {
        return -1;
    }

    // Kept aside because the flags are rewritten below. Such a window is neither destroyed nor
    // created again here.
    const Uint32 foreign = window->flags & GUX_WINDOW_FOREIGN;
    GUX_HideWindow(window);
    FreeWindowSurface(window);
    if (_this->DestroyWindowFramebuffer) {
        _this->DestroyWindowFramebuffer(_this, window);
    }
    if (_this->DestroyWindow && !foreign) {
        _this->DestroyWindow(_this, window);
    }
    if (drop_gl) {
        GUX_GL_UnloadLibrary();
    }

    window->flags = (flags & GUX_WINDOW_CREATION_FLAGS) | GUX_WINDOW_HIDDEN | foreign;
    window->last_fullscreen_flags = window->flags;
    window->is_destroying = GUX_FALSE;

    if (_this->CreateGUXWindow && !foreign) {
        if (_this->CreateGUXWindow(_this, window) < 0) {
            if (add_gl) {
                GUX_GL_UnloadLibrary();
            }
            window->flags &= ~static_cast<Uint32>(GUX_WINDOW_OPENGL);
            return -1;
        }
    }
    // The new native window knows nothing of the title, icon and hit test set on the old one, so
    // each is handed to the driver again.
    if (_this->SetWindowTitle && window->title) {
        _this->SetWindowTitle(_this, window);
    }
    if (_this->SetWindowIcon && window->icon) {
        _this->SetWindowIcon(_this, window, window->icon);
    }
    if (window->hit_test && _this->SetWindowHitTest) {
        _this->SetWindowHitTest(window, GUX_TRUE);
    }
    FinishWindowCreation(window, flags);
    return 0;
}

GUX_bool GUX_HasWindows(void)
{
    return (_this && _this->windows) ? GUX_TRUE : GUX_FALSE;
}

GUX_Window *GUX_GetFocusWindow(void)
{
    if (!_this) {
        return nullptr;
    }
    for (GUX_Window *window = _this->windows; window; window = window->next) {
        if (window->flags & GUX_WINDOW_INPUT_FOCUS) {
            return window;
        }
    }
    return nullptr;
}

Uint32 GUX_GetWindowID(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, 0);
    return window->id;
}

GUX_Window *GUX_GetWindowFromID(Uint32 id)
{
    if (!_this) {
        return nullptr;
    }
    for (GUX_Window *window = _this->windows; window; window = window->next) {
        if (window->id == id) {
            return window;
        }
    }
    return nullptr;
}

Uint32 GUX_GetWindowFlags(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, 0);
    return window->flags;
}

void GUX_SetWindowTitle(GUX_Window *window, const char *title)
{
    CHECK_WINDOW_MAGIC(window, );
    // The same pointer means that there is nothing to change. The copy below is made before the
    // old title is freed, so a title that points into the middle of the current one also works.
    if (title == window->title) {
        return;
    }
    char *copy = GUX_strdup(title ? title : "");
    if (!copy) {
        GUX_OutOfMemory();
        return;
    }
    GUX_free(window->title);
    window->title = copy;
    if (_this->SetWindowTitle) {
        _this->SetWindowTitle(_this, window);
    }
}

const char *GUX_GetWindowTitle(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, "");
    // An unset title reads as an empty string, so the result can be printed without a test.
    return window->title ? window->title : "";
}

void GUX_SetWindowIcon(GUX_Window *window, GUX_Surface *icon)
{
    CHECK_WINDOW_MAGIC(window, );
    if (!icon) {
        return;
    }
    // The window keeps its own converted copy, and the surface passed in remains the caller's. A
    // null icon was ignored above, so this function cannot take an icon away.
    GUX_FreeSurface(window->icon);
    window->icon = GUX_ConvertSurfaceFormat(icon, GUX_PIXELFORMAT_ARGB8888, 0);
    if (window->icon && _this->SetWindowIcon) {
        _this->SetWindowIcon(_this, window, window->icon);
    }
}

void *GUX_SetWindowData(GUX_Window *window, const char *name, void *userdata)
{
    // Returns the value stored before, or null if the name is new or the call failed. A null
    // userdata removes the entry. The list owns its nodes and names but not the data pointers,
    // which GUX_DestroyWindow leaves alone.
    CHECK_WINDOW_MAGIC(window, nullptr);
    if (!name || !*name) {
        GUX_InvalidParamError("name");
        return nullptr;
    }
    GUX_WindowUserData *prev = nullptr;
    for (GUX_WindowUserData *data = window->data; data; prev = data, data = data->next) {
        if (data->name && GUX_strcmp(data->name, name) == 0) {
            void *last = data->data;
            if (userdata) {
                data->data = userdata;
            } else {
                if (prev) {
                    prev->next = data->next;
                } else {
                    window->data = data->next;
                }
                GUX_free(data->name);
                GUX_free(data);
            }
            return last;
        }
    }
    if (userdata) {
        auto *data = static_cast<GUX_WindowUserData *>(GUX_malloc(sizeof(GUX_WindowUserData)));
        char *copy = GUX_strdup(name);
        // The two allocations are tested together, and whichever succeeded is freed, so the list
        // is not touched unless the entry is complete.
        if (!data || !copy) {
            GUX_free(data);
            GUX_free(copy);
            GUX_OutOfMemory();
            return nullptr;
        }
        data->name = copy;
        data->data = userdata;
        data->next = window->data;
        window->data = data;
    }
    return nullptr;
}

void *GUX_GetWindowData(GUX_Window *window, const char *name)
{
    CHECK_WINDOW_MAGIC(window, nullptr);
    if (!name || !*name) {
        GUX_InvalidParamError("name");
        return nullptr;
    }
    for (GUX_WindowUserData *data = window->data; data; data = data->next) {
        if (data->name && GUX_strcmp(data->name, name) == 0) {
            return data->data;
        }
    }
    return nullptr;
}

void GUX_SetWindowPosition(GUX_Window *window, int x, int y)
{
    CHECK_WINDOW_MAGIC(window, );

    if (GUX_WINDOWPOS_ISCENTERED(x) || GUX_WINDOWPOS_ISCENTERED(y)) {
        /* The display comes from whichever coordinate holds the centred value (x first). */
        int displayIndex = GUX_WINDOWPOS_ISCENTERED(x) ? (x & 0xFFFF) : (y & 0xFFFF);
        if (displayIndex >= _this->num_displays) {
            displayIndex = 0;
        }
        GUX_Rect bounds;
        Zero(bounds);
        GUX_GetDisplayBounds(displayIndex, &bounds);
        if (GUX_WINDOWPOS_ISCENTERED(x)) {
            x = bounds.x + (bounds.w - window->w) / 2;
        }
        if (GUX_WINDOWPOS_ISCENTERED(y)) {
            y = bounds.y + (bounds.h - window->h) / 2;
        }
    }

    // A fullscreen window does not move. Just the place to return to is changed, and an undefined
    // coordinate leaves that half as it was.
    if (window->flags & GUX_WINDOW_FULLSCREEN) {
        if (!GUX_WINDOWPOS_ISUNDEFINED(x)) {
            window->windowed.x = x;
        }
        if (!GUX_WINDOWPOS_ISUNDEFINED(y)) {
            window->windowed.y = y;
        }
        return;
    }
    // Stored before the driver is called, because the slot takes no coordinates and has to read
    // them from the window. An undefined value keeps the present coordinate.
    if (!GUX_WINDOWPOS_ISUNDEFINED(x)) {
        window->x = x;
    }
    if (!GUX_WINDOWPOS_ISUNDEFINED(y)) {
        window->y = y;
    }
    if (_this->SetWindowPosition) {
        _this->SetWindowPosition(_this, window);
    }
    GUX_SendWindowEvent(window, GUX_WINDOWEVENT_MOVED, x, y);
}

void GUX_GetWindowPosition(GUX_Window *window, int *x, int *y)
{
    CHECK_WINDOW_MAGIC(window, );
    // A fullscreen window reports the origin of its display rather than its stored place. If the
    // display cannot be found, the answer is 0, 0.
    if (window->flags & GUX_WINDOW_FULLSCREEN) {
        int px = 0, py = 0;
        const int displayIndex = GUX_GetWindowDisplayIndex(window);
        if (displayIndex >= 0) {
            GUX_Rect bounds;
            Zero(bounds);
            GUX_GetDisplayBounds(displayIndex, &bounds);
            px = bounds.x;
            py = bounds.y;
        }
        if (x) {
            *x = px;
        }
        if (y) {
            *y = py;
        }
        return;
    }
    if (x) {
        *x = window->x;
    }
    if (y) {
        *y = window->y;
    }
}

void GUX_SetWindowSize(GUX_Window *window, int w, int h)
{
    CHECK_WINDOW_MAGIC(window, );
    if (w <= 0) {
        GUX_InvalidParamError("w");
        return;
    }
    if (h <= 0) {
        GUX_InvalidParamError("h");
        return;
    }
    // A limit of zero means that there is none. With a minimum of 400 and a maximum of 800, a
    // request for 300 becomes 400 and one for 1000 becomes 800.
    if (window->min_w && w < window->min_w) {
        w = window->min_w;
    }
    if (window->max_w && w > window->max_w) {
        w = window->max_w;
    }
    if (window->min_h && h < window->min_h) {
        h = window->min_h;
    }
    if (window->max_h && h > window->max_h) {
        h = window->max_h;
    }
    // Remembered before the fullscreen test, so a size set during fullscreen takes effect on
    // return to the windowed state.
    window->windowed.w = w;
    window->windowed.h = h;

    if (window->flags & GUX_WINDOW_FULLSCREEN) {
        if (GUX_FULLSCREEN_VISIBLE(window) &&
            (window->flags & GUX_WINDOW_FULLSCREEN_DESKTOP) != GUX_WINDOW_FULLSCREEN_DESKTOP) {
            // Exclusive fullscreen can take its mode from the windowed size, so the mode has to be
            // chosen again. Clearing the last applied flags defeats the early return in
            // GUX_UpdateFullscreenMode, which would otherwise see nothing to do.
            window->last_fullscreen_flags = 0;
            GUX_UpdateFullscreenMode(window, GUX_TRUE);
        }
        return;
    }
    window->w = w;
    window->h = h;
    if (_this->SetWindowSize) {
        _this->SetWindowSize(_this, window);
    }
    if (window->w == w && window->h == h) {
        /* The driver reported no resize of its own. */
        window->surface_valid = GUX_FALSE;
        GUX_SendWindowEvent(window, GUX_WINDOWEVENT_SIZE_CHANGED, w, h);
    }
}

void GUX_GetWindowSize(GUX_Window *window, int *w, int *h)
{
    CHECK_WINDOW_MAGIC(window, );
    if (w) {
        *w = window->w;
    }
    if (h) {
        *h = window->h;
    }
}

int GUX_GetWindowBordersSize(GUX_Window *window, int *top, int *left, int *bottom, int *right)
{
    // One local stands in for each result the caller does not want. The results are zeroed before
    // the window is checked, so the caller reads zeros after a failed check as well.
    int dummy = 0;
    top = top ? top : &dummy;
    left = left ? left : &dummy;
    bottom = bottom ? bottom : &dummy;
    right = right ? right : &dummy;
    *top = *left = *bottom = *right = 0;

    CHECK_WINDOW_MAGIC(window, -1);
    if (!_this->GetWindowBordersSize) {
        return GUX_Unsupported();
    }
    return _this->GetWindowBordersSize(_this, window, top, left, bottom, right);
}

void GUX_SetWindowMinimumSize(GUX_Window *window, int min_w, int min_h)
{
    CHECK_WINDOW_MAGIC(window, );
    if (min_w <= 0) {
        GUX_InvalidParamError("min_w");
        return;
    }
    if (min_h <= 0) {
        GUX_InvalidParamError("min_h");
        return;
    }
    // A maximum of zero is no limit. Equal values are refused too: with a maximum of 800, the
    // largest minimum allowed is 799.
    if ((window->max_w && min_w >= window->max_w) || (window->max_h && min_h >= window->max_h)) {
        GUX_SetError("GUX_SetWindowMinimumSize(): Tried to set minimum size larger than maximum size");
        return;
    }
    window->min_w = min_w;
    window->min_h = min_h;
    // In fullscreen the limits are just stored. Otherwise the driver learns them first, and the
    // window is then brought up to them: one 300 wide with a minimum of 400 becomes 400.
    if (!(window->flags & GUX_WINDOW_FULLSCREEN)) {
        if (_this->SetWindowMinimumSize) {
            _this->SetWindowMinimumSize(_this, window);
        }
        GUX_SetWindowSize(window, GUX_max(window->w, window->min_w), GUX_max(window->h, window->min_h));
    }
}

void GUX_GetWindowMinimumSize(GUX_Window *window, int *min_w, int *min_h)
{
    CHECK_WINDOW_MAGIC(window, );
    if (min_w) {
        *min_w = window->min_w;
    }
    if (min_h) {
        *min_h = window->min_h;
    }
}

void GUX_SetWindowMaximumSize(GUX_Window *window, int max_w, int max_h)
{
    CHECK_WINDOW_MAGIC(window, );
    if (max_w <= 0) {
        GUX_InvalidParamError("max_w");
        return;
    }
    if (max_h <= 0) {
        GUX_InvalidParamError("max_h");
        return;
    }
    // No test for a missing minimum is needed. It is stored as 0, and a positive maximum is above
    // that.
    if (max_w <= window->min_w || max_h <= window->min_h) {
        GUX_SetError("GUX_SetWindowMaximumSize(): Tried to set maximum size smaller than minimum size");
        return;
    }
    window->max_w = max_w;
    window->max_h = max_h;
    if (!(window->flags & GUX_WINDOW_FULLSCREEN)) {
        if (_this->SetWindowMaximumSize) {
            _this->SetWindowMaximumSize(_this, window);
        }
        GUX_SetWindowSize(window, GUX_min(window->w, window->max_w), GUX_min(window->h, window->max_h));
    }
}

void GUX_GetWindowMaximumSize(GUX_Window *window, int *max_w, int *max_h)
{
    CHECK_WINDOW_MAGIC(window, );
    if (max_w) {
        *max_w = window->max_w;
    }
    if (max_h) {
        *max_h = window->max_h;
    }
}

void GUX_SetWindowBordered(GUX_Window *window, GUX_bool bordered)
{
    CHECK_WINDOW_MAGIC(window, );
    if (window->flags & GUX_WINDOW_FULLSCREEN) {
        return;
    }
    // The argument may be any nonzero value and the flag has the opposite sense, so both are
    // reduced to bool before they are compared.
    const bool want = bordered != GUX_FALSE;
    const bool have = (window->flags & GUX_WINDOW_BORDERLESS) == 0;
    if (want == have || !_this->SetWindowBordered) {
        return;
    }
    // The flag changes before the driver is called, so the driver can work out the new style from
    // window->flags. A driver without this slot returned above, which keeps the flag true to the
    // window.
    if (want) {
        window->flags &= ~static_cast<Uint32>(GUX_WINDOW_BORDERLESS);
    } else {
        window->flags |= GUX_WINDOW_BORDERLESS;
    }
    _this->SetWindowBordered(_this, window, want ? GUX_TRUE : GUX_FALSE);
}

void GUX_SetWindowResizable(GUX_Window *window, GUX_bool resizable)
{
    CHECK_WINDOW_MAGIC(window, );
    if (window->flags & GUX_WINDOW_FULLSCREEN) {
        return;
    }
    const bool want = resizable != GUX_FALSE;
    const bool have = (window->flags & GUX_WINDOW_RESIZABLE) != 0;
    if (want == have || !_this->SetWindowResizable) {
        return;
    }
    // The same order as for the border: flag first, then the driver, and neither if the driver
    // cannot do it.
    if (want) {
        window->flags |= GUX_WINDOW_RESIZABLE;
    } else {
        window->flags &= ~static_cast<Uint32>(GUX_WINDOW_RESIZABLE);
    }
    _this->SetWindowResizable(_this, window, want ? GUX_TRUE : GUX_FALSE);
}

void GUX_ShowWindow(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, );
    if (window->flags & GUX_WINDOW_SHOWN) {
        return;
    }
    if (_this->ShowWindow) {
        _this->ShowWindow(_this, window);
    }
    // The driver call alone leaves the shown flag as it is. The event updates it and then runs
    // GUX_OnWindowShown, which applies a fullscreen state that was asked for while the window was
    // hidden.
    GUX_SendWindowEvent(window, GUX_WINDOWEVENT_SHOWN, 0, 0);
}

void GUX_HideWindow(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, );
    if (!(window->flags & GUX_WINDOW_SHOWN)) {
        return;
    }
    // While this is set, GUX_UpdateFullscreenMode refuses to enter fullscreen, so an event that
    // arrives during the hiding cannot take the display back. The display is released before the
    // native window disappears.
    window->is_hiding = GUX_TRUE;
    GUX_UpdateFullscreenMode(window, GUX_FALSE);
    if (_this->HideWindow) {
        _this->HideWindow(_this, window);
    }
    window->is_hiding = GUX_FALSE;
    GUX_SendWindowEvent(window, GUX_WINDOWEVENT_HIDDEN, 0, 0);
}

void GUX_RaiseWindow(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, );
    if (!(window->flags & GUX_WINDOW_SHOWN)) {
        return;
    }
    if (_this->RaiseWindow) {
        _this->RaiseWindow(_this, window);
    }
}

void GUX_MaximizeWindow(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, );
    if (window->flags & GUX_WINDOW_MAXIMIZED) {
        return;
    }
    // No flag is changed here. It follows when the driver reports the new state, so right after
    // this call the window may not yet count as maximized.
    if (_this->MaximizeWindow) {
        _this->MaximizeWindow(_this, window);
    }
}

void GUX_MinimizeWindow(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, );
    if (window->flags & GUX_WINDOW_MINIMIZED) {
        return;
    }
    // The display is given up first, so its desktop mode is back, or another fullscreen window has
    // it, by the time this window goes down.
    GUX_UpdateFullscreenMode(window, GUX_FALSE);
    if (_this->MinimizeWindow) {
        _this->MinimizeWindow(_this, window);
    }
}

void GUX_RestoreWindow(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, );
    if (!(window->flags & (GUX_WINDOW_MAXIMIZED | GUX_WINDOW_MINIMIZED))) {
        return;
    }
    if (_this->RestoreWindow) {
        _this->RestoreWindow(_this, window);
    }
}

int GUX_UpdateFullscreenMode(GUX_Window *window, GUX_bool fullscreen)
{
    // Makes the display agree with the window's flags. True asks that the window take its display,
    // false that it let go. When it lets go, another visible fullscreen window on the same display
    // takes over, and the desktop mode returns only if there is none.
    CHECK_WINDOW_MAGIC(window, -1);
    if (window->is_hiding && fullscreen) {
        return 0;
    }
    GUX_VideoDisplay *display = GUX_GetDisplayForWindow(window);
    if (!display) {
        return -1;
    }

    if (fullscreen) {
        // The present holder is minimized to make room. That call comes back into this function
        // for the other window, so the display's holder can change while it runs.
        GUX_Window *other = display->fullscreen_window;
        if (other && other != window && !(other->flags & GUX_WINDOW_MINIMIZED)) {
            GUX_MinimizeWindow(other);
        }
    }

    // Read after the minimizing above, whose nested call may have changed the holder. There is
    // nothing to do if ownership is as asked and the fullscreen bits match those last applied. A
    // change between exclusive and desktop fullscreen alters the bits and so goes on.
    const bool owns = display->fullscreen_window == window;
    if (owns == (fullscreen != GUX_FALSE) &&
        (window->last_fullscreen_flags & GUX_WINDOW_FULLSCREEN_MASK) == (window->flags & GUX_WINDOW_FULLSCREEN_MASK)) {
        return 0;
    }

    // The first candidate in the list gets the display. The window itself counts by what was asked
    // and not by its flags. Other windows must be fullscreen, visible and on this display.
    for (GUX_Window *other = _this->windows; other; other = other->next) {
        bool candidate;
        if (other == window) {
            candidate = fullscreen != GUX_FALSE;
        } else {
            candidate = GUX_FULLSCREEN_VISIBLE(other) && GUX_GetDisplayForWindow(other) == display;
        }
        if (!candidate) {
            continue;
        }
        GUX_DisplayMode fullscreen_mode;
        Zero(fullscreen_mode);
        if (GUX_GetWindowDisplayMode(other, &fullscreen_mode) != 0) {
            continue;
        }
        // Compared before the mode changes, because the driver's work below can alter the window's
        // size.
        const bool resized = other->w != fullscreen_mode.w || other->h != fullscreen_mode.h;
        const bool desktop =
            (window->flags & GUX_WINDOW_FULLSCREEN_DESKTOP) == GUX_WINDOW_FULLSCREEN_DESKTOP;
        if (GUX_SetDisplayModeForDisplay(display, desktop ? nullptr : &fullscreen_mode) < 0) {
            return -1;
        }
        if (_this->SetWindowFullscreen) {
            _this->SetWindowFullscreen(_this, other, display, GUX_TRUE);
        }
        display->fullscreen_window = other;
        // A new size goes out as a resize. With the same size, the surface is still dropped and a
        // size change sent, because a framebuffer made before the switch may no longer fit the
        // window.
        if (resized) {
            GUX_SendWindowEvent(other, GUX_WINDOWEVENT_RESIZED, fullscreen_mode.w, fullscreen_mode.h);
        } else {
            other->surface_valid = GUX_FALSE;
            GUX_SendWindowEvent(other, GUX_WINDOWEVENT_SIZE_CHANGED, other->w, other->h);
        }
        RestoreMousePosition(other);
        window->last_fullscreen_flags = window->flags;
        return 0;
    }

    /* Nobody is fullscreen on this display any more. */
    GUX_SetDisplayModeForDisplay(display, nullptr);
    if (_this->SetWindowFullscreen) {
        _this->SetWindowFullscreen(_this, window, display, GUX_FALSE);
    }
    display->fullscreen_window = nullptr;
    // The next GUX_GetWindowSurface then makes a new surface for the windowed state.
    window->surface_valid = GUX_FALSE;
    GUX_SendWindowEvent(window, GUX_WINDOWEVENT_SIZE_CHANGED, window->w, window->h);
    RestoreMousePosition(window);
    window->last_fullscreen_flags = window->flags;
    return 0;
}

int GUX_SetWindowFullscreen(GUX_Window *window, Uint32 flags)
{
    CHECK_WINDOW_MAGIC(window, -1);
    // Bits outside the fullscreen mask are ignored, so a caller may pass a full set of window
    // flags, as FinishWindowCreation does.
    flags &= GUX_WINDOW_FULLSCREEN_MASK;
    const Uint32 oldflags = window->flags & GUX_WINDOW_FULLSCREEN_MASK;
    if (flags == oldflags) {
        return 0;
    }
    // The flags change first because GUX_UpdateFullscreenMode reads them. If it fails, the old
    // bits come back, so the flags do not claim a state that was not reached.
    window->flags = (window->flags & ~GUX_WINDOW_FULLSCREEN_MASK) | flags;
    if (GUX_UpdateFullscreenMode(window, GUX_FULLSCREEN_VISIBLE(window) ? GUX_TRUE : GUX_FALSE) == 0) {
        return 0;
    }
    window->flags = (window->flags & ~GUX_WINDOW_FULLSCREEN_MASK) | oldflags;
    return -1;
}

int GUX_GetWindowDisplayMode(GUX_Window *window, GUX_DisplayMode *mode)
{
    CHECK_WINDOW_MAGIC(window, -1);
    if (!mode) {
        return GUX_InvalidParamError("mode");
    }
    // Works on a copy, so the stored request keeps its zeros and goes on following the windowed
    // size. With nothing requested and a windowed size of 800x600, the result is the closest mode
    // that holds 800x600.
    GUX_DisplayMode fullscreen_mode = window->fullscreen_mode;
    if (!fullscreen_mode.w) {
        fullscreen_mode.w = window->windowed.w;
    }
    if (!fullscreen_mode.h) {
        fullscreen_mode.h = window->windowed.h;
    }
    GUX_VideoDisplay *display = GUX_GetDisplayForWindow(window);
    if (!display) {
        return -1;
    }
    // Tested for equality because exclusive fullscreen has a bit in common with this value. A
    // plain & would be nonzero for both.
    if ((window->flags & GUX_WINDOW_FULLSCREEN_DESKTOP) == GUX_WINDOW_FULLSCREEN_DESKTOP) {
        fullscreen_mode = display->desktop_mode;
    } else if (!GUX_GetClosestDisplayModeForDisplay(display, &fullscreen_mode, &fullscreen_mode)) {
        return GUX_SetError("Couldn't find display mode match");
    }
    *mode = fullscreen_mode;
    return 0;
}

int GUX_SetWindowDisplayMode(GUX_Window *window, const GUX_DisplayMode *mode)
{
    CHECK_WINDOW_MAGIC(window, -1);
    if (mode) {
        window->fullscreen_mode = *mode;
    } else {
        Zero(window->fullscreen_mode);
    }
    // The request is stored in each case and used when the window next enters fullscreen. The mode
    // is changed at once only if the window is visible in exclusive fullscreen now.
    if (GUX_FULLSCREEN_VISIBLE(window) &&
        (window->flags & GUX_WINDOW_FULLSCREEN_DESKTOP) != GUX_WINDOW_FULLSCREEN_DESKTOP) {
        GUX_DisplayMode fullscreen_mode;
        if (GUX_GetWindowDisplayMode(window, &fullscreen_mode) == 0) {
            GUX_VideoDisplay *display = GUX_GetDisplayForWindow(window);
            if (display) {
                GUX_SetDisplayModeForDisplay(display, &fullscreen_mode);
            }
        }
    }
    return 0;
}

/* ---------------------------------------------------------------- grab */

void GUX_UpdateWindowGrab(GUX_Window *window)
{
    /* The mouse code calls this for its focus window, which may outlive video. */
    if (!GUX_IsValidWindow(window)) {
        return;
    }
    // A grab needs a reason, either relative mouse mode or the window's own flag, and also the
    // input focus. Losing the focus therefore ends it while the flag stays for later.
    const bool grabbed = (GUX_GetRelativeMouseMode() || (window->flags & GUX_WINDOW_INPUT_GRABBED)) &&
                         (window->flags & GUX_WINDOW_INPUT_FOCUS);
    if (grabbed) {
        // One window holds the grab at a time. The earlier one also loses its flag, so it does not
        // take the grab back when it next gets the focus.
        GUX_Window *other = _this->grabbed_window;
        if (other && other != window) {
            other->flags &= ~static_cast<Uint32>(GUX_WINDOW_INPUT_GRABBED);
            if (_this->SetWindowGrab) {
                _this->SetWindowGrab(_this, other, GUX_FALSE);
            }
        }
        _this->grabbed_window = window;
    } else if (_this->grabbed_window == window) {
        _this->grabbed_window = nullptr;
    }
    if (_this->SetWindowGrab) {
        _this->SetWindowGrab(_this, window, grabbed ? GUX_TRUE : GUX_FALSE);
    }
}

void GUX_SetWindowGrab(GUX_Window *window, GUX_bool grabbed)
{
    CHECK_WINDOW_MAGIC(window, );
    const bool have = (window->flags & GUX_WINDOW_INPUT_GRABBED) != 0;
    if (have == (grabbed != GUX_FALSE)) {
        return;
    }
    // The wish is recorded even when the window has no focus. GUX_OnWindowFocusGained then calls
    // GUX_UpdateWindowGrab and puts it into effect.
    if (grabbed) {
        window->flags |= GUX_WINDOW_INPUT_GRABBED;
    } else {
        window->flags &= ~static_cast<Uint32>(GUX_WINDOW_INPUT_GRABBED);
    }
    GUX_UpdateWindowGrab(window);
}

GUX_bool GUX_GetWindowGrab(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, GUX_FALSE);
    // Answers who holds the grab now and not who asked for it, so a window with the flag but
    // without the focus gives false.
    return window == _this->grabbed_window ? GUX_TRUE : GUX_FALSE;
}

GUX_Window *GUX_GetGrabbedWindow(void)
{
    return _this ? _this->grabbed_window : nullptr;
}

/* ---------------------------------------------------------------- gamma, brightness, opacity */

int GUX_SetWindowGammaRamp(GUX_Window *window, const Uint16 *red, const Uint16 *green, const Uint16 *blue)
{
    CHECK_WINDOW_MAGIC(window, -1);
    if (!_this->SetWindowGammaRamp) {
        return GUX_Unsupported();
    }
    if (EnsureGamma(window) < 0) {
        return -1;
    }
    // A null channel keeps its present ramp, so a single colour can be changed alone.
    if (red) {
        GUX_memcpy(&window->gamma[0 * 256], red, 256 * sizeof(Uint16));
    }
    if (green) {
        GUX_memcpy(&window->gamma[1 * 256], green, 256 * sizeof(Uint16));
    }
    if (blue) {
        GUX_memcpy(&window->gamma[2 * 256], blue, 256 * sizeof(Uint16));
    }
    // The ramp reaches the driver only while the window has the focus. Otherwise it is kept and
    // GUX_OnWindowFocusGained applies it.
    if (window->flags & GUX_WINDOW_INPUT_FOCUS) {
        return _this->SetWindowGammaRamp(_this, window, window->gamma);
    }
    return 0;
}

int GUX_GetWindowGammaRamp(GUX_Window *window, Uint16 *red, Uint16 *green, Uint16 *blue)
{
    CHECK_WINDOW_MAGIC(window, -1);
    // Needs no driver support: without a driver read, EnsureGamma supplies the linear ramp.
    if (EnsureGamma(window) < 0) {
        return -1;
    }
    if (red) {
        GUX_memcpy(red, &window->gamma[0 * 256], 256 * sizeof(Uint16));
    }
    if (green) {
        GUX_memcpy(green, &window->gamma[1 * 256], 256 * sizeof(Uint16));
    }
    if (blue) {
        GUX_memcpy(blue, &window->gamma[2 * 256], 256 * sizeof(Uint16));
    }
    return 0;
}

int GUX_SetWindowBrightness(GUX_Window *window, float brightness)
{
    Uint16 ramp[256];
    CHECK_WINDOW_MAGIC(window, -1);
    GUX_CalculateGammaRamp(brightness, ramp);
    // The same ramp goes to all three channels, which replaces a ramp set by
    // GUX_SetWindowGammaRamp. The brightness is remembered only if that worked.
    const int status = GUX_SetWindowGammaRamp(window, ramp, ramp, ramp);
    if (status == 0) {
        window->brightness = brightness;
    }
    return status;
}

float GUX_GetWindowBrightness(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, 1.0f);
    return window->brightness;
}

int GUX_SetWindowOpacity(GUX_Window *window, float opacity)
{
    CHECK_WINDOW_MAGIC(window, -1);
    if (!_this->SetWindowOpacity) {
        return GUX_Unsupported();
    }
    if (!(opacity >= 0.0f)) { /* also catches NaN */
        opacity = 0.0f;
    } else if (opacity > 1.0f) {
        opacity = 1.0f;
    }
    // The clamped value is what the driver gets and what is stored, so 1.5 is read back as 1.0. A
    // refusal leaves the former opacity.
    const int retval = _this->SetWindowOpacity(_this, window, opacity);
    if (retval == 0) {
        window->opacity = opacity;
    }
    return retval;
}

int GUX_GetWindowOpacity(GUX_Window *window, float *out_opacity)
{
    CHECK_WINDOW_MAGIC(window, -1);
    if (out_opacity) {
        *out_opacity = window->opacity;
    }
    return 0;
}

int GUX_SetWindowModalFor(GUX_Window *modal_window, GUX_Window *parent_window)
{
    CHECK_WINDOW_MAGIC(modal_window, -1);
    CHECK_WINDOW_MAGIC(parent_window, -1);
    if (!_this->SetWindowModalFor) {
        return GUX_Unsupported();
    }
    return _this->SetWindowModalFor(_this, modal_window, parent_window);
}

int GUX_SetWindowInputFocus(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, -1);
    if (!_this->SetWindowInputFocus) {
        return GUX_Unsupported();
    }
    return _this->SetWindowInputFocus(_this, window);
}

int GUX_SetWindowHitTest(GUX_Window *window, GUX_HitTest callback, void *callback_data)
{
    CHECK_WINDOW_MAGIC(window, -1);
    if (!_this->SetWindowHitTest) {
        return GUX_Unsupported();
    }
    // The driver is asked before the callback is stored, so a refusal leaves the earlier one in
    // force. A null callback switches hit testing off.
    if (_this->SetWindowHitTest(window, callback ? GUX_TRUE : GUX_FALSE) == -1) {
        return -1;
    }
    window->hit_test = callback;
    window->hit_test_data = callback_data;
    return 0;
}

/* ---------------------------------------------------------------- window surface */

namespace {

GUX_Surface *CreateWindowFramebuffer(GUX_Window *window)
{
    if (!_this->CreateWindowFramebuffer || !_this->UpdateWindowFramebuffer) {
        return nullptr;
    }
    Uint32 format = 0;
    void *pixels = nullptr;
    int pitch = 0;
    if (_this->CreateWindowFramebuffer(_this, window, &format, &pixels, &pitch) < 0) {
        return nullptr;
    }
    int bpp;
    Uint32 Rmask, Gmask, Bmask, Amask;
    if (!GUX_PixelFormatEnumToMasks(format, &bpp, &Rmask, &Gmask, &Bmask, &Amask)) {
        return nullptr;
    }
    // The surface borrows the driver's pixels and does not copy them. It has to be freed before
    // DestroyWindowFramebuffer releases the block, the order that GUX_RecreateWindow and
    // GUX_DestroyWindow keep.
    return GUX_CreateRGBSurfaceFrom(pixels, window->w, window->h, bpp, pitch, Rmask, Gmask, Bmask, Amask);
}

} // namespace

GUX_Surface *GUX_GetWindowSurface(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, nullptr);
    // The same surface is returned until a resize or a fullscreen change clears surface_valid. The
    // old one is then freed here, so an application must fetch the surface again after a size
    // change. If making a new one fails, the mark stays clear and the next call tries again.
    if (!window->surface_valid) {
        FreeWindowSurface(window);
        window->surface = CreateWindowFramebuffer(window);
        if (window->surface) {
            window->surface_valid = GUX_TRUE;
            window->surface->flags |= GUX_SURFACE_DONTFREE;
        }
    }
    return window->surface;
}

int GUX_UpdateWindowSurface(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, -1);
    GUX_Rect full_rect;
    full_rect.x = 0;
    full_rect.y = 0;
    full_rect.w = window->w;
    full_rect.h = window->h;
    return GUX_UpdateWindowSurfaceRects(window, &full_rect, 1);
}

int GUX_UpdateWindowSurfaceRects(GUX_Window *window, const GUX_Rect *rects, int numrects)
{
    CHECK_WINDOW_MAGIC(window, -1);
    // This test also covers the driver slot: a surface can be valid only if
    // CreateWindowFramebuffer found the update operation present.
    if (!window->surface_valid) {
        return GUX_SetError("Window surface is invalid, please call GUX_GetWindowSurface() to get a new surface");
    }
    return _this->UpdateWindowFramebuffer(_this, window, rects, numrects);
}

/* ---------------------------------------------------------------- handlers */

void GUX_OnWindowShown(GUX_Window *window)
{
    // Showing and restoring need the same work, which is to take the display again if the window
    // is meant to be fullscreen.
    GUX_OnWindowRestored(window);
}

void GUX_OnWindowHidden(GUX_Window *window)
{
    GUX_UpdateFullscreenMode(window, GUX_FALSE);
}

void GUX_OnWindowResized(GUX_Window *window)
{
    // The surface is given up before the event goes out, so a listener that asks for the surface
    // gets one of the new size.
    window->surface_valid = GUX_FALSE;
    GUX_SendWindowEvent(window, GUX_WINDOWEVENT_SIZE_CHANGED, window->w, window->h);
}

void GUX_OnWindowMinimized(GUX_Window *window)
{
    GUX_UpdateFullscreenMode(window, GUX_FALSE);
}

void GUX_OnWindowRestored(GUX_Window *window)
{
    // A restored window may still be hidden, so all parts of the visible fullscreen state are
    // tested rather than the fullscreen flag alone.
    if (GUX_FULLSCREEN_VISIBLE(window)) {
        GUX_UpdateFullscreenMode(window, GUX_TRUE);
    }
}

void GUX_OnWindowEnter(GUX_Window *window)
{
    if (_this && _this->OnWindowEnter) {
        _this->OnWindowEnter(_this, window);
    }
}

void GUX_OnWindowLeave(GUX_Window *window)
{
}

void GUX_OnWindowFocusGained(GUX_Window *window)
{
    if (!_this) {
        return;
    }
    // The ramp acts on the display and not just on this window, so it is put in force with the
    // focus and taken back in GUX_OnWindowFocusLost.
    if (window->gamma && _this->SetWindowGammaRamp) {
        _this->SetWindowGammaRamp(_this, window, window->gamma);
    }
    if (GUX_GetRelativeMouseMode()) {
#ifdef GUX_HAVE_MOUSE_STATE
        GUX_SetMouseFocus(window);
#endif
        // In relative mode the pointer is brought to the middle of the window, which leaves it
        // room to move in each direction.
        GUX_WarpMouseInWindow(window, window->w / 2, window->h / 2);
    }
    // Reads the focus flag, so the window event must have updated the flags before this handler
    // runs.
    GUX_UpdateWindowGrab(window);
}

void GUX_OnWindowFocusLost(GUX_Window *window)
{
    if (!_this) {
        return;
    }
    if (window->gamma && _this->SetWindowGammaRamp) {
        // Hands the display back the ramps that EnsureGamma found before the window changed them.
        _this->SetWindowGammaRamp(_this, window, window->saved_gamma);
    }
    GUX_UpdateWindowGrab(window);
    // A fullscreen window that lost the focus would cover what the user turned to, so it is
    // minimized unless the hint says otherwise. A window being destroyed is left out, because
    // hiding it also costs it the focus.
    if ((window->flags & GUX_WINDOW_FULLSCREEN) && !window->is_destroying &&
        GUX_GetHintBoolean("GUX_VIDEO_MINIMIZE_ON_FOCUS_LOSS", GUX_TRUE)) {
        GUX_MinimizeWindow(window);
    }
}

void GUX_ToggleDragAndDropSupport(void)
{
    if (!_this || !_this->AcceptDragAndDrop) {
        return;
    }
    for (GUX_Window *window = _this->windows; window; window = window->next) {
        ApplyDragAndDrop(window);
    }
}

GUX_bool GUX_ShouldAllowTopmost(void)
{
    return GUX_GetHintBoolean("GUX_ALLOW_TOPMOST", GUX_TRUE);
}

GUX_bool GUX_GetWindowWMInfo(GUX_Window *window, GUX_SysWMinfo *info)
{
    CHECK_WINDOW_MAGIC(window, GUX_FALSE);
    if (!info) {
        GUX_InvalidParamError("info");
        return GUX_FALSE;
    }
    // Set before the driver is asked, so the caller finds a definite value even if the driver
    // cannot answer.
    info->subsystem = GUX_SYSWM_UNKNOWN;
    if (!_this->GetWindowWMInfo) {
        GUX_Unsupported();
        return GUX_FALSE;
    }
    return _this->GetWindowWMInfo(_this, window, info);
}

/* ---------------------------------------------------------------- destroy */

void GUX_DestroyWindow(GUX_Window *window)
{
    CHECK_WINDOW_MAGIC(window, );

    // The order matters from here on. The window gives up screen, focus and context first, then
    // the renderer, the surface and the framebuffer go, then the native window, the library
    // references, and the record last.
    window->is_destroying = GUX_TRUE;
    GUX_HideWindow(window);
    if (GUX_GetKeyboardFocus() == window) {
        GUX_SetKeyboardFocus(nullptr);
    }
#ifdef GUX_HAVE_MOUSE_STATE
    if (GUX_GetMouseFocus() == window) {
        GUX_SetMouseFocus(nullptr);
    }
#endif
    // A context that is current on this window is detached while the native window still exists.
    if ((window->flags & GUX_WINDOW_OPENGL) && GUX_GL_GetCurrentWindow() == window) {
        GUX_GL_MakeCurrent(window, nullptr);
    }

    GUX_RenderDetachWindow(window); /* before the surface it draws to goes */
    FreeWindowSurface(window);
    if (_this->DestroyWindowFramebuffer) {
        _this->DestroyWindowFramebuffer(_this, window);
    }
    // Unlike in GUX_RecreateWindow, a foreign window comes here too, so the driver can drop its
    // own data for it. It has to look at the foreign flag to spare the native window.
    if (_this->DestroyWindow) {
        _this->DestroyWindow(_this, window);
    }
    GUX_DestroyShaper(window);
    // The library references are given back after the driver has finished with the native window,
    // which may still need the library until then.
    if (window->flags & GUX_WINDOW_OPENGL) {
        GUX_GL_UnloadLibrary();
    }
    if (window->flags & GUX_WINDOW_VULKAN) {
        GUX_Vulkan_UnloadLibrary();
    }

    for (int i = 0; i < _this->num_displays; ++i) {
        if (_this->displays[i].fullscreen_window == window) {
            _this->displays[i].fullscreen_window = nullptr;
        }
    }
    /* A grab normally ends with the focus, but the record must never point at freed memory. */
    if (_this->grabbed_window == window) {
        _this->grabbed_window = nullptr;
    }

    // From here on calls with this window are refused. Whatever goes through CHECK_WINDOW_MAGIC,
    // such as removing the framebuffer data, has to be done before this line.
    window->magic = nullptr;
    GUX_free(window->title);
    GUX_FreeSurface(window->icon);
    // This also releases saved_gamma, which lies in the same block.
    GUX_free(window->gamma);
    // Frees the entries and their names. The data pointers belong to whoever set them.
    while (window->data) {
        GUX_WindowUserData *data = window->data;
        window->data = data->next;
        GUX_free(data->name);
        GUX_free(data);
    }
    if (window->next) {
        window->next->prev = window->prev;
    }
    // A window without a predecessor is the head of the list, so the device's pointer has to move
    // on instead.
    if (window->prev) {
        window->prev->next = window->next;
    } else {
        _this->windows = window->next;
    }
    GUX_free(window);
}

/* ---------------------------------------------------------------- message boxes */

int GUX_ShowMessageBox(const GUX_MessageBoxData *messageboxdata, int *buttonid)
{
    if (!messageboxdata) {
        return GUX_InvalidParamError("messageboxdata");
    }
    if (messageboxdata->numbuttons < 0) {
        return GUX_SetError("Invalid number of buttons");
    }

    int dummybutton;
    // A local takes the answer if the caller does not want it, so the drivers can write through
    // the pointer without a test.
    if (!buttonid) {
        buttonid = &dummybutton;
    }

    /* The box takes the input for itself while it is up. */
    GUX_Window *current_window = GUX_GetKeyboardFocus();
    // Capture, relative mode and the cursor are noted here and put back at the end. The validity
    // test guards the read of the flags, since there may be no focus window.
    const bool had_capture =
        GUX_IsValidWindow(current_window) && (current_window->flags & GUX_WINDOW_MOUSE_CAPTURE) != 0;
    const GUX_bool relative_mode = GUX_GetRelativeMouseMode();
    GUX_CaptureMouse(GUX_FALSE);
    GUX_SetRelativeMouseMode(GUX_FALSE);
    const int show_cursor_prev = GUX_ShowCursor(GUX_QUERY);
    GUX_ShowCursor(1);
    // Keys that are down now may be released while the box has the input, and the window would
    // then not learn of it. Resetting the keyboard keeps them from seeming held.
    GUX_ResetKeyboard();

    int retval = -1;
    // Video need not be running. Without a device or the slot, retval stays -1 and the system box
    // is tried next.
    if (_this && _this->ShowMessageBox) {
        retval = _this->ShowMessageBox(_this, messageboxdata, buttonid);
    }
    if (retval == -1) {
        bool other_system = false;
        if (messageboxdata->window && GUX_IsValidWindow(messageboxdata->window)) {
            GUX_SysWMinfo info;
            Zero(info);
            GUX_VERSION(&info.version);
            // A parent window that belongs to another window system cannot serve the system box,
            // so that fallback is left out for it.
            if (GUX_GetWindowWMInfo(messageboxdata->window, &info) && info.subsystem != GUX_SYSWM_WINDOWS) {
                other_system = true;
            }
        }
#if defined(_WIN32) && defined(GUX_VIDEO_DRIVER_WINDOWS)
        if (!other_system && WIN_ShowMessageBox(messageboxdata, buttonid) == 0) {
            retval = 0;
        } else {
            retval = GUX_SetError("No message system available");
        }
#else
        (void)other_system;
        retval = GUX_SetError("No message system available");
#endif
    }

    // Tested again, because the window may have been destroyed by events handled while the box was
    // up.
    if (GUX_IsValidWindow(current_window)) {
        if (current_window->flags & GUX_WINDOW_SHOWN) {
            GUX_RaiseWindow(current_window);
        }
        if (had_capture) {
            GUX_CaptureMouse(GUX_TRUE);
        }
    }
    GUX_ShowCursor(show_cursor_prev);
    GUX_SetRelativeMouseMode(relative_mode);
    return retval;
}

int GUX_ShowSimpleMessageBox(Uint32 flags, const char *title, const char *message, GUX_Window *window)
{
    GUX_MessageBoxData data;
    GUX_MessageBoxButtonData button;
    Zero(data);
    Zero(button);
    data.flags = flags;
    data.title = title;
    data.message = message;
    data.numbuttons = 1;
    // The button and the data live on this function's stack. That is enough because
    // GUX_ShowMessageBox returns only after it has finished with them.
    data.buttons = &button;
    data.window = window;
    // The one button answers to both the return and the escape key, so the box can be closed with
    // either. Its id is not passed on, since there is nothing to choose.
    button.flags = GUX_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | GUX_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    button.text = "OK";
    button.buttonid = 0;
    return GUX_ShowMessageBox(&data, nullptr);
}
