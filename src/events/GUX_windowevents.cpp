/* GUX_windowevents.cpp: turns the window system's reports into window state and GUX_WINDOWEVENT events. */
#include "GUX_internal.h"
#include "GUX_windowevents_c.h"
#include "video/GUX_sysvideo.h"

namespace {

struct StaleFilter
{
    Uint32 windowID;
    Uint8 event;
};

/* Keeps (returns 1) every event that the new one does not make stale. */
int GUXCALL RemoveStaleEvents(void *userdata, GUX_Event *event)
{
    const StaleFilter *f = static_cast<const StaleFilter *>(userdata);
    if (event->type != GUX_WINDOWEVENT || event->window.windowID != f->windowID) {
        return 1;
    }
    const Uint8 queued = event->window.event;
    switch (f->event) {
    case GUX_WINDOWEVENT_MOVED:
        return queued == GUX_WINDOWEVENT_MOVED ? 0 : 1;
    case GUX_WINDOWEVENT_SIZE_CHANGED:
        return (queued == GUX_WINDOWEVENT_SIZE_CHANGED || queued == GUX_WINDOWEVENT_RESIZED) ? 0 : 1;
    case GUX_WINDOWEVENT_EXPOSED:
        return queued == GUX_WINDOWEVENT_EXPOSED ? 0 : 1;
    default:
        return 1;
    }
}

void SetFlag(GUX_Window *window, Uint32 flag)
{
    window->flags |= flag;
}

void ClearFlag(GUX_Window *window, Uint32 flag)
{
    window->flags &= ~flag;
}

} // namespace

int GUX_SendWindowEvent(GUX_Window *window, Uint8 windowevent, int data1, int data2)
{
    if (!window) {
        return 0;
    }
    switch (windowevent) {
    case GUX_WINDOWEVENT_SHOWN:
        if (window->flags & GUX_WINDOW_SHOWN) {
            return 0;
        }
        ClearFlag(window, GUX_WINDOW_HIDDEN);
        SetFlag(window, GUX_WINDOW_SHOWN);
        GUX_OnWindowShown(window);
        break;
    case GUX_WINDOWEVENT_HIDDEN:
        if (!(window->flags & GUX_WINDOW_SHOWN)) {
            return 0;
        }
        ClearFlag(window, GUX_WINDOW_SHOWN);
        SetFlag(window, GUX_WINDOW_HIDDEN);
        GUX_OnWindowHidden(window);
        break;
    case GUX_WINDOWEVENT_MOVED:
        if (GUX_WINDOWPOS_ISUNDEFINED(data1) || GUX_WINDOWPOS_ISUNDEFINED(data2)) {
            return 0;
        }
        if (!(window->flags & GUX_WINDOW_FULLSCREEN)) {
            window->windowed.x = data1;
            window->windowed.y = data2;
        }
        if (data1 == window->x && data2 == window->y) {
            return 0;
        }
        window->x = data1;
        window->y = data2;
        break;
    case GUX_WINDOWEVENT_RESIZED:
        if (!(window->flags & GUX_WINDOW_FULLSCREEN)) {
            window->windowed.w = data1;
            window->windowed.h = data2;
        }
        if (data1 == window->w && data2 == window->h) {
            return 0;
        }
        window->w = data1;
        window->h = data2;
        GUX_OnWindowResized(window);
        break;
    case GUX_WINDOWEVENT_MINIMIZED:
        if (window->flags & GUX_WINDOW_MINIMIZED) {
            return 0;
        }
        ClearFlag(window, GUX_WINDOW_MAXIMIZED);
        SetFlag(window, GUX_WINDOW_MINIMIZED);
        GUX_OnWindowMinimized(window);
        break;
    case GUX_WINDOWEVENT_MAXIMIZED:
        if (window->flags & GUX_WINDOW_MAXIMIZED) {
            return 0;
        }
        ClearFlag(window, GUX_WINDOW_MINIMIZED);
        SetFlag(window, GUX_WINDOW_MAXIMIZED);
        break;
    case GUX_WINDOWEVENT_RESTORED:
        if (!(window->flags & (GUX_WINDOW_MINIMIZED | GUX_WINDOW_MAXIMIZED))) {
            return 0;
        }
        ClearFlag(window, GUX_WINDOW_MINIMIZED | GUX_WINDOW_MAXIMIZED);
        GUX_OnWindowRestored(window);
        break;
    case GUX_WINDOWEVENT_ENTER:
        if (window->flags & GUX_WINDOW_MOUSE_FOCUS) {
            return 0;
        }
        SetFlag(window, GUX_WINDOW_MOUSE_FOCUS);
        GUX_OnWindowEnter(window);
        break;
    case GUX_WINDOWEVENT_LEAVE:
        if (!(window->flags & GUX_WINDOW_MOUSE_FOCUS)) {
            return 0;
        }
        ClearFlag(window, GUX_WINDOW_MOUSE_FOCUS);
        GUX_OnWindowLeave(window);
        break;
    case GUX_WINDOWEVENT_FOCUS_GAINED:
        if (window->flags & GUX_WINDOW_INPUT_FOCUS) {
            return 0;
        }
        SetFlag(window, GUX_WINDOW_INPUT_FOCUS);
        GUX_OnWindowFocusGained(window);
        break;
    case GUX_WINDOWEVENT_FOCUS_LOST:
        if (!(window->flags & GUX_WINDOW_INPUT_FOCUS)) {
            return 0;
        }
        ClearFlag(window, GUX_WINDOW_INPUT_FOCUS);
        GUX_OnWindowFocusLost(window);
        break;
    default:
        break;
    }

    int posted = 0;
    if (GUX_EventState(GUX_WINDOWEVENT, GUX_QUERY) == GUX_ENABLE) {
        GUX_Event event;
        GUX_memset(&event, 0, sizeof(event));
        event.type = GUX_WINDOWEVENT;
        event.window.event = windowevent;
        event.window.data1 = data1;
        event.window.data2 = data2;
        event.window.windowID = window->id;

        if (windowevent == GUX_WINDOWEVENT_MOVED || windowevent == GUX_WINDOWEVENT_SIZE_CHANGED ||
            windowevent == GUX_WINDOWEVENT_EXPOSED) {
            StaleFilter filter = {window->id, windowevent};
            GUX_FilterEvents(RemoveStaleEvents, &filter);
        }
        posted = GUX_PushEvent(&event) > 0 ? 1 : 0;
    }

    if (windowevent == GUX_WINDOWEVENT_CLOSE && !window->prev && !window->next) {
        GUX_SendQuit();
    }
    return posted;
}
