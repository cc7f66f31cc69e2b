// Specialised blitters: conversions that must equal the general routine, the fixed-point blends against their formulas, 1-bit and 8-bit sources, with and without the SIMD paths.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "GUX.h"
#include "video/GUX_blit.h"
#include "video/GUX_pixels_c.h"

namespace {

// Widths around every SIMD step (4 and 8 pixels) and its tails.
const int kWidths[] = { 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33 };
// Rows copied per blit. CheckCase makes its surfaces taller than this, so that rows outside the
// rectangle exist and a stray write to them is noticed.
const int kHeight = 3;

// Copies the pixel's bytes into the low end of a zeroed word, which gives the packed value on a
// little-endian machine; a 24-bit pixel leaves the top byte 0. It needs whole-byte pixels, so the
// 1-bit sources are read by hand in their own test.
Uint32 GetPixel(const GUX_Surface *s, int x, int y)
{
    Uint32 v = 0;
    const int bpp = s->format->BytesPerPixel;
    memcpy(&v, (const Uint8 *)s->pixels + (size_t)y * s->pitch + (size_t)x * bpp, bpp);
    return v;
}

// Counterpart of GetPixel: stores the low bytes of v and leaves the neighbouring pixel alone,
// which matters for 24-bit formats where a 32-bit store would run into it.
void PutPixel(GUX_Surface *s, int x, int y, Uint32 v)
{
    const int bpp = s->format->BytesPerPixel;
    memcpy((Uint8 *)s->pixels + (size_t)y * s->pitch + (size_t)x * bpp, &v, bpp);
}

// Channel values only (no stray padding bits), with alpha 0 and 255 frequent so the
// per-pixel special cases are hit inside SIMD groups.
void FillRandom(GUX_Surface *s, std::mt19937 &rng)
{
    const GUX_Palette *pal = s->format->palette;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            const Uint32 v = rng();
            Uint32 p;
            if (pal) {
                // Indices stay below the palette size, so the models can look the colour up
                // without a range check.
                p = v % (Uint32)pal->ncolors;
            } else {
                Uint8 a = (Uint8)(v >> 24);
                // Two of the eight values of the low bits force an extreme alpha, about a quarter
                // of the pixels. For v = 0x80563410 the low bits are 0, so alpha becomes 0 while
                // r, g and b stay 0x10, 0x34 and 0x56.
                if ((v & 7) == 0) {
                    a = 0;
                } else if ((v & 7) == 1) {
                    a = 255;
                }
                p = GUX_MapRGBA(s->format, (Uint8)v, (Uint8)(v >> 8), (Uint8)(v >> 16), a);
            }
            PutPixel(s, x, y, p);
        }
    }
}

// Channels are held as int because the blend formulas subtract them, and a difference such as 0 -
// 255 must stay negative.
struct Rgba {
    int r, g, b, a;
};

// Unpacks a pixel for the blend formulas. A format with neither alpha mask nor palette counts as
// opaque, so kPixelBlend on an RGB565 source blends at 255 and ends up with the source colour.
Rgba Split(Uint32 p, const GUX_PixelFormat *f)
{
    Uint8 r, g, b, a;
    GUX_GetRGBA(p, f, &r, &g, &b, &a);
    if (!f->Amask && !f->palette) {
        a = 255;
    }
    return { r, g, b, a };
}

// Kept apart from the floor divisions of the fixed-point models: -254 / 255 is 0 here, while a
// floor would give -1 and darken the result by one step.
int Div255(int x)
{
    return x / 255;  // truncates toward zero, as the blend formula says
}

// BLEND(s, A, d) of the general alpha routines.
Uint32 Blend(Rgba s, int A, Uint32 dp, const GUX_PixelFormat *df)
{
    const Rgba d = Split(dp, df);
    // A = 0 gives d and A = 255 gives s exactly. In between the step is cut toward zero: s = 0, d
    // = 254, A = 128 gives -32512 / 255 = -127, so the result is 127.
    const int r = d.r + Div255((s.r - d.r) * A);
    const int g = d.g + Div255((s.g - d.g) * A);
    const int b = d.b + Div255((s.b - d.b) * A);
    // Coverage of both layers together. It stays within 0 to 255: A = 128 over d.a = 255 gives 128
    // + 255 - 128 = 255, and over d.a = 0 it gives 128. The source's own s.a plays no part, so
    // callers pass the wanted strength as A.
    const int a = A + d.a - A * d.a / 255;
    return GUX_MapRGBA(df, (Uint8)r, (Uint8)g, (Uint8)b, (Uint8)a);
}

// The reference model a case is checked against.
enum Model {
    kGeneral,       // what Blit_Slow gives
    kLut565,        // the two-lookup 565 expansion
    kPixelBlend,    // BLEND with the pixel's alpha, alpha 0 skipped
    kSurfaceBlend,  // BLEND with the surface alpha
    kPixelC,        // packed 32-bit per-pixel alpha
    kPixelLanes,    // 16-bit lane per-pixel alpha
    kSurfaceC,      // packed 32-bit surface alpha
    kSurfaceLanes,  // lane surface alpha
    kSurface16,     // spread 16-bit surface alpha
    kARGBto16,      // 32-bit per-pixel alpha onto 16-bit
    kIndexed,       // palette colour of an indexed source through the mapping
    kIndexedBlend,  // palette colour of an indexed source blended with the surface alpha
};

struct Settings {
    GUX_BlendMode blend;
    int alpha;      // 255: no alpha modulation
    // When set, Apply picks a colour out of the source itself as the key.
    bool key;
};

// Computes d + floor((s - d) * a / 256) for the three low bytes and leaves the top byte 0 for the
// caller to fill. As the divisor is 256, a = 255 does not quite reach s: 255 over 0 gives 65025 /
// 256 = 254.
Uint32 Mix888(Uint32 s, Uint32 d, Uint32 a)
{
    Uint32 out = 0;
    for (int i = 0; i < 24; i += 8) {
        const int sc = (s >> i) & 0xFF, dc = (d >> i) & 0xFF;
        const int diff = (sc - dc) * (int)a;
        // Integer division cuts toward zero, so negative differences are pushed down by 255 first.
        // For s = 0, d = 255, a = 128 the difference is -32640 and the step -(32895 / 256) = -128,
        // giving 127. A difference of -1 gives a step of -1, not 0.
        const int step = diff >= 0 ? diff / 256 : -((-diff + 255) / 256);  // floor
        out |= (Uint32)(dc + step) << i;
    }
    return out;
}

// Works out one destination pixel from source pixel sp and old destination pixel dp, following the
// formula of the chosen model. The colour key is not looked at, so callers ask IsKey first and
// keep dp for a keyed pixel.
Uint32 Expected(Model m, Uint32 sp, Uint32 dp, const GUX_Surface *src, const GUX_Surface *dst, const Settings &set)
{
    const GUX_PixelFormat *sf = src->format, *df = dst->format;
    switch (m) {
    case kLut565: {
        const Uint32 r5 = sp >> 11, g6 = (sp >> 5) & 63, b5 = sp & 31;
        // Green is expanded in two halves that are rounded down separately, which can lose one.
        // For g6 = 63 the halves are 7 * 255 / 63 = 28 and 56 * 255 / 63 = 226, together 254
        // instead of 255. Red and blue come from one division each and do reach 255.
        const Uint32 r = r5 * 255 / 31, b = b5 * 255 / 31, g = (g6 & 7) * 255 / 63 + (g6 & 0x38) * 255 / 63;
        // Bits outside the colour masks come out as ones, whether they are alpha or padding, so an
        // RGB888 destination also gets FF in its unused byte.
        const Uint32 rest = ~(df->Rmask | df->Gmask | df->Bmask);
        return (r << df->Rshift) | (g << df->Gshift) | (b << df->Bshift) | rest;
    }
    case kPixelBlend: {
        const Rgba s = Split(sp, sf);
        return s.a == 0 ? dp : Blend(s, s.a, dp, df);
    }
    case kSurfaceBlend:
        // The alpha that Split returns is ignored; the surface alpha serves as the strength for
        // each pixel.
        return Blend(Split(sp, sf), set.alpha, dp, df);
    case kPixelC: {
        // This model takes alpha from the top byte without asking the format, so it fits ARGB8888
        // and ABGR8888 sources but not RGBA8888.
        const Uint32 a = sp >> 24;
        if (a == 0) {
            return dp;
        }
        // Opaque pixels are copied whole. Mix888 at 255 would fall short of the source by one in
        // some channels.
        if (a == 255) {
            return sp;
        }
        const Uint32 da = dp >> 24;
        // The alpha byte has its own formula and is not a mix. With a = 128 and da = 255 it is 128
        // + (255 * 127 >> 8) = 128 + 126 = 254. On an RGB888 destination the same sum lands in the
        // padding byte.
        return Mix888(sp, dp, a) | ((a + ((da * (255 - a)) >> 8)) << 24);
    }
    case kPixelLanes: {
        // Alpha is found through the mask and shift, so layouts with alpha in the low byte, such
        // as RGBA8888, work too.
        const Uint32 a = (sp & sf->Amask) >> sf->Ashift;
        if (a == 0) {
            return dp;
        }
        if (a == 255) {
            return sp;
        }
        Uint32 out = 0;
        for (int i = 0; i < 32; i += 8) {
            // The lane that holds alpha is scaled by 255 instead of by a, otherwise the source
            // alpha would be multiplied by itself. With a = 128 over alpha 255 the lane becomes
            // (128 * 255 >> 8) + (255 * 127 >> 8) = 127 + 126 = 253.
            const Uint32 f = i == sf->Ashift ? 255 : a;
            // Both products are cut to 8 bits before the addition, so the result can be lower than
            // in Mix888: 0 over 255 at a = 128 gives 0 + 126 = 126, where Mix888 gives 127.
            out |= ((((sp >> i) & 0xFF) * f >> 8) + (((dp >> i) & 0xFF) * (255 - a) >> 8)) << i;
        }
        return out;
    }
    case kSurfaceC:
        // The top byte is forced to FF in padding as well as in alpha, whatever the destination
        // held there.
        return (set.alpha == 128 ? Mix888(sp, dp, 128) : Mix888(sp, dp, set.alpha)) | 0xFF000000u;
    case kSurfaceLanes: {
        const Uint32 rgb = df->Rmask | df->Gmask | df->Bmask;
        // At alpha 128 with the colours in the low 24 bits the fourth byte comes from the alpha
        // mask alone, so the padding of an RGB888 destination becomes 0. The loop below keeps the
        // old padding instead, and the two must not be merged without regard to that.
        if (set.alpha == 128 && rgb == 0xFFFFFF) {
            return Mix888(sp, dp, 128) | df->Amask;
        }
        Uint32 out = 0;
        for (int i = 0; i < 32; i += 8) {
            if ((rgb >> i) & 0xFF) {
                // One byte at a time goes through the lowest lane of Mix888. Its other two lanes
                // see 0 over 0 and stay 0, so nothing spills into the neighbours when the result
                // is shifted back.
                out |= Mix888((sp >> i) & 0xFF, (dp >> i) & 0xFF, set.alpha) << i;
            } else {
                // A byte that carries no colour keeps the destination's value; if it is alpha, the
                // mask added at the end makes it opaque.
                out |= dp & (0xFFu << i);
            }
        }
        return out | df->Amask;
    }
    case kSurface16: {
        // Per field d + floor((s - d) * a5 / 32); a = 128 is the floor of the average.
        const Uint32 masks[3] = { df->Rmask, df->Gmask, df->Bmask };
        Uint32 out = 0;
        // The result is put together from the colour fields alone, so the unused top bit of an
        // RGB555 pixel comes out 0.
        for (Uint32 mask : masks) {
            const int shift = __builtin_ctz(mask);
            const int sc = (int)((sp & mask) >> shift), dc = (int)((dp & mask) >> shift);
            int v;
            if (set.alpha == 128) {
                v = (sc + dc) / 2;
            } else {
                // Five bits of alpha are left. 77 becomes 9, so a field of 31 over 0 gives 279 /
                // 32 = 8. Alpha 5 becomes 0 and leaves the colour fields of the destination as
                // they were.
                const int diff = (sc - dc) * (set.alpha >> 3);
                v = dc + (diff >= 0 ? diff / 32 : -((-diff + 31) / 32));
            }
            out |= (Uint32)v << shift;
        }
        return out;
    }
    case kARGBto16: {
        // The top five bits of the alpha byte: 0x07 gives 0 and leaves the destination alone, 0xF8
        // already gives 31.
        const int a5 = (int)(sp >> 27);
        if (a5 == 0) {
            return dp;
        }
        // The 5/6-bit source fields by truncation, then each field blended in a5 / 32 steps.
        const Uint32 masks[3] = { df->Rmask, df->Gmask, df->Bmask };
        const Uint32 smasks[3] = { 0xFF0000, 0xFF00, 0xFF };
        // With red in the low five bits of the destination, the source is taken to have red in its
        // low byte, so the source masks are walked in reverse to pair red with red and blue with
        // blue.
        const bool swapped = df->Rmask == 0x1F;  // BGR565 from ABGR8888
        Uint32 out = 0;
        for (int c = 0; c < 3; ++c) {
            const Uint32 mask = masks[c];
            // The number of mask bits tells how far the 8-bit channel is cut: green 0x80 becomes
            // 0x20 in a 6-bit field and 0x10 in a 5-bit one.
            const int shift = __builtin_ctz(mask), bits = __builtin_popcount(mask);
            const Uint32 smask = swapped ? smasks[2 - c] : smasks[c];
            const int sc8 = (int)((sp & smask) >> __builtin_ctz(smask));
            const int sc = sc8 >> (8 - bits), dc = (int)((dp & mask) >> shift);
            int v = sc;
            // At 31 the source field is stored as it is. The formula would stop short of it: 31
            // over 0 gives 31 * 31 / 32 = 30.
            if (a5 != 31) {
                const int diff = (sc - dc) * a5;
                v = dc + (diff >= 0 ? diff / 32 : -((-diff + 31) / 32));
            }
            out |= (Uint32)v << shift;
        }
        return out;
    }
    case kIndexed: {
        const GUX_Color c = sp < (Uint32)sf->palette->ncolors ? sf->palette->colors[sp] : GUX_Color{ 0, 0, 0, 0 };
        // An index past the palette's end has no colour. A destination without a palette gets a
        // pixel of plain 0, while one with a palette gets the entry that black with alpha 0 maps
        // to.
        if (sp >= (Uint32)sf->palette->ncolors && !df->palette) {
            return 0;
        }
        return GUX_MapRGBA(df, c.r, c.g, c.b, c.a);
    }
    case kIndexedBlend: {
        // There is no range check here, so sp has to be below ncolors. Short palettes are covered
        // apart, in IndicesBeyondAShortPaletteBlendAsBlack.
        const GUX_Color c = sf->palette->colors[sp];
        return Blend({ c.r, c.g, c.b, 255 }, set.alpha, dp, df);
    }
    // There is no per-pixel formula for this model: CheckCase compares with the buffer of
    // SlowReference and does not come here for it.
    case kGeneral:
        break;
    }
    return 0;
}

// Blit_Slow over a copy of the destination, with the source's settings.
std::vector<Uint8> SlowReference(GUX_Surface *src, const GUX_Rect &sr, GUX_Surface *dst, const GUX_Rect &dr)
{
    // Copies the destination with its borders and row padding, so a comparison of the full buffers
    // also catches writes outside the rectangle. The call has to come before the real blit, while
    // dst still holds the old pixels.
    std::vector<Uint8> out((Uint8 *)dst->pixels, (Uint8 *)dst->pixels + (size_t)dst->pitch * dst->h);
    GUX_BlitInfo info = {};
    const int sbpp = src->format->BytesPerPixel;
    info.src = (Uint8 *)src->pixels + sr.y * src->pitch + sr.x * sbpp;
    info.src_w = info.dst_w = sr.w;
    info.src_h = info.dst_h = sr.h;
    info.src_pitch = src->pitch;
    // The skip is the distance from the end of one copied row to the start of the next: for w
    // pixels it is the pitch less w times the pixel size.
    info.src_skip = src->pitch - sr.w * sbpp;
    info.dst = out.data() + dr.y * dst->pitch + dr.x * dst->format->BytesPerPixel;
    info.dst_pitch = dst->pitch;
    info.dst_skip = dst->pitch - sr.w * dst->format->BytesPerPixel;
    info.src_fmt = src->format;
    info.dst_fmt = dst->format;
    // The reference is given raw pixels, so the RLE bits are taken out. The other flags, the key
    // and the modulation values come from the source's map, which means Apply must have run
    // before.
    info.flags = src->map->info.flags & ~GUX_BLITFLAG_RLE_MASK;
    info.colorkey = src->map->info.colorkey;
    info.r = src->map->info.r;
    info.g = src->map->info.g;
    info.b = src->map->info.b;
    info.a = src->map->info.a;
    GUX_Blit_Slow(&info);
    return out;
}

// Call it after the pixels are filled, since the key is read from them. Pixel (1, 1) is the first
// one CheckCase copies, so a keyed case has at least one pixel to skip. A source one pixel wide or
// high falls back to coordinate 0 on that axis.
void Apply(GUX_Surface *src, const Settings &set)
{
    GUX_SetSurfaceBlendMode(src, set.blend);
    GUX_SetSurfaceAlphaMod(src, (Uint8)set.alpha);
    if (set.key) {
        GUX_SetColorKey(src, 1, GetPixel(src, src->w > 1 ? 1 : 0, src->h > 1 ? 1 : 0));
    }
}

// Goes by the state stored in the surface and not by Settings, so it can be asked for unkeyed
// cases too and then says false.
bool IsKey(const GUX_Surface *src, Uint32 sp)
{
    if (!(src->map->info.flags & GUX_BLITFLAG_COLORKEY)) {
        return false;
    }
    // In direct formats alpha takes no part in the match: two pixels of the same colour but
    // different alpha are both keyed. Palette indices are compared in full.
    const Uint32 mask = src->format->palette ? 0xFFFFFFFFu : ~src->format->Amask;
    return (sp & mask) == (src->map->info.colorkey & mask);
}

// Blits a source (from x = 1, to vary the alignment) of every width onto a destination and
// checks each pixel against the model, or the whole result against Blit_Slow. Returns a
// description of the first mismatch, empty when all match.
std::string CheckCase(Uint32 sformat, Uint32 dformat, const Settings &set, Model model, const GUX_Palette *dpal = nullptr)
{
    // The seed is built from the case's own parameters, so a failing case meets the same pixels on
    // each run and does not depend on which cases ran before it.
    std::mt19937 rng(sformat ^ (dformat << 3) ^ (Uint32)set.alpha ^ ((Uint32)set.blend << 9) ^ (set.key ? 77u : 0u));
    for (int w : kWidths) {
        // The source has a spare column on both sides and a spare row above the copied area. The
        // destination has two columns on the left, one on the right and a row above and below, and
        // these must come out unchanged.
        GUX_Surface *src = GUX_CreateRGBSurfaceWithFormat(0, w + 2, kHeight + 1, 0, sformat);
        GUX_Surface *dst = GUX_CreateRGBSurfaceWithFormat(0, w + 3, kHeight + 2, 0, dformat);
        if (!src || !dst) {
            return "surface creation failed";
        }
        if (dpal) {
            GUX_SetPaletteColors(dst->format->palette, dpal->colors, 0, dpal->ncolors);
        }
        FillRandom(src, rng);
        FillRandom(dst, rng);
        Apply(src, set);
        const std::vector<Uint8> before((Uint8 *)dst->pixels, (Uint8 *)dst->pixels + (size_t)dst->pitch * dst->h);
        GUX_Rect sr = { 1, 1, w, kHeight };
        GUX_Rect dr = { 2, 1, w, kHeight };
        std::vector<Uint8> slow;
        if (model == kGeneral) {
            // Has to happen between Apply and the real blit: it needs the settings in the source
            // and the destination still untouched.
            slow = SlowReference(src, sr, dst, dr);
        }
        if (GUX_LowerBlit(src, &sr, dst, &dr) != 0) {
            std::string e = std::string("blit failed: ") + GUX_GetError();
            GUX_FreeSurface(src);
            GUX_FreeSurface(dst);
            return e;
        }
        std::string failure;
        if (model == kGeneral) {
            // The full buffers are compared, borders and row padding included, so this says that
            // something differs but not where.
            if (memcmp(dst->pixels, slow.data(), slow.size()) != 0) {
                failure = "differs from the general routine";
            }
        } else {
            GUX_Surface *orig = GUX_CreateRGBSurfaceWithFormatFrom((void *)before.data(), dst->w, dst->h, 0, dst->pitch, dformat);
            for (int y = 0; y < dst->h && failure.empty(); ++y) {
                for (int x = 0; x < dst->w; ++x) {
                    const Uint32 dp = GetPixel(orig, x, y);
                    // The old pixel is the expected one unless the position lies inside the
                    // rectangle and the source pixel is not keyed.
                    Uint32 want = dp;
                    if (y >= 1 && y < 1 + kHeight && x >= 2 && x < 2 + w) {
                        // The rectangles start at x = 1 in the source and x = 2 in the
                        // destination, and at the same y, so the source is one column to the left.
                        const Uint32 sp = GetPixel(src, x - 1, y);
                        if (!IsKey(src, sp)) {
                            want = Expected(model, sp, dp, src, dst, set);
                        }
                    }
                    const Uint32 got = GetPixel(dst, x, y);
                    if (got != want) {
                        char buf[128];
                        snprintf(buf, sizeof buf, "at (%d,%d): got %08X, want %08X", x, y, got, want);
                        failure = buf;
                        break;
                    }
                }
            }
            GUX_FreeSurface(orig);
        }
        GUX_FreeSurface(src);
        GUX_FreeSurface(dst);
        if (!failure.empty()) {
            return "width " + std::to_string(w) + ": " + failure;
        }
    }
    return "";
}

// Used as sources and as destinations, which pairs each format with itself as well. With RGB332
// left out as a destination that makes 15 * 14 pairs, keyed and unkeyed, at 12 widths.
const Uint32 kDirect[] = {
    GUX_PIXELFORMAT_RGB332,   GUX_PIXELFORMAT_RGB565,   GUX_PIXELFORMAT_BGR565,   GUX_PIXELFORMAT_RGB555,
    GUX_PIXELFORMAT_ARGB1555, GUX_PIXELFORMAT_ARGB4444, GUX_PIXELFORMAT_RGB24,    GUX_PIXELFORMAT_BGR24,
    GUX_PIXELFORMAT_RGB888,   GUX_PIXELFORMAT_BGR888,   GUX_PIXELFORMAT_RGBX8888, GUX_PIXELFORMAT_ARGB8888,
    GUX_PIXELFORMAT_RGBA8888, GUX_PIXELFORMAT_ABGR8888, GUX_PIXELFORMAT_BGRA8888,
};

// Goes by bytes per pixel, so RGB888 counts, with its padding byte, while RGB24 does not.
bool Is32(Uint32 f)
{
    return GUX_BYTESPERPIXEL(f) == 4;
}

// Every conversion without blending must equal the general routine, except the 565
// expansion, whose rounding is its own.
std::string RunConversions()
{
    for (Uint32 sf : kDirect) {
        for (Uint32 df : kDirect) {
            if (df == GUX_PIXELFORMAT_RGB332) {
                continue;  // 8-bit destinations are checked with the indexed cases
            }
            for (bool key : { false, true }) {
                // The lookup model applies to RGB565 sources without a key; the same pair with a
                // key is held to the general routine.
                const Model m = (sf == GUX_PIXELFORMAT_RGB565 && Is32(df) && !key) ? kLut565 : kGeneral;
                const std::string e = CheckCase(sf, df, { GUX_BLENDMODE_NONE, 255, key }, m);
                if (!e.empty()) {
                    return std::string(GUX_GetPixelFormatName(sf)) + " -> " + GUX_GetPixelFormatName(df) +
                           (key ? " keyed" : "") + ", " + e;
                }
            }
        }
    }
    return "";
}

struct BlendCase {
    Uint32 src, dst;
    Settings set;
    Model model;       // the plain routine
    Model mmx_model;   // on processors with MMX
};

// The two models of a row differ just in some of the 32-bit pairs that share a layout. A new row
// needs the model of the routine really chosen: RGB888 onto itself at alpha 160 follows
// kSurfaceBlend once a key is set, not kSurfaceC or kSurfaceLanes.
const BlendCase kBlendCases[] = {
    // Per-pixel alpha, 32-bit with the same layout.
    { GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_RGB888, { GUX_BLENDMODE_BLEND, 255, false }, kPixelC, kPixelLanes },
    { GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_ARGB8888, { GUX_BLENDMODE_BLEND, 255, false }, kPixelC, kPixelLanes },
    { GUX_PIXELFORMAT_ABGR8888, GUX_PIXELFORMAT_BGR888, { GUX_BLENDMODE_BLEND, 255, false }, kPixelC, kPixelLanes },
    { GUX_PIXELFORMAT_RGBA8888, GUX_PIXELFORMAT_RGBA8888, { GUX_BLENDMODE_BLEND, 255, false }, kPixelBlend, kPixelLanes },
    { GUX_PIXELFORMAT_BGRA8888, GUX_PIXELFORMAT_RGBX8888, { GUX_BLENDMODE_BLEND, 255, false }, kPixelBlend, kPixelBlend },
    // Per-pixel alpha onto 16 bits.
    { GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_RGB565, { GUX_BLENDMODE_BLEND, 255, false }, kARGBto16, kARGBto16 },
    { GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_RGB555, { GUX_BLENDMODE_BLEND, 255, false }, kARGBto16, kARGBto16 },
    { GUX_PIXELFORMAT_ABGR8888, GUX_PIXELFORMAT_BGR565, { GUX_BLENDMODE_BLEND, 255, false }, kARGBto16, kARGBto16 },
    { GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_BGR565, { GUX_BLENDMODE_BLEND, 255, false }, kPixelBlend, kPixelBlend },
    // Per-pixel alpha, general.
    { GUX_PIXELFORMAT_ARGB4444, GUX_PIXELFORMAT_RGB565, { GUX_BLENDMODE_BLEND, 255, false }, kPixelBlend, kPixelBlend },
    { GUX_PIXELFORMAT_ARGB1555, GUX_PIXELFORMAT_RGB24, { GUX_BLENDMODE_BLEND, 255, false }, kPixelBlend, kPixelBlend },
    { GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_BGR24, { GUX_BLENDMODE_BLEND, 255, false }, kPixelBlend, kPixelBlend },
    { GUX_PIXELFORMAT_BGRA8888, GUX_PIXELFORMAT_ARGB8888, { GUX_BLENDMODE_BLEND, 255, false }, kPixelBlend, kPixelBlend },
    { GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_ARGB1555, { GUX_BLENDMODE_BLEND, 255, false }, kPixelBlend, kPixelBlend },
    // Surface alpha, 32-bit with the same layout.
    { GUX_PIXELFORMAT_RGB888, GUX_PIXELFORMAT_RGB888, { GUX_BLENDMODE_BLEND, 100, false }, kSurfaceC, kSurfaceLanes },
    { GUX_PIXELFORMAT_RGB888, GUX_PIXELFORMAT_RGB888, { GUX_BLENDMODE_BLEND, 128, false }, kSurfaceC, kSurfaceLanes },
    { GUX_PIXELFORMAT_RGB888, GUX_PIXELFORMAT_ARGB8888, { GUX_BLENDMODE_BLEND, 1, false }, kSurfaceC, kSurfaceLanes },
    { GUX_PIXELFORMAT_BGR888, GUX_PIXELFORMAT_ABGR8888, { GUX_BLENDMODE_BLEND, 254, false }, kSurfaceC, kSurfaceLanes },
    { GUX_PIXELFORMAT_RGBX8888, GUX_PIXELFORMAT_RGBX8888, { GUX_BLENDMODE_BLEND, 128, false }, kSurfaceBlend, kSurfaceLanes },
    { GUX_PIXELFORMAT_RGBX8888, GUX_PIXELFORMAT_RGBA8888, { GUX_BLENDMODE_BLEND, 77, false }, kSurfaceBlend, kSurfaceLanes },
    // Surface alpha, 16-bit identity.
    { GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_RGB565, { GUX_BLENDMODE_BLEND, 128, false }, kSurface16, kSurface16 },
    { GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_RGB565, { GUX_BLENDMODE_BLEND, 77, false }, kSurface16, kSurface16 },
    { GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_RGB565, { GUX_BLENDMODE_BLEND, 5, false }, kSurface16, kSurface16 },
    { GUX_PIXELFORMAT_RGB555, GUX_PIXELFORMAT_RGB555, { GUX_BLENDMODE_BLEND, 128, false }, kSurface16, kSurface16 },
    { GUX_PIXELFORMAT_RGB555, GUX_PIXELFORMAT_RGB555, { GUX_BLENDMODE_BLEND, 200, false }, kSurface16, kSurface16 },
    { GUX_PIXELFORMAT_BGR565, GUX_PIXELFORMAT_BGR565, { GUX_BLENDMODE_BLEND, 33, false }, kSurface16, kSurface16 },
    // Surface alpha, general, keyed and not.
    { GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_RGB555, { GUX_BLENDMODE_BLEND, 90, false }, kSurfaceBlend, kSurfaceBlend },
    { GUX_PIXELFORMAT_RGB24, GUX_PIXELFORMAT_RGB888, { GUX_BLENDMODE_BLEND, 0, false }, kSurfaceBlend, kSurfaceBlend },
    { GUX_PIXELFORMAT_RGB888, GUX_PIXELFORMAT_RGB565, { GUX_BLENDMODE_BLEND, 160, false }, kSurfaceBlend, kSurfaceBlend },
    { GUX_PIXELFORMAT_RGB888, GUX_PIXELFORMAT_RGB888, { GUX_BLENDMODE_BLEND, 160, true }, kSurfaceBlend, kSurfaceBlend },
    { GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_BGR24, { GUX_BLENDMODE_BLEND, 60, true }, kSurfaceBlend, kSurfaceBlend },
    // Source alpha with modulation or another blend: left to the general path.
    { GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_RGB888, { GUX_BLENDMODE_BLEND, 100, false }, kGeneral, kGeneral },
    { GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_RGB565, { GUX_BLENDMODE_BLEND, 255, true }, kGeneral, kGeneral },
    { GUX_PIXELFORMAT_RGB888, GUX_PIXELFORMAT_ARGB8888, { GUX_BLENDMODE_NONE, 100, false }, kGeneral, kGeneral },
    { GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_RGB888, { GUX_BLENDMODE_ADD, 255, false }, kGeneral, kGeneral },
};

std::string RunBlends()
{
    // The library is asked which features it uses, not the processor, so the choice stays right
    // when the feature mask is forced from outside.
    const bool mmx = (GUX_GetBlitCPUFeatures() & GUX_BLITCPU_MMX) != 0;
    for (const BlendCase &c : kBlendCases) {
        const std::string e = CheckCase(c.src, c.dst, c.set, mmx ? c.mmx_model : c.model);
        if (!e.empty()) {
            return std::string(GUX_GetPixelFormatName(c.src)) + " -> " + GUX_GetPixelFormatName(c.dst) + " alpha " +
                   std::to_string(c.set.alpha) + (c.set.key ? " keyed" : "") + ", " + e;
        }
    }
    return "";
}

// Returns the first failure as text instead of using test assertions, so that the same run can
// serve in this process and in a child that reports through its exit code.
std::string RunAll()
{
    std::string e = RunConversions();
    if (e.empty()) {
        e = RunBlends();
    }
    return e;
}

TEST(BlitFamiliesTest, ConversionsAndBlendsWithDetectedFeatures)
{
    const std::string e = RunAll();
    EXPECT_TRUE(e.empty()) << e;
}

// The feature mask is read once per process: the plain paths (no features), the MMX
// formulas without SSE2, and SSE2 without AVX2 run in fresh processes.
TEST(BlitFamiliesTest, ConversionsAndBlendsWithForcedFeatures)
{
    // In this style the child starts the test binary afresh. A child that merely forked could
    // inherit a feature mask already read by an earlier test, and the variable set below would
    // then come too late.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char *mask : { "0", "1", "15" }) {
        // The child sets the variable before its first blit. It exits with 0 if the run found no
        // mismatch and the mask in use equals the one asked for, so a setting that was ignored
        // fails the test as well.
        EXPECT_EXIT(
            {
                GUX_setenv("GUX_BLIT_CPU_FEATURES", mask, 1);
                const std::string e = RunAll();
                fprintf(stderr, "%s\n", e.c_str());
                std::exit(e.empty() && GUX_GetBlitCPUFeatures() == (Uint32)atoi(mask) ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << "features " << mask;
    }
}

// The 3-3-2 palette, so that a mapping to it needs no table.
GUX_Palette *DitherPalette()
{
    // The caller owns the palette and frees it with GUX_FreePalette.
    GUX_Palette *p = GUX_AllocPalette(256);
    GUX_DitherColors(p->colors, 8);
    return p;
}

GUX_Palette *ReversedDitherPalette()
{
    GUX_Palette *p = DitherPalette();
    for (int i = 0; i < 128; ++i) {
        // Entry i changes places with entry 255 - i, so the index of a cube colour is no longer
        // its palette index: black moves from 0 to 255. A routine that stored the cube index
        // without a mapping would be caught.
        std::swap(p->colors[i], p->colors[255 - i]);
    }
    return p;
}

// Index of the 3-3-2 cube for a colour, through the destination palette.
Uint32 Index332(const GUX_PixelFormat *df, int r, int g, int b)
{
    // Three bits of red, three of green, two of blue. r = 0xFF, g = 0x80, b = 0x40 gives 0xE0 |
    // 0x10 | 0x01 = 0xF1.
    const unsigned index = (r & 0xE0) | ((g >> 5) << 2) | (b >> 6);
    // An RGB332 destination has no palette, and the cube index is itself the pixel.
    if (!df->palette) {
        return index;
    }
    GUX_Color cube[256];
    GUX_DitherColors(cube, 8);
    // The rounded cube colour is looked up, not the original one, as a nearest match for the
    // unrounded colour could be another entry. In the reversed palette index 0xE0 ends up as 0x1F.
    return GUX_MapRGBA(df, cube[index].r, cube[index].g, cube[index].b, cube[index].a);
}

TEST(BlitFamiliesTest, EightBitDestinationsStoreTheCubeIndex)
{
    GUX_Palette *cube = DitherPalette(), *reversed = ReversedDitherPalette();
    struct Case {
        Uint32 src;
        Settings set;
        const GUX_Palette *pal;
    } cases[] = {
        { GUX_PIXELFORMAT_ARGB8888, { GUX_BLENDMODE_NONE, 255, false }, cube },
        { GUX_PIXELFORMAT_RGB888, { GUX_BLENDMODE_NONE, 255, false }, reversed },
        { GUX_PIXELFORMAT_RGB565, { GUX_BLENDMODE_NONE, 255, false }, cube },
        { GUX_PIXELFORMAT_RGB24, { GUX_BLENDMODE_NONE, 255, true }, reversed },
        { GUX_PIXELFORMAT_ARGB4444, { GUX_BLENDMODE_NONE, 255, true }, cube },
        { GUX_PIXELFORMAT_ARGB8888, { GUX_BLENDMODE_BLEND, 255, false }, reversed },
        { GUX_PIXELFORMAT_RGB565, { GUX_BLENDMODE_BLEND, 99, false }, cube },
        { GUX_PIXELFORMAT_RGB888, { GUX_BLENDMODE_BLEND, 140, true }, reversed },
        { GUX_PIXELFORMAT_RGB888, { GUX_BLENDMODE_NONE, 255, false }, nullptr },  // RGB332
    };
    std::mt19937 rng(8);
    for (const Case &c : cases) {
        SCOPED_TRACE(GUX_GetPixelFormatName(c.src));
        for (int w : kWidths) {
            GUX_Surface *src = GUX_CreateRGBSurfaceWithFormat(0, w, 2, 0, c.src);
            // A null palette in the table stands for an RGB332 destination.
            GUX_Surface *dst = GUX_CreateRGBSurfaceWithFormat(0, w, 2, 0, c.pal ? GUX_PIXELFORMAT_INDEX8 : GUX_PIXELFORMAT_RGB332);
            if (c.pal) {
                GUX_SetPaletteColors(dst->format->palette, c.pal->colors, 0, 256);
            }
            FillRandom(src, rng);
            FillRandom(dst, rng);
            Apply(src, c.set);
            // Kept because the blit overwrites the old indices, which are needed as the blend's
            // background and for keyed pixels.
            std::vector<Uint8> before((Uint8 *)dst->pixels, (Uint8 *)dst->pixels + dst->pitch * dst->h);
            ASSERT_EQ(GUX_BlitSurface(src, nullptr, dst, nullptr), 0) << GUX_GetError();
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < w; ++x) {
                    const Uint32 sp = GetPixel(src, x, y);
                    const Uint8 old = before[(size_t)y * dst->pitch + x];
                    Uint32 want = old;
                    if (!IsKey(src, sp)) {
                        Rgba s = Split(sp, src->format);
                        if (c.set.blend == GUX_BLENDMODE_BLEND) {
                            // Surface alpha 255 means no modulation, so the pixel's own alpha is
                            // the strength; otherwise the surface alpha is used alone. The table
                            // has no case with both, as their product is not modelled here.
                            const int A = c.set.alpha == 255 ? s.a : c.set.alpha;
                            const Rgba d = Split(old, dst->format);
                            // The blend runs on the colours behind the old index, at full 8-bit
                            // precision, and is cut down to the cube afterwards. Alpha is left at
                            // 0 since Index332 takes just the three colours.
                            s = { d.r + Div255(A * (s.r - d.r)), d.g + Div255(A * (s.g - d.g)), d.b + Div255(A * (s.b - d.b)), 0 };
                        }
                        want = Index332(dst->format, s.r, s.g, s.b);
                    }
                    ASSERT_EQ(GetPixel(dst, x, y), want) << "width " << w << " at " << x << "," << y;
                }
            }
            GUX_FreeSurface(src);
            GUX_FreeSurface(dst);
        }
    }
    GUX_FreePalette(cube);
    GUX_FreePalette(reversed);
}

TEST(BlitFamiliesTest, IndexedSourcesThroughTheirPalette)
{
    struct Case {
        Uint32 src, dst;
        Settings set;
        Model model;
    } cases[] = {
        { GUX_PIXELFORMAT_INDEX8, GUX_PIXELFORMAT_INDEX8, { GUX_BLENDMODE_NONE, 255, false }, kIndexed },
        { GUX_PIXELFORMAT_INDEX8, GUX_PIXELFORMAT_INDEX8, { GUX_BLENDMODE_NONE, 255, true }, kIndexed },
        { GUX_PIXELFORMAT_INDEX8, GUX_PIXELFORMAT_RGB332, { GUX_BLENDMODE_NONE, 255, false }, kIndexed },
        { GUX_PIXELFORMAT_INDEX8, GUX_PIXELFORMAT_RGB565, { GUX_BLENDMODE_NONE, 255, false }, kIndexed },
        { GUX_PIXELFORMAT_INDEX8, GUX_PIXELFORMAT_RGB24, { GUX_BLENDMODE_NONE, 255, true }, kIndexed },
        { GUX_PIXELFORMAT_INDEX8, GUX_PIXELFORMAT_ARGB8888, { GUX_BLENDMODE_NONE, 255, false }, kIndexed },
        { GUX_PIXELFORMAT_INDEX8, GUX_PIXELFORMAT_BGR888, { GUX_BLENDMODE_NONE, 255, true }, kIndexed },
        { GUX_PIXELFORMAT_INDEX8, GUX_PIXELFORMAT_RGB565, { GUX_BLENDMODE_BLEND, 100, false }, kIndexedBlend },
        { GUX_PIXELFORMAT_INDEX8, GUX_PIXELFORMAT_BGR24, { GUX_BLENDMODE_BLEND, 200, true }, kIndexedBlend },
        { GUX_PIXELFORMAT_INDEX8, GUX_PIXELFORMAT_ARGB8888, { GUX_BLENDMODE_BLEND, 3, false }, kIndexedBlend },
        { GUX_PIXELFORMAT_INDEX1MSB, GUX_PIXELFORMAT_INDEX8, { GUX_BLENDMODE_NONE, 255, false }, kIndexed },
        { GUX_PIXELFORMAT_INDEX1MSB, GUX_PIXELFORMAT_RGB565, { GUX_BLENDMODE_NONE, 255, true }, kIndexed },
        { GUX_PIXELFORMAT_INDEX1MSB, GUX_PIXELFORMAT_RGB24, { GUX_BLENDMODE_NONE, 255, false }, kIndexed },
        { GUX_PIXELFORMAT_INDEX1MSB, GUX_PIXELFORMAT_ARGB8888, { GUX_BLENDMODE_NONE, 255, true }, kIndexed },
        { GUX_PIXELFORMAT_INDEX1MSB, GUX_PIXELFORMAT_RGB888, { GUX_BLENDMODE_BLEND, 120, false }, kIndexedBlend },
        { GUX_PIXELFORMAT_INDEX1MSB, GUX_PIXELFORMAT_RGB565, { GUX_BLENDMODE_BLEND, 120, true }, kIndexedBlend },
    };
    std::mt19937 rng(3);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << GUX_GetPixelFormatName(c.src) << " -> " << GUX_GetPixelFormatName(c.dst)
                                        << " alpha " << c.set.alpha << " key " << c.set.key);
        for (int w : { 1, 7, 8, 9, 10, 17, 33 }) {
            // 1-bit rows start at every bit of a byte.
            for (int sx : { 0, 1, 3, 8, 9 }) {
                GUX_Surface *src = GUX_CreateRGBSurfaceWithFormat(0, w + sx, 2, 0, c.src);
                GUX_Surface *dst = GUX_CreateRGBSurfaceWithFormat(0, w + 1, 2, 0, c.dst);
                GUX_Palette *pal = src->format->palette;
                for (int i = 0; i < pal->ncolors; ++i) {
                    const Uint32 v = rng();
                    pal->colors[i] = { (Uint8)v, (Uint8)(v >> 8), (Uint8)(v >> 16), 255 };
                }
                // The colours were written straight into the array, so the version is raised by
                // hand to mark the palette as changed.
                ++pal->version;
                if (dst->format->palette) {
                    for (int i = 0; i < dst->format->palette->ncolors; ++i) {
                        const Uint32 v = rng();
                        dst->format->palette->colors[i] = { (Uint8)v, (Uint8)(v >> 8), (Uint8)(v >> 16), 255 };
                    }
                }
                // Packed sources are filled byte by byte (random bits), the rest per pixel.
                for (int i = 0; i < src->pitch * src->h; ++i) {
                    ((Uint8 *)src->pixels)[i] = (Uint8)rng();
                }
                if (c.set.key) {
                    // In an 8-bit source the key is the first pixel copied, so it is met at least
                    // once. A 1-bit source uses index 1. Apply is not used here because it would
                    // read the key through GetPixel, which cannot address single bits.
                    GUX_SetColorKey(src, 1, c.src == GUX_PIXELFORMAT_INDEX1MSB ? 1 : ((Uint8 *)src->pixels)[sx]);
                }
                GUX_SetSurfaceBlendMode(src, c.set.blend);
                GUX_SetSurfaceAlphaMod(src, (Uint8)c.set.alpha);
                FillRandom(dst, rng);
                std::vector<Uint8> before((Uint8 *)dst->pixels, (Uint8 *)dst->pixels + dst->pitch * dst->h);
                GUX_Surface *orig = GUX_CreateRGBSurfaceWithFormatFrom(before.data(), dst->w, dst->h, 0, dst->pitch, c.dst);
                if (dst->format->palette) {
                    GUX_SetSurfacePalette(orig, dst->format->palette);
                }
                // The destination starts at x = 1. Column 0 stays outside the rectangle and is
                // checked after each row.
                GUX_Rect sr = { sx, 0, w, 2 }, dr = { 1, 0, w, 2 };
                ASSERT_EQ(GUX_LowerBlit(src, &sr, dst, &dr), 0) << GUX_GetError();
                for (int y = 0; y < 2; ++y) {
                    for (int x = 0; x < w; ++x) {
                        Uint32 sp;
                        if (c.src == GUX_PIXELFORMAT_INDEX1MSB) {
                            const int bit = sx + x;
                            // Counts bits from the top of each byte: bit 9 is in byte 1 and is
                            // shifted down by 6.
                            sp = (((Uint8 *)src->pixels)[y * src->pitch + bit / 8] >> (7 - bit % 8)) & 1;
                        } else {
                            sp = GetPixel(src, sx + x, y);
                        }
                        const Uint32 dp = GetPixel(orig, x + 1, y);
                        const Uint32 want = IsKey(src, sp) ? dp : Expected(c.model, sp, dp, src, dst, c.set);
                        ASSERT_EQ(GetPixel(dst, x + 1, y), want) << "width " << w << " from x " << sx << " at " << x << "," << y;
                    }
                    ASSERT_EQ(GetPixel(dst, 0, y), GetPixel(orig, 0, y));
                }
                GUX_FreeSurface(orig);
                GUX_FreeSurface(src);
                GUX_FreeSurface(dst);
            }
        }
    }
}

TEST(BlitFamiliesTest, OneBitSourcesAreReadMostSignificantBitFirst)
{
    // Width 10: two source bytes per row; the pixel at x = 8 is the top bit of the second.
    // The LSB format reads from the low bit.
    for (Uint32 format : { GUX_PIXELFORMAT_INDEX1MSB, GUX_PIXELFORMAT_INDEX1LSB }) {
        GUX_Surface *src = GUX_CreateRGBSurfaceWithFormat(0, 10, 1, 0, format);
        GUX_Surface *dst = GUX_CreateRGBSurfaceWithFormat(0, 10, 1, 0, GUX_PIXELFORMAT_INDEX8);
        GUX_Color bw[2] = { { 0, 0, 0, 255 }, { 255, 255, 255, 255 } };
        GUX_SetPaletteColors(src->format->palette, bw, 0, 2);
        // The destination palette begins with the same two colours, so a set source bit shows up
        // as index 1 and a clear one as 0.
        GUX_SetPaletteColors(dst->format->palette, bw, 0, 2);
        ((Uint8 *)src->pixels)[0] = 0xA0;
        ((Uint8 *)src->pixels)[1] = 0x80;
        ASSERT_EQ(GUX_BlitSurface(src, nullptr, dst, nullptr), 0) << GUX_GetError();
        // 0xA0 is 10100000 in binary: read from the top, pixels 0 and 2 are set; read from the
        // bottom, pixels 5 and 7.
        const Uint8 msb[10] = { 1, 0, 1, 0, 0, 0, 0, 0, 1, 0 };
        // The set bit of the second byte would be pixel 15 in this order, past the width of 10, so
        // the last two pixels are 0.
        const Uint8 lsb[10] = { 0, 0, 0, 0, 0, 1, 0, 1, 0, 0 };
        EXPECT_EQ(memcmp(dst->pixels, format == GUX_PIXELFORMAT_INDEX1MSB ? msb : lsb, 10), 0) << GUX_GetPixelFormatName(format);
        GUX_FreeSurface(src);
        GUX_FreeSurface(dst);
    }
}

TEST(BlitFamiliesTest, DefinedValues)
{
    // 565 expansion: green comes out at most one below a direct expansion.
    struct Lut {
        Uint16 in;
        Uint32 out;
    } luts[] = { { 0xFFFF, 0xFFFFFEFF }, { 0x07E0, 0xFF00FE00 }, { 0x0020, 0xFF000400 }, { 0xF800, 0xFFFF0000 } };
    // For 0x0020 green is 1 of 63 and expands to 255 / 63 = 4, hence 0x0400. For 0x07E0 the two
    // halves add up to 254, hence 0xFE00.
    for (const Lut &l : luts) {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 1, 1, 0, GUX_PIXELFORMAT_RGB565);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 1, 1, 0, GUX_PIXELFORMAT_ARGB8888);
        *(Uint16 *)s->pixels = l.in;
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        EXPECT_EQ(*(Uint32 *)d->pixels, l.out) << std::hex << l.in;
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }

    // Per-pixel alpha onto 565: below 8 nothing changes, from 0xF8 the plain conversion.
    struct Alpha565 {
        Uint32 src;
        Uint16 dst, out;
    } a565[] = { { 0x07FFFFFF, 0x1234, 0x1234 }, { 0xF8FF8040, 0x1234, 0xFC08 }, { 0xFFFF8040, 0x0000, 0xFC08 } };
    for (const Alpha565 &c : a565) {
        // No blend mode is set: the expected values count on a new ARGB8888 surface blending by
        // its pixel alpha. 0xF8FF8040 then gives the fields 31, 32 and 8, which pack to 0xF800 |
        // 0x0400 | 0x0008 = 0xFC08.
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 1, 1, 0, GUX_PIXELFORMAT_ARGB8888);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 1, 1, 0, GUX_PIXELFORMAT_RGB565);
        *(Uint32 *)s->pixels = c.src;
        *(Uint16 *)d->pixels = c.dst;
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        EXPECT_EQ(*(Uint16 *)d->pixels, c.out) << std::hex << c.src;
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }

    // R 0 at alpha 128 over R 255: the lane routine of MMX processors gives 126, the packed
    // one 127.
    {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 1, 1, 0, GUX_PIXELFORMAT_ARGB8888);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 1, 1, 0, GUX_PIXELFORMAT_ARGB8888);
        *(Uint32 *)s->pixels = 0x80000000;
        *(Uint32 *)d->pixels = 0xFFFF0000;
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        const bool mmx = (GUX_GetBlitCPUFeatures() & GUX_BLITCPU_MMX) != 0;
        // Just red is compared, since the two routines also differ in the alpha they store.
        EXPECT_EQ((*(Uint32 *)d->pixels >> 16) & 0xFF, mmx ? 126u : 127u);
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }

    // Without flags an RGB888 source gets opaque alpha in ARGB8888; with alpha modulation 100
    // and no blending the generated routine stores 100.
    for (int alpha : { 255, 100 }) {
        GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 1, 1, 0, GUX_PIXELFORMAT_RGB888);
        GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 1, 1, 0, GUX_PIXELFORMAT_ARGB8888);
        *(Uint32 *)s->pixels = 0x00123456;
        GUX_SetSurfaceAlphaMod(s, (Uint8)alpha);
        ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0);
        EXPECT_EQ(*(Uint32 *)d->pixels >> 24, (Uint32)alpha);
        GUX_FreeSurface(s);
        GUX_FreeSurface(d);
    }
}

TEST(BlitFamiliesTest, IndicesBeyondAShortPaletteBlendAsBlack)
{
    // A palette may be shorter than the indices the pixels hold (a BMP with a short one).
    GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 2, 1, 0, GUX_PIXELFORMAT_INDEX8);
    GUX_Palette *pal = GUX_AllocPalette(2);
    // Both entries are white, so a dark second pixel cannot come from index 200 being wrapped or
    // clamped into the palette.
    const GUX_Color c[2] = { { 255, 255, 255, 255 }, { 255, 255, 255, 255 } };
    GUX_SetPaletteColors(pal, c, 0, 2);
    GUX_SetSurfacePalette(s, pal);
    ((Uint8 *)s->pixels)[0] = 1;
    ((Uint8 *)s->pixels)[1] = 200;
    GUX_SetSurfaceBlendMode(s, GUX_BLENDMODE_BLEND);
    // Comes to 128, the strength used in the sums below.
    GUX_SetSurfaceAlphaMod(s, 255 / 2 + 1);
    GUX_Surface *d = GUX_CreateRGBSurfaceWithFormat(0, 2, 1, 0, GUX_PIXELFORMAT_RGB888);
    PutPixel(d, 0, 0, 0x00000000);
    // A light background is needed here: black blended over black would look the same as a pixel
    // that was skipped.
    PutPixel(d, 1, 0, 0x00FEFEFE);
    ASSERT_EQ(GUX_BlitSurface(s, nullptr, d, nullptr), 0) << GUX_GetError();
    EXPECT_EQ(GetPixel(d, 0, 0), 0x00808080u);  // 0 + 255 * 128 / 255
    EXPECT_EQ(GetPixel(d, 1, 0), 0x007F7F7Fu);  // 254 - 254 * 128 / 255, truncated toward zero
    GUX_FreePalette(pal);
    GUX_FreeSurface(s);
    GUX_FreeSurface(d);
}

TEST(BlitFamiliesTest, OverlappingSelfBlitsGoInPixelOrder)
{
    // Shifted by one pixel within the rows: each pixel sees the ones already written, as
    // in the general routine, whatever the vector width.
    const bool mmx = (GUX_GetBlitCPUFeatures() & GUX_BLITCPU_MMX) != 0;
    // The model follows the features in use for the two 32-bit cases, while RGB565 has the same
    // formula with and without MMX.
    struct Case {
        Uint32 format;
        Settings set;
        Model model;
    } cases[] = {
        { GUX_PIXELFORMAT_ARGB8888, { GUX_BLENDMODE_BLEND, 255, false }, mmx ? kPixelLanes : kPixelC },
        { GUX_PIXELFORMAT_RGB888, { GUX_BLENDMODE_BLEND, 90, false }, mmx ? kSurfaceLanes : kSurfaceC },
        { GUX_PIXELFORMAT_RGB565, { GUX_BLENDMODE_BLEND, 128, false }, kSurface16 },
    };
    std::mt19937 rng(21);
    for (const Case &c : cases) {
        for (int dx : { 1, -1 }) {
            GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 40, 2, 0, c.format);
            FillRandom(s, rng);
            Apply(s, c.set);
            // Copied before the blit, this surface is then worked on pixel by pixel as the model
            // of the result.
            GUX_Surface *model = GUX_CreateRGBSurfaceWithFormat(0, 40, 2, 0, c.format);
            memcpy(model->pixels, s->pixels, (size_t)s->pitch * s->h);
            // 33 pixels leave one over after steps of 4 or 8. Source columns 2 to 34 go to 3 to 35
            // or to 1 to 33, inside the width of 40, so no clipping changes the count.
            GUX_Rect from = { 2, 0, 33, 2 }, to = { 2 + dx, 0, 0, 0 };
            ASSERT_EQ(GUX_BlitSurface(s, &from, s, &to), 0);
            for (int y = 0; y < 2; ++y) {
                for (int i = 0; i < 33; ++i) {
                    // Source and destination are read from the same surface that the line below
                    // writes to. With dx = 1, step i reads at 2 + i what step i - 1 has just
                    // stored, so a change runs on along the row. With dx = -1 the source pixels
                    // are read before they are overwritten.
                    const Uint32 sp = GetPixel(model, 2 + i, y), dp = GetPixel(model, 2 + dx + i, y);
                    PutPixel(model, 2 + dx + i, y, Expected(c.model, sp, dp, s, s, c.set));
                }
            }
            // Compares the full rows, so the columns outside the copied range must be unchanged
            // too.
            EXPECT_EQ(memcmp(s->pixels, model->pixels, (size_t)s->pitch * s->h), 0)
                << GUX_GetPixelFormatName(c.format) << " shifted by " << dx;
            GUX_FreeSurface(s);
            GUX_FreeSurface(model);
        }
    }
}

} // namespace
