/* GUX_gamecontroller_c.h: the game-controller layer's entry points for the joystick core and the init code. */
#ifndef GUX_gamecontroller_c_h_
#define GUX_gamecontroller_c_h_

#include "GUX_internal.h"

/* The mapping database: loaded at the start of GUX_JoystickInit (built-in lines, then the
   GUX_GAMECONTROLLERCONFIG hint) and freed at the end of GUX_JoystickQuit. */
int GUX_GameControllerInitMappings(void);
void GUX_GameControllerQuitMappings(void);

/* Start and stop of the game-controller subsystem (it needs the joystick subsystem). */
int GUX_GameControllerInit(void);
void GUX_GameControllerQuit(void);

/* Whether a mapping exists for a device of this name and GUID. */
GUX_bool GUX_IsGameControllerNameAndGUID(const char *name, GUX_JoystickGUID guid);
/* Whether the GUX_GAMECONTROLLER_IGNORE_DEVICES(_EXCEPT) lists exclude the device. */
GUX_bool GUX_ShouldIgnoreGameController(const char *name, GUX_JoystickGUID guid);
/* Sends the guide-button release held back for a press shorter than the minimum. */
void GUX_GameControllerHandleDelayedGuideButton(GUX_Joystick *joystick);

#endif /* GUX_gamecontroller_c_h_ */
