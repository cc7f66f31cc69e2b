/* GUX_power.cpp: battery and mains status, mapped from the system's power record. */
#include "GUX_internal.h"
#include "power/GUX_syspower.h"

GUX_PowerState GUX_PowerStateFromRecord(const GUX_PowerRecord *record, int *secs, int *pct)
{
    int seconds = -1;
    int percent = -1;
    GUX_PowerState state;
    if (!record || record->battery_flag == 255) {
        state = GUX_POWERSTATE_UNKNOWN;
    } else if (record->battery_flag & 128) {
        state = GUX_POWERSTATE_NO_BATTERY;
    } else {
        if (record->battery_flag & 8) {
            state = GUX_POWERSTATE_CHARGING;
        } else if (record->ac_line_status == 1) {
            state = GUX_POWERSTATE_CHARGED;
        } else {
            state = GUX_POWERSTATE_ON_BATTERY;
        }
        if (record->battery_life_percent != 255) {
            percent = record->battery_life_percent > 100 ? 100 : record->battery_life_percent;
        }
        if (record->battery_life_time != GUX_POWER_TIME_UNKNOWN) {
            /* The field is unsigned: a value past INT_MAX must not turn into "unknown" or a
               negative time. */
            seconds = record->battery_life_time > 0x7FFFFFFFu ? 0x7FFFFFFF : int(record->battery_life_time);
        }
    }
    if (secs) {
        *secs = seconds;
    }
    if (pct) {
        *pct = percent;
    }
    return state;
}

GUX_PowerState GUX_GetPowerInfo(int *secs, int *pct)
{
    GUX_PowerRecord record;
    return GUX_PowerStateFromRecord(GUX_SysGetPowerRecord(&record) ? &record : nullptr, secs, pct);
}
