/* winevents_window_test.cpp: the window procedure on real windows under Wine: keys, text, Alt+F4, wheel, frames, the pump and adopted windows. */
#include "winvideo_support.h"

#include "GUX_syswm.h"
#include "GUX_system.h"
#include "video/windows/GUX_windowsevents.h"

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Gives each test a bordered window and an empty event queue. The tests mostly call SendMessageW,
// which runs the window procedure of a window on the same thread before it returns, so the
// resulting events can be taken at once without pumping.
class WinEvents : public WinVideoTest
{
protected:
    // Stays null when SetUp stops early; TearDown depends on that.
    GUX_Window *window = nullptr;
    HWND hwnd = nullptr;

    void SetUp() override
    {
        WinVideoTest::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that call, so it has
        // to be checked here before a window is created.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        window = GUX_CreateWindow("events", 10, 10, 320, 240, 0);
        ASSERT_NE(window, nullptr) << GUX_GetError();
        hwnd = HwndOf(window);
        // Creating a window causes events of its own. They are pumped in and then thrown away, so
        // that a test sees just what its own messages cause.
        Pump();
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    }

    void TearDown() override
    {
        // The Alt+F4 test finishes with this hint set to "1"; clearing it here keeps it from
        // reaching the next test.
        GUX_SetHint("GUX_WINDOWS_NO_CLOSE_ON_ALT_F4", nullptr);
        if (window) {
            GUX_DestroyWindow(window);
        }
        WinVideoTest::TearDown();
    }

    // Removes the queued events whose type lies from first to last, oldest first, and leaves the
    // others in place. It does not pump, so posted messages must be pumped before the call.
    static std::vector<GUX_Event> Take(Uint32 first, Uint32 last)
    {
        std::vector<GUX_Event> out;
        GUX_Event e;
        while (GUX_PeepEvents(&e, 1, GUX_GETEVENT, first, last) == 1) {
            out.push_back(e);
        }
        return out;
    }

    /* "D4" for a key-down of scancode 4, "U4" for its key-up. */
    static std::string Keys()
    {
        std::string out;
        // Taking the events also empties the queue of them, so each call reports what happened
        // since the last one. Downs and ups are fetched in one range to keep their order.
        for (const GUX_Event &e : Take(GUX_KEYDOWN, GUX_KEYUP)) {
            out += (e.type == GUX_KEYDOWN ? "D" : "U") + std::to_string(e.key.keysym.scancode) + " ";
        }
        return out;
    }

    // Goes through all the queued window events instead of stopping at the first close, so that
    // nothing is left to be mistaken for a later report. Key events stay queued for Keys().
    static bool SawCloseReport()
    {
        bool close = false;
        for (const GUX_Event &e : Take(GUX_WINDOWEVENT, GUX_WINDOWEVENT)) {
            close = close || e.window.event == GUX_WINDOWEVENT_CLOSE;
        }
        return close;
    }
};

// Sends complete lParam values: the scan code in bits 16 to 23, the extended flag in bit 24, the
// previous state in bit 30 and the release flag in bit 31. So 0x401e0001 is a repeat of scan code
// 0x1E and 0xc01e0001 its release. The order of the rows matters, since each release follows its
// own press. Print Screen is the exception: its release alone must yield both a down and an up.
TEST_F(WinEvents, KeyMessagesBecomeKeyEventsWithTheirScancodes)
{
    static const struct
    {
        const char *what;
        UINT msg;
        WPARAM vk;
        LPARAM lParam;
        const char *expected;
    } cases[] = {
        {"a down", WM_KEYDOWN, 'A', 0x001e0001, "D4 "},
        {"a repeat", WM_KEYDOWN, 'A', 0x401e0001, "D4 "},
        {"a up", WM_KEYUP, 'A', static_cast<LPARAM>(0xc01e0001u), "U4 "},
        {"keypad Enter", WM_KEYDOWN, VK_RETURN, 0x011c0001, "D88 "},
        {"keypad Enter up", WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xc11c0001u), "U88 "},
        {"Print Screen up alone", WM_KEYUP, VK_SNAPSHOT, static_cast<LPARAM>(0xc1370001u), "D70 U70 "},
        {"unknown key", WM_KEYDOWN, 0xE8, 0x00000001, ""},
        {"a wParam beyond every table", WM_KEYDOWN, static_cast<WPARAM>(-1), 0x00000001, ""},
    };
    for (const auto &c : cases) {
        SendMessageW(hwnd, c.msg, c.vk, c.lParam);
        EXPECT_EQ(Keys(), c.expected) << c.what;
    }
}

// Close is read first and the keys second, which works because each helper takes just its own
// event types. The hint may hold back the close report but not the key events: 226 is Left Alt and
// 61 is F4.
TEST_F(WinEvents, AltF4ReportsCloseUnlessTheHintSaysNo)
{
    for (const char *hint : {static_cast<const char *>(nullptr), "1"}) {
        GUX_SetHint("GUX_WINDOWS_NO_CLOSE_ON_ALT_F4", hint);
        // Bit 29 (0x20000000) says that Alt is held. The final WM_KEYUP for Alt has it clear,
        // because Alt is up by then.
        SendMessageW(hwnd, WM_SYSKEYDOWN, VK_MENU, 0x20380001);
        SendMessageW(hwnd, WM_SYSKEYDOWN, VK_F4, 0x203e0001);
        EXPECT_EQ(SawCloseReport(), hint == nullptr) << (hint ? hint : "(unset)");
        SendMessageW(hwnd, WM_SYSKEYUP, VK_F4, static_cast<LPARAM>(0xe03e0001u));
        SendMessageW(hwnd, WM_KEYUP, VK_MENU, static_cast<LPARAM>(0xc0380001u));
        EXPECT_EQ(Keys(), "D226 D61 U61 U226 ") << "the F4 key-down comes either way";
    }
    /* F4 alone closes nothing. */
    SendMessageW(hwnd, WM_KEYDOWN, VK_F4, 0x003e0001);
    SendMessageW(hwnd, WM_KEYUP, VK_F4, static_cast<LPARAM>(0xc03e0001u));
    EXPECT_FALSE(SawCloseReport());
}

// The two halves of a pair arrive as separate messages, so the procedure has to remember the first
// between calls. Backspace also arrives as WM_CHAR, with 0x08, and must not turn into text.
TEST_F(WinEvents, CharMessagesBecomeTextWithSurrogatePairsJoined)
{
    // The text expectations below rest on text input being on, so stop here if it is not.
    ASSERT_TRUE(GUX_IsTextInputActive());
    static const struct
    {
        const char *what;
        std::vector<WPARAM> units;
        std::vector<std::string> expected;
    } cases[] = {
        {"e acute", {0xE9}, {"\xC3\xA9"}},
        {"pair", {0xD83D, 0xDE00}, {"\xF0\x9F\x98\x80"}},
        {"lone low half", {0xDE00}, {}},
        {"lone high half, then x", {0xD83D, 'x'}, {"x"}},
        {"control character", {0x08}, {}},
    };
    for (const auto &c : cases) {
        for (WPARAM u : c.units) {
            SendMessageW(hwnd, WM_CHAR, u, 1);
        }
        std::vector<std::string> texts;
        for (const GUX_Event &e : Take(GUX_TEXTINPUT, GUX_TEXTINPUT)) {
            texts.emplace_back(e.text.text);
        }
        EXPECT_EQ(texts, c.expected) << c.what;
    }
    // UNICODE_NOCHAR is a question, not a character: the answer 1 says that WM_UNICHAR is
    // understood.
    EXPECT_EQ(SendMessageW(hwnd, WM_UNICHAR, UNICODE_NOCHAR, 0), 1);
    EXPECT_EQ(SendMessageW(hwnd, WM_UNICHAR, 0x1F600, 0), 0);
    const auto texts = Take(GUX_TEXTINPUT, GUX_TEXTINPUT);
    // Exactly one event also shows that the question above made no text. ASSERT guards the
    // texts[0] that follows.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts[0].text.text, "\xF0\x9F\x98\x80");
}

TEST_F(WinEvents, WheelStepsAreMultiplesOf120)
{
    // The distance is the high word of wParam and must be read as signed: -240 is stored as
    // 0xFF10, and -240 / 120 gives -2 steps. Read as unsigned it would be a large scroll the other
    // way.
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), MAKELPARAM(20, 20));
    SendMessageW(hwnd, WM_MOUSEHWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(20, 20));
    const auto wheels = Take(GUX_MOUSEWHEEL, GUX_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(wheels[0].wheel.y, -2);
    EXPECT_EQ(wheels[0].wheel.x, 0);
    EXPECT_EQ(wheels[1].wheel.x, 1);
    EXPECT_EQ(wheels[1].wheel.y, 0);
}

// Both messages carry VK_SHIFT, so the scan code alone tells left (0x2A, reported as 225) from
// right (0x36, reported as 229).
TEST_F(WinEvents, BothShiftKeysReleasedTogetherAreBothReleasedAfterThePump)
{
    /* Sent straight to the procedure: the system's own key state has both keys up, as it has
       after a release the system reported only once. */
    SendMessageW(hwnd, WM_KEYDOWN, VK_SHIFT, 0x002a0001);
    SendMessageW(hwnd, WM_KEYDOWN, VK_SHIFT, 0x00360001);
    EXPECT_EQ(Keys(), "D225 D229 ");
    // The releases have to come from the pump itself, as no key-up message is sent in this test.
    GUX_PumpEvents();
    const Uint8 *state = GUX_GetKeyboardState(nullptr);
    EXPECT_EQ(state[GUX_SCANCODE_LSHIFT], 0);
    EXPECT_EQ(state[GUX_SCANCODE_RSHIFT], 0);
    EXPECT_EQ(Keys(), "U225 U229 ");
}

TEST_F(WinEvents, OnlyBorderlessWindowsGiveUpTheirFrame)
{
    // Asks the window procedure what it would make of a window rectangle. With wParam TRUE,
    // rgrc[0] goes in as the proposed window and comes back as the client area, so the difference
    // between the two is the frame.
    auto proposed_after_calc = [](HWND h) {
        NCCALCSIZE_PARAMS params = {};
        GetWindowRect(h, &params.rgrc[0]);
        params.rgrc[1] = params.rgrc[2] = params.rgrc[0];
        WINDOWPOS pos = {};
        params.lppos = &pos;
        // Copied first because the procedure overwrites rgrc[0].
        const RECT before = params.rgrc[0];
        SendMessageW(h, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        return std::make_pair(before, params.rgrc[0]);
    };
    /* Bordered: the default processing takes the caption and borders off the client area. */
    auto [outer, client] = proposed_after_calc(hwnd);
    EXPECT_GT(client.top, outer.top);
    EXPECT_LT(client.right - client.left, outer.right - outer.left);

    GUX_Window *borderless = GUX_CreateWindow("borderless", 40, 40, 200, 100, GUX_WINDOW_BORDERLESS);
    ASSERT_NE(borderless, nullptr) << GUX_GetError();
    auto [b_outer, b_client] = proposed_after_calc(HwndOf(borderless));
    EXPECT_EQ(b_client.left, b_outer.left);
    EXPECT_EQ(b_client.top, b_outer.top);
    // With no frame taken off, the client area is the full 200 by 100 asked for at creation.
    EXPECT_EQ(b_client.right - b_client.left, 200);
    EXPECT_EQ(b_client.bottom - b_client.top, 100);
    // The fixture destroys just its own window, so this one is released here.
    GUX_DestroyWindow(borderless);
}

// The answer the callback gives next; the test sets it before each message. A plain callback has
// no access to the test's locals, so this and hit_point are file-level.
GUX_HitTestResult hit_answer = GUX_HITTEST_NORMAL;
GUX_Point hit_point = {-1, -1};
GUX_HitTestResult GUXCALL AnswerHitTest(GUX_Window *, const GUX_Point *area, void *)
{
    hit_point = *area;
    return hit_answer;
}

// Checks that each answer becomes the matching HT code and that the callback gets client
// coordinates, although WM_NCHITTEST carries screen coordinates.
TEST_F(WinEvents, HitTestCallbackAnswersTheFrameQuestion)
{
    // The default answer for this point, taken before a callback is installed, to compare with at
    // the end.
    LRESULT plain = SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(0, 0));
    ASSERT_EQ(GUX_SetWindowHitTest(window, AnswerHitTest, nullptr), 0) << GUX_GetError();
    static const struct
    {
        GUX_HitTestResult answer;
        LRESULT expected;
    } cases[] = {
        {GUX_HITTEST_NORMAL, HTCLIENT},
        {GUX_HITTEST_DRAGGABLE, HTCAPTION},
        {GUX_HITTEST_RESIZE_TOPLEFT, HTTOPLEFT},
        {GUX_HITTEST_RESIZE_TOP, HTTOP},
        {GUX_HITTEST_RESIZE_TOPRIGHT, HTTOPRIGHT},
        {GUX_HITTEST_RESIZE_RIGHT, HTRIGHT},
        {GUX_HITTEST_RESIZE_BOTTOMRIGHT, HTBOTTOMRIGHT},
        {GUX_HITTEST_RESIZE_BOTTOM, HTBOTTOM},
        {GUX_HITTEST_RESIZE_BOTTOMLEFT, HTBOTTOMLEFT},
        {GUX_HITTEST_RESIZE_LEFT, HTLEFT},
    };
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    for (const auto &c : cases) {
        hit_answer = c.answer;
        // If the client area starts at screen (14, 33), this sends (19, 40) and the callback must
        // see (5, 7).
        EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(origin.x + 5, origin.y + 7)), c.expected) << c.answer;
        EXPECT_EQ(hit_point.x, 5);
        EXPECT_EQ(hit_point.y, 7);
    }
    /* An answer outside the list leaves the question to the default processing. */
    hit_answer = static_cast<GUX_HitTestResult>(77);
    // Has to use the same point as the first message, or the two answers could not be compared.
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(0, 0)), plain);
    GUX_SetWindowHitTest(window, nullptr, nullptr);
}

TEST_F(WinEvents, DroppedFilesArriveAsUTF8NamesThenComplete)
{
    GUX_EventState(GUX_DROPFILE, GUX_ENABLE);
    GUX_EventState(GUX_DROPBEGIN, GUX_ENABLE);
    GUX_EventState(GUX_DROPCOMPLETE, GUX_ENABLE);
    // The list ends with an empty name, so two terminators are needed: the written \0 and the one
    // the literal adds. sizeof counts both.
    const wchar_t names[] = L"C:\\a.txt\0C:\\caf\u00e9.bmp\0";
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + sizeof(names));
    ASSERT_NE(block, nullptr);
    auto *drop = static_cast<DROPFILES *>(GlobalLock(block));
    // A byte offset from the start of the structure to the first name, which is why the copy below
    // also counts from a char pointer.
    drop->pFiles = sizeof(DROPFILES);
    // Marks the names as wide characters; otherwise they would be read as single bytes.
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char *>(drop) + sizeof(DROPFILES), names, sizeof(names));
    GlobalUnlock(block);
    EXPECT_EQ(SendMessageW(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0), 0); /* frees the block */

    std::vector<std::string> seen;
    // Other event types within this range are taken as well and passed over.
    for (const GUX_Event &e : Take(GUX_DROPFILE, GUX_DROPCOMPLETE)) {
        if (e.type == GUX_DROPFILE) {
            seen.emplace_back(e.drop.file);
            // The receiver owns the name, so it is freed once copied.
            GUX_free(e.drop.file);
        } else if (e.type == GUX_DROPCOMPLETE) {
            seen.emplace_back("complete");
        }
    }
    const std::vector<std::string> expected = {"C:\\a.txt", "C:\\caf\xC3\xA9.bmp", "complete"};
    EXPECT_EQ(seen, expected);
}

/* ---------------------------------------------------------------- hook and adopted windows */

std::vector<UINT> hooked;
void GUXCALL RecordHook(void *userdata, void *, unsigned int message, Uint64, Sint64)
{
    // Other messages pass through the pump too, so anything but the test's own message is ignored
    // to keep the count exact.
    if (userdata == &hooked && message == WM_USER + 7) {
        hooked.push_back(message);
    }
}

TEST_F(WinEvents, MessageHookSeesPumpedMessagesBeforeDispatch)
{
    hooked.clear();
    GUX_SetWindowsMessageHook(RecordHook, &hooked);
    // Posted, not sent: SendMessageW would go straight to the procedure and bypass the queue where
    // the hook listens.
    PostMessageW(hwnd, WM_USER + 7, 0, 0);
    Pump();
    GUX_SetWindowsMessageHook(nullptr, nullptr);
    // The same message again with the hook removed. It must not be recorded, so the total stays at
    // one.
    PostMessageW(hwnd, WM_USER + 7, 0, 0);
    Pump();
    EXPECT_EQ(hooked.size(), 1u);
}

int foreign_keydowns = 0;
// The foreign window's own procedure. It counts key-downs and hands everything on to the default
// processing.
LRESULT CALLBACK CountingProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_KEYDOWN) {
        ++foreign_keydowns;
    }
    return DefWindowProcW(h, msg, wParam, lParam);
}

// Adoption must add the event handling without cutting off the procedure the window came with: one
// message has to raise the count and also give a key event.
TEST_F(WinEvents, AdoptedWindowsProcedureStillSeesItsMessages)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"WinEventsForeign";
    RegisterClassW(&wc);
    HWND foreign = CreateWindowExW(0, L"WinEventsForeign", L"Foreign", WS_OVERLAPPEDWINDOW, 30, 40, 300, 200, nullptr,
                                   nullptr, wc.hInstance, nullptr);
    ASSERT_NE(foreign, nullptr);
    GUX_Window *adopted = GUX_CreateWindowFrom(foreign);
    ASSERT_NE(adopted, nullptr) << GUX_GetError();
    // Cleared after adoption, so the count covers just the message sent next.
    foreign_keydowns = 0;
    SendMessageW(foreign, WM_KEYDOWN, 'B', 0x00300001);
    EXPECT_EQ(foreign_keydowns, 1);
    EXPECT_EQ(Keys(), "D5 ");
    // Releases B again so that it is not left held; the Keys() below discards the resulting event.
    SendMessageW(foreign, WM_KEYUP, 'B', static_cast<LPARAM>(0xc0300001u));
    Keys();
    // The wrapper goes first, while the window it refers to still exists. The test made that
    // window and destroys it itself.
    GUX_DestroyWindow(adopted);
    DestroyWindow(foreign);
}

} // namespace
