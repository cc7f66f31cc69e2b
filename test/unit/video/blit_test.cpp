// Blit selection and the general blitters: every common format pair and flag combination against Blit_Slow, self-blits, refusals.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "GUX.h"
#include "video/GUX_blit.h"

namespace {

// Used both as sources and as destinations, which gives 144 pairs; the formats take 2, 3 or 4
// bytes per pixel.
const Uint32 kCommonFormats[] = {
    GUX_PIXELFORMAT_RGB565,   GUX_PIXELFORMAT_RGB555,   GUX_PIXELFORMAT_ARGB1555, GUX_PIXELFORMAT_ARGB4444,
    GUX_PIXELFORMAT_RGB24,    GUX_PIXELFORMAT_BGR24,    GUX_PIXELFORMAT_RGB888,   GUX_PIXELFORMAT_BGR888,
    GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_RGBA8888, GUX_PIXELFORMAT_ABGR8888, GUX_PIXELFORMAT_BGRA8888,
};

// Random colours stored through MapRGBA, so bits outside the channels stay clear (an identity
// copy moves those bits as they are, the general routine rebuilds the pixel).
void FillRandom(GUX_Surface *s, std::mt19937 &rng)
{
    for (int y = 0; y < s->h; ++y) {
        Uint8 *row = (Uint8 *)s->pixels + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            // One 32-bit draw feeds the four channels: the low byte is red, then green, blue and,
            // on top, alpha.
            const Uint32 v = rng();
            const Uint32 p = GUX_MapRGBA(s->format, (Uint8)v, (Uint8)(v >> 8), (Uint8)(v >> 16), (Uint8)(v >> 24));
            // Copies the low BytesPerPixel bytes of p, which come first in memory on a
            // little-endian machine. A 3-byte format must not write four bytes, or the last pixel
            // could run past its row.
            memcpy(row + x * s->format->BytesPerPixel, &p, s->format->BytesPerPixel);
        }
    }
}

// Blit_Slow run directly over a copy of the destination, with the source's settings.
std::vector<Uint8> Reference(GUX_Surface *src, GUX_Surface *dst, int flags)
{
    // The copy spans the full pitch, so the later comparison also notices a write into the row
    // padding. It has to be taken before the blit under test changes dst.
    std::vector<Uint8> out((Uint8 *)dst->pixels, (Uint8 *)dst->pixels + (size_t)dst->pitch * dst->h);
    GUX_BlitInfo info = {};
    info.src = (Uint8 *)src->pixels;
    info.src_w = src->w;
    info.src_h = src->h;
    info.src_pitch = src->pitch;
    // Bytes from the end of one row's pixels to the start of the next: 7 RGB24 pixels take 21
    // bytes, so a pitch of 24 leaves a skip of 3.
    info.src_skip = src->pitch - src->w * src->format->BytesPerPixel;
    info.dst = out.data();
    info.dst_w = dst->w;
    info.dst_h = dst->h;
    info.dst_pitch = dst->pitch;
    info.dst_skip = dst->pitch - dst->w * dst->format->BytesPerPixel;
    info.src_fmt = src->format;
    info.dst_fmt = dst->format;
    info.flags = flags;
    // The key and the modulation values are read from the source's map, so the surface setters
    // must have run before this function is called.
    info.colorkey = src->map->info.colorkey;
    info.r = src->map->info.r;
    info.g = src->map->info.g;
    info.b = src->map->info.b;
    info.a = src->map->info.a;
    GUX_Blit_Slow(&info);
    return out;
}

// Tells whether the routine recorded in map->data is one that must match Blit_Slow bit for bit.
// Anything not found here counts as a specialised routine.
bool IsGeneralRoutine(void *routine)
{
    if (routine == (void *)GUX_Blit_Slow || routine == (void *)GUX_BlitCopy) {
        return true;
    }
    // The table has no stored length; an entry with a null func ends it.
    for (const GUX_BlitFuncEntry *e = GUX_GeneratedBlitFuncTable; e->func; ++e) {
        if (routine == (void *)e->func) {
            return true;
        }
    }
    return false;
}

TEST(BlitTest, EveryPairAndFlagCombinationMatchesBlitSlow)
{
    // A fixed seed makes the pixels the same on each run, so the pair and combo printed by a
    // failure are enough to reproduce it.
    std::mt19937 rng(1234);
    const GUX_BlendMode blends[] = { GUX_BLENDMODE_NONE, GUX_BLENDMODE_BLEND, GUX_BLENDMODE_ADD, GUX_BLENDMODE_MOD };
    for (Uint32 sf : kCommonFormats) {
        for (Uint32 df : kCommonFormats) {
            for (int combo = 0; combo < 64; ++combo) {
                // The low four bits of combo are switches and the next two index blends. Combo 45
                // is 101101 in binary: colour modulation, colour key and scaling on, alpha
                // modulation off, and blends[2], which is ADD.
                const bool modcolor = combo & 1, modalpha = combo & 2, key = combo & 4, scaled = combo & 8;
                const GUX_BlendMode blend = blends[(combo >> 4) & 3];
                SCOPED_TRACE(testing::Message() << GUX_GetPixelFormatName(sf) << " -> " << GUX_GetPixelFormatName(df)
                                                << " combo " << combo);
                GUX_Surface *src = GUX_CreateRGBSurfaceWithFormat(0, 7, 5, 0, sf);
                GUX_Surface *dst = GUX_CreateRGBSurfaceWithFormat(0, scaled ? 11 : 7, scaled ? 9 : 5, 0, df);
                ASSERT_NE(src, nullptr);
                ASSERT_NE(dst, nullptr);
                FillRandom(src, rng);
                FillRandom(dst, rng);
                GUX_SetSurfaceBlendMode(src, blend);
                if (modcolor) {
                    GUX_SetSurfaceColorMod(src, 200, 100, 30);
                }
                if (modalpha) {
                    GUX_SetSurfaceAlphaMod(src, 77);
                }
                if (key) {
                    // Zeroed first because 2- and 3-byte formats fill just the low bytes of k. The
                    // key is the pixel at x 2, y 1, so at least one source pixel is certain to
                    // match it.
                    Uint32 k = 0;
                    memcpy(&k, (Uint8 *)src->pixels + src->pitch + 2 * src->format->BytesPerPixel,
                           src->format->BytesPerPixel);
                    GUX_SetColorKey(src, 1, k);
                }
                // Scaling is not a setting of the surface, so its flag is added here by hand; the
                // RLE bits are masked out of what the reference routine gets.
                const int flags = (src->map->info.flags & ~GUX_BLITFLAG_RLE_MASK) | (scaled ? GUX_BLITFLAG_NEAREST : 0);
                // Must come before the blit, since the reference starts from the destination's
                // untouched pixels.
                const std::vector<Uint8> expect = Reference(src, dst, flags);
                GUX_Rect srect = { 0, 0, src->w, src->h }, drect = { 0, 0, dst->w, dst->h };
                const int rc = scaled ? GUX_LowerBlitScaled(src, &srect, dst, &drect) : GUX_LowerBlit(src, &srect, dst, &drect);
                ASSERT_EQ(rc, 0) << GUX_GetError();
                // The specialised blends and the 565 expansion have their own rounding (see
                // blit_families_test.cpp); every other routine must agree with Blit_Slow.
                const int plain = flags & ~GUX_BLITFLAG_COLORKEY;
                // Read after the blit, when map->data names the routine that was chosen. An
                // unscaled, unblended RGB565 to RGB24 copy is still compared, because the 565
                // exception covers 4-byte destinations without a key.
                const bool own_rounding = !IsGeneralRoutine(src->map->data) &&
                                          (plain != 0 || (sf == GUX_PIXELFORMAT_RGB565 && GUX_BYTESPERPIXEL(df) == 4 && !key));
                if (!own_rounding) {
                    ASSERT_EQ(memcmp(dst->pixels, expect.data(), expect.size()), 0);
                }
                GUX_FreeSurface(src);
                GUX_FreeSurface(dst);
            }
        }
    }
}

TEST(BlitTest, DivisionBy255IsExactForChannelProducts)
{
    // Both the general and the generated routines divide this way: one wrong quotient
    // would pass the comparison between them.
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned b = 0; b < 256; ++b) {
            // The quotient is truncated, not rounded: 77 * 200 is 15400, and 15400 / 255 is 60.39,
            // so 60 is expected. The loops cover all 65536 products of two bytes.
            ASSERT_EQ(GUX_Div255(a * b), a * b / 255) << a << " * " << b;
        }
    }
}

TEST(BlitTest, GeneratedTableCoversItsPairsWithoutCpuFeatures)
{
    const Uint32 sources[] = { GUX_PIXELFORMAT_RGB888, GUX_PIXELFORMAT_BGR888, GUX_PIXELFORMAT_ARGB8888,
                               GUX_PIXELFORMAT_RGBA8888, GUX_PIXELFORMAT_ABGR8888, GUX_PIXELFORMAT_BGRA8888 };
    const Uint32 dests[] = { GUX_PIXELFORMAT_RGB888, GUX_PIXELFORMAT_BGR888, GUX_PIXELFORMAT_ARGB8888 };
    // 0x273 is 0x200, 0x40, 0x20, 0x10 and 0x3 together, so the flags of the smaller sets are also
    // looked up in one combined request.
    const int flag_sets[] = { 0, 0x200, 0x10, 0x20, 0x40, 0x273, 0x3, 0x201 };
    for (Uint32 s : sources) {
        for (Uint32 d : dests) {
            for (int flags : flag_sets) {
                // The last argument is the CPU feature mask. With 0, a match has to be an entry
                // that needs no CPU feature.
                EXPECT_NE(GUX_FindBlitFunc(GUX_GeneratedBlitFuncTable, s, d, flags, 0), nullptr);
            }
            // No routine handles a colour key: those go to the general path.
            EXPECT_EQ(GUX_FindBlitFunc(GUX_GeneratedBlitFuncTable, s, d, GUX_BLITFLAG_COLORKEY, 0), nullptr);
        }
        EXPECT_EQ(GUX_FindBlitFunc(GUX_GeneratedBlitFuncTable, s, GUX_PIXELFORMAT_RGB565, 0, 0), nullptr);
    }
}

TEST(BlitTest, CpuFeatureOverrideFromEnvironment)
{
    // The mask is computed once per process: check it in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The "threadsafe" style runs the test binary again for the child, so the variable is set
    // before that process does its first blit. The child exits with 0 when the mask reads back as
    // 0 and the blit still succeeds without CPU features.
    EXPECT_EXIT(
        {
            GUX_setenv("GUX_BLIT_CPU_FEATURES", "0", 1);
            GUX_Surface *a = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 32, GUX_PIXELFORMAT_ARGB8888);
            GUX_Surface *b = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 32, GUX_PIXELFORMAT_RGB888);
            const int rc = GUX_BlitSurface(a, nullptr, b, nullptr);
            std::exit(GUX_GetBlitCPUFeatures() == 0 && rc == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Follows the chosen routine through the source's map: a blit fills in map->data, a changed
// setting drops the mapping, and the next blit chooses again.
TEST(BlitTest, SelectionFollowsSettings)
{
    GUX_Surface *a = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 32, GUX_PIXELFORMAT_ARGB8888);
    GUX_Surface *b = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 32, GUX_PIXELFORMAT_ARGB8888);
    GUX_SetSurfaceBlendMode(a, GUX_BLENDMODE_NONE);
    ASSERT_EQ(GUX_BlitSurface(a, nullptr, b, nullptr), 0);
    EXPECT_EQ(a->map->data, (void *)GUX_BlitCopy);
    EXPECT_EQ(a->map->identity, 1);
    GUX_SetSurfaceBlendMode(a, GUX_BLENDMODE_BLEND);
    // A null dst marks the mapping as stale. Without this reset, the second blit could go on using
    // the plain copy chosen for NONE.
    EXPECT_EQ(a->map->dst, nullptr);
    ASSERT_EQ(GUX_BlitSurface(a, nullptr, b, nullptr), 0);
    EXPECT_NE(a->map->data, (void *)GUX_BlitCopy);
    GUX_FreeSurface(a);
    GUX_FreeSurface(b);
}

TEST(BlitTest, ExampleThroughBlitSlow)
{
    GUX_Surface *src = GUX_CreateRGBSurfaceWithFormat(0, 1, 1, 32, GUX_PIXELFORMAT_ARGB8888);
    GUX_Surface *dst = GUX_CreateRGBSurfaceWithFormat(0, 1, 1, 32, GUX_PIXELFORMAT_ABGR8888);
    *(Uint32 *)src->pixels = 0x80FF0000;  // R 255, A 128
    *(Uint32 *)dst->pixels = 0xFFFF0000;  // B 255, A 255
    // Blue is 0 in the source, so scaling it by 254 leaves the colours as they were. The call is
    // there to turn colour modulation on, which leads to Blit_Slow for this pair.
    GUX_SetSurfaceColorMod(src, 255, 255, 254);
    ASSERT_EQ(GUX_BlitSurface(src, nullptr, dst, nullptr), 0);
    EXPECT_EQ(src->map->data, (void *)GUX_Blit_Slow);
    // Red is 255 * 128 / 255 = 128 over a destination red of 0. Blue keeps 255 * (255 - 128) / 255
    // = 127, and alpha is 128 + 127 = 255. In ABGR8888 order that gives FF, 7F, 00, 80.
    EXPECT_EQ(*(Uint32 *)dst->pixels, 0xFF7F0080u);  // R 128, G 0, B 127, A 255
    GUX_FreeSurface(src);
    GUX_FreeSurface(dst);
}

TEST(BlitTest, CombinationsThatAreRefused)
{
    // ARGB2101010 works when both sides have that format, as a straight copy, and is refused as
    // soon as a conversion to or from ARGB8888 is needed.
    struct Case {
        Uint32 src, dst;
        bool ok;
    } cases[] = {
        { GUX_PIXELFORMAT_ARGB2101010, GUX_PIXELFORMAT_ARGB2101010, true },
        { GUX_PIXELFORMAT_ARGB2101010, GUX_PIXELFORMAT_ARGB8888, false },
        { GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_ARGB2101010, false },
        { GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_INDEX1MSB, false },
        { GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_INDEX4LSB, false },
        { GUX_PIXELFORMAT_INDEX4MSB, GUX_PIXELFORMAT_ARGB8888, false },
    };
    for (const Case &c : cases) {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 0, c.src);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 0, c.dst);
        // With blending off, the ARGB2101010 pair needs nothing but a copy; blending would require
        // the pixels to be taken apart.
        GUX_SetSurfaceBlendMode(s, GUX_BLENDMODE_NONE);
        GUX_ClearError();
        const int rc = GUX_BlitSurface(s, nullptr, d, nullptr);
        EXPECT_EQ(rc, c.ok ? 0 : -1) << GUX_GetPixelFormatName(c.src) << " -> " << GUX_GetPixelFormatName(c.dst);
        if (!c.ok) {
            EXPECT_STREQ(GUX_GetError(), "Blit combination not supported");
            // A refusal must leave no destination in the map, or a later blit could take the
            // failed mapping for a valid one.
            EXPECT_EQ(s->map->dst, nullptr);
        }
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
}

// The map remembers the version of the destination palette it was built for. Both blits use the
// same two surfaces, so the version is what reveals that the mapping is out of date.
TEST(BlitTest, PaletteChangeForcesNewMapping)
{
    GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 8, GUX_PIXELFORMAT_INDEX8);
    GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 8, GUX_PIXELFORMAT_INDEX8);
    ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);  // equal palettes: identity copy
    EXPECT_EQ(s->map->identity, 1);
    GUX_Palette *pal = d->format->palette;
    const Uint32 recorded = s->map->dst_palette_version;
    EXPECT_EQ(recorded, pal->version);
    const GUX_Color white = { 255, 255, 255, 255 };
    // Changes one colour, entry 5; even that must move the version on.
    GUX_SetPaletteColors(pal, &white, 5, 1);
    ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
    EXPECT_NE(s->map->dst_palette_version, recorded);
    EXPECT_EQ(s->map->dst_palette_version, pal->version);
    GUX_FreeSurface(s);
    GUX_FreeSurface(d);
}

TEST(BlitTest, SelfBlitsMatchMemmove)
{
    // Covers moves up, down, left, right and along both axes, so copies that must run forwards and
    // copies that must run backwards both occur.
    struct Shift {
        int dx, dy;
    } shifts[] = { { 0, -1 }, { 0, 1 }, { -1, 0 }, { 1, 0 }, { 3, 2 }, { -2, -3 } };
    std::mt19937 rng(99);
    for (Uint32 format : { GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_RGB24, GUX_PIXELFORMAT_RGB565 }) {
        for (const Shift &sh : shifts) {
            GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 16, 16, 0, format);
            GUX_SetSurfaceBlendMode(s, GUX_BLENDMODE_NONE);
            FillRandom(s, rng);
            const int bpp = s->format->BytesPerPixel;
            std::vector<Uint8> before((Uint8 *)s->pixels, (Uint8 *)s->pixels + s->pitch * s->h);
            std::vector<Uint8> expect = before;
            // An 8x8 block at 4,4 of a 16x16 surface: shifts of up to 3 keep it inside, so
            // clipping plays no part.
            const GUX_Rect from = { 4, 4, 8, 8 };
            for (int y = 0; y < 8; ++y) {
                // Rows are read from before, not from expect. With dy 1, row 4 lands on row 5, and
                // row 5 must still have its old content when it is copied to row 6.
                memmove(&expect[(size_t)(4 + sh.dy + y) * s->pitch + (4 + sh.dx) * bpp],
                        &before[(size_t)(4 + y) * s->pitch + 4 * bpp], (size_t)8 * bpp);
            }
            GUX_Rect to = { 4 + sh.dx, 4 + sh.dy, 0, 0 };
            ASSERT_EQ(GUX_BlitSurface(s, &from, s, &to), 0);
            EXPECT_EQ(s->map->data, (void *)GUX_BlitCopy);
            // Compares the whole surface, so pixels outside the moved block must be unchanged too.
            EXPECT_EQ(memcmp(s->pixels, expect.data(), expect.size()), 0) << sh.dx << "," << sh.dy << " bpp " << bpp;
            GUX_FreeSurface(s);
        }
    }
}

TEST(BlitTest, BlitCopyWideRowsAndOffsets)
{
    // Rows long enough for the 64-byte block paths, at aligned and unaligned starts.
    std::mt19937 rng(5);
    for (int offset : { 0, 4, 8, 12 }) {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 100, 7, 32, GUX_PIXELFORMAT_RGB888);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 100, 7, 32, GUX_PIXELFORMAT_RGB888);
        FillRandom(s, rng);
        // 90 pixels are 360 bytes: five 64-byte blocks and a tail of 40. The byte offsets 0 to 12
        // become start pixels 0 to 3, so the row ends at pixel 93 at most, inside the 100.
        const GUX_Rect r = { offset / 4, 0, 90, 7 };
        GUX_Rect to = { offset / 4, 0, 0, 0 };
        ASSERT_EQ(GUX_BlitSurface(s, &r, d, &to), 0);
        for (int y = 0; y < 7; ++y) {
            const Uint8 *a = (Uint8 *)s->pixels + y * s->pitch;
            const Uint8 *b = (Uint8 *)d->pixels + y * d->pitch;
            EXPECT_EQ(memcmp(a + offset, b + offset, 360), 0);
            // The first byte after the copied row. The destination was not filled, so it still
            // holds the zero from creation unless the copy ran too far.
            EXPECT_EQ(b[offset + 360], 0);
        }
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
}

} // namespace
