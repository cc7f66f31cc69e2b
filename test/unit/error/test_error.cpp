/* test_error.cpp: the error record: storing, formatting when read, codes, per-thread records
   and buffers, the bootstrap under memory failure, and the debug log of new errors. */
#include "GUX.h"
#include "GUX_error_c.h"
#include "thread/GUX_thread_c.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

/* The library-internal form, which stores the key and its arguments (the public entry stores
   one preformatted string). */
extern "C" int GUX_SetError_REAL(const char *fmt, ...);

TEST(Error, EmptyBeforeAndAfterClear)
{
    // A new thread starts with no error of its own, whatever earlier tests left on this one.
    std::thread fresh([] { EXPECT_STREQ(GUX_GetError(), ""); });
    fresh.join();
    GUX_SetError("boom");
    EXPECT_STREQ(GUX_GetError(), "boom");
    GUX_ClearError();
    EXPECT_STREQ(GUX_GetError(), "");
}

TEST(Error, ReturnsMinusOneAlways)
{
    // Gives the null-format calls something to overwrite, so that leaving the record alone can be
    // observed.
    GUX_SetError("kept");
    EXPECT_EQ(GUX_SetError(nullptr), -1);
    EXPECT_EQ(GUX_SetError_REAL(nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "kept"); /* a null format changes nothing */
    EXPECT_EQ(GUX_SetError("x"), -1);
}

TEST(Error, PublicEntryFormats)
{
    // The cast matters: a bare nullptr passed through variadic arguments would not have the type
    // that %s reads.
    GUX_SetError("%s", (const char *)nullptr);
    EXPECT_STREQ(GUX_GetError(), "(null)");
    GUX_SetError("Parameter '%s' is invalid", "window");
    EXPECT_STREQ(GUX_GetError(), "Parameter 'window' is invalid");
    // The doubled sign is resolved when the text is stored; the result is kept as an argument, so
    // its remaining % is not taken as a conversion on reading.
    GUX_SetError("100%%");
    EXPECT_STREQ(GUX_GetError(), "100%");
    std::string longer(200, 'a');
    GUX_SetError("%s", longer.c_str());
    EXPECT_EQ(std::string(GUX_GetError()), std::string(127, 'a'));
}

TEST(Error, InternalKeysAndArguments)
{
    struct Case {
        const char *expected;
        // A plain function pointer, so the lambdas below must not capture. Each needs its own call
        // because the argument types differ.
        void (*set)();
    };
    // Conversions with nothing stored for them print as empty text: of six %d the last has no
    // value, giving 12345. An unhandled one such as %hd prints nothing and the %s after it comes
    // out empty too, so "%s %s %hd %s" gives "a b" and two spaces.
    const Case cases[] = {
        {"%", [] { GUX_SetError_REAL("%%"); }},
        {"(null)", [] { GUX_SetError_REAL("%s", (const char *)nullptr); }},
        {"a7b-3c", [] { GUX_SetError_REAL("a%db%ic", 7, -3); }},
        {"x=  42 f=3.25 c=Z", [] { GUX_SetError_REAL("x=%4u f=%.2f c=%c", 42u, 3.25, 'Z'); }},
        {"4000000000 -5 ff", [] { GUX_SetError_REAL("%lu %ld %lx", 4000000000ul, -5l, 255ul); }},
        {"12345678901 str", [] { GUX_SetError_REAL("%lld %s", 12345678901ll, "str"); }},
        {"[  ab]", [] { GUX_SetError_REAL("[%4s]", "ab"); }},
        {"12345", [] { GUX_SetError_REAL("%d%d%d%d%d%d", 1, 2, 3, 4, 5, 6); }}, /* five stored */
        {"a b  ", [] { GUX_SetError_REAL("%s %s %hd %s", "a", "b", (short)1, "c"); }},
        {"ok ", [] { GUX_SetError_REAL("ok %y"); }},
        /* a run of more than 29 width digits is cut; the conversion still fits its scratch */
        {"7", [] { GUX_SetError_REAL("%0000000000000000000000000000000000001lld", 7ll); }},
    };
    for (const Case &c : cases) {
        c.set();
        EXPECT_STREQ(GUX_GetError(), c.expected);
    }
    // The text for a pointer varies between C libraries, so it is only required not to be empty.
    GUX_SetError_REAL("%p", (void *)nullptr);
    EXPECT_STRNE(GUX_GetError(), "");
}

TEST(Error, LongKeysAndStringsAreCut)
{
    // The cut at 127 falls inside the run of k, so the %d is dropped from the key and the 5 never
    // appears.
    std::string key(150, 'k');
    key += "%d";
    GUX_SetError_REAL(key.c_str(), 5);
    EXPECT_EQ(std::string(GUX_GetError()), std::string(127, 'k'));

    std::string arg(200, 's');
    // The limit applies to each string argument separately from the key: the result has 129
    // characters, and the closing bracket survives.
    GUX_SetError_REAL("<%s>", arg.c_str());
    EXPECT_EQ(std::string(GUX_GetError()), "<" + std::string(127, 's') + ">");

    /* Widths can make the text longer than the buffer: it is cut, and terminated inside it. */
    GUX_SetError_REAL("%900s%900s", "a", "b");
    std::string text = GUX_GetError();
    // Uncut, the text would have 1800 characters. Either 1022 or 1023 is accepted as the cut
    // length.
    EXPECT_GE(text.size(), 1022u);
    EXPECT_LE(text.size(), 1023u);
    // Padding to 900 puts 899 spaces before the 'a', so the start of the text is intact and only
    // its end was lost.
    EXPECT_EQ(text.substr(0, 899), std::string(899, ' '));
}

TEST(Error, Codes)
{
    const struct {
        // Held as int so that the table can include 7, a value without a message of its own, which
        // must fall back to the same text as GUX_LASTERROR.
        int code;
        const char *message;
    } cases[] = {
        {GUX_ENOMEM, "Out of memory"},
        {GUX_EFREAD, "Error reading from datastream"},
        {GUX_EFWRITE, "Error writing to datastream"},
        {GUX_EFSEEK, "Error seeking in datastream"},
        {GUX_UNSUPPORTED, "That operation is not supported"},
        {GUX_LASTERROR, "Unknown GUX error"},
        {7, "Unknown GUX error"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GUX_Error((GUX_errorcode)c.code), -1);
        EXPECT_STREQ(GUX_GetError(), c.message) << "code " << c.code;
    }
}

TEST(Error, GetErrorMsgBounds)
{
    GUX_SetError_REAL("abcdef");
    char small[4];
    // Four bytes hold three characters and the terminator. The same cut is checked for text that
    // comes from the key and for text that comes from an argument.
    EXPECT_STREQ(GUX_GetErrorMsg(small, sizeof(small)), "abc");
    GUX_SetError_REAL("%s", "abcdef");
    EXPECT_STREQ(GUX_GetErrorMsg(small, sizeof(small)), "abc");
    // The only byte must become the terminator; starting it as 'x' proves that it was written.
    char one[1] = {'x'};
    EXPECT_STREQ(GUX_GetErrorMsg(one, 1), "");
}

/* Each thread reads its own text from its own buffer, whatever the others do meanwhile. */
TEST(Error, RecordsAndBuffersArePerThread)
{
    GUX_SetError("main thread");
    const char *mine = GUX_GetError();
    const char *theirs = nullptr;
    std::string seen;
    std::thread other([&] {
        GUX_SetError("other thread");
        theirs = GUX_GetError();
        // Copied while the thread still runs. Afterwards theirs is only compared as an address,
        // since its buffer may be gone with the thread.
        seen = theirs;
    });
    other.join();
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(seen, "other thread");
    // Reads through the old pointer before GUX_GetError is called again, because that call could
    // rewrite the buffer and hide damage done by the other thread.
    EXPECT_STREQ(mine, "main thread");
    EXPECT_STREQ(GUX_GetError(), "main thread");
    EXPECT_NE(GUX_GetErrBuf(), GUX_GetGlobalErrBuf());
}

TEST(ErrorStress, SixtyFourFirstErrorsAtOnce)
{
    constexpr int kThreads = 64;
    // Static so that the lambda can use it without capturing, which it must not do to convert to a
    // thread function.
    static GUX_sem *start;
    start = GUX_CreateSemaphore(0);
    ASSERT_NE(start, nullptr);
    auto body = [](void *data) -> int {
        // Holds the threads until all of them exist, so that their first errors, and with them the
        // creation of their records, overlap as much as possible.
        GUX_SemWait(start);
        int n = (int)(intptr_t)data;
        GUX_SetError("thread %d", n);
        char expected[32];
        snprintf(expected, sizeof(expected), "thread %d", n);
        // Status 1 means that the thread fell back to the process-wide record, 2 that it read a
        // text other than its own.
        if (GUX_GetErrBuf() == GUX_GetGlobalErrBuf()) {
            return 1;
        }
        return std::string(GUX_GetError()) == expected ? 0 : 2;
    };
    GUX_Thread *threads[kThreads];
    for (int i = 0; i < kThreads; ++i) {
        threads[i] = GUX_CreateThread(body, "err", (void *)(intptr_t)i, nullptr, nullptr);
        ASSERT_NE(threads[i], nullptr);
    }
    for (int i = 0; i < kThreads; ++i) {
        GUX_SemPost(start);
    }
    for (int i = 0; i < kThreads; ++i) {
        // Starts at a value the body does not return, so a wait that stored nothing would fail the
        // check.
        int status = -1;
        GUX_WaitThread(threads[i], &status);
        EXPECT_EQ(status, 0) << "thread " << i;
    }
    GUX_DestroySemaphore(start);
}

/* With no memory a thread's record cannot be made: the failure is silent (no endless
   re-entry through the out-of-memory report) and the process-wide record serves. */
TEST(Error, BootstrapWithoutMemory)
{
    // Static for the same reason as failing below: the replacement functions are lambdas without
    // captures and can reach only static storage.
    static GUX_malloc_func real_malloc;
    static GUX_calloc_func real_calloc;
    static GUX_realloc_func real_realloc;
    static GUX_free_func real_free;
    GUX_GetMemoryFunctions(&real_malloc, &real_calloc, &real_realloc, &real_free);
    static std::atomic<bool> failing{false};
    auto body = [](void *) -> int {
        // Set inside the new thread and not before, because creating the thread needs memory
        // itself. The next line is this thread's first error, so its record has to be made while
        // every allocation fails.
        failing = true;
        int r = GUX_SetError("no memory here");
        bool global = GUX_GetErrBuf() == GUX_GetGlobalErrBuf();
        // std::string uses the C++ allocator and not the replaced functions, so the copy works
        // while failing is set.
        std::string text = GUX_GetError();
        // Must precede the clear, which otherwise would act without memory for a record of the
        // thread's own.
        failing = false;
        GUX_ClearError(); /* leave the shared record clean; this thread's own is made now */
        if (r != -1 || !global) {
            return 1;
        }
        return text == "no memory here" ? 0 : 2;
    };
    // The free function keeps working while the others fail, so blocks obtained earlier can still
    // be released.
    ASSERT_EQ(GUX_SetMemoryFunctions(
                  [](size_t size) -> void * { return failing ? nullptr : real_malloc(size); },
                  [](size_t n, size_t size) -> void * { return failing ? nullptr : real_calloc(n, size); },
                  [](void *mem, size_t size) -> void * { return failing ? nullptr : real_realloc(mem, size); },
                  [](void *mem) { real_free(mem); }),
              0);
    GUX_Thread *thread = GUX_CreateThread(body, "nomem", nullptr, nullptr, nullptr);
    ASSERT_NE(thread, nullptr);
    int status = -1;
    GUX_WaitThread(thread, &status);
    // Restored after the thread has ended, so the functions do not change underneath it.
    GUX_SetMemoryFunctions(real_malloc, real_calloc, real_realloc, real_free);
    EXPECT_EQ(status, 0);
}

TEST(Error, NewErrorsAreLoggedAtDebugPriority)
{
    struct Captured {
        int calls = 0;
        int category = -1;
        // Starts at a priority other than the expected DEBUG, so the later check cannot pass on
        // the default.
        GUX_LogPriority priority = GUX_LOG_PRIORITY_CRITICAL;
        std::string message;
    };
    static Captured captured;
    // The static outlives one run of the test, so a repeated run needs the count back at zero.
    captured = Captured{};
    GUX_LogOutputFunction old_fn;
    void *old_data;
    GUX_LogGetOutputFunction(&old_fn, &old_data);
    GUX_LogSetOutputFunction(
        [](void *, int category, GUX_LogPriority priority, const char *message) {
            ++captured.calls;
            captured.category = category;
            captured.priority = priority;
            captured.message = message;
        },
        nullptr);
    GUX_LogPriority old_priority = GUX_LogGetPriority(GUX_LOG_CATEGORY_ERROR);

    // DEBUG ranks below INFO, so the message is filtered out before it reaches the output
    // function.
    GUX_LogSetPriority(GUX_LOG_CATEGORY_ERROR, GUX_LOG_PRIORITY_INFO);
    GUX_SetError_REAL("quiet %d", 1);
    EXPECT_EQ(captured.calls, 0);

    GUX_LogSetPriority(GUX_LOG_CATEGORY_ERROR, GUX_LOG_PRIORITY_DEBUG);
    GUX_SetError_REAL("loud %d", 2);
    EXPECT_EQ(captured.calls, 1);
    EXPECT_EQ(captured.category, (int)GUX_LOG_CATEGORY_ERROR);
    EXPECT_EQ(captured.priority, GUX_LOG_PRIORITY_DEBUG);
    // The logger receives the finished text, not the key with its %d.
    EXPECT_EQ(captured.message, "loud 2");
    EXPECT_STREQ(GUX_GetError(), "loud 2");

    // Priority and output function are process-wide, so both are put back for the tests that
    // follow.
    GUX_LogSetPriority(GUX_LOG_CATEGORY_ERROR, old_priority);
    GUX_LogSetOutputFunction(old_fn, old_data);
}
