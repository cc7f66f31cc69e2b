// Windows on the dummy driver: creation and its checks, identity and data, geometry, states and their events, fullscreen and the display hand-over, grab, gamma, surface, recreation, message boxes.
#include "video/dummy_video_fixture.h"
#include "events/GUX_keyboard_c.h"
#include "events/GUX_windowevents_c.h"

#include <string>

namespace {

using WindowTest = DummyVideoTest;
using E = WinEv;

// Driver operations the dummy driver lacks, standing in for a window system that reports back.
struct FakeDriver
{
    // These statics are shared by all tests in the process and are not reset between them, so a
    // test that uses one sets it first.
    static inline int destroyed = 0;
    static inline int gamma_reads = 0;
    static inline bool gamma_read_fails = false;
    // Changes nothing on the window itself. The event it sends is what makes the core set the
    // minimized flag, and Restore clears it the same way.
    static void Minimize(GUX_VideoDevice *, GUX_Window *w) { GUX_SendWindowEvent(w, GUX_WINDOWEVENT_MINIMIZED, 0, 0); }
    static void Restore(GUX_VideoDevice *, GUX_Window *w) { GUX_SendWindowEvent(w, GUX_WINDOWEVENT_RESTORED, 0, 0); }
    // Counts calls and frees nothing. A test installs it to see whether, and how often, the core
    // gives up a native window.
    static void Destroy(GUX_VideoDevice *, GUX_Window *) { ++destroyed; }
    // Fills one block of 3 * 256 values, one run of 256 per colour channel. The call is counted
    // before the failure switch is looked at, so a failed read counts as well.
    static int GetGamma(GUX_VideoDevice *, GUX_Window *, Uint16 *ramp)
    {
        ++gamma_reads;
        if (gamma_read_fails) {
            return GUX_SetError("gamma read failed");
        }
        for (int i = 0; i < 3 * 256; ++i) {
            ramp[i] = 0x1234;
        }
        return 0;
    }
};

// Centring works from the 1024x768 display: (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144, and
// for a height of 100, (768 - 100) / 2 = 334. An undefined position gives the same place as a
// centred one. A 0x0 size is raised to 1x1, and 16384 is still accepted.
TEST_F(WindowTest, CreationPlacesAndShows)
{
    struct Case {
        int x, y, w, h;
        Uint32 flags;
        int ex, ey, ew, eh;
        bool shown;
    } cases[] = {
        {GUX_WINDOWPOS_CENTERED, GUX_WINDOWPOS_CENTERED, 640, 480, 0, 192, 144, 640, 480, true},
        {GUX_WINDOWPOS_UNDEFINED, GUX_WINDOWPOS_UNDEFINED, 640, 480, 0, 192, 144, 640, 480, true},
        {10, GUX_WINDOWPOS_CENTERED, 100, 100, 0, 10, 334, 100, 100, true},
        {10, 20, 0, 0, 0, 10, 20, 1, 1, true},
        {10, 20, 16384, 16384, GUX_WINDOW_HIDDEN, 10, 20, 16384, 16384, false},
        // Exclusive fullscreen at the display's origin; the wildcard mode fits the window's size.
        {10, 20, 300, 200, GUX_WINDOW_FULLSCREEN, 0, 0, 300, 200, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.w) + "x" +
                     std::to_string(c.h));
        GUX_Window *w = GUX_CreateWindow("t", c.x, c.y, c.w, c.h, c.flags);
        ASSERT_NE(w, nullptr) << Error();
        int x, y, ww, hh;
        GUX_GetWindowPosition(w, &x, &y);
        GUX_GetWindowSize(w, &ww, &hh);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
        EXPECT_EQ(ww, c.ew);
        EXPECT_EQ(hh, c.eh);
        const Uint32 flags = GUX_GetWindowFlags(w);
        // Shown and hidden must be exact opposites, so both flags are tested against the same
        // expectation.
        EXPECT_EQ((flags & GUX_WINDOW_SHOWN) != 0, c.shown);
        EXPECT_EQ((flags & GUX_WINDOW_HIDDEN) != 0, !c.shown);
        GUX_DestroyWindow(w);
    }
}

// The steps run in order on one window and build on each other. The first does nothing itself and
// only collects the event of the creation. Hiding the focused window queues no focus loss; that
// event appears only once the focus is really taken away.
TEST_F(WindowTest, EventsEachCallQueues)
{
    GUX_Window *w = GUX_CreateWindow("t", 0, 0, 64, 48, 0);
    ASSERT_NE(w, nullptr);
    struct Step {
        const char *what;
        void (*call)(GUX_Window *);
        std::vector<E> expect;
    } steps[] = {
        {"create", [](GUX_Window *) {}, {{GUX_WINDOWEVENT_SHOWN, 0, 0}}},
        {"focus", [](GUX_Window *v) { GUX_SetKeyboardFocus(v); }, {{GUX_WINDOWEVENT_FOCUS_GAINED, 0, 0}}},
        {"resize", [](GUX_Window *v) { GUX_SetWindowSize(v, 200, 100); }, {{GUX_WINDOWEVENT_SIZE_CHANGED, 200, 100}}},
        {"maximize", [](GUX_Window *v) { GUX_MaximizeWindow(v); }, {}}, // the dummy window system ignores it
        {"hide", [](GUX_Window *v) { GUX_HideWindow(v); }, {{GUX_WINDOWEVENT_HIDDEN, 0, 0}}},
        {"show", [](GUX_Window *v) { GUX_ShowWindow(v); }, {{GUX_WINDOWEVENT_SHOWN, 0, 0}}},
        {"unfocus", [](GUX_Window *) { GUX_SetKeyboardFocus(nullptr); }, {{GUX_WINDOWEVENT_FOCUS_LOST, 0, 0}}},
    };
    for (const Step &step : steps) {
        // The queue is drained after each call, so each step is compared with its own events
        // alone. The lambdas capture nothing, which lets them be stored as plain function
        // pointers.
        step.call(w);
        EXPECT_EQ(DrainWindowEvents(w), step.expect) << step.what;
    }
    // Destroying a shown, focused window hides it and takes the focus away first.
    GUX_SetKeyboardFocus(w);
    // Throws away the focus event just caused, leaving only what the destruction queues.
    Drain();
    // The window no longer exists after the next call, so its events have to be picked out by a
    // saved id and not through the pointer.
    const Uint32 id = w->id;
    GUX_DestroyWindow(w);
    std::vector<E> seen;
    for (const GUX_Event &e : Drain()) {
        if (e.type == GUX_WINDOWEVENT && e.window.windowID == id) {
            seen.push_back({e.window.event, e.window.data1, e.window.data2});
        }
    }
    EXPECT_EQ(seen, (std::vector<E>{{GUX_WINDOWEVENT_HIDDEN, 0, 0}, {GUX_WINDOWEVENT_FOCUS_LOST, 0, 0}}));
}

// Each row must fail before a window exists. 16385 is one more than the largest size that creation
// accepts, and it is refused in either direction. For OpenGL and Vulkan the message names the
// running driver.
TEST_F(WindowTest, CreationErrors)
{
    struct Case {
        int w, h;
        Uint32 flags;
        const char *error;
    } cases[] = {
        {10, 10, GUX_WINDOW_TOOLTIP | GUX_WINDOW_UTILITY, "Conflicting window flags specified"},
        {10, 10, GUX_WINDOW_POPUP_MENU | GUX_WINDOW_UTILITY, "Conflicting window flags specified"},
        {16385, 10, 0, "Window is too large."},
        {10, 16385, 0, "Window is too large."},
        {10, 10, GUX_WINDOW_OPENGL,
         "OpenGL support is either not configured in GUX or not available in current GUX video driver (dummy) or "
         "platform"},
        {10, 10, GUX_WINDOW_VULKAN,
         "Vulkan support is either not configured in GUX or not available in current GUX video driver (dummy) or "
         "platform"},
    };
    for (const Case &c : cases) {
        GUX_ClearError();
        EXPECT_EQ(GUX_CreateWindow("t", 0, 0, c.w, c.h, c.flags), nullptr);
        EXPECT_EQ(Error(), c.error);
    }
    // No refused creation may leave a half-made window in the device's list.
    EXPECT_EQ(dev->windows, nullptr);
}

// Ids count up from 1 and are looked up through the live windows: once window 1 is destroyed its
// id finds nothing, and the next window gets 3. A null title is stored as an empty string, both on
// creation and later.
TEST_F(WindowTest, IdsTitlesAndData)
{
    GUX_Window *a = GUX_CreateWindow(nullptr, 0, 0, 10, 10, 0);
    GUX_Window *b = GUX_CreateWindow("b", 0, 0, 10, 10, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(GUX_GetWindowID(a), 1u);
    EXPECT_EQ(GUX_GetWindowID(b), 2u);
    EXPECT_EQ(GUX_GetWindowFromID(2), b);
    EXPECT_STREQ(GUX_GetWindowTitle(a), "");
    EXPECT_STREQ(GUX_GetWindowTitle(b), "b");
    GUX_SetWindowTitle(b, nullptr);
    EXPECT_STREQ(GUX_GetWindowTitle(b), "");

    int p = 0, q = 0;
    // Each set returns the pointer it replaces, so the chain runs null, &p, &q. Setting null
    // removes the entry and still hands back the old value. The window stores the pointer; what it
    // points to stays with the caller.
    EXPECT_EQ(GUX_SetWindowData(a, "k", &p), nullptr);
    EXPECT_EQ(GUX_SetWindowData(a, "k", &q), &p);
    EXPECT_EQ(GUX_GetWindowData(a, "k"), &q);
    EXPECT_EQ(GUX_SetWindowData(a, "k", nullptr), &q);
    EXPECT_EQ(GUX_GetWindowData(a, "k"), nullptr);
    EXPECT_EQ(GUX_SetWindowData(a, "", &p), nullptr);
    EXPECT_EQ(Error(), "Parameter 'name' is invalid");
    EXPECT_EQ(GUX_GetWindowData(a, nullptr), nullptr);
    EXPECT_EQ(Error(), "Parameter 'name' is invalid");
    GUX_SetWindowData(b, "left behind", &p); // freed with the window

    GUX_DestroyWindow(a);
    EXPECT_EQ(GUX_GetWindowFromID(1), nullptr);
    GUX_Window *c = GUX_CreateWindow("c", 0, 0, 10, 10, 0);
    EXPECT_EQ(GUX_GetWindowID(c), 3u); // ids are not reused

    // A zeroed window that the library did not create. Its address is not null, so a null check
    // would let it through; it has to be told apart from a real window by its contents.
    GUX_Window fake{};
    GUX_ClearError();
    EXPECT_EQ(GUX_GetWindowID(&fake), 0u);
    EXPECT_EQ(Error(), "Invalid window");
    EXPECT_EQ(GUX_GetWindowFlags(nullptr), 0u);
    EXPECT_EQ(Error(), "Invalid window");
    // An invalid window gives an empty title and not null, so the caller can print the result as
    // it is.
    EXPECT_STREQ(GUX_GetWindowTitle(nullptr), "");
}

// Display 1 covers x from 1024 to 1824 and is 2000 high, so a 100x100 window is centred there at x
// = 1024 + 350 = 1374 and y = 950. On display 0 the same window is centred at 462 and 334. The
// rows share one window, so an undefined coordinate keeps the value left by the row before, such
// as 462 and then 40.
TEST_F(WindowTest, PositionAndMoveEvents)
{
    // A second, taller display tells which display a centred value was taken from.
    GUX_DisplayMode tall{};
    tall.format = GUX_PIXELFORMAT_RGB888;
    tall.w = 800;
    tall.h = 2000;
    ASSERT_EQ(GUX_AddBasicVideoDisplay(&tall), 1);

    GUX_Window *w = GUX_CreateWindow("t", 5, 6, 100, 100, 0);
    ASSERT_NE(w, nullptr);
    struct Case {
        int x, y, ex, ey;
    } cases[] = {
        {100, GUX_WINDOWPOS_CENTERED, 100, 334},                  // display 0, from y
        {1, GUX_WINDOWPOS_CENTERED, 1, 334},                      // x = 1 is a position, not display 1
        {GUX_WINDOWPOS_CENTERED_DISPLAY(1), 7, 1374, 7},          // centred on display 1 (x 1024..1824)
        {GUX_WINDOWPOS_CENTERED_DISPLAY(1), GUX_WINDOWPOS_CENTERED, 1374, 950},
        {GUX_WINDOWPOS_CENTERED_DISPLAY(9), 3, 462, 3},           // no display 9: display 0
        {GUX_WINDOWPOS_UNDEFINED, 40, 462, 40},                   // undefined keeps the coordinate
        {50, GUX_WINDOWPOS_UNDEFINED, 50, 40},
    };
    for (const Case &c : cases) {
        GUX_SetWindowPosition(w, c.x, c.y);
        int x, y;
        GUX_GetWindowPosition(w, &x, &y);
        EXPECT_EQ(x, c.ex) << std::hex << c.x << "," << c.y;
        EXPECT_EQ(y, c.ey) << std::hex << c.x << "," << c.y;
    }

    // The position is stored before the move is reported, so only a window system that put
    // the window elsewhere makes a MOVED event; the dummy driver makes none.
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    GUX_SetWindowPosition(w, 60, 70);
    EXPECT_TRUE(DrainWindowEvents(w).empty());
    // By the time this runs the window already holds the requested 80, so the report says 81 and
    // differs from the stored place. That makes a MOVED event, after which the core reports 80,
    // 90, and a single event with those values is left in the queue.
    dev->SetWindowPosition = [](GUX_VideoDevice *, GUX_Window *win) {
        GUX_SendWindowEvent(win, GUX_WINDOWEVENT_MOVED, win->x + 1, win->y);
    };
    // The driver's report is queued, then replaced by the core's report of the asked-for place.
    GUX_SetWindowPosition(w, 80, 90);
    EXPECT_EQ(DrainWindowEvents(w), (std::vector<E>{{GUX_WINDOWEVENT_MOVED, 80, 90}}));
}

// The minimum raises a request of 100x100 to 300x200, and the maximum then cuts 1000x1000 down to
// 400x400. Setting the minimum on the 640x480 window queues nothing, as the one event found comes
// from the resize.
TEST_F(WindowTest, SizeLimits)
{
    GUX_Window *w = GUX_CreateWindow("t", 0, 0, 640, 480, 0);
    ASSERT_NE(w, nullptr);
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);

    GUX_SetWindowMinimumSize(w, 300, 200);
    GUX_SetWindowSize(w, 100, 100);
    int ww, hh;
    GUX_GetWindowSize(w, &ww, &hh);
    EXPECT_EQ(ww, 300);
    EXPECT_EQ(hh, 200);
    EXPECT_EQ(DrainWindowEvents(w), (std::vector<E>{{GUX_WINDOWEVENT_SIZE_CHANGED, 300, 200}}));

    // From here on both limits are in force, and the rows of the table depend on them: minimum
    // 300x200, maximum 400x400.
    GUX_SetWindowMaximumSize(w, 400, 400);
    GUX_SetWindowSize(w, 1000, 1000);
    GUX_GetWindowSize(w, &ww, &hh);
    EXPECT_EQ(ww, 400);
    EXPECT_EQ(hh, 400);

    struct Case {
        // The three setters share one signature, so a single table can drive them all.
        void (*set)(GUX_Window *, int, int);
        int a, b;
        const char *error;
    } cases[] = {
        {GUX_SetWindowMinimumSize, 500, 100, "GUX_SetWindowMinimumSize(): Tried to set minimum size larger than maximum size"},
        {GUX_SetWindowMinimumSize, 0, 100, "Parameter 'min_w' is invalid"},
        {GUX_SetWindowMinimumSize, 100, -1, "Parameter 'min_h' is invalid"},
        {GUX_SetWindowMaximumSize, 300, 300, "GUX_SetWindowMaximumSize(): Tried to set maximum size smaller than minimum size"},
        {GUX_SetWindowMaximumSize, 0, 300, "Parameter 'max_w' is invalid"},
        {GUX_SetWindowMaximumSize, 500, 0, "Parameter 'max_h' is invalid"},
        {GUX_SetWindowSize, 0, 10, "Parameter 'w' is invalid"},
        {GUX_SetWindowSize, 10, 0, "Parameter 'h' is invalid"},
    };
    for (const Case &c : cases) {
        GUX_ClearError();
        // A minimum width of 500 exceeds the maximum of 400. The 300x300 maximum is refused too,
        // although its width only equals the minimum of 300: a new maximum has to be larger than
        // the minimum in both directions.
        c.set(w, c.a, c.b);
        EXPECT_EQ(Error(), c.error);
    }
    // The refused calls must have changed neither the limits nor the window's size.
    int a, b;
    GUX_GetWindowMinimumSize(w, &a, &b);
    EXPECT_EQ(a, 300);
    EXPECT_EQ(b, 200);
    GUX_GetWindowMaximumSize(w, &a, &b);
    EXPECT_EQ(a, 400);
    EXPECT_EQ(b, 400);
    GUX_GetWindowSize(w, &ww, &hh);
    EXPECT_EQ(ww, 400);
}

// Repeating a call that changes nothing queues no event: two shows and two hides leave one SHOWN
// and one HIDDEN. A window created hidden starts with an empty queue.
TEST_F(WindowTest, ShowHideAndStateEvents)
{
    GUX_Window *w = GUX_CreateWindow("t", 0, 0, 64, 64, GUX_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(DrainWindowEvents(w).empty());
    GUX_ShowWindow(w);
    GUX_ShowWindow(w);
    GUX_HideWindow(w);
    GUX_HideWindow(w);
    EXPECT_EQ(DrainWindowEvents(w),
              (std::vector<E>{{GUX_WINDOWEVENT_SHOWN, 0, 0}, {GUX_WINDOWEVENT_HIDDEN, 0, 0}}));
    EXPECT_TRUE(GUX_GetWindowFlags(w) & GUX_WINDOW_HIDDEN);

    // Bordered and resizable change only through a driver that has the operation.
    GUX_SetWindowResizable(w, GUX_TRUE);
    GUX_SetWindowBordered(w, GUX_FALSE);
    EXPECT_EQ(GUX_GetWindowFlags(w) & (GUX_WINDOW_RESIZABLE | GUX_WINDOW_BORDERLESS), 0u);

    // Minimize and restore take effect when the window system reports them.
    dev->MinimizeWindow = FakeDriver::Minimize;
    dev->RestoreWindow = FakeDriver::Restore;
    GUX_ShowWindow(w);
    GUX_MinimizeWindow(w);
    // The flag arrives by a detour: the call goes to the fake driver, which sends MINIMIZED back
    // to the core, and handling that event sets the flag.
    EXPECT_TRUE(GUX_GetWindowFlags(w) & GUX_WINDOW_MINIMIZED);
    GUX_RestoreWindow(w);
    EXPECT_FALSE(GUX_GetWindowFlags(w) & GUX_WINDOW_MINIMIZED);
}

// The display has one fullscreen window at a time and runs in that window's mode. The width traces
// the hand-over: 800 for a, 640 for b, 800 again when b is destroyed, and the desktop's 1024 once
// a leaves fullscreen.
TEST_F(WindowTest, FullscreenHandsTheDisplayOver)
{
    GUX_VideoDisplay *display = GUX_GetDisplay(0);
    GUX_Window *a = GUX_CreateWindow("a", 0, 0, 800, 600, 0);
    GUX_Window *b = GUX_CreateWindow("b", 0, 0, 640, 480, 0);
    ASSERT_TRUE(a && b);

    ASSERT_EQ(GUX_SetWindowFullscreen(a, GUX_WINDOW_FULLSCREEN), 0);
    EXPECT_EQ(display->fullscreen_window, a);
    EXPECT_EQ(display->current_mode.w, 800);
    EXPECT_EQ(display->current_mode.h, 600);
    GUX_DisplayMode m;
    // The window's mode was never set, so the query derives it from the window's size.
    ASSERT_EQ(GUX_GetWindowDisplayMode(a, &m), 0);
    EXPECT_EQ(m.w, 800);

    ASSERT_EQ(GUX_SetWindowFullscreen(b, GUX_WINDOW_FULLSCREEN), 0);
    EXPECT_EQ(display->fullscreen_window, b);
    EXPECT_EQ(display->current_mode.w, 640);

    // The dummy driver cannot minimize a, so a is still fullscreen-visible: it takes the
    // display back, in its own mode, when b goes.
    GUX_DestroyWindow(b);
    EXPECT_EQ(display->fullscreen_window, a);
    EXPECT_EQ(display->current_mode.w, 800);

    // Leaving fullscreen must clear the display's pointer as well as its mode, since the pointer
    // would otherwise name a window that no longer covers the display.
    ASSERT_EQ(GUX_SetWindowFullscreen(a, 0), 0);
    EXPECT_EQ(display->fullscreen_window, nullptr);
    EXPECT_EQ(display->current_mode.w, 1024);

    // Desktop fullscreen keeps the desktop mode.
    ASSERT_EQ(GUX_SetWindowFullscreen(a, GUX_WINDOW_FULLSCREEN_DESKTOP), 0);
    EXPECT_EQ(display->fullscreen_window, a);
    EXPECT_EQ(display->current_mode.w, 1024);
    ASSERT_EQ(GUX_GetWindowDisplayMode(a, &m), 0);
    EXPECT_EQ(m.w, 1024);
    EXPECT_EQ(GUX_GetWindowDisplayMode(a, nullptr), -1);
    EXPECT_EQ(Error(), "Parameter 'mode' is invalid");
}

// With minimize and restore available the hand-over works differently. The first window is
// minimized when the second takes the display, so it no longer qualifies to take the display back
// by itself and has to be restored first.
TEST_F(WindowTest, SecondFullscreenWindowMinimizesTheFirst)
{
    dev->MinimizeWindow = FakeDriver::Minimize;
    dev->RestoreWindow = FakeDriver::Restore;
    GUX_VideoDisplay *display = GUX_GetDisplay(0);
    GUX_Window *a = GUX_CreateWindow("a", 0, 0, 800, 600, 0);
    GUX_Window *b = GUX_CreateWindow("b", 0, 0, 640, 480, 0);
    ASSERT_TRUE(a && b);
    GUX_DisplayMode want{};
    want.w = 320;
    want.h = 240;
    // Gives a its own mode of 320x240, smaller than its 800x600 window. Format and rate stay zero
    // and are left to the mode search. From here on fullscreen follows this mode and not the
    // window's size.
    ASSERT_EQ(GUX_SetWindowDisplayMode(a, &want), 0);
    ASSERT_EQ(GUX_SetWindowFullscreen(a, GUX_WINDOW_FULLSCREEN), 0);
    EXPECT_EQ(display->current_mode.w, 320);
    // The window takes the size of its mode: RESIZED reported, SIZE_CHANGED queued first.
    std::vector<E> events = DrainWindowEvents(a);
    // Needed before the size() - 2 below, which would wrap around on a shorter list. Events from
    // the creation may come earlier in the list, so only the last two are compared.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], (E{GUX_WINDOWEVENT_SIZE_CHANGED, 320, 240}));
    EXPECT_EQ(events.back(), (E{GUX_WINDOWEVENT_RESIZED, 320, 240}));

    ASSERT_EQ(GUX_SetWindowFullscreen(b, GUX_WINDOW_FULLSCREEN), 0);
    EXPECT_TRUE(GUX_GetWindowFlags(a) & GUX_WINDOW_MINIMIZED);
    EXPECT_EQ(display->fullscreen_window, b);
    EXPECT_EQ(display->current_mode.w, 640);

    // With b gone and a minimized, the display returns to the desktop mode ...
    GUX_DestroyWindow(b);
    EXPECT_EQ(display->fullscreen_window, nullptr);
    EXPECT_EQ(display->current_mode.w, 1024);
    // ... until a is restored.
    GUX_RestoreWindow(a);
    EXPECT_EQ(display->fullscreen_window, a);
    EXPECT_EQ(display->current_mode.w, 320);

    // Losing the focus minimizes a fullscreen window (unless the hint says otherwise).
    GUX_SetHint("GUX_VIDEO_MINIMIZE_ON_FOCUS_LOSS", "0");
    // The focus has to be gained first, because only a real loss can minimize the window.
    GUX_SetKeyboardFocus(a);
    GUX_SetKeyboardFocus(nullptr);
    EXPECT_FALSE(GUX_GetWindowFlags(a) & GUX_WINDOW_MINIMIZED);
    // The hint takes effect at the next focus loss, without leaving fullscreen or restarting
    // video. This time a is minimized and the display goes back to its desktop mode.
    GUX_SetHint("GUX_VIDEO_MINIMIZE_ON_FOCUS_LOSS", "1");
    GUX_SetKeyboardFocus(a);
    GUX_SetKeyboardFocus(nullptr);
    EXPECT_TRUE(GUX_GetWindowFlags(a) & GUX_WINDOW_MINIMIZED);
    EXPECT_EQ(display->current_mode.w, 1024);
}

// The flag on the window is a wish; the grab itself also needs the keyboard focus. So a carries
// the flag from its creation but holds no grab until it is focused.
TEST_F(WindowTest, GrabFollowsTheFocus)
{
    GUX_Window *a = GUX_CreateWindow("a", 0, 0, 10, 10, GUX_WINDOW_INPUT_GRABBED);
    GUX_Window *b = GUX_CreateWindow("b", 0, 0, 10, 10, 0);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(GUX_GetWindowFlags(a) & GUX_WINDOW_INPUT_GRABBED);
    EXPECT_FALSE(GUX_GetWindowGrab(a)); // no focus yet
    GUX_SetKeyboardFocus(a);
    EXPECT_TRUE(GUX_GetWindowGrab(a));
    EXPECT_EQ(GUX_GetGrabbedWindow(), a);

    // A second grab takes it from the first, which loses its grab flag.
    GUX_SetKeyboardFocus(b);
    // The focus is now on b, which has not asked for a grab, so nobody holds one.
    EXPECT_EQ(GUX_GetGrabbedWindow(), nullptr);
    GUX_SetWindowGrab(b, GUX_TRUE);
    EXPECT_EQ(GUX_GetGrabbedWindow(), b);

    // This window holds both the grab and the focus. Destroying it must clear both, or the library
    // would keep pointers to freed memory.
    GUX_DestroyWindow(b);
    EXPECT_EQ(GUX_GetGrabbedWindow(), nullptr);
    EXPECT_EQ(GUX_GetKeyboardFocus(), nullptr);
}

// Without a driver ramp the default is a straight line that maps an 8-bit value i to i * 257: 1
// gives 0x0101, 128 gives 0x8080 and 255 gives 0xFFFF. A null channel is skipped.
TEST_F(WindowTest, GammaRamps)
{
    GUX_Window *w = GUX_CreateWindow("t", 0, 0, 10, 10, 0);
    ASSERT_NE(w, nullptr);
    Uint16 red[256], green[256];
    ASSERT_EQ(GUX_GetWindowGammaRamp(w, red, green, nullptr), 0);
    EXPECT_EQ(red[255], 0xFFFF);
    EXPECT_EQ(red[1], 0x0101);
    EXPECT_EQ(green[128], 0x8080);

    EXPECT_EQ(GUX_SetWindowGammaRamp(w, red, nullptr, nullptr), -1);
    EXPECT_EQ(Error(), "That operation is not supported");
    EXPECT_EQ(GUX_SetWindowBrightness(w, 0.5f), -1);
    // The failed change to 0.5 must not be remembered, so the brightness still reads 1.
    EXPECT_EQ(GUX_GetWindowBrightness(w), 1.0f);

    // A failed driver read leaves no half-made ramp behind; the next query asks again.
    GUX_Window *v = GUX_CreateWindow("v", 0, 0, 10, 10, 0);
    dev->GetWindowGammaRamp = FakeDriver::GetGamma;
    FakeDriver::gamma_read_fails = true;
    FakeDriver::gamma_reads = 0;
    EXPECT_EQ(GUX_GetWindowGammaRamp(v, red, nullptr, nullptr), -1);
    EXPECT_EQ(Error(), "gamma read failed");
    EXPECT_EQ(v->gamma, nullptr);
    FakeDriver::gamma_read_fails = false;
    // The same query now succeeds, which brings the count to two: one failed read and one good
    // one. The driver's values also go into saved_gamma, which keeps the ramp found at the start.
    ASSERT_EQ(GUX_GetWindowGammaRamp(v, red, nullptr, nullptr), 0);
    EXPECT_EQ(FakeDriver::gamma_reads, 2);
    EXPECT_EQ(red[0], 0x1234);
    EXPECT_EQ(v->saved_gamma[0], 0x1234);
}

TEST_F(WindowTest, OperationsTheDummyDriverLacks)
{
    GUX_Window *w = GUX_CreateWindow("t", 0, 0, 10, 10, 0);
    GUX_Window *v = GUX_CreateWindow("v", 0, 0, 10, 10, 0);
    ASSERT_TRUE(w && v);
    // Preset to values other than 0, so that the check below can see them being cleared. The
    // subsystem field is preset for the same reason.
    int top = 5, left = 5;
    GUX_SysWMinfo info{};
    info.subsystem = GUX_SYSWM_WINDOWS;
    const int results[] = {
        GUX_SetWindowOpacity(w, 0.5f),
        GUX_SetWindowInputFocus(w),
        GUX_SetWindowModalFor(w, v),
        GUX_SetWindowHitTest(w, nullptr, nullptr),
        GUX_GetWindowBordersSize(w, &top, &left, nullptr, nullptr),
        GUX_GetWindowWMInfo(w, &info) ? 0 : -1,
    };
    // The list above is evaluated from left to right, so the error text checked after this loop is
    // the one left by the last call, the window info query.
    for (int r : results) {
        EXPECT_EQ(r, -1);
    }
    EXPECT_EQ(Error(), "That operation is not supported");
    EXPECT_EQ(top, 0); // the outputs are cleared even so
    EXPECT_EQ(left, 0);
    EXPECT_EQ(info.subsystem, GUX_SYSWM_UNKNOWN);
    // Reading the opacity works without the driver: it reports the stored value, still 1 after the
    // refused change.
    float opacity = 0.0f;
    ASSERT_EQ(GUX_GetWindowOpacity(w, &opacity), 0);
    EXPECT_EQ(opacity, 1.0f);
    EXPECT_FALSE(GUX_GetWindowWMInfo(w, nullptr));
    EXPECT_EQ(Error(), "Parameter 'info' is invalid");
    EXPECT_EQ(GUX_CreateWindowFrom(nullptr), nullptr);
    EXPECT_EQ(Error(), "That operation is not supported");
}

// The surface must be fetched before it can be shown, and fetched again after each resize. Until
// then an update fails and does not send a frame of the old size.
TEST_F(WindowTest, SurfaceFollowsTheSize)
{
    GUX_Window *w = GUX_CreateWindow("t", 0, 0, 320, 200, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GUX_UpdateWindowSurface(w), -1);
    EXPECT_EQ(Error(), "Window surface is invalid, please call GUX_GetWindowSurface() to get a new surface");

    GUX_Surface *s = GUX_GetWindowSurface(w);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->format->format, (Uint32)GUX_PIXELFORMAT_RGB888);
    EXPECT_EQ(s->w, 320);
    EXPECT_EQ(s->h, 200);
    // Asking again at the same size returns the same surface, so drawing done through the first
    // pointer is kept.
    EXPECT_EQ(GUX_GetWindowSurface(w), s);
    GUX_FreeSurface(s); // the window's surface survives the application's free
    EXPECT_EQ(GUX_GetWindowSurface(w), s);
    EXPECT_EQ(GUX_UpdateWindowSurface(w), 0);
    // The second rectangle reaches to (350, 240), past the 320x200 surface, and is still accepted.
    const GUX_Rect rects[2] = {{0, 0, 10, 10}, {300, 190, 50, 50}};
    EXPECT_EQ(GUX_UpdateWindowSurfaceRects(w, rects, 2), 0);

    GUX_SetWindowSize(w, 100, 50);
    EXPECT_EQ(GUX_UpdateWindowSurface(w), -1);
    // The pointer from before the resize is replaced here and must not be used any longer.
    s = GUX_GetWindowSurface(w);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 100);
    EXPECT_EQ(s->h, 50);
    EXPECT_EQ(GUX_UpdateWindowSurface(w), 0);

    // Resizing has no 16384 cap: a frame whose byte size does not fit gives no surface.
    GUX_SetWindowSize(w, 70000, 70000);
    // 70000 x 70000 is 4,900,000,000 pixels, past the 32-bit range even before it is multiplied by
    // the bytes per pixel.
    EXPECT_EQ(GUX_GetWindowSurface(w), nullptr);
    EXPECT_EQ(GUX_UpdateWindowSurface(w), -1);

    GUX_Window *v = GUX_CreateWindow("v", 0, 0, 10, 10, 0);
    // Calls the driver operation directly, past the core's own check. This window has never had a
    // surface, so the driver finds no frame stored for it and reports that itself.
    EXPECT_EQ(dev->UpdateWindowFramebuffer(dev, v, nullptr, 0), -1);
    EXPECT_EQ(Error(), "Couldn't find dummy surface for window");
}

// The requested flags must be checked before the old native window is given up, so that a refusal
// leaves the window usable. The counting Destroy shows the order.
TEST_F(WindowTest, RecreateRefusesBeforeTouchingTheWindow)
{
    dev->DestroyWindow = FakeDriver::Destroy;
    FakeDriver::destroyed = 0;
    GUX_Window *w = GUX_CreateWindow("t", 0, 0, 10, 10, 0);
    ASSERT_NE(w, nullptr);
    // A surface is needed first, so that surface_valid is true and a change to it can be noticed.
    ASSERT_NE(GUX_GetWindowSurface(w), nullptr);

    EXPECT_EQ(GUX_RecreateWindow(w, GUX_WINDOW_VULKAN), -1);
    EXPECT_EQ(Error(), "Can't change GUX_WINDOW_VULKAN window flag");
    EXPECT_EQ(GUX_RecreateWindow(w, GUX_WINDOW_OPENGL), -1);
    EXPECT_EQ(Error(),
              "OpenGL support is either not configured in GUX or not available in current GUX video driver (dummy) or "
              "platform");
    // Refused: still shown, surface intact, native window never destroyed.
    EXPECT_EQ(FakeDriver::destroyed, 0);
    EXPECT_TRUE(GUX_GetWindowFlags(w) & GUX_WINDOW_SHOWN);
    EXPECT_TRUE(w->surface_valid);

    // An accepted change destroys the native window once and drops its surface, which the caller
    // must fetch again. The window stays shown although the flags passed here don't include it.
    // The resizable flag, too, can change this way.
    ASSERT_EQ(GUX_RecreateWindow(w, GUX_WINDOW_RESIZABLE), 0);
    EXPECT_EQ(FakeDriver::destroyed, 1);
    EXPECT_FALSE(w->surface_valid);
    EXPECT_EQ(GUX_GetWindowFlags(w) & (GUX_WINDOW_SHOWN | GUX_WINDOW_RESIZABLE),
              (Uint32)(GUX_WINDOW_SHOWN | GUX_WINDOW_RESIZABLE));
}

// The front end checks its input first: a null record and a negative button count are refused
// before a driver is asked. With valid input it calls the driver's box if there is one.
TEST_F(WindowTest, MessageBoxFrontEnd)
{
    EXPECT_EQ(GUX_ShowMessageBox(nullptr, nullptr), -1);
    EXPECT_EQ(Error(), "Parameter 'messageboxdata' is invalid");
    GUX_MessageBoxData data{};
    data.numbuttons = -1;
    EXPECT_EQ(GUX_ShowMessageBox(&data, nullptr), -1);
    EXPECT_EQ(Error(), "Invalid number of buttons");
#if !(defined(_WIN32) && defined(GUX_VIDEO_DRIVER_WINDOWS))
    EXPECT_EQ(GUX_ShowSimpleMessageBox(GUX_MESSAGEBOX_ERROR, "t", "m", nullptr), -1);
    EXPECT_EQ(Error(), "No message system available");
#endif

    // A driver box: its button comes back; the simple box is one "OK" button with id 0.
    static const GUX_MessageBoxData *seen;
    // The driver slot holds a plain function pointer, so the lambda can't capture anything; that
    // is why the record it notes goes to a static. It answers with the id of the first button, or
    // -1 without buttons.
    dev->ShowMessageBox = [](GUX_VideoDevice *, const GUX_MessageBoxData *d, int *buttonid) {
        seen = d;
        *buttonid = d->numbuttons ? d->buttons[0].buttonid : -1;
        return 0;
    };
    const GUX_MessageBoxButtonData buttons[] = {{0, 7, "Seven"}};
    data.numbuttons = 1;
    data.buttons = buttons;
    int id = 0;
    EXPECT_EQ(GUX_ShowMessageBox(&data, &id), 0);
    EXPECT_EQ(id, 7);
    // The checks run inside the driver call, during the simple box below. It writes through
    // buttonid without a test, so the front end has to supply a valid pointer even though the
    // caller of the simple box gives none.
    dev->ShowMessageBox = [](GUX_VideoDevice *, const GUX_MessageBoxData *d, int *buttonid) {
        EXPECT_EQ(d->numbuttons, 1);
        EXPECT_STREQ(d->buttons[0].text, "OK");
        EXPECT_EQ(d->buttons[0].buttonid, 0);
        EXPECT_EQ(d->buttons[0].flags,
                  (Uint32)(GUX_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | GUX_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT));
        *buttonid = 0;
        return 0;
    };
    EXPECT_EQ(GUX_ShowSimpleMessageBox(GUX_MESSAGEBOX_INFORMATION, "t", "m", nullptr), 0);
}

// The application destroys neither window. Quitting must do it for both, once each, and must also
// drop the focus held by the first, whose pointer is invalid afterwards. The counter can still be
// read because it is a static and not part of the device.
TEST_F(WindowTest, VideoQuitDestroysEveryWindow)
{
    dev->DestroyWindow = FakeDriver::Destroy;
    FakeDriver::destroyed = 0;
    GUX_Window *a = GUX_CreateWindow("a", 0, 0, 10, 10, 0);
    GUX_CreateWindow("b", 0, 0, 10, 10, 0);
    GUX_SetKeyboardFocus(a);
    GUX_VideoQuit();
    EXPECT_EQ(FakeDriver::destroyed, 2);
    EXPECT_EQ(GUX_GetKeyboardFocus(), nullptr);
}

} // namespace
