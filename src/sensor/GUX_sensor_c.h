/* GUX_sensor_c.h: the sensor subsystem's start and stop, as the initialisation code runs them. */
#ifndef GUX_sensor_c_h_
#define GUX_sensor_c_h_

#include "GUX_internal.h"

/* Starts the events subsystem and the sensor driver; 0, or -1 with the error set. */
int GUX_SensorInit(void);
/* Closes every open sensor whatever its count, stops the driver and releases the events. */
void GUX_SensorQuit(void);

#endif /* GUX_sensor_c_h_ */
