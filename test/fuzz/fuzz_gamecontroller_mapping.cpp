/* fuzz_gamecontroller_mapping.cpp: mapping lines, mapping files and device lists from outside must parse safely, and a controller built from any binding text must translate and poll without faults. */
#include "GUX.h"
#include "joystick/GUX_gamecontroller_c.h"
#include "joystick/GUX_joystick_c.h"
#include "joystick/GUX_sysjoystick.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

struct joystick_hwdata
{
    int unused;
};

namespace {

/* One pad, always present, keyed by a GUID no built-in line uses. */
const char kGUID[] = "03000000341200007856000000000000";
GUX_JoystickID pad_id = -1;
joystick_hwdata pad_data;

int Init()
{
    pad_id = GUX_GetNextJoystickInstanceID();
    return 0;
}
int GetCount() { return 1; }
const char *GetDeviceName(int) { return "Fuzz Pad"; }
int GetDevicePlayerIndex(int) { return -1; }
GUX_JoystickGUID GetDeviceGUID(int) { return GUX_JoystickGetGUIDFromString(kGUID); }
GUX_JoystickID GetDeviceInstanceID(int) { return pad_id; }
int Open(GUX_Joystick *joystick, int)
{
    joystick->naxes = 6;
    joystick->nhats = 2;
    joystick->nbuttons = 16;
    joystick->hwdata = &pad_data;
    return 0;
}
void Update(GUX_Joystick *) {}

GUX_JoystickDriver driver = {
    Init, GetCount, nullptr, GetDeviceName, GetDevicePlayerIndex, GetDeviceGUID,
    GetDeviceInstanceID, Open, nullptr, Update, nullptr, nullptr,
};

int runs = 0;

void Start()
{
    static GUX_JoystickDriver *const drivers[] = { &driver };
    GUX_SetJoystickDriversForTesting(drivers, 1);
    GUX_JoystickInit();
    GUX_GameControllerInit();
}

void Stop()
{
    GUX_GameControllerQuit();
    GUX_JoystickQuit();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (runs == 0) {
        GUX_SetMainReady();
        Start();
    } else if (runs % 2048 == 0) {
        /* Lines from earlier inputs pile up in the list; start over now and then. */
        Stop();
        Start();
    }
    ++runs;

    const std::string text(reinterpret_cast<const char *>(data), size);
    const char *line = text.c_str(); /* stops at the first NUL, as any C string would */

    /* The whole input as one line, then as a mapping file. */
    GUX_GameControllerAddMapping(line);
    GUX_GameControllerAddMappingsFromRW(GUX_RWFromConstMem(data, (int)size), 1);

    /* The input as the bindings of the pad's own line, and a controller on top of it. */
    const std::string own = std::string(kGUID) + ",Fuzz," + line;
    GUX_GameControllerAddMapping(own.c_str());
    GUX_GameController *gc = GUX_GameControllerOpen(0);
    if (gc) {
        GUX_Joystick *joystick = GUX_GameControllerGetJoystick(gc);
        const Sint16 values[] = { 0, 1000, 32767, -32768, -1, 16383, -16384 };
        for (int axis = 0; axis < 6; ++axis) {
            for (Sint16 v : values) {
                GUX_PrivateJoystickAxis(joystick, (Uint8)axis, v);
            }
        }
        for (Uint8 hat = 0; hat < 2; ++hat) {
            for (Uint8 v : { 1, 3, 6, 12, 8, 0 }) {
                GUX_PrivateJoystickHat(joystick, hat, v);
            }
        }
        for (Uint8 button = 0; button < 16; ++button) {
            GUX_PrivateJoystickButton(joystick, button, 1);
            GUX_PrivateJoystickButton(joystick, button, 0);
        }
        for (int i = 0; i < GUX_CONTROLLER_AXIS_MAX; ++i) {
            GUX_GameControllerGetAxis(gc, (GUX_GameControllerAxis)i);
            GUX_GameControllerGetBindForAxis(gc, (GUX_GameControllerAxis)i);
        }
        for (int i = 0; i < GUX_CONTROLLER_BUTTON_MAX; ++i) {
            GUX_GameControllerGetButton(gc, (GUX_GameControllerButton)i);
            GUX_GameControllerGetBindForButton(gc, (GUX_GameControllerButton)i);
        }
        GUX_free(GUX_GameControllerMapping(gc));
        GUX_GameControllerClose(gc);
    }
    GUX_free(GUX_GameControllerMappingForDeviceIndex(0));

    /* The input as a device list (not as a file name: that would read the fuzzer's files). */
    const char *list = line;
    while (*list == '@') {
        ++list;
    }
    GUX_SetHint(GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES, list);
    GUX_ShouldIgnoreGameController("Fuzz Pad", GUX_JoystickGetGUIDFromString(kGUID));

    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    return 0;
}
