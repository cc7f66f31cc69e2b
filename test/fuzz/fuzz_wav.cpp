/* fuzz_wav.cpp: GUX_LoadWAV_RW on arbitrary bytes from memory; whatever loads must be a whole
   number of frames of its format, readable to the last byte, and convertible by a stream. */
#include "GUX.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok) {
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    GUX_AudioSpec spec;
    Uint8 *buf = nullptr;
    Uint32 len = 0;
    if (!GUX_LoadWAV_RW(GUX_RWFromConstMem(data, (int)size), 1, &spec, &buf, &len)) {
        return 0;
    }
    const Uint32 frame = (GUX_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    Check(frame > 0 && len % frame == 0);
    unsigned sum = 0;
    for (Uint32 i = 0; i < len; ++i) {
        sum += buf[i];
    }
    (void)sum;

    /* Short loads at sane settings go through a converting stream as well. */
    const bool convertible = (spec.channels == 1 || spec.channels == 2 || spec.channels == 4 || spec.channels == 6 || spec.channels == 8);
    if (convertible && spec.freq >= 4000 && spec.freq <= 384000 && len <= (1u << 16)) {
        GUX_AudioStream *s = GUX_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, 48000);
        if (s) {
            Check(GUX_AudioStreamPut(s, buf, (int)len) == 0);
            Check(GUX_AudioStreamFlush(s) == 0);
            std::vector<Uint8> out(GUX_AudioStreamAvailable(s) + 8);
            Check(GUX_AudioStreamGet(s, out.data(), (int)(out.size() - out.size() % 8)) == (int)(out.size() - 8));
            GUX_FreeAudioStream(s);
        }
    }
    GUX_FreeWAV(buf);
    return 0;
}
