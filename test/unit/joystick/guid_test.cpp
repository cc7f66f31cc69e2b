/* guid_test.cpp: GUID strings, the vendor/product fields and device classification by GUID and table. */
#include "joystick_fixture.h"
#include "joystick/GUX_controllertype.h"

#include <cstring>

namespace {

// 33 bytes hold two digits for each of the 16 bytes plus the terminator.
std::string Hex(const GUX_JoystickGUID &guid)
{
    char text[33];
    GUX_JoystickGetGUIDString(guid, text, sizeof(text));
    return text;
}

// Makes sixteen different bytes, so a swapped or skipped one shows up in the text. The cast keeps
// the low eight bits: byte 0 is 0a, byte 1 is 1b, and byte 15 is 0xFF + 0x0A = 0x109, stored as
// 09.
GUX_JoystickGUID Counting()
{
    GUX_JoystickGUID guid;
    for (int i = 0; i < 16; ++i) {
        guid.data[i] = (Uint8)(i * 0x11 + 0x0A);
    }
    return guid;
}

} // namespace

TEST(JoystickGUIDString, WritesWholeBytesThatFitAndAlwaysTerminates)
{
    // The size includes the terminator, and a byte is written only if both its digits fit. A size
    // of 32 leaves room for 31 characters, so 15 pairs are written; 8 leaves 7, so three pairs; 2
    // has no room for a pair and gives an empty string.
    const struct {
        int cb;
        const char *expected;
    } cases[] = {
        { 33, "0a1b2c3d4e5f708192a3b4c5d6e7f809" },
        { 64, "0a1b2c3d4e5f708192a3b4c5d6e7f809" },
        { 32, "0a1b2c3d4e5f708192a3b4c5d6e7f8" },
        { 8, "0a1b2c" },
        { 3, "0a" },
        { 2, "" },
        { 1, "" },
    };
    for (const auto &c : cases) {
        char buffer[80];
        // The filler shows which bytes were written. The buffer is larger than the biggest size
        // passed, so there is a byte to look at behind the terminator in every case.
        std::memset(buffer, '#', sizeof(buffer));
        GUX_JoystickGetGUIDString(Counting(), buffer, c.cb);
        EXPECT_STREQ(buffer, c.expected) << "cbGUID " << c.cb;
        // Also holds where the size leaves room to spare, as with 64: the rest of the buffer is
        // not padded.
        EXPECT_EQ(buffer[std::strlen(c.expected) + 1], '#') << "wrote past the string, cbGUID " << c.cb;
    }
}

TEST(JoystickGUIDString, NothingWrittenWithoutRoom)
{
    // A size of zero or less must not even write a terminator, which would cut the "###" short.
    char buffer[4] = "###";
    GUX_JoystickGetGUIDString(Counting(), buffer, 0);
    GUX_JoystickGetGUIDString(Counting(), buffer, -5);
    EXPECT_STREQ(buffer, "###");
    GUX_JoystickGetGUIDString(Counting(), nullptr, 33); /* must not crash */
}

TEST(JoystickGUIDString, ParsesPairsAndIgnoresTheRest)
{
    // A character that is no hex digit counts as 0 and does not end the parsing: "0g" gives 00 and
    // "g1" gives 01. Both letter cases are accepted.
    const struct {
        const char *text;
        std::vector<Uint8> leading; /* the rest of the 16 bytes is zero */
    } cases[] = {
        { "03000000", { 0x03, 0x00, 0x00, 0x00 } },
        { "0g", { 0x00 } },
        { "g1", { 0x01 } },
        { "123", { 0x12 } },                 /* the odd last digit is ignored */
        { "ABcdEf", { 0xAB, 0xCD, 0xEF } },
        { "", {} },
        { "0a1b2c3d4e5f708192a3b4c5d6e7f809ffee", /* beyond 16 bytes nothing is read */
          { 0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x70, 0x81, 0x92, 0xa3, 0xb4, 0xc5, 0xd6, 0xe7, 0xf8, 0x09 } },
    };
    for (const auto &c : cases) {
        const GUX_JoystickGUID guid = GUX_JoystickGetGUIDFromString(c.text);
        for (size_t i = 0; i < 16; ++i) {
            const Uint8 want = i < c.leading.size() ? c.leading[i] : 0;
            EXPECT_EQ(guid.data[i], want) << "\"" << c.text << "\" byte " << i;
        }
    }
    // Text to GUID and back again must give the same text.
    EXPECT_EQ(Hex(GUX_JoystickGetGUIDFromString(Hex(Counting()).c_str())), Hex(Counting()));
}

TEST(JoystickGUIDString, NullStringGivesZeroGUID)
{
    EXPECT_EQ(Hex(GUX_JoystickGetGUIDFromString(nullptr)), std::string(32, '0'));
}

TEST(JoystickGUIDInfo, VendorProductAndVersionOnlyWhenPaddingIsZero)
{
    // Start values other than zero show that the outputs are really written. The named GUID below
    // must in turn overwrite the ids from the first call with zeros.
    Uint16 vendor = 1, product = 1, version = 1;
    GUX_GetJoystickGUIDInfo(UsbGUID(0x054c, 0x05c4, 0x0100, 'h'), &vendor, &product, &version);
    EXPECT_EQ(vendor, 0x054c);
    EXPECT_EQ(product, 0x05c4);
    EXPECT_EQ(version, 0x0100);

    /* The Bluetooth form carries the name from byte 4 on: no ids. */
    GUX_JoystickGUID named{};
    named.data[0] = 0x05;
    // Copies the ten letters without a terminator. They fill bytes 4 to 13, so the places that
    // must be zero in a GUID with ids hold letters.
    std::memcpy(&named.data[4], "Gamepad 4x", 10);
    GUX_GetJoystickGUIDInfo(named, &vendor, &product, &version);
    EXPECT_EQ(vendor, 0);
    EXPECT_EQ(product, 0);
    EXPECT_EQ(version, 0);

    GUX_GetJoystickGUIDInfo(UsbGUID(1, 2, 3), nullptr, nullptr, nullptr); /* must not crash */
    // The letter given to UsbGUID marks the driver the GUID comes from: 'h' for HIDAPI, 'x' for
    // XInput.
    EXPECT_TRUE(GUX_IsJoystickHIDAPI(UsbGUID(1, 2, 3, 'h')));
    EXPECT_FALSE(GUX_IsJoystickXInput(UsbGUID(1, 2, 3, 'h')));
    EXPECT_TRUE(GUX_IsJoystickXInput(UsbGUID(1, 2, 3, 'x', 1)));
}

TEST(JoystickGUIDType, XInputSubtypesThenProductTablesThenControllerTable)
{
    // Carries a name and no ids, so the lookup runs with 0000:0000. The controller table has a row
    // for that pair, which makes any such device a game controller.
    GUX_JoystickGUID nameOnly{};
    nameOnly.data[0] = 0x05;
    std::memcpy(&nameOnly.data[4], "Zappy Pad", 9);
    // The rows follow the order of the decision: the XInput subtype first, then the wheel, flight
    // stick and throttle lists, and the controller table last. A change in that order shows up in
    // the rows whose ids match more than one step.
    const struct {
        GUX_JoystickGUID guid;
        GUX_JoystickType expected;
        const char *what;
    } cases[] = {
        { UsbGUID(0, 0, 0, 'x', 0x01), GUX_JOYSTICK_TYPE_GAMECONTROLLER, "xinput gamepad" },
        { UsbGUID(0, 0, 0, 'x', 0x02), GUX_JOYSTICK_TYPE_WHEEL, "xinput wheel" },
        { UsbGUID(0, 0, 0, 'x', 0x03), GUX_JOYSTICK_TYPE_ARCADE_STICK, "xinput arcade stick" },
        { UsbGUID(0, 0, 0, 'x', 0x04), GUX_JOYSTICK_TYPE_FLIGHT_STICK, "xinput flight stick" },
        { UsbGUID(0, 0, 0, 'x', 0x05), GUX_JOYSTICK_TYPE_DANCE_PAD, "xinput dance pad" },
        { UsbGUID(0, 0, 0, 'x', 0x06), GUX_JOYSTICK_TYPE_GUITAR, "xinput guitar" },
        { UsbGUID(0, 0, 0, 'x', 0x07), GUX_JOYSTICK_TYPE_GUITAR, "xinput guitar alternate" },
        { UsbGUID(0, 0, 0, 'x', 0x0B), GUX_JOYSTICK_TYPE_GUITAR, "xinput guitar bass" },
        { UsbGUID(0, 0, 0, 'x', 0x08), GUX_JOYSTICK_TYPE_DRUM_KIT, "xinput drums" },
        { UsbGUID(0, 0, 0, 'x', 0x13), GUX_JOYSTICK_TYPE_ARCADE_PAD, "xinput arcade pad" },
        /* an XInput GUID never falls through to the tables, even with a known pad's ids */
        { UsbGUID(0x045e, 0x028e, 0, 'x', 0x09), GUX_JOYSTICK_TYPE_UNKNOWN, "xinput other subtype" },
        { UsbGUID(0x046d, 0xc294), GUX_JOYSTICK_TYPE_WHEEL, "wheel" },
        { UsbGUID(0x044f, 0xb677), GUX_JOYSTICK_TYPE_WHEEL, "last wheel" },
        /* 046d:c261 is in the wheel list and the controller table: wheels are asked first */
        { UsbGUID(0x046d, 0xc261), GUX_JOYSTICK_TYPE_WHEEL, "wheel also in table" },
        { UsbGUID(0x044f, 0x0402), GUX_JOYSTICK_TYPE_FLIGHT_STICK, "flight stick" },
        { UsbGUID(0x0738, 0x2221), GUX_JOYSTICK_TYPE_FLIGHT_STICK, "flight stick 2" },
        { UsbGUID(0x044f, 0x0404), GUX_JOYSTICK_TYPE_THROTTLE, "throttle" },
        { UsbGUID(0x0738, 0xa221), GUX_JOYSTICK_TYPE_THROTTLE, "throttle 2" },
        { UsbGUID(0x054c, 0x05c4, 0, 'h'), GUX_JOYSTICK_TYPE_GAMECONTROLLER, "PS4 over HID" },
        { UsbGUID(0x28de, 0x1201), GUX_JOYSTICK_TYPE_GAMECONTROLLER, "last table row" },
        { UsbGUID(0x1234, 0x5678), GUX_JOYSTICK_TYPE_UNKNOWN, "unknown ids" },
        { nameOnly, GUX_JOYSTICK_TYPE_GAMECONTROLLER, "no ids: looks up 0000:0000" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GUX_GetJoystickGUIDType(c.guid), c.expected) << c.what;
    }
}

TEST(JoystickControllerTable, FirstRowWinsAndThePredicatesFollowIt)
{
    // Some pairs occur in the table more than once with different types, and the first row
    // decides. Sorting or regrouping the table would change the results for them.
    const struct {
        Uint16 vendor, product;
        EControllerType expected;
    } cases[] = {
        { 0x0079, 0x18d4, k_eControllerType_XBox360Controller }, /* first row, repeated later */
        { 0x045e, 0x02d1, k_eControllerType_XBoxOneController },
        { 0x054c, 0x0268, k_eControllerType_PS3Controller },
        { 0x0738, 0x8250, k_eControllerType_PS3Controller }, /* also a PS4 row, later */
        { 0x0f0d, 0x0066, k_eControllerType_PS3Controller }, /* likewise */
        { 0x1532, 0x1008, k_eControllerType_PS4Controller },
        { 0x0738, 0x4a01, k_eControllerType_XBoxOneController },
        { 0x0e6f, 0x1314, k_eControllerType_PS3Controller }, /* before its Xbox 360 row */
        { 0x1038, 0xb360, k_eControllerType_XBox360Controller },
        { 0x05ac, 0x0002, k_eControllerType_AppleController },
        { 0x057e, 0x2009, k_eControllerType_SwitchProController },
        { 0x0f0d, 0x0092, k_eControllerType_SwitchInputOnlyController },
        { 0x0000, 0x11fb, k_eControllerType_MobileTouch },
        { 0x28de, 0x1102, k_eControllerType_PelkoController },
        { 0x28de, 0x1106, k_eControllerType_PelkoControllerV2 },
        { 0x28de, 0x1201, k_eControllerType_PelkoController },
        { 0x0000, 0x0000, k_eControllerType_XBox360Controller },
        { 0x1234, 0x5678, k_eControllerType_UnknownNonPelkoController },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GuessControllerType(c.vendor, c.product), c.expected) << std::hex << c.vendor << ":" << c.product;
    }

    EXPECT_TRUE(GUX_IsJoystickPS4(0x054c, 0x09cc));
    // The pair also has a PS4 row, but an earlier row gives it another type, and the predicate
    // follows the guess.
    EXPECT_FALSE(GUX_IsJoystickPS4(0x0738, 0x8250));
    EXPECT_TRUE(GUX_IsJoystickNintendoSwitchPro(0x057e, 0x2009));
    EXPECT_TRUE(GUX_IsJoystickPelkoController(0x28de, 0x1101));
    EXPECT_TRUE(GUX_IsJoystickPelkoController(0x28de, 0x1105));
    EXPECT_FALSE(GUX_IsJoystickPelkoController(0x057e, 0x2009));
    EXPECT_TRUE(GUX_IsJoystickXboxOne(0x24c6, 0x561a));
    EXPECT_TRUE(GUX_IsJoystickXbox360(0x045e, 0x028e));
    /* placeholder rows of the table are no real pads */
    EXPECT_FALSE(GUX_IsJoystickXbox360(0x0000, 0x0000));
    // GuessControllerType still gives 0000:0000 the Xbox 360 type, as tested above; it is the
    // predicate that leaves such pairs out.
    EXPECT_FALSE(GUX_IsJoystickXbox360(0x0001, 0x0001));
}

TEST(JoystickName, NvidiaPrefixIsDropped)
{
    // The prefix includes its trailing space and is matched with case. A name that is just the
    // prefix becomes an empty string, not null; without the space, or in lower case, the name
    // stays as it is.
    EXPECT_STREQ(GUX_FixupJoystickName("NVIDIA Corporation Shield"), "Shield");
    EXPECT_STREQ(GUX_FixupJoystickName("NVIDIA Corporation "), "");
    EXPECT_STREQ(GUX_FixupJoystickName("NVIDIA Corporation"), "NVIDIA Corporation");
    EXPECT_STREQ(GUX_FixupJoystickName("nvidia corporation Pad"), "nvidia corporation Pad");
    EXPECT_EQ(GUX_FixupJoystickName(nullptr), nullptr);
}
