// Rectangle geometry: the documented cases, null arguments, and results near the ends of the int range.
#include <gtest/gtest.h>
#include <climits>

#include "GUX.h"
#include "video/GUX_rect_c.h"

namespace {

// Checks rectangle intersection, union, point bounds, line clipping and spans against tables of
// worked results. Right and bottom edges are exclusive, so x = 0 with w = 10 covers columns 0 to
// 9. Cases at INT_MIN and INT_MAX require edges to be computed without wrapping and sizes that do
// not fit an int to saturate. This field-by-field comparison serves the tests that check a
// resulting rectangle.
bool Same(const GUX_Rect &a, const GUX_Rect &b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Runs each pair through the call that returns the overlap and the one that only answers yes or
// no, and the two must agree.
TEST(RectTest, IntersectRectTable)
{
    struct Case {
        GUX_Rect a, b;
        GUX_bool ok;
        // The result is filled in even when there is no overlap. Rectangles 0 to 10 and 10 to 15
        // meet at x = 10, giving width 0. In the INT_MIN case the right edge is INT_MIN + INT_MAX
        // = -1, so from -10 the overlap is 9 wide.
        GUX_Rect result;
    } cases[] = {
        { { 0, 0, 10, 10 }, { 5, 5, 10, 10 }, GUX_TRUE, { 5, 5, 5, 5 } },
        { { 0, 0, 10, 10 }, { 10, 0, 5, 5 }, GUX_FALSE, { 10, 0, 0, 5 } },
        { { 0, 0, 10, 10 }, { 2, 3, 4, 5 }, GUX_TRUE, { 2, 3, 4, 5 } },
        { { -5, -5, 10, 10 }, { 0, 0, 10, 10 }, GUX_TRUE, { 0, 0, 5, 5 } },
        // x + w past INT_MAX: the true right edge is used, not a wrapped one.
        { { INT_MAX - 5, 0, 100, 10 }, { INT_MAX - 10, 0, 8, 10 }, GUX_TRUE, { INT_MAX - 5, 0, 3, 10 } },
        { { INT_MIN, INT_MIN, INT_MAX, INT_MAX }, { -10, -10, 20, 20 }, GUX_TRUE, { -10, -10, 9, 9 } },
        { { INT_MIN, 0, INT_MAX, 1 }, { -1, 0, INT_MAX, 1 }, GUX_FALSE, { -1, 0, 0, 1 } },
    };
    for (const Case &c : cases) {
        // Values no case expects, so a result that was not written fails the comparison.
        GUX_Rect r = { 99, 99, 99, 99 };
        EXPECT_EQ(GUX_IntersectRect(&c.a, &c.b, &r), c.ok);
        EXPECT_TRUE(Same(r, c.result)) << r.x << "," << r.y << "," << r.w << "," << r.h;
        EXPECT_EQ(GUX_HasIntersection(&c.a, &c.b), c.ok);
    }
}

TEST(RectTest, IntersectWithEmptyKeepsPosition)
{
    const GUX_Rect empty = { 1, 1, 0, 5 }, full = { 0, 0, 10, 10 };
    GUX_Rect r = { 7, 8, 9, 9 };
    EXPECT_FALSE(GUX_IntersectRect(&empty, &full, &r));
    // An empty input zeroes only the size and leaves the caller's x and y. Two non-empty
    // rectangles that miss each other do get a position written, as the table above shows.
    EXPECT_TRUE(Same(r, { 7, 8, 0, 0 }));
    EXPECT_FALSE(GUX_HasIntersection(&full, &empty));
}

TEST(RectTest, NullArgumentsNameTheParameter)
{
    // These are static because the lambdas below must convert to plain function pointers, which
    // rules out captures, and a static can be used without one.
    static GUX_Rect a = { 0, 0, 1, 1 }, r;
    static int v = 0;
    static GUX_Point p = { 0, 0 };
    struct Case {
        // Gives calls with different signatures one shape. The union call returns nothing, so its
        // lambda supplies GUX_FALSE itself.
        GUX_bool (*call)();
        const char *message;
    } cases[] = {
        { [] { return GUX_HasIntersection(nullptr, &a); }, "Parameter 'A' is invalid" },
        { [] { return GUX_HasIntersection(&a, nullptr); }, "Parameter 'B' is invalid" },
        { [] { return GUX_IntersectRect(&a, &a, nullptr); }, "Parameter 'result' is invalid" },
        { [] { GUX_UnionRect(nullptr, &a, &r); return GUX_FALSE; }, "Parameter 'A' is invalid" },
        { [] { return GUX_EnclosePoints(nullptr, 1, nullptr, &r); }, "Parameter 'points' is invalid" },
        { [] { return GUX_EnclosePoints(&p, 0, nullptr, &r); }, "Parameter 'count' is invalid" },
        { [] { return GUX_IntersectRectAndLine(nullptr, &v, &v, &v, &v); }, "Parameter 'rect' is invalid" },
        { [] { return GUX_IntersectRectAndLine(&a, &v, nullptr, &v, &v); }, "Parameter 'Y1' is invalid" },
        { [] { return GUX_IntersectRectAndLine(&a, &v, &v, &v, nullptr); }, "Parameter 'Y2' is invalid" },
        { [] { return GUX_GetSpanEnclosingRect(0, 1, 1, &a, &r); }, "Parameter 'width' is invalid" },
        { [] { return GUX_GetSpanEnclosingRect(1, 1, 1, &a, nullptr); }, "Parameter 'span' is invalid" },
        { [] { return GUX_GetSpanEnclosingRect(1, 1, 0, &a, &r); }, "Parameter 'numrects' is invalid" },
    };
    for (const Case &c : cases) {
        // Several cases expect the same text, so each must produce its own message.
        GUX_ClearError();
        EXPECT_FALSE(c.call());
        EXPECT_STREQ(GUX_GetError(), c.message);
    }
}

// An empty operand is ignored and the other returned as it is. Otherwise the result spans both: x
// from 0 to 25 and y from 0 to 15 in the first case.
TEST(RectTest, UnionRectTable)
{
    struct Case {
        GUX_Rect a, b, result;
    } cases[] = {
        { { 0, 0, 10, 10 }, { 20, 5, 5, 10 }, { 0, 0, 25, 15 } },
        { { 0, 0, 0, 0 }, { 3, 4, 5, 6 }, { 3, 4, 5, 6 } },
        { { 3, 4, 5, 6 }, { 0, 0, -1, 1 }, { 3, 4, 5, 6 } },
        // The span does not fit an int: it saturates instead of wrapping negative.
        { { INT_MIN, 0, 10, 1 }, { INT_MAX - 1, 0, 1, 1 }, { INT_MIN, 0, INT_MAX, 1 } },
    };
    for (const Case &c : cases) {
        GUX_Rect r = { 0, 0, 0, 0 };
        GUX_UnionRect(&c.a, &c.b, &r);
        EXPECT_TRUE(Same(r, c.result)) << r.x << "," << r.y << "," << r.w << "," << r.h;
    }
    const GUX_Rect e1 = { 0, 0, 0, 5 }, e2 = { 1, 1, 5, 0 };
    GUX_Rect r = { 9, 9, 9, 9 };
    GUX_UnionRect(&e1, &e2, &r);
    // With both operands empty there is nothing to report, and the result keeps what the caller
    // had in it.
    EXPECT_TRUE(Same(r, { 9, 9, 9, 9 }));
}

// Points are treated as whole pixels, so a size is maximum - minimum + 1: x from 1 to 5 gives
// width 5.
TEST(RectTest, EnclosePoints)
{
    const GUX_Point pts[] = { { 5, 5 }, { 1, 9 }, { 3, 2 } };
    GUX_Rect r;
    ASSERT_TRUE(GUX_EnclosePoints(pts, 3, nullptr, &r));
    EXPECT_TRUE(Same(r, { 1, 2, 5, 8 }));
    // The first clip covers 0 to 3 on both axes and admits only the point 3,2. The second covers 0
    // to 1 and admits none, and the empty one admits nothing by definition.
    const GUX_Rect clip1 = { 0, 0, 4, 4 }, clip2 = { 0, 0, 2, 2 }, empty = { 0, 0, 0, 4 };
    ASSERT_TRUE(GUX_EnclosePoints(pts, 3, &clip1, &r));
    EXPECT_TRUE(Same(r, { 3, 2, 1, 1 }));
    EXPECT_FALSE(GUX_EnclosePoints(pts, 3, &clip2, &r));
    EXPECT_FALSE(GUX_EnclosePoints(pts, 3, &empty, &r));
    // A null result turns the call into a question: is there a point inside the clip?
    EXPECT_TRUE(GUX_EnclosePoints(pts, 3, &clip1, nullptr));
    EXPECT_TRUE(GUX_EnclosePoints(pts, 3, nullptr, nullptr));

    // Points at both ends of the range: the size saturates, and a clip reaching past
    // INT_MAX still contains its last column.
    const GUX_Point far_pts[] = { { INT_MIN, 0 }, { INT_MAX, 0 } };
    ASSERT_TRUE(GUX_EnclosePoints(far_pts, 2, nullptr, &r));
    EXPECT_TRUE(Same(r, { INT_MIN, 0, INT_MAX, 1 }));
    // Two columns remain before INT_MAX although the clip asks for ten. Its end, INT_MAX + 9, must
    // not wrap and shut out the point at INT_MAX.
    const GUX_Rect edge_clip = { INT_MAX - 1, -1, 10, 3 };
    ASSERT_TRUE(GUX_EnclosePoints(far_pts, 2, &edge_clip, &r));
    EXPECT_TRUE(Same(r, { INT_MAX, 0, 1, 1 }));
}

// Endpoints are clipped to the last pixel inside, so x stops at 9 and not 10.
TEST(RectTest, IntersectRectAndLineTable)
{
    struct Case {
        GUX_Rect rect;
        int x1, y1, x2, y2;
        GUX_bool ok;
        // Expected endpoints, equal to the inputs on a miss. The line from -5,20 to 20,-5
        // satisfies x + y = 15, so it enters at y = 9 with x = 6 and leaves at x = 9 with y = 6.
        int rx1, ry1, rx2, ry2;
    } cases[] = {
        { { 0, 0, 10, 10 }, -5, 5, 15, 5, GUX_TRUE, 0, 5, 9, 5 },
        { { 0, 0, 10, 10 }, -10, -10, 20, 20, GUX_TRUE, 0, 0, 9, 9 },
        { { 0, 0, 10, 10 }, -5, 20, 20, -5, GUX_TRUE, 6, 9, 9, 6 },
        { { 0, 0, 10, 10 }, 3, -4, 3, 40, GUX_TRUE, 3, 0, 3, 9 },
        { { 0, 0, 10, 10 }, -5, 9, 3, 20, GUX_FALSE, -5, 9, 3, 20 },
        { { 0, 0, 10, 10 }, 2, 2, 7, 8, GUX_TRUE, 2, 2, 7, 8 },
        // x + w is outside: a segment starting there misses.
        { { 0, 0, 10, 10 }, 10, 0, 15, 5, GUX_FALSE, 10, 0, 15, 5 },
        { { 0, 0, 10, 10 }, 20, 3, 30, 3, GUX_FALSE, 20, 3, 30, 3 },
        // Coordinates spanning the whole int range: the products need more than 64 bits.
        { { 0, 0, 10, 10 }, INT_MIN, INT_MIN, INT_MAX, INT_MAX, GUX_TRUE, 0, 0, 9, 9 },
        { { -100, -100, 200, 200 }, INT_MIN, 0, INT_MAX, 1, GUX_TRUE, -100, 0, 99, 0 },
        { { INT_MAX - 9, INT_MAX - 9, 10, 10 }, INT_MAX - 20, INT_MAX - 20, INT_MAX, INT_MAX, GUX_TRUE,
          INT_MAX - 9, INT_MAX - 9, INT_MAX, INT_MAX },
    };
    for (const Case &c : cases) {
        // The call rewrites the endpoints in place, so it works on copies and the table keeps the
        // originals for the failure message.
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(GUX_IntersectRectAndLine(&c.rect, &x1, &y1, &x2, &y2), c.ok) << c.x1 << "," << c.y1;
        EXPECT_EQ(x1, c.rx1);
        EXPECT_EQ(y1, c.ry1);
        EXPECT_EQ(x2, c.rx2);
        EXPECT_EQ(y2, c.ry2);
    }
    const GUX_Rect empty = { 0, 0, 0, 10 };
    int a = 1, b = 1, c = 2, d = 2;
    EXPECT_FALSE(GUX_IntersectRectAndLine(&empty, &a, &b, &c, &d));
}

// The span takes the full width of the area and only its vertical extent comes from the
// rectangles, clipped to the area's height.
TEST(RectTest, SpanEnclosingRect)
{
    const GUX_Rect rects[] = { { 0, -5, 10, 10 }, { 0, 45, 10, 10 } };
    GUX_Rect span;
    ASSERT_TRUE(GUX_GetSpanEnclosingRect(100, 50, 2, rects, &span));
    EXPECT_TRUE(Same(span, { 0, 0, 100, 50 }));
    const GUX_Rect mid[] = { { 3, 10, 1, 5 }, { 50, 20, 1, 2 } };
    ASSERT_TRUE(GUX_GetSpanEnclosingRect(100, 50, 2, mid, &span));
    // Rows 10 to 14 and 20 to 21 give a span from 10 with height 22 - 10 = 12. The columns between
    // 3 and 50 play no part.
    EXPECT_TRUE(Same(span, { 0, 10, 100, 12 }));
    // y + h wrapping past INT_MAX must not look like a rectangle above the area.
    const GUX_Rect tall[] = { { 0, 10, 1, INT_MAX } };
    ASSERT_TRUE(GUX_GetSpanEnclosingRect(100, 50, 1, tall, &span));
    // The true bottom edge is clipped to 50, leaving 50 - 10 = 40 rows.
    EXPECT_TRUE(Same(span, { 0, 10, 100, 40 }));
    const GUX_Rect below[] = { { 0, 60, 1, 1 } };
    EXPECT_FALSE(GUX_GetSpanEnclosingRect(100, 50, 1, below, &span));
}

} // namespace
