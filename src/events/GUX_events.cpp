/* GUX_events.cpp: the process-wide event queue, its filter and watchers, per-type disabling,
   application event types, and the pump that gathers new events. */
#include "GUX_internal.h"

#include <atomic>
#include <new>

#include "events/GUX_events_c.h"
#include "events/GUX_gesture_c.h"

GUX_EventHooks GUX_event_hooks;

namespace {

/* The queue never holds more than this many events; the next push fails with an error. */
constexpr int GUX_MAX_QUEUED_EVENTS = 65535;

/* Takes a (recursive) library mutex for a scope; a null or failing mutex leaves it unlocked,
   which the caller sees through locked(). */
class GUX_ScopedLock
{
public:
    explicit GUX_ScopedLock(GUX_mutex *mutex)
        : mutex_(mutex), locked_(mutex != nullptr && GUX_LockMutex(mutex) == 0)
    {
    }
    ~GUX_ScopedLock()
    {
        if (locked_) {
            GUX_UnlockMutex(mutex_);
        }
    }
    GUX_ScopedLock(const GUX_ScopedLock &) = delete;
    GUX_ScopedLock &operator=(const GUX_ScopedLock &) = delete;
    bool locked() const { return locked_; }

private:
    GUX_mutex *mutex_;
    bool locked_;
};

struct GUX_EventEntry
{
    GUX_Event event;
    GUX_SysWMmsg msg; /* the queue's own copy of a window-system message */
    GUX_EventEntry *prev;
    GUX_EventEntry *next;
};

struct GUX_SysWMEntry
{
    GUX_SysWMmsg msg;
    GUX_SysWMEntry *next;
};

struct GUX_EventQueue
{
    /* The lock pointer and the two counters are read without the lock (the shut-down and
       full-queue checks, pushes racing a stop), hence atomic. */
    std::atomic<GUX_mutex *> lock{nullptr};
    std::atomic<int> active{1};
    std::atomic<int> count{0};
    int max_events_seen = 0;
    GUX_EventEntry *head = nullptr;
    GUX_EventEntry *tail = nullptr;
    GUX_EventEntry *free = nullptr;
    GUX_SysWMEntry *wmmsg_used = nullptr;
    GUX_SysWMEntry *wmmsg_free = nullptr;
};

GUX_EventQueue GUX_EventQ;

struct GUX_EventWatcher
{
    GUX_EventFilter callback;
    void *userdata;
    GUX_bool removed;
};

/* Guards the filter and the watchers; always taken before the queue lock. */
std::atomic<GUX_mutex *> GUX_event_watchers_lock{nullptr};
GUX_EventWatcher GUX_EventOK;
GUX_EventWatcher *GUX_event_watchers = nullptr;
int GUX_event_watchers_count = 0;
/* How many dispatches are running on the thread that holds the watchers lock. A watcher may
   push further events, which dispatch again inside the outer loop: entries are only marked
   removed while any dispatch runs, and the array is compacted when the outermost one ends, so
   no loop ever sees entries move under it. */
int GUX_event_watchers_depth = 0;
GUX_bool GUX_event_watchers_removed = GUX_FALSE;
/* Set (under the watchers lock) while a filter or a watcher exists, so that pushes skip the
   watchers lock entirely in the common case of neither. */
std::atomic<bool> GUX_event_watchers_wanted{false};

void GUX_UpdateWatchersWanted()
{
    GUX_event_watchers_wanted.store(GUX_EventOK.callback != nullptr || GUX_event_watchers_count > 0,
                                    std::memory_order_relaxed);
}

/* 256 bits per block of 256 event types; the words are atomic because producers query a type's
   state from any thread while another thread may switch it. */
struct GUX_DisabledEventBlock
{
    std::atomic<Uint32> bits[8];
};

std::atomic<GUX_DisabledEventBlock *> GUX_disabled_events[256];

/* Application type numbers are handed out once for the life of the process. */
std::atomic<Uint32> GUX_userevents{GUX_USEREVENT};

/* With the queue lock held. */
int GUX_AddEvent(const GUX_Event *event)
{
    const int count = GUX_EventQ.count.load(std::memory_order_relaxed);
    if (count >= GUX_MAX_QUEUED_EVENTS) {
        GUX_SetError("Event queue is full (%d events)", count);
        return 0;
    }

    GUX_EventEntry *entry = GUX_EventQ.free;
    if (entry) {
        GUX_EventQ.free = entry->next;
    } else {
        entry = static_cast<GUX_EventEntry *>(GUX_malloc(sizeof(*entry)));
        if (!entry) {
            return 0;
        }
    }

    entry->event = *event;
    if (event->type == GUX_SYSWMEVENT && event->syswm.msg) {
        /* The producer's message may live on its stack: the queue keeps its own copy. */
        entry->msg = *event->syswm.msg;
        entry->event.syswm.msg = &entry->msg;
    }

    entry->next = nullptr;
    entry->prev = GUX_EventQ.tail;
    if (GUX_EventQ.tail) {
        GUX_EventQ.tail->next = entry;
    } else {
        GUX_EventQ.head = entry;
    }
    GUX_EventQ.tail = entry;

    const int now = GUX_EventQ.count.fetch_add(1, std::memory_order_relaxed) + 1;
    if (now > GUX_EventQ.max_events_seen) {
        GUX_EventQ.max_events_seen = now;
    }
    return 1;
}

/* With the queue lock held: unlinks the entry and keeps it for reuse. */
void GUX_CutEvent(GUX_EventEntry *entry)
{
    if (entry->prev) {
        entry->prev->next = entry->next;
    } else {
        GUX_EventQ.head = entry->next;
    }
    if (entry->next) {
        entry->next->prev = entry->prev;
    } else {
        GUX_EventQ.tail = entry->prev;
    }
    entry->prev = nullptr;
    entry->next = GUX_EventQ.free;
    GUX_EventQ.free = entry;
    GUX_EventQ.count.fetch_sub(1, std::memory_order_relaxed);
}

/* A drop event's file or text was allocated for its receiver (who frees it); an event the queue
   throws away never reaches one, so the queue frees the string itself. */
void GUX_FreeEventData(GUX_Event *event)
{
    if (event->type == GUX_DROPFILE || event->type == GUX_DROPTEXT) {
        GUX_free(event->drop.file);
        event->drop.file = nullptr;
    }
}

/* With the queue lock held: removes an entry that will never be handed out. */
void GUX_DiscardEvent(GUX_EventEntry *entry)
{
    GUX_FreeEventData(&entry->event);
    GUX_CutEvent(entry);
}

bool GUX_HasDisabledBlock(int range)
{
    return GUX_disabled_events[range].load(std::memory_order_acquire) != nullptr;
}

/* With the watchers lock held and no dispatch running. */
void GUX_CompactWatchers()
{
    for (int i = GUX_event_watchers_count - 1; i >= 0; --i) {
        if (GUX_event_watchers[i].removed) {
            const int later = GUX_event_watchers_count - i - 1;
            if (later > 0) {
                GUX_memmove(&GUX_event_watchers[i], &GUX_event_watchers[i + 1], later * sizeof(GUX_event_watchers[0]));
            }
            --GUX_event_watchers_count;
        }
    }
    GUX_event_watchers_removed = GUX_FALSE;
    GUX_UpdateWatchersWanted();
}

/* Runs the filter and the watchers; false when the filter drops the event. */
bool GUX_DispatchToWatchers(GUX_Event *event)
{
    if (!GUX_event_watchers_wanted.load(std::memory_order_relaxed)) {
        return true;
    }
    GUX_ScopedLock guard(GUX_event_watchers_lock.load(std::memory_order_acquire));
    if (!guard.locked()) {
        return true; /* no filtering and no watching rather than losing the event */
    }

    if (GUX_EventOK.callback && !GUX_EventOK.callback(GUX_EventOK.userdata, event)) {
        return false;
    }

    const int count = GUX_event_watchers_count;
    if (count > 0) {
        ++GUX_event_watchers_depth;
        /* Entries are never removed from the array while a dispatch runs, so the live count
           only grows; the bound keeps watchers added during this dispatch for the next one. */
        for (int i = 0; i < count && i < GUX_event_watchers_count; ++i) {
            /* Re-read at each step: a nested push may have grown (moved) the array. */
            const GUX_EventWatcher watcher = GUX_event_watchers[i];
            if (!watcher.removed) {
                watcher.callback(watcher.userdata, event);
            }
        }
        --GUX_event_watchers_depth;
        if (GUX_event_watchers_depth == 0 && GUX_event_watchers_removed) {
            GUX_CompactWatchers();
        }
    }
    return true;
}

} // namespace

int GUX_PeepEvents(GUX_Event *events, int numevents, GUX_eventaction action, Uint32 minType, Uint32 maxType)
{
    if (!GUX_EventQ.active.load(std::memory_order_acquire)) {
        if (action != GUX_ADDEVENT) {
            GUX_SetError("The event system has been shut down");
        }
        return -1;
    }
    if (action != GUX_ADDEVENT && action != GUX_PEEKEVENT && action != GUX_GETEVENT) {
        return GUX_InvalidParamError("action");
    }
    if (action == GUX_ADDEVENT && !events && numevents > 0) {
        return GUX_InvalidParamError("events");
    }

    GUX_ScopedLock guard(GUX_EventQ.lock.load(std::memory_order_acquire));
    if (!guard.locked()) {
        return GUX_SetError("Couldn't lock event queue");
    }

    int used = 0;
    if (action == GUX_ADDEVENT) {
        /* Stop at the first event that cannot be added, so that the count says exactly which
           leading part of the array is queued. */
        while (used < numevents && GUX_AddEvent(&events[used])) {
            ++used;
        }
        return used;
    }

    if (action == GUX_GETEVENT) {
        /* The message copies handed out by the previous get are invalid from now on. */
        while (GUX_EventQ.wmmsg_used) {
            GUX_SysWMEntry *wm = GUX_EventQ.wmmsg_used;
            GUX_EventQ.wmmsg_used = wm->next;
            wm->next = GUX_EventQ.wmmsg_free;
            GUX_EventQ.wmmsg_free = wm;
        }
    }

    GUX_EventEntry *next = nullptr;
    for (GUX_EventEntry *entry = GUX_EventQ.head; entry && (!events || used < numevents); entry = next) {
        next = entry->next;
        const Uint32 type = entry->event.type;
        if (type < minType || type > maxType) {
            continue;
        }
        if (events) {
            GUX_Event *out = &events[used];
            *out = entry->event;
            if (type == GUX_SYSWMEVENT && entry->event.syswm.msg) {
                GUX_SysWMEntry *wm = GUX_EventQ.wmmsg_free;
                if (wm) {
                    GUX_EventQ.wmmsg_free = wm->next;
                } else {
                    wm = static_cast<GUX_SysWMEntry *>(GUX_malloc(sizeof(*wm)));
                }
                if (!wm) {
                    /* Leave this event queued rather than hand out a pointer to nothing or
                       lose the message; the events taken so far are returned. */
                    if (used == 0) {
                        return GUX_OutOfMemory();
                    }
                    break;
                }
                wm->msg = entry->msg;
                wm->next = GUX_EventQ.wmmsg_used;
                GUX_EventQ.wmmsg_used = wm;
                out->syswm.msg = &wm->msg;
            }
            if (action == GUX_GETEVENT) {
                GUX_CutEvent(entry);
            }
        }
        ++used;
    }
    return used;
}

GUX_bool GUX_HasEvent(Uint32 type)
{
    return GUX_HasEvents(type, type);
}

GUX_bool GUX_HasEvents(Uint32 minType, Uint32 maxType)
{
    return GUX_PeepEvents(nullptr, 0, GUX_PEEKEVENT, minType, maxType) > 0 ? GUX_TRUE : GUX_FALSE;
}

void GUX_FlushEvent(Uint32 type)
{
    GUX_FlushEvents(type, type);
}

void GUX_FlushEvents(Uint32 minType, Uint32 maxType)
{
    if (!GUX_EventQ.active.load(std::memory_order_acquire)) {
        return;
    }
    GUX_ScopedLock guard(GUX_EventQ.lock.load(std::memory_order_acquire));
    if (!guard.locked()) {
        return;
    }
    GUX_EventEntry *next = nullptr;
    for (GUX_EventEntry *entry = GUX_EventQ.head; entry; entry = next) {
        next = entry->next;
        const Uint32 type = entry->event.type;
        if (type >= minType && type <= maxType) {
            GUX_DiscardEvent(entry);
        }
    }
}

void GUX_PumpEvents(void)
{
    const GUX_EventHooks &hooks = GUX_event_hooks;
    if (hooks.video_pump) {
        hooks.video_pump();
    }
    /* A disabled-type block in the joystick range means the application may have switched the
       joystick events off; only then is the (slower) query worth asking. */
    if (hooks.joystick_update) {
        const bool off = GUX_HasDisabledBlock(GUX_JOYAXISMOTION >> 8) && hooks.joystick_event_state &&
                         hooks.joystick_event_state(GUX_QUERY) == 0;
        if (!off) {
            hooks.joystick_update();
        }
    }
    if (hooks.sensor_update && !GUX_HasDisabledBlock(GUX_SENSORUPDATE >> 8)) {
        hooks.sensor_update();
    }
    if (hooks.send_pending_quit) {
        hooks.send_pending_quit();
    }
}

int GUX_PollEvent(GUX_Event *event)
{
    return GUX_WaitEventTimeout(event, 0);
}

int GUX_WaitEvent(GUX_Event *event)
{
    return GUX_WaitEventTimeout(event, -1);
}

int GUX_WaitEventTimeout(GUX_Event *event, int timeout)
{
    const Uint32 deadline = timeout > 0 ? GUX_GetTicks() + static_cast<Uint32>(timeout) : 0;

    for (;;) {
        GUX_PumpEvents();
        /* With a null event the peek counts every pending event: any positive count means
           "something is pending", not only a count of one. */
        const int got = GUX_PeepEvents(event, 1, GUX_GETEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT);
        if (got < 0) {
            return 0;
        }
        if (got > 0) {
            return 1;
        }
        if (timeout == 0) {
            return 0;
        }
        if (timeout > 0 && static_cast<Sint32>(deadline - GUX_GetTicks()) <= 0) {
            return 0;
        }
        GUX_Delay(10);
    }
}

int GUX_PushEvent(GUX_Event *event)
{
    if (!event) {
        return GUX_InvalidParamError("event");
    }
    event->common.timestamp = GUX_GetTicks();

    if (!GUX_DispatchToWatchers(event)) {
        return 0;
    }

    if (!GUX_EventQ.active.load(std::memory_order_acquire)) {
        return -1;
    }
    {
        GUX_ScopedLock guard(GUX_EventQ.lock.load(std::memory_order_acquire));
        if (!guard.locked()) {
            return GUX_SetError("Couldn't lock event queue");
        }
        if (!GUX_AddEvent(event)) {
            return -1;
        }
    }

    GUX_GestureProcessEvent(event);
    return 1;
}

void GUX_SetEventFilter(GUX_EventFilter filter, void *userdata)
{
    GUX_ScopedLock guard(GUX_event_watchers_lock.load(std::memory_order_acquire));
    if (!guard.locked()) {
        return;
    }
    GUX_EventOK.callback = filter;
    GUX_EventOK.userdata = userdata;
    GUX_EventOK.removed = GUX_FALSE;
    GUX_UpdateWatchersWanted();
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
}

GUX_bool GUX_GetEventFilter(GUX_EventFilter *filter, void **userdata)
{
    GUX_EventWatcher current = {nullptr, nullptr, GUX_FALSE};
    {
        GUX_ScopedLock guard(GUX_event_watchers_lock.load(std::memory_order_acquire));
        if (guard.locked()) {
            current = GUX_EventOK;
        }
    }
    if (filter) {
        *filter = current.callback;
    }
    if (userdata) {
        *userdata = current.userdata;
    }
    return current.callback ? GUX_TRUE : GUX_FALSE;
}

void GUX_AddEventWatch(GUX_EventFilter filter, void *userdata)
{
    if (!filter) {
        return; /* a null watcher would be called on every push */
    }
    GUX_ScopedLock guard(GUX_event_watchers_lock.load(std::memory_order_acquire));
    if (!guard.locked()) {
        return;
    }
    auto *grown = static_cast<GUX_EventWatcher *>(
        GUX_realloc(GUX_event_watchers, (GUX_event_watchers_count + 1) * sizeof(GUX_EventWatcher)));
    if (!grown) {
        return;
    }
    GUX_event_watchers = grown;
    GUX_event_watchers[GUX_event_watchers_count] = {filter, userdata, GUX_FALSE};
    ++GUX_event_watchers_count;
    GUX_UpdateWatchersWanted();
}

void GUX_DelEventWatch(GUX_EventFilter filter, void *userdata)
{
    GUX_ScopedLock guard(GUX_event_watchers_lock.load(std::memory_order_acquire));
    if (!guard.locked()) {
        return;
    }
    for (int i = 0; i < GUX_event_watchers_count; ++i) {
        GUX_EventWatcher &watcher = GUX_event_watchers[i];
        /* An entry already marked removed is gone for the caller: a second delete of the same
           pair during a dispatch takes the next registration, as it would after compaction. */
        if (watcher.removed || watcher.callback != filter || watcher.userdata != userdata) {
            continue;
        }
        if (GUX_event_watchers_depth > 0) {
            watcher.removed = GUX_TRUE;
            GUX_event_watchers_removed = GUX_TRUE;
        } else {
            const int later = GUX_event_watchers_count - i - 1;
            if (later > 0) {
                GUX_memmove(&GUX_event_watchers[i], &GUX_event_watchers[i + 1], later * sizeof(GUX_event_watchers[0]));
            }
            --GUX_event_watchers_count;
            GUX_UpdateWatchersWanted();
        }
        return;
    }
}

void GUX_FilterEvents(GUX_EventFilter filter, void *userdata)
{
    if (!filter) {
        return;
    }
    GUX_ScopedLock guard(GUX_EventQ.lock.load(std::memory_order_acquire));
    if (!guard.locked()) {
        return;
    }
    GUX_EventEntry *next = nullptr;
    for (GUX_EventEntry *entry = GUX_EventQ.head; entry; entry = next) {
        next = entry->next;
        if (!filter(userdata, &entry->event)) {
            GUX_DiscardEvent(entry);
        }
    }
}

Uint8 GUX_EventState(Uint32 type, int state)
{
    const int range = (type >> 8) & 0xFF;
    const int index = type & 0xFF;
    const Uint32 bit = 1u << (index & 31);
    GUX_DisabledEventBlock *block = GUX_disabled_events[range].load(std::memory_order_acquire);
    const Uint8 current =
        (block && (block->bits[index / 32].load(std::memory_order_relaxed) & bit)) ? GUX_DISABLE : GUX_ENABLE;

    if (state != current) {
        if (state == GUX_DISABLE) {
            if (!block) {
                void *memory = GUX_calloc(1, sizeof(GUX_DisabledEventBlock));
                if (memory) {
                    auto *fresh = new (memory) GUX_DisabledEventBlock();
                    GUX_DisabledEventBlock *expected = nullptr;
                    if (GUX_disabled_events[range].compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) {
                        block = fresh;
                    } else {
                        GUX_free(memory); /* another thread installed one first */
                        block = expected;
                    }
                }
            }
            if (block) {
                block->bits[index / 32].fetch_or(bit, std::memory_order_relaxed);
                GUX_FlushEvent(type);
            }
        } else if (state == GUX_ENABLE) {
            block->bits[index / 32].fetch_and(~bit, std::memory_order_relaxed);
        }
    }

    if ((state == GUX_DISABLE || state == GUX_ENABLE) && (type == GUX_DROPFILE || type == GUX_DROPTEXT) &&
        GUX_event_hooks.toggle_drag_and_drop) {
        GUX_event_hooks.toggle_drag_and_drop();
    }
    return current;
}

Uint32 GUX_RegisterEvents(int numevents)
{
    if (numevents <= 0) {
        return 0xFFFFFFFFu;
    }
    Uint32 first = GUX_userevents.load(std::memory_order_relaxed);
    do {
        if (static_cast<Uint64>(first) + static_cast<Uint64>(numevents) > 0xFFFFu) {
            return 0xFFFFFFFFu;
        }
    } while (!GUX_userevents.compare_exchange_weak(first, first + static_cast<Uint32>(numevents),
                                                   std::memory_order_relaxed));
    return first;
}

int GUX_StartEventLoop(void)
{
    if (!GUX_EventQ.lock.load(std::memory_order_acquire)) {
        GUX_mutex *lock = GUX_CreateMutex();
        if (!lock) {
            return -1;
        }
        GUX_EventQ.lock.store(lock, std::memory_order_release);
    }
    if (!GUX_event_watchers_lock.load(std::memory_order_acquire)) {
        GUX_mutex *lock = GUX_CreateMutex();
        if (!lock) {
            return -1;
        }
        GUX_event_watchers_lock.store(lock, std::memory_order_release);
    }

    /* Text events stay off until text input is started; window-system messages until the
       application asks for them. */
    GUX_EventState(GUX_TEXTINPUT, GUX_DISABLE);
    GUX_EventState(GUX_TEXTEDITING, GUX_DISABLE);
    GUX_EventState(GUX_SYSWMEVENT, GUX_DISABLE);

    GUX_EventQ.active.store(1, std::memory_order_release);
    return 0;
}

void GUX_StopEventLoop(void)
{
    const char *report = GUX_GetHint(GUX_HINT_EVENT_QUEUE_STATISTICS);
    GUX_mutex *lock = GUX_EventQ.lock.load(std::memory_order_acquire);
    if (lock) {
        GUX_LockMutex(lock);
    }
    GUX_EventQ.active.store(0, std::memory_order_release);

    if (report && GUX_atoi(report) != 0) {
        GUX_Log("GUX EVENT QUEUE: Maximum events in-flight: %d\n", GUX_EventQ.max_events_seen);
    }

    for (GUX_EventEntry *entry = GUX_EventQ.head; entry;) {
        GUX_EventEntry *next = entry->next;
        GUX_FreeEventData(&entry->event);
        GUX_free(entry);
        entry = next;
    }
    for (GUX_EventEntry *entry = GUX_EventQ.free; entry;) {
        GUX_EventEntry *next = entry->next;
        GUX_free(entry);
        entry = next;
    }
    for (GUX_SysWMEntry *list : {GUX_EventQ.wmmsg_used, GUX_EventQ.wmmsg_free}) {
        while (list) {
            GUX_SysWMEntry *next = list->next;
            GUX_free(list);
            list = next;
        }
    }
    GUX_EventQ.count.store(0, std::memory_order_relaxed);
    GUX_EventQ.max_events_seen = 0;
    GUX_EventQ.head = GUX_EventQ.tail = GUX_EventQ.free = nullptr;
    GUX_EventQ.wmmsg_used = GUX_EventQ.wmmsg_free = nullptr;

    for (auto &slot : GUX_disabled_events) {
        GUX_DisabledEventBlock *block = slot.exchange(nullptr, std::memory_order_acq_rel);
        GUX_free(block);
    }

    /* The pointers are cleared before the mutexes go, so that a later start creates new ones
       and a second stop finds nothing to destroy. */
    if (GUX_mutex *watchers = GUX_event_watchers_lock.exchange(nullptr, std::memory_order_acq_rel)) {
        GUX_DestroyMutex(watchers);
    }
    GUX_free(GUX_event_watchers);
    GUX_event_watchers = nullptr;
    GUX_event_watchers_count = 0;
    GUX_event_watchers_depth = 0;
    GUX_event_watchers_removed = GUX_FALSE;
    GUX_EventOK = {nullptr, nullptr, GUX_FALSE};
    GUX_UpdateWatchersWanted();

    if (lock) {
        GUX_EventQ.lock.store(nullptr, std::memory_order_release);
        GUX_UnlockMutex(lock);
        GUX_DestroyMutex(lock);
    }
}

int GUX_EventsInit(void)
{
    if (GUX_StartEventLoop() < 0) {
        return -1;
    }
    if (GUX_event_hooks.quit_init && GUX_event_hooks.quit_init() < 0) {
        GUX_StopEventLoop();
        return -1;
    }
    return 0;
}

void GUX_EventsQuit(void)
{
    if (GUX_event_hooks.quit_quit) {
        GUX_event_hooks.quit_quit();
    }
    GUX_StopEventLoop();
}

int GUX_SendAppEvent(GUX_EventType eventType)
{
    if (GUX_EventState(eventType, GUX_QUERY) != GUX_ENABLE) {
        return 0;
    }
    GUX_Event event;
    GUX_memset(&event, 0, sizeof(event));
    event.type = eventType;
    return GUX_PushEvent(&event) == 1 ? 1 : 0;
}

int GUX_SendSysWMEvent(GUX_SysWMmsg *message)
{
    if (GUX_EventState(GUX_SYSWMEVENT, GUX_QUERY) != GUX_ENABLE) {
        return 0;
    }
    GUX_Event event;
    GUX_memset(&event, 0, sizeof(event));
    event.type = GUX_SYSWMEVENT;
    event.syswm.msg = message;
    return GUX_PushEvent(&event) == 1 ? 1 : 0;
}

int GUX_SendKeymapChangedEvent(void)
{
    return GUX_SendAppEvent(GUX_KEYMAPCHANGED);
}
