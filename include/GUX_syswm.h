/* GUX_syswm.h: the native window-system handles of a window and the raw window-system messages. */
#ifndef GUX_syswm_h_
#define GUX_syswm_h_

#include "GUX_stdinc.h"
#include "GUX_version.h"
#include "GUX_video.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum
{
    GUX_SYSWM_UNKNOWN,
    GUX_SYSWM_WINDOWS
} GUX_SYSWM_TYPE;

#ifndef GUX_SYSWMMSG_TYPEDEF_DEFINED
#define GUX_SYSWMMSG_TYPEDEF_DEFINED
typedef struct GUX_SysWMmsg GUX_SysWMmsg;
#endif

/* The native handle types are spelled as plain C types so that this header never
   needs the system headers: HWND is void *, UINT unsigned int, WPARAM uintptr_t,
   LPARAM intptr_t. */
struct GUX_SysWMmsg
{
    GUX_version version;
    GUX_SYSWM_TYPE subsystem;
    union
    {
#if defined(_WIN32)
        struct
        {
            void *hwnd;
            unsigned int msg;
            uintptr_t wParam;
            intptr_t lParam;
        } win;
#else
        /* Same size as the Windows member, so the record and the event queue's copies
           of it have one layout for every build of a given word size. */
        struct
        {
            void *reserved0;
            unsigned int reserved1;
            uintptr_t reserved2;
            intptr_t reserved3;
        } reserved;
#endif
        int dummy;
    } msg;
};

/* The caller sets version (to the version it was built against) before asking;
   the library fills only the fields that version knows about. */
typedef struct GUX_SysWMinfo
{
    GUX_version version;
    GUX_SYSWM_TYPE subsystem;
    union
    {
#if defined(_WIN32)
        struct
        {
            void *window;    /* HWND */
            void *hdc;       /* HDC */
            void *hinstance; /* HINSTANCE */
        } win;
#endif
        /* Fixes the size of the union on every build, so that handles added for newer
           versions do not change the record's size. */
        Uint8 dummy[64];
    } info;
} GUX_SysWMinfo;

extern GUX_DECLSPEC GUX_bool GUXCALL GUX_GetWindowWMInfo(GUX_Window *window, GUX_SysWMinfo *info);

#ifdef __cplusplus
}
#endif

#endif /* GUX_syswm_h_ */
