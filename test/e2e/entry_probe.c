/* entry_probe.c: a stand-in "other build" for redirection tests. Its entry counts the calls
   and refuses every table, so the caller must fall back to its own implementations. */
#if defined(_WIN32)
#define PROBE_EXPORT __declspec(dllexport)
#else
#define PROBE_EXPORT __attribute__((visibility("default")))
#endif

PROBE_EXPORT int probe_calls = 0;

PROBE_EXPORT int GUX_DYNAPI_entry(unsigned int apiver, void *table, unsigned int tablesize)
{
    (void)apiver;
    (void)table;
    (void)tablesize;
    ++probe_calls;
    return -1;
}
