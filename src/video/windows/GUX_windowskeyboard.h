/* GUX_windowskeyboard.h: the Windows driver's keyboard side: keymap from the active layout, lock keys, dead keys and text input. */
#ifndef GUX_windowskeyboard_h_
#define GUX_windowskeyboard_h_

#include "video/windows/GUX_windowsvideo.h"

/* Driver start and stop (from WIN_VideoInit / WIN_VideoQuit). */
void WIN_InitKeyboard(GUX_VideoDevice *_this);
void WIN_QuitKeyboard(GUX_VideoDevice *_this);

/* Rebuilds the keymap from the thread's keyboard layout (also on WM_INPUTLANGCHANGE). */
void WIN_UpdateKeymap(void);
/* Consumes a pending dead key so that the next key press starts clean. */
void WIN_ResetDeadKeys(void);

/* The driver's text-input operations. */
void WIN_StartTextInput(GUX_VideoDevice *_this);
void WIN_StopTextInput(GUX_VideoDevice *_this);
void WIN_SetTextInputRect(GUX_VideoDevice *_this, GUX_Rect *rect);

/* Starts COM on the calling thread (apartment-threaded, multithreaded when the thread already
   chose that); a thread that already had COM reports S_OK. Balance a success with
   CoUninitialize. */
HRESULT WIN_CoInitialize(void);

#endif /* GUX_windowskeyboard_h_ */
