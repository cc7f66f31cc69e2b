/* bench_render.cpp: the software renderer on a 1280x720 RGB888 surface: blended and plain
   rectangle fills, a fan of lines, plain and stretched texture copies and turned copies, each
   against a memset or memcpy of the same bytes where one exists. */
#include "GUX.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// The order of the members matters: the surface is initialised first because the renderer is
// created on it, and the destructor releases them in reverse. A copy would free both twice, so
// each benchmark keeps a single local one.
struct Target
{
    GUX_Surface *surface = GUX_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, GUX_PIXELFORMAT_RGB888);
    GUX_Renderer *renderer = GUX_CreateSoftwareRenderer(surface);
    ~Target()
    {
        GUX_DestroyRenderer(renderer);
        GUX_FreeSurface(surface);
    }
};

void BM_FillRect(benchmark::State &state)
{
    Target t;
    GUX_SetRenderDrawBlendMode(t.renderer, static_cast<GUX_BlendMode>(state.range(0)));
    // Alpha 128 is neither opaque nor clear, so a blended fill really has to mix with the pixels
    // below.
    GUX_SetRenderDrawColor(t.renderer, 200, 100, 50, 128);
    const GUX_Rect rect = {0, 0, 1280, 720};
    for (auto _ : state) {
        GUX_RenderFillRect(t.renderer, &rect);
        benchmark::ClobberMemory();
    }
    // One frame is 3686400 bytes, the same figure BM_MemsetFrame reports, so the two rates can be
    // set side by side.
    state.SetBytesProcessed(state.iterations() * 1280 * 720 * 4);
}
BENCHMARK(BM_FillRect)->Arg(GUX_BLENDMODE_NONE)->Arg(GUX_BLENDMODE_BLEND)->Arg(GUX_BLENDMODE_ADD)->Arg(GUX_BLENDMODE_MOD);

void BM_MemsetFrame(benchmark::State &state)
{
    std::vector<Uint8> frame(1280 * 720 * 4);
    for (auto _ : state) {
        std::memset(frame.data(), 0x40, frame.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 1280 * 720 * 4);
}
BENCHMARK(BM_MemsetFrame);

void BM_LineFan(benchmark::State &state)
{
    Target t;
    GUX_SetRenderDrawBlendMode(t.renderer, static_cast<GUX_BlendMode>(state.range(0)));
    GUX_SetRenderDrawColor(t.renderer, 255, 255, 255, 128);
    std::vector<GUX_Point> fan;
    // Each step adds the centre and one outer point, such as (15, 111) for i = 3. The connected
    // line therefore runs out and back, and the remainders keep the points on the surface.
    for (int i = 0; i < 256; ++i) {
        fan.push_back({640, 360});
        fan.push_back({(i * 5) % 1280, (i * 37) % 720});
    }
    for (auto _ : state) {
        GUX_RenderDrawLines(t.renderer, fan.data(), static_cast<int>(fan.size()));
        benchmark::ClobberMemory();
    }
    // 512 joined points make 511 segments.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fan.size() - 1));
}
BENCHMARK(BM_LineFan)->Arg(GUX_BLENDMODE_NONE)->Arg(GUX_BLENDMODE_BLEND);

void BM_Copy(benchmark::State &state)
{
    Target t;
    GUX_Texture *texture = GUX_CreateTexture(t.renderer, GUX_PIXELFORMAT_ARGB8888, GUX_TEXTUREACCESS_STATIC, 256, 256);
    // The top byte is the alpha, 0x80, so with the blend mode set below the copies are
    // translucent.
    std::vector<Uint32> pixels(256 * 256, 0x80FF8040);
    GUX_UpdateTexture(texture, nullptr, pixels.data(), 256 * 4);
    GUX_SetTextureBlendMode(texture, GUX_BLENDMODE_BLEND);
    const int size = static_cast<int>(state.range(0));
    const double angle = static_cast<double>(state.range(1));
    // The largest copy ends at 612 in both directions, and the 256-pixel one turned by 30 degrees
    // also stays within 1280x720, so nothing is clipped.
    const GUX_Rect dst = {100, 100, size, size};
    for (auto _ : state) {
        GUX_RenderCopyEx(t.renderer, texture, nullptr, &dst, angle, nullptr, GUX_FLIP_NONE);
        benchmark::ClobberMemory();
    }
    // Counts the pixels of the unturned rectangle, so turned copies are rated on the same basis as
    // straight ones.
    state.SetItemsProcessed(state.iterations() * size * size);
}
// Plain, stretched, quarter-turned and freely turned copies of a 256x256 texture.
BENCHMARK(BM_Copy)->Args({256, 0})->Args({512, 0})->Args({256, 90})->Args({256, 30});

void BM_MemcpyTexture(benchmark::State &state)
{
    // 65536 pixels of 4 bytes. The rate is in pixels, to stand beside the 256-pixel case of
    // BM_Copy.
    std::vector<Uint32> src(256 * 256, 1), dst(256 * 256);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_MemcpyTexture);

} // namespace

BENCHMARK_MAIN();
