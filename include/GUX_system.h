/* GUX_system.h: Windows-specific queries and hooks (declared on every platform). */
#ifndef GUX_system_h_
#define GUX_system_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* hWnd, message, wParam and lParam are the native HWND, UINT, WPARAM and LPARAM,
   widened so the type does not depend on the system headers. */
typedef void (GUXCALL *GUX_WindowsMessageHook)(void *userdata, void *hWnd, unsigned int message, Uint64 wParam, Sint64 lParam);

/* Sees every message the event pump takes from the queue, before it is translated and
   dispatched. A null callback removes the hook. */
extern GUX_DECLSPEC void GUXCALL GUX_SetWindowsMessageHook(GUX_WindowsMessageHook callback, void *userdata);

/* The Direct3D 9 adapter driving the display; -1 for an unknown display. */
extern GUX_DECLSPEC int GUXCALL GUX_Direct3D9GetAdapterIndex(int displayIndex);
/* The DXGI adapter and output of the display; both are -1 when not found. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_DXGIGetOutputInfo(int displayIndex, int *adapterIndex, int *outputIndex);

extern GUX_DECLSPEC GUX_bool GUXCALL GUX_IsTablet(void);

#ifdef __cplusplus
}
#endif

#endif /* GUX_system_h_ */
