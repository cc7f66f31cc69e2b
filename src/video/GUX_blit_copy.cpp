/* GUX_blit_copy.cpp: the identity copy: rows moved as bytes, overlap-safe, with wide aligned paths. */
#include "GUX_internal.h"
#include "video/GUX_blit.h"

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#define GUX_BLITCOPY_SSE 1
#endif

#ifdef GUX_BLITCOPY_SSE
__attribute__((target("sse"))) static void CopyRowsSSE(Uint8 *dst, int dst_pitch, const Uint8 *src, int src_pitch, int w, int h)
{
    while (h--) {
        const Uint8 *s = src;
        Uint8 *d = dst;
        int n = w;
        for (; n >= 64; n -= 64, s += 64, d += 64) {
            const __m128 a = _mm_load_ps((const float *)(s + 0));
            const __m128 b = _mm_load_ps((const float *)(s + 16));
            const __m128 c = _mm_load_ps((const float *)(s + 32));
            const __m128 e = _mm_load_ps((const float *)(s + 48));
            _mm_store_ps((float *)(d + 0), a);
            _mm_store_ps((float *)(d + 16), b);
            _mm_store_ps((float *)(d + 32), c);
            _mm_store_ps((float *)(d + 48), e);
        }
        if (n) {
            GUX_memcpy(d, s, (size_t)n);
        }
        src += src_pitch;
        dst += dst_pitch;
    }
}
#endif

/* 64-byte blocks of 8-byte moves; only taken when both pitches keep rows 8-byte aligned
   relative to each other. */
static void CopyRows8(Uint8 *dst, int dst_pitch, const Uint8 *src, int src_pitch, int w, int h)
{
    while (h--) {
        const Uint8 *s = src;
        Uint8 *d = dst;
        int n = w;
        for (; n >= 64; n -= 64, s += 64, d += 64) {
            Uint64 block[8];
            __builtin_memcpy(block, s, 64);
            __builtin_memcpy(d, block, 64);
        }
        if (n) {
            GUX_memcpy(d, s, (size_t)n);
        }
        src += src_pitch;
        dst += dst_pitch;
    }
}

void GUXCALL GUX_BlitCopy(GUX_BlitInfo *info)
{
    const int w = info->dst_w * info->dst_fmt->BytesPerPixel;
    int h = info->dst_h;
    Uint8 *src = info->src;
    Uint8 *dst = info->dst;
    const int srcskip = info->src_pitch;
    const int dstskip = info->dst_pitch;

    /* Overlap is judged on whole pitches: a self-blit shifted by a pixel within a row
       overlaps too. */
    bool overlap;
    if (src < dst) {
        overlap = (dst < src + (ptrdiff_t)h * srcskip);
    } else {
        overlap = (src < dst + (ptrdiff_t)h * dstskip);
    }
    if (overlap) {
        /* Both directions move rows with memmove: within a row the ranges may overlap
           either way, whichever order the rows go in. */
        if (dst < src) {
            while (h--) {
                GUX_memmove(dst, src, (size_t)w);
                src += srcskip;
                dst += dstskip;
            }
        } else {
            src += (ptrdiff_t)(h - 1) * srcskip;
            dst += (ptrdiff_t)(h - 1) * dstskip;
            while (h--) {
                GUX_memmove(dst, src, (size_t)w);
                src -= srcskip;
                dst -= dstskip;
            }
        }
        return;
    }

#ifdef GUX_BLITCOPY_SSE
    if (GUX_HasSSE() && !((uintptr_t)src & 15) && !((uintptr_t)dst & 15) && !(srcskip & 15) && !(dstskip & 15)) {
        CopyRowsSSE(dst, dstskip, src, srcskip, w, h);
        return;
    }
#endif
    if (GUX_HasMMX() && !(srcskip & 7) && !(dstskip & 7)) {
        CopyRows8(dst, dstskip, src, srcskip, w, h);
        return;
    }
    while (h--) {
        GUX_memcpy(dst, src, (size_t)w);
        src += srcskip;
        dst += dstskip;
    }
}
