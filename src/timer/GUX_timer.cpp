/* GUX_timer.cpp: the start and stop of the tick state with the timer-resolution hint, and
   the timer scheduler with its thread "GUXTimer". */
#include "GUX_internal.h"
#include "thread/GUX_thread_c.h"
#include "timer/GUX_systimer.h"
#include "timer/GUX_timer_c.h"

#include <atomic>
#include <thread>

std::atomic<bool> GUX_ticks_started{ false };

/* ---- tick state ---- */

namespace {

/* Serialises the first start (any thread may make the first tick request) and the stop. */
GUX_SpinLock ticks_lock = 0;
std::atomic<Uint32> timer_period{ 0 };

bool SameText(const char *a, const char *b)
{
    if (!a || !b) {
        return a == b;
    }
    return GUX_strcmp(a, b) == 0;
}

void GUXCALL TimerResolutionChanged(void *userdata, const char *name, const char *oldValue, const char *hint)
{
    const Uint32 period = (hint && *hint) ? (Uint32)GUX_atoi(hint) : 1;
    if (period == 0 && SameText(oldValue, hint)) {
        return; /* the call made at registration: nothing in force to release */
    }
    const Uint32 old_period = timer_period.exchange(period);
    if (old_period != period) {
        GUX_SYS_SetTimerPeriod(old_period, period);
    }
}

} // namespace

void GUX_TicksInit(void)
{
    if (GUX_ticks_started.load(std::memory_order_acquire)) {
        return;
    }
    GUX_AtomicLock(&ticks_lock);
    if (!GUX_ticks_started.load(std::memory_order_relaxed)) {
        /* The base first and the flag last: a reader that sees the flag sees the base. */
        GUX_SYS_TicksStart();
        GUX_AddHintCallback(GUX_HINT_TIMER_RESOLUTION, TimerResolutionChanged, nullptr);
        GUX_ticks_started.store(true, std::memory_order_release);
    }
    GUX_AtomicUnlock(&ticks_lock);
}

void GUX_TicksQuit(void)
{
    GUX_AtomicLock(&ticks_lock);
    GUX_DelHintCallback(GUX_HINT_TIMER_RESOLUTION, TimerResolutionChanged, nullptr);
    const Uint32 old_period = timer_period.exchange(0);
    if (old_period) {
        GUX_SYS_SetTimerPeriod(old_period, 0);
    }
    GUX_SYS_TicksStop();
    GUX_ticks_started.store(false, std::memory_order_release);
    GUX_AtomicUnlock(&ticks_lock);
}

Uint32 GUX_GetTimerPeriod(void)
{
    return timer_period.load();
}

/* ---- timer scheduler ---- */

namespace {

struct GUX_Timer {
    int timerID;
    GUX_TimerCallback callback;
    void *param;
    Uint32 interval;  /* the last interval, passed to the next call */
    Uint32 scheduled; /* due tick */
    int canceled;     /* atomic: 1 once removed or ended */
    GUX_Timer *next;
};

struct GUX_TimerMap {
    int timerID;
    GUX_Timer *timer;
    GUX_TimerMap *next;
};

enum TimerState {
    kStopped,
    kRunning,
    kStopping, /* GUX_TimerQuit is running: adds are refused so nothing restarts mid-stop */
};

struct GUX_TimerData {
    GUX_Thread *thread;
    std::atomic<int> nextID;
    GUX_TimerMap *timermap; /* live ids, newest first, under timermap_lock */
    GUX_mutex *timermap_lock;

    char cache_pad[128]; /* keeps the callers' fields and the thread's on different lines */

    GUX_SpinLock lock; /* guards pending, freelist, state and users */
    GUX_sem *sem;      /* one post, one wake-up of the thread */
    GUX_Timer *pending;
    GUX_Timer *freelist;
    std::atomic<int> active;
    TimerState state;
    int users; /* GUX_AddTimer and GUX_RemoveTimer calls inside the shared structures */
    bool stop_on_exit; /* the stop was asked for on the timer thread, which finishes it */

    GUX_Timer *timers; /* the schedule, by due tick; the timer thread's alone */
};

GUX_TimerData timer_data;

std::atomic_ref<int> Canceled(GUX_Timer *timer)
{
    return std::atomic_ref<int>(timer->canceled);
}

/* Before the first timer due later: equal due ticks keep their insertion order. */
void InsertTimer(GUX_TimerData *data, GUX_Timer *timer)
{
    GUX_Timer *prev = nullptr;
    GUX_Timer *curr = data->timers;
    while (curr && (Sint32)(timer->scheduled - curr->scheduled) >= 0) {
        prev = curr;
        curr = curr->next;
    }
    timer->next = curr;
    if (prev) {
        prev->next = timer;
    } else {
        data->timers = timer;
    }
}

void FinishStop(GUX_TimerData *data);

int GUXCALL TimerThread(void *arg)
{
    GUX_TimerData *data = (GUX_TimerData *)arg;
    GUX_Timer *freelist_head = nullptr;
    GUX_Timer *freelist_tail = nullptr;

    for (;;) {
        GUX_AtomicLock(&data->lock);
        GUX_Timer *pending = data->pending;
        data->pending = nullptr;
        if (freelist_head) {
            freelist_tail->next = data->freelist;
            data->freelist = freelist_head;
        }
        GUX_AtomicUnlock(&data->lock);
        freelist_head = freelist_tail = nullptr;

        while (pending) {
            GUX_Timer *next = pending->next;
            InsertTimer(data, pending);
            pending = next;
        }

        /* Only after taking pending, so a stop finds every added timer in the schedule. */
        if (!data->active.load(std::memory_order_acquire)) {
            break;
        }

        const Uint32 tick = GUX_GetTicks();
        Uint32 delay = 0xFFFFFFFF;
        while (data->timers && data->active.load(std::memory_order_acquire)) {
            GUX_Timer *current = data->timers;
            if ((Sint32)(tick - current->scheduled) < 0) {
                delay = current->scheduled - tick;
                break;
            }
            data->timers = current->next;

            Uint32 interval = 0;
            if (!Canceled(current).load()) {
                interval = current->callback(current->interval, current->param);
            }
            if (interval > 0) {
                /* From the pass's tick: the period does not drift by the callback's time. */
                current->interval = interval;
                current->scheduled = tick + interval;
                InsertTimer(data, current);
            } else {
                if (!freelist_head) {
                    freelist_head = current;
                }
                if (freelist_tail) {
                    freelist_tail->next = current;
                }
                freelist_tail = current;
                Canceled(current).store(1);
            }
        }

        if (!data->active.load(std::memory_order_acquire)) {
            continue; /* stopped by a callback: the top of the loop ends it */
        }
        const Uint32 elapsed = GUX_GetTicks() - tick;
        delay = elapsed > delay ? 0 : delay - elapsed;
        GUX_SemWaitTimeout(data->sem, delay);
    }
    if (data->stop_on_exit) {
        /* Stopped from one of its own callbacks: nobody waits for this thread. */
        data->stop_on_exit = false;
        GUX_DetachThread(data->thread);
        data->thread = nullptr;
        FinishStop(data);
    }
    return 0;
}

void FreeTimerList(GUX_Timer *timer)
{
    while (timer) {
        GUX_Timer *next = timer->next;
        GUX_free(timer);
        timer = next;
    }
}

/* With data->lock held and the state stopped. */
int StartLocked(GUX_TimerData *data)
{
    data->timermap_lock = GUX_CreateMutex();
    if (!data->timermap_lock) {
        return -1;
    }
    data->sem = GUX_CreateSemaphore(0);
    if (!data->sem) {
        GUX_DestroyMutex(data->timermap_lock);
        data->timermap_lock = nullptr;
        return -1;
    }
    /* Ids are set before the thread exists, so no add can see the last run's counter. */
    data->nextID.store(1);
    data->active.store(1, std::memory_order_release);
    data->state = kRunning;

    data->thread = GUX_CreateThreadInternal(TimerThread, "GUXTimer", 0, data);
    if (!data->thread) {
        data->active.store(0);
        data->state = kStopped;
        GUX_DestroySemaphore(data->sem);
        data->sem = nullptr;
        GUX_DestroyMutex(data->timermap_lock);
        data->timermap_lock = nullptr;
        return -1;
    }
    return 0;
}

int RefuseWhileStopping()
{
    return GUX_SetError("Timers are being shut down");
}

void LeaveUse(GUX_TimerData *data)
{
    GUX_AtomicLock(&data->lock);
    --data->users;
    GUX_AtomicUnlock(&data->lock);
}

/* Unlinks the id's map entry; true when that cancelled a live timer. The caller is a user. */
bool DropTimerID(GUX_TimerData *data, int id)
{
    bool canceled = false;
    GUX_LockMutex(data->timermap_lock);
    GUX_TimerMap *prev = nullptr;
    GUX_TimerMap *entry = data->timermap;
    while (entry && entry->timerID != id) {
        prev = entry;
        entry = entry->next;
    }
    if (entry) {
        if (prev) {
            prev->next = entry->next;
        } else {
            data->timermap = entry->next;
        }
        /* Under the mutex: a record being reused drops this id first, so it cannot have its
           fresh canceled flag set by a late removal of the old id. */
        canceled = Canceled(entry->timer).exchange(1) == 0;
    }
    GUX_UnlockMutex(data->timermap_lock);
    GUX_free(entry);
    return canceled;
}

/* The rest of a stop, once the timer thread has ended or is ending on its own. */
void FinishStop(GUX_TimerData *data)
{
    /* Calls that were already inside when the stop began finish with the structures intact. */
    for (;;) {
        GUX_AtomicLock(&data->lock);
        const int users = data->users;
        GUX_AtomicUnlock(&data->lock);
        if (users == 0) {
            break;
        }
        std::this_thread::yield();
    }

    GUX_DestroySemaphore(data->sem);
    data->sem = nullptr;

    FreeTimerList(data->timers);
    data->timers = nullptr;
    FreeTimerList(data->pending); /* added after the thread's last look */
    data->pending = nullptr;
    FreeTimerList(data->freelist);
    data->freelist = nullptr;
    for (GUX_TimerMap *entry = data->timermap; entry;) {
        GUX_TimerMap *next = entry->next;
        GUX_free(entry);
        entry = next;
    }
    data->timermap = nullptr;
    GUX_DestroyMutex(data->timermap_lock);
    data->timermap_lock = nullptr;

    GUX_AtomicLock(&data->lock);
    data->state = kStopped;
    GUX_AtomicUnlock(&data->lock);
}

} // namespace

int GUX_TimerInit(void)
{
    GUX_TimerData *data = &timer_data;
    GUX_AtomicLock(&data->lock);
    int result = 0;
    if (data->state == kStopping) {
        result = RefuseWhileStopping();
    } else if (data->state == kStopped) {
        result = StartLocked(data);
    }
    GUX_AtomicUnlock(&data->lock);
    return result;
}

void GUX_TimerQuit(void)
{
    GUX_TimerData *data = &timer_data;
    GUX_AtomicLock(&data->lock);
    if (data->state != kRunning) {
        GUX_AtomicUnlock(&data->lock);
        return;
    }
    data->state = kStopping;
    /* From a timer callback the thread cannot wait for itself: it finishes the stop on its
       way out, once the callback has returned. (Set before the release below, which is what
       the thread's acquire of `active` pairs with.) */
    const bool on_timer_thread = data->thread && GUX_GetThreadID(data->thread) == GUX_ThreadID();
    data->stop_on_exit = on_timer_thread;
    data->active.store(0, std::memory_order_release);
    GUX_AtomicUnlock(&data->lock);
    if (on_timer_thread) {
        return;
    }

    if (data->thread) {
        GUX_SemPost(data->sem);
        GUX_WaitThread(data->thread, nullptr);
        data->thread = nullptr;
    }
    FinishStop(data);
}

GUX_TimerID GUX_AddTimer(Uint32 interval, GUX_TimerCallback callback, void *param)
{
    if (!callback) {
        GUX_InvalidParamError("callback");
        return 0;
    }
    GUX_TimerData *data = &timer_data;

    GUX_AtomicLock(&data->lock);
    if (data->state == kStopping) {
        GUX_AtomicUnlock(&data->lock);
        RefuseWhileStopping();
        return 0;
    }
    if (data->state == kStopped && StartLocked(data) < 0) {
        GUX_AtomicUnlock(&data->lock);
        return 0;
    }
    ++data->users;
    GUX_Timer *timer = data->freelist;
    if (timer) {
        data->freelist = timer->next;
    }
    GUX_AtomicUnlock(&data->lock);

    if (timer) {
        DropTimerID(data, timer->timerID);
    } else {
        timer = (GUX_Timer *)GUX_malloc(sizeof(GUX_Timer));
        if (!timer) {
            LeaveUse(data);
            GUX_OutOfMemory();
            return 0;
        }
    }
    timer->timerID = data->nextID.fetch_add(1);
    timer->callback = callback;
    timer->param = param;
    timer->interval = interval;
    timer->scheduled = GUX_GetTicks() + interval;
    Canceled(timer).store(0);

    GUX_TimerMap *entry = (GUX_TimerMap *)GUX_malloc(sizeof(GUX_TimerMap));
    if (!entry) {
        GUX_free(timer);
        LeaveUse(data);
        GUX_OutOfMemory();
        return 0;
    }
    const int id = timer->timerID;
    entry->timerID = id;
    entry->timer = timer;
    GUX_LockMutex(data->timermap_lock);
    entry->next = data->timermap;
    data->timermap = entry;
    GUX_UnlockMutex(data->timermap_lock);

    GUX_AtomicLock(&data->lock);
    timer->next = data->pending;
    data->pending = timer;
    GUX_AtomicUnlock(&data->lock);

    GUX_SemPost(data->sem);
    LeaveUse(data);
    return id;
}

GUX_bool GUX_RemoveTimer(GUX_TimerID id)
{
    GUX_TimerData *data = &timer_data;
    GUX_AtomicLock(&data->lock);
    if (data->state != kRunning) {
        /* Stopped: no live ids. Stopping: every timer is going away with the schedule. */
        GUX_AtomicUnlock(&data->lock);
        return GUX_FALSE;
    }
    ++data->users;
    GUX_AtomicUnlock(&data->lock);

    const bool canceled = DropTimerID(data, id);
    LeaveUse(data);
    return canceled ? GUX_TRUE : GUX_FALSE;
}
