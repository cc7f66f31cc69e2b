/* background_test.cpp: while the application's windows have no keyboard focus, joystick input only passes on its way back to rest. */
#include "joystick_fixture.h"
#include "events/GUX_keyboard_c.h"

namespace {

// Adds a window on the dummy video driver to the joystick fixture, because input is filtered only
// while a window exists and none has the focus. Each test starts in focus with one open joystick.
class JoystickBackgroundTest : public JoystickTest
{
protected:
    void SetUp() override
    {
        JoystickTest::SetUp();
        // Has to be set before GUX_VideoInit, which picks the driver.
        GUX_setenv("GUX_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(GUX_VideoInit(nullptr), 0) << GUX_GetError();
        window = GUX_CreateWindow("pad", 0, 0, 64, 48, 0);
        ASSERT_NE(window, nullptr) << GUX_GetError();
        // Plugged in before Start so that the pad is already there to be opened as device 0.
        DriverA::state.Plug(Pad("Pad", 2, 1, 1, 2));
        Start();
        joystick = GUX_JoystickOpen(0);
        ASSERT_NE(joystick, nullptr) << GUX_GetError();
        GUX_SetKeyboardFocus(window);
    }
    void TearDown() override
    {
        GUX_JoystickClose(joystick);
        // The focus is taken away before the window it points to is destroyed.
        GUX_SetKeyboardFocus(nullptr);
        GUX_DestroyWindow(window);
        GUX_VideoQuit();
        GUX_setenv("GUX_VIDEODRIVER", "", 1);
        JoystickTest::TearDown();
    }

    /* Joystick events only (focus changes post window events). */
    static std::vector<GUX_Event> JoyEvents()
    {
        std::vector<GUX_Event> out;
        // Draining empties the whole queue, so events of other kinds are lost as well. Tests also
        // call this just to discard what has been posted so far.
        for (const GUX_Event &e : Drain()) {
            if (e.type >= GUX_JOYAXISMOTION && e.type <= GUX_JOYDEVICEREMOVED) {
                out.push_back(e);
            }
        }
        return out;
    }

    GUX_Window *window = nullptr;
    GUX_Joystick *joystick = nullptr;
};

} // namespace

TEST_F(JoystickBackgroundTest, AxisMovesOnlyTowardsItsRest)
{
    /* in focus: the axis has rested at 0 and really moved once */
    GUX_PrivateJoystickAxis(joystick, 0, 20000);
    GUX_PrivateJoystickAxis(joystick, 0, 0);
    GUX_PrivateJoystickAxis(joystick, 1, -20000);
    // Drops the events made in focus, so that DrainAxis at the end sees only those posted in the
    // background.
    JoyEvents();

    GUX_SetKeyboardFocus(nullptr);
    // Axis 0 is at rest, so any move leads away from it. The value is not stored either, only
    // dropped.
    EXPECT_EQ(GUX_PrivateJoystickAxis(joystick, 0, 10000), 0);
    EXPECT_EQ(GUX_JoystickGetAxis(joystick, 0), 0);

    // Each move is compared with the last stored value, so the order matters: once -5000 has
    // passed, -6000 counts as moving away, although it is nearer to rest than the -20000 at the
    // start.
    const struct {
        Sint16 value;
        int posted;
    } moves[] = {
        { -25000, 0 }, /* further away from rest */
        { -20000, 0 }, /* where it is */
        { -5000, 1 },  /* towards rest */
        { -6000, 0 },  /* away again */
        { 0, 1 },      /* at rest */
    };
    for (const auto &m : moves) {
        EXPECT_EQ(GUX_PrivateJoystickAxis(joystick, 1, m.value), m.posted) << m.value;
    }
    EXPECT_EQ(DrainAxis(1), (std::vector<int>{ -5000, 0 }));
}

TEST_F(JoystickBackgroundTest, PressesAndHatMovesAreDroppedReleasesAndCentringPass)
{
    GUX_PrivateJoystickButton(joystick, 0, GUX_PRESSED);
    GUX_PrivateJoystickHat(joystick, 0, GUX_HAT_UP);
    JoyEvents();

    GUX_SetKeyboardFocus(nullptr);
    EXPECT_EQ(GUX_PrivateJoystickButton(joystick, 1, GUX_PRESSED), 0);
    EXPECT_EQ(GUX_JoystickGetButton(joystick, 1), 0);
    // The press before it was dropped without being stored, so there is nothing to release and no
    // event is posted.
    EXPECT_EQ(GUX_PrivateJoystickButton(joystick, 1, GUX_RELEASED), 0); /* equal to the stored state */
    EXPECT_EQ(GUX_PrivateJoystickButton(joystick, 0, GUX_RELEASED), 1);
    EXPECT_EQ(GUX_PrivateJoystickHat(joystick, 0, GUX_HAT_DOWN), 0);
    EXPECT_EQ(GUX_JoystickGetHat(joystick, 0), GUX_HAT_UP);
    EXPECT_EQ(GUX_PrivateJoystickHat(joystick, 0, GUX_HAT_CENTERED), 1);
    EXPECT_EQ(GUX_PrivateJoystickBall(joystick, 0, 5, 5), 0);
    // Starting at -1 shows that the call writes both values, and the zeros that the dropped motion
    // was not saved up for later.
    int dx = -1, dy = -1;
    GUX_JoystickGetBall(joystick, 0, &dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);

    const std::vector<GUX_Event> events = JoyEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, (Uint32)GUX_JOYBUTTONUP);
    EXPECT_EQ(events[0].jbutton.button, 0);
    EXPECT_EQ(events[1].type, (Uint32)GUX_JOYHATMOTION);
    EXPECT_EQ(events[1].jhat.value, GUX_HAT_CENTERED);
}

TEST_F(JoystickBackgroundTest, HintAllowsBackgroundInput)
{
    GUX_SetKeyboardFocus(nullptr);
    const struct {
        const char *value;
        int posted;
    } cases[] = {
        { "1", 1 }, { "0", 0 }, { "10", 1 }, { "true", 0 }, { "", 0 }, { nullptr, 0 },
    };
    // The value is read as a number and anything but zero allows the input: "10" does, "true" does
    // not.
    for (const auto &c : cases) {
        GUX_SetHint(GUX_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, c.value);
        // After an accepted press the button would stay down, and the next press would return 0
        // for being unchanged, not for being filtered.
        joystick->buttons[1] = GUX_RELEASED;
        EXPECT_EQ(GUX_PrivateJoystickButton(joystick, 1, GUX_PRESSED), c.posted) << (c.value ? c.value : "(null)");
    }
    GUX_SetHint(GUX_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
}

TEST_F(JoystickBackgroundTest, NothingIsFilteredWithoutWindowsOrWithFocus)
{
    EXPECT_EQ(GUX_PrivateJoystickButton(joystick, 1, GUX_PRESSED), 1); /* focused */
    GUX_SetKeyboardFocus(nullptr);
    // With no window left there is no focus to lose, so presses and hat moves pass again.
    GUX_DestroyWindow(window);
    // Keeps TearDown from destroying the same window a second time.
    window = nullptr;
    EXPECT_EQ(GUX_PrivateJoystickButton(joystick, 0, GUX_PRESSED), 1); /* no window at all */
    EXPECT_EQ(GUX_PrivateJoystickHat(joystick, 0, GUX_HAT_LEFTDOWN), 1);
}
