/* GUX_clipboard.cpp: the public clipboard functions: the driver's clipboard, or a private copy for drivers without one. */
#include "GUX_internal.h"
#include "video/GUX_sysvideo.h"

// Serves the text clipboard through the driver's hooks where the device has them. Without a hook,
// the calls share one heap string on the device, in which null reads as empty text.
int GUX_SetClipboardText(const char *text)
{
    GUX_VideoDevice *_this = GUX_GetVideoDevice();
    if (!_this) {
        return GUX_SetError("Video subsystem must be initialized to set clipboard text");
    }
    if (!text) {
        text = "";
    }
    if (_this->SetClipboardText) {
        return _this->SetClipboardText(_this, text);
    }
    char *copy = GUX_strdup(text);
    if (!copy) {
        return GUX_OutOfMemory();
    }
    // The copy is made before the old string goes, so a failed allocation keeps the old text, and
    // text may even point into clipboard_text.
    GUX_free(_this->clipboard_text);
    _this->clipboard_text = copy;
    return 0;
}

char *GUX_GetClipboardText(void)
{
    GUX_VideoDevice *_this = GUX_GetVideoDevice();
    if (!_this) {
        GUX_SetError("Video subsystem must be initialized to get clipboard text");
        return GUX_strdup("");
    }
    if (_this->GetClipboardText) {
        return _this->GetClipboardText(_this);
    }
    // The caller gets its own copy, which a later set can't free under it.
    return GUX_strdup(_this->clipboard_text ? _this->clipboard_text : "");
}

GUX_bool GUX_HasClipboardText(void)
{
    GUX_VideoDevice *_this = GUX_GetVideoDevice();
    if (!_this) {
        GUX_SetError("Video subsystem must be initialized to check clipboard text");
        return GUX_FALSE;
    }
    if (_this->HasClipboardText) {
        return _this->HasClipboardText(_this);
    }
    return (_this->clipboard_text && _this->clipboard_text[0] != '\0') ? GUX_TRUE : GUX_FALSE;
}
