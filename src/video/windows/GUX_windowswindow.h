/* GUX_windowswindow.h: the per-window driver record of the Windows driver and its window operations. */
#ifndef GUX_windowswindow_h_
#define GUX_windowswindow_h_

#include "video/windows/GUX_windowsvideo.h"

/* The name of the window property through which a native window finds its record. */
#define GUX_WINDOWDATA_PROP L"GUX_WindowData"

/* A GUX_Window's driverdata on Windows. */
typedef struct GUX_WindowData
{
    GUX_Window *window;
    HWND hwnd;
    HWND parent; /* hidden owner of a window that skips the task bar, or the parent of an adopted window */
    HDC hdc;     /* the window's device context, taken once and kept */
    HDC mdc;     /* memory context holding the framebuffer bitmap */
    HINSTANCE hinstance;
    HBITMAP hbm; /* the framebuffer's DIB section */
    WNDPROC wndproc; /* previous procedure of an adopted window, null for the library's own */
    GUX_bool created;
    WPARAM mouse_button_flags;
    GUX_bool initializing;
    GUX_bool expected_resize;
    GUX_bool in_border_change;
    GUX_bool in_title_click;
    Uint8 focus_click_pending; /* bit (button - 1) per button held while a click activated the window */
    GUX_bool skip_update_clipcursor;
    GUX_bool windowed_mode_was_maximized;
    GUX_bool in_window_deactivation;
    RECT cursor_clipped_rect; /* the confinement this window set last; empty when none */
    GUX_VideoData *videodata;
    void *egl_surface; /* EGLSurface */
    HICON icon;        /* the icon the library made for the window last, destroyed with it */
} GUX_WindowData;

/* The style bits the library owns in an existing window's style. */
#define GUX_WINDOW_STYLE_GROUP (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
/* Added when the library creates a window. */
#define GUX_WINDOW_STYLE_BASIC (WS_CLIPSIBLINGS | WS_CLIPCHILDREN)

/* The style for a window's flags (hint "GUX_BORDERLESS_WINDOWED_STYLE" read here). */
DWORD WIN_GetWindowStyle(GUX_Window *window);

int WIN_CreateWindow(GUX_VideoDevice *_this, GUX_Window *window);
int WIN_CreateWindowFrom(GUX_VideoDevice *_this, GUX_Window *window, const void *data);
void WIN_SetWindowTitle(GUX_VideoDevice *_this, GUX_Window *window);
void WIN_SetWindowIcon(GUX_VideoDevice *_this, GUX_Window *window, GUX_Surface *icon);
void WIN_SetWindowPosition(GUX_VideoDevice *_this, GUX_Window *window);
void WIN_SetWindowSize(GUX_VideoDevice *_this, GUX_Window *window);
int WIN_GetWindowBordersSize(GUX_VideoDevice *_this, GUX_Window *window, int *top, int *left, int *bottom, int *right);
int WIN_SetWindowOpacity(GUX_VideoDevice *_this, GUX_Window *window, float opacity);
void WIN_ShowWindow(GUX_VideoDevice *_this, GUX_Window *window);
void WIN_HideWindow(GUX_VideoDevice *_this, GUX_Window *window);
void WIN_RaiseWindow(GUX_VideoDevice *_this, GUX_Window *window);
void WIN_MaximizeWindow(GUX_VideoDevice *_this, GUX_Window *window);
void WIN_MinimizeWindow(GUX_VideoDevice *_this, GUX_Window *window);
void WIN_RestoreWindow(GUX_VideoDevice *_this, GUX_Window *window);
void WIN_SetWindowBordered(GUX_VideoDevice *_this, GUX_Window *window, GUX_bool bordered);
void WIN_SetWindowResizable(GUX_VideoDevice *_this, GUX_Window *window, GUX_bool resizable);
void WIN_SetWindowFullscreen(GUX_VideoDevice *_this, GUX_Window *window, GUX_VideoDisplay *display, GUX_bool fullscreen);
int WIN_SetWindowGammaRamp(GUX_VideoDevice *_this, GUX_Window *window, const Uint16 *ramp);
int WIN_GetWindowGammaRamp(GUX_VideoDevice *_this, GUX_Window *window, Uint16 *ramp);
void WIN_SetWindowGrab(GUX_VideoDevice *_this, GUX_Window *window, GUX_bool grabbed);
void WIN_DestroyWindow(GUX_VideoDevice *_this, GUX_Window *window);
GUX_bool WIN_GetWindowWMInfo(GUX_VideoDevice *_this, GUX_Window *window, GUX_SysWMinfo *info);
void WIN_OnWindowEnter(GUX_VideoDevice *_this, GUX_Window *window);
int WIN_SetWindowHitTest(GUX_Window *window, GUX_bool enabled);
void WIN_AcceptDragAndDrop(GUX_Window *window, GUX_bool accept);

/* Confines or releases the cursor for the window's grab and relative-mode state (the window
   procedure and the pump call it). */
void WIN_UpdateClipCursor(GUX_Window *window);

/* Attaches a new driver record to hwnd and routes its messages to the library. */
int SetupWindowData(GUX_VideoDevice *_this, GUX_Window *window, HWND hwnd, HWND parent, GUX_bool created);
/* Moves and sizes the native window to the window's x, y, w and h (client area). */
void WIN_SetWindowPositionInternal(GUX_VideoDevice *_this, GUX_Window *window, UINT flags);

/* Builds the in-memory icon resource for a 32-bit ARGB surface (bitmap header, bottom-up pixel
   rows, AND mask with rows padded to 32 bits); *size gets its length. Null when out of memory.
   Free with GUX_free. */
Uint8 *WIN_BuildIconResource(GUX_Surface *icon, size_t *size);

#endif /* GUX_windowswindow_h_ */
