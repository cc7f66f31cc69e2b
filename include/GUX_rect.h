/* GUX_rect.h: integer and float points and rectangles, and rectangle geometry. */
#ifndef GUX_rect_h_
#define GUX_rect_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GUX_Point
{
    int x;
    int y;
} GUX_Point;

typedef struct GUX_FPoint
{
    float x;
    float y;
} GUX_FPoint;

/* Covers columns x .. x + w - 1 and rows y .. y + h - 1. */
typedef struct GUX_Rect
{
    int x, y;
    int w, h;
} GUX_Rect;

typedef struct GUX_FRect
{
    float x;
    float y;
    float w;
    float h;
} GUX_FRect;

/* A missing rectangle counts as empty, so callers may pass optional rectangles. */
GUX_INLINE GUX_bool GUX_RectEmpty(const GUX_Rect *r)
{
    return ((!r) || (r->w <= 0) || (r->h <= 0)) ? GUX_TRUE : GUX_FALSE;
}

/* Empty rectangles never intersect anything. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasIntersection(const GUX_Rect *A, const GUX_Rect *B);
/* result is written even when the intersection is empty (then w or h is not positive). */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_IntersectRect(const GUX_Rect *A, const GUX_Rect *B, GUX_Rect *result);
extern GUX_DECLSPEC void GUXCALL GUX_UnionRect(const GUX_Rect *A, const GUX_Rect *B, GUX_Rect *result);
/* clip and result may be null; with a null result the call only tells whether any point
   lies inside clip. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_EnclosePoints(const GUX_Point *points, int count, const GUX_Rect *clip, GUX_Rect *result);
/* Both end points are inclusive; the clipped end points are written back, and left
   unchanged when the segment misses the rectangle. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_IntersectRectAndLine(const GUX_Rect *rect, int *X1, int *Y1, int *X2, int *Y2);

#ifdef __cplusplus
}
#endif

#endif /* GUX_rect_h_ */
