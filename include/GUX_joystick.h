/* GUX_joystick.h: raw joystick devices: enumeration, opening, polled state, rumble and device GUIDs. */
#ifndef GUX_joystick_h_
#define GUX_joystick_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GUX_Joystick GUX_Joystick;

/* Identifies a device model, not a single device. As eight little-endian 16-bit words:
   bus type, 0, vendor, 0, product, 0, version; byte 14 marks HID ('h') and XInput ('x')
   devices. Its string form is 32 lowercase hex digits, byte 0 first. */
typedef struct GUX_JoystickGUID {
    Uint8 data[16];
} GUX_JoystickGUID;

/* Instance id of one device for as long as it stays connected; ids are never reused
   within a process, and -1 means "no device". */
typedef Sint32 GUX_JoystickID;

typedef enum {
    GUX_JOYSTICK_TYPE_UNKNOWN = 0,
    GUX_JOYSTICK_TYPE_GAMECONTROLLER = 1,
    GUX_JOYSTICK_TYPE_WHEEL = 2,
    GUX_JOYSTICK_TYPE_ARCADE_STICK = 3,
    GUX_JOYSTICK_TYPE_FLIGHT_STICK = 4,
    GUX_JOYSTICK_TYPE_DANCE_PAD = 5,
    GUX_JOYSTICK_TYPE_GUITAR = 6,
    GUX_JOYSTICK_TYPE_DRUM_KIT = 7,
    GUX_JOYSTICK_TYPE_ARCADE_PAD = 8,
    GUX_JOYSTICK_TYPE_THROTTLE = 9
} GUX_JoystickType;

typedef enum {
    GUX_JOYSTICK_POWER_UNKNOWN = -1,
    GUX_JOYSTICK_POWER_EMPTY = 0,
    GUX_JOYSTICK_POWER_LOW = 1,
    GUX_JOYSTICK_POWER_MEDIUM = 2,
    GUX_JOYSTICK_POWER_FULL = 3,
    GUX_JOYSTICK_POWER_WIRED = 4,
    GUX_JOYSTICK_POWER_MAX = 5
} GUX_JoystickPowerLevel;

#define GUX_JOYSTICK_AXIS_MAX 32767
#define GUX_JOYSTICK_AXIS_MIN (-32768)

/* Hat values are bit sets; a diagonal is the OR of its two directions. */
#define GUX_HAT_CENTERED 0x00
#define GUX_HAT_UP 0x01
#define GUX_HAT_RIGHT 0x02
#define GUX_HAT_DOWN 0x04
#define GUX_HAT_LEFT 0x08
#define GUX_HAT_RIGHTUP (GUX_HAT_RIGHT | GUX_HAT_UP)
#define GUX_HAT_RIGHTDOWN (GUX_HAT_RIGHT | GUX_HAT_DOWN)
#define GUX_HAT_LEFTUP (GUX_HAT_LEFT | GUX_HAT_UP)
#define GUX_HAT_LEFTDOWN (GUX_HAT_LEFT | GUX_HAT_DOWN)

/* The joystick lock is recursive; hold it across several index-based calls so that a
   device scan cannot renumber the devices in between. */
extern GUX_DECLSPEC void GUXCALL GUX_LockJoysticks(void);
extern GUX_DECLSPEC void GUXCALL GUX_UnlockJoysticks(void);

/* Device indexes run from 0 to GUX_NumJoysticks()-1 and hold only until the next scan. */
extern GUX_DECLSPEC int GUXCALL GUX_NumJoysticks(void);
extern GUX_DECLSPEC const char * GUXCALL GUX_JoystickNameForIndex(int device_index);
extern GUX_DECLSPEC int GUXCALL GUX_JoystickGetDevicePlayerIndex(int device_index);
extern GUX_DECLSPEC GUX_JoystickGUID GUXCALL GUX_JoystickGetDeviceGUID(int device_index);
extern GUX_DECLSPEC Uint16 GUXCALL GUX_JoystickGetDeviceVendor(int device_index);
extern GUX_DECLSPEC Uint16 GUXCALL GUX_JoystickGetDeviceProduct(int device_index);
extern GUX_DECLSPEC Uint16 GUXCALL GUX_JoystickGetDeviceProductVersion(int device_index);
extern GUX_DECLSPEC GUX_JoystickType GUXCALL GUX_JoystickGetDeviceType(int device_index);
extern GUX_DECLSPEC GUX_JoystickID GUXCALL GUX_JoystickGetDeviceInstanceID(int device_index);

/* Opening a device that is already open returns the same joystick with one more
   reference; each open needs its own GUX_JoystickClose. */
extern GUX_DECLSPEC GUX_Joystick * GUXCALL GUX_JoystickOpen(int device_index);
extern GUX_DECLSPEC GUX_Joystick * GUXCALL GUX_JoystickFromInstanceID(GUX_JoystickID joyid);

/* The returned name belongs to the joystick and lives until its last close. */
extern GUX_DECLSPEC const char * GUXCALL GUX_JoystickName(GUX_Joystick *joystick);
extern GUX_DECLSPEC int GUXCALL GUX_JoystickGetPlayerIndex(GUX_Joystick *joystick);
extern GUX_DECLSPEC GUX_JoystickGUID GUXCALL GUX_JoystickGetGUID(GUX_Joystick *joystick);
extern GUX_DECLSPEC Uint16 GUXCALL GUX_JoystickGetVendor(GUX_Joystick *joystick);
extern GUX_DECLSPEC Uint16 GUXCALL GUX_JoystickGetProduct(GUX_Joystick *joystick);
extern GUX_DECLSPEC Uint16 GUXCALL GUX_JoystickGetProductVersion(GUX_Joystick *joystick);
extern GUX_DECLSPEC GUX_JoystickType GUXCALL GUX_JoystickGetType(GUX_Joystick *joystick);

/* A buffer of 33 bytes holds the whole string; a smaller one gets whole bytes only and
   is always NUL-terminated when cbGUID is at least 1. */
extern GUX_DECLSPEC void GUXCALL GUX_JoystickGetGUIDString(GUX_JoystickGUID guid, char *pszGUID, int cbGUID);
extern GUX_DECLSPEC GUX_JoystickGUID GUXCALL GUX_JoystickGetGUIDFromString(const char *pchGUID);

/* False once the device has been unplugged; the joystick stays valid until closed. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_JoystickGetAttached(GUX_Joystick *joystick);
extern GUX_DECLSPEC GUX_JoystickID GUXCALL GUX_JoystickInstanceID(GUX_Joystick *joystick);
extern GUX_DECLSPEC int GUXCALL GUX_JoystickNumAxes(GUX_Joystick *joystick);
extern GUX_DECLSPEC int GUXCALL GUX_JoystickNumBalls(GUX_Joystick *joystick);
extern GUX_DECLSPEC int GUXCALL GUX_JoystickNumHats(GUX_Joystick *joystick);
extern GUX_DECLSPEC int GUXCALL GUX_JoystickNumButtons(GUX_Joystick *joystick);

/* Only needed when joystick events are disabled; the event pump updates otherwise. */
extern GUX_DECLSPEC void GUXCALL GUX_JoystickUpdate(void);
/* state: GUX_QUERY, GUX_IGNORE or GUX_ENABLE, applied to all joystick event types. */
extern GUX_DECLSPEC int GUXCALL GUX_JoystickEventState(int state);

extern GUX_DECLSPEC Sint16 GUXCALL GUX_JoystickGetAxis(GUX_Joystick *joystick, int axis);
/* Returns whether the axis has reported a value yet; its first value goes to *state. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_JoystickGetAxisInitialState(GUX_Joystick *joystick, int axis, Sint16 *state);
extern GUX_DECLSPEC Uint8 GUXCALL GUX_JoystickGetHat(GUX_Joystick *joystick, int hat);
/* Motion accumulated since the previous call; reading it resets it to zero. */
extern GUX_DECLSPEC int GUXCALL GUX_JoystickGetBall(GUX_Joystick *joystick, int ball, int *dx, int *dy);
extern GUX_DECLSPEC Uint8 GUXCALL GUX_JoystickGetButton(GUX_Joystick *joystick, int button);

/* Motor strengths from 0 to 0xFFFF; -1 when the device cannot rumble. */
extern GUX_DECLSPEC int GUXCALL GUX_JoystickRumble(GUX_Joystick *joystick, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble, Uint32 duration_ms);
extern GUX_DECLSPEC void GUXCALL GUX_JoystickClose(GUX_Joystick *joystick);
extern GUX_DECLSPEC GUX_JoystickPowerLevel GUXCALL GUX_JoystickCurrentPowerLevel(GUX_Joystick *joystick);

#ifdef __cplusplus
}
#endif

#endif /* GUX_joystick_h_ */
