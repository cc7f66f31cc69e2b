/* keyboard_test.cpp: the scancode names and default key codes, name lookups both ways, key
   events with repeat and modifiers, lock keys, text events, layouts and focus changes. */
#include "events_fixture.h"

#include <cstring>
#include <map>

namespace {

using KeyboardTest = EventLoopTest;

/* The names, written out by scancode; every scancode not listed has none. */
std::map<int, std::string> ExpectedNames()
{
    std::map<int, std::string> names;
    for (int i = 0; i < 26; ++i) {
        names[4 + i] = std::string(1, (char)('A' + i));
    }
    for (int i = 0; i < 9; ++i) {
        names[30 + i] = std::string(1, (char)('1' + i));
    }
    for (int i = 0; i < 12; ++i) {
        names[58 + i] = "F" + std::to_string(1 + i);
        names[104 + i] = "F" + std::to_string(13 + i);
    }
    for (int i = 0; i < 9; ++i) {
        names[89 + i] = "Keypad " + std::to_string(1 + i);
    }
    for (int i = 0; i < 6; ++i) {
        names[188 + i] = std::string("Keypad ") + (char)('A' + i);
    }
    const std::pair<int, const char *> rest[] = {
        {39, "0"}, {40, "Return"}, {41, "Escape"}, {42, "Backspace"}, {43, "Tab"}, {44, "Space"}, {45, "-"},
        {46, "="}, {47, "["}, {48, "]"}, {49, "\\"}, {50, "#"}, {51, ";"}, {52, "'"}, {53, "`"}, {54, ","},
        {55, "."}, {56, "/"}, {57, "CapsLock"}, {70, "PrintScreen"}, {71, "ScrollLock"}, {72, "Pause"},
        {73, "Insert"}, {74, "Home"}, {75, "PageUp"}, {76, "Delete"}, {77, "End"}, {78, "PageDown"},
        {79, "Right"}, {80, "Left"}, {81, "Down"}, {82, "Up"}, {83, "Numlock"}, {84, "Keypad /"},
        {85, "Keypad *"}, {86, "Keypad -"}, {87, "Keypad +"}, {88, "Keypad Enter"}, {98, "Keypad 0"},
        {99, "Keypad ."}, {101, "Application"}, {102, "Power"}, {103, "Keypad ="}, {116, "Execute"},
        {117, "Help"}, {118, "Menu"}, {119, "Select"}, {120, "Stop"}, {121, "Again"}, {122, "Undo"},
        {123, "Cut"}, {124, "Copy"}, {125, "Paste"}, {126, "Find"}, {127, "Mute"}, {128, "VolumeUp"},
        {129, "VolumeDown"}, {133, "Keypad ,"}, {134, "Keypad = (AS400)"}, {153, "AltErase"},
        {154, "SysReq"}, {155, "Cancel"}, {156, "Clear"}, {157, "Prior"}, {158, "Return"},
        {159, "Separator"}, {160, "Out"}, {161, "Oper"}, {162, "Clear / Again"}, {163, "CrSel"},
        {164, "ExSel"}, {176, "Keypad 00"}, {177, "Keypad 000"}, {178, "ThousandsSeparator"},
        {179, "DecimalSeparator"}, {180, "CurrencyUnit"}, {181, "CurrencySubUnit"}, {182, "Keypad ("},
        {183, "Keypad )"}, {184, "Keypad {"}, {185, "Keypad }"}, {186, "Keypad Tab"},
        {187, "Keypad Backspace"}, {194, "Keypad XOR"}, {195, "Keypad ^"}, {196, "Keypad %"},
        {197, "Keypad <"}, {198, "Keypad >"}, {199, "Keypad &"}, {200, "Keypad &&"}, {201, "Keypad |"},
        {202, "Keypad ||"}, {203, "Keypad :"}, {204, "Keypad #"}, {205, "Keypad Space"},
        {206, "Keypad @"}, {207, "Keypad !"}, {208, "Keypad MemStore"}, {209, "Keypad MemRecall"},
        {210, "Keypad MemClear"}, {211, "Keypad MemAdd"}, {212, "Keypad MemSubtract"},
        {213, "Keypad MemMultiply"}, {214, "Keypad MemDivide"}, {215, "Keypad +/-"},
        {216, "Keypad Clear"}, {217, "Keypad ClearEntry"}, {218, "Keypad Binary"},
        {219, "Keypad Octal"}, {220, "Keypad Decimal"}, {221, "Keypad Hexadecimal"},
        {224, "Left Ctrl"}, {225, "Left Shift"}, {226, "Left Alt"}, {227, "Left GUI"},
        {228, "Right Ctrl"}, {229, "Right Shift"}, {230, "Right Alt"}, {231, "Right GUI"},
        {257, "ModeSwitch"}, {258, "AudioNext"}, {259, "AudioPrev"}, {260, "AudioStop"},
        {261, "AudioPlay"}, {262, "AudioMute"}, {263, "MediaSelect"}, {264, "WWW"}, {265, "Mail"},
        {266, "Calculator"}, {267, "Computer"}, {268, "AC Search"}, {269, "AC Home"}, {270, "AC Back"},
        {271, "AC Forward"}, {272, "AC Stop"}, {273, "AC Refresh"}, {274, "AC Bookmarks"},
        {275, "BrightnessDown"}, {276, "BrightnessUp"}, {277, "DisplaySwitch"},
        {278, "KBDIllumToggle"}, {279, "KBDIllumDown"}, {280, "KBDIllumUp"}, {281, "Eject"},
        {282, "Sleep"}, {283, "App1"}, {284, "App2"}, {285, "AudioRewind"}, {286, "AudioFastForward"},
    };
    for (const auto &[scancode, name] : rest) {
        names[scancode] = name;
    }
    return names;
}

/* The default key code of a named scancode. */
GUX_Keycode ExpectedKey(int scancode)
{
    const char characters[] = "abcdefghijklmnopqrstuvwxyz1234567890\r\x1b\b\t -=[]\\#;'`,./";
    if (scancode >= 4 && scancode <= 56) {
        return (unsigned char)characters[scancode - 4];
    }
    return scancode == 76 ? 127 : (scancode | 0x40000000);
}

TEST_F(KeyboardTest, EveryScancodeHasItsNameAndDefaultKey)
{
    const auto names = ExpectedNames();
    ASSERT_EQ(names.size(), 223u);
    for (int scancode = 0; scancode < GUX_NUM_SCANCODES; ++scancode) {
        const auto found = names.find(scancode);
        const bool named = found != names.end();
        GUX_ClearError();
        EXPECT_STREQ(GUX_GetScancodeName((GUX_Scancode)scancode), named ? found->second.c_str() : "") << scancode;
        EXPECT_EQ(GUX_GetKeyFromScancode((GUX_Scancode)scancode), named ? ExpectedKey(scancode) : 0) << scancode;
        EXPECT_STREQ(GUX_GetError(), "") << scancode;
        if (named) {
            /* Back from the name: the lowest scancode of that name (158 is a second "Return"). */
            const int first = scancode == 158 ? 40 : scancode;
            EXPECT_EQ(GUX_GetScancodeFromName(found->second.c_str()), first) << found->second;
            EXPECT_EQ(GUX_GetScancodeFromKey(ExpectedKey(scancode)), scancode);
        }
    }
}

TEST_F(KeyboardTest, OutOfRangeScancodesAreRefused)
{
    for (int scancode : {512, 1000}) {
        GUX_ClearError();
        EXPECT_STREQ(GUX_GetScancodeName((GUX_Scancode)scancode), "");
        EXPECT_EQ(Error(), "Parameter 'scancode' is invalid");
        GUX_ClearError();
        EXPECT_EQ(GUX_GetKeyFromScancode((GUX_Scancode)scancode), 0);
        EXPECT_EQ(Error(), "Parameter 'scancode' is invalid");
    }
    EXPECT_EQ(GUX_SendKeyboardKey(GUX_PRESSED, (GUX_Scancode)512), 0);
}

/* A negative scancode must not index before the tables (a C caller may pass any int). */
TEST_F(KeyboardTest, NegativeScancodesAreRefused)
{
    volatile int raw = -1;
    GUX_ClearError();
    EXPECT_STREQ(GUX_GetScancodeName((GUX_Scancode)raw), "");
    EXPECT_EQ(Error(), "Parameter 'scancode' is invalid");
    GUX_ClearError();
    EXPECT_EQ(GUX_GetKeyFromScancode((GUX_Scancode)raw), 0);
    EXPECT_EQ(Error(), "Parameter 'scancode' is invalid");
}

TEST_F(KeyboardTest, KeyNames)
{
    struct Case
    {
        GUX_Keycode key;
        const char *name;
        const char *error;
    };
    const Case cases[] = {
        {0x40000039, "CapsLock", ""},
        {'a', "A", ""},
        {'Z', "Z", ""},
        {'5', "5", ""},
        {0xE9, "\xC3\xA9", ""},
        {0x20AC, "\xE2\x82\xAC", ""},
        {0x10348, "\xF0\x90\x8D\x88", ""},
        {GUXK_RETURN, "Return", ""},
        {GUXK_ESCAPE, "Escape", ""},
        {GUXK_BACKSPACE, "Backspace", ""},
        {GUXK_TAB, "Tab", ""},
        {GUXK_SPACE, "Space", ""},
        {GUXK_DELETE, "Delete", ""},
        {0, "", ""},
        {0x40000064, "", ""},                                       /* scancode 100: no name */
        {0x40000200, "", "Parameter 'scancode' is invalid"},        /* scancode 512 */
        {(GUX_Keycode)0xC0000004, "", "Parameter 'scancode' is invalid"}, /* negative, bit 30 set */
        {(GUX_Keycode)0x80000004, "", "Parameter 'scancode' is invalid"}, /* negative, bit 30 clear */
        {-1, "", "Parameter 'scancode' is invalid"},
    };
    for (const Case &c : cases) {
        GUX_ClearError();
        EXPECT_STREQ(GUX_GetKeyName(c.key), c.name) << std::hex << c.key;
        EXPECT_STREQ(GUX_GetError(), c.error) << std::hex << c.key;
    }
}

TEST_F(KeyboardTest, KeysFromNames)
{
    struct Case
    {
        const char *name;
        GUX_Keycode key;
        const char *error;
    };
    const Case cases[] = {
        {"a", 0x61, ""},
        {"A", 0x61, ""},
        {"5", '5', ""},
        {"left shift", 0x400000E1, ""},
        {"RETURN", 13, ""},
        {"Keypad Enter", 0x40000058, ""},
        {"F24", 0x40000073, ""},
        {"\xC3\xA9", 0xE9, ""},
        {"\xE2\x82\xAC", 0x20AC, ""},
        {"\xF0\x90\x8D\x88", 0x10348, ""},
        {"\xC3\xA9x", 0, ""}, /* a multi-byte lead with the wrong length */
        {"\xE2\x82", 0, ""},
        {"", 0, "Parameter 'name' is invalid"},
        {"No Such Key", 0, "Parameter 'name' is invalid"},
        {nullptr, 0, ""},
    };
    for (const Case &c : cases) {
        GUX_ClearError();
        EXPECT_EQ(GUX_GetKeyFromName(c.name), c.key) << (c.name ? c.name : "(null)");
        EXPECT_STREQ(GUX_GetError(), c.error) << (c.name ? c.name : "(null)");
    }
    for (const char *bad : {"", "No Such Key"}) {
        GUX_ClearError();
        EXPECT_EQ(GUX_GetScancodeFromName(bad), GUX_SCANCODE_UNKNOWN);
        EXPECT_EQ(Error(), "Parameter 'name' is invalid");
    }
    EXPECT_EQ(GUX_GetScancodeFromName("left SHIFT"), GUX_SCANCODE_LSHIFT);
}

TEST_F(KeyboardTest, RenamedAndRemovedNames)
{
    static const char renamed[] = "Left Windows";
    GUX_SetScancodeName(GUX_SCANCODE_LGUI, renamed);
    EXPECT_EQ(GUX_GetScancodeName(GUX_SCANCODE_LGUI), renamed);
    EXPECT_EQ(GUX_GetScancodeFromName("left windows"), GUX_SCANCODE_LGUI);
    GUX_SetScancodeName(GUX_SCANCODE_RETURN, nullptr);
    EXPECT_STREQ(GUX_GetKeyName(GUXK_RETURN), "");
    EXPECT_EQ(GUX_GetScancodeFromName("Return"), 158); /* the other one */
    GUX_SetScancodeName(GUX_SCANCODE_RETURN, "Return");
    GUX_SetScancodeName(GUX_SCANCODE_LGUI, "Left GUI");
}

TEST_F(KeyboardTest, PressRepeatReleaseAndAStrayRelease)
{
    EXPECT_EQ(GUX_SendKeyboardKey(GUX_PRESSED, GUX_SCANCODE_A), 1);
    EXPECT_EQ(GUX_SendKeyboardKey(GUX_PRESSED, GUX_SCANCODE_A), 1);
    EXPECT_EQ(GUX_GetKeyboardState(nullptr)[GUX_SCANCODE_A], 1);
    EXPECT_EQ(GUX_SendKeyboardKey(GUX_RELEASED, GUX_SCANCODE_A), 1);
    EXPECT_EQ(GUX_SendKeyboardKey(GUX_RELEASED, GUX_SCANCODE_A), 0);
    EXPECT_EQ(GUX_SendKeyboardKey(GUX_PRESSED, GUX_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(GUX_SendKeyboardKey(2, GUX_SCANCODE_A), 0);

    struct Expected
    {
        Uint32 type;
        Uint8 state, repeat;
    };
    const Expected expected[] = {
        {GUX_KEYDOWN, GUX_PRESSED, 0}, {GUX_KEYDOWN, GUX_PRESSED, 1}, {GUX_KEYUP, GUX_RELEASED, 0}};
    const auto events = Drain();
    ASSERT_EQ(events.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].type, expected[i].type) << i;
        EXPECT_EQ(events[i].key.state, expected[i].state) << i;
        EXPECT_EQ(events[i].key.repeat, expected[i].repeat) << i;
        EXPECT_EQ(events[i].key.keysym.scancode, GUX_SCANCODE_A);
        EXPECT_EQ(events[i].key.keysym.sym, 0x61);
        EXPECT_EQ(events[i].key.windowID, 0u);
    }
    int numkeys = 0;
    GUX_GetKeyboardState(&numkeys);
    EXPECT_EQ(numkeys, 512);
}

TEST_F(KeyboardTest, ModifiersFollowTheKeysAfterTheKeymap)
{
    GUX_SendKeyboardKey(GUX_PRESSED, GUX_SCANCODE_LSHIFT);
    GUX_SendKeyboardKey(GUX_PRESSED, GUX_SCANCODE_A);
    GUX_SendKeyboardKey(GUX_PRESSED, GUX_SCANCODE_RALT);
    EXPECT_EQ(GUX_GetModState(), KMOD_LSHIFT | KMOD_RALT);
    GUX_SendKeyboardKey(GUX_RELEASED, GUX_SCANCODE_LSHIFT);
    GUX_SendKeyboardKey(GUX_RELEASED, GUX_SCANCODE_RALT);
    EXPECT_EQ(GUX_GetModState(), KMOD_NONE);
    const auto events = DrainType(GUX_KEYDOWN);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].key.keysym.mod, KMOD_LSHIFT);

    GUX_ToggleModState(KMOD_NUM, GUX_TRUE);
    GUX_ToggleModState(KMOD_CAPS, GUX_TRUE);
    GUX_ToggleModState(KMOD_NUM, GUX_FALSE);
    EXPECT_EQ(GUX_GetModState(), KMOD_CAPS);
}

TEST_F(KeyboardTest, LockKeysFlipOnEveryPressIncludingRepeats)
{
    struct Case
    {
        GUX_Scancode scancode;
        GUX_Keymod bit;
    };
    for (const Case c : {Case{GUX_SCANCODE_CAPSLOCK, KMOD_CAPS}, Case{GUX_SCANCODE_NUMLOCKCLEAR, KMOD_NUM}}) {
        GUX_SetModState(KMOD_NONE);
        GUX_SendKeyboardKey(GUX_PRESSED, c.scancode);
        GUX_SendKeyboardKey(GUX_RELEASED, c.scancode);
        EXPECT_EQ(GUX_GetModState() & c.bit, c.bit);
        GUX_SendKeyboardKey(GUX_PRESSED, c.scancode);
        GUX_SendKeyboardKey(GUX_RELEASED, c.scancode);
        EXPECT_EQ(GUX_GetModState() & c.bit, 0);
        /* Held: the first press and three auto-repeats are four flips. */
        for (int i = 0; i < 4; ++i) {
            GUX_SendKeyboardKey(GUX_PRESSED, c.scancode);
        }
        EXPECT_EQ(GUX_GetModState() & c.bit, 0);
        GUX_SendKeyboardKey(GUX_RELEASED, c.scancode); /* a release changes nothing */
        EXPECT_EQ(GUX_GetModState() & c.bit, 0);
    }
}

TEST_F(KeyboardTest, StateChangesWhileTheEventTypeIsOff)
{
    GUX_EventState(GUX_KEYDOWN, GUX_DISABLE);
    EXPECT_EQ(GUX_SendKeyboardKey(GUX_PRESSED, GUX_SCANCODE_LCTRL), 0);
    EXPECT_EQ(GUX_GetModState(), KMOD_LCTRL);
    EXPECT_EQ(GUX_GetKeyboardState(nullptr)[GUX_SCANCODE_LCTRL], 1);
    EXPECT_EQ(GUX_SendKeyboardKey(GUX_RELEASED, GUX_SCANCODE_LCTRL), 1);
    GUX_EventState(GUX_KEYDOWN, GUX_ENABLE);
}

TEST_F(KeyboardTest, TextEventsAreCutAtACharacterBoundary)
{
    GUX_EventState(GUX_TEXTINPUT, GUX_ENABLE);
    GUX_EventState(GUX_TEXTEDITING, GUX_ENABLE);
    const std::string ascii40(40, 'x');
    const std::string split = std::string(30, 'y') + "\xC3\xA9"; /* 32 bytes: the last character would not fit */
    struct Case
    {
        std::string text;
        int queued;
        std::string expected;
    };
    const Case cases[] = {
        {"\t", 0, ""},
        {"\x7F", 0, ""},
        {"", 0, ""},
        {"a", 1, "a"},
        {"\xC3\xA9t\xC3\xA9", 1, "\xC3\xA9t\xC3\xA9"}, /* a lead byte above 0x7F is text, not control */
        {ascii40, 1, ascii40.substr(0, 31)},
        {split, 1, split.substr(0, 30)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GUX_SendKeyboardText(c.text.c_str()), c.queued) << c.text;
        const auto events = DrainType(GUX_TEXTINPUT);
        ASSERT_EQ(events.size(), (size_t)c.queued) << c.text;
        if (c.queued) {
            EXPECT_EQ(std::string(events[0].text.text), c.expected);
        }
    }

    /* Composition text accepts any first byte, the empty string too. */
    EXPECT_EQ(GUX_SendEditingText("", 0, 0), 1);
    EXPECT_EQ(GUX_SendEditingText(split.c_str(), 3, 2), 1);
    const auto edits = DrainType(GUX_TEXTEDITING);
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_STREQ(edits[0].edit.text, "");
    EXPECT_EQ(std::string(edits[1].edit.text), split.substr(0, 30));
    EXPECT_EQ(edits[1].edit.start, 3);
    EXPECT_EQ(edits[1].edit.length, 2);

    GUX_EventState(GUX_TEXTINPUT, GUX_DISABLE);
    GUX_EventState(GUX_TEXTEDITING, GUX_DISABLE);
    EXPECT_EQ(GUX_SendKeyboardText("a"), 0);
    EXPECT_EQ(GUX_SendEditingText("a", 0, 0), 0);
}

TEST_F(KeyboardTest, LayoutsKeepTheDigitRow)
{
    /* French AZERTY, scancodes 20 (A position: 'a') and 30-39 (unshifted symbols). */
    GUX_Keycode azerty[20];
    for (int i = 0; i < 20; ++i) {
        azerty[i] = GUX_GetKeyFromScancode((GUX_Scancode)(20 + i));
    }
    azerty[0] = 'a';
    const GUX_Keycode row[] = {'&', 0xE9, '"', '\'', '(', '-', 0xE8, '_', 0xE7, 0xE0};
    std::memcpy(&azerty[10], row, sizeof(row));
    GUX_SetKeymap(20, azerty, 20);
    EXPECT_EQ(GUX_GetKeyFromScancode(GUX_SCANCODE_Q), 'a');
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(GUX_GetKeyFromScancode((GUX_Scancode)(30 + i)), '1' + i);
    }
    EXPECT_EQ(GUX_GetKeyFromScancode(GUX_SCANCODE_0), '0');

    /* A range that does not fit changes nothing. */
    GUX_Keycode one = 'q';
    GUX_SetKeymap(-1, &one, 1);
    GUX_SetKeymap(511, &one, 2);
    EXPECT_EQ(GUX_GetKeyFromScancode((GUX_Scancode)511), 0);
    GUX_SetKeymap(511, &one, 1);
    EXPECT_EQ(GUX_GetKeyFromScancode((GUX_Scancode)511), 'q');

    GUX_Keycode defaults[GUX_NUM_SCANCODES];
    GUX_GetDefaultKeymap(defaults);
    EXPECT_EQ(defaults[GUX_SCANCODE_Q], 'q');
    EXPECT_EQ(defaults[511], 0);
}

struct FocusLog
{
    static inline std::vector<std::pair<GUX_Window *, bool>> focus;
    static inline int starts = 0, stops = 0;
};

TEST_F(KeyboardTest, FocusChangesSendWindowEventsAndReleaseKeys)
{
    GUX_Window *w1 = reinterpret_cast<GUX_Window *>(0x1000);
    GUX_Window *w2 = reinterpret_cast<GUX_Window *>(0x2000);
    FocusLog::focus.clear();
    FocusLog::starts = FocusLog::stops = 0;
    GUX_event_hooks.window_id = [](GUX_Window *w) { return (Uint32)(reinterpret_cast<uintptr_t>(w) >> 12); };
    GUX_event_hooks.send_focus_event = [](GUX_Window *w, GUX_bool gained) {
        FocusLog::focus.emplace_back(w, gained != 0);
    };
    GUX_event_hooks.driver_start_text_input = [] { ++FocusLog::starts; };
    GUX_event_hooks.driver_stop_text_input = [] { ++FocusLog::stops; };
    GUX_EventState(GUX_TEXTINPUT, GUX_ENABLE);

    GUX_SetKeyboardFocus(w1);
    GUX_SetKeyboardFocus(w1); /* the same window gains focus again */
    GUX_SendKeyboardKey(GUX_PRESSED, GUX_SCANCODE_S);
    GUX_SendKeyboardKey(GUX_PRESSED, GUX_SCANCODE_A);
    GUX_SetKeyboardFocus(w2); /* keys stay down when focus moves to another window */
    EXPECT_EQ(GUX_GetKeyboardFocus(), w2);
    GUX_SetKeyboardFocus(nullptr);
    EXPECT_EQ(GUX_GetKeyboardFocus(), nullptr);

    const std::vector<std::pair<GUX_Window *, bool>> expected = {
        {w1, true}, {w1, true}, {w1, false}, {w2, true}, {w2, false}};
    EXPECT_EQ(FocusLog::focus, expected);
    EXPECT_EQ(FocusLog::starts, 3);
    EXPECT_EQ(FocusLog::stops, 2);

    const auto downs = DrainType(GUX_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].key.windowID, 1u);
    /* Losing focus to nothing releases every key, lowest scancode first. */
    const auto ups = DrainType(GUX_KEYUP);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].key.keysym.scancode, GUX_SCANCODE_A);
    EXPECT_EQ(ups[1].key.keysym.scancode, GUX_SCANCODE_S);
    EXPECT_EQ(ups[0].key.windowID, 2u);
    EXPECT_EQ(GUX_GetKeyboardState(nullptr)[GUX_SCANCODE_S], 0);
}

struct DriverLog
{
    static inline std::vector<std::string> calls;
};

TEST_F(KeyboardTest, TextInputSwitchesTheTextEventsAndTheDriver)
{
    EXPECT_FALSE(GUX_IsTextInputActive());
    EXPECT_FALSE(GUX_HasScreenKeyboardSupport());
    EXPECT_FALSE(GUX_IsScreenKeyboardShown(reinterpret_cast<GUX_Window *>(0x1000)));
    GUX_StartTextInput(); /* no driver: only the event states */
    EXPECT_TRUE(GUX_IsTextInputActive());
    EXPECT_EQ(GUX_EventState(GUX_TEXTEDITING, GUX_QUERY), GUX_ENABLE);

    DriverLog::calls.clear();
    GUX_event_hooks.input_focus_window = [] { return reinterpret_cast<GUX_Window *>(0x1000); };
    GUX_event_hooks.driver_show_screen_keyboard = [](GUX_Window *) { DriverLog::calls.push_back("show"); };
    GUX_event_hooks.driver_hide_screen_keyboard = [](GUX_Window *) { DriverLog::calls.push_back("hide"); };
    GUX_event_hooks.driver_start_text_input = [] { DriverLog::calls.push_back("start"); };
    GUX_event_hooks.driver_stop_text_input = [] { DriverLog::calls.push_back("stop"); };
    GUX_event_hooks.driver_set_text_input_rect = [](GUX_Rect *rect) {
        DriverLog::calls.push_back("rect " + std::to_string(rect->x));
    };
    GUX_event_hooks.driver_is_screen_keyboard_shown = [](GUX_Window *) { return (GUX_bool)GUX_TRUE; };

    GUX_StartTextInput();
    GUX_Rect rect = {12, 0, 1, 1};
    GUX_SetTextInputRect(&rect);
    GUX_SendKeyboardText("queued");
    GUX_StopTextInput(); /* discards the queued text */
    EXPECT_FALSE(GUX_IsTextInputActive());
    EXPECT_EQ(GUX_EventState(GUX_TEXTEDITING, GUX_QUERY), GUX_DISABLE);
    EXPECT_FALSE(GUX_HasEvent(GUX_TEXTINPUT));
    EXPECT_TRUE(GUX_IsScreenKeyboardShown(reinterpret_cast<GUX_Window *>(0x1000)));
    EXPECT_FALSE(GUX_IsScreenKeyboardShown(nullptr));
    const std::vector<std::string> expected = {"show", "start", "rect 12", "stop", "hide"};
    EXPECT_EQ(DriverLog::calls, expected);
}

TEST(UCS4ToUTF8, EncodesOneToSixBytes)
{
    struct Case
    {
        Uint32 ch;
        std::string bytes;
    };
    const Case cases[] = {
        {0x41, "\x41"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1FFFFF, "\xF7\xBF\xBF\xBF"},
        {0x200000, "\xF8\x88\x80\x80\x80"},
        {0x3FFFFFF, "\xFB\xBF\xBF\xBF\xBF"},
        {0x4000000, "\xFC\x84\x80\x80\x80\x80"},
        {0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
    };
    for (const Case &c : cases) {
        char buffer[8] = {};
        char *end = GUX_UCS4ToUTF8(c.ch, buffer);
        EXPECT_EQ(std::string(buffer, end), c.bytes) << std::hex << c.ch;
    }
    char nul[2] = {'x', 'x'};
    EXPECT_EQ(GUX_UCS4ToUTF8(0, nul), nul + 1);
    EXPECT_EQ(nul[0], '\0');
}

} // namespace
