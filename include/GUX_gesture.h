/* GUX_gesture.h: recording, saving and loading the stroke templates that gesture recognition uses. */
#ifndef GUX_gesture_h_
#define GUX_gesture_h_

#include "GUX_stdinc.h"
#include "GUX_rwops.h"
#include "GUX_touch.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A template's 32-bit hash widened without sign. */
typedef Sint64 GUX_GestureID;

/* A negative touchId means every touch device, now and for all later recordings. */
extern GUX_DECLSPEC int GUXCALL GUX_RecordGesture(GUX_TouchID touchId);
extern GUX_DECLSPEC int GUXCALL GUX_SaveAllDollarTemplates(GUX_RWops *dst);
extern GUX_DECLSPEC int GUXCALL GUX_SaveDollarTemplate(GUX_GestureID gestureId, GUX_RWops *dst);
/* A negative touchId adds every template read to every touch device. */
extern GUX_DECLSPEC int GUXCALL GUX_LoadDollarTemplates(GUX_TouchID touchId, GUX_RWops *src);

#ifdef __cplusplus
}
#endif

#endif /* GUX_gesture_h_ */
