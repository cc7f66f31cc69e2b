/* GUX_windows_string.h: conversions between the library's UTF-8 and the UTF-16 of Windows calls. */
#ifndef GUX_windows_string_h_
#define GUX_windows_string_h_

#include "GUX_stdinc.h"

/* Each returns a new terminated string (free with GUX_free), or null for a null argument or
   when memory runs out. */
char *WIN_StringToUTF8(const wchar_t *wstr);
wchar_t *WIN_UTF8ToString(const char *str);

#endif /* GUX_windows_string_h_ */
