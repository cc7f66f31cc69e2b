/* test_log.cpp: thresholds by category, message preparation (line ends, length), the output
   function, and logging from many threads while the thresholds change. */
#include "GUX.h"
#include "GUX_log_c.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// One message as the output function received it. The text is copied into a string, so it does not
// depend on the caller's buffer after the callback returns.
struct Captured {
    int category;
    GUX_LogPriority priority;
    std::string message;
};

// Filled by Capture without a lock, so it suits tests that log from one thread.
// ManyThreadsWhileThresholdsChange installs its own output function for this reason.
std::vector<Captured> captured;

void GUXCALL Capture(void *userdata, int category, GUX_LogPriority priority, const char *message)
{
    captured.push_back({ category, priority, message });
}

class Log : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Thresholds and the output function are global to the process, so they are set again
        // before each test and put back in TearDown. Otherwise Capture would go on receiving
        // messages from later tests.
        GUX_LogResetPriorities();
        GUX_LogSetOutputFunction(Capture, nullptr);
        captured.clear();
    }
    void TearDown() override
    {
        GUX_LogResetPriorities();
        GUX_LogSetOutputFunction(GUX_LogOutput, nullptr);
    }
};

/* Whether one message of each kind gets through. */
bool Written(int category, GUX_LogPriority priority)
{
    // Drops what was captured before, so a test must read earlier messages before calling this. It
    // also needs Capture to be installed, as SetUp does.
    captured.clear();
    GUX_LogMessage(category, priority, "probe");
    return captured.size() == 1;
}

} // namespace

TEST_F(Log, DefaultThresholds)
{
    struct Case {
        int category;
        GUX_LogPriority priority;
        bool written;
    };
    // A message is written when its priority is at or above the threshold of its category.
    // Application defaults to info (3), so debug (2) is dropped and info passes; a custom category
    // without an entry of its own falls back to critical.
    const Case cases[] = {
        { GUX_LOG_CATEGORY_APPLICATION, GUX_LOG_PRIORITY_DEBUG, false },
        { GUX_LOG_CATEGORY_APPLICATION, GUX_LOG_PRIORITY_INFO, true },
        { GUX_LOG_CATEGORY_VIDEO, GUX_LOG_PRIORITY_ERROR, false },
        { GUX_LOG_CATEGORY_VIDEO, GUX_LOG_PRIORITY_CRITICAL, true },
        { GUX_LOG_CATEGORY_ASSERT, GUX_LOG_PRIORITY_INFO, false },
        { GUX_LOG_CATEGORY_ASSERT, GUX_LOG_PRIORITY_WARN, true },
        { GUX_LOG_CATEGORY_TEST, GUX_LOG_PRIORITY_VERBOSE, true },
        { GUX_LOG_CATEGORY_ERROR, GUX_LOG_PRIORITY_ERROR, false },
        { GUX_LOG_CATEGORY_CUSTOM + 5, GUX_LOG_PRIORITY_CRITICAL, true },
        { GUX_LOG_CATEGORY_APPLICATION, (GUX_LogPriority)7, false }, /* beyond critical */
        { GUX_LOG_CATEGORY_APPLICATION, (GUX_LogPriority)0, false }, /* below every threshold */
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Written(c.category, c.priority), c.written) << "category " << c.category << " priority " << c.priority;
    }
    EXPECT_EQ(GUX_LogGetPriority(GUX_LOG_CATEGORY_APPLICATION), GUX_LOG_PRIORITY_INFO);
    EXPECT_EQ(GUX_LogGetPriority(GUX_LOG_CATEGORY_ASSERT), GUX_LOG_PRIORITY_WARN);
    EXPECT_EQ(GUX_LogGetPriority(GUX_LOG_CATEGORY_TEST), GUX_LOG_PRIORITY_VERBOSE);
    EXPECT_EQ(GUX_LogGetPriority(GUX_LOG_CATEGORY_RENDER), GUX_LOG_PRIORITY_CRITICAL);
}

TEST_F(Log, PublicEntriesCarryTheirPriority)
{
    // Lowers the thresholds first, since the audio category would otherwise drop everything below
    // critical.
    GUX_LogSetAllPriority(GUX_LOG_PRIORITY_VERBOSE);
    GUX_Log("a");
    GUX_LogVerbose(GUX_LOG_CATEGORY_AUDIO, "b");
    GUX_LogDebug(GUX_LOG_CATEGORY_AUDIO, "c");
    GUX_LogInfo(GUX_LOG_CATEGORY_AUDIO, "d");
    GUX_LogWarn(GUX_LOG_CATEGORY_AUDIO, "e");
    GUX_LogError(GUX_LOG_CATEGORY_AUDIO, "f");
    GUX_LogCritical(GUX_LOG_CATEGORY_AUDIO, "%s-%d", "g", 7);
    ASSERT_EQ(captured.size(), 7u);
    EXPECT_EQ(captured[0].category, GUX_LOG_CATEGORY_APPLICATION);
    // GUX_Log takes no category or priority and arrives as application and info. The other six
    // were called in ascending order, so index and enum value agree, from verbose at 1 to critical
    // at 6.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(captured[i].priority, i == 0 ? GUX_LOG_PRIORITY_INFO : (GUX_LogPriority)i);
    }
    EXPECT_EQ(captured[6].message, "g-7");
}

TEST_F(Log, ThresholdChanges)
{
    GUX_LogSetPriority(GUX_LOG_CATEGORY_APPLICATION, GUX_LOG_PRIORITY_DEBUG);
    EXPECT_TRUE(Written(GUX_LOG_CATEGORY_APPLICATION, GUX_LOG_PRIORITY_DEBUG));
    GUX_LogSetPriority(GUX_LOG_CATEGORY_APPLICATION, GUX_LOG_PRIORITY_ERROR); /* updates the entry */
    // Warn lies between the old threshold, debug, and the new one, error, so its refusal shows
    // that the second call replaced the first value.
    EXPECT_FALSE(Written(GUX_LOG_CATEGORY_APPLICATION, GUX_LOG_PRIORITY_WARN));

    // Overrides the entry set above and the defaults of application and assert, but leaves the
    // test category at verbose.
    GUX_LogSetAllPriority(GUX_LOG_PRIORITY_ERROR);
    EXPECT_TRUE(Written(GUX_LOG_CATEGORY_TEST, GUX_LOG_PRIORITY_VERBOSE)); /* test keeps its own */
    EXPECT_TRUE(Written(GUX_LOG_CATEGORY_VIDEO, GUX_LOG_PRIORITY_ERROR));
    EXPECT_FALSE(Written(GUX_LOG_CATEGORY_ASSERT, GUX_LOG_PRIORITY_WARN));
    EXPECT_FALSE(Written(GUX_LOG_CATEGORY_APPLICATION, GUX_LOG_PRIORITY_INFO));

    GUX_LogResetPriorities();
    EXPECT_EQ(GUX_LogGetPriority(GUX_LOG_CATEGORY_APPLICATION), GUX_LOG_PRIORITY_INFO);
    EXPECT_EQ(GUX_LogGetPriority(GUX_LOG_CATEGORY_VIDEO), GUX_LOG_PRIORITY_CRITICAL);
    EXPECT_EQ(GUX_LogGetPriority(GUX_LOG_CATEGORY_ASSERT), GUX_LOG_PRIORITY_WARN);
}

TEST_F(Log, OneLineEndIsRemoved)
{
    struct Case {
        const char *text;
        const char *expected;
    };
    // A final "\n" or "\r\n" is taken off once, so "a\n\n" keeps one line feed. A lone "\r" is not
    // a line end and stays. Text that ends up empty is still delivered as one message.
    const Case cases[] = {
        { "hello\n", "hello" }, { "hello\r\n", "hello" }, { "a\n\n", "a\n" },
        { "a\r", "a\r" },       { "\n", "" },             { "", "" },
    };
    for (const Case &c : cases) {
        captured.clear();
        // The text goes through "%s", so it is treated as data and not as a format.
        GUX_Log("%s", c.text);
        ASSERT_EQ(captured.size(), 1u);
        EXPECT_EQ(captured[0].message, c.expected);
    }
}

TEST_F(Log, LongMessagesAreCut)
{
    const std::string text(5000, 'x');
    GUX_Log("%s", text.c_str());
    ASSERT_EQ(captured.size(), 1u);
    // The limit counts the terminating null, which leaves GUX_MAX_LOG_MESSAGE - 1 characters. The
    // 5000 above must stay larger than that for the test to show a cut.
    EXPECT_EQ(captured[0].message, text.substr(0, GUX_MAX_LOG_MESSAGE - 1));
}

TEST_F(Log, OutputFunction)
{
    GUX_LogOutputFunction function = nullptr;
    // Set to a non-null address so that the null read back below proves the call wrote it.
    void *userdata = &function;
    GUX_LogGetOutputFunction(&function, &userdata);
    EXPECT_EQ(function, Capture);
    EXPECT_EQ(userdata, nullptr);
    // Either result may be left out by passing null.
    GUX_LogGetOutputFunction(nullptr, nullptr);

    // With no output function messages are discarded, critical ones too, while thresholds can
    // still be set and read.
    GUX_LogSetOutputFunction(nullptr, nullptr);
    GUX_Log("silent");
    GUX_LogCritical(GUX_LOG_CATEGORY_SYSTEM, "silent");
    EXPECT_TRUE(captured.empty());
    GUX_LogSetPriority(GUX_LOG_CATEGORY_SYSTEM, GUX_LOG_PRIORITY_INFO);
    EXPECT_EQ(GUX_LogGetPriority(GUX_LOG_CATEGORY_SYSTEM), GUX_LOG_PRIORITY_INFO);
}

TEST_F(Log, PriorityPrefixes)
{
    // Indexed by priority. 0 and 7 lie just outside the valid range 1 to 6 and have no prefix;
    // EXPECT_STREQ takes two null pointers as equal.
    const char *expected[] = { nullptr, "VERBOSE", "DEBUG", "INFO", "WARN", "ERROR", "CRITICAL", nullptr };
    for (int p = 0; p < 8; ++p) {
        EXPECT_STREQ(GUX_GetLogPriorityPrefix(p), expected[p]) << p;
    }
    EXPECT_EQ(GUX_GetLogPriorityPrefix(-1), nullptr);
}

TEST_F(Log, ManyThreadsWhileThresholdsChange)
{
    // Static, because a lambda converts to a plain function pointer only when it captures nothing.
    // The zero is assigned separately, so a repeated run in the same process starts afresh.
    static std::atomic<int> seen;
    seen = 0;
    GUX_LogSetOutputFunction([](void *, int, GUX_LogPriority, const char *) { ++seen; }, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) {
                // Each thread logs to its own category, CUSTOM + 0 to CUSTOM + 7. The loop below
                // changes CUSTOM + 100 to CUSTOM + 299, so the threads' categories keep the
                // critical default throughout.
                GUX_LogCritical(GUX_LOG_CATEGORY_CUSTOM + t, "thread %d message %d", t, i);
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        GUX_LogSetPriority(GUX_LOG_CATEGORY_CUSTOM + 100 + i, GUX_LOG_PRIORITY_DEBUG);
        // At i = 0, 50, 100 and 150 the entries added so far are discarded while the threads are
        // still looking up thresholds.
        if (i % 50 == 0) {
            GUX_LogResetPriorities();
        }
    }
    // The joins come before the count is read and before TearDown changes the output function.
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ(seen.load(), 8 * 500); /* critical passes every threshold in play */
}
