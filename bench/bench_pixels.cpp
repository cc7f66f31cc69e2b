// bench_pixels.cpp: fills, copies, conversions, blending, stretching and BMP loading, each beside its peer (memset/memcpy, pixman, stb_image).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "GUX.h"

// The peers are optional: each part builds when its headers are present (the pixman part
// also needs the program linked with pixman-1).
#if __has_include(<pixman.h>)
#include <pixman.h>
// Set only when the header was found; the pixman benchmarks further down are compiled under this
// macro, and without it the rest still builds.
#define HAVE_PIXMAN 1
#endif
#if __has_include(<stb/stb_image.h>)
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb/stb_image.h>
// STB_IMAGE_IMPLEMENTATION above makes the header emit its function bodies here, so no separate
// library is needed for this peer.
#define HAVE_STB 1
#endif

namespace {

struct Size {
    int w, h;
};
// At 4 bytes a pixel these are 256 KiB and about 33 MB, which separates work that can stay in
// cache from work bound by main memory.
constexpr Size kSizes[] = { { 256, 256 }, { 3840, 2160 } };

// Passed to Apply: registers one run per size, with the width as range(0) and the height as
// range(1), the order in which the benchmarks read them.
void Sizes(benchmark::internal::Benchmark *b)
{
    for (const Size &s : kSizes) {
        b->Args({ s.w, s.h });
    }
}

// Fills whole rows, padding included, with repeatable pseudo-random bytes, which also touches the
// memory before timing starts. The top byte of the generator is used because the low bits of such
// a generator repeat after short periods. Alpha bytes are random too. The caller owns the surface
// and must free it.
GUX_Surface *Surface(Uint32 format, int w, int h, Uint32 seed)
{
    GUX_Surface *s = GUX_CreateRGBSurfaceWithFormat(0, w, h, 0, format);
    Uint8 *p = (Uint8 *)s->pixels;
    for (size_t i = 0; i < (size_t)s->pitch * s->h; ++i) {
        seed = seed * 1664525u + 1013904223u;
        p[i] = (Uint8)(seed >> 24);
    }
    return s;
}

void SetPixels(benchmark::State &state, int w, int h)
{
    // The cast keeps the product in 64 bits: the large size is 8294400 pixels, so 259 iterations
    // already exceed a 32-bit int.
    state.SetItemsProcessed(state.iterations() * (int64_t)w * h);
}

// ---- Fill ----

void BM_GUX_FillRect(benchmark::State &state)
{
    const int w = (int)state.range(0), h = (int)state.range(1);
    GUX_Surface *s = Surface(GUX_PIXELFORMAT_ARGB8888, w, h, 1);
    for (auto _ : state) {
        GUX_FillRect(s, nullptr, 0xFF336699);
        // Tells the compiler that memory may be read here, so the writes of each pass cannot be
        // dropped or merged with the next.
        benchmark::ClobberMemory();
    }
    SetPixels(state, w, h);
    GUX_FreeSurface(s);
}
BENCHMARK(BM_GUX_FillRect)->Apply(Sizes);

void BM_memset_Fill(benchmark::State &state)
{
    const int w = (int)state.range(0), h = (int)state.range(1);
    GUX_Surface *s = Surface(GUX_PIXELFORMAT_ARGB8888, w, h, 1);
    for (auto _ : state) {
        for (int y = 0; y < h; ++y) {
            // memset can repeat a single byte only, so the colour differs from the other fills,
            // but the number of bytes written is the same. Going row by row leaves any padding
            // beyond w * 4 alone.
            memset((Uint8 *)s->pixels + (size_t)y * s->pitch, 0x66, (size_t)w * 4);
        }
        benchmark::ClobberMemory();
    }
    SetPixels(state, w, h);
    GUX_FreeSurface(s);
}
BENCHMARK(BM_memset_Fill)->Apply(Sizes);

#ifdef HAVE_PIXMAN
void BM_pixman_Fill(benchmark::State &state)
{
    const int w = (int)state.range(0), h = (int)state.range(1);
    GUX_Surface *s = Surface(GUX_PIXELFORMAT_ARGB8888, w, h, 1);
    for (auto _ : state) {
        // pixman_fill takes its stride in 32-bit words, hence the division of the byte pitch by 4.
        pixman_fill((uint32_t *)s->pixels, s->pitch / 4, 32, 0, 0, w, h, 0xFF336699);
        benchmark::ClobberMemory();
    }
    SetPixels(state, w, h);
    GUX_FreeSurface(s);
}
BENCHMARK(BM_pixman_Fill)->Apply(Sizes);
#endif

// ---- Identity copy (beside memcpy) ----

void BM_memcpy_Copy(benchmark::State &state)
{
    const int w = (int)state.range(0), h = (int)state.range(1);
    GUX_Surface *src = Surface(GUX_PIXELFORMAT_ARGB8888, w, h, 1);
    GUX_Surface *dst = Surface(GUX_PIXELFORMAT_ARGB8888, w, h, 2);
    for (auto _ : state) {
        for (int y = 0; y < h; ++y) {
            // Each surface is stepped by its own pitch, so the copy stays right if the two row
            // lengths differ.
            memcpy((Uint8 *)dst->pixels + (size_t)y * dst->pitch, (Uint8 *)src->pixels + (size_t)y * src->pitch,
                   (size_t)w * 4);
        }
        benchmark::ClobberMemory();
    }
    SetPixels(state, w, h);
    GUX_FreeSurface(src);
    GUX_FreeSurface(dst);
}
BENCHMARK(BM_memcpy_Copy)->Apply(Sizes);

// ---- Conversion and blending ----

void GUXBlit(benchmark::State &state, Uint32 dst_format, GUX_BlendMode mode)
{
    const int w = (int)state.range(0), h = (int)state.range(1);
    GUX_Surface *src = Surface(GUX_PIXELFORMAT_ARGB8888, w, h, 1);
    GUX_Surface *dst = Surface(dst_format, w, h, 2);
    // Set on the source for plain copies as well, so the result does not depend on the blend mode
    // a new surface starts with.
    GUX_SetSurfaceBlendMode(src, mode);
    for (auto _ : state) {
        // The destination is not restored between iterations, so in blend mode each pass draws
        // over the result of the one before.
        GUX_BlitSurface(src, nullptr, dst, nullptr);
        benchmark::ClobberMemory();
    }
    SetPixels(state, w, h);
    GUX_FreeSurface(src);
    GUX_FreeSurface(dst);
}

// Source and destination share one format and blending is off, which makes this the counterpart of
// BM_memcpy_Copy.
void BM_GUX_BlitIdentity(benchmark::State &state) { GUXBlit(state, GUX_PIXELFORMAT_ARGB8888, GUX_BLENDMODE_NONE); }
BENCHMARK(BM_GUX_BlitIdentity)->Apply(Sizes);

void BM_GUX_ARGB8888_to_RGB888(benchmark::State &state) { GUXBlit(state, GUX_PIXELFORMAT_RGB888, GUX_BLENDMODE_NONE); }
void BM_GUX_ARGB8888_to_RGB565(benchmark::State &state) { GUXBlit(state, GUX_PIXELFORMAT_RGB565, GUX_BLENDMODE_NONE); }
void BM_GUX_ARGB8888_over_RGB888(benchmark::State &state) { GUXBlit(state, GUX_PIXELFORMAT_RGB888, GUX_BLENDMODE_BLEND); }
BENCHMARK(BM_GUX_ARGB8888_to_RGB888)->Apply(Sizes);
BENCHMARK(BM_GUX_ARGB8888_to_RGB565)->Apply(Sizes);
BENCHMARK(BM_GUX_ARGB8888_over_RGB888)->Apply(Sizes);

// ---- Colour-keyed and run-length encoded sprites ----

// Rows of 24 transparent pixels and 40 visible ones, shifted from row to row.
GUX_Surface *Sprite(Uint32 format, int w, int h, Uint32 key)
{
    GUX_Surface *s = Surface(format, w, h, 3);
    const int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < h; ++y) {
        Uint8 *row = (Uint8 *)s->pixels + (size_t)y * s->pitch;
        for (int x = 0; x < w; ++x) {
            // In row 0 the key covers x 0 to 23 and pixels 24 to 63 stay visible. In row 1 the
            // pattern sits one pixel further left, so x 63 starts the next transparent run.
            if ((x + y) % 64 < 24) {
                // Copies the first bpp bytes of the key as stored in memory. The caller passes 0,
                // so byte order does not matter, and in ARGB8888 the pixel also gets alpha 0.
                memcpy(row + (size_t)x * bpp, &key, bpp);
            } else if (format == GUX_PIXELFORMAT_ARGB8888) {
                // Byte 3 is the alpha of ARGB8888 on a little-endian machine. Only x values
                // divisible by 8 get 0x80, the others are opaque.
                row[(size_t)x * 4 + 3] = (x % 8) ? 0xFF : 0x80;  // mostly opaque, some translucent
            }
        }
    }
    return s;
}

void SpriteBlit(benchmark::State &state, Uint32 src_format, Uint32 dst_format, bool rle)
{
    const int w = (int)state.range(0), h = (int)state.range(1);
    // The key 0 given here has to match the one passed to GUX_SetColorKey below, or the gaps would
    // be drawn as ordinary pixels.
    GUX_Surface *src = Sprite(src_format, w, h, 0);
    GUX_Surface *dst = Surface(dst_format, w, h, 2);
    // Sprites with alpha get their gaps through blending and ask for run-length encoding in a
    // separate call. Formats without alpha use the colour key instead, where the encoding request
    // travels in the flag argument.
    if (src_format == GUX_PIXELFORMAT_ARGB8888) {
        GUX_SetSurfaceBlendMode(src, GUX_BLENDMODE_BLEND);
        GUX_SetSurfaceRLE(src, rle ? 1 : 0);
    } else {
        GUX_SetColorKey(src, rle ? GUX_RLEACCEL : 1, 0);
    }
    for (auto _ : state) {
        GUX_BlitSurface(src, nullptr, dst, nullptr);
        benchmark::ClobberMemory();
    }
    SetPixels(state, w, h);
    GUX_FreeSurface(src);
    GUX_FreeSurface(dst);
}

void BM_GUX_ColorKey_RGB565(benchmark::State &state) { SpriteBlit(state, GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_RGB565, false); }
void BM_GUX_ColorKey_RGB565_RLE(benchmark::State &state) { SpriteBlit(state, GUX_PIXELFORMAT_RGB565, GUX_PIXELFORMAT_RGB565, true); }
void BM_GUX_Sprite_ARGB8888_over_RGB888(benchmark::State &state) { SpriteBlit(state, GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_RGB888, false); }
void BM_GUX_Sprite_ARGB8888_over_RGB888_RLE(benchmark::State &state) { SpriteBlit(state, GUX_PIXELFORMAT_ARGB8888, GUX_PIXELFORMAT_RGB888, true); }
BENCHMARK(BM_GUX_ColorKey_RGB565)->Apply(Sizes);
BENCHMARK(BM_GUX_ColorKey_RGB565_RLE)->Apply(Sizes);
BENCHMARK(BM_GUX_Sprite_ARGB8888_over_RGB888)->Apply(Sizes);
BENCHMARK(BM_GUX_Sprite_ARGB8888_over_RGB888_RLE)->Apply(Sizes);

#ifdef HAVE_PIXMAN
// The image borrows the surface's pixels and does not copy them, so the surface must outlive it.
// The stride here is in bytes, unlike in pixman_fill.
pixman_image_t *PixmanImage(GUX_Surface *s, pixman_format_code_t format)
{
    return pixman_image_create_bits(format, s->w, s->h, (uint32_t *)s->pixels, s->pitch);
}

// dst_format and pformat must describe the same pixel layout, one in each library's terms, since
// both views share the destination's memory. The callers below pair them.
void PixmanComposite(benchmark::State &state, Uint32 dst_format, pixman_format_code_t pformat, pixman_op_t op)
{
    const int w = (int)state.range(0), h = (int)state.range(1);
    GUX_Surface *src = Surface(GUX_PIXELFORMAT_ARGB8888, w, h, 1);
    GUX_Surface *dst = Surface(dst_format, w, h, 2);
    pixman_image_t *ps = PixmanImage(src, PIXMAN_a8r8g8b8);
    pixman_image_t *pd = PixmanImage(dst, pformat);
    for (auto _ : state) {
        // No mask is used, and the six zeros are the source, mask and destination offsets, so the
        // whole w by h area is composited.
        pixman_image_composite32(op, ps, nullptr, pd, 0, 0, 0, 0, 0, 0, w, h);
        benchmark::ClobberMemory();
    }
    SetPixels(state, w, h);
    // Images are released before the surfaces because they still point at the surfaces' pixels.
    pixman_image_unref(ps);
    pixman_image_unref(pd);
    GUX_FreeSurface(src);
    GUX_FreeSurface(dst);
}

void BM_pixman_ARGB8888_to_RGB888(benchmark::State &state) { PixmanComposite(state, GUX_PIXELFORMAT_RGB888, PIXMAN_x8r8g8b8, PIXMAN_OP_SRC); }
void BM_pixman_ARGB8888_to_RGB565(benchmark::State &state) { PixmanComposite(state, GUX_PIXELFORMAT_RGB565, PIXMAN_r5g6b5, PIXMAN_OP_SRC); }
void BM_pixman_ARGB8888_over_RGB888(benchmark::State &state) { PixmanComposite(state, GUX_PIXELFORMAT_RGB888, PIXMAN_x8r8g8b8, PIXMAN_OP_OVER); }
BENCHMARK(BM_pixman_ARGB8888_to_RGB888)->Apply(Sizes);
BENCHMARK(BM_pixman_ARGB8888_to_RGB565)->Apply(Sizes);
BENCHMARK(BM_pixman_ARGB8888_over_RGB888)->Apply(Sizes);
#endif

// ---- Stretch 2x ----

void BM_GUX_SoftStretch2x(benchmark::State &state)
{
    const int w = (int)state.range(0), h = (int)state.range(1);
    // Half the size in each direction, such as 128x128 for a 256x256 result. Throughput is counted
    // in destination pixels.
    GUX_Surface *src = Surface(GUX_PIXELFORMAT_ARGB8888, w / 2, h / 2, 1);
    GUX_Surface *dst = Surface(GUX_PIXELFORMAT_ARGB8888, w, h, 2);
    for (auto _ : state) {
        GUX_SoftStretch(src, nullptr, dst, nullptr);
        benchmark::ClobberMemory();
    }
    SetPixels(state, w, h);
    GUX_FreeSurface(src);
    GUX_FreeSurface(dst);
}
BENCHMARK(BM_GUX_SoftStretch2x)->Apply(Sizes);

#ifdef HAVE_PIXMAN
void BM_pixman_NearestScale2x(benchmark::State &state)
{
    const int w = (int)state.range(0), h = (int)state.range(1);
    GUX_Surface *src = Surface(GUX_PIXELFORMAT_ARGB8888, w / 2, h / 2, 1);
    GUX_Surface *dst = Surface(GUX_PIXELFORMAT_ARGB8888, w, h, 2);
    pixman_image_t *ps = PixmanImage(src, PIXMAN_a8r8g8b8);
    pixman_image_t *pd = PixmanImage(dst, PIXMAN_a8r8g8b8);
    pixman_transform_t t;
    // A pixman transform maps destination coordinates to source ones, so doubling the size needs a
    // scale of 0.5: destination x 200 reads from around source x 100.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(ps, &t);
    pixman_image_set_filter(ps, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, ps, nullptr, pd, 0, 0, 0, 0, 0, 0, w, h);
        benchmark::ClobberMemory();
    }
    SetPixels(state, w, h);
    pixman_image_unref(ps);
    pixman_image_unref(pd);
    GUX_FreeSurface(src);
    GUX_FreeSurface(dst);
}
BENCHMARK(BM_pixman_NearestScale2x)->Apply(Sizes);
#endif

// ---- BMP loading ----

std::vector<Uint8> BmpFile24(int w, int h)
{
    GUX_Surface *s = Surface(GUX_PIXELFORMAT_BGR24, w, h, 3);
    // Pixel rows plus 1024 spare bytes for the file's headers. Both widths give rows that are
    // already a multiple of 4 bytes, 768 and 11520, so BMP row padding adds nothing.
    std::vector<Uint8> buf((size_t)s->pitch * h + 1024);
    GUX_RWops *rw = GUX_RWFromMem(buf.data(), (int)buf.size());
    // The final 0 leaves the stream open, because the next line still needs its position.
    GUX_SaveBMP_RW(s, rw, 0);
    // A seek by 0 from the current place returns the position after saving, which is taken as the
    // file's length. The vector only shrinks, so its storage does not move under the open stream.
    buf.resize((size_t)rw->seek(rw, 0, GUX_SEEK_FROM_CURRENT));
    rw->close(rw);
    GUX_FreeSurface(s);
    return buf;
}

void BM_GUX_LoadBMP24(benchmark::State &state)
{
    const int w = (int)state.range(0), h = (int)state.range(1);
    const std::vector<Uint8> file = BmpFile24(w, h);
    for (auto _ : state) {
        // The final 1 makes the loader close the stream, so a new one is opened on each pass.
        // Freeing the surface is timed as well, as stb's loop also times its free.
        GUX_Surface *s = GUX_LoadBMP_RW(GUX_RWFromConstMem(file.data(), (int)file.size()), 1);
        benchmark::DoNotOptimize(s);
        GUX_FreeSurface(s);
    }
    SetPixels(state, w, h);
}
BENCHMARK(BM_GUX_LoadBMP24)->Apply(Sizes);

#ifdef HAVE_STB
void BM_stb_LoadBMP24(benchmark::State &state)
{
    const int w = (int)state.range(0), h = (int)state.range(1);
    const std::vector<Uint8> file = BmpFile24(w, h);
    for (auto _ : state) {
        int x, y, n;
        // Asking for 0 channels keeps the file's own count, so stb adds no alpha channel.
        stbi_uc *p = stbi_load_from_memory(file.data(), (int)file.size(), &x, &y, &n, 0);
        benchmark::DoNotOptimize(p);
        stbi_image_free(p);
    }
    SetPixels(state, w, h);
}
BENCHMARK(BM_stb_LoadBMP24)->Apply(Sizes);
#endif

} // namespace

BENCHMARK_MAIN();
