/* GUX_systimer.h: what the portable tick state needs from a platform back end. */
#ifndef GUX_systimer_h_
#define GUX_systimer_h_

#include "GUX_internal.h"

#include <atomic>

/* Set, last, once the tick state has started; the back end's GUX_GetTicks starts it when it
   finds this clear. */
extern std::atomic<bool> GUX_ticks_started;

/* Records the counter value that ticks count from. */
void GUX_SYS_TicksStart(void);
/* Forgets it again (ticks restart at the next start). */
void GUX_SYS_TicksStop(void);
/* Puts a system timer period in force in place of the previous one (either may be 0 for
   none). */
void GUX_SYS_SetTimerPeriod(Uint32 old_period, Uint32 new_period);

#endif /* GUX_systimer_h_ */
