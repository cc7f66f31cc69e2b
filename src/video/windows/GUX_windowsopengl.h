/* GUX_windowsopengl.h: OpenGL window set-up of the Windows driver (WGL and EGL are not built in; the GL slots stay empty). */
#ifndef GUX_windowsopengl_h_
#define GUX_windowsopengl_h_

#include "video/windows/GUX_windowsvideo.h"

/* Window set-up for WGL, for EGL, and copying another window's pixel format; negative on failure. */
int WIN_GL_SetupWindow(GUX_VideoDevice *_this, GUX_Window *window);
int WIN_GLES_SetupWindow(GUX_VideoDevice *_this, GUX_Window *window);
int WIN_GL_SetPixelFormatFrom(GUX_VideoDevice *_this, GUX_Window *fromWindow, GUX_Window *toWindow);

#endif /* GUX_windowsopengl_h_ */
