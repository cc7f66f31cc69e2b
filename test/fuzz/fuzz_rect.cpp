/* fuzz_rect.cpp: rectangle and line clipping over the whole int range, checked against an
   exact reference in 128-bit arithmetic; any difference is a fault. */
#include "GUX.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using i128 = __int128;

// Compares the library's rectangle intersection, union, point enclosure and line clipping with
// results worked out here in a wider integer type. The entry function draws two rectangles, four
// points and a line from one byte reader, in that order, so a byte's position decides which value
// it feeds. Library results go through a check that aborts on a mismatch, with expected sizes
// first saturated to int. The line has its own reference routine, which works on separate copies
// of the end points.
struct Input {
    const uint8_t *data;
    size_t size;
    // A tail shorter than four bytes is gathered high byte first and stays below 2^24, so it lands
    // in case 0: the tail 01 02 gives INT32_MIN + 2. Once the input is used up, v is 0 and the
    // result is INT32_MIN, so short inputs still fill every value.
    int Next()
    {
        uint32_t v = 0;
        if (size >= 4) {
            memcpy(&v, data, 4);
            data += 4;
            size -= 4;
        } else {
            while (size) {
                v = (v << 8) | *data++;
                --size;
            }
        }
        /* Favour the interesting values: the ends of the range and small numbers. */
        switch (v >> 28) {
        case 0:
            return INT32_MIN + (int)(v & 0xFF);
        case 1:
            return INT32_MAX - (int)(v & 0xFF);
        case 2:
        case 3:
            // Six bits minus 32 give -32 to 31.
            return (int)(v & 0x3F) - 32;
        default:
            return (int)v;
        }
    }
};

void Check(bool ok)
{
    if (!ok) {
        abort();
    }
}

// Widths between two int edges can need more than 31 bits: from INT32_MIN to INT32_MAX is 2^32 -
// 1, which becomes INT32_MAX.
int Saturate(i128 v)
{
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int)v;
}

/* Trunc-toward-zero division, like C's. */
i128 Div(i128 a, i128 b)
{
    return a / b;
}

/* Cohen-Sutherland exactly as the library states it, in 128-bit arithmetic. */
bool ReferenceClip(const GUX_Rect &r, i128 &x1, i128 &y1, i128 &x2, i128 &y2)
{
    if (r.w <= 0 || r.h <= 0) {
        return false;
    }
    // The far edges are inclusive, so x = 0 with w = 10 ends at 9. Widening before the addition
    // keeps x + w from overflowing int.
    const i128 rx1 = r.x, ry1 = r.y, rx2 = (i128)r.x + r.w - 1, ry2 = (i128)r.y + r.h - 1;
    auto inside = [&](i128 x, i128 y) { return x >= rx1 && x <= rx2 && y >= ry1 && y <= ry2; };
    if (inside(x1, y1) && inside(x2, y2)) {
        return true;
    }
    if ((x1 < rx1 && x2 < rx1) || (x1 > rx2 && x2 > rx2) || (y1 < ry1 && y2 < ry1) || (y1 > ry2 && y2 > ry2)) {
        return false;
    }
    auto clamp = [](i128 v, i128 lo, i128 hi) { return v < lo ? lo : v > hi ? hi : v; };
    // The rejection above has ruled out a y outside the rectangle, so only x needs clamping, and
    // the direction of the line is kept.
    if (y1 == y2) {
        x1 = clamp(x1, rx1, rx2);
        x2 = clamp(x2, rx1, rx2);
        return true;
    }
    if (x1 == x2) {
        y1 = clamp(y1, ry1, ry2);
        y2 = clamp(y2, ry1, ry2);
        return true;
    }
    auto code = [&](i128 x, i128 y) {
        int c = 0;
        if (y < ry1) {
            c |= 2;
        } else if (y > ry2) {
            c |= 1;
        }
        if (x < rx1) {
            c |= 4;
        } else if (x > rx2) {
            c |= 8;
        }
        return c;
    };
    int c1 = code(x1, y1), c2 = code(x2, y2);
    while (c1 || c2) {
        // Two ends past the same edge cannot cross the rectangle. Passing this test also means the
        // divisor below is not zero: if one end is above the top, the other is not, so y1 and y2
        // differ.
        if (c1 & c2) {
            return false;
        }
        const int c = c1 ? c1 : c2;
        i128 x, y;
        if (c & 2) {
            y = ry1;
            x = x1 + Div((x2 - x1) * (y - y1), y2 - y1);
        } else if (c & 1) {
            y = ry2;
            x = x1 + Div((x2 - x1) * (y - y1), y2 - y1);
        } else if (c & 4) {
            x = rx1;
            // With the rectangle 0,0,10,10 and the line (-5,0) to (5,3), x becomes 0 and y becomes
            // 0 + 3 * 5 / 10 = 1, the fraction being dropped.
            y = y1 + Div((y2 - y1) * (x - x1), x2 - x1);
        } else {
            x = rx2;
            y = y1 + Div((y2 - y1) * (x - x1), x2 - x1);
        }
        // When c1 is 0, c holds the nonzero c2, so equality does mean that the first end was
        // picked.
        if (c == c1) {
            x1 = x;
            y1 = y;
            c1 = code(x, y);
        } else {
            x2 = x;
            y2 = y;
            c2 = code(x, y);
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in{ data, size };
    GUX_Rect a = { in.Next(), in.Next(), in.Next(), in.Next() };
    GUX_Rect b = { in.Next(), in.Next(), in.Next(), in.Next() };

    /* Intersection. */
    const bool empty = a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0;
    const i128 ix = a.x > b.x ? a.x : b.x;
    const i128 iy = a.y > b.y ? a.y : b.y;
    const i128 iright = ((i128)a.x + a.w) < ((i128)b.x + b.w) ? (i128)a.x + a.w : (i128)b.x + b.w;
    const i128 ibottom = ((i128)a.y + a.h) < ((i128)b.y + b.h) ? (i128)a.y + a.h : (i128)b.y + b.h;
    // The right and bottom edges are exclusive here, so rectangles that merely touch do not meet:
    // 0..10 and 10..20 give iright = ix = 10.
    const bool meets = !empty && iright > ix && ibottom > iy;
    GUX_Rect r = { 1, 2, 3, 4 };
    Check(GUX_HasIntersection(&a, &b) == (meets ? GUX_TRUE : GUX_FALSE));
    Check(GUX_IntersectRect(&a, &b, &r) == (meets ? GUX_TRUE : GUX_FALSE));
    if (empty) {
        // The starting values 1 and 2 must survive in x and y while the size is cleared.
        Check(r.x == 1 && r.y == 2 && r.w == 0 && r.h == 0);
    } else {
        // This also covers non-empty rectangles that miss each other, where the size is zero or
        // negative: 0..10 and 20..30 give x = 20 and w = -10.
        Check(r.x == (int)ix && r.y == (int)iy && r.w == Saturate(iright - ix) && r.h == Saturate(ibottom - iy));
    }

    /* Union. */
    GUX_Rect u = { 5, 6, 7, 8 };
    GUX_UnionRect(&a, &b, &u);
    const bool a_empty = a.w <= 0 || a.h <= 0, b_empty = b.w <= 0 || b.h <= 0;
    if (a_empty && b_empty) {
        Check(u.x == 5 && u.y == 6 && u.w == 7 && u.h == 8);
    } else if (a_empty) {
        Check(memcmp(&u, &b, sizeof(u)) == 0);
    } else if (b_empty) {
        Check(memcmp(&u, &a, sizeof(u)) == 0);
    } else {
        const i128 ux = a.x < b.x ? a.x : b.x, uy = a.y < b.y ? a.y : b.y;
        const i128 ur = ((i128)a.x + a.w) > ((i128)b.x + b.w) ? (i128)a.x + a.w : (i128)b.x + b.w;
        const i128 ub = ((i128)a.y + a.h) > ((i128)b.y + b.h) ? (i128)a.y + a.h : (i128)b.y + b.h;
        Check(u.x == (int)ux && u.y == (int)uy && u.w == Saturate(ur - ux) && u.h == Saturate(ub - uy));
    }

    /* Points against a clip. */
    GUX_Point pts[4];
    for (GUX_Point &p : pts) {
        p.x = in.Next();
        p.y = in.Next();
    }
    GUX_Rect box;
    const GUX_bool any = GUX_EnclosePoints(pts, 4, &a, &box);
    bool ref_any = false;
    i128 minx = 0, miny = 0, maxx = 0, maxy = 0;
    if (!a_empty) {
        for (const GUX_Point &p : pts) {
            if (p.x >= a.x && p.x < (i128)a.x + a.w && p.y >= a.y && p.y < (i128)a.y + a.h) {
                if (!ref_any) {
                    minx = maxx = p.x;
                    miny = maxy = p.y;
                    ref_any = true;
                } else {
                    minx = p.x < minx ? p.x : minx;
                    maxx = p.x > maxx ? p.x : maxx;
                    miny = p.y < miny ? p.y : miny;
                    maxy = p.y > maxy ? p.y : maxy;
                }
            }
        }
    }
    Check(any == (ref_any ? GUX_TRUE : GUX_FALSE));
    if (ref_any) {
        // Both extreme points belong to the box, hence the + 1: a single point gives a 1x1 box.
        // The box is read only on a hit, since it starts uninitialised.
        Check(box.x == (int)minx && box.y == (int)miny && box.w == Saturate(maxx - minx + 1) &&
              box.h == Saturate(maxy - miny + 1));
    }

    /* Line clipping. */
    int x1 = in.Next(), y1 = in.Next(), x2 = in.Next(), y2 = in.Next();
    i128 rx1 = x1, ry1 = y1, rx2 = x2, ry2 = y2;
    const int ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;
    const bool ref_hit = ReferenceClip(a, rx1, ry1, rx2, ry2);
    const GUX_bool hit = GUX_IntersectRectAndLine(&a, &x1, &y1, &x2, &y2);
    Check(hit == (ref_hit ? GUX_TRUE : GUX_FALSE));
    if (ref_hit) {
        Check(x1 == (int)rx1 && y1 == (int)ry1 && x2 == (int)rx2 && y2 == (int)ry2);
    } else {
        // On a miss the library must leave the end points alone. The comparison uses the saved
        // originals because the reference may have moved its own copies before giving up.
        Check(x1 == ox1 && y1 == oy1 && x2 == ox2 && y2 == oy2);
    }
    return 0;
}
