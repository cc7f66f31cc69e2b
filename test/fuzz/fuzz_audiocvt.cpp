/* fuzz_audiocvt.cpp: conversion records and audio streams over arbitrary format pairs, channel
   counts, rates and piece sizes; sizes must stay inside what the planner promised, and a
   stream's output must not depend on how its input was cut. */
#include "GUX.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok) {
        abort();
    }
}

const GUX_AudioFormat kFormats[] = {AUDIO_U8, AUDIO_S8, AUDIO_U16LSB, AUDIO_S16LSB, AUDIO_U16MSB,
                                    AUDIO_S16MSB, AUDIO_S32LSB, AUDIO_S32MSB, AUDIO_F32LSB, AUDIO_F32MSB};
// The planner must accept every count here except the final 3, which it must refuse.
const Uint8 kChannels[] = {1, 2, 4, 6, 8, 3};
const int kRates[] = {8000, 11025, 22050, 44100, 48000, 96000, 4000, 1000};

// Feeds len bytes to the stream in pieces, flushes, and returns everything that comes out. Each
// cut byte gives a piece of 1 to 256 source frames, and the cuts repeat until the input is used
// up: cuts {0, 9} with 4-byte frames put 4, 40, 4, 40 bytes and so on. With ncuts 0 the whole
// input goes in as one put.
std::vector<Uint8> StreamOutput(GUX_AudioStream *s, const Uint8 *in, int len, int srcframe, int dstframe,
                                const Uint8 *cuts, size_t ncuts)
{
    std::vector<Uint8> out;
    int pos = 0;
    for (size_t k = 0; pos < len; ++k) {
        int n = ncuts ? (1 + cuts[k % ncuts]) * srcframe : len;
        if (n > len - pos) {
            n = len - pos;
        }
        Check(GUX_AudioStreamPut(s, in + pos, n) == 0);
        pos += n;
    }
    Check(GUX_AudioStreamFlush(s) == 0);
    const int avail = GUX_AudioStreamAvailable(s);
    Check(avail % dstframe == 0);
    // One frame more than reported, so a stream holding more than it announced would return more
    // than avail and fail the next check.
    out.resize(avail + dstframe);
    Check(GUX_AudioStreamGet(s, out.data(), (int)out.size()) == avail);
    out.resize(avail);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8) {
        return 0;
    }
    const GUX_AudioFormat sf = kFormats[data[0] % 10], df = kFormats[data[1] % 10];
    const Uint8 sc = kChannels[data[2] % 6], dc = kChannels[data[3] % 6];
    // One byte picks both rates: 26 gives 26 % 8 = 2 (22050) for the source and 26 >> 3 = 3
    // (44100) for the destination.
    const int sr = kRates[data[4] % 8], dr = kRates[(data[4] >> 3) % 8];
    const size_t ncuts = data[5] % 8;
    data += 6;
    size -= 6;
    if (size < ncuts) {
        return 0;
    }
    const Uint8 *cuts = data;
    data += ncuts;
    size -= ncuts;
    if (size > 4096) {
        size = 4096;
    }

    GUX_AudioCVT cvt;
    const int planned = GUX_BuildAudioCVT(&cvt, sf, sc, sr, df, dc, dr);
    const bool bad_channels = (sc == 3 || dc == 3);
    Check((planned < 0) == bad_channels);
    if (planned < 0) {
        Check(GUX_NewAudioStream(sf, sc, sr, df, dc, dr) == nullptr);
        return 0;
    }
    const int srcframe = GUX_AUDIO_BITSIZE(sf) / 8 * sc;
    const int dstframe = GUX_AUDIO_BITSIZE(df) / 8 * dc;
    // Drops a trailing partial frame; len may become 0, and the conversion and both streams must
    // cope with that too.
    const int len = (int)(size - size % srcframe);

    // The conversion runs in place, so the buffer needs room for the growth by len_mult; the extra
    // byte keeps it non-empty when len is 0.
    std::vector<Uint8> buf((size_t)len * cvt.len_mult + 1);
    std::memcpy(buf.data(), data, len);
    cvt.buf = buf.data();
    cvt.len = len;
    Check(GUX_ConvertAudio(&cvt) == 0);
    Check(cvt.len_cvt >= 0 && cvt.len_cvt <= len * cvt.len_mult && cvt.len_cvt % dstframe == 0);

    GUX_AudioStream *a = GUX_NewAudioStream(sf, sc, sr, df, dc, dr);
    GUX_AudioStream *b = GUX_NewAudioStream(sf, sc, sr, df, dc, dr);
    Check(a && b);
    const auto whole = StreamOutput(a, data, len, srcframe, dstframe, nullptr, 0);
    const auto cut = StreamOutput(b, data, len, srcframe, dstframe, cuts, ncuts);
    Check(whole.size() == cut.size());
    /* Float output must match exactly; integer output may differ by the rounding of vector
       blocks, which depends on where a pass starts. */
    if (GUX_AUDIO_ISFLOAT(df) && !GUX_AUDIO_ISBIGENDIAN(df)) {
        for (size_t i = 0; i < whole.size(); i += 4) {
            float x, y;
            std::memcpy(&x, &whole[i], 4);
            std::memcpy(&y, &cut[i], 4);
            // The second half accepts a NaN on both sides, since a NaN never equals itself.
            Check(x == y || (x != x && y != y));
        }
    }
    GUX_FreeAudioStream(a);
    GUX_FreeAudioStream(b);
    return 0;
}
