/* test_libm_edges.cpp: the math functions' special values and rules, the flags they raise,
   the caller's rounding mode, the float forms and the two square roots. */
#include "GUX.h"
#include "libm/GUX_libm.h"
#include "libm/libm_reference.h"
#include "libm/libm_ulp.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <climits>
#include <cmath>

using namespace libm_test;

namespace {

// Runs the math routines over a table of special inputs, comparing result bits and raised flags,
// then over reference inputs to catch stray flags and under four rounding modes to see that the
// mode survives. Two further tests compare the float forms with narrowed double results and the
// bitwise square root with GUX_sqrt. The shared state is the floating-point environment: flags
// stay set until cleared, so they are cleared before the calls under test and read right after
// them. Tests that change the rounding mode put FE_TONEAREST back, even before a failing return,
// because later tests in the process would inherit it.
constexpr double Pi = 3.141592653589793;
constexpr double Pi2 = 1.5707963267948966;
constexpr double Pi4 = 0.7853981633974483;
// Equal to 2^-1074, with the integer 1 as its bit pattern, so scaling it by 2^1074 gives exactly
// 1.0.
constexpr double Den = 4.9406564584124654e-324; /* the smallest subnormal */
constexpr double Inf = INFINITY;
constexpr double Nan = NAN;

// Separate bits, so that Raised can combine them and a test can mask some out. Underflow and
// inexact have no bit here: a row with None, such as exp(-1000), makes no claim about those two.
enum Flags { None = 0, Invalid = 1, DivByZero = 2, Overflow = 4 };

// Maps the platform's FE_ constants, whose values differ between systems, to the bits of Flags. It
// only reads the flags, so the caller has to clear them before the call it wants to judge.
int Raised()
{
    int f = None;
    f |= std::fetestexcept(FE_INVALID) ? Invalid : None;
    f |= std::fetestexcept(FE_DIVBYZERO) ? DivByZero : None;
    f |= std::fetestexcept(FE_OVERFLOW) ? Overflow : None;
    return f;
}

// One row of the table. Exactly one of f1 and f2 is set; a non-null f1 selects the one-argument
// call, and y is then only a filler that shows up in failure messages.
struct Case {
    const char *name;
    double (*f1)(double);
    double (*f2)(double, double);
    double x, y, expect; /* expect is compared bit for bit (any NaN matches NaN) */
    int flags; /* of invalid, division by zero, overflow: exactly these are raised */
};

// These wrappers fix the integer exponent so that GUX_scalbn fits the one-argument signature of
// f1.
double Scalbn1024(double x) { return GUX_scalbn(x, 1024); }
double ScalbnM1074(double x) { return GUX_scalbn(x, -1074); }
double ScalbnM1075(double x) { return GUX_scalbn(x, -1075); }
// Adding INT_MAX to the exponent field of 1.0, which is 1023, would not fit an int, so the routine
// has to limit the exponent before it adds.
double ScalbnIntMax(double x) { return GUX_scalbn(x, INT_MAX); }
double ScalbnIntMin(double x) { return GUX_scalbn(x, INT_MIN); }
// Lifts Den out of the subnormal range, where the exponent field is 0 and the true exponent has to
// come from the position of the leading fraction bit.
double Scalbn1074(double x) { return GUX_scalbn(x, 1074); }

// Rounded results assume round-to-nearest. Some rows worked out: 4503599627370495.5 is 2^52 - 0.5,
// the largest double that has a fraction; exp(-745) is about 0.57 Den and rounds up to Den;
// log(Den) is -1074 * ln 2; sqrt(Den) is 2^-537; 1.0 / 3.0 is not an integer, so pow of -8 with it
// is invalid; 1025 is odd, so pow(-2, 1025) overflows to -Inf; fmod takes the sign of its first
// argument, so -6 by 3 leaves -0.
const Case Cases[] = {
    /* the fixed values of acos and asin at -1, and the ends of their domain */
    { "acos", GUX_acos, nullptr, -1.0, 0, Pi, None },
    { "acos", GUX_acos, nullptr, 1.0, 0, 0.0, None },
    { "acos", GUX_acos, nullptr, 0.0, 0, Pi2, None }, /* no division-by-zero flag at 0 */
    { "acos", GUX_acos, nullptr, -0.0, 0, Pi2, None },
    { "acos", GUX_acos, nullptr, 1.0000000000000002, 0, Nan, Invalid },
    { "acos", GUX_acos, nullptr, -Inf, 0, Nan, Invalid },
    { "acos", GUX_acos, nullptr, Nan, 0, Nan, None },
    { "asin", GUX_asin, nullptr, 1.0, 0, Pi2, None },
    { "asin", GUX_asin, nullptr, -1.0, 0, -Pi2, None },
    { "asin", GUX_asin, nullptr, -0.0, 0, -0.0, None }, /* pi/2 - acos(-0) would give +0 */
    { "asin", GUX_asin, nullptr, 1e-300, 0, 1e-300, None }, /* and 0 here */
    { "asin", GUX_asin, nullptr, -Den, 0, -Den, None },
    { "asin", GUX_asin, nullptr, 2.0, 0, Nan, Invalid },
    /* ceil is floor-based: -1 + 1 gives +0 for every x in (-1, 0) */
    { "ceil", GUX_ceil, nullptr, 1.0, 0, 1.0, None },
    { "ceil", GUX_ceil, nullptr, -1.5, 0, -1.0, None },
    { "ceil", GUX_ceil, nullptr, 0.5, 0, 1.0, None },
    { "ceil", GUX_ceil, nullptr, -0.5, 0, 0.0, None },
    { "ceil", GUX_ceil, nullptr, -1e-300, 0, 0.0, None },
    { "ceil", GUX_ceil, nullptr, -0.0, 0, -0.0, None },
    { "ceil", GUX_ceil, nullptr, Den, 0, 1.0, None },
    { "ceil", GUX_ceil, nullptr, 4503599627370495.5, 0, 4503599627370496.0, None },
    { "ceil", GUX_ceil, nullptr, -4503599627370495.5, 0, -4503599627370495.0, None },
    { "ceil", GUX_ceil, nullptr, 1e300, 0, 1e300, None },
    { "ceil", GUX_ceil, nullptr, Inf, 0, Inf, None },
    { "ceil", GUX_ceil, nullptr, -Inf, 0, -Inf, None },
    { "ceil", GUX_ceil, nullptr, Nan, 0, Nan, None },
    { "floor", GUX_floor, nullptr, -0.5, 0, -1.0, None },
    { "floor", GUX_floor, nullptr, -0.0, 0, -0.0, None },
    { "floor", GUX_floor, nullptr, 0.5, 0, 0.0, None },
    { "floor", GUX_floor, nullptr, -Den, 0, -1.0, None },
    { "floor", GUX_floor, nullptr, -4503599627370495.5, 0, -4503599627370496.0, None },
    { "floor", GUX_floor, nullptr, -2147483648.5, 0, -2147483649.0, None },
    { "floor", GUX_floor, nullptr, -Inf, 0, -Inf, None },
    /* trigonometry */
    { "sin", GUX_sin, nullptr, -0.0, 0, -0.0, None },
    { "sin", GUX_sin, nullptr, Den, 0, Den, None },
    { "sin", GUX_sin, nullptr, Inf, 0, Nan, Invalid },
    { "sin", GUX_sin, nullptr, Nan, 0, Nan, None },
    { "cos", GUX_cos, nullptr, -0.0, 0, 1.0, None },
    { "cos", GUX_cos, nullptr, -Inf, 0, Nan, Invalid },
    { "tan", GUX_tan, nullptr, -0.0, 0, -0.0, None },
    { "tan", GUX_tan, nullptr, Inf, 0, Nan, Invalid },
    { "atan", GUX_atan, nullptr, -0.0, 0, -0.0, None },
    { "atan", GUX_atan, nullptr, Inf, 0, Pi2, None },
    { "atan", GUX_atan, nullptr, -Inf, 0, -Pi2, None },
    { "atan", GUX_atan, nullptr, 1.0, 0, Pi4, None },
    { "atan2", nullptr, GUX_atan2, 0.0, -0.0, Pi, None },
    { "atan2", nullptr, GUX_atan2, -0.0, -0.0, -Pi, None },
    { "atan2", nullptr, GUX_atan2, 0.0, 0.0, 0.0, None },
    { "atan2", nullptr, GUX_atan2, -0.0, 0.0, -0.0, None },
    { "atan2", nullptr, GUX_atan2, -0.0, -1.0, -Pi, None },
    { "atan2", nullptr, GUX_atan2, 1.0, 0.0, Pi2, None },
    { "atan2", nullptr, GUX_atan2, -1.0, -0.0, -Pi2, None },
    { "atan2", nullptr, GUX_atan2, 1.0, -Inf, Pi, None },
    { "atan2", nullptr, GUX_atan2, -1.0, Inf, -0.0, None },
    { "atan2", nullptr, GUX_atan2, Inf, Inf, Pi4, None },
    { "atan2", nullptr, GUX_atan2, -Inf, -Inf, -3 * Pi4, None },
    { "atan2", nullptr, GUX_atan2, Inf, 1.0, Pi2, None },
    { "atan2", nullptr, GUX_atan2, Nan, 1.0, Nan, None },
    { "atan2", nullptr, GUX_atan2, 1.0, Nan, Nan, None },
    /* exponentials and logarithms */
    { "exp", GUX_exp, nullptr, 0.0, 0, 1.0, None },
    { "exp", GUX_exp, nullptr, -0.0, 0, 1.0, None },
    { "exp", GUX_exp, nullptr, Inf, 0, Inf, None },
    { "exp", GUX_exp, nullptr, -Inf, 0, 0.0, None },
    { "exp", GUX_exp, nullptr, 1000.0, 0, Inf, Overflow },
    { "exp", GUX_exp, nullptr, -1000.0, 0, 0.0, None },
    { "exp", GUX_exp, nullptr, -745.0, 0, Den, None },
    { "exp", GUX_exp, nullptr, Nan, 0, Nan, None },
    { "log", GUX_log, nullptr, 1.0, 0, 0.0, None },
    { "log", GUX_log, nullptr, 0.0, 0, -Inf, DivByZero },
    { "log", GUX_log, nullptr, -0.0, 0, -Inf, DivByZero },
    { "log", GUX_log, nullptr, -1.0, 0, Nan, Invalid },
    { "log", GUX_log, nullptr, -Inf, 0, Nan, Invalid },
    { "log", GUX_log, nullptr, Inf, 0, Inf, None },
    { "log", GUX_log, nullptr, Den, 0, -744.44007192138122, None },
    { "log", GUX_log, nullptr, Nan, 0, Nan, None },
    { "log10", GUX_log10, nullptr, 1.0, 0, 0.0, None },
    { "log10", GUX_log10, nullptr, 10.0, 0, 1.0, None },
    { "log10", GUX_log10, nullptr, 1000.0, 0, 3.0, None },
    { "log10", GUX_log10, nullptr, 1e-300, 0, -300.0, None },
    { "log10", GUX_log10, nullptr, 0.0, 0, -Inf, DivByZero },
    { "log10", GUX_log10, nullptr, -2.0, 0, Nan, Invalid },
    { "log10", GUX_log10, nullptr, Inf, 0, Inf, None },
    /* pow: the special values of C99 */
    { "pow", nullptr, GUX_pow, 3.0, 0.0, 1.0, None },
    { "pow", nullptr, GUX_pow, Nan, -0.0, 1.0, None },
    { "pow", nullptr, GUX_pow, 1.0, Nan, 1.0, None },
    { "pow", nullptr, GUX_pow, 1.0, -Inf, 1.0, None },
    { "pow", nullptr, GUX_pow, -1.0, Inf, 1.0, None },
    { "pow", nullptr, GUX_pow, Nan, 1.0, Nan, None },
    { "pow", nullptr, GUX_pow, 2.0, Nan, Nan, None },
    { "pow", nullptr, GUX_pow, 2.0, 10.0, 1024.0, None },
    { "pow", nullptr, GUX_pow, -2.0, 3.0, -8.0, None },
    { "pow", nullptr, GUX_pow, -2.0, -2.0, 0.25, None },
    { "pow", nullptr, GUX_pow, -8.0, 1.0 / 3.0, Nan, Invalid },
    { "pow", nullptr, GUX_pow, -1.0, 0.5, Nan, Invalid },
    { "pow", nullptr, GUX_pow, 0.0, -1.0, Inf, DivByZero },
    { "pow", nullptr, GUX_pow, -0.0, -1.0, -Inf, DivByZero },
    { "pow", nullptr, GUX_pow, -0.0, -2.0, Inf, DivByZero },
    { "pow", nullptr, GUX_pow, -0.0, 3.0, -0.0, None },
    { "pow", nullptr, GUX_pow, -0.0, 0.5, 0.0, None },
    { "pow", nullptr, GUX_pow, 0.5, Inf, 0.0, None },
    { "pow", nullptr, GUX_pow, 0.5, -Inf, Inf, None },
    { "pow", nullptr, GUX_pow, 2.0, -Inf, 0.0, None },
    { "pow", nullptr, GUX_pow, -Inf, 3.0, -Inf, None },
    { "pow", nullptr, GUX_pow, -Inf, -3.0, -0.0, None },
    { "pow", nullptr, GUX_pow, -Inf, 2.0, Inf, None },
    { "pow", nullptr, GUX_pow, Inf, -0.5, 0.0, None },
    { "pow", nullptr, GUX_pow, 4.0, 0.5, 2.0, None },
    { "pow", nullptr, GUX_pow, 2.0, 1e10, Inf, Overflow },
    { "pow", nullptr, GUX_pow, -2.0, 1025.0, -Inf, Overflow },
    { "pow", nullptr, GUX_pow, 2.0, -1e10, 0.0, None },
    { "pow", nullptr, GUX_pow, 2.0, -1074.0, Den, None },
    { "pow", nullptr, GUX_pow, 10.0, 22.0, 1e22, None },
    /* the exact routines */
    { "fmod", nullptr, GUX_fmod, 5.5, 2.0, 1.5, None },
    { "fmod", nullptr, GUX_fmod, -5.5, 2.0, -1.5, None },
    { "fmod", nullptr, GUX_fmod, 5.5, -2.0, 1.5, None },
    { "fmod", nullptr, GUX_fmod, 6.0, 3.0, 0.0, None },
    { "fmod", nullptr, GUX_fmod, -6.0, 3.0, -0.0, None },
    { "fmod", nullptr, GUX_fmod, -0.0, 1.0, -0.0, None },
    { "fmod", nullptr, GUX_fmod, 1.0, Inf, 1.0, None },
    { "fmod", nullptr, GUX_fmod, 1e300, 3.0, 0.0, None },
    { "fmod", nullptr, GUX_fmod, -1e300, 7.5e-310, -4.0322265753312e-310, None },
    { "fmod", nullptr, GUX_fmod, 3 * Den, 2 * Den, Den, None },
    { "fmod", nullptr, GUX_fmod, DBL_MAX, Den, 0.0, None },
    { "fmod", nullptr, GUX_fmod, 1.0, 0.0, Nan, Invalid },
    { "fmod", nullptr, GUX_fmod, Inf, 1.0, Nan, Invalid },
    { "fmod", nullptr, GUX_fmod, Nan, 1.0, Nan, None },
    { "fmod", nullptr, GUX_fmod, 1.0, Nan, Nan, None },
    { "scalbn", Scalbn1024, nullptr, 1.0, 0, Inf, Overflow },
    { "scalbn", Scalbn1024, nullptr, 0.5, 0, 8.98846567431158e307, None },
    { "scalbn", ScalbnM1074, nullptr, 1.0, 0, Den, None },
    { "scalbn", ScalbnM1074, nullptr, 1.5, 0, 2 * Den, None }, /* one rounding, to even */
    { "scalbn", ScalbnM1075, nullptr, 1.0, 0, 0.0, None },
    { "scalbn", ScalbnM1075, nullptr, -1.5, 0, -Den, None },
    { "scalbn", Scalbn1074, nullptr, Den, 0, 1.0, None },
    { "scalbn", ScalbnIntMax, nullptr, 1.0, 0, Inf, Overflow }, /* no int overflow inside */
    { "scalbn", ScalbnIntMax, nullptr, -Den, 0, -Inf, Overflow },
    { "scalbn", ScalbnIntMin, nullptr, DBL_MAX, 0, 0.0, None },
    { "scalbn", ScalbnIntMin, nullptr, -1.0, 0, -0.0, None },
    { "scalbn", ScalbnIntMax, nullptr, 0.0, 0, 0.0, None },
    { "scalbn", ScalbnIntMin, nullptr, -Inf, 0, -Inf, None },
    { "scalbn", Scalbn1024, nullptr, Nan, 0, Nan, None },
    { "copysign", nullptr, GUX_copysign, 1.0, -0.0, -1.0, None },
    { "copysign", nullptr, GUX_copysign, -2.0, 0.0, 2.0, None },
    { "copysign", nullptr, GUX_copysign, Inf, -1.0, -Inf, None },
    { "fabs", GUX_fabs, nullptr, -0.0, 0, 0.0, None },
    { "fabs", GUX_fabs, nullptr, -Inf, 0, Inf, None },
    { "fabs", GUX_fabs, nullptr, -Den, 0, Den, None },
    { "sqrt", GUX_sqrt, nullptr, -0.0, 0, -0.0, None },
    { "sqrt", GUX_sqrt, nullptr, 4.0, 0, 2.0, None },
    { "sqrt", GUX_sqrt, nullptr, 2.0, 0, 1.4142135623730951, None },
    { "sqrt", GUX_sqrt, nullptr, Den, 0, 2.2227587494850775e-162, None },
    { "sqrt", GUX_sqrt, nullptr, Inf, 0, Inf, None },
    { "sqrt", GUX_sqrt, nullptr, -1.0, 0, Nan, Invalid },
    { "sqrt", GUX_sqrt, nullptr, -Inf, 0, Nan, Invalid },
};

// Compares bits because == would accept +0 for -0 and would reject NaN against NaN. The sign and
// payload of a NaN are ignored.
bool Same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || Bits(a) == Bits(b);
}

} // namespace

TEST(LibmSpecial, ValuesAndFlags)
{
    for (const Case &c : Cases) {
        // Without this, the Invalid raised by one row would still be set when the next row is
        // read.
        std::feclearexcept(FE_ALL_EXCEPT);
        const double got = c.f1 ? c.f1(c.x) : c.f2(c.x, c.y);
        // Saved before the checks below, since comparing and printing doubles may themselves touch
        // the flags.
        const int flags = Raised();
        EXPECT_TRUE(Same(got, c.expect)) << c.name << "(" << c.x << ", " << c.y << ") = " << got << ", expected " << c.expect;
        EXPECT_EQ(flags, c.flags) << c.name << "(" << c.x << ", " << c.y << ")";
    }
}

/* No routine raises invalid or division by zero for a finite result, and none leaves a
   rounding mode behind. */
TEST(LibmSpecial, NoSpuriousFlagsOrModeChanges)
{
    for (const Reference &r : References) {
        // The table stores operands as bit patterns, so no decimal conversion can alter them.
        const double x = FromBits(r.x), y = FromBits(r.y);
        std::feclearexcept(FE_ALL_EXCEPT);
        double got;
        if (std::strcmp(r.func, "atan2") == 0) {
            got = GUX_atan2(x, y);
        } else if (std::strcmp(r.func, "pow") == 0) {
            got = GUX_pow(x, y);
        } else {
            // A row for a one-argument function feeds its x to all of these, whatever function it
            // names. An infinity or NaN in one term carries through the sum, so a finite total
            // means that every term was finite.
            got = GUX_sin(x) + GUX_cos(x) + GUX_tan(x) + GUX_atan(x) + GUX_floor(x) + GUX_ceil(x);
            // Outside [-1, 1] acos and asin rightly raise invalid, which would look like a stray
            // flag or hide the row behind a NaN sum.
            if (std::fabs(x) <= 1.0) {
                got += GUX_acos(x) + GUX_asin(x);
            }
            // Zero and negative inputs are left out because log rightly raises division by zero or
            // invalid there.
            if (x > 0.0) {
                got += GUX_log(x) + GUX_log10(x) + GUX_sqrt(x);
            }
            // exp overflows a little above 709.78. The infinite sum would then skip the check for
            // the other functions in this row.
            if (x < 700.0) {
                got += GUX_exp(x);
            }
        }
        // An infinite or NaN result may come with invalid or division by zero by right, so only
        // finite results are checked. Overflow is masked out of the comparison.
        if (std::isfinite(got)) {
            EXPECT_EQ(Raised() & (Invalid | DivByZero), None) << r.func << "(" << x << ", " << y << ")";
        }
    }

    const int modes[] = { FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO };
    for (int mode : modes) {
        // A mode that cannot be set ends the test here, before any routine is judged under the
        // wrong mode.
        ASSERT_EQ(std::fesetround(mode), 0);
        // Volatile keeps the compiler from dropping calls whose results nobody reads. The
        // accumulated value itself is not checked.
        volatile double sink = 0.0;
        for (double x : { 0.3, -2.5, 1e10, 1e300, 5e-324, 1.0 }) {
            // Arguments are adapted to each domain: x / 1e300 turns 1e300 into 1 so that exp stays
            // finite, and GUX_fabs turns -2.5 positive for the logarithms, pow and sqrt.
            sink = sink + GUX_sin(x) + GUX_cos(x) + GUX_tan(x) + GUX_exp(x / 1e300) + GUX_log(GUX_fabs(x)) +
                   GUX_pow(GUX_fabs(x), 0.7) + GUX_atan2(x, 3.0) + GUX_acos(0.5) + GUX_sqrt(GUX_fabs(x)) +
                   GUX_fmod(x, 0.7) + GUX_scalbn(x, -3) + GUX_ceil(x) + GUX_floor(x) + GUX_log10(GUX_fabs(x));
        }
        // Has to come before the reset below, which would hide a mode left behind by a routine.
        EXPECT_EQ(std::fegetround(), mode);
        std::fesetround(FE_TONEAREST);
    }
}

/* Each float form is the double routine on the widened arguments, rounded once. */
TEST(LibmSpecial, FloatFormsGoThroughDouble)
{
    // Pairs a float routine with the double routine it must agree with.
    struct U {
        float (*f)(float);
        double (*d)(double);
    } const unary[] = {
        { GUX_acosf, GUX_acos }, { GUX_asinf, GUX_asin }, { GUX_atanf, GUX_atan },
        { GUX_ceilf, GUX_ceil }, { GUX_cosf, GUX_cos }, { GUX_expf, GUX_exp },
        { GUX_fabsf, GUX_fabs }, { GUX_floorf, GUX_floor }, { GUX_logf, GUX_log },
        { GUX_log10f, GUX_log10 }, { GUX_sinf, GUX_sin }, { GUX_sqrtf, GUX_sqrt },
        { GUX_tanf, GUX_tan },
    };
    struct B {
        float (*f)(float, float);
        double (*d)(double, double);
    } const binary[] = {
        { GUX_atan2f, GUX_atan2 }, { GUX_copysignf, GUX_copysign }, { GUX_fmodf, GUX_fmod }, { GUX_powf, GUX_pow },
    };
    // The float counterpart of Same: any NaN matches any NaN, and everything else must match in
    // every bit, the sign of zero included.
    auto same = [](float a, float b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof(a)) == 0; };
    // The range splits into steps of 0x7fc00000 / 4096 = 523264 patterns. An even i and the odd i
    // after it share a base, as i / 2 * 2 is the same for both, and differ in the offset below one
    // step. The magnitude stays under 0x7fc00000, so bit 31 is free for the sign, which is the low
    // bit of i.
    constexpr uint32_t N = 4096;
    for (uint32_t i = 0; i < N; ++i) {
        /* float bit patterns of both signs through the whole range, inf and NaN included */
        const uint32_t b = ((0x7fc00000u / N) * (i / 2) * 2 + (i * 2654435761u) % (0x7fc00000u / N)) | ((i & 1) << 31);
        // The product wraps modulo 2^32 and scatters the second operand over the whole range,
        // independent of the slow climb of b. The mask clears bit 22, the highest fraction bit.
        const uint32_t b2 = (b * 2246822519u) & 0xffbfffffu;
        float x, y;
        std::memcpy(&x, &b, sizeof(x));
        std::memcpy(&y, &b2, sizeof(y));
        for (const U &u : unary) {
            // The cast is the single rounding to float. A float form that rounded anywhere else as
            // well could differ in the last bit.
            ASSERT_TRUE(same(u.f(x), static_cast<float>(u.d(x)))) << x;
        }
        for (const B &p : binary) {
            ASSERT_TRUE(same(p.f(x, y), static_cast<float>(p.d(x, y)))) << x << " " << y;
        }
        // Exponents run from -150 to 149. The cast to int comes before the subtraction, which
        // would wrap in unsigned arithmetic for i % 300 below 150. The span covers the float
        // subnormals: 2^-149 is the smallest, so -150 takes 1.0 to half of it.
        ASSERT_TRUE(same(GUX_scalbnf(x, static_cast<int>(i % 300) - 150), static_cast<float>(GUX_scalbn(x, static_cast<int>(i % 300) - 150)))) << x;
    }
    EXPECT_EQ(GUX_ceilf(-0.5f), 0.0f);
    // EXPECT_EQ treats -0 and +0 as equal, so the sign of zero needs a check of its own.
    EXPECT_FALSE(std::signbit(GUX_ceilf(-0.5f)));
    // The float nearest to pi, slightly above it; rounding the double Pi once gives this value.
    EXPECT_EQ(GUX_acosf(-1.0f), 3.14159274f);
    EXPECT_EQ(GUX_asinf(-1.0f), -1.57079637f);
}

/* The bit-by-bit square root is the fallback where the processor has no instruction; it must
   give the correctly rounded result in every rounding mode. */
TEST(LibmSpecial, BitwiseSqrtIsCorrectlyRounded)
{
    const int modes[] = { FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO };
    constexpr uint64_t N = 40000;
    for (int mode : modes) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (uint64_t i = 0; i < N; ++i) {
            const double x = BitSweep(i, N);
            // Both roots are taken under the same mode and compared with each other, not with
            // stored values.
            const double a = GUX_libm_sqrt_bitwise(x);
            const double b = GUX_sqrt(x);
            // A plain ASSERT would return with the changed mode still in force, so the mode is
            // reset by hand before FAIL leaves the function.
            if (!Same(a, b)) {
                std::fesetround(FE_TONEAREST);
                FAIL() << "mode " << mode << " x " << x << ": " << a << " vs " << b;
            }
        }
        /* squares and their neighbours: exact and just-inexact results */
        for (uint64_t k = 1; k < 5000; ++k) {
            // k * 7919 stays below 2^26, so r = 1 + k * 7919 / 2^40 needs at most 41 significant
            // bits and is exact in every mode. The largest r is about 1.000036.
            const double r = 1.0 + static_cast<double>(k * 7919) * 0x1p-40;
            // This product rounds in the mode being tested, so the inputs can differ from mode to
            // mode.
            const double sq = r * r;
            // The true roots of the three lie within about one ulp of r, where the result hangs on
            // the last rounding decision.
            for (double x : { sq, std::nextafter(sq, 0.0), std::nextafter(sq, INFINITY) }) {
                if (!Same(GUX_libm_sqrt_bitwise(x), GUX_sqrt(x))) {
                    std::fesetround(FE_TONEAREST);
                    FAIL() << "mode " << mode << " x " << x;
                }
            }
        }
        std::fesetround(FE_TONEAREST);
    }
}
