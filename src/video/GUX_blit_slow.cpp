/* GUX_blit_slow.cpp: the general blitter: every flag, scaling, any pair of non-indexed formats, through the expansion tables. */
#include "GUX_internal.h"
#include "video/GUX_blit.h"

/* One loop per modulation/blend combination (chosen once per blit); formats, the colour
   key and the stepping stay run-time values. */
template <int Flags>
static void BlitSlowLoop(GUX_BlitInfo *info)
{
    const GUX_PixelFormat *src_fmt = info->src_fmt;
    const GUX_PixelFormat *dst_fmt = info->dst_fmt;
    const int srcbpp = src_fmt->BytesPerPixel;
    const int dstbpp = dst_fmt->BytesPerPixel;
    const bool src_alpha = src_fmt->Amask != 0;
    const bool dst_alpha = dst_fmt->Amask != 0;
    const bool keyed = (info->flags & GUX_BLITFLAG_COLORKEY) != 0;
    // Alpha is masked out of the key here and out of srcpixel below, so a pixel that differs from
    // the key only in alpha still counts as keyed.
    const Uint32 key = info->colorkey & ~src_fmt->Amask;
    const GUX_Modulation mod = GUX_GetModulation(info);

    const Sint64 incy = GUX_BlitStep(info->src_h, info->dst_h);
    const Sint64 incx = GUX_BlitStep(info->src_w, info->dst_w);
    Sint64 posy = 0;
    Sint64 srcy = 0;
    Uint8 *dst_row = info->dst;

    for (int row = 0; row < info->dst_h; ++row) {
        while (posy >= 0x10000) {
            ++srcy;
            posy -= 0x10000;
        }
        const Uint8 *src_row = info->src + (ptrdiff_t)(srcy * info->src_pitch);
        const Uint8 *src = src_row;
        // Starting one pixel before the row with a full step pending makes column 0 advance to
        // source pixel 0 through the same code as later columns. With incx 0x8000, columns 0 to 3
        // read source pixels 0, 0, 1, 1.
        Sint64 srcx = -1;
        Sint64 posx = 0x10000;
        Uint8 *dst = dst_row;
        for (int col = 0; col < info->dst_w; ++col, dst += dstbpp, posx += incx) {
            if (posx >= 0x10000) {
                while (posx >= 0x10000) {
                    ++srcx;
                    posx -= 0x10000;
                }
                src = src_row + (ptrdiff_t)(srcx * srcbpp);
            }
            unsigned s[4], d[4];
            Uint32 srcpixel, dstpixel;
            GUX_ReadRGBA(src, src_fmt, src_alpha, srcpixel, s[0], s[1], s[2], s[3]);
            if (srcbpp != 3) {
                srcpixel &= ~src_fmt->Amask;
            }
            if (keyed && srcpixel == key) {
                // The loop header still advances dst and posx, so the destination pixel stays as
                // it was and the stepping keeps in time.
                continue;
            }
            GUX_ReadRGBA(dst, dst_fmt, dst_alpha, dstpixel, d[0], d[1], d[2], d[3]);
            // d goes in as the destination colour and comes out as the result, so it must be read
            // before this call and written after it.
            GUX_BlendPixelT<Flags>(mod, s, d);
            GUX_WriteRGBA(dst, dst_fmt, dst_alpha, d[0], d[1], d[2], d[3]);
        }
        posy += incy;
        dst_row += info->dst_pitch;
    }
}

void GUXCALL GUX_Blit_Slow(GUX_BlitInfo *info)
{
    GUX_DispatchBlendFlags(info->flags, [info]<int F>() { BlitSlowLoop<F>(info); });
}
