/* dummy_video_fixture.h: video running on the dummy driver, with helpers to read the queue. */
#ifndef dummy_video_fixture_h_
#define dummy_video_fixture_h_

#include "GUX.h"
#include "video/GUX_sysvideo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/* One queued window event as (event code, data1, data2). */
struct WinEv
{
    int event, data1, data2;
    bool operator==(const WinEv &o) const { return event == o.event && data1 == o.data1 && data2 == o.data2; }
};

/* Every test starts with the dummy driver running and an empty queue, and stops video after. */
class DummyVideoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GUX_setenv("GUX_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(GUX_VideoInit(nullptr), 0) << GUX_GetError();
        dev = GUX_GetVideoDevice();
        ASSERT_NE(dev, nullptr);
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
        GUX_ClearError();
    }
    void TearDown() override
    {
        GUX_VideoQuit();
        GUX_setenv("GUX_VIDEODRIVER", "", 1); /* an empty value removes it */
    }

    static std::vector<GUX_Event> Drain()
    {
        std::vector<GUX_Event> events;
        GUX_Event event;
        while (GUX_PeepEvents(&event, 1, GUX_GETEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT) == 1) {
            events.push_back(event);
        }
        return events;
    }

    /* The queued window events of one window, oldest first; other events are dropped. */
    static std::vector<WinEv> DrainWindowEvents(GUX_Window *window)
    {
        std::vector<WinEv> out;
        for (const GUX_Event &e : Drain()) {
            if (e.type == GUX_WINDOWEVENT && e.window.windowID == window->id) {
                out.push_back({e.window.event, e.window.data1, e.window.data2});
            }
        }
        return out;
    }
    static int CountType(const std::vector<GUX_Event> &events, Uint32 type)
    {
        int n = 0;
        for (const GUX_Event &e : events) {
            n += e.type == type ? 1 : 0;
        }
        return n;
    }

    static std::string Error() { return GUX_GetError(); }

    GUX_VideoDevice *dev = nullptr;
};

inline void PrintTo(const WinEv &e, std::ostream *os)
{
    *os << "{" << e.event << ", " << e.data1 << ", " << e.data2 << "}";
}

#endif /* dummy_video_fixture_h_ */
