/* fuzz_gesture.cpp: template streams of any bytes must load, save and reload byte for byte, and
   any sequence of finger events pushed through the queue must keep the gesture engine sane. */
#include "GUX.h"
#include "events/GUX_events_c.h"
#include "events/GUX_touch_c.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<Uint8> SaveAll()
{
    std::vector<Uint8> out(1 << 20);
    GUX_RWops *rw = GUX_RWFromMem(out.data(), (int)out.size());
    GUX_SaveAllDollarTemplates(rw);
    out.resize((size_t)rw->seek(rw, 0, GUX_SEEK_FROM_CURRENT));
    rw->close(rw);
    return out;
}

int Load(GUX_TouchID touch, const Uint8 *data, size_t size)
{
    /* An empty memory stream cannot be made: that is "nothing readable" as well. */
    GUX_RWops *rw = size ? GUX_RWFromConstMem(data, (int)size) : nullptr;
    if (!rw) {
        return -1;
    }
    const int loaded = GUX_LoadDollarTemplates(touch, rw);
    rw->close(rw);
    return loaded;
}

/* Load into one device, save, compare, then reload the saved bytes into a second device. */
void RoundTrip(const Uint8 *data, size_t size)
{
    GUX_AddTouch(1, nullptr);
    const int loaded = Load(1, data, size);
    const size_t whole = size / 512;
    if (loaded != (whole ? (int)whole : -1)) {
        std::abort();
    }
    const std::vector<Uint8> saved = SaveAll();
    if (saved.size() != whole * 512 || (whole && std::memcmp(saved.data(), data, saved.size()) != 0)) {
        std::abort();
    }
    if (whole) {
        GUX_AddTouch(2, nullptr);
        if (Load(2, saved.data(), saved.size()) != (int)whole) {
            std::abort();
        }
        const std::vector<Uint8> twice = SaveAll();
        if (twice.size() != 2 * saved.size() || std::memcmp(twice.data() + saved.size(), data, saved.size()) != 0) {
            std::abort();
        }
    }
}

float FloatAt(const Uint8 *p)
{
    float value;
    std::memcpy(&value, p, 4);
    return value;
}

/* Records of 19 bytes: kind (bit 7: also report through the platform entry points), device,
   finger, then x, y, dx, dy as floats; two zero templates go in first so that lifts run
   recognition. */
void FingerSequence(const Uint8 *data, size_t size)
{
    GUX_AddTouch(1, nullptr);
    GUX_AddTouch(2, nullptr);
    std::vector<Uint8> zero(1024, 0);
    Load(-1, zero.data(), zero.size());
    for (size_t at = 0; at + 19 <= size; at += 19) {
        const Uint8 *r = data + at;
        const Uint8 kind = (r[0] & 0x7F) % 5;
        if (kind == 4) {
            GUX_RecordGesture((r[1] & 1) ? -1 : 1 + (r[1] % 3));
            continue;
        }
        GUX_Event event{};
        event.type = kind == 0 ? GUX_FINGERDOWN : kind == 1 ? GUX_FINGERUP : GUX_FINGERMOTION;
        event.tfinger.touchId = r[1] % 3; /* 0 has no gesture record */
        event.tfinger.fingerId = r[2] % 4;
        event.tfinger.x = FloatAt(r + 3);
        event.tfinger.y = FloatAt(r + 7);
        event.tfinger.dx = FloatAt(r + 11);
        event.tfinger.dy = FloatAt(r + 15);
        GUX_PushEvent(&event);
        /* The platform path too, with finite positions. */
        if (r[0] & 0x80) {
            const float x = std::isfinite(event.tfinger.x) ? event.tfinger.x : 0.5f;
            const float y = std::isfinite(event.tfinger.y) ? event.tfinger.y : 0.5f;
            if (kind == 2) {
                GUX_SendTouchMotion(1, event.tfinger.fingerId, x, y, 1.0f);
            } else {
                GUX_SendTouch(1, event.tfinger.fingerId, kind == 0, x, y, 1.0f);
            }
        }
    }
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = GUX_StartEventLoop() == 0;
    if (!started || size == 0) {
        return 0;
    }
    /* Finger events are all enabled; the queue starts empty for every input. */
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    if (data[0] & 1) {
        FingerSequence(data + 1, size - 1);
    } else {
        RoundTrip(data + 1, size - 1);
    }
    GUX_TouchQuit();
    return 0;
}
