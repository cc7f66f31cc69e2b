/* GUX_windowsevents.h: the Windows driver's window class, message pump and window procedure. */
#ifndef GUX_windowsevents_h_
#define GUX_windowsevents_h_

#include "video/windows/GUX_windowswindow.h"
#include "events/GUX_mouse_c.h"

/* The registered class (GUX_RegisterApp): its UTF-16 name, style and module instance. */
extern LPWSTR GUX_Appname;
extern Uint32 GUX_Appstyle;
extern HINSTANCE GUX_Instance;

/* Windows 10 build 16299 or later (set when the class is registered): warping there does not
   reliably produce motion messages. */
extern GUX_bool isWin10FCUorNewer;

LRESULT CALLBACK WIN_WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void WIN_PumpEvents(GUX_VideoDevice *_this);

/* Whether a message stamped message_time was queued at or after pump_start (both tick counts,
   which wrap): the pump stops after the first such message. */
bool WIN_IsMessageFromPumpTime(DWORD message_time, DWORD pump_start);

/* The scancode of a WM_KEYDOWN/WM_KEYUP family message. */
GUX_Scancode WindowsScanCodeToGUXScanCode(LPARAM lParam, WPARAM wParam);

/* Mouse buttons as the window messages and raw input report them. */
void WIN_CheckWParamMouseButtons(WPARAM wParam, GUX_WindowData *data, GUX_MouseID mouseID);
void WIN_CheckWParamMouseButton(GUX_bool bwParamMousePressed, GUX_bool bGUXMousePressed, GUX_WindowData *data,
                                Uint8 button, GUX_MouseID mouseID);
void WIN_CheckAsyncMouseRelease(GUX_WindowData *data);

/* Turns one WM_CHAR code unit into UTF-8 in out (at least 5 bytes, terminated). A high
   surrogate is kept in *pending until its low half arrives; a low half without one, or a high
   half followed by anything but a low half, is dropped. Returns the number of bytes written. */
size_t WIN_CharUnitToUTF8(Uint32 unit, Uint16 *pending, char *out);
/* A whole code point (WM_UNICHAR) to UTF-8; surrogate values and values above U+10FFFF give
   nothing. Returns the number of bytes written (out: at least 5 bytes, terminated). */
size_t WIN_CodePointToUTF8(Uint32 ch, char *out);

#endif /* GUX_windowsevents_h_ */
