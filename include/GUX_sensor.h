/* GUX_sensor.h: motion sensors (accelerometers, gyroscopes) and their latest readings. */
#ifndef GUX_sensor_h_
#define GUX_sensor_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GUX_Sensor GUX_Sensor;

/* Instance id of an open sensor; never reused within a process. */
typedef Sint32 GUX_SensorID;

typedef enum
{
    GUX_SENSOR_INVALID = -1,
    GUX_SENSOR_UNKNOWN = 0,
    GUX_SENSOR_ACCEL = 1,
    GUX_SENSOR_GYRO = 2
} GUX_SensorType;

extern GUX_DECLSPEC int GUXCALL GUX_NumSensors(void);
extern GUX_DECLSPEC const char *GUXCALL GUX_SensorGetDeviceName(int device_index);
extern GUX_DECLSPEC GUX_SensorType GUXCALL GUX_SensorGetDeviceType(int device_index);
extern GUX_DECLSPEC int GUXCALL GUX_SensorGetDeviceNonPortableType(int device_index);
extern GUX_DECLSPEC GUX_SensorID GUXCALL GUX_SensorGetDeviceInstanceID(int device_index);
extern GUX_DECLSPEC GUX_Sensor *GUXCALL GUX_SensorOpen(int device_index);
extern GUX_DECLSPEC GUX_Sensor *GUXCALL GUX_SensorFromInstanceID(GUX_SensorID instance_id);
extern GUX_DECLSPEC const char *GUXCALL GUX_SensorGetName(GUX_Sensor *sensor);
extern GUX_DECLSPEC GUX_SensorType GUXCALL GUX_SensorGetType(GUX_Sensor *sensor);
extern GUX_DECLSPEC int GUXCALL GUX_SensorGetNonPortableType(GUX_Sensor *sensor);
extern GUX_DECLSPEC GUX_SensorID GUXCALL GUX_SensorGetInstanceID(GUX_Sensor *sensor);
/* Copies at most 16 values of the latest reading. */
extern GUX_DECLSPEC int GUXCALL GUX_SensorGetData(GUX_Sensor *sensor, float *data, int num_values);
extern GUX_DECLSPEC void GUXCALL GUX_SensorClose(GUX_Sensor *sensor);
extern GUX_DECLSPEC void GUXCALL GUX_SensorUpdate(void);

#ifdef __cplusplus
}
#endif

#endif /* GUX_sensor_h_ */
