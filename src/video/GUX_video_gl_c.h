/* GUX_video_gl_c.h: what OpenGL and Vulkan back ends share with the core: entry-point calling conventions and helpers. */
#ifndef GUX_video_gl_c_h_
#define GUX_video_gl_c_h_

#include "GUX_internal.h"
#include "GUX_vulkan.h"

/* OpenGL and Vulkan entry points use the system's calling convention on 32-bit Windows. */
#if defined(_WIN32)
#define GUX_GLAPIENTRY __stdcall
#define GUX_VKAPI_CALL __stdcall
#else
#define GUX_GLAPIENTRY
#define GUX_VKAPI_CALL
#endif

/* The parts of the Vulkan interface the library itself touches. */
typedef int VkResult;
typedef struct VkExtensionProperties
{
    char extensionName[256];
    Uint32 specVersion;
} VkExtensionProperties;
typedef VkResult(GUX_VKAPI_CALL *GUX_PFN_vkEnumerateInstanceExtensionProperties)(const char *layer, Uint32 *count,
                                                                                 VkExtensionProperties *properties);
typedef void(GUX_VKAPI_CALL *GUX_PFN_vkVoidFunction)(void);
typedef GUX_PFN_vkVoidFunction(GUX_VKAPI_CALL *GUX_PFN_vkGetInstanceProcAddr)(VkInstance instance, const char *name);

/* The enumerator name of a Vulkan result ("VK_ERROR_<Unknown>" / "VK_<Unknown>" otherwise). */
const char *GUX_Vulkan_GetResultString(VkResult result);
/* The loader's instance extensions (at least one zeroed record), freed by the caller; null
   with the error set. */
VkExtensionProperties *GUX_Vulkan_CreateInstanceExtensionsList(GUX_PFN_vkEnumerateInstanceExtensionProperties enumerate,
                                                               Uint32 *extensionCount);
/* Copies a back end's fixed extension names out through the public function's arguments. */
GUX_bool GUX_Vulkan_GetInstanceExtensions_Helper(unsigned *userCount, const char **userNames, unsigned nameCount,
                                                 const char *const *names);

/* The highest OpenGL ES version a desktop context can stand in for (from its extensions). */
void GUX_GL_DeduceMaxSupportedESProfile(int *major, int *minor);

#endif /* GUX_video_gl_c_h_ */
