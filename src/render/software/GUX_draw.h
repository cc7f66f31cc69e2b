/* GUX_draw.h: surface drawing primitives: points, lines and filled rectangles, written directly or blended. */
#ifndef GUX_draw_h_
#define GUX_draw_h_

#include "GUX_internal.h"

int GUX_DrawPoint(GUX_Surface *dst, int x, int y, Uint32 color);
int GUX_DrawPoints(GUX_Surface *dst, const GUX_Point *points, int count, Uint32 color);
int GUX_DrawLine(GUX_Surface *dst, int x1, int y1, int x2, int y2, Uint32 color);
int GUX_DrawLines(GUX_Surface *dst, const GUX_Point *points, int count, Uint32 color);

int GUX_BlendPoint(GUX_Surface *dst, int x, int y, GUX_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
int GUX_BlendPoints(GUX_Surface *dst, const GUX_Point *points, int count, GUX_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b,
                    Uint8 a);
int GUX_BlendLine(GUX_Surface *dst, int x1, int y1, int x2, int y2, GUX_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
int GUX_BlendLines(GUX_Surface *dst, const GUX_Point *points, int count, GUX_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b,
                   Uint8 a);
/* A null rect means the whole clip rectangle. */
int GUX_BlendFillRect(GUX_Surface *dst, const GUX_Rect *rect, GUX_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
int GUX_BlendFillRects(GUX_Surface *dst, const GUX_Rect *rects, int count, GUX_BlendMode blendMode, Uint8 r, Uint8 g, Uint8 b,
                       Uint8 a);

/* Clips each segment of the polyline through points to the clip rectangle and passes what is
   left to segment(x1, y1, x2, y2, draw_end). A segment leaves out its end point when that is
   unclipped: the next segment starts there and draws it (the last one is the caller's). */
template <class Segment>
void GUX_ForEachClippedSegment(const GUX_Surface *dst, const GUX_Point *points, int count, Segment &&segment)
{
    for (int i = 1; i < count; ++i) {
        int x1 = points[i - 1].x, y1 = points[i - 1].y;
        int x2 = points[i].x, y2 = points[i].y;
        if (!GUX_IntersectRectAndLine(&dst->clip_rect, &x1, &y1, &x2, &y2)) {
            continue;
        }
        const bool draw_end = x2 != points[i].x || y2 != points[i].y;
        segment(x1, y1, x2, y2, draw_end);
    }
}

/* Walks the pixels of the line from (x1, y1) to (x2, y2), already clipped, calling op with
   each pixel's address. Horizontal, vertical and diagonal lines are plain runs; the rest
   use Bresenham's stepping. draw_end false leaves out (x2, y2). */
template <int Bpp, class Op>
void GUX_WalkLine(GUX_Surface *dst, int x1, int y1, int x2, int y2, bool draw_end, Op &&op)
{
    const int pitch = dst->pitch;
    Uint8 *const base = static_cast<Uint8 *>(dst->pixels);
    auto at = [&](int x, int y) { return base + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x) * Bpp; };

    /* A straight run from a to b, walked upwards: its first coordinate and its length. */
    auto run = [draw_end](int a, int b, int &first, int &length) {
        first = a;
        length = b - a;
        if (length < 0) {
            length = -length;
            first = draw_end ? b : b + 1;
        }
        length += draw_end ? 1 : 0;
    };

    if (y1 == y2) {
        int x, length;
        run(x1, x2, x, length);
        op.Run(at(x, y1), length);
        return;
    }
    if (x1 == x2) {
        int y, length;
        run(y1, y2, y, length);
        Uint8 *p = at(x1, y);
        for (int i = 0; i < length; ++i, p += pitch) {
            op(p);
        }
        return;
    }

    const int dx = x2 - x1, dy = y2 - y1;
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const ptrdiff_t xstep = dx < 0 ? -Bpp : Bpp;
    const ptrdiff_t ystep = dy < 0 ? -pitch : pitch;
    Uint8 *p = at(x1, y1);

    if (adx == ady) {
        const int length = adx + (draw_end ? 1 : 0);
        for (int i = 0; i < length; ++i, p += xstep + ystep) {
            op(p);
        }
        return;
    }

    const bool x_major = adx > ady;
    const int major = x_major ? adx : ady, minor = x_major ? ady : adx;
    const ptrdiff_t major_step = x_major ? xstep : ystep, minor_step = x_major ? ystep : xstep;
    const int numpixels = major + (draw_end ? 1 : 0);
    int d = 2 * minor - major;
    const int dinc1 = 2 * minor, dinc2 = 2 * (minor - major);
    for (int i = 0; i < numpixels; ++i) {
        op(p);
        if (d < 0) {
            d += dinc1;
            p += major_step;
        } else {
            d += dinc2;
            p += major_step + minor_step;
        }
    }
}

#endif /* GUX_draw_h_ */
