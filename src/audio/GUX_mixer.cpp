/* GUX_mixer.cpp: adding one buffer of samples into another with a volume, clipped to the sample type's range. */
#include "GUX_internal.h"

#include <cfloat>

namespace {

template <typename Raw>
Raw ByteSwap(Raw v)
{
    if constexpr (sizeof(Raw) == 2) {
        return static_cast<Raw>(__builtin_bswap16(v));
    } else if constexpr (sizeof(Raw) == 4) {
        return static_cast<Raw>(__builtin_bswap32(v));
    } else {
        return v;
    }
}

/* One sample type in memory: Raw is the unsigned word of its bytes, Value how it is read. */
template <typename Value, typename Raw, bool BigEndian>
struct Sample {
    static constexpr size_t kSize = sizeof(Raw);
    static Value Load(const Uint8 *p)
    {
        Raw raw;
        __builtin_memcpy(&raw, p, sizeof(raw));
        if constexpr (BigEndian) {
            raw = ByteSwap(raw);
        }
        Value v;
        __builtin_memcpy(&v, &raw, sizeof(v));
        return v;
    }
    static void Store(Uint8 *p, Value v)
    {
        Raw raw;
        __builtin_memcpy(&raw, &v, sizeof(raw));
        if constexpr (BigEndian) {
            raw = ByteSwap(raw);
        }
        __builtin_memcpy(p, &raw, sizeof(raw));
    }
};

template <typename T>
constexpr T Clamp(T v, T lo, T hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

/* Integer formats: d + s * volume / 128 (truncating toward zero), clamped to the type's
   range. Wide is an integer type that holds s * volume; U8 is re-centred around 128 so that
   its silence adds nothing. The sum is formed at full width, so an amplifying volume clips
   instead of wrapping the scaled sample. */
template <typename S, typename Wide, int Lo, int Hi, int Bias>
void MixInteger(Uint8 *dst, const Uint8 *src, Uint32 count, int volume)
{
    const Wide vol = volume;
    for (Uint32 i = 0; i < count; ++i) {
        const Wide s = static_cast<Wide>(S::Load(src + i * S::kSize)) - Bias;
        const Wide d = S::Load(dst + i * S::kSize);
        const Wide mixed = d + s * vol / 128;
        S::Store(dst + i * S::kSize, static_cast<decltype(S::Load(dst))>(Clamp<Wide>(mixed, Lo, Hi)));
    }
}

/* 32-bit integers need 64-bit arithmetic whatever the volume. */
template <typename S>
void MixS32(Uint8 *dst, const Uint8 *src, Uint32 count, int volume)
{
    for (Uint32 i = 0; i < count; ++i) {
        const Sint64 s = S::Load(src + i * S::kSize);
        const Sint64 d = S::Load(dst + i * S::kSize);
        const Sint64 mixed = s * volume / 128 + d;
        S::Store(dst + i * S::kSize, static_cast<Sint32>(Clamp<Sint64>(mixed, INT32_MIN, INT32_MAX)));
    }
}

/* Floats are not clipped to +-1: only kept within the float range. */
template <typename S>
void MixF32(Uint8 *dst, const Uint8 *src, Uint32 count, int volume)
{
    const float fvolume = static_cast<float>(volume) * (1.0f / 128.0f);
    for (Uint32 i = 0; i < count; ++i) {
        const float s = S::Load(src + i * S::kSize) * fvolume;
        const double mixed = static_cast<double>(S::Load(dst + i * S::kSize)) + static_cast<double>(s);
        S::Store(dst + i * S::kSize, static_cast<float>(Clamp<double>(mixed, -FLT_MAX, FLT_MAX)));
    }
}

/* 8- and 16-bit samples times a volume up to this size fit in 32 bits; the common volumes
   stay on the narrow path, which vectorises well. */
constexpr int kNarrowVolumeLimit = 32768;

template <typename S, int Lo, int Hi, int Bias>
void MixNarrow(Uint8 *dst, const Uint8 *src, Uint32 count, int volume)
{
    if (volume >= -kNarrowVolumeLimit && volume <= kNarrowVolumeLimit) {
        MixInteger<S, Sint32, Lo, Hi, Bias>(dst, src, count, volume);
    } else {
        MixInteger<S, Sint64, Lo, Hi, Bias>(dst, src, count, volume);
    }
}

using U8 = Sample<Uint8, Uint8, false>;
using S8 = Sample<Sint8, Uint8, false>;
using U16L = Sample<Uint16, Uint16, false>;
using U16B = Sample<Uint16, Uint16, true>;
using S16L = Sample<Sint16, Uint16, false>;
using S16B = Sample<Sint16, Uint16, true>;
using S32L = Sample<Sint32, Uint32, false>;
using S32B = Sample<Sint32, Uint32, true>;
using F32L = Sample<float, Uint32, false>;
using F32B = Sample<float, Uint32, true>;

} // namespace

void GUX_MixAudioFormat(Uint8 *dst, const Uint8 *src, GUX_AudioFormat format, Uint32 len, int volume)
{
    if (volume == 0) {
        return;
    }
    if (len && (!dst || !src)) {
        GUX_InvalidParamError(dst ? "src" : "dst");
        return;
    }
    switch (format) {
    case AUDIO_U8:
        MixNarrow<U8, 0, 255, 128>(dst, src, len, volume);
        break;
    case AUDIO_S8:
        MixNarrow<S8, -128, 127, 0>(dst, src, len, volume);
        break;
    case AUDIO_U16LSB:
        MixNarrow<U16L, 0, 65535, 0>(dst, src, len / 2, volume);
        break;
    case AUDIO_U16MSB:
        MixNarrow<U16B, 0, 65535, 0>(dst, src, len / 2, volume);
        break;
    case AUDIO_S16LSB:
        MixNarrow<S16L, -32768, 32767, 0>(dst, src, len / 2, volume);
        break;
    case AUDIO_S16MSB:
        MixNarrow<S16B, -32768, 32767, 0>(dst, src, len / 2, volume);
        break;
    case AUDIO_S32LSB:
        MixS32<S32L>(dst, src, len / 4, volume);
        break;
    case AUDIO_S32MSB:
        MixS32<S32B>(dst, src, len / 4, volume);
        break;
    case AUDIO_F32LSB:
        MixF32<F32L>(dst, src, len / 4, volume);
        break;
    case AUDIO_F32MSB:
        MixF32<F32B>(dst, src, len / 4, volume);
        break;
    default:
        GUX_SetError("GUX_MixAudioFormat(): unknown audio format");
        break;
    }
}
