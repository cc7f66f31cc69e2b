/* GUX_surface.cpp: surfaces: creation, blit settings, locking, clipped and scaled blits, and format conversion. */
#include "GUX_internal.h"
#include "video/GUX_pixels_c.h"
#include "video/GUX_blit.h"

/* ---- Creation and destruction ---- */

GUX_Surface *GUX_CreateRGBSurfaceWithFormat(Uint32 flags, int width, int height, int depth, Uint32 format)
{
    /* Sizes are checked before anything is allocated: a pitch or a size that does not fit
       an int (width 0x40000000 at 4 bytes would wrap to pitch 0) is refused outright. */
    if (width < 0 || height < 0) {
        GUX_InvalidParamError(width < 0 ? "width" : "height");
        return nullptr;
    }
    const Sint64 pitch = GUX_CalculatePitch(format, width);
    // The first test short-circuits, so the product is formed only for a pitch that fits an int.
    // Int times int cannot overflow 64 bits, so the second test sees the true size.
    if (pitch > GUX_MAX_SINT32 || pitch * height > GUX_MAX_SINT32) {
        GUX_OutOfMemory();
        return nullptr;
    }

    // Zeroed memory is what lets each failure path below hand the half-built record to
    // GUX_FreeSurface: pointers not yet filled are null, flags are clear and locked is 0.
    GUX_Surface *surface = (GUX_Surface *)GUX_calloc(1, sizeof(*surface));
    if (!surface) {
        GUX_OutOfMemory();
        return nullptr;
    }
    surface->format = GUX_AllocFormat(format);
    if (!surface->format) {
        GUX_FreeSurface(surface);
        return nullptr;
    }
    surface->w = width;
    surface->h = height;
    surface->pitch = (int)pitch;
    // Must follow w and h: a null rectangle makes the clip cover the size stored at this moment.
    GUX_SetClipRect(surface, nullptr);

    if (GUX_ISPIXELFORMAT_INDEXED(surface->format->format)) {
        // One entry per possible index: 1 bit gives 2 colours, 4 bits 16, 8 bits 256.
        GUX_Palette *palette = GUX_AllocPalette(1 << surface->format->BitsPerPixel);
        if (!palette) {
            GUX_FreeSurface(surface);
            return nullptr;
        }
        if (palette->ncolors == 2) {
            /* A bitmap draws black on white. */
            palette->colors[0].r = palette->colors[0].g = palette->colors[0].b = 255;
            palette->colors[1].r = palette->colors[1].g = palette->colors[1].b = 0;
        }
        // The format keeps its own hold on the palette, so the local one is dropped straight away
        // and the palette then lives as long as the format uses it.
        GUX_SetPixelFormatPalette(surface->format, palette);
        GUX_FreePalette(palette);
    }

    // With a zero width or height pixels stays null. GUX_CreateRGBSurfaceWithFormatFrom depends on
    // that: it creates a 0 by 0 surface and attaches the caller's memory without leaking a buffer.
    if (surface->w && surface->h) {
        const size_t size = (size_t)(pitch * height);
        surface->pixels = GUX_malloc(size);
        if (!surface->pixels) {
            GUX_FreeSurface(surface);
            GUX_OutOfMemory();
            return nullptr;
        }
        GUX_memset(surface->pixels, 0, size);
    }

    // The blit map holds the flags, key and modulation that the setters write through
    // surface->map->info, so it has to exist before the blend mode is set below.
    surface->map = GUX_AllocBlitMap();
    if (!surface->map) {
        GUX_FreeSurface(surface);
        return nullptr;
    }
    // A format with an alpha channel starts out blending; other formats start out as plain copies.
    if (surface->format->Amask) {
        GUX_SetSurfaceBlendMode(surface, GUX_BLENDMODE_BLEND);
    }
    // Set last on purpose: until here a call to GUX_FreeSurface takes the count from 0 to -1 and
    // releases everything at once.
    surface->refcount = 1;
    return surface;
}

// Turns depth and masks into a format number and leaves the size checks and allocation to
// GUX_CreateRGBSurfaceWithFormat. A mask combination without a matching format fails here, before
// any memory is taken.
GUX_Surface *GUX_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 Rmask, Uint32 Gmask, Uint32 Bmask, Uint32 Amask)
{
    const Uint32 format = GUX_MasksToPixelFormatEnum(depth, Rmask, Gmask, Bmask, Amask);
    if (format == GUX_PIXELFORMAT_UNKNOWN) {
        GUX_SetError("Unknown pixel format");
        return nullptr;
    }
    return GUX_CreateRGBSurfaceWithFormat(flags, width, height, depth, format);
}

// Wraps pixels that the caller owns. The memory must outlive the surface, since
// GUX_SURFACE_PREALLOCATED makes GUX_FreeSurface leave it alone. The pitch is stored as given,
// without being compared to the width or format, so the caller answers for rows of that length
// being there.
GUX_Surface *GUX_CreateRGBSurfaceWithFormatFrom(void *pixels, int width, int height, int depth, int pitch, Uint32 format)
{
    if (width < 0 || height < 0) {
        GUX_InvalidParamError(width < 0 ? "width" : "height");
        return nullptr;
    }
    GUX_Surface *surface = GUX_CreateRGBSurfaceWithFormat(0, 0, 0, depth, format);
    if (surface) {
        surface->flags |= GUX_SURFACE_PREALLOCATED;
        surface->pixels = pixels;
        surface->w = width;
        surface->h = height;
        surface->pitch = pitch;
        // Creation set the clip for a 0 by 0 surface, which is empty; without this second call
        // every clipped blit to the surface would draw nothing.
        GUX_SetClipRect(surface, nullptr);
    }
    return surface;
}

GUX_Surface *GUX_CreateRGBSurfaceFrom(void *pixels, int width, int height, int depth, int pitch, Uint32 Rmask, Uint32 Gmask, Uint32 Bmask, Uint32 Amask)
{
    const Uint32 format = GUX_MasksToPixelFormatEnum(depth, Rmask, Gmask, Bmask, Amask);
    if (format == GUX_PIXELFORMAT_UNKNOWN) {
        GUX_SetError("Unknown pixel format");
        return nullptr;
    }
    return GUX_CreateRGBSurfaceWithFormatFrom(pixels, width, height, depth, pitch, format);
}

// Drops one reference and tears the surface down when none is left. Null and surfaces marked
// GUX_SURFACE_DONTFREE are ignored, the latter without touching their count.
void GUX_FreeSurface(GUX_Surface *surface)
{
    if (!surface || (surface->flags & GUX_SURFACE_DONTFREE)) {
        return;
    }
    // Happens on each release, even when other holders remain. They lose just the cached mapping,
    // which GUX_LowerBlit builds again on the next blit from this surface.
    GUX_InvalidateMap(surface->map);
    /* A surface that failed half-way through creation has refcount 0 here. */
    if (--surface->refcount > 0) {
        return;
    }
    // Leftover locks are undone before the encoding is looked at, because the last unlock of a
    // run-length encoded surface may encode it again; the test after the loop then sees the final
    // state.
    while (surface->locked > 0) {
        GUX_UnlockSurface(surface);
    }
    if (surface->flags & GUX_SURFACE_RLE) {
        GUX_UnRLESurface(surface, 0);
    }
    if (surface->format) {
        GUX_SetPixelFormatPalette(surface->format, nullptr);
        GUX_FreeFormat(surface->format);
        surface->format = nullptr;
    }
    // Pixels handed in through GUX_CreateRGBSurfaceWithFormatFrom belong to the caller and stay
    // allocated.
    if (!(surface->flags & GUX_SURFACE_PREALLOCATED)) {
        GUX_free(surface->pixels);
    }
    if (surface->map) {
        GUX_FreeBlitMap(surface->map);
    }
    GUX_free(surface);
}

/* ---- Settings ---- */

int GUX_SetSurfacePalette(GUX_Surface *surface, GUX_Palette *palette)
{
    if (!surface) {
        return GUX_SetError("GUX_SetSurfacePalette() passed a NULL surface");
    }
    if (GUX_SetPixelFormatPalette(surface->format, palette) < 0) {
        return -1;
    }
    // GUX_LowerBlit compares palette version numbers, not palette pointers. Another palette that
    // happens to carry the same version would go unnoticed when this surface is the source, so the
    // mapping is dropped explicitly.
    GUX_InvalidateMap(surface->map);
    return 0;
}

// Records a wish and encodes nothing itself. When the wish changes, the mapping is dropped so that
// the next blit is set up with the new setting in view; repeating the same setting keeps the
// mapping.
int GUX_SetSurfaceRLE(GUX_Surface *surface, int flag)
{
    if (!surface) {
        return -1;
    }
    const int flags = surface->map->info.flags;
    if (flag) {
        surface->map->info.flags |= GUX_BLITFLAG_RLE_DESIRED;
    } else {
        surface->map->info.flags &= ~GUX_BLITFLAG_RLE_DESIRED;
    }
    if (surface->map->info.flags != flags) {
        GUX_InvalidateMap(surface->map);
    }
    return 0;
}

// Marks the palette as changed so that GUX_LowerBlit notices its cached mapping is stale. On
// wraparound the count skips 0, which is the version a zeroed blit map holds before anything has
// been mapped.
static inline void BumpPaletteVersion(GUX_Palette *palette)
{
    if (++palette->version == 0) {
        palette->version = 1;
    }
}

// Sets or clears the transparent pixel value. On a palette surface the key is an index and must be
// below ncolors; that check also runs when clearing, where callers can pass 0. A flag containing
// GUX_RLEACCEL requests run-length encoding and, being nonzero, sets the key as well.
int GUX_SetColorKey(GUX_Surface *surface, int flag, Uint32 key)
{
    if (!surface) {
        return GUX_InvalidParamError("surface");
    }
    GUX_Palette *palette = surface->format->palette;
    if (palette && key >= (Uint32)palette->ncolors) {
        return GUX_InvalidParamError("key");
    }
    if (flag & GUX_RLEACCEL) {
        GUX_SetSurfaceRLE(surface, 1);
    }
    GUX_BlitInfo *info = &surface->map->info;
    // Read after the GUX_SetSurfaceRLE call, which invalidates the mapping by itself, so the
    // comparison at the end covers just the colour key flag.
    const int flags = info->flags;
    if (flag) {
        info->flags |= GUX_BLITFLAG_COLORKEY;
        info->colorkey = key;
        if (palette) {
            // The key is mirrored into the palette as alpha 0. GUX_ConvertSurface relies on this:
            // converting to a format with alpha then yields transparent pixels without a separate
            // key pass.
            palette->colors[key].a = 0;
            BumpPaletteVersion(palette);
        }
    } else {
        /* The stored key may be larger than a palette set since: check before indexing. */
        if (palette && info->colorkey < (Uint32)palette->ncolors) {
            palette->colors[info->colorkey].a = 255;
            BumpPaletteVersion(palette);
        }
        info->flags &= ~GUX_BLITFLAG_COLORKEY;
    }
    if (info->flags != flags) {
        GUX_InvalidateMap(surface->map);
    }
    return 0;
}

GUX_bool GUX_HasColorKey(GUX_Surface *surface)
{
    if (!surface || !(surface->map->info.flags & GUX_BLITFLAG_COLORKEY)) {
        return GUX_FALSE;
    }
    return GUX_TRUE;
}

int GUX_GetColorKey(GUX_Surface *surface, Uint32 *key)
{
    if (!surface) {
        return GUX_InvalidParamError("surface");
    }
    if (!(surface->map->info.flags & GUX_BLITFLAG_COLORKEY)) {
        return GUX_SetError("Surface doesn't have a colorkey");
    }
    if (key) {
        *key = surface->map->info.colorkey;
    }
    return 0;
}

// Stores the factors and keeps the flag in step with them: 255 is neutral, so three times 255
// clears it. Going from (255, 255, 255) to (128, 255, 255) sets the flag and drops the mapping;
// going on to (64, 255, 255) just stores the new factor.
int GUX_SetSurfaceColorMod(GUX_Surface *surface, Uint8 r, Uint8 g, Uint8 b)
{
    if (!surface) {
        return -1;
    }
    GUX_BlitInfo *info = &surface->map->info;
    const int flags = info->flags;
    info->r = r;
    info->g = g;
    info->b = b;
    if (r != 255 || g != 255 || b != 255) {
        info->flags |= GUX_BLITFLAG_MODULATE_COLOR;
    } else {
        info->flags &= ~GUX_BLITFLAG_MODULATE_COLOR;
    }
    if (info->flags != flags) {
        GUX_InvalidateMap(surface->map);
    }
    return 0;
}

int GUX_GetSurfaceColorMod(GUX_Surface *surface, Uint8 *r, Uint8 *g, Uint8 *b)
{
    if (!surface) {
        return -1;
    }
    if (r) {
        *r = surface->map->info.r;
    }
    if (g) {
        *g = surface->map->info.g;
    }
    if (b) {
        *b = surface->map->info.b;
    }
    return 0;
}

// Follows the same rule as the colour factors: 255 means unchanged and clears the flag, and the
// mapping is dropped only when the flag flips.
int GUX_SetSurfaceAlphaMod(GUX_Surface *surface, Uint8 alpha)
{
    if (!surface) {
        return -1;
    }
    GUX_BlitInfo *info = &surface->map->info;
    const int flags = info->flags;
    info->a = alpha;
    if (alpha != 255) {
        info->flags |= GUX_BLITFLAG_MODULATE_ALPHA;
    } else {
        info->flags &= ~GUX_BLITFLAG_MODULATE_ALPHA;
    }
    if (info->flags != flags) {
        GUX_InvalidateMap(surface->map);
    }
    return 0;
}

int GUX_GetSurfaceAlphaMod(GUX_Surface *surface, Uint8 *alpha)
{
    if (!surface) {
        return -1;
    }
    if (alpha) {
        *alpha = surface->map->info.a;
    }
    return 0;
}

int GUX_SetSurfaceBlendMode(GUX_Surface *surface, GUX_BlendMode blendMode)
{
    if (!surface) {
        return -1;
    }
    int status = 0;
    GUX_BlitInfo *info = &surface->map->info;
    const int flags = info->flags;
    // The blend flags exclude one another, so all are cleared before one is set. An unsupported
    // mode therefore returns an error and leaves the surface with no blending, not with its former
    // mode.
    info->flags &= ~GUX_BLITFLAG_BLEND_MASK;
    switch (blendMode) {
    case GUX_BLENDMODE_NONE:
        break;
    case GUX_BLENDMODE_BLEND:
        info->flags |= GUX_BLITFLAG_BLEND;
        break;
    case GUX_BLENDMODE_ADD:
        info->flags |= GUX_BLITFLAG_ADD;
        break;
    case GUX_BLENDMODE_MOD:
        info->flags |= GUX_BLITFLAG_MOD;
        break;
    default:
        status = GUX_Unsupported();
        break;
    }
    if (info->flags != flags) {
        GUX_InvalidateMap(surface->map);
    }
    return status;
}

int GUX_GetSurfaceBlendMode(GUX_Surface *surface, GUX_BlendMode *blendMode)
{
    if (!surface) {
        return -1;
    }
    if (!blendMode) {
        return 0;
    }
    // The inverse of the setter's switch; no blend flag set, or a combination it does not know,
    // reads back as GUX_BLENDMODE_NONE.
    switch (surface->map->info.flags & GUX_BLITFLAG_BLEND_MASK) {
    case GUX_BLITFLAG_BLEND:
        *blendMode = GUX_BLENDMODE_BLEND;
        break;
    case GUX_BLITFLAG_ADD:
        *blendMode = GUX_BLENDMODE_ADD;
        break;
    case GUX_BLITFLAG_MOD:
        *blendMode = GUX_BLENDMODE_MOD;
        break;
    default:
        *blendMode = GUX_BLENDMODE_NONE;
        break;
    }
    return 0;
}

// Keeps the clip inside the surface, which is why GUX_UpperBlit can clip against clip_rect alone
// and not look at the destination's size. On a 100 by 100 surface {90, 90, 20, 20} is stored as
// {90, 90, 10, 10}. GUX_FALSE means a null surface or a rectangle with no part inside.
GUX_bool GUX_SetClipRect(GUX_Surface *surface, const GUX_Rect *rect)
{
    if (!surface) {
        return GUX_FALSE;
    }
    GUX_Rect full = { 0, 0, surface->w, surface->h };
    if (!rect) {
        surface->clip_rect = full;
        return GUX_TRUE;
    }
    return GUX_IntersectRect(rect, &full, &surface->clip_rect);
}

void GUX_GetClipRect(GUX_Surface *surface, GUX_Rect *rect)
{
    if (surface && rect) {
        *rect = surface->clip_rect;
    }
}

/* ---- Locking ---- */

int GUX_LockSurface(GUX_Surface *surface)
{
    if (!surface) {
        return GUX_InvalidParamError("surface");
    }
    // Only the first lock decodes; nested locks find plain pixels and just raise the count. Each
    // successful lock needs its own unlock.
    if (!surface->locked && (surface->flags & GUX_SURFACE_RLE)) {
        GUX_UnRLESurface(surface, 1);
        if (surface->flags & GUX_SURFACE_RLE) {
            return -1; /* no memory to decode into: still encoded, without pixels */
        }
        surface->flags |= GUX_SURFACE_RLE; /* remembered for the last unlock */
    }
    ++surface->locked;
    return 0;
}

void GUX_UnlockSurface(GUX_Surface *surface)
{
    if (!surface || !surface->locked) {
        return;
    }
    // The pixels are plain at this point and the flag was just a reminder left by GUX_LockSurface,
    // so it is cleared to match them before encoding starts. Inner unlocks merely lower the count.
    if (--surface->locked == 0 && (surface->flags & GUX_SURFACE_RLE)) {
        surface->flags &= ~GUX_SURFACE_RLE;
        GUX_RLESurface(surface);
    }
}

/* ---- Blits ---- */

int GUX_LowerBlit(GUX_Surface *src, GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect)
{
    /* No clipping here, but the arguments of a public entry are still checked. */
    if (!src || !dst) {
        return GUX_InvalidParamError(!src ? "src" : "dst");
    }
    if (!srcrect || !dstrect) {
        return GUX_InvalidParamError(!srcrect ? "srcrect" : "dstrect");
    }
    // The mapping is cached on the source and remembers one destination with the palette versions
    // of both sides. Repeated blits to the same target reuse it; alternating between two targets
    // rebuilds it each time.
    GUX_BlitMap *map = src->map;
    const GUX_Palette *dpal = dst->format->palette;
    const GUX_Palette *spal = src->format->palette;
    if (map->dst != dst || (dpal && dpal->version != map->dst_palette_version) ||
        (spal && spal->version != map->src_palette_version)) {
        if (GUX_MapSurface(src, dst) < 0) {
            return -1;
        }
    }
    // The mapped routine gets the rectangles unchanged, so they must already lie inside both
    // surfaces. GUX_UpperBlit is the entry that ensures this by clipping.
    return map->blit(src, srcrect, dst, dstrect);
}

// Clips first to the source bounds, then to the destination's clip rectangle, and passes the rest
// to GUX_LowerBlit. Of dstrect just x and y are read; the size comes from the source. On return
// dstrect holds the area drawn, with zero size if nothing was left.
int GUX_UpperBlit(GUX_Surface *src, const GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect)
{
    if (!src || !dst) {
        return GUX_SetError("GUX_UpperBlit: passed a NULL surface");
    }
    if (src->locked || dst->locked) {
        return GUX_SetError("Surfaces must not be locked during blit");
    }
    GUX_Rect fulldst;
    if (!dstrect) {
        // Gives a missing dstrect the origin as its position and a local place for the result; its
        // width and height are overwritten without being read.
        fulldst = { 0, 0, dst->w, dst->h };
        dstrect = &fulldst;
    }

    /* Clipping runs in 64 bits: positions near the ends of the int range must not wrap. */
    Sint64 srcx, srcy, w, h;
    Sint64 dx = dstrect->x, dy = dstrect->y;
    if (srcrect) {
        srcx = srcrect->x;
        w = srcrect->w;
        // A source start left of the surface shifts the destination by the same amount, so the
        // remaining pixels land where they would have. With x -10, width 30 and destination x 5,
        // the result is source x 0, width 20 and destination x 15.
        if (srcx < 0) {
            w += srcx;
            dx -= srcx;
            srcx = 0;
        }
        w = GUX_min(w, (Sint64)src->w - srcx);

        srcy = srcrect->y;
        h = srcrect->h;
        if (srcy < 0) {
            h += srcy;
            dy -= srcy;
            srcy = 0;
        }
        h = GUX_min(h, (Sint64)src->h - srcy);
    } else {
        srcx = srcy = 0;
        w = src->w;
        h = src->h;
    }

    const GUX_Rect *clip = &dst->clip_rect;
    // Here d is how far the blit sticks out before the clip's left edge. With the clip at 10,
    // destination x 4 and width 30, d is 6: width becomes 24, the source starts 6 pixels later and
    // the destination at 10.
    Sint64 d = clip->x - dx;
    if (d > 0) {
        w -= d;
        srcx += d;
        dx = clip->x;
    }
    // The far edge uses the dx and w already adjusted above, so the left side has to be clipped
    // first. Cutting here shortens the width and moves no start.
    d = dx + w - ((Sint64)clip->x + clip->w);
    if (d > 0) {
        w -= d;
    }
    d = clip->y - dy;
    if (d > 0) {
        h -= d;
        srcy += d;
        dy = clip->y;
    }
    d = dy + h - ((Sint64)clip->y + clip->h);
    if (d > 0) {
        h -= d;
    }

    // GUX_LowerBlitScaled leaves this flag set on the source. An unscaled blit has to remove it
    // and drop the mapping chosen for stretching.
    if (src->map->info.flags & GUX_BLITFLAG_NEAREST) {
        src->map->info.flags &= ~GUX_BLITFLAG_NEAREST;
        GUX_InvalidateMap(src->map);
    }

    // Both can be negative by now, when the rectangle lay wholly outside; that counts as success
    // with nothing drawn.
    if (w > 0 && h > 0) {
        /* Non-empty work lies inside both surfaces, so every value fits an int again. */
        GUX_Rect sr = { (int)srcx, (int)srcy, (int)w, (int)h };
        dstrect->x = (int)dx;
        dstrect->y = (int)dy;
        dstrect->w = (int)w;
        dstrect->h = (int)h;
        return GUX_LowerBlit(src, &sr, dst, dstrect);
    }
    // The position started as an int and clipping moves it in one direction, upwards, so just the
    // upper end needs a clamp.
    dstrect->x = dx > GUX_MAX_SINT32 ? GUX_MAX_SINT32 : (int)dx;
    dstrect->y = dy > GUX_MAX_SINT32 ? GUX_MAX_SINT32 : (int)dy;
    dstrect->w = dstrect->h = 0;
    return 0;
}

// Converting a double outside the int range is undefined in C++, so such values are pinned to the
// ends first. The negated comparison also catches NaN, which compares false with everything, and
// turns it into the minimum.
static inline int ClampToInt(double v)
{
    if (!(v > (double)GUX_MIN_SINT32)) {
        return GUX_MIN_SINT32;
    }
    if (v > (double)GUX_MAX_SINT32) {
        return GUX_MAX_SINT32;
    }
    return (int)v;
}

// Clips a stretching blit while keeping the ratio between the two rectangles, works in doubles
// until the final rounding, and hands the result to GUX_LowerBlitScaled. dstrect, when given,
// returns the area drawn.
int GUX_UpperBlitScaled(GUX_Surface *src, const GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect)
{
    if (!src || !dst) {
        return GUX_SetError("GUX_UpperBlitScaled: passed a NULL surface");
    }
    if (src->locked || dst->locked) {
        return GUX_SetError("Surfaces must not be locked during blit");
    }

    // A double holds every 32-bit integer exactly, so edges computed from extreme positions and
    // sizes do not wrap.
    const double src_w = srcrect ? srcrect->w : src->w;
    const double src_h = srcrect ? srcrect->h : src->h;
    const double dst_w = dstrect ? dstrect->w : dst->w;
    const double dst_h = dstrect ? dstrect->h : dst->h;
    if (src_w == dst_w && src_h == dst_h) {
        return GUX_UpperBlit(src, srcrect, dst, dstrect);
    }
    /* Nothing to scale from or to: the ratios below would divide by zero. */
    if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0) {
        if (dstrect) {
            dstrect->w = dstrect->h = 0;
        }
        return 0;
    }

    // Destination pixels per source pixel. Cuts on the source side are multiplied by it to move
    // the destination edge; cuts on the destination side are divided by it.
    const double scale_w = dst_w / src_w;
    const double scale_h = dst_h / src_h;

    double dst_x0, dst_y0, dst_x1, dst_y1;
    if (dstrect) {
        dst_x0 = dstrect->x;
        dst_y0 = dstrect->y;
    } else {
        dst_x0 = 0;
        dst_y0 = 0;
    }
    // The x1 and y1 edges name the last pixel, not the one after it; that is where the + 1 terms
    // further down come from.
    dst_x1 = dst_x0 + dst_w - 1;
    dst_y1 = dst_y0 + dst_h - 1;

    double src_x0, src_y0, src_x1, src_y1;
    if (srcrect) {
        src_x0 = srcrect->x;
        src_y0 = srcrect->y;
        src_x1 = src_x0 + src_w - 1;
        src_y1 = src_y0 + src_h - 1;
        // Source x -10, width 20, stretched to 40 at destination x 0 has scale 2: dst_x0 moves to
        // 20 and src_x0 to 0. With src_x1 at 9 and dst_x1 at 39, ten source pixels fill the
        // remaining twenty.
        if (src_x0 < 0) {
            dst_x0 -= src_x0 * scale_w;
            src_x0 = 0;
        }
        // The bracket counts the columns past the edge: with a width of 16 and a last column of 19
        // it is 4.
        if (src_x1 >= src->w) {
            dst_x1 -= (src_x1 - src->w + 1) * scale_w;
            src_x1 = src->w - 1;
        }
        if (src_y0 < 0) {
            dst_y0 -= src_y0 * scale_h;
            src_y0 = 0;
        }
        if (src_y1 >= src->h) {
            dst_y1 -= (src_y1 - src->h + 1) * scale_h;
            src_y1 = src->h - 1;
        }
    } else {
        src_x0 = 0;
        src_y0 = 0;
        src_x1 = src_w - 1;
        src_y1 = src_h - 1;
    }

    const GUX_Rect *clip = &dst->clip_rect;
    // Destination edges are made relative to the clip, so the tests below compare with 0 and the
    // clip's size. The offset is added back once all four sides are cut.
    dst_x0 -= clip->x;
    dst_x1 -= clip->x;
    dst_y0 -= clip->y;
    dst_y1 -= clip->y;
    if (dst_x0 < 0) {
        // Source edges may become fractional here: at scale 2 a destination edge 3 pixels outside
        // moves the source by 1.5. Rounding waits until the end so that the cuts do not add up
        // their errors.
        src_x0 -= dst_x0 / scale_w;
        dst_x0 = 0;
    }
    if (dst_x1 >= clip->w) {
        src_x1 -= (dst_x1 - clip->w + 1) / scale_w;
        dst_x1 = clip->w - 1;
    }
    if (dst_y0 < 0) {
        src_y0 -= dst_y0 / scale_h;
        dst_y0 = 0;
    }
    if (dst_y1 >= clip->h) {
        src_y1 -= (dst_y1 - clip->h + 1) / scale_h;
        dst_y1 = clip->h - 1;
    }
    dst_x0 += clip->x;
    dst_x1 += clip->x;
    dst_y0 += clip->y;
    dst_y1 += clip->y;

    GUX_Rect final_src, final_dst;
    // Source edges are rounded to the nearest pixel and the width is the difference of the rounded
    // edges. For src_x0 1.5 and src_x1 9 the start is 2, the end floor(10.5) = 10 and the width 8.
    final_src.x = ClampToInt(GUX_floor(src_x0 + 0.5));
    final_src.w = ClampToInt(GUX_floor(src_x1 + 1 + 0.5) - GUX_floor(src_x0 + 0.5));
    final_src.y = ClampToInt(GUX_floor(src_y0 + 0.5));
    final_src.h = ClampToInt(GUX_floor(src_y1 + 1 + 0.5) - GUX_floor(src_y0 + 0.5));
    final_dst.x = ClampToInt(GUX_floor(dst_x0 + 0.5));
    // The 1.5 is 1 for the inclusive last pixel plus 0.5 for rounding: edges 20 and 39 give
    // floor(20.5) = 20.
    final_dst.w = ClampToInt(GUX_floor(dst_x1 - dst_x0 + 1.5));
    final_dst.y = ClampToInt(GUX_floor(dst_y0 + 0.5));
    final_dst.h = ClampToInt(GUX_floor(dst_y1 - dst_y0 + 1.5));
    if (final_dst.w < 0) {
        final_dst.w = 0;
    }
    if (final_dst.h < 0) {
        final_dst.h = 0;
    }
    if (final_dst.w == 0 || final_dst.h == 0 || final_src.w <= 0 || final_src.h <= 0) {
        /* Nothing is drawn, and the rectangle handed back says so: rounding can leave a
           one-pixel width on a range that clipping emptied, outside the clip. */
        if (dstrect) {
            *dstrect = final_dst;
            dstrect->w = dstrect->h = 0;
        }
        return 0;
    }
    if (dstrect) {
        *dstrect = final_dst;
    }
    /* Rounding may leave an edge one pixel outside a surface; never hand that on. */
    if (final_src.x < 0 || final_src.y < 0 || (Sint64)final_src.x + final_src.w > src->w ||
        (Sint64)final_src.y + final_src.h > src->h || final_dst.x < clip->x || final_dst.y < clip->y ||
        (Sint64)final_dst.x + final_dst.w > (Sint64)clip->x + clip->w ||
        (Sint64)final_dst.y + final_dst.h > (Sint64)clip->y + clip->h) {
        GUX_Rect s_bounds = { 0, 0, src->w, src->h };
        // The two rectangles are trimmed separately, without carrying the cut from one to the
        // other; what is trimmed comes from rounding, as the real clipping is already done.
        GUX_IntersectRect(&final_src, &s_bounds, &final_src);
        GUX_IntersectRect(&final_dst, clip, &final_dst);
        if (final_src.w <= 0 || final_src.h <= 0 || final_dst.w <= 0 || final_dst.h <= 0) {
            if (dstrect) {
                dstrect->w = dstrect->h = 0;
            }
            return 0;
        }
        if (dstrect) {
            *dstrect = final_dst;
        }
    }
    return GUX_LowerBlitScaled(src, &final_src, dst, &final_dst);
}

// Stretches rectangles that are already clipped, either by copying raw pixels or through the
// mapped blit. GUX_BLITFLAG_NEAREST stays set afterwards, so a series of scaled blits keeps its
// mapping until GUX_UpperBlit clears the flag.
int GUX_LowerBlitScaled(GUX_Surface *src, GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect)
{
    if (!src || !dst) {
        return GUX_InvalidParamError(!src ? "src" : "dst");
    }
    if (!srcrect || !dstrect) {
        return GUX_InvalidParamError(!srcrect ? "srcrect" : "dstrect");
    }
    static const Uint32 complex_copy_flags = GUX_BLITFLAG_MODULATE_COLOR | GUX_BLITFLAG_MODULATE_ALPHA |
                                             GUX_BLITFLAG_BLEND_MASK | GUX_BLITFLAG_COLORKEY;
    if (!(src->map->info.flags & GUX_BLITFLAG_NEAREST)) {
        src->map->info.flags |= GUX_BLITFLAG_NEAREST;
        GUX_InvalidateMap(src->map);
    }
    // GUX_SoftStretch copies pixel values untouched, so it serves only when nothing has to be
    // keyed, blended or modulated and the formats agree. Indexed surfaces are kept out because the
    // same index can mean different colours in two palettes.
    if (!(src->map->info.flags & complex_copy_flags) && src->format->format == dst->format->format &&
        !GUX_ISPIXELFORMAT_INDEXED(src->format->format)) {
        return GUX_SoftStretch(src, srcrect, dst, dstrect);
    }
    return GUX_LowerBlit(src, srcrect, dst, dstrect);
}

/* ---- Conversion ---- */

/* Pixels of the colour key become transparent, for surfaces that have an alpha channel. */
static void ConvertColorkeyToAlpha(GUX_Surface *surface)
{
    if (!surface->format->Amask || !GUX_HasColorKey(surface)) {
        return;
    }
    // Locking decodes a run-length encoded surface so that its pixels can be edited in place. If
    // decoding fails there are no pixels, which the null test on row below covers.
    GUX_LockSurface(surface);
    // Alpha is left out of the comparison, so a pixel matches by colour alone. With alpha mask
    // 0xFF000000 and key 0xFF112233, the pixel 0x80112233 matches and is stored as 0x00112233:
    // same colour, fully transparent.
    const Uint32 mask = ~surface->format->Amask;
    const Uint32 key = surface->map->info.colorkey & mask;
    const int bpp = surface->format->BytesPerPixel;
    Uint8 *row = (Uint8 *)surface->pixels;
    if (row && (bpp == 2 || bpp == 4)) {
        for (int y = 0; y < surface->h; ++y, row += surface->pitch) {
            Uint8 *p = row;
            for (int x = 0; x < surface->w; ++x, p += bpp) {
                if (bpp == 2) {
                    Uint16 v;
                    GUX_memcpy(&v, p, 2);
                    if ((v & mask) == key) {
                        v = (Uint16)(v & mask);
                        GUX_memcpy(p, &v, 2);
                    }
                } else {
                    Uint32 v;
                    GUX_memcpy(&v, p, 4);
                    if ((v & mask) == key) {
                        v &= mask;
                        GUX_memcpy(p, &v, 4);
                    }
                }
            }
        }
    }
    GUX_UnlockSurface(surface);
    // The alpha channel now carries the transparency, so the key is removed and blending turned
    // on, without which the cleared alpha would have no effect on a blit.
    GUX_SetColorKey(surface, 0, 0);
    GUX_SetSurfaceBlendMode(surface, GUX_BLENDMODE_BLEND);
}

// Builds a new surface in the given format: the source's settings are set aside, the bare pixels
// are blitted across, then the settings are restored and carried over to the result. The source
// ends with its settings as before but without its cached mapping. The caller owns the result.
GUX_Surface *GUX_ConvertSurface(GUX_Surface *surface, const GUX_PixelFormat *format, Uint32 flags)
{
    if (!surface) {
        GUX_InvalidParamError("surface");
        return nullptr;
    }
    if (!format) {
        GUX_InvalidParamError("format");
        return nullptr;
    }
    // A palette that is white throughout is treated as one nobody has filled in, since every
    // colour would turn into white. A palette with no entries ends the loop at once and is refused
    // too.
    if (format->palette) {
        int i = 0;
        for (; i < format->palette->ncolors; ++i) {
            const GUX_Color &c = format->palette->colors[i];
            if (c.r != 255 || c.g != 255 || c.b != 255) {
                break;
            }
        }
        if (i == format->palette->ncolors) {
            GUX_SetError("Empty destination palette");
            return nullptr;
        }
    }

    GUX_Surface *convert = GUX_CreateRGBSurface(flags, surface->w, surface->h, format->BitsPerPixel,
                                                format->Rmask, format->Gmask, format->Bmask, format->Amask);
    if (!convert) {
        return nullptr;
    }
    if (format->palette && convert->format->palette) {
        /* The result's palette was sized by its own depth; copy only what fits. */
        const int n = GUX_min(format->palette->ncolors, convert->format->palette->ncolors);
        GUX_memcpy(convert->format->palette->colors, format->palette->colors, (size_t)n * sizeof(GUX_Color));
        convert->format->palette->ncolors = n;
    }

    GUX_BlitInfo *info = &surface->map->info;
    const int copy_flags = info->flags;
    const Uint8 r = info->r, g = info->g, b = info->b, a = info->a;
    // Neutral settings make the blit a pure format change. Otherwise modulation or blending would
    // be baked into the new pixels and applied again whenever the result is drawn.
    info->r = info->g = info->b = info->a = 255;
    info->flags = 0;
    GUX_InvalidateMap(surface->map);

    GUX_Rect bounds = { 0, 0, surface->w, surface->h };
    // An empty surface has no pixels to read, so the blit is skipped and counts as a success.
    const int ret = (bounds.w > 0 && bounds.h > 0) ? GUX_LowerBlit(surface, &bounds, convert, &bounds) : 0;

    GUX_BlitInfo *cinfo = &convert->map->info;
    cinfo->r = r;
    cinfo->g = g;
    cinfo->b = b;
    cinfo->a = a;
    // Key, blend and run-length flags are held back because each is decided separately below. The
    // assignment also overwrites the blending that creation turned on for a format with alpha.
    cinfo->flags = copy_flags & ~(GUX_BLITFLAG_COLORKEY | GUX_BLITFLAG_BLEND | GUX_BLITFLAG_RLE_MASK);
    info->r = r;
    info->g = g;
    info->b = b;
    info->a = a;
    info->flags = copy_flags;
    // The mapping was built for the bare copy and points at convert. It has to go before the
    // restored flags are used, and before convert is freed on the error path.
    GUX_InvalidateMap(surface->map);

    if (ret < 0) {
        GUX_FreeSurface(convert);
        return nullptr;
    }

    if (copy_flags & GUX_BLITFLAG_COLORKEY) {
        const GUX_Palette *spal = surface->format->palette;
        const GUX_Palette *dpal = format->palette;
        // When the target palette begins with the same colours, the index means the same colour in
        // both, so the key is carried over unchanged.
        if (spal && dpal && spal->ncolors <= dpal->ncolors &&
            GUX_memcmp(spal->colors, dpal->colors, (size_t)spal->ncolors * sizeof(GUX_Color)) == 0) {
            GUX_SetColorKey(convert, 1, info->colorkey);
        } else if (spal && format->Amask) {
            /* The palette's alpha already carried the key into the pixels. */
        } else {
            // Otherwise the key is translated by the conversion itself: a 1 by 1 surface is filled
            // with it and converted, and the resulting pixel is the key in the new format.
            GUX_Surface *tmp = GUX_CreateRGBSurface(0, 1, 1, surface->format->BitsPerPixel,
                                                    surface->format->Rmask, surface->format->Gmask,
                                                    surface->format->Bmask, surface->format->Amask);
            if (!tmp) {
                GUX_FreeSurface(convert);
                return nullptr;
            }
            if (spal) {
                GUX_SetSurfacePalette(tmp, surface->format->palette);
            }
            GUX_FillRect(tmp, nullptr, info->colorkey);
            // With no key on tmp the nested GUX_ConvertSurface skips this whole branch, so the
            // recursion stops after one level.
            tmp->map->info.flags &= ~GUX_BLITFLAG_COLORKEY;
            GUX_Surface *tmp2 = GUX_ConvertSurface(tmp, format, 0);
            if (!tmp2) {
                GUX_FreeSurface(tmp);
                GUX_FreeSurface(convert);
                return nullptr;
            }
            // Starts at 0 because the copy fills just BytesPerPixel bytes, and a narrower pixel
            // would leave the others undefined.
            Uint32 converted_key = 0;
            GUX_memcpy(&converted_key, tmp2->pixels, tmp2->format->BytesPerPixel);
            GUX_FreeSurface(tmp);
            GUX_FreeSurface(tmp2);
            GUX_SetColorKey(convert, 1, converted_key);
            // If the result has an alpha channel the key is turned into transparent pixels here;
            // if not, the call returns at once and the key stays.
            ConvertColorkeyToAlpha(convert);
        }
    }

    GUX_Rect clip = surface->clip_rect;
    GUX_SetClipRect(convert, &clip);

    // Blending is needed when alpha went from one format to the other or when an alpha factor was
    // carried over. An opaque source converted to a format with alpha stays a plain copy unless it
    // has such a factor.
    if ((surface->format->Amask && format->Amask) || (copy_flags & GUX_BLITFLAG_MODULATE_ALPHA)) {
        GUX_SetSurfaceBlendMode(convert, GUX_BLENDMODE_BLEND);
    }
    if ((copy_flags & GUX_BLITFLAG_RLE_DESIRED) || (flags & GUX_RLEACCEL)) {
        GUX_SetSurfaceRLE(convert, 1);
    }
    return convert;
}

GUX_Surface *GUX_ConvertSurfaceFormat(GUX_Surface *surface, Uint32 pixel_format, Uint32 flags)
{
    GUX_PixelFormat *fmt = GUX_AllocFormat(pixel_format);
    if (!fmt) {
        return nullptr;
    }
    GUX_Surface *convert = GUX_ConvertSurface(surface, fmt, flags);
    // The result was created from the masks and has a format of its own, so the temporary one can
    // go, whether or not the conversion worked.
    GUX_FreeFormat(fmt);
    return convert;
}

GUX_Surface *GUX_DuplicateSurface(GUX_Surface *surface)
{
    if (!surface) {
        GUX_InvalidParamError("surface");
        return nullptr;
    }
    // Converting to its own format gives a copy with separate pixels; palette colours are copied
    // too, not shared.
    return GUX_ConvertSurface(surface, surface->format, surface->flags);
}

/* A surface record over caller memory, with its format and mapping on the stack. */
static bool CreateSurfaceOnStack(int width, int height, Uint32 pixel_format, void *pixels, int pitch,
                                 GUX_Surface *surface, GUX_PixelFormat *format, GUX_BlitMap *blitmap)
{
    // There is no palette to look indices up in, so these formats are refused.
    if (GUX_ISPIXELFORMAT_INDEXED(pixel_format)) {
        GUX_SetError("Indexed pixel formats not supported");
        return false;
    }
    if (GUX_InitFormat(format, pixel_format) < 0) {
        return false;
    }
    GUX_memset(surface, 0, sizeof(*surface));
    surface->flags = GUX_SURFACE_PREALLOCATED;
    surface->format = format;
    surface->pixels = pixels;
    surface->w = width;
    surface->h = height;
    surface->pitch = pitch;
    surface->clip_rect = { 0, 0, width, height };
    GUX_memset(blitmap, 0, sizeof(*blitmap));
    // The memset left the factors at 0; 255 is the neutral value.
    blitmap->info.r = blitmap->info.g = blitmap->info.b = blitmap->info.a = 255;
    surface->map = blitmap;
    surface->refcount = 1;
    return true;
}

int GUX_ConvertPixels(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch)
{
    if (!src) {
        return GUX_InvalidParamError("src");
    }
    if (!dst) {
        return GUX_InvalidParamError("dst");
    }
    // A zero src_pitch is let through; in the same-format copy below it repeats one source row in
    // every destination row.
    if (!dst_pitch) {
        return GUX_InvalidParamError("dst_pitch");
    }
    if (width <= 0 || height <= 0) {
        return 0;
    }

    // The FOURCC cases come first because the paths below treat an image as rows of single pixels,
    // and the YUV converters take over whenever either side is such a format.
    if (GUX_ISPIXELFORMAT_FOURCC(src_format) && GUX_ISPIXELFORMAT_FOURCC(dst_format)) {
        return GUX_ConvertPixels_YUV_to_YUV(width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch);
    }
    if (GUX_ISPIXELFORMAT_FOURCC(src_format)) {
        return GUX_ConvertPixels_YUV_to_RGB(width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch);
    }
    if (GUX_ISPIXELFORMAT_FOURCC(dst_format)) {
        return GUX_ConvertPixels_RGB_to_YUV(width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch);
    }

    if (src_format == dst_format) {
        /* Rows of 1- and 4-bit formats hold several pixels per byte (their bytes field is 0):
           copy the bytes the bits occupy, rounded up. */
        const Uint32 bits = GUX_BITSPERPIXEL(src_format);
        const Sint64 bytes_per_pixel = GUX_BYTESPERPIXEL(src_format);
        // At 1 bit per pixel a width of 10 needs (10 + 7) / 8 = 2 bytes; at 4 bits a width of 3
        // needs (12 + 7) / 8 = 2.
        const Sint64 row = bytes_per_pixel ? (Sint64)width * bytes_per_pixel : ((Sint64)width * bits + 7) / 8;
        const Uint8 *s = (const Uint8 *)src;
        Uint8 *d = (Uint8 *)dst;
        // Copied row by row because the pitches may differ; destination bytes between the end of a
        // row and the next pitch step stay untouched.
        for (int y = 0; y < height; ++y) {
            GUX_memcpy(d, s, (size_t)row);
            s += src_pitch;
            d += dst_pitch;
        }
        return 0;
    }

    GUX_Surface src_surface, dst_surface;
    GUX_PixelFormat src_fmt, dst_fmt;
    GUX_BlitMap src_blitmap, dst_blitmap;
    if (!CreateSurfaceOnStack(width, height, src_format, (void *)src, src_pitch, &src_surface, &src_fmt, &src_blitmap)) {
        return -1;
    }
    if (!CreateSurfaceOnStack(width, height, dst_format, dst, dst_pitch, &dst_surface, &dst_fmt, &dst_blitmap)) {
        return -1;
    }
    GUX_Rect rect = { 0, 0, width, height };
    // One rectangle serves both sides, as it covers each surface whole and needs no clipping. The
    // zeroed map has no destination yet, so this call builds the mapping first.
    const int ret = GUX_LowerBlit(&src_surface, &rect, &dst_surface, &rect);
    /* The mapping holds a reference on the stack destination; drop it without freeing. */
    src_blitmap.dst = nullptr;
    // The mapping may have allocated a lookup table. The map lives on the stack and does not go
    // through GUX_FreeBlitMap, so the table is released here, after the blit has finished with it.
    GUX_free(src_blitmap.info.table);
    return ret;
}
