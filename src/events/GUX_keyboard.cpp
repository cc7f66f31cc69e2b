/* GUX_keyboard.cpp: the keyboard state (focus, keys down, modifiers, keymap), key and text
   events, key naming in both directions, and switching text input on and off. */
#include "GUX_internal.h"

#include <array>
#include <bit>

#include "events/GUX_events_c.h"
#include "events/GUX_keyboard_c.h"
#include "events/GUX_scancode_tables.h"

namespace {

struct GUX_Keyboard
{
    GUX_Window *focus;
    Uint16 modstate;
    Uint8 keystate[GUX_NUM_SCANCODES];
    std::array<GUX_Keycode, GUX_NUM_SCANCODES> keymap;
};

/* Constant-initialised, so names and the default layout answer before anything starts. The
   record has no lock: it changes only on the pumping thread. */
GUX_Keyboard GUX_keyboard = {nullptr, 0, {}, GUX_scancode_tables::keymap};
std::array<const char *, GUX_NUM_SCANCODES> GUX_scancode_names = GUX_scancode_tables::names;

/* Filled by GUX_GetKeyName for character keys: up to six bytes of UTF-8 and the terminator. */
char GUX_key_name[8];

/* A scancode as an index, read through its bytes: callers (C code, the platform layer) may
   pass any integer, and an out-of-range enumeration value must not be loaded as one. */
unsigned GUX_ScancodeIndex(const GUX_Scancode &scancode)
{
    static_assert(sizeof(GUX_Scancode) == sizeof(unsigned));
    return std::bit_cast<unsigned>(scancode);
}

Uint16 GUX_ModifierOfKey(GUX_Keycode key)
{
    switch (key) {
    case GUXK_LCTRL: return KMOD_LCTRL;
    case GUXK_LSHIFT: return KMOD_LSHIFT;
    case GUXK_LALT: return KMOD_LALT;
    case GUXK_LGUI: return KMOD_LGUI;
    case GUXK_RCTRL: return KMOD_RCTRL;
    case GUXK_RSHIFT: return KMOD_RSHIFT;
    case GUXK_RALT: return KMOD_RALT;
    case GUXK_RGUI: return KMOD_RGUI;
    case GUXK_MODE: return KMOD_MODE;
    default: return KMOD_NONE;
    }
}

Uint32 GUX_FocusWindowID()
{
    if (!GUX_keyboard.focus || !GUX_event_hooks.window_id) {
        return 0;
    }
    return GUX_event_hooks.window_id(GUX_keyboard.focus);
}

bool GUX_TextInputEnabled()
{
    return GUX_EventState(GUX_TEXTINPUT, GUX_QUERY) == GUX_ENABLE;
}

const char *GUX_NameOfScancode(unsigned index)
{
    if (index >= GUX_NUM_SCANCODES) {
        GUX_InvalidParamError("scancode");
        return "";
    }
    const char *name = GUX_scancode_names[index];
    return name ? name : "";
}

/* The lowest scancode whose current name matches, ASCII case ignored; -1 when none. */
int GUX_FindScancodeByName(const char *name)
{
    for (int scancode = 0; scancode < GUX_NUM_SCANCODES; ++scancode) {
        const char *candidate = GUX_scancode_names[scancode];
        if (candidate && GUX_strcasecmp(candidate, name) == 0) {
            return scancode;
        }
    }
    return -1;
}

} // namespace

int GUX_KeyboardInit(void)
{
    GUX_keyboard.keymap = GUX_scancode_tables::keymap;
    return 0;
}

void GUX_KeyboardQuit(void)
{
}

void GUX_GetDefaultKeymap(GUX_Keycode *keymap)
{
    if (keymap) {
        GUX_memcpy(keymap, GUX_scancode_tables::keymap.data(), sizeof(GUX_scancode_tables::keymap));
    }
}

void GUX_SetKeymap(int start, GUX_Keycode *keys, int length)
{
    if (!keys || start < 0 || length < 0 || static_cast<Sint64>(start) + length > GUX_NUM_SCANCODES) {
        return;
    }
    GUX_memcpy(&GUX_keyboard.keymap[start], keys, sizeof(GUX_Keycode) * length);

    /* The digit row reports digits whatever the layout puts there (on AZERTY the unshifted
       characters are symbols). */
    for (int scancode = GUX_SCANCODE_1; scancode <= GUX_SCANCODE_9; ++scancode) {
        GUX_keyboard.keymap[scancode] = '1' + (scancode - GUX_SCANCODE_1);
    }
    GUX_keyboard.keymap[GUX_SCANCODE_0] = '0';
}

void GUX_SetScancodeName(GUX_Scancode scancode, const char *name)
{
    const unsigned index = GUX_ScancodeIndex(scancode);
    if (index < GUX_NUM_SCANCODES) {
        GUX_scancode_names[index] = name;
    }
}

void GUX_ResetKeyboard(void)
{
    for (int scancode = 1; scancode < GUX_NUM_SCANCODES; ++scancode) {
        if (GUX_keyboard.keystate[scancode] == GUX_PRESSED) {
            GUX_SendKeyboardKey(GUX_RELEASED, static_cast<GUX_Scancode>(scancode));
        }
    }
}

void GUX_SetKeyboardFocus(GUX_Window *window)
{
    const GUX_EventHooks &hooks = GUX_event_hooks;
    GUX_Window *old = GUX_keyboard.focus;

    if (old) {
        if (!window) {
            GUX_ResetKeyboard();
        }
        if (window != old) {
            if (hooks.window_flags && (hooks.window_flags(old) & GUX_WINDOW_MOUSE_CAPTURE)) {
                GUX_CaptureMouse(GUX_FALSE);
            }
            if (hooks.send_focus_event) {
                hooks.send_focus_event(old, GUX_FALSE);
            }
            /* The driver commits or drops its composition; text input itself stays on. */
            if (GUX_TextInputEnabled() && hooks.driver_stop_text_input) {
                hooks.driver_stop_text_input();
            }
        }
    }

    GUX_keyboard.focus = window;
    if (!window) {
        return;
    }
    if (hooks.send_focus_event) {
        hooks.send_focus_event(window, GUX_TRUE);
    }
    if (GUX_TextInputEnabled() && hooks.driver_start_text_input) {
        hooks.driver_start_text_input();
    }
}

int GUX_SendKeyboardKey(Uint8 state, GUX_Scancode scancode)
{
    const unsigned index = GUX_ScancodeIndex(scancode);
    if (index == GUX_SCANCODE_UNKNOWN || index >= GUX_NUM_SCANCODES) {
        return 0;
    }
    GUX_Keyboard &keyboard = GUX_keyboard;
    const GUX_Keycode key = keyboard.keymap[index];
    Uint8 repeat = 0;
    Uint32 type;

    if (state == GUX_PRESSED) {
        repeat = keyboard.keystate[index];
        keyboard.keystate[index] = GUX_PRESSED;
        /* Every press flips a lock key, auto-repeated ones included. */
        if (key == GUXK_CAPSLOCK) {
            keyboard.modstate ^= KMOD_CAPS;
        } else if (key == GUXK_NUMLOCKCLEAR) {
            keyboard.modstate ^= KMOD_NUM;
        } else {
            keyboard.modstate |= GUX_ModifierOfKey(key);
        }
        type = GUX_KEYDOWN;
    } else if (state == GUX_RELEASED) {
        if (keyboard.keystate[index] == GUX_RELEASED) {
            return 0; /* a release without a press produces nothing */
        }
        keyboard.keystate[index] = GUX_RELEASED;
        keyboard.modstate &= static_cast<Uint16>(~GUX_ModifierOfKey(key));
        type = GUX_KEYUP;
    } else {
        return 0;
    }

    /* The state above is kept even while the event type is off. */
    if (GUX_EventState(type, GUX_QUERY) != GUX_ENABLE) {
        return 0;
    }
    GUX_Event event;
    GUX_memset(&event, 0, sizeof(event));
    event.key.type = type;
    event.key.state = state;
    event.key.repeat = repeat;
    event.key.keysym.scancode = static_cast<GUX_Scancode>(index);
    event.key.keysym.sym = key;
    event.key.keysym.mod = keyboard.modstate;
    event.key.windowID = GUX_FocusWindowID();
    return GUX_PushEvent(&event) == 1 ? 1 : 0;
}

int GUX_SendKeyboardText(const char *text)
{
    if (!text) {
        return 0;
    }
    /* Compared as unsigned: bytes from 0x80 up start non-ASCII text, not control characters. */
    const unsigned char first = static_cast<unsigned char>(text[0]);
    if (first < 32 || first == 127) {
        return 0;
    }
    if (GUX_EventState(GUX_TEXTINPUT, GUX_QUERY) != GUX_ENABLE) {
        return 0;
    }
    GUX_Event event;
    GUX_memset(&event, 0, sizeof(event));
    event.text.type = GUX_TEXTINPUT;
    event.text.windowID = GUX_FocusWindowID();
    GUX_utf8strlcpy(event.text.text, text, sizeof(event.text.text));
    return GUX_PushEvent(&event) == 1 ? 1 : 0;
}

int GUX_SendEditingText(const char *text, int start, int length)
{
    if (!text || GUX_EventState(GUX_TEXTEDITING, GUX_QUERY) != GUX_ENABLE) {
        return 0;
    }
    GUX_Event event;
    GUX_memset(&event, 0, sizeof(event));
    event.edit.type = GUX_TEXTEDITING;
    event.edit.windowID = GUX_FocusWindowID();
    event.edit.start = start;
    event.edit.length = length;
    GUX_utf8strlcpy(event.edit.text, text, sizeof(event.edit.text));
    return GUX_PushEvent(&event) == 1 ? 1 : 0;
}

void GUX_ToggleModState(const GUX_Keymod modstate, const GUX_bool toggle)
{
    if (toggle) {
        GUX_keyboard.modstate |= static_cast<Uint16>(modstate);
    } else {
        GUX_keyboard.modstate &= static_cast<Uint16>(~modstate);
    }
}

char *GUX_UCS4ToUTF8(Uint32 ch, char *dst)
{
    auto *p = reinterpret_cast<Uint8 *>(dst);
    if (ch <= 0x7F) {
        *p++ = static_cast<Uint8>(ch);
    } else if (ch <= 0x7FF) {
        *p++ = static_cast<Uint8>(0xC0 | (ch >> 6));
        *p++ = static_cast<Uint8>(0x80 | (ch & 0x3F));
    } else if (ch <= 0xFFFF) {
        *p++ = static_cast<Uint8>(0xE0 | (ch >> 12));
        *p++ = static_cast<Uint8>(0x80 | ((ch >> 6) & 0x3F));
        *p++ = static_cast<Uint8>(0x80 | (ch & 0x3F));
    } else if (ch <= 0x1FFFFF) {
        *p++ = static_cast<Uint8>(0xF0 | (ch >> 18));
        *p++ = static_cast<Uint8>(0x80 | ((ch >> 12) & 0x3F));
        *p++ = static_cast<Uint8>(0x80 | ((ch >> 6) & 0x3F));
        *p++ = static_cast<Uint8>(0x80 | (ch & 0x3F));
    } else if (ch <= 0x3FFFFFF) {
        *p++ = static_cast<Uint8>(0xF8 | (ch >> 24));
        *p++ = static_cast<Uint8>(0x80 | ((ch >> 18) & 0x3F));
        *p++ = static_cast<Uint8>(0x80 | ((ch >> 12) & 0x3F));
        *p++ = static_cast<Uint8>(0x80 | ((ch >> 6) & 0x3F));
        *p++ = static_cast<Uint8>(0x80 | (ch & 0x3F));
    } else {
        *p++ = static_cast<Uint8>(0xFC | ((ch >> 30) & 0x01));
        *p++ = static_cast<Uint8>(0x80 | ((ch >> 24) & 0x3F));
        *p++ = static_cast<Uint8>(0x80 | ((ch >> 18) & 0x3F));
        *p++ = static_cast<Uint8>(0x80 | ((ch >> 12) & 0x3F));
        *p++ = static_cast<Uint8>(0x80 | ((ch >> 6) & 0x3F));
        *p++ = static_cast<Uint8>(0x80 | (ch & 0x3F));
    }
    return reinterpret_cast<char *>(p);
}

GUX_Window *GUX_GetKeyboardFocus(void)
{
    return GUX_keyboard.focus;
}

const Uint8 *GUX_GetKeyboardState(int *numkeys)
{
    if (numkeys) {
        *numkeys = GUX_NUM_SCANCODES;
    }
    return GUX_keyboard.keystate;
}

GUX_Keymod GUX_GetModState(void)
{
    return static_cast<GUX_Keymod>(GUX_keyboard.modstate);
}

void GUX_SetModState(GUX_Keymod modstate)
{
    GUX_keyboard.modstate = static_cast<Uint16>(modstate);
}

GUX_Keycode GUX_GetKeyFromScancode(GUX_Scancode scancode)
{
    const unsigned index = GUX_ScancodeIndex(scancode);
    if (index >= GUX_NUM_SCANCODES) {
        GUX_InvalidParamError("scancode");
        return GUXK_UNKNOWN;
    }
    return GUX_keyboard.keymap[index];
}

GUX_Scancode GUX_GetScancodeFromKey(GUX_Keycode key)
{
    for (int scancode = 0; scancode < GUX_NUM_SCANCODES; ++scancode) {
        if (GUX_keyboard.keymap[scancode] == key) {
            return static_cast<GUX_Scancode>(scancode);
        }
    }
    return GUX_SCANCODE_UNKNOWN;
}

const char *GUX_GetScancodeName(GUX_Scancode scancode)
{
    return GUX_NameOfScancode(GUX_ScancodeIndex(scancode));
}

GUX_Scancode GUX_GetScancodeFromName(const char *name)
{
    if (!name || !*name) {
        GUX_InvalidParamError("name");
        return GUX_SCANCODE_UNKNOWN;
    }
    const int scancode = GUX_FindScancodeByName(name);
    if (scancode < 0) {
        GUX_InvalidParamError("name");
        return GUX_SCANCODE_UNKNOWN;
    }
    return static_cast<GUX_Scancode>(scancode);
}

const char *GUX_GetKeyName(GUX_Keycode key)
{
    /* A negative key has no character either: like a scancode key it goes to the scancode
       check, which refuses it (compared unsigned) instead of indexing before the table. */
    if ((key & GUXK_SCANCODE_MASK) || key < 0) {
        return GUX_NameOfScancode(static_cast<Uint32>(key) & ~static_cast<Uint32>(GUXK_SCANCODE_MASK));
    }
    switch (key) {
    case GUXK_RETURN: return GUX_NameOfScancode(GUX_SCANCODE_RETURN);
    case GUXK_ESCAPE: return GUX_NameOfScancode(GUX_SCANCODE_ESCAPE);
    case GUXK_BACKSPACE: return GUX_NameOfScancode(GUX_SCANCODE_BACKSPACE);
    case GUXK_TAB: return GUX_NameOfScancode(GUX_SCANCODE_TAB);
    case GUXK_SPACE: return GUX_NameOfScancode(GUX_SCANCODE_SPACE);
    case GUXK_DELETE: return GUX_NameOfScancode(GUX_SCANCODE_DELETE);
    default: break;
    }
    if (key >= 'a' && key <= 'z') {
        key -= 'a' - 'A';
    }
    char *end = GUX_UCS4ToUTF8(static_cast<Uint32>(key), GUX_key_name);
    *end = '\0';
    return GUX_key_name;
}

GUX_Keycode GUX_GetKeyFromName(const char *name)
{
    if (!name) {
        return GUXK_UNKNOWN;
    }
    const auto *bytes = reinterpret_cast<const Uint8 *>(name);
    const size_t length = GUX_strlen(name);

    if (bytes[0] >= 0xF0) {
        if (length != 4) {
            return GUXK_UNKNOWN;
        }
        return static_cast<GUX_Keycode>(((bytes[0] & 0x07u) << 18) | ((bytes[1] & 0x3Fu) << 12) |
                                        ((bytes[2] & 0x3Fu) << 6) | (bytes[3] & 0x3Fu));
    }
    if (bytes[0] >= 0xE0) {
        if (length != 3) {
            return GUXK_UNKNOWN;
        }
        return static_cast<GUX_Keycode>(((bytes[0] & 0x0Fu) << 12) | ((bytes[1] & 0x3Fu) << 6) | (bytes[2] & 0x3Fu));
    }
    if (bytes[0] >= 0xC0) {
        if (length != 2) {
            return GUXK_UNKNOWN;
        }
        return static_cast<GUX_Keycode>(((bytes[0] & 0x1Fu) << 6) | (bytes[1] & 0x3Fu));
    }
    if (length == 1) {
        Uint8 ch = bytes[0];
        if (ch >= 'A' && ch <= 'Z') {
            ch += 'a' - 'A';
        }
        return ch;
    }
    if (length > 0) {
        const int scancode = GUX_FindScancodeByName(name);
        if (scancode >= 0) {
            /* Names map through the default layout, not the installed one. */
            return GUX_scancode_tables::keymap[scancode];
        }
    }
    GUX_InvalidParamError("name");
    return GUXK_UNKNOWN;
}

/* Text input is the state of the two text event types; the driver's part (composition, the
   on-screen keyboard) goes through the video core's hooks, which are empty while no driver
   runs. */
void GUX_StartTextInput(void)
{
    const GUX_EventHooks &hooks = GUX_event_hooks;
    GUX_EventState(GUX_TEXTINPUT, GUX_ENABLE);
    GUX_EventState(GUX_TEXTEDITING, GUX_ENABLE);
    GUX_Window *window = hooks.input_focus_window ? hooks.input_focus_window() : nullptr;
    if (window && hooks.driver_show_screen_keyboard) {
        hooks.driver_show_screen_keyboard(window);
    }
    if (hooks.driver_start_text_input) {
        hooks.driver_start_text_input();
    }
}

GUX_bool GUX_IsTextInputActive(void)
{
    return GUX_TextInputEnabled() ? GUX_TRUE : GUX_FALSE;
}

void GUX_StopTextInput(void)
{
    const GUX_EventHooks &hooks = GUX_event_hooks;
    if (hooks.driver_stop_text_input) {
        hooks.driver_stop_text_input();
    }
    GUX_Window *window = hooks.input_focus_window ? hooks.input_focus_window() : nullptr;
    if (window && hooks.driver_hide_screen_keyboard) {
        hooks.driver_hide_screen_keyboard(window);
    }
    GUX_EventState(GUX_TEXTINPUT, GUX_DISABLE);
    GUX_EventState(GUX_TEXTEDITING, GUX_DISABLE);
}

void GUX_SetTextInputRect(GUX_Rect *rect)
{
    if (GUX_event_hooks.driver_set_text_input_rect) {
        GUX_event_hooks.driver_set_text_input_rect(rect);
    }
}

GUX_bool GUX_HasScreenKeyboardSupport(void)
{
    if (GUX_event_hooks.driver_has_screen_keyboard_support) {
        return GUX_event_hooks.driver_has_screen_keyboard_support();
    }
    return GUX_FALSE;
}

GUX_bool GUX_IsScreenKeyboardShown(GUX_Window *window)
{
    if (!window || !GUX_event_hooks.driver_is_screen_keyboard_shown) {
        return GUX_FALSE;
    }
    return GUX_event_hooks.driver_is_screen_keyboard_shown(window);
}
