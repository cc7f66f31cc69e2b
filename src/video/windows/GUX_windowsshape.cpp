/* GUX_windowsshape.cpp: the Windows driver's shaped windows: the mask's opaque rectangles become the window's region. */
#include "GUX_internal.h"
#include "video/windows/GUX_windowsshape.h"
#include "video/windows/GUX_windowswindow.h"

namespace {

constexpr int kParked = -1000;

/* Adds each opaque leaf to the region being built; the first leaf's region is the
   accumulator. Each rectangle reaches one pixel past the leaf on the right and bottom. */
void CombineRectRegions(GUX_ShapeTree *node, void *closure)
{
    if (node->kind != OpaqueShape) {
        return;
    }
    HRGN *mask_region = static_cast<HRGN *>(closure);
    const GUX_Rect &r = node->data.shape;
    HRGN temp = CreateRectRgn(r.x, r.y, r.x + r.w + 1, r.y + r.h + 1);
    if (!temp) {
        return;
    }
    if (*mask_region) {
        CombineRgn(*mask_region, *mask_region, temp, RGN_OR);
        DeleteObject(temp);
    } else {
        *mask_region = temp;
    }
}

} // namespace

GUX_WindowShaper *WIN_CreateShaper(GUX_Window *window)
{
    auto *shaper = static_cast<GUX_WindowShaper *>(GUX_calloc(1, sizeof(GUX_WindowShaper)));
    if (!shaper) {
        return nullptr;
    }
    auto *data = static_cast<GUX_ShapeData *>(GUX_calloc(1, sizeof(GUX_ShapeData)));
    if (!data) {
        GUX_free(shaper);
        return nullptr;
    }
    shaper->window = window;
    shaper->userx = 0;
    shaper->usery = 0;
    shaper->mode.mode = ShapeModeDefault;
    shaper->mode.parameters.binarizationCutoff = 1;
    shaper->hasshape = GUX_FALSE;
    shaper->driverdata = data;
    window->shaper = shaper;
    return shaper;
}

int WIN_SetWindowShape(GUX_WindowShaper *shaper, GUX_Surface *shape, GUX_WindowShapeMode *shape_mode)
{
    if (!shaper || !shape || !shaper->driverdata) {
        return GUX_INVALID_SHAPE_ARGUMENT;
    }
    const GUX_WindowShapeMode mode = shape_mode ? *shape_mode : shaper->mode;
    if ((shape->format->Amask == 0 && mode.mode != ShapeModeColorKey) || shape->w != shaper->window->w ||
        shape->h != shaper->window->h) {
        return GUX_INVALID_SHAPE_ARGUMENT;
    }

    auto *data = static_cast<GUX_ShapeData *>(shaper->driverdata);
    GUX_FreeShapeTree(&data->mask_tree);
    data->mask_tree = GUX_CalculateShapeTree(mode, shape);
    if (!data->mask_tree) {
        return -1; /* out of memory: the window keeps its old region */
    }

    HRGN mask_region = nullptr;
    GUX_TraverseShapeTree(data->mask_tree, CombineRectRegions, &mask_region);
    /* The system owns the region from here on; a null region shows the whole window. */
    HWND hwnd = static_cast<GUX_WindowData *>(shaper->window->driverdata)->hwnd;
    SetWindowRgn(hwnd, mask_region, TRUE);
    return 0;
}

int WIN_ResizeWindowShape(GUX_Window *window)
{
    if (!window || !window->shaper || !window->shaper->driverdata) {
        return -1;
    }
    GUX_WindowShaper *shaper = window->shaper;
    auto *data = static_cast<GUX_ShapeData *>(shaper->driverdata);
    GUX_FreeShapeTree(&data->mask_tree);
    if (shaper->hasshape) {
        /* Hidden until the next shape puts it back where it was; once parked, the place to
           go back to is already remembered. */
        if (window->x != kParked || window->y != kParked) {
            shaper->userx = (Uint32)window->x;
            shaper->usery = (Uint32)window->y;
        }
        GUX_SetWindowPosition(window, kParked, kParked);
    }
    return 0;
}
