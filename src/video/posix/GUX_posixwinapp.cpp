/* GUX_posixwinapp.cpp: the Windows-only window-class and message-hook functions on platforms without Windows. */
#include "GUX_internal.h"

/* There is no window class to register here: the call fails as an unsupported operation. */
int GUX_RegisterApp(char *name, Uint32 style, void *hInst)
{
    return GUX_Unsupported();
}

void GUX_UnregisterApp(void)
{
}

/* No Windows messages ever arrive, so a hook would never run. */
void GUX_SetWindowsMessageHook(GUX_WindowsMessageHook callback, void *userdata)
{
}
