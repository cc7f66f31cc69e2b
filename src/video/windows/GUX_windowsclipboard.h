/* GUX_windowsclipboard.h: UTF-8 text to and from the system clipboard, and noticing other programs' changes. */
#ifndef GUX_windowsclipboard_h_
#define GUX_windowsclipboard_h_

#include "GUX_internal.h"
#include "video/GUX_sysvideo.h"
#include "video/windows/GUX_windowsvideo.h"

#include <windows.h>

/* The device's clipboard operations. Text placed on the clipboard gets CR LF line ends;
   text read from it keeps whatever line ends it has. */
int WIN_SetClipboardText(GUX_VideoDevice *_this, const char *text);
char *WIN_GetClipboardText(GUX_VideoDevice *_this);
GUX_bool WIN_HasClipboardText(GUX_VideoDevice *_this);

/* For the window procedure on activation: posts GUX_CLIPBOARDUPDATE when the clipboard changed
   since the last look (the first look only records where it stands). */
void WIN_CheckClipboardUpdate(GUX_VideoData *data);

/* UTF-8 for clipboard data of bytes bytes, which another program may have left without a
   terminator: the text ends at the first NUL or at the end of the block. Null when out of
   memory. Free with GUX_free. */
char *WIN_ClipboardDataToUTF8(const WCHAR *data, SIZE_T bytes);

#endif /* GUX_windowsclipboard_h_ */
