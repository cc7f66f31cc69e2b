/* GUX_windowsmouse.cpp: the Windows driver's cursors, pointer warping, relative mode and capture through raw input. */
#include "GUX_internal.h"
#include "video/windows/GUX_windowsmouse.h"
#include "video/windows/GUX_windowsvideo.h"
#include "video/windows/GUX_windowswindow.h"
#include "core/windows/GUX_windows.h"

#include <stdint.h>

HCURSOR GUX_cursor = nullptr;

namespace {

/* Relative mode and capture both need raw mouse input; it stays registered while either
   does. Only the pumping thread changes it. */
int rawInputEnableCount = 0;

bool RegisterRawMouse(bool add)
{
    RAWINPUTDEVICE rid;
    rid.usUsagePage = 0x01; /* generic desktop */
    rid.usUsage = 0x02;     /* mouse */
    rid.dwFlags = add ? 0 : RIDEV_REMOVE;
    rid.hwndTarget = nullptr;
    return RegisterRawInputDevices(&rid, 1, sizeof(rid)) != FALSE;
}

int ToggleRawInput(GUX_bool enabled)
{
    if (enabled) {
        ++rawInputEnableCount;
        if (rawInputEnableCount == 1 && !RegisterRawMouse(true)) {
            /* Nobody holds a registration that did not happen: keeping the count raised
               would make every later request succeed without raw input. */
            rawInputEnableCount = 0;
            return GUX_Unsupported();
        }
        return 0;
    }
    if (rawInputEnableCount == 0) {
        return 0;
    }
    --rawInputEnableCount;
    if (rawInputEnableCount == 0) {
        RegisterRawMouse(false); /* nothing to do about a failure here */
    }
    return 0;
}

GUX_Cursor *WrapCursorHandle(HCURSOR handle)
{
    GUX_Cursor *cursor = (GUX_Cursor *)GUX_calloc(1, sizeof(*cursor));
    if (!cursor) {
        GUX_OutOfMemory();
        return nullptr;
    }
    cursor->driverdata = handle;
    return cursor;
}

/* Indexed by GUX_SystemCursor. WAITARROW has no cursor of its own here: it is the
   hourglass. */
const LPCWSTR kSystemCursorNames[GUX_NUM_SYSTEM_CURSORS] = {
    IDC_ARROW,    /* ARROW */
    IDC_IBEAM,    /* IBEAM */
    IDC_WAIT,     /* WAIT */
    IDC_CROSS,    /* CROSSHAIR */
    IDC_WAIT,     /* WAITARROW */
    IDC_SIZENWSE, /* SIZENWSE */
    IDC_SIZENESW, /* SIZENESW */
    IDC_SIZEWE,   /* SIZEWE */
    IDC_SIZENS,   /* SIZENS */
    IDC_SIZEALL,  /* SIZEALL */
    IDC_NO,       /* NO */
    IDC_HAND,     /* HAND */
};

} // namespace

GUX_Cursor *WIN_CreateSystemCursor(GUX_SystemCursor id)
{
    /* The enumeration's storage is signed: a negative id must not index the table. */
    if ((int)id < 0 || (int)id >= GUX_NUM_SYSTEM_CURSORS) {
        return nullptr;
    }
    return WrapCursorHandle(LoadCursorW(nullptr, kSystemCursorNames[id]));
}

GUX_Cursor *WIN_CreateCursor(GUX_Surface *surface, int hot_x, int hot_y)
{
    const int w = surface->w;
    const int h = surface->h;
    if (w <= 0 || h <= 0) {
        GUX_InvalidParamError("surface");
        return nullptr;
    }

    BITMAPV4HEADER bmh;
    GUX_memset(&bmh, 0, sizeof(bmh));
    bmh.bV4Size = sizeof(bmh);
    bmh.bV4Width = w;
    bmh.bV4Height = -h; /* top-down, as the surface's rows are */
    bmh.bV4Planes = 1;
    bmh.bV4BitCount = 32;
    bmh.bV4V4Compression = BI_BITFIELDS;
    bmh.bV4AlphaMask = 0xFF000000;
    bmh.bV4RedMask = 0x00FF0000;
    bmh.bV4GreenMask = 0x0000FF00;
    bmh.bV4BlueMask = 0x000000FF;

    /* The AND mask only has to exist: the alpha channel does the masking. Its rows are padded
       past w to whole 64-bit units, more than the system's WORD alignment asks. */
    const size_t mask_pitch = ((size_t)w + 64 - ((size_t)w % 64)) / 8;
    if ((size_t)h > SIZE_MAX / mask_pitch || (size_t)w > SIZE_MAX / 4) {
        GUX_OutOfMemory();
        return nullptr;
    }
    const size_t mask_size = mask_pitch * (size_t)h;
    Uint8 *mask = (Uint8 *)GUX_malloc(mask_size);
    if (!mask) {
        GUX_OutOfMemory();
        return nullptr;
    }
    GUX_memset(mask, 0xFF, mask_size);

    ICONINFO ii;
    GUX_memset(&ii, 0, sizeof(ii));
    ii.fIcon = FALSE;
    ii.xHotspot = (DWORD)hot_x;
    ii.yHotspot = (DWORD)hot_y;

    void *pixels = nullptr;
    HDC hdc = GetDC(nullptr);
    ii.hbmColor = CreateDIBSection(hdc, (const BITMAPINFO *)&bmh, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ii.hbmMask = CreateBitmap(w, h, 1, 1, mask);
    ReleaseDC(nullptr, hdc);
    GUX_free(mask);

    if (!ii.hbmColor || !ii.hbmMask || !pixels) {
        WIN_SetError(!ii.hbmColor || !pixels ? "CreateDIBSection()" : "CreateBitmap()");
        if (ii.hbmColor) {
            DeleteObject(ii.hbmColor);
        }
        if (ii.hbmMask) {
            DeleteObject(ii.hbmMask);
        }
        return nullptr;
    }

    /* The DIB's rows are exactly 4 x w bytes; the surface's may be longer, so copy by rows. */
    const size_t row = (size_t)w * 4;
    const Uint8 *src = (const Uint8 *)surface->pixels;
    Uint8 *dst = (Uint8 *)pixels;
    for (int y = 0; y < h; ++y) {
        GUX_memcpy(dst, src, row);
        dst += row;
        src += surface->pitch;
    }

    HCURSOR hcursor = CreateIconIndirect(&ii);
    const DWORD error = GetLastError();
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    if (!hcursor) {
        SetLastError(error);
        WIN_SetError("CreateIconIndirect()");
        return nullptr;
    }

    GUX_Cursor *cursor = WrapCursorHandle(hcursor);
    if (!cursor) {
        DestroyIcon(hcursor);
    }
    return cursor;
}

void WIN_FreeCursor(GUX_Cursor *cursor)
{
    DestroyIcon((HICON)cursor->driverdata);
    GUX_free(cursor);
}

int WIN_ShowCursor(GUX_Cursor *cursor)
{
    GUX_cursor = cursor ? (HCURSOR)cursor->driverdata : nullptr;
    /* Otherwise the new cursor shows with the next WM_SETCURSOR. */
    if (GUX_GetMouseFocus()) {
        SetCursor(GUX_cursor);
    }
    return 0;
}

void WIN_WarpMouse(GUX_Window *window, int x, int y)
{
    GUX_WindowData *data = (GUX_WindowData *)window->driverdata;
    if (!data) {
        return;
    }
    /* Moving the pointer under a title-bar drag or an activating click would fight the user. */
    if (data->in_title_click || data->focus_click_pending) {
        return;
    }
    POINT pt;
    pt.x = x;
    pt.y = y;
    ClientToScreen(data->hwnd, &pt);
    SetCursorPos(pt.x, pt.y);
}

int WIN_WarpMouseGlobal(int x, int y)
{
    SetCursorPos(x, y);
    return 0;
}

int WIN_SetRelativeMouseMode(GUX_bool enabled)
{
    return ToggleRawInput(enabled);
}

int WIN_CaptureMouse(GUX_Window *window)
{
    if (window) {
        return ToggleRawInput(GUX_TRUE);
    }
    /* Released: the focus window wants to hear again when the pointer leaves it. */
    GUX_Window *focus = GUX_GetKeyboardFocus();
    GUX_VideoDevice *device = GUX_GetVideoDevice();
    if (focus && device) {
        WIN_OnWindowEnter(device, focus);
    }
    return ToggleRawInput(GUX_FALSE);
}

Uint32 WIN_GetGlobalMouseState(int *x, int *y)
{
    POINT pt;
    if (GetCursorPos(&pt)) {
        *x = pt.x;
        *y = pt.y;
    }
    Uint32 buttons = 0;
    buttons |= (GetAsyncKeyState(VK_LBUTTON) & 0x8000) ? GUX_BUTTON_LMASK : 0;
    buttons |= (GetAsyncKeyState(VK_MBUTTON) & 0x8000) ? GUX_BUTTON_MMASK : 0;
    buttons |= (GetAsyncKeyState(VK_RBUTTON) & 0x8000) ? GUX_BUTTON_RMASK : 0;
    buttons |= (GetAsyncKeyState(VK_XBUTTON1) & 0x8000) ? GUX_BUTTON_X1MASK : 0;
    buttons |= (GetAsyncKeyState(VK_XBUTTON2) & 0x8000) ? GUX_BUTTON_X2MASK : 0;
    return buttons;
}

int WIN_GetRawInputCount(void)
{
    return rawInputEnableCount;
}

void WIN_InitMouse(GUX_VideoDevice *_this)
{
    GUX_Mouse *mouse = GUX_GetMouse();

    mouse->CreateCursor = WIN_CreateCursor;
    mouse->CreateSystemCursor = WIN_CreateSystemCursor;
    mouse->ShowCursor = WIN_ShowCursor;
    mouse->MoveCursor = nullptr; /* the system draws the pointer */
    mouse->FreeCursor = WIN_FreeCursor;
    mouse->WarpMouse = WIN_WarpMouse;
    mouse->WarpMouseGlobal = WIN_WarpMouseGlobal;
    mouse->SetRelativeMouseMode = WIN_SetRelativeMouseMode;
    mouse->CaptureMouse = WIN_CaptureMouse;
    mouse->GetGlobalMouseState = WIN_GetGlobalMouseState;

    GUX_Cursor *arrow = WrapCursorHandle(LoadCursorW(nullptr, IDC_ARROW));
    if (arrow) {
        GUX_SetDefaultCursor(arrow);
    }
}

void WIN_QuitMouse(GUX_VideoDevice *_this)
{
    if (rawInputEnableCount > 0) {
        rawInputEnableCount = 0;
        RegisterRawMouse(false);
    }
}
