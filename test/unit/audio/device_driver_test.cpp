/* device_driver_test.cpp: choosing the audio driver, the device lists with hot-plug, and the format search. */
#include "device_fixture.h"

#include <string>
#include <thread>
#include <vector>

using DriverTest = AudioTest;

// The order is part of the contract, since an abbreviated name goes to the earliest match: with
// disk ahead of dummy, "d" chooses disk. Both ends of the range are probed, and an index just
// outside it gives null.
TEST_F(DriverTest, ListsTheBuiltDriversInPreferenceOrder)
{
    ASSERT_EQ(GUX_GetNumAudioDrivers(), 2);
    EXPECT_STREQ(GUX_GetAudioDriver(0), "disk");
    EXPECT_STREQ(GUX_GetAudioDriver(1), "dummy");
    EXPECT_EQ(GUX_GetAudioDriver(-1), nullptr);
    EXPECT_EQ(GUX_GetAudioDriver(2), nullptr);
}

// Walks one table through successful and failing starts. The text may be shorter than a driver's
// name but not longer: "dis" chooses disk, while "dummyx" matches nothing and is quoted in the
// error. An empty argument behaves like a null one.
TEST_F(DriverTest, PicksTheDriverByCaseInsensitivePrefix)
{
    struct Case {
        const char *arg;  /* passed to GUX_AudioInit */
        const char *env;  /* GUX_AUDIODRIVER, or null */
        const char *driver; /* chosen driver, or null for a failure */
        const char *error;
    };
    const Case cases[] = {
        { "dummy", nullptr, "dummy", nullptr },
        { "DUMMY", nullptr, "dummy", nullptr },
        { "dis", nullptr, "disk", nullptr },
        { "d", nullptr, "disk", nullptr }, /* the first built driver the text starts */
        { nullptr, "DUMMY", "dummy", nullptr },
        { "disk", "dummy", "disk", nullptr }, /* the argument wins over the environment */
        { "dummyx", nullptr, nullptr, "Audio target 'dummyx' not available" },
        { nullptr, "wave", nullptr, "Audio target 'wave' not available" },
        /* both built drivers are used only when asked for by name */
        { nullptr, nullptr, nullptr, "No available audio device" },
        { "", nullptr, nullptr, "No available audio device" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.arg ? c.arg : "(null)") + " / " + (c.env ? c.env : "(unset)"));
        // Set on each pass, because an empty value removes the variable; otherwise the "DUMMY" row
        // would still steer the rows after it.
        GUX_setenv("GUX_AUDIODRIVER", c.env ? c.env : "", 1);
        // Drops the previous row's message, so a failing row has to produce its own text.
        GUX_ClearError();
        if (c.driver) {
            ASSERT_EQ(GUX_AudioInit(c.arg), 0) << GUX_GetError();
            EXPECT_STREQ(GUX_GetCurrentAudioDriver(), c.driver);
        } else {
            EXPECT_EQ(GUX_AudioInit(c.arg), -1);
            EXPECT_STREQ(GUX_GetError(), c.error);
            EXPECT_EQ(GUX_GetCurrentAudioDriver(), nullptr);
        }
        // Also runs after a failed start, where it has to leave no current driver, and gives the
        // next row a stopped subsystem to begin from.
        GUX_AudioQuit();
        EXPECT_EQ(GUX_GetCurrentAudioDriver(), nullptr);
    }
}

// The fixture's SetUp starts only the event subsystem, so audio is still down here.
TEST_F(DriverTest, CallsBeforeInitialisationFailCleanly)
{
    GUX_AudioQuit(); /* nothing to stop */
    EXPECT_EQ(GUX_GetCurrentAudioDriver(), nullptr);
    // The failure value is -1, which a caller can tell from 0, an empty list.
    EXPECT_EQ(GUX_GetNumAudioDevices(0), -1);
    EXPECT_EQ(GUX_GetAudioDeviceName(0, 0), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Audio subsystem is not initialized");
    GUX_AudioSpec spec = Spec();
    // The name lookup above left the same message, so without this the open could pass without
    // setting any error.
    GUX_ClearError();
    EXPECT_EQ(GUX_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0), 0u);
    EXPECT_STREQ(GUX_GetError(), "Audio subsystem is not initialized");
}

TEST_F(DriverTest, InitialisingAgainClosesTheRunningDriversDevices)
{
    StartDriver("dummy");
    // The logs are declared before stop_audio because locals are destroyed in reverse: audio stops
    // first, and no callback can then write into a destroyed log.
    CallbackLog old_log, new_log;
    const StopAudioOnExit stop_audio;
    GUX_AudioSpec spec = Spec(AUDIO_S16LSB, 2, 48000, 128, CallbackLog::Callback, &old_log);
    const GUX_AudioDeviceID id = GUX_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
    ASSERT_NE(id, 0u) << GUX_GetError();
    GUX_PauseAudioDevice(id, 0);
    // Proves that the first device's thread is really running before the driver is replaced;
    // otherwise the later check that it has stopped would show nothing.
    ASSERT_TRUE(old_log.WaitForCalls(1));

    StartDriver("disk");
    // Sampled after the second start has returned, since the old callback may still run until
    // then. The last line of the test compares against this number.
    const size_t old_calls = old_log.Calls();
    EXPECT_STREQ(GUX_GetCurrentAudioDriver(), "disk");
    // The id from the first driver no longer names a device, so the status is stopped and an error
    // is set.
    EXPECT_EQ(GUX_GetAudioDeviceStatus(id), GUX_AUDIO_STOPPED);
    EXPECT_STREQ(GUX_GetError(), "Invalid audio device ID");
    /* the new driver's lists only */
    EXPECT_EQ(GUX_GetNumAudioDevices(0), 1);
    EXPECT_EQ(GUX_GetNumAudioDevices(1), 1);

    /* the old device's thread is gone: while a new device runs, the old callback is not called */
    GUX_setenv("GUX_DISKAUDIOFILE", TempPath("out.raw").c_str(), 1);
    GUX_AudioSpec new_spec = Spec(AUDIO_S16LSB, 2, 48000, 128, CallbackLog::Callback, &new_log);
    const GUX_AudioDeviceID new_id = GUX_OpenAudioDevice(nullptr, 0, &new_spec, nullptr, 0);
    ASSERT_NE(new_id, 0u) << GUX_GetError();
    GUX_PauseAudioDevice(new_id, 0);
    // Three calls of the new callback give an old thread that had survived time to add to old_log.
    ASSERT_TRUE(new_log.WaitForCalls(3));
    EXPECT_EQ(old_log.Calls(), old_calls);
}

TEST_F(DriverTest, DefaultDevicesAreListedAndAnnounced)
{
    // Calls GUX_AudioInit directly because StartDriver flushes the event queue, which would throw
    // away the two events checked here.
    ASSERT_EQ(GUX_AudioInit("dummy"), 0);
    const std::vector<GUX_AudioDeviceEvent> events = DrainDeviceEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, static_cast<Uint32>(GUX_AUDIODEVICEADDED));
    EXPECT_EQ(events[0].which, 0u);
    EXPECT_EQ(events[0].iscapture, 0);
    EXPECT_EQ(events[1].type, static_cast<Uint32>(GUX_AUDIODEVICEADDED));
    // Output and capture have separate lists, so each default device is index 0 and only iscapture
    // tells the two events apart.
    EXPECT_EQ(events[1].which, 0u);
    EXPECT_EQ(events[1].iscapture, 1);

    EXPECT_EQ(GUX_GetNumAudioDevices(0), 1);
    EXPECT_EQ(GUX_GetNumAudioDevices(1), 1);
    EXPECT_STREQ(GUX_GetAudioDeviceName(0, 0), "System audio output device");
    EXPECT_STREQ(GUX_GetAudioDeviceName(0, 1), "System audio capture device");
    // Each list holds one entry, so -1 and 1 are the nearest indexes outside it.
    for (int index : { -1, 1 }) {
        GUX_ClearError();
        EXPECT_EQ(GUX_GetAudioDeviceName(index, 0), nullptr);
        EXPECT_STREQ(GUX_GetError(), "No such device");
    }

    /* a driver without capture has no capture names */
    GUX_GetAudioDriverState()->impl.HasCaptureSupport = 0;
    // Index 0 of the capture list had a name a few lines above, so only the cleared flag can turn
    // the answer into null.
    EXPECT_EQ(GUX_GetAudioDeviceName(0, 1), nullptr);
    EXPECT_STREQ(GUX_GetError(), "No capture support");
}

TEST_F(DriverTest, HotPlugNumbersDuplicatesAndDropsRemovedEntriesAtTheNextCount)
{
    StartDriver("dummy");
    // The handles are made-up pointers that serve as identities: no device is opened in this test,
    // and removal finds its entry by the handle. The default output device already holds index 0,
    // so this entry gets index 1.
    GUX_AddAudioDevice(0, "Speakers", reinterpret_cast<void *>(0x10));
    GUX_AddAudioDevice(0, "Speakers", reinterpret_cast<void *>(0x11));
    GUX_AddAudioDevice(1, "Speakers", reinterpret_cast<void *>(0x12)); /* the other list */
    GUX_AddAudioDevice(0, "Speakers", reinterpret_cast<void *>(0x13));
    GUX_AddAudioDevice(0, "Headset", reinterpret_cast<void *>(0x14));

    struct Added {
        Uint32 which;
        Uint8 iscapture;
    };
    std::vector<Added> added;
    for (const GUX_AudioDeviceEvent &e : DrainDeviceEvents()) {
        EXPECT_EQ(e.type, static_cast<Uint32>(GUX_AUDIODEVICEADDED));
        added.push_back({ e.which, e.iscapture });
    }
    ASSERT_EQ(added.size(), 5u);
    // Indexes run on separately in each list: the third addition is the first extra capture device
    // and gets 1, while the output additions get 1, 2, 3 and 4. StartDriver has flushed the
    // default devices' events, which leaves five.
    const Added expected[] = { { 1, 0 }, { 2, 0 }, { 1, 1 }, { 3, 0 }, { 4, 0 } };
    for (size_t i = 0; i < added.size(); ++i) {
        EXPECT_EQ(added[i].which, expected[i].which) << i;
        EXPECT_EQ(added[i].iscapture, expected[i].iscapture) << i;
    }

    const char *const names[] = { "System audio output device", "Speakers", "Speakers (2)", "Speakers (3)", "Headset" };
    ASSERT_EQ(GUX_GetNumAudioDevices(0), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(GUX_GetAudioDeviceName(i, 0), names[i]) << i;
    }
    EXPECT_STREQ(GUX_GetAudioDeviceName(1, 1), "Speakers");

    /* Removal keeps the entry named until the list is counted again; a device that is not
       open posts nothing. */
    GUX_RemoveAudioDevice(0, reinterpret_cast<void *>(0x11));
    EXPECT_TRUE(DrainDeviceEvents().empty());
    EXPECT_STREQ(GUX_GetAudioDeviceName(2, 0), "Speakers (2)");
    ASSERT_EQ(GUX_GetNumAudioDevices(0), 4);
    // The count drops "Speakers (2)" and closes the gap, so "Headset" moves from index 4 to 3, but
    // "Speakers (3)" keeps its number. An index is therefore good only until the next count, while
    // a name stays with its device.
    const char *const after[] = { "System audio output device", "Speakers", "Speakers (3)", "Headset" };
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(GUX_GetAudioDeviceName(i, 0), after[i]) << i;
    }
    EXPECT_EQ(GUX_GetNumAudioDevices(1), 2); /* the capture list is untouched */
}

TEST_F(DriverTest, RemovingAnOpenDeviceReportsItLostOnce)
{
    StartDriver("disk");
    GUX_setenv("GUX_DISKAUDIOFILE", TempPath("out.raw").c_str(), 1);
    GUX_AudioSpec spec = Spec();
    // Opened by its listed name so that the device carries the list entry's handle, the value 1
    // used below. Opening with a null name would leave the handle null, and removal would not find
    // the device.
    const GUX_AudioDeviceID id = GUX_OpenAudioDevice("System audio output device", 0, &spec, nullptr, 0);
    ASSERT_NE(id, 0u) << GUX_GetError();
    GUX_PauseAudioDevice(id, 0);
    EXPECT_EQ(GUX_GetAudioDeviceStatus(id), GUX_AUDIO_PLAYING);

    void *const handle = reinterpret_cast<void *>(static_cast<uintptr_t>(1));
    GUX_RemoveAudioDevice(0, handle);
    // The repeat stands for a back end that reports the same loss twice; only the first report may
    // post an event.
    GUX_RemoveAudioDevice(0, handle);
    const std::vector<GUX_AudioDeviceEvent> events = DrainDeviceEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, static_cast<Uint32>(GUX_AUDIODEVICEREMOVED));
    // In a removal event for an open device, which holds the device id, not the list index it
    // holds in an added event.
    EXPECT_EQ(events[0].which, id);
    EXPECT_EQ(events[0].iscapture, 0);
    EXPECT_EQ(GUX_GetAudioDeviceStatus(id), GUX_AUDIO_STOPPED);
    // Pausing and resuming is the way a live device gets back to playing, so this pair would
    // revive one whose loss was not remembered.
    GUX_PauseAudioDevice(id, 1);
    GUX_PauseAudioDevice(id, 0);
    EXPECT_EQ(GUX_GetAudioDeviceStatus(id), GUX_AUDIO_STOPPED); /* a lost device stays lost */

    // Removal took out the only output entry. The id stays valid all the same, and the application
    // still has to close it.
    EXPECT_EQ(GUX_GetNumAudioDevices(0), 0);
    GUX_CloseAudioDevice(id);
    EXPECT_TRUE(DrainDeviceEvents().empty());
}

// Needs no fixture, since the search runs without a started driver. GUX_FirstAudioFormat picks the
// row and GUX_NextAudioFormat steps through it, so the position is state kept between calls. A row
// holds all ten formats once, starting with the requested one. From a wider format the 8-bit ones
// come last, and each pair starts with the requested byte order.
TEST(AudioFormatSearch, WalksEachFormatsRowThenEnds)
{
    const std::vector<std::vector<GUX_AudioFormat>> rows = {
        { AUDIO_U8, AUDIO_S8, AUDIO_S16LSB, AUDIO_S16MSB, AUDIO_U16LSB, AUDIO_U16MSB, AUDIO_S32LSB, AUDIO_S32MSB, AUDIO_F32LSB, AUDIO_F32MSB },
        { AUDIO_S8, AUDIO_U8, AUDIO_S16LSB, AUDIO_S16MSB, AUDIO_U16LSB, AUDIO_U16MSB, AUDIO_S32LSB, AUDIO_S32MSB, AUDIO_F32LSB, AUDIO_F32MSB },
        { AUDIO_S16LSB, AUDIO_S16MSB, AUDIO_U16LSB, AUDIO_U16MSB, AUDIO_S32LSB, AUDIO_S32MSB, AUDIO_F32LSB, AUDIO_F32MSB, AUDIO_U8, AUDIO_S8 },
        { AUDIO_S16MSB, AUDIO_S16LSB, AUDIO_U16MSB, AUDIO_U16LSB, AUDIO_S32MSB, AUDIO_S32LSB, AUDIO_F32MSB, AUDIO_F32LSB, AUDIO_U8, AUDIO_S8 },
        { AUDIO_U16LSB, AUDIO_U16MSB, AUDIO_S16LSB, AUDIO_S16MSB, AUDIO_S32LSB, AUDIO_S32MSB, AUDIO_F32LSB, AUDIO_F32MSB, AUDIO_U8, AUDIO_S8 },
        { AUDIO_U16MSB, AUDIO_U16LSB, AUDIO_S16MSB, AUDIO_S16LSB, AUDIO_S32MSB, AUDIO_S32LSB, AUDIO_F32MSB, AUDIO_F32LSB, AUDIO_U8, AUDIO_S8 },
        { AUDIO_S32LSB, AUDIO_S32MSB, AUDIO_F32LSB, AUDIO_F32MSB, AUDIO_S16LSB, AUDIO_S16MSB, AUDIO_U16LSB, AUDIO_U16MSB, AUDIO_U8, AUDIO_S8 },
        { AUDIO_S32MSB, AUDIO_S32LSB, AUDIO_F32MSB, AUDIO_F32LSB, AUDIO_S16MSB, AUDIO_S16LSB, AUDIO_U16MSB, AUDIO_U16LSB, AUDIO_U8, AUDIO_S8 },
        { AUDIO_F32LSB, AUDIO_F32MSB, AUDIO_S32LSB, AUDIO_S32MSB, AUDIO_S16LSB, AUDIO_S16MSB, AUDIO_U16LSB, AUDIO_U16MSB, AUDIO_U8, AUDIO_S8 },
        { AUDIO_F32MSB, AUDIO_F32LSB, AUDIO_S32MSB, AUDIO_S32LSB, AUDIO_S16MSB, AUDIO_S16LSB, AUDIO_U16MSB, AUDIO_U16LSB, AUDIO_U8, AUDIO_S8 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row[0]);
        std::vector<GUX_AudioFormat> walked;
        // Zero marks the end of a row, so it cannot be a format itself.
        for (GUX_AudioFormat f = GUX_FirstAudioFormat(row[0]); f; f = GUX_NextAudioFormat()) {
            walked.push_back(f);
            // Stops a walk that fails to end: the eleventh format breaks the limit of ten.
            ASSERT_LE(walked.size(), row.size());
        }
        EXPECT_EQ(walked, row);
        EXPECT_EQ(GUX_NextAudioFormat(), 0); /* stays ended */
    }
    // An unknown format has no row, so the search is over at once and the next step also gives 0.
    EXPECT_EQ(GUX_FirstAudioFormat(0x1234), 0);
    EXPECT_EQ(GUX_NextAudioFormat(), 0);
}

/* A back end may report a device gone from its own thread while the application's callback
   runs (holding the device lock) and looks at the device list. */
TEST_F(DriverTest, RemovalFromAnotherThreadDoesNotWaitForTheCallback)
{
    GUX_setenv("GUX_DISKAUDIOFILE", TempPath("out.raw").c_str(), 1);
    StartDriver("disk");
    // Shared by three threads: the test, the callback's and the remover. The flags are written
    // under signal. The count starts at -2, which differs from both 0, the expected answer, and
    // -1, the answer without a running subsystem.
    struct Shared {
        Signal signal;
        bool entered = false, removed = false, removed_in_time = false, done = false;
        int count_in_callback = -2;
    } shared;
    CallbackLog log;
    const StopAudioOnExit stop_audio;
    // Assigned before the device is opened, because the audio thread reads fill without a lock.
    // The lambda refers to shared, which is declared ahead of stop_audio and so outlives the
    // callbacks.
    log.fill = [&](Uint8 *, int, int call) {
        // Only the first call takes part; later ones return at once, so they neither wait nor
        // write to shared.
        if (call != 0) {
            return;
        }
        shared.signal.Update([&] { shared.entered = true; });
        /* bounded, so that a removal which waits for this callback fails the test instead
           of hanging it */
        const bool in_time = shared.signal.WaitUntil([&] { return shared.removed; });
        // Asking for the count here shows that the list can be read from inside a callback. After
        // a timeout it is skipped and -2 is kept.
        const int count = in_time ? GUX_GetNumAudioDevices(0) : -2;
        shared.signal.Update([&] {
            shared.removed_in_time = in_time;
            shared.count_in_callback = count;
            shared.done = true;
        });
    };
    GUX_AudioSpec spec = Spec(AUDIO_S16LSB, 2, 48000, 128, CallbackLog::Callback, &log);
    const GUX_AudioDeviceID id = GUX_OpenAudioDevice("System audio output device", 0, &spec, nullptr, 0);
    ASSERT_NE(id, 0u) << GUX_GetError();
    GUX_PauseAudioDevice(id, 0);
    // The removal must begin while the callback is inside its wait, or the two would not overlap.
    ASSERT_TRUE(shared.signal.WaitUntil([&] { return shared.entered; }));

    std::thread remover([&] {
        GUX_RemoveAudioDevice(0, reinterpret_cast<void *>(static_cast<uintptr_t>(1)));
        shared.signal.Update([&] { shared.removed = true; });
    });
    // Returns even if the removal does wait for the callback: the callback's own wait runs out,
    // which lets the removal finish and leaves removed_in_time false.
    remover.join();
    // Once done is set nothing writes to shared any more, so the checks below can read it without
    // the lock.
    ASSERT_TRUE(shared.signal.WaitUntil([&] { return shared.done; }));
    EXPECT_TRUE(shared.removed_in_time);
    EXPECT_EQ(shared.count_in_callback, 0);
    EXPECT_EQ(GUX_GetAudioDeviceStatus(id), GUX_AUDIO_STOPPED);
    const std::vector<GUX_AudioDeviceEvent> events = DrainDeviceEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].which, id);
}
