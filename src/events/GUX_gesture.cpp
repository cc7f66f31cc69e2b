/* GUX_gesture.cpp: gestures from finger events: multi-finger rotate and pinch, and single strokes
   recorded as templates and recognised against them (resample, rotate, scale, golden-section
   search over the rotation). */
#include "GUX_internal.h"

#include <cmath>

#include "events/GUX_gesture_c.h"

namespace {

constexpr int GUX_MAXPATHSIZE = 1024;
constexpr int GUX_DOLLARNPOINTS = 64;
constexpr float GUX_DOLLARSIZE = 256.0f;
constexpr double GUX_PI = 3.14159265358979323846;
constexpr double GUX_PHI = 0.618033989;
constexpr double GUX_ONE_MINUS_PHI = 0.381966011;

/* One template in a stream: 64 points of two little-endian floats. */
constexpr size_t GUX_POINT_BYTES = 8;

struct GUX_FloatPoint
{
    float x;
    float y;
};

struct GUX_DollarPath
{
    float length;
    int numPoints;
    GUX_FloatPoint p[GUX_MAXPATHSIZE];
};

struct GUX_DollarTemplate
{
    GUX_FloatPoint path[GUX_DOLLARNPOINTS];
    Uint32 hash;
};

struct GUX_GestureTouch
{
    GUX_TouchID id;
    GUX_FloatPoint centroid;
    GUX_DollarPath dollarPath;
    Uint16 numDownFingers;
    int numDollarTemplates;
    GUX_DollarTemplate *dollarTemplate;
    GUX_bool recording;
};

/* No lock: gesture processing runs inside GUX_PushEvent on the pushing thread (the pumping
   thread for platform touches). */
GUX_GestureTouch *GUX_gestureTouch = nullptr;
int GUX_numGestureTouches = 0;
GUX_bool GUX_recordAll = GUX_FALSE;

GUX_GestureTouch *GUX_GetGestureTouch(GUX_TouchID id)
{
    for (int i = 0; i < GUX_numGestureTouches; ++i) {
        if (GUX_gestureTouch[i].id == id) {
            return &GUX_gestureTouch[i];
        }
    }
    return nullptr;
}

/* A coordinate truncated toward zero and taken modulo 2^32. Loaded templates may hold any bit
   pattern, so every float has a defined answer: NaN and the infinities give 0, and huge values
   are reduced exactly (fmod of an integral double is exact). */
Uint32 GUX_HashCoordinate(float value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    constexpr double two32 = 4294967296.0;
    double reduced = std::fmod(std::trunc(static_cast<double>(value)), two32);
    if (reduced < 0) {
        reduced += two32;
    }
    return static_cast<Uint32>(reduced);
}

Uint32 GUX_HashDollar(const GUX_FloatPoint *points)
{
    Uint32 hash = 5381;
    for (int i = 0; i < GUX_DOLLARNPOINTS; ++i) {
        hash = hash * 33 + GUX_HashCoordinate(points[i].x);
        hash = hash * 33 + GUX_HashCoordinate(points[i].y);
    }
    return hash;
}

float GUX_Distance(const GUX_FloatPoint &a, const GUX_FloatPoint &b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

/* Mean distance between the points rotated about the origin by ang and the template's. */
float GUX_DollarDifference(const GUX_FloatPoint *points, const GUX_FloatPoint *templ, float ang)
{
    const double c = std::cos(static_cast<double>(ang));
    const double s = std::sin(static_cast<double>(ang));
    float dist = 0.0f;
    for (int i = 0; i < GUX_DOLLARNPOINTS; ++i) {
        const GUX_FloatPoint p = {static_cast<float>(points[i].x * c - points[i].y * s),
                                  static_cast<float>(points[i].x * s + points[i].y * c)};
        dist += GUX_Distance(p, templ[i]);
    }
    return dist / GUX_DOLLARNPOINTS;
}

/* Golden-section search for the rotation within +-45 degrees that fits best; stops once the
   bracket is 2 degrees wide. */
float GUX_BestDollarDifference(const GUX_FloatPoint *points, const GUX_FloatPoint *templ)
{
    double ta = -GUX_PI / 4;
    double tb = GUX_PI / 4;
    const double dt = GUX_PI / 90;
    float x1 = static_cast<float>(GUX_PHI * ta + GUX_ONE_MINUS_PHI * tb);
    float f1 = GUX_DollarDifference(points, templ, x1);
    float x2 = static_cast<float>(GUX_ONE_MINUS_PHI * ta + GUX_PHI * tb);
    float f2 = GUX_DollarDifference(points, templ, x2);
    while (std::fabs(ta - tb) > dt) {
        if (f1 < f2) {
            tb = x2;
            x2 = x1;
            f2 = f1;
            x1 = static_cast<float>(GUX_PHI * ta + GUX_ONE_MINUS_PHI * tb);
            f1 = GUX_DollarDifference(points, templ, x1);
        } else {
            ta = x1;
            x1 = x2;
            f1 = f2;
            x2 = static_cast<float>(GUX_ONE_MINUS_PHI * ta + GUX_PHI * tb);
            f2 = GUX_DollarDifference(points, templ, x2);
        }
    }
    return f1 < f2 ? f1 : f2;
}

/* Resamples the stroke to 64 points, rotates it about its centroid and scales it to the
   256-unit box. Returns 64, or 0 (error set) when the stroke is too short to resample; points
   then hold what was emitted so far and the rest as they were. */
int GUX_DollarNormalize(const GUX_DollarPath *path, GUX_FloatPoint *points)
{
    const int count = path->numPoints;
    float length = path->length;
    if (length <= 0) {
        length = 0;
        for (int i = 1; i < count; ++i) {
            length += GUX_Distance(path->p[i - 1], path->p[i]);
        }
    }

    /* Normally 63 or 64 points come out; the cap only ends a degenerate walk (a distance that
       no longer shrinks when the interval is subtracted) that would otherwise never stop. */
    constexpr int emitCap = 2 * GUX_DOLLARNPOINTS;
    const float interval = length / (GUX_DOLLARNPOINTS - 1);
    float dist = interval;
    int numPoints = 0;
    GUX_FloatPoint centroid = {0.0f, 0.0f};
    for (int i = 1; i < count && numPoints < emitCap; ++i) {
        const GUX_FloatPoint &a = path->p[i - 1];
        const GUX_FloatPoint &b = path->p[i];
        const float d = GUX_Distance(a, b);
        while (dist + d > interval && numPoints < emitCap) {
            const float t = (interval - dist) / d;
            const GUX_FloatPoint q = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            if (numPoints < GUX_DOLLARNPOINTS) {
                points[numPoints] = q;
            }
            centroid.x += q.x;
            centroid.y += q.y;
            ++numPoints;
            dist -= interval;
        }
        dist += d;
    }
    if (numPoints < GUX_DOLLARNPOINTS - 1) {
        GUX_SetError("ERROR: NumPoints = %i", numPoints);
        return 0;
    }

    points[GUX_DOLLARNPOINTS - 1] = path->p[count - 1];
    centroid.x /= GUX_DOLLARNPOINTS;
    centroid.y /= GUX_DOLLARNPOINTS;

    const float ang = static_cast<float>(
        std::atan2(static_cast<double>(centroid.y - points[0].y), static_cast<double>(centroid.x - points[0].x)));
    const double c = std::cos(static_cast<double>(ang));
    const double s = std::sin(static_cast<double>(ang));
    float xmin = centroid.x, xmax = centroid.x;
    float ymin = centroid.y, ymax = centroid.y;
    for (int i = 0; i < GUX_DOLLARNPOINTS; ++i) {
        const float px = points[i].x - centroid.x;
        const float py = points[i].y - centroid.y;
        points[i].x = static_cast<float>(px * c - py * s + centroid.x);
        points[i].y = static_cast<float>(px * s + py * c + centroid.y);
        xmin = GUX_min(xmin, points[i].x);
        xmax = GUX_max(xmax, points[i].x);
        ymin = GUX_min(ymin, points[i].y);
        ymax = GUX_max(ymax, points[i].y);
    }

    /* An exactly straight horizontal or vertical stroke has no extent across: that axis is
       left unscaled rather than divided by zero (which would make a NaN template). */
    const float w = xmax - xmin;
    const float h = ymax - ymin;
    for (int i = 0; i < GUX_DOLLARNPOINTS; ++i) {
        const float dx = points[i].x - centroid.x;
        const float dy = points[i].y - centroid.y;
        points[i].x = w != 0.0f ? dx * GUX_DOLLARSIZE / w : dx;
        points[i].y = h != 0.0f ? dy * GUX_DOLLARSIZE / h : dy;
    }
    return GUX_DOLLARNPOINTS;
}

int GUX_AddDollarGestureTo(GUX_GestureTouch *inTouch, const GUX_FloatPoint *path)
{
    auto *grown = static_cast<GUX_DollarTemplate *>(
        GUX_realloc(inTouch->dollarTemplate, (inTouch->numDollarTemplates + 1) * sizeof(GUX_DollarTemplate)));
    if (!grown) {
        return GUX_OutOfMemory();
    }
    inTouch->dollarTemplate = grown;
    GUX_DollarTemplate &templ = grown[inTouch->numDollarTemplates];
    GUX_memcpy(templ.path, path, sizeof(templ.path));
    templ.hash = GUX_HashDollar(templ.path);
    return inTouch->numDollarTemplates++;
}

/* Without a record: to every record in order; the index of the last addition, or -1 as soon
   as one fails. */
int GUX_AddDollarGesture(GUX_GestureTouch *inTouch, const GUX_FloatPoint *path)
{
    if (inTouch) {
        return GUX_AddDollarGestureTo(inTouch, path);
    }
    if (GUX_numGestureTouches == 0) {
        return GUX_SetError("no gesture touch devices registered");
    }
    int index = -1;
    for (int i = 0; i < GUX_numGestureTouches; ++i) {
        index = GUX_AddDollarGestureTo(&GUX_gestureTouch[i], path);
        if (index < 0) {
            return -1;
        }
    }
    return index;
}

/* 1 when all 64 points were written. The bytes are assembled as integers: a float round trip
   through the x87 stack would quiet a signalling NaN and change a loaded template's bits. */
int GUX_SaveTemplate(const GUX_DollarTemplate *templ, GUX_RWops *dst)
{
    Uint32 raw[2 * GUX_DOLLARNPOINTS];
    GUX_memcpy(raw, templ->path, sizeof(raw));
    for (Uint32 &word : raw) {
        word = GUX_SwapLE32(word);
    }
    return dst->write(dst, raw, GUX_POINT_BYTES, GUX_DOLLARNPOINTS) == GUX_DOLLARNPOINTS ? 1 : 0;
}

void GUX_PushDollar(Uint32 type, GUX_TouchID touchId, GUX_GestureID gestureId, Uint32 numFingers, float error,
                    GUX_FloatPoint centroid)
{
    GUX_Event event;
    GUX_memset(&event, 0, sizeof(event));
    event.dgesture.type = type;
    event.dgesture.touchId = touchId;
    event.dgesture.gestureId = gestureId;
    event.dgesture.numFingers = numFingers;
    event.dgesture.error = error;
    event.dgesture.x = centroid.x;
    event.dgesture.y = centroid.y;
    GUX_PushEvent(&event);
}

void GUX_PushMulti(GUX_TouchID touchId, float dTheta, float dDist, GUX_FloatPoint centroid, Uint16 numFingers)
{
    GUX_Event event;
    GUX_memset(&event, 0, sizeof(event));
    event.mgesture.type = GUX_MULTIGESTURE;
    event.mgesture.touchId = touchId;
    event.mgesture.dTheta = dTheta;
    event.mgesture.dDist = dDist;
    event.mgesture.x = centroid.x;
    event.mgesture.y = centroid.y;
    event.mgesture.numFingers = numFingers;
    GUX_PushEvent(&event);
}

void GUX_FingerMotion(GUX_GestureTouch *inTouch, const GUX_TouchFingerEvent &finger)
{
    GUX_DollarPath &path = inTouch->dollarPath;
    if (path.numPoints > 0 && path.numPoints < GUX_MAXPATHSIZE) {
        path.length += GUX_Distance(path.p[path.numPoints - 1], inTouch->centroid);
        path.p[path.numPoints++] = inTouch->centroid;
    }

    const GUX_FloatPoint lastP = {finger.x - finger.dx, finger.y - finger.dy};
    const GUX_FloatPoint lastCentroid = inTouch->centroid;
    inTouch->centroid.x += finger.dx / inTouch->numDownFingers;
    inTouch->centroid.y += finger.dy / inTouch->numDownFingers;

    if (inTouch->numDownFingers > 1) {
        GUX_FloatPoint lv = {lastP.x - lastCentroid.x, lastP.y - lastCentroid.y};
        GUX_FloatPoint v = {finger.x - inTouch->centroid.x, finger.y - inTouch->centroid.y};
        const float lDist = std::sqrt(lv.x * lv.x + lv.y * lv.y);
        const float Dist = std::sqrt(v.x * v.x + v.y * v.y);
        float dTheta = 0.0f;
        float dDist = 0.0f;
        if (lDist != 0.0f) {
            dDist = Dist - lDist;
            /* A finger now on the centroid has no direction: no rotation rather than NaN. */
            if (Dist != 0.0f) {
                lv.x /= lDist;
                lv.y /= lDist;
                v.x /= Dist;
                v.y /= Dist;
                dTheta = std::atan2(lv.x * v.y - lv.y * v.x, lv.x * v.x + lv.y * v.y);
            }
        }
        GUX_PushMulti(inTouch->id, dTheta, dDist, inTouch->centroid, inTouch->numDownFingers);
    }
}

void GUX_FingerUp(GUX_GestureTouch *inTouch, const GUX_TouchFingerEvent &finger)
{
    const GUX_TouchID id = inTouch->id;
    --inTouch->numDownFingers;

    GUX_FloatPoint points[GUX_DOLLARNPOINTS] = {};
    if (inTouch->recording) {
        inTouch->recording = GUX_FALSE;
        GUX_GestureID gestureId = -1;
        /* A stroke that cannot be normalised is not stored: it would be a template of
           whatever the resampling left behind. */
        if (GUX_DollarNormalize(&inTouch->dollarPath, points)) {
            const int index = GUX_AddDollarGesture(GUX_recordAll ? nullptr : inTouch, points);
            if (index >= 0) {
                gestureId = static_cast<GUX_GestureID>(GUX_HashDollar(points));
            }
        }
        if (GUX_recordAll) {
            for (int i = 0; i < GUX_numGestureTouches; ++i) {
                GUX_gestureTouch[i].recording = GUX_FALSE;
            }
        }
        GUX_PushDollar(GUX_DOLLARRECORD, id, gestureId, 0, 0.0f, {0.0f, 0.0f});
    } else {
        /* A failed normalisation (a tap) still compares what it left: the zero points. */
        GUX_DollarNormalize(&inTouch->dollarPath, points);
        float bestDiff = 10000.0f;
        int bestTempl = -1;
        for (int i = 0; i < inTouch->numDollarTemplates; ++i) {
            const float diff = GUX_BestDollarDifference(points, inTouch->dollarTemplate[i].path);
            if (diff < bestDiff) {
                bestDiff = diff;
                bestTempl = i;
            }
        }
        if (bestTempl >= 0) {
            GUX_PushDollar(GUX_DOLLARGESTURE, id, static_cast<GUX_GestureID>(inTouch->dollarTemplate[bestTempl].hash),
                           inTouch->numDownFingers + 1u, bestDiff, inTouch->centroid);
        }
    }

    /* The push ran the filter and the watchers, which may have changed the records. */
    inTouch = GUX_GetGestureTouch(id);
    if (inTouch && inTouch->numDownFingers > 0) {
        const float n = inTouch->numDownFingers;
        inTouch->centroid.x = (inTouch->centroid.x * (n + 1) - finger.x) / n;
        inTouch->centroid.y = (inTouch->centroid.y * (n + 1) - finger.y) / n;
    }
}

} // namespace

int GUX_GestureAddTouch(GUX_TouchID touchId)
{
    auto *grown = static_cast<GUX_GestureTouch *>(
        GUX_realloc(GUX_gestureTouch, (GUX_numGestureTouches + 1) * sizeof(GUX_GestureTouch)));
    if (!grown) {
        return GUX_OutOfMemory();
    }
    GUX_gestureTouch = grown;
    GUX_GestureTouch &record = grown[GUX_numGestureTouches];
    GUX_memset(&record, 0, sizeof(record));
    record.id = touchId;
    ++GUX_numGestureTouches;
    return 0;
}

int GUX_GestureDelTouch(GUX_TouchID touchId)
{
    GUX_GestureTouch *record = GUX_GetGestureTouch(touchId);
    if (!record) {
        return -1;
    }
    GUX_free(record->dollarTemplate);
    --GUX_numGestureTouches;
    GUX_GestureTouch *last = &GUX_gestureTouch[GUX_numGestureTouches];
    if (record != last) {
        GUX_memcpy(record, last, sizeof(*record));
    }
    return 0;
}

void GUX_GestureQuit(void)
{
    for (int i = 0; i < GUX_numGestureTouches; ++i) {
        GUX_free(GUX_gestureTouch[i].dollarTemplate);
    }
    GUX_free(GUX_gestureTouch);
    GUX_gestureTouch = nullptr;
    GUX_numGestureTouches = 0;
    /* Every record is gone: a later start records per device again until asked otherwise. */
    GUX_recordAll = GUX_FALSE;
}

void GUX_GestureProcessEvent(GUX_Event *event)
{
    const Uint32 type = event->type;
    if (type != GUX_FINGERDOWN && type != GUX_FINGERUP && type != GUX_FINGERMOTION) {
        return;
    }
    const GUX_TouchFingerEvent finger = event->tfinger;
    GUX_GestureTouch *inTouch = GUX_GetGestureTouch(finger.touchId);
    if (!inTouch) {
        return;
    }

    if (type == GUX_FINGERDOWN) {
        if (inTouch->numDownFingers == 0xFFFF) {
            return; /* the counter is full: a further finger cannot be averaged in */
        }
        ++inTouch->numDownFingers;
        const float n = inTouch->numDownFingers;
        inTouch->centroid.x = (inTouch->centroid.x * (n - 1) + finger.x) / n;
        inTouch->centroid.y = (inTouch->centroid.y * (n - 1) + finger.y) / n;
        GUX_DollarPath &path = inTouch->dollarPath;
        path.length = 0;
        path.p[0] = {finger.x, finger.y};
        path.numPoints = 1;
        return;
    }

    /* Motion or lift with no finger down (events pushed by the application, or a lift this
       record never saw go down) has no stroke and no centroid to move. */
    if (inTouch->numDownFingers == 0) {
        return;
    }
    if (type == GUX_FINGERMOTION) {
        GUX_FingerMotion(inTouch, finger);
    } else {
        GUX_FingerUp(inTouch, finger);
    }
}

int GUX_RecordGesture(GUX_TouchID touchId)
{
    if (touchId < 0) {
        GUX_recordAll = GUX_TRUE;
        for (int i = 0; i < GUX_numGestureTouches; ++i) {
            GUX_gestureTouch[i].recording = GUX_TRUE;
        }
        return 1;
    }
    GUX_GestureTouch *record = GUX_GetGestureTouch(touchId);
    if (!record) {
        return 0;
    }
    record->recording = GUX_TRUE;
    return 1;
}

int GUX_SaveAllDollarTemplates(GUX_RWops *dst)
{
    if (!dst) {
        return 0;
    }
    int saved = 0;
    for (int i = 0; i < GUX_numGestureTouches; ++i) {
        const GUX_GestureTouch &record = GUX_gestureTouch[i];
        for (int j = 0; j < record.numDollarTemplates; ++j) {
            saved += GUX_SaveTemplate(&record.dollarTemplate[j], dst);
        }
    }
    return saved;
}

int GUX_SaveDollarTemplate(GUX_GestureID gestureId, GUX_RWops *dst)
{
    for (int i = 0; i < GUX_numGestureTouches; ++i) {
        const GUX_GestureTouch &record = GUX_gestureTouch[i];
        for (int j = 0; j < record.numDollarTemplates; ++j) {
            if (static_cast<GUX_GestureID>(record.dollarTemplate[j].hash) == gestureId) {
                return dst ? GUX_SaveTemplate(&record.dollarTemplate[j], dst) : 0;
            }
        }
    }
    return GUX_SetError("Unknown gestureId");
}

int GUX_LoadDollarTemplates(GUX_TouchID touchId, GUX_RWops *src)
{
    if (!src) {
        return 0;
    }
    GUX_GestureTouch *record = nullptr;
    if (touchId >= 0) {
        record = GUX_GetGestureTouch(touchId);
        if (!record) {
            return GUX_SetError("given touch id not found");
        }
    }

    int loaded = 0;
    for (;;) {
        Uint32 raw[2 * GUX_DOLLARNPOINTS];
        if (src->read(src, raw, GUX_POINT_BYTES, GUX_DOLLARNPOINTS) < GUX_DOLLARNPOINTS) {
            break;
        }
        for (Uint32 &word : raw) {
            word = GUX_SwapLE32(word);
        }
        GUX_FloatPoint points[GUX_DOLLARNPOINTS];
        GUX_memcpy(points, raw, sizeof(points));
        /* Count only what was stored: with no records an all-device add stores nothing. */
        if (GUX_AddDollarGesture(record, points) >= 0) {
            ++loaded;
        }
    }
    if (loaded == 0) {
        return GUX_SetError("could not read any dollar gesture from rwops");
    }
    return loaded;
}
