/* GUX_messagebox.h: modal message boxes with application-defined buttons. */
#ifndef GUX_messagebox_h_
#define GUX_messagebox_h_

#include "GUX_stdinc.h"
#include "GUX_video.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum
{
    GUX_MESSAGEBOX_ERROR = 0x00000010,
    GUX_MESSAGEBOX_WARNING = 0x00000020,
    GUX_MESSAGEBOX_INFORMATION = 0x00000040
} GUX_MessageBoxFlags;

typedef enum
{
    GUX_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT = 0x00000001,
    GUX_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT = 0x00000002
} GUX_MessageBoxButtonFlags;

typedef struct GUX_MessageBoxButtonData
{
    Uint32 flags; /* GUX_MessageBoxButtonFlags */
    int buttonid; /* what GUX_ShowMessageBox reports when this button is chosen */
    const char *text;
} GUX_MessageBoxButtonData;

typedef struct GUX_MessageBoxColor
{
    Uint8 r, g, b;
} GUX_MessageBoxColor;

typedef enum
{
    GUX_MESSAGEBOX_COLOR_BACKGROUND,
    GUX_MESSAGEBOX_COLOR_TEXT,
    GUX_MESSAGEBOX_COLOR_BUTTON_BORDER,
    GUX_MESSAGEBOX_COLOR_BUTTON_BACKGROUND,
    GUX_MESSAGEBOX_COLOR_BUTTON_SELECTED,
    GUX_MESSAGEBOX_COLOR_MAX
} GUX_MessageBoxColorType;

/* A hint only: the native Windows box draws with the system's colours. */
typedef struct GUX_MessageBoxColorScheme
{
    GUX_MessageBoxColor colors[GUX_MESSAGEBOX_COLOR_MAX];
} GUX_MessageBoxColorScheme;

typedef struct GUX_MessageBoxData
{
    Uint32 flags;       /* GUX_MessageBoxFlags */
    GUX_Window *window; /* parent, or null */
    const char *title;
    const char *message;
    int numbuttons;
    const GUX_MessageBoxButtonData *buttons;
    const GUX_MessageBoxColorScheme *colorScheme; /* null for the system's colours */
} GUX_MessageBoxData;

/* Blocks until the box is closed. *buttonid gets the chosen button's id, or -1 when the
   box was closed without one; buttonid may be null. */
extern GUX_DECLSPEC int GUXCALL GUX_ShowMessageBox(const GUX_MessageBoxData *data, int *buttonid);
extern GUX_DECLSPEC int GUXCALL GUX_ShowSimpleMessageBox(Uint32 flags, const char *title, const char *message, GUX_Window *window);

#ifdef __cplusplus
}
#endif

#endif /* GUX_messagebox_h_ */
