/* GUX_libm_atan.cpp: atan and atan2, and acos and asin built on them. */
#include "GUX_internal.h"

#include "libm/GUX_libm.h"

using namespace gux_libm;

static constexpr double pi_o_4 = 7.8539816339744827900E-01; /* 0x3FE921FB 54442D18 */
static constexpr double pi_o_2 = 1.5707963267948965580E+00; /* 0x3FF921FB 54442D18 */
static constexpr double pi = 3.1415926535897931160E+00; /* 0x400921FB 54442D18 */
static constexpr double pi_lo = 1.2246467991473531772E-16; /* 0x3CA1A626 33145C07 */

/* atan: the argument is moved to |t| <= 7/16 through atan(x) = atan(c) + atan((x - c)/(1 + x*c))
   for c in {1/2, 1, 3/2, inf}, atan(c) being kept as hi + lo; then an odd minimax polynomial
   of degree 23 (error below 2^-60). */
double GUX_libm_atan(double x)
{
    static constexpr double atanhi[] = {
        4.63647609000806093515e-01, /* atan(0.5) hi 0x3FDDAC67 0561BB4F */
        7.85398163397448278999e-01, /* atan(1.0) hi 0x3FE921FB 54442D18 */
        9.82793723247329054082e-01, /* atan(1.5) hi 0x3FEF730B D281F69B */
        1.57079632679489655800e+00, /* atan(inf) hi 0x3FF921FB 54442D18 */
    };
    static constexpr double atanlo[] = {
        2.26987774529616870924e-17, /* atan(0.5) lo 0x3C7A2B7F 222F65E2 */
        3.06161699786838301793e-17, /* atan(1.0) lo 0x3C81A626 33145C07 */
        1.39033110312309984516e-17, /* atan(1.5) lo 0x3C700788 7AF0CBBD */
        6.12323399573676603587e-17, /* atan(inf) lo 0x3C91A626 33145C07 */
    };
    static constexpr double aT[] = {
        3.33333333333329318027e-01, /* 0x3FD55555 5555550D */
        -1.99999999998764832476e-01, /* 0xBFC99999 9998EBC4 */
        1.42857142725034663711e-01, /* 0x3FC24924 920083FF */
        -1.11111104054623557880e-01, /* 0xBFBC71C6 FE231671 */
        9.09088713343650656196e-02, /* 0x3FB745CD C54C206E */
        -7.69187620504482999495e-02, /* 0xBFB3B0F2 AF749A6D */
        6.66107313738753120669e-02, /* 0x3FB10D66 A0D03D51 */
        -5.83357013379057348645e-02, /* 0xBFADDE2D 52DEFD9A */
        4.97687799461593236017e-02, /* 0x3FA97B4B 24760DEB */
        -3.65315727442169155270e-02, /* 0xBFA2B444 2C6A6C2F */
        1.62858201153657823623e-02, /* 0x3F90AD3A E322DA11 */
    };

    const int32_t hx = High(x);
    const int32_t ix = hx & 0x7fffffff;
    int id;

    if (ix >= 0x44100000) { /* |x| >= 2^66: atan(x) rounds to +-pi/2 */
        if (ix > 0x7ff00000 || (ix == 0x7ff00000 && Low(x) != 0)) {
            return x + x; /* NaN */
        }
        /* hi + lo, evaluated at run time so that inexact is raised */
        const double lo = atanlo[3] + Zero();
        return (hx > 0) ? atanhi[3] + lo : -atanhi[3] - lo;
    }
    if (ix < 0x3fdc0000) { /* |x| < 0.4375 */
        if (ix < 0x3e200000) { /* |x| < 2^-29: atan(x) rounds to x */
            if (Huge() + x > 1.0) {
                return x; /* raises inexact */
            }
        }
        id = -1;
    } else {
        x = GUX_libm_fabs(x);
        if (ix < 0x3ff30000) { /* |x| < 1.1875 */
            if (ix < 0x3fe60000) { /* 7/16 <= |x| < 11/16 */
                id = 0;
                x = (2.0 * x - 1.0) / (2.0 + x);
            } else { /* 11/16 <= |x| < 19/16 */
                id = 1;
                x = (x - 1.0) / (x + 1.0);
            }
        } else {
            if (ix < 0x40038000) { /* |x| < 2.4375 */
                id = 2;
                x = (x - 1.5) / (1.0 + 1.5 * x);
            } else { /* 2.4375 <= |x| < 2^66 */
                id = 3;
                x = -1.0 / x;
            }
        }
    }

    const double z = x * x;
    const double w = z * z;
    /* odd and even coefficients apart */
    const double s1 = z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
    const double s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
    if (id < 0) {
        return x - x * (s1 + s2);
    }
    const double r = atanhi[id] - ((x * (s1 + s2) - atanlo[id]) - x);
    return (hx < 0) ? -r : r;
}

/* atan2: the special cases of signed zeros and infinities, then atan(|y/x|) placed in its
   quadrant, adding pi as hi + lo. */
double GUX_libm_atan2(double y, double x)
{
    const int32_t hx = High(x);
    const int32_t ix = hx & 0x7fffffff;
    const uint32_t lx = Low(x);
    const int32_t hy = High(y);
    const int32_t iy = hy & 0x7fffffff;
    const uint32_t ly = Low(y);

    if ((static_cast<uint32_t>(ix) | ((lx | (0u - lx)) >> 31)) > 0x7ff00000u ||
        (static_cast<uint32_t>(iy) | ((ly | (0u - ly)) >> 31)) > 0x7ff00000u) {
        return x + y; /* x or y is NaN */
    }
    if (hx == 0x3ff00000 && lx == 0) {
        return GUX_libm_atan(y); /* x = 1 */
    }
    const int m = ((hy >> 31) & 1) | ((hx >> 30) & 2); /* 2*sign(x) + sign(y) */

    if ((static_cast<uint32_t>(iy) | ly) == 0) { /* y = +-0 */
        switch (m) {
        case 0:
        case 1:
            return y; /* atan(+-0, +anything) = +-0 */
        case 2:
            return pi + Tiny(); /* atan(+0, -anything) = pi */
        default:
            return -pi - Tiny(); /* atan(-0, -anything) = -pi */
        }
    }
    if ((static_cast<uint32_t>(ix) | lx) == 0) { /* x = +-0 */
        return (hy < 0) ? -pi_o_2 - Tiny() : pi_o_2 + Tiny();
    }
    if (ix == 0x7ff00000) { /* x is +-inf */
        if (iy == 0x7ff00000) {
            switch (m) {
            case 0:
                return pi_o_4 + Tiny();
            case 1:
                return -pi_o_4 - Tiny();
            case 2:
                return 3.0 * pi_o_4 + Tiny();
            default:
                return -3.0 * pi_o_4 - Tiny();
            }
        }
        switch (m) {
        case 0:
            return 0.0;
        case 1:
            return -0.0;
        case 2:
            return pi + Tiny();
        default:
            return -pi - Tiny();
        }
    }
    if (iy == 0x7ff00000) { /* y is +-inf */
        return (hy < 0) ? -pi_o_2 - Tiny() : pi_o_2 + Tiny();
    }

    double z;
    const int32_t k = (iy - ix) >> 20;
    if (k > 60) { /* |y/x| > 2^60 */
        z = pi_o_2 + 0.5 * (pi_lo + Zero());
    } else if (hx < 0 && k < -60) { /* |y|/x < -2^60 */
        z = 0.0;
    } else {
        z = GUX_libm_atan(GUX_libm_fabs(y / x));
    }
    switch (m) {
    case 0:
        return z; /* atan(+, +) */
    case 1:
        return -z; /* atan(-, +) */
    case 2:
        return pi - (z - pi_lo); /* atan(+, -) */
    default:
        return (z - pi_lo) - pi; /* atan(-, -) */
    }
}

/* acos(v) = atan(sqrt(1 - v^2) / v), plus pi when that is negative, i.e. the angle of the
   point (v, sqrt(1 - v^2)): atan2 gives it without dividing by v (no division-by-zero flag
   at v = 0) and adds pi in extra precision. 1 - v^2 is formed as (1 - v)(1 + v): one factor
   is exact near either end, where v*v would round away most of the digits. */
double GUX_libm_acos(double v)
{
    if (v == -1.0) {
        return pi;
    }
    return GUX_libm_atan2(GUX_libm_sqrt((1.0 - v) * (1.0 + v)), v);
}

/* asin(v) = pi/2 - acos(v), which equals atan(v / sqrt(1 - v^2)) on [-1, 1]. That form is
   evaluated instead: the difference would cancel every digit for small v (asin(1e-300) would
   give 0, asin(-0.0) would give +0.0). */
double GUX_libm_asin(double v)
{
    if (v == -1.0) {
        return -pi_o_2;
    }
    return GUX_libm_atan2(v, GUX_libm_sqrt((1.0 - v) * (1.0 + v)));
}
