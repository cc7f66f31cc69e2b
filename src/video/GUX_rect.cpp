/* GUX_rect.cpp: rectangle and point geometry: intersection, union, bounding boxes, line clipping. */
#include "GUX_internal.h"
#include "video/GUX_rect_c.h"

/* Every x + w, y + h and every clip product is formed in 64 bits (products in 128), so
   rectangles near the ends of the int range give the mathematically right answer instead of
   a wrapped one; results that would not fit an int saturate. */

static inline Sint64 RightEdge(const GUX_Rect *r) { return (Sint64)r->x + r->w; }
static inline Sint64 BottomEdge(const GUX_Rect *r) { return (Sint64)r->y + r->h; }

/* Reports a bad parameter by name; true when it is bad. */
static inline bool Bad(bool bad, const char *name)
{
    if (bad) {
        GUX_InvalidParamError(name);
    }
    return bad;
}

static inline int SaturateInt(Sint64 v)
{
    if (v > GUX_MAX_SINT32) {
        return GUX_MAX_SINT32;
    }
    if (v < GUX_MIN_SINT32) {
        return GUX_MIN_SINT32;
    }
    return (int)v;
}

GUX_bool GUX_HasIntersection(const GUX_Rect *A, const GUX_Rect *B)
{
    if (Bad(!A, "A") || Bad(!B, "B")) {
        return GUX_FALSE;
    }
    if (GUX_RectEmpty(A) || GUX_RectEmpty(B)) {
        return GUX_FALSE;
    }
    Sint64 left = GUX_max(A->x, B->x);
    Sint64 right = GUX_min(RightEdge(A), RightEdge(B));
    if (right <= left) {
        return GUX_FALSE;
    }
    Sint64 top = GUX_max(A->y, B->y);
    Sint64 bottom = GUX_min(BottomEdge(A), BottomEdge(B));
    if (bottom <= top) {
        return GUX_FALSE;
    }
    return GUX_TRUE;
}

GUX_bool GUX_IntersectRect(const GUX_Rect *A, const GUX_Rect *B, GUX_Rect *result)
{
    if (Bad(!A, "A") || Bad(!B, "B") || Bad(!result, "result")) {
        return GUX_FALSE;
    }
    if (GUX_RectEmpty(A) || GUX_RectEmpty(B)) {
        result->w = 0;
        result->h = 0;
        return GUX_FALSE;
    }
    /* The width is at most the smaller input width, so it always fits; an empty result may
       be very negative, which saturates. */
    Sint64 x = GUX_max(A->x, B->x);
    Sint64 w = GUX_min(RightEdge(A), RightEdge(B)) - x;
    Sint64 y = GUX_max(A->y, B->y);
    Sint64 h = GUX_min(BottomEdge(A), BottomEdge(B)) - y;
    result->x = (int)x;
    result->w = SaturateInt(w);
    result->y = (int)y;
    result->h = SaturateInt(h);
    return (w > 0 && h > 0) ? GUX_TRUE : GUX_FALSE;
}

void GUX_UnionRect(const GUX_Rect *A, const GUX_Rect *B, GUX_Rect *result)
{
    if (Bad(!A, "A") || Bad(!B, "B") || Bad(!result, "result")) {
        return;
    }
    if (GUX_RectEmpty(A)) {
        if (!GUX_RectEmpty(B)) {
            *result = *B;
        }
        return;
    }
    if (GUX_RectEmpty(B)) {
        *result = *A;
        return;
    }
    Sint64 x = GUX_min(A->x, B->x);
    Sint64 w = GUX_max(RightEdge(A), RightEdge(B)) - x;
    Sint64 y = GUX_min(A->y, B->y);
    Sint64 h = GUX_max(BottomEdge(A), BottomEdge(B)) - y;
    result->x = (int)x;
    result->w = SaturateInt(w);
    result->y = (int)y;
    result->h = SaturateInt(h);
}

GUX_bool GUX_EnclosePoints(const GUX_Point *points, int count, const GUX_Rect *clip, GUX_Rect *result)
{
    if (Bad(!points, "points") || Bad(count <= 0, "count")) {
        return GUX_FALSE;
    }

    int minx = 0, miny = 0, maxx = 0, maxy = 0;
    if (clip) {
        if (GUX_RectEmpty(clip)) {
            return GUX_FALSE;
        }
        const Sint64 left = clip->x, right = RightEdge(clip);
        const Sint64 top = clip->y, bottom = BottomEdge(clip);
        GUX_bool added = GUX_FALSE;
        for (int i = 0; i < count; ++i) {
            const int x = points[i].x, y = points[i].y;
            if (x < left || x >= right || y < top || y >= bottom) {
                continue;
            }
            if (!added) {
                if (!result) {
                    return GUX_TRUE;
                }
                minx = maxx = x;
                miny = maxy = y;
                added = GUX_TRUE;
                continue;
            }
            if (x < minx) {
                minx = x;
            } else if (x > maxx) {
                maxx = x;
            }
            if (y < miny) {
                miny = y;
            } else if (y > maxy) {
                maxy = y;
            }
        }
        if (!added) {
            return GUX_FALSE;
        }
    } else {
        if (!result) {
            return GUX_TRUE;
        }
        minx = maxx = points[0].x;
        miny = maxy = points[0].y;
        for (int i = 1; i < count; ++i) {
            const int x = points[i].x, y = points[i].y;
            if (x < minx) {
                minx = x;
            } else if (x > maxx) {
                maxx = x;
            }
            if (y < miny) {
                miny = y;
            } else if (y > maxy) {
                maxy = y;
            }
        }
    }
    result->x = minx;
    result->y = miny;
    result->w = SaturateInt((Sint64)maxx - minx + 1);
    result->h = SaturateInt((Sint64)maxy - miny + 1);
    return GUX_TRUE;
}

/* Outcode bits of a point against the rectangle rx1..rx2, ry1..ry2 (inclusive). */
enum { CODE_BOTTOM = 1, CODE_TOP = 2, CODE_LEFT = 4, CODE_RIGHT = 8 };

static int ComputeOutCode(Sint64 rx1, Sint64 ry1, Sint64 rx2, Sint64 ry2, Sint64 x, Sint64 y)
{
    int code = 0;
    if (y < ry1) {
        code |= CODE_TOP;
    } else if (y > ry2) {
        code |= CODE_BOTTOM;
    }
    if (x < rx1) {
        code |= CODE_LEFT;
    } else if (x > rx2) {
        code |= CODE_RIGHT;
    }
    return code;
}

/* a + d * n / q with truncation toward zero, where |n| <= |q| and q != 0. d and n span up
   to 33 bits each, so the product is formed in 128 bits; the quotient is at most |d|. The
   portable long division keeps the 32-bit targets on the same path as the 64-bit ones. */
static Sint64 StepAlong(Sint64 a, Sint64 d, Sint64 n, Sint64 q)
{
    const bool negative = ((d < 0) != (n < 0)) != (q < 0);
    Uint64 ud = (Uint64)(d < 0 ? -d : d);
    Uint64 un = (Uint64)(n < 0 ? -n : n);
    Uint64 uq = (Uint64)(q < 0 ? -q : q);
    if (ud == 0 || un == 0) {
        return a;
    }
    /* 64 x 64 -> 128 from 32-bit halves. */
    const Uint64 d_lo = ud & 0xFFFFFFFFu, d_hi = ud >> 32;
    const Uint64 n_lo = un & 0xFFFFFFFFu, n_hi = un >> 32;
    const Uint64 ll = d_lo * n_lo;
    const Uint64 lh = d_lo * n_hi;
    const Uint64 hl = d_hi * n_lo;
    const Uint64 hh = d_hi * n_hi;
    const Uint64 mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    Uint64 lo = (ll & 0xFFFFFFFFu) | (mid << 32);
    Uint64 hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
    /* Restoring division; the remainder stays below uq < 2^34, so shifting it never wraps. */
    Uint64 rem = 0, quot = 0;
    for (int bit = 127; bit >= 0; --bit) {
        const Uint64 b = bit >= 64 ? (hi >> (bit - 64)) & 1 : (lo >> bit) & 1;
        rem = (rem << 1) | b;
        if (rem >= uq) {
            rem -= uq;
            if (bit < 64) {
                quot |= (Uint64)1 << bit;
            }
        }
    }
    return negative ? a - (Sint64)quot : a + (Sint64)quot;
}

/* Moves one end of an axis-parallel segment onto the nearer rectangle edge [lo, hi] when it lies
   outside; an end inside is left untouched. The segment overlaps the rectangle, so a clamped
   coordinate lies between the segment's own end points and fits an int. */
static inline void ClampEnd(int *out, Sint64 v, Sint64 lo, Sint64 hi)
{
    if (v < lo) {
        *out = (int)lo;
    } else if (v > hi) {
        *out = (int)hi;
    }
}

GUX_bool GUX_IntersectRectAndLine(const GUX_Rect *rect, int *X1, int *Y1, int *X2, int *Y2)
{
    if (Bad(!rect, "rect") || Bad(!X1, "X1") || Bad(!Y1, "Y1") || Bad(!X2, "X2") ||
        Bad(!Y2, "Y2")) {
        return GUX_FALSE;
    }
    if (GUX_RectEmpty(rect)) {
        return GUX_FALSE;
    }

    Sint64 x1 = *X1, y1 = *Y1, x2 = *X2, y2 = *Y2;
    const Sint64 rx1 = rect->x, ry1 = rect->y;
    const Sint64 rx2 = RightEdge(rect) - 1, ry2 = BottomEdge(rect) - 1;

    if (x1 >= rx1 && x1 <= rx2 && x2 >= rx1 && x2 <= rx2 &&
        y1 >= ry1 && y1 <= ry2 && y2 >= ry1 && y2 <= ry2) {
        return GUX_TRUE;
    }
    if ((x1 < rx1 && x2 < rx1) || (x1 > rx2 && x2 > rx2) ||
        (y1 < ry1 && y2 < ry1) || (y1 > ry2 && y2 > ry2)) {
        return GUX_FALSE;
    }

    if (y1 == y2) {
        ClampEnd(X1, x1, rx1, rx2);
        ClampEnd(X2, x2, rx1, rx2);
        return GUX_TRUE;
    }
    if (x1 == x2) {
        ClampEnd(Y1, y1, ry1, ry2);
        ClampEnd(Y2, y2, ry1, ry2);
        return GUX_TRUE;
    }

    int outcode1 = ComputeOutCode(rx1, ry1, rx2, ry2, x1, y1);
    int outcode2 = ComputeOutCode(rx1, ry1, rx2, ry2, x2, y2);
    while (outcode1 || outcode2) {
        if (outcode1 & outcode2) {
            return GUX_FALSE;
        }
        const int code = outcode1 ? outcode1 : outcode2;
        Sint64 x = 0, y = 0;
        if (code & CODE_TOP) {
            y = ry1;
            x = StepAlong(x1, x2 - x1, y - y1, y2 - y1);
        } else if (code & CODE_BOTTOM) {
            y = ry2;
            x = StepAlong(x1, x2 - x1, y - y1, y2 - y1);
        } else if (code & CODE_LEFT) {
            x = rx1;
            y = StepAlong(y1, y2 - y1, x - x1, x2 - x1);
        } else {
            x = rx2;
            y = StepAlong(y1, y2 - y1, x - x1, x2 - x1);
        }
        if (code == outcode1) {
            x1 = x;
            y1 = y;
            outcode1 = ComputeOutCode(rx1, ry1, rx2, ry2, x, y);
        } else {
            x2 = x;
            y2 = y;
            outcode2 = ComputeOutCode(rx1, ry1, rx2, ry2, x, y);
        }
    }
    *X1 = (int)x1;
    *Y1 = (int)y1;
    *X2 = (int)x2;
    *Y2 = (int)y2;
    return GUX_TRUE;
}

GUX_bool GUX_GetSpanEnclosingRect(int width, int height, int numrects, const GUX_Rect *rects, GUX_Rect *span)
{
    if (Bad(width < 1, "width") ||
        Bad(height < 1, "height") ||
        Bad(!rects, "rects") ||
        Bad(!span, "span") ||
        Bad(numrects < 1, "numrects")) {
        return GUX_FALSE;
    }
    Sint64 top = height, bottom = 0;
    for (int i = 0; i < numrects; ++i) {
        const Sint64 y = rects[i].y;
        const Sint64 end = BottomEdge(&rects[i]);
        if (y < 0) {
            top = 0;
        } else if (y < top) {
            top = y;
        }
        if (end > height) {
            bottom = height;
        } else if (end > bottom) {
            bottom = end;
        }
    }
    if (bottom > top) {
        span->x = 0;
        span->y = (int)top;
        span->w = width;
        span->h = (int)(bottom - top);
        return GUX_TRUE;
    }
    return GUX_FALSE;
}
