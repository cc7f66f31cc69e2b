/* GUX_surface.h: software pixel surfaces: creation, blit settings, blits, fills, conversion, BMP files and window surfaces. */
#ifndef GUX_surface_h_
#define GUX_surface_h_

#include "GUX_stdinc.h"
#include "GUX_pixels.h"
#include "GUX_rect.h"
#include "GUX_blendmode.h"
#include "GUX_rwops.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The pixel memory belongs to the caller and is never freed by the library. */
#define GUX_SURFACE_PREALLOCATED 0x00000001
/* Run-length encoded: the pixels are only reachable between GUX_LockSurface and
   GUX_UnlockSurface. */
#define GUX_SURFACE_RLE 0x00000002
/* A window's surface, owned by the window: GUX_FreeSurface leaves it alone. */
#define GUX_SURFACE_DONTFREE 0x00000004

/* Short names for the flags above; surfaces always live in system memory. */
#define GUX_SWSURFACE 0
#define GUX_PREALLOC GUX_SURFACE_PREALLOCATED
#define GUX_RLEACCEL GUX_SURFACE_RLE
#define GUX_DONTFREE GUX_SURFACE_DONTFREE

/* Whether pixels must be locked before they are read or written directly. */
#define GUX_MUSTLOCK(S) ((((S)->flags) & GUX_SURFACE_RLE) != 0)

/* Holds a surface's blit settings and its cached mapping to the last destination. */
typedef struct GUX_BlitMap GUX_BlitMap;

typedef struct GUX_Surface
{
    Uint32 flags;
    /* Owned reference. */
    GUX_PixelFormat *format;
    int w, h;
    /* Bytes from one row to the next; a multiple of 4 for surfaces the library allocates. */
    int pitch;
    /* Null while the surface is run-length encoded and not locked, or has no area. */
    void *pixels;
    /* For the application; the library never touches it. */
    void *userdata;
    /* Lock depth; locks nest. */
    int locked;
    void *lock_data;
    /* Blits and fills into this surface are clipped to it. */
    GUX_Rect clip_rect;
    GUX_BlitMap *map;
    /* A blit mapping that targets this surface holds a reference, so a freed destination
       stays allocated until its last source is remapped or freed. */
    int refcount;
} GUX_Surface;

/* Rectangles are already clipped when this is called. */
typedef int (GUXCALL *GUX_blit)(struct GUX_Surface *src, GUX_Rect *srcrect, struct GUX_Surface *dst, GUX_Rect *dstrect);

/* Colour matrix for converting between YUV and RGB. */
typedef enum
{
    /* Full range. */
    GUX_YUV_CONVERSION_JPEG = 0,
    /* Video range. */
    GUX_YUV_CONVERSION_BT601 = 1,
    /* Video range. */
    GUX_YUV_CONVERSION_BT709 = 2,
    /* BT601 for images up to 576 rows high, BT709 above. */
    GUX_YUV_CONVERSION_AUTOMATIC = 3
} GUX_YUV_CONVERSION_MODE;

/* flags is not used. depth and the masks must name a known format exactly. */
extern GUX_DECLSPEC GUX_Surface * GUXCALL GUX_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 Rmask, Uint32 Gmask, Uint32 Bmask, Uint32 Amask);
/* flags and depth are not used: the format code says it all. */
extern GUX_DECLSPEC GUX_Surface * GUXCALL GUX_CreateRGBSurfaceWithFormat(Uint32 flags, int width, int height, int depth, Uint32 format);
/* Wraps the caller's memory, which must outlive the surface and is never freed by it. */
extern GUX_DECLSPEC GUX_Surface * GUXCALL GUX_CreateRGBSurfaceFrom(void *pixels, int width, int height, int depth, int pitch, Uint32 Rmask, Uint32 Gmask, Uint32 Bmask, Uint32 Amask);
extern GUX_DECLSPEC GUX_Surface * GUXCALL GUX_CreateRGBSurfaceWithFormatFrom(void *pixels, int width, int height, int depth, int pitch, Uint32 format);
extern GUX_DECLSPEC void GUXCALL GUX_FreeSurface(GUX_Surface *surface);

extern GUX_DECLSPEC int GUXCALL GUX_SetSurfacePalette(GUX_Surface *surface, GUX_Palette *palette);
extern GUX_DECLSPEC int GUXCALL GUX_LockSurface(GUX_Surface *surface);
extern GUX_DECLSPEC void GUXCALL GUX_UnlockSurface(GUX_Surface *surface);

/* Takes ownership of src (closes it before returning) when freesrc is non-zero, on
   success and on failure alike; freedst likewise. */
extern GUX_DECLSPEC GUX_Surface * GUXCALL GUX_LoadBMP_RW(GUX_RWops *src, int freesrc);
extern GUX_DECLSPEC int GUXCALL GUX_SaveBMP_RW(GUX_Surface *surface, GUX_RWops *dst, int freedst);
#define GUX_LoadBMP(file) GUX_LoadBMP_RW(GUX_RWFromFile(file, "rb"), 1)
#define GUX_SaveBMP(surface, file) GUX_SaveBMP_RW(surface, GUX_RWFromFile(file, "wb"), 1)

/* Encoding happens when the surface is next blitted. */
extern GUX_DECLSPEC int GUXCALL GUX_SetSurfaceRLE(GUX_Surface *surface, int flag);
/* flag non-zero enables the key; its bit GUX_RLEACCEL also asks for run-length encoding. */
extern GUX_DECLSPEC int GUXCALL GUX_SetColorKey(GUX_Surface *surface, int flag, Uint32 key);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasColorKey(GUX_Surface *surface);
extern GUX_DECLSPEC int GUXCALL GUX_GetColorKey(GUX_Surface *surface, Uint32 *key);
extern GUX_DECLSPEC int GUXCALL GUX_SetSurfaceColorMod(GUX_Surface *surface, Uint8 r, Uint8 g, Uint8 b);
extern GUX_DECLSPEC int GUXCALL GUX_GetSurfaceColorMod(GUX_Surface *surface, Uint8 *r, Uint8 *g, Uint8 *b);
extern GUX_DECLSPEC int GUXCALL GUX_SetSurfaceAlphaMod(GUX_Surface *surface, Uint8 alpha);
extern GUX_DECLSPEC int GUXCALL GUX_GetSurfaceAlphaMod(GUX_Surface *surface, Uint8 *alpha);
/* Only the named modes; custom modes are refused. */
extern GUX_DECLSPEC int GUXCALL GUX_SetSurfaceBlendMode(GUX_Surface *surface, GUX_BlendMode blendMode);
extern GUX_DECLSPEC int GUXCALL GUX_GetSurfaceBlendMode(GUX_Surface *surface, GUX_BlendMode *blendMode);
/* A null rect clips to the whole surface; GUX_FALSE when rect misses the surface. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_SetClipRect(GUX_Surface *surface, const GUX_Rect *rect);
extern GUX_DECLSPEC void GUXCALL GUX_GetClipRect(GUX_Surface *surface, GUX_Rect *rect);

/* The new surfaces belong to the caller. */
extern GUX_DECLSPEC GUX_Surface * GUXCALL GUX_DuplicateSurface(GUX_Surface *surface);
extern GUX_DECLSPEC GUX_Surface * GUXCALL GUX_ConvertSurface(GUX_Surface *surface, const GUX_PixelFormat *format, Uint32 flags);
extern GUX_DECLSPEC GUX_Surface * GUXCALL GUX_ConvertSurfaceFormat(GUX_Surface *surface, Uint32 pixel_format, Uint32 flags);
extern GUX_DECLSPEC int GUXCALL GUX_ConvertPixels(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch);

/* color is a pixel value of the surface's format, as GUX_MapRGB gives it. A null rect
   fills the clip rectangle. */
extern GUX_DECLSPEC int GUXCALL GUX_FillRect(GUX_Surface *dst, const GUX_Rect *rect, Uint32 color);
extern GUX_DECLSPEC int GUXCALL GUX_FillRects(GUX_Surface *dst, const GUX_Rect *rects, int count, Uint32 color);

/* Clips the rectangles and stores the rectangle actually written in dstrect (its w and
   h are ignored on entry). Neither surface may be locked. */
extern GUX_DECLSPEC int GUXCALL GUX_UpperBlit(GUX_Surface *src, const GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect);
#define GUX_BlitSurface GUX_UpperBlit
/* No clipping: the rectangles must already lie inside both surfaces. */
extern GUX_DECLSPEC int GUXCALL GUX_LowerBlit(GUX_Surface *src, GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect);
/* Nearest-neighbour; both surfaces must have the same format. */
extern GUX_DECLSPEC int GUXCALL GUX_SoftStretch(GUX_Surface *src, const GUX_Rect *srcrect, GUX_Surface *dst, const GUX_Rect *dstrect);
/* Scales srcrect onto dstrect (the whole surfaces when null) and stores the rectangle
   actually written in dstrect. */
extern GUX_DECLSPEC int GUXCALL GUX_UpperBlitScaled(GUX_Surface *src, const GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect);
#define GUX_BlitScaled GUX_UpperBlitScaled
extern GUX_DECLSPEC int GUXCALL GUX_LowerBlitScaled(GUX_Surface *src, GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect);

/* Process-wide and not synchronised; set it before converting. */
extern GUX_DECLSPEC void GUXCALL GUX_SetYUVConversionMode(GUX_YUV_CONVERSION_MODE mode);
extern GUX_DECLSPEC GUX_YUV_CONVERSION_MODE GUXCALL GUX_GetYUVConversionMode(void);
/* The mode actually used for an image of this size (AUTOMATIC resolved). */
extern GUX_DECLSPEC GUX_YUV_CONVERSION_MODE GUXCALL GUX_GetYUVConversionModeForResolution(int width, int height);

#ifdef __cplusplus
}
#endif

#endif /* GUX_surface_h_ */
