/* GUX_audiotypecvt.cpp: sample-type converters between the integer formats and 32-bit float, element-wise and SSE2. */
#include "GUX_internal.h"
#include "audio/GUX_audiocvt_c.h"
#include "cpuinfo/GUX_cpuinfo_c.h"

#include <stdint.h>

#ifdef GUX_AUDIOCVT_HAVE_SSE2
#include <emmintrin.h>
#endif

namespace {

// Converts a block of samples in place between the integer formats and float, as links of a filter
// chain. A filter derives its element count from len_cvt, rewrites buf, stores the new len_cvt and
// calls GUX_NextAudioFilter with the format it produced, so the rest of the chain runs nested
// inside that call. Widening works from the end of the buffer and narrowing from the start,
// because input and output share memory. GUX_ChooseAudioConverters has to run before the converter
// pointers are used, and the swapped filters call through them.
constexpr float DIVBY128 = 0.0078125f;
constexpr float DIVBY32768 = 0.000030517578125f;
constexpr float DIVBY8388607 = 1.0f / 8388607.0f; /* the float nearest 1 / 8388607 */

/* Element-wise definitions; the vector blocks below must agree with the ones to float. */
inline float S8ToF(Sint8 x) { return (float)x * DIVBY128; }
// Scaling first and then subtracting 1 puts the midpoint at zero: 128 gives 0.0, 0 gives -1.0 and
// 255 gives 0.9921875.
inline float U8ToF(Uint8 x) { return (float)x * DIVBY128 - 1.0f; }
inline float S16ToF(Sint16 x) { return (float)x * DIVBY32768; }
inline float U16ToF(Uint16 x) { return (float)x * DIVBY32768 - 1.0f; }
// The shift drops the low 8 bits because a float holds 24 significant bits, so the integer
// converts exactly. 2147483647 becomes 8388607 and then 1.0.
inline float S32ToF(Sint32 x) { return (float)(x >> 8) * DIVBY8388607; }

/* A NaN converts as silence: converting it to an integer would be undefined. */
inline Sint8 FToS8(float x)
{
    // The range tests come first so that the cast below sees only values that fit. Both are false
    // for a NaN, which therefore reaches the third test. The cast truncates toward zero: 0.5 gives
    // 63.5 and is stored as 63.
    if (x >= 1.0f) return 127;
    if (x <= -1.0f) return -128;
    if (x != x) return 0;
    return (Sint8)(x * 127.0f);
}
inline Uint8 FToU8(float x)
{
    if (x >= 1.0f) return 255;
    if (x <= -1.0f) return 0;
    if (x != x) x = 0.0f;
    // Adding 1 moves the open range (-1, 1) to 0 to 2, so the product fits in a byte: 0.5 gives
    // 190.5, stored as 190.
    return (Uint8)((x + 1.0f) * 127.0f);
}
inline Sint16 FToS16(float x)
{
    if (x >= 1.0f) return 32767;
    if (x <= -1.0f) return -32768;
    if (x != x) return 0;
    return (Sint16)(x * 32767.0f);
}
inline Uint16 FToU16(float x)
{
    if (x >= 1.0f) return 65535;
    if (x <= -1.0f) return 0;
    if (x != x) x = 0.0f;
    return (Uint16)((x + 1.0f) * 32767.0f);
}
inline Sint32 FToS32(float x)
{
    if (x >= 1.0f) return 2147483647;
    if (x <= -1.0f) return (-2147483647 - 1);
    if (x != x) return 0;
    // Scales to 24 bits, then shifts into the top of the word, leaving the low 8 bits zero. The
    // shift is done unsigned because the value may be negative. 0.5 gives 4194303, which becomes
    // 1073741568.
    return (Sint32)((Uint32)(Sint32)(x * 8388607.0f) << 8);
}

/* The data grows, so the conversion runs from the end backwards and never overwrites an
   element it has yet to read. */
template <typename T, float (*Conv)(T)>
void ToFloatScalar(GUX_AudioCVT *cvt)
{
    // Bytes that do not fill an element are dropped: 7 bytes of Sint16 count as 3 elements and
    // come out as 12 bytes. buf needs room for n * 4 bytes.
    const int n = cvt->len_cvt / (int)sizeof(T);
    const T *src = reinterpret_cast<const T *>(cvt->buf);
    float *dst = reinterpret_cast<float *>(cvt->buf);
    for (int i = n - 1; i >= 0; --i) {
        dst[i] = Conv(src[i]);
    }
    cvt->len_cvt = n * 4;
}

// Runs forwards, because an output element is never wider than a float and so lands on floats
// already read. For Sint16, element 3 is written to bytes 6 and 7 while the next unread float
// starts at byte 16.
template <typename T, T (*Conv)(float)>
void FromFloatScalar(GUX_AudioCVT *cvt)
{
    const int n = cvt->len_cvt / 4;
    const float *src = reinterpret_cast<const float *>(cvt->buf);
    T *dst = reinterpret_cast<T *>(cvt->buf);
    for (int i = 0; i < n; ++i) {
        dst[i] = Conv(src[i]);
    }
    cvt->len_cvt = n * (int)sizeof(T);
}

// The blocks use aligned loads and stores, which fault on other addresses, so both vector loops
// are entered only after this test.
inline bool Aligned16(const void *p) { return ((uintptr_t)p & 15) == 0; }

#ifdef GUX_AUDIOCVT_HAVE_SSE2

/* Vector blocks: B input elements of T become B floats, or the reverse. The to-float blocks
   give exactly the element-wise values; the from-float blocks clamp, scale and round to
   nearest. */
template <typename T, float (*Conv)(T), int B, void (*Block)(const T *, float *)>
void ToFloatSSE2(GUX_AudioCVT *cvt)
{
    const int n = cvt->len_cvt / (int)sizeof(T);
    const T *src = reinterpret_cast<const T *>(cvt->buf);
    float *dst = reinterpret_cast<float *>(cvt->buf);
    int i = n;
    // Peels elements off the end until the output address is aligned. If buf is not even 4-byte
    // aligned this never happens, and the loop converts the whole buffer by itself.
    while (i > 0 && !Aligned16(dst + i)) {
        --i;
        dst[i] = Conv(src[i]);
    }
    // Source and destination share a start but advance at different rates, so one can be aligned
    // without the other. With an aligned buf of Sint16, n = 24 puts them at bytes 48 and 96 and
    // blocks run; n = 20 puts the source at byte 40 and the loop below does everything.
    if (Aligned16(src + i)) {
        while (i >= B) {
            i -= B;
            // A block must load its whole input before its first store, since near the start of
            // the buffer its output covers that same input.
            Block(src + i, dst + i);
        }
    }
    while (i > 0) {
        --i;
        dst[i] = Conv(src[i]);
    }
    cvt->len_cvt = n * 4;
}

// Mirrors ToFloatSSE2 from the front: element-wise up to an aligned output address, then blocks,
// then the tail. The edges truncate while the blocks round, so 0.5 as Sint8 is 63 at an edge and
// 64 inside a block.
template <typename T, T (*Conv)(float), int B, void (*Block)(const float *, T *)>
void FromFloatSSE2(GUX_AudioCVT *cvt)
{
    const int n = cvt->len_cvt / 4;
    const float *src = reinterpret_cast<const float *>(cvt->buf);
    T *dst = reinterpret_cast<T *>(cvt->buf);
    int i = 0;
    while (i < n && !Aligned16(dst + i)) {
        dst[i] = Conv(src[i]);
        ++i;
    }
    // For 32-bit output the two addresses are equal, so this holds once the output is aligned. For
    // narrower types it depends on buf: a Sint16 output starting 4 bytes past a boundary aligns at
    // i = 6, where the source is at 28, and no block runs.
    if (Aligned16(src + i)) {
        for (; n - i >= B; i += B) {
            Block(src + i, dst + i);
        }
    }
    for (; i < n; ++i) {
        dst[i] = Conv(src[i]);
    }
    cvt->len_cvt = n * (int)sizeof(T);
}

// Multiplies and then subtracts in the same order as the element-wise forms, so that the rounding
// matches them bit for bit. dst must be 16-byte aligned.
inline void Store4(float *dst, __m128i v, __m128 scale, __m128 bias)
{
    _mm_store_ps(dst, _mm_sub_ps(_mm_mul_ps(_mm_cvtepi32_ps(v), scale), bias));
}

void BlockS8(const Sint8 *src, float *dst)
{
    const __m128i in = _mm_load_si128(reinterpret_cast<const __m128i *>(src));
    // Sign extension without a dedicated instruction: pairing a byte with itself and shifting
    // right arithmetically leaves its value in 16 bits. 0x80 becomes 0x8080 and then 0xFF80, which
    // is -128. The same trick widens 16 bits to 32 below.
    const __m128i lo16 = _mm_srai_epi16(_mm_unpacklo_epi8(in, in), 8);
    const __m128i hi16 = _mm_srai_epi16(_mm_unpackhi_epi8(in, in), 8);
    const __m128 scale = _mm_set1_ps(DIVBY128), bias = _mm_setzero_ps();
    Store4(dst, _mm_srai_epi32(_mm_unpacklo_epi16(lo16, lo16), 16), scale, bias);
    Store4(dst + 4, _mm_srai_epi32(_mm_unpackhi_epi16(lo16, lo16), 16), scale, bias);
    Store4(dst + 8, _mm_srai_epi32(_mm_unpacklo_epi16(hi16, hi16), 16), scale, bias);
    Store4(dst + 12, _mm_srai_epi32(_mm_unpackhi_epi16(hi16, hi16), 16), scale, bias);
}

void BlockU8(const Uint8 *src, float *dst)
{
    // Interleaving with zero widens unsigned values, where the self-pairing used for signed input
    // would extend the top bit.
    const __m128i zero = _mm_setzero_si128();
    const __m128i in = _mm_load_si128(reinterpret_cast<const __m128i *>(src));
    const __m128i lo16 = _mm_unpacklo_epi8(in, zero);
    const __m128i hi16 = _mm_unpackhi_epi8(in, zero);
    const __m128 scale = _mm_set1_ps(DIVBY128), bias = _mm_set1_ps(1.0f);
    Store4(dst, _mm_unpacklo_epi16(lo16, zero), scale, bias);
    Store4(dst + 4, _mm_unpackhi_epi16(lo16, zero), scale, bias);
    Store4(dst + 8, _mm_unpacklo_epi16(hi16, zero), scale, bias);
    Store4(dst + 12, _mm_unpackhi_epi16(hi16, zero), scale, bias);
}

void BlockS16(const Sint16 *src, float *dst)
{
    const __m128i in = _mm_load_si128(reinterpret_cast<const __m128i *>(src));
    const __m128 scale = _mm_set1_ps(DIVBY32768), bias = _mm_setzero_ps();
    Store4(dst, _mm_srai_epi32(_mm_unpacklo_epi16(in, in), 16), scale, bias);
    Store4(dst + 4, _mm_srai_epi32(_mm_unpackhi_epi16(in, in), 16), scale, bias);
}

void BlockU16(const Uint16 *src, float *dst)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i in = _mm_load_si128(reinterpret_cast<const __m128i *>(src));
    const __m128 scale = _mm_set1_ps(DIVBY32768), bias = _mm_set1_ps(1.0f);
    Store4(dst, _mm_unpacklo_epi16(in, zero), scale, bias);
    Store4(dst + 4, _mm_unpackhi_epi16(in, zero), scale, bias);
}

void BlockS32(const Sint32 *src, float *dst)
{
    const __m128i in = _mm_load_si128(reinterpret_cast<const __m128i *>(src));
    Store4(dst, _mm_srai_epi32(in, 8), _mm_set1_ps(DIVBY8388607), _mm_setzero_ps());
}

/* Clamped to [-1, 1], a NaN lane becoming 0 as in the element-wise form. */
inline __m128 LoadClamped(const float *src)
{
    __m128 x = _mm_load_ps(src);
    // The compare mask is all ones for a number and zero for a NaN. It has to come before the
    // clamp, because max returns its second operand for a NaN and would turn it into -1.
    x = _mm_and_ps(x, _mm_cmpord_ps(x, x));
    return _mm_min_ps(_mm_max_ps(x, _mm_set1_ps(-1.0f)), _mm_set1_ps(1.0f));
}

inline __m128i Scaled(const float *src, float scale, float bias)
{
    // The conversion rounds by the current SSE mode, by default to nearest with ties to even, so
    // 0.5 * 127 = 63.5 becomes 64.
    return _mm_cvtps_epi32(_mm_mul_ps(_mm_add_ps(LoadClamped(src), _mm_set1_ps(bias)), _mm_set1_ps(scale)));
}

void BlockToS8(const float *src, Sint8 *dst)
{
    // Two packing steps narrow 32 bits to 16 and then to 8, keeping sample order. Clamped input
    // stays within -127 to 127, so the saturation of the packs does not come into play.
    const __m128i a = _mm_packs_epi32(Scaled(src, 127.0f, 0.0f), Scaled(src + 4, 127.0f, 0.0f));
    const __m128i b = _mm_packs_epi32(Scaled(src + 8, 127.0f, 0.0f), Scaled(src + 12, 127.0f, 0.0f));
    _mm_store_si128(reinterpret_cast<__m128i *>(dst), _mm_packs_epi16(a, b));
}

void BlockToU8(const float *src, Uint8 *dst)
{
    // The bias of 1 gives 0 to 254, which passes the signed 16-bit pack unchanged before the
    // unsigned pack to bytes.
    const __m128i a = _mm_packs_epi32(Scaled(src, 127.0f, 1.0f), Scaled(src + 4, 127.0f, 1.0f));
    const __m128i b = _mm_packs_epi32(Scaled(src + 8, 127.0f, 1.0f), Scaled(src + 12, 127.0f, 1.0f));
    _mm_store_si128(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(a, b));
}

void BlockToS16(const float *src, Sint16 *dst)
{
    const __m128i v = _mm_packs_epi32(Scaled(src, 32767.0f, 0.0f), Scaled(src + 4, 32767.0f, 0.0f));
    _mm_store_si128(reinterpret_cast<__m128i *>(dst), v);
}

/* 32768 + round(x * 32767): the signed 16-bit result with its top bit flipped. */
void BlockToU16(const float *src, Uint16 *dst)
{
    // SSE2 can pack 32-bit lanes to 16 bits only with signed saturation, so the value is packed as
    // signed and moved to the unsigned range afterwards. -1.0 gives -32767, or 0x8001, and the
    // flip makes it 1.
    const __m128i v = _mm_packs_epi32(Scaled(src, 32767.0f, 0.0f), Scaled(src + 4, 32767.0f, 0.0f));
    _mm_store_si128(reinterpret_cast<__m128i *>(dst), _mm_xor_si128(v, _mm_set1_epi16((short)0x8000)));
}

void BlockToS32(const float *src, Sint32 *dst)
{
    _mm_store_si128(reinterpret_cast<__m128i *>(dst), _mm_slli_epi32(Scaled(src, 8388607.0f, 0.0f), 8));
}

#endif /* GUX_AUDIOCVT_HAVE_SSE2 */

} /* namespace */

/* Each public form converts, then hands on the format its output has. */
#define GUX_TO_FLOAT_FILTER(name, impl) \
    void GUXCALL GUX_Convert_##name(GUX_AudioCVT *cvt, GUX_AudioFormat format) \
    { \
        impl(cvt); \
        GUX_NextAudioFilter(cvt, AUDIO_F32SYS); \
    }
#define GUX_FROM_FLOAT_FILTER(name, impl, fmt) \
    void GUXCALL GUX_Convert_##name(GUX_AudioCVT *cvt, GUX_AudioFormat format) \
    { \
        impl(cvt); \
        GUX_NextAudioFilter(cvt, fmt); \
    }

// The converter is wrapped in parentheses because the preprocessor would otherwise split its
// template arguments at the comma.
GUX_TO_FLOAT_FILTER(S8_to_F32_Scalar, (ToFloatScalar<Sint8, S8ToF>))
GUX_TO_FLOAT_FILTER(U8_to_F32_Scalar, (ToFloatScalar<Uint8, U8ToF>))
GUX_TO_FLOAT_FILTER(S16_to_F32_Scalar, (ToFloatScalar<Sint16, S16ToF>))
GUX_TO_FLOAT_FILTER(U16_to_F32_Scalar, (ToFloatScalar<Uint16, U16ToF>))
GUX_TO_FLOAT_FILTER(S32_to_F32_Scalar, (ToFloatScalar<Sint32, S32ToF>))
GUX_FROM_FLOAT_FILTER(F32_to_S8_Scalar, (FromFloatScalar<Sint8, FToS8>), AUDIO_S8)
GUX_FROM_FLOAT_FILTER(F32_to_U8_Scalar, (FromFloatScalar<Uint8, FToU8>), AUDIO_U8)
GUX_FROM_FLOAT_FILTER(F32_to_S16_Scalar, (FromFloatScalar<Sint16, FToS16>), AUDIO_S16SYS)
GUX_FROM_FLOAT_FILTER(F32_to_U16_Scalar, (FromFloatScalar<Uint16, FToU16>), AUDIO_U16SYS)
GUX_FROM_FLOAT_FILTER(F32_to_S32_Scalar, (FromFloatScalar<Sint32, FToS32>), AUDIO_S32SYS)

#ifdef GUX_AUDIOCVT_HAVE_SSE2
GUX_TO_FLOAT_FILTER(S8_to_F32_SSE2, (ToFloatSSE2<Sint8, S8ToF, 16, BlockS8>))
GUX_TO_FLOAT_FILTER(U8_to_F32_SSE2, (ToFloatSSE2<Uint8, U8ToF, 16, BlockU8>))
GUX_TO_FLOAT_FILTER(S16_to_F32_SSE2, (ToFloatSSE2<Sint16, S16ToF, 8, BlockS16>))
GUX_TO_FLOAT_FILTER(U16_to_F32_SSE2, (ToFloatSSE2<Uint16, U16ToF, 8, BlockU16>))
GUX_TO_FLOAT_FILTER(S32_to_F32_SSE2, (ToFloatSSE2<Sint32, S32ToF, 4, BlockS32>))
GUX_FROM_FLOAT_FILTER(F32_to_S8_SSE2, (FromFloatSSE2<Sint8, FToS8, 16, BlockToS8>), AUDIO_S8)
GUX_FROM_FLOAT_FILTER(F32_to_U8_SSE2, (FromFloatSSE2<Uint8, FToU8, 16, BlockToU8>), AUDIO_U8)
GUX_FROM_FLOAT_FILTER(F32_to_S16_SSE2, (FromFloatSSE2<Sint16, FToS16, 8, BlockToS16>), AUDIO_S16SYS)
GUX_FROM_FLOAT_FILTER(F32_to_U16_SSE2, (FromFloatSSE2<Uint16, FToU16, 8, BlockToU16>), AUDIO_U16SYS)
GUX_FROM_FLOAT_FILTER(F32_to_S32_SSE2, (FromFloatSSE2<Sint32, FToS32, 4, BlockToS32>), AUDIO_S32SYS)
#endif

GUX_AudioFilter GUX_Convert_S8_to_F32 = nullptr;
GUX_AudioFilter GUX_Convert_U8_to_F32 = nullptr;
GUX_AudioFilter GUX_Convert_S16_to_F32 = nullptr;
GUX_AudioFilter GUX_Convert_U16_to_F32 = nullptr;
GUX_AudioFilter GUX_Convert_S32_to_F32 = nullptr;
GUX_AudioFilter GUX_Convert_F32_to_S8 = nullptr;
GUX_AudioFilter GUX_Convert_F32_to_U8 = nullptr;
// Null until installed. GUX_Convert_F32_to_S16_Swapped reads it on each call, so installation has
// to come first.
GUX_AudioFilter GUX_Convert_F32_to_S16 = nullptr;
GUX_AudioFilter GUX_Convert_F32_to_U16 = nullptr;
GUX_AudioFilter GUX_Convert_F32_to_S32 = nullptr;

namespace {

void InstallAudioConverters()
{
#if defined(__x86_64__) || defined(_M_X64)
// No processor check is needed here, since SSE2 is part of the x86-64 baseline.
#define GUX_AUDIO_INSTALL(name) GUX_Convert_##name = GUX_Convert_##name##_SSE2;
#else
#define GUX_AUDIO_INSTALL(name) GUX_Convert_##name = GUX_Convert_##name##_Scalar;
#endif
    GUX_AUDIO_CONVERTERS(GUX_AUDIO_INSTALL)
#undef GUX_AUDIO_INSTALL
}

} /* namespace */

/* Installed once per process under a spin lock (no C++ run-time guard: C programs link the
   static library), so a converter pointer read after this call is always the installed one. */
namespace {
GUX_SpinLock converters_lock = 0;
bool converters_chosen = false;
} /* namespace */

void GUX_ChooseAudioConverters(void)
{
    GUX_AtomicLock(&converters_lock);
    // The flag is read and set only under the lock, so a second caller waits until the whole table
    // is written and then skips the work.
    if (!converters_chosen) {
        InstallAudioConverters();
        converters_chosen = true;
    }
    GUX_AtomicUnlock(&converters_lock);
}

/* The fused from-float filters: run the installed converter alone (so the arithmetic is the
   same as in a chain with a separate swap), then swap each sample and pass the big-endian
   format on. */
namespace {
template <int Bytes>
void FromFloatSwapped(GUX_AudioCVT *cvt, GUX_AudioFilter convert)
{
    GUX_AudioCVT alone = *cvt;
    // Ends the chain after the converter: it advances the copy's filter_index, finds null and
    // returns here. The index in cvt is untouched, so the caller's GUX_NextAudioFilter still
    // continues from the right slot. The samples land in the shared buf, but the new length has to
    // be copied back.
    alone.filters[alone.filter_index + 1] = nullptr;
    convert(&alone, AUDIO_F32SYS);
    cvt->len_cvt = alone.len_cvt;
    Uint8 *buf = cvt->buf;
    for (int i = 0, n = cvt->len_cvt / Bytes; i < n; ++i) {
        if constexpr (Bytes == 2) {
            // Copying through a local avoids any demand on the alignment or type of the buffer.
            Uint16 v;
            GUX_memcpy(&v, buf + i * 2, 2);
            v = GUX_Swap16(v);
            GUX_memcpy(buf + i * 2, &v, 2);
        } else {
            Uint32 v;
            GUX_memcpy(&v, buf + i * 4, 4);
            v = GUX_Swap32(v);
            GUX_memcpy(buf + i * 4, &v, 4);
        }
    }
}
} /* namespace */

void GUXCALL GUX_Convert_F32_to_S16_Swapped(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    FromFloatSwapped<2>(cvt, GUX_Convert_F32_to_S16);
    GUX_NextAudioFilter(cvt, AUDIO_S16MSB);
}

void GUXCALL GUX_Convert_F32_to_U16_Swapped(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    FromFloatSwapped<2>(cvt, GUX_Convert_F32_to_U16);
    GUX_NextAudioFilter(cvt, AUDIO_U16MSB);
}

void GUXCALL GUX_Convert_F32_to_S32_Swapped(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    FromFloatSwapped<4>(cvt, GUX_Convert_F32_to_S32);
    GUX_NextAudioFilter(cvt, AUDIO_S32MSB);
}

void GUXCALL GUX_Convert_Byteswap(GUX_AudioCVT *cvt, GUX_AudioFormat format)
{
    Uint8 *buf = cvt->buf;
    // The sample width comes from the format handed along the chain, not from the filter itself,
    // so floats are swapped as plain 32-bit words. Trailing bytes short of a sample stay as they
    // are.
    switch (GUX_AUDIO_BITSIZE(format)) {
    case 16:
        for (int i = 0, n = cvt->len_cvt / 2; i < n; ++i) {
            Uint16 v;
            GUX_memcpy(&v, buf + i * 2, 2);
            v = GUX_Swap16(v);
            GUX_memcpy(buf + i * 2, &v, 2);
        }
        break;
    case 32:
        for (int i = 0, n = cvt->len_cvt / 4; i < n; ++i) {
            Uint32 v;
            GUX_memcpy(&v, buf + i * 4, 4);
            v = GUX_Swap32(v);
            GUX_memcpy(buf + i * 4, &v, 4);
        }
        break;
    case 64:
        for (int i = 0, n = cvt->len_cvt / 8; i < n; ++i) {
            Uint64 v;
            GUX_memcpy(&v, buf + i * 8, 8);
            v = GUX_Swap64(v);
            GUX_memcpy(buf + i * 8, &v, 8);
        }
        break;
    // 8-bit samples have no byte order, so the data passes through unchanged.
    default:
        break;
    }
    // Toggling the byte-order bit lets the one filter serve both directions.
    GUX_NextAudioFilter(cvt, (GUX_AudioFormat)(format ^ GUX_AUDIO_MASK_ENDIAN));
}
