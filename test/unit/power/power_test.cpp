// power_test.cpp: the mapping from the system's power record to the reported state.
#include <gtest/gtest.h>

#include "GUX.h"
#include "power/GUX_syspower.h"

namespace {

// Feeds hand-made power records to GUX_PowerStateFromRecord and checks the state, seconds and
// percent it derives, including a null record. A last test asks the running machine through
// GUX_GetPowerInfo, where only ranges and consistency can be checked.
TEST(PowerTest, RecordMapsToStateTimeAndPercent)
{
    constexpr Uint32 kUnknown = GUX_POWER_TIME_UNKNOWN;
    struct Case {
        const char *what;
        GUX_PowerRecord record;
        GUX_PowerState state;
        int secs, pct;
    };
    // An unknown or missing battery overrides the other fields: 128 | 8 is still no battery, and
    // its 50 percent and 600 seconds come out as -1. Percentages of 101 and 254 are cut to 100,
    // while 255 means unknown and gives -1. A time of 0x80000000 does not fit an int and is cut to
    // 0x7FFFFFFF.
    const Case cases[] = {
        { "battery state unknown", { 1, 255, 80, 600 }, GUX_POWERSTATE_UNKNOWN, -1, -1 },
        { "desktop without battery", { 1, 128, 255, kUnknown }, GUX_POWERSTATE_NO_BATTERY, -1, -1 },
        { "no battery wins over charging", { 1, 128 | 8, 50, 600 }, GUX_POWERSTATE_NO_BATTERY, -1, -1 },
        { "charging", { 1, 8 | 1, 40, kUnknown }, GUX_POWERSTATE_CHARGING, -1, 40 },
        { "charging while the line status is unknown", { 255, 8, 40, kUnknown }, GUX_POWERSTATE_CHARGING, -1, 40 },
        { "full on mains, not charging", { 1, 1, 100, kUnknown }, GUX_POWERSTATE_CHARGED, -1, 100 },
        { "on battery", { 0, 2, 57, 3600 }, GUX_POWERSTATE_ON_BATTERY, 3600, 57 },
        { "line status unknown", { 255, 0, 57, 3600 }, GUX_POWERSTATE_ON_BATTERY, 3600, 57 },
        { "101 percent", { 0, 0, 101, 60 }, GUX_POWERSTATE_ON_BATTERY, 60, 100 },
        { "254 percent", { 0, 0, 254, 60 }, GUX_POWERSTATE_ON_BATTERY, 60, 100 },
        { "percent unknown", { 0, 4, 255, 60 }, GUX_POWERSTATE_ON_BATTERY, 60, -1 },
        { "empty battery", { 0, 4, 0, 0 }, GUX_POWERSTATE_ON_BATTERY, 0, 0 },
        { "time past INT_MAX", { 0, 0, 50, 0x80000000u }, GUX_POWERSTATE_ON_BATTERY, 0x7FFFFFFF, 50 },
    };
    for (const Case &k : cases) {
        // 1234 is no expected result, so an output left unwritten fails the row.
        int secs = 1234, pct = 1234;
        EXPECT_EQ(GUX_PowerStateFromRecord(&k.record, &secs, &pct), k.state) << k.what;
        EXPECT_EQ(secs, k.secs) << k.what;
        EXPECT_EQ(pct, k.pct) << k.what;
        // Both outputs are optional, and leaving them out must not change the state.
        EXPECT_EQ(GUX_PowerStateFromRecord(&k.record, nullptr, nullptr), k.state) << k.what;
    }
}

TEST(PowerTest, FailedSystemCallIsUnknown)
{
    int secs = 5, pct = 5;
    EXPECT_EQ(GUX_PowerStateFromRecord(nullptr, &secs, &pct), GUX_POWERSTATE_UNKNOWN);
    EXPECT_EQ(secs, -1);
    EXPECT_EQ(pct, -1);
}

TEST(PowerTest, ThisMachineGivesAConsistentAnswer)
{
    int secs = 5, pct = 5;
    GUX_PowerState state = GUX_GetPowerInfo(&secs, &pct);
    // Relies on the enum order, with UNKNOWN lowest and CHARGED highest.
    EXPECT_GE(int(state), int(GUX_POWERSTATE_UNKNOWN));
    EXPECT_LE(int(state), int(GUX_POWERSTATE_CHARGED));
    if (state == GUX_POWERSTATE_UNKNOWN || state == GUX_POWERSTATE_NO_BATTERY) {
        EXPECT_EQ(secs, -1);
        EXPECT_EQ(pct, -1);
    }
    EXPECT_TRUE(pct >= -1 && pct <= 100) << pct;
    EXPECT_GE(secs, -1);
    EXPECT_EQ(GUX_GetPowerInfo(nullptr, nullptr), state);
}

} // namespace
