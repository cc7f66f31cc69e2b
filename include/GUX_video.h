/* GUX_video.h: video drivers, displays and their modes, windows, and OpenGL contexts. */
#ifndef GUX_video_h_
#define GUX_video_h_

#include "GUX_stdinc.h"
#include "GUX_pixels.h"
#include "GUX_rect.h"
#include "GUX_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* format is a pixel-format code; w or h of 0 in a requested mode matches any size;
   refresh_rate is in Hz, 0 when unknown. */
typedef struct GUX_DisplayMode
{
    Uint32 format;
    int w;
    int h;
    int refresh_rate;
    void *driverdata;
} GUX_DisplayMode;

typedef struct GUX_Window GUX_Window;

typedef enum
{
    GUX_WINDOW_FULLSCREEN = 0x00000001,
    GUX_WINDOW_OPENGL = 0x00000002,
    GUX_WINDOW_SHOWN = 0x00000004,
    GUX_WINDOW_HIDDEN = 0x00000008,
    GUX_WINDOW_BORDERLESS = 0x00000010,
    GUX_WINDOW_RESIZABLE = 0x00000020,
    GUX_WINDOW_MINIMIZED = 0x00000040,
    GUX_WINDOW_MAXIMIZED = 0x00000080,
    GUX_WINDOW_INPUT_GRABBED = 0x00000100,
    GUX_WINDOW_INPUT_FOCUS = 0x00000200,
    GUX_WINDOW_MOUSE_FOCUS = 0x00000400,
    GUX_WINDOW_FOREIGN = 0x00000800,
    /* Desktop fullscreen keeps the fullscreen bit, so a test of GUX_WINDOW_FULLSCREEN
       covers both kinds. */
    GUX_WINDOW_FULLSCREEN_DESKTOP = (GUX_WINDOW_FULLSCREEN | 0x00001000),
    GUX_WINDOW_ALLOW_HIGHDPI = 0x00002000,
    GUX_WINDOW_MOUSE_CAPTURE = 0x00004000,
    GUX_WINDOW_ALWAYS_ON_TOP = 0x00008000,
    GUX_WINDOW_SKIP_TASKBAR = 0x00010000,
    GUX_WINDOW_UTILITY = 0x00020000,
    GUX_WINDOW_TOOLTIP = 0x00040000,
    GUX_WINDOW_POPUP_MENU = 0x00080000,
    GUX_WINDOW_VULKAN = 0x10000000
} GUX_WindowFlags;

/* Special window coordinates: the high 16 bits mark the value, the low 16 bits name
   the display it refers to. */
#define GUX_WINDOWPOS_UNDEFINED_MASK 0x1FFF0000
#define GUX_WINDOWPOS_UNDEFINED_DISPLAY(X) (GUX_WINDOWPOS_UNDEFINED_MASK | (X))
#define GUX_WINDOWPOS_UNDEFINED GUX_WINDOWPOS_UNDEFINED_DISPLAY(0)
#define GUX_WINDOWPOS_ISUNDEFINED(X) \
    ((((unsigned int)(X)) & 0xFFFF0000u) == (unsigned int)GUX_WINDOWPOS_UNDEFINED_MASK)

#define GUX_WINDOWPOS_CENTERED_MASK 0x2FFF0000
#define GUX_WINDOWPOS_CENTERED_DISPLAY(X) (GUX_WINDOWPOS_CENTERED_MASK | (X))
#define GUX_WINDOWPOS_CENTERED GUX_WINDOWPOS_CENTERED_DISPLAY(0)
#define GUX_WINDOWPOS_ISCENTERED(X) \
    ((((unsigned int)(X)) & 0xFFFF0000u) == (unsigned int)GUX_WINDOWPOS_CENTERED_MASK)

typedef enum
{
    GUX_WINDOWEVENT_NONE,
    GUX_WINDOWEVENT_SHOWN,
    GUX_WINDOWEVENT_HIDDEN,
    GUX_WINDOWEVENT_EXPOSED,
    GUX_WINDOWEVENT_MOVED,        /* data1, data2: new x, y */
    GUX_WINDOWEVENT_RESIZED,      /* data1, data2: new size, as the window system reported it */
    GUX_WINDOWEVENT_SIZE_CHANGED, /* data1, data2: new size, whatever the cause */
    GUX_WINDOWEVENT_MINIMIZED,
    GUX_WINDOWEVENT_MAXIMIZED,
    GUX_WINDOWEVENT_RESTORED,
    GUX_WINDOWEVENT_ENTER,
    GUX_WINDOWEVENT_LEAVE,
    GUX_WINDOWEVENT_FOCUS_GAINED,
    GUX_WINDOWEVENT_FOCUS_LOST,
    GUX_WINDOWEVENT_CLOSE,
    GUX_WINDOWEVENT_TAKE_FOCUS,
    GUX_WINDOWEVENT_HIT_TEST
} GUX_WindowEventID;

typedef enum
{
    GUX_ORIENTATION_UNKNOWN,
    GUX_ORIENTATION_LANDSCAPE,
    GUX_ORIENTATION_LANDSCAPE_FLIPPED,
    GUX_ORIENTATION_PORTRAIT,
    GUX_ORIENTATION_PORTRAIT_FLIPPED
} GUX_DisplayOrientation;

/* Made by the driver; only ever passed back to the GUX_GL_ functions. */
typedef void *GUX_GLContext;

typedef enum
{
    GUX_GL_RED_SIZE,
    GUX_GL_GREEN_SIZE,
    GUX_GL_BLUE_SIZE,
    GUX_GL_ALPHA_SIZE,
    GUX_GL_BUFFER_SIZE,
    GUX_GL_DOUBLEBUFFER,
    GUX_GL_DEPTH_SIZE,
    GUX_GL_STENCIL_SIZE,
    GUX_GL_ACCUM_RED_SIZE,
    GUX_GL_ACCUM_GREEN_SIZE,
    GUX_GL_ACCUM_BLUE_SIZE,
    GUX_GL_ACCUM_ALPHA_SIZE,
    GUX_GL_STEREO,
    GUX_GL_MULTISAMPLEBUFFERS,
    GUX_GL_MULTISAMPLESAMPLES,
    GUX_GL_ACCELERATED_VISUAL,
    GUX_GL_RETAINED_BACKING,
    GUX_GL_CONTEXT_MAJOR_VERSION,
    GUX_GL_CONTEXT_MINOR_VERSION,
    GUX_GL_CONTEXT_EGL,
    GUX_GL_CONTEXT_FLAGS,
    GUX_GL_CONTEXT_PROFILE_MASK,
    GUX_GL_SHARE_WITH_CURRENT_CONTEXT,
    GUX_GL_FRAMEBUFFER_SRGB_CAPABLE,
    GUX_GL_CONTEXT_RELEASE_BEHAVIOR,
    GUX_GL_CONTEXT_RESET_NOTIFICATION,
    GUX_GL_CONTEXT_NO_ERROR
} GUX_GLattr;

typedef enum
{
    GUX_GL_CONTEXT_PROFILE_CORE = 0x0001,
    GUX_GL_CONTEXT_PROFILE_COMPATIBILITY = 0x0002,
    GUX_GL_CONTEXT_PROFILE_ES = 0x0004
} GUX_GLprofile;

typedef enum
{
    GUX_GL_CONTEXT_DEBUG_FLAG = 0x0001,
    GUX_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG = 0x0002,
    GUX_GL_CONTEXT_ROBUST_ACCESS_FLAG = 0x0004,
    GUX_GL_CONTEXT_RESET_ISOLATION_FLAG = 0x0008
} GUX_GLcontextFlag;

typedef enum
{
    GUX_GL_CONTEXT_RELEASE_BEHAVIOR_NONE = 0x0000,
    GUX_GL_CONTEXT_RELEASE_BEHAVIOR_FLUSH = 0x0001
} GUX_GLcontextReleaseFlag;

typedef enum
{
    GUX_GL_CONTEXT_RESET_NO_NOTIFICATION = 0x0000,
    GUX_GL_CONTEXT_RESET_LOSE_CONTEXT = 0x0001
} GUX_GLContextResetNotification;

typedef enum
{
    GUX_HITTEST_NORMAL,
    GUX_HITTEST_DRAGGABLE,
    GUX_HITTEST_RESIZE_TOPLEFT,
    GUX_HITTEST_RESIZE_TOP,
    GUX_HITTEST_RESIZE_TOPRIGHT,
    GUX_HITTEST_RESIZE_RIGHT,
    GUX_HITTEST_RESIZE_BOTTOMRIGHT,
    GUX_HITTEST_RESIZE_BOTTOM,
    GUX_HITTEST_RESIZE_BOTTOMLEFT,
    GUX_HITTEST_RESIZE_LEFT
} GUX_HitTestResult;

/* area is in client coordinates of win. Runs inside the window system's message
   handling, so it must answer quickly and must not create or destroy windows. */
typedef GUX_HitTestResult (GUXCALL *GUX_HitTest)(GUX_Window *win, const GUX_Point *area, void *data);

extern GUX_DECLSPEC int GUXCALL GUX_GetNumVideoDrivers(void);
extern GUX_DECLSPEC const char *GUXCALL GUX_GetVideoDriver(int index);
extern GUX_DECLSPEC int GUXCALL GUX_VideoInit(const char *driver_name);
extern GUX_DECLSPEC void GUXCALL GUX_VideoQuit(void);
extern GUX_DECLSPEC const char *GUXCALL GUX_GetCurrentVideoDriver(void);

extern GUX_DECLSPEC int GUXCALL GUX_GetNumVideoDisplays(void);
extern GUX_DECLSPEC const char *GUXCALL GUX_GetDisplayName(int displayIndex);
extern GUX_DECLSPEC int GUXCALL GUX_GetDisplayBounds(int displayIndex, GUX_Rect *rect);
extern GUX_DECLSPEC int GUXCALL GUX_GetDisplayUsableBounds(int displayIndex, GUX_Rect *rect);
extern GUX_DECLSPEC int GUXCALL GUX_GetDisplayDPI(int displayIndex, float *ddpi, float *hdpi, float *vdpi);
extern GUX_DECLSPEC GUX_DisplayOrientation GUXCALL GUX_GetDisplayOrientation(int displayIndex);

/* Modes are listed largest first; index 0 is the largest. */
extern GUX_DECLSPEC int GUXCALL GUX_GetNumDisplayModes(int displayIndex);
extern GUX_DECLSPEC int GUXCALL GUX_GetDisplayMode(int displayIndex, int index, GUX_DisplayMode *mode);
extern GUX_DECLSPEC int GUXCALL GUX_GetDesktopDisplayMode(int displayIndex, GUX_DisplayMode *mode);
extern GUX_DECLSPEC int GUXCALL GUX_GetCurrentDisplayMode(int displayIndex, GUX_DisplayMode *mode);
/* Returns closest (which may be the same record as mode), or null when no mode is
   large enough. */
extern GUX_DECLSPEC GUX_DisplayMode *GUXCALL GUX_GetClosestDisplayMode(int displayIndex, const GUX_DisplayMode *mode, GUX_DisplayMode *closest);

extern GUX_DECLSPEC int GUXCALL GUX_GetWindowDisplayIndex(GUX_Window *window);
extern GUX_DECLSPEC int GUXCALL GUX_SetWindowDisplayMode(GUX_Window *window, const GUX_DisplayMode *mode);
extern GUX_DECLSPEC int GUXCALL GUX_GetWindowDisplayMode(GUX_Window *window, GUX_DisplayMode *mode);

/* w and h are at most 16384; x and y may be GUX_WINDOWPOS_ values. */
extern GUX_DECLSPEC GUX_Window *GUXCALL GUX_CreateWindow(const char *title, int x, int y, int w, int h, Uint32 flags);
/* data is the native window handle to wrap; the native window stays the caller's. */
extern GUX_DECLSPEC GUX_Window *GUXCALL GUX_CreateWindowFrom(const void *data);
extern GUX_DECLSPEC Uint32 GUXCALL GUX_GetWindowID(GUX_Window *window);
extern GUX_DECLSPEC GUX_Window *GUXCALL GUX_GetWindowFromID(Uint32 id);
extern GUX_DECLSPEC Uint32 GUXCALL GUX_GetWindowFlags(GUX_Window *window);
extern GUX_DECLSPEC void GUXCALL GUX_SetWindowTitle(GUX_Window *window, const char *title);
/* Owned by the window; never null. */
extern GUX_DECLSPEC const char *GUXCALL GUX_GetWindowTitle(GUX_Window *window);
/* The window keeps its own copy of icon. */
extern GUX_DECLSPEC void GUXCALL GUX_SetWindowIcon(GUX_Window *window, GUX_Surface *icon);
/* Returns the value previously stored under name; a null userdata removes the entry.
   Stored values are never freed by the library. */
extern GUX_DECLSPEC void *GUXCALL GUX_SetWindowData(GUX_Window *window, const char *name, void *userdata);
extern GUX_DECLSPEC void *GUXCALL GUX_GetWindowData(GUX_Window *window, const char *name);

extern GUX_DECLSPEC void GUXCALL GUX_SetWindowPosition(GUX_Window *window, int x, int y);
extern GUX_DECLSPEC void GUXCALL GUX_GetWindowPosition(GUX_Window *window, int *x, int *y);
extern GUX_DECLSPEC void GUXCALL GUX_SetWindowSize(GUX_Window *window, int w, int h);
extern GUX_DECLSPEC void GUXCALL GUX_GetWindowSize(GUX_Window *window, int *w, int *h);
extern GUX_DECLSPEC int GUXCALL GUX_GetWindowBordersSize(GUX_Window *window, int *top, int *left, int *bottom, int *right);
extern GUX_DECLSPEC void GUXCALL GUX_SetWindowMinimumSize(GUX_Window *window, int min_w, int min_h);
extern GUX_DECLSPEC void GUXCALL GUX_GetWindowMinimumSize(GUX_Window *window, int *w, int *h);
extern GUX_DECLSPEC void GUXCALL GUX_SetWindowMaximumSize(GUX_Window *window, int max_w, int max_h);
extern GUX_DECLSPEC void GUXCALL GUX_GetWindowMaximumSize(GUX_Window *window, int *w, int *h);
extern GUX_DECLSPEC void GUXCALL GUX_SetWindowBordered(GUX_Window *window, GUX_bool bordered);
extern GUX_DECLSPEC void GUXCALL GUX_SetWindowResizable(GUX_Window *window, GUX_bool resizable);

extern GUX_DECLSPEC void GUXCALL GUX_ShowWindow(GUX_Window *window);
extern GUX_DECLSPEC void GUXCALL GUX_HideWindow(GUX_Window *window);
extern GUX_DECLSPEC void GUXCALL GUX_RaiseWindow(GUX_Window *window);
extern GUX_DECLSPEC void GUXCALL GUX_MaximizeWindow(GUX_Window *window);
extern GUX_DECLSPEC void GUXCALL GUX_MinimizeWindow(GUX_Window *window);
extern GUX_DECLSPEC void GUXCALL GUX_RestoreWindow(GUX_Window *window);
/* flags: 0, GUX_WINDOW_FULLSCREEN or GUX_WINDOW_FULLSCREEN_DESKTOP. */
extern GUX_DECLSPEC int GUXCALL GUX_SetWindowFullscreen(GUX_Window *window, Uint32 flags);

extern GUX_DECLSPEC void GUXCALL GUX_SetWindowGrab(GUX_Window *window, GUX_bool grabbed);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_GetWindowGrab(GUX_Window *window);
extern GUX_DECLSPEC GUX_Window *GUXCALL GUX_GetGrabbedWindow(void);
extern GUX_DECLSPEC int GUXCALL GUX_SetWindowInputFocus(GUX_Window *window);
extern GUX_DECLSPEC int GUXCALL GUX_SetWindowModalFor(GUX_Window *modal_window, GUX_Window *parent_window);
extern GUX_DECLSPEC int GUXCALL GUX_SetWindowHitTest(GUX_Window *window, GUX_HitTest callback, void *callback_data);

/* 1.0 is normal brightness, 0.0 black. */
extern GUX_DECLSPEC int GUXCALL GUX_SetWindowBrightness(GUX_Window *window, float brightness);
extern GUX_DECLSPEC float GUXCALL GUX_GetWindowBrightness(GUX_Window *window);
/* 0.0 transparent to 1.0 opaque; values outside are clamped. */
extern GUX_DECLSPEC int GUXCALL GUX_SetWindowOpacity(GUX_Window *window, float opacity);
extern GUX_DECLSPEC int GUXCALL GUX_GetWindowOpacity(GUX_Window *window, float *out_opacity);

extern GUX_DECLSPEC void GUXCALL GUX_DestroyWindow(GUX_Window *window);

extern GUX_DECLSPEC GUX_bool GUXCALL GUX_IsScreenSaverEnabled(void);
extern GUX_DECLSPEC void GUXCALL GUX_EnableScreenSaver(void);
extern GUX_DECLSPEC void GUXCALL GUX_DisableScreenSaver(void);

/* Reference counted: every successful load needs one GUX_GL_UnloadLibrary. A null path
   loads the driver's default library. */
extern GUX_DECLSPEC int GUXCALL GUX_GL_LoadLibrary(const char *path);
extern GUX_DECLSPEC void *GUXCALL GUX_GL_GetProcAddress(const char *proc);
extern GUX_DECLSPEC void GUXCALL GUX_GL_UnloadLibrary(void);
/* Needs a current context on the calling thread. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_GL_ExtensionSupported(const char *extension);
extern GUX_DECLSPEC void GUXCALL GUX_GL_ResetAttributes(void);
/* Takes effect at the next window and context creation. */
extern GUX_DECLSPEC int GUXCALL GUX_GL_SetAttribute(GUX_GLattr attr, int value);
extern GUX_DECLSPEC int GUXCALL GUX_GL_GetAttribute(GUX_GLattr attr, int *value);
/* The new context becomes current on the calling thread. */
extern GUX_DECLSPEC GUX_GLContext GUXCALL GUX_GL_CreateContext(GUX_Window *window);
extern GUX_DECLSPEC int GUXCALL GUX_GL_MakeCurrent(GUX_Window *window, GUX_GLContext context);
/* Both answer for the calling thread only. */
extern GUX_DECLSPEC GUX_Window *GUXCALL GUX_GL_GetCurrentWindow(void);
extern GUX_DECLSPEC GUX_GLContext GUXCALL GUX_GL_GetCurrentContext(void);
/* In pixels, which may differ from the window size in screen coordinates. */
extern GUX_DECLSPEC void GUXCALL GUX_GL_GetDrawableSize(GUX_Window *window, int *w, int *h);
/* 0 immediate, 1 synchronised with the vertical retrace, -1 late swap tearing. */
extern GUX_DECLSPEC int GUXCALL GUX_GL_SetSwapInterval(int interval);
extern GUX_DECLSPEC int GUXCALL GUX_GL_GetSwapInterval(void);
extern GUX_DECLSPEC void GUXCALL GUX_GL_SwapWindow(GUX_Window *window);
extern GUX_DECLSPEC void GUXCALL GUX_GL_DeleteContext(GUX_GLContext context);

/* 0 when the window has no display or the video subsystem is not running. */
extern GUX_DECLSPEC Uint32 GUXCALL GUX_GetWindowPixelFormat(GUX_Window *window);
/* The surface belongs to the window and stays valid until the window is resized or
   destroyed; do not free it. */
extern GUX_DECLSPEC GUX_Surface * GUXCALL GUX_GetWindowSurface(GUX_Window *window);
extern GUX_DECLSPEC int GUXCALL GUX_UpdateWindowSurface(GUX_Window *window);
extern GUX_DECLSPEC int GUXCALL GUX_UpdateWindowSurfaceRects(GUX_Window *window, const GUX_Rect *rects, int numrects);
/* Each ramp has 256 entries; a null ramp keeps (or skips) that channel. */
extern GUX_DECLSPEC int GUXCALL GUX_SetWindowGammaRamp(GUX_Window *window, const Uint16 *red, const Uint16 *green, const Uint16 *blue);
extern GUX_DECLSPEC int GUXCALL GUX_GetWindowGammaRamp(GUX_Window *window, Uint16 *red, Uint16 *green, Uint16 *blue);

#ifdef __cplusplus
}
#endif

#endif /* GUX_video_h_ */
