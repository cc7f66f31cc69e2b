/* GUX_sensor.cpp: the sensor core: device queries by index, reference-counted opens, the
   latest readings, the update pass the event pump runs and the sensor update events. */
#include "GUX_internal.h"
#include "sensor/GUX_sensor_c.h"
#include "sensor/GUX_syssensor.h"
#include "events/GUX_events_c.h"

#include <atomic>

namespace {

// Keeps one active driver and a linked list of open sensors, and serves device queries, readings
// and update events from them. GUX_SensorInit selects and starts the driver and then installs
// GUX_SensorUpdate as the event hook; GUX_SensorQuit undoes this in reverse. Opening a device adds
// a record or raises the count of the existing one, and the last close removes it, or leaves that
// to a running update pass. Drivers report readings through GUX_PrivateSensorUpdate, which stores
// them in the record and may post an event.
GUX_SensorDriver *test_driver = nullptr;
// Points to the dummy driver whenever no other one is running, so queries before init or after
// quit find a valid table and a count of 0.
GUX_SensorDriver *driver = &GUX_DUMMY_SensorDriver;
bool initialized = false;

/* Every function holds sensor_lock (a recursive mutex) for its work, when the lock exists.
   The update pass runs the drivers without it so that they may post events; a sensor closed
   meanwhile stays in the list until the pass ends. */
GUX_mutex *sensor_lock = nullptr;
GUX_Sensor *sensors = nullptr;
// Set and cleared under the lock; it marks a running update pass and keeps records from being
// freed under it.
bool updating = false;

// Atomic because ids are drawn without taking sensor_lock.
std::atomic<GUX_SensorID> next_instance_id{ 0 };

// Holds the lock for a scope. The pointer is copied at construction so that the same mutex is
// released even if sensor_lock changes; with no mutex, both ends do nothing.
struct SensorLock {
    GUX_mutex *mutex;
    SensorLock() : mutex(sensor_lock)
    {
        if (mutex) {
            GUX_LockMutex(mutex);
        }
    }
    ~SensorLock()
    {
        if (mutex) {
            GUX_UnlockMutex(mutex);
        }
    }
    SensorLock(const SensorLock &) = delete;
    SensorLock &operator=(const SensorLock &) = delete;
};

// The caller holds the lock, so that the count still applies when the index is used next.
bool IsValidIndexLocked(int device_index)
{
    const int count = driver->GetCount();
    if (device_index < 0 || device_index >= count) {
        GUX_SetError("There are %d sensors available", device_index < 0 ? 0 : count);
        return false;
    }
    return true;
}

// Tests for null only; any other pointer must be a record that is still in the list.
bool IsOpened(const GUX_Sensor *sensor)
{
    if (!sensor) {
        GUX_SetError("Sensor hasn't been opened yet");
        return false;
    }
    return true;
}

// The caller holds the lock. The driver closes first, while the record is still whole, and must
// release hwdata there, since the pointer is simply cleared afterwards. Walking by link address
// lets the head be removed like any other record.
void CloseLocked(GUX_Sensor *sensor)
{
    sensor->driver->Close(sensor);
    sensor->hwdata = nullptr;
    for (GUX_Sensor **link = &sensors; *link; link = &(*link)->next) {
        if (*link == sensor) {
            *link = sensor->next;
            break;
        }
    }
    GUX_free(sensor->name);
    GUX_free(sensor);
}

} // namespace

// Read only by GUX_SensorInit, so a running driver isn't replaced.
void GUX_SetSensorDriverForTesting(GUX_SensorDriver *d)
{
    test_driver = d;
}

GUX_SensorID GUX_GetNextSensorInstanceID(void)
{
    return next_instance_id.fetch_add(1);
}

// Repeated calls succeed without being counted, so a single GUX_SensorQuit stops the subsystem.
int GUX_SensorInit(void)
{
    if (initialized) {
        return 0;
    }
    // The mutex outlives a failed start, and the next attempt uses it again.
    if (!sensor_lock) {
        sensor_lock = GUX_CreateMutex();
        if (!sensor_lock) {
            return -1;
        }
    }
    if (GUX_InitSubSystem(GUX_INIT_EVENTS) < 0) {
        return -1;
    }
    {
        SensorLock lock;
        driver = test_driver ? test_driver : &GUX_DUMMY_SensorDriver;
        if (driver->Init() < 0) {
            // Undoes the steps so far: back to the dummy table, and the events reference taken
            // above is given back.
            driver = &GUX_DUMMY_SensorDriver;
            GUX_QuitSubSystem(GUX_INIT_EVENTS);
            return -1;
        }
    }
    // Installed only once the driver runs, so the event pump can't start a pass on one that isn't
    // ready.
    GUX_event_hooks.sensor_update = GUX_SensorUpdate;
    initialized = true;
    return 0;
}

void GUX_SensorQuit(void)
{
    if (!initialized) {
        return;
    }
    // Cleared first, so that the pump starts no new pass during shutdown.
    GUX_event_hooks.sensor_update = nullptr;
    {
        // This scope must end before the mutex is destroyed, because the guard unlocks it. Sensors
        // are closed before their driver quits.
        SensorLock lock;
        while (sensors) {
            CloseLocked(sensors);
        }
        driver->Quit();
        driver = &GUX_DUMMY_SensorDriver;
    }
    initialized = false;
    GUX_QuitSubSystem(GUX_INIT_EVENTS);
    GUX_DestroyMutex(sensor_lock);
    sensor_lock = nullptr;
}

int GUX_NumSensors(void)
{
    SensorLock lock;
    return driver->GetCount();
}

const char *GUX_SensorGetDeviceName(int device_index)
{
    SensorLock lock;
    if (!IsValidIndexLocked(device_index)) {
        return nullptr;
    }
    return driver->GetDeviceName(device_index);
}

GUX_SensorType GUX_SensorGetDeviceType(int device_index)
{
    SensorLock lock;
    if (!IsValidIndexLocked(device_index)) {
        return GUX_SENSOR_INVALID;
    }
    return driver->GetDeviceType(device_index);
}

int GUX_SensorGetDeviceNonPortableType(int device_index)
{
    SensorLock lock;
    if (!IsValidIndexLocked(device_index)) {
        return -1;
    }
    return driver->GetDeviceNonPortableType(device_index);
}

GUX_SensorID GUX_SensorGetDeviceInstanceID(int device_index)
{
    SensorLock lock;
    if (!IsValidIndexLocked(device_index)) {
        return -1;
    }
    return driver->GetDeviceInstanceID(device_index);
}

GUX_Sensor *GUX_SensorOpen(int device_index)
{
    SensorLock lock;
    if (!IsValidIndexLocked(device_index)) {
        return nullptr;
    }
    // Matched by instance id and not by index, as indices can shift after a Detect. A record whose
    // count fell to 0 during an update pass is found here too; raising it to 1 keeps the pass from
    // closing it.
    const GUX_SensorID instance_id = driver->GetDeviceInstanceID(device_index);
    for (GUX_Sensor *sensor = sensors; sensor; sensor = sensor->next) {
        if (sensor->instance_id == instance_id) {
            ++sensor->ref_count;
            return sensor;
        }
    }

    GUX_Sensor *sensor = static_cast<GUX_Sensor *>(GUX_calloc(1, sizeof(GUX_Sensor)));
    if (!sensor) {
        GUX_OutOfMemory();
        return nullptr;
    }
    // Filled in before Open, so the driver's Open sees the id and both types.
    sensor->driver = driver;
    sensor->instance_id = instance_id;
    sensor->type = driver->GetDeviceType(device_index);
    sensor->non_portable_type = driver->GetDeviceNonPortableType(device_index);
    if (driver->Open(sensor, device_index) < 0) {
        GUX_free(sensor);
        return nullptr;
    }
    if (const char *name = driver->GetDeviceName(device_index)) {
        sensor->name = GUX_strdup(name);
        // The driver has already opened the device here, so it must close it before the record is
        // freed.
        if (!sensor->name) {
            driver->Close(sensor);
            GUX_free(sensor);
            GUX_OutOfMemory();
            return nullptr;
        }
    }
    sensor->ref_count = 1;
    sensor->next = sensors;
    sensors = sensor;
    // Asks the driver for a first reading at once, instead of leaving the data at zero until the
    // next pass.
    driver->Update(sensor);
    return sensor;
}

GUX_Sensor *GUX_SensorFromInstanceID(GUX_SensorID instance_id)
{
    SensorLock lock;
    for (GUX_Sensor *sensor = sensors; sensor; sensor = sensor->next) {
        if (sensor->instance_id == instance_id) {
            return sensor;
        }
    }
    return nullptr;
}

const char *GUX_SensorGetName(GUX_Sensor *sensor)
{
    SensorLock lock;
    return IsOpened(sensor) ? sensor->name : nullptr;
}

GUX_SensorType GUX_SensorGetType(GUX_Sensor *sensor)
{
    SensorLock lock;
    return IsOpened(sensor) ? sensor->type : GUX_SENSOR_INVALID;
}

int GUX_SensorGetNonPortableType(GUX_Sensor *sensor)
{
    SensorLock lock;
    return IsOpened(sensor) ? sensor->non_portable_type : -1;
}

GUX_SensorID GUX_SensorGetInstanceID(GUX_Sensor *sensor)
{
    SensorLock lock;
    return IsOpened(sensor) ? sensor->instance_id : -1;
}

int GUX_SensorGetData(GUX_Sensor *sensor, float *data, int num_values)
{
    SensorLock lock;
    if (!IsOpened(sensor)) {
        return -1;
    }
    // Comes before the null check, so asking for no values succeeds even with a null buffer.
    if (num_values <= 0) {
        return 0;
    }
    if (!data) {
        return GUX_InvalidParamError("data");
    }
    // Entries past the limit are left untouched: a request for 20 values writes 16.
    const int count = num_values < GUX_SENSOR_MAX_VALUES ? num_values : GUX_SENSOR_MAX_VALUES;
    GUX_memcpy(data, sensor->data, sizeof(float) * (size_t)count);
    return 0;
}

void GUX_SensorClose(GUX_Sensor *sensor)
{
    SensorLock lock;
    if (!IsOpened(sensor)) {
        return;
    }
    // After two opens the first close takes the count from 2 to 1 and the record stays.
    if (--sensor->ref_count > 0) {
        return;
    }
    if (updating) {
        return; /* the pass closes it when it ends */
    }
    CloseLocked(sensor);
}

void GUX_SensorUpdate(void)
{
    GUX_Sensor *first;
    {
        SensorLock lock;
        // A driver's Update may post events and so lead back here; the nested call returns at
        // once.
        if (updating) {
            return;
        }
        updating = true;
        first = sensors;
    }
    /* No record leaves the list while the flag is set, and new ones go in front of first. */
    for (GUX_Sensor *sensor = first; sensor; sensor = sensor->next) {
        sensor->driver->Update(sensor);
    }
    SensorLock lock;
    updating = false;
    GUX_Sensor **link = &sensors;
    // CloseLocked rewrites the pointer that link refers to, so link already leads to the next
    // record after a removal and advances only past records that stay.
    while (*link) {
        GUX_Sensor *sensor = *link;
        if (sensor->ref_count <= 0) {
            CloseLocked(sensor);
        } else {
            link = &sensor->next;
        }
    }
    // Runs after the pass, since it may change the device list and with it the indices.
    driver->Detect();
}

int GUX_PrivateSensorUpdate(GUX_Sensor *sensor, const float *data, int num_values)
{
    if (num_values < 0) {
        num_values = 0;
    }
    {
        SensorLock lock;
        // A shorter reading replaces only the first values; the later ones keep what they held.
        const int count = num_values < GUX_SENSOR_MAX_VALUES ? num_values : GUX_SENSOR_MAX_VALUES;
        GUX_memcpy(sensor->data, data, sizeof(float) * (size_t)count);
    }
    if (GUX_EventState(GUX_SENSORUPDATE, GUX_QUERY) != GUX_ENABLE) {
        return 0;
    }
    GUX_Event event;
    // Zeroing the event leaves unused slots at 0: a reading of 3 values fills the first three of
    // six, while one of 20 stores 16 in the record and sends 6.
    GUX_memset(&event, 0, sizeof(event));
    event.type = GUX_SENSORUPDATE;
    event.sensor.which = sensor->instance_id;
    const int count = num_values < 6 ? num_values : 6;
    GUX_memcpy(event.sensor.data, data, sizeof(float) * (size_t)count);
    return GUX_PushEvent(&event) > 0 ? 1 : 0;
}
