/* dataqueue_test.cpp: the packet queue: packet and pool accounting, a failed write leaving the
   queue untouched, and agreement with a plain byte FIFO over random traffic. */
#include "GUX_dataqueue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <vector>

namespace {

// A null list counts as zero, so this serves equally for the queued packets from q->head and the
// spare ones from q->pool.
size_t Count(const GUX_DataQueuePacket *p)
{
    size_t n = 0;
    for (; p; p = p->next) {
        ++n;
    }
    return n;
}

/* Lets the next `budget` allocations succeed and fails the rest, while installed. */
class AllocationBudget {
public:
    // Saves the current functions and then swaps in Malloc alone; calloc, realloc and free pass
    // through uncounted. real_malloc and left must be set before the swap, because Malloc reads
    // them from its first call. Keep one instance alive at a time: a nested one would save Malloc
    // itself as real_malloc.
    explicit AllocationBudget(int budget)
    {
        GUX_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        real_malloc = malloc_;
        left = budget;
        calls = 0;
        GUX_SetMemoryFunctions(Malloc, calloc_, realloc_, free_);
    }
    ~AllocationBudget() { GUX_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }

    // Static because the hook is a plain function with no context pointer. The constructor resets
    // it, and it stays readable after the object is gone.
    static inline int calls = 0;

private:
    static inline int left = 0;
    static inline GUX_malloc_func real_malloc = nullptr;
    static void *GUXCALL Malloc(size_t size)
    {
        ++calls;
        // The test sees the value before the decrement: with a budget of 2 the calls see 2, 1 and
        // 0, so the third fails. After that left goes negative and later calls keep failing.
        // Refused calls have been counted too.
        return left-- > 0 ? real_malloc(size) : nullptr;
    }
    GUX_malloc_func malloc_;
    GUX_calloc_func calloc_;
    GUX_realloc_func realloc_;
    GUX_free_func free_;
};

std::vector<Uint8> Bytes(size_t n, Uint8 seed = 0)
{
    std::vector<Uint8> v(n);
    for (size_t i = 0; i < n; ++i) {
        // i * 31 alone repeats every 256 bytes; adding i >> 8 shifts each block by one, so v[0] is
        // 0 but v[256] is 1. A packet-sized slip in the queue therefore shows up as wrong data.
        // Different seeds tell separate writes apart.
        v[i] = (Uint8)(seed + i * 31 + (i >> 8));
    }
    return v;
}

TEST(DataQueue, CreationSizesPacketsAndSlack)
{
    // pooled is the slack rounded up to whole packets: 8193 bytes in packets of 8192 take 2,
    // exactly 8192 take 1. A packet length of 0 is expected to select 1024.
    const struct {
        size_t packetlen, slack;
        size_t packet_size, pooled;
    } cases[] = {
        {0, 0, 1024, 0}, {8192, 8193, 8192, 2}, {8192, 8192, 8192, 1}, {100, 1, 100, 1},
        {16, SIZE_MAX, 16, 0}, /* the packet count's sum overflows */
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.packetlen << ", " << c.slack);
        GUX_DataQueue *q = GUX_NewDataQueue(c.packetlen, c.slack);
        // Holds for the overflowing slack as well: the queue must still be created, just with an
        // empty pool.
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->packet_size, c.packet_size);
        EXPECT_EQ(Count(q->pool), c.pooled);
        EXPECT_EQ(q->head, nullptr);
        EXPECT_EQ(q->tail, nullptr);
        EXPECT_EQ(GUX_CountDataQueue(q), 0u);
        GUX_FreeDataQueue(q);
    }
}

TEST(DataQueue, PacketsFillAndReturnToThePool)
{
    GUX_DataQueue *q = GUX_NewDataQueue(1024, 0);
    ASSERT_NE(q, nullptr);
    const auto in = Bytes(3000);
    ASSERT_EQ(GUX_WriteToDataQueue(q, in.data(), in.size()), 0);
    EXPECT_EQ(Count(q->head), 3u);
    // 3000 bytes fill two packets of 1024 and leave 3000 - 2048 = 952 in the third.
    EXPECT_EQ(q->tail->datalen, 952u);
    EXPECT_EQ(GUX_CountDataQueue(q), 3000u);

    std::vector<Uint8> out(4000);
    EXPECT_EQ(GUX_ReadFromDataQueue(q, out.data(), 1024), 1024u);
    EXPECT_EQ(Count(q->head), 2u);
    // Reading exactly 1024 bytes drains the first packet, which must move to the pool rather than
    // be freed or stay queued with nothing in it.
    EXPECT_EQ(Count(q->pool), 1u);

    /* Asking for more than is there gives what is there and empties the list. */
    EXPECT_EQ(GUX_ReadFromDataQueue(q, out.data() + 1024, 4000), 1976u);
    EXPECT_EQ(std::vector<Uint8>(out.begin(), out.begin() + 3000), in);
    EXPECT_EQ(q->head, nullptr);
    // The tail has to be reset along with the head; a stale tail would make the next write append
    // to a packet that now sits in the pool.
    EXPECT_EQ(q->tail, nullptr);
    EXPECT_EQ(Count(q->pool), 3u);
    GUX_FreeDataQueue(q);
}

TEST(DataQueue, PeekThenReadGiveTheSameBytes)
{
    GUX_DataQueue *q = GUX_NewDataQueue(64, 0);
    const auto in = Bytes(300);
    ASSERT_EQ(GUX_WriteToDataQueue(q, in.data(), in.size()), 0);
    std::vector<Uint8> skip(10), peeked(200), read(200);
    GUX_ReadFromDataQueue(q, skip.data(), skip.size()); /* start inside a packet */
    // With 10 bytes gone, 200 bytes span four packets: 54 left in the first, 64, 64, and 18 from
    // the fourth. Both the start offset and the crossing of packet borders are exercised.
    EXPECT_EQ(GUX_PeekIntoDataQueue(q, peeked.data(), peeked.size()), 200u);
    // 300 - 10: the peek must not advance any read position.
    EXPECT_EQ(GUX_CountDataQueue(q), 290u);
    EXPECT_EQ(GUX_ReadFromDataQueue(q, read.data(), read.size()), 200u);
    EXPECT_EQ(peeked, read);
    EXPECT_EQ(std::vector<Uint8>(in.begin() + 10, in.begin() + 210), read);
    // 90 bytes are still queued here, so the zero comes from the requested length and not from an
    // empty queue.
    EXPECT_EQ(GUX_PeekIntoDataQueue(q, peeked.data(), 0), 0u);
    GUX_FreeDataQueue(q);
}

TEST(DataQueue, ClearKeepsTheSlackWorthOfPackets)
{
    // kept is the slack rounded up to packets of 8192, but capped by what exists: 1000000 bytes
    // would be 123 packets, yet only 3 are there and clearing makes no new ones.
    const struct {
        size_t slack, kept;
    } cases[] = {{16384, 2}, {8193, 2}, {1, 1}, {0, 0}, {1000000, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slack);
        GUX_DataQueue *q = GUX_NewDataQueue(8192, 8192 * 2); /* 2 spare */
        const auto in = Bytes(8192 * 2 + 100);                 /* 3 queued */
        ASSERT_EQ(GUX_WriteToDataQueue(q, in.data(), in.size()), 0);
        // 16484 bytes need three packets. Two come from the pool and one is allocated; had the
        // write ignored the pool, the sum would be 5.
        ASSERT_EQ(Count(q->head) + Count(q->pool), 3u);
        GUX_ClearDataQueue(q, c.slack);
        EXPECT_EQ(q->head, nullptr);
        EXPECT_EQ(q->tail, nullptr);
        EXPECT_EQ(GUX_CountDataQueue(q), 0u);
        EXPECT_EQ(Count(q->pool), c.kept);
        /* The queue works on afterwards. */
        ASSERT_EQ(GUX_WriteToDataQueue(q, in.data(), 10), 0);
        EXPECT_EQ(GUX_CountDataQueue(q), 10u);
        GUX_FreeDataQueue(q);
    }
}

// Only the write has an error return to check; reading, peeking and counting report 0 bytes, and
// clearing and freeing pass by simply returning.
TEST(DataQueue, NullQueue)
{
    char buf[4] = {};
    EXPECT_EQ(GUX_WriteToDataQueue(nullptr, buf, 4), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'queue' is invalid");
    EXPECT_EQ(GUX_ReadFromDataQueue(nullptr, buf, 4), 0u);
    EXPECT_EQ(GUX_PeekIntoDataQueue(nullptr, buf, 4), 0u);
    EXPECT_EQ(GUX_CountDataQueue(nullptr), 0u);
    GUX_ClearDataQueue(nullptr, 100);
    GUX_FreeDataQueue(nullptr);
}

/* An allocation failing part-way leaves exactly the bytes that were there, whether the queue
   was empty, ended in a partly filled packet, or had spare packets that the write used. */
TEST(DataQueue, FailedWriteChangesNothing)
{
    // The 1000-byte write below needs about 16 packets of 64 bytes, so each of these budgets runs
    // out part-way. The rows differ in where that happens: {64, 0, 1} starts behind an exactly
    // full tail, and {0, 256, 1} uses four spare packets and one new one before failing.
    const struct {
        size_t before;  /* bytes queued first */
        size_t slack;   /* spare packets' worth at creation */
        int budget;     /* allocations allowed during the write */
    } cases[] = {{0, 0, 0}, {0, 0, 2}, {100, 0, 0}, {100, 0, 1}, {64, 0, 1}, {100, 128, 0}, {0, 256, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " queued, slack " << c.slack << ", budget " << c.budget);
        GUX_DataQueue *q = GUX_NewDataQueue(64, c.slack);
        ASSERT_NE(q, nullptr);
        const auto first = Bytes(c.before, 1);
        if (c.before) {
            ASSERT_EQ(GUX_WriteToDataQueue(q, first.data(), first.size()), 0);
        }
        // For 100 queued bytes this is 36. A write tops up a partly filled tail before chaining
        // new packets, so undoing it has to restore this length too.
        const size_t tail_len = q->tail ? q->tail->datalen : 0;
        // Another seed than the first write, so leftover bytes of the failed one cannot pass for
        // the originals.
        const auto more = Bytes(1000, 2);
        {
            // The inner scope puts the real allocator back before the checks run.
            AllocationBudget budget(c.budget);
            EXPECT_EQ(GUX_WriteToDataQueue(q, more.data(), more.size()), -1);
        }
        EXPECT_STREQ(GUX_GetError(), "Out of memory");
        EXPECT_EQ(GUX_CountDataQueue(q), c.before);
        EXPECT_EQ(q->tail ? q->tail->datalen : 0, tail_len);
        // Packets chained on before the failure must be unhooked again, or later reads would walk
        // into them.
        EXPECT_EQ(q->tail ? q->tail->next : nullptr, nullptr);
        std::vector<Uint8> out(2000);
        EXPECT_EQ(GUX_ReadFromDataQueue(q, out.data(), out.size()), c.before);
        EXPECT_EQ(std::vector<Uint8>(out.begin(), out.begin() + c.before), first);
        GUX_FreeDataQueue(q);
    }
}

TEST(DataQueue, SteadyTrafficStopsAllocating)
{
    GUX_DataQueue *q = GUX_NewDataQueue(256, 0);
    const auto chunk = Bytes(700);
    std::vector<Uint8> out(700);
    // 700 bytes take three packets of 256, and each full read returns them to the pool, so later
    // rounds can live on those three.
    for (int i = 0; i < 4; ++i) { /* warm the pool up */
        ASSERT_EQ(GUX_WriteToDataQueue(q, chunk.data(), chunk.size()), 0);
        ASSERT_EQ(GUX_ReadFromDataQueue(q, out.data(), out.size()), 700u);
    }
    // With a budget of 0 a single allocation makes a write fail, and the call count catches one
    // whose failure was tolerated. It stays installed while the queue is freed below, which works
    // because the free function is unchanged.
    AllocationBudget budget(0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(GUX_WriteToDataQueue(q, chunk.data(), chunk.size()), 0);
        ASSERT_EQ(GUX_ReadFromDataQueue(q, out.data(), out.size()), 700u);
        ASSERT_EQ(out, chunk);
    }
    EXPECT_EQ(AllocationBudget::calls, 0);
    GUX_FreeDataQueue(q);
}

/* Random writes, reads, peeks and clears against a std::deque, checking the invariants after
   every step. */
TEST(DataQueue, BehavesAsAFifo)
{
    // From one byte per packet, where every byte crosses a border, to packets that hold many small
    // writes.
    for (const size_t packet : {1u, 7u, 64u, 1024u}) {
        SCOPED_TRACE(packet);
        // Seeding with the packet size makes each run repeatable, so a failing step can be reached
        // again.
        std::mt19937 rng((unsigned)packet);
        GUX_DataQueue *q = GUX_NewDataQueue(packet, packet * 3);
        std::deque<Uint8> model;
        // Larger than the longest request, which is 2999 bytes.
        std::vector<Uint8> buf(5000);
        for (int step = 0; step < 2000; ++step) {
            const size_t len = rng() % 3000;
            // Out of 8 values, 3 write, 4 read or peek, and the remaining 7 falls to default and
            // clears.
            switch (rng() % 8) {
            case 0: case 1: case 2: {
                const auto in = Bytes(len, (Uint8)step);
                ASSERT_EQ(GUX_WriteToDataQueue(q, in.data(), len), 0);
                model.insert(model.end(), in.begin(), in.end());
                break;
            }
            case 3: case 4: case 5: case 6: {
                const bool peek = rng() % 4 == 0;
                const size_t n = peek ? GUX_PeekIntoDataQueue(q, buf.data(), len) : GUX_ReadFromDataQueue(q, buf.data(), len);
                // A request beyond the stored amount is cut short, never refused.
                ASSERT_EQ(n, GUX_min(len, model.size()));
                ASSERT_TRUE(std::equal(buf.begin(), buf.begin() + n, model.begin()));
                if (!peek) {
                    model.erase(model.begin(), model.begin() + n);
                }
                break;
            }
            default:
                // len doubles as the slack here, so clears keep varying numbers of packets for the
                // following writes to reuse.
                GUX_ClearDataQueue(q, len);
                model.clear();
                break;
            }
            ASSERT_EQ(GUX_CountDataQueue(q), model.size());
            ASSERT_EQ(q->head == nullptr, q->tail == nullptr);
            size_t sum = 0;
            for (GUX_DataQueuePacket *p = q->head; p; p = p->next) {
                ASSERT_LE(p->startpos, p->datalen);
                // Only the tail may be partly filled; a short packet in the middle would mean a
                // write skipped free space.
                ASSERT_TRUE(p == q->tail || p->datalen == q->packet_size);
                if (!p->next) {
                    ASSERT_EQ(p, q->tail);
                }
                // Bytes before startpos have been read already and no longer count.
                sum += p->datalen - p->startpos;
            }
            ASSERT_EQ(sum, model.size());
        }
        GUX_FreeDataQueue(q);
    }
}

} // namespace
