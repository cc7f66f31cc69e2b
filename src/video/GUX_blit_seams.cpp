/* GUX_blit_seams.cpp: the hooks of the specialised blitters, and run-length encoding, which select nothing until those are built. */
#include "GUX_internal.h"
#include "video/GUX_blit.h"

/* Each hook leaves its decision to the general path: a null routine sends selection on to
   the generated table and Blit_Slow, a failed encoding keeps the surface plain. When one
   of those families lands, its own file defines the hook and the stand-in here goes. */

GUX_BlitFunc GUX_CalculateBlit0(GUX_Surface *surface) { return nullptr; }
GUX_BlitFunc GUX_CalculateBlit1(GUX_Surface *surface) { return nullptr; }
GUX_BlitFunc GUX_CalculateBlitA(GUX_Surface *surface) { return nullptr; }
GUX_BlitFunc GUX_CalculateBlitN(GUX_Surface *surface) { return nullptr; }

int GUX_RLESurface(GUX_Surface *surface) { return -1; }

/* Nothing is ever encoded, so there is nothing to decode or drop; clear the flag so a
   caller's state stays consistent. */
void GUX_UnRLESurface(GUX_Surface *surface, int recode)
{
    surface->flags &= ~GUX_SURFACE_RLE;
}
