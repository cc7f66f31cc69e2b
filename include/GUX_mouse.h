/* GUX_mouse.h: mouse state, relative mode, capture and cursors. */
#ifndef GUX_mouse_h_
#define GUX_mouse_h_

#include "GUX_stdinc.h"
#include "GUX_video.h"
#include "GUX_surface.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GUX_Cursor GUX_Cursor;

typedef enum
{
    GUX_SYSTEM_CURSOR_ARROW = 0,
    GUX_SYSTEM_CURSOR_IBEAM = 1,
    GUX_SYSTEM_CURSOR_WAIT = 2,
    GUX_SYSTEM_CURSOR_CROSSHAIR = 3,
    GUX_SYSTEM_CURSOR_WAITARROW = 4,
    GUX_SYSTEM_CURSOR_SIZENWSE = 5,
    GUX_SYSTEM_CURSOR_SIZENESW = 6,
    GUX_SYSTEM_CURSOR_SIZEWE = 7,
    GUX_SYSTEM_CURSOR_SIZENS = 8,
    GUX_SYSTEM_CURSOR_SIZEALL = 9,
    GUX_SYSTEM_CURSOR_NO = 10,
    GUX_SYSTEM_CURSOR_HAND = 11,
    GUX_NUM_SYSTEM_CURSORS
} GUX_SystemCursor;

typedef enum
{
    GUX_MOUSEWHEEL_NORMAL = 0,
    GUX_MOUSEWHEEL_FLIPPED = 1
} GUX_MouseWheelDirection;

/* Mouse id carried by events the operating system synthesised from touch input. */
#define GUX_TOUCH_MOUSEID ((Uint32)-1)

/* Button numbers, and their bits in the button state the getters return. */
#define GUX_BUTTON(X) (1u << ((X) - 1))
#define GUX_BUTTON_LEFT 1
#define GUX_BUTTON_MIDDLE 2
#define GUX_BUTTON_RIGHT 3
#define GUX_BUTTON_X1 4
#define GUX_BUTTON_X2 5
#define GUX_BUTTON_LMASK GUX_BUTTON(GUX_BUTTON_LEFT)
#define GUX_BUTTON_MMASK GUX_BUTTON(GUX_BUTTON_MIDDLE)
#define GUX_BUTTON_RMASK GUX_BUTTON(GUX_BUTTON_RIGHT)
#define GUX_BUTTON_X1MASK GUX_BUTTON(GUX_BUTTON_X1)
#define GUX_BUTTON_X2MASK GUX_BUTTON(GUX_BUTTON_X2)

extern GUX_DECLSPEC GUX_Window * GUXCALL GUX_GetMouseFocus(void);
/* Position in the focus window's client coordinates. */
extern GUX_DECLSPEC Uint32 GUXCALL GUX_GetMouseState(int *x, int *y);
/* Motion accumulated since the previous call, which resets it. */
extern GUX_DECLSPEC Uint32 GUXCALL GUX_GetRelativeMouseState(int *x, int *y);
extern GUX_DECLSPEC void GUXCALL GUX_WarpMouseInWindow(GUX_Window *window, int x, int y);
extern GUX_DECLSPEC int GUXCALL GUX_SetRelativeMouseMode(GUX_bool enabled);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_GetRelativeMouseMode(void);
/* data and mask: one bit per pixel, most significant bit first, rows of (w + 7) / 8 bytes. */
extern GUX_DECLSPEC GUX_Cursor * GUXCALL GUX_CreateCursor(const Uint8 *data, const Uint8 *mask, int w, int h, int hot_x, int hot_y);
extern GUX_DECLSPEC GUX_Cursor * GUXCALL GUX_CreateColorCursor(GUX_Surface *surface, int hot_x, int hot_y);
extern GUX_DECLSPEC GUX_Cursor * GUXCALL GUX_CreateSystemCursor(GUX_SystemCursor id);
extern GUX_DECLSPEC void GUXCALL GUX_SetCursor(GUX_Cursor *cursor);
extern GUX_DECLSPEC GUX_Cursor * GUXCALL GUX_GetCursor(void);
extern GUX_DECLSPEC GUX_Cursor * GUXCALL GUX_GetDefaultCursor(void);
extern GUX_DECLSPEC void GUXCALL GUX_FreeCursor(GUX_Cursor *cursor);
/* toggle: 1 show, 0 hide, negative only queries; returns the visibility before the call. */
extern GUX_DECLSPEC int GUXCALL GUX_ShowCursor(int toggle);
/* Screen coordinates. */
extern GUX_DECLSPEC int GUXCALL GUX_WarpMouseGlobal(int x, int y);
extern GUX_DECLSPEC int GUXCALL GUX_CaptureMouse(GUX_bool enabled);
extern GUX_DECLSPEC Uint32 GUXCALL GUX_GetGlobalMouseState(int *x, int *y);

#ifdef __cplusplus
}
#endif

#endif /* GUX_mouse_h_ */
