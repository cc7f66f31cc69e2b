// The jump table's entry point: what another build may ask of it, and the slot order it offers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GUX.h"
#include "dynapi/GUX_dynapi.h"

// Implementations by their internal names; only their addresses are compared here.
#define ANCHORS(X)                                                                              \
    X(0, GUX_SetError) X(1, GUX_Log) X(10, GUX_snprintf) X(11, GUX_CreateThread)              \
    X(17, GUX_Init) X(26, GUX_AtomicTryLock) X(27, GUX_AtomicLock) X(28, GUX_AtomicUnlock)    \
    X(49, GUX_LoadWAV_RW) X(50, GUX_FreeWAV) X(99, GUX_GameControllerMappingForGUID)          \
    X(100, GUX_GameControllerMapping) X(149, GUX_HapticRumbleInit) X(150, GUX_HapticRumblePlay) \
    X(199, GUX_LogSetPriority) X(200, GUX_LogGetPriority) X(202, GUX_LogMessageV)             \
    X(249, GUX_MapRGB) X(250, GUX_MapRGBA) X(299, GUX_RenderDrawPoints)                       \
    X(300, GUX_RenderDrawLine) X(337, GUX_malloc) X(349, GUX_memset) X(350, GUX_memcpy)       \
    X(384, GUX_vsnprintf) X(399, GUX_sinf) X(400, GUX_sqrt) X(449, GUX_RemoveTimer)           \
    X(450, GUX_GetNumTouchDevices) X(474, GUX_CreateWindow) X(499, GUX_SetWindowFullscreen)   \
    X(500, GUX_GetWindowSurface) X(528, GUX_vsscanf) X(549, GUX_GetDisplayDPI)                \
    X(550, GUX_JoystickCurrentPowerLevel) X(599, GUX_GetNumAllocations)                       \
    X(600, GUX_NewAudioStream) X(649, GUX_GetDisplayOrientation) X(650, GUX_HasColorKey)      \
    X(651, GUX_CreateThreadWithStackSize) X(654, GUX_GameControllerGetPlayerIndex)

// With C linkage the symbol carries no parameter types, so this made-up signature still links to
// the real function. It is good for taking an address and must not be called through. n is unused
// here; it is in the list for CHECK_SLOT.
#define DECLARE_REAL(n, name) extern "C" void name##_REAL();
ANCHORS(DECLARE_REAL)

namespace {

// One more than the last anchor, slot 654. It has to grow when a function is appended to the
// table.
constexpr size_t kSlots = 655;

struct Table {
    void *entry[kSlots + 1];  // one spare slot past the end, to see overruns
};

// A recognisable fill, so that a slot the entry point skipped can be told from one it wrote.
void Poison(Table &t) { std::memset(&t, 0xA5, sizeof(t)); }

// Compares bytes rather than pointers, so even a partly written slot is noticed. It runs to the
// end of the struct: Untouched(t, kSlots) looks at the spare slot alone, Untouched(t, 0) at
// everything.
bool Untouched(const Table &t, size_t from)
{
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&t);
    for (size_t i = from * sizeof(void *); i < sizeof(t); ++i) {
        if (bytes[i] != 0xA5) {
            return false;
        }
    }
    return true;
}

TEST(JumpTable, HasOnePointerPerPublicFunction)
{
    // The size is in bytes, not slots: 655 * 8 = 5240 with 8-byte pointers.
    EXPECT_EQ(GUX_DYNAPI_TableSize(), kSlots * sizeof(void *));
}

TEST(JumpTable, SlotOrderMatchesThePublishedList)
{
    Table t;
    Poison(t);
    // Fatal on failure, because the comparisons below mean nothing on a table that was not filled.
    ASSERT_EQ(GUX_DYNAPI_entry(1, &t, GUX_DYNAPI_TableSize()), 0);
#define CHECK_SLOT(n, name) \
    EXPECT_EQ(t.entry[n], reinterpret_cast<void *>(&name##_REAL)) << "slot " << n << " should be " #name;
    ANCHORS(CHECK_SLOT)
    EXPECT_TRUE(Untouched(t, kSlots)) << "wrote past the table";
    // The anchors pin down selected positions; this pass also covers the slots between them.
    for (size_t i = 0; i < kSlots; ++i) {
        EXPECT_NE(t.entry[i], nullptr) << "slot " << i;
    }
}

struct Refusal {
    const char *what;
    Uint32 apiver;
    Uint32 size;
};

TEST(JumpTable, RefusesOtherVersionsAndLargerTables)
{
    const Uint32 full = GUX_DYNAPI_TableSize();
    // The largest size here, full plus one pointer, equals sizeof(Table), so an entry point that
    // wrongly accepted it would still write inside t and be reported by the check.
    const Refusal cases[] = {
        {"version 0", 0, full},
        {"version 2", 2, full},
        {"one byte too many", 1, full + 1},
        {"a whole slot too many", 1, full + (Uint32)sizeof(void *)},
    };
    for (const Refusal &c : cases) {
        Table t;
        Poison(t);
        EXPECT_EQ(GUX_DYNAPI_entry(c.apiver, &t, c.size), -1) << c.what;
        // Returning -1 is not enough: a caller that is refused must find its table as it was, with
        // no leading slots filled.
        EXPECT_TRUE(Untouched(t, 0)) << c.what << ": the table must stay untouched";
    }
}

TEST(JumpTable, ShortTableGetsTheLeadingSlotsOnly)
{
    Table t;
    Poison(t);
    ASSERT_EQ(GUX_DYNAPI_entry(1, &t, 8), 0);
    // The size is given as 8 bytes on both platforms, so the number of slots depends on the
    // pointer width.
    const size_t filled = 8 / sizeof(void *);  // slot 0 on x86-64, slots 0 and 1 on x86
    EXPECT_EQ(t.entry[0], reinterpret_cast<void *>(&GUX_SetError_REAL));
    if (filled == 2) {
        EXPECT_EQ(t.entry[1], reinterpret_cast<void *>(&GUX_Log_REAL));
    }
    EXPECT_TRUE(Untouched(t, filled));

    // The first call has written the leading slots, so the fill is renewed before checking that a
    // size of 0 succeeds and writes nothing.
    Poison(t);
    ASSERT_EQ(GUX_DYNAPI_entry(1, &t, 0), 0);
    EXPECT_TRUE(Untouched(t, 0));
}

TEST(JumpTable, PublicCallsReachThisBuild)
{
    GUX_SpinLock lock = 0;
    EXPECT_TRUE(GUX_AtomicTryLock(&lock));
    EXPECT_EQ(lock, 1);
    // The lock is not recursive: a second try fails even on the thread that holds it, and leaves
    // it at 1 for the single unlock below.
    EXPECT_FALSE(GUX_AtomicTryLock(&lock));
    GUX_AtomicUnlock(&lock);
    EXPECT_EQ(lock, 0);
}

} // namespace

namespace {

// The public entry formats into its 512-byte buffer (511 characters and the terminator) and
// stores that as the record's one string argument, which keeps 127 characters.
TEST(JumpTable, LongErrorMessagesAreCutNotOverrun)
{
    std::string message(600, 'x');
    for (size_t i = 0; i < message.size(); ++i) {
        // A cycling alphabet shows a shifted or repeated piece that a run of one letter would
        // hide. The last character kept is index 126, and 126 % 26 = 22 gives 'w'.
        message[i] = static_cast<char>('a' + i % 26);
    }
    // 600 characters exceed both limits, so the 42 is lost in the first cut and the text shrinks
    // to 127 in the second.
    EXPECT_EQ(GUX_SetError("%s%d", message.c_str(), 42), -1);
    EXPECT_EQ(std::string(GUX_GetError()), message.substr(0, 127));

    EXPECT_EQ(GUX_SetError("short %d", 7), -1);
    EXPECT_STREQ(GUX_GetError(), "short 7");
    EXPECT_EQ(GUX_SetError(nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "short 7") << "a null format changes nothing";
}

} // namespace
