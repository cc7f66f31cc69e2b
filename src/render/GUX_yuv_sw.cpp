/* GUX_yuv_sw.cpp: YUV textures kept in system memory and converted to RGB on demand. */
#include "GUX_internal.h"
#include "render/GUX_yuv_sw_c.h"

namespace {

// NV12 and NV21 count as planar too. Their two chroma channels share one interleaved plane, but
// the Y plane still stands alone at full resolution, which is what the size, update and lock code
// depends on.
bool IsPlanar(Uint32 format)
{
    return format == GUX_PIXELFORMAT_YV12 || format == GUX_PIXELFORMAT_IYUV || format == GUX_PIXELFORMAT_NV12 ||
           format == GUX_PIXELFORMAT_NV21;
}

// These layouts keep everything in one plane, as 4-byte groups that each cover two pixels of a
// row.
bool IsPacked(Uint32 format)
{
    return format == GUX_PIXELFORMAT_YUY2 || format == GUX_PIXELFORMAT_UYVY || format == GUX_PIXELFORMAT_YVYU;
}

size_t BufferSize(const GUX_SW_YUVTexture *swdata)
{
    const size_t w = static_cast<size_t>(swdata->w);
    const size_t h = static_cast<size_t>(swdata->h);
    if (IsPlanar(swdata->format)) {
        // Chroma sizes round up so that an odd last column or row keeps its samples: 5x3 needs 15
        // luma bytes plus 2 * 3 * 2 chroma bytes, 27 in all.
        return w * h + 2 * ((w + 1) / 2) * ((h + 1) / 2);
    }
    // A row is a whole number of 4-byte groups, so a width of 5 takes 3 groups, or 12 bytes.
    return 4 * ((w + 1) / 2) * h;
}

// Moves both pointers by their own pitch but copies only row_bytes, so bytes of the destination
// row outside the updated rectangle keep their contents. The two ranges must not overlap.
void CopyRows(Uint8 *dst, int dst_pitch, const Uint8 *src, int src_pitch, int row_bytes, int rows)
{
    for (int y = 0; y < rows; ++y) {
        GUX_memcpy(dst, src, static_cast<size_t>(row_bytes));
        dst += dst_pitch;
        src += src_pitch;
    }
}

} // namespace

GUX_SW_YUVTexture *GUX_SW_CreateYUVTexture(Uint32 format, int w, int h)
{
    if (!IsPlanar(format) && !IsPacked(format)) {
        GUX_SetError("Unsupported YUV format");
        return nullptr;
    }
    /* Plane pitches are 16 bits wide; anything wider cannot be described. */
    if (w <= 0 || h <= 0 || w > 0x7FFF || h > 0x7FFF) {
        GUX_SetError("Unsupported YUV texture size %dx%d", w, h);
        return nullptr;
    }
    // The zero fill matters: stretch and display must start out null for the lazy creation in
    // GUX_SW_CopyYUVToRGB, and planes a format does not use stay null.
    auto *swdata = static_cast<GUX_SW_YUVTexture *>(GUX_calloc(1, sizeof(GUX_SW_YUVTexture)));
    if (!swdata) {
        GUX_OutOfMemory();
        return nullptr;
    }
    swdata->format = format;
    swdata->target_format = GUX_PIXELFORMAT_UNKNOWN;
    swdata->w = w;
    swdata->h = h;
    // BufferSize reads format, w and h from the record, so they have to be set before this call.
    swdata->pixels = static_cast<Uint8 *>(GUX_malloc(BufferSize(swdata)));
    if (!swdata->pixels) {
        GUX_free(swdata);
        GUX_OutOfMemory();
        return nullptr;
    }

    const int cw = (w + 1) / 2;
    const int ch = (h + 1) / 2;
    switch (format) {
    case GUX_PIXELFORMAT_YV12:
    case GUX_PIXELFORMAT_IYUV:
        swdata->pitches[0] = static_cast<Uint16>(w);
        swdata->pitches[1] = static_cast<Uint16>(cw);
        swdata->pitches[2] = static_cast<Uint16>(cw);
        swdata->planes[0] = swdata->pixels;
        // planes[1] is the first chroma plane in memory, V for YV12 and U for IYUV. For 5x3 the
        // three planes start at bytes 0, 15 and 21.
        swdata->planes[1] = swdata->planes[0] + static_cast<size_t>(w) * h;
        swdata->planes[2] = swdata->planes[1] + static_cast<size_t>(cw) * ch;
        break;
    case GUX_PIXELFORMAT_NV12:
    case GUX_PIXELFORMAT_NV21:
        swdata->pitches[0] = static_cast<Uint16>(w);
        // One row holds cw interleaved chroma pairs, hence twice the chroma width; planes[2] stays
        // null.
        swdata->pitches[1] = static_cast<Uint16>(2 * cw);
        swdata->planes[0] = swdata->pixels;
        swdata->planes[1] = swdata->planes[0] + static_cast<size_t>(w) * h;
        break;
    // Only the packed formats reach this, since anything else was refused at the top.
    default:
        swdata->pitches[0] = static_cast<Uint16>(4 * cw);
        swdata->planes[0] = swdata->pixels;
        break;
    }
    return swdata;
}

// The rectangle must be non-null and lie inside the texture, as nothing is clipped here. For
// planar formats the source holds the luma rows first and the chroma rows straight after them, in
// the texture's own storage order.
int GUX_SW_UpdateYUVTexture(GUX_SW_YUVTexture *swdata, const GUX_Rect *rect, const void *pixels, int pitch)
{
    const Uint8 *src = static_cast<const Uint8 *>(pixels);
    const int cw = (swdata->w + 1) / 2;
    switch (swdata->format) {
    case GUX_PIXELFORMAT_YV12:
    case GUX_PIXELFORMAT_IYUV:
    case GUX_PIXELFORMAT_NV12:
    case GUX_PIXELFORMAT_NV21:
        if (rect->x == 0 && rect->y == 0 && rect->w == swdata->w && rect->h == swdata->h) {
            /* The whole image arrives tightly packed, in storage order. */
            GUX_memcpy(swdata->pixels, src, BufferSize(swdata));
            break;
        }
        CopyRows(swdata->planes[0] + static_cast<size_t>(rect->y) * swdata->pitches[0] + rect->x, swdata->pitches[0], src,
                 pitch, rect->w, rect->h);
        src += static_cast<size_t>(rect->h) * pitch;
        if (swdata->format == GUX_PIXELFORMAT_YV12 || swdata->format == GUX_PIXELFORMAT_IYUV) {
            // The source chroma pitch is derived from the luma pitch, rounded up: a pitch of 5
            // means chroma rows 3 bytes apart.
            const int cpitch = (pitch + 1) / 2;
            const int crows = (rect->h + 1) / 2;
            // Position in the subsampled planes: in a texture 8 wide, a rectangle at x 4, y 2
            // starts at 1 * 4 + 2 = 6.
            const size_t offset = static_cast<size_t>(rect->y / 2) * cw + rect->x / 2;
            CopyRows(swdata->planes[1] + offset, cw, src, cpitch, (rect->w + 1) / 2, crows);
            src += static_cast<size_t>(crows) * cpitch;
            CopyRows(swdata->planes[2] + offset, cw, src, cpitch, (rect->w + 1) / 2, crows);
        } else {
            const int cpitch = 2 * ((pitch + 1) / 2);
            /* The chroma row of luma row y is y / 2, as for the planar formats; rounding up
               would start an update of the last odd row past the end of the plane. */
            const size_t offset = 2 * static_cast<size_t>(rect->y / 2) * cw + 2 * (rect->x / 2);
            CopyRows(swdata->planes[1] + offset, 2 * cw, src, cpitch, 2 * ((rect->w + 1) / 2), (rect->h + 1) / 2);
        }
        break;
    default:
        // Two bytes per pixel locate the start, while the row length rounds up to whole groups, so
        // 3 pixels copy 8 bytes.
        CopyRows(swdata->planes[0] + static_cast<size_t>(rect->y) * swdata->pitches[0] + rect->x * 2, swdata->pitches[0], src,
                 pitch, 4 * ((rect->w + 1) / 2), rect->h);
        break;
    }
    return 0;
}

// Each plane comes with its own pointer and pitch. The texture must be YV12 or IYUV, because the
// NV formats have no planes[2] to write to.
int GUX_SW_UpdateYUVTexturePlanar(GUX_SW_YUVTexture *swdata, const GUX_Rect *rect, const Uint8 *Yplane, int Ypitch,
                                  const Uint8 *Uplane, int Upitch, const Uint8 *Vplane, int Vpitch)
{
    CopyRows(swdata->planes[0] + static_cast<size_t>(rect->y) * swdata->pitches[0] + rect->x, swdata->pitches[0], Yplane,
             Ypitch, rect->w, rect->h);
    const int cw = (swdata->w + 1) / 2;
    const size_t offset = static_cast<size_t>(rect->y / 2) * cw + rect->x / 2;
    // The caller names U and V explicitly, so the storage order has to be undone here: IYUV keeps
    // U first, YV12 keeps V first.
    Uint8 *uplane = swdata->format == GUX_PIXELFORMAT_IYUV ? swdata->planes[1] : swdata->planes[2];
    Uint8 *vplane = swdata->format == GUX_PIXELFORMAT_IYUV ? swdata->planes[2] : swdata->planes[1];
    CopyRows(uplane + offset, cw, Uplane, Upitch, (rect->w + 1) / 2, (rect->h + 1) / 2);
    CopyRows(vplane + offset, cw, Vplane, Vpitch, (rect->w + 1) / 2, (rect->h + 1) / 2);
    return 0;
}

// Hands out a pointer into the texture's own storage, so writes through it take effect directly. A
// null rectangle means the whole image.
int GUX_SW_LockYUVTexture(GUX_SW_YUVTexture *swdata, const GUX_Rect *rect, void **pixels, int *pitch)
{
    if (IsPlanar(swdata->format)) {
        if (rect && (rect->x != 0 || rect->y != 0 || rect->w != swdata->w || rect->h != swdata->h)) {
            return GUX_SetError("YV12, IYUV, NV12, NV21 textures only support full surface locks");
        }
        *pixels = swdata->planes[0];
        /* Planar data has no single pitch. */
        *pitch = 0;
        return 0;
    }
    Uint8 *p = swdata->planes[0];
    if (rect) {
        p += static_cast<size_t>(rect->y) * swdata->pitches[0] + static_cast<size_t>(rect->x) * 2;
    }
    *pixels = p;
    *pitch = swdata->pitches[0];
    return 0;
}

// Nothing to copy back, because the lock exposed the real storage.
void GUX_SW_UnlockYUVTexture(GUX_SW_YUVTexture *)
{
}

int GUX_SW_CopyYUVToRGB(GUX_SW_YUVTexture *swdata, const GUX_Rect *srcrect, Uint32 target_format, int w, int h, void *pixels,
                        int pitch)
{
    // The display surface has its masks fixed at creation, so a new target format makes it
    // useless.
    if (target_format != swdata->target_format) {
        GUX_FreeSurface(swdata->display);
        swdata->display = nullptr;
        swdata->target_format = target_format;
    }

    // The whole image at its own size converts straight into the caller's pixels, with no
    // intermediate surface.
    if (srcrect->x == 0 && srcrect->y == 0 && srcrect->w == swdata->w && srcrect->h == swdata->h && srcrect->w == w &&
        srcrect->h == h) {
        return GUX_ConvertPixels(w, h, swdata->format, swdata->planes[0], swdata->pitches[0], target_format, pixels, pitch);
    }

    int bpp;
    Uint32 Rmask, Gmask, Bmask, Amask;
    if (!GUX_PixelFormatEnumToMasks(target_format, &bpp, &Rmask, &Gmask, &Bmask, &Amask)) {
        return GUX_SetError("Unsupported format");
    }
    // Compared with the surface's own format, since target_format has already been overwritten
    // above.
    if (swdata->stretch && swdata->stretch->format->format != target_format) {
        GUX_FreeSurface(swdata->stretch);
        swdata->stretch = nullptr;
    }
    if (!swdata->stretch) {
        // Sized as the full texture, because the whole image is converted first and srcrect is
        // applied only by the stretch.
        swdata->stretch = GUX_CreateRGBSurface(0, swdata->w, swdata->h, bpp, Rmask, Gmask, Bmask, Amask);
        if (!swdata->stretch) {
            return -1;
        }
    }
    if (!swdata->display) {
        swdata->display = GUX_CreateRGBSurfaceFrom(pixels, w, h, bpp, pitch, Rmask, Gmask, Bmask, Amask);
        if (!swdata->display) {
            return -1;
        }
    } else {
        // The cached surface wraps the previous call's pixels; size, pointer and pitch must all be
        // replaced before it is drawn to again.
        swdata->display->w = w;
        swdata->display->h = h;
        swdata->display->pixels = pixels;
        swdata->display->pitch = pitch;
        // The clip rectangle still belongs to the previous size, so it is reset after w and h
        // change.
        GUX_SetClipRect(swdata->display, nullptr);
    }
    if (GUX_ConvertPixels(swdata->w, swdata->h, swdata->format, swdata->planes[0], swdata->pitches[0], target_format,
                          swdata->stretch->pixels, swdata->stretch->pitch) < 0) {
        return -1;
    }
    return GUX_SoftStretch(swdata->stretch, srcrect, swdata->display, nullptr);
}

void GUX_SW_DestroyYUVTexture(GUX_SW_YUVTexture *swdata)
{
    // The planes point into the pixels block, so that one free releases them all. A null texture
    // is accepted.
    if (swdata) {
        GUX_free(swdata->pixels);
        GUX_FreeSurface(swdata->stretch);
        GUX_FreeSurface(swdata->display);
        GUX_free(swdata);
    }
}
