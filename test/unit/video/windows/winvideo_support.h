/* winvideo_support.h: the Windows video tests' fixture: the "windows" driver started on a real (Xvfb) display. */
#ifndef winvideo_support_h_
#define winvideo_support_h_

#include <gtest/gtest.h>

#include "GUX.h"
#include "video/windows/GUX_windowswindow.h"

/* Wine needs an X server to give windows and monitors; the check scripts run these suites
   with a private Xvfb and DISPLAY set. */
inline bool WinVideoHaveDisplay()
{
    char buf[64];
    return GetEnvironmentVariableA("DISPLAY", buf, sizeof(buf)) > 0;
}

class WinVideoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!WinVideoHaveDisplay()) {
            GTEST_SKIP() << "DISPLAY is not set: the Windows video tests need an X server for Wine "
                            "(start Xvfb and set DISPLAY)";
        }
        ASSERT_EQ(GUX_VideoInit("windows"), 0) << GUX_GetError();
        ASSERT_STREQ(GUX_GetCurrentVideoDriver(), "windows");
    }

    void TearDown() override
    {
        if (WinVideoHaveDisplay()) {
            GUX_VideoQuit();
        }
    }

    static HWND HwndOf(GUX_Window *window)
    {
        return static_cast<GUX_WindowData *>(window->driverdata)->hwnd;
    }

    /* The client area in screen coordinates. */
    static RECT ClientOnScreen(HWND hwnd)
    {
        RECT rect;
        GetClientRect(hwnd, &rect);
        MapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<LPPOINT>(&rect), 2);
        return rect;
    }

    static void Pump()
    {
        for (int i = 0; i < 5; ++i) {
            GUX_PumpEvents();
            Sleep(10);
        }
    }
};

#endif /* winvideo_support_h_ */
