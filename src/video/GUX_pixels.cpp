/* GUX_pixels.cpp: pixel format codes and records, palettes, colour mapping, gamma ramps and blit mappings. */
#include "GUX_internal.h"
#include "video/GUX_pixels_c.h"
#include "video/GUX_blit.h"

/* ---- Channel expansion: v of an n-bit channel becomes floor(v * 255 / (2^n - 1)) ---- */

namespace {
// Turns pixel format codes into records of masks, shifts and losses, and uses those records to
// convert between 8-bit channels and raw pixels. GUX_AllocFormat shares non-indexed records
// through a locked list, so users of one format hold the same pointer. Palettes are reference
// counted and carry a version that GUX_SetPaletteColors raises. GUX_MapSurface ties these
// together: it builds the lookup table a blit needs, takes a reference to the destination, records
// both palette versions and ends in GUX_CalculateBlit. The gamma and pitch helpers stand alone.
template <int Loss>
struct ExpandTable
{
    // Loss 3 leaves 5 bits and 32 entries; loss 8, a channel that isn't there, leaves one entry.
    static constexpr int kSize = 1 << (8 - Loss);
    Uint8 v[kSize];
    constexpr ExpandTable() : v()
    {
        for (int i = 0; i < kSize; ++i) {
            // The one-entry case avoids a division by zero and reads as 255, which makes a format
            // without alpha expand to opaque. For loss 3, entry 5 is 5 * 255 / 31 = 41.
            v[i] = (kSize == 1) ? 255 : (Uint8)(i * 255 / (kSize - 1));
        }
    }
};
constexpr ExpandTable<0> lookup_0;
constexpr ExpandTable<1> lookup_1;
constexpr ExpandTable<2> lookup_2;
constexpr ExpandTable<3> lookup_3;
constexpr ExpandTable<4> lookup_4;
constexpr ExpandTable<5> lookup_5;
constexpr ExpandTable<6> lookup_6;
constexpr ExpandTable<7> lookup_7;
constexpr ExpandTable<8> lookup_8;
static_assert(lookup_3.v[5] == 41 && lookup_3.v[31] == 255 && lookup_5.v[3] == 109, "expansion");
} // namespace

// Indexed by loss, then by a channel value already masked and shifted down; anything larger would
// read past the short tables.
const Uint8 *const GUX_expand_byte[9] = {
    lookup_0.v, lookup_1.v, lookup_2.v, lookup_3.v, lookup_4.v,
    lookup_5.v, lookup_6.v, lookup_7.v, lookup_8.v,
};

/* A channel of a record: its mask, shift and loss. Channels wider than 8 bits (the 10-bit
   ones of ARGB2101010) carry a loss that wrapped below 0 in the Uint8 field; the expansion
   tables only cover 0..8, so those are scaled by shifting instead of being looked up. */
static inline Uint8 ExpandChannel(Uint32 pixel, Uint32 mask, Uint8 shift, Uint8 loss)
{
    const Uint32 v = (pixel & mask) >> shift;
    if (loss <= 8) {
        return GUX_expand_byte[loss][v];
    }
    // A 10-bit channel has loss 254, and 0 - 254 wraps to 2 in a Uint8, so 1023 becomes 1023 >> 2
    // = 255.
    const int extra = (Uint8)(0 - loss); /* bits beyond 8 */
    return (Uint8)(v >> extra);
}

// A narrow channel loses its low bits: 200 with loss 3 and shift 11 gives 25 << 11. A missing
// channel has loss 8, which shifts c out and adds nothing to the pixel.
static inline Uint32 PackChannel(Uint8 c, Uint8 shift, Uint8 loss)
{
    if (loss <= 8) {
        return ((Uint32)c >> loss) << shift;
    }
    const int extra = (Uint8)(0 - loss);
    // The top bits of c are repeated below it to keep full scale: for 10 bits, 255 becomes 1020 |
    // 3 = 1023.
    const Uint32 wide = ((Uint32)c << extra) | ((Uint32)c >> (8 - extra));
    return wide << shift;
}

/* ---- Names ---- */

namespace {
struct FormatName
{
    Uint32 format;
    const char *name;
};
// One argument gives both the code and its text, so the two can't drift apart.
#define GUX_FMT(x) { GUX_PIXELFORMAT_##x, "GUX_PIXELFORMAT_" #x }
constexpr FormatName kFormatNames[] = {
    GUX_FMT(INDEX1LSB), GUX_FMT(INDEX1MSB), GUX_FMT(INDEX4LSB), GUX_FMT(INDEX4MSB),
    GUX_FMT(INDEX8), GUX_FMT(RGB332), GUX_FMT(RGB444), GUX_FMT(RGB555), GUX_FMT(BGR555),
    GUX_FMT(ARGB4444), GUX_FMT(RGBA4444), GUX_FMT(ABGR4444), GUX_FMT(BGRA4444),
    GUX_FMT(ARGB1555), GUX_FMT(RGBA5551), GUX_FMT(ABGR1555), GUX_FMT(BGRA5551),
    GUX_FMT(RGB565), GUX_FMT(BGR565), GUX_FMT(RGB24), GUX_FMT(BGR24), GUX_FMT(RGB888),
    GUX_FMT(RGBX8888), GUX_FMT(BGR888), GUX_FMT(BGRX8888), GUX_FMT(ARGB8888),
    GUX_FMT(RGBA8888), GUX_FMT(ABGR8888), GUX_FMT(BGRA8888), GUX_FMT(ARGB2101010),
    GUX_FMT(YV12), GUX_FMT(IYUV), GUX_FMT(YUY2), GUX_FMT(UYVY), GUX_FMT(YVYU),
    GUX_FMT(NV12), GUX_FMT(NV21),
};
#undef GUX_FMT
} // namespace

// The result is a static string, not to be freed, and is never null.
const char *GUX_GetPixelFormatName(Uint32 format)
{
    for (const FormatName &entry : kFormatNames) {
        if (entry.format == format) {
            return entry.name;
        }
    }
    return "GUX_PIXELFORMAT_UNKNOWN";
}

/* ---- Codes and masks ---- */

GUX_bool GUX_PixelFormatEnumToMasks(Uint32 format, int *bpp, Uint32 *Rmask, Uint32 *Gmask, Uint32 *Bmask, Uint32 *Amask)
{
    // Refused before any output is written, so the outputs hold nothing usable after this failure.
    if (GUX_ISPIXELFORMAT_FOURCC(format)) {
        GUX_SetError("FOURCC pixel formats are not supported");
        return GUX_FALSE;
    }
    // The low byte is taken as the pixel size in bytes. From 3 bytes up, the depth is the full
    // storage size, so a 4-byte format reports 32 even if fewer bits carry colour.
    const int bytes = (int)(format & 0xFF);
    *bpp = bytes >= 3 ? bytes * 8 : (int)GUX_BITSPERPIXEL(format);
    *Rmask = *Gmask = *Bmask = *Amask = 0;

    // The 3-byte formats have fixed masks in which bits 0-7 are the byte at the lowest address:
    // red for RGB24, blue for BGR24.
    if (format == GUX_PIXELFORMAT_RGB24) {
        *Rmask = 0x000000FF;
        *Gmask = 0x0000FF00;
        *Bmask = 0x00FF0000;
        return GUX_TRUE;
    }
    if (format == GUX_PIXELFORMAT_BGR24) {
        *Rmask = 0x00FF0000;
        *Gmask = 0x0000FF00;
        *Bmask = 0x000000FF;
        return GUX_TRUE;
    }
    const Uint32 type = GUX_PIXELTYPE(format);
    // Types that aren't packed, such as indexed ones, succeed with all masks 0; GUX_InitFormat
    // then gives their channels shift 0 and loss 8.
    if (type != GUX_PIXELTYPE_PACKED8 && type != GUX_PIXELTYPE_PACKED16 && type != GUX_PIXELTYPE_PACKED32) {
        return GUX_TRUE;
    }

    // Rows are picked by layout code, and columns run from the highest field to the lowest. Row 5
    // is 5-6-5, with 0 in the column it has no field for.
    static constexpr Uint32 kLayoutMasks[9][4] = {
        { 0, 0, 0, 0 },
        { 0, 0xE0, 0x1C, 0x03 },
        { 0xF000, 0x0F00, 0x00F0, 0x000F },
        { 0x8000, 0x7C00, 0x03E0, 0x001F },
        { 0xF800, 0x07C0, 0x003E, 0x0001 },
        { 0, 0xF800, 0x07E0, 0x001F },
        { 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF },
        { 0xC0000000, 0x3FF00000, 0x000FFC00, 0x000003FF },
        { 0xFFC00000, 0x003FF000, 0x00000FFC, 0x00000003 },
    };
    const Uint32 layout = GUX_PIXELLAYOUT(format);
    if (layout == 0 || layout > 8) {
        GUX_SetError("Unknown pixel format");
        return GUX_FALSE;
    }
    const Uint32 *m = kLayoutMasks[layout];
    // The order says which channel owns which column. On the 8888 row, XRGB takes columns 1 to 3
    // and gets red 0x00FF0000; RGBX takes 0 to 2 and gets red 0xFF000000. Both leave Amask at 0.
    switch (GUX_PIXELORDER(format)) {
    case GUX_PACKEDORDER_XRGB:
        *Rmask = m[1]; *Gmask = m[2]; *Bmask = m[3];
        break;
    case GUX_PACKEDORDER_RGBX:
        *Rmask = m[0]; *Gmask = m[1]; *Bmask = m[2];
        break;
    case GUX_PACKEDORDER_ARGB:
        *Amask = m[0]; *Rmask = m[1]; *Gmask = m[2]; *Bmask = m[3];
        break;
    case GUX_PACKEDORDER_RGBA:
        *Rmask = m[0]; *Gmask = m[1]; *Bmask = m[2]; *Amask = m[3];
        break;
    case GUX_PACKEDORDER_XBGR:
        *Bmask = m[1]; *Gmask = m[2]; *Rmask = m[3];
        break;
    case GUX_PACKEDORDER_BGRX:
        *Bmask = m[0]; *Gmask = m[1]; *Rmask = m[2];
        break;
    case GUX_PACKEDORDER_ABGR:
        *Amask = m[0]; *Bmask = m[1]; *Gmask = m[2]; *Rmask = m[3];
        break;
    case GUX_PACKEDORDER_BGRA:
        *Bmask = m[0]; *Gmask = m[1]; *Rmask = m[2]; *Amask = m[3];
        break;
    default:
        GUX_SetError("Unknown pixel format");
        return GUX_FALSE;
    }
    return GUX_TRUE;
}

namespace {
struct MaskEntry
{
    Uint32 r, g, b, a;
    Uint32 format;
};
// Depths 15 and 16 search this same table, so 5-6-5 masks passed with depth 15 still give RGB565.
constexpr MaskEntry k16BitMasks[] = {
    { 0x7C00, 0x03E0, 0x001F, 0, GUX_PIXELFORMAT_RGB555 },
    { 0x001F, 0x03E0, 0x7C00, 0, GUX_PIXELFORMAT_BGR555 },
    { 0x0F00, 0x00F0, 0x000F, 0xF000, GUX_PIXELFORMAT_ARGB4444 },
    { 0xF000, 0x0F00, 0x00F0, 0x000F, GUX_PIXELFORMAT_RGBA4444 },
    { 0x000F, 0x00F0, 0x0F00, 0xF000, GUX_PIXELFORMAT_ABGR4444 },
    { 0x00F0, 0x0F00, 0xF000, 0x000F, GUX_PIXELFORMAT_BGRA4444 },
    { 0x7C00, 0x03E0, 0x001F, 0x8000, GUX_PIXELFORMAT_ARGB1555 },
    { 0xF800, 0x07C0, 0x003E, 0x0001, GUX_PIXELFORMAT_RGBA5551 },
    { 0x001F, 0x03E0, 0x7C00, 0x8000, GUX_PIXELFORMAT_ABGR1555 },
    { 0x003E, 0x07C0, 0xF800, 0x0001, GUX_PIXELFORMAT_BGRA5551 },
    { 0xF800, 0x07E0, 0x001F, 0, GUX_PIXELFORMAT_RGB565 },
    { 0x001F, 0x07E0, 0xF800, 0, GUX_PIXELFORMAT_BGR565 },
    /* A 6-5-5 layout that is taken as RGB565. */
    { 0x003F, 0x07C0, 0xF800, 0, GUX_PIXELFORMAT_RGB565 },
};
constexpr MaskEntry k32BitMasks[] = {
    { 0x00FF0000, 0x0000FF00, 0x000000FF, 0, GUX_PIXELFORMAT_RGB888 },
    { 0xFF000000, 0x00FF0000, 0x0000FF00, 0, GUX_PIXELFORMAT_RGBX8888 },
    { 0x000000FF, 0x0000FF00, 0x00FF0000, 0, GUX_PIXELFORMAT_BGR888 },
    { 0x0000FF00, 0x00FF0000, 0xFF000000, 0, GUX_PIXELFORMAT_BGRX8888 },
    { 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, GUX_PIXELFORMAT_ARGB8888 },
    { 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF, GUX_PIXELFORMAT_RGBA8888 },
    { 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, GUX_PIXELFORMAT_ABGR8888 },
    { 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF, GUX_PIXELFORMAT_BGRA8888 },
    { 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000, GUX_PIXELFORMAT_ARGB2101010 },
};
} // namespace

template <size_t N>
static Uint32 MatchMasks(const MaskEntry (&table)[N], Uint32 R, Uint32 G, Uint32 B, Uint32 A)
{
    for (const MaskEntry &e : table) {
        // Alpha has to match too: RGB555 and ARGB1555 differ in nothing else.
        if (e.r == R && e.g == G && e.b == B && e.a == A) {
            return e.format;
        }
    }
    return GUX_PIXELFORMAT_UNKNOWN;
}

// A red mask of 0 asks for the default of a depth, such as INDEX8 for 8, RGB565 for 16 and RGB888
// for 32. Depths 1 and 4 ignore the masks. Masks that fit no known format give
// GUX_PIXELFORMAT_UNKNOWN without setting an error here.
Uint32 GUX_MasksToPixelFormatEnum(int bpp, Uint32 Rmask, Uint32 Gmask, Uint32 Bmask, Uint32 Amask)
{
    switch (bpp) {
    case 1:
        return GUX_PIXELFORMAT_INDEX1MSB;
    case 4:
        return GUX_PIXELFORMAT_INDEX4MSB;
    case 8:
        if (Rmask == 0) {
            return GUX_PIXELFORMAT_INDEX8;
        }
        if (Rmask == 0xE0 && Gmask == 0x1C && Bmask == 0x03 && Amask == 0) {
            return GUX_PIXELFORMAT_RGB332;
        }
        break;
    case 12:
        if (Rmask == 0) {
            return GUX_PIXELFORMAT_RGB444;
        }
        if (Rmask == 0xF00 && Gmask == 0xF0 && Bmask == 0xF && Amask == 0) {
            return GUX_PIXELFORMAT_RGB444;
        }
        break;
    case 15:
        if (Rmask == 0) {
            return GUX_PIXELFORMAT_RGB555;
        }
        return MatchMasks(k16BitMasks, Rmask, Gmask, Bmask, Amask);
    case 16:
        if (Rmask == 0) {
            return GUX_PIXELFORMAT_RGB565;
        }
        return MatchMasks(k16BitMasks, Rmask, Gmask, Bmask, Amask);
    case 24:
        // Red alone decides here; the other masks aren't looked at. Red in bits 16-23 is the third
        // byte in memory, hence BGR24.
        if (Rmask == 0 || Rmask == 0x00FF0000) {
            return GUX_PIXELFORMAT_BGR24;
        }
        if (Rmask == 0x000000FF) {
            return GUX_PIXELFORMAT_RGB24;
        }
        return MatchMasks(k32BitMasks, Rmask, Gmask, Bmask, Amask);
    case 32:
        if (Rmask == 0) {
            return GUX_PIXELFORMAT_RGB888;
        }
        return MatchMasks(k32BitMasks, Rmask, Gmask, Bmask, Amask);
    default:
        break;
    }
    return GUX_PIXELFORMAT_UNKNOWN;
}

/* ---- Format records and their cache ---- */

static GUX_SpinLock formats_lock = 0;
// Head of the list of shared records, linked through next. formats_lock guards both the list and
// the reference counts.
static GUX_PixelFormat *formats = nullptr;

// 0x07E0 gives shift 5 and, with 6 bits, loss 2; 0x3FF00000 gives shift 20 and loss 254. Only the
// lowest run of ones is counted, so a mask must be contiguous.
static void MaskToShiftLoss(Uint32 mask, Uint8 *shift, Uint8 *loss)
{
    // Without this exit, the loop below would never find a set bit and never end.
    if (mask == 0) {
        *shift = 0;
        *loss = 8;
        return;
    }
    int s = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    int bits = 0;
    while (mask & 1) {
        mask >>= 1;
        ++bits;
    }
    *shift = (Uint8)s;
    *loss = (Uint8)(8 - bits); /* wraps for channels wider than 8 bits */
}

int GUX_InitFormat(GUX_PixelFormat *format, Uint32 pixel_format)
{
    int bpp;
    Uint32 Rmask, Gmask, Bmask, Amask;
    // Fails before the record is touched, so its old contents stay.
    if (!GUX_PixelFormatEnumToMasks(pixel_format, &bpp, &Rmask, &Gmask, &Bmask, &Amask)) {
        return -1;
    }
    GUX_memset(format, 0, sizeof(*format));
    format->format = pixel_format;
    format->BitsPerPixel = (Uint8)bpp;
    // Rounds up to whole bytes: 15 bits take 2 bytes, and 1 bit counts as 1.
    format->BytesPerPixel = (Uint8)((bpp + 7) / 8);
    format->Rmask = Rmask;
    format->Gmask = Gmask;
    format->Bmask = Bmask;
    format->Amask = Amask;
    MaskToShiftLoss(Rmask, &format->Rshift, &format->Rloss);
    MaskToShiftLoss(Gmask, &format->Gshift, &format->Gloss);
    MaskToShiftLoss(Bmask, &format->Bshift, &format->Bloss);
    MaskToShiftLoss(Amask, &format->Ashift, &format->Aloss);
    format->palette = nullptr;
    format->refcount = 1;
    format->next = nullptr;
    return 0;
}

GUX_PixelFormat *GUX_AllocFormat(Uint32 pixel_format)
{
    // Held from the search to the insert, so two threads asking for the same new format can't both
    // add it. Each way out has to unlock.
    GUX_AtomicLock(&formats_lock);
    for (GUX_PixelFormat *f = formats; f; f = f->next) {
        if (f->format == pixel_format) {
            ++f->refcount;
            GUX_AtomicUnlock(&formats_lock);
            return f;
        }
    }
    GUX_PixelFormat *format = (GUX_PixelFormat *)GUX_malloc(sizeof(*format));
    if (!format) {
        GUX_AtomicUnlock(&formats_lock);
        GUX_OutOfMemory();
        return nullptr;
    }
    if (GUX_InitFormat(format, pixel_format) < 0) {
        GUX_AtomicUnlock(&formats_lock);
        GUX_free(format);
        GUX_InvalidParamError("format");
        return nullptr;
    }
    /* Indexed records carry their own palette and are never shared. */
    if (!GUX_ISPIXELFORMAT_INDEXED(pixel_format)) {
        format->next = formats;
        formats = format;
    }
    GUX_AtomicUnlock(&formats_lock);
    return format;
}

void GUX_FreeFormat(GUX_PixelFormat *format)
{
    if (!format) {
        GUX_InvalidParamError("format");
        return;
    }
    GUX_AtomicLock(&formats_lock);
    // The count drops and the record leaves the list under one lock; otherwise GUX_AllocFormat
    // could hand out a record that is about to be freed.
    if (--format->refcount > 0) {
        GUX_AtomicUnlock(&formats_lock);
        return;
    }
    // link addresses the pointer that leads to the record, so the head needs no special case. An
    // indexed record isn't on the list, and the loop simply runs out.
    for (GUX_PixelFormat **link = &formats; *link; link = &(*link)->next) {
        if (*link == format) {
            *link = format->next;
            break;
        }
    }
    GUX_AtomicUnlock(&formats_lock);
    if (format->palette) {
        GUX_FreePalette(format->palette);
    }
    GUX_free(format);
}

/* ---- Palettes ---- */

static inline void BumpVersion(GUX_Palette *palette)
{
    // 0 is skipped on wrap-around because blit mappings use it for "no palette" and for a cleared
    // mapping.
    if (++palette->version == 0) {
        palette->version = 1;
    }
}

GUX_Palette *GUX_AllocPalette(int ncolors)
{
    if (ncolors <= 0) {
        GUX_InvalidParamError("ncolors");
        return nullptr;
    }
    GUX_Palette *palette = (GUX_Palette *)GUX_malloc(sizeof(*palette));
    if (!palette) {
        GUX_OutOfMemory();
        return nullptr;
    }
    palette->colors = (GUX_Color *)GUX_malloc((size_t)ncolors * sizeof(GUX_Color));
    if (!palette->colors) {
        GUX_free(palette);
        return nullptr;
    }
    palette->ncolors = ncolors;
    // Every byte becomes 255, so a new palette is opaque white throughout.
    GUX_memset(palette->colors, 0xFF, (size_t)ncolors * sizeof(GUX_Color));
    palette->version = 1;
    // This reference is the caller's. GUX_SetPixelFormatPalette adds its own, so the caller still
    // has to release this one.
    palette->refcount = 1;
    return palette;
}

int GUX_SetPixelFormatPalette(GUX_PixelFormat *format, GUX_Palette *palette)
{
    if (!format) {
        return GUX_SetError("GUX_SetPixelFormatPalette() passed NULL format");
    }
    /* 2^BitsPerPixel in 64 bits: a 32-bit format would shift past an int. */
    if (palette && (Sint64)palette->ncolors > ((Sint64)1 << format->BitsPerPixel)) {
        return GUX_SetError("GUX_SetPixelFormatPalette() passed a palette that doesn't match the format");
    }
    // Also a matter of lifetime: if the format held the last reference, the release below would
    // free the palette about to be attached.
    if (format->palette == palette) {
        return 0;
    }
    if (format->palette) {
        GUX_FreePalette(format->palette);
    }
    format->palette = palette;
    if (palette) {
        ++palette->refcount;
    }
    return 0;
}

int GUX_SetPaletteColors(GUX_Palette *palette, const GUX_Color *colors, int firstcolor, int ncolors)
{
    if (!palette) {
        return -1;
    }
    int status = 0;
    /* A start at or past the end, or a negative start or count, would copy a negative
       number of entries or write outside the array: copy nothing and report it. */
    int count = ncolors;
    if (firstcolor < 0 || ncolors < 0 || firstcolor >= palette->ncolors) {
        count = 0;
        status = -1;
    } else if (ncolors > palette->ncolors - firstcolor) {
        // With 256 entries, a start of 250 and 10 colours, the first 6 are copied and the call
        // still returns -1.
        count = palette->ncolors - firstcolor;
        status = -1;
    }
    // Colours edited in place in the palette's own array need no copy, but the version below must
    // still rise for them.
    if (count > 0 && colors && colors != palette->colors + firstcolor) {
        GUX_memcpy(palette->colors + firstcolor, colors, (size_t)count * sizeof(*colors));
    }
    BumpVersion(palette);
    return status;
}

void GUX_FreePalette(GUX_Palette *palette)
{
    if (!palette) {
        GUX_InvalidParamError("palette");
        return;
    }
    if (--palette->refcount > 0) {
        return;
    }
    GUX_free(palette->colors);
    GUX_free(palette);
}

/* ---- Colours and pixels ---- */

Uint8 GUX_FindColor(GUX_Palette *pal, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    unsigned best = 0;
    unsigned smallest = ~0u;
    for (int i = 0; i < pal->ncolors; ++i) {
        const int rd = pal->colors[i].r - r;
        const int gd = pal->colors[i].g - g;
        const int bd = pal->colors[i].b - b;
        const int ad = pal->colors[i].a - a;
        // Squared distance over four channels, at most 4 * 255 * 255 = 260100. The strict
        // comparison below keeps the lowest index on a tie, and an empty palette gives 0.
        const unsigned distance = (unsigned)(rd * rd + gd * gd + bd * bd + ad * ad);
        if (distance < smallest) {
            best = (unsigned)i;
            if (distance == 0) {
                break;
            }
            smallest = distance;
        }
    }
    return (Uint8)best;
}

// With a palette, the result is the index of the entry nearest to the opaque colour. Otherwise,
// OR-ing in Amask sets alpha to its maximum.
Uint32 GUX_MapRGB(const GUX_PixelFormat *format, Uint8 r, Uint8 g, Uint8 b)
{
    if (format->palette) {
        return GUX_FindColor(format->palette, r, g, b, 255);
    }
    return PackChannel(r, format->Rshift, format->Rloss) |
           PackChannel(g, format->Gshift, format->Gloss) |
           PackChannel(b, format->Bshift, format->Bloss) | format->Amask;
}

// Here alpha takes part in the palette search. When packed, red 255 with alpha 128 in ARGB8888
// gives 0x80FF0000; a format without alpha drops it.
Uint32 GUX_MapRGBA(const GUX_PixelFormat *format, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    if (format->palette) {
        return GUX_FindColor(format->palette, r, g, b, a);
    }
    return PackChannel(r, format->Rshift, format->Rloss) |
           PackChannel(g, format->Gshift, format->Gloss) |
           PackChannel(b, format->Bshift, format->Bloss) |
           (PackChannel(a, format->Ashift, format->Aloss) & format->Amask);
}

void GUX_GetRGB(Uint32 pixel, const GUX_PixelFormat *format, Uint8 *r, Uint8 *g, Uint8 *b)
{
    if (format->palette) {
        // A pixel can name an index past the end of a short palette; it reads as black.
        if (pixel < (Uint32)format->palette->ncolors) {
            *r = format->palette->colors[pixel].r;
            *g = format->palette->colors[pixel].g;
            *b = format->palette->colors[pixel].b;
        } else {
            *r = *g = *b = 0;
        }
        return;
    }
    *r = ExpandChannel(pixel, format->Rmask, format->Rshift, format->Rloss);
    *g = ExpandChannel(pixel, format->Gmask, format->Gshift, format->Gloss);
    *b = ExpandChannel(pixel, format->Bmask, format->Bshift, format->Bloss);
}

// Without an alpha mask the loss is 8, so a comes out as 255. An index past the palette gives 0 in
// all four channels, alpha included.
void GUX_GetRGBA(Uint32 pixel, const GUX_PixelFormat *format, Uint8 *r, Uint8 *g, Uint8 *b, Uint8 *a)
{
    if (format->palette) {
        if (pixel < (Uint32)format->palette->ncolors) {
            *r = format->palette->colors[pixel].r;
            *g = format->palette->colors[pixel].g;
            *b = format->palette->colors[pixel].b;
            *a = format->palette->colors[pixel].a;
        } else {
            *r = *g = *b = *a = 0;
        }
        return;
    }
    *r = ExpandChannel(pixel, format->Rmask, format->Rshift, format->Rloss);
    *g = ExpandChannel(pixel, format->Gmask, format->Gshift, format->Gloss);
    *b = ExpandChannel(pixel, format->Bmask, format->Bshift, format->Bloss);
    *a = ExpandChannel(pixel, format->Amask, format->Ashift, format->Aloss);
}

// Builds a palette in which the index is itself a 3-3-2 colour: red in bits 7-5, green in 4-2,
// blue in 1-0. The array needs room for 256 entries; depths other than 8 leave it untouched.
void GUX_DitherColors(GUX_Color *colors, int bpp)
{
    if (bpp != 8) {
        return;
    }
    for (int i = 0; i < 256; ++i) {
        int v = (i >> 5) & 7;
        // Repeats the three bits to fill eight: 5, binary 101, becomes 10110110 = 182.
        colors[i].r = (Uint8)((v << 5) | (v << 2) | (v >> 1));
        v = (i >> 2) & 7;
        colors[i].g = (Uint8)((v << 5) | (v << 2) | (v >> 1));
        v = i & 3;
        // The same for two bits: 2 * 85 = 170.
        colors[i].b = (Uint8)(v * 0x55);
        colors[i].a = 255;
    }
}

// Null means two things: with *identical at 1 the indices can be used unchanged, with 0 the
// allocation failed. Callers have to look at both. A returned table belongs to the caller.
Uint8 *Map1to1(GUX_Palette *src, GUX_Palette *dst, int *identical)
{
    // Only the source's entries are compared, so a longer destination palette can still count as
    // identical. A longer source can't, as its extra indices have no counterpart.
    if (src->ncolors <= dst->ncolors) {
        if (src == dst ||
            GUX_memcmp(src->colors, dst->colors, (size_t)src->ncolors * sizeof(GUX_Color)) == 0) {
            *identical = 1;
            return nullptr;
        }
    }
    *identical = 0;
    /* Padded to 256: a palette may hold fewer entries than its pixels can name (a BMP with
       a short palette), and blitters index the table with the raw pixel value. */
    Uint8 *map = (Uint8 *)GUX_calloc(GUX_max((size_t)256, (size_t)src->ncolors), 1);
    if (!map) {
        GUX_OutOfMemory();
        return nullptr;
    }
    for (int i = 0; i < src->ncolors; ++i) {
        map[i] = GUX_FindColor(dst, src->colors[i].r, src->colors[i].g, src->colors[i].b, src->colors[i].a);
    }
    return map;
}

// Each entry is a finished destination pixel with the modulation already multiplied in, so a
// change of modulation needs a new table. src must have a palette.
Uint8 *Map1toN(GUX_PixelFormat *src, Uint8 Rmod, Uint8 Gmod, Uint8 Bmod, Uint8 Amod, GUX_PixelFormat *dst)
{
    const GUX_Palette *pal = src->palette;
    // 3-byte pixels get 4-byte entries, so index i sits at i * 4.
    const int bpp = dst->BytesPerPixel == 3 ? 4 : dst->BytesPerPixel;
    /* Padded to 256 entries like Map1to1's table; pixels beyond the palette map to 0. */
    Uint8 *map = (Uint8 *)GUX_calloc(GUX_max((size_t)256, (size_t)pal->ncolors), (size_t)bpp);
    if (!map) {
        GUX_OutOfMemory();
        return nullptr;
    }
    for (int i = 0; i < pal->ncolors; ++i) {
        // Scales by mod / 255, rounding down: 200 with 128 gives 100, and 255 changes nothing.
        const unsigned R = pal->colors[i].r * (unsigned)Rmod / 255;
        const unsigned G = pal->colors[i].g * (unsigned)Gmod / 255;
        const unsigned B = pal->colors[i].b * (unsigned)Bmod / 255;
        const unsigned A = pal->colors[i].a * (unsigned)Amod / 255;
        Uint8 *entry = map + (size_t)i * (size_t)bpp;
        if (dst->BytesPerPixel == 3) {
            // shift / 8 is the byte position: red of BGR24 has shift 16 and lands in byte 2. The
            // fourth byte keeps calloc's 0.
            entry[dst->Rshift / 8] = (Uint8)R;
            entry[dst->Gshift / 8] = (Uint8)G;
            entry[dst->Bshift / 8] = (Uint8)B;
            continue;
        }
        const Uint32 pixel = PackChannel((Uint8)R, dst->Rshift, dst->Rloss) |
                             PackChannel((Uint8)G, dst->Gshift, dst->Gloss) |
                             PackChannel((Uint8)B, dst->Bshift, dst->Bloss) |
                             PackChannel((Uint8)A, dst->Ashift, dst->Aloss);
        switch (bpp) {
        case 1:
            entry[0] = (Uint8)pixel;
            break;
        case 2: {
            const Uint16 v = (Uint16)pixel;
            GUX_memcpy(entry, &v, 2);
            break;
        }
        default:
            GUX_memcpy(entry, &pixel, 4);
            break;
        }
    }
    return map;
}

// Matches the 256 colours of the 3-3-2 palette to the destination's, so the table is indexed by a
// pixel reduced to 3-3-2. The stack palette is safe to pass because Map1to1 keeps no pointer to
// it.
Uint8 *MapNto1(GUX_PixelFormat *src, GUX_PixelFormat *dst, int *identical)
{
    GUX_Color colors[256];
    GUX_Palette dithered;
    dithered.ncolors = 256;
    dithered.colors = colors;
    dithered.version = 1;
    dithered.refcount = 1;
    GUX_DitherColors(colors, 8);
    return Map1to1(&dithered, dst->palette, identical);
}

/* ---- Gamma ---- */

void GUX_CalculateGammaRamp(float gamma, Uint16 *ramp)
{
    if (gamma < 0.0f) {
        GUX_InvalidParamError("gamma");
        return;
    }
    if (!ramp) {
        GUX_InvalidParamError("ramp");
        return;
    }
    // Handled apart because 1 / gamma would divide by zero.
    if (gamma == 0.0f) {
        GUX_memset(ramp, 0, 256 * sizeof(Uint16));
        return;
    }
    if (gamma == 1.0f) {
        for (int i = 0; i < 256; ++i) {
            // Equal to i * 257, which takes 255 to exactly 65535.
            ramp[i] = (Uint16)((i << 8) | i);
        }
        return;
    }
    const double exponent = (double)(1.0f / gamma);
    for (int i = 0; i < 256; ++i) {
        // For gamma 2 and i = 64, the root of 0.25 is 0.5; times 65535 that is 32767.5, and adding
        // 0.5 gives 32768.
        int value = (int)(GUX_pow((double)i / 256.0, exponent) * 65535.0 + 0.5);
        if (value > 65535) {
            value = 65535;
        }
        ramp[i] = (Uint16)value;
    }
}

/* ---- Pitch ---- */

Sint64 GUX_CalculatePitch(Uint32 format, int width)
{
    Sint64 pitch;
    const Uint32 bits = GUX_BITSPERPIXEL(format);
    // Pixels smaller than a byte round up to whole bytes: 10 pixels take 2 bytes at 1 bit and 5 at
    // 4 bits.
    if (bits == 1) {
        pitch = ((Sint64)width + 7) / 8;
    } else if (bits == 4) {
        pitch = ((Sint64)width + 1) / 2;
    } else {
        pitch = (Sint64)width * GUX_BYTESPERPIXEL(format);
    }
    // Rounds up to a multiple of 4: 30 becomes 32, and 32 stays. The result is 64-bit and may
    // exceed an int, so check it before narrowing.
    return (pitch + 3) & ~(Sint64)3;
}

/* ---- Blit mappings ---- */

GUX_BlitMap *GUX_AllocBlitMap(void)
{
    GUX_BlitMap *map = (GUX_BlitMap *)GUX_calloc(1, sizeof(*map));
    if (!map) {
        GUX_OutOfMemory();
        return nullptr;
    }
    // 255 is the neutral factor; calloc's zeros would turn every entry of Map1toN's table into 0.
    map->info.r = 255;
    map->info.g = 255;
    map->info.b = 255;
    map->info.a = 255;
    return map;
}

// Drops the mapping but keeps the modulation in info, which the next GUX_MapSurface reads again. A
// repeated call does nothing more, since the pointers are null by then.
void GUX_InvalidateMap(GUX_BlitMap *map)
{
    if (!map) {
        return;
    }
    /* Clear the link before releasing the destination: freeing it may invalidate mappings
       that lead back here (two surfaces blitted onto each other). */
    GUX_Surface *dst = map->dst;
    map->dst = nullptr;
    map->src_palette_version = 0;
    map->dst_palette_version = 0;
    GUX_free(map->info.table);
    map->info.table = nullptr;
    if (dst) {
        GUX_FreeSurface(dst);
    }
}

void GUX_FreeBlitMap(GUX_BlitMap *map)
{
    if (map) {
        GUX_InvalidateMap(map);
        GUX_free(map);
    }
}

// The caller must hold its own reference to dst: if the map already points at it,
// GUX_InvalidateMap gives that reference up before a new one is taken.
int GUX_MapSurface(GUX_Surface *src, GUX_Surface *dst)
{
    if (src->flags & GUX_SURFACE_RLE) {
        GUX_UnRLESurface(src, 1);
    }
    GUX_BlitMap *map = src->map;
    GUX_InvalidateMap(map);
    // GUX_InvalidateMap leaves identity alone and the indexed-to-direct branch never sets it, so
    // an old 1 would survive.
    map->identity = 0;

    GUX_PixelFormat *srcfmt = src->format;
    GUX_PixelFormat *dstfmt = dst->format;
    if (GUX_ISPIXELFORMAT_INDEXED(srcfmt->format)) {
        if (GUX_ISPIXELFORMAT_INDEXED(dstfmt->format)) {
            map->info.table = Map1to1(srcfmt->palette, dstfmt->palette, &map->identity);
            if (!map->identity && !map->info.table) {
                return -1;
            }
            // Equal colours don't make equal bytes when the index widths differ, as from 4-bit to
            // 8-bit. The table may be null here with identity 0.
            if (srcfmt->BitsPerPixel != dstfmt->BitsPerPixel) {
                map->identity = 0;
            }
        } else {
            map->info.table = Map1toN(srcfmt, map->info.r, map->info.g, map->info.b, map->info.a, dstfmt);
            if (!map->info.table) {
                return -1;
            }
        }
    } else {
        if (GUX_ISPIXELFORMAT_INDEXED(dstfmt->format)) {
            map->info.table = MapNto1(srcfmt, dstfmt, &map->identity);
            if (!map->identity && !map->info.table) {
                return -1;
            }
            // Identity only meant that the destination palette starts with the 3-3-2 colours.
            // Pixels still have to be reduced, so this is no plain copy; a null table then means
            // the 3-3-2 index is used as it is.
            map->identity = 0;
        } else {
            // Comparing pointers is enough for records from GUX_AllocFormat, whose list holds one
            // per non-indexed format.
            map->identity = (srcfmt == dstfmt) ? 1 : 0;
        }
    }

    map->dst = dst;
    // Keeps dst alive while the map points at it, until GUX_InvalidateMap releases it. It is taken
    // after the tables are built, so the -1 exits above leave no reference behind.
    ++dst->refcount;
    // Records the palette states the table was built from; 0 stands for no palette, a value
    // BumpVersion never leaves in a palette.
    map->dst_palette_version = dstfmt->palette ? dstfmt->palette->version : 0;
    map->src_palette_version = srcfmt->palette ? srcfmt->palette->version : 0;
    return GUX_CalculateBlit(src);
}
