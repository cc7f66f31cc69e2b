/* haptic_test.cpp: the haptic core over the dummy back end and over a scripted one: index
   and handle checks, shared opens and their defaults, effect slots, device settings with the
   gain cap, the rumble layer, and shutdown. */
#include "GUX.h"
#include "haptic/GUX_syshaptic.h"
#include "frame/test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The low twelve bits. An effect's type is itself one bit of this mask: the traces below show
// constant as 1 and sine as 2.
constexpr unsigned int kAllEffects = 0x0FFF;
constexpr unsigned int kAllFeatures = GUX_HAPTIC_GAIN | GUX_HAPTIC_AUTOCENTER | GUX_HAPTIC_STATUS | GUX_HAPTIC_PAUSE;

// One row of the scripted device list. FakeOpen copies supported and neffects into the handle, so
// a row decides which requests the core may pass on and how many effect slots there are.
struct Device {
    const char *name;
    unsigned int supported;
    int neffects;
    bool fails_to_open;
};

/* 0: a wheel that can do everything, 1: a pad with two motors only, 2: sine without any
   feature, 3: a spring only, 4: a device that cannot be opened. */
const Device kDevices[] = {
    { "Wheel", kAllEffects | kAllFeatures, 2, false },
    { "Pad", GUX_HAPTIC_LEFTRIGHT, 1, false },
    { "Buzzer", GUX_HAPTIC_SINE | GUX_HAPTIC_CONSTANT, 3, false },
    { "Spring", GUX_HAPTIC_SPRING, 1, false },
    { "Broken", GUX_HAPTIC_SINE, 1, true },
};
// Must equal the number of rows above, because FakeName and FakeOpen index the table without a
// check of their own. The expected error text "There are 5 haptic devices available" spells the
// number out as well.
constexpr int kNumDevices = 5;

/* Every back-end call, in order. */
std::vector<std::string> calls;
// -1 stands for a mouse that is no haptic device; any other value is the list index that FakeMouse
// reports.
int mouse_index = -1;
int fail_next = 0; /* the next effect operation answers this when negative */
// Unlike fail_next this answer is not used up: FakeStatus returns it until a test changes it.
int status_answer = 0;
// Only the address is used. It gives a filled slot a non-null hweffect, and since the fakes never
// read through that pointer, all slots can share it.
char hweffect_storage;

void Call(const std::string &what)
{
    calls.push_back(what);
}

// Gets the slot number by pointer difference, so effect must point into haptic->effects. The trace
// therefore needs effects to be destroyed before FakeClose frees that array and clears the
// pointer.
std::string Id(const GUX_Haptic *haptic, const haptic_effect *effect)
{
    return std::to_string(effect - haptic->effects);
}

// Reads and resets the scripted failure, so it hits exactly one operation and the next one
// succeeds. Opening, closing, destroying and status queries do not go through here and leave a
// pending failure in place.
int TakeFailure()
{
    const int result = fail_next;
    fail_next = 0;
    return result;
}

int FakeInit(void) { return 0; }
int FakeNum(void) { return kNumDevices; }
const char *FakeName(int i) { return kDevices[i].name; }
// Fills the handle from the row that haptic->index selects. The call is logged before the failure
// check, so a failed open shows in the trace too, and the failure path returns before anything is
// allocated.
int FakeOpen(GUX_Haptic *haptic)
{
    const Device &d = kDevices[haptic->index];
    Call("open " + std::to_string(haptic->index));
    if (d.fails_to_open) {
        return GUX_SetError("device is gone");
    }
    // Zeroed slots start with a null hweffect, the same state that FakeDestroy leaves behind, so a
    // fresh slot and a destroyed one look alike. The array belongs to the back end and is freed in
    // FakeClose.
    haptic->effects = static_cast<haptic_effect *>(GUX_calloc(d.neffects, sizeof(haptic_effect)));
    haptic->neffects = d.neffects;
    // A fixed figure taken from the row, not a count of running effects; a freshly opened wheel
    // already reports 2.
    haptic->nplaying = d.neffects;
    haptic->supported = d.supported;
    haptic->naxes = 2;
    return 0;
}
int FakeMouse(void) { return mouse_index; }
// Releases what FakeOpen allocated, then clears the pointer and the count so that the handle no
// longer refers to freed slots.
void FakeClose(GUX_Haptic *haptic)
{
    Call("close " + std::to_string(haptic->index));
    GUX_free(haptic->effects);
    haptic->effects = nullptr;
    haptic->neffects = 0;
}
void FakeQuit(void) { Call("quit"); }
// Logs first, so a creation that fails is still seen in the trace. hweffect is set only on
// success, which keeps the slot empty after a failure.
int FakeNewEffect(GUX_Haptic *haptic, haptic_effect *effect, const GUX_HapticEffect *base)
{
    Call("new " + Id(haptic, effect) + " type " + std::to_string(base->type));
    if (const int failure = TakeFailure()) {
        return failure;
    }
    effect->hweffect = reinterpret_cast<haptic_hweffect *>(&hweffect_storage);
    return 0;
}
// Does not touch the effect's stored record. When a test sees that record change after an update,
// the core has changed it.
int FakeUpdate(GUX_Haptic *haptic, haptic_effect *effect, const GUX_HapticEffect *)
{
    Call("update " + Id(haptic, effect));
    return TakeFailure();
}
int FakeRun(GUX_Haptic *haptic, haptic_effect *effect, Uint32 iterations)
{
    Call("run " + Id(haptic, effect) + " x" + std::to_string(iterations));
    return TakeFailure();
}
int FakeStop(GUX_Haptic *haptic, haptic_effect *effect)
{
    Call("stop " + Id(haptic, effect));
    return TakeFailure();
}
void FakeDestroy(GUX_Haptic *haptic, haptic_effect *effect)
{
    Call("destroy " + Id(haptic, effect));
    effect->hweffect = nullptr;
}
int FakeStatus(GUX_Haptic *haptic, haptic_effect *effect)
{
    Call("status " + Id(haptic, effect));
    return status_answer;
}
// Logs the gain as it arrives here, after the core has applied its cap, so the trace shows the
// scaled value and not the requested one.
int FakeGain(GUX_Haptic *, int gain)
{
    Call("gain " + std::to_string(gain));
    return TakeFailure();
}
int FakeAutocenter(GUX_Haptic *, int autocenter)
{
    Call("autocenter " + std::to_string(autocenter));
    return TakeFailure();
}
int FakePause(GUX_Haptic *) { Call("pause"); return TakeFailure(); }
int FakeUnpause(GUX_Haptic *) { Call("unpause"); return TakeFailure(); }
int FakeStopAll(GUX_Haptic *) { Call("stop all"); return TakeFailure(); }

// Built once by a lambda that is called on the spot, which lets the table be const. d{} zeroes the
// table first, so a hook that is not assigned here would be null. It has static lifetime because
// the core is handed its address.
const GUX_HapticDriver kFakeDriver = [] {
    GUX_HapticDriver d{};
    d.HapticInit = FakeInit;
    d.NumHaptics = FakeNum;
    d.HapticName = FakeName;
    d.HapticOpen = FakeOpen;
    d.HapticMouse = FakeMouse;
    d.HapticClose = FakeClose;
    d.HapticQuit = FakeQuit;
    d.HapticNewEffect = FakeNewEffect;
    d.HapticUpdateEffect = FakeUpdate;
    d.HapticRunEffect = FakeRun;
    d.HapticStopEffect = FakeStop;
    d.HapticDestroyEffect = FakeDestroy;
    d.HapticGetEffectStatus = FakeStatus;
    d.HapticSetGain = FakeGain;
    d.HapticSetAutocenter = FakeAutocenter;
    d.HapticPause = FakePause;
    d.HapticUnpause = FakeUnpause;
    d.HapticStopAll = FakeStopAll;
    return d;
}();

// Zeroes the whole effect before setting the type, so a test fills in only the fields it checks.
GUX_HapticEffect Effect(Uint16 type)
{
    GUX_HapticEffect effect{};
    effect.type = type;
    return effect;
}

using Calls = std::vector<std::string>;

// Runs each test against kFakeDriver. The script variables live at file scope, so SetUp resets
// them all; otherwise a failure left over from one test would strike in the next.
class Haptic : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        mouse_index = -1;
        fail_next = 0;
        status_answer = 0;
        // Installed before GUX_HapticInit, so that initialisation already sees the scripted device
        // list.
        GUX_SetHapticDriverForTesting(&kFakeDriver);
        ASSERT_EQ(GUX_HapticInit(), 0);
    }
    void TearDown() override
    {
        // Quit comes first, while the fake driver is still installed: devices left open by the
        // test are then closed by FakeClose, which knows how to free their slots. Tests can
        // therefore leave handles open.
        GUX_HapticQuit();
        GUX_SetHapticDriverForTesting(nullptr);
        // The cap acts on every gain that is set, so a leftover value would alter the results of
        // later tests.
        TestSetEnv("GUX_HAPTIC_GAIN_MAX", nullptr);
    }

    /* Opens a device and forgets the calls its opening made. */
    GUX_Haptic *Open(int index)
    {
        // A failed open is reported but does not stop the test, and null is returned. The log is
        // emptied entirely, not only of this open, so a test must compare earlier calls before it
        // opens another device.
        GUX_Haptic *haptic = GUX_HapticOpen(index);
        EXPECT_NE(haptic, nullptr) << GUX_GetError();
        calls.clear();
        return haptic;
    }
};

} // namespace

// Runs without the fixture, so no scripted driver is installed and the list is empty. Even index 0
// is then out of range.
TEST(HapticDummy, ListsNothing)
{
    ASSERT_EQ(GUX_HapticInit(), 0);
    EXPECT_EQ(GUX_NumHaptics(), 0);
    EXPECT_EQ(GUX_HapticName(0), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Haptic: There are 0 haptic devices available");
    EXPECT_EQ(GUX_HapticOpen(0), nullptr);
    EXPECT_EQ(GUX_HapticOpened(0), 0);
    EXPECT_EQ(GUX_MouseIsHaptic(), 0);
    EXPECT_EQ(GUX_HapticOpenFromMouse(), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Haptic: Mouse isn't a haptic device.");
    EXPECT_EQ(GUX_JoystickIsHaptic(nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "Joystick hasn't been opened yet");
    /* With no device listed the count is what is reported. */
    EXPECT_EQ(GUX_HapticOpenFromJoystick(nullptr), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Haptic: There are 0 haptic devices available");
    // There is no TearDown here to undo the initialisation.
    GUX_HapticQuit();
}

// A closed handle must be refused just like a null one, by each operation and with the same
// message. Device 2 is not opened again here, so the closed handle cannot become valid during the
// test.
TEST_F(Haptic, InvalidHandlesAreRejected)
{
    GUX_Haptic *closed = GUX_HapticOpen(2);
    ASSERT_NE(closed, nullptr);
    GUX_HapticClose(closed);
    GUX_HapticEffect effect = Effect(GUX_HAPTIC_SINE);
    // The cast gives both list entries the type GUX_Haptic *, which the deduction of the
    // initializer list needs.
    for (GUX_Haptic *h : { static_cast<GUX_Haptic *>(nullptr), closed }) {
        // Wraps the calls that return int so that one loop can check them all. The lambdas capture
        // h by reference and run within the same iteration, while it still holds the handle in
        // question.
        const std::pair<const char *, std::function<int()>> ops[] = {
            { "Index", [&] { return GUX_HapticIndex(h); } },
            { "NumEffects", [&] { return GUX_HapticNumEffects(h); } },
            { "NumEffectsPlaying", [&] { return GUX_HapticNumEffectsPlaying(h); } },
            { "NumAxes", [&] { return GUX_HapticNumAxes(h); } },
            { "EffectSupported", [&] { return GUX_HapticEffectSupported(h, &effect); } },
            { "NewEffect", [&] { return GUX_HapticNewEffect(h, &effect); } },
            { "UpdateEffect", [&] { return GUX_HapticUpdateEffect(h, 0, &effect); } },
            { "RunEffect", [&] { return GUX_HapticRunEffect(h, 0, 1); } },
            { "StopEffect", [&] { return GUX_HapticStopEffect(h, 0); } },
            { "GetEffectStatus", [&] { return GUX_HapticGetEffectStatus(h, 0); } },
            { "SetGain", [&] { return GUX_HapticSetGain(h, 50); } },
            { "SetAutocenter", [&] { return GUX_HapticSetAutocenter(h, 50); } },
            { "Pause", [&] { return GUX_HapticPause(h); } },
            { "Unpause", [&] { return GUX_HapticUnpause(h); } },
            { "StopAll", [&] { return GUX_HapticStopAll(h); } },
            { "RumbleSupported", [&] { return GUX_HapticRumbleSupported(h); } },
            { "RumbleInit", [&] { return GUX_HapticRumbleInit(h); } },
            { "RumblePlay", [&] { return GUX_HapticRumblePlay(h, 0.5f, 100); } },
            { "RumbleStop", [&] { return GUX_HapticRumbleStop(h); } },
        };
        for (const auto &[name, op] : ops) {
            // Without this the message from the previous call would satisfy the check below, even
            // if the current call set none.
            GUX_ClearError();
            EXPECT_EQ(op(), -1) << name;
            EXPECT_STREQ(GUX_GetError(), "Haptic: Invalid haptic device identifier") << name;
        }
        GUX_ClearError();
        // These three do not fit the table: the query returns an unsigned mask, with 0 for
        // failure, and the other two return nothing, so the error text is the only sign that they
        // refused.
        EXPECT_EQ(GUX_HapticQuery(h), 0u);
        EXPECT_STREQ(GUX_GetError(), "Haptic: Invalid haptic device identifier");
        GUX_ClearError();
        GUX_HapticDestroyEffect(h, 0);
        EXPECT_STREQ(GUX_GetError(), "Haptic: Invalid haptic device identifier");
        GUX_ClearError();
        GUX_HapticClose(h);
        EXPECT_STREQ(GUX_GetError(), "Haptic: Invalid haptic device identifier");
    }
}

TEST_F(Haptic, OpenByIndexIsSharedAndSetsDefaults)
{
    EXPECT_EQ(GUX_NumHaptics(), kNumDevices);
    EXPECT_STREQ(GUX_HapticName(1), "Pad");
    GUX_Haptic *wheel = GUX_HapticOpen(0);
    ASSERT_NE(wheel, nullptr);
    // The core sets full gain and switches autocentring off after the back end has opened the
    // device. Both calls appear because the wheel's mask holds both features.
    EXPECT_EQ(calls, (Calls{ "open 0", "gain 100", "autocenter 0" }));
    // A second open returns the same handle and only raises its open count; the log stays at three
    // entries because the back end is not asked again.
    EXPECT_EQ(GUX_HapticOpen(0), wheel);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(GUX_HapticOpened(0), 1);
    EXPECT_EQ(GUX_HapticIndex(wheel), 0);
    EXPECT_EQ(GUX_HapticQuery(wheel), kAllEffects | kAllFeatures);
    EXPECT_EQ(GUX_HapticNumEffects(wheel), 2);
    EXPECT_EQ(GUX_HapticNumEffectsPlaying(wheel), 2);
    EXPECT_EQ(GUX_HapticNumAxes(wheel), 2);

    // Two opens need two closes. After the first the handle is still valid; only the second
    // reaches FakeClose.
    GUX_HapticClose(wheel);
    EXPECT_EQ(GUX_HapticOpened(0), 1);
    EXPECT_EQ(GUX_HapticIndex(wheel), 0);
    GUX_HapticClose(wheel);
    EXPECT_EQ(GUX_HapticOpened(0), 0);
    EXPECT_EQ(calls.back(), "close 0");

    /* No gain or autocentre capability: nothing is set. */
    calls.clear();
    ASSERT_NE(GUX_HapticOpen(2), nullptr);
    EXPECT_EQ(calls, (Calls{ "open 2" }));

    /* A failed open leaves nothing behind and keeps the back end's message. */
    EXPECT_EQ(GUX_HapticOpen(4), nullptr);
    EXPECT_STREQ(GUX_GetError(), "device is gone");
    EXPECT_EQ(GUX_HapticOpened(4), 0);

    // One step outside each end of the valid range 0 to 4.
    for (int bad : { -1, kNumDevices }) {
        GUX_ClearError();
        EXPECT_EQ(GUX_HapticOpen(bad), nullptr);
        EXPECT_STREQ(GUX_GetError(), "Haptic: There are 5 haptic devices available") << bad;
        EXPECT_EQ(GUX_HapticName(bad), nullptr);
        EXPECT_EQ(GUX_HapticOpened(bad), 0);
    }
}

TEST_F(Haptic, MouseOpensItsListEntry)
{
    EXPECT_EQ(GUX_MouseIsHaptic(), 0);
    EXPECT_EQ(GUX_HapticOpenFromMouse(), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Haptic: Mouse isn't a haptic device.");
    // Changed after initialisation and still honoured, so the core asks the back end at the time
    // of the call.
    mouse_index = 2;
    EXPECT_EQ(GUX_MouseIsHaptic(), 1);
    GUX_Haptic *mouse = GUX_HapticOpenFromMouse();
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(GUX_HapticIndex(mouse), 2);
    // Opening by mouse and opening by index share one handle.
    EXPECT_EQ(GUX_HapticOpen(2), mouse);
}

// With devices listed, the null joystick itself is reported; on the empty list of the dummy test
// the device count was reported instead. Neither call reaches the back end.
TEST_F(Haptic, InvalidJoystickIsRejected)
{
    EXPECT_EQ(GUX_JoystickIsHaptic(nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "Joystick hasn't been opened yet");
    EXPECT_EQ(GUX_HapticOpenFromJoystick(nullptr), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Haptic: Joystick isn't valid.");
    EXPECT_TRUE(calls.empty());
}

// The id of an effect is the index of its slot, and creation takes the lowest free one. The wheel
// has two slots, so the third creation fails.
TEST_F(Haptic, EffectSlots)
{
    GUX_Haptic *wheel = Open(0);
    GUX_HapticEffect sine = Effect(GUX_HAPTIC_SINE);
    GUX_HapticEffect constant = Effect(GUX_HAPTIC_CONSTANT);
    EXPECT_EQ(GUX_HapticEffectSupported(wheel, &sine), 1);
    EXPECT_EQ(GUX_HapticNewEffect(wheel, &sine), 0);
    EXPECT_EQ(GUX_HapticNewEffect(wheel, &constant), 1);
    // Refused by the core before the back end is asked, which is why the trace below has no entry
    // for it.
    EXPECT_EQ(GUX_HapticNewEffect(wheel, &sine), -1);
    EXPECT_STREQ(GUX_GetError(), "Haptic: Device has no free space left.");

    /* A destroyed slot is the first free one again. */
    GUX_HapticDestroyEffect(wheel, 0);
    EXPECT_EQ(GUX_HapticNewEffect(wheel, &constant), 0);
    EXPECT_EQ(wheel->effects[0].effect.type, GUX_HAPTIC_CONSTANT);

    /* A failed creation leaves the slot free. */
    GUX_HapticDestroyEffect(wheel, 1);
    fail_next = -1;
    EXPECT_EQ(GUX_HapticNewEffect(wheel, &sine), -1);
    EXPECT_EQ(GUX_HapticNewEffect(wheel, &sine), 1);
    // "new 1 type 2" appears twice: the first is the scripted failure, the second the successful
    // retry in the same slot.
    EXPECT_EQ(calls, (Calls{ "new 0 type 2", "new 1 type 1", "destroy 0", "new 0 type 1", "destroy 1",
                             "new 1 type 2", "new 1 type 2" }));

    // Opening clears the log, so the wheel's trace had to be compared before this point.
    GUX_Haptic *buzzer = Open(2);
    GUX_HapticEffect ramp = Effect(GUX_HAPTIC_RAMP);
    EXPECT_EQ(GUX_HapticEffectSupported(buzzer, &ramp), 0);
    EXPECT_EQ(GUX_HapticNewEffect(buzzer, &ramp), -1);
    EXPECT_STREQ(GUX_GetError(), "Haptic: Effect not supported by haptic device.");
    // A null effect is refused without a back-end call, just as the unsupported type above.
    EXPECT_EQ(GUX_HapticNewEffect(buzzer, nullptr), -1);
    EXPECT_TRUE(calls.empty());

    /* Closing destroys what the device still holds. */
    GUX_HapticClose(wheel);
    // Slots are emptied in index order before the device closes, as Id still needs the effects
    // array. The buzzer holds no effects and stays open.
    EXPECT_EQ(calls, (Calls{ "destroy 0", "destroy 1", "close 0" }));
}

TEST_F(Haptic, EffectIdsAreChecked)
{
    GUX_Haptic *wheel = Open(0);
    GUX_HapticEffect sine = Effect(GUX_HAPTIC_SINE);
    ASSERT_EQ(GUX_HapticNewEffect(wheel, &sine), 0);
    calls.clear();
    /* -1 and 2 are out of range; slot 1 is in range but holds no effect. */
    for (int id : { -1, 2, 1 }) {
        const std::pair<const char *, std::function<int()>> ops[] = {
            { "UpdateEffect", [&] { return GUX_HapticUpdateEffect(wheel, id, &sine); } },
            { "RunEffect", [&] { return GUX_HapticRunEffect(wheel, id, 1); } },
            { "StopEffect", [&] { return GUX_HapticStopEffect(wheel, id); } },
            { "GetEffectStatus", [&] { return GUX_HapticGetEffectStatus(wheel, id); } },
        };
        for (const auto &[name, op] : ops) {
            GUX_ClearError();
            EXPECT_EQ(op(), -1) << name << " " << id;
            EXPECT_STREQ(GUX_GetError(), "Haptic: Invalid effect identifier.") << name << " " << id;
        }
        // Returns nothing, so within the loop only the empty log at the end shows that no effect
        // was destroyed.
        GUX_HapticDestroyEffect(wheel, id);
    }
    GUX_ClearError();
    GUX_HapticDestroyEffect(wheel, 2);
    EXPECT_STREQ(GUX_GetError(), "Haptic: Invalid effect identifier.");
    EXPECT_TRUE(calls.empty());
}

TEST_F(Haptic, UpdateRunStopAndStatus)
{
    GUX_Haptic *wheel = Open(0);
    GUX_HapticEffect sine = Effect(GUX_HAPTIC_SINE);
    sine.periodic.magnitude = 100;
    ASSERT_EQ(GUX_HapticNewEffect(wheel, &sine), 0);

    GUX_HapticEffect other = Effect(GUX_HAPTIC_TRIANGLE);
    // An update may not change the type. It is refused before the back end is called: the trace
    // holds just the two updates that follow.
    EXPECT_EQ(GUX_HapticUpdateEffect(wheel, 0, &other), -1);
    EXPECT_STREQ(GUX_GetError(), "Haptic: Updating effect type is illegal.");

    /* A failed update keeps the old record. */
    GUX_HapticEffect louder = sine;
    louder.periodic.magnitude = 200;
    fail_next = -1;
    EXPECT_EQ(GUX_HapticUpdateEffect(wheel, 0, &louder), -1);
    EXPECT_EQ(wheel->effects[0].effect.periodic.magnitude, 100);
    EXPECT_EQ(GUX_HapticUpdateEffect(wheel, 0, &louder), 0);
    EXPECT_EQ(wheel->effects[0].effect.periodic.magnitude, 200);

    // The repeat count reaches the back end unchanged; infinity is the largest 32-bit value,
    // 4294967295.
    EXPECT_EQ(GUX_HapticRunEffect(wheel, 0, GUX_HAPTIC_INFINITY), 0);
    // A value other than -1 shows that the core turns a back-end failure into -1 and does not pass
    // the code through.
    fail_next = -7;
    EXPECT_EQ(GUX_HapticRunEffect(wheel, 0, 3), -1);
    fail_next = -7;
    EXPECT_EQ(GUX_HapticStopEffect(wheel, 0), -1);
    EXPECT_EQ(GUX_HapticStopEffect(wheel, 0), 0);
    status_answer = 1;
    EXPECT_EQ(GUX_HapticGetEffectStatus(wheel, 0), 1);
    status_answer = 0;
    EXPECT_EQ(GUX_HapticGetEffectStatus(wheel, 0), 0);
    EXPECT_EQ(calls, (Calls{ "new 0 type 2", "update 0", "update 0", "run 0 x4294967295", "run 0 x3", "stop 0",
                             "stop 0", "status 0", "status 0" }));
}

TEST_F(Haptic, GainIsCheckedAndCapped)
{
    GUX_Haptic *wheel = Open(0);
    struct Case {
        const char *max;
        int gain;
        const char *passed;
    };
    // The cap scales the gain and does not clip it: with 50, a gain of 80 becomes 80 * 50 / 100 =
    // 40, and 99 gives 49.5, cut to 49. A cap above 100 counts as 100, a negative one as 0.
    const Case cases[] = {
        { nullptr, 80, "gain 80" },
        { "50", 80, "gain 40" },
        { "50", 99, "gain 49" },
        { "300", 80, "gain 80" },
        { "-5", 80, "gain 0" },
    };
    for (const Case &c : cases) {
        // The wheel stays open while the variable changes, so the cap is read each time the gain
        // is set, not once at opening.
        ScopedEnv env("GUX_HAPTIC_GAIN_MAX", c.max);
        calls.clear();
        EXPECT_EQ(GUX_HapticSetGain(wheel, c.gain), 0);
        EXPECT_EQ(calls, (Calls{ c.passed })) << (c.max ? c.max : "unset");
    }
    calls.clear();
    // One step outside each end of the range. Both setters refuse before calling the back end, as
    // the empty log confirms.
    for (int bad : { 101, -1 }) {
        EXPECT_EQ(GUX_HapticSetGain(wheel, bad), -1);
        EXPECT_STREQ(GUX_GetError(), "Haptic: Gain must be between 0 and 100.");
        EXPECT_EQ(GUX_HapticSetAutocenter(wheel, bad), -1);
        EXPECT_STREQ(GUX_GetError(), "Haptic: Autocenter must be between 0 and 100.");
    }
    EXPECT_TRUE(calls.empty());
    // The failure is used up by the gain call, so the autocenter call after it succeeds. The log
    // shows "gain 10" unscaled, because no cap is set any more.
    fail_next = -3;
    EXPECT_EQ(GUX_HapticSetGain(wheel, 10), -1);
    EXPECT_EQ(GUX_HapticSetAutocenter(wheel, 30), 0);
    EXPECT_EQ(GUX_HapticPause(wheel), 0);
    EXPECT_EQ(GUX_HapticUnpause(wheel), 0);
    EXPECT_EQ(GUX_HapticStopAll(wheel), 0);
    EXPECT_EQ(calls, (Calls{ "gain 10", "autocenter 30", "pause", "unpause", "stop all" }));
}

TEST_F(Haptic, MissingCapabilities)
{
    GUX_Haptic *buzzer = Open(2);
    GUX_HapticEffect sine = Effect(GUX_HAPTIC_SINE);
    // Gives the status query a filled slot, so that the missing capability is the only reason left
    // for it to fail.
    ASSERT_EQ(GUX_HapticNewEffect(buzzer, &sine), 0);
    calls.clear();
    struct Case {
        const char *name;
        std::function<int()> op;
        const char *message;
    };
    const Case cases[] = {
        { "status", [&] { return GUX_HapticGetEffectStatus(buzzer, 0); }, "Haptic: Device does not support status queries." },
        { "gain", [&] { return GUX_HapticSetGain(buzzer, 50); }, "Haptic: Device does not support setting gain." },
        { "autocenter", [&] { return GUX_HapticSetAutocenter(buzzer, 50); }, "Haptic: Device does not support setting autocenter." },
        { "pause", [&] { return GUX_HapticPause(buzzer); }, "Haptic: Device does not support setting pausing." },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.op(), -1) << c.name;
        EXPECT_STREQ(GUX_GetError(), c.message) << c.name;
    }
    /* Never paused, so unpausing succeeds; stopping everything needs no capability. */
    EXPECT_EQ(GUX_HapticUnpause(buzzer), 0);
    EXPECT_EQ(GUX_HapticStopAll(buzzer), 0);
    EXPECT_EQ(calls, (Calls{ "stop all" }));
}

TEST_F(Haptic, RumbleBuildsTheEffectTheDeviceCanPlay)
{
    GUX_Haptic *wheel = Open(0); /* sine and left/right: sine wins */
    EXPECT_EQ(GUX_HapticRumbleSupported(wheel), 1);
    EXPECT_EQ(GUX_HapticRumblePlay(wheel, 0.5f, 100), -1);
    EXPECT_STREQ(GUX_GetError(), "Haptic: Rumble effect not initialized on haptic device");
    EXPECT_EQ(GUX_HapticRumbleStop(wheel), -1);
    EXPECT_STREQ(GUX_GetError(), "Haptic: Rumble effect not initialized on haptic device");
    ASSERT_EQ(GUX_HapticRumbleInit(wheel), 0);
    // A second initialisation succeeds without creating another effect; the trace holds a single
    // "new".
    EXPECT_EQ(GUX_HapticRumbleInit(wheel), 0);
    EXPECT_EQ(calls, (Calls{ "new 0 type 2" }));
    // Refers to the core's own record in slot 0, so the checks in the loop below see what each
    // play has written. It is valid only until the wheel is closed.
    const GUX_HapticPeriodic &p = wheel->effects[0].effect.periodic;
    EXPECT_EQ(p.direction.type, GUX_HAPTIC_CARTESIAN);
    // The OR is zero only if all three components are zero.
    EXPECT_EQ(p.direction.dir[0] | p.direction.dir[1] | p.direction.dir[2], 0);
    EXPECT_EQ(p.period, 1000);
    EXPECT_EQ(p.magnitude, 0x4000);
    EXPECT_EQ(p.length, 5000u);
    EXPECT_EQ(p.attack_length | p.fade_length, 0);

    struct Case {
        float strength;
        Sint16 magnitude;
    };
    // Strength is limited to 0..1 and scaled by 32767, dropping the fraction: 0.5 gives 16383.5,
    // stored as 16383. NAN compares false with everything, so ordinary limits alone would let it
    // through; it has to play as 0.
    const Case cases[] = { { 1.5f, 32767 }, { -0.2f, 0 }, { 0.5f, 16383 }, { 1.0f, 32767 }, { NAN, 0 } };
    for (const Case &c : cases) {
        calls.clear();
        EXPECT_EQ(GUX_HapticRumblePlay(wheel, c.strength, 250), 0);
        EXPECT_EQ(p.magnitude, c.magnitude) << c.strength;
        EXPECT_EQ(p.length, 250u);
        // Each play rewrites the one rumble effect and then runs it once, so no second slot is
        // used.
        EXPECT_EQ(calls, (Calls{ "update 0", "run 0 x1" }));
    }
    calls.clear();
    EXPECT_EQ(GUX_HapticRumbleStop(wheel), 0);
    EXPECT_EQ(calls, (Calls{ "stop 0" }));

    GUX_Haptic *pad = Open(1);
    ASSERT_EQ(GUX_HapticRumbleInit(pad), 0);
    // The pad lacks sine, so the rumble falls back to the left/right effect, and both motors get
    // the same magnitude.
    const GUX_HapticLeftRight &lr = pad->effects[0].effect.leftright;
    EXPECT_EQ(lr.type, GUX_HAPTIC_LEFTRIGHT);
    EXPECT_EQ(lr.length, 5000u);
    EXPECT_EQ(lr.large_magnitude, 0x4000);
    EXPECT_EQ(lr.small_magnitude, 0x4000);
    ASSERT_EQ(GUX_HapticRumblePlay(pad, 0.5f, 40), 0);
    EXPECT_EQ(lr.large_magnitude, 16383);
    EXPECT_EQ(lr.small_magnitude, 16383);
    EXPECT_EQ(lr.length, 40u);

    GUX_Haptic *spring = Open(3);
    EXPECT_EQ(GUX_HapticRumbleSupported(spring), 0);
    EXPECT_EQ(GUX_HapticRumbleInit(spring), -1);
    EXPECT_STREQ(GUX_GetError(), "Device doesn't support rumble");

    /* A rumble effect that cannot be created leaves the layer uninitialised. */
    GUX_Haptic *buzzer = Open(2);
    // The buzzer does support sine, so it is the creation in the back end that fails here, not the
    // capability check.
    fail_next = -1;
    EXPECT_EQ(GUX_HapticRumbleInit(buzzer), -1);
    EXPECT_EQ(GUX_HapticRumblePlay(buzzer, 0.5f, 40), -1);
    EXPECT_STREQ(GUX_GetError(), "Haptic: Rumble effect not initialized on haptic device");
}

TEST_F(Haptic, StopClosesEveryDeviceWhateverItsCount)
{
    // The wheel ends up with an open count of 2 and the pad with 1.
    GUX_Haptic *wheel = Open(0);
    GUX_HapticOpen(0);
    Open(1);
    GUX_HapticEffect sine = Effect(GUX_HAPTIC_SINE);
    ASSERT_EQ(GUX_HapticNewEffect(wheel, &sine), 0);
    calls.clear();
    GUX_HapticQuit();
    // The device opened last is closed first, each one's effects are destroyed before it closes,
    // and the back end quits last.
    EXPECT_EQ(calls, (Calls{ "close 1", "destroy 0", "close 0", "quit" }));
    EXPECT_EQ(GUX_HapticOpened(0), 0);
    // TearDown quits once more, so the subsystem is started again to keep the calls paired.
    ASSERT_EQ(GUX_HapticInit(), 0);
}
