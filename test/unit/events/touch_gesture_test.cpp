/* touch_gesture_test.cpp: touch devices and finger events, multi-finger rotate and pinch, and
   stroke templates: recording, recognition, the hash, and saving and loading them. */
#include "events_fixture.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr GUX_TouchID kTouch = 1;
/* The hash of a template whose 128 coordinates are all 0: 5381 * 33^128 modulo 2^32. */
constexpr GUX_GestureID kZeroTemplateId = 2861262085;

struct Point
{
    float x, y;
};

class TouchTest : public EventLoopTest
{
protected:
    void SetUp() override
    {
        EventLoopTest::SetUp();
        ASSERT_EQ(GUX_AddTouch(kTouch, "test"), 0);
    }

    /* One finger: down at the first point, through the others, up at the last. */
    static void Stroke(const std::vector<Point> &points, GUX_TouchID touch = kTouch)
    {
        GUX_SendTouch(touch, 1, GUX_TRUE, points[0].x, points[0].y, 1.0f);
        for (size_t i = 1; i < points.size(); ++i) {
            GUX_SendTouchMotion(touch, 1, points[i].x, points[i].y, 1.0f);
        }
        GUX_SendTouch(touch, 1, GUX_FALSE, points.back().x, points.back().y, 1.0f);
    }

    static std::vector<Point> Ell(float scale = 1.0f)
    {
        std::vector<Point> points;
        for (int i = 0; i <= 20; ++i) {
            points.push_back({0.1f, 0.1f + scale * 0.04f * i});
        }
        for (int i = 1; i <= 20; ++i) {
            points.push_back({0.1f + scale * 0.04f * i, 0.1f + scale * 0.8f});
        }
        return points;
    }

    static std::vector<Point> Circle()
    {
        std::vector<Point> points;
        for (int i = 0; i <= 40; ++i) {
            const double a = 2 * 3.14159265358979 * i / 40;
            points.push_back({(float)(0.5 + 0.3 * std::cos(a)), (float)(0.5 + 0.3 * std::sin(a))});
        }
        return points;
    }

    static GUX_GestureID Record(const std::vector<Point> &points, GUX_TouchID touch = kTouch)
    {
        EXPECT_EQ(GUX_RecordGesture(touch < 0 ? -1 : touch), 1);
        Stroke(points, touch < 0 ? kTouch : touch);
        const auto records = DrainType(GUX_DOLLARRECORD);
        Drain();
        EXPECT_EQ(records.size(), 1u);
        return records.empty() ? -2 : records[0].dgesture.gestureId;
    }

    static std::vector<Uint8> SaveAll(int expected)
    {
        std::vector<Uint8> bytes(64 * 1024);
        GUX_RWops *rw = GUX_RWFromMem(bytes.data(), (int)bytes.size());
        EXPECT_EQ(GUX_SaveAllDollarTemplates(rw), expected);
        bytes.resize((size_t)rw->seek(rw, 0, GUX_SEEK_FROM_CURRENT));
        rw->close(rw);
        return bytes;
    }

    static int Load(GUX_TouchID touch, const std::vector<Uint8> &bytes)
    {
        GUX_RWops *rw = GUX_RWFromConstMem(bytes.data(), (int)bytes.size());
        const int result = GUX_LoadDollarTemplates(touch, rw);
        rw->close(rw);
        return result;
    }

    static std::vector<Uint8> TemplateOf(float value)
    {
        std::vector<Uint8> bytes(512);
        for (size_t i = 0; i < bytes.size(); i += 4) {
            std::memcpy(&bytes[i], &value, 4);
        }
        return bytes;
    }
};

TEST_F(TouchTest, DevicesAndTheirErrors)
{
    EXPECT_EQ(GUX_AddTouch(kTouch, "again"), 0);
    EXPECT_EQ(GUX_AddTouch(20, nullptr), 1);
    EXPECT_EQ(GUX_GetNumTouchDevices(), 2);
    EXPECT_EQ(GUX_GetTouchDevice(1), 20);
    for (int index : {2, -1}) {
        EXPECT_EQ(GUX_GetTouchDevice(index), 0);
        EXPECT_EQ(Error(), "Unknown touch device index " + std::to_string(index));
    }

    EXPECT_EQ(GUX_GetTouch(99), nullptr);
    EXPECT_EQ(Error(), "Unknown touch device id 99, cannot reset");
    static int resets;
    resets = 0;
    GUX_event_hooks.reset_touch = [] { ++resets; };
    EXPECT_EQ(GUX_GetNumTouchFingers(99), 0);
    EXPECT_EQ(Error(), "Unknown touch id 99, resetting");
    EXPECT_EQ(resets, 1);
    GUX_event_hooks.reset_touch = nullptr;
    EXPECT_EQ(GUX_GetTouchFinger(99, 0), nullptr);
    EXPECT_EQ(GUX_SendTouch(99, 1, GUX_TRUE, 0, 0, 0), -1);
    EXPECT_EQ(GUX_SendTouchMotion(99, 1, 0, 0, 0), -1);

    GUX_DelTouch(kTouch);
    EXPECT_EQ(GUX_GetNumTouchDevices(), 1);
    EXPECT_EQ(GUX_GetTouchDevice(0), 20);
}

TEST_F(TouchTest, FingersDownMoveAndUp)
{
    EXPECT_EQ(GUX_SendTouch(kTouch, 5, GUX_FALSE, 0.5f, 0.5f, 1.0f), 0); /* not down: nothing */
    EXPECT_EQ(GUX_SendTouch(kTouch, 5, GUX_TRUE, 0.1f, 0.2f, 0.5f), 1);
    EXPECT_EQ(GUX_SendTouch(kTouch, 5, GUX_TRUE, 0.1f, 0.2f, 0.5f), 0); /* already down */
    EXPECT_EQ(GUX_SendTouchMotion(kTouch, 5, 0.1f, 0.2f, 0.5f), 0);    /* nothing changed */
    EXPECT_EQ(GUX_SendTouchMotion(kTouch, 5, 0.3f, 0.5f, 0.5f), 1);
    EXPECT_EQ(GUX_SendTouchMotion(kTouch, 6, 0.7f, 0.7f, 0.2f), 1); /* unknown finger: a down */
    EXPECT_EQ(GUX_GetNumTouchFingers(kTouch), 2);
    ASSERT_NE(GUX_GetTouchFinger(kTouch, 0), nullptr);
    EXPECT_EQ(GUX_GetTouchFinger(kTouch, 0)->id, 5);
    EXPECT_EQ(GUX_GetTouchFinger(kTouch, 2), nullptr);
    EXPECT_EQ(Error(), "Unknown touch finger");
    EXPECT_EQ(GUX_SendTouch(kTouch, 5, GUX_FALSE, 0.9f, 0.9f, 0.1f), 1);
    EXPECT_EQ(GUX_GetNumTouchFingers(kTouch), 1);
    EXPECT_EQ(GUX_GetTouchFinger(kTouch, 0)->id, 6);

    struct Expected
    {
        Uint32 type;
        GUX_FingerID finger;
        float x, y, dx, dy, pressure;
    };
    const Expected expected[] = {
        {GUX_FINGERDOWN, 5, 0.1f, 0.2f, 0.0f, 0.0f, 0.5f},
        {GUX_FINGERMOTION, 5, 0.3f, 0.5f, 0.3f - 0.1f, 0.5f - 0.2f, 0.5f},
        {GUX_FINGERDOWN, 6, 0.7f, 0.7f, 0.0f, 0.0f, 0.2f},
        /* the last stored position, the reported pressure */
        {GUX_FINGERUP, 5, 0.3f, 0.5f, 0.0f, 0.0f, 0.1f},
    };
    const auto events = Drain();
    ASSERT_EQ(events.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const GUX_TouchFingerEvent &f = events[i].tfinger;
        EXPECT_EQ(f.type, expected[i].type) << i;
        EXPECT_EQ(f.touchId, kTouch);
        EXPECT_EQ(f.fingerId, expected[i].finger) << i;
        EXPECT_FLOAT_EQ(f.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(f.y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(f.dx, expected[i].dx) << i;
        EXPECT_FLOAT_EQ(f.dy, expected[i].dy) << i;
        EXPECT_FLOAT_EQ(f.pressure, expected[i].pressure) << i;
    }

    /* With the type off the finger is still tracked. */
    GUX_EventState(GUX_FINGERDOWN, GUX_DISABLE);
    EXPECT_EQ(GUX_SendTouch(kTouch, 7, GUX_TRUE, 0.0f, 0.0f, 1.0f), 0);
    EXPECT_EQ(GUX_GetNumTouchFingers(kTouch), 2);
}

TEST_F(TouchTest, TwoFingersRotateAndPinchAroundTheirCentroid)
{
    struct Case
    {
        const char *name;
        Point still, start, end;
        float dTheta, dDist, cx, cy;
    };
    const Case cases[] = {
        {"pinch out", {0.4f, 0.5f}, {0.6f, 0.5f}, {0.7f, 0.5f}, 0.0f, 0.05f, 0.55f, 0.5f},
        {"quarter turn", {0.4f, 0.5f}, {0.6f, 0.5f}, {0.5f, 0.6f}, 0.785398f, -0.0292893f, 0.45f, 0.55f},
        /* the moved finger lands on the new centroid: no direction, so no rotation */
        {"onto the centroid", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, -0.5f, 0.0f, 0.0f},
        /* both fingers start at the same place: no previous distance */
        {"from the centroid", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.6f, 0.5f}, 0.0f, 0.0f, 0.55f, 0.5f},
    };
    GUX_TouchID touch = 100;
    for (const Case &c : cases) {
        ++touch;
        GUX_AddTouch(touch, nullptr);
        GUX_SendTouch(touch, 1, GUX_TRUE, c.still.x, c.still.y, 1.0f);
        GUX_SendTouch(touch, 2, GUX_TRUE, c.start.x, c.start.y, 1.0f);
        ASSERT_TRUE(DrainType(GUX_MULTIGESTURE).empty()) << c.name;
        GUX_SendTouchMotion(touch, 2, c.end.x, c.end.y, 1.0f);
        const auto multi = DrainType(GUX_MULTIGESTURE);
        ASSERT_EQ(multi.size(), 1u) << c.name;
        const GUX_MultiGestureEvent &m = multi[0].mgesture;
        EXPECT_EQ(m.touchId, touch);
        EXPECT_EQ(m.numFingers, 2) << c.name;
        EXPECT_NEAR(m.dTheta, c.dTheta, 1e-5) << c.name;
        EXPECT_NEAR(m.dDist, c.dDist, 1e-5) << c.name;
        EXPECT_NEAR(m.x, c.cx, 1e-6) << c.name;
        EXPECT_NEAR(m.y, c.cy, 1e-6) << c.name;
        Drain();
    }

    /* One finger alone never makes a multi-finger gesture. */
    GUX_SendTouch(kTouch, 1, GUX_TRUE, 0.1f, 0.1f, 1.0f);
    GUX_SendTouchMotion(kTouch, 1, 0.2f, 0.2f, 1.0f);
    EXPECT_TRUE(DrainType(GUX_MULTIGESTURE).empty());
}

/* Events pushed by the application can lift or move a finger that never went down; the count
   must not wrap (or be divided by) and later gestures must be unaffected. */
TEST_F(TouchTest, LiftOrMotionWithNoFingerDownIsIgnored)
{
    GUX_Event bogus{};
    bogus.tfinger.touchId = kTouch;
    for (Uint32 type : {GUX_FINGERUP, GUX_FINGERMOTION}) {
        bogus.type = type;
        bogus.tfinger.dx = 0.1f;
        ASSERT_EQ(GUX_PushEvent(&bogus), 1);
    }
    GUX_SendTouch(kTouch, 1, GUX_TRUE, 0.4f, 0.5f, 1.0f);
    GUX_SendTouch(kTouch, 2, GUX_TRUE, 0.6f, 0.5f, 1.0f);
    GUX_SendTouchMotion(kTouch, 2, 0.7f, 0.5f, 1.0f);
    const auto multi = DrainType(GUX_MULTIGESTURE);
    ASSERT_EQ(multi.size(), 1u);
    EXPECT_EQ(multi[0].mgesture.numFingers, 2);
    EXPECT_NEAR(multi[0].mgesture.x, 0.55f, 1e-6);
    EXPECT_TRUE(DrainType(GUX_DOLLARGESTURE).empty());
}

TEST_F(TouchTest, RecordedStrokesAreRecognised)
{
    const GUX_GestureID ell = Record(Ell());
    const GUX_GestureID circle = Record(Circle());
    ASSERT_GE(ell, 0);
    ASSERT_GE(circle, 0);
    EXPECT_NE(ell, circle);
    EXPECT_LE(ell, (GUX_GestureID)0xFFFFFFFF);

    struct Case
    {
        const char *name;
        std::vector<Point> stroke;
        GUX_GestureID expected;
    };
    const Case cases[] = {
        {"same ell", Ell(), ell},
        {"smaller ell", Ell(0.5f), ell},
        {"circle", Circle(), circle},
    };
    for (const Case &c : cases) {
        Stroke(c.stroke);
        const auto found = DrainType(GUX_DOLLARGESTURE);
        ASSERT_EQ(found.size(), 1u) << c.name;
        const GUX_DollarGestureEvent &g = found[0].dgesture;
        EXPECT_EQ(g.gestureId, c.expected) << c.name;
        EXPECT_EQ(g.touchId, kTouch);
        EXPECT_EQ(g.numFingers, 1u);
        EXPECT_LT(g.error, 5.0f) << c.name;
        Drain();
    }
}

/* A perfectly straight horizontal stroke has no height: the template must not be NaN, and the
   same stroke must be recognised with a small error. */
TEST_F(TouchTest, StraightStrokeMakesAUsableTemplate)
{
    std::vector<Point> line;
    for (int i = 0; i <= 20; ++i) {
        line.push_back({0.1f + 0.04f * i, 0.5f});
    }
    const GUX_GestureID id = Record(line);
    ASSERT_GE(id, 0);
    const auto bytes = SaveAll(1);
    ASSERT_EQ(bytes.size(), 512u);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        float value;
        std::memcpy(&value, &bytes[i], 4);
        EXPECT_TRUE(std::isfinite(value)) << i;
    }
    Stroke(line);
    const auto found = DrainType(GUX_DOLLARGESTURE);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].dgesture.gestureId, id);
    EXPECT_LT(found[0].dgesture.error, 1.0f);
}

TEST_F(TouchTest, TapAgainstTheZeroTemplate)
{
    /* Recording a tap cannot normalise: nothing is stored and the record says -1. */
    EXPECT_EQ(Record({{0.3f, 0.3f}}), -1);
    SaveAll(0);

    /* A tap without templates recognises nothing; with the zero template it matches exactly. */
    Stroke({{0.3f, 0.3f}});
    EXPECT_TRUE(DrainType(GUX_DOLLARGESTURE).empty());
    ASSERT_EQ(Load(kTouch, std::vector<Uint8>(512, 0)), 1);
    Stroke({{0.3f, 0.3f}});
    const auto found = DrainType(GUX_DOLLARGESTURE);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].dgesture.gestureId, kZeroTemplateId);
    EXPECT_EQ(found[0].dgesture.error, 0.0f);
    EXPECT_FLOAT_EQ(found[0].dgesture.x, 0.3f);

    std::vector<Uint8> one(512);
    GUX_RWops *rw = GUX_RWFromMem(one.data(), (int)one.size());
    EXPECT_EQ(GUX_SaveDollarTemplate(kZeroTemplateId, rw), 1);
    rw->close(rw);
    EXPECT_EQ(one, std::vector<Uint8>(512, 0));
    EXPECT_EQ(GUX_SaveDollarTemplate(kZeroTemplateId, nullptr), 0);
    EXPECT_EQ(GUX_SaveDollarTemplate(12345, nullptr), -1);
    EXPECT_EQ(Error(), "Unknown gestureId");
}

/* Coordinates are truncated toward zero and reduced modulo 2^32, with a defined value for
   every bit pattern a file may hold. */
TEST_F(TouchTest, HashOfUnusualCoordinates)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float value;
        bool hashes_like_zero;
    };
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), true},
        {inf, true},
        {-inf, true},
        {0.9f, true},
        {-0.9f, true},
        {-0.0f, true},
        {4294967296.0f, true},
        {1e30f, true},
        {-1e30f, true},
        {std::numeric_limits<float>::max(), true},
        {1.0f, false},
        {-1.0f, false},
    };
    for (const Case &c : cases) {
        GUX_TouchQuit();
        GUX_AddTouch(kTouch, nullptr);
        ASSERT_EQ(Load(kTouch, TemplateOf(c.value)), 1) << c.value;
        EXPECT_EQ(GUX_SaveDollarTemplate(kZeroTemplateId, nullptr), c.hashes_like_zero ? 0 : -1) << c.value;
    }
    /* 2^32 - 256 is -256 modulo 2^32. */
    GUX_TouchQuit();
    GUX_AddTouch(kTouch, nullptr);
    Load(kTouch, TemplateOf(4294967040.0f));
    Load(kTouch, TemplateOf(-256.0f));
    Stroke({{0.0f, 0.0f}});
    const auto found = DrainType(GUX_DOLLARGESTURE);
    ASSERT_EQ(found.size(), 1u);
    /* The tap is nearest to the -256 template; saving by its id finds the first template of
       that id, the 2^32 - 256 one. */
    std::vector<Uint8> saved(512);
    GUX_RWops *rw = GUX_RWFromMem(saved.data(), 512);
    EXPECT_EQ(GUX_SaveDollarTemplate(found[0].dgesture.gestureId, rw), 1);
    rw->close(rw);
    EXPECT_EQ(saved, TemplateOf(4294967040.0f));
    EXPECT_EQ(SaveAll(2).size(), 1024u);
}

TEST_F(TouchTest, SaveAndLoadRoundTripByteForByte)
{
    std::vector<Uint8> bytes(3 * 512);
    Uint32 state = 12345;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        state = state * 1103515245u + 12345u;
        Uint32 word = state;
        if (i % 64 == 0) {
            word = 0x7F800001u; /* a signalling NaN */
        } else if (i % 64 == 4) {
            word = 0x80000000u; /* negative zero */
        }
        std::memcpy(&bytes[i], &word, 4);
    }
    bytes.resize(bytes.size() + 100); /* a partial template at the end is ignored */
    ASSERT_EQ(Load(kTouch, bytes), 3);
    const auto saved = SaveAll(3);
    bytes.resize(3 * 512);
    EXPECT_EQ(saved, bytes);

    /* Reloaded, the same ids come back (the hash is recomputed from the same points). */
    GUX_AddTouch(2, nullptr);
    ASSERT_EQ(Load(2, saved), 3);
    EXPECT_EQ(SaveAll(6).size(), 6 * 512u);
}

TEST_F(TouchTest, LoadErrors)
{
    EXPECT_EQ(GUX_LoadDollarTemplates(kTouch, nullptr), 0);
    EXPECT_EQ(Load(42, std::vector<Uint8>(512)), -1);
    EXPECT_EQ(Error(), "given touch id not found");
    EXPECT_EQ(Load(kTouch, std::vector<Uint8>(500)), -1);
    EXPECT_EQ(Error(), "could not read any dollar gesture from rwops");
    EXPECT_EQ(Load(kTouch, std::vector<Uint8>(1000)), 1);

    /* With a negative id each template goes to every device and counts once. */
    GUX_AddTouch(2, nullptr);
    EXPECT_EQ(Load(-1, std::vector<Uint8>(1024)), 2);
    SaveAll(5);

    /* No device at all: nothing is stored, so nothing is reported as loaded. */
    GUX_TouchQuit();
    EXPECT_EQ(Load(-1, std::vector<Uint8>(512)), -1);
    EXPECT_EQ(Error(), "could not read any dollar gesture from rwops");
}

TEST_F(TouchTest, RecordingForAllDevicesStaysOn)
{
    GUX_AddTouch(2, nullptr);
    EXPECT_EQ(GUX_RecordGesture(42), 0);
    const GUX_GestureID first = Record(Ell(), -1);
    ASSERT_GE(first, 0);
    SaveAll(2); /* one copy per device */
    /* A later recording for one device still goes to every device. */
    const GUX_GestureID second = Record(Circle(), 2);
    ASSERT_GE(second, 0);
    SaveAll(4);
}

} // namespace
