/* GUX_dummysensor.cpp: the sensor driver of platforms without sensors: it lists none. */
#include "GUX_internal.h"
#include "sensor/GUX_syssensor.h"

namespace {

// Implements the driver table with functions that report no devices and do no work. The sensor
// core checks indices against the count of 0, so its device queries and opens fail before they
// reach the functions that take an index.
int DUMMY_SensorInit(void)
{
    return 0;
}

int DUMMY_SensorGetCount(void)
{
    return 0;
}

void DUMMY_SensorDetect(void)
{
}

const char *DUMMY_SensorGetDeviceName(int)
{
    return nullptr;
}

GUX_SensorType DUMMY_SensorGetDeviceType(int)
{
    return GUX_SENSOR_INVALID;
}

int DUMMY_SensorGetDeviceNonPortableType(int)
{
    return -1;
}

GUX_SensorID DUMMY_SensorGetDeviceInstanceID(int)
{
    return -1;
}

int DUMMY_SensorOpen(GUX_Sensor *, int)
{
    return GUX_Unsupported();
}

void DUMMY_SensorUpdate(GUX_Sensor *)
{
}

void DUMMY_SensorClose(GUX_Sensor *)
{
}

void DUMMY_SensorQuit(void)
{
}

} // namespace

// Every entry is filled, even those that do nothing, because the core calls through the table
// without testing for null.
GUX_SensorDriver GUX_DUMMY_SensorDriver = {
    .Init = DUMMY_SensorInit,
    .GetCount = DUMMY_SensorGetCount,
    .Detect = DUMMY_SensorDetect,
    .GetDeviceName = DUMMY_SensorGetDeviceName,
    .GetDeviceType = DUMMY_SensorGetDeviceType,
    .GetDeviceNonPortableType = DUMMY_SensorGetDeviceNonPortableType,
    .GetDeviceInstanceID = DUMMY_SensorGetDeviceInstanceID,
    .Open = DUMMY_SensorOpen,
    .Update = DUMMY_SensorUpdate,
    .Close = DUMMY_SensorClose,
    .Quit = DUMMY_SensorQuit,
};
