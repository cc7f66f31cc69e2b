/* GUX_timer.h: the millisecond tick counter, the performance counter, sleeping and timer callbacks. */
#ifndef GUX_timer_h_
#define GUX_timer_h_

#include "GUX_stdinc.h"
#include "GUX_error.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Milliseconds since the library started counting; wraps after about 49.7 days, so compare
   two tick values by their signed 32-bit difference. */
extern GUX_DECLSPEC Uint32 GUXCALL GUX_GetTicks(void);
extern GUX_DECLSPEC Uint64 GUXCALL GUX_GetPerformanceCounter(void);
/* Counts per second of GUX_GetPerformanceCounter; never 0. */
extern GUX_DECLSPEC Uint64 GUXCALL GUX_GetPerformanceFrequency(void);
extern GUX_DECLSPEC void GUXCALL GUX_Delay(Uint32 ms);

/* Runs on the library's timer thread, one callback at a time. Returns the next interval in
   milliseconds, or 0 to end the timer. */
typedef Uint32 (GUXCALL *GUX_TimerCallback)(Uint32 interval, void *param);

/* 0 means failure. */
typedef int GUX_TimerID;

extern GUX_DECLSPEC GUX_TimerID GUXCALL GUX_AddTimer(Uint32 interval, GUX_TimerCallback callback, void *param);
/* GUX_TRUE only when this call cancelled a live timer. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_RemoveTimer(GUX_TimerID id);

#ifdef __cplusplus
}
#endif

#endif /* GUX_timer_h_ */
