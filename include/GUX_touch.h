/* GUX_touch.h: touch devices and the fingers currently down on them. */
#ifndef GUX_touch_h_
#define GUX_touch_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Ids chosen by the platform layer. */
typedef Sint64 GUX_TouchID;
typedef Sint64 GUX_FingerID;

typedef struct GUX_Finger
{
    GUX_FingerID id;
    float x; /* normalised by the platform layer */
    float y;
    float pressure;
} GUX_Finger;

extern GUX_DECLSPEC int GUXCALL GUX_GetNumTouchDevices(void);
extern GUX_DECLSPEC GUX_TouchID GUXCALL GUX_GetTouchDevice(int index);
extern GUX_DECLSPEC int GUXCALL GUX_GetNumTouchFingers(GUX_TouchID touchID);
/* The record belongs to the device and is reused for the next finger once this one lifts. */
extern GUX_DECLSPEC GUX_Finger * GUXCALL GUX_GetTouchFinger(GUX_TouchID touchID, int index);

#ifdef __cplusplus
}
#endif

#endif /* GUX_touch_h_ */
