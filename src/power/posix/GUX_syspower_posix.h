/* GUX_syspower_posix.h: the host's power record, read from a sysfs power_supply folder. */
#ifndef GUX_syspower_posix_h_
#define GUX_syspower_posix_h_

#include "power/GUX_syspower.h"

/* Reads the supplies listed under root (normally /sys/class/power_supply); false when the
   folder cannot be read. */
bool GUX_ReadPowerSupplies(const char *root, GUX_PowerRecord *record);

#endif /* GUX_syspower_posix_h_ */
