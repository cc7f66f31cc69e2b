/* GUX_mouse.cpp: the mouse state (focus, position, buttons, click counts, wheel), relative
   mode, capture, cursors and their visibility, and the mouse events built from driver reports. */
#include "GUX_internal.h"

#include <bit>
#include <cfloat>
#include <cmath>

#include "events/GUX_events_c.h"
#include "events/GUX_mouse_c.h"
#include "events/GUX_windowevents_c.h"
#include "video/GUX_sysvideo.h"

namespace {

GUX_Mouse GUX_mouse;

/* The double-click time the hint falls back to; a driver may replace it with the system's. */
constexpr Uint32 GUX_DEFAULT_DOUBLE_CLICK_TIME = 500;
constexpr int GUX_DEFAULT_DOUBLE_CLICK_RADIUS = 32;
Uint32 GUX_system_double_click_time = GUX_DEFAULT_DOUBLE_CLICK_TIME;

/* Button numbers that have a bit in buttonstate: a larger shift would be undefined. */
constexpr unsigned GUX_MAX_MOUSE_BUTTON = 32;

/* Float to int without the undefined conversion of values int cannot hold: NaN gives 0,
   anything beyond the range gives its end. *saturated tells the caller the remainder it keeps
   is meaningless. */
int GUX_FloatToInt(float value, bool *saturated)
{
    *saturated = true;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0f) {
        return 2147483647;
    }
    if (value < -2147483648.0f) {
        return -2147483647 - 1;
    }
    *saturated = false;
    return static_cast<int>(value);
}

/* Driver coordinates are arbitrary ints; keep sums and differences inside int. */
int GUX_ClampToInt(Sint64 value)
{
    if (value > 2147483647) {
        return 2147483647;
    }
    if (value < -2147483647 - 1) {
        return -2147483647 - 1;
    }
    return static_cast<int>(value);
}

int GUX_AddInt(int a, int b)
{
    return GUX_ClampToInt(static_cast<Sint64>(a) + b);
}

int GUX_SubInt(int a, int b)
{
    return GUX_ClampToInt(static_cast<Sint64>(a) - b);
}

Uint32 GUX_WindowIDOf(GUX_Window *window)
{
    return window ? window->id : 0;
}

bool GUX_EventEnabled(Uint32 type)
{
    return GUX_EventState(type, GUX_QUERY) == GUX_ENABLE;
}

int GUX_Post(GUX_Event &event)
{
    return GUX_PushEvent(&event) > 0 ? 1 : 0;
}

bool GUX_IsLinkedCursor(const GUX_Cursor *cursor)
{
    for (const GUX_Cursor *found = GUX_mouse.cursors; found; found = found->next) {
        if (found == cursor) {
            return true;
        }
    }
    return false;
}

/* ---- hints ---- */

void GUXCALL GUX_MouseDoubleClickTimeChanged(void *userdata, const char *name, const char *oldValue, const char *hint)
{
    GUX_Mouse *mouse = static_cast<GUX_Mouse *>(userdata);
    if (hint && *hint) {
        mouse->double_click_time = static_cast<Uint32>(GUX_atoi(hint));
    } else {
        mouse->double_click_time = GUX_system_double_click_time;
    }
}

void GUXCALL GUX_MouseDoubleClickRadiusChanged(void *userdata, const char *name, const char *oldValue, const char *hint)
{
    GUX_Mouse *mouse = static_cast<GUX_Mouse *>(userdata);
    if (hint && *hint) {
        mouse->double_click_radius = GUX_atoi(hint);
    } else {
        mouse->double_click_radius = GUX_DEFAULT_DOUBLE_CLICK_RADIUS;
    }
}

/* A scale that is not a finite single-precision number would poison the accumulators (an
   infinite or NaN remainder never drains): such a value counts as unset. */
float GUX_ParseSpeedScale(const char *hint)
{
    if (!hint || !*hint) {
        return 1.0f;
    }
    const double value = GUX_atof(hint);
    if (!std::isfinite(value) || GUX_fabs(value) > static_cast<double>(FLT_MAX)) {
        return 1.0f;
    }
    return static_cast<float>(value);
}

void GUXCALL GUX_MouseNormalSpeedScaleChanged(void *userdata, const char *name, const char *oldValue, const char *hint)
{
    static_cast<GUX_Mouse *>(userdata)->normal_speed_scale = GUX_ParseSpeedScale(hint);
}

void GUXCALL GUX_MouseRelativeSpeedScaleChanged(void *userdata, const char *name, const char *oldValue, const char *hint)
{
    static_cast<GUX_Mouse *>(userdata)->relative_speed_scale = GUX_ParseSpeedScale(hint);
}

void GUXCALL GUX_TouchMouseEventsChanged(void *userdata, const char *name, const char *oldValue, const char *hint)
{
    GUX_Mouse *mouse = static_cast<GUX_Mouse *>(userdata);
    mouse->touch_mouse_events = (hint && (*hint == '0' || GUX_strcasecmp(hint, "false") == 0)) ? GUX_FALSE : GUX_TRUE;
}

struct GUX_MouseHint
{
    const char *name;
    GUX_HintCallback callback;
};

constexpr GUX_MouseHint GUX_mouse_hints[] = {
    {GUX_HINT_MOUSE_DOUBLE_CLICK_TIME, GUX_MouseDoubleClickTimeChanged},
    {GUX_HINT_MOUSE_DOUBLE_CLICK_RADIUS, GUX_MouseDoubleClickRadiusChanged},
    {GUX_HINT_MOUSE_NORMAL_SPEED_SCALE, GUX_MouseNormalSpeedScaleChanged},
    {GUX_HINT_MOUSE_RELATIVE_SPEED_SCALE, GUX_MouseRelativeSpeedScaleChanged},
    {GUX_HINT_TOUCH_MOUSE_EVENTS, GUX_TouchMouseEventsChanged},
};

/* ---- motion ---- */

/* Scales one axis of relative motion, carrying the fraction to the next report. */
int GUX_ScaleMotion(int value, float scale, float *accum)
{
    *accum += scale * static_cast<float>(value);
    const float whole = (*accum >= 0.0f) ? GUX_floorf(*accum) : GUX_ceilf(*accum);
    bool saturated;
    const int motion = GUX_FloatToInt(whole, &saturated);
    if (saturated) {
        *accum = 0.0f;
    } else {
        *accum -= whole;
    }
    return motion;
}

int GUX_PrivateSendMouseMotion(GUX_Window *window, GUX_MouseID mouseID, int relative, int x, int y);

/* Whether (x, y) lies in the window, moving the focus to match. A focus change makes a motion
   report of its own; *posted (when given) is set to 1 if that one was queued. */
bool GUX_UpdateMouseFocus(GUX_Window *window, int x, int y, int *posted = nullptr)
{
    int queued = 0;
    GUX_Mouse &mouse = GUX_mouse;
    bool inside = true;

    if ((window->flags & GUX_WINDOW_MOUSE_CAPTURE) == 0) {
        if (x < 0 || y < 0 || x >= window->w || y >= window->h) {
            inside = false;
        }
    }

    if (!inside) {
        if (window == mouse.focus) {
            queued = GUX_PrivateSendMouseMotion(window, mouse.mouseID, 0, x, y);
            GUX_SetMouseFocus(nullptr);
        }
        if (posted) {
            *posted = queued;
        }
        return false;
    }

    if (window != mouse.focus) {
        GUX_SetMouseFocus(window);
        queued = GUX_PrivateSendMouseMotion(window, mouse.mouseID, 0, x, y);
    }
    if (posted) {
        *posted = queued;
    }
    return true;
}

int GUX_PrivateSendMouseMotion(GUX_Window *window, GUX_MouseID mouseID, int relative, int x, int y)
{
    GUX_Mouse &mouse = GUX_mouse;

    if (mouseID == GUX_TOUCH_MOUSEID && !mouse.touch_mouse_events) {
        return 0;
    }

    if (mouse.relative_mode_warp && mouseID != GUX_TOUCH_MOUSEID) {
        GUX_Window *target = window ? window : mouse.focus;
        if (target) {
            const int center_x = target->w / 2;
            const int center_y = target->h / 2;
            /* Only a position can be the echo of our own warp; a relative report that happens
               to equal the centre is real motion. */
            if (!relative && x == center_x && y == center_y) {
                mouse.last_x = center_x;
                mouse.last_y = center_y;
                return 0;
            }
            GUX_WarpMouseInWindow(target, center_x, center_y);
        }
    }

    int xrel, yrel;
    int new_x, new_y;
    if (relative) {
        const float scale = mouse.relative_mode ? mouse.relative_speed_scale : mouse.normal_speed_scale;
        if (scale != 1.0f) {
            x = GUX_ScaleMotion(x, scale, &mouse.scale_accum_x);
            y = GUX_ScaleMotion(y, scale, &mouse.scale_accum_y);
        }
        xrel = x;
        yrel = y;
        new_x = GUX_AddInt(mouse.last_x, xrel);
        new_y = GUX_AddInt(mouse.last_y, yrel);
    } else {
        new_x = x;
        new_y = y;
        xrel = GUX_SubInt(x, mouse.last_x);
        yrel = GUX_SubInt(y, mouse.last_y);
    }

    if (xrel == 0 && yrel == 0) {
        return 0;
    }

    if (!mouse.has_position) {
        mouse.has_position = GUX_TRUE;
        xrel = 0;
        yrel = 0;
    } else if (mouseID == GUX_TOUCH_MOUSEID && mouse.buttonstate == 0) {
        xrel = 0;
        yrel = 0;
    }

    if (mouse.relative_mode) {
        mouse.x = GUX_AddInt(mouse.x, xrel);
        mouse.y = GUX_AddInt(mouse.y, yrel);
    } else {
        mouse.x = new_x;
        mouse.y = new_y;
    }

    /* Clamp to the window the report is for: the focus may be another window, or none. */
    if (window && (window->flags & GUX_WINDOW_MOUSE_CAPTURE) == 0) {
        if (mouse.x > window->w - 1) {
            mouse.x = window->w - 1;
        }
        if (mouse.x < 0) {
            mouse.x = 0;
        }
        if (mouse.y > window->h - 1) {
            mouse.y = window->h - 1;
        }
        if (mouse.y < 0) {
            mouse.y = 0;
        }
    }

    mouse.xdelta = GUX_AddInt(mouse.xdelta, xrel);
    mouse.ydelta = GUX_AddInt(mouse.ydelta, yrel);

    if (mouse.cursor_shown && !mouse.relative_mode && mouse.MoveCursor && mouse.cur_cursor) {
        mouse.MoveCursor(mouse.cur_cursor);
    }

    int posted = 0;
    if (GUX_EventEnabled(GUX_MOUSEMOTION)) {
        GUX_Event event;
        GUX_memset(&event, 0, sizeof(event));
        event.motion.type = GUX_MOUSEMOTION;
        event.motion.windowID = GUX_WindowIDOf(mouse.focus);
        event.motion.which = mouseID;
        event.motion.state = mouse.buttonstate;
        event.motion.x = mouse.x;
        event.motion.y = mouse.y;
        event.motion.xrel = xrel;
        event.motion.yrel = yrel;
        posted = GUX_Post(event);
    }

    if (relative) {
        mouse.last_x = mouse.x;
        mouse.last_y = mouse.y;
    } else {
        mouse.last_x = new_x;
        mouse.last_y = new_y;
    }
    return posted;
}

/* The click record of a button, grown on demand; null when it cannot grow. */
GUX_MouseClickState *GUX_GetMouseClickState(unsigned button)
{
    GUX_Mouse &mouse = GUX_mouse;
    if (button >= static_cast<unsigned>(mouse.num_clickstates)) {
        const int count = static_cast<int>(button) + 1;
        void *grown = GUX_realloc(mouse.clickstate, sizeof(GUX_MouseClickState) * count);
        if (!grown) {
            return nullptr;
        }
        mouse.clickstate = static_cast<GUX_MouseClickState *>(grown);
        GUX_memset(&mouse.clickstate[mouse.num_clickstates], 0,
                   sizeof(GUX_MouseClickState) * (count - mouse.num_clickstates));
        mouse.num_clickstates = count;
    }
    return &mouse.clickstate[button];
}

/* The cursor to show now: hidden while relative mode is on or the cursor is switched off. */
void GUX_RefreshCursor(GUX_Cursor *cursor)
{
    GUX_Mouse &mouse = GUX_mouse;
    if (!mouse.ShowCursor) {
        return;
    }
    if (cursor && mouse.cursor_shown && !mouse.relative_mode) {
        mouse.ShowCursor(cursor);
    } else {
        mouse.ShowCursor(nullptr);
    }
}

} // namespace

/* ---- the video core's and platform layer's entry points ---- */

int GUX_MouseInit(void)
{
    GUX_Mouse &mouse = GUX_mouse;
    mouse = GUX_Mouse{};
    GUX_system_double_click_time = GUX_DEFAULT_DOUBLE_CLICK_TIME;

    for (const GUX_MouseHint &hint : GUX_mouse_hints) {
        GUX_AddHintCallback(hint.name, hint.callback, &mouse);
    }
    mouse.cursor_shown = GUX_TRUE;
    return 0;
}

void GUX_MouseQuit(void)
{
    GUX_Mouse &mouse = GUX_mouse;

    if (mouse.CaptureMouse) {
        GUX_CaptureMouse(GUX_FALSE);
    }
    GUX_SetRelativeMouseMode(GUX_FALSE);
    GUX_ShowCursor(1);

    GUX_Cursor *cursor = mouse.cursors;
    while (cursor) {
        GUX_Cursor *next = cursor->next;
        if (cursor != mouse.def_cursor) {
            GUX_FreeCursor(cursor);
        }
        cursor = next;
    }
    mouse.cursors = nullptr;

    if (mouse.def_cursor && mouse.FreeCursor) {
        mouse.FreeCursor(mouse.def_cursor);
    }
    mouse.def_cursor = nullptr;
    /* The current cursor was one of those just freed (or the default): forget it too, so that
       GUX_GetCursor does not hand out a dangling pointer once video has stopped. */
    mouse.cur_cursor = nullptr;

    GUX_free(mouse.clickstate);
    mouse.clickstate = nullptr;
    mouse.num_clickstates = 0;

    for (const GUX_MouseHint &hint : GUX_mouse_hints) {
        GUX_DelHintCallback(hint.name, hint.callback, &mouse);
    }

    /* The driver's operations and data die with the driver, and the windows with video. */
    mouse = GUX_Mouse{};
}

GUX_Mouse *GUX_GetMouse(void)
{
    return &GUX_mouse;
}

void GUX_SetDefaultDoubleClickTime(Uint32 ms)
{
    GUX_system_double_click_time = ms;
    const char *hint = GUX_GetHint(GUX_HINT_MOUSE_DOUBLE_CLICK_TIME);
    if (!hint || !*hint) {
        GUX_mouse.double_click_time = ms;
    }
}

void GUX_SetDefaultCursor(GUX_Cursor *cursor)
{
    GUX_Mouse &mouse = GUX_mouse;
    mouse.def_cursor = cursor;
    if (!mouse.cur_cursor) {
        GUX_SetCursor(cursor);
    }
}

void GUX_SetMouseFocus(GUX_Window *window)
{
    GUX_Mouse &mouse = GUX_mouse;
    if (mouse.focus == window) {
        return;
    }
    if (mouse.focus) {
        GUX_SendWindowEvent(mouse.focus, GUX_WINDOWEVENT_LEAVE, 0, 0);
    }
    mouse.focus = window;
    mouse.has_position = GUX_FALSE;
    if (window) {
        GUX_SendWindowEvent(window, GUX_WINDOWEVENT_ENTER, 0, 0);
    }
    GUX_SetCursor(nullptr);
}

int GUX_SendMouseMotion(GUX_Window *window, GUX_MouseID mouseID, int relative, int x, int y)
{
    /* Entering or leaving, the focus change carries the report's motion event and what
       follows finds no motion left: the report still posted an event. */
    int posted = 0;
    if (window && !relative && !GUX_UpdateMouseFocus(window, x, y, &posted)) {
        return posted;
    }
    return GUX_PrivateSendMouseMotion(window, mouseID, relative, x, y) | posted;
}

int GUX_SendMouseButtonClicks(GUX_Window *window, GUX_MouseID mouseID, Uint8 state, Uint8 button, int clicks)
{
    GUX_Mouse &mouse = GUX_mouse;

    if (mouseID == GUX_TOUCH_MOUSEID && !mouse.touch_mouse_events) {
        return 0;
    }
    if (state != GUX_PRESSED && state != GUX_RELEASED) {
        return 0;
    }
    if (button == 0 || button > GUX_MAX_MOUSE_BUTTON) {
        return 0;
    }

    const Uint32 bit = GUX_BUTTON(button);
    const Uint32 buttonstate = (state == GUX_PRESSED) ? (mouse.buttonstate | bit) : (mouse.buttonstate & ~bit);

    if (state == GUX_PRESSED && window) {
        GUX_UpdateMouseFocus(window, mouse.x, mouse.y);
    }

    if (buttonstate == mouse.buttonstate) {
        return 0;
    }
    mouse.buttonstate = buttonstate;

    Uint8 count = 1;
    if (GUX_MouseClickState *click = GUX_GetMouseClickState(button)) {
        if (state == GUX_PRESSED) {
            const Uint32 now = GUX_GetTicks();
            const bool expired = static_cast<Sint32>(now - (click->last_timestamp + mouse.double_click_time)) >= 0;
            const Sint64 dx = static_cast<Sint64>(mouse.x) - click->last_x;
            const Sint64 dy = static_cast<Sint64>(mouse.y) - click->last_y;
            const Sint64 radius = mouse.double_click_radius;
            if (expired || dx > radius || -dx > radius || dy > radius || -dy > radius) {
                click->click_count = 0;
            }
            click->last_timestamp = now;
            click->last_x = mouse.x;
            click->last_y = mouse.y;
            if (click->click_count < 255) {
                ++click->click_count;
            }
        }
        count = click->click_count;
    }
    if (clicks >= 0) {
        count = static_cast<Uint8>(clicks > 255 ? 255 : clicks);
    }

    int posted = 0;
    const Uint32 type = (state == GUX_PRESSED) ? GUX_MOUSEBUTTONDOWN : GUX_MOUSEBUTTONUP;
    if (GUX_EventEnabled(type)) {
        GUX_Event event;
        GUX_memset(&event, 0, sizeof(event));
        event.button.type = type;
        event.button.windowID = GUX_WindowIDOf(mouse.focus);
        event.button.which = mouseID;
        event.button.button = button;
        event.button.state = state;
        event.button.clicks = count;
        event.button.x = mouse.x;
        event.button.y = mouse.y;
        posted = GUX_Post(event);
    }

    /* After posting, so that a release outside the window still reaches the application
       before the leave. */
    if (state == GUX_RELEASED && window) {
        GUX_UpdateMouseFocus(window, mouse.x, mouse.y);
    }
    return posted;
}

int GUX_SendMouseButton(GUX_Window *window, GUX_MouseID mouseID, Uint8 state, Uint8 button)
{
    return GUX_SendMouseButtonClicks(window, mouseID, state, button, -1);
}

int GUX_SendMouseWheel(GUX_Window *window, GUX_MouseID mouseID, float x, float y, GUX_MouseWheelDirection direction)
{
    GUX_Mouse &mouse = GUX_mouse;

    if (window) {
        GUX_SetMouseFocus(window);
    }
    if (x == 0.0f && y == 0.0f) {
        return 0;
    }
    /* A NaN or infinity would stay in the accumulator for good. */
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return 0;
    }

    auto whole_steps = [](float value, float *accumulated) {
        *accumulated += value;
        float whole = 0.0f;
        if (*accumulated > 0.0f) {
            whole = GUX_floorf(*accumulated);
        } else if (*accumulated < 0.0f) {
            whole = GUX_ceilf(*accumulated);
        }
        bool saturated;
        const int steps = GUX_FloatToInt(whole, &saturated);
        if (saturated) {
            *accumulated = 0.0f;
        } else {
            *accumulated -= whole;
        }
        return steps;
    };
    const int steps_x = whole_steps(x, &mouse.accumulated_wheel_x);
    const int steps_y = whole_steps(y, &mouse.accumulated_wheel_y);

    if (!GUX_EventEnabled(GUX_MOUSEWHEEL)) {
        return 0;
    }
    GUX_Event event;
    GUX_memset(&event, 0, sizeof(event));
    event.wheel.type = GUX_MOUSEWHEEL;
    event.wheel.windowID = GUX_WindowIDOf(mouse.focus);
    event.wheel.which = mouseID;
    event.wheel.x = steps_x;
    event.wheel.y = steps_y;
    static_assert(sizeof(GUX_MouseWheelDirection) == sizeof(Uint32));
    event.wheel.direction = std::bit_cast<Uint32>(direction);
    return GUX_Post(event);
}

/* ---- public functions ---- */

GUX_Window *GUX_GetMouseFocus(void)
{
    return GUX_mouse.focus;
}

Uint32 GUX_GetMouseState(int *x, int *y)
{
    const GUX_Mouse &mouse = GUX_mouse;
    if (x) {
        *x = mouse.x;
    }
    if (y) {
        *y = mouse.y;
    }
    return mouse.buttonstate;
}

Uint32 GUX_GetGlobalMouseState(int *x, int *y)
{
    const GUX_Mouse &mouse = GUX_mouse;
    int local_x, local_y;
    if (!x) {
        x = &local_x;
    }
    if (!y) {
        y = &local_y;
    }
    *x = 0;
    *y = 0;
    if (!mouse.GetGlobalMouseState) {
        return 0;
    }
    return mouse.GetGlobalMouseState(x, y);
}

Uint32 GUX_GetRelativeMouseState(int *x, int *y)
{
    GUX_Mouse &mouse = GUX_mouse;
    if (x) {
        *x = mouse.xdelta;
    }
    if (y) {
        *y = mouse.ydelta;
    }
    mouse.xdelta = 0;
    mouse.ydelta = 0;
    return mouse.buttonstate;
}

void GUX_WarpMouseInWindow(GUX_Window *window, int x, int y)
{
    GUX_Mouse &mouse = GUX_mouse;
    if (!window) {
        window = mouse.focus;
    }
    if (!window) {
        return;
    }
    if (mouse.WarpMouse) {
        mouse.WarpMouse(window, x, y);
    } else {
        GUX_SendMouseMotion(window, mouse.mouseID, 0, x, y);
    }
}

int GUX_WarpMouseGlobal(int x, int y)
{
    if (!GUX_mouse.WarpMouseGlobal) {
        return GUX_Unsupported();
    }
    return GUX_mouse.WarpMouseGlobal(x, y);
}

int GUX_SetRelativeMouseMode(GUX_bool enabled)
{
    GUX_Mouse &mouse = GUX_mouse;
    const GUX_bool on = enabled ? GUX_TRUE : GUX_FALSE;

    if (on == mouse.relative_mode) {
        return 0;
    }

    GUX_Window *keyboard_focus = GUX_GetKeyboardFocus();
    if (on && keyboard_focus) {
        /* Start from the centre, so the first motions cannot click through to whatever lies
           beside the window. */
        GUX_SetMouseFocus(keyboard_focus);
        GUX_WarpMouseInWindow(keyboard_focus, keyboard_focus->w / 2, keyboard_focus->h / 2);
    }

    if (!on && mouse.relative_mode_warp) {
        mouse.relative_mode_warp = GUX_FALSE;
    } else if (on && (!mouse.SetRelativeMouseMode || GUX_GetHintBoolean(GUX_HINT_MOUSE_RELATIVE_MODE_WARP, GUX_FALSE))) {
        mouse.relative_mode_warp = GUX_TRUE;
    } else if (mouse.SetRelativeMouseMode && mouse.SetRelativeMouseMode(on) < 0) {
        if (on) {
            if (!mouse.WarpMouse) {
                return GUX_SetError("No relative mode implementation available");
            }
            mouse.relative_mode_warp = GUX_TRUE;
        }
    }

    mouse.relative_mode = on;
    mouse.scale_accum_x = 0.0f;
    mouse.scale_accum_y = 0.0f;

    if (mouse.focus) {
        GUX_UpdateWindowGrab(mouse.focus);
        if (!on) {
            GUX_WarpMouseInWindow(mouse.focus, mouse.x, mouse.y);
        }
    }

    /* Motion queued before the switch is in the other mode's terms. */
    GUX_FlushEvent(GUX_MOUSEMOTION);
    GUX_SetCursor(nullptr);
    return 0;
}

GUX_bool GUX_GetRelativeMouseMode(void)
{
    return GUX_mouse.relative_mode;
}

int GUX_CaptureMouse(GUX_bool enabled)
{
    GUX_Mouse &mouse = GUX_mouse;
    if (!mouse.CaptureMouse) {
        return GUX_Unsupported();
    }

    GUX_Window *window = GUX_GetKeyboardFocus();
    const bool captured = window && (window->flags & GUX_WINDOW_MOUSE_CAPTURE) != 0;
    if (captured == (enabled != GUX_FALSE)) {
        return 0;
    }

    if (enabled) {
        if (!window) {
            return GUX_SetError("No window has focus");
        }
        if (mouse.CaptureMouse(window) < 0) {
            return -1;
        }
        window->flags |= GUX_WINDOW_MOUSE_CAPTURE;
    } else {
        if (mouse.CaptureMouse(nullptr) < 0) {
            return -1;
        }
        window->flags &= ~static_cast<Uint32>(GUX_WINDOW_MOUSE_CAPTURE);
    }
    return 0;
}

GUX_Cursor *GUX_CreateCursor(const Uint8 *data, const Uint8 *mask, int w, int h, int hot_x, int hot_y)
{
    if (!data) {
        GUX_InvalidParamError("data");
        return nullptr;
    }
    if (!mask) {
        GUX_InvalidParamError("mask");
        return nullptr;
    }
    if (w < 0 || w > 0x7FFFFFF8) {
        GUX_InvalidParamError("w");
        return nullptr;
    }

    /* Bits come in whole bytes, so the image is as wide as the bytes cover. */
    const int width = (w + 7) & ~7;
    GUX_Surface *surface = GUX_CreateRGBSurfaceWithFormat(0, width, h, 32, GUX_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return nullptr;
    }
    const int row_bytes = width / 8;
    for (int row = 0; row < h; ++row) {
        Uint32 *pixel = reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(surface->pixels) + static_cast<size_t>(row) * surface->pitch);
        const Uint8 *data_row = data + static_cast<size_t>(row) * row_bytes;
        const Uint8 *mask_row = mask + static_cast<size_t>(row) * row_bytes;
        for (int column = 0; column < width; ++column) {
            const Uint8 bit = static_cast<Uint8>(0x80 >> (column & 7));
            const bool black = (data_row[column / 8] & bit) != 0;
            const bool opaque = (mask_row[column / 8] & bit) != 0;
            if (black) {
                *pixel++ = 0xFF000000u;
            } else {
                *pixel++ = opaque ? 0xFFFFFFFFu : 0x00000000u;
            }
        }
    }

    GUX_Cursor *cursor = GUX_CreateColorCursor(surface, hot_x, hot_y);
    GUX_FreeSurface(surface);
    return cursor;
}

GUX_Cursor *GUX_CreateColorCursor(GUX_Surface *surface, int hot_x, int hot_y)
{
    GUX_Mouse &mouse = GUX_mouse;
    if (!surface) {
        GUX_SetError("Passed NULL cursor surface");
        return nullptr;
    }
    if (!mouse.CreateCursor) {
        GUX_SetError("Cursors are not currently supported");
        return nullptr;
    }
    if (hot_x < 0 || hot_y < 0 || hot_x >= surface->w || hot_y >= surface->h) {
        GUX_SetError("Cursor hot spot doesn't lie within cursor");
        return nullptr;
    }

    GUX_Surface *temp = nullptr;
    if (!surface->format || surface->format->format != GUX_PIXELFORMAT_ARGB8888) {
        temp = GUX_ConvertSurfaceFormat(surface, GUX_PIXELFORMAT_ARGB8888, 0);
        if (!temp) {
            return nullptr;
        }
        surface = temp;
    }

    GUX_Cursor *cursor = mouse.CreateCursor(surface, hot_x, hot_y);
    if (cursor) {
        cursor->next = mouse.cursors;
        mouse.cursors = cursor;
    }
    GUX_FreeSurface(temp);
    return cursor;
}

GUX_Cursor *GUX_CreateSystemCursor(GUX_SystemCursor id)
{
    GUX_Mouse &mouse = GUX_mouse;
    /* Read through its bytes: an application may pass any integer, which must not be loaded as
       the enumeration, nor reach the driver's name table. */
    static_assert(sizeof(GUX_SystemCursor) == sizeof(int));
    const int index = std::bit_cast<int>(id);
    if (index < 0 || index >= GUX_NUM_SYSTEM_CURSORS) {
        GUX_InvalidParamError("id");
        return nullptr;
    }
    if (!mouse.CreateSystemCursor) {
        GUX_SetError("CreateSystemCursor is not currently supported");
        return nullptr;
    }
    GUX_Cursor *cursor = mouse.CreateSystemCursor(id);
    if (cursor) {
        cursor->next = mouse.cursors;
        mouse.cursors = cursor;
    }
    return cursor;
}

void GUX_SetCursor(GUX_Cursor *cursor)
{
    GUX_Mouse &mouse = GUX_mouse;
    if (cursor) {
        if (cursor != mouse.def_cursor && !GUX_IsLinkedCursor(cursor)) {
            GUX_SetError("Cursor not associated with the current mouse");
            return;
        }
        mouse.cur_cursor = cursor;
    } else {
        cursor = mouse.focus ? mouse.cur_cursor : mouse.def_cursor;
    }
    GUX_RefreshCursor(cursor);
}

GUX_Cursor *GUX_GetCursor(void)
{
    return GUX_mouse.cur_cursor;
}

GUX_Cursor *GUX_GetDefaultCursor(void)
{
    return GUX_mouse.def_cursor;
}

void GUX_FreeCursor(GUX_Cursor *cursor)
{
    GUX_Mouse &mouse = GUX_mouse;
    if (!cursor || cursor == mouse.def_cursor) {
        return;
    }
    if (cursor == mouse.cur_cursor) {
        /* Assigned here as well: without a default, GUX_SetCursor(null) would only refresh
           and leave the cursor being freed current. */
        mouse.cur_cursor = mouse.def_cursor;
        GUX_SetCursor(mouse.def_cursor);
    }
    for (GUX_Cursor **link = &mouse.cursors; *link; link = &(*link)->next) {
        if (*link == cursor) {
            *link = cursor->next;
            if (mouse.FreeCursor) {
                mouse.FreeCursor(cursor);
            }
            return;
        }
    }
}

int GUX_ShowCursor(int toggle)
{
    GUX_Mouse &mouse = GUX_mouse;
    const GUX_bool shown = mouse.cursor_shown;
    if (toggle >= 0) {
        mouse.cursor_shown = toggle ? GUX_TRUE : GUX_FALSE;
        if (mouse.cursor_shown != shown) {
            GUX_SetCursor(nullptr);
        }
    }
    return shown ? 1 : 0;
}
