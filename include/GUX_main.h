/* GUX_main.h: the application's entry point. Include it in the file that defines main(): the
   library's process entry builds argc/argv and calls the application's main as GUX_main. */
#ifndef GUX_main_h_
#define GUX_main_h_

#include "GUX_stdinc.h"

/* Define GUX_MAIN_HANDLED to keep a main() of your own; it must then call GUX_SetMainReady
   before GUX_Init. The library's own sources never rename main. */
#if !defined(GUX_MAIN_HANDLED) && !defined(GUX_BUILDING_LIBRARY)
#  define main GUX_main
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Defined by the application, called by the library's process entry. */
extern int GUXCALL GUX_main(int argc, char *argv[]);

/* Marks the application ready; until then no subsystem can be initialised. */
extern GUX_DECLSPEC void GUXCALL GUX_SetMainReady(void);

/* Registers the window class of the library's windows (reference counted). A null name
   keeps the class name already registered, or "GUX_app"; a null hInst means the process's
   own module. Returns 0 or -1. */
extern GUX_DECLSPEC int GUXCALL GUX_RegisterApp(char *name, Uint32 style, void *hInst);
extern GUX_DECLSPEC void GUXCALL GUX_UnregisterApp(void);

#ifdef __cplusplus
}
#endif

#endif /* GUX_main_h_ */
