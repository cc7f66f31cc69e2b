/* GUX_windowsshape.h: the Windows driver's shaped windows: mask trees turned into window regions. */
#ifndef GUX_windowsshape_h_
#define GUX_windowsshape_h_

#include "video/windows/GUX_windowsvideo.h"
#include "video/GUX_shape_internals.h"

GUX_WindowShaper *WIN_CreateShaper(GUX_Window *window);
int WIN_SetWindowShape(GUX_WindowShaper *shaper, GUX_Surface *shape, GUX_WindowShapeMode *shape_mode);
int WIN_ResizeWindowShape(GUX_Window *window);

#endif /* GUX_windowsshape_h_ */
