/* test_hints.cpp: the hint store: priorities against the environment, booleans, watches and
   their immediate call, callbacks that change the store while they run, the per-name copy
   of environment values, and clearing. */
#include "GUX.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// The hint store is shared by the whole process, so each test starts and ends with it empty. The
// clearing afterwards also drops watches whose userdata points to locals of the finished test
// body; that works because clearing calls no watch.
class Hints : public ::testing::Test {
protected:
    void SetUp() override { GUX_ClearHints(); }
    void TearDown() override { GUX_ClearHints(); }
};

/* Records every call of a watch. */
struct Calls {
    // The strings store a null as empty text, so the two flags keep the difference.
    struct Call {
        std::string name;
        bool old_null, new_null;
        std::string old_value, new_value;
    };
    std::vector<Call> calls;
    // The text is copied, so a record stays valid however long the caller keeps its strings. The
    // Calls object passed as userdata must live as long as its watch can be called.
    static void GUXCALL Record(void *userdata, const char *name, const char *oldValue, const char *newValue)
    {
        static_cast<Calls *>(userdata)->calls.push_back(
            { name, oldValue == nullptr, newValue == nullptr, oldValue ? oldValue : "", newValue ? newValue : "" });
    }
};

constexpr const char *kName = "GUX_TEST_HINT";

} // namespace

// Without the variable an ordinary set succeeds. Once the environment supplies a value, the same
// set returns false and leaves that value visible, and only the override priority gets past it.
TEST_F(Hints, EnvironmentBlocksAllButOverride)
{
    EXPECT_TRUE(GUX_SetHint(GUX_HINT_RENDER_DRIVER, "software"));
    EXPECT_STREQ(GUX_GetHint(GUX_HINT_RENDER_DRIVER), "software");
    GUX_ClearHints();

    ScopedEnv env(GUX_HINT_RENDER_DRIVER, "direct3d");
    EXPECT_FALSE(GUX_SetHint(GUX_HINT_RENDER_DRIVER, "software"));
    EXPECT_STREQ(GUX_GetHint(GUX_HINT_RENDER_DRIVER), "direct3d");
    EXPECT_TRUE(GUX_SetHintWithPriority(GUX_HINT_RENDER_DRIVER, "software", GUX_HINT_OVERRIDE));
    EXPECT_STREQ(GUX_GetHint(GUX_HINT_RENDER_DRIVER), "software");
}

// A set with a null value must also leave nothing behind, which the lookup of the same name
// confirms.
TEST_F(Hints, NullArgumentsAndUnknownNames)
{
    EXPECT_FALSE(GUX_SetHint(nullptr, "1"));
    EXPECT_FALSE(GUX_SetHint(kName, nullptr));
    EXPECT_EQ(GUX_GetHint(kName), nullptr);
    EXPECT_EQ(GUX_GetHint(nullptr), nullptr);
}

TEST_F(Hints, PriorityOrder)
{
    ASSERT_TRUE(GUX_SetHintWithPriority(kName, "a", GUX_HINT_OVERRIDE));
    EXPECT_FALSE(GUX_SetHintWithPriority(kName, "b", GUX_HINT_NORMAL));
    EXPECT_STREQ(GUX_GetHint(kName), "a");

    /* The same value again only stores the priority, and calls no watch. */
    GUX_ClearHints();
    Calls calls;
    ASSERT_TRUE(GUX_SetHintWithPriority(kName, "a", GUX_HINT_NORMAL));
    GUX_AddHintCallback(kName, Calls::Record, &calls);
    // Registering the watch calls it at once, so that call is dropped before counting.
    calls.calls.clear();
    EXPECT_TRUE(GUX_SetHintWithPriority(kName, "a", GUX_HINT_OVERRIDE));
    EXPECT_TRUE(calls.calls.empty());
    // "b" comes at the priority "a" was first stored with, so its refusal shows that the override
    // priority was kept although the value did not change.
    EXPECT_FALSE(GUX_SetHintWithPriority(kName, "b", GUX_HINT_NORMAL));
}

// An unset or empty value gives the default. A value starting with '0' or spelling "false" in
// either case is false, so "0x10" is false too. Other text counts as true, even "off" and "no".
TEST_F(Hints, Boolean)
{
    struct Case {
        const char *value;
        GUX_bool default_value;
        GUX_bool expected;
    };
    const Case cases[] = {
        { nullptr, GUX_TRUE, GUX_TRUE }, { nullptr, GUX_FALSE, GUX_FALSE },
        { "", GUX_TRUE, GUX_TRUE },      { "", GUX_FALSE, GUX_FALSE },
        { "0", GUX_TRUE, GUX_FALSE },    { "0x10", GUX_TRUE, GUX_FALSE },
        { "FALSE", GUX_TRUE, GUX_FALSE }, { "false", GUX_TRUE, GUX_FALSE },
        { "1", GUX_FALSE, GUX_TRUE },    { "yes", GUX_FALSE, GUX_TRUE },
        { "off", GUX_FALSE, GUX_TRUE },  { "no", GUX_FALSE, GUX_TRUE },
    };
    for (const Case &c : cases) {
        GUX_ClearHints();
        if (c.value) {
            ASSERT_TRUE(GUX_SetHint(kName, c.value));
        }
        EXPECT_EQ(GUX_GetHintBoolean(kName, c.default_value), c.expected) << (c.value ? c.value : "(unset)");
    }
}

// Adding a watch must not make the name look as if it had a value, so the lookup still gives null
// afterwards.
TEST_F(Hints, WatchOnUnsetNameIsCalledAtOnceWithNulls)
{
    Calls calls;
    GUX_AddHintCallback(kName, Calls::Record, &calls);
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_TRUE(calls.calls[0].old_null);
    EXPECT_TRUE(calls.calls[0].new_null);
    EXPECT_EQ(GUX_GetHint(kName), nullptr);
    /* The record made for the watch is a default-priority one: any set wins. */
    EXPECT_TRUE(GUX_SetHintWithPriority(kName, "x", GUX_HINT_DEFAULT));
}

// A watch is identified by name, callback and userdata together. Adding the same one twice still
// gives one call per change, and a single deletion is enough to silence it.
TEST_F(Hints, SamePairIsWatchedOnce)
{
    Calls calls;
    GUX_AddHintCallback(kName, Calls::Record, &calls);
    GUX_AddHintCallback(kName, Calls::Record, &calls);
    EXPECT_EQ(calls.calls.size(), 2u); /* the immediate call both times */
    calls.calls.clear();
    GUX_SetHint(kName, "v");
    EXPECT_EQ(calls.calls.size(), 1u);
    GUX_DelHintCallback(kName, Calls::Record, &calls);
    GUX_SetHint(kName, "w");
    EXPECT_EQ(calls.calls.size(), 1u);
}

TEST_F(Hints, WatchesHearOldAndNewNewestFirst)
{
    Calls first, second;
    GUX_SetHint(kName, "old");
    GUX_AddHintCallback(kName, Calls::Record, &first);
    GUX_AddHintCallback(kName, Calls::Record, &second);
    first.calls.clear();
    second.calls.clear();

    // The vector is static because a member function of a local class can't use the automatic
    // variables around it. It is emptied first, since it keeps its contents if the test is
    // repeated in the same process.
    static std::vector<Calls *> order;
    order.clear();
    struct Spy {
        static void GUXCALL Note(void *userdata, const char *, const char *, const char *)
        {
            order.push_back(static_cast<Calls *>(userdata));
        }
    };
    // Each object now has two watches, one for Record and one for Note. They are separate because
    // the callbacks differ, even though the userdata is the same.
    GUX_AddHintCallback(kName, Spy::Note, &first);
    GUX_AddHintCallback(kName, Spy::Note, &second);
    order.clear();

    ASSERT_TRUE(GUX_SetHint(kName, "new"));
    ASSERT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(first.calls[0].old_value, "old");
    EXPECT_EQ(first.calls[0].new_value, "new");
    // Only Note writes to this vector, so the four watches leave two entries, with the one added
    // last in front.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], &second);
    EXPECT_EQ(order[1], &first);
}

/* Callbacks that change the store while they run: deleting their own or another watch,
   setting their own hint again, clearing everything. Freed memory would show under ASan. */
namespace {

struct Reentrant {
    int calls = 0;
    std::string last_old, last_new;
    void (*action)(Reentrant *self, const char *oldValue, const char *newValue) = nullptr;
    Reentrant *other = nullptr;
    std::string old_after; /* the old value as read after the action */

    static void GUXCALL Callback(void *userdata, const char *name, const char *oldValue, const char *newValue)
    {
        Reentrant *self = static_cast<Reentrant *>(userdata);
        // The count and both values are stored before the action runs. If the action causes a
        // nested call, that call's values stay in last_old and last_new, because the outer call
        // does not write them again.
        ++self->calls;
        self->last_old = oldValue ? oldValue : "";
        self->last_new = newValue ? newValue : "";
        if (self->action) {
            self->action(self, oldValue, newValue);
            // Reading oldValue again after the action checks that the store kept the string alive
            // although the action changed it.
            self->old_after = oldValue ? oldValue : "";
        }
    }
};

} // namespace

TEST_F(Hints, CallbackDeletesItsOwnAndAnotherWatch)
{
    Reentrant last, middle, first; /* called first, middle, last: newest first */
    GUX_AddHintCallback(kName, Reentrant::Callback, &last);
    GUX_AddHintCallback(kName, Reentrant::Callback, &middle);
    GUX_AddHintCallback(kName, Reentrant::Callback, &first);
    // The action is set after registration, so the immediate calls do nothing but count. Deleting
    // needs the same callback and userdata as adding, which is why self and other are passed as
    // they are.
    first.action = [](Reentrant *self, const char *, const char *) {
        GUX_DelHintCallback(kName, Reentrant::Callback, self);
        GUX_DelHintCallback(kName, Reentrant::Callback, self->other);
    };
    first.other = &middle;

    ASSERT_TRUE(GUX_SetHint(kName, "1"));
    EXPECT_EQ(first.calls, 2);  /* immediate + this change */
    EXPECT_EQ(middle.calls, 1); /* removed before its turn */
    EXPECT_EQ(last.calls, 2);

    // Only the last watch is left, and its third call is this change after the immediate one and
    // the first change.
    ASSERT_TRUE(GUX_SetHint(kName, "2"));
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(middle.calls, 1);
    EXPECT_EQ(last.calls, 3);
}

// Setting "outer" calls the setter first, which sets "inner" from within its call. That nested
// change reaches both watches. Once it returns, the outer round must not go on to give later the
// outdated "outer", or its last_new would end with the wrong value.
TEST_F(Hints, CallbackSetsItsOwnHintAgain)
{
    Reentrant later, setter; /* setter runs first */
    GUX_SetHint(kName, "start");
    GUX_AddHintCallback(kName, Reentrant::Callback, &later);
    GUX_AddHintCallback(kName, Reentrant::Callback, &setter);
    setter.action = [](Reentrant *self, const char *, const char *newValue) {
        // The nested call brings "inner", so this test ends the recursion after one level.
        if (std::string(newValue) == "outer") {
            GUX_SetHint(kName, "inner");
        }
    };

    EXPECT_TRUE(GUX_SetHint(kName, "outer"));
    /* The later change wins, and every watch heard of it last. */
    EXPECT_STREQ(GUX_GetHint(kName), "inner");
    EXPECT_EQ(setter.last_new, "inner");
    EXPECT_EQ(later.last_new, "inner");
    /* The value handed to the setter stayed readable after its own change. */
    EXPECT_EQ(setter.old_after, "start");
}

// Unlike in the other tests, the action is in place before the watch is added, so it runs within
// GUX_AddHintCallback itself. A further call caused by the set would bring "after" as the new
// value and fail the condition, so it can't loop.
TEST_F(Hints, ImmediateCallMaySetTheHint)
{
    Reentrant watcher;
    GUX_SetHint(kName, "before");
    watcher.action = [](Reentrant *, const char *oldValue, const char *newValue) {
        /* Only in the immediate call, which hands the current value as both. */
        if (oldValue && newValue && std::string(oldValue) == "before" && std::string(newValue) == "before") {
            GUX_SetHint(kName, "after");
        }
    };
    GUX_AddHintCallback(kName, Reentrant::Callback, &watcher);
    EXPECT_EQ(watcher.old_after, "before");
    EXPECT_STREQ(GUX_GetHint(kName), "after");
}

// The clearer is added last and therefore runs first, while the change to "x" is still being
// announced. The store must stop the round there, and the value that started it must be gone too.
TEST_F(Hints, CallbackClearsAllHints)
{
    Reentrant later, clearer;
    GUX_AddHintCallback(kName, Reentrant::Callback, &later);
    GUX_AddHintCallback(kName, Reentrant::Callback, &clearer);
    clearer.action = [](Reentrant *, const char *, const char *) { GUX_ClearHints(); };
    GUX_SetHint(kName, "x");
    EXPECT_EQ(later.calls, 1); /* only the immediate call: the store was cleared first */
    EXPECT_EQ(GUX_GetHint(kName), nullptr);
}

TEST_F(Hints, EnvironmentValueOutlivesOtherLookups)
{
    ScopedEnv a("GUX_TEST_HINT_ENV_A", "alpha");
    ScopedEnv b("GUX_TEST_HINT_ENV_B", "beta");
    const char *value = GUX_GetHint("GUX_TEST_HINT_ENV_A");
    ASSERT_STREQ(value, "alpha");
    /* Other lookups through the environment buffer leave our pointer alone. */
    EXPECT_STREQ(GUX_getenv("GUX_TEST_HINT_ENV_B"), "beta");
    EXPECT_STREQ(GUX_GetHint("GUX_TEST_HINT_ENV_B"), "beta");
    EXPECT_STREQ(value, "alpha");
    // EXPECT_EQ on two char pointers compares addresses and not text, so this asks for the very
    // same copy.
    EXPECT_EQ(GUX_GetHint("GUX_TEST_HINT_ENV_A"), value); /* unchanged value, same copy */

    // The test stops using the earlier pointer here. It relies on that copy only while the
    // variable keeps its value.
    TestSetEnv("GUX_TEST_HINT_ENV_A", "gamma");
    EXPECT_STREQ(GUX_GetHint("GUX_TEST_HINT_ENV_A"), "gamma");
}

// Eight threads look up two variables while this thread keeps changing a third name in the store.
// The two values differ in length and letters, so a result mixed up between names counts as wrong.
TEST_F(Hints, EnvironmentLookupsFromManyThreads)
{
    ScopedEnv a("GUX_TEST_HINT_ENV_A", "alpha");
    ScopedEnv b("GUX_TEST_HINT_ENV_B", "beta-beta-beta");
    std::atomic<int> wrong{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The index is captured by value because the loop variable changes while the threads run.
        // The counter is captured by reference and outlives them, since they are joined below.
        threads.emplace_back([&wrong, t] {
            const char *name = (t & 1) ? "GUX_TEST_HINT_ENV_A" : "GUX_TEST_HINT_ENV_B";
            const char *expected = (t & 1) ? "alpha" : "beta-beta-beta";
            for (int i = 0; i < 2000; ++i) {
                const char *value = GUX_GetHint(name);
                if (!value || std::string(value) != expected) {
                    ++wrong;
                }
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        // The value alternates because setting the same one again would change only the priority.
        GUX_SetHint(kName, (i & 1) ? "odd" : "even");
    }
    // The joins must come before the end of the scope, where the two ScopedEnv objects change the
    // environment that the threads read.
    for (std::thread &t : threads) {
        t.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

// The count stays at 1, the immediate call, both after the clearing and after the new value "y".
// So the clearing is silent and the watch is really gone.
TEST_F(Hints, ClearRemovesValuesAndWatchesWithoutCalls)
{
    Calls calls;
    GUX_SetHint(kName, "x");
    GUX_AddHintCallback(kName, Calls::Record, &calls);
    GUX_ClearHints();
    EXPECT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(GUX_GetHint(kName), nullptr);
    GUX_SetHint(kName, "y");
    EXPECT_EQ(calls.calls.size(), 1u);

    // Clearing empties only the store. The variable stays set and supplies the value again at the
    // next lookup.
    ScopedEnv env(kName, "from-env");
    GUX_ClearHints();
    EXPECT_STREQ(GUX_GetHint(kName), "from-env");
}

// Refusal is seen through the error text. The null userdata is harmless as long as nothing is
// registered, but Record would dereference it if it were ever called.
TEST_F(Hints, WatchArgumentsAreChecked)
{
    GUX_ClearError();
    GUX_AddHintCallback(nullptr, Calls::Record, nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'name' is invalid");
    GUX_AddHintCallback("", Calls::Record, nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'name' is invalid");
    GUX_AddHintCallback(kName, nullptr, nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'callback' is invalid");
}
