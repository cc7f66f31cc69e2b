/* GUX_haptic.h: force-feedback devices, their effects and the simple rumble interface. */
#ifndef GUX_haptic_h_
#define GUX_haptic_h_

#include "GUX_stdinc.h"
#include "GUX_joystick.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GUX_Haptic GUX_Haptic;

/* Effect types: an effect's type holds exactly one of these. */
#define GUX_HAPTIC_CONSTANT     (1u << 0)
#define GUX_HAPTIC_SINE         (1u << 1)
#define GUX_HAPTIC_LEFTRIGHT    (1u << 2)
#define GUX_HAPTIC_TRIANGLE     (1u << 3)
#define GUX_HAPTIC_SAWTOOTHUP   (1u << 4)
#define GUX_HAPTIC_SAWTOOTHDOWN (1u << 5)
#define GUX_HAPTIC_RAMP         (1u << 6)
#define GUX_HAPTIC_SPRING       (1u << 7)
#define GUX_HAPTIC_DAMPER       (1u << 8)
#define GUX_HAPTIC_INERTIA      (1u << 9)
#define GUX_HAPTIC_FRICTION     (1u << 10)
#define GUX_HAPTIC_CUSTOM       (1u << 11)

/* Device features, reported beside the effect types by GUX_HapticQuery. */
#define GUX_HAPTIC_GAIN       (1u << 12)
#define GUX_HAPTIC_AUTOCENTER (1u << 13)
#define GUX_HAPTIC_STATUS     (1u << 14)
#define GUX_HAPTIC_PAUSE      (1u << 15)

/* Direction encodings. */
#define GUX_HAPTIC_POLAR     0
#define GUX_HAPTIC_CARTESIAN 1
#define GUX_HAPTIC_SPHERICAL 2

/* Run count (and left/right length) meaning "until stopped". */
#define GUX_HAPTIC_INFINITY 4294967295U

/* The values go to the device unchanged; polar and spherical angles are in hundredths of a degree. */
typedef struct GUX_HapticDirection
{
    Uint8 type;
    Sint32 dir[3];
} GUX_HapticDirection;

/* Times are in milliseconds; signed levels run from -32767 to 32767. */
typedef struct GUX_HapticConstant
{
    Uint16 type;
    GUX_HapticDirection direction;
    Uint32 length;
    Uint16 delay;
    Uint16 button;      /* trigger button, counted from 1; 0 = none */
    Uint16 interval;
    Sint16 level;
    Uint16 attack_length;
    Uint16 attack_level;
    Uint16 fade_length;
    Uint16 fade_level;
} GUX_HapticConstant;

typedef struct GUX_HapticPeriodic
{
    Uint16 type;
    GUX_HapticDirection direction;
    Uint32 length;
    Uint16 delay;
    Uint16 button;
    Uint16 interval;
    Uint16 period;
    Sint16 magnitude;
    Sint16 offset;
    Uint16 phase;       /* hundredths of a degree */
    Uint16 attack_length;
    Uint16 attack_level;
    Uint16 fade_length;
    Uint16 fade_level;
} GUX_HapticPeriodic;

/* One entry per axis. */
typedef struct GUX_HapticCondition
{
    Uint16 type;
    GUX_HapticDirection direction;
    Uint32 length;
    Uint16 delay;
    Uint16 button;
    Uint16 interval;
    Uint16 right_sat[3];
    Uint16 left_sat[3];
    Sint16 right_coeff[3];
    Sint16 left_coeff[3];
    Uint16 deadband[3];
    Sint16 center[3];
} GUX_HapticCondition;

typedef struct GUX_HapticRamp
{
    Uint16 type;
    GUX_HapticDirection direction;
    Uint32 length;
    Uint16 delay;
    Uint16 button;
    Uint16 interval;
    Sint16 start;
    Sint16 end;
    Uint16 attack_length;
    Uint16 attack_level;
    Uint16 fade_length;
    Uint16 fade_level;
} GUX_HapticRamp;

typedef struct GUX_HapticLeftRight
{
    Uint16 type;
    Uint32 length;
    Uint16 large_magnitude;
    Uint16 small_magnitude;
} GUX_HapticLeftRight;

typedef struct GUX_HapticCustom
{
    Uint16 type;
    GUX_HapticDirection direction;
    Uint32 length;
    Uint16 delay;
    Uint16 button;
    Uint16 interval;
    Uint8 channels;
    Uint16 period;
    Uint16 samples;
    Uint16 *data;       /* channels * samples values, owned by the caller */
    Uint16 attack_length;
    Uint16 attack_level;
    Uint16 fade_length;
    Uint16 fade_level;
} GUX_HapticCustom;

typedef union GUX_HapticEffect
{
    Uint16 type;
    GUX_HapticConstant constant;
    GUX_HapticPeriodic periodic;
    GUX_HapticCondition condition;
    GUX_HapticRamp ramp;
    GUX_HapticLeftRight leftright;
    GUX_HapticCustom custom;
} GUX_HapticEffect;

extern GUX_DECLSPEC int GUXCALL GUX_NumHaptics(void);
extern GUX_DECLSPEC const char *GUXCALL GUX_HapticName(int device_index);
extern GUX_DECLSPEC GUX_Haptic *GUXCALL GUX_HapticOpen(int device_index);
extern GUX_DECLSPEC int GUXCALL GUX_HapticOpened(int device_index);
extern GUX_DECLSPEC int GUXCALL GUX_HapticIndex(GUX_Haptic *haptic);
extern GUX_DECLSPEC int GUXCALL GUX_MouseIsHaptic(void);
extern GUX_DECLSPEC GUX_Haptic *GUXCALL GUX_HapticOpenFromMouse(void);
extern GUX_DECLSPEC int GUXCALL GUX_JoystickIsHaptic(GUX_Joystick *joystick);
extern GUX_DECLSPEC GUX_Haptic *GUXCALL GUX_HapticOpenFromJoystick(GUX_Joystick *joystick);
extern GUX_DECLSPEC void GUXCALL GUX_HapticClose(GUX_Haptic *haptic);
extern GUX_DECLSPEC int GUXCALL GUX_HapticNumEffects(GUX_Haptic *haptic);
extern GUX_DECLSPEC int GUXCALL GUX_HapticNumEffectsPlaying(GUX_Haptic *haptic);
extern GUX_DECLSPEC unsigned int GUXCALL GUX_HapticQuery(GUX_Haptic *haptic);
extern GUX_DECLSPEC int GUXCALL GUX_HapticNumAxes(GUX_Haptic *haptic);
extern GUX_DECLSPEC int GUXCALL GUX_HapticEffectSupported(GUX_Haptic *haptic, GUX_HapticEffect *effect);
extern GUX_DECLSPEC int GUXCALL GUX_HapticNewEffect(GUX_Haptic *haptic, GUX_HapticEffect *effect);
extern GUX_DECLSPEC int GUXCALL GUX_HapticUpdateEffect(GUX_Haptic *haptic, int effect, GUX_HapticEffect *data);
extern GUX_DECLSPEC int GUXCALL GUX_HapticRunEffect(GUX_Haptic *haptic, int effect, Uint32 iterations);
extern GUX_DECLSPEC int GUXCALL GUX_HapticStopEffect(GUX_Haptic *haptic, int effect);
extern GUX_DECLSPEC void GUXCALL GUX_HapticDestroyEffect(GUX_Haptic *haptic, int effect);
extern GUX_DECLSPEC int GUXCALL GUX_HapticGetEffectStatus(GUX_Haptic *haptic, int effect);
/* gain and autocenter: 0 to 100 */
extern GUX_DECLSPEC int GUXCALL GUX_HapticSetGain(GUX_Haptic *haptic, int gain);
extern GUX_DECLSPEC int GUXCALL GUX_HapticSetAutocenter(GUX_Haptic *haptic, int autocenter);
extern GUX_DECLSPEC int GUXCALL GUX_HapticPause(GUX_Haptic *haptic);
extern GUX_DECLSPEC int GUXCALL GUX_HapticUnpause(GUX_Haptic *haptic);
extern GUX_DECLSPEC int GUXCALL GUX_HapticStopAll(GUX_Haptic *haptic);
extern GUX_DECLSPEC int GUXCALL GUX_HapticRumbleSupported(GUX_Haptic *haptic);
extern GUX_DECLSPEC int GUXCALL GUX_HapticRumbleInit(GUX_Haptic *haptic);
/* strength: 0.0 to 1.0; length in milliseconds */
extern GUX_DECLSPEC int GUXCALL GUX_HapticRumblePlay(GUX_Haptic *haptic, float strength, Uint32 length);
extern GUX_DECLSPEC int GUXCALL GUX_HapticRumbleStop(GUX_Haptic *haptic);

#ifdef __cplusplus
}
#endif

#endif /* GUX_haptic_h_ */
