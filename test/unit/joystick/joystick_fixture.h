/* joystick_fixture.h: two scripted back ends behind the joystick core, and helpers to read the queue. */
#ifndef joystick_fixture_h_
#define joystick_fixture_h_

#include "GUX.h"
#include "events/GUX_events_c.h"
#include "joystick/GUX_joystick_c.h"
#include "scripted_devices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

/* What a back end keeps for an open device. */
struct joystick_hwdata
{
    /* Copied from the listed device by Open, which allocates this struct; Close deletes it. */
    GUX_JoystickID id;
};

/* Plug takes it by value, so a test must fill in the fields before plugging; later changes to its
   own copy have no effect. */
struct FakeDevice
{
    std::string name;
    GUX_JoystickGUID guid{};
    int naxes = 0, nhats = 0, nballs = 0, nbuttons = 0;
    int player_index = -1;  /* set by Open when not -1 */
    /* False makes GetDeviceName return null, which differs from an empty name. */
    bool has_name = true;
    /* Open still counts the attempt, then fails before it allocates anything. */
    bool open_fails = false;
    GUX_JoystickID id = -1; /* given when the back end first lists it */
};

/* One scripted back end (see ScriptedDeviceList); Init runs one Detect. */
struct FakeBackend : ScriptedDeviceList<FakeDevice>
{
    /* Returned by Init after its scan, so a back end that reports failure still has its devices
       listed. */
    int init_result = 0;
    std::function<void(GUX_Joystick *)> on_update;
    std::function<int(GUX_Joystick *, Uint16, Uint16, Uint32)> on_rumble;
    int inits = 0, quits = 0, opens = 0, closes = 0, updates = 0, detects = 0;

    /* Only queues the device; it shows up at the next Detect, which Start() or
       GUX_JoystickUpdate() brings about. */
    void Plug(FakeDevice device) { to_plug.push_back(std::move(device)); }
    void Unplug(GUX_JoystickID id) { to_unplug.push_back(id); }

    /* Hides the base's Detect to count the scans. Init scans too, so the count is 1 right after
       Start(). */
    void Detect()
    {
        ++detects;
        /* The qualified name matters: a plain Detect() would call this method again without end. */
        ScriptedDeviceList<FakeDevice>::Detect();
    }
};

/* The driver table holds plain functions with no context argument, so N gives each back end its
   own static state and table. */
template <int N>
struct FakeDriver
{
    static FakeBackend state;

    static int Init() { ++state.inits; state.Detect(); return state.init_result; }
    static int GetCount() { return (int)state.listed.size(); }
    static void Detect() { state.Detect(); }
    /* Points into the listed entry, so it holds only as long as that entry stays put. */
    static const char *GetDeviceName(int i) { return state.listed[i].has_name ? state.listed[i].name.c_str() : nullptr; }
    static int GetDevicePlayerIndex(int i) { return state.listed[i].player_index; }
    static GUX_JoystickGUID GetDeviceGUID(int i) { return state.listed[i].guid; }
    static GUX_JoystickID GetDeviceInstanceID(int i) { return state.listed[i].id; }
    /* The index counts within this back end's own list, not over all back ends. */
    static int Open(GUX_Joystick *joystick, int i)
    {
        ++state.opens;
        const FakeDevice &device = state.listed[i];
        if (device.open_fails) {
            return GUX_SetError("Device %d is busy", i);
        }
        joystick->naxes = device.naxes;
        joystick->nhats = device.nhats;
        joystick->nballs = device.nballs;
        joystick->nbuttons = device.nbuttons;
        if (device.player_index != -1) {
            joystick->player_index = device.player_index;
        }
        /* Comes after the failure exit, so a failed open leaves nothing for Close to free. */
        joystick->hwdata = new joystick_hwdata{ device.id };
        return 0;
    }
    static int Rumble(GUX_Joystick *joystick, Uint16 low, Uint16 high, Uint32 ms)
    {
        return state.on_rumble ? state.on_rumble(joystick, low, high, ms) : GUX_SetError("No motors");
    }
    static void Update(GUX_Joystick *joystick)
    {
        ++state.updates;
        if (state.on_update) {
            state.on_update(joystick);
        }
    }
    static void Close(GUX_Joystick *joystick)
    {
        ++state.closes;
        delete joystick->hwdata;
    }
    static void Quit() { ++state.quits; }

    /* Writable, so that a test can empty a slot; SetUp does not restore it. */
    static GUX_JoystickDriver table;
};

template <int N>
FakeBackend FakeDriver<N>::state;
/* Filled by position: the order must match the slots of GUX_JoystickDriver. */
template <int N>
GUX_JoystickDriver FakeDriver<N>::table = {
    Init, GetCount, Detect, GetDeviceName, GetDevicePlayerIndex, GetDeviceGUID,
    GetDeviceInstanceID, Open, Rumble, Update, Close, Quit,
};

using DriverA = FakeDriver<0>;
using DriverB = FakeDriver<1>;

/* All pads share the same ids; a test that needs to tell GUIDs apart sets its own. */
inline FakeDevice Pad(const char *name, int naxes, int nhats, int nballs, int nbuttons)
{
    FakeDevice device;
    device.name = name;
    device.guid = UsbGUID(0x1234, 0x5678, 0x0100);
    device.naxes = naxes;
    device.nhats = nhats;
    device.nballs = nballs;
    device.nbuttons = nbuttons;
    return device;
}

/* Every test starts with both fake back ends empty and the core stopped; Start() runs it. */
class JoystickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GUX_SetMainReady();
        /* A fresh state also drops the callbacks of the test before, which may refer to its dead
           local variables. */
        DriverA::state = FakeBackend{};
        DriverB::state = FakeBackend{};
        static GUX_JoystickDriver *const drivers[] = { &DriverA::table, &DriverB::table };
        GUX_SetJoystickDriversForTesting(drivers, 2);
        GUX_joystick_controller_hooks = GUX_JoystickControllerHooks{};
    }
    void TearDown() override
    {
        /* Quit comes before the drivers are swapped out, so that it still reaches the fakes. */
        if (started) {
            GUX_JoystickQuit();
        }
        GUX_SetJoystickDriversForTesting(nullptr, 0);
        GUX_joystick_controller_hooks = GUX_JoystickControllerHooks{};
        GUX_Quit();
    }

    void Start()
    {
        /* A failed ASSERT leaves only this function, with started still false, so TearDown does
           not quit a core that never ran. */
        ASSERT_EQ(GUX_JoystickInit(), 0) << GUX_GetError();
        started = true;
        /* Drops what init queued for devices plugged before Start(), so tests see only what
           happens afterwards. */
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
        GUX_ClearError();
    }
    void Stop()
    {
        GUX_JoystickQuit();
        started = false;
    }

    /* Takes the events out of the queue, so each call returns only those since the last one. */
    static std::vector<GUX_Event> Drain()
    {
        std::vector<GUX_Event> events;
        GUX_Event event;
        while (GUX_PeepEvents(&event, 1, GUX_GETEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT) == 1) {
            events.push_back(event);
        }
        return events;
    }
    /* The queued axis values of one axis, oldest first; other events are dropped. */
    static std::vector<int> DrainAxis(int axis)
    {
        std::vector<int> values;
        for (const GUX_Event &e : Drain()) {
            if (e.type == GUX_JOYAXISMOTION && e.jaxis.axis == axis) {
                values.push_back(e.jaxis.value);
            }
        }
        return values;
    }

    static std::string Error() { return GUX_GetError(); }

    /* True while TearDown owes a GUX_JoystickQuit(). A test that quits the core by another way
       than Stop() must clear it. */
    bool started = false;
};

#endif /* joystick_fixture_h_ */
