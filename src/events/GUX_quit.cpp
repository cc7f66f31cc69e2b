/* GUX_quit.cpp: the quit event, and the quit request that the next pump posts. */
#include "GUX_internal.h"
#include "GUX_events_c.h"
#include "GUX_windowevents_c.h"

#include <atomic>

namespace {

/* Set from outside the pumping thread (a signal or a console handler on platforms that
   install one), read by the pump. */
std::atomic<bool> send_quit_pending{false};

/* The events code learns of the quit handling through its hook slots; the slots are plain
   data, so this runs at load time and again whenever video starts. */
struct QuitHooksAtLoad
{
    QuitHooksAtLoad() { GUX_InstallQuitHooks(); }
} quit_hooks_at_load;

} // namespace

void GUX_InstallQuitHooks(void)
{
    GUX_event_hooks.quit_init = GUX_QuitInit;
    GUX_event_hooks.quit_quit = GUX_QuitQuit;
    GUX_event_hooks.send_pending_quit = GUX_SendPendingQuit;
}

int GUX_QuitInit(void)
{
    /* No handler is installed on this platform, so the hint changes nothing yet; it is read
       so that the setting is honoured in one place should one be added. */
    (void)GUX_GetHintBoolean("GUX_NO_SIGNAL_HANDLERS", GUX_FALSE);
    return 0;
}

void GUX_QuitQuit(void)
{
}

int GUX_SendQuit(void)
{
    send_quit_pending.store(false, std::memory_order_relaxed);
    return GUX_SendAppEvent(GUX_QUIT);
}

int GUX_SendPendingQuit(void)
{
    if (send_quit_pending.exchange(false, std::memory_order_relaxed)) {
        return GUX_SendAppEvent(GUX_QUIT);
    }
    return 0;
}
