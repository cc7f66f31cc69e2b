// BMP files: round trips for every depth, a corpus of hand-built files for each header form, and each refusal with its message.
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <vector>

#include "GUX.h"

namespace {

using Bytes = std::vector<Uint8>;

// BMP fields are little-endian, so the low byte goes first whatever the host's byte order; Put32
// builds on this, and 0x01020304 is stored as 04 03 02 01.
void Put16(Bytes &b, Uint32 v)
{
    b.push_back((Uint8)v);
    b.push_back((Uint8)(v >> 8));
}

void Put32(Bytes &b, Uint32 v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

Uint32 Get32(const Uint8 *p)
{
    // The casts come before the shifts because a Uint8 is promoted to signed int, where a top byte
    // of 0x80 or more shifted by 24 would not fit.
    return (Uint32)p[0] | ((Uint32)p[1] << 8) | ((Uint32)p[2] << 16) | ((Uint32)p[3] << 24);
}

// A BMP file built field by field. rows are the pixel bytes exactly as stored (padding
// included); palette holds B, G, R (and, except for core headers, a fourth byte) per entry.
struct BmpFile {
    // The defaults describe an uncompressed 2x2 image with 24 bits per pixel, so a test sets just
    // the fields it is about. The fields are not checked against each other, which lets the
    // refusal tests build contradictory files.
    Uint32 header_size = 40;
    Sint32 width = 2, height = 2;
    Uint16 bits = 24;
    Uint32 compression = 0;
    Uint32 colors_used = 0;
    bool write_masks = false;
    // In the order red, green, blue, alpha; written to the file when write_masks is set.
    Uint32 masks[4] = { 0, 0, 0, 0 };
    Bytes palette;
    Bytes rows;

    // Builds the info header first, because its final length, with masks and filling, is needed
    // for the pixel offset in the 14-byte file header that goes in front.
    Bytes Build() const
    {
        Bytes h;
        if (header_size == 12) {
            Put32(h, 12);
            // A core header has 16-bit sizes, so the upper halves of width and height are dropped.
            Put16(h, (Uint32)width);
            Put16(h, (Uint32)height);
            Put16(h, 1);
            Put16(h, bits);
        } else {
            // These eleven fields take 40 bytes whatever header_size says. A header_size of 8 or
            // 20 therefore changes the declared size, not the number of bytes written.
            Put32(h, header_size);
            Put32(h, (Uint32)width);
            Put32(h, (Uint32)height);
            Put16(h, 1);
            Put16(h, bits);
            Put32(h, compression);
            Put32(h, 0);
            Put32(h, 0);
            Put32(h, 0);
            Put32(h, colors_used);
            Put32(h, 0);
            // Masks live inside headers of 52 bytes and more, after a 40-byte one.
            if (write_masks) {
                // Headers of 56 bytes and more have room for an alpha mask; a 52-byte one ends
                // after blue. After a 40-byte header, the loop likewise stops at three masks,
                // which then lie outside the declared header.
                for (int i = 0; i < (header_size >= 56 || header_size == 40 ? 4 : 3); ++i) {
                    if (header_size == 40 && i == 3) {
                        break;
                    }
                    Put32(h, masks[i]);
                }
            }
            // Fills the rest of a long header with zeros: a 108-byte one has 56 bytes after its
            // masks and gets 52 more. If the masks follow a 40-byte header, h is already longer
            // and nothing is added.
            while (h.size() < header_size) {
                h.push_back(0);
            }
        }
        Bytes f = { 'B', 'M' };
        // With the default fields this is 14 + 40 = 54; three masks after the header make it 66.
        const Uint32 offset = (Uint32)(14 + h.size() + palette.size());
        Put32(f, offset + (Uint32)rows.size());
        Put32(f, 0);
        Put32(f, offset);
        f.insert(f.end(), h.begin(), h.end());
        f.insert(f.end(), palette.begin(), palette.end());
        f.insert(f.end(), rows.begin(), rows.end());
        return f;
    }
};

GUX_Surface *Load(const Bytes &b)
{
    // The final 1 hands the stream to the loader, so the tests have no stream to close. The vector
    // must stay alive for the length of the call.
    return GUX_LoadBMP_RW(GUX_RWFromConstMem(b.data(), (int)b.size()), 1);
}

// Row 0 is the top of the picture in memory, whichever order the file stores its rows in.
const Uint8 *Row(GUX_Surface *s, int y)
{
    return (const Uint8 *)s->pixels + y * s->pitch;
}

TEST(BmpTest, TwentyFourBitRowsWithPadding)
{
    BmpFile f;
    // Two 3-byte pixels make 6 bytes, and BMP rows are padded to a multiple of four, hence the two
    // zeros after each row.
    f.rows = { 1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0 };  // bottom row first
    GUX_Surface *s = Load(f.Build());
    ASSERT_NE(s, nullptr) << GUX_GetError();
    EXPECT_EQ(s->format->format, (Uint32)GUX_PIXELFORMAT_BGR24);
    EXPECT_EQ(s->pitch, 8);
    EXPECT_EQ(memcmp(Row(s, 1), "\1\2\3\4\5\6", 6), 0);
    // The escapes are octal: \10 is 8 and \14 is 12, so this is the sequence 7 to 12.
    EXPECT_EQ(memcmp(Row(s, 0), "\7\10\11\12\13\14", 6), 0);
    GUX_FreeSurface(s);

    f.height = -2;  // top-down: the same bytes in the other row order
    s = Load(f.Build());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->h, 2);
    EXPECT_EQ(memcmp(Row(s, 0), "\1\2\3\4\5\6", 6), 0);
    GUX_FreeSurface(s);
}

TEST(BmpTest, HeaderVariants)
{
    struct Case {
        const char *what;
        BmpFile file;
        Uint32 format;
        Uint32 first_pixel;  // pixel value of the top-left pixel
    };
    // Builds a one-pixel file with compression 3, which means that the masks describe the
    // channels. A 16-bit row still needs two bytes of padding.
    auto bitfields = [](Uint32 size, Uint16 bits, Uint32 r, Uint32 g, Uint32 b, Uint32 a, Bytes rows) {
        BmpFile f;
        f.header_size = size;
        f.bits = bits;
        f.compression = 3;
        f.write_masks = true;
        f.masks[0] = r;
        f.masks[1] = g;
        f.masks[2] = b;
        f.masks[3] = a;
        f.width = 1;
        f.height = 1;
        f.rows = rows;
        return f;
    };
    BmpFile core;
    core.header_size = 12;
    core.bits = 8;
    core.width = 1;
    core.height = 1;
    core.palette = { 0x10, 0x20, 0x30, 0x40, 0x50, 0x60 };  // 3 bytes per entry
    // One pixel of index 1 and three bytes of padding.
    core.rows = { 1, 0, 0, 0 };
    // A core header leaves the colour count to the bit count: 256 entries are expected.
    core.palette.resize(256 * 3);

    // Takes bit count, size and rows from core; the longer header brings four-byte palette entries
    // and a colour count of its own.
    BmpFile os2 = core;
    os2.header_size = 64;
    os2.palette = { 0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0 };
    os2.colors_used = 2;

    // v4 and v5 store the same bytes and read as the same value, 0x04030201. The masks alone
    // decide the format: red in the low byte gives ABGR8888, red in the high byte RGBA8888.
    BmpFile v4 = bitfields(108, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, { 1, 2, 3, 4 });
    BmpFile v5 = bitfields(124, 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF, { 1, 2, 3, 4 });

    Case cases[] = {
        { "core", core, GUX_PIXELFORMAT_INDEX8, 1 },
        { "os/2 2.x", os2, GUX_PIXELFORMAT_INDEX8, 1 },
        { "info 565", bitfields(40, 16, 0xF800, 0x7E0, 0x1F, 0, { 0x34, 0x12, 0, 0 }), GUX_PIXELFORMAT_RGB565, 0x1234 },
        { "v2", bitfields(52, 16, 0x7C00, 0x3E0, 0x1F, 0, { 0x34, 0x12, 0, 0 }), GUX_PIXELFORMAT_RGB555, 0x1234 },
        { "v3", bitfields(56, 16, 0xF00, 0xF0, 0xF, 0xF000, { 0x34, 0x12, 0, 0 }), GUX_PIXELFORMAT_ARGB4444, 0x1234 },
        { "v4", v4, GUX_PIXELFORMAT_ABGR8888, 0x04030201 },
        { "v5", v5, GUX_PIXELFORMAT_RGBA8888, 0x04030201 },
    };
    for (const Case &c : cases) {
        GUX_Surface *s = Load(c.file.Build());
        ASSERT_NE(s, nullptr) << c.what << ": " << GUX_GetError();
        EXPECT_EQ(s->format->format, c.format) << c.what;
        // Cleared first, since 8- and 16-bit pixels fill just part of it.
        Uint32 p = 0;
        memcpy(&p, s->pixels, s->format->BytesPerPixel);
        EXPECT_EQ(p, c.first_pixel) << c.what;
        GUX_FreeSurface(s);
    }

    // Palette colours from both entry sizes, alpha always 255.
    GUX_Surface *s = Load(core.Build());
    ASSERT_NE(s, nullptr);
    // Entry 1 is the bytes 0x40, 0x50, 0x60 in the order blue, green, red. Read with four-byte
    // entries, it would start at 0x50 and red would come out as 0.
    EXPECT_EQ(s->format->palette->colors[1].r, 0x60);
    EXPECT_EQ(s->format->palette->colors[1].b, 0x40);
    GUX_FreeSurface(s);
    s = Load(os2.Build());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->format->palette->ncolors, 2);
    EXPECT_EQ(s->format->palette->colors[1].r, 0x60);
    // The fourth byte of the entry is 0 in the file, so the 255 must come from the loader.
    EXPECT_EQ(s->format->palette->colors[1].a, 255);
    GUX_FreeSurface(s);
}

TEST(BmpTest, SubByteDepthsAndShortPalettes)
{
    BmpFile one;
    one.bits = 1;
    one.width = 10;
    one.height = 1;
    one.palette = { 0, 0, 0, 0, 255, 255, 255, 0 };
    // The highest bit is the leftmost pixel. Ten pixels need two bytes, of which the low six bits
    // of 0xC0 are unused, and two more bytes pad the row.
    one.rows = { 0xA5, 0xC0, 0, 0 };  // 1010 0101 11
    GUX_Surface *s = Load(one.Build());
    ASSERT_NE(s, nullptr) << GUX_GetError();
    EXPECT_EQ(s->format->format, (Uint32)GUX_PIXELFORMAT_INDEX8);
    // colors_used is 0 here, which stands for the full 2^1 colours of the bit depth.
    EXPECT_EQ(s->format->palette->ncolors, 2);
    EXPECT_EQ(memcmp(Row(s, 0), "\1\0\1\0\0\1\0\1\1\1", 10), 0);
    GUX_FreeSurface(s);

    BmpFile four;
    four.bits = 4;
    four.width = 3;
    four.height = 2;
    four.colors_used = 3;
    four.palette = { 1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0 };
    // The high half of a byte is the left pixel, so 0x12 0x00 reads as 1, 2, 0 and the last half
    // byte is unused. That row comes first in the file and so ends up at the bottom.
    four.rows = { 0x12, 0x00, 0, 0, 0x21, 0x20, 0, 0 };
    s = Load(four.Build());
    ASSERT_NE(s, nullptr) << GUX_GetError();
    EXPECT_EQ(s->format->palette->ncolors, 3);
    EXPECT_EQ(memcmp(Row(s, 1), "\1\2\0", 3), 0);
    EXPECT_EQ(memcmp(Row(s, 0), "\2\1\2", 3), 0);
    GUX_FreeSurface(s);

    // A pixel value beyond a short palette still loads; reading its colour gives black.
    BmpFile eight;
    eight.bits = 8;
    eight.width = 1;
    eight.height = 1;
    eight.colors_used = 2;
    eight.palette = { 9, 9, 9, 0, 8, 8, 8, 0 };
    eight.rows = { 200, 0, 0, 0 };
    s = Load(eight.Build());
    ASSERT_NE(s, nullptr);
    // Starting from 1 proves that GUX_GetRGB writes zeros for index 200 rather than leaving its
    // outputs alone.
    Uint8 r = 1, g = 1, b = 1;
    GUX_GetRGB(200, s->format, &r, &g, &b);
    EXPECT_EQ(r | g | b, 0);
    GUX_FreeSurface(s);

    BmpFile sixteen;
    sixteen.bits = 16;
    sixteen.width = 1;
    sixteen.height = 1;
    // The stored value is 0x7C1F, full red and blue in 5-5-5 layout. With no masks in the file,
    // the loader has to assume that layout by itself.
    sixteen.rows = { 0x1F, 0x7C, 0, 0 };
    s = Load(sixteen.Build());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->format->format, (Uint32)GUX_PIXELFORMAT_RGB555);
    GUX_FreeSurface(s);
}

TEST(BmpTest, ThirtyTwoBitAlphaCheck)
{
    BmpFile f;
    f.bits = 32;
    // The fourth byte of each pixel is 0. An image whose alpha is zero throughout would be
    // invisible, so the loader is expected to make it opaque.
    f.rows = { 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0 };
    GUX_Surface *s = Load(f.Build());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->format->format, (Uint32)GUX_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(Row(s, 0)[3], 255);
    EXPECT_EQ(Row(s, 1)[7], 255);
    GUX_FreeSurface(s);
    // Byte 7 is the alpha of the second pixel in the bottom row. One nonzero value is enough for
    // the stored alphas to be kept, including the zeros of the other pixels.
    f.rows[7] = 9;
    s = Load(f.Build());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Row(s, 1)[7], 9);
    EXPECT_EQ(Row(s, 1)[3], 0);
    GUX_FreeSurface(s);
}

TEST(BmpTest, EmbeddedInALargerStream)
{
    BmpFile f;
    f.rows = { 1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0 };
    // Puts 100 foreign bytes in front, so the pixel offset of 54 in the file must be counted from
    // where the image begins, which is byte 154 of the stream.
    Bytes stream(100, 0xCC);
    const Bytes file = f.Build();
    stream.insert(stream.end(), file.begin(), file.end());
    GUX_RWops *rw = GUX_RWFromConstMem(stream.data(), (int)stream.size());
    rw->seek(rw, 100, GUX_SEEK_FROM_START);
    // Passing 0 keeps the stream open for the second load below.
    GUX_Surface *s = GUX_LoadBMP_RW(rw, 0);
    ASSERT_NE(s, nullptr) << GUX_GetError();
    EXPECT_EQ(Row(s, 0)[0], 7);
    GUX_FreeSurface(s);

    // After a failure the stream is back where the image began.
    stream[100 + 30] = 1;  // compression 1
    // The stream reads the vector's own memory, so the changed byte is seen without opening it
    // again. Byte 30 of a BMP file is the low byte of the compression field: 14 + 16.
    rw->seek(rw, 100, GUX_SEEK_FROM_START);
    EXPECT_EQ(GUX_LoadBMP_RW(rw, 0), nullptr);
    EXPECT_STREQ(GUX_GetError(), "Compressed BMP files not supported");
    // A seek of 0 from the current position moves nothing and returns where the stream stands.
    EXPECT_EQ(rw->seek(rw, 0, GUX_SEEK_FROM_CURRENT), 100);
    rw->close(rw);
}

TEST(BmpTest, Refusals)
{
    struct Case {
        const char *what;
        Bytes bytes;
        const char *message;
    };
    // Starts from a file that loads and lets the caller spoil a few fields, so that a refusal can
    // be traced to those fields.
    auto with = [](auto change) {
        BmpFile f;
        f.rows = { 1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0 };
        change(f);
        return f.Build();
    };
    const Bytes good = with([](BmpFile &) {});
    // A negative width is refused, but a negative height means top-down rows, so among the heights
    // 0 and INT_MIN are refused; INT_MIN has no positive counterpart in 32 bits.
    std::vector<Case> cases = {
        { "magic", Bytes{ 'B', 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0 }, "File is not a Windows BMP file" },
        { "one byte", Bytes{ 'B' }, "Error reading from datastream" },
        { "rle8", with([](BmpFile &f) { f.compression = 1; }), "Compressed BMP files not supported" },
        { "rle4", with([](BmpFile &f) { f.compression = 2; }), "Compressed BMP files not supported" },
        { "os/2 huffman", with([](BmpFile &f) { f.header_size = 64; f.compression = 3; }), "Compressed BMP files not supported" },
        { "header 8", with([](BmpFile &f) { f.header_size = 8; }), "BMP header size 8 is too small" },
        { "header 20", with([](BmpFile &f) { f.header_size = 20; }), "Unknown pixel format" },
        { "width 0", with([](BmpFile &f) { f.width = 0; }), "BMP file has an invalid width" },
        { "width -3", with([](BmpFile &f) { f.width = -3; }), "BMP file has an invalid width" },
        { "height 0", with([](BmpFile &f) { f.height = 0; }), "BMP file has an invalid height" },
        { "height INT_MIN", with([](BmpFile &f) { f.height = INT_MIN; }), "BMP file has an invalid height" },
        { "pitch too large", with([](BmpFile &f) { f.width = 0x40000000; f.bits = 32; }), "Out of memory" },
        { "bit count 2", with([](BmpFile &f) { f.bits = 2; }), "Unknown pixel format" },
        // Width times bit count times height must not overflow while sizing the rows.
        { "huge bit count and size", with([](BmpFile &f) { f.bits = 40000; f.width = 0x5B5B5B5B; f.height = 0x5B5B5B5B; }),
          "Unknown pixel format" },
        { "bit count 12", with([](BmpFile &f) { f.bits = 12; }), "12-bit BMP pixels do not match their bit fields" },
        { "24-bit fields of a 32-bit format",
          with([](BmpFile &f) {
              // These masks are those of a 32-bit format, with red in bits 24 to 31, which a
              // 24-bit pixel does not have.
              f.compression = 3;
              f.write_masks = true;
              f.masks[0] = 0xFF000000;
              f.masks[1] = 0xFF0000;
              f.masks[2] = 0xFF00;
          }),
          "24-bit BMP pixels do not match their bit fields" },
        { "colours used past 2^bits",
          with([](BmpFile &f) {
              // Eight bits allow 256 colours. A count of 0x40000000 times four bytes per entry is
              // 2^32, which wraps to 0 in 32 bits, so the count must be checked before it sizes
              // anything.
              f.bits = 8;
              f.colors_used = 0x40000000;
          }),
          "BMP file has an invalid number of colors" },
        { "1-bit colours used 3", with([](BmpFile &f) { f.bits = 1; f.colors_used = 3; }), "BMP file has an invalid number of colors" },
    };
    // Truncations anywhere in the headers, the palette or the rows fail with the read error.
    for (size_t len : { (size_t)5, (size_t)13, (size_t)20, (size_t)40, (size_t)53, good.size() - 1 }) {
        // The good file has 70 bytes. Lengths 5 and 13 end inside the file header, 20, 40 and 53
        // inside the info header, and 69 one byte short of the last row's end.
        cases.push_back({ "truncated", Bytes(good.begin(), good.begin() + (long)len), "Error reading from datastream" });
    }
    BmpFile pal;
    pal.bits = 8;
    pal.width = 1;
    pal.height = 1;
    pal.colors_used = 4;
    pal.palette = Bytes(16, 0);
    pal.rows = { 0, 0, 0, 0 };
    Bytes short_palette = pal.Build();
    // Keeps 10 of the 16 palette bytes, so the data ends two bytes into the third entry and the
    // row is gone as well.
    short_palette.resize(14 + 40 + 10);
    cases.push_back({ "short palette", short_palette, "Error reading from datastream" });
    // A header that claims more rows than the stream holds is refused before the surface
    // is allocated.
    cases.push_back({ "rows missing", with([](BmpFile &f) { f.width = 30000; f.height = 20000; }),
                      "Error reading from datastream" });

    for (const Case &c : cases) {
        // Clears the message of the previous case, which could otherwise match when this load
        // fails without setting one.
        GUX_ClearError();
        EXPECT_EQ(Load(c.bytes), nullptr) << c.what;
        EXPECT_STREQ(GUX_GetError(), c.message) << c.what;
    }
    EXPECT_EQ(GUX_LoadBMP_RW(nullptr, 1), nullptr);
}

// A stream that cannot tell its size, so the loader meets missing rows while reading them.
struct UnsizedStream {
    Bytes bytes;
    size_t pos = 0;

    // A negative size means unknown, so the loader cannot compare the header's claims with the
    // stream's length beforehand.
    static Sint64 GUXCALL Size(GUX_RWops *) { return -1; }
    static Sint64 GUXCALL Seek(GUX_RWops *rw, Sint64 offset, int whence)
    {
        UnsizedStream *s = (UnsizedStream *)rw->hidden.unknown.data1;
        // A whence other than start or current counts from the end of the bytes.
        const Sint64 base = whence == GUX_SEEK_FROM_START ? 0 : whence == GUX_SEEK_FROM_CURRENT ? (Sint64)s->pos : (Sint64)s->bytes.size();
        // A target before the start is refused and pos stays as it was; one past the end is
        // accepted, and Read then finds nothing left.
        if (base + offset < 0) {
            return -1;
        }
        s->pos = (size_t)(base + offset);
        return (Sint64)s->pos;
    }
    static size_t GUXCALL Read(GUX_RWops *rw, void *ptr, size_t size, size_t maxnum)
    {
        UnsizedStream *s = (UnsizedStream *)rw->hidden.unknown.data1;
        // The comparison keeps the unsigned subtraction from wrapping round to a huge count when
        // pos lies past the end.
        const size_t left = s->pos < s->bytes.size() ? s->bytes.size() - s->pos : 0;
        // Counts whole items, as the return value must: with 7 bytes left and items of 4, n is 1
        // and 3 bytes stay unread. An item size of 0 skips the division.
        const size_t n = size ? GUX_min(maxnum, left / size) : 0;
        memcpy(ptr, s->bytes.data() + s->pos, n * size);
        s->pos += n * size;
        return n;
    }
    // Frees the GUX_RWops alone; the UnsizedStream itself belongs to the test.
    static int GUXCALL Close(GUX_RWops *rw)
    {
        GUX_FreeRW(rw);
        return 0;
    }
    // The stream keeps a pointer to this object, which must therefore outlive it. Opening does not
    // rewind pos.
    GUX_RWops *Open()
    {
        GUX_RWops *rw = GUX_AllocRW();
        rw->size = Size;
        rw->seek = Seek;
        rw->read = Read;
        rw->close = Close;
        rw->hidden.unknown.data1 = this;
        return rw;
    }
};

TEST(BmpTest, RowsEndingEarlyInAnUnsizedStream)
{
    BmpFile bits1;
    bits1.bits = 1;
    bits1.width = 20;
    bits1.height = 2;
    bits1.palette = Bytes(8, 0);
    // Twenty 1-bit pixels take 3 bytes, padded to 4, so two rows need 8 bytes and half of them are
    // there.
    bits1.rows = { 0xFF, 0xFF, 0xFF, 0 };
    BmpFile rgb;
    // Two rows need 16 bytes; these 11 end after the first pixel of the second row. The expected
    // message differs from the 1-bit case, although both run out of row data.
    rgb.rows = { 1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9 };
    struct Case {
        Bytes bytes;
        const char *message;
    } cases[] = {
        { bits1.Build(), "Error reading from BMP" },
        { rgb.Build(), "Error reading from datastream" },
    };
    for (const Case &c : cases) {
        UnsizedStream stream{ c.bytes };
        GUX_ClearError();
        EXPECT_EQ(GUX_LoadBMP_RW(stream.Open(), 1), nullptr);
        EXPECT_STREQ(GUX_GetError(), c.message);
    }
}

// Saves into a memory buffer and returns the bytes written.
Bytes Save(GUX_Surface *s, int *rc = nullptr)
{
    // 64 KB is ample for the tiny surfaces of these tests; a larger image would need a larger
    // buffer.
    Bytes buf(1 << 16);
    GUX_RWops *rw = GUX_RWFromMem(buf.data(), (int)buf.size());
    const int result = GUX_SaveBMP_RW(s, rw, 0);
    if (rc) {
        *rc = result;
    }
    // The number of bytes written is taken from the stream position. That is why the save gets 0
    // as its last argument: the stream must still be open here.
    const Sint64 end = rw->seek(rw, 0, GUX_SEEK_FROM_CURRENT);
    rw->close(rw);
    buf.resize(end > 0 ? (size_t)end : 0);
    return buf;
}

TEST(BmpTest, SaveForms)
{
    GUX_Surface *argb = GUX_CreateRGBSurfaceWithFormat(0, 3, 2, 32, GUX_PIXELFORMAT_ARGB8888);
    for (int i = 0; i < 6; ++i) {
        ((Uint32 *)argb->pixels)[i] = 0x10203040u * (Uint32)(i + 1);
    }
    int rc = -1;
    Bytes v4 = Save(argb, &rc);
    ASSERT_EQ(rc, 0) << GUX_GetError();
    // The pixel offset, 14 + 108 = 122. The fields checked next are the header size at 14, the
    // compression at 30 and the file size at 2.
    EXPECT_EQ(Get32(&v4[10]), 122u);
    EXPECT_EQ(Get32(&v4[14]), 108u);
    EXPECT_EQ(Get32(&v4[30]), 3u);
    EXPECT_EQ(Get32(&v4[2]), (Uint32)v4.size());
    // The masks start 40 bytes into the header, so alpha, the fourth, is at 52.
    EXPECT_EQ(Get32(&v4[14 + 52]), 0xFF000000u);
    EXPECT_EQ(Get32(&v4[14 + 56]), 0x57696E20u);
    GUX_Surface *back = Load(v4);
    ASSERT_NE(back, nullptr) << GUX_GetError();
    EXPECT_EQ(memcmp(back->pixels, argb->pixels, 24), 0);
    GUX_FreeSurface(back);

    GUX_SetHint(GUX_HINT_BMP_SAVE_LEGACY_FORMAT, "1");
    Bytes legacy = Save(argb, &rc);
    // Reset before the assertion, so that a failed save does not leave the hint on for later
    // tests.
    GUX_SetHint(GUX_HINT_BMP_SAVE_LEGACY_FORMAT, "0");
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(Get32(&legacy[10]), 54u);
    EXPECT_EQ(Get32(&legacy[30]), 0u);
    GUX_FreeSurface(argb);

    GUX_Surface *rgb565 = GUX_CreateRGBSurfaceWithFormat(0, 2, 2, 16, GUX_PIXELFORMAT_RGB565);
    ((Uint16 *)rgb565->pixels)[0] = 0xF800;
    Bytes b24 = Save(rgb565, &rc);
    ASSERT_EQ(rc, 0);
    // The low byte of the bit count, 14 bytes into the info header. A 16-bit surface is saved as
    // 24-bit.
    EXPECT_EQ(b24[28], 24);
    back = Load(b24);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->format->format, (Uint32)GUX_PIXELFORMAT_BGR24);
    // 0xF800 is red at its full 5 bits, which must become 255; in BGR24 red is the third byte.
    EXPECT_EQ(Row(back, 0)[2], 255);  // red byte of the top-left pixel
    GUX_FreeSurface(back);
    GUX_FreeSurface(rgb565);

    GUX_Surface *bitmap = GUX_CreateRGBSurfaceWithFormat(0, 8, 8, 1, GUX_PIXELFORMAT_INDEX1MSB);
    Save(bitmap, &rc);
    EXPECT_EQ(rc, -1);
    EXPECT_STREQ(GUX_GetError(), "1 bpp BMP files not supported");
    GUX_FreeSurface(bitmap);
}

TEST(BmpTest, RoundTripsKeepPixels)
{
    struct Case {
        Uint32 format;
        Uint32 loaded_as;
    } cases[] = {
        { GUX_PIXELFORMAT_INDEX8, GUX_PIXELFORMAT_INDEX8 },
        { GUX_PIXELFORMAT_BGR24, GUX_PIXELFORMAT_BGR24 },
        { GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_ARGB8888 },
    };
    for (const Case &c : cases) {
        // The widths vary the padding: BGR24 rows of 3, 9, 15 and 24 bytes need 1, 3, 1 and 0
        // bytes to reach a multiple of four.
        for (int w : { 1, 3, 5, 8 }) {
            GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, w, 3, 0, c.format);
            Uint8 *p = (Uint8 *)s->pixels;
            for (int i = 0; i < s->pitch * s->h; ++i) {
                // 37 is odd, so 256 bytes in a row take 256 different values and a shifted or
                // swapped row shows up. The padding is filled too, but the comparison below leaves
                // it out.
                p[i] = (Uint8)(i * 37 + 11);
            }
            if (s->format->palette) {
                for (int i = 0; i < 256; ++i) {
                    // The alpha of i must not survive: the file has no palette alpha, and loading
                    // sets 255.
                    s->format->palette->colors[i] = { (Uint8)i, (Uint8)(255 - i), (Uint8)(i * 3), (Uint8)i };
                }
            }
            int rc = -1;
            Bytes file = Save(s, &rc);
            ASSERT_EQ(rc, 0) << GUX_GetError();
            GUX_Surface *back = Load(file);
            ASSERT_NE(back, nullptr) << GUX_GetError();
            EXPECT_EQ(back->format->format, c.loaded_as);
            const int row = w * s->format->BytesPerPixel;
            for (int y = 0; y < 3; ++y) {
                EXPECT_EQ(memcmp(Row(back, y), Row(s, y), (size_t)row), 0) << GUX_GetPixelFormatName(c.format) << " w " << w;
            }
            if (s->format->palette) {
                for (int i = 0; i < 256; ++i) {
                    const GUX_Color a = s->format->palette->colors[i], b = back->format->palette->colors[i];
                    ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && b.a == 255) << i;
                }
            }
            GUX_FreeSurface(back);
            GUX_FreeSurface(s);
        }
    }
}

// Reset by the test before use, so the count covers a single call.
int closes = 0;
int GUXCALL CountingClose(GUX_RWops *rw)
{
    ++closes;
    GUX_FreeRW(rw);
    return 0;
}

TEST(BmpTest, SavingNothingStillClosesTheStream)
{
    GUX_RWops *rw = GUX_AllocRW();
    ASSERT_NE(rw, nullptr);
    // No read, write or seek is set on this stream, so the save must notice the missing surface
    // before it touches them.
    rw->close = CountingClose;
    closes = 0;
    EXPECT_EQ(GUX_SaveBMP_RW(nullptr, rw, 1), -1);
    // Exactly one close: none would leak the stream, and a second would work on freed memory.
    EXPECT_EQ(closes, 1);
    GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, 1, 1, 24, GUX_PIXELFORMAT_BGR24);
    // With a null stream there is nothing to close, despite the 1, and the surface still belongs
    // to the test.
    EXPECT_EQ(GUX_SaveBMP_RW(s, nullptr, 1), -1);
    GUX_FreeSurface(s);
}

} // namespace
