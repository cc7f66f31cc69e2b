/* GUX_render_sw.cpp: the "software" renderer back end: drawing into a surface with surface textures. */
#include "GUX_internal.h"
#include "render/GUX_sysrender.h"
#include "render/software/GUX_draw.h"
#include "render/software/GUX_rotate.h"

namespace {

// Holds which surface the renderer draws to. Drawing, clearing and reading calls first go through
// SW_ActivateRenderer, which returns the current surface or fetches the window's again after a
// resize has cleared both pointers. Textures are surfaces kept in texture->driverdata, so making
// one the target only switches a pointer, and copying one is a blit. Shapes and destination
// rectangles arrive relative to the viewport and are moved to surface pixels before the primitives
// see them, while the viewport and clip are kept as the surface's own clip rectangle.
struct SW_RenderData
{
    GUX_Surface *surface; /* drawn to now: the window's surface or a target texture's; null to fetch again */
    GUX_Surface *window;  /* the window's surface, or the surface the renderer was made for */
};

/* A small owner for temporary surfaces. */
struct SurfaceHolder
{
    // Plain assignment does not free an earlier surface, so whoever replaces s must free the old
    // one first.
    GUX_Surface *s = nullptr;
    ~SurfaceHolder() { GUX_FreeSurface(s); }
};

// Declared early because SW_ActivateRenderer applies the viewport and clip to a surface it has
// just fetched.
int SW_UpdateViewport(GUX_Renderer *renderer);
int SW_UpdateClipRect(GUX_Renderer *renderer);

// Returns the surface to draw to, or null when there is none. It tries the current surface, then
// the remembered window surface, then asks the window for one.
GUX_Surface *SW_ActivateRenderer(GUX_Renderer *renderer)
{
    auto *data = static_cast<SW_RenderData *>(renderer->driverdata);
    if (!data->surface) {
        data->surface = data->window;
    }
    if (!data->surface && renderer->window) {
        GUX_Surface *surface = GUX_GetWindowSurface(renderer->window);
        if (surface) {
            // Both pointers are set before the viewport is applied, since SW_UpdateViewport does
            // nothing while data->surface is null.
            data->surface = data->window = surface;
            SW_UpdateViewport(renderer);
        }
    }
    return data->surface;
}

void SW_WindowEvent(GUX_Renderer *renderer, const GUX_WindowEvent *event)
{
    auto *data = static_cast<SW_RenderData *>(renderer->driverdata);
    // A resize makes the remembered window surface stale. Clearing both pointers makes the next
    // SW_ActivateRenderer fetch a new one and apply the clip to it; clearing only surface would
    // bring the old window surface back.
    if (event->event == GUX_WINDOWEVENT_SIZE_CHANGED) {
        data->surface = nullptr;
        data->window = nullptr;
    }
}

// Either of w and h may be null when the caller wants just the other.
int SW_GetOutputSize(GUX_Renderer *renderer, int *w, int *h)
{
    GUX_Surface *surface = SW_ActivateRenderer(renderer);
    if (!surface) {
        return GUX_SetError("Software renderer doesn't have an output surface");
    }
    if (w) {
        *w = surface->w;
    }
    if (h) {
        *h = surface->h;
    }
    return 0;
}

// Builds the surface that stands for the texture and copies the texture's current colour, alpha
// and blend settings to it, so that later blits apply them without consulting the texture.
int SW_CreateTexture(GUX_Renderer *, GUX_Texture *texture)
{
    int bpp;
    Uint32 Rmask, Gmask, Bmask, Amask;
    if (!GUX_PixelFormatEnumToMasks(texture->format, &bpp, &Rmask, &Gmask, &Bmask, &Amask)) {
        return GUX_SetError("Unknown texture format");
    }
    GUX_Surface *surface = GUX_CreateRGBSurface(0, texture->w, texture->h, bpp, Rmask, Gmask, Bmask, Amask);
    if (!surface) {
        return -1;
    }
    texture->driverdata = surface;
    GUX_SetSurfaceColorMod(surface, texture->r, texture->g, texture->b);
    GUX_SetSurfaceAlphaMod(surface, texture->a);
    GUX_SetSurfaceBlendMode(surface, texture->blendMode);
    /* Opaque static images are the ones run-length encoding helps. */
    if (texture->access == GUX_TEXTUREACCESS_STATIC && !Amask) {
        GUX_SetSurfaceRLE(surface, 1);
    }
    return 0;
}

int SW_SetTextureColorMod(GUX_Renderer *, GUX_Texture *texture)
{
    auto *surface = static_cast<GUX_Surface *>(texture->driverdata);
    // The AND is 255 only if all three channels are 255: 255 & 255 & 128 gives 128, so a single
    // tinted channel turns run-length encoding off. Nothing here turns it on again when the tint
    // goes back to white.
    if ((texture->r & texture->g & texture->b) != 255) {
        GUX_SetSurfaceRLE(surface, 0);
    }
    return GUX_SetSurfaceColorMod(surface, texture->r, texture->g, texture->b);
}

int SW_SetTextureAlphaMod(GUX_Renderer *, GUX_Texture *texture)
{
    auto *surface = static_cast<GUX_Surface *>(texture->driverdata);
    // Encoding is dropped only when two alphas combine, the texture-wide one and the one in each
    // pixel. A surface without an alpha mask keeps it.
    if (texture->a != 255 && surface->format->Amask) {
        GUX_SetSurfaceRLE(surface, 0);
    }
    return GUX_SetSurfaceAlphaMod(surface, texture->a);
}

int SW_SetTextureBlendMode(GUX_Renderer *, GUX_Texture *texture)
{
    auto *surface = static_cast<GUX_Surface *>(texture->driverdata);
    if (texture->blendMode == GUX_BLENDMODE_ADD || texture->blendMode == GUX_BLENDMODE_MOD) {
        GUX_SetSurfaceRLE(surface, 0);
    }
    return GUX_SetSurfaceBlendMode(surface, texture->blendMode);
}

// Copies rect->h rows into the texture's surface. The pixel address is worked out only after the
// lock has succeeded, and source and destination advance by their own pitches, which may differ.
int SW_UpdateTexture(GUX_Renderer *, GUX_Texture *texture, const GUX_Rect *rect, const void *pixels, int pitch)
{
    auto *surface = static_cast<GUX_Surface *>(texture->driverdata);
    if (GUX_MUSTLOCK(surface) && GUX_LockSurface(surface) < 0) {
        return -1;
    }
    const int bpp = surface->format->BytesPerPixel;
    // Only the rectangle's own bytes are copied, not a whole pitch, so pixels to its right stay as
    // they were: 10 pixels at 4 bytes make 40 bytes per row.
    const size_t row = static_cast<size_t>(rect->w) * bpp;
    const Uint8 *src = static_cast<const Uint8 *>(pixels);
    Uint8 *dst = static_cast<Uint8 *>(surface->pixels) + static_cast<ptrdiff_t>(rect->y) * surface->pitch +
                 static_cast<ptrdiff_t>(rect->x) * bpp;
    for (int y = 0; y < rect->h; ++y) {
        GUX_memcpy(dst, src, row);
        src += pitch;
        dst += surface->pitch;
    }
    if (GUX_MUSTLOCK(surface)) {
        GUX_UnlockSurface(surface);
    }
    return 0;
}

// Hands out an address inside the surface itself, so the caller's writes land in the texture
// directly and SW_UnlockTexture has nothing to copy back. The caller must step rows by the
// returned pitch, which is that of the whole surface and not of rect.
int SW_LockTexture(GUX_Renderer *, GUX_Texture *texture, const GUX_Rect *rect, void **pixels, int *pitch)
{
    auto *surface = static_cast<GUX_Surface *>(texture->driverdata);
    *pixels = static_cast<Uint8 *>(surface->pixels) + static_cast<ptrdiff_t>(rect->y) * surface->pitch +
              static_cast<ptrdiff_t>(rect->x) * surface->format->BytesPerPixel;
    *pitch = surface->pitch;
    return 0;
}

void SW_UnlockTexture(GUX_Renderer *, GUX_Texture *)
{
}

// Without a texture the target goes back to the window's surface. That may be null after a resize,
// in which case the next SW_ActivateRenderer fetches it. The clip rectangle is not touched here.
int SW_SetRenderTarget(GUX_Renderer *renderer, GUX_Texture *texture)
{
    auto *data = static_cast<SW_RenderData *>(renderer->driverdata);
    data->surface = texture ? static_cast<GUX_Surface *>(texture->driverdata) : data->window;
    return 0;
}

int SW_UpdateViewport(GUX_Renderer *renderer)
{
    auto *data = static_cast<SW_RenderData *>(renderer->driverdata);
    if (!data->surface) {
        /* Applied when the surface is fetched again. */
        return 0;
    }
    /* The clip rectangle is relative to the viewport, so it moves with it. */
    return SW_UpdateClipRect(renderer);
}

// Combines viewport and clip into the surface's clip rectangle. With the viewport at (100, 50) and
// a clip at (10, 10), the clip is moved to (110, 60) and then cut to the viewport.
int SW_UpdateClipRect(GUX_Renderer *renderer)
{
    auto *data = static_cast<SW_RenderData *>(renderer->driverdata);
    GUX_Surface *surface = data->surface;
    if (!surface) {
        return 0;
    }
    GUX_Rect clip = renderer->viewport;
    if (renderer->clipping_enabled) {
        GUX_Rect moved = renderer->clip_rect;
        moved.x += renderer->viewport.x;
        moved.y += renderer->viewport.y;
        // With no overlap the clip becomes empty, so drawing is cut away entirely instead of
        // falling back to the whole viewport.
        if (!GUX_IntersectRect(&renderer->viewport, &moved, &clip)) {
            clip.w = clip.h = 0;
        }
    }
    GUX_SetClipRect(surface, &clip);
    return 0;
}

int SW_RenderClear(GUX_Renderer *renderer)
{
    GUX_Surface *surface = SW_ActivateRenderer(renderer);
    if (!surface) {
        return -1;
    }
    const Uint32 color = GUX_MapRGBA(surface->format, renderer->r, renderer->g, renderer->b, renderer->a);
    /* Clearing covers the whole target, whatever the viewport and clip. */
    const GUX_Rect clip = surface->clip_rect;
    // A null rectangle lifts the clip to the whole surface. The old one was copied by value above
    // because this call overwrites it, and it is put back whether or not the fill succeeds.
    GUX_SetClipRect(surface, nullptr);
    const int status = GUX_FillRect(surface, nullptr, color);
    GUX_SetClipRect(surface, &clip);
    return status;
}

/* Viewport-relative floats to surface pixels. */
int ToPixel(float v, int offset)
{
    // The cast drops the fraction after the offset is added: 10.7 with offset 5 becomes 15.
    return offset ? static_cast<int>(v + static_cast<float>(offset)) : static_cast<int>(v);
}

// Frees its array on every way out of the function that holds it. The elements start
// uninitialised, so all of them must be filled before use, and p must be checked for null first.
template <class T>
struct TempArray
{
    T *p = nullptr;
    explicit TempArray(int count) { p = static_cast<T *>(GUX_malloc(static_cast<size_t>(count) * sizeof(T))); }
    ~TempArray() { GUX_free(p); }
};

/* Draws converted shapes in the renderer's colour: written directly without blending, else blended. */
template <auto Draw, auto Blend, class Shape>
int DrawOrBlend(GUX_Renderer *renderer, GUX_Surface *surface, const Shape *shapes, int count)
{
    if (renderer->blendMode == GUX_BLENDMODE_NONE) {
        // The colour is mapped to the surface's format once for the whole batch. The blending
        // routines take the separate channels instead, as they have to combine them with what is
        // already there.
        const Uint32 color = GUX_MapRGBA(surface->format, renderer->r, renderer->g, renderer->b, renderer->a);
        return Draw(surface, shapes, count, color);
    }
    return Blend(surface, shapes, count, renderer->blendMode, renderer->r, renderer->g, renderer->b, renderer->a);
}

/* Points and lines: the same conversion to surface pixels, then the matching primitive. */
template <auto Draw, auto Blend>
int SW_RenderPointList(GUX_Renderer *renderer, const GUX_FPoint *points, int count)
{
    // Activation comes before the conversion because it may replace the surface and reapply the
    // viewport clip.
    GUX_Surface *surface = SW_ActivateRenderer(renderer);
    if (!surface) {
        return -1;
    }
    TempArray<GUX_Point> final(count);
    if (!final.p) {
        return GUX_OutOfMemory();
    }
    for (int i = 0; i < count; ++i) {
        final.p[i].x = ToPixel(points[i].x, renderer->viewport.x);
        final.p[i].y = ToPixel(points[i].y, renderer->viewport.y);
    }
    return DrawOrBlend<Draw, Blend>(renderer, surface, final.p, count);
}

int SW_RenderDrawPoints(GUX_Renderer *renderer, const GUX_FPoint *points, int count)
{
    // The two primitives are template arguments, so points and lines share one body and differ
    // only in the pair named here.
    return SW_RenderPointList<GUX_DrawPoints, GUX_BlendPoints>(renderer, points, count);
}

int SW_RenderDrawLines(GUX_Renderer *renderer, const GUX_FPoint *points, int count)
{
    return SW_RenderPointList<GUX_DrawLines, GUX_BlendLines>(renderer, points, count);
}

int SW_RenderFillRects(GUX_Renderer *renderer, const GUX_FRect *rects, int count)
{
    GUX_Surface *surface = SW_ActivateRenderer(renderer);
    if (!surface) {
        return -1;
    }
    TempArray<GUX_Rect> final(count);
    if (!final.p) {
        return GUX_OutOfMemory();
    }
    for (int i = 0; i < count; ++i) {
        GUX_Rect &r = final.p[i];
        r.x = ToPixel(rects[i].x, renderer->viewport.x);
        r.y = ToPixel(rects[i].y, renderer->viewport.y);
        // Sizes are cut to whole pixels but never below 1, so a rectangle 0.4 wide still fills one
        // column. FinalRect has no such minimum.
        r.w = GUX_max(static_cast<int>(rects[i].w), 1);
        r.h = GUX_max(static_cast<int>(rects[i].h), 1);
    }
    return DrawOrBlend<GUX_FillRects, GUX_BlendFillRects>(renderer, surface, final.p, count);
}

// Converts a copy's destination to surface pixels. Position and size are truncated separately, and
// a size below one pixel becomes 0, which SW_RenderCopyEx treats as nothing to draw.
GUX_Rect FinalRect(GUX_Renderer *renderer, const GUX_FRect *dstrect)
{
    GUX_Rect r;
    r.x = ToPixel(dstrect->x, renderer->viewport.x);
    r.y = ToPixel(dstrect->y, renderer->viewport.y);
    r.w = static_cast<int>(dstrect->w);
    r.h = static_cast<int>(dstrect->h);
    return r;
}

int SW_RenderCopy(GUX_Renderer *renderer, GUX_Texture *texture, const GUX_Rect *srcrect, const GUX_FRect *dstrect)
{
    GUX_Surface *surface = SW_ActivateRenderer(renderer);
    if (!surface) {
        return -1;
    }
    auto *src = static_cast<GUX_Surface *>(texture->driverdata);
    GUX_Rect final = FinalRect(renderer, dstrect);
    // Equal sizes need no scaling, so the texture's surface is blitted as it is and may stay
    // run-length encoded.
    if (srcrect->w == final.w && srcrect->h == final.h) {
        return GUX_UpperBlit(src, srcrect, surface, &final);
    }
    /* Scaled blits read plain pixels: an encoded source would have to be decoded each time. */
    GUX_SetSurfaceRLE(src, 0);
    return GUX_UpperBlitScaled(src, srcrect, surface, &final);
}

void ApplyModulation(GUX_Surface *s, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    GUX_SetSurfaceColorMod(s, r, g, b);
    GUX_SetSurfaceAlphaMod(s, a);
}

// Copies with rotation and flipping through temporary surfaces: a clone of the source, scaled to
// the final size if needed, is rotated into a new surface, whose position is then found from the
// rotated corners. Most blend modes finish with one blit; NONE with alpha takes three.
int SW_RenderCopyEx(GUX_Renderer *renderer, GUX_Texture *texture, const GUX_Rect *srcrect, const GUX_FRect *dstrect,
                    double angle, const GUX_FPoint *center, GUX_RendererFlip flip)
{
    GUX_Surface *surface = SW_ActivateRenderer(renderer);
    if (!surface) {
        return -1;
    }
    auto *src = static_cast<GUX_Surface *>(texture->driverdata);
    const GUX_Rect final = FinalRect(renderer, dstrect);
    if (final.w <= 0 || final.h <= 0) {
        return 0;
    }

    const bool locked = GUX_MUSTLOCK(src);
    if (locked && GUX_LockSurface(src) < 0) {
        return -1;
    }
    // Declared before the surface holders so that it is destroyed after them: the clone uses the
    // source's pixels directly and must be gone before the source is unlocked.
    struct Unlocker
    {
        GUX_Surface *s;
        bool on;
        ~Unlocker()
        {
            if (on) {
                GUX_UnlockSurface(s);
            }
        }
    } unlocker{src, locked};

    const GUX_PixelFormat *fmt = src->format;
    // Destruction runs in reverse order, so view, which borrows the pixels of rotated, is freed
    // before it.
    SurfaceHolder clone, mask, rotated, mask_rotated, view;
    // The clone shares the source's pixels but has its own modulation and blend mode, so changing
    // those leaves the texture's surface as it was.
    clone.s = GUX_CreateRGBSurfaceFrom(src->pixels, src->w, src->h, fmt->BitsPerPixel, src->pitch, fmt->Rmask, fmt->Gmask,
                                       fmt->Bmask, fmt->Amask);
    if (!clone.s) {
        return -1;
    }
    GUX_BlendMode blendmode;
    Uint8 alphaMod, rMod, gMod, bMod;
    GUX_GetSurfaceBlendMode(src, &blendmode);
    GUX_GetSurfaceAlphaMod(src, &alphaMod);
    GUX_GetSurfaceColorMod(src, &rMod, &gMod, &bMod);

    // The clone can be rotated as it stands only if it is a 32-bit 8888 surface with alpha and the
    // whole texture is drawn at its own size. A 64x64 texture drawn at 64x64 from (0, 0)
    // qualifies; drawn at 128x64 it first goes through the scaled copy.
    const bool blitRequired = fmt->BitsPerPixel != 32 || GUX_PIXELLAYOUT(fmt->format) != GUX_PACKEDLAYOUT_8888 ||
                              !fmt->Amask || srcrect->x != 0 || srcrect->y != 0 || srcrect->w != final.w ||
                              srcrect->h != final.h || srcrect->w != src->w || srcrect->h != src->h;

    /* Under NONE and MOD the modulated colours are what gets rotated. */
    bool applyModulation = false;
    if ((blendmode == GUX_BLENDMODE_NONE || blendmode == GUX_BLENDMODE_MOD) &&
        (alphaMod & rMod & gMod & bMod) != 255) {
        applyModulation = true;
        ApplyModulation(clone.s, rMod, gMod, bMod, alphaMod);
    }

    const bool isOpaque = blendmode == GUX_BLENDMODE_NONE && !fmt->Amask && alphaMod == 255;
    if (blendmode == GUX_BLENDMODE_NONE && !isOpaque) {
        // A plain surface of the final size, rotated later by the same angle, marks which
        // destination pixels the rotated image covers.
        mask.s = GUX_CreateRGBSurface(0, final.w, final.h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
        if (!mask.s) {
            return -1;
        }
        GUX_SetSurfaceBlendMode(mask.s, GUX_BLENDMODE_MOD);
    }

    if (blitRequired || applyModulation) {
        GUX_Surface *scaled = GUX_CreateRGBSurface(0, final.w, final.h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
        if (!scaled) {
            return -1;
        }
        // With both sides set to NONE the blit replaces pixels without mixing in the empty target.
        // Any modulation set on the clone is written into the copied colours at this point.
        GUX_SetSurfaceBlendMode(scaled, GUX_BLENDMODE_NONE);
        GUX_SetSurfaceBlendMode(clone.s, GUX_BLENDMODE_NONE);
        GUX_Rect scale_rect = {0, 0, final.w, final.h};
        const int status = GUX_UpperBlitScaled(clone.s, srcrect, scaled, &scale_rect);
        // The old clone is freed and the holder takes over the scaled surface before status is
        // tested, so a failed blit leaks neither of them.
        GUX_FreeSurface(clone.s);
        clone.s = scaled;
        if (status < 0) {
            return -1;
        }
    }

    // The scaled copy was made under NONE, so the texture's own mode is set again before the
    // rotation.
    GUX_SetSurfaceBlendMode(clone.s, blendmode);
    int dstwidth, dstheight;
    double cangle, sangle;
    // Gives the size of the box that holds the rotated image, with the cosine and sine used again
    // for the corners below.
    GUXgfx_rotozoomSurfaceSizeTrig(final.w, final.h, angle, &dstwidth, &dstheight, &cangle, &sangle);
    const int flipx = (flip & GUX_FLIP_HORIZONTAL) ? 1 : 0;
    const int flipy = (flip & GUX_FLIP_VERTICAL) ? 1 : 0;
    rotated.s = GUXgfx_rotateSurface(clone.s, angle, dstwidth / 2, dstheight / 2, texture->scaleMode != 0, flipx, flipy,
                                     dstwidth, dstheight, cangle, sangle);
    if (!rotated.s) {
        return -1;
    }
    if (mask.s) {
        // The same angle, box and trigonometry make the mask cover the same outline as the image.
        // It is left unflipped and unsmoothed, since its pixels are all alike.
        mask_rotated.s = GUXgfx_rotateSurface(mask.s, angle, dstwidth / 2, dstheight / 2, 0, 0, 0, dstwidth, dstheight,
                                              cangle, sangle);
        if (!mask_rotated.s) {
            return -1;
        }
    }

    /* Where the rotated corners land about the centre decides the blit position. */
    const double cx = final.x + static_cast<double>(center->x);
    const double cy = final.y + static_cast<double>(center->y);
    // The sign is turned for the corner formulas below, after both rotations have used the
    // original value.
    sangle = -sangle;
    const double corners[4][2] = {{static_cast<double>(final.x), static_cast<double>(final.y)},
                                  {static_cast<double>(final.x + final.w), static_cast<double>(final.y)},
                                  {static_cast<double>(final.x), static_cast<double>(final.y + final.h)},
                                  {static_cast<double>(final.x + final.w), static_cast<double>(final.y + final.h)}};
    double minx = 0, miny = 0;
    // Rotates the four corners about the centre and keeps the smallest x and y, the top left of
    // the rotated box. For a 40x20 rectangle at (100, 100) turned about its own top left, with
    // cangle 0 and sangle 1 here, the corners land on (100, 100), (100, 140), (80, 100) and (80,
    // 140), so the blit goes to (80, 100).
    for (int i = 0; i < 4; ++i) {
        const double dx = corners[i][0] - cx, dy = corners[i][1] - cy;
        const double x = cx + (dx * cangle - dy * sangle);
        const double y = cy + (dx * sangle + dy * cangle);
        minx = i == 0 || x < minx ? x : minx;
        miny = i == 0 || y < miny ? y : miny;
    }
    GUX_Rect rect = {static_cast<int>(minx), static_cast<int>(miny), dstwidth, dstheight};

    if (blendmode != GUX_BLENDMODE_NONE || isOpaque) {
        // Modulation written into the pixels before the rotation must not be applied a second
        // time.
        if (!applyModulation) {
            ApplyModulation(rotated.s, rMod, gMod, bMod, alphaMod);
        }
        GUX_Rect r = rect;
        return GUX_UpperBlit(rotated.s, nullptr, surface, &r) < 0 ? -1 : 0;
    }

    /* NONE with alpha replaces the covered pixels, alpha included, and only those: zero the
       covered area through the keyed mask, write the alpha, then add the colours. */
    GUX_SetSurfaceBlendMode(mask_rotated.s, GUX_BLENDMODE_NONE);
    // Each of the three blits starts from a new copy of rect, so a change made to r by one cannot
    // shift the next.
    GUX_Rect r = rect;
    if (GUX_UpperBlit(mask_rotated.s, nullptr, surface, &r) < 0) {
        return -1;
    }
    // With the colours modulated to zero, this pass contributes only the alpha.
    GUX_SetSurfaceColorMod(rotated.s, 0, 0, 0);
    r = rect;
    if (GUX_UpperBlit(rotated.s, nullptr, surface, &r) < 0) {
        return -1;
    }
    const GUX_PixelFormat *rf = rotated.s->format;
    // The same pixels seen through a format with no alpha mask, so that the adding blit does not
    // scale the colours by their alpha. They are added to the zeroed area and arrive unchanged.
    view.s = GUX_CreateRGBSurfaceFrom(rotated.s->pixels, rotated.s->w, rotated.s->h, rf->BitsPerPixel, rotated.s->pitch,
                                      rf->Rmask, rf->Gmask, rf->Bmask, 0);
    if (!view.s) {
        return -1;
    }
    GUX_SetSurfaceBlendMode(view.s, GUX_BLENDMODE_ADD);
    r = rect;
    return GUX_UpperBlit(view.s, nullptr, surface, &r) < 0 ? -1 : 0;
}

int SW_RenderReadPixels(GUX_Renderer *renderer, const GUX_Rect *rect, Uint32 format, void *pixels, int pitch)
{
    GUX_Surface *surface = SW_ActivateRenderer(renderer);
    if (!surface) {
        return -1;
    }
    // Subtracting the offset instead of adding it to the size keeps a large rect->w from
    // overflowing. On a surface 640 wide, x 600 with w 40 is accepted and w 41 is refused.
    if (rect->x < 0 || rect->y < 0 || rect->w > surface->w - rect->x || rect->h > surface->h - rect->y) {
        return GUX_SetError("Tried to read outside of surface bounds");
    }
    const Uint8 *src = static_cast<const Uint8 *>(surface->pixels) + static_cast<ptrdiff_t>(rect->y) * surface->pitch +
                       static_cast<ptrdiff_t>(rect->x) * surface->format->BytesPerPixel;
    // Converts from the surface's format to the one the caller asked for while copying, each side
    // with its own pitch.
    return GUX_ConvertPixels(rect->w, rect->h, surface->format->format, src, surface->pitch, format, pixels, pitch);
}

void SW_RenderPresent(GUX_Renderer *renderer)
{
    // Drawing has already changed the surface itself, so presenting matters only when there is a
    // window to show it in.
    if (renderer->window) {
        GUX_UpdateWindowSurface(renderer->window);
    }
}

void SW_DestroyTexture(GUX_Renderer *, GUX_Texture *texture)
{
    GUX_FreeSurface(static_cast<GUX_Surface *>(texture->driverdata));
    // Clearing the pointer keeps the texture from referring to the freed surface.
    texture->driverdata = nullptr;
}

// Frees only the two blocks allocated in SW_CreateRendererForSurface. The surface drawn to is not
// freed here, so it stays with its owner.
void SW_DestroyRenderer(GUX_Renderer *renderer)
{
    GUX_free(renderer->driverdata);
    GUX_free(renderer);
}

GUX_Renderer *SW_CreateRenderer(GUX_Window *window, Uint32 flags)
{
    GUX_Surface *surface = GUX_GetWindowSurface(window);
    // No error is set here, unlike the null check in SW_CreateRendererForSurface, which reports a
    // bad parameter.
    if (!surface) {
        return nullptr;
    }
    return SW_CreateRendererForSurface(surface);
}

} // namespace

// The description is copied into each new renderer's info, so renderers made for a plain surface
// report the same abilities as those made for a window.
const GUX_RenderDriver SW_RenderDriver = {
    SW_CreateRenderer,
    {"software",
     GUX_RENDERER_SOFTWARE | GUX_RENDERER_TARGETTEXTURE,
     8,
     {GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_ABGR8888, GUX_PIXELFORMAT_RGBA8888, GUX_PIXELFORMAT_BGRA8888,
      GUX_PIXELFORMAT_RGB888, GUX_PIXELFORMAT_BGR888, GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_RGB555},
     0,
     0}};

GUX_Renderer *SW_CreateRendererForSurface(GUX_Surface *surface)
{
    if (!surface) {
        GUX_InvalidParamError("surface");
        return nullptr;
    }
    // Zeroed memory leaves each field not set below at null or 0.
    auto *renderer = static_cast<GUX_Renderer *>(GUX_calloc(1, sizeof(GUX_Renderer)));
    auto *data = static_cast<SW_RenderData *>(GUX_calloc(1, sizeof(SW_RenderData)));
    // Either allocation may have succeeded alone, so both are released before the error is
    // reported.
    if (!renderer || !data) {
        GUX_free(renderer);
        GUX_free(data);
        GUX_OutOfMemory();
        return nullptr;
    }
    // The surface is both the current target and the one SW_SetRenderTarget returns to when a
    // texture target is dropped.
    data->surface = surface;
    data->window = surface;

    renderer->WindowEvent = SW_WindowEvent;
    renderer->GetOutputSize = SW_GetOutputSize;
    renderer->CreateTexture = SW_CreateTexture;
    renderer->SetTextureColorMod = SW_SetTextureColorMod;
    renderer->SetTextureAlphaMod = SW_SetTextureAlphaMod;
    renderer->SetTextureBlendMode = SW_SetTextureBlendMode;
    renderer->UpdateTexture = SW_UpdateTexture;
    renderer->LockTexture = SW_LockTexture;
    renderer->UnlockTexture = SW_UnlockTexture;
    renderer->SetRenderTarget = SW_SetRenderTarget;
    renderer->UpdateViewport = SW_UpdateViewport;
    renderer->UpdateClipRect = SW_UpdateClipRect;
    renderer->RenderClear = SW_RenderClear;
    renderer->RenderDrawPoints = SW_RenderDrawPoints;
    renderer->RenderDrawLines = SW_RenderDrawLines;
    renderer->RenderFillRects = SW_RenderFillRects;
    renderer->RenderCopy = SW_RenderCopy;
    renderer->RenderCopyEx = SW_RenderCopyEx;
    renderer->RenderReadPixels = SW_RenderReadPixels;
    renderer->RenderPresent = SW_RenderPresent;
    renderer->DestroyTexture = SW_DestroyTexture;
    renderer->DestroyRenderer = SW_DestroyRenderer;
    renderer->info = SW_RenderDriver.info;
    renderer->driverdata = data;

    SW_ActivateRenderer(renderer);
    return renderer;
}
