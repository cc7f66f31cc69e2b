/* GUX_drawline.cpp: points and lines written into a surface in one pixel value. */
#include "GUX_internal.h"
#include "render/software/GUX_draw.h"

namespace {

// Stores a colour already mapped to the surface's format, with the pixel size fixed at compile
// time so that nothing is decided per pixel. Lines are clipped first, then ChooseLineFunc picks a
// DrawLineN by pixel size and GUX_WalkLine calls this operation for single pixels or whole
// horizontal runs. Points skip the walker: DrawPointsImpl tests each one against the clip and
// stores it through StorePixel. No bounds are checked here, so clipping has to come first.
template <int Bpp>
struct StoreOp
{
    Uint32 color;

    void operator()(Uint8 *p) const
    {
        if constexpr (Bpp == 1) {
            *p = static_cast<Uint8>(color);
        } else if constexpr (Bpp == 2) {
            // The low 16 bits of color are the pixel; copying them with memcpy assumes nothing
            // about the alignment of p.
            const Uint16 v = static_cast<Uint16>(color);
            __builtin_memcpy(p, &v, 2);
        } else {
            __builtin_memcpy(p, &color, 4);
        }
    }
    void Run(Uint8 *p, int length) const
    {
        // One-byte pixels are filled as plain bytes. The length may be 0 when a run leaves out its
        // end point.
        if constexpr (Bpp == 1) {
            GUX_memset(p, static_cast<int>(color & 0xFF), static_cast<size_t>(length));
        } else {
            for (int i = 0; i < length; ++i, p += Bpp) {
                (*this)(p);
            }
        }
    }
};

// Right and bottom edges are exclusive: with c.x 10 and c.w 5, columns 10 to 14 pass and 15 fails.
bool InClip(const GUX_Surface *dst, int x, int y)
{
    const GUX_Rect &c = dst->clip_rect;
    return x >= c.x && y >= c.y && x < c.x + c.w && y < c.y + c.h;
}

// Needs a point already inside the clip and a pixel size of 1, 2 or 4. Any other size would be
// stored as four bytes, so DrawPointsImpl turns away 3 beforehand.
void StorePixel(GUX_Surface *dst, int x, int y, Uint32 color)
{
    Uint8 *p = static_cast<Uint8 *>(dst->pixels) + static_cast<ptrdiff_t>(y) * dst->pitch +
               static_cast<ptrdiff_t>(x) * dst->format->BytesPerPixel;
    switch (dst->format->BytesPerPixel) {
    case 1:
        StoreOp<1>{color}(p);
        break;
    case 2:
        StoreOp<2>{color}(p);
        break;
    default:
        StoreOp<4>{color}(p);
        break;
    }
}

/* Draws one clipped segment; false when the surface has no line routine. */
using LineFunc = void (*)(GUX_Surface *, int, int, int, int, bool, Uint32);

template <int Bpp>
void DrawLineN(GUX_Surface *dst, int x1, int y1, int x2, int y2, bool draw_end, Uint32 color)
{
    GUX_WalkLine<Bpp>(dst, x1, y1, x2, y2, draw_end, StoreOp<Bpp>{color});
}

LineFunc ChooseLineFunc(const GUX_PixelFormat *fmt)
{
    switch (fmt->BytesPerPixel) {
    // A format below 8 bits can also have one byte per pixel, so the bit count has to decide.
    case 1:
        return fmt->BitsPerPixel >= 8 ? DrawLineN<1> : nullptr;
    case 2:
        return DrawLineN<2>;
    case 4:
        return DrawLineN<4>;
    default:
        return nullptr;
    }
}

/* The checks and the store shared by one point and many. */
int DrawPointsImpl(GUX_Surface *dst, const GUX_Point *points, int count, Uint32 color, const char *name)
{
    if (!dst) {
        return GUX_SetError("Passed NULL destination surface");
    }
    if (dst->format->BitsPerPixel < 8) {
        return GUX_SetError("%s(): Unsupported surface format", name);
    }
    if (dst->format->BytesPerPixel == 3) {
        return GUX_Unsupported();
    }
    if (!dst->pixels) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        if (InClip(dst, points[i].x, points[i].y)) {
            StorePixel(dst, points[i].x, points[i].y, color);
        }
    }
    return 0;
}

} // namespace

int GUX_DrawPoint(GUX_Surface *dst, int x, int y, Uint32 color)
{
    const GUX_Point point = {x, y};
    return DrawPointsImpl(dst, &point, 1, color, "GUX_DrawPoint");
}

int GUX_DrawPoints(GUX_Surface *dst, const GUX_Point *points, int count, Uint32 color)
{
    return DrawPointsImpl(dst, points, count, color, "GUX_DrawPoints");
}

int GUX_DrawLine(GUX_Surface *dst, int x1, int y1, int x2, int y2, Uint32 color)
{
    if (!dst) {
        return GUX_SetError("GUX_DrawLine(): Passed NULL destination surface");
    }
    const LineFunc func = ChooseLineFunc(dst->format);
    if (!func) {
        return GUX_SetError("GUX_DrawLine(): Unsupported surface format");
    }
    // The intersection also shortens the line in place, so func receives only coordinates within
    // the clip.
    if (!dst->pixels || !GUX_IntersectRectAndLine(&dst->clip_rect, &x1, &y1, &x2, &y2)) {
        return 0;
    }
    // No following segment will set the end point, so it is drawn here.
    func(dst, x1, y1, x2, y2, true, color);
    return 0;
}

int GUX_DrawLines(GUX_Surface *dst, const GUX_Point *points, int count, Uint32 color)
{
    if (!dst) {
        return GUX_SetError("GUX_DrawLines(): Passed NULL destination surface");
    }
    const LineFunc func = ChooseLineFunc(dst->format);
    if (!func) {
        return GUX_SetError("GUX_DrawLines(): Unsupported surface format");
    }
    if (!dst->pixels || count < 1) {
        return 0;
    }
    GUX_ForEachClippedSegment(dst, points, count, [&](int x1, int y1, int x2, int y2, bool draw_end) {
        func(dst, x1, y1, x2, y2, draw_end, color);
    });
    // The walk leaves out an unclipped last point. (0,0), (4,0), (4,4) needs (4,4) set here; with
    // (0,0) added as a fourth point, the first segment has set it already, and a blank comparison
    // skips it.
    if (points[0].x != points[count - 1].x || points[0].y != points[count - 1].y) {
        GUX_DrawPoint(dst, points[count - 1].x, points[count - 1].y, color);
    }
    return 0;
}
