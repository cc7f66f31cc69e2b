/* wave_test.cpp: the WAV loader over files built here: every encoding it reads, chunk
   handling, ADPCM decoding, malformed headers and blocks, and the messages. */
#include "GUX_internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<Uint8>;

// Writes the low 16 bits, low byte first, whatever the host's byte order; higher bits are dropped.
// A negative coefficient cast to Uint16 therefore comes out in two's complement.
void Put16(Bytes &b, unsigned v)
{
    b.push_back((Uint8)v);
    b.push_back((Uint8)(v >> 8));
}
void Put32(Bytes &b, Uint32 v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four bytes and no terminator, so a shorter name carries its own spaces, as in
// "fmt ".
void PutTag(Bytes &b, const char *tag) { b.insert(b.end(), tag, tag + 4); }

using Chunks = std::vector<std::pair<std::string, Bytes>>;

// Assembles a file from the inside out, since the RIFF size is known only when the body is
// complete. That size counts the WAVE tag, the chunks and the trailer, but not the first 8 bytes.
// Odd-sized chunks get no pad byte. The trailer goes in raw, which lets a test append a chunk
// whose header does not match its data.
Bytes Riff(const Chunks &chunks, const Bytes &trailer = {})
{
    Bytes body;
    PutTag(body, "WAVE");
    for (const auto &c : chunks) {
        PutTag(body, c.first.c_str());
        Put32(body, (Uint32)c.second.size());
        body.insert(body.end(), c.second.begin(), c.second.end());
    }
    body.insert(body.end(), trailer.begin(), trailer.end());
    Bytes file;
    PutTag(file, "RIFF");
    Put32(file, (Uint32)body.size());
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Builds the 16-byte format body and then the extension, which has to bring its own size field.
// The byte rate is derived: 44100 Hz with 4-byte blocks gives 176400. The other values are stored
// as passed, so a test can state an impossible combination.
Bytes Fmt(unsigned encoding, unsigned channels, Uint32 freq, unsigned blockalign, unsigned bits, const Bytes &ext = {})
{
    Bytes b;
    Put16(b, encoding);
    Put16(b, channels);
    Put32(b, freq);
    Put32(b, freq * blockalign);
    Put16(b, blockalign);
    Put16(b, bits);
    b.insert(b.end(), ext.begin(), ext.end());
    return b;
}

const Uint8 kPcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The size argument is just the number written in the header; the bytes after it are the same 22
// in any case. Passing 21 gives a header that understates its own length.
Bytes Extensible(Uint8 first_guid_byte, unsigned validbits, unsigned size = 22)
{
    Bytes e;
    Put16(e, size);
    Put16(e, validbits);
    Put32(e, 3); /* channel mask */
    e.insert(e.end(), kPcmGuid, kPcmGuid + 16);
    // Offset 8 is where the GUID starts, after 2 bytes of size, 2 of valid bits and 4 of channel
    // mask. Changing its first byte selects the sub-format, 1 for PCM and 3 for float.
    e[8] = first_guid_byte;
    return e;
}

// Holds copies of everything a test looks at, so the checks can run after the loader's buffer and
// the stream are gone.
struct Loaded {
    bool ok = false;
    GUX_AudioSpec spec{};
    Bytes data;
    std::string error;
    Sint64 position = -1; /* where the stream was left */
};

// Runs the loader over the file bytes in memory, starting skip bytes in. It makes no expectations
// itself: a refusal comes back as ok = false with the error text, since many tests want exactly
// that.
Loaded Load(const Bytes &file, Sint64 skip = 0)
{
    Loaded r;
    GUX_RWops *rw = GUX_RWFromConstMem(file.data(), (int)file.size());
    rw->seek(rw, skip, GUX_SEEK_FROM_START);
    Uint8 *buf = nullptr;
    Uint32 len = 0;
    // Without this, a message from an earlier load could be taken for the result of this one.
    GUX_ClearError();
    // The 0 tells the loader not to close the stream, because its position is still asked for
    // below and Load closes it itself.
    if (GUX_LoadWAV_RW(rw, 0, &r.spec, &buf, &len)) {
        r.ok = true;
        // The samples are copied out before the loader's buffer is released on the next line.
        r.data.assign(buf, buf + len);
        GUX_FreeWAV(buf);
    }
    r.error = GUX_GetError();
    r.position = rw->seek(rw, 0, GUX_SEEK_FROM_CURRENT);
    rw->close(rw);
    return r;
}

// Reads the bytes as host-order samples through memcpy, which avoids alignment trouble; an odd
// last byte is ignored.
std::vector<Sint16> S16(const Bytes &b)
{
    std::vector<Sint16> v(b.size() / 2);
    std::memcpy(v.data(), b.data(), v.size() * 2);
    return v;
}

TEST(Wave, EncodingsAndFormats)
{
    const float fl[2] = {0.5f, -0.25f};
    Bytes floats((const Uint8 *)fl, (const Uint8 *)fl + 8);
    const Bytes pcm = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // An empty expected marks the 24-bit row, whose widened samples are compared as numbers
    // further down instead of as bytes.
    struct Case {
        const char *name; Bytes fmt; Bytes data; GUX_AudioFormat format; int channels; Bytes expected;
    };
    const Case cases[] = {
        {"pcm8", Fmt(1, 1, 8000, 1, 8), pcm, AUDIO_U8, 1, pcm},
        {"pcm16 stereo", Fmt(1, 2, 44100, 4, 16), pcm, AUDIO_S16LSB, 2, pcm},
        {"pcm32", Fmt(1, 1, 48000, 4, 32), pcm, AUDIO_S32LSB, 1, pcm},
        {"float", Fmt(3, 2, 48000, 8, 32), floats, AUDIO_F32LSB, 2, floats},
        {"extensible pcm", Fmt(0xFFFE, 2, 44100, 4, 16, Extensible(0x01, 16)), pcm, AUDIO_S16LSB, 2, pcm},
        {"extensible float", Fmt(0xFFFE, 2, 48000, 8, 32, Extensible(0x03, 32)), floats, AUDIO_F32LSB, 2, floats},
        /* any other sub-format is read as PCM */
        {"extensible other", Fmt(0xFFFE, 1, 8000, 1, 8, Extensible(0x55, 8)), pcm, AUDIO_U8, 1, pcm},
        /* not a whole number of frames: cut down */
        {"ragged", Fmt(1, 2, 44100, 4, 16), Bytes(pcm.begin(), pcm.begin() + 10), AUDIO_S16LSB, 2, Bytes(pcm.begin(), pcm.begin() + 8)},
        {"24-bit", Fmt(1, 1, 96000, 3, 24), {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x01},
         AUDIO_S32LSB, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = Load(Riff({{"fmt ", c.fmt}, {"data", c.data}}));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.spec.format, c.format);
        EXPECT_EQ(r.spec.channels, c.channels);
        // These fields do not depend on the file: samples is fixed at 4096, and silence, size and
        // callback stay zero even for unsigned 8-bit data, where silence would be 0x80 as a
        // sample.
        EXPECT_EQ(r.spec.samples, 4096);
        EXPECT_EQ(r.spec.silence, 0);
        EXPECT_EQ(r.spec.size, 0u);
        EXPECT_EQ(r.spec.callback, nullptr);
        if (!c.expected.empty()) {
            EXPECT_EQ(r.data, c.expected);
        } else {
            /* 24-bit: 0x7FFFFF, -0x800000, 0, -1 widened to 32 bits */
            ASSERT_EQ(r.data.size(), 16u);
            // The row has 13 data bytes, so four 3-byte samples are read and the odd byte is
            // dropped before widening to 16 bytes.
            std::vector<Sint32> v(4);
            std::memcpy(v.data(), r.data.data(), 16);
            // The numbers fit scaling by 2147483647 / 8388608 with truncation toward zero, not a
            // shift by 8 bits. For example, -1 gives -255.99 and so -255, where a shift would give
            // -256; -0x800000 gives -2147483647.
            EXPECT_EQ(v, (std::vector<Sint32>{2147483391, -2147483647, 0, -255}));
        }
    }
    const Loaded r = Load(Riff({{"fmt ", Fmt(1, 2, 44100, 4, 16)}, {"data", pcm}}));
    EXPECT_EQ(r.spec.freq, 44100);
}

TEST(Wave, ChunksAroundTheFormat)
{
    const Bytes fmt = Fmt(1, 1, 8000, 1, 8);
    const Bytes data = {0x80, 0x81, 0x82};
    // A null error means the load must succeed and give the same data as the plain file.
    struct Case { const char *name; Chunks chunks; const char *error; };
    // LIST, JUNK, bext and fact may stand before the format; an smpl chunk there is refused,
    // though it is skipped between format and data. A chunk of length zero ends the load with a
    // read error, whether it is one to be skipped or the data itself. The one-byte JUNK has no pad
    // byte after it, so skipping must go by the stated size alone.
    const std::vector<Case> cases = {
        {"LIST and JUNK before fmt", {{"LIST", {1, 2, 3, 4}}, {"JUNK", {0}}, {"fmt ", fmt}, {"data", data}}, nullptr},
        {"bext and fact before fmt", {{"bext", {1, 2}}, {"fact", {1, 2, 3, 4}}, {"fmt ", fmt}, {"data", data}}, nullptr},
        {"fact and others between fmt and data", {{"fmt ", fmt}, {"fact", {1, 0, 0, 0}}, {"smpl", {9, 9}}, {"data", data}}, nullptr},
        {"other chunk before fmt", {{"smpl", {1, 2}}, {"fmt ", fmt}, {"data", data}}, "Complex WAVE files not supported"},
        {"zero-length chunk", {{"LIST", {}}, {"fmt ", fmt}, {"data", data}}, "Error reading from datastream"},
        {"empty data", {{"fmt ", fmt}, {"data", {}}}, "Error reading from datastream"},
        {"no data chunk", {{"fmt ", fmt}}, "Error reading from datastream"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = Load(Riff(c.chunks));
        if (c.error) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error, c.error);
        } else {
            ASSERT_TRUE(r.ok) << r.error;
            EXPECT_EQ(r.data, data);
        }
    }
}

TEST(Wave, StreamIsLeftAtTheEndOfTheRiffData)
{
    // A complete LIST chunk that follows the data but is counted in the RIFF size.
    const Bytes trailer = {'L', 'I', 'S', 'T', 2, 0, 0, 0, 7, 7};
    const Bytes file = Riff({{"JUNK", {1, 2, 3}}, {"fmt ", Fmt(1, 1, 8000, 1, 8)}, {"data", {1, 2, 3, 4, 5}}}, trailer);
    const Loaded r = Load(file);
    ASSERT_TRUE(r.ok) << r.error;
    // The file is 70 bytes long and its data ends at byte 60. The loader has to move past the
    // trailing 10 bytes as well, so that whatever follows in a larger stream can be read next.
    EXPECT_EQ(r.position, (Sint64)file.size());

    /* a stream standing after the "RIFF" tag is accepted */
    const Loaded after_tag = Load(file, 4);
    // Skipping 4 bytes leaves the stream at the RIFF size field, as when a caller has already read
    // the tag to recognise the file.
    ASSERT_TRUE(after_tag.ok) << after_tag.error;
    EXPECT_EQ(after_tag.data, (Bytes{1, 2, 3, 4, 5}));
}

TEST(Wave, HeaderErrors)
{
    const Bytes data = {1, 2, 3, 4};
    struct Case { const char *name; Bytes file; const char *error; };
    Bytes not_wave = Riff({{"fmt ", Fmt(1, 1, 8000, 1, 8)}, {"data", data}});
    // Offset 8 is the form type, after the 4-byte tag and the 4-byte size. The rest of the file
    // stays valid, so the type alone causes the refusal.
    std::memcpy(&not_wave[8], "AVI ", 4);
    Bytes not_riff = Riff({{"fmt ", Fmt(1, 1, 8000, 1, 8)}, {"data", data}});
    std::memcpy(&not_riff[0], "RIFX", 4);
    // Each file is wrong in one respect. The short format has 14 bytes where 16 are needed, the
    // extensible header of size 21 misses the required 22 by one, and 256 channels is one more
    // than a byte can hold. The overlong data chunk claims 0xFFFFFFF0 bytes but brings two, so an
    // enormous size has to end in an error rather than in a short result.
    const Case cases[] = {
        {"not WAVE", not_wave, "Unrecognized file type (not WAVE)"},
        {"not RIFF", not_riff, "Unrecognized file type (not WAVE)"},
        {"only a tag", {'R', 'I', 'F', 'F'}, "Unrecognized file type (not WAVE)"},
        {"mp3", Riff({{"fmt ", Fmt(0x55, 2, 44100, 1, 0)}, {"data", data}}), "MPEG Layer 3 data not supported"},
        {"unknown", Riff({{"fmt ", Fmt(0x1234, 2, 44100, 1, 16)}, {"data", data}}), "Unknown WAVE data format: 0x1234"},
        {"12-bit", Riff({{"fmt ", Fmt(1, 1, 8000, 2, 12)}, {"data", data}}), "Unknown 12-bit PCM data format"},
        {"64-bit float", Riff({{"fmt ", Fmt(3, 1, 8000, 8, 64)}, {"data", data}}), "Unknown 64-bit PCM data format"},
        {"bogus extensible", Riff({{"fmt ", Fmt(0xFFFE, 1, 8000, 2, 16, Extensible(1, 16, 21))}, {"data", data}}),
         "bogus extended .wav header"},
        {"short fmt", Riff({{"fmt ", Bytes(14, 1)}, {"data", data}}), "WAVE format chunk is too short"},
        {"short extensible", Riff({{"fmt ", Fmt(0xFFFE, 1, 8000, 2, 16, Bytes{22, 0, 16, 0})}, {"data", data}}),
         "WAVE format chunk is too short"},
        {"no channels", Riff({{"fmt ", Fmt(1, 0, 8000, 2, 16)}, {"data", data}}), "Invalid number of WAVE channels: 0"},
        {"256 channels", Riff({{"fmt ", Fmt(1, 256, 8000, 2, 16)}, {"data", data}}), "Invalid number of WAVE channels: 256"},
        {"data longer than the file", Riff({{"fmt ", Fmt(1, 1, 8000, 1, 8)}}, {'d', 'a', 't', 'a', 0xF0, 0xFF, 0xFF, 0xFF, 1, 2}),
         "Error reading from datastream"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = Load(c.file);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
    }

    // The outputs are left uninitialised because none is read after the call. A null source must
    // give null even when the caller asks for the source to be freed.
    GUX_AudioSpec spec;
    Uint8 *buf;
    Uint32 len;
    EXPECT_EQ(GUX_LoadWAV_RW(nullptr, 1, &spec, &buf, &len), nullptr);
}

/* ---- ADPCM ---- */

Bytes MsAdpcmExt(unsigned samples_per_block)
{
    // The seven standard coefficient pairs of the format, in order, since a block picks its pair
    // by index. The size field of 32 written below covers 2 bytes of samples per block, 2 of pair
    // count and 7 * 4 of pairs.
    static const int coeffs[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    Bytes e;
    Put16(e, 32);
    Put16(e, samples_per_block);
    Put16(e, 7);
    for (const auto &c : coeffs) {
        Put16(e, (Uint16)c[0]);
        Put16(e, (Uint16)c[1]);
    }
    return e;
}

// The block has a 7-byte header and two data bytes, high nibble first, so it holds 2 + 4 = 6
// samples. The second header sample is the older one and comes out first: 50, 100. Predictor 0
// repeats the last sample, and the delta stays at its floor of 16: 100 + 16 = 116, + 32 = 148, -
// 16 = 132, - 128 = 4.
Bytes MsBlockMono()
{
    /* predictor 0, delta 16, sample1 100, sample2 50; nibbles 1, 2, -1, -8 */
    return {0, 16, 0, 100, 0, 50, 0, 0x12, 0xF8};
}

TEST(Wave, MsAdpcm)
{
    /* stereo: predictors 2 and 0, deltas 20 and 16, first samples 1000 and -100, second 900 and -50 */
    const Bytes stereo = {2, 0, 20, 0, 16, 0, 0xE8, 0x03, 0x9C, 0xFF, 0x84, 0x03, 0xCE, 0xFF, 0x3F, 0x71};
    struct Case {
        const char *name; Bytes fmt; Bytes data; std::vector<Sint16> expected;
    };
    const Bytes block = MsBlockMono();
    Bytes two_blocks = block;
    two_blocks.insert(two_blocks.end(), block.begin(), block.end());
    two_blocks.insert(two_blocks.end(), {1, 2, 3}); /* a partial block is left alone */
    const std::vector<Sint16> mono = {50, 100, 116, 148, 132, 4};
    std::vector<Sint16> mono2 = mono;
    mono2.insert(mono2.end(), mono.begin(), mono.end());
    /* clamped at the top: 32767 + 7 * 1000 */
    const Bytes clamp = {0, 0xE8, 0x03, 0xFF, 0x7F, 0xFF, 0x7F, 0x70};
    const Case cases[] = {
        {"mono", Fmt(2, 1, 8000, 9, 4, MsAdpcmExt(6)), MsBlockMono(), mono},
        {"two blocks", Fmt(2, 1, 8000, 9, 4, MsAdpcmExt(6)), two_blocks, mono2},
        {"stereo", Fmt(2, 2, 8000, 16, 4, MsAdpcmExt(4)), stereo, {900, -50, 1000, -100, 60, -116, 119, -100}},
        /* an odd nibble count leaves the last low nibble unused */
        {"odd", Fmt(2, 1, 8000, 8, 4, MsAdpcmExt(3)), clamp, {32767, 32767, 32767}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = Load(Riff({{"fmt ", c.fmt}, {"data", c.data}}));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.spec.format, AUDIO_S16LSB);
        // Checks order as well as values: stereo output is interleaved, with the two header
        // samples of each channel placed before the decoded ones.
        EXPECT_EQ(S16(r.data), c.expected);
    }
}

Bytes ImaExt(unsigned samples_per_block)
{
    Bytes e;
    Put16(e, 2);
    Put16(e, samples_per_block);
    return e;
}

TEST(Wave, ImaAdpcm)
{
    // The low nibble of a byte comes first, so these are 1, 2, C, 4, 7, 0, 8, 8. From sample 0
    // with step 7 the differences are +1, +3 and -7, giving 1, 4, -3. The step then grows to 9 and
    // 11, adding 10 and 19 for 7 and 26; the last three nibbles add 2, -2 and -2.
    const Bytes nibbles = {0x21, 0x4C, 0x07, 0x88};
    Bytes mono = {0, 0, 0, 0};
    mono.insert(mono.end(), nibbles.begin(), nibbles.end());
    // Each channel has a 4-byte header, then the channels take turns with 4 data bytes, or 8
    // samples. The right channel starts at 100, and its zero nibbles at step 7 add 7 >> 3 = 0, so
    // it stays there and any mixing with the left shows.
    Bytes stereo = {0, 0, 0, 0, 100, 0, 0, 0};
    stereo.insert(stereo.end(), nibbles.begin(), nibbles.end());
    stereo.insert(stereo.end(), {0, 0, 0, 0});
    const std::vector<Sint16> seq = {0, 1, 4, -3, 7, 26, 28, 26, 24};
    std::vector<Sint16> inter;
    for (Sint16 v : seq) {
        inter.push_back(v);
        inter.push_back(100);
    }
    // With nine samples per block, one comes from the header and eight from the 4 data bytes,
    // which makes 8 bytes for mono and 16 for stereo.
    struct Case { const char *name; Bytes fmt; Bytes data; std::vector<Sint16> expected; };
    const Case cases[] = {
        {"mono", Fmt(0x11, 1, 8000, 8, 4, ImaExt(9)), mono, seq},
        {"stereo", Fmt(0x11, 2, 8000, 16, 4, ImaExt(9)), stereo, inter},
        /* samples per block not 1 + a multiple of 8: the rest of the group is not stored */
        {"short block", Fmt(0x11, 1, 8000, 8, 4, ImaExt(5)), mono, {0, 1, 4, -3, 7}},
        /* the decoded samples are 16-bit whatever size the header claims */
        {"claims 8 bits", Fmt(0x11, 1, 8000, 8, 8, ImaExt(9)), mono, seq},
        {"claims 32 bits", Fmt(0x11, 1, 8000, 8, 32, ImaExt(9)), mono, seq},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = Load(Riff({{"fmt ", c.fmt}, {"data", c.data}}));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.spec.format, AUDIO_S16LSB);
        EXPECT_EQ(S16(r.data), c.expected);
    }
}

/* Geometry a decoder cannot trust is refused before any decoding. */
TEST(Wave, AdpcmErrors)
{
    Bytes bad_predictor = MsBlockMono();
    // Seven pairs allow the indices 0 to 6, so 7 is the first one outside the table.
    bad_predictor[0] = 7;
    Bytes few_coefficients = MsAdpcmExt(6);
    const Bytes ext = MsAdpcmExt(6);
    // The extension is 34 bytes long. Cutting it at 20 ends it inside the fourth pair while its
    // size field still says 32, so the real chunk length has to be checked too.
    const Bytes short_ext(ext.begin(), ext.begin() + 20);
    // Offset 4 is the low byte of the pair count, after the size and samples-per-block fields.
    few_coefficients[4] = 6;
    struct Case { const char *name; Bytes fmt; Bytes data; const char *error; };
    // Six mono MS samples need 7 + 2 = 9 bytes, so a block of 8 is too small, and one sample per
    // block is fewer than the two in its header. Nine mono IMA samples need 4 + 4 = 8 bytes, so 7
    // is too small. The bad predictor sits in the data, the other faults in the format chunk.
    const Case cases[] = {
        {"ms block too small", Fmt(2, 1, 8000, 8, 4, MsAdpcmExt(6)), MsBlockMono(), "Invalid MS ADPCM block size"},
        {"ms no block size", Fmt(2, 1, 8000, 0, 4, MsAdpcmExt(6)), MsBlockMono(), "Invalid MS ADPCM block size"},
        {"ms one sample per block", Fmt(2, 1, 8000, 9, 4, MsAdpcmExt(1)), MsBlockMono(), "Invalid MS ADPCM block size"},
        {"ms predictor", Fmt(2, 1, 8000, 9, 4, MsAdpcmExt(6)), bad_predictor, "Invalid MS ADPCM predictor index"},
        {"ms coefficients", Fmt(2, 1, 8000, 9, 4, few_coefficients), MsBlockMono(), "Unknown set of MS_ADPCM coefficients"},
        {"ms short fmt", Fmt(2, 1, 8000, 9, 4, short_ext), MsBlockMono(),
         "WAVE format chunk is too short"},
        {"ms 12-bit", Fmt(2, 1, 8000, 9, 12, MsAdpcmExt(6)), MsBlockMono(), "Unknown 12-bit PCM data format"},
        {"ima three channels", Fmt(0x11, 3, 8000, 36, 4, ImaExt(9)), Bytes(36), "IMA ADPCM decoder can only handle 2 channels"},
        {"ima block too small", Fmt(0x11, 1, 8000, 7, 4, ImaExt(9)), Bytes(8), "Invalid IMA ADPCM block size"},
        {"ima no samples", Fmt(0x11, 1, 8000, 8, 4, ImaExt(0)), Bytes(8), "Invalid IMA ADPCM block size"},
        {"ima short fmt", Fmt(0x11, 1, 8000, 8, 4, Bytes{2, 0}), Bytes(8), "WAVE format chunk is too short"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = Load(Riff({{"fmt ", c.fmt}, {"data", c.data}}));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
    }
}

} /* namespace */
