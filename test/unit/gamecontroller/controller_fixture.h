/* controller_fixture.h: a scripted joystick back end under the game-controller layer, and helpers to read the queue. */
#ifndef controller_fixture_h_
#define controller_fixture_h_

#include "GUX.h"
#include "joystick/GUX_gamecontroller_c.h"
#include "joystick/GUX_joystick_c.h"
#include "joystick/GUX_sysjoystick.h"
#include "../joystick/scripted_devices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/* The back end's private data for an open joystick: created in Open, deleted in Close. */
struct joystick_hwdata
{
    /* Calls to Rumble since the joystick was opened; a test checks that a controller's rumble
       reaches the driver. */
    int rumbles;
};

/* What a test says about a pretended device: its name, its GUID and the counts Open reports. */
struct PadModel
{
    std::string name;
    GUX_JoystickGUID guid{};
    /* Valid indexes are therefore axes 0 to 5, hat 0 and buttons 0 to 15. Tests bind beyond them,
       as with b20 or a9, to check elements the device lacks. */
    int naxes = 6, nhats = 1, nbuttons = 16;
    /* Pad() leaves this at -1; tests read the id of a plugged device from listed after a scan. */
    GUX_JoystickID id = -1;
};

/* One back end; devices put in to_plug appear on the next Detect, those in to_unplug vanish. */
struct PadBackend
{
    static ScriptedDeviceList<PadModel> devices;
    /* References into devices, so what a test pushes here is what the next Detect works on. */
    static std::vector<PadModel> &listed, &to_plug;
    static std::vector<GUX_JoystickID> &to_unplug;

    static void Reset()
    {
        listed.clear();
        to_plug.clear();
        to_unplug.clear();
    }
    static int Init()
    {
        /* The first scan happens at start, so pads put in to_plug before Start() are present when
           the game-controller subsystem comes up. */
        Detect();
        return 0;
    }
    static int GetCount() { return (int)listed.size(); }
    static void Detect() { devices.Detect(); }
    static const char *GetDeviceName(int i) { return listed[i].name.c_str(); }
    static int GetDevicePlayerIndex(int) { return -1; }
    static GUX_JoystickGUID GetDeviceGUID(int i) { return listed[i].guid; }
    static GUX_JoystickID GetDeviceInstanceID(int i) { return listed[i].id; }
    static int Open(GUX_Joystick *joystick, int i)
    {
        /* These counts decide which bindings can deliver input: a mapping may name a button the
           model does not have. */
        joystick->naxes = listed[i].naxes;
        joystick->nhats = listed[i].nhats;
        joystick->nbuttons = listed[i].nbuttons;
        joystick->hwdata = new joystick_hwdata{ 0 };
        return 0;
    }
    static int Rumble(GUX_Joystick *joystick, Uint16, Uint16, Uint32)
    {
        /* Strengths and duration are ignored; the call is counted and reported as a success. */
        ++joystick->hwdata->rumbles;
        return 0;
    }
    /* Does nothing, because the tests feed input themselves through GUX_PrivateJoystickAxis,
       GUX_PrivateJoystickButton and GUX_PrivateJoystickHat. */
    static void Update(GUX_Joystick *) {}
    static void Close(GUX_Joystick *joystick) { delete joystick->hwdata; }
    static void Quit() {}

    static GUX_JoystickDriver table;
};

inline ScriptedDeviceList<PadModel> PadBackend::devices;
inline std::vector<PadModel> &PadBackend::listed = PadBackend::devices.listed;
inline std::vector<PadModel> &PadBackend::to_plug = PadBackend::devices.to_plug;
inline std::vector<GUX_JoystickID> &PadBackend::to_unplug = PadBackend::devices.to_unplug;
/* Filled by position, so the order must follow the members of GUX_JoystickDriver. */
inline GUX_JoystickDriver PadBackend::table = {
    Init, GetCount, Detect, GetDeviceName, GetDevicePlayerIndex, GetDeviceGUID,
    GetDeviceInstanceID, Open, Rumble, Update, Close, Quit,
};

inline std::string GUIDString(GUX_JoystickGUID guid)
{
    /* Room for 32 characters and the terminating null. */
    char text[33];
    GUX_JoystickGetGUIDString(guid, text, sizeof(text));
    return text;
}

inline PadModel Pad(const char *name, GUX_JoystickGUID guid)
{
    PadModel pad;
    pad.name = name;
    pad.guid = guid;
    return pad;
}

/* The mapping string a function returned, freed. */
inline std::string Take(char *text)
{
    /* Building a string from null is undefined, so null becomes a visible text that makes a
       comparison fail readably. */
    std::string result = text ? text : "(null)";
    GUX_free(text);
    return result;
}

/* Every test starts with the back end empty and the joystick core stopped; Start() runs it
   and the game-controller subsystem on top. */
class ControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GUX_SetMainReady();
        PadBackend::Reset();
        /* Static, since the library receives the address of the array and uses the driver after
           SetUp has returned. */
        static GUX_JoystickDriver *const drivers[] = { &PadBackend::table };
        GUX_SetJoystickDriversForTesting(drivers, 1);
    }
    void TearDown() override
    {
        /* False when a test never called Start() or one of its assertions failed. The controller
           layer is stopped before the joystick core it sits on. */
        if (started) {
            GUX_GameControllerQuit();
            GUX_JoystickQuit();
        }
        GUX_SetJoystickDriversForTesting(nullptr, 0);
        GUX_Quit();
    }

    void Start()
    {
        /* The joystick core has to run first, as the controller layer looks at its devices when it
           starts. */
        ASSERT_EQ(GUX_JoystickInit(), 0) << GUX_GetError();
        ASSERT_EQ(GUX_GameControllerInit(), 0);
        started = true;
        /* Drops errors left by the start, so tests can compare the error text from a known empty
           state. */
        GUX_ClearError();
    }

    /* Plugs the pad in, runs a scan and opens it as a controller; the queue is left empty. */
    GUX_GameController *PlugAndOpen(const PadModel &pad)
    {
        PadBackend::to_plug.push_back(pad);
        GUX_JoystickUpdate();
        /* A newly found device goes to the end of the list, so the last index is this pad. With
           several pads waiting in to_plug, it is the last one pushed. */
        GUX_GameController *gc = GUX_GameControllerOpen(GUX_NumJoysticks() - 1);
        EXPECT_NE(gc, nullptr) << GUX_GetError();
        /* Throws away the events of plugging in and opening. A test that wants to see them must do
           these steps itself. */
        Drain();
        return gc;
    }

    static std::vector<GUX_Event> Drain()
    {
        std::vector<GUX_Event> events;
        GUX_Event event;
        /* Takes events off the queue one at a time until none is left, so a second call returns
           only what was queued since. */
        while (GUX_PeepEvents(&event, 1, GUX_GETEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT) == 1) {
            events.push_back(event);
        }
        return events;
    }

    /* Controller events as short text ("axis 4 32767", "down 11", "up 11", "added 0", ...),
       joystick events dropped. */
    static std::vector<std::string> ControllerEvents()
    {
        std::vector<std::string> out;
        /* Drain empties the whole queue, so joystick events skipped here are gone as well. */
        for (const GUX_Event &e : Drain()) {
            switch (e.type) {
            case GUX_CONTROLLERAXISMOTION:
                out.push_back("axis " + std::to_string(e.caxis.axis) + " " + std::to_string(e.caxis.value));
                break;
            case GUX_CONTROLLERBUTTONDOWN:
                out.push_back("down " + std::to_string(e.cbutton.button));
                break;
            case GUX_CONTROLLERBUTTONUP:
                out.push_back("up " + std::to_string(e.cbutton.button));
                break;
            case GUX_CONTROLLERDEVICEADDED:
                /* For an added device this is the device index, which can shift; for removed and
                   remapped ones it is the instance id. */
                out.push_back("added " + std::to_string(e.cdevice.which));
                break;
            case GUX_CONTROLLERDEVICEREMOVED:
                out.push_back("removed " + std::to_string(e.cdevice.which));
                break;
            case GUX_CONTROLLERDEVICEREMAPPED:
                out.push_back("remapped " + std::to_string(e.cdevice.which));
                break;
            default:
                break;
            }
        }
        return out;
    }

    static std::string Error() { return GUX_GetError(); }

    bool started = false;
};

using Events = std::vector<std::string>;

inline GUX_bool c_bool(bool b)
{
    return b ? GUX_TRUE : GUX_FALSE;
}

#endif /* controller_fixture_h_ */
