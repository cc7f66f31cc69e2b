/* test_init.cpp: subsystem reference counts, dependencies, start and stop orders, failing
   starts, GUX_Quit's reset of the global settings, and the version queries. */
#include "GUX.h"
#include "GUX_init_c.h"
#include "frame/test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/* Every start and stop, in order, as "+flag" and "-flag". */
std::vector<std::string> events;
// The one subsystem flag whose start HookInit refuses. SetUp puts it back to 0, which matches no
// subsystem, so starts go through unless a test sets it.
Uint32 fail_flag = 0;

// Takes the text from the library's own subsystem table, so the strings the tests expect, such as
// "+video", depend on the names there. A flag without an entry becomes "?", which makes an
// unexpected hook call show up in a comparison instead of reading through null.
std::string Name(Uint32 flag)
{
    const GUX_SubsystemEntry *entry = GUX_GetSubsystemEntry(flag);
    return entry ? entry->name : "?";
}

int HookInit(Uint32 flag)
{
    // A refused start returns before the push, so events holds the starts that were let through
    // and no trace of the refused one. The message ends up in GUX_GetError, where
    // FailingStartKeepsEarlierOnes reads it.
    if (flag == fail_flag) {
        return GUX_SetError("start of %s refused", Name(flag).c_str());
    }
    events.push_back("+" + Name(flag));
    return 0;
}

void HookQuit(Uint32 flag)
{
    events.push_back("-" + Name(flag));
}

class Init : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Video and audio start for real in these cases: on the drivers that need no system.
        TestSetEnv("GUX_VIDEODRIVER", "dummy");
        TestSetEnv("GUX_AUDIODRIVER", "dummy");
        // Stops whatever an earlier test left running before the hooks go in, so each test begins
        // with all counts at zero.
        GUX_Quit();
        // Static, because the library is handed the address and the table has to outlive SetUp.
        static const GUX_SubsystemTestHooks hooks = { HookInit, HookQuit };
        GUX_SetSubsystemTestHooks(&hooks);
        events.clear();
        fail_flag = 0;
    }
    void TearDown() override
    {
        // The stop comes before the hooks are removed, so subsystems started under the hooks are
        // also stopped under them. The driver variables are cleared last, when nothing runs on the
        // dummy drivers any more.
        GUX_Quit();
        GUX_SetSubsystemTestHooks(nullptr);
        TestSetEnv("GUX_VIDEODRIVER", nullptr);
        TestSetEnv("GUX_AUDIODRIVER", nullptr);
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(Init, ZeroStartsNothingAndClearsTheError)
{
    // Without an error set beforehand, the empty string below would not show that GUX_Init clears
    // it.
    GUX_SetError("stale");
    EXPECT_EQ(GUX_Init(0), 0);
    EXPECT_STREQ(GUX_GetError(), "");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(GUX_WasInit(0), 0u);
}

TEST_F(Init, DependenciesAndOrders)
{
    struct Case {
        Uint32 flags;
        // The full mask after the start, dependencies included: 0x4020 is the events bit 0x4000
        // plus the video bit 0x20, although the case asks for video alone.
        Uint32 was_init;
        Names starts;
        Names stops; /* by GUX_QuitSubSystem of the same flags */
    };
    // The stop order is a fixed order of its own, not the start order reversed: with everything
    // running, haptic starts after joystick and gamecontroller but also stops after them. Events
    // starts first and stops last in these cases, because others depend on it.
    const Case cases[] = {
        { GUX_INIT_VIDEO, 0x4020, { "+events", "+video" }, { "-video", "-events" } },
        { GUX_INIT_GAMECONTROLLER, 0x6200, { "+events", "+joystick", "+gamecontroller" },
          { "-gamecontroller", "-joystick", "-events" } },
        { GUX_INIT_EVERYTHING, GUX_INIT_EVERYTHING,
          { "+events", "+timer", "+video", "+audio", "+joystick", "+gamecontroller", "+haptic", "+sensor" },
          { "-sensor", "-gamecontroller", "-joystick", "-haptic", "-audio", "-video", "-timer", "-events" } },
        { GUX_INIT_AUDIO | 0x100000, GUX_INIT_AUDIO, { "+audio" }, { "-audio" } }, /* stray bits are ignored */
    };
    for (const Case &c : cases) {
        events.clear();
        ASSERT_EQ(GUX_Init(c.flags), 0) << GUX_GetError();
        EXPECT_EQ(GUX_WasInit(0), c.was_init);
        EXPECT_EQ(events, c.starts);
        events.clear();
        // The same flags as at the start are enough: stopping video also gives back the reference
        // it took on events, hence "-events" in the expected list.
        GUX_QuitSubSystem(c.flags);
        EXPECT_EQ(events, c.stops);
        EXPECT_EQ(GUX_WasInit(0), 0u);
    }
}

TEST_F(Init, CountsKeepSubsystemsRunning)
{
    ASSERT_EQ(GUX_InitSubSystem(GUX_INIT_AUDIO), 0);
    ASSERT_EQ(GUX_InitSubSystem(GUX_INIT_AUDIO), 0);
    // The count goes from 2 to 1, so audio keeps running and no "-audio" is recorded.
    GUX_QuitSubSystem(GUX_INIT_AUDIO);
    EXPECT_EQ(GUX_WasInit(GUX_INIT_AUDIO), GUX_INIT_AUDIO);
    EXPECT_EQ(events, (Names{ "+audio" }));

    /* Video holds a reference on events, and so does a direct start. */
    ASSERT_EQ(GUX_Init(GUX_INIT_EVENTS), 0);
    // Events now has two references, the direct one and video's. Stopping video drops one and the
    // direct one keeps events alive.
    ASSERT_EQ(GUX_Init(GUX_INIT_VIDEO), 0);
    GUX_QuitSubSystem(GUX_INIT_VIDEO);
    EXPECT_EQ(GUX_WasInit(GUX_INIT_EVENTS), GUX_INIT_EVENTS);

    events.clear();
    // Stops everything whatever the counts are, with events after audio.
    GUX_Quit();
    EXPECT_EQ(events, (Names{ "-audio", "-events" }));
    EXPECT_EQ(GUX_WasInit(0), 0u);

    /* Releasing what is not running changes nothing. */
    GUX_QuitSubSystem(GUX_INIT_EVERYTHING);
    // Still the two entries from GUX_Quit, so no count went below zero and no stop ran twice.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Init, CountersSaturate)
{
    // The count stops at 255, so the last 45 of the 300 starts leave no mark. That is why 255
    // stops, not 300, bring the sensor down: 254 leave a count of 1 and one more ends it.
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(GUX_InitSubSystem(GUX_INIT_SENSOR), 0);
    }
    EXPECT_EQ(GUX_GetSubsystemRefCount(GUX_INIT_SENSOR), 255);
    /* never started a second time (the sensor start takes its own events reference) */
    EXPECT_EQ(events, (Names{ "+sensor", "+events" }));
    for (int i = 0; i < 254; ++i) {
        GUX_QuitSubSystem(GUX_INIT_SENSOR);
    }
    EXPECT_EQ(events.size(), 2u);
    GUX_QuitSubSystem(GUX_INIT_SENSOR);
    EXPECT_EQ(events, (Names{ "+sensor", "+events", "-sensor", "-events" }));
}

TEST_F(Init, FailingStartKeepsEarlierOnes)
{
    fail_flag = GUX_INIT_AUDIO;
    // Starts run in a fixed order: events and video succeed, audio fails and the call returns at
    // once. What already started stays up and has to be stopped by the caller.
    EXPECT_EQ(GUX_Init(GUX_INIT_VIDEO | GUX_INIT_AUDIO | GUX_INIT_SENSOR), -1);
    EXPECT_STREQ(GUX_GetError(), "start of audio refused");
    EXPECT_EQ(events, (Names{ "+events", "+video" })); /* sensor is not tried */
    EXPECT_EQ(GUX_WasInit(0), GUX_INIT_EVENTS | GUX_INIT_VIDEO);
    EXPECT_EQ(GUX_GetSubsystemRefCount(GUX_INIT_AUDIO), 0);

    fail_flag = 0;
    // The refused start left the count at 0, so this retry makes it exactly 1.
    ASSERT_EQ(GUX_Init(GUX_INIT_AUDIO), 0);
    EXPECT_EQ(GUX_GetSubsystemRefCount(GUX_INIT_AUDIO), 1);
}

TEST_F(Init, QuitResetsHintsAndLogPriorities)
{
    struct Counter {
        static void GUXCALL Count(void *userdata, const char *, const char *, const char *) { ++*static_cast<int *>(userdata); }
    };
    int calls = 0;
    GUX_SetHint("GUX_TEST_INIT_HINT", "1");
    // The hint already has a value, and adding the callback reports it at once, so calls is 1 from
    // here on.
    GUX_AddHintCallback("GUX_TEST_INIT_HINT", Counter::Count, &calls);
    GUX_LogSetPriority(GUX_LOG_CATEGORY_VIDEO, GUX_LOG_PRIORITY_VERBOSE);
    GUX_LogSetAllPriority(GUX_LOG_PRIORITY_ERROR);

    GUX_Quit();
    EXPECT_EQ(GUX_GetHint("GUX_TEST_INIT_HINT"), nullptr);
    // If GUX_Quit had kept the callback, this change would raise calls to 2.
    GUX_SetHint("GUX_TEST_INIT_HINT", "2");
    EXPECT_EQ(calls, 1); /* only the immediate call */
    // Both the priority set for video alone and the one set for all categories are gone; these
    // three are the defaults.
    EXPECT_EQ(GUX_LogGetPriority(GUX_LOG_CATEGORY_VIDEO), GUX_LOG_PRIORITY_CRITICAL);
    EXPECT_EQ(GUX_LogGetPriority(GUX_LOG_CATEGORY_APPLICATION), GUX_LOG_PRIORITY_INFO);
    EXPECT_EQ(GUX_LogGetPriority(GUX_LOG_CATEGORY_ASSERT), GUX_LOG_PRIORITY_WARN);

    /* And the library starts again afterwards. */
    ASSERT_EQ(GUX_Init(GUX_INIT_VIDEO), 0);
    EXPECT_EQ(GUX_WasInit(0), 0x4020u);
}

TEST(Version, Queries)
{
    // Starts at zero so that 2.0.9 can only come from the call.
    GUX_version v = { 0, 0, 0 };
    GUX_GetVersion(&v);
    EXPECT_EQ(v.major, 2);
    EXPECT_EQ(v.minor, 0);
    EXPECT_EQ(v.patch, 9);
    GUX_GetVersion(nullptr);
    EXPECT_STREQ(GUX_GetRevision(), "hg-12373:8feb5da6f2fb");
    EXPECT_EQ(GUX_GetRevisionNumber(), 12373);
    // Ties this test to a Windows build; elsewhere the expected platform name has to change.
    EXPECT_STREQ(GUX_GetPlatform(), "Windows");
    EXPECT_EQ(GUX_IsTablet(), GUX_FALSE);
}
