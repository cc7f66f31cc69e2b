/* GUX_pixels_c.h: pixel-format and palette helpers shared by the surface, blit and BMP code. */
#ifndef GUX_pixels_c_h_
#define GUX_pixels_c_h_

#include "GUX_internal.h"

/* Fills a caller-owned record (refcount 1, no palette, not cached). */
int GUX_InitFormat(GUX_PixelFormat *format, Uint32 pixel_format);
/* Index of the nearest entry (squared distance over r, g, b, a; ties keep the lowest). */
Uint8 GUX_FindColor(GUX_Palette *pal, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
/* For bpp 8, the 3-3-2 colour cube; other depths leave colors untouched. */
void GUX_DitherColors(GUX_Color *colors, int bpp);
/* Translation tables for blit mappings; each is freed with GUX_free. */
Uint8 *Map1to1(GUX_Palette *src, GUX_Palette *dst, int *identical);
Uint8 *Map1toN(GUX_PixelFormat *src, Uint8 Rmod, Uint8 Gmod, Uint8 Bmod, Uint8 Amod, GUX_PixelFormat *dst);
Uint8 *MapNto1(GUX_PixelFormat *src, GUX_PixelFormat *dst, int *identical);

/* Bytes in one row of a surface of this format: packed sub-byte rows, rounded up to 4.
   Computed in 64 bits; the caller refuses values above INT_MAX. */
Sint64 GUX_CalculatePitch(Uint32 format, int width);

#endif /* GUX_pixels_c_h_ */
