/* GUX_keyboard_c.h: the keyboard state's entry points for the platform layer and the video core. */
#ifndef GUX_keyboard_c_h_
#define GUX_keyboard_c_h_

#include "GUX_internal.h"

/* Loads the default keymap; 0. */
int GUX_KeyboardInit(void);
void GUX_KeyboardQuit(void);

/* Copies the GUX_NUM_SCANCODES default key codes out. */
void GUX_GetDefaultKeymap(GUX_Keycode *keymap);
/* Installs length key codes from scancode start (nothing when the range does not fit); the
   digit row keeps reporting digits whatever the layout says. */
void GUX_SetKeymap(int start, GUX_Keycode *keys, int length);
/* Keeps the pointer, not a copy; a null name removes the scancode's name. */
void GUX_SetScancodeName(GUX_Scancode scancode, const char *name);

/* Releases every pressed key, lowest scancode first, with a key-up event for each. */
void GUX_ResetKeyboard(void);
void GUX_SetKeyboardFocus(GUX_Window *window);

/* Each returns 1 when an event was queued and 0 otherwise. */
int GUX_SendKeyboardKey(Uint8 state, GUX_Scancode scancode);
int GUX_SendKeyboardText(const char *text);
int GUX_SendEditingText(const char *text, int start, int length);

/* Sets (toggle true) or clears the given modifier bits; no event. */
void GUX_ToggleModState(const GUX_Keymod modstate, const GUX_bool toggle);

/* Writes the 1- to 6-byte UTF-8 form of ch (no terminator); returns the end of what it wrote. */
char *GUX_UCS4ToUTF8(Uint32 ch, char *dst);

#endif /* GUX_keyboard_c_h_ */
