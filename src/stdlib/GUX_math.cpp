/* GUX_math.cpp: the public math functions; the float forms compute in double and round once. */
#include "GUX_internal.h"

#include "libm/GUX_libm.h"

/* The routines themselves live in src/libm, so that every build gets the same results
   whatever C run-time it links with. */

double GUX_acos(double x)
{
    return GUX_libm_acos(x);
}

float GUX_acosf(float x)
{
    return static_cast<float>(GUX_libm_acos(static_cast<double>(x)));
}

double GUX_asin(double x)
{
    return GUX_libm_asin(x);
}

float GUX_asinf(float x)
{
    return static_cast<float>(GUX_libm_asin(static_cast<double>(x)));
}

double GUX_atan(double x)
{
    return GUX_libm_atan(x);
}

float GUX_atanf(float x)
{
    return static_cast<float>(GUX_libm_atan(static_cast<double>(x)));
}

double GUX_atan2(double y, double x)
{
    return GUX_libm_atan2(y, x);
}

float GUX_atan2f(float y, float x)
{
    return static_cast<float>(GUX_libm_atan2(static_cast<double>(y), static_cast<double>(x)));
}

double GUX_ceil(double x)
{
    return GUX_libm_ceil(x);
}

float GUX_ceilf(float x)
{
    return static_cast<float>(GUX_libm_ceil(static_cast<double>(x)));
}

double GUX_copysign(double x, double y)
{
    return GUX_libm_copysign(x, y);
}

float GUX_copysignf(float x, float y)
{
    return static_cast<float>(GUX_libm_copysign(static_cast<double>(x), static_cast<double>(y)));
}

double GUX_cos(double x)
{
    return GUX_libm_cos(x);
}

float GUX_cosf(float x)
{
    return static_cast<float>(GUX_libm_cos(static_cast<double>(x)));
}

double GUX_exp(double x)
{
    return GUX_libm_exp(x);
}

float GUX_expf(float x)
{
    return static_cast<float>(GUX_libm_exp(static_cast<double>(x)));
}

double GUX_fabs(double x)
{
    return GUX_libm_fabs(x);
}

float GUX_fabsf(float x)
{
    return static_cast<float>(GUX_libm_fabs(static_cast<double>(x)));
}

double GUX_floor(double x)
{
    return GUX_libm_floor(x);
}

float GUX_floorf(float x)
{
    return static_cast<float>(GUX_libm_floor(static_cast<double>(x)));
}

double GUX_fmod(double x, double y)
{
    return GUX_libm_fmod(x, y);
}

float GUX_fmodf(float x, float y)
{
    return static_cast<float>(GUX_libm_fmod(static_cast<double>(x), static_cast<double>(y)));
}

double GUX_log(double x)
{
    return GUX_libm_log(x);
}

float GUX_logf(float x)
{
    return static_cast<float>(GUX_libm_log(static_cast<double>(x)));
}

double GUX_log10(double x)
{
    return GUX_libm_log10(x);
}

float GUX_log10f(float x)
{
    return static_cast<float>(GUX_libm_log10(static_cast<double>(x)));
}

double GUX_pow(double x, double y)
{
    return GUX_libm_pow(x, y);
}

float GUX_powf(float x, float y)
{
    return static_cast<float>(GUX_libm_pow(static_cast<double>(x), static_cast<double>(y)));
}

double GUX_scalbn(double x, int n)
{
    return GUX_libm_scalbn(x, n);
}

float GUX_scalbnf(float x, int n)
{
    return static_cast<float>(GUX_libm_scalbn(static_cast<double>(x), n));
}

double GUX_sin(double x)
{
    return GUX_libm_sin(x);
}

float GUX_sinf(float x)
{
    return static_cast<float>(GUX_libm_sin(static_cast<double>(x)));
}

double GUX_sqrt(double x)
{
    return GUX_libm_sqrt(x);
}

float GUX_sqrtf(float x)
{
    return static_cast<float>(GUX_libm_sqrt(static_cast<double>(x)));
}

double GUX_tan(double x)
{
    return GUX_libm_tan(x);
}

float GUX_tanf(float x)
{
    return static_cast<float>(GUX_libm_tan(static_cast<double>(x)));
}
