// Surfaces: the record layout, creation and its size limits, settings, clipped and scaled blits, stretch, conversion and fills.
#include <gtest/gtest.h>
#include <climits>
#include <cstddef>
#include <cstring>
#include <vector>

#include "GUX.h"
#include "video/GUX_blit.h"

namespace {

TEST(SurfaceTest, RecordLayout)
{
    // The record is part of the binary interface: the same layout on every target.
    constexpr size_t P = sizeof(void *);
    EXPECT_EQ(offsetof(GUX_Surface, flags), 0u);
    // A pointer-aligned member follows the flags, so with 8-byte pointers 4 bytes of padding sit
    // in between.
    EXPECT_EQ(offsetof(GUX_Surface, format), P);
    EXPECT_EQ(offsetof(GUX_Surface, w), 2 * P);
    EXPECT_EQ(offsetof(GUX_Surface, h), 2 * P + 4);
    EXPECT_EQ(offsetof(GUX_Surface, pitch), 2 * P + 8);
    // The pitch ends at 28 with 8-byte pointers, and the pointer moves up to 32. With 4-byte
    // pointers it ends at 20 and no padding is needed.
    EXPECT_EQ(offsetof(GUX_Surface, pixels), P == 8 ? 32u : 20u);
    EXPECT_EQ(offsetof(GUX_Surface, userdata), P == 8 ? 40u : 24u);
    EXPECT_EQ(offsetof(GUX_Surface, locked), P == 8 ? 48u : 28u);
    // The same padding appears again after the 4-byte lock count: 48 + 4 is rounded up to 56.
    EXPECT_EQ(offsetof(GUX_Surface, lock_data), P == 8 ? 56u : 32u);
    EXPECT_EQ(offsetof(GUX_Surface, clip_rect), P == 8 ? 64u : 36u);
    EXPECT_EQ(offsetof(GUX_Surface, map), P == 8 ? 80u : 52u);
    EXPECT_EQ(offsetof(GUX_Surface, refcount), P == 8 ? 88u : 56u);
    // With 8-byte pointers the count ends at 92 and the record is padded to 96, a multiple of its
    // alignment; with 4-byte ones 56 + 4 = 60 fits as it is.
    EXPECT_EQ(sizeof(GUX_Surface), P == 8 ? 96u : 60u);
}

// A row takes its pixels rounded up to whole bytes, then to a multiple of 4. Three RGB24 pixels
// need 9 bytes and get 12; ten 1-bit pixels need 2 and get 4; thirty-three 4-bit pixels need 17
// and get 20.
TEST(SurfaceTest, PitchRule)
{
    struct Case {
        Uint32 format;
        int width, pitch;
    } cases[] = {
        { GUX_PIXELFORMAT_INDEX8, 3, 4 },    { GUX_PIXELFORMAT_RGB24, 3, 12 },
        { GUX_PIXELFORMAT_RGB565, 5, 12 },   { GUX_PIXELFORMAT_INDEX1MSB, 10, 4 },
        { GUX_PIXELFORMAT_INDEX4MSB, 33, 20 }, { GUX_PIXELFORMAT_ARGB8888, 7, 28 },
    };
    for (const Case &c : cases) {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, c.width, 2, 0, c.format);
        ASSERT_NE(s, nullptr) << GUX_GetError();
        EXPECT_EQ(s->pitch, c.pitch) << GUX_GetPixelFormatName(c.format);
        EXPECT_EQ(s->refcount, 1);
        // A new surface starts with its clip rectangle covering the full width.
        EXPECT_EQ(s->clip_rect.w, c.width);
        GUX_FreeSurface(s);
    }
}

TEST(SurfaceTest, CreationRefusesSizesThatDoNotFit)
{
    struct Case {
        int w, h;
        Uint32 format;
    } cases[] = {
        { 50000, 50000, GUX_PIXELFORMAT_ARGB8888 },
        // The pitch alone wraps an int to 0 here; this must not become a "successful"
        // surface without memory.
        { 0x40000000, 1, GUX_PIXELFORMAT_ARGB8888 },
        { INT_MAX, 1, GUX_PIXELFORMAT_RGB24 },
        { 0x40000000, 0, GUX_PIXELFORMAT_ARGB8888 },
    };
    for (const Case &c : cases) {
        // All these cases expect the same message, so one left by the previous case would hide a
        // refusal that sets none.
        GUX_ClearError();
        EXPECT_EQ(GUX_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, c.format), nullptr) << c.w;
        EXPECT_STREQ(GUX_GetError(), "Out of memory");
    }
    EXPECT_EQ(GUX_CreateRGBSurfaceWithFormat(0, -1, 10, 32, GUX_PIXELFORMAT_ARGB8888), nullptr);
    // YV12 keeps its colour parts in separate planes, which a surface with one pitch cannot
    // describe.
    EXPECT_EQ(GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 0, GUX_PIXELFORMAT_YV12), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'format' is invalid");
    // A lone red mask at 32 bits matches no known format, so the lookup by masks fails before any
    // surface is made.
    EXPECT_EQ(GUX_CreateRGBSurface(0, 4, 4, 32, 0xFF, 0, 0, 0), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Unknown pixel format");
}

TEST(SurfaceTest, CreationForms)
{
    // A 1-bit surface comes with its own palette of two entries, white at 0 and black at 1, held
    // by its format alone.
    GUX_Surface *bitmap = GUX_CreateRGBSurfaceWithFormat(0, 8, 8, 1, GUX_PIXELFORMAT_INDEX1MSB);
    ASSERT_NE(bitmap, nullptr);
    const GUX_Palette *pal = bitmap->format->palette;
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(pal->ncolors, 2);
    EXPECT_EQ(pal->refcount, 1);
    EXPECT_EQ(pal->colors[0].r, 255);
    EXPECT_EQ(pal->colors[1].g, 0);
    EXPECT_EQ(pal->colors[1].a, 255);
    GUX_FreeSurface(bitmap);

    // A zero width is accepted: the result is a real surface with null pixels, so callers cannot
    // take null pixels for a failed creation.
    GUX_Surface *empty = GUX_CreateRGBSurfaceWithFormat(0, 0, 10, 32, GUX_PIXELFORMAT_RGB888);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->pixels, nullptr);
    GUX_FreeSurface(empty);

    // The four masks are looked up and resolve to ARGB8888. Having an alpha mask is what turns
    // blending on from the start.
    GUX_Surface *alpha = GUX_CreateRGBSurface(0, 2, 2, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->format->format, (Uint32)GUX_PIXELFORMAT_ARGB8888);
    GUX_BlendMode mode;
    GUX_GetSurfaceBlendMode(alpha, &mode);
    EXPECT_EQ(mode, GUX_BLENDMODE_BLEND);
    GUX_FreeSurface(alpha);

    // Three rows of 16 bytes, of which the surface uses 5 each. The given pitch is kept as it is;
    // the rule for own memory would have chosen 8.
    Uint8 memory[3 * 16] = {};
    GUX_Surface *wrap = GUX_CreateRGBSurfaceWithFormatFrom(memory, 5, 3, 8, 16, GUX_PIXELFORMAT_INDEX8);
    ASSERT_NE(wrap, nullptr);
    // This flag marks the pixels as the caller's, and the memory must outlive the surface.
    EXPECT_TRUE(wrap->flags & GUX_PREALLOC);
    EXPECT_EQ(wrap->pixels, (void *)memory);
    EXPECT_EQ(wrap->pitch, 16);
    EXPECT_EQ(wrap->clip_rect.w, 5);
    EXPECT_EQ(wrap->clip_rect.h, 3);
    ASSERT_NE(wrap->format->palette, nullptr);
    EXPECT_EQ(wrap->format->palette->ncolors, 256);
    GUX_FreeSurface(wrap);  // must not free the caller's memory (ASan would say so)

    // Freeing null is allowed and does nothing.
    GUX_FreeSurface(nullptr);
}

TEST(SurfaceTest, ModulationAndBlendSettings)
{
    GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 2, 2, 32, GUX_PIXELFORMAT_RGB888);
    ASSERT_NE(s, nullptr);
    // Multiplying by 255 in all channels changes nothing, so the flag stays clear and blits can
    // skip the work. One channel at 254 is enough to set it.
    GUX_SetSurfaceColorMod(s, 255, 255, 255);
    EXPECT_FALSE(s->map->info.flags & GUX_BLITFLAG_MODULATE_COLOR);
    GUX_SetSurfaceColorMod(s, 255, 255, 254);
    EXPECT_TRUE(s->map->info.flags & GUX_BLITFLAG_MODULATE_COLOR);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    GUX_GetSurfaceColorMod(s, &r, &g, &b);
    EXPECT_EQ(b, 254);
    GUX_SetSurfaceAlphaMod(s, 10);
    GUX_GetSurfaceAlphaMod(s, &a);
    EXPECT_EQ(a, 10);
    EXPECT_TRUE(s->map->info.flags & GUX_BLITFLAG_MODULATE_ALPHA);
    // Going back to 255 must clear the flag again, not merely store the value.
    GUX_SetSurfaceAlphaMod(s, 255);
    EXPECT_FALSE(s->map->info.flags & GUX_BLITFLAG_MODULATE_ALPHA);

    // The modes run in order on one surface. The unsupported value 3 comes right after BLEND, so
    // reading NONE afterwards shows that a refusal resets the mode instead of keeping the previous
    // one.
    struct Mode {
        GUX_BlendMode mode;
        int result;
        GUX_BlendMode after;
    } modes[] = {
        { GUX_BLENDMODE_ADD, 0, GUX_BLENDMODE_ADD },
        { GUX_BLENDMODE_MOD, 0, GUX_BLENDMODE_MOD },
        { GUX_BLENDMODE_BLEND, 0, GUX_BLENDMODE_BLEND },
        { (GUX_BlendMode)3, -1, GUX_BLENDMODE_NONE },
        { GUX_BLENDMODE_NONE, 0, GUX_BLENDMODE_NONE },
    };
    for (const Mode &m : modes) {
        EXPECT_EQ(GUX_SetSurfaceBlendMode(s, m.mode), m.result);
        GUX_BlendMode got;
        GUX_GetSurfaceBlendMode(s, &got);
        EXPECT_EQ(got, m.after);
    }
    EXPECT_EQ(GUX_SetSurfaceColorMod(nullptr, 1, 2, 3), -1);
    EXPECT_EQ(GUX_GetSurfaceAlphaMod(nullptr, &a), -1);
    GUX_FreeSurface(s);
}

TEST(SurfaceTest, ColorKey)
{
    GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 2, 2, 8, GUX_PIXELFORMAT_INDEX8);
    ASSERT_NE(s, nullptr);
    GUX_Palette *pal = s->format->palette;
    Uint32 key = 0;
    EXPECT_FALSE(GUX_HasColorKey(s));
    EXPECT_EQ(GUX_GetColorKey(s, &key), -1);
    EXPECT_STREQ(GUX_GetError(), "Surface doesn't have a colorkey");
    // The palette has entries 0 to 255, so 256 is the first key out of range.
    EXPECT_EQ(GUX_SetColorKey(s, 1, 256), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'key' is invalid");

    // The palette is changed in place, and its version is how cached mappings can notice. The test
    // asks only that the number differs afterwards.
    const Uint32 v = pal->version;
    ASSERT_EQ(GUX_SetColorKey(s, 1, 200), 0);
    EXPECT_TRUE(GUX_HasColorKey(s));
    // On an indexed surface the key is also recorded in the palette, as alpha 0 on the entry.
    EXPECT_EQ(pal->colors[200].a, 0);
    EXPECT_NE(pal->version, v);
    ASSERT_EQ(GUX_GetColorKey(s, &key), 0);
    EXPECT_EQ(key, 200u);

    // A smaller palette set after the key: disabling must not touch an entry it lacks.
    GUX_Palette *small = GUX_AllocPalette(16);
    // The key is still 200 while the new palette ends at 15. The old palette may be released here,
    // so pal is not used from this point on.
    ASSERT_EQ(GUX_SetSurfacePalette(s, small), 0);
    EXPECT_EQ(GUX_SetColorKey(s, 0, 0), 0);
    EXPECT_FALSE(GUX_HasColorKey(s));
    // Gives up the test's own reference only. The surface still holds the palette, and key 3 below
    // falls within its 16 entries.
    GUX_FreePalette(small);

    // The run-length request bit also enables the key.
    EXPECT_EQ(GUX_SetColorKey(s, GUX_RLEACCEL, 3), 0);
    // The run-length request is merely noted as a flag at this stage; no blit has taken place yet.
    EXPECT_TRUE(s->map->info.flags & GUX_BLITFLAG_RLE_DESIRED);
    EXPECT_TRUE(GUX_HasColorKey(s));
    EXPECT_EQ(GUX_SetColorKey(nullptr, 1, 0), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'surface' is invalid");
    EXPECT_FALSE(GUX_HasColorKey(nullptr));
    GUX_FreeSurface(s);
}

TEST(SurfaceTest, ClipRectAndLocks)
{
    GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 10, 10, 32, GUX_PIXELFORMAT_RGB888);
    const GUX_Rect inside = { 5, 5, 10, 10 }, outside = { 20, 20, 5, 5 };
    GUX_Rect got;
    // The result tells whether anything of the surface is left. The rectangle reaches to 15 on a
    // surface of 10, so it is stored as 5 wide.
    EXPECT_TRUE(GUX_SetClipRect(s, &inside));
    GUX_GetClipRect(s, &got);
    EXPECT_EQ(got.x, 5);
    EXPECT_EQ(got.w, 5);
    // An intersection that is empty returns false, though the call is not an error.
    EXPECT_FALSE(GUX_SetClipRect(s, &outside));
    // A null rectangle brings back the full surface.
    EXPECT_TRUE(GUX_SetClipRect(s, nullptr));
    GUX_GetClipRect(s, &got);
    EXPECT_EQ(got.w, 10);
    EXPECT_FALSE(GUX_SetClipRect(nullptr, nullptr));

    EXPECT_EQ(GUX_LockSurface(s), 0);
    EXPECT_EQ(GUX_LockSurface(s), 0);
    // Locks are counted, so each needs its own unlock before a blit is possible again.
    EXPECT_EQ(s->locked, 2);
    GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 10, 10, 32, GUX_PIXELFORMAT_RGB888);
    // One locked surface is enough for a refusal; here it is the source.
    EXPECT_EQ(GUX_UpperBlit(s, nullptr, d, nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "Surfaces must not be locked during blit");
    GUX_UnlockSurface(s);
    GUX_UnlockSurface(s);
    // One unlock more than there were locks. The count must stay at 0, since a negative value
    // would upset the next lock.
    GUX_UnlockSurface(s);
    EXPECT_EQ(s->locked, 0);
    EXPECT_EQ(GUX_UpperBlit(nullptr, nullptr, d, nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "GUX_UpperBlit: passed a NULL surface");
    GUX_FreeSurface(s);
    GUX_FreeSurface(d);
}

// A surface of 32-bit pixels whose value is (y << 16) | x, for following blit positions.
GUX_Surface *Numbered(int w, int h)
{
    // The format has no alpha, so a plain blit copies the numbers unchanged and a pixel found in
    // the destination tells where it came from.
    GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, w, h, 32, GUX_PIXELFORMAT_RGB888);
    // The row goes into the second byte: pixel (2, 3) holds 0x0302. Widths up to 256 keep the
    // column from running into the row.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            ((Uint32 *)((Uint8 *)s->pixels + y * s->pitch))[x] = (Uint32)((y << 8) | x);
        }
    }
    return s;
}

Uint32 PixelAt(GUX_Surface *s, int x, int y)
{
    // Rows are stepped in bytes by the pitch and pixels in units of 4 bytes. This holds for 32-bit
    // formats only, and the position is not checked.
    return ((Uint32 *)((Uint8 *)s->pixels + y * s->pitch))[x];
}

// Clipping one side shifts the other by the same amount. In the first case the source lacks 3
// columns and 2 rows, so the target moves from 5, 5 to 8, 7 and 7 by 8 pixels remain. In the
// second, 4 columns fall off the left edge, so reading starts at source column 4 and 6 columns are
// left.
TEST(SurfaceTest, UpperBlitClipping)
{
    GUX_Surface *src = Numbered(10, 10);
    GUX_Surface *dst = GUX_CreateRGBSurfaceWithFormat(0, 100, 100, 32, GUX_PIXELFORMAT_RGB888);
    struct Case {
        GUX_Rect srcrect;
        // When false, null is passed and the whole source is meant; srcrect is then ignored.
        bool use_src;
        GUX_Rect dstrect;
        GUX_Rect written;
        Uint32 first;  // source pixel that lands at written.x, written.y
    } cases[] = {
        { { -3, -2, 10, 10 }, true, { 5, 5, 0, 0 }, { 8, 7, 7, 8 }, 0x0000 },
        { { 0, 0, 0, 0 }, false, { -4, 95, 0, 0 }, { 0, 95, 6, 5 }, 0x0004 },
        { { 2, 3, 4, 4 }, true, { 0, 0, 0, 0 }, { 0, 0, 4, 4 }, 0x0302 },
        // Entirely outside the clip rectangle: nothing written, w and h cleared.
        { { 0, 0, 0, 0 }, false, { 200, 200, 0, 0 }, { 200, 200, 0, 0 }, 0 },
        // Positions near the ends of the int range must clip, not wrap into the surface.
        { { 0, 0, 0, 0 }, false, { INT_MAX - 2, 0, 0, 0 }, { INT_MAX - 2, 0, 0, 0 }, 0 },
        { { 0, 0, 0, 0 }, false, { INT_MIN, INT_MIN, 0, 0 }, { 0, 0, 0, 0 }, 0 },
        { { INT_MIN, 0, INT_MAX, 5 }, true, { INT_MAX, 0, 0, 0 }, { INT_MAX, 0, 0, 0 }, 0 },
        { { INT_MAX, INT_MAX, INT_MAX, INT_MAX }, true, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, 0 },
    };
    for (const Case &c : cases) {
        // No numbered pixel has this value, so a stray write into the destination can be seen.
        GUX_FillRect(dst, nullptr, 0xFFFFFFFF);
        // A copy is needed because the blit writes the clipped rectangle back. The incoming width
        // and height are 0 and have no influence; the size comes from the source.
        GUX_Rect dr = c.dstrect;
        // Drawing nothing is a success too, so the return value cannot tell an empty blit from a
        // real one.
        EXPECT_EQ(GUX_UpperBlit(src, c.use_src ? &c.srcrect : nullptr, dst, &dr), 0);
        EXPECT_EQ(dr.w, c.written.w) << c.dstrect.x;
        EXPECT_EQ(dr.h, c.written.h);
        // The position counts only if something was drawn. Otherwise the whole destination is
        // searched, since a wrapped coordinate could write anywhere in it.
        if (c.written.w > 0) {
            EXPECT_EQ(dr.x, c.written.x);
            EXPECT_EQ(dr.y, c.written.y);
            EXPECT_EQ(PixelAt(dst, dr.x, dr.y), c.first);
        } else {
            for (int y = 0; y < 100; ++y) {
                for (int x = 0; x < 100; ++x) {
                    ASSERT_EQ(PixelAt(dst, x, y), 0xFFFFFFFFu);
                }
            }
        }
    }
    GUX_FreeSurface(src);
    GUX_FreeSurface(dst);
}

TEST(SurfaceTest, UpperBlitScaled)
{
    GUX_Surface *src = Numbered(2, 2);
    GUX_Surface *dst = GUX_CreateRGBSurfaceWithFormat(0, 4, 4, 32, GUX_PIXELFORMAT_RGB888);
    // The 2 by 2 source is doubled to 4 by 4, with its upper left quarter alone falling outside on
    // both axes. What stays visible is the lower right quarter, drawn from one source pixel.
    GUX_Rect dr = { -2, -2, 4, 4 };
    ASSERT_EQ(GUX_UpperBlitScaled(src, nullptr, dst, &dr), 0);
    EXPECT_EQ(dr.x, 0);
    EXPECT_EQ(dr.y, 0);
    EXPECT_EQ(dr.w, 2);
    EXPECT_EQ(dr.h, 2);
    // Only the source pixel (1, 1) was read.
    EXPECT_EQ(PixelAt(dst, 0, 0), 0x0101u);
    EXPECT_EQ(PixelAt(dst, 1, 1), 0x0101u);
    // Outside the clipped rectangle the destination keeps the zeros it was created with.
    EXPECT_EQ(PixelAt(dst, 2, 2), 0u);

    // Equal sizes: exactly an UpperBlit, and the nearest flag is cleared again.
    GUX_Rect same = { 1, 1, 2, 2 };
    ASSERT_EQ(GUX_UpperBlitScaled(src, nullptr, dst, &same), 0);
    // This pixel held 0x0101 from the scaled blit, so 0 proves that source pixel (0, 0) was now
    // copied over it.
    EXPECT_EQ(PixelAt(dst, 1, 1), 0x0000u);
    EXPECT_FALSE(src->map->info.flags & GUX_BLITFLAG_NEAREST);

    // Empty rectangles on either side: no work, no division by zero.
    const GUX_Rect empty_src = { 0, 0, 0, 2 };
    GUX_Rect zero_dst = { 0, 0, 0, 0 };
    GUX_Rect big = { 0, 0, 3, 3 };
    EXPECT_EQ(GUX_UpperBlitScaled(src, &empty_src, dst, &big), 0);
    // An empty source clears the size handed back, although the destination asked for 3 by 3.
    EXPECT_EQ(big.w, 0);
    const GUX_Rect one = { 0, 0, 1, 1 };
    EXPECT_EQ(GUX_UpperBlitScaled(src, &one, dst, &zero_dst), 0);
    // Adding the size of 3 to this position would exceed an int, so the clipping has to work in a
    // wider type or avoid the sum.
    GUX_Rect far_away = { INT_MAX - 1, INT_MAX - 1, 3, 3 };
    EXPECT_EQ(GUX_UpperBlitScaled(src, nullptr, dst, &far_away), 0);
    EXPECT_EQ(far_away.w, 0);
    // Source clipping pushes the start past the right edge of the clip: rounding used to hand
    // back a one-pixel width there, outside the clip, for a blit that drew nothing.
    GUX_Surface *wide = GUX_CreateRGBSurfaceWithFormat(0, 15, 11, 32, GUX_PIXELFORMAT_RGB888);
    GUX_Surface *tall = GUX_CreateRGBSurfaceWithFormat(0, 9, 30, 32, GUX_PIXELFORMAT_RGB888);
    // Four source columns spread over 30 pixels are 7.5 each. Dropping column -1 moves the start
    // from 1 to 8.5, in a destination only 9 wide, where rounding decides whether anything is
    // left.
    const GUX_Rect part = { -1, -1, 4, 2 };
    GUX_Rect past = { 1, 3, 30, 30 };
    EXPECT_EQ(GUX_UpperBlitScaled(wide, &part, tall, &past), 0);
    // Either dimension being 0 means an empty result; which one it is does not matter to a caller.
    EXPECT_TRUE(past.w == 0 || past.h == 0) << past.x << "," << past.y << " " << past.w << "x" << past.h;
    GUX_FreeSurface(wide);
    GUX_FreeSurface(tall);
    EXPECT_EQ(GUX_UpperBlitScaled(nullptr, nullptr, dst, nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "GUX_UpperBlitScaled: passed a NULL surface");
    GUX_FreeSurface(src);
    GUX_FreeSurface(dst);
}

TEST(SurfaceTest, SoftStretch)
{
    GUX_Surface *src = GUX_CreateRGBSurfaceWithFormat(0, 2, 1, 32, GUX_PIXELFORMAT_ARGB8888);
    GUX_Surface *dst = GUX_CreateRGBSurfaceWithFormat(0, 5, 1, 32, GUX_PIXELFORMAT_ARGB8888);
    ((Uint32 *)src->pixels)[0] = 0xAAAAAAAA;
    ((Uint32 *)src->pixels)[1] = 0xBBBBBBBB;
    // Each target pixel takes the source at its index times 2/5, rounded down: 0, 0.4 and 0.8 read
    // pixel 0, while 1.2 and 1.6 read pixel 1. That gives the uneven split of three and two.
    ASSERT_EQ(GUX_SoftStretch(src, nullptr, dst, nullptr), 0);
    const Uint32 expect[5] = { 0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA, 0xBBBBBBBB, 0xBBBBBBBB };
    EXPECT_EQ(memcmp(dst->pixels, expect, sizeof(expect)), 0);

    // Unlike the blits above, the stretch does not clip: a rectangle reaching outside its surface
    // is refused. The last entry has an end, INT_MAX + INT_MAX, that would wrap if it were added
    // up as an int.
    struct Refusal {
        GUX_Rect s, d;
        const char *message;
    } refusals[] = {
        { { -1, 0, 1, 1 }, { 0, 0, 1, 1 }, "Invalid source blit rectangle" },
        { { 0, 0, 3, 1 }, { 0, 0, 1, 1 }, "Invalid source blit rectangle" },
        { { 0, 0, 1, 1 }, { 1, 0, 5, 1 }, "Invalid destination blit rectangle" },
        { { 0, 0, 1, 1 }, { INT_MAX, 0, INT_MAX, 1 }, "Invalid destination blit rectangle" },
    };
    for (const Refusal &r : refusals) {
        EXPECT_EQ(GUX_SoftStretch(src, &r.s, dst, &r.d), -1);
        EXPECT_STREQ(GUX_GetError(), r.message);
    }
    // Empty rectangles do nothing (an empty destination used to divide by zero, an empty
    // source at the right edge read past the row).
    const GUX_Rect empty_dst = { 0, 0, 0, 1 }, edge_src = { 2, 0, 0, 1 }, one = { 0, 0, 1, 1 };
    EXPECT_EQ(GUX_SoftStretch(src, &one, dst, &empty_dst), 0);
    // The source rectangle starts at column 2 of a surface 2 wide. It passes the range check
    // because it is empty, and no pixel may be read for it.
    EXPECT_EQ(GUX_SoftStretch(src, &edge_src, dst, &one), 0);
    // The first stretch left this value, so both empty calls wrote nothing.
    EXPECT_EQ(((Uint32 *)dst->pixels)[0], 0xAAAAAAAAu);

    // Both formats have 32-bit pixels, yet the stretch copies without converting and therefore
    // insists on the same format.
    GUX_Surface *other = GUX_CreateRGBSurfaceWithFormat(0, 5, 1, 32, GUX_PIXELFORMAT_RGB888);
    EXPECT_EQ(GUX_SoftStretch(src, nullptr, other, nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "Only works with same format surfaces");
    GUX_FreeSurface(other);
    GUX_FreeSurface(src);
    GUX_FreeSurface(dst);

    // Heights of 32768 and more: the 16.16 step must not overflow.
    GUX_Surface *tall = GUX_CreateRGBSurfaceWithFormat(0, 1, 40000, 8, GUX_PIXELFORMAT_RGB332);
    GUX_Surface *half = GUX_CreateRGBSurfaceWithFormat(0, 1, 20000, 8, GUX_PIXELFORMAT_RGB332);
    ASSERT_NE(tall, nullptr);
    // Every row carries the low byte of its number, so the rows picked by the stretch can be
    // recognised.
    for (int y = 0; y < 40000; ++y) {
        ((Uint8 *)tall->pixels)[y * tall->pitch] = (Uint8)(y & 0xFF);
    }
    ASSERT_EQ(GUX_SoftStretch(tall, nullptr, half, nullptr), 0);
    for (int y = 0; y < 20000; ++y) {
        // At half the height, target row y comes from source row 2y: row 200 reads row 400, whose
        // byte is 400 & 0xFF = 144.
        ASSERT_EQ(((Uint8 *)half->pixels)[y * half->pitch], (Uint8)((2 * y) & 0xFF)) << y;
    }
    GUX_FreeSurface(tall);
    GUX_FreeSurface(half);
}

TEST(SurfaceTest, FillRect)
{
    struct Case {
        Uint32 format;
        Uint32 color;
        // The pixel as it lies in memory, lowest byte first: colour 0x1234 is stored as 0x34,
        // 0x12. Entries past the pixel size are not looked at.
        Uint8 bytes[4];
    } cases[] = {
        { GUX_PIXELFORMAT_RGB332, 0x5A, { 0x5A } },
        { GUX_PIXELFORMAT_RGB565, 0x1234, { 0x34, 0x12 } },
        { GUX_PIXELFORMAT_BGR24, 0x112233, { 0x33, 0x22, 0x11 } },
        { GUX_PIXELFORMAT_ARGB8888, 0x80112233, { 0x33, 0x22, 0x11, 0x80 } },
    };
    for (const Case &c : cases) {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 100, 3, 0, c.format);
        const int bpp = s->format->BytesPerPixel;
        // Starting one pixel in leaves untouched pixels on both sides and a row above and below,
        // so a fill that runs over in any direction is caught.
        const GUX_Rect r = { 1, 1, 90, 1 };
        ASSERT_EQ(GUX_FillRect(s, &r, c.color), 0);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 100; ++x) {
                const Uint8 *p = (const Uint8 *)s->pixels + y * s->pitch + x * bpp;
                // The right end is exclusive: 1 + 90 = 91 is the first column that must still be
                // 0.
                const bool inside = y == 1 && x >= 1 && x < 91;
                for (int i = 0; i < bpp; ++i) {
                    ASSERT_EQ(p[i], inside ? c.bytes[i] : 0) << GUX_GetPixelFormatName(c.format) << " " << x << "," << y;
                }
            }
        }
        GUX_FreeSurface(s);
    }
}

TEST(SurfaceTest, FillRectStaysInsideCallerRowsAtAnyAlignment)
{
    // Rows in caller memory at every start offset, some never 16-byte alignable (odd
    // addresses with 2- and 4-byte pixels): each fill writes exactly its rectangle.
    const Uint32 formats[] = { GUX_PIXELFORMAT_RGB332, GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_ARGB8888 };
    // The largest case needs 3 * (129 * 4 + 7) = 1569 bytes plus an offset of 15. The remaining
    // bytes serve to catch writes past the end.
    std::vector<Uint8> memory(4096 + 64);
    for (Uint32 format : formats) {
        for (int offset = 0; offset < 16; ++offset) {
            for (int w : { 17, 64, 100, 129 }) {
                // The marker must differ from the fill colour 0, and it is renewed for each
                // combination so that earlier fills leave no trace.
                std::fill(memory.begin(), memory.end(), 0xEE);
                const int bpp = GUX_BYTESPERPIXEL(format);
                // None of the resulting pitches is a multiple of 16, so the rows of one surface
                // begin at different alignments. The 7 spare bytes after each row also have to
                // survive the fill.
                const int pitch = w * bpp + 7;
                GUX_Surface *s = GUX_CreateRGBSurfaceWithFormatFrom(memory.data() + offset, w, 3, 0, pitch, format);
                ASSERT_NE(s, nullptr);
                ASSERT_EQ(GUX_FillRect(s, nullptr, 0), 0);
                for (size_t i = 0; i < memory.size(); ++i) {
                    // Signed, so that bytes before the surface become negative and count as
                    // outside instead of wrapping to huge positions.
                    const long rel = (long)i - offset;
                    // The remainder is the byte's place within its row. Values from w * bpp up to
                    // the pitch are the gap between rows, which belongs to the caller.
                    const bool inside = rel >= 0 && rel < 3 * pitch && (rel % pitch) < w * bpp;
                    ASSERT_EQ(memory[i], inside ? 0 : 0xEE) << "format " << bpp << " offset " << offset << " w " << w << " byte " << i;
                }
                // Releases the record only; the vector is used again in the next round.
                GUX_FreeSurface(s);
            }
        }
    }
}

TEST(SurfaceTest, FillRectRefusals)
{
    EXPECT_EQ(GUX_FillRect(nullptr, nullptr, 0), -1);
    EXPECT_STREQ(GUX_GetError(), "Passed NULL destination surface");
    GUX_Surface *bits = GUX_CreateRGBSurfaceWithFormat(0, 8, 8, 1, GUX_PIXELFORMAT_INDEX1MSB);
    EXPECT_EQ(GUX_FillRect(bits, nullptr, 0), -1);
    EXPECT_STREQ(GUX_GetError(), "GUX_FillRect(): Unsupported surface format");
    GUX_FreeSurface(bits);
    const GUX_Rect rects[3] = { { 0, 0, 1, 1 }, { 0, 0, 1, 1 }, { 0, 0, 1, 1 } };
    // The results of the single rectangles are added up, so three failures return -3. Callers
    // should test for a non-zero result, not for -1.
    EXPECT_EQ(GUX_FillRects(nullptr, rects, 3, 0), -3);
    GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 2, 2, 32, GUX_PIXELFORMAT_RGB888);
    EXPECT_EQ(GUX_FillRects(s, nullptr, 1, 0), -1);
    EXPECT_STREQ(GUX_GetError(), "GUX_FillRects() passed NULL rects");
    // A rectangle completely outside is clipped to nothing and counts as success.
    const GUX_Rect outside = { 5, 5, 1, 1 };
    EXPECT_EQ(GUX_FillRect(s, &outside, 0), 0);
    GUX_FreeSurface(s);
}

TEST(SurfaceTest, ConvertPixels)
{
    // Equal codes copy rows even when pitches differ.
    const Uint8 src[2][8] = { { 1, 2, 3, 4, 5, 6, 99, 99 }, { 7, 8, 9, 10, 11, 12, 99, 99 } };
    Uint8 dst[2][6] = {};
    // The pitches are 8 and 6, so one copy of the whole block would carry the 99s along and shift
    // the second row.
    ASSERT_EQ(GUX_ConvertPixels(2, 2, GUX_PIXELFORMAT_RGB24, src, 8, GUX_PIXELFORMAT_RGB24, dst, 6), 0);
    EXPECT_EQ(memcmp(dst[0], src[0], 6), 0);
    EXPECT_EQ(memcmp(dst[1], src[1], 6), 0);

    // 1- and 4-bit codes carry 0 in their bytes field; their rows are still copied.
    struct Packed {
        Uint32 format;
        int width, bytes;
    } packed[] = { { GUX_PIXELFORMAT_INDEX1MSB, 9, 2 }, { GUX_PIXELFORMAT_INDEX4LSB, 3, 2 } };
    // The row size has to be worked out in bits: 9 pixels of 1 bit and 3 pixels of 4 bits both
    // round up to 2 bytes.
    for (const Packed &p : packed) {
        const Uint8 in[4] = { 0xAB, 0xCD, 0xEF, 0x12 };
        Uint8 out[4] = { 0, 0, 0, 0 };
        ASSERT_EQ(GUX_ConvertPixels(p.width, 1, p.format, in, 4, p.format, out, 4), 0);
        EXPECT_EQ(memcmp(out, in, (size_t)p.bytes), 0);
        // The first byte after the row must stay 0, although the pitch of 4 would leave space to
        // copy it.
        EXPECT_EQ(out[p.bytes], 0);
    }

    // Different codes go through a blit.
    const Uint32 argb[2] = { 0xFF102030, 0x80405060 };
    Uint8 bgr[6];
    ASSERT_EQ(GUX_ConvertPixels(2, 1, GUX_PIXELFORMAT_ARGB8888, argb, 8, GUX_PIXELFORMAT_BGR24, bgr, 6), 0);
    const Uint8 expect[6] = { 0x30, 0x20, 0x10, 0x60, 0x50, 0x40 };
    EXPECT_EQ(memcmp(bgr, expect, 6), 0);

    EXPECT_EQ(GUX_ConvertPixels(1, 1, GUX_PIXELFORMAT_RGB24, src, 8, GUX_PIXELFORMAT_RGB24, nullptr, 6), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'dst' is invalid");
    EXPECT_EQ(GUX_ConvertPixels(1, 1, GUX_PIXELFORMAT_RGB24, src, 8, GUX_PIXELFORMAT_RGB24, dst, 0), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'dst_pitch' is invalid");
    // Indices mean nothing without a palette, and the call has no parameter for one. Indexed data
    // can therefore be copied between equal codes, as above, but not converted.
    EXPECT_EQ(GUX_ConvertPixels(1, 1, GUX_PIXELFORMAT_INDEX8, src, 8, GUX_PIXELFORMAT_RGB24, dst, 6), -1);
    EXPECT_STREQ(GUX_GetError(), "Indexed pixel formats not supported");
}

TEST(SurfaceTest, ConvertSurface)
{
    GUX_Surface *src = GUX_CreateRGBSurfaceWithFormat(0, 3, 2, 32, GUX_PIXELFORMAT_RGB888);
    GUX_FillRect(src, nullptr, 0x00112233);
    const GUX_Rect corner = { 0, 0, 1, 1 };
    GUX_FillRect(src, &corner, 0x00FF00FF);
    GUX_SetColorKey(src, 1, 0x00FF00FF);
    // Would scale the pixels if it were active while converting, so it has to be put aside for the
    // copy and restored afterwards on both surfaces.
    GUX_SetSurfaceAlphaMod(src, 100);

    GUX_Surface *conv = GUX_ConvertSurfaceFormat(src, GUX_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(conv, nullptr) << GUX_GetError();
    // The key became alpha 0; the rest is opaque and the source settings are back.
    EXPECT_EQ(PixelAt(conv, 0, 0), 0x00FF00FFu);
    // Full alpha and unchanged colour show that the modulation of 100 was not worked into the
    // pixels.
    EXPECT_EQ(PixelAt(conv, 1, 0), 0xFF112233u);
    // The transparency now lives in the alpha channel, so the key is not carried over and blending
    // is switched on in its place.
    EXPECT_FALSE(GUX_HasColorKey(conv));
    GUX_BlendMode mode;
    GUX_GetSurfaceBlendMode(conv, &mode);
    EXPECT_EQ(mode, GUX_BLENDMODE_BLEND);
    Uint8 a;
    GUX_GetSurfaceAlphaMod(conv, &a);
    EXPECT_EQ(a, 100);
    // The source must come out as it went in, with its key and modulation, even though the
    // conversion changes them for a time.
    EXPECT_TRUE(GUX_HasColorKey(src));
    GUX_GetSurfaceAlphaMod(src, &a);
    EXPECT_EQ(a, 100);

    GUX_Surface *dup = GUX_DuplicateSurface(conv);
    ASSERT_NE(dup, nullptr);
    // The pointers themselves are equal: both surfaces share one format record. The pixels are
    // separate copies.
    EXPECT_EQ(dup->format, conv->format);
    EXPECT_EQ(memcmp(dup->pixels, conv->pixels, (size_t)conv->pitch * conv->h), 0);
    GUX_FreeSurface(dup);

    GUX_PixelFormat *white = GUX_AllocFormat(GUX_PIXELFORMAT_INDEX8);
    // The palette is left as allocated, with no colours of its own, and a conversion has nothing
    // to match against in it.
    GUX_Palette *pal = GUX_AllocPalette(256);
    GUX_SetPixelFormatPalette(white, pal);
    EXPECT_EQ(GUX_ConvertSurface(src, white, 0), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Empty destination palette");
    EXPECT_EQ(GUX_ConvertSurface(nullptr, white, 0), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'surface' is invalid");
    // The format keeps its own reference from being given the palette, so the test's reference can
    // be dropped first.
    GUX_FreePalette(pal);
    GUX_FreeFormat(white);
    GUX_FreeSurface(conv);
    GUX_FreeSurface(src);
}

TEST(SurfaceTest, MappingKeepsDestinationAlive)
{
    GUX_Surface *src = GUX_CreateRGBSurfaceWithFormat(0, 2, 2, 32, GUX_PIXELFORMAT_RGB888);
    GUX_Surface *dst = GUX_CreateRGBSurfaceWithFormat(0, 2, 2, 32, GUX_PIXELFORMAT_BGR888);
    ASSERT_EQ(GUX_UpperBlit(src, nullptr, dst, nullptr), 0);
    // One reference belongs to the creator and one to the mapping that src caches for repeated
    // blits.
    EXPECT_EQ(dst->refcount, 2);
    EXPECT_EQ(src->map->dst, dst);
    GUX_FreeSurface(dst);  // still referenced by src's mapping
    // Reading the record here is valid only because the mapping still holds it. After the
    // modulation change below dst is gone and must not be touched.
    EXPECT_EQ(dst->refcount, 1);
    EXPECT_EQ(src->map->dst, dst);
    GUX_SetSurfaceColorMod(src, 1, 2, 3);  // invalidates: the last reference goes
    EXPECT_EQ(src->map->dst, nullptr);

    // Two surfaces mapped onto each other: freeing one unlinks both mappings, so neither
    // is left pointing at freed memory (ASan checks the rest).
    GUX_Surface *other = GUX_CreateRGBSurfaceWithFormat(0, 2, 2, 32, GUX_PIXELFORMAT_BGR888);
    ASSERT_EQ(GUX_UpperBlit(src, nullptr, other, nullptr), 0);
    // Each surface now holds a reference to the other, a cycle that counting alone would never
    // release.
    ASSERT_EQ(GUX_UpperBlit(other, nullptr, src, nullptr), 0);
    GUX_FreeSurface(other);
    EXPECT_EQ(src->map->dst, nullptr);
    // The reference held by the other surface's mapping has been given back, so the final free
    // really releases src.
    EXPECT_EQ(src->refcount, 1);
    GUX_FreeSurface(src);
}

} // namespace
