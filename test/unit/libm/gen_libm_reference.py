#!/usr/bin/env python3
# gen_libm_reference.py: writes libm_reference.h, the exact values the math tests measure
# against on every platform (the Windows builds run under Wine, whose C run-time cannot serve
# as the reference). Needs mpmath. Run from this folder: python3 gen_libm_reference.py
import math
import random
import struct

import mpmath

mpmath.mp.prec = 2600  # enough for the reduction of the largest double by pi/2

def bits(x):
    return struct.unpack('<Q', struct.pack('<d', x))[0]

def ulp(r):
    # as Ulp() in libm_ulp.h: subnormals share 2^-1074
    m, e = math.frexp(abs(r))
    if r == 0.0 or e < -1021:
        e = -1021
    return mpmath.mpf(2) ** (e - 53)

def from_bits(b):
    return struct.unpack('<d', struct.pack('<Q', b))[0]

rng = random.Random(20261222)

def log_uniform(lo, hi, n, signed=True):
    import math
    out = []
    for _ in range(n):
        v = 2.0 ** rng.uniform(math.log2(lo), math.log2(hi))
        if signed and rng.random() < 0.5:
            v = -v
        out.append(v)
    return out

def uniform(lo, hi, n):
    return [rng.uniform(lo, hi) for _ in range(n)]

trig_in = ([0.5, 1.0, 2.0, 3.0, 1e22, 1e300, 1.7976931348623157e308, 6381956970095103.0 * 2.0**797,
            2.9353948367015033e+18, 1.5707963267948966, 3.141592653589793,
            4.71238898038469, 6.283185307179586, 2.0**-30, 1e-310]
           + uniform(-7, 7, 60) + log_uniform(1.0, 2.0**20, 50) + log_uniform(2.0**20, 1.7e308, 80))
for k in (1, 2, 3, 4, 100, 1000, 123456, 804, 2**19):
    m = float(mpmath.mpf(k) * mpmath.pi / 2)
    trig_in += [m, -m, from_bits(bits(m) + 1), from_bits(bits(m) - 1)]

exp_in = [1e-310, 2.0**-30, 0.5, 1.0, -1.0, 709.7, 709.78, -708.4, -745.1, -740.0] + uniform(-745, 709.7, 120) + log_uniform(2.0**-40, 1.0, 40)
log_in = ([5e-324, 1e-310, 2.2250738585072014e-308, 0.5, 2.0, 10.0, 1e300, 1.7976931348623157e308, 1.0 + 2.0**-52, 1.0 - 2.0**-53]
          + log_uniform(5e-324, 1.7e308, 100, False) + uniform(0.5, 2.0, 60) + [1.0 + d for d in log_uniform(2.0**-50, 2.0**-10, 30)])
sqrt_in = [5e-324, 1e-310, 2.0, 3.0, 1.7976931348623157e308] + log_uniform(5e-324, 1.7e308, 100, False)
atan_in = [1e-310, 2.0**-30, 0.4375, 0.6875, 1.1875, 2.4375, 1e20, 1.7e308] + uniform(-3, 3, 80) + log_uniform(2.0**-40, 2.0**80, 80)
unit_in = ([0.5, -0.5, 1e-310, -1e-310, 1e-300, 2.0**-27, 0.9999999999999999, -0.9999999999999999, 2.0**-1074]
           + uniform(-1, 1, 120) + [1.0 - d for d in log_uniform(2.0**-53, 0.5, 40, False)]
           + [-1.0 + d for d in log_uniform(2.0**-53, 0.5, 20, False)])
atan2_in = [(rng.uniform(-5, 5), rng.uniform(-5, 5)) for _ in range(100)] + \
           [(a, b) for a, b in zip(log_uniform(1e-300, 1e300, 60), log_uniform(1e-300, 1e300, 60))]
pow_in = ([(x, rng.uniform(-40, 40)) for x in log_uniform(2.0**-20, 2.0**20, 80, False)]
          + [(rng.uniform(0.999, 1.001), y) for y in log_uniform(1e3, 1e7, 40)]
          + [(-2.0 ** rng.uniform(-20, 20), float(rng.randint(-30, 30))) for _ in range(30)]
          + [(2.2250738585072014e-308, 1.0000000000000002), (10.0, 308.0), (10.0, -323.0), (2.0, 1023.9999), (2.0, -1074.0),
             (0.5, 1074.5), (1.0000000000000002, 2.0**60), (-3.0, 31.0), (7.0, 0.5), (1e-300, 1.01)])

F = {
    'sin': mpmath.sin, 'cos': mpmath.cos, 'tan': mpmath.tan, 'atan': mpmath.atan, 'exp': mpmath.exp,
    'log': mpmath.log, 'log10': mpmath.log10, 'sqrt': mpmath.sqrt, 'acos': mpmath.acos, 'asin': mpmath.asin,
}
rows = []
for name, inputs in (('sin', trig_in), ('cos', trig_in), ('tan', trig_in), ('atan', atan_in), ('exp', exp_in),
                     ('log', log_in), ('log10', log_in), ('sqrt', sqrt_in), ('acos', unit_in), ('asin', unit_in)):
    for x in inputs:
        v = F[name](mpmath.mpf(x))
        rows.append((name, x, 0.0, v))
for y, x in atan2_in:
    rows.append(('atan2', y, x, mpmath.atan2(mpmath.mpf(y), mpmath.mpf(x))))
for x, y in pow_in:
    v = mpmath.power(mpmath.mpf(x), mpmath.mpf(y))
    rows.append(('pow', x, y, v))

with open('libm_reference.h', 'w') as out:
    out.write('/* libm_reference.h: exact values of the math functions at fixed arguments, as the nearest\n'
              '   double and the rest in ulps, for the tests on every platform. Written by\n'
              '   gen_libm_reference.py; do not edit. */\n')
    out.write('#ifndef libm_reference_h_\n#define libm_reference_h_\n\n#include <cstdint>\n\n')
    out.write('namespace libm_test {\n\nstruct Reference {\n    const char *func;\n    uint64_t x, y; /* first and second argument as bits; the second only for atan2 and pow */\n'
              '    uint64_t hi; /* the exact value rounded to double */\n    double frac; /* (exact value - hi) in ulps of hi */\n};\n\n')
    out.write('constexpr Reference References[] = {\n')
    for name, a, b, v in rows:
        hi = float(v)
        if hi in (float('inf'), float('-inf')):
            frac = 0.0
        else:
            frac = float((v - mpmath.mpf(hi)) / ulp(hi))
        out.write('    { "%s", 0x%016xull, 0x%016xull, 0x%016xull, %r },\n' % (name, bits(a), bits(b), bits(hi), frac))
    out.write('};\n\n} // namespace libm_test\n\n#endif /* libm_reference_h_ */\n')
print(len(rows), 'rows')
