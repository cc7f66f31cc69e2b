/* GUX_gesture_c.h: the gesture engine's entry points for the touch module and the event queue. */
#ifndef GUX_gesture_c_h_
#define GUX_gesture_c_h_

#include "GUX_internal.h"

/* A gesture record for a touch device: 0, or -1 out of memory. */
int GUX_GestureAddTouch(GUX_TouchID touchId);
/* Removes the device's record and its templates; -1 when there is none. */
int GUX_GestureDelTouch(GUX_TouchID touchId);
void GUX_GestureQuit(void);
/* Called by the queue for every event it accepted; only finger events matter. */
void GUX_GestureProcessEvent(GUX_Event *event);

#endif /* GUX_gesture_c_h_ */
