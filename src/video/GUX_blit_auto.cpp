/* GUX_blit_auto.cpp: the generated 32-bit converters: one template over source format, destination format, modulation, blending and scaling. */
#include "GUX_internal.h"
#include "video/GUX_blit.h"

namespace {

/* Bit positions of the channels in a 32-bit pixel; A < 0 means no alpha channel. */
struct Layout
{
    int R, G, B, A;
};
constexpr Layout kRGB888 = { 16, 8, 0, -1 };
constexpr Layout kBGR888 = { 0, 8, 16, -1 };
constexpr Layout kARGB8888 = { 16, 8, 0, 24 };
constexpr Layout kRGBA8888 = { 24, 16, 8, 0 };
constexpr Layout kABGR8888 = { 0, 8, 16, 24 };
constexpr Layout kBGRA8888 = { 8, 16, 24, 0 };

/* Which steps a routine contains; inside, each step still looks at the flags actually set,
   so Modulate_Blend serves a blit that only blends. */
enum Variant : unsigned { kModulate = 1, kBlend = 2, kScale = 4 };

template <Layout S, Layout D, int Flags>
GUX_BLIT_INLINE void ConvertPixel(const Uint8 *src, Uint8 *dst, const GUX_Modulation &m)
{
    Uint32 sp, dp = 0;
    __builtin_memcpy(&sp, src, 4);
    unsigned s[4] = { (sp >> S.R) & 0xFF, (sp >> S.G) & 0xFF, (sp >> S.B) & 0xFF,
                      S.A >= 0 ? (sp >> (S.A & 31)) & 0xFF : 255u };
    unsigned d[4] = { 0, 0, 0, 0 };
    if constexpr ((Flags & GUX_BLITFLAG_BLEND_MASK) != 0) {
        __builtin_memcpy(&dp, dst, 4);
        d[0] = (dp >> D.R) & 0xFF;
        d[1] = (dp >> D.G) & 0xFF;
        d[2] = (dp >> D.B) & 0xFF;
        d[3] = D.A >= 0 ? (dp >> (D.A & 31)) & 0xFF : 255u;
    }
    GUX_BlendPixelT<Flags>(m, s, d);
    dp = (d[0] << D.R) | (d[1] << D.G) | (d[2] << D.B);
    if constexpr (D.A >= 0) {
        dp |= d[3] << (D.A & 31);
    }
    __builtin_memcpy(dst, &dp, 4);
}

/* A 1:1 row. Rows that do not overlap (every blit between two surfaces) go through the
   restrict-qualified copy, which the compiler may vectorise; overlapping rows of a self-blit
   keep the plain pixel order. */
template <Layout S, Layout D, int Flags>
void RowDistinct(const Uint8 *__restrict src, Uint8 *__restrict dst, int n, GUX_Modulation m)
{
    for (int i = 0; i < n; ++i) {
        ConvertPixel<S, D, Flags>(src + 4 * i, dst + 4 * i, m);
    }
}

template <Layout S, Layout D, int Flags>
void RowInOrder(const Uint8 *src, Uint8 *dst, int n, GUX_Modulation m)
{
    for (int i = 0; i < n; ++i) {
        ConvertPixel<S, D, Flags>(src + 4 * i, dst + 4 * i, m);
    }
}

template <Layout S, Layout D, int Flags, bool Scaled>
void BlitAutoLoop(GUX_BlitInfo *info)
{
    const GUX_Modulation mod = GUX_GetModulation(info);
    const int dst_w = info->dst_w, dst_h = info->dst_h;
    const int src_pitch = info->src_pitch, dst_pitch = info->dst_pitch;
    const Uint8 *src_base = info->src;
    Uint8 *dst_row = info->dst;

    if constexpr (!Scaled) {
        for (int row = 0; row < dst_h; ++row, dst_row += dst_pitch) {
            const Uint8 *src_row = src_base + (ptrdiff_t)row * src_pitch;
            const size_t bytes = (size_t)dst_w * 4;
            if (src_row + bytes <= dst_row || dst_row + bytes <= src_row) {
                RowDistinct<S, D, Flags>(src_row, dst_row, dst_w, mod);
            } else {
                RowInOrder<S, D, Flags>(src_row, dst_row, dst_w, mod);
            }
        }
        return;
    }

    const Sint64 incy = GUX_BlitStep(info->src_h, dst_h);
    const Sint64 incx = GUX_BlitStep(info->src_w, dst_w);
    Sint64 posy = 0;
    Sint64 srcy = 0;
    for (int row = 0; row < dst_h; ++row, dst_row += dst_pitch) {
        while (posy >= 0x10000) {
            ++srcy;
            posy -= 0x10000;
        }
        const Uint8 *src_row = src_base + (ptrdiff_t)(srcy * src_pitch);
        const Uint8 *src = src_row;
        Sint64 srcx = -1;
        Sint64 posx = 0x10000;
        Uint8 *dst = dst_row;
        for (int col = 0; col < dst_w; ++col, dst += 4, posx += incx) {
            if (posx >= 0x10000) {
                while (posx >= 0x10000) {
                    ++srcx;
                    posx -= 0x10000;
                }
                src = src_row + (ptrdiff_t)(srcx * 4);
            }
            ConvertPixel<S, D, Flags>(src, dst, mod);
        }
        posy += incy;
    }
}

template <Layout S, Layout D, unsigned V>
void GUXCALL BlitAuto(GUX_BlitInfo *info)
{
    constexpr int kSteps = ((V & kModulate) ? GUX_BLITFLAG_MODULATE_MASK : 0) |
                           ((V & kBlend) ? GUX_BLITFLAG_BLEND_MASK : 0);
    GUX_DispatchBlendFlags(info->flags & kSteps, [info]<int F>() {
        if constexpr ((F & ~kSteps) == 0) {
            if constexpr ((V & kScale) != 0) {
                /* A scaling routine may be handed an unscaled copy (it is the first entry
                   for its pair); 1:1 stepping visits the same pixels as the straight loop. */
                if (info->src_w != info->dst_w || info->src_h != info->dst_h) {
                    BlitAutoLoop<S, D, F, true>(info);
                    return;
                }
            }
            BlitAutoLoop<S, D, F, false>(info);
        }
    });
}

} // namespace

#define GUX_AUTO_ENTRY(SN, DN, V, F) \
    { GUX_PIXELFORMAT_##SN, GUX_PIXELFORMAT_##DN, F, 0, BlitAuto<k##SN, k##DN, V> }
/* Variants in the order Scale, Blend, Blend_Scale, Modulate, Modulate_Scale,
   Modulate_Blend, Modulate_Blend_Scale. */
#define GUX_AUTO_PAIR(SN, DN) \
    GUX_AUTO_ENTRY(SN, DN, kScale, 0x200), \
    GUX_AUTO_ENTRY(SN, DN, kBlend, 0x70), \
    GUX_AUTO_ENTRY(SN, DN, kBlend | kScale, 0x270), \
    GUX_AUTO_ENTRY(SN, DN, kModulate, 0x3), \
    GUX_AUTO_ENTRY(SN, DN, kModulate | kScale, 0x203), \
    GUX_AUTO_ENTRY(SN, DN, kModulate | kBlend, 0x73), \
    GUX_AUTO_ENTRY(SN, DN, kModulate | kBlend | kScale, 0x273)
#define GUX_AUTO_SOURCE(SN) \
    GUX_AUTO_PAIR(SN, RGB888), GUX_AUTO_PAIR(SN, BGR888), GUX_AUTO_PAIR(SN, ARGB8888)

const GUX_BlitFuncEntry GUX_GeneratedBlitFuncTable[] = {
    GUX_AUTO_SOURCE(RGB888),
    GUX_AUTO_SOURCE(BGR888),
    GUX_AUTO_SOURCE(ARGB8888),
    GUX_AUTO_SOURCE(RGBA8888),
    GUX_AUTO_SOURCE(ABGR8888),
    GUX_AUTO_SOURCE(BGRA8888),
    { 0, 0, 0, 0, nullptr }
};
static_assert(GUX_arraysize(GUX_GeneratedBlitFuncTable) == 127, "6 sources x 3 destinations x 7 variants");
