/* GUX_windowsopengl.cpp: OpenGL window set-up for the Windows driver; no context back end is built in, so each step reports that. */
#include "GUX_internal.h"
#include "video/windows/GUX_windowsopengl.h"

namespace {

int NoOpenGL()
{
    return GUX_SetError("OpenGL support is not built into the Windows video driver");
}

} // namespace

int WIN_GL_SetupWindow(GUX_VideoDevice *_this, GUX_Window *window)
{
    return NoOpenGL();
}

int WIN_GLES_SetupWindow(GUX_VideoDevice *_this, GUX_Window *window)
{
    return NoOpenGL();
}

int WIN_GL_SetPixelFormatFrom(GUX_VideoDevice *_this, GUX_Window *fromWindow, GUX_Window *toWindow)
{
    return NoOpenGL();
}
