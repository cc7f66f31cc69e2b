/* sensor_test.cpp: the sensor core over the dummy driver and over a scripted driver: index
   checks, shared opens, readings and their events, the update pass with closes deferred to
   its end, the pump's use of the pass, and start and stop. */
#include "GUX.h"
#include "sensor/GUX_sensor_c.h"
#include "sensor/GUX_syssensor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

/* A driver with two sensors whose readings the test sets. */
struct Device {
    // May be null: SetUp gives the second device no name, and such a device must still open, with
    // GUX_SensorGetName returning null for it.
    const char *name;
    GUX_SensorType type;
    int non_portable_type;
    // The id by which opens are shared and sensors are looked up. SetUp uses 100 and 101 for the
    // devices at index 0 and 1, so a mix-up of id and index fails a lookup.
    GUX_SensorID instance_id;
    // When set, FakeOpen reports an error and leaves the open count alone.
    bool fails_to_open;
};

// State shared between a test and the driver callbacks, renewed for each fixture test. Only the
// counters are atomic; the other fields must be set while no other thread can be inside the
// driver.
struct Script {
    Device devices[2];
    // A negative value makes FakeInit fail; anything else lets the start succeed.
    int init_result = 0;
    // Stays in force for later updates until the test changes it. While empty, FakeUpdate reports
    // nothing, so neither data nor events arise.
    std::vector<float> reading; /* what the next Update reports */
    /* Counted on whichever thread the driver runs. */
    std::atomic<int> opens{ 0 }, updates{ 0 }, closes{ 0 }, detects{ 0 }, quits{ 0 };
    // A one-shot request: FakeUpdate clears it before closing, so the sensor gives up one
    // reference only.
    GUX_Sensor *close_during_update = nullptr;
    bool update_again_during_update = false;
};

// The callbacks take no user pointer, so they reach the script through this global. It outlives
// TearDown's stop, which still calls FakeClose and FakeQuit.
std::unique_ptr<Script> script_storage;

// Needs SetUp to have run. The SensorDummy tests install no fake driver and so never get here.
Script &script()
{
    return *script_storage;
}

int FakeInit(void) { return script().init_result < 0 ? GUX_SetError("no sensor service") : 0; }
int FakeGetCount(void) { return 2; }
void FakeDetect(void) { ++script().detects; }
const char *FakeName(int i) { return script().devices[i].name; }
GUX_SensorType FakeType(int i) { return script().devices[i].type; }
int FakeNonPortableType(int i) { return script().devices[i].non_portable_type; }
GUX_SensorID FakeInstanceID(int i) { return script().devices[i].instance_id; }
int FakeOpen(GUX_Sensor *, int i)
{
    if (script().devices[i].fails_to_open) {
        return GUX_SetError("device %d is busy", i);
    }
    // Only successful opens are counted, which lets a test compare opens with closes directly.
    ++script().opens;
    return 0;
}
// Reports the reading first, then plays the requested misuse from inside the pass: closing the
// sensor being updated, and starting another pass.
void FakeUpdate(GUX_Sensor *sensor)
{
    ++script().updates;
    if (!script().reading.empty()) {
        GUX_PrivateSensorUpdate(sensor, script().reading.data(), (int)script().reading.size());
    }
    if (script().close_during_update == sensor) {
        // Cleared before the close, so a later update of the same sensor does not close it again.
        script().close_during_update = nullptr;
        GUX_SensorClose(sensor);
        // The last reference is gone, yet the sensor must stay listed and its memory valid until
        // the pass ends; reading instance_id here relies on that.
        EXPECT_EQ(GUX_SensorFromInstanceID(sensor->instance_id), sensor) << "closed in the middle of a pass";
    }
    if (script().update_again_during_update) {
        // Cleared first, so that if the inner pass did run, its FakeUpdate calls would not recurse
        // without end.
        script().update_again_during_update = false;
        // Taken after this call has counted itself, so any increase comes from the inner pass.
        const int before = script().updates;
        GUX_SensorUpdate();
        EXPECT_EQ(script().updates, before) << "a second pass ran inside the first";
    }
}
void FakeClose(GUX_Sensor *) { ++script().closes; }
void FakeQuit(void) { ++script().quits; }

// The initialisers are positional: their order must follow the members of GUX_SensorDriver.
GUX_SensorDriver fake_driver = {
    FakeInit, FakeGetCount, FakeDetect, FakeName, FakeType, FakeNonPortableType, FakeInstanceID,
    FakeOpen, FakeUpdate, FakeClose, FakeQuit,
};

// Empties the queue of sensor events, oldest first, and leaves other event types queued, because
// both ends of the type range are GUX_SENSORUPDATE. A second call therefore returns only what was
// posted since the first.
std::vector<GUX_SensorEvent> TakeSensorEvents()
{
    std::vector<GUX_SensorEvent> events;
    GUX_Event event;
    while (GUX_PeepEvents(&event, 1, GUX_GETEVENT, GUX_SENSORUPDATE, GUX_SENSORUPDATE) == 1) {
        events.push_back(event.sensor);
    }
    return events;
}

class Sensor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script must exist before the start below, which already calls into the driver.
        script_storage = std::make_unique<Script>();
        script().devices[0] = { "Accelerometer", GUX_SENSOR_ACCEL, 7, 100, false };
        script().devices[1] = { nullptr, GUX_SENSOR_GYRO, 8, 101, false };
        // Installed before GUX_SensorInit so that the start runs on the fake driver.
        GUX_SetSensorDriverForTesting(&fake_driver);
        ASSERT_EQ(GUX_SensorInit(), 0) << GUX_GetError();
        // Drops sensor events left in the queue, so tests can count exactly their own.
        GUX_FlushEvent(GUX_SENSORUPDATE);
    }
    void TearDown() override
    {
        // Stops while the fake driver is still installed, so sensors a test left open are closed
        // through it. Some tests have already stopped the subsystem, so a repeated stop has to be
        // harmless.
        GUX_SensorQuit();
        GUX_SetSensorDriverForTesting(nullptr);
        GUX_Quit();
    }
};

} // namespace

TEST(SensorDummy, ListsNoSensors)
{
    ASSERT_EQ(GUX_SensorInit(), 0) << GUX_GetError();
    EXPECT_EQ(GUX_NumSensors(), 0);
    // With a count of zero, index 0 is as far out of range as -1 and 1.
    for (int index : { -1, 0, 1 }) {
        // Clearing the error before a call proves that the message comes from that call and not
        // from an earlier one.
        GUX_ClearError();
        EXPECT_EQ(GUX_SensorGetDeviceName(index), nullptr);
        EXPECT_STREQ(GUX_GetError(), "There are 0 sensors available") << index;
        GUX_ClearError();
        EXPECT_EQ(GUX_SensorGetDeviceType(index), GUX_SENSOR_INVALID);
        EXPECT_STREQ(GUX_GetError(), "There are 0 sensors available") << index;
        EXPECT_EQ(GUX_SensorGetDeviceNonPortableType(index), -1);
        EXPECT_EQ(GUX_SensorGetDeviceInstanceID(index), -1);
        GUX_ClearError();
        EXPECT_EQ(GUX_SensorOpen(index), nullptr);
        EXPECT_STREQ(GUX_GetError(), "There are 0 sensors available") << index;
    }
    // Runs a pass with no sensor open: there is nothing to visit, and it must simply return.
    GUX_SensorUpdate();
    GUX_SensorQuit();
    GUX_Quit();
}

TEST(SensorDummy, NullSensorIsRejected)
{
    // A std::string, so that EXPECT_EQ compares the text and not two pointers.
    const std::string kMessage = "Sensor hasn't been opened yet";
    float buf[3] = { 1, 2, 3 };
    GUX_ClearError();
    // Nothing has started the subsystem in this test, so the null check cannot depend on a running
    // driver.
    EXPECT_EQ(GUX_SensorGetName(nullptr), nullptr);
    EXPECT_EQ(GUX_GetError(), kMessage);
    GUX_ClearError();
    EXPECT_EQ(GUX_SensorGetType(nullptr), GUX_SENSOR_INVALID);
    EXPECT_EQ(GUX_GetError(), kMessage);
    GUX_ClearError();
    EXPECT_EQ(GUX_SensorGetNonPortableType(nullptr), -1);
    EXPECT_EQ(GUX_GetError(), kMessage);
    GUX_ClearError();
    EXPECT_EQ(GUX_SensorGetInstanceID(nullptr), -1);
    EXPECT_EQ(GUX_GetError(), kMessage);
    GUX_ClearError();
    EXPECT_EQ(GUX_SensorGetData(nullptr, buf, 3), -1);
    EXPECT_EQ(GUX_GetError(), kMessage);
    // A refused read leaves the caller's buffer as it was.
    EXPECT_EQ(buf[0], 1);
    GUX_ClearError();
    GUX_SensorClose(nullptr);
    EXPECT_EQ(GUX_GetError(), kMessage);
}

TEST_F(Sensor, DeviceQueriesCheckTheIndex)
{
    EXPECT_EQ(GUX_NumSensors(), 2);
    EXPECT_STREQ(GUX_SensorGetDeviceName(0), "Accelerometer");
    EXPECT_EQ(GUX_SensorGetDeviceType(1), GUX_SENSOR_GYRO);
    EXPECT_EQ(GUX_SensorGetDeviceNonPortableType(1), 8);
    EXPECT_EQ(GUX_SensorGetDeviceInstanceID(0), 100);
    struct Case {
        int index;
        const char *message;
    };
    // The message depends on the side that was missed: index 2 names the real count of 2, while -1
    // reports 0 sensors although two exist.
    const Case cases[] = {
        { 2, "There are 2 sensors available" },
        { -1, "There are 0 sensors available" },
    };
    for (const Case &c : cases) {
        GUX_ClearError();
        EXPECT_EQ(GUX_SensorGetDeviceInstanceID(c.index), -1);
        // Read before the next two calls, which set the error themselves.
        EXPECT_STREQ(GUX_GetError(), c.message);
        EXPECT_EQ(GUX_SensorOpen(c.index), nullptr);
        EXPECT_EQ(GUX_SensorGetDeviceType(c.index), GUX_SENSOR_INVALID);
    }
    // A bad index is turned away before the driver's open is reached.
    EXPECT_EQ(script().opens, 0);
}

TEST_F(Sensor, OpensAreSharedByInstanceId)
{
    GUX_Sensor *s = GUX_SensorOpen(0);
    ASSERT_NE(s, nullptr) << GUX_GetError();
    // The second open finds the sensor by its id and adds a reference; the driver is opened once
    // for both.
    EXPECT_EQ(GUX_SensorOpen(0), s);
    EXPECT_EQ(script().opens, 1);
    EXPECT_EQ(GUX_SensorFromInstanceID(100), s);
    EXPECT_EQ(GUX_SensorGetInstanceID(s), 100);
    EXPECT_EQ(GUX_SensorGetType(s), GUX_SENSOR_ACCEL);
    EXPECT_EQ(GUX_SensorGetNonPortableType(s), 7);
    EXPECT_STREQ(GUX_SensorGetName(s), "Accelerometer");
    // Compares pointers, not text: the sensor's name must not depend on the driver's string
    // staying alive.
    EXPECT_NE(GUX_SensorGetName(s), script().devices[0].name); /* a copy */

    GUX_Sensor *nameless = GUX_SensorOpen(1);
    ASSERT_NE(nameless, nullptr);
    EXPECT_EQ(GUX_SensorGetName(nameless), nullptr);

    GUX_SensorClose(s);
    // Two opens need two closes: after the first the driver still has the device open and the
    // lookup still finds it; the second brings closes to 1 and removes it.
    EXPECT_EQ(script().closes, 0);
    EXPECT_EQ(GUX_SensorFromInstanceID(100), s);
    GUX_SensorClose(s);
    EXPECT_EQ(script().closes, 1);
    EXPECT_EQ(GUX_SensorFromInstanceID(100), nullptr);
    // Closing one sensor leaves the other one listed.
    EXPECT_EQ(GUX_SensorFromInstanceID(101), nameless);
}

TEST_F(Sensor, FailedOpenLeavesNothingBehind)
{
    script().devices[1].fails_to_open = true;
    EXPECT_EQ(GUX_SensorOpen(1), nullptr);
    EXPECT_STREQ(GUX_GetError(), "device 1 is busy");
    EXPECT_EQ(GUX_SensorFromInstanceID(101), nullptr);
    // The first reading comes after a successful open, so a failed open causes none; nor is the
    // driver asked to close what it never opened.
    EXPECT_EQ(script().updates, 0);
    EXPECT_EQ(script().closes, 0);
}

TEST_F(Sensor, ReadingsAreKeptAndPosted)
{
    // Nine values lie between the two limits at work here: a sensor keeps 16 values, an event
    // carries the first 6.
    script().reading = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    GUX_Sensor *s = GUX_SensorOpen(0); /* the open reads once */
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(script().updates, 1);

    float buf[20];
    // The marker -1 tells slots the call wrote, even with zeros, from slots it never touched.
    for (float &v : buf) {
        v = -1;
    }
    ASSERT_EQ(GUX_SensorGetData(s, buf, 20), 0);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(buf[i], float(i + 1)) << i;
    }
    for (int i = 9; i < 16; ++i) {
        EXPECT_EQ(buf[i], 0.0f) << i; /* never reported */
    }
    for (int i = 16; i < 20; ++i) {
        EXPECT_EQ(buf[i], -1.0f) << i; /* beyond the record */
    }
    // The single reading made by the open produced a single event, holding 1 to 6 of the nine
    // values.
    std::vector<GUX_SensorEvent> events = TakeSensorEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].which, 100);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(events[0].data[i], float(i + 1)) << i;
    }

    /* A shorter reading replaces only its own values; the event pads with zeros. */
    script().reading = { 10, 20 };
    GUX_SensorUpdate();
    ASSERT_EQ(GUX_SensorGetData(s, buf, 4), 0);
    EXPECT_EQ(buf[0], 10);
    EXPECT_EQ(buf[1], 20);
    // Left from the first reading: {10, 20} overwrote slots 0 and 1 only, so slot 2 still holds 3.
    EXPECT_EQ(buf[2], 3);
    events = TakeSensorEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data[1], 20);
    EXPECT_EQ(events[0].data[2], 0);

    /* Disabled events: the reading is still kept. */
    GUX_EventState(GUX_SENSORUPDATE, GUX_DISABLE);
    const float reading[] = { 5 };
    // The result counts posted events, so it is 0 here although the value was stored, and 1 for
    // the same call once events are enabled again.
    EXPECT_EQ(GUX_PrivateSensorUpdate(s, reading, 1), 0);
    GUX_EventState(GUX_SENSORUPDATE, GUX_ENABLE);
    ASSERT_EQ(GUX_SensorGetData(s, buf, 1), 0);
    EXPECT_EQ(buf[0], 5);
    EXPECT_TRUE(TakeSensorEvents().empty());
    EXPECT_EQ(GUX_PrivateSensorUpdate(s, reading, 1), 1);

    /* Counts of zero or less copy nothing; a missing buffer for a real count is an error. */
    buf[0] = -1;
    EXPECT_EQ(GUX_SensorGetData(s, buf, 0), 0);
    EXPECT_EQ(GUX_SensorGetData(s, buf, -3), 0);
    EXPECT_EQ(buf[0], -1);
    EXPECT_EQ(GUX_SensorGetData(s, nullptr, 2), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'data' is invalid");
}

TEST_F(Sensor, UpdatePassDefersCloses)
{
    GUX_Sensor *a = GUX_SensorOpen(0);
    GUX_Sensor *b = GUX_SensorOpen(1);
    ASSERT_TRUE(a && b);
    // Each open has already made one update, so the count restarts before the pass is measured.
    script().updates = 0;
    GUX_SensorUpdate();
    EXPECT_EQ(script().updates, 2);
    // Detection runs once for a pass, not once for each sensor.
    EXPECT_EQ(script().detects, 1);

    // The update of a drops its only reference in mid-pass, while whichever sensor is updated
    // first also tries to start a nested pass.
    script().close_during_update = a;
    script().update_again_during_update = true;
    GUX_SensorUpdate();
    // The deferred close has been carried out by the time the outer pass returns.
    EXPECT_EQ(script().closes, 1);
    EXPECT_EQ(GUX_SensorFromInstanceID(100), nullptr);
    EXPECT_EQ(GUX_SensorFromInstanceID(101), b);
    // One more than before: the refused inner pass did not run detection either.
    EXPECT_EQ(script().detects, 2);
}

TEST_F(Sensor, PumpRunsThePassWhileTheSubsystemRuns)
{
    ASSERT_NE(GUX_SensorOpen(0), nullptr);
    script().updates = 0;
    GUX_PumpEvents();
    EXPECT_EQ(script().updates, 1);
    // With the event type disabled the pump skips the pass altogether, so the count below stays at
    // 1.
    GUX_EventState(GUX_SENSORUPDATE, GUX_DISABLE);
    GUX_PumpEvents();
    EXPECT_EQ(script().updates, 1);
    GUX_EventState(GUX_SENSORUPDATE, GUX_ENABLE);

    GUX_SensorQuit();
    EXPECT_EQ(script().closes, 1);
    EXPECT_EQ(script().quits, 1);
    /* The events reference taken by the start is given back. */
    EXPECT_EQ(GUX_WasInit(GUX_INIT_EVENTS), 0u);
}

TEST_F(Sensor, StopClosesEverySensorWhateverItsCount)
{
    GUX_Sensor *s = GUX_SensorOpen(0);
    // Device 0 now holds two references and device 1 one, yet the stop closes each sensor once:
    // two closes, not three.
    ASSERT_EQ(GUX_SensorOpen(0), s);
    ASSERT_NE(GUX_SensorOpen(1), nullptr);
    GUX_SensorQuit();
    EXPECT_EQ(script().closes, 2);
    EXPECT_EQ(script().quits, 1);
    EXPECT_EQ(GUX_SensorFromInstanceID(100), nullptr);

    /* A driver that cannot start fails the start and keeps no events reference. */
    script().init_result = -1;
    EXPECT_EQ(GUX_SensorInit(), -1);
    EXPECT_STREQ(GUX_GetError(), "no sensor service");
    EXPECT_EQ(GUX_WasInit(GUX_INIT_EVENTS), 0u);
    script().init_result = 0;
    // A failed start must not block a later one; TearDown then stops a running subsystem.
    ASSERT_EQ(GUX_SensorInit(), 0);
}

TEST_F(Sensor, InstanceIdsAreNeverReused)
{
    const GUX_SensorID first = GUX_GetNextSensorInstanceID();
    EXPECT_EQ(GUX_GetNextSensorInstanceID(), first + 1);
}

TEST_F(Sensor, ReadersAndTheUpdatePassOnSeveralThreads)
{
    // Set before the thread starts, because the vector is not atomic and FakeUpdate may read it on
    // either thread.
    script().reading = { 1, 2, 3 };
    std::atomic<bool> stop{ false };
    // Opens and closes device 0 as fast as it can while the main thread runs passes, so both
    // immediate and deferred closes occur. It captures stop by reference and must be joined before
    // this scope ends.
    std::thread reader([&] {
        while (!stop.load()) {
            GUX_Sensor *s = GUX_SensorOpen(0);
            float buf[3];
            if (s) {
                GUX_SensorGetData(s, buf, 3);
                GUX_SensorClose(s);
            }
        }
    });
    for (int i = 0; i < 300; ++i) {
        GUX_SensorUpdate();
    }
    stop = true;
    reader.join();
    /* Every open was matched by a close, deferred or not. */
    GUX_SensorUpdate();
    // The extra pass just above runs after the reader has ended, so no other thread can still hold
    // or reopen the sensor.
    EXPECT_EQ(GUX_SensorFromInstanceID(100), nullptr);
    EXPECT_EQ(script().opens, script().closes);
}
