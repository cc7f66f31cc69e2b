/* drop_discard_test.cpp: queued drop events whose file or text the queue throws away (flush,
   disabling, a new filter, filtering, stopping) give their string back; those handed out keep it. */
#include "events_fixture.h"
#include "events/GUX_dropevents_c.h"

#include <cstring>

namespace {

class DropDiscardTest : public EventLoopTest
{
protected:
    /* Starts a fresh queue (so that every run frees the same spare entries when it stops the
       loop) and makes everything the measured part could allocate once exist beforehand: the
       thread's error record (its first GUX_SetError allocates), spare queue entries, and the
       disabled-type block of the drop range (disabling a drop type would allocate it). */
    static void WarmUp()
    {
        GUX_StopEventLoop();
        ASSERT_EQ(GUX_StartEventLoop(), 0);
        GUX_SetError("warm");
        GUX_ClearError();
        GUX_Event spare = UserEvent(GUX_USEREVENT);
        for (int i = 0; i < 8; ++i) {
            ASSERT_EQ(GUX_PushEvent(&spare), 1);
        }
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
        GUX_EventState(GUX_DROPCOMPLETE, GUX_DISABLE);
        GUX_EventState(GUX_DROPCOMPLETE, GUX_ENABLE);
    }

    /* Queues a file drop and a text drop on no window, then runs discard; returns how many
       blocks were still allocated afterwards compared with before queueing. With strings the
       drops go through the producers (each copies its string), without them the same four
       events are pushed with a null file, so the two runs differ by the strings alone. */
    static int LeftAfter(bool with_strings, void (*discard)())
    {
        WarmUp();
        const int before = GUX_GetNumAllocations();
        if (with_strings) {
            EXPECT_EQ(GUX_SendDropFile(nullptr, "a.txt"), 1);
            EXPECT_EQ(GUX_SendDropText(nullptr, "hello"), 1);
            EXPECT_EQ(GUX_SendDropComplete(nullptr), 1);
            EXPECT_EQ(GUX_GetNumAllocations() - before, 2) << "one copy per string";
        } else {
            for (Uint32 type : {GUX_DROPBEGIN, GUX_DROPFILE, GUX_DROPTEXT, GUX_DROPCOMPLETE}) {
                GUX_Event event{};
                event.drop.type = type;
                EXPECT_EQ(GUX_PushEvent(&event), 1);
            }
        }
        EXPECT_EQ(GUX_PeepEvents(nullptr, 0, GUX_PEEKEVENT, GUX_DROPFILE, GUX_DROPCOMPLETE), 4);
        discard();
        return GUX_GetNumAllocations() - before;
    }
};

int RefuseAll(void *, GUX_Event *)
{
    return 0;
}

int RefuseDropFileAndText(void *, GUX_Event *event)
{
    return event->type != GUX_DROPFILE && event->type != GUX_DROPTEXT;
}

TEST_F(DropDiscardTest, EveryDiscardingPathFreesTheQueuedStrings)
{
    struct Case {
        const char *path;
        void (*discard)();
    } const cases[] = {
        {"FlushEvents over the drop range", [] { GUX_FlushEvents(GUX_DROPFILE, GUX_DROPCOMPLETE); }},
        {"FlushEvent of each drop type",
         [] {
             GUX_FlushEvent(GUX_DROPFILE);
             GUX_FlushEvent(GUX_DROPTEXT);
         }},
        {"EventState disabling both types",
         [] {
             GUX_EventState(GUX_DROPFILE, GUX_DISABLE);
             GUX_EventState(GUX_DROPTEXT, GUX_DISABLE);
             GUX_EventState(GUX_DROPFILE, GUX_ENABLE);
             GUX_EventState(GUX_DROPTEXT, GUX_ENABLE);
         }},
        {"SetEventFilter with a rejecting filter", [] { GUX_SetEventFilter(RefuseAll, nullptr); }},
        {"SetEventFilter clearing the filter", [] { GUX_SetEventFilter(nullptr, nullptr); }},
        {"FilterEvents refusing file and text", [] { GUX_FilterEvents(RefuseDropFileAndText, nullptr); }},
        {"StopEventLoop with the drops queued", [] { GUX_StopEventLoop(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const int without_strings = LeftAfter(false, c.discard);
        EXPECT_EQ(LeftAfter(true, c.discard), without_strings);
    }
}

/* The queue frees only what it throws away: a flush of other types, a filter that keeps the
   drops, and peeking leave the strings alone, and a get hands them to the caller intact. */
TEST_F(DropDiscardTest, DropsThatAreKeptOrHandedOutKeepTheirStrings)
{
    WarmUp();
    const int before = GUX_GetNumAllocations();
    ASSERT_EQ(GUX_SendDropFile(nullptr, "a.txt"), 1);
    ASSERT_EQ(GUX_SendDropText(nullptr, "hello"), 1);
    ASSERT_EQ(GUX_SendDropComplete(nullptr), 1);

    GUX_FlushEvent(GUX_DROPBEGIN);
    GUX_FlushEvent(GUX_DROPCOMPLETE);
    GUX_FilterEvents([](void *, GUX_Event *) { return 1; }, nullptr);
    GUX_Event peeked[2];
    ASSERT_EQ(GUX_PeepEvents(peeked, 2, GUX_PEEKEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT), 2);
    EXPECT_EQ(GUX_GetNumAllocations() - before, 2);

    GUX_Event got[2];
    ASSERT_EQ(GUX_PeepEvents(got, 2, GUX_GETEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT), 2);
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT); /* the queue no longer holds them */
    ASSERT_EQ(got[0].type, GUX_DROPFILE);
    ASSERT_EQ(got[1].type, GUX_DROPTEXT);
    EXPECT_STREQ(got[0].drop.file, "a.txt");
    EXPECT_STREQ(got[1].drop.file, "hello");
    EXPECT_EQ(GUX_GetNumAllocations() - before, 2);
    GUX_free(got[0].drop.file);
    GUX_free(got[1].drop.file);
    EXPECT_EQ(GUX_GetNumAllocations(), before);
}

} // namespace
