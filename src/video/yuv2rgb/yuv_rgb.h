/* yuv_rgb.h: YUV to packed RGB converters, one per chroma sampling and destination layout, plain and SSE2. */
#ifndef yuv_rgb_h_
#define yuv_rgb_h_

#include "GUX_stdinc.h"

/* The colour matrix a conversion uses (the conversion mode resolved by image height). */
typedef enum
{
    YCBCR_JPEG = 0,
    YCBCR_601 = 1,
    YCBCR_709 = 2
} YCbCrType;

/* Fixed point with 6 fraction bits (64 is 1.0). */
typedef struct
{
    Uint8 y_shift;
    Sint16 y_factor;
    Sint16 v_r_factor;
    Sint16 u_g_factor;
    Sint16 v_g_factor;
    Sint16 u_b_factor;
} YUV2RGBParam;

extern const YUV2RGBParam YUV2RGB[3];

/* The fixed-point channel value back to a byte: floor(v / 64) limited to 0-255. */
GUX_INLINE Uint8 clampU8(Sint32 v)
{
    v >>= 6;
    return (Uint8)(v < 0 ? 0 : (v > 255 ? 255 : v));
}

/* Every converter takes the same arguments. Y, U and V point at the first sample of each
   kind; for the packed (422) layouts they point into the same 4-byte groups. */
#define YUV_RGB_ARGS                                                                                     \
    Uint32 width, Uint32 height, const Uint8 *Y, const Uint8 *U, const Uint8 *V, Uint32 Y_stride,   \
        Uint32 UV_stride, Uint8 *RGB, Uint32 RGB_stride, YCbCrType yuv_type

#define YUV_RGB_DECLARE_LAYOUTS(sampling, form)                \
    void sampling##_rgb565_##form(YUV_RGB_ARGS);               \
    void sampling##_rgb24_##form(YUV_RGB_ARGS);                \
    void sampling##_rgba_##form(YUV_RGB_ARGS);                 \
    void sampling##_bgra_##form(YUV_RGB_ARGS);                 \
    void sampling##_argb_##form(YUV_RGB_ARGS);                 \
    void sampling##_abgr_##form(YUV_RGB_ARGS);

YUV_RGB_DECLARE_LAYOUTS(yuv420, std)
YUV_RGB_DECLARE_LAYOUTS(yuv422, std)
YUV_RGB_DECLARE_LAYOUTS(yuvnv12, std)

/* The SSE2 forms exist on x86-64 only; the 32-bit build converts with the plain forms. */
#if defined(__x86_64__) || defined(_M_X64)
#define GUX_YUV_HAVE_SSE2 1
YUV_RGB_DECLARE_LAYOUTS(yuv420, sseu)
YUV_RGB_DECLARE_LAYOUTS(yuv422, sseu)
YUV_RGB_DECLARE_LAYOUTS(yuvnv12, sseu)
#endif

#endif /* yuv_rgb_h_ */
