/* GUX_windowsframebuffer.h: a window's software framebuffer as a DIB section. */
#ifndef GUX_windowsframebuffer_h_
#define GUX_windowsframebuffer_h_

#include "video/windows/GUX_windowsvideo.h"

int WIN_CreateWindowFramebuffer(GUX_VideoDevice *_this, GUX_Window *window, Uint32 *format, void **pixels, int *pitch);
int WIN_UpdateWindowFramebuffer(GUX_VideoDevice *_this, GUX_Window *window, const GUX_Rect *rects, int numrects);
void WIN_DestroyWindowFramebuffer(GUX_VideoDevice *_this, GUX_Window *window);

#endif /* GUX_windowsframebuffer_h_ */
