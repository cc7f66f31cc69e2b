/* GUX_quit.h: the quit request, delivered as a GUX_QUIT event when the last window closes. */
#ifndef GUX_quit_h_
#define GUX_quit_h_

#include "GUX_stdinc.h"
#include "GUX_events.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Pumps, then reports whether a quit event is waiting, leaving it queued. */
#define GUX_QuitRequested() \
    (GUX_PumpEvents(), (GUX_PeepEvents(NULL, 0, GUX_PEEKEVENT, GUX_QUIT, GUX_QUIT) > 0))

#ifdef __cplusplus
}
#endif

#endif /* GUX_quit_h_ */
