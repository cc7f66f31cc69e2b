// tapscope end to end on the dummy driver: keys, text and a close fed on the pumping thread give its exact log lines.
#include "GUX.h"
#include "GUX_init_c.h"
#include "events/GUX_keyboard_c.h"
#include "events/GUX_windowevents_c.h"
#include "video/GUX_sysvideo.h"
#include "video/dummy/GUX_nullvideo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

extern "C" int GUXCALL GUX_main(int argc, char *argv[]);

namespace {

std::vector<std::string> lines;

void GUXCALL Capture(void *, int, GUX_LogPriority, const char *message)
{
    std::string line(message);
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    lines.push_back(line);
}

/* One step per pump, and only once tapscope has printed everything before it: tapscope
   reads the modifier state when it prints, so a step taken early would show in older lines. */
std::vector<std::function<void(GUX_Window *)>> script;
size_t step;

void ScriptedPump(GUX_VideoDevice *dev)
{
    if (step < script.size() && dev->windows && !GUX_HasEvents(GUX_FIRSTEVENT, GUX_LASTEVENT)) {
        script[step++](dev->windows);
    }
}

int RunTapscope()
{
    lines.clear();
    step = 0;
    GUX_LogSetOutputFunction(Capture, nullptr);
    DUMMY_PumpHook = ScriptedPump;
    char arg0[] = "tapscope";
    char *argv[] = {arg0, nullptr};
    GUX_SetMainReady();
    const int rc = GUX_main(1, argv);
    DUMMY_PumpHook = nullptr;
    GUX_LogSetOutputFunction(nullptr, nullptr);
    return rc;
}

auto Key(Uint8 state, GUX_Scancode sc)
{
    return [=](GUX_Window *) { GUX_SendKeyboardKey(state, sc); };
}

TEST(TapscopeTest, LogsKeysTextAndEndsOnClose)
{
    GUX_setenv("GUX_VIDEODRIVER", "dummy", 1);
    // A scancode that the default keymap leaves without a key code.
    const GUX_Scancode unmapped = static_cast<GUX_Scancode>(300);
    script = {
        [](GUX_Window *) {}, // tapscope's first pump, before it prints the initial state
        [](GUX_Window *w) { GUX_SetKeyboardFocus(w); },
        Key(GUX_PRESSED, GUX_SCANCODE_A),
        Key(GUX_PRESSED, GUX_SCANCODE_A),
        Key(GUX_RELEASED, GUX_SCANCODE_A),
        Key(GUX_PRESSED, GUX_SCANCODE_LSHIFT),
        Key(GUX_PRESSED, GUX_SCANCODE_B),
        Key(GUX_RELEASED, GUX_SCANCODE_B),
        Key(GUX_RELEASED, GUX_SCANCODE_LSHIFT),
        Key(GUX_PRESSED, unmapped),
        Key(GUX_RELEASED, unmapped),
        [](GUX_Window *) { GUX_SendKeyboardText("\"hi"); },
        [](GUX_Window *) { GUX_SendKeyboardText("ok"); },
        [](GUX_Window *) { GUX_SendEditingText("ab", 0, 2); },
        [](GUX_Window *w) { GUX_SendWindowEvent(w, GUX_WINDOWEVENT_CLOSE, 0, 0); },
    };
    ASSERT_EQ(RunTapscope(), 0);
    EXPECT_EQ(step, script.size());
    const std::vector<std::string> expect = {
        "Initial state: modifiers: (none)",
        "Key pressed :  scancode 4 = A, keycode 0x00000061 = A  modifiers: (none)",
        "Key pressed :  scancode 4 = A, keycode 0x00000061 = A  modifiers: (none) (repeat)",
        "Key released:  scancode 4 = A, keycode 0x00000061 = A  modifiers: (none)",
        "Key pressed :  scancode 225 = Left Shift, keycode 0x400000E1 = Left Shift  modifiers: LSHIFT",
        "Key pressed :  scancode 5 = B, keycode 0x00000062 = B  modifiers: LSHIFT",
        "Key released:  scancode 5 = B, keycode 0x00000062 = B  modifiers: LSHIFT",
        "Key released:  scancode 225 = Left Shift, keycode 0x400000E1 = Left Shift  modifiers: (none)",
        "Unknown Key (scancode 300 = ) pressed   modifiers: (none)",
        "Unknown Key (scancode 300 = ) released  modifiers: (none)",
        "INPUT Text (\\x22\\x68\\x69): \"\\\"hi\"",
        "INPUT Text (\\x6f\\x6b): \"ok\"",
        "EDIT Text (\\x61\\x62): \"ab\"",
    };
    EXPECT_EQ(lines, expect);
    GUX_setenv("GUX_VIDEODRIVER", "", 1);
}

TEST(TapscopeTest, UnknownDriverFailsInitialisation)
{
    const GUX_SubsystemEntry *video = GUX_GetSubsystemEntry(GUX_INIT_VIDEO);
    ASSERT_NE(video, nullptr);
    ASSERT_NE(video->init, nullptr) << "GUX_Init(GUX_INIT_VIDEO) starts video";
    GUX_setenv("GUX_VIDEODRIVER", "bogus", 1);
    script.clear();
    EXPECT_EQ(RunTapscope(), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Couldn't initialize GUX: bogus not available"}));
    GUX_Quit();
    EXPECT_EQ(GUX_GetSubsystemRefCount(GUX_INIT_EVENTS), 0); // nothing left running

    // The same path with the dummy driver: video runs from GUX_Init, tapscope ends on the close.
    GUX_setenv("GUX_VIDEODRIVER", "dummy", 1);
    script = {
        [](GUX_Window *) {},
        [](GUX_Window *w) { GUX_SendWindowEvent(w, GUX_WINDOWEVENT_CLOSE, 0, 0); },
    };
    EXPECT_EQ(RunTapscope(), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"Initial state: modifiers: (none)"}));
    EXPECT_EQ(GUX_GetVideoDevice(), nullptr); // GUX_Quit stopped video
    GUX_setenv("GUX_VIDEODRIVER", "", 1);
}

} // namespace
