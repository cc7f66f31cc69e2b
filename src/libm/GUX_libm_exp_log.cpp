/* GUX_libm_exp_log.cpp: exp, log and log10 by argument reduction and minimax polynomials. */
#include "GUX_internal.h"

#include "libm/GUX_libm.h"

using namespace gux_libm;

/* ln 2 split so that k * ln2_hi is exact for every |k| < 2^11 */
static constexpr double ln2_hi = 6.93147180369123816490e-01; /* 0x3FE62E42 FEE00000 */
static constexpr double ln2_lo = 1.90821492927058770002e-10; /* 0x3DEA39EF 35793C76 */
static constexpr double two54 = 1.80143985094819840000e+16;  /* 0x43500000 00000000 */

/* exp:
   x = k*ln2 + r with |r| <= 0.5*ln2; exp(r) = 1 + r + r*c(r)/(2 - c(r)), where
   c(r) = r - r^2*P(r^2) and P is a degree-5 minimax fit (error below 2^-59); then scale by
   2^k in the exponent field. */
double GUX_libm_exp(double x)
{
    static constexpr double o_threshold = 7.09782712893383973096e+02; /* 0x40862E42 FEFA39EF */
    static constexpr double u_threshold = -7.45133219101941108420e+02; /* 0xC0874910 D52D3051 */
    static constexpr double invln2 = 1.44269504088896338700e+00; /* 0x3FF71547 652B82FE */
    static constexpr double twom1000 = 9.33263618503218878990e-302; /* 2^-1000 */
    static constexpr double P1 = 1.66666666666666019037e-01; /* 0x3FC55555 5555553E */
    static constexpr double P2 = -2.77777777770155933842e-03; /* 0xBF66C16C 16BEBD93 */
    static constexpr double P3 = 6.61375632143793436117e-05; /* 0x3F11566A AF25DE2C */
    static constexpr double P4 = -1.65339022054652515390e-06; /* 0xBEBBBD41 C5D26BF1 */
    static constexpr double P5 = 4.13813679705723846039e-08; /* 0x3E663769 72BEA4D0 */

    const uint32_t hxs = static_cast<uint32_t>(High(x));
    const int xsb = static_cast<int>(hxs >> 31);
    const uint32_t hx = hxs & 0x7fffffff;

    if (hx >= 0x40862E42) { /* |x| >= 709.78...: overflow, underflow or not finite */
        if (hx >= 0x7ff00000) {
            if (((hx & 0xfffff) | Low(x)) != 0) {
                return x + x; /* NaN */
            }
            return (xsb == 0) ? x : 0.0; /* exp(+inf) = inf, exp(-inf) = 0 */
        }
        if (x > o_threshold) {
            return Huge() * Huge();
        }
        if (x < u_threshold) {
            return Tiny() * Tiny();
        }
    }

    double hi = 0.0, lo = 0.0;
    int k = 0;
    if (hx > 0x3fd62e42) { /* |x| > 0.5 ln2 */
        if (hx < 0x3FF0A2B2) { /* and |x| < 1.5 ln2: k is +-1 */
            hi = xsb ? x + ln2_hi : x - ln2_hi;
            lo = xsb ? -ln2_lo : ln2_lo;
            k = 1 - xsb - xsb;
        } else {
            k = static_cast<int>(invln2 * x + (xsb ? -0.5 : 0.5));
            const double t = k;
            hi = x - t * ln2_hi; /* exact: t has at most 11 bits */
            lo = t * ln2_lo;
        }
        x = hi - lo;
    } else if (hx < 0x3e300000) { /* |x| < 2^-28: exp(x) rounds to 1 + x */
        if (Huge() + x > 1.0) {
            return 1.0 + x; /* inexact unless x is zero */
        }
    }

    const double t = x * x;
    const double c = x - t * (P1 + t * (P2 + t * (P3 + t * (P4 + t * P5))));
    if (k == 0) {
        return 1.0 - ((x * c) / (c - 2.0) - x);
    }
    double y = 1.0 - ((lo - (x * c) / (2.0 - c)) - hi);
    if (k >= -1021) {
        return WithHigh(y, High(y) + (k << 20));
    }
    /* the result is subnormal: scale to 2^(k+1000), then round once in the multiply */
    y = WithHigh(y, High(y) + ((k + 1000) << 20));
    return y * twom1000;
}

/* log:
   x = 2^k * (1 + f) with sqrt(2)/2 < 1 + f < sqrt(2); log(1 + f) = f - f^2/2 + s*(f^2/2 + R)
   with s = f/(2 + f) and R a degree-7 minimax polynomial in s^2 (error below 2^-58.45). */
double GUX_libm_log(double x)
{
    static constexpr double Lg1 = 6.666666666666735130e-01; /* 3FE55555 55555593 */
    static constexpr double Lg2 = 3.999999999940941908e-01; /* 3FD99999 9997FA04 */
    static constexpr double Lg3 = 2.857142874366239149e-01; /* 3FD24924 94229359 */
    static constexpr double Lg4 = 2.222219843214978396e-01; /* 3FCC71C5 1D8E78AF */
    static constexpr double Lg5 = 1.818357216161805012e-01; /* 3FC74664 96CB03DE */
    static constexpr double Lg6 = 1.531383769920937332e-01; /* 3FC39A09 D078C69F */
    static constexpr double Lg7 = 1.479819860511658591e-01; /* 3FC2F112 DF3E5244 */

    int32_t hx = High(x);
    const uint32_t lx = Low(x);

    int k = 0;
    if (hx < 0x00100000) { /* x < 2^-1022: zero, negative or subnormal */
        if (((hx & 0x7fffffff) | lx) == 0) {
            return -two54 / Zero(); /* log(+-0) = -inf, division by zero */
        }
        if (hx < 0) {
            return (x - x) / Zero(); /* log(negative) = NaN, invalid */
        }
        k -= 54;
        x *= two54; /* scale the subnormal up */
        hx = High(x);
    }
    if (hx >= 0x7ff00000) {
        return x + x;
    }
    k += (hx >> 20) - 1023;
    hx &= 0x000fffff;
    int32_t i = (hx + 0x95f64) & 0x100000;
    x = WithHigh(x, hx | (i ^ 0x3ff00000)); /* normalise x or x/2 into [sqrt(2)/2, sqrt(2)) */
    k += (i >> 20);
    const double f = x - 1.0;
    const double dk = k;

    if ((0x000fffff & (2 + hx)) < 3) { /* |f| < 2^-20 */
        if (f == 0.0) {
            if (k == 0) {
                return 0.0;
            }
            return dk * ln2_hi + dk * ln2_lo;
        }
        const double R = f * f * (0.5 - 0.33333333333333333 * f);
        if (k == 0) {
            return f - R;
        }
        return dk * ln2_hi - ((R - dk * ln2_lo) - f);
    }
    const double s = f / (2.0 + f);
    const double z = s * s;
    i = hx - 0x6147a;
    const double w = z * z;
    const int32_t j = 0x6b851 - hx;
    const double t1 = w * (Lg2 + w * (Lg4 + w * Lg6));
    const double t2 = z * (Lg1 + w * (Lg3 + w * (Lg5 + w * Lg7)));
    i |= j;
    const double R = t2 + t1;
    if (i > 0) { /* f above about 0.35 in magnitude: keep f^2/2 apart for accuracy */
        const double hfsq = 0.5 * f * f;
        if (k == 0) {
            return f - (hfsq - s * (hfsq + R));
        }
        return dk * ln2_hi - ((hfsq - (s * (hfsq + R) + dk * ln2_lo)) - f);
    }
    if (k == 0) {
        return f - s * (f - R);
    }
    return dk * ln2_hi - ((s * (f - R) - dk * ln2_lo) - f);
}

/* log10: x = 2^k * (1 + f) as for log; log(1 + f) = hi + lo with hi = f - f^2/2 cut to its
   leading bits, and each part multiplied by 1/ln10 split as ivln10hi + ivln10lo, adding
   k*log10(2) in the same way, so that only the final addition rounds at full size. */
double GUX_libm_log10(double x)
{
    static constexpr double ivln10hi = 4.34294481878168880939e-01; /* 0x3FDBCB7B 15200000 */
    static constexpr double ivln10lo = 2.50829467116452752298e-11; /* 0x3DBB9438 CA9AADD5 */
    static constexpr double log10_2hi = 3.01029995663611771306e-01; /* 0x3FD34413 509F6000 */
    static constexpr double log10_2lo = 3.69423907715893078616e-13; /* 0x3D59FEF3 11F12B36 */
    static constexpr double Lg1 = 6.666666666666735130e-01;
    static constexpr double Lg2 = 3.999999999940941908e-01;
    static constexpr double Lg3 = 2.857142874366239149e-01;
    static constexpr double Lg4 = 2.222219843214978396e-01;
    static constexpr double Lg5 = 1.818357216161805012e-01;
    static constexpr double Lg6 = 1.531383769920937332e-01;
    static constexpr double Lg7 = 1.479819860511658591e-01;

    int32_t hx = High(x);
    const uint32_t lx = Low(x);

    int32_t k = 0;
    if (hx < 0x00100000) {
        if (((hx & 0x7fffffff) | lx) == 0) {
            return -two54 / Zero(); /* log10(+-0) = -inf, division by zero */
        }
        if (hx < 0) {
            return (x - x) / Zero(); /* log10(negative) = NaN, invalid */
        }
        k -= 54;
        x *= two54;
        hx = High(x);
    }
    if (hx >= 0x7ff00000) {
        return x + x;
    }
    if (hx == 0x3ff00000 && Low(x) == 0) {
        return 0.0; /* log10(1) = +0 */
    }
    k += (hx >> 20) - 1023;
    hx &= 0x000fffff;
    const int32_t i = (hx + 0x95f64) & 0x100000;
    x = WithHigh(x, hx | (i ^ 0x3ff00000));
    k += (i >> 20);
    const double y = static_cast<double>(k);
    const double f = x - 1.0;
    const double hfsq = 0.5 * f * f;

    /* s*(f^2/2 + R) of log(1 + f) = f - f^2/2 + s*(f^2/2 + R) */
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double t1 = w * (Lg2 + w * (Lg4 + w * Lg6));
    const double t2 = z * (Lg1 + w * (Lg3 + w * (Lg5 + w * Lg7)));
    const double r = s * (hfsq + t2 + t1);

    const double hi = WithLow(f - hfsq, 0);
    const double lo = (f - hi) - hfsq + r;
    double val_hi = hi * ivln10hi;
    const double y2 = y * log10_2hi;
    double val_lo = y * log10_2lo + (lo + hi) * ivln10lo + lo * ivln10hi;
    /* y2 + val_hi can cancel or grow: add it in extra precision */
    const double sum = y2 + val_hi;
    val_lo += (y2 - sum) + val_hi;
    val_hi = sum;
    return val_lo + val_hi;
}
