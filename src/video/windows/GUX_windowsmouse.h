/* GUX_windowsmouse.h: the Windows driver's cursors, pointer warping, relative mode and capture through raw input. */
#ifndef GUX_windowsmouse_h_
#define GUX_windowsmouse_h_

#include "GUX_internal.h"
#include "video/GUX_sysvideo.h"
#include "events/GUX_mouse_c.h"

#include <windows.h>

/* The cursor the window procedure puts up over a client area (WM_SETCURSOR), null to show none. */
extern HCURSOR GUX_cursor;

/* Driver start and stop: install the mouse operations and the default arrow cursor; drop the
   raw-input registration whoever still holds it. */
void WIN_InitMouse(GUX_VideoDevice *_this);
void WIN_QuitMouse(GUX_VideoDevice *_this);

/* The operations WIN_InitMouse installs in the mouse record. */
GUX_Cursor *WIN_CreateCursor(GUX_Surface *surface, int hot_x, int hot_y); /* surface is ARGB8888 */
GUX_Cursor *WIN_CreateSystemCursor(GUX_SystemCursor id);
int WIN_ShowCursor(GUX_Cursor *cursor);
void WIN_FreeCursor(GUX_Cursor *cursor);
void WIN_WarpMouse(GUX_Window *window, int x, int y);
int WIN_WarpMouseGlobal(int x, int y);
int WIN_SetRelativeMouseMode(GUX_bool enabled);
int WIN_CaptureMouse(GUX_Window *window);
Uint32 WIN_GetGlobalMouseState(int *x, int *y);

/* How many users (relative mode, capture) hold the raw mouse registration now. */
int WIN_GetRawInputCount(void);

#endif /* GUX_windowsmouse_h_ */
