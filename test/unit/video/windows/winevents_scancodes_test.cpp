/* winevents_scancodes_test.cpp: key-message translation: the scan-code and virtual-key tables, the extended-key rules, WM_CHAR text and the layout keymap. */
#include <gtest/gtest.h>

#include "GUX.h"
#include "video/windows/GUX_windowsevents.h"
#include "video/windows/GUX_windowsime.h"
#include "video/windows/GUX_windowskeyboard.h"
#include "video/windows/GUX_windowsscancodes.h"
#include "events/GUX_keyboard_c.h"

#include <cstring>

namespace {

// One expected pairing of a set-1 scan code with the code it must translate to. The pairings are
// kept apart from the table under test, so a change to that table has to be matched here on
// purpose.
struct ScanRow
{
    // Used directly as an index into a 128-entry array without a bounds check, so a row must stay
    // within 0x00 to 0x7F.
    int scan;
    GUX_Scancode code;
};

/* Every row of the set-1 table as the key messages deliver them; anything not listed is
   unknown. */
constexpr ScanRow kScanRows[] = {
    {0x01, GUX_SCANCODE_ESCAPE}, {0x02, GUX_SCANCODE_1}, {0x03, GUX_SCANCODE_2}, {0x04, GUX_SCANCODE_3},
    {0x05, GUX_SCANCODE_4}, {0x06, GUX_SCANCODE_5}, {0x07, GUX_SCANCODE_6}, {0x08, GUX_SCANCODE_7},
    {0x09, GUX_SCANCODE_8}, {0x0A, GUX_SCANCODE_9}, {0x0B, GUX_SCANCODE_0}, {0x0C, GUX_SCANCODE_MINUS},
    {0x0D, GUX_SCANCODE_EQUALS}, {0x0E, GUX_SCANCODE_BACKSPACE}, {0x0F, GUX_SCANCODE_TAB}, {0x10, GUX_SCANCODE_Q},
    {0x11, GUX_SCANCODE_W}, {0x12, GUX_SCANCODE_E}, {0x13, GUX_SCANCODE_R}, {0x14, GUX_SCANCODE_T},
    {0x15, GUX_SCANCODE_Y}, {0x16, GUX_SCANCODE_U}, {0x17, GUX_SCANCODE_I}, {0x18, GUX_SCANCODE_O},
    {0x19, GUX_SCANCODE_P}, {0x1A, GUX_SCANCODE_LEFTBRACKET}, {0x1B, GUX_SCANCODE_RIGHTBRACKET},
    {0x1C, GUX_SCANCODE_RETURN}, {0x1D, GUX_SCANCODE_LCTRL}, {0x1E, GUX_SCANCODE_A}, {0x1F, GUX_SCANCODE_S},
    {0x20, GUX_SCANCODE_D}, {0x21, GUX_SCANCODE_F}, {0x22, GUX_SCANCODE_G}, {0x23, GUX_SCANCODE_H},
    {0x24, GUX_SCANCODE_J}, {0x25, GUX_SCANCODE_K}, {0x26, GUX_SCANCODE_L}, {0x27, GUX_SCANCODE_SEMICOLON},
    {0x28, GUX_SCANCODE_APOSTROPHE}, {0x29, GUX_SCANCODE_GRAVE}, {0x2A, GUX_SCANCODE_LSHIFT},
    {0x2B, GUX_SCANCODE_BACKSLASH}, {0x2C, GUX_SCANCODE_Z}, {0x2D, GUX_SCANCODE_X}, {0x2E, GUX_SCANCODE_C},
    {0x2F, GUX_SCANCODE_V}, {0x30, GUX_SCANCODE_B}, {0x31, GUX_SCANCODE_N}, {0x32, GUX_SCANCODE_M},
    {0x33, GUX_SCANCODE_COMMA}, {0x34, GUX_SCANCODE_PERIOD}, {0x35, GUX_SCANCODE_SLASH},
    {0x36, GUX_SCANCODE_RSHIFT}, {0x37, GUX_SCANCODE_PRINTSCREEN}, {0x38, GUX_SCANCODE_LALT},
    {0x39, GUX_SCANCODE_SPACE}, {0x3A, GUX_SCANCODE_CAPSLOCK}, {0x3B, GUX_SCANCODE_F1}, {0x3C, GUX_SCANCODE_F2},
    {0x3D, GUX_SCANCODE_F3}, {0x3E, GUX_SCANCODE_F4}, {0x3F, GUX_SCANCODE_F5}, {0x40, GUX_SCANCODE_F6},
    {0x41, GUX_SCANCODE_F7}, {0x42, GUX_SCANCODE_F8}, {0x43, GUX_SCANCODE_F9}, {0x44, GUX_SCANCODE_F10},
    {0x45, GUX_SCANCODE_NUMLOCKCLEAR}, {0x46, GUX_SCANCODE_SCROLLLOCK}, {0x47, GUX_SCANCODE_HOME},
    {0x48, GUX_SCANCODE_UP}, {0x49, GUX_SCANCODE_PAGEUP}, {0x4A, GUX_SCANCODE_KP_MINUS}, {0x4B, GUX_SCANCODE_LEFT},
    {0x4C, GUX_SCANCODE_KP_5}, {0x4D, GUX_SCANCODE_RIGHT}, {0x4E, GUX_SCANCODE_KP_PLUS}, {0x4F, GUX_SCANCODE_END},
    {0x50, GUX_SCANCODE_DOWN}, {0x51, GUX_SCANCODE_PAGEDOWN}, {0x52, GUX_SCANCODE_INSERT},
    {0x53, GUX_SCANCODE_DELETE}, {0x56, GUX_SCANCODE_NONUSBACKSLASH}, {0x57, GUX_SCANCODE_F11},
    {0x58, GUX_SCANCODE_F12}, {0x59, GUX_SCANCODE_PAUSE}, {0x5B, GUX_SCANCODE_LGUI}, {0x5C, GUX_SCANCODE_RGUI},
    {0x5D, GUX_SCANCODE_APPLICATION}, {0x64, GUX_SCANCODE_F13}, {0x65, GUX_SCANCODE_F14}, {0x66, GUX_SCANCODE_F15},
    {0x67, GUX_SCANCODE_F16}, {0x68, GUX_SCANCODE_F17}, {0x69, GUX_SCANCODE_F18}, {0x6A, GUX_SCANCODE_F19},
    {0x70, GUX_SCANCODE_INTERNATIONAL2}, {0x73, GUX_SCANCODE_INTERNATIONAL1}, {0x79, GUX_SCANCODE_INTERNATIONAL4},
    {0x7B, GUX_SCANCODE_INTERNATIONAL5}, {0x7D, GUX_SCANCODE_INTERNATIONAL3},
};

// Compares the whole table, not just the listed rows: the expectation starts as all unknown and
// the rows are laid over it. An entry that turns up without a row fails just like a missing one.
// For example 0x54 has no row, so windows_scancode_table[0x54] must be GUX_SCANCODE_UNKNOWN.
TEST(WinScancodeTable, EveryScanCodeGivesItsRowAndTheRestAreUnknown)
{
    GUX_Scancode expected[128];
    // Fill before laying the rows over it, because a local array of this type starts with
    // indeterminate values.
    for (auto &e : expected) {
        e = GUX_SCANCODE_UNKNOWN;
    }
    for (const ScanRow &r : kScanRows) {
        expected[r.scan] = r.code;
    }
    // Reads indices 0 to 127, so windows_scancode_table must hold at least 128 entries.
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(windows_scancode_table[i], expected[i]) << "scan code 0x" << std::hex << i;
    }
}

// One expected pairing of a virtual key with its code. Several keys may share a code, as VK_CLEAR
// and VK_OEM_CLEAR do, but a virtual key should appear once, since the search below keeps the last
// match.
struct VKeyRow
{
    int vk;
    GUX_Scancode code;
};

// The virtual keys that are enough by themselves to name a key. Letters, digits and the arrows are
// absent, so WIN_VKeyToScancode must answer unknown for them and leave the decision to the scan
// code.
constexpr VKeyRow kVKeyRows[] = {
    {VK_CLEAR, GUX_SCANCODE_CLEAR}, {VK_PAUSE, GUX_SCANCODE_PAUSE}, {VK_MODECHANGE, GUX_SCANCODE_MODE},
    {VK_SELECT, GUX_SCANCODE_SELECT}, {VK_EXECUTE, GUX_SCANCODE_EXECUTE}, {VK_HELP, GUX_SCANCODE_HELP},
    {VK_F13, GUX_SCANCODE_F13}, {VK_F14, GUX_SCANCODE_F14}, {VK_F15, GUX_SCANCODE_F15}, {VK_F16, GUX_SCANCODE_F16},
    {VK_F17, GUX_SCANCODE_F17}, {VK_F18, GUX_SCANCODE_F18}, {VK_F19, GUX_SCANCODE_F19}, {VK_F20, GUX_SCANCODE_F20},
    {VK_F21, GUX_SCANCODE_F21}, {VK_F22, GUX_SCANCODE_F22}, {VK_F23, GUX_SCANCODE_F23}, {VK_F24, GUX_SCANCODE_F24},
    {VK_NUMLOCK, GUX_SCANCODE_NUMLOCKCLEAR}, {VK_OEM_NEC_EQUAL, GUX_SCANCODE_KP_EQUALS},
    {VK_BROWSER_BACK, GUX_SCANCODE_AC_BACK}, {VK_BROWSER_FORWARD, GUX_SCANCODE_AC_FORWARD},
    {VK_BROWSER_REFRESH, GUX_SCANCODE_AC_REFRESH}, {VK_BROWSER_STOP, GUX_SCANCODE_AC_STOP},
    {VK_BROWSER_SEARCH, GUX_SCANCODE_AC_SEARCH}, {VK_BROWSER_FAVORITES, GUX_SCANCODE_AC_BOOKMARKS},
    {VK_BROWSER_HOME, GUX_SCANCODE_AC_HOME}, {VK_VOLUME_MUTE, GUX_SCANCODE_AUDIOMUTE},
    {VK_VOLUME_DOWN, GUX_SCANCODE_VOLUMEDOWN}, {VK_VOLUME_UP, GUX_SCANCODE_VOLUMEUP},
    {VK_MEDIA_NEXT_TRACK, GUX_SCANCODE_AUDIONEXT}, {VK_MEDIA_PREV_TRACK, GUX_SCANCODE_AUDIOPREV},
    {VK_MEDIA_STOP, GUX_SCANCODE_AUDIOSTOP}, {VK_MEDIA_PLAY_PAUSE, GUX_SCANCODE_AUDIOPLAY},
    {VK_LAUNCH_MAIL, GUX_SCANCODE_MAIL}, {VK_LAUNCH_MEDIA_SELECT, GUX_SCANCODE_MEDIASELECT},
    {VK_LAUNCH_APP1, GUX_SCANCODE_APP1}, {VK_LAUNCH_APP2, GUX_SCANCODE_APP2},
    {VK_OEM_102, GUX_SCANCODE_NONUSBACKSLASH}, {VK_ATTN, GUX_SCANCODE_SYSREQ}, {VK_CRSEL, GUX_SCANCODE_CRSEL},
    {VK_EXSEL, GUX_SCANCODE_EXSEL}, {VK_OEM_CLEAR, GUX_SCANCODE_CLEAR},
};

TEST(WinScancodeTable, VirtualKeysGiveTheirRowsAndOthersNothing)
{
    // Covers each value from 0 to 0xFF, so a virtual key that gains a mapping without a row above
    // is reported too.
    for (int vk = 0; vk < 0x100; ++vk) {
        GUX_Scancode expected = GUX_SCANCODE_UNKNOWN;
        for (const VKeyRow &r : kVKeyRows) {
            if (r.vk == vk) {
                expected = r.code;
            }
        }
        EXPECT_EQ(WIN_VKeyToScancode(static_cast<WPARAM>(vk)), expected) << "virtual key 0x" << std::hex << vk;
    }
}

// Checks both sides of the listed range and values far beyond it. 0x0B lies just below VK_CLEAR
// (0x0C) and 0xFF just above VK_OEM_CLEAR (0xFE). The last value wraps around to the one that
// gives zero when WIN_VKEY_FIRST is added, so arithmetic on the offset must not bring it back into
// range.
TEST(WinScancodeTable, VirtualKeyOutsideTheTableIsUnknown)
{
    /* wParam is a whole machine word; posted messages may carry anything. */
    const WPARAM values[] = {0x0B, 0xFF, 0x100, 0x10000, static_cast<WPARAM>(-1),
                             static_cast<WPARAM>(-1) - WIN_VKEY_FIRST + 1};
    for (WPARAM v : values) {
        EXPECT_EQ(WIN_VKeyToScancode(v), GUX_SCANCODE_UNKNOWN) << v;
        // A virtual key that means nothing must not spoil the translation: the scan code in bits
        // 16 to 23 still decides, and 1 gives Escape.
        EXPECT_EQ(WindowsScanCodeToGUXScanCode(0x00010001 /* scan code 1 */, v), GUX_SCANCODE_ESCAPE) << v;
    }
}

// Builds the lParam of a first key-down: repeat count 1 in the low word, the scan code from bit 16
// and the extended flag in bit 24. KeyLParam(0x1C, true) gives 0x011C0001, which is keypad Enter.
// The scan code has to fit in eight bits, because a ninth would land on the extended flag.
LPARAM KeyLParam(int scan, bool extended)
{
    return static_cast<LPARAM>(1 | (scan << 16) | (extended ? (1 << 24) : 0));
}

// One key message, given as its parts, and the code the full translation must produce from them.
struct KeyCase
{
    const char *what;
    WPARAM vk;
    // Eight bits as the message carries them, so unlike the rows of the table test it may have bit
    // 7 set.
    int scan;
    bool extended;
    GUX_Scancode expected;
};

// The virtual key, the scan code and the extended flag have to be weighed together. The plain
// table gives Home for 0x47, yet without the flag the key is keypad 7. A virtual key with its own
// row wins over the scan code: 0x30 alone would be B, but with VK_VOLUME_UP it is volume up, and
// 0x45 becomes Pause or Num Lock the same way. Scan code 0x9E must not be cut down to 0x1E, which
// would report a false A.
TEST(WinScancodeTranslation, ExtendedFlagSeparatesKeypadFromNavigationBlock)
{
    static constexpr KeyCase cases[] = {
        {"Return", VK_RETURN, 0x1C, false, GUX_SCANCODE_RETURN},
        {"keypad Enter", VK_RETURN, 0x1C, true, GUX_SCANCODE_KP_ENTER},
        {"Left Alt", VK_MENU, 0x38, false, GUX_SCANCODE_LALT},
        {"Right Alt", VK_MENU, 0x38, true, GUX_SCANCODE_RALT},
        {"Left Ctrl", VK_CONTROL, 0x1D, false, GUX_SCANCODE_LCTRL},
        {"Right Ctrl", VK_CONTROL, 0x1D, true, GUX_SCANCODE_RCTRL},
        {"slash", VK_OEM_2, 0x35, false, GUX_SCANCODE_SLASH},
        {"keypad divide", VK_DIVIDE, 0x35, true, GUX_SCANCODE_KP_DIVIDE},
        {"Caps Lock extended", VK_CAPITAL, 0x3A, true, GUX_SCANCODE_KP_PLUS},
        {"Home (navigation)", VK_HOME, 0x47, true, GUX_SCANCODE_HOME},
        {"keypad 7, Num Lock off", VK_HOME, 0x47, false, GUX_SCANCODE_KP_7},
        {"keypad 8", VK_UP, 0x48, false, GUX_SCANCODE_KP_8},
        {"keypad 9", VK_PRIOR, 0x49, false, GUX_SCANCODE_KP_9},
        {"keypad 4", VK_LEFT, 0x4B, false, GUX_SCANCODE_KP_4},
        {"keypad 6", VK_RIGHT, 0x4D, false, GUX_SCANCODE_KP_6},
        {"keypad 1", VK_END, 0x4F, false, GUX_SCANCODE_KP_1},
        {"keypad 2", VK_DOWN, 0x50, false, GUX_SCANCODE_KP_2},
        {"keypad 3", VK_NEXT, 0x51, false, GUX_SCANCODE_KP_3},
        {"keypad 0", VK_INSERT, 0x52, false, GUX_SCANCODE_KP_0},
        {"keypad period", VK_DELETE, 0x53, false, GUX_SCANCODE_KP_PERIOD},
        {"keypad multiply", VK_MULTIPLY, 0x37, false, GUX_SCANCODE_KP_MULTIPLY},
        {"Print Screen", VK_SNAPSHOT, 0x37, true, GUX_SCANCODE_PRINTSCREEN},
        {"Up (navigation)", VK_UP, 0x48, true, GUX_SCANCODE_UP},
        {"Delete (navigation)", VK_DELETE, 0x53, true, GUX_SCANCODE_DELETE},
        {"Pause shares 0x45", VK_PAUSE, 0x45, false, GUX_SCANCODE_PAUSE},
        {"Num Lock shares 0x45", VK_NUMLOCK, 0x45, true, GUX_SCANCODE_NUMLOCKCLEAR},
        {"media key over a letter's code", VK_VOLUME_UP, 0x30, true, GUX_SCANCODE_VOLUMEUP},
        {"letter a", 'A', 0x1E, false, GUX_SCANCODE_A},
        {"scan code with bit 7 set", 'A', 0x9E, false, GUX_SCANCODE_UNKNOWN},
        {"scan code 0", 0, 0, false, GUX_SCANCODE_UNKNOWN},
    };
    for (const KeyCase &c : cases) {
        EXPECT_EQ(WindowsScanCodeToGUXScanCode(KeyLParam(c.scan, c.extended), c.vk), c.expected) << c.what;
    }
}

/* ---------------------------------------------------------------- WM_CHAR text */

struct CharCase
{
    const char *what;
    // Code units in the order they arrive. Unused places are zero and are not sent, because count
    // ends the loop first.
    Uint32 units[3];
    int count;
    const char *expected; /* everything written, one after another */
};

// Feeds one unit at a time, as WM_CHAR does, with pending carrying a high half to the next call.
// 0xD83D gives no text; 0xDE00 then completes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as
// F0 9F 98 80. A half without its partner is dropped, and a finished pair must clear pending, or
// the third unit of the last case would be joined a second time.
TEST(WinCharText, CodeUnitsBecomeUTF8AndSurrogatePairsAreJoined)
{
    static constexpr CharCase cases[] = {
        {"ASCII", {'a'}, 1, "a"},
        {"two bytes", {0xE9}, 1, "\xC3\xA9"},
        {"three bytes", {0x20AC}, 1, "\xE2\x82\xAC"},
        {"pair", {0xD83D, 0xDE00}, 2, "\xF0\x9F\x98\x80"},
        {"lone low half", {0xDE00}, 1, ""},
        {"lone high half then a letter", {0xD83D, 'x'}, 2, "x"},
        {"high half replaced by another", {0xD83D, 0xD83D, 0xDE00}, 3, "\xF0\x9F\x98\x80"},
        {"low half after a completed pair", {0xD800, 0xDC00, 0xDC00}, 3, "\xF0\x90\x80\x80"},
    };
    for (const CharCase &c : cases) {
        // Starts at zero for each case, so a half left over from one cannot join the first unit of
        // the next.
        Uint16 pending = 0;
        char all[32] = "";
        for (int i = 0; i < c.count; ++i) {
            // A code point takes up to four bytes and the terminator a fifth.
            char out[8];
            const size_t n = WIN_CharUnitToUTF8(c.units[i], &pending, out);
            // The count leaves out the terminator. A unit that yields no text must return 0 and
            // still write an empty string, because strlen and the strcat below read out after each
            // call.
            EXPECT_EQ(n, std::strlen(out)) << c.what;
            std::strcat(all, out);
        }
        EXPECT_STREQ(all, c.expected) << c.what;
    }
}

// Tries both ends of what is refused: 0xD800 and 0xDFFF bound the surrogates, and 0x110000 is the
// first value after the last code point, 0x10FFFF.
TEST(WinCharText, WholeCodePointsRefuseSurrogatesAndValuesPastTheRange)
{
    char out[8];
    EXPECT_EQ(WIN_CodePointToUTF8(0x1F600, out), 4u);
    EXPECT_STREQ(out, "\xF0\x9F\x98\x80");
    EXPECT_EQ(WIN_CodePointToUTF8(0x10FFFF, out), 4u);
    EXPECT_EQ(WIN_CodePointToUTF8(0x110000, out), 0u);
    // The buffer still held a four-byte character from the calls before, so this shows that a
    // refusal also empties it.
    EXPECT_STREQ(out, "");
    EXPECT_EQ(WIN_CodePointToUTF8(0xD800, out), 0u);
    EXPECT_EQ(WIN_CodePointToUTF8(0xDFFF, out), 0u);
}

/* ---------------------------------------------------------------- the pump's time limit */

TEST(WinPumpTime, MessageTimesCompareWithThePumpStartAcrossTheWrap)
{
    // The answers follow the sign of the 32-bit difference, not a plain comparison. 0x00000010 -
    // 0xFFFFFFF0 wraps to 0x20, which is later, though the number is smaller; the reverse gives
    // 0xFFFFFFE0, or -32, which is earlier. The last row has the largest difference that still
    // counts as later, 0x7FFFFFFF.
    static constexpr struct
    {
        DWORD message, start;
        // A message with the same time as the start counts as belonging to the pump, as the first
        // row requires.
        bool from_pump_time;
    } cases[] = {
        {1000, 1000, true},
        {999, 1000, false},
        {1001, 1000, true},
        {0x00000010, 0xFFFFFFF0, true},  /* queued just after the count wrapped */
        {0xFFFFFFF0, 0x00000010, false}, /* queued just before it wrapped */
        {0, 0x80000001, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WIN_IsMessageFromPumpTime(c.message, c.start), c.from_pump_time) << c.message << " vs " << c.start;
    }
}

/* ---------------------------------------------------------------- the layout keymap */

/* A French (AZERTY) layout as MapVirtualKeyW would describe it: the letters that move, the
   shifted digit row, and a dead circumflex on the key right of P. */
UINT WINAPI FrenchMapVirtualKey(UINT code, UINT maptype)
{
    // First step of the lookup, from key position to virtual key. Code 0x10, the position named Q,
    // answers 'A'. Zero means that the layout has nothing there, which is how the E position keeps
    // its default.
    if (maptype == MAPVK_VSC_TO_VK) {
        switch (code) {
        case 0x10: return 'A';
        case 0x11: return 'Z';
        case 0x1E: return 'Q';
        case 0x2C: return 'W';
        case 0x27: return 'M';
        case 0x32: return VK_OEM_COMMA;
        case 0x02: return '1';
        case 0x1A: return VK_OEM_6;
        case 0x3B: return VK_F1;
        default: return 0;
        }
    }
    // Second step, from the virtual key to the character it makes unshifted.
    if (maptype == MAPVK_VK_TO_CHAR) {
        switch (code) {
        case VK_OEM_COMMA: return ',';
        case '1': return '&'; /* unshifted AZERTY digit row */
        // The top bit marks a dead key. It has to be removed before the value is used as a key
        // code, since the test expects a bare '^'.
        case VK_OEM_6: return 0x80000000u | '^';
        case VK_F1: return 'X'; /* must never reach the keymap: F1 makes no character */
        // Letters come back in upper case, while the keymap is expected to hold lower case, so the
        // conversion is left to WIN_UpdateKeymap.
        default: return (code >= 'A' && code <= 'Z') ? code : 0;
        }
    }
    return 0;
}

// Brings up the event subsystem for a keymap test and undoes the replaced function pointer
// afterwards.
class WinKeymap : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(GUX_Init(GUX_INIT_EVENTS), 0) << GUX_GetError(); }
    void TearDown() override
    {
        // WIN_ime_api is shared by the whole program. Without this reset FrenchMapVirtualKey would
        // stay installed for later tests. TearDown also runs when an ASSERT has ended the test
        // early.
        WIN_ResetIMEApi();
        GUX_Quit();
    }
};

// Follows positions through both lookups of the fake layout: W has scan code 0x11, which gives 'Z'
// and then 'z'. The 1 key keeps '1' although the layout answers '&', and F1 keeps its own key code
// although the layout answers 'X'.
TEST_F(WinKeymap, LayoutCharactersReplaceLetterKeysButNotDigitsOrFunctionKeys)
{
    ASSERT_EQ(GUX_KeyboardInit(), 0);
    // Has to be in place before WIN_UpdateKeymap, which reads the layout through this pointer.
    WIN_ime_api.MapVirtualKeyW = FrenchMapVirtualKey;
    WIN_UpdateKeymap();
    static constexpr struct
    {
        GUX_Scancode scancode;
        GUX_Keycode key;
    } rows[] = {
        {GUX_SCANCODE_Q, 'a'},           {GUX_SCANCODE_W, 'z'},
        {GUX_SCANCODE_A, 'q'},           {GUX_SCANCODE_Z, 'w'},
        {GUX_SCANCODE_SEMICOLON, 'm'},   {GUX_SCANCODE_M, ','},
        {GUX_SCANCODE_1, '1'},           {GUX_SCANCODE_LEFTBRACKET, '^'},
        {GUX_SCANCODE_F1, GUXK_F1},      {GUX_SCANCODE_E, 'e'} /* no layout row: default kept */,
    };
    for (const auto &r : rows) {
        // EXPECT, not ASSERT, so a wrong row does not skip the GUX_KeyboardQuit below.
        EXPECT_EQ(GUX_GetKeyFromScancode(r.scancode), r.key) << GUX_GetScancodeName(r.scancode);
    }
    GUX_KeyboardQuit();
}

} // namespace
