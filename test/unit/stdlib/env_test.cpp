// env_test.cpp: GUX_getenv and GUX_setenv over the process environment.
#include <gtest/gtest.h>

#include "GUX.h"

#include <string>

namespace {

constexpr const char *kName = "GUX_TEST_ENV_VARIABLE";

TEST(EnvTest, SetGetAndRemove)
{
    GUX_setenv(kName, "", 1);
    EXPECT_EQ(GUX_getenv(kName), nullptr);
    ASSERT_EQ(GUX_setenv(kName, "first", 0), 0); /* unset: overwrite 0 still sets */
    EXPECT_STREQ(GUX_getenv(kName), "first");
    EXPECT_EQ(GUX_setenv(kName, "second", 0), 0); /* set: overwrite 0 changes nothing */
    EXPECT_STREQ(GUX_getenv(kName), "first");
    EXPECT_EQ(GUX_setenv(kName, "second", 1), 0);
    EXPECT_STREQ(GUX_getenv(kName), "second");

    /* A longer value grows the shared buffer; UTF-8 survives the platform's environment. */
    std::string longer(3000, 'x');
    longer += "\xc3\xa9\xf0\x9f\x98\x80";
    EXPECT_EQ(GUX_setenv(kName, longer.c_str(), 1), 0);
    EXPECT_EQ(GUX_getenv(kName), longer);

    EXPECT_EQ(GUX_setenv(kName, "", 1), 0); /* an empty value removes the variable */
    EXPECT_EQ(GUX_getenv(kName), nullptr);
    EXPECT_EQ(GUX_setenv(kName, "", 1), 0); /* removing what is not there succeeds */
}

TEST(EnvTest, RefusesBadArguments)
{
    EXPECT_EQ(GUX_getenv(nullptr), nullptr);
    EXPECT_EQ(GUX_getenv(""), nullptr);
    EXPECT_EQ(GUX_setenv(nullptr, "v", 1), -1);
    EXPECT_EQ(GUX_setenv("", "v", 1), -1);
    EXPECT_EQ(GUX_setenv("A=B", "v", 1), -1);
    EXPECT_EQ(GUX_setenv(kName, nullptr, 1), -1);
}

} // namespace
