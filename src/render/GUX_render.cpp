/* GUX_render.cpp: the renderer core: driver choice, drawing state, textures and their emulation, logical sizing and the event watch. */
#include "GUX_internal.h"
#include "render/GUX_render_c.h"
#include "render/GUX_sysrender.h"
#include "render/GUX_yuv_sw_c.h"

namespace {

// Key under which a window's data holds the pointer to its renderer. GUX_CreateRenderer refuses a
// window whose entry is set, so a window has at most one renderer; detaching or destroying clears
// the entry and lets a new one be created.
constexpr const char *kRendererDataKey = "_GUX_WindowRenderData";

/* Back ends in this build, in preference order. */
const GUX_RenderDriver *const render_drivers[] = {
    &SW_RenderDriver,
};
// Taken from the table, so a back end added to render_drivers is counted in the index checks and
// their error texts without further edits.
constexpr int kNumRenderDrivers = static_cast<int>(sizeof(render_drivers) / sizeof(render_drivers[0]));

// Only the addresses of these two bytes matter. A live renderer or texture stores the matching
// address in its magic field, and destruction sets that field to null, so the public functions can
// tell a live object from another pointer.
char renderer_magic;
char texture_magic;

// Sets the error text itself, so callers only have to return their own failure value. Null is
// caught before magic is read.
bool BadRenderer(const GUX_Renderer *renderer)
{
    if (!renderer || renderer->magic != &renderer_magic) {
        GUX_SetError("Invalid renderer");
        return true;
    }
    return false;
}

bool BadTexture(const GUX_Texture *texture)
{
    if (!texture || texture->magic != &texture_magic) {
        GUX_SetError("Invalid texture");
        return true;
    }
    return false;
}

// Returns from the enclosing function, which is why it is a macro. Void functions pass an empty
// retval, which expands to a plain return. A failing check must come before anything that needs
// undoing, such as a held lock.
#define CHECK_RENDERER_MAGIC(renderer, retval) \
    if (BadRenderer(renderer)) {               \
        return retval;                         \
    }
#define CHECK_TEXTURE_MAGIC(texture, retval) \
    if (BadTexture(texture)) {               \
        return retval;                       \
    }

/* Owned temporary memory. */
struct TempBuffer
{
    // Null after construction means that the allocation failed, because a size of 0 is raised to 1
    // byte. Keep the object as a local and don't copy it: both copies would free the same block.
    void *p = nullptr;
    explicit TempBuffer(size_t size) { p = GUX_malloc(size ? size : 1); }
    ~TempBuffer() { GUX_free(p); }
};

// The YUV layouts that a texture may be asked for. Being listed here does not mean that the driver
// can draw them; GUX_CreateTexture checks that separately and otherwise emulates the format.
bool IsSupportedFourCC(Uint32 format)
{
    switch (format) {
    case GUX_PIXELFORMAT_YV12:
    case GUX_PIXELFORMAT_IYUV:
    case GUX_PIXELFORMAT_YUY2:
    case GUX_PIXELFORMAT_UYVY:
    case GUX_PIXELFORMAT_YVYU:
    case GUX_PIXELFORMAT_NV12:
    case GUX_PIXELFORMAT_NV21:
        return true;
    default:
        return false;
    }
}

bool IsSupportedFormat(const GUX_Renderer *renderer, Uint32 format)
{
    for (Uint32 i = 0; i < renderer->info.num_texture_formats; ++i) {
        if (renderer->info.texture_formats[i] == format) {
            return true;
        }
    }
    return false;
}

Uint32 ClosestFormat(const GUX_Renderer *renderer, Uint32 format)
{
    const GUX_RendererInfo &info = renderer->info;
    if (GUX_ISPIXELFORMAT_FOURCC(format)) {
        return IsSupportedFormat(renderer, format) ? format : info.texture_formats[0];
    }
    const bool alpha = GUX_ISPIXELFORMAT_ALPHA(format);
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        const Uint32 f = info.texture_formats[i];
        if (!GUX_ISPIXELFORMAT_FOURCC(f) && GUX_ISPIXELFORMAT_ALPHA(f) == alpha) {
            return f;
        }
    }
    return info.texture_formats[0];
}

// An unset or empty hint counts as "nearest". Text other than the three names goes through
// GUX_atoi, so "1" gives the same result as "linear".
int GetScaleQuality()
{
    const char *hint = GUX_GetHint(GUX_HINT_RENDER_SCALE_QUALITY);
    if (!hint || !*hint || GUX_strcasecmp(hint, "nearest") == 0) {
        return 0;
    }
    if (GUX_strcasecmp(hint, "linear") == 0) {
        return 1;
    }
    if (GUX_strcasecmp(hint, "best") == 0) {
        return 2;
    }
    return GUX_atoi(hint);
}

/* Row bytes of a buffer of w pixels, rounded up to 4; 0 when it would not fit an int. */
int PaddedPitch(int w, int bytes_per_pixel)
{
    // Calculated in 64 bits so that a large width cannot overflow before the range test. Example:
    // 5 pixels of 3 bytes are 15 bytes; 15 + 3 = 18, and clearing the two low bits gives a pitch
    // of 16.
    const Sint64 pitch = (static_cast<Sint64>(w) * bytes_per_pixel + 3) & ~static_cast<Sint64>(3);
    return pitch > 0x7FFFFFFF ? 0 : static_cast<int>(pitch);
}

/* rows x pitch bytes, or 0 when that does not fit a size_t (32-bit builds). */
size_t BufferBytes(int pitch, int rows)
{
    // The division tests the product without forming it. A pitch of 0, which PaddedPitch returns
    // for a row that is too long, also ends here as 0, so callers need to test only the final
    // size.
    if (pitch <= 0 || rows <= 0 || static_cast<size_t>(rows) > static_cast<size_t>(-1) / static_cast<size_t>(pitch)) {
        return 0;
    }
    return static_cast<size_t>(pitch) * static_cast<size_t>(rows);
}

// FourCC formats have no single byte count per pixel, so they give 0. That makes the pitch and
// then the buffer size 0, and the caller reports failure instead of converting into a buffer of
// the wrong size.
int Bytes(Uint32 format)
{
    return GUX_ISPIXELFORMAT_FOURCC(format) ? 0 : GUX_BYTESPERPIXEL(format);
}

/* Output size of the window (or surface) itself, whatever target is selected. */
int GetWindowOutputSize(GUX_Renderer *renderer, int *w, int *h)
{
    // The driver's answer comes first because its output can have more or fewer pixels than the
    // window has units. The window size is only the fallback, and a renderer without a window
    // depends on the driver's function.
    if (renderer->GetOutputSize) {
        return renderer->GetOutputSize(renderer, w, h);
    }
    if (renderer->window) {
        GUX_GetWindowSize(renderer->window, w, h);
        return 0;
    }
    return GUX_SetError("Renderer doesn't support querying output size");
}

// Hands the stored viewport and clip rectangle to the driver after both were replaced together, as
// on a change of target. Either driver function may be missing, which counts as success.
int UpdateViewportAndClip(GUX_Renderer *renderer)
{
    if (renderer->UpdateViewport && renderer->UpdateViewport(renderer) < 0) {
        return -1;
    }
    if (renderer->UpdateClipRect && renderer->UpdateClipRect(renderer) < 0) {
        return -1;
    }
    return 0;
}

// Fits the logical size into the current output by choosing one scale for both axes and a centred
// viewport. Does nothing when no logical size is set. Without overscan the whole logical area
// stays visible between bars; with overscan it fills the output and the excess is cut off.
int UpdateLogicalSize(GUX_Renderer *renderer)
{
    if (!renderer->logical_w || !renderer->logical_h) {
        return 0;
    }
    const char *hint = GUX_GetHint(GUX_HINT_RENDER_LOGICAL_SIZE_MODE);
    const bool overscan = hint && (*hint == '1' || GUX_strcasecmp(hint, "overscan") == 0);

    int w = 1, h = 1;
    // Gives the size of the selected texture if there is a target, so the event watch deselects
    // the target before it calls this function for a resized window.
    if (GUX_GetRendererOutputSize(renderer, &w, &h) < 0) {
        return -1;
    }
    // Comparing the two ratios tells which axis limits the fit: a larger wanted ratio means that
    // the logical area is wider in shape than the output, so the width runs out first.
    const float want_ratio = static_cast<float>(renderer->logical_w) / static_cast<float>(renderer->logical_h);
    const float real_ratio = static_cast<float>(w) / static_cast<float>(h);

    /* The viewport is given in output pixels. */
    GUX_RenderSetScale(renderer, 1.0f, 1.0f);

    float scale;
    GUX_Rect viewport;
    if (renderer->integer_scale) {
        // Whole-number division of the limiting axis. Example: 320x200 in an output of 1000x700
        // has ratios 1.6 and about 1.43, so the factor is 1000 / 320 = 3, the viewport 960x600 and
        // its position (20, 50).
        int factor = want_ratio > real_ratio ? w / renderer->logical_w : h / renderer->logical_h;
        /* An output smaller than the logical size shows it unscaled and cropped rather than
           collapsing to nothing. */
        if (factor < 1) {
            factor = 1;
        }
        scale = static_cast<float>(factor);
        viewport.w = static_cast<int>(GUX_ceil(renderer->logical_w * scale));
        viewport.h = static_cast<int>(GUX_ceil(renderer->logical_h * scale));
        viewport.x = (w - viewport.w) / 2;
        viewport.y = (h - viewport.h) / 2;
    } else if (GUX_fabs(want_ratio - real_ratio) < 0.0001) {
        // The shapes match, so the viewport is the whole output without the rounding of the other
        // branches, which could leave a bar one pixel wide. The small tolerance absorbs the float
        // division.
        scale = static_cast<float>(w) / static_cast<float>(renderer->logical_w);
        viewport = {0, 0, w, h};
    } else if ((want_ratio > real_ratio && !overscan) || (want_ratio <= real_ratio && overscan)) {
        // Width decides: bars above and below, or with overscan a picture cut at top and bottom.
        // Example without overscan: 320x180 in 800x600 gives a scale of 2.5, a viewport height of
        // 450 and y = 75. Where the picture is taller than the output, y becomes negative and the
        // cut is centred.
        scale = static_cast<float>(w) / static_cast<float>(renderer->logical_w);
        viewport.x = 0;
        viewport.w = w;
        viewport.h = static_cast<int>(GUX_ceil(renderer->logical_h * scale));
        viewport.y = (h - viewport.h) / 2;
    } else {
        // Height decides: bars left and right, or with overscan cut sides. Example with overscan:
        // 320x180 in 800x600 gives a scale of 600 / 180, about 3.33, a viewport width of 1067 and
        // x = (800 - 1067) / 2 = -133.
        scale = static_cast<float>(h) / static_cast<float>(renderer->logical_h);
        viewport.y = 0;
        viewport.h = h;
        viewport.w = static_cast<int>(GUX_ceil(renderer->logical_w * scale));
        viewport.x = (w - viewport.w) / 2;
    }
    if (GUX_RenderSetViewport(renderer, &viewport) < 0) {
        return -1;
    }
    // Must follow the viewport call. GUX_RenderSetViewport multiplies by the current scale, and
    // the rectangle computed above is already in output pixels, so setting the scale first would
    // apply it twice.
    GUX_RenderSetScale(renderer, scale, scale);
    return 0;
}

/* A logical coordinate from an output one; a zero scale maps everything to 0. */
int Unscale(int v, float scale)
{
    return scale != 0.0f ? static_cast<int>(static_cast<float>(v) / scale) : 0;
}

/* The viewport in logical units, at (0, 0). */
GUX_Rect LogicalViewport(const GUX_Renderer *renderer)
{
    // The viewport's own position is left out because drawing coordinates count from its corner.
    // Example: a viewport 800 pixels wide at a scale of 2.5 is 320 logical units wide. Used where
    // a null rectangle means the whole area.
    GUX_Rect r;
    r.x = 0;
    r.y = 0;
    r.w = Unscale(renderer->viewport.w, renderer->scale.x);
    r.h = Unscale(renderer->viewport.h, renderer->scale.y);
    return r;
}

// Called for events as they are added; userdata is the renderer it was registered with. It keeps
// the window state current and rewrites mouse and finger positions in place into logical
// coordinates, so the application reads converted values. The registration must be removed before
// the renderer is freed, which GUX_RenderDetachWindow and GUX_DestroyRenderer do.
int RendererEventWatch(void *userdata, GUX_Event *event)
{
    auto *renderer = static_cast<GUX_Renderer *>(userdata);
    if (event->type == GUX_WINDOWEVENT) {
        GUX_Window *window = GUX_GetWindowFromID(event->window.windowID);
        // Each renderer with a window has its own watch, so events of other windows arrive here
        // too and must leave this renderer's state alone.
        if (window != renderer->window) {
            return 0;
        }
        // The back end hears of the change first, so that it can drop what belonged to the old
        // size before the output size is asked for and the viewport is set below.
        if (renderer->WindowEvent) {
            renderer->WindowEvent(renderer, &event->window);
        }
        switch (event->window.event) {
        case GUX_WINDOWEVENT_SIZE_CHANGED: {
            /* The window's state is updated with the window selected, then the target again. */
            GUX_Texture *saved_target = renderer->target;
            // Deselecting brings the window's saved viewport, scale and logical size back into the
            // live fields, where they can be updated. Selecting the target again then stores the
            // updated values as the new backup.
            if (saved_target) {
                GUX_SetRenderTarget(renderer, nullptr);
            }
            if (renderer->logical_w) {
                UpdateLogicalSize(renderer);
            } else {
                int w, h;
                if (GUX_GetRendererOutputSize(renderer, &w, &h) == 0) {
                    // Without a logical size a resize sets the viewport to the whole new output,
                    // replacing one that the application had set.
                    renderer->viewport = {0, 0, w, h};
                    if (renderer->UpdateViewport) {
                        renderer->UpdateViewport(renderer);
                    }
                }
            }
            if (saved_target) {
                GUX_SetRenderTarget(renderer, saved_target);
            }
            break;
        }
        case GUX_WINDOWEVENT_HIDDEN:
        case GUX_WINDOWEVENT_MINIMIZED:
            // While this is set, the drawing calls and GUX_RenderPresent return early and report
            // no error, so an application may keep its loop running for an unseen window.
            renderer->hidden = GUX_TRUE;
            break;
        case GUX_WINDOWEVENT_SHOWN:
            // Hidden and minimized are separate conditions, and ending one does not end the other.
            // A window shown while still minimized stays hidden for drawing; the branch for
            // restored windows makes the opposite check.
            renderer->hidden = (GUX_GetWindowFlags(window) & GUX_WINDOW_MINIMIZED) ? GUX_TRUE : GUX_FALSE;
            break;
        case GUX_WINDOWEVENT_MAXIMIZED:
        case GUX_WINDOWEVENT_RESTORED:
            renderer->hidden = (GUX_GetWindowFlags(window) & GUX_WINDOW_HIDDEN) ? GUX_TRUE : GUX_FALSE;
            break;
        default:
            break;
        }
        return 0;
    }

    const bool motion = event->type == GUX_MOUSEMOTION;
    const bool button = event->type == GUX_MOUSEBUTTONDOWN || event->type == GUX_MOUSEBUTTONUP;
    const bool finger = event->type == GUX_FINGERDOWN || event->type == GUX_FINGERUP || event->type == GUX_FINGERMOTION;
    if (!motion && !button && !finger) {
        return 0;
    }
    // Mouse events carry a window and are matched against this renderer's own, so that a position
    // in another window is not rescaled.
    if ((motion || button) && GUX_GetWindowFromID(motion ? event->motion.windowID : event->button.windowID) != renderer->window) {
        return 0;
    }

    // GUX_SetRenderTarget changes these fields under the same mutex, possibly on another thread.
    // Copying them in one go prevents a mix of the window's and the texture's values. While a
    // texture is the target, the window's values are in the backup fields, and input refers to the
    // window.
    GUX_LockMutex(renderer->target_mutex);
    const bool targeted = renderer->target != nullptr;
    const int logical_w = targeted ? renderer->logical_w_backup : renderer->logical_w;
    const int logical_h = targeted ? renderer->logical_h_backup : renderer->logical_h;
    const GUX_Rect viewport = targeted ? renderer->viewport_backup : renderer->viewport;
    const GUX_FPoint scale = targeted ? renderer->scale_backup : renderer->scale;
    GUX_UnlockMutex(renderer->target_mutex);
    if (!logical_w) {
        return 0;
    }
    // Mouse positions are in window units, but the viewport and scale are in output pixels.
    // Multiplying by dpi_scale, window size over output size, brings them to window units: 800
    // units over 1600 pixels gives 0.5.
    const GUX_FPoint dpi = renderer->dpi_scale;
    const float sx = scale.x * dpi.x, sy = scale.y * dpi.y;
    // Both values are divisors below. A zero scale leaves the event as it came.
    if (sx == 0.0f || sy == 0.0f) {
        return 0;
    }

    if (motion || button) {
        Sint32 &x = motion ? event->motion.x : event->button.x;
        Sint32 &y = motion ? event->motion.y : event->button.y;
        // Takes off the viewport's offset, then divides by the scale. Example with a dpi scale of
        // 1, viewport.y = 75 and a scale of 2.5: y = 325 becomes (325 - 75) / 2.5 = 100. Positions
        // over the bars are not clamped, so they come out negative or beyond the logical size.
        x = static_cast<Sint32>(static_cast<float>(x - static_cast<int>(viewport.x * dpi.x)) / sx);
        y = static_cast<Sint32>(static_cast<float>(y - static_cast<int>(viewport.y * dpi.y)) / sy);
        if (motion) {
            /* Slow motion at a large scale still moves. */
            const auto rel = [](Sint32 v, float s) {
                // Relative motion takes no viewport offset because it is a distance. Example: 1
                // unit at a scale of 4 truncates to 0 and is raised to 1, and -1 becomes -1
                // likewise; no motion stays 0.
                Sint32 r = static_cast<Sint32>(static_cast<float>(v) / s);
                if (v > 0 && r < 1) {
                    r = 1;
                } else if (v < 0 && r > -1) {
                    r = -1;
                }
                return r;
            };
            event->motion.xrel = rel(event->motion.xrel, sx);
            event->motion.yrel = rel(event->motion.yrel, sy);
        }
        return 0;
    }

    int w = 1, h = 1;
    // Finger positions are fractions rather than window units, so the output size is needed to
    // turn them into a place that can be compared with the viewport.
    if (GetWindowOutputSize(renderer, &w, &h) < 0) {
        return 0;
    }
    float &fx = event->tfinger.x;
    float &fy = event->tfinger.y;
    // The result is again a fraction, now of the logical area. A logical size of 1 would divide by
    // zero and gives the middle, 0.5, instead. Example for y with a dpi scale of 1: fy = 0,
    // viewport.y = 75, a scale of 2.5 and a logical height of 180 give -30 / 179, about -0.17, so
    // a touch on a bar falls outside 0 to 1.
    fx = logical_w < 2 ? 0.5f : ((w - 1) * fx - viewport.x * dpi.x) / sx / static_cast<float>(logical_w - 1);
    fy = logical_h < 2 ? 0.5f : ((h - 1) * fy - viewport.y * dpi.y) / sy / static_cast<float>(logical_h - 1);
    return 0;
}

/* Common tail of window and surface renderers. */
bool FinishRenderer(GUX_Renderer *renderer)
{
    // Must be set before the creating function goes on, because GUX_RenderSetViewport and the
    // other public functions reject a renderer without it.
    renderer->magic = &renderer_magic;
    renderer->target_mutex = GUX_CreateMutex();
    if (!renderer->target_mutex) {
        renderer->magic = nullptr;
        // The driver frees the renderer here, so after a false result the caller must not touch
        // the pointer again.
        renderer->DestroyRenderer(renderer);
        return false;
    }
    renderer->scale = {1.0f, 1.0f};
    // Neutral start values: with zeros, Unscale would map everything to 0 and the event watch
    // would ignore input. GUX_CreateRenderer replaces dpi_scale afterwards when the driver reports
    // a usable output size.
    renderer->dpi_scale = {1.0f, 1.0f};
    return true;
}

// Undoes GUX_CreateTexture at any stage of completion: the structure starts zeroed and is linked
// into the list before anything can fail, so parts not yet made are null. The renderer must still
// have its magic and mutex, because deselecting a target uses both.
void DestroyTextureInternal(GUX_Texture *texture)
{
    GUX_Renderer *renderer = texture->renderer;
    // A texture must not be freed while the driver draws into it. For an emulated texture the
    // target is its native one, so the test succeeds in the nested call for that texture.
    if (texture == renderer->target) {
        GUX_SetRenderTarget(renderer, nullptr);
    }
    if (texture->next) {
        texture->next->prev = texture->prev;
    }
    if (texture->prev) {
        texture->prev->next = texture->next;
    } else {
        // No predecessor means that the texture is the head of the renderer's list, so the head
        // itself has to move on.
        renderer->textures = texture->next;
    }
    texture->magic = nullptr;

    if (texture->native) {
        // The native texture is owned by this one and has its own place in the list, from which
        // the nested call removes it.
        DestroyTextureInternal(texture->native);
    }
    GUX_SW_DestroyYUVTexture(texture->yuv);
    GUX_free(texture->pixels);
    // Also runs for emulated textures, which the driver's CreateTexture never saw, and for ones it
    // refused. A driver's DestroyTexture therefore has to accept a texture without driver data.
    if (renderer->DestroyTexture) {
        renderer->DestroyTexture(renderer, texture);
    }
    GUX_free(texture);
}

/* Converts the whole software YUV image into the native texture. */
int UpdateNativeFromYUV(GUX_Texture *texture)
{
    GUX_Texture *native = texture->native;
    const GUX_Rect full = {0, 0, texture->w, texture->h};
    // A streaming texture can be written through its lock, which saves the temporary buffer that
    // the other access kinds need below.
    if (native->access == GUX_TEXTUREACCESS_STREAMING) {
        void *pixels;
        int pitch;
        if (GUX_LockTexture(native, nullptr, &pixels, &pitch) < 0) {
            return -1;
        }
        const int status = GUX_SW_CopyYUVToRGB(texture->yuv, &full, native->format, full.w, full.h, pixels, pitch);
        // Unlocks before the conversion's status is returned, so that a failed conversion does not
        // leave the native texture locked.
        GUX_UnlockTexture(native);
        return status;
    }
    const int pitch = PaddedPitch(full.w, Bytes(native->format));
    const size_t size = BufferBytes(pitch, full.h);
    if (!size) {
        return GUX_OutOfMemory();
    }
    TempBuffer temp(size);
    if (!temp.p) {
        return GUX_OutOfMemory();
    }
    if (GUX_SW_CopyYUVToRGB(texture->yuv, &full, native->format, full.w, full.h, temp.p, pitch) < 0) {
        return -1;
    }
    return GUX_UpdateTexture(native, &full, temp.p, pitch);
}

// Converts the given pixels from the format the application asked for to the driver's format. Here
// rect must already lie inside the texture and pixels must point at its first pixel, as
// GUX_UpdateTexture arranges; unlike the YUV path, only this rectangle is converted.
int UpdateNative(GUX_Texture *texture, const GUX_Rect *rect, const void *pixels, int pitch)
{
    GUX_Texture *native = texture->native;
    if (native->access == GUX_TEXTUREACCESS_STREAMING) {
        void *native_pixels;
        int native_pitch;
        if (GUX_LockTexture(native, rect, &native_pixels, &native_pitch) < 0) {
            return -1;
        }
        const int status = GUX_ConvertPixels(rect->w, rect->h, texture->format, pixels, pitch, native->format, native_pixels,
                                             native_pitch);
        GUX_UnlockTexture(native);
        return status;
    }
    // The temporary rows are only as wide as the rectangle, so this pitch, and not the caller's,
    // goes to the final update.
    const int temp_pitch = PaddedPitch(rect->w, Bytes(native->format));
    const size_t size = BufferBytes(temp_pitch, rect->h);
    if (!size) {
        return GUX_OutOfMemory();
    }
    TempBuffer temp(size);
    if (!temp.p) {
        return GUX_OutOfMemory();
    }
    if (GUX_ConvertPixels(rect->w, rect->h, texture->format, pixels, pitch, native->format, temp.p, temp_pitch) < 0) {
        return -1;
    }
    return GUX_UpdateTexture(native, rect, temp.p, temp_pitch);
}

bool RectInside(const GUX_Rect *rect, int w, int h)
{
    // The differences avoid an overflow that x + w could have with large values; x is known to be
    // non-negative by then. Example for a width of 100: x = 90 accepts w = 10 and refuses w = 11.
    // An empty rectangle within the bounds counts as inside.
    return rect->x >= 0 && rect->y >= 0 && rect->w >= 0 && rect->h >= 0 && rect->w <= w - rect->x && rect->h <= h - rect->y;
}

bool IsStandardBlendMode(GUX_BlendMode mode)
{
    return mode == GUX_BLENDMODE_NONE || mode == GUX_BLENDMODE_BLEND || mode == GUX_BLENDMODE_ADD ||
           mode == GUX_BLENDMODE_MOD;
}

// The four named modes are accepted for every driver. Another value is accepted only if the driver
// has a test function and that function agrees.
bool ValidBlendMode(GUX_Renderer *renderer, GUX_BlendMode mode)
{
    return IsStandardBlendMode(mode) || (renderer->SupportsBlendMode && renderer->SupportsBlendMode(renderer, mode));
}

/* The decomposition of the named modes, in the composed layout. */
constexpr Uint32 Compose(Uint32 sc, Uint32 dc, Uint32 cop, Uint32 sa, Uint32 da, Uint32 aop)
{
    // Each value takes one group of 4 bits and has to be below 16, or it would spill into its
    // neighbour. Example: sc 1, dc 2, cop 3, sa 4, da 5 and aop 6 give 0x05460213. The getters
    // further down shift by the same amounts, so both sides must change together.
    return (da << 24) | (sa << 20) | (aop << 16) | (dc << 8) | (sc << 4) | cop;
}

// Pairs a named mode with its composed form. The table is read in both directions: Decomposed goes
// from name to factors, and GUX_ComposeCustomBlendMode from factors to name.
struct StandardMode
{
    GUX_BlendMode mode;
    Uint32 composed;
};

constexpr StandardMode kStandardModes[] = {
    {GUX_BLENDMODE_NONE, Compose(GUX_BLENDFACTOR_ONE, GUX_BLENDFACTOR_ZERO, GUX_BLENDOPERATION_ADD, GUX_BLENDFACTOR_ONE,
                                 GUX_BLENDFACTOR_ZERO, GUX_BLENDOPERATION_ADD)},
    {GUX_BLENDMODE_BLEND,
     Compose(GUX_BLENDFACTOR_SRC_ALPHA, GUX_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, GUX_BLENDOPERATION_ADD, GUX_BLENDFACTOR_ONE,
             GUX_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, GUX_BLENDOPERATION_ADD)},
    {GUX_BLENDMODE_ADD, Compose(GUX_BLENDFACTOR_SRC_ALPHA, GUX_BLENDFACTOR_ONE, GUX_BLENDOPERATION_ADD, GUX_BLENDFACTOR_ZERO,
                                GUX_BLENDFACTOR_ONE, GUX_BLENDOPERATION_ADD)},
    {GUX_BLENDMODE_MOD, Compose(GUX_BLENDFACTOR_ZERO, GUX_BLENDFACTOR_SRC_COLOR, GUX_BLENDOPERATION_ADD, GUX_BLENDFACTOR_ZERO,
                                GUX_BLENDFACTOR_ONE, GUX_BLENDOPERATION_ADD)},
};

// Named modes are looked up because their own numbers do not hold the factors. Another value is
// taken to be composed already and is returned unchanged, without a check that its fields make
// sense.
Uint32 Decomposed(GUX_BlendMode mode)
{
    for (const StandardMode &m : kStandardModes) {
        if (m.mode == mode) {
            return m.composed;
        }
    }
    return static_cast<Uint32>(mode);
}

} // namespace

/* ---------------------------------------------------------------- drivers and renderers */

int GUX_GetNumRenderDrivers(void)
{
    return kNumRenderDrivers;
}

// Copies the driver's static description without creating a renderer, so an application can look
// at names and flags first. Valid indexes run from 0 to the number of drivers less one, and the
// same index may be given to GUX_CreateRenderer.
int GUX_GetRenderDriverInfo(int index, GUX_RendererInfo *info)
{
    if (index < 0 || index >= kNumRenderDrivers) {
        return GUX_SetError("index must be in the range of 0 - %d", kNumRenderDrivers - 1);
    }
    if (!info) {
        return GUX_InvalidParamError("info");
    }
    *info = render_drivers[index]->info;
    return 0;
}

// Both output pointers are checked before the window is made, so a bad argument leaves nothing
// behind.
int GUX_CreateWindowAndRenderer(int width, int height, Uint32 window_flags, GUX_Window **window, GUX_Renderer **renderer)
{
    if (!window) {
        return GUX_InvalidParamError("window");
    }
    if (!renderer) {
        return GUX_InvalidParamError("renderer");
    }
    *window = GUX_CreateWindow(nullptr, GUX_WINDOWPOS_UNDEFINED, GUX_WINDOWPOS_UNDEFINED, width, height, window_flags);
    if (!*window) {
        *renderer = nullptr;
        return -1;
    }
    *renderer = GUX_CreateRenderer(*window, -1, 0);
    // On this failure the window already exists and remains in *window, and it is the caller's to
    // destroy.
    if (!*renderer) {
        return -1;
    }
    return 0;
}

// Chooses a driver, lets it create the renderer, then adds the shared state and connects it to the
// window. The window data and the event watch come last, after the steps that can fail, so the
// earlier failure paths do not have to undo them.
GUX_Renderer *GUX_CreateRenderer(GUX_Window *window, int index, Uint32 flags)
{
    if (!window || GUX_GetWindowID(window) == 0) {
        GUX_SetError("Invalid window");
        return nullptr;
    }
    if (GUX_GetWindowData(window, kRendererDataKey)) {
        GUX_SetError("Renderer already associated with window");
        return nullptr;
    }

    const char *vsync = GUX_GetHint(GUX_HINT_RENDER_VSYNC);
    // A hint that is set overrides the caller's flag in both directions. An unset or empty one
    // leaves the flag as passed.
    if (vsync && *vsync) {
        if (GUX_GetHintBoolean(GUX_HINT_RENDER_VSYNC, GUX_TRUE)) {
            flags |= GUX_RENDERER_PRESENTVSYNC;
        } else {
            flags &= ~static_cast<Uint32>(GUX_RENDERER_PRESENTVSYNC);
        }
    }

    GUX_Renderer *renderer = nullptr;
    if (index < 0) {
        const char *hint = GUX_GetHint(GUX_HINT_RENDER_DRIVER);
        if (hint && *hint) {
            for (const GUX_RenderDriver *driver : render_drivers) {
                // A driver named by the hint is tried without comparing its flags to the requested
                // ones. If the name matches nothing or creation fails, renderer stays null and the
                // normal search follows.
                if (GUX_strcasecmp(hint, driver->info.name) == 0) {
                    renderer = driver->CreateRenderer(window, flags);
                    break;
                }
            }
        }
        if (!renderer) {
            for (const GUX_RenderDriver *driver : render_drivers) {
                // The driver must offer all the requested flags; extra ones do not matter, and
                // flags of 0 fit every driver. The first driver in table order that also succeeds
                // in creating a renderer is taken.
                if ((driver->info.flags & flags) == flags) {
                    renderer = driver->CreateRenderer(window, flags);
                    if (renderer) {
                        break;
                    }
                }
            }
        }
        if (!renderer) {
            GUX_SetError("Couldn't find matching render driver");
            return nullptr;
        }
    } else {
        if (index >= kNumRenderDrivers) {
            GUX_SetError("index must be -1 or in the range of 0 - %d", kNumRenderDrivers - 1);
            return nullptr;
        }
        // An explicit index names the driver outright: the flags are passed on without being
        // compared, and there is no fallback to another driver.
        renderer = render_drivers[index]->CreateRenderer(window, flags);
        if (!renderer) {
            return nullptr;
        }
    }

    // Set before FinishRenderer and the calls below, because the output size may have to come from
    // the window.
    renderer->window = window;
    if (!FinishRenderer(renderer)) {
        return nullptr;
    }
    int ow, oh;
    // A failed query or a zero size keeps the factor of 1 from FinishRenderer and avoids a
    // division by zero. The factor is measured once here.
    if (renderer->GetOutputSize && renderer->GetOutputSize(renderer, &ow, &oh) == 0 && ow > 0 && oh > 0) {
        int ww, wh;
        GUX_GetWindowSize(window, &ww, &wh);
        renderer->dpi_scale.x = static_cast<float>(ww) / static_cast<float>(ow);
        renderer->dpi_scale.y = static_cast<float>(wh) / static_cast<float>(oh);
    }
    // The window may already be hidden or minimized, and the event that said so came before the
    // watch existed, so the state is read from the flags.
    renderer->hidden = (GUX_GetWindowFlags(window) & (GUX_WINDOW_HIDDEN | GUX_WINDOW_MINIMIZED)) ? GUX_TRUE : GUX_FALSE;

    GUX_SetWindowData(window, kRendererDataKey, renderer);
    // A null rectangle makes the viewport the whole output, as the new renderer has none yet.
    GUX_RenderSetViewport(renderer, nullptr);
    GUX_AddEventWatch(RendererEventWatch, renderer);
    GUX_LogInfo(GUX_LOG_CATEGORY_RENDER, "Created renderer: %s", renderer->info.name);
    return renderer;
}

// Draws into a surface instead of a window. There is no window data, event watch or dpi factor to
// set up, renderer->window is not set here, and code that needs a window has to test for null.
GUX_Renderer *GUX_CreateSoftwareRenderer(GUX_Surface *surface)
{
    GUX_Renderer *renderer = SW_CreateRendererForSurface(surface);
    if (!renderer) {
        return nullptr;
    }
    if (!FinishRenderer(renderer)) {
        return nullptr;
    }
    GUX_RenderSetViewport(renderer, nullptr);
    return renderer;
}

// Separates the renderer from its window but keeps it and its textures alive; GUX_DestroyRenderer
// is still needed. The watch goes first, so that no further event reaches the renderer through it.
void GUX_RenderDetachWindow(GUX_Window *window)
{
    auto *renderer = static_cast<GUX_Renderer *>(GUX_GetWindowData(window, kRendererDataKey));
    if (!renderer) {
        return;
    }
    GUX_DelEventWatch(RendererEventWatch, renderer);
    GUX_SetWindowData(window, kRendererDataKey, nullptr);
    if (renderer->WindowEvent) {
        /* To a back end a size change means "the window's surface is no longer yours". */
        GUX_WindowEvent gone = {};
        gone.type = GUX_WINDOWEVENT;
        gone.event = GUX_WINDOWEVENT_SIZE_CHANGED;
        gone.windowID = GUX_GetWindowID(window);
        renderer->WindowEvent(renderer, &gone);
    }
    // Cleared only after the back end was told, so that its handler still finds the window. From
    // then on GUX_DestroyRenderer skips the steps that concern the window.
    renderer->window = nullptr;
}

GUX_Renderer *GUX_GetRenderer(GUX_Window *window)
{
    return static_cast<GUX_Renderer *>(GUX_GetWindowData(window, kRendererDataKey));
}

int GUX_GetRendererInfo(GUX_Renderer *renderer, GUX_RendererInfo *info)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (!info) {
        return GUX_InvalidParamError("info");
    }
    *info = renderer->info;
    return 0;
}

int GUX_GetRendererOutputSize(GUX_Renderer *renderer, int *w, int *h)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    // With a target selected, the "output" is the texture. Callers that mean the window itself use
    // GetWindowOutputSize instead.
    if (renderer->target) {
        return GUX_QueryTexture(renderer->target, nullptr, nullptr, w, h);
    }
    // Local variables take the result first, so w and h are written only on success and either may
    // be null.
    int ow = 0, oh = 0;
    if (GetWindowOutputSize(renderer, &ow, &oh) < 0) {
        return -1;
    }
    if (w) {
        *w = ow;
    }
    if (h) {
        *h = oh;
    }
    return 0;
}

// The order matters: the watch goes first so that events no longer arrive, then the textures while
// magic and mutex still work, then the link from the window, and last the driver's own function,
// which ends the renderer.
void GUX_DestroyRenderer(GUX_Renderer *renderer)
{
    CHECK_RENDERER_MAGIC(renderer, );
    if (renderer->window) {
        GUX_DelEventWatch(RendererEventWatch, renderer);
    }
    // Each call unlinks the current head, so the loop ends. An emulated texture stands before its
    // native one, so it goes first and takes that along; the other way round it would keep a
    // pointer to freed memory.
    while (renderer->textures) {
        DestroyTextureInternal(renderer->textures);
    }
    if (renderer->window) {
        GUX_SetWindowData(renderer->window, kRendererDataKey, nullptr);
    }
    renderer->magic = nullptr;
    GUX_DestroyMutex(renderer->target_mutex);
    renderer->target_mutex = nullptr;
    renderer->DestroyRenderer(renderer);
}

/* ---------------------------------------------------------------- textures */

GUX_Texture *GUX_CreateTexture(GUX_Renderer *renderer, Uint32 format, int access, int w, int h)
{
    CHECK_RENDERER_MAGIC(renderer, nullptr);
    if (!format) {
        // Format 0 asks for the driver's first listed format.
        format = renderer->info.texture_formats[0];
    }
    if (GUX_ISPIXELFORMAT_FOURCC(format)) {
        if (!IsSupportedFourCC(format)) {
            GUX_SetError("Invalid texture format");
            return nullptr;
        }
    } else {
        int bpp;
        Uint32 Rmask, Gmask, Bmask, Amask;
        if (GUX_BYTESPERPIXEL(format) == 0 || GUX_strcmp(GUX_GetPixelFormatName(format), "GUX_PIXELFORMAT_UNKNOWN") == 0 ||
            !GUX_PixelFormatEnumToMasks(format, &bpp, &Rmask, &Gmask, &Bmask, &Amask)) {
            GUX_SetError("Invalid texture format");
            return nullptr;
        }
        // Textures carry no palette here, so index values could not be turned into colours.
        if (GUX_ISPIXELFORMAT_INDEXED(format)) {
            GUX_SetError("Palettized textures are not supported");
            return nullptr;
        }
    }
    if (w <= 0 || h <= 0) {
        GUX_SetError("Texture dimensions can't be 0");
        return nullptr;
    }
    // A driver limit of 0 means no limit on that axis.
    if ((renderer->info.max_texture_width && w > renderer->info.max_texture_width) ||
        (renderer->info.max_texture_height && h > renderer->info.max_texture_height)) {
        GUX_SetError("Texture dimensions are limited to %dx%d", renderer->info.max_texture_width,
                     renderer->info.max_texture_height);
        return nullptr;
    }
    if (access < GUX_TEXTUREACCESS_STATIC || access > GUX_TEXTUREACCESS_TARGET) {
        GUX_InvalidParamError("access");
        return nullptr;
    }

    // Zeroed memory matters: native, yuv and pixels being null tells the cleanup and the update
    // functions what this texture has, and an empty locked_rect makes an unlock without a lock do
    // nothing.
    auto *texture = static_cast<GUX_Texture *>(GUX_calloc(1, sizeof(GUX_Texture)));
    if (!texture) {
        GUX_OutOfMemory();
        return nullptr;
    }
    texture->magic = &texture_magic;
    texture->format = format;
    texture->access = access;
    texture->w = w;
    texture->h = h;
    texture->r = texture->g = texture->b = texture->a = 255;
    // The hint is read once, at creation. Changing it later affects new textures only.
    texture->scaleMode = GetScaleQuality();
    texture->renderer = renderer;
    // Linked before the first step that can fail, so every later error path can use
    // DestroyTextureInternal, which expects the texture to be in the list.
    texture->next = renderer->textures;
    if (renderer->textures) {
        renderer->textures->prev = texture;
    }
    renderer->textures = texture;

    // The driver knows the format, so it holds the pixels itself and the fields for emulation stay
    // empty.
    if (IsSupportedFormat(renderer, format)) {
        if (renderer->CreateTexture(renderer, texture) < 0) {
            DestroyTextureInternal(texture);
            return nullptr;
        }
        return texture;
    }

    // Creates the texture that is really drawn, in a format from the driver's list. The
    // application keeps the outer texture; state changes, updates and drawing calls are passed on
    // to this one.
    GUX_Texture *native = GUX_CreateTexture(renderer, ClosestFormat(renderer, format), access, w, h);
    if (!native) {
        DestroyTextureInternal(texture);
        return nullptr;
    }
    /* The native texture was linked at the head, in front of this one: swap the two so
       that this one sits directly before it. */
    renderer->textures = texture;
    // The list goes from native, texture, rest to texture, native, rest. Both directions have to
    // be relinked, including the back pointer of the first texture in the rest.
    native->next = texture->next;
    if (native->next) {
        native->next->prev = native;
    }
    texture->prev = nullptr;
    texture->next = native;
    native->prev = texture;
    texture->native = native;

    // Other YUV formats keep their planes in a software image, which is converted into the native
    // texture after each change.
    if (GUX_ISPIXELFORMAT_FOURCC(format)) {
        texture->yuv = GUX_SW_CreateYUVTexture(format, w, h);
        if (!texture->yuv) {
            DestroyTextureInternal(texture);
            return nullptr;
        }
    } else if (access == GUX_TEXTUREACCESS_STREAMING) {
        // Streaming textures need memory in the application's own format to hand out while locked.
        // Static and target ones have no such copy, as their updates are converted on the way to
        // the native texture.
        texture->pitch = PaddedPitch(w, GUX_BYTESPERPIXEL(format));
        const size_t size = BufferBytes(texture->pitch, h);
        texture->pixels = size ? GUX_calloc(1, size) : nullptr;
        if (!texture->pixels) {
            DestroyTextureInternal(texture);
            GUX_OutOfMemory();
            return nullptr;
        }
    }
    return texture;
}

GUX_Texture *GUX_CreateTextureFromSurface(GUX_Renderer *renderer, GUX_Surface *surface)
{
    CHECK_RENDERER_MAGIC(renderer, nullptr);
    if (!surface) {
        GUX_SetError("GUX_CreateTextureFromSurface() passed NULL surface");
        return nullptr;
    }
    const GUX_bool has_key = GUX_HasColorKey(surface);
    // A colour key makes some pixels transparent, so it calls for an alpha format just as an alpha
    // mask does. If the driver lists no RGB format that fits, its first format is used.
    const bool needAlpha = surface->format->Amask || has_key;
    Uint32 format = renderer->info.texture_formats[0];
    for (Uint32 i = 0; i < renderer->info.num_texture_formats; ++i) {
        const Uint32 f = renderer->info.texture_formats[i];
        if (!GUX_ISPIXELFORMAT_FOURCC(f) && GUX_ISPIXELFORMAT_ALPHA(f) == needAlpha) {
            format = f;
            break;
        }
    }

    GUX_Texture *texture = GUX_CreateTexture(renderer, format, GUX_TEXTUREACCESS_STATIC, surface->w, surface->h);
    if (!texture) {
        return nullptr;
    }

    // With equal formats the surface's pixels are uploaded directly. They may be read only between
    // lock and unlock when the surface requires locking, so the unlock comes before the status is
    // tested.
    if (format == surface->format->format) {
        const bool lock = GUX_MUSTLOCK(surface);
        if (lock && GUX_LockSurface(surface) < 0) {
            GUX_DestroyTexture(texture);
            return nullptr;
        }
        const int status = GUX_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch);
        if (lock) {
            GUX_UnlockSurface(surface);
        }
        if (status < 0) {
            GUX_DestroyTexture(texture);
            return nullptr;
        }
    } else {
        GUX_PixelFormat *dst_fmt = GUX_AllocFormat(format);
        if (!dst_fmt) {
            GUX_DestroyTexture(texture);
            return nullptr;
        }
        // The converted copy is needed only until the upload, so it is freed before the status is
        // looked at and both outcomes release it.
        GUX_Surface *temp = GUX_ConvertSurface(surface, dst_fmt, 0);
        GUX_FreeFormat(dst_fmt);
        if (!temp) {
            GUX_DestroyTexture(texture);
            return nullptr;
        }
        const int status = GUX_UpdateTexture(texture, nullptr, temp->pixels, temp->pitch);
        GUX_FreeSurface(temp);
        if (status < 0) {
            GUX_DestroyTexture(texture);
            return nullptr;
        }
    }

    Uint8 r, g, b, a;
    GUX_GetSurfaceColorMod(surface, &r, &g, &b);
    GUX_SetTextureColorMod(texture, r, g, b);
    GUX_GetSurfaceAlphaMod(surface, &a);
    GUX_SetTextureAlphaMod(texture, a);
    // A surface with a colour key gets blending regardless of its own mode, because its
    // transparent pixels only show as such when alpha is applied. Other surfaces pass on their own
    // mode.
    GUX_BlendMode mode = GUX_BLENDMODE_BLEND;
    if (!has_key) {
        GUX_GetSurfaceBlendMode(surface, &mode);
    }
    GUX_SetTextureBlendMode(texture, mode);
    return texture;
}

int GUX_QueryTexture(GUX_Texture *texture, Uint32 *format, int *access, int *w, int *h)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (format) {
        *format = texture->format;
    }
    if (access) {
        *access = texture->access;
    }
    if (w) {
        *w = texture->w;
    }
    if (h) {
        *h = texture->h;
    }
    return 0;
}

int GUX_SetTextureColorMod(GUX_Texture *texture, Uint8 r, Uint8 g, Uint8 b)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    // The AND of the three is 255 only if each is 255, which means no change of colour. The flag
    // then lets the drawing code skip the multiplication: 255, 255, 254 gives 254 and sets it.
    if ((r & g & b) != 255) {
        texture->modMode |= GUX_TEXTUREMODULATE_COLOR;
    } else {
        texture->modMode &= ~GUX_TEXTUREMODULATE_COLOR;
    }
    texture->r = r;
    texture->g = g;
    texture->b = b;
    if (texture->native) {
        // The native texture is the one being drawn, so it needs the same values; the copy in the
        // outer texture serves the getter. The alpha and blend mode setters follow the same
        // pattern.
        return GUX_SetTextureColorMod(texture->native, r, g, b);
    }
    GUX_Renderer *renderer = texture->renderer;
    return renderer->SetTextureColorMod ? renderer->SetTextureColorMod(renderer, texture) : 0;
}

int GUX_GetTextureColorMod(GUX_Texture *texture, Uint8 *r, Uint8 *g, Uint8 *b)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (r) {
        *r = texture->r;
    }
    if (g) {
        *g = texture->g;
    }
    if (b) {
        *b = texture->b;
    }
    return 0;
}

int GUX_SetTextureAlphaMod(GUX_Texture *texture, Uint8 alpha)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (alpha != 255) {
        texture->modMode |= GUX_TEXTUREMODULATE_ALPHA;
    } else {
        texture->modMode &= ~GUX_TEXTUREMODULATE_ALPHA;
    }
    // Stored before the driver is called, because the driver function receives only the texture
    // and has to read the new value from it.
    texture->a = alpha;
    if (texture->native) {
        return GUX_SetTextureAlphaMod(texture->native, alpha);
    }
    GUX_Renderer *renderer = texture->renderer;
    return renderer->SetTextureAlphaMod ? renderer->SetTextureAlphaMod(renderer, texture) : 0;
}

int GUX_GetTextureAlphaMod(GUX_Texture *texture, Uint8 *alpha)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (alpha) {
        *alpha = texture->a;
    }
    return 0;
}

int GUX_SetTextureBlendMode(GUX_Texture *texture, GUX_BlendMode blendMode)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    GUX_Renderer *renderer = texture->renderer;
    // Checked before anything is stored, so a refused mode leaves the previous one in force. A
    // driver without a function for blend modes still accepts the call and can read the mode from
    // the texture.
    if (!ValidBlendMode(renderer, blendMode)) {
        return GUX_Unsupported();
    }
    texture->blendMode = blendMode;
    if (texture->native) {
        return GUX_SetTextureBlendMode(texture->native, blendMode);
    }
    return renderer->SetTextureBlendMode ? renderer->SetTextureBlendMode(renderer, texture) : 0;
}

int GUX_GetTextureBlendMode(GUX_Texture *texture, GUX_BlendMode *blendMode)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (blendMode) {
        *blendMode = texture->blendMode;
    }
    return 0;
}

// Brings the rectangle and source pointer into range, then takes one of three ways: software YUV
// planes followed by a full conversion, conversion of the rectangle into the native texture, or
// the driver directly. An empty rectangle, or an RGB one wholly outside, is success without work.
int GUX_UpdateTexture(GUX_Texture *texture, const GUX_Rect *rect, const void *pixels, int pitch)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (!pixels) {
        return GUX_InvalidParamError("pixels");
    }
    if (!pitch) {
        return GUX_InvalidParamError("pitch");
    }
    const GUX_Rect full = {0, 0, texture->w, texture->h};
    GUX_Rect real = full;
    const Uint8 *src = static_cast<const Uint8 *>(pixels);
    if (rect) {
        if (rect->w <= 0 || rect->h <= 0) {
            return 0;
        }
        if (GUX_ISPIXELFORMAT_FOURCC(texture->format)) {
            /* Subsampled planes cannot be cut at an arbitrary pixel. */
            if (!RectInside(rect, texture->w, texture->h)) {
                return GUX_InvalidParamError("rect");
            }
            real = *rect;
        } else {
            /* Only the part inside the texture is written; the source follows the cut. */
            if (!GUX_IntersectRect(rect, &full, &real)) {
                return 0;
            }
            // Skips the source rows and pixels that were cut off at the top and left. Example: a
            // rectangle at (-10, -5) of 50x50 in a 100x100 texture with 4 bytes per pixel leaves
            // 40x45 at (0, 0), and src moves on by 5 rows and 40 bytes.
            src += static_cast<ptrdiff_t>(real.y - rect->y) * pitch +
                   static_cast<ptrdiff_t>(real.x - rect->x) * GUX_BYTESPERPIXEL(texture->format);
        }
    }

    GUX_Renderer *renderer = texture->renderer;
    if (texture->yuv) {
        if (GUX_SW_UpdateYUVTexture(texture->yuv, &real, src, pitch) < 0) {
            return -1;
        }
        return UpdateNativeFromYUV(texture);
    }
    if (texture->native) {
        return UpdateNative(texture, &real, src, pitch);
    }
    return renderer->UpdateTexture(renderer, texture, &real, src, pitch);
}

// Takes the three planes separately, each with its own pitch, and so accepts only the two formats
// that store them that way. As in GUX_UpdateTexture, a rectangle that reaches outside is an error
// and an empty one is success.
int GUX_UpdateYUVTexture(GUX_Texture *texture, const GUX_Rect *rect, const Uint8 *Yplane, int Ypitch, const Uint8 *Uplane,
                         int Upitch, const Uint8 *Vplane, int Vpitch)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (!Yplane) {
        return GUX_InvalidParamError("Yplane");
    }
    if (!Ypitch) {
        return GUX_InvalidParamError("Ypitch");
    }
    if (!Uplane) {
        return GUX_InvalidParamError("Uplane");
    }
    if (!Upitch) {
        return GUX_InvalidParamError("Upitch");
    }
    if (!Vplane) {
        return GUX_InvalidParamError("Vplane");
    }
    if (!Vpitch) {
        return GUX_InvalidParamError("Vpitch");
    }
    if (texture->format != GUX_PIXELFORMAT_YV12 && texture->format != GUX_PIXELFORMAT_IYUV) {
        return GUX_SetError("Texture format must by YV12 or IYUV");
    }
    GUX_Rect real = {0, 0, texture->w, texture->h};
    if (rect) {
        if (rect->w <= 0 || rect->h <= 0) {
            return 0;
        }
        if (!RectInside(rect, texture->w, texture->h)) {
            return GUX_InvalidParamError("rect");
        }
        real = *rect;
    }
    GUX_Renderer *renderer = texture->renderer;
    if (texture->yuv) {
        if (GUX_SW_UpdateYUVTexturePlanar(texture->yuv, &real, Yplane, Ypitch, Uplane, Upitch, Vplane, Vpitch) < 0) {
            return -1;
        }
        return UpdateNativeFromYUV(texture);
    }
    // Reached when the driver supports the format itself; it may still lack a function for
    // separate planes.
    if (!renderer->UpdateTextureYUV) {
        return GUX_Unsupported();
    }
    return renderer->UpdateTextureYUV(renderer, texture, &real, Yplane, Ypitch, Uplane, Upitch, Vplane, Vpitch);
}

// Gives direct write access to a streaming texture until GUX_UnlockTexture. An emulated one hands
// out its own memory, and the driver sees the change only at the unlock.
int GUX_LockTexture(GUX_Texture *texture, const GUX_Rect *rect, void **pixels, int *pitch)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    if (texture->access != GUX_TEXTUREACCESS_STREAMING) {
        return GUX_SetError("GUX_LockTexture(): texture must be streaming");
    }
    if (!pixels) {
        return GUX_InvalidParamError("pixels");
    }
    if (!pitch) {
        return GUX_InvalidParamError("pitch");
    }
    GUX_Rect full = {0, 0, texture->w, texture->h};
    if (!rect) {
        rect = &full;
    } else if (!RectInside(rect, texture->w, texture->h)) {
        /* A pointer outside the pixels would be handed back. */
        return GUX_InvalidParamError("rect");
    }
    if (texture->yuv) {
        return GUX_SW_LockYUVTexture(texture->yuv, rect, pixels, pitch);
    }
    if (texture->native) {
        // Remembered because GUX_UnlockTexture gets no rectangle and has to know which part to
        // convert. The pitch returned is that of the whole texture, so rows of a smaller rectangle
        // are not adjacent.
        texture->locked_rect = *rect;
        *pixels = static_cast<Uint8 *>(texture->pixels) + static_cast<ptrdiff_t>(rect->y) * texture->pitch +
                  static_cast<ptrdiff_t>(rect->x) * GUX_BYTESPERPIXEL(texture->format);
        *pitch = texture->pitch;
        return 0;
    }
    GUX_Renderer *renderer = texture->renderer;
    if (!renderer->LockTexture) {
        return GUX_Unsupported();
    }
    return renderer->LockTexture(renderer, texture, rect, pixels, pitch);
}

void GUX_UnlockTexture(GUX_Texture *texture)
{
    CHECK_TEXTURE_MAGIC(texture, );
    if (texture->access != GUX_TEXTUREACCESS_STREAMING) {
        return;
    }
    if (texture->yuv) {
        // The lock gave access to the software planes, so the native texture is brought up to date
        // from all of them.
        UpdateNativeFromYUV(texture);
        return;
    }
    if (texture->native) {
        const GUX_Rect &rect = texture->locked_rect;
        void *native_pixels;
        int native_pitch;
        // An empty rectangle has nothing to convert; this also covers a texture that was never
        // locked. The native texture was created with the same access, so it is streaming too and
        // can be locked for the same rectangle.
        if (rect.w <= 0 || rect.h <= 0 || GUX_LockTexture(texture->native, &rect, &native_pixels, &native_pitch) < 0) {
            return;
        }
        const Uint8 *src = static_cast<const Uint8 *>(texture->pixels) + static_cast<ptrdiff_t>(rect.y) * texture->pitch +
                           static_cast<ptrdiff_t>(rect.x) * GUX_BYTESPERPIXEL(texture->format);
        GUX_ConvertPixels(rect.w, rect.h, texture->format, src, texture->pitch, texture->native->format, native_pixels,
                          native_pitch);
        GUX_UnlockTexture(texture->native);
        return;
    }
    GUX_Renderer *renderer = texture->renderer;
    if (renderer->UnlockTexture) {
        renderer->UnlockTexture(renderer, texture);
    }
}

void GUX_DestroyTexture(GUX_Texture *texture)
{
    CHECK_TEXTURE_MAGIC(texture, );
    DestroyTextureInternal(texture);
}

// The native texture is the one that the driver holds, so emulated textures pass the call on. A
// driver that does not draw through OpenGL leaves the function empty and the call is reported as
// unsupported.
int GUX_GL_BindTexture(GUX_Texture *texture, float *texw, float *texh)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    GUX_Renderer *renderer = texture->renderer;
    if (texture->native) {
        return GUX_GL_BindTexture(texture->native, texw, texh);
    }
    if (!renderer->GL_BindTexture) {
        return GUX_Unsupported();
    }
    return renderer->GL_BindTexture(renderer, texture, texw, texh);
}

int GUX_GL_UnbindTexture(GUX_Texture *texture)
{
    CHECK_TEXTURE_MAGIC(texture, -1);
    GUX_Renderer *renderer = texture->renderer;
    if (texture->native) {
        return GUX_GL_UnbindTexture(texture->native);
    }
    if (!renderer->GL_UnbindTexture) {
        return GUX_Unsupported();
    }
    return renderer->GL_UnbindTexture(renderer, texture);
}

/* ---------------------------------------------------------------- state */

GUX_bool GUX_RenderTargetSupported(GUX_Renderer *renderer)
{
    // Tests the magic directly instead of through the macro, so asking with an invalid renderer
    // answers "no" without setting an error.
    if (!renderer || renderer->magic != &renderer_magic) {
        return GUX_FALSE;
    }
    // Both the driver function and the advertised flag are required; GUX_SetRenderTarget relies on
    // this before it calls the function without a further test.
    return (renderer->SetRenderTarget && (renderer->info.flags & GUX_RENDERER_TARGETTEXTURE)) ? GUX_TRUE : GUX_FALSE;
}

// Switches drawing between the window and a texture; null selects the window. The window's
// viewport, clip, scale and logical size are put aside while a texture is selected and come back
// with the window.
int GUX_SetRenderTarget(GUX_Renderer *renderer, GUX_Texture *texture)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (!GUX_RenderTargetSupported(renderer)) {
        return GUX_Unsupported();
    }
    if (texture == renderer->target) {
        return 0;
    }
    if (texture) {
        CHECK_TEXTURE_MAGIC(texture, -1);
        if (renderer != texture->renderer) {
            return GUX_SetError("Texture was not created with this renderer");
        }
        if (texture->access != GUX_TEXTUREACCESS_TARGET) {
            return GUX_SetError("Texture not created with GUX_TEXTUREACCESS_TARGET");
        }
        // The driver can draw only into the native texture, so renderer->target holds that one.
        // The comparison has to be repeated, since the one above was made with the outer pointer.
        if (texture->native) {
            texture = texture->native;
        }
        if (texture == renderer->target) {
            return 0;
        }
    }

    // Held through the driver call up to the last field, so that the event watch sees either the
    // old state or the new one entirely. The driver's SetRenderTarget therefore runs with this
    // mutex locked.
    GUX_LockMutex(renderer->target_mutex);
    GUX_Texture *previous = renderer->target;
    // Saved only when leaving the window. Going from one texture to another keeps the earlier
    // backup; saving again would overwrite the window's state with that of the first texture.
    if (texture && !previous) {
        renderer->viewport_backup = renderer->viewport;
        renderer->clip_rect_backup = renderer->clip_rect;
        renderer->clipping_enabled_backup = renderer->clipping_enabled;
        renderer->scale_backup = renderer->scale;
        renderer->logical_w_backup = renderer->logical_w;
        renderer->logical_h_backup = renderer->logical_h;
    }
    // Set before the driver is called and put back if it refuses, so a failed switch leaves the
    // live state as it was.
    renderer->target = texture;
    if (renderer->SetRenderTarget(renderer, texture) < 0) {
        renderer->target = previous;
        GUX_UnlockMutex(renderer->target_mutex);
        return -1;
    }
    if (texture) {
        // A texture starts with the full area, no clipping and a scale of 1. What was set on a
        // target is not kept for the next time it is selected.
        renderer->viewport = {0, 0, texture->w, texture->h};
        renderer->clip_rect = {0, 0, 0, 0};
        renderer->clipping_enabled = GUX_FALSE;
        renderer->scale = {1.0f, 1.0f};
        renderer->logical_w = texture->w;
        renderer->logical_h = texture->h;
    } else {
        // The backup is valid here: a null texture with no previous target returned early at the
        // top, so a texture was selected and the window's state was saved then.
        renderer->viewport = renderer->viewport_backup;
        renderer->clip_rect = renderer->clip_rect_backup;
        renderer->clipping_enabled = renderer->clipping_enabled_backup;
        renderer->scale = renderer->scale_backup;
        renderer->logical_w = renderer->logical_w_backup;
        renderer->logical_h = renderer->logical_h_backup;
    }
    GUX_UnlockMutex(renderer->target_mutex);
    return UpdateViewportAndClip(renderer);
}

GUX_Texture *GUX_GetRenderTarget(GUX_Renderer *renderer)
{
    CHECK_RENDERER_MAGIC(renderer, nullptr);
    return renderer->target;
}

int GUX_RenderSetLogicalSize(GUX_Renderer *renderer, int w, int h)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    // A zero in either argument turns logical sizing off and returns to unscaled drawing on the
    // full output. This test comes first, so a negative value paired with a zero also turns it
    // off.
    if (!w || !h) {
        renderer->logical_w = 0;
        renderer->logical_h = 0;
        renderer->scale = {1.0f, 1.0f};
        return GUX_RenderSetViewport(renderer, nullptr);
    }
    if (w < 0 || h < 0) {
        return GUX_InvalidParamError(w < 0 ? "w" : "h");
    }
    renderer->logical_w = w;
    renderer->logical_h = h;
    return UpdateLogicalSize(renderer);
}

void GUX_RenderGetLogicalSize(GUX_Renderer *renderer, int *w, int *h)
{
    CHECK_RENDERER_MAGIC(renderer, );
    if (w) {
        *w = renderer->logical_w;
    }
    if (h) {
        *h = renderer->logical_h;
    }
}

// Recalculates scale and viewport at once if a logical size is set. Without one the flag is only
// stored and takes effect when a size is given.
int GUX_RenderSetIntegerScale(GUX_Renderer *renderer, GUX_bool enable)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    renderer->integer_scale = enable ? GUX_TRUE : GUX_FALSE;
    return UpdateLogicalSize(renderer);
}

GUX_bool GUX_RenderGetIntegerScale(GUX_Renderer *renderer)
{
    CHECK_RENDERER_MAGIC(renderer, GUX_FALSE);
    return renderer->integer_scale;
}

int GUX_RenderSetViewport(GUX_Renderer *renderer, const GUX_Rect *rect)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (rect) {
        // The viewport is stored in output pixels. Rounding the position down and the size up
        // avoids losing partly covered pixels: at a scale of 1.5, x = 1 and w = 3 become 1 and 5.
        renderer->viewport.x = static_cast<int>(GUX_floor(rect->x * renderer->scale.x));
        renderer->viewport.y = static_cast<int>(GUX_floor(rect->y * renderer->scale.y));
        renderer->viewport.w = static_cast<int>(GUX_ceil(rect->w * renderer->scale.x));
        renderer->viewport.h = static_cast<int>(GUX_ceil(rect->h * renderer->scale.y));
    } else {
        int w, h;
        if (GUX_GetRendererOutputSize(renderer, &w, &h) < 0) {
            return -1;
        }
        renderer->viewport = {0, 0, w, h};
    }
    return renderer->UpdateViewport ? renderer->UpdateViewport(renderer) : 0;
}

void GUX_RenderGetViewport(GUX_Renderer *renderer, GUX_Rect *rect)
{
    CHECK_RENDERER_MAGIC(renderer, );
    if (rect) {
        // Converts back with the scale in force now, not the one used when the viewport was set,
        // so a change of scale in between changes the answer. Fractions are cut off.
        rect->x = Unscale(renderer->viewport.x, renderer->scale.x);
        rect->y = Unscale(renderer->viewport.y, renderer->scale.y);
        rect->w = Unscale(renderer->viewport.w, renderer->scale.x);
        rect->h = Unscale(renderer->viewport.h, renderer->scale.y);
    }
}

int GUX_RenderSetClipRect(GUX_Renderer *renderer, const GUX_Rect *rect)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (rect) {
        // A separate flag is needed because an empty rectangle is a valid clip area: it means that
        // nothing is drawn, while a null argument means that clipping is off.
        renderer->clipping_enabled = GUX_TRUE;
        renderer->clip_rect.x = static_cast<int>(GUX_floor(rect->x * renderer->scale.x));
        renderer->clip_rect.y = static_cast<int>(GUX_floor(rect->y * renderer->scale.y));
        renderer->clip_rect.w = static_cast<int>(GUX_ceil(rect->w * renderer->scale.x));
        renderer->clip_rect.h = static_cast<int>(GUX_ceil(rect->h * renderer->scale.y));
    } else {
        renderer->clipping_enabled = GUX_FALSE;
        renderer->clip_rect = {0, 0, 0, 0};
    }
    return renderer->UpdateClipRect ? renderer->UpdateClipRect(renderer) : 0;
}

void GUX_RenderGetClipRect(GUX_Renderer *renderer, GUX_Rect *rect)
{
    CHECK_RENDERER_MAGIC(renderer, );
    if (rect) {
        rect->x = Unscale(renderer->clip_rect.x, renderer->scale.x);
        rect->y = Unscale(renderer->clip_rect.y, renderer->scale.y);
        rect->w = Unscale(renderer->clip_rect.w, renderer->scale.x);
        rect->h = Unscale(renderer->clip_rect.h, renderer->scale.y);
    }
}

GUX_bool GUX_RenderIsClipEnabled(GUX_Renderer *renderer)
{
    CHECK_RENDERER_MAGIC(renderer, GUX_FALSE);
    return renderer->clipping_enabled;
}

// The driver is not told, because coordinates are multiplied by the scale in this file before they
// reach it. A viewport or clip rectangle that is already stored keeps its output pixels, so set
// the scale first when both are to change.
int GUX_RenderSetScale(GUX_Renderer *renderer, float scaleX, float scaleY)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    renderer->scale.x = scaleX;
    renderer->scale.y = scaleY;
    return 0;
}

void GUX_RenderGetScale(GUX_Renderer *renderer, float *scaleX, float *scaleY)
{
    CHECK_RENDERER_MAGIC(renderer, );
    if (scaleX) {
        *scaleX = renderer->scale.x;
    }
    if (scaleY) {
        *scaleY = renderer->scale.y;
    }
}

// Only stored; the driver gets the renderer with each drawing call and can read the colour there.
// The values apply to clearing, points, lines and rectangles that follow, not to texture copies,
// which have their own modulation.
int GUX_SetRenderDrawColor(GUX_Renderer *renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    renderer->r = r;
    renderer->g = g;
    renderer->b = b;
    renderer->a = a;
    return 0;
}

int GUX_GetRenderDrawColor(GUX_Renderer *renderer, Uint8 *r, Uint8 *g, Uint8 *b, Uint8 *a)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (r) {
        *r = renderer->r;
    }
    if (g) {
        *g = renderer->g;
    }
    if (b) {
        *b = renderer->b;
    }
    if (a) {
        *a = renderer->a;
    }
    return 0;
}

// Applies to drawing without a texture; copies use the blend mode of their texture. A mode that
// the driver cannot do is refused here, before anything is drawn with it.
int GUX_SetRenderDrawBlendMode(GUX_Renderer *renderer, GUX_BlendMode blendMode)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (!ValidBlendMode(renderer, blendMode)) {
        return GUX_Unsupported();
    }
    renderer->blendMode = blendMode;
    return 0;
}

int GUX_GetRenderDrawBlendMode(GUX_Renderer *renderer, GUX_BlendMode *blendMode)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (blendMode) {
        *blendMode = renderer->blendMode;
    }
    return 0;
}

GUX_BlendMode GUX_ComposeCustomBlendMode(GUX_BlendFactor srcColorFactor, GUX_BlendFactor dstColorFactor,
                                         GUX_BlendOperation colorOperation, GUX_BlendFactor srcAlphaFactor,
                                         GUX_BlendFactor dstAlphaFactor, GUX_BlendOperation alphaOperation)
{
    const Uint32 composed = Compose(srcColorFactor, dstColorFactor, colorOperation, srcAlphaFactor, dstAlphaFactor,
                                    alphaOperation);
    // A combination equal to a named mode is returned as that name, so it passes ValidBlendMode on
    // every driver. Only other combinations depend on the driver's SupportsBlendMode, and that is
    // tested when the mode is set, not here.
    for (const StandardMode &m : kStandardModes) {
        if (m.composed == composed) {
            return m.mode;
        }
    }
    return static_cast<GUX_BlendMode>(composed);
}

GUX_BlendFactor GUX_GetBlendModeSrcColorFactor(GUX_BlendMode blendMode)
{
    // Reads back the field that Compose placed at bit 4: 0x05460213 gives 1. The five getters
    // below do the same with their own shifts, and named modes are translated first.
    return static_cast<GUX_BlendFactor>((Decomposed(blendMode) >> 4) & 0xF);
}

GUX_BlendFactor GUX_GetBlendModeDstColorFactor(GUX_BlendMode blendMode)
{
    return static_cast<GUX_BlendFactor>((Decomposed(blendMode) >> 8) & 0xF);
}

GUX_BlendOperation GUX_GetBlendModeColorOperation(GUX_BlendMode blendMode)
{
    return static_cast<GUX_BlendOperation>(Decomposed(blendMode) & 0xF);
}

GUX_BlendFactor GUX_GetBlendModeSrcAlphaFactor(GUX_BlendMode blendMode)
{
    return static_cast<GUX_BlendFactor>((Decomposed(blendMode) >> 20) & 0xF);
}

GUX_BlendFactor GUX_GetBlendModeDstAlphaFactor(GUX_BlendMode blendMode)
{
    // The topmost field in use, at bit 24: 0x05460213 gives 5.
    return static_cast<GUX_BlendFactor>((Decomposed(blendMode) >> 24) & 0xF);
}

GUX_BlendOperation GUX_GetBlendModeAlphaOperation(GUX_BlendMode blendMode)
{
    return static_cast<GUX_BlendOperation>((Decomposed(blendMode) >> 16) & 0xF);
}

void *GUX_RenderGetMetalLayer(GUX_Renderer *renderer)
{
    CHECK_RENDERER_MAGIC(renderer, nullptr);
    // A null result can mean an invalid renderer or a back end without Metal; only the first sets
    // an error.
    return renderer->GetMetalLayer ? renderer->GetMetalLayer(renderer) : nullptr;
}

void *GUX_RenderGetMetalCommandEncoder(GUX_Renderer *renderer)
{
    CHECK_RENDERER_MAGIC(renderer, nullptr);
    return renderer->GetMetalCommandEncoder ? renderer->GetMetalCommandEncoder(renderer) : nullptr;
}

struct IDirect3DDevice9 *GUX_RenderGetD3D9Device(GUX_Renderer *renderer)
{
    CHECK_RENDERER_MAGIC(renderer, nullptr);
    /* No Direct3D back end is built, so no renderer has a device. */
    GUX_SetError("Renderer is not a D3D renderer");
    return nullptr;
}

/* ---------------------------------------------------------------- drawing */

int GUX_RenderClear(GUX_Renderer *renderer)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    // Reported as success, so callers need no special case for a minimized or hidden window.
    if (renderer->hidden) {
        return 0;
    }
    return renderer->RenderClear(renderer);
}

int GUX_RenderDrawPoint(GUX_Renderer *renderer, int x, int y)
{
    const GUX_Point point = {x, y};
    // The checks of the renderer and of its hidden state are left to the plural function; the same
    // holds for GUX_RenderDrawLine.
    return GUX_RenderDrawPoints(renderer, &point, 1);
}

namespace {

// Uninitialized memory for count elements, freed at the end of the scope; the callers fill it by
// assignment, and a null p means out of memory. The count must be positive, which the early
// returns of the public functions ensure. As with TempBuffer, don't copy it.
template <class T>
struct TempArray
{
    T *p = nullptr;
    explicit TempArray(int count) { p = static_cast<T *>(GUX_malloc(static_cast<size_t>(count) * sizeof(T))); }
    ~TempArray() { GUX_free(p); }
};

/* Points at a scale other than 1 become rectangles, so thick pixels stay solid. */
int DrawPointsAsRects(GUX_Renderer *renderer, const GUX_Point *points, int count)
{
    TempArray<GUX_FRect> frects(count);
    if (!frects.p) {
        return GUX_OutOfMemory();
    }
    for (int i = 0; i < count; ++i) {
        // One logical pixel becomes a block of the size of the scale: the point (3, 4) at a scale
        // of 2 becomes a 2x2 rectangle at (6, 8).
        frects.p[i] = {points[i].x * renderer->scale.x, points[i].y * renderer->scale.y, renderer->scale.x,
                       renderer->scale.y};
    }
    return renderer->RenderFillRects(renderer, frects.p, count);
}

int DrawLinesAsRects(GUX_Renderer *renderer, const GUX_Point *points, int count)
{
    // Each of the count - 1 segments adds at most one rectangle, so this room is enough. The
    // callers guarantee at least two points.
    TempArray<GUX_FRect> frects(count - 1);
    if (!frects.p) {
        return GUX_OutOfMemory();
    }
    const float sx = renderer->scale.x, sy = renderer->scale.y;
    int nrects = 0;
    int status = 0;
    for (int i = 0; i < count - 1; ++i) {
        const GUX_Point &a = points[i];
        const GUX_Point &b = points[i + 1];
        if (a.x == b.x) {
            const int miny = GUX_min(a.y, b.y);
            const int dy = b.y > a.y ? b.y - a.y : a.y - b.y;
            // Both end points belong to the line, hence the + 1. Example: (2, 1) to (2, 4) at a
            // scale of 3 gives x = 6, y = 3, a width of 3 and a height of 12. Two equal points
            // also come here and give a single block.
            frects.p[nrects++] = {a.x * sx, miny * sy, sx, (dy + 1) * sy};
        } else if (a.y == b.y) {
            const int minx = GUX_min(a.x, b.x);
            const int dx = b.x > a.x ? b.x - a.x : a.x - b.x;
            frects.p[nrects++] = {minx * sx, a.y * sy, (dx + 1) * sx, sy};
        } else {
            // Slanted segments go to the driver as lines with scaled ends, so they do not gain the
            // thickness of the straight ones. They are drawn at once, whereas the rectangles wait
            // for the one call after the loop.
            const GUX_FPoint fpoints[2] = {{a.x * sx, a.y * sy}, {b.x * sx, b.y * sy}};
            status += renderer->RenderDrawLines(renderer, fpoints, 2);
        }
    }
    if (nrects > 0) {
        status += renderer->RenderFillRects(renderer, frects.p, nrects);
    }
    // Failures are added up as negative numbers, so one bad segment does not stop the rest but
    // still makes the whole call fail.
    return status < 0 ? -1 : 0;
}

/* Points and lines at a scale of one: the same points as floats, handed to the driver's slot. */
int DrawUnscaled(GUX_Renderer *renderer, const GUX_Point *points, int count,
                 int (*draw)(GUX_Renderer *, const GUX_FPoint *, int))
{
    TempArray<GUX_FPoint> fpoints(count);
    if (!fpoints.p) {
        return GUX_OutOfMemory();
    }
    for (int i = 0; i < count; ++i) {
        fpoints.p[i] = {static_cast<float>(points[i].x), static_cast<float>(points[i].y)};
    }
    return draw(renderer, fpoints.p, count);
}

} // namespace

int GUX_RenderDrawPoints(GUX_Renderer *renderer, const GUX_Point *points, int count)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (!points) {
        return GUX_SetError("GUX_RenderDrawPoints(): Passed NULL points");
    }
    if (count < 1 || renderer->hidden) {
        return 0;
    }
    // Only an exact scale of 1 on both axes takes the direct way; otherwise each point has to
    // cover a block of output pixels.
    if (renderer->scale.x != 1.0f || renderer->scale.y != 1.0f) {
        return DrawPointsAsRects(renderer, points, count);
    }
    return DrawUnscaled(renderer, points, count, renderer->RenderDrawPoints);
}

int GUX_RenderDrawLine(GUX_Renderer *renderer, int x1, int y1, int x2, int y2)
{
    const GUX_Point points[2] = {{x1, y1}, {x2, y2}};
    return GUX_RenderDrawLines(renderer, points, 2);
}

int GUX_RenderDrawLines(GUX_Renderer *renderer, const GUX_Point *points, int count)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (!points) {
        return GUX_SetError("GUX_RenderDrawLines(): Passed NULL points");
    }
    // A line needs two points; fewer is success without drawing. This also keeps count - 1
    // positive for DrawLinesAsRects.
    if (count < 2 || renderer->hidden) {
        return 0;
    }
    if (renderer->scale.x != 1.0f || renderer->scale.y != 1.0f) {
        return DrawLinesAsRects(renderer, points, count);
    }
    return DrawUnscaled(renderer, points, count, renderer->RenderDrawLines);
}

int GUX_RenderDrawRect(GUX_Renderer *renderer, const GUX_Rect *rect)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    GUX_Rect full;
    if (!rect) {
        full = LogicalViewport(renderer);
        rect = &full;
    }
    // The last column and row are at w - 1 and h - 1, and the first point is repeated to close the
    // outline. A 4x3 rectangle at (0, 0) runs through (3, 0), (3, 2) and (0, 2).
    const GUX_Point points[5] = {{rect->x, rect->y},
                                 {rect->x + rect->w - 1, rect->y},
                                 {rect->x + rect->w - 1, rect->y + rect->h - 1},
                                 {rect->x, rect->y + rect->h - 1},
                                 {rect->x, rect->y}};
    return GUX_RenderDrawLines(renderer, points, 5);
}

int GUX_RenderDrawRects(GUX_Renderer *renderer, const GUX_Rect *rects, int count)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (!rects) {
        return GUX_SetError("GUX_RenderDrawRects(): Passed NULL rects");
    }
    if (count < 1 || renderer->hidden) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        // Stops at the first failure; outlines handed over before it are not taken back.
        if (GUX_RenderDrawRect(renderer, &rects[i]) < 0) {
            return -1;
        }
    }
    return 0;
}

int GUX_RenderFillRect(GUX_Renderer *renderer, const GUX_Rect *rect)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    GUX_Rect full;
    if (!rect) {
        full = LogicalViewport(renderer);
        rect = &full;
    }
    return GUX_RenderFillRects(renderer, rect, 1);
}

int GUX_RenderFillRects(GUX_Renderer *renderer, const GUX_Rect *rects, int count)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (!rects) {
        return GUX_SetError("GUX_RenderFillRects(): Passed NULL rects");
    }
    if (count < 1 || renderer->hidden) {
        return 0;
    }
    TempArray<GUX_FRect> frects(count);
    if (!frects.p) {
        return GUX_OutOfMemory();
    }
    const float sx = renderer->scale.x, sy = renderer->scale.y;
    for (int i = 0; i < count; ++i) {
        // Kept as fractions without rounding, unlike the viewport and the clip rectangle: a width
        // of 3 at a scale of 1.5 goes to the driver as 4.5.
        frects.p[i] = {rects[i].x * sx, rects[i].y * sy, rects[i].w * sx, rects[i].h * sy};
    }
    return renderer->RenderFillRects(renderer, frects.p, count);
}

namespace {

/* Checks shared by both copies; false when the call must return status. */
bool PrepareCopy(GUX_Renderer *renderer, GUX_Texture *texture, const GUX_Rect *srcrect, GUX_Rect *real_srcrect, int *status)
{
    if (BadRenderer(renderer) || BadTexture(texture)) {
        *status = -1;
        return false;
    }
    if (renderer != texture->renderer) {
        *status = GUX_SetError("Texture was not created with this renderer");
        return false;
    }
    *real_srcrect = {0, 0, texture->w, texture->h};
    // The source is cut to the texture, but the destination is not adjusted, so what is left of
    // the source is stretched over the whole destination. No overlap at all is success without
    // drawing.
    if (srcrect && !GUX_IntersectRect(srcrect, real_srcrect, real_srcrect)) {
        *status = 0;
        return false;
    }
    return true;
}

} // namespace

int GUX_RenderCopy(GUX_Renderer *renderer, GUX_Texture *texture, const GUX_Rect *srcrect, const GUX_Rect *dstrect)
{
    GUX_Rect real_srcrect;
    int status = 0;
    if (!PrepareCopy(renderer, texture, srcrect, &real_srcrect, &status)) {
        return status;
    }
    GUX_Rect real_dstrect = LogicalViewport(renderer);
    if (dstrect) {
        // A destination wholly outside the viewport is skipped early. One that is partly visible
        // is passed on uncut, because trimming it here would change how the source is stretched.
        if (!GUX_HasIntersection(dstrect, &real_dstrect)) {
            return 0;
        }
        real_dstrect = *dstrect;
    }
    // Swapped after PrepareCopy, which has to see the application's texture. Both have the same
    // size, so the source rectangle stays valid.
    if (texture->native) {
        texture = texture->native;
    }
    if (renderer->hidden) {
        return 0;
    }
    const GUX_FRect frect = {real_dstrect.x * renderer->scale.x, real_dstrect.y * renderer->scale.y,
                             real_dstrect.w * renderer->scale.x, real_dstrect.h * renderer->scale.y};
    return renderer->RenderCopy(renderer, texture, &real_srcrect, &frect);
}

int GUX_RenderCopyEx(GUX_Renderer *renderer, GUX_Texture *texture, const GUX_Rect *srcrect, const GUX_Rect *dstrect,
                     double angle, const GUX_Point *center, GUX_RendererFlip flip)
{
    // A full turn is no turn, so 720 degrees without a flip is a plain copy. This also makes such
    // calls work with drivers that have no RenderCopyEx.
    if (flip == GUX_FLIP_NONE && GUX_fmod(angle, 360.0) == 0.0) {
        return GUX_RenderCopy(renderer, texture, srcrect, dstrect);
    }
    GUX_Rect real_srcrect;
    int status = 0;
    if (!PrepareCopy(renderer, texture, srcrect, &real_srcrect, &status)) {
        return status;
    }
    if (!renderer->RenderCopyEx) {
        return GUX_SetError("Renderer does not support RenderCopyEx");
    }
    // No visibility test as in GUX_RenderCopy: rotation can bring a rectangle that lies outside
    // the viewport into view.
    const GUX_Rect real_dstrect = dstrect ? *dstrect : LogicalViewport(renderer);
    if (texture->native) {
        texture = texture->native;
    }
    if (renderer->hidden) {
        return 0;
    }
    const float sx = renderer->scale.x, sy = renderer->scale.y;
    const GUX_FRect frect = {real_dstrect.x * sx, real_dstrect.y * sy, real_dstrect.w * sx, real_dstrect.h * sy};
    /* The default centre is the exact middle: rounded down, a half turn of an odd-sized
       rectangle would move it by a pixel. */
    const GUX_FPoint fcenter = center ? GUX_FPoint{center->x * sx, center->y * sy} : GUX_FPoint{frect.w / 2, frect.h / 2};
    return renderer->RenderCopyEx(renderer, texture, &real_srcrect, &frect, angle, &fcenter, flip);
}

int GUX_RenderReadPixels(GUX_Renderer *renderer, const GUX_Rect *rect, Uint32 format, void *pixels, int pitch)
{
    CHECK_RENDERER_MAGIC(renderer, -1);
    if (!renderer->RenderReadPixels) {
        return GUX_Unsupported();
    }
    if (!pixels) {
        return GUX_InvalidParamError("pixels");
    }
    if (!format) {
        /* 0 means the window's format; a surface renderer has no window to ask. */
        if (!renderer->window) {
            return GUX_InvalidParamError("format");
        }
        // A format of 0 from the window means that the query failed, and the error it left is
        // kept.
        format = GUX_GetWindowPixelFormat(renderer->window);
        if (!format) {
            return -1;
        }
    }
    // The rectangle is compared with the stored viewport, so it is in output pixels and not
    // divided by the scale. Without one the whole viewport is read.
    GUX_Rect real_rect = renderer->viewport;
    Uint8 *dst = static_cast<Uint8 *>(pixels);
    if (rect) {
        if (!GUX_IntersectRect(rect, &real_rect, &real_rect)) {
            return 0;
        }
        // Moves the destination by the part cut off at the top and left, so each pixel lands where
        // it would without the cut. Example: a rectangle at (-2, -3) with the viewport at (0, 0)
        // starts 3 rows down and 2 pixels in; the skipped places are not written.
        dst += static_cast<ptrdiff_t>(real_rect.y - rect->y) * pitch +
               static_cast<ptrdiff_t>(real_rect.x - rect->x) * GUX_BYTESPERPIXEL(format);
    }
    return renderer->RenderReadPixels(renderer, &real_rect, format, dst, pitch);
}

void GUX_RenderPresent(GUX_Renderer *renderer)
{
    CHECK_RENDERER_MAGIC(renderer, );
    // Nothing is shown for a hidden window, in line with the drawing calls, which have skipped
    // their work as well.
    if (renderer->hidden) {
        return;
    }
    renderer->RenderPresent(renderer);
}
