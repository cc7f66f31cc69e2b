/* GUX_windowsmodes.h: monitors as displays, their modes, mode switching, bounds and DPI. */
#ifndef GUX_windowsmodes_h_
#define GUX_windowsmodes_h_

#include "video/windows/GUX_windowsvideo.h"

/* A GUX_VideoDisplay's driverdata. */
typedef struct GUX_DisplayData
{
    WCHAR DeviceName[32];
    HMONITOR MonitorHandle;
} GUX_DisplayData;

/* A GUX_DisplayMode's driverdata: the system's record of the mode. */
typedef struct GUX_DisplayModeData
{
    DEVMODEW DeviceMode;
} GUX_DisplayModeData;

int WIN_InitModes(GUX_VideoDevice *_this);
void WIN_QuitModes(GUX_VideoDevice *_this);
int WIN_GetDisplayBounds(GUX_VideoDevice *_this, GUX_VideoDisplay *display, GUX_Rect *rect);
int WIN_GetDisplayUsableBounds(GUX_VideoDevice *_this, GUX_VideoDisplay *display, GUX_Rect *rect);
int WIN_GetDisplayDPI(GUX_VideoDevice *_this, GUX_VideoDisplay *display, float *ddpi, float *hdpi, float *vdpi);
void WIN_GetDisplayModes(GUX_VideoDevice *_this, GUX_VideoDisplay *display);
int WIN_SetDisplayMode(GUX_VideoDevice *_this, GUX_VideoDisplay *display, GUX_DisplayMode *mode);

/* Fills info (a header with room for 256 colours behind it) with the layout of a 1x1 bitmap
   compatible with hdc: the header, then the colour masks when the compression is BI_BITFIELDS.
   False when the system gives nothing. */
GUX_bool WIN_QueryBitmapInfo(HDC hdc, BITMAPINFO *info);
/* A display mode's format from such a layout (info may be null when no device context could be
   made) and the mode's bit depth; the depth decides whenever the layout names no format. */
Uint32 WIN_ModeFormatFromBitmapInfo(const BITMAPINFO *info, DWORD bitsPerPel);

#endif /* GUX_windowsmodes_h_ */
