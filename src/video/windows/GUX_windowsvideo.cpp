/* GUX_windowsvideo.cpp: the Windows video driver's device: its operations, start and stop, screen saver and adapter queries. */
#include "GUX_internal.h"
#include "GUX_main.h"
#include "GUX_system.h"
#include "video/windows/GUX_windowsvideo.h"
#include "video/windows/GUX_windowsclipboard.h"
#include "video/windows/GUX_windowsevents.h"
#include "video/windows/GUX_windowsframebuffer.h"
#include "video/windows/GUX_windowskeyboard.h"
#include "video/windows/GUX_windowsmodes.h"
#include "video/windows/GUX_windowsmouse.h"
#include "video/windows/GUX_windowsopengl.h"
#include "video/windows/GUX_windowsshape.h"
#include "video/windows/GUX_windowsvulkan.h"
#include "video/windows/GUX_windowswindow.h"
#include "core/windows/GUX_windows_string.h"

#include <d3d9.h>
#include <dxgi.h>

// Builds the Windows driver's video device and finds which graphics adapter drives a given
// display. WINDOWS_bootstrap hands out WIN_CreateDevice, which allocates the device and its
// GUX_VideoData, looks up optional system functions and fills the operation slots; start, stop and
// release are then reached through those slots. The two flags below belong to the process rather
// than to a device, and hint callbacks write straight into them. Each adapter query loads its own
// graphics DLL for the length of one call and matches adapters to the display by device name.
GUX_bool g_WindowsEnableMessageLoop = GUX_TRUE;
GUX_bool g_WindowFrameUsableWhileCursorHidden = GUX_TRUE;

namespace {

/* A flag follows its hint: on unless the value begins with "0". */
void GUXCALL UpdateFlagHint(void *userdata, const char *name, const char *oldValue, const char *newValue)
{
    *static_cast<GUX_bool *>(userdata) = (!newValue || *newValue != '0') ? GUX_TRUE : GUX_FALSE;
}

// Undoes WIN_CreateDevice: the GUX_UnregisterApp call pairs with its GUX_RegisterApp. The touch
// and DPI function pointers point into the two DLLs, so nothing may call them once these are
// unloaded.
void WIN_DeleteDevice(GUX_VideoDevice *device)
{
    auto *data = static_cast<GUX_VideoData *>(device->driverdata);
    GUX_UnregisterApp();
    if (data) {
        if (data->userDLL) {
            GUX_UnloadObject(data->userDLL);
        }
        if (data->shcoreDLL) {
            GUX_UnloadObject(data->shcoreDLL);
        }
    }
    GUX_free(device->driverdata);
    GUX_free(device);
}

} // namespace

// Nothing is probed here; trouble shows up later, as a null from WIN_CreateDevice or a negative
// WIN_VideoInit.
int WIN_Available(void)
{
    return 1;
}

// Running out of memory is the one failure that returns null; a missing optional DLL only leaves
// its function pointers null. The caller releases the result through its free slot, and devindex
// plays no part.
GUX_VideoDevice *WIN_CreateDevice(int devindex)
{
    /* The class may already be registered by the application; a failure shows at window creation. */
    GUX_RegisterApp(nullptr, 0, nullptr);

    // Zeroed memory matters: a slot or function pointer that is not assigned below reads as null,
    // which is how an absent operation is recognised.
    auto *device = static_cast<GUX_VideoDevice *>(GUX_calloc(1, sizeof(GUX_VideoDevice)));
    auto *data = device ? static_cast<GUX_VideoData *>(GUX_calloc(1, sizeof(GUX_VideoData))) : nullptr;
    // One test covers both allocations, because data is also null when device could not be
    // allocated.
    if (!data) {
        GUX_free(device);
        GUX_UnregisterApp();
        GUX_OutOfMemory();
        return nullptr;
    }
    device->driverdata = data;
    // Zero from calloc could pass for a real cookie, so both sink cookies need the explicit "not
    // advised" value.
    data->ime_uielemsinkcookie = static_cast<DWORD>(-1);
    data->ime_alpnsinkcookie = static_cast<DWORD>(-1);

    // The touch functions are looked up by name rather than imported, so the program still starts
    // on a system whose USER32.DLL lacks them. Users must test each pointer before calling it.
    data->userDLL = GUX_LoadObject("USER32.DLL");
    if (data->userDLL) {
        data->CloseTouchInputHandle = reinterpret_cast<GUX_CloseTouchInputHandleFn>(
            GUX_LoadFunction(data->userDLL, "CloseTouchInputHandle"));
        data->GetTouchInputInfo =
            reinterpret_cast<GUX_GetTouchInputInfoFn>(GUX_LoadFunction(data->userDLL, "GetTouchInputInfo"));
        data->RegisterTouchWindow =
            reinterpret_cast<GUX_RegisterTouchWindowFn>(GUX_LoadFunction(data->userDLL, "RegisterTouchWindow"));
    } else {
        // The device works without this DLL, so the load error is dropped rather than left for a
        // later error query to report.
        GUX_ClearError();
    }
    data->shcoreDLL = GUX_LoadObject("SHCORE.DLL");
    if (data->shcoreDLL) {
        data->GetDpiForMonitor =
            reinterpret_cast<GUX_GetDpiForMonitorFn>(GUX_LoadFunction(data->shcoreDLL, "GetDpiForMonitor"));
    } else {
        GUX_ClearError();
    }

    /* Displays and modes. */
    device->VideoInit = WIN_VideoInit;
    device->VideoQuit = WIN_VideoQuit;
    device->GetDisplayBounds = WIN_GetDisplayBounds;
    device->GetDisplayUsableBounds = WIN_GetDisplayUsableBounds;
    device->GetDisplayDPI = WIN_GetDisplayDPI;
    device->GetDisplayModes = WIN_GetDisplayModes;
    device->SetDisplayMode = WIN_SetDisplayMode;

    /* Windows. */
    device->CreateGUXWindow = WIN_CreateWindow;
    device->CreateGUXWindowFrom = WIN_CreateWindowFrom;
    device->SetWindowTitle = WIN_SetWindowTitle;
    device->SetWindowIcon = WIN_SetWindowIcon;
    device->SetWindowPosition = WIN_SetWindowPosition;
    device->SetWindowSize = WIN_SetWindowSize;
    device->GetWindowBordersSize = WIN_GetWindowBordersSize;
    device->SetWindowOpacity = WIN_SetWindowOpacity;
    device->ShowWindow = WIN_ShowWindow;
    device->HideWindow = WIN_HideWindow;
    device->RaiseWindow = WIN_RaiseWindow;
    device->MaximizeWindow = WIN_MaximizeWindow;
    device->MinimizeWindow = WIN_MinimizeWindow;
    device->RestoreWindow = WIN_RestoreWindow;
    device->SetWindowBordered = WIN_SetWindowBordered;
    device->SetWindowResizable = WIN_SetWindowResizable;
    device->SetWindowFullscreen = WIN_SetWindowFullscreen;
    device->SetWindowGammaRamp = WIN_SetWindowGammaRamp;
    device->GetWindowGammaRamp = WIN_GetWindowGammaRamp;
    device->SetWindowGrab = WIN_SetWindowGrab;
    device->DestroyWindow = WIN_DestroyWindow;
    device->GetWindowWMInfo = WIN_GetWindowWMInfo;
    device->OnWindowEnter = WIN_OnWindowEnter;
    device->SetWindowHitTest = WIN_SetWindowHitTest;
    device->AcceptDragAndDrop = WIN_AcceptDragAndDrop;

    /* Shaped windows. */
    device->shape_driver.CreateShaper = WIN_CreateShaper;
    device->shape_driver.SetWindowShape = WIN_SetWindowShape;
    device->shape_driver.ResizeWindowShape = WIN_ResizeWindowShape;

    /* Framebuffer. */
    device->CreateWindowFramebuffer = WIN_CreateWindowFramebuffer;
    device->UpdateWindowFramebuffer = WIN_UpdateWindowFramebuffer;
    device->DestroyWindowFramebuffer = WIN_DestroyWindowFramebuffer;

    /* Vulkan through the system's loader; no OpenGL context back end is built in, so the GL
       slots stay empty and the core reports that. */
    device->Vulkan_LoadLibrary = WIN_Vulkan_LoadLibrary;
    device->Vulkan_UnloadLibrary = WIN_Vulkan_UnloadLibrary;
    device->Vulkan_GetInstanceExtensions = WIN_Vulkan_GetInstanceExtensions;
    device->Vulkan_CreateSurface = WIN_Vulkan_CreateSurface;

    /* Events, screen saver, text input. */
    device->PumpEvents = WIN_PumpEvents;
    device->SuspendScreenSaver = WIN_SuspendScreenSaver;
    device->StartTextInput = WIN_StartTextInput;
    device->StopTextInput = WIN_StopTextInput;
    device->SetTextInputRect = WIN_SetTextInputRect;

    /* Clipboard. */
    device->SetClipboardText = WIN_SetClipboardText;
    device->GetClipboardText = WIN_GetClipboardText;
    device->HasClipboardText = WIN_HasClipboardText;

    // The device must be released through this slot, since WIN_DeleteDevice also unloads the DLLs
    // and frees the driver record.
    device->free = WIN_DeleteDevice;
    return device;
}

// WIN_GetVideoData compares the device's name with this same "windows" text, so the two must
// change together.
VideoBootStrap WINDOWS_bootstrap = {
    "windows", "GUX Windows video driver", WIN_Available, WIN_CreateDevice,
};

// Modes come first because theirs is the only step checked for failure: on -1 neither the keyboard
// nor the mouse has been started.
int WIN_VideoInit(GUX_VideoDevice *_this)
{
    if (WIN_InitModes(_this) < 0) {
        return -1;
    }
    WIN_InitKeyboard(_this);
    WIN_InitMouse(_this);

    /* Adding a watch runs it once with the current value. */
    GUX_AddHintCallback("GUX_WINDOWS_ENABLE_MESSAGELOOP", UpdateFlagHint, &g_WindowsEnableMessageLoop);
    // The flag's address travels as userdata, so one callback serves both hints. An unset hint or
    // "1" gives true, "0" gives false.
    GUX_AddHintCallback("GUX_WINDOW_FRAME_USABLE_WHILE_CURSOR_HIDDEN", UpdateFlagHint,
                        &g_WindowFrameUsableWhileCursorHidden);
    return 0;
}

// Stops what WIN_VideoInit started but keeps the driver record and its DLLs, which last until
// WIN_DeleteDevice.
void WIN_VideoQuit(GUX_VideoDevice *_this)
{
    WIN_QuitModes(_this);
    WIN_QuitKeyboard(_this);
    WIN_QuitMouse(_this);
}

void WIN_SuspendScreenSaver(GUX_VideoDevice *_this)
{
    // ES_CONTINUOUS makes the request last until the next such call; without it the display's idle
    // timer would be reset just once. ES_CONTINUOUS alone withdraws the request. The state belongs
    // to the calling thread, so suspending and resuming must happen on the same one.
    if (_this->suspend_screensaver) {
        SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    } else {
        SetThreadExecutionState(ES_CONTINUOUS);
    }
}

// The name is checked before the cast because another driver's driverdata would have a different
// layout. Callers have to handle null.
GUX_VideoData *WIN_GetVideoData(GUX_VideoDevice *_this)
{
    if (!_this || !_this->name || GUX_strcmp(_this->name, "windows") != 0) {
        return nullptr;
    }
    return static_cast<GUX_VideoData *>(_this->driverdata);
}

/* ---------------------------------------------------------------- adapter queries */

namespace {

// Types for the two exports fetched by name. The WINAPI convention must match the DLL's, or a
// 32-bit call would unbalance the stack.
typedef IDirect3D9 *(WINAPI *Direct3DCreate9Fn)(UINT SDKVersion);
typedef HRESULT(WINAPI *CreateDXGIFactoryFn)(REFIID riid, void **ppFactory);

/* The display's device name in UTF-8, or null (error set) for an unknown display. */
char *DisplayDeviceName(int displayIndex)
{
    const auto *data = static_cast<const GUX_DisplayData *>(GUX_GetDisplayDriverData(displayIndex));
    if (!data) {
        GUX_SetError("Invalid display index");
        return nullptr;
    }
    // The converted copy belongs to the caller, who releases it with GUX_free.
    char *name = WIN_StringToUTF8(data->DeviceName);
    if (!name) {
        GUX_OutOfMemory();
    }
    return name;
}

} // namespace

// Returns 0 when Direct3D cannot be started or no adapter carries the display's name, and -1 when
// the display's name cannot be obtained.
int GUX_Direct3D9GetAdapterIndex(int displayIndex)
{
    void *dll = GUX_LoadObject("D3D9.DLL");
    // Each step yields null if the one before it failed, so the single test of d3d covers a
    // missing DLL, a missing export and a failed creation.
    auto create = dll ? reinterpret_cast<Direct3DCreate9Fn>(GUX_LoadFunction(dll, "Direct3DCreate9")) : nullptr;
    IDirect3D9 *d3d = create ? create(D3D_SDK_VERSION) : nullptr;
    if (!d3d) {
        if (dll) {
            GUX_UnloadObject(dll);
        }
        GUX_SetError("Unable to create Direct3D interface");
        return 0; /* the default adapter */
    }

    int adapter = -1;
    char *name = DisplayDeviceName(displayIndex);
    if (name) {
        adapter = 0;
        const UINT count = d3d->GetAdapterCount();
        for (UINT i = 0; i < count; ++i) {
            D3DADAPTER_IDENTIFIER9 id;
            // Direct3D 9 reports the device name as a narrow string, hence the comparison with the
            // converted UTF-8 name. An adapter that cannot be queried is skipped.
            if (SUCCEEDED(d3d->GetAdapterIdentifier(i, 0, &id)) && GUX_strcmp(id.DeviceName, name) == 0) {
                adapter = static_cast<int>(i);
                break;
            }
        }
        GUX_free(name);
    }
    // The interface's code lives in the DLL, so it has to be released before the DLL is unloaded.
    d3d->Release();
    GUX_UnloadObject(dll);
    return adapter;
}

// Both indices are -1 unless a match is found. A display that no output matches gives GUX_FALSE
// with no error set here.
GUX_bool GUX_DXGIGetOutputInfo(int displayIndex, int *adapterIndex, int *outputIndex)
{
    if (!adapterIndex) {
        GUX_InvalidParamError("adapterIndex");
        return GUX_FALSE;
    }
    if (!outputIndex) {
        GUX_InvalidParamError("outputIndex");
        return GUX_FALSE;
    }
    *adapterIndex = -1;
    *outputIndex = -1;

    char *name = DisplayDeviceName(displayIndex);
    if (!name) {
        return GUX_FALSE;
    }

    void *dll = GUX_LoadObject("DXGI.DLL");
    auto create = dll ? reinterpret_cast<CreateDXGIFactoryFn>(GUX_LoadFunction(dll, "CreateDXGIFactory")) : nullptr;
    IDXGIFactory *factory = nullptr;
    // The name is already held at this point, so this exit must free it as well as the DLL.
    if (!create || FAILED(create(__uuidof(IDXGIFactory), reinterpret_cast<void **>(&factory))) || !factory) {
        if (dll) {
            GUX_UnloadObject(dll);
        }
        GUX_free(name);
        GUX_SetError("Unable to create DXGI interface");
        return GUX_FALSE;
    }

    GUX_bool found = GUX_FALSE;
    IDXGIAdapter *adapter = nullptr;
    // Testing found first stops the loop before another adapter is acquired. Enumeration fails
    // past the last adapter, which ends the search. If output 0 of adapter 1 matches, the results
    // are 1 and 0, and a reaches 2 without a further EnumAdapters call.
    for (UINT a = 0; !found && SUCCEEDED(factory->EnumAdapters(a, &adapter)); ++a) {
        IDXGIOutput *output = nullptr;
        for (UINT o = 0; !found && SUCCEEDED(adapter->EnumOutputs(o, &output)); ++o) {
            DXGI_OUTPUT_DESC desc;
            if (SUCCEEDED(output->GetDesc(&desc))) {
                char *outname = WIN_StringToUTF8(desc.DeviceName);
                if (outname && GUX_strcmp(outname, name) == 0) {
                    *adapterIndex = static_cast<int>(a);
                    *outputIndex = static_cast<int>(o);
                    found = GUX_TRUE;
                }
                GUX_free(outname);
            }
            // Every successful EnumOutputs hands over a reference, so the output is released
            // whether or not it matched.
            output->Release();
        }
        adapter->Release();
    }
    factory->Release();
    GUX_UnloadObject(dll);
    GUX_free(name);
    return found;
}
