/* GUX_hints.h: named string settings that the application sets and the library reads; each one
   falls back to the environment variable of the same name. */
#ifndef GUX_hints_h_
#define GUX_hints_h_

#include "GUX_stdinc.h"

/* Application frame and events */
#define GUX_HINT_EVENT_QUEUE_STATISTICS "GUX_EVENT_QUEUE_STATISTICS"
#define GUX_HINT_NO_SIGNAL_HANDLERS "GUX_NO_SIGNAL_HANDLERS"

/* Threads and time */
#define GUX_HINT_THREAD_STACK_SIZE "GUX_THREAD_STACK_SIZE"
#define GUX_HINT_WINDOWS_DISABLE_THREAD_NAMING "GUX_WINDOWS_DISABLE_THREAD_NAMING"
#define GUX_HINT_TIMER_RESOLUTION "GUX_TIMER_RESOLUTION"

/* Mouse and touch */
#define GUX_HINT_MOUSE_DOUBLE_CLICK_RADIUS "GUX_MOUSE_DOUBLE_CLICK_RADIUS"
#define GUX_HINT_MOUSE_DOUBLE_CLICK_TIME "GUX_MOUSE_DOUBLE_CLICK_TIME"
#define GUX_HINT_MOUSE_NORMAL_SPEED_SCALE "GUX_MOUSE_NORMAL_SPEED_SCALE"
#define GUX_HINT_MOUSE_RELATIVE_SPEED_SCALE "GUX_MOUSE_RELATIVE_SPEED_SCALE"
#define GUX_HINT_MOUSE_RELATIVE_MODE_WARP "GUX_MOUSE_RELATIVE_MODE_WARP"
#define GUX_HINT_TOUCH_MOUSE_EVENTS "GUX_TOUCH_MOUSE_EVENTS"

/* Video core */
#define GUX_HINT_RENDER_DRIVER "GUX_RENDER_DRIVER"
#define GUX_HINT_FRAMEBUFFER_ACCELERATION "GUX_FRAMEBUFFER_ACCELERATION"
#define GUX_HINT_VIDEO_ALLOW_SCREENSAVER "GUX_VIDEO_ALLOW_SCREENSAVER"
#define GUX_HINT_VIDEO_HIGHDPI_DISABLED "GUX_VIDEO_HIGHDPI_DISABLED"
#define GUX_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS "GUX_VIDEO_MINIMIZE_ON_FOCUS_LOSS"
#define GUX_HINT_ALLOW_TOPMOST "GUX_ALLOW_TOPMOST"

/* Windows platform layer */
#define GUX_HINT_MOUSE_FOCUS_CLICKTHROUGH "GUX_MOUSE_FOCUS_CLICKTHROUGH"
#define GUX_HINT_WINDOWS_NO_CLOSE_ON_ALT_F4 "GUX_WINDOWS_NO_CLOSE_ON_ALT_F4"
#define GUX_HINT_WINDOWS_INTRESOURCE_ICON "GUX_WINDOWS_INTRESOURCE_ICON"
#define GUX_HINT_WINDOWS_INTRESOURCE_ICON_SMALL "GUX_WINDOWS_INTRESOURCE_ICON_SMALL"
#define GUX_HINT_WINDOWS_ENABLE_MESSAGELOOP "GUX_WINDOWS_ENABLE_MESSAGELOOP"
#define GUX_HINT_WINDOW_FRAME_USABLE_WHILE_CURSOR_HIDDEN "GUX_WINDOW_FRAME_USABLE_WHILE_CURSOR_HIDDEN"
#define GUX_HINT_BORDERLESS_WINDOWED_STYLE "GUX_BORDERLESS_WINDOWED_STYLE"
#define GUX_HINT_VIDEO_WINDOW_SHARE_PIXEL_FORMAT "GUX_VIDEO_WINDOW_SHARE_PIXEL_FORMAT"
#define GUX_HINT_OPENGL_ES_DRIVER "GUX_OPENGL_ES_DRIVER"
#define GUX_HINT_VIDEO_WIN_D3DCOMPILER "GUX_VIDEO_WIN_D3DCOMPILER"

/* Pixels and files */
#define GUX_HINT_BMP_SAVE_LEGACY_FORMAT "GUX_BMP_SAVE_LEGACY_FORMAT"

/* Rendering */
#define GUX_HINT_RENDER_VSYNC "GUX_RENDER_VSYNC"
#define GUX_HINT_RENDER_SCALE_QUALITY "GUX_RENDER_SCALE_QUALITY"
#define GUX_HINT_RENDER_LOGICAL_SIZE_MODE "GUX_RENDER_LOGICAL_SIZE_MODE"
#define GUX_HINT_RENDER_OPENGL_SHADERS "GUX_RENDER_OPENGL_SHADERS"
#define GUX_HINT_RENDER_DIRECT3D_THREADSAFE "GUX_RENDER_DIRECT3D_THREADSAFE"

/* Joysticks and game controllers */
#define GUX_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS "GUX_JOYSTICK_ALLOW_BACKGROUND_EVENTS"
#define GUX_HINT_GAMECONTROLLERCONFIG "GUX_GAMECONTROLLERCONFIG"
#define GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES "GUX_GAMECONTROLLER_IGNORE_DEVICES"
#define GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT "GUX_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT"
#define GUX_HINT_GAMECONTROLLER_ALLOW_PELKO_VIRTUAL_GAMEPAD "GUX_GAMECONTROLLER_ALLOW_PELKO_VIRTUAL_GAMEPAD"
#define GUX_HINT_JOYSTICK_HIDAPI "GUX_JOYSTICK_HIDAPI"
#define GUX_HINT_JOYSTICK_HIDAPI_PS4_RUMBLE "GUX_JOYSTICK_HIDAPI_PS4_RUMBLE"
#define GUX_HINT_XINPUT_ENABLED "GUX_XINPUT_ENABLED"
#define GUX_HINT_XINPUT_USE_OLD_JOYSTICK_MAPPING "GUX_XINPUT_USE_OLD_JOYSTICK_MAPPING"

#ifdef __cplusplus
extern "C" {
#endif

/* An environment variable of the hint's name wins over every priority below override. */
typedef enum {
    GUX_HINT_DEFAULT = 0,
    GUX_HINT_NORMAL = 1,
    GUX_HINT_OVERRIDE = 2
} GUX_HintPriority;

/* oldValue and newValue may be null (hint unset). */
typedef void (GUXCALL *GUX_HintCallback)(void *userdata, const char *name, const char *oldValue, const char *newValue);

/* GUX_FALSE, without an error message, when the hint was not changed. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_SetHintWithPriority(const char *name, const char *value, GUX_HintPriority priority);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_SetHint(const char *name, const char *value);
/* The returned text stays valid until the hint changes or the hints are cleared. */
extern GUX_DECLSPEC const char * GUXCALL GUX_GetHint(const char *name);
/* Unset or empty gives default_value; "0..." or "false" (any case) gives GUX_FALSE; anything else GUX_TRUE. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_GetHintBoolean(const char *name, GUX_bool default_value);
/* The callback runs once at once with the current value, then on every change. */
extern GUX_DECLSPEC void GUXCALL GUX_AddHintCallback(const char *name, GUX_HintCallback callback, void *userdata);
extern GUX_DECLSPEC void GUXCALL GUX_DelHintCallback(const char *name, GUX_HintCallback callback, void *userdata);
/* Removes every hint and callback without calling the callbacks; GUX_Quit does this. */
extern GUX_DECLSPEC void GUXCALL GUX_ClearHints(void);

#ifdef __cplusplus
}
#endif

#endif /* GUX_hints_h_ */
