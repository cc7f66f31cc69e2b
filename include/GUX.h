/* GUX.h: the whole public interface of the library, with its initialisation and shutdown. */
#ifndef GUX_h_
#define GUX_h_

#include "GUX_stdinc.h"
#include "GUX_assert.h"
#include "GUX_atomic.h"
#include "GUX_audio.h"
#include "GUX_clipboard.h"
#include "GUX_cpuinfo.h"
#include "GUX_endian.h"
#include "GUX_error.h"
#include "GUX_events.h"
#include "GUX_filesystem.h"
#include "GUX_gamecontroller.h"
#include "GUX_haptic.h"
#include "GUX_hints.h"
#include "GUX_joystick.h"
#include "GUX_loadso.h"
#include "GUX_log.h"
#include "GUX_messagebox.h"
#include "GUX_mutex.h"
#include "GUX_power.h"
#include "GUX_render.h"
#include "GUX_rwops.h"
#include "GUX_sensor.h"
#include "GUX_shape.h"
#include "GUX_system.h"
#include "GUX_thread.h"
#include "GUX_timer.h"
#include "GUX_version.h"
#include "GUX_video.h"
#include "GUX_platform.h"
#include "GUX_blendmode.h"
#include "GUX_gesture.h"
#include "GUX_keyboard.h"
#include "GUX_keycode.h"
#include "GUX_mouse.h"
#include "GUX_pixels.h"
#include "GUX_quit.h"
#include "GUX_rect.h"
#include "GUX_scancode.h"
#include "GUX_surface.h"
#include "GUX_touch.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Subsystem flags; other bits are ignored. Video and joystick bring in events, the game
   controller brings in the joystick. */
#define GUX_INIT_TIMER 0x00000001u
#define GUX_INIT_AUDIO 0x00000010u
#define GUX_INIT_VIDEO 0x00000020u
#define GUX_INIT_JOYSTICK 0x00000200u
#define GUX_INIT_HAPTIC 0x00001000u
#define GUX_INIT_GAMECONTROLLER 0x00002000u
#define GUX_INIT_EVENTS 0x00004000u
#define GUX_INIT_SENSOR 0x00008000u
#define GUX_INIT_EVERYTHING \
    (GUX_INIT_TIMER | GUX_INIT_AUDIO | GUX_INIT_VIDEO | GUX_INIT_EVENTS | GUX_INIT_JOYSTICK | \
     GUX_INIT_HAPTIC | GUX_INIT_GAMECONTROLLER | GUX_INIT_SENSOR)

/* 0 on success, -1 with the error set. Each success adds one reference to every subsystem
   it started or brought in; subsystems started before a failing one stay started. */
extern GUX_DECLSPEC int GUXCALL GUX_Init(Uint32 flags);
extern GUX_DECLSPEC int GUXCALL GUX_InitSubSystem(Uint32 flags);
/* Releases one reference; a subsystem stops when its last reference goes. */
extern GUX_DECLSPEC void GUXCALL GUX_QuitSubSystem(Uint32 flags);
/* Which of the requested subsystems run; flags 0 asks for all of them. */
extern GUX_DECLSPEC Uint32 GUXCALL GUX_WasInit(Uint32 flags);
/* Stops every subsystem whatever its count, clears all hints and resets log priorities. */
extern GUX_DECLSPEC void GUXCALL GUX_Quit(void);

#ifdef __cplusplus
}
#endif

#endif /* GUX_h_ */
