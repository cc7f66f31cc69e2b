// sysfs_power_test.cpp: the host's power record read from fake power_supply folders.
#include <gtest/gtest.h>

#include "GUX.h"
#include "power/posix/GUX_syspower_posix.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// Builds a temporary folder shaped like the kernel's power_supply tree, reads it with
// GUX_ReadPowerSupplies and maps the record to a state, seconds and percent. SetUp creates the
// root folder, Supply adds one subfolder per device, Read runs both steps, and TearDown deletes
// the tree.
class SysfsPowerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters with the name it chose.
        char pattern[] = "/tmp/gux_power_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + root_ + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    /* attrs: "name=value" pairs, each written as a file with a trailing newline. */
    void Supply(const char *name, std::initializer_list<const char *> attrs)
    {
        std::string dir = root_ + "/" + name;
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        for (const char *attr : attrs) {
            std::string a = attr;
            // Splits at the first equals sign, so a value may hold spaces, as in "Not charging".
            size_t eq = a.find('=');
            FILE *f = fopen((dir + "/" + a.substr(0, eq)).c_str(), "w");
            ASSERT_NE(f, nullptr);
            fprintf(f, "%s\n", a.substr(eq + 1).c_str());
            fclose(f);
        }
    }
    GUX_PowerState Read(int *secs, int *pct)
    {
        GUX_PowerRecord record;
        bool ok = GUX_ReadPowerSupplies(root_.c_str(), &record);
        // A failed read is passed on as a null record.
        return GUX_PowerStateFromRecord(ok ? &record : nullptr, secs, pct);
    }
    std::string root_;
};

TEST_F(SysfsPowerTest, NoSuppliesMeansNoBattery)
{
    int secs, pct;
    EXPECT_EQ(Read(&secs, &pct), GUX_POWERSTATE_NO_BATTERY);
    EXPECT_EQ(secs, -1);
    EXPECT_EQ(pct, -1);
    Supply("AC", { "type=Mains", "online=1" });
    // Neither this device-scoped battery nor the absent one below counts as a battery of the host,
    // so the answer stays the same.
    Supply("hidpp_battery_0", { "type=Battery", "scope=Device", "status=Discharging", "capacity=20" });
    Supply("BAT1", { "type=Battery", "present=0", "status=Unknown" });
    EXPECT_EQ(Read(&secs, &pct), GUX_POWERSTATE_NO_BATTERY);
}

TEST_F(SysfsPowerTest, MissingFolderIsUnknown)
{
    GUX_PowerRecord record;
    EXPECT_FALSE(GUX_ReadPowerSupplies((root_ + "/absent").c_str(), &record));
}

TEST_F(SysfsPowerTest, BatteryStates)
{
    struct Case {
        const char *what;
        bool mains_online;
        const char *status;
        const char *extra1, *extra2;
        GUX_PowerState state;
        int secs, pct;
    };
    // Remaining time is content divided by drain, in hours: 30000000 / 10000000 is 3 h or 10800 s,
    // and 2000000 / 4000000 is half an hour or 1800 s. A drain of 0 gives no estimate, hence -1.
    // The driver's 999 seconds are ignored while charging, and a capacity of 101 is reported as
    // 100.
    const Case cases[] = {
        { "full on mains", true, "status=Full", "capacity=100", "type=Battery", GUX_POWERSTATE_CHARGED, -1, 100 },
        { "not charging on mains", false, "status=Not charging", "capacity=80", "type=Battery", GUX_POWERSTATE_CHARGED, -1, 80 },
        { "charging", true, "status=Charging", "capacity=42", "time_to_empty_now=999", GUX_POWERSTATE_CHARGING, -1, 42 },
        { "discharging, energy pair", false, "status=Discharging", "energy_now=30000000", "power_now=10000000", GUX_POWERSTATE_ON_BATTERY, 10800, -1 },
        { "discharging, charge pair", false, "status=Discharging", "charge_now=2000000", "current_now=4000000", GUX_POWERSTATE_ON_BATTERY, 1800, -1 },
        { "discharging, driver's own estimate", false, "status=Discharging", "time_to_empty_now=600", "capacity=101", GUX_POWERSTATE_ON_BATTERY, 600, 100 },
        { "discharging, no drain reported", false, "status=Discharging", "energy_now=30000000", "power_now=0", GUX_POWERSTATE_ON_BATTERY, -1, -1 },
    };
    for (const Case &k : cases) {
        // Each row needs an empty root, since mkdir in Supply fails on a folder left by the row
        // before. The fixture's own SetUp and TearDown still pair up around the loop.
        TearDown();
        SetUp();
        if (k.mains_online) {
            Supply("AC", { "type=Mains", "online=1" });
        } else {
            Supply("AC", { "type=Mains", "online=0" });
        }
        // Where extra2 repeats the type, the same file is simply written again.
        Supply("BAT0", { "type=Battery", k.status, k.extra1, k.extra2 });
        int secs = 0, pct = 0;
        EXPECT_EQ(Read(&secs, &pct), k.state) << k.what;
        EXPECT_EQ(secs, k.secs) << k.what;
        EXPECT_EQ(pct, k.pct) << k.what;
    }
}

} // namespace
