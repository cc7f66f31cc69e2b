/* GUX_sysjoystick.h: the joystick back-end interface: the open-joystick record and the operation table. */
#ifndef GUX_sysjoystick_h_
#define GUX_sysjoystick_h_

#include "GUX_internal.h"

/* One axis as the core filters it. `zero` is what the axis returns to when the device goes
   away and the reference point of the background rule; the game-controller layer moves it
   (and `value`) to the minimum for trigger axes. */
typedef struct GUX_JoystickAxisInfo
{
    Sint16 initial_value;   /* the first value the device reported */
    Sint16 value;           /* the last value accepted */
    Sint16 zero;            /* the value sent when the device is removed */
    GUX_bool has_initial_value;
    GUX_bool sent_initial_value; /* the first real movement has gone out */
} GUX_JoystickAxisInfo;

/* Ball motion accumulated since the application last read the ball. */
struct balldelta
{
    int dx;
    int dy;
};

struct GUX_JoystickDriver;
struct joystick_hwdata; /* each back end defines its own */

/* An open joystick. The core owns everything but hwdata; a back end's Open fills the four
   counts (the core allocates the state arrays after it), hwdata and, if it knows one,
   player_index. */
struct GUX_Joystick
{
    GUX_JoystickID instance_id;
    char *name;             /* copy of the device name taken at open, may be null */
    int player_index;       /* -1 unless the back end sets it */
    GUX_JoystickGUID guid;

    int naxes;
    GUX_JoystickAxisInfo *axes;
    int nhats;
    Uint8 *hats;
    int nballs;
    struct balldelta *balls;
    int nbuttons;
    Uint8 *buttons;         /* 1 pressed, 0 released */

    GUX_bool attached;      /* false once the device is reported removed */
    GUX_bool is_game_controller;
    GUX_bool delayed_guide_button; /* owned by the game-controller layer */
    GUX_bool force_recentering;    /* the next update sends neutral values once */
    GUX_JoystickPowerLevel epowerlevel;

    struct GUX_JoystickDriver *driver;
    struct joystick_hwdata *hwdata;

    int ref_count;          /* opens not yet closed; changed under the joystick lock */
    struct GUX_Joystick *next;
};

/* A back end's operations. Device indexes are the back end's own (0 .. GetCount()-1); the
   core maps public indexes onto them. Index-based calls and Detect run under the joystick
   lock; Update runs on the pumping thread without it. Optional slots may be null: a null
   GetDevicePlayerIndex means -1, a null Rumble "unsupported", a null Detect, Close or Quit
   nothing to do. */
typedef struct GUX_JoystickDriver
{
    /* Prepare the back end and make the first device scan; 0 on success, negative on failure. */
    int (*Init)(void);
    /* Number of devices currently listed. */
    int (*GetCount)(void);
    /* Rescan: GUX_PrivateJoystickRemoved for each vanished device; for each new one take an
       instance id (GUX_GetNextJoystickInstanceID) and call GUX_PrivateJoystickAdded. */
    void (*Detect)(void);
    const char *(*GetDeviceName)(int device_index);
    int (*GetDevicePlayerIndex)(int device_index);
    GUX_JoystickGUID (*GetDeviceGUID)(int device_index);
    GUX_JoystickID (*GetDeviceInstanceID)(int device_index);
    /* Fill naxes, nhats, nballs, nbuttons, hwdata (and optionally player_index); negative
       with the error set on failure. */
    int (*Open)(GUX_Joystick *joystick, int device_index);
    /* 0 on success, -1 with the error set if unsupported or failed. */
    int (*Rumble)(GUX_Joystick *joystick, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble, Uint32 duration_ms);
    /* Read the device and report through GUX_PrivateJoystickAxis and its siblings. */
    void (*Update)(GUX_Joystick *joystick);
    /* Release hwdata. */
    void (*Close)(GUX_Joystick *joystick);
    /* Release everything the back end holds. */
    void (*Quit)(void);
} GUX_JoystickDriver;

/* The back ends of this build, in the order the core asks them. */
#if defined(_WIN32) && defined(GUX_JOYSTICK_WINDOWS)
extern GUX_JoystickDriver GUX_WINDOWS_JoystickDriver;
#endif
#if defined(GUX_JOYSTICK_HIDAPI)
extern GUX_JoystickDriver GUX_HIDAPI_JoystickDriver;
#endif

#endif /* GUX_sysjoystick_h_ */
