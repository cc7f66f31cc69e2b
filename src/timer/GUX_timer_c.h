/* GUX_timer_c.h: the timer layer's entry points for initialisation and for tests. */
#ifndef GUX_timer_c_h_
#define GUX_timer_c_h_

#include "GUX_internal.h"

/* Starts the tick state once (ticks count from 0 from here); GUX_GetTicks, GUX_Delay and
   GUX_Init run it lazily. Safe from any thread. */
void GUX_TicksInit(void);
/* Stops the tick state (GUX_Quit): the next use restarts the ticks from 0. */
void GUX_TicksQuit(void);

/* The timer thread and its schedule: 0 or -1 with the error set. */
int GUX_TimerInit(void);
void GUX_TimerQuit(void);

/* The system timer period the resolution hint has put in force, in ms; 0 for none. */
Uint32 GUX_GetTimerPeriod(void);

/* Milliseconds in a counter delta at a counter frequency, without the overflow of
   delta * 1000 (which a 3 GHz counter reaches after about 35 days). */
constexpr Uint64 GUX_CounterToMS(Uint64 delta, Uint64 frequency)
{
    /* Both forms give the same result; the short one needs one division. */
    if (delta <= ~(Uint64)0 / 1000) {
        return delta * 1000 / frequency;
    }
    return (delta / frequency) * 1000 + (delta % frequency) * 1000 / frequency;
}

#endif /* GUX_timer_c_h_ */
