/* GUX_subsystems.cpp: which start and stop functions each subsystem flag runs (a null entry
   would start trivially and stop with nothing to do). */
#include "GUX_internal.h"
#include "GUX_assert_c.h"
#include "GUX_init_c.h"
#include "audio/GUX_audio_c.h"
#include "events/GUX_events_c.h"
#include "haptic/GUX_syshaptic.h"
#include "joystick/GUX_gamecontroller_c.h"
#include "joystick/GUX_joystick_c.h"
#include "sensor/GUX_sensor_c.h"
#include "timer/GUX_timer_c.h"
#include "video/GUX_sysvideo.h"

namespace {

// Each row ties one flag to a name, a start function and a stop function. The lookup below takes
// the first row whose flag is equal, so a flag used twice would leave the later row out of reach.
constexpr GUX_SubsystemEntry kSubsystems[] = {
    { GUX_INIT_EVENTS, "events", GUX_EventsInit, GUX_EventsQuit },
    { GUX_INIT_TIMER, "timer", GUX_TimerInit, GUX_TimerQuit },
    { GUX_INIT_VIDEO, "video", GUX_VideoInitSubsystem, GUX_VideoQuit },
    { GUX_INIT_AUDIO, "audio", GUX_AudioInitSubsystem, GUX_AudioQuit },
    { GUX_INIT_JOYSTICK, "joystick", GUX_JoystickInit, GUX_JoystickQuit },
    { GUX_INIT_GAMECONTROLLER, "gamecontroller", GUX_GameControllerInit, GUX_GameControllerQuit },
    { GUX_INIT_HAPTIC, "haptic", GUX_HapticInit, GUX_HapticQuit },
    { GUX_INIT_SENSOR, "sensor", GUX_SensorInit, GUX_SensorQuit },
};

} // namespace

void (*const GUX_AssertionsQuitFunction)(void) = GUX_AssertionsQuit;

// The row has static storage: the pointer stays valid for the whole run and is not the caller's to
// free. A mask of several flags is not split up; a value equal to no row's flag gives null.
const GUX_SubsystemEntry *GUX_GetSubsystemEntry(Uint32 flag)
{
    for (const GUX_SubsystemEntry &entry : kSubsystems) {
        if (entry.flag == flag) {
            return &entry;
        }
    }
    return nullptr;
}
