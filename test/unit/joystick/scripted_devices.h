/* scripted_devices.h: the device list a scripted joystick back end keeps, and USB-form GUIDs. */
#ifndef scripted_devices_h_
#define scripted_devices_h_

#include "GUX.h"
#include "joystick/GUX_joystick_c.h"

#include <vector>

/* Devices put in to_plug appear (at the end of the list) on the next Detect, those whose ids
   are put in to_unplug vanish there; each change is reported to the joystick core. */
template <typename Device>
struct ScriptedDeviceList
{
    std::vector<Device> listed;
    std::vector<Device> to_plug;
    std::vector<GUX_JoystickID> to_unplug;

    void Detect()
    {
        std::vector<GUX_JoystickID> gone;
        gone.swap(to_unplug);
        for (GUX_JoystickID id : gone) {
            for (size_t i = 0; i < listed.size(); ++i) {
                if (listed[i].id == id) {
                    listed.erase(listed.begin() + (long)i);
                    GUX_PrivateJoystickRemoved(id);
                    break;
                }
            }
        }
        std::vector<Device> fresh;
        fresh.swap(to_plug);
        for (Device &device : fresh) {
            device.id = GUX_GetNextJoystickInstanceID();
            listed.push_back(device);
            GUX_PrivateJoystickAdded(device.id);
        }
    }
};

/* A GUID in the USB form: bus 3, vendor, product, version, then the driver marker and subtype. */
inline GUX_JoystickGUID UsbGUID(Uint16 vendor, Uint16 product, Uint16 version = 0, Uint8 marker = 0, Uint8 subtype = 0)
{
    GUX_JoystickGUID guid{};
    guid.data[0] = 0x03;
    guid.data[4] = (Uint8)vendor;
    guid.data[5] = (Uint8)(vendor >> 8);
    guid.data[8] = (Uint8)product;
    guid.data[9] = (Uint8)(product >> 8);
    guid.data[12] = (Uint8)version;
    guid.data[13] = (Uint8)(version >> 8);
    guid.data[14] = marker;
    guid.data[15] = subtype;
    return guid;
}

#endif /* scripted_devices_h_ */
