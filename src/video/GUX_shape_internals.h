/* GUX_shape_internals.h: the quad tree of opaque and transparent rectangles that drivers build window shapes from. */
#ifndef GUX_shape_internals_h_
#define GUX_shape_internals_h_

#include "GUX_internal.h"
#include "GUX_shape.h"

struct GUX_ShapeTree;

typedef struct
{
    struct GUX_ShapeTree *upleft, *upright, *downleft, *downright;
} GUX_QuadTreeChildren;

typedef union
{
    GUX_QuadTreeChildren children;
    GUX_Rect shape;
} GUX_ShapeUnion;

typedef enum
{
    QuadShape,
    TransparentShape,
    OpaqueShape
} GUX_ShapeKind;

typedef struct GUX_ShapeTree
{
    GUX_ShapeKind kind;
    GUX_ShapeUnion data;
} GUX_ShapeTree;

typedef void (*GUX_TraversalFunction)(GUX_ShapeTree *, void *);

/* What a driver keeps in its shaper's driverdata: the last tree it computed. The video core
   frees both (tree and record) when the window is destroyed. */
typedef struct
{
    GUX_ShapeTree *mask_tree;
} GUX_ShapeData;

/* The tree of shape under mode, or null (out of memory set) when it cannot be built
   whole; a partly built tree is never returned. */
GUX_ShapeTree *GUX_CalculateShapeTree(GUX_WindowShapeMode mode, GUX_Surface *shape);
/* Calls function for every leaf, children in upper-left, upper-right, lower-left,
   lower-right order. */
void GUX_TraverseShapeTree(GUX_ShapeTree *tree, GUX_TraversalFunction function, void *closure);
/* Frees the tree and clears the pointer. */
void GUX_FreeShapeTree(GUX_ShapeTree **shape_tree);
/* ORs ppb pixels per byte into bitmap (rows of ceil(w / ppb) bytes, cleared by the caller):
   bit x % ppb of byte x / ppb for every opaque pixel x. */
void GUX_CalculateShapeBitmap(GUX_WindowShapeMode mode, GUX_Surface *shape, Uint8 *bitmap, Uint8 ppb);

/* Frees a window's shaper and the driver's GUX_ShapeData with its tree (window destruction). */
void GUX_DestroyShaper(GUX_Window *window);

#endif /* GUX_shape_internals_h_ */
