// Run-length encoded surfaces: blits from both encoded forms against plain blits and their formulas, clipping, the stored layout, decoding on lock, and the states around them.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "GUX.h"
#include "video/GUX_RLEaccel_c.h"
#include "video/GUX_blit.h"

namespace {

// Compares blits from run-length encoded surfaces with plain blits or with per-channel formulas,
// and inspects the encoded bytes directly. Encoding happens inside a blit, not when the flag is
// requested, so tests blit once before they look at an encoded surface. It normally releases the
// pixel memory, so the pixels to compare with are copied beforehand, and locking decodes them
// again. The colour-key form skips keyed pixels, while the alpha form is built for one destination
// format from per-pixel alpha. Small helpers read, write, fill and copy surfaces for the tests.
Uint32 GetPixel(const GUX_Surface *s, int x, int y)
{
    // Formats narrower than four bytes fill just the low bytes on a little-endian host, so the
    // rest must start at zero for values to compare equal.
    Uint32 v = 0;
    const int bpp = s->format->BytesPerPixel;
    memcpy(&v, (const Uint8 *)s->pixels + (size_t)y * s->pitch + (size_t)x * bpp, bpp);
    return v;
}

// Writes the low bytes of v, as many as the format has, so higher bits such as those of an
// inverted key are dropped for narrow formats. The surface must have its pixels, which an encoded
// one normally does not.
void PutPixel(GUX_Surface *s, int x, int y, Uint32 v)
{
    const int bpp = s->format->BytesPerPixel;
    memcpy((Uint8 *)s->pixels + (size_t)y * s->pitch + (size_t)x * bpp, &v, bpp);
}

// Takes a snapshot of whole rows up to the pitch, including bytes past the last pixel, so two
// equal snapshots also rule out writes into the padding.
std::vector<Uint8> Pixels(const GUX_Surface *s)
{
    return std::vector<Uint8>((const Uint8 *)s->pixels, (const Uint8 *)s->pixels + (size_t)s->pitch * s->h);
}

// Runs of random length (short ones and ones longer than a 1-byte count) of either the
// key or random colours; key values with other alpha bits are keyed too.
void FillRuns(GUX_Surface *s, Uint32 key, std::mt19937 &rng)
{
    const Uint32 rgb = s->format->Rmask | s->format->Gmask | s->format->Bmask;
    // Indexed formats have zero masks, so the range of random values is given as a full byte
    // instead.
    const Uint32 all = s->format->palette ? 0xFFu : (rgb | s->format->Amask);
    // The run state lives outside the row loop, so a run can continue onto the next row and the
    // encoder meets rows that are wholly keyed or wholly visible.
    int left = 0;
    bool keyed = false;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if (left == 0) {
                const int kind = (int)(rng() % 3);
                // Lengths are 1 to 3, 200 to 299 or 600 to 699. The middle range straddles the 255
                // limit of a 1-byte count, and the last one needs several segments.
                left = kind == 0 ? 1 + (int)(rng() % 3) : kind == 1 ? 200 + (int)(rng() % 100) : 600 + (int)(rng() % 100);
                keyed = rng() % 2;
            }
            --left;
            Uint32 v;
            if (keyed) {
                // Keeps the key's colour but draws the alpha bits at random, since matching must
                // ignore alpha.
                v = (key & ~s->format->Amask) | (rng() & s->format->Amask);
            } else {
                // Draws again until the colour differs from the key, otherwise a visible run could
                // contain a transparent pixel by chance.
                do {
                    v = rng() & all;
                } while ((v & ~s->format->Amask) == (key & ~s->format->Amask));
            }
            PutPixel(s, x, y, v);
        }
    }
}

// Copies pixels and palette but not the colour key, blend mode, clip rectangle or encoding
// request, which callers set themselves. The source must still have its pixels, so the copy has to
// be made before a blit encodes it.
GUX_Surface *Copy(GUX_Surface *s)
{
    GUX_Surface *c = GUX_CreateRGBSurfaceWithFormat(0, s->w, s->h, 0, s->format->format);
    if (s->format->palette) {
        GUX_SetPaletteColors(c->format->palette, s->format->palette->colors, 0, s->format->palette->ncolors);
    }
    for (int y = 0; y < s->h; ++y) {
        // Goes row by row so that the two pitches need not agree, and leaves padding alone.
        memcpy((Uint8 *)c->pixels + (size_t)y * c->pitch, (Uint8 *)s->pixels + (size_t)y * s->pitch,
               (size_t)s->w * s->format->BytesPerPixel);
    }
    return c;
}

struct Clip {
    GUX_Rect src;  // w or h of 0: to the source's edge
    // Where the window's top left corner goes on the destination. Negative values push part of it
    // off the edge.
    int dx, dy;
};

const Clip kClips[] = {
    { { 0, 0, 0, 0 }, 0, 0 },      // whole surface
    { { 3, 0, 0, 0 }, 1, 2 },      // from x > 0
    { { 0, 1, 5, 0 }, 4, 0 },      // narrow window, below the first row
    { { 250, 0, 400, 2 }, 0, 1 },  // inside long runs
    { { 1, 2, 0, 0 }, -3, -1 },    // cut by the destination's edges
};

// Turns the shorthand into a real rectangle. From x = 3 on a surface 37 wide, a width of 0 becomes
// 34. Explicit sizes stay as given and may reach beyond the surface, which leaves the cutting to
// the blit.
GUX_Rect Resolve(const Clip &c, const GUX_Surface *s)
{
    GUX_Rect r = c.src;
    if (r.w == 0) {
        r.w = s->w - r.x;
    }
    if (r.h == 0) {
        r.h = s->h - r.y;
    }
    return r;
}

// Draws the same pixels once from a plain keyed surface and once from an encoded one onto equal
// destinations, which must end up byte for byte the same. It then decodes the encoded surface and
// compares it with the pixels it started from.
TEST(RleTest, ColorkeyFormMatchesThePlainBlit)
{
    struct Case {
        Uint32 format;
        // Widths cover one pixel, widths below 255 and widths that need several segments in
        // formats with 1-byte counts.
        int w, h;
    } cases[] = {
        { GUX_PIXELFORMAT_INDEX8, 1, 1 },    { GUX_PIXELFORMAT_INDEX8, 900, 4 },  { GUX_PIXELFORMAT_RGB332, 37, 5 },
        { GUX_PIXELFORMAT_RGB565, 700, 3 },  { GUX_PIXELFORMAT_ARGB1555, 23, 6 }, { GUX_PIXELFORMAT_RGB24, 640, 3 },
        { GUX_PIXELFORMAT_BGR24, 5, 7 },     { GUX_PIXELFORMAT_RGB888, 999, 3 },  { GUX_PIXELFORMAT_ARGB8888, 650, 4 },
        { GUX_PIXELFORMAT_ABGR8888, 2, 2 },
    };
    // A fixed seed, so a failure comes back on the next run with the same pixels.
    std::mt19937 rng(11);
    for (const Case &c : cases) {
        for (const Clip &clip : kClips) {
            // Leaves out windows that start outside a small surface. For the 1x1 case only the
            // whole-surface window remains.
            if (clip.src.x >= c.w || clip.src.y >= c.h || (clip.src.h == 0 && clip.src.y + 1 > c.h)) {
                continue;
            }
            GUX_Surface *plain = GUX_CreateRGBSurfaceWithFormat(0, c.w, c.h, 0, c.format);
            ASSERT_NE(plain, nullptr);
            const Uint32 key = plain->format->palette ? 5 : (rng() & (plain->format->Rmask | plain->format->Gmask));
            FillRuns(plain, key, rng);
            GUX_Surface *rle = Copy(plain);
            // Taken before the first blit, because encoding drops the pixel memory.
            const std::vector<Uint8> original = Pixels(rle);
            for (GUX_Surface *s : { plain, rle }) {
                // Without blending a source that has an alpha channel uses the colour-key form.
                // With it, the alpha form would be chosen and the expectations below would not
                // hold.
                GUX_SetSurfaceBlendMode(s, GUX_BLENDMODE_NONE);
                // GUX_RLEACCEL sets the key and requests encoding in one call, while 1 only sets
                // the key.
                GUX_SetColorKey(s, s == rle ? GUX_RLEACCEL : 1, key);
            }
            // Two columns and one row larger than the source, so shifted windows still fit partly
            // and writes beyond them have somewhere to show.
            GUX_Surface *d1 = GUX_CreateRGBSurfaceWithFormat(0, c.w + 2, c.h + 1, 0, c.format);
            FillRuns(d1, ~key, rng);
            if (plain->format->palette) {
                // Equal palettes: the encoded form needs an identity mapping.
                GUX_SetPaletteColors(d1->format->palette, plain->format->palette->colors, 0, 256);
            }
            // Copied after the palette was set, so both destinations translate indices in the same
            // way.
            GUX_Surface *d2 = Copy(d1);
            GUX_Rect sr = Resolve(clip, plain);
            // Only the position matters on input. The blit writes back the clipped size, which is
            // tested further down.
            GUX_Rect r1 = { clip.dx, clip.dy, 0, 0 }, r2 = r1;
            SCOPED_TRACE(testing::Message() << GUX_GetPixelFormatName(c.format) << " " << c.w << "x" << c.h << " from "
                                            << sr.x << "," << sr.y << " " << sr.w << "x" << sr.h);
            ASSERT_EQ(GUX_BlitSurface(plain, &sr, d1, &r1), 0) << GUX_GetError();
            ASSERT_EQ(GUX_BlitSurface(rle, &sr, d2, &r2), 0) << GUX_GetError();
            // A window clipped to nothing returns before the source is encoded. Both surfaces are
            // then drawn in full, so the destinations stay comparable and the state checks still
            // apply.
            if (r2.w == 0) {
                GUX_BlitSurface(rle, nullptr, d2, nullptr);  // clipped away: encode through another blit
                GUX_BlitSurface(plain, nullptr, d1, nullptr);
            }
            EXPECT_TRUE(rle->flags & GUX_SURFACE_RLE);
            EXPECT_EQ(rle->map->blit, GUX_RLEBlit);
            // The encoded form replaces the pixels, so code that reads them directly has to lock
            // the surface first.
            EXPECT_EQ(rle->pixels, nullptr);
            EXPECT_EQ(Pixels(d1), Pixels(d2));

            // Decoded on lock: the same pixels, keyed ones carrying the key's value.
            ASSERT_EQ(GUX_LockSurface(rle), 0);
            ASSERT_NE(rle->pixels, nullptr);
            for (int y = 0; y < c.h; ++y) {
                for (int x = 0; x < c.w; ++x) {
                    Uint32 want = 0;
                    memcpy(&want, &original[(size_t)y * rle->pitch + (size_t)x * rle->format->BytesPerPixel],
                           rle->format->BytesPerPixel);
                    const Uint32 mask = ~rle->format->Amask;
                    // Transparent runs store only a length, so a keyed pixel comes back as the key
                    // itself and its own alpha bits are lost. Visible pixels must match exactly.
                    if ((want & mask) == (key & mask)) {
                        want = key;
                    }
                    ASSERT_EQ(GetPixel(rle, x, y), want) << x << "," << y;
                }
            }
            // The last unlock encodes the pixels again, so pointers into them are dead from here
            // on.
            GUX_UnlockSurface(rle);
            EXPECT_TRUE(rle->flags & GUX_SURFACE_RLE);  // encoded again
            EXPECT_EQ(rle->pixels, nullptr);
            GUX_FreeSurface(plain);
            GUX_FreeSurface(rle);
            GUX_FreeSurface(d1);
            GUX_FreeSurface(d2);
        }
    }
}

// Alpha form: per-pixel alpha of a 32-bit source, converted for one destination format.
Uint32 AlphaFormModel(Uint32 sp, Uint32 dp, const GUX_PixelFormat *sf, const GUX_PixelFormat *df)
{
    const Uint32 a = (sp & sf->Amask) >> sf->Ashift;
    // Alpha 0 is stored as a gap, so the destination pixel stays as it was, including its alpha
    // bits.
    if (a == 0) {
        return dp;
    }
    const Uint32 smask[3] = { sf->Rmask, sf->Gmask, sf->Bmask };
    const Uint32 dmask[3] = { df->Rmask, df->Gmask, df->Bmask };
    const int sshift[3] = { sf->Rshift, sf->Gshift, sf->Bshift };
    const int dshift[3] = { df->Rshift, df->Gshift, df->Bshift };
    const int dloss[3] = { df->Rloss, df->Gloss, df->Bloss };
    Uint32 out = 0;
    for (int c = 0; c < 3; ++c) {
        // The source is narrowed before mixing, not after: 0xFF with a loss of 3 becomes 31.
        const int s = (int)(((sp & smask[c]) >> sshift[c]) >> dloss[c]);  // the source field at destination width
        const int d = (int)((dp & dmask[c]) >> dshift[c]);
        int v = s;
        if (a != 255) {
            // 16-bit destinations mix in 32 steps using the top five bits of alpha. With alpha
            // 128, source 31 and destination 0, the factor is 16 and the result 31 * 16 / 32 = 15.
            const int steps = df->BytesPerPixel == 2 ? 32 : 256;
            const int f = df->BytesPerPixel == 2 ? (int)(a >> 3) : (int)a;
            const int diff = (s - d) * f;
            // Rounds down for negative differences too, where integer division would round towards
            // zero. A difference of -1 over 32 steps gives -((1 + 31) / 32) = -1, not 0.
            v = d + (diff >= 0 ? diff / steps : -((-diff + steps - 1) / steps));
        }
        out |= (Uint32)v << dshift[c];
    }
    // 32-bit results carry 0xFF in the top byte, even for destinations without an alpha channel
    // such as RGB888, so the bytes are compared with that in place.
    if (df->BytesPerPixel == 4) {
        return out | 0xFF000000u;
    }
    return a == 255 ? out | (df->Amask & 0xFFFF) : out;
}

// Compares each destination pixel with the model, inside the drawn rectangle and outside it, for
// three source layouts and six destination formats.
TEST(RleTest, AlphaFormBlendsAsDefined)
{
    const Uint32 sources[] = { GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_ABGR8888, GUX_PIXELFORMAT_BGRA8888 };
    const Uint32 dests[] = { GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_BGR565, GUX_PIXELFORMAT_RGB555, GUX_PIXELFORMAT_RGB888,
                             GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_BGR888 };
    std::mt19937 rng(12);
    for (Uint32 sfmt : sources) {
        for (Uint32 dfmt : dests) {
            for (const Clip &clip : kClips) {
                const int w = 700, h = 4;
                GUX_Surface *src = GUX_CreateRGBSurfaceWithFormat(0, w, h, 0, sfmt);
                // Alpha 0, 255 and in between, in runs.
                for (int y = 0; y < h; ++y) {
                    int x = 0;
                    while (x < w) {
                        // Run lengths are drawn from 1 to 4 or from 1 to 300, and a run ends early
                        // at the row's edge. Short runs switch often between the opaque,
                        // translucent and transparent parts of the encoding.
                        const int kind = (int)(rng() % 3), n = 1 + (int)(rng() % (rng() % 2 ? 4 : 300));
                        for (int i = 0; i < n && x < w; ++i, ++x) {
                            // In-between alphas are 1 to 254, so the translucent kind never falls
                            // into the two special values.
                            const Uint8 a = kind == 0 ? 0 : kind == 1 ? 255 : (Uint8)(1 + rng() % 254);
                            const Uint32 v = rng();
                            PutPixel(src, x, y, GUX_MapRGBA(src->format, (Uint8)v, (Uint8)(v >> 8), (Uint8)(v >> 16), a));
                        }
                    }
                }
                GUX_SetSurfaceBlendMode(src, GUX_BLENDMODE_BLEND);
                GUX_SetSurfaceRLE(src, 1);
                GUX_Surface *dst = GUX_CreateRGBSurfaceWithFormat(0, w + 1, h + 1, 0, dfmt);
                // Fills the raw bytes, padding and unused bits included, so the blend is tried
                // against destination values that normal mapping would not produce.
                for (int i = 0; i < dst->pitch * dst->h; ++i) {
                    ((Uint8 *)dst->pixels)[i] = (Uint8)rng();
                }
                const std::vector<Uint8> before = Pixels(dst);
                // This surface uses the vector's memory without copying it, so the vector has to
                // outlive the surface.
                GUX_Surface *orig = GUX_CreateRGBSurfaceWithFormatFrom((void *)before.data(), dst->w, dst->h, 0, dst->pitch, dfmt);
                // Must come before the blit, which encodes src and takes its pixels away.
                GUX_Surface *copy = Copy(src);  // the source's pixels, kept for the model
                GUX_Rect sr = Resolve(clip, src);
                GUX_Rect dr = { clip.dx, clip.dy, 0, 0 };
                SCOPED_TRACE(testing::Message() << GUX_GetPixelFormatName(sfmt) << " -> " << GUX_GetPixelFormatName(dfmt)
                                                << " from " << sr.x << "," << sr.y);
                ASSERT_EQ(GUX_BlitSurface(src, &sr, dst, &dr), 0) << GUX_GetError();
                ASSERT_TRUE(src->flags & GUX_SURFACE_RLE);
                EXPECT_EQ(src->map->blit, GUX_RLEAlphaBlit);
                // dr now holds the clipped destination; its source is at the same offset.
                const int ox = dr.x - clip.dx + sr.x, oy = dr.y - clip.dy + sr.y;
                for (int y = 0; y < dst->h; ++y) {
                    for (int x = 0; x < dst->w; ++x) {
                        const Uint32 dp = GetPixel(orig, x, y);
                        Uint32 want = dp;
                        // Pixels outside the clipped rectangle are expected to be unchanged, which
                        // catches runs drawn past the window's edge.
                        if (x >= dr.x && x < dr.x + dr.w && y >= dr.y && y < dr.y + dr.h) {
                            want = AlphaFormModel(GetPixel(copy, ox + x - dr.x, oy + y - dr.y), dp, src->format, dst->format);
                        }
                        ASSERT_EQ(GetPixel(dst, x, y), want) << x << "," << y;
                    }
                }
                GUX_FreeSurface(orig);
                GUX_FreeSurface(copy);
                GUX_FreeSurface(src);
                GUX_FreeSurface(dst);
            }
        }
    }
}

// Recomputes each pixel from copies of source and destination, because a plain blit does not
// promise the same rounding.
TEST(RleTest, ColorkeyFormWithSurfaceAlpha)
{
    // Each channel d + floor((s - d) * alpha / 256), packed 16-bit fields in alpha / 8 steps,
    // 50 % as the floor of the average; whether or not blending is asked for.
    const Uint32 formats[] = { GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_RGB555, GUX_PIXELFORMAT_RGB444, GUX_PIXELFORMAT_RGB24,
                               GUX_PIXELFORMAT_RGB888, GUX_PIXELFORMAT_BGR888, GUX_PIXELFORMAT_RGBX8888 };
    std::mt19937 rng(13);
    for (Uint32 format : formats) {
        // 128 has a formula of its own for packed 16-bit formats. 7 falls below one step of 8, so
        // those formats show the destination unchanged, while other formats still mix it in.
        for (int alpha : { 128, 77, 7, 0 }) {
            for (GUX_BlendMode blend : { GUX_BLENDMODE_NONE, GUX_BLENDMODE_BLEND }) {
                SCOPED_TRACE(testing::Message() << GUX_GetPixelFormatName(format) << " alpha " << alpha << " blend " << blend);
                GUX_Surface *src = GUX_CreateRGBSurfaceWithFormat(0, 301, 2, 0, format);
                const GUX_PixelFormat *f = src->format;
                // Full red: a nonzero key, so keyed pixels cannot be confused with memory that was
                // merely cleared.
                const Uint32 key = f->Rmask;
                FillRuns(src, key, rng);
                // Keeps the source pixels for the comparison, since the blit below encodes src.
                GUX_Surface *copy = Copy(src);
                GUX_SetColorKey(src, GUX_RLEACCEL, key);
                GUX_SetSurfaceBlendMode(src, blend);
                GUX_SetSurfaceAlphaMod(src, (Uint8)alpha);
                GUX_Surface *dst = GUX_CreateRGBSurfaceWithFormat(0, 301, 2, 0, format);
                FillRuns(dst, key, rng);
                GUX_Surface *orig = Copy(dst);
                // Leaves out the first and last columns, so the runs have to be entered and left
                // in the middle. Source and destination use the same x, which lets the loop index
                // both alike.
                GUX_Rect sr = { 1, 0, 299, 2 }, dr = { 1, 0, 0, 0 };
                ASSERT_EQ(GUX_BlitSurface(src, &sr, dst, &dr), 0) << GUX_GetError();
                ASSERT_TRUE(src->flags & GUX_SURFACE_RLE);
                // Picks out 565 and 555 by the union of their masks. RGB444 gives 0xFFF and takes
                // the expanded path, as do RGB24 and RGBX8888.
                const bool packed16 = (f->Rmask | f->Gmask | f->Bmask) == 0xFFFF || (f->Rmask | f->Gmask | f->Bmask) == 0x7FFF;
                const bool packed32 = f->BytesPerPixel == 4 && (f->Rmask | f->Gmask | f->Bmask) == 0xFFFFFF;
                for (int y = 0; y < 2; ++y) {
                    for (int x = 1; x < 300; ++x) {
                        const Uint32 sp = GetPixel(copy, x, y), dp = GetPixel(orig, x, y);
                        Uint32 want = dp;
                        if (sp != key) {
                            const Uint32 masks[3] = { f->Rmask, f->Gmask, f->Bmask };
                            want = packed32 ? 0 : f->Amask;
                            for (Uint32 m : masks) {
                                // The shift is the count of zero bits below the mask and the width
                                // its number of set bits. The mask must not be zero, which holds
                                // for the formats listed.
                                const int shift = __builtin_ctz(m), bits = __builtin_popcount(m);
                                int s = (int)((sp & m) >> shift), d = (int)((dp & m) >> shift);
                                int v;
                                if (packed16) {
                                    // 77 becomes step 9 of 32. At 128 the halves are averaged
                                    // instead: fields 31 and 0 give 15.
                                    const int diff = (s - d) * (alpha >> 3);
                                    v = alpha == 128 ? (s + d) / 2 : d + (diff >= 0 ? diff / 32 : -((-diff + 31) / 32));
                                } else {
                                    // Expanded to 8 bits, mixed, packed back.
                                    s = bits == 8 ? s : s * 255 / ((1 << bits) - 1);
                                    d = bits == 8 ? d : d * 255 / ((1 << bits) - 1);
                                    const int diff = (s - d) * alpha;
                                    // For a 4-bit field of 15 over 0 at alpha 128: 15 expands to
                                    // 255, 255 * 128 / 256 is 127, and 127 >> 4 packs back to 7.
                                    v = (d + (diff >= 0 ? diff / 256 : -((-diff + 255) / 256))) >> (8 - bits);
                                }
                                want |= (Uint32)v << shift;
                            }
                            if (alpha == 255) {
                                want = sp;
                            }
                        }
                        ASSERT_EQ(GetPixel(dst, x, y), want) << x << "," << y;
                    }
                }
                // Decoding copies every run as stored, whatever the alpha.
                ASSERT_EQ(GUX_LockSurface(src), 0);
                for (int y = 0; y < 2; ++y) {
                    for (int x = 0; x < 301; ++x) {
                        // The surface alpha is applied while drawing and is not baked into the
                        // stored runs, so decoding returns the source as it was. These formats
                        // have no alpha bits, so keyed pixels match too.
                        ASSERT_EQ(GetPixel(src, x, y), GetPixel(copy, x, y)) << x << "," << y;
                    }
                }
                GUX_UnlockSurface(src);
                GUX_FreeSurface(src);
                GUX_FreeSurface(copy);
                GUX_FreeSurface(dst);
                GUX_FreeSurface(orig);
            }
        }
    }
}

// Skips the header at the start of the encoded data. In the colour-key form the rows follow at
// once, but in the alpha form a destination format record comes first and the caller has to step
// over it.
const Uint8 *Lines(const GUX_Surface *s)
{
    return (const Uint8 *)s->map->data + sizeof(RLEHeader);
}

// Reads the encoded bytes directly, so a change to the layout has to be made here as well. A
// segment is a count of pixels to skip, a count of pixels to draw, and then the pixels.
TEST(RleTest, StoredLayout)
{
    // 8-bit: 600 transparent pixels, then 300 visible ones.
    {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 900, 1, 0, GUX_PIXELFORMAT_RGB332);
        memset(s->pixels, 0, 600);
        memset((Uint8 *)s->pixels + 600, 9, 300);
        GUX_SetColorKey(s, GUX_RLEACCEL, 0);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 900, 1, 0, GUX_PIXELFORMAT_RGB332);
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        const Uint8 *p = Lines(s);
        // A byte count stops at 255, so the gap of 600 is split into 255, 255 and 90, with a draw
        // count of 0 in the first two. The last segment also begins the visible run with 255
        // pixels.
        const Uint8 head[] = { 255, 0, 255, 0, 90, 255 };
        EXPECT_EQ(memcmp(p, head, sizeof head), 0);
        EXPECT_EQ(p[6], 9);
        EXPECT_EQ(p[6 + 255], 0);
        // 300 - 255 = 45 pixels remain. They follow a skip of 0, because the run carries on
        // without a gap.
        EXPECT_EQ(p[6 + 256], 45);
        EXPECT_EQ(p[6 + 257 + 45], 0);  // end marker
        EXPECT_EQ(p[6 + 258 + 45], 0);
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
    // 32-bit: 16-bit counts, a 65535-pixel run in one segment.
    {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 65536, 1, 0, GUX_PIXELFORMAT_RGB888);
        for (int x = 0; x < 65536; ++x) {
            // One keyed pixel followed by 65535 visible ones, exactly the largest count that fits
            // 16 bits.
            PutPixel(s, x, 0, x == 0 ? 0 : 0x123456);
        }
        GUX_SetColorKey(s, GUX_RLEACCEL, 0);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 65536, 1, 0, GUX_PIXELFORMAT_RGB888);
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        const Uint16 *c = (const Uint16 *)Lines(s);
        EXPECT_EQ(c[0], 1);
        EXPECT_EQ(c[1], 65535);
        // A 32-bit pixel takes two 16-bit units, so the end marker follows 2 count units and 2 *
        // 65535 pixel units.
        EXPECT_EQ(c[2 + 2 * 65535], 0);
        EXPECT_EQ(c[3 + 2 * 65535], 0);
        EXPECT_EQ(GetPixel(d, 0, 0), 0u);
        EXPECT_EQ(GetPixel(d, 65535, 0), 0x123456u);
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
    // All transparent: the end marker alone, and a blit draws nothing.
    for (Uint32 format : { GUX_PIXELFORMAT_RGB332, GUX_PIXELFORMAT_ARGB8888 }) {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 10, 10, 0, format);
        // Blending selects the alpha form for ARGB8888, so both encodings are tried with nothing
        // to draw.
        GUX_SetSurfaceBlendMode(s, format == GUX_PIXELFORMAT_ARGB8888 ? GUX_BLENDMODE_BLEND : GUX_BLENDMODE_NONE);
        GUX_SetColorKey(s, GUX_RLEACCEL, 0);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 10, 10, 0, format == GUX_PIXELFORMAT_RGB332 ? format : GUX_PIXELFORMAT_RGB565);
        // A pattern that differs from the source's zeros, so a transparent pixel drawn by mistake
        // is noticed.
        memset(d->pixels, 0x5A, (size_t)d->pitch * d->h);
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        ASSERT_TRUE(s->flags & GUX_SURFACE_RLE);
        const Uint8 *p = Lines(s);
        if (format == GUX_PIXELFORMAT_ARGB8888) {
            // The alpha form keeps the destination format it was built for ahead of the rows.
            p += sizeof(RLEDestFormat);
        }
        EXPECT_EQ(p[0], 0);
        EXPECT_EQ(p[1], 0);
        for (int i = 0; i < d->pitch * d->h; ++i) {
            ASSERT_EQ(((Uint8 *)d->pixels)[i], 0x5A);
        }
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
}

// Blank rows after the last visible one are dropped, so a window lying wholly inside them must
// meet the end marker and stop there.
TEST(RleTest, TrailingTransparentRowsAreNotStored)
{
    GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 4, 5, 0, GUX_PIXELFORMAT_RGB565);
    memset(s->pixels, 0, (size_t)s->pitch * s->h);
    PutPixel(s, 1, 1, 0xFFFF);
    GUX_SetColorKey(s, GUX_RLEACCEL, 0);
    GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 4, 5, 0, GUX_PIXELFORMAT_RGB565);
    // Starts at row 2 while the stored data ends after row 1, so skipping to the first row already
    // reaches the end.
    GUX_Rect below = { 0, 2, 4, 3 }, to = { 0, 0, 0, 0 };
    ASSERT_EQ(GUX_BlitSurface(s, &below, d, &to), 0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(GetPixel(d, x, y), 0u);
        }
    }
    // Row 0 (blank, stored), row 1 (one segment and its pixel), then the end marker.
    const Uint8 *p = Lines(s);
    // Row 0 skips 4 and draws 0. Row 1 skips 1, draws 1 pixel of two 0xFF bytes, then skips 2 and
    // draws 0 to complete the width of 4. The pair of zeros ends the data.
    const Uint8 expect[] = { 4, 0, 1, 1, 0xFF, 0xFF, 2, 0, 0, 0 };
    EXPECT_EQ(memcmp(p, expect, sizeof expect), 0);
    GUX_Rect all = { 0, 0, 4, 5 }, to2 = { 0, 0, 0, 0 };
    ASSERT_EQ(GUX_BlitSurface(s, &all, d, &to2), 0);
    EXPECT_EQ(GetPixel(d, 1, 1), 0xFFFFu);
    GUX_FreeSurface(s);
    GUX_FreeSurface(d);
}

// Encoding for a 16-bit destination discards bits that decoding cannot bring back, so locking such
// a surface returns changed pixels. A 32-bit destination keeps visible ones whole.
TEST(RleTest, AlphaFormDecodesAtTheDestinationPrecision)
{
    struct Case {
        Uint32 dst;
        // Blue 0x5F keeps its top five bits, 01011, and repeats the upper ones below, which gives
        // 0x5A. Translucent alpha 0x8F loses its low three bits and becomes 0x88.
        Uint32 in, out;
    } cases[] = {
        { GUX_PIXELFORMAT_RGB565, 0xFF12345F, 0xFF10345A },  // opaque: 565 precision, alpha 255
        { GUX_PIXELFORMAT_RGB565, 0x8FFFFFFF, 0x88FFFFFF },  // translucent: alpha to a multiple of 8
        { GUX_PIXELFORMAT_RGB555, 0x47102030, 0x40102031 },
        { GUX_PIXELFORMAT_RGB565, 0x00123456, 0x00000000 },  // transparent: all zero
        { GUX_PIXELFORMAT_RGB888, 0xFF123456, 0xFF123456 },  // 32-bit: unchanged
        { GUX_PIXELFORMAT_RGB888, 0x7F123456, 0x7F123456 },
        { GUX_PIXELFORMAT_RGB888, 0x00123456, 0x00000000 },
    };
    for (const Case &c : cases) {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 2, 1, 0, GUX_PIXELFORMAT_ARGB8888);
        PutPixel(s, 0, 0, c.in);
        // An opaque neighbour, so the row has something visible to store even where the tested
        // pixel is transparent.
        PutPixel(s, 1, 0, 0xFF000000);
        // No blend mode is set: the test counts on a new surface with an alpha channel blending by
        // default, which is what selects the alpha form.
        GUX_SetSurfaceRLE(s, 1);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 2, 1, 0, c.dst);
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        ASSERT_TRUE(s->flags & GUX_SURFACE_RLE);
        ASSERT_EQ(GUX_LockSurface(s), 0);
        EXPECT_EQ(GetPixel(s, 0, 0), c.out) << std::hex << c.in << " via " << GUX_GetPixelFormatName(c.dst);
        GUX_UnlockSurface(s);
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
}

// Memory supplied by the caller is neither released nor detached by encoding, unlike memory the
// surface allocated itself.
TEST(RleTest, PreallocatedPixelsStayAttached)
{
    // Declared before the surface and so alive until after it is freed, which matters because the
    // surface points into it. The pitch of 16 bytes is 8 pixels of 2 bytes.
    std::vector<Uint16> mem(8 * 3, 0);
    mem[5] = 0x1234;
    GUX_Surface *s = GUX_CreateRGBSurfaceWithFormatFrom(mem.data(), 8, 3, 16, 16, GUX_PIXELFORMAT_RGB565);
    GUX_SetColorKey(s, GUX_RLEACCEL, 0);
    GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 8, 3, 0, GUX_PIXELFORMAT_RGB565);
    ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
    EXPECT_TRUE(s->flags & GUX_SURFACE_RLE);
    // A null pointer is therefore no test for an encoded surface. The flag is.
    EXPECT_EQ(s->pixels, mem.data());
    EXPECT_EQ(GetPixel(d, 5, 0), 0x1234u);
    ASSERT_EQ(GUX_LockSurface(s), 0);
    EXPECT_EQ(s->pixels, mem.data());
    EXPECT_EQ(mem[5], 0x1234);
    GUX_UnlockSurface(s);
    GUX_FreeSurface(s);
    GUX_FreeSurface(d);
}

// Each block builds its own surfaces and disturbs an encoded one in a different way: a new key,
// conversion, drawing onto itself, nested locks, or settings that do not allow encoding.
TEST(RleTest, StatesAroundTheEncodedForm)
{
    // The key changes after encoding: the decoded pixels keep the value they had.
    {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 3, 1, 0, GUX_PIXELFORMAT_RGB888);
        PutPixel(s, 0, 0, 0x111111);
        PutPixel(s, 1, 0, 0x222222);
        PutPixel(s, 2, 0, 0x111111);
        GUX_SetColorKey(s, GUX_RLEACCEL, 0x111111);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 3, 1, 0, GUX_PIXELFORMAT_RGB888);
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        ASSERT_TRUE(s->flags & GUX_SURFACE_RLE);
        // The gaps stored so far stand for the old key 0x111111. They must be decoded with that
        // value, not with the new one, or the outer pixels would turn into 0x222222.
        GUX_SetColorKey(s, 1, 0x222222);
        // Blits follow the new key.
        GUX_Surface *d2 = GUX_CreateRGBSurfaceWithFormat(0, 3, 1, 0, GUX_PIXELFORMAT_RGB888);
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d2, nullptr), 0);
        EXPECT_EQ(GetPixel(d2, 0, 0), 0x111111u);
        // The middle pixel is now the keyed one, so the zero of the new destination shows through.
        EXPECT_EQ(GetPixel(d2, 1, 0), 0u);
        // Setting a key with 1 does not withdraw the earlier request for encoding, so this blit
        // encodes the surface afresh.
        EXPECT_TRUE(s->flags & GUX_SURFACE_RLE);
        GUX_FreeSurface(d2);
        ASSERT_EQ(GUX_LockSurface(s), 0);
        EXPECT_EQ(GetPixel(s, 0, 0), 0x111111u);
        EXPECT_EQ(GetPixel(s, 1, 0), 0x222222u);
        GUX_UnlockSurface(s);
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
    // Converting an alpha-form surface gives what decoding gives.
    {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 2, 1, 0, GUX_PIXELFORMAT_ARGB8888);
        PutPixel(s, 0, 0, 0xFF102030);
        PutPixel(s, 1, 0, 0x80FFFFFF);
        GUX_SetSurfaceRLE(s, 1);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 2, 1, 0, GUX_PIXELFORMAT_RGB888);
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        ASSERT_TRUE(s->flags & GUX_SURFACE_RLE);
        // The source has no pixel memory at this point, so conversion has to go through the
        // encoded data. It was built for a 32-bit destination, so the values survive exactly.
        GUX_Surface *c = GUX_ConvertSurfaceFormat(s, GUX_PIXELFORMAT_ARGB8888, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(GetPixel(c, 0, 0), 0xFF102030u);
        EXPECT_EQ(GetPixel(c, 1, 0), 0x80FFFFFFu);
        GUX_FreeSurface(c);
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
    // A blit of an encoded surface onto itself, then blits after lock/unlock cycles.
    {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 6, 2, 0, GUX_PIXELFORMAT_RGB565);
        for (int x = 0; x < 6; ++x) {
            // Odd columns of row 0 are keyed, and row 1 has no keyed pixel, so it is visible
            // afterwards which row a value came from.
            PutPixel(s, x, 0, x % 2 ? 0 : 0x1000 + x);
            PutPixel(s, x, 1, 0x2000 + x);
        }
        GUX_SetColorKey(s, GUX_RLEACCEL, 0);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 6, 2, 0, GUX_PIXELFORMAT_RGB565);
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        ASSERT_TRUE(s->flags & GUX_SURFACE_RLE);
        GUX_Rect from = { 0, 0, 6, 1 }, to = { 0, 1, 0, 0 };
        // Source and destination are the same surface, so it must be decoded to be written to and
        // cannot stay encoded while it is read.
        ASSERT_EQ(GUX_BlitSurface(s, &from, s, &to), 0) << GUX_GetError();
        ASSERT_EQ(GUX_LockSurface(s), 0);
        for (int x = 0; x < 6; ++x) {
            // Even columns were overwritten from row 0. At odd columns the key let row 1 stand, so
            // column 3 keeps 0x2003.
            EXPECT_EQ(GetPixel(s, x, 1), x % 2 ? 0x2000u + x : 0x1000u + x) << x;
        }
        ASSERT_EQ(GUX_LockSurface(s), 0);  // nested
        GUX_UnlockSurface(s);
        // One lock is still held, so the pixels stay. They may be encoded again only when the last
        // lock is released.
        EXPECT_NE(s->pixels, nullptr);
        GUX_UnlockSurface(s);
        for (int i = 0; i < 3; ++i) {
            // Repeated without a lock in between, so the encoded form must survive being drawn
            // from.
            ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        }
        EXPECT_EQ(GetPixel(d, 3, 1), 0x2003u);
        GUX_FreeSurface(s);  // while encoded
        GUX_FreeSurface(d);
    }
    // 8-bit keyed with a surface alpha: refused as without encoding.
    for (int rle : { 0, 1 }) {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 0, GUX_PIXELFORMAT_INDEX8);
        GUX_SetColorKey(s, rle ? GUX_RLEACCEL : 1, 0);
        GUX_SetSurfaceAlphaMod(s, 100);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 0, GUX_PIXELFORMAT_INDEX8);
        // Equal palettes leave the surface alpha as the obstacle, not a missing index translation.
        GUX_SetPaletteColors(d->format->palette, s->format->palette->colors, 0, 256);
        // Asking for encoding must not make a combination succeed that the plain blitter refuses,
        // nor change the message.
        EXPECT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), -1);
        EXPECT_STREQ(GUX_GetError(), "Blit combination not supported");
        EXPECT_FALSE(s->flags & GUX_SURFACE_RLE);
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
    // Settings that rule encoding out, and a scaled blit.
    {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 0, GUX_PIXELFORMAT_RGB565);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 8, 8, 0, GUX_PIXELFORMAT_RGB565);
        GUX_SetSurfaceRLE(s, 1);
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        EXPECT_FALSE(s->flags & GUX_SURFACE_RLE);  // neither keyed nor blending alpha
        GUX_SetColorKey(s, 1, 0);
        // The encoded form has no place for a colour factor, so the surface is drawn plainly while
        // one is set.
        GUX_SetSurfaceColorMod(s, 1, 2, 3);
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        EXPECT_FALSE(s->flags & GUX_SURFACE_RLE);
        // 255 in each channel means no change, which makes encoding possible again.
        GUX_SetSurfaceColorMod(s, 255, 255, 255);
        ASSERT_EQ(GUX_BlitScaled(s, nullptr, d, nullptr), 0);
        // Scaling reads source pixels by position, so it leaves the surface plain even though
        // encoding is now allowed. The unscaled blit that follows encodes it.
        EXPECT_FALSE(s->flags & GUX_SURFACE_RLE);
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        EXPECT_TRUE(s->flags & GUX_SURFACE_RLE);
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
}

// Allocations of 4096 bytes and more fail while installed: the encoded buffers and the
// decoded pixels of the surfaces below, nothing the rest of a blit needs.
struct FailLargeAllocations {
    // The functions in use before, kept so the destructor can put them back.
    GUX_malloc_func m;
    GUX_calloc_func c;
    GUX_realloc_func r;
    GUX_free_func f;
    // Allocation callbacks are plain function pointers with no object behind them, so what they
    // forward to has to be static.
    static inline GUX_malloc_func real_malloc;
    static inline GUX_calloc_func real_calloc;
    static void *GUXCALL Malloc(size_t n) { return n >= 4096 ? nullptr : real_malloc(n); }
    static void *GUXCALL Calloc(size_t n, size_t size) { return n * size >= 4096 ? nullptr : real_calloc(n, size); }
    FailLargeAllocations()
    {
        // The current functions must be saved before the new ones are installed, or the wrappers
        // would have nothing to forward to.
        GUX_GetMemoryFunctions(&m, &c, &r, &f);
        real_malloc = m;
        real_calloc = c;
        // Realloc and free stay as they were, so memory obtained before or during the failure can
        // still be released.
        GUX_SetMemoryFunctions(Malloc, Calloc, r, f);
    }
    // Leaving the block restores normal allocation, also when an ASSERT returns from the test
    // early.
    ~FailLargeAllocations() { GUX_SetMemoryFunctions(m, c, r, f); }
};

// Makes allocation fail at three moments: at the first encoding, while decoding for a lock, and
// when encoding again at unlock. In none of them may pixels be lost.
TEST(RleTest, WithoutMemory)
{
    // 64 * 64 pixels of two bytes are 8192, well above the limit of 4096. The surfaces are created
    // before the limit is installed.
    GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 64, 64, 0, GUX_PIXELFORMAT_RGB565);
    GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 64, 64, 0, GUX_PIXELFORMAT_RGB565);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Values run from 1 to 4096 without repeats, so the key 1 matches only the pixel at
            // 0,0.
            PutPixel(s, x, y, (Uint32)(x * 64 + y + 1));
        }
    }
    GUX_SetColorKey(s, GUX_RLEACCEL, 1);
    {
        // No room for the encoded buffer: the surface stays plain and is blitted anyway.
        FailLargeAllocations fail;
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        EXPECT_FALSE(s->flags & GUX_SURFACE_RLE);
        // The pixels must not be given up until their replacement exists.
        EXPECT_NE(s->pixels, nullptr);
    }
    EXPECT_EQ(GetPixel(d, 3, 5), (Uint32)(3 * 64 + 5 + 1));
    GUX_SetSurfaceRLE(s, 0);  // a new mapping at the next blit
    GUX_SetSurfaceRLE(s, 1);
    ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
    ASSERT_TRUE(s->flags & GUX_SURFACE_RLE);
    {
        // No room to decode into: the lock fails and the surface stays encoded.
        FailLargeAllocations fail;
        GUX_ClearError();
        EXPECT_EQ(GUX_LockSurface(s), -1);
        EXPECT_STREQ(GUX_GetError(), "Out of memory");
        EXPECT_TRUE(s->flags & GUX_SURFACE_RLE);
        EXPECT_EQ(s->pixels, nullptr);
        // A failed lock leaves the count at zero, so it must not be paired with an unlock.
        EXPECT_EQ(s->locked, 0);
    }
    // Normal allocation is back, and the same surface now decodes, which shows the failed attempt
    // left the encoded data whole.
    ASSERT_EQ(GUX_LockSurface(s), 0);
    EXPECT_EQ(GetPixel(s, 3, 5), (Uint32)(3 * 64 + 5 + 1));
    // A new value that exists only in the decoded pixels, so the checks below can tell whether
    // they were kept or older encoded data was used.
    PutPixel(s, 3, 5, 0x4321);
    {
        // Encoding again at the last unlock fails: the next blit still draws the pixels.
        FailLargeAllocations fail;
        // Unlock has no return value to report the failure, so the surface has to be left in a
        // usable plain state.
        GUX_UnlockSurface(s);
    }
    EXPECT_FALSE(s->flags & GUX_SURFACE_RLE);
    ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0) << GUX_GetError();
    EXPECT_EQ(GetPixel(d, 3, 5), 0x4321u);
    // The first blit after the failure has to draw correctly. The flag is checked only after this
    // second one.
    ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
    EXPECT_TRUE(s->flags & GUX_SURFACE_RLE);  // encoded again once memory is back
    GUX_FreeSurface(s);
    GUX_FreeSurface(d);
}

TEST(RleTest, EdgesOfTheEncodedForms)
{
    // Decoding fills the whole surface, not only its clip rectangle.
    {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 8, 8, 0, GUX_PIXELFORMAT_RGB565);
        for (int i = 0; i < 64; ++i) {
            // Every third pixel is visible and the rest are keyed, so the 8x8 surface has gaps on
            // both sides of its small clip rectangle.
            PutPixel(s, i % 8, i / 8, i % 3 ? 0x7777 : 0x1234);
        }
        const std::vector<Uint8> before = Pixels(s);
        GUX_Rect clip = { 2, 2, 2, 2 };
        // A clip rectangle limits drawing onto a surface. Decoding writes into the same surface,
        // so it has to go around the clip or pixels outside 2,2 to 3,3 would be lost.
        GUX_SetClipRect(s, &clip);
        GUX_SetColorKey(s, GUX_RLEACCEL, 0x7777);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 8, 8, 0, GUX_PIXELFORMAT_RGB565);
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        ASSERT_TRUE(s->flags & GUX_SURFACE_RLE);
        ASSERT_EQ(GUX_LockSurface(s), 0);
        // Holds exactly because RGB565 has no alpha: a keyed pixel and the key are the same value.
        EXPECT_EQ(Pixels(s), before);
        GUX_UnlockSurface(s);
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
    // The alpha form leaves pixels equal to the colour key untouched, as the plain blit does.
    {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 3, 1, 0, GUX_PIXELFORMAT_ARGB8888);
        PutPixel(s, 0, 0, 0xFF00FF00);
        PutPixel(s, 1, 0, 0xFF123456);
        PutPixel(s, 2, 0, 0x8000FF00);
        // The key is compared without alpha, so 0xFF00FF00 and 0x8000FF00 both match although one
        // is opaque and the other translucent.
        GUX_SetColorKey(s, GUX_RLEACCEL, 0x0000FF00);
        GUX_SetSurfaceBlendMode(s, GUX_BLENDMODE_BLEND);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 3, 1, 0, GUX_PIXELFORMAT_RGB888);
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        ASSERT_TRUE(s->flags & GUX_SURFACE_RLE);
        EXPECT_EQ(GetPixel(d, 0, 0), 0u);
        // The middle pixel is opaque and not keyed. The 0xFF in its top byte is written even
        // though RGB888 has no alpha.
        EXPECT_EQ(GetPixel(d, 1, 0), 0xFF123456u);
        EXPECT_EQ(GetPixel(d, 2, 0), 0u);
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
    // A locked surface is not encoded under the caller's pointer (the lower blit does not
    // refuse locked surfaces).
    {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 0, GUX_PIXELFORMAT_RGB565);
        GUX_SetColorKey(s, GUX_RLEACCEL, 0);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 0, GUX_PIXELFORMAT_RGB565);
        // The caller holds a pointer into the pixels from here to the unlock, and encoding would
        // free the memory behind it.
        ASSERT_EQ(GUX_LockSurface(s), 0);
        void *pixels = s->pixels;
        GUX_Rect r = { 0, 0, 4, 4 }, to = r;
        ASSERT_EQ(GUX_LowerBlit(s, &r, d, &to), 0);
        // The blit succeeds from the plain pixels, leaving pointer and flag as they were.
        EXPECT_EQ(s->pixels, pixels);
        EXPECT_FALSE(s->flags & GUX_SURFACE_RLE);
        GUX_UnlockSurface(s);
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
    // 10-bit channels are not squeezed into the alpha form: the blit is refused as without it.
    {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 0, GUX_PIXELFORMAT_ARGB2101010);
        GUX_SetSurfaceBlendMode(s, GUX_BLENDMODE_BLEND);
        GUX_SetSurfaceRLE(s, 1);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 0, GUX_PIXELFORMAT_RGB565);
        // The alpha form stores 8 bits per channel at most, so accepting this source would
        // silently drop precision. The refusal and its message match the unencoded case.
        EXPECT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), -1);
        EXPECT_STREQ(GUX_GetError(), "Blit combination not supported");
        EXPECT_FALSE(s->flags & GUX_SURFACE_RLE);
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
}

// Complements the fixed windows with 300 random combinations of size, clip rectangle and position,
// where the only requirement is that both sources draw the same bytes.
TEST(RleTest, RandomRectanglesMatchThePlainBlit)
{
    // Source rectangles partly outside the source, destinations partly outside the clip.
    const Uint32 formats[] = { GUX_PIXELFORMAT_RGB332, GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_BGR24, GUX_PIXELFORMAT_RGB888,
                               GUX_PIXELFORMAT_ABGR8888 };
    // Fixed, so the iteration number in a failure message identifies the same case on each run.
    std::mt19937 rng(14);
    for (int iter = 0; iter < 300; ++iter) {
        const Uint32 format = formats[rng() % 5];
        const int w = 1 + (int)(rng() % 300), h = 1 + (int)(rng() % 6);
        GUX_Surface *plain = GUX_CreateRGBSurfaceWithFormat(0, w, h, 0, format);
        // A random key of red and blue bits, with green and alpha zero, so it stays within what
        // the format can hold.
        const Uint32 key = rng() & (plain->format->Rmask | plain->format->Bmask);
        FillRuns(plain, key, rng);
        GUX_Surface *rle = Copy(plain);
        for (GUX_Surface *s : { plain, rle }) {
            // Keeps ABGR8888 on the colour-key form, the one compared here.
            GUX_SetSurfaceBlendMode(s, GUX_BLENDMODE_NONE);
            GUX_SetColorKey(s, s == rle ? GUX_RLEACCEL : 1, key);
        }
        GUX_Surface *d1 = GUX_CreateRGBSurfaceWithFormat(0, 1 + (int)(rng() % 320), 1 + (int)(rng() % 8), 0, format);
        FillRuns(d1, ~key, rng);
        // The corner may be negative, and the size may be zero or larger than the surface, so
        // empty and oversized clips both occur.
        const GUX_Rect clip = { (int)(rng() % 20) - 5, (int)(rng() % 4) - 1, (int)(rng() % 330), (int)(rng() % 9) };
        GUX_SetClipRect(d1, &clip);
        GUX_Surface *d2 = Copy(d1);
        // The copy does not carry the clip rectangle over, so it is set again to keep the two
        // destinations alike.
        GUX_SetClipRect(d2, &clip);
        // x runs from -5 to w + 4 and the width from 0 to w + 9, so the window can start before
        // the source, end beyond it, miss it or be empty.
        GUX_Rect sr = { (int)(rng() % (w + 10)) - 5, (int)(rng() % (h + 2)) - 1, (int)(rng() % (w + 10)), (int)(rng() % (h + 2)) };
        GUX_Rect r1 = { (int)(rng() % 40) - 20, (int)(rng() % 6) - 3, 0, 0 }, r2 = r1;
        ASSERT_EQ(GUX_BlitSurface(plain, &sr, d1, &r1), 0);
        // The encoded flag is not checked, because a blit that is clipped away entirely may never
        // encode the source.
        ASSERT_EQ(GUX_BlitSurface(rle, &sr, d2, &r2), 0);
        ASSERT_EQ(Pixels(d1), Pixels(d2)) << "iteration " << iter << " " << GUX_GetPixelFormatName(format) << " " << w << "x" << h;
        GUX_FreeSurface(plain);
        GUX_FreeSurface(rle);
        GUX_FreeSurface(d1);
        GUX_FreeSurface(d2);
    }
}

} // namespace
