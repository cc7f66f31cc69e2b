/* GUX_syspower.h: the power back ends' common record and its mapping to a power state. */
#ifndef GUX_syspower_h_
#define GUX_syspower_h_

#include "GUX_power.h"

/* What the system reports, in the shape of the Windows power status record. */
struct GUX_PowerRecord {
    Uint8 ac_line_status;       /* 0 offline, 1 online, 255 unknown */
    Uint8 battery_flag;         /* 8 charging, 128 no system battery, 255 unknown */
    Uint8 battery_life_percent; /* 0-100, 255 unknown */
    Uint32 battery_life_time;   /* seconds left, 0xFFFFFFFF unknown */
};
constexpr Uint32 GUX_POWER_TIME_UNKNOWN = 0xFFFFFFFFu;

/* The state for a record (null when the system could not be asked); stores the seconds and
   percentage left through the non-null pointers. */
GUX_PowerState GUX_PowerStateFromRecord(const GUX_PowerRecord *record, int *secs, int *pct);

/* Asks the system; false when it cannot tell. */
bool GUX_SysGetPowerRecord(GUX_PowerRecord *record);

#endif /* GUX_syspower_h_ */
