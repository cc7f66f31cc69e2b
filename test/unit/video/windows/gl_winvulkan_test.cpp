// The Windows Vulkan back end: loading the loader, the instance extensions and Win32 surfaces (through a stand-in loader).
#include <gtest/gtest.h>
#include <string>

#include "GUX.h"
#include "GUX_vulkan.h"
#include "video/GUX_video_gl_c.h"
#include "winvideo_support.h"

namespace {

struct SurfaceInfo
{
    int sType;
    const void *pNext;
    Uint32 flags;
    HINSTANCE hinstance;
    HWND hwnd;
};

SurfaceInfo seen_info;
VkInstance seen_instance = nullptr;
VkResult create_result = 0;
bool offer_create = true;

VkResult GUX_VKAPI_CALL FakeCreateWin32Surface(VkInstance instance, const SurfaceInfo *info, const void *allocator,
                                              VkSurfaceKHR *surface)
{
    seen_instance = instance;
    seen_info = *info;
    *surface = 42;
    // A non-null allocator turns into an error, so a successful call also proves that the back end
    // passed none. The surface is written even when an error code is returned.
    return allocator ? -1 : create_result;
}

GUX_PFN_vkVoidFunction GUX_VKAPI_CALL FakeGetInstanceProcAddr(VkInstance, const char *name)
{
    if (offer_create && std::string(name) == "vkCreateWin32SurfaceKHR") {
        return reinterpret_cast<GUX_PFN_vkVoidFunction>(FakeCreateWin32Surface);
    }
    return nullptr;
}

class WinVulkan : public WinVideoTest
{
protected:
    void SetUp() override
    {
        WinVideoTest::SetUp();
        // A skip inside the base SetUp returns from that function only, so it has to be tested
        // here before the device is used.
        if (IsSkipped()) {
            return;
        }
        dev = GUX_GetVideoDevice();
        create_result = 0;
        offer_create = true;
    }
    /* Stands in for a loaded loader: a real module handle (so that unloading is harmless)
       and our own vkGetInstanceProcAddr. */
    void PretendLoaded()
    {
        dev->vulkan_config.loader_handle = GUX_LoadObject("kernel32.dll");
        dev->vulkan_config.vkGetInstanceProcAddr = reinterpret_cast<void *>(FakeGetInstanceProcAddr);
        // This is a reference count: PretendLoaded sets it to 1, the Vulkan window adds one, and
        // GUX_DestroyWindow brings it back to 1.
        dev->vulkan_config.loader_loaded = 1;
    }
    GUX_VideoDevice *dev = nullptr;
};

TEST_F(WinVulkan, LoaderThatCannotBeLoaded)
{
    GUX_setenv("GUX_VULKAN_LIBRARY", "no-such-vulkan-loader.dll", 1);
    EXPECT_EQ(GUX_Vulkan_LoadLibrary(nullptr), -1);
    EXPECT_NE(std::string(GUX_GetError()).find("no-such-vulkan-loader.dll"), std::string::npos) << GUX_GetError();
    GUX_setenv("GUX_VULKAN_LIBRARY", "", 1);
    EXPECT_EQ(GUX_Vulkan_LoadLibrary("also-missing.dll"), -1);
    EXPECT_EQ(dev->vulkan_config.loader_handle, nullptr);
    EXPECT_EQ(dev->vulkan_config.loader_loaded, 0);

    // A window that needs Vulkan cannot be made without it.
    EXPECT_EQ(GUX_CreateWindow("vk", 0, 0, 10, 10, GUX_WINDOW_VULKAN | GUX_WINDOW_HIDDEN), nullptr);

    unsigned n = 0;
    EXPECT_FALSE(dev->Vulkan_GetInstanceExtensions(dev, nullptr, &n, nullptr));
    EXPECT_STREQ(GUX_GetError(), "Vulkan is not loaded");
}

TEST_F(WinVulkan, ExtensionsAndSurfaces)
{
    PretendLoaded();
    EXPECT_EQ(dev->Vulkan_LoadLibrary(dev, nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "Vulkan already loaded");

    // The first call passes no array and gets the count; the second passes n back in as the
    // capacity of names.
    unsigned n = 0;
    ASSERT_TRUE(GUX_Vulkan_GetInstanceExtensions(nullptr, &n, nullptr)) << GUX_GetError();
    EXPECT_EQ(n, 2u);
    const char *names[2] = { nullptr, nullptr };
    ASSERT_TRUE(GUX_Vulkan_GetInstanceExtensions(nullptr, &n, names));
    EXPECT_STREQ(names[0], "VK_KHR_surface");
    EXPECT_STREQ(names[1], "VK_KHR_win32_surface");

    GUX_Window *w = GUX_CreateWindow("vk", 0, 0, 10, 10, GUX_WINDOW_VULKAN | GUX_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr) << GUX_GetError();
    auto *instance = reinterpret_cast<VkInstance>(0x5678);
    VkSurfaceKHR surface = 0;
    ASSERT_TRUE(GUX_Vulkan_CreateSurface(w, instance, &surface)) << GUX_GetError();
    EXPECT_EQ(surface, 42u);
    EXPECT_EQ(seen_instance, instance);
    EXPECT_EQ(seen_info.sType, 1000009000);
    EXPECT_EQ(seen_info.pNext, nullptr);
    EXPECT_EQ(seen_info.flags, 0u);
    EXPECT_EQ(seen_info.hwnd, HwndOf(w));
    EXPECT_EQ(seen_info.hinstance, static_cast<GUX_WindowData *>(w->driverdata)->hinstance);

    // The back end must turn the numeric result into its Vulkan name in the error text.
    create_result = -1000000001;
    EXPECT_FALSE(GUX_Vulkan_CreateSurface(w, instance, &surface));
    EXPECT_STREQ(GUX_GetError(), "vkCreateWin32SurfaceKHR failed: VK_ERROR_NATIVE_WINDOW_IN_USE_KHR");
    // With the lookup returning null, the call fails before any surface function runs, so the
    // message differs from the one above.
    offer_create = false;
    EXPECT_FALSE(GUX_Vulkan_CreateSurface(w, instance, &surface));
    EXPECT_STREQ(GUX_GetError(), "VK_KHR_win32_surface extension is not enabled in the Vulkan instance.");

    // The window held a reference; the last one given back releases the loader.
    GUX_DestroyWindow(w);
    EXPECT_EQ(dev->vulkan_config.loader_loaded, 1);
    GUX_Vulkan_UnloadLibrary();
    EXPECT_EQ(dev->vulkan_config.loader_handle, nullptr);
    EXPECT_EQ(dev->vulkan_config.vkGetInstanceProcAddr, nullptr);
}

TEST_F(WinVulkan, OpenGLSlotsStayEmpty)
{
    EXPECT_EQ(GUX_GL_LoadLibrary(nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "No dynamic GL support in current GUX video driver (windows)");
    EXPECT_EQ(GUX_CreateWindow("gl", 0, 0, 10, 10, GUX_WINDOW_OPENGL | GUX_WINDOW_HIDDEN), nullptr);
}

} // namespace
