/* GUX_windowsopengl.cpp: the Windows driver's OpenGL and Vulkan operations; no context back end is built in, so each reports that. */
#include "GUX_internal.h"
#include "video/windows/GUX_windowsopengl.h"

namespace {

int NoOpenGL()
{
    return GUX_SetError("OpenGL support is not built into the Windows video driver");
}

int NoVulkan()
{
    return GUX_SetError("Vulkan support is not built into the Windows video driver");
}

} // namespace

int WIN_GL_LoadLibrary(GUX_VideoDevice *_this, const char *path)
{
    return NoOpenGL();
}

void *WIN_GL_GetProcAddress(GUX_VideoDevice *_this, const char *proc)
{
    NoOpenGL();
    return nullptr;
}

void WIN_GL_UnloadLibrary(GUX_VideoDevice *_this)
{
}

GUX_GLContext WIN_GL_CreateContext(GUX_VideoDevice *_this, GUX_Window *window)
{
    NoOpenGL();
    return nullptr;
}

int WIN_GL_MakeCurrent(GUX_VideoDevice *_this, GUX_Window *window, GUX_GLContext context)
{
    /* Releasing the current context (no window, no context) has nothing to undo. */
    return (!window && !context) ? 0 : NoOpenGL();
}

int WIN_GL_SetSwapInterval(GUX_VideoDevice *_this, int interval)
{
    return NoOpenGL();
}

int WIN_GL_GetSwapInterval(GUX_VideoDevice *_this)
{
    return 0;
}

int WIN_GL_SwapWindow(GUX_VideoDevice *_this, GUX_Window *window)
{
    return NoOpenGL();
}

void WIN_GL_DeleteContext(GUX_VideoDevice *_this, GUX_GLContext context)
{
}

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

int WIN_Vulkan_LoadLibrary(GUX_VideoDevice *_this, const char *path)
{
    return NoVulkan();
}

void WIN_Vulkan_UnloadLibrary(GUX_VideoDevice *_this)
{
}

GUX_bool WIN_Vulkan_GetInstanceExtensions(GUX_VideoDevice *_this, GUX_Window *window, unsigned *count, const char **names)
{
    NoVulkan();
    return GUX_FALSE;
}

GUX_bool WIN_Vulkan_CreateSurface(GUX_VideoDevice *_this, GUX_Window *window, VkInstance instance, VkSurfaceKHR *surface)
{
    NoVulkan();
    return GUX_FALSE;
}
