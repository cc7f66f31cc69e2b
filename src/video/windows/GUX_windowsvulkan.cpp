/* GUX_windowsvulkan.cpp: the Windows driver's Vulkan operations: loading the system loader and making Win32 surfaces. */
#include "GUX_internal.h"
#include "GUX_loadso.h"
#include "video/GUX_video_gl_c.h"
#include "video/windows/GUX_windowsvulkan.h"
#include "video/windows/GUX_windowswindow.h"

namespace {

// Loads the system's Vulkan loader, checks that it can present to Win32 windows, and creates
// surfaces for them. WIN_Vulkan_LoadLibrary has to succeed first, as it fills the device's
// vulkan_config, and the extension and surface calls refuse to run while loader_handle is null.
// Its failures after loading go through Forget, so once it has returned, a non-null handle means
// that both entry points and both extensions were found.
constexpr const char *kSurfaceExtension = "VK_KHR_surface";
constexpr const char *kWin32SurfaceExtension = "VK_KHR_win32_surface";

/* The creation record of a Win32 surface, as the loader reads it. */
struct VkWin32SurfaceCreateInfoKHR
{
    // The loader reads this record by address, so field order and sizes must match Vulkan's own.
    // In a 64-bit build sType fills 4 bytes and 4 of padding put pNext at offset 8.
    int sType;
    const void *pNext;
    Uint32 flags;
    HINSTANCE hinstance;
    HWND hwnd;
};
constexpr int VK_STRUCTURE_TYPE_WIN32_SURFACE_CREATE_INFO_KHR = 1000009000;

typedef VkResult(GUX_VKAPI_CALL *CreateWin32SurfaceFn)(VkInstance instance, const VkWin32SurfaceCreateInfoKHR *info,
                                                       const void *allocator, VkSurfaceKHR *surface);

// The entry points lead into the DLL, so they are cleared along with it. A null handle is also
// what lets WIN_Vulkan_LoadLibrary run again.
void Forget(GUX_VideoDevice *_this)
{
    GUX_VulkanConfig &v = _this->vulkan_config;
    if (v.loader_handle) {
        GUX_UnloadObject(v.loader_handle);
    }
    v.loader_handle = nullptr;
    v.vkGetInstanceProcAddr = nullptr;
    v.vkEnumerateInstanceExtensionProperties = nullptr;
}

} // namespace

// A second load is refused, not counted, even for the same path; unload first.
int WIN_Vulkan_LoadLibrary(GUX_VideoDevice *_this, const char *path)
{
    GUX_VulkanConfig &v = _this->vulkan_config;
    if (v.loader_handle) {
        return GUX_SetError("Vulkan already loaded");
    }
    // The caller's path wins, then the environment variable, then the system's usual loader name.
    if (!path) {
        path = GUX_getenv("GUX_VULKAN_LIBRARY");
    }
    if (!path) {
        path = "vulkan-1.dll";
    }
    v.loader_handle = GUX_LoadObject(path);
    if (!v.loader_handle) {
        return -1;
    }
    GUX_strlcpy(v.loader_path, path, sizeof(v.loader_path));

    auto getInstanceProcAddr =
        reinterpret_cast<GUX_PFN_vkGetInstanceProcAddr>(GUX_LoadFunction(v.loader_handle, "vkGetInstanceProcAddr"));
    if (!getInstanceProcAddr) {
        Forget(_this);
        return -1;
    }
    v.vkGetInstanceProcAddr = reinterpret_cast<void *>(getInstanceProcAddr);
    // A null instance is allowed here because this function may be queried before any instance
    // exists.
    auto enumerate = reinterpret_cast<GUX_PFN_vkEnumerateInstanceExtensionProperties>(
        getInstanceProcAddr(nullptr, "vkEnumerateInstanceExtensionProperties"));
    if (!enumerate) {
        Forget(_this);
        return GUX_SetError("No vkEnumerateInstanceExtensionProperties found.");
    }
    v.vkEnumerateInstanceExtensionProperties = reinterpret_cast<void *>(enumerate);

    Uint32 count = 0;
    VkExtensionProperties *extensions = GUX_Vulkan_CreateInstanceExtensionsList(enumerate, &count);
    if (!extensions) {
        Forget(_this);
        return -1;
    }
    bool has_surface = false, has_win32_surface = false;
    // Both names must appear in the list, so a loader that cannot serve windows is rejected now
    // rather than at surface creation.
    for (Uint32 i = 0; i < count; ++i) {
        has_surface = has_surface || GUX_strcmp(extensions[i].extensionName, kSurfaceExtension) == 0;
        has_win32_surface = has_win32_surface || GUX_strcmp(extensions[i].extensionName, kWin32SurfaceExtension) == 0;
    }
    GUX_free(extensions);
    if (!has_surface) {
        Forget(_this);
        return GUX_SetError("Installed Vulkan doesn't implement the VK_KHR_surface extension");
    }
    if (!has_win32_surface) {
        Forget(_this);
        return GUX_SetError("Installed Vulkan doesn't implement the VK_KHR_win32_surfaceextension");
    }
    return 0;
}

// Instances and surfaces must be destroyed before this, since their functions go away with the
// DLL.
void WIN_Vulkan_UnloadLibrary(GUX_VideoDevice *_this)
{
    Forget(_this);
}

GUX_bool WIN_Vulkan_GetInstanceExtensions(GUX_VideoDevice *_this, GUX_Window *window, unsigned *count, const char **names)
{
    if (!_this->vulkan_config.loader_handle) {
        GUX_SetError("Vulkan is not loaded");
        return GUX_FALSE;
    }
    // The count of 2 passed below must stay equal to the length of this array.
    static const char *const extensions[] = { kSurfaceExtension, kWin32SurfaceExtension };
    return GUX_Vulkan_GetInstanceExtensions_Helper(count, names, 2, extensions);
}

GUX_bool WIN_Vulkan_CreateSurface(GUX_VideoDevice *_this, GUX_Window *window, VkInstance instance, VkSurfaceKHR *surface)
{
    if (!_this->vulkan_config.loader_handle) {
        GUX_SetError("Vulkan is not loaded");
        return GUX_FALSE;
    }
    auto getInstanceProcAddr = reinterpret_cast<GUX_PFN_vkGetInstanceProcAddr>(_this->vulkan_config.vkGetInstanceProcAddr);
    // The function is looked up through the instance, so it is found only if that instance was
    // created with the Win32 surface extension enabled.
    auto create = reinterpret_cast<CreateWin32SurfaceFn>(getInstanceProcAddr(instance, "vkCreateWin32SurfaceKHR"));
    if (!create) {
        GUX_SetError("VK_KHR_win32_surface extension is not enabled in the Vulkan instance.");
        return GUX_FALSE;
    }
    const auto *data = static_cast<GUX_WindowData *>(window->driverdata);
    VkWin32SurfaceCreateInfoKHR info;
    GUX_memset(&info, 0, sizeof(info));
    info.sType = VK_STRUCTURE_TYPE_WIN32_SURFACE_CREATE_INFO_KHR;
    info.pNext = nullptr;
    info.flags = 0;
    info.hinstance = data->hinstance;
    info.hwnd = data->hwnd;
    const VkResult result = create(instance, &info, nullptr, surface);
    // Zero is Vulkan's success code; every other result, positive ones included, counts as
    // failure.
    if (result != 0) {
        GUX_SetError("vkCreateWin32SurfaceKHR failed: %s", GUX_Vulkan_GetResultString(result));
        return GUX_FALSE;
    }
    return GUX_TRUE;
}
