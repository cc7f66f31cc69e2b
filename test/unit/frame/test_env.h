/* test_env.h: setting and removing environment variables from tests, on the process
   environment the library reads. */
#ifndef test_frame_env_h_
#define test_frame_env_h_

#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>
#endif

inline void TestSetEnv(const char *name, const char *value)
{
#ifdef _WIN32
    SetEnvironmentVariableA(name, value);
#else
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
#endif
}

/* Removes the variable when it goes out of scope. */
struct ScopedEnv {
    const char *name;
    ScopedEnv(const char *n, const char *value) : name(n) { TestSetEnv(name, value); }
    ~ScopedEnv() { TestSetEnv(name, nullptr); }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;
};

#endif
