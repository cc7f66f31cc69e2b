/* GUX_windowsvideo.h: the Windows video driver's record, its process-wide flags and its device entry points. */
#ifndef GUX_windowsvideo_h_
#define GUX_windowsvideo_h_

#include "GUX_internal.h"
#include "video/GUX_sysvideo.h"
#include "core/windows/GUX_windows.h"

#include <windows.h>
#include <imm.h>

/* Touch input entry points of USER32.DLL, looked up at run time (absent before Windows 7). */
typedef BOOL(WINAPI *GUX_CloseTouchInputHandleFn)(HTOUCHINPUT hTouchInput);
typedef BOOL(WINAPI *GUX_GetTouchInputInfoFn)(HTOUCHINPUT hTouchInput, UINT cInputs, PTOUCHINPUT pInputs, int cbSize);
typedef BOOL(WINAPI *GUX_RegisterTouchWindowFn)(HWND hWnd, ULONG ulFlags);
/* SHCORE.DLL's per-monitor DPI query (Windows 8.1 and later); the type argument is MONITOR_DPI_TYPE. */
typedef HRESULT(WINAPI *GUX_GetDpiForMonitorFn)(HMONITOR hmonitor, int dpiType, UINT *dpiX, UINT *dpiY);

/* Entry points of an IME's own file and of imm32.dll's context locking. The locking functions
   hand out the system's INPUTCONTEXT, which mingw-w64's headers do not describe: it is kept
   untyped here. */
typedef UINT(WINAPI *GUX_GetReadingStringFn)(HIMC himc, UINT uReadingBufLen, LPWSTR lpwReadingBuf, PINT pnErrorIndex,
                                            BOOL *pfIsVertical, PUINT puMaxReadingLen);
typedef BOOL(WINAPI *GUX_ShowReadingWindowFn)(HIMC himc, BOOL bShow);
typedef void *(WINAPI *GUX_ImmLockIMCFn)(HIMC himc);
typedef BOOL(WINAPI *GUX_ImmUnlockIMCFn)(HIMC himc);
typedef LPVOID(WINAPI *GUX_ImmLockIMCCFn)(HIMCC himcc);
typedef BOOL(WINAPI *GUX_ImmUnlockIMCCFn)(HIMCC himcc);

struct ITfThreadMgr;
struct ITfThreadMgrEx;
struct TSFSink; /* the library's COM sink object, defined with the IME code */

/* The length of the IME composition and reading buffers, in UTF-16 units with the terminator. */
#define GUX_IME_COMPOSITION_LEN 32
#define GUX_IME_READINGSTRING_LEN 16

/* The device's driverdata: one per video device. */
typedef struct GUX_VideoData
{
    DWORD clipboard_count; /* the clipboard sequence number last seen */

    void *userDLL; /* USER32.DLL loaded at run time, or null */
    GUX_CloseTouchInputHandleFn CloseTouchInputHandle;
    GUX_GetTouchInputInfoFn GetTouchInputInfo;
    GUX_RegisterTouchWindowFn RegisterTouchWindow;

    void *shcoreDLL; /* SHCORE.DLL, or null */
    GUX_GetDpiForMonitorFn GetDpiForMonitor;

    /* Input-method state (the keyboard and IME code owns it). */
    GUX_bool ime_com_initialized;
    struct ITfThreadMgr *ime_threadmgr;
    GUX_bool ime_initialized;
    GUX_bool ime_enabled;
    GUX_bool ime_available;
    HWND ime_hwnd_main;
    HWND ime_hwnd_current;
    HIMC ime_himc;

    WCHAR ime_composition[GUX_IME_COMPOSITION_LEN];
    WCHAR ime_readingstring[GUX_IME_READINGSTRING_LEN];
    int ime_cursor;

    Uint32 ime_candref;

    HKL ime_hkl;
    void *ime_himm32;
    GUX_GetReadingStringFn GetReadingString;
    GUX_ShowReadingWindowFn ShowReadingWindow;
    GUX_ImmLockIMCFn ImmLockIMC;
    GUX_ImmUnlockIMCFn ImmUnlockIMC;
    GUX_ImmLockIMCCFn ImmLockIMCC;
    GUX_ImmUnlockIMCCFn ImmUnlockIMCC;

    GUX_bool ime_uiless;
    struct ITfThreadMgrEx *ime_threadmgrex;
    DWORD ime_uielemsinkcookie; /* (DWORD)-1 when not advised */
    DWORD ime_alpnsinkcookie;   /* (DWORD)-1 when not advised */
    struct TSFSink *ime_uielemsink;
    struct TSFSink *ime_ippasink;
} GUX_VideoData;

/* Process-wide flags that follow hints (both true until a hint turns them off):
   "GUX_WINDOWS_ENABLE_MESSAGELOOP" and "GUX_WINDOW_FRAME_USABLE_WHILE_CURSOR_HIDDEN". */
extern GUX_bool g_WindowsEnableMessageLoop;
extern GUX_bool g_WindowFrameUsableWhileCursorHidden;

/* The driver table entry: "windows". */
int WIN_Available(void);
GUX_VideoDevice *WIN_CreateDevice(int devindex);

/* Driver start and stop, screen saver. */
int WIN_VideoInit(GUX_VideoDevice *_this);
void WIN_VideoQuit(GUX_VideoDevice *_this);
void WIN_SuspendScreenSaver(GUX_VideoDevice *_this);

/* The device's driver record, or null when the running driver is not this one. */
GUX_VideoData *WIN_GetVideoData(GUX_VideoDevice *_this);

#endif /* GUX_windowsvideo_h_ */
