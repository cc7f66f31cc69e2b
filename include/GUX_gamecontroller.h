/* GUX_gamecontroller.h: standard gamepad view of mapped joysticks, and the mapping database. */
#ifndef GUX_gamecontroller_h_
#define GUX_gamecontroller_h_

#include "GUX_stdinc.h"
#include "GUX_rwops.h"
#include "GUX_joystick.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GUX_GameController GUX_GameController;

typedef enum {
    GUX_CONTROLLER_BINDTYPE_NONE = 0,
    GUX_CONTROLLER_BINDTYPE_BUTTON = 1,
    GUX_CONTROLLER_BINDTYPE_AXIS = 2,
    GUX_CONTROLLER_BINDTYPE_HAT = 3
} GUX_GameControllerBindType;

/* The joystick element a gamepad element is bound to; bindType says which member of
   value is meaningful. hat_mask uses the GUX_HAT_* bits. */
typedef struct GUX_GameControllerButtonBind {
    GUX_GameControllerBindType bindType;
    union {
        int button;
        int axis;
        struct {
            int hat;
            int hat_mask;
        } hat;
    } value;
} GUX_GameControllerButtonBind;

typedef enum {
    GUX_CONTROLLER_AXIS_INVALID = -1,
    GUX_CONTROLLER_AXIS_LEFTX = 0,
    GUX_CONTROLLER_AXIS_LEFTY = 1,
    GUX_CONTROLLER_AXIS_RIGHTX = 2,
    GUX_CONTROLLER_AXIS_RIGHTY = 3,
    GUX_CONTROLLER_AXIS_TRIGGERLEFT = 4,
    GUX_CONTROLLER_AXIS_TRIGGERRIGHT = 5,
    GUX_CONTROLLER_AXIS_MAX = 6
} GUX_GameControllerAxis;

typedef enum {
    GUX_CONTROLLER_BUTTON_INVALID = -1,
    GUX_CONTROLLER_BUTTON_A = 0,
    GUX_CONTROLLER_BUTTON_B = 1,
    GUX_CONTROLLER_BUTTON_X = 2,
    GUX_CONTROLLER_BUTTON_Y = 3,
    GUX_CONTROLLER_BUTTON_BACK = 4,
    GUX_CONTROLLER_BUTTON_GUIDE = 5,
    GUX_CONTROLLER_BUTTON_START = 6,
    GUX_CONTROLLER_BUTTON_LEFTSTICK = 7,
    GUX_CONTROLLER_BUTTON_RIGHTSTICK = 8,
    GUX_CONTROLLER_BUTTON_LEFTSHOULDER = 9,
    GUX_CONTROLLER_BUTTON_RIGHTSHOULDER = 10,
    GUX_CONTROLLER_BUTTON_DPAD_UP = 11,
    GUX_CONTROLLER_BUTTON_DPAD_DOWN = 12,
    GUX_CONTROLLER_BUTTON_DPAD_LEFT = 13,
    GUX_CONTROLLER_BUTTON_DPAD_RIGHT = 14,
    GUX_CONTROLLER_BUTTON_MAX = 15
} GUX_GameControllerButton;

/* A mapping line is "GUID,name,bindings". Returns 1 when added, 0 when an existing
   mapping for the same GUID was replaced or kept, -1 on error. */
extern GUX_DECLSPEC int GUXCALL GUX_GameControllerAddMapping(const char *mappingString);
/* Adds the lines whose "platform:" element names this platform; returns how many were
   new, or -1. A non-zero freerw closes rw before returning, also on failure. */
extern GUX_DECLSPEC int GUXCALL GUX_GameControllerAddMappingsFromRW(GUX_RWops *rw, int freerw);
extern GUX_DECLSPEC int GUXCALL GUX_GameControllerNumMappings(void);

/* The mapping strings below are newly allocated; the caller frees them with GUX_free. */
extern GUX_DECLSPEC char * GUXCALL GUX_GameControllerMappingForIndex(int mapping_index);
extern GUX_DECLSPEC char * GUXCALL GUX_GameControllerMappingForGUID(GUX_JoystickGUID guid);
extern GUX_DECLSPEC char * GUXCALL GUX_GameControllerMapping(GUX_GameController *gamecontroller);
extern GUX_DECLSPEC char * GUXCALL GUX_GameControllerMappingForDeviceIndex(int joystick_index);

extern GUX_DECLSPEC GUX_bool GUXCALL GUX_IsGameController(int device_index);
extern GUX_DECLSPEC const char * GUXCALL GUX_GameControllerNameForIndex(int device_index);

/* Opening a device that is already open as a controller returns the same controller with
   one more reference; each open needs its own GUX_GameControllerClose. */
extern GUX_DECLSPEC GUX_GameController * GUXCALL GUX_GameControllerOpen(int device_index);
extern GUX_DECLSPEC GUX_GameController * GUXCALL GUX_GameControllerFromInstanceID(GUX_JoystickID joyid);

extern GUX_DECLSPEC const char * GUXCALL GUX_GameControllerName(GUX_GameController *gamecontroller);
extern GUX_DECLSPEC int GUXCALL GUX_GameControllerGetPlayerIndex(GUX_GameController *gamecontroller);
extern GUX_DECLSPEC Uint16 GUXCALL GUX_GameControllerGetVendor(GUX_GameController *gamecontroller);
extern GUX_DECLSPEC Uint16 GUXCALL GUX_GameControllerGetProduct(GUX_GameController *gamecontroller);
extern GUX_DECLSPEC Uint16 GUXCALL GUX_GameControllerGetProductVersion(GUX_GameController *gamecontroller);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_GameControllerGetAttached(GUX_GameController *gamecontroller);
/* The controller keeps ownership of its joystick; do not close it. */
extern GUX_DECLSPEC GUX_Joystick * GUXCALL GUX_GameControllerGetJoystick(GUX_GameController *gamecontroller);

/* state: GUX_QUERY, GUX_IGNORE or GUX_ENABLE, applied to all controller event types. */
extern GUX_DECLSPEC int GUXCALL GUX_GameControllerEventState(int state);
extern GUX_DECLSPEC void GUXCALL GUX_GameControllerUpdate(void);

/* Element names are those of the mapping text, compared without regard to case; the
   returned strings are static. */
extern GUX_DECLSPEC GUX_GameControllerAxis GUXCALL GUX_GameControllerGetAxisFromString(const char *pchString);
extern GUX_DECLSPEC const char * GUXCALL GUX_GameControllerGetStringForAxis(GUX_GameControllerAxis axis);
extern GUX_DECLSPEC GUX_GameControllerButtonBind GUXCALL GUX_GameControllerGetBindForAxis(GUX_GameController *gamecontroller, GUX_GameControllerAxis axis);
/* Sticks run from -32768 to 32767, triggers from 0 to 32767. */
extern GUX_DECLSPEC Sint16 GUXCALL GUX_GameControllerGetAxis(GUX_GameController *gamecontroller, GUX_GameControllerAxis axis);

extern GUX_DECLSPEC GUX_GameControllerButton GUXCALL GUX_GameControllerGetButtonFromString(const char *pchString);
extern GUX_DECLSPEC const char * GUXCALL GUX_GameControllerGetStringForButton(GUX_GameControllerButton button);
extern GUX_DECLSPEC GUX_GameControllerButtonBind GUXCALL GUX_GameControllerGetBindForButton(GUX_GameController *gamecontroller, GUX_GameControllerButton button);
extern GUX_DECLSPEC Uint8 GUXCALL GUX_GameControllerGetButton(GUX_GameController *gamecontroller, GUX_GameControllerButton button);

extern GUX_DECLSPEC int GUXCALL GUX_GameControllerRumble(GUX_GameController *gamecontroller, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble, Uint32 duration_ms);
extern GUX_DECLSPEC void GUXCALL GUX_GameControllerClose(GUX_GameController *gamecontroller);

#ifdef __cplusplus
}
#endif

#endif /* GUX_gamecontroller_h_ */
