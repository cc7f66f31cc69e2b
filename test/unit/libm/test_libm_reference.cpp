/* test_libm_reference.cpp: the math functions against exact values computed in high precision
   and checked in, so that the same bounds hold on every platform the library is built for. */
#include "GUX.h"
#include "libm/libm_reference.h"
#include "libm/libm_ulp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using namespace libm_test;

namespace {

struct Func {
    const char *name;
    double (*unary)(double);
    double (*binary)(double, double);
    double bound; /* ulps */
};

/* The bounds are those of the algorithms: under 1 ulp for the polynomial kernels, 1.5 for
   atan2 (the division y/x rounds before atan), 2.5 for acos and asin, which are composed of
   sqrt, atan2 and its division. */
const Func Funcs[] = {
    { "sin", GUX_sin, nullptr, 1.0 }, { "cos", GUX_cos, nullptr, 1.0 },
    { "tan", GUX_tan, nullptr, 1.0 }, { "atan", GUX_atan, nullptr, 1.0 },
    { "exp", GUX_exp, nullptr, 1.0 }, { "log", GUX_log, nullptr, 1.0 },
    { "log10", GUX_log10, nullptr, 1.0 }, { "sqrt", GUX_sqrt, nullptr, 0.5 },
    { "acos", GUX_acos, nullptr, 2.5 }, { "asin", GUX_asin, nullptr, 2.5 },
    { "atan2", nullptr, GUX_atan2, 1.5 }, { "pow", nullptr, GUX_pow, 1.0 },
};

} // namespace

TEST(LibmReference, WithinBoundsEverywhere)
{
    for (const Func &f : Funcs) {
        double worst = 0.0, worst_x = 0.0, worst_y = 0.0;
        int count = 0;
        for (const Reference &r : References) {
            if (std::strcmp(r.func, f.name) != 0) {
                continue;
            }
            const double x = FromBits(r.x), y = FromBits(r.y);
            const double got = f.unary ? f.unary(x) : f.binary(x, y);
            const double err = UlpError(got, FromBits(r.hi), r.frac);
            ++count;
            if (err > worst) {
                worst = err;
                worst_x = x;
                worst_y = y;
            }
        }
        std::printf("[ ulps ] %-8s %8.4f  (%d values; worst at %.17g, %.17g)\n", f.name, worst, count, worst_x, worst_y);
        EXPECT_GT(count, 0) << f.name;
        EXPECT_LE(worst, f.bound) << f.name << " at " << worst_x << ", " << worst_y;
    }
}
