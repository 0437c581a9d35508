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
    src += ['};', '', '} // namespace rzv::math', '']
    sys.stdout.write('\n'.join(src))


main()
