/* GUX_keyboard.h: keyboard state, key naming in both directions, and text-input control. */
#ifndef GUX_keyboard_h_
#define GUX_keyboard_h_

#include "GUX_stdinc.h"
#include "GUX_scancode.h"
#include "GUX_keycode.h"
#include "GUX_rect.h"
#include "GUX_video.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GUX_Keysym
{
    GUX_Scancode scancode;
    GUX_Keycode sym;
    Uint16 mod; /* GUX_Keymod bits */
    Uint32 unused;
} GUX_Keysym;

extern GUX_DECLSPEC GUX_Window * GUXCALL GUX_GetKeyboardFocus(void);
/* The live key array indexed by scancode (GUX_NUM_SCANCODES entries), owned by the library:
   it changes as events are pumped and must not be freed. */
extern GUX_DECLSPEC const Uint8 * GUXCALL GUX_GetKeyboardState(int *numkeys);
extern GUX_DECLSPEC GUX_Keymod GUXCALL GUX_GetModState(void);
extern GUX_DECLSPEC void GUXCALL GUX_SetModState(GUX_Keymod modstate);
extern GUX_DECLSPEC GUX_Keycode GUXCALL GUX_GetKeyFromScancode(GUX_Scancode scancode);
extern GUX_DECLSPEC GUX_Scancode GUXCALL GUX_GetScancodeFromKey(GUX_Keycode key);
/* Never null: "" for a scancode without a name. */
extern GUX_DECLSPEC const char * GUXCALL GUX_GetScancodeName(GUX_Scancode scancode);
extern GUX_DECLSPEC GUX_Scancode GUXCALL GUX_GetScancodeFromName(const char *name);
/* For character keys the text lives in one shared buffer that the next call overwrites. */
extern GUX_DECLSPEC const char * GUXCALL GUX_GetKeyName(GUX_Keycode key);
extern GUX_DECLSPEC GUX_Keycode GUXCALL GUX_GetKeyFromName(const char *name);
extern GUX_DECLSPEC void GUXCALL GUX_StartTextInput(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_IsTextInputActive(void);
extern GUX_DECLSPEC void GUXCALL GUX_StopTextInput(void);
extern GUX_DECLSPEC void GUXCALL GUX_SetTextInputRect(GUX_Rect *rect);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasScreenKeyboardSupport(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_IsScreenKeyboardShown(GUX_Window *window);

#ifdef __cplusplus
}
#endif

#endif /* GUX_keyboard_h_ */
