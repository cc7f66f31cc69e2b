/* GUX_clipboard.h: UTF-8 text exchange with the system clipboard. */
#ifndef GUX_clipboard_h_
#define GUX_clipboard_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

extern GUX_DECLSPEC int GUXCALL GUX_SetClipboardText(const char *text);
/* A new string (empty when there is no text) that the caller frees with GUX_free. */
extern GUX_DECLSPEC char * GUXCALL GUX_GetClipboardText(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasClipboardText(void);

#ifdef __cplusplus
}
#endif

#endif /* GUX_clipboard_h_ */
