/* GUX_windowsclipboard.cpp: UTF-8 text to and from the system clipboard, and noticing other programs' changes. */
#include "GUX_internal.h"
#include "GUX_init_c.h"
#include "video/windows/GUX_windowsclipboard.h"
#include "video/windows/GUX_windowswindow.h"
#include "events/GUX_clipboardevents_c.h"
#include "core/windows/GUX_helperwindow.h"
#include "core/windows/GUX_windows.h"

#include <stdint.h>

namespace {

/* The clipboard's owner is the window that opened it when it was emptied; opened for no
   window, the system refuses the data that follows. Without a window of our own the helper
   window stands in. */
HWND ClipboardWindow(GUX_VideoDevice *_this)
{
    GUX_Window *window = _this ? _this->windows : nullptr;
    if (window && window->driverdata) {
        return ((GUX_WindowData *)window->driverdata)->hwnd;
    }
    if (!GUX_HelperWindow) {
        GUX_HelperWindowCreate();
    }
    return GUX_HelperWindow;
}

/* Counts the line feeds that lack a carriage return in front: each gets one. */
size_t CountBareLineFeeds(const WCHAR *text)
{
    size_t count = 0;
    for (size_t i = 0; text[i]; ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) {
            ++count;
        }
    }
    return count;
}

} // namespace

char *WIN_ClipboardDataToUTF8(const WCHAR *data, SIZE_T bytes)
{
    /* Another program's block may lack the terminator: never read past its size. */
    const SIZE_T capacity = bytes / sizeof(WCHAR);
    SIZE_T units = 0;
    while (units < capacity && data[units]) {
        ++units;
    }
    return GUX_iconv_string("UTF-8", "UTF-16LE", (const char *)data, units * sizeof(WCHAR));
}

int WIN_SetClipboardText(GUX_VideoDevice *_this, const char *text)
{
    GUX_VideoData *data = _this ? (GUX_VideoData *)_this->driverdata : nullptr;
    if (!text) {
        text = "";
    }

    if (!OpenClipboard(ClipboardWindow(_this))) {
        return WIN_SetError("Couldn't open clipboard");
    }

    int result = 0;
    WCHAR *wstr = (WCHAR *)GUX_iconv_string("UTF-16LE", "UTF-8", text, GUX_strlen(text) + 1);
    if (!wstr) {
        CloseClipboard();
        return -1;
    }

    size_t units = 0;
    while (wstr[units]) {
        ++units;
    }
    const size_t extra = CountBareLineFeeds(wstr);
    HGLOBAL hMem = nullptr;
    if (units <= (SIZE_MAX / sizeof(WCHAR)) - extra - 1) {
        hMem = GlobalAlloc(GMEM_MOVEABLE, (units + extra + 1) * sizeof(WCHAR));
    }
    WCHAR *dst = hMem ? (WCHAR *)GlobalLock(hMem) : nullptr;
    if (!dst) {
        if (hMem) {
            GlobalFree(hMem);
        }
        result = GUX_OutOfMemory();
    } else {
        size_t j = 0;
        for (size_t i = 0; i < units; ++i) {
            if (wstr[i] == L'\n' && (i == 0 || wstr[i - 1] != L'\r')) {
                dst[j++] = L'\r';
            }
            dst[j++] = wstr[i];
        }
        dst[j] = 0;
        GlobalUnlock(hMem);

        EmptyClipboard();
        if (!SetClipboardData(CF_UNICODETEXT, hMem)) {
            /* The system took nothing: the block is still ours. */
            result = WIN_SetError("Couldn't set clipboard data");
            GlobalFree(hMem);
        }
    }

    GUX_free(wstr);
    CloseClipboard();
    /* Our own change is not another program's. The number is read after closing: the
       system may add the formats it derives from ours on close, and that counts as a
       change too. */
    if (result == 0 && data) {
        data->clipboard_count = GetClipboardSequenceNumber();
    }
    return result;
}

char *WIN_GetClipboardText(GUX_VideoDevice *_this)
{
    char *text = nullptr;

    if (IsClipboardFormatAvailable(CF_UNICODETEXT) && OpenClipboard(ClipboardWindow(_this))) {
        HANDLE hMem = GetClipboardData(CF_UNICODETEXT);
        if (hMem) {
            const SIZE_T size = GlobalSize(hMem);
            const WCHAR *wstr = (const WCHAR *)GlobalLock(hMem);
            if (wstr) {
                text = WIN_ClipboardDataToUTF8(wstr, size);
                GlobalUnlock(hMem);
            }
        } else {
            WIN_SetError("Couldn't get clipboard data");
        }
        CloseClipboard();
    }
    if (!text) {
        text = GUX_strdup("");
    }
    return text;
}

GUX_bool WIN_HasClipboardText(GUX_VideoDevice *_this)
{
    char *text = WIN_GetClipboardText(_this);
    if (!text) {
        return GUX_FALSE;
    }
    const GUX_bool result = text[0] != '\0' ? GUX_TRUE : GUX_FALSE;
    GUX_free(text);
    return result;
}

void WIN_CheckClipboardUpdate(GUX_VideoData *data)
{
    const DWORD count = GetClipboardSequenceNumber();
    if (count != data->clipboard_count) {
        /* The first look after start only learns where the clipboard stands. */
        if (data->clipboard_count) {
            GUX_SendClipboardUpdate();
        }
        data->clipboard_count = count;
    }
}
