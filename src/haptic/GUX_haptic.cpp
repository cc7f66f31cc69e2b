/* GUX_haptic.cpp: the haptic core: shared opens by index, mouse or joystick, effect slots,
   device settings and the rumble layer, over the back end's operation table. */
#include "GUX_internal.h"
#include "haptic/GUX_syshaptic.h"

namespace {

/* The platform's back end; the Windows one takes the place of the dummy once it is built in. */
#if defined(GUX_HAPTIC_DRIVER_WINDOWS)
const GUX_HapticDriver *const kPlatformDriver = &GUX_WINDOWS_HapticDriver;
#else
const GUX_HapticDriver *const kPlatformDriver = &GUX_DUMMY_HapticDriver;
#endif

// Setting this does not touch a running back end: only GUX_HapticInit reads it, and null there
// selects kPlatformDriver.
const GUX_HapticDriver *test_driver = nullptr;
// The table every call below goes through. It is never null: it starts as the platform's table and
// returns to it after a failed init or a quit, so the functions need to test only the single
// operations.
const GUX_HapticDriver *driver = kPlatformDriver;

/* The open devices, newest first. All of this runs on the application's thread. */
GUX_Haptic *GUX_haptics = nullptr;

// Either bit is enough for rumble; GUX_HapticRumbleInit prefers the sine when a device has both.
constexpr unsigned int kRumbleTypes = GUX_HAPTIC_SINE | GUX_HAPTIC_LEFTRIGHT;

// A back end without NumHaptics counts as having no devices, which makes ValidIndex refuse every
// index.
int DeviceCount()
{
    return driver->NumHaptics ? driver->NumHaptics() : 0;
}

bool ValidIndex(int device_index)
{
    const int count = DeviceCount();
    if (device_index < 0 || device_index >= count) {
        GUX_SetError("Haptic: There are %d haptic devices available", count);
        return false;
    }
    return true;
}

// Looks the pointer up in the open list and never reads through the argument, so null or a handle
// that has left the list is refused without touching its memory.
bool ValidHaptic(const GUX_Haptic *haptic)
{
    if (haptic) {
        for (const GUX_Haptic *h = GUX_haptics; h; h = h->next) {
            if (h == haptic) {
                return true;
            }
        }
    }
    GUX_SetError("Haptic: Invalid haptic device identifier");
    return false;
}

// Checks the range only. GUX_HapticDestroyEffect uses this directly because it accepts an empty
// slot; operations on an existing effect go through ValidEffect.
bool ValidEffectIndex(const GUX_Haptic *haptic, int effect)
{
    if (effect < 0 || effect >= haptic->neffects) {
        GUX_SetError("Haptic: Invalid effect identifier.");
        return false;
    }
    return true;
}

/* A slot in range that holds no effect has nothing for the back end to work on. */
bool ValidEffect(const GUX_Haptic *haptic, int effect)
{
    if (!ValidEffectIndex(haptic, effect)) {
        return false;
    }
    if (!haptic->effects[effect].hweffect) {
        GUX_SetError("Haptic: Invalid effect identifier.");
        return false;
    }
    return true;
}

GUX_Haptic *NewHaptic()
{
    GUX_Haptic *haptic = static_cast<GUX_Haptic *>(GUX_calloc(1, sizeof(GUX_Haptic)));
    if (!haptic) {
        GUX_OutOfMemory();
        return nullptr;
    }
    // The zero left by calloc would be a valid slot number, so "no rumble effect yet" needs -1.
    haptic->rumble_id = -1;
    return haptic;
}

// Runs only after the back end has opened the device, so a failed open never shows up in the list
// and its record can simply be freed. The count of 1 is the reference the opener must close.
void Link(GUX_Haptic *haptic)
{
    haptic->ref_count = 1;
    haptic->next = GUX_haptics;
    GUX_haptics = haptic;
}

void Unlink(GUX_Haptic *haptic)
{
    // Walks the links rather than the records, so removing the head works the same way as removing
    // any later device.
    for (GUX_Haptic **link = &GUX_haptics; *link; link = &(*link)->next) {
        if (*link == haptic) {
            *link = haptic->next;
            return;
        }
    }
}

void DestroySlot(GUX_Haptic *haptic, haptic_effect *slot)
{
    if (driver->HapticDestroyEffect) {
        driver->HapticDestroyEffect(haptic, slot);
    }
    // A null hweffect is what marks a slot as free, so it is cleared here even when the back end
    // has no destroy operation.
    slot->hweffect = nullptr;
}

/* A back-end operation that may be missing: without it the device cannot do this. */
template <typename Op, typename... Args>
int CallOptional(Op op, Args... args)
{
    if (!op) {
        return GUX_Unsupported();
    }
    // Folds the back end's result to the two values callers see: -5 becomes -1, and 3 becomes 0.
    return op(args...) < 0 ? -1 : 0;
}

} // namespace

void GUX_SetHapticDriverForTesting(const GUX_HapticDriver *d)
{
    test_driver = d;
}

int GUX_HapticInit(void)
{
    driver = test_driver ? test_driver : kPlatformDriver;
    if (driver->HapticInit) {
        const int status = driver->HapticInit();
        if (status < 0) {
            // A back end that failed to start is dropped, without its HapticQuit being called, and
            // its own status goes back to the caller unchanged.
            driver = kPlatformDriver;
            return status;
        }
    }
    return 0;
}

void GUX_HapticQuit(void)
{
    /* Each close lowers one reference; the head goes once its count reaches 0. */
    while (GUX_haptics) {
        GUX_HapticClose(GUX_haptics);
    }
    // The devices must be closed before this point, because closing them still calls into the back
    // end. The table is switched back last for the same reason.
    if (driver->HapticQuit) {
        driver->HapticQuit();
    }
    driver = kPlatformDriver;
}

int GUX_NumHaptics(void)
{
    return DeviceCount();
}

const char *GUX_HapticName(int device_index)
{
    if (!ValidIndex(device_index)) {
        return nullptr;
    }
    return driver->HapticName ? driver->HapticName(device_index) : nullptr;
}

// Opening an index that is already open returns the same record with one more reference: two opens
// give a ref_count of 2 and need two closes. Only the first open reaches the back end and applies
// the starting settings.
GUX_Haptic *GUX_HapticOpen(int device_index)
{
    if (!ValidIndex(device_index)) {
        return nullptr;
    }
    for (GUX_Haptic *h = GUX_haptics; h; h = h->next) {
        if (h->index == device_index) {
            ++h->ref_count;
            return h;
        }
    }

    GUX_Haptic *haptic = NewHaptic();
    if (!haptic) {
        return nullptr;
    }
    haptic->index = static_cast<Uint8>(device_index);
    if (!driver->HapticOpen) {
        GUX_free(haptic);
        GUX_Unsupported();
        return nullptr;
    }
    if (driver->HapticOpen(haptic) < 0) {
        GUX_free(haptic);
        return nullptr;
    }
    // Must come before the gain is set: GUX_HapticSetGain checks the handle against the open list
    // and would refuse an unlinked device.
    Link(haptic);

    // Starts the device at full gain, as limited by GUX_HAPTIC_GAIN_MAX: with a cap of 50 it
    // starts at 50. The result is ignored, so a failure here does not fail the open.
    if (haptic->supported & GUX_HAPTIC_GAIN) {
        GUX_HapticSetGain(haptic, 100);
    }
    if ((haptic->supported & GUX_HAPTIC_AUTOCENTER) && driver->HapticSetAutocenter) {
        driver->HapticSetAutocenter(haptic, 0);
    }
    return haptic;
}

int GUX_HapticOpened(int device_index)
{
    // A bad index answers 0, the same as a device that is not open, but also sets the error.
    if (!ValidIndex(device_index)) {
        return 0;
    }
    for (const GUX_Haptic *h = GUX_haptics; h; h = h->next) {
        if (h->index == device_index) {
            return 1;
        }
    }
    return 0;
}

int GUX_HapticIndex(GUX_Haptic *haptic)
{
    if (!ValidHaptic(haptic)) {
        return -1;
    }
    return haptic->index;
}

int GUX_MouseIsHaptic(void)
{
    // Index 0 is a real device, so only a negative result means that the mouse is not haptic.
    return (driver->HapticMouse && driver->HapticMouse() >= 0) ? 1 : 0;
}

GUX_Haptic *GUX_HapticOpenFromMouse(void)
{
    const int device_index = driver->HapticMouse ? driver->HapticMouse() : -1;
    if (device_index < 0) {
        GUX_SetError("Haptic: Mouse isn't a haptic device.");
        return nullptr;
    }
    // Going through the open by index means the mouse shares its record and reference count with
    // any other open of that device.
    return GUX_HapticOpen(device_index);
}

// Returns -1 only for a null joystick; a negative answer from the back end reads as 0, not haptic.
int GUX_JoystickIsHaptic(GUX_Joystick *joystick)
{
    if (!joystick) {
        GUX_SetError("Joystick hasn't been opened yet");
        return -1;
    }
    if (!driver->JoystickIsHaptic) {
        return 0;
    }
    return driver->JoystickIsHaptic(joystick) > 0 ? 1 : 0;
}

GUX_Haptic *GUX_HapticOpenFromJoystick(GUX_Joystick *joystick)
{
    const int count = DeviceCount();
    if (count <= 0) {
        GUX_SetError("Haptic: There are %d haptic devices available", count);
        return nullptr;
    }
    if (!joystick) {
        GUX_SetError("Haptic: Joystick isn't valid.");
        return nullptr;
    }
    if (GUX_JoystickIsHaptic(joystick) <= 0) {
        GUX_SetError("Haptic: Joystick isn't a haptic device.");
        return nullptr;
    }
    // The joystick's list index is not known here, so the back end compares it with each open
    // device. A match adds a reference, even if that device was first opened by index. Without the
    // operation, each call goes on to a new record.
    if (driver->JoystickSameHaptic) {
        for (GUX_Haptic *h = GUX_haptics; h; h = h->next) {
            if (driver->JoystickSameHaptic(h, joystick) > 0) {
                ++h->ref_count;
                return h;
            }
        }
    }

    GUX_Haptic *haptic = NewHaptic();
    if (!haptic) {
        return nullptr;
    }
    if (!driver->HapticOpenFromJoystick || driver->HapticOpenFromJoystick(haptic, joystick) < 0) {
        // The same message covers a missing operation and a failed one. The record was never
        // linked, so freeing it is all the cleanup done here.
        GUX_SetError("Haptic: GUX_SYS_HapticOpenFromJoystick failed.");
        GUX_free(haptic);
        return nullptr;
    }
    /* Unlike an open by index, the device keeps the settings the joystick left it with. */
    Link(haptic);
    return haptic;
}

void GUX_HapticClose(GUX_Haptic *haptic)
{
    if (!ValidHaptic(haptic)) {
        return;
    }
    // Only the last reference goes further; until then the device and its effects stay as they are
    // for the other holders.
    if (--haptic->ref_count > 0) {
        return;
    }
    // Effects go before the device, since the back end's close frees the slot array this loop
    // walks and expects every effect to be destroyed already.
    for (int i = 0; i < haptic->neffects; ++i) {
        if (haptic->effects[i].hweffect) {
            DestroySlot(haptic, &haptic->effects[i]);
        }
    }
    if (driver->HapticClose) {
        driver->HapticClose(haptic);
    } else {
        // With no close operation to free the slot array, the core frees it.
        GUX_free(haptic->effects);
    }
    // Unlinking reads haptic->next, so it has to happen before the record is freed.
    Unlink(haptic);
    GUX_free(haptic);
}

int GUX_HapticNumEffects(GUX_Haptic *haptic)
{
    return ValidHaptic(haptic) ? haptic->neffects : -1;
}

// Reports how many effects the device can play at once, as filled in at open, not how many are
// playing now.
int GUX_HapticNumEffectsPlaying(GUX_Haptic *haptic)
{
    return ValidHaptic(haptic) ? haptic->nplaying : -1;
}

// The result is a bit mask, so an invalid handle gives 0 rather than -1.
unsigned int GUX_HapticQuery(GUX_Haptic *haptic)
{
    return ValidHaptic(haptic) ? haptic->supported : 0;
}

int GUX_HapticNumAxes(GUX_Haptic *haptic)
{
    return ValidHaptic(haptic) ? haptic->naxes : -1;
}

int GUX_HapticEffectSupported(GUX_Haptic *haptic, GUX_HapticEffect *effect)
{
    if (!ValidHaptic(haptic)) {
        return -1;
    }
    if (!effect) {
        return GUX_InvalidParamError("effect");
    }
    return (haptic->supported & effect->type) ? 1 : 0;
}

// Takes the lowest free slot and returns its number as the effect's id: with slots 0 and 2 in use
// the new effect gets 1. Ids are therefore reused once an effect has been destroyed.
int GUX_HapticNewEffect(GUX_Haptic *haptic, GUX_HapticEffect *effect)
{
    if (!ValidHaptic(haptic)) {
        return -1;
    }
    if (!effect) {
        return GUX_InvalidParamError("effect");
    }
    if (!(haptic->supported & effect->type)) {
        return GUX_SetError("Haptic: Effect not supported by haptic device.");
    }
    for (int i = 0; i < haptic->neffects; ++i) {
        haptic_effect &slot = haptic->effects[i];
        if (slot.hweffect) {
            continue;
        }
        if (!driver->HapticNewEffect) {
            return GUX_Unsupported();
        }
        if (driver->HapticNewEffect(haptic, &slot, effect) < 0) {
            // Keeps the slot free after a failure, whatever the back end left in it.
            slot.hweffect = nullptr;
            return -1;
        }
        slot.effect = *effect;
        return i;
    }
    return GUX_SetError("Haptic: Device has no free space left.");
}

int GUX_HapticUpdateEffect(GUX_Haptic *haptic, int effect, GUX_HapticEffect *data)
{
    if (!ValidHaptic(haptic) || !ValidEffect(haptic, effect)) {
        return -1;
    }
    if (!data) {
        return GUX_InvalidParamError("data");
    }
    haptic_effect &slot = haptic->effects[effect];
    // An effect keeps the type it was created with; to change it, the caller destroys the effect
    // and makes a new one.
    if (data->type != slot.effect.type) {
        return GUX_SetError("Haptic: Updating effect type is illegal.");
    }
    if (CallOptional(driver->HapticUpdateEffect, haptic, &slot, data) < 0) {
        return -1;
    }
    // Stored only after the back end has accepted the change, so a failed update leaves the
    // previous description in place.
    slot.effect = *data;
    return 0;
}

int GUX_HapticRunEffect(GUX_Haptic *haptic, int effect, Uint32 iterations)
{
    if (!ValidHaptic(haptic) || !ValidEffect(haptic, effect)) {
        return -1;
    }
    return CallOptional(driver->HapticRunEffect, haptic, &haptic->effects[effect], iterations);
}

int GUX_HapticStopEffect(GUX_Haptic *haptic, int effect)
{
    if (!ValidHaptic(haptic) || !ValidEffect(haptic, effect)) {
        return -1;
    }
    return CallOptional(driver->HapticStopEffect, haptic, &haptic->effects[effect]);
}

void GUX_HapticDestroyEffect(GUX_Haptic *haptic, int effect)
{
    if (!ValidHaptic(haptic) || !ValidEffectIndex(haptic, effect)) {
        return;
    }
    // Destroying a slot that is in range but already empty does nothing and sets no error.
    if (haptic->effects[effect].hweffect) {
        DestroySlot(haptic, &haptic->effects[effect]);
    }
}

int GUX_HapticGetEffectStatus(GUX_Haptic *haptic, int effect)
{
    if (!ValidHaptic(haptic) || !ValidEffect(haptic, effect)) {
        return -1;
    }
    if (!(haptic->supported & GUX_HAPTIC_STATUS)) {
        return GUX_SetError("Haptic: Device does not support status queries.");
    }
    if (!driver->HapticGetEffectStatus) {
        return GUX_Unsupported();
    }
    const int status = driver->HapticGetEffectStatus(haptic, &haptic->effects[effect]);
    return status < 0 ? -1 : (status > 0 ? 1 : 0);
}

int GUX_HapticSetGain(GUX_Haptic *haptic, int gain)
{
    if (!ValidHaptic(haptic)) {
        return -1;
    }
    if (!(haptic->supported & GUX_HAPTIC_GAIN)) {
        return GUX_SetError("Haptic: Device does not support setting gain.");
    }
    if (gain < 0 || gain > 100) {
        return GUX_SetError("Haptic: Gain must be between 0 and 100.");
    }
    /* The environment may cap every gain, e.g. for people who find full force too strong. */
    int max_gain = 100;
    // Read on each call, so a changed value applies from the next time the gain is set. Values
    // outside 0 to 100 are pulled to the nearer end.
    if (const char *env = GUX_getenv("GUX_HAPTIC_GAIN_MAX")) {
        max_gain = GUX_atoi(env);
        max_gain = max_gain < 0 ? 0 : (max_gain > 100 ? 100 : max_gain);
    }
    // The cap scales the gain rather than cutting it off: with a cap of 50, 100 becomes 50 and 40
    // becomes 20. The division drops fractions, so 75 becomes 37.
    return CallOptional(driver->HapticSetGain, haptic, gain * max_gain / 100);
}

int GUX_HapticSetAutocenter(GUX_Haptic *haptic, int autocenter)
{
    if (!ValidHaptic(haptic)) {
        return -1;
    }
    if (!(haptic->supported & GUX_HAPTIC_AUTOCENTER)) {
        return GUX_SetError("Haptic: Device does not support setting autocenter.");
    }
    if (autocenter < 0 || autocenter > 100) {
        return GUX_SetError("Haptic: Autocenter must be between 0 and 100.");
    }
    return CallOptional(driver->HapticSetAutocenter, haptic, autocenter);
}

int GUX_HapticPause(GUX_Haptic *haptic)
{
    if (!ValidHaptic(haptic)) {
        return -1;
    }
    if (!(haptic->supported & GUX_HAPTIC_PAUSE)) {
        return GUX_SetError("Haptic: Device does not support setting pausing.");
    }
    return CallOptional(driver->HapticPause, haptic);
}

int GUX_HapticUnpause(GUX_Haptic *haptic)
{
    if (!ValidHaptic(haptic)) {
        return -1;
    }
    if (!(haptic->supported & GUX_HAPTIC_PAUSE)) {
        return 0; /* a device that cannot pause is never paused */
    }
    return CallOptional(driver->HapticUnpause, haptic);
}

int GUX_HapticStopAll(GUX_Haptic *haptic)
{
    if (!ValidHaptic(haptic)) {
        return -1;
    }
    return CallOptional(driver->HapticStopAll, haptic);
}

int GUX_HapticRumbleSupported(GUX_Haptic *haptic)
{
    if (!ValidHaptic(haptic)) {
        return -1;
    }
    return (haptic->supported & kRumbleTypes) ? 1 : 0;
}

int GUX_HapticRumbleInit(GUX_Haptic *haptic)
{
    if (!ValidHaptic(haptic)) {
        return -1;
    }
    // A repeated call succeeds and keeps the existing slot, so initialising twice does not use up
    // a second one.
    if (haptic->rumble_id >= 0) {
        return 0;
    }
    GUX_HapticEffect &efx = haptic->rumble_effect;
    // Clears what an earlier failed attempt may have left and gives every field not set below the
    // value zero.
    GUX_memset(&efx, 0, sizeof(efx));
    // The magnitudes and lengths set here are only starting values, which GUX_HapticRumblePlay
    // overwrites each time. The type, and for a sine the direction and period, stay as chosen
    // here.
    if (haptic->supported & GUX_HAPTIC_SINE) {
        efx.type = GUX_HAPTIC_SINE;
        efx.periodic.direction.type = GUX_HAPTIC_CARTESIAN;
        efx.periodic.period = 1000;
        efx.periodic.magnitude = 0x4000;
        efx.periodic.length = 5000;
    } else if (haptic->supported & GUX_HAPTIC_LEFTRIGHT) {
        efx.type = GUX_HAPTIC_LEFTRIGHT;
        efx.leftright.length = 5000;
        efx.leftright.large_magnitude = 0x4000;
        efx.leftright.small_magnitude = 0x4000;
    } else {
        return GUX_SetError("Device doesn't support rumble");
    }
    const int id = GUX_HapticNewEffect(haptic, &efx);
    if (id < 0) {
        return -1;
    }
    // Set only once the effect exists, so after a failure the rumble calls still refuse and the
    // initialisation can be tried again.
    haptic->rumble_id = id;
    return 0;
}

// Reuses the one effect made by GUX_HapticRumbleInit: writes the new strength and length into the
// stored description, sends it to the device as an update, then runs it.
int GUX_HapticRumblePlay(GUX_Haptic *haptic, float strength, Uint32 length)
{
    if (!ValidHaptic(haptic)) {
        return -1;
    }
    if (haptic->rumble_id < 0) {
        return GUX_SetError("Haptic: Rumble effect not initialized on haptic device");
    }
    /* Written so that a NaN strength counts as silence. */
    Sint16 magnitude = 0;
    if (strength > 1.0f) {
        magnitude = 32767;
    } else if (strength >= 0.0f) {
        // Maps 0 to 1 onto 0 to 32767 and drops the fraction: 0.5 gives 16383. A negative strength
        // matches neither branch and stays 0.
        magnitude = static_cast<Sint16>(strength * 32767);
    }
    GUX_HapticEffect &efx = haptic->rumble_effect;
    if (efx.type == GUX_HAPTIC_SINE) {
        efx.periodic.magnitude = magnitude;
        efx.periodic.length = length;
    } else if (efx.type == GUX_HAPTIC_LEFTRIGHT) {
        // magnitude is between 0 and 32767 here, so the cast loses nothing; both motors get the
        // same value.
        efx.leftright.large_magnitude = static_cast<Uint16>(magnitude);
        efx.leftright.small_magnitude = static_cast<Uint16>(magnitude);
        efx.leftright.length = length;
    }
    // The update has to come before the run, or the effect would start with the previous strength
    // and length. If it fails, nothing is started.
    if (GUX_HapticUpdateEffect(haptic, haptic->rumble_id, &efx) < 0) {
        return -1;
    }
    return GUX_HapticRunEffect(haptic, haptic->rumble_id, 1);
}

int GUX_HapticRumbleStop(GUX_Haptic *haptic)
{
    if (!ValidHaptic(haptic)) {
        return -1;
    }
    if (haptic->rumble_id < 0) {
        return GUX_SetError("Haptic: Rumble effect not initialized on haptic device");
    }
    // Only stops playback: the slot and rumble_id remain, so GUX_HapticRumblePlay can start it
    // again without another init.
    return GUX_HapticStopEffect(haptic, haptic->rumble_id);
}
