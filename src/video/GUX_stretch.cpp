/* GUX_stretch.cpp: nearest-neighbour stretching between surfaces of one format, in 16.16 fixed point. */
#include "GUX_internal.h"
#include "video/GUX_blit.h"

/* The 16.16 stepping (start at 0x10000, read a source pixel each time the position reaches
   0x10000, add the step per destination pixel) holds source pixel floor(i * step / 0x10000)
   at destination pixel i; the copies index it directly, which gives the same pixels without
   a loop per pixel. The step is 64-bit: an extent of 32768 or more would shift past an int. */
static inline Sint64 StretchStep(int src_extent, int dst_extent)
{
    return ((Sint64)src_extent << 16) / dst_extent;
}

template <int Bpp>
static void CopyRow(const Uint8 *src, int src_w, Uint8 *dst, int dst_w)
{
    const Sint64 inc = StretchStep(src_w, dst_w);
    Sint64 pos = 0;
    for (int i = 0; i < dst_w; ++i, pos += inc) {
        __builtin_memcpy(dst + (ptrdiff_t)i * Bpp, src + (ptrdiff_t)(pos >> 16) * Bpp, Bpp);
    }
}

static bool RectInside(const GUX_Rect *r, const GUX_Surface *s)
{
    return r->x >= 0 && r->y >= 0 && (Sint64)r->x + r->w <= s->w && (Sint64)r->y + r->h <= s->h;
}

int GUX_SoftStretch(GUX_Surface *src, const GUX_Rect *srcrect, GUX_Surface *dst, const GUX_Rect *dstrect)
{
    if (!src || !dst) {
        return GUX_InvalidParamError(!src ? "src" : "dst");
    }
    if (src->format->format != dst->format->format) {
        return GUX_SetError("Only works with same format surfaces");
    }
    GUX_Rect full_src, full_dst;
    if (srcrect) {
        if (!RectInside(srcrect, src)) {
            return GUX_SetError("Invalid source blit rectangle");
        }
    } else {
        full_src = { 0, 0, src->w, src->h };
        srcrect = &full_src;
    }
    if (dstrect) {
        if (!RectInside(dstrect, dst)) {
            return GUX_SetError("Invalid destination blit rectangle");
        }
    } else {
        full_dst = { 0, 0, dst->w, dst->h };
        dstrect = &full_dst;
    }
    /* Nothing to write, or nothing to read from: the steps would divide by zero or read
       past the source row. */
    if (dstrect->w <= 0 || dstrect->h <= 0 || srcrect->w <= 0 || srcrect->h <= 0) {
        return 0;
    }

    /* Pixels smaller than a byte cannot be addressed one by one. */
    const int bpp = dst->format->BytesPerPixel;
    if (dst->format->BitsPerPixel < 8 || bpp > 4) {
        return GUX_SetError("GUX_SoftStretch(): Unsupported surface format");
    }

    /* Released in the reverse order of declaration: the destination first. */
    GUX_SurfaceLock src_lock, dst_lock;
    if (!dst_lock.Lock(dst, GUX_MUSTLOCK(dst))) {
        return GUX_SetError("Unable to lock destination surface");
    }
    if (!src_lock.Lock(src, GUX_MUSTLOCK(src))) {
        dst_lock.Unlock();
        return GUX_SetError("Unable to lock source surface");
    }

    const Sint64 inc = StretchStep(srcrect->h, dstrect->h);
    Sint64 pos = 0;
    for (int row = 0; row < dstrect->h; ++row, pos += inc) {
        const Sint64 src_row = srcrect->y + (pos >> 16);
        const Uint8 *srcp = (const Uint8 *)src->pixels + (ptrdiff_t)(src_row * src->pitch + (Sint64)srcrect->x * bpp);
        Uint8 *dstp = (Uint8 *)dst->pixels + (ptrdiff_t)(((Sint64)dstrect->y + row) * dst->pitch + (Sint64)dstrect->x * bpp);
        switch (bpp) {
        case 1:
            CopyRow<1>(srcp, srcrect->w, dstp, dstrect->w);
            break;
        case 2:
            CopyRow<2>(srcp, srcrect->w, dstp, dstrect->w);
            break;
        case 3:
            CopyRow<3>(srcp, srcrect->w, dstp, dstrect->w);
            break;
        default:
            CopyRow<4>(srcp, srcrect->w, dstp, dstrect->w);
            break;
        }
    }
    return 0;
}
