/* GUX_RLEaccel.cpp: run-length encoding of colour-keyed and alpha surfaces, blits from the encoded form (clipped or not) and decoding back to pixels. */
#include "GUX_internal.h"
#include "video/GUX_RLEaccel_c.h"

#include <type_traits>

/* Layout of an encoded buffer (counts and words in machine order):
   - a Header: which form, and the colour key the data was encoded against (decoding must
     not depend on settings changed since, or on flags a conversion clears for a while);
   - alpha form only: the RLEDestFormat the pixels were converted to;
   - lines from the top row down, each a sequence of (skip, run) segments followed by run
     pixels, complete when skips and runs add up to the width. The alpha form stores each
     line as an opaque part, a 2-byte alignment step when needed, and a translucent part.
   - an end marker (0, 0) where the next line would begin; trailing blank lines are not
     stored. */

namespace {

// The value sits in the header's first field. GUX_UnRLESurface reads it to choose between
// UnRLEAlpha and UnRLEColorkey, while the blits do not look at it: GUX_RLESurface installs the
// blit that matches the form it wrote.
enum Form : Uint32 { kColorkeyForm = GUX_RLE_COLORKEY_FORM, kAlphaForm = GUX_RLE_ALPHA_FORM };

using Header = RLEHeader;
static_assert(sizeof(Header) % 4 == 0 && sizeof(RLEDestFormat) % 4 == 0, "lines stay 4-byte aligned");

// The copy lets a value wider than a byte be read from a byte buffer at any address, without
// breaking the alignment or aliasing rules. Put is its counterpart for writing.
template <typename T>
GUX_BLIT_INLINE T Get(const Uint8 *p)
{
    T v;
    __builtin_memcpy(&v, p, sizeof(T));
    return v;
}

template <typename T>
GUX_BLIT_INLINE void Put(Uint8 *p, T v)
{
    __builtin_memcpy(p, &v, sizeof(T));
}

/* ---- Encoding ---- */

/* The encoder writes through this; it never passes the end of the worst-case buffer (a
   write that would is refused and the encoding abandoned). */
struct Writer
{
    // base stays at the start of the buffer, headers included, so that offsets for the alignment
    // step can be measured from it. p is the next free byte, and base <= p <= end holds
    // throughout.
    Uint8 *base;
    Uint8 *p;
    Uint8 *end;
    bool ok;

    // A refusal is sticky: once ok is false, later requests fail too, even small ones that would
    // fit, so the data cannot have a hole in the middle. The test compares the room left with n,
    // so no pointer past the end is formed.
    Uint8 *Reserve(size_t n)
    {
        if (!ok || (size_t)(end - p) < n) {
            ok = false;
            return nullptr;
        }
        Uint8 *r = p;
        p += n;
        return r;
    }
    // Both counts are narrowed to CountT, so the caller must have split them to fit; EncodeLine
    // does this with maxn.
    template <typename CountT>
    void Segment(unsigned skip, unsigned run)
    {
        if (Uint8 *o = Reserve(2 * sizeof(CountT))) {
            Put<CountT>(o, (CountT)skip);
            Put<CountT>(o + sizeof(CountT), (CountT)run);
        }
    }
};

/* One line (or one part of an alpha-form line): visible(x) tells whether pixel x is stored,
   emit(out, x, n) writes pixels x .. x + n - 1. Returns true when the line has no visible
   pixel. */
template <typename CountT, size_t PixelSize, typename Visible, typename Emit>
bool EncodeLine(Writer &w, int width, unsigned maxn, Visible &&visible, Emit &&emit)
{
    bool blank = false;
    int x = 0;
    while (x < width) {
        // Each turn takes one stretch of invisible pixels and the visible stretch after it. With a
        // width above 0, the first pair of a line cannot be (0, 0): either pixel 0 is visible and
        // the run is at least 1, or the skip is. That keeps the pair free to serve as the end
        // marker.
        const int skipstart = x;
        while (x < width && !visible(x)) {
            ++x;
        }
        const int runstart = x;
        while (x < width && visible(x)) {
            ++x;
        }
        unsigned skip = (unsigned)(runstart - skipstart);
        unsigned run = (unsigned)(x - runstart);
        // A blank line is still written, because a line's position in the data is the only thing
        // that tells its row. Finish drops it later if no visible line follows.
        if (skip == (unsigned)width) {
            blank = true;
        }
        // A skip too long for the count type becomes several segments without pixels. With maxn
        // 255, a skip of 600 gives (255, 0), (255, 0), and the 90 left over goes into the segment
        // written below.
        while (skip > maxn) {
            w.Segment<CountT>(maxn, 0);
            skip -= maxn;
        }
        unsigned len = GUX_min(run, maxn);
        w.Segment<CountT>(skip, len);
        int at = runstart;
        // A long run is split the same way, each piece followed by its own pixels. With maxn 255,
        // a run of 600 is stored as 255, 255 and 90 pixels, the later pieces with skip 0. A run of
        // 0 at the end of a line passes once with no bytes reserved and leaves.
        for (;;) {
            if (Uint8 *o = w.Reserve(len * PixelSize)) {
                emit(o, at, (int)len);
            }
            at += (int)len;
            run -= len;
            if (run == 0) {
                break;
            }
            len = GUX_min(run, maxn);
            w.Segment<CountT>(0, len);
        }
    }
    return blank;
}

/* Worst-case sizes, computed in 64 bits; 0 when they do not fit the address space. */
size_t Checked(Uint64 n)
{
    // The 0 returned for a size that does not fit makes AllocWorstCase report out of memory, just
    // as a failed allocation does.
    return n > (Uint64)(SIZE_MAX / 2) ? 0 : (size_t)n;
}

// On failure the error is set and w is left unset, so the caller must return before using the
// writer. On success the caller owns the buffer until Written frees it or hands it on.
Uint8 *AllocWorstCase(size_t size, Writer &w)
{
    Uint8 *buf = size ? (Uint8 *)GUX_malloc(size) : nullptr;
    if (!buf) {
        GUX_OutOfMemory();
        return nullptr;
    }
    w = Writer{ buf, buf, buf + size, true };
    return buf;
}

/* Ends the data after the last non-blank line. */
template <typename CountT>
void Finish(Writer &w, Uint8 *lastend)
{
    // Moving the write position back discards the blank lines written since lastend, and the
    // marker takes their place. With 10 rows of which the last 3 are blank, the marker follows row
    // 7. A surface with no visible pixel holds just its headers and the marker.
    w.p = lastend;
    w.Segment<CountT>(0, 0);
}

// The alpha bits are masked out of each pixel before the comparison, so key must arrive masked
// too, or no pixel could match it. The stored pixels are copied whole, alpha bits included.
template <typename CountT, int Bpp>
void EncodeColorkeyLines(Writer &w, const GUX_Surface *s, Uint32 mask, Uint32 key)
{
    constexpr unsigned maxn = sizeof(CountT) == 1 ? 255 : 65535;
    Uint8 *lastend = w.p;
    // The loop stops at the first line that ran out of room; Written then frees the buffer and
    // reports the failure.
    for (int y = 0; y < s->h && w.ok; ++y) {
        const Uint8 *row = (const Uint8 *)s->pixels + (size_t)y * (size_t)s->pitch;
        const bool blank = EncodeLine<CountT, Bpp>(
            w, s->w, maxn, [&](int x) { return (GUX_ReadPixelValue(row + (size_t)x * Bpp, Bpp) & mask) != key; },
            [&](Uint8 *o, int x, int n) { GUX_memcpy(o, row + (size_t)x * Bpp, (size_t)n * Bpp); });
        if (!blank) {
            lastend = w.p;
        }
    }
    Finish<CountT>(w, lastend);
}


/* The encoded buffer once its lines are written, with its length in used; null (the buffer
   freed) when the writer ran out of room. */
Uint8 *Written(const Writer &wr, Uint8 *buf, size_t &used)
{
    // This is the one place where a refused write becomes an error, so each encoder must return
    // through it.
    if (!wr.ok) {
        GUX_free(buf);
        GUX_OutOfMemory();
        return nullptr;
    }
    used = (size_t)(wr.p - buf);
    return buf;
}

// The cases below bound the bytes a line can take, with room for the end marker added once. The
// count type used in each size must match the one given to EncodeColorkeyLines further down.
Uint8 *RLEColorkeySurface(GUX_Surface *surface, size_t &used)
{
    const int bpp = surface->format->BytesPerPixel;
    const Uint64 w = (Uint64)surface->w, h = (Uint64)surface->h;
    Uint64 size;
    switch (bpp) {
    case 1:
        // With 1-byte pixels the worst line alternates visible and invisible pixels, since a new
        // segment costs 2 count bytes and a skipped pixel saves just 1. For width 5 that is 3
        // segments of 3 bytes, 9 in all, which equals 3 * (5 / 2 + 1).
        size = h * 3 * (w / 2 + 1) + 2;
        break;
    case 2:
    case 3:
        // From 2 bytes a pixel on, a skipped pixel saves at least as much as the 2 count bytes of
        // the segment it starts. A fully visible line is therefore the worst: its pixels plus one
        // pair of counts per 255 of them.
        size = h * (2 * (w / 255 + 1) + w * (Uint64)bpp) + 2;
        break;
    default:
        // The same reasoning holds with 2-byte counts: a segment costs 4 bytes and a skipped pixel
        // saves 4.
        size = h * (4 * (w / 65535 + 1) + 4 * w) + 4;
        break;
    }
    Writer wr;
    Uint8 *buf = AllocWorstCase(Checked(size + sizeof(Header)), wr);
    if (!buf) {
        return nullptr;
    }
    const Uint32 mask = ~surface->format->Amask;
    const Uint32 key = surface->map->info.colorkey;
    // The header keeps the key unmasked, because KeyChanged compares it directly with the key in
    // the blit info. The lines are encoded against the masked one.
    Put<Header>(wr.Reserve(sizeof(Header)), Header{ kColorkeyForm, key });
    switch (bpp) {
    case 1:
        EncodeColorkeyLines<Uint8, 1>(wr, surface, mask, key & mask);
        break;
    case 2:
        EncodeColorkeyLines<Uint8, 2>(wr, surface, mask, key & mask);
        break;
    case 3:
        EncodeColorkeyLines<Uint8, 3>(wr, surface, mask, key & mask);
        break;
    default:
        EncodeColorkeyLines<Uint16, 4>(wr, surface, mask, key & mask);
        break;
    }
    return Written(wr, buf, used);
}

/* Destination kinds of the alpha form. */
bool Is565(const RLEDestFormat &f)
{
    // Any of the three channels may hold the middle field, so both channel orders qualify. The
    // blend works on the positions of the fields and does not care which colour each one is.
    return f.BytesPerPixel == 2 && (f.Rmask | f.Gmask | f.Bmask) == 0xFFFF &&
           (f.Rmask == 0x07E0 || f.Gmask == 0x07E0 || f.Bmask == 0x07E0);
}

bool Is555(const RLEDestFormat &f)
{
    return f.BytesPerPixel == 2 && (f.Rmask | f.Gmask | f.Bmask) == 0x7FFF &&
           (f.Rmask == 0x03E0 || f.Gmask == 0x03E0 || f.Bmask == 0x03E0);
}

bool Is888(const RLEDestFormat &f)
{
    return f.BytesPerPixel == 4 && (f.Rmask | f.Gmask | f.Bmask) == 0x00FFFFFF;
}

// The fields are copied by value into the encoded buffer, so decoding needs neither the
// destination surface nor its format to be still there.
RLEDestFormat DestFormat(const GUX_PixelFormat *f)
{
    RLEDestFormat d = {};
    d.BytesPerPixel = f->BytesPerPixel;
    d.Rmask = f->Rmask;
    d.Gmask = f->Gmask;
    d.Bmask = f->Bmask;
    d.Amask = f->Amask;
    d.Rloss = f->Rloss;
    d.Gloss = f->Gloss;
    d.Bloss = f->Bloss;
    d.Aloss = f->Aloss;
    d.Rshift = f->Rshift;
    d.Gshift = f->Gshift;
    d.Bshift = f->Bshift;
    d.Ashift = f->Ashift;
    return d;
}

/* A source pixel in destination form, and its alpha. */
struct AlphaSource
{
    const GUX_PixelFormat *sf;
    RLEDestFormat df;

    GUX_BLIT_INLINE unsigned Alpha(Uint32 p) const { return (p & sf->Amask) >> sf->Ashift; }
    GUX_BLIT_INLINE Uint32 PackRGB(Uint32 p) const
    {
        // The channels are taken as full 8-bit values, which holds because GUX_RLESurface admits
        // to this form just 32-bit sources without loss in any channel. For a field with loss 3
        // and shift 11, red 200 becomes 25 and is stored as 0xC800.
        const Uint32 r = (p & sf->Rmask) >> sf->Rshift, g = (p & sf->Gmask) >> sf->Gshift, b = (p & sf->Bmask) >> sf->Bshift;
        return ((r >> df.Rloss) << df.Rshift) | ((g >> df.Gloss) << df.Gshift) | ((b >> df.Bloss) << df.Bshift);
    }
    /* copy_opaque_16 / copy_32 */
    GUX_BLIT_INLINE Uint32 Opaque(Uint32 p) const
    {
        // A 2-byte pixel gets all the alpha bits its format has. A 4-byte one carries the source
        // alpha in the top byte, whatever the destination's alpha mask is, and the decoder reads
        // it back from there.
        return df.BytesPerPixel == 2 ? (PackRGB(p) | (df.Amask & 0xFFFF)) : (PackRGB(p) | (Alpha(p) << 24));
    }
    /* copy_transl_565 / copy_transl_555 / copy_32 */
    GUX_BLIT_INLINE Uint32 Translucent(Uint32 p) const
    {
        const Uint32 a = Alpha(p);
        if (df.BytesPerPixel == 4) {
            return PackRGB(p) | (a << 24);
        }
        const Uint32 o = Opaque(p);
        if (Is565(df)) {
            // The middle field moves to the upper half of the word, and the top five bits of alpha
            // take its place, so the blend gets pixel and alpha with one load. Alpha 128 gives
            // 0x200 here, and AlphaLines reads it back as 0x200 >> 5 = 16.
            return (o & 0xF81F) | ((o & 0x07E0) << 16) | ((a << 2) & 0x07E0);
        }
        return (o & 0xFC1F) | ((o & 0x03E0) << 16) | ((a << 2) & 0x03E0);
    }
};

template <typename OpaqueCountT, size_t OpaqueSize>
void EncodeAlphaLines(Writer &w, const GUX_Surface *s, const AlphaSource &conv, bool keyed, Uint32 keymask, Uint32 key)
{
    // Each row is scanned twice, first for pixels with alpha 255 and then for those with alpha 1
    // to 254. Both parts span the full width, and a pixel of alpha 0 is skipped in both.
    Uint8 *lastend = w.p;
    for (int y = 0; y < s->h && w.ok; ++y) {
        const Uint8 *row = (const Uint8 *)s->pixels + (size_t)y * (size_t)s->pitch;
        auto pixel = [&](int x) { return Get<Uint32>(row + (size_t)x * 4); };
        /* A pixel equal to the colour key is transparent whatever its alpha, as in the
           ordinary blits. */
        auto alpha = [&](int x) {
            const Uint32 p = pixel(x);
            return (keyed && (p & keymask) == key) ? 0u : conv.Alpha(p);
        };
        // Runs are split at 255 even when the counts are 2 bytes wide. The walker reads each pair
        // as it comes, so it does not depend on this limit.
        const bool blank_opaque = EncodeLine<OpaqueCountT, OpaqueSize>(
            w, s->w, 255, [&](int x) { return alpha(x) == 255; },
            [&](Uint8 *o, int x, int n) {
                for (int i = 0; i < n; ++i) {
                    const Uint32 v = conv.Opaque(pixel(x + i));
                    if constexpr (OpaqueSize == 2) {
                        Put<Uint16>(o + 2 * i, (Uint16)v);
                    } else {
                        Put<Uint32>(o + 4 * i, v);
                    }
                }
            });
        // Narrow opaque parts come in units of 2 bytes, so the offset is 0 or 2 past a multiple of
        // 4. A skip of 1 and a run of 2 take 6 bytes, and the step rounds them up to 8. The
        // translucent part has 4-byte units, so the next line starts aligned again. Align repeats
        // this test when reading.
        if (OpaqueSize == 2 && ((w.p - w.base) & 3) == 2) {
            if (Uint8 *pad = w.Reserve(2)) {
                Put<Uint16>(pad, 0);
            }
        }
        const bool blank_translucent = EncodeLine<Uint16, 4>(
            w, s->w, 65535,
            [&](int x) {
                const unsigned a = alpha(x);
                return a != 0 && a != 255;
            },
            [&](Uint8 *o, int x, int n) {
                for (int i = 0; i < n; ++i) {
                    Put<Uint32>(o + 4 * i, conv.Translucent(pixel(x + i)));
                }
            });
        // Both parts must be blank for the line to count as blank: a line with nothing but
        // translucent pixels has a blank opaque part and still has to be kept.
        if (!(blank_opaque && blank_translucent)) {
            lastend = w.p;
        }
    }
    // The marker uses the opaque count type because the walkers look for it where the opaque part
    // of the next line would begin.
    Finish<OpaqueCountT>(w, lastend);
}

Uint8 *RLEAlphaSurface(GUX_Surface *surface, const GUX_PixelFormat *dest, size_t &used)
{
    const RLEDestFormat df = DestFormat(dest);
    const Uint64 w = (Uint64)surface->w, h = (Uint64)surface->h;
    // The worst line alternates opaque and translucent pixels. For a 2-byte destination such a
    // pair costs 4 bytes in the opaque part and 8 in the translucent part, so 6 a pixel, plus 2
    // for the alignment step. For a 4-byte destination both cost 8, so 8 a pixel.
    const Uint64 size = (df.BytesPerPixel == 2 ? h * (2 + 6 * (w + 1)) + 2 : h * 8 * (w + 1) + 4) + sizeof(RLEDestFormat);
    Writer wr;
    Uint8 *buf = AllocWorstCase(Checked(size + sizeof(Header)), wr);
    if (!buf) {
        return nullptr;
    }
    const GUX_BlitInfo &info = surface->map->info;
    Put<Header>(wr.Reserve(sizeof(Header)), Header{ kAlphaForm, info.colorkey });
    Put<RLEDestFormat>(wr.Reserve(sizeof(RLEDestFormat)), df);
    const AlphaSource conv{ surface->format, df };
    const bool keyed = (info.flags & GUX_BLITFLAG_COLORKEY) != 0;
    const Uint32 keymask = ~surface->format->Amask;
    if (df.BytesPerPixel == 2) {
        EncodeAlphaLines<Uint8, 2>(wr, surface, conv, keyed, keymask, info.colorkey & keymask);
    } else {
        EncodeAlphaLines<Uint16, 4>(wr, surface, conv, keyed, keymask, info.colorkey & keymask);
    }
    return Written(wr, buf, used);
}

/* ---- Walking the encoded lines ---- */

/* One line (or part): calls draw(column, pixels, n) for every stored stretch inside
   [left, right), column counted from left. Returns false at the end marker. */
template <typename CountT, size_t PixelSize, bool Clip, typename Draw>
GUX_BLIT_INLINE bool WalkPart(const Uint8 *&p, int width, int left, int right, Draw &&draw)
{
    // p is the caller's cursor and ends just past the line, ready for the next call. The width
    // must be the one the line was encoded with, since the sum of skips and runs is the only sign
    // that the line is complete.
    int ofs = 0;
    bool first = true;
    for (;;) {
        const int skip = (int)Get<CountT>(p);
        const int run = (int)Get<CountT>(p + sizeof(CountT));
        p += 2 * sizeof(CountT);
        // The marker is recognised as the first pair of a line and nowhere else. After it there is
        // no more data, so the caller must stop walking.
        if (first && skip == 0 && run == 0) {
            return false;
        }
        first = false;
        ofs += skip;
        if (run > 0) {
            if constexpr (Clip) {
                // The run is cut to the window, and the source pointer moves past the pixels cut
                // off at the left. With ofs 10, run 20 and a window of 15 to 25, this draws 10
                // pixels at column 0, starting 5 pixels into the run.
                const int a = GUX_max(ofs, left), b = GUX_min(ofs + run, right);
                if (a < b) {
                    draw(a - left, p + (size_t)(a - ofs) * PixelSize, b - a);
                }
            } else {
                draw(ofs, p, run);
            }
            // The cursor passes the whole run, whether or not any of it was drawn.
            p += (size_t)run * PixelSize;
            ofs += run;
        }
        if (ofs >= width) {
            return true;
        }
    }
}

// Lines differ in length and there is no index of them, so reaching a given row means walking all
// the rows above it. This stands in for the drawing while that happens.
struct NoDraw
{
    void operator()(int, const Uint8 *, int) const {}
};

/* ---- Drawing colour-key runs ---- */

enum Op { kCopy, kHalf565, kMix565, kHalf555, kMix555, kHalf888, kMix888, kGeneral };

// The one format describes both source and destination: GUX_RLESurface makes the colour-key form
// just for an identity mapping. alpha is the surface alpha.
struct RunContext
{
    const GUX_PixelFormat *fmt;
    unsigned alpha;
};

// The pixel is doubled into 32 bits and masked so that the middle field lies in the upper half.
// Each field then has free bits above it, and one multiplication blends all three. a5 runs from 0
// to 31. A low field of 31 over 0 with a5 = 16 gives 31 * 16 >> 5 = 15. A negative difference
// wraps, and the masks remove what spills out of the fields.
GUX_BLIT_INLINE Uint32 MixSpread(Uint32 s, Uint32 d, Uint32 a5, Uint32 mask)
{
    const Uint32 S = (s | (s << 16)) & mask;
    Uint32 D = (d | (d << 16)) & mask;
    D = (D + ((S - D) * a5 >> 5)) & mask;
    return (D | (D >> 16)) & 0xFFFF;
}

/* Runs are often short: a call to memcpy per run costs more than the copy. */
template <size_t Size>
GUX_BLIT_INLINE void CopyPixels(Uint8 *d, const Uint8 *s, int n)
{
    if (n > 16) {
        GUX_memcpy(d, s, (size_t)n * Size);
        return;
    }
    for (int i = 0; i < n; ++i) {
        __builtin_memcpy(d + (size_t)i * Size, s + (size_t)i * Size, Size);
    }
}

template <int Bpp, Op O>
GUX_BLIT_INLINE void DrawRun(Uint8 *d, const Uint8 *s, int n, const RunContext &c)
{
    if constexpr (O == kCopy) {
        CopyPixels<Bpp>(d, s, n);
        return;
    } else {
        for (int i = 0; i < n; ++i, s += Bpp, d += Bpp) {
            const Uint32 sp = GUX_LoadPixel<Bpp>(s), dp = GUX_LoadPixel<Bpp>(d);
            Uint32 out;
            if constexpr (O == kHalf565) {
                // This averages all fields at once. The lowest bit of each field is cleared first,
                // so the shift cannot push it into the field below, and it is added back where
                // both pixels have it. For 5 and 3 in one field: (4 + 2) >> 1 is 3, plus 1 is 4.
                // The 555 and 888 cases do the same with their own masks.
                out = (((sp & 0xF7DE) + (dp & 0xF7DE)) >> 1) + (sp & dp & 0x0821);
            } else if constexpr (O == kHalf555) {
                out = (((sp & 0xFBDE) + (dp & 0xFBDE)) >> 1) + (sp & dp & 0x0421);
            } else if constexpr (O == kMix565) {
                out = MixSpread(sp, dp, c.alpha >> 3, 0x07E0F81F);
            } else if constexpr (O == kMix555) {
                out = MixSpread(sp, dp, c.alpha >> 3, 0x03E07C1F);
            } else if constexpr (O == kHalf888) {
                out = (((sp & 0x00FEFEFE) + (dp & 0x00FEFEFE)) >> 1) + (sp & dp & 0x00010101);
            } else if constexpr (O == kMix888) {
                out = GUX_Mix888(sp, dp, c.alpha);
            } else {
                const GUX_PixelFormat *f = c.fmt;
                const int a = (int)c.alpha;
                auto mix = [&](Uint32 mask, Uint8 shift, Uint8 loss) {
                    // Each channel is widened to 8 bits, moved from the destination towards the
                    // source by a / 256, and reduced again. From 100 towards 200 with a = 64 the
                    // result is 100 + (6400 >> 8) = 125.
                    const int sc = GUX_expand_byte[loss][(sp & mask) >> shift];
                    const int dc = GUX_expand_byte[loss][(dp & mask) >> shift];
                    const int v = dc + (((sc - dc) * a) >> 8);
                    return ((Uint32)v >> loss) << shift;
                };
                // The alpha bits of the result are all set, whatever the destination held.
                out = mix(f->Rmask, f->Rshift, f->Rloss) | mix(f->Gmask, f->Gshift, f->Gloss) |
                      mix(f->Bmask, f->Bshift, f->Bloss) | f->Amask;
            }
            GUX_StorePixel<Bpp>(d, out);
        }
    }
}

template <int Bpp, Op O, bool Clip>
void DrawColorkeyLines(const Uint8 *p, int width, int lines, int left, int right, Uint8 *row, int pitch, const RunContext &c)
{
    using CountT = std::conditional_t<Bpp == 4, Uint16, Uint8>;
    for (int y = 0; y < lines; ++y, row += pitch) {
        Uint8 *const r = row;
        // The count type must match the encoder's: 2 bytes for 4-byte pixels and 1 byte for the
        // rest. At the end marker the remaining rows are left as they are, since they hold nothing
        // visible.
        if (!WalkPart<CountT, Bpp, Clip>(p, width, left, right,
                                         [&](int col, const Uint8 *s, int n) { DrawRun<Bpp, O>(r + (size_t)col * Bpp, s, n, c); })) {
            return;
        }
    }
}

template <int Bpp>
bool SkipColorkeyLines(const Uint8 *&p, int width, int lines)
{
    using CountT = std::conditional_t<Bpp == 4, Uint16, Uint8>;
    // False means that the data ended above the first row wanted, so there is nothing to draw, and
    // the cursor must not be read from again.
    for (int y = 0; y < lines; ++y) {
        if (!WalkPart<CountT, Bpp, false>(p, width, 0, width, NoDraw{})) {
            return false;
        }
    }
    return true;
}

template <int Bpp, Op O>
void ColorkeyBlit(const Uint8 *p, int width, const GUX_Rect &sr, Uint8 *row, int pitch, const RunContext &c)
{
    if (!SkipColorkeyLines<Bpp>(p, width, sr.y)) {
        return;
    }
    // A blit of the full width takes the walker without clipping, which saves the two comparisons
    // on each run. The height needs no such choice, because it is just the number of lines walked.
    if (sr.x != 0 || sr.w != width) {
        DrawColorkeyLines<Bpp, O, true>(p, width, sr.h, sr.x, sr.x + sr.w, row, pitch, c);
    } else {
        DrawColorkeyLines<Bpp, O, false>(p, width, sr.h, 0, width, row, pitch, c);
    }
}

/* The operation for a colour-key run: by the surface alpha and the pixel format. */
void ColorkeyDispatch(const Uint8 *p, int bpp, const GUX_Rect &sr, int width, Uint8 *row, int pitch, const RunContext &c)
{
    const GUX_PixelFormat *f = c.fmt;
    const Uint32 rgb = f->Rmask | f->Gmask | f->Bmask;
    // Without blending, the format makes no difference beyond the pixel size, as source and
    // destination pixels have the same layout.
    if (c.alpha == 255) {
        switch (bpp) {
        case 1:
            ColorkeyBlit<1, kCopy>(p, width, sr, row, pitch, c);
            break;
        case 2:
            ColorkeyBlit<2, kCopy>(p, width, sr, row, pitch, c);
            break;
        case 3:
            ColorkeyBlit<3, kCopy>(p, width, sr, row, pitch, c);
            break;
        default:
            ColorkeyBlit<4, kCopy>(p, width, sr, row, pitch, c);
            break;
        }
        return;
    }
    // At 128 the blend is a plain average, which needs no multiplication.
    const bool half = c.alpha == 128;
    switch (bpp) {
    case 1:
        /* Never encoded (GUX_RLESurface refuses); nothing to blend with. */
        break;
    case 2:
        // The masks settle which packed blend fits; any other 2-byte layout goes through the
        // slower blend that reads shifts and losses from the format.
        if (rgb == 0xFFFF && (f->Rmask == 0x07E0 || f->Gmask == 0x07E0 || f->Bmask == 0x07E0)) {
            (half ? ColorkeyBlit<2, kHalf565> : ColorkeyBlit<2, kMix565>)(p, width, sr, row, pitch, c);
        } else if (rgb == 0x7FFF && (f->Rmask == 0x03E0 || f->Gmask == 0x03E0 || f->Bmask == 0x03E0)) {
            (half ? ColorkeyBlit<2, kHalf555> : ColorkeyBlit<2, kMix555>)(p, width, sr, row, pitch, c);
        } else {
            ColorkeyBlit<2, kGeneral>(p, width, sr, row, pitch, c);
        }
        break;
    case 3:
        ColorkeyBlit<3, kGeneral>(p, width, sr, row, pitch, c);
        break;
    default:
        if (rgb == 0x00FFFFFF && (f->Rmask == 0xFF00 || f->Gmask == 0xFF00 || f->Bmask == 0xFF00)) {
            (half ? ColorkeyBlit<4, kHalf888> : ColorkeyBlit<4, kMix888>)(p, width, sr, row, pitch, c);
        } else {
            ColorkeyBlit<4, kGeneral>(p, width, sr, row, pitch, c);
        }
        break;
    }
}

/* ---- Drawing the alpha form ---- */

template <bool Wide>
struct AlphaParts
{
    /* Opaque counts: 1 byte for 2-byte destinations, 2 bytes for 4-byte ones. */
    using OpaqueCountT = std::conditional_t<Wide, Uint16, Uint8>;
    static constexpr size_t kOpaqueSize = Wide ? 4 : 2;
};

// base must be the start of the whole buffer, headers included, as it was for the encoder's own
// test. Measured from elsewhere, the step could be taken in the wrong place and the rest of the
// data misread.
GUX_BLIT_INLINE void Align(const Uint8 *&p, const Uint8 *base, bool narrow)
{
    if (narrow && ((p - base) & 3) == 2) {
        p += 2;
    }
}

template <bool Wide, bool Clip>
void AlphaLines(const Uint8 *p, const Uint8 *base, const RLEDestFormat &df, int width, const GUX_Rect &sr, Uint8 *row, int pitch)
{
    using P = AlphaParts<Wide>;
    // Both parts of each row above the rectangle have to be walked, with the alignment step
    // between them. The marker can come just in place of an opaque part, so the result of the
    // second walk is not needed.
    for (int y = 0; y < sr.y; ++y) {
        if (!WalkPart<typename P::OpaqueCountT, P::kOpaqueSize, false>(p, width, 0, width, NoDraw{})) {
            return;
        }
        Align(p, base, !Wide);
        WalkPart<Uint16, 4, false>(p, width, 0, width, NoDraw{});
    }
    const int left = Clip ? sr.x : 0, right = Clip ? sr.x + sr.w : width;
    const Uint32 mask = (df.Rmask == 0x07E0 || df.Gmask == 0x07E0 || df.Bmask == 0x07E0) ? 0x07E0F81Fu : 0x03E07C1Fu;
    for (int y = 0; y < sr.h; ++y, row += pitch) {
        Uint8 *const r = row;
        if (!WalkPart<typename P::OpaqueCountT, P::kOpaqueSize, Clip>(
                p, width, left, right,
                [&](int col, const Uint8 *s, int n) { CopyPixels<P::kOpaqueSize>(r + (size_t)col * P::kOpaqueSize, s, n); })) {
            return;
        }
        Align(p, base, !Wide);
        WalkPart<Uint16, 4, Clip>(p, width, left, right, [&](int col, const Uint8 *s, int n) {
            for (int i = 0; i < n; ++i) {
                const Uint32 w = Get<Uint32>(s + 4 * (size_t)i);
                if constexpr (Wide) {
                    Uint8 *d = r + (size_t)(col + i) * 4;
                    // The translucent word carries its alpha in the top byte, and the destination
                    // pixel comes out with its own top byte set to 255.
                    Put<Uint32>(d, GUX_Mix888(w, Get<Uint32>(d), w >> 24) | 0xFF000000u);
                } else {
                    Uint8 *d = r + (size_t)(col + i) * 2;
                    // The five alpha bits lie in the gap left by the middle field, and the mask
                    // removes them from the colour. The blend itself is the one in MixSpread, with
                    // the source already spread by the encoder.
                    const Uint32 A = (w >> 5) & 0x1F;
                    Uint32 D = ((Uint32)Get<Uint16>(d) | ((Uint32)Get<Uint16>(d) << 16)) & mask;
                    D = (D + (((w & mask) - D) * A >> 5)) & mask;
                    Put<Uint16>(d, (Uint16)(D | (D >> 16)));
                }
            }
        });
    }
}

/* ---- Decoding ---- */

bool UnRLEColorkey(GUX_Surface *surface, const Uint8 *data)
{
    const size_t pitch = (size_t)surface->pitch;
    const int bpp = surface->format->BytesPerPixel;
    Uint8 *pixels = (Uint8 *)GUX_calloc((size_t)surface->h, pitch);
    if (!pixels) {
        GUX_OutOfMemory();
        return false;
    }
    /* Transparent pixels come back as the key the data was encoded against. */
    const Uint32 key = Get<Header>(data).colorkey;
    // The whole surface is filled with the key before any run is copied, because neither skipped
    // pixels nor dropped blank rows are in the data.
    for (int y = 0; y < surface->h; ++y) {
        Uint8 *p = pixels + (size_t)y * pitch;
        switch (bpp) {
        case 1:
            GUX_memset(p, (int)(key & 0xFF), (size_t)surface->w);
            break;
        case 2:
            for (int x = 0; x < surface->w; ++x) {
                GUX_StorePixel<2>(p + 2 * (size_t)x, key);
            }
            break;
        case 3:
            for (int x = 0; x < surface->w; ++x) {
                GUX_StorePixel<3>(p + 3 * (size_t)x, key);
            }
            break;
        default:
            for (int x = 0; x < surface->w; ++x) {
                GUX_StorePixel<4>(p + 4 * (size_t)x, key);
            }
            break;
        }
    }
    const Uint8 *p = data + sizeof(Header);
    Uint8 *row = pixels;
    for (int y = 0; y < surface->h; ++y, row += pitch) {
        Uint8 *const r = row;
        auto copy = [&](int col, const Uint8 *s, int n) { GUX_memcpy(r + (size_t)col * bpp, s, (size_t)n * bpp); };
        const bool more = bpp == 4 ? WalkPart<Uint16, 4, false>(p, surface->w, 0, surface->w, copy)
                        : bpp == 3 ? WalkPart<Uint8, 3, false>(p, surface->w, 0, surface->w, copy)
                        : bpp == 2 ? WalkPart<Uint8, 2, false>(p, surface->w, 0, surface->w, copy)
                                   : WalkPart<Uint8, 1, false>(p, surface->w, 0, surface->w, copy);
        // The rows below the marker already hold the key from the fill.
        if (!more) {
            break;
        }
    }
    // The surface gets the new pixels once decoding is complete; when the allocation fails it is
    // left untouched.
    surface->pixels = pixels;
    return true;
}

/* uncopy_opaque_16, uncopy_transl_16, uncopy_32: a stored pixel back in the surface's
   format. */
Uint32 Uncopy(Uint32 stored, unsigned alpha, const RLEDestFormat &df, const GUX_PixelFormat *sf)
{
    // Channels reduced for a 2-byte destination come back approximate: with a loss of 3, 200 and
    // 207 were both stored as 25 and decode to the same value.
    const unsigned r = GUX_expand_byte[df.Rloss][(stored & df.Rmask) >> df.Rshift];
    const unsigned g = GUX_expand_byte[df.Gloss][(stored & df.Gmask) >> df.Gshift];
    const unsigned b = GUX_expand_byte[df.Bloss][(stored & df.Bmask) >> df.Bshift];
    return ((r >> sf->Rloss) << sf->Rshift) | ((g >> sf->Gloss) << sf->Gshift) | ((b >> sf->Bloss) << sf->Bshift) |
           ((alpha >> sf->Aloss) << sf->Ashift);
}

bool UnRLEAlpha(GUX_Surface *surface, const Uint8 *data)
{
    const size_t pitch = (size_t)surface->pitch;
    // The zero fill is the result for pixels that were not stored. They come back with alpha 0,
    // and the colour they had before encoding is lost.
    Uint8 *pixels = (Uint8 *)GUX_calloc((size_t)surface->h, pitch);
    if (!pixels) {
        GUX_OutOfMemory();
        return false;
    }
    const GUX_PixelFormat *sf = surface->format;
    const RLEDestFormat df = Get<RLEDestFormat>(data + sizeof(Header));
    const bool wide = df.BytesPerPixel == 4;
    // The narrow opaque part stores no source alpha, so it is supplied here: 255 where the surface
    // has an alpha channel, otherwise 0.
    const unsigned opaque_alpha = sf->Amask ? 255 : 0;
    const Uint8 *p = data + sizeof(Header) + sizeof(RLEDestFormat);
    const int w = surface->w;
    Uint8 *row = pixels;
    for (int y = 0; y < surface->h; ++y, row += pitch) {
        Uint8 *const r = row;
        auto opaque = [&](int col, const Uint8 *s, int n) {
            for (int i = 0; i < n; ++i) {
                const Uint32 v = wide ? Uncopy(Get<Uint32>(s + 4 * i), Get<Uint32>(s + 4 * i) >> 24, df, sf)
                                      : Uncopy(Get<Uint16>(s + 2 * i), opaque_alpha, df, sf);
                Put<Uint32>(r + 4 * (size_t)(col + i), v);
            }
        };
        const bool more = wide ? WalkPart<Uint16, 4, false>(p, w, 0, w, opaque) : WalkPart<Uint8, 2, false>(p, w, 0, w, opaque);
        if (!more) {
            break;
        }
        Align(p, data, !wide);
        WalkPart<Uint16, 4, false>(p, w, 0, w, [&](int col, const Uint8 *s, int n) {
            for (int i = 0; i < n; ++i) {
                const Uint32 word = Get<Uint32>(s + 4 * i);
                Uint32 v;
                if (wide) {
                    v = Uncopy(word, word >> 24, df, sf);
                } else {
                    // The middle field is brought down from the upper half into the place of the
                    // alpha bits. Alpha returns with its low three bits clear, so 203 comes back
                    // as 200. The mask 0x3E0 serves 565 as well, since an 8-bit alpha shifted left
                    // by 2 does not reach bit 10.
                    v = Uncopy(((word & ~0x3E0u) | (word >> 16)) & 0xFFFF, (word & 0x3E0) >> 2, df, sf);
                }
                Put<Uint32>(r + 4 * (size_t)(col + i), v);
            }
        });
    }
    surface->pixels = pixels;
    return true;
}

/* The ordinary path for one blit, used when the encoded data cannot serve it (a blit of
   the surface onto itself, or data lost when encoding again failed): the surface is
   decoded, blitted without encoding, and its mapping dropped so the next blit encodes. */
int BlitPlain(GUX_Surface *src, GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect)
{
    GUX_BlitInfo *info = &src->map->info;
    const int desired = info->flags & GUX_BLITFLAG_RLE_DESIRED;
    // The request for encoding must be off before the surface is mapped, or the mapping could
    // encode it again. It is put back afterwards even when mapping or blitting failed.
    info->flags &= ~GUX_BLITFLAG_RLE_DESIRED;
    int rc = GUX_MapSurface(src, dst);
    if (rc == 0) {
        rc = src->map->blit(src, srcrect, dst, dstrect);
    }
    info->flags |= desired;
    GUX_InvalidateMap(src->map);
    return rc;
}

/* The colour key was changed since encoding (a new key alone keeps the mapping): the data
   no longer says which pixels are transparent, so build the mapping again, which decodes
   and encodes against the new key. */
bool KeyChanged(const GUX_Surface *src)
{
    // This reads the header, so the data must not be null; EncodedBlit tests that first.
    const GUX_BlitInfo &info = src->map->info;
    return (info.flags & GUX_BLITFLAG_COLORKEY) && Get<Header>((const Uint8 *)src->map->data).colorkey != info.colorkey;
}

int Remap(GUX_Surface *src, GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect)
{
    if (GUX_MapSurface(src, dst) < 0) {
        return -1;
    }
    // The blit is fetched from the map after mapping, because encoding again replaces the pointer
    // stored there.
    return src->map->blit(src, srcrect, dst, dstrect);
}

/* What both blits from the encoded form do around drawing: the cases they hand on, and the
   destination lock held while draw() runs. */
template <typename Draw>
int EncodedBlit(GUX_Surface *src, GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect, Draw &&draw)
{
    if (src == dst || !src->map->data) {
        return BlitPlain(src, srcrect, dst, dstrect);
    }
    if (KeyChanged(src)) {
        return Remap(src, srcrect, dst, dstrect);
    }
    GUX_SurfaceLock lock;
    if (!lock.Lock(dst, (dst->flags & GUX_SURFACE_RLE) != 0)) {
        return -1;
    }
    // The pixels are looked at after locking, because an encoded destination may have none until
    // it is decoded.
    if (dst->pixels) {
        draw();
    }
    return 0;
}

} // namespace

/* ---- Interface ---- */

int GUXCALL GUX_RLEBlit(GUX_Surface *src, GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect)
{
    return EncodedBlit(src, srcrect, dst, dstrect, [&] {
        const int bpp = src->format->BytesPerPixel;
        // The offset is computed in 64 bits: row 40000 at a pitch of 65536 is 2621440000, more
        // than an int holds. Nothing here checks the rectangles, so both must already lie within
        // their surfaces.
        Uint8 *row = (Uint8 *)dst->pixels + (ptrdiff_t)((Sint64)dstrect->y * dst->pitch + (Sint64)dstrect->x * bpp);
        const RunContext c{ src->format, src->map->info.a };
        const Uint8 *data = (const Uint8 *)src->map->data + sizeof(Header);
        ColorkeyDispatch(data, bpp, *srcrect, src->w, row, dst->pitch, c);
    });
}

int GUXCALL GUX_RLEAlphaBlit(GUX_Surface *src, GUX_Rect *srcrect, GUX_Surface *dst, GUX_Rect *dstrect)
{
    return EncodedBlit(src, srcrect, dst, dstrect, [&] {
        const Uint8 *base = (const Uint8 *)src->map->data;
        // The layout comes from the buffer, not from dst, because the stored pixels are in the
        // format they were converted to when encoded.
        const RLEDestFormat df = Get<RLEDestFormat>(base + sizeof(Header));
        const Uint8 *p = base + sizeof(Header) + sizeof(RLEDestFormat);
        Uint8 *row = (Uint8 *)dst->pixels + (ptrdiff_t)((Sint64)dstrect->y * dst->pitch + (Sint64)dstrect->x * df.BytesPerPixel);
        const bool clipped = srcrect->x != 0 || srcrect->w != src->w;
        if (df.BytesPerPixel == 4) {
            (clipped ? AlphaLines<true, true> : AlphaLines<true, false>)(p, base, df, src->w, *srcrect, row, dst->pitch);
        } else {
            (clipped ? AlphaLines<false, true> : AlphaLines<false, false>)(p, base, df, src->w, *srcrect, row, dst->pitch);
        }
    });
}

// Returns 0 with the surface encoded, or -1 when it cannot be, in which case the pixels stay
// available to the ordinary blits unless an older encoding could not be decoded.
int GUX_RLESurface(GUX_Surface *surface)
{
    if (surface->flags & GUX_SURFACE_RLE) {
        GUX_UnRLESurface(surface, 1);
        if (surface->flags & GUX_SURFACE_RLE) {
            return -1; /* could not be decoded */
        }
    }
    GUX_BlitMap *map = surface->map;
    const GUX_PixelFormat *sf = surface->format;
    /* A locked surface's pixels are in the caller's hands. */
    if (sf->BitsPerPixel < 8 || !surface->pixels || surface->w <= 0 || surface->h <= 0 || surface->locked) {
        return -1;
    }
    const int flags = map->info.flags;
    const bool blend_alpha = (flags & GUX_BLITFLAG_BLEND) && sf->Amask;
    // Without a colour key or per-pixel alpha there are no transparent pixels to skip, so encoding
    // would gain nothing.
    if (!(flags & GUX_BLITFLAG_COLORKEY) && !blend_alpha) {
        return -1;
    }
    // The encoded blits have no code for these modes. A surface alpha is accepted when the format
    // has no alpha channel, and is then applied while drawing colour-key runs.
    if ((flags & (GUX_BLITFLAG_MODULATE_COLOR | GUX_BLITFLAG_ADD | GUX_BLITFLAG_MOD | GUX_BLITFLAG_NEAREST)) ||
        ((flags & GUX_BLITFLAG_MODULATE_ALPHA) && sf->Amask)) {
        return -1;
    }

    Uint8 *buf;
    size_t used = 0;
    GUX_blit blit;
    int form_flag;
    if (blend_alpha) {
        const GUX_Surface *dst = map->dst;
        // AlphaSource reads the channels as 8-bit values, so a source with any loss is refused. A
        // destination is needed because the pixels are converted to its format now.
        if (!dst || sf->BitsPerPixel != 32 || sf->Rloss || sf->Gloss || sf->Bloss || sf->Aloss) {
            return -1;
        }
        const RLEDestFormat df = DestFormat(dst->format);
        if (!Is565(df) && !Is555(df) && !Is888(df)) {
            return -1;
        }
        buf = RLEAlphaSurface(surface, dst->format, used);
        blit = GUX_RLEAlphaBlit;
        form_flag = GUX_BLITFLAG_RLE_ALPHAKEY;
    } else {
        const int bpp = sf->BytesPerPixel;
        /* 1-byte pixels cannot be blended: with a surface alpha the ordinary routines decide
           (and refuse) rather than an encoded blit that draws nothing. */
        if (!map->identity || bpp < 1 || bpp > 4 || (bpp == 1 && map->info.a != 255)) {
            return -1;
        }
        buf = RLEColorkeySurface(surface, used);
        blit = GUX_RLEBlit;
        form_flag = GUX_BLITFLAG_RLE_COLORKEY;
    }
    if (!buf) {
        return -1;
    }
    // The pixels are freed after encoding has succeeded; from here on the encoded buffer is their
    // only copy. Preallocated pixels are kept, as the surface does not own them.
    if (!(surface->flags & GUX_SURFACE_PREALLOCATED)) {
        GUX_free(surface->pixels);
        surface->pixels = nullptr;
    }
    // The buffer was sized for the worst case and is cut to the bytes used. If that fails, the
    // larger block is still valid and is kept.
    if (void *shrunk = GUX_realloc(buf, used)) {
        buf = (Uint8 *)shrunk;
    }
    // The map takes ownership of the buffer, and GUX_UnRLESurface frees it.
    map->data = buf;
    map->blit = blit;
    map->info.flags |= form_flag;
    surface->flags |= GUX_SURFACE_RLE;
    return 0;
}

// A nonzero recode rebuilds the pixels from the data; zero just drops the data, for a caller that
// does not need them.
void GUX_UnRLESurface(GUX_Surface *surface, int recode)
{
    if (!(surface->flags & GUX_SURFACE_RLE)) {
        return;
    }
    surface->flags &= ~GUX_SURFACE_RLE;
    GUX_BlitMap *map = surface->map;
    /* Null data: the surface is locked and already decoded. */
    const Uint8 *data = (const Uint8 *)map->data;
    // Preallocated pixels were not freed at encoding, so they are still there and need no
    // decoding.
    if (recode && data && !(surface->flags & GUX_SURFACE_PREALLOCATED)) {
        const bool ok = Get<Header>(data).form == kAlphaForm ? UnRLEAlpha(surface, data) : UnRLEColorkey(surface, data);
        if (!ok) {
            // When decoding fails, the flag goes back on and the data is kept, since it may be the
            // only copy of the image. GUX_RLESurface tests this flag to notice the failure.
            surface->flags |= GUX_SURFACE_RLE;
            return;
        }
    }
    map->info.flags &= ~(GUX_BLITFLAG_RLE_COLORKEY | GUX_BLITFLAG_RLE_ALPHAKEY);
    GUX_free(map->data);
    map->data = nullptr;
}
