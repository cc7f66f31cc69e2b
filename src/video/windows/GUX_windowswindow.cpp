/* GUX_windowswindow.cpp: native windows for the library's windows: styles, placement, fullscreen, icons, gamma and cursor confinement. */
#include "GUX_internal.h"
#include "GUX_hints.h"
#include "video/windows/GUX_windowswindow.h"
#include "video/windows/GUX_windowsevents.h"
#include "video/windows/GUX_windowsmodes.h"
#include "video/windows/GUX_windowsopengl.h"
#include "core/windows/GUX_windows_string.h"
#include "events/GUX_keyboard_c.h"
#include "events/GUX_mouse_c.h"

#include <shellapi.h>

namespace {

// Creates or adopts native Win32 windows for the library and carries changes of window state over
// to them. SetupWindowData ties a GUX_Window to its HWND through a GUX_WindowData record, which
// the later operations fetch from driverdata, so it must succeed before they run. Styles are
// derived from window->flags, and client rectangles are widened to outer ones before SetWindowPos,
// so callers update the flags and geometry first. Cursor confinement is recorded in the same
// record, so that a window releases only its own. WIN_DestroyWindow undoes the setup, destroying
// the native window only if the library created it.
GUX_WindowData *DataOf(GUX_Window *window)
{
    return static_cast<GUX_WindowData *>(window->driverdata);
}

/* Child windows cannot have menus; GetMenu on them returns their id instead. */
BOOL HasMenu(HWND hwnd, DWORD style)
{
    // The style is tested first because for a child GetMenu would give an id, which could pass for
    // a menu and add a menu bar's height to the frame.
    return (!(style & WS_CHILD) && GetMenu(hwnd) != nullptr) ? TRUE : FALSE;
}

/* The outer rectangle of a client area of w x h at (0, 0) for the native window's style. */
RECT OuterRect(GUX_Window *window, HWND hwnd, int w, int h)
{
    // AdjustWindowRectEx grows the rectangle outward from the client area, so left and top become
    // zero or negative. With a frame of 8 at the sides and bottom and 31 on top, 800 x 600 becomes
    // (-8, -31, 808, 608): callers add left and top to the client position and take 816 x 639 as
    // the outer size.
    RECT rect = {0, 0, w, h};
    // A borderless window keeps the plain client rectangle even when its style contains
    // WS_CAPTION, because its frame is hidden and takes no room.
    if (!(window->flags & GUX_WINDOW_BORDERLESS)) {
        const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
        AdjustWindowRectEx(&rect, style, HasMenu(hwnd, style), 0);
    }
    return rect;
}

// Chooses the insert-after handle for SetWindowPos. Fullscreen counts only together with input
// focus, so a fullscreen window that has lost focus drops out of the topmost band, while an
// always-on-top window stays in it regardless of focus. GUX_ShouldAllowTopmost overrules both
// cases.
HWND ZOrderFor(GUX_Window *window)
{
    if (GUX_ShouldAllowTopmost() &&
        ((window->flags & (GUX_WINDOW_FULLSCREEN | GUX_WINDOW_INPUT_FOCUS)) ==
             (GUX_WINDOW_FULLSCREEN | GUX_WINDOW_INPUT_FOCUS) ||
         (window->flags & GUX_WINDOW_ALWAYS_ON_TOP))) {
        return HWND_TOPMOST;
    }
    return HWND_NOTOPMOST;
}

/* Confines the cursor to rect (screen coordinates) and remembers what the system made of it:
   the system clamps the rectangle to the desktop, and only the clamped one can later be
   recognised as ours when the confinement is released. */
void ClipTo(GUX_WindowData *data, const RECT &rect)
{
    if (ClipCursor(&rect)) {
        RECT actual;
        // If the clamped rectangle cannot be read back, the requested one is remembered; it still
        // matches later whenever the system did not have to clamp it.
        data->cursor_clipped_rect = GetClipCursor(&actual) ? actual : rect;
    }
}

// Confines the cursor to the client area in screen coordinates. When that area is empty, nothing
// changes and an earlier confinement stays in force.
void ClipToClientArea(GUX_WindowData *data)
{
    RECT rect;
    if (!GetClientRect(data->hwnd, &rect) || IsRectEmpty(&rect)) {
        return;
    }
    // A RECT is laid out as two POINTs, left/top and right/bottom, so each corner can be converted
    // in place.
    ClientToScreen(data->hwnd, reinterpret_cast<LPPOINT>(&rect.left));
    ClientToScreen(data->hwnd, reinterpret_cast<LPPOINT>(&rect.right));
    ClipTo(data, rect);
}

/* Releases the cursor only when the confinement in force is the one this window set. */
void ReleaseOwnClip(GUX_WindowData *data)
{
    // An empty rectangle means this window holds no confinement; a new record starts that way
    // because it is allocated zeroed.
    if (IsRectEmpty(&data->cursor_clipped_rect)) {
        return;
    }
    RECT current;
    if (GetClipCursor(&current) && EqualRect(&current, &data->cursor_clipped_rect)) {
        ClipCursor(nullptr);
    }
    // Forgotten even when another confinement has replaced ours, so that a later release cannot
    // mistake a foreign rectangle for this window's.
    SetRectEmpty(&data->cursor_clipped_rect);
}

/* Runs a system call that moves, sizes or restyles the window with expected_resize set, so
   that the window procedure tells the library's own change from the user's. */
template <class F> void ExpectedResize(GUX_WindowData *data, F &&f)
{
    // The former value is put back rather than GUX_FALSE, so a nested call leaves the flag set
    // until the outermost one ends. This works because ShowWindow and SetWindowPos deliver their
    // size and move messages to the window procedure before they return.
    const GUX_bool old = data->expected_resize;
    data->expected_resize = GUX_TRUE;
    f();
    data->expected_resize = old;
}

} // namespace

// Maps the window flags to style bits, with fullscreen taking precedence over borderless and
// borderless over the normal frame. A plain resizable window gets the caption, system menu and
// minimize box from the last branch, then the thick frame and maximize box. WS_VISIBLE and
// WS_MAXIMIZE are never produced here, so callers changing an existing window must preserve them
// from its current style.
DWORD WIN_GetWindowStyle(GUX_Window *window)
{
    DWORD style = 0;
    if (window->flags & GUX_WINDOW_FULLSCREEN) {
        style |= WS_POPUP;
    } else if (window->flags & GUX_WINDOW_BORDERLESS) {
        /* The windowed style keeps the task bar's minimize and the system menu working;
           WM_NCCALCSIZE then hides the frame. */
        if (GUX_GetHintBoolean("GUX_BORDERLESS_WINDOWED_STYLE", GUX_FALSE)) {
            style |= WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        } else {
            style |= WS_POPUP;
        }
    } else {
        style |= WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    }
    // Fullscreen drops the sizing frame although the RESIZABLE flag stays set, so the frame comes
    // back when the style is next computed for windowed mode.
    if ((window->flags & GUX_WINDOW_RESIZABLE) && !(window->flags & GUX_WINDOW_FULLSCREEN)) {
        style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
    }
    if (window->flags & GUX_WINDOW_MINIMIZED) {
        style |= WS_MINIMIZE;
    }
    return style;
}

// Builds the record, then brings the window and its HWND into agreement: size, position, flags and
// focus. The record is stored in driverdata and in the window property before the procedure is
// replaced, so the messages that follow can find it. If the property cannot be set, the device
// context and record are released and driverdata is null again; the HWND itself is left to the
// caller.
int SetupWindowData(GUX_VideoDevice *_this, GUX_Window *window, HWND hwnd, HWND parent, GUX_bool created)
{
    auto *data = static_cast<GUX_WindowData *>(GUX_calloc(1, sizeof(GUX_WindowData)));
    if (!data) {
        return GUX_OutOfMemory();
    }
    data->window = window;
    data->hwnd = hwnd;
    data->parent = parent;
    data->hdc = GetDC(hwnd);
    data->hinstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE));
    data->videodata = static_cast<GUX_VideoData *>(_this->driverdata);
    data->created = created;
    data->mouse_button_flags = 0;
    // Stays set until the end of this function, so that code reached through messages sent
    // meanwhile can tell the record is still being filled in.
    data->initializing = GUX_TRUE;
    window->driverdata = data;

    if (!SetPropW(hwnd, GUX_WINDOWDATA_PROP, data)) {
        WIN_SetError("SetProp() failed");
        ReleaseDC(hwnd, data->hdc);
        GUX_free(data);
        window->driverdata = nullptr;
        return -1;
    }

    /* A foreign window keeps its own procedure behind ours. */
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    // A window already using WIN_WindowProc has nothing to chain to, so wndproc stays null.
    // Storing our own procedure there would make it its own predecessor.
    if (current != WIN_WindowProc) {
        data->wndproc = current;
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WIN_WindowProc));
    } else {
        data->wndproc = nullptr;
    }

    RECT rect;
    if (GetClientRect(hwnd, &rect)) {
        const int w = rect.right - rect.left;
        const int h = rect.bottom - rect.top;
        /* The system may have refused the size asked for (a window larger than the desktop):
           insist on it. */
        if ((window->windowed.w && window->windowed.w != w) || (window->windowed.h && window->windowed.h != h)) {
            const RECT outer = OuterRect(window, hwnd, window->windowed.w, window->windowed.h);
            ExpectedResize(data, [&] {
                SetWindowPos(hwnd, nullptr, window->windowed.x + outer.left, window->windowed.y + outer.top,
                             outer.right - outer.left, outer.bottom - outer.top,
                             SWP_NOCOPYBITS | SWP_NOZORDER | SWP_NOACTIVATE);
            });
        } else {
            window->w = w;
            window->h = h;
        }
    }

    // The window's position is that of its client area, not of its frame, so the client origin is
    // converted to the screen. This matches the offsets OuterRect supplies when the window is
    // placed.
    POINT point = {0, 0};
    if (ClientToScreen(hwnd, &point)) {
        window->x = point.x;
        window->y = point.y;
    }

    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    struct StyleFlag
    {
        DWORD style;
        Uint32 flag;
    };
    // The native style is the authority here: each listed flag is set or cleared to match it,
    // whatever the caller asked for. For an adopted window this is how the library learns that it
    // is visible, resizable or maximized.
    static constexpr StyleFlag style_flags[] = {
        {WS_VISIBLE, GUX_WINDOW_SHOWN},         {WS_POPUP, GUX_WINDOW_BORDERLESS},
        {WS_THICKFRAME, GUX_WINDOW_RESIZABLE},  {WS_MAXIMIZE, GUX_WINDOW_MAXIMIZED},
        {WS_MINIMIZE, GUX_WINDOW_MINIMIZED},
    };
    for (const StyleFlag &sf : style_flags) {
        if (style & sf.style) {
            window->flags |= sf.flag;
        } else {
            window->flags &= ~sf.flag;
        }
    }

    // The window may already have focus, in which case no new focus message need arrive; the focus
    // state and any requested grab are therefore applied now.
    if (GetFocus() == hwnd) {
        window->flags |= GUX_WINDOW_INPUT_FOCUS;
        GUX_SetKeyboardFocus(window);
        if (window->flags & GUX_WINDOW_INPUT_GRABBED) {
            ClipToClientArea(data);
        }
    }

    // The touch function is held as a pointer that may be null, and without it the step is
    // skipped.
    if (data->videodata && data->videodata->RegisterTouchWindow) {
        data->videodata->RegisterTouchWindow(hwnd, TWF_FINETOUCH | TWF_WANTPALM);
    }

    data->initializing = GUX_FALSE;
    return 0;
}

// Creates the hidden owner if needed, then the window, then its record, and last its OpenGL setup.
// Each failure undoes the earlier steps: raw handles are destroyed directly while no record
// exists, and WIN_DestroyWindow does the work once one does.
int WIN_CreateWindow(GUX_VideoDevice *_this, GUX_Window *window)
{
    HWND parent = nullptr;
    if (window->flags & GUX_WINDOW_SKIP_TASKBAR) {
        /* A window owned by another gets no task-bar button. */
        parent = CreateWindowExW(0, GUX_Appname, L"", WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 32, 32, nullptr, nullptr,
                                 GUX_Instance, nullptr);
    }

    const DWORD style = WIN_GetWindowStyle(window) | GUX_WINDOW_STYLE_BASIC;
    // The same client-to-outer conversion as OuterRect, done from the computed style because there
    // is no HWND to query yet. No menu is passed to CreateWindowExW, hence FALSE.
    RECT rect = {0, 0, window->windowed.w, window->windowed.h};
    if (!(window->flags & GUX_WINDOW_BORDERLESS)) {
        AdjustWindowRectEx(&rect, style, FALSE, 0);
    }
    const int x = window->windowed.x + rect.left;
    const int y = window->windowed.y + rect.top;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;

    HWND hwnd = CreateWindowExW(0, GUX_Appname, L"", style, x, y, w, h, parent, nullptr, GUX_Instance, nullptr);
    if (!hwnd) {
        WIN_SetError("Couldn't create window");
        if (parent) {
            DestroyWindow(parent);
        }
        return -1;
    }

    // Handles messages queued by the creation before the record is attached, so they are not
    // processed against a half-filled one.
    WIN_PumpEvents(_this);

    if (SetupWindowData(_this, window, hwnd, parent, GUX_TRUE) < 0) {
        DestroyWindow(hwnd);
        if (parent) {
            DestroyWindow(parent);
        }
        return -1;
    }

    /* Lets WM_NCCALCSIZE see the finished record. */
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    if (window->flags & GUX_WINDOW_MINIMIZED) {
        // Shows the window as minimized without taking activation away from whichever window has
        // it.
        ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
    }

    if (window->flags & GUX_WINDOW_OPENGL) {
        int result;
        // The separate GLES path is taken only when an ES profile is requested and no gl_data has
        // been set up; in other cases the regular GL path serves, for an ES profile too.
        if (_this->gl_config.profile_mask == GUX_GL_CONTEXT_PROFILE_ES && !_this->gl_data) {
            result = WIN_GLES_SetupWindow(_this, window);
        } else {
            result = WIN_GL_SetupWindow(_this, window);
        }
        if (result < 0) {
            WIN_DestroyWindow(_this, window);
            return -1;
        }
    }
    return 0;
}

// Adopts a window made elsewhere: it copies the title, then attaches a record with created set to
// false, so that WIN_DestroyWindow leaves the HWND alive. Its current parent is recorded but not
// owned.
int WIN_CreateWindowFrom(GUX_VideoDevice *_this, GUX_Window *window, const void *data)
{
    HWND hwnd = static_cast<HWND>(const_cast<void *>(data));
    if (!hwnd || !IsWindow(hwnd)) {
        return GUX_SetError("Invalid window handle");
    }

    const int len = GetWindowTextLengthW(hwnd);
    if (len > 0) {
        auto *title = static_cast<WCHAR *>(GUX_malloc((static_cast<size_t>(len) + 1) * sizeof(WCHAR)));
        if (title) {
            /* The count includes the terminator, so all len characters are kept. */
            if (GetWindowTextW(hwnd, title, len + 1) > 0) {
                GUX_free(window->title);
                window->title = WIN_StringToUTF8(title);
            }
            GUX_free(title);
        }
    }

    // Size and flags are read from the native window in here. The OpenGL flag has no native style
    // to be read from, so it is added afterwards, when a pixel format is shared.
    if (SetupWindowData(_this, window, hwnd, GetParent(hwnd), GUX_FALSE) < 0) {
        return -1;
    }

    const char *hint = GUX_GetHint("GUX_VIDEO_WINDOW_SHARE_PIXEL_FORMAT");
    if (hint && *hint) {
        void *ptr = nullptr;
        if (GUX_sscanf(hint, "%p", &ptr) == 1 && ptr) {
            /* The value comes from the environment: it is only a window once it is found in
               the device's list, and only then may it be read. */
            GUX_Window *other = nullptr;
            for (GUX_Window *w = _this->windows; w; w = w->next) {
                // The pointer is compared but not dereferenced until it matches a list entry. The
                // window being adopted is excluded, since it cannot lend itself a pixel format.
                if (w == ptr && w != window) {
                    other = w;
                    break;
                }
            }
            if (other && (other->flags & GUX_WINDOW_OPENGL)) {
                window->flags |= GUX_WINDOW_OPENGL;
                if (WIN_GL_SetPixelFormatFrom(_this, other, window) < 0) {
                    return -1;
                }
            }
        }
    }
    return 0;
}

void WIN_SetWindowTitle(GUX_VideoDevice *_this, GUX_Window *window)
{
    GUX_WindowData *data = DataOf(window);
    // A missing title becomes an empty one; if the conversion fails, the old title remains.
    WCHAR *title = WIN_UTF8ToString(window->title ? window->title : "");
    if (title) {
        SetWindowTextW(data->hwnd, title);
        GUX_free(title);
    }
}

// Lays out a 40-byte header, the pixels and the mask in one buffer that the caller frees. A 16 x
// 16 icon takes 40 + 1024 + 64 = 1128 bytes. A surface with no area yields null, and *size is
// written only on success.
Uint8 *WIN_BuildIconResource(GUX_Surface *icon, size_t *size)
{
    const int w = icon->w;
    const int h = icon->h;
    if (w <= 0 || h <= 0) {
        return nullptr;
    }
    const size_t row = static_cast<size_t>(w) * 4;
    const size_t pixels = row * static_cast<size_t>(h);
    /* Each AND-mask row is a whole number of 32-bit words: the system reads it that way. */
    const size_t mask_row = ((static_cast<size_t>(w) + 31) / 32) * 4;
    const size_t mask = mask_row * static_cast<size_t>(h);
    const size_t total = 40 + pixels + mask;
    auto *bytes = static_cast<Uint8 *>(GUX_malloc(total));
    if (!bytes) {
        return nullptr;
    }

    Uint8 *p = bytes;
    // Both helpers write the low byte first and advance p, so the fields must be emitted in
    // exactly the header's order.
    auto put32 = [&p](Uint32 v) {
        p[0] = static_cast<Uint8>(v);
        p[1] = static_cast<Uint8>(v >> 8);
        p[2] = static_cast<Uint8>(v >> 16);
        p[3] = static_cast<Uint8>(v >> 24);
        p += 4;
    };
    auto put16 = [&p](Uint16 v) {
        p[0] = static_cast<Uint8>(v);
        p[1] = static_cast<Uint8>(v >> 8);
        p += 2;
    };
    put32(40);
    put32(static_cast<Uint32>(w));
    put32(static_cast<Uint32>(h) * 2); /* colour image and mask */
    put16(1);
    put16(32);
    put32(0); /* BI_RGB */
    put32(static_cast<Uint32>(pixels));
    put32(0);
    put32(0);
    put32(0);
    put32(0);

    /* Bottom-up rows of little-endian ARGB words, which is the surface's byte order here. */
    const Uint8 *src = static_cast<const Uint8 *>(icon->pixels);
    // The bitmap's first row is the bottom one, so the source is walked from h - 1 down to 0.
    // Source rows are found by pitch, which may exceed w * 4, while the output rows are packed
    // without gaps.
    for (int y = h - 1; y >= 0; --y) {
        const Uint8 *line = src + static_cast<size_t>(y) * static_cast<size_t>(icon->pitch);
        for (int x = 0; x < w; ++x) {
            Uint32 v;
            GUX_memcpy(&v, line + static_cast<size_t>(x) * 4, 4);
            put32(v);
        }
    }
    // After the pixel loop p stands exactly at the start of the mask, so this fills the rest of
    // the buffer.
    GUX_memset(p, 0xFF, mask);
    *size = total;
    return bytes;
}

void WIN_SetWindowIcon(GUX_VideoDevice *_this, GUX_Window *window, GUX_Surface *icon)
{
    GUX_WindowData *data = DataOf(window);
    // Only 4-byte pixels fit the layout WIN_BuildIconResource writes; other surfaces are ignored
    // and the current icon stays.
    if (!icon || !icon->pixels || icon->format->BytesPerPixel != 4) {
        return;
    }
    size_t size = 0;
    Uint8 *bytes = WIN_BuildIconResource(icon, &size);
    if (!bytes) {
        return;
    }
    HICON hicon = CreateIconFromResource(bytes, static_cast<DWORD>(size), TRUE, 0x00030000);
    // The icon is a system object of its own, so the resource bytes are no longer needed. The old
    // icon, in contrast, must live until both WM_SETICON messages have replaced it.
    GUX_free(bytes);
    SendMessageW(data->hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hicon));
    SendMessageW(data->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hicon));
    /* The window no longer shows the previous one: every new icon would otherwise leak. */
    if (data->icon) {
        DestroyIcon(data->icon);
    }
    data->icon = hicon;
}

// Shared by the move, resize, border and grab paths. It always computes the full outer rectangle,
// and flags decides which parts take effect. Unless SWP_NOZORDER is given, the call also refreshes
// the topmost state from ZOrderFor.
void WIN_SetWindowPositionInternal(GUX_VideoDevice *_this, GUX_Window *window, UINT flags)
{
    GUX_WindowData *data = DataOf(window);
    HWND top = ZOrderFor(window);
    const RECT rect = OuterRect(window, data->hwnd, window->w, window->h);
    ExpectedResize(data, [&] {
        SetWindowPos(data->hwnd, top, window->x + rect.left, window->y + rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, flags);
    });
}

void WIN_SetWindowPosition(GUX_VideoDevice *_this, GUX_Window *window)
{
    WIN_SetWindowPositionInternal(_this, window, SWP_NOCOPYBITS | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WIN_SetWindowSize(GUX_VideoDevice *_this, GUX_Window *window)
{
    WIN_SetWindowPositionInternal(_this, window, SWP_NOCOPYBITS | SWP_NOMOVE | SWP_NOACTIVATE);
}

int WIN_GetWindowBordersSize(GUX_VideoDevice *_this, GUX_Window *window, int *top, int *left, int *bottom, int *right)
{
    HWND hwnd = DataOf(window)->hwnd;
    RECT client, frame;
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &frame);
    // Expresses the frame in client coordinates, where the client origin is (0, 0). A frame
    // starting at (-8, -31) then gives a left border of 0 - (-8) = 8 and a top border of 31.
    MapWindowPoints(HWND_DESKTOP, hwnd, reinterpret_cast<LPPOINT>(&frame), 2);
    *top = client.top - frame.top;
    *left = client.left - frame.left;
    *bottom = frame.bottom - client.bottom;
    *right = frame.right - client.right;
    return 0;
}

namespace {

/* SetWindowLongW answers with the previous value, which may itself be 0: only the last error
   tells a failure apart. */
bool StoreExStyle(HWND hwnd, LONG style)
{
    SetLastError(0);
    return SetWindowLongW(hwnd, GWL_EXSTYLE, style) != 0 || GetLastError() == 0;
}

} // namespace

// Full opacity removes the layered style instead of setting alpha 255, so an opaque window is an
// ordinary one again. For other values the style must be in place before
// SetLayeredWindowAttributes, which works only on layered windows.
int WIN_SetWindowOpacity(GUX_VideoDevice *_this, GUX_Window *window, float opacity)
{
    HWND hwnd = DataOf(window)->hwnd;
    const LONG style = GetWindowLongW(hwnd, GWL_EXSTYLE);
    if (opacity == 1.0f) {
        if ((style & WS_EX_LAYERED) && !StoreExStyle(hwnd, style & ~WS_EX_LAYERED)) {
            return WIN_SetError("SetWindowLong()");
        }
        return 0;
    }
    if (!(style & WS_EX_LAYERED) && !StoreExStyle(hwnd, style | WS_EX_LAYERED)) {
        return WIN_SetError("SetWindowLong()");
    }
    // The fraction is cut off, so 0.5 gives 127.5 and then 127. The opacity is expected to lie
    // between 0 and 1.
    const BYTE alpha = static_cast<BYTE>(opacity * 255.0f);
    if (!SetLayeredWindowAttributes(hwnd, 0, alpha, LWA_ALPHA)) {
        return WIN_SetError("SetLayeredWindowAttributes()");
    }
    return 0;
}

void WIN_ShowWindow(GUX_VideoDevice *_this, GUX_Window *window)
{
    HWND hwnd = DataOf(window)->hwnd;
    const LONG exstyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
    // SW_SHOW would activate the window, which one carrying WS_EX_NOACTIVATE is meant to avoid.
    ShowWindow(hwnd, (exstyle & WS_EX_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
}

void WIN_HideWindow(GUX_VideoDevice *_this, GUX_Window *window)
{
    ShowWindow(DataOf(window)->hwnd, SW_HIDE);
}

void WIN_RaiseWindow(GUX_VideoDevice *_this, GUX_Window *window)
{
    SetForegroundWindow(DataOf(window)->hwnd);
}

void WIN_MaximizeWindow(GUX_VideoDevice *_this, GUX_Window *window)
{
    GUX_WindowData *data = DataOf(window);
    // Maximizing and restoring change the size, so both are marked as the library's own change.
    ExpectedResize(data, [&] { ShowWindow(data->hwnd, SW_MAXIMIZE); });
}

void WIN_MinimizeWindow(GUX_VideoDevice *_this, GUX_Window *window)
{
    ShowWindow(DataOf(window)->hwnd, SW_MINIMIZE);
}

void WIN_RestoreWindow(GUX_VideoDevice *_this, GUX_Window *window)
{
    GUX_WindowData *data = DataOf(window);
    ExpectedResize(data, [&] { ShowWindow(data->hwnd, SW_RESTORE); });
}

void WIN_SetWindowBordered(GUX_VideoDevice *_this, GUX_Window *window, GUX_bool bordered)
{
    GUX_WindowData *data = DataOf(window);
    HWND hwnd = data->hwnd;
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    // Clears only the bits the library owns before adding the new ones. Others, such as WS_VISIBLE
    // and WS_MAXIMIZE, pass through unchanged. The new bits come from window->flags, which must
    // already hold the new border state.
    style &= ~static_cast<DWORD>(GUX_WINDOW_STYLE_GROUP);
    style |= WIN_GetWindowStyle(window);

    // Kept set across both calls, since each can send messages to the window procedure while the
    // frame is changing.
    data->in_border_change = GUX_TRUE;
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
    // SWP_FRAMECHANGED makes the system recalculate the frame for the new style. The outer
    // rectangle is computed from that style too, so the client area keeps its size and place while
    // the border appears or vanishes around it.
    WIN_SetWindowPositionInternal(_this, window, SWP_NOCOPYBITS | SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);
    data->in_border_change = GUX_FALSE;
}

void WIN_SetWindowResizable(GUX_VideoDevice *_this, GUX_Window *window, GUX_bool resizable)
{
    HWND hwnd = DataOf(window)->hwnd;
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    style &= ~static_cast<DWORD>(GUX_WINDOW_STYLE_GROUP);
    style |= WIN_GetWindowStyle(window);
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
}

// Switches style and rectangle together: the display bounds on entry, the saved windowed rectangle
// plus frame on leaving. window->flags must already reflect the new mode, because both the style
// and the z-order are derived from it.
void WIN_SetWindowFullscreen(GUX_VideoDevice *_this, GUX_Window *window, GUX_VideoDisplay *display, GUX_bool fullscreen)
{
    GUX_WindowData *data = DataOf(window);
    HWND hwnd = data->hwnd;
    HWND top = ZOrderFor(window);

    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    style &= ~static_cast<DWORD>(GUX_WINDOW_STYLE_GROUP);
    style |= WIN_GetWindowStyle(window);

    GUX_Rect bounds = {0, 0, 0, 0};
    WIN_GetDisplayBounds(_this, display, &bounds);

    int x, y, w, h;
    if (fullscreen) {
        x = bounds.x;
        y = bounds.y;
        w = bounds.w;
        h = bounds.h;
        /* A maximized window would be drawn maximized inside the fullscreen rectangle. */
        if (style & WS_MAXIMIZE) {
            // WS_MAXIMIZE is not in GUX_WINDOW_STYLE_GROUP, so it survived the masking above and
            // has to be removed by hand. The record remembers it for the return to windowed mode.
            data->windowed_mode_was_maximized = GUX_TRUE;
            style &= ~static_cast<DWORD>(WS_MAXIMIZE);
        }
    } else {
        /* Going back during a deactivation must not maximize a window that is losing focus. */
        if (data->windowed_mode_was_maximized && !data->in_window_deactivation) {
            style |= WS_MAXIMIZE;
            data->windowed_mode_was_maximized = GUX_FALSE;
        }
        RECT rect = {0, 0, window->windowed.w, window->windowed.h};
        if (!(window->flags & GUX_WINDOW_BORDERLESS)) {
            AdjustWindowRectEx(&rect, style, HasMenu(hwnd, style), 0);
        }
        x = window->windowed.x + rect.left;
        y = window->windowed.y + rect.top;
        w = rect.right - rect.left;
        h = rect.bottom - rect.top;
    }
    // The style is stored before the move, so that the system lays out the new rectangle with the
    // new frame.
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
    ExpectedResize(data, [&] { SetWindowPos(hwnd, top, x, y, w, h, SWP_NOCOPYBITS | SWP_NOACTIVATE); });
}

namespace {

/* A device context of the display the window is on, or null. */
HDC DisplayDC(GUX_Window *window)
{
    GUX_VideoDisplay *display = GUX_GetDisplayForWindow(window);
    const auto *data = display ? static_cast<const GUX_DisplayData *>(display->driverdata) : nullptr;
    // The caller owns the returned context and must free it with DeleteDC, as it was created
    // rather than borrowed.
    return data ? CreateDCW(data->DeviceName, nullptr, nullptr, nullptr) : nullptr;
}

} // namespace

// The ramp belongs to the whole display, so other windows there are affected as well. It must hold
// 3 x 256 values: red, then green, then blue.
int WIN_SetWindowGammaRamp(GUX_VideoDevice *_this, GUX_Window *window, const Uint16 *ramp)
{
    HDC hdc = DisplayDC(window);
    if (!hdc) {
        return -1;
    }
    int result = 0;
    if (!SetDeviceGammaRamp(hdc, const_cast<Uint16 *>(ramp))) {
        result = WIN_SetError("SetDeviceGammaRamp()");
    }
    DeleteDC(hdc);
    return result;
}

int WIN_GetWindowGammaRamp(GUX_VideoDevice *_this, GUX_Window *window, Uint16 *ramp)
{
    HDC hdc = DisplayDC(window);
    if (!hdc) {
        return -1;
    }
    int result = 0;
    if (!GetDeviceGammaRamp(hdc, ramp)) {
        result = WIN_SetError("GetDeviceGammaRamp()");
    }
    DeleteDC(hdc);
    return result;
}

// Brings the confinement into line with the present focus, grab and relative-mode state. Relative
// mode is checked before the grab, and a window without focus always ends in the release branch.
// It may be called repeatedly, as each call works from the current state.
void WIN_UpdateClipCursor(GUX_Window *window)
{
    GUX_WindowData *data = DataOf(window);
    if (!data) {
        return;
    }
    // While a title-bar click or an activating click is in progress the confinement is left as it
    // is, since moving the cursor limits then would disturb the drag or click.
    if (data->in_title_click || data->focus_click_pending) {
        return;
    }
    // A one-time request: it suppresses this update and clears itself, so the next call works
    // normally.
    if (data->skip_update_clipcursor) {
        data->skip_update_clipcursor = GUX_FALSE;
        return;
    }

    const GUX_Mouse *mouse = GUX_GetMouse();
    const GUX_bool focused = (window->flags & GUX_WINDOW_INPUT_FOCUS) ? GUX_TRUE : GUX_FALSE;
    if (mouse && mouse->relative_mode && focused) {
        if (!mouse->relative_mode_warp) {
            /* Without warping the cursor stays still in a tiny box; raw input gives the motion. */
            RECT rect;
            if (GetWindowRect(data->hwnd, &rect)) {
                const LONG cx = (rect.left + rect.right) / 2;
                const LONG cy = (rect.top + rect.bottom) / 2;
                // For a window spanning 100 to 900 across and 200 to 800 down, the centre is (500,
                // 500) and the box runs from 499 to 501 in both directions.
                const RECT box = {cx - 1, cy - 1, cx + 1, cy + 1};
                ClipTo(data, box);
            }
        } else {
            ClipToClientArea(data);
        }
    } else if ((window->flags & GUX_WINDOW_INPUT_GRABBED) && focused) {
        ClipToClientArea(data);
    } else {
        ReleaseOwnClip(data);
    }
}

void WIN_SetWindowGrab(GUX_VideoDevice *_this, GUX_Window *window, GUX_bool grabbed)
{
    // The confinement is derived from the flags, so the grab flag must be up to date before this
    // call.
    WIN_UpdateClipCursor(window);
    if (window->flags & GUX_WINDOW_FULLSCREEN) {
        // SWP_NOZORDER is left out on purpose of the position: the call neither moves nor sizes,
        // and serves to apply the topmost state again. A hidden window is also kept from being
        // activated.
        UINT flags = SWP_NOCOPYBITS | SWP_NOMOVE | SWP_NOSIZE;
        if (!(window->flags & GUX_WINDOW_SHOWN)) {
            flags |= SWP_NOACTIVATE;
        }
        WIN_SetWindowPositionInternal(_this, window, flags);
    }
}

void WIN_DestroyWindow(GUX_VideoDevice *_this, GUX_Window *window)
{
    GUX_WindowData *data = DataOf(window);
    if (data) {
        /* A confinement this window set would otherwise outlive it: nothing refreshes it. */
        ReleaseOwnClip(data);
        if (data->mdc) {
            DeleteDC(data->mdc);
        }
        if (data->hbm) {
            DeleteObject(data->hbm);
        }
        ReleaseDC(data->hwnd, data->hdc);
        // The property is removed before DestroyWindow, so messages sent during destruction no
        // longer find a record that is about to be freed.
        RemovePropW(data->hwnd, GUX_WINDOWDATA_PROP);
        // The window goes before its hidden owner, because destroying an owner would destroy the
        // windows it owns as well. For an adopted window neither the HWND nor its parent is
        // touched.
        if (data->created) {
            DestroyWindow(data->hwnd);
            if (data->parent) {
                DestroyWindow(data->parent);
            }
            if (data->icon) {
                DestroyIcon(data->icon);
            }
        } else if (data->wndproc) {
            /* Someone may have subclassed the window after us; putting the old procedure back
               then would cut them off, and they would call ours after the record is gone. */
            const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(data->hwnd, GWLP_WNDPROC));
            if (current == WIN_WindowProc) {
                SetWindowLongPtrW(data->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(data->wndproc));
            }
        }
        GUX_free(data);
    }
    // Cleared even when there was no record, so a repeated call finds null and releases nothing
    // twice.
    window->driverdata = nullptr;
}

GUX_bool WIN_GetWindowWMInfo(GUX_VideoDevice *_this, GUX_Window *window, GUX_SysWMinfo *info)
{
    const GUX_WindowData *data = DataOf(window);
    if (info->version.major > 2) {
        GUX_SetError("Application not compiled with GUX %d.%d", 2, 0);
        return GUX_FALSE;
    }
    // Packs the caller's version into one number, such as 2.0.4 into 2004, to fill only fields
    // that version's structure has. Up to 2003 the caller gets the window alone, 2004 adds hdc,
    // and 2005 adds hinstance as well.
    const int version = info->version.major * 1000 + info->version.minor * 100 + info->version.patch;
    info->subsystem = GUX_SYSWM_WINDOWS;
    info->info.win.window = data->hwnd;
    if (version > 2003) {
        info->info.win.hdc = data->hdc;
        if (version != 2004) {
            info->info.win.hinstance = data->hinstance;
        }
    }
    return GUX_TRUE;
}

void WIN_OnWindowEnter(GUX_VideoDevice *_this, GUX_Window *window)
{
    GUX_WindowData *data = DataOf(window);
    if (!data || !data->hwnd) {
        return;
    }
    // Puts an always-on-top window back into the topmost band, in case it has lost that place
    // since.
    if (window->flags & GUX_WINDOW_ALWAYS_ON_TOP) {
        WIN_SetWindowPositionInternal(_this, window, SWP_NOCOPYBITS | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    TRACKMOUSEEVENT tme;
    tme.cbSize = sizeof(tme);
    // A leave request is used up once WM_MOUSELEAVE has been delivered, so it is made anew on
    // every entry.
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = data->hwnd;
    tme.dwHoverTime = 0;
    TrackMouseEvent(&tme);
}

int WIN_SetWindowHitTest(GUX_Window *window, GUX_bool enabled)
{
    /* The window procedure asks the callback on every WM_NCHITTEST. */
    return 0;
}

void WIN_AcceptDragAndDrop(GUX_Window *window, GUX_bool accept)
{
    const GUX_WindowData *data = DataOf(window);
    // Registers or withdraws the window as a target for dropped files, which arrive as
    // WM_DROPFILES messages.
    DragAcceptFiles(data->hwnd, accept ? TRUE : FALSE);
}
