/* GUX_shape.h: borderless windows whose visible area follows the opaque pixels of a mask. */
#ifndef GUX_shape_h_
#define GUX_shape_h_

#include "GUX_stdinc.h"
#include "GUX_pixels.h"
#include "GUX_rect.h"
#include "GUX_surface.h"
#include "GUX_video.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Results of the shape functions. */
#define GUX_NONSHAPEABLE_WINDOW -1
#define GUX_INVALID_SHAPE_ARGUMENT -2
#define GUX_WINDOW_LACKS_SHAPE -3

typedef enum
{
    ShapeModeDefault,              /* opaque where alpha is not 0 */
    ShapeModeBinarizeAlpha,        /* opaque where alpha >= binarizationCutoff */
    ShapeModeReverseBinarizeAlpha, /* opaque where alpha <= binarizationCutoff */
    ShapeModeColorKey              /* opaque where red, green or blue differs from colorKey */
} WindowShapeMode;

typedef union
{
    Uint8 binarizationCutoff;
    GUX_Color colorKey;
} GUX_WindowShapeParams;

typedef struct GUX_WindowShapeMode
{
    WindowShapeMode mode;
    GUX_WindowShapeParams parameters;
} GUX_WindowShapeMode;

/* The window stays off-screen until its first shape is set; it then moves to (x, y).
   GUX_WINDOW_FULLSCREEN and GUX_WINDOW_RESIZABLE are ignored, GUX_WINDOW_BORDERLESS is
   always added. */
extern GUX_DECLSPEC GUX_Window *GUXCALL GUX_CreateShapedWindow(const char *title, unsigned int x, unsigned int y, unsigned int w, unsigned int h, Uint32 flags);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_IsShapedWindow(const GUX_Window *window);
/* shape must have the window's size and, unless the mode is ShapeModeColorKey, an alpha
   channel. A null shape_mode keeps the stored one. */
extern GUX_DECLSPEC int GUXCALL GUX_SetWindowShape(GUX_Window *window, GUX_Surface *shape, GUX_WindowShapeMode *shape_mode);
/* With shape_mode null, only reports whether a shape has been set. */
extern GUX_DECLSPEC int GUXCALL GUX_GetShapedWindowMode(GUX_Window *window, GUX_WindowShapeMode *shape_mode);

#ifdef __cplusplus
}
#endif

#endif /* GUX_shape_h_ */
