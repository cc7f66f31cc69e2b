/* GUX_clipboardevents.cpp: posts GUX_CLIPBOARDUPDATE when the platform reports a clipboard change. */
#include "GUX_internal.h"
#include "GUX_clipboardevents_c.h"
#include "GUX_events_c.h"

int GUX_SendClipboardUpdate(void)
{
    return GUX_SendAppEvent(GUX_CLIPBOARDUPDATE);
}
