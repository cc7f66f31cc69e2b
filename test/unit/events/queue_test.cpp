/* queue_test.cpp: the event queue: order and type ranges, capacity, filter and watchers (nested
   pushes included), disabled types, application types, waiting by the tick counter, the
   window-system message copies, and start/stop. */
#include "events_fixture.h"

#include <cstring>
#include <utility>

namespace {

constexpr Uint32 kTypeA = GUX_USEREVENT + 1;
constexpr Uint32 kTypeB = GUX_USEREVENT + 2;

using QueueTest = EventLoopTest;

TEST_F(QueueTest, StartsWithTextAndWindowSystemEventsOff)
{
    const std::pair<Uint32, Uint8> states[] = {
        {GUX_TEXTINPUT, GUX_DISABLE}, {GUX_TEXTEDITING, GUX_DISABLE}, {GUX_SYSWMEVENT, GUX_DISABLE},
        {GUX_KEYDOWN, GUX_ENABLE},    {GUX_QUIT, GUX_ENABLE},
    };
    for (const auto &[type, state] : states) {
        EXPECT_EQ(GUX_EventState(type, GUX_QUERY), state) << std::hex << type;
    }
}

TEST_F(QueueTest, GetTakesMatchingTypesOldestFirstAndLeavesTheRest)
{
    for (Sint32 code : {1, 2, 3}) {
        GUX_Event event = UserEvent(code == 2 ? kTypeB : kTypeA, code);
        ASSERT_EQ(GUX_PushEvent(&event), 1);
    }
    GUX_Event got[4];
    ASSERT_EQ(GUX_PeepEvents(got, 4, GUX_PEEKEVENT, kTypeA, kTypeA), 2);
    ASSERT_EQ(GUX_PeepEvents(got, 4, GUX_GETEVENT, kTypeA, kTypeA), 2);
    EXPECT_EQ(got[0].user.code, 1);
    EXPECT_EQ(got[1].user.code, 3);
    ASSERT_EQ(GUX_PeepEvents(got, 4, GUX_GETEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT), 1);
    EXPECT_EQ(got[0].user.code, 2);
}

/* With a null array the peek counts; poll and wait must treat any positive count as pending
   (with two events queued a test for exactly 1 says "nothing" and WaitEvent never returns). */
TEST_F(QueueTest, NullArrayCountsAndPollNullSeesSeveralPending)
{
    for (int i = 0; i < 2; ++i) {
        GUX_Event event = UserEvent(kTypeA);
        ASSERT_EQ(GUX_PushEvent(&event), 1);
    }
    EXPECT_EQ(GUX_PeepEvents(nullptr, 0, GUX_PEEKEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT), 2);
    EXPECT_EQ(GUX_PeepEvents(nullptr, 0, GUX_GETEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT), 2);
    /* Stop at the first miss: an unbounded wait would never come back. */
    ASSERT_EQ(GUX_PollEvent(nullptr), 1);
    ASSERT_EQ(GUX_WaitEventTimeout(nullptr, 50), 1);
    EXPECT_EQ(GUX_WaitEvent(nullptr), 1);
    EXPECT_TRUE(GUX_HasEvent(kTypeA));
    EXPECT_FALSE(GUX_HasEvent(kTypeB));
    EXPECT_EQ(Drain().size(), 2u);
    EXPECT_EQ(GUX_PollEvent(nullptr), 0);
}

TEST_F(QueueTest, HoldsAtMost65535Events)
{
    GUX_Event event = UserEvent(kTypeA);
    for (int i = 0; i < 65535; ++i) {
        ASSERT_EQ(GUX_PushEvent(&event), 1) << i;
    }
    EXPECT_EQ(GUX_PushEvent(&event), -1);
    EXPECT_EQ(Error(), "Event queue is full (65535 events)");
    EXPECT_EQ(GUX_PeepEvents(&event, 1, GUX_ADDEVENT, 0, 0), 0);

    /* Taking one makes room for exactly one. */
    ASSERT_EQ(GUX_PollEvent(&event), 1);
    GUX_Event two[2] = {UserEvent(kTypeB), UserEvent(kTypeB)};
    EXPECT_EQ(GUX_PeepEvents(two, 2, GUX_ADDEVENT, 0, 0), 1);
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    EXPECT_EQ(GUX_PeepEvents(nullptr, 0, GUX_PEEKEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT), 0);
}

TEST_F(QueueTest, FlushRemovesOnlyTheRange)
{
    for (Uint32 type : {kTypeA, kTypeB, kTypeA, (Uint32)GUX_QUIT}) {
        GUX_Event event = UserEvent(type);
        GUX_PushEvent(&event);
    }
    GUX_FlushEvent(kTypeA);
    EXPECT_FALSE(GUX_HasEvent(kTypeA));
    GUX_FlushEvents(GUX_USEREVENT, GUX_LASTEVENT);
    const auto rest = Drain();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].type, (Uint32)GUX_QUIT);
}

/* ---- filter and watchers ---- */

struct CallLog
{
    std::vector<std::pair<int, Uint32>> calls; /* (watcher, event type) */
};

struct Watcher
{
    int id;
    CallLog *log;
    /* What the watcher does on its first sight of the trigger type. */
    Uint32 trigger = 0;
    enum { kNothing, kPushNested, kDeleteSelf } action = kNothing;
    bool done = false;
};

int GUXCALL WatchCallback(void *userdata, GUX_Event *event)
{
    auto *self = static_cast<Watcher *>(userdata);
    self->log->calls.emplace_back(self->id, event->type);
    if (!self->done && event->type == self->trigger) {
        self->done = true;
        if (self->action == Watcher::kPushNested) {
            GUX_Event nested{};
            nested.type = kTypeB;
            GUX_PushEvent(&nested);
        } else if (self->action == Watcher::kDeleteSelf) {
            GUX_DelEventWatch(WatchCallback, self);
        }
    }
    return 0; /* ignored for watchers */
}

int GUXCALL DropTypeB(void *, GUX_Event *event)
{
    return event->type != kTypeB;
}

TEST_F(QueueTest, FilterDropsBeforeWatchersAndSettingItEmptiesTheQueue)
{
    CallLog log;
    Watcher watcher{1, &log};
    GUX_AddEventWatch(WatchCallback, &watcher);
    GUX_Event event = UserEvent(kTypeA);
    GUX_PushEvent(&event);

    GUX_SetEventFilter(DropTypeB, &log);
    EXPECT_EQ(GUX_PeepEvents(nullptr, 0, GUX_PEEKEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT), 0);
    GUX_EventFilter filter = nullptr;
    void *userdata = nullptr;
    EXPECT_TRUE(GUX_GetEventFilter(&filter, &userdata));
    EXPECT_EQ(filter, &DropTypeB);
    EXPECT_EQ(userdata, &log);

    GUX_Event b = UserEvent(kTypeB);
    EXPECT_EQ(GUX_PushEvent(&b), 0);
    GUX_Event a = UserEvent(kTypeA);
    EXPECT_EQ(GUX_PushEvent(&a), 1);
    const std::vector<std::pair<int, Uint32>> expected = {{1, kTypeA}, {1, kTypeA}};
    EXPECT_EQ(log.calls, expected);

    /* A null filter empties the queue too. */
    GUX_SetEventFilter(nullptr, nullptr);
    EXPECT_FALSE(GUX_GetEventFilter(&filter, &userdata));
    EXPECT_EQ(filter, nullptr);
    EXPECT_EQ(GUX_PeepEvents(nullptr, 0, GUX_PEEKEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT), 0);
    GUX_DelEventWatch(WatchCallback, &watcher);
}

TEST_F(QueueTest, WatcherDeletingItselfIsNotCalledAgain)
{
    CallLog log;
    Watcher first{1, &log, kTypeA, Watcher::kDeleteSelf};
    Watcher second{2, &log};
    GUX_AddEventWatch(WatchCallback, &first);
    GUX_AddEventWatch(WatchCallback, &second);
    for (int i = 0; i < 2; ++i) {
        GUX_Event event = UserEvent(kTypeA);
        GUX_PushEvent(&event);
    }
    const std::vector<std::pair<int, Uint32>> expected = {{1, kTypeA}, {2, kTypeA}, {2, kTypeA}};
    EXPECT_EQ(log.calls, expected);
    GUX_DelEventWatch(WatchCallback, &second);
}

/* One watcher pushes a second event from inside the dispatch and, during that nested
   dispatch, another removes itself. The outer loop must go on over the same entries: skip the
   removed one, reach every later one exactly once, and never read beyond the live entries. A
   removal after the pushing watcher (case 1) and before it (case 2) fail in different ways
   when the list is compacted under the outer loop. */
TEST_F(QueueTest, NestedPushFromAWatcherKeepsTheOuterDispatchIntact)
{
    using Calls = std::vector<std::pair<int, Uint32>>;
    struct Case
    {
        int pusher, deleter;
        Calls during, after;
    };
    const Case cases[] = {
        {1, 2, {{1, kTypeA}, {1, kTypeB}, {2, kTypeB}, {3, kTypeB}, {3, kTypeA}}, {{1, kTypeA}, {3, kTypeA}}},
        {2, 1, {{1, kTypeA}, {2, kTypeA}, {1, kTypeB}, {2, kTypeB}, {3, kTypeB}, {3, kTypeA}}, {{2, kTypeA}, {3, kTypeA}}},
    };
    for (const Case &c : cases) {
        CallLog log;
        Watcher watchers[3] = {{1, &log}, {2, &log}, {3, &log}};
        watchers[c.pusher - 1].trigger = kTypeA;
        watchers[c.pusher - 1].action = Watcher::kPushNested;
        watchers[c.deleter - 1].trigger = kTypeB;
        watchers[c.deleter - 1].action = Watcher::kDeleteSelf;
        for (Watcher &w : watchers) {
            GUX_AddEventWatch(WatchCallback, &w);
        }
        GUX_Event event = UserEvent(kTypeA);
        ASSERT_EQ(GUX_PushEvent(&event), 1);
        EXPECT_EQ(log.calls, c.during) << "pusher " << c.pusher;

        /* After the dispatch the removal is complete. */
        log.calls.clear();
        GUX_Event again = UserEvent(kTypeA);
        GUX_PushEvent(&again);
        EXPECT_EQ(log.calls, c.after) << "pusher " << c.pusher;

        /* Both events reached the queue, the nested one first. */
        const auto queued = Drain();
        ASSERT_EQ(queued.size(), 3u);
        EXPECT_EQ(queued[0].type, kTypeB);
        for (Watcher &w : watchers) {
            GUX_DelEventWatch(WatchCallback, &w);
        }
    }
}

int GUXCALL KeepEvenCodes(void *, GUX_Event *event)
{
    return event->user.code % 2 == 0;
}

TEST_F(QueueTest, FilterEventsRemovesRejectedEntriesInPlace)
{
    for (Sint32 code = 0; code < 6; ++code) {
        GUX_Event event = UserEvent(kTypeA, code);
        GUX_PushEvent(&event);
    }
    GUX_FilterEvents(KeepEvenCodes, nullptr);
    const auto rest = Drain();
    ASSERT_EQ(rest.size(), 3u);
    for (size_t i = 0; i < rest.size(); ++i) {
        EXPECT_EQ(rest[i].user.code, (Sint32)(2 * i));
    }
}

/* ---- disabled types and application types ---- */

TEST_F(QueueTest, DisablingATypeDiscardsItsQueuedEventsForGood)
{
    for (Uint32 type : {kTypeA, kTypeB, kTypeA}) {
        GUX_Event event = UserEvent(type);
        GUX_PushEvent(&event);
    }
    EXPECT_EQ(GUX_EventState(kTypeA, GUX_DISABLE), GUX_ENABLE);
    EXPECT_EQ(GUX_EventState(kTypeA, GUX_QUERY), GUX_DISABLE);
    EXPECT_EQ(GUX_EventState(kTypeA, GUX_DISABLE), GUX_DISABLE);
    EXPECT_EQ(GUX_EventState(kTypeA, GUX_ENABLE), GUX_DISABLE);
    EXPECT_EQ(GUX_EventState(kTypeA, GUX_QUERY), GUX_ENABLE);
    EXPECT_FALSE(GUX_HasEvent(kTypeA));
    EXPECT_TRUE(GUX_HasEvent(kTypeB));
    /* A neighbour in the same block of 256 types is not affected. */
    EXPECT_EQ(GUX_EventState(kTypeA + 1, GUX_QUERY), GUX_ENABLE);
}

TEST_F(QueueTest, SendHelpersRespectTheTypeState)
{
    EXPECT_EQ(GUX_SendAppEvent(GUX_APP_LOWMEMORY), 1);
    EXPECT_EQ(GUX_SendKeymapChangedEvent(), 1);
    GUX_EventState(GUX_APP_LOWMEMORY, GUX_DISABLE);
    EXPECT_EQ(GUX_SendAppEvent(GUX_APP_LOWMEMORY), 0);
    GUX_SysWMmsg msg{};
    EXPECT_EQ(GUX_SendSysWMEvent(&msg), 0); /* off until enabled */
    const auto queued = Drain();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].type, (Uint32)GUX_KEYMAPCHANGED);
}

TEST_F(QueueTest, DropTypeSwitchesTellTheVideoCore)
{
    static int toggles;
    toggles = 0;
    GUX_event_hooks.toggle_drag_and_drop = [] { ++toggles; };
    GUX_EventState(GUX_DROPFILE, GUX_DISABLE);
    GUX_EventState(GUX_DROPFILE, GUX_DISABLE); /* no change, still reported */
    GUX_EventState(GUX_DROPTEXT, GUX_ENABLE);
    GUX_EventState(GUX_DROPTEXT, GUX_QUERY);
    GUX_EventState(GUX_DROPBEGIN, GUX_DISABLE);
    EXPECT_EQ(toggles, 3);
}

TEST(RegisterEvents, HandsOutTheApplicationRangeOnce)
{
    const std::pair<int, Uint32> calls[] = {
        {0, 0xFFFFFFFFu}, {-1, 0xFFFFFFFFu}, {0x7FFF, 0x8000u}, {1, 0xFFFFFFFFu}, {0, 0xFFFFFFFFu},
    };
    for (const auto &[count, expected] : calls) {
        EXPECT_EQ(GUX_RegisterEvents(count), expected) << count;
    }
    /* The numbers stay taken across a stop. */
    GUX_StartEventLoop();
    GUX_StopEventLoop();
    EXPECT_EQ(GUX_RegisterEvents(1), 0xFFFFFFFFu);
}

/* ---- waiting and pumping ---- */

struct PumpCounter
{
    static inline int passes = 0;
    static inline int push_on_pass = 0;
    static void Pump()
    {
        ++passes;
        if (passes == push_on_pass) {
            GUX_Event event{};
            event.type = kTypeA;
            GUX_PushEvent(&event);
        }
    }
};

TEST_F(QueueTest, WaitWithTimeoutReturnsOnlyOnceTheDeadlinePassed)
{
    PumpCounter::passes = 0;
    PumpCounter::push_on_pass = 0;
    GUX_event_hooks.video_pump = PumpCounter::Pump;
    GUX_Event event;
    const Uint32 start = GUX_GetTicks();
    EXPECT_EQ(GUX_WaitEventTimeout(&event, 25), 0);
    const Uint32 elapsed = GUX_GetTicks() - start;
    EXPECT_GE(elapsed, 25u);
    /* Each pass sleeps at least 10 ticks, so at most four passes fit before the deadline
       check gives up; slower sleeps only mean fewer. */
    EXPECT_LE(PumpCounter::passes, 4);

    PumpCounter::passes = 0;
    EXPECT_EQ(GUX_PollEvent(&event), 0);
    EXPECT_EQ(PumpCounter::passes, 1);
}

TEST_F(QueueTest, WaitReturnsWhatALaterPumpProduces)
{
    PumpCounter::passes = 0;
    PumpCounter::push_on_pass = 3;
    GUX_event_hooks.video_pump = PumpCounter::Pump;
    GUX_Event event{};
    EXPECT_EQ(GUX_WaitEvent(&event), 1);
    EXPECT_EQ(event.type, kTypeA);
    EXPECT_EQ(PumpCounter::passes, 3);
}

TEST_F(QueueTest, PumpSkipsSensorsWhileTheirRangeHasDisabledTypes)
{
    static int joystick, sensor, quit;
    joystick = sensor = quit = 0;
    GUX_event_hooks.joystick_update = [] { ++joystick; };
    GUX_event_hooks.joystick_event_state = [](int) { return 0; };
    GUX_event_hooks.sensor_update = [] { ++sensor; };
    GUX_event_hooks.send_pending_quit = [] { return ++quit; };
    GUX_PumpEvents();
    GUX_EventState(GUX_SENSORUPDATE, GUX_DISABLE);
    GUX_EventState(GUX_JOYAXISMOTION, GUX_DISABLE);
    GUX_PumpEvents();
    EXPECT_EQ(joystick, 1);
    EXPECT_EQ(sensor, 1);
    EXPECT_EQ(quit, 2);
}

/* ---- window-system messages ---- */

TEST_F(QueueTest, WindowSystemMessageCopyLivesUntilTheNextGet)
{
    GUX_EventState(GUX_SYSWMEVENT, GUX_ENABLE);
    GUX_SysWMmsg msg{};
    msg.subsystem = GUX_SYSWM_WINDOWS;
    msg.msg.dummy = 1234;
    ASSERT_EQ(GUX_SendSysWMEvent(&msg), 1);
    msg.msg.dummy = 0; /* the queue holds its own copy */

    GUX_Event peeked;
    ASSERT_EQ(GUX_PeepEvents(&peeked, 1, GUX_PEEKEVENT, GUX_SYSWMEVENT, GUX_SYSWMEVENT), 1);
    GUX_Event event;
    ASSERT_EQ(GUX_PollEvent(&event), 1);
    ASSERT_NE(event.syswm.msg, nullptr);
    EXPECT_NE(event.syswm.msg, &msg);
    EXPECT_EQ(event.syswm.msg->subsystem, GUX_SYSWM_WINDOWS);
    EXPECT_EQ(event.syswm.msg->msg.dummy, 1234);

    GUX_Event other = UserEvent(kTypeA);
    GUX_PushEvent(&other);
    EXPECT_EQ(event.syswm.msg->msg.dummy, 1234); /* a push does not invalidate it */

    /* A message event pushed with no message is queued without one. */
    GUX_Event bare{};
    bare.type = GUX_SYSWMEVENT;
    ASSERT_EQ(GUX_PushEvent(&bare), 1);
    GUX_FlushEvent(kTypeA);
    ASSERT_EQ(GUX_PollEvent(&event), 1);
    EXPECT_EQ(event.syswm.msg, nullptr);
}

/* The copy handed out with a taken message event needs memory; without it the event stays
   queued (nothing is lost and no pointer to nothing is handed out). */
struct FailingMalloc
{
    static void *GUXCALL Malloc(size_t) { return nullptr; }
};

TEST_F(QueueTest, MessageCopyFailureLeavesTheEventQueued)
{
    GUX_EventState(GUX_SYSWMEVENT, GUX_ENABLE);
    GUX_SysWMmsg msg{};
    msg.msg.dummy = 7;
    ASSERT_EQ(GUX_SendSysWMEvent(&msg), 1);

    GUX_malloc_func m;
    GUX_calloc_func c;
    GUX_realloc_func r;
    GUX_free_func f;
    GUX_GetMemoryFunctions(&m, &c, &r, &f);
    GUX_SetMemoryFunctions(FailingMalloc::Malloc, c, r, f);
    GUX_Event event;
    const int got = GUX_PollEvent(&event);
    GUX_SetMemoryFunctions(m, c, r, f);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(Error(), "Out of memory");

    ASSERT_EQ(GUX_PollEvent(&event), 1);
    ASSERT_NE(event.syswm.msg, nullptr);
    EXPECT_EQ(event.syswm.msg->msg.dummy, 7);
}

/* ---- start, stop and the statistics hint ---- */

TEST(EventLoop, StoppedQueueRefusesAndRestartsCleanly)
{
    GUX_event_hooks = GUX_EventHooks{};
    ASSERT_EQ(GUX_StartEventLoop(), 0);
    GUX_Event event{};
    event.type = kTypeA;
    GUX_PushEvent(&event);
    GUX_StopEventLoop();
    GUX_StopEventLoop(); /* several subsystems release events during shutdown */

    GUX_ClearError();
    EXPECT_EQ(GUX_PeepEvents(&event, 1, GUX_ADDEVENT, 0, 0), -1);
    EXPECT_STREQ(GUX_GetError(), "");
    EXPECT_EQ(GUX_PushEvent(&event), -1);
    EXPECT_EQ(GUX_PeepEvents(&event, 1, GUX_GETEVENT, 0, GUX_LASTEVENT), -1);
    EXPECT_STREQ(GUX_GetError(), "The event system has been shut down");
    GUX_ClearError();
    EXPECT_EQ(GUX_PollEvent(&event), 0);
    EXPECT_STREQ(GUX_GetError(), "The event system has been shut down");
    GUX_ClearError();
    EXPECT_FALSE(GUX_HasEvents(GUX_FIRSTEVENT, GUX_LASTEVENT));
    EXPECT_STREQ(GUX_GetError(), "The event system has been shut down");

    /* Init, quit, init: fresh locks, an empty queue, and every type enabled but the three
       that start off. */
    ASSERT_EQ(GUX_EventsInit(), 0);
    EXPECT_EQ(GUX_PeepEvents(nullptr, 0, GUX_PEEKEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT), 0);
    EXPECT_EQ(GUX_PushEvent(&event), 1);
    EXPECT_EQ(GUX_PollEvent(&event), 1);
    GUX_EventsQuit();
    ASSERT_EQ(GUX_EventsInit(), 0);
    EXPECT_EQ(GUX_PushEvent(&event), 1);
    GUX_EventsQuit();
}

TEST(EventLoop, InitOfTheEventsSubsystemAlone)
{
    GUX_event_hooks = GUX_EventHooks{};
    ASSERT_EQ(GUX_Init(GUX_INIT_EVENTS), 0) << GUX_GetError();
    EXPECT_EQ(GUX_EventState(GUX_TEXTINPUT, GUX_QUERY), GUX_DISABLE);
    EXPECT_EQ(GUX_EventState(GUX_KEYDOWN, GUX_QUERY), GUX_ENABLE);
    GUX_Event event{};
    event.type = kTypeA;
    EXPECT_EQ(GUX_PushEvent(&event), 1);
    GUX_Quit();
    EXPECT_EQ(GUX_PushEvent(&event), -1);
}

struct LogCapture
{
    static inline std::vector<std::string> lines;
    static void GUXCALL Output(void *, int, GUX_LogPriority, const char *message) { lines.emplace_back(message); }
};

TEST(EventLoop, StatisticsHintReportsTheHighestCount)
{
    GUX_LogOutputFunction old_fn;
    void *old_data;
    GUX_LogGetOutputFunction(&old_fn, &old_data);
    LogCapture::lines.clear();
    GUX_LogSetOutputFunction(LogCapture::Output, nullptr);

    ASSERT_EQ(GUX_StartEventLoop(), 0);
    GUX_Event event{};
    event.type = kTypeA;
    for (int i = 0; i < 3; ++i) {
        GUX_PushEvent(&event);
    }
    GUX_PollEvent(&event);
    GUX_PushEvent(&event);
    GUX_SetHint(GUX_HINT_EVENT_QUEUE_STATISTICS, "1");
    GUX_StopEventLoop();
    GUX_SetHint(GUX_HINT_EVENT_QUEUE_STATISTICS, "0");
    ASSERT_EQ(GUX_StartEventLoop(), 0);
    GUX_StopEventLoop(); /* hint off: nothing */

    GUX_LogSetOutputFunction(old_fn, old_data);
    GUX_SetHint(GUX_HINT_EVENT_QUEUE_STATISTICS, nullptr);
    ASSERT_EQ(LogCapture::lines.size(), 1u);
    EXPECT_NE(LogCapture::lines[0].find("GUX EVENT QUEUE: Maximum events in-flight: 3"), std::string::npos)
        << LogCapture::lines[0];
}

} // namespace
