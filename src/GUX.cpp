/* GUX.cpp: initialisation and shutdown of the subsystems by reference count, and the
   version, revision and platform queries. */
#include "GUX_internal.h"
#include "GUX_main.h"
#include "GUX_init_c.h"
#include "timer/GUX_timer_c.h"

namespace {

/* One counter per flag bit; only the eight subsystem bits are used. The counters saturate at
   255: a wrap to 0 would make the 256th start of a subsystem run its start function again. */
Uint8 subsystem_refcount[32];
GUX_bool main_is_ready = GUX_TRUE;
GUX_bool in_main_quit = GUX_FALSE;
GUX_SubsystemTestHooks test_hooks = { nullptr, nullptr };

constexpr Uint32 kStartOrder[] = {
    GUX_INIT_EVENTS, GUX_INIT_TIMER, GUX_INIT_VIDEO, GUX_INIT_AUDIO,
    GUX_INIT_JOYSTICK, GUX_INIT_GAMECONTROLLER, GUX_INIT_HAPTIC, GUX_INIT_SENSOR,
};
constexpr Uint32 kStopOrder[] = {
    GUX_INIT_SENSOR, GUX_INIT_GAMECONTROLLER, GUX_INIT_JOYSTICK, GUX_INIT_HAPTIC,
    GUX_INIT_AUDIO, GUX_INIT_VIDEO, GUX_INIT_TIMER, GUX_INIT_EVENTS,
};

/* The index of the flag's most significant set bit. */
int FlagIndex(Uint32 flag)
{
    int index = -1;
    while (flag) {
        ++index;
        flag >>= 1;
    }
    return index;
}

bool ShouldInit(Uint32 flag)
{
    return subsystem_refcount[FlagIndex(flag)] == 0;
}

void RefCountIncr(Uint32 flag)
{
    Uint8 &count = subsystem_refcount[FlagIndex(flag)];
    if (count < 255) {
        ++count;
    }
}

bool ShouldQuit(Uint32 flag)
{
    const Uint8 count = subsystem_refcount[FlagIndex(flag)];
    return count != 0 && (count == 1 || in_main_quit);
}

void RefCountDecr(Uint32 flag)
{
    Uint8 &count = subsystem_refcount[FlagIndex(flag)];
    if (count > 0) {
        --count;
    }
}

int StartSubsystem(Uint32 flag)
{
    if (test_hooks.init && test_hooks.init(flag) < 0) {
        return -1;
    }
    const GUX_SubsystemEntry *entry = GUX_GetSubsystemEntry(flag);
    if (entry && entry->init) {
        return entry->init();
    }
    return 0;
}

void StopSubsystem(Uint32 flag)
{
    if (test_hooks.quit) {
        test_hooks.quit(flag);
    }
    const GUX_SubsystemEntry *entry = GUX_GetSubsystemEntry(flag);
    if (entry && entry->quit) {
        entry->quit();
    }
}

} // namespace

void GUX_SetSubsystemTestHooks(const GUX_SubsystemTestHooks *hooks)
{
    test_hooks = hooks ? *hooks : GUX_SubsystemTestHooks{ nullptr, nullptr };
}

Uint8 GUX_GetSubsystemRefCount(Uint32 flag)
{
    const int index = FlagIndex(flag);
    return index >= 0 ? subsystem_refcount[index] : 0;
}

void GUX_SetMainReady(void)
{
    main_is_ready = GUX_TRUE;
}

int GUX_Init(Uint32 flags)
{
    return GUX_InitSubSystem(flags);
}

int GUX_InitSubSystem(Uint32 flags)
{
    if (!main_is_ready) {
        return GUX_SetError("Application didn't initialize properly, did you include GUX_main.h in the file containing your main() function?");
    }
    GUX_ClearError();

    if (flags & GUX_INIT_GAMECONTROLLER) {
        flags |= GUX_INIT_JOYSTICK;
    }
    if (flags & (GUX_INIT_VIDEO | GUX_INIT_JOYSTICK)) {
        flags |= GUX_INIT_EVENTS;
    }
    if (flags & (GUX_INIT_JOYSTICK | GUX_INIT_HAPTIC)) {
        if (GUX_HelperWindowCreate() < 0) {
            return -1;
        }
    }

    GUX_TicksInit();

    for (Uint32 flag : kStartOrder) {
        if (!(flags & flag)) {
            continue;
        }
        if (ShouldInit(flag) && StartSubsystem(flag) < 0) {
            return -1;
        }
        RefCountIncr(flag);
    }
    return 0;
}

void GUX_QuitSubSystem(Uint32 flags)
{
    for (Uint32 flag : kStopOrder) {
        /* Dependencies are added on the way, so each is released after its dependant. */
        if (flag == GUX_INIT_GAMECONTROLLER && (flags & flag)) {
            flags |= GUX_INIT_JOYSTICK;
        }
        if ((flag == GUX_INIT_JOYSTICK || flag == GUX_INIT_VIDEO) && (flags & flag)) {
            flags |= GUX_INIT_EVENTS;
        }
        if (!(flags & flag)) {
            continue;
        }
        if (ShouldQuit(flag)) {
            StopSubsystem(flag);
        }
        RefCountDecr(flag);
    }
}

Uint32 GUX_WasInit(Uint32 flags)
{
    if (!flags) {
        flags = GUX_INIT_EVERYTHING;
    }
    const int last = FlagIndex(flags);
    Uint32 initialized = 0;
    for (int i = 0; i <= last && i < 32; ++i) {
        const Uint32 bit = (Uint32)1 << i;
        if ((flags & bit) && subsystem_refcount[i] != 0) {
            initialized |= bit;
        }
    }
    return initialized;
}

void GUX_Quit(void)
{
    in_main_quit = GUX_TRUE;

    GUX_HelperWindowDestroy();
    GUX_QuitSubSystem(GUX_INIT_EVERYTHING);
    /* A timer started by GUX_AddTimer alone holds no reference, yet its thread must not run
       on while the ticks it schedules by are rebased below. */
    GUX_TimerQuit();
    GUX_TicksQuit();

    GUX_ClearHints();
    if (GUX_AssertionsQuitFunction) {
        GUX_AssertionsQuitFunction();
    }
    GUX_LogResetPriorities();

    GUX_memset(subsystem_refcount, 0, sizeof(subsystem_refcount));
    in_main_quit = GUX_FALSE;
}

void GUX_GetVersion(GUX_version *ver)
{
    if (!ver) {
        return;
    }
    ver->major = GUX_MAJOR_VERSION;
    ver->minor = GUX_MINOR_VERSION;
    ver->patch = GUX_PATCHLEVEL;
}

const char *GUX_GetRevision(void)
{
    return "hg-12373:8feb5da6f2fb";
}

int GUX_GetRevisionNumber(void)
{
    return 12373;
}

const char *GUX_GetPlatform(void)
{
    return GUX_PLATFORM_NAME;
}

GUX_bool GUX_IsTablet(void)
{
    return GUX_FALSE;
}
