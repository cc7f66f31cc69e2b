/* GUX_windowsmessagebox.h: modal message boxes, through the task dialog or a dialog template built in memory. */
#ifndef GUX_windowsmessagebox_h_
#define GUX_windowsmessagebox_h_

#include "GUX_internal.h"
#include "video/GUX_sysvideo.h"

#include <windows.h>

/* Shows the box modally and stores the chosen button's buttonid (-1 when it was closed
   without one). 0, or -1 with the error set. The task dialog is tried first; where it is
   missing or fails, the classic dialog runs. */
int WIN_ShowMessageBox(const GUX_MessageBoxData *messageboxdata, int *buttonid);

/* The two paths on their own. WIN_ShowTaskDialog returns 1 without showing anything when the
   task dialog cannot be used, so that the caller goes on to the classic dialog. */
int WIN_ShowTaskDialog(const GUX_MessageBoxData *messageboxdata, int *buttonid);
int WIN_ShowClassicMessageBox(const GUX_MessageBoxData *messageboxdata, int *buttonid);

/* The most buttons the classic dialog takes (button ids run from 100 and the item count of a
   template is a WORD). */
#define WIN_MAX_MESSAGEBOX_BUTTONS 65435
/* The classic dialog's button ids: the k-th button created (from the end of the array) is
   WIN_MESSAGEBOX_FIRST_BUTTON_ID + k; WIN_MESSAGEBOX_NO_BUTTON means closed without one. */
#define WIN_MESSAGEBOX_FIRST_BUTTON_ID 100
#define WIN_MESSAGEBOX_NO_BUTTON 20

/* The fixed part of an extended dialog template (the system's DLGTEMPLATEEX, which the
   mingw-w64 headers do not declare). It is 26 bytes: WORD packing keeps the DWORDs unpadded. */
#pragma pack(push, 2)
typedef struct WIN_DialogHeader
{
    WORD dlgVer;
    WORD signature;
    DWORD helpID;
    DWORD exStyle;
    DWORD style;
    WORD cDlgItems;
    short x, y, cx, cy;
} WIN_DialogHeader;
#pragma pack(pop)

/* The fixed part of one control of an extended template (DLGITEMTEMPLATEEX), 24 bytes. */
typedef struct WIN_DialogItem
{
    DWORD helpID;
    DWORD exStyle;
    DWORD style;
    short x, y, cx, cy;
    DWORD id;
} WIN_DialogItem;

/* A template under construction. lpDialog always points at the start of data: it is set
   again whenever the buffer moves. */
typedef struct WIN_DialogData
{
    WIN_DialogHeader *lpDialog;
    Uint8 *data;
    size_t size; /* capacity */
    size_t used; /* bytes written */
    int numbuttons;
} WIN_DialogData;

/* Everything the classic template depends on besides the box's own data, in pixels unless
   said otherwise: measured from the message font by WIN_MeasureMessageBox. */
typedef struct WIN_MessageBoxLayout
{
    int base_unit_x, base_unit_y; /* dialog base units of the message font */
    WORD font_pointsize;
    WORD font_weight;
    BYTE font_italic;
    BYTE font_charset;
    WCHAR font_face[LF_FACESIZE];
    WORD icon;          /* the system icon's resource ordinal, 0 for none */
    int icon_w, icon_h; /* its size */
    RECT text;          /* where the message goes */
    int width, height;  /* the client area above the button row, which starts 4 below it */
} WIN_MessageBoxLayout;

/* Measures the box with the system's message font (GDI only; nothing is shown). 0 or -1. */
int WIN_MeasureMessageBox(const GUX_MessageBoxData *messageboxdata, WIN_MessageBoxLayout *layout);
/* Builds the classic dialog's template for the box laid out as given. Null with the error
   set. */
WIN_DialogData *WIN_CreateMessageBoxTemplate(const GUX_MessageBoxData *messageboxdata, const WIN_MessageBoxLayout *layout);
void WIN_FreeDialogData(WIN_DialogData *dialog);

#endif /* GUX_windowsmessagebox_h_ */
