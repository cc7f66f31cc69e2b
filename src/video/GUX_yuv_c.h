/* GUX_yuv_c.h: YUV conversion entry points shared with the surface code and the renderer. */
#ifndef GUX_yuv_c_h_
#define GUX_yuv_c_h_

#include "GUX_internal.h"

/* Each converts a width x height image and returns 0, or -1 with the error set (nothing is
   written when a check fails). Pitches are in bytes and must cover a row of the format. */
int GUX_ConvertPixels_YUV_to_RGB(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch);
int GUX_ConvertPixels_RGB_to_YUV(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch);
int GUX_ConvertPixels_YUV_to_YUV(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch);
int GUX_ConvertPixels_ARGB8888_to_YUV(int width, int height, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch);

#endif /* GUX_yuv_c_h_ */
