/* GUX_blit_seams.cpp: the hooks of the specialised blitters, run-length encoding and YUV conversion, which select nothing until those are built. */
#include "GUX_internal.h"
#include "video/GUX_blit.h"

/* Each hook leaves its decision to the general path: a null routine sends selection on to
   the generated table and Blit_Slow, a failed encoding keeps the surface plain. When one
   of those families lands, its own file defines the hook and the stand-in here goes. */

int GUX_RLESurface(GUX_Surface *surface) { return -1; }

/* Nothing is ever encoded, so there is nothing to decode or drop; clear the flag so a
   caller's state stays consistent. */
void GUX_UnRLESurface(GUX_Surface *surface, int recode)
{
    surface->flags &= ~GUX_SURFACE_RLE;
}

int GUX_ConvertPixels_YUV_to_YUV(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch)
{
    return GUX_Unsupported();
}

int GUX_ConvertPixels_YUV_to_RGB(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch)
{
    return GUX_Unsupported();
}

int GUX_ConvertPixels_RGB_to_YUV(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch)
{
    return GUX_Unsupported();
}
