/* GUX_systimer.cpp: ticks, the performance counter and sleeping on the host, from the
   monotonic clock. The system timer period is only recorded (by the portable tick state):
   the host's sleeps need no period set. */
#include "GUX_internal.h"
#include "timer/GUX_systimer.h"
#include "timer/GUX_timer_c.h"

#include <errno.h>
#include <time.h>

namespace {

constexpr Uint64 kNanosecondsPerSecond = 1000000000;

/* Written before GUX_ticks_started is published, read after it is seen. */
Uint64 start_ns = 0;

bool MonotonicNow(Uint64 *ns)
{
    struct timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
        return false;
    }
    *ns = (Uint64)now.tv_sec * kNanosecondsPerSecond + (Uint64)now.tv_nsec;
    return true;
}

} // namespace

void GUX_SYS_TicksStart(void)
{
    MonotonicNow(&start_ns);
}

void GUX_SYS_TicksStop(void)
{
    start_ns = 0;
}

void GUX_SYS_SetTimerPeriod(Uint32 old_period, Uint32 new_period)
{
}

Uint32 GUX_GetTicks(void)
{
    if (!GUX_ticks_started.load(std::memory_order_acquire)) {
        GUX_TicksInit();
    }
    Uint64 now = 0;
    MonotonicNow(&now);
    return (Uint32)GUX_CounterToMS(now - start_ns, kNanosecondsPerSecond);
}

Uint64 GUX_GetPerformanceCounter(void)
{
    Uint64 now;
    if (!MonotonicNow(&now)) {
        return GUX_GetTicks();
    }
    return now;
}

Uint64 GUX_GetPerformanceFrequency(void)
{
    return kNanosecondsPerSecond;
}

void GUX_Delay(Uint32 ms)
{
    GUX_TicksInit(); /* so the resolution hint is in force, as on Windows */
    struct timespec remaining;
    remaining.tv_sec = ms / 1000;
    remaining.tv_nsec = (long)(ms % 1000) * 1000000;
    /* A signal cuts the sleep short: sleep on for what is left. */
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}
