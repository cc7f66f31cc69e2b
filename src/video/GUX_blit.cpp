/* GUX_blit.cpp: blit routine selection, the CPU feature mask for table matching, and the blit operation that sets up each copy. */
#include "GUX_internal.h"
#include "video/GUX_blit.h"
#include "video/GUX_pixels_c.h"

#include <atomic>

/* ---- CPU features for table matching ---- */

static constexpr Uint32 kFeaturesUnset = 0xFFFFFFFFu;
// Starts at the all-ones sentinel, so the first call can tell "not computed yet" from a real mask
// of 0.
static std::atomic<Uint32> blit_cpu_features{ kFeaturesUnset };

// The override replaces the detected bits instead of adding to them: "8" yields SSE2 alone,
// whatever the CPU reports. Text that doesn't parse as a decimal number falls back to detection.
Uint32 GUX_GetBlitCPUFeatures(void)
{
    Uint32 features = blit_cpu_features.load(std::memory_order_acquire);
    if (features != kFeaturesUnset) {
        return features;
    }
    /* Racing first callers compute the same value, so a plain store is enough. */
    const char *override_text = GUX_getenv("GUX_BLIT_CPU_FEATURES");
    unsigned int parsed = 0;
    if (override_text && GUX_sscanf(override_text, "%u", &parsed) == 1) {
        features = parsed;
    } else {
        features = 0;
        if (GUX_HasMMX()) {
            features |= GUX_BLITCPU_MMX;
        }
        if (GUX_Has3DNow()) {
            features |= GUX_BLITCPU_3DNOW;
        }
        if (GUX_HasSSE()) {
            features |= GUX_BLITCPU_SSE;
        }
        if (GUX_HasSSE2()) {
            features |= GUX_BLITCPU_SSE2;
        }
        if (GUX_HasAltiVec()) {
            features |= GUX_BLITCPU_ALTIVEC;
        }
        if (GUX_HasAVX2()) {
            features |= GUX_BLITCPU_AVX2;
        }
    }
    /* An override of all ones would read as "unset" again; it asks for every feature. */
    if (features == kFeaturesUnset) {
        // Dropping only the top bit keeps every defined feature bit set while differing from the
        // sentinel, so later calls hit the cache.
        features = 0x7FFFFFFFu;
    }
    blit_cpu_features.store(features, std::memory_order_release);
    return features;
}

// The first fitting entry wins, so specific or faster entries must come before general ones in the
// table. The list ends at the entry with a null func.
GUX_BlitFunc GUX_FindBlitFunc(const GUX_BlitFuncEntry *table, Uint32 src_format, Uint32 dst_format, int flags, Uint32 cpu)
{
    static constexpr int kGroups[] = {
        GUX_BLITFLAG_MODULATE_MASK, GUX_BLITFLAG_BLEND_MASK, GUX_BLITFLAG_COLORKEY, GUX_BLITFLAG_NEAREST,
    };
    for (const GUX_BlitFuncEntry *e = table; e->func; ++e) {
        if (e->src_format != src_format || e->dst_format != dst_format) {
            continue;
        }
        bool fits = true;
        for (int group : kGroups) {
            // An entry may support more than is asked, never less. Flags 0x11 (modulate colour,
            // blend) fit an entry with 0x13, but not one with 0x21, because 0x10 is left over.
            // Bits outside the four groups are ignored.
            if ((flags & group) & ~(e->flags & group)) {
                fits = false;
                break;
            }
        }
        // Every feature the entry needs must be in the mask; an entry with GUX_BLITCPU_ANY needs
        // none and passes on any CPU.
        if (fits && ((Uint32)e->cpu & cpu) == (Uint32)e->cpu) {
            return e->func;
        }
    }
    return nullptr;
}

/* ---- Selection ---- */

int GUX_CalculateBlit(GUX_Surface *surface)
{
    GUX_BlitMap *map = surface->map;
    GUX_Surface *dst = map->dst;

    if (dst->format->BitsPerPixel < 8) {
        GUX_InvalidateMap(map);
        return GUX_SetError("Blit combination not supported");
    }
    // While encoded, map->data holds the encoded pixels, so they must be decoded before a routine
    // pointer is stored in that field below.
    if (surface->flags & GUX_SURFACE_RLE) {
        GUX_UnRLESurface(surface, 1);
    }

    map->blit = GUX_SoftBlit;
    map->info.src_fmt = surface->format;
    map->info.src_pitch = surface->pitch;
    map->info.dst_fmt = dst->format;
    map->info.dst_pitch = dst->pitch;

    // This must follow the defaults above: a successful encode replaces map->blit and owns
    // map->data, hence the early return. A failed one falls through to the ordinary selection.
    if ((map->info.flags & GUX_BLITFLAG_RLE_DESIRED) && GUX_RLESurface(surface) == 0) {
        return 0;
    }

    const GUX_PixelFormat *sf = surface->format;
    const GUX_PixelFormat *df = dst->format;
    // Without the RLE bits, a surface whose encoding was refused can still match the plain copy
    // and the families' exact flag tests.
    const int flags = map->info.flags & ~GUX_BLITFLAG_RLE_MASK;
    GUX_BlitFunc blit = nullptr;

    if (map->identity && flags == 0) {
        blit = GUX_BlitCopy;
    } else {
        // Losses index GUX_expand_byte, which has entries 0 to 8 only.
        if (sf->Rloss > 8 || sf->Gloss > 8 || sf->Bloss > 8 || sf->Aloss > 8 ||
            df->Rloss > 8 || df->Gloss > 8 || df->Bloss > 8 || df->Aloss > 8) {
            GUX_InvalidateMap(map);
            return GUX_SetError("Blit combination not supported");
        }
        const bool src_indexed = GUX_ISPIXELFORMAT_INDEXED(sf->format);
        if (sf->BitsPerPixel < 8 && src_indexed) {
            blit = GUX_CalculateBlit0(surface);
        } else if (sf->BytesPerPixel == 1 && src_indexed) {
            // Indexed sources are tested before the blend flag, so a blended 8-bit indexed source
            // comes here and not to the A family.
            blit = GUX_CalculateBlit1(surface);
        } else if (flags & GUX_BLITFLAG_BLEND) {
            // Only BLEND leads here; ADD and MOD go to the N chooser and, if it declines, to the
            // generated table.
            blit = GUX_CalculateBlitA(surface);
        } else {
            blit = GUX_CalculateBlitN(surface);
        }
        if (!blit) {
            blit = GUX_FindBlitFunc(GUX_GeneratedBlitFuncTable, sf->format, df->format, flags,
                                    GUX_GetBlitCPUFeatures());
        }
        if (!blit) {
            const bool general = !GUX_ISPIXELFORMAT_INDEXED(sf->format) && !GUX_ISPIXELFORMAT_FOURCC(sf->format) &&
                                 !GUX_ISPIXELFORMAT_INDEXED(df->format) && !GUX_ISPIXELFORMAT_FOURCC(df->format);
            if (general) {
                blit = GUX_Blit_Slow;
            }
        }
    }
    // GUX_SoftBlit casts this back to a GUX_BlitFunc, so it may run only while the field holds a
    // routine.
    map->data = (void *)blit;
    if (!blit) {
        GUX_InvalidateMap(map);
        return GUX_SetError("Blit combination not supported");
    }
    return 0;
}

/* ---- The blit operation ---- */

int GUXCALL GUX_SoftBlit(GUX_Surface *src, GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect)
{
    int okay = 1;
    /* Released in the reverse order of declaration: the destination first. */
    GUX_SurfaceLock src_lock, dst_lock;
    if (!dst_lock.Lock(dst, (dst->flags & GUX_SURFACE_RLE) != 0)) {
        okay = 0;
    }
    // Tried even if the destination lock failed; each guard releases only a lock it obtained.
    if (!src_lock.Lock(src, (src->flags & GUX_SURFACE_RLE) != 0)) {
        okay = 0;
    }

    if (okay && !GUX_RectEmpty(srcrect)) {
        GUX_BlitMap *map = src->map;
        GUX_BlitInfo *info = &map->info;
        const GUX_BlitFunc routine = (GUX_BlitFunc)map->data;
        const int sbpp = src->format->BytesPerPixel;
        const int dbpp = dst->format->BytesPerPixel;
        /* Offsets in 64 bits: rows times pitch exceed an int on large surfaces. */
        const int sbits = src->format->BitsPerPixel;
        if (sbits < 8) {
            /* Packed pixels: the row's first byte and the bit within it, so that a source x
               that is not a multiple of the pixels per byte starts at the right pixel and
               the row is never read past its end. */
            const Sint64 bit = (Sint64)srcrect->x * sbits;
            // For a 1-bit source with x = 13, the start is byte 1 of the row (13 / 8) and bit 5
            // (13 % 8).
            info->src = (Uint8 *)src->pixels + (ptrdiff_t)((Sint64)srcrect->y * src->pitch + bit / 8);
            info->src_bit = (int)(bit % 8);
        } else {
            info->src = (Uint8 *)src->pixels + (ptrdiff_t)((Sint64)srcrect->y * src->pitch + (Sint64)srcrect->x * sbpp);
            info->src_bit = 0;
        }
        info->src_w = srcrect->w;
        info->src_h = srcrect->h;
        info->src_pitch = src->pitch;
        // Bytes from the end of one copied row to the start of the next: pitch 400 with 90 pixels
        // of 4 bytes leaves 40.
        info->src_skip = info->src_pitch - info->src_w * sbpp;
        info->dst = (Uint8 *)dst->pixels + (ptrdiff_t)((Sint64)dstrect->y * dst->pitch + (Sint64)dstrect->x * dbpp);
        info->dst_w = dstrect->w;
        info->dst_h = dstrect->h;
        info->dst_pitch = dst->pitch;
        info->dst_skip = info->dst_pitch - info->dst_w * dbpp;
        if (routine && info->dst_w > 0 && info->dst_h > 0) {
            routine(info);
        }
    }
    // Only a failed lock gives -1; an empty rectangle draws nothing and still succeeds.
    return okay ? 0 : -1;
}
