/* GUX_touch.cpp: the touch devices, the fingers down on each, and the finger events. */
#include "GUX_internal.h"

#include "events/GUX_events_c.h"
#include "events/GUX_gesture_c.h"
#include "events/GUX_touch_c.h"

namespace {

/* No lock: the platform layer reports touches on the pumping thread. */
GUX_Touch **GUX_touchDevices = nullptr;
int GUX_num_touch = 0;

int GUX_TouchIndex(GUX_TouchID id)
{
    for (int index = 0; index < GUX_num_touch; ++index) {
        if (GUX_touchDevices[index]->id == id) {
            return index;
        }
    }
    return -1;
}

int GUX_FingerIndex(const GUX_Touch *touch, GUX_FingerID fingerid)
{
    for (int index = 0; index < touch->num_fingers; ++index) {
        if (touch->fingers[index]->id == fingerid) {
            return index;
        }
    }
    return -1;
}

int GUX_PostFinger(Uint32 type, GUX_TouchID id, GUX_FingerID fingerid, float x, float y, float dx, float dy,
                   float pressure)
{
    if (GUX_EventState(type, GUX_QUERY) != GUX_ENABLE) {
        return 0;
    }
    GUX_Event event;
    GUX_memset(&event, 0, sizeof(event));
    event.tfinger.type = type;
    event.tfinger.touchId = id;
    event.tfinger.fingerId = fingerid;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.dx = dx;
    event.tfinger.dy = dy;
    event.tfinger.pressure = pressure;
    return GUX_PushEvent(&event) == 1 ? 1 : 0;
}

} // namespace

int GUX_TouchInit(void)
{
    return 0;
}

GUX_Touch *GUX_GetTouch(GUX_TouchID id)
{
    const int index = GUX_TouchIndex(id);
    if (index >= 0) {
        return GUX_touchDevices[index];
    }
    if (GUX_event_hooks.reset_touch) {
        GUX_SetError("Unknown touch id %d, resetting", static_cast<int>(id));
        GUX_event_hooks.reset_touch();
    } else {
        GUX_SetError("Unknown touch device id %d, cannot reset", static_cast<int>(id));
    }
    return nullptr;
}

int GUX_AddTouch(GUX_TouchID id, const char *name)
{
    const int existing = GUX_TouchIndex(id);
    if (existing >= 0) {
        return existing;
    }

    auto **devices = static_cast<GUX_Touch **>(GUX_realloc(GUX_touchDevices, (GUX_num_touch + 1) * sizeof(GUX_Touch *)));
    if (!devices) {
        return GUX_OutOfMemory();
    }
    GUX_touchDevices = devices;

    auto *touch = static_cast<GUX_Touch *>(GUX_malloc(sizeof(GUX_Touch)));
    if (!touch) {
        return GUX_OutOfMemory();
    }
    touch->id = id;
    touch->num_fingers = 0;
    touch->max_fingers = 0;
    touch->fingers = nullptr;

    if (GUX_GestureAddTouch(id) < 0) {
        GUX_free(touch);
        return -1;
    }
    GUX_touchDevices[GUX_num_touch] = touch;
    return GUX_num_touch++;
}

void GUX_DelTouch(GUX_TouchID id)
{
    if (!GUX_GetTouch(id)) {
        return;
    }
    const int index = GUX_TouchIndex(id);
    GUX_Touch *touch = GUX_touchDevices[index];
    for (int i = 0; i < touch->max_fingers; ++i) {
        GUX_free(touch->fingers[i]);
    }
    GUX_free(touch->fingers);
    GUX_free(touch);

    --GUX_num_touch;
    GUX_touchDevices[index] = GUX_touchDevices[GUX_num_touch];
    GUX_GestureDelTouch(id);
}

int GUX_SendTouch(GUX_TouchID id, GUX_FingerID fingerid, GUX_bool down, float x, float y, float pressure)
{
    GUX_Touch *touch = GUX_GetTouch(id);
    if (!touch) {
        return -1;
    }
    const int index = GUX_FingerIndex(touch, fingerid);

    if (down) {
        if (index >= 0) {
            return 0; /* already down */
        }
        if (touch->num_fingers == touch->max_fingers) {
            auto **grown = static_cast<GUX_Finger **>(
                GUX_realloc(touch->fingers, (touch->max_fingers + 1) * sizeof(GUX_Finger *)));
            if (!grown) {
                GUX_OutOfMemory();
                return 0;
            }
            touch->fingers = grown;
            grown[touch->max_fingers] = static_cast<GUX_Finger *>(GUX_malloc(sizeof(GUX_Finger)));
            if (!grown[touch->max_fingers]) {
                GUX_OutOfMemory();
                return 0;
            }
            ++touch->max_fingers;
        }
        GUX_Finger *finger = touch->fingers[touch->num_fingers++];
        finger->id = fingerid;
        finger->x = x;
        finger->y = y;
        finger->pressure = pressure;
        return GUX_PostFinger(GUX_FINGERDOWN, id, fingerid, x, y, 0.0f, 0.0f, pressure);
    }

    if (index < 0) {
        return 0; /* not down */
    }
    GUX_Finger *finger = touch->fingers[index];
    /* The up event carries where the finger was last seen, not the reported position. */
    const int posted = GUX_PostFinger(GUX_FINGERUP, id, fingerid, finger->x, finger->y, 0.0f, 0.0f, pressure);

    /* The push ran the filter, the watchers and the gesture code, which may have changed the
       devices: find the finger again before taking it out of the down set. */
    const int device = GUX_TouchIndex(id);
    if (device < 0) {
        return posted;
    }
    touch = GUX_touchDevices[device];
    const int now = GUX_FingerIndex(touch, fingerid);
    if (now >= 0) {
        const int last = touch->num_fingers - 1;
        finger = touch->fingers[now];
        touch->fingers[now] = touch->fingers[last];
        touch->fingers[last] = finger;
        --touch->num_fingers;
    }
    return posted;
}

int GUX_SendTouchMotion(GUX_TouchID id, GUX_FingerID fingerid, float x, float y, float pressure)
{
    GUX_Touch *touch = GUX_GetTouch(id);
    if (!touch) {
        return -1;
    }
    const int index = GUX_FingerIndex(touch, fingerid);
    if (index < 0) {
        return GUX_SendTouch(id, fingerid, GUX_TRUE, x, y, pressure);
    }
    GUX_Finger *finger = touch->fingers[index];
    if (finger->x == x && finger->y == y && finger->pressure == pressure) {
        return 0;
    }
    const float dx = x - finger->x;
    const float dy = y - finger->y;
    finger->x = x;
    finger->y = y;
    finger->pressure = pressure;
    return GUX_PostFinger(GUX_FINGERMOTION, id, fingerid, x, y, dx, dy, pressure);
}

void GUX_TouchQuit(void)
{
    for (int index = GUX_num_touch - 1; index >= 0; --index) {
        GUX_DelTouch(GUX_touchDevices[index]->id);
    }
    GUX_free(GUX_touchDevices);
    GUX_touchDevices = nullptr;
    GUX_num_touch = 0;
    GUX_GestureQuit();
}

int GUX_GetNumTouchDevices(void)
{
    return GUX_num_touch;
}

GUX_TouchID GUX_GetTouchDevice(int index)
{
    if (index < 0 || index >= GUX_num_touch) {
        GUX_SetError("Unknown touch device index %d", index);
        return 0;
    }
    return GUX_touchDevices[index]->id;
}

int GUX_GetNumTouchFingers(GUX_TouchID touchID)
{
    GUX_Touch *touch = GUX_GetTouch(touchID);
    return touch ? touch->num_fingers : 0;
}

GUX_Finger *GUX_GetTouchFinger(GUX_TouchID touchID, int index)
{
    GUX_Touch *touch = GUX_GetTouch(touchID);
    if (!touch) {
        return nullptr;
    }
    if (index < 0 || index >= touch->num_fingers) {
        GUX_SetError("Unknown touch finger");
        return nullptr;
    }
    return touch->fingers[index];
}
