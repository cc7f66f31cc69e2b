/* GUX_nullvideo.h: the dummy video driver's internal entry points. */
#ifndef GUX_nullvideo_h_
#define GUX_nullvideo_h_

#include "GUX_internal.h"
#include "video/GUX_sysvideo.h"

#define DUMMYVID_DRIVER_NAME "dummy"

void DUMMY_PumpEvents(GUX_VideoDevice *_this);

/* Null normally. A test harness sets it to play the window system's part: it runs on the
   pumping thread at every pump and may report keys, text and window changes from there. */
extern void (*DUMMY_PumpHook)(GUX_VideoDevice *_this);

int DUMMY_CreateWindowFramebuffer(GUX_VideoDevice *_this, GUX_Window *window, Uint32 *format, void **pixels, int *pitch);
int DUMMY_UpdateWindowFramebuffer(GUX_VideoDevice *_this, GUX_Window *window, const GUX_Rect *rects, int numrects);
void DUMMY_DestroyWindowFramebuffer(GUX_VideoDevice *_this, GUX_Window *window);

#endif /* GUX_nullvideo_h_ */
