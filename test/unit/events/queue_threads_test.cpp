/* queue_threads_test.cpp: several threads pushing while one takes: nothing lost, nothing
   duplicated, and each producer's events arrive in the order it pushed them. */
#include "events_fixture.h"

#include <thread>

namespace {

using QueueThreadsTest = EventLoopTest;

TEST_F(QueueThreadsTest, FourProducersOneConsumer)
{
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 20000;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([p] {
            for (int seq = 0; seq < kPerProducer;) {
                GUX_Event event{};
                event.user.type = GUX_USEREVENT;
                event.user.code = p;
                event.user.windowID = (Uint32)seq;
                /* A full queue refuses the push; try again once the consumer made room. */
                if (GUX_PushEvent(&event) == 1) {
                    ++seq;
                } else {
                    std::this_thread::yield();
                }
            }
        });
    }

    std::vector<int> next(kProducers, 0);
    int received = 0;
    bool in_order = true;
    while (received < kProducers * kPerProducer) {
        GUX_Event event;
        if (GUX_PeepEvents(&event, 1, GUX_GETEVENT, GUX_USEREVENT, GUX_USEREVENT) == 1) {
            ASSERT_GE(event.user.code, 0);
            ASSERT_LT(event.user.code, kProducers);
            int &expected = next[event.user.code];
            in_order = in_order && event.user.windowID == (Uint32)expected;
            expected = (int)event.user.windowID + 1;
            ++received;
        } else {
            std::this_thread::yield();
        }
    }
    for (std::thread &t : producers) {
        t.join();
    }
    EXPECT_TRUE(in_order);
    for (int p = 0; p < kProducers; ++p) {
        EXPECT_EQ(next[p], kPerProducer) << p;
    }
    EXPECT_EQ(GUX_PeepEvents(nullptr, 0, GUX_PEEKEVENT, GUX_FIRSTEVENT, GUX_LASTEVENT), 0);
}

} // namespace
