/* yuv_rgb_std.cpp: the matrices and the plain YUV to RGB converters. */
#include "GUX_internal.h"
#include "video/yuv2rgb/yuv_rgb_common.h"

// Holds the conversion factors and defines the plain converters, each running ConvertRows over the
// whole image with the matrix that yuv_type indexes. The rows must therefore stay in YCbCrType
// order. In BT.601, Y 235 without colour gives 75 * 219 = 16425, which is 256 after the shift and
// clamps to 255. The SSE2 forms share these factors, so products must fit 16 bits.
const YUV2RGBParam YUV2RGB[3] = {
    /* JPEG (full range) */ { 0, 64, 90, -22, -46, 113 },
    /* BT.601 (video range) */ { 16, 75, 102, -25, -52, 129 },
    /* BT.709 (video range) */ { 16, 75, 115, -14, -34, 135 },
};

// The whole image is one range, so odd widths and heights are left to ConvertRows.
#define YUV_RGB_DEFINE_STD(sampling, layout, S, L)                                                   \
    void sampling##_##layout##_std(YUV_RGB_ARGS)                                                     \
    {                                                                                                \
        yuv2rgb::ConvertRows<yuv2rgb::Sampling::S, yuv2rgb::Layout::L>(                              \
            0, width, 0, height, Y, U, V, Y_stride, UV_stride, RGB, RGB_stride, YUV2RGB[yuv_type]); \
    }

#define YUV_RGB_DEFINE_STD_LAYOUTS(sampling, S)        \
    YUV_RGB_DEFINE_STD(sampling, rgb565, S, RGB565)    \
    YUV_RGB_DEFINE_STD(sampling, rgb24, S, RGB24)      \
    YUV_RGB_DEFINE_STD(sampling, rgba, S, RGBA)        \
    YUV_RGB_DEFINE_STD(sampling, bgra, S, BGRA)        \
    YUV_RGB_DEFINE_STD(sampling, argb, S, ARGB)        \
    YUV_RGB_DEFINE_STD(sampling, abgr, S, ABGR)

YUV_RGB_DEFINE_STD_LAYOUTS(yuv420, S420)
YUV_RGB_DEFINE_STD_LAYOUTS(yuv422, S422)
YUV_RGB_DEFINE_STD_LAYOUTS(yuvnv12, NV12)
