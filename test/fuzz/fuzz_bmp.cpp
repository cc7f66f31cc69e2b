/* fuzz_bmp.cpp: GUX_LoadBMP_RW on arbitrary bytes from memory; whatever loads is blitted,
   converted, saved and loaded again, and the reloaded image must match what was saved. */
#include "GUX.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok) {
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    GUX_Surface *s = GUX_LoadBMP_RW(GUX_RWFromConstMem(data, (int)size), 1);
    if (!s) {
        return 0;
    }
    /* Keep the work per input small. */
    if ((int64_t)s->w * s->h > (1 << 20)) {
        GUX_FreeSurface(s);
        return 0;
    }
    GUX_Surface *canvas = GUX_CreateRGBSurfaceWithFormat(0, 64, 64, 32, GUX_PIXELFORMAT_ARGB8888);
    GUX_Rect at = { -3, -3, 0, 0 };
    GUX_BlitSurface(s, nullptr, canvas, &at);
    GUX_Rect big = { 0, 0, 64, 64 };
    GUX_BlitScaled(s, nullptr, canvas, &big);

    GUX_Surface *conv = GUX_ConvertSurfaceFormat(s, GUX_PIXELFORMAT_ARGB8888, 0);
    GUX_Surface *save_from = conv ? conv : s;
    std::vector<uint8_t> out((size_t)save_from->h * (size_t)(save_from->w * 4 + 4) + 2048);
    GUX_RWops *rw = GUX_RWFromMem(out.data(), (int)out.size());
    if (GUX_SaveBMP_RW(save_from, rw, 0) == 0) {
        const Sint64 written = rw->seek(rw, 0, GUX_SEEK_FROM_CURRENT);
        GUX_Surface *again = GUX_LoadBMP_RW(GUX_RWFromConstMem(out.data(), (int)written), 1);
        Check(again != nullptr);
        Check(again->w == save_from->w && again->h == save_from->h);
        if (save_from == conv) {
            for (int y = 0; y < conv->h; ++y) {
                const uint8_t *a = (const uint8_t *)conv->pixels + y * conv->pitch;
                const uint8_t *b = (const uint8_t *)again->pixels + y * again->pitch;
                /* A fully transparent image comes back opaque (the file looks alpha-less). */
                for (int x = 0; x < conv->w * 4; ++x) {
                    Check(a[x] == b[x] || (x % 4 == 3 && b[x] == 255));
                }
            }
        }
        GUX_FreeSurface(again);
    }
    rw->close(rw);
    GUX_FreeSurface(conv);
    GUX_FreeSurface(canvas);
    GUX_FreeSurface(s);
    return 0;
}
