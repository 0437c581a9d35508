#!/usr/bin/env python3
"""Writes the read-only tables of the SSE2 math library
(runtime/func/src/sse2/sse2_tables.cpp) with mpmath:
  python3 make_sse2_tables.py > ../src/sse2/sse2_tables.cpp
"""
import struct

import mpmath

mpmath.mp.prec = 300


def lit(v):
    return '0x%016XULL' % struct.unpack('<Q', struct.pack('<d', v))[0]


def centre(k):
    return 1 + mpmath.mpf(k) / 32 if k < 16 else mpmath.mpf(1) / 2 + mpmath.mpf(k) / 64


def dlog_coefficients(k, c):
    """a0 = 1/c - 1 rounded, a1..a7 a Chebyshev fit of the rest over f's
    interval (the k = 16 row, never selected, gets the lower interval)."""
    a0 = 1 / c - 1
    if k < 16:
        lo, hi = mpmath.mpf(0), mpmath.mpf(1) / 32
    else:
        lo, hi = -mpmath.mpf(1) / 64, mpmath.mpf(0)

    def rest(f):
        if abs(f) < mpmath.mpf(10) ** -40:
            return -1 / (2 * c * c)
        return ((mpmath.log(1 + f / c) - f) / f - a0) / f
    coef = mpmath.chebyfit(rest, [lo, hi], 7)
    # chebyfit lists the highest degree first.
    return [float(a0)] + [float(v) for v in reversed(coef)]


def fitted(rest, lo, hi, count):
    """Chebyshev fit of rest over [lo, hi], lowest degree first."""
    return [float(v) for v in reversed(mpmath.chebyfit(rest, [lo, hi], count))]


def dlog10_tables(out):
    ln10 = mpmath.log(10)
    out.append('')
    out.append('// DLOG10: log10 c(k) as head and tail, the leading term G(k) =')
    out.append('// floor(32 / (u(k) ln 10)) / 32 with u(k) = 1 + k/32, and b0 close to')
    out.append('// 1/(u ln 10) - G with b1 to b7 a fit over the interval of f of')
    out.append('// (log10(1 + f/u) - G f)/f - b0 (f in [0, 1/32) below 16, [-1/32, 0) from 17).')
    centres, leading, coefficients = [], [], []
    for k in range(33):
        c = centre(k)
        u = 1 + mpmath.mpf(k) / 32
        v = mpmath.log10(c)
        h = float(v)
        centres.append((h, float(v - mpmath.mpf(h))))
        g = mpmath.floor(32 / (u * ln10)) / 32
        leading.append(float(g))
        b0 = 1 / (u * ln10) - g
        lo, hi = (mpmath.mpf(0), mpmath.mpf(1) / 32) if k < 16 else (-mpmath.mpf(1) / 32, mpmath.mpf(0))

        def rest(f, u=u, g=g, b0=b0):
            if abs(f) < mpmath.mpf(10) ** -40:
                return -1 / (2 * u * u * ln10)
            return ((mpmath.log10(1 + f / u) - g * f) / f - b0) / f
        coefficients.append([float(b0)] + fitted(rest, lo, hi, 7))
    out.append('extern const std::uint64_t dlog10_centres[33][2] = {')
    for h, t in centres:
        out.append('    {%s, %s},' % (lit(h), lit(t)))
    out.append('};')
    out.append('extern const std::uint64_t dlog10_leading[33] = {')
    for g in leading:
        out.append('    %s,' % lit(g))
    out.append('};')
    out.append('extern const std::uint64_t dlog10_coefficients[33][8] = {')
    for r in coefficients:
        out.append('    {%s},' % ', '.join(lit(v) for v in r))
    out.append('};')


def single_log_tables(out):
    """ALOG: 128 centres 1 + k/128 (0.5 + k/256 from 64), ln c and a
    quadratic p0 + p1 f + p2 f^2 of (ln(1 + f/c) - f)/f. (ALOG10 shares the
    cells and fits of the math library's REAL(4) LOG2, alog2_a and alog2_p.)"""
    for name, count, half, terms in (('alog', 128, 64, 3),):
        rows, logs = [], []
        for k in range(count):
            c = 1 + mpmath.mpf(k) / half / 2 if k < half else mpmath.mpf(1) / 2 + mpmath.mpf(k) / half / 4
            step = mpmath.mpf(1) / (2 * half) if k < half else mpmath.mpf(1) / (4 * half)
            logs.append(float(mpmath.log(c)))

            def whole(f, c=c):
                if abs(f) < mpmath.mpf(10) ** -40:
                    return 1 / c - 1
                return (mpmath.log(1 + f / c) - f) / f
            if terms == 3:
                rows.append(fitted(whole, -step / 2, step / 2, 3))
            else:
                q0 = 1 / c - 1

                def rest(f, c=c, q0=q0):
                    if abs(f) < mpmath.mpf(10) ** -40:
                        return -1 / (2 * c * c)
                    return ((mpmath.log(1 + f / c) - f) / f - q0) / f
                rows.append([float(-q0)] + fitted(rest, -step / 2, step / 2, 3))
        out.append('')
        out.append('// %s: ln c(k), the nearest double, and the fit of each centre.' % name.upper())
        out.append('extern const std::uint64_t %s_centres[%d] = {' % (name, count))
        for v in logs:
            out.append('    %s,' % lit(v))
        out.append('};')
        out.append('extern const std::uint64_t %s_coefficients[%d][%d] = {' % (name, count, terms))
        for r in rows:
            out.append('    {%s},' % ', '.join(lit(v) for v in r))
        out.append('};')


def fit(f, g, step, count):
    """The count coefficients (lowest degree first) of a Chebyshev fit of
    f(g + d) over d in [-step/2, step/2]."""
    coef = mpmath.chebyfit(lambda d: f(g + d), [-step / 2, step / 2], count)
    return [float(v) for v in reversed(coef)]


def grid_tables(out, prefix, per_unit, cos_rows, sin_rows, count, kind):
    step = mpmath.mpf(1) / per_unit
    for name, rows, f, what in (
            ('cos', cos_rows, mpmath.cos, 'cos(g + d)'),
            ('sin', sin_rows, lambda t: mpmath.sinc(t) - 1, 'sin(g + d) / (g + d) - 1')):
        out.append('')
        out.append('// %s: row i approximates %s for g = i/%d, as e0 + e1 d + ...,' % (kind, what, per_unit))
        out.append('// a fit over d in [-1/%d, 1/%d].' % (2 * per_unit, 2 * per_unit))
        out.append('extern const std::uint64_t %s%s_grid[%d][%d] = {' % (prefix, name, rows, count))
        for i in range(rows):
            out.append('    {%s},' % ', '.join(lit(v) for v in fit(f, i * step, step, count)))
        out.append('};')


def main():
    out = ['// Read-only tables of the SSE2 math library, written by',
           '// runtime/func/tools/make_sse2_tables.py.',
           '#include "sse2_math.h"',
           '',
           'namespace rzv::sse2 {',
           '',
           '// 2**(j/256) as head and tail: the nearest double and the remainder.',
           'extern const std::uint64_t exp_256[256][2] = {']
    single = []
    for j in range(256):
        v = mpmath.power(2, mpmath.mpf(j) / 256)
        h = float(v)
        t = float(v - mpmath.mpf(h))
        out.append('    {%s, %s},' % (lit(h), lit(t)))
        single.append(h)
    out.append('};')
    out.append('')
    out.append('// 2**(j/256), the nearest double, for the REAL(4) exponential.')
    out.append('extern const std::uint64_t exp_256_4[256] = {')
    for h in single:
        out.append('    %s,' % lit(h))
    out.append('};')
    out.append('')
    out.append('// DLOG: ln c(k) as head and tail, c(k) = 1 + k/32 below 16 and')
    out.append('// 0.5 + k/64 from 16.')
    out.append('extern const std::uint64_t dlog_centres[33][2] = {')
    rows = []
    for k in range(33):
        c = centre(k)
        v = mpmath.log(c)
        h = float(v)
        out.append('    {%s, %s},' % (lit(h), lit(float(v - mpmath.mpf(h)))))
        rows.append(dlog_coefficients(k, c))
    out.append('};')
    out.append('')
    out.append('// DLOG: a0 = 1/c(k) - 1 and a1 to a7, a fit over the interval of f of')
    out.append('// (ln(1 + f/c(k)) - f)/f - a0 (f in [0, 1/32) below 16, [-1/64, 0) from 17).')
    out.append('extern const std::uint64_t dlog_coefficients[33][8] = {')
    for r in rows:
        out.append('    {%s},' % ', '.join(lit(v) for v in r))
    out.append('};')
    dlog10_tables(out)
    single_log_tables(out)
    grid_tables(out, 'd', 256, 203, 203, 5, 'REAL(8)')
    grid_tables(out, '', 64, 52, 102, 3, 'REAL(4)')
    out.append('')
    out.append('} // namespace rzv::sse2')
    print('\n'.join(out))


main()
