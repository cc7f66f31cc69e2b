/* bench_events.cpp: the event queue against a std::mutex + std::deque queue of the same events
   (one thread, and four producers with one consumer), GUX_FilterEvents over a deep queue, and
   recognising one stroke against 1000 templates. */
#include "GUX.h"
#include "events/GUX_events_c.h"
#include "events/GUX_touch_c.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The function-local static makes the start happen on the first call only, however many benchmarks
// ask for it and in whatever order they run. The benchmarks that use the library's queue or touch
// input call this before anything else.
void StartOnce()
{
    static const bool started = GUX_StartEventLoop() == 0;
    (void)started;
}

// Value-initialising the event zeroes the fields not set here. The number goes into windowID,
// which gives events of one run distinct contents without changing their type or size.
GUX_Event KeyEvent(int i)
{
    GUX_Event event{};
    event.key.type = GUX_KEYDOWN;
    event.key.state = GUX_PRESSED;
    event.key.keysym.scancode = GUX_SCANCODE_A;
    event.key.keysym.sym = 'a';
    event.key.windowID = (Uint32)i;
    return event;
}

/* The peer: the plainest thread-safe FIFO of the same 56-byte records. */
class DequeQueue
{
public:
    void Push(const GUX_Event &event)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
    }
    // Never waits: an empty queue returns false at once and leaves *event untouched, so a consumer
    // has to keep calling until it gets something.
    bool Pop(GUX_Event *event)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (events_.empty()) {
            return false;
        }
        *event = events_.front();
        events_.pop_front();
        return true;
    }
    // Survivors are copied in their old order into a second deque, which then replaces the first.
    // The callback runs with the mutex held, so it must not call back into this queue, as
    // std::mutex cannot be locked again by its owner. Since kept is declared after the lock, the
    // old records are also freed before the mutex is released.
    template <typename Keep>
    void Filter(Keep keep)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::deque<GUX_Event> kept;
        for (GUX_Event &event : events_) {
            if (keep(&event)) {
                kept.push_back(event);
            }
        }
        events_.swap(kept);
    }
    size_t Size()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_.size();
    }

private:
    std::mutex mutex_;
    std::deque<GUX_Event> events_;
};

void BM_PushPoll_GUX(benchmark::State &state)
{
    StartOnce();
    GUX_Event event = KeyEvent(0);
    GUX_Event out;
    for (auto _ : state) {
        GUX_PushEvent(&event);
        GUX_PollEvent(&out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PushPoll_GUX);

void BM_PushPoll_Deque(benchmark::State &state)
{
    DequeQueue queue;
    GUX_Event event = KeyEvent(0);
    GUX_Event out;
    for (auto _ : state) {
        queue.Push(event);
        queue.Pop(&out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PushPoll_Deque);

/* The same peer, stamping each event with the tick counter as the queue does: shows how much of
   the difference is the clock read. */
void BM_PushPoll_DequeStamped(benchmark::State &state)
{
    DequeQueue queue;
    GUX_Event event = KeyEvent(0);
    GUX_Event out;
    for (auto _ : state) {
        event.common.timestamp = GUX_GetTicks();
        queue.Push(event);
        queue.Pop(&out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PushPoll_DequeStamped);

constexpr int kProducers = 4;
constexpr int kPerProducer = 10000;

/* One iteration: four threads push kPerProducer events each while this thread takes them all. */
template <typename Push, typename Pop>
void ProducersConsumer(benchmark::State &state, Push push, Pop pop)
{
    for (auto _ : state) {
        // Threads are created and joined inside the timed loop, so their start-up cost is part of
        // the result for both queues.
        std::vector<std::thread> producers;
        for (int p = 0; p < kProducers; ++p) {
            // p is captured by value because the loop changes it while earlier threads are
            // running. push can be a reference because the threads are joined before this function
            // returns.
            producers.emplace_back([&push, p] {
                for (int i = 0; i < kPerProducer;) {
                    GUX_Event event = KeyEvent(p * kPerProducer + i);
                    // The index moves on only after an accepted push, so a refused event is built
                    // and tried again and each thread delivers exactly kPerProducer events.
                    // Producer 2's event 5 carries the number 20005.
                    if (push(event)) {
                        ++i;
                    }
                }
            });
        }
        int received = 0;
        GUX_Event out;
        // Draining comes before joining. Were the joins first, producers retrying against a full
        // queue would never finish, because nobody would be taking events out. A failed pop simply
        // spins.
        while (received < kProducers * kPerProducer) {
            if (pop(&out)) {
                ++received;
            }
        }
        for (std::thread &t : producers) {
            t.join();
        }
    }
    state.SetItemsProcessed(state.iterations() * kProducers * kPerProducer);
}

void BM_FourProducers_GUX(benchmark::State &state)
{
    StartOnce();
    ProducersConsumer(
        state, [](GUX_Event &event) { return GUX_PushEvent(&event) == 1; },
        [](GUX_Event *out) { return GUX_PeepEvents(out, 1, GUX_GETEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT) == 1; });
}
// Wall-clock time is used because the default CPU time covers just the benchmark's own thread and
// would leave out the producers.
BENCHMARK(BM_FourProducers_GUX)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FourProducers_Deque(benchmark::State &state)
{
    DequeQueue queue;
    ProducersConsumer(
        state,
        [&queue](GUX_Event &event) {
            // This queue has no upper limit, so a push is always reported as accepted and the
            // retry path is never taken.
            queue.Push(event);
            return true;
        },
        [&queue](GUX_Event *out) { return queue.Pop(out); });
}
BENCHMARK(BM_FourProducers_Deque)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr int kDeepQueue = 10000;

// Reads the type of each record so the filter has to touch it, and keeps those with a nonzero
// type. The Deque benchmark calls the same function, so both sides run the same test.
int GUXCALL KeepAll(void *, GUX_Event *event)
{
    return event->type != 0;
}

void BM_FilterDeepQueue_GUX(benchmark::State &state)
{
    StartOnce();
    // Events left by earlier benchmarks would make the queue deeper than kDeepQueue. The matching
    // flush after the loop keeps these 10000 from reaching later ones.
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    for (int i = 0; i < kDeepQueue; ++i) {
        GUX_Event event = KeyEvent(i);
        GUX_PushEvent(&event);
    }
    // Nothing is refilled between iterations: this relies on KeepAll keeping the key events, so
    // each pass sees the same depth.
    for (auto _ : state) {
        GUX_FilterEvents(KeepAll, nullptr);
    }
    GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    state.SetItemsProcessed(state.iterations() * kDeepQueue);
}
BENCHMARK(BM_FilterDeepQueue_GUX);

void BM_FilterDeepQueue_Deque(benchmark::State &state)
{
    DequeQueue queue;
    for (int i = 0; i < kDeepQueue; ++i) {
        queue.Push(KeyEvent(i));
    }
    for (auto _ : state) {
        queue.Filter([](GUX_Event *event) { return KeepAll(nullptr, event) != 0; });
    }
    state.SetItemsProcessed(state.iterations() * kDeepQueue);
}
BENCHMARK(BM_FilterDeepQueue_Deque);

/* 1000 templates of wavy strokes, then one 40-point stroke per iteration (its lift runs the
   recognition against every template). */
void BM_RecogniseAgainst1000(benchmark::State &state)
{
    StartOnce();
    GUX_AddTouch(1, nullptr);
    std::vector<Uint8> bytes;
    // Each template is 64 points of two floats, 512 bytes, so the buffer ends at 512000 bytes. The
    // wave varies with t % 17 and the vertical offset with t % 13, so shapes repeat after 221
    // templates.
    for (int t = 0; t < 1000; ++t) {
        for (int i = 0; i < 64; ++i) {
            const float point[2] = {(float)(i * 4 - 128), (float)(100 * std::sin(0.1 * i * (1 + t % 17)) + t % 13)};
            const Uint8 *raw = reinterpret_cast<const Uint8 *>(point);
            bytes.insert(bytes.end(), raw, raw + sizeof(point));
        }
    }
    // The stream reads straight from the vector's storage, so bytes must stay alive and unresized
    // until the close below.
    GUX_RWops *rw = GUX_RWFromConstMem(bytes.data(), (int)bytes.size());
    // Any other count means the set is not the one being measured. SkipWithError makes the timed
    // loop below run zero times, while the close and the touch shutdown still happen.
    if (GUX_LoadDollarTemplates(1, rw) != 1000) {
        state.SkipWithError(GUX_GetError());
    }
    rw->close(rw);
    for (auto _ : state) {
        // One press, 39 motions and a lift. x runs from 0.1 to 0.88 in steps of 0.02 while y
        // swings between 0.3 and 0.7.
        GUX_SendTouch(1, 1, GUX_TRUE, 0.1f, 0.5f, 1.0f);
        for (int i = 1; i < 40; ++i) {
            GUX_SendTouchMotion(1, 1, 0.1f + 0.02f * i, 0.5f + 0.2f * (float)std::sin(0.3 * i), 1.0f);
        }
        GUX_SendTouch(1, 1, GUX_FALSE, 0.9f, 0.5f, 1.0f);
        // Clears what the stroke queued, so that events do not gather over the iterations; its
        // cost is part of the timing.
        GUX_FlushEvents(GUX_FIRSTEVENT, GUX_LASTEVENT);
    }
    GUX_TouchQuit();
}
BENCHMARK(BM_RecogniseAgainst1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
