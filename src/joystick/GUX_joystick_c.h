/* GUX_joystick_c.h: the joystick core's entry points for the back ends, the game-controller layer and the init code. */
#ifndef GUX_joystick_c_h_
#define GUX_joystick_c_h_

#include "GUX_internal.h"
#include "GUX_sysjoystick.h"

/* Start and stop of the joystick subsystem. Init returns 0 when at least one back end came
   up (or the build has none), -1 with the error set otherwise; a failed Init leaves nothing
   started. */
int GUX_JoystickInit(void);
void GUX_JoystickQuit(void);

/* The next instance id; any thread may take one. Ids are never reused in a process. */
GUX_JoystickID GUX_GetNextJoystickInstanceID(void);

/* Maps a public device index to its back end and that back end's own index. False with
   "There are %d joysticks available" for an index out of range. */
GUX_bool GUX_GetDriverAndJoystickIndex(int device_index, GUX_JoystickDriver **driver, int *driver_index);

/* The current device index of an instance id, or -1. */
int GUX_JoystickGetDeviceIndexFromInstanceID(GUX_JoystickID instance_id);

/* Device arrival and removal, reported by the back ends' Detect. */
void GUX_PrivateJoystickAdded(GUX_JoystickID device_instance);
void GUX_PrivateJoystickRemoved(GUX_JoystickID device_instance);

/* State reports from the back ends' Update. Each returns 1 when an event was posted and 0
   otherwise (out of range, unchanged, filtered or disabled); none sets an error. */
int GUX_PrivateJoystickAxis(GUX_Joystick *joystick, Uint8 axis, Sint16 value);
int GUX_PrivateJoystickBall(GUX_Joystick *joystick, Uint8 ball, Sint16 xrel, Sint16 yrel);
int GUX_PrivateJoystickHat(GUX_Joystick *joystick, Uint8 hat, Uint8 value);
int GUX_PrivateJoystickButton(GUX_Joystick *joystick, Uint8 button, Uint8 state);
void GUX_PrivateJoystickBatteryLevel(GUX_Joystick *joystick, GUX_JoystickPowerLevel ePowerLevel);

/* 1 for a non-null joystick; else 0 with "Joystick hasn't been opened yet". */
int GUX_PrivateJoystickValid(GUX_Joystick *joystick);

/* Whether a back end must leave a device out of its list (PS4 devices while a remapping
   tool runs, and devices the game-controller ignore lists exclude). */
GUX_bool GUX_ShouldIgnoreJoystick(const char *name, GUX_JoystickGUID guid);
/* Whether a process of a known PS4 remapping tool runs right now (a fresh look each call). */
GUX_bool GUX_IsPS4RemapperRunning(void);

/* Vendor, product and version from a GUID (all 0 when it carries none); null pointers are skipped. */
void GUX_GetJoystickGUIDInfo(GUX_JoystickGUID guid, Uint16 *vendor, Uint16 *product, Uint16 *version);
/* Device type of a GUID: the XInput subtype, the wheel/flight-stick/throttle tables, then
   the controller table. */
GUX_JoystickType GUX_GetJoystickGUIDType(GUX_JoystickGUID guid);
/* A name without the "NVIDIA Corporation " prefix that some drivers put in front. */
const char *GUX_FixupJoystickName(const char *name);

GUX_bool GUX_IsJoystickXInput(GUX_JoystickGUID guid);
GUX_bool GUX_IsJoystickHIDAPI(GUX_JoystickGUID guid);
GUX_bool GUX_IsJoystickPS4(Uint16 vendor, Uint16 product);
GUX_bool GUX_IsJoystickNintendoSwitchPro(Uint16 vendor, Uint16 product);
GUX_bool GUX_IsJoystickPelkoController(Uint16 vendor, Uint16 product);
GUX_bool GUX_IsJoystickXbox360(Uint16 vendor, Uint16 product);
GUX_bool GUX_IsJoystickXboxOne(Uint16 vendor, Uint16 product);
GUX_bool GUX_IsJoystickProductWheel(Uint32 vidpid);
GUX_bool GUX_IsJoystickProductFlightStick(Uint32 vidpid);
GUX_bool GUX_IsJoystickProductThrottle(Uint32 vidpid);

/* The game-controller layer as the joystick core sees it. The core calls each slot that is
   set and takes the plain answer (no mappings, nothing to ignore, nothing delayed) for a
   null one. The game-controller code fills these once for the life of the process; they
   must be in place before GUX_JoystickInit runs, which calls init_mappings. */
struct GUX_JoystickControllerHooks
{
    /* Load the mapping database (at the start of GUX_JoystickInit) and free it (at the end
       of GUX_JoystickQuit). */
    int (*init_mappings)(void);
    void (*quit_mappings)(void);
    /* GUX_IsGameController: whether a mapping exists for a device index. */
    GUX_bool (*is_game_controller)(int device_index);
    /* Whether a mapping exists for this name and GUID. */
    GUX_bool (*is_game_controller_name_and_guid)(const char *name, GUX_JoystickGUID guid);
    /* Whether the controller ignore lists exclude the device. */
    GUX_bool (*should_ignore_game_controller)(const char *name, GUX_JoystickGUID guid);
    /* Sends a held-back guide-button release; called by the update for each attached
       joystick whose delayed_guide_button is set. */
    void (*handle_delayed_guide_button)(GUX_Joystick *joystick);
};
extern GUX_JoystickControllerHooks GUX_joystick_controller_hooks;

/* For tests only: run the core over these back ends instead of the built-in ones; null
   restores the built-in list. Call only while the subsystem is stopped. */
void GUX_SetJoystickDriversForTesting(GUX_JoystickDriver *const *drivers, int count);

#endif /* GUX_joystick_c_h_ */
