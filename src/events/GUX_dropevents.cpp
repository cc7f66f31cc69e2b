/* GUX_dropevents.cpp: turns dropped files and text into the GUX_DROPBEGIN ... GUX_DROPCOMPLETE sequence. */
#include "GUX_internal.h"
#include "GUX_dropevents_c.h"
#include "video/GUX_sysvideo.h"

namespace {

/* A drop in progress without a window (the application as a whole). */
GUX_bool app_is_dropping = GUX_FALSE;

int SendDrop(GUX_Window *window, Uint32 evtype, const char *data)
{
    if (GUX_EventState(evtype, GUX_QUERY) != GUX_ENABLE) {
        return 0;
    }
    GUX_bool *dropping = window ? &window->is_dropping : &app_is_dropping;
    const Uint32 windowID = window ? window->id : 0;

    GUX_Event event;
    if (!*dropping) {
        /* The begin marker goes out whatever its own state, so the sequence always opens. */
        GUX_memset(&event, 0, sizeof(event));
        event.type = GUX_DROPBEGIN;
        event.drop.windowID = windowID;
        if (GUX_PushEvent(&event) <= 0) {
            return 0;
        }
        *dropping = GUX_TRUE;
    }

    GUX_memset(&event, 0, sizeof(event));
    event.type = evtype;
    event.drop.windowID = windowID;
    if (data) {
        event.drop.file = GUX_strdup(data);
        if (!event.drop.file) {
            GUX_OutOfMemory();
            return 0;
        }
    }
    const int posted = GUX_PushEvent(&event) > 0 ? 1 : 0;
    if (!posted) {
        /* Nobody received the copy (filtered, queue full): it is ours to free. */
        GUX_free(event.drop.file);
    }
    if (evtype == GUX_DROPCOMPLETE) {
        /* The drop is over whether or not its completion could be queued; otherwise the
           next drop would never open with GUX_DROPBEGIN. */
        *dropping = GUX_FALSE;
    }
    return posted;
}

} // namespace

int GUX_SendDropFile(GUX_Window *window, const char *file)
{
    return SendDrop(window, GUX_DROPFILE, file);
}

int GUX_SendDropText(GUX_Window *window, const char *text)
{
    return SendDrop(window, GUX_DROPTEXT, text);
}

int GUX_SendDropComplete(GUX_Window *window)
{
    return SendDrop(window, GUX_DROPCOMPLETE, nullptr);
}
