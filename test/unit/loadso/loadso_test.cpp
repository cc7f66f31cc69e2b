/* loadso_test.cpp: loading a system library, finding a function in it, and the failures. */
#include "GUX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

#ifdef _WIN32
// Loads a system library, looks up a function in it and calls it, then checks that each failing
// step returns null and leaves its error message. The handle from GUX_LoadObject feeds
// GUX_LoadFunction and is unloaded last.
constexpr const char *kLibrary = "kernel32.dll";
constexpr const char *kSymbol = "GetTickCount";
constexpr const char *kMissingLibrary = "gux-no-such-library.dll";
#else
// The versioned name is the shared object itself; on glibc systems the plain libm.so may be a
// linker script, which cannot be loaded.
constexpr const char *kLibrary = "libm.so.6";
constexpr const char *kSymbol = "cos";
constexpr const char *kMissingLibrary = "gux-no-such-library.so";
#endif

bool StartsWith(const std::string &s, const std::string &prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

TEST(LoadObject, FindsAFunctionInASystemLibrary)
{
    void *lib = GUX_LoadObject(kLibrary);
    ASSERT_NE(lib, nullptr) << GUX_GetError();
    void *fn = GUX_LoadFunction(lib, kSymbol);
    ASSERT_NE(fn, nullptr) << GUX_GetError();
#ifdef _WIN32
    using TickCount = unsigned long(__stdcall *)(void);
    EXPECT_GT(reinterpret_cast<TickCount>(fn)(), 0ul);
#else
    using Cosine = double (*)(double);
    EXPECT_EQ(reinterpret_cast<Cosine>(fn)(0.5), std::cos(0.5));
#endif
    // Comes after the call above, because fn points into the library's code.
    GUX_UnloadObject(lib);
}

TEST(LoadObject, Failures)
{
    GUX_ClearError();
    EXPECT_EQ(GUX_LoadObject(kMissingLibrary), nullptr);
    // Only the prefix is compared, since the text after the colon is the system's own.
    EXPECT_TRUE(StartsWith(GUX_GetError(), std::string("Failed loading ") + kMissingLibrary + ": ")) << GUX_GetError();

    void *lib = GUX_LoadObject(kLibrary);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(GUX_LoadFunction(lib, "gux_no_such_symbol"), nullptr);
    EXPECT_TRUE(StartsWith(GUX_GetError(), "Failed loading gux_no_such_symbol: ")) << GUX_GetError();
    EXPECT_EQ(GUX_LoadFunction(lib, nullptr), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'name' is invalid");
    GUX_UnloadObject(lib);

    EXPECT_EQ(GUX_LoadFunction(nullptr, kSymbol), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'handle' is invalid");
    EXPECT_EQ(GUX_LoadObject(nullptr), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'sofile' is invalid");

    // Starting from an empty message shows that unloading null reports no error.
    GUX_ClearError();
    GUX_UnloadObject(nullptr);
    EXPECT_STREQ(GUX_GetError(), "");
}

} // namespace
