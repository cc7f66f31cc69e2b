/* GUX_joystick.cpp: the joystick core: device indexes over the back ends, open joysticks, filtered state and events. */
#include "GUX_internal.h"
#include "GUX_joystick_c.h"
#include "GUX_controllertype.h"
#include "events/GUX_events_c.h"
#include "video/GUX_sysvideo.h"

#include <atomic>

namespace {

/* The back ends of this build in the order they are asked; the null entry only keeps the
   array non-empty and is not counted. */
GUX_JoystickDriver *const kBuiltinDrivers[] = {
#if defined(_WIN32) && defined(GUX_JOYSTICK_WINDOWS)
    &GUX_WINDOWS_JoystickDriver,
#endif
#if defined(GUX_JOYSTICK_HIDAPI)
    &GUX_HIDAPI_JoystickDriver,
#endif
    nullptr
};
// Leaves the closing null entry out: with both back ends built in, the array holds three entries
// and the count is 2; with neither, it is 0, which GUX_JoystickInit accepts as a successful start.
constexpr int kBuiltinDriverCount = (int)(sizeof(kBuiltinDrivers) / sizeof(kBuiltinDrivers[0])) - 1;

// The table in use. Every loop below goes through this pointer and its count, which must change
// together, so that GUX_SetJoystickDriversForTesting can swap both.
GUX_JoystickDriver *const *GUX_joystick_drivers = kBuiltinDrivers;
int GUX_joystick_driver_count = kBuiltinDriverCount;

// Exists only between a successful start and the stop; while it is null, locking does nothing. It
// has to be recursive, because locked functions call one another:
// GUX_JoystickGetDeviceIndexFromInstanceID holds it while GUX_NumJoysticks takes it again.
GUX_mutex *GUX_joystick_lock = nullptr;
GUX_Joystick *GUX_joysticks = nullptr; /* newest first */
// Set and cleared under the lock by GUX_JoystickUpdate, which walks the list without it. While it
// is set, no linked record may be freed, so GUX_JoystickClose and GUX_JoystickQuit leave that work
// to the end of the update.
GUX_bool GUX_updating_joystick = GUX_FALSE;
/* A stop asked for from inside an update (by a watcher of an event it posted): the back end
   that posted is still running on the stack, so the stop happens when the update ends. */
GUX_bool GUX_joystick_quit_pending = GUX_FALSE;
/* Written by the hint callback on any thread, read by the pumping thread. */
std::atomic<bool> GUX_joystick_allows_background_events{ false };
// Not reset by a stop, so an ID from before a restart is not handed out again soon after it.
// Device indexes shift as devices come and go; these IDs do not.
std::atomic<GUX_JoystickID> GUX_next_joystick_instance_id{ 0 };

constexpr GUX_JoystickGUID kZeroGUID = {};
// As an array its sizeof counts the terminating zero, hence the "- 1" wherever its length is
// needed.
constexpr char kNvidiaPrefix[] = "NVIDIA Corporation ";
/* Device noise up to this distance from the first value is no movement. */
constexpr int kMaxAllowedJitter = GUX_JOYSTICK_AXIS_MAX / 80;

// GUX_JoystickEventState queries and switches these types as one group; a new joystick event type
// has to be listed here to be switched along with them.
constexpr Uint32 kJoystickEventTypes[] = {
    GUX_JOYAXISMOTION, GUX_JOYBALLMOTION, GUX_JOYHATMOTION, GUX_JOYBUTTONDOWN,
    GUX_JOYBUTTONUP, GUX_JOYDEVICEADDED, GUX_JOYDEVICEREMOVED,
};

// Holds the lock for a scope, so that early returns cannot leave it taken. Copying is disabled
// because a second destructor would unlock twice. Functions that must let go before they end, such
// as GUX_JoystickOpen, lock and unlock by hand.
struct JoystickLock
{
    JoystickLock() { GUX_LockJoysticks(); }
    ~JoystickLock() { GUX_UnlockJoysticks(); }
    JoystickLock(const JoystickLock &) = delete;
    JoystickLock &operator=(const JoystickLock &) = delete;
};

// Only the first character of the hint counts: "1" turns background events on, while "true", an
// empty string or a null hint turns them off.
void GUXCALL AllowBackgroundEventsChanged(void *, const char *, const char *, const char *hint)
{
    GUX_joystick_allows_background_events = hint && *hint == '1';
}

// Reads a 16-bit word stored low byte first, byte by byte, so the host's byte order does not
// matter. Word 2 is bytes 4 and 5: 0x6d followed by 0x04 gives 0x046d.
Uint16 GUIDWord(const GUX_JoystickGUID &guid, int word)
{
    return (Uint16)(guid.data[2 * word] | (guid.data[2 * word + 1] << 8));
}

/* A GUID names vendor and product exactly when its padding words are zero. */
bool GUIDHasVendorProduct(const GUX_JoystickGUID &guid)
{
    // The padding is bytes 2-3, 6-7 and 10-11. The zero GUID passes this test too and so gives
    // vendor 0 and product 0.
    return GUIDWord(guid, 1) == 0 && GUIDWord(guid, 3) == 0 && GUIDWord(guid, 5) == 0;
}

/* Vendor (word 2), product (4) or version (6) of a GUID; 0 where it names none. */
Uint16 GUIDInfoWord(const GUX_JoystickGUID &guid, int word)
{
    return GUIDHasVendorProduct(guid) ? GUIDWord(guid, word) : 0;
}

bool EventEnabled(Uint32 type)
{
    return GUX_EventState(type, GUX_QUERY) == GUX_ENABLE;
}

/* Clears *event and gives it its type, when events of that type are wanted at all. */
bool StartEvent(Uint32 type, GUX_Event *event)
{
    if (!EventEnabled(type)) {
        return false;
    }
    // Callers pass an uninitialised local, so without this the fields they do not set would carry
    // stack contents into the queue.
    GUX_memset(event, 0, sizeof(*event));
    event->type = type;
    return true;
}

// Any push result other than 1 becomes 0, so the GUX_PrivateJoystick functions that post input
// tell their caller simply whether an event went out.
int PostEvent(GUX_Event *event)
{
    return GUX_PushEvent(event) == 1 ? 1 : 0;
}

/* Input that arrives while the application is in the background is dropped, except what
   brings a control back to rest, so nothing stays stuck when focus returns. */
bool ShouldIgnoreEvent()
{
    if (GUX_joystick_allows_background_events) {
        return false;
    }
    // A program without windows can never have keyboard focus, so it is not treated as being in
    // the background and keeps its input.
    return GUX_HasWindows() && !GUX_GetKeyboardFocus();
}

/* Releases a joystick at once: the back end's part, the list link and the record. Called
   with the lock held. */
void FreeJoystick(GUX_Joystick *joystick)
{
    // The back end goes first, while the record and its hwdata are still whole; hwdata is cleared
    // only afterwards.
    if (joystick->driver->Close) {
        joystick->driver->Close(joystick);
    }
    joystick->hwdata = nullptr;
    // link points at the list head or at the previous record's next field, so removing the first
    // record needs no special case. A record that was never linked is not found, and the list
    // stays as it is.
    for (GUX_Joystick **link = &GUX_joysticks; *link; link = &(*link)->next) {
        if (*link == joystick) {
            *link = joystick->next;
            break;
        }
    }
    // The record came from calloc, so arrays that a failed open never allocated are still null
    // here.
    GUX_free(joystick->name);
    GUX_free(joystick->axes);
    GUX_free(joystick->hats);
    GUX_free(joystick->balls);
    GUX_free(joystick->buttons);
    GUX_free(joystick);
}

/* Device indexes in queued added events were taken before this removal; every one of them
   moves down by one (the removed device's own position is not known any more). */
void UpdateEventsForDeviceRemoval()
{
    // Without a buffer this only counts the queued added events, to size the array below. If that
    // allocation fails, the queue is left untouched.
    const int count = GUX_PeepEvents(nullptr, 0, GUX_PEEKEVENT, GUX_JOYDEVICEADDED, GUX_JOYDEVICEADDED);
    if (count <= 0) {
        return;
    }
    auto *events = static_cast<GUX_Event *>(GUX_malloc(count * sizeof(GUX_Event)));
    if (!events) {
        return;
    }
    // Takes the events out of the queue. The number actually taken can differ from the count
    // above, so the loop and the re-adding go by this result.
    const int taken = GUX_PeepEvents(events, count, GUX_GETEVENT, GUX_JOYDEVICEADDED, GUX_JOYDEVICEADDED);
    for (int i = 0; i < taken; ++i) {
        --events[i].jdevice.which;
    }
    if (taken > 0) {
        GUX_PeepEvents(events, taken, GUX_ADDEVENT, 0, 0);
    }
    GUX_free(events);
}

// The GUID decides first, and the flag stored at open only fills in when it says nothing: a listed
// wheel stays a wheel even if it also has a controller mapping.
GUX_JoystickType TypeOfJoystick(GUX_Joystick *joystick)
{
    GUX_JoystickType type = GUX_GetJoystickGUIDType(joystick->guid);
    if (type == GUX_JOYSTICK_TYPE_UNKNOWN && joystick->is_game_controller) {
        type = GUX_JOYSTICK_TYPE_GAMECONTROLLER;
    }
    return type;
}

} // namespace

// Starts empty so that the joystick core can run without the game-controller layer; each hook is
// therefore tested before it is called.
GUX_JoystickControllerHooks GUX_joystick_controller_hooks = {};

// The array is not copied, so it must outlive its use here. A null pointer restores the built-in
// table and ignores count. Switch only while the subsystem is stopped, or GUX_JoystickQuit would
// stop other back ends than the ones that were started.
void GUX_SetJoystickDriversForTesting(GUX_JoystickDriver *const *drivers, int count)
{
    if (drivers) {
        GUX_joystick_drivers = drivers;
        GUX_joystick_driver_count = count;
    } else {
        GUX_joystick_drivers = kBuiltinDrivers;
        GUX_joystick_driver_count = kBuiltinDriverCount;
    }
}

void GUX_LockJoysticks(void)
{
    if (GUX_joystick_lock) {
        GUX_LockMutex(GUX_joystick_lock);
    }
}

void GUX_UnlockJoysticks(void)
{
    if (GUX_joystick_lock) {
        GUX_UnlockMutex(GUX_joystick_lock);
    }
}

// Starts in the order mappings, lock, hint callback, event subsystem, back ends, and undoes on
// failure whatever was already done. Mappings come before the back ends because
// GUX_ShouldIgnoreJoystick consults them through the hooks.
int GUX_JoystickInit(void)
{
    const GUX_JoystickControllerHooks &gc = GUX_joystick_controller_hooks;
    if (gc.init_mappings) {
        gc.init_mappings();
    }
    // Remembered so that a failure below destroys only a lock made by this call, not one that was
    // already there.
    const bool created_lock = !GUX_joystick_lock;
    if (created_lock) {
        GUX_joystick_lock = GUX_CreateMutex();
        if (!GUX_joystick_lock) {
            if (gc.quit_mappings) {
                gc.quit_mappings();
            }
            return -1;
        }
    }
    GUX_AddHintCallback(GUX_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, AllowBackgroundEventsChanged, nullptr);

    int status = -1;
    if (GUX_InitSubSystem(GUX_INIT_EVENTS) >= 0) {
        // With no back ends the start succeeds and simply lists nothing. Otherwise one working
        // back end is enough: if the first fails and the second starts, the result is 0. The
        // failed one stays in the table, so its other functions must cope with being called.
        status = GUX_joystick_driver_count == 0 ? 0 : -1;
        for (int i = 0; i < GUX_joystick_driver_count; ++i) {
            if (GUX_joystick_drivers[i]->Init() >= 0) {
                status = 0;
            }
        }
        if (status < 0) {
            // Balances the successful GUX_InitSubSystem above; when that call itself failed, this
            // is skipped.
            GUX_QuitSubSystem(GUX_INIT_EVENTS);
        }
    }
    if (status < 0) {
        /* Leave nothing behind: a failed start gets no matching stop. */
        GUX_DelHintCallback(GUX_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, AllowBackgroundEventsChanged, nullptr);
        if (created_lock) {
            GUX_DestroyMutex(GUX_joystick_lock);
            GUX_joystick_lock = nullptr;
        }
        if (gc.quit_mappings) {
            gc.quit_mappings();
        }
        return -1;
    }
    // Installed only once the start has succeeded, so the event code cannot reach a joystick
    // subsystem that is not running.
    GUX_event_hooks.joystick_update = GUX_JoystickUpdate;
    GUX_event_hooks.joystick_event_state = GUX_JoystickEventState;
    return 0;
}

// Undoes GUX_JoystickInit. When called during an update it only notes the request, and
// GUX_JoystickUpdate calls it again once its walk is over; until then the open joysticks stay
// valid.
void GUX_JoystickQuit(void)
{
    GUX_LockJoysticks();
    if (GUX_updating_joystick) {
        GUX_joystick_quit_pending = GUX_TRUE;
        GUX_UnlockJoysticks();
        return;
    }
    /* Every joystick goes, whatever its count. */
    while (GUX_joysticks) {
        // FreeJoystick unlinks the record it is given, so the head moves on and the loop ends.
        // Back ends are stopped only after this, because closing a joystick still calls into them.
        FreeJoystick(GUX_joysticks);
    }
    for (int i = 0; i < GUX_joystick_driver_count; ++i) {
        if (GUX_joystick_drivers[i]->Quit) {
            GUX_joystick_drivers[i]->Quit();
        }
    }
    GUX_event_hooks.joystick_update = nullptr;
    GUX_event_hooks.joystick_event_state = nullptr;
    GUX_UnlockJoysticks();

    GUX_QuitSubSystem(GUX_INIT_EVENTS);

    GUX_DelHintCallback(GUX_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, AllowBackgroundEventsChanged, nullptr);
    GUX_joystick_allows_background_events = false;
    if (GUX_joystick_lock) {
        GUX_mutex *mutex = GUX_joystick_lock;
        // Cleared before the mutex is destroyed, so that later calls to GUX_LockJoysticks find
        // null and do nothing instead of using a destroyed mutex.
        GUX_joystick_lock = nullptr;
        GUX_DestroyMutex(mutex);
    }

    // Last, mirroring the start, where the mappings are loaded first.
    if (GUX_joystick_controller_hooks.quit_mappings) {
        GUX_joystick_controller_hooks.quit_mappings();
    }
}

// fetch_add returns the value before the increment, so the first device gets 0 and the next 1.
// Being atomic, it needs no joystick lock.
GUX_JoystickID GUX_GetNextJoystickInstanceID(void)
{
    return GUX_next_joystick_instance_id.fetch_add(1);
}

// Device indexes run through the back ends in table order. With counts 2 and 3, index 3 skips the
// first (3 - 2 = 1) and gives the second back end with index 1; index 5 fails and reports 5
// joysticks. The outputs are written only on success. The pair holds only while the device lists
// stay unchanged, so callers keep the lock until they have used it.
GUX_bool GUX_GetDriverAndJoystickIndex(int device_index, GUX_JoystickDriver **driver, int *driver_index)
{
    JoystickLock lock;
    if (device_index < 0) {
        GUX_SetError("There are %d joysticks available", 0);
        return GUX_FALSE;
    }
    int total = 0;
    for (int i = 0; i < GUX_joystick_driver_count; ++i) {
        GUX_JoystickDriver *candidate = GUX_joystick_drivers[i];
        const int count = candidate->GetCount ? candidate->GetCount() : 0;
        if (device_index < count) {
            *driver = candidate;
            *driver_index = device_index;
            return GUX_TRUE;
        }
        device_index -= count;
        total += count;
    }
    GUX_SetError("There are %d joysticks available", total);
    return GUX_FALSE;
}

int GUX_NumJoysticks(void)
{
    JoystickLock lock;
    int total = 0;
    for (int i = 0; i < GUX_joystick_driver_count; ++i) {
        // A back end without GetCount lists no devices, the same rule as in
        // GUX_GetDriverAndJoystickIndex; the two must agree for indexes from 0 to the total minus
        // 1 to be valid.
        if (GUX_joystick_drivers[i]->GetCount) {
            total += GUX_joystick_drivers[i]->GetCount();
        }
    }
    return total;
}

const char *GUX_FixupJoystickName(const char *name)
{
    // Returns a pointer into the same string and allocates nothing: "NVIDIA Corporation Pad"
    // becomes "Pad". Null and other names come back unchanged.
    if (name && GUX_strncmp(name, kNvidiaPrefix, sizeof(kNvidiaPrefix) - 1) == 0) {
        return name + sizeof(kNvidiaPrefix) - 1;
    }
    return name;
}

namespace {

/* Reads one thing about a listed device under the lock: read(driver, index within the
   driver), or fallback (the error set) for an index that lists no device. */
template <typename T, typename Read>
T ReadDevice(int device_index, T fallback, Read read)
{
    // Taken before the lookup and kept through the read, so that the index found still means the
    // same device when the back end is asked about it.
    JoystickLock lock;
    GUX_JoystickDriver *driver;
    int index;
    if (!GUX_GetDriverAndJoystickIndex(device_index, &driver, &index)) {
        return fallback;
    }
    return read(driver, index);
}

} // namespace

const char *GUX_JoystickNameForIndex(int device_index)
{
    return ReadDevice(device_index, (const char *)nullptr, [](GUX_JoystickDriver *driver, int index) { return GUX_FixupJoystickName(driver->GetDeviceName(index)); });
}

int GUX_JoystickGetDevicePlayerIndex(int device_index)
{
    // GetDevicePlayerIndex is optional for a back end. The name, GUID and instance ID functions
    // are called without such a test, so each back end has to provide them.
    return ReadDevice(device_index, -1, [](GUX_JoystickDriver *driver, int index) { return driver->GetDevicePlayerIndex ? driver->GetDevicePlayerIndex(index) : -1; });
}

GUX_JoystickGUID GUX_JoystickGetDeviceGUID(int device_index)
{
    return ReadDevice(device_index, kZeroGUID, [](GUX_JoystickDriver *driver, int index) { return driver->GetDeviceGUID(index); });
}

Uint16 GUX_JoystickGetDeviceVendor(int device_index)
{
    // An index that lists no device gives the zero GUID and therefore 0 here, the same answer as
    // for a device whose GUID names no vendor.
    return GUIDInfoWord(GUX_JoystickGetDeviceGUID(device_index), 2);
}

Uint16 GUX_JoystickGetDeviceProduct(int device_index)
{
    return GUIDInfoWord(GUX_JoystickGetDeviceGUID(device_index), 4);
}

Uint16 GUX_JoystickGetDeviceProductVersion(int device_index)
{
    return GUIDInfoWord(GUX_JoystickGetDeviceGUID(device_index), 6);
}

GUX_JoystickType GUX_JoystickGetDeviceType(int device_index)
{
    /* A bad index is no device at all; its zero GUID would otherwise look up the table's
       0000:0000 row and claim a game controller. */
    return ReadDevice(device_index, GUX_JOYSTICK_TYPE_UNKNOWN, [device_index](GUX_JoystickDriver *driver, int index) {
        GUX_JoystickType type = GUX_GetJoystickGUIDType(driver->GetDeviceGUID(index));
        // The hook expects the index over all back ends, not the one within this driver, which is
        // why the lambda captures device_index.
        if (type == GUX_JOYSTICK_TYPE_UNKNOWN && GUX_joystick_controller_hooks.is_game_controller &&
            GUX_joystick_controller_hooks.is_game_controller(device_index)) {
            type = GUX_JOYSTICK_TYPE_GAMECONTROLLER;
        }
        return type;
    });
}

GUX_JoystickID GUX_JoystickGetDeviceInstanceID(int device_index)
{
    return ReadDevice(device_index, (GUX_JoystickID)-1, [](GUX_JoystickDriver *driver, int index) { return driver->GetDeviceInstanceID(index); });
}

int GUX_JoystickGetDeviceIndexFromInstanceID(GUX_JoystickID instance_id)
{
    JoystickLock lock;
    // The lock is held for the whole scan so that indexes do not shift between the count and the
    // comparisons.
    const int count = GUX_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (GUX_JoystickGetDeviceInstanceID(i) == instance_id) {
            return i;
        }
    }
    return -1;
}

// Returns the existing record if the device is already open, otherwise builds a new one and links
// it only when it is complete. The lock is handled by hand because the first Update at the end has
// to run without it.
GUX_Joystick *GUX_JoystickOpen(int device_index)
{
    GUX_LockJoysticks();
    GUX_JoystickDriver *driver;
    int index;
    if (!GUX_GetDriverAndJoystickIndex(device_index, &driver, &index)) {
        GUX_UnlockJoysticks();
        return nullptr;
    }

    const GUX_JoystickID instance_id = driver->GetDeviceInstanceID(index);
    for (GUX_Joystick *open = GUX_joysticks; open; open = open->next) {
        // A device has at most one record. A second open raises ref_count from 1 to 2, and it then
        // takes two closes to release it.
        if (open->instance_id == instance_id) {
            ++open->ref_count;
            GUX_UnlockJoysticks();
            return open;
        }
    }

    // The zeroing matters: FreeJoystick relies on null pointers for whatever a failed open did not
    // get to.
    auto *joystick = static_cast<GUX_Joystick *>(GUX_calloc(1, sizeof(GUX_Joystick)));
    if (!joystick) {
        GUX_OutOfMemory();
        GUX_UnlockJoysticks();
        return nullptr;
    }
    joystick->driver = driver;
    joystick->instance_id = instance_id;
    joystick->attached = GUX_TRUE;
    // Set before the back end's Open, which can then replace it with a real player number.
    joystick->player_index = -1;

    // The back end gets no Close after a failed Open, so it must release on its own whatever it
    // had acquired.
    if (driver->Open(joystick, index) < 0) {
        GUX_free(joystick);
        GUX_UnlockJoysticks();
        return nullptr;
    }

    // Gathers allocation failures so that one exit below handles them all. A device without a name
    // is not a failure; joystick->name then stays null.
    bool ok = true;
    if (const char *name = driver->GetDeviceName(index)) {
        joystick->name = GUX_strdup(name);
        ok = joystick->name != nullptr;
    }
    joystick->guid = driver->GetDeviceGUID(index);
    // The element counts are filled in by the back end's Open, so the arrays can be sized only
    // now.
    if (joystick->naxes > 0) {
        joystick->axes = static_cast<GUX_JoystickAxisInfo *>(GUX_calloc(joystick->naxes, sizeof(GUX_JoystickAxisInfo)));
        ok = ok && joystick->axes;
    }
    if (joystick->nhats > 0) {
        joystick->hats = static_cast<Uint8 *>(GUX_calloc(joystick->nhats, sizeof(Uint8)));
        ok = ok && joystick->hats;
    }
    if (joystick->nballs > 0) {
        joystick->balls = static_cast<balldelta *>(GUX_calloc(joystick->nballs, sizeof(balldelta)));
        ok = ok && joystick->balls;
    }
    if (joystick->nbuttons > 0) {
        joystick->buttons = static_cast<Uint8 *>(GUX_calloc(joystick->nbuttons, sizeof(Uint8)));
        ok = ok && joystick->buttons;
    }
    if (!ok) {
        GUX_OutOfMemory();
        FreeJoystick(joystick); /* not linked yet; the back end still gets its Close */
        GUX_UnlockJoysticks();
        return nullptr;
    }
    joystick->epowerlevel = GUX_JOYSTICK_POWER_UNKNOWN;

    /* Some devices rest at zero and report nothing until moved: their axes count as having
       reported 0 already. */
    Uint16 vendor, product;
    GUX_GetJoystickGUIDInfo(joystick->guid, &vendor, &product, nullptr);
    const Uint32 vidpid = MAKE_VIDPID(vendor, product);
    // Without this the first report would be taken silently as the resting position. A pad that
    // first reports 32767 when pushed would then rest at 32767; with it, 32767 counts as a move
    // away from 0.
    if (joystick->naxes == 2 || vidpid == MAKE_VIDPID(0x0e8f, 0x3013) || vidpid == MAKE_VIDPID(0x05a0, 0x3232)) {
        for (int i = 0; i < joystick->naxes; ++i) {
            joystick->axes[i].has_initial_value = GUX_TRUE;
        }
    }

    // Stored in the record because device_index can mean another device later. TypeOfJoystick
    // reads this flag.
    joystick->is_game_controller = (GUX_joystick_controller_hooks.is_game_controller &&
                                    GUX_joystick_controller_hooks.is_game_controller(device_index))
                                       ? GUX_TRUE
                                       : GUX_FALSE;

    // Linked only when everything is filled in, so whoever walks the list never meets a half-built
    // record. New records go in at the head, which GUX_JoystickUpdate depends on.
    joystick->ref_count = 1;
    joystick->next = GUX_joysticks;
    GUX_joysticks = joystick;
    GUX_UnlockJoysticks();

    /* Read the device once so that the state is current from the start. */
    driver->Update(joystick);
    return joystick;
}

// Adds no reference: the pointer is good only as long as whoever opened the joystick keeps it
// open.
GUX_Joystick *GUX_JoystickFromInstanceID(GUX_JoystickID joyid)
{
    JoystickLock lock;
    for (GUX_Joystick *joystick = GUX_joysticks; joystick; joystick = joystick->next) {
        if (joystick->instance_id == joyid) {
            return joystick;
        }
    }
    return nullptr;
}

namespace {

/* True for an open joystick and an element index below count; otherwise sets the error
   that names how many elements of that kind (e.g. "axes") it has. */
bool ValidElement(GUX_Joystick *joystick, int index, const int GUX_Joystick::*count, const char *what)
{
    // The member pointer picks the counter to check against. With naxes 2, index 2 fails with
    // "Joystick only has 2 axes", and indexes 0 and 1 pass.
    if (!GUX_PrivateJoystickValid(joystick)) {
        return false;
    }
    if (index < 0 || index >= joystick->*count) {
        GUX_SetError("Joystick only has %d %s", joystick->*count, what);
        return false;
    }
    return true;
}

} // namespace

// Only null is rejected. A pointer kept after the last close cannot be recognised here, so callers
// must not pass one.
int GUX_PrivateJoystickValid(GUX_Joystick *joystick)
{
    if (!joystick) {
        GUX_SetError("Joystick hasn't been opened yet");
        return 0;
    }
    return 1;
}

const char *GUX_JoystickName(GUX_Joystick *joystick)
{
    if (!GUX_PrivateJoystickValid(joystick)) {
        return nullptr;
    }
    return GUX_FixupJoystickName(joystick->name);
}

int GUX_JoystickGetPlayerIndex(GUX_Joystick *joystick)
{
    return GUX_PrivateJoystickValid(joystick) ? joystick->player_index : -1;
}

GUX_JoystickGUID GUX_JoystickGetGUID(GUX_Joystick *joystick)
{
    return GUX_PrivateJoystickValid(joystick) ? joystick->guid : kZeroGUID;
}

Uint16 GUX_JoystickGetVendor(GUX_Joystick *joystick)
{
    return GUIDInfoWord(GUX_JoystickGetGUID(joystick), 2);
}

Uint16 GUX_JoystickGetProduct(GUX_Joystick *joystick)
{
    return GUIDInfoWord(GUX_JoystickGetGUID(joystick), 4);
}

Uint16 GUX_JoystickGetProductVersion(GUX_Joystick *joystick)
{
    return GUIDInfoWord(GUX_JoystickGetGUID(joystick), 6);
}

GUX_JoystickType GUX_JoystickGetType(GUX_Joystick *joystick)
{
    /* Like a bad device index, no joystick is no game controller. */
    return GUX_PrivateJoystickValid(joystick) ? TypeOfJoystick(joystick) : GUX_JOYSTICK_TYPE_UNKNOWN;
}

// A removed device keeps its record until it is closed, so this can answer false for a joystick
// that is still open.
GUX_bool GUX_JoystickGetAttached(GUX_Joystick *joystick)
{
    return GUX_PrivateJoystickValid(joystick) ? joystick->attached : GUX_FALSE;
}

GUX_JoystickID GUX_JoystickInstanceID(GUX_Joystick *joystick)
{
    return GUX_PrivateJoystickValid(joystick) ? joystick->instance_id : -1;
}

int GUX_JoystickNumAxes(GUX_Joystick *joystick)
{
    return GUX_PrivateJoystickValid(joystick) ? joystick->naxes : -1;
}

int GUX_JoystickNumBalls(GUX_Joystick *joystick)
{
    return GUX_PrivateJoystickValid(joystick) ? joystick->nballs : -1;
}

int GUX_JoystickNumHats(GUX_Joystick *joystick)
{
    return GUX_PrivateJoystickValid(joystick) ? joystick->nhats : -1;
}

int GUX_JoystickNumButtons(GUX_Joystick *joystick)
{
    return GUX_PrivateJoystickValid(joystick) ? joystick->nbuttons : -1;
}

// 0 is also a normal position, so on a bad index only the error that was set tells the two apart.
Sint16 GUX_JoystickGetAxis(GUX_Joystick *joystick, int axis)
{
    if (!ValidElement(joystick, axis, &GUX_Joystick::naxes, "axes")) {
        return 0;
    }
    return joystick->axes[axis].value;
}

GUX_bool GUX_JoystickGetAxisInitialState(GUX_Joystick *joystick, int axis, Sint16 *state)
{
    if (!ValidElement(joystick, axis, &GUX_Joystick::naxes, "axes")) {
        return GUX_FALSE;
    }
    // While the axis has reported nothing this is 0, and the GUX_FALSE returned says that the
    // value means nothing yet.
    if (state) {
        *state = joystick->axes[axis].initial_value;
    }
    return joystick->axes[axis].has_initial_value;
}

Uint8 GUX_JoystickGetHat(GUX_Joystick *joystick, int hat)
{
    if (!ValidElement(joystick, hat, &GUX_Joystick::nhats, "hats")) {
        return 0;
    }
    return joystick->hats[hat];
}

int GUX_JoystickGetBall(GUX_Joystick *joystick, int ball, int *dx, int *dy)
{
    if (!ValidElement(joystick, ball, &GUX_Joystick::nballs, "balls")) {
        return -1;
    }
    if (dx) {
        *dx = joystick->balls[ball].dx;
    }
    if (dy) {
        *dy = joystick->balls[ball].dy;
    }
    // Reading clears the sums, so each call gives the motion since the previous one, even if the
    // caller passed null for dx or dy.
    joystick->balls[ball].dx = 0;
    joystick->balls[ball].dy = 0;
    return 0;
}

Uint8 GUX_JoystickGetButton(GUX_Joystick *joystick, int button)
{
    if (!ValidElement(joystick, button, &GUX_Joystick::nbuttons, "buttons")) {
        return 0;
    }
    return joystick->buttons[button];
}

int GUX_JoystickRumble(GUX_Joystick *joystick, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble, Uint32 duration_ms)
{
    if (!GUX_PrivateJoystickValid(joystick)) {
        return -1;
    }
    if (!joystick->driver->Rumble) {
        return GUX_Unsupported();
    }
    return joystick->driver->Rumble(joystick, low_frequency_rumble, high_frequency_rumble, duration_ms);
}

GUX_JoystickPowerLevel GUX_JoystickCurrentPowerLevel(GUX_Joystick *joystick)
{
    return GUX_PrivateJoystickValid(joystick) ? joystick->epowerlevel : GUX_JOYSTICK_POWER_UNKNOWN;
}

void GUX_JoystickClose(GUX_Joystick *joystick)
{
    if (!GUX_PrivateJoystickValid(joystick)) {
        return;
    }
    JoystickLock lock;
    // A record that reaches 0 during an update stays linked until the sweep at its end. If the
    // device is opened again before then, GUX_JoystickOpen finds the record and raises the count
    // to 1, and the sweep keeps it.
    if (--joystick->ref_count > 0) {
        return;
    }
    /* The update is walking the list: it frees the record when it has finished. */
    if (GUX_updating_joystick) {
        return;
    }
    FreeJoystick(joystick);
}

// Runs in three steps: read every open joystick without the lock, then under the lock carry out
// the closes or the stop that came in meanwhile, then let the back ends look for new and removed
// devices.
void GUX_JoystickUpdate(void)
{
    GUX_Joystick *first;
    {
        // The inner scope ends the lock before the walk. Testing and setting the flag under one
        // lock lets only one thread walk at a time; a second caller returns at once.
        JoystickLock lock;
        if (GUX_updating_joystick) {
            return; /* called again from a watcher of an event this update posted */
        }
        GUX_updating_joystick = GUX_TRUE;
        first = GUX_joysticks;
    }

    /* No lock during the walk: the back ends post events, and watchers may call back into
       the library. Opens only add records in front of `first`; closes and a stop of the
       subsystem wait for the end of the walk. */
    for (GUX_Joystick *joystick = first; joystick; joystick = joystick->next) {
        // A removed device is not read any more, but it still passes through the recentering
        // below, so its held controls are released.
        if (joystick->attached) {
            joystick->driver->Update(joystick);
            if (joystick->delayed_guide_button && GUX_joystick_controller_hooks.handle_delayed_guide_button) {
                GUX_joystick_controller_hooks.handle_delayed_guide_button(joystick);
            }
        }
        // Goes through the same functions as real input, so events go out only for controls that
        // are not at rest. These values are resting ones and therefore pass the background filter
        // too.
        if (joystick->force_recentering) {
            for (int i = 0; i < joystick->naxes; ++i) {
                // An axis that never reported has no known resting point, and the call would
                // wrongly record one as its first report.
                if (joystick->axes[i].has_initial_value) {
                    GUX_PrivateJoystickAxis(joystick, (Uint8)i, joystick->axes[i].zero);
                }
            }
            for (int i = 0; i < joystick->nbuttons; ++i) {
                GUX_PrivateJoystickButton(joystick, (Uint8)i, GUX_RELEASED);
            }
            for (int i = 0; i < joystick->nhats; ++i) {
                GUX_PrivateJoystickHat(joystick, (Uint8)i, GUX_HAT_CENTERED);
            }
            joystick->force_recentering = GUX_FALSE;
        }
    }

    GUX_LockJoysticks();
    // Has to be cleared before GUX_JoystickQuit is called below, which would otherwise only
    // postpone itself again.
    GUX_updating_joystick = GUX_FALSE;
    if (GUX_joystick_quit_pending) {
        GUX_joystick_quit_pending = GUX_FALSE;
        // Released first because GUX_JoystickQuit destroys this mutex. Nothing is left to sweep or
        // rescan afterwards, hence the return.
        GUX_UnlockJoysticks();
        GUX_JoystickQuit();
        return;
    }
    for (GUX_Joystick *joystick = GUX_joysticks, *next; joystick; joystick = next) {
        // Read before the record is freed; joystick->next is gone afterwards.
        next = joystick->next;
        if (joystick->ref_count <= 0) {
            FreeJoystick(joystick);
        }
    }
    /* Rescans come last, so that a removed device's data is released after the walk. */
    for (int i = 0; i < GUX_joystick_driver_count; ++i) {
        if (GUX_joystick_drivers[i]->Detect) {
            GUX_joystick_drivers[i]->Detect();
        }
    }
    GUX_UnlockJoysticks();
}

// A query answers GUX_ENABLE as soon as one joystick event type is enabled. Any other state is
// applied to all of the listed types and handed back.
int GUX_JoystickEventState(int state)
{
    if (state == GUX_QUERY) {
        int answer = GUX_IGNORE;
        for (Uint32 type : kJoystickEventTypes) {
            answer = GUX_EventState(type, GUX_QUERY);
            if (answer == GUX_ENABLE) {
                break;
            }
        }
        return answer;
    }
    for (Uint32 type : kJoystickEventTypes) {
        GUX_EventState(type, state);
    }
    return state;
}

void GUX_PrivateJoystickAdded(GUX_JoystickID device_instance)
{
    // The event carries a device index, so the back end must already count the device when it
    // calls this. If it does not, the result is -1 and no event goes out.
    const int device_index = GUX_JoystickGetDeviceIndexFromInstanceID(device_instance);
    GUX_Event event;
    if (device_index < 0 || !StartEvent(GUX_JOYDEVICEADDED, &event)) {
        return;
    }
    event.jdevice.which = device_index;
    PostEvent(&event);
}

void GUX_PrivateJoystickRemoved(GUX_JoystickID device_instance)
{
    GUX_Event event;
    if (StartEvent(GUX_JOYDEVICEREMOVED, &event)) {
        // Carries the instance ID, unlike the added event, because the device's index no longer
        // exists by now while open records still hold the ID.
        event.jdevice.which = device_instance;
        PostEvent(&event);
    }
    // Runs even when removal events are switched off, since queued added events need their indexes
    // corrected all the same.
    UpdateEventsForDeviceRemoval();

    JoystickLock lock;
    for (GUX_Joystick *joystick = GUX_joysticks; joystick; joystick = joystick->next) {
        if (joystick->instance_id == device_instance) {
            joystick->attached = GUX_FALSE;
            // Only marks the record; the next walk of GUX_JoystickUpdate sends the releases. The
            // record itself stays until the application closes it.
            joystick->force_recentering = GUX_TRUE;
            break;
        }
    }
}

// Takes one axis report from a back end: the first sets the resting point, small noise after it is
// swallowed, and real moves are stored and posted. Returns 1 only if an event for this value was
// queued.
int GUX_PrivateJoystickAxis(GUX_Joystick *joystick, Uint8 axis, Sint16 value)
{
    if (axis >= joystick->naxes) {
        return 0;
    }
    GUX_JoystickAxisInfo *info = &joystick->axes[axis];
    // The resting point is learnt, not assumed to be 0: a trigger that rests at -32768 gets that
    // as its zero. No event goes out for it.
    if (!info->has_initial_value) {
        info->initial_value = value;
        info->value = value;
        info->zero = value;
        info->has_initial_value = GUX_TRUE;
        return 0;
    }
    if (value == info->value) {
        return 0;
    }
    if (!info->sent_initial_value) {
        /* Nothing goes out until the axis really moves; then its resting value goes first. */
        const int distance = value - info->value;
        if (distance <= kMaxAllowedJitter && distance >= -kMaxAllowedJitter) {
            return 0;
        }
        // Set before the nested call, which would otherwise enter this branch again. With a
        // resting value of 0 and a first move to 20000, the nested call stores and posts 0, then
        // the code below stores and posts 20000.
        info->sent_initial_value = GUX_TRUE;
        info->value = value; /* so that the initial value differs from the stored one */
        GUX_PrivateJoystickAxis(joystick, axis, info->initial_value);
    }
    if (ShouldIgnoreEvent()) {
        /* Only moves towards the resting point pass. */
        if ((value > info->zero && value >= info->value) || (value < info->zero && value <= info->value)) {
            return 0;
        }
    }
    // Stored before the check for wanted events, so that GUX_JoystickGetAxis stays current even
    // when axis events are switched off.
    info->value = value;
    GUX_Event event;
    if (!StartEvent(GUX_JOYAXISMOTION, &event)) {
        return 0;
    }
    event.jaxis.which = joystick->instance_id;
    event.jaxis.axis = axis;
    event.jaxis.value = value;
    return PostEvent(&event);
}

int GUX_PrivateJoystickHat(GUX_Joystick *joystick, Uint8 hat, Uint8 value)
{
    // The index test has to come first, as it guards the array read. Repeated values stop here, so
    // an event means a change.
    if (hat >= joystick->nhats || value == joystick->hats[hat]) {
        return 0;
    }
    // The centred position passes even in the background, so a direction held when focus was lost
    // can still end.
    if (value != GUX_HAT_CENTERED && ShouldIgnoreEvent()) {
        return 0;
    }
    joystick->hats[hat] = value;
    GUX_Event event;
    if (!StartEvent(GUX_JOYHATMOTION, &event)) {
        return 0;
    }
    event.jhat.which = joystick->instance_id;
    event.jhat.hat = hat;
    event.jhat.value = value;
    return PostEvent(&event);
}

int GUX_PrivateJoystickBall(GUX_Joystick *joystick, Uint8 ball, Sint16 xrel, Sint16 yrel)
{
    // A ball reports relative motion and has no resting position to return to, so background input
    // is dropped whole.
    if (ball >= joystick->nballs || ShouldIgnoreEvent()) {
        return 0;
    }
    // Adds up until GUX_JoystickGetBall collects it, while the event carries just this step: steps
    // of 3 and 4 give two events and one reading of 7.
    joystick->balls[ball].dx += xrel;
    joystick->balls[ball].dy += yrel;
    GUX_Event event;
    if (!StartEvent(GUX_JOYBALLMOTION, &event)) {
        return 0;
    }
    event.jball.which = joystick->instance_id;
    event.jball.ball = ball;
    event.jball.xrel = xrel;
    event.jball.yrel = yrel;
    return PostEvent(&event);
}

int GUX_PrivateJoystickButton(GUX_Joystick *joystick, Uint8 button, Uint8 state)
{
    Uint32 type;
    // Values other than pressed and released are turned away here, so the buttons array holds
    // nothing else.
    switch (state) {
    case GUX_PRESSED: type = GUX_JOYBUTTONDOWN; break;
    case GUX_RELEASED: type = GUX_JOYBUTTONUP; break;
    default: return 0;
    }
    if (button >= joystick->nbuttons || state == joystick->buttons[button]) {
        return 0;
    }
    /* A press in the background is dropped; the release of a button held before focus was
       lost still goes out. */
    if (state == GUX_PRESSED && ShouldIgnoreEvent()) {
        return 0;
    }
    joystick->buttons[button] = state;
    GUX_Event event;
    if (!StartEvent(type, &event)) {
        return 0;
    }
    event.jbutton.which = joystick->instance_id;
    event.jbutton.button = button;
    event.jbutton.state = state;
    return PostEvent(&event);
}

void GUX_PrivateJoystickBatteryLevel(GUX_Joystick *joystick, GUX_JoystickPowerLevel ePowerLevel)
{
    // Just stored for GUX_JoystickCurrentPowerLevel; no event is posted.
    joystick->epowerlevel = ePowerLevel;
}

void GUX_JoystickGetGUIDString(GUX_JoystickGUID guid, char *pszGUID, int cbGUID)
{
    static const char kHexDigits[] = "0123456789abcdef";
    if (!pszGUID || cbGUID <= 0) {
        return;
    }
    // One character is kept for the terminator and each byte takes two. A buffer of 8 gives (8 -
    // 1) / 2 = 3 bytes, so 6 digits and the terminator; a short buffer thus cuts the text at a
    // whole byte.
    int bytes = (cbGUID - 1) / 2;
    if (bytes > (int)sizeof(guid.data)) {
        bytes = (int)sizeof(guid.data);
    }
    for (int i = 0; i < bytes; ++i) {
        pszGUID[2 * i] = kHexDigits[guid.data[i] >> 4];
        pszGUID[2 * i + 1] = kHexDigits[guid.data[i] & 0x0F];
    }
    pszGUID[2 * bytes] = '\0';
}

namespace {

// A character that is no hex digit counts as 0 and raises no error, so "g1" is read as 0x01.
Uint8 HexNibble(char c)
{
    if (c >= '0' && c <= '9') {
        return (Uint8)(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return (Uint8)(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return (Uint8)(c - 'a' + 10);
    }
    return 0;
}

} // namespace

GUX_JoystickGUID GUX_JoystickGetGUIDFromString(const char *pchGUID)
{
    GUX_JoystickGUID guid = kZeroGUID;
    if (!pchGUID) {
        return guid;
    }
    /* Only whole pairs count, and never more than the GUID holds: the string may be long. */
    const size_t length = GUX_strlen(pchGUID) & ~(size_t)1;
    // An odd last digit is dropped: "4f0" writes the single byte 0x4f. Bytes the string does not
    // reach stay zero.
    size_t written = 0;
    for (size_t i = 0; i < length && written < sizeof(guid.data); i += 2) {
        guid.data[written++] = (Uint8)((HexNibble(pchGUID[i]) << 4) | HexNibble(pchGUID[i + 1]));
    }
    return guid;
}

// Each output may be null if it is not wanted. A GUID that names no vendor and product gives 0 in
// all three.
void GUX_GetJoystickGUIDInfo(GUX_JoystickGUID guid, Uint16 *vendor, Uint16 *product, Uint16 *version)
{
    if (vendor) {
        *vendor = GUIDInfoWord(guid, 2);
    }
    if (product) {
        *product = GUIDInfoWord(guid, 4);
    }
    if (version) {
        *version = GUIDInfoWord(guid, 6);
    }
}

GUX_bool GUX_IsJoystickXInput(GUX_JoystickGUID guid)
{
    // Byte 14 holds a tag letter, 'x' here and 'h' in the function below, so one GUID cannot
    // answer true to both.
    return guid.data[14] == 'x' ? GUX_TRUE : GUX_FALSE;
}

GUX_bool GUX_IsJoystickHIDAPI(GUX_JoystickGUID guid)
{
    return guid.data[14] == 'h' ? GUX_TRUE : GUX_FALSE;
}

GUX_bool GUX_IsJoystickPS4(Uint16 vendor, Uint16 product)
{
    return GuessControllerType(vendor, product) == k_eControllerType_PS4Controller ? GUX_TRUE : GUX_FALSE;
}

GUX_bool GUX_IsJoystickNintendoSwitchPro(Uint16 vendor, Uint16 product)
{
    return GuessControllerType(vendor, product) == k_eControllerType_SwitchProController ? GUX_TRUE : GUX_FALSE;
}

GUX_bool GUX_IsJoystickPelkoController(Uint16 vendor, Uint16 product)
{
    const EControllerType type = GuessControllerType(vendor, product);
    // Both generations of this controller count as one kind here.
    return (type == k_eControllerType_PelkoController || type == k_eControllerType_PelkoControllerV2) ? GUX_TRUE : GUX_FALSE;
}

GUX_bool GUX_IsJoystickXbox360(Uint16 vendor, Uint16 product)
{
    /* The table's placeholder rows 0000:0000 and 0001:0001 are no real Xbox 360 pads. */
    if ((vendor == 0 && product == 0) || (vendor == 1 && product == 1)) {
        return GUX_FALSE;
    }
    return GuessControllerType(vendor, product) == k_eControllerType_XBox360Controller ? GUX_TRUE : GUX_FALSE;
}

GUX_bool GUX_IsJoystickXboxOne(Uint16 vendor, Uint16 product)
{
    return GuessControllerType(vendor, product) == k_eControllerType_XBoxOneController ? GUX_TRUE : GUX_FALSE;
}

namespace {

constexpr Uint32 kWheels[] = {
    MAKE_VIDPID(0x046d, 0xc294), MAKE_VIDPID(0x046d, 0xc295), MAKE_VIDPID(0x046d, 0xc298),
    MAKE_VIDPID(0x046d, 0xc299), MAKE_VIDPID(0x046d, 0xc29a), MAKE_VIDPID(0x046d, 0xc29b),
    MAKE_VIDPID(0x046d, 0xc261), MAKE_VIDPID(0x046d, 0xc262), MAKE_VIDPID(0x044f, 0xb65d),
    MAKE_VIDPID(0x044f, 0xb664), MAKE_VIDPID(0x044f, 0xb669), MAKE_VIDPID(0x044f, 0xb66d),
    MAKE_VIDPID(0x044f, 0xb677),
};
// GUX_GetJoystickGUIDType asks this list after the wheels and before the throttles. A device
// listed in any of the three gets that type whatever GuessControllerType says of it.
constexpr Uint32 kFlightSticks[] = { MAKE_VIDPID(0x044f, 0x0402), MAKE_VIDPID(0x0738, 0x2221) };
constexpr Uint32 kThrottles[] = { MAKE_VIDPID(0x044f, 0x0404), MAKE_VIDPID(0x0738, 0xa221) };

// N is deduced from the array, so adding an entry to a list needs no count to be changed.
template <size_t N>
GUX_bool InList(const Uint32 (&list)[N], Uint32 vidpid)
{
    for (Uint32 entry : list) {
        if (entry == vidpid) {
            return GUX_TRUE;
        }
    }
    return GUX_FALSE;
}

} // namespace

GUX_bool GUX_IsJoystickProductWheel(Uint32 vidpid)
{
    return InList(kWheels, vidpid);
}

GUX_bool GUX_IsJoystickProductFlightStick(Uint32 vidpid)
{
    return InList(kFlightSticks, vidpid);
}

GUX_bool GUX_IsJoystickProductThrottle(Uint32 vidpid)
{
    return InList(kThrottles, vidpid);
}

// Decides by the GUID alone, without looking at mappings. Callers add the game-controller check
// themselves when the answer is GUX_JOYSTICK_TYPE_UNKNOWN.
GUX_JoystickType GUX_GetJoystickGUIDType(GUX_JoystickGUID guid)
{
    // For these devices byte 15 settles the matter: an unlisted subtype gives unknown and does not
    // go on to the vendor and product tests below.
    if (GUX_IsJoystickXInput(guid)) {
        switch (guid.data[15]) { /* the XInput device subtype */
        case 0x01: return GUX_JOYSTICK_TYPE_GAMECONTROLLER;
        case 0x02: return GUX_JOYSTICK_TYPE_WHEEL;
        case 0x03: return GUX_JOYSTICK_TYPE_ARCADE_STICK;
        case 0x04: return GUX_JOYSTICK_TYPE_FLIGHT_STICK;
        case 0x05: return GUX_JOYSTICK_TYPE_DANCE_PAD;
        case 0x06:
        case 0x07:
        case 0x0B: return GUX_JOYSTICK_TYPE_GUITAR;
        case 0x08: return GUX_JOYSTICK_TYPE_DRUM_KIT;
        case 0x13: return GUX_JOYSTICK_TYPE_ARCADE_PAD;
        default: return GUX_JOYSTICK_TYPE_UNKNOWN;
        }
    }
    Uint16 vendor, product;
    GUX_GetJoystickGUIDInfo(guid, &vendor, &product, nullptr);
    const Uint32 vidpid = MAKE_VIDPID(vendor, product);
    // The specific lists come before the general table, so that a wheel or stick the table may
    // also know is not reported as a game controller.
    if (GUX_IsJoystickProductWheel(vidpid)) {
        return GUX_JOYSTICK_TYPE_WHEEL;
    }
    if (GUX_IsJoystickProductFlightStick(vidpid)) {
        return GUX_JOYSTICK_TYPE_FLIGHT_STICK;
    }
    if (GUX_IsJoystickProductThrottle(vidpid)) {
        return GUX_JOYSTICK_TYPE_THROTTLE;
    }
    // This value is the table's answer for no match; any other kind it recognises counts as a game
    // controller.
    if (GuessControllerType(vendor, product) != k_eControllerType_UnknownNonPelkoController) {
        return GUX_JOYSTICK_TYPE_GAMECONTROLLER;
    }
    return GUX_JOYSTICK_TYPE_UNKNOWN;
}

GUX_bool GUX_ShouldIgnoreJoystick(const char *name, GUX_JoystickGUID guid)
{
    /* A remapping tool shows the pad again as a virtual one: list only that. */
    if (GUIDHasVendorProduct(guid) && GUX_IsJoystickPS4(GUIDWord(guid, 2), GUIDWord(guid, 4)) && GUX_IsPS4RemapperRunning()) {
        return GUX_TRUE;
    }
    const GUX_JoystickControllerHooks &gc = GUX_joystick_controller_hooks;
    // The ignore lists apply only to devices that have a mapping, so a plain joystick is still
    // listed. Without both hooks in place, nothing is ignored on this ground.
    if (gc.is_game_controller_name_and_guid && gc.should_ignore_game_controller &&
        gc.is_game_controller_name_and_guid(name, guid) && gc.should_ignore_game_controller(name, guid)) {
        return GUX_TRUE;
    }
    return GUX_FALSE;
}
