/* GUX_scancode_tables.h: the built-in scancode names and the default keymap derived from them,
   computed at compile time so that the keyboard's tables are valid before anything starts. */
#ifndef GUX_scancode_tables_h_
#define GUX_scancode_tables_h_

#include "GUX_internal.h"

#include <array>

namespace GUX_scancode_tables {

struct GUX_NamedScancode
{
    int scancode;
    const char *name;
};

/* Every scancode that has a name; all others have none and key code 0. */
constexpr GUX_NamedScancode GUX_named_scancodes[] = {
    {4, "A"}, {5, "B"}, {6, "C"}, {7, "D"}, {8, "E"}, {9, "F"}, {10, "G"}, {11, "H"}, {12, "I"},
    {13, "J"}, {14, "K"}, {15, "L"}, {16, "M"}, {17, "N"}, {18, "O"}, {19, "P"}, {20, "Q"},
    {21, "R"}, {22, "S"}, {23, "T"}, {24, "U"}, {25, "V"}, {26, "W"}, {27, "X"}, {28, "Y"},
    {29, "Z"},
    {30, "1"}, {31, "2"}, {32, "3"}, {33, "4"}, {34, "5"}, {35, "6"}, {36, "7"}, {37, "8"},
    {38, "9"}, {39, "0"},
    {40, "Return"}, {41, "Escape"}, {42, "Backspace"}, {43, "Tab"}, {44, "Space"},
    {45, "-"}, {46, "="}, {47, "["}, {48, "]"}, {49, "\\"}, {50, "#"}, {51, ";"}, {52, "'"},
    {53, "`"}, {54, ","}, {55, "."}, {56, "/"},
    {57, "CapsLock"},
    {58, "F1"}, {59, "F2"}, {60, "F3"}, {61, "F4"}, {62, "F5"}, {63, "F6"}, {64, "F7"},
    {65, "F8"}, {66, "F9"}, {67, "F10"}, {68, "F11"}, {69, "F12"},
    {70, "PrintScreen"}, {71, "ScrollLock"}, {72, "Pause"}, {73, "Insert"}, {74, "Home"},
    {75, "PageUp"}, {76, "Delete"}, {77, "End"}, {78, "PageDown"}, {79, "Right"}, {80, "Left"},
    {81, "Down"}, {82, "Up"}, {83, "Numlock"},
    {84, "Keypad /"}, {85, "Keypad *"}, {86, "Keypad -"}, {87, "Keypad +"}, {88, "Keypad Enter"},
    {89, "Keypad 1"}, {90, "Keypad 2"}, {91, "Keypad 3"}, {92, "Keypad 4"}, {93, "Keypad 5"},
    {94, "Keypad 6"}, {95, "Keypad 7"}, {96, "Keypad 8"}, {97, "Keypad 9"}, {98, "Keypad 0"},
    {99, "Keypad ."},
    {101, "Application"}, {102, "Power"}, {103, "Keypad ="},
    {104, "F13"}, {105, "F14"}, {106, "F15"}, {107, "F16"}, {108, "F17"}, {109, "F18"},
    {110, "F19"}, {111, "F20"}, {112, "F21"}, {113, "F22"}, {114, "F23"}, {115, "F24"},
    {116, "Execute"}, {117, "Help"}, {118, "Menu"}, {119, "Select"}, {120, "Stop"},
    {121, "Again"}, {122, "Undo"}, {123, "Cut"}, {124, "Copy"}, {125, "Paste"}, {126, "Find"},
    {127, "Mute"}, {128, "VolumeUp"}, {129, "VolumeDown"},
    {133, "Keypad ,"}, {134, "Keypad = (AS400)"},
    {153, "AltErase"}, {154, "SysReq"}, {155, "Cancel"}, {156, "Clear"}, {157, "Prior"},
    {158, "Return"}, {159, "Separator"}, {160, "Out"}, {161, "Oper"}, {162, "Clear / Again"},
    {163, "CrSel"}, {164, "ExSel"},
    {176, "Keypad 00"}, {177, "Keypad 000"}, {178, "ThousandsSeparator"},
    {179, "DecimalSeparator"}, {180, "CurrencyUnit"}, {181, "CurrencySubUnit"},
    {182, "Keypad ("}, {183, "Keypad )"}, {184, "Keypad {"}, {185, "Keypad }"},
    {186, "Keypad Tab"}, {187, "Keypad Backspace"},
    {188, "Keypad A"}, {189, "Keypad B"}, {190, "Keypad C"}, {191, "Keypad D"},
    {192, "Keypad E"}, {193, "Keypad F"},
    {194, "Keypad XOR"}, {195, "Keypad ^"}, {196, "Keypad %"}, {197, "Keypad <"},
    {198, "Keypad >"}, {199, "Keypad &"}, {200, "Keypad &&"}, {201, "Keypad |"},
    {202, "Keypad ||"}, {203, "Keypad :"}, {204, "Keypad #"}, {205, "Keypad Space"},
    {206, "Keypad @"}, {207, "Keypad !"},
    {208, "Keypad MemStore"}, {209, "Keypad MemRecall"}, {210, "Keypad MemClear"},
    {211, "Keypad MemAdd"}, {212, "Keypad MemSubtract"}, {213, "Keypad MemMultiply"},
    {214, "Keypad MemDivide"}, {215, "Keypad +/-"}, {216, "Keypad Clear"},
    {217, "Keypad ClearEntry"}, {218, "Keypad Binary"}, {219, "Keypad Octal"},
    {220, "Keypad Decimal"}, {221, "Keypad Hexadecimal"},
    {224, "Left Ctrl"}, {225, "Left Shift"}, {226, "Left Alt"}, {227, "Left GUI"},
    {228, "Right Ctrl"}, {229, "Right Shift"}, {230, "Right Alt"}, {231, "Right GUI"},
    {257, "ModeSwitch"}, {258, "AudioNext"}, {259, "AudioPrev"}, {260, "AudioStop"},
    {261, "AudioPlay"}, {262, "AudioMute"}, {263, "MediaSelect"}, {264, "WWW"}, {265, "Mail"},
    {266, "Calculator"}, {267, "Computer"}, {268, "AC Search"}, {269, "AC Home"},
    {270, "AC Back"}, {271, "AC Forward"}, {272, "AC Stop"}, {273, "AC Refresh"},
    {274, "AC Bookmarks"}, {275, "BrightnessDown"}, {276, "BrightnessUp"},
    {277, "DisplaySwitch"}, {278, "KBDIllumToggle"}, {279, "KBDIllumDown"}, {280, "KBDIllumUp"},
    {281, "Eject"}, {282, "Sleep"}, {283, "App1"}, {284, "App2"}, {285, "AudioRewind"},
    {286, "AudioFastForward"},
};

constexpr std::array<const char *, GUX_NUM_SCANCODES> GUX_MakeNames()
{
    std::array<const char *, GUX_NUM_SCANCODES> names{};
    for (const GUX_NamedScancode &entry : GUX_named_scancodes) {
        names[entry.scancode] = entry.name;
    }
    return names;
}

/* Character keys report their character; 76 is Delete (127); every other named key reports
   its scancode with the scancode bit set. */
constexpr GUX_Keycode GUX_DefaultKeyFor(int scancode)
{
    constexpr char punctuation[] = "-=[]\\#;'`,./"; /* scancodes 45 to 56 */
    if (scancode >= GUX_SCANCODE_A && scancode <= GUX_SCANCODE_Z) {
        return 'a' + (scancode - GUX_SCANCODE_A);
    }
    if (scancode >= GUX_SCANCODE_1 && scancode <= GUX_SCANCODE_9) {
        return '1' + (scancode - GUX_SCANCODE_1);
    }
    switch (scancode) {
    case GUX_SCANCODE_0: return '0';
    case GUX_SCANCODE_RETURN: return 13;
    case GUX_SCANCODE_ESCAPE: return 27;
    case GUX_SCANCODE_BACKSPACE: return 8;
    case GUX_SCANCODE_TAB: return 9;
    case GUX_SCANCODE_SPACE: return ' ';
    case GUX_SCANCODE_DELETE: return 127;
    default: break;
    }
    if (scancode >= 45 && scancode <= 56) {
        return static_cast<unsigned char>(punctuation[scancode - 45]);
    }
    return GUX_SCANCODE_TO_KEYCODE(scancode);
}

constexpr std::array<GUX_Keycode, GUX_NUM_SCANCODES> GUX_MakeKeymap()
{
    std::array<GUX_Keycode, GUX_NUM_SCANCODES> keymap{};
    for (const GUX_NamedScancode &entry : GUX_named_scancodes) {
        keymap[entry.scancode] = GUX_DefaultKeyFor(entry.scancode);
    }
    return keymap;
}

inline constexpr std::array<const char *, GUX_NUM_SCANCODES> names = GUX_MakeNames();
inline constexpr std::array<GUX_Keycode, GUX_NUM_SCANCODES> keymap = GUX_MakeKeymap();

constexpr int GUX_CountNames()
{
    int named = 0;
    for (const char *name : names) {
        named += name != nullptr;
    }
    return named;
}
/* 223 entries, and no scancode listed twice. */
static_assert(GUX_arraysize(GUX_named_scancodes) == 223 && GUX_CountNames() == 223);

} // namespace GUX_scancode_tables

#endif /* GUX_scancode_tables_h_ */
