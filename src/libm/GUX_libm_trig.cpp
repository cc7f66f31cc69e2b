/* GUX_libm_trig.cpp: sin, cos and tan: reduction modulo pi/2 (exact for every double) and the kernels. */
#include "GUX_internal.h"

#include "libm/GUX_libm.h"

using namespace gux_libm;

/* 2/pi in 24-bit pieces: 1584 bits, enough for the exact reduction of the largest double
   (its binary point lies about 1024 bits in, and up to 60 more bits may cancel). */
static constexpr int32_t two_over_pi[] = {
    0xA2F983, 0x6E4E44, 0x1529FC, 0x2757D1, 0xF534DD, 0xC0DB62, 0x95993C, 0x439041, 0xFE5163,
    0xABDEBB, 0xC561B7, 0x246E3A, 0x424DD2, 0xE00649, 0x2EEA09, 0xD1921C, 0xFE1DEB, 0x1CB129,
    0xA73EE8, 0x8235F5, 0x2EBB44, 0x84E99C, 0x7026B4, 0x5F7E41, 0x3991D6, 0x398353, 0x39F49C,
    0x845F8B, 0xBDF928, 0x3B1FF8, 0x97FFDE, 0x05980F, 0xEF2F11, 0x8B5A0A, 0x6D1F6D, 0x367ECF,
    0x27CB09, 0xB74F46, 0x3F669E, 0x5FEA2D, 0x7527BA, 0xC7EBE5, 0xF17B3D, 0x0739F7, 0x8A5292,
    0xEA6BFB, 0x5FB11F, 0x8D5D08, 0x560330, 0x46FC7B, 0x6BABF0, 0xCFBC20, 0x9AF436, 0x1DA9E3,
    0x91615E, 0xE61B08, 0x659985, 0x5F14A0, 0x68408D, 0xFFD880, 0x4D7327, 0x310606, 0x1556CA,
    0x73A8C9, 0x60E27B, 0xC08C6B,
};
static constexpr int TwoOverPiCount = static_cast<int>(sizeof(two_over_pi) / sizeof(two_over_pi[0]));

/* high words of n*pi/2, n = 1..32: an argument whose high word equals one of these lies near
   a multiple of pi/2 and may lose many bits to cancellation */
static constexpr int32_t npio2_hw[] = {
    0x3FF921FB, 0x400921FB, 0x4012D97C, 0x401921FB, 0x401F6A7A, 0x4022D97C, 0x4025FDBB, 0x402921FB,
    0x402C463A, 0x402F6A7A, 0x4031475C, 0x4032D97C, 0x40346B9C, 0x4035FDBB, 0x40378FDB, 0x403921FB,
    0x403AB41B, 0x403C463A, 0x403DD85A, 0x403F6A7A, 0x40407E4C, 0x4041475C, 0x4042106C, 0x4042D97C,
    0x4043A28C, 0x40446B9C, 0x404534AC, 0x4045FDBB, 0x4046C6CB, 0x40478FDB, 0x404858EB, 0x404921FB,
};

/* pi/2 in 24-bit pieces, for converting the reduced fraction back to radians */
static constexpr double PIo2[] = {
    1.57079625129699707031e+00, /* 0x3FF921FB 40000000 */
    7.54978941586159635335e-08, /* 0x3E74442D 00000000 */
    5.39030252995776476554e-15, /* 0x3CF84698 80000000 */
    3.28200341580791294123e-22, /* 0x3B78CC51 60000000 */
    1.27065575308067607349e-29, /* 0x39F01B83 80000000 */
    1.22933308981111328932e-36, /* 0x387A2520 40000000 */
    2.73370053816464559624e-44, /* 0x36E38222 80000000 */
    2.16741683877804819444e-51, /* 0x3569F31D 00000000 */
};

static constexpr double two24 = 1.67772160000000000000e+07;
static constexpr double twon24 = 5.96046447753906250000e-08;

/* Payne-Hanek reduction of a large argument. x[0..nx-1] are the argument's 24-bit pieces
   (the argument is sum x[i] * 2^(e0 - 24*i)); the result is y[0] + y[1] = x - n*pi/2 and the
   return value n mod 8. Only the products of x with the 2/pi bits near its binary point are
   formed: higher bits give multiples of 8, lower ones fall below double precision. When the
   fraction cancels to zero more pieces of 2/pi are taken in until bits survive. */
static int KernelRemPio2(const double *x, double *y, int e0, int nx)
{
    static constexpr int jk = 4; /* 2/pi pieces beyond the argument for double precision */
    static constexpr int MaxTerms = 20;
    const int jp = jk;

    int iq[MaxTerms];
    double f[MaxTerms], fq[MaxTerms], q[MaxTerms];

    const int jx = nx - 1;
    int jv = (e0 - 3) / 24;
    if (jv < 0) {
        jv = 0;
    }
    int q0 = e0 - 24 * (jv + 1);

    /* f[0..jx+jk] = two_over_pi[jv-jx .. jv+jk] */
    int j = jv - jx;
    const int m = jx + jk;
    for (int i = 0; i <= m; i++, j++) {
        f[i] = (j < 0) ? 0.0 : static_cast<double>(two_over_pi[j]);
    }

    for (int i = 0; i <= jk; i++) {
        double fw = 0.0;
        for (j = 0; j <= jx; j++) {
            fw += x[j] * f[jx + i - j];
        }
        q[i] = fw;
    }

    int jz = jk;
    int n, ih;
    double z;
    for (;;) {
        /* distill q[] into 24-bit integers iq[], lowest first */
        int i;
        for (i = 0, j = jz, z = q[jz]; j > 0; i++, j--) {
            const double fw = static_cast<double>(static_cast<int32_t>(twon24 * z));
            iq[i] = static_cast<int32_t>(z - two24 * fw);
            z = q[j - 1] + fw;
        }

        /* the integer part, mod 8 */
        z = GUX_libm_scalbn(z, q0);
        z -= 8.0 * GUX_libm_floor(z * 0.125);
        n = static_cast<int>(z);
        z -= static_cast<double>(n);
        ih = 0;
        if (q0 > 0) { /* the last bits of the integer part sit in iq[jz-1] */
            i = iq[jz - 1] >> (24 - q0);
            n += i;
            iq[jz - 1] -= i << (24 - q0);
            ih = iq[jz - 1] >> (23 - q0);
        } else if (q0 == 0) {
            ih = iq[jz - 1] >> 23;
        } else if (z >= 0.5) {
            ih = 2;
        }

        if (ih > 0) { /* fraction above 1/2: take n + 1 and the fraction 1 - q */
            n += 1;
            int carry = 0;
            for (i = 0; i < jz; i++) {
                j = iq[i];
                if (carry == 0) {
                    if (j != 0) {
                        carry = 1;
                        iq[i] = 0x1000000 - j;
                    }
                } else {
                    iq[i] = 0xffffff - j;
                }
            }
            if (q0 > 0) {
                switch (q0) {
                case 1:
                    iq[jz - 1] &= 0x7fffff;
                    break;
                case 2:
                    iq[jz - 1] &= 0x3fffff;
                    break;
                }
            }
            if (ih == 2) {
                z = 1.0 - z;
                if (carry != 0) {
                    z -= GUX_libm_scalbn(1.0, q0);
                }
            }
        }

        /* a zero fraction so far means cancellation: take in more pieces of 2/pi */
        if (z == 0.0) {
            j = 0;
            for (i = jz - 1; i >= jk; i--) {
                j |= iq[i];
            }
            if (j == 0) {
                int k = 1;
                while (k < jk && iq[jk - k] == 0) {
                    k++;
                }
                /* the table and the work arrays bound how far this can go; no double comes
                   near it (at most about 60 bits cancel) */
                if (jv + jz + k < TwoOverPiCount && jx + jz + k < MaxTerms) {
                    for (i = jz + 1; i <= jz + k; i++) {
                        f[jx + i] = static_cast<double>(two_over_pi[jv + i]);
                        double fw = 0.0;
                        for (j = 0; j <= jx; j++) {
                            fw += x[j] * f[jx + i - j];
                        }
                        q[i] = fw;
                    }
                    jz += k;
                    continue;
                }
            }
        }
        break;
    }

    /* drop zero pieces, or split z into 24-bit pieces */
    if (z == 0.0) {
        jz -= 1;
        q0 -= 24;
        while (jz > 0 && iq[jz] == 0) {
            jz--;
            q0 -= 24;
        }
    } else {
        z = GUX_libm_scalbn(z, -q0);
        if (z >= two24) {
            const double fw = static_cast<double>(static_cast<int32_t>(twon24 * z));
            iq[jz] = static_cast<int32_t>(z - two24 * fw);
            jz += 1;
            q0 += 24;
            iq[jz] = static_cast<int32_t>(fw);
        } else {
            iq[jz] = static_cast<int32_t>(z);
        }
    }

    /* the fraction's pieces as doubles */
    double fw = GUX_libm_scalbn(1.0, q0);
    for (int i = jz; i >= 0; i--) {
        q[i] = fw * static_cast<double>(iq[i]);
        fw *= twon24;
    }

    /* times pi/2 */
    for (int i = jz; i >= 0; i--) {
        fw = 0.0;
        for (int k = 0; k <= jp && k <= jz - i; k++) {
            fw += PIo2[k] * q[i + k];
        }
        fq[jz - i] = fw;
    }

    /* sum into y[0] + y[1], smallest first */
    fw = 0.0;
    for (int i = jz; i >= 0; i--) {
        fw += fq[i];
    }
    y[0] = (ih == 0) ? fw : -fw;
    fw = fq[0] - fw;
    for (int i = 1; i <= jz; i++) {
        fw += fq[i];
    }
    y[1] = (ih == 0) ? fw : -fw;
    return n & 7;
}

/* Reduces x modulo pi/2: returns n (only n mod 8 for huge x, which is all the callers need)
   and stores x - n*pi/2 as the unevaluated sum y[0] + y[1]. */
static int RemPio2(double x, double *y)
{
    static constexpr double invpio2 = 6.36619772367581382433e-01; /* 0x3FE45F30 6DC9C883 */
    /* pi/2 = pio2_1 + pio2_2 + pio2_3 + pio2_3t, each of the first three with 33 bits, so
       that n * pio2_i is exact for n < 2^20; pio2_it is the tail after pio2_i */
    static constexpr double pio2_1 = 1.57079632673412561417e+00; /* 0x3FF921FB 54400000 */
    static constexpr double pio2_1t = 6.07710050650619224932e-11; /* 0x3DD0B461 1A626331 */
    static constexpr double pio2_2 = 6.07710050630396597660e-11; /* 0x3DD0B461 1A600000 */
    static constexpr double pio2_2t = 2.02226624879595063154e-21; /* 0x3BA3198A 2E037073 */
    static constexpr double pio2_3 = 2.02226624871116645580e-21; /* 0x3BA3198A 2E000000 */
    static constexpr double pio2_3t = 8.47842766036889956997e-32; /* 0x397B839A 252049C1 */

    const int32_t hx = High(x);
    const int32_t ix = hx & 0x7fffffff;

    if (ix <= 0x3fe921fb) { /* |x| ~<= pi/4: nothing to reduce */
        y[0] = x;
        y[1] = 0.0;
        return 0;
    }
    if (ix < 0x4002d97c) { /* |x| < 3pi/4: n = +-1 */
        if (hx > 0) {
            double z = x - pio2_1;
            if (ix != 0x3ff921fb) { /* 33 + 53 bits of pi/2 suffice */
                y[0] = z - pio2_1t;
                y[1] = (z - y[0]) - pio2_1t;
            } else { /* near pi/2: 33 + 33 + 53 bits */
                z -= pio2_2;
                y[0] = z - pio2_2t;
                y[1] = (z - y[0]) - pio2_2t;
            }
            return 1;
        }
        double z = x + pio2_1;
        if (ix != 0x3ff921fb) {
            y[0] = z + pio2_1t;
            y[1] = (z - y[0]) + pio2_1t;
        } else {
            z += pio2_2;
            y[0] = z + pio2_2t;
            y[1] = (z - y[0]) + pio2_2t;
        }
        return -1;
    }
    if (ix <= 0x413921fb) { /* |x| ~<= 2^19 * pi/2: Cody-Waite with up to three pieces */
        double t = GUX_libm_fabs(x);
        const int n = static_cast<int>(t * invpio2 + 0.5);
        const double fn = static_cast<double>(n);
        double r = t - fn * pio2_1;
        double w = fn * pio2_1t; /* first round good to 85 bits */
        if (n < 32 && ix != npio2_hw[n - 1]) {
            y[0] = r - w; /* no cancellation possible */
        } else {
            const int32_t j = ix >> 20;
            y[0] = r - w;
            int32_t i = j - ((High(y[0]) >> 20) & 0x7ff);
            if (i > 16) { /* second round, good to 118 bits */
                t = r;
                w = fn * pio2_2;
                r = t - w;
                w = fn * pio2_2t - ((t - r) - w);
                y[0] = r - w;
                i = j - ((High(y[0]) >> 20) & 0x7ff);
                if (i > 49) { /* third round, 151 bits, enough for every double here */
                    t = r;
                    w = fn * pio2_3;
                    r = t - w;
                    w = fn * pio2_3t - ((t - r) - w);
                    y[0] = r - w;
                }
            }
        }
        y[1] = (r - y[0]) - w;
        if (hx < 0) {
            y[0] = -y[0];
            y[1] = -y[1];
            return -n;
        }
        return n;
    }

    if (ix >= 0x7ff00000) { /* inf or NaN: invalid for inf */
        y[0] = y[1] = x - x;
        return 0;
    }

    /* large argument: z = |x| scaled to [2^23, 2^24), cut into three 24-bit pieces */
    const int e0 = (ix >> 20) - 1046; /* e0 = ilogb(z) - 23 */
    double z = FromWords(ix - (e0 << 20), Low(x));
    double tx[3];
    for (int i = 0; i < 2; i++) {
        tx[i] = static_cast<double>(static_cast<int32_t>(z));
        z = (z - tx[i]) * two24;
    }
    tx[2] = z;
    int nx = 3;
    while (nx > 1 && tx[nx - 1] == 0.0) {
        nx--;
    }
    const int n = KernelRemPio2(tx, y, e0, nx);
    if (hx < 0) {
        y[0] = -y[0];
        y[1] = -y[1];
        return -n;
    }
    return n;
}

/* sin on [-pi/4, pi/4] for x + y (y the tail of a reduced argument; iy says whether it is
   non-zero): x + S1*x^3 + ... + S6*x^13, a minimax fit with error below 2^-58. */
static double KernelSin(double x, double y, int iy)
{
    static constexpr double S1 = -1.66666666666666324348e-01; /* 0xBFC55555 55555549 */
    static constexpr double S2 = 8.33333333332248946124e-03; /* 0x3F811111 1110F8A6 */
    static constexpr double S3 = -1.98412698298579493134e-04; /* 0xBF2A01A0 19C161D5 */
    static constexpr double S4 = 2.75573137070700676789e-06; /* 0x3EC71DE3 57B1FE7D */
    static constexpr double S5 = -2.50507602534068634195e-08; /* 0xBE5AE5E6 8A2B9CEB */
    static constexpr double S6 = 1.58969099521155010221e-10; /* 0x3DE5D93A 5ACFD57C */

    const int32_t ix = High(x) & 0x7fffffff;
    if (ix < 0x3e400000) { /* |x| < 2^-27: sin(x) rounds to x */
        if (static_cast<int>(x) == 0) {
            return x; /* raises inexact for non-zero x */
        }
    }
    const double z = x * x;
    const double v = z * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    if (iy == 0) {
        return x + v * (S1 + z * r);
    }
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

/* cos on [-pi/4, pi/4] for x + y: 1 - x^2/2 + C1*x^4 + ... + C6*x^14 (error below 2^-58),
   with 1 - x^2/2 formed as (1 - qx) - (x^2/2 - qx) for |x| >= 0.3 so that the subtraction
   stays exact. */
static double KernelCos(double x, double y)
{
    static constexpr double C1 = 4.16666666666666019037e-02; /* 0x3FA55555 5555554C */
    static constexpr double C2 = -1.38888888888741095749e-03; /* 0xBF56C16C 16C15177 */
    static constexpr double C3 = 2.48015872894767294178e-05; /* 0x3EFA01A0 19CB1590 */
    static constexpr double C4 = -2.75573143513906633035e-07; /* 0xBE927E4F 809C52AD */
    static constexpr double C5 = 2.08757232129817482790e-09; /* 0x3E21EE9E BDB4B1C4 */
    static constexpr double C6 = -1.13596475577881948265e-11; /* 0xBDA8FAE9 BE8838D4 */

    const int32_t ix = High(x) & 0x7fffffff;
    if (ix < 0x3e400000) { /* |x| < 2^-27: cos(x) rounds to 1 */
        if (static_cast<int>(x) == 0) {
            return 1.0;
        }
    }
    const double z = x * x;
    const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    if (ix < 0x3FD33333) { /* |x| < 0.3 */
        return 1.0 - (0.5 * z - (z * r - x * y));
    }
    double qx;
    if (ix > 0x3fe90000) { /* x > 0.78125 */
        qx = 0.28125;
    } else {
        qx = FromWords(ix - 0x00200000, 0); /* x/4 */
    }
    const double hz = 0.5 * z - qx;
    const double a = 1.0 - qx;
    return a - (hz - (z * r - x * y));
}

/* tan on [-pi/4, pi/4] for x + y; iy = 1 gives tan, iy = -1 gives -1/tan. Above 0.6744 the
   argument is folded to pi/4 - x, where tan(pi/4 - x) = (1 - tan x)/(1 + tan x). */
static double KernelTan(double x, double y, int iy)
{
    static constexpr double T[] = {
        3.33333333333334091986e-01, /* 3FD55555 55555563 */
        1.33333333333201242699e-01, /* 3FC11111 1110FE7A */
        5.39682539762260521377e-02, /* 3FABA1BA 1BB341FE */
        2.18694882948595424599e-02, /* 3F9664F4 8406D637 */
        8.86323982359930005737e-03, /* 3F8226E3 E96E8493 */
        3.59207910759131235356e-03, /* 3F6D6D22 C9560328 */
        1.45620945432529025516e-03, /* 3F57DBC8 FEE08315 */
        5.88041240820264096874e-04, /* 3F4344D8 F2F26501 */
        2.46463134818469906812e-04, /* 3F3026F7 1A8D1068 */
        7.81794442939557092300e-05, /* 3F147E88 A03792A6 */
        7.14072491382608190305e-05, /* 3F12B80F 32F0A7E9 */
        -1.85586374855275456654e-05, /* BEF375CB DB605373 */
        2.59073051863633712884e-05, /* 3EFB2A70 74BF7AD4 */
    };
    static constexpr double pio4 = 7.85398163397448278999e-01; /* 3FE921FB 54442D18 */
    static constexpr double pio4lo = 3.06161699786838301793e-17; /* 3C81A626 33145C07 */

    const int32_t hx = High(x);
    const int32_t ix = hx & 0x7fffffff;
    double z, w, s, v;

    if (ix < 0x3e300000) { /* |x| < 2^-28 */
        if (static_cast<int>(x) == 0) {
            if (((static_cast<uint32_t>(ix) | Low(x)) | static_cast<uint32_t>(iy + 1)) == 0) {
                return 1.0 / GUX_libm_fabs(x); /* -1/tan(0): only a reduced zero gets here */
            }
            if (iy == 1) {
                return x;
            }
            /* -1/(x + y), with the division split so that it is accurate */
            z = w = x + y;
            z = WithLow(z, 0);
            v = y - (z - x);
            double a, t;
            t = a = -1.0 / w;
            t = WithLow(t, 0);
            s = 1.0 + t * z;
            return t + a * (s + t * v);
        }
    }
    if (ix >= 0x3FE59428) { /* |x| >= 0.6744 */
        if (hx < 0) {
            x = -x;
            y = -y;
        }
        z = pio4 - x;
        w = pio4lo - y;
        x = z + w;
        y = 0.0;
    }
    z = x * x;
    w = z * z;
    /* odd and even terms apart, which shortens the dependency chains */
    double r = T[1] + w * (T[3] + w * (T[5] + w * (T[7] + w * (T[9] + w * T[11]))));
    v = z * (T[2] + w * (T[4] + w * (T[6] + w * (T[8] + w * (T[10] + w * T[12])))));
    s = z * x;
    r = y + z * (s * (r + v) + y);
    r += T[0] * s;
    w = x + r;
    if (ix >= 0x3FE59428) {
        v = static_cast<double>(iy);
        return static_cast<double>(1 - ((hx >> 30) & 2)) * (v - 2.0 * (x - (w * w / (w + v) - r)));
    }
    if (iy == 1) {
        return w;
    }
    /* -1/(x + r), split as above */
    z = WithLow(w, 0);
    v = r - (z - x);
    double a, t;
    t = a = -1.0 / w;
    t = WithLow(t, 0);
    s = 1.0 + t * z;
    return t + a * (s + t * v);
}

double GUX_libm_sin(double x)
{
    const int32_t ix = High(x) & 0x7fffffff;
    if (ix <= 0x3fe921fb) {
        return KernelSin(x, 0.0, 0);
    }
    if (ix >= 0x7ff00000) {
        return x - x; /* NaN; invalid for inf */
    }
    double y[2];
    const int n = RemPio2(x, y);
    switch (n & 3) {
    case 0:
        return KernelSin(y[0], y[1], 1);
    case 1:
        return KernelCos(y[0], y[1]);
    case 2:
        return -KernelSin(y[0], y[1], 1);
    default:
        return -KernelCos(y[0], y[1]);
    }
}

double GUX_libm_cos(double x)
{
    const int32_t ix = High(x) & 0x7fffffff;
    if (ix <= 0x3fe921fb) {
        return KernelCos(x, 0.0);
    }
    if (ix >= 0x7ff00000) {
        return x - x;
    }
    double y[2];
    const int n = RemPio2(x, y);
    switch (n & 3) {
    case 0:
        return KernelCos(y[0], y[1]);
    case 1:
        return -KernelSin(y[0], y[1], 1);
    case 2:
        return -KernelCos(y[0], y[1]);
    default:
        return KernelSin(y[0], y[1], 1);
    }
}

double GUX_libm_tan(double x)
{
    const int32_t ix = High(x) & 0x7fffffff;
    if (ix <= 0x3fe921fb) {
        return KernelTan(x, 0.0, 1);
    }
    if (ix >= 0x7ff00000) {
        return x - x;
    }
    double y[2];
    const int n = RemPio2(x, y);
    return KernelTan(y[0], y[1], 1 - ((n & 1) << 1));
}
