/* GUX_log_c.h: what the platform's default log output needs from the portable logging code. */
#ifndef GUX_log_c_h_
#define GUX_log_c_h_

#include "GUX_internal.h"

/* "VERBOSE" ... "CRITICAL" for priorities 1 to 6; null for 0 and anything out of range. */
const char *GUX_GetLogPriorityPrefix(int priority);

/* The initial output function, one per platform (src/log/<platform>/GUX_syslog.cpp): writes
   the line "PRIORITY: message" to the platform's diagnostic streams. */
void GUXCALL GUX_LogOutput(void *userdata, int category, GUX_LogPriority priority, const char *message);

#endif /* GUX_log_c_h_ */
