// Pixel formats and palettes: every described code through enum/mask round trips, records, colour mapping, gamma ramps.
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "GUX.h"
#include "video/GUX_pixels_c.h"
#include "video/GUX_blit.h"

namespace {

// Checks pixel-format conversions, cached format records, colour mapping, palettes, translation
// tables and gamma ramps against fixed expected values. One shared table of formats drives the
// trip from enum to masks and back, while the other tests carry their own cases. Refusals are
// judged by the error text, which persists between calls, so it is cleared where an older message
// could satisfy the check. Format records and palettes are reference counted, and a non-indexed
// record is shared through a cache, so a reference or palette left behind by one test could show
// up in another.
struct FormatRow {
    Uint32 format;
    const char *name;
    // The depth separates formats that share masks: 0xFF0000, 0xFF00, 0xFF is BGR24 at 24 bits and
    // RGB888 at 32.
    int bpp;
    // Channel masks within the pixel value. Indexed formats have four zeros, and a zero in a alone
    // means the format carries no alpha.
    Uint32 r, g, b, a;
};

// The described formats with the BitsPerPixel their records carry and their masks.
const FormatRow kFormats[] = {
    { GUX_PIXELFORMAT_INDEX1LSB, "GUX_PIXELFORMAT_INDEX1LSB", 1, 0, 0, 0, 0 },
    { GUX_PIXELFORMAT_INDEX1MSB, "GUX_PIXELFORMAT_INDEX1MSB", 1, 0, 0, 0, 0 },
    { GUX_PIXELFORMAT_INDEX4LSB, "GUX_PIXELFORMAT_INDEX4LSB", 4, 0, 0, 0, 0 },
    { GUX_PIXELFORMAT_INDEX4MSB, "GUX_PIXELFORMAT_INDEX4MSB", 4, 0, 0, 0, 0 },
    { GUX_PIXELFORMAT_INDEX8, "GUX_PIXELFORMAT_INDEX8", 8, 0, 0, 0, 0 },
    { GUX_PIXELFORMAT_RGB332, "GUX_PIXELFORMAT_RGB332", 8, 0xE0, 0x1C, 0x3, 0 },
    { GUX_PIXELFORMAT_RGB444, "GUX_PIXELFORMAT_RGB444", 12, 0xF00, 0xF0, 0xF, 0 },
    { GUX_PIXELFORMAT_RGB555, "GUX_PIXELFORMAT_RGB555", 15, 0x7C00, 0x3E0, 0x1F, 0 },
    { GUX_PIXELFORMAT_BGR555, "GUX_PIXELFORMAT_BGR555", 15, 0x1F, 0x3E0, 0x7C00, 0 },
    { GUX_PIXELFORMAT_ARGB4444, "GUX_PIXELFORMAT_ARGB4444", 16, 0xF00, 0xF0, 0xF, 0xF000 },
    { GUX_PIXELFORMAT_RGBA4444, "GUX_PIXELFORMAT_RGBA4444", 16, 0xF000, 0xF00, 0xF0, 0xF },
    { GUX_PIXELFORMAT_ABGR4444, "GUX_PIXELFORMAT_ABGR4444", 16, 0xF, 0xF0, 0xF00, 0xF000 },
    { GUX_PIXELFORMAT_BGRA4444, "GUX_PIXELFORMAT_BGRA4444", 16, 0xF0, 0xF00, 0xF000, 0xF },
    { GUX_PIXELFORMAT_ARGB1555, "GUX_PIXELFORMAT_ARGB1555", 16, 0x7C00, 0x3E0, 0x1F, 0x8000 },
    { GUX_PIXELFORMAT_RGBA5551, "GUX_PIXELFORMAT_RGBA5551", 16, 0xF800, 0x7C0, 0x3E, 0x1 },
    { GUX_PIXELFORMAT_ABGR1555, "GUX_PIXELFORMAT_ABGR1555", 16, 0x1F, 0x3E0, 0x7C00, 0x8000 },
    { GUX_PIXELFORMAT_BGRA5551, "GUX_PIXELFORMAT_BGRA5551", 16, 0x3E, 0x7C0, 0xF800, 0x1 },
    { GUX_PIXELFORMAT_RGB565, "GUX_PIXELFORMAT_RGB565", 16, 0xF800, 0x7E0, 0x1F, 0 },
    { GUX_PIXELFORMAT_BGR565, "GUX_PIXELFORMAT_BGR565", 16, 0x1F, 0x7E0, 0xF800, 0 },
    { GUX_PIXELFORMAT_RGB24, "GUX_PIXELFORMAT_RGB24", 24, 0xFF, 0xFF00, 0xFF0000, 0 },
    { GUX_PIXELFORMAT_BGR24, "GUX_PIXELFORMAT_BGR24", 24, 0xFF0000, 0xFF00, 0xFF, 0 },
    { GUX_PIXELFORMAT_RGB888, "GUX_PIXELFORMAT_RGB888", 32, 0xFF0000, 0xFF00, 0xFF, 0 },
    { GUX_PIXELFORMAT_RGBX8888, "GUX_PIXELFORMAT_RGBX8888", 32, 0xFF000000, 0xFF0000, 0xFF00, 0 },
    { GUX_PIXELFORMAT_BGR888, "GUX_PIXELFORMAT_BGR888", 32, 0xFF, 0xFF00, 0xFF0000, 0 },
    { GUX_PIXELFORMAT_BGRX8888, "GUX_PIXELFORMAT_BGRX8888", 32, 0xFF00, 0xFF0000, 0xFF000000, 0 },
    { GUX_PIXELFORMAT_ARGB8888, "GUX_PIXELFORMAT_ARGB8888", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000 },
    { GUX_PIXELFORMAT_RGBA8888, "GUX_PIXELFORMAT_RGBA8888", 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF },
    { GUX_PIXELFORMAT_ABGR8888, "GUX_PIXELFORMAT_ABGR8888", 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000 },
    { GUX_PIXELFORMAT_BGRA8888, "GUX_PIXELFORMAT_BGRA8888", 32, 0xFF00, 0xFF0000, 0xFF000000, 0xFF },
    { GUX_PIXELFORMAT_ARGB2101010, "GUX_PIXELFORMAT_ARGB2101010", 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000 },
};

// Runs each row from enum to masks and then feeds the returned values, not the table's, back in,
// so an error in either direction shows up against the row.
TEST(PixelsTest, EveryDescribedFormatRoundTrips)
{
    for (const FormatRow &f : kFormats) {
        SCOPED_TRACE(f.name);
        EXPECT_STREQ(GUX_GetPixelFormatName(f.format), f.name);
        // Starts at a value no format has, so a depth that was not written cannot match the row.
        int bpp = -1;
        Uint32 r, g, b, a;
        // Stops the test on failure, because the masks are uninitialised until this call succeeds
        // and the checks below read them.
        ASSERT_TRUE(GUX_PixelFormatEnumToMasks(f.format, &bpp, &r, &g, &b, &a));
        EXPECT_EQ(bpp, f.bpp);
        EXPECT_EQ(r, f.r);
        EXPECT_EQ(g, f.g);
        EXPECT_EQ(b, f.b);
        EXPECT_EQ(a, f.a);
        // Back from masks: the LSB-first bitmap orders come back as their MSB-first twins.
        Uint32 expected = f.format;
        // Indexed formats have no masks, so depth alone picks the enum and the bit order is lost.
        // INDEX1LSB gives depth 1 with four zero masks, exactly as INDEX1MSB does.
        if (f.format == GUX_PIXELFORMAT_INDEX1LSB) {
            expected = GUX_PIXELFORMAT_INDEX1MSB;
        } else if (f.format == GUX_PIXELFORMAT_INDEX4LSB) {
            expected = GUX_PIXELFORMAT_INDEX4MSB;
        }
        EXPECT_EQ(GUX_MasksToPixelFormatEnum(bpp, r, g, b, a), expected);
    }
}

TEST(PixelsTest, NamesOfAliasesFourCCAndUnknown)
{
    // The BGRA32 and RGBA32 aliases name a byte order in memory and report the packed format
    // behind it. Bytes B, G, R, A read as a little-endian word put alpha on top, hence ARGB8888,
    // so these two rows fit a little-endian host.
    struct Case {
        Uint32 format;
        const char *name;
    } cases[] = {
        { GUX_PIXELFORMAT_BGRA32, "GUX_PIXELFORMAT_ARGB8888" },
        { GUX_PIXELFORMAT_RGBA32, "GUX_PIXELFORMAT_ABGR8888" },
        { GUX_PIXELFORMAT_YV12, "GUX_PIXELFORMAT_YV12" },
        { GUX_PIXELFORMAT_NV21, "GUX_PIXELFORMAT_NV21" },
        { GUX_PIXELFORMAT_EXTERNAL_OES, "GUX_PIXELFORMAT_UNKNOWN" },
        { 0, "GUX_PIXELFORMAT_UNKNOWN" },
        { 0x12345678, "GUX_PIXELFORMAT_UNKNOWN" },
    };
    for (const Case &c : cases) {
        EXPECT_STREQ(GUX_GetPixelFormatName(c.format), c.name);
    }
}

// Covers the ways the conversion says no, and the one odd success: the unknown format is accepted
// and yields empty masks.
TEST(PixelsTest, EnumToMasksRefusals)
{
    int bpp;
    // Left unset on purpose: the masks are read only after the final call, which has to succeed
    // first.
    Uint32 r, g, b, a;
    EXPECT_FALSE(GUX_PixelFormatEnumToMasks(GUX_PIXELFORMAT_YUY2, &bpp, &r, &g, &b, &a));
    EXPECT_STREQ(GUX_GetError(), "FOURCC pixel formats are not supported");
    // A packed code with layout 0, and one with order 0.
    const Uint32 no_layout = GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, GUX_PACKEDORDER_XRGB, 0, 16, 2);
    // Takes type, order, layout, bits and bytes. The layout here is valid and the order is 0, the
    // reverse of the code above, so each missing half is refused on its own.
    const Uint32 no_order = GUX_DEFINE_PIXELFORMAT(GUX_PIXELTYPE_PACKED16, 0, GUX_PACKEDLAYOUT_565, 16, 2);
    // Both refusals leave the same text, so without clearing in between, the second check could
    // pass on the first call's message.
    GUX_ClearError();
    EXPECT_FALSE(GUX_PixelFormatEnumToMasks(no_layout, &bpp, &r, &g, &b, &a));
    EXPECT_STREQ(GUX_GetError(), "Unknown pixel format");
    GUX_ClearError();
    EXPECT_FALSE(GUX_PixelFormatEnumToMasks(no_order, &bpp, &r, &g, &b, &a));
    EXPECT_STREQ(GUX_GetError(), "Unknown pixel format");
    // GUX_PIXELFORMAT_UNKNOWN is not an error here, so callers cannot use the return value to
    // detect it.
    ASSERT_TRUE(GUX_PixelFormatEnumToMasks(GUX_PIXELFORMAT_UNKNOWN, &bpp, &r, &g, &b, &a));
    EXPECT_EQ(r | g | b | a, 0u);
}

// Pins down how depth and masks are weighed when they do not describe a listed format exactly,
// including the defaults chosen when the masks are zero.
TEST(PixelsTest, MasksToEnumSpecialCases)
{
    struct Case {
        int bpp;
        // At 24 bits the red mask can decide alone: 0xFF gives RGB24 even with 1, 2, 3 in the
        // other masks. At 32 bits the same red mask with zeros elsewhere is unknown. Depth 4
        // ignores the masks, and depth 15 with 565 masks still gives RGB565.
        Uint32 r, g, b, a, format;
    } cases[] = {
        { 16, 0x3F, 0x7C0, 0xF800, 0, GUX_PIXELFORMAT_RGB565 },
        { 15, 0xF800, 0x7E0, 0x1F, 0, GUX_PIXELFORMAT_RGB565 },
        { 15, 0, 0, 0, 0, GUX_PIXELFORMAT_RGB555 },
        { 16, 0, 0, 0, 0, GUX_PIXELFORMAT_RGB565 },
        { 24, 0xFF0000, 0, 0, 0, GUX_PIXELFORMAT_BGR24 },
        { 24, 0, 0, 0, 0, GUX_PIXELFORMAT_BGR24 },
        { 24, 0xFF, 1, 2, 3, GUX_PIXELFORMAT_RGB24 },
        { 24, 0xFF000000, 0xFF0000, 0xFF00, 0, GUX_PIXELFORMAT_RGBX8888 },
        { 32, 0, 0, 0, 0, GUX_PIXELFORMAT_RGB888 },
        { 32, 0xFF, 0, 0, 0, GUX_PIXELFORMAT_UNKNOWN },
        { 8, 0xE0, 0x1C, 0x3, 1, GUX_PIXELFORMAT_UNKNOWN },
        { 12, 0, 0, 0, 0, GUX_PIXELFORMAT_RGB444 },
        { 4, 1, 2, 3, 4, GUX_PIXELFORMAT_INDEX4MSB },
        { 7, 0, 0, 0, 0, GUX_PIXELFORMAT_UNKNOWN },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GUX_MasksToPixelFormatEnum(c.bpp, c.r, c.g, c.b, c.a), c.format) << c.bpp << " " << c.r;
    }
}

// A shift is the position of a mask's lowest bit, and a loss is 8 minus the mask's width. For
// RGB565, red 0xF800 starts at bit 11 and is 5 bits wide, giving shift 11 and loss 3.
TEST(PixelsTest, InitFormatShiftsAndLosses)
{
    struct Case {
        Uint32 format;
        int bytes;
        // An absent channel has shift 0 and loss 8. Ten-bit channels give 8 - 10 = -2, which an
        // unsigned byte holds as 254, so code that uses a loss as a shift count or table index
        // must treat these formats apart.
        Uint8 rshift, gshift, bshift, ashift, rloss, gloss, bloss, aloss;
    } cases[] = {
        { GUX_PIXELFORMAT_RGB565, 2, 11, 5, 0, 0, 3, 2, 3, 8 },
        { GUX_PIXELFORMAT_ARGB8888, 4, 16, 8, 0, 24, 0, 0, 0, 0 },
        { GUX_PIXELFORMAT_INDEX1MSB, 1, 0, 0, 0, 0, 8, 8, 8, 8 },
        { GUX_PIXELFORMAT_INDEX4LSB, 1, 0, 0, 0, 0, 8, 8, 8, 8 },
        { GUX_PIXELFORMAT_BGR24, 3, 16, 8, 0, 0, 0, 0, 0, 8 },
        { GUX_PIXELFORMAT_ARGB2101010, 4, 20, 10, 0, 30, 254, 254, 254, 6 },
    };
    for (const Case &c : cases) {
        // A record on the stack, filled directly and not taken from the cache, which is why its
        // reference count is exactly 1.
        GUX_PixelFormat f;
        ASSERT_EQ(GUX_InitFormat(&f, c.format), 0);
        EXPECT_EQ(f.BytesPerPixel, c.bytes);
        EXPECT_EQ(f.Rshift, c.rshift);
        EXPECT_EQ(f.Gshift, c.gshift);
        EXPECT_EQ(f.Bshift, c.bshift);
        EXPECT_EQ(f.Ashift, c.ashift);
        EXPECT_EQ(f.Rloss, c.rloss);
        EXPECT_EQ(f.Gloss, c.gloss);
        EXPECT_EQ(f.Bloss, c.bloss);
        EXPECT_EQ(f.Aloss, c.aloss);
        EXPECT_EQ(f.refcount, 1);
        EXPECT_EQ(f.palette, nullptr);
    }
}

// Two requests for a non-indexed format return one record with a higher count. Indexed formats get
// separate records, so a palette set on one does not appear in the other.
TEST(PixelsTest, FormatCacheSharesNonIndexedRecords)
{
    GUX_PixelFormat *a = GUX_AllocFormat(GUX_PIXELFORMAT_ARGB8888);
    GUX_PixelFormat *b = GUX_AllocFormat(GUX_PIXELFORMAT_ARGB8888);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    const int count = a->refcount;
    // At least 2 rather than exactly 2, since other holders of the shared record may exist in the
    // same process.
    EXPECT_GE(count, 2);
    GUX_FreeFormat(b);
    // Reading a after freeing b is valid although they are the same pointer, because a still holds
    // its own reference.
    EXPECT_EQ(a->refcount, count - 1);
    GUX_FreeFormat(a);

    GUX_PixelFormat *i1 = GUX_AllocFormat(GUX_PIXELFORMAT_INDEX8);
    GUX_PixelFormat *i2 = GUX_AllocFormat(GUX_PIXELFORMAT_INDEX8);
    ASSERT_NE(i1, nullptr);
    EXPECT_NE(i1, i2);
    GUX_FreeFormat(i1);
    GUX_FreeFormat(i2);

    EXPECT_EQ(GUX_AllocFormat(GUX_PIXELFORMAT_YV12), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'format' is invalid");
    // The next call is expected to leave the same text, so the old one has to go first.
    GUX_ClearError();
    GUX_FreeFormat(nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'format' is invalid");
}

TEST(PixelsTest, FormatCacheUnderConcurrentUse)
{
    // Records are looked up, counted and unlinked under the cache lock from any thread.
    GUX_PixelFormat *held = GUX_AllocFormat(GUX_PIXELFORMAT_BGR565);
    ASSERT_NE(held, nullptr);
    const int base = held->refcount;
    std::vector<std::thread> threads;
    // Four threads take and release both records 2000 times each, which makes 8000 pairs of calls
    // per format.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                GUX_PixelFormat *a = GUX_AllocFormat(GUX_PIXELFORMAT_BGR565);
                // No reference to this format is held by the test itself, so its count may reach
                // zero in one thread while another is looking it up, which exercises unlinking as
                // well as counting.
                GUX_PixelFormat *b = GUX_AllocFormat(GUX_PIXELFORMAT_RGBA4444);
                GUX_FreeFormat(b);
                GUX_FreeFormat(a);
            }
        });
    }
    for (std::thread &t : threads) {
        // The threads must be finished before the count is read, since the read below takes no
        // lock.
        t.join();
    }
    EXPECT_EQ(held->refcount, base);
    // This lookup adds a second reference to the held record, which is why two frees follow.
    EXPECT_EQ(GUX_AllocFormat(GUX_PIXELFORMAT_BGR565), held);
    GUX_FreeFormat(held);
    GUX_FreeFormat(held);
}

// Checks colour to pixel and pixel to colour with worked values for packed, byte-ordered and
// 10-bit formats.
TEST(PixelsTest, MapAndGetTables)
{
    struct MapCase {
        Uint32 format;
        Uint8 r, g, b, a;
        // MapRGB fills alpha as opaque, while MapRGBA uses the given one. For ARGB1555, red 0xF8
        // gives 31 << 10 = 0x7C00 and blue 0x08 gives 1. Alpha 0x7F has its top bit clear, so
        // MapRGBA yields 0x7C01 and MapRGB 0xFC01.
        Uint32 rgb, rgba;
    } maps[] = {
        { GUX_PIXELFORMAT_RGB565, 255, 255, 255, 255, 0xFFFF, 0xFFFF },
        { GUX_PIXELFORMAT_ARGB8888, 1, 2, 3, 0x40, 0xFF010203, 0x40010203 },
        { GUX_PIXELFORMAT_RGB888, 1, 2, 3, 0x80, 0x010203, 0x010203 },
        { GUX_PIXELFORMAT_ARGB1555, 0xF8, 0, 0x08, 0x7F, 0xFC01, 0x7C01 },
        { GUX_PIXELFORMAT_RGBA4444, 0x10, 0x20, 0x30, 0x40, 0x123F, 0x1234 },
        { GUX_PIXELFORMAT_BGR24, 0xAA, 0xBB, 0xCC, 0, 0xAABBCC, 0xAABBCC },
        { GUX_PIXELFORMAT_RGB332, 0xFF, 0x00, 0xFF, 0, 0xE3, 0xE3 },
    };
    for (const MapCase &m : maps) {
        GUX_PixelFormat *f = GUX_AllocFormat(m.format);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(GUX_MapRGB(f, m.r, m.g, m.b), m.rgb) << GUX_GetPixelFormatName(m.format);
        EXPECT_EQ(GUX_MapRGBA(f, m.r, m.g, m.b, m.a), m.rgba) << GUX_GetPixelFormatName(m.format);
        GUX_FreeFormat(f);
    }

    struct GetCase {
        Uint32 format;
        Uint32 pixel;
        // Narrow fields are widened to the full 0 to 255 range. RGB332 pixel 0xA5 splits into red
        // 5, green 1 and blue 1, which become 182, 36 and 85. Alpha reads as 255 when the format
        // has none.
        Uint8 r, g, b, a;
    } gets[] = {
        { GUX_PIXELFORMAT_ARGB1555, 0x8000, 0, 0, 0, 255 },
        { GUX_PIXELFORMAT_RGB565, 0x0001, 0, 0, 8, 255 },
        { GUX_PIXELFORMAT_RGB565, 0x07E0, 0, 255, 0, 255 },
        { GUX_PIXELFORMAT_ARGB4444, 0x5A3C, 0xAA, 0x33, 0xCC, 0x55 },
        { GUX_PIXELFORMAT_RGB332, 0xA5, 182, 36, 85, 255 },
        { GUX_PIXELFORMAT_ABGR8888, 0x80102030, 0x30, 0x20, 0x10, 0x80 },
        // 10-bit channels: the top 8 bits, with no read past the expansion tables.
        { GUX_PIXELFORMAT_ARGB2101010, 0xFFFFFFFF, 255, 255, 255, 255 },
        { GUX_PIXELFORMAT_ARGB2101010, 0x40000000 | (0x200u << 20) | (0x100u << 10) | 0x3, 0x80, 0x40, 0, 0x55 },
    };
    for (const GetCase &c : gets) {
        GUX_PixelFormat *f = GUX_AllocFormat(c.format);
        ASSERT_NE(f, nullptr);
        // No expected value in the table is 1, so a channel the call failed to write is caught.
        Uint8 r = 1, g = 1, b = 1, a = 1;
        GUX_GetRGBA(c.pixel, f, &r, &g, &b, &a);
        EXPECT_EQ(r, c.r) << GUX_GetPixelFormatName(c.format);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(a, c.a);
        // A marker that the three-channel read below must leave in place.
        a = 7;
        GUX_GetRGB(c.pixel, f, &r, &g, &b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(a, 7) << "GetRGB never writes alpha";
        GUX_FreeFormat(f);
    }
}

// Full 8-bit input must reach the 10-bit maximum, and an 8-bit value must come back unchanged
// after going through the wider field.
TEST(PixelsTest, WideChannelsMapWithoutOverflow)
{
    GUX_PixelFormat *f = GUX_AllocFormat(GUX_PIXELFORMAT_ARGB2101010);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(GUX_MapRGBA(f, 255, 255, 255, 255), 0xFFFFFFFFu);
    // Black with the opaque alpha that MapRGB supplies: both alpha bits set and the colour fields
    // zero.
    EXPECT_EQ(GUX_MapRGB(f, 0, 0, 0), 0xC0000000u);
    Uint8 r, g, b, a;
    GUX_GetRGBA(GUX_MapRGBA(f, 0x12, 0x34, 0x56, 0xFF), f, &r, &g, &b, &a);
    EXPECT_EQ(r, 0x12);
    EXPECT_EQ(g, 0x34);
    EXPECT_EQ(b, 0x56);
    GUX_FreeFormat(f);
}

// The first index is a channel's loss and the second its field value. An entry is value * 255 /
// maximum, rounded down: for 5 bits, 5 * 255 / 31 = 41 and 28 * 255 / 31 = 230.
TEST(PixelsTest, ExpansionTables)
{
    const Uint8 five[] = { 0, 8, 16, 24, 32, 41, 49, 57 };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(GUX_expand_byte[3][i], five[i]);
    }
    EXPECT_EQ(GUX_expand_byte[3][28], 230);
    EXPECT_EQ(GUX_expand_byte[3][31], 255);
    const Uint8 three[] = { 0, 36, 72, 109, 145, 182, 218, 255 };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(GUX_expand_byte[5][i], three[i]);
    }
    EXPECT_EQ(GUX_expand_byte[6][2], 170);
    EXPECT_EQ(GUX_expand_byte[7][1], 255);
    // Loss 8 means the channel is absent, and its single entry is 255, which is how a missing
    // alpha reads as opaque.
    EXPECT_EQ(GUX_expand_byte[8][0], 255);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(GUX_expand_byte[0][i], i);
    }
}

// Walks one palette through creation, partial updates, colour search, attachment to formats and
// release, with later steps relying on the entries written earlier.
TEST(PixelsTest, Palettes)
{
    EXPECT_EQ(GUX_AllocPalette(0), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'ncolors' is invalid");

    GUX_Palette *p = GUX_AllocPalette(256);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->version, 1u);
    // New entries start as opaque white, which the checks after the updates use to recognise
    // untouched slots.
    EXPECT_EQ(p->colors[17].r, 255);
    EXPECT_EQ(p->colors[17].a, 255);

    GUX_Color colors[10];
    for (int i = 0; i < 10; ++i) {
        // Red equals the source index, so an entry's red tells which source colour landed there.
        colors[i] = { (Uint8)i, (Uint8)(i + 1), (Uint8)(i + 2), 0x80 };
    }
    struct Case {
        // A range that runs over the end is copied as far as it fits and still returns -1.
        // Starting at 250 with ten colours, only entries 250 to 255 are filled.
        int first, count, result, copied_to;
    } cases[] = {
        { 0, 10, 0, 10 },
        { 250, 10, -1, 256 },  // 6 copied
        { 256, 10, -1, 0 },    // start past the end: nothing copied
        { 1000, 1, -1, 0 },
        { -1, 2, -1, 0 },
    };
    for (const Case &c : cases) {
        // The version must change even for calls returning -1, so anything that caches palette
        // data by version notices partial updates.
        const Uint32 before = p->version;
        EXPECT_EQ(GUX_SetPaletteColors(p, colors, c.first, c.count), c.result) << c.first;
        EXPECT_NE(p->version, before) << "every accepted call bumps the version";
    }
    // Entry 255 received source colour 5, since 255 - 250 = 5, while entry 249 lies just before
    // the range and is still white.
    EXPECT_EQ(p->colors[255].r, 5);
    EXPECT_EQ(p->colors[249].r, 255);
    EXPECT_EQ(GUX_SetPaletteColors(nullptr, colors, 0, 1), -1);

    // Nearest colour: exact match stops, ties keep the lowest index.
    p->colors[3] = { 10, 20, 30, 255 };
    p->colors[7] = { 10, 20, 30, 255 };
    EXPECT_EQ(GUX_FindColor(p, 10, 20, 30, 255), 3);

    GUX_PixelFormat *f2 = GUX_AllocFormat(GUX_PIXELFORMAT_INDEX1MSB);
    ASSERT_NE(f2, nullptr);
    // A 1-bit format can address two colours, so a 256-colour palette is turned down.
    EXPECT_EQ(GUX_SetPixelFormatPalette(f2, p), -1);
    EXPECT_STREQ(GUX_GetError(), "GUX_SetPixelFormatPalette() passed a palette that doesn't match the format");
    EXPECT_EQ(GUX_SetPixelFormatPalette(nullptr, p), -1);
    EXPECT_STREQ(GUX_GetError(), "GUX_SetPixelFormatPalette() passed NULL format");

    // A 32-bit format accepts any palette: 2^32 must not be computed in an int.
    GUX_PixelFormat *f32 = GUX_AllocFormat(GUX_PIXELFORMAT_RGB888);
    EXPECT_EQ(GUX_SetPixelFormatPalette(f32, p), 0);
    // The format holds its own reference beside the caller's.
    EXPECT_EQ(p->refcount, 2);
    Uint8 r, g, b;
    GUX_GetRGB(4, f32, &r, &g, &b);
    EXPECT_EQ(r, 4);
    // Index 256 is one past the last entry and reads as black instead of memory beyond the array.
    GUX_GetRGB(256, f32, &r, &g, &b);
    EXPECT_EQ(r | g | b, 0);
    // With a palette attached, mapping returns the nearest entry's index, here the lower of the
    // two equal entries planted above.
    EXPECT_EQ(GUX_MapRGB(f32, 10, 20, 30), 3u);
    // RGB888 records are shared through the cache, so the palette has to be detached before other
    // users meet it.
    EXPECT_EQ(GUX_SetPixelFormatPalette(f32, nullptr), 0);
    EXPECT_EQ(p->refcount, 1);
    GUX_FreeFormat(f32);
    GUX_FreeFormat(f2);
    GUX_FreePalette(p);
    GUX_ClearError();
    GUX_FreePalette(nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'palette' is invalid");
}

// Covers the tables used to translate indexed pixels, to another palette or to a direct-colour
// format, and the fixed 8-bit dither palette.
TEST(PixelsTest, PaletteTranslationTables)
{
    GUX_Palette *a = GUX_AllocPalette(4);
    GUX_Palette *b = GUX_AllocPalette(8);
    const GUX_Color ca[4] = { { 0, 0, 0, 255 }, { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 } };
    GUX_SetPaletteColors(a, ca, 0, 4);
    GUX_SetPaletteColors(b, ca, 0, 4);
    int identical = -1;
    // No table is built when the source colours sit at the same indices in the destination. The
    // extra entries of the larger destination do not matter, and the flag tells this null from a
    // failure.
    EXPECT_EQ(Map1to1(a, b, &identical), nullptr);
    EXPECT_EQ(identical, 1);
    // Reversed destination: a real table, padded so any 8-bit pixel can index it.
    const GUX_Color rev[4] = { ca[3], ca[2], ca[1], ca[0] };
    GUX_SetPaletteColors(b, rev, 0, 4);
    Uint8 *table = Map1to1(a, b, &identical);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(identical, 0);
    // Black is entry 0 in the source and entry 3 in the reversed destination, so index 0
    // translates to 3.
    EXPECT_EQ(table[0], 3);
    EXPECT_EQ(table[1], 2);
    EXPECT_EQ(table[3], 0);
    EXPECT_EQ(table[255], 0);
    GUX_free(table);

    GUX_PixelFormat *src = GUX_AllocFormat(GUX_PIXELFORMAT_INDEX8);
    GUX_SetPixelFormatPalette(src, a);
    GUX_PixelFormat *dst = GUX_AllocFormat(GUX_PIXELFORMAT_ARGB8888);
    // The numbers are the red, green, blue and alpha factors. Green is scaled by 128 / 255, so a
    // full green entry becomes 0x80.
    Uint32 *pixels = (Uint32 *)Map1toN(src, 255, 128, 255, 255, dst);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[1], 0xFFFF0000u);
    EXPECT_EQ(pixels[2], 0xFF008000u);
    // The source palette has four colours, and entries beyond them are zero.
    EXPECT_EQ(pixels[255], 0u);
    GUX_free(pixels);
    GUX_PixelFormat *dst24 = GUX_AllocFormat(GUX_PIXELFORMAT_RGB24);
    Uint8 *bytes = Map1toN(src, 255, 255, 255, 255, dst24);
    ASSERT_NE(bytes, nullptr);
    // Entries are four bytes apart even for a 3-byte destination, so source index 1 starts at byte
    // 4.
    EXPECT_EQ(bytes[4 * 1 + 0], 255);  // red sits at byte Rshift / 8 = 0
    EXPECT_EQ(bytes[4 * 3 + 2], 255);
    GUX_free(bytes);

    GUX_Color dither[256];
    GUX_DitherColors(dither, 8);
    EXPECT_EQ(dither[0xFF].r, 255);
    EXPECT_EQ(dither[0xFF].b, 255);
    // The index is read as 3 bits of red, 3 of green and 2 of blue. 0x20 is red 1 of 7, giving 36,
    // and 0x02 is blue 2 of 3, giving 170.
    EXPECT_EQ(dither[0x20].r, 36);
    EXPECT_EQ(dither[0x02].b, 170);
    GUX_FreeFormat(dst24);
    GUX_FreeFormat(dst);
    GUX_FreeFormat(src);
    GUX_FreePalette(a);
    GUX_FreePalette(b);
}

// Checks the identity ramp, the all-zero ramp, one real curve and the refusals.
TEST(PixelsTest, GammaRamp)
{
    Uint16 ramp[256];
    GUX_CalculateGammaRamp(1.0f, ramp);
    EXPECT_EQ(ramp[255], 0xFFFF);
    // At gamma 1 an entry is i * 257, so 1 becomes 0x0101 and 255 reaches 0xFFFF exactly.
    EXPECT_EQ(ramp[1], 0x0101);
    GUX_CalculateGammaRamp(0.0f, ramp);
    for (Uint16 v : ramp) {
        ASSERT_EQ(v, 0);
    }
    GUX_CalculateGammaRamp(2.0f, ramp);
    EXPECT_EQ(ramp[0], 0);
    // The curve takes i / 256, so the last entry is computed from 255 / 256 and stays below full
    // scale, unlike at gamma 1.
    EXPECT_LT(ramp[255], 0xFFFF);
    EXPECT_EQ(ramp[64], 32768);  // sqrt(0.25) * 65535 + 0.5
    GUX_ClearError();
    GUX_CalculateGammaRamp(-1.0f, ramp);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'gamma' is invalid");
    GUX_CalculateGammaRamp(1.0f, nullptr);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'ramp' is invalid");
}

} // namespace
