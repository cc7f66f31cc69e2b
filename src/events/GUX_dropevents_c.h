/* GUX_dropevents_c.h: files and text dropped on a window, as the platform layer reports them. */
#ifndef GUX_dropevents_c_h_
#define GUX_dropevents_c_h_

#include "GUX_internal.h"

/* Each returns 1 when its event was queued and 0 otherwise; a null window is a drop on the
   application as a whole. The first report of a drop is preceded by GUX_DROPBEGIN. */
int GUX_SendDropFile(GUX_Window *window, const char *file);
int GUX_SendDropText(GUX_Window *window, const char *text);
int GUX_SendDropComplete(GUX_Window *window);

#endif /* GUX_dropevents_c_h_ */
