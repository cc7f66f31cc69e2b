/* yuv_rgb_common.h: the plain YUV to RGB loop as a template over chroma sampling and destination layout. */
#ifndef yuv_rgb_common_h_
#define yuv_rgb_common_h_

#include "video/yuv2rgb/yuv_rgb.h"

namespace yuv2rgb {

enum class Sampling { S420, S422, NV12 };
enum class Layout { RGB565, RGB24, RGBA, BGRA, ARGB, ABGR };

/* Byte distance between luma samples, between chroma samples of one plane, and whether each
   row has chroma of its own (packed) or shares it with the next row (4:2:0). */
template <Sampling S>
struct SamplingTraits;
template <>
struct SamplingTraits<Sampling::S420> { static constexpr int y_step = 1, uv_step = 1; static constexpr bool row_chroma = false; };
template <>
struct SamplingTraits<Sampling::NV12> { static constexpr int y_step = 1, uv_step = 2; static constexpr bool row_chroma = false; };
template <>
struct SamplingTraits<Sampling::S422> { static constexpr int y_step = 2, uv_step = 4; static constexpr bool row_chroma = true; };

template <Layout L>
struct LayoutTraits;
template <>
struct LayoutTraits<Layout::RGB565>
{
    static constexpr int bytes = 2;
    static void Put(Uint8 *p, Uint32 r, Uint32 g, Uint32 b)
    {
        const Uint16 v = (Uint16)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        __builtin_memcpy(p, &v, 2);
    }
};
template <>
struct LayoutTraits<Layout::RGB24>
{
    static constexpr int bytes = 3;
    static void Put(Uint8 *p, Uint32 r, Uint32 g, Uint32 b)
    {
        p[0] = (Uint8)r;
        p[1] = (Uint8)g;
        p[2] = (Uint8)b;
    }
};
template <int RS, int GS, int BS, int AS>
struct Word32
{
    static constexpr int bytes = 4;
    static void Put(Uint8 *p, Uint32 r, Uint32 g, Uint32 b)
    {
        const Uint32 v = (r << RS) | (g << GS) | (b << BS) | (0xFFu << AS);
        __builtin_memcpy(p, &v, 4);
    }
};
template <>
struct LayoutTraits<Layout::RGBA> : Word32<24, 16, 8, 0> {};
template <>
struct LayoutTraits<Layout::BGRA> : Word32<8, 16, 24, 0> {};
template <>
struct LayoutTraits<Layout::ARGB> : Word32<16, 8, 0, 24> {};
template <>
struct LayoutTraits<Layout::ABGR> : Word32<0, 8, 16, 24> {};

/* Converts columns [x0, x1) of rows [y0, y1); x0 is even so that pixel pairs line up with
   their chroma. An odd last column uses the chroma of its pair, an odd last row the chroma
   row it falls in. */
template <Sampling S, Layout L>
void ConvertRows(Uint32 x0, Uint32 x1, Uint32 y0, Uint32 y1, const Uint8 *Y, const Uint8 *U, const Uint8 *V,
                 Uint32 Y_stride, Uint32 UV_stride, Uint8 *RGB, Uint32 RGB_stride, const YUV2RGBParam &p)
{
    using ST = SamplingTraits<S>;
    using LT = LayoutTraits<L>;
    const int y_shift = p.y_shift, y_factor = p.y_factor;
    for (Uint32 y = y0; y < y1; ++y) {
        const Uint8 *yrow = Y + (size_t)y * Y_stride;
        const size_t crow = (size_t)(ST::row_chroma ? y : y / 2) * UV_stride;
        const Uint8 *urow = U + crow;
        const Uint8 *vrow = V + crow;
        Uint8 *out = RGB + (size_t)y * RGB_stride + (size_t)x0 * LT::bytes;
        for (Uint32 x = x0; x < x1; x += 2) {
            const size_t c = (size_t)(x / 2) * ST::uv_step;
            const Sint32 u = (Sint32)urow[c] - 128;
            const Sint32 v = (Sint32)vrow[c] - 128;
            const Sint32 r_off = p.v_r_factor * v;
            const Sint32 g_off = p.u_g_factor * u + p.v_g_factor * v;
            const Sint32 b_off = p.u_b_factor * u;
            Sint32 yy = y_factor * ((Sint32)yrow[(size_t)x * ST::y_step] - y_shift);
            LT::Put(out, clampU8(yy + r_off), clampU8(yy + g_off), clampU8(yy + b_off));
            out += LT::bytes;
            if (x + 1 < x1) {
                yy = y_factor * ((Sint32)yrow[(size_t)(x + 1) * ST::y_step] - y_shift);
                LT::Put(out, clampU8(yy + r_off), clampU8(yy + g_off), clampU8(yy + b_off));
                out += LT::bytes;
            }
        }
    }
}

} // namespace yuv2rgb

#endif /* yuv_rgb_common_h_ */
