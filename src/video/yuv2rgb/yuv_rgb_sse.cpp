/* yuv_rgb_sse.cpp: the SSE2 YUV to RGB converters (x86-64): 32 pixels per step, same results as the plain forms. */
#include "GUX_internal.h"
#include "video/yuv2rgb/yuv_rgb_common.h"

#ifdef GUX_YUV_HAVE_SSE2

#include <emmintrin.h>

// Converts YUV images to packed RGB with SSE2, through one exported function per pairing of
// sampling and layout. Each enters Dispatch, which picks the matrix, gives small images to the
// plain loop and reads the chroma order from the pointers. ConvertSSE then takes 16 pixels at a
// time: Load widens samples to 16-bit lanes, Channel adds luma and chroma terms and narrows them,
// Store interleaves the bytes. ConvertRows finishes the columns and row left over, so both paths
// must round and clamp alike.
#define YUV_INLINE inline __attribute__((always_inline))

namespace yuv2rgb {
namespace {

/* 16 pixels of one row: luma as two vectors of 8 signed 16-bit lanes, chroma as one
   vector of 8 samples each (one per pixel pair). */
struct Samples
{
    __m128i y_lo, y_hi, u, v;
};

/* Chroma sits at a lower address than its partner when it comes first in the pair/group;
   luma of the packed groups is at odd bytes for UYVY. The loads start at the group (or
   pair) so that none reaches past the last sample the row holds. */
template <Sampling S, bool UFirst, bool YOdd>
YUV_INLINE Samples Load(const Uint8 *yrow, const Uint8 *urow, const Uint8 *vrow, Uint32 x)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo_bytes = _mm_set1_epi16(0x00FF);
    Samples s;
    if constexpr (S == Sampling::S420) {
        const __m128i yy = _mm_loadu_si128((const __m128i *)(yrow + x));
        s.y_lo = _mm_unpacklo_epi8(yy, zero);
        s.y_hi = _mm_unpackhi_epi8(yy, zero);
        // Only 8 chroma bytes are read, one per pixel pair; a 16-byte load could run past the end
        // of the plane.
        s.u = _mm_unpacklo_epi8(_mm_loadl_epi64((const __m128i *)(urow + x / 2)), zero);
        s.v = _mm_unpacklo_epi8(_mm_loadl_epi64((const __m128i *)(vrow + x / 2)), zero);
    } else if constexpr (S == Sampling::NV12) {
        const __m128i yy = _mm_loadu_si128((const __m128i *)(yrow + x));
        s.y_lo = _mm_unpacklo_epi8(yy, zero);
        s.y_hi = _mm_unpackhi_epi8(yy, zero);
        const Uint8 *base = UFirst ? urow : vrow;
        // Eight interleaved pairs serve 16 pixels, so the byte offset equals x. The low byte of
        // each 16-bit lane is the one first in memory.
        const __m128i c = _mm_loadu_si128((const __m128i *)(base + x));
        const __m128i first = _mm_and_si128(c, lo_bytes);
        const __m128i second = _mm_srli_epi16(c, 8);
        s.u = UFirst ? first : second;
        s.v = UFirst ? second : first;
    } else {
        // The lowest pointer is the start of the 4-byte group, whichever sample leads it. A group
        // holds two pixels, so 16 pixels are 32 bytes.
        const Uint8 *base = yrow < urow ? (yrow < vrow ? yrow : vrow) : (urow < vrow ? urow : vrow);
        const __m128i a = _mm_loadu_si128((const __m128i *)(base + (size_t)x * 2));
        const __m128i b = _mm_loadu_si128((const __m128i *)(base + (size_t)x * 2 + 16));
        s.y_lo = YOdd ? _mm_srli_epi16(a, 8) : _mm_and_si128(a, lo_bytes);
        s.y_hi = YOdd ? _mm_srli_epi16(b, 8) : _mm_and_si128(b, lo_bytes);
        const __m128i ca = YOdd ? _mm_and_si128(a, lo_bytes) : _mm_srli_epi16(a, 8);
        const __m128i cb = YOdd ? _mm_and_si128(b, lo_bytes) : _mm_srli_epi16(b, 8);
        const __m128i lo_words = _mm_set1_epi32(0x0000FFFF);
        // The two chroma kinds alternate in 16-bit lanes. Masking or shifting out the partner
        // leaves 0-255 in each 32-bit lane, which the signed pack narrows without saturating.
        const __m128i first = _mm_packs_epi32(_mm_and_si128(ca, lo_words), _mm_and_si128(cb, lo_words));
        const __m128i second = _mm_packs_epi32(_mm_srli_epi32(ca, 16), _mm_srli_epi32(cb, 16));
        s.u = UFirst ? first : second;
        s.v = UFirst ? second : first;
    }
    return s;
}

/* y' + offset fits 16 bits except above the top of the range, where the saturating add
   still lands above 255 after the shift: the clamp gives the same byte as 32-bit math. */
YUV_INLINE __m128i Channel(__m128i y_lo, __m128i y_hi, __m128i off)
{
    // Each offset is doubled because two neighbouring pixels share it. With BT.709, Y 255 and U
    // 255, blue is 17925 + 17145 = 35070, held at 32767; the shift gives 511 and the pack 255.
    const __m128i lo = _mm_srai_epi16(_mm_adds_epi16(y_lo, _mm_unpacklo_epi16(off, off)), 6);
    const __m128i hi = _mm_srai_epi16(_mm_adds_epi16(y_hi, _mm_unpackhi_epi16(off, off)), 6);
    return _mm_packus_epi16(lo, hi);
}

template <Layout L>
YUV_INLINE void Store(Uint8 *out, __m128i r, __m128i g, __m128i b)
{
    const __m128i ff = _mm_set1_epi8((char)0xFF);
    __m128i c0, c1, c2, c3; /* channels in memory order of one pixel */
    if constexpr (L == Layout::RGB565) {
        const __m128i zero = _mm_setzero_si128();
        // Masking keeps the dropped low bits of red and green out of the field below; blue loses
        // its own in the right shift. Red 200, green 100, blue 50 give 0xC800 | 0x0320 | 0x0006 =
        // 0xCB26.
        const __m128i mr = _mm_set1_epi16(0xF8), mg = _mm_set1_epi16(0xFC);
        for (int half = 0; half < 2; ++half) {
            const __m128i r16 = half ? _mm_unpackhi_epi8(r, zero) : _mm_unpacklo_epi8(r, zero);
            const __m128i g16 = half ? _mm_unpackhi_epi8(g, zero) : _mm_unpacklo_epi8(g, zero);
            const __m128i b16 = half ? _mm_unpackhi_epi8(b, zero) : _mm_unpacklo_epi8(b, zero);
            const __m128i v = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_and_si128(r16, mr), 8),
                                                        _mm_slli_epi16(_mm_and_si128(g16, mg), 3)),
                                           _mm_srli_epi16(b16, 3));
            _mm_storeu_si128((__m128i *)(out + half * 16), v);
        }
        return;
    } else if constexpr (L == Layout::RGB24) {
        // Three-byte pixels do not fit the unpack steps below, so the channels go through arrays,
        // aligned as _mm_store_si128 demands.
        alignas(16) Uint8 rr[16], gg[16], bb[16];
        _mm_store_si128((__m128i *)rr, r);
        _mm_store_si128((__m128i *)gg, g);
        _mm_store_si128((__m128i *)bb, b);
        for (int i = 0; i < 16; ++i) {
            out[i * 3] = rr[i];
            out[i * 3 + 1] = gg[i];
            out[i * 3 + 2] = bb[i];
        }
        return;
    } else if constexpr (L == Layout::RGBA) {
        // The layout name reads from the high byte of a 32-bit word, but x86-64 stores the low
        // byte first, so alpha leads in memory. The order must match the shifts in LayoutTraits.
        c0 = ff, c1 = b, c2 = g, c3 = r;
    } else if constexpr (L == Layout::BGRA) {
        c0 = ff, c1 = r, c2 = g, c3 = b;
    } else if constexpr (L == Layout::ARGB) {
        c0 = b, c1 = g, c2 = r, c3 = ff;
    } else {
        c0 = r, c1 = g, c2 = b, c3 = ff;
    }
    // The byte unpacks pair channels 0-1 and 2-3; the word unpacks join those pairs into whole
    // pixels, four per store, in order.
    const __m128i lo01 = _mm_unpacklo_epi8(c0, c1), lo23 = _mm_unpacklo_epi8(c2, c3);
    const __m128i hi01 = _mm_unpackhi_epi8(c0, c1), hi23 = _mm_unpackhi_epi8(c2, c3);
    _mm_storeu_si128((__m128i *)(out + 0), _mm_unpacklo_epi16(lo01, lo23));
    _mm_storeu_si128((__m128i *)(out + 16), _mm_unpackhi_epi16(lo01, lo23));
    _mm_storeu_si128((__m128i *)(out + 32), _mm_unpacklo_epi16(hi01, hi23));
    _mm_storeu_si128((__m128i *)(out + 48), _mm_unpackhi_epi16(hi01, hi23));
}

template <Sampling S, Layout L, bool UFirst, bool YOdd>
void ConvertSSE(Uint32 width, Uint32 height, const Uint8 *Y, const Uint8 *U, const Uint8 *V, Uint32 Y_stride,
                Uint32 UV_stride, Uint8 *RGB, Uint32 RGB_stride, const YUV2RGBParam &p)
{
    using ST = SamplingTraits<S>;
    constexpr int bytes = LayoutTraits<L>::bytes;
    const __m128i c128 = _mm_set1_epi16(128), yshift = _mm_set1_epi16(p.y_shift);
    const __m128i yf = _mm_set1_epi16(p.y_factor), vr = _mm_set1_epi16(p.v_r_factor);
    const __m128i ug = _mm_set1_epi16(p.u_g_factor), vg = _mm_set1_epi16(p.v_g_factor);
    const __m128i ub = _mm_set1_epi16(p.u_b_factor);
    // For 70 columns wv is 64. A multiple of 32 keeps the 16-pixel stores inside the row and gives
    // ConvertRows the even first column it requires.
    const Uint32 wv = width & ~31u;
    const Uint32 rows = height & ~1u; /* an odd last row goes to the plain loop */
    for (Uint32 y = 0; y < rows; ++y) {
        const Uint8 *yrow = Y + (size_t)y * Y_stride;
        const size_t crow = (size_t)(ST::row_chroma ? y : y / 2) * UV_stride;
        const Uint8 *urow = U + crow, *vrow = V + crow;
        Uint8 *out = RGB + (size_t)y * RGB_stride;
        for (Uint32 x = 0; x < wv; x += 16) {
            const Samples s = Load<S, UFirst, YOdd>(yrow, urow, vrow, x);
            const __m128i u = _mm_sub_epi16(s.u, c128), v = _mm_sub_epi16(s.v, c128);
            // The low 16 bits hold the whole product: the extremes are 135 * -128 = -17280 for
            // chroma and 75 * 239 = 17925 for luma. Larger factors in YUV2RGB could wrap here,
            // though not in the 32-bit plain loop.
            const __m128i r_off = _mm_mullo_epi16(v, vr);
            const __m128i g_off = _mm_add_epi16(_mm_mullo_epi16(u, ug), _mm_mullo_epi16(v, vg));
            const __m128i b_off = _mm_mullo_epi16(u, ub);
            const __m128i y_lo = _mm_mullo_epi16(_mm_sub_epi16(s.y_lo, yshift), yf);
            const __m128i y_hi = _mm_mullo_epi16(_mm_sub_epi16(s.y_hi, yshift), yf);
            Store<L>(out + (size_t)x * bytes, Channel(y_lo, y_hi, r_off), Channel(y_lo, y_hi, g_off),
                     Channel(y_lo, y_hi, b_off));
        }
    }
    // The right-hand strip comes first, then the odd last row at full width; either range may be
    // empty. At 70 x 5 that is columns 64-69 of rows 0-3, then row 4.
    ConvertRows<S, L>(wv, width, 0, rows, Y, U, V, Y_stride, UV_stride, RGB, RGB_stride, p);
    ConvertRows<S, L>(0, width, rows, height, Y, U, V, Y_stride, UV_stride, RGB, RGB_stride, p);
}

template <Sampling S, Layout L>
void Dispatch(YUV_RGB_ARGS)
{
    const YUV2RGBParam &p = YUV2RGB[yuv_type];
    // Below 32 columns or 2 rows the vector loop would have nothing to do.
    if (width < 32 || height < 2) {
        ConvertRows<S, L>(0, width, 0, height, Y, U, V, Y_stride, UV_stride, RGB, RGB_stride, p);
        return;
    }
    // Address order tells which chroma sample leads an interleaved pair or group; the planar Load
    // reads neither flag. Groups ordered U Y V Y set both flags, Y U Y V only ufirst.
    const bool ufirst = U < V;
    const bool yodd = S == Sampling::S422 && Y > U;
    // The flags are template arguments, so the variant is chosen once per image.
    if (ufirst) {
        (yodd ? ConvertSSE<S, L, true, true> : ConvertSSE<S, L, true, false>)(width, height, Y, U, V, Y_stride,
                                                                            UV_stride, RGB, RGB_stride, p);
    } else {
        (yodd ? ConvertSSE<S, L, false, true> : ConvertSSE<S, L, false, false>)(width, height, Y, U, V, Y_stride,
                                                                              UV_stride, RGB, RGB_stride, p);
    }
}

} // namespace
} // namespace yuv2rgb

#define YUV_RGB_DEFINE_SSE(sampling, layout, S, L)                                                             \
    void sampling##_##layout##_sseu(YUV_RGB_ARGS)                                                              \
    {                                                                                                          \
        yuv2rgb::Dispatch<yuv2rgb::Sampling::S, yuv2rgb::Layout::L>(width, height, Y, U, V, Y_stride, UV_stride, \
                                                                    RGB, RGB_stride, yuv_type);               \
    }

#define YUV_RGB_DEFINE_SSE_LAYOUTS(sampling, S)        \
    YUV_RGB_DEFINE_SSE(sampling, rgb565, S, RGB565)    \
    YUV_RGB_DEFINE_SSE(sampling, rgb24, S, RGB24)      \
    YUV_RGB_DEFINE_SSE(sampling, rgba, S, RGBA)        \
    YUV_RGB_DEFINE_SSE(sampling, bgra, S, BGRA)        \
    YUV_RGB_DEFINE_SSE(sampling, argb, S, ARGB)        \
    YUV_RGB_DEFINE_SSE(sampling, abgr, S, ABGR)

YUV_RGB_DEFINE_SSE_LAYOUTS(yuv420, S420)
YUV_RGB_DEFINE_SSE_LAYOUTS(yuv422, S422)
YUV_RGB_DEFINE_SSE_LAYOUTS(yuvnv12, NV12)

#endif /* GUX_YUV_HAVE_SSE2 */
