/* send_close.c: asks the window with the given title to close, as the system does when a user
   closes it from the task bar (a WM_CLOSE message). Exit code 0 when the window was found. */
#include <windows.h>

int main(int argc, char **argv)
{
    HWND window = FindWindowA(NULL, argc > 1 ? argv[1] : "TapScope Test");
    if (!window) {
        return 1;
    }
    return PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 2;
}
