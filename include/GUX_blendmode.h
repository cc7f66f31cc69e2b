/* GUX_blendmode.h: blend modes for surfaces, textures and drawing, and custom modes. */
#ifndef GUX_blendmode_h_
#define GUX_blendmode_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Besides the named modes, a value may be a custom mode from GUX_ComposeCustomBlendMode:
   (dstAlphaFactor << 24) | (srcAlphaFactor << 20) | (alphaOperation << 16) |
   (dstColorFactor << 8) | (srcColorFactor << 4) | colorOperation. */
typedef enum
{
    /* dst = src */
    GUX_BLENDMODE_NONE = 0x00000000,
    /* dst colour = src colour * src alpha + dst colour * (1 - src alpha),
       dst alpha = src alpha + dst alpha * (1 - src alpha) */
    GUX_BLENDMODE_BLEND = 0x00000001,
    /* dst colour = src colour * src alpha + dst colour, dst alpha kept */
    GUX_BLENDMODE_ADD = 0x00000002,
    /* dst colour = src colour * dst colour, dst alpha kept */
    GUX_BLENDMODE_MOD = 0x00000004,
    GUX_BLENDMODE_INVALID = 0x7FFFFFFF
} GUX_BlendMode;

typedef enum
{
    GUX_BLENDOPERATION_ADD = 0x1,
    /* src - dst */
    GUX_BLENDOPERATION_SUBTRACT = 0x2,
    /* dst - src */
    GUX_BLENDOPERATION_REV_SUBTRACT = 0x3,
    GUX_BLENDOPERATION_MINIMUM = 0x4,
    GUX_BLENDOPERATION_MAXIMUM = 0x5
} GUX_BlendOperation;

typedef enum
{
    GUX_BLENDFACTOR_ZERO = 0x1,
    GUX_BLENDFACTOR_ONE = 0x2,
    GUX_BLENDFACTOR_SRC_COLOR = 0x3,
    GUX_BLENDFACTOR_ONE_MINUS_SRC_COLOR = 0x4,
    GUX_BLENDFACTOR_SRC_ALPHA = 0x5,
    GUX_BLENDFACTOR_ONE_MINUS_SRC_ALPHA = 0x6,
    GUX_BLENDFACTOR_DST_COLOR = 0x7,
    GUX_BLENDFACTOR_ONE_MINUS_DST_COLOR = 0x8,
    GUX_BLENDFACTOR_DST_ALPHA = 0x9,
    GUX_BLENDFACTOR_ONE_MINUS_DST_ALPHA = 0xA
} GUX_BlendFactor;

/* Combinations equal to one of the named modes return that mode's value. Surfaces accept
   only the named modes; renderers accept custom modes as far as their back end can. */
extern GUX_DECLSPEC GUX_BlendMode GUXCALL GUX_ComposeCustomBlendMode(GUX_BlendFactor srcColorFactor, GUX_BlendFactor dstColorFactor, GUX_BlendOperation colorOperation, GUX_BlendFactor srcAlphaFactor, GUX_BlendFactor dstAlphaFactor, GUX_BlendOperation alphaOperation);

#ifdef __cplusplus
}
#endif

#endif /* GUX_blendmode_h_ */
