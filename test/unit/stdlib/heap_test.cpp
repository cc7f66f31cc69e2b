// heap_test.cpp: the memory functions, their allocation count, and the default heap under stress.
#include <gtest/gtest.h>

#include "GUX.h"
#include "stdlib/GUX_malloc_c.h"

#include <stdint.h>
#include <string.h>

#include <random>
#include <thread>
#include <vector>

namespace {

// The alignment demanded of blocks: two pointers wide, which is 16 bytes with 64-bit pointers and
// 8 with 32-bit ones.
constexpr size_t kAlign = 2 * sizeof(void *);

bool Aligned(const void *p)
{
    return (reinterpret_cast<uintptr_t>(p) % kAlign) == 0;
}

/* Every test must give back what it took. */
class MemoryTest : public ::testing::Test {
protected:
    // Counts are compared with this starting value, since the library may already hold allocations
    // of its own.
    void SetUp() override { start_ = GUX_GetNumAllocations(); }
    void TearDown() override
    {
        EXPECT_EQ(GUX_GetNumAllocations(), start_);
        EXPECT_TRUE(GUX_CheckHeap());
    }
    // Tests state their expected counts relative to this. One that causes lasting allocations has
    // to read it afresh, or TearDown reports them as a leak.
    int start_ = 0;
};

TEST_F(MemoryTest, ZeroSizesStillGiveACountedUsableBlock)
{
    void *a = GUX_malloc(0);
    ASSERT_NE(a, nullptr);
    // Even a block of size zero must offer at least one writable byte.
    static_cast<char *>(a)[0] = 1;
    EXPECT_EQ(GUX_GetNumAllocations(), start_ + 1);

    void *b = GUX_calloc(0, 10);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(static_cast<char *>(b)[0], 0);
    void *c = GUX_calloc(10, 0);
    ASSERT_NE(c, nullptr);
    void *d = GUX_realloc(nullptr, 0);
    ASSERT_NE(d, nullptr);
    // All four ways of asking for nothing yield a real block, so each adds one to the count and
    // needs its own free.
    EXPECT_EQ(GUX_GetNumAllocations(), start_ + 4);

    // Freeing null is allowed and must not lower the count.
    GUX_free(nullptr);
    EXPECT_EQ(GUX_GetNumAllocations(), start_ + 4);
    for (void *p : { a, b, c, d }) {
        GUX_free(p);
    }
}

TEST_F(MemoryTest, ReallocKeepsTheCountAndTheContents)
{
    char *p = static_cast<char *>(GUX_malloc(16));
    ASSERT_NE(p, nullptr);
    // Copies 15 characters and the terminator, so the string check after the move covers all 16
    // bytes.
    memcpy(p, "0123456789abcde", 16);
    p = static_cast<char *>(GUX_realloc(p, 100000));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, "0123456789abcde");
    // A realloc replaces one block by another, even if it moves, so the count stays at one.
    EXPECT_EQ(GUX_GetNumAllocations(), start_ + 1);
    GUX_free(p);
}

TEST_F(MemoryTest, CallocClearsReusedMemory)
{
    // Each round dirties a block, frees it and asks calloc for the same 3000 bytes as 1000 * 3, so
    // calloc may be handed the dirty memory and has to clear it.
    for (int round = 0; round < 2; ++round) {
        unsigned char *p = static_cast<unsigned char *>(GUX_malloc(3000));
        ASSERT_NE(p, nullptr);
        memset(p, 0xAB, 3000);
        GUX_free(p);
        unsigned char *q = static_cast<unsigned char *>(GUX_calloc(1000, 3));
        ASSERT_NE(q, nullptr);
        for (size_t i = 0; i < 3000; ++i) {
            ASSERT_EQ(q[i], 0) << "byte " << i;
        }
        GUX_free(q);
    }
}

/* A replacement allocator that records what the library asked of it. */
struct Recorder {
    // Shared by all tests and not reset by the fixture, so it is meaningful only after a realloc
    // in the same test.
    static inline size_t last_realloc_size;
    static inline int frees;
    // Forwards to the default heap, as the other functions do, so blocks remain valid across a
    // change of functions and GUX_CheckHeap still covers them.
    static void *GUXCALL Malloc(size_t n) { return GUX_DefaultMalloc(n); }
    static void *GUXCALL Calloc(size_t n, size_t s) { return GUX_DefaultCalloc(n, s); }
    static void *GUXCALL Realloc(void *p, size_t n)
    {
        last_realloc_size = n;
        /* Like several C run-times, treat size 0 as a free. */
        if (n == 0) {
            // Bypasses Free so that the frees count holds only the library's own calls. The null
            // returned next looks like a failed realloc although the block is gone.
            GUX_DefaultFree(p);
            return nullptr;
        }
        return GUX_DefaultRealloc(p, n);
    }
    static void GUXCALL Free(void *p)
    {
        ++frees;
        GUX_DefaultFree(p);
    }
};

class ReplacedFunctionsTest : public MemoryTest {
protected:
    void SetUp() override
    {
        // The base records the count before the functions are swapped, and TearDown mirrors this:
        // the old functions go back first, then the base checks the count and the heap.
        MemoryTest::SetUp();
        GUX_GetMemoryFunctions(&m_, &c_, &r_, &f_);
        ASSERT_EQ(GUX_SetMemoryFunctions(Recorder::Malloc, Recorder::Calloc, Recorder::Realloc, Recorder::Free), 0);
        // The counter is static and would otherwise carry over from an earlier test.
        Recorder::frees = 0;
    }
    void TearDown() override
    {
        EXPECT_EQ(GUX_SetMemoryFunctions(m_, c_, r_, f_), 0);
        MemoryTest::TearDown();
    }
    // The functions found at SetUp, kept so that TearDown can put the same ones back.
    GUX_malloc_func m_;
    GUX_calloc_func c_;
    GUX_realloc_func r_;
    GUX_free_func f_;
};

TEST_F(ReplacedFunctionsTest, ReallocToZeroNeverFreesBehindTheCount)
{
    void *p = GUX_malloc(64);
    ASSERT_NE(p, nullptr);
    void *q = GUX_realloc(p, 0);
    // The library turned 0 into 1 before calling the allocator. Passing 0 on would have freed the
    // block here and returned null, leaving the count one too high.
    EXPECT_EQ(Recorder::last_realloc_size, 1u);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(GUX_GetNumAllocations(), start_ + 1);
    GUX_free(q);
    EXPECT_EQ(Recorder::frees, 1);
}

TEST_F(ReplacedFunctionsTest, GetReturnsTheInstalledFunctions)
{
    GUX_malloc_func m = nullptr;
    GUX_free_func f = nullptr;
    // Null is accepted for functions the caller does not want.
    GUX_GetMemoryFunctions(&m, nullptr, nullptr, &f);
    EXPECT_EQ(m, &Recorder::Malloc);
    EXPECT_EQ(f, &Recorder::Free);
    GUX_free(GUX_malloc(8));
    EXPECT_EQ(Recorder::frees, 1);
}

TEST_F(MemoryTest, SetRejectsEachMissingFunctionByName)
{
    /* The thread's error record and its storage slot are allocated once, over the first
       few uses: not a leak of this test. */
    for (int i = 0; i < 3; ++i) {
        GUX_SetError("warm-up");
    }
    // Taken again after the warm-up, so TearDown measures from here.
    start_ = GUX_GetNumAllocations();
    GUX_malloc_func m;
    GUX_calloc_func c;
    GUX_realloc_func r;
    GUX_free_func f;
    GUX_GetMemoryFunctions(&m, &c, &r, &f);
    struct Case {
        bool null_m, null_c, null_r, null_f;
        const char *message;
    };
    // The first missing function in argument order is named: with all four missing it is
    // malloc_func, and with the last two missing it is realloc_func.
    const Case cases[] = {
        { true, true, true, true, "Parameter 'malloc_func' is invalid" },
        { false, true, false, false, "Parameter 'calloc_func' is invalid" },
        { false, false, true, true, "Parameter 'realloc_func' is invalid" },
        { false, false, false, true, "Parameter 'free_func' is invalid" },
    };
    for (const Case &k : cases) {
        EXPECT_EQ(GUX_SetMemoryFunctions(k.null_m ? nullptr : Recorder::Malloc, k.null_c ? nullptr : Recorder::Calloc,
                                         k.null_r ? nullptr : Recorder::Realloc, k.null_f ? nullptr : Recorder::Free),
                  -1);
        EXPECT_STREQ(GUX_GetError(), k.message);
        GUX_malloc_func m2;
        GUX_calloc_func c2;
        GUX_realloc_func r2;
        GUX_free_func f2;
        GUX_GetMemoryFunctions(&m2, &c2, &r2, &f2);
        // A refused call must change nothing, so all arguments have to be checked before the first
        // is stored. A partial change would pair one allocator's malloc with another's free.
        EXPECT_TRUE(m2 == m && c2 == c && r2 == r && f2 == f) << k.message;
    }
}

/* ---- the default heap itself ---- */

TEST_F(MemoryTest, EveryBlockIsAlignedAndUsableToItsSize)
{
    // Many sizes come as neighbours around a boundary, such as 255, 256, 257 and 0x3FFFF, 0x40000,
    // 0x40001, where an off-by-one in rounding or in the choice of bin would show.
    const size_t sizes[] = { 0, 1, 7, 8, 15, 16, 17, 24, 31, 32, 33, 100, 239, 240, 247, 248, 255, 256, 257,
                             1000, 4095, 4096, 65536, 0x3FFFF, 0x40000, 0x40001, 0x100000 };
    void *blocks[GUX_arraysize(sizes)];
    for (size_t i = 0; i < GUX_arraysize(sizes); ++i) {
        blocks[i] = GUX_DefaultMalloc(sizes[i]);
        ASSERT_NE(blocks[i], nullptr) << sizes[i];
        EXPECT_TRUE(Aligned(blocks[i])) << sizes[i];
        EXPECT_GE(GUX_HeapUsableSize(blocks[i]), sizes[i]);
        // All blocks stay live while they are filled, so one that is too short or overlaps heap
        // records can be caught by the heap check below.
        memset(blocks[i], 0x5A, sizes[i]);
    }
    EXPECT_TRUE(GUX_CheckHeap());
    for (void *p : blocks) {
        GUX_DefaultFree(p);
    }
}

TEST_F(MemoryTest, LargeRequestsGetTheirOwnRegionReturnedOnFree)
{
    struct Case {
        size_t size;
        bool direct;
    };
    // The threshold is inclusive: one byte less is served from the ordinary heap, the exact value
    // gets its own region.
    const Case cases[] = { { GUX_HEAP_DIRECT_THRESHOLD - 1, false }, { GUX_HEAP_DIRECT_THRESHOLD, true }, { 3 << 20, true } };
    for (const Case &k : cases) {
        GUX_HeapStats before, during, after;
        GUX_GetHeapStats(&before);
        void *p = GUX_DefaultMalloc(k.size);
        ASSERT_NE(p, nullptr);
        memset(p, 1, k.size);
        GUX_GetHeapStats(&during);
        GUX_DefaultFree(p);
        GUX_GetHeapStats(&after);
        EXPECT_EQ(during.direct_regions, before.direct_regions + (k.direct ? 1 : 0)) << k.size;
        if (k.direct) {
            // At least the requested size, since a region may be larger than the request.
            EXPECT_GE(during.direct_bytes, before.direct_bytes + k.size);
        }
        EXPECT_EQ(after.direct_regions, before.direct_regions);
        // Back to the earlier figures straight after the free: a direct region is released, not
        // kept for reuse.
        EXPECT_EQ(after.direct_bytes, before.direct_bytes);
    }
}

TEST_F(MemoryTest, FreedMemoryGoesBackToTheSystem)
{
    GUX_HeapStats before, full, after;
    GUX_GetHeapStats(&before);
    /* 24 MiB of mid-sized blocks spread over several segments. */
    std::vector<void *> blocks;
    // 24 * 64 = 1536 blocks of 16320 bytes each, a little under 24 MiB in all.
    for (int i = 0; i < 24 * 64; ++i) {
        void *p = GUX_DefaultMalloc(16 * 1024 - 64);
        ASSERT_NE(p, nullptr);
        blocks.push_back(p);
    }
    GUX_GetHeapStats(&full);
    // Asks for 20 MiB of growth only, because part of the blocks may fit into memory the heap
    // already had.
    EXPECT_GE(full.footprint, before.footprint + (20u << 20));
    EXPECT_GT(full.segments, 1u);
    for (void *p : blocks) {
        GUX_DefaultFree(p);
    }
    GUX_GetHeapStats(&after);
    EXPECT_LE(after.top_size, GUX_HEAP_TRIM_THRESHOLD);
    // The heap may hold on to as much as the trim threshold, but the rest of the growth must be
    // gone.
    EXPECT_LE(after.footprint, before.footprint + GUX_HEAP_TRIM_THRESHOLD);
    EXPECT_TRUE(GUX_CheckHeap());
}

TEST_F(MemoryTest, ImpossibleRequestsFailCleanly)
{
    const size_t max = ~size_t(0);
    // Close to the top of size_t, adding a header or rounding up would wrap to a small number: max
    // - 127 plus 128 is 0. A request of max / 2 + 1 does not wrap so easily but is still more than
    // can be had.
    for (size_t n : { max, max - 127, max - 128, max - 200, max - 4096, max / 2 + 1 }) {
        void *p = GUX_DefaultMalloc(n);
        EXPECT_EQ(p, nullptr) << n;
        GUX_DefaultFree(p);
    }
    // The product does not fit in size_t, so it has to be checked before it is used; a wrapped
    // value would describe a smaller block than was asked for.
    EXPECT_EQ(GUX_DefaultCalloc(max / 2, 3), nullptr);
    EXPECT_EQ(GUX_calloc(max / 2, 3), nullptr);
    void *p = GUX_DefaultMalloc(10);
    ASSERT_NE(p, nullptr);
    // A failed realloc leaves the old block with the caller, who still has to free it.
    EXPECT_EQ(GUX_DefaultRealloc(p, max - 100), nullptr);
    EXPECT_EQ(GUX_HeapUsableSize(p) >= 10, true) << "the block survives a failed realloc";
    GUX_DefaultFree(p);
}

TEST_F(MemoryTest, ReallocPreservesContentsOnEveryPath)
{
    struct Case {
        const char *what;
        size_t from, to;
    };
    // Each row aims at another route through realloc: within the heap, from heap to direct region
    // and back, and between direct regions.
    const Case cases[] = {
        { "shrink in place", 4000, 100 },
        { "grow within the bins", 40, 3000 },
        { "heap to direct", 5000, 600000 },
        { "direct to heap", 600000, 5000 },
        { "direct to larger direct", 300000, 2000000 },
        { "direct shrinks a little", 600000, 500000 },
    };
    for (const Case &k : cases) {
        /* A neighbour keeps the block away from the top for the in-heap paths. */
        unsigned char *p = static_cast<unsigned char *>(GUX_DefaultMalloc(k.from));
        void *guard = GUX_DefaultMalloc(32);
        ASSERT_TRUE(p && guard) << k.what;
        for (size_t i = 0; i < k.from; ++i) {
            // Neighbouring bytes differ (3, 10, 17 and so on) and the pattern repeats only after
            // 256 bytes, so contents shifted by less than that are noticed.
            p[i] = static_cast<unsigned char>(i * 7 + 3);
        }
        unsigned char *q = static_cast<unsigned char *>(GUX_DefaultRealloc(p, k.to));
        ASSERT_NE(q, nullptr) << k.what;
        EXPECT_TRUE(Aligned(q)) << k.what;
        EXPECT_GE(GUX_HeapUsableSize(q), k.to) << k.what;
        // Only the shorter of the two sizes is promised to survive.
        size_t keep = k.from < k.to ? k.from : k.to;
        for (size_t i = 0; i < keep; ++i) {
            ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7 + 3)) << k.what << " byte " << i;
        }
        // Writes the whole new size, so a block shorter than promised can damage heap records
        // before the check below.
        memset(q, 0, k.to);
        EXPECT_TRUE(GUX_CheckHeap()) << k.what;
        // Only q is freed; the successful realloc has consumed p, even where the address changed.
        GUX_DefaultFree(q);
        GUX_DefaultFree(guard);
    }
}

TEST_F(MemoryTest, ReallocGrowsIntoAFreedNeighbour)
{
    char *a = static_cast<char *>(GUX_DefaultMalloc(1000));
    char *b = static_cast<char *>(GUX_DefaultMalloc(1000));
    char *c = static_cast<char *>(GUX_DefaultMalloc(1000));
    ASSERT_TRUE(a && b && c);
    memset(a, 'a', 1000);
    // Leaves a gap of about 1000 bytes between a and c, enough together with a for the 1900
    // requested next.
    GUX_DefaultFree(b);
    char *grown = static_cast<char *>(GUX_DefaultRealloc(a, 1900));
    // The same address shows that the block was extended in place and not copied elsewhere.
    EXPECT_EQ(grown, a);
    EXPECT_EQ(memchr(grown, 0, 1000), nullptr);
    EXPECT_TRUE(GUX_CheckHeap());
    GUX_DefaultFree(grown);
    GUX_DefaultFree(c);
}

TEST_F(MemoryTest, FreeingTheSameBlockTwiceLeavesTheBinsIntact)
{
    void *a = GUX_DefaultMalloc(300);
    // Separates a from the rest of the heap, so that once freed it stays a block of its own in a
    // bin.
    void *keep = GUX_DefaultMalloc(300);
    GUX_DefaultFree(a);
    GUX_DefaultFree(a);
    EXPECT_TRUE(GUX_CheckHeap());
    void *x = GUX_DefaultMalloc(300);
    void *y = GUX_DefaultMalloc(300);
    // If the second free had listed the block again, both requests would receive the same address.
    EXPECT_NE(x, y);
    GUX_DefaultFree(x);
    GUX_DefaultFree(y);
    GUX_DefaultFree(keep);
}

/* Random allocations of 0 to 1 MiB, each filled with a pattern of its own, grown and shrunk
   by realloc, and checked before every change. */
void Churn(unsigned seed, int rounds, bool check_heap)
{
    // A slot is empty while p is null; size and tag count only when it is not.
    struct Block {
        unsigned char *p = nullptr;
        size_t size = 0;
        unsigned char tag = 0;
    };
    // Seeded by the caller, so the messages with seed and round identify the sequence of
    // operations that failed.
    std::mt19937 rng(seed);
    auto pick_size = [&rng]() -> size_t {
        switch (rng() % 8) {
        // The added 1 makes this range 1 byte to 1 MiB; the other cases can also return 0.
        case 0: return rng() % (1u << 20) + 1; /* up to 1 MiB: mostly direct regions */
        case 1: case 2: return rng() % 16384;
        default: return rng() % 512;
        }
    };
    /* Large blocks carry the pattern on a sparse grid only, which keeps the test fast under
       the sanitizers; the grid is the same for any size, so a realloc's kept prefix stays
       checkable. */
    auto stride = [](size_t i) { return i < 4096 ? 1 : 61; };
    auto intact = [&stride](const Block &b) {
        for (size_t i = 0; i < b.size; i += stride(i)) {
            // Byte i holds tag + i modulo 256: with tag 250, byte 10 holds 4. The cast is needed
            // because the sum is an int.
            if (b.p[i] != static_cast<unsigned char>(b.tag + i)) {
                return false;
            }
        }
        return true;
    };
    auto fill = [&stride](Block &b) {
        for (size_t i = 0; i < b.size; i += stride(i)) {
            b.p[i] = static_cast<unsigned char>(b.tag + i);
        }
        if (b.size > 0) {
            // Follows the same pattern as the grid, so intact accepts it whether or not the grid
            // lands there. The size test avoids an index below zero for empty blocks.
            b.p[b.size - 1] = static_cast<unsigned char>(b.tag + b.size - 1); /* the last byte is writable */
        }
    };
    Block blocks[48];
    for (int round = 0; round < rounds; ++round) {
        Block &b = blocks[rng() % GUX_arraysize(blocks)];
        // Checked before any change, which catches damage done by operations on other slots since
        // this one was filled.
        if (b.p) {
            ASSERT_TRUE(intact(b)) << "seed " << seed << " round " << round;
        }
        unsigned op = rng() % 3;
        // An empty slot is filled whatever op says; a used one is replaced when op is 0. The free
        // below then receives null for an empty slot.
        if (!b.p || op == 0) {
            GUX_free(b.p);
            b.size = pick_size();
            b.p = static_cast<unsigned char *>(op == 0 && (rng() & 1) ? GUX_calloc(1, b.size) : GUX_malloc(b.size));
            ASSERT_NE(b.p, nullptr);
        } else if (op == 1) {
            size_t size = pick_size();
            unsigned char *q = static_cast<unsigned char *>(GUX_realloc(b.p, size));
            ASSERT_NE(q, nullptr);
            b.p = q;
            // Keeps the old tag with the shorter of the two sizes, because the surviving prefix
            // still carries the old pattern. This has to happen before the new tag is drawn below.
            Block kept = b;
            kept.size = size < b.size ? size : b.size;
            ASSERT_TRUE(intact(kept)) << "realloc lost contents, seed " << seed << " round " << round;
            b.size = size;
        } else {
            GUX_free(b.p);
            b.p = nullptr;
            // The slot is empty now, so the alignment check and the fill below must be skipped.
            continue;
        }
        ASSERT_TRUE(Aligned(b.p));
        // A fresh tag for each fill makes contents left by an earlier owner likely to fail the
        // check.
        b.tag = static_cast<unsigned char>(rng());
        fill(b);
        // The full heap check is run on every 64th round only, starting with round 0; a round that
        // empties its slot skips it.
        if (check_heap && round % 64 == 0) {
            ASSERT_TRUE(GUX_CheckHeap()) << "seed " << seed << " round " << round;
        }
    }
    // Gives back what is still held, so the fixture's count comes out even.
    for (Block &b : blocks) {
        if (b.p) {
            EXPECT_TRUE(intact(b));
            GUX_free(b.p);
        }
    }
}

TEST_F(MemoryTest, StressOnOneThread)
{
    Churn(1, 6000, true);
}

TEST_F(MemoryTest, StressOnEightThreads)
{
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 8; ++t) {
        // Takes t by value because the loop changes it. Seeds run from 100 to 107, and only the
        // first thread checks the heap, which it does while the others are changing it.
        threads.emplace_back([t] { Churn(100 + t, 3000, t == 0); });
    }
    // Joined before TearDown, which reads the count and needs all blocks returned.
    for (std::thread &t : threads) {
        t.join();
    }
}

} // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
namespace {

/* The default heap tells the sanitizer which of its bytes belong to live blocks. */
TEST(HeapSanitizerDeathTest, OverflowsAndUsesAfterFreeAreReported)
{
    // This style runs each death test in a freshly started copy of the program instead of
    // continuing after a plain fork, which matters once threads have existed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char *what;
        size_t size;
        ptrdiff_t offset;
        bool freed;
    };
    // The first three offsets equal the size, so the write hits the very first byte past the
    // block, even where rounding leaves spare room. The last row writes to byte 0 after the free.
    const Case cases[] = {
        { "one past a small block", 10, 10, false },
        { "one past a tree-bin block", 1000, 1000, false },
        { "one past a direct block", GUX_HEAP_DIRECT_THRESHOLD + 5, GUX_HEAP_DIRECT_THRESHOLD + 5, false },
        { "after free", 64, 0, true },
    };
    for (const Case &k : cases) {
        // The statement runs in a child process, so the bad write and the block it never frees do
        // not touch this process. The pointer is volatile to keep the store from being optimised
        // away.
        EXPECT_DEATH(
            {
                volatile char *p = static_cast<char *>(GUX_malloc(k.size));
                if (k.freed) {
                    GUX_free(const_cast<char *>(p));
                }
                p[k.offset] = 1;
            },
            "AddressSanitizer")
            << k.what;
    }
    /* A realloc that shrinks takes the tail away too. */
    EXPECT_DEATH(
        {
            volatile char *p = static_cast<char *>(GUX_realloc(GUX_malloc(500), 20));
            p[20] = 1;
        },
        "AddressSanitizer");
}

} // namespace
#endif
#endif
