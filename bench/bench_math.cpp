/* bench_math.cpp: GUX_sin, GUX_pow and GUX_exp against the host's libm, side by side, over the
   same argument arrays (small and large sine arguments apart, as their reductions differ). */
#include "GUX.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// One array takes 32 KiB as doubles, so the pow benchmarks, which walk two of them, read 64 KiB
// per pass.
constexpr size_t N = 4096;

// The fixed seed gives the same arguments on each run with the same standard library, so timings
// can be compared between runs.
std::vector<double> Uniform(double lo, double hi, unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> d(lo, hi);
    std::vector<double> v(N);
    for (double &x : v) {
        x = d(rng);
    }
    return v;
}

const std::vector<double> &SinSmall()
{
    // Built on the first call and then shared, so the library's function and the host's are given
    // the very same values.
    static const std::vector<double> v = Uniform(-10.0, 10.0, 1);
    return v;
}

const std::vector<double> &SinLarge()
{
    static const std::vector<double> v = [] {
        // The draw is of the exponent, not the value: results run from 2^20 to 2^300 with each
        // power of two equally likely. Drawing the value itself would put nearly everything near
        // the top end.
        std::vector<double> w = Uniform(20.0, 300.0, 2);
        for (double &x : w) {
            x = std::exp2(x); /* the Payne-Hanek range */
        }
        return w;
    }();
    return v;
}

const std::vector<double> &ExpArgs()
{
    // Staying within 700 avoids overflow, which starts near 709.8, and subnormal results, which
    // start near -708.4. Even 4096 times e^700, about 4.2e307, still fits a double, so the sum in
    // Unary stays finite.
    static const std::vector<double> v = Uniform(-700.0, 700.0, 3);
    return v;
}

const std::vector<double> &PowBase()
{
    // Bases are positive because a negative base with a fractional exponent gives NaN. With
    // exponents up to 50 in size, results stay between about 1e-100 and 1e100.
    static const std::vector<double> v = Uniform(0.01, 100.0, 4);
    return v;
}

const std::vector<double> &PowExponent()
{
    static const std::vector<double> v = Uniform(-50.0, 50.0, 5);
    return v;
}

template <double (*F)(double)>
void Unary(benchmark::State &state, const std::vector<double> &(*args)())
{
    // Fetched before the timed loop, so building the array on first use is not measured.
    const std::vector<double> &x = args();
    for (auto _ : state) {
        double sum = 0.0;
        for (double v : x) {
            // Adding up the results makes each call count: the sum is handed to DoNotOptimize, so
            // the compiler may not drop the calls.
            sum += F(v);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * x.size()));
}

template <double (*F)(double, double)>
void Binary(benchmark::State &state)
{
    const std::vector<double> &x = PowBase();
    const std::vector<double> &y = PowExponent();
    for (auto _ : state) {
        double sum = 0.0;
        for (size_t i = 0; i < x.size(); ++i) {
            // Pairs base and exponent by index, which needs both arrays to have the same length;
            // Uniform always returns N values.
            sum += F(x[i], y[i]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * x.size()));
}

/* the host functions wrapped so that they can be template arguments; the library's are
   reached through their exported entries and the jump table, as an application calls them */
double HostSin(double x) { return std::sin(x); }
double HostExp(double x) { return std::exp(x); }
double HostPow(double x, double y) { return std::pow(x, y); }

} // namespace

void BM_GUX_sin_small(benchmark::State &s) { Unary<GUX_sin>(s, SinSmall); }
void BM_host_sin_small(benchmark::State &s) { Unary<HostSin>(s, SinSmall); }
void BM_GUX_sin_large(benchmark::State &s) { Unary<GUX_sin>(s, SinLarge); }
void BM_host_sin_large(benchmark::State &s) { Unary<HostSin>(s, SinLarge); }
void BM_GUX_exp(benchmark::State &s) { Unary<GUX_exp>(s, ExpArgs); }
void BM_host_exp(benchmark::State &s) { Unary<HostExp>(s, ExpArgs); }
void BM_GUX_pow(benchmark::State &s) { Binary<GUX_pow>(s); }
void BM_host_pow(benchmark::State &s) { Binary<HostPow>(s); }

BENCHMARK(BM_GUX_sin_small);
BENCHMARK(BM_host_sin_small);
BENCHMARK(BM_GUX_sin_large);
BENCHMARK(BM_host_sin_large);
BENCHMARK(BM_GUX_exp);
BENCHMARK(BM_host_exp);
BENCHMARK(BM_GUX_pow);
BENCHMARK(BM_host_pow);

BENCHMARK_MAIN();
