/* GUX_yuv_sw_c.h: software storage for YUV textures and their conversion to RGB. */
#ifndef GUX_yuv_sw_c_h_
#define GUX_yuv_sw_c_h_

#include "GUX_internal.h"

struct GUX_SW_YUVTexture
{
    Uint32 format;
    Uint32 target_format;
    int w, h;
    Uint8 *pixels;
    Uint16 pitches[3];
    Uint8 *planes[3];

    /* Created on first need by a copy of part of the image or into another size. */
    GUX_Surface *stretch;
    GUX_Surface *display;
};

GUX_SW_YUVTexture *GUX_SW_CreateYUVTexture(Uint32 format, int w, int h);
int GUX_SW_UpdateYUVTexture(GUX_SW_YUVTexture *swdata, const GUX_Rect *rect, const void *pixels, int pitch);
int GUX_SW_UpdateYUVTexturePlanar(GUX_SW_YUVTexture *swdata, const GUX_Rect *rect, const Uint8 *Yplane, int Ypitch,
                                  const Uint8 *Uplane, int Upitch, const Uint8 *Vplane, int Vpitch);
int GUX_SW_LockYUVTexture(GUX_SW_YUVTexture *swdata, const GUX_Rect *rect, void **pixels, int *pitch);
void GUX_SW_UnlockYUVTexture(GUX_SW_YUVTexture *swdata);
int GUX_SW_CopyYUVToRGB(GUX_SW_YUVTexture *swdata, const GUX_Rect *srcrect, Uint32 target_format, int w, int h, void *pixels,
                        int pitch);
void GUX_SW_DestroyYUVTexture(GUX_SW_YUVTexture *swdata);

#endif /* GUX_yuv_sw_c_h_ */
