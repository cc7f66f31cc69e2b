/* fuzz_blit.cpp: blits, scaled blits and stretches between small surfaces with rectangles,
   formats and settings chosen by the input; the sanitizers catch any access outside the
   surfaces, and the rectangle written back must lie inside the destination's clip. */
#include "GUX.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const Uint32 kFormats[] = {
    GUX_PIXELFORMAT_INDEX8,   GUX_PIXELFORMAT_RGB332,   GUX_PIXELFORMAT_RGB565,   GUX_PIXELFORMAT_ARGB1555,
    GUX_PIXELFORMAT_ARGB4444, GUX_PIXELFORMAT_RGB24,    GUX_PIXELFORMAT_BGR24,    GUX_PIXELFORMAT_RGB888,
    GUX_PIXELFORMAT_BGR888,   GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_RGBA8888, GUX_PIXELFORMAT_ABGR8888,
    GUX_PIXELFORMAT_BGRA8888, GUX_PIXELFORMAT_ARGB2101010, GUX_PIXELFORMAT_INDEX1MSB, GUX_PIXELFORMAT_INDEX4LSB,
};

struct Input {
    const uint8_t *data;
    size_t size;
    // Returns zeros once the input runs out, so decoding can always finish whatever the input's
    // length.
    uint8_t Byte()
    {
        if (!size) {
            return 0;
        }
        --size;
        return *data++;
    }
    // Takes a selector and a value byte. Two of the eight selector cases give coordinates within
    // 127 of the int limits, the rest -128 to 127. The mask keeps the offset in 0 to 127, so
    // neither sum can overflow: value -1 with selector 0 gives INT32_MIN + 127.
    int Coord()
    {
        const uint8_t sel = Byte();
        const int v = (int)(int8_t)Byte();
        switch (sel & 7) {
        case 0:
            return INT32_MIN + (v & 0x7F);
        case 1:
            return INT32_MAX - (v & 0x7F);
        default:
            return v;
        }
    }
};

void Check(bool ok)
{
    if (!ok) {
        abort();
    }
}

GUX_Surface *Make(Input &in)
{
    const Uint32 format = kFormats[in.Byte() % (sizeof(kFormats) / sizeof(kFormats[0]))];
    // Sides run from 0 to 47, so empty surfaces occur as well.
    const int w = in.Byte() % 48, h = in.Byte() % 48;
    GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, w, h, 0, format);
    if (s && s->pixels) {
        // Covers the full pitch, row padding included, with a fixed pattern (7, 138, 13, ...), so
        // the same input always blits the same pixels.
        for (int i = 0; i < s->pitch * s->h; ++i) {
            ((Uint8 *)s->pixels)[i] = (Uint8)(i * 131 + 7);
        }
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in{ data, size };
    GUX_Surface *src = Make(in);
    GUX_Surface *dst = Make(in);
    if (!src || !dst) {
        GUX_FreeSurface(src);
        GUX_FreeSurface(dst);
        return 0;
    }
    // The low two bits pick the blend mode and the higher ones switch on options: 37 = 32 + 4 + 1
    // means blend, colour mod and a clip. Only enabled options consume further bytes, so this byte
    // also shifts how the rest is decoded.
    const uint8_t settings = in.Byte();
    static const GUX_BlendMode blends[] = { GUX_BLENDMODE_NONE, GUX_BLENDMODE_BLEND, GUX_BLENDMODE_ADD, GUX_BLENDMODE_MOD };
    GUX_SetSurfaceBlendMode(src, blends[settings & 3]);
    if (settings & 4) {
        GUX_SetSurfaceColorMod(src, in.Byte(), in.Byte(), in.Byte());
    }
    if (settings & 8) {
        GUX_SetSurfaceAlphaMod(src, in.Byte());
    }
    if (settings & 16) {
        GUX_SetColorKey(src, 1, in.Byte());
    }
    if (settings & 32) {
        GUX_Rect clip = { in.Coord(), in.Coord(), in.Coord(), in.Coord() };
        GUX_SetClipRect(dst, &clip);
    }

    // The destination keeps its pixels between rounds, so later blits work on earlier results.
    for (int round = 0; round < 4 && in.size; ++round) {
        GUX_Rect sr = { in.Coord(), in.Coord(), in.Coord(), in.Coord() };
        GUX_Rect dr = { in.Coord(), in.Coord(), in.Coord(), in.Coord() };
        const uint8_t op = in.Byte();
        const GUX_Rect *srp = (op & 8) ? nullptr : &sr;
        GUX_Rect *drp = (op & 16) ? nullptr : &dr;
        switch (op & 3) {
        case 0:
            GUX_UpperBlit(src, srp, dst, drp);
            break;
        case 1:
            GUX_UpperBlitScaled(src, srp, dst, drp);
            break;
        case 2:
            GUX_SoftStretch(src, srp, dst, drp);
            // Clearing drp skips the clip check below, which is applied only to the plain and
            // scaled blits from src.
            drp = nullptr;
            break;
        default:
            GUX_UpperBlit(dst, srp, dst, drp);  // self-blit
            drp = nullptr;
            break;
        }
        // An empty result covers no pixels, so its position is not checked.
        if (drp && drp->w > 0 && drp->h > 0) {
            const GUX_Rect &c = dst->clip_rect;
            // The far edges are summed in 64 bits because x + w could overflow an int.
            Check(drp->x >= c.x && drp->y >= c.y && (int64_t)drp->x + drp->w <= (int64_t)c.x + c.w &&
                  (int64_t)drp->y + drp->h <= (int64_t)c.y + c.h);
        }
    }
    GUX_FillRect(dst, nullptr, 0x12345678);
    GUX_FreeSurface(src);
    GUX_FreeSurface(dst);
    return 0;
}
