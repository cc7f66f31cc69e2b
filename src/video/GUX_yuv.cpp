/* GUX_yuv.cpp: YUV conversion: the conversion mode, YUV to RGB, RGB to YUV and between the YUV layouts. */
#include "GUX_internal.h"
#include "video/GUX_yuv_c.h"
#include "video/yuv2rgb/yuv_rgb.h"

#ifdef GUX_YUV_HAVE_SSE2
#include <emmintrin.h>
#endif

/* One process-wide value; read once at the start of each conversion. */
static GUX_YUV_CONVERSION_MODE GUX_YUV_ConversionMode = GUX_YUV_CONVERSION_BT601;

// Stores the mode without checking it. A value the converters don't know is reported later, by
// GetYUVConversionType.
void GUX_SetYUVConversionMode(GUX_YUV_CONVERSION_MODE mode)
{
    GUX_YUV_ConversionMode = mode;
}

GUX_YUV_CONVERSION_MODE GUX_GetYUVConversionMode(void)
{
    return GUX_YUV_ConversionMode;
}

// Resolves the automatic mode by height alone; width plays no part. A height of 576 still gives
// BT.601 and 577 gives BT.709. Any other mode is returned as set, whatever the size.
GUX_YUV_CONVERSION_MODE GUX_GetYUVConversionModeForResolution(int width, int height)
{
    GUX_YUV_CONVERSION_MODE mode = GUX_GetYUVConversionMode();
    if (mode == GUX_YUV_CONVERSION_AUTOMATIC) {
        mode = height <= 576 ? GUX_YUV_CONVERSION_BT601 : GUX_YUV_CONVERSION_BT709;
    }
    return mode;
}

namespace {

/* Owns a temporary buffer; freed on every path out. */
struct TempBuffer
{
    // Null until an allocation is stored here. The struct has no copy handling, so a copy would
    // free the same buffer twice; keep it a local variable.
    Uint8 *p = nullptr;
    ~TempBuffer() { GUX_free(p); }
};

// Covers both the three-plane layouts and the two-plane NV ones; IsNV tells them apart.
bool IsPlanar(Uint32 f)
{
    return f == GUX_PIXELFORMAT_YV12 || f == GUX_PIXELFORMAT_IYUV || f == GUX_PIXELFORMAT_NV12 || f == GUX_PIXELFORMAT_NV21;
}

bool IsNV(Uint32 f)
{
    return f == GUX_PIXELFORMAT_NV12 || f == GUX_PIXELFORMAT_NV21;
}

bool IsPacked(Uint32 f)
{
    return f == GUX_PIXELFORMAT_YUY2 || f == GUX_PIXELFORMAT_UYVY || f == GUX_PIXELFORMAT_YVYU;
}

/* Where the three samples of the first group (or plane) begin, and the row strides. */
struct Planes
{
    // For the packed layouts these point into the first 4-byte group, so neighbouring samples are
    // 2 bytes apart for Y and 4 for U and V. In the NV layouts U and V are one byte apart and step
    // by 2.
    Uint8 *y, *u, *v;
    Uint32 y_stride, uv_stride;
};

/* The pitch has been checked: it covers a row, so it is positive. */
int GetYUVPlanes(int width, int height, Uint32 format, const void *yuv, int yuv_pitch, Planes *out)
{
    // The const is cast away because source and destination images share this function. Only the
    // in-place branch of SwapUVPlanes writes through planes obtained from a source.
    Uint8 *base = (Uint8 *)yuv;
    const size_t p = (size_t)yuv_pitch;
    const size_t y_size = p * (size_t)height;
    // Chroma sizes round up so that odd pitches and heights keep their last sample. With pitch 5
    // and height 3, Y takes 15 bytes and each chroma plane has 2 rows of 3 bytes.
    const size_t uv_pitch = (p + 1) / 2;
    const size_t uv_rows = ((size_t)height + 1) / 2;
    out->y = base;
    out->y_stride = (Uint32)p;
    switch (format) {
    case GUX_PIXELFORMAT_YV12:
    case GUX_PIXELFORMAT_IYUV: {
        // The two chroma planes follow Y without a gap. For pitch 5 and height 3 they begin at
        // offsets 15 and 21; YV12 puts V first, IYUV puts U first.
        Uint8 *first = base + y_size;
        Uint8 *second = first + uv_rows * uv_pitch;
        out->v = format == GUX_PIXELFORMAT_YV12 ? first : second;
        out->u = format == GUX_PIXELFORMAT_YV12 ? second : first;
        out->uv_stride = (Uint32)uv_pitch;
        return 0;
    }
    case GUX_PIXELFORMAT_NV12:
    case GUX_PIXELFORMAT_NV21: {
        Uint8 *plane = base + y_size;
        out->u = format == GUX_PIXELFORMAT_NV12 ? plane : plane + 1;
        out->v = format == GUX_PIXELFORMAT_NV12 ? plane + 1 : plane;
        // A row of pairs is twice the rounded-up half pitch, so an odd pitch of 5 gives 6 bytes,
        // not 5.
        out->uv_stride = (Uint32)(2 * uv_pitch);
        return 0;
    }
    case GUX_PIXELFORMAT_YUY2:
        out->u = base + 1;
        out->v = base + 3;
        out->uv_stride = (Uint32)p;
        return 0;
    case GUX_PIXELFORMAT_UYVY:
        out->u = base;
        // Y is not the first byte of a UYVY group, so the value set before the switch is replaced.
        out->y = base + 1;
        out->v = base + 2;
        out->uv_stride = (Uint32)p;
        return 0;
    case GUX_PIXELFORMAT_YVYU:
        out->v = base + 1;
        out->u = base + 3;
        out->uv_stride = (Uint32)p;
        return 0;
    default:
        return GUX_SetError("GetYUVPlanes(): Unsupported YUV format: %s", GUX_GetPixelFormatName(format));
    }
}

/* Bytes a row of width pixels takes: the Y row of the planar layouts, the groups of the
   packed ones, whole bytes of the others. */
Sint64 MinimumPitch(Uint32 format, int width)
{
    if (IsPacked(format)) {
        // Two pixels share a 4-byte group and an odd last pixel still needs a whole one: width 5
        // takes 3 groups, 12 bytes. The 64-bit arithmetic keeps large widths from overflowing.
        return ((Sint64)width + 1) / 2 * 4;
    }
    if (IsPlanar(format)) {
        return width;
    }
    const Sint64 bytes = GUX_BYTESPERPIXEL(format);
    // Formats with less than a byte per pixel report 0 bytes and are counted in bits, rounded up:
    // 10 pixels of 1 bit need (10 + 7) / 8 = 2 bytes.
    return bytes ? (Sint64)width * bytes : ((Sint64)width * GUX_BITSPERPIXEL(format) + 7) / 8;
}

/* A pitch shorter than a row would make the last rows (and, for planar images, the planes
   found from the pitch) reach past the caller's buffer. */
int CheckPitches(int width, Uint32 src_format, int src_pitch, Uint32 dst_format, int dst_pitch)
{
    // The source is checked first, so its error is the one reported when both pitches are too
    // short.
    const Sint64 src_min = MinimumPitch(src_format, width);
    if (src_pitch < src_min) {
        return GUX_SetError("Source pitch is too small, expected at least %d\n", (int)src_min);
    }
    const Sint64 dst_min = MinimumPitch(dst_format, width);
    if (dst_pitch < dst_min) {
        return GUX_SetError("Destination pitch is too small, expected at least %d\n", (int)dst_min);
    }
    return 0;
}

/* A width x height ARGB8888 image, or null with "Out of memory". */
Uint8 *AllocARGB(int width, int height)
{
    const Uint64 size = (Uint64)width * (Uint64)height * 4;
    // Callers pass width * 4 on as an int pitch, so it has to fit: 536870911 pixels pass with
    // 2147483644 bytes, one more is refused. The second test matters where size_t is 32 bits wide
    // and the product would be cut short in the cast.
    if ((Uint64)width * 4 > (Uint64)GUX_MAX_SINT32 || size > (Uint64)(size_t)-1) {
        GUX_OutOfMemory();
        return nullptr;
    }
    auto *p = static_cast<Uint8 *>(GUX_malloc((size_t)size));
    if (!p) {
        GUX_OutOfMemory();
    }
    return p;
}

// Translates the public mode into the type the converters take. On failure *type is left alone and
// the error is set.
int GetYUVConversionType(int height, YCbCrType *type)
{
    // Width is passed as 0 because only the height affects the choice. The automatic mode has
    // already been resolved when the switch sees the value.
    switch (GUX_GetYUVConversionModeForResolution(0, height)) {
    case GUX_YUV_CONVERSION_JPEG:
        *type = YCBCR_JPEG;
        return 0;
    case GUX_YUV_CONVERSION_BT601:
        *type = YCBCR_601;
        return 0;
    case GUX_YUV_CONVERSION_BT709:
        *type = YCBCR_709;
        return 0;
    default:
        return GUX_SetError("Unexpected YUV conversion mode");
    }
}

/* ---------------------------------------------------------------- YUV to RGB */

typedef void (*YUVToRGBFunc)(YUV_RGB_ARGS);

// These values index the columns of kStd and kSSE, so their order must match the order of names in
// YUV_LAYOUT_ROW.
enum { kRGB565, kRGB24, kRGBA, kBGRA, kARGB, kABGR, kNumLayouts };
// These values index the rows of the same tables and must keep the order in which the rows are
// written there.
enum { k420, k422, kNV12, kNumSamplings };

// Builds one table row by pasting the sampling prefix and the variant suffix around each RGB
// layout: yuv420 and std give yuv420_rgb565_std, yuv420_rgb24_std and so on.
#define YUV_LAYOUT_ROW(sampling, form) \
    { sampling##_rgb565_##form, sampling##_rgb24_##form, sampling##_rgba_##form, sampling##_bgra_##form, sampling##_argb_##form, sampling##_abgr_##form }

constexpr YUVToRGBFunc kStd[kNumSamplings][kNumLayouts] = {
    YUV_LAYOUT_ROW(yuv420, std),
    YUV_LAYOUT_ROW(yuv422, std),
    YUV_LAYOUT_ROW(yuvnv12, std),
};
#ifdef GUX_YUV_HAVE_SSE2
// Must have the same shape as kStd, since one pair of indices selects from either table.
constexpr YUVToRGBFunc kSSE[kNumSamplings][kNumLayouts] = {
    YUV_LAYOUT_ROW(yuv420, sseu),
    YUV_LAYOUT_ROW(yuv422, sseu),
    YUV_LAYOUT_ROW(yuvnv12, sseu),
};
#endif

// Formats with an unused byte share the converter of their alpha counterpart, as RGB888 does with
// ARGB8888. A result of -1 is not an error: it sends the caller through an intermediate image.
int LayoutOf(Uint32 dst_format)
{
    switch (dst_format) {
    case GUX_PIXELFORMAT_RGB565:
        return kRGB565;
    case GUX_PIXELFORMAT_RGB888:
    case GUX_PIXELFORMAT_ARGB8888:
        return kARGB;
    case GUX_PIXELFORMAT_RGBX8888:
    case GUX_PIXELFORMAT_RGBA8888:
        return kRGBA;
    case GUX_PIXELFORMAT_BGR888:
    case GUX_PIXELFORMAT_ABGR8888:
        return kABGR;
    case GUX_PIXELFORMAT_BGRX8888:
    case GUX_PIXELFORMAT_BGRA8888:
        return kBGRA;
    case GUX_PIXELFORMAT_RGB24:
        return kRGB24;
    default:
        return -1;
    }
}

// Expects a format already known to be YUV, because anything neither NV nor packed is taken as
// 4:2:0 planar. The byte order within a layout needs no separate entry here, as the plane pointers
// carry it.
int SamplingOf(Uint32 src_format)
{
    if (IsNV(src_format)) {
        return kNV12;
    }
    return IsPacked(src_format) ? k422 : k420;
}

} // namespace

// Converts directly when the destination has a table entry, and otherwise through a temporary
// ARGB8888 image. Format, mode and pitches are all checked before any pixel is written.
int GUX_ConvertPixels_YUV_to_RGB(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch)
{
    if (!IsPlanar(src_format) && !IsPacked(src_format)) {
        return GUX_SetError("GetYUVPlanes(): Unsupported YUV format: %s", GUX_GetPixelFormatName(src_format));
    }
    YCbCrType type = YCBCR_601;
    if (GetYUVConversionType(height, &type) < 0) {
        return -1;
    }
    if (CheckPitches(width, src_format, src_pitch, dst_format, dst_pitch) < 0) {
        return -1;
    }
    Planes planes;
    // The result can be ignored: the format test at the top admits only layouts that GetYUVPlanes
    // handles.
    GetYUVPlanes(width, height, src_format, src, src_pitch, &planes);

    const int layout = LayoutOf(dst_format);
    if (layout >= 0) {
        const int sampling = SamplingOf(src_format);
        YUVToRGBFunc func = kStd[sampling][layout];
#ifdef GUX_YUV_HAVE_SSE2
        // Being compiled in does not mean the processor has the instructions, so support is tested
        // at run time and the plain C function stays the default.
        if (GUX_HasSSE2()) {
            func = kSSE[sampling][layout];
        }
#endif
        func((Uint32)width, (Uint32)height, planes.y, planes.u, planes.v, planes.y_stride, planes.uv_stride,
             (Uint8 *)dst, (Uint32)dst_pitch, type);
        return 0;
    }

    /* Any other layout goes through an ARGB8888 image. */
    TempBuffer tmp;
    tmp.p = AllocARGB(width, height);
    if (!tmp.p) {
        return -1;
    }
    // The recursion is one level deep, because ARGB8888 has a table entry and takes the direct
    // path. AllocARGB has already ensured that width * 4 fits an int.
    if (GUX_ConvertPixels_YUV_to_RGB(width, height, src_format, src, src_pitch, GUX_PIXELFORMAT_ARGB8888, tmp.p,
                                     width * 4) < 0) {
        return -1;
    }
    return GUX_ConvertPixels(width, height, GUX_PIXELFORMAT_ARGB8888, tmp.p, width * 4, dst_format, dst, dst_pitch);
}

/* ---------------------------------------------------------------- RGB to YUV */

namespace {

// Weights for r, g and b in each output sample. y_offset is added to Y only; U and V are centred
// on 128 by the caller.
struct RGB2YUVFactors
{
    Uint8 y_offset;
    float y[3];
    float u[3];
    float v[3];
};

// Indexed directly by YCbCrType, so the rows must stay in the order of that enum's values.
constexpr RGB2YUVFactors RGB2YUVFactorTables[3] = {
    /* JPEG */ { 0, { 0.2990f, 0.5870f, 0.1140f }, { -0.1687f, -0.3313f, 0.5000f }, { 0.5000f, -0.4187f, -0.0813f } },
    /* BT.601 */ { 16, { 0.2568f, 0.5041f, 0.0979f }, { -0.1482f, -0.2910f, 0.4392f }, { 0.4392f, -0.3678f, -0.0714f } },
    /* BT.709 */ { 16, { 0.1826f, 0.6142f, 0.0620f }, { -0.1006f, -0.3386f, 0.4392f }, { 0.4392f, -0.3989f, -0.0403f } },
};

Uint8 ClampByte(int v)
{
    return (Uint8)(v < 0 ? 0 : (v > 255 ? 255 : v));
}

/* One sample from r, g, b: single-precision sum, rounded by +0.5 and truncation toward zero. */
Uint8 Sample(const float f[3], int offset, int r, int g, int b)
{
    // The offset is added after the conversion to int, so truncation acts on the signed sum.
    // BT.601 white gives 218.994 + 0.5, truncated to 219, plus 16 = 235. Clamping is needed for
    // cases such as JPEG U for pure blue: 127.5 + 0.5 = 128, plus 128 = 256, stored as 255.
    return ClampByte((int)(f[0] * (float)r + f[1] * (float)g + f[2] * (float)b + 0.5f) + offset);
}

struct RGB
{
    // Held as int so that four channels can be summed before the shift; the largest sum, 1020,
    // would not fit a byte.
    int r, g, b;
};

RGB ReadARGB(const Uint8 *p)
{
    Uint32 v;
    // Copying the bytes avoids any alignment demand on the row pointer. The shifts work on the
    // native 32-bit value, so 0xFF102030 gives r 16, g 32, b 48 on either byte order; alpha is
    // dropped.
    GUX_memcpy(&v, p, 4);
    return { (int)((v >> 16) & 0xFF), (int)((v >> 8) & 0xFF), (int)(v & 0xFF) };
}

/* Byte positions of Y0, U, Y1, V inside one 4-byte group. */
struct GroupOrder
{
    int y0, u, y1, v;
};

// Anything other than UYVY or YVYU is treated as YUY2, so callers must pass a packed format. UYVY
// gives { 1, 0, 3, 2 }: Y0 at byte 1, U at 0, Y1 at 3, V at 2.
GroupOrder OrderOf(Uint32 format)
{
    switch (format) {
    case GUX_PIXELFORMAT_UYVY:
        return { 1, 0, 3, 2 };
    case GUX_PIXELFORMAT_YVYU:
        return { 0, 3, 2, 1 };
    default: /* YUY2 */
        return { 0, 1, 2, 3 };
    }
}

} // namespace

// Computes Y for each pixel and one U and V from the averaged colour of the pixels that share
// them: up to 2 x 2 for planar output, up to 2 x 1 for packed. Averaging is done on RGB, before
// the conversion.
int GUX_ConvertPixels_ARGB8888_to_YUV(int width, int height, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch)
{
    YCbCrType type = YCBCR_601;
    if (GetYUVConversionType(height, &type) < 0) {
        return -1;
    }
    const RGB2YUVFactors &f = RGB2YUVFactorTables[type];
    if (!IsPlanar(dst_format) && !IsPacked(dst_format)) {
        return GUX_SetError("Unsupported YUV destination format: %s", GUX_GetPixelFormatName(dst_format));
    }
    if (CheckPitches(width, GUX_PIXELFORMAT_ARGB8888, src_pitch, dst_format, dst_pitch) < 0) {
        return -1;
    }

    const Uint8 *s = (const Uint8 *)src;
    const size_t sp = (size_t)src_pitch;
    auto Y = [&](const RGB &c) { return Sample(f.y, f.y_offset, c.r, c.g, c.b); };
    auto U = [&](const RGB &c) { return Sample(f.u, 128, c.r, c.g, c.b); };
    auto V = [&](const RGB &c) { return Sample(f.v, 128, c.r, c.g, c.b); };

    if (IsPlanar(dst_format)) {
        Planes planes;
        GetYUVPlanes(width, height, dst_format, dst, dst_pitch, &planes);
        // In the NV layouts U and V alternate, so each moves 2 bytes per sample; in separate
        // planes it moves 1.
        const size_t uv_step = IsNV(dst_format) ? 2 : 1;
        for (int y = 0; y < height; ++y) {
            const Uint8 *row = s + (size_t)y * sp;
            Uint8 *out = planes.y + (size_t)y * planes.y_stride;
            // Y has its own pass over all rows, since the chroma loop below visits rows in pairs.
            for (int x = 0; x < width; ++x) {
                out[x] = Y(ReadARGB(row + (size_t)x * 4));
            }
        }
        for (int y = 0; y < height; y += 2) {
            const Uint8 *row0 = s + (size_t)y * sp;
            const bool two_rows = y + 1 < height;
            // With an odd height the last row has no partner. Pointing row1 back at row0 keeps it
            // within the image.
            const Uint8 *row1 = two_rows ? row0 + sp : row0;
            Uint8 *u_row = planes.u + (size_t)(y / 2) * planes.uv_stride;
            Uint8 *v_row = planes.v + (size_t)(y / 2) * planes.uv_stride;
            for (int x = 0; x < width; x += 2) {
                const bool two_cols = x + 1 < width;
                const RGB a = ReadARGB(row0 + (size_t)x * 4);
                RGB c = a;
                if (two_rows && two_cols) {
                    const RGB b = ReadARGB(row0 + (size_t)x * 4 + 4);
                    const RGB d = ReadARGB(row1 + (size_t)x * 4);
                    const RGB e = ReadARGB(row1 + (size_t)x * 4 + 4);
                    // The shift drops the fraction: reds of 10, 11, 12 and 12 sum to 45 and
                    // average to 11.
                    c = { (a.r + b.r + d.r + e.r) >> 2, (a.g + b.g + d.g + e.g) >> 2, (a.b + b.b + d.b + e.b) >> 2 };
                } else if (two_rows || two_cols) {
                    // Exactly one neighbour exists here: the pixel below in an odd last column, or
                    // the one to the right in an odd last row. When both dimensions are odd, the
                    // corner pixel has neither and its own colour is used.
                    const RGB b = ReadARGB(two_rows ? row1 + (size_t)x * 4 : row0 + (size_t)x * 4 + 4);
                    c = { (a.r + b.r) >> 1, (a.g + b.g) >> 1, (a.b + b.b) >> 1 };
                }
                const size_t i = (size_t)(x / 2) * uv_step;
                u_row[i] = U(c);
                v_row[i] = V(c);
            }
        }
        return 0;
    }

    const GroupOrder o = OrderOf(dst_format);
    for (int y = 0; y < height; ++y) {
        const Uint8 *row = s + (size_t)y * sp;
        Uint8 *out = (Uint8 *)dst + (size_t)y * (size_t)dst_pitch;
        // out advances a whole group per two pixels and is set afresh for each row, so padding
        // beyond the last group is not written.
        for (int x = 0; x < width; x += 2, out += 4) {
            const RGB a = ReadARGB(row + (size_t)x * 4);
            RGB c = a;
            Uint8 y1;
            if (x + 1 < width) {
                const RGB b = ReadARGB(row + (size_t)x * 4 + 4);
                y1 = Y(b);
                c = { (a.r + b.r) >> 1, (a.g + b.g) >> 1, (a.b + b.b) >> 1 };
            } else {
                // An odd last pixel fills both Y slots of its group, and its own colour supplies
                // the chroma.
                y1 = Y(a);
            }
            out[o.y0] = Y(a);
            out[o.y1] = y1;
            out[o.u] = U(c);
            out[o.v] = V(c);
        }
    }
    return 0;
}

// ARGB8888 input is converted directly; any other source is first turned into a temporary ARGB8888
// image. An unsupported destination format is rejected by the ARGB8888 converter, after that first
// step.
int GUX_ConvertPixels_RGB_to_YUV(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch)
{
    if (src_format == GUX_PIXELFORMAT_ARGB8888) {
        return GUX_ConvertPixels_ARGB8888_to_YUV(width, height, src, src_pitch, dst_format, dst, dst_pitch);
    }
    if (CheckPitches(width, src_format, src_pitch, dst_format, dst_pitch) < 0) {
        return -1;
    }
    TempBuffer tmp;
    tmp.p = AllocARGB(width, height);
    if (!tmp.p) {
        return -1;
    }
    if (GUX_ConvertPixels(width, height, src_format, src, src_pitch, GUX_PIXELFORMAT_ARGB8888, tmp.p, width * 4) < 0) {
        return -1;
    }
    return GUX_ConvertPixels_ARGB8888_to_YUV(width, height, tmp.p, width * 4, dst_format, dst, dst_pitch);
}

/* ---------------------------------------------------------------- YUV to YUV */

namespace {

// Copies only the given bytes of each row, so the pitches may differ and padding is left alone.
// The two blocks must not overlap, because the rows go through memcpy.
void CopyRows(const Uint8 *s, size_t sp, Uint8 *d, size_t dp, size_t bytes, size_t rows)
{
    for (size_t i = 0; i < rows; ++i) {
        GUX_memcpy(d + i * dp, s + i * sp, bytes);
    }
}

int ConvertPixels_YUV_to_YUV_Copy(int width, int height, Uint32 format, const void *src, int src_pitch, void *dst, int dst_pitch)
{
    const size_t w = (size_t)width, h = (size_t)height, sp = (size_t)src_pitch, dp = (size_t)dst_pitch;
    const Uint8 *s = (const Uint8 *)src;
    Uint8 *d = (Uint8 *)dst;
    if (IsPlanar(format)) {
        CopyRows(s, sp, d, dp, w, h);
        // Chroma starts after height rows of the full pitch, not of the width, which matches
        // GetYUVPlanes.
        s += sp * h;
        d += dp * h;
        if (IsNV(format)) {
            CopyRows(s, 2 * ((sp + 1) / 2), d, 2 * ((dp + 1) / 2), 2 * ((w + 1) / 2), (h + 1) / 2);
        } else {
            // Both chroma planes have the same stride and follow each other directly, so they are
            // copied as one run of twice the rows. A 5 x 3 image copies 4 rows of 3 bytes. Their
            // order does not matter, as the format is unchanged.
            CopyRows(s, (sp + 1) / 2, d, (dp + 1) / 2, (w + 1) / 2, 2 * ((h + 1) / 2));
        }
        return 0;
    }
    if (IsPacked(format)) {
        CopyRows(s, sp, d, dp, (w + 1) / 2 * 4, h);
        return 0;
    }
    return GUX_SetError("GUX_ConvertPixels_YUV_to_YUV_Copy: Unsupported YUV format: %s", GUX_GetPixelFormatName(format));
}

bool UseSSE2()
{
#ifdef GUX_YUV_HAVE_SSE2
    return GUX_HasSSE2() != GUX_FALSE;
#else
    return false;
#endif
}

/* Chroma plane geometry of one planar image: CW samples by CH rows. */
struct Chroma
{
    size_t cw, ch;
};

/* YV12 <-> IYUV: the planes trade places. In place each row pair is swapped through one
   row of temporary storage. */
int SwapUVPlanes(const Chroma &c, const Planes &s, const Planes &d, bool in_place)
{
    if (!in_place) {
        // Each plane goes to its own counterpart. The swap comes from GetYUVPlanes having placed U
        // and V the other way round in the destination.
        CopyRows(s.u, s.uv_stride, d.u, d.uv_stride, c.cw, c.ch);
        CopyRows(s.v, s.uv_stride, d.v, d.uv_stride, c.cw, c.ch);
        return 0;
    }
    TempBuffer tmp;
    tmp.p = static_cast<Uint8 *>(GUX_malloc(c.cw ? c.cw : 1));
    if (!tmp.p) {
        return GUX_OutOfMemory();
    }
    for (size_t row = 0; row < c.ch; ++row) {
        // In place, the spot that holds U in the source layout is the one that holds V in the
        // destination, so exchanging the contents finishes the job. This relies on both images
        // having the same pitch.
        Uint8 *a = s.u + row * s.uv_stride;
        Uint8 *b = s.v + row * s.uv_stride;
        GUX_memcpy(tmp.p, a, c.cw);
        GUX_memcpy(a, b, c.cw);
        GUX_memcpy(b, tmp.p, c.cw);
    }
    return 0;
}

/* NV12 <-> NV21: the two bytes of every pair trade places (safe in place). */
void SwapNV(const Chroma &c, const Planes &s, const Planes &d)
{
    // The lower of the two pointers is the start of the pairs, whichever sample comes first.
    // Swapping is its own inverse, so both directions share this code.
    const Uint8 *sb = s.u < s.v ? s.u : s.v;
    Uint8 *db = d.u < d.v ? d.u : d.v;
    const bool sse = UseSSE2();
    for (size_t row = 0; row < c.ch; ++row) {
        const Uint8 *sr = sb + row * s.uv_stride;
        Uint8 *dr = db + row * d.uv_stride;
        size_t i = 0;
#ifdef GUX_YUV_HAVE_SSE2
        /* 8 pairs per step; each step reads before it writes, so in place is safe. */
        for (; sse && i + 8 <= c.cw; i += 8) {
            const __m128i v = _mm_loadu_si128((const __m128i *)(sr + 2 * i));
            // Each 16-bit lane holds one pair; shifting it by 8 both ways and combining the halves
            // exchanges its bytes.
            _mm_storeu_si128((__m128i *)(dr + 2 * i), _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)));
        }
#endif
        (void)sse;
        for (; i < c.cw; ++i) {
            // Both bytes are read before either is written, since source and destination may be
            // the same memory. This loop also finishes the pairs the vector loop left over.
            const Uint8 first = sr[2 * i], second = sr[2 * i + 1];
            dr[2 * i] = second;
            dr[2 * i + 1] = first;
        }
    }
}

/* YV12/IYUV -> NV12/NV21, or back: the two planes and the pairs exchange their samples. In
   place the source chroma is first copied aside, since the destination overwrites it. */
int RepackChroma(const Chroma &c, Planes s, const Planes &d, bool to_nv, bool in_place)
{
    TempBuffer tmp;
    if (in_place) {
        /* Both layouts keep their chroma in one block of CH * 2 * ((pitch + 1) / 2) bytes
           after the Y plane. */
        Uint8 *block = s.u < s.v ? s.u : s.v;
        // An NV stride already spans both samples, so it is halved to reach the same block size as
        // the planar case. With pitch 5 and 2 chroma rows both come to 2 * 2 * 3 = 12 bytes.
        const size_t size = c.ch * 2 * (size_t)(to_nv ? s.uv_stride : s.uv_stride / 2);
        tmp.p = static_cast<Uint8 *>(GUX_malloc(size ? size : 1));
        if (!tmp.p) {
            return GUX_OutOfMemory();
        }
        GUX_memcpy(tmp.p, block, size);
        // Keeps each plane's offset within the block, so the loops below read the copy as they
        // would the original. s is passed by value, so the caller's planes do not change.
        s.u = tmp.p + (s.u - block);
        s.v = tmp.p + (s.v - block);
    }
    const size_t s_step = to_nv ? 1 : 2, d_step = to_nv ? 2 : 1;
    const bool sse = UseSSE2();
    for (size_t row = 0; row < c.ch; ++row) {
        const Uint8 *su = s.u + row * s.uv_stride, *sv = s.v + row * s.uv_stride;
        Uint8 *du = d.u + row * d.uv_stride, *dv = d.v + row * d.uv_stride;
        size_t i = 0;
#ifdef GUX_YUV_HAVE_SSE2
        /* 16 samples per step: the plane that comes first in the pairs is the lower address. */
        if (sse && to_nv) {
            // For NV12 U has the lower address and leads each pair; for NV21 V does. The unpack
            // steps then interleave first and second in that order.
            const Uint8 *first = du < dv ? su : sv, *second = du < dv ? sv : su;
            Uint8 *pairs = du < dv ? du : dv;
            for (; i + 16 <= c.cw; i += 16) {
                const __m128i a = _mm_loadu_si128((const __m128i *)(first + i));
                const __m128i b = _mm_loadu_si128((const __m128i *)(second + i));
                _mm_storeu_si128((__m128i *)(pairs + 2 * i), _mm_unpacklo_epi8(a, b));
                _mm_storeu_si128((__m128i *)(pairs + 2 * i + 16), _mm_unpackhi_epi8(a, b));
            }
        } else if (sse) {
            const Uint8 *pairs = su < sv ? su : sv;
            Uint8 *first = su < sv ? du : dv, *second = su < sv ? dv : du;
            // Masking keeps the first byte of every pair and the shift by 8 below keeps the
            // second. Either way each lane is at most 255, so the saturating pack leaves the
            // values unchanged.
            const __m128i lo_bytes = _mm_set1_epi16(0x00FF);
            for (; i + 16 <= c.cw; i += 16) {
                const __m128i a = _mm_loadu_si128((const __m128i *)(pairs + 2 * i));
                const __m128i b = _mm_loadu_si128((const __m128i *)(pairs + 2 * i + 16));
                _mm_storeu_si128((__m128i *)(first + i),
                                 _mm_packus_epi16(_mm_and_si128(a, lo_bytes), _mm_and_si128(b, lo_bytes)));
                _mm_storeu_si128((__m128i *)(second + i), _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8)));
            }
        }
#endif
        (void)sse;
        for (; i < c.cw; ++i) {
            // Handles the samples left after the vector steps, or the whole row without SSE2. The
            // two step sizes let one loop serve both directions.
            du[i * d_step] = su[i * s_step];
            dv[i * d_step] = sv[i * s_step];
        }
    }
    return 0;
}

// Y is the same in all four planar layouts, so it is copied as it is and only the chroma is
// rearranged. In place the Y rows stay where they are, which requires equal pitches.
int PlanarToPlanar(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch)
{
    const bool in_place = src == dst;
    Planes s, d;
    GetYUVPlanes(width, height, src_format, src, src_pitch, &s);
    GetYUVPlanes(width, height, dst_format, dst, dst_pitch, &d);
    if (!in_place) {
        CopyRows(s.y, s.y_stride, d.y, d.y_stride, (size_t)width, (size_t)height);
    }
    const Chroma c = { ((size_t)width + 1) / 2, ((size_t)height + 1) / 2 };
    const bool src_nv = IsNV(src_format), dst_nv = IsNV(dst_format);
    if (!src_nv && !dst_nv) {
        return SwapUVPlanes(c, s, d, in_place);
    }
    if (src_nv && dst_nv) {
        SwapNV(c, s, d);
        return 0;
    }
    return RepackChroma(c, s, d, dst_nv, in_place);
}

void PackedToPacked(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch)
{
    const GroupOrder so = OrderOf(src_format), dO = OrderOf(dst_format);
    const size_t groups = ((size_t)width + 1) / 2;
#ifdef GUX_YUV_HAVE_SSE2
    /* Destination byte k of a group is source byte from[k]. */
    int from[4];
    // For UYVY to YUY2 this gives from = { 1, 0, 3, 2 }: the destination's first byte, Y0, is
    // taken from source byte 1.
    from[dO.y0] = so.y0;
    from[dO.u] = so.u;
    from[dO.y1] = so.y1;
    from[dO.v] = so.v;
    const bool sse = UseSSE2();
#endif
    for (int y = 0; y < height; ++y) {
        const Uint8 *s = (const Uint8 *)src + (size_t)y * (size_t)src_pitch;
        Uint8 *d = (Uint8 *)dst + (size_t)y * (size_t)dst_pitch;
        size_t i = 0;
#ifdef GUX_YUV_HAVE_SSE2
        /* 16 bytes (4 groups) per step, read before written: safe in place. */
        const __m128i byte = _mm_set1_epi32(0xFF);
        for (; sse && i + 4 <= groups; i += 4, s += 16, d += 16) {
            const __m128i v = _mm_loadu_si128((const __m128i *)s);
            __m128i out = _mm_setzero_si128();
            for (int k = 0; k < 4; ++k) {
                // In a little-endian 32-bit lane byte n sits at bit 8 * n. Each pass shifts the
                // wanted source byte down, masks it, and shifts it up to position k, for four
                // groups at once.
                const __m128i b = _mm_and_si128(_mm_srl_epi32(v, _mm_cvtsi32_si128(8 * from[k])), byte);
                out = _mm_or_si128(out, _mm_sll_epi32(b, _mm_cvtsi32_si128(8 * k)));
            }
            _mm_storeu_si128((__m128i *)d, out);
        }
#endif
        for (; i < groups; ++i, s += 4, d += 4) {
            // The whole group is read before it is written, because in-place conversion would
            // otherwise overwrite bytes still needed. s, d and i carry on from where the vector
            // loop stopped.
            const Uint8 y0 = s[so.y0], u = s[so.u], y1 = s[so.y1], v = s[so.v];
            d[dO.y0] = y0;
            d[dO.u] = u;
            d[dO.y1] = y1;
            d[dO.v] = v;
        }
    }
}

// Rows 2k and 2k + 1 both take chroma row k, so chroma is repeated vertically without
// interpolation.
void PlanarToPacked(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch)
{
    Planes s;
    GetYUVPlanes(width, height, src_format, src, src_pitch, &s);
    const size_t uv_step = IsNV(src_format) ? 2 : 1;
    const GroupOrder o = OrderOf(dst_format);
    for (int y = 0; y < height; ++y) {
        const Uint8 *yr = s.y + (size_t)y * s.y_stride;
        const Uint8 *ur = s.u + (size_t)(y / 2) * s.uv_stride;
        const Uint8 *vr = s.v + (size_t)(y / 2) * s.uv_stride;
        Uint8 *d = (Uint8 *)dst + (size_t)y * (size_t)dst_pitch;
        for (int x = 0; x < width; x += 2, d += 4) {
            const size_t i = (size_t)(x / 2) * uv_step;
            d[o.y0] = yr[x];
            // An odd width leaves no second pixel for the last group, so its Y is repeated instead
            // of reading past the row.
            d[o.y1] = x + 1 < width ? yr[x + 1] : yr[x];
            d[o.u] = ur[i];
            d[o.v] = vr[i];
        }
    }
}

void PackedToPlanar(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch)
{
    Planes d;
    GetYUVPlanes(width, height, dst_format, dst, dst_pitch, &d);
    const size_t uv_step = IsNV(dst_format) ? 2 : 1;
    const GroupOrder o = OrderOf(src_format);
    const size_t sp = (size_t)src_pitch;
    for (int y = 0; y < height; ++y) {
        const Uint8 *s = (const Uint8 *)src + (size_t)y * sp;
        Uint8 *yr = d.y + (size_t)y * d.y_stride;
        for (int x = 0; x < width; x += 2, s += 4) {
            yr[x] = s[o.y0];
            // With an odd width the group's second Y has no place in the planar row and is
            // dropped.
            if (x + 1 < width) {
                yr[x + 1] = s[o.y1];
            }
        }
    }
    for (int y = 0; y < height; y += 2) {
        const Uint8 *s0 = (const Uint8 *)src + (size_t)y * sp;
        // An odd last row is paired with itself, and averaging a value with itself returns it
        // unchanged.
        const Uint8 *s1 = y + 1 < height ? s0 + sp : s0;
        Uint8 *ur = d.u + (size_t)(y / 2) * d.uv_stride;
        Uint8 *vr = d.v + (size_t)(y / 2) * d.uv_stride;
        for (int x = 0; x < width; x += 2, s0 += 4, s1 += 4) {
            const size_t i = (size_t)(x / 2) * uv_step;
            // Packed chroma exists on every row but planar chroma on every second one, so two rows
            // are averaged and rounded down: 100 and 103 give 101.
            ur[i] = (Uint8)((s0[o.u] + s1[o.u]) >> 1);
            vr[i] = (Uint8)((s0[o.v] + s1[o.v]) >> 1);
        }
    }
}

} // namespace

// Checks formats and pitches, then picks a routine by whether each side is planar or packed. Those
// routines do not repeat the checks, so they must be reached through here.
int GUX_ConvertPixels_YUV_to_YUV(int width, int height, Uint32 src_format, const void *src, int src_pitch, Uint32 dst_format, void *dst, int dst_pitch)
{
    const bool src_known = IsPlanar(src_format) || IsPacked(src_format);
    const bool dst_known = IsPlanar(dst_format) || IsPacked(dst_format);
    if (src_format == dst_format && !src_known) {
        return GUX_SetError("GUX_ConvertPixels_YUV_to_YUV_Copy: Unsupported YUV format: %s", GUX_GetPixelFormatName(src_format));
    }
    if (!src_known || !dst_known) {
        return GUX_SetError("GUX_ConvertPixels_YUV_to_YUV: Unsupported YUV conversion: %s -> %s",
                            GUX_GetPixelFormatName(src_format), GUX_GetPixelFormatName(dst_format));
    }
    if (CheckPitches(width, src_format, src_pitch, dst_format, dst_pitch) < 0) {
        return -1;
    }
    if (src_format == dst_format) {
        // Same format and same memory leaves nothing to convert. It also keeps memcpy from being
        // called on overlapping rows.
        if (src == dst) {
            return 0;
        }
        return ConvertPixels_YUV_to_YUV_Copy(width, height, src_format, src, src_pitch, dst, dst_pitch);
    }
    if (IsPlanar(src_format) && IsPlanar(dst_format)) {
        return PlanarToPlanar(width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch);
    }
    if (IsPacked(src_format) && IsPacked(dst_format)) {
        PackedToPacked(width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch);
        return 0;
    }
    // Planar and packed images place their samples at different offsets and differ in size, so
    // writing one over the other would destroy source samples not yet read.
    if (src == dst) {
        return GUX_SetError("Can't change YUV plane types in-place");
    }
    if (IsPlanar(src_format)) {
        PlanarToPacked(width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch);
    } else {
        PackedToPlanar(width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch);
    }
    return 0;
}
