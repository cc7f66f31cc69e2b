/* GUX_vulkan.h: loading the Vulkan loader and drawing into windows with Vulkan. */
#ifndef GUX_vulkan_h_
#define GUX_vulkan_h_

#include "GUX_stdinc.h"
#include "GUX_video.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Stand-ins for the two Vulkan handle types the interface passes, so that callers need
   not have the Vulkan headers. When those headers came first, their own types are used;
   both spellings have the same size and are passed the same way. */
#if !defined(VK_VERSION_1_0)
typedef struct VkInstance_T *VkInstance;
typedef Uint64 VkSurfaceKHR;
#endif

/* Reference counted like GUX_GL_LoadLibrary. A null path takes the environment variable
   "GUX_VULKAN_LIBRARY", then the system's loader. */
extern GUX_DECLSPEC int GUXCALL GUX_Vulkan_LoadLibrary(const char *path);
/* The loader's vkGetInstanceProcAddr, to be cast to its function type. */
extern GUX_DECLSPEC void *GUXCALL GUX_Vulkan_GetVkGetInstanceProcAddr(void);
extern GUX_DECLSPEC void GUXCALL GUX_Vulkan_UnloadLibrary(void);
/* With names null, stores the number of instance extensions needed in *count; otherwise
   *count is the capacity of names on entry and the number written on return. The
   strings are static. window may be null. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_Vulkan_GetInstanceExtensions(GUX_Window *window, unsigned int *count, const char **names);
/* In pixels, which may differ from the window size in screen coordinates. */
extern GUX_DECLSPEC void GUXCALL GUX_Vulkan_GetDrawableSize(GUX_Window *window, int *w, int *h);

/* The window must have been created with GUX_WINDOW_VULKAN; surface receives a handle
   (VkSurfaceKHR) that the caller destroys through Vulkan. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_Vulkan_CreateSurface(GUX_Window *window, VkInstance instance, VkSurfaceKHR *surface);


#ifdef __cplusplus
}
#endif

#endif /* GUX_vulkan_h_ */
