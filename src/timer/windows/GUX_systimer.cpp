/* GUX_systimer.cpp: ticks, the performance counter, sleeping and the system timer period on
   Windows, from the performance counter (or timeGetTime where there is none). */
#include "GUX_internal.h"
#include "timer/GUX_systimer.h"
#include "timer/GUX_timer_c.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

/* Written before GUX_ticks_started is published, read after it is seen. */
BOOL hires_timer_available = FALSE;
LARGE_INTEGER hires_ticks_per_second;
LARGE_INTEGER hires_start_ticks;
DWORD start = 0;

} // namespace

void GUX_SYS_TicksStart(void)
{
    if (QueryPerformanceFrequency(&hires_ticks_per_second) == TRUE && hires_ticks_per_second.QuadPart > 0) {
        hires_timer_available = TRUE;
        QueryPerformanceCounter(&hires_start_ticks);
    } else {
        hires_timer_available = FALSE;
        start = timeGetTime();
    }
}

void GUX_SYS_TicksStop(void)
{
    start = 0;
}

void GUX_SYS_SetTimerPeriod(Uint32 old_period, Uint32 new_period)
{
    if (old_period) {
        timeEndPeriod(old_period);
    }
    if (new_period) {
        timeBeginPeriod(new_period);
    }
}

Uint32 GUX_GetTicks(void)
{
    if (!GUX_ticks_started.load(std::memory_order_acquire)) {
        GUX_TicksInit();
    }
    if (hires_timer_available) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        const Uint64 delta = (Uint64)(now.QuadPart - hires_start_ticks.QuadPart);
        return (Uint32)GUX_CounterToMS(delta, (Uint64)hires_ticks_per_second.QuadPart);
    }
    return (Uint32)(timeGetTime() - start);
}

Uint64 GUX_GetPerformanceCounter(void)
{
    LARGE_INTEGER counter;
    if (!QueryPerformanceCounter(&counter)) {
        return GUX_GetTicks();
    }
    return (Uint64)counter.QuadPart;
}

Uint64 GUX_GetPerformanceFrequency(void)
{
    LARGE_INTEGER frequency;
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) {
        return 1000;
    }
    return (Uint64)frequency.QuadPart;
}

void GUX_Delay(Uint32 ms)
{
    GUX_TicksInit(); /* so the resolution hint's period is in force */
    Sleep(ms);
}
