/* no_entry.c: a loadable library that is not a build of GUX (it has no table entry). */
#if defined(_WIN32)
#define PROBE_EXPORT __declspec(dllexport)
#else
#define PROBE_EXPORT __attribute__((visibility("default")))
#endif

PROBE_EXPORT int not_a_table_entry(void) { return 42; }
