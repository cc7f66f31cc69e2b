/* mapping_test.cpp: the mapping database: adding lines and their priorities, the built-in lines, mapping files, element names, device lists. */
#include "controller_fixture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <process.h>
// The Windows runtime spells this call _getpid and declares it in process.h. The alias lets the
// device list test name its temporary file the same way on both branches.
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

// The digits are bytes in memory order, so vendor 0x1234 appears as 3412 in digits 8-11 and
// product 0x5678 as 7856 in digits 16-19.
const char kPadGUID[] = "03000000341200007856000000000000"; /* 1234:5678, in no built-in line */
const char kPS4GUID[] = "030000004c050000c405000000000000";

// Parses the text to a GUID and returns the line the database prints for it. Tests that expect no
// mapping call GUX_GameControllerMappingForGUID themselves and compare the pointer with nullptr.
std::string MappingFor(const char *guid)
{
    return Take(GUX_GameControllerMappingForGUID(GUX_JoystickGetGUIDFromString(guid)));
}

} // namespace

// Walks the parser's failure points in order: no string, no GUID, a GUID with no comma after it,
// and a name that no second comma ends. The message quotes the input, so the empty string leaves
// nothing after "from ".
TEST_F(ControllerTest, BadMappingStringsFailWithTheirMessage)
{
    Start();
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        { nullptr, "Parameter 'mappingString' is invalid" },
        { "", "Couldn't parse GUID from " },
        { "03000000341200007856000000000000", "Couldn't parse GUID from 03000000341200007856000000000000" },
        { "03000000341200007856000000000000,Name only", "Couldn't parse name from 03000000341200007856000000000000,Name only" },
    };
    // Taken before the loop so that the final comparison shows that no rejected line left an entry
    // behind.
    const int before = GUX_GameControllerNumMappings();
    for (const auto &c : cases) {
        // Clears the message of the previous case; otherwise a call that failed without setting an
        // error could pass on stale text.
        GUX_ClearError();
        // Streaming a null char pointer is undefined, so the null case is labelled with a word
        // instead.
        EXPECT_EQ(GUX_GameControllerAddMapping(c.text), -1) << (c.text ? c.text : "null");
        EXPECT_EQ(Error(), c.message);
    }
    EXPECT_EQ(GUX_GameControllerNumMappings(), before);
}

// Three sources compete for a GUID: built-in lines, application calls and the user's hint, in
// rising priority. An add returns 1 for a new GUID and 0 for one already known, and the entry
// count grows only in the first case.
TEST_F(ControllerTest, LaterLinesReplaceEarlierOnesOfTheSameOrLowerPriority)
{
    // Has to be set before Start(), because the count taken right after the start already includes
    // these two lines. A newline separates the entries.
    GUX_SetHint(GUX_HINT_GAMECONTROLLERCONFIG,
                "03000000111100002222000000000000,User Pad,a:b5,\n03000000333300004444000000000000,Second User Pad,b:b1,");
    Start();
    const int builtin = GUX_GameControllerNumMappings();
    EXPECT_EQ(builtin, 237 + 2); /* both hint lines are new */

    /* a new GUID is added, the same GUID again replaces name and bindings */
    EXPECT_EQ(GUX_GameControllerAddMapping("03000000341200007856000000000000,Test Pad,a:b0,"), 1);
    EXPECT_EQ(MappingFor(kPadGUID), "03000000341200007856000000000000,Test Pad,a:b0,");
    EXPECT_EQ(GUX_GameControllerAddMapping("03000000341200007856000000000000,Renamed Pad,a:b1,b:b2"), 0);
    // The line reads back as it was given: this one was added without a final comma and none is
    // appended.
    EXPECT_EQ(MappingFor(kPadGUID), "03000000341200007856000000000000,Renamed Pad,a:b1,b:b2");
    EXPECT_EQ(GUX_GameControllerNumMappings(), builtin + 1);

    /* the application beats the built-in database ... */
    EXPECT_EQ(GUX_GameControllerAddMapping("030000004c050000c405000000000000,My PS4,a:b0,"), 0);
    EXPECT_EQ(MappingFor(kPS4GUID), "030000004c050000c405000000000000,My PS4,a:b0,");
    // Still one above the starting count, since the PS4 line took the place of the built-in entry.
    EXPECT_EQ(GUX_GameControllerNumMappings(), builtin + 1);

    /* ... and the user's hint beats the application */
    EXPECT_EQ(GUX_GameControllerAddMapping("03000000111100002222000000000000,App Pad,a:b0,"), 0);
    // The return value 0 covers both a replacement and a line held back by a higher priority, so
    // reading the mapping back is what shows that the hint's line stayed.
    EXPECT_EQ(MappingFor("03000000111100002222000000000000"), "03000000111100002222000000000000,User Pad,a:b5,");
    EXPECT_EQ(MappingFor("03000000333300004444000000000000"), "03000000333300004444000000000000,Second User Pad,b:b1,");
}

// The rewrite turns 4c05 c405 at the front into 03000000 4c05 0000 c405 0000, which equals
// kPS4GUID. That GUID is in the built-in database, so the first add returns 0, while the GUID with
// the altered tail is new and returns 1.
TEST_F(ControllerTest, OlderDirectInputGUIDsAreStoredInTheUsbForm)
{
    Start();
    /* vendor 054c in digits 0-3, product 05c4 in digits 4-7, "PIDVID" in the tail */
    EXPECT_EQ(GUX_GameControllerAddMapping("4c05c405000000000000504944564944,Old Style PS4,a:b0,"), 0);
    EXPECT_EQ(MappingFor(kPS4GUID), "030000004c050000c405000000000000,Old Style PS4,a:b0,");
    /* the tail must match whole: one digit off is an ordinary GUID */
    EXPECT_EQ(GUX_GameControllerAddMapping("4c05c405000000000000504944564945,Not Rewritten,a:b0,"), 1);
    // Found under the digits it was added with, so neither storing nor looking up changed them.
    EXPECT_EQ(MappingFor("4c05c405000000000000504944564945"), "4c05c405000000000000504944564945,Not Rewritten,a:b0,");
}

TEST_F(ControllerTest, BuiltInDatabaseAndItsFallbacks)
{
    Start();
    /* 238 lines; the XInput fallback has the all-zero GUID and is not counted */
    ASSERT_EQ(GUX_GameControllerNumMappings(), 237);
    // The same name and first bindings come back below for the 'h' GUID, where they are printed
    // under the GUID that was asked for.
    EXPECT_EQ(Take(GUX_GameControllerMappingForIndex(236)),
              "00da0000000000000000000000000000,*,a:b0,b:b1,back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,guide:b5,"
              "leftshoulder:b9,leftstick:b7,lefttrigger:a4,leftx:a0,lefty:a1,rightshoulder:b10,rightstick:b8,righttrigger:a5,"
              "rightx:a2,righty:a3,start:b6,x:b2,y:b3,");
    // Indexes run from 0 to count - 1; one past the end and a negative index both give nullptr.
    EXPECT_EQ(GUX_GameControllerMappingForIndex(237), nullptr);
    EXPECT_EQ(GUX_GameControllerMappingForIndex(-1), nullptr);

    // A hat binding such as h0.4 names hat 0 and a direction bit: 1 is up, 2 right, 4 down and 8
    // left.
    EXPECT_EQ(MappingFor(kPS4GUID),
              "030000004c050000c405000000000000,PS4 Controller,a:b1,b:b2,back:b8,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,"
              "dpup:h0.1,guide:b12,leftshoulder:b4,leftstick:b10,lefttrigger:a3,leftx:a0,lefty:a1,rightshoulder:b5,"
              "rightstick:b11,righttrigger:a4,rightx:a2,righty:a5,start:b9,x:b0,y:b3,");

    /* unknown GUIDs: the fallback of their driver family, printed with the asked GUID */
    const std::string hid = GUIDString(UsbGUID(0x1234, 0x5678, 0x0100, 'h'));
    const std::string xinput = GUIDString(UsbGUID(0x1234, 0x5678, 0x0100, 'x'));
    const std::string zero = "00000000000000000000000000000000";
    const struct {
        std::string guid, prefix;
    } fallbacks[] = {
        { hid, hid + ",*,a:b0,b:b1,back:b4," },
        { xinput, xinput + ",XInput Controller,a:b0,b:b1,back:b6," },
        { zero, zero + ",XInput Controller,a:b0,b:b1,back:b6," },
    };
    for (const auto &f : fallbacks) {
        const std::string mapping = MappingFor(f.guid.c_str());
        // Compares the GUID, the name and the first three bindings. The third one tells the
        // families apart: back is b4 for 'h' and b6 for XInput.
        EXPECT_EQ(mapping.substr(0, f.prefix.size()), f.prefix);
    }
    // A GUID without a mapping is an ordinary answer, not a failure: the result is nullptr and the
    // error text stays empty.
    GUX_ClearError();
    EXPECT_EQ(GUX_GameControllerMappingForGUID(GUX_JoystickGetGUIDFromString(kPadGUID)), nullptr);
    EXPECT_EQ(Error(), "");
}

// Builds one fake pad per counted line, using the line's own GUID and name, opens it and asks for
// the binding of each output the line mentions. An element that the parser dropped would come back
// with bind type NONE.
TEST_F(ControllerTest, EveryBuiltInLineBindsEachOfItsElements)
{
    Start();
    const int count = GUX_GameControllerNumMappings();
    for (int i = 0; i < count; ++i) {
        const std::string line = Take(GUX_GameControllerMappingForIndex(i));
        // The first comma ends the GUID and the second ends the name, so the bindings begin right
        // after the second.
        const size_t first = line.find(',');
        const size_t second = line.find(',', first + 1);
        PadModel pad = Pad(line.substr(first + 1, second - first - 1).c_str(),
                           GUX_JoystickGetGUIDFromString(line.substr(0, first).c_str()));
        // Gives the pad axes a0 to a5 and buttons b0 to b15.
        pad.naxes = 6;
        pad.nbuttons = 16;
        GUX_GameController *gc = PlugAndOpen(pad);
        // Stops the test on failure, since the binding queries below need an open controller.
        ASSERT_NE(gc, nullptr) << line;
        size_t start = second + 1;
        // With a final comma, start lands on line.size() and the loop ends without an empty
        // element. Without one, end is set to line.size() and the last element is still checked.
        while (start < line.size()) {
            size_t end = line.find(',', start);
            if (end == std::string::npos) {
                end = line.size();
            }
            const std::string element = line.substr(start, end - start);
            // Keeps the part before the colon, so "dpdown:h0.4" gives "dpdown".
            const std::string output = element.substr(0, element.find(':'));
            const GUX_GameControllerAxis axis = GUX_GameControllerGetAxisFromString(output.c_str());
            // Axis and button names don't overlap, so a name that is no axis is looked up as a
            // button.
            const GUX_GameControllerButtonBind bind = axis != GUX_CONTROLLER_AXIS_INVALID
                                                         ? GUX_GameControllerGetBindForAxis(gc, axis)
                                                         : GUX_GameControllerGetBindForButton(gc, GUX_GameControllerGetButtonFromString(output.c_str()));
            EXPECT_NE(bind.bindType, GUX_CONTROLLER_BINDTYPE_NONE) << element << " in " << line;
            start = end + 1;
        }
        GUX_GameControllerClose(gc);
        // Removes the pad plugged in this round, the last one listed, before the next line brings
        // its own. The removal takes effect in the update that follows.
        PadBackend::to_unplug.push_back(PadBackend::listed.back().id);
        GUX_JoystickUpdate();
        Drain();
    }
}

// The words "default" and "xinput" may stand where a line has its GUID. The test first shows a pad
// without a mapping, then adds a default line while that pad stays plugged in.
TEST_F(ControllerTest, FallbackWordsNameTheirLinesWhateverTheirCase)
{
    Start();
    PadModel plain = Pad("Generic Pad", GUX_JoystickGetGUIDFromString(kPadGUID));
    // Queued here; the pad becomes device 0 in the joystick update below.
    PadBackend::to_plug.push_back(plain);
    GUX_JoystickUpdate();
    EXPECT_FALSE(GUX_IsGameController(0));
    EXPECT_EQ(GUX_GameControllerNameForIndex(0), nullptr);
    EXPECT_EQ(GUX_GameControllerMappingForDeviceIndex(0), nullptr);

    EXPECT_EQ(GUX_GameControllerAddMapping("DeFaUlT,Any Pad,a:b3,"), 1);
    // The same device now counts as a controller, with no replugging or further update.
    EXPECT_TRUE(GUX_IsGameController(0));
    EXPECT_STREQ(GUX_GameControllerNameForIndex(0), "Any Pad");
    // Asked through the device, the default line is printed with the device's GUID.
    EXPECT_EQ(Take(GUX_GameControllerMappingForDeviceIndex(0)), std::string(kPadGUID) + ",Any Pad,a:b3,");
    /* the default line is counted, under its own GUID (de fa and zeros) */
    EXPECT_EQ(GUX_GameControllerNumMappings(), 238);
    // The 237 built-in lines take the indexes 0 to 236, so the added line is at 237.
    EXPECT_EQ(Take(GUX_GameControllerMappingForIndex(237)), "defa0000000000000000000000000000,Any Pad,a:b3,");
    /* but a plain GUID lookup never falls back to it */
    EXPECT_EQ(GUX_GameControllerMappingForGUID(plain.guid), nullptr);

    // Returns 0 because the XInput fallback exists already: the line replaces it instead of adding
    // an entry.
    EXPECT_EQ(GUX_GameControllerAddMapping("XINPUT,Renamed XInput,a:b1,"), 0);
    // Skips the 32 GUID digits and the comma. Vendor 1 and product 2 are arbitrary; the 'x' mark
    // selects the line.
    EXPECT_EQ(MappingFor(GUIDString(UsbGUID(1, 2, 3, 'x')).c_str()).substr(33), "Renamed XInput,a:b1,");
}

// The match depends on case: "Xbox", "X-Box" and "XBOX" are recognised anywhere in the name,
// "xbox" is not.
TEST_F(ControllerTest, DevicesNamedXboxGetTheXInputMapping)
{
    Start();
    const struct {
        const char *name;
        bool mapped;
    } cases[] = {
        { "Wireless Xbox Pad", true },
        { "X-Box Classic", true },
        { "XBOX Arcade", true },
        { "xbox lowercase", false },
        { "Generic Pad", false },
    };
    for (const auto &c : cases) {
        // The pads share one GUID that has no mapping of its own, so the name alone decides the
        // result.
        PadBackend::to_plug.push_back(Pad(c.name, GUX_JoystickGetGUIDFromString(kPadGUID)));
    }
    // One update takes in the whole queue in order, which makes device index i the pad of
    // cases[i].
    GUX_JoystickUpdate();
    for (int i = 0; i < (int)(sizeof(cases) / sizeof(cases[0])); ++i) {
        EXPECT_EQ(GUX_IsGameController(i), c_bool(cases[i].mapped)) << cases[i].name;
        // Asks the same question without a device index; both ways must agree.
        EXPECT_EQ(GUX_IsGameControllerNameAndGUID(cases[i].name, GUX_JoystickGetGUIDFromString(kPadGUID)), c_bool(cases[i].mapped));
        if (cases[i].mapped) {
            EXPECT_STREQ(GUX_GameControllerNameForIndex(i), "XInput Controller");
        }
    }
    GUX_ClearError();
    // Five pads have the indexes 0 to 4, so 5 is the first invalid one. It returns false and sets
    // an error, unlike a valid device without a mapping.
    EXPECT_FALSE(GUX_IsGameController(5));
    EXPECT_EQ(Error(), "There are 5 joysticks available");
}

namespace {

// Settings and close counter for a stream made by MakeStream. It lives outside the stream, so the
// counter can still be read after the stream is freed.
struct CountingStream
{
    int closes = 0;
    Sint64 size = 0;
    bool fail_read = false;
};

// Builds a stream whose callbacks find their state through data1, since lambdas that become plain
// function pointers can't capture it. The state stays the caller's and must outlive the stream.
// Closing frees the stream, so it must happen exactly once.
GUX_RWops *MakeStream(CountingStream *state)
{
    GUX_RWops *rw = GUX_AllocRW();
    rw->hidden.unknown.data1 = state;
    rw->size = [](GUX_RWops *ctx) { return static_cast<CountingStream *>(ctx->hidden.unknown.data1)->size; };
    rw->seek = [](GUX_RWops *, Sint64, int) -> Sint64 { return -1; };
    // Ignores the requested object count: it fills one object of size bytes and reports 1, or
    // reports 0 when fail_read is set. It keeps no position, so the stream can be read again.
    rw->read = [](GUX_RWops *ctx, void *ptr, size_t size, size_t) -> size_t {
        auto *s = static_cast<CountingStream *>(ctx->hidden.unknown.data1);
        if (s->fail_read) {
            return 0;
        }
        std::memset(ptr, 'x', size);
        return 1;
    };
    rw->write = [](GUX_RWops *, const void *, size_t, size_t) -> size_t { return 0; };
    rw->close = [](GUX_RWops *ctx) {
        // Must come before GUX_FreeRW, because the state is reached through the stream being
        // freed.
        ++static_cast<CountingStream *>(ctx->hidden.unknown.data1)->closes;
        GUX_FreeRW(ctx);
        return 0;
    };
    return rw;
}

// Loads the text as if it were a mapping file and lets the loader close the stream. The text stays
// alive throughout the call, even when it is a temporary built from a literal.
int AddFromText(const std::string &text)
{
    return GUX_GameControllerAddMappingsFromRW(GUX_RWFromConstMem(text.data(), (int)text.size()), 1);
}

} // namespace

// A line counts when its platform value equals the current platform, ignoring case, and a comma
// closes the value. So "Windows 10" doesn't match, nor does "platform:Windows" at the very end of
// a line.
TEST_F(ControllerTest, MappingFilesAddOnlyTheLinesOfThisPlatform)
{
    Start();
    // The table below is written for this platform name; on another one its expectations wouldn't
    // hold.
    ASSERT_STREQ(GUX_GetPlatform(), "Windows");
    const struct {
        const char *line;
        bool added;
    } cases[] = {
        { "03000000010000000100000000000000,Last Element,a:b0,platform:Windows,", true },
        { "03000000010000000200000000000000,Lower Case,platform:windows,a:b0,", true },
        { "03000000010000000300000000000000,CRLF Line,a:b0,platform:Windows,\r", true },
        { "03000000010000000400000000000000,No Final Comma,a:b0,platform:Windows", false },
        { "03000000010000000500000000000000,Other Platform,a:b0,platform:Linux,", false },
        { "03000000010000000600000000000000,Longer Name,a:b0,platform:Windows 10,", false },
        { "03000000010000000700000000000000,No Platform,a:b0,", false },
        { "# a comment line", false },
        { "", false },
    };
    // Joins the cases into one file, so accepted and rejected lines follow each other and the
    // empty case becomes a blank line.
    std::string file;
    for (const auto &c : cases) {
        file += c.line;
        file += "\n";
    }
    EXPECT_EQ(AddFromText(file), 3);
    for (const auto &c : cases) {
        // Skips the comment and the blank line, which have no GUID to look up; for the empty
        // string the first character is the terminator.
        if (c.line[0] != '0') {
            continue;
        }
        const std::string guid = std::string(c.line).substr(0, 32);
        // Uses the raw call because nullptr is an expected result here. A mapping that is found
        // belongs to the caller and is freed below.
        char *mapping = GUX_GameControllerMappingForGUID(GUX_JoystickGetGUIDFromString(guid.c_str()));
        EXPECT_EQ(mapping != nullptr, c.added) << c.line;
        if (mapping) {
            // Covers the platform element and, for the CRLF case, the carriage return as well.
            EXPECT_EQ(std::string(mapping), std::string(c.line)) << "the whole line is kept";
        }
        GUX_free(mapping);
    }
    /* lines for GUIDs that are known already replace them but are not counted */
    EXPECT_EQ(AddFromText("03000000010000000100000000000000,Again,a:b1,platform:Windows,\n"
                          "03000000010000000800000000000000,New One,a:b1,platform:Windows,"),
              1);
}

// Checks the message and the ownership rule together: with freerw set the loader closes the stream
// once whether it succeeds or fails, and without it the stream is left to the caller.
TEST_F(ControllerTest, MappingFileStreamFailures)
{
    Start();
    GUX_ClearError();
    EXPECT_EQ(GUX_GameControllerAddMappingsFromRW(nullptr, 1), -1);
    EXPECT_EQ(Error(), "Invalid RWops");

    // The three cases fail at different steps: reading the data, learning the size, and getting
    // memory. The last uses the largest Sint64, which no allocation can satisfy, and leaves
    // fail_read off so that the read can't be the cause.
    const struct {
        Sint64 size;
        bool fail_read;
        const char *message;
    } cases[] = {
        { 10, true, "Could not read DB" },
        { -1, false, "Could not read DB" }, /* a stream that can't tell its size */
        { (Sint64)0x7fffffffffffffffLL, false, "Could not allocate space to read DB into memory" },
    };
    for (const auto &c : cases) {
        for (int freerw = 0; freerw <= 1; ++freerw) {
            // A new state for each pass, so closes starts at 0 and can be compared directly with
            // freerw.
            CountingStream state;
            state.size = c.size;
            state.fail_read = c.fail_read;
            GUX_RWops *rw = MakeStream(&state);
            GUX_ClearError();
            EXPECT_EQ(GUX_GameControllerAddMappingsFromRW(rw, freerw), -1);
            EXPECT_EQ(Error(), c.message) << c.size;
            EXPECT_EQ(state.closes, freerw);
            // The loader left this stream open, so the test closes it to free it.
            if (!freerw) {
                rw->close(rw);
            }
        }
    }

    /* an empty file holds no lines */
    CountingStream empty;
    EXPECT_EQ(GUX_GameControllerAddMappingsFromRW(MakeStream(&empty), 1), 0);
    EXPECT_EQ(empty.closes, 1);

    /* a readable stream is closed on success too, and only when asked */
    CountingStream state;
    // Sixteen 'x' characters are readable but form no mapping line, so the result is 0 added
    // lines, not an error.
    state.size = 16;
    GUX_RWops *rw = MakeStream(&state);
    EXPECT_EQ(GUX_GameControllerAddMappingsFromRW(rw, 0), 0);
    EXPECT_EQ(state.closes, 0);
    // Reuses the stream the previous call left open. This call frees it, so only the separate
    // state may be touched afterwards.
    EXPECT_EQ(GUX_GameControllerAddMappingsFromRW(rw, 1), 0);
    EXPECT_EQ(state.closes, 1);
}

// Needs no fixture, since the names are looked up without starting the library.
TEST(GameControllerNames, AxisAndButtonNamesBothWays)
{
    // The order must follow the enum, because the loop uses the position as the enum value in both
    // directions. The button table below works the same way.
    const char *const axes[] = { "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger" };
    for (int i = 0; i < GUX_CONTROLLER_AXIS_MAX; ++i) {
        EXPECT_STREQ(GUX_GameControllerGetStringForAxis((GUX_GameControllerAxis)i), axes[i]);
        EXPECT_EQ(GUX_GameControllerGetAxisFromString(axes[i]), i);
    }
    const char *const buttons[] = { "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
                                    "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright" };
    for (int i = 0; i < GUX_CONTROLLER_BUTTON_MAX; ++i) {
        EXPECT_STREQ(GUX_GameControllerGetStringForButton((GUX_GameControllerButton)i), buttons[i]);
        EXPECT_EQ(GUX_GameControllerGetButtonFromString(buttons[i]), i);
    }

    // Each text goes to both lookups. One leading '+' or '-' is skipped for axes but not for
    // buttons, so "+righttrigger" is found while "+-leftx" and "+a" are not. The rest must match
    // the whole name, ignoring case.
    const struct {
        const char *text;
        int axis;
        int button;
    } cases[] = {
        { "LeftX", GUX_CONTROLLER_AXIS_LEFTX, GUX_CONTROLLER_BUTTON_INVALID },
        { "+righttrigger", GUX_CONTROLLER_AXIS_TRIGGERRIGHT, GUX_CONTROLLER_BUTTON_INVALID },
        { "-lefty", GUX_CONTROLLER_AXIS_LEFTY, GUX_CONTROLLER_BUTTON_INVALID },
        { "+-leftx", GUX_CONTROLLER_AXIS_INVALID, GUX_CONTROLLER_BUTTON_INVALID },
        { "+", GUX_CONTROLLER_AXIS_INVALID, GUX_CONTROLLER_BUTTON_INVALID },
        { "DPUP", GUX_CONTROLLER_AXIS_INVALID, GUX_CONTROLLER_BUTTON_DPAD_UP },
        { "+a", GUX_CONTROLLER_AXIS_INVALID, GUX_CONTROLLER_BUTTON_INVALID },
        { "leftx2", GUX_CONTROLLER_AXIS_INVALID, GUX_CONTROLLER_BUTTON_INVALID },
        { "", GUX_CONTROLLER_AXIS_INVALID, GUX_CONTROLLER_BUTTON_INVALID },
        { nullptr, GUX_CONTROLLER_AXIS_INVALID, GUX_CONTROLLER_BUTTON_INVALID },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GUX_GameControllerGetAxisFromString(c.text), c.axis) << (c.text ? c.text : "null");
        EXPECT_EQ(GUX_GameControllerGetButtonFromString(c.text), c.button) << (c.text ? c.text : "null");
    }
    // 6 is the first value after the six axes, as 15 is for the buttons below.
    for (int bad : { -1, 6, 100 }) {
        EXPECT_EQ(GUX_GameControllerGetStringForAxis((GUX_GameControllerAxis)bad), nullptr);
    }
    for (int bad : { -1, 15, 100 }) {
        EXPECT_EQ(GUX_GameControllerGetStringForButton((GUX_GameControllerButton)bad), nullptr);
    }
}

// The ignore list excludes the devices it names; the except list excludes the ones it doesn't
// name. GUX_ShouldIgnoreGameController applies these lists alone, while GUX_ShouldIgnoreJoystick
// also requires a mapping.
TEST_F(ControllerTest, IgnoreListsExcludeOnlyMappedDevices)
{
    const GUX_JoystickGUID ps4 = UsbGUID(0x054c, 0x05c4);
    const GUX_JoystickGUID pad = UsbGUID(0x1234, 0x5678);
    const GUX_JoystickGUID hid_pad = UsbGUID(0x1234, 0x5678, 0, 'h'); /* mapped through the fallback */

    /* a value set before the start counts at once */
    GUX_SetHint(GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES, "0x1234/0x5678");
    Start();
    EXPECT_TRUE(GUX_ShouldIgnoreGameController("pad", pad));
    // A change after the start takes effect at once, and an empty value clears the list.
    GUX_SetHint(GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES, "");
    EXPECT_FALSE(GUX_ShouldIgnoreGameController("pad", pad));

    GUX_SetHint(GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES, "0x1234/0x5678, 0x054c/0x05c4");
    EXPECT_TRUE(GUX_ShouldIgnoreGameController("pad", pad));
    EXPECT_TRUE(GUX_ShouldIgnoreGameController("ps4", ps4));
    EXPECT_FALSE(GUX_ShouldIgnoreGameController("other", UsbGUID(0x1234, 0x5679)));
    // Cleared so that the results below come from the except list alone.
    GUX_SetHint(GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES, "");

    GUX_SetHint(GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT, "0x054c/0x05c4");
    EXPECT_FALSE(GUX_ShouldIgnoreGameController("ps4", ps4));
    EXPECT_TRUE(GUX_ShouldIgnoreGameController("pad", pad));
    /* the joystick core asks only for devices with a mapping */
    EXPECT_FALSE(GUX_ShouldIgnoreJoystick("pad", pad));
    // Same vendor and product as pad, but the 'h' mark gives this one a fallback mapping, so the
    // except list now applies to it.
    EXPECT_TRUE(GUX_ShouldIgnoreJoystick("pad", hid_pad));
    EXPECT_FALSE(GUX_ShouldIgnoreJoystick("ps4", ps4));

    GUX_SetHint(GUX_HINT_GAMECONTROLLER_ALLOW_PELKO_VIRTUAL_GAMEPAD, "1");
    // The except list is still set and still doesn't name this pad, so the change from true to
    // false comes from the hint above.
    EXPECT_FALSE(GUX_ShouldIgnoreGameController("pad", pad));
}

// The parser looks for "0x" prefixes and takes the numbers in pairs, vendor then product, whatever
// text stands between them.
TEST_F(ControllerTest, DeviceListsParseAnySeparatorsAndFiles)
{
    Start();
    // The 16-bit case in numbers: 0x15678 loses its top bit and becomes 0x5678, so the pair
    // matches.
    const struct {
        const char *list;
        Uint16 vendor, product;
        bool listed;
    } cases[] = {
        { "0x045e/0x028e,0x1234/0x5678", 0x1234, 0x5678, true },
        { "0x045e 0x028e 0x1234:0x5678", 0x1234, 0x5678, true },
        { "vendor 0x1234 product 0x5678", 0x1234, 0x5678, true },
        { "0x1234/0x15678", 0x1234, 0x5678, true }, /* the product keeps 16 bits */
        { "0x1234", 0x1234, 0, false },               /* a vendor without product is no entry */
        { "0x 0xzz 0x", 0x1234, 0x5678, false },      /* prefixes without digits read as 0 */
        { "", 0x1234, 0x5678, false },
    };
    for (const auto &c : cases) {
        // Each new value replaces the previous list. The later cases depend on it, since
        // 0x1234/0x5678 was listed by earlier ones.
        GUX_SetHint(GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES, c.list);
        EXPECT_EQ(GUX_ShouldIgnoreGameController("", UsbGUID(c.vendor, c.product)), c_bool(c.listed)) << c.list;
    }

    /* a list long enough to grow the storage several times */
    std::string many;
    // Produces the pairs 0x2000/0x3000 up to 0x2063/0x3063, as 99 is 0x63. Each takes 14
    // characters plus the terminator, well within the buffer.
    for (int i = 0; i < 100; ++i) {
        char pair[32];
        std::snprintf(pair, sizeof(pair), "0x%04x/0x%04x,", 0x2000 + i, 0x3000 + i);
        many += pair;
    }
    GUX_SetHint(GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES, many.c_str());
    // Checks the first and the last entry, which must both survive the growth, and then a vendor
    // with its neighbour's product, which must not match.
    EXPECT_TRUE(GUX_ShouldIgnoreGameController("", UsbGUID(0x2000, 0x3000)));
    EXPECT_TRUE(GUX_ShouldIgnoreGameController("", UsbGUID(0x2063, 0x3063)));
    EXPECT_FALSE(GUX_ShouldIgnoreGameController("", UsbGUID(0x2063, 0x3062)));

    /* '@' names a file that holds the list; a missing file gives an empty list */
    const auto file = std::filesystem::temp_directory_path() / ("gux_gamecontroller_" + std::to_string(getpid()) + ".txt");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the hint makes the library read it.
    std::ofstream(file, std::ios::binary) << "0x0e6f/0x0246\n";
    const auto u8 = file.u8string();
    // Copies by iterator because u8string() returns std::string in C++17 but std::u8string in
    // C++20; this form compiles with both.
    const std::string path(u8.begin(), u8.end());
    GUX_SetHint(GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES, ("@" + path).c_str());
    EXPECT_TRUE(GUX_ShouldIgnoreGameController("", UsbGUID(0x0e6f, 0x0246)));
    // Also shows that the entry loaded from the previous file is dropped when the new file can't
    // be opened.
    GUX_SetHint(GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES, ("@" + path + ".missing").c_str());
    EXPECT_FALSE(GUX_ShouldIgnoreGameController("", UsbGUID(0x0e6f, 0x0246)));
    std::filesystem::remove(file);
}
