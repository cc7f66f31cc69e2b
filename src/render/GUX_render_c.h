/* GUX_render_c.h: what the video core tells the renderer. */
#ifndef GUX_render_c_h_
#define GUX_render_c_h_

#include "GUX_internal.h"

/* The window is being destroyed: its renderer (if any) lets go of it and of its surface, and
   stays valid for GUX_DestroyRenderer; drawing then fails instead of touching freed memory. */
void GUX_RenderDetachWindow(GUX_Window *window);

#endif /* GUX_render_c_h_ */
