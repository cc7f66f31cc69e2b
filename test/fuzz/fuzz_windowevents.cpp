/* fuzz_windowevents.cpp: three dummy-driver windows driven by an input-chosen sequence of
   window-system reports and window calls (state, geometry, fullscreen, focus, destroy and
   re-create). After every step the flags must be consistent, the display's fullscreen owner
   must be a live fullscreen window, and the queue may hold at most one MOVED per window. */
#include "GUX.h"
#include "events/GUX_keyboard_c.h"
#include "events/GUX_windowevents_c.h"
#include "video/GUX_sysvideo.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Turns the input bytes into a sequence of window reports and calls on a table of three window
// slots, and checks the video device's state as it goes. An empty slot gets a new window when it
// is picked; a filled one receives the operation chosen by the first byte of the step. The
// device's minimize, restore and maximize hooks are replaced after initialisation, so those calls
// are answered at once with the matching window event. Video is started and shut down within a
// single input.
struct Input {
    const uint8_t *data;
    size_t size;
    // An exhausted input yields zeros, so a step that begins on the last bytes can still finish.
    uint8_t Byte()
    {
        if (!size) {
            return 0;
        }
        --size;
        return *data++;
    }
    // The signed byte gives multiples of 37 from -4736 to 4699, which reaches positions left of
    // and above the origin.
    int Coord() { return static_cast<int>(static_cast<int8_t>(Byte())) * 37; }
};

void Check(GUX_VideoDevice *dev)
{
    GUX_Event events[256];
    const int n = GUX_PeepEvents(events, 256, GUX_PEEKEVENT, GUX_WINDOWEVENT, GUX_WINDOWEVENT);
    for (int i = 0; i < n; ++i) {
        // Other window events may repeat, so only MOVED entries are compared with the earlier
        // ones.
        if (events[i].window.event != GUX_WINDOWEVENT_MOVED) {
            continue;
        }
        /* by window id: windows destroyed and made again get new ids */
        for (int j = 0; j < i; ++j) {
            if (events[j].window.event == GUX_WINDOWEVENT_MOVED && events[j].window.windowID == events[i].window.windowID) {
                std::abort();
            }
        }
    }
    for (GUX_Window *w = dev->windows; w; w = w->next) {
        const Uint32 f = w->flags;
        // Exactly one of the two flags must be set. Both set or both clear makes the negated sides
        // equal and aborts.
        if (!(f & GUX_WINDOW_SHOWN) == !(f & GUX_WINDOW_HIDDEN)) {
            std::abort();
        }
        if ((f & GUX_WINDOW_MINIMIZED) && (f & GUX_WINDOW_MAXIMIZED)) {
            std::abort();
        }
    }
    for (int i = 0; i < dev->num_displays; ++i) {
        GUX_Window *owner = dev->displays[i].fullscreen_window;
        // Validity is tested before the flags are read, so a stale owner pointer aborts without
        // its flags being looked at.
        if (owner && (!GUX_IsValidWindow(owner) || !(owner->flags & GUX_WINDOW_FULLSCREEN))) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in{data, size};
    GUX_setenv("GUX_VIDEODRIVER", "dummy", 1);
    if (GUX_VideoInit(nullptr) < 0) {
        return 0;
    }
    GUX_VideoDevice *dev = GUX_GetVideoDevice();
    // The window system's answers to minimize and restore, as a real one would report them.
    dev->MinimizeWindow = [](GUX_VideoDevice *, GUX_Window *w) { GUX_SendWindowEvent(w, GUX_WINDOWEVENT_MINIMIZED, 0, 0); };
    dev->RestoreWindow = [](GUX_VideoDevice *, GUX_Window *w) { GUX_SendWindowEvent(w, GUX_WINDOWEVENT_RESTORED, 0, 0); };
    dev->MaximizeWindow = [](GUX_VideoDevice *, GUX_Window *w) { GUX_SendWindowEvent(w, GUX_WINDOWEVENT_MAXIMIZED, 0, 0); };

    GUX_Window *windows[3] = {};
    for (int step = 0; step < 64 && in.size; ++step) {
        const uint8_t op = in.Byte();
        // A reference into the table, so that creating or destroying a window below updates the
        // slot itself.
        GUX_Window *&w = windows[in.Byte() % 3];
        if (!w) {
            // The step's operation byte is ignored here. Sizes run from 1 to 256, and if no window
            // comes back the slot stays null and is tried again when next picked.
            w = GUX_CreateWindow("f", in.Coord(), in.Coord(), in.Byte() + 1, in.Byte() + 1, in.Byte() & 1 ? GUX_WINDOW_FULLSCREEN : 0);
            continue;
        }
        switch (op % 12) {
        case 0:
            GUX_SendWindowEvent(w, static_cast<Uint8>(in.Byte() % 17), in.Coord(), in.Coord());
            break;
        case 1:
            GUX_SendWindowEvent(w, GUX_WINDOWEVENT_RESIZED, in.Byte() + 1, in.Byte() + 1);
            break;
        case 2:
            GUX_SetWindowPosition(w, in.Coord(), in.Byte() & 1 ? GUX_WINDOWPOS_CENTERED : in.Coord());
            break;
        case 3:
            // Unlike the RESIZED report above, the size can be 0 here.
            GUX_SetWindowSize(w, in.Byte(), in.Byte());
            break;
        case 4: {
            const Uint32 modes[] = {0, GUX_WINDOW_FULLSCREEN, GUX_WINDOW_FULLSCREEN_DESKTOP};
            // The entry 0 asks for leaving fullscreen.
            GUX_SetWindowFullscreen(w, modes[in.Byte() % 3]);
            break;
        }
        case 5:
            in.Byte() & 1 ? GUX_ShowWindow(w) : GUX_HideWindow(w);
            break;
        case 6:
            in.Byte() & 1 ? GUX_MinimizeWindow(w) : GUX_RestoreWindow(w);
            break;
        case 7:
            GUX_SetKeyboardFocus(in.Byte() & 1 ? w : nullptr);
            break;
        case 8:
            GUX_SetWindowGrab(w, in.Byte() & 1);
            break;
        case 9: {
            // The braces zero the fields other than width and height, which may be 0 themselves.
            GUX_DisplayMode mode{};
            mode.w = in.Byte();
            mode.h = in.Byte();
            GUX_SetWindowDisplayMode(w, &mode);
            break;
        }
        case 10:
            if (GUX_GetWindowSurface(w)) {
                GUX_UpdateWindowSurface(w);
            }
            break;
        default:
            GUX_DestroyWindow(w);
            // Clearing the slot keeps later steps off the destroyed window and lets one of them
            // create a new one.
            w = nullptr;
            break;
        }
        Check(dev);
    }
    GUX_VideoQuit();
    return 0;
}
