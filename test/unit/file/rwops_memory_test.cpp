/* rwops_memory_test.cpp: read-write and read-only memory streams, application streams from
   GUX_AllocRW, and the stdio entry that this build does not have. */
#include "GUX.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Each pair goes through both constructors, so the read-write and the read-only stream must refuse
// the same arguments with the same text.
TEST(MemoryStream, BadArgumentsAreRefused)
{
    char buf[16];
    const struct {
        void *mem;
        int size;
        const char *error;
    } cases[] = {
        {nullptr, 10, "Parameter 'mem' is invalid"},
        {nullptr, 0, "Parameter 'mem' is invalid"}, /* mem is checked first */
        {buf, 0, "Parameter 'size' is invalid"},
        {buf, -1, "Parameter 'size' is invalid"}, /* would put the end before the start */
        {buf, INT32_MIN, "Parameter 'size' is invalid"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        // Both constructors report the same text for a given case, so a message left over from an
        // earlier call would satisfy the comparison if it were not cleared first.
        GUX_ClearError();
        EXPECT_EQ(GUX_RWFromMem(c.mem, c.size), nullptr);
        EXPECT_STREQ(GUX_GetError(), c.error);
        GUX_ClearError();
        EXPECT_EQ(GUX_RWFromConstMem(c.mem, c.size), nullptr);
        EXPECT_STREQ(GUX_GetError(), c.error);
    }
}

// The block has 20 bytes, so positions run from 0 to 20, where 20 is just past the last byte. A
// target outside that range is moved to the nearest end and reported as a success: 10 - 15 gives
// 0, and 20 + 1 gives 20.
TEST(MemoryStream, SeekClampsToTheBlock)
{
    char buf[20];
    GUX_RWops *rw = GUX_RWFromMem(buf, sizeof(buf));
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(rw->type, GUX_RWOPS_MEMORY);
    EXPECT_EQ(rw->size(rw), 20);
    const struct {
        Sint64 start; /* position before */
        Sint64 offset;
        int whence;
        Sint64 expected;
    } cases[] = {
        {0, 7, GUX_SEEK_FROM_START, 7},
        {0, -5, GUX_SEEK_FROM_START, 0},
        {0, 25, GUX_SEEK_FROM_START, 20},
        {10, 3, GUX_SEEK_FROM_CURRENT, 13},
        {10, -15, GUX_SEEK_FROM_CURRENT, 0},
        {10, GUX_MAX_SINT64, GUX_SEEK_FROM_CURRENT, 20}, /* the sum overflows */
        {10, GUX_MIN_SINT64, GUX_SEEK_FROM_CURRENT, 0},
        {0, -3, GUX_SEEK_FROM_END, 17},
        {0, 1, GUX_SEEK_FROM_END, 20},
        {0, GUX_MAX_SINT64, GUX_SEEK_FROM_END, 20},
        {0, GUX_MIN_SINT64, GUX_SEEK_FROM_END, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.offset << " whence " << c.whence);
        // Setting the start explicitly makes each case independent of where the previous one left
        // the stream.
        ASSERT_EQ(rw->seek(rw, c.start, GUX_SEEK_FROM_START), c.start);
        EXPECT_EQ(rw->seek(rw, c.offset, c.whence), c.expected);
        // A zero offset from the current position moves nothing and returns the stored position,
        // which shows that the seek kept the value it returned.
        EXPECT_EQ(rw->seek(rw, 0, GUX_SEEK_FROM_CURRENT), c.expected);
    }
    // A refused whence must leave the position untouched, so the stream still stands at 4
    // afterwards.
    for (const int whence : {3, -1}) {
        rw->seek(rw, 4, GUX_SEEK_FROM_START);
        EXPECT_EQ(rw->seek(rw, 1, whence), -1);
        EXPECT_STREQ(GUX_GetError(), "Unknown value for 'whence'");
        EXPECT_EQ(rw->seek(rw, 0, GUX_SEEK_FROM_CURRENT), 4);
    }
    rw->close(rw);
}

/* Reads and writes near the end: whole objects are counted, a trailing partial object is
   read (and consumed) but not written. */
TEST(MemoryStream, ObjectsAtTheEnd)
{
    const size_t half = SIZE_MAX / 2 + 1; /* half * 2 wraps to 0 */
    // Each case starts at byte 20 of a 30-byte block, so 10 bytes remain. With 3-byte objects 10 /
    // 3 gives 3 whole ones: a read moves 10 because it also takes the odd byte, a write moves only
    // 9. With an 11-byte object both count 0, yet the read still moves 10.
    const struct {
        bool write;
        size_t size, count;
        size_t objects;
        Sint64 moved;
    } cases[] = {
        {false, 3, 4, 3, 10},
        {true, 3, 4, 3, 9},
        {false, 1, 10, 10, 10},
        {true, 1, 10, 10, 10},
        {false, 11, 1, 0, 10},
        {true, 11, 1, 0, 0},
        {false, 0, 4, 0, 0},
        {true, 0, 4, 0, 0},
        {false, 4, 0, 0, 0},
        {true, 4, 0, 0, 0},
        {false, half, 2, 0, 0},
        {true, half, 2, 0, 0}, /* the wrapped product must not pass the fit test */
        {true, SIZE_MAX, SIZE_MAX, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.write ? "write " : "read ") << c.size << " x " << c.count);
        // The block is built anew for each case because the write cases change it.
        char block[30];
        // The letters start again after 26, so bytes 20 to 29 hold 'u' to 'z' and then 'a' to 'd'.
        // They are all lower case, so an upper-case 'Z' can only have come from a write.
        for (int i = 0; i < 30; ++i) {
            block[i] = (char)('a' + i % 26);
        }
        char other[64];
        std::memset(other, 'Z', sizeof(other));
        GUX_RWops *rw = GUX_RWFromMem(block, 30);
        ASSERT_NE(rw, nullptr);
        ASSERT_EQ(rw->seek(rw, 20, GUX_SEEK_FROM_START), 20);
        const size_t n = c.write ? rw->write(rw, other, c.size, c.count) : rw->read(rw, other, c.size, c.count);
        EXPECT_EQ(n, c.objects);
        EXPECT_EQ(rw->seek(rw, 0, GUX_SEEK_FROM_CURRENT), 20 + c.moved);
        // The whole block is compared, not just its end. After the 3 x 4 write, bytes 20 to 28
        // must be 'Z' while byte 29 keeps its 'd', and nothing before byte 20 may change.
        for (int i = 0; i < 30; ++i) {
            const char expected = (c.write && i >= 20 && i < 20 + c.moved) ? 'Z' : (char)('a' + i % 26);
            EXPECT_EQ(block[i], expected) << "byte " << i;
        }
        if (!c.write) {
            for (Sint64 i = 0; i < c.moved; ++i) {
                EXPECT_EQ(other[i], block[20 + i]);
            }
        }
        rw->close(rw);
    }
}

TEST(MemoryStream, ReadOnlyRefusesWrites)
{
    const char block[] = "abcdef";
    // The size of 6 leaves out the literal's terminator.
    GUX_RWops *rw = GUX_RWFromConstMem(block, 6);
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(rw->type, GUX_RWOPS_MEMORY_RO);
    EXPECT_EQ(rw->write(rw, "x", 1, 1), 0u);
    EXPECT_STREQ(GUX_GetError(), "Can't write to read-only memory");
    char buf[8] = {};
    // Eight bytes are asked for and six exist, so 6 / 2 gives 3 objects. The first must start at
    // 'a', which also shows that the refused write did not move the position. The zeroed buffer
    // supplies the terminator for the string comparison.
    EXPECT_EQ(rw->read(rw, buf, 2, 4), 3u);
    EXPECT_STREQ(buf, "abcdef");
    EXPECT_EQ(rw->close(rw), 0);
}

// The record is released with GUX_FreeRW and not through its close member, because the test never
// fills in the functions an application would supply.
TEST(ApplicationStream, AllocatedRecordIsBlank)
{
    GUX_RWops *rw = GUX_AllocRW();
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(rw->type, GUX_RWOPS_UNKNOWN);
    GUX_FreeRW(rw);
}

// The pointer passed is null too, so the error text is what ties the failure to the missing stdio
// support.
TEST(ApplicationStream, NoStdioStreams)
{
    EXPECT_EQ(GUX_RWFromFP(nullptr, GUX_TRUE), nullptr);
    EXPECT_STREQ(GUX_GetError(), "GUX not compiled with stdio support");
}

} // namespace
