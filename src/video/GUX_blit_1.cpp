/* GUX_blit_1.cpp: blits from 8-bit indexed sources through the mapping's translation table, plain, colour-keyed and blended with the surface alpha. */
#include "GUX_internal.h"
#include "video/GUX_blit.h"

namespace {

// Passed as a template argument, so tests on it are settled at compile time. Keyed copies still
// store through the table, while the two alpha modes blend the palette colour and do not read the
// table.
enum Mode { kPlain, kKey, kAlpha, kAlphaKey };

// Table entries are Dbpp bytes wide, except that 3-byte destinations use 4-byte entries and write
// the first three bytes: index 5 reads table bytes 20 to 22. A null table is accepted for 1-byte
// destinations alone, where the index itself is stored.
template <int Dbpp>
GUX_BLIT_INLINE void StoreEntry(Uint8 *d, const Uint8 *table, unsigned index)
{
    if constexpr (Dbpp == 1) {
        *d = table ? table[index] : (Uint8)index;
    } else if constexpr (Dbpp == 3) {
        const Uint8 *e = table + 4 * index;
        d[0] = e[0];
        d[1] = e[1];
        d[2] = e[2];
    } else {
        __builtin_memcpy(d, table + Dbpp * index, Dbpp);
    }
}

template <int Dbpp, Mode M>
void GUXCALL Blit1to(GUX_BlitInfo *info)
{
    const int width = info->dst_w;
    const Uint8 *table = info->table;
    const Uint32 key = info->colorkey;
    const GUX_PixelFormat *df = info->dst_fmt;
    const GUX_Palette *pal = info->src_fmt->palette;
    const unsigned A = info->a;
    const Uint8 *src = info->src;
    Uint8 *dst = info->dst;

    for (int row = 0; row < info->dst_h; ++row, src += info->src_pitch, dst += info->dst_pitch) {
        const Uint8 *s = src;
        Uint8 *d = dst;
        if constexpr (M == kPlain) {
            /* Eight at a time, then the rest. */
            int x = 0;
            for (; x + 8 <= width; x += 8, s += 8, d += 8 * Dbpp) {
                StoreEntry<Dbpp>(d + 0 * Dbpp, table, s[0]);
                StoreEntry<Dbpp>(d + 1 * Dbpp, table, s[1]);
                StoreEntry<Dbpp>(d + 2 * Dbpp, table, s[2]);
                StoreEntry<Dbpp>(d + 3 * Dbpp, table, s[3]);
                StoreEntry<Dbpp>(d + 4 * Dbpp, table, s[4]);
                StoreEntry<Dbpp>(d + 5 * Dbpp, table, s[5]);
                StoreEntry<Dbpp>(d + 6 * Dbpp, table, s[6]);
                StoreEntry<Dbpp>(d + 7 * Dbpp, table, s[7]);
            }
            for (; x < width; ++x, ++s, d += Dbpp) {
                StoreEntry<Dbpp>(d, table, *s);
            }
        } else {
            for (int x = 0; x < width; ++x, ++s, d += Dbpp) {
                const unsigned index = *s;
                if constexpr (M == kKey || M == kAlphaKey) {
                    // The key is a source index, so it is compared before the table or palette is
                    // consulted.
                    if (index == key) {
                        continue;
                    }
                }
                if constexpr (M == kKey) {
                    StoreEntry<Dbpp>(d, table, index);
                } else {
                    /* A palette may be shorter than the indices its pixels hold. */
                    GUX_Color c = { 0, 0, 0, 255 };
                    // A missing palette, or an index at or past ncolors, leaves opaque black. c.a
                    // is not used, as the blend strength is A.
                    if (pal && (int)index < pal->ncolors) {
                        c = pal->colors[index];
                    }
                    GUX_BlendInto(d, df, c.r, c.g, c.b, A);
                }
            }
        }
    }
}

constexpr GUX_BlitFunc one_blit[] = { Blit1to<1, kPlain>, Blit1to<2, kPlain>, Blit1to<3, kPlain>, Blit1to<4, kPlain> };
constexpr GUX_BlitFunc one_blitkey[] = { Blit1to<1, kKey>, Blit1to<2, kKey>, Blit1to<3, kKey>, Blit1to<4, kKey> };
// Slot 0 is null because the blend modes have no 1-byte routine here, so an 8-bit destination gets
// null whether or not it is indexed.
constexpr GUX_BlitFunc one_alpha[] = { nullptr, Blit1to<2, kAlpha>, Blit1to<3, kAlpha>, Blit1to<4, kAlpha> };
constexpr GUX_BlitFunc one_alphakey[] = { nullptr, Blit1to<2, kAlphaKey>, Blit1to<3, kAlphaKey>, Blit1to<4, kAlphaKey> };

} // namespace

// Returns null when no routine here fits the destination depth or the flags.
GUX_BlitFunc GUX_CalculateBlit1(GUX_Surface *surface)
{
    const GUX_BlitMap *map = surface->map;
    const GUX_PixelFormat *df = map->dst->format;
    if (df->BitsPerPixel < 8) {
        return nullptr;
    }
    const int which = df->BytesPerPixel - 1;
    if (which < 0 || which > 3) {
        return nullptr;
    }
    /* Multi-byte copies index the Map1toN table, which a mapping to such a destination
       always has. */
    if (which > 0 && !map->info.table && (map->info.flags & (GUX_BLITFLAG_BLEND)) == 0) {
        // Blended blits are let through without a table, since they take their colours from the
        // palette.
        return nullptr;
    }
    // The remaining flags must match a case exactly, so modulated alpha without blending, or an
    // extra flag, yields null.
    switch (map->info.flags & ~GUX_BLITFLAG_RLE_MASK) {
    case 0:
        return one_blit[which];
    case GUX_BLITFLAG_COLORKEY:
        return one_blitkey[which];
    case GUX_BLITFLAG_MODULATE_ALPHA | GUX_BLITFLAG_BLEND:
        return GUX_ISPIXELFORMAT_INDEXED(df->format) ? nullptr : one_alpha[which];
    case GUX_BLITFLAG_MODULATE_ALPHA | GUX_BLITFLAG_BLEND | GUX_BLITFLAG_COLORKEY:
        return GUX_ISPIXELFORMAT_INDEXED(df->format) ? nullptr : one_alphakey[which];
    default:
        return nullptr;
    }
}
