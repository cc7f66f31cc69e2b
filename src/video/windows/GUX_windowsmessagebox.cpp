/* GUX_windowsmessagebox.cpp: modal message boxes, through the task dialog or a dialog template built in memory. */
#include "GUX_internal.h"
#include "video/windows/GUX_windowsmessagebox.h"
#include "video/windows/GUX_windowsvideo.h"
#include "video/windows/GUX_windowswindow.h"
#include "core/windows/GUX_windows.h"
#include "core/windows/GUX_windows_string.h"

#include <commctrl.h>
#include <stdint.h>
#include <limits.h>

/* The system reads cbSize to tell the layout apart; 160 is only the 64-bit size. */
#ifdef _WIN64
static_assert(sizeof(TASKDIALOGCONFIG) == 160, "TASKDIALOGCONFIG layout");
#else
static_assert(sizeof(TASKDIALOGCONFIG) == 96, "TASKDIALOGCONFIG layout");
#endif
// The template is handed to Windows as raw bytes, so the struct must have no padding: the fields
// add up to 26, and natural alignment would round that to 28 and shift everything written after
// the header.
static_assert(sizeof(WIN_DialogHeader) == 26, "DLGTEMPLATEEX fixed part");
// Here 24 is already a multiple of four, so a control that starts on a DWORD boundary has its
// class ordinal directly behind it.
static_assert(sizeof(WIN_DialogItem) == 24, "DLGITEMTEMPLATEEX fixed part");

namespace {

// Signature of TaskDialogIndirect, which is looked up at run time because older versions of the
// common controls library do not export it.
typedef HRESULT(WINAPI *TaskDialogIndirectFn)(const TASKDIALOGCONFIG *, int *, int *, BOOL *);

// The template buffer starts at the first size and then grows by whole steps, so the many small
// appends rarely reallocate.
constexpr size_t kFirstGrowth = 4096;
constexpr size_t kGrowthStep = 64 * 1024;

constexpr DWORD kDialogStyle = WS_CAPTION | DS_CENTER | DS_SETFONT | DS_FIXEDSYS; /* 0x00C00848 */
constexpr DWORD kIconStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_ICON;        /* 0x50020003 */
constexpr DWORD kTextStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_EDITCONTROL | SS_NOPREFIX; /* 0x50022080 */
// Predefined window class ordinals. In the template each follows a 0xFFFF word, which tells the
// system to read an ordinal instead of a class name.
constexpr WORD kButtonClass = 0x80;
constexpr WORD kStaticClass = 0x82;
// Button sizes are in pixels and become dialog units when the control is written. The spacing runs
// from one left edge to the next, so 100 - 88 leaves a gap of 12.
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kButtonSpacing = 100;

/* What DialogBoxIndirectParamW's result means besides a button: the dialog procedure's own
   failures. */
constexpr INT_PTR kEndNoData = 50;       /* WM_INITDIALOG without the box's data */
// These codes share the result value with the button control ids, and WIN_ShowClassicMessageBox
// tests the button range first. A new code must therefore stay outside that range and differ from
// WIN_MESSAGEBOX_NO_BUTTON, 0 and -1.
constexpr INT_PTR kEndNoDataCommand = 51; /* WM_COMMAND before the data was stored */
constexpr INT_PTR kEndNoDataFocus = 52;   /* WM_SETFOCUS before the data was stored */
constexpr INT_PTR kEndNoDefaultControl = 53;

/* The first button in array order that has the flag, or -1. */
int FindButton(const GUX_MessageBoxData *data, Uint32 flag)
{
    for (int i = 0; i < data->numbuttons; ++i) {
        if (data->buttons[i].flags & flag) {
            return i;
        }
    }
    return -1;
}

/* Buttons are created from the end of the array: array index i is the control created
   (n - 1 - i)-th. */
int ControlIdForButton(const GUX_MessageBoxData *data, int index)
{
    // With three buttons, index 2 gets the first id and index 0 the first id + 2. The template
    // loop and the result lookup in WIN_ShowClassicMessageBox use the same mirror, so all three
    // must change together.
    return WIN_MESSAGEBOX_FIRST_BUTTON_ID + (data->numbuttons - 1 - index);
}

/* A copy with every "&" doubled, so that the system shows it instead of taking it as an
   accelerator mark. Each byte can at worst become two. */
char *EscapeAmpersands(const char *text)
{
    const size_t len = GUX_strlen(text);
    // Keeps len * 2 + 1 from wrapping around, which would allocate a block too small for the loop
    // below.
    if (len > (SIZE_MAX - 1) / 2) {
        GUX_OutOfMemory();
        return nullptr;
    }
    // Sized for the worst case: "A&B" reserves 7 bytes and uses 5, as "A&&B" and the terminator.
    // The caller frees the block.
    char *escaped = (char *)GUX_malloc(len * 2 + 1);
    if (!escaped) {
        GUX_OutOfMemory();
        return nullptr;
    }
    char *out = escaped;
    for (const char *in = text; *in; ++in) {
        *out++ = *in;
        if (*in == '&') {
            *out++ = '&';
        }
    }
    *out = '\0';
    return escaped;
}

// The result becomes the owner of the dialog. Null gives a box without an owner, so no window is
// disabled while it is open.
HWND ParentWindowOf(const GUX_MessageBoxData *data)
{
    /* Only a window of this driver carries our record; another driver's driverdata is not
       ours to read. */
    if (data->window && GUX_IsValidWindow(data->window) && WIN_GetVideoData(GUX_GetVideoDevice()) &&
        data->window->driverdata) {
        return ((GUX_WindowData *)data->window->driverdata)->hwnd;
    }
    return nullptr;
}

/* ------------------------------------------------------------------ template building */

bool AddDialogData(WIN_DialogData *dialog, const void *data, size_t size)
{
    // Written as a subtraction because used + size could wrap and then pass as a small number.
    if (size > SIZE_MAX - dialog->used) {
        GUX_OutOfMemory();
        return false;
    }
    const size_t needed = dialog->used + size;
    if (needed > dialog->size) {
        /* One step may not be enough for a long message: grow until the piece fits. */
        size_t newsize = dialog->size ? dialog->size : kFirstGrowth;
        // With an empty buffer, a piece of 5000 bytes moves newsize from 4096 to 69632 in one
        // step.
        while (newsize < needed) {
            if (newsize > SIZE_MAX - kGrowthStep) {
                GUX_OutOfMemory();
                return false;
            }
            newsize += kGrowthStep;
        }
        // On failure the old block still belongs to the dialog, so WIN_FreeDialogData can release
        // it. That is why data and size change only after success.
        Uint8 *grown = (Uint8 *)GUX_realloc(dialog->data, newsize);
        if (!grown) {
            GUX_OutOfMemory();
            return false;
        }
        dialog->data = grown;
        dialog->size = newsize;
        /* The header moved with the buffer; a pointer into the old block would be left
           counting controls in freed memory. */
        dialog->lpDialog = (WIN_DialogHeader *)grown;
    }
    // A size of 0 is normal: AlignDialogData passes it when the position is already aligned.
    if (size) {
        GUX_memcpy(dialog->data + dialog->used, data, size);
    }
    dialog->used = needed;
    return true;
}

// Adds the value at the current position without aligning it. The words and strings of the
// template follow each other directly; only controls are padded.
bool AddDialogWord(WIN_DialogData *dialog, WORD value)
{
    return AddDialogData(dialog, &value, sizeof(value));
}

/* Controls start on a DWORD boundary. */
bool AlignDialogData(WIN_DialogData *dialog)
{
    static const Uint8 zeros[4] = { 0, 0, 0, 0 };
    // The outer mask turns a pad of 4 into 0: used = 26 gives 2, used = 27 gives 1, used = 28
    // gives 0. This counts from the buffer start, which is also the start of the template.
    const size_t pad = (4 - (dialog->used & 3)) & 3;
    return AddDialogData(dialog, zeros, pad);
}

// Copies the terminator too, since that is how the system finds the end of the string: "OK" takes
// 6 bytes.
bool AddDialogWideString(WIN_DialogData *dialog, const WCHAR *string)
{
    size_t units = 0;
    while (string[units]) {
        ++units;
    }
    return AddDialogData(dialog, string, (units + 1) * sizeof(WCHAR));
}

/* A UTF-8 string as UTF-16 with its terminator; null counts as empty. */
bool AddDialogString(WIN_DialogData *dialog, const char *string)
{
    if (!string || !*string) {
        return AddDialogWord(dialog, 0);
    }
    WCHAR *wstring = WIN_UTF8ToString(string);
    if (!wstring) {
        return false;
    }
    const bool ok = AddDialogWideString(dialog, wstring);
    GUX_free(wstring);
    return ok;
}

// Converts pixels to dialog units, where 4 horizontal units equal base_unit_x and 8 vertical ones
// base_unit_y. MulDiv rounds to the nearest: a width of 88 with a base of 7 is 352 / 7, so 50.
// Results outside the 16-bit template fields are clamped instead of wrapping to the other sign.
short ToDialogUnits(int pixels, int numerator, int base)
{
    const int units = MulDiv(pixels, numerator, base);
    if (units > SHRT_MAX) {
        return SHRT_MAX;
    }
    if (units < SHRT_MIN) {
        return SHRT_MIN;
    }
    return (short)units;
}

/* One control; caption is UTF-8 text, or, when null, the resource ordinal. */
bool AddDialogControl(WIN_DialogData *dialog, const WIN_MessageBoxLayout *layout, WORD type, DWORD style, int x, int y,
                      int w, int h, int id, const char *caption, WORD ordinal)
{
    WIN_DialogItem item;
    GUX_memset(&item, 0, sizeof(item));
    item.style = style;
    item.x = ToDialogUnits(x, 4, layout->base_unit_x);
    item.y = ToDialogUnits(y, 8, layout->base_unit_y);
    item.cx = ToDialogUnits(w, 4, layout->base_unit_x);
    item.cy = ToDialogUnits(h, 8, layout->base_unit_y);
    item.id = (DWORD)id;

    // The order is fixed by the template format: padding, fixed part, class, caption, then the
    // size of the creation data. The padding comes before each control because the strings of the
    // previous one can end on any even offset.
    if (!AlignDialogData(dialog) || !AddDialogData(dialog, &item, sizeof(item)) || !AddDialogWord(dialog, 0xFFFF) ||
        !AddDialogWord(dialog, type)) {
        return false;
    }
    // An empty caption is not null: it is written as an empty string, while null selects the
    // ordinal form used for the icon.
    if (caption) {
        if (!AddDialogString(dialog, caption)) {
            return false;
        }
    } else if (!AddDialogWord(dialog, 0xFFFF) || !AddDialogWord(dialog, ordinal)) {
        return false;
    }
    if (!AddDialogWord(dialog, 0)) { /* no creation data */
        return false;
    }
    // Counted last, so a control that failed halfway is not included. The count is reached through
    // lpDialog because the appends above may have moved the buffer.
    ++dialog->lpDialog->cDlgItems;
    return true;
}

bool AddDialogButton(WIN_DialogData *dialog, const WIN_MessageBoxLayout *layout, const char *text, int x, int y, int id,
                     bool first, bool isdefault)
{
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isdefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    // WS_GROUP on the first button ends the group of the static text before it, so the arrow keys
    // move among the buttons only.
    if (first) {
        style |= WS_GROUP;
    }
    // A button without text gets an empty caption here, whereas WIN_ShowTaskDialog reports it as
    // an error.
    char *escaped = EscapeAmpersands(text ? text : "");
    if (!escaped) {
        return false;
    }
    const bool ok = AddDialogControl(dialog, layout, kButtonClass, style, x, y, kButtonWidth, kButtonHeight, id, escaped, 0);
    if (ok) {
        ++dialog->numbuttons;
    }
    GUX_free(escaped);
    return ok;
}

/* ------------------------------------------------------------------ the classic dialog */

INT_PTR CALLBACK MessageBoxDialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer. Messages can arrive before that, so the
    // cases below that use it check it first.
    const GUX_MessageBoxData *data = (const GUX_MessageBoxData *)GetWindowLongPtrW(hDlg, GWLP_USERDATA);

    switch (message) {
    case WM_INITDIALOG: {
        if (!lParam) {
            EndDialog(hDlg, kEndNoData);
            return TRUE;
        }
        data = (const GUX_MessageBoxData *)lParam;
        // The pointer is borrowed from the caller of the box. It stays valid because
        // DialogBoxIndirectParamW does not return before the dialog has ended.
        SetWindowLongPtrW(hDlg, GWLP_USERDATA, lParam);
        const int index = FindButton(data, GUX_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        if (index >= 0) {
            HWND control = GetDlgItem(hDlg, ControlIdForButton(data, index));
            if (!control) {
                EndDialog(hDlg, kEndNoDefaultControl);
                return TRUE;
            }
            // WM_NEXTDLGCTL, unlike a plain SetFocus, also updates the default button's border.
            // TRUE says that wParam is a control handle rather than a direction.
            SendMessageW(hDlg, WM_NEXTDLGCTL, (WPARAM)control, TRUE);
        } else {
            SetFocus(hDlg);
        }
        // Returning TRUE would let the system move the focus to the first control with a tab stop,
        // undoing the choice made above.
        return FALSE; /* the focus is set */
    }
    case WM_SETFOCUS:
        if (!data) {
            EndDialog(hDlg, kEndNoDataFocus);
            return TRUE;
        }
        /* Without a Return button the dialog keeps the focus itself, so that Return picks
           nothing; otherwise the default handling passes it on to the controls. */
        return FindButton(data, GUX_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) >= 0 ? FALSE : TRUE;
    case WM_COMMAND: {
        if (!data) {
            EndDialog(hDlg, kEndNoDataCommand);
            return TRUE;
        }
        const int id = LOWORD(wParam);
        // The dialog manager sends IDOK for Return when no push button is the default. Without a
        // Return button the message is swallowed and the box stays open.
        if (id == IDOK) {
            const int index = FindButton(data, GUX_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
            if (index >= 0) {
                EndDialog(hDlg, ControlIdForButton(data, index));
            }
            return TRUE;
        }
        // Sent for the Escape key. Without an Escape button the box still closes, and
        // WIN_ShowClassicMessageBox reports button -1.
        if (id == IDCANCEL) {
            const int index = FindButton(data, GUX_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
            EndDialog(hDlg, index >= 0 ? ControlIdForButton(data, index) : WIN_MESSAGEBOX_NO_BUTTON);
            return TRUE;
        }
        // A click ends the dialog with the control's own id, which WIN_ShowClassicMessageBox turns
        // back into the caller's button id.
        if (id >= WIN_MESSAGEBOX_FIRST_BUTTON_ID && id < WIN_MESSAGEBOX_FIRST_BUTTON_ID + data->numbuttons) {
            EndDialog(hDlg, id);
            return TRUE;
        }
        return FALSE;
    }
    default:
        break;
    }
    return FALSE;
}

// Returns the resource ordinal of a system icon, or 0 for no icon. The whole value is compared, so
// flags with a further bit set give 0, whereas WIN_ShowTaskDialog tests the bits one by one.
WORD IconForFlags(Uint32 flags)
{
    switch (flags) {
    case GUX_MESSAGEBOX_ERROR:
        return (WORD)(ULONG_PTR)IDI_HAND;
    case GUX_MESSAGEBOX_WARNING:
        return (WORD)(ULONG_PTR)IDI_EXCLAMATION;
    case GUX_MESSAGEBOX_INFORMATION:
        return (WORD)(ULONG_PTR)IDI_ASTERISK;
    default:
        return 0;
    }
}

} // namespace

/* ------------------------------------------------------------------ layout and template */

int WIN_MeasureMessageBox(const GUX_MessageBoxData *messageboxdata, WIN_MessageBoxLayout *layout)
{
    static const WCHAR kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Fills the layout in pixels, using the message font that the template also names, so that the
    // measured text fits its control. Returns 0, or a negative value on failure, when the layout
    // must not be used.
    const int n = messageboxdata->numbuttons;

    GUX_memset(layout, 0, sizeof(*layout));
    layout->icon = IconForFlags(messageboxdata->flags);
    if (layout->icon) {
        layout->icon_w = GetSystemMetrics(SM_CXICON);
        layout->icon_h = GetSystemMetrics(SM_CYICON);
    }

    NONCLIENTMETRICSW ncm;
    GUX_memset(&ncm, 0, sizeof(ncm));
    // The system requires cbSize to be set before the call and rejects a size it does not know.
    ncm.cbSize = sizeof(ncm);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
        return WIN_SetError("Couldn't get the message font");
    }
    WCHAR *wmessage = WIN_UTF8ToString(messageboxdata->message ? messageboxdata->message : "");
    if (!wmessage) {
        return -1;
    }

    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        GUX_free(wmessage);
        return WIN_SetError("CreateCompatibleDC()");
    }
    HFONT font = CreateFontIndirectW(&ncm.lfMessageFont);
    if (!font) {
        DeleteDC(dc);
        GUX_free(wmessage);
        return WIN_SetError("CreateFontIndirect()");
    }
    HGDIOBJ oldfont = SelectObject(dc, font);

    SIZE extent = { 0, 0 };
    GetTextExtentPoint32W(dc, kAlphabet, 52, &extent);
    // Average width of the 52 letters, rounded: an extent of 364 gives 364 / 26 = 14, then (14 +
    // 1) / 2 = 7. Dividing by 26 first keeps the half needed for rounding.
    layout->base_unit_x = (extent.cx / 26 + 1) / 2;
    layout->base_unit_y = extent.cy;

    RECT text = { 0, 0, 0, 0 };
    // DT_CALCRECT only measures and draws nothing. There is no width limit and no word wrapping,
    // so lines break just where the message has line breaks. The flags match SS_EDITCONTROL and
    // SS_NOPREFIX of the text control.
    DrawTextW(dc, wmessage, -1, &text, DT_EDITCONTROL | DT_NOPREFIX | DT_CALCRECT);

    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    if (dpi == 0) {
        dpi = 72;
    }
    // A negative lfHeight is the character height in pixels, and the template wants points: -12 at
    // 96 dpi gives 864 / 96 = 9.
    layout->font_pointsize = (WORD)(ncm.lfMessageFont.lfHeight * -72 / dpi);
    layout->font_weight = (WORD)ncm.lfMessageFont.lfWeight;
    layout->font_italic = ncm.lfMessageFont.lfItalic;
    layout->font_charset = ncm.lfMessageFont.lfCharSet;
    GUX_memcpy(layout->font_face, ncm.lfMessageFont.lfFaceName, sizeof(layout->font_face));
    layout->font_face[LF_FACESIZE - 1] = 0;

    // The font must be deselected before DeleteObject, because GDI does not delete an object that
    // is still selected into a device context.
    SelectObject(dc, oldfont);
    DeleteObject(font);
    DeleteDC(dc);
    GUX_free(wmessage);

    // Both values are divisors in ToDialogUnits, so a zero must not get through. The check waits
    // until here so that the GDI objects and the string are already released.
    if (layout->base_unit_x <= 0 || layout->base_unit_y <= 0) {
        return GUX_SetError("Couldn't measure the message font");
    }

    // Moves the text in by 16 and adds 2 pixels of slack to each dimension. A text of 200 by 15
    // becomes 16..218 by 16..33, which gives text_w = 234 and text_h = 49.
    text.left += 16;
    text.top += 16;
    text.right += 18;
    text.bottom += 18;
    const int text_w = text.right - text.left + 32;
    const int text_h = text.bottom - text.top + 32;
    // The 12 is the left margin; the right one comes from the gap after the last button. Two
    // buttons need 212 pixels.
    const int buttons_w = kButtonSpacing * n + 12;
    if (layout->icon) {
        // The icon sits at 20, 20, so the text moves right by its width plus 20. With a 32-pixel
        // icon the text above starts at 68, the width is 286 and the height is max(49, 72) = 72.
        OffsetRect(&text, layout->icon_w + 20, 0);
        layout->width = GUX_max(text_w + layout->icon_w + 20, buttons_w);
        layout->height = GUX_max(text_h, layout->icon_h + 40);
    } else {
        layout->width = GUX_max(text_w, buttons_w);
        layout->height = text_h;
    }
    layout->text = text;
    return 0;
}

// Releases the buffer and the record. lpDialog points into the buffer and is not freed separately.
// A partly built template may be passed too.
void WIN_FreeDialogData(WIN_DialogData *dialog)
{
    if (dialog) {
        GUX_free(dialog->data);
        GUX_free(dialog);
    }
}

WIN_DialogData *WIN_CreateMessageBoxTemplate(const GUX_MessageBoxData *messageboxdata, const WIN_MessageBoxLayout *layout)
{
    // Builds the template front to back in one growing buffer: header, title, font, then the icon,
    // the text and the buttons. On success the caller owns the result and releases it with
    // WIN_FreeDialogData; on failure the error is set and null is returned.
    const int n = messageboxdata->numbuttons;
    if (n < 0 || (n > 0 && !messageboxdata->buttons)) {
        GUX_InvalidParamError("buttons");
        return nullptr;
    }
    if (n > WIN_MAX_MESSAGEBOX_BUTTONS) {
        GUX_SetError("Number of butons exceeds limit of %d", WIN_MAX_MESSAGEBOX_BUTTONS);
        return nullptr;
    }
    if (layout->base_unit_x <= 0 || layout->base_unit_y <= 0) {
        GUX_InvalidParamError("layout");
        return nullptr;
    }

    WIN_DialogData *dialog = (WIN_DialogData *)GUX_calloc(1, sizeof(*dialog));
    if (!dialog) {
        GUX_OutOfMemory();
        return nullptr;
    }

    WIN_DialogHeader header;
    GUX_memset(&header, 0, sizeof(header));
    header.dlgVer = 1;
    header.signature = 0xFFFF;
    header.style = kDialogStyle;
    header.cx = ToDialogUnits(layout->width, 4, layout->base_unit_x);
    // The extra 42 pixels hold the button row: 4 above it, 26 for the buttons and 12 below.
    header.cy = ToDialogUnits(layout->height + 42, 8, layout->base_unit_y);

    // The header has to be the first piece, since lpDialog is the start of the buffer. Its
    // cDlgItems starts at 0 and AddDialogControl counts it up.
    bool ok = AddDialogData(dialog, &header, sizeof(header)) && AddDialogWord(dialog, 0) /* no menu */ &&
              AddDialogWord(dialog, 0) /* the dialog class */ && AddDialogString(dialog, messageboxdata->title);

    if (ok) {
        const BYTE italic_charset[2] = { layout->font_italic, layout->font_charset };
        // The font block must be present because the style has DS_SETFONT, and it must stay in
        // this order: point size, weight, italic and character set as single bytes, then the face
        // name.
        ok = AddDialogWord(dialog, layout->font_pointsize) && AddDialogWord(dialog, layout->font_weight) &&
             AddDialogData(dialog, italic_charset, sizeof(italic_charset)) && AddDialogWideString(dialog, layout->font_face);
    }
    if (ok && layout->icon) {
        ok = AddDialogControl(dialog, layout, kStaticClass, kIconStyle, 20, 20, layout->icon_w, layout->icon_h, -2, nullptr,
                              layout->icon);
    }
    if (ok) {
        ok = AddDialogControl(dialog, layout, kStaticClass, kTextStyle, layout->text.left, layout->text.top,
                              layout->text.right - layout->text.left, layout->text.bottom - layout->text.top, -1,
                              messageboxdata->message ? messageboxdata->message : "", 0);
    }

    /* Right to left in the array is left to right on screen. The row goes under whatever is
       taller, the text or the icon: the dialog's height (height + 42) leaves room for it
       there, and under a one-line text it would cut into the icon. */
    int x = layout->width - kButtonSpacing * n;
    // In the example with a 72-pixel icon layout, the row starts at 76 and ends at 102 in a dialog
    // 114 pixels high. With two buttons and a width of 286, the left edges are 86 and 186, and the
    // last button ends 12 pixels before the border.
    const int y = layout->height + 4;
    bool default_taken = false;
    for (int i = n - 1; ok && i >= 0; --i) {
        const GUX_MessageBoxButtonData *button = &messageboxdata->buttons[i];
        const int k = n - 1 - i;
        bool isdefault = false;
        // A dialog can have only one default push button, so a further button with the flag gets
        // the plain style.
        if (!default_taken && (button->flags & GUX_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT)) {
            isdefault = true;
            default_taken = true;
        }
        ok = AddDialogButton(dialog, layout, button->text, x, y, WIN_MESSAGEBOX_FIRST_BUTTON_ID + k, k == 0, isdefault);
        x += kButtonSpacing;
    }

    if (!ok) {
        WIN_FreeDialogData(dialog);
        return nullptr;
    }
    return dialog;
}

int WIN_ShowClassicMessageBox(const GUX_MessageBoxData *messageboxdata, int *buttonid)
{
    const int n = messageboxdata->numbuttons;
    // Tested before measuring, so that too many buttons fail without any GDI work.
    // WIN_CreateMessageBoxTemplate repeats the test for callers that use it directly.
    if (n > WIN_MAX_MESSAGEBOX_BUTTONS) {
        return GUX_SetError("Number of butons exceeds limit of %d", WIN_MAX_MESSAGEBOX_BUTTONS);
    }

    WIN_MessageBoxLayout layout;
    if (WIN_MeasureMessageBox(messageboxdata, &layout) < 0) {
        return -1;
    }
    WIN_DialogData *dialog = WIN_CreateMessageBoxTemplate(messageboxdata, &layout);
    if (!dialog) {
        return -1;
    }

    // Runs the modal loop and returns the value given to EndDialog. The template has to exist
    // until the dialog is created, so it is freed after this call.
    const INT_PTR result = DialogBoxIndirectParamW(nullptr, (LPCDLGTEMPLATEW)dialog->lpDialog, ParentWindowOf(messageboxdata),
                                                   MessageBoxDialogProc, (LPARAM)messageboxdata);
    WIN_FreeDialogData(dialog);

    // Reverses ControlIdForButton: with three buttons, the first id selects buttons[2] and the
    // first id + 2 selects buttons[0].
    if (result >= WIN_MESSAGEBOX_FIRST_BUTTON_ID && result < WIN_MESSAGEBOX_FIRST_BUTTON_ID + n) {
        *buttonid = messageboxdata->buttons[n - 1 - (result - WIN_MESSAGEBOX_FIRST_BUTTON_ID)].buttonid;
        return 0;
    }
    switch (result) {
    case WIN_MESSAGEBOX_NO_BUTTON:
        *buttonid = -1;
        return 0;
    // -1 and 0 come from DialogBoxIndirectParamW itself, when the dialog could not be created or
    // the owner handle is invalid. The kEnd codes come from MessageBoxDialogProc.
    case -1:
        return GUX_SetError("The message box encountered an error.");
    case 0:
        return GUX_SetError("Invalid parent window handle");
    case kEndNoData:
    case kEndNoDataCommand:
    case kEndNoDataFocus:
        return GUX_SetError("Invalid message box pointer in dialog procedure");
    case kEndNoDefaultControl:
        return GUX_SetError("Couldn't find dialog control of the default enter-key button");
    default:
        return GUX_SetError("An unknown error occured");
    }
}

/* ------------------------------------------------------------------ the task dialog */

int WIN_ShowTaskDialog(const GUX_MessageBoxData *messageboxdata, int *buttonid)
{
    // Returns 0 when the box was answered, a negative value on an error that ends the request, and
    // 1 when the task dialog cannot be used and the classic dialog should be tried.
    const int n = messageboxdata->numbuttons;
    if (n < 0) {
        return GUX_OutOfMemory();
    }
    if (n > 0 && !messageboxdata->buttons) {
        return GUX_InvalidParamError("buttons");
    }
    /* Dialog ids are the button ids shifted past IDCANCEL; ids that would overflow on the
       way cannot travel through the task dialog, and the classic dialog shows them instead. */
    for (int i = 0; i < n; ++i) {
        if (messageboxdata->buttons[i].buttonid > INT_MAX - 2) {
            return 1;
        }
    }

    // The library has to stay loaded until the dialog has closed, because the function pointer
    // below leads into it.
    HMODULE comctl = LoadLibraryW(L"Comctl32.dll");
    if (!comctl) {
        return 1;
    }
    TaskDialogIndirectFn pTaskDialogIndirect = (TaskDialogIndirectFn)(void *)GetProcAddress(comctl, "TaskDialogIndirect");
    if (!pTaskDialogIndirect) {
        FreeLibrary(comctl);
        return 1;
    }

    TASKDIALOGCONFIG config;
    GUX_memset(&config, 0, sizeof(config));
    config.cbSize = sizeof(config);
    config.hwndParent = ParentWindowOf(messageboxdata);
    config.dwFlags = TDF_SIZE_TO_CONTENT;

    // From here on a failure is recorded in retval instead of returning at once, so that the one
    // cleanup block below releases the strings, the buttons and the library.
    int retval = 0;
    WCHAR *wtitle = nullptr;
    WCHAR *wmessage = nullptr;
    TASKDIALOG_BUTTON *buttons = nullptr;
    int escape_answer = 0;

    if (messageboxdata->title) {
        wtitle = WIN_UTF8ToString(messageboxdata->title);
        if (!wtitle) {
            retval = -1;
        }
    }
    if (retval == 0 && messageboxdata->message) {
        wmessage = WIN_UTF8ToString(messageboxdata->message);
        if (!wmessage) {
            retval = -1;
        }
    }
    config.pszWindowTitle = wtitle;
    config.pszContent = wmessage;

    if (messageboxdata->flags & GUX_MESSAGEBOX_ERROR) {
        config.pszMainIcon = TD_ERROR_ICON;
    } else if (messageboxdata->flags & GUX_MESSAGEBOX_WARNING) {
        config.pszMainIcon = TD_WARNING_ICON;
    } else if (messageboxdata->flags & GUX_MESSAGEBOX_INFORMATION) {
        config.pszMainIcon = TD_INFORMATION_ICON;
    }

    if (retval == 0 && n > 0) {
        // Zeroed memory matters for the cleanup: if the loop stops early, the entries not yet
        // filled hold null instead of stray pointers.
        buttons = (TASKDIALOG_BUTTON *)GUX_calloc((size_t)n, sizeof(*buttons));
        if (!buttons) {
            retval = GUX_OutOfMemory();
        }
    }
    for (int i = 0; retval == 0 && i < n; ++i) {
        const GUX_MessageBoxButtonData *button = &messageboxdata->buttons[i];
        TASKDIALOG_BUTTON *entry = &buttons[n - 1 - i]; /* shown in reverse order */
        // The Escape button takes IDCANCEL, which makes Escape and the close box work, so its own
        // id is kept aside. The others move around the value 2: id 0 becomes 1, id 1 becomes 3 and
        // id 5 becomes 7.
        if (button->flags & GUX_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) {
            entry->nButtonID = IDCANCEL;
            escape_answer = button->buttonid;
        } else if (button->buttonid + 1 < IDCANCEL) {
            entry->nButtonID = button->buttonid + 1;
        } else {
            entry->nButtonID = button->buttonid + 2;
        }
        if (!button->text) {
            retval = GUX_SetError("Message box button %d has no text", i);
            break;
        }
        char *escaped = EscapeAmpersands(button->text);
        if (!escaped) {
            retval = -1;
            break;
        }
        entry->pszButtonText = WIN_UTF8ToString(escaped);
        GUX_free(escaped);
        if (!entry->pszButtonText) {
            retval = -1;
            break;
        }
        if (button->flags & GUX_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) {
            // Uses the shifted id, because the task dialog knows only the values in nButtonID.
            config.nDefaultButton = entry->nButtonID;
        }
    }

    bool shown = false;
    int pressed = 0;
    if (retval == 0) {
        config.pButtons = buttons;
        config.cButtons = (UINT)n;
        const HRESULT hr = pTaskDialogIndirect(&config, &pressed, nullptr, nullptr);
        shown = SUCCEEDED(hr);
    }

    if (buttons) {
        for (int i = 0; i < n; ++i) {
            // Each text was allocated by WIN_UTF8ToString and belongs to this function. The cast
            // removes the const of the structure's field.
            GUX_free((void *)buttons[i].pszButtonText);
        }
        GUX_free(buttons);
    }
    GUX_free(wtitle);
    GUX_free(wmessage);
    FreeLibrary(comctl);

    if (retval < 0) {
        return -1;
    }
    // A failed call showed nothing to the user, so the classic dialog can still take over without
    // asking twice.
    if (!shown) {
        return 1;
    }
    // Undoes the shift above: 1 becomes 0, 3 becomes 1 and 7 becomes 5. With no buttons the system
    // adds its own OK button, whose id 1 is reported as 0.
    if (pressed == IDCANCEL) {
        *buttonid = escape_answer;
    } else if (pressed < IDCANCEL) {
        *buttonid = pressed - 1;
    } else {
        *buttonid = pressed - 2;
    }
    return 0;
}

// Tries the task dialog first and falls back to the classic one only on a positive result. Errors
// such as a button without text are final and do not open a second box.
int WIN_ShowMessageBox(const GUX_MessageBoxData *messageboxdata, int *buttonid)
{
    if (!messageboxdata) {
        return GUX_InvalidParamError("messageboxdata");
    }
    // Stands in when the caller does not want the answer, since both dialog functions write
    // through the pointer unconditionally on success.
    int dummy;
    if (!buttonid) {
        buttonid = &dummy;
    }
    const int result = WIN_ShowTaskDialog(messageboxdata, buttonid);
    if (result <= 0) {
        return result;
    }
    return WIN_ShowClassicMessageBox(messageboxdata, buttonid);
}
