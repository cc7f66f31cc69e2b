/* GUX_windowsime.h: input-method support: IMM32 composition messages and the TSF UI-less sinks. */
#ifndef GUX_windowsime_h_
#define GUX_windowsime_h_

#include "video/windows/GUX_windowsvideo.h"

/* Every IMM32 and layout call the IME code makes goes through this table. It starts out
   pointing at the system; a test build replaces entries to feed canned compositions,
   candidate and reading strings, since no input method runs under Wine. */
typedef struct WIN_IMEApi
{
    HIMC(WINAPI *ImmGetContext)(HWND hwnd);
    BOOL(WINAPI *ImmReleaseContext)(HWND hwnd, HIMC himc);
    HIMC(WINAPI *ImmAssociateContext)(HWND hwnd, HIMC himc);
    LONG(WINAPI *ImmGetCompositionStringW)(HIMC himc, DWORD index, LPVOID buf, DWORD buflen);
    BOOL(WINAPI *ImmSetCompositionStringW)(HIMC himc, DWORD index, LPVOID comp, DWORD complen, LPVOID read,
                                          DWORD readlen);
    BOOL(WINAPI *ImmNotifyIME)(HIMC himc, DWORD action, DWORD index, DWORD value);
    BOOL(WINAPI *ImmSetCompositionWindow)(HIMC himc, LPCOMPOSITIONFORM form);
    UINT(WINAPI *ImmGetIMEFileNameA)(HKL hkl, LPSTR buf, UINT buflen);
    HKL(WINAPI *GetKeyboardLayout)(DWORD thread);
    /* The file version of an IME file (VS_FIXEDFILEINFO's FileVersionMS and LS); FALSE when
       it cannot be read. */
    BOOL (*GetFileVersion)(const char *file, DWORD *ms, DWORD *ls);
    /* Layout queries for the keymap (MapVirtualKeyW). */
    UINT(WINAPI *MapVirtualKeyW)(UINT code, UINT maptype);
} WIN_IMEApi;

extern WIN_IMEApi WIN_ime_api;
/* Puts the system's entry points back into WIN_ime_api. */
void WIN_ResetIMEApi(void);

/* The input context as imm32.dll hands it out from ImmLockIMC (mingw-w64 does not describe it). */
typedef struct WIN_INPUTCONTEXT
{
    HWND hWnd;
    BOOL fOpen;
    POINT ptStatusWndPos;
    POINT ptSoftKbdPos;
    DWORD fdwConversion;
    DWORD fdwSentence;
    LOGFONTW lfFont;
    COMPOSITIONFORM cfCompForm;
    CANDIDATEFORM cfCandForm[4];
    HIMCC hCompStr;
    HIMCC hCandInfo;
    HIMCC hGuideLine;
    HIMCC hPrivate;
    DWORD dwNumMsgBuf;
    HIMCC hMsgBuf;
    DWORD fdwInit;
    DWORD dwReserve[3];
} WIN_INPUTCONTEXT;

/* Returns true when the message is consumed (the window procedure then returns 0 at once). It
   may change *lParam; the window procedure passes the changed value on. */
GUX_bool IME_HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM *lParam, GUX_VideoData *videodata);

/* The steps the keyboard side drives. */
void IME_Init(GUX_VideoData *videodata, HWND hwnd);
void IME_Enable(GUX_VideoData *videodata, HWND hwnd);
void IME_Disable(GUX_VideoData *videodata, HWND hwnd);
void IME_Quit(GUX_VideoData *videodata);
void IME_ClearComposition(GUX_VideoData *videodata);
/* Resets the input-method fields of the driver record to "not set up". */
void IME_ResetState(GUX_VideoData *videodata);
/* The recognised legacy IME's id (index 0) or its file version's low part (index 1); 0 for
   any other IME. Cached per keyboard layout. */
DWORD IME_GetId(GUX_VideoData *videodata, UINT uIndex);
/* Forgets the cached IME recognition (the next IME_GetId asks again). */
void IME_ForgetId(void);

/* The library's TSF sink objects (count 1; the last Release frees them), made here so that a
   test can drive them as TSF would. */
struct TSFSink *TSFSink_CreateUIElementSink(GUX_VideoData *videodata);
struct TSFSink *TSFSink_CreateIPPASink(GUX_VideoData *videodata);

#endif /* GUX_windowsime_h_ */
