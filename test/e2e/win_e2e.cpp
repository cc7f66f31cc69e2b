/* win_e2e.cpp: small Windows probes for the end-to-end suite, one per mode: clipboard text
   across processes, displays and modes as the system reports them, a window surface read back,
   and a message box answered from the keyboard. Each prints "KEY: value" lines to stdout.
   The clipboard data lives only as long as its owner (and Wine's server) does, so the setting
   modes stay up until the driver says the reader is done. */
#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "GUX.h"
#include "GUX_main.h"
#include "GUX_syswm.h"

/* The driver passes texts with "\n" and "\r" spelled out, since a command line carries no
   line breaks reliably. */
static void Unescape(const char *in, char *out, size_t size)
{
    size_t o = 0;
    for (; *in && o + 1 < size; ++in) {
        if (in[0] == '\\' && in[1] == 'n') {
            out[o++] = '\n';
            ++in;
        } else if (in[0] == '\\' && in[1] == 'r') {
            out[o++] = '\r';
            ++in;
        } else {
            out[o++] = *in;
        }
    }
    out[o] = '\0';
}

static void PrintEscaped(const char *key, const char *text)
{
    std::printf("%s: ", key);
    for (; *text; ++text) {
        if (*text == '\n') {
            std::printf("\\n");
        } else if (*text == '\r') {
            std::printf("\\r");
        } else {
            std::putchar(*text);
        }
    }
    std::printf("\n");
}

/* Keeps the process (and so the clipboard owner and the windows) alive, serving messages, until
   the driver creates the named file; a lost driver cannot leave it running for long. */
static void WaitForStop(const char *stop)
{
    std::fflush(stdout);
    const DWORD start = GetTickCount();
    while (stop && GetFileAttributesA(stop) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < 30000) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

static int Fail(const char *what)
{
    std::printf("ERROR: %s: %s\n", what, GUX_GetError());
    return 1;
}

/* The raw side of the clipboard, as another program sees it, without the library. */
static int RawSet(const char *text, const char *stop)
{
    const int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (SIZE_T)units * sizeof(WCHAR));
    if (!mem) {
        return 1;
    }
    MultiByteToWideChar(CP_UTF8, 0, text, -1, (WCHAR *)GlobalLock(mem), units);
    GlobalUnlock(mem);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(mem);
        return 1;
    }
    EmptyClipboard();
    const bool ok = SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
    if (!ok) {
        GlobalFree(mem);
    }
    CloseClipboard();
    if (ok) {
        std::printf("SET\n");
        WaitForStop(stop);
    }
    return ok ? 0 : 1;
}

static int RawGet(const char *key)
{
    if (!OpenClipboard(nullptr)) {
        std::printf("ERROR: OpenClipboard\n");
        return 1;
    }
    int rc = 1;
    HANDLE mem = GetClipboardData(CF_UNICODETEXT);
    if (mem) {
        const WCHAR *wide = (const WCHAR *)GlobalLock(mem);
        char text[1024];
        if (wide && WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof(text), nullptr, nullptr) > 0) {
            PrintEscaped(key, text);
            rc = 0;
        }
        GlobalUnlock(mem);
    } else {
        std::printf("ERROR: no CF_UNICODETEXT\n");
    }
    CloseClipboard();
    return rc;
}

static int Displays(void)
{
    const int count = GUX_GetNumVideoDisplays();
    std::printf("DISPLAYS: %d\n", count);
    for (int i = 0; i < count; ++i) {
        GUX_Rect r;
        GUX_DisplayMode desktop;
        if (GUX_GetDisplayBounds(i, &r) < 0 || GUX_GetDesktopDisplayMode(i, &desktop) < 0) {
            return Fail("display");
        }
        const char *name = GUX_GetDisplayName(i);
        std::printf("NAME %d: %s\n", i, name ? "set" : "null");
        std::printf("BOUNDS %d: %d,%d,%d,%d\n", i, r.x, r.y, r.w, r.h);
        std::printf("DESKTOP %d: %dx%d %s\n", i, desktop.w, desktop.h, GUX_GetPixelFormatName(desktop.format));
        const int modes = GUX_GetNumDisplayModes(i);
        bool listed = false;
        for (int m = 0; m < modes; ++m) {
            GUX_DisplayMode mode;
            if (GUX_GetDisplayMode(i, m, &mode) == 0 && mode.w == desktop.w && mode.h == desktop.h &&
                mode.format == desktop.format) {
                listed = true;
            }
        }
        std::printf("MODES %d: %d, desktop %s\n", i, modes, listed ? "listed" : "missing");
    }
    return 0;
}

/* Fills the window surface with one colour, shows it, and reads it back through the window's
   device context; the window stays up (pumping, so the system keeps showing it) until the
   driver has also looked at the screen. */
static int Surface(Uint8 r, Uint8 g, Uint8 b, const char *stop)
{
    GUX_Window *window = GUX_CreateWindow("GUX e2e surface", 40, 50, 160, 120, 0);
    if (!window) {
        return Fail("window");
    }
    GUX_Surface *surface = GUX_GetWindowSurface(window);
    if (!surface) {
        return Fail("surface");
    }
    if (GUX_FillRect(surface, nullptr, GUX_MapRGB(surface->format, r, g, b)) < 0 ||
        GUX_UpdateWindowSurface(window) < 0) {
        return Fail("update");
    }
    GUX_PumpEvents();
    GUX_SysWMinfo info;
    GUX_VERSION(&info.version);
    if (!GUX_GetWindowWMInfo(window, &info)) {
        return Fail("wminfo");
    }
    HWND hwnd = (HWND)info.info.win.window;
    HDC dc = GetDC(hwnd);
    static const POINT spots[] = {{0, 0}, {159, 0}, {80, 60}, {0, 119}, {159, 119}};
    for (const POINT &p : spots) {
        const COLORREF c = GetPixel(dc, p.x, p.y);
        std::printf("PIXEL %ld,%ld: %02X%02X%02X\n", p.x, p.y, GetRValue(c), GetGValue(c), GetBValue(c));
    }
    ReleaseDC(hwnd, dc);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    std::printf("CLIENT: %ld,%ld\n", origin.x, origin.y);
    WaitForStop(stop);
    GUX_DestroyWindow(window);
    return 0;
}

/* Return answers 7 and Escape answers 3; a third id beyond what the task dialog can carry
   sends the box down the classic dialog path. */
static int MessageBoxMode(const char *title, bool classic)
{
    const GUX_MessageBoxButtonData buttons[] = {
        {GUX_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 7, "Yes"},
        {GUX_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 3, "No"},
        {0, classic ? INT_MAX : 11, "Maybe"},
    };
    const GUX_MessageBoxData data = {GUX_MESSAGEBOX_INFORMATION, nullptr, title, "Pick one", 3, buttons, nullptr};
    int id = -100;
    if (GUX_ShowMessageBox(&data, &id) < 0) {
        return Fail("message box");
    }
    std::printf("BUTTON: %d\n", id);
    return 0;
}

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::printf("usage: win_e2e clip-set|raw-set|clip-read|displays|surface|msgbox|msgbox-classic ...\n");
        return 2;
    }
    const char *mode = argv[1];
    char text[1024] = "";
    if (argc > 2) {
        Unescape(argv[2], text, sizeof(text));
    }
    if (std::strcmp(mode, "raw-set") == 0) {
        return RawSet(text, argc > 3 ? argv[3] : nullptr);
    }
    if (GUX_Init(GUX_INIT_VIDEO) < 0) {
        return Fail("init");
    }
    int rc = 2;
    if (std::strcmp(mode, "clip-set") == 0) {
        rc = GUX_SetClipboardText(text) < 0 ? Fail("set") : 0;
        if (rc == 0) {
            std::printf("SET\n");
            WaitForStop(argc > 3 ? argv[3] : nullptr);
        }
    } else if (std::strcmp(mode, "clip-read") == 0) {
        /* What another program finds, then what the library makes of it. */
        rc = RawGet("RAW");
        char *got = GUX_GetClipboardText();
        if (got) {
            PrintEscaped("GUX", got);
            GUX_free(got);
        } else {
            rc = Fail("get");
        }
    } else if (std::strcmp(mode, "displays") == 0) {
        rc = Displays();
    } else if (std::strcmp(mode, "surface") == 0 && argc > 3) {
        unsigned colour = 0;
        std::sscanf(argv[2], "%x", &colour);
        rc = Surface((Uint8)(colour >> 16), (Uint8)(colour >> 8), (Uint8)colour, argv[3]);
    } else if (std::strcmp(mode, "msgbox") == 0 || std::strcmp(mode, "msgbox-classic") == 0) {
        rc = MessageBoxMode(argc > 2 ? argv[2] : "GUX e2e box", std::strcmp(mode, "msgbox-classic") == 0);
    }
    std::fflush(stdout);
    GUX_Quit();
    return rc;
}
