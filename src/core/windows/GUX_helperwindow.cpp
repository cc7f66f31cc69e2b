/* GUX_helperwindow.cpp: the hidden message-only window that device back ends need as the
   target of their notifications; it exists at most once. */
#include "GUX_internal.h"
#include "GUX_init_c.h"
#include "core/windows/GUX_helperwindow.h"
#include "core/windows/GUX_windows.h"

// Creation registers a window class and then makes the window from it; destruction undoes the two
// in reverse order. Both functions share this handle and the class atom, and skip a step whose
// value shows nothing to do, so a repeated call after success changes nothing.
HWND GUX_HelperWindow = nullptr;

namespace {
ATOM helper_window_class = 0;
} // namespace

int GUX_HelperWindowCreate(void)
{
    if (GUX_HelperWindow) {
        return 0;
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);

    WNDCLASSW wce;
    ZeroMemory(&wce, sizeof(wce));
    wce.lpfnWndProc = DefWindowProcW;
    wce.lpszClassName = GUX_HELPER_WINDOW_CLASS;
    wce.hInstance = instance;

    helper_window_class = RegisterClassW(&wce);
    // A class that is already registered is accepted, but the atom stays 0, so
    // GUX_HelperWindowDestroy will not unregister it.
    if (helper_window_class == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return WIN_SetError("Unable to create Helper Window Class");
    }

    GUX_HelperWindow = CreateWindowExW(0, GUX_HELPER_WINDOW_CLASS, GUX_HELPER_WINDOW_TITLE, WS_OVERLAPPED,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                       HWND_MESSAGE, nullptr, instance, nullptr);
    if (!GUX_HelperWindow) {
        const DWORD error = GetLastError();
        UnregisterClassW(GUX_HELPER_WINDOW_CLASS, instance);
        helper_window_class = 0;
        SetLastError(error); /* report the creation's failure, not the unregistering's */
        return WIN_SetError("Unable to create Helper Window");
    }
    return 0;
}

void GUX_HelperWindowDestroy(void)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);

    if (GUX_HelperWindow) {
        // The window goes first, because UnregisterClassW fails while a window of the class
        // exists. DestroyWindow works only on the thread that created the window; on failure the
        // handle is kept for another try.
        if (!DestroyWindow(GUX_HelperWindow)) {
            WIN_SetError("Unable to destroy Helper Window");
            return;
        }
        GUX_HelperWindow = nullptr;
    }
    if (helper_window_class) {
        if (!UnregisterClassW(GUX_HELPER_WINDOW_CLASS, instance)) {
            WIN_SetError("Unable to destroy Helper Window Class");
            return;
        }
        helper_window_class = 0;
    }
}
