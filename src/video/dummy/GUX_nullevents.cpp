/* GUX_nullevents.cpp: the dummy driver's pump: there is no window system, so nothing to turn into events. */
#include "GUX_internal.h"
#include "GUX_nullvideo.h"

void (*DUMMY_PumpHook)(GUX_VideoDevice *_this) = nullptr;

void DUMMY_PumpEvents(GUX_VideoDevice *_this)
{
    if (DUMMY_PumpHook) {
        DUMMY_PumpHook(_this);
    }
}
