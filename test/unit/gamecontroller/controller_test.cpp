/* controller_test.cpp: controllers opened on a scripted joystick: binding parse, translated events, polled state, guide-button delay, remapping, hot-plug. */
#include "controller_fixture.h"

#include <algorithm>

namespace {

// Vendor 0x1234, product 0x5678 and version 0x0102, which the getters on an open controller must
// give back.
const GUX_JoystickGUID kPad = UsbGUID(0x1234, 0x5678, 0x0102);

} // namespace

// Opens a pad under a mapping built from a short binding text, and keeps the controller and its
// joystick for the test body.
class MappedPadTest : public ControllerTest
{
protected:
    // The mapping is added before the pad is plugged in, because a device without one cannot be
    // opened as a controller. It is built from the pad's own GUID, so the two match.
    GUX_GameController *Open(const std::string &bindings, PadModel pad = Pad("Test Pad", kPad))
    {
        const std::string line = GUIDString(pad.guid) + ",Mapped Pad," + bindings;
        EXPECT_GE(GUX_GameControllerAddMapping(line.c_str()), 0) << GUX_GetError();
        GUX_ClearError();
        gc = PlugAndOpen(pad);
        // Belongs to the controller, so it must not be used after the last close of gc.
        joystick = GUX_GameControllerGetJoystick(gc);
        return gc;
    }
    /* The first report of an axis only records it; after this, movements produce events. */
    void Prime(int axis, Sint16 value)
    {
        // The first real movement afterwards sends this recorded value and then the new one, which
        // is why expected lists often begin with an extra event for the resting position.
        GUX_PrivateJoystickAxis(joystick, (Uint8)axis, value);
        Drain();
    }

    GUX_GameController *gc = nullptr;
    GUX_Joystick *joystick = nullptr;
};

// Feeds binding texts through the real path of adding, plugging and opening, then looks at the
// error left behind and at the one element each case names.
TEST_F(MappedPadTest, BindingTextParsesToBindsOrTheRightError)
{
    Start();
    // Spaces are dropped, and the empty part after a trailing comma counts as an unknown element.
    // Output names ignore case while input letters do not: "A:B1" fails on B1, not on A. An
    // unknown output is skipped and parsing goes on, so "foo:b0,a:b2" still binds a. A hat number
    // is one digit, but its mask may have more, so h3.12 works and h10.4 does not.
    const struct {
        const char *bindings;
        const char *error; /* the last error the parse left */
        const char *element;
        GUX_GameControllerBindType type;
        // The button, axis or hat number, depending on type. The mask is compared for hats alone.
        int value, hat_mask;
    } cases[] = {
        { "a:b1", "", "a", GUX_CONTROLLER_BINDTYPE_BUTTON, 1, 0 },
        { " a : b 1 , ", "Unexpected controller element ", "a", GUX_CONTROLLER_BINDTYPE_BUTTON, 1, 0 },
        { "A:B1", "Unexpected joystick element: B1", "a", GUX_CONTROLLER_BINDTYPE_NONE, 0, 0 },
        { "foo:b0,a:b2", "Unexpected controller element foo", "a", GUX_CONTROLLER_BINDTYPE_BUTTON, 2, 0 },
        { "a:q1,b:b3", "Unexpected joystick element: q1", "a", GUX_CONTROLLER_BINDTYPE_NONE, 0, 0 },
        { "platform:Windows,a:b4", "Unexpected controller element platform", "a", GUX_CONTROLLER_BINDTYPE_BUTTON, 4, 0 },
        { "+a:b5", "", "a", GUX_CONTROLLER_BINDTYPE_BUTTON, 5, 0 },
        { "a:-b6", "", "a", GUX_CONTROLLER_BINDTYPE_BUTTON, 6, 0 },
        { "a:h0.4", "", "a", GUX_CONTROLLER_BINDTYPE_HAT, 0, 4 },
        { "a:h3.12", "", "a", GUX_CONTROLLER_BINDTYPE_HAT, 3, 12 },
        { "a:h10.4", "Unexpected joystick element: h10.4", "a", GUX_CONTROLLER_BINDTYPE_NONE, 0, 0 },
        { "a:h0", "Unexpected joystick element: h0", "a", GUX_CONTROLLER_BINDTYPE_NONE, 0, 0 },
        { "a:h0.", "Unexpected joystick element: h0.", "a", GUX_CONTROLLER_BINDTYPE_NONE, 0, 0 },
        { "leftx:a3", "", "leftx", GUX_CONTROLLER_BINDTYPE_AXIS, 3, 0 },
        { "leftx:-a3~", "", "leftx", GUX_CONTROLLER_BINDTYPE_AXIS, 3, 0 },
        { "leftx:a", "Unexpected joystick element: a", "leftx", GUX_CONTROLLER_BINDTYPE_NONE, 0, 0 },
        { "leftx:a1x", "Unexpected joystick element: a1x", "leftx", GUX_CONTROLLER_BINDTYPE_NONE, 0, 0 },
        { "leftx:a99999999999", "Unexpected joystick element: a99999999999", "leftx", GUX_CONTROLLER_BINDTYPE_NONE, 0, 0 },
        { "a:", "Unexpected joystick element: ", "a", GUX_CONTROLLER_BINDTYPE_NONE, 0, 0 },
        /* each side holds up to 20 characters; a longer one ends the parse */
        { "a:b0000000000000000007", "", "a", GUX_CONTROLLER_BINDTYPE_BUTTON, 7, 0 },
        { "x:b1,averyveryverylongbuttonname:b0,a:b1", "Button name too large: averyveryverylongbuttonname", "a",
          GUX_CONTROLLER_BINDTYPE_NONE, 0, 0 },
        { "x:b1,a:b000000000000000000001", "Joystick button name too large: b000000000000000000001", "a",
          GUX_CONTROLLER_BINDTYPE_NONE, 0, 0 },
    };
    for (const auto &c : cases) {
        GUX_ClearError();
        const std::string line = GUIDString(kPad) + ",Mapped Pad," + c.bindings;
        // All cases use the same GUID, so from the second one on this replaces the mapping of the
        // case before.
        ASSERT_GE(GUX_GameControllerAddMapping(line.c_str()), 0);
        // Bindings are parsed when the controller is opened, so clearing here leaves just the
        // errors of that parse for the check below.
        GUX_ClearError();
        GUX_GameController *opened = PlugAndOpen(Pad("Test Pad", kPad));
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(Error(), c.error) << c.bindings;
        // Element names cover axes and buttons. A name that is no axis, such as "a", gives the
        // invalid axis and is looked up as a button instead.
        const GUX_GameControllerAxis axis = GUX_GameControllerGetAxisFromString(c.element);
        const GUX_GameControllerButtonBind bind = axis != GUX_CONTROLLER_AXIS_INVALID
                                                     ? GUX_GameControllerGetBindForAxis(opened, axis)
                                                     : GUX_GameControllerGetBindForButton(opened, GUX_GameControllerGetButtonFromString(c.element));
        EXPECT_EQ(bind.bindType, c.type) << c.bindings;
        if (c.type == GUX_CONTROLLER_BINDTYPE_HAT) {
            EXPECT_EQ(bind.value.hat.hat, c.value) << c.bindings;
            EXPECT_EQ(bind.value.hat.hat_mask, c.hat_mask) << c.bindings;
        } else if (c.type != GUX_CONTROLLER_BINDTYPE_NONE) {
            // Also used for axis bindings: "leftx:a3" is expected to read 3 here, which relies on
            // the button and axis numbers sharing storage in value.
            EXPECT_EQ(bind.value.button, c.value) << c.bindings;
        }
        GUX_GameControllerClose(opened);
        // Takes the pad away again so that the next case opens a newly plugged device, with its
        // bindings parsed from the new text.
        PadBackend::to_unplug.push_back(PadBackend::listed.back().id);
        GUX_JoystickUpdate();
        Drain();
    }
}

TEST_F(MappedPadTest, TriggerOnAFullRangeAxisRestsAtItsMinimum)
{
    Start();
    Open("lefttrigger:a2");
    // A trigger bound to a whole axis is released at the lowest raw value, so the rest position is
    // moved there from 0. Otherwise an untouched trigger would read as half pressed.
    EXPECT_EQ(joystick->axes[2].zero, -32768);
    EXPECT_EQ(GUX_JoystickGetAxis(joystick, 2), -32768);
    EXPECT_EQ(GUX_GameControllerGetAxis(gc, GUX_CONTROLLER_AXIS_TRIGGERLEFT), 0);

    Prime(2, -32768);
    GUX_PrivateJoystickAxis(joystick, 2, 32767);
    // The recorded rest goes out first as 0, followed by the movement.
    EXPECT_EQ(ControllerEvents(), (Events{ "axis 4 0", "axis 4 32767" }));
    EXPECT_EQ(GUX_GameControllerGetAxis(gc, GUX_CONTROLLER_AXIS_TRIGGERLEFT), 32767);
    GUX_PrivateJoystickAxis(joystick, 2, 0);
    // Raw -32768 to 32767 maps onto 0 to 32767, so raw 0 gives 32768 * 32767 / 65535 = 16383.75,
    // cut to 16383.
    EXPECT_EQ(ControllerEvents(), (Events{ "axis 4 16383" }));

    /* unplugged: the axis goes back to its rest, which is a released trigger */
    const GUX_JoystickID id = joystick->instance_id;
    PadBackend::to_unplug.push_back(id);
    // This update notices the removal, and the axis is put back by the next one, so the two events
    // need two updates.
    GUX_JoystickUpdate();
    EXPECT_EQ(ControllerEvents(), (Events{ "removed " + std::to_string(id) }));
    GUX_JoystickUpdate();
    EXPECT_EQ(ControllerEvents(), (Events{ "axis 4 0" }));
    EXPECT_FALSE(GUX_GameControllerGetAttached(gc));
    // An unplugged controller stays allocated, and usable for queries, until it is closed.
    GUX_GameControllerClose(gc);
}

TEST_F(MappedPadTest, HalfAxesDriveTwoButtons)
{
    Start();
    Open("dpdown:+a1,dpup:-a1");
    Prime(1, 0);
    GUX_PrivateJoystickAxis(joystick, 1, 16382);
    // A button bound to half an axis is pressed from the middle of that half: 32767 / 2 = 16383,
    // so 16382 is still up. The first "up 12" belongs to the recorded 0, the second to 16382;
    // releases are sent even though the button was not down.
    GUX_PrivateJoystickAxis(joystick, 1, 16383);
    EXPECT_EQ(ControllerEvents(), (Events{ "up 12", "up 12", "down 12" }));
    EXPECT_EQ(GUX_GameControllerGetButton(gc, GUX_CONTROLLER_BUTTON_DPAD_DOWN), 1);

    // Crossing to the other half first releases the old output, button 12. -16383 is short of half
    // of -32768, so button 11 is reported as up until the axis reaches its end.
    GUX_PrivateJoystickAxis(joystick, 1, -16383);
    GUX_PrivateJoystickAxis(joystick, 1, -32768);
    EXPECT_EQ(ControllerEvents(), (Events{ "up 12", "up 11", "down 11" }));
    EXPECT_EQ(GUX_GameControllerGetButton(gc, GUX_CONTROLLER_BUTTON_DPAD_UP), 1);
    EXPECT_EQ(GUX_GameControllerGetButton(gc, GUX_CONTROLLER_BUTTON_DPAD_DOWN), 0);
    EXPECT_EQ(GUX_GameControllerGetBindForButton(gc, GUX_CONTROLLER_BUTTON_DPAD_UP).value.axis, 1);
}

TEST_F(MappedPadTest, AxisRangesScaleOntoTheOutput)
{
    Start();
    /* two triggers on the halves of one axis, inverted triggers, a stick half from a hat */
    Open("lefttrigger:+a3,righttrigger:-a3,leftx:a4~,-lefty:a5,rightx:+a0,");
    Prime(3, 0);
    GUX_PrivateJoystickAxis(joystick, 3, 32767);
    // The jump from one end to the other leaves the left trigger's half, so that trigger is set to
    // 0 before the right one reports 32767.
    GUX_PrivateJoystickAxis(joystick, 3, -32768);
    EXPECT_EQ(ControllerEvents(), (Events{ "axis 4 0", "axis 4 32767", "axis 4 0", "axis 5 32767" }));
    EXPECT_EQ(GUX_GameControllerGetAxis(gc, GUX_CONTROLLER_AXIS_TRIGGERRIGHT), 32767);
    EXPECT_EQ(GUX_GameControllerGetAxis(gc, GUX_CONTROLLER_AXIS_TRIGGERLEFT), 0);

    // "-lefty:a5" squeezes the full input range into 0 to -32768, so the low end of the input
    // gives 0. "rightx:+a0" stretches 0 to 32767 over the whole output, so raw 0 gives -32768.
    const struct {
        int axis;
        Sint16 value;
        int out_axis;
        int expected;
    } cases[] = {
        { 4, 32767, GUX_CONTROLLER_AXIS_LEFTX, -32768 },  /* inverted full range */
        { 4, -32768, GUX_CONTROLLER_AXIS_LEFTX, 32767 },
        { 5, 32767, GUX_CONTROLLER_AXIS_LEFTY, -32768 },  /* full range onto the negative half */
        { 5, -32768, GUX_CONTROLLER_AXIS_LEFTY, 0 },
        { 0, 32767, GUX_CONTROLLER_AXIS_RIGHTX, 32767 },  /* a half onto the full range */
        { 0, 0, GUX_CONTROLLER_AXIS_RIGHTX, -32768 },
    };
    for (const auto &c : cases) {
        // Puts the axis well away from the tested value, on the other side or at 20000 when the
        // target is 0, so that the next report is a real change.
        Prime(c.axis, c.value == 0 ? 20000 : (Sint16)(c.value > 0 ? -20000 : 20000));
        GUX_PrivateJoystickAxis(joystick, (Uint8)c.axis, c.value);
        const Events events = ControllerEvents();
        ASSERT_FALSE(events.empty()) << c.axis;
        // Only the last event is compared, because the first movement of an axis sends its
        // recorded value ahead of the new one.
        EXPECT_EQ(events.back(), "axis " + std::to_string(c.out_axis) + " " + std::to_string(c.expected)) << c.axis << " " << c.value;
    }
}

TEST_F(MappedPadTest, HatsAndButtonsDriveButtonsAndAxes)
{
    Start();
    // Button 0 is bound twice on purpose, and b20 and a9 lie beyond the pad's 16 buttons and 6
    // axes. The hat masks used are 1 for up, 2 for right and 8 for left.
    Open("dpup:h0.1,dpright:h0.2,-leftx:h0.8,righttrigger:b7,a:b0,b:b0,guide:b20,rightx:a9");
    GUX_PrivateJoystickHat(joystick, 0, GUX_HAT_RIGHTUP);
    // Only directions that changed are reported: going from right-up to right releases up (11) and
    // leaves right (14) alone.
    GUX_PrivateJoystickHat(joystick, 0, GUX_HAT_RIGHT);
    GUX_PrivateJoystickHat(joystick, 0, GUX_HAT_LEFT);
    EXPECT_EQ(ControllerEvents(), (Events{ "down 11", "down 14", "up 11", "up 14", "axis 0 -32768" }));
    EXPECT_EQ(GUX_GameControllerGetAxis(gc, GUX_CONTROLLER_AXIS_LEFTX), -32768);
    // Letting go of a hat direction bound to an axis returns that axis to 0.
    GUX_PrivateJoystickHat(joystick, 0, GUX_HAT_CENTERED);
    EXPECT_EQ(ControllerEvents(), (Events{ "axis 0 0" }));

    // A button has no range, so the trigger jumps to its full 32767 while pressed and back to 0 on
    // release.
    GUX_PrivateJoystickButton(joystick, 7, 1);
    EXPECT_EQ(GUX_GameControllerGetAxis(gc, GUX_CONTROLLER_AXIS_TRIGGERRIGHT), 32767);
    GUX_PrivateJoystickButton(joystick, 7, 0);
    /* only the first binding of a joystick button counts for events; polling sees both */
    GUX_PrivateJoystickButton(joystick, 0, 1);
    EXPECT_EQ(ControllerEvents(), (Events{ "axis 5 32767", "axis 5 0", "down 0" }));
    EXPECT_EQ(GUX_GameControllerGetButton(gc, GUX_CONTROLLER_BUTTON_A), 1);
    EXPECT_EQ(GUX_GameControllerGetButton(gc, GUX_CONTROLLER_BUTTON_B), 1);

    /* elements this model lacks read as nothing */
    EXPECT_EQ(GUX_GameControllerGetButton(gc, GUX_CONTROLLER_BUTTON_GUIDE), 0);
    EXPECT_EQ(GUX_GameControllerGetAxis(gc, GUX_CONTROLLER_AXIS_RIGHTX), 0);

    /* null and unbound */
    EXPECT_EQ(GUX_GameControllerGetAxis(nullptr, GUX_CONTROLLER_AXIS_LEFTX), 0);
    EXPECT_EQ(GUX_GameControllerGetButton(nullptr, GUX_CONTROLLER_BUTTON_A), 0);
    EXPECT_EQ(GUX_GameControllerGetBindForAxis(gc, GUX_CONTROLLER_AXIS_LEFTY).bindType, GUX_CONTROLLER_BINDTYPE_NONE);
    EXPECT_EQ(GUX_GameControllerGetBindForAxis(gc, GUX_CONTROLLER_AXIS_INVALID).bindType, GUX_CONTROLLER_BINDTYPE_NONE);
    EXPECT_EQ(GUX_GameControllerGetBindForButton(nullptr, GUX_CONTROLLER_BUTTON_A).bindType, GUX_CONTROLLER_BINDTYPE_NONE);
}

TEST_F(MappedPadTest, ShortGuidePressesLastAtLeastAQuarterSecond)
{
    Start();
    Open("guide:b5");
    // Taken before the press, so the time measured from it cannot come out shorter than the real
    // one.
    const Uint32 pressed = GUX_GetTicks();
    GUX_PrivateJoystickButton(joystick, 5, 1);
    GUX_PrivateJoystickButton(joystick, 5, 0);
    // The release is held back, with delayed_guide_button marking that one is due.
    EXPECT_EQ(ControllerEvents(), (Events{ "down 5" }));
    EXPECT_TRUE(joystick->delayed_guide_button);

    /* the release goes out at the first update once the minimum has passed */
    Events released;
    while (released.empty()) {
        // The update is what sends the delayed release, so waiting without it would not end the
        // loop.
        GUX_JoystickUpdate();
        released = ControllerEvents();
        if (released.empty()) {
            GUX_Delay(5);
        } else {
            // Unsigned subtraction gives the right span even if the tick counter wraps in between.
            EXPECT_GE(GUX_GetTicks() - pressed, 250u);
        }
    }
    EXPECT_EQ(released, (Events{ "up 5" }));
    EXPECT_FALSE(joystick->delayed_guide_button);

    /* a long press is released at once */
    const Uint32 long_press = GUX_GetTicks();
    GUX_PrivateJoystickButton(joystick, 5, 1);
    // Waits one millisecond past the 250 minimum, which covers a press stamped a tick after
    // long_press. The signed difference keeps the comparison right when the counter wraps.
    while ((Sint32)(GUX_GetTicks() - (long_press + 251)) < 0) {
        GUX_Delay(5);
    }
    GUX_PrivateJoystickButton(joystick, 5, 0);
    EXPECT_EQ(ControllerEvents(), (Events{ "down 5", "up 5" }));
}

TEST_F(MappedPadTest, OpeningSharesOneControllerPerDevice)
{
    Start();
    // Pushed before the test pad and found in the same scan, so the unmapped device gets index 0
    // and the test pad index 1.
    PadBackend::to_plug.push_back(Pad("Unmapped", UsbGUID(0x1111, 0x1111)));
    Open("a:b0,", Pad("Test Pad", kPad));
    ASSERT_NE(gc, nullptr);
    GUX_ClearError();
    EXPECT_EQ(GUX_GameControllerOpen(0), nullptr);
    EXPECT_EQ(Error(), "Couldn't find mapping for device (0)");
    // With two devices the valid indexes are 0 and 1, so 2 fails on the range before any mapping
    // is looked up.
    EXPECT_EQ(GUX_GameControllerOpen(2), nullptr);
    EXPECT_EQ(Error(), "There are 2 joysticks available");

    // Opening an open device returns the same controller and adds a reference, so two closes are
    // needed below.
    EXPECT_EQ(GUX_GameControllerOpen(1), gc);
    EXPECT_EQ(GUX_GameControllerFromInstanceID(joystick->instance_id), gc);
    EXPECT_STREQ(GUX_GameControllerName(gc), "Mapped Pad");
    EXPECT_STREQ(GUX_GameControllerNameForIndex(1), "Mapped Pad");
    EXPECT_EQ(GUX_GameControllerGetVendor(gc), 0x1234);
    EXPECT_EQ(GUX_GameControllerGetProduct(gc), 0x5678);
    EXPECT_EQ(GUX_GameControllerGetProductVersion(gc), 0x0102);
    EXPECT_EQ(GUX_GameControllerGetPlayerIndex(gc), -1);
    EXPECT_EQ(GUX_GameControllerRumble(gc, 1, 2, 3), 0);
    EXPECT_EQ(joystick->hwdata->rumbles, 1);
    EXPECT_EQ(Take(GUX_GameControllerMapping(gc)), GUIDString(kPad) + ",Mapped Pad,a:b0,");

    GUX_GameControllerClose(gc);
    EXPECT_TRUE(GUX_GameControllerGetAttached(gc)); /* one open is left */
    GUX_GameControllerClose(gc);
    // The id comes from the back end, because gc and joystick are no longer valid after the last
    // close.
    EXPECT_EQ(GUX_GameControllerFromInstanceID(PadBackend::listed[1].id), nullptr);

    /* everything that takes a controller accepts null */
    GUX_GameControllerClose(nullptr);
    EXPECT_EQ(GUX_GameControllerName(nullptr), nullptr);
    EXPECT_EQ(GUX_GameControllerMapping(nullptr), nullptr);
    EXPECT_EQ(GUX_GameControllerGetJoystick(nullptr), nullptr);
    EXPECT_FALSE(GUX_GameControllerGetAttached(nullptr));
    EXPECT_EQ(GUX_GameControllerGetVendor(nullptr), 0);
    EXPECT_EQ(GUX_GameControllerGetPlayerIndex(nullptr), -1);
    EXPECT_EQ(GUX_GameControllerRumble(nullptr, 1, 2, 3), -1);

    /* the subsystem's stop closes what is left, whatever the count */
    GUX_GameController *again = GUX_GameControllerOpen(1);
    ASSERT_NE(again, nullptr);
    // Leaves two opens outstanding, so the stop below has to close the controller despite a count
    // of 2. The joystick it held is closed with it.
    EXPECT_EQ(GUX_GameControllerOpen(1), again);
    GUX_GameControllerQuit();
    EXPECT_EQ(GUX_GameControllerFromInstanceID(PadBackend::listed[1].id), nullptr);
    EXPECT_EQ(GUX_JoystickFromInstanceID(PadBackend::listed[1].id), nullptr);
}

TEST_F(MappedPadTest, HIDAPIFallbackNamesThePadAfterTheJoystick)
{
    Start();
    // No mapping is added for this pad. Its GUID is built with 'h', and that is enough for the
    // built-in HIDAPI fallback to apply and for the open to succeed.
    PadModel pad = Pad("Fancy HID Pad", UsbGUID(0x1234, 0x9999, 0, 'h'));
    gc = PlugAndOpen(pad);
    ASSERT_NE(gc, nullptr);
    EXPECT_STREQ(GUX_GameControllerName(gc), "Fancy HID Pad");
    EXPECT_STREQ(GUX_GameControllerNameForIndex(0), "Fancy HID Pad");
    EXPECT_EQ(GUX_GameControllerGetBindForButton(gc, GUX_CONTROLLER_BUTTON_DPAD_RIGHT).value.button, 14);

    /* replacing the fallback rebuilds the controllers that use it */
    const GUX_JoystickID id = GUX_GameControllerGetJoystick(gc)->instance_id;
    // The word "hidapi" stands where a GUID would. The result 0 says that an existing mapping was
    // replaced and not a new one added.
    EXPECT_EQ(GUX_GameControllerAddMapping("hidapi,New HID Name,a:b9,"), 0);
    EXPECT_EQ(ControllerEvents(), (Events{ "remapped " + std::to_string(id) }));
    // Read through the same pointer: the open controller is rebuilt in place and does not have to
    // be opened again.
    EXPECT_STREQ(GUX_GameControllerName(gc), "New HID Name");
    EXPECT_EQ(GUX_GameControllerGetBindForButton(gc, GUX_CONTROLLER_BUTTON_A).value.button, 9);
}

TEST_F(MappedPadTest, ReplacedMappingsRemapOpenControllers)
{
    Start();
    Open("a:b0,");
    const GUX_JoystickID id = joystick->instance_id;
    EXPECT_EQ(GUX_GameControllerAddMapping((GUIDString(kPad) + ",Remapped Pad,a:b3,").c_str()), 0);
    // One event for the open controller, carrying its instance id and not its index.
    EXPECT_EQ(ControllerEvents(), (Events{ "remapped " + std::to_string(id) }));
    EXPECT_STREQ(GUX_GameControllerName(gc), "Remapped Pad");
    EXPECT_EQ(GUX_GameControllerGetBindForButton(gc, GUX_CONTROLLER_BUTTON_A).value.button, 3);
    // Raw button 3 now arrives as button 0, so events follow the new bindings as well as the
    // queries do.
    GUX_PrivateJoystickButton(joystick, 3, 1);
    EXPECT_EQ(ControllerEvents(), (Events{ "down 0" }));
}

TEST_F(MappedPadTest, DeviceEventsFollowTheJoystickEvents)
{
    PadBackend::to_plug.push_back(Pad("Known At Start", kPad));
    PadBackend::to_plug.push_back(Pad("Unmapped", UsbGUID(0x1111, 0x1111)));
    // The mapping has to be known before the start, since an unmapped device is not announced as a
    // controller.
    ASSERT_GE(GUX_GameControllerAddMapping((GUIDString(kPad) + ",Mapped Pad,a:b0,").c_str()), 0);
    Start();
    /* the subsystem's start announces the mapped devices present */
    Events start = ControllerEvents();
    // Counts one text instead of comparing the whole list, so other events from the start do not
    // matter here.
    EXPECT_EQ(std::count(start.begin(), start.end(), "added 0"), 1);
    EXPECT_EQ(std::count(start.begin(), start.end(), "added 1"), 0);

    gc = GUX_GameControllerOpen(0);
    ASSERT_NE(gc, nullptr);
    const GUX_JoystickID first = GUX_GameControllerGetJoystick(gc)->instance_id;

    /* a new mapped device is announced; its queued index moves down when an earlier one goes */
    PadBackend::to_plug.push_back(Pad("Second", kPad));
    GUX_JoystickUpdate();
    // The devices are now known pad 0, unmapped 1 and second 2. The queued "added 2" has not been
    // read when device 0 goes, so it must become "added 1", and it ends up behind the removal.
    PadBackend::to_unplug.push_back(first);
    GUX_JoystickUpdate();
    EXPECT_EQ(ControllerEvents(), (Events{ "removed " + std::to_string(first), "added 1" }));

    /* also when the device that goes was never opened as a controller */
    PadBackend::to_plug.push_back(Pad("Third", kPad));
    GUX_JoystickUpdate();
    // The same again: the third pad was queued as 2 and moves to 1. The device that goes was not
    // open as a controller, so no "removed" event appears.
    PadBackend::to_unplug.push_back(PadBackend::listed[0].id); /* the unmapped one */
    GUX_JoystickUpdate();
    EXPECT_EQ(ControllerEvents(), (Events{ "added 1" }));
    GUX_GameControllerClose(gc);
}

TEST_F(MappedPadTest, EventStateSwitchesTheControllerEventsTogether)
{
    Start();
    Open("a:b0,leftx:a0");
    EXPECT_EQ(GUX_GameControllerEventState(GUX_QUERY), 1);
    // Setting returns the state just set, while GUX_QUERY returns the current one and changes
    // nothing.
    EXPECT_EQ(GUX_GameControllerEventState(GUX_IGNORE), GUX_IGNORE);
    EXPECT_EQ(GUX_GameControllerEventState(GUX_QUERY), 0);
    GUX_PrivateJoystickButton(joystick, 0, 1);
    EXPECT_EQ(ControllerEvents(), Events{});
    EXPECT_EQ(GUX_GameControllerGetButton(gc, GUX_CONTROLLER_BUTTON_A), 1); /* polled state still follows */
    // The one call also switched off the remapped event, while the joystick's own events stay on.
    EXPECT_EQ(GUX_EventState(GUX_CONTROLLERDEVICEREMAPPED, GUX_QUERY), 0);
    EXPECT_EQ(GUX_EventState(GUX_JOYBUTTONDOWN, GUX_QUERY), 1);

    EXPECT_EQ(GUX_GameControllerEventState(GUX_ENABLE), GUX_ENABLE);
    GUX_PrivateJoystickButton(joystick, 0, 0);
    // Just the release: the press made while events were ignored is not delivered later.
    EXPECT_EQ(ControllerEvents(), (Events{ "up 0" }));
    GUX_GameControllerUpdate(); /* the joystick update, nothing to report */
    EXPECT_EQ(ControllerEvents(), Events{});
}

TEST_F(MappedPadTest, RestartingTheSubsystemKeepsOneTranslation)
{
    Start();
    Open("a:b0");
    // Closes the controller as well, so gc and joystick are stale from here and gc is opened again
    // below. The mapping added by Open survives the stop; nothing adds it a second time.
    GUX_GameControllerQuit();
    ASSERT_EQ(GUX_GameControllerInit(), 0);
    // Removes the announcement queued by the restart.
    Drain();
    gc = GUX_GameControllerOpen(0);
    ASSERT_NE(gc, nullptr);
    GUX_PrivateJoystickButton(GUX_GameControllerGetJoystick(gc), 0, 1);
    // Exactly one event: had the first run's translation stayed attached after the stop, the press
    // would be reported twice.
    EXPECT_EQ(ControllerEvents(), (Events{ "down 0" }));
}
