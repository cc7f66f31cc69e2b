/* GUX_syshaptic.h: the haptic back-end interface: the open-device record, its effect slots,
   and the operation table a back end fills. */
#ifndef GUX_syshaptic_h_
#define GUX_syshaptic_h_

#include "GUX_internal.h"

struct haptic_hwdata;   /* defined by each back end */
struct haptic_hweffect; /* defined by each back end */

/* One effect slot; free while hweffect is null. */
struct haptic_effect {
    GUX_HapticEffect effect; /* copy of the caller's description */
    haptic_hweffect *hweffect;
};

struct GUX_Haptic {
    Uint8 index;             /* position in the device list when opened */
    haptic_effect *effects;  /* neffects slots, allocated by the back end's open */
    int neffects;
    int nplaying;            /* effects that can play at once */
    unsigned int supported;  /* GUX_HAPTIC_* effect and feature bits */
    int naxes;
    haptic_hwdata *hwdata;
    int ref_count;
    int rumble_id;           /* slot of the rumble effect, -1 until it is made */
    GUX_HapticEffect rumble_effect;
    GUX_Haptic *next;        /* the open devices, newest first */
};

/* The operations of a haptic back end. Negative results mean failure with the error set. A
   null slot means the back end cannot do it: the core answers for it (no device, not haptic,
   or "not supported"). The core has checked every index, handle and effect slot it passes. */
struct GUX_HapticDriver {
    int (*HapticInit)(void); /* builds the device list */
    int (*NumHaptics)(void);
    const char *(*HapticName)(int device_index);
    /* Opens the device at haptic->index; fills effects, neffects, nplaying, supported, naxes
       and hwdata. */
    int (*HapticOpen)(GUX_Haptic *haptic);
    int (*HapticMouse)(void); /* list index of the mouse, or -1 */
    int (*JoystickIsHaptic)(GUX_Joystick *joystick);
    int (*JoystickSameHaptic)(GUX_Haptic *haptic, GUX_Joystick *joystick);
    /* As HapticOpen, and also sets haptic->index. */
    int (*HapticOpenFromJoystick)(GUX_Haptic *haptic, GUX_Joystick *joystick);
    /* Frees effects and hwdata; every effect has been destroyed before. */
    void (*HapticClose)(GUX_Haptic *haptic);
    void (*HapticQuit)(void); /* every device is closed before */
    /* Allocates effect->hweffect and creates the effect; on failure leaves it null. */
    int (*HapticNewEffect)(GUX_Haptic *haptic, haptic_effect *effect, const GUX_HapticEffect *base);
    int (*HapticUpdateEffect)(GUX_Haptic *haptic, haptic_effect *effect, const GUX_HapticEffect *data);
    int (*HapticRunEffect)(GUX_Haptic *haptic, haptic_effect *effect, Uint32 iterations);
    int (*HapticStopEffect)(GUX_Haptic *haptic, haptic_effect *effect);
    /* Destroys the effect and frees effect->hweffect. */
    void (*HapticDestroyEffect)(GUX_Haptic *haptic, haptic_effect *effect);
    int (*HapticGetEffectStatus)(GUX_Haptic *haptic, haptic_effect *effect); /* 1 playing, 0 not */
    int (*HapticSetGain)(GUX_Haptic *haptic, int gain);
    int (*HapticSetAutocenter)(GUX_Haptic *haptic, int autocenter);
    int (*HapticPause)(GUX_Haptic *haptic);
    int (*HapticUnpause)(GUX_Haptic *haptic);
    int (*HapticStopAll)(GUX_Haptic *haptic);
};

/* The back end of builds without force-feedback support: it lists no devices. */
extern const GUX_HapticDriver GUX_DUMMY_HapticDriver;
#if defined(GUX_HAPTIC_DRIVER_WINDOWS)
/* DirectInput and XInput devices; chosen in place of the dummy when it is built in. */
extern const GUX_HapticDriver GUX_WINDOWS_HapticDriver;
#endif

/* The haptic subsystem's start and stop, as the initialisation code runs them. Init returns
   0, or the back end's negative result. */
int GUX_HapticInit(void);
void GUX_HapticQuit(void);

/* For tests: the back end the next GUX_HapticInit starts, in place of the built-in one; null
   restores the built-in one. */
void GUX_SetHapticDriverForTesting(const GUX_HapticDriver *driver);

#endif /* GUX_syshaptic_h_ */
