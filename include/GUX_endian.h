/* GUX_endian.h: the host's byte order and byte swapping between it and a fixed order. */
#ifndef GUX_endian_h_
#define GUX_endian_h_

#include "GUX_stdinc.h"

#define GUX_LIL_ENDIAN 1234
#define GUX_BIG_ENDIAN 4321

#ifndef GUX_BYTEORDER
#  if defined(__BYTE_ORDER__) && defined(__ORDER_BIG_ENDIAN__) && (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
#    define GUX_BYTEORDER GUX_BIG_ENDIAN
#  elif defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__) && (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
#    define GUX_BYTEORDER GUX_LIL_ENDIAN
#  elif defined(__hppa__) || defined(__m68k__) || defined(mc68000) || defined(_M_M68K) || \
        (defined(__MIPS__) && defined(__MIPSEB__)) || defined(__ppc__) || defined(__POWERPC__) || \
        defined(_M_PPC) || defined(__sparc__)
#    define GUX_BYTEORDER GUX_BIG_ENDIAN
#  else
#    define GUX_BYTEORDER GUX_LIL_ENDIAN
#  endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

GUX_INLINE Uint16 GUX_Swap16(Uint16 x)
{
    return (Uint16)((x << 8) | (x >> 8));
}

GUX_INLINE Uint32 GUX_Swap32(Uint32 x)
{
    return (Uint32)((x << 24) | ((x << 8) & 0x00FF0000u) | ((x >> 8) & 0x0000FF00u) | (x >> 24));
}

GUX_INLINE Uint64 GUX_Swap64(Uint64 x)
{
    Uint32 hi = (Uint32)(x & 0xFFFFFFFFu);
    Uint32 lo = (Uint32)(x >> 32);
    return ((Uint64)GUX_Swap32(hi) << 32) | (Uint64)GUX_Swap32(lo);
}

/* Goes through a union so that the bits are reinterpreted, not converted. */
GUX_INLINE float GUX_SwapFloat(float x)
{
    union {
        float f;
        Uint32 ui32;
    } swapper;
    swapper.f = x;
    swapper.ui32 = GUX_Swap32(swapper.ui32);
    return swapper.f;
}

/* Between the host's order and little-endian (LE) or big-endian (BE) order; the same macro
   converts in both directions. */
#if GUX_BYTEORDER == GUX_LIL_ENDIAN
#  define GUX_SwapLE16(X) (X)
#  define GUX_SwapLE32(X) (X)
#  define GUX_SwapLE64(X) (X)
#  define GUX_SwapFloatLE(X) (X)
#  define GUX_SwapBE16(X) GUX_Swap16(X)
#  define GUX_SwapBE32(X) GUX_Swap32(X)
#  define GUX_SwapBE64(X) GUX_Swap64(X)
#  define GUX_SwapFloatBE(X) GUX_SwapFloat(X)
#else
#  define GUX_SwapLE16(X) GUX_Swap16(X)
#  define GUX_SwapLE32(X) GUX_Swap32(X)
#  define GUX_SwapLE64(X) GUX_Swap64(X)
#  define GUX_SwapFloatLE(X) GUX_SwapFloat(X)
#  define GUX_SwapBE16(X) (X)
#  define GUX_SwapBE32(X) (X)
#  define GUX_SwapBE64(X) (X)
#  define GUX_SwapFloatBE(X) (X)
#endif

#ifdef __cplusplus
}
#endif

#endif /* GUX_endian_h_ */
