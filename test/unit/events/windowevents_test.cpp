// Window, quit, drop and clipboard events: state changes per report, coalescing in the queue, quit on the last close, drop sequences.
#include "video/dummy_video_fixture.h"
#include "events/GUX_windowevents_c.h"
#include "events/GUX_dropevents_c.h"
#include "events/GUX_clipboardevents_c.h"

#include <string>

namespace {

// Drives the window, quit, clipboard and drop senders on a dummy video driver and checks three
// results of a report: the return value, the window's own state and the events left in the queue.
// A test starts with one window w and a flushed queue, sends reports, then drains the queue and
// compares. Reports act on state left by earlier ones, so the order of calls inside a test
// matters. The event filter and the per-type switches are shared by the whole library, which is
// why they are put back after a test.
class WindowEventTest : public DummyVideoTest
{
protected:
    void SetUp() override
    {
        DummyVideoTest::SetUp();
        w = GUX_CreateWindow("w", 10, 20, 100, 50, 0);
        ASSERT_NE(w, nullptr);
        // Creating the window may queue events of its own; dropping them lets a test count only
        // what its reports produce.
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    }
    void TearDown() override
    {
        // This runs even when a failed ASSERT leaves a test early, so a filter or a disabled type
        // cannot carry over into the next test.
        GUX_SetEventFilter(nullptr, nullptr);
        GUX_EventState(GUX_WINDOWEVENT, GUX_ENABLE);
        GUX_EventState(GUX_DROPFILE, GUX_ENABLE);
        GUX_EventState(GUX_DROPBEGIN, GUX_ENABLE);
        GUX_EventState(GUX_CLIPBOARDUPDATE, GUX_ENABLE);
        DummyVideoTest::TearDown();
    }
    /* Drop events as "TYPE:file@window", freeing the copies. */
    static std::vector<std::string> DrainDrops()
    {
        std::vector<std::string> out;
        // The temporary returned by Drain() lives until the loop ends, so the references into it
        // stay valid.
        for (GUX_Event &e : Drain()) {
            const char *name = e.type == GUX_DROPBEGIN      ? "BEGIN"
                               : e.type == GUX_DROPFILE     ? "FILE"
                               : e.type == GUX_DROPTEXT     ? "TEXT"
                               : e.type == GUX_DROPCOMPLETE ? "COMPLETE"
                                                            : nullptr;
            // Events of other types, such as window events queued alongside, are skipped so that
            // the result lists drops alone.
            if (!name) {
                continue;
            }
            // A null file pointer prints as an empty string, so a begin marker for window 3 reads
            // "BEGIN:@3".
            out.push_back(std::string(name) + ":" + (e.drop.file ? e.drop.file : "") + "@" +
                          std::to_string(e.drop.windowID));
            // The receiver of a drop event owns its string. The text was copied into out just
            // above, so it can be released here.
            GUX_free(e.drop.file);
        }
        return out;
    }
    GUX_Window *w = nullptr;
};

TEST_F(WindowEventTest, EachReportChangesStateOnce)
{
    const Uint32 none = 0;
    struct Case {
        Uint8 code;
        Uint32 set_before, clear_before; // flags forced before the report
        // Serves twice: as the expected return value and as the number of window events then found
        // in the queue.
        int posted;
        // Bits that must be on and bits that must be off afterwards. A bit named in neither is not
        // checked, so none in both columns says nothing about the flags.
        Uint32 set_after, clear_after;
    } cases[] = {
        {GUX_WINDOWEVENT_SHOWN, GUX_WINDOW_SHOWN, none, 0, GUX_WINDOW_SHOWN, none},
        {GUX_WINDOWEVENT_HIDDEN, GUX_WINDOW_SHOWN, none, 1, GUX_WINDOW_HIDDEN, GUX_WINDOW_SHOWN},
        {GUX_WINDOWEVENT_HIDDEN, none, GUX_WINDOW_SHOWN, 0, none, GUX_WINDOW_SHOWN},
        {GUX_WINDOWEVENT_SHOWN, GUX_WINDOW_HIDDEN, GUX_WINDOW_SHOWN, 1, GUX_WINDOW_SHOWN, GUX_WINDOW_HIDDEN},
        {GUX_WINDOWEVENT_MINIMIZED, GUX_WINDOW_MAXIMIZED, none, 1, GUX_WINDOW_MINIMIZED, GUX_WINDOW_MAXIMIZED},
        {GUX_WINDOWEVENT_MINIMIZED, GUX_WINDOW_MINIMIZED, none, 0, GUX_WINDOW_MINIMIZED, none},
        {GUX_WINDOWEVENT_MAXIMIZED, GUX_WINDOW_MINIMIZED, none, 1, GUX_WINDOW_MAXIMIZED, GUX_WINDOW_MINIMIZED},
        {GUX_WINDOWEVENT_RESTORED, GUX_WINDOW_MAXIMIZED, none, 1, none, GUX_WINDOW_MAXIMIZED | GUX_WINDOW_MINIMIZED},
        {GUX_WINDOWEVENT_RESTORED, none, GUX_WINDOW_MAXIMIZED | GUX_WINDOW_MINIMIZED, 0, none, none},
        {GUX_WINDOWEVENT_ENTER, none, GUX_WINDOW_MOUSE_FOCUS, 1, GUX_WINDOW_MOUSE_FOCUS, none},
        {GUX_WINDOWEVENT_ENTER, GUX_WINDOW_MOUSE_FOCUS, none, 0, GUX_WINDOW_MOUSE_FOCUS, none},
        {GUX_WINDOWEVENT_LEAVE, GUX_WINDOW_MOUSE_FOCUS, none, 1, none, GUX_WINDOW_MOUSE_FOCUS},
        {GUX_WINDOWEVENT_LEAVE, none, GUX_WINDOW_MOUSE_FOCUS, 0, none, GUX_WINDOW_MOUSE_FOCUS},
        {GUX_WINDOWEVENT_FOCUS_GAINED, none, GUX_WINDOW_INPUT_FOCUS, 1, GUX_WINDOW_INPUT_FOCUS, none},
        {GUX_WINDOWEVENT_FOCUS_GAINED, GUX_WINDOW_INPUT_FOCUS, none, 0, GUX_WINDOW_INPUT_FOCUS, none},
        {GUX_WINDOWEVENT_FOCUS_LOST, GUX_WINDOW_INPUT_FOCUS, none, 1, none, GUX_WINDOW_INPUT_FOCUS},
        {GUX_WINDOWEVENT_FOCUS_LOST, none, GUX_WINDOW_INPUT_FOCUS, 0, none, GUX_WINDOW_INPUT_FOCUS},
        {GUX_WINDOWEVENT_EXPOSED, none, none, 1, none, none},
        {GUX_WINDOWEVENT_TAKE_FOCUS, none, none, 1, none, none},
        {200, none, none, 1, none, none}, // unknown codes pass through unchanged
    };
    for (const Case &c : cases) {
        // The cast makes the trace print a number; a Uint8 would be streamed as a character.
        SCOPED_TRACE(static_cast<int>(c.code));
        // Flags carry over from row to row, so a row forces the bits its outcome depends on. The
        // fourth row sets HIDDEN and clears SHOWN, which makes the SHOWN report a real change that
        // posts 1; the first row already has SHOWN set and posts 0.
        w->flags = (w->flags | c.set_before) & ~c.clear_before;
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
        EXPECT_EQ(GUX_SendWindowEvent(w, c.code, 0, 0), c.posted);
        EXPECT_EQ(w->flags & c.set_after, c.set_after);
        EXPECT_EQ(w->flags & c.clear_after, 0u);
        const std::vector<WinEv> events = DrainWindowEvents(w);
        // Must be fatal: events[0] is read next and would be out of range if an expected event
        // were missing.
        ASSERT_EQ(static_cast<int>(events.size()), c.posted);
        if (c.posted) {
            EXPECT_EQ(events[0].event, c.code);
        }
    }
    EXPECT_EQ(GUX_SendWindowEvent(nullptr, GUX_WINDOWEVENT_SHOWN, 0, 0), 0);
}

TEST_F(WindowEventTest, MovesResizesAndExposuresCoalesce)
{
    // Both moves return 1 although a single event survives: the second is accepted and takes the
    // place of the first, still waiting one.
    EXPECT_EQ(GUX_SendWindowEvent(w, GUX_WINDOWEVENT_MOVED, 30, 40), 1);
    EXPECT_EQ(GUX_SendWindowEvent(w, GUX_WINDOWEVENT_MOVED, 31, 41), 1);
    EXPECT_EQ(GUX_SendWindowEvent(w, GUX_WINDOWEVENT_MOVED, 31, 41), 0); // where it is already
    // One undefined coordinate refuses the whole report. The 5 is not taken for y either: the
    // checks below still find 41.
    EXPECT_EQ(GUX_SendWindowEvent(w, GUX_WINDOWEVENT_MOVED, GUX_WINDOWPOS_UNDEFINED, 5), 0);
    EXPECT_EQ(DrainWindowEvents(w), (std::vector<WinEv>{{GUX_WINDOWEVENT_MOVED, 31, 41}}));
    EXPECT_EQ(w->x, 31);
    EXPECT_EQ(w->windowed.y, 41);

    // One resize report queues two events, SIZE_CHANGED before RESIZED, yet returns 1.
    EXPECT_EQ(GUX_SendWindowEvent(w, GUX_WINDOWEVENT_RESIZED, 200, 100), 1);
    EXPECT_EQ(DrainWindowEvents(w), (std::vector<WinEv>{{GUX_WINDOWEVENT_SIZE_CHANGED, 200, 100},
                                                        {GUX_WINDOWEVENT_RESIZED, 200, 100}}));
    // These four accepted reports would queue six events, two for each resize and one for each
    // exposure. Three remain, carrying 301 x 151, because newer events displace older ones of the
    // same kind.
    GUX_SendWindowEvent(w, GUX_WINDOWEVENT_RESIZED, 300, 150);
    GUX_SendWindowEvent(w, GUX_WINDOWEVENT_EXPOSED, 0, 0);
    GUX_SendWindowEvent(w, GUX_WINDOWEVENT_RESIZED, 301, 151);
    GUX_SendWindowEvent(w, GUX_WINDOWEVENT_EXPOSED, 0, 0);
    EXPECT_EQ(GUX_SendWindowEvent(w, GUX_WINDOWEVENT_RESIZED, 301, 151), 0);
    EXPECT_EQ(DrainWindowEvents(w), (std::vector<WinEv>{{GUX_WINDOWEVENT_SIZE_CHANGED, 301, 151},
                                                        {GUX_WINDOWEVENT_RESIZED, 301, 151},
                                                        {GUX_WINDOWEVENT_EXPOSED, 0, 0}}));
    EXPECT_FALSE(w->surface_valid);

    // Only the same window's events go stale.
    GUX_Window *v = GUX_CreateWindow("v", 0, 0, 10, 10, 0);
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    // Each move differs from where its window stands (w at 31,41 and v at 0,0), so neither is
    // refused as a repeat and both must stay queued.
    GUX_SendWindowEvent(w, GUX_WINDOWEVENT_MOVED, 1, 1);
    GUX_SendWindowEvent(v, GUX_WINDOWEVENT_MOVED, 2, 2);
    EXPECT_EQ(CountType(Drain(), GUX_WINDOWEVENT), 2);
}

TEST_F(WindowEventTest, CloseOfTheLastWindowQuits)
{
    // A second open window, so that the first close of w is not the last one.
    GUX_Window *v = GUX_CreateWindow("v", 0, 0, 10, 10, 0);
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    EXPECT_EQ(GUX_SendWindowEvent(w, GUX_WINDOWEVENT_CLOSE, 0, 0), 1);
    std::vector<GUX_Event> events = Drain();
    EXPECT_EQ(CountType(events, GUX_WINDOWEVENT), 1);
    EXPECT_EQ(CountType(events, GUX_QUIT), 0);

    // Leaves w as the only window. The earlier close report did not destroy it, so the same window
    // can be closed again below.
    GUX_DestroyWindow(v);
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    EXPECT_EQ(GUX_SendWindowEvent(w, GUX_WINDOWEVENT_CLOSE, 0, 0), 1);
    events = Drain();
    // The close event comes first, so an application sees which window was closed before it sees
    // the quit.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, (Uint32)GUX_WINDOWEVENT);
    EXPECT_EQ(events[0].window.event, GUX_WINDOWEVENT_CLOSE);
    EXPECT_EQ(events[1].type, (Uint32)GUX_QUIT);

    // With window events off the flags still change and the last close still quits.
    GUX_EventState(GUX_WINDOWEVENT, GUX_DISABLE);
    // Returns 0 because nothing is queued, while the HIDDEN flag is still set on the window.
    EXPECT_EQ(GUX_SendWindowEvent(w, GUX_WINDOWEVENT_HIDDEN, 0, 0), 0);
    EXPECT_TRUE(w->flags & GUX_WINDOW_HIDDEN);
    EXPECT_EQ(GUX_SendWindowEvent(w, GUX_WINDOWEVENT_CLOSE, 0, 0), 0);
    events = Drain();
    // The quit has an event type of its own, so it gets through although the close event that led
    // to it was not queued.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, (Uint32)GUX_QUIT);
}

TEST_F(WindowEventTest, QuitAndClipboard)
{
    EXPECT_EQ(GUX_SendQuit(), 1);
    // A quit sent directly is queued at once and leaves no request pending, so this call adds no
    // second quit; the count of two events below confirms it.
    EXPECT_EQ(GUX_SendPendingQuit(), 0); // nothing waiting
    EXPECT_EQ(GUX_SendClipboardUpdate(), 1);
    std::vector<GUX_Event> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, (Uint32)GUX_QUIT);
    EXPECT_EQ(events[1].type, (Uint32)GUX_CLIPBOARDUPDATE);

    GUX_EventState(GUX_CLIPBOARDUPDATE, GUX_DISABLE);
    // With the type disabled the sender reports 0 and the queue stays empty.
    EXPECT_EQ(GUX_SendClipboardUpdate(), 0);
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(GUX_QuitInit(), 0);
}

TEST_F(WindowEventTest, DropSequences)
{
    const std::string id = std::to_string(w->id);
    // No call opens a sequence explicitly: the first item brings the begin marker with it, "b.txt"
    // joins the open sequence, and the complete call ends it, so the text that follows gets a
    // begin marker of its own.
    EXPECT_EQ(GUX_SendDropFile(w, "a.txt"), 1);
    EXPECT_EQ(GUX_SendDropFile(w, "b.txt"), 1);
    EXPECT_EQ(GUX_SendDropComplete(w), 1);
    EXPECT_EQ(GUX_SendDropText(w, "hello"), 1);
    EXPECT_EQ(GUX_SendDropComplete(w), 1);
    EXPECT_EQ(DrainDrops(), (std::vector<std::string>{"BEGIN:@" + id, "FILE:a.txt@" + id, "FILE:b.txt@" + id,
                                                      "COMPLETE:@" + id, "BEGIN:@" + id, "TEXT:hello@" + id,
                                                      "COMPLETE:@" + id}));

    // A drop on no window, with the begin marker's own type switched off.
    GUX_EventState(GUX_DROPBEGIN, GUX_DISABLE);
    // A null window is reported as window ID 0. The begin marker is expected although its type is
    // disabled, so a receiver still gets a full sequence.
    EXPECT_EQ(GUX_SendDropFile(nullptr, "c"), 1);
    EXPECT_EQ(GUX_SendDropComplete(nullptr), 1);
    EXPECT_EQ(DrainDrops(), (std::vector<std::string>{"BEGIN:@0", "FILE:c@0", "COMPLETE:@0"}));

    GUX_EventState(GUX_DROPFILE, GUX_DISABLE);
    // With file drops disabled not even a begin marker is queued and the window is not marked as
    // dropping; otherwise a sequence would be left open with nothing in it.
    EXPECT_EQ(GUX_SendDropFile(w, "d"), 0);
    EXPECT_TRUE(DrainDrops().empty());
    EXPECT_FALSE(w->is_dropping);
}

TEST_F(WindowEventTest, RefusedDropsFreeTheirCopyAndStillFinish)
{
    // The application's filter lets the begin marker through and refuses the rest.
    GUX_SetEventFilter([](void *, GUX_Event *e) { return e->type == GUX_DROPBEGIN ? 1 : 0; }, nullptr);
    EXPECT_EQ(GUX_SendDropFile(w, "refused.txt"), 0); // the copy is freed (the leak checker sees it)
    // The begin marker was accepted, so the sequence counts as open although its file was refused.
    EXPECT_TRUE(w->is_dropping);
    EXPECT_EQ(GUX_SendDropComplete(w), 0);
    // The state is reset even though the filter refused the complete event. If it stayed set, the
    // next drop would be taken for a continuation and lack its begin marker.
    EXPECT_FALSE(w->is_dropping);
    GUX_SetEventFilter(nullptr, nullptr); // also empties the queue

    // The next drop opens again with its begin marker.
    const std::string id = std::to_string(w->id);
    EXPECT_EQ(GUX_SendDropFile(w, "next"), 1);
    // No complete call was made, so the list ends with the file.
    EXPECT_EQ(DrainDrops(), (std::vector<std::string>{"BEGIN:@" + id, "FILE:next@" + id}));
}

} // namespace
