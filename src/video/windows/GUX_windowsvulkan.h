/* GUX_windowsvulkan.h: the Windows driver's Vulkan operations: the system loader and Win32 surfaces. */
#ifndef GUX_windowsvulkan_h_
#define GUX_windowsvulkan_h_

#include "video/windows/GUX_windowsvideo.h"

int WIN_Vulkan_LoadLibrary(GUX_VideoDevice *_this, const char *path);
void WIN_Vulkan_UnloadLibrary(GUX_VideoDevice *_this);
GUX_bool WIN_Vulkan_GetInstanceExtensions(GUX_VideoDevice *_this, GUX_Window *window, unsigned *count, const char **names);
GUX_bool WIN_Vulkan_CreateSurface(GUX_VideoDevice *_this, GUX_Window *window, VkInstance instance, VkSurfaceKHR *surface);

#endif /* GUX_windowsvulkan_h_ */
