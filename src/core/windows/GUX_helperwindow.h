/* GUX_helperwindow.h: the hidden message-only window that joystick and haptic back ends
   attach device notifications to. */
#ifndef GUX_helperwindow_h_
#define GUX_helperwindow_h_

#include "GUX_internal.h"

#include <windows.h>

#define GUX_HELPER_WINDOW_CLASS L"GUXHelperWindowInputCatcher"
#define GUX_HELPER_WINDOW_TITLE L"GUXHelperWindowInputMsgWindow"

/* Null until GUX_HelperWindowCreate succeeds (GUX_init_c.h). */
extern HWND GUX_HelperWindow;

#endif /* GUX_helperwindow_h_ */
