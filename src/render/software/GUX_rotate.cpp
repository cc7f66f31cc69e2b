/* GUX_rotate.cpp: surface rotation: pure copies for quarter turns, 16.16 fixed-point stepping for other angles. */
#include "GUX_internal.h"
#include "render/software/GUX_rotate.h"

#include <utility>

namespace {

// Computes the size of a rotated image and builds the rotated, optionally mirrored copy. A caller
// takes size, cosine and sine from GUXgfx_rotozoomSurfaceSizeTrig and hands them, with the same
// angle, to GUXgfx_rotateSurface, which creates the destination, prepares its background and picks
// a transform. Whole quarter turns go to Transform90; other angles go through StepRotated, which
// walks the destination and passes each source coordinate to a nearest or bilinear sampler.
// Destination pixels whose source position falls outside the image keep the background.
struct tColorRGBA
{
    Uint8 r, g, b, a;
};

using tColorY = Uint8;

/* The quarter turn of a whole multiple of 90 degrees, or -1 for any other angle. */
int QuarterTurns(double angle)
{
    const double turns = angle / 90.0;
    if (turns != GUX_floor(turns)) {
        return -1;
    }
    // GUX_fmod keeps the sign of its first operand, so a negative turn needs 4 added: -90 degrees
    // gives -1, then 3, the same as 270.
    int q = static_cast<int>(GUX_fmod(turns, 4.0));
    if (q < 0) {
        q += 4;
    }
    return q;
}

double Max4(double a, double b, double c, double d)
{
    double m = a > b ? a : b;
    m = m > c ? m : c;
    return m > d ? m : d;
}

template <class Pixel>
Pixel *Row(GUX_Surface *s, int y)
{
    return reinterpret_cast<Pixel *>(static_cast<Uint8 *>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

/* Steps the 16.16 source coordinates of every destination pixel around the centre (cx, cy);
   sample(out, sdx, sdy) writes the destination pixel out from the source at (sdx, sdy). */
template <class Pixel, class Sample>
void StepRotated(const GUX_Surface *src, GUX_Surface *dst, int cx, int cy, Sint64 isin, Sint64 icos, Sample &&sample)
{
    // Half the size difference in 16.16 (32768 is 0.5), which centres the source within the
    // destination. A source 10 wide in a destination 14 wide gives -131072, a shift of -2 pixels.
    const Sint64 xd = static_cast<Sint64>(src->w - dst->w) * 32768;
    const Sint64 yd = static_cast<Sint64>(src->h - dst->h) * 32768;
    // Together with the row terms below, the source x is cx + cos * (x - cx) + sin * (cy - y) and
    // the source y is cy + sin * (x - cx) - cos * (cy - y), before the centring shift. These two
    // parts hold for x = 0; the inner loop then adds one cosine and one sine per pixel instead of
    // multiplying.
    const Sint64 ax = (static_cast<Sint64>(cx) << 16) - icos * cx;
    const Sint64 ay = (static_cast<Sint64>(cy) << 16) - isin * cx;
    for (int y = 0; y < dst->h; ++y) {
        const Sint64 dy = cy - y;
        Sint64 sdx = ax + isin * dy + xd;
        Sint64 sdy = ay - icos * dy + yd;
        Pixel *out = Row<Pixel>(dst, y);
        for (int x = 0; x < dst->w; ++x, ++out, sdx += icos, sdy += isin) {
            sample(out, sdx, sdy);
        }
    }
}

/* Nearest-neighbour sampling along the rotated source coordinates. */
template <class Pixel>
void TransformNearest(GUX_Surface *src, GUX_Surface *dst, int cx, int cy, Sint64 isin, Sint64 icos, int flipx, int flipy)
{
    StepRotated<Pixel>(src, dst, cx, cy, isin, icos, [&](Pixel *out, Sint64 sdx, Sint64 sdy) {
        // The right shift rounds down, so a position just left of or above the image becomes -1
        // and is rejected, not pulled into column or row 0.
        Sint64 sx = sdx >> 16, sy = sdy >> 16;
        if (sx < 0 || sy < 0 || sx >= src->w || sy >= src->h) {
            return;
        }
        // Mirroring after the range test is enough, because w - 1 - sx maps 0..w-1 onto itself;
        // the rows work the same way.
        if (flipx) {
            sx = src->w - 1 - sx;
        }
        if (flipy) {
            sy = src->h - 1 - sy;
        }
        *out = Row<Pixel>(src, static_cast<int>(sy))[sx];
    });
}

// Moves from lo towards hi by e / 65536, with e in 0..65535. Lo 10, hi 20 and e 32768 give 10 +
// (327680 >> 16) = 15. The difference is taken as a signed int so that hi may be smaller than lo.
Uint8 Lerp(unsigned lo, unsigned hi, int e)
{
    return static_cast<Uint8>((static_cast<int>(lo) + ((static_cast<int>(hi) - static_cast<int>(lo)) * e >> 16)) & 0xFF);
}

/* Bilinear sampling of 32-bit pixels; samples on the last row or column are skipped. */
void TransformSmooth(GUX_Surface *src, GUX_Surface *dst, int cx, int cy, Sint64 isin, Sint64 icos, int flipx, int flipy)
{
    StepRotated<tColorRGBA>(src, dst, cx, cy, isin, icos, [&](tColorRGBA *out, Sint64 sdx, Sint64 sdy) {
        Sint64 sx = sdx >> 16, sy = sdy >> 16;
        if (flipx) {
            sx = src->w - 1 - sx;
        }
        if (flipy) {
            sy = src->h - 1 - sy;
        }
        // The test comes after mirroring and stops one short of the last column and row, because
        // the blend also reads column sx + 1 and row sy + 1.
        if (sx < 0 || sy < 0 || sx >= src->w - 1 || sy >= src->h - 1) {
            return;
        }
        const tColorRGBA *r0 = Row<tColorRGBA>(src, static_cast<int>(sy)) + sx;
        const tColorRGBA *r1 = Row<tColorRGBA>(src, static_cast<int>(sy) + 1) + sx;
        tColorRGBA c00 = r0[0], c01 = r0[1], c10 = r1[0], c11 = r1[1];
        // The fractions below come from the unmirrored coordinates, so a mirrored axis needs its
        // neighbours in reverse order. Without the swap the blend would jump at every source pixel
        // boundary.
        if (flipx) {
            std::swap(c00, c01);
            std::swap(c10, c11);
        }
        if (flipy) {
            std::swap(c00, c10);
            std::swap(c01, c11);
        }
        const int ex = static_cast<int>(sdx & 0xFFFF), ey = static_cast<int>(sdy & 0xFFFF);
        const Uint8 *p00 = &c00.r, *p01 = &c01.r, *p10 = &c10.r, *p11 = &c11.r;
        Uint8 *o = &out->r;
        // Blends the four bytes alike, first along x in both rows and then along y between the two
        // results, so the order of the channels in the pixel doesn't matter.
        for (int i = 0; i < 4; ++i) {
            const Uint8 t1 = Lerp(p00[i], p01[i], ex);
            const Uint8 t2 = Lerp(p10[i], p11[i], ex);
            o[i] = static_cast<Uint8>(t1 + ((static_cast<int>(t2) - static_cast<int>(t1)) * ey >> 16));
        }
    });
}

/* Quarter turns: each destination pixel is a copy, the source walked by fixed strides. */
void Transform90(GUX_Surface *src, GUX_Surface *dst, int q, int flipx, int flipy)
{
    const int bpp = src->format->BytesPerPixel;
    // The signed byte steps to the next source column and row; a flip reverses the step, and the
    // start corner is moved to match further down.
    const ptrdiff_t b = flipx ? -bpp : bpp;
    const ptrdiff_t p = flipy ? -static_cast<ptrdiff_t>(src->pitch) : src->pitch;
    const ptrdiff_t w = src->w, h = src->h;
    ptrdiff_t sincx, sincy;
    int signx, signy;
    // sincx is the source step for each destination pixel; sincy is added after a row, undoing
    // that row's steps and moving on to the next line. For q 1 on a 3 x 2 image with 4-byte pixels
    // and a pitch of 12, sincx is -12 and sincy is 4 + 24 = 28: the walk starts at offset 12,
    // reads 12 and 0, reaches -12, and the next row starts at 16.
    switch (q) {
    case 0:
        sincx = b;
        sincy = p - w * b;
        signx = 1;
        signy = 1;
        break;
    case 1:
        sincx = -p;
        sincy = b + h * p;
        signx = 1;
        signy = -1;
        break;
    case 2:
        sincx = -b;
        sincy = w * b - p;
        signx = -1;
        signy = -1;
        break;
    default:
        sincx = p;
        sincy = -h * p - b;
        signx = -1;
        signy = 1;
        break;
    }
    if (flipx) {
        signx = -signx;
    }
    if (flipy) {
        signy = -signy;
    }
    // A negative sign means the walk begins at the last column or row, after the flips have been
    // taken into account.
    const Uint8 *sp = static_cast<const Uint8 *>(src->pixels);
    if (signx < 0) {
        sp += (w - 1) * bpp;
    }
    if (signy < 0) {
        sp += (h - 1) * static_cast<ptrdiff_t>(src->pitch);
    }
    for (int y = 0; y < dst->h; ++y) {
        Uint8 *dp = static_cast<Uint8 *>(dst->pixels) + static_cast<ptrdiff_t>(y) * dst->pitch;
        // When the source also runs forward one pixel at a time, the row is copied in one block;
        // sp then moves as far as the stepping loops would have moved it, so sincy still fits.
        if (sincx == bpp) {
            GUX_memcpy(dp, sp, static_cast<size_t>(dst->w) * bpp);
            sp += static_cast<ptrdiff_t>(dst->w) * bpp;
        } else if (bpp == 4) {
            for (int x = 0; x < dst->w; ++x, dp += 4, sp += sincx) {
                __builtin_memcpy(dp, sp, 4);
            }
        } else {
            // One byte per pixel is enough here, as GUXgfx_rotateSurface admits only 1-byte and
            // 4-byte formats.
            for (int x = 0; x < dst->w; ++x, ++dp, sp += sincx) {
                *dp = *sp;
            }
        }
        sp += sincy;
    }
}

} // namespace

void GUXgfx_rotozoomSurfaceSizeTrig(int width, int height, double angle, int *dstwidth, int *dstheight, double *cangle,
                                    double *sangle)
{
    // Quarter turns get exact sizes and exact 0 and 1 values, free of floating-point rounding. The
    // sine is -1 for q 1 because the general path below negates the angle too.
    const int q = QuarterTurns(angle);
    if (q >= 0) {
        if (q & 1) {
            *dstwidth = height;
            *dstheight = width;
            *cangle = 0.0;
            *sangle = q == 1 ? -1.0 : 1.0;
        } else {
            *dstwidth = width;
            *dstheight = height;
            *cangle = q == 0 ? 1.0 : -1.0;
            *sangle = 0.0;
        }
        return;
    }
    const double rad = angle * (-M_PI / 180.0);
    const double s = GUX_sin(rad), c = GUX_cos(rad);
    const double x = static_cast<double>(width / 2), y = static_cast<double>(height / 2);
    const double cx = c * x, sy = s * y, sx = s * x, cy = c * y;
    // Takes the farthest reach of the four rotated corners from the centre, rounded up, and
    // doubles it later. A 10 x 10 image at 45 degrees reaches 7.07, so each half is 8 and the
    // result is 16 x 16. The lower limit of 1 keeps the result at least 2 x 2.
    double half_w = GUX_ceil(Max4(GUX_fabs(cx + sy), GUX_fabs(cx - sy), GUX_fabs(-cx + sy), GUX_fabs(-cx - sy)));
    double half_h = GUX_ceil(Max4(GUX_fabs(sx + cy), GUX_fabs(sx - cy), GUX_fabs(-sx + cy), GUX_fabs(-sx - cy)));
    half_w = half_w < 1.0 ? 1.0 : half_w;
    half_h = half_h < 1.0 ? 1.0 : half_h;
    *dstwidth = static_cast<int>(2 * half_w);
    *dstheight = static_cast<int>(2 * half_h);
    *cangle = c;
    *sangle = s;
}

GUX_Surface *GUXgfx_rotateSurface(GUX_Surface *src, double angle, int centerx, int centery, int smooth, int flipx, int flipy,
                                  int dstwidth, int dstheight, double cangle, double sangle)
{
    if (!src) {
        return nullptr;
    }
    Uint32 colorkey = 0;
    const bool keyed = GUX_GetColorKey(src, &colorkey) == 0;
    const int bits = src->format->BitsPerPixel;
    const bool is8 = bits == 8 && keyed && src->format->BytesPerPixel == 1;
    const bool is32 = src->format->BytesPerPixel == 4 && src->format->Amask != 0;
    if (!is8 && !is32) {
        return nullptr;
    }

    // On this path the centre, the smooth flag, the cosine and the sine are not used.
    const int q = QuarterTurns(angle);
    /* A quarter turn copies every destination pixel from the source, so the sizes must agree. */
    if (q >= 0 && ((q & 1) ? (dstwidth != src->h || dstheight != src->w) : (dstwidth != src->w || dstheight != src->h))) {
        GUX_SetError("Rotated size doesn't match the source");
        return nullptr;
    }

    GUX_Surface *dst;
    if (is8) {
        dst = GUX_CreateRGBSurface(0, dstwidth, dstheight + 2, 8, 0, 0, 0, 0);
        if (dst && src->format->palette && dst->format->palette) {
            GUX_SetPaletteColors(dst->format->palette, src->format->palette->colors, 0,
                                 GUX_min(src->format->palette->ncolors, dst->format->palette->ncolors));
        }
    } else {
        dst = GUX_CreateRGBSurface(0, dstwidth, dstheight + 2, 32, src->format->Rmask, src->format->Gmask,
                                   src->format->Bmask, src->format->Amask);
    }
    if (!dst) {
        return nullptr;
    }
    /* Two guard rows stay allocated below the visible area. */
    dst->h = dstheight;
    // Reset after the height is lowered, so that the clip rectangle covers the visible rows only.
    GUX_SetClipRect(dst, nullptr);

    GUX_BlendMode blendmode = GUX_BLENDMODE_NONE;
    GUX_GetSurfaceBlendMode(src, &blendmode);
    // The background must be in place before the transform runs, since the samplers skip pixels
    // outside the source. Filling with the key keeps those pixels transparent.
    if (keyed) {
        GUX_SetColorKey(dst, GUX_TRUE, colorkey);
        GUX_FillRect(dst, nullptr, colorkey);
    } else if (blendmode == GUX_BLENDMODE_NONE) {
        // Without blending, the uncovered corners would overwrite the target as well.
        blendmode = GUX_BLENDMODE_BLEND;
    } else if (blendmode == GUX_BLENDMODE_MOD) {
        /* White leaves the target as it is under MOD. */
        const Uint32 white = GUX_MapRGBA(dst->format, 255, 255, 255, 0);
        GUX_FillRect(dst, nullptr, white);
        GUX_SetColorKey(dst, GUX_TRUE, white);
    }
    GUX_SetSurfaceBlendMode(dst, blendmode);

    const bool locked = GUX_MUSTLOCK(src);
    if (locked && GUX_LockSurface(src) < 0) {
        GUX_FreeSurface(dst);
        return nullptr;
    }

    if (q >= 0) {
        Transform90(src, dst, q, flipx, flipy);
    } else {
        // To 16.16: a cosine of 0.5 becomes 32768.
        const Sint64 isin = static_cast<Sint64>(sangle * 65536);
        const Sint64 icos = static_cast<Sint64>(cangle * 65536);
        // The 8-bit pixels are palette indices, which can't be averaged, so smooth has no effect
        // on them.
        if (is8) {
            TransformNearest<tColorY>(src, dst, centerx, centery, isin, icos, flipx, flipy);
        } else if (smooth) {
            TransformSmooth(src, dst, centerx, centery, isin, icos, flipx, flipy);
        } else {
            TransformNearest<tColorRGBA>(src, dst, centerx, centery, isin, icos, flipx, flipy);
        }
    }

    if (locked) {
        GUX_UnlockSurface(src);
    }
    return dst;
}
