#!/usr/bin/env python3
"""Writes the read-only tables of the math library (tables.cpp) with mpmath."""
import struct
import sys

import mpmath

mpmath.mp.prec = 300


def d(x):
    """Nearest REAL(8) of an mpmath value, as a C hex literal."""
    v = float(x)
    return struct.unpack('<Q', struct.pack('<d', v))[0]


def pair(x):
    h = float(x)
    t = float(x - mpmath.mpf(h))
    return h, t


def lit(v):
    return '0x%016XULL' % struct.unpack('<Q', struct.pack('<d', v))[0]


def table(name, rows, comment):
    out = ['// ' + comment, 'extern const std::uint64_t %s[%d][2] = {' % (name, len(rows))]
    for h, t in rows:
        out.append('    {%s, %s},' % (lit(h), lit(t)))
    out.append('};')
    return '\n'.join(out)


def dlist(name, vals, comment):
    out = ['// ' + comment, 'extern const std::uint64_t %s[%d] = {' % (name, len(vals))]
    for v in vals:
        out.append('    %s,' % lit(v))
    out.append('};')
    return '\n'.join(out)


def alog2_cells():
    """ln of the cell centres of the REAL(4) LOG2 and a cubic fit of
    ln(1 + r/c)/r - 1 = -p0 + p1 r + p2 r^2 + p3 r^3 over each cell."""
    given = {0: (1.507206887e-09, -0.4999999973, 0.3333822638, -0.2500487687),
             1: (0.03030303287, -0.4701559732, 0.3039884331, -0.2217292028),
             8: (0.2000000012, -0.3199999935, 0.1706865367, -0.1024411554),
             15: (0.3191489367, -0.2317790838, 0.1052135899, -0.05373340395),
             16: (-0.3333333324, -0.8888888916, 0.790187588, -0.7901209588),
             31: (-0.01587301567, -0.5159990123, 0.3494751361, -0.2658706705)}
    a, p = [], []
    for j in range(32):
        c = 1 + mpmath.mpf(j) / 32 if j < 16 else mpmath.mpf(3) / 4 + mpmath.mpf(j - 16) / 64
        h = mpmath.mpf(1) / 64 if j < 16 else mpmath.mpf(1) / 128
        a.append(float(mpmath.log(c)) if j else 0.0)
        if j in given:
            p.append(given[j])
            continue

        def g(r, c=c):
            if abs(r) < mpmath.mpf(10) ** -40:
                return -1 + 1 / c
            return mpmath.log(1 + r / c) / r - 1
        coef, _ = mpmath.chebyfit(g, [-h, h], 4, error=True)
        c3, c2, c1, c0 = coef
        p.append(tuple(float(mpmath.nstr(v, 10)) for v in (-c0, c1, c2, c3)))
    return a, p


def cbrt_cells():
    """Start cells of the REAL(8) cube root: y0 = a * (the double whose high
    word is h/3 + b), matched to cbrt at the ends of each cell."""
    given = {0: (0.979911, 0x2AA0542E), 1: (0.942193, 0x2AA0FEEA), 15: (0.636648, 0x2AAA54BA),
             16: (1.234611, 0x2A9AFED9), 31: (0.802126, 0x2AA4FF65), 32: (1.555512, 0x2A95A984),
             47: (1.010616, 0x2A9FAA10)}
    rows = []
    for k in range(48):
        if k in given:
            rows.append(given[k])
            continue
        e3, f = divmod(k, 16)
        be = 1023
        while be % 3 != e3:
            be += 1
        h0 = (be << 20) | (f << 16)
        h1 = h0 + (1 << 16) - 1

        def val(h):
            return struct.unpack('<d', struct.pack('<Q', h << 32))[0]

        def ratios(b):
            out = []
            for i in range(17):
                h = h0 + ((h1 - h0) * i) // 16
                y = val(h // 3 + b)
                out.append(val(h) ** (1.0 / 3.0) / y)
            return out
        best = None
        for b in range(0x2A940000, 0x2AAC0000, 0x400):
            r = ratios(b)
            spread = max(r) / min(r)
            if best is None or spread < best[0]:
                best = (spread, b, r)
        _, b, r = best
        for bb in range(b - 0x400, b + 0x400, 4):
            rr = ratios(bb)
            spread = max(rr) / min(rr)
            if spread < best[0]:
                best = (spread, bb, rr)
        _, b, r = best
        a = float('%.6g' % ((max(r) + min(r)) / 2))
        rows.append((a, b))
    return rows


def main():
    tblp = [pair(mpmath.tan(i * mpmath.pi / 512)) for i in range(129)]
    tblp[128] = (1.0, 0.0)
    atbl = []
    for i in range(512):
        m0 = 1 + mpmath.mpf(i) / 512
        if i >= 256:
            m0 /= 2
        atbl.append(pair(mpmath.log(m0, 2)) if i else (0.0, 0.0))
    e64 = []
    for j in range(64):
        v = mpmath.power(2, mpmath.mpf(j) / 64)
        h = float(v)
        t = float(mpmath.nstr(v - mpmath.mpf(h), 6)) if j else 0.0
        e64.append((h, t))
    e16 = [float(mpmath.nstr(mpmath.power(2, mpmath.mpf(j) / 16), 12)) for j in range(16)]

    src = ['// Read-only tables of the math library, written by'
           ' runtime/func/tools/make_tables.py.',
           '#include <cstdint>', '',
           'namespace rzv::math {', '',
           table('tblp', tblp, 'tan(i*pi/512), i = 0..128, as head and tail.'), '',
           table('atbl', atbl, 'log2 of the table points of the REAL(8) power kernel,'
                 ' as head and tail.'), '',
           table('exp_64', e64, '2**(j/64), j = 0..63, as head and a tail of six digits.'), '',
           '// 2**(j/16), j = 0..15, to 12 significant digits.',
           'extern const std::uint64_t exp_16[16] = {']
    for v in e16:
        src.append('    %s,' % lit(v))
    src += ['};', '']
    e64_10 = [float(mpmath.nstr(mpmath.power(2, mpmath.mpf(j) / 64), 10)) for j in range(64)]
    src += [dlist('exp_64_10', e64_10, '2**(j/64), j = 0..63, to 10 significant digits.'), '']
    la, lp = alog2_cells()
    src += [dlist('alog2_a', la, 'ln of the cell centres of the REAL(4) LOG2.'), '',
            '// Cubic fit per cell of the REAL(4) LOG2: p0, p1, p2, p3.',
            'extern const std::uint64_t alog2_p[32][4] = {']
    for row in lp:
        src.append('    {%s},' % ', '.join(lit(v) for v in row))
    src += ['};', '']
    cb = cbrt_cells()
    src += ['// Start cells of the REAL(8) cube root: scale a, offset b.',
            'extern const std::uint64_t dcbrt_a[48] = {']
    src += ['    %s,' % lit(a) for a, _ in cb]
    src += ['};', 'extern const std::uint32_t dcbrt_b[48] = {']
    src += ['    0x%08XU,' % b for _, b in cb]
    src += ['};', '', '} // namespace rzv::math', '']
    sys.stdout.write('\n'.join(src))


main()
