/* GUX_rotate.h: rotation and mirroring of 8-bit keyed and 32-bit alpha surfaces for rotated copies. */
#ifndef GUX_rotate_h_
#define GUX_rotate_h_

#include "GUX_internal.h"

/* Size of the surface that holds a width x height image turned by angle degrees
   (clockwise on screen), and the cosine and sine the rotation steps with. */
void GUXgfx_rotozoomSurfaceSizeTrig(int width, int height, double angle, int *dstwidth, int *dstheight, double *cangle,
                                    double *sangle);

/* A new dstwidth x dstheight surface holding src turned about (centerx, centery) of the
   destination; null for surfaces other than 8-bit keyed or 32-bit with alpha. */
GUX_Surface *GUXgfx_rotateSurface(GUX_Surface *src, double angle, int centerx, int centery, int smooth, int flipx, int flipy,
                                  int dstwidth, int dstheight, double cangle, double sangle);

#endif /* GUX_rotate_h_ */
