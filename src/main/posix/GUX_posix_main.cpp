/* GUX_posix_main.cpp: the process entry of programs built on the library for the host. */
#define GUX_MAIN_HANDLED 1
#include "GUX.h"
#include "GUX_main.h"

extern "C" int main(int argc, char **argv)
{
    GUX_SetMainReady();
    return GUX_main(argc, argv);
}
