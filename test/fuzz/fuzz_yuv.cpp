/* fuzz_yuv.cpp: YUV conversions between every YUV layout and a set of RGB formats with sizes,
   pitches, modes and in-place use chosen by the input. Each buffer is exactly as large as its
   pitch says (planar layouts: the Y plane plus two chroma planes at half the pitch), so the
   sanitizers catch any access past it; pitches too small must be refused. */
#include "GUX.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const Uint32 kFormats[] = {
    GUX_PIXELFORMAT_YV12,     GUX_PIXELFORMAT_IYUV,   GUX_PIXELFORMAT_NV12,     GUX_PIXELFORMAT_NV21,
    GUX_PIXELFORMAT_YUY2,     GUX_PIXELFORMAT_UYVY,   GUX_PIXELFORMAT_YVYU,     GUX_PIXELFORMAT_EXTERNAL_OES,
    GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_RGB24,    GUX_PIXELFORMAT_ABGR8888,
    GUX_PIXELFORMAT_RGBA8888, GUX_PIXELFORMAT_RGB555, GUX_PIXELFORMAT_BGRX8888, GUX_PIXELFORMAT_INDEX8,
};

bool IsPacked(Uint32 f)
{
    return f == GUX_PIXELFORMAT_YUY2 || f == GUX_PIXELFORMAT_UYVY || f == GUX_PIXELFORMAT_YVYU;
}

bool IsPlanar(Uint32 f)
{
    return f == GUX_PIXELFORMAT_YV12 || f == GUX_PIXELFORMAT_IYUV || f == GUX_PIXELFORMAT_NV12 || f == GUX_PIXELFORMAT_NV21;
}

size_t BufferSize(Uint32 f, int pitch, int h)
{
    if (pitch <= 0) {
        return 1;
    }
    const size_t p = (size_t)pitch;
    if (IsPlanar(f)) {
        return p * h + 2 * ((p + 1) / 2) * (((size_t)h + 1) / 2);
    }
    return p * h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 7) {
        return 0;
    }
    const int w = 1 + data[0] % 80;
    const int h = 1 + data[1] % 9;
    const Uint32 sf = kFormats[data[2] % 16];
    const Uint32 df = kFormats[data[3] % 16];
    const int sp = (int)data[4] % 200 - 8;
    const int dp = (int)data[5] % 200 - 8;
    const bool in_place = (data[6] & 0x80) != 0;
    if (!GUX_ISPIXELFORMAT_FOURCC(sf) && !GUX_ISPIXELFORMAT_FOURCC(df)) {
        return 0; /* RGB to RGB is the blitters' fuzzer's */
    }
    GUX_SetYUVConversionMode((GUX_YUV_CONVERSION_MODE)(data[6] & 3));
    data += 7;
    size -= 7;

    const size_t ss = BufferSize(sf, sp, h), ds = BufferSize(df, in_place ? sp : dp, h);
    /* In place, one buffer at one pitch must hold either image. */
    const size_t alloc = in_place && ds > ss ? ds : ss;
    Uint8 *src = (Uint8 *)malloc(alloc);
    for (size_t i = 0; i < alloc; ++i) {
        src[i] = size ? data[i % size] : (Uint8)i;
    }
    if (in_place) {
        /* Same buffer and pitch for both sides. */
        GUX_ConvertPixels(w, h, sf, src, sp, df, src, sp);
        free(src);
        return 0;
    }
    Uint8 *dst = (Uint8 *)malloc(ds);
    const int rc = GUX_ConvertPixels(w, h, sf, src, sp, df, dst, dp);
    if (rc == 0 && IsPacked(df) && dp < (w + 1) / 2 * 4) {
        abort(); /* a pitch that cannot hold a row was accepted */
    }
    free(dst);
    free(src);
    return 0;
}
