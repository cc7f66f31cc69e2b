/* assert_test.cpp: the record of triggered assertion sites, the handler's answers, the
   environment's answers to the default prompt, the processes that an assertion ends, the
   shutdown report, and reports from several threads. */
#include "GUX.h"
#include "GUX_assert_c.h"
#include "GUX_init_c.h"
#include "GUX_log_c.h"
#include "frame/test_env.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Drives assertion reports through the library and checks the sites, the list that links them, the
// handler's answers and the logged text. The fixture installs a handler that records its calls and
// answers from a script, with an empty report and fresh records for each test. Sites are plain
// structures owned by the tests; the library links them by pointer, so the report must be reset
// before they are reused or go away. Some tests swap in the default prompt or their own handler,
// and the cases that end the process run in child processes.
struct HandlerLog {
    std::vector<unsigned int> counts; /* trigger_count seen by each call */
    std::vector<void *> userdata;
    std::vector<GUX_AssertState> answers; /* answered in turn; IGNORE once they run out */
};

// Shared by Recording and the tests without a lock, so it suits reports made from one thread.
HandlerLog handler_log;

// The call is recorded first, so its index is the new count minus one. With the answers { RETRY,
// RETRY }, calls 0 and 1 retry and call 2 falls back to IGNORE.
GUX_AssertState GUXCALL Recording(const GUX_AssertData *data, void *userdata)
{
    handler_log.counts.push_back(data->trigger_count);
    handler_log.userdata.push_back(userdata);
    const size_t call = handler_log.counts.size() - 1;
    return call < handler_log.answers.size() ? handler_log.answers[call] : GUX_ASSERTION_IGNORE;
}

struct Logged {
    int category;
    GUX_LogPriority priority;
    std::string message;
};

std::vector<Logged> logged;

// The message is copied into a string, so the record does not depend on the caller's buffer after
// the call.
void GUXCALL CaptureLog(void *, int category, GUX_LogPriority priority, const char *message)
{
    logged.push_back({ category, priority, message });
}

// Everything but the condition starts at zero; function, file and line are filled in by the first
// report. The condition is stored as a pointer, so the text must outlive the site, as a literal
// does.
GUX_AssertData Site(const char *condition)
{
    GUX_AssertData data{};
    data.condition = condition;
    return data;
}

constexpr int kSites = 3;

// Only its address matters: it shows that the userdata pointer reaches the handler unchanged.
int marker;

/* The sites outlive TearDown, which resets the report that links them. */
class Assert : public ::testing::Test {
protected:
    GUX_AssertData sites[kSites]{};
    // Overwrites the whole slot, including its link and count, so a slot still in the report must
    // be reset out of it first.
    GUX_AssertData &NewSite(int i, const char *condition)
    {
        sites[i] = Site(condition);
        return sites[i];
    }

    void SetUp() override
    {
        handler_log = HandlerLog{};
        logged.clear();
        GUX_SetAssertionHandler(Recording, &marker);
        GUX_ResetAssertionReport();
    }
    void TearDown() override
    {
        // Must come before the fixture is destroyed, since the report may still point into the
        // sites array.
        GUX_ResetAssertionReport();
        GUX_SetAssertionHandler(nullptr, nullptr);
        GUX_LogSetOutputFunction(GUX_LogOutput, nullptr);
        TestSetEnv("GUX_ASSERT", nullptr);
    }
};

using AssertDeathTest = Assert;

} // namespace

TEST_F(Assert, FirstReportRecordsTheSiteLaterOnesCount)
{
    GUX_AssertData &a = NewSite(0, "a == 1");
    GUX_AssertData &b = NewSite(1, "b == 2");
    EXPECT_EQ(GUX_ReportAssertion(&a, "first", "a.c", 10), GUX_ASSERTION_IGNORE);
    // The different function, file and line are passed to show that a second report raises the
    // count without replacing the recorded place.
    EXPECT_EQ(GUX_ReportAssertion(&a, "other", "z.c", 99), GUX_ASSERTION_IGNORE);
    EXPECT_EQ(a.trigger_count, 2u);
    EXPECT_STREQ(a.function, "first");
    EXPECT_STREQ(a.filename, "a.c");
    EXPECT_EQ(a.linenum, 10);

    GUX_ReportAssertion(&b, "second", "b.c", 20);
    /* Newest first; a site that fires again is not linked twice. */
    ASSERT_EQ(GUX_GetAssertionReport(), &b);
    EXPECT_EQ(b.next, &a);
    EXPECT_EQ(a.next, nullptr);
    // The site's count is raised before the handler runs: site a is seen with 1 and 2, then b with
    // 1.
    EXPECT_EQ(handler_log.counts, (std::vector<unsigned int>{ 1, 2, 1 }));
    EXPECT_EQ(handler_log.userdata, (std::vector<void *>(3, &marker)));

    GUX_ResetAssertionReport();
    EXPECT_EQ(GUX_GetAssertionReport(), nullptr);
    // The reset has to clear the sites further down the list as well as its head.
    for (const GUX_AssertData *d : { &a, &b }) {
        EXPECT_EQ(d->trigger_count, 0u);
        EXPECT_EQ(d->next, nullptr);
    }
    /* After a reset the site is new again. */
    GUX_ReportAssertion(&a, "third", "c.c", 30);
    EXPECT_STREQ(a.function, "third");
    EXPECT_EQ(GUX_GetAssertionReport(), &a);
}

// ALWAYS_IGNORE is the one answer that is translated: the caller gets plain IGNORE and the choice
// is kept in the site's flag.
TEST_F(Assert, HandlerAnswersReachTheCaller)
{
    struct Case {
        GUX_AssertState answer;
        GUX_AssertState returned;
        int always_ignore;
    };
    const Case cases[] = {
        { GUX_ASSERTION_RETRY, GUX_ASSERTION_RETRY, 0 },
        { GUX_ASSERTION_BREAK, GUX_ASSERTION_BREAK, 0 },
        { GUX_ASSERTION_IGNORE, GUX_ASSERTION_IGNORE, 0 },
        { GUX_ASSERTION_ALWAYS_IGNORE, GUX_ASSERTION_IGNORE, 1 },
    };
    for (const Case &c : cases) {
        GUX_AssertData &site = NewSite(2, "x");
        // Starting a new log brings the call index back to 0, so the single scripted answer
        // applies to this case.
        handler_log = HandlerLog{};
        handler_log.answers = { c.answer };
        EXPECT_EQ(GUX_ReportAssertion(&site, "f", "f.c", 1), c.returned) << c.answer;
        EXPECT_EQ(site.always_ignore, c.always_ignore) << c.answer;
        // Unlinks the site before the next round overwrites the same slot.
        GUX_ResetAssertionReport();
    }
}

TEST_F(Assert, AlwaysIgnoreSkipsTheHandlerButStillCounts)
{
    GUX_AssertData &site = NewSite(2, "x");
    // The second answer is a tripwire: if the handler were asked again, ABORT would end the
    // process instead of returning IGNORE.
    handler_log.answers = { GUX_ASSERTION_ALWAYS_IGNORE, GUX_ASSERTION_ABORT };
    EXPECT_EQ(GUX_ReportAssertion(&site, "f", "f.c", 1), GUX_ASSERTION_IGNORE);
    EXPECT_EQ(GUX_ReportAssertion(&site, "f", "f.c", 1), GUX_ASSERTION_IGNORE);
    EXPECT_EQ(GUX_ReportAssertion(&site, "f", "f.c", 1), GUX_ASSERTION_IGNORE);
    EXPECT_EQ(handler_log.counts.size(), 1u);
    EXPECT_EQ(site.trigger_count, 3u);

    // The reset also drops the standing ignore, so the site would be put to the handler again.
    GUX_ResetAssertionReport();
    EXPECT_EQ(site.always_ignore, 0);
}

TEST_F(Assert, RetryEvaluatesTheConditionAgain)
{
    handler_log.answers = { GUX_ASSERTION_RETRY, GUX_ASSERTION_RETRY };
    int evaluations = 0;
    // The limit of 5 is out of reach, so the condition fails at 1, 2 and 3, and the count of
    // evaluations shows how often the macro went round.
    GUX_assert_always(++evaluations > 5);
    /* Two retries, then the third answer (ignore) goes on. */
    EXPECT_EQ(evaluations, 3);
    ASSERT_NE(GUX_GetAssertionReport(), nullptr);
    // The recorded condition is the source text of the macro's argument.
    EXPECT_STREQ(GUX_GetAssertionReport()->condition, "++evaluations > 5");
    EXPECT_EQ(GUX_GetAssertionReport()->trigger_count, 3u);
}

TEST_F(Assert, HandlerSettings)
{
    void *userdata = nullptr;
    EXPECT_EQ(GUX_GetAssertionHandler(&userdata), Recording);
    EXPECT_EQ(userdata, &marker);
    EXPECT_EQ(GUX_GetAssertionHandler(nullptr), Recording);

    // A null handler selects the default one, and the userdata passed along with it is dropped, as
    // the null read back below shows.
    GUX_SetAssertionHandler(nullptr, &marker);
    EXPECT_EQ(GUX_GetAssertionHandler(&userdata), GUX_GetDefaultAssertionHandler());
    EXPECT_EQ(userdata, nullptr);
    EXPECT_NE(GUX_GetDefaultAssertionHandler(), nullptr);
}

// Needs the fixture's recording handler removed, because the variable is consulted by the default
// prompt.
TEST_F(Assert, EnvironmentAnswersTheDefaultPrompt)
{
    GUX_SetAssertionHandler(nullptr, nullptr);
    GUX_LogSetOutputFunction(CaptureLog, nullptr);
    struct Case {
        const char *answer;
        GUX_AssertState returned;
        int always_ignore;
    };
    const Case cases[] = {
        { "retry", GUX_ASSERTION_RETRY, 0 },
        { "break", GUX_ASSERTION_BREAK, 0 },
        { "ignore", GUX_ASSERTION_IGNORE, 0 },
        { "always_ignore", GUX_ASSERTION_IGNORE, 1 },
    };
    for (const Case &c : cases) {
        // Declared inside the loop so that its scope covers exactly one case.
        ScopedEnv env("GUX_ASSERT", c.answer);
        GUX_AssertData &site = NewSite(2, "p != NULL");
        EXPECT_EQ(GUX_ReportAssertion(&site, "load", "load.c", 42), c.returned) << c.answer;
        EXPECT_EQ(site.always_ignore, c.always_ignore) << c.answer;
        GUX_ResetAssertionReport();
    }

    /* The prompt logs what it asks about, in the assert category. */
    logged.clear();
    ScopedEnv env("GUX_ASSERT", "ignore");
    GUX_AssertData &site = NewSite(2, "n < 4");
    GUX_ReportAssertion(&site, "grow", "grow.c", 7);
    // The second report of the same site checks the plural: "1 time" becomes "2 times".
    GUX_ReportAssertion(&site, "grow", "grow.c", 7);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].category, GUX_LOG_CATEGORY_ASSERT);
    EXPECT_EQ(logged[0].priority, GUX_LOG_PRIORITY_WARN);
    EXPECT_EQ(logged[0].message, "\n\nAssertion failure at grow (grow.c:7), triggered 1 time:\r\n  'n < 4'\n");
    EXPECT_EQ(logged[1].message, "\n\nAssertion failure at grow (grow.c:7), triggered 2 times:\r\n  'n < 4'\n");
}

TEST_F(Assert, ShutdownReportsWhatACustomHandlerSaw)
{
    GUX_AssertData &a = NewSite(0, "a");
    GUX_AssertData &b = NewSite(1, "b");
    // The answers are used in the order of the reports: two for a, then ALWAYS_IGNORE for b, which
    // is why b alone is listed with "always ignore: yes".
    handler_log.answers = { GUX_ASSERTION_IGNORE, GUX_ASSERTION_IGNORE, GUX_ASSERTION_ALWAYS_IGNORE };
    GUX_ReportAssertion(&a, "fa", "a.c", 1);
    GUX_ReportAssertion(&a, "fa", "a.c", 1);
    GUX_ReportAssertion(&b, "fb", "b.c", 2);

    // Installed after the reports, so the captured lines come from the shutdown alone.
    GUX_LogSetOutputFunction(CaptureLog, nullptr);
    GUX_AssertionsQuit();
    std::vector<std::string> lines;
    for (const Logged &l : logged) {
        lines.push_back(l.message);
    }
    // Sites appear newest first, like the list itself, and an empty line closes the report.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "\n\nGUX assertion report.",
                         "All GUX assertions between last init/quit:\n",
                         "'b'\n    * fb (b.c:2)\n    * triggered 1 time.\n    * always ignore: yes.",
                         "'a'\n    * fa (a.c:1)\n    * triggered 2 times.\n    * always ignore: no.",
                         "",
                     }));
    EXPECT_EQ(GUX_GetAssertionReport(), nullptr);
    EXPECT_EQ(a.trigger_count, 0u);
    EXPECT_EQ(b.always_ignore, 0);

    /* Nothing to report: nothing logged; reports work again after the shutdown. */
    logged.clear();
    // The first shutdown emptied the list, so a second one has nothing to write.
    GUX_AssertionsQuit();
    EXPECT_TRUE(logged.empty());
    // This is the fourth call to the recording handler and the script holds three answers, so it
    // gets the IGNORE fallback.
    EXPECT_EQ(GUX_ReportAssertion(&a, "fa", "a.c", 1), GUX_ASSERTION_IGNORE);
    EXPECT_EQ(GUX_GetAssertionReport(), &a);
}

TEST_F(Assert, ShutdownWithTheDefaultPromptReportsNothing)
{
    GUX_SetAssertionHandler(nullptr, nullptr);
    ScopedEnv env("GUX_ASSERT", "ignore");
    GUX_AssertData &a = NewSite(0, "a");
    GUX_LogSetOutputFunction(CaptureLog, nullptr);
    GUX_ReportAssertion(&a, "fa", "a.c", 1);
    // Drops the line the prompt itself logged, leaving room for shutdown output only.
    logged.clear();
    GUX_AssertionsQuit();
    EXPECT_TRUE(logged.empty());
    // With the default handler the shutdown leaves the list as it was, so the fixture's reset is
    // what unlinks this site.
    EXPECT_EQ(GUX_GetAssertionReport(), &a);
}

TEST_F(Assert, ReportsFromSeveralThreadsAreSerialised)
{
    struct Shared {
        std::atomic<int> inside{ 0 };
        std::atomic<int> overlaps{ 0 };
        std::atomic<int> calls{ 0 };
    };
    // Static, because the handler is a plain function with no captures and a null userdata.
    static Shared shared;
    struct Handler {
        static GUX_AssertState GUXCALL Run(const GUX_AssertData *, void *)
        {
            // fetch_add returns the value before the addition, so a nonzero result means another
            // thread is already in the handler.
            if (shared.inside.fetch_add(1) != 0) {
                ++shared.overlaps;
            }
            ++shared.calls;
            shared.inside.fetch_sub(1);
            return GUX_ASSERTION_IGNORE;
        }
    };
    // Replaces the recording handler, whose vectors must not be appended to from several threads
    // at once.
    GUX_SetAssertionHandler(Handler::Run, nullptr);
    static GUX_AssertData site = Site("shared");
    constexpr int kThreads = 4;
    constexpr int kReports = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < kReports; ++i) {
                GUX_ReportAssertion(&site, "worker", "w.c", 5);
            }
        });
    }
    // Joining first means the totals below are read after the last report.
    for (std::thread &t : threads) {
        t.join();
    }
    // Four threads with 200 reports make 800. A lost update of the count would leave it lower.
    EXPECT_EQ(site.trigger_count, unsigned(kThreads * kReports));
    EXPECT_EQ(shared.calls.load(), kThreads * kReports);
    EXPECT_EQ(shared.overlaps.load(), 0);
    EXPECT_EQ(GUX_GetAssertionReport(), &site);
    // The site is alone in the list, so simultaneous first reports did not link it twice.
    EXPECT_EQ(site.next, nullptr);
}

namespace {

GUX_AssertState GUXCALL AnswerAbort(const GUX_AssertData *, void *)
{
    return GUX_ASSERTION_ABORT;
}

// Raises a second assertion while the library is still waiting for this handler's answer. The
// inner site is static because the report may link it beyond this call.
GUX_AssertState GUXCALL ReportAgain(const GUX_AssertData *, void *)
{
    static GUX_AssertData inner = Site("inner");
    return GUX_ReportAssertion(&inner, "handler", "h.c", 1);
}

// Writes to stderr because the death test matches its pattern against that stream, and flushes
// because the process is about to end.
void TellStop(Uint32 flag)
{
    std::fprintf(stderr, "stopping subsystem %u\n", unsigned(flag));
    std::fflush(stderr);
}

// The first hook is left null; the second one makes the stopping of a subsystem visible.
const GUX_SubsystemTestHooks kTellStops = { nullptr, TellStop };

// Asserts from within log output, so a shutdown that logs its report runs into a further
// assertion.
void GUXCALL LogAndAssert(void *, int, GUX_LogPriority, const char *)
{
    static GUX_AssertData in_log = Site("in log");
    GUX_ReportAssertion(&in_log, "log", "l.c", 1);
}

} // namespace

/* Each of these ends the process with status 42 instead of returning to the failing code. */
TEST_F(AssertDeathTest, EndingAnswersExitWith42)
{
    // In this style the child process starts the test binary afresh and runs the test up to its
    // own statement, instead of carrying on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Used by all four cases, whose changes stay in their child processes. Each statement ends
    // with exit(0), so a report that returned would give status 0 and fail the expected 42.
    static GUX_AssertData site = Site("fatal");
    /* The default prompt with an answer it does not know. */
    EXPECT_EXIT(
        {
            GUX_SetAssertionHandler(nullptr, nullptr);
            TestSetEnv("GUX_ASSERT", "maybe");
            GUX_ReportAssertion(&site, "f", "f.c", 1);
            std::exit(0);
        },
        testing::ExitedWithCode(42), "");
    /* A handler that aborts: the library is shut down first. */
    EXPECT_EXIT(
        {
            GUX_SetSubsystemTestHooks(&kTellStops);
            GUX_InitSubSystem(GUX_INIT_TIMER);
            GUX_SetAssertionHandler(AnswerAbort, nullptr);
            GUX_ReportAssertion(&site, "f", "f.c", 1);
            std::exit(0);
        },
        testing::ExitedWithCode(42), "stopping subsystem 1");
    /* A report from inside the handler. */
    EXPECT_EXIT(
        {
            GUX_SetAssertionHandler(ReportAgain, nullptr);
            GUX_ReportAssertion(&site, "f", "f.c", 1);
            std::exit(0);
        },
        testing::ExitedWithCode(42), "");
    /* A report from inside the shutdown that a nested report started. */
    EXPECT_EXIT(
        {
            GUX_SetAssertionHandler(ReportAgain, nullptr);
            GUX_LogSetOutputFunction(LogAndAssert, nullptr);
            GUX_ReportAssertion(&site, "f", "f.c", 1);
            std::exit(0);
        },
        testing::ExitedWithCode(42), "");
}
