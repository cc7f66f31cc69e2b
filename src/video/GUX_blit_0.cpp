/* GUX_blit_0.cpp: blits from 1-bit indexed sources: plain, colour-keyed and blended with the surface alpha. */
#include "GUX_internal.h"
#include "video/GUX_blit.h"

namespace {

enum Mode { kPlain, kKey, kAlpha, kAlphaKey };

/* Bits are read most significant first (least significant first for the LSB formats);
   a row starts at bit info->src_bit of its first byte and reads only the bytes that hold
   its pixels. */
template <int Dbpp, Mode M, bool Lsb>
void GUXCALL BlitBto(GUX_BlitInfo *info)
{
    const int width = info->dst_w;
    const Uint8 *table = info->table;
    const Uint32 key = info->colorkey;
    const GUX_PixelFormat *sf = info->src_fmt;
    const GUX_PixelFormat *df = info->dst_fmt;
    const unsigned A = info->a;
    const Uint8 *src_row = info->src;
    Uint8 *dst = info->dst;

    for (int row = 0; row < info->dst_h; ++row, src_row += info->src_pitch, dst += info->dst_pitch) {
        int bit = info->src_bit;
        const Uint8 *s = src_row;
        unsigned byte = Lsb ? (unsigned)*s >> bit : (unsigned)*s << bit;
        Uint8 *d = dst;
        for (int x = 0; x < width; ++x, d += Dbpp) {
            if (bit == 8) {
                byte = *++s;
                bit = 0;
            }
            unsigned b;
            if constexpr (Lsb) {
                b = byte & 1;
                byte >>= 1;
            } else {
                b = (byte >> 7) & 1;
                byte <<= 1;
            }
            ++bit;
            if constexpr (M == kKey || M == kAlphaKey) {
                if (b == key) {
                    continue;
                }
            }
            if constexpr (M == kAlpha || M == kAlphaKey) {
                const GUX_Palette *pal = sf->palette;
                GUX_Color c = { 0, 0, 0, 255 };
                if (pal && (int)b < pal->ncolors) {
                    c = pal->colors[b];
                }
                GUX_BlendInto(d, df, c.r, c.g, c.b, A);
            } else if constexpr (Dbpp == 1) {
                *d = table ? table[b] : (Uint8)b;
            } else if constexpr (Dbpp == 3) {
                GUX_memcpy(d, table + 4 * b, 3);
            } else {
                GUX_memcpy(d, table + Dbpp * b, Dbpp);
            }
        }
    }
}

/* [bit order][destination bytes - 1] */
#define GUX_BY_DST(M) \
    { { BlitBto<1, M, false>, BlitBto<2, M, false>, BlitBto<3, M, false>, BlitBto<4, M, false> }, \
      { BlitBto<1, M, true>, BlitBto<2, M, true>, BlitBto<3, M, true>, BlitBto<4, M, true> } }
constexpr GUX_BlitFunc bitmap_blit[2][4] = GUX_BY_DST(kPlain);
constexpr GUX_BlitFunc colorkey_blit[2][4] = GUX_BY_DST(kKey);
constexpr GUX_BlitFunc alpha_blit[2][4] = GUX_BY_DST(kAlpha);
constexpr GUX_BlitFunc alphakey_blit[2][4] = GUX_BY_DST(kAlphaKey);
#undef GUX_BY_DST

} // namespace

GUX_BlitFunc GUX_CalculateBlit0(GUX_Surface *surface)
{
    const GUX_BlitMap *map = surface->map;
    const GUX_PixelFormat *df = map->dst->format;
    if (surface->format->BitsPerPixel != 1 || df->BitsPerPixel < 8) {
        return nullptr;
    }
    const int which = df->BytesPerPixel - 1;
    if (which < 0 || which > 3) {
        return nullptr;
    }
    const int lsb = GUX_PIXELORDER(surface->format->format) == GUX_BITMAPORDER_4321 ? 1 : 0;
    /* Plain and keyed copies go through the translation table; without one (a 1-byte
       non-indexed destination would need it) only the 1-byte copy stores the bit itself. */
    const bool has_table = map->info.table != nullptr;
    switch (map->info.flags & ~GUX_BLITFLAG_RLE_MASK) {
    case 0:
        return (has_table || which == 0) ? bitmap_blit[lsb][which] : nullptr;
    case GUX_BLITFLAG_COLORKEY:
        return (has_table || which == 0) ? colorkey_blit[lsb][which] : nullptr;
    case GUX_BLITFLAG_MODULATE_ALPHA | GUX_BLITFLAG_BLEND:
        return (which == 0 || GUX_ISPIXELFORMAT_INDEXED(df->format)) ? nullptr : alpha_blit[lsb][which];
    case GUX_BLITFLAG_MODULATE_ALPHA | GUX_BLITFLAG_BLEND | GUX_BLITFLAG_COLORKEY:
        return (which == 0 || GUX_ISPIXELFORMAT_INDEXED(df->format)) ? nullptr : alphakey_blit[lsb][which];
    default:
        return nullptr;
    }
}
