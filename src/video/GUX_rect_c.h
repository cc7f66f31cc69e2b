/* GUX_rect_c.h: rectangle helpers shared inside the library. */
#ifndef GUX_rect_c_h_
#define GUX_rect_c_h_

#include "GUX_internal.h"

/* The rows of a width x height area touched by any of rects, as one full-width span. */
GUX_bool GUX_GetSpanEnclosingRect(int width, int height, int numrects, const GUX_Rect *rects, GUX_Rect *span);

#endif /* GUX_rect_c_h_ */
