/* GUX_math.cpp: the public math functions; the float forms compute in double and round once. */
#include "GUX_internal.h"

#include "libm/GUX_libm.h"

/* The routines themselves live in src/libm, so that every build gets the same results
   whatever C run-time it links with. Each pair below is the double function and its float
   form. (The pasted GUX_name is rescanned, so the jump-table renaming still applies.) */
#define GUX_MATH_PAIR1(name)                                                                       \
    double GUX_##name(double x) { return GUX_libm_##name(x); }                                    \
    float GUX_##name##f(float x) { return static_cast<float>(GUX_libm_##name(static_cast<double>(x))); }

#define GUX_MATH_PAIR2(name)                                                                       \
    double GUX_##name(double x, double y) { return GUX_libm_##name(x, y); }                       \
    float GUX_##name##f(float x, float y)                                                          \
    {                                                                                              \
        return static_cast<float>(GUX_libm_##name(static_cast<double>(x), static_cast<double>(y))); \
    }

GUX_MATH_PAIR1(acos)
GUX_MATH_PAIR1(asin)
GUX_MATH_PAIR1(atan)
GUX_MATH_PAIR1(ceil)
GUX_MATH_PAIR1(cos)
GUX_MATH_PAIR1(exp)
GUX_MATH_PAIR1(fabs)
GUX_MATH_PAIR1(floor)
GUX_MATH_PAIR1(log)
GUX_MATH_PAIR1(log10)
GUX_MATH_PAIR1(sin)
GUX_MATH_PAIR1(sqrt)
GUX_MATH_PAIR1(tan)

GUX_MATH_PAIR2(atan2)
GUX_MATH_PAIR2(copysign)
GUX_MATH_PAIR2(fmod)
GUX_MATH_PAIR2(pow)

double GUX_scalbn(double x, int n)
{
    return GUX_libm_scalbn(x, n);
}

float GUX_scalbnf(float x, int n)
{
    return static_cast<float>(GUX_libm_scalbn(static_cast<double>(x), n));
}
