/* rwops_load_test.cpp: GUX_LoadFile_RW over memory, file and application streams, and the
   fixed-byte-order read and write helpers. */
#include "GUX.h"
#include "file/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

/* An application stream over a byte string that says what size it likes and hands out at
   most `burst` bytes per read. */
struct Source {
    std::string bytes;
    // The default of -1 stands for a stream that cannot tell its size.
    Sint64 reported = -1;
    size_t burst = SIZE_MAX;
    size_t pos = 0;
    // Lives in the Source rather than in the stream, so it can still be read after the stream has
    // been freed.
    int closes = 0;
};

// Valid only for streams made by OpenSource, which stores the Source pointer in this slot.
Source &Of(GUX_RWops *rw)
{
    return *static_cast<Source *>(rw->hidden.unknown.data1);
}

// The stream borrows src, which must outlive it. The callbacks are plain function pointers and
// cannot capture, so they reach their state through Of(). Returns null if no stream can be
// allocated.
GUX_RWops *OpenSource(Source &src)
{
    GUX_RWops *rw = GUX_AllocRW();
    if (!rw) {
        return nullptr;
    }
    rw->hidden.unknown.data1 = &src;
    rw->size = [](GUX_RWops *ctx) -> Sint64 { return Of(ctx).reported; };
    // Seeking fails throughout, so a loader can learn neither position nor length this way and has
    // to read until nothing comes.
    rw->seek = [](GUX_RWops *, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](GUX_RWops *ctx, void *ptr, size_t size, size_t maxnum) -> size_t {
        Source &s = Of(ctx);
        // The smallest of what is asked for, the burst limit and what is left, cut down to whole
        // objects. With size 4, maxnum 5 and burst 7, n goes from 7 to 4 and one object is
        // returned. size must not be 0, and a burst below size would look like the end of the
        // stream.
        size_t n = std::min({size * maxnum, s.burst, s.bytes.size() - s.pos});
        n -= n % size;
        std::memcpy(ptr, s.bytes.data() + s.pos, n);
        s.pos += n;
        return n / size;
    };
    rw->write = [](GUX_RWops *, const void *, size_t, size_t) -> size_t { return 0; };
    rw->close = [](GUX_RWops *ctx) -> int {
        // Counted before the stream is freed, because Of() reads the pointer out of it.
        ++Of(ctx).closes;
        GUX_FreeRW(ctx);
        return 0;
    };
    return rw;
}

/* Counts reallocations while installed. */
class CountingAllocator {
public:
    // Keeps the current functions and replaces only realloc with the counting one. Use one
    // instance at a time: a nested one would record CountedRealloc as the real function, which
    // would then call itself without end.
    CountingAllocator()
    {
        GUX_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        real_realloc = realloc_;
        reallocs = 0;
        GUX_SetMemoryFunctions(malloc_, calloc_, CountedRealloc, free_);
    }
    ~CountingAllocator() { GUX_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }

    static inline int reallocs = 0;

private:
    // Static because CountedRealloc is called without an object and needs to find the function it
    // forwards to.
    static inline GUX_realloc_func real_realloc = nullptr;
    static void *GUXCALL CountedRealloc(void *mem, size_t size)
    {
        ++reallocs;
        return real_realloc(mem, size);
    }
    GUX_malloc_func malloc_;
    GUX_calloc_func calloc_;
    GUX_realloc_func realloc_;
    GUX_free_func free_;
};

// Bytes that show their position. The step of 13 gives 256 different values in a row, and i >> 8
// shifts the next run by one: offset 0 holds 0 and offset 256 holds 1, so data displaced by 256
// bytes does not match.
std::string Bytes(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        s[i] = (char)(i * 13 + (i >> 8));
    }
    return s;
}

TEST(LoadFile, NullStreamIsRefused)
{
    size_t size = 99;
    EXPECT_EQ(GUX_LoadFile_RW(nullptr, &size, 1), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'src' is invalid");
    // The preset 99 survives, so a refused call leaves the caller's size alone.
    EXPECT_EQ(size, 99u);
}

/* Whatever the stream claims about its size, the result is the rest of its bytes plus a zero
   byte; the stream is closed exactly when asked. */
TEST(LoadFile, ReadsTheRestOfAnyStream)
{
    const struct {
        size_t length;
        Sint64 reported;
        // A burst of 7 over 5000 bytes takes at least 715 reads, so a short read must not be
        // mistaken for the end.
        size_t burst;
    } cases[] = {
        {0, 0, SIZE_MAX},
        {0, -1, SIZE_MAX},
        {1, 1, SIZE_MAX},
        {1024, 1024, SIZE_MAX},
        {5000, 5000, 7},
        {5000, -1, SIZE_MAX},
        {5000, 10, 333}, /* claims less than it has */
        {100, 4000, SIZE_MAX}, /* claims more */
    };
    for (const auto &c : cases) {
        for (const int freesrc : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.length << " bytes, size " << c.reported << ", freesrc " << freesrc);
            Source src;
            src.bytes = Bytes(c.length);
            src.reported = c.reported;
            src.burst = c.burst;
            GUX_RWops *rw = OpenSource(src);
            ASSERT_NE(rw, nullptr);
            // A preset that matches none of the lengths, so even the empty stream shows that size
            // was written.
            size_t size = 12345;
            char *data = static_cast<char *>(GUX_LoadFile_RW(rw, &size, freesrc));
            // An empty stream also gives a real block, holding just the zero byte; null is kept
            // for failure.
            ASSERT_NE(data, nullptr) << GUX_GetError();
            EXPECT_EQ(size, c.length);
            // Built with an explicit length because the content itself contains zero bytes.
            EXPECT_EQ(std::string(data, size), src.bytes);
            EXPECT_EQ(data[size], '\0');
            GUX_free(data);
            EXPECT_EQ(src.closes, freesrc);
            // With freesrc 1 the stream is already freed here and must not be touched; with 0 it
            // still belongs to the test.
            if (!freesrc) {
                rw->close(rw);
            }
        }
    }
}

TEST(LoadFile, StartsAtTheCurrentPosition)
{
    const std::string bytes = Bytes(3000);
    GUX_RWops *rw = GUX_RWFromConstMem(bytes.data(), (int)bytes.size());
    ASSERT_NE(rw, nullptr);
    // From 1000 the stream has 2000 of its 3000 bytes left, so the result must be shorter than the
    // stream's full size.
    ASSERT_EQ(rw->seek(rw, 1000, GUX_SEEK_FROM_START), 1000);
    size_t size = 0;
    char *data = static_cast<char *>(GUX_LoadFile_RW(rw, &size, 1));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, size), bytes.substr(1000));
    GUX_free(data);
}

using LoadFileFromDisk = TempDir;

TEST_F(LoadFileFromDisk, EmptyAndLargeFiles)
{
    // Covers an empty file, both sides of the 1024-byte mark and a file many times larger.
    for (const size_t length : {0u, 1u, 1023u, 1024u, 70000u}) {
        SCOPED_TRACE(length);
        WriteFile("f", Bytes(length));
        size_t size = 99;
        // The stream is handed over without keeping a pointer, so freesrc must be 1 to close it.
        // If opening fails, the null stream gives a null result and the ASSERT stops the test.
        char *data = static_cast<char *>(GUX_LoadFile_RW(GUX_RWFromFile(Path("f").c_str(), "rb"), &size, 1));
        ASSERT_NE(data, nullptr) << GUX_GetError();
        EXPECT_EQ(size, length);
        EXPECT_EQ(std::string(data, size), Bytes(length));
        EXPECT_EQ(data[size], '\0');
        GUX_free(data);
    }
}

/* A stream of unknown size must not cost one reallocation per kilobyte. */
TEST(LoadFile, UnknownSizeGrowsGeometrically)
{
    Source src;
    // 4 << 20 is 4194304 bytes. Growing by 1024 at a time would take about 4096 reallocations,
    // while doubling from 1024 takes 12, so the limit of 64 separates the two clearly.
    src.bytes = Bytes(4 << 20);
    GUX_RWops *rw = OpenSource(src);
    ASSERT_NE(rw, nullptr);
    size_t size = 0;
    void *data;
    {
        // Installed for the load alone; the original functions are back before the result is
        // checked and freed.
        CountingAllocator counting;
        data = GUX_LoadFile_RW(rw, &size, 1);
        EXPECT_LT(CountingAllocator::reallocs, 64);
    }
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, src.bytes.size());
    EXPECT_EQ(std::memcmp(data, src.bytes.data(), size), 0);
    GUX_free(data);
}

/* A size whose buffer cannot be had (or, on a 32-bit build, does not even fit size_t, where
   size + 1 would wrap to a tiny allocation) fails cleanly and still closes the stream. */
TEST(LoadFile, ImpossibleSizeIsOutOfMemory)
{
    std::vector<Sint64> sizes = {GUX_MAX_SINT64};
    if (sizeof(size_t) == 4) {
        // With a 32-bit size_t, adding 1 to the first value wraps to 0, and the second is cut to
        // 16, so either could lead to a tiny buffer instead of a failure.
        sizes.push_back(0xFFFFFFFFll);
        sizes.push_back(0x100000010ll);
    }
    for (const Sint64 reported : sizes) {
        SCOPED_TRACE(reported);
        Source src;
        // Just three bytes exist, so the failure comes from the claimed size and not from the
        // data.
        src.bytes = "abc";
        src.reported = reported;
        GUX_RWops *rw = OpenSource(src);
        ASSERT_NE(rw, nullptr);
        size_t size = 77;
        EXPECT_EQ(GUX_LoadFile_RW(rw, &size, 1), nullptr);
        EXPECT_STREQ(GUX_GetError(), "Out of memory");
        EXPECT_EQ(size, 77u);
        EXPECT_EQ(src.closes, 1);
    }
}

TEST(EndianHelpers, ReadConvertsFromTheStatedOrder)
{
    const Uint8 bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    const struct {
        const char *name;
        // Each lambda widens its result to Uint64, so one table can hold readers of every width.
        Uint64 (*read)(GUX_RWops *);
        Uint64 expected;
    } cases[] = {
        {"U8", [](GUX_RWops *rw) -> Uint64 { return GUX_ReadU8(rw); }, 0x12},
        {"LE16", [](GUX_RWops *rw) -> Uint64 { return GUX_ReadLE16(rw); }, 0x3412},
        {"BE16", [](GUX_RWops *rw) -> Uint64 { return GUX_ReadBE16(rw); }, 0x1234},
        {"LE32", [](GUX_RWops *rw) -> Uint64 { return GUX_ReadLE32(rw); }, 0x78563412},
        {"BE32", [](GUX_RWops *rw) -> Uint64 { return GUX_ReadBE32(rw); }, 0x12345678},
        {"LE64", [](GUX_RWops *rw) -> Uint64 { return GUX_ReadLE64(rw); }, 0xF0DEBC9A78563412ull},
        {"BE64", [](GUX_RWops *rw) -> Uint64 { return GUX_ReadBE64(rw); }, 0x123456789ABCDEF0ull},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GUX_RWops *rw = GUX_RWFromConstMem(bytes, sizeof(bytes));
        ASSERT_NE(rw, nullptr);
        EXPECT_EQ(c.read(rw), c.expected);
        /* At the end nothing is read and the result is 0. */
        rw->seek(rw, 0, GUX_SEEK_FROM_END);
        EXPECT_EQ(c.read(rw), 0u);
        rw->close(rw);
    }
    /* A short read keeps the bytes it got, the missing ones 0. */
    GUX_RWops *rw = GUX_RWFromConstMem(bytes, 2);
    // The two bytes 12 34 are followed by zeros in the value's memory: little-endian gives
    // 0x00003412, big-endian 0x12340000.
    EXPECT_EQ(GUX_ReadLE32(rw), 0x3412u);
    rw->seek(rw, 0, GUX_SEEK_FROM_START);
    EXPECT_EQ(GUX_ReadBE32(rw), 0x12340000u);
    rw->close(rw);
}

TEST(EndianHelpers, WriteConvertsToTheStatedOrder)
{
    // Every byte differs, so both the narrowing and the order show: the low 16 bits are 0x0708,
    // stored as 08 07 in little-endian and 07 08 in big-endian.
    const Uint64 v = 0x0102030405060708ull;
    const struct {
        const char *name;
        size_t (*write)(GUX_RWops *, Uint64);
        std::vector<Uint8> expected;
    } cases[] = {
        {"U8", [](GUX_RWops *rw, Uint64 x) { return GUX_WriteU8(rw, (Uint8)x); }, {0x08}},
        {"LE16", [](GUX_RWops *rw, Uint64 x) { return GUX_WriteLE16(rw, (Uint16)x); }, {0x08, 0x07}},
        {"BE16", [](GUX_RWops *rw, Uint64 x) { return GUX_WriteBE16(rw, (Uint16)x); }, {0x07, 0x08}},
        {"LE32", [](GUX_RWops *rw, Uint64 x) { return GUX_WriteLE32(rw, (Uint32)x); }, {8, 7, 6, 5}},
        {"BE32", [](GUX_RWops *rw, Uint64 x) { return GUX_WriteBE32(rw, (Uint32)x); }, {5, 6, 7, 8}},
        {"LE64", [](GUX_RWops *rw, Uint64 x) { return GUX_WriteLE64(rw, x); }, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"BE64", [](GUX_RWops *rw, Uint64 x) { return GUX_WriteBE64(rw, x); }, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Uint8 block[8] = {};
        // Exactly as wide as the value, so the first write fills the stream and the second finds
        // no room.
        GUX_RWops *rw = GUX_RWFromMem(block, (int)c.expected.size());
        ASSERT_NE(rw, nullptr);
        // The helpers return the number of values written, not bytes, so 1 is right for every
        // width.
        EXPECT_EQ(c.write(rw, v), 1u);
        EXPECT_EQ(std::vector<Uint8>(block, block + c.expected.size()), c.expected);
        /* No room left: nothing is written. */
        EXPECT_EQ(c.write(rw, v), 0u);
        rw->close(rw);
        // Eight bytes are enough for any of the writers, so a refusal here is due to the stream
        // being read-only.
        GUX_RWops *ro = GUX_RWFromConstMem(block, 8);
        EXPECT_EQ(c.write(ro, v), 0u);
        ro->close(ro);
    }
}

} // namespace
