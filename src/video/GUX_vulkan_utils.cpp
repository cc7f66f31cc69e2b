/* GUX_vulkan_utils.cpp: helpers for the Vulkan back ends: result names, the loader's extension list, copying names out. */
#include "GUX_internal.h"
#include "video/GUX_video_gl_c.h"

namespace {

// One table row: a numeric result code and the string literal reported for it.
struct ResultName
{
    VkResult result;
    const char *name;
};

// The lookup scans this table from the front and stops at the first match. Each code appears once,
// so the order of rows has no effect on the answer.
constexpr ResultName kResultNames[] = {
    { 0, "VK_SUCCESS" },
    { 1, "VK_NOT_READY" },
    { 2, "VK_TIMEOUT" },
    { 3, "VK_EVENT_SET" },
    { 4, "VK_EVENT_RESET" },
    { 5, "VK_INCOMPLETE" },
    { -1, "VK_ERROR_OUT_OF_HOST_MEMORY" },
    { -2, "VK_ERROR_OUT_OF_DEVICE_MEMORY" },
    { -3, "VK_ERROR_INITIALIZATION_FAILED" },
    { -4, "VK_ERROR_DEVICE_LOST" },
    { -5, "VK_ERROR_MEMORY_MAP_FAILED" },
    { -6, "VK_ERROR_LAYER_NOT_PRESENT" },
    { -7, "VK_ERROR_EXTENSION_NOT_PRESENT" },
    { -8, "VK_ERROR_FEATURE_NOT_PRESENT" },
    { -9, "VK_ERROR_INCOMPATIBLE_DRIVER" },
    { -10, "VK_ERROR_TOO_MANY_OBJECTS" },
    { -11, "VK_ERROR_FORMAT_NOT_SUPPORTED" },
    { -12, "VK_ERROR_FRAGMENTED_POOL" },
    { -1000000000, "VK_ERROR_SURFACE_LOST_KHR" },
    { -1000000001, "VK_ERROR_NATIVE_WINDOW_IN_USE_KHR" },
    { 1000001003, "VK_SUBOPTIMAL_KHR" },
    { -1000001004, "VK_ERROR_OUT_OF_DATE_KHR" },
    { -1000003001, "VK_ERROR_INCOMPATIBLE_DISPLAY_KHR" },
    { -1000011001, "VK_ERROR_VALIDATION_FAILED_EXT" },
    { -1000012000, "VK_ERROR_INVALID_SHADER_NV" },
    { -1000069000, "VK_ERROR_OUT_OF_POOL_MEMORY_KHR" },
};

constexpr VkResult kIncompatibleDriver = -9;

// Only records the error text. The caller still has to release what it holds and return null.
void EnumerationFailed(VkResult result)
{
    if (result == kIncompatibleDriver) {
        // The first two %s take fixed pieces of the sentence, so result -9 ends in "returned
        // VK_ERROR_INCOMPATIBLE_DRIVER(-9)".
        GUX_SetError("You probably don't have a working Vulkan driver installed. %s %s %s(%d)",
                     "Getting Vulkan extensions failed:", "vkEnumerateInstanceExtensionProperties returned",
                     GUX_Vulkan_GetResultString(result), (int)result);
    } else {
        GUX_SetError("Getting Vulkan extensions failed: vkEnumerateInstanceExtensionProperties returned %s(%d)",
                     GUX_Vulkan_GetResultString(result), (int)result);
    }
}

} // namespace

// Returns a string literal, which the caller must not free. For codes outside the table the sign
// decides: -13 gives "VK_ERROR_<Unknown>", 6 gives "VK_<Unknown>".
const char *GUX_Vulkan_GetResultString(VkResult result)
{
    for (const ResultName &entry : kResultNames) {
        if (entry.result == result) {
            return entry.name;
        }
    }
    return result < 0 ? "VK_ERROR_<Unknown>" : "VK_<Unknown>";
}

VkExtensionProperties *GUX_Vulkan_CreateInstanceExtensionsList(GUX_PFN_vkEnumerateInstanceExtensionProperties enumerate,
                                                               Uint32 *extensionCount)
{
    Uint32 count = 0;
    // With a null array the call only reports how many records exist, which sizes the allocation
    // below.
    VkResult result = enumerate(nullptr, &count, nullptr);
    if (result != 0) {
        EnumerationFailed(result);
        return nullptr;
    }
    // A count of 0 still allocates one record, so a null return can only mean failure.
    auto *list = static_cast<VkExtensionProperties *>(GUX_calloc(count ? count : 1, sizeof(VkExtensionProperties)));
    if (!list) {
        GUX_OutOfMemory();
        return nullptr;
    }
    /* The loader fills at most count records and lowers count to what it wrote. */
    result = enumerate(nullptr, &count, list);
    // Any nonzero result counts as failure, including the positive VK_INCOMPLETE (5) that the
    // loader returns when the list has outgrown the array. The caller's count is written only on
    // success.
    if (result != 0) {
        GUX_free(list);
        EnumerationFailed(result);
        return nullptr;
    }
    *extensionCount = count;
    return list;
}

// A null userNames makes this a pure count query. Otherwise *userCount is the array's capacity on
// entry and the number of names on return: with 2 names, a capacity of 4 comes back as 2, while a
// capacity of 1 fails and stays 1. Only pointers are copied, so the strings remain the back end's.
GUX_bool GUX_Vulkan_GetInstanceExtensions_Helper(unsigned *userCount, const char **userNames, unsigned nameCount,
                                                 const char *const *names)
{
    if (userNames) {
        if (*userCount < nameCount) {
            GUX_SetError("Output array for GUX_Vulkan_GetInstanceExtensions needs to be at least %d big", (int)nameCount);
            return GUX_FALSE;
        }
        for (unsigned i = 0; i < nameCount; ++i) {
            userNames[i] = names[i];
        }
    }
    *userCount = nameCount;
    return GUX_TRUE;
}
