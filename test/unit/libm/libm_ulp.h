/* libm_ulp.h: error measurement in units in the last place for the math tests. */
#ifndef libm_ulp_h_
#define libm_ulp_h_

#include <cmath>
#include <cstdint>
#include <cstring>

namespace libm_test {

inline uint64_t Bits(double x)
{
    uint64_t u;
    std::memcpy(&u, &x, sizeof(u));
    return u;
}

inline double FromBits(uint64_t u)
{
    double x;
    std::memcpy(&x, &u, sizeof(x));
    return x;
}

/* The value's unit in the last place as a double (subnormals share 2^-1074). */
inline double Ulp(double r)
{
    r = std::fabs(r);
    if (!std::isfinite(r)) {
        r = 1.7976931348623157e308;
    }
    int e;
    std::frexp(r, &e); /* r = m * 2^e with m in [0.5, 1) */
    if (r == 0.0 || e < -1021) {
        e = -1021;
    }
    return std::ldexp(1.0, e - 53);
}

/* Error of got against an exact value given as its nearest double ref and the remainder
   frac = (exact - ref) / Ulp(ref) (a remainder held in ulps, not as a double of its own,
   stays exact where the results are subnormal). Non-finite results count 0 when they match
   exactly (NaN with NaN, the same infinity) and infinity otherwise. */
inline double UlpError(double got, double ref, double frac)
{
    if (std::isnan(ref) || std::isnan(got)) {
        return (std::isnan(ref) && std::isnan(got)) ? 0.0 : INFINITY;
    }
    if (std::isinf(ref) || std::isinf(got)) {
        return (got == ref) ? 0.0 : INFINITY;
    }
    return std::fabs((got - ref) / Ulp(ref) - frac);
}

/* Doubles spaced by bit pattern, both signs: every binade, the subnormals, zero and the
   infinities and NaN at the ends. */
inline double BitSweep(uint64_t i, uint64_t count)
{
    const uint64_t span = 0x7ff8000000000000ull; /* through the first quiet NaN */
    const uint64_t step = span / count * 2;
    const uint64_t b = step * (i / 2) + (i * 0x9E3779B97F4A7C15ull) % step;
    return FromBits((b < span ? b : span) | ((i & 1) ? 0x8000000000000000ull : 0));
}

} // namespace libm_test

#endif /* libm_ulp_h_ */
