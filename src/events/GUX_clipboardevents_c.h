/* GUX_clipboardevents_c.h: the clipboard-changed event, as the platform layer reports it. */
#ifndef GUX_clipboardevents_c_h_
#define GUX_clipboardevents_c_h_

#include "GUX_internal.h"

/* 1 when GUX_CLIPBOARDUPDATE was queued, 0 otherwise. */
int GUX_SendClipboardUpdate(void);

#endif /* GUX_clipboardevents_c_h_ */
