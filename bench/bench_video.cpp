/* bench_video.cpp: presenting a 1920x1080 window surface on the dummy driver against a memcpy of
   the same frame, and a storm of 10 000 window-move reports (coalesced) into a deep queue against
   plain pushes of the same events. */
#include "GUX.h"
#include "events/GUX_windowevents_c.h"
#include "video/GUX_sysvideo.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Presents a window surface and sends it move reports, each beside a baseline that does the plain
// copy or push. The benchmarks that need a window share one, created on the first call here, after
// the driver variable is set and video is started. The two storm benchmarks rebuild the same
// backlog of user events with timing paused, so each iteration starts from equal depth, and they
// empty the queue when done.
GUX_Window *Window1080()
{
    static GUX_Window *window = [] {
        GUX_setenv("GUX_VIDEODRIVER", "dummy", 1);
        GUX_VideoInit(nullptr);
        return GUX_CreateWindow("bench", 0, 0, 1920, 1080, 0);
    }();
    return window;
}

void BM_UpdateWindowSurface1080(benchmark::State &state)
{
    GUX_Window *window = Window1080();
    GUX_Surface *surface = GUX_GetWindowSurface(window);
    if (!surface) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is needed to keep the code below from using a null surface.
        state.SkipWithError(GUX_GetError());
        return;
    }
    for (auto _ : state) {
        // One byte changes per frame, so no two successive frames are identical; the Uint8 wraps
        // from 255 to 0.
        static_cast<Uint8 *>(surface->pixels)[0]++;
        benchmark::DoNotOptimize(GUX_UpdateWindowSurface(window));
        benchmark::ClobberMemory();
    }
    // pitch is the full row length in bytes, including any padding, and the cast makes the product
    // 64-bit.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(surface->pitch) * surface->h);
}
BENCHMARK(BM_UpdateWindowSurface1080);

void BM_MemcpyFrame1080(benchmark::State &state)
{
    // At 4 bytes per pixel this is 8,294,400 bytes.
    const size_t size = static_cast<size_t>(1920) * 1080 * 4;
    std::vector<Uint8> src(size, 1), dst(size);
    for (auto _ : state) {
        src[0]++;
        std::memcpy(dst.data(), src.data(), size);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
BENCHMARK(BM_MemcpyFrame1080);

constexpr int kDepth = 1000;  // events already waiting in the queue
constexpr int kStorm = 10000; // move reports per iteration

void FillDeepQueue()
{
    // Without the flush, events from the previous iteration would stay queued and the depth would
    // grow from one iteration to the next.
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    for (int i = 0; i < kDepth; ++i) {
        GUX_Event event{};
        event.type = GUX_USEREVENT;
        event.user.code = i;
        GUX_PushEvent(&event);
    }
}

void BM_MoveStormCoalesced(benchmark::State &state)
{
    GUX_Window *window = Window1080();
    for (auto _ : state) {
        state.PauseTiming();
        FillDeepQueue();
        state.ResumeTiming();
        for (int i = 0; i < kStorm; ++i) {
            // The low ten bits of i go to x and the rest to y, so every report in a storm has a
            // different position: i = 2500 gives 452, 2.
            GUX_SendWindowEvent(window, GUX_WINDOWEVENT_MOVED, i & 1023, i >> 10);
        }
    }
    // Only the moves count as items, not the 1000 backlog events.
    state.SetItemsProcessed(state.iterations() * kStorm);
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
}
BENCHMARK(BM_MoveStormCoalesced)->Unit(benchmark::kMillisecond);

void BM_MoveStormPlainPush(benchmark::State &state)
{
    GUX_Window *window = Window1080();
    for (auto _ : state) {
        state.PauseTiming();
        FillDeepQueue();
        state.ResumeTiming();
        for (int i = 0; i < kStorm; ++i) {
            GUX_Event event{};
            event.type = GUX_WINDOWEVENT;
            // The event is built by hand here, so it has to carry the window's id itself.
            event.window.windowID = window->id;
            event.window.event = GUX_WINDOWEVENT_MOVED;
            event.window.data1 = i & 1023;
            event.window.data2 = i >> 10;
            GUX_PushEvent(&event);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStorm);
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
}
BENCHMARK(BM_MoveStormPlainPush)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
