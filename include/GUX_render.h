/* GUX_render.h: the 2D renderer: drawing into a window, a surface or a target texture, and textures. */
#ifndef GUX_render_h_
#define GUX_render_h_

#include "GUX_stdinc.h"
#include "GUX_rect.h"
#include "GUX_video.h"
#include "GUX_pixels.h"
#include "GUX_surface.h"
#include "GUX_blendmode.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum
{
    GUX_RENDERER_SOFTWARE = 0x00000001,
    GUX_RENDERER_ACCELERATED = 0x00000002,
    GUX_RENDERER_PRESENTVSYNC = 0x00000004,
    GUX_RENDERER_TARGETTEXTURE = 0x00000008
} GUX_RendererFlags;

typedef struct GUX_RendererInfo
{
    const char *name;           /* static string owned by the back end */
    Uint32 flags;               /* GUX_RendererFlags bits */
    Uint32 num_texture_formats;
    Uint32 texture_formats[16];
    int max_texture_width;      /* 0 means unlimited */
    int max_texture_height;     /* 0 means unlimited */
} GUX_RendererInfo;

typedef enum
{
    GUX_TEXTUREACCESS_STATIC = 0,
    GUX_TEXTUREACCESS_STREAMING = 1,
    GUX_TEXTUREACCESS_TARGET = 2
} GUX_TextureAccess;

typedef enum
{
    GUX_TEXTUREMODULATE_NONE = 0x00000000,
    GUX_TEXTUREMODULATE_COLOR = 0x00000001,
    GUX_TEXTUREMODULATE_ALPHA = 0x00000002
} GUX_TextureModulate;

typedef enum
{
    GUX_FLIP_NONE = 0x00000000,
    GUX_FLIP_HORIZONTAL = 0x00000001,
    GUX_FLIP_VERTICAL = 0x00000002
} GUX_RendererFlip;

typedef struct GUX_Renderer GUX_Renderer;
typedef struct GUX_Texture GUX_Texture;

/* The Direct3D 9 device is only named, so no graphics headers are needed here. */
struct IDirect3DDevice9;

/* The returned device carries an extra reference that the caller releases. */
extern GUX_DECLSPEC struct IDirect3DDevice9 * GUXCALL GUX_RenderGetD3D9Device(GUX_Renderer *renderer);
extern GUX_DECLSPEC int GUXCALL GUX_GetNumRenderDrivers(void);
extern GUX_DECLSPEC int GUXCALL GUX_GetRenderDriverInfo(int index, GUX_RendererInfo *info);
extern GUX_DECLSPEC int GUXCALL GUX_CreateWindowAndRenderer(int width, int height, Uint32 window_flags, GUX_Window **window, GUX_Renderer **renderer);
/* index -1 picks the first driver that supports flags (GUX_RendererFlags bits). */
extern GUX_DECLSPEC GUX_Renderer * GUXCALL GUX_CreateRenderer(GUX_Window *window, int index, Uint32 flags);
extern GUX_DECLSPEC GUX_Renderer * GUXCALL GUX_CreateSoftwareRenderer(GUX_Surface *surface);
extern GUX_DECLSPEC GUX_Renderer * GUXCALL GUX_GetRenderer(GUX_Window *window);
extern GUX_DECLSPEC int GUXCALL GUX_GetRendererInfo(GUX_Renderer *renderer, GUX_RendererInfo *info);
extern GUX_DECLSPEC int GUXCALL GUX_GetRendererOutputSize(GUX_Renderer *renderer, int *w, int *h);
/* format 0 means the renderer's first texture format; access is a GUX_TextureAccess value. */
extern GUX_DECLSPEC GUX_Texture * GUXCALL GUX_CreateTexture(GUX_Renderer *renderer, Uint32 format, int access, int w, int h);
extern GUX_DECLSPEC GUX_Texture * GUXCALL GUX_CreateTextureFromSurface(GUX_Renderer *renderer, GUX_Surface *surface);
extern GUX_DECLSPEC int GUXCALL GUX_QueryTexture(GUX_Texture *texture, Uint32 *format, int *access, int *w, int *h);
extern GUX_DECLSPEC int GUXCALL GUX_SetTextureColorMod(GUX_Texture *texture, Uint8 r, Uint8 g, Uint8 b);
extern GUX_DECLSPEC int GUXCALL GUX_GetTextureColorMod(GUX_Texture *texture, Uint8 *r, Uint8 *g, Uint8 *b);
extern GUX_DECLSPEC int GUXCALL GUX_SetTextureAlphaMod(GUX_Texture *texture, Uint8 alpha);
extern GUX_DECLSPEC int GUXCALL GUX_GetTextureAlphaMod(GUX_Texture *texture, Uint8 *alpha);
extern GUX_DECLSPEC int GUXCALL GUX_SetTextureBlendMode(GUX_Texture *texture, GUX_BlendMode blendMode);
extern GUX_DECLSPEC int GUXCALL GUX_GetTextureBlendMode(GUX_Texture *texture, GUX_BlendMode *blendMode);
/* rect NULL means the whole texture; pitch is in bytes. */
extern GUX_DECLSPEC int GUXCALL GUX_UpdateTexture(GUX_Texture *texture, const GUX_Rect *rect, const void *pixels, int pitch);
/* Only for YV12 and IYUV textures: the three planes come separately. */
extern GUX_DECLSPEC int GUXCALL GUX_UpdateYUVTexture(GUX_Texture *texture, const GUX_Rect *rect, const Uint8 *Yplane, int Ypitch, const Uint8 *Uplane, int Upitch, const Uint8 *Vplane, int Vpitch);
/* Streaming textures only; the pointer stays valid until GUX_UnlockTexture. */
extern GUX_DECLSPEC int GUXCALL GUX_LockTexture(GUX_Texture *texture, const GUX_Rect *rect, void **pixels, int *pitch);
extern GUX_DECLSPEC void GUXCALL GUX_UnlockTexture(GUX_Texture *texture);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_RenderTargetSupported(GUX_Renderer *renderer);
/* texture NULL selects the window (or surface) again. */
extern GUX_DECLSPEC int GUXCALL GUX_SetRenderTarget(GUX_Renderer *renderer, GUX_Texture *texture);
extern GUX_DECLSPEC GUX_Texture * GUXCALL GUX_GetRenderTarget(GUX_Renderer *renderer);
/* A width or height of 0 turns logical sizing off. */
extern GUX_DECLSPEC int GUXCALL GUX_RenderSetLogicalSize(GUX_Renderer *renderer, int w, int h);
extern GUX_DECLSPEC void GUXCALL GUX_RenderGetLogicalSize(GUX_Renderer *renderer, int *w, int *h);
/* Viewport and clip rectangles are in logical (pre-scale) units; NULL means the whole output (viewport) or no clipping. */
extern GUX_DECLSPEC int GUXCALL GUX_RenderSetViewport(GUX_Renderer *renderer, const GUX_Rect *rect);
extern GUX_DECLSPEC void GUXCALL GUX_RenderGetViewport(GUX_Renderer *renderer, GUX_Rect *rect);
extern GUX_DECLSPEC int GUXCALL GUX_RenderSetClipRect(GUX_Renderer *renderer, const GUX_Rect *rect);
extern GUX_DECLSPEC void GUXCALL GUX_RenderGetClipRect(GUX_Renderer *renderer, GUX_Rect *rect);
extern GUX_DECLSPEC int GUXCALL GUX_RenderSetScale(GUX_Renderer *renderer, float scaleX, float scaleY);
extern GUX_DECLSPEC void GUXCALL GUX_RenderGetScale(GUX_Renderer *renderer, float *scaleX, float *scaleY);
extern GUX_DECLSPEC int GUXCALL GUX_SetRenderDrawColor(GUX_Renderer *renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
extern GUX_DECLSPEC int GUXCALL GUX_GetRenderDrawColor(GUX_Renderer *renderer, Uint8 *r, Uint8 *g, Uint8 *b, Uint8 *a);
extern GUX_DECLSPEC int GUXCALL GUX_SetRenderDrawBlendMode(GUX_Renderer *renderer, GUX_BlendMode blendMode);
extern GUX_DECLSPEC int GUXCALL GUX_GetRenderDrawBlendMode(GUX_Renderer *renderer, GUX_BlendMode *blendMode);
/* Fills the whole target, ignoring viewport and clip rectangle. */
extern GUX_DECLSPEC int GUXCALL GUX_RenderClear(GUX_Renderer *renderer);
extern GUX_DECLSPEC int GUXCALL GUX_RenderDrawPoint(GUX_Renderer *renderer, int x, int y);
extern GUX_DECLSPEC int GUXCALL GUX_RenderDrawPoints(GUX_Renderer *renderer, const GUX_Point *points, int count);
extern GUX_DECLSPEC int GUXCALL GUX_RenderDrawLine(GUX_Renderer *renderer, int x1, int y1, int x2, int y2);
extern GUX_DECLSPEC int GUXCALL GUX_RenderDrawLines(GUX_Renderer *renderer, const GUX_Point *points, int count);
/* rect NULL means the whole viewport. */
extern GUX_DECLSPEC int GUXCALL GUX_RenderDrawRect(GUX_Renderer *renderer, const GUX_Rect *rect);
extern GUX_DECLSPEC int GUXCALL GUX_RenderDrawRects(GUX_Renderer *renderer, const GUX_Rect *rects, int count);
extern GUX_DECLSPEC int GUXCALL GUX_RenderFillRect(GUX_Renderer *renderer, const GUX_Rect *rect);
extern GUX_DECLSPEC int GUXCALL GUX_RenderFillRects(GUX_Renderer *renderer, const GUX_Rect *rects, int count);
/* srcrect NULL means the whole texture, dstrect NULL the whole viewport. */
extern GUX_DECLSPEC int GUXCALL GUX_RenderCopy(GUX_Renderer *renderer, GUX_Texture *texture, const GUX_Rect *srcrect, const GUX_Rect *dstrect);
/* angle in degrees, clockwise; center relative to dstrect, NULL meaning its middle. */
extern GUX_DECLSPEC int GUXCALL GUX_RenderCopyEx(GUX_Renderer *renderer, GUX_Texture *texture, const GUX_Rect *srcrect, const GUX_Rect *dstrect, double angle, const GUX_Point *center, GUX_RendererFlip flip);
/* rect in output pixels, clipped to the viewport; format 0 means the window's pixel format. */
extern GUX_DECLSPEC int GUXCALL GUX_RenderReadPixels(GUX_Renderer *renderer, const GUX_Rect *rect, Uint32 format, void *pixels, int pitch);
extern GUX_DECLSPEC void GUXCALL GUX_RenderPresent(GUX_Renderer *renderer);
extern GUX_DECLSPEC void GUXCALL GUX_DestroyTexture(GUX_Texture *texture);
/* Also destroys every texture the renderer still owns. */
extern GUX_DECLSPEC void GUXCALL GUX_DestroyRenderer(GUX_Renderer *renderer);
/* texw and texh receive the texture's extent in the bound GL texture's coordinates. */
extern GUX_DECLSPEC int GUXCALL GUX_GL_BindTexture(GUX_Texture *texture, float *texw, float *texh);
extern GUX_DECLSPEC int GUXCALL GUX_GL_UnbindTexture(GUX_Texture *texture);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_RenderIsClipEnabled(GUX_Renderer *renderer);
extern GUX_DECLSPEC int GUXCALL GUX_RenderSetIntegerScale(GUX_Renderer *renderer, GUX_bool enable);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_RenderGetIntegerScale(GUX_Renderer *renderer);
/* NULL for back ends without Metal, which is every back end of this build. */
extern GUX_DECLSPEC void * GUXCALL GUX_RenderGetMetalLayer(GUX_Renderer *renderer);
extern GUX_DECLSPEC void * GUXCALL GUX_RenderGetMetalCommandEncoder(GUX_Renderer *renderer);

#ifdef __cplusplus
}
#endif

#endif /* GUX_render_h_ */
