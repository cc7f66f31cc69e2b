/* GUX_sysrender.h: the renderer and texture records, the back-end operation table and the helpers back ends share. */
#ifndef GUX_sysrender_h_
#define GUX_sysrender_h_

#include "GUX_internal.h"

struct GUX_SW_YUVTexture;

/* Back ends get GUX_FPoint and GUX_FRect coordinates, already multiplied by the scale. */

struct GUX_Texture
{
    const void *magic; /* &texture_magic while valid */
    Uint32 format;
    int access;
    int w;
    int h;
    int modMode; /* GUX_TEXTUREMODULATE_* bits */
    GUX_BlendMode blendMode;
    int scaleMode; /* 0 nearest, 1 linear, 2 best */
    Uint8 r, g, b, a;

    GUX_Renderer *renderer;

    /* Stand-ins for formats or access the back end lacks. */
    GUX_Texture *native;
    GUX_SW_YUVTexture *yuv;
    void *pixels; /* staging buffer of an emulated streaming texture */
    int pitch;
    GUX_Rect locked_rect;

    void *driverdata;

    /* A texture always sits directly before its native texture. */
    GUX_Texture *prev;
    GUX_Texture *next;
};

struct GUX_Renderer
{
    const void *magic; /* &renderer_magic while valid */

    void (*WindowEvent)(GUX_Renderer *renderer, const GUX_WindowEvent *event);
    int (*GetOutputSize)(GUX_Renderer *renderer, int *w, int *h);
    GUX_bool (*SupportsBlendMode)(GUX_Renderer *renderer, GUX_BlendMode blendMode);
    int (*CreateTexture)(GUX_Renderer *renderer, GUX_Texture *texture);
    int (*SetTextureColorMod)(GUX_Renderer *renderer, GUX_Texture *texture);
    int (*SetTextureAlphaMod)(GUX_Renderer *renderer, GUX_Texture *texture);
    int (*SetTextureBlendMode)(GUX_Renderer *renderer, GUX_Texture *texture);
    int (*UpdateTexture)(GUX_Renderer *renderer, GUX_Texture *texture, const GUX_Rect *rect, const void *pixels, int pitch);
    int (*UpdateTextureYUV)(GUX_Renderer *renderer, GUX_Texture *texture, const GUX_Rect *rect, const Uint8 *Yplane, int Ypitch,
                            const Uint8 *Uplane, int Upitch, const Uint8 *Vplane, int Vpitch);
    int (*LockTexture)(GUX_Renderer *renderer, GUX_Texture *texture, const GUX_Rect *rect, void **pixels, int *pitch);
    void (*UnlockTexture)(GUX_Renderer *renderer, GUX_Texture *texture);
    int (*SetRenderTarget)(GUX_Renderer *renderer, GUX_Texture *texture);
    int (*UpdateViewport)(GUX_Renderer *renderer);
    int (*UpdateClipRect)(GUX_Renderer *renderer);
    int (*RenderClear)(GUX_Renderer *renderer);
    int (*RenderDrawPoints)(GUX_Renderer *renderer, const GUX_FPoint *points, int count);
    int (*RenderDrawLines)(GUX_Renderer *renderer, const GUX_FPoint *points, int count);
    int (*RenderFillRects)(GUX_Renderer *renderer, const GUX_FRect *rects, int count);
    int (*RenderCopy)(GUX_Renderer *renderer, GUX_Texture *texture, const GUX_Rect *srcrect, const GUX_FRect *dstrect);
    int (*RenderCopyEx)(GUX_Renderer *renderer, GUX_Texture *texture, const GUX_Rect *srcrect, const GUX_FRect *dstrect,
                        double angle, const GUX_FPoint *center, GUX_RendererFlip flip);
    int (*RenderReadPixels)(GUX_Renderer *renderer, const GUX_Rect *rect, Uint32 format, void *pixels, int pitch);
    void (*RenderPresent)(GUX_Renderer *renderer);
    void (*DestroyTexture)(GUX_Renderer *renderer, GUX_Texture *texture);
    void (*DestroyRenderer)(GUX_Renderer *renderer);
    int (*GL_BindTexture)(GUX_Renderer *renderer, GUX_Texture *texture, float *texw, float *texh);
    int (*GL_UnbindTexture)(GUX_Renderer *renderer, GUX_Texture *texture);
    void *(*GetMetalLayer)(GUX_Renderer *renderer);
    void *(*GetMetalCommandEncoder)(GUX_Renderer *renderer);

    GUX_RendererInfo info;

    GUX_Window *window; /* null for a renderer drawing into a caller's surface */
    GUX_bool hidden;    /* drawing is skipped while the window is hidden or minimized */

    int logical_w, logical_h;
    int logical_w_backup, logical_h_backup;
    GUX_bool integer_scale;

    /* In output pixels. The backups hold the window's values while a target texture is selected. */
    GUX_Rect viewport, viewport_backup;
    GUX_Rect clip_rect, clip_rect_backup;
    GUX_bool clipping_enabled, clipping_enabled_backup;

    GUX_FPoint scale, scale_backup;
    GUX_FPoint dpi_scale; /* window size over output size */

    GUX_Texture *textures;
    GUX_Texture *target;
    GUX_mutex *target_mutex; /* orders target switches against the event watch */

    Uint8 r, g, b, a;
    GUX_BlendMode blendMode;

    void *driverdata;
};

struct GUX_RenderDriver
{
    GUX_Renderer *(*CreateRenderer)(GUX_Window *window, Uint32 flags);
    GUX_RendererInfo info;
};

extern const GUX_RenderDriver SW_RenderDriver;
GUX_Renderer *SW_CreateRendererForSurface(GUX_Surface *surface);

/* The factors and operations a blend mode stands for, for back ends that program them. */
GUX_BlendFactor GUX_GetBlendModeSrcColorFactor(GUX_BlendMode blendMode);
GUX_BlendFactor GUX_GetBlendModeDstColorFactor(GUX_BlendMode blendMode);
GUX_BlendOperation GUX_GetBlendModeColorOperation(GUX_BlendMode blendMode);
GUX_BlendFactor GUX_GetBlendModeSrcAlphaFactor(GUX_BlendMode blendMode);
GUX_BlendFactor GUX_GetBlendModeDstAlphaFactor(GUX_BlendMode blendMode);
GUX_BlendOperation GUX_GetBlendModeAlphaOperation(GUX_BlendMode blendMode);

#endif /* GUX_sysrender_h_ */
