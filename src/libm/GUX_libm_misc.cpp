/* GUX_libm_misc.cpp: the exact routines: fabs, copysign, floor, ceil, scalbn, sqrt and fmod. */
#include "GUX_internal.h"

#include "libm/GUX_libm.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define GUX_LIBM_SSE2_SQRT 1
#endif

using namespace gux_libm;

static constexpr uint64_t SignBit = 0x8000000000000000ull;
static constexpr uint64_t ExpMask = 0x7ff0000000000000ull;
static constexpr uint64_t MantMask = 0x000fffffffffffffull;
static constexpr uint64_t Hidden = 0x0010000000000000ull;

double GUX_libm_fabs(double x)
{
    return FromBits(Bits(x) & ~SignBit);
}

double GUX_libm_copysign(double x, double y)
{
    return FromBits((Bits(x) & ~SignBit) | (Bits(y) & SignBit));
}

double GUX_libm_floor(double x)
{
    int32_t i0 = High(x);
    uint32_t i1 = Low(x);
    const int32_t j0 = ((i0 >> 20) & 0x7ff) - 0x3ff;

    if (j0 < 20) {
        if (j0 < 0) { /* |x| < 1: the result is +0, -0 or -1 */
            if (Huge() + x > 0.0) { /* raises inexact when x is not zero */
                if (i0 >= 0) {
                    i0 = 0;
                    i1 = 0;
                } else if (((i0 & 0x7fffffff) | i1) != 0) {
                    i0 = static_cast<int32_t>(0xbff00000);
                    i1 = 0;
                }
            }
        } else {
            const int32_t i = 0x000fffff >> j0;
            if (((i0 & i) | i1) == 0) {
                return x; /* already integral */
            }
            if (Huge() + x > 0.0) {
                if (i0 < 0) {
                    i0 += 0x00100000 >> j0;
                }
                i0 &= ~i;
                i1 = 0;
            }
        }
    } else if (j0 > 51) {
        if (j0 == 0x400) {
            return x + x; /* inf or NaN */
        }
        return x; /* every double this large is integral */
    } else {
        const uint32_t i = 0xffffffffu >> (j0 - 20);
        if ((i1 & i) == 0) {
            return x;
        }
        if (Huge() + x > 0.0) {
            if (i0 < 0) {
                if (j0 == 20) {
                    i0 += 1;
                } else {
                    const uint32_t j = i1 + (1u << (52 - j0));
                    if (j < i1) {
                        i0 += 1; /* carry into the high word */
                    }
                    i1 = j;
                }
            }
            i1 &= ~i;
        }
    }
    return FromWords(i0, i1);
}

/* The rule is floor-based: the next integer up whenever x lies above its floor. For x in
   (-1, 0) that is -1 + 1 = +0.0 (where IEEE ceil would keep the sign and give -0.0); a zero
   argument has nothing above its floor and keeps its sign. */
double GUX_libm_ceil(double x)
{
    const double f = GUX_libm_floor(x);
    if ((Bits(x) & ExpMask) == ExpMask) {
        return f; /* inf or NaN: x - f would raise invalid for the infinities */
    }
    return (x - f > 0.0) ? f + 1.0 : f;
}

double GUX_libm_scalbn(double x, int n)
{
    static constexpr double two54 = 1.80143985094819840000e+16;
    static constexpr double twom54 = 5.55111512312578270212e-17;

    /* Any |n| beyond 50000 over- or underflows every double; clamping first keeps the
       exponent sum below from overflowing int. */
    if (n > 50000) {
        n = 50000;
    } else if (n < -50000) {
        n = -50000;
    }

    int32_t hx = High(x);
    const uint32_t lx = Low(x);
    int32_t k = (hx & 0x7ff00000) >> 20;
    if (k == 0) { /* zero or subnormal */
        if ((lx | (hx & 0x7fffffff)) == 0) {
            return x;
        }
        x *= two54;
        hx = High(x);
        k = ((hx & 0x7ff00000) >> 20) - 54;
    }
    if (k == 0x7ff) {
        return x + x; /* inf or NaN */
    }
    k += n;
    if (k > 0x7fe) {
        return Huge() * GUX_libm_copysign(Huge(), x); /* overflow */
    }
    if (k > 0) {
        return WithHigh(x, (hx & static_cast<int32_t>(0x800fffff)) | (k << 20));
    }
    if (k <= -54) {
        return Tiny() * GUX_libm_copysign(Tiny(), x); /* underflow */
    }
    k += 54; /* subnormal result: scale in range, then round once in the multiply */
    x = WithHigh(x, (hx & static_cast<int32_t>(0x800fffff)) | (k << 20));
    return x * twom54;
}

double GUX_libm_sqrt_bitwise(double x)
{
    const uint64_t ux = Bits(x);
    if ((ux & ExpMask) == ExpMask) {
        return x * x + x; /* NaN stays NaN, +inf stays +inf, -inf gives invalid */
    }
    if ((ux & ~SignBit) == 0) {
        return x; /* sqrt(+-0) = +-0 */
    }
    if (ux & SignBit) {
        return (x - x) / (x - x); /* negative: invalid */
    }

    /* x = m * 2^(e-52) with m normalised to 53 bits */
    int e = static_cast<int>(ux >> 52);
    uint64_t m = ux & MantMask;
    if (e == 0) {
        e = 1;
        while ((m & Hidden) == 0) {
            m <<= 1;
            --e;
        }
    } else {
        m |= Hidden;
    }
    e -= 1023;
    if (e & 1) { /* make the exponent even so that it halves exactly */
        m <<= 1;
        --e;
    }

    /* Digit-by-digit root of m * 2^54 (54 pairs of bits; the low 27 pairs are zero): q gets
       54 bits, the 53 of the result and one guard bit; a non-zero remainder is the sticky
       bit. The remainder stays below 2q + 1 < 2^55, so 64-bit words suffice. */
    uint64_t q = 0, rem = 0;
    for (int i = 53; i >= 0; --i) {
        const uint64_t pair = (i >= 27) ? ((m >> (2 * i - 54)) & 3) : 0;
        rem = (rem << 2) | pair;
        const uint64_t trial = (q << 2) | 1;
        if (rem >= trial) {
            rem -= trial;
            q = (q << 1) | 1;
        } else {
            q <<= 1;
        }
    }

    uint64_t r = q >> 1;
    const bool guard = (q & 1) != 0;
    if (guard || rem != 0) {
        /* Inexact: let the floating-point unit tell the rounding direction (and raise
           inexact). An exact half cannot occur, as the square of a 54-bit odd number is odd. */
        double z = 1.0 - Tiny();
        if (z >= 1.0) {
            z = 1.0 + Tiny();
            if (z > 1.0 || guard) {
                r += 1;
            }
        }
    }
    int be = e / 2 + 1023;
    if (r == (Hidden << 1)) {
        r >>= 1;
        ++be;
    }
    return FromBits((static_cast<uint64_t>(be) << 52) | (r & MantMask));
}

double GUX_libm_sqrt(double x)
{
#ifdef GUX_LIBM_SSE2_SQRT
    /* The instruction is IEEE's correctly rounded square root, the same result as the
       bit-by-bit method in every rounding mode, with the same flags. */
    return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_set_sd(x), _mm_set_sd(x)));
#else
    return GUX_libm_sqrt_bitwise(x);
#endif
}

double GUX_libm_fmod(double x, double y)
{
    uint64_t ux = Bits(x);
    uint64_t uy = Bits(y);
    const uint64_t sx = ux & SignBit;
    ux &= ~SignBit;
    uy &= ~SignBit;

    if (uy == 0 || ux >= ExpMask || uy > ExpMask) {
        return (x * y) / (x * y); /* y zero, x not finite or y NaN: NaN */
    }
    if (ux <= uy) {
        if (ux < uy) {
            return x; /* |x| < |y| */
        }
        return FromBits(sx); /* |x| = |y|: zero with the sign of x */
    }

    int ex = static_cast<int>(ux >> 52);
    int ey = static_cast<int>(uy >> 52);
    uint64_t mx, my;
    if (ex == 0) {
        mx = ux;
        ex = 1;
        while ((mx & Hidden) == 0) {
            mx <<= 1;
            --ex;
        }
    } else {
        mx = (ux & MantMask) | Hidden;
    }
    if (ey == 0) {
        my = uy;
        ey = 1;
        while ((my & Hidden) == 0) {
            my <<= 1;
            --ey;
        }
    } else {
        my = (uy & MantMask) | Hidden;
    }

    /* Shift and subtract, one bit of quotient per step; every step is exact. */
    for (int n = ex - ey; n > 0; --n) {
        if (mx >= my) {
            mx -= my;
            if (mx == 0) {
                return FromBits(sx);
            }
        }
        mx <<= 1;
    }
    if (mx >= my) {
        mx -= my;
    }
    if (mx == 0) {
        return FromBits(sx);
    }
    while ((mx & Hidden) == 0) {
        mx <<= 1;
        --ey;
    }
    if (ey >= 1) {
        return FromBits(sx | (static_cast<uint64_t>(ey) << 52) | (mx & MantMask));
    }
    /* Subnormal result: the remainder is a multiple of the smallest step of y, so the
       shift drops only zero bits. */
    mx >>= (1 - ey);
    return FromBits(sx | mx);
}
