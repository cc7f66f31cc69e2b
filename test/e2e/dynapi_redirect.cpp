// dynapi_redirect: a program with the static library inside, started with GUX_DYNAMIC_API set
// (or not) by the test driver. It makes its first public calls from two threads at once and
// then says whose implementations answered.
//   dynapi_redirect own|other [probe-library]
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "GUX.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

// The static copy's own allocation count, bypassing the jump table.
extern "C" int GUX_GetNumAllocations_REAL(void);

static int ProbeCalls(const char *library)
{
#if defined(_WIN32)
    HMODULE lib = GetModuleHandleA(library);
    void *sym = lib ? reinterpret_cast<void *>(GetProcAddress(lib, "probe_calls")) : nullptr;
#else
    void *lib = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    void *sym = lib ? dlsym(lib, "probe_calls") : nullptr;
#endif
    return sym ? *static_cast<int *>(sym) : -1;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s own|other [probe-library]\n", argv[0]);
        return 2;
    }
    const bool expect_other = std::strcmp(argv[1], "other") == 0;

    // Both threads are released together so that their first public calls race.
    std::atomic<int> ready{0};
    void *blocks[2] = {nullptr, nullptr};
    auto first_call = [&](int i) {
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        blocks[i] = GUX_malloc(16);
    };
    std::thread a(first_call, 0), b(first_call, 1);
    a.join();
    b.join();

    int failures = 0;
    auto check = [&](bool ok, const char *what) {
        if (!ok) {
            std::fprintf(stderr, "FAIL: %s\n", what);
            ++failures;
        }
    };
    check(blocks[0] && blocks[1], "both first calls reached an implementation");

    const int answering = GUX_GetNumAllocations();
    const int own = GUX_GetNumAllocations_REAL();
    if (expect_other) {
        check(answering >= 2 && own == 0, "the other build answered");
    } else {
        check(answering >= 2 && own == answering, "this build answered");
    }
    check(std::strcmp(GUX_GetError(), "") == 0, "nothing was reported");
    if (argc > 2) {
        check(ProbeCalls(argv[2]) == 1, "the other build's entry was asked exactly once");
    }
    GUX_free(blocks[0]);
    GUX_free(blocks[1]);
    std::printf("%s: %d allocations counted by the answering build, %d by this one\n",
                failures ? "FAILED" : "ok", answering, own);
    return failures ? 1 : 0;
}
