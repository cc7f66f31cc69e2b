/* GUX_windowsopengl.h: the Windows driver's OpenGL operations (WGL and EGL are not built in this driver yet). */
#ifndef GUX_windowsopengl_h_
#define GUX_windowsopengl_h_

#include "video/windows/GUX_windowsvideo.h"

int WIN_GL_LoadLibrary(GUX_VideoDevice *_this, const char *path);
void *WIN_GL_GetProcAddress(GUX_VideoDevice *_this, const char *proc);
void WIN_GL_UnloadLibrary(GUX_VideoDevice *_this);
GUX_GLContext WIN_GL_CreateContext(GUX_VideoDevice *_this, GUX_Window *window);
int WIN_GL_MakeCurrent(GUX_VideoDevice *_this, GUX_Window *window, GUX_GLContext context);
int WIN_GL_SetSwapInterval(GUX_VideoDevice *_this, int interval);
int WIN_GL_GetSwapInterval(GUX_VideoDevice *_this);
int WIN_GL_SwapWindow(GUX_VideoDevice *_this, GUX_Window *window);
void WIN_GL_DeleteContext(GUX_VideoDevice *_this, GUX_GLContext context);

/* Window set-up for WGL, for EGL, and copying another window's pixel format; negative on failure. */
int WIN_GL_SetupWindow(GUX_VideoDevice *_this, GUX_Window *window);
int WIN_GLES_SetupWindow(GUX_VideoDevice *_this, GUX_Window *window);
int WIN_GL_SetPixelFormatFrom(GUX_VideoDevice *_this, GUX_Window *fromWindow, GUX_Window *toWindow);

int WIN_Vulkan_LoadLibrary(GUX_VideoDevice *_this, const char *path);
void WIN_Vulkan_UnloadLibrary(GUX_VideoDevice *_this);
GUX_bool WIN_Vulkan_GetInstanceExtensions(GUX_VideoDevice *_this, GUX_Window *window, unsigned *count, const char **names);
GUX_bool WIN_Vulkan_CreateSurface(GUX_VideoDevice *_this, GUX_Window *window, VkInstance instance, VkSurfaceKHR *surface);

#endif /* GUX_windowsopengl_h_ */
