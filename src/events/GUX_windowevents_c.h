/* GUX_windowevents_c.h: window and quit events, as the platform layer and the video core report them. */
#ifndef GUX_windowevents_c_h_
#define GUX_windowevents_c_h_

#include "GUX_internal.h"

/* Updates the window's flags, position or size for the report, runs its handler and posts a
   GUX_WINDOWEVENT (dropping the queued ones it makes stale). 1 when an event was queued, 0
   otherwise (also for a null window or a report that changes nothing). */
int GUX_SendWindowEvent(GUX_Window *window, Uint8 windowevent, int data1, int data2);

/* Posts GUX_QUIT now (when enabled); 1 when it was queued. */
int GUX_SendQuit(void);
/* Posts GUX_QUIT if a quit request is waiting; every pump calls it. */
int GUX_SendPendingQuit(void);
/* The quit handling's start and stop with the events subsystem. */
int GUX_QuitInit(void);
void GUX_QuitQuit(void);
/* Puts the quit handling into the events code's hook slots (idempotent). */
void GUX_InstallQuitHooks(void);

#endif /* GUX_windowevents_c_h_ */
