/* GUX_power.h: battery and mains status. */
#ifndef GUX_power_h_
#define GUX_power_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    GUX_POWERSTATE_UNKNOWN = 0,
    GUX_POWERSTATE_ON_BATTERY = 1,
    GUX_POWERSTATE_NO_BATTERY = 2,
    GUX_POWERSTATE_CHARGING = 3,
    GUX_POWERSTATE_CHARGED = 4
} GUX_PowerState;

/* secs: battery time left in seconds; pct: charge left, 0-100. Each is -1 when unknown, and
   either pointer may be null. */
extern GUX_DECLSPEC GUX_PowerState GUXCALL GUX_GetPowerInfo(int *secs, int *pct);

#ifdef __cplusplus
}
#endif

#endif /* GUX_power_h_ */
