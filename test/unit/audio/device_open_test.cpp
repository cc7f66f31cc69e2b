/* device_open_test.cpp: opening audio devices: filling the requested spec, format negotiation, the errors, the slots and the legacy device. */
#include "device_fixture.h"

#include <string>
#include <vector>

using OpenTest = AudioTest;

// Opens one device per row and compares the obtained spec. A field set in the request wins, then
// the environment variable, then the default of 22050 Hz, signed 16-bit, two channels. Size
// follows from the rest: 1024 frames * 2 channels * 2 bytes = 4096.
TEST_F(OpenTest, FillsUnsetFieldsFromTheEnvironmentOrTheDefaults)
{
    struct Case {
        const char *what;
        // A zero field counts as unset.
        GUX_AudioSpec desired;
        // Variables set just for this row's open.
        std::vector<std::pair<const char *, const char *>> env;
        int freq;
        GUX_AudioFormat format;
        Uint8 channels;
        Uint16 samples;
        Uint32 size;
        Uint8 silence;
    };
    // Puts the rate first, so a row's request reads in the same order as its expected columns.
    auto spec = [](int freq, GUX_AudioFormat format, Uint8 channels, Uint16 samples) {
        return Spec(format, channels, freq, samples);
    };
    // An unset buffer length becomes a power of two that grows with the rate: 22050 gives 1024,
    // 44100 gives 2048 and 48000 already 4096. It goes down to 1 at 500 Hz and stops at 32768, the
    // largest power of two a Uint16 holds. The samples value 65536 wraps to 0 in that type, which
    // counts as unset, so the default of 1024 returns.
    const Case cases[] = {
        { "all zero", spec(0, 0, 0, 0), {}, 22050, AUDIO_S16LSB, 2, 1024, 4096, 0 },
        { "44100", spec(44100, AUDIO_S16LSB, 2, 0), {}, 44100, AUDIO_S16LSB, 2, 2048, 8192, 0 },
        { "48000", spec(48000, AUDIO_S16LSB, 2, 0), {}, 48000, AUDIO_S16LSB, 2, 4096, 16384, 0 },
        { "500", spec(500, AUDIO_S16LSB, 1, 0), {}, 500, AUDIO_S16LSB, 1, 1, 2, 0 },
        { "huge rate keeps a Uint16 buffer", spec(8000000, AUDIO_U8, 1, 0), {}, 8000000, AUDIO_U8, 1, 32768, 32768, 0x80 },
        { "frequency env", spec(0, AUDIO_S16LSB, 2, 0), { { "GUX_AUDIO_FREQUENCY", "11025" } }, 11025, AUDIO_S16LSB, 2, 512, 2048, 0 },
        { "frequency env 0", spec(0, AUDIO_S16LSB, 2, 0), { { "GUX_AUDIO_FREQUENCY", "0" } }, 22050, AUDIO_S16LSB, 2, 1024, 4096, 0 },
        { "F32", spec(0, 0, 0, 0), { { "GUX_AUDIO_FORMAT", "F32" } }, 22050, AUDIO_F32LSB, 2, 1024, 8192, 0 },
        { "s16 in lower case", spec(0, 0, 0, 0), { { "GUX_AUDIO_FORMAT", "s16" } }, 22050, AUDIO_S16LSB, 2, 1024, 4096, 0 },
        { "U8", spec(0, 0, 1, 0), { { "GUX_AUDIO_FORMAT", "U8" } }, 22050, AUDIO_U8, 1, 1024, 1024, 0x80 },
        { "S32MSB", spec(0, 0, 1, 0), { { "GUX_AUDIO_FORMAT", "S32MSB" } }, 22050, AUDIO_S32MSB, 1, 1024, 4096, 0 },
        { "U16SYS", spec(0, 0, 1, 0), { { "GUX_AUDIO_FORMAT", "U16SYS" } }, 22050, AUDIO_U16LSB, 1, 1024, 2048, 0 },
        { "format env ignored when set", spec(0, AUDIO_S8, 1, 0), { { "GUX_AUDIO_FORMAT", "F32" } }, 22050, AUDIO_S8, 1, 1024, 1024, 0 },
        { "3 channels from env", spec(0, 0, 0, 0), { { "GUX_AUDIO_CHANNELS", "3" } }, 22050, AUDIO_S16LSB, 3, 1024, 6144, 0 },
        { "samples env", spec(0, 0, 0, 0), { { "GUX_AUDIO_SAMPLES", "100" } }, 22050, AUDIO_S16LSB, 2, 100, 400, 0 },
        { "samples env cut to 0", spec(0, 0, 0, 0), { { "GUX_AUDIO_SAMPLES", "65536" } }, 22050, AUDIO_S16LSB, 2, 1024, 4096, 0 },
        { "set fields stay", spec(8000, AUDIO_U16MSB, 6, 10), { { "GUX_AUDIO_SAMPLES", "100" } }, 8000, AUDIO_U16MSB, 6, 10, 120, 0 },
    };
    // Started once, ahead of the rows: the variables set later still take effect because they are
    // read at each open.
    StartDriver("dummy");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto &[name, value] : c.env) {
            GUX_setenv(name, value, 1);
        }
        GUX_AudioSpec obtained;
        // Fills the record with a pattern, so a field the open fails to write cannot match by
        // luck.
        std::memset(&obtained, 0xAB, sizeof(obtained));
        const GUX_AudioDeviceID id = GUX_OpenAudioDevice(nullptr, 0, &c.desired, &obtained, 0);
        // Cleared before the checks, so that no value reaches the next row.
        for (const auto &[name, value] : c.env) {
            GUX_setenv(name, "", 1);
        }
        ASSERT_NE(id, 0u) << GUX_GetError();
        EXPECT_EQ(obtained.freq, c.freq);
        EXPECT_EQ(obtained.format, c.format);
        EXPECT_EQ(obtained.channels, c.channels);
        EXPECT_EQ(obtained.samples, c.samples);
        EXPECT_EQ(obtained.size, c.size);
        EXPECT_EQ(obtained.silence, c.silence);
        EXPECT_EQ(obtained.callback, nullptr);
        // The dummy driver allows one output device at a time, so the next row's open would fail
        // without this.
        GUX_CloseAudioDevice(id);
    }
}

// Each row must return 0, set its exact message and leave no device behind.
TEST_F(OpenTest, RejectsBadRequestsAndLeavesTheSlotFree)
{
    StartDriver("dummy");
    GUX_AudioDriverImpl &impl = GUX_GetAudioDriverState()->impl;
    struct Case {
        const char *what;
        const char *device;
        int iscapture;
        GUX_AudioSpec desired;
        // Run after the defaults are restored and before the open; null when the row needs no
        // preparation.
        std::function<void()> setup;
        // Compared in full, down to the final full stop: "No such device" comes from a driver that
        // has only its default device, "No such device." from the search of the list. The text
        // thus shows which check refused the name.
        const char *error;
    };
    const Case cases[] = {
        { "3 channels", nullptr, 0, Spec(AUDIO_S16LSB, 3), nullptr, "Unsupported number of audio channels." },
        { "5 channels", nullptr, 0, Spec(AUDIO_S16LSB, 5), nullptr, "Unsupported number of audio channels." },
        { "7 channels", nullptr, 0, Spec(AUDIO_S16LSB, 7), nullptr, "Unsupported number of audio channels." },
        { "9 channels", nullptr, 1, Spec(AUDIO_S16LSB, 9), nullptr, "Unsupported number of audio channels." },
        { "negative rate", nullptr, 0, Spec(AUDIO_S16LSB, 2, -1), nullptr, "Parameter 'freq' is invalid" },
        { "negative rate from env", nullptr, 0, Spec(AUDIO_S16LSB, 2, 0),
          [] { GUX_setenv("GUX_AUDIO_FREQUENCY", "-44100", 1); }, "Parameter 'freq' is invalid" },
        { "other name on a default-only driver", "Speakers", 0, Spec(), nullptr, "No such device" },
        { "capture name for output", "System audio capture device", 0, Spec(), nullptr, "No such device" },
        { "device name from env", nullptr, 1, Spec(), [] { GUX_setenv("GUX_AUDIO_DEVICE_NAME", "Mic", 1); },
          "No such device" },
        { "unlisted name", "Speakers", 0, Spec(), [&] { impl.OnlyHasDefaultOutputDevice = 0; }, "No such device." },
        { "no capture support", nullptr, 1, Spec(), [&] { impl.HasCaptureSupport = 0; }, "No capture support" },
        { "back end refuses", nullptr, 0, Spec(), [] { TestBackend::Get().fail_open = true; },
          "test back end refused to open" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the back end, including the fail_open flag. The two support flags below belong to
        // the driver and not to the back end, so they are restored separately.
        TestBackend::Get().Install();
        impl.OnlyHasDefaultOutputDevice = 1;
        impl.HasCaptureSupport = 1;
        if (c.setup) {
            c.setup();
        }
        GUX_ClearError();
        EXPECT_EQ(GUX_OpenAudioDevice(c.device, c.iscapture, &c.desired, nullptr, 0), 0u);
        EXPECT_STREQ(GUX_GetError(), c.error);
        GUX_setenv("GUX_AUDIO_FREQUENCY", "", 1);
        GUX_setenv("GUX_AUDIO_DEVICE_NAME", "", 1);
        // Covers the legacy id 1 and the ids 2 to 16 of the other slots. A slot left taken by a
        // failed open would show up here.
        for (GUX_AudioDeviceID id = 1; id <= 16; ++id) {
            EXPECT_EQ(GUX_GetOpenAudioDevice(id), nullptr) << id;
        }
    }

    /* the listed default name is accepted, and a second output device is not */
    StartDriver("dummy");
    GUX_AudioSpec spec = Spec();
    // The restart has put the driver's own functions back. With the test back end still installed,
    // fail_open from the last row would refuse this open.
    const GUX_AudioDeviceID id = GUX_OpenAudioDevice("System audio output device", 0, &spec, nullptr, 0);
    // The lowest id outside the legacy one, which also confirms that the failed opens used up
    // none.
    ASSERT_EQ(id, 2u) << GUX_GetError();
    EXPECT_EQ(GUX_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0), 0u);
    EXPECT_STREQ(GUX_GetError(), "Audio device already open");
    // The limit of one device holds for each direction separately, so capture still opens and
    // takes the next id.
    const GUX_AudioDeviceID capture = GUX_OpenAudioDevice(nullptr, 1, &spec, nullptr, 0);
    EXPECT_EQ(capture, 3u) << GUX_GetError();
    EXPECT_EQ(GUX_OpenAudioDevice(nullptr, 0, nullptr, nullptr, 0), 0u);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'desired' is invalid");
}

TEST_F(OpenTest, ListedNamesFindTheirHandle)
{
    StartDriver("dummy");
    GUX_AudioDriverImpl &impl = GUX_GetAudioDriverState()->impl;
    TestBackend::Get().Install();
    // With the flag set, any name but the default would be refused before the list is searched.
    impl.OnlyHasDefaultOutputDevice = 0;
    GUX_AddAudioDevice(0, "Speakers", reinterpret_cast<void *>(0x40));
    GUX_AddAudioDevice(0, "Speakers", reinterpret_cast<void *>(0x41));
    struct Case {
        const char *name;
        void *handle;
    };
    // Names are matched whole, so the number in brackets tells the twins apart. The test back end
    // ignores the handle it is given, which is why made-up pointers will do.
    const Case cases[] = {
        { "Speakers (2)", reinterpret_cast<void *>(0x41) },
        { "Speakers", reinterpret_cast<void *>(0x40) },
        { nullptr, nullptr }, /* the back end's default device */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        GUX_AudioSpec spec = Spec();
        const GUX_AudioDeviceID id = GUX_OpenAudioDevice(c.name, 0, &spec, nullptr, 0);
        ASSERT_NE(id, 0u) << GUX_GetError();
        // The ASSERT above matters here: for an id that is not open the lookup returns null.
        EXPECT_EQ(GUX_GetOpenAudioDevice(id)->handle, c.handle);
        GUX_CloseAudioDevice(id);
    }
}

// Ids 2 to 16 make fifteen slots and id 1 is kept for GUX_OpenAudio, so a full table does not
// block the legacy call. The disk driver suits this because it accepts any number of devices, each
// named by its own file path.
TEST_F(OpenTest, HoldsFifteenDevicesBesideTheLegacyOne)
{
    StartDriver("disk");
    std::vector<GUX_AudioDeviceID> ids;
    for (int i = 0; i < 15; ++i) {
        GUX_AudioSpec spec = Spec(AUDIO_U8, 1, 48000, 64);
        const std::string file = TempPath(("out" + std::to_string(i) + ".raw").c_str());
        const GUX_AudioDeviceID id = GUX_OpenAudioDevice(file.c_str(), 0, &spec, nullptr, 0);
        // The lowest free slot is taken first, so the first device gets 2 and the fifteenth 16.
        ASSERT_EQ(id, static_cast<GUX_AudioDeviceID>(i + 2)) << GUX_GetError();
        ids.push_back(id);
    }
    GUX_AudioSpec spec = Spec(AUDIO_U8, 1, 48000, 64);
    const std::string extra = TempPath("extra.raw");
    EXPECT_EQ(GUX_OpenAudioDevice(extra.c_str(), 0, &spec, nullptr, 0), 0u);
    EXPECT_STREQ(GUX_GetError(), "Too many open audio devices");

    // The legacy call takes no device name, so the file has to come from the environment.
    GUX_setenv("GUX_DISKAUDIOFILE", TempPath("legacy.raw").c_str(), 1);
    ASSERT_EQ(GUX_OpenAudio(&spec, nullptr), 0) << GUX_GetError();
    EXPECT_NE(GUX_GetOpenAudioDevice(1), nullptr);
    EXPECT_EQ(GUX_OpenAudio(&spec, nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "Audio device is already opened");

    /* a closed slot is taken again */
    GUX_CloseAudioDevice(ids[4]);
    // Slot 6 (ids[4] is 4 + 2) is the only free one, so the new device must get the same id. An id
    // kept after closing can therefore come to mean another device.
    EXPECT_EQ(GUX_OpenAudioDevice(extra.c_str(), 0, &spec, nullptr, 0), ids[4]);
    /* GUX_AudioQuit in TearDown closes the rest */
}

// Covers both forms of the legacy open: a null obtained record, where the caller's own spec is
// completed, and a given one.
TEST_F(OpenTest, LegacyDeviceWritesTheComputedFieldsBack)
{
    StartDriver("dummy");
    GUX_AudioSpec desired = Spec(AUDIO_U8, 1, 22050, 512);
    ASSERT_EQ(GUX_OpenAudio(&desired, nullptr), 0) << GUX_GetError();
    // 512 frames * 1 channel * 1 byte.
    EXPECT_EQ(desired.size, 512u);
    EXPECT_EQ(desired.silence, 0x80);
    // A new device starts paused, and its callback waits for GUX_PauseAudio(0).
    EXPECT_EQ(GUX_GetAudioStatus(), GUX_AUDIO_PAUSED);
    GUX_PauseAudio(0);
    EXPECT_EQ(GUX_GetAudioStatus(), GUX_AUDIO_PLAYING);
    GUX_LockAudio();
    GUX_UnlockAudio();

    /* GUX_MixAudio mixes in the legacy device's format */
    Uint8 dst[2] = { 0x80, 0xF0 };
    // Unsigned 8-bit samples centre on 0x80. Silence plus silence stays 0x80, while 0xF0 is 112
    // above the centre, and 112 + 112 = 224 is cut to 127, giving 0xFF.
    const Uint8 src[2] = { 0x80, 0xF0 };
    GUX_MixAudio(dst, src, 2, GUX_MIX_MAXVOLUME);
    EXPECT_EQ(dst[0], 0x80);
    EXPECT_EQ(dst[1], 0xFF);

    GUX_CloseAudio();
    // Makes sure the message checked below comes from the status call.
    GUX_ClearError();
    EXPECT_EQ(GUX_GetAudioStatus(), GUX_AUDIO_STOPPED);
    EXPECT_STREQ(GUX_GetError(), "Invalid audio device ID");

    /* with an obtained record every change is allowed and desired is left alone */
    TestBackend::Get().Install();
    // Must follow Install, which clears the forced spec.
    TestBackend::Get().force.format = AUDIO_F32LSB;
    desired = Spec(AUDIO_U8, 1, 22050, 512);
    GUX_AudioSpec obtained{};
    ASSERT_EQ(GUX_OpenAudio(&desired, &obtained), 0) << GUX_GetError();
    EXPECT_EQ(obtained.format, AUDIO_F32LSB);
    // Now 512 frames * 1 channel * 4 bytes, as the device's float format was taken over.
    EXPECT_EQ(obtained.size, 2048u);
    EXPECT_EQ(desired.size, 0u);
    // The application works in the device's own format, so there is nothing to convert.
    EXPECT_EQ(GUX_GetOpenAudioDevice(1)->stream, nullptr);
}

// Runs every call in the table against every bad id while one real device is open.
TEST_F(OpenTest, UnknownIdsAreRejectedByEveryDeviceFunction)
{
    StartDriver("dummy");
    GUX_AudioSpec spec = Spec();
    // Occupies id 2, so that the ids tried below are wrong beside a live device and not just
    // because nothing is open.
    ASSERT_EQ(GUX_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0), 2u);
    Uint8 buffer[16] = {};
    // Several of these functions return nothing, so the error text is the one sign common to all
    // of them. Where there is a result, the lambda checks its failure value too.
    const std::vector<std::pair<const char *, std::function<void(GUX_AudioDeviceID)>>> calls = {
        { "status", [](GUX_AudioDeviceID id) { EXPECT_EQ(GUX_GetAudioDeviceStatus(id), GUX_AUDIO_STOPPED); } },
        { "pause", [](GUX_AudioDeviceID id) { GUX_PauseAudioDevice(id, 0); } },
        { "lock", [](GUX_AudioDeviceID id) { GUX_LockAudioDevice(id); } },
        { "unlock", [](GUX_AudioDeviceID id) { GUX_UnlockAudioDevice(id); } },
        { "queue", [&](GUX_AudioDeviceID id) { EXPECT_EQ(GUX_QueueAudio(id, buffer, 16), -1); } },
        { "dequeue", [&](GUX_AudioDeviceID id) { EXPECT_EQ(GUX_DequeueAudio(id, buffer, 16), 0u); } },
        { "queued size", [](GUX_AudioDeviceID id) { EXPECT_EQ(GUX_GetQueuedAudioSize(id), 0u); } },
        { "clear", [](GUX_AudioDeviceID id) { GUX_ClearQueuedAudio(id); } },
        { "close", [](GUX_AudioDeviceID id) { GUX_CloseAudioDevice(id); } },
    };
    // Zero is what a failed open returns, 1 is the unopened legacy slot, 3 and 16 are free slots,
    // 17 is the first id past the end and the last is the largest possible.
    for (GUX_AudioDeviceID id : { 0u, 1u, 3u, 16u, 17u, 0xFFFFFFFFu }) {
        for (const auto &[what, call] : calls) {
            SCOPED_TRACE(std::string(what) + " " + std::to_string(id));
            GUX_ClearError();
            call(id);
            EXPECT_STREQ(GUX_GetError(), "Invalid audio device ID");
        }
    }
    // The table includes a resume and a close, so a call that reached the wrong device would have
    // changed this status.
    EXPECT_EQ(GUX_GetAudioDeviceStatus(2), GUX_AUDIO_PAUSED); /* untouched */
    GUX_ClearError();
    // The source is all zeros, which differs from these values, so a mix that went ahead could be
    // noticed.
    Uint8 dst[2] = { 1, 2 };
    GUX_MixAudio(dst, buffer, 2, GUX_MIX_MAXVOLUME); /* no legacy device */
    EXPECT_STREQ(GUX_GetError(), "Invalid audio device ID");
    EXPECT_EQ(dst[0], 1);
}

/* Each field the back end changes is either taken into the obtained spec (its bit allowed)
   or kept, with a stream to convert. */
TEST_F(OpenTest, NegotiatesEachFieldByItsAllowedChangeBit)
{
    StartDriver("dummy");
    struct Case {
        const char *what;
        // Zero fields are not forced, so the device then takes the requested value.
        GUX_AudioSpec force;
        int allowed;
        bool stream;
    };
    auto forced = [](int freq, GUX_AudioFormat format, Uint8 channels, Uint16 samples) {
        GUX_AudioSpec s{};
        s.freq = freq;
        s.format = format;
        s.channels = channels;
        s.samples = samples;
        return s;
    };
    // The rows that expect a stream force a single field each, and the checks below rely on that.
    // A different buffer length alone needs a stream too: in the last row the device works in 1024
    // frames while the callback is still given 512.
    const Case cases[] = {
        { "same spec", forced(0, 0, 0, 0), 0, false },
        { "format allowed", forced(0, AUDIO_F32LSB, 0, 0), GUX_AUDIO_ALLOW_FORMAT_CHANGE, false },
        { "rate allowed", forced(44100, 0, 0, 0), GUX_AUDIO_ALLOW_FREQUENCY_CHANGE, false },
        { "channels allowed", forced(0, 0, 6, 0), GUX_AUDIO_ALLOW_CHANNELS_CHANGE, false },
        { "samples allowed", forced(0, 0, 0, 1024), GUX_AUDIO_ALLOW_SAMPLES_CHANGE, false },
        { "everything allowed", forced(44100, AUDIO_S32MSB, 1, 100), GUX_AUDIO_ALLOW_ANY_CHANGE, false },
        { "format kept", forced(0, AUDIO_F32LSB, 0, 0), GUX_AUDIO_ALLOW_ANY_CHANGE & ~GUX_AUDIO_ALLOW_FORMAT_CHANGE, true },
        { "rate kept", forced(44100, 0, 0, 0), GUX_AUDIO_ALLOW_FORMAT_CHANGE, true },
        { "channels kept", forced(0, 0, 1, 0), 0, true },
        { "samples kept", forced(0, 0, 0, 1024), 0, true },
    };
    for (const Case &c : cases) {
        for (int iscapture : { 0, 1 }) {
            SCOPED_TRACE(std::string(c.what) + (iscapture ? " capture" : " output"));
            TestBackend::Get().Install();
            TestBackend::Get().force = c.force;
            // Every forced value differs from this request, so a taken change and a kept field
            // cannot look alike.
            const GUX_AudioSpec desired = Spec(AUDIO_U8, 2, 22050, 512);
            GUX_AudioSpec obtained{};
            GUX_ClearError();
            const GUX_AudioDeviceID id = GUX_OpenAudioDevice(nullptr, iscapture, &desired, &obtained, c.allowed);
            ASSERT_NE(id, 0u) << GUX_GetError();
            const GUX_AudioDevice *device = GUX_GetOpenAudioDevice(id);
            // The spec the device runs with; callbackspec is the one the application sees. This is
            // a reference into the device, so it must not be used after the close below.
            const GUX_AudioSpec &hw = device->spec;
            EXPECT_EQ(device->stream != nullptr, c.stream);
            // A stream means that the row's one forced field was refused, so the whole request has
            // to come back unchanged.
            const bool keep_all = c.stream;
            EXPECT_EQ(obtained.freq, keep_all || !c.force.freq ? 22050 : c.force.freq);
            EXPECT_EQ(obtained.format, keep_all || !c.force.format ? AUDIO_U8 : c.force.format);
            EXPECT_EQ(obtained.channels, keep_all || !c.force.channels ? 2 : c.force.channels);
            EXPECT_EQ(obtained.samples, keep_all || !c.force.samples ? 512 : c.force.samples);
            EXPECT_EQ(obtained.silence, obtained.format == AUDIO_U8 ? 0x80 : 0);
            // Recomputed from the obtained fields: with everything allowed, 4 bytes * 1 channel *
            // 100 frames = 400; with the request kept, 1 * 2 * 512 = 1024.
            EXPECT_EQ(obtained.size, (GUX_AUDIO_BITSIZE(obtained.format) / 8u) * obtained.channels * obtained.samples);
            EXPECT_EQ(device->callbackspec.size, obtained.size);
            // The buffer must hold the larger side, and either can be larger. With the format kept
            // the device needs 4096 bytes against 1024; with the channels kept it needs 512
            // against 1024.
            EXPECT_GE(device->work_buffer_len, hw.size);
            EXPECT_GE(device->work_buffer_len, c.stream ? obtained.size : 0u);
            GUX_CloseAudioDevice(id);
        }
    }
}

// The fixture has not started audio, so GUX_OpenAudio must do it.
TEST_F(OpenTest, LegacyOpenStartsTheAudioSubsystem)
{
    // GUX_OpenAudio has no driver argument, so the environment is the only way to name one.
    GUX_setenv("GUX_AUDIODRIVER", "dummy", 1);
    GUX_AudioSpec desired = Spec();
    ASSERT_EQ(GUX_OpenAudio(&desired, nullptr), 0) << GUX_GetError();
    EXPECT_EQ(GUX_WasInit(GUX_INIT_AUDIO), static_cast<Uint32>(GUX_INIT_AUDIO));
    EXPECT_STREQ(GUX_GetCurrentAudioDriver(), "dummy");
    EXPECT_EQ(GUX_GetAudioStatus(), GUX_AUDIO_PAUSED);
    GUX_Quit(); /* stops audio, closing the device */
    EXPECT_EQ(GUX_GetCurrentAudioDriver(), nullptr);

    // With the name gone, the implied start finds no driver, and the open passes on that failure
    // as -1.
    GUX_setenv("GUX_AUDIODRIVER", "", 1);
    EXPECT_EQ(GUX_OpenAudio(&desired, nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "No available audio device"); /* both built drivers are named-only */
}
