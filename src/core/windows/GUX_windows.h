/* GUX_windows.h: Windows helpers shared by the back ends: reporting system errors. */
#ifndef GUX_windows_h_
#define GUX_windows_h_

#include "GUX_internal.h"

#include <windows.h>

/* Stores "<prefix>: <the system's text for hr>" as the calling thread's error (without the
   prefix and ": " when prefix is null); returns -1. */
int WIN_SetErrorFromHRESULT(const char *prefix, HRESULT hr);
/* The same for the calling thread's last Windows error code. */
int WIN_SetError(const char *prefix);

#endif /* GUX_windows_h_ */
