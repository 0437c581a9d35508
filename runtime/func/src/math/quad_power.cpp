// REAL(16) powers: X**I and X**J by REAL(16) products, X1**X2 by the
// 256-bit evaluator rounded once. Errors as the REAL(8) powers report them.
#include "math_lib.h"
#include "quad_value.h"
#include "wide.h"

using namespace rzv::math;
using namespace rzv::math::q16;
namespace w = rzv::math::wide;
using w::Wide;

namespace {

Quad big_default() { return nan_switch() ? kInf : kMax; }

// x**n as the compiler folds it: the reciprocal first for a negative n, then
// a product for each 1 bit of |n| from the lowest with a squaring between
// bits, each rounded to REAL(16); the same bits as the folded constant.
Quad integer_power(const Quad &x, std::int64_t n)
{
    rzq::quad::QuadEnv env;
    Quad b = x, r = kOne;
    if (n < 0)
        b = rzq::quad::divide(env, kOne, x);
    std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    while (m != 0) {
        if (m & 1)
            r = rzq::quad::multiply(env, r, b);
        m >>= 1;
        if (m != 0)
            b = rzq::quad::multiply(env, b, b);
    }
    return r;
}

template <class N> void *quad_integer_power(void *result, const void *px, const N *pn, std::int32_t number)
{
    Quad x = load(px);
    N n = *pn;
    int round = 0;
    for (;;) {
        if (n == 0)
            return store(result, kOne);
        if (is_nan(x))
            return store(result, x);
        if (is_zero(x)) {
            if (n > 0)
                return store(result, (n & 1) ? x : kZero);
            if (power_error(number, x, n, false, round))
                continue;
            return store(result, big_default());
        }
        if (is_infinite(x)) {
            bool neg = negative(x) && (n & 1);
            return store(result, with_sign(n > 0 ? kInf : kZero, neg));
        }
        return store(result, integer_power(x, static_cast<std::int64_t>(n)));
    }
}

bool is_whole(const Quad &x)
{
    Quad t;
    g_qint(&t, &x);
    return std::memcmp(t.w, x.w, 16) == 0;
}

bool is_odd_whole(const Quad &x)
{
    Quad half, two{{0, 0, 0, 0x40000000u}}, r;
    g_qmod(&r, &x, &two);
    half = abs(r);
    return std::memcmp(half.w, kOne.w, 16) == 0;
}

} // namespace

extern "C" {

RZV_CDECL void *g_aqxi(void *result, const void *x, const std::int32_t *n)
{
    return quad_integer_power(result, x, n, 268);
}

RZV_CDECL void *g_aqxj(void *result, const void *x, const std::int64_t *n)
{
    return quad_integer_power(result, x, n, 269);
}

RZV_CDECL void *g_aqxq(void *result, const void *px, const void *py)
{
    Quad x = load(px), y = load(py);
    int round = 0;
    for (;;) {
        if (is_zero(y))
            return store(result, kOne);
        if (is_nan(x) || is_nan(y))
            return store(result, is_nan(x) ? x : y);
        bool negate = false;
        Quad base = x;
        if (negative(x) && !is_zero(x)) {
            if (!is_whole(y)) {
                if (power_error(271, x, y, true, round))
                    continue;
                if (nan_switch())
                    return store(result, kNaN);
            } else {
                negate = is_odd_whole(y);
            }
            base = abs(x);
        } else if (is_zero(x)) {
            if (!negative(y))
                return store(result, kZero);
            if (power_error(270, x, y, false, round))
                continue;
            return store(result, big_default());
        }
        if (is_infinite(base) || is_infinite(y)) {
            // Limits: |base| above or below 1 decides.
            rzq::quad::QuadEnv env;
            int c = rzq::quad::compare(env, base, kOne);
            bool grows = is_infinite(base) ? !negative(y) : ((c == 1) != negative(y));
            Quad r = c == 0 ? kOne : (grows ? kInf : kZero);
            return store(result, with_sign(r, negate));
        }
        Wide t = w::mul(w::from_quad(y), w::log(w::from_quad(base)));
        double td = w::to_double(t);
        if (td >= 11356.6 || (td > 11355.0 && w::exp(t).e >= 16384)) {
            if (power_error(272, x, y, true, round))
                continue;
            return store(result, with_sign(big_default(), negate));
        }
        Quad r = td < -11500.0 ? kZero : w::to_quad(w::exp(t));
        return store(result, with_sign(r, negate));
    }
}

} // extern "C"
