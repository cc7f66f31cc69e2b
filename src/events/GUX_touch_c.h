/* GUX_touch_c.h: touch devices and fingers, as the platform layer reports them. */
#ifndef GUX_touch_c_h_
#define GUX_touch_c_h_

#include "GUX_internal.h"

typedef struct GUX_Touch
{
    GUX_TouchID id;
    int num_fingers; /* the first num_fingers records are the fingers down */
    int max_fingers; /* records allocated; they are reused and never shrink */
    GUX_Finger **fingers;
} GUX_Touch;

int GUX_TouchInit(void);
/* The device's index (an existing one's when the id is known), or -1 out of memory. The
   name is not kept. */
int GUX_AddTouch(GUX_TouchID id, const char *name);
void GUX_DelTouch(GUX_TouchID id);
/* Null, with an error, for an unknown id (the driver's touch reset runs if it has one). */
GUX_Touch *GUX_GetTouch(GUX_TouchID id);
/* -1 for an unknown device; otherwise 1 when an event was queued and 0 when not. */
int GUX_SendTouch(GUX_TouchID id, GUX_FingerID fingerid, GUX_bool down, float x, float y, float pressure);
int GUX_SendTouchMotion(GUX_TouchID id, GUX_FingerID fingerid, float x, float y, float pressure);
/* Removes every device (and its gesture record and templates). */
void GUX_TouchQuit(void);

#endif /* GUX_touch_c_h_ */
