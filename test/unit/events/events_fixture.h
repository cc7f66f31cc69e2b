/* events_fixture.h: a running event loop with the keyboard and touch state reset, and helpers
   that drain the queue for the event tests. */
#ifndef events_fixture_h_
#define events_fixture_h_

#include "GUX.h"
#include "events/GUX_events_c.h"
#include "events/GUX_keyboard_c.h"
#include "events/GUX_touch_c.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/* Every test starts with an empty, running queue, no hooks, the default keymap and no keys
   down, and leaves no touch devices behind. */
class EventLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GUX_event_hooks = GUX_EventHooks{};
        ASSERT_EQ(GUX_StartEventLoop(), 0) << GUX_GetError();
        GUX_SetKeyboardFocus(nullptr);
        GUX_ResetKeyboard();
        GUX_SetModState(KMOD_NONE);
        GUX_KeyboardInit();
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
        GUX_ClearError();
    }
    void TearDown() override
    {
        GUX_SetKeyboardFocus(nullptr);
        GUX_ResetKeyboard();
        GUX_SetModState(KMOD_NONE);
        GUX_TouchQuit();
        GUX_StopEventLoop();
        GUX_event_hooks = GUX_EventHooks{};
    }

    /* Takes every queued event, oldest first. */
    static std::vector<GUX_Event> Drain()
    {
        std::vector<GUX_Event> events;
        GUX_Event event;
        while (GUX_PeepEvents(&event, 1, GUX_GETEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT) == 1) {
            events.push_back(event);
        }
        return events;
    }

    /* Takes the queued events of one type, oldest first. */
    static std::vector<GUX_Event> DrainType(Uint32 type)
    {
        std::vector<GUX_Event> events;
        GUX_Event event;
        while (GUX_PeepEvents(&event, 1, GUX_GETEVENT, type, type) == 1) {
            events.push_back(event);
        }
        return events;
    }

    static GUX_Event UserEvent(Uint32 type, Sint32 code = 0)
    {
        GUX_Event event{};
        event.user.type = type;
        event.user.code = code;
        return event;
    }

    static std::string Error() { return GUX_GetError(); }
};

#endif /* events_fixture_h_ */
