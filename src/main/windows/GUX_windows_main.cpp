/* GUX_windows_main.cpp: the process entry of programs built on the library for Windows: the
   UTF-8 argument vector from the system's command line, then the application's GUX_main. */
#define GUX_MAIN_HANDLED 1
#include "GUX.h"
#include "GUX_main.h"
#include "main/windows/GUX_windows_cmdline.h"

#include <windows.h>

/* Shows the fatal message; the process then ends with 1, not with the 0 of a normal end. */
static int OutOfMemory(void)
{
    GUX_ShowSimpleMessageBox(GUX_MESSAGEBOX_ERROR, "Fatal Error", "Out of memory - aborting", NULL);
    return 1;
}

/* The whole vector lives in one block from the page allocator: argc_max pointer slots, then
   the converted command line, which the arguments point into. */
static int main_getcmdline(void)
{
    const wchar_t *text = GetCommandLineW();
    const size_t argc_max = ArgumentSlots(text);
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    if (size <= 0) {
        return OutOfMemory();
    }
    const size_t total = argc_max * sizeof(char *) + (size_t)size;
    void *block = VirtualAlloc(NULL, total, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!block) {
        return OutOfMemory();
    }
    char **argv = static_cast<char **>(block);
    char *cmdline = reinterpret_cast<char *>(argv + argc_max);
    WideCharToMultiByte(CP_UTF8, 0, text, -1, cmdline, size, NULL, NULL);

    const int argc = ParseCommandLine(cmdline, argv);
    argv[argc] = NULL;

    GUX_SetMainReady();
    const int result = GUX_main(argc, argv);

    VirtualFree(block, total, MEM_DECOMMIT);
    VirtualFree(block, 0, MEM_RELEASE);
    return result;
}

/* Every way of starting the program ends in the same place; their arguments are ignored
   because the command line always comes from the system. */
int console_ansi_main(int argc, char **argv)
{
    return main_getcmdline();
}

int console_wmain(int argc, wchar_t **wargv, wchar_t *wenvp)
{
    return main_getcmdline();
}

extern "C" int WINAPI WinMain(HINSTANCE hInst, HINSTANCE hPrev, LPSTR szCmdLine, int sw)
{
    return main_getcmdline();
}

extern "C" int main(int argc, char **argv)
{
    return console_ansi_main(argc, argv);
}

extern "C" int wmain(int argc, wchar_t **wargv, wchar_t *wenvp)
{
    return console_wmain(argc, wargv, wenvp);
}
