/* test_libm_host.cpp: every math function against the host's libm over wide sweeps: the exact
   routines bit for bit, the others against the long double functions in ulps. */
#include "GUX.h"
#include "libm/libm_ulp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using namespace libm_test;

namespace {

constexpr double Specials[] = {
    0.0, -0.0, 4.9406564584124654e-324, -4.9406564584124654e-324, 2.2250738585072009e-308,
    -2.2250738585072009e-308, DBL_MIN, -DBL_MIN, 1e-300, -1e-300, 1e-20, -1e-20, 0.5, -0.5,
    1.0, -1.0, 1.0 - DBL_EPSILON / 2, -(1.0 - DBL_EPSILON / 2), 1.0 + DBL_EPSILON,
    -(1.0 + DBL_EPSILON), 2.0, -2.0, 3.0, -3.0, 0.75, 709.782712893384, -745.1332191019412,
    1e22, -1e22, 1e300, -1e300, DBL_MAX, -DBL_MAX, INFINITY, -INFINITY, NAN,
    /* near multiples of pi/2 that cancel the most bits, and the worst case of the whole range */
    1.5707963267948966, 3.141592653589793, 4.71238898038469, 6.283185307179586,
    6381956970095103.0 * 0x1p797, 2.9353948367015033e+18,
};

/* Random doubles with log-uniform magnitude in [lo, hi] (both positive) and either sign
   when signed is set. */
void AddLogRange(std::vector<double> &v, std::mt19937_64 &rng, double lo, double hi, int count, bool both_signs)
{
    std::uniform_real_distribution<double> e(std::log2(lo), std::log2(hi));
    for (int i = 0; i < count; ++i) {
        double x = std::exp2(e(rng));
        if (both_signs && (rng() & 1)) {
            x = -x;
        }
        v.push_back(x);
    }
}

void AddUniform(std::vector<double> &v, std::mt19937_64 &rng, double lo, double hi, int count)
{
    std::uniform_real_distribution<double> d(lo, hi);
    for (int i = 0; i < count; ++i) {
        v.push_back(d(rng));
    }
}

std::vector<double> CommonInputs(std::mt19937_64 &rng)
{
    std::vector<double> v(std::begin(Specials), std::end(Specials));
    constexpr uint64_t N = 20000;
    for (uint64_t i = 0; i < N; ++i) {
        v.push_back(BitSweep(i, N));
    }
    AddLogRange(v, rng, 0x1p-1074, 0x1p-1000, 500, true); /* subnormals and near */
    return v;
}

struct Unary {
    const char *name;
    double (*gux)(double);
    long double (*host)(long double);
    double bound; /* largest error allowed, in ulps */
    void (*inputs)(std::vector<double> &, std::mt19937_64 &);
};

void TrigInputs(std::vector<double> &v, std::mt19937_64 &rng)
{
    AddUniform(v, rng, -7.0, 7.0, 40000);
    AddLogRange(v, rng, 1.0, 0x1p20, 40000, true); /* the Cody-Waite range */
    AddLogRange(v, rng, 0x1p20, DBL_MAX, 40000, true); /* the large-argument reduction */
    /* a few ulps around multiples of pi/2: the reduced argument loses the most bits here */
    for (int k = 1; k < 3000; ++k) {
        double x = static_cast<double>(k) * 1.5707963267948966;
        for (int d = 0; d < 3; ++d) {
            v.push_back(x);
            v.push_back(-x);
            x = std::nextafter(x, INFINITY);
        }
    }
}

void ExpInputs(std::vector<double> &v, std::mt19937_64 &rng)
{
    AddUniform(v, rng, -746.0, 710.0, 60000);
    AddLogRange(v, rng, 0x1p-60, 2.0, 40000, true);
}

void LogInputs(std::vector<double> &v, std::mt19937_64 &rng)
{
    AddLogRange(v, rng, 0x1p-1074, DBL_MAX, 60000, false);
    AddUniform(v, rng, 0.5, 2.0, 40000);
    AddLogRange(v, rng, 0x1p-50, 0x1p-10, 10000, true);
    for (double &x : v) {
        if (x < 0 && std::fabs(x) < 0.1) {
            x = 1.0 + x; /* just around 1 */
        }
    }
}

void UnitInputs(std::vector<double> &v, std::mt19937_64 &rng)
{
    AddUniform(v, rng, -1.0, 1.0, 60000);
    AddLogRange(v, rng, 0x1p-1074, 0.5, 20000, true);
    AddLogRange(v, rng, 0x1p-53, 0.5, 20000, true);
    for (size_t i = v.size() - 20000; i < v.size(); ++i) {
        v[i] = std::copysign(1.0 - std::fabs(v[i]), v[i]); /* just inside +-1 */
    }
}

void AtanInputs(std::vector<double> &v, std::mt19937_64 &rng)
{
    AddUniform(v, rng, -3.0, 3.0, 40000);
    AddLogRange(v, rng, 0x1p-40, 0x1p80, 60000, true);
}

void SqrtInputs(std::vector<double> &v, std::mt19937_64 &rng)
{
    AddLogRange(v, rng, 0x1p-1074, DBL_MAX, 60000, false);
}

const Unary UnaryCases[] = {
    { "sin", GUX_sin, sinl, 1.0, TrigInputs },
    { "cos", GUX_cos, cosl, 1.0, TrigInputs },
    { "tan", GUX_tan, tanl, 1.0, TrigInputs },
    { "atan", GUX_atan, atanl, 1.0, AtanInputs },
    { "exp", GUX_exp, expl, 1.0, ExpInputs },
    { "log", GUX_log, logl, 1.0, LogInputs },
    { "log10", GUX_log10, log10l, 1.0, LogInputs },
    { "sqrt", GUX_sqrt, sqrtl, 0.5, SqrtInputs },
    { "acos", GUX_acos, acosl, 2.5, UnitInputs },
    { "asin", GUX_asin, asinl, 2.5, UnitInputs },
};

struct Result {
    double worst = 0.0;
    double at_x = 0.0, at_y = 0.0;
    bool sign_of_zero_ok = true;
};

void Measure(Result &r, double got, long double ref, double x, double y)
{
    const double hi = static_cast<double>(ref);
    const double frac = std::isfinite(hi) ? static_cast<double>((ref - static_cast<long double>(hi)) / Ulp(hi)) : 0.0;
    const double err = UlpError(got, hi, frac);
    if (err > r.worst) {
        r.worst = err;
        r.at_x = x;
        r.at_y = y;
    }
    if (got == 0.0 && hi == 0.0 && std::signbit(got) != std::signbit(hi)) {
        r.sign_of_zero_ok = false;
        r.at_x = x;
        r.at_y = y;
    }
}

void Report(const char *name, const Result &r, size_t n)
{
    std::printf("[ ulps ] %-8s %8.4f  (%zu inputs; worst at %.17g, %.17g)\n", name, r.worst, n, r.at_x, r.at_y);
}

} // namespace

TEST(LibmHost, UnaryAgainstLongDouble)
{
    for (const Unary &c : UnaryCases) {
        std::mt19937_64 rng(12345);
        std::vector<double> in = CommonInputs(rng);
        c.inputs(in, rng);
        Result r;
        for (double x : in) {
            Measure(r, c.gux(x), c.host(x), x, 0.0);
        }
        Report(c.name, r, in.size());
        EXPECT_LE(r.worst, c.bound) << c.name << " at " << r.at_x;
        EXPECT_TRUE(r.sign_of_zero_ok) << c.name << " at " << r.at_x;
    }
}

TEST(LibmHost, Atan2AndPowAgainstLongDouble)
{
    std::mt19937_64 rng(777);
    std::vector<double> a = CommonInputs(rng);
    std::vector<double> b = CommonInputs(rng);
    std::shuffle(b.begin(), b.end(), rng);

    {
        std::vector<double> y = a, x = b;
        AddUniform(y, rng, -5, 5, 50000);
        AddUniform(x, rng, -5, 5, 50000);
        Result r;
        for (double yy : Specials) {
            for (double xx : Specials) {
                Measure(r, GUX_atan2(yy, xx), atan2l(yy, xx), yy, xx);
            }
        }
        for (size_t i = 0; i < y.size() && i < x.size(); ++i) {
            Measure(r, GUX_atan2(y[i], x[i]), atan2l(y[i], x[i]), y[i], x[i]);
        }
        Report("atan2", r, y.size() + sizeof(Specials) / sizeof(Specials[0]) * sizeof(Specials) / sizeof(Specials[0]));
        EXPECT_LE(r.worst, 1.5) << "atan2 at " << r.at_x << ", " << r.at_y;
        EXPECT_TRUE(r.sign_of_zero_ok);
    }
    {
        std::vector<double> x, y;
        AddLogRange(x, rng, 0x1p-20, 0x1p20, 60000, false);
        AddUniform(y, rng, -60, 60, 60000);
        AddUniform(x, rng, 0.99, 1.01, 30000); /* near 1 with huge exponents */
        AddLogRange(y, rng, 1e3, 1e8, 30000, true);
        for (int i = 0; i < 20000; ++i) { /* negative bases with integer exponents */
            x.push_back(-std::exp2(std::uniform_real_distribution<double>(-30, 30)(rng)));
            y.push_back(static_cast<double>(static_cast<int>(rng() % 61) - 30));
        }
        AddLogRange(x, rng, 0x1p-1074, DBL_MAX, 20000, false); /* results near the range ends */
        for (int i = 0; i < 20000; ++i) {
            const double xi = x[x.size() - 20000 + i];
            y.push_back(std::uniform_real_distribution<double>(-1074.0, 1023.0)(rng) / std::log2(xi));
        }
        Result r;
        for (double yy : Specials) {
            for (double xx : Specials) {
                Measure(r, GUX_pow(xx, yy), powl(xx, yy), xx, yy);
            }
        }
        for (size_t i = 0; i < x.size(); ++i) {
            Measure(r, GUX_pow(x[i], y[i]), powl(x[i], y[i]), x[i], y[i]);
        }
        Report("pow", r, x.size());
        EXPECT_LE(r.worst, 1.0) << "pow at " << r.at_x << ", " << r.at_y;
        EXPECT_TRUE(r.sign_of_zero_ok);
    }
}

/* The exact routines have one right answer. ceil is the floor-based rule, which differs from
   the host only in the sign of zero for arguments in (-1, 0). */
TEST(LibmHost, ExactRoutinesBitForBit)
{
    std::mt19937_64 rng(99);
    std::vector<double> in = CommonInputs(rng);
    AddUniform(in, rng, -1e6, 1e6, 50000);
    AddUniform(in, rng, -3, 3, 50000);
    std::vector<double> other = in;
    std::shuffle(other.begin(), other.end(), rng);

    auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || Bits(a) == Bits(b); };
    for (size_t i = 0; i < in.size(); ++i) {
        const double x = in[i], y = other[i];
        ASSERT_TRUE(same(GUX_floor(x), std::floor(x))) << x;
        const double c = (x > -1.0 && x < 0.0) ? 0.0 : std::ceil(x);
        ASSERT_TRUE(same(GUX_ceil(x), c)) << x;
        ASSERT_TRUE(same(GUX_fabs(x), std::fabs(x))) << x;
        ASSERT_TRUE(same(GUX_copysign(x, y), std::copysign(x, y))) << x << " " << y;
        ASSERT_TRUE(same(GUX_fmod(x, y), std::fmod(x, y))) << x << " " << y;
        ASSERT_TRUE(same(GUX_fmod(y, x), std::fmod(y, x))) << y << " " << x;
        ASSERT_TRUE(same(GUX_sqrt(x), std::sqrt(x))) << x;
        const int n = static_cast<int>(rng() % 4400) - 2200;
        ASSERT_TRUE(same(GUX_scalbn(x, n), std::scalbn(x, n))) << x << " " << n;
    }
}

/* The float forms against the host's float functions: after the double routine's rounding
   to float they are nearly always correctly rounded. */
TEST(LibmHost, FloatForms)
{
    struct F {
        const char *name;
        float (*gux)(float);
        double (*host)(double);
    } const cases[] = {
        { "sinf", GUX_sinf, sin }, { "cosf", GUX_cosf, cos }, { "tanf", GUX_tanf, tan },
        { "atanf", GUX_atanf, atan }, { "expf", GUX_expf, exp }, { "logf", GUX_logf, log },
        { "log10f", GUX_log10f, log10 }, { "sqrtf", GUX_sqrtf, sqrt }, { "acosf", GUX_acosf, acos },
        { "asinf", GUX_asinf, asin },
    };
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<uint32_t> bits;
    for (const F &c : cases) {
        double worst = 0.0;
        for (int i = 0; i < 100000; ++i) {
            uint32_t b = bits(rng);
            float x;
            std::memcpy(&x, &b, sizeof(x));
            const double ref = c.host(static_cast<double>(x)); /* exact enough for float */
            const float got = c.gux(x);
            if (std::isnan(ref) || std::isnan(got)) {
                ASSERT_EQ(std::isnan(ref), std::isnan(got)) << c.name << " " << x;
                continue;
            }
            if (std::isinf(ref) || std::fabs(ref) > FLT_MAX) {
                continue;
            }
            int e;
            std::frexp(ref, &e);
            const double ulp = std::ldexp(1.0, (e < -125 ? -125 : e) - 24);
            const double err = std::fabs(static_cast<double>(got) - ref) / ulp;
            worst = err > worst ? err : worst;
        }
        std::printf("[ ulps ] %-8s %8.3f\n", c.name, worst);
        EXPECT_LE(worst, 0.5 + 1e-6) << c.name;
    }
}
