/* GUX_init_c.h: the initialisation layer's internal interface: the table through which each
   subsystem starts and stops, the hidden input window, and hooks for tests. */
#ifndef GUX_init_c_h_
#define GUX_init_c_h_

#include "GUX_internal.h"

/* The platform name every build reports; the controller mapping filter compares with it. */
inline constexpr char GUX_PLATFORM_NAME[] = "Windows";

/* One subsystem's start and stop. A null start means the subsystem starts trivially (its
   code is not part of the build yet), a null stop that there is nothing to stop. A start
   returns 0, or a negative value with the error set. */
struct GUX_SubsystemEntry {
    Uint32 flag;
    const char *name;
    int (*init)(void);
    void (*quit)(void);
};

/* The entry of one subsystem flag, or null for a bit that is no subsystem. */
const GUX_SubsystemEntry *GUX_GetSubsystemEntry(Uint32 flag);

/* Shutdown of the assertion state, run by GUX_Quit; null while assertions keep none. */
extern void (*const GUX_AssertionsQuitFunction)(void);

/* The message-only window that device back ends attach to (a no-op away from Windows).
   Create returns 0 at once when it already exists, -1 with the error set on failure. */
int GUX_HelperWindowCreate(void);
void GUX_HelperWindowDestroy(void);

/* For tests only: observe and fail subsystem starts and stops. init runs in place of a
   start about to happen and a negative result fails it with the hook's error; a
   non-negative one lets the real start run. quit is told of every stop. Null restores the
   plain behaviour. */
struct GUX_SubsystemTestHooks {
    int (*init)(Uint32 flag);
    void (*quit)(Uint32 flag);
};
void GUX_SetSubsystemTestHooks(const GUX_SubsystemTestHooks *hooks);

/* For tests: the reference count of one subsystem flag. */
Uint8 GUX_GetSubsystemRefCount(Uint32 flag);

#endif /* GUX_init_c_h_ */
