/* GUX_libm.h: the library's own double-precision math routines and the word access they share. */
#ifndef GUX_libm_h_
#define GUX_libm_h_

#include <cstdint>
#include <cstring>

/* The routines work on the IEEE 754 words of their arguments, so that results are the same
   bit for bit whatever C run-time or processor the library is built for. None of them
   changes the rounding mode or the exception masks; the flags they raise are those of the
   arithmetic (inexact, and invalid, division by zero, overflow and underflow where the
   result is NaN, infinite or out of range). */

double GUX_libm_acos(double x);
double GUX_libm_asin(double x);
double GUX_libm_atan(double x);
double GUX_libm_atan2(double y, double x);
double GUX_libm_ceil(double x);
double GUX_libm_copysign(double x, double y);
double GUX_libm_cos(double x);
double GUX_libm_exp(double x);
double GUX_libm_fabs(double x);
double GUX_libm_floor(double x);
double GUX_libm_fmod(double x, double y);
double GUX_libm_log(double x);
double GUX_libm_log10(double x);
double GUX_libm_pow(double x, double y);
double GUX_libm_scalbn(double x, int n);
double GUX_libm_sin(double x);
double GUX_libm_sqrt(double x);
double GUX_libm_tan(double x);

/* The bit-by-bit square root; GUX_libm_sqrt uses the processor's instruction where it has
   one (both give the correctly rounded result), so tests call this one to check it too. */
double GUX_libm_sqrt_bitwise(double x);

namespace gux_libm {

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

/* The high word is signed: its sign is the sign of the number, which most tests need. */
inline int32_t High(double x) { return static_cast<int32_t>(Bits(x) >> 32); }
inline uint32_t Low(double x) { return static_cast<uint32_t>(Bits(x)); }

inline double FromWords(int32_t hi, uint32_t lo)
{
    return FromBits((static_cast<uint64_t>(static_cast<uint32_t>(hi)) << 32) | lo);
}

inline double WithHigh(double x, int32_t hi) { return FromWords(hi, Low(x)); }
inline double WithLow(double x, uint32_t lo) { return FromWords(High(x), lo); }

/* Constants read through volatile: the expressions that exist only to raise overflow,
   underflow or division by zero (huge*huge, tiny*tiny, 1/0) must be evaluated at run time,
   not folded by the compiler into their results without the flag. */
inline double Huge()
{
    volatile double v = 1.0e300;
    return v;
}

inline double Tiny()
{
    volatile double v = 1.0e-300;
    return v;
}

inline double Zero()
{
    volatile double v = 0.0;
    return v;
}

} // namespace gux_libm

#endif /* GUX_libm_h_ */
