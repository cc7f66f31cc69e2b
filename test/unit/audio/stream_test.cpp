/* stream_test.cpp: audio streams: pass-through, look-ahead and flush, chunked input giving the
   same output as one put, clear, and the messages. */
#include "audio/GUX_audiocvt_c.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Being called from the unique_ptr's destructor, this frees the stream on every way out of a test,
// including the early return a failed ASSERT makes.
struct StreamDeleter {
    void operator()(GUX_AudioStream *s) const { GUX_FreeAudioStream(s); }
};
using Stream = std::unique_ptr<GUX_AudioStream, StreamDeleter>;

// Channel counts arrive as int so the tests can pass plain table values, and are narrowed to Uint8
// here. ASSERT needs a void function, so a failed creation is reported with EXPECT and the null
// stream is still returned to the caller.
Stream New(GUX_AudioFormat sf, int sc, int sr, GUX_AudioFormat df, int dc, int dr)
{
    Stream s(GUX_NewAudioStream(sf, (Uint8)sc, sr, df, (Uint8)dc, dr));
    EXPECT_NE(s, nullptr) << GUX_GetError();
    return s;
}

// Takes everything readable from the stream in one get. The size is first rounded down to whole
// frames because a get of a partial frame is refused: with 4-byte frames, 10 bytes available would
// give a read of 8. When nothing is available the result is empty and no get is made.
std::vector<Uint8> Drain(GUX_AudioStream *s, int frame)
{
    std::vector<Uint8> out(GUX_AudioStreamAvailable(s));
    out.resize(out.size() - out.size() % frame);
    if (!out.empty()) {
        EXPECT_EQ(GUX_AudioStreamGet(s, out.data(), (int)out.size()), (int)out.size());
    }
    return out;
}

// Builds interleaved frames of 4 bytes, left sample first. The channels differ in pitch, phase and
// level (a sine at hz with peak 12000, a cosine at half of hz with peak 9000), so swapped or mixed
// channels change the data. The samples are copied in host byte order, so the S16LSB label the
// tests give them presumes a little-endian host.
std::vector<Uint8> SineS16Stereo(int frames, int rate, double hz)
{
    std::vector<Uint8> b(frames * 4);
    for (int i = 0; i < frames; ++i) {
        const Sint16 l = (Sint16)std::lround(std::sin(2 * M_PI * hz * i / rate) * 12000);
        const Sint16 r = (Sint16)std::lround(std::cos(2 * M_PI * hz * 0.5 * i / rate) * 9000);
        std::memcpy(&b[i * 4], &l, 2);
        std::memcpy(&b[i * 4 + 2], &r, 2);
    }
    return b;
}

/* Puts `in` in pieces from `sizes` (cycled, in frames), then flushes; returns all output. */
std::vector<Uint8> Feed(GUX_AudioStream *s, const std::vector<Uint8> &in, int srcframe, int dstframe,
                       const std::vector<int> &sizes)
{
    std::vector<Uint8> out;
    size_t pos = 0;
    for (size_t k = 0; pos < in.size(); ++k) {
        // The last piece is cut to what is left: 90000 frames with the pattern {70000} go in as
        // 70000 and then 20000. A pattern needs at least one non-zero size, or pos would not
        // advance and the loop would not end.
        const size_t n = std::min(in.size() - pos, (size_t)sizes[k % sizes.size()] * srcframe);
        EXPECT_EQ(GUX_AudioStreamPut(s, in.data() + pos, (int)n), 0) << GUX_GetError();
        pos += n;
        // Output is taken after each put rather than once at the end, so the stream has to carry
        // its resampling state across reads as well as across writes.
        const auto part = Drain(s, dstframe);
        out.insert(out.end(), part.begin(), part.end());
    }
    // The flush must follow the last put, since it pads the end of the signal; the drain after it
    // collects the tail that was held back until then.
    EXPECT_EQ(GUX_AudioStreamFlush(s), 0);
    const auto rest = Drain(s, dstframe);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

TEST(Stream, EqualFormatsPassThroughWithoutLatency)
{
    Stream s = New(AUDIO_S16LSB, 2, 44100, AUDIO_S16LSB, 2, 44100);
    const auto in = SineS16Stereo(100, 44100, 440);
    ASSERT_EQ(GUX_AudioStreamPut(s.get(), in.data(), (int)in.size()), 0);
    // All 400 bytes must be readable before any flush. With equal rates there is no resampling, so
    // no input needs to be held back.
    EXPECT_EQ(GUX_AudioStreamAvailable(s.get()), (int)in.size());
    EXPECT_EQ(Drain(s.get(), 4), in);

    /* a format change alone converts at once too */
    Stream f = New(AUDIO_S16LSB, 2, 44100, AUDIO_F32LSB, 2, 44100);
    // Two stereo S16 frames, 8 bytes, become four floats, 16 bytes. The scale is a division by
    // 32768, so negative full scale maps to exactly -1.
    ASSERT_EQ(GUX_AudioStreamPut(f.get(), in.data(), 8), 0);
    std::vector<float> got(4);
    ASSERT_EQ(GUX_AudioStreamGet(f.get(), got.data(), 16), 16);
    Sint16 first;
    std::memcpy(&first, in.data(), 2);
    EXPECT_FLOAT_EQ(got[0], first / 32768.0f);
}

TEST(Stream, Messages)
{
    struct Case { GUX_AudioFormat sf; int sc, sr; GUX_AudioFormat df; int dc, dr; const char *error; };
    const Case cases[] = {
        {AUDIO_S16LSB, 3, 44100, AUDIO_S16LSB, 2, 48000, "Invalid source channels"},
        {AUDIO_S16LSB, 2, 44100, AUDIO_S16LSB, 5, 48000, "Invalid destination channels"},
        {AUDIO_S16LSB, 2, 0, AUDIO_S16LSB, 2, 48000, "Source rate is zero"},
        {AUDIO_S16LSB, 2, 44100, AUDIO_S16LSB, 2, 0, "Destination rate is zero"},
        {0x0018, 2, 44100, AUDIO_S16LSB, 2, 48000, "Invalid source format"},
        {AUDIO_S16LSB, 2, 0x7FFFFFFF, AUDIO_S16LSB, 2, 1, "Out of memory"},
    };
    // Creation must fail with null and leave exactly the listed text as the error. The last row
    // passes the argument checks, but its rate ratio of 0x7FFFFFFF to 1 needs more memory than can
    // be had, so it ends in the allocation message.
    for (const Case &c : cases) {
        EXPECT_EQ(GUX_NewAudioStream(c.sf, (Uint8)c.sc, c.sr, c.df, (Uint8)c.dc, c.dr), nullptr);
        EXPECT_STREQ(GUX_GetError(), c.error);
    }

    Stream s = New(AUDIO_S16LSB, 2, 44100, AUDIO_S16LSB, 2, 48000);
    Uint8 buf[16] = {};
    // Both sides of this stream use 4-byte frames, so 3 bytes is a partial frame for the put and
    // for the get below. Different rates are used so that the stream is a resampling one.
    EXPECT_EQ(GUX_AudioStreamPut(s.get(), buf, 3), -1);
    EXPECT_STREQ(GUX_GetError(), "Can't add partial sample frames");
    EXPECT_EQ(GUX_AudioStreamGet(s.get(), buf, 3), -1);
    EXPECT_STREQ(GUX_GetError(), "Can't request partial sample frames");
    EXPECT_EQ(GUX_AudioStreamPut(nullptr, buf, 4), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'stream' is invalid");
    EXPECT_EQ(GUX_AudioStreamPut(s.get(), nullptr, 4), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'buf' is invalid");
    EXPECT_EQ(GUX_AudioStreamGet(nullptr, buf, 4), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'stream' is invalid");
    EXPECT_EQ(GUX_AudioStreamGet(s.get(), nullptr, 4), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'buf' is invalid");
    EXPECT_EQ(GUX_AudioStreamFlush(nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'stream' is invalid");
    // A length of zero is not an error in either direction, even though a null buffer is.
    EXPECT_EQ(GUX_AudioStreamPut(s.get(), buf, 0), 0);
    EXPECT_EQ(GUX_AudioStreamGet(s.get(), buf, 0), 0);
    // The query reports a null stream as zero bytes rather than -1, unlike put, get and flush.
    EXPECT_EQ(GUX_AudioStreamAvailable(nullptr), 0);
    // Nothing is compared here; the test passes if freeing null returns normally.
    GUX_FreeAudioStream(nullptr);
}

/* One padding length is held back as look-ahead; flushing brings out exactly the rest. */
TEST(Stream, LookAheadAndFlush)
{
    Stream s = New(AUDIO_S16LSB, 2, 44100, AUDIO_S16LSB, 2, 48000);
    const auto in = SineS16Stereo(44100, 44100, 1000);
    ASSERT_EQ(GUX_AudioStreamPut(s.get(), in.data(), (int)in.size()), 0);
    /* output frames whose source position lies before the held-back 512 frames */
    const int before = (int)(((Sint64)(44100 - 512) * 48000 + 44099) / 44100);
    // Output frame k reads source position k * 44100 / 48000, so the count is 43588 * 48000 /
    // 44100 = 47442.7 rounded up: 47443 frames, or 189772 bytes.
    EXPECT_EQ(GUX_AudioStreamAvailable(s.get()), before * 4);

    /* Nothing is staged (the put was one whole pass), yet the held-back tail comes out. */
    ASSERT_EQ(GUX_AudioStreamFlush(s.get()), 0);
    // 44100 frames at 44100 Hz last one second, which is 48000 output frames, so the flush adds
    // the missing 557. The second flush must leave the count alone; padding again would lengthen
    // the signal with silence.
    EXPECT_EQ(GUX_AudioStreamAvailable(s.get()), 48000 * 4);
    ASSERT_EQ(GUX_AudioStreamFlush(s.get()), 0);
    EXPECT_EQ(GUX_AudioStreamAvailable(s.get()), 48000 * 4);

    /* A short signal that never filled the staging buffer comes out whole too. */
    Stream d = New(AUDIO_F32LSB, 1, 48000, AUDIO_F32LSB, 1, 22050);
    const std::vector<float> tone(1115, 0.25f);
    ASSERT_EQ(GUX_AudioStreamPut(d.get(), tone.data(), (int)(tone.size() * 4)), 0);
    // The whole signal is still waiting for more input, so nothing may be readable before the
    // flush.
    EXPECT_EQ(GUX_AudioStreamAvailable(d.get()), 0);
    ASSERT_EQ(GUX_AudioStreamFlush(d.get()), 0);
    // 1115 * 22050 / 48000 = 512.2, rounded up to 513 mono float frames, or 2052 bytes. The 64-bit
    // constant keeps the product wide.
    EXPECT_EQ(GUX_AudioStreamAvailable(d.get()), (int)((1115LL * 22050 + 47999) / 48000) * 4);
}

/* However the input is cut, the output is the same as from one put. */
TEST(Stream, ChunkedPutsMatchOnePut)
{
    // The tolerance is in sample steps; 0 asks for byte-for-byte equality.
    struct Case { GUX_AudioFormat df; int dc; int dr; int tolerance; };
    const Case cases[] = {
        {AUDIO_F32LSB, 2, 48000, 0}, {AUDIO_F32LSB, 1, 22050, 0}, {AUDIO_F32LSB, 6, 96000, 0},
        /* vector blocks round where element-wise conversion truncates */
        {AUDIO_S16LSB, 2, 48000, 1}, {AUDIO_S16MSB, 1, 8000, 1},
    };
    // With a fixed seed the generator gives the same sizes on every run, so a failure can be
    // repeated.
    std::mt19937 rng(7);
    std::vector<int> random_sizes(50);
    for (int &n : random_sizes) {
        n = 1 + (int)(rng() % 3000);
    }
    // The sizes sit around the 512-frame look-ahead: single frames, pieces just below and above
    // it, and exactly it. The random sizes run from 1 to 3000 frames, and 70000 splits the input
    // into two large puts.
    const std::vector<std::vector<int>> patterns = {{1}, {511, 513, 1}, {512}, random_sizes, {70000}};
    const auto in = SineS16Stereo(90000, 44100, 3000);

    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.df << std::dec << " " << c.dc << "ch " << c.dr);
        // Bytes per output frame: mono S16 gives 16 / 8 * 1 = 2, six-channel float gives 32 / 8 *
        // 6 = 24.
        const int dframe = GUX_AUDIO_BITSIZE(c.df) / 8 * c.dc;
        Stream whole = New(AUDIO_S16LSB, 2, 44100, c.df, c.dc, c.dr);
        const auto expected = Feed(whole.get(), in, 4, dframe, {90000});
        // The reference itself is checked, so that chunked and whole output can't agree on a wrong
        // length. At 48000 Hz, 90000 frames give 97959.2, rounded up to 97960. The division comes
        // before the multiplication by dframe so that the rounding is in frames, not bytes.
        ASSERT_EQ((Sint64)expected.size(), ((Sint64)90000 * c.dr + 44099) / 44100 * dframe);
        for (const auto &sizes : patterns) {
            SCOPED_TRACE(testing::Message() << "pieces from " << sizes[0] << " frames");
            Stream s = New(AUDIO_S16LSB, 2, 44100, c.df, c.dc, c.dr);
            const auto got = Feed(s.get(), in, 4, dframe, sizes);
            // This has to be fatal: the sample loop below indexes expected by the length of got.
            ASSERT_EQ(got.size(), expected.size());
            if (c.tolerance == 0) {
                ASSERT_TRUE(got == expected);
            } else {
                const bool big = GUX_AUDIO_ISBIGENDIAN(c.df);
                for (size_t i = 0; i + 1 < got.size(); i += 2) {
                    // The bytes are joined in the order of the output format, and the cast
                    // restores the sign: little-endian FE FF becomes 0xFFFE, which is -2. The
                    // subtraction below is done in int and cannot overflow.
                    const Sint16 a = (Sint16)(big ? (got[i] << 8 | got[i + 1]) : (got[i] | got[i + 1] << 8));
                    const Sint16 b = (Sint16)(big ? (expected[i] << 8 | expected[i + 1]) : (expected[i] | expected[i + 1] << 8));
                    ASSERT_LE(std::abs(a - b), c.tolerance) << "sample " << i / 2;
                }
            }
        }
    }
}

/* The padding a flush adds must be the source format's silence, not zero bytes: for unsigned
   formats those are full negative scale and would pull the last frames down. */
TEST(Stream, FlushPadsWithSilence)
{
    // silence_frame is one mono frame at the unsigned midpoint, in the byte order of sf. For 16
    // bits that is 0x8000, stored as 00 80 or 80 00.
    struct Case { GUX_AudioFormat sf; std::vector<Uint8> silence_frame; };
    const Case cases[] = {{AUDIO_U8, {0x80}}, {AUDIO_U16LSB, {0x00, 0x80}}, {AUDIO_U16MSB, {0x80, 0x00}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.sf);
        Stream s = New(c.sf, 1, 22050, AUDIO_F32LSB, 1, 44100);
        std::vector<Uint8> in;
        for (int i = 0; i < 300; ++i) {
            in.insert(in.end(), c.silence_frame.begin(), c.silence_frame.end());
        }
        const auto out = Feed(s.get(), in, (int)c.silence_frame.size(), 4, {300});
        // Doubling the rate turns 300 frames into 600 floats.
        ASSERT_EQ(out.size(), 600u * 4);
        for (float v : std::vector<float>((const float *)out.data(), (const float *)out.data() + 600)) {
            // Midpoint input converts to exactly zero, so the filter sums zeros. Padding of
            // another value would reach the last frames through the filter and show up as a
            // non-zero sample, hence no tolerance.
            ASSERT_EQ(v, 0.0f);
        }
    }
}

TEST(Stream, ClearStartsAfresh)
{
    const auto in = SineS16Stereo(3000, 44100, 500);
    Stream fresh = New(AUDIO_S16LSB, 2, 44100, AUDIO_F32LSB, 2, 48000);
    const auto expected = Feed(fresh.get(), in, 4, 8, {3000});

    Stream s = New(AUDIO_S16LSB, 2, 44100, AUDIO_F32LSB, 2, 48000);
    const auto noise = SineS16Stereo(2000, 44100, 7000);
    // The large put leaves converted output queued and the small one leaves input waiting. Clear
    // has to drop both, together with the resampler's past input, or the noise would leak into the
    // next signal.
    ASSERT_EQ(GUX_AudioStreamPut(s.get(), noise.data(), 1000 * 4), 0);
    ASSERT_EQ(GUX_AudioStreamPut(s.get(), noise.data(), 100 * 4), 0); /* some staged */
    GUX_AudioStreamClear(s.get());
    EXPECT_EQ(GUX_AudioStreamAvailable(s.get()), 0);
    // Compared byte for byte with a stream that never saw the noise, so even a small remnant of
    // the old state fails.
    EXPECT_TRUE(Feed(s.get(), in, 4, 8, {3000}) == expected);
}

} /* namespace */
