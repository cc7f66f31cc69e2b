/* test_helperwindow.cpp: the hidden input window comes with the joystick and haptic
   subsystems, exists once, and goes with GUX_Quit. */
#include "GUX.h"
#include "GUX_init_c.h"
#include "core/windows/GUX_helperwindow.h"

#include <gtest/gtest.h>

namespace {
HWND FindHelper()
{
    return FindWindowExW(HWND_MESSAGE, nullptr, GUX_HELPER_WINDOW_CLASS, GUX_HELPER_WINDOW_TITLE);
}
} // namespace

TEST(HelperWindow, LivesFromJoystickOrHapticUntilQuit)
{
    GUX_Quit();
    EXPECT_EQ(FindHelper(), nullptr);
    ASSERT_EQ(GUX_Init(GUX_INIT_HAPTIC), 0) << GUX_GetError();
    HWND helper = FindHelper();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper, GUX_HelperWindow);

    ASSERT_EQ(GUX_HelperWindowCreate(), 0); /* exists already: nothing new */
    EXPECT_EQ(GUX_HelperWindow, helper);

    GUX_Quit();
    EXPECT_EQ(FindHelper(), nullptr);
    EXPECT_EQ(GUX_HelperWindow, nullptr);

    /* The class is registered again on the next start. */
    ASSERT_EQ(GUX_Init(GUX_INIT_JOYSTICK), 0) << GUX_GetError();
    EXPECT_NE(FindHelper(), nullptr);
    GUX_Quit();
}
