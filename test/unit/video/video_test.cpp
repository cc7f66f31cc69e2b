// Video core: the driver table and its choice, displays, the mode list and the closest-mode search, screen saver, frame dumps.
#include "video/dummy_video_fixture.h"
#include "GUX_init_c.h"

#include <cstdio>
#include <string>

namespace {

// Builds the mode values that the tests below compare and request. The empty braces clear any
// field not set here. In a request a zero means "no preference" for that field, so Mode(0, 800,
// 600, 0) asks for a size and leaves format and refresh rate to the search.
GUX_DisplayMode Mode(Uint32 format, int w, int h, int rate)
{
    GUX_DisplayMode m{};
    m.format = format;
    m.w = w;
    m.h = h;
    m.refresh_rate = rate;
    return m;
}

// Checks the table from both ends. A build with the Windows driver has exactly two entries,
// "windows" at 0 and "dummy" at 1. Otherwise at least one entry is required and the last must be
// "dummy". The two indices just outside the table, n and -1, must give null.
TEST(VideoDriverTest, TableHasNoWindowsEntryOnTheHostAndDummyLast)
{
    const int n = GUX_GetNumVideoDrivers();
#if defined(_WIN32) && defined(GUX_VIDEO_DRIVER_WINDOWS)
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(GUX_GetVideoDriver(0), "windows");
#endif
    // Fatal, because with an empty table the next check would ask for index -1.
    ASSERT_GE(n, 1);
    EXPECT_STREQ(GUX_GetVideoDriver(n - 1), "dummy");
    EXPECT_EQ(GUX_GetVideoDriver(n), nullptr);
    EXPECT_EQ(GUX_GetVideoDriver(-1), nullptr);
}

// Each row sets the variable, starts video and compares the outcome. The dummy driver needs the
// variable to be exactly "dummy", even when it is also named in the call. With that in place a
// prefix of the name in another case, "DUM", selects it too.
TEST(VideoDriverTest, ChoiceByNameAndEnvironment)
{
    struct Case {
        const char *env;  // GUX_VIDEODRIVER ("" removes it)
        const char *name; // argument of GUX_VideoInit
        int result;
        const char *error;
    } cases[] = {
        {"", "dummy", -1, "dummy not available"}, // only on explicit request through the variable
        {"DUMMY", "dummy", -1, "dummy not available"}, // the variable is compared exactly
        {"", "x", -1, "x not available"},
        {"bogus", nullptr, -1, "bogus not available"}, // without a name, the variable names the driver
        {"dummy", "DUM", 0, nullptr},                  // a prefix, compared case-insensitively
        {"dummy", nullptr, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.env) + " / " + (c.name ? c.name : "(null)"));
        GUX_setenv("GUX_VIDEODRIVER", c.env, 1);
        // Cleared per row so that the message compared below comes from this start and not from
        // the row before.
        GUX_ClearError();
        // Taken anew in each row. Both ways out of a start, failure and success followed by quit,
        // must bring the count back to this value, otherwise the events subsystem would be kept
        // alive by a start that is over.
        const Uint8 events_before = GUX_GetSubsystemRefCount(GUX_INIT_EVENTS);
        EXPECT_EQ(GUX_VideoInit(c.name), c.result);
        if (c.result < 0) {
            EXPECT_STREQ(GUX_GetError(), c.error);
            EXPECT_EQ(GUX_GetVideoDevice(), nullptr);
            // A failed start gives back the events reference it took.
            EXPECT_EQ(GUX_GetSubsystemRefCount(GUX_INIT_EVENTS), events_before);
        } else {
            EXPECT_STREQ(GUX_GetCurrentVideoDriver(), "dummy");
            // Quitting belongs to the row: the count is compared after it, and a failing row that
            // followed would expect a null video device.
            GUX_VideoQuit();
            EXPECT_EQ(GUX_GetSubsystemRefCount(GUX_INIT_EVENTS), events_before);
        }
    }
    // The variable belongs to the process, so it is emptied here for the tests that run later.
    GUX_setenv("GUX_VIDEODRIVER", "", 1);
}

// The error is cleared before each query whose message is checked. All of them set the same text,
// so without the clearing a query that set nothing would pass on the message of the one before.
TEST(VideoDriverTest, QueriesWithoutVideo)
{
    // Makes sure video is down whatever ran before; it is also called here when video may not be
    // running at all.
    GUX_VideoQuit();
    const char *const kErr = "Video subsystem has not been initialized";
    GUX_ClearError();
    EXPECT_EQ(GUX_GetCurrentVideoDriver(), nullptr);
    EXPECT_STREQ(GUX_GetError(), kErr);
    GUX_ClearError();
    EXPECT_EQ(GUX_GetNumVideoDisplays(), 0);
    EXPECT_STREQ(GUX_GetError(), kErr);
    GUX_ClearError();
    EXPECT_EQ(GUX_GetDisplayName(0), nullptr);
    EXPECT_STREQ(GUX_GetError(), kErr);
    GUX_ClearError();
    EXPECT_EQ(GUX_GetDisplayOrientation(0), GUX_ORIENTATION_UNKNOWN);
    EXPECT_STREQ(GUX_GetError(), kErr);
    // These last three are checked for their plain answers alone: no window, no grab, and a screen
    // saver that counts as enabled while video is down.
    EXPECT_EQ(GUX_GetWindowFromID(1), nullptr);
    EXPECT_EQ(GUX_GetGrabbedWindow(), nullptr);
    EXPECT_TRUE(GUX_IsScreenSaverEnabled());
}

using DisplayTest = DummyVideoTest;

// Tells the display's own mode from its mode list. Desktop and current mode are a concrete
// 1024x768 with an unknown refresh rate of 0, while the single list entry is zero in every field
// and so stands for any mode.
TEST_F(DisplayTest, DummyDisplayAndItsWildcardMode)
{
    ASSERT_EQ(GUX_GetNumVideoDisplays(), 1);
    EXPECT_STREQ(GUX_GetDisplayName(0), "0");
    GUX_DisplayMode m;
    ASSERT_EQ(GUX_GetDesktopDisplayMode(0, &m), 0);
    EXPECT_EQ(m.format, (Uint32)GUX_PIXELFORMAT_RGB888);
    EXPECT_EQ(m.w, 1024);
    EXPECT_EQ(m.h, 768);
    EXPECT_EQ(m.refresh_rate, 0);
    ASSERT_EQ(GUX_GetCurrentDisplayMode(0, &m), 0);
    EXPECT_EQ(m.w, 1024);
    EXPECT_EQ(GUX_GetNumDisplayModes(0), 1);
    ASSERT_EQ(GUX_GetDisplayMode(0, 0, &m), 0);
    EXPECT_EQ(m.format, 0u);
    EXPECT_EQ(m.w, 0);
    EXPECT_EQ(m.h, 0);
    EXPECT_EQ(m.refresh_rate, 0);

    GUX_Rect r;
    ASSERT_EQ(GUX_GetDisplayBounds(0, &r), 0);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, 1024);
    EXPECT_EQ(r.h, 768);
    // The index is valid and a null rectangle is accepted: the call reports success.
    EXPECT_EQ(GUX_GetDisplayBounds(0, nullptr), 0);
    ASSERT_EQ(GUX_GetDisplayUsableBounds(0, &r), 0);
    EXPECT_EQ(r.h, 768);

    // All outputs may be null here; the failure reported is that of the operation the dummy driver
    // lacks.
    EXPECT_EQ(GUX_GetDisplayDPI(0, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(Error(), "That operation is not supported");
}

// The limits in the messages are computed from the counts. With one display and one mode, the
// highest valid index is 0 in both cases, hence "0 - 0".
TEST_F(DisplayTest, IndexErrors)
{
    GUX_DisplayMode m;
    GUX_Rect r;
    EXPECT_EQ(GUX_GetDisplayBounds(1, &r), -1);
    EXPECT_EQ(Error(), "displayIndex must be in the range 0 - 0");
    EXPECT_EQ(GUX_GetNumDisplayModes(-1), -1);
    EXPECT_EQ(Error(), "displayIndex must be in the range 0 - 0");
    EXPECT_EQ(GUX_GetDisplayMode(0, 1, &m), -1);
    EXPECT_EQ(Error(), "index must be in the range of 0 - 0");
    // A null output is fine for a plain query with valid indices, but the search two lines down
    // has nothing to look for without a request and refuses it.
    EXPECT_EQ(GUX_GetDisplayMode(0, 0, nullptr), 0);
    EXPECT_EQ(GUX_GetClosestDisplayMode(0, nullptr, &m), nullptr);
    EXPECT_EQ(Error(), "Missing desired mode or closest mode parameter");
}

// With a wildcard entry, fields set in the request come back unchanged, as the 320x200 RGB565 row
// at 75 Hz shows. Zero fields are filled in: the format becomes RGB888 like the desktop's, a 0x0
// size becomes 640x480, and the rate stays 0 because the desktop's own rate is 0.
TEST_F(DisplayTest, ClosestModeOnTheWildcardDisplay)
{
    struct Case {
        GUX_DisplayMode want, expect;
    } cases[] = {
        {Mode(0, 800, 600, 0), Mode(GUX_PIXELFORMAT_RGB888, 800, 600, 0)},
        {Mode(0, 0, 0, 0), Mode(GUX_PIXELFORMAT_RGB888, 640, 480, 0)},
        {Mode(GUX_PIXELFORMAT_RGB565, 320, 200, 75), Mode(GUX_PIXELFORMAT_RGB565, 320, 200, 75)},
    };
    for (const Case &c : cases) {
        GUX_DisplayMode got{};
        ASSERT_NE(GUX_GetClosestDisplayMode(0, &c.want, &got), nullptr);
        EXPECT_EQ(got.format, c.expect.format);
        EXPECT_EQ(got.w, c.expect.w);
        EXPECT_EQ(got.h, c.expect.h);
        EXPECT_EQ(got.refresh_rate, c.expect.refresh_rate);
    }
}

// A second display with a real mode list, added the way a driver adds one.
class ModeListTest : public DummyVideoTest
{
protected:
    // The base set-up must run first: it brings up video with display 0, so the display added here
    // gets index 1. A fatal failure here keeps the test body from running, so the tests don't meet
    // a null display pointer.
    void SetUp() override
    {
        DummyVideoTest::SetUp();
        GUX_DisplayMode desktop = Mode(GUX_PIXELFORMAT_RGB888, 1920, 1080, 60);
        index = GUX_AddBasicVideoDisplay(&desktop);
        ASSERT_EQ(index, 1);
        display = GUX_GetDisplay(index);
    }
    // Takes the mode by value so that a temporary from Mode() has an address to pass on. The
    // result is dropped; a test that cares whether the mode was added calls GUX_AddDisplayMode
    // itself.
    void Add(GUX_DisplayMode m) { GUX_AddDisplayMode(display, &m); }
    int index = -1;
    GUX_VideoDisplay *display = nullptr;
};

// Modes go in out of order and must come out with the largest first: 1920x1200 before 1920x1080
// before 1280x720. Among the three 1920x1080 entries the order is RGB888 at 144 Hz, RGB888 at 60
// Hz, then RGB565 at 60 Hz.
TEST_F(ModeListTest, AddKeepsOneSortedCopy)
{
    Add(Mode(GUX_PIXELFORMAT_RGB888, 1280, 720, 60));
    Add(Mode(GUX_PIXELFORMAT_RGB888, 1920, 1080, 60));
    Add(Mode(GUX_PIXELFORMAT_RGB565, 1920, 1080, 60));
    Add(Mode(GUX_PIXELFORMAT_RGB888, 1920, 1080, 144));
    Add(Mode(GUX_PIXELFORMAT_RGB888, 1920, 1200, 60));
    GUX_DisplayMode again = Mode(GUX_PIXELFORMAT_RGB888, 1280, 720, 60);
    EXPECT_FALSE(GUX_AddDisplayMode(display, &again));
    // Another format of equal depth and layout compares equal: not added.
    GUX_DisplayMode alias = Mode(GUX_PIXELFORMAT_BGR888, 1920, 1080, 60);
    EXPECT_FALSE(GUX_AddDisplayMode(display, &alias));

    const GUX_DisplayMode expect[] = {
        Mode(GUX_PIXELFORMAT_RGB888, 1920, 1200, 60), Mode(GUX_PIXELFORMAT_RGB888, 1920, 1080, 144),
        Mode(GUX_PIXELFORMAT_RGB888, 1920, 1080, 60), Mode(GUX_PIXELFORMAT_RGB565, 1920, 1080, 60),
        Mode(GUX_PIXELFORMAT_RGB888, 1280, 720, 60),
    };
    // Fatal, since the loop reads exactly five entries. It also proves that the two refused modes
    // left nothing in the list.
    ASSERT_EQ(GUX_GetNumDisplayModes(index), 5);
    for (int i = 0; i < 5; ++i) {
        GUX_DisplayMode m;
        ASSERT_EQ(GUX_GetDisplayMode(index, i, &m), 0);
        EXPECT_EQ(m.w, expect[i].w) << i;
        EXPECT_EQ(m.h, expect[i].h) << i;
        EXPECT_EQ(m.format, expect[i].format) << i;
        EXPECT_EQ(m.refresh_rate, expect[i].refresh_rate) << i;
    }
}

// A mode qualifies when it covers the request in both directions, and the smallest such mode wins.
// For 1200x1000 the 1280x720 mode is wide enough but too short, so 1280x1024 is chosen. A rate of
// 100 rules out 60 Hz and leaves 144. The expected mode of the row that finds nothing is not
// compared.
TEST_F(ModeListTest, ClosestModeTable)
{
    Add(Mode(GUX_PIXELFORMAT_RGB888, 1920, 1080, 60));
    Add(Mode(GUX_PIXELFORMAT_RGB888, 1920, 1080, 144));
    Add(Mode(GUX_PIXELFORMAT_RGB888, 1280, 720, 60));
    Add(Mode(GUX_PIXELFORMAT_RGB888, 1280, 1024, 75));
    Add(Mode(GUX_PIXELFORMAT_RGB565, 800, 600, 60));
    struct Case {
        GUX_DisplayMode want;
        bool found;
        GUX_DisplayMode expect;
    } cases[] = {
        // The lowest refresh rate not below the desktop's 60 Hz.
        {Mode(0, 1280, 720, 0), true, Mode(GUX_PIXELFORMAT_RGB888, 1280, 720, 60)},
        {Mode(0, 1600, 900, 0), true, Mode(GUX_PIXELFORMAT_RGB888, 1920, 1080, 60)},
        {Mode(0, 1920, 1080, 100), true, Mode(GUX_PIXELFORMAT_RGB888, 1920, 1080, 144)},
        {Mode(0, 2560, 1440, 0), false, {}},
        // A taller request skips the wider mode of the other aspect ratio.
        {Mode(0, 1200, 1000, 0), true, Mode(GUX_PIXELFORMAT_RGB888, 1280, 1024, 75)},
        // Narrower than 800: the 16-bit mode, the only one of that size.
        {Mode(0, 640, 480, 0), true, Mode(GUX_PIXELFORMAT_RGB565, 800, 600, 60)},
        // Same height as 1280x720 but wider than all 1280 modes.
        {Mode(0, 1281, 720, 0), true, Mode(GUX_PIXELFORMAT_RGB888, 1920, 1080, 60)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.want.w) + "x" + std::to_string(c.want.h) + "@" +
                     std::to_string(c.want.refresh_rate));
        GUX_DisplayMode got{};
        GUX_DisplayMode *r = GUX_GetClosestDisplayMode(index, &c.want, &got);
        // Compares found with not found first; after that a null result is known to be the
        // expected one and the row can be skipped.
        ASSERT_EQ(r != nullptr, c.found);
        if (!r) {
            continue;
        }
        EXPECT_EQ(got.format, c.expect.format);
        EXPECT_EQ(got.w, c.expect.w);
        EXPECT_EQ(got.h, c.expect.h);
        EXPECT_EQ(got.refresh_rate, c.expect.refresh_rate);
    }
    // The request and the result may be one record.
    GUX_DisplayMode inout = Mode(0, 1600, 900, 0);
    // The returned pointer is the caller's output record. Because that is also the request here,
    // the search has to finish reading 1600x900 before it writes 1920x1080 over it.
    ASSERT_EQ(GUX_GetClosestDisplayMode(index, &inout, &inout), &inout);
    EXPECT_EQ(inout.w, 1920);
}

TEST_F(ModeListTest, ModeSwitch)
{
    Add(Mode(GUX_PIXELFORMAT_RGB888, 1920, 1080, 60));
    Add(Mode(GUX_PIXELFORMAT_RGB888, 1280, 720, 60));
    GUX_DisplayMode want = Mode(0, 2560, 1440, 0);
    // No listed mode covers 2560x1440, so the switch fails and the message names the requested
    // size.
    EXPECT_EQ(GUX_SetDisplayModeForDisplay(display, &want), -1);
    EXPECT_EQ(Error(), "No video mode large enough for 2560x1440");

    // Zero fields come from the current mode; the dummy driver accepts every switch.
    want = Mode(0, 1280, 720, 0);
    ASSERT_EQ(GUX_SetDisplayModeForDisplay(display, &want), 0);
    EXPECT_EQ(display->current_mode.w, 1280);
    EXPECT_EQ(display->current_mode.refresh_rate, 60);
    // A null mode means back to the desktop mode, 1920 wide. The next step relies on this, as it
    // needs the desktop mode to be current already.
    ASSERT_EQ(GUX_SetDisplayModeForDisplay(display, nullptr), 0);
    EXPECT_EQ(display->current_mode.w, 1920);

    // Without the driver operation only a switch to the mode already current succeeds.
    dev->SetDisplayMode = nullptr;
    EXPECT_EQ(GUX_SetDisplayModeForDisplay(display, nullptr), 0);
    // The request still asks for 1280x720, which differs from the current 1920x1080, so this one
    // needs the missing operation.
    EXPECT_EQ(GUX_SetDisplayModeForDisplay(display, &want), -1);
    EXPECT_EQ(Error(), "GUX video driver doesn't support changing display mode");
}

// Display 1 starts where display 0 ends: its x is the 1024 pixel width of display 0. Its name is
// its index as text.
TEST_F(ModeListTest, DisplaysWithoutDriverBoundsStandSideBySide)
{
    GUX_Rect r;
    ASSERT_EQ(GUX_GetDisplayBounds(1, &r), 0);
    EXPECT_EQ(r.x, 1024);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.w, 1920);
    EXPECT_EQ(r.h, 1080);
    EXPECT_STREQ(GUX_GetDisplayName(1), "1");
}

// The centres lie at (512, 384) and (31024, 50). From x = 200000 the horizontal distance to
// display 1 is about 169000, whose square is roughly 28.5 billion, far past the 32-bit range. A
// wrapped sum could pick the wrong display.
TEST_F(DummyVideoTest, WindowDisplayIndexFarAway)
{
    // Displays wide enough that squared distances overflow 32 bits.
    GUX_DisplayMode wide = Mode(GUX_PIXELFORMAT_RGB888, 60000, 100, 0);
    ASSERT_EQ(GUX_AddBasicVideoDisplay(&wide), 1); // x 1024 .. 61024
    GUX_Window *w = GUX_CreateWindow("far", 0, 0, 10, 10, GUX_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr);
    struct Case {
        int x, y, display;
    } cases[] = {
        {100, 100, 0},     // inside display 0
        {5000, 50, 1},     // inside display 1
        {200000, 50, 1},   // far right: display 1's centre is nearer
        {-200000, 500, 0}, // far left
        {30000, 90000, 1}, // far below the middle of display 1
    };
    for (const Case &c : cases) {
        // Written straight into the window, without the position setter, so the query sees exactly
        // these numbers, including the coded positions used after the loop.
        w->x = c.x;
        w->y = c.y;
        EXPECT_EQ(GUX_GetWindowDisplayIndex(w), c.display) << c.x << "," << c.y;
    }
    w->x = GUX_WINDOWPOS_CENTERED_DISPLAY(1);
    EXPECT_EQ(GUX_GetWindowDisplayIndex(w), 1);
    // There is no display 7, so the answer falls back to display 0 instead of an index past the
    // end.
    w->x = GUX_WINDOWPOS_UNDEFINED_DISPLAY(7);
    EXPECT_EQ(GUX_GetWindowDisplayIndex(w), 0);
    w->x = 0;
    GUX_DestroyWindow(w);
}

TEST(DiagonalDPITest, Table)
{
    // The diagonal is sqrt(9 + 16) = 5 pixels over sqrt(0.09 + 0.16) = 0.5 inches, which gives 10.
    // The second call has no physical size and must return 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(GUX_ComputeDiagonalDPI(3, 4, 0.3f, 0.4f), 10.0f);
    EXPECT_EQ(GUX_ComputeDiagonalDPI(1920, 1080, 0.0f, 0.0f), 0.0f);
}

TEST_F(DummyVideoTest, ScreenSaverFollowsVideo)
{
    EXPECT_FALSE(GUX_IsScreenSaverEnabled());
    GUX_EnableScreenSaver();
    EXPECT_TRUE(GUX_IsScreenSaverEnabled());
    GUX_DisableScreenSaver();
    EXPECT_FALSE(GUX_IsScreenSaverEnabled());
    // Quitting turns the screen saver back on, although it had just been disabled.
    GUX_VideoQuit();
    EXPECT_TRUE(GUX_IsScreenSaverEnabled());

    // Set while video is down, so that the next start finds it and leaves the screen saver on. It
    // goes back to "0" at the end so that later tests see the saver disabled on start.
    GUX_SetHint("GUX_VIDEO_ALLOW_SCREENSAVER", "1");
    ASSERT_EQ(GUX_VideoInit(nullptr), 0);
    EXPECT_TRUE(GUX_IsScreenSaverEnabled());
    GUX_SetHint("GUX_VIDEO_ALLOW_SCREENSAVER", "0");
}

// The file name holds the window's id and an eight-digit frame number. The first update runs
// without the variable and uses up no number, so the second update is the one that writes frame 1.
TEST_F(DummyVideoTest, SavedFramesAreNumberedFromOne)
{
    GUX_Window *w = GUX_CreateWindow("frames", 0, 0, 8, 4, 0);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(GUX_GetWindowID(w), 1u);
    GUX_Surface *s = GUX_GetWindowSurface(w);
    ASSERT_NE(s, nullptr);
    GUX_FillRect(s, nullptr, 0x00FF8000);

    // No file without the variable.
    ASSERT_EQ(GUX_UpdateWindowSurface(w), 0);
    // Removes a file left by an earlier run, so that the load below can succeed only on the frame
    // saved now.
    std::remove("GUX_window1-00000001.bmp");
    GUX_setenv("GUX_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
    ASSERT_EQ(GUX_UpdateWindowSurface(w), 0);
    GUX_setenv("GUX_VIDEO_DUMMY_SAVE_FRAMES", "", 1);

    GUX_Surface *saved = GUX_LoadBMP("GUX_window1-00000001.bmp");
    ASSERT_NE(saved, nullptr) << GUX_GetError();
    EXPECT_EQ(saved->w, 8);
    EXPECT_EQ(saved->h, 4);
    // The saved frame holds what was drawn.
    const Uint8 *p = static_cast<const Uint8 *>(saved->pixels);
    Uint32 pixel = 0;
    // The file may use a different pixel size from the window, so just the bytes of one pixel are
    // copied into a zeroed integer and decoded with the file's own format. The fill colour
    // 0x00FF8000 must come back as FF, 80, 00.
    GUX_memcpy(&pixel, p, saved->format->BytesPerPixel);
    Uint8 r, g, b;
    GUX_GetRGB(pixel, saved->format, &r, &g, &b);
    EXPECT_EQ(r, 0xFF);
    EXPECT_EQ(g, 0x80);
    EXPECT_EQ(b, 0x00);
    GUX_FreeSurface(saved);
    std::remove("GUX_window1-00000001.bmp");
    GUX_DestroyWindow(w);
}

} // namespace
