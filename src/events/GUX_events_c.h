/* GUX_events_c.h: the event queue's entry points for the rest of the library, and the hooks
   through which the pump and the input state reach subsystems that are started later. */
#ifndef GUX_events_c_h_
#define GUX_events_c_h_

#include "GUX_internal.h"

/* Calls from the events code into the video, joystick, sensor and quit code. Each slot is
   null until the subsystem that owns it fills it (when it starts, or once for the life of the
   process) and clears it again when it stops; a null slot means "nothing to do here". The
   slots are written on the thread that initialises the library and read by the pumping thread,
   so they must not change while another thread pumps. */
struct GUX_EventHooks
{
    /* Video core: the running driver's PumpEvents (set only while a driver runs). */
    void (*video_pump)(void);
    /* Video core: the id of a window, for the windowID field of keyboard events. */
    Uint32 (*window_id)(GUX_Window *window);
    /* Video core: a window's GUX_WINDOW_* flags (the keyboard asks for mouse capture). */
    Uint32 (*window_flags)(GUX_Window *window);
    /* Window events: GUX_WINDOWEVENT_FOCUS_GAINED (gained true) or _FOCUS_LOST to window. */
    void (*send_focus_event)(GUX_Window *window, GUX_bool gained);
    /* The driver's text-input operations (each set only while a driver runs that has it). */
    void (*driver_start_text_input)(void);
    void (*driver_stop_text_input)(void);
    void (*driver_set_text_input_rect)(GUX_Rect *rect);
    GUX_bool (*driver_has_screen_keyboard_support)(void);
    void (*driver_show_screen_keyboard)(GUX_Window *window);
    void (*driver_hide_screen_keyboard)(GUX_Window *window);
    GUX_bool (*driver_is_screen_keyboard_shown)(GUX_Window *window);
    /* Video core: the first window of the window list with GUX_WINDOW_INPUT_FOCUS, or null. */
    GUX_Window *(*input_focus_window)(void);
    /* Video core: switch drag-and-drop acceptance of every window after GUX_DROPFILE or
       GUX_DROPTEXT changed state. */
    void (*toggle_drag_and_drop)(void);
    /* The driver's touch-reset operation (set only if it has one). */
    void (*reset_touch)(void);

    /* Joystick core: poll the open devices (GUX_JoystickUpdate) and query the joystick event
       types together (GUX_JoystickEventState). */
    void (*joystick_update)(void);
    int (*joystick_event_state)(int state);
    /* Sensor core: poll the open sensors (GUX_SensorUpdate). */
    void (*sensor_update)(void);

    /* Quit handling: start and stop with the events subsystem, and the pending quit that every
       pump sends. */
    int (*quit_init)(void);
    void (*quit_quit)(void);
    int (*send_pending_quit)(void);
};

extern GUX_EventHooks GUX_event_hooks;

/* The events subsystem's start and stop, as the init code runs them: the event loop, then the
   quit handling; stopping goes the other way. Both are safe to repeat. */
int GUX_EventsInit(void);
void GUX_EventsQuit(void);

/* 0 on success, -1 (error set) when the queue's locks cannot be created. */
int GUX_StartEventLoop(void);
/* Frees every queued event and all queue state; harmless when the loop is not running. */
void GUX_StopEventLoop(void);

/* Producers' helpers: each checks its type's state and returns 1 when an event was queued,
   0 otherwise. */
int GUX_SendAppEvent(GUX_EventType eventType);
int GUX_SendSysWMEvent(GUX_SysWMmsg *message);
int GUX_SendKeymapChangedEvent(void);

#endif /* GUX_events_c_h_ */
