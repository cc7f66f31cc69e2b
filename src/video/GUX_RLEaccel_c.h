/* GUX_RLEaccel_c.h: run-length encoded surfaces: the two encoded blits and the encoded layout shared with the tests. */
#ifndef GUX_RLEaccel_c_h_
#define GUX_RLEaccel_c_h_

#include "GUX_internal.h"
#include "video/GUX_blit.h"

/* GUX_RLESurface and GUX_UnRLESurface are declared in GUX_blit.h. */

/* The mapping's blit while the source is encoded against its colour key or its alpha. */
int GUXCALL GUX_RLEBlit(GUX_Surface *src, GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect);
int GUXCALL GUX_RLEAlphaBlit(GUX_Surface *src, GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect);

/* Every encoded buffer starts with this: the form, and the colour key the data was encoded
   against, so that decoding never depends on settings changed since. */
#define GUX_RLE_COLORKEY_FORM 1
#define GUX_RLE_ALPHA_FORM 2
typedef struct RLEHeader
{
    Uint32 form;
    Uint32 colorkey;
} RLEHeader;

/* In the alpha form the header is followed by the destination format the pixels were
   converted to. */
typedef struct RLEDestFormat
{
    Uint8 BytesPerPixel;
    Uint8 padding[3];
    Uint32 Rmask, Gmask, Bmask, Amask;
    Uint8 Rloss, Gloss, Bloss, Aloss;
    Uint8 Rshift, Gshift, Bshift, Ashift;
} RLEDestFormat;

#endif /* GUX_RLEaccel_c_h_ */
