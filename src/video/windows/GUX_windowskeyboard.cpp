/* GUX_windowskeyboard.cpp: the keymap of the active keyboard layout, the Windows key names, lock keys, dead keys and switching text input. */
#include "GUX_internal.h"

#include "video/windows/GUX_windowskeyboard.h"
#include "video/windows/GUX_windowsime.h"
#include "video/windows/GUX_windowsscancodes.h"
#include "video/windows/GUX_windowswindow.h"
#include "events/GUX_keyboard_c.h"

#include <objbase.h>

void WIN_UpdateKeymap(void)
{
    GUX_Keycode keymap[GUX_NUM_SCANCODES];
    GUX_GetDefaultKeymap(keymap);
    for (UINT i = 1; i < 128; ++i) {
        const GUX_Scancode scancode = windows_scancode_table[i];
        /* Keys that produce no character keep their default key code, and the digit row
           reports digits whatever the layout puts there. */
        if (scancode == GUX_SCANCODE_UNKNOWN || (keymap[scancode] & GUXK_SCANCODE_MASK) ||
            (scancode >= GUX_SCANCODE_1 && scancode <= GUX_SCANCODE_0)) {
            continue;
        }
        const UINT vk = WIN_ime_api.MapVirtualKeyW(i, MAPVK_VSC_TO_VK);
        if (!vk) {
            continue;
        }
        /* The mask keeps the character of a dead key (its high bit marks it dead). */
        const UINT ch = WIN_ime_api.MapVirtualKeyW(vk, MAPVK_VK_TO_CHAR) & 0x7FFF;
        if (!ch) {
            continue;
        }
        keymap[scancode] = (ch >= 'A' && ch <= 'Z') ? static_cast<GUX_Keycode>(ch + ('a' - 'A'))
                                                    : static_cast<GUX_Keycode>(ch);
    }
    GUX_SetKeymap(0, keymap, GUX_NUM_SCANCODES);
}

void WIN_ResetDeadKeys(void)
{
    BYTE keyboardState[256];
    if (!GetKeyboardState(keyboardState)) {
        return;
    }
    const UINT sc = MapVirtualKeyW(VK_SPACE, MAPVK_VK_TO_VSC);
    if (sc == 0) {
        return;
    }
    WCHAR buffer[16];
    for (int tries = 0; tries < 5; ++tries) {
        if (ToUnicode(VK_SPACE, sc, keyboardState, buffer, 16, 0) > 0) {
            break; /* the dead key (if any) is used up */
        }
    }
}

void WIN_InitKeyboard(GUX_VideoDevice *_this)
{
    GUX_VideoData *data = static_cast<GUX_VideoData *>(_this->driverdata);
    IME_ResetState(data);

    WIN_UpdateKeymap();

    GUX_SetScancodeName(GUX_SCANCODE_APPLICATION, "Menu");
    GUX_SetScancodeName(GUX_SCANCODE_LGUI, "Left Windows");
    GUX_SetScancodeName(GUX_SCANCODE_RGUI, "Right Windows");

    /* The lock modifiers start as the system has them (Scroll Lock is not a modifier). */
    GUX_ToggleModState(KMOD_CAPS, (GetKeyState(VK_CAPITAL) & 0x0001) != 0 ? GUX_TRUE : GUX_FALSE);
    GUX_ToggleModState(KMOD_NUM, (GetKeyState(VK_NUMLOCK) & 0x0001) != 0 ? GUX_TRUE : GUX_FALSE);
}

void WIN_QuitKeyboard(GUX_VideoDevice *_this)
{
    GUX_VideoData *data = static_cast<GUX_VideoData *>(_this->driverdata);
    IME_Quit(data);
}

namespace {

/* The focus window's native handle, or null without a focus window. */
HWND FocusWindowHandle()
{
    GUX_Window *window = GUX_GetKeyboardFocus();
    if (!window || !window->driverdata) {
        return nullptr;
    }
    return static_cast<GUX_WindowData *>(window->driverdata)->hwnd;
}

} // namespace

void WIN_StartTextInput(GUX_VideoDevice *_this)
{
    WIN_ResetDeadKeys();
    const HWND hwnd = FocusWindowHandle();
    if (!hwnd) {
        return;
    }
    GUX_VideoData *videodata = static_cast<GUX_VideoData *>(_this->driverdata);
    if (!videodata->ime_initialized) {
        IME_Init(videodata, hwnd);
    }
    IME_Enable(videodata, hwnd);
}

void WIN_StopTextInput(GUX_VideoDevice *_this)
{
    WIN_ResetDeadKeys();
    const HWND hwnd = FocusWindowHandle();
    if (!hwnd) {
        return;
    }
    GUX_VideoData *videodata = static_cast<GUX_VideoData *>(_this->driverdata);
    if (!videodata->ime_initialized) {
        IME_Init(videodata, hwnd);
    }
    if (videodata->ime_hwnd_current) {
        IME_Disable(videodata, hwnd);
    }
}

void WIN_SetTextInputRect(GUX_VideoDevice *_this, GUX_Rect *rect)
{
    if (!rect) {
        GUX_InvalidParamError("rect");
        return;
    }
    GUX_VideoData *videodata = static_cast<GUX_VideoData *>(_this->driverdata);
    if (!videodata->ime_hwnd_current) {
        return;
    }
    HIMC himc = WIN_ime_api.ImmGetContext(videodata->ime_hwnd_current);
    if (!himc) {
        return;
    }
    COMPOSITIONFORM cf;
    GUX_memset(&cf, 0, sizeof(cf));
    cf.dwStyle = CFS_FORCE_POSITION;
    cf.ptCurrentPos.x = rect->x;
    cf.ptCurrentPos.y = rect->y;
    WIN_ime_api.ImmSetCompositionWindow(himc, &cf);
    WIN_ime_api.ImmReleaseContext(videodata->ime_hwnd_current, himc);
}

HRESULT WIN_CoInitialize(void)
{
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (hr == RPC_E_CHANGED_MODE) {
        hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    }
    /* S_FALSE: COM was already running on this thread, which is fine (and still counted). */
    if (hr == S_FALSE) {
        return S_OK;
    }
    return hr;
}
