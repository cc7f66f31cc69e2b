/* GUX_mouse_c.h: the mouse record and the entry points through which the video core and the platform layer feed it. */
#ifndef GUX_mouse_c_h_
#define GUX_mouse_c_h_

#include "GUX_internal.h"

typedef Uint32 GUX_MouseID;

/* Created by the driver; the mouse module links the cursors it hands out. */
struct GUX_Cursor
{
    struct GUX_Cursor *next;
    void *driverdata; /* the driver's cursor handle */
};

/* One per button number: what the last press of that button looked like. */
typedef struct GUX_MouseClickState
{
    int last_x, last_y;
    Uint32 last_timestamp;
    Uint8 click_count;
} GUX_MouseClickState;

/* The single system mouse. The driver fills the operations it has (null otherwise),
   mouseID and the default cursor after GUX_MouseInit; everything else is this module's. The
   record has no lock: it changes on the pumping thread and in the application's calls. */
typedef struct GUX_Mouse
{
    GUX_Cursor *(*CreateCursor)(GUX_Surface *surface, int hot_x, int hot_y); /* surface is ARGB8888 */
    GUX_Cursor *(*CreateSystemCursor)(GUX_SystemCursor id);
    int (*ShowCursor)(GUX_Cursor *cursor); /* null hides the cursor */
    void (*MoveCursor)(GUX_Cursor *cursor);
    void (*FreeCursor)(GUX_Cursor *cursor);
    void (*WarpMouse)(GUX_Window *window, int x, int y);
    int (*WarpMouseGlobal)(int x, int y);
    int (*SetRelativeMouseMode)(GUX_bool enabled);
    int (*CaptureMouse)(GUX_Window *window); /* null releases */
    Uint32 (*GetGlobalMouseState)(int *x, int *y);

    GUX_MouseID mouseID;
    GUX_Window *focus;
    int x, y;           /* in the focus window's client coordinates */
    int xdelta, ydelta; /* since the last GUX_GetRelativeMouseState */
    int last_x, last_y; /* the last report (unclamped after an absolute one) */
    float accumulated_wheel_x, accumulated_wheel_y;
    Uint32 buttonstate; /* bit (button - 1) per button down */
    GUX_bool has_position; /* false until the first motion after a focus change */
    GUX_bool relative_mode;
    GUX_bool relative_mode_warp; /* relative mode done by warping to the window centre */
    float normal_speed_scale, relative_speed_scale;
    float scale_accum_x, scale_accum_y;
    Uint32 double_click_time; /* ms */
    int double_click_radius;  /* pixels */
    GUX_bool touch_mouse_events;
    int num_clickstates;
    GUX_MouseClickState *clickstate;
    GUX_Cursor *cursors; /* created through this module, newest first */
    GUX_Cursor *def_cursor;
    GUX_Cursor *cur_cursor;
    GUX_bool cursor_shown;
    void *driverdata;
} GUX_Mouse;

/* The video core's start and stop of the mouse state. GUX_MouseInit returns 0. */
int GUX_MouseInit(void);
void GUX_MouseQuit(void);

GUX_Mouse *GUX_GetMouse(void);

/* Sends the leave and enter window events as the focus moves. */
void GUX_SetMouseFocus(GUX_Window *window);
/* Makes the cursor current too when none is. */
void GUX_SetDefaultCursor(GUX_Cursor *cursor);
/* The platform's double-click time, used while GUX_MOUSE_DOUBLE_CLICK_TIME is unset (500 ms
   until a driver says otherwise; GUX_MouseInit restores that). */
void GUX_SetDefaultDoubleClickTime(Uint32 ms);

/* Each returns 1 when an event was queued and 0 otherwise. relative: x and y are motion, not a
   position. Button numbers run from 1 to 32; others are dropped. */
int GUX_SendMouseMotion(GUX_Window *window, GUX_MouseID mouseID, int relative, int x, int y);
int GUX_SendMouseButton(GUX_Window *window, GUX_MouseID mouseID, Uint8 state, Uint8 button);
/* As GUX_SendMouseButton, but a clicks of 0 or more is the count the event carries (up to
   255) in place of the one this module keeps; a negative clicks counts as usual. */
int GUX_SendMouseButtonClicks(GUX_Window *window, GUX_MouseID mouseID, Uint8 state, Uint8 button, int clicks);
int GUX_SendMouseWheel(GUX_Window *window, GUX_MouseID mouseID, float x, float y, GUX_MouseWheelDirection direction);

#endif /* GUX_mouse_c_h_ */
