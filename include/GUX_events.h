/* GUX_events.h: the event queue, its event type codes and the records of every event. */
#ifndef GUX_events_h_
#define GUX_events_h_

#include "GUX_stdinc.h"
#include "GUX_keyboard.h"
#include "GUX_joystick.h"
#include "GUX_touch.h"
#include "GUX_gesture.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Key and button states; the joystick and controller headers may define the same values. */
#ifndef GUX_RELEASED
#define GUX_RELEASED 0
#endif
#ifndef GUX_PRESSED
#define GUX_PRESSED 1
#endif

typedef enum
{
    GUX_FIRSTEVENT = 0,

    GUX_QUIT = 0x100,
    GUX_APP_TERMINATING = 0x101,
    GUX_APP_LOWMEMORY = 0x102,
    GUX_APP_WILLENTERBACKGROUND = 0x103,
    GUX_APP_DIDENTERBACKGROUND = 0x104,
    GUX_APP_WILLENTERFOREGROUND = 0x105,
    GUX_APP_DIDENTERFOREGROUND = 0x106,

    GUX_DISPLAYEVENT = 0x150,

    GUX_WINDOWEVENT = 0x200,
    GUX_SYSWMEVENT = 0x201,

    GUX_KEYDOWN = 0x300,
    GUX_KEYUP = 0x301,
    GUX_TEXTEDITING = 0x302,
    GUX_TEXTINPUT = 0x303,
    GUX_KEYMAPCHANGED = 0x304,

    GUX_MOUSEMOTION = 0x400,
    GUX_MOUSEBUTTONDOWN = 0x401,
    GUX_MOUSEBUTTONUP = 0x402,
    GUX_MOUSEWHEEL = 0x403,

    GUX_JOYAXISMOTION = 0x600,
    GUX_JOYBALLMOTION = 0x601,
    GUX_JOYHATMOTION = 0x602,
    GUX_JOYBUTTONDOWN = 0x603,
    GUX_JOYBUTTONUP = 0x604,
    GUX_JOYDEVICEADDED = 0x605,
    GUX_JOYDEVICEREMOVED = 0x606,

    GUX_CONTROLLERAXISMOTION = 0x650,
    GUX_CONTROLLERBUTTONDOWN = 0x651,
    GUX_CONTROLLERBUTTONUP = 0x652,
    GUX_CONTROLLERDEVICEADDED = 0x653,
    GUX_CONTROLLERDEVICEREMOVED = 0x654,
    GUX_CONTROLLERDEVICEREMAPPED = 0x655,

    GUX_FINGERDOWN = 0x700,
    GUX_FINGERUP = 0x701,
    GUX_FINGERMOTION = 0x702,

    GUX_DOLLARGESTURE = 0x800,
    GUX_DOLLARRECORD = 0x801,
    GUX_MULTIGESTURE = 0x802,

    GUX_CLIPBOARDUPDATE = 0x900,

    GUX_DROPFILE = 0x1000,
    GUX_DROPTEXT = 0x1001,
    GUX_DROPBEGIN = 0x1002,
    GUX_DROPCOMPLETE = 0x1003,

    GUX_AUDIODEVICEADDED = 0x1100,
    GUX_AUDIODEVICEREMOVED = 0x1101,

    GUX_SENSORUPDATE = 0x1200,

    GUX_RENDER_TARGETS_RESET = 0x2000,
    GUX_RENDER_DEVICE_RESET = 0x2001,

    /* From here to GUX_LASTEVENT: application types, handed out by GUX_RegisterEvents. */
    GUX_USEREVENT = 0x8000,

    GUX_LASTEVENT = 0xFFFF
} GUX_EventType;

typedef struct GUX_CommonEvent
{
    Uint32 type;
    Uint32 timestamp; /* GUX_GetTicks() when the event was pushed */
} GUX_CommonEvent;

typedef struct GUX_DisplayEvent
{
    Uint32 type;
    Uint32 timestamp;
    Uint32 display; /* display index */
    Uint8 event;
    Uint8 padding1;
    Uint8 padding2;
    Uint8 padding3;
    Sint32 data1;
} GUX_DisplayEvent;

typedef struct GUX_WindowEvent
{
    Uint32 type;
    Uint32 timestamp;
    Uint32 windowID;
    Uint8 event; /* GUX_WindowEventID */
    Uint8 padding1;
    Uint8 padding2;
    Uint8 padding3;
    Sint32 data1;
    Sint32 data2;
} GUX_WindowEvent;

typedef struct GUX_KeyboardEvent
{
    Uint32 type;
    Uint32 timestamp;
    Uint32 windowID; /* 0 when no window has keyboard focus */
    Uint8 state;     /* GUX_PRESSED or GUX_RELEASED */
    Uint8 repeat;    /* non-zero for an auto-repeated press */
    Uint8 padding2;
    Uint8 padding3;
    GUX_Keysym keysym; /* keysym.mod: the modifier state after this key was applied */
} GUX_KeyboardEvent;

/* Room for 31 bytes of UTF-8 and the terminator; longer text is cut at a character boundary. */
#define GUX_TEXTEDITINGEVENT_TEXT_SIZE 32
typedef struct GUX_TextEditingEvent
{
    Uint32 type;
    Uint32 timestamp;
    Uint32 windowID;
    char text[GUX_TEXTEDITINGEVENT_TEXT_SIZE];
    Sint32 start;  /* cursor position within the composition */
    Sint32 length; /* selection length */
} GUX_TextEditingEvent;

#define GUX_TEXTINPUTEVENT_TEXT_SIZE 32
typedef struct GUX_TextInputEvent
{
    Uint32 type;
    Uint32 timestamp;
    Uint32 windowID;
    char text[GUX_TEXTINPUTEVENT_TEXT_SIZE];
} GUX_TextInputEvent;

typedef struct GUX_MouseMotionEvent
{
    Uint32 type;
    Uint32 timestamp;
    Uint32 windowID;
    Uint32 which; /* mouse id; GUX_TOUCH_MOUSEID for motion synthesised from touch */
    Uint32 state; /* button bits */
    Sint32 x;
    Sint32 y;
    Sint32 xrel;
    Sint32 yrel;
} GUX_MouseMotionEvent;

typedef struct GUX_MouseButtonEvent
{
    Uint32 type;
    Uint32 timestamp;
    Uint32 windowID;
    Uint32 which;
    Uint8 button;
    Uint8 state;
    Uint8 clicks; /* 1 single click, 2 double click, ... */
    Sint32 x;
    Sint32 y;
} GUX_MouseButtonEvent;

typedef struct GUX_MouseWheelEvent
{
    Uint32 type;
    Uint32 timestamp;
    Uint32 windowID;
    Uint32 which;
    Sint32 x; /* whole steps; fractions carry over to later events */
    Sint32 y;
    Uint32 direction; /* GUX_MouseWheelDirection */
} GUX_MouseWheelEvent;

typedef struct GUX_JoyAxisEvent
{
    Uint32 type;
    Uint32 timestamp;
    GUX_JoystickID which;
    Uint8 axis;
    Sint16 value;
} GUX_JoyAxisEvent;

typedef struct GUX_JoyBallEvent
{
    Uint32 type;
    Uint32 timestamp;
    GUX_JoystickID which;
    Uint8 ball;
    Sint16 xrel;
    Sint16 yrel;
} GUX_JoyBallEvent;

typedef struct GUX_JoyHatEvent
{
    Uint32 type;
    Uint32 timestamp;
    GUX_JoystickID which;
    Uint8 hat;
    Uint8 value; /* hat position bits */
} GUX_JoyHatEvent;

typedef struct GUX_JoyButtonEvent
{
    Uint32 type;
    Uint32 timestamp;
    GUX_JoystickID which;
    Uint8 button;
    Uint8 state;
} GUX_JoyButtonEvent;

typedef struct GUX_JoyDeviceEvent
{
    Uint32 type;
    Uint32 timestamp;
    Sint32 which; /* device index when added, instance id when removed */
} GUX_JoyDeviceEvent;

typedef struct GUX_ControllerAxisEvent
{
    Uint32 type;
    Uint32 timestamp;
    GUX_JoystickID which;
    Uint8 axis;
    Sint16 value;
} GUX_ControllerAxisEvent;

typedef struct GUX_ControllerButtonEvent
{
    Uint32 type;
    Uint32 timestamp;
    GUX_JoystickID which;
    Uint8 button;
    Uint8 state;
} GUX_ControllerButtonEvent;

typedef struct GUX_ControllerDeviceEvent
{
    Uint32 type;
    Uint32 timestamp;
    Sint32 which; /* device index when added, instance id when removed or remapped */
} GUX_ControllerDeviceEvent;

typedef struct GUX_AudioDeviceEvent
{
    Uint32 type;
    Uint32 timestamp;
    Uint32 which; /* device index when added, open device id when removed */
    Uint8 iscapture;
    Uint8 padding1;
    Uint8 padding2;
    Uint8 padding3;
} GUX_AudioDeviceEvent;

typedef struct GUX_TouchFingerEvent
{
    Uint32 type;
    Uint32 timestamp;
    GUX_TouchID touchId;
    GUX_FingerID fingerId;
    float x;
    float y;
    float dx;
    float dy;
    float pressure;
} GUX_TouchFingerEvent;

typedef struct GUX_MultiGestureEvent
{
    Uint32 type;
    Uint32 timestamp;
    GUX_TouchID touchId;
    float dTheta; /* radians */
    float dDist;
    float x; /* centroid of the fingers down */
    float y;
    Uint16 numFingers;
} GUX_MultiGestureEvent;

typedef struct GUX_DollarGestureEvent
{
    Uint32 type;
    Uint32 timestamp;
    GUX_TouchID touchId;
    GUX_GestureID gestureId;
    Uint32 numFingers;
    float error;
    float x;
    float y;
} GUX_DollarGestureEvent;

/* file is allocated by the library and belongs to the receiver, who frees it with GUX_free;
   null for GUX_DROPBEGIN and GUX_DROPCOMPLETE. */
typedef struct GUX_DropEvent
{
    Uint32 type;
    Uint32 timestamp;
    char *file;
    Uint32 windowID; /* 0 when the drop is not on a window */
} GUX_DropEvent;

typedef struct GUX_SensorEvent
{
    Uint32 type;
    Uint32 timestamp;
    Sint32 which; /* sensor instance id */
    float data[6];
} GUX_SensorEvent;

typedef struct GUX_QuitEvent
{
    Uint32 type;
    Uint32 timestamp;
} GUX_QuitEvent;

typedef struct GUX_UserEvent
{
    Uint32 type;
    Uint32 timestamp;
    Uint32 windowID;
    Sint32 code;
    void *data1;
    void *data2;
} GUX_UserEvent;

/* The message record is declared in GUX_syswm.h; the guard lets either header come first
   without repeating the typedef. */
struct GUX_SysWMmsg;
#ifndef GUX_SYSWMMSG_TYPEDEF_DEFINED
#define GUX_SYSWMMSG_TYPEDEF_DEFINED
typedef struct GUX_SysWMmsg GUX_SysWMmsg;
#endif

/* msg points at the queue's own copy, valid until the next event is taken from the queue. */
typedef struct GUX_SysWMEvent
{
    Uint32 type;
    Uint32 timestamp;
    GUX_SysWMmsg *msg;
} GUX_SysWMEvent;

/* 56 bytes on every target: padding fixes the size whatever the largest record is. */
typedef union GUX_Event
{
    Uint32 type;
    GUX_CommonEvent common;
    GUX_DisplayEvent display;
    GUX_WindowEvent window;
    GUX_KeyboardEvent key;
    GUX_TextEditingEvent edit;
    GUX_TextInputEvent text;
    GUX_MouseMotionEvent motion;
    GUX_MouseButtonEvent button;
    GUX_MouseWheelEvent wheel;
    GUX_JoyAxisEvent jaxis;
    GUX_JoyBallEvent jball;
    GUX_JoyHatEvent jhat;
    GUX_JoyButtonEvent jbutton;
    GUX_JoyDeviceEvent jdevice;
    GUX_ControllerAxisEvent caxis;
    GUX_ControllerButtonEvent cbutton;
    GUX_ControllerDeviceEvent cdevice;
    GUX_AudioDeviceEvent adevice;
    GUX_SensorEvent sensor;
    GUX_QuitEvent quit;
    GUX_UserEvent user;
    GUX_SysWMEvent syswm;
    GUX_TouchFingerEvent tfinger;
    GUX_MultiGestureEvent mgesture;
    GUX_DollarGestureEvent dgesture;
    GUX_DropEvent drop;
    Uint8 padding[56];
} GUX_Event;

typedef enum
{
    GUX_ADDEVENT = 0,
    GUX_PEEKEVENT = 1,
    GUX_GETEVENT = 2
} GUX_eventaction;

/* Return 0 to drop the event (as a filter or for GUX_FilterEvents); a watcher's result is
   ignored. Runs on the thread that pushes, with a library lock held. */
typedef int (GUXCALL *GUX_EventFilter)(void *userdata, GUX_Event *event);

/* States for GUX_EventState. */
#define GUX_QUERY (-1)
#define GUX_IGNORE 0
#define GUX_DISABLE 0
#define GUX_ENABLE 1

extern GUX_DECLSPEC void GUXCALL GUX_PumpEvents(void);
/* Does not pump. With a null events array it counts the matching events and removes none. */
extern GUX_DECLSPEC int GUXCALL GUX_PeepEvents(GUX_Event *events, int numevents, GUX_eventaction action, Uint32 minType, Uint32 maxType);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasEvent(Uint32 type);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasEvents(Uint32 minType, Uint32 maxType);
extern GUX_DECLSPEC void GUXCALL GUX_FlushEvent(Uint32 type);
extern GUX_DECLSPEC void GUXCALL GUX_FlushEvents(Uint32 minType, Uint32 maxType);
extern GUX_DECLSPEC int GUXCALL GUX_PollEvent(GUX_Event *event);
extern GUX_DECLSPEC int GUXCALL GUX_WaitEvent(GUX_Event *event);
/* timeout in milliseconds: 0 returns at once, negative waits without limit. */
extern GUX_DECLSPEC int GUXCALL GUX_WaitEventTimeout(GUX_Event *event, int timeout);
/* 1 queued, 0 dropped by the filter, -1 on error. */
extern GUX_DECLSPEC int GUXCALL GUX_PushEvent(GUX_Event *event);
/* Setting a filter (null included) discards every queued event. */
extern GUX_DECLSPEC void GUXCALL GUX_SetEventFilter(GUX_EventFilter filter, void *userdata);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_GetEventFilter(GUX_EventFilter *filter, void **userdata);
extern GUX_DECLSPEC void GUXCALL GUX_AddEventWatch(GUX_EventFilter filter, void *userdata);
extern GUX_DECLSPEC void GUXCALL GUX_DelEventWatch(GUX_EventFilter filter, void *userdata);
extern GUX_DECLSPEC void GUXCALL GUX_FilterEvents(GUX_EventFilter filter, void *userdata);
/* Returns the state before the call; disabling a type also discards its queued events. */
extern GUX_DECLSPEC Uint8 GUXCALL GUX_EventState(Uint32 type, int state);
/* (Uint32)-1 when numevents is not positive or the application range is used up. */
extern GUX_DECLSPEC Uint32 GUXCALL GUX_RegisterEvents(int numevents);

#ifdef __cplusplus
}
#endif

#endif /* GUX_events_h_ */
