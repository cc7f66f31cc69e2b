/* GUX_blit_A.cpp: alpha blending with per-pixel or per-surface alpha: the general routines and the packed 32-bit and 16-bit fast paths. */
#include "GUX_internal.h"
#include "video/GUX_blit.h"

#ifdef GUX_BLIT_HAVE_SSE2
#include <emmintrin.h>
#endif
#ifdef GUX_BLIT_HAVE_AVX2
#include <immintrin.h>
#endif

namespace {

/* A self-blit whose rows overlap is done pixel by pixel in order, like the general routine,
   so its result does not depend on the processor's vector width. */
GUX_BLIT_INLINE bool Overlap(const Uint8 *s, const Uint8 *d, int w, int size)
{
    // Both ranges are half-open, so rows that merely touch do not overlap. With w 4 and size 4, n
    // is 16: d at s + 16 gives false, d at s + 12 gives true, and so does d equal to s.
    const size_t n = (size_t)w * (size_t)size;
    return s < d + n && d < s + n;
}

/* ---- General routines: BLEND(s, A, d) through the expansion tables ---- */

enum Kind { kPixel, kSurface, kSurfaceKey };

/* Source channels; for the surface kinds alpha is the surface's and the source's own
   alpha bits are ignored. */
template <int Sbpp>
GUX_BLIT_INLINE void ReadSource(const Uint8 *s, const GUX_PixelFormat *sf, Uint32 &pixel, unsigned &r, unsigned &g, unsigned &b, unsigned &a)
{
    // The raw pixel is handed back along with the channels because the colour-key test works on
    // the unexpanded value. Each channel is masked, shifted down and widened to 8 bits by the
    // expansion table chosen by its loss.
    pixel = GUX_LoadPixel<Sbpp>(s);
    r = GUX_expand_byte[sf->Rloss][(pixel & sf->Rmask) >> sf->Rshift];
    g = GUX_expand_byte[sf->Gloss][(pixel & sf->Gmask) >> sf->Gshift];
    b = GUX_expand_byte[sf->Bloss][(pixel & sf->Bmask) >> sf->Bshift];
    a = GUX_expand_byte[sf->Aloss][(pixel & sf->Amask) >> sf->Ashift];
}

// K is fixed at compile time, so each instance keeps just one source of alpha: the pixel for
// kPixel, info->a for the other two. The arithmetic itself is left to GUX_BlendInto.
template <int Sbpp, int Dbpp, Kind K>
void GUXCALL BlitNtoNAlpha(GUX_BlitInfo *info)
{
    const GUX_PixelFormat *sf = info->src_fmt, *df = info->dst_fmt;
    const unsigned surface_alpha = info->a;
    // Clearing the alpha bits in both the key and the pixel makes two pixels of the same colour
    // but different alpha match the key alike. With an Amask of 0 the mask is all ones and the
    // whole value is compared.
    const Uint32 rgbmask = ~sf->Amask;
    const Uint32 key = info->colorkey & rgbmask;
    // A surface alpha of 0 leaves the destination unwritten, just as the a == 0 test below does
    // for single pixels.
    if (K != kPixel && surface_alpha == 0) {
        return;
    }
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        for (int x = 0; x < w; ++x, s += Sbpp, d += Dbpp) {
            Uint32 pixel;
            unsigned r, g, b, a;
            ReadSource<Sbpp>(s, sf, pixel, r, g, b, a);
            if constexpr (K == kPixel) {
                if (a == 0) {
                    continue;
                }
            } else {
                if (K == kSurfaceKey && (pixel & rgbmask) == key) {
                    continue;
                }
                a = surface_alpha;
            }
            GUX_BlendInto(d, df, r, g, b, a);
        }
    });
}

/* 8-bit destinations: the colour is the destination's palette entry, the result the mapped
   3-3-2 index. */
template <int Sbpp, Kind K>
void GUXCALL BlitNto1Alpha(GUX_BlitInfo *info)
{
    // Works in three steps: turn the destination byte into a colour, blend each channel at 8 bits,
    // then reduce the result to a 3-3-2 index and map it through the table.
    const GUX_PixelFormat *sf = info->src_fmt, *df = info->dst_fmt;
    const GUX_Palette *pal = df->palette;
    const Uint8 *table = info->table;
    const unsigned surface_alpha = info->a;
    const Uint32 rgbmask = ~sf->Amask;
    const Uint32 key = info->colorkey & rgbmask;
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        for (int x = 0; x < w; ++x, s += Sbpp, ++d) {
            Uint32 pixel;
            unsigned r, g, b, a;
            ReadSource<Sbpp>(s, sf, pixel, r, g, b, a);
            if (K == kSurfaceKey && (pixel & rgbmask) == key) {
                continue;
            }
            if (K != kPixel) {
                a = surface_alpha;
            }
            unsigned dr, dg, db;
            if (pal) {
                GUX_Color c = { 0, 0, 0, 255 };
                // A destination index at or past ncolors counts as black instead of reading beyond
                // the colours.
                if (*d < pal->ncolors) {
                    c = pal->colors[*d];
                }
                dr = c.r;
                dg = c.g;
                db = c.b;
            } else {
                /* RGB332 */
                dr = GUX_expand_byte[df->Rloss][(*d & df->Rmask) >> df->Rshift];
                dg = GUX_expand_byte[df->Gloss][(*d & df->Gmask) >> df->Gshift];
                db = GUX_expand_byte[df->Bloss][(*d & df->Bmask) >> df->Bshift];
            }
            // The source channel may be darker than the destination, so the difference is taken in
            // int and can be negative; the cast back to unsigned comes after the step has been
            // added.
            dr = (unsigned)((int)dr + GUX_SignedDiv255((int)a * ((int)r - (int)dr)));
            dg = (unsigned)((int)dg + GUX_SignedDiv255((int)a * ((int)g - (int)dg)));
            db = (unsigned)((int)db + GUX_SignedDiv255((int)a * ((int)b - (int)db)));
            // The blended colour rarely is a palette entry, so it is cut to 3-3-2 first. The table
            // turns that index into a palette index; without a table the 3-3-2 value is stored as
            // it is.
            const unsigned index = GUX_Index332(dr, dg, db);
            *d = table ? table[index] : (Uint8)index;
        }
    });
}

#define GUX_BY_BPP(F, K)                                                                       \
    {                                                                                          \
        { F<1, 1, K>, F<1, 2, K>, F<1, 3, K>, F<1, 4, K> }, { F<2, 1, K>, F<2, 2, K>, F<2, 3, K>, F<2, 4, K> }, \
        { F<3, 1, K>, F<3, 2, K>, F<3, 3, K>, F<3, 4, K> }, { F<4, 1, K>, F<4, 2, K>, F<4, 3, K>, F<4, 4, K> }, \
    }
// Rows go by source bytes minus 1 and columns by destination bytes minus 1, so [3][1] is the
// routine from 4-byte to 2-byte pixels.
constexpr GUX_BlitFunc ntn_pixel[4][4] = GUX_BY_BPP(BlitNtoNAlpha, kPixel);
constexpr GUX_BlitFunc ntn_surface[4][4] = GUX_BY_BPP(BlitNtoNAlpha, kSurface);
constexpr GUX_BlitFunc ntn_surfacekey[4][4] = GUX_BY_BPP(BlitNtoNAlpha, kSurfaceKey);
#undef GUX_BY_BPP
constexpr GUX_BlitFunc nto1_pixel[4] = { BlitNto1Alpha<1, kPixel>, BlitNto1Alpha<2, kPixel>, BlitNto1Alpha<3, kPixel>, BlitNto1Alpha<4, kPixel> };
constexpr GUX_BlitFunc nto1_surface[4] = { BlitNto1Alpha<1, kSurface>, BlitNto1Alpha<2, kSurface>, BlitNto1Alpha<3, kSurface>, BlitNto1Alpha<4, kSurface> };
constexpr GUX_BlitFunc nto1_surfacekey[4] = { BlitNto1Alpha<1, kSurfaceKey>, BlitNto1Alpha<2, kSurfaceKey>, BlitNto1Alpha<3, kSurfaceKey>, BlitNto1Alpha<4, kSurfaceKey> };

/* ---- 32-bit, same R, G, B layout on both sides ---- */

GUX_BLIT_INLINE Uint32 Average888(Uint32 s, Uint32 d)
{
    // Halves the bytes separately: the 0x7F masks drop the bit that each shift brings in from the
    // byte above, and the last term gives back the 1 lost when both low bits are set. Bytes 5 and
    // 3 give 2 + 1 + 1 = 4; 5 and 4 give 2 + 2 + 0 = 4, rounded down. The top byte of the result
    // is 0.
    return ((s >> 1) & 0x7F7F7F) + ((d >> 1) & 0x7F7F7F) + (s & d & 0x010101);
}

// Needs the colour in the low 24 bits on both sides, as the top byte is overwritten with 0xFF.
// GUX_CalculateBlitA checks the combined masks before choosing it.
void GUXCALL BlitRGBtoRGBSurfaceAlpha(GUX_BlitInfo *info)
{
    const Uint32 a = info->a;
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        for (int x = 0; x < w; ++x, s += 4, d += 4) {
            const Uint32 sp = GUX_LoadPixel<4>(s), dp = GUX_LoadPixel<4>(d);
            GUX_StorePixel<4>(d, (a == 128 ? Average888(sp, dp) : GUX_Mix888(sp, dp, a)) | 0xFF000000u);
        }
    });
}

/* Lane-wise: each colour byte d + floor((s - d) * a / 256); the byte that holds no colour
   keeps the destination's; then the destination's alpha bits are set. */
void GUXCALL BlitRGBtoRGBSurfaceAlphaMMX(GUX_BlitInfo *info)
{
    const GUX_PixelFormat *df = info->dst_fmt;
    const Uint32 dalpha = df->Amask;
    const Uint32 rgb = df->Rmask | df->Gmask | df->Bmask;
    const unsigned a = info->a;
    // Average888 covers just the low three bytes, so with colour in the top byte an alpha of 128
    // goes through the factors instead.
    const bool average = a == 128 && rgb == 0xFFFFFF;
    /* Per-byte factors: a in the colour bytes, 0 in the other one. */
    unsigned factor[4];
    // With colour masks that combine to 0xFFFFFF00 the factors are 0, a, a, a. A zero factor makes
    // the step 0, which is how the non-colour byte keeps the destination's value.
    for (int i = 0; i < 4; ++i) {
        factor[i] = ((rgb >> (8 * i)) & 0xFF) ? a : 0;
    }
#ifdef GUX_BLIT_HAVE_SSE2
    // The averaging case is left to the scalar loop below, so the vector loop handles the factor
    // formula alone.
    const bool sse2 = GUX_BlitUseSSE2() && !average;
    const __m128i vfactor = _mm_setr_epi16((short)factor[0], (short)factor[1], (short)factor[2], (short)factor[3],
                                           (short)factor[0], (short)factor[1], (short)factor[2], (short)factor[3]);
    const __m128i valpha = _mm_set1_epi32((int)dalpha);
    const __m128i zero = _mm_setzero_si128();
#endif
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        int x = 0;
#ifdef GUX_BLIT_HAVE_SSE2
        if (sse2 && !Overlap(s, d, w, 4)) {
            for (; x + 4 <= w; x += 4, s += 16, d += 16) {
                const __m128i sv = _mm_loadu_si128((const __m128i *)s);
                const __m128i dv = _mm_loadu_si128((const __m128i *)d);
                __m128i lo = _mm_sub_epi16(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
                __m128i hi = _mm_sub_epi16(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
                // The difference can be negative and the product may not fit a signed lane, but
                // the low 16 bits are enough: bits 8 to 15 are the floored step modulo 256. For s
                // 10, d 20 and a 128 the product is -1280, held as 64256; shifted it is 251, and
                // 20 + 251 wraps to 15.
                lo = _mm_srli_epi16(_mm_mullo_epi16(lo, vfactor), 8);
                hi = _mm_srli_epi16(_mm_mullo_epi16(hi, vfactor), 8);
                /* Byte-wise wrap-around add: the low byte of each lane is the floor step. */
                const __m128i step = _mm_packus_epi16(_mm_and_si128(lo, _mm_set1_epi16(0xFF)), _mm_and_si128(hi, _mm_set1_epi16(0xFF)));
                _mm_storeu_si128((__m128i *)d, _mm_or_si128(_mm_add_epi8(dv, step), valpha));
            }
        }
#endif
        for (; x < w; ++x, s += 4, d += 4) {
            const Uint32 sp = GUX_LoadPixel<4>(s), dp = GUX_LoadPixel<4>(d);
            Uint32 out;
            if (average) {
                out = Average888(sp, dp);
            } else {
                out = 0;
                for (int i = 0; i < 4; ++i) {
                    const int sc = (int)((sp >> (8 * i)) & 0xFF), dc = (int)((dp >> (8 * i)) & 0xFF);
                    // The 0xFFFF mask imitates the 16-bit lane of the vector loop, so leftover and
                    // overlapping pixels get the same result as vectorised ones.
                    const unsigned step = ((unsigned)((sc - dc) * (int)factor[i]) & 0xFFFF) >> 8;
                    out |= ((unsigned)(dc + step) & 0xFF) << (8 * i);
                }
            }
            // Average888 returns a zero top byte, and the factor path keeps the destination's
            // non-colour byte; setting the alpha bits makes the pixel opaque in both cases. A
            // destination without alpha has dalpha 0.
            GUX_StorePixel<4>(d, out | dalpha);
        }
    });
}

// Expects alpha in the top byte and the same colour layout on both sides. Transparent pixels are
// skipped without reading the destination, and opaque ones are copied whole, so the mix sees alpha
// 1 to 254.
void GUXCALL BlitRGBtoRGBPixelAlpha(GUX_BlitInfo *info)
{
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        for (int x = 0; x < w; ++x, s += 4, d += 4) {
            const Uint32 sp = GUX_LoadPixel<4>(s);
            const Uint32 alpha = sp >> 24;
            if (alpha == 0) {
                continue;
            }
            if (alpha == 255) {
                GUX_StorePixel<4>(d, sp);
                continue;
            }
            const Uint32 dp = GUX_LoadPixel<4>(d);
            const Uint32 da = dp >> 24;
            // Cannot exceed 255, because the second term is at most 255 - alpha; the shift into
            // the top byte therefore loses nothing. Alpha 128 over a destination alpha of 255
            // gives 128 + (32385 >> 8) = 254.
            const Uint32 outa = alpha + ((da * (255 - alpha)) >> 8);
            GUX_StorePixel<4>(d, GUX_Mix888(sp, dp, alpha) | (outa << 24));
        }
    });
}

/* Per byte ((s * f) >> 8) + ((d * (255 - alpha)) >> 8), with f the pixel's alpha in the
   colour bytes and 255 in the alpha byte; alpha 0 leaves the pixel, full alpha copies it. */
GUX_BLIT_INLINE Uint32 MixLanes(Uint32 sp, Uint32 dp, unsigned alpha, int ashift)
{
    Uint32 out = 0;
    for (int i = 0; i < 32; i += 8) {
        const unsigned sc = (sp >> i) & 0xFF, dc = (dp >> i) & 0xFF;
        // The alpha byte must not be multiplied by itself, hence the factor 255. Alpha 128 over
        // 255 gives 127 + 126 = 253, one less than BlitRGBtoRGBPixelAlpha, so the two routines are
        // not bit-for-bit interchangeable.
        const unsigned f = i == ashift ? 255 : alpha;
        unsigned v = ((sc * f) >> 8) + ((dc * (255 - alpha)) >> 8);
        // The clamp mirrors the saturating pack in MixLanes4; scalar and vector results have to
        // agree.
        out |= (v > 255 ? 255 : v) << i;
    }
    return out;
}

#ifdef GUX_BLIT_HAVE_SSE2
/* Four pixels; Lane is the byte holding alpha. */
template <int Lane>
GUX_BLIT_INLINE __m128i MixLanes4(__m128i sv, __m128i dv)
{
    // A shuffle constant holds four 2-bit selectors, and multiplying by 0x55 repeats the lane
    // number in all of them: lane 3 gives 0xFF, lane 1 gives 0x55.
    constexpr int kBroadcast = Lane * 0x55;
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    /* 255 in the alpha lane of each pixel: the alpha byte's own source factor. */
    const __m128i alane = _mm_set_epi16(Lane == 3 ? 255 : 0, Lane == 2 ? 255 : 0, Lane == 1 ? 255 : 0, Lane == 0 ? 255 : 0,
                                        Lane == 3 ? 255 : 0, Lane == 2 ? 255 : 0, Lane == 1 ? 255 : 0, Lane == 0 ? 255 : 0);
    const __m128i slo = _mm_unpacklo_epi8(sv, zero), shi = _mm_unpackhi_epi8(sv, zero);
    const __m128i dlo = _mm_unpacklo_epi8(dv, zero), dhi = _mm_unpackhi_epi8(dv, zero);
    // After unpacking, each 64-bit half holds one pixel, so the low and high shuffles together
    // copy each pixel's alpha into its own four lanes.
    const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, kBroadcast), kBroadcast);
    const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, kBroadcast), kBroadcast);
    // The largest product, 255 * 255 = 65025, fits an unsigned 16-bit lane, so the shifts must be
    // logical. OR-ing in alane forces the alpha lane's source factor to 255 and leaves the colour
    // lanes at alpha.
    const __m128i rlo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(slo, _mm_or_si128(alo, alane)), 8),
                                      _mm_srli_epi16(_mm_mullo_epi16(dlo, _mm_sub_epi16(c255, alo)), 8));
    const __m128i rhi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(shi, _mm_or_si128(ahi, alane)), 8),
                                      _mm_srli_epi16(_mm_mullo_epi16(dhi, _mm_sub_epi16(c255, ahi)), 8));
    return _mm_packus_epi16(rlo, rhi);
}
#endif

#ifdef GUX_BLIT_HAVE_AVX2
// Returns the number of pixels passed over, a multiple of 8; the caller moves its pointers by that
// count and finishes the row. The target attribute enables AVX2 for this function alone, so it may
// be called only after GUX_BlitUseAVX2 has agreed.
template <int Lane>
__attribute__((target("avx2"))) int PixelAlphaRowAVX2(const Uint8 *s, Uint8 *d, int w)
{
    constexpr int kBroadcast = Lane * 0x55;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m256i amask = _mm256_set1_epi32((int)(0xFFu << (8 * Lane)));
    // An unpacked pixel fills 64 bits, four lanes of 16, so the 255 sits at 16 * Lane rather than
    // 8 * Lane.
    const __m256i alane = _mm256_set1_epi64x((long long)(255ull << (16 * Lane)));
    int x = 0;
    for (; x + 8 <= w; x += 8, s += 32, d += 32) {
        const __m256i sv = _mm256_loadu_si256((const __m256i *)s);
        const __m256i sa = _mm256_and_si256(sv, amask);
        const __m256i none = _mm256_cmpeq_epi32(sa, zero);
        // -1 means that all 32 bytes matched: eight transparent pixels, for which the destination
        // is neither read nor written. The loop header still advances x and both pointers.
        if (_mm256_movemask_epi8(none) == -1) {
            continue;
        }
        const __m256i full = _mm256_cmpeq_epi32(sa, amask);
        const __m256i dv = _mm256_loadu_si256((const __m256i *)d);
        const __m256i slo = _mm256_unpacklo_epi8(sv, zero), shi = _mm256_unpackhi_epi8(sv, zero);
        const __m256i dlo = _mm256_unpacklo_epi8(dv, zero), dhi = _mm256_unpackhi_epi8(dv, zero);
        const __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, kBroadcast), kBroadcast);
        const __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, kBroadcast), kBroadcast);
        const __m256i rlo = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(slo, _mm256_or_si256(alo, alane)), 8),
                                             _mm256_srli_epi16(_mm256_mullo_epi16(dlo, _mm256_sub_epi16(c255, alo)), 8));
        const __m256i rhi = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(shi, _mm256_or_si256(ahi, alane)), 8),
                                             _mm256_srli_epi16(_mm256_mullo_epi16(dhi, _mm256_sub_epi16(c255, ahi)), 8));
        // Unpack and pack both work within 128-bit halves, so the pixels come back in their
        // original order without a permute.
        __m256i out = _mm256_packus_epi16(rlo, rhi);
        // Opaque pixels need an exact copy because the formula falls short: 255 * 255 >> 8 is 254.
        // Transparent ones take dv back for a similar reason, as the destination's factor would be
        // 255 out of 256.
        out = _mm256_blendv_epi8(out, sv, full);
        out = _mm256_blendv_epi8(out, dv, none);
        _mm256_storeu_si256((__m256i *)d, out);
    }
    return x;
}
#endif

template <int Lane>
void PixelAlphaLanesRows(GUX_BlitInfo *info)
{
    // The loops share x, s and d and run from widest to narrowest. With both vector paths on and
    // no overlap, a row of 13 pixels is done as 8 with AVX2, 4 with SSE2 and 1 in the scalar loop.
    constexpr int ashift = 8 * Lane;
    constexpr Uint32 amask = 0xFFu << ashift;
#ifdef GUX_BLIT_HAVE_SSE2
    const bool sse2 = GUX_BlitUseSSE2();
#endif
#ifdef GUX_BLIT_HAVE_AVX2
    const bool avx2 = GUX_BlitUseAVX2();
#endif
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        int x = 0;
#ifdef GUX_BLIT_HAVE_AVX2
        if (avx2 && !Overlap(s, d, w, 4)) {
            x = PixelAlphaRowAVX2<Lane>(s, d, w);
            // The row function advanced its own copies of the pointers, so these have to catch up
            // with x before the next loop.
            s += 4 * x;
            d += 4 * x;
        }
#endif
#ifdef GUX_BLIT_HAVE_SSE2
        // The pointers may have moved since the AVX2 test, but by equal amounts, so their distance
        // and hence the answer is the same.
        if (sse2 && !Overlap(s, d, w, 4)) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i vamask = _mm_set1_epi32((int)amask);
            for (; x + 4 <= w; x += 4, s += 16, d += 16) {
                const __m128i sv = _mm_loadu_si128((const __m128i *)s);
                const __m128i sa = _mm_and_si128(sv, vamask);
                const __m128i none = _mm_cmpeq_epi32(sa, zero);
                if (_mm_movemask_epi8(none) == 0xFFFF) {
                    continue;
                }
                const __m128i full = _mm_cmpeq_epi32(sa, vamask);
                const __m128i dv = _mm_loadu_si128((const __m128i *)d);
                __m128i out = MixLanes4<Lane>(sv, dv);
                // Selects by mask with and, andnot and or: opaque lanes take the source, then
                // transparent lanes take the destination. No lane can be in both masks, as amask
                // is not 0.
                out = _mm_or_si128(_mm_and_si128(full, sv), _mm_andnot_si128(full, out));
                out = _mm_or_si128(_mm_and_si128(none, dv), _mm_andnot_si128(none, out));
                _mm_storeu_si128((__m128i *)d, out);
            }
        }
#endif
        for (; x < w; ++x, s += 4, d += 4) {
            const Uint32 sp = GUX_LoadPixel<4>(s);
            const Uint32 sa = sp & amask;
            if (sa == 0) {
                continue;
            }
            // Same shortcuts as in the vector loops, needed for the same results at either end of
            // the alpha range.
            if (sa == amask) {
                GUX_StorePixel<4>(d, sp);
                continue;
            }
            GUX_StorePixel<4>(d, MixLanes(sp, GUX_LoadPixel<4>(d), sa >> ashift, ashift));
        }
    });
}

// Turns the run-time alpha shift into a compile-time lane, since the shuffle selectors have to be
// constants. The caller must have checked that alpha is a whole byte at a multiple of 8; shift 24
// is handled by the default case.
void GUXCALL BlitRGBtoRGBPixelAlphaLanes(GUX_BlitInfo *info)
{
    switch (info->src_fmt->Ashift) {
    case 0:
        PixelAlphaLanesRows<0>(info);
        break;
    case 8:
        PixelAlphaLanesRows<1>(info);
        break;
    case 16:
        PixelAlphaLanesRows<2>(info);
        break;
    default:
        PixelAlphaLanesRows<3>(info);
        break;
    }
}

/* The same routine for processors with 3DNow!; only prefetching would differ. */
void GUXCALL BlitRGBtoRGBPixelAlphaMMX(GUX_BlitInfo *info) { BlitRGBtoRGBPixelAlphaLanes(info); }
void GUXCALL BlitRGBtoRGBPixelAlphaMMX3DNOW(GUX_BlitInfo *info) { BlitRGBtoRGBPixelAlphaLanes(info); }

/* ---- 16-bit ---- */

/* Spread forms: green moved to the upper half so one multiplication blends all three. */
template <bool G6>
constexpr Uint32 kSpread = G6 ? 0x07E0F81Fu : 0x03E07C1Fu;

template <bool G6>
GUX_BLIT_INLINE Uint32 Spread(Uint32 p)
{
    // For 5-6-5, blue stays in bits 0-4, red in 11-15, and green moves to 21-26. Each field then
    // has at least five zero bits above it, room for a product with a factor of up to 31.
    return (p | (p << 16)) & kSpread<G6>;
}

// Takes the source already spread and the destination packed; a5 runs from 0 to 31 and stands for
// a5 / 32.
template <bool G6>
GUX_BLIT_INLINE Uint32 Mix16(Uint32 sspread, Uint32 d, Uint32 a5)
{
    Uint32 D = Spread<G6>(d);
    // Borrows from negative differences are cut off by the mask. In blue alone, 31 over 0 at a5 16
    // gives 496 >> 5 = 15, and 0 over 31 gives 31 - 16 = 15. At a5 31 the first case reaches 30,
    // not 31, so this never quite yields the source.
    D = (D + ((sspread - D) * a5 >> 5)) & kSpread<G6>;
    // Folds green from the upper half back between red and blue.
    return (D | (D >> 16)) & 0xFFFF;
}

template <bool G6>
void GUXCALL Blit16to16SurfaceAlpha128(GUX_BlitInfo *info)
{
    // Clears the lowest bit of each field so that halving cannot push it into the field below. The
    // bits removed are added back where both pixels have them: 5 and 3 give (4 + 2) / 2 + 1 = 4.
    constexpr Uint32 mask = G6 ? 0xF7DE : 0xFBDE;
    constexpr Uint32 mask2 = mask | (mask << 16);
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        int x = 0;
        /* Two pixels per 32-bit word once the destination is aligned. */
        const bool pairs = !Overlap(s, d, w, 2);
        // A destination 2 bytes past a 4-byte boundary gets one single pixel first, so that the
        // pair loop writes aligned words.
        if (pairs && w > 0 && ((uintptr_t)d & 2)) {
            const Uint32 sp = GUX_LoadPixel<2>(s), dp = GUX_LoadPixel<2>(d);
            GUX_StorePixel<2>(d, (((sp & mask) + (dp & mask)) >> 1) + (sp & dp & ~mask & 0xFFFF));
            ++x, s += 2, d += 2;
        }
        for (; pairs && x + 2 <= w; x += 2, s += 4, d += 4) {
            const Uint32 sp = GUX_LoadPixel<4>(s), dp = GUX_LoadPixel<4>(d);
            // Here each word is halved before the addition, because the sum of two full 32-bit
            // words could carry out of the top. The single-pixel form can add first, as its sum
            // fits easily.
            GUX_StorePixel<4>(d, (((sp & mask2) >> 1) + ((dp & mask2) >> 1)) + (sp & dp & ~mask2));
        }
        for (; x < w; ++x, s += 2, d += 2) {
            const Uint32 sp = GUX_LoadPixel<2>(s), dp = GUX_LoadPixel<2>(d);
            GUX_StorePixel<2>(d, (((sp & mask) + (dp & mask)) >> 1) + (sp & dp & ~mask & 0xFFFF));
        }
    });
}

template <bool G6>
void GUXCALL Blit16to16SurfaceAlpha(GUX_BlitInfo *info)
{
    // Eight neighbouring alphas share one step: 1 to 7 become 0 and leave the colours as they
    // were, 248 to 255 become 31.
    const Uint32 a5 = info->a >> 3;
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        for (int x = 0; x < w; ++x, s += 2, d += 2) {
            GUX_StorePixel<2>(d, Mix16<G6>(Spread<G6>(GUX_LoadPixel<2>(s)), GUX_LoadPixel<2>(d), a5));
        }
    });
}

/* Alpha 128 has its own routine; the MMX twins give the same results. */
void GUXCALL Blit565to565SurfaceAlpha(GUX_BlitInfo *info)
{
    (info->a == 128 ? Blit16to16SurfaceAlpha128<true> : Blit16to16SurfaceAlpha<true>)(info);
}
void GUXCALL Blit555to555SurfaceAlpha(GUX_BlitInfo *info)
{
    (info->a == 128 ? Blit16to16SurfaceAlpha128<false> : Blit16to16SurfaceAlpha<false>)(info);
}
void GUXCALL Blit565to565SurfaceAlphaMMX(GUX_BlitInfo *info) { Blit565to565SurfaceAlpha(info); }
void GUXCALL Blit555to555SurfaceAlphaMMX(GUX_BlitInfo *info) { Blit555to555SurfaceAlpha(info); }

template <bool G6>
void GUXCALL BlitARGBto16PixelAlpha(GUX_BlitInfo *info)
{
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        for (int x = 0; x < w; ++x, s += 4, d += 2) {
            const Uint32 sp = GUX_LoadPixel<4>(s);
            // The top five bits of the source alpha. Values below 8 count as transparent, and
            // values from 248 up as opaque.
            const Uint32 a5 = sp >> 27;
            if (a5 == 0) {
                continue;
            }
            // Stored directly because Mix16 at 31 would stop short of the source colour.
            if (a5 == 31) {
                if constexpr (G6) {
                    GUX_StorePixel<2>(d, ((sp >> 8) & 0xF800) | ((sp >> 5) & 0x7E0) | ((sp >> 3) & 0x1F));
                } else {
                    GUX_StorePixel<2>(d, ((sp >> 9) & 0x7C00) | ((sp >> 6) & 0x3E0) | ((sp >> 3) & 0x1F));
                }
                continue;
            }
            Uint32 S;
            if constexpr (G6) {
                // Builds the spread form straight from the 8-bit channels instead of packing and
                // then spreading: green bits 10-15 move up by 11 to bits 21-26, where Mix16
                // expects them.
                S = ((sp & 0xFC00) << 11) | ((sp >> 8) & 0xF800) | ((sp >> 3) & 0x1F);
            } else {
                S = ((sp & 0xF800) << 10) | ((sp >> 9) & 0x7C00) | ((sp >> 3) & 0x1F);
            }
            GUX_StorePixel<2>(d, Mix16<G6>(S, GUX_LoadPixel<2>(d), a5));
        }
    });
}

} // namespace

// Picks a routine from the flags, the formats and the processor, or returns null if none here
// applies. In each case the narrow fast paths are tried first and the general tables come last.
GUX_BlitFunc GUX_CalculateBlitA(GUX_Surface *surface)
{
    const GUX_BlitMap *map = surface->map;
    const GUX_PixelFormat *sf = surface->format;
    const GUX_PixelFormat *df = map->dst->format;
    const int sbpp = sf->BytesPerPixel, dbpp = df->BytesPerPixel;
    if (!GUX_BlitPackedPair(sf, df)) {
        return nullptr;
    }
    const Uint32 cpu = GUX_GetBlitCPUFeatures();
    // Alpha masks are left out on purpose: the routines behind this test treat alpha separately,
    // and just the colour bytes have to line up.
    const bool same_rgb = sbpp == 4 && dbpp == 4 && sf->Rmask == df->Rmask && sf->Gmask == df->Gmask && sf->Bmask == df->Bmask;

    switch (map->info.flags & ~GUX_BLITFLAG_RLE_MASK) {
    case GUX_BLITFLAG_BLEND:
        if (dbpp == 1) {
            return nto1_pixel[sbpp - 1];
        }
        if (dbpp == 2) {
            // BlitARGBto16PixelAlpha works by bit position, not by channel name. It fits when
            // green is the middle byte and the channel in the low byte, red or blue, is also the
            // low 5-bit field of the destination.
            if (sbpp == 4 && sf->Amask == 0xFF000000 && sf->Gmask == 0xFF00 &&
                ((sf->Rmask == 0xFF && df->Rmask == 0x1F) || (sf->Bmask == 0xFF && df->Bmask == 0x1F))) {
                if (df->Gmask == 0x7E0) {
                    return BlitARGBto16PixelAlpha<true>;
                }
                if (df->Gmask == 0x3E0) {
                    return BlitARGBto16PixelAlpha<false>;
                }
            }
            return ntn_pixel[sbpp - 1][1];
        }
        if (dbpp == 4 && same_rgb) {
            // The lane routine takes alpha in whichever byte it lies, but needs the channels to
            // start on byte boundaries and alpha to have its full 8 bits.
            if (sf->Rshift % 8 == 0 && sf->Gshift % 8 == 0 && sf->Bshift % 8 == 0 && sf->Ashift % 8 == 0 && sf->Aloss == 0) {
                if (cpu & GUX_BLITCPU_3DNOW) {
                    return BlitRGBtoRGBPixelAlphaMMX3DNOW;
                }
                if (cpu & GUX_BLITCPU_MMX) {
                    return BlitRGBtoRGBPixelAlphaMMX;
                }
            }
            // Portable choice for when neither processor flag is set; it reads alpha from the top
            // byte, so other positions go to the general table.
            if (sf->Amask == 0xFF000000) {
                return BlitRGBtoRGBPixelAlpha;
            }
        }
        return ntn_pixel[sbpp - 1][dbpp - 1];

    case GUX_BLITFLAG_MODULATE_ALPHA | GUX_BLITFLAG_BLEND:
        // Surface alpha is handled here just for sources without alpha bits of their own, because
        // the kSurface routines would ignore those bits.
        if (sf->Amask) {
            return nullptr;
        }
        if (dbpp == 1) {
            return nto1_surface[sbpp - 1];
        }
        // The 16-bit mixers apply one spread mask to both pixels, so source and destination must
        // share a layout. The green mask then tells 5-6-5 from 5-5-5.
        if (dbpp == 2 && map->identity) {
            if (df->Gmask == 0x7E0) {
                return (cpu & GUX_BLITCPU_MMX) ? Blit565to565SurfaceAlphaMMX : Blit565to565SurfaceAlpha;
            }
            if (df->Gmask == 0x3E0) {
                return (cpu & GUX_BLITCPU_MMX) ? Blit555to555SurfaceAlphaMMX : Blit555to555SurfaceAlpha;
            }
            return ntn_surface[sbpp - 1][1];
        }
        if (dbpp == 4 && same_rgb) {
            if (sf->Rshift % 8 == 0 && sf->Gshift % 8 == 0 && sf->Bshift % 8 == 0 && (cpu & GUX_BLITCPU_MMX)) {
                return BlitRGBtoRGBSurfaceAlphaMMX;
            }
            // The portable routine sets the top byte to 0xFF, which would destroy a colour channel
            // stored there.
            if ((sf->Rmask | sf->Gmask | sf->Bmask) == 0xFFFFFF) {
                return BlitRGBtoRGBSurfaceAlpha;
            }
        }
        return ntn_surface[sbpp - 1][dbpp - 1];

    case GUX_BLITFLAG_COLORKEY | GUX_BLITFLAG_MODULATE_ALPHA | GUX_BLITFLAG_BLEND:
        if (sf->Amask) {
            return nullptr;
        }
        // Keyed blends have no fast path; 1-byte destinations need the index mapping and so use
        // their own table.
        return dbpp == 1 ? nto1_surfacekey[sbpp - 1] : ntn_surfacekey[sbpp - 1][dbpp - 1];

    default:
        return nullptr;
    }
}
