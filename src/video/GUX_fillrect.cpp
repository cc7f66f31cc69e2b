/* GUX_fillrect.cpp: rectangle fills of 1- to 4-byte pixels, with aligned non-temporal SSE stores where the CPU has them. */
#include "GUX_internal.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
// Fills one rectangle or a list of them with a raw pixel value. GUX_FillRect clips the rectangle,
// finds its first byte, spreads the colour of 1- and 2-byte pixels over 32 bits and picks one
// filler by pixel size. On x86 builds the SSE filler handles 1-, 2- and 4-byte pixels if the CPU
// has SSE; the scalar fillers do the rest. The fillers check nothing themselves and rely on a
// width and height that aren't negative.
#define GUX_FILLRECT_SSE 1
#endif

// Sizes other than 1 and 2 write 4 bytes, so 3-byte pixels must not come here. memcpy keeps stores
// to unaligned addresses well defined.
static inline void StorePixel(Uint8 *p, Uint32 color, int bpp)
{
    switch (bpp) {
    case 1:
        *p = (Uint8)color;
        break;
    case 2: {
        const Uint16 v = (Uint16)color;
        __builtin_memcpy(p, &v, 2);
        break;
    }
    default:
        __builtin_memcpy(p, &color, 4);
        break;
    }
}

#ifdef GUX_FILLRECT_SSE
/* One SSE filler for all three pixel sizes. color is the pixel replicated into 32 bits.
   The prologue stores single pixels until the address is 16-byte aligned and takes them off
   the count; a row whose start is not a multiple of the pixel size never aligns (caller
   memory), and then the blocks use unaligned stores. */
template <int Bpp>
__attribute__((target("sse"))) static void FillRectSSE(Uint8 *pixels, int pitch, Uint32 color, int w, int h)
{
    union {
        Uint32 u[4];
        __m128 v;
    } fill;
    fill.u[0] = fill.u[1] = fill.u[2] = fill.u[3] = color;
    const __m128 c128 = fill.v;
    bool streamed = false;

    while (h--) {
        Uint8 *p = pixels;
        int n = w * Bpp;
        // A row under 64 bytes holds no full block, so it goes straight to the tail.
        if (n > 63) {
            if (Bpp == 1) {
                // Bytes up to the next 16-byte boundary: an address ending in 13 gives 3. The
                // outer & 15 turns 16 into 0 when p is already aligned.
                const int adjust = (int)((16 - ((uintptr_t)p & 15)) & 15);
                GUX_memset(p, (int)(color & 0xFF), (size_t)adjust);
                p += adjust;
                n -= adjust;
            } else if (((uintptr_t)p % Bpp) == 0) {
                // With 4-byte pixels, w = 20 and an address 12 past a boundary, one pixel aligns
                // p; the 76 bytes left make one block and a tail of three pixels.
                while (((uintptr_t)p & 15) && n >= Bpp) {
                    StorePixel(p, color, Bpp);
                    p += Bpp;
                    n -= Bpp;
                }
            }
            // Tested for each row, because a pitch that isn't a multiple of 16 shifts the
            // alignment, and _mm_stream_ps faults on an unaligned address.
            const bool aligned = ((uintptr_t)p & 15) == 0;
            for (int blocks = n / 64; blocks--; p += 64) {
                if (aligned) {
                    _mm_stream_ps((float *)(p + 0), c128);
                    _mm_stream_ps((float *)(p + 16), c128);
                    _mm_stream_ps((float *)(p + 32), c128);
                    _mm_stream_ps((float *)(p + 48), c128);
                    streamed = true;
                } else {
                    _mm_storeu_ps((float *)(p + 0), c128);
                    _mm_storeu_ps((float *)(p + 16), c128);
                    _mm_storeu_ps((float *)(p + 32), c128);
                    _mm_storeu_ps((float *)(p + 48), c128);
                }
            }
            n &= 63;
        }
        /* The 64-byte blocks keep the phase of the pattern, so the tail continues it. */
        if (Bpp == 1) {
            GUX_memset(p, (int)(color & 0xFF), (size_t)n);
        } else {
            for (; n >= Bpp; n -= Bpp, p += Bpp) {
                StorePixel(p, color, Bpp);
            }
        }
        pixels += pitch;
    }
    // Non-temporal stores are weakly ordered; the fence puts them ahead of any store made after
    // the fill.
    if (streamed) {
        _mm_sfence();
    }
}
#endif

static void FillRect1(Uint8 *pixels, int pitch, Uint32 color, int w, int h)
{
    while (h--) {
        GUX_memset(pixels, (int)(color & 0xFF), (size_t)w);
        pixels += pitch;
    }
}

static void FillRect2(Uint8 *pixels, int pitch, Uint32 color, int w, int h)
{
    while (h--) {
        Uint8 *p = pixels;
        int n = w;
        // One pixel brings p to a 4-byte boundary; pairs follow, and an odd last pixel is stored
        // alone.
        if (((uintptr_t)p & 3) == 2 && n) {
            StorePixel(p, color, 2);
            p += 2;
            --n;
        }
        for (; n >= 2; n -= 2, p += 4) {
            __builtin_memcpy(p, &color, 4);
        }
        if (n) {
            StorePixel(p, color, 2);
        }
        pixels += pitch;
    }
}

static void FillRect3(Uint8 *pixels, int pitch, Uint32 color, int w, int h)
{
    // The lowest byte goes first: 0x112233 is stored as 33 22 11.
    const Uint8 b0 = (Uint8)(color & 0xFF), b1 = (Uint8)((color >> 8) & 0xFF), b2 = (Uint8)((color >> 16) & 0xFF);
    while (h--) {
        Uint8 *p = pixels;
        for (int n = w; n--; p += 3) {
            p[0] = b0;
            p[1] = b1;
            p[2] = b2;
        }
        pixels += pitch;
    }
}

static void FillRect4(Uint8 *pixels, int pitch, Uint32 color, int w, int h)
{
    while (h--) {
        Uint8 *p = pixels;
        for (int n = w; n--; p += 4) {
            __builtin_memcpy(p, &color, 4);
        }
        pixels += pitch;
    }
}

int GUX_FillRect(GUX_Surface *dst, const GUX_Rect *rect, Uint32 color)
{
    if (!dst) {
        return GUX_SetError("Passed NULL destination surface");
    }
    if (dst->format->BitsPerPixel < 8) {
        return GUX_SetError("GUX_FillRect(): Unsupported surface format");
    }
    GUX_Rect clipped;
    if (rect) {
        // Nothing left after clipping counts as success, even on a surface whose pixels are null.
        if (!GUX_IntersectRect(rect, &dst->clip_rect, &clipped)) {
            return 0;
        }
    } else {
        clipped = dst->clip_rect;
        if (GUX_RectEmpty(&clipped)) {
            return 0;
        }
    }
    if (!dst->pixels) {
        return GUX_SetError("GUX_FillRect(): You must lock the surface");
    }

    const int bpp = dst->format->BytesPerPixel;
    // Computed in 64 bits so that y * pitch can't overflow an int. The fill relies on clip_rect
    // lying inside the pixel buffer.
    Uint8 *pixels = (Uint8 *)dst->pixels + (ptrdiff_t)((Sint64)clipped.y * dst->pitch + (Sint64)clipped.x * bpp);
    const int w = clipped.w, h = clipped.h, pitch = dst->pitch;
    switch (bpp) {
    case 1:
        color |= (color & 0xFF) << 8;
        color |= (color & 0xFFFF) << 16;
#ifdef GUX_FILLRECT_SSE
        if (GUX_HasSSE()) {
            FillRectSSE<1>(pixels, pitch, color, w, h);
            break;
        }
#endif
        FillRect1(pixels, pitch, color, w, h);
        break;
    case 2:
        // 0x1234 becomes 0x12341234, so a 4-byte store writes two pixels.
        color = (color & 0xFFFF) | ((color & 0xFFFF) << 16);
#ifdef GUX_FILLRECT_SSE
        if (GUX_HasSSE()) {
            FillRectSSE<2>(pixels, pitch, color, w, h);
            break;
        }
#endif
        FillRect2(pixels, pitch, color, w, h);
        break;
    case 3:
        FillRect3(pixels, pitch, color, w, h);
        break;
    default:
#ifdef GUX_FILLRECT_SSE
        if (GUX_HasSSE()) {
            FillRectSSE<4>(pixels, pitch, color, w, h);
            break;
        }
#endif
        FillRect4(pixels, pitch, color, w, h);
        break;
    }
    return 0;
}

int GUX_FillRects(GUX_Surface *dst, const GUX_Rect *rects, int count, Uint32 color)
{
    if (!rects) {
        return GUX_SetError("GUX_FillRects() passed NULL rects");
    }
    int status = 0;
    // A failure doesn't stop the remaining rectangles; the results are added up. A count of 0 or
    // less returns 0.
    for (int i = 0; i < count; ++i) {
        status += GUX_FillRect(dst, &rects[i], color);
    }
    return status;
}
