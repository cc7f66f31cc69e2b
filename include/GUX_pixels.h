/* GUX_pixels.h: pixel format codes, colours, palettes and pixel format records. */
#ifndef GUX_pixels_h_
#define GUX_pixels_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum
{
    GUX_PIXELTYPE_UNKNOWN = 0,
    GUX_PIXELTYPE_INDEX1 = 1,
    GUX_PIXELTYPE_INDEX4 = 2,
    GUX_PIXELTYPE_INDEX8 = 3,
    GUX_PIXELTYPE_PACKED8 = 4,
    GUX_PIXELTYPE_PACKED16 = 5,
    GUX_PIXELTYPE_PACKED32 = 6,
    GUX_PIXELTYPE_ARRAYU8 = 7,
    GUX_PIXELTYPE_ARRAYU16 = 8,
    GUX_PIXELTYPE_ARRAYU32 = 9,
    GUX_PIXELTYPE_ARRAYF16 = 10,
    GUX_PIXELTYPE_ARRAYF32 = 11
} GUX_PixelType;

/* Order of the pixels within a byte, for the 1- and 4-bit indexed types. */
typedef enum
{
    GUX_BITMAPORDER_NONE = 0,
    GUX_BITMAPORDER_4321 = 1,
    GUX_BITMAPORDER_1234 = 2
} GUX_BitmapOrder;

/* Order of the channels from the most significant bit down, for the packed types. */
typedef enum
{
    GUX_PACKEDORDER_NONE = 0,
    GUX_PACKEDORDER_XRGB = 1,
    GUX_PACKEDORDER_RGBX = 2,
    GUX_PACKEDORDER_ARGB = 3,
    GUX_PACKEDORDER_RGBA = 4,
    GUX_PACKEDORDER_XBGR = 5,
    GUX_PACKEDORDER_BGRX = 6,
    GUX_PACKEDORDER_ABGR = 7,
    GUX_PACKEDORDER_BGRA = 8
} GUX_PackedOrder;

/* Order of the channels in memory, for the array types. */
typedef enum
{
    GUX_ARRAYORDER_NONE = 0,
    GUX_ARRAYORDER_RGB = 1,
    GUX_ARRAYORDER_RGBA = 2,
    GUX_ARRAYORDER_ARGB = 3,
    GUX_ARRAYORDER_BGR = 4,
    GUX_ARRAYORDER_BGRA = 5,
    GUX_ARRAYORDER_ABGR = 6
} GUX_ArrayOrder;

/* Channel widths from the most significant bit down, for the packed types. */
typedef enum
{
    GUX_PACKEDLAYOUT_NONE = 0,
    GUX_PACKEDLAYOUT_332 = 1,
    GUX_PACKEDLAYOUT_4444 = 2,
    GUX_PACKEDLAYOUT_1555 = 3,
    GUX_PACKEDLAYOUT_5551 = 4,
    GUX_PACKEDLAYOUT_565 = 5,
    GUX_PACKEDLAYOUT_8888 = 6,
    GUX_PACKEDLAYOUT_2101010 = 7,
    GUX_PACKEDLAYOUT_1010102 = 8
} GUX_PackedLayout;

/* A FourCC code holds its four characters little-endian: the first one in bits 7..0. */
#define GUX_DEFINE_PIXELFOURCC(A, B, C, D) GUX_FOURCC(A, B, C, D)

/* A described code: flag nibble 1, then type, order, layout, significant bits and bytes
   per pixel (bytes is 0 for the 1- and 4-bit indexed types). */
#define GUX_DEFINE_PIXELFORMAT(type, order, layout, bits, bytes) \
    ((1 << 28) | ((type) << 24) | ((order) << 20) | ((layout) << 16) | \
     ((bits) << 8) | ((bytes) << 0))

#define GUX_PIXELFLAG(X)    (((X) >> 28) & 0x0F)
#define GUX_PIXELTYPE(X)    (((X) >> 24) & 0x0F)
#define GUX_PIXELORDER(X)   (((X) >> 20) & 0x0F)
#define GUX_PIXELLAYOUT(X)  (((X) >> 16) & 0x0F)
#define GUX_BITSPERPIXEL(X) (((X) >> 8) & 0xFF)

/* Zero (unknown) is neither a FourCC nor a described code. */
#define GUX_ISPIXELFORMAT_FOURCC(format) \
    ((format) && (GUX_PIXELFLAG(format) != 1))

/* The packed YUV FourCC codes hold two bytes per pixel; the planar ones count as one. */
#define GUX_BYTESPERPIXEL(X) \
    (GUX_ISPIXELFORMAT_FOURCC(X) ? \
        ((((X) == GUX_PIXELFORMAT_YUY2) || \
          ((X) == GUX_PIXELFORMAT_UYVY) || \
          ((X) == GUX_PIXELFORMAT_YVYU)) ? 2 : 1) : (((X) >> 0) & 0xFF))

#define GUX_ISPIXELFORMAT_INDEXED(format) \
    (!GUX_ISPIXELFORMAT_FOURCC(format) && \
     ((GUX_PIXELTYPE(format) == GUX_PIXELTYPE_INDEX1) || \
      (GUX_PIXELTYPE(format) == GUX_PIXELTYPE_INDEX4) || \
      (GUX_PIXELTYPE(format) == GUX_PIXELTYPE_INDEX8)))

#define GUX_ISPIXELFORMAT_PACKED(format) \
    (!GUX_ISPIXELFORMAT_FOURCC(format) && \
     ((GUX_PIXELTYPE(format) == GUX_PIXELTYPE_PACKED8) || \
      (GUX_PIXELTYPE(format) == GUX_PIXELTYPE_PACKED16) || \
      (GUX_PIXELTYPE(format) == GUX_PIXELTYPE_PACKED32)))

#define GUX_ISPIXELFORMAT_ARRAY(format) \
    (!GUX_ISPIXELFORMAT_FOURCC(format) && \
     ((GUX_PIXELTYPE(format) == GUX_PIXELTYPE_ARRAYU8) || \
      (GUX_PIXELTYPE(format) == GUX_PIXELTYPE_ARRAYU16) || \
      (GUX_PIXELTYPE(format) == GUX_PIXELTYPE_ARRAYU32) || \
      (GUX_PIXELTYPE(format) == GUX_PIXELTYPE_ARRAYF16) || \
      (GUX_PIXELTYPE(format) == GUX_PIXELTYPE_ARRAYF32)))

/* The order field means different things per type, so each order set is only tested
   against the types it belongs to. */
#define GUX_ISPIXELFORMAT_ALPHA(format) \
    ((GUX_ISPIXELFORMAT_PACKED(format) && \
      ((GUX_PIXELORDER(format) == GUX_PACKEDORDER_ARGB) || \
       (GUX_PIXELORDER(format) == GUX_PACKEDORDER_RGBA) || \
       (GUX_PIXELORDER(format) == GUX_PACKEDORDER_ABGR) || \
       (GUX_PIXELORDER(format) == GUX_PACKEDORDER_BGRA))) || \
     (GUX_ISPIXELFORMAT_ARRAY(format) && \
      ((GUX_PIXELORDER(format) == GUX_ARRAYORDER_RGBA) || \
       (GUX_PIXELORDER(format) == GUX_ARRAYORDER_ARGB) || \
       (GUX_PIXELORDER(format) == GUX_ARRAYORDER_BGRA) || \
       (GUX_PIXELORDER(format) == GUX_ARRAYORDER_ABGR))))

typedef enum
{
    GUX_PIXELFORMAT_UNKNOWN = 0,
    GUX_PIXELFORMAT_INDEX1LSB =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_INDEX1, GUX_BITMAPORDER_4321, 0, 1, 0),
    GUX_PIXELFORMAT_INDEX1MSB =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_INDEX1, GUX_BITMAPORDER_1234, 0, 1, 0),
    GUX_PIXELFORMAT_INDEX4LSB =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_INDEX4, GUX_BITMAPORDER_4321, 0, 4, 0),
    GUX_PIXELFORMAT_INDEX4MSB =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_INDEX4, GUX_BITMAPORDER_1234, 0, 4, 0),
    GUX_PIXELFORMAT_INDEX8 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_INDEX8, 0, 0, 8, 1),
    GUX_PIXELFORMAT_RGB332 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED8, GUX_PACKEDORDER_XRGB,
                               GUX_PACKEDLAYOUT_332, 8, 1),
    GUX_PIXELFORMAT_RGB444 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, GUX_PACKEDORDER_XRGB,
                               GUX_PACKEDLAYOUT_4444, 12, 2),
    GUX_PIXELFORMAT_RGB555 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, GUX_PACKEDORDER_XRGB,
                               GUX_PACKEDLAYOUT_1555, 15, 2),
    GUX_PIXELFORMAT_BGR555 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, GUX_PACKEDORDER_XBGR,
                               GUX_PACKEDLAYOUT_1555, 15, 2),
    GUX_PIXELFORMAT_ARGB4444 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, GUX_PACKEDORDER_ARGB,
                               GUX_PACKEDLAYOUT_4444, 16, 2),
    GUX_PIXELFORMAT_RGBA4444 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, GUX_PACKEDORDER_RGBA,
                               GUX_PACKEDLAYOUT_4444, 16, 2),
    GUX_PIXELFORMAT_ABGR4444 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, GUX_PACKEDORDER_ABGR,
                               GUX_PACKEDLAYOUT_4444, 16, 2),
    GUX_PIXELFORMAT_BGRA4444 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, GUX_PACKEDORDER_BGRA,
                               GUX_PACKEDLAYOUT_4444, 16, 2),
    GUX_PIXELFORMAT_ARGB1555 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, GUX_PACKEDORDER_ARGB,
                               GUX_PACKEDLAYOUT_1555, 16, 2),
    GUX_PIXELFORMAT_RGBA5551 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, GUX_PACKEDORDER_RGBA,
                               GUX_PACKEDLAYOUT_5551, 16, 2),
    GUX_PIXELFORMAT_ABGR1555 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, GUX_PACKEDORDER_ABGR,
                               GUX_PACKEDLAYOUT_1555, 16, 2),
    GUX_PIXELFORMAT_BGRA5551 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, GUX_PACKEDORDER_BGRA,
                               GUX_PACKEDLAYOUT_5551, 16, 2),
    GUX_PIXELFORMAT_RGB565 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, GUX_PACKEDORDER_XRGB,
                               GUX_PACKEDLAYOUT_565, 16, 2),
    GUX_PIXELFORMAT_BGR565 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, GUX_PACKEDORDER_XBGR,
                               GUX_PACKEDLAYOUT_565, 16, 2),
    GUX_PIXELFORMAT_RGB24 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_ARRAYU8, GUX_ARRAYORDER_RGB, 0, 24, 3),
    GUX_PIXELFORMAT_BGR24 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_ARRAYU8, GUX_ARRAYORDER_BGR, 0, 24, 3),
    GUX_PIXELFORMAT_RGB888 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED32, GUX_PACKEDORDER_XRGB,
                               GUX_PACKEDLAYOUT_8888, 24, 4),
    GUX_PIXELFORMAT_RGBX8888 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED32, GUX_PACKEDORDER_RGBX,
                               GUX_PACKEDLAYOUT_8888, 24, 4),
    GUX_PIXELFORMAT_BGR888 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED32, GUX_PACKEDORDER_XBGR,
                               GUX_PACKEDLAYOUT_8888, 24, 4),
    GUX_PIXELFORMAT_BGRX8888 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED32, GUX_PACKEDORDER_BGRX,
                               GUX_PACKEDLAYOUT_8888, 24, 4),
    GUX_PIXELFORMAT_ARGB8888 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED32, GUX_PACKEDORDER_ARGB,
                               GUX_PACKEDLAYOUT_8888, 32, 4),
    GUX_PIXELFORMAT_RGBA8888 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED32, GUX_PACKEDORDER_RGBA,
                               GUX_PACKEDLAYOUT_8888, 32, 4),
    GUX_PIXELFORMAT_ABGR8888 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED32, GUX_PACKEDORDER_ABGR,
                               GUX_PACKEDLAYOUT_8888, 32, 4),
    GUX_PIXELFORMAT_BGRA8888 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED32, GUX_PACKEDORDER_BGRA,
                               GUX_PACKEDLAYOUT_8888, 32, 4),
    GUX_PIXELFORMAT_ARGB2101010 =
        GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED32, GUX_PACKEDORDER_ARGB,
                               GUX_PACKEDLAYOUT_2101010, 32, 4),

    /* Named for the byte order of the channels in memory on the little-endian targets
       the library is built for. */
    GUX_PIXELFORMAT_RGBA32 = GUX_PIXELFORMAT_ABGR8888,
    GUX_PIXELFORMAT_ARGB32 = GUX_PIXELFORMAT_BGRA8888,
    GUX_PIXELFORMAT_BGRA32 = GUX_PIXELFORMAT_ARGB8888,
    GUX_PIXELFORMAT_ABGR32 = GUX_PIXELFORMAT_RGBA8888,

    /* Planar: Y plane, then V plane, then U plane. */
    GUX_PIXELFORMAT_YV12 = GUX_DEFINE_PIXELFOURCC('Y', 'V', '1', '2'),
    /* Planar: Y plane, then U plane, then V plane. */
    GUX_PIXELFORMAT_IYUV = GUX_DEFINE_PIXELFOURCC('I', 'Y', 'U', 'V'),
    /* Packed: Y0 U0 Y1 V0. */
    GUX_PIXELFORMAT_YUY2 = GUX_DEFINE_PIXELFOURCC('Y', 'U', 'Y', '2'),
    /* Packed: U0 Y0 V0 Y1. */
    GUX_PIXELFORMAT_UYVY = GUX_DEFINE_PIXELFOURCC('U', 'Y', 'V', 'Y'),
    /* Packed: Y0 V0 Y1 U0. */
    GUX_PIXELFORMAT_YVYU = GUX_DEFINE_PIXELFOURCC('Y', 'V', 'Y', 'U'),
    /* Y plane, then one plane of interleaved U/V pairs. */
    GUX_PIXELFORMAT_NV12 = GUX_DEFINE_PIXELFOURCC('N', 'V', '1', '2'),
    /* Y plane, then one plane of interleaved V/U pairs. */
    GUX_PIXELFORMAT_NV21 = GUX_DEFINE_PIXELFOURCC('N', 'V', '2', '1'),
    /* An opaque external texture handle; no software path can read or write it. */
    GUX_PIXELFORMAT_EXTERNAL_OES = GUX_DEFINE_PIXELFOURCC('O', 'E', 'S', ' ')
} GUX_PixelFormatEnum;

/* Alpha 255 is opaque, 0 fully transparent. */
typedef struct GUX_Color
{
    Uint8 r;
    Uint8 g;
    Uint8 b;
    Uint8 a;
} GUX_Color;

typedef struct GUX_Palette
{
    int ncolors;
    GUX_Color *colors;
    /* Bumped on every change of the colours and never 0, so a cached blit mapping can
       tell that the colours it was built from are stale. */
    Uint32 version;
    int refcount;
} GUX_Palette;

/* Records of non-indexed formats are shared between all their users (reference counted);
   each indexed record is private, since it carries its own palette. */
typedef struct GUX_PixelFormat
{
    Uint32 format;
    GUX_Palette *palette;
    Uint8 BitsPerPixel;
    Uint8 BytesPerPixel;
    Uint8 padding[2];
    Uint32 Rmask;
    Uint32 Gmask;
    Uint32 Bmask;
    Uint32 Amask;
    /* 8 minus the channel's width in bits; 8 for an absent channel. */
    Uint8 Rloss;
    Uint8 Gloss;
    Uint8 Bloss;
    Uint8 Aloss;
    /* Bit position of the channel's lowest bit. */
    Uint8 Rshift;
    Uint8 Gshift;
    Uint8 Bshift;
    Uint8 Ashift;
    int refcount;
    struct GUX_PixelFormat *next;
} GUX_PixelFormat;

/* Static string; "GUX_PIXELFORMAT_UNKNOWN" for codes without a name. */
extern GUX_DECLSPEC const char * GUXCALL GUX_GetPixelFormatName(Uint32 format);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_PixelFormatEnumToMasks(Uint32 format, int *bpp, Uint32 *Rmask, Uint32 *Gmask, Uint32 *Bmask, Uint32 *Amask);
/* GUX_PIXELFORMAT_UNKNOWN when no code has exactly these masks. */
extern GUX_DECLSPEC Uint32 GUXCALL GUX_MasksToPixelFormatEnum(int bpp, Uint32 Rmask, Uint32 Gmask, Uint32 Bmask, Uint32 Amask);
/* Release with GUX_FreeFormat. FourCC codes cannot get a record. */
extern GUX_DECLSPEC GUX_PixelFormat * GUXCALL GUX_AllocFormat(Uint32 pixel_format);
extern GUX_DECLSPEC void GUXCALL GUX_FreeFormat(GUX_PixelFormat *format);
/* All entries start as opaque white. Release with GUX_FreePalette. */
extern GUX_DECLSPEC GUX_Palette * GUXCALL GUX_AllocPalette(int ncolors);
/* The format takes its own reference on the palette; a null palette detaches. */
extern GUX_DECLSPEC int GUXCALL GUX_SetPixelFormatPalette(GUX_PixelFormat *format, GUX_Palette *palette);
/* Copies what fits and returns -1 if not all ncolors entries fit after firstcolor. */
extern GUX_DECLSPEC int GUXCALL GUX_SetPaletteColors(GUX_Palette *palette, const GUX_Color *colors, int firstcolor, int ncolors);
extern GUX_DECLSPEC void GUXCALL GUX_FreePalette(GUX_Palette *palette);
/* Alpha bits, if the format has them, are set to opaque. */
extern GUX_DECLSPEC Uint32 GUXCALL GUX_MapRGB(const GUX_PixelFormat *format, Uint8 r, Uint8 g, Uint8 b);
extern GUX_DECLSPEC Uint32 GUXCALL GUX_MapRGBA(const GUX_PixelFormat *format, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
extern GUX_DECLSPEC void GUXCALL GUX_GetRGB(Uint32 pixel, const GUX_PixelFormat *format, Uint8 *r, Uint8 *g, Uint8 *b);
/* Formats without alpha report alpha 255. */
extern GUX_DECLSPEC void GUXCALL GUX_GetRGBA(Uint32 pixel, const GUX_PixelFormat *format, Uint8 *r, Uint8 *g, Uint8 *b, Uint8 *a);
/* ramp must hold 256 entries. */
extern GUX_DECLSPEC void GUXCALL GUX_CalculateGammaRamp(float gamma, Uint16 *ramp);

#ifdef __cplusplus
}
#endif

#endif /* GUX_pixels_h_ */
