/* GUX_blend.cpp: points, lines and filled rectangles blended into a surface with the draw colour. */
#include "GUX_internal.h"
#include "render/software/GUX_draw.h"
#include "video/GUX_blit.h"

#include <type_traits>

namespace {

/* Destination layouts. Each reads a pixel into 8-bit channels and packs them back by
   truncation; 5- and 6-bit channels are widened through the expansion tables. */
template <int GreenBits>
struct Fmt16
{
    static constexpr int bpp = 2;
    static constexpr bool alpha = false;
    // Red sits above 5 blue bits and the green bits, so the shift is 11 for 565 and 10 for 555.
    static constexpr int rshift = 5 + GreenBits;
    static constexpr unsigned gmask = (1u << GreenBits) - 1;
    // The alpha argument is left untouched, so the caller's preset value stands.
    static void Get(const Uint8 *p, const GUX_PixelFormat *, unsigned &r, unsigned &g, unsigned &b, unsigned &)
    {
        Uint16 v;
        // Copying through memcpy keeps the access valid whatever the alignment or declared type of
        // the pixel memory.
        __builtin_memcpy(&v, p, 2);
        r = GUX_expand_byte[3][(v >> rshift) & 0x1F];
        // The expansion table is picked by the number of bits the channel lacks: 2 for 6-bit
        // green, 3 for 5-bit.
        g = GUX_expand_byte[8 - GreenBits][(v >> 5) & gmask];
        b = GUX_expand_byte[3][v & 0x1F];
    }
    static void Put(Uint8 *p, const GUX_PixelFormat *, unsigned r, unsigned g, unsigned b, unsigned)
    {
        // Low bits are dropped without rounding: a red of 200 is stored as 25. In the 555 layout
        // the top bit is written as 0.
        const Uint16 v = static_cast<Uint16>(((r >> 3) << rshift) | ((g >> (8 - GreenBits)) << 5) | (b >> 3));
        __builtin_memcpy(p, &v, 2);
    }
};

using Fmt565 = Fmt16<6>;
using Fmt555 = Fmt16<5>;

// Handles 4-byte pixels with red in bits 16 to 23, green below it and blue lowest. Alpha tells
// whether the top byte carries alpha or is written as zero.
template <bool Alpha>
struct Fmt8888
{
    static constexpr int bpp = 4;
    static constexpr bool alpha = Alpha;
    static void Get(const Uint8 *p, const GUX_PixelFormat *, unsigned &r, unsigned &g, unsigned &b, unsigned &a)
    {
        Uint32 v;
        __builtin_memcpy(&v, p, 4);
        r = (v >> 16) & 0xFF;
        g = (v >> 8) & 0xFF;
        b = v & 0xFF;
        // Read even when the layout has no alpha; Put then discards the value, so it never reaches
        // the surface.
        a = v >> 24;
    }
    static void Put(Uint8 *p, const GUX_PixelFormat *, unsigned r, unsigned g, unsigned b, unsigned a)
    {
        const Uint32 v = (Alpha ? (a << 24) : 0u) | (r << 16) | (g << 8) | b;
        __builtin_memcpy(p, &v, 4);
    }
};

/* Any other layout, read through the surface's format. */
template <int Bpp, bool Alpha>
struct FmtAny
{
    static constexpr int bpp = Bpp;
    static constexpr bool alpha = Alpha;
    static void Get(const Uint8 *p, const GUX_PixelFormat *fmt, unsigned &r, unsigned &g, unsigned &b, unsigned &a)
    {
        Uint32 pixel;
        // The raw pixel value is a by-product the helper requires; only the four channels are
        // used.
        GUX_ReadRGBA(p, fmt, Alpha, pixel, r, g, b, a);
    }
    static void Put(Uint8 *p, const GUX_PixelFormat *fmt, unsigned r, unsigned g, unsigned b, unsigned a)
    {
        GUX_WriteRGBA(p, fmt, Alpha, r, g, b, a);
    }
};

/* One blended pixel; r, g, b are already premultiplied for BLEND and ADD. */
template <class F, GUX_BlendMode Mode>
struct BlendOp
{
    // Borrowed from the destination surface, which must outlive the operation. The fixed layouts
    // ignore it.
    const GUX_PixelFormat *fmt;
    unsigned r, g, b, a;

    void operator()(Uint8 *p) const
    {
        // The alpha default is needed because the 16-bit layouts do not set it in Get.
        unsigned dr, dg, db, da = 255;
        // The mode is a template argument, so the choice is made at compile time and the pixel
        // loop carries no branch on it. NONE does not even read the destination.
        if constexpr (Mode == GUX_BLENDMODE_NONE) {
            dr = r;
            dg = g;
            db = b;
            da = a;
        } else {
            F::Get(p, fmt, dr, dg, db, da);
            if constexpr (Mode == GUX_BLENDMODE_BLEND) {
                const unsigned inv = 255 - a;
                // With red 200 and alpha 128 the premultiplied r is 100; over a destination of 50
                // this gives 100 + 50 * 127 / 255 = 124. The sum cannot pass 255, because r is at
                // most a and the second term at most 255 - a, so no clamp is needed.
                dr = r + dr * inv / 255;
                dg = g + dg * inv / 255;
                db = b + db * inv / 255;
                if constexpr (F::alpha) {
                    da = a + da * inv / 255;
                }
            } else if constexpr (Mode == GUX_BLENDMODE_ADD) {
                // Here the sum can overflow a channel, so it saturates: 200 + 100 becomes 255.
                // Destination alpha is written back as it was read.
                dr = r + dr > 255 ? 255 : r + dr;
                dg = g + dg > 255 ? 255 : g + dg;
                db = b + db > 255 ? 255 : b + db;
            } else {
                // The colour is not premultiplied in this mode, so the source alpha has no effect:
                // 128 over 200 gives 100. Destination alpha is kept.
                dr = r * dr / 255;
                dg = g * dg / 255;
                db = b * db / 255;
            }
        }
        F::Put(p, fmt, dr, dg, db, da);
    }
    // Blends length consecutive pixels of one row; a length of zero or less does nothing. The
    // caller has already clipped the run.
    void Run(Uint8 *p, int length) const
    {
        for (int i = 0; i < length; ++i, p += F::bpp) {
            (*this)(p);
        }
    }
};

/* Calls body with the blend operation for the layout F and the mode; -1 for an unknown mode. */
template <class F, class Body>
int WithMode(const GUX_Surface *dst, GUX_BlendMode mode, Uint8 r, Uint8 g, Uint8 b, Uint8 a, Body &&body)
{
    unsigned sr = r, sg = g, sb = b;
    // Done once per call instead of once per pixel. NONE must store the colour as given, and MOD
    // multiplies by it unscaled.
    if (mode == GUX_BLENDMODE_BLEND || mode == GUX_BLENDMODE_ADD) {
        sr = sr * a / 255;
        sg = sg * a / 255;
        sb = sb * a / 255;
    }
    const GUX_PixelFormat *fmt = dst->format;
    // Turns the run-time mode into a type, so body is instantiated separately for each mode and
    // layout. Whatever body returns becomes the result.
    switch (mode) {
    case GUX_BLENDMODE_NONE:
        return body(BlendOp<F, GUX_BLENDMODE_NONE>{fmt, sr, sg, sb, a});
    case GUX_BLENDMODE_BLEND:
        return body(BlendOp<F, GUX_BLENDMODE_BLEND>{fmt, sr, sg, sb, a});
    case GUX_BLENDMODE_ADD:
        return body(BlendOp<F, GUX_BLENDMODE_ADD>{fmt, sr, sg, sb, a});
    case GUX_BLENDMODE_MOD:
        return body(BlendOp<F, GUX_BLENDMODE_MOD>{fmt, sr, sg, sb, a});
    default:
        return GUX_Unsupported();
    }
}

/* Layout choice of points and fills: the dedicated layouts where they match, else the
   general one by pixel size. Returns 1 when the surface has no routine. */
template <class Body>
int WithPixelLayout(const GUX_Surface *dst, GUX_BlendMode mode, Uint8 r, Uint8 g, Uint8 b, Uint8 a, Body &&body,
                    bool *unsupported)
{
    const GUX_PixelFormat *fmt = dst->format;
    const bool alpha = fmt->Amask != 0;
    *unsupported = false;
    // The red mask alone picks a dedicated layout here, so these tests have to come before the
    // general switch, which would accept the same pixel sizes.
    if (fmt->BytesPerPixel == 2 && fmt->Rmask == 0xF800) {
        return WithMode<Fmt565>(dst, mode, r, g, b, a, body);
    }
    if (fmt->BytesPerPixel == 2 && fmt->Rmask == 0x7C00) {
        return WithMode<Fmt555>(dst, mode, r, g, b, a, body);
    }
    if (fmt->BytesPerPixel == 4 && fmt->Rmask == 0xFF0000) {
        return alpha ? WithMode<Fmt8888<true>>(dst, mode, r, g, b, a, body)
                     : WithMode<Fmt8888<false>>(dst, mode, r, g, b, a, body);
    }
    switch (fmt->BytesPerPixel) {
    case 1:
        return alpha ? WithMode<FmtAny<1, true>>(dst, mode, r, g, b, a, body)
                     : WithMode<FmtAny<1, false>>(dst, mode, r, g, b, a, body);
    case 2:
        return alpha ? WithMode<FmtAny<2, true>>(dst, mode, r, g, b, a, body)
                     : WithMode<FmtAny<2, false>>(dst, mode, r, g, b, a, body);
    case 3:
        // Three-byte pixels are handled as having no alpha channel.
        return WithMode<FmtAny<3, false>>(dst, mode, r, g, b, a, body);
    case 4:
        return alpha ? WithMode<FmtAny<4, true>>(dst, mode, r, g, b, a, body)
                     : WithMode<FmtAny<4, false>>(dst, mode, r, g, b, a, body);
    // The flag tells a missing layout apart from a -1 returned for an unknown mode, which has set
    // its own error. The caller then reports the layout error under its own name.
    default:
        *unsupported = true;
        return -1;
    }
}

/* Layout choice of lines: by pixel size first; only 2- and 4-byte surfaces have line routines. */
template <class Body>
int WithLineLayout(const GUX_Surface *dst, GUX_BlendMode mode, Uint8 r, Uint8 g, Uint8 b, Uint8 a, Body &&body,
                   bool *unsupported)
{
    const GUX_PixelFormat *fmt = dst->format;
    *unsupported = false;
    // Unlike the point and fill choice, sizes of 1 and 3 bytes fall through to the unsupported
    // result at the end.
    if (fmt->BytesPerPixel == 2) {
        if (fmt->Rmask == 0x7C00) {
            return WithMode<Fmt555>(dst, mode, r, g, b, a, body);
        }
        if (fmt->Rmask == 0xF800) {
            return WithMode<Fmt565>(dst, mode, r, g, b, a, body);
        }
        /* Alpha is kept on 2-byte layouts too: dropping it would make opaque lines transparent. */
        return fmt->Amask ? WithMode<FmtAny<2, true>>(dst, mode, r, g, b, a, body)
                          : WithMode<FmtAny<2, false>>(dst, mode, r, g, b, a, body);
    }
    if (fmt->BytesPerPixel == 4) {
        const bool alpha = fmt->Amask != 0;
        if (fmt->Rmask == 0xFF0000) {
            return alpha ? WithMode<Fmt8888<true>>(dst, mode, r, g, b, a, body)
                         : WithMode<Fmt8888<false>>(dst, mode, r, g, b, a, body);
        }
        return alpha ? WithMode<FmtAny<4, true>>(dst, mode, r, g, b, a, body)
                     : WithMode<FmtAny<4, false>>(dst, mode, r, g, b, a, body);
    }
    *unsupported = true;
    return -1;
}

// The right and bottom edges are exclusive: a clip with x 10 and w 5 accepts 10 to 14. For points
// this is the only bounds test before an address is formed, so the clip rectangle must lie within
// the surface.
bool InClip(const GUX_Surface *dst, int x, int y)
{
    const GUX_Rect &c = dst->clip_rect;
    return x >= c.x && y >= c.y && x < c.x + c.w && y < c.y + c.h;
}

// Recovers the pixel size from a blend operation's type, which lets the generic lambdas below
// compute addresses without being told the layout.
template <class Op>
struct BppOf;
template <class F, GUX_BlendMode M>
struct BppOf<BlendOp<F, M>>
{
    static constexpr int value = F::bpp;
};

// The lambdas take the operation by const reference, and the specialisation matches only the bare
// type, so the qualifiers are stripped first.
template <class Op>
constexpr int bpp_of = BppOf<std::remove_cvref_t<Op>>::value;

/* The checks and layout choice shared by the point and rectangle blenders; body draws with the
   chosen operation. */
template <class Body>
int BlendOnPixelLayout(GUX_Surface *dst, GUX_BlendMode mode, Uint8 r, Uint8 g, Uint8 b, Uint8 a, const char *name,
                       Body &&body)
{
    if (!dst) {
        return GUX_SetError("Passed NULL destination surface");
    }
    // Below 8 bits several pixels share a byte, which the byte addressing used here cannot
    // express.
    if (dst->format->BitsPerPixel < 8) {
        return GUX_SetError("%s(): Unsupported surface format", name);
    }
    // A surface without pixel memory counts as success with nothing drawn. The test comes after
    // the format check, so a bad format is still reported.
    if (!dst->pixels) {
        return 0;
    }
    bool unsupported;
    const int status = WithPixelLayout(dst, mode, r, g, b, a, body, &unsupported);
    if (unsupported) {
        return GUX_SetError("%s(): Unsupported surface format", name);
    }
    return status;
}

// Points outside the clip are skipped without an error. A point listed twice is blended twice,
// which shows in every mode that reads the destination.
int BlendPointsImpl(GUX_Surface *dst, const GUX_Point *points, int count, GUX_BlendMode mode, Uint8 r, Uint8 g, Uint8 b,
                    Uint8 a, const char *name)
{
    return BlendOnPixelLayout(dst, mode, r, g, b, a, name, [&](const auto &op) {
        constexpr int bpp = bpp_of<decltype(op)>;
        for (int i = 0; i < count; ++i) {
            const int x = points[i].x, y = points[i].y;
            if (InClip(dst, x, y)) {
                // Widened before multiplying, so that row times pitch is not computed in int,
                // where a large surface could overflow.
                op(static_cast<Uint8 *>(dst->pixels) + static_cast<ptrdiff_t>(y) * dst->pitch +
                   static_cast<ptrdiff_t>(x) * bpp);
            }
        }
        return 0;
    });
}

// Clips each rectangle and fills it row by row. Overlapping rectangles blend their shared area
// more than once.
int BlendFillRectsImpl(GUX_Surface *dst, const GUX_Rect *rects, int count, GUX_BlendMode mode, Uint8 r, Uint8 g, Uint8 b,
                       Uint8 a, const char *name)
{
    return BlendOnPixelLayout(dst, mode, r, g, b, a, name, [&](const auto &op) {
        constexpr int bpp = bpp_of<decltype(op)>;
        for (int i = 0; i < count; ++i) {
            GUX_Rect clipped;
            // A null array stands for the whole clip area; GUX_BlendFillRect relies on this for
            // its null rectangle.
            const GUX_Rect *want = rects ? &rects[i] : &dst->clip_rect;
            // An empty intersection only skips this rectangle, and the rest are still drawn.
            if (!GUX_IntersectRect(want, &dst->clip_rect, &clipped)) {
                continue;
            }
            Uint8 *row = static_cast<Uint8 *>(dst->pixels) + static_cast<ptrdiff_t>(clipped.y) * dst->pitch +
                         static_cast<ptrdiff_t>(clipped.x) * bpp;
            for (int y = 0; y < clipped.h; ++y, row += dst->pitch) {
                op.Run(row, clipped.w);
            }
        }
        return 0;
    });
}

/* The checks and layout choice shared by the line blenders; body draws with the chosen operation. */
template <class Body>
int BlendOnLineLayout(GUX_Surface *dst, GUX_BlendMode mode, Uint8 r, Uint8 g, Uint8 b, Uint8 a, const char *name,
                      Body &&body)
{
    // Null pixel memory is not tested here, so each body has to check it before drawing.
    if (!dst) {
        return GUX_SetError("%s(): Passed NULL destination surface", name);
    }
    bool unsupported;
    const int status = WithLineLayout(dst, mode, r, g, b, a, body, &unsupported);
    if (unsupported) {
        return GUX_SetError("%s(): Unsupported surface format", name);
    }
    return status;
}

} // namespace

int GUX_BlendPoint(GUX_Surface *dst, int x, int y, GUX_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    // A one-element array lets the single point share the clipping and format checks of the batch
    // version.
    const GUX_Point point = {x, y};
    return BlendPointsImpl(dst, &point, 1, blendMode, r, g, b, a, "GUX_BlendPoint");
}

int GUX_BlendPoints(GUX_Surface *dst, const GUX_Point *points, int count, GUX_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b,
                    Uint8 a)
{
    // A null array is accepted when count is zero or less, since the loop then reads nothing.
    if (!points && count > 0) {
        return GUX_InvalidParamError("points");
    }
    return BlendPointsImpl(dst, points, count, blendMode, r, g, b, a, "GUX_BlendPoints");
}

int GUX_BlendLine(GUX_Surface *dst, int x1, int y1, int x2, int y2, GUX_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    return BlendOnLineLayout(dst, blendMode, r, g, b, a, "GUX_BlendLine", [&](const auto &op) {
        // Clipping moves the endpoints in place. They are this function's own by-value parameters,
        // captured by reference, so the caller's values do not change.
        if (dst->pixels && GUX_IntersectRectAndLine(&dst->clip_rect, &x1, &y1, &x2, &y2)) {
            GUX_WalkLine<bpp_of<decltype(op)>>(dst, x1, y1, x2, y2, true, op);
        }
        return 0;
    });
}

int GUX_BlendLines(GUX_Surface *dst, const GUX_Point *points, int count, GUX_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b,
                   Uint8 a)
{
    // The lambda is instantiated for every layout and mode, so the pixel size passed to the line
    // walker is a compile-time constant.
    const int status = BlendOnLineLayout(dst, blendMode, r, g, b, a, "GUX_BlendLines", [&](const auto &op) {
        // A null surface has been refused before body runs, so reading dst is valid here. Having
        // no pixels or no points is a success.
        if (!dst->pixels || count < 1) {
            return 0;
        }
        GUX_ForEachClippedSegment(dst, points, count, [&](int x1, int y1, int x2, int y2, bool draw_end) {
            GUX_WalkLine<bpp_of<decltype(op)>>(dst, x1, y1, x2, y2, draw_end, op);
        });
        return 0;
    });
    // An open run gets its last point from a separate call: (0,0), (5,0) adds a blend at (5,0). A
    // run that returns to its first point skips this, as the shared point would otherwise be
    // blended again. The count test must precede the array reads, and a failed status is returned
    // unchanged.
    if (status == 0 && count > 0 &&
        (points[0].x != points[count - 1].x || points[0].y != points[count - 1].y)) {
        return GUX_BlendPoint(dst, points[count - 1].x, points[count - 1].y, blendMode, r, g, b, a);
    }
    return status;
}

int GUX_BlendFillRect(GUX_Surface *dst, const GUX_Rect *rect, GUX_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    // A null rectangle passes through and fills the clip area.
    return BlendFillRectsImpl(dst, rect, 1, blendMode, r, g, b, a, "GUX_BlendFillRect");
}

int GUX_BlendFillRects(GUX_Surface *dst, const GUX_Rect *rects, int count, GUX_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b,
                       Uint8 a)
{
    // Null has to be refused here, because the shared routine would take it as the clip area and
    // fill that count times.
    if (!rects && count > 0) {
        return GUX_InvalidParamError("rects");
    }
    return BlendFillRectsImpl(dst, rects, count, blendMode, r, g, b, a, "GUX_BlendFillRects");
}
