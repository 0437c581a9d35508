// REAL(16) services of the quadruple-precision library: widenings and
// whole-number conversions, comparisons, ABS, SIGN, DIM, MOD, NINT, the
// COMPLEX(16) parts, and the fixed-point conversions of the powers of two
// and ten. All exact; none reports.
#include "math_lib.h"
#include "quad_value.h"

using namespace rzv::math;
using namespace rzv::math::q16;
using rzq::quad::QuadEnv;

namespace {

// A 128-bit unsigned integer as two halves.
struct U128 {
    std::uint64_t hi, lo;
};

bool is_nil(const U128 &a) { return (a.hi | a.lo) == 0; }

// a shifted by n bits (left for n > 0), bits shifted out dropped.
U128 shifted(U128 a, int n)
{
    std::uint64_t hi = a.hi, lo = a.lo;
    if (n >= 128 || n <= -128) {
        hi = lo = 0;
    } else if (n >= 64) {
        hi = lo << (n - 64);
        lo = 0;
    } else if (n > 0) {
        hi = (hi << n) | (lo >> (64 - n));
        lo <<= n;
    } else if (n <= -64) {
        lo = hi >> (-n - 64);
        hi = 0;
    } else if (n < 0) {
        lo = (lo >> -n) | (hi << (64 + n));
        hi >>= -n;
    }
    return {hi, lo};
}

bool less(const U128 &a, const U128 &b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }

U128 minus(const U128 &a, const U128 &b)
{
    return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}

U128 plus_one(const U128 &a) { return {a.hi + (a.lo == ~0ull ? 1 : 0), a.lo + 1}; }

int top_bit(const U128 &a) { return a.hi ? 127 - __builtin_clzll(a.hi) : 63 - __builtin_clzll(a.lo); }

// The integer significand of a finite value (the hidden bit included for
// a normal one) and the exponent of its lowest bit.
U128 significand(const Quad &x, int &low_exponent)
{
    int field = exponent_field(x);
    U128 m{(std::uint64_t{x.w[3] & 0xFFFFu} << 32) | x.w[2], (std::uint64_t{x.w[1]} << 32) | x.w[0]};
    if (field != 0)
        m.hi |= std::uint64_t{1} << 48;
    low_exponent = (field == 0 ? 1 : field) - 16383 - 112;
    return m;
}

// The value m * 2**e, which the caller knows to be representable exactly.
Quad exact_value(U128 m, int e, bool neg)
{
    if (is_nil(m))
        return with_sign(kZero, neg);
    int p = top_bit(m);
    int top = p + e; // exponent of the leading bit
    Quad r;
    std::uint32_t field = 0;
    if (top >= -16382) {
        m = shifted(m, 112 - p);
        field = static_cast<std::uint32_t>(top + 16383);
        m.hi &= (std::uint64_t{1} << 48) - 1;
    } else {
        m = shifted(m, e + 16494);
    }
    r.w[0] = static_cast<std::uint32_t>(m.lo);
    r.w[1] = static_cast<std::uint32_t>(m.lo >> 32);
    r.w[2] = static_cast<std::uint32_t>(m.hi);
    r.w[3] = (neg ? 0x80000000u : 0u) | (field << 16) | static_cast<std::uint32_t>(m.hi >> 32);
    return r;
}

// The whole-number part of a finite x below 2**113 in magnitude as an
// integer, and the bit just below the binary point.
U128 whole_part(const Quad &x, bool &half)
{
    int e;
    U128 m = significand(x, e);
    int s = -e; // fraction bits; positive in the callers' range
    half = s - 1 < 128 && (shifted(m, 1 - s).lo & 1) != 0;
    return shifted(m, -s);
}

// |x| rounded toward zero (or to nearest, halves away from zero) as a
// 64-bit magnitude, saturated at 2**64 - 1.
std::uint64_t integer_magnitude(const Quad &x, bool nearest, bool &saturated)
{
    saturated = false;
    if (is_special(x) || exponent_field(x) - 16383 >= 64) {
        saturated = true;
        return ~0ull;
    }
    bool half;
    U128 n = whole_part(x, half);
    if (nearest && half)
        n = plus_one(n);
    if (n.hi != 0) {
        saturated = true;
        return ~0ull;
    }
    return n.lo;
}

template <class T> T saturated_integer(const Quad &x, bool nearest)
{
    constexpr std::uint64_t limit = std::uint64_t{1} << (sizeof(T) * 8 - 1);
    bool saturated;
    std::uint64_t m = integer_magnitude(x, nearest, saturated);
    bool neg = negative(x);
    if (saturated || m > limit || (m == limit && !neg))
        return neg ? static_cast<T>(limit) : static_cast<T>(limit - 1);
    return static_cast<T>(neg ? 0 - m : m);
}

// x rounded to a whole number toward zero or to nearest (halves away).
Quad whole_number(const Quad &x, bool nearest)
{
    if (is_special(x) || exponent_field(x) - 16383 >= 112)
        return x;
    bool half;
    U128 n = whole_part(x, half);
    if (nearest && half)
        n = plus_one(n);
    return exact_value(n, 0, negative(x));
}

// The remainder of a / b with the sign of a, computed exactly.
Quad remainder(const Quad &a, const Quad &b)
{
    if (is_nan(a) || is_nan(b) || is_infinite(a) || is_zero(b))
        return kNaN;
    if (is_infinite(b) || is_zero(a))
        return a;
    int ea, eb;
    U128 ma = significand(a, ea), mb = significand(b, eb);
    // Align the leading bits, then reduce one bit position at a time.
    int pa = top_bit(ma), pb = top_bit(mb);
    ma = shifted(ma, 112 - pa);
    ea -= 112 - pa;
    mb = shifted(mb, 112 - pb);
    eb -= 112 - pb;
    if (ea < eb)
        return a;
    U128 r = ma;
    for (int d = ea - eb; d > 0; --d) {
        if (!less(r, mb))
            r = minus(r, mb);
        r = shifted(r, 1);
    }
    if (!less(r, mb))
        r = minus(r, mb);
    return exact_value(r, eb, negative(a));
}

// -1, 0, 1, or 2 for unordered, by the three-way comparison.
int relation(const void *x, const void *y)
{
    switch (g_acmp(x, y)) {
    case 0: return 0;
    case 1: return -1;
    case 2: return 1;
    default: return 2;
    }
}

} // namespace

namespace rzv::math::q16 {

Quad from_magnitude(std::uint64_t m, bool neg) { return m == 0 ? kZero : exact_value(U128{0, m}, 0, neg); }

std::uint64_t truncated_magnitude(const Quad &x, bool &saturated) { return integer_magnitude(x, false, saturated); }

namespace {

// The exact REAL(16) value of an integer.
Quad integer_value(std::int64_t n)
{
    const std::uint64_t m = static_cast<std::uint64_t>(n);
    return from_magnitude(n < 0 ? 0 - m : m, n < 0);
}

// The value of type T at p.
template <class T> T value_at(const void *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

} // namespace rzv::math::q16

extern "C" {

RZV_CDECL void *g_qext(void *result, const float *x)
{
    return store(result, rzq::quad::from_r4(bits<std::uint32_t>(*x)));
}

RZV_CDECL void *g_qextd(void *result, const double *x)
{
    return store(result, rzq::quad::from_r8(bits<std::uint64_t>(*x)));
}

RZV_CDECL void *g_qfloat(void *result, const std::int32_t *n) { return store(result, integer_value(*n)); }

RZV_CDECL void *g_aqcj(void *result, const std::int64_t *n) { return store(result, integer_value(*n)); }

RZV_CDECL void *g_qint(void *result, const void *x) { return store(result, whole_number(load(x), false)); }
RZV_CDECL void *g_qnint(void *result, const void *x) { return store(result, whole_number(load(x), true)); }
RZV_CDECL std::int32_t g_iqint(const void *x) { return saturated_integer<std::int32_t>(load(x), false); }
RZV_CDECL std::int64_t g_ajcq(const void *x) { return saturated_integer<std::int64_t>(load(x), false); }
RZV_CDECL std::int32_t g_iqnint(const void *x) { return saturated_integer<std::int32_t>(load(x), true); }
RZV_CDECL std::int64_t g_jqnint(const void *x) { return saturated_integer<std::int64_t>(load(x), true); }

RZV_CDECL void *rzv_gqqc(void *result, std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3)
{
    Quad v{{w0, w1, w2, w3 == 0 ? 0u : w3 ^ 0x80000000u}};
    return store(result, v);
}

// Comparisons: 1 when the relation holds; unordered operands satisfy only
// "not equal".
RZV_CDECL std::int32_t g_aflt(const void *x, const void *y) { return relation(x, y) == -1; }
RZV_CDECL std::int32_t g_afle(const void *x, const void *y)
{
    int r = relation(x, y);
    return r == -1 || r == 0;
}
RZV_CDECL std::int32_t g_afeq(const void *x, const void *y) { return relation(x, y) == 0; }
RZV_CDECL std::int32_t g_afge(const void *x, const void *y)
{
    int r = relation(x, y);
    return r == 1 || r == 0;
}
RZV_CDECL std::int32_t g_afgt(const void *x, const void *y) { return relation(x, y) == 1; }
RZV_CDECL std::int32_t g_afne(const void *x, const void *y) { return relation(x, y) != 0; }

RZV_CDECL void *g_qabs(void *result, const void *x) { return store(result, abs(load(x))); }

RZV_CDECL void *g_qsign(void *result, const void *a, const void *b)
{
    return store(result, with_sign(load(a), negative(load(b))));
}

RZV_CDECL void *g_qdim(void *result, const void *a, const void *b)
{
    int r = relation(a, b);
    if (r == 1)
        return g_aqsq(result, a, b);
    return store(result, r == 2 ? kNaN : kZero);
}

RZV_CDECL void *g_qmod(void *result, const void *a, const void *b)
{
    return store(result, remainder(load(a), load(b)));
}

// The exact product of two REAL(8) values.
RZV_CDECL void *g_qprod(void *result, double x, double y)
{
    Quad a = rzq::quad::from_r8(bits<std::uint64_t>(x)), b = rzq::quad::from_r8(bits<std::uint64_t>(y));
    QuadEnv env;
    return store(result, rzq::quad::multiply(env, a, b));
}

RZV_CDECL void g_qconjg(void *result, const void *z)
{
    Quad re = load(z), im = load(static_cast<const char *>(z) + 16);
    store(result, re);
    store(static_cast<char *>(result) + 16, rzq::quad::negate(im));
}

RZV_CDECL void *g_qreal(void *result, const void *z) { return store(result, load(z)); }
RZV_CDECL void *g_qimag(void *result, const void *z) { return store(result, load(static_cast<const char *>(z) + 16)); }

// An absent imaginary part (a null address) is zero.
RZV_CDECL void g_qcmplx(void *result, const void *x, const void *y)
{
    Quad re = load(x), im = y ? load(y) : kZero;
    store(result, re);
    store(static_cast<char *>(result) + 16, im);
}

// QCMPLX with a possibly absent Y: Y converted by its type code when the
// present word is not 0, else 0; a type code of no numeric kind gives 0.
RZV_CDECL void g_qcmpxo(void *result, const void *x, const void *y, const std::int32_t *present,
                        const std::uint8_t *type)
{
    Quad im = kZero;
    if (*present) {
        switch (*type) {
        case 1: im = integer_value(value_at<std::int8_t>(y)); break;
        case 2: im = integer_value(value_at<std::int16_t>(y)); break;
        case 3: im = integer_value(value_at<std::int32_t>(y)); break;
        case 4: im = integer_value(value_at<std::int64_t>(y)); break;
        case 9: im = widen(value_at<float>(y)); break;
        case 10: im = widen(value_at<double>(y)); break;
        case 11: im = load(y); break;
        default: break;
        }
    }
    store(result, load(x));
    store(static_cast<char *>(result) + 16, im);
}

RZV_CDECL void g_qmrg(void *result, const void *t, const void *f, const std::int32_t *mask)
{
    std::memmove(result, *mask ? t : f, 32);
}

RZV_CDECL void rzv_guqw(std::int32_t s, std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3,
                        std::uint32_t *f)
{
    f[0] = f[1] = f[2] = f[3] = 0;
    Quad v{{w0, w1, w2, w3}};
    if (w3 == 0 || negative(v) || is_special(v))
        return;
    int e;
    U128 m = significand(v, e);
    // value = m * 2**e; F = value * 2**(128 - s)
    int shift = e + 128 - s;
    if (shift > 15)
        return;
    m = shifted(m, shift);
    f[0] = static_cast<std::uint32_t>(m.hi >> 32);
    f[1] = static_cast<std::uint32_t>(m.hi);
    f[2] = static_cast<std::uint32_t>(m.lo >> 32);
    f[3] = static_cast<std::uint32_t>(m.lo);
}

RZV_CDECL void rzv_guwt(std::int32_t s, const std::uint32_t *a, void *result)
{
    U128 m{(std::uint64_t{a[0]} << 32) | a[1], (std::uint64_t{a[2]} << 32) | a[3]};
    if (is_nil(m)) {
        store(result, kZero);
        return;
    }
    int p = top_bit(m), e = s - 128;
    if (p > 112) {
        int drop = p - 112;
        U128 low = shifted(m, 128 - drop); // the dropped bits, at the top
        bool half = (low.hi >> 63) != 0;
        bool rest = (low.hi << 1) != 0 || low.lo != 0;
        m = shifted(m, -drop);
        e += drop;
        if (half && (rest || (m.lo & 1)))
            m = plus_one(m);
    }
    store(result, exact_value(m, e, false));
}

} // extern "C"
