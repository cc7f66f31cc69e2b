/* winmouse_clipboard_test.cpp: clipboard text through the system clipboard under Wine: line ends both ways, other programs' data, change reports and the public functions. */
#include <gtest/gtest.h>

#include "GUX.h"
#include "GUX_init_c.h"
#include "video/GUX_sysvideo.h"
#include "video/windows/GUX_windowsclipboard.h"
#include "video/windows/GUX_windowswindow.h"
#include "core/windows/GUX_helperwindow.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Fetches CF_UNICODETEXT straight from the system, past the driver, so a test compares the exact
// code units that were placed. A failed open or a missing format is recorded as a test failure and
// gives an empty string, and the caller then carries on.
std::u16string ReadRawClipboard()
{
    std::u16string text;
    if (!OpenClipboard(nullptr)) {
        ADD_FAILURE() << "OpenClipboard failed";
        return text;
    }
    // The handle still belongs to the clipboard: its text is copied before CloseClipboard, and the
    // block is not freed here.
    HANDLE h = GetClipboardData(CF_UNICODETEXT);
    if (h) {
        const char16_t *p = static_cast<const char16_t *>(GlobalLock(h));
        if (p) {
            text = p;
            GlobalUnlock(h);
        }
    } else {
        ADD_FAILURE() << "no CF_UNICODETEXT on the clipboard";
    }
    CloseClipboard();
    return text;
}

/* Places bytes as another program would: its own window, its own block, no terminator
   unless the bytes carry one. */
void PutForeignClipboard(HWND owner, const void *bytes, size_t size)
{
    // EmptyClipboard hands ownership to the window named in OpenClipboard, so the order open,
    // empty, set makes `owner` the clipboard's owner.
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // SetClipboardData needs a movable block. Once it succeeds the system owns the block, which is
    // why nothing frees it afterwards.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    ASSERT_NE(h, nullptr);
    std::memcpy(GlobalLock(h), bytes, size);
    GlobalUnlock(h);
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, h), nullptr);
    CloseClipboard();
}

// Takes over a string allocated by the library: it is copied first, then released. A null pointer
// becomes "(null)", so a null result shows up as a mismatch with "" instead of crashing the
// comparison.
std::string TakeString(char *s)
{
    std::string out = s ? s : "(null)";
    GUX_free(s);
    return out;
}

/* The driver's operations on a device of their own: no windows, so the helper window owns
   what is placed. */
class WinClipboard : public ::testing::Test
{
protected:
    // The driver functions receive the device and keep their sequence number in videodata, reached
    // through driverdata. Both are zeroed for each test, so clipboard_count starts at 0.
    void SetUp() override
    {
        std::memset(&videodata, 0, sizeof(videodata));
        std::memset(&device, 0, sizeof(device));
        device.driverdata = &videodata;
        // A message-only window is never shown. It lives in this process, but it is a different
        // owner from the helper window, which is enough to play another program.
        foreign = CreateWindowExW(0, L"STATIC", L"other program", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(foreign, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(foreign);
    }

    GUX_VideoData videodata;
    GUX_VideoDevice device;
    HWND foreign = nullptr;
};

TEST_F(WinClipboard, LineFeedsGainCarriageReturnsAndReadBackAsPlaced)
{
    struct Case
    {
        const char *text;
        const char16_t *placed;
        const char *read;
    };
    // A line feed gains a carriage return just where none precedes it: "\n\n" doubles to four
    // units, while "a\r\r\nb" is left alone. A carriage return with no line feed after it, as in
    // "\nx\r", also stays single.
    const Case cases[] = {
        { "a\nb", u"a\r\nb", "a\r\nb" },
        { "a\r\nb", u"a\r\nb", "a\r\nb" },
        { "\n\n", u"\r\n\r\n", "\r\n\r\n" },
        { "\nx\r", u"\r\nx\r", "\r\nx\r" },
        { "a\r\r\nb", u"a\r\r\nb", "a\r\r\nb" },
        { "\xC3\xA9\n\xF0\x9F\x98\x80", u"\u00E9\r\n\U0001F600", "\xC3\xA9\r\n\xF0\x9F\x98\x80" },
        { "", u"", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(WIN_SetClipboardText(&device, c.text), 0) << GUX_GetError();
        EXPECT_EQ(ReadRawClipboard(), c.placed);
        /* with no window of ours the helper window must own the data: opened for no window
           at all, the system refuses to take it */
        EXPECT_NE(GUX_HelperWindow, nullptr);
        EXPECT_EQ(GetClipboardOwner(), GUX_HelperWindow);
        // The driver stores the sequence number that its own change produced; the update check
        // later relies on this to recognise that change.
        EXPECT_EQ(videodata.clipboard_count, GetClipboardSequenceNumber());
        // Reading does not undo the conversion, so "a\nb" comes back as "a\r\nb".
        EXPECT_EQ(TakeString(WIN_GetClipboardText(&device)), c.read);
        // For the empty text the format is present, as ReadRawClipboard has just found it, yet the
        // answer is GUX_FALSE: having text means having at least one character.
        EXPECT_EQ(WIN_HasClipboardText(&device), c.read[0] ? GUX_TRUE : GUX_FALSE);
    }
}

TEST_F(WinClipboard, OtherProgramsTextEndsAtItsBlockOrItsFirstNul)
{
    struct Case
    {
        const char *name;
        std::vector<char16_t> units;
        // Size is given apart from the units so that a block can end inside the array. With 7
        // bytes there are three whole units and half of the X; the odd byte is dropped and "abc"
        // remains.
        size_t bytes;
        const char *expected;
    };
    /* The unit after the block is not a terminator: reading it would take foreign memory. */
    const Case cases[] = {
        { "no terminator", { u'a', u'b', u'c', u'X' }, 6, "abc" },
        { "odd size", { u'a', u'b', u'c', u'X' }, 7, "abc" },
        { "embedded NUL", { u'a', u'b', 0, u'c' }, 8, "ab" },
        { "empty block", { u'X' }, 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TakeString(WIN_ClipboardDataToUTF8(reinterpret_cast<const WCHAR *>(c.units.data()), c.bytes)),
                  c.expected);
    }

    // Five units, 10 bytes, with no terminator at the end. The NUL at index 2 settles where the
    // text stops, even if GlobalAlloc rounds the block up.
    const char16_t embedded[] = { u'a', u'b', 0, u'c', u'd' };
    PutForeignClipboard(foreign, embedded, sizeof(embedded));
    EXPECT_EQ(TakeString(WIN_GetClipboardText(&device)), "ab");
    EXPECT_EQ(WIN_HasClipboardText(&device), GUX_TRUE);
    // Being a string literal, this block includes its terminator: 5 units, 10 bytes.
    const char16_t lone_cr[] = u"x\r\ny";
    PutForeignClipboard(foreign, lone_cr, sizeof(lone_cr));
    EXPECT_EQ(TakeString(WIN_GetClipboardText(&device)), "x\r\ny") << "carriage returns are kept";
}

// This and the next two replace the library's allocators so that each request fails. The real free
// function stays installed, so blocks obtained earlier can still be released.
void *FailMalloc(size_t)
{
    return nullptr;
}
void *FailCalloc(size_t, size_t)
{
    return nullptr;
}
void *FailRealloc(void *, size_t)
{
    return nullptr;
}

TEST_F(WinClipboard, OutOfMemoryFailsAndLeavesTheClipboardClosedAndAsItWas)
{
    ASSERT_EQ(WIN_SetClipboardText(&device, "before"), 0) << GUX_GetError();
    GUX_malloc_func m;
    GUX_calloc_func c;
    GUX_realloc_func r;
    GUX_free_func f;
    GUX_GetMemoryFunctions(&m, &c, &r, &f);
    GUX_SetError("unset"); /* the thread's error record exists before the heap fails */
    ASSERT_EQ(GUX_SetMemoryFunctions(FailMalloc, FailCalloc, FailRealloc, f), 0);
    // The result is kept in a local so that the real allocators are back before the checks run;
    // those checks call into the library themselves.
    const int result = WIN_SetClipboardText(&device, "after");
    GUX_SetMemoryFunctions(m, c, r, f);
    EXPECT_EQ(result, -1);
    EXPECT_STREQ(GUX_GetError(), "Out of memory");
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr) << "the clipboard was left open";
    // Finding "before" shows that the failure came ahead of emptying the clipboard. Emptying first
    // would have lost the old text.
    EXPECT_EQ(ReadRawClipboard(), u"before");
}

TEST_F(WinClipboard, ReportsOnlyOtherProgramsChanges)
{
    ASSERT_EQ(GUX_InitSubSystem(GUX_INIT_EVENTS), 0) << GUX_GetError();
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    // Pumps, then removes the queued clipboard events and returns how many there were. Because
    // they are removed, each call counts just what arrived since the previous one.
    auto updates = [] {
        GUX_PumpEvents();
        GUX_Event events[8];
        return GUX_PeepEvents(events, 8, GUX_GETEVENT, GUX_CLIPBOARDUPDATE, GUX_CLIPBOARDUPDATE);
    };
    const char16_t text[] = u"elsewhere";

    // Zero stands for "nothing seen yet": the number differs from the system's, but the check
    // stores it without raising an event.
    videodata.clipboard_count = 0;
    WIN_CheckClipboardUpdate(&videodata);
    EXPECT_EQ(updates(), 0) << "the first look only records the sequence number";
    EXPECT_EQ(videodata.clipboard_count, GetClipboardSequenceNumber());

    PutForeignClipboard(foreign, text, sizeof(text));
    WIN_CheckClipboardUpdate(&videodata);
    EXPECT_EQ(updates(), 1);
    WIN_CheckClipboardUpdate(&videodata);
    EXPECT_EQ(updates(), 0) << "one change, one report";

    // Setting text moves the system's number and clipboard_count together, so the check that
    // follows finds no difference.
    ASSERT_EQ(WIN_SetClipboardText(&device, "ours"), 0) << GUX_GetError();
    WIN_CheckClipboardUpdate(&videodata);
    EXPECT_EQ(updates(), 0) << "our own change is not reported";

    GUX_QuitSubSystem(GUX_INIT_EVENTS);
}

TEST(WinClipboardPublic, NeedsVideoAndKeepsACopyForDriversWithoutAClipboard)
{
    // Shuts video down whatever earlier tests left running, so the first half really meets the
    // uninitialised state.
    GUX_VideoQuit();
    GUX_ClearError();
    EXPECT_EQ(GUX_SetClipboardText("x"), -1);
    EXPECT_STREQ(GUX_GetError(), "Video subsystem must be initialized to set clipboard text");
    // Without video the getter still returns an allocated empty string, not null, so callers free
    // it as usual; the error text is what tells failure from an empty clipboard.
    EXPECT_EQ(TakeString(GUX_GetClipboardText()), "");
    EXPECT_STREQ(GUX_GetError(), "Video subsystem must be initialized to get clipboard text");
    EXPECT_EQ(GUX_HasClipboardText(), GUX_FALSE);
    EXPECT_STREQ(GUX_GetError(), "Video subsystem must be initialized to check clipboard text");

    GUX_setenv("GUX_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(GUX_VideoInit(nullptr), 0) << GUX_GetError();
    EXPECT_EQ(GUX_SetClipboardText("x\ny"), 0);
    EXPECT_EQ(TakeString(GUX_GetClipboardText()), "x\ny") << "the private copy is kept as given";
    EXPECT_EQ(GUX_HasClipboardText(), GUX_TRUE);
    // Null clears the private copy and counts as success.
    EXPECT_EQ(GUX_SetClipboardText(nullptr), 0);
    EXPECT_EQ(TakeString(GUX_GetClipboardText()), "");
    EXPECT_EQ(GUX_HasClipboardText(), GUX_FALSE);
    GUX_VideoQuit();
    GUX_setenv("GUX_VIDEODRIVER", "", 1);
}

bool HaveWindowsDriver()
{
    for (int i = 0; i < GUX_GetNumVideoDrivers(); ++i) {
        if (std::strcmp(GUX_GetVideoDriver(i), "windows") == 0) {
            return true;
        }
    }
    return false;
}

TEST(WinClipboardPublic, TheFirstWindowOwnsTextSetThroughTheDriver)
{
    char buf[64];
    // GetEnvironmentVariableA returns 0 for a missing variable and the needed size when the buffer
    // is too small, so a long value still counts as set. The buffer's content is not used.
    if (GetEnvironmentVariableA("DISPLAY", buf, sizeof(buf)) == 0 || !HaveWindowsDriver()) {
        GTEST_SKIP() << "needs the windows driver and an X server for Wine";
    }
    // The hint has to be in place before GUX_Init, which picks the driver.
    GUX_SetHint("GUX_VIDEODRIVER", "windows");
    ASSERT_EQ(GUX_Init(GUX_INIT_VIDEO), 0) << GUX_GetError();
    GUX_Window *window = GUX_CreateWindow("clipboard owner", 10, 10, 64, 64, GUX_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << GUX_GetError();

    ASSERT_EQ(GUX_SetClipboardText("p\nq"), 0) << GUX_GetError();
    // Now that a window exists, its handle owns the data instead of the helper window. A hidden
    // window is enough, since ownership needs a handle and not visibility.
    EXPECT_EQ(GetClipboardOwner(), static_cast<GUX_WindowData *>(window->driverdata)->hwnd);
    EXPECT_EQ(ReadRawClipboard(), u"p\r\nq");
    EXPECT_EQ(TakeString(GUX_GetClipboardText()), "p\r\nq");
    EXPECT_EQ(GUX_HasClipboardText(), GUX_TRUE);

    GUX_DestroyWindow(window);
    GUX_Quit();
}

} // namespace
