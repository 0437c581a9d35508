// Complex multiplication, division and powers of COMPLEX(4) and COMPLEX(8)
// values. The entries never write through an operand address before they
// have read the operands, so the result may share storage with them.
#include "math_lib.h"

using namespace rzv::math;

namespace {

struct Pair {
    long double re, im;
};

// The product, each part rounded once to T.
template <class T> Pair multiply(const Pair &a, const Pair &b)
{
    T re = static_cast<T>(a.re * b.re - b.im * a.im);
    T im = static_cast<T>(a.im * b.re + b.im * a.re);
    return {re, im};
}

// Division with the larger divisor part first; RoundRatio rounds the
// ratio to REAL(8) (the COMPLEX(8) form).
template <class T, bool RoundRatio> Pair divide(const Pair &a, const Pair &b)
{
    long double p = a.re, q = a.im, c = b.re, d = b.im;
    T re, im;
    if (__builtin_fabsl(d) <= __builtin_fabsl(c)) {
        long double r = d / c;
        if (RoundRatio)
            r = static_cast<double>(r);
        long double t = 1.0L / (c + d * r);
        re = static_cast<T>((p + q * r) * t);
        im = static_cast<T>((q - p * r) * t);
    } else {
        long double r = c / d;
        if (RoundRatio)
            r = static_cast<double>(r);
        long double t = 1.0L / (d + c * r);
        re = static_cast<T>((p * r + q) * t);
        im = static_cast<T>((q * r - p) * t);
    }
    return {re, im};
}

template <class C> Pair pair_of(const C &z) { return {z.re, z.im}; }
template <class C> void store(C *r, const Pair &v)
{
    r->re = static_cast<decltype(r->re)>(v.re);
    r->im = static_cast<decltype(r->im)>(v.im);
}

template <class C> void store_zero_power_default(C *r)
{
    using T = decltype(r->re);
    if (nan_switch())
        store(r, Pair{sizeof(T) == 4 ? NaN_F : NaN_D, sizeof(T) == 4 ? NaN_F : NaN_D});
    else
        store(r, Pair{sizeof(T) == 4 ? big_F : big_D, 0});
}

// z**n for an INTEGER(4) n, in REAL(8) products; Abs gives |z|.
template <class C, class Abs> void integer_power(C *r, C z, std::int32_t n, std::int32_t number, Abs abs)
{
    const Pair one{1, 0};
    int round = 0;
    for (;;) {
        long double a = abs(z);
        if (!(a > 0)) {
            if (n == 0)
                return store(r, one);
            if (n > 0)
                return store(r, Pair{0, 0});
            if (power_error(number, z, n, false, round))
                continue;
            return store_zero_power_default(r);
        }
        Pair x = pair_of(z);
        if (n == 2) {
            double re = static_cast<double>((x.re - x.im) * (x.im + x.re));
            double im = static_cast<double>(2 * x.re * x.im);
            return store(r, Pair{re, im});
        }
        if (n == 1)
            return store(r, x);
        if (n == 0)
            return store(r, one);
        std::uint32_t m = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
        bool invert_first = !(a >= 1) && n < 0;
        Pair b = invert_first ? divide<double, true>(one, x) : x;
        auto square = [](const Pair &u) {
            return Pair{static_cast<double>(u.re * u.re - u.im * u.im), static_cast<double>(u.re * u.im + u.re * u.im)};
        };
        while ((m & 1) == 0) {
            b = square(b);
            m >>= 1;
        }
        Pair acc = b;
        for (m >>= 1; m > 0; m >>= 1) {
            b = square(b);
            if (m & 1)
                acc = multiply<double>(acc, b);
        }
        if (n < 0 && !invert_first)
            acc = divide<double, true>(one, acc);
        return store(r, acc);
    }
}

// z**n for an INTEGER(8) n with the kind's own multiplication and division.
template <class C, class Multiply, class Divide>
void long_integer_power(C *r, C z, std::int64_t n, std::int32_t number, Multiply mul, Divide div, bool far_shortcut)
{
    const C one{1, 0};
    int round = 0;
    for (;;) {
        if (z.re == 0 && z.im == 0) {
            if (n == 0)
                return store(r, pair_of(one));
            if (n > 0)
                return store(r, Pair{0, 0});
            if (power_error(number, z, n, false, round))
                continue;
            return store_zero_power_default(r);
        }
        if (z.im == 0 && z.re == 1)
            return store(r, Pair{1, 0});
        if (z.im == 0 && z.re == -1)
            return store(r, Pair{(n & 1) ? -1.0L : 1.0L, 0});
        if (far_shortcut && n < 0 && static_cast<std::int32_t>(static_cast<std::uint64_t>(n) >> 32) < -1) {
            rzv_complex8 w{static_cast<double>(z.re), static_cast<double>(z.im)};
            if (g_cdabs(&w) >= f64(0x3FF000002C5C863Bull))
                return store(r, Pair{0, 0});
        }
        C acc = one, b = z;
        std::uint64_t count = static_cast<std::uint64_t>(n);
        if (n < 0) {
            count = 0 - count;
            div(&b, &one, &z);
        }
        while (count != 0) {
            if (count & 1)
                mul(&acc, &acc, &b);
            count >>= 1;
            if (count != 0)
                mul(&b, &b, &b);
        }
        *r = acc;
        return;
    }
}

// z**w = exp(w log z) in COMPLEX(8).
rzv_complex8 complex_power(const rzv_complex8 &z, const rzv_complex8 &w)
{
    if (z.re == 0 && z.im == 0)
        return w.re == 0 && w.im == 0 ? rzv_complex8{1, 0} : rzv_complex8{0, 0};
    rzv_complex8 l, p, e;
    g_cdlog(&l, &z);
    g_axmx(&p, &l, &w);
    g_cdexp(&e, &p);
    return e;
}

} // namespace

extern "C" RZV_CDECL void g_acmc(rzv_complex4 *r, const rzv_complex4 *a, const rzv_complex4 *b)
{
    store(r, multiply<float>(pair_of(*a), pair_of(*b)));
}

extern "C" RZV_CDECL void g_axmx(rzv_complex8 *r, const rzv_complex8 *a, const rzv_complex8 *b)
{
    store(r, multiply<double>(pair_of(*a), pair_of(*b)));
}

extern "C" RZV_CDECL void g_acdc(rzv_complex4 *r, const rzv_complex4 *a, const rzv_complex4 *b)
{
    store(r, divide<float, false>(pair_of(*a), pair_of(*b)));
}

extern "C" RZV_CDECL void g_axdx(rzv_complex8 *r, const rzv_complex8 *a, const rzv_complex8 *b)
{
    store(r, divide<double, true>(pair_of(*a), pair_of(*b)));
}

extern "C" RZV_CDECL void g_acxi(rzv_complex4 *r, const rzv_complex4 *z, const std::int32_t *n)
{
    integer_power(r, *z, *n, 273, [](const rzv_complex4 &v) -> long double { return g_cabs(&v); });
}

extern "C" RZV_CDECL void g_axxi(rzv_complex8 *r, const rzv_complex8 *z, const std::int32_t *n)
{
    integer_power(r, *z, *n, 274, [](const rzv_complex8 &v) { return g_cdabs(&v); });
}

extern "C" RZV_CDECL void g_acxj(rzv_complex4 *r, const rzv_complex4 *z, const std::int64_t *n)
{
    long_integer_power(r, *z, *n, 1414, g_acmc, g_acdc, false);
}

extern "C" RZV_CDECL void g_axxj(rzv_complex8 *r, const rzv_complex8 *z, const std::int64_t *n)
{
    long_integer_power(r, *z, *n, 275, g_axmx, g_axdx, true);
}

extern "C" RZV_CDECL void g_acxc(rzv_complex4 *r, const rzv_complex4 *z, const rzv_complex4 *w)
{
    rzv_complex8 p = complex_power(rzv_complex8{z->re, z->im}, rzv_complex8{w->re, w->im});
    store(r, pair_of(p));
}

extern "C" RZV_CDECL void g_axxx(rzv_complex8 *r, const rzv_complex8 *z, const rzv_complex8 *w)
{
    *r = complex_power(*z, *w);
}
