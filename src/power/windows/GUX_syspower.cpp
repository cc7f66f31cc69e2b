/* GUX_syspower.cpp: the power record on Windows, from GetSystemPowerStatus. */
#include "GUX_internal.h"
#include "power/GUX_syspower.h"

#include <windows.h>

// Copies the Windows power status field by field without translation, since the common record uses
// the same codes; if the system call fails, the record stays untouched.
bool GUX_SysGetPowerRecord(GUX_PowerRecord *record)
{
    SYSTEM_POWER_STATUS status;
    if (!GetSystemPowerStatus(&status)) {
        return false;
    }
    record->ac_line_status = status.ACLineStatus;
    record->battery_flag = status.BatteryFlag;
    record->battery_life_percent = status.BatteryLifePercent;
    record->battery_life_time = status.BatteryLifeTime;
    return true;
}
