/* GUX_blit.h: the blit mapping, the parameters of one copy, routine selection and the pixel access every blitter shares. */
#ifndef GUX_blit_h_
#define GUX_blit_h_

#include "GUX_internal.h"

/* Blit flags, kept in GUX_BlitInfo.flags. The three blend bits exclude each other. */
#define GUX_BLITFLAG_MODULATE_COLOR 0x00000001
#define GUX_BLITFLAG_MODULATE_ALPHA 0x00000002
#define GUX_BLITFLAG_BLEND 0x00000010
#define GUX_BLITFLAG_ADD 0x00000020
#define GUX_BLITFLAG_MOD 0x00000040
#define GUX_BLITFLAG_COLORKEY 0x00000100
#define GUX_BLITFLAG_NEAREST 0x00000200
#define GUX_BLITFLAG_RLE_DESIRED 0x00001000
#define GUX_BLITFLAG_RLE_COLORKEY 0x00002000
#define GUX_BLITFLAG_RLE_ALPHAKEY 0x00004000
#define GUX_BLITFLAG_RLE_MASK (GUX_BLITFLAG_RLE_DESIRED | GUX_BLITFLAG_RLE_COLORKEY | GUX_BLITFLAG_RLE_ALPHAKEY)
#define GUX_BLITFLAG_MODULATE_MASK (GUX_BLITFLAG_MODULATE_COLOR | GUX_BLITFLAG_MODULATE_ALPHA)
#define GUX_BLITFLAG_BLEND_MASK (GUX_BLITFLAG_BLEND | GUX_BLITFLAG_ADD | GUX_BLITFLAG_MOD)

/* CPU feature bits a table entry may require. */
#define GUX_BLITCPU_ANY 0x00
#define GUX_BLITCPU_MMX 0x01
#define GUX_BLITCPU_3DNOW 0x02
#define GUX_BLITCPU_SSE 0x04
#define GUX_BLITCPU_SSE2 0x08
#define GUX_BLITCPU_ALTIVEC 0x10
/* No table entry needs this one; the specialised routines take their widest paths with it,
   and the override can leave it out to exercise the SSE2 ones. */
#define GUX_BLITCPU_AVX2 0x20

typedef struct GUX_BlitInfo
{
    Uint8 *src;
    int src_w, src_h;
    int src_pitch;
    int src_skip;
    Uint8 *dst;
    int dst_w, dst_h;
    int dst_pitch;
    int dst_skip;
    GUX_PixelFormat *src_fmt;
    GUX_PixelFormat *dst_fmt;
    Uint8 *table;
    int flags;
    Uint32 colorkey;
    Uint8 r, g, b, a;
    /* Sub-byte sources: the bit of the first source byte where each row starts (src points
       at the byte holding the rectangle's first pixel). */
    int src_bit;
} GUX_BlitInfo;

typedef void (GUXCALL *GUX_BlitFunc)(GUX_BlitInfo *info);

typedef struct GUX_BlitFuncEntry
{
    Uint32 src_format;
    Uint32 dst_format;
    int flags;
    int cpu;
    GUX_BlitFunc func;
} GUX_BlitFuncEntry;

struct GUX_BlitMap
{
    /* Holds a reference while the mapping is valid; null when it is not. */
    GUX_Surface *dst;
    int identity;
    GUX_blit blit;
    /* The per-pixel routine; while the source is run-length encoded, the encoded data. */
    void *data;
    GUX_BlitInfo info;
    Uint32 dst_palette_version;
    Uint32 src_palette_version;
};

/* Mapping life cycle. */
GUX_BlitMap *GUX_AllocBlitMap(void);
void GUX_InvalidateMap(GUX_BlitMap *map);
void GUX_FreeBlitMap(GUX_BlitMap *map);
int GUX_MapSurface(GUX_Surface *src, GUX_Surface *dst);
int GUX_CalculateBlit(GUX_Surface *surface);
int GUXCALL GUX_SoftBlit(GUX_Surface *src, GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect);

/* The feature bits table entries are matched against ("GUX_BLIT_CPU_FEATURES" overrides
   the detected ones); computed once per process. */
Uint32 GUX_GetBlitCPUFeatures(void);

/* General routines. */
void GUXCALL GUX_BlitCopy(GUX_BlitInfo *info);
void GUXCALL GUX_Blit_Slow(GUX_BlitInfo *info);
extern const GUX_BlitFuncEntry GUX_GeneratedBlitFuncTable[];
/* The first entry of table (ending with a null func) that handles the pair and flags. */
GUX_BlitFunc GUX_FindBlitFunc(const GUX_BlitFuncEntry *table, Uint32 src_format, Uint32 dst_format, int flags, Uint32 cpu);

/* The specialised families, tried before the generated table: 1-bit and 8-bit indexed
   sources (GUX_blit_0.cpp, GUX_blit_1.cpp), blending (GUX_blit_A.cpp) and plain or keyed
   conversions (GUX_blit_N.cpp). Each returns null when it has no routine for the mapping. */
GUX_BlitFunc GUX_CalculateBlit0(GUX_Surface *surface);
GUX_BlitFunc GUX_CalculateBlit1(GUX_Surface *surface);
GUX_BlitFunc GUX_CalculateBlitA(GUX_Surface *surface);
GUX_BlitFunc GUX_CalculateBlitN(GUX_Surface *surface);
/* A surface held locked for the duration of a blit: Lock() locks it when needed is true
   (false when that lock fails), and it is unlocked when the guard goes, or by Unlock(). */
struct GUX_SurfaceLock
{
    GUX_Surface *surface = nullptr;
    bool Lock(GUX_Surface *s, bool needed)
    {
        if (needed) {
            if (GUX_LockSurface(s) < 0) {
                return false;
            }
            surface = s;
        }
        return true;
    }
    void Unlock()
    {
        if (surface) {
            GUX_UnlockSurface(surface);
            surface = nullptr;
        }
    }
    ~GUX_SurfaceLock() { Unlock(); }
};

/* Whether the packed-pixel choosers (A and N) handle a pair: pixels of 1 to 4 bytes, no
   FourCC format, a destination of at least 8 bits. */
GUX_INLINE bool GUX_BlitPackedPair(const GUX_PixelFormat *sf, const GUX_PixelFormat *df)
{
    const int sbpp = sf->BytesPerPixel, dbpp = df->BytesPerPixel;
    return df->BitsPerPixel >= 8 && sbpp >= 1 && sbpp <= 4 && dbpp >= 1 && dbpp <= 4 &&
           !GUX_ISPIXELFORMAT_FOURCC(sf->format) && !GUX_ISPIXELFORMAT_FOURCC(df->format);
}
/* Run-length encoding (GUX_RLEaccel.cpp): 0 when the surface was encoded (and its
   mapping's blit replaced), -1 when not. */
int GUX_RLESurface(GUX_Surface *surface);
/* Back to plain pixels (recode non-zero) or drop the encoded form (recode 0). */
void GUX_UnRLESurface(GUX_Surface *surface, int recode);
/* YUV conversion (GUX_yuv.cpp). */
int GUX_ConvertPixels_YUV_to_YUV(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch);
int GUX_ConvertPixels_YUV_to_RGB(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch);
int GUX_ConvertPixels_RGB_to_YUV(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch);

/* ---- Pixel access shared by the general routines ----
   Caller memory (GUX_CreateRGBSurfaceFrom, GUX_ConvertPixels) need not be aligned, so
   multi-byte pixels are moved with memcpy, which compiles to a plain load or store. */

/* The expansion tables of the pixel code, indexed [loss][value]. */
extern const Uint8 *const GUX_expand_byte[9];

/* The per-pixel helpers below sit in the innermost loops: always inline them, or the
   loops cannot be vectorised. */
#define GUX_BLIT_INLINE inline __attribute__((always_inline))

/* One pixel of Bpp bytes as a value (3-byte pixels little-endian, like in memory). */
template <int Bpp>
GUX_BLIT_INLINE Uint32 GUX_LoadPixel(const Uint8 *p)
{
    if constexpr (Bpp == 1) {
        return *p;
    } else if constexpr (Bpp == 2) {
        Uint16 v;
        __builtin_memcpy(&v, p, 2);
        return v;
    } else if constexpr (Bpp == 3) {
        return (Uint32)p[0] | ((Uint32)p[1] << 8) | ((Uint32)p[2] << 16);
    } else {
        Uint32 v;
        __builtin_memcpy(&v, p, 4);
        return v;
    }
}

template <int Bpp>
GUX_BLIT_INLINE void GUX_StorePixel(Uint8 *p, Uint32 v)
{
    if constexpr (Bpp == 1) {
        *p = (Uint8)v;
    } else if constexpr (Bpp == 2) {
        const Uint16 w = (Uint16)v;
        __builtin_memcpy(p, &w, 2);
    } else if constexpr (Bpp == 3) {
        p[0] = (Uint8)v;
        p[1] = (Uint8)(v >> 8);
        p[2] = (Uint8)(v >> 16);
    } else {
        __builtin_memcpy(p, &v, 4);
    }
}

/* Rows of a blit: calls row(src, dst, width) for each. */
template <typename Row>
GUX_BLIT_INLINE void GUX_ForEachRow(GUX_BlitInfo *info, Row &&row)
{
    const Uint8 *src = info->src;
    Uint8 *dst = info->dst;
    for (int y = 0; y < info->dst_h; ++y, src += info->src_pitch, dst += info->dst_pitch) {
        row(src, dst, info->dst_w);
    }
}

GUX_INLINE Uint32 GUX_ReadPixelValue(const Uint8 *p, int bpp)
{
    switch (bpp) {
    case 1:
        return GUX_LoadPixel<1>(p);
    case 2:
        return GUX_LoadPixel<2>(p);
    case 3:
        return GUX_LoadPixel<3>(p);
    default:
        return GUX_LoadPixel<4>(p);
    }
}

/* Channels of a 3-byte pixel sit at byte offset shift / 8, in little-endian memory order. */
GUX_INLINE void GUX_ReadRGBA(const Uint8 *p, const GUX_PixelFormat *fmt, bool with_alpha,
                             Uint32 &pixel, unsigned &r, unsigned &g, unsigned &b, unsigned &a)
{
    if (fmt->BytesPerPixel == 3) {
        r = p[fmt->Rshift / 8];
        g = p[fmt->Gshift / 8];
        b = p[fmt->Bshift / 8];
        a = 255;
        pixel = (r << fmt->Rshift) | (g << fmt->Gshift) | (b << fmt->Bshift);
        return;
    }
    pixel = GUX_ReadPixelValue(p, fmt->BytesPerPixel);
    r = GUX_expand_byte[fmt->Rloss][(pixel & fmt->Rmask) >> fmt->Rshift];
    g = GUX_expand_byte[fmt->Gloss][(pixel & fmt->Gmask) >> fmt->Gshift];
    b = GUX_expand_byte[fmt->Bloss][(pixel & fmt->Bmask) >> fmt->Bshift];
    a = with_alpha ? GUX_expand_byte[fmt->Aloss][(pixel & fmt->Amask) >> fmt->Ashift] : 255;
}

GUX_INLINE void GUX_WriteRGBA(Uint8 *p, const GUX_PixelFormat *fmt, bool with_alpha,
                              unsigned r, unsigned g, unsigned b, unsigned a)
{
    if (fmt->BytesPerPixel == 3) {
        p[fmt->Rshift / 8] = (Uint8)r;
        p[fmt->Gshift / 8] = (Uint8)g;
        p[fmt->Bshift / 8] = (Uint8)b;
        return;
    }
    Uint32 pixel = ((r >> fmt->Rloss) << fmt->Rshift) | ((g >> fmt->Gloss) << fmt->Gshift) |
                   ((b >> fmt->Bloss) << fmt->Bshift);
    if (with_alpha) {
        pixel |= (a >> fmt->Aloss) << fmt->Ashift;
    }
    switch (fmt->BytesPerPixel) {
    case 1:
        GUX_StorePixel<1>(p, pixel);
        break;
    case 2:
        GUX_StorePixel<2>(p, pixel);
        break;
    default:
        GUX_StorePixel<4>(p, pixel);
        break;
    }
}

/* The colour arithmetic of one pixel for every flag combination: modulation, then the
   premultiply of BLEND and ADD, then the blend itself. Flags is a compile-time set so the
   generated routines carry only the steps they need; Blit_Slow reaches the same template
   through GUX_BlendPixel, so their results agree bit for bit. s and d hold R, G, B, A; d
   receives the result. */
/* The modulation of one blit, copied out of the GUX_BlitInfo so that pixel stores (through
   byte pointers, which may alias anything) do not force it to be reloaded per pixel. */
struct GUX_Modulation
{
    unsigned r, g, b, a;
};

inline GUX_Modulation GUX_GetModulation(const GUX_BlitInfo *info)
{
    return GUX_Modulation{ info->r, info->g, info->b, info->a };
}

/* x / 255 for 0 <= x <= 65534 (every product of two channel values), without a division:
   exact over that whole range, and it vectorises in 16-bit lanes. */
GUX_BLIT_INLINE unsigned GUX_Div255(unsigned x)
{
    return (x + 1 + (x >> 8)) >> 8;
}

/* d + floor((s - d) * a / 256) for red and blue, and for green, of 32-bit pixels with
   8-bit channels at bits 0, 8 and 16, in one register each. */
GUX_BLIT_INLINE Uint32 GUX_Mix888(Uint32 s, Uint32 d, Uint32 a)
{
    const Uint32 drb = d & 0xFF00FF, dg = d & 0xFF00;
    const Uint32 rb = (drb + ((((s & 0xFF00FF) - drb) * a) >> 8)) & 0xFF00FF;
    const Uint32 g = (dg + ((((s & 0xFF00) - dg) * a) >> 8)) & 0xFF00;
    return rb | g;
}

template <int Flags>
GUX_BLIT_INLINE void GUX_BlendPixelT(const GUX_Modulation &m, unsigned s[4], unsigned d[4])
{
    if constexpr ((Flags & GUX_BLITFLAG_MODULATE_COLOR) != 0) {
        s[0] = GUX_Div255(s[0] * m.r);
        s[1] = GUX_Div255(s[1] * m.g);
        s[2] = GUX_Div255(s[2] * m.b);
    }
    if constexpr ((Flags & GUX_BLITFLAG_MODULATE_ALPHA) != 0) {
        s[3] = GUX_Div255(s[3] * m.a);
    }
    /* Premultiply when sA < 255; at 255 the product divides back to the same value, so
       doing it unconditionally gives the same result without a branch. */
    if constexpr ((Flags & (GUX_BLITFLAG_BLEND | GUX_BLITFLAG_ADD)) != 0) {
        s[0] = GUX_Div255(s[0] * s[3]);
        s[1] = GUX_Div255(s[1] * s[3]);
        s[2] = GUX_Div255(s[2] * s[3]);
    }
    constexpr int kBlend = Flags & GUX_BLITFLAG_BLEND_MASK;
    if constexpr (kBlend == 0) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = s[3];
    } else if constexpr (kBlend == GUX_BLITFLAG_BLEND) {
        const unsigned inv = 255 - s[3];
        d[0] = s[0] + GUX_Div255(inv * d[0]);
        d[1] = s[1] + GUX_Div255(inv * d[1]);
        d[2] = s[2] + GUX_Div255(inv * d[2]);
        d[3] = s[3] + GUX_Div255(inv * d[3]);
    } else if constexpr (kBlend == GUX_BLITFLAG_ADD) {
        d[0] = GUX_min(255u, s[0] + d[0]);
        d[1] = GUX_min(255u, s[1] + d[1]);
        d[2] = GUX_min(255u, s[2] + d[2]);
    } else if constexpr (kBlend == GUX_BLITFLAG_MOD) {
        d[0] = GUX_Div255(s[0] * d[0]);
        d[1] = GUX_Div255(s[1] * d[1]);
        d[2] = GUX_Div255(s[2] * d[2]);
    }
}

/* Calls f.template operator()<F>() with F the compile-time copy of the modulation and blend
   bits of flags. */
template <typename Fn>
inline void GUX_DispatchBlendFlags(int flags, Fn &&f)
{
    const int key = flags & (GUX_BLITFLAG_MODULATE_MASK | GUX_BLITFLAG_BLEND_MASK);
#define GUX_BLEND_CASES(M) \
    case (M): f.template operator()<(M)>(); break; \
    case (M) | GUX_BLITFLAG_BLEND: f.template operator()<(M) | GUX_BLITFLAG_BLEND>(); break; \
    case (M) | GUX_BLITFLAG_ADD: f.template operator()<(M) | GUX_BLITFLAG_ADD>(); break; \
    case (M) | GUX_BLITFLAG_MOD: f.template operator()<(M) | GUX_BLITFLAG_MOD>(); break;
    switch (key) {
        GUX_BLEND_CASES(0)
        GUX_BLEND_CASES(GUX_BLITFLAG_MODULATE_COLOR)
        GUX_BLEND_CASES(GUX_BLITFLAG_MODULATE_ALPHA)
        GUX_BLEND_CASES(GUX_BLITFLAG_MODULATE_COLOR | GUX_BLITFLAG_MODULATE_ALPHA)
    default:
        /* More than one blend bit: keep the modulation, blend as the lowest bit says. */
        if (key & GUX_BLITFLAG_BLEND) {
            GUX_DispatchBlendFlags((key & GUX_BLITFLAG_MODULATE_MASK) | GUX_BLITFLAG_BLEND, f);
        } else {
            GUX_DispatchBlendFlags((key & GUX_BLITFLAG_MODULATE_MASK) | GUX_BLITFLAG_ADD, f);
        }
        break;
    }
#undef GUX_BLEND_CASES
}

/* ---- Shared by the specialised families ---- */

/* The 3-3-2 index of a colour: what an 8-bit destination stores, through the mapping's
   translation table when it has one. */
GUX_BLIT_INLINE unsigned GUX_Index332(unsigned r, unsigned g, unsigned b)
{
    return (r & 0xE0) | ((g >> 5) << 2) | (b >> 6);
}

/* x / 255 truncated toward zero for |x| <= 65534. */
GUX_BLIT_INLINE int GUX_SignedDiv255(int x)
{
    return x >= 0 ? (int)GUX_Div255((unsigned)x) : -(int)GUX_Div255((unsigned)-x);
}

/* The blend of the specialised alpha routines: each colour channel d + (s - d) * A / 255
   (signed, truncated toward zero), alpha A + dA - A * dA / 255. */
GUX_BLIT_INLINE void GUX_BlendChannels(unsigned sr, unsigned sg, unsigned sb, unsigned A,
                                       unsigned &dr, unsigned &dg, unsigned &db, unsigned &da)
{
    dr = (unsigned)((int)dr + GUX_SignedDiv255(((int)sr - (int)dr) * (int)A));
    dg = (unsigned)((int)dg + GUX_SignedDiv255(((int)sg - (int)dg) * (int)A));
    db = (unsigned)((int)db + GUX_SignedDiv255(((int)sb - (int)db) * (int)A));
    da = A + da - GUX_Div255(A * da);
}

/* BLEND(s, A, d) on a destination pixel of any non-indexed format. */
GUX_BLIT_INLINE void GUX_BlendInto(Uint8 *d, const GUX_PixelFormat *df, unsigned sr, unsigned sg, unsigned sb, unsigned A)
{
    const bool dalpha = df->Amask != 0;
    Uint32 pixel;
    unsigned dr, dg, db, da;
    GUX_ReadRGBA(d, df, dalpha, pixel, dr, dg, db, da);
    GUX_BlendChannels(sr, sg, sb, A, dr, dg, db, da);
    GUX_WriteRGBA(d, df, dalpha, dr, dg, db, da);
}

/* Whether the routines may use SSE2 (the feature mask, so "GUX_BLIT_CPU_FEATURES" can force
   the plain paths). */
#if defined(__SSE2__)
#define GUX_BLIT_HAVE_SSE2 1
#endif
GUX_INLINE bool GUX_BlitUseSSE2(void)
{
#ifdef GUX_BLIT_HAVE_SSE2
    return (GUX_GetBlitCPUFeatures() & GUX_BLITCPU_SSE2) != 0;
#else
    return false;
#endif
}

#if defined(__i386__) || defined(__x86_64__)
#define GUX_BLIT_HAVE_AVX2 1
#endif
GUX_INLINE bool GUX_BlitUseAVX2(void)
{
#ifdef GUX_BLIT_HAVE_AVX2
    return (GUX_GetBlitCPUFeatures() & (GUX_BLITCPU_AVX2 | GUX_BLITCPU_SSE2)) == (GUX_BLITCPU_AVX2 | GUX_BLITCPU_SSE2) &&
           GUX_HasAVX2();
#else
    return false;
#endif
}

/* 16.16 step from a source extent to a destination extent, in 64 bits: extents of 32768 and
   more would shift past an int. */
GUX_INLINE Sint64 GUX_BlitStep(int src_extent, int dst_extent)
{
    return dst_extent > 0 ? ((Sint64)src_extent << 16) / dst_extent : 0;
}

#endif /* GUX_blit_h_ */
