/* joystick_test.cpp: device indexes over several back ends, opening and closing, state reports and their events, hot-plug. */
#include "joystick_fixture.h"

#include <cstring>

namespace {

// Uses EXPECT because ASSERT needs a function that returns void. The test therefore runs on after
// a failure, and callers that go on to use the record check it for null themselves.
GUX_Joystick *OpenOrFail(int index)
{
    GUX_Joystick *joystick = GUX_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << GUX_GetError();
    return joystick;
}

} // namespace

// With two devices in the first back end and one in the second, index 2 must lead to entry 0 of
// the second. Each query has to make this step from the global index to the local one.
TEST_F(JoystickTest, DeviceIndexesRunThroughTheBackEndsInOrder)
{
    // The core is expected to drop the leading maker's name, so this device is later found as
    // plain "Shield".
    FakeDevice nvidia = Pad("NVIDIA Corporation Shield", 4, 0, 0, 2);
    nvidia.player_index = 3;
    DriverA::state.Plug(Pad("First", 4, 1, 0, 8));
    DriverA::state.Plug(nvidia);
    FakeDevice last = Pad("Last", 6, 0, 0, 10);
    // Pad gives all devices the same ids. Different ones here make sure that the vendor, product
    // and version really come from the third device.
    last.guid = UsbGUID(0x054c, 0x05c4, 0x0100, 'h');
    DriverB::state.Plug(last);
    Start();

    ASSERT_EQ(GUX_NumJoysticks(), 3);
    EXPECT_STREQ(GUX_JoystickNameForIndex(0), "First");
    EXPECT_STREQ(GUX_JoystickNameForIndex(1), "Shield");
    EXPECT_STREQ(GUX_JoystickNameForIndex(2), "Last");
    EXPECT_EQ(GUX_JoystickGetDevicePlayerIndex(0), -1);
    EXPECT_EQ(GUX_JoystickGetDevicePlayerIndex(1), 3);
    EXPECT_EQ(GUX_JoystickGetDeviceVendor(2), 0x054c);
    EXPECT_EQ(GUX_JoystickGetDeviceProduct(2), 0x05c4);
    EXPECT_EQ(GUX_JoystickGetDeviceProductVersion(2), 0x0100);
    EXPECT_EQ(GUX_JoystickGetDeviceType(2), GUX_JOYSTICK_TYPE_GAMECONTROLLER);
    EXPECT_EQ(GUX_JoystickGetDeviceType(0), GUX_JOYSTICK_TYPE_UNKNOWN);
    // The instance id is the one the back end gave, compared with its own list rather than with
    // the index.
    EXPECT_EQ(GUX_JoystickGetDeviceInstanceID(2), DriverB::state.listed[0].id);
    EXPECT_EQ(std::memcmp(GUX_JoystickGetDeviceGUID(2).data, last.guid.data, 16), 0);
    // Turns each index into an instance id and back, across the border between the back ends.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GUX_JoystickGetDeviceIndexFromInstanceID(GUX_JoystickGetDeviceInstanceID(i)), i);
    }
    EXPECT_EQ(GUX_JoystickGetDeviceIndexFromInstanceID(12345), -1);
}

// With one device in each back end, the valid indexes are 0 and 1, so 2 is the first one past the
// end. Each query must return its own error value, and opening must fail with the same message as
// asking for the name.
TEST_F(JoystickTest, BadDeviceIndexesFailWithTheCount)
{
    DriverA::state.Plug(Pad("A", 2, 0, 0, 1));
    DriverB::state.Plug(Pad("B", 2, 0, 0, 1));
    Start();

    const struct {
        int index;
        const char *message;
    } cases[] = {
        { -1, "There are 0 joysticks available" },
        { 2, "There are 2 joysticks available" },
        { 100, "There are 2 joysticks available" },
    };
    for (const auto &c : cases) {
        // Cleared for each case, so that a message left by the previous one cannot satisfy the
        // check.
        GUX_ClearError();
        EXPECT_EQ(GUX_JoystickNameForIndex(c.index), nullptr);
        EXPECT_EQ(Error(), c.message) << c.index;
        EXPECT_EQ(GUX_JoystickGetDevicePlayerIndex(c.index), -1);
        EXPECT_EQ(GUX_JoystickGetDeviceInstanceID(c.index), -1);
        const GUX_JoystickGUID zero{};
        EXPECT_EQ(std::memcmp(GUX_JoystickGetDeviceGUID(c.index).data, zero.data, 16), 0);
        EXPECT_EQ(GUX_JoystickGetDeviceVendor(c.index), 0);
        /* no device is no game controller (its zero GUID alone would look like one) */
        EXPECT_EQ(GUX_JoystickGetDeviceType(c.index), GUX_JOYSTICK_TYPE_UNKNOWN);
        // Cleared again because the open has to set the message itself, not inherit it from the
        // queries above.
        GUX_ClearError();
        EXPECT_EQ(GUX_JoystickOpen(c.index), nullptr);
        EXPECT_EQ(Error(), c.message) << c.index;
    }
}

// With nothing plugged in, even index 0 is out of range; the core runs, but with an empty list.
TEST_F(JoystickTest, OpenWithoutDevicesFails)
{
    Start();
    EXPECT_EQ(GUX_NumJoysticks(), 0);
    EXPECT_EQ(GUX_JoystickOpen(0), nullptr);
    EXPECT_EQ(Error(), "There are 0 joysticks available");
}

// A second open of the same device returns the existing record and raises ref_count to 2 without
// asking the back end again. Each close takes one off, and only the one that reaches zero closes
// the device.
TEST_F(JoystickTest, OpenTwiceSharesOneRecordUntilTheLastClose)
{
    FakeDevice device = Pad("Pad", 3, 1, 1, 4);
    device.player_index = 2;
    DriverB::state.Plug(device);
    Start();

    GUX_Joystick *first = OpenOrFail(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DriverB::state.updates, 1); /* read once at open */
    GUX_Joystick *second = GUX_JoystickOpen(0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->ref_count, 2);
    EXPECT_EQ(DriverB::state.opens, 1);

    EXPECT_STREQ(GUX_JoystickName(first), "Pad");
    EXPECT_EQ(GUX_JoystickGetPlayerIndex(first), 2);
    EXPECT_EQ(GUX_JoystickInstanceID(first), DriverB::state.listed[0].id);
    EXPECT_EQ(GUX_JoystickFromInstanceID(GUX_JoystickInstanceID(first)), first);
    EXPECT_EQ(GUX_JoystickGetVendor(first), 0x1234);
    EXPECT_EQ(GUX_JoystickGetProduct(first), 0x5678);
    EXPECT_EQ(GUX_JoystickGetProductVersion(first), 0x0100);
    EXPECT_EQ(GUX_JoystickNumAxes(first), 3);
    EXPECT_EQ(GUX_JoystickNumHats(first), 1);
    EXPECT_EQ(GUX_JoystickNumBalls(first), 1);
    EXPECT_EQ(GUX_JoystickNumButtons(first), 4);
    EXPECT_TRUE(GUX_JoystickGetAttached(first));
    EXPECT_EQ(GUX_JoystickCurrentPowerLevel(first), GUX_JOYSTICK_POWER_UNKNOWN);
    // Called here directly as a back end would to report its battery; until then the level is
    // unknown.
    GUX_PrivateJoystickBatteryLevel(first, GUX_JOYSTICK_POWER_MEDIUM);
    EXPECT_EQ(GUX_JoystickCurrentPowerLevel(first), GUX_JOYSTICK_POWER_MEDIUM);

    // Both pointers name one record, so this lowers the count from 2 to 1 and the record stays
    // usable through either.
    GUX_JoystickClose(first);
    EXPECT_EQ(DriverB::state.closes, 0);
    EXPECT_EQ(GUX_JoystickFromInstanceID(DriverB::state.listed[0].id), first);
    // Now the count reaches zero and the record is gone. The next check therefore looks it up by
    // instance id and does not touch the old pointers.
    GUX_JoystickClose(second);
    EXPECT_EQ(DriverB::state.closes, 1);
    EXPECT_EQ(GUX_JoystickFromInstanceID(DriverB::state.listed[0].id), nullptr);

    /* opened again it is a new record with a count of one */
    GUX_Joystick *again = OpenOrFail(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ref_count, 1);
    EXPECT_EQ(DriverB::state.opens, 2);
    GUX_JoystickClose(again);
}

// The back end refuses the open. Its own message must reach the caller unchanged, and no record
// may stay in the core's list.
TEST_F(JoystickTest, OpenKeepsTheBackEndsErrorAndLeavesNothingOpen)
{
    FakeDevice busy = Pad("Busy", 2, 0, 0, 1);
    busy.open_fails = true;
    DriverA::state.Plug(busy);
    Start();

    EXPECT_EQ(GUX_JoystickOpen(0), nullptr);
    EXPECT_EQ(Error(), "Device 0 is busy");
    EXPECT_EQ(GUX_JoystickFromInstanceID(DriverA::state.listed[0].id), nullptr);
    // Close must not be called after a failed Open: the fake set no hwdata that it could delete.
    EXPECT_EQ(DriverA::state.closes, 0);
}

// A null name and four counts of zero are valid. The open must succeed with empty state, the name
// must stay null rather than become an empty string, and even axis 0 is then out of range.
TEST_F(JoystickTest, NamelessDeviceOpensWithNullName)
{
    FakeDevice device = Pad("", 0, 0, 0, 0);
    device.has_name = false;
    DriverA::state.Plug(device);
    Start();

    EXPECT_EQ(GUX_JoystickNameForIndex(0), nullptr);
    GUX_Joystick *joystick = OpenOrFail(0);
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(GUX_JoystickName(joystick), nullptr);
    EXPECT_EQ(GUX_JoystickNumAxes(joystick), 0);
    EXPECT_EQ(GUX_JoystickGetAxis(joystick, 0), 0);
    EXPECT_EQ(Error(), "Joystick only has 0 axes");
    GUX_JoystickClose(joystick);
}

// Each row calls one function with a null joystick and tells whether it gave its error value; the
// loop then checks the message, which is the same for all of them. A new function that takes a
// joystick gets a row here.
TEST_F(JoystickTest, NullJoystickIsRejectedEverywhere)
{
    Start();
    const GUX_JoystickGUID zero{};
    const struct {
        const char *what;
        // A std::function can hold the GUID row's lambda, which captures zero, beside the ones
        // that capture nothing. Close has no result to check, so its row returns true and only the
        // message counts.
        std::function<bool()> fails_with_error_value;
    } cases[] = {
        { "Name", [] { return GUX_JoystickName(nullptr) == nullptr; } },
        { "GetPlayerIndex", [] { return GUX_JoystickGetPlayerIndex(nullptr) == -1; } },
        { "GetGUID", [&] { return std::memcmp(GUX_JoystickGetGUID(nullptr).data, zero.data, 16) == 0; } },
        { "GetVendor", [] { return GUX_JoystickGetVendor(nullptr) == 0; } },
        { "GetProduct", [] { return GUX_JoystickGetProduct(nullptr) == 0; } },
        { "GetProductVersion", [] { return GUX_JoystickGetProductVersion(nullptr) == 0; } },
        { "GetType", [] { return GUX_JoystickGetType(nullptr) == GUX_JOYSTICK_TYPE_UNKNOWN; } },
        { "GetAttached", [] { return GUX_JoystickGetAttached(nullptr) == GUX_FALSE; } },
        { "InstanceID", [] { return GUX_JoystickInstanceID(nullptr) == -1; } },
        { "NumAxes", [] { return GUX_JoystickNumAxes(nullptr) == -1; } },
        { "NumBalls", [] { return GUX_JoystickNumBalls(nullptr) == -1; } },
        { "NumHats", [] { return GUX_JoystickNumHats(nullptr) == -1; } },
        { "NumButtons", [] { return GUX_JoystickNumButtons(nullptr) == -1; } },
        { "GetAxis", [] { return GUX_JoystickGetAxis(nullptr, 0) == 0; } },
        { "GetAxisInitialState", [] { Sint16 s = 7; return GUX_JoystickGetAxisInitialState(nullptr, 0, &s) == GUX_FALSE && s == 7; } },
        { "GetHat", [] { return GUX_JoystickGetHat(nullptr, 0) == 0; } },
        { "GetBall", [] { return GUX_JoystickGetBall(nullptr, 0, nullptr, nullptr) == -1; } },
        { "GetButton", [] { return GUX_JoystickGetButton(nullptr, 0) == 0; } },
        { "Rumble", [] { return GUX_JoystickRumble(nullptr, 1, 2, 3) == -1; } },
        { "CurrentPowerLevel", [] { return GUX_JoystickCurrentPowerLevel(nullptr) == GUX_JOYSTICK_POWER_UNKNOWN; } },
        { "Close", [] { GUX_JoystickClose(nullptr); return true; } },
    };
    for (const auto &c : cases) {
        // Without this, the message from the first row would let a later function pass that sets
        // none.
        GUX_ClearError();
        EXPECT_TRUE(c.fails_with_error_value()) << c.what;
        EXPECT_EQ(Error(), "Joystick hasn't been opened yet") << c.what;
    }
}

// For each kind of element the test tries -1 and the count itself, the first index past the end:
// with 3 axes, that is 3. The public getters must fail with a message, while reports from a back
// end are ignored without one.
TEST_F(JoystickTest, ElementIndexesOutsideTheDeviceFail)
{
    DriverA::state.Plug(Pad("Pad", 3, 2, 1, 4));
    Start();
    GUX_Joystick *joystick = OpenOrFail(0);
    ASSERT_NE(joystick, nullptr);

    for (int index : { -1, 3, 1000 }) {
        EXPECT_EQ(GUX_JoystickGetAxis(joystick, index), 0);
        EXPECT_EQ(Error(), "Joystick only has 3 axes");
        // Both axis calls give the same message, so it is cleared between them to show that the
        // second sets it too.
        GUX_ClearError();
        EXPECT_FALSE(GUX_JoystickGetAxisInitialState(joystick, index, nullptr));
        EXPECT_EQ(Error(), "Joystick only has 3 axes");
    }
    for (int index : { -1, 2 }) {
        EXPECT_EQ(GUX_JoystickGetHat(joystick, index), 0);
        EXPECT_EQ(Error(), "Joystick only has 2 hats");
    }
    for (int index : { -1, 1 }) {
        // A marker value: a failed call must leave the caller's variable as it was.
        int dx = 5;
        EXPECT_EQ(GUX_JoystickGetBall(joystick, index, &dx, nullptr), -1);
        EXPECT_EQ(Error(), "Joystick only has 1 balls");
        EXPECT_EQ(dx, 5);
    }
    for (int index : { -1, 4 }) {
        EXPECT_EQ(GUX_JoystickGetButton(joystick, index), 0);
        EXPECT_EQ(Error(), "Joystick only has 4 buttons");
    }
    /* the back ends' reports beyond the counts are dropped silently */
    GUX_ClearError();
    EXPECT_EQ(GUX_PrivateJoystickAxis(joystick, 3, 100), 0);
    EXPECT_EQ(GUX_PrivateJoystickHat(joystick, 2, GUX_HAT_UP), 0);
    EXPECT_EQ(GUX_PrivateJoystickBall(joystick, 1, 1, 1), 0);
    EXPECT_EQ(GUX_PrivateJoystickButton(joystick, 4, GUX_PRESSED), 0);
    EXPECT_EQ(Error(), "");
    EXPECT_TRUE(Drain().empty());
    GUX_JoystickClose(joystick);
}

// The first report of an axis becomes its initial value. Later ones count as jitter while they lie
// within 409 of it; the first one beyond that posts two events, the initial value and then the new
// one. After that, the limit no longer applies to this axis.
TEST_F(JoystickTest, AxisSendsNothingUntilItReallyMovesThenItsInitialValueFirst)
{
    DriverA::state.Plug(Pad("Pad", 3, 0, 0, 0));
    Start();
    GUX_Joystick *joystick = OpenOrFail(0);
    ASSERT_NE(joystick, nullptr);

    Sint16 initial = 99;
    // Nothing has been reported yet, and a device with three axes gets no assumed starting value.
    EXPECT_FALSE(GUX_JoystickGetAxisInitialState(joystick, 0, &initial));

    EXPECT_EQ(GUX_PrivateJoystickAxis(joystick, 0, 1000), 0);
    EXPECT_TRUE(GUX_JoystickGetAxisInitialState(joystick, 0, &initial));
    EXPECT_EQ(initial, 1000);
    EXPECT_EQ(GUX_PrivateJoystickAxis(joystick, 0, 1200), 0);
    // The distance is taken from the stored 1000, not from the last report: 591 is 609 away from
    // 1200 but exactly 409 away from 1000, so it is still jitter.
    EXPECT_EQ(GUX_PrivateJoystickAxis(joystick, 0, 1000 - 409), 0); /* at the jitter limit */
    EXPECT_EQ(GUX_JoystickGetAxis(joystick, 0), 1000);              /* jitter is not stored */
    EXPECT_EQ(DrainAxis(0), std::vector<int>{});

    // 4000 away from the initial value, so it is a real move. The call returns 1 although two
    // events are queued.
    EXPECT_EQ(GUX_PrivateJoystickAxis(joystick, 0, 5000), 1);
    EXPECT_EQ(DrainAxis(0), (std::vector<int>{ 1000, 5000 }));
    EXPECT_EQ(GUX_JoystickGetAxis(joystick, 0), 5000);

    /* from now on every change counts, and only changes */
    EXPECT_EQ(GUX_PrivateJoystickAxis(joystick, 0, 5001), 1);
    EXPECT_EQ(GUX_PrivateJoystickAxis(joystick, 0, 5001), 0);
    EXPECT_EQ(GUX_PrivateJoystickAxis(joystick, 0, -32768), 1);
    EXPECT_EQ(DrainAxis(0), (std::vector<int>{ 5001, -32768 }));

    /* a first move just past the limit counts */
    GUX_PrivateJoystickAxis(joystick, 1, -32768);
    EXPECT_EQ(GUX_PrivateJoystickAxis(joystick, 1, -32768 + 410), 1);
    EXPECT_EQ(DrainAxis(1), (std::vector<int>{ -32768, -32768 + 410 }));
    GUX_JoystickClose(joystick);
}

// Here the initial value is 0 from the moment of opening, without waiting for a report. This holds
// for a device with exactly two axes and for one whose ids the core knows, but not for a plain one
// with four axes.
TEST_F(JoystickTest, AxesOfTwoAxisAndKnownDevicesStartAtZero)
{
    FakeDevice twoAxes = Pad("Two", 2, 0, 0, 0);
    FakeDevice known = Pad("Known", 4, 0, 0, 0);
    known.guid = UsbGUID(0x05a0, 0x3232);
    FakeDevice plain = Pad("Plain", 4, 0, 0, 0);
    DriverA::state.Plug(twoAxes);
    DriverA::state.Plug(known);
    DriverA::state.Plug(plain);
    Start();

    for (int index : { 0, 1 }) {
        GUX_Joystick *joystick = OpenOrFail(index);
        ASSERT_NE(joystick, nullptr);
        Sint16 initial = 99;
        // Asked before any report on axis 1, so the 0 can only have been set at open.
        EXPECT_TRUE(GUX_JoystickGetAxisInitialState(joystick, 1, &initial)) << index;
        EXPECT_EQ(initial, 0);
        // Equal to the assumed initial value, so it is no change and posts nothing.
        EXPECT_EQ(GUX_PrivateJoystickAxis(joystick, 0, 0), 0);
        EXPECT_EQ(DrainAxis(0), std::vector<int>{}) << index;
        // Far beyond the jitter limit: the assumed 0 goes out first, then 20000.
        EXPECT_EQ(GUX_PrivateJoystickAxis(joystick, 1, 20000), 1);
        EXPECT_EQ(DrainAxis(1), (std::vector<int>{ 0, 20000 })) << index;
        GUX_JoystickClose(joystick);
    }
    GUX_Joystick *other = OpenOrFail(2);
    ASSERT_NE(other, nullptr);
    // The out pointer may be null when only the answer is wanted.
    EXPECT_FALSE(GUX_JoystickGetAxisInitialState(other, 0, nullptr));
    GUX_JoystickClose(other);
}

// A report returns 1 when it posts an event and 0 when it changes nothing. Of the eight reports
// below, two are repeats and one has an invalid state, which leaves five events: hat, button down,
// button up and two ball moves.
TEST_F(JoystickTest, HatBallAndButtonReportsBecomeEvents)
{
    DriverA::state.Plug(Pad("Pad", 0, 1, 1, 2));
    Start();
    GUX_Joystick *joystick = OpenOrFail(0);
    ASSERT_NE(joystick, nullptr);
    const GUX_JoystickID id = GUX_JoystickInstanceID(joystick);

    EXPECT_EQ(GUX_PrivateJoystickHat(joystick, 0, GUX_HAT_RIGHTUP), 1);
    EXPECT_EQ(GUX_PrivateJoystickHat(joystick, 0, GUX_HAT_RIGHTUP), 0);
    EXPECT_EQ(GUX_JoystickGetHat(joystick, 0), GUX_HAT_RIGHTUP);
    EXPECT_EQ(GUX_PrivateJoystickButton(joystick, 1, GUX_PRESSED), 1);
    EXPECT_EQ(GUX_PrivateJoystickButton(joystick, 1, GUX_PRESSED), 0);
    EXPECT_EQ(GUX_PrivateJoystickButton(joystick, 0, 2), 0); /* not a button state */
    EXPECT_EQ(GUX_JoystickGetButton(joystick, 1), 1);
    EXPECT_EQ(GUX_JoystickGetButton(joystick, 0), 0);
    EXPECT_EQ(GUX_PrivateJoystickButton(joystick, 1, GUX_RELEASED), 1);
    // Two moves in a row: each event carries only its own step, while the joystick adds them up
    // until they are read.
    EXPECT_EQ(GUX_PrivateJoystickBall(joystick, 0, 3, -4), 1);
    EXPECT_EQ(GUX_PrivateJoystickBall(joystick, 0, 10, 1), 1);

    const std::vector<GUX_Event> events = Drain();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, (Uint32)GUX_JOYHATMOTION);
    EXPECT_EQ(events[0].jhat.which, id);
    EXPECT_EQ(events[0].jhat.hat, 0);
    EXPECT_EQ(events[0].jhat.value, GUX_HAT_RIGHTUP);
    EXPECT_EQ(events[1].type, (Uint32)GUX_JOYBUTTONDOWN);
    EXPECT_EQ(events[1].jbutton.which, id);
    EXPECT_EQ(events[1].jbutton.button, 1);
    EXPECT_EQ(events[1].jbutton.state, GUX_PRESSED);
    EXPECT_EQ(events[2].type, (Uint32)GUX_JOYBUTTONUP);
    EXPECT_EQ(events[2].jbutton.state, GUX_RELEASED);
    EXPECT_EQ(events[3].type, (Uint32)GUX_JOYBALLMOTION);
    EXPECT_EQ(events[3].jball.which, id);
    EXPECT_EQ(events[3].jball.xrel, 3);
    EXPECT_EQ(events[3].jball.yrel, -4);
    EXPECT_EQ(events[4].jball.xrel, 10);

    int dx = 0, dy = 0;
    // The sum of both moves: 3 + 10 = 13 and -4 + 1 = -3.
    EXPECT_EQ(GUX_JoystickGetBall(joystick, 0, &dx, &dy), 0);
    EXPECT_EQ(dx, 13);
    EXPECT_EQ(dy, -3);
    EXPECT_EQ(GUX_JoystickGetBall(joystick, 0, &dx, &dy), 0); /* reading resets */
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    GUX_PrivateJoystickBall(joystick, 0, 1, 1);
    // Null pointers are accepted, and the reading still resets the sums: the move of 1 just
    // reported is gone at the next call.
    EXPECT_EQ(GUX_JoystickGetBall(joystick, 0, nullptr, nullptr), 0);
    EXPECT_EQ(GUX_JoystickGetBall(joystick, 0, &dx, &dy), 0);
    EXPECT_EQ(dx, 0);
    GUX_JoystickClose(joystick);
}

// Turning the joystick events off must stop only the posting. The reports still update the stored
// state, so a program that polls the getters sees the right values.
TEST_F(JoystickTest, DisabledTypesKeepTheStateButPostNothing)
{
    DriverA::state.Plug(Pad("Pad", 3, 1, 0, 1));
    Start();
    GUX_Joystick *joystick = OpenOrFail(0);
    ASSERT_NE(joystick, nullptr);

    EXPECT_EQ(GUX_JoystickEventState(GUX_QUERY), 1);
    // One call switches the whole group, and it returns the new state rather than the old one.
    EXPECT_EQ(GUX_JoystickEventState(GUX_IGNORE), GUX_IGNORE);
    for (Uint32 type : { GUX_JOYAXISMOTION, GUX_JOYBALLMOTION, GUX_JOYHATMOTION, GUX_JOYBUTTONDOWN,
                         GUX_JOYBUTTONUP, GUX_JOYDEVICEADDED, GUX_JOYDEVICEREMOVED }) {
        EXPECT_EQ(GUX_EventState(type, GUX_QUERY), GUX_IGNORE) << type;
    }
    EXPECT_EQ(GUX_JoystickEventState(GUX_QUERY), 0);

    // Gives axis 0 its initial value, so that the 20000 that follows counts as a real move and is
    // stored rather than dropped as jitter.
    GUX_PrivateJoystickAxis(joystick, 0, 0);
    // Returns 0 because no event was posted, not because the value was refused; the getter below
    // shows it was stored.
    EXPECT_EQ(GUX_PrivateJoystickAxis(joystick, 0, 20000), 0);
    EXPECT_EQ(GUX_PrivateJoystickHat(joystick, 0, GUX_HAT_DOWN), 0);
    EXPECT_EQ(GUX_PrivateJoystickButton(joystick, 0, GUX_PRESSED), 0);
    EXPECT_EQ(GUX_JoystickGetAxis(joystick, 0), 20000);
    EXPECT_EQ(GUX_JoystickGetHat(joystick, 0), GUX_HAT_DOWN);
    EXPECT_EQ(GUX_JoystickGetButton(joystick, 0), 1);
    EXPECT_TRUE(Drain().empty());

    /* one enabled type is enough for the query to say "on" */
    GUX_EventState(GUX_JOYDEVICEREMOVED, GUX_ENABLE);
    EXPECT_EQ(GUX_JoystickEventState(GUX_QUERY), 1);
    // Brings back the types that are still off; the axis type is checked as one of them.
    EXPECT_EQ(GUX_JoystickEventState(GUX_ENABLE), GUX_ENABLE);
    EXPECT_EQ(GUX_EventState(GUX_JOYAXISMOTION, GUX_QUERY), GUX_ENABLE);
    GUX_JoystickClose(joystick);
}

// The two events use the field which differently. An added event carries a device index, which the
// program needs to open the device. A removed event carries the instance id, since the device no
// longer has an index.
TEST_F(JoystickTest, HotPlugPostsAddedWithIndexAndRemovedWithInstanceId)
{
    DriverA::state.Plug(Pad("Old", 2, 0, 0, 1));
    Start();
    const GUX_JoystickID old_id = GUX_JoystickGetDeviceInstanceID(0);

    DriverB::state.Plug(Pad("New", 2, 0, 0, 1));
    // The scan within this update finds the new device. Its index is 1 because the first back end
    // still lists one device ahead of it.
    GUX_JoystickUpdate();
    std::vector<GUX_Event> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, (Uint32)GUX_JOYDEVICEADDED);
    EXPECT_EQ(events[0].jdevice.which, 1); /* a device index */
    const GUX_JoystickID new_id = GUX_JoystickGetDeviceInstanceID(1);
    EXPECT_GT(new_id, old_id);

    DriverA::state.Unplug(old_id);
    GUX_JoystickUpdate();
    events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, (Uint32)GUX_JOYDEVICEREMOVED);
    EXPECT_EQ(events[0].jdevice.which, old_id); /* an instance id */
    EXPECT_EQ(GUX_NumJoysticks(), 1);

    /* the same device plugged in again is a new instance */
    DriverA::state.Plug(Pad("Old", 2, 0, 0, 1));
    GUX_JoystickUpdate();
    // The replugged device is at index 0 again, since its back end comes first, and its id must be
    // higher than the one given to "New".
    EXPECT_GT(GUX_JoystickGetDeviceInstanceID(0), new_id);
}

// An added event that still waits in the queue holds an index that a removal makes stale. The core
// must correct it, or the program would open the wrong device.
TEST_F(JoystickTest, RemovalLowersTheIndexesOfQueuedAddedEvents)
{
    DriverA::state.Plug(Pad("Gone", 2, 0, 0, 1));
    Start();
    const GUX_JoystickID gone = GUX_JoystickGetDeviceInstanceID(0);

    DriverA::state.Plug(Pad("Second", 2, 0, 0, 1));
    DriverA::state.Plug(Pad("Third", 2, 0, 0, 1));
    GUX_JoystickUpdate(); /* queues added 1 and added 2 */
    // "Gone" held index 0, so "Second" moves from 1 to 0 and "Third" from 2 to 1; the queued
    // events must follow.
    DriverA::state.Unplug(gone);
    GUX_JoystickUpdate();

    const std::vector<GUX_Event> events = Drain();
    ASSERT_EQ(events.size(), 3u);
    /* the added events were taken out and put back after the removal */
    EXPECT_EQ(events[0].type, (Uint32)GUX_JOYDEVICEREMOVED);
    EXPECT_EQ(events[0].jdevice.which, gone);
    EXPECT_EQ(events[1].type, (Uint32)GUX_JOYDEVICEADDED);
    EXPECT_EQ(events[1].jdevice.which, 0);
    EXPECT_EQ(events[2].type, (Uint32)GUX_JOYDEVICEADDED);
    EXPECT_EQ(events[2].jdevice.which, 1);
    // Looks the names up by the corrected indexes, to show that each event still leads to the
    // device it was posted for.
    EXPECT_STREQ(GUX_JoystickNameForIndex(events[1].jdevice.which), "Second");
    EXPECT_STREQ(GUX_JoystickNameForIndex(events[2].jdevice.which), "Third");
}

// Unplugging does not close the record, which belongs to the program until it calls close. To
// avoid a stuck button or axis, the next update puts all elements back to rest and posts events
// for those that were away from it.
TEST_F(JoystickTest, UnpluggedJoystickStaysOpenAndReturnsToRestOnce)
{
    DriverA::state.Plug(Pad("Pad", 3, 1, 0, 3));
    Start();
    GUX_Joystick *joystick = OpenOrFail(0);
    ASSERT_NE(joystick, nullptr);
    const GUX_JoystickID id = GUX_JoystickInstanceID(joystick);

    GUX_PrivateJoystickAxis(joystick, 0, -100); /* rest of axis 0 */
    // Far beyond the jitter limit from -100, so axis 0 has really moved and has somewhere to
    // return to.
    GUX_PrivateJoystickAxis(joystick, 0, 30000);
    GUX_PrivateJoystickAxis(joystick, 1, 50);   /* axis 1 never moves; axis 2 never reports */
    GUX_PrivateJoystickButton(joystick, 2, GUX_PRESSED);
    GUX_PrivateJoystickHat(joystick, 0, GUX_HAT_LEFT);
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);

    // Only queued in the fake. The joystick is still attached when the next update starts, so it
    // is read once more before the scan finds it gone.
    DriverA::state.Unplug(id);
    const int updates = DriverA::state.updates;
    GUX_JoystickUpdate(); /* the scan at its end finds the removal */
    EXPECT_FALSE(GUX_JoystickGetAttached(joystick));
    std::vector<GUX_Event> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, (Uint32)GUX_JOYDEVICEREMOVED);
    EXPECT_EQ(events[0].jdevice.which, id);

    GUX_JoystickUpdate();
    // The one extra read comes from the update before; this second update must not add another.
    EXPECT_EQ(DriverA::state.updates, updates + 1) << "a detached device is not read";
    events = Drain();
    // Axis 0 returns to its initial value of -100, not to 0. Axis 1 and the other two buttons are
    // already at rest and axis 2 has no report, so they send nothing.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, (Uint32)GUX_JOYAXISMOTION);
    EXPECT_EQ(events[0].jaxis.axis, 0);
    EXPECT_EQ(events[0].jaxis.value, -100);
    EXPECT_EQ(events[1].type, (Uint32)GUX_JOYBUTTONUP);
    EXPECT_EQ(events[1].jbutton.button, 2);
    EXPECT_EQ(events[2].type, (Uint32)GUX_JOYHATMOTION);
    EXPECT_EQ(events[2].jhat.value, GUX_HAT_CENTERED);
    EXPECT_EQ(GUX_JoystickGetAxis(joystick, 0), -100);

    // Everything is at rest by now, so repeating the update must not send the same events again.
    GUX_JoystickUpdate();
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(GUX_JoystickFromInstanceID(id), joystick);
    GUX_JoystickClose(joystick);
    // The back end still has hwdata to free, so closing must reach it even though the device is
    // gone.
    EXPECT_EQ(DriverA::state.closes, 1);
}

// An update first reads the open joysticks and then scans each back end once. New and removed
// devices are thus found only after the reads.
TEST_F(JoystickTest, UpdateReadsAttachedJoysticksThenRescans)
{
    DriverA::state.Plug(Pad("A", 2, 0, 0, 1));
    DriverB::state.Plug(Pad("B", 2, 0, 0, 1));
    Start();
    GUX_Joystick *a = OpenOrFail(0);
    GUX_Joystick *b = OpenOrFail(1);
    ASSERT_TRUE(a && b);
    std::vector<std::string> calls;
    DriverA::state.on_update = [&](GUX_Joystick *j) {
        calls.push_back(std::string("update ") + GUX_JoystickName(j));
        // Start() caused one scan. If this update scanned first, the count would already be 2
        // here.
        EXPECT_EQ(DriverA::state.detects, 1) << "scans come after the reads";
    };
    // A copy of the same callback, so both back ends write to one list and the order between them
    // shows.
    DriverB::state.on_update = DriverA::state.on_update;
    GUX_JoystickUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{ "update B", "update A" })); /* newest first */
    EXPECT_EQ(DriverA::state.detects, 2);
    EXPECT_EQ(DriverB::state.detects, 2);
    GUX_JoystickClose(a);
    GUX_JoystickClose(b);
}

namespace {

// Tells the watcher below what to do and keeps what it saw. A test resets it before it adds the
// watch, since it lives on between tests.
struct WatchState
{
    GUX_Joystick *to_close = nullptr;
    // The back end's count of closes right after the watcher's close call; -1 means that the
    // watcher never got there.
    int closes_seen = -1;
    bool quit = false;
    bool update_again = false;
};
WatchState watch;

// Runs while an event is being posted, so during an update it is called from inside the back end's
// report. That is the awkward moment for closing or quitting that the two tests below need.
int GUXCALL CloseOnAxis(void *, GUX_Event *event)
{
    if (event->type == GUX_JOYAXISMOTION && watch.to_close) {
        GUX_JoystickClose(watch.to_close);
        // Makes the close happen once. The first move of an axis posts two motion events, the
        // initial value and the new one, so the watcher runs again within the same report and
        // would close a second time.
        watch.to_close = nullptr;
        watch.closes_seen = DriverA::state.closes;
        if (watch.update_again) {
            GUX_JoystickUpdate(); /* no re-entry: returns at once */
        }
    }
    if (event->type == GUX_JOYAXISMOTION && watch.quit) {
        // Cleared before the quit for the same reason: the second motion event must not ask for it
        // again.
        watch.quit = false;
        GUX_JoystickQuit();
    }
    return 1;
}

} // namespace

// Closing the joystick while the update is reading it must not free it yet, because the back end
// and the loop over the open joysticks still use the record. The close takes effect when the
// update ends.
TEST_F(JoystickTest, CloseFromAWatcherDuringUpdateIsDeferredToItsEnd)
{
    DriverA::state.Plug(Pad("Pad", 2, 0, 0, 1));
    Start();
    GUX_Joystick *joystick = OpenOrFail(0);
    ASSERT_NE(joystick, nullptr);
    const GUX_JoystickID id = GUX_JoystickInstanceID(joystick);
    int updates_inside = 0;
    DriverA::state.on_update = [&](GUX_Joystick *j) {
        ++updates_inside;
        GUX_PrivateJoystickAxis(j, 0, 30000);
    };
    watch = WatchState{};
    watch.to_close = joystick;
    watch.update_again = true;
    GUX_AddEventWatch(CloseOnAxis, nullptr);
    GUX_JoystickUpdate();
    // Taken off before the checks, so the watcher does not run on in later tests.
    GUX_DelEventWatch(CloseOnAxis, nullptr);

    // Expects 0: the watcher did run and close the joystick, but the back end had not been told
    // yet.
    EXPECT_EQ(watch.closes_seen, 0) << "freed while the update walked the list";
    // The watcher's nested update did not read the device a second time.
    EXPECT_EQ(updates_inside, 1);
    EXPECT_EQ(DriverA::state.closes, 1);
    EXPECT_EQ(GUX_JoystickFromInstanceID(id), nullptr);
}

// The same problem with the whole core: the watcher quits it from within a report. Both records,
// the back end and the hooks must survive until the update has finished.
TEST_F(JoystickTest, QuitFromAWatcherDuringUpdateHappensWhenTheUpdateEnds)
{
    DriverA::state.Plug(Pad("A", 2, 0, 0, 1));
    DriverA::state.Plug(Pad("B", 2, 0, 0, 1));
    Start();
    GUX_Joystick *a = OpenOrFail(0);
    GUX_Joystick *b = OpenOrFail(1);
    ASSERT_TRUE(a && b);
    /* as when video holds the events too: the queue outlives the joystick core */
    ASSERT_EQ(GUX_InitSubSystem(GUX_INIT_EVENTS), 0);
    watch = WatchState{};
    watch.quit = true;
    DriverA::state.on_update = [](GUX_Joystick *j) {
        // A two-axis device starts at 0, so this first report is already a move and reaches the
        // watcher.
        GUX_PrivateJoystickAxis(j, 1, -30000);
        /* the back end still holds its joystick after reporting */
        EXPECT_EQ(DriverA::state.closes, 0);
        EXPECT_EQ(GUX_JoystickNumAxes(j), 2);
    };
    GUX_AddEventWatch(CloseOnAxis, nullptr);
    GUX_JoystickUpdate(); /* must neither hang nor touch freed records */
    GUX_DelEventWatch(CloseOnAxis, nullptr);
    GUX_QuitSubSystem(GUX_INIT_EVENTS);
    // The watcher has already quit the core, so TearDown must not do it again.
    started = false;

    // The quit closed both joysticks although the program closed neither, and it shut the back end
    // down once.
    EXPECT_EQ(DriverA::state.closes, 2);
    EXPECT_EQ(DriverA::state.quits, 1);
    EXPECT_EQ(GUX_event_hooks.joystick_update, nullptr);
    /* and the core starts again cleanly */
    Start();
    // The fake's list outlives the quit, so both devices are there again after the new start.
    EXPECT_EQ(GUX_NumJoysticks(), 2);
}

// The core passes the request on and returns the back end's answer, whether that is an error or
// success.
TEST_F(JoystickTest, RumbleGoesToTheBackEnd)
{
    DriverA::state.Plug(Pad("Pad", 2, 0, 0, 1));
    Start();
    GUX_Joystick *joystick = OpenOrFail(0);
    ASSERT_NE(joystick, nullptr);

    // Without a callback the fake sets "No motors", and this text must reach the caller.
    EXPECT_EQ(GUX_JoystickRumble(joystick, 1, 2, 3), -1);
    EXPECT_EQ(Error(), "No motors");
    std::vector<unsigned> got;
    DriverA::state.on_rumble = [&](GUX_Joystick *j, Uint16 low, Uint16 high, Uint32 ms) {
        EXPECT_EQ(j, joystick);
        got = { low, high, ms };
        return 0;
    };
    // Three different values show that both strengths and the duration arrive in order and
    // unscaled.
    EXPECT_EQ(GUX_JoystickRumble(joystick, 0xFFFF, 0x8000, 250), 0);
    EXPECT_EQ(got, (std::vector<unsigned>{ 0xFFFF, 0x8000, 250 }));

    /* a back end without the slot cannot rumble */
    DriverA::table.Rumble = nullptr;
    EXPECT_EQ(GUX_JoystickRumble(joystick, 1, 1, 1), -1);
    EXPECT_EQ(Error(), "That operation is not supported");
    // The table is shared by all tests and SetUp does not reset it, so the slot has to be filled
    // again here.
    DriverA::table.Rumble = DriverA::Rumble;
    GUX_JoystickClose(joystick);
}

// A back end whose Init fails does not stop the core as long as another one succeeds. Its devices
// stay listed, here at index 0, and it is shut down with the others.
TEST_F(JoystickTest, InitAndQuitFollowTheBackEnds)
{
    DriverA::state.init_result = -1;
    DriverA::state.Plug(Pad("A", 2, 0, 0, 1));
    DriverB::state.Plug(Pad("B", 2, 0, 0, 1));
    Start(); /* one back end is enough */
    EXPECT_EQ(DriverA::state.inits, 1);
    EXPECT_EQ(DriverB::state.inits, 1);
    EXPECT_EQ(GUX_WasInit(GUX_INIT_EVENTS), (Uint32)GUX_INIT_EVENTS);
    EXPECT_NE(GUX_event_hooks.joystick_update, nullptr);
    EXPECT_NE(GUX_event_hooks.joystick_event_state, nullptr);

    /* open joysticks all go at quit, whatever their count */
    GUX_Joystick *b = OpenOrFail(1);
    // This record now has a count of 2. Quitting must still close it once, so together with the
    // other joystick that makes two closes, not three.
    ASSERT_EQ(GUX_JoystickOpen(1), b);
    ASSERT_NE(OpenOrFail(0), nullptr);
    Stop();
    EXPECT_EQ(DriverA::state.closes + DriverB::state.closes, 2);
    EXPECT_EQ(DriverA::state.quits, 1);
    EXPECT_EQ(DriverB::state.quits, 1);
    EXPECT_EQ(GUX_event_hooks.joystick_update, nullptr);
    EXPECT_EQ(GUX_event_hooks.joystick_event_state, nullptr);
    // The joystick core had started the event subsystem itself, so its quit also stops it.
    EXPECT_EQ(GUX_WasInit(GUX_INIT_EVENTS), 0u);
}

// When all back ends fail, init fails too and must undo what it began: the event subsystem is off
// again and no hook is set.
TEST_F(JoystickTest, FailedInitLeavesNothingRunning)
{
    DriverA::state.init_result = -1;
    DriverB::state.init_result = -2;
    // Called directly, not through Start(), because failure is expected here; started stays false
    // and TearDown does not quit.
    EXPECT_EQ(GUX_JoystickInit(), -1);
    EXPECT_EQ(GUX_WasInit(GUX_INIT_EVENTS), 0u);
    EXPECT_EQ(GUX_event_hooks.joystick_update, nullptr);

    /* a build without back ends has no joysticks, which is no failure */
    static GUX_JoystickDriver *const none[1] = { nullptr };
    GUX_SetJoystickDriversForTesting(none, 0);
    Start();
    EXPECT_EQ(GUX_NumJoysticks(), 0);
}

// Pumping events also updates the joysticks, so a program that only polls for events gets their
// reports. With the joystick events turned off, the pump leaves the devices alone.
TEST_F(JoystickTest, PumpPollsTheJoysticksWhileTheirEventsAreOn)
{
    DriverA::state.Plug(Pad("Pad", 2, 0, 0, 1));
    Start();
    GUX_Joystick *joystick = OpenOrFail(0);
    ASSERT_NE(joystick, nullptr);
    // Set after the open, which already reads the device once; otherwise the press would be stored
    // before the poll.
    DriverA::state.on_update = [](GUX_Joystick *j) { GUX_PrivateJoystickButton(j, 0, GUX_PRESSED); };

    GUX_Event event;
    // The queue is empty at this point, so the event can only come from an update made by the poll
    // itself.
    ASSERT_EQ(GUX_PollEvent(&event), 1);
    EXPECT_EQ(event.type, (Uint32)GUX_JOYBUTTONDOWN);

    GUX_JoystickEventState(GUX_IGNORE);
    const int updates = DriverA::state.updates;
    GUX_PumpEvents();
    EXPECT_EQ(DriverA::state.updates, updates);
    GUX_JoystickEventState(GUX_ENABLE);
    // Turning the events on does not read by itself; the single extra read belongs to this pump.
    GUX_PumpEvents();
    EXPECT_EQ(DriverA::state.updates, updates + 1);
    GUX_JoystickClose(joystick);
}

// The joystick core reaches the controller layer only through function pointers. The test sets its
// own to see when they are called and how their answers affect the device type.
TEST_F(JoystickTest, GameControllerLayerIsAskedThroughItsHooks)
{
    // Static, because the hooks are plain function pointers, and only lambdas that capture nothing
    // convert to those.
    static int init_calls, quit_calls, guide_calls;
    // Statics keep their values when the test is repeated in one run, so they start from zero
    // here.
    init_calls = quit_calls = guide_calls = 0;
    GUX_JoystickControllerHooks &gc = GUX_joystick_controller_hooks;
    // Has to be set before Start(), since init calls it.
    gc.init_mappings = [] { ++init_calls; return 0; };
    gc.quit_mappings = [] { ++quit_calls; };
    gc.is_game_controller = [](int index) -> GUX_bool { return index == 0; };
    // The hook clears the flag itself. That is why two updates below lead to only one call.
    gc.handle_delayed_guide_button = [](GUX_Joystick *j) { ++guide_calls; j->delayed_guide_button = GUX_FALSE; };
    DriverA::state.Plug(Pad("Mapped", 4, 0, 0, 1));   /* unknown ids, but mapped */
    DriverA::state.Plug(Pad("Unmapped", 4, 0, 0, 1));
    Start();
    EXPECT_EQ(init_calls, 1);

    EXPECT_EQ(GUX_JoystickGetDeviceType(0), GUX_JOYSTICK_TYPE_GAMECONTROLLER);
    EXPECT_EQ(GUX_JoystickGetDeviceType(1), GUX_JOYSTICK_TYPE_UNKNOWN);
    GUX_Joystick *mapped = OpenOrFail(0);
    GUX_Joystick *unmapped = OpenOrFail(1);
    ASSERT_TRUE(mapped && unmapped);
    // Decided at open and kept in the record, where the type of an open joystick can draw on it.
    EXPECT_TRUE(mapped->is_game_controller);
    EXPECT_EQ(GUX_JoystickGetType(mapped), GUX_JOYSTICK_TYPE_GAMECONTROLLER);
    EXPECT_EQ(GUX_JoystickGetType(unmapped), GUX_JOYSTICK_TYPE_UNKNOWN);

    mapped->delayed_guide_button = GUX_TRUE;
    GUX_JoystickUpdate();
    GUX_JoystickUpdate();
    EXPECT_EQ(guide_calls, 1);

    GUX_JoystickClose(mapped);
    GUX_JoystickClose(unmapped);
    Stop();
    EXPECT_EQ(quit_calls, 1);
}

// A device is left out only if the controller layer both has a mapping for it and excludes it.
// Neither answer alone is enough, as the table below shows with all four combinations. The core
// need not run for this.
TEST_F(JoystickTest, IgnoreRuleAsksTheControllerLists)
{
    const GUX_JoystickGUID guid = UsbGUID(0x1234, 0x5678);
    EXPECT_FALSE(GUX_ShouldIgnoreJoystick("Pad", guid)); /* no controller layer: keep all */
    /* no PS4 remapping tool runs here */
    EXPECT_FALSE(GUX_ShouldIgnoreJoystick("PS4", UsbGUID(0x054c, 0x05c4)));

    // Static for the lambdas that read them, which must not capture; the loop sets them anew for
    // each case.
    static bool mapped, excluded;
    GUX_JoystickControllerHooks &gc = GUX_joystick_controller_hooks;
    gc.is_game_controller_name_and_guid = [](const char *, GUX_JoystickGUID) -> GUX_bool { return mapped; };
    gc.should_ignore_game_controller = [](const char *, GUX_JoystickGUID) -> GUX_bool { return excluded; };
    const struct {
        bool mapped, excluded, ignored;
    } cases[] = {
        { false, false, false }, { false, true, false }, { true, false, false }, { true, true, true },
    };
    for (const auto &c : cases) {
        mapped = c.mapped;
        excluded = c.excluded;
        EXPECT_EQ(GUX_ShouldIgnoreJoystick("Pad", guid), c.ignored ? GUX_TRUE : GUX_FALSE)
            << "mapped " << c.mapped << " excluded " << c.excluded;
    }
}

// Two calls in a row give consecutive numbers, and they work without Start(). They are never
// negative, which keeps -1 free as the error value.
TEST_F(JoystickTest, InstanceIdsAreNeverReused)
{
    const GUX_JoystickID a = GUX_GetNextJoystickInstanceID();
    const GUX_JoystickID b = GUX_GetNextJoystickInstanceID();
    EXPECT_EQ(b, a + 1);
    EXPECT_GE(a, 0);
}

// One thread may take the lock more than once and must release it as often. With a lock that is
// not recursive, the second call would hang this test.
TEST_F(JoystickTest, LockIsRecursiveAndHarmlessWhenStopped)
{
    GUX_LockJoysticks(); /* no lock yet: nothing happens */
    GUX_UnlockJoysticks();
    DriverA::state.Plug(Pad("Pad", 2, 0, 0, 1));
    Start();
    GUX_LockJoysticks();
    GUX_LockJoysticks();
    // Calls into the core must also work while the same thread holds the lock.
    EXPECT_EQ(GUX_NumJoysticks(), 1);
    GUX_Joystick *joystick = OpenOrFail(0);
    GUX_UnlockJoysticks();
    GUX_UnlockJoysticks();
    GUX_JoystickClose(joystick);
    EXPECT_EQ(Error(), "");
}

namespace {

/* Lets the next `budget` allocations through and fails the rest while installed. */
class AllocationBudget
{
public:
    // Saves the current functions, then puts in counting ones for malloc and calloc only. Realloc
    // and free stay as they were, so memory taken before or during the budget can be released in
    // the normal way.
    explicit AllocationBudget(int budget)
    {
        GUX_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        // Kept in static members too, since the replacements are plain functions that cannot see
        // the object. For that reason only one budget may be active at a time.
        real_malloc = malloc_;
        real_calloc = calloc_;
        left = budget;
        GUX_SetMemoryFunctions(Malloc, Calloc, realloc_, free_);
    }
    // Ends the budget with the scope, however it is left.
    ~AllocationBudget() { GUX_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }

private:
    static inline int left = 0;
    static inline GUX_malloc_func real_malloc = nullptr;
    static inline GUX_calloc_func real_calloc = nullptr;
    // With a budget of 2, the calls see 2, 1 and then 0: two pass and the third fails, as do the
    // ones after it.
    static void *GUXCALL Malloc(size_t size) { return left-- > 0 ? real_malloc(size) : nullptr; }
    static void *GUXCALL Calloc(size_t n, size_t size) { return left-- > 0 ? real_calloc(n, size) : nullptr; }
    GUX_malloc_func malloc_;
    GUX_calloc_func calloc_;
    GUX_realloc_func realloc_;
    GUX_free_func free_;
};

} // namespace

// Makes the open fail at each of its six allocations in turn: budgets 0 to 5 each cut it short at
// a different one, and 6 is just enough. If the open comes to allocate more or less, the limit of
// the loop has to change with it.
TEST_F(JoystickTest, OpenOutOfMemoryReleasesWhatItTook)
{
    // None of the counts is zero, so all four state arrays are really needed.
    DriverA::state.Plug(Pad("Pad", 3, 1, 1, 4));
    Start();
    const int before = GUX_GetNumAllocations();
    /* the record, the name, then the four state arrays */
    for (int budget = 0; budget <= 6; ++budget) {
        // Set to zero in each round, so the comparison of opens and closes covers this attempt
        // alone.
        DriverA::state.opens = DriverA::state.closes = 0;
        GUX_ClearError();
        GUX_Joystick *joystick;
        {
            // Lives only in this inner block, so the checks and the close below run with the
            // normal functions again.
            AllocationBudget limit(budget);
            joystick = GUX_JoystickOpen(0);
        }
        if (budget < 6) {
            EXPECT_EQ(joystick, nullptr) << budget;
            EXPECT_EQ(Error(), "Out of memory") << budget;
            // Holds whether or not the attempt got as far as the back end: what it opened, it must
            // close.
            EXPECT_EQ(DriverA::state.closes, DriverA::state.opens) << "back end left open, budget " << budget;
            EXPECT_EQ(GUX_JoystickFromInstanceID(GUX_JoystickGetDeviceInstanceID(0)), nullptr);
        } else {
            ASSERT_NE(joystick, nullptr) << GUX_GetError();
            GUX_JoystickClose(joystick);
        }
        // Checked in both cases: a failed open must give back all it took, and a successful one
        // must do so once it is closed.
        EXPECT_EQ(GUX_GetNumAllocations(), before) << budget;
    }
}
