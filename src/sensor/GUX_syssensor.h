/* GUX_syssensor.h: the sensor driver interface: the open-sensor record and the operation
   table a driver fills, and the entry points drivers call. */
#ifndef GUX_syssensor_h_
#define GUX_syssensor_h_

#include "GUX_internal.h"

struct GUX_SensorDriver;
struct GUX_SensorHWData; /* defined by each driver */

/* The number of values a sensor record keeps of its latest reading. */
inline constexpr int GUX_SENSOR_MAX_VALUES = 16;

struct GUX_Sensor {
    GUX_SensorID instance_id;
    char *name; /* owned copy, may be null */
    GUX_SensorType type;
    int non_portable_type;
    float data[GUX_SENSOR_MAX_VALUES];
    GUX_SensorDriver *driver;
    GUX_SensorHWData *hwdata; /* owned by the driver */
    int ref_count;
    GUX_Sensor *next; /* the open sensors, newest first */
};

/* Device indices run from 0 to GetCount()-1 and are valid until the next Detect. */
struct GUX_SensorDriver {
    int (*Init)(void); /* 0, or negative with the error set */
    int (*GetCount)(void);
    void (*Detect)(void);
    const char *(*GetDeviceName)(int device_index);
    GUX_SensorType (*GetDeviceType)(int device_index);
    int (*GetDeviceNonPortableType)(int device_index);
    GUX_SensorID (*GetDeviceInstanceID)(int device_index);
    int (*Open)(GUX_Sensor *sensor, int device_index); /* 0, or negative with the error set */
    void (*Update)(GUX_Sensor *sensor);                 /* reports through GUX_PrivateSensorUpdate */
    void (*Close)(GUX_Sensor *sensor);
    void (*Quit)(void);
};

extern GUX_SensorDriver GUX_DUMMY_SensorDriver;

/* A new instance id, never handed out before in this process. */
GUX_SensorID GUX_GetNextSensorInstanceID(void);

/* Stores a new reading (at most GUX_SENSOR_MAX_VALUES values) and, when GUX_SENSORUPDATE
   events are enabled, posts one with its first six values. 1 when an event was queued. */
int GUX_PrivateSensorUpdate(GUX_Sensor *sensor, const float *data, int num_values);

/* For tests: the driver the next GUX_SensorInit starts, in place of the built-in one; null
   restores the built-in one. */
void GUX_SetSensorDriverForTesting(GUX_SensorDriver *driver);

#endif /* GUX_syssensor_h_ */
