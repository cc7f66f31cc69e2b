/* bench_audio.cpp: a 16-bit stereo 44.1 kHz to float 48 kHz audio stream against a plain loop
   doing the same conversion and 12-tap windowed-sinc resampling in one go. */
#include "GUX.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The ratio 48000/44100 reduces to 160/147, so the output position only lands exactly on an input
// frame once in 160 output frames.
constexpr int kInRate = 44100, kOutRate = 48000;
constexpr int kFrames = 4410; /* 100 ms per put */

// Samples are interleaved left then right, and the peak of 20000 keeps the casts inside the Sint16
// range.
std::vector<Sint16> Input()
{
    std::vector<Sint16> v(kFrames * 2);
    for (int i = 0; i < kFrames; ++i) {
        v[i * 2] = (Sint16)(std::sin(i * 0.05) * 20000);
        v[i * 2 + 1] = (Sint16)(std::cos(i * 0.03) * 20000);
    }
    return v;
}

void GUX_AudioStream_S16ToF32_44k_48k(benchmark::State &state)
{
    const auto in = Input();
    GUX_AudioStream *s = GUX_NewAudioStream(AUDIO_S16LSB, 2, kInRate, AUDIO_F32LSB, 2, kOutRate);
    // Room for twice the input's frames at 8 bytes each: 70560 bytes, while one put of 4410 frames
    // becomes about 4800 frames, or 38400 bytes.
    std::vector<Uint8> out(kFrames * 8 * 2);
    for (auto _ : state) {
        // Lengths are in bytes, so the 8820 samples are passed as 17640. Taking the output after
        // each put keeps converted data from piling up across iterations.
        GUX_AudioStreamPut(s, in.data(), (int)(in.size() * 2));
        benchmark::DoNotOptimize(GUX_AudioStreamGet(s, out.data(), (int)out.size()));
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    GUX_FreeAudioStream(s);
}
BENCHMARK(GUX_AudioStream_S16ToF32_44k_48k);

/* The same filter: 5 zero crossings each side of 512 entries, Kaiser window (beta 7.857),
   linear interpolation between entries; the signal's edges are ignored. */
struct Table {
    std::vector<float> f, d;
    Table() : f(2561), d(2561)
    {
        // Power series of the modified Bessel function I0: each term is the previous one times
        // (x/2/n) squared, so no factorial is ever formed.
        auto i0 = [](double x) {
            double sum = 1, u = 1;
            for (int n = 1; n < 64; ++n) {
                const double t = x / 2 / n;
                u *= t * t;
                sum += u;
            }
            return sum;
        };
        const double beta = 0.1102 * (80.0 - 8.7);
        for (int i = 0; i <= 2560; ++i) {
            const double x = i / 2560.0;
            const double w = i0(beta * std::sqrt(1 - x * x)) / i0(beta);
            const double p = M_PI * i / 512.0;
            // Entry 0 is set directly because sin(p)/p would be 0/0 there.
            f[i] = (float)(i ? w * std::sin(p) / p : 1.0);
        }
        // Runs after f is complete and stops one short, so f[i + 1] stays in range and d[2560]
        // keeps its initial zero.
        for (int i = 0; i < 2560; ++i) {
            d[i] = f[i + 1] - f[i];
        }
    }
};

void PlainLoop_S16ToF32_44k_48k(benchmark::State &state)
{
    static const Table t;
    const auto in = Input();
    // The 12 zeros in front let the left side read before the first frame: at idx 0 with f1 0, j
    // reaches 5 and touches src[-10].
    std::vector<float> fl(in.size() + 32, 0.0f);
    std::vector<float> out((size_t)kFrames * kOutRate / kInRate * 2 + 8);
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i) {
            fl[i + 12] = in[i] * (1.0f / 32768.0f);
        }
        const float *src = fl.data() + 12;
        const int outframes = (int)((long long)kFrames * kOutRate / kInRate);
        // Position is counted in 1/48000ths of an input frame, so no rounding error builds up. For
        // k = 2, pos is 88200, giving idx 1 and frac 0.8375.
        long long pos = 0;
        for (int k = 0; k < outframes; ++k, pos += kInRate) {
            const int idx = (int)(pos / kOutRate);
            const float frac = (float)(pos % kOutRate) / kOutRate;
            const int f1 = (int)(frac * 512), f2 = (int)((1 - frac) * 512);
            for (int c = 0; c < 2; ++c) {
                float acc = 0;
                for (int j = 0; f1 + j * 512 <= 2560; ++j) {
                    acc += src[(idx - j) * 2 + c] * (t.f[f1 + j * 512] + frac * t.d[f1 + j * 512]);
                }
                // The right side has its own end-of-input test, unlike the left side, which relies
                // on the leading zeros.
                for (int j = 0; f2 + j * 512 <= 2560 && idx + 1 + j < kFrames; ++j) {
                    acc += src[(idx + 1 + j) * 2 + c] * (t.f[f2 + j * 512] + (1 - frac) * t.d[f2 + j * 512]);
                }
                out[k * 2 + c] = acc;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(PlainLoop_S16ToF32_44k_48k);

} /* namespace */
BENCHMARK_MAIN();
