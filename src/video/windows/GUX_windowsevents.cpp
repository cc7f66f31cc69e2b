/* GUX_windowsevents.cpp: the window class, the message pump and the window procedure that turns window messages into library events. */
#include "GUX_internal.h"

#include "video/windows/GUX_windowsevents.h"
#include "video/windows/GUX_windowsscancodes.h"
#include "video/windows/GUX_windowskeyboard.h"
#include "video/windows/GUX_windowsime.h"
#include "video/windows/GUX_windowsmouse.h"
#include "video/windows/GUX_windowsclipboard.h"
#include "core/windows/GUX_windows_string.h"
#include "events/GUX_events_c.h"
#include "events/GUX_keyboard_c.h"
#include "events/GUX_touch_c.h"
#include "events/GUX_windowevents_c.h"
#include "events/GUX_dropevents_c.h"

#include <windowsx.h>
#include <shellapi.h>

LPWSTR GUX_Appname = nullptr;
Uint32 GUX_Appstyle = 0;
HINSTANCE GUX_Instance = nullptr;
GUX_bool isWin10FCUorNewer = GUX_FALSE;

namespace {

int app_registered = 0;

/* The last absolute raw-input position (relative mode with tablets and remote desktops). */
POINT initialMousePoint = {0, 0};

GUX_WindowsMessageHook g_WindowsMessageHook = nullptr;
void *g_WindowsMessageHookData = nullptr;

/* A high surrogate of WM_CHAR waiting for its low half. Messages of one thread arrive in order
   and all windows live on that thread, so one slot serves them all. */
Uint16 pending_high_surrogate = 0;

/* Mouse messages synthesised from touch or pen input carry this signature in their extra
   information. */
constexpr LPARAM kTouchSignatureMask = static_cast<LPARAM>(0xFF515700);

bool IsTouchMessage()
{
    return (GetMessageExtraInfo() & kTouchSignatureMask) == kTouchSignatureMask;
}

template <typename Fn>
Fn LookupProc(HMODULE module, const char *name)
{
    /* (through a plain function pointer: a direct cast between unrelated function types warns) */
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)(void)>(GetProcAddress(module, name)));
}

/* The physical state of a logical button: GetAsyncKeyState reports the physical left and right
   buttons, which the user may have swapped. */
bool AsyncButtonDown(int vkey)
{
    if (GetSystemMetrics(SM_SWAPBUTTON)) {
        if (vkey == VK_LBUTTON) {
            vkey = VK_RBUTTON;
        } else if (vkey == VK_RBUTTON) {
            vkey = VK_LBUTTON;
        }
    }
    return (GetAsyncKeyState(vkey) & 0x8000) != 0;
}

bool FocusClickThrough()
{
    return GUX_GetHintBoolean("GUX_MOUSE_FOCUS_CLICKTHROUGH", GUX_FALSE) != GUX_FALSE;
}

void SendCharText(GUX_Window *window, const char *text, size_t len)
{
    if (len > 0) {
        GUX_SendKeyboardText(text);
    }
}

LRESULT HitTestResultToHT(GUX_Window *window, GUX_HitTestResult rc, bool *handled)
{
    static constexpr struct
    {
        GUX_HitTestResult rc;
        LRESULT ht;
    } rows[] = {
        {GUX_HITTEST_DRAGGABLE, HTCAPTION},         {GUX_HITTEST_RESIZE_TOPLEFT, HTTOPLEFT},
        {GUX_HITTEST_RESIZE_TOP, HTTOP},            {GUX_HITTEST_RESIZE_TOPRIGHT, HTTOPRIGHT},
        {GUX_HITTEST_RESIZE_RIGHT, HTRIGHT},        {GUX_HITTEST_RESIZE_BOTTOMRIGHT, HTBOTTOMRIGHT},
        {GUX_HITTEST_RESIZE_BOTTOM, HTBOTTOM},      {GUX_HITTEST_RESIZE_BOTTOMLEFT, HTBOTTOMLEFT},
        {GUX_HITTEST_RESIZE_LEFT, HTLEFT},
    };
    if (rc == GUX_HITTEST_NORMAL) {
        *handled = true;
        return HTCLIENT;
    }
    for (const auto &r : rows) {
        if (r.rc == rc) {
            GUX_SendWindowEvent(window, GUX_WINDOWEVENT_HIT_TEST, 0, 0);
            *handled = true;
            return r.ht;
        }
    }
    *handled = false;
    return 0;
}

void HandleActivate(HWND hwnd, GUX_WindowData *data, WPARAM wParam)
{
    GUX_Window *window = data->window;
    const BOOL minimized = HIWORD(wParam);
    if (!minimized && LOWORD(wParam) != WA_INACTIVE) {
        if (LOWORD(wParam) == WA_CLICKACTIVE) {
            static constexpr struct
            {
                int vkey;
                Uint8 bit;
            } buttons[] = {{VK_LBUTTON, 0x01}, {VK_MBUTTON, 0x02}, {VK_RBUTTON, 0x04}, {VK_XBUTTON1, 0x08}, {VK_XBUTTON2, 0x10}};
            for (const auto &b : buttons) {
                if (AsyncButtonDown(b.vkey)) {
                    data->focus_click_pending |= b.bit;
                }
            }
        }
        GUX_SendWindowEvent(window, GUX_WINDOWEVENT_SHOWN, 0, 0);
        if (GUX_GetKeyboardFocus() != window) {
            GUX_SetKeyboardFocus(window);
        }
        POINT cursorPos;
        if (GetCursorPos(&cursorPos) && ScreenToClient(hwnd, &cursorPos)) {
            GUX_SendMouseMotion(window, 0, 0, cursorPos.x, cursorPos.y);
        }
        WIN_CheckAsyncMouseRelease(data);
        WIN_CheckClipboardUpdate(data->videodata);
        GUX_ToggleModState(KMOD_CAPS, (GetKeyState(VK_CAPITAL) & 0x0001) != 0 ? GUX_TRUE : GUX_FALSE);
        GUX_ToggleModState(KMOD_NUM, (GetKeyState(VK_NUMLOCK) & 0x0001) != 0 ? GUX_TRUE : GUX_FALSE);
    } else {
        data->in_window_deactivation = GUX_TRUE;
        if (GUX_GetKeyboardFocus() == window) {
            GUX_SetKeyboardFocus(nullptr);
            WIN_ResetDeadKeys();
        }
        /* Give back a confinement this window set; one another program set stays. */
        RECT current;
        if (!IsRectEmpty(&data->cursor_clipped_rect) && GetClipCursor(&current) &&
            EqualRect(&current, &data->cursor_clipped_rect)) {
            ClipCursor(nullptr);
        }
        SetRectEmpty(&data->cursor_clipped_rect);
        data->in_window_deactivation = GUX_FALSE;
    }
}

/* WM_INPUT. Returns whether the message was used. */
bool HandleRawInput(HWND hwnd, GUX_WindowData *data, LPARAM lParam)
{
    GUX_Window *window = data->window;
    GUX_Mouse *mouse = GUX_GetMouse();
    /* Relative mode by warping takes its motion from WM_MOUSEMOVE; raw motion on top of that
       would count every movement twice. */
    const bool relative = mouse->relative_mode && !mouse->relative_mode_warp && mouse->focus == window;
    const bool capture = (window->flags & GUX_WINDOW_MOUSE_CAPTURE) != 0;
    if (!relative && !capture) {
        return false;
    }
    RAWINPUT inp;
    UINT size = sizeof(inp);
    if (GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, &inp, &size, sizeof(RAWINPUTHEADER)) ==
        static_cast<UINT>(-1)) {
        return false;
    }
    if (inp.header.dwType != RIM_TYPEMOUSE) {
        return false;
    }

    if (!relative) {
        /* Capture: the window follows the pointer while it is outside. */
        POINT pt;
        RECT hwndRect;
        if (!GetCursorPos(&pt)) {
            return true;
        }
        const HWND over = WindowFromPoint(pt);
        if (!ScreenToClient(hwnd, &pt) || !GetClientRect(hwnd, &hwndRect)) {
            return true;
        }
        if (over != hwnd || pt.x < 0 || pt.y < 0 || pt.x > hwndRect.right || pt.y > hwndRect.bottom) {
            GUX_SendMouseMotion(window, 0, 0, pt.x, pt.y);
            static constexpr struct
            {
                int vkey;
                Uint8 button;
            } buttons[] = {{VK_LBUTTON, GUX_BUTTON_LEFT},
                           {VK_RBUTTON, GUX_BUTTON_RIGHT},
                           {VK_MBUTTON, GUX_BUTTON_MIDDLE},
                           {VK_XBUTTON1, GUX_BUTTON_X1},
                           {VK_XBUTTON2, GUX_BUTTON_X2}};
            for (const auto &b : buttons) {
                GUX_SendMouseButton(window, 0, AsyncButtonDown(b.vkey) ? GUX_PRESSED : GUX_RELEASED, b.button);
            }
        }
        return true;
    }

    const RAWMOUSE *raw = &inp.data.mouse;
    if (raw->usFlags & MOUSE_MOVE_ABSOLUTE) {
        if (initialMousePoint.x == 0 && initialMousePoint.y == 0) {
            initialMousePoint.x = raw->lLastX;
            initialMousePoint.y = raw->lLastY;
        }
        const int dx = static_cast<int>(raw->lLastX - initialMousePoint.x);
        const int dy = static_cast<int>(raw->lLastY - initialMousePoint.y);
        initialMousePoint.x = raw->lLastX;
        initialMousePoint.y = raw->lLastY;
        GUX_SendMouseMotion(window, 0, 1, dx, dy);
    } else {
        GUX_SendMouseMotion(window, 0, 1, static_cast<int>(raw->lLastX), static_cast<int>(raw->lLastY));
    }

    const USHORT flags = raw->usButtonFlags;
    if (flags != data->mouse_button_flags) {
        const Uint32 state = mouse->buttonstate;
        static constexpr struct
        {
            USHORT down, up;
            Uint8 button;
        } rows[] = {{RI_MOUSE_LEFT_BUTTON_DOWN, RI_MOUSE_LEFT_BUTTON_UP, GUX_BUTTON_LEFT},
                    {RI_MOUSE_RIGHT_BUTTON_DOWN, RI_MOUSE_RIGHT_BUTTON_UP, GUX_BUTTON_RIGHT},
                    {RI_MOUSE_MIDDLE_BUTTON_DOWN, RI_MOUSE_MIDDLE_BUTTON_UP, GUX_BUTTON_MIDDLE},
                    {RI_MOUSE_BUTTON_4_DOWN, RI_MOUSE_BUTTON_4_UP, GUX_BUTTON_X1},
                    {RI_MOUSE_BUTTON_5_DOWN, RI_MOUSE_BUTTON_5_UP, GUX_BUTTON_X2}};
        for (const auto &r : rows) {
            const GUX_bool down = (state & GUX_BUTTON(r.button)) ? GUX_TRUE : GUX_FALSE;
            if (flags & r.down) {
                WIN_CheckWParamMouseButton(GUX_TRUE, down, data, r.button, 0);
            }
            if (flags & r.up) {
                WIN_CheckWParamMouseButton(GUX_FALSE, down, data, r.button, 0);
            }
        }
        data->mouse_button_flags = flags;
    }
    return true;
}

void HandleMinMaxInfo(HWND hwnd, GUX_WindowData *data, LPARAM lParam)
{
    GUX_Window *window = data->window;
    if (window->shaper) {
        GUX_VideoDevice *device = GUX_GetVideoDevice();
        if (device && device->shape_driver.ResizeWindowShape) {
            device->shape_driver.ResizeWindowShape(window);
        }
    }
    RECT size;
    GetWindowRect(hwnd, &size);
    const int x = size.left;
    const int y = size.top;
    int w = window->w;
    int h = window->h;
    /* The limits are kept as differences to the client size, so that they carry over to the
       outer size once the frame is added. */
    const int min_w = window->min_w - w;
    const int min_h = window->min_h - h;
    const bool constrain_max = window->max_w && window->max_h;
    const int max_w = constrain_max ? window->max_w - w : 0;
    const int max_h = constrain_max ? window->max_h - h : 0;

    if (!(window->flags & GUX_WINDOW_BORDERLESS)) {
        const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        const BOOL menu = (style & WS_CHILDWINDOW) ? FALSE : (GetMenu(hwnd) != nullptr);
        size.left = 0;
        size.top = 0;
        size.right = w;
        size.bottom = h;
        AdjustWindowRectEx(&size, static_cast<DWORD>(style), menu, 0);
        w = size.right - size.left;
        h = size.bottom - size.top;
    }

    MINMAXINFO *info = reinterpret_cast<MINMAXINFO *>(lParam);
    if (window->flags & GUX_WINDOW_RESIZABLE) {
        info->ptMinTrackSize.x = w + min_w;
        info->ptMinTrackSize.y = h + min_h;
        if (constrain_max) {
            info->ptMaxTrackSize.x = w + max_w;
            info->ptMaxTrackSize.y = h + max_h;
        }
    } else {
        info->ptMaxSize.x = w;
        info->ptMaxSize.y = h;
        info->ptMaxPosition.x = x;
        info->ptMaxPosition.y = y;
        info->ptMinTrackSize.x = w;
        info->ptMinTrackSize.y = h;
        info->ptMaxTrackSize.x = w;
        info->ptMaxTrackSize.y = h;
    }
}

void HandleWindowPosChanged(HWND hwnd, GUX_WindowData *data)
{
    if (data->initializing || data->in_border_change) {
        return;
    }
    RECT rect;
    if (!GetClientRect(hwnd, &rect) || IsRectEmpty(&rect)) {
        return;
    }
    ClientToScreen(hwnd, reinterpret_cast<LPPOINT>(&rect));
    ClientToScreen(hwnd, reinterpret_cast<LPPOINT>(&rect) + 1);
    WIN_UpdateClipCursor(data->window);
    GUX_SendWindowEvent(data->window, GUX_WINDOWEVENT_MOVED, rect.left, rect.top);
    GUX_SendWindowEvent(data->window, GUX_WINDOWEVENT_RESIZED, rect.right - rect.left, rect.bottom - rect.top);
    /* (the framebuffer is drawn again for the new place) */
    InvalidateRect(hwnd, nullptr, FALSE);
}

/* WM_TOUCH. Returns whether the message was used (the touch handle is then closed here). */
bool HandleTouch(HWND hwnd, GUX_WindowData *data, WPARAM wParam, LPARAM lParam)
{
    GUX_VideoData *videodata = data->videodata;
    if (!videodata || !videodata->GetTouchInputInfo || !videodata->CloseTouchInputHandle) {
        return false;
    }
    const UINT num_inputs = LOWORD(wParam);
    if (num_inputs == 0) {
        return false;
    }
    TOUCHINPUT *inputs = static_cast<TOUCHINPUT *>(GUX_malloc(num_inputs * sizeof(TOUCHINPUT)));
    if (!inputs) {
        return false;
    }
    const HTOUCHINPUT handle = reinterpret_cast<HTOUCHINPUT>(lParam);
    if (videodata->GetTouchInputInfo(handle, num_inputs, inputs, sizeof(TOUCHINPUT))) {
        RECT rect;
        if (!GetClientRect(hwnd, &rect) || IsRectEmpty(&rect)) {
            GUX_free(inputs);
            return false;
        }
        ClientToScreen(hwnd, reinterpret_cast<LPPOINT>(&rect));
        ClientToScreen(hwnd, reinterpret_cast<LPPOINT>(&rect) + 1);
        /* Touch positions come in hundredths of a pixel. */
        const float x = static_cast<float>(rect.left) * 100.0f;
        const float y = static_cast<float>(rect.top) * 100.0f;
        const float w = static_cast<float>(rect.right - rect.left) * 100.0f;
        const float h = static_cast<float>(rect.bottom - rect.top) * 100.0f;
        for (UINT i = 0; i < num_inputs; ++i) {
            const TOUCHINPUT &input = inputs[i];
            const GUX_TouchID touchId = static_cast<GUX_TouchID>(reinterpret_cast<intptr_t>(input.hSource));
            if (GUX_AddTouch(touchId, "") < 0) {
                continue;
            }
            const float fx = (static_cast<float>(input.x) - x) / w;
            const float fy = (static_cast<float>(input.y) - y) / h;
            const GUX_FingerID finger = static_cast<GUX_FingerID>(input.dwID);
            if (input.dwFlags & TOUCHEVENTF_DOWN) {
                GUX_SendTouch(touchId, finger, GUX_TRUE, fx, fy, 1.0f);
            }
            if (input.dwFlags & TOUCHEVENTF_MOVE) {
                GUX_SendTouchMotion(touchId, finger, fx, fy, 1.0f);
            }
            if (input.dwFlags & TOUCHEVENTF_UP) {
                GUX_SendTouch(touchId, finger, GUX_FALSE, fx, fy, 1.0f);
            }
        }
    }
    GUX_free(inputs);
    videodata->CloseTouchInputHandle(handle);
    return true;
}

void HandleDropFiles(GUX_Window *window, HDROP drop)
{
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT size = DragQueryFileW(drop, i, nullptr, 0) + 1;
        LPWSTR buffer = static_cast<LPWSTR>(GUX_malloc(sizeof(WCHAR) * size));
        if (!buffer) {
            continue;
        }
        if (DragQueryFileW(drop, i, buffer, size)) {
            char *file = WIN_StringToUTF8(buffer);
            if (file) {
                GUX_SendDropFile(window, file);
                GUX_free(file);
            }
        }
        GUX_free(buffer);
    }
    GUX_SendDropComplete(window);
    DragFinish(drop);
}

} // namespace

/* ---------------------------------------------------------------- text */

size_t WIN_CodePointToUTF8(Uint32 ch, char *out)
{
    if ((ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) {
        out[0] = '\0';
        return 0;
    }
    char *end = GUX_UCS4ToUTF8(ch, out);
    *end = '\0';
    return static_cast<size_t>(end - out);
}

size_t WIN_CharUnitToUTF8(Uint32 unit, Uint16 *pending, char *out)
{
    out[0] = '\0';
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        *pending = static_cast<Uint16>(unit); /* a high half replaces an unpaired earlier one */
        return 0;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (!*pending) {
            return 0; /* a low half on its own is not a character */
        }
        const Uint32 ch = 0x10000 + ((static_cast<Uint32>(*pending) - 0xD800) << 10) + (unit - 0xDC00);
        *pending = 0;
        return WIN_CodePointToUTF8(ch, out);
    }
    *pending = 0;
    return WIN_CodePointToUTF8(unit, out);
}

/* ---------------------------------------------------------------- scancodes */

GUX_Scancode WindowsScanCodeToGUXScanCode(LPARAM lParam, WPARAM wParam)
{
    GUX_Scancode code = WIN_VKeyToScancode(wParam);
    const int nScanCode = static_cast<int>((lParam >> 16) & 0xFF);
    if (code != GUX_SCANCODE_UNKNOWN || nScanCode > 127) {
        return code;
    }
    code = windows_scancode_table[nScanCode];
    const bool extended = (lParam & (1 << 24)) != 0;
    if (extended) {
        switch (code) {
        case GUX_SCANCODE_RETURN: return GUX_SCANCODE_KP_ENTER;
        case GUX_SCANCODE_LALT: return GUX_SCANCODE_RALT;
        case GUX_SCANCODE_LCTRL: return GUX_SCANCODE_RCTRL;
        case GUX_SCANCODE_SLASH: return GUX_SCANCODE_KP_DIVIDE;
        case GUX_SCANCODE_CAPSLOCK: return GUX_SCANCODE_KP_PLUS;
        default: break;
        }
    } else {
        switch (code) {
        case GUX_SCANCODE_HOME: return GUX_SCANCODE_KP_7;
        case GUX_SCANCODE_UP: return GUX_SCANCODE_KP_8;
        case GUX_SCANCODE_PAGEUP: return GUX_SCANCODE_KP_9;
        case GUX_SCANCODE_LEFT: return GUX_SCANCODE_KP_4;
        case GUX_SCANCODE_RIGHT: return GUX_SCANCODE_KP_6;
        case GUX_SCANCODE_END: return GUX_SCANCODE_KP_1;
        case GUX_SCANCODE_DOWN: return GUX_SCANCODE_KP_2;
        case GUX_SCANCODE_PAGEDOWN: return GUX_SCANCODE_KP_3;
        case GUX_SCANCODE_INSERT: return GUX_SCANCODE_KP_0;
        case GUX_SCANCODE_DELETE: return GUX_SCANCODE_KP_PERIOD;
        case GUX_SCANCODE_PRINTSCREEN: return GUX_SCANCODE_KP_MULTIPLY;
        default: break;
        }
    }
    return code;
}

/* ---------------------------------------------------------------- mouse buttons */

void WIN_CheckWParamMouseButton(GUX_bool bwParamMousePressed, GUX_bool bGUXMousePressed, GUX_WindowData *data,
                                Uint8 button, GUX_MouseID mouseID)
{
    const Uint8 bit = static_cast<Uint8>(1u << (button - 1));
    if (data->focus_click_pending & bit) {
        /* The click that activated the window belongs to the system unless asked otherwise. */
        if (bwParamMousePressed) {
            if (FocusClickThrough() && !bGUXMousePressed) {
                GUX_SendMouseButton(data->window, mouseID, GUX_PRESSED, button);
            }
            return;
        }
        data->focus_click_pending &= static_cast<Uint8>(~bit);
        WIN_UpdateClipCursor(data->window);
        if (!FocusClickThrough()) {
            return;
        }
    }
    if (bwParamMousePressed && !bGUXMousePressed) {
        GUX_SendMouseButton(data->window, mouseID, GUX_PRESSED, button);
    } else if (!bwParamMousePressed && bGUXMousePressed) {
        GUX_SendMouseButton(data->window, mouseID, GUX_RELEASED, button);
    }
}

void WIN_CheckWParamMouseButtons(WPARAM wParam, GUX_WindowData *data, GUX_MouseID mouseID)
{
    if (wParam == data->mouse_button_flags) {
        return;
    }
    static constexpr struct
    {
        WPARAM mk;
        Uint8 button;
    } rows[] = {{MK_LBUTTON, GUX_BUTTON_LEFT},
                {MK_MBUTTON, GUX_BUTTON_MIDDLE},
                {MK_RBUTTON, GUX_BUTTON_RIGHT},
                {MK_XBUTTON1, GUX_BUTTON_X1},
                {MK_XBUTTON2, GUX_BUTTON_X2}};
    for (const auto &r : rows) {
        /* (read for each button: a press sent for one changes the state the next compares with) */
        const Uint32 state = GUX_GetMouse()->buttonstate;
        WIN_CheckWParamMouseButton((wParam & r.mk) ? GUX_TRUE : GUX_FALSE,
                                   (state & GUX_BUTTON(r.button)) ? GUX_TRUE : GUX_FALSE, data, r.button, mouseID);
    }
    data->mouse_button_flags = wParam;
}

void WIN_CheckAsyncMouseRelease(GUX_WindowData *data)
{
    static constexpr struct
    {
        int vkey;
        Uint8 button;
    } rows[] = {{VK_LBUTTON, GUX_BUTTON_LEFT},
                {VK_RBUTTON, GUX_BUTTON_RIGHT},
                {VK_MBUTTON, GUX_BUTTON_MIDDLE},
                {VK_XBUTTON1, GUX_BUTTON_X1},
                {VK_XBUTTON2, GUX_BUTTON_X2}};
    for (const auto &r : rows) {
        if (AsyncButtonDown(r.vkey)) {
            continue;
        }
        const Uint8 bit = static_cast<Uint8>(1u << (r.button - 1));
        if (data->focus_click_pending & bit) {
            data->focus_click_pending &= static_cast<Uint8>(~bit);
            WIN_UpdateClipCursor(data->window);
            if (!FocusClickThrough()) {
                continue;
            }
        }
        if (GUX_GetMouse()->buttonstate & GUX_BUTTON(r.button)) {
            GUX_SendMouseButton(data->window, 0, GUX_RELEASED, r.button);
        }
    }
    data->mouse_button_flags = 0;
}

/* ---------------------------------------------------------------- the window procedure */

LRESULT CALLBACK WIN_WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (GUX_EventState(GUX_SYSWMEVENT, GUX_QUERY) == GUX_ENABLE) {
        GUX_SysWMmsg wmmsg;
        GUX_memset(&wmmsg, 0, sizeof(wmmsg));
        wmmsg.version.major = 2;
        wmmsg.version.minor = 0;
        wmmsg.version.patch = 9;
        wmmsg.subsystem = GUX_SYSWM_WINDOWS;
        wmmsg.msg.win.hwnd = hwnd;
        wmmsg.msg.win.msg = msg;
        wmmsg.msg.win.wParam = static_cast<uintptr_t>(wParam);
        wmmsg.msg.win.lParam = static_cast<intptr_t>(lParam);
        GUX_SendSysWMEvent(&wmmsg);
    }

    GUX_WindowData *data = static_cast<GUX_WindowData *>(GetPropW(hwnd, GUX_WINDOWDATA_PROP));
    if (!data) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    /* Taken now: a handler below may end with the record gone (a destroyed window). */
    const WNDPROC previous = data->wndproc;

    if (IME_HandleMessage(hwnd, msg, wParam, &lParam, data->videodata)) {
        return 0;
    }

    GUX_Window *window = data->window;
    bool handled = false;
    LRESULT result = 0;

    switch (msg) {
    case WM_SHOWWINDOW:
        GUX_SendWindowEvent(window, wParam ? GUX_WINDOWEVENT_SHOWN : GUX_WINDOWEVENT_HIDDEN, 0, 0);
        break;

    case WM_ACTIVATE:
        if (IsWindowVisible(hwnd)) {
            HandleActivate(hwnd, data, wParam);
        }
        handled = true;
        break;

    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK: {
        GUX_Mouse *mouse = GUX_GetMouse();
        if (mouse->relative_mode && !mouse->relative_mode_warp) {
            break; /* raw input carries the mouse then */
        }
        const GUX_MouseID mouseID = IsTouchMessage() ? GUX_TOUCH_MOUSEID : 0;
        if (msg == WM_MOUSEMOVE) {
            GUX_SendMouseMotion(window, mouseID, 0, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            if (isWin10FCUorNewer && mouse->relative_mode_warp) {
                GUX_SendMouseMotion(window, 0, 0, window->w / 2, window->h / 2);
            }
        }
        WIN_CheckWParamMouseButtons(wParam, data, mouseID);
        break;
    }

    case WM_INPUT:
        HandleRawInput(hwnd, data, lParam);
        break;

    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        const short delta = GET_WHEEL_DELTA_WPARAM(wParam);
        const float amount = static_cast<float>(delta) / static_cast<float>(WHEEL_DELTA);
        if (msg == WM_MOUSEWHEEL) {
            GUX_SendMouseWheel(window, 0, 0.0f, amount, GUX_MOUSEWHEEL_NORMAL);
        } else {
            GUX_SendMouseWheel(window, 0, amount, 0.0f, GUX_MOUSEWHEEL_NORMAL);
        }
        break;
    }

    case WM_MOUSELEAVE: {
        GUX_Mouse *mouse = GUX_GetMouse();
        if (mouse->focus == window && !mouse->relative_mode && !(window->flags & GUX_WINDOW_MOUSE_CAPTURE)) {
            if (!IsIconic(hwnd)) {
                POINT cursorPos;
                if (GetCursorPos(&cursorPos) && ScreenToClient(hwnd, &cursorPos)) {
                    GUX_SendMouseMotion(window, 0, 0, cursorPos.x, cursorPos.y);
                }
            }
            GUX_SetMouseFocus(nullptr);
        }
        handled = true;
        break;
    }

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const GUX_Scancode code = WindowsScanCodeToGUXScanCode(lParam, wParam);
        const Uint8 *keystate = GUX_GetKeyboardState(nullptr);
        if (code == GUX_SCANCODE_F4 && (keystate[GUX_SCANCODE_LALT] || keystate[GUX_SCANCODE_RALT]) &&
            !GUX_GetHintBoolean("GUX_WINDOWS_NO_CLOSE_ON_ALT_F4", GUX_FALSE)) {
            GUX_SendWindowEvent(window, GUX_WINDOWEVENT_CLOSE, 0, 0);
        }
        if (code != GUX_SCANCODE_UNKNOWN) {
            GUX_SendKeyboardKey(GUX_PRESSED, code);
        }
        handled = true;
        break;
    }

    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const GUX_Scancode code = WindowsScanCodeToGUXScanCode(lParam, wParam);
        if (code != GUX_SCANCODE_UNKNOWN) {
            /* The system sends no key-down for Print Screen. */
            if (code == GUX_SCANCODE_PRINTSCREEN && GUX_GetKeyboardState(nullptr)[code] == GUX_RELEASED) {
                GUX_SendKeyboardKey(GUX_PRESSED, code);
            }
            GUX_SendKeyboardKey(GUX_RELEASED, code);
        }
        handled = true;
        break;
    }

    case WM_UNICHAR:
        if (wParam == UNICODE_NOCHAR) {
            result = 1; /* yes, this window takes WM_UNICHAR */
        } else {
            char text[8];
            pending_high_surrogate = 0;
            SendCharText(window, text, WIN_CodePointToUTF8(static_cast<Uint32>(wParam), text));
            result = 0;
        }
        handled = true;
        break;

    case WM_CHAR: {
        /* Characters beyond U+FFFF come as two messages, one per UTF-16 half. */
        char text[8];
        const Uint32 unit = (wParam <= 0xFFFF) ? static_cast<Uint32>(wParam) : 0xFFFFFFFFu;
        if (unit == 0xFFFFFFFFu) {
            pending_high_surrogate = 0;
        } else {
            SendCharText(window, text, WIN_CharUnitToUTF8(unit, &pending_high_surrogate, text));
        }
        handled = true;
        break;
    }

    case WM_INPUTLANGCHANGE:
        WIN_UpdateKeymap();
        GUX_SendKeymapChangedEvent();
        result = 1;
        handled = true;
        break;

    case WM_NCLBUTTONDOWN:
        data->in_title_click = GUX_TRUE;
        break;

    case WM_CAPTURECHANGED:
        data->in_title_click = GUX_FALSE;
        WIN_CheckAsyncMouseRelease(data);
        break;

    case WM_GETMINMAXINFO:
        if (!data->expected_resize) {
            HandleMinMaxInfo(hwnd, data, lParam);
            handled = true;
        }
        break;

    case WM_WINDOWPOSCHANGING:
        if (data->expected_resize) {
            handled = true;
        }
        break;

    case WM_WINDOWPOSCHANGED:
        HandleWindowPosChanged(hwnd, data);
        break;

    case WM_SIZE:
        switch (wParam) {
        case SIZE_MAXIMIZED:
            GUX_SendWindowEvent(window, GUX_WINDOWEVENT_RESTORED, 0, 0);
            GUX_SendWindowEvent(window, GUX_WINDOWEVENT_MAXIMIZED, 0, 0);
            break;
        case SIZE_MINIMIZED:
            GUX_SendWindowEvent(window, GUX_WINDOWEVENT_MINIMIZED, 0, 0);
            break;
        default:
            GUX_SendWindowEvent(window, GUX_WINDOWEVENT_RESTORED, 0, 0);
            break;
        }
        break;

    case WM_SETCURSOR: {
        const WORD hittest = LOWORD(lParam);
        if (hittest == HTCLIENT) {
            SetCursor(GUX_cursor);
            result = 1;
            handled = true;
        } else if (!g_WindowFrameUsableWhileCursorHidden && !GUX_cursor) {
            SetCursor(nullptr);
            result = 1;
            handled = true;
        }
        break;
    }

    case WM_PAINT: {
        RECT rect;
        if (GetUpdateRect(hwnd, &rect, FALSE)) {
            ValidateRect(hwnd, nullptr);
            GUX_SendWindowEvent(window, GUX_WINDOWEVENT_EXPOSED, 0, 0);
        }
        handled = true;
        break;
    }

    case WM_ERASEBKGND:
        return 1; /* the library draws the whole client area */

    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_KEYMENU:
            return 0; /* Alt alone does not open the system menu */
        case SC_SCREENSAVE:
        case SC_MONITORPOWER: {
            GUX_VideoDevice *device = GUX_GetVideoDevice();
            if (device && device->suspend_screensaver) {
                return 0;
            }
            break;
        }
        default:
            break;
        }
        break;

    case WM_CLOSE:
        GUX_SendWindowEvent(window, GUX_WINDOWEVENT_CLOSE, 0, 0);
        handled = true;
        break;

    case WM_TOUCH:
        if (HandleTouch(hwnd, data, wParam, lParam)) {
            return 0;
        }
        break;

    case WM_DROPFILES:
        HandleDropFiles(window, reinterpret_cast<HDROP>(wParam));
        return 0;

    case WM_NCCALCSIZE:
        /* Only a borderless window drops the frame; every other window lets the default
           processing reserve its caption and borders. */
        if (wParam == TRUE && (window->flags & GUX_WINDOW_BORDERLESS) && !(window->flags & GUX_WINDOW_FULLSCREEN)) {
            if (!(window->flags & GUX_WINDOW_RESIZABLE)) {
                NCCALCSIZE_PARAMS *params = reinterpret_cast<NCCALCSIZE_PARAMS *>(lParam);
                params->rgrc[0].right = params->rgrc[0].left + window->windowed.w;
                params->rgrc[0].bottom = params->rgrc[0].top + window->windowed.h;
            }
            return 0;
        }
        break;

    case WM_NCHITTEST:
        if (window->hit_test) {
            POINT winpoint = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (ScreenToClient(hwnd, &winpoint)) {
                const GUX_Point point = {static_cast<int>(winpoint.x), static_cast<int>(winpoint.y)};
                const GUX_HitTestResult rc = window->hit_test(window, &point, window->hit_test_data);
                bool known = false;
                const LRESULT ht = HitTestResultToHT(window, rc, &known);
                if (known) {
                    return ht;
                }
            }
        }
        break;

    case WM_NCACTIVATE:
        data->skip_update_clipcursor = GUX_TRUE;
        break;

    default:
        break;
    }

    if (previous) {
        return CallWindowProcW(previous, hwnd, msg, wParam, lParam);
    }
    if (handled) {
        return result;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

/* ---------------------------------------------------------------- the pump */

bool WIN_IsMessageFromPumpTime(DWORD message_time, DWORD pump_start)
{
    /* The tick count wraps after 49.7 days: only the signed difference orders two times. */
    return static_cast<LONG>(message_time - pump_start) >= 0;
}

void WIN_PumpEvents(GUX_VideoDevice *_this)
{
    const DWORD start_ticks = GetTickCount();
    if (g_WindowsEnableMessageLoop) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (g_WindowsMessageHook) {
                g_WindowsMessageHook(g_WindowsMessageHookData, msg.hwnd, msg.message, static_cast<Uint64>(msg.wParam),
                                     static_cast<Sint64>(msg.lParam));
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            /* Messages posted after the pump began wait for the next pump, so a steady stream
               cannot keep it here. */
            if (WIN_IsMessageFromPumpTime(msg.time, start_ticks)) {
                break;
            }
        }
    }

    /* When both shift keys are released together the system reports only one key-up. */
    const Uint8 *keystate = GUX_GetKeyboardState(nullptr);
    if (keystate[GUX_SCANCODE_LSHIFT] == GUX_PRESSED && !(GetKeyState(VK_LSHIFT) & 0x8000)) {
        GUX_SendKeyboardKey(GUX_RELEASED, GUX_SCANCODE_LSHIFT);
    }
    if (keystate[GUX_SCANCODE_RSHIFT] == GUX_PRESSED && !(GetKeyState(VK_RSHIFT) & 0x8000)) {
        GUX_SendKeyboardKey(GUX_RELEASED, GUX_SCANCODE_RSHIFT);
    }

    for (GUX_Window *window = _this ? _this->windows : nullptr; window; window = window->next) {
        if (window->driverdata) {
            WIN_UpdateClipCursor(window);
        }
    }
}

void GUX_SetWindowsMessageHook(GUX_WindowsMessageHook callback, void *userdata)
{
    g_WindowsMessageHook = callback;
    g_WindowsMessageHookData = userdata;
}

/* ---------------------------------------------------------------- the window class */

int GUX_RegisterApp(char *name, Uint32 style, void *hInst)
{
    if (app_registered) {
        ++app_registered;
        return 0;
    }
    if (name || !GUX_Appname) {
        LPWSTR appname = WIN_UTF8ToString(name ? name : "GUX_app");
        if (!appname) {
            return GUX_OutOfMemory();
        }
        GUX_free(GUX_Appname);
        GUX_Appname = appname;
        GUX_Appstyle = style;
        GUX_Instance = hInst ? static_cast<HINSTANCE>(hInst) : GetModuleHandleW(nullptr);
    }

    WNDCLASSEXW wcex;
    GUX_memset(&wcex, 0, sizeof(wcex));
    wcex.cbSize = sizeof(wcex);
    wcex.style = GUX_Appstyle;
    wcex.lpfnWndProc = WIN_WindowProc;
    wcex.cbClsExtra = 0;
    wcex.cbWndExtra = 0;
    wcex.hInstance = GUX_Instance;
    wcex.hCursor = nullptr;
    wcex.hbrBackground = nullptr;
    wcex.lpszMenuName = nullptr;
    wcex.lpszClassName = GUX_Appname;

    const char *hint = GUX_GetHint("GUX_WINDOWS_INTRESOURCE_ICON");
    if (hint && *hint) {
        wcex.hIcon = LoadIconW(GUX_Instance, MAKEINTRESOURCEW(GUX_atoi(hint) & 0xFFFF));
        hint = GUX_GetHint("GUX_WINDOWS_INTRESOURCE_ICON_SMALL");
        if (hint && *hint) {
            wcex.hIconSm = LoadIconW(GUX_Instance, MAKEINTRESOURCEW(GUX_atoi(hint) & 0xFFFF));
        }
    } else {
        WCHAR path[MAX_PATH];
        const DWORD len = GetModuleFileNameW(GUX_Instance, path, MAX_PATH);
        if (len > 0 && len < MAX_PATH) {
            ExtractIconExW(path, 0, &wcex.hIcon, &wcex.hIconSm, 1);
        }
    }

    if (!RegisterClassExW(&wcex)) {
        if (wcex.hIcon) {
            DestroyIcon(wcex.hIcon);
        }
        if (wcex.hIconSm) {
            DestroyIcon(wcex.hIconSm);
        }
        return GUX_SetError("Couldn't register application class");
    }

    isWin10FCUorNewer = GUX_FALSE;
    using RtlGetVersionFn = LONG(WINAPI *)(OSVERSIONINFOW *);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    RtlGetVersionFn getVersion = ntdll ? LookupProc<RtlGetVersionFn>(ntdll, "RtlGetVersion") : nullptr;
    if (getVersion) {
        OSVERSIONINFOW info;
        GUX_memset(&info, 0, sizeof(info));
        info.dwOSVersionInfoSize = sizeof(info);
        if (getVersion(&info) == 0) {
            isWin10FCUorNewer = (info.dwMajorVersion > 10 ||
                                 (info.dwMajorVersion == 10 && (info.dwMinorVersion > 0 || info.dwBuildNumber >= 16299)))
                                    ? GUX_TRUE
                                    : GUX_FALSE;
        }
    }

    app_registered = 1;
    return 0;
}

void GUX_UnregisterApp(void)
{
    if (app_registered <= 0) {
        return;
    }
    --app_registered;
    if (app_registered == 0) {
        WNDCLASSEXW wcex;
        GUX_memset(&wcex, 0, sizeof(wcex));
        wcex.cbSize = sizeof(wcex);
        if (GUX_Appname && GetClassInfoExW(GUX_Instance, GUX_Appname, &wcex)) {
            UnregisterClassW(GUX_Appname, GUX_Instance);
            if (wcex.hIcon) {
                DestroyIcon(wcex.hIcon);
            }
            if (wcex.hIconSm) {
                DestroyIcon(wcex.hIconSm);
            }
        }
        GUX_free(GUX_Appname);
        GUX_Appname = nullptr;
    }
}
