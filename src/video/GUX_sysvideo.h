/* GUX_sysvideo.h: the video driver record, displays, windows and the core's internal entry points. */
#ifndef GUX_sysvideo_h_
#define GUX_sysvideo_h_

#include "GUX_internal.h"
#include "GUX_shape.h"

struct GUX_VideoDevice;
typedef struct GUX_VideoDevice GUX_VideoDevice;
typedef struct GUX_VideoDisplay GUX_VideoDisplay;

/* A shaped window's portable state; the driver keeps its own part in driverdata. */
typedef struct GUX_WindowShaper
{
    GUX_Window *window;
    Uint32 userx, usery; /* where the application asked for the window; applied with the first shape */
    GUX_WindowShapeMode mode;
    GUX_bool hasshape;
    void *driverdata;
} GUX_WindowShaper;

/* The driver's operations for shaped windows. */
typedef struct GUX_ShapeDriver
{
    GUX_WindowShaper *(*CreateShaper)(GUX_Window *window);
    int (*SetWindowShape)(GUX_WindowShaper *shaper, GUX_Surface *shape, GUX_WindowShapeMode *shape_mode);
    int (*ResizeWindowShape)(GUX_Window *window);
} GUX_ShapeDriver;

/* One named pointer the application (or the library, under a "_GUX_" name) hangs on a window. */
typedef struct GUX_WindowUserData
{
    char *name;
    void *data;
    struct GUX_WindowUserData *next;
} GUX_WindowUserData;

/* The library's view of a top-level window. The flags follow what the driver reports
   through the window events, not what was last asked for. */
struct GUX_Window
{
    const void *magic; /* &_this->window_magic while valid, null once destroyed */
    Uint32 id;
    char *title;
    GUX_Surface *icon; /* always ARGB8888 */
    int x, y;
    int w, h;
    int min_w, min_h;
    int max_w, max_h;
    Uint32 flags;
    Uint32 last_fullscreen_flags; /* flags when the fullscreen state was last applied */

    /* Where to go back to when leaving fullscreen. */
    GUX_Rect windowed;

    /* Requested exclusive fullscreen mode; a zero w or h means the windowed size. */
    GUX_DisplayMode fullscreen_mode;

    float opacity;
    float brightness;
    Uint16 *gamma;       /* red, green, blue ramps, 256 each; the block is 2 x 3 x 256 */
    Uint16 *saved_gamma; /* the system ramps found when the block was made (inside that block) */

    GUX_Surface *surface;
    GUX_bool surface_valid;

    GUX_bool is_hiding;
    GUX_bool is_destroying;
    GUX_bool is_dropping; /* a drop has begun on this window and not yet completed */

    GUX_WindowShaper *shaper;

    GUX_HitTest hit_test;
    void *hit_test_data;

    GUX_WindowUserData *data;

    void *driverdata;

    GUX_Window *prev;
    GUX_Window *next;
};

#define GUX_WINDOW_FULLSCREEN_MASK ((Uint32)GUX_WINDOW_FULLSCREEN_DESKTOP)
#define GUX_WINDOW_CREATION_FLAGS 0x100FA072u
#define GUX_FULLSCREEN_VISIBLE(W)                                                        \
    ((((W)->flags & GUX_WINDOW_FULLSCREEN) != 0) && (((W)->flags & GUX_WINDOW_SHOWN) != 0) && \
     (((W)->flags & GUX_WINDOW_MINIMIZED) == 0))

/* One display: its sorted mode list (largest first), desktop and current mode, and which
   window holds it in fullscreen. */
struct GUX_VideoDisplay
{
    char *name;
    int max_display_modes;
    int num_display_modes;
    GUX_DisplayMode *display_modes;
    GUX_DisplayMode desktop_mode;
    GUX_DisplayMode current_mode;
    GUX_DisplayOrientation orientation;

    GUX_Window *fullscreen_window;

    GUX_VideoDevice *device;

    void *driverdata; /* the driver's; the core frees it with GUX_free when video stops */
};

/* The OpenGL attribute set, in GUX_GLattr order, plus the library state. */
typedef struct GUX_GLConfig
{
    int red_size;
    int green_size;
    int blue_size;
    int alpha_size;
    int buffer_size;
    int double_buffer;
    int depth_size;
    int stencil_size;
    int accum_red_size;
    int accum_green_size;
    int accum_blue_size;
    int accum_alpha_size;
    int stereo;
    int multisamplebuffers;
    int multisamplesamples;
    int accelerated;
    int retained_backing;
    int major_version;
    int minor_version;
    int egl;
    int flags;
    int profile_mask;
    int share_with_current_context;
    int framebuffer_srgb_capable;
    int release_behavior;
    int reset_notification;
    int no_error;
    int driver_loaded; /* reference count of the OpenGL library */
    char driver_path[256];
    void *dll_handle;
} GUX_GLConfig;

typedef struct GUX_VulkanConfig
{
    void *vkGetInstanceProcAddr;
    void *vkEnumerateInstanceExtensionProperties;
    int loader_loaded; /* reference count of the Vulkan loader */
    char loader_path[256];
    void *loader_handle;
} GUX_VulkanConfig;

/* The running video driver. The driver's create function fills the operations it has; the
   core tests every optional slot for null. */
struct GUX_VideoDevice
{
    const char *name; /* the bootstrap entry's name */

    /* Driver start and stop, displays and modes. */
    int (*VideoInit)(GUX_VideoDevice *_this);
    void (*VideoQuit)(GUX_VideoDevice *_this);
    void (*ResetTouch)(GUX_VideoDevice *_this);
    int (*GetDisplayBounds)(GUX_VideoDevice *_this, GUX_VideoDisplay *display, GUX_Rect *rect);
    int (*GetDisplayUsableBounds)(GUX_VideoDevice *_this, GUX_VideoDisplay *display, GUX_Rect *rect);
    int (*GetDisplayDPI)(GUX_VideoDevice *_this, GUX_VideoDisplay *display, float *ddpi, float *hdpi, float *vdpi);
    void (*GetDisplayModes)(GUX_VideoDevice *_this, GUX_VideoDisplay *display);
    int (*SetDisplayMode)(GUX_VideoDevice *_this, GUX_VideoDisplay *display, GUX_DisplayMode *mode);

    /* Windows. */
    int (*CreateGUXWindow)(GUX_VideoDevice *_this, GUX_Window *window);
    int (*CreateGUXWindowFrom)(GUX_VideoDevice *_this, GUX_Window *window, const void *data);
    void (*SetWindowTitle)(GUX_VideoDevice *_this, GUX_Window *window);
    void (*SetWindowIcon)(GUX_VideoDevice *_this, GUX_Window *window, GUX_Surface *icon);
    void (*SetWindowPosition)(GUX_VideoDevice *_this, GUX_Window *window);
    void (*SetWindowSize)(GUX_VideoDevice *_this, GUX_Window *window);
    void (*SetWindowMinimumSize)(GUX_VideoDevice *_this, GUX_Window *window);
    void (*SetWindowMaximumSize)(GUX_VideoDevice *_this, GUX_Window *window);
    int (*GetWindowBordersSize)(GUX_VideoDevice *_this, GUX_Window *window, int *top, int *left, int *bottom, int *right);
    int (*SetWindowOpacity)(GUX_VideoDevice *_this, GUX_Window *window, float opacity);
    int (*SetWindowModalFor)(GUX_VideoDevice *_this, GUX_Window *modal_window, GUX_Window *parent_window);
    int (*SetWindowInputFocus)(GUX_VideoDevice *_this, GUX_Window *window);
    void (*ShowWindow)(GUX_VideoDevice *_this, GUX_Window *window);
    void (*HideWindow)(GUX_VideoDevice *_this, GUX_Window *window);
    void (*RaiseWindow)(GUX_VideoDevice *_this, GUX_Window *window);
    void (*MaximizeWindow)(GUX_VideoDevice *_this, GUX_Window *window);
    void (*MinimizeWindow)(GUX_VideoDevice *_this, GUX_Window *window);
    void (*RestoreWindow)(GUX_VideoDevice *_this, GUX_Window *window);
    void (*SetWindowBordered)(GUX_VideoDevice *_this, GUX_Window *window, GUX_bool bordered);
    void (*SetWindowResizable)(GUX_VideoDevice *_this, GUX_Window *window, GUX_bool resizable);
    void (*SetWindowFullscreen)(GUX_VideoDevice *_this, GUX_Window *window, GUX_VideoDisplay *display, GUX_bool fullscreen);
    int (*SetWindowGammaRamp)(GUX_VideoDevice *_this, GUX_Window *window, const Uint16 *ramp);
    int (*GetWindowGammaRamp)(GUX_VideoDevice *_this, GUX_Window *window, Uint16 *ramp);
    void (*SetWindowGrab)(GUX_VideoDevice *_this, GUX_Window *window, GUX_bool grabbed);
    void (*DestroyWindow)(GUX_VideoDevice *_this, GUX_Window *window);
    int (*CreateWindowFramebuffer)(GUX_VideoDevice *_this, GUX_Window *window, Uint32 *format, void **pixels, int *pitch);
    int (*UpdateWindowFramebuffer)(GUX_VideoDevice *_this, GUX_Window *window, const GUX_Rect *rects, int numrects);
    void (*DestroyWindowFramebuffer)(GUX_VideoDevice *_this, GUX_Window *window);
    void (*OnWindowEnter)(GUX_VideoDevice *_this, GUX_Window *window);

    GUX_ShapeDriver shape_driver;

    GUX_bool (*GetWindowWMInfo)(GUX_VideoDevice *_this, GUX_Window *window, GUX_SysWMinfo *info);

    /* OpenGL. */
    int (*GL_LoadLibrary)(GUX_VideoDevice *_this, const char *path);
    void *(*GL_GetProcAddress)(GUX_VideoDevice *_this, const char *proc);
    void (*GL_UnloadLibrary)(GUX_VideoDevice *_this);
    GUX_GLContext (*GL_CreateContext)(GUX_VideoDevice *_this, GUX_Window *window);
    int (*GL_MakeCurrent)(GUX_VideoDevice *_this, GUX_Window *window, GUX_GLContext context);
    void (*GL_GetDrawableSize)(GUX_VideoDevice *_this, GUX_Window *window, int *w, int *h);
    int (*GL_SetSwapInterval)(GUX_VideoDevice *_this, int interval);
    int (*GL_GetSwapInterval)(GUX_VideoDevice *_this);
    int (*GL_SwapWindow)(GUX_VideoDevice *_this, GUX_Window *window);
    void (*GL_DeleteContext)(GUX_VideoDevice *_this, GUX_GLContext context);
    void (*GL_DefaultProfileConfig)(GUX_VideoDevice *_this, int *mask, int *major, int *minor);

    /* Vulkan. */
    int (*Vulkan_LoadLibrary)(GUX_VideoDevice *_this, const char *path);
    void (*Vulkan_UnloadLibrary)(GUX_VideoDevice *_this);
    GUX_bool (*Vulkan_GetInstanceExtensions)(GUX_VideoDevice *_this, GUX_Window *window, unsigned *count, const char **names);
    GUX_bool (*Vulkan_CreateSurface)(GUX_VideoDevice *_this, GUX_Window *window, VkInstance instance, VkSurfaceKHR *surface);
    void (*Vulkan_GetDrawableSize)(GUX_VideoDevice *_this, GUX_Window *window, int *w, int *h);

    /* Events, screen saver, text input. */
    void (*PumpEvents)(GUX_VideoDevice *_this);
    void (*SuspendScreenSaver)(GUX_VideoDevice *_this);
    void (*StartTextInput)(GUX_VideoDevice *_this);
    void (*StopTextInput)(GUX_VideoDevice *_this);
    void (*SetTextInputRect)(GUX_VideoDevice *_this, GUX_Rect *rect);
    GUX_bool (*HasScreenKeyboardSupport)(GUX_VideoDevice *_this);
    void (*ShowScreenKeyboard)(GUX_VideoDevice *_this, GUX_Window *window);
    void (*HideScreenKeyboard)(GUX_VideoDevice *_this, GUX_Window *window);
    GUX_bool (*IsScreenKeyboardShown)(GUX_VideoDevice *_this, GUX_Window *window);

    /* Clipboard. */
    int (*SetClipboardText)(GUX_VideoDevice *_this, const char *text);
    char *(*GetClipboardText)(GUX_VideoDevice *_this);
    GUX_bool (*HasClipboardText)(GUX_VideoDevice *_this);

    /* Message boxes. */
    int (*ShowMessageBox)(GUX_VideoDevice *_this, const GUX_MessageBoxData *messageboxdata, int *buttonid);

    /* Hit testing and drag and drop. */
    int (*SetWindowHitTest)(GUX_Window *window, GUX_bool enabled);
    void (*AcceptDragAndDrop)(GUX_Window *window, GUX_bool accept);

    /* Data. */
    GUX_bool is_dummy;
    GUX_bool suspend_screensaver;
    int num_displays;
    GUX_VideoDisplay *displays;
    GUX_Window *windows;
    GUX_Window *grabbed_window;
    Uint8 window_magic;
    Uint32 next_object_id;
    char *clipboard_text;

    GUX_GLConfig gl_config;
    GUX_Window *current_glwin;
    GUX_GLContext current_glctx;
    GUX_TLSID current_glwin_tls;
    GUX_TLSID current_glctx_tls;

    GUX_VulkanConfig vulkan_config;

    void *driverdata;
    struct GUX_GLDriverData *gl_data;
    struct GUX_EGL_VideoData *egl_data;
    struct GUX_PrivateGLESData *gles_data;

    void (*free)(GUX_VideoDevice *_this);
};

/* One built-in driver: available() says whether it can run here, create(0) makes its record. */
typedef struct VideoBootStrap
{
    const char *name;
    const char *desc;
    int (*available)(void);
    GUX_VideoDevice *(*create)(int devindex);
} VideoBootStrap;

#if defined(_WIN32) && defined(GUX_VIDEO_DRIVER_WINDOWS)
extern VideoBootStrap WINDOWS_bootstrap;
/* The system message box, used when the driver has none or its own failed; 0 when shown. */
int WIN_ShowMessageBox(const GUX_MessageBoxData *messageboxdata, int *buttonid);
#endif
extern VideoBootStrap DUMMY_bootstrap;

/* The running device, or null when video is not running. */
GUX_VideoDevice *GUX_GetVideoDevice(void);

/* Subsystem start and stop as the init table runs them (driver chosen from the environment). */
int GUX_VideoInitSubsystem(void);

/* Displays (the driver calls the first two from VideoInit). */
int GUX_AddBasicVideoDisplay(const GUX_DisplayMode *desktop_mode);
int GUX_AddVideoDisplay(const GUX_VideoDisplay *display);
GUX_bool GUX_AddDisplayMode(GUX_VideoDisplay *display, const GUX_DisplayMode *mode);
GUX_VideoDisplay *GUX_GetDisplay(int displayIndex);
GUX_VideoDisplay *GUX_GetDisplayForWindow(GUX_Window *window);
int GUX_GetIndexOfDisplay(GUX_VideoDisplay *display);
void *GUX_GetDisplayDriverData(int displayIndex);
float GUX_ComputeDiagonalDPI(int hpix, int vpix, float hinches, float vinches);
int GUX_GetNumDisplayModesForDisplay(GUX_VideoDisplay *display);
GUX_DisplayMode *GUX_GetClosestDisplayModeForDisplay(GUX_VideoDisplay *display, const GUX_DisplayMode *mode,
                                                     GUX_DisplayMode *closest);
int GUX_SetDisplayModeForDisplay(GUX_VideoDisplay *display, const GUX_DisplayMode *mode);

/* Windows. */
int GUX_RecreateWindow(GUX_Window *window, Uint32 flags);
GUX_bool GUX_HasWindows(void);
GUX_Window *GUX_GetFocusWindow(void);
/* True when window is a live window of the running device (no error set). */
GUX_bool GUX_IsValidWindow(GUX_Window *window);
int GUX_UpdateFullscreenMode(GUX_Window *window, GUX_bool fullscreen);

/* Handlers the window events run after updating a window's flags (and drivers may call). */
void GUX_OnWindowShown(GUX_Window *window);
void GUX_OnWindowHidden(GUX_Window *window);
void GUX_OnWindowResized(GUX_Window *window);
void GUX_OnWindowMinimized(GUX_Window *window);
void GUX_OnWindowRestored(GUX_Window *window);
void GUX_OnWindowEnter(GUX_Window *window);
void GUX_OnWindowLeave(GUX_Window *window);
void GUX_OnWindowFocusGained(GUX_Window *window);
void GUX_OnWindowFocusLost(GUX_Window *window);
void GUX_UpdateWindowGrab(GUX_Window *window);
void GUX_ToggleDragAndDropSupport(void);
GUX_bool GUX_ShouldAllowTopmost(void);

/* Window data under a reserved name, for the framebuffers. */
#define GUX_WINDOWTEXTUREDATA "_GUX_WindowTextureData"
#define GUX_DUMMY_SURFACE "_GUX_DummySurface"

#endif /* GUX_sysvideo_h_ */
