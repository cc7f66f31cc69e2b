/* GUX_blit_seams.cpp: the hooks of YUV conversion, which report that it is not supported until it is built. */
#include "GUX_internal.h"
#include "video/GUX_blit.h"

/* When YUV conversion lands, its own file defines these and the stand-ins here go. */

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
