/* threads_test.cpp: index queries, opens and closes on another thread while the pumping thread updates and rescans. */
#include "joystick_fixture.h"

#include <atomic>
#include <thread>

namespace {

/* A back end whose list changes only in Detect (under the joystick lock) and whose Update
   touches nothing, so that any race left is the core's. */
struct ThreadBackend
{
    static std::vector<GUX_JoystickID> listed; /* guarded by the joystick lock */
    static bool plugged;                        /* pumping thread only */
    static int flips;                           /* pumping thread only: plug changes wanted */

    static int Init() { return 0; }
    static int GetCount() { return (int)listed.size(); }
    static void Detect()
    {
        if (flips == 0) {
            return;
        }
        --flips;
        if (plugged) {
            const GUX_JoystickID id = listed.back();
            listed.pop_back();
            plugged = false;
            GUX_PrivateJoystickRemoved(id);
        } else {
            const GUX_JoystickID id = GUX_GetNextJoystickInstanceID();
            listed.push_back(id);
            plugged = true;
            GUX_PrivateJoystickAdded(id);
        }
    }
    static const char *GetDeviceName(int) { return "Threaded"; }
    static GUX_JoystickGUID GetDeviceGUID(int) { return UsbGUID(0x045e, 0x028e); }
    static GUX_JoystickID GetDeviceInstanceID(int i) { return listed[i]; }
    static int Open(GUX_Joystick *joystick, int)
    {
        joystick->naxes = 2;
        joystick->nbuttons = 2;
        return 0;
    }
    static void Update(GUX_Joystick *) {}
};
std::vector<GUX_JoystickID> ThreadBackend::listed;
bool ThreadBackend::plugged = false;
int ThreadBackend::flips = 0;

GUX_JoystickDriver thread_driver = {
    ThreadBackend::Init, ThreadBackend::GetCount, ThreadBackend::Detect, ThreadBackend::GetDeviceName,
    nullptr, ThreadBackend::GetDeviceGUID, ThreadBackend::GetDeviceInstanceID, ThreadBackend::Open,
    nullptr, ThreadBackend::Update, nullptr, nullptr,
};

} // namespace

TEST_F(JoystickTest, OtherThreadsQueryOpenAndCloseWhileThePumpRescans)
{
    ThreadBackend::listed.clear();
    ThreadBackend::plugged = false;
    ThreadBackend::flips = 0;
    static GUX_JoystickDriver *const drivers[] = { &thread_driver };
    GUX_SetJoystickDriversForTesting(drivers, 1);
    Start();

    std::atomic<bool> done{ false };
    std::atomic<int> opened{ 0 };
    std::thread other([&] {
        while (!done) {
            GUX_LockJoysticks(); /* index and device stay together while held */
            if (GUX_NumJoysticks() == 1) {
                const GUX_JoystickID id = GUX_JoystickGetDeviceInstanceID(0);
                EXPECT_EQ(GUX_JoystickGetDeviceIndexFromInstanceID(id), 0);
                EXPECT_STREQ(GUX_JoystickNameForIndex(0), "Threaded");
                GUX_Joystick *joystick = GUX_JoystickOpen(0);
                GUX_UnlockJoysticks();
                if (joystick) {
                    ++opened;
                    EXPECT_EQ(GUX_JoystickFromInstanceID(id), joystick);
                    GUX_JoystickClose(joystick);
                }
            } else {
                GUX_UnlockJoysticks();
                EXPECT_EQ(GUX_JoystickFromInstanceID(-1), nullptr);
            }
        }
    });

    /* the pump: alternate plugging and unplugging, and hold one open joystick of our own
       whenever the device is there so that updates walk a list the other thread changes */
    GUX_Joystick *mine = nullptr;
    for (int round = 0; round < 400 || opened.load() == 0; ++round) {
        ThreadBackend::flips = 1;
        GUX_JoystickUpdate();
        if (ThreadBackend::plugged) {
            mine = GUX_JoystickOpen(0);
        }
        GUX_JoystickUpdate();
        if (mine) {
            GUX_JoystickClose(mine);
            mine = nullptr;
        }
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
        if (round > 100000) {
            break; /* the other thread never got a turn: fail below rather than hang */
        }
    }
    done = true;
    other.join();
    EXPECT_GT(opened.load(), 0);
}
