/* layout_test.cpp: the byte layout of every event record and of the union, the same on every
   target for a given pointer size (applications and the window-system copies rely on it). */
#include "GUX.h"
#include "GUX_syswm.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

constexpr bool k64 = sizeof(void *) == 8;

struct Field
{
    const char *name;
    size_t actual;
    size_t expected;
};

/* O: an offset (or size) that does not depend on the pointer size; P: one that does. */
#define O(rec, member, off) Field{#rec "." #member, offsetof(rec, member), off}
#define P(rec, member, off64, off32) Field{#rec "." #member, offsetof(rec, member), k64 ? (off64) : (off32)}
#define S(rec, size) Field{"sizeof " #rec, sizeof(rec), size}
#define SP(rec, size64, size32) Field{"sizeof " #rec, sizeof(rec), k64 ? (size64) : (size32)}

const Field kFields[] = {
    S(GUX_Event, 56), O(GUX_Event, type, 0), O(GUX_Event, padding, 0),
    S(GUX_CommonEvent, 8), O(GUX_CommonEvent, type, 0), O(GUX_CommonEvent, timestamp, 4),

    S(GUX_DisplayEvent, 20), O(GUX_DisplayEvent, display, 8), O(GUX_DisplayEvent, event, 12),
    O(GUX_DisplayEvent, padding1, 13), O(GUX_DisplayEvent, padding2, 14), O(GUX_DisplayEvent, padding3, 15),
    O(GUX_DisplayEvent, data1, 16),

    S(GUX_WindowEvent, 24), O(GUX_WindowEvent, windowID, 8), O(GUX_WindowEvent, event, 12),
    O(GUX_WindowEvent, padding1, 13), O(GUX_WindowEvent, padding2, 14), O(GUX_WindowEvent, padding3, 15),
    O(GUX_WindowEvent, data1, 16), O(GUX_WindowEvent, data2, 20),

    S(GUX_Keysym, 16), O(GUX_Keysym, scancode, 0), O(GUX_Keysym, sym, 4), O(GUX_Keysym, mod, 8),
    O(GUX_Keysym, unused, 12),
    S(GUX_KeyboardEvent, 32), O(GUX_KeyboardEvent, windowID, 8), O(GUX_KeyboardEvent, state, 12),
    O(GUX_KeyboardEvent, repeat, 13), O(GUX_KeyboardEvent, padding2, 14), O(GUX_KeyboardEvent, padding3, 15),
    O(GUX_KeyboardEvent, keysym, 16),

    S(GUX_TextEditingEvent, 52), O(GUX_TextEditingEvent, windowID, 8), O(GUX_TextEditingEvent, text, 12),
    O(GUX_TextEditingEvent, start, 44), O(GUX_TextEditingEvent, length, 48),
    S(GUX_TextInputEvent, 44), O(GUX_TextInputEvent, windowID, 8), O(GUX_TextInputEvent, text, 12),

    S(GUX_MouseMotionEvent, 36), O(GUX_MouseMotionEvent, windowID, 8), O(GUX_MouseMotionEvent, which, 12),
    O(GUX_MouseMotionEvent, state, 16), O(GUX_MouseMotionEvent, x, 20), O(GUX_MouseMotionEvent, y, 24),
    O(GUX_MouseMotionEvent, xrel, 28), O(GUX_MouseMotionEvent, yrel, 32),
    S(GUX_MouseButtonEvent, 28), O(GUX_MouseButtonEvent, windowID, 8), O(GUX_MouseButtonEvent, which, 12),
    O(GUX_MouseButtonEvent, button, 16), O(GUX_MouseButtonEvent, state, 17), O(GUX_MouseButtonEvent, clicks, 18),
    O(GUX_MouseButtonEvent, x, 20), O(GUX_MouseButtonEvent, y, 24),
    S(GUX_MouseWheelEvent, 28), O(GUX_MouseWheelEvent, windowID, 8), O(GUX_MouseWheelEvent, which, 12),
    O(GUX_MouseWheelEvent, x, 16), O(GUX_MouseWheelEvent, y, 20), O(GUX_MouseWheelEvent, direction, 24),

    S(GUX_JoyAxisEvent, 16), O(GUX_JoyAxisEvent, which, 8), O(GUX_JoyAxisEvent, axis, 12),
    O(GUX_JoyAxisEvent, value, 14),
    S(GUX_JoyBallEvent, 20), O(GUX_JoyBallEvent, which, 8), O(GUX_JoyBallEvent, ball, 12),
    O(GUX_JoyBallEvent, xrel, 14), O(GUX_JoyBallEvent, yrel, 16),
    S(GUX_JoyHatEvent, 16), O(GUX_JoyHatEvent, which, 8), O(GUX_JoyHatEvent, hat, 12), O(GUX_JoyHatEvent, value, 13),
    S(GUX_JoyButtonEvent, 16), O(GUX_JoyButtonEvent, which, 8), O(GUX_JoyButtonEvent, button, 12),
    O(GUX_JoyButtonEvent, state, 13),
    S(GUX_JoyDeviceEvent, 12), O(GUX_JoyDeviceEvent, which, 8),
    S(GUX_ControllerAxisEvent, 16), O(GUX_ControllerAxisEvent, which, 8), O(GUX_ControllerAxisEvent, axis, 12),
    O(GUX_ControllerAxisEvent, value, 14),
    S(GUX_ControllerButtonEvent, 16), O(GUX_ControllerButtonEvent, which, 8),
    O(GUX_ControllerButtonEvent, button, 12), O(GUX_ControllerButtonEvent, state, 13),
    S(GUX_ControllerDeviceEvent, 12), O(GUX_ControllerDeviceEvent, which, 8),

    S(GUX_AudioDeviceEvent, 16), O(GUX_AudioDeviceEvent, which, 8), O(GUX_AudioDeviceEvent, iscapture, 12),
    O(GUX_AudioDeviceEvent, padding1, 13), O(GUX_AudioDeviceEvent, padding2, 14),
    O(GUX_AudioDeviceEvent, padding3, 15),

    S(GUX_SensorEvent, 36), O(GUX_SensorEvent, which, 8), O(GUX_SensorEvent, data, 12),
    S(GUX_QuitEvent, 8), O(GUX_QuitEvent, timestamp, 4),
    SP(GUX_UserEvent, 32, 24), O(GUX_UserEvent, windowID, 8), O(GUX_UserEvent, code, 12),
    P(GUX_UserEvent, data1, 16, 16), P(GUX_UserEvent, data2, 24, 20),
    SP(GUX_SysWMEvent, 16, 12), O(GUX_SysWMEvent, msg, 8),
    SP(GUX_SysWMmsg, 40, 24), O(GUX_SysWMmsg, version, 0), O(GUX_SysWMmsg, subsystem, 4),
    O(GUX_SysWMmsg, msg, 8),

    S(GUX_TouchFingerEvent, 48), O(GUX_TouchFingerEvent, touchId, 8), O(GUX_TouchFingerEvent, fingerId, 16),
    O(GUX_TouchFingerEvent, x, 24), O(GUX_TouchFingerEvent, y, 28), O(GUX_TouchFingerEvent, dx, 32),
    O(GUX_TouchFingerEvent, dy, 36), O(GUX_TouchFingerEvent, pressure, 40),
    S(GUX_MultiGestureEvent, 40), O(GUX_MultiGestureEvent, touchId, 8), O(GUX_MultiGestureEvent, dTheta, 16),
    O(GUX_MultiGestureEvent, dDist, 20), O(GUX_MultiGestureEvent, x, 24), O(GUX_MultiGestureEvent, y, 28),
    O(GUX_MultiGestureEvent, numFingers, 32),
    S(GUX_DollarGestureEvent, 40), O(GUX_DollarGestureEvent, touchId, 8),
    O(GUX_DollarGestureEvent, gestureId, 16), O(GUX_DollarGestureEvent, numFingers, 24),
    O(GUX_DollarGestureEvent, error, 28), O(GUX_DollarGestureEvent, x, 32), O(GUX_DollarGestureEvent, y, 36),

    SP(GUX_DropEvent, 24, 16), O(GUX_DropEvent, file, 8), P(GUX_DropEvent, windowID, 16, 12),
};

TEST(EventLayout, EveryRecordHasItsOffsetsAndSize)
{
    for (const Field &field : kFields) {
        EXPECT_EQ(field.actual, field.expected) << field.name;
    }
}

/* Every member starts at the union's first byte, so the common header reads the same through
   all of them. */
TEST(EventLayout, MembersOverlayTheHeader)
{
    const size_t members[] = {
        offsetof(GUX_Event, common), offsetof(GUX_Event, display), offsetof(GUX_Event, window),
        offsetof(GUX_Event, key), offsetof(GUX_Event, edit), offsetof(GUX_Event, text),
        offsetof(GUX_Event, motion), offsetof(GUX_Event, button), offsetof(GUX_Event, wheel),
        offsetof(GUX_Event, jaxis), offsetof(GUX_Event, jball), offsetof(GUX_Event, jhat),
        offsetof(GUX_Event, jbutton), offsetof(GUX_Event, jdevice), offsetof(GUX_Event, caxis),
        offsetof(GUX_Event, cbutton), offsetof(GUX_Event, cdevice), offsetof(GUX_Event, adevice),
        offsetof(GUX_Event, sensor), offsetof(GUX_Event, quit), offsetof(GUX_Event, user),
        offsetof(GUX_Event, syswm), offsetof(GUX_Event, tfinger), offsetof(GUX_Event, mgesture),
        offsetof(GUX_Event, dgesture), offsetof(GUX_Event, drop),
    };
    for (size_t offset : members) {
        EXPECT_EQ(offset, 0u);
    }
}

} // namespace
