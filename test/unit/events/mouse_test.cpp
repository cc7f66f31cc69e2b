/* mouse_test.cpp: mouse focus, the motion pipeline and its clamping, click counts, wheel
   accumulation, speed scales, relative mode (native and the warp fallback), capture, cursors
   and their visibility, on the dummy video driver. */
#include "GUX.h"
#include "events/GUX_keyboard_c.h"
#include "events/GUX_mouse_c.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

/* What the fake driver operations saw; the mouse record is zeroed at every video start, so a
   test installs only the operations it needs. */
struct DriverLog
{
    std::vector<GUX_Cursor *> shown; /* every ShowCursor argument, oldest first */
    std::vector<GUX_Window *> captures;
    int capture_result = 0;
    int relative_result = 0;
    std::vector<GUX_bool> relative_calls;
    int warps = 0;
    int system_cursors = 0;
    int freed = 0;
    std::vector<Uint32> cursor_pixels; /* the last surface given to CreateCursor */
    int cursor_w = 0, cursor_h = 0;
    Uint32 cursor_format = 0;
};
// A global, because the driver operations are plain functions with no user-data argument. SetUp
// replaces it with a fresh value, so one test's records do not reach the next.
DriverLog driver;

// Copies what it needs from the surface during the call and keeps no pointer to it. The returned
// record is zeroed memory from GUX_calloc, which FakeFreeCursor gives back with GUX_free, so a
// test that installs this one should install that one too.
GUX_Cursor *FakeCreateCursor(GUX_Surface *surface, int hot_x, int hot_y)
{
    driver.cursor_w = surface->w;
    driver.cursor_h = surface->h;
    driver.cursor_format = surface->format->format;
    driver.cursor_pixels.clear();
    for (int y = 0; y < surface->h; ++y) {
        // The pitch counts bytes, so the row offset is applied to a byte pointer before the cast.
        // Only w pixels are taken from each row, which keeps any padding out of the recorded
        // pixels. This reads four bytes per pixel, hence the recorded format that tests compare
        // with ARGB8888.
        const Uint32 *row = reinterpret_cast<const Uint32 *>(static_cast<const Uint8 *>(surface->pixels) + y * surface->pitch);
        driver.cursor_pixels.insert(driver.cursor_pixels.end(), row, row + surface->w);
    }
    return static_cast<GUX_Cursor *>(GUX_calloc(1, sizeof(GUX_Cursor)));
}
// The id is ignored; the counter is what lets a test show that a bad id was refused before
// reaching the driver.
GUX_Cursor *FakeCreateSystemCursor(GUX_SystemCursor id)
{
    ++driver.system_cursors;
    return static_cast<GUX_Cursor *>(GUX_calloc(1, sizeof(GUX_Cursor)));
}
void FakeFreeCursor(GUX_Cursor *cursor)
{
    ++driver.freed;
    GUX_free(cursor);
}
// A null argument means that no cursor is to be visible, so the last entry in the log tells what
// is on screen now.
int FakeShowCursor(GUX_Cursor *cursor)
{
    driver.shown.push_back(cursor);
    return 0;
}
// The request is recorded even when capture_result makes it fail, so a test that expects an exact
// list clears the log after a refused capture. A null window is a release.
int FakeCaptureMouse(GUX_Window *window)
{
    driver.captures.push_back(window);
    return driver.capture_result;
}
int FakeSetRelativeMouseMode(GUX_bool enabled)
{
    driver.relative_calls.push_back(enabled);
    return driver.relative_result;
}
// Sends no motion report, so a warp through this operation leaves the pointer's recorded position
// alone.
void FakeWarpMouse(GUX_Window *window, int x, int y)
{
    ++driver.warps;
}

// The mouse id for ordinary reports, as opposed to GUX_TOUCH_MOUSEID, which a hint can turn off.
constexpr Uint32 kMouse = 0;

/* Video on the dummy driver with one 640x480 window, nothing queued and no keyboard focus. */
class MouseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        driver = DriverLog{};
        GUX_setenv("GUX_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(GUX_VideoInit("dummy"), 0) << GUX_GetError();
        window = GUX_CreateWindow("mouse", 0, 0, 640, 480, 0);
        ASSERT_NE(window, nullptr) << GUX_GetError();
        // Must follow the video start, which zeroes the record; operations installed earlier would
        // be lost.
        mouse = GUX_GetMouse();
        // The capture test relies on this: it expects "No window has focus" until it sets the
        // keyboard focus itself.
        GUX_SetKeyboardFocus(nullptr);
        // Starting and creating the window can queue events and set an error. Both are dropped
        // here because the tests compare exact event counts and error texts.
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
        GUX_ClearError();
    }
    // Runs after the test body's locals are gone, so no cursor living on a test's stack may still
    // be in the mouse record. One test has already stopped video by this point, so GUX_VideoQuit
    // is then called a second time.
    void TearDown() override
    {
        GUX_VideoQuit();
        GUX_Quit();
    }

    // Removes and returns the queued events in the given range, oldest first. Events outside the
    // range stay queued, so a test that drains only one kind must flush before it counts all
    // events again.
    static std::vector<GUX_Event> Drain(Uint32 min = GUX_FIRSTEVENT, Uint32 max = GUX_LASTEVENT)
    {
        std::vector<GUX_Event> events;
        GUX_Event event;
        // Both an empty queue (0) and an error (-1) end the loop.
        while (GUX_PeepEvents(&event, 1, GUX_GETEVENT, min, max) == 1) {
            events.push_back(event);
        }
        return events;
    }
    static std::vector<GUX_Event> DrainMotion() { return Drain(GUX_MOUSEMOTION, GUX_MOUSEMOTION); }

    /* Puts the pointer at (x, y) in the window with its position known, then empties the queue. */
    void Enter(GUX_Window *target, int x, int y)
    {
        // Two reports are needed: the first after entering carries no relative motion, and a
        // report of an unchanged position is dropped. Starting one pixel off makes the second a
        // real move that ends exactly at (x, y).
        GUX_SendMouseMotion(target, kMouse, 0, x + 1, y + 1);
        GUX_SendMouseMotion(target, kMouse, 0, x, y);
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    }

    /* An empty value counts as unset for every mouse hint. */
    static void ResetMouseHints()
    {
        for (const char *name : {GUX_HINT_MOUSE_DOUBLE_CLICK_TIME, GUX_HINT_MOUSE_DOUBLE_CLICK_RADIUS,
                                 GUX_HINT_MOUSE_NORMAL_SPEED_SCALE, GUX_HINT_MOUSE_RELATIVE_SPEED_SCALE,
                                 GUX_HINT_MOUSE_RELATIVE_MODE_WARP, GUX_HINT_TOUCH_MOUSE_EVENTS}) {
            GUX_SetHint(name, "");
        }
    }

    GUX_Window *window = nullptr;
    GUX_Mouse *mouse = nullptr;
};

TEST_F(MouseTest, AbsoluteMotionEntersMovesAndLeavesTheWindow)
{
    const Uint32 id = GUX_GetWindowID(window);

    EXPECT_EQ(GUX_SendMouseMotion(window, kMouse, 0, 100, 50), 1);
    std::vector<GUX_Event> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, (Uint32)GUX_WINDOWEVENT);
    EXPECT_EQ(events[0].window.event, GUX_WINDOWEVENT_ENTER);
    EXPECT_EQ(events[1].type, (Uint32)GUX_MOUSEMOTION);
    EXPECT_EQ(events[1].motion.windowID, id);
    EXPECT_EQ(events[1].motion.x, 100);
    EXPECT_EQ(events[1].motion.y, 50);
    /* the first motion after entering carries no motion */
    EXPECT_EQ(events[1].motion.xrel, 0);
    EXPECT_EQ(events[1].motion.yrel, 0);
    EXPECT_EQ(GUX_GetMouseFocus(), window);
    EXPECT_NE(GUX_GetWindowFlags(window) & GUX_WINDOW_MOUSE_FOCUS, 0u);

    EXPECT_EQ(GUX_SendMouseMotion(window, kMouse, 0, 103, 46), 1);
    events = Drain();
    ASSERT_EQ(events.size(), 1u);
    // Relative motion is the difference from the last position: 103 - 100 = 3 and 46 - 50 = -4.
    EXPECT_EQ(events[0].motion.xrel, 3);
    EXPECT_EQ(events[0].motion.yrel, -4);

    /* The same position again is no motion. */
    EXPECT_EQ(GUX_SendMouseMotion(window, kMouse, 0, 103, 46), 0);
    EXPECT_TRUE(Drain().empty());

    /* Leaving: a final motion, clamped to the window, then the leave. */
    EXPECT_EQ(GUX_SendMouseMotion(window, kMouse, 0, 700, 20), 1);
    events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, (Uint32)GUX_MOUSEMOTION);
    // The last column of a 640-wide window is 639, so the reported 700 is clamped to it.
    EXPECT_EQ(events[0].motion.x, 639);
    EXPECT_EQ(events[0].motion.y, 20);
    // Measured from the unclamped report: 700 - 103 = 597, where the clamped position would give
    // 536. The distance moved is kept although the position is cut at the edge.
    EXPECT_EQ(events[0].motion.xrel, 597);
    EXPECT_EQ(events[0].motion.yrel, -26);
    EXPECT_EQ(events[1].type, (Uint32)GUX_WINDOWEVENT);
    EXPECT_EQ(events[1].window.event, GUX_WINDOWEVENT_LEAVE);
    EXPECT_EQ(GUX_GetMouseFocus(), nullptr);
    EXPECT_EQ(GUX_GetWindowFlags(window) & GUX_WINDOW_MOUSE_FOCUS, 0u);

    /* Further reports outside post nothing. */
    EXPECT_EQ(GUX_SendMouseMotion(window, kMouse, 0, 720, 20), 0);
    EXPECT_TRUE(Drain().empty());
}

// Three calls give three events: the repeated focus on the same window posts nothing, and the old
// window's leave comes before the new window's enter.
TEST_F(MouseTest, FocusChangesSendOneLeaveAndOneEnter)
{
    GUX_Window *other = GUX_CreateWindow("other", 0, 0, 100, 80, 0);
    ASSERT_NE(other, nullptr) << GUX_GetError();
    // Drops whatever creating the second window queued, so that only the focus changes are
    // counted.
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);

    GUX_SetMouseFocus(window);
    GUX_SetMouseFocus(window);
    GUX_SetMouseFocus(other);
    const std::vector<GUX_Event> events = Drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].window.event, GUX_WINDOWEVENT_ENTER);
    EXPECT_EQ(events[0].window.windowID, GUX_GetWindowID(window));
    EXPECT_EQ(events[1].window.event, GUX_WINDOWEVENT_LEAVE);
    EXPECT_EQ(events[1].window.windowID, GUX_GetWindowID(window));
    EXPECT_EQ(events[2].window.event, GUX_WINDOWEVENT_ENTER);
    EXPECT_EQ(events[2].window.windowID, GUX_GetWindowID(other));
}

/* A relative report names its window; the focus may be none or another window, and the
   position must stay within the named one. */
TEST_F(MouseTest, RelativeMotionClampsToTheWindowItNames)
{
    GUX_Window *small = GUX_CreateWindow("small", 0, 0, 100, 80, 0);
    ASSERT_NE(small, nullptr) << GUX_GetError();

    // The cast gives both list elements one type; a bare nullptr beside a GUX_Window pointer would
    // not let the list's type be deduced.
    for (GUX_Window *focus : {(GUX_Window *)nullptr, small}) {
        SCOPED_TRACE(focus ? "focus on another window" : "no focus");
        GUX_SetMouseFocus(focus);
        // Far beyond both edges on purpose. Clamping to the 100x80 window would end at x 99, so
        // the expected 639 shows that the window named in the report sets the limits.
        GUX_SendMouseMotion(window, kMouse, 1, 5000, -5000);
        // Starts at -1, a value the clamp cannot produce here, so an output left unwritten fails
        // the checks.
        int x = -1, y = -1;
        GUX_GetMouseState(&x, &y);
        EXPECT_EQ(x, 639);
        EXPECT_EQ(y, 0);
    }
}

struct ClickCase
{
    const char *hint;  /* set before the clicks, or null */
    const char *value;
    int second_dx;     /* where the second press lands, relative to the first */
    int second_clicks; /* what it counts */
};

TEST_F(MouseTest, ClickCountsFollowTimeAndRadius)
{
    // The default radius is pinned from both sides: 32 pixels away still makes a double click, 33
    // starts again at 1. With radius 0 only the very same position continues the count, and with
    // time 0 even an immediate second press counts 1.
    const ClickCase cases[] = {
        {nullptr, nullptr, 0, 2},
        {nullptr, nullptr, 32, 2},
        {nullptr, nullptr, 33, 1},
        {GUX_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "0", 1, 1},
        {GUX_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "0", 0, 2},
        {GUX_HINT_MOUSE_DOUBLE_CLICK_TIME, "0", 0, 1},
    };
    Uint8 button = 0; /* a fresh button per case, so no case continues another's clicks */
    for (const ClickCase &c : cases) {
        SCOPED_TRACE(std::string(c.hint ? c.hint : "defaults") + " dx " + std::to_string(c.second_dx));
        ResetMouseHints();
        if (c.hint) {
            GUX_SetHint(c.hint, c.value);
        }
        ++button;
        Enter(window, 100, 100);
        GUX_SendMouseButton(window, kMouse, GUX_PRESSED, button);
        GUX_SendMouseButton(window, kMouse, GUX_RELEASED, button);
        // With a distance of 0 this repeats the current position and posts no motion, so the
        // second press lands exactly on the first.
        GUX_SendMouseMotion(window, kMouse, 0, 100 + c.second_dx, 100);
        GUX_SendMouseButton(window, kMouse, GUX_PRESSED, button);
        GUX_SendMouseButton(window, kMouse, GUX_RELEASED, button);

        // The motion events stay queued here; the flush at the end of the case removes them.
        const std::vector<GUX_Event> events = Drain(GUX_MOUSEBUTTONDOWN, GUX_MOUSEBUTTONUP);
        ASSERT_EQ(events.size(), 4u);
        // A release carries the count of its own press, so the counts come in pairs: 1, 1, 2, 2
        // for a double click and 1, 1, 1, 1 otherwise.
        const Uint8 expected[] = {1, 1, (Uint8)c.second_clicks, (Uint8)c.second_clicks};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(events[i].button.clicks, expected[i]) << "event " << i;
        }
        EXPECT_EQ(events[2].button.x, 100 + c.second_dx);
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    }
}

// The count is a Uint8, so 300 quick presses in one place go past its range. It must stay at 255,
// not wrap to 0.
TEST_F(MouseTest, ClickCountStopsAt255)
{
    Enter(window, 10, 10);
    Uint8 last = 0;
    for (int i = 0; i < 300; ++i) {
        GUX_SendMouseButton(window, kMouse, GUX_PRESSED, GUX_BUTTON_RIGHT);
        GUX_SendMouseButton(window, kMouse, GUX_RELEASED, GUX_BUTTON_RIGHT);
        const std::vector<GUX_Event> events = Drain(GUX_MOUSEBUTTONDOWN, GUX_MOUSEBUTTONUP);
        ASSERT_EQ(events.size(), 2u);
        // Comparing with the previous press catches a wrap at the press where it happens; the
        // final check alone could miss one.
        ASSERT_GE(events[0].button.clicks, last) << "press " << i;
        last = events[0].button.clicks;
    }
    EXPECT_EQ(last, 255);
}

TEST_F(MouseTest, ButtonReportsWithoutABitAreDropped)
{
    Enter(window, 10, 10);
    // Button n uses bit n - 1 of a 32-bit state, so 0 and anything above 32 have no bit. The last
    // row has a valid button but a state that is neither pressed nor released.
    const struct
    {
        Uint8 state;
        Uint8 button;
    } dropped[] = {{GUX_PRESSED, 0}, {GUX_PRESSED, 33}, {GUX_PRESSED, 255}, {GUX_RELEASED, 0}, {2, GUX_BUTTON_LEFT}};
    for (const auto &d : dropped) {
        SCOPED_TRACE("state " + std::to_string(d.state) + " button " + std::to_string(d.button));
        EXPECT_EQ(GUX_SendMouseButton(window, kMouse, d.state, d.button), 0);
        EXPECT_EQ(GUX_GetMouseState(nullptr, nullptr), 0u);
        EXPECT_TRUE(Drain().empty());
    }

    /* Button 32 is the last one with a bit. */
    EXPECT_EQ(GUX_SendMouseButton(window, kMouse, GUX_PRESSED, 32), 1);
    // Button 32 is bit 31, the top bit of the mask.
    EXPECT_EQ(GUX_GetMouseState(nullptr, nullptr), 0x80000000u);
    /* A press of a button already down changes nothing. */
    EXPECT_EQ(GUX_SendMouseButton(window, kMouse, GUX_PRESSED, 32), 0);
    EXPECT_EQ(GUX_SendMouseButton(window, kMouse, GUX_RELEASED, 32), 1);
    EXPECT_EQ(GUX_GetMouseState(nullptr, nullptr), 0u);
}

TEST_F(MouseTest, PressGivesFocusAndReleaseOutsideEndsIt)
{
    Enter(window, 10, 10);
    // Takes the focus away while the pointer's last position stays inside the window, so the press
    // itself has to bring the focus back.
    GUX_SetMouseFocus(nullptr);
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);

    EXPECT_EQ(GUX_SendMouseButton(window, kMouse, GUX_PRESSED, GUX_BUTTON_LEFT), 1);
    EXPECT_EQ(GUX_GetMouseFocus(), window);
    std::vector<GUX_Event> events = Drain();
    ASSERT_FALSE(events.empty());
    // Only the ends of the queue are checked: the enter must come first and the press last, so the
    // application knows the window has the pointer before it sees the button.
    EXPECT_EQ(events.front().window.event, GUX_WINDOWEVENT_ENTER);
    EXPECT_EQ(events.back().type, (Uint32)GUX_MOUSEBUTTONDOWN);
    EXPECT_EQ(events.back().button.windowID, GUX_GetWindowID(window));

    /* The pointer has been dragged to the edge and reported outside a smaller window. */
    GUX_Window *small = GUX_CreateWindow("small", 0, 0, 5, 5, 0);
    ASSERT_NE(small, nullptr);
    // Written directly, not through GUX_SetMouseFocus, to set up the state without that call's
    // enter and leave handling. The pointer, last placed at (10, 10), lies outside the 5x5 window,
    // so releasing the only held button must drop the focus.
    mouse->focus = small;
    EXPECT_EQ(GUX_SendMouseButton(small, kMouse, GUX_RELEASED, GUX_BUTTON_LEFT), 1);
    EXPECT_EQ(GUX_GetMouseFocus(), nullptr);
}

// Entry i of steps is the whole number of steps expected from entry i of reports, so both lists
// need the same length.
struct WheelCase
{
    std::vector<float> reports;
    std::vector<int> steps;
};

TEST_F(MouseTest, WheelAccumulatesFractions)
{
    // Whole steps are taken out towards zero and the rest is carried. 0.4 three times sums to 1.2
    // and gives 0, 0, 1; -0.6 twice gives 0, then -1, where rounding down would give -1 at once.
    // 0.75 - 0.5 - 0.5 goes to 0.25 and then -0.25, so it never makes a step.
    const WheelCase cases[] = {
        {{0.4f, 0.4f, 0.4f}, {0, 0, 1}},
        {{-0.6f, -0.6f}, {0, -1}},
        {{2.5f, 0.5f}, {2, 1}},
        {{0.75f, -0.5f, -0.5f}, {0, 0, 0}},
    };
    for (const WheelCase &c : cases) {
        for (int axis = 0; axis < 2; ++axis) {
            SCOPED_TRACE(std::string(axis ? "y" : "x") + " starting " + std::to_string(c.reports[0]));
            // The cases leave remainders behind, such as 0.2 after three reports of 0.4, which
            // would shift the sums of the next case.
            mouse->accumulated_wheel_x = 0.0f;
            mouse->accumulated_wheel_y = 0.0f;
            for (float value : c.reports) {
                // Each report is accepted and posts an event even when it completes no whole step,
                // which is why the event count below equals the number of reports.
                EXPECT_EQ(GUX_SendMouseWheel(window, kMouse, axis ? 0.0f : value, axis ? value : 0.0f, GUX_MOUSEWHEEL_FLIPPED), 1);
            }
            const std::vector<GUX_Event> events = Drain(GUX_MOUSEWHEEL, GUX_MOUSEWHEEL);
            ASSERT_EQ(events.size(), c.steps.size());
            for (size_t i = 0; i < events.size(); ++i) {
                EXPECT_EQ(axis ? events[i].wheel.y : events[i].wheel.x, c.steps[i]) << "report " << i;
                EXPECT_EQ(axis ? events[i].wheel.x : events[i].wheel.y, 0);
                // The direction is passed on as a label only; the steps keep the sign of the
                // reports although they are marked flipped.
                EXPECT_EQ(events[i].wheel.direction, (Uint32)GUX_MOUSEWHEEL_FLIPPED);
                EXPECT_EQ(events[i].wheel.windowID, GUX_GetWindowID(window));
            }
        }
    }
}

TEST_F(MouseTest, WheelWithoutMotionOrWithNonFiniteMotionPostsNothing)
{
    EXPECT_EQ(GUX_SendMouseWheel(window, kMouse, 0.0f, 0.0f, GUX_MOUSEWHEEL_NORMAL), 0);
    EXPECT_EQ(GUX_GetMouseFocus(), window); /* it still takes the focus */
    // One bad axis rejects the whole report, including the valid 1.0 beside it.
    EXPECT_EQ(GUX_SendMouseWheel(window, kMouse, NAN, 1.0f, GUX_MOUSEWHEEL_NORMAL), 0);
    EXPECT_EQ(GUX_SendMouseWheel(window, kMouse, 0.0f, INFINITY, GUX_MOUSEWHEEL_NORMAL), 0);
    EXPECT_TRUE(Drain(GUX_MOUSEWHEEL, GUX_MOUSEWHEEL).empty());

    /* ...and they leave nothing behind that would spoil later reports. */
    EXPECT_EQ(GUX_SendMouseWheel(window, kMouse, 1.0f, 1.0f, GUX_MOUSEWHEEL_NORMAL), 1);
    const std::vector<GUX_Event> events = Drain(GUX_MOUSEWHEEL, GUX_MOUSEWHEEL);
    ASSERT_EQ(events.size(), 1u);
    // Each axis must give exactly 1. A NaN or infinity kept in a running sum would spoil every
    // later one, and a y of 1.0 kept from the rejected report would make the second check see 2.
    EXPECT_EQ(events[0].wheel.x, 1);
    EXPECT_EQ(events[0].wheel.y, 1);
}

TEST_F(MouseTest, RelativeSpeedScaleCarriesFractions)
{
    GUX_SetHint(GUX_HINT_MOUSE_RELATIVE_SPEED_SCALE, "0.5");
    ASSERT_EQ(GUX_SetRelativeMouseMode(GUX_TRUE), 0) << GUX_GetError();
    Enter(window, 320, 240);
    // The moves made by Enter could leave a scaled fraction; from zero, two halves make exactly
    // one.
    mouse->scale_accum_x = 0.0f;

    // 1 * 0.5 = 0.5 has no whole part, so nothing is posted and the half is carried. The next
    // identical report brings the sum to 1.0 and posts a motion of 1.
    EXPECT_EQ(GUX_SendMouseMotion(window, kMouse, 1, 1, 0), 0);
    EXPECT_TRUE(DrainMotion().empty());
    EXPECT_EQ(GUX_SendMouseMotion(window, kMouse, 1, 1, 0), 1);
    const std::vector<GUX_Event> events = DrainMotion();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].motion.xrel, 1);
    EXPECT_EQ(events[0].motion.yrel, 0);
}

/* Scale hints that are not finite numbers act as unset; a finite but huge one saturates the
   motion instead of converting an out-of-range float. */
TEST_F(MouseTest, SpeedScaleHintsStayInRange)
{
    // Three sizes for three paths: 10^400 is too large for a double, 10^39 fits a double but not a
    // float (limit about 3.4 * 10^38), and 10^30 fits a float but overflows an int once
    // multiplied.
    const std::string beyond_double = "1" + std::string(400, '0');
    const std::string beyond_float = "1" + std::string(39, '0');
    const std::string huge = "1" + std::string(30, '0');
    // Each expected value is the scaled result of a raw motion of 3: unusable scales leave 3, "2"
    // gives 6, "0.5" gives 1.5 and so 1 with a half carried, and the huge scales stop at the int
    // limits.
    const struct
    {
        std::string value;
        int xrel;
    } cases[] = {
        {beyond_double, 3}, {"-" + beyond_double, 3}, {beyond_float, 3}, {"", 3}, {"2", 6}, {"0.5", 1},
        {huge, INT_MAX}, {"-" + huge, INT_MIN},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        GUX_SetHint(GUX_HINT_MOUSE_NORMAL_SPEED_SCALE, c.value.c_str());
        Enter(window, 320, 240);
        // Removes the fraction left by the previous case or by Enter, which could change the
        // truncated result.
        mouse->scale_accum_x = 0.0f;
        EXPECT_EQ(GUX_SendMouseMotion(window, kMouse, 1, 3, 0), 1);
        const std::vector<GUX_Event> events = DrainMotion();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].motion.xrel, c.xrel);
        // 320 + INT_MAX does not fit an int, so the position has to be held within the window even
        // when the motion is saturated.
        EXPECT_GE(events[0].motion.x, 0);
        EXPECT_LE(events[0].motion.x, 639);
        EXPECT_TRUE(std::isfinite(mouse->scale_accum_x));
    }
}

/* The dummy driver has neither native relative mode nor warping: relative mode warps by
   making motion reports to the window centre. */
TEST_F(MouseTest, RelativeModeWarpsToTheCentreOnTheDummyDriver)
{
    GUX_SetKeyboardFocus(window);
    Enter(window, 10, 10);
    GUX_SendMouseMotion(window, kMouse, 0, 20, 20); /* queued, and flushed by the switch */

    ASSERT_EQ(GUX_SetRelativeMouseMode(GUX_TRUE), 0) << GUX_GetError();
    EXPECT_TRUE(GUX_GetRelativeMouseMode());
    EXPECT_TRUE(mouse->relative_mode_warp);
    EXPECT_EQ(GUX_GetMouseFocus(), window);
    // Neither the motion queued before the switch nor the move to the centre may be visible to the
    // application.
    EXPECT_TRUE(DrainMotion().empty());
    // Reading the totals also resets them, so the sum checked further down covers only the moves
    // made from here on.
    GUX_GetRelativeMouseState(nullptr, nullptr);

    /* Away from the centre: the warp's own report is swallowed, the motion is from the centre. */
    EXPECT_EQ(GUX_SendMouseMotion(window, kMouse, 0, 330, 245), 1);
    std::vector<GUX_Event> events = DrainMotion();
    ASSERT_EQ(events.size(), 1u);
    // The centre of 640x480 is (320, 240), so (330, 245) is a motion of (10, 5).
    EXPECT_EQ(events[0].motion.xrel, 10);
    EXPECT_EQ(events[0].motion.yrel, 5);

    /* At the centre: the echo of a warp. */
    EXPECT_EQ(GUX_SendMouseMotion(window, kMouse, 0, 320, 240), 0);
    EXPECT_TRUE(DrainMotion().empty());

    EXPECT_EQ(GUX_SendMouseMotion(window, kMouse, 0, 318, 240), 1);
    events = DrainMotion();
    ASSERT_EQ(events.size(), 1u);
    // 318 - 320 = -2, because the pointer was put back at the centre after the last motion.
    // Measured from 330 it would be -12.
    EXPECT_EQ(events[0].motion.xrel, -2);
    int dx = 0, dy = 0;
    GUX_GetRelativeMouseState(&dx, &dy);
    // The sum since the last read is 10 - 2 = 8 across and 5 + 0 = 5 down; swallowed echoes add
    // nothing.
    EXPECT_EQ(dx, 8);
    EXPECT_EQ(dy, 5);
    GUX_GetRelativeMouseState(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);

    /* Only a position can be a warp's echo: relative motion equal to the centre is motion. */
    EXPECT_EQ(GUX_SendMouseMotion(window, kMouse, 1, 320, 240), 1);
    events = DrainMotion();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].motion.xrel, 320);
    EXPECT_EQ(events[0].motion.yrel, 240);

    ASSERT_EQ(GUX_SetRelativeMouseMode(GUX_FALSE), 0);
    EXPECT_FALSE(GUX_GetRelativeMouseMode());
    EXPECT_FALSE(mouse->relative_mode_warp);
}

// One combination of driver abilities and hint, with the expected return value and whether warping
// is in use. native_result is what the fake native operation returns.
struct RelativeCase
{
    const char *name;
    int native_result;
    bool has_warp;
    const char *warp_hint;
    int result;
    bool warp_mode;
};

TEST_F(MouseTest, RelativeModeChoosesItsMethod)
{
    // The hint wins over a native mode that would work. Without it the native mode is tried first
    // and warping is the fallback. When both are missing the switch fails and the mode stays off.
    const RelativeCase cases[] = {
        {"native", 0, false, nullptr, 0, false},
        {"hint asks for warping", 0, true, "1", 0, true},
        {"native fails, warping", -1, true, nullptr, 0, true},
        {"native fails, no warping", -1, false, nullptr, -1, false},
    };
    for (const RelativeCase &c : cases) {
        SCOPED_TRACE(c.name);
        ResetMouseHints();
        if (c.warp_hint) {
            GUX_SetHint(GUX_HINT_MOUSE_RELATIVE_MODE_WARP, c.warp_hint);
        }
        driver.relative_result = c.native_result;
        mouse->SetRelativeMouseMode = FakeSetRelativeMouseMode;
        // Null here really means no warping: once a native operation is installed, a missing
        // WarpMouse is not replaced by motion reports as it is on the bare dummy driver.
        mouse->WarpMouse = c.has_warp ? FakeWarpMouse : nullptr;
        GUX_ClearError();

        EXPECT_EQ(GUX_SetRelativeMouseMode(GUX_TRUE), c.result);
        if (c.result < 0) {
            EXPECT_STREQ(GUX_GetError(), "No relative mode implementation available");
        }
        EXPECT_EQ(GUX_GetRelativeMouseMode(), c.result == 0);
        EXPECT_EQ(mouse->relative_mode_warp != GUX_FALSE, c.warp_mode);
        // Switching off must succeed in all four cases, even where the native operation returns -1
        // or the mode was never on.
        EXPECT_EQ(GUX_SetRelativeMouseMode(GUX_FALSE), 0);
        EXPECT_FALSE(GUX_GetRelativeMouseMode());
        EXPECT_FALSE(mouse->relative_mode_warp);
    }
}

TEST_F(MouseTest, CursorVisibilityFollowsShowCursorAndRelativeMode)
{
    GUX_Cursor arrow{};
    // Installed before the default cursor is set, so that setting it is already recorded as a
    // show.
    mouse->ShowCursor = FakeShowCursor;
    GUX_SetDefaultCursor(&arrow);
    EXPECT_EQ(GUX_GetCursor(), &arrow);
    EXPECT_EQ(GUX_GetDefaultCursor(), &arrow);
    ASSERT_FALSE(driver.shown.empty());
    EXPECT_EQ(driver.shown.back(), &arrow);

    // -1 only asks. Asking twice shows that the question itself changes nothing; the calls with 0
    // and 1 return the state before the change.
    EXPECT_EQ(GUX_ShowCursor(-1), 1);
    EXPECT_EQ(GUX_ShowCursor(-1), 1);
    EXPECT_EQ(GUX_ShowCursor(0), 1);
    EXPECT_EQ(driver.shown.back(), nullptr);
    EXPECT_EQ(GUX_ShowCursor(-1), 0);
    EXPECT_EQ(GUX_ShowCursor(1), 0);
    EXPECT_EQ(driver.shown.back(), &arrow);

    ASSERT_EQ(GUX_SetRelativeMouseMode(GUX_TRUE), 0);
    EXPECT_EQ(driver.shown.back(), nullptr);
    // Still 1 although nothing is visible: relative mode hides the cursor without touching the
    // application's own setting, and that setting decides what reappears when the mode ends.
    EXPECT_EQ(GUX_ShowCursor(0), 1);
    EXPECT_EQ(GUX_ShowCursor(1), 0);
    EXPECT_EQ(driver.shown.back(), nullptr); /* still hidden: relative mode is on */
    ASSERT_EQ(GUX_SetRelativeMouseMode(GUX_FALSE), 0);
    EXPECT_EQ(driver.shown.back(), &arrow);
    mouse->def_cursor = nullptr; /* not the driver's to free */
    // The same stack object is both default and current, so both pointers must be cleared before
    // it goes out of scope; TearDown stops video after that.
    mouse->cur_cursor = nullptr;
}

TEST_F(MouseTest, CaptureNeedsTheDriverAndAFocusWindow)
{
    EXPECT_EQ(GUX_CaptureMouse(GUX_TRUE), -1);
    EXPECT_STREQ(GUX_GetError(), "That operation is not supported");

    mouse->CaptureMouse = FakeCaptureMouse;
    EXPECT_EQ(GUX_CaptureMouse(GUX_TRUE), -1);
    EXPECT_STREQ(GUX_GetError(), "No window has focus");
    EXPECT_EQ(GUX_CaptureMouse(GUX_FALSE), 0); /* not captured: nothing to release */
    // Neither the refused capture nor the needless release may reach the driver.
    EXPECT_TRUE(driver.captures.empty());

    GUX_SetKeyboardFocus(window);
    driver.capture_result = -1;
    EXPECT_EQ(GUX_CaptureMouse(GUX_TRUE), -1);
    // The window flag follows the driver's answer, so a refused capture leaves it clear.
    EXPECT_EQ(GUX_GetWindowFlags(window) & GUX_WINDOW_MOUSE_CAPTURE, 0u);

    driver.capture_result = 0;
    driver.captures.clear();
    EXPECT_EQ(GUX_CaptureMouse(GUX_TRUE), 0);
    EXPECT_NE(GUX_GetWindowFlags(window) & GUX_WINDOW_MOUSE_CAPTURE, 0u);
    // A repeated capture succeeds without asking the driver again, so the log below holds one
    // capture and one release.
    EXPECT_EQ(GUX_CaptureMouse(GUX_TRUE), 0);
    EXPECT_EQ(GUX_CaptureMouse(GUX_FALSE), 0);
    EXPECT_EQ(GUX_GetWindowFlags(window) & GUX_WINDOW_MOUSE_CAPTURE, 0u);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(driver.captures, (std::vector<GUX_Window *>{window, nullptr}));

    /* While captured, a position outside the window keeps the focus and is not clamped. */
    EXPECT_EQ(GUX_CaptureMouse(GUX_TRUE), 0);
    Enter(window, 10, 10);
    EXPECT_EQ(GUX_SendMouseMotion(window, kMouse, 0, 700, -5), 1);
    EXPECT_EQ(GUX_GetMouseFocus(), window);
    int x = 0, y = 0;
    GUX_GetMouseState(&x, &y);
    EXPECT_EQ(x, 700);
    EXPECT_EQ(y, -5);
}

TEST_F(MouseTest, TouchMouseReportsFollowTheHint)
{
    // Only the "0" and "false" rows, in either letter case, switch the reports off. "no" does not,
    // and an unset hint leaves them on.
    const struct
    {
        const char *value;
        bool accepted;
    } cases[] = {{nullptr, true}, {"0", false}, {"FALSE", false}, {"false", false}, {"1", true}, {"no", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        ResetMouseHints();
        if (c.value) {
            GUX_SetHint(GUX_HINT_TOUCH_MOUSE_EVENTS, c.value);
        }
        // Uses the ordinary mouse id, so the pointer is placed even in the cases that refuse touch
        // reports.
        Enter(window, 10, 10);
        EXPECT_EQ(GUX_SendMouseMotion(window, GUX_TOUCH_MOUSEID, 0, 20, 20), c.accepted ? 1 : 0);
        EXPECT_EQ(GUX_SendMouseButton(window, GUX_TOUCH_MOUSEID, GUX_PRESSED, GUX_BUTTON_LEFT), c.accepted ? 1 : 0);
        // Pressing a button already down returns 0, which would look like a refusal in the next
        // case. Releasing under both ids leaves the button up whichever reports the hint lets
        // through.
        GUX_SendMouseButton(window, GUX_TOUCH_MOUSEID, GUX_RELEASED, GUX_BUTTON_LEFT);
        GUX_SendMouseButton(window, kMouse, GUX_RELEASED, GUX_BUTTON_LEFT);
    }
}

TEST_F(MouseTest, MonochromeCursorBitsBecomeArgbPixels)
{
    mouse->CreateCursor = FakeCreateCursor;
    mouse->FreeCursor = FakeFreeCursor;
    /* Row 0 pairs (mask, data): (1,1) (1,0) (0,1) (0,0), then nothing; row 1 all mask. */
    const Uint8 data[] = {0xA0, 0x00};
    // Bits are read from the highest down: mask 0xC0 is 11000000 and data 0xA0 is 10100000. Any
    // set data bit gives opaque black, mask alone gives opaque white, and neither gives a
    // transparent pixel.
    const Uint8 mask[] = {0xC0, 0xFF};
    // The width of 3 is rounded up to 8, a whole byte, so each row takes one byte of data and one
    // of mask.
    GUX_Cursor *cursor = GUX_CreateCursor(data, mask, 3, 2, 0, 1);
    ASSERT_NE(cursor, nullptr) << GUX_GetError();
    EXPECT_EQ(driver.cursor_w, 8);
    EXPECT_EQ(driver.cursor_h, 2);
    EXPECT_EQ(driver.cursor_format, (Uint32)GUX_PIXELFORMAT_ARGB8888);
    const std::vector<Uint32> expected = {
        0xFF000000, 0xFFFFFFFF, 0xFF000000, 0, 0, 0, 0, 0,
        0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
    };
    EXPECT_EQ(driver.cursor_pixels, expected);
    GUX_SetCursor(cursor);
    EXPECT_EQ(GUX_GetCursor(), cursor);
    GUX_FreeCursor(cursor);
    EXPECT_EQ(driver.freed, 1);
    EXPECT_EQ(GUX_GetCursor(), nullptr); /* no default to fall back to */
}

TEST_F(MouseTest, CursorCreationErrors)
{
    GUX_Surface *surface = GUX_CreateRGBSurfaceWithFormat(0, 4, 3, 24, GUX_PIXELFORMAT_RGB24);
    ASSERT_NE(surface, nullptr);
    const Uint8 bits[] = {0};

    // The surface is 4x3, so valid hot spots run from 0 to 3 across and 0 to 2 down; 4 and 3 are
    // the first values outside. The driver column says whether CreateCursor is installed.
    const struct
    {
        const char *name;
        bool driver;
        GUX_Surface *surface;
        int hot_x, hot_y;
        const char *error;
    } cases[] = {
        {"null surface", true, nullptr, 0, 0, "Passed NULL cursor surface"},
        {"no driver", false, surface, 0, 0, "Cursors are not currently supported"},
        {"hot x past the edge", true, surface, 4, 0, "Cursor hot spot doesn't lie within cursor"},
        {"hot y past the edge", true, surface, 0, 3, "Cursor hot spot doesn't lie within cursor"},
        {"hot spot negative", true, surface, -1, 0, "Cursor hot spot doesn't lie within cursor"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        mouse->CreateCursor = c.driver ? FakeCreateCursor : nullptr;
        GUX_ClearError();
        EXPECT_EQ(GUX_CreateColorCursor(c.surface, c.hot_x, c.hot_y), nullptr);
        EXPECT_STREQ(GUX_GetError(), c.error);
    }
    // The last table case may not decide what follows: the operation is set again, together with
    // the free operation needed for the cursor that does get created.
    mouse->CreateCursor = FakeCreateCursor;
    mouse->FreeCursor = FakeFreeCursor;
    EXPECT_EQ(GUX_CreateCursor(nullptr, bits, 8, 1, 0, 0), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'data' is invalid");
    EXPECT_EQ(GUX_CreateCursor(bits, nullptr, 8, 1, 0, 0), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'mask' is invalid");

    /* Other formats reach the driver as ARGB8888. */
    GUX_Cursor *cursor = GUX_CreateColorCursor(surface, 3, 2);
    ASSERT_NE(cursor, nullptr) << GUX_GetError();
    EXPECT_EQ(driver.cursor_format, (Uint32)GUX_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(driver.cursor_w, 4);
    GUX_FreeCursor(cursor);
    // The surface still belongs to the test after a cursor was made from it.
    GUX_FreeSurface(surface);
}

TEST_F(MouseTest, SystemCursorIdsAreCheckedBeforeTheDriver)
{
    EXPECT_EQ(GUX_CreateSystemCursor(GUX_SYSTEM_CURSOR_HAND), nullptr);
    EXPECT_STREQ(GUX_GetError(), "CreateSystemCursor is not currently supported");

    mouse->CreateSystemCursor = FakeCreateSystemCursor;
    mouse->FreeCursor = FakeFreeCursor;
    /* Ids the enumeration can hold but no cursor has (12 is the count). */
    for (int id : {12, 13, 15}) {
        SCOPED_TRACE(id);
        GUX_ClearError();
        EXPECT_EQ(GUX_CreateSystemCursor(static_cast<GUX_SystemCursor>(id)), nullptr);
        EXPECT_STREQ(GUX_GetError(), "Parameter 'id' is invalid");
    }
    // Zero calls shows that the ids were refused by the check and not by the driver.
    EXPECT_EQ(driver.system_cursors, 0);

    GUX_Cursor *hand = GUX_CreateSystemCursor(GUX_SYSTEM_CURSOR_HAND);
    ASSERT_NE(hand, nullptr);
    GUX_SetCursor(hand);
    EXPECT_EQ(GUX_GetCursor(), hand);
    GUX_FreeCursor(hand);
}

TEST_F(MouseTest, SetAndFreeCursorKeepTheCurrentCursorValid)
{
    mouse->CreateSystemCursor = FakeCreateSystemCursor;
    mouse->FreeCursor = FakeFreeCursor;
    // Made by calling the fake directly and handed over as the default, so this cursor does not go
    // through GUX_CreateSystemCursor as the next one does.
    GUX_Cursor *arrow = FakeCreateSystemCursor(GUX_SYSTEM_CURSOR_ARROW);
    GUX_SetDefaultCursor(arrow);
    GUX_Cursor *wait = GUX_CreateSystemCursor(GUX_SYSTEM_CURSOR_WAIT);
    ASSERT_NE(wait, nullptr);

    GUX_Cursor stranger{};
    GUX_SetCursor(wait);
    // Refused with an error, and the current cursor stays as it was.
    GUX_SetCursor(&stranger);
    EXPECT_STREQ(GUX_GetError(), "Cursor not associated with the current mouse");
    EXPECT_EQ(GUX_GetCursor(), wait);

    GUX_FreeCursor(&stranger); /* not ours: left alone */
    GUX_FreeCursor(arrow);     /* the default is never freed this way */
    // Besides the count, a free that did go through for the stranger would pass a stack address to
    // GUX_free.
    EXPECT_EQ(driver.freed, 0);

    GUX_FreeCursor(wait);
    EXPECT_EQ(driver.freed, 1);
    // Freeing the current cursor falls back to the default, so the current pointer does not refer
    // to freed memory.
    EXPECT_EQ(GUX_GetCursor(), arrow);
}

/* Stopping video frees the driver's cursors; nothing may hand them out afterwards. */
TEST_F(MouseTest, NoCursorSurvivesVideoStopping)
{
    mouse->CreateSystemCursor = FakeCreateSystemCursor;
    mouse->FreeCursor = FakeFreeCursor;
    GUX_SetDefaultCursor(FakeCreateSystemCursor(GUX_SYSTEM_CURSOR_ARROW));
    // The result is dropped on purpose: the library must know this cursor by itself to free it at
    // the stop.
    GUX_CreateSystemCursor(GUX_SYSTEM_CURSOR_IBEAM);
    GUX_SetCursor(GUX_CreateSystemCursor(GUX_SYSTEM_CURSOR_HAND));

    GUX_VideoQuit();
    // The default, the unused I-beam and the hand, each once; the hand must not be freed again for
    // also being the current cursor. The count can still be read because the log is not part of
    // the mouse record.
    EXPECT_EQ(driver.freed, 3);
    EXPECT_EQ(GUX_GetCursor(), nullptr);
    EXPECT_EQ(GUX_GetDefaultCursor(), nullptr);
    EXPECT_EQ(GUX_GetMouseFocus(), nullptr);
}

} // namespace
