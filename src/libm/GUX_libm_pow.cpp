/* GUX_libm_pow.cpp: x to the power y as 2^(y*log2(x)), with log2(x) carried in extra precision. */
#include "GUX_internal.h"

#include "libm/GUX_libm.h"

using namespace gux_libm;

/* Method:
   1. log2(x) = n + log2(ax) with ax in [1, 2) moved next to 1 or 1.5; log2(ax) is computed
      as t1 + t2 with t1 holding its leading 32 bits, from s = (ax - b)/(ax + b) and a
      degree-6 minimax polynomial in s^2.
   2. y * log2(x) = (y1 + y2) * (t1 + t2) = p_h + p_l with y1 the leading 32 bits of y, so
      that p_h = y1 * t1 is exact.
   3. 2^(p_h + p_l) = 2^n * exp((p_h + p_l - n) * ln2) with the exp kernel.
   Special values follow C99: pow(x, +-0) = 1 and pow(1, y) = 1 for every x and y (NaN
   included), pow(-1, +-inf) = 1. */
double GUX_libm_pow(double x, double y)
{
    static constexpr double bp[] = { 1.0, 1.5 };
    static constexpr double dp_h[] = { 0.0, 5.84962487220764160156e-01 }; /* 0x3FE2B803 40000000 */
    static constexpr double dp_l[] = { 0.0, 1.35003920212974897128e-08 }; /* 0x3E4CFDEB 43CFD006 */
    static constexpr double two53 = 9007199254740992.0;
    /* polynomial for (3/2)*(log(x) - 2s - 2/3*s^3) */
    static constexpr double L1 = 5.99999999999994648725e-01; /* 0x3FE33333 33333303 */
    static constexpr double L2 = 4.28571428578550184252e-01; /* 0x3FDB6DB6 DB6FABFF */
    static constexpr double L3 = 3.33333329818377432918e-01; /* 0x3FD55555 518F264D */
    static constexpr double L4 = 2.72728123808534006489e-01; /* 0x3FD17460 A91D4101 */
    static constexpr double L5 = 2.30660745775561754067e-01; /* 0x3FCD864A 93C9DB65 */
    static constexpr double L6 = 2.06975017800338417784e-01; /* 0x3FCA7E28 4A454EEF */
    static constexpr double P1 = 1.66666666666666019037e-01; /* 0x3FC55555 5555553E */
    static constexpr double P2 = -2.77777777770155933842e-03; /* 0xBF66C16C 16BEBD93 */
    static constexpr double P3 = 6.61375632143793436117e-05; /* 0x3F11566A AF25DE2C */
    static constexpr double P4 = -1.65339022054652515390e-06; /* 0xBEBBBD41 C5D26BF1 */
    static constexpr double P5 = 4.13813679705723846039e-08; /* 0x3E663769 72BEA4D0 */
    static constexpr double lg2 = 6.93147180559945286227e-01; /* 0x3FE62E42 FEFA39EF */
    static constexpr double lg2_h = 6.93147182464599609375e-01; /* 0x3FE62E43 00000000 */
    static constexpr double lg2_l = -1.90465429995776804525e-09; /* 0xBE205C61 0CA86C39 */
    static constexpr double ovt = 8.0085662595372944372e-17; /* -(1024 - log2(ovfl + .5ulp)) */
    static constexpr double cp = 9.61796693925975554329e-01; /* 0x3FEEC709 DC3A03FD = 2/(3ln2) */
    static constexpr double cp_h = 9.61796700954437255859e-01; /* 0x3FEEC709 E0000000 */
    static constexpr double cp_l = -7.02846165095275826516e-09; /* 0xBE3E2FE0 145B01F5 */
    static constexpr double ivln2 = 1.44269504088896338700e+00; /* 0x3FF71547 652B82FE */
    static constexpr double ivln2_h = 1.44269502162933349609e+00; /* 0x3FF71547 60000000 */
    static constexpr double ivln2_l = 1.92596299112661746887e-08; /* 0x3E54AE0B F85DDF44 */

    const int32_t hx = High(x);
    const uint32_t lx = Low(x);
    const int32_t hy = High(y);
    const uint32_t ly = Low(y);
    int32_t ix = hx & 0x7fffffff;
    const int32_t iy = hy & 0x7fffffff;

    if ((iy | ly) == 0) {
        return 1.0; /* x^0 = 1, even for NaN x */
    }
    if (hx == 0x3ff00000 && lx == 0) {
        return 1.0; /* 1^y = 1, even for NaN y */
    }
    if (ix > 0x7ff00000 || (ix == 0x7ff00000 && lx != 0) ||
        iy > 0x7ff00000 || (iy == 0x7ff00000 && ly != 0)) {
        return x + y; /* NaN */
    }

    /* for negative x: yisint 0 when y is not an integer, 1 for an odd and 2 for an even one */
    int yisint = 0;
    if (hx < 0) {
        if (iy >= 0x43400000) {
            yisint = 2; /* |y| >= 2^53: even */
        } else if (iy >= 0x3ff00000) {
            const int k = (iy >> 20) - 0x3ff;
            if (k > 20) {
                const uint32_t j = ly >> (52 - k);
                if ((j << (52 - k)) == ly) {
                    yisint = 2 - static_cast<int>(j & 1);
                }
            } else if (ly == 0) {
                const int32_t j = iy >> (20 - k);
                if ((j << (20 - k)) == iy) {
                    yisint = 2 - static_cast<int>(j & 1);
                }
            }
        }
    }

    if (ly == 0) {
        if (iy == 0x7ff00000) { /* y is +-inf */
            if (((ix - 0x3ff00000) | static_cast<int32_t>(lx)) == 0) {
                return 1.0; /* (-1)^+-inf = 1 */
            }
            if (ix >= 0x3ff00000) { /* (|x| > 1)^+-inf = inf, 0 */
                return (hy >= 0) ? y : 0.0;
            }
            return (hy < 0) ? -y : 0.0; /* (|x| < 1)^-+inf = inf, 0 */
        }
        if (iy == 0x3ff00000) { /* y is +-1 */
            return (hy < 0) ? 1.0 / x : x;
        }
        if (hy == 0x40000000) {
            return x * x; /* y is 2 */
        }
        if (hy == 0x3fe00000 && hx >= 0) {
            return GUX_libm_sqrt(x); /* y is 0.5 and x >= +0 */
        }
    }

    double ax = GUX_libm_fabs(x);
    if (lx == 0 && (ix == 0x7ff00000 || ix == 0 || ix == 0x3ff00000)) {
        /* x is +-0, +-inf or -1 */
        double z = ax;
        if (hy < 0) {
            z = 1.0 / z; /* 1/0 raises division by zero, as it should */
        }
        if (hx < 0) {
            if (((ix - 0x3ff00000) | yisint) == 0) {
                z = (z - z) / (z - z); /* (-1)^non-integer is NaN */
            } else if (yisint == 1) {
                z = -z; /* (x < 0)^odd = -(|x|^odd) */
            }
        }
        return z;
    }

    int32_t n = (static_cast<uint32_t>(hx) >> 31) ? 0 : 1;
    if ((n | yisint) == 0) {
        return (x - x) / (x - x); /* (x < 0)^non-integer is NaN */
    }
    double s = 1.0; /* the sign of the result */
    if ((n | (yisint - 1)) == 0) {
        s = -1.0; /* (x < 0)^odd */
    }

    double t1, t2;
    if (iy > 0x41e00000) { /* |y| > 2^31 */
        if (iy > 0x43f00000) { /* |y| > 2^64: the result must over- or underflow */
            if (ix <= 0x3fefffff) {
                return (hy < 0) ? Huge() * Huge() : Tiny() * Tiny();
            }
            if (ix >= 0x3ff00000) {
                return (hy > 0) ? Huge() * Huge() : Tiny() * Tiny();
            }
        }
        /* over- or underflow unless x is close to one */
        if (ix < 0x3fefffff) {
            return (hy < 0) ? s * Huge() * Huge() : s * Tiny() * Tiny();
        }
        if (ix > 0x3ff00000) {
            return (hy > 0) ? s * Huge() * Huge() : s * Tiny() * Tiny();
        }
        /* |1 - x| <= 2^-20: log(x) by x - x^2/2 + x^3/3 - x^4/4 */
        const double t = ax - 1.0; /* t has 20 trailing zeros */
        const double w = (t * t) * (0.5 - t * (0.3333333333333333333333 - t * 0.25));
        const double u = ivln2_h * t; /* ivln2_h has 21 significant bits */
        const double v = t * ivln2_l - w * ivln2;
        t1 = WithLow(u + v, 0);
        t2 = v - (t1 - u);
    } else {
        n = 0;
        if (ix < 0x00100000) { /* subnormal x */
            ax *= two53;
            n -= 53;
            ix = High(ax);
        }
        n += (ix >> 20) - 0x3ff;
        const int32_t j = ix & 0x000fffff;
        int k;
        ix = j | 0x3ff00000; /* normalise */
        if (j <= 0x3988E) {
            k = 0; /* |x| < sqrt(3/2) */
        } else if (j < 0xBB67A) {
            k = 1; /* |x| < sqrt(3) */
        } else {
            k = 0;
            n += 1;
            ix -= 0x00100000;
        }
        ax = WithHigh(ax, ix);

        /* ss = s_h + s_l = (x - 1)/(x + 1) or (x - 1.5)/(x + 1.5) */
        double u = ax - bp[k];
        double v = 1.0 / (ax + bp[k]);
        const double ss = u * v;
        const double s_h = WithLow(ss, 0);
        /* t_h = ax + bp[k], high part */
        double t_h = FromWords(((ix >> 1) | 0x20000000) + 0x00080000 + (k << 18), 0);
        double t_l = ax - (t_h - bp[k]);
        const double s_l = v * ((u - s_h * t_h) - s_h * t_l);
        /* log(ax) */
        double s2 = ss * ss;
        double r = s2 * s2 * (L1 + s2 * (L2 + s2 * (L3 + s2 * (L4 + s2 * (L5 + s2 * L6)))));
        r += s_l * (s_h + ss);
        s2 = s_h * s_h;
        t_h = WithLow(3.0 + s2 + r, 0);
        t_l = r - ((t_h - 3.0) - s2);
        /* u + v = ss * (1 + ...) */
        u = s_h * t_h;
        v = s_l * t_h + t_l * ss;
        /* 2/(3 log2) * (ss + ...) */
        const double p_h = WithLow(u + v, 0);
        const double p_l = v - (p_h - u);
        const double z_h = cp_h * p_h; /* cp_h + cp_l = 2/(3 log2) */
        const double z_l = cp_l * p_h + p_l * cp + dp_l[k];
        /* log2(ax) = (ss + ...) * 2/(3 log2) = n + dp_h + z_h + z_l */
        const double t = static_cast<double>(n);
        t1 = WithLow(((z_h + z_l) + dp_h[k]) + t, 0);
        t2 = z_l - (((t1 - t) - dp_h[k]) - z_h);
    }

    /* (y1 + y2) * (t1 + t2) with y1 the leading bits of y */
    const double y1 = WithLow(y, 0);
    const double p_l = (y - y1) * t1 + y * t2;
    double p_h = y1 * t1;
    double z = p_l + p_h;
    int32_t j = High(z);
    const int32_t i = static_cast<int32_t>(Low(z));
    if (j >= 0x40900000) { /* z >= 1024 */
        if (((j - 0x40900000) | i) != 0) {
            return s * Huge() * Huge(); /* overflow */
        }
        if (p_l + ovt > z - p_h) {
            return s * Huge() * Huge();
        }
    } else if ((j & 0x7fffffff) >= 0x4090cc00) { /* z <= -1075 */
        if (((j - static_cast<int32_t>(0xc090cc00)) | i) != 0) {
            return s * Tiny() * Tiny(); /* underflow */
        }
        if (p_l <= z - p_h) {
            return s * Tiny() * Tiny();
        }
    }

    /* 2^(p_h + p_l) */
    const int32_t iz = j & 0x7fffffff;
    int k = (iz >> 20) - 0x3ff;
    n = 0;
    if (iz > 0x3fe00000) { /* |z| > 0.5: n = nearest integer to z */
        n = j + (0x00100000 >> (k + 1));
        k = ((n & 0x7fffffff) >> 20) - 0x3ff; /* k for n */
        const double t = FromWords(n & ~(0x000fffff >> k), 0);
        n = ((n & 0x000fffff) | 0x00100000) >> (20 - k);
        if (j < 0) {
            n = -n;
        }
        p_h -= t;
    }
    double t = WithLow(p_l + p_h, 0);
    const double u = t * lg2_h;
    const double v = (p_l - (t - p_h)) * lg2 + t * lg2_l;
    z = u + v;
    const double w = v - (z - u);
    t = z * z;
    t1 = z - t * (P1 + t * (P2 + t * (P3 + t * (P4 + t * P5))));
    const double r = (z * t1) / (t1 - 2.0) - (w + z * w);
    z = 1.0 - (r - z);
    j = High(z) + (n << 20);
    if ((j >> 20) <= 0) {
        z = GUX_libm_scalbn(z, n); /* subnormal result */
    } else {
        z = WithHigh(z, j);
    }
    return s * z;
}
