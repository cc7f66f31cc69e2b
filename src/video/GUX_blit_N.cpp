/* GUX_blit_N.cpp: conversions between non-indexed formats without blending: the N-to-N special cases, alpha copy and fill, 8-bit destinations and colour-keyed copies. */
#include "GUX_internal.h"
#include "video/GUX_blit.h"

#ifdef GUX_BLIT_HAVE_SSE2
#include <emmintrin.h>
#endif
#ifdef GUX_BLIT_HAVE_AVX2
#include <immintrin.h>
// Enables AVX2 for the marked functions without requiring it for the rest of the code. They may
// run only where GUX_BlitUseAVX2 has said yes.
#define GUX_AVX2 __attribute__((target("avx2")))
#endif

namespace {

/* Channels of a pixel value (3-byte pixels are read as little-endian values, so their
   channels sit at shift / 8 like in memory). */
GUX_BLIT_INLINE void Expand(Uint32 pixel, const GUX_PixelFormat *f, unsigned &r, unsigned &g, unsigned &b)
{
    // The mask and shift isolate a channel and the loss selects the table that widens it to 8
    // bits: a pixel of 0xF800 in 5-6-5 has red 31, looked up in the table for loss 3.
    r = GUX_expand_byte[f->Rloss][(pixel & f->Rmask) >> f->Rshift];
    g = GUX_expand_byte[f->Gloss][(pixel & f->Gmask) >> f->Gshift];
    b = GUX_expand_byte[f->Bloss][(pixel & f->Bmask) >> f->Bshift];
}

GUX_BLIT_INLINE unsigned ExpandAlpha(Uint32 pixel, const GUX_PixelFormat *f)
{
    return GUX_expand_byte[f->Aloss][(pixel & f->Amask) >> f->Ashift];
}

GUX_BLIT_INLINE Uint32 Pack(const GUX_PixelFormat *f, unsigned r, unsigned g, unsigned b)
{
    // Truncates rather than rounds, and expects channels of 0 to 255, since a larger one would
    // spill into the next field. Red 255 with loss 3 and shift 11 becomes 0xF800. The alpha bits
    // are left 0 for the caller to fill.
    return ((r >> f->Rloss) << f->Rshift) | ((g >> f->Gloss) << f->Gshift) | ((b >> f->Bloss) << f->Bshift);
}

GUX_BLIT_INLINE Uint32 PackAlpha(const GUX_PixelFormat *f, unsigned a)
{
    return (a >> f->Aloss) << f->Ashift;
}

/* ---- General conversions ---- */

/* R, G, B converted; a destination with alpha gets the surface alpha modulation (255 for
   an unmodulated surface). */
template <int Sbpp, int Dbpp>
void GUXCALL BlitNtoN(GUX_BlitInfo *info)
{
    const GUX_PixelFormat *sf = info->src_fmt, *df = info->dst_fmt;
    // The same for the whole blit, so it is packed once. Without destination alpha it is 0 and the
    // OR changes nothing.
    const Uint32 alpha = df->Amask ? PackAlpha(df, info->a) : 0;
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        for (int x = 0; x < w; ++x, s += Sbpp, d += Dbpp) {
            unsigned r, g, b;
            Expand(GUX_LoadPixel<Sbpp>(s), sf, r, g, b);
            GUX_StorePixel<Dbpp>(d, Pack(df, r, g, b) | alpha);
        }
    });
}

template <int Sbpp, int Dbpp>
void GUXCALL BlitNtoNCopyAlpha(GUX_BlitInfo *info)
{
    // Unlike BlitNtoN, this carries each pixel's own alpha across and ignores info->a. It is meant
    // for pairs where both formats have alpha.
    const GUX_PixelFormat *sf = info->src_fmt, *df = info->dst_fmt;
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        for (int x = 0; x < w; ++x, s += Sbpp, d += Dbpp) {
            const Uint32 p = GUX_LoadPixel<Sbpp>(s);
            unsigned r, g, b;
            Expand(p, sf, r, g, b);
            GUX_StorePixel<Dbpp>(d, Pack(df, r, g, b) | PackAlpha(df, ExpandAlpha(p, sf)));
        }
    });
}

/* Same R, G, B layout on both sides: the alpha bits are set to the surface alpha, or
   cleared for a destination without alpha. */
#ifdef GUX_BLIT_HAVE_AVX2
/* Returns the pixels done, a multiple of 16. */
GUX_AVX2 int MaskAlphaRowAVX2(const Uint8 *s, Uint8 *d, int w, Uint32 keep, Uint32 set)
{
    // The caller must move its pointers by the returned count and finish the remaining pixels
    // itself.
    const __m256i vkeep = _mm256_set1_epi32((int)keep), vset = _mm256_set1_epi32((int)set);
    int x = 0;
    for (; x + 16 <= w; x += 16, s += 64, d += 64) {
        const __m256i a = _mm256_loadu_si256((const __m256i *)s);
        const __m256i b = _mm256_loadu_si256((const __m256i *)(s + 32));
        _mm256_storeu_si256((__m256i *)d, _mm256_or_si256(_mm256_and_si256(a, vkeep), vset));
        _mm256_storeu_si256((__m256i *)(d + 32), _mm256_or_si256(_mm256_and_si256(b, vkeep), vset));
    }
    return x;
}
#endif

void GUXCALL Blit4to4MaskAlpha(GUX_BlitInfo *info)
{
    const GUX_PixelFormat *df = info->dst_fmt;
    // Each pixel becomes (pixel & keep) | set. For a destination without alpha and with colour in
    // the low 24 bits, keep is 0xFFFFFF, so the top byte comes out 0. With alpha, the source bits
    // pass through and the packed surface alpha is OR-ed in.
    Uint32 set = 0, keep = df->Rmask | df->Gmask | df->Bmask;
    if (df->Amask) {
        set = PackAlpha(df, info->a);
        keep = 0xFFFFFFFFu;
    }
#ifdef GUX_BLIT_HAVE_SSE2
    const bool sse2 = GUX_BlitUseSSE2();
#endif
#ifdef GUX_BLIT_HAVE_AVX2
    const bool avx2 = GUX_BlitUseAVX2();
#endif
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        int x = 0;
#ifdef GUX_BLIT_HAVE_AVX2
        if (avx2) {
            // The three loops share x: with both vector paths on, 29 pixels are done as 16, then
            // 8, then 5 singly.
            x = MaskAlphaRowAVX2(s, d, w, keep, set);
            s += 4 * x;
            d += 4 * x;
        }
#endif
#ifdef GUX_BLIT_HAVE_SSE2
        if (sse2) {
            const __m128i vkeep = _mm_set1_epi32((int)keep), vset = _mm_set1_epi32((int)set);
            for (; x + 8 <= w; x += 8, s += 32, d += 32) {
                const __m128i a = _mm_loadu_si128((const __m128i *)s);
                const __m128i b = _mm_loadu_si128((const __m128i *)(s + 16));
                _mm_storeu_si128((__m128i *)d, _mm_or_si128(_mm_and_si128(a, vkeep), vset));
                _mm_storeu_si128((__m128i *)(d + 16), _mm_or_si128(_mm_and_si128(b, vkeep), vset));
            }
        }
#endif
        for (; x < w; ++x, s += 4, d += 4) {
            GUX_StorePixel<4>(d, (GUX_LoadPixel<4>(s) & keep) | set);
        }
    });
}

// Pixels can be moved as plain bytes because GUX_CalculateBlitN picks this only when all four
// channel masks agree.
void GUXCALL Blit4to4CopyAlpha(GUX_BlitInfo *info)
{
    /* Rows of a self-blit may overlap. */
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) { GUX_memmove(d, s, (size_t)w * 4); });
}

/* ---- 32-bit RGB to 16-bit, truncating ---- */

/* Where red and green go: 5-6-5, or 5-5-5 with G6 false. Blue is bits 0-4 either way. */
template <bool G6>
struct RGB16Layout
{
    // Each shift drops the low source bits and lands the channel in place: red at bits 16-23 moves
    // down by 8, so its top five bits reach 11-15, or by 9 to reach 10-14.
    static constexpr int rshift = G6 ? 8 : 9, gshift = G6 ? 5 : 6;
    static constexpr int rmask = G6 ? 0xF800 : 0x7C00, gmask = G6 ? 0x7E0 : 0x3E0;
};

template <bool G6>
GUX_BLIT_INLINE Uint32 To16(Uint32 s)
{
    using L = RGB16Layout<G6>;
    // The masks also remove what the shifts bring down from higher channels and from the top byte.
    // In 5-6-5, 0xFF8040 becomes 0xF800 | 0x400 | 8 = 0xFC08.
    return ((s >> L::rshift) & L::rmask) | ((s >> L::gshift) & L::gmask) | ((s >> 3) & 0x1F);
}

#ifdef GUX_BLIT_HAVE_SSE2
template <bool G6>
GUX_BLIT_INLINE __m128i To16x4(__m128i v)
{
    using L = RGB16Layout<G6>;
    // The pack that follows saturates signed 32-bit values to 16 bits. A plain 0xF800 is 63488 and
    // would be clamped to 0x7FFF; sign-extended it is -2048, which packs to 0xF800 again.
    const __m128i p = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, L::rshift), _mm_set1_epi32(L::rmask)),
                                                _mm_and_si128(_mm_srli_epi32(v, L::gshift), _mm_set1_epi32(L::gmask))),
                                   _mm_and_si128(_mm_srli_epi32(v, 3), _mm_set1_epi32(0x1F)));
    /* Sign-extend the low halves so the saturating pack keeps their bits. */
    return _mm_srai_epi32(_mm_slli_epi32(p, 16), 16);
}
#endif

#ifdef GUX_BLIT_HAVE_AVX2
template <bool G6>
GUX_AVX2 inline __m256i To16x8(__m256i v)
{
    using L = RGB16Layout<G6>;
    const __m256i p =
        _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(v, L::rshift), _mm256_set1_epi32(L::rmask)),
                                        _mm256_and_si256(_mm256_srli_epi32(v, L::gshift), _mm256_set1_epi32(L::gmask))),
                        _mm256_and_si256(_mm256_srli_epi32(v, 3), _mm256_set1_epi32(0x1F)));
    // Same sign extension as in To16x4, for the same kind of signed pack.
    return _mm256_srai_epi32(_mm256_slli_epi32(p, 16), 16);
}

/* Returns the pixels done, a multiple of 16. */
template <bool G6>
GUX_AVX2 int RGB888ToRGB16RowAVX2(const Uint8 *s, Uint8 *d, int w)
{
    int x = 0;
    for (; x + 16 <= w; x += 16, s += 64, d += 32) {
        const __m256i a = To16x8<G6>(_mm256_loadu_si256((const __m256i *)s));
        // Packing a and b gives pixels a0-3, b0-3, a4-7, b4-7. The selector 0xD8 takes the 64-bit
        // quarters in the order 0, 2, 1, 3, which restores a0-7, b0-7.
        const __m256i b = To16x8<G6>(_mm256_loadu_si256((const __m256i *)(s + 32)));
        /* The pack works per 128-bit half: put the quarters back in pixel order. */
        _mm256_storeu_si256((__m256i *)d, _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8));
    }
    return x;
}
#endif

// Expects red, green and blue in bits 16-23, 8-15 and 0-7. The destination gets no alpha bits, so
// the table entries for this routine are limited to destinations without alpha.
template <bool G6>
void GUXCALL Blit_RGB888_RGB16(GUX_BlitInfo *info)
{
#ifdef GUX_BLIT_HAVE_SSE2
    const bool sse2 = GUX_BlitUseSSE2();
#endif
#ifdef GUX_BLIT_HAVE_AVX2
    const bool avx2 = GUX_BlitUseAVX2();
#endif
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        int x = 0;
#ifdef GUX_BLIT_HAVE_AVX2
        if (avx2) {
            x = RGB888ToRGB16RowAVX2<G6>(s, d, w);
            // The source moves 4 bytes for each pixel done and the destination 2.
            s += 4 * x;
            d += 2 * x;
        }
#endif
#ifdef GUX_BLIT_HAVE_SSE2
        if (sse2) {
            for (; x + 8 <= w; x += 8, s += 32, d += 16) {
                const __m128i a = To16x4<G6>(_mm_loadu_si128((const __m128i *)s));
                const __m128i b = To16x4<G6>(_mm_loadu_si128((const __m128i *)(s + 16)));
                // A 128-bit pack already keeps pixel order, so no permute is needed here.
                _mm_storeu_si128((__m128i *)d, _mm_packs_epi32(a, b));
            }
        }
#endif
        for (; x < w; ++x, s += 4, d += 2) {
            GUX_StorePixel<2>(d, To16<G6>(GUX_LoadPixel<4>(s)));
        }
    });
}

/* ---- RGB565 to 32-bit through two lookups ---- */

/* Entry 2L holds blue and the low green bits of low byte L, entry 2H + 1 red, the high green
   bits and the opaque alpha of high byte H, so that one addition builds the pixel. */
struct Lut565
{
    Uint32 v[512];
};

// Runs at compile time. The arguments are the bit positions of red, green, blue and alpha in the
// 32-bit pixel.
constexpr Lut565 MakeLut565(int rs, int gs, int bs, int as)
{
    Lut565 t{};
    for (unsigned i = 0; i < 256; ++i) {
        const unsigned b5 = i & 0x1F, glo = (i >> 5) & 7;
        // Green is split over the two bytes: its low three bits are scaled here and its high three
        // bits, worth 8 to 56, below. Each part is rounded down on its own, so the sum can be one
        // less than scaling the whole value.
        t.v[2 * i] = ((b5 * 255 / 31) << bs) + ((glo * 255 / 63) << gs);
        const unsigned r5 = (i >> 3) & 0x1F, ghi = (i & 7) << 3;
        // Alpha is added in the high-byte entries alone; adding it in both would overflow the
        // field. Green sums to at most 254, so the addition never carries into a neighbouring
        // channel.
        t.v[2 * i + 1] = ((r5 * 255 / 31) << rs) + ((ghi * 255 / 63) << gs) + (0xFFu << as);
    }
    return t;
}

constexpr Lut565 RGB565_ARGB8888_LUT = MakeLut565(16, 8, 0, 24);
constexpr Lut565 RGB565_ABGR8888_LUT = MakeLut565(0, 8, 16, 24);
constexpr Lut565 RGB565_RGBA8888_LUT = MakeLut565(24, 16, 8, 0);
constexpr Lut565 RGB565_BGRA8888_LUT = MakeLut565(8, 16, 24, 0);
// White has green 28 + 226 = 254, hence 0xFE in the green byte. This pins down the split rounding,
// so a change to the scaling fails to compile.
static_assert(RGB565_ARGB8888_LUT.v[2 * 0xFF] + RGB565_ARGB8888_LUT.v[2 * 0xFF + 1] == 0xFFFFFEFFu, "565 white");
// A low byte of 0x20 is green 1, which scales to 255 / 63 = 4; the entry for high byte 0 adds
// nothing but alpha.
static_assert(RGB565_ARGB8888_LUT.v[2 * 0x20] + RGB565_ARGB8888_LUT.v[1] == 0xFF000400u, "565 green 1");

// The table is a template argument, so each channel order gets its own function with the plain
// GUX_BlitFunc signature.
template <const Lut565 &T>
void GUXCALL Blit_RGB565_32(GUX_BlitInfo *info)
{
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        for (int x = 0; x < w; ++x, s += 2, d += 4) {
            // s[0] is the low byte of a little-endian pixel. 0xF800 is stored as 00 F8: the first
            // entry adds 0, the second red 255 and alpha, giving 0xFFFF0000 with the ARGB table.
            // The alpha byte is 0xFF even if the destination has no alpha.
            GUX_StorePixel<4>(d, T.v[2 * s[0]] + T.v[2 * s[1] + 1]);
        }
    });
}

/* ---- 8-bit destinations ---- */

template <int Sbpp>
void GUXCALL BlitNto1(GUX_BlitInfo *info)
{
    // Colours are cut to a 3-3-2 index, which the table maps to the destination's palette. Without
    // a table the index itself is the pixel.
    const GUX_PixelFormat *sf = info->src_fmt;
    const Uint8 *table = info->table;
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        for (int x = 0; x < w; ++x, s += Sbpp, ++d) {
            unsigned r, g, b;
            Expand(GUX_LoadPixel<Sbpp>(s), sf, r, g, b);
            const unsigned index = GUX_Index332(r, g, b);
            *d = table ? table[index] : (Uint8)index;
        }
    });
}

void GUXCALL Blit_RGB888_index8(GUX_BlitInfo *info)
{
    const Uint8 *table = info->table;
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        for (int x = 0; x < w; ++x, s += 4, ++d) {
            const Uint32 p = GUX_LoadPixel<4>(s);
            // Takes the top three bits of red and green and the top two of blue directly, with no
            // expansion step. 0xFF8040 gives 224 + 16 + 1 = 241.
            const unsigned index = (((p >> 21) & 7) << 5) | (((p >> 13) & 7) << 2) | ((p >> 6) & 3);
            *d = table ? table[index] : (Uint8)index;
        }
    });
}

/* ---- Colour-keyed copies: pixels equal to the key (alpha bits aside) are skipped ---- */

void GUXCALL Blit2to2Key(GUX_BlitInfo *info)
{
    // Alpha bits are removed from key and pixel alike, so the comparison is by colour. A pixel
    // that passes is still written whole, alpha included, which requires the same layout on both
    // sides.
    const Uint32 rgbmask = ~info->src_fmt->Amask;
    const Uint32 key = info->colorkey & rgbmask;
#ifdef GUX_BLIT_HAVE_SSE2
    const bool sse2 = GUX_BlitUseSSE2();
    const __m128i vmask = _mm_set1_epi16((short)(rgbmask & 0xFFFF)), vkey = _mm_set1_epi16((short)(key & 0xFFFF));
#endif
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        int x = 0;
#ifdef GUX_BLIT_HAVE_SSE2
        /* Eight at a time, keyed lanes keeping the destination; a self-blit whose rows
           overlap goes pixel by pixel. */
        const size_t n = (size_t)w * 2;
        // True when one row ends at or before the start of the other. Otherwise a block could load
        // source pixels that the scalar order would already have overwritten.
        if (sse2 && (s + n <= d || d + n <= s)) {
            for (; x + 8 <= w; x += 8, s += 16, d += 16) {
                const __m128i sv = _mm_loadu_si128((const __m128i *)s);
                const __m128i dv = _mm_loadu_si128((const __m128i *)d);
                const __m128i keyed = _mm_cmpeq_epi16(_mm_and_si128(sv, vmask), vkey);
                // Keyed lanes are written back with the destination value just loaded, so they
                // stay unchanged although the whole block is stored.
                _mm_storeu_si128((__m128i *)d, _mm_or_si128(_mm_and_si128(keyed, dv), _mm_andnot_si128(keyed, sv)));
            }
        }
#endif
        for (; x < w; ++x, s += 2, d += 2) {
            const Uint32 p = GUX_LoadPixel<2>(s);
            if ((p & rgbmask) != key) {
                GUX_StorePixel<2>(d, p);
            }
        }
    });
}

template <int Sbpp>
void GUXCALL BlitNto1Key(GUX_BlitInfo *info)
{
    const GUX_PixelFormat *sf = info->src_fmt;
    const Uint8 *table = info->table;
    const Uint32 rgbmask = ~sf->Amask;
    const Uint32 key = info->colorkey & rgbmask;
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        for (int x = 0; x < w; ++x, s += Sbpp, ++d) {
            const Uint32 p = GUX_LoadPixel<Sbpp>(s);
            // The key is tested on the raw source pixel, before the reduction to 3-3-2. A colour
            // that merely shares the key's index is therefore still copied.
            if ((p & rgbmask) == key) {
                continue;
            }
            unsigned r, g, b;
            Expand(p, sf, r, g, b);
            const unsigned index = GUX_Index332(r, g, b);
            *d = table ? table[index] : (Uint8)index;
        }
    });
}

template <int Sbpp, int Dbpp, bool CopyAlpha>
void GUXCALL BlitNtoNKey(GUX_BlitInfo *info)
{
    const GUX_PixelFormat *sf = info->src_fmt, *df = info->dst_fmt;
    const Uint32 rgbmask = ~sf->Amask;
    const Uint32 key = info->colorkey & rgbmask;
    // Used when CopyAlpha is false; the copying variant works out alpha for each pixel instead.
    const Uint32 alpha = (!CopyAlpha && df->Amask) ? PackAlpha(df, info->a) : 0;
    /* The same 32-bit layout on both sides: whole pixels are copied. */
    bool same = false;
    if constexpr (Sbpp == 4 && Dbpp == 4) {
        // Decided once per blit. The lists differ because a whole-pixel copy also carries the byte
        // beside the colours: that is right for alpha formats when alpha is to be copied, and for
        // formats without alpha otherwise.
        const Uint32 sfmt = sf->format, dfmt = df->format;
        if (CopyAlpha) {
            same = sfmt == dfmt && (sfmt == GUX_PIXELFORMAT_ARGB8888 || sfmt == GUX_PIXELFORMAT_RGBA8888 ||
                                    sfmt == GUX_PIXELFORMAT_ABGR8888 || sfmt == GUX_PIXELFORMAT_BGRA8888);
        } else {
            same = sfmt == dfmt && (sfmt == GUX_PIXELFORMAT_RGB888 || sfmt == GUX_PIXELFORMAT_BGR888);
        }
    }
    GUX_ForEachRow(info, [&](const Uint8 *s, Uint8 *d, int w) {
        for (int x = 0; x < w; ++x, s += Sbpp, d += Dbpp) {
            const Uint32 p = GUX_LoadPixel<Sbpp>(s);
            if ((p & rgbmask) == key) {
                continue;
            }
            if (same) {
                GUX_StorePixel<Dbpp>(d, p);
                continue;
            }
            unsigned r, g, b;
            Expand(p, sf, r, g, b);
            if constexpr (CopyAlpha) {
                GUX_StorePixel<Dbpp>(d, Pack(df, r, g, b) | PackAlpha(df, ExpandAlpha(p, sf)));
            } else {
                GUX_StorePixel<Dbpp>(d, Pack(df, r, g, b) | alpha);
            }
        }
    });
}

/* Routine tables by [source bytes - 1][destination bytes - 1]. */
#define GUX_BY_BPP(F, ...)                                                                          \
    {                                                                                               \
        { F<1, 1 __VA_ARGS__>, F<1, 2 __VA_ARGS__>, F<1, 3 __VA_ARGS__>, F<1, 4 __VA_ARGS__> },     \
        { F<2, 1 __VA_ARGS__>, F<2, 2 __VA_ARGS__>, F<2, 3 __VA_ARGS__>, F<2, 4 __VA_ARGS__> },     \
        { F<3, 1 __VA_ARGS__>, F<3, 2 __VA_ARGS__>, F<3, 3 __VA_ARGS__>, F<3, 4 __VA_ARGS__> },     \
        { F<4, 1 __VA_ARGS__>, F<4, 2 __VA_ARGS__>, F<4, 3 __VA_ARGS__>, F<4, 4 __VA_ARGS__> },     \
    }
constexpr GUX_BlitFunc ntn[4][4] = GUX_BY_BPP(BlitNtoN);
constexpr GUX_BlitFunc ntn_copyalpha[4][4] = GUX_BY_BPP(BlitNtoNCopyAlpha);
// The empty argument supplies the comma: the variable arguments expand to ", false", so F<1, 1
// __VA_ARGS__> becomes F<1, 1, false>.
constexpr GUX_BlitFunc ntn_key[4][4] = GUX_BY_BPP(BlitNtoNKey, , false);
constexpr GUX_BlitFunc ntn_keycopyalpha[4][4] = GUX_BY_BPP(BlitNtoNKey, , true);
#undef GUX_BY_BPP
constexpr GUX_BlitFunc nto1[4] = { BlitNto1<1>, BlitNto1<2>, BlitNto1<3>, BlitNto1<4> };
constexpr GUX_BlitFunc nto1_key[4] = { BlitNto1Key<1>, BlitNto1Key<2>, BlitNto1Key<3>, BlitNto1Key<4> };

/* ---- The N-to-N special cases ---- */

enum AlphaNeed { kNoAlpha = 1, kSetAlpha = 2, kCopyAlpha = 4 };

// One row of a search list: source masks, destination byte count and masks, and the alpha needs
// the routine can serve. The first row that fits wins, so a narrower row has to stand before a
// wider one.
struct NormalEntry
{
    Uint32 srcR, srcG, srcB;
    int dstbpp;
    Uint32 dstR, dstG, dstB;
    // A set of AlphaNeed bits; the row fits if it contains the one need worked out for the pair.
    int alpha;
    GUX_BlitFunc func; /* null: the catch-all */
};

constexpr int kAnyAlpha = kNoAlpha | kSetAlpha | kCopyAlpha;

// The lookup routines write an opaque alpha byte and the source masks leave no room for alpha, so
// these rows accept whichever need arises. The final row with a null func ends the search and must
// stay last.
constexpr NormalEntry normal_blit_2[] = {
    { 0xF800, 0x7E0, 0x1F, 4, 0xFF0000, 0xFF00, 0xFF, kAnyAlpha, Blit_RGB565_32<RGB565_ARGB8888_LUT> },
    { 0xF800, 0x7E0, 0x1F, 4, 0xFF, 0xFF00, 0xFF0000, kAnyAlpha, Blit_RGB565_32<RGB565_ABGR8888_LUT> },
    { 0xF800, 0x7E0, 0x1F, 4, 0xFF000000, 0xFF0000, 0xFF00, kAnyAlpha, Blit_RGB565_32<RGB565_RGBA8888_LUT> },
    { 0xF800, 0x7E0, 0x1F, 4, 0xFF00, 0xFF0000, 0xFF000000, kAnyAlpha, Blit_RGB565_32<RGB565_BGRA8888_LUT> },
    { 0, 0, 0, 0, 0, 0, 0, kAnyAlpha, nullptr },
};
constexpr NormalEntry normal_blit_4[] = {
    { 0xFF0000, 0xFF00, 0xFF, 2, 0xF800, 0x7E0, 0x1F, kNoAlpha, Blit_RGB888_RGB16<true> },
    { 0xFF0000, 0xFF00, 0xFF, 2, 0x7C00, 0x3E0, 0x1F, kNoAlpha, Blit_RGB888_RGB16<false> },
    { 0, 0, 0, 0, 0, 0, 0, kAnyAlpha, nullptr },
};
// Sources of 1 or 3 bytes have no special routine, and the search ends at once.
constexpr NormalEntry normal_blit_other[] = {
    { 0, 0, 0, 0, 0, 0, 0, kAnyAlpha, nullptr },
};

inline bool MaskMatches(Uint32 table_mask, Uint32 mask)
{
    // Zero in the table is a wildcard; other masks must be equal.
    return table_mask == 0 || table_mask == mask;
}

} // namespace

// Handles unflagged and colour-keyed copies and returns null for other flags. An unflagged copy
// looks for a special routine first and then falls back to the general ones.
GUX_BlitFunc GUX_CalculateBlitN(GUX_Surface *surface)
{
    const GUX_BlitMap *map = surface->map;
    const GUX_PixelFormat *sf = surface->format;
    const GUX_PixelFormat *df = map->dst->format;
    const int sbpp = sf->BytesPerPixel, dbpp = df->BytesPerPixel;
    if (!GUX_BlitPackedPair(sf, df)) {
        return nullptr;
    }
    const int flags = map->info.flags & ~GUX_BLITFLAG_RLE_MASK;

    if (flags == 0) {
        if (df->BitsPerPixel == 8) {
            if (sbpp == 4 && sf->Rmask == 0xFF0000 && sf->Gmask == 0xFF00 && sf->Bmask == 0xFF) {
                return Blit_RGB888_index8;
            }
            return nto1[sbpp - 1];
        }
        // Exactly one bit: a destination without alpha needs nothing, one with alpha copies the
        // source's alpha if there is some, and otherwise gets the surface alpha.
        const int need = !df->Amask ? kNoAlpha : (sf->Amask ? kCopyAlpha : kSetAlpha);
        const NormalEntry *e = sbpp == 2 ? normal_blit_2 : sbpp == 4 ? normal_blit_4 : normal_blit_other;
        for (; e->func; ++e) {
            if (MaskMatches(e->srcR, sf->Rmask) && MaskMatches(e->srcG, sf->Gmask) && MaskMatches(e->srcB, sf->Bmask) &&
                e->dstbpp == dbpp && MaskMatches(e->dstR, df->Rmask) && MaskMatches(e->dstG, df->Gmask) &&
                MaskMatches(e->dstB, df->Bmask) && (e->alpha & need)) {
                return e->func;
            }
        }
        /* The catch-all. */
        if (sbpp == 4 && dbpp == 4 && sf->Rmask == df->Rmask && sf->Gmask == df->Gmask && sf->Bmask == df->Bmask) {
            if (need == kCopyAlpha) {
                // Equal colour masks do not imply equal alpha masks. If those differ, alpha has to
                // be unpacked and packed again, so the byte copy is ruled out.
                return sf->Amask == df->Amask ? Blit4to4CopyAlpha : ntn_copyalpha[3][3];
            }
            return Blit4to4MaskAlpha;
        }
        return need == kCopyAlpha ? ntn_copyalpha[sbpp - 1][dbpp - 1] : ntn[sbpp - 1][dbpp - 1];
    }

    if (flags == GUX_BLITFLAG_COLORKEY) {
        // Blit2to2Key stores source pixels unconverted, so two 2-byte formats are not enough; the
        // mapping must be an identity.
        if (sbpp == 2 && map->identity) {
            return Blit2to2Key;
        }
        if (dbpp == 1) {
            return nto1_key[sbpp - 1];
        }
        // Alpha is copied only if both sides have it. Otherwise the ntn_key routines write the
        // surface alpha, or nothing if the destination has no alpha.
        if (sf->Amask && df->Amask) {
            return ntn_keycopyalpha[sbpp - 1][dbpp - 1];
        }
        return ntn_key[sbpp - 1][dbpp - 1];
    }
    return nullptr;
}
