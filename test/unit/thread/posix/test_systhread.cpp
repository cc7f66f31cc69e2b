/* test_systhread.cpp: the POSIX back end: stack-size hint and thread names as the system sees them. */
#include "GUX.h"

#include <gtest/gtest.h>

#include <pthread.h>

namespace {

int GUXCALL ReportStack(void *data)
{
    pthread_attr_t attr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        pthread_attr_getstacksize(&attr, &size);
        pthread_attr_destroy(&attr);
    }
    *(size_t *)data = size;
    return 0;
}

size_t StackWithHint(const char *hint)
{
    GUX_SetHint(GUX_HINT_THREAD_STACK_SIZE, hint);
    size_t size = 0;
    GUX_Thread *thread = GUX_CreateThread(ReportStack, "stack", &size, nullptr, nullptr);
    GUX_WaitThread(thread, nullptr);
    GUX_SetHint(GUX_HINT_THREAD_STACK_SIZE, nullptr);
    return size;
}

} // namespace

TEST(PosixThread, StackSizeHint)
{
    size_t deflt = StackWithHint(nullptr);
    ASSERT_NE(deflt, 0u);
    ASSERT_GT(deflt, 1024u * 1024u);
    /* The system may add its own reserve (sanitizers do), but not a default-sized stack. */
    size_t hinted = StackWithHint("65536");
    EXPECT_GE(hinted, 65536u);
    EXPECT_LT(hinted, 65536u + 256u * 1024u);
    for (const char *hint : {"0", "-1", "65536k", ""}) {
        EXPECT_EQ(StackWithHint(hint), deflt) << "hint \"" << hint << "\"";
    }
}

TEST(PosixThread, NameIsAppliedAndCut)
{
    struct Case {
        const char *name;
        const char *seen;
    } cases[] = {{"GUXTimer", "GUXTimer"}, {"a-name-longer-than-fifteen", "a-name-longer-t"}};
    for (const Case &c : cases) {
        char seen[32] = "";
        auto body = [](void *data) -> int {
            return pthread_getname_np(pthread_self(), (char *)data, 32);
        };
        GUX_Thread *thread = GUX_CreateThread(body, c.name, seen, nullptr, nullptr);
        ASSERT_NE(thread, nullptr);
        int status = -1;
        GUX_WaitThread(thread, &status);
        EXPECT_EQ(status, 0);
        EXPECT_STREQ(seen, c.seen);
    }
}
