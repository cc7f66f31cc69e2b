/* GUX_shape.cpp: shaped windows: creation, the shape and its mode, and the quad tree of a mask's opaque areas. */
#include "GUX_internal.h"
#include "GUX_sysvideo.h"
#include "GUX_shape_internals.h"

namespace {

/* Where a shaped window waits until its first shape arrives. */
constexpr int kParked = -1000;

struct MaskReader
{
    const GUX_Surface *shape;
    GUX_WindowShapeMode mode;

    bool Opaque(int x, int y) const
    {
        const int bpp = shape->format->BytesPerPixel;
        const Uint8 *row = (const Uint8 *)shape->pixels + (size_t)y * shape->pitch;
        const Uint8 *p = row + (size_t)x * bpp;
        Uint32 pixel = 0;
        const int bits = shape->format->BitsPerPixel;
        if (bits < 8) {
            /* Several palette indices share a byte, in the format's bit order. */
            const int bit = x * bits;
            const int shift = GUX_PIXELORDER(shape->format->format) == GUX_BITMAPORDER_4321 ? bit % 8 : 8 - bits - bit % 8;
            pixel = (Uint32)(row[bit / 8] >> shift) & ((1u << bits) - 1);
        } else switch (bpp) {
        case 1:
            pixel = *p;
            break;
        case 2: {
            Uint16 v;
            GUX_memcpy(&v, p, 2);
            pixel = v;
            break;
        }
        case 3:
            pixel = (Uint32)p[0] | ((Uint32)p[1] << 8) | ((Uint32)p[2] << 16);
            break;
        default:
            GUX_memcpy(&pixel, p, 4);
            break;
        }
        Uint8 r, g, b, a;
        GUX_GetRGBA(pixel, shape->format, &r, &g, &b, &a);
        switch (mode.mode) {
        case ShapeModeDefault:
            return a != 0;
        case ShapeModeBinarizeAlpha:
            return a >= mode.parameters.binarizationCutoff;
        case ShapeModeReverseBinarizeAlpha:
            return a <= mode.parameters.binarizationCutoff;
        case ShapeModeColorKey: {
            const GUX_Color &key = mode.parameters.colorKey;
            return r != key.r || g != key.g || b != key.b;
        }
        }
        return false;
    }
};

/* Locks the mask for the scan when it must be locked. */
struct MaskLock
{
    GUX_Surface *shape;
    bool locked = false;
    explicit MaskLock(GUX_Surface *s) : shape(s)
    {
        if (GUX_MUSTLOCK(shape)) {
            locked = GUX_LockSurface(shape) == 0;
        }
    }
    ~MaskLock()
    {
        if (locked) {
            GUX_UnlockSurface(shape);
        }
    }
};

GUX_ShapeTree *BuildNode(const MaskReader &mask, int x, int y, int w, int h)
{
    auto *node = static_cast<GUX_ShapeTree *>(GUX_malloc(sizeof(GUX_ShapeTree)));
    if (!node) {
        return nullptr;
    }
    /* Scan in row order; the comparison carries over from one row's end to the next row's
       start. The first change makes this a quad node. */
    bool have_last = false, last = false, split = false;
    for (int j = y; j < y + h && !split; ++j) {
        for (int i = x; i < x + w; ++i) {
            const bool opaque = mask.Opaque(i, j);
            if (have_last && opaque != last) {
                split = true;
                break;
            }
            last = opaque;
            have_last = true;
        }
    }
    if (!split) {
        node->kind = (have_last && last) ? OpaqueShape : TransparentShape;
        node->data.shape = { x, y, w, h };
        return node;
    }
    node->kind = QuadShape;
    const int hw = w / 2, hh = h / 2;
    GUX_QuadTreeChildren &c = node->data.children;
    c.upleft = c.upright = c.downleft = c.downright = nullptr;
    if (!(c.upleft = BuildNode(mask, x, y, hw, hh)) || !(c.upright = BuildNode(mask, x + hw, y, w - hw, hh)) ||
        !(c.downleft = BuildNode(mask, x, y + hh, hw, h - hh)) ||
        !(c.downright = BuildNode(mask, x + hw, y + hh, w - hw, h - hh))) {
        GUX_FreeShapeTree(&node);
        return nullptr;
    }
    return node;
}

} // namespace

GUX_ShapeTree *GUX_CalculateShapeTree(GUX_WindowShapeMode mode, GUX_Surface *shape)
{
    MaskLock lock(shape);
    GUX_ShapeTree *tree = BuildNode(MaskReader{ shape, mode }, 0, 0, shape->w, shape->h);
    if (!tree) {
        GUX_OutOfMemory();
    }
    return tree;
}

void GUX_TraverseShapeTree(GUX_ShapeTree *tree, GUX_TraversalFunction function, void *closure)
{
    if (tree->kind == QuadShape) {
        GUX_TraverseShapeTree(tree->data.children.upleft, function, closure);
        GUX_TraverseShapeTree(tree->data.children.upright, function, closure);
        GUX_TraverseShapeTree(tree->data.children.downleft, function, closure);
        GUX_TraverseShapeTree(tree->data.children.downright, function, closure);
    } else {
        function(tree, closure);
    }
}

void GUX_FreeShapeTree(GUX_ShapeTree **shape_tree)
{
    GUX_ShapeTree *tree = *shape_tree;
    if (!tree) {
        return;
    }
    if (tree->kind == QuadShape) {
        /* Children of a node whose building failed part way are null. */
        GUX_FreeShapeTree(&tree->data.children.upleft);
        GUX_FreeShapeTree(&tree->data.children.upright);
        GUX_FreeShapeTree(&tree->data.children.downleft);
        GUX_FreeShapeTree(&tree->data.children.downright);
    }
    GUX_free(tree);
    *shape_tree = nullptr;
}

void GUX_CalculateShapeBitmap(GUX_WindowShapeMode mode, GUX_Surface *shape, Uint8 *bitmap, Uint8 ppb)
{
    if (!ppb) {
        return;
    }
    MaskLock lock(shape);
    const MaskReader mask{ shape, mode };
    const size_t bytes_per_row = ((size_t)shape->w + ppb - 1) / ppb;
    for (int y = 0; y < shape->h; ++y) {
        Uint8 *row = bitmap + (size_t)y * bytes_per_row;
        for (int x = 0; x < shape->w; ++x) {
            if (mask.Opaque(x, y)) {
                row[x / ppb] |= (Uint8)(1u << (x % ppb));
            }
        }
    }
}

GUX_Window *GUX_CreateShapedWindow(const char *title, unsigned int x, unsigned int y, unsigned int w, unsigned int h, Uint32 flags)
{
    flags &= ~(Uint32)(GUX_WINDOW_FULLSCREEN | GUX_WINDOW_RESIZABLE);
    flags |= GUX_WINDOW_BORDERLESS;
    GUX_Window *window = GUX_CreateWindow(title, kParked, kParked, (int)w, (int)h, flags);
    if (!window) {
        return nullptr;
    }
    GUX_VideoDevice *device = GUX_GetVideoDevice();
    if (!device->shape_driver.CreateShaper || !device->shape_driver.CreateShaper(window)) {
        GUX_DestroyWindow(window);
        return nullptr;
    }
    GUX_WindowShaper *shaper = window->shaper;
    shaper->userx = x;
    shaper->usery = y;
    shaper->mode.mode = ShapeModeDefault;
    shaper->mode.parameters.binarizationCutoff = 1;
    shaper->hasshape = GUX_FALSE;
    return window;
}

GUX_bool GUX_IsShapedWindow(const GUX_Window *window)
{
    return (window && window->shaper) ? GUX_TRUE : GUX_FALSE;
}

int GUX_SetWindowShape(GUX_Window *window, GUX_Surface *shape, GUX_WindowShapeMode *shape_mode)
{
    if (!window || !window->shaper) {
        return GUX_NONSHAPEABLE_WINDOW;
    }
    if (!shape) {
        return GUX_INVALID_SHAPE_ARGUMENT;
    }
    GUX_WindowShaper *shaper = window->shaper;
    if (shape_mode) {
        shaper->mode = *shape_mode;
    }
    GUX_VideoDevice *device = GUX_GetVideoDevice();
    const int result = (device && device->shape_driver.SetWindowShape)
                           ? device->shape_driver.SetWindowShape(shaper, shape, shape_mode)
                           : GUX_Unsupported();
    shaper->hasshape = GUX_TRUE;
    /* The asked-for position is pending while the window waits off-screen; a position of
       0 on either axis is as valid as any other. */
    const bool parked = window->x == kParked && window->y == kParked;
    if (shaper->userx != 0 || shaper->usery != 0 || parked) {
        GUX_SetWindowPosition(window, (int)shaper->userx, (int)shaper->usery);
        shaper->userx = 0;
        shaper->usery = 0;
    }
    return result;
}

int GUX_GetShapedWindowMode(GUX_Window *window, GUX_WindowShapeMode *shape_mode)
{
    if (!window || !window->shaper) {
        return GUX_NONSHAPEABLE_WINDOW;
    }
    if (!shape_mode) {
        return window->shaper->hasshape ? 0 : GUX_WINDOW_LACKS_SHAPE;
    }
    *shape_mode = window->shaper->mode;
    return 0;
}

void GUX_DestroyShaper(GUX_Window *window)
{
    GUX_WindowShaper *shaper = window->shaper;
    if (!shaper) {
        return;
    }
    auto *data = static_cast<GUX_ShapeData *>(shaper->driverdata);
    if (data) {
        GUX_FreeShapeTree(&data->mask_tree);
        GUX_free(data);
    }
    GUX_free(shaper);
    window->shaper = nullptr;
}
