// COMPLEX(16) multiplication, division and integer powers on the REAL(16)
// operations, and the three-way comparison of two REAL(16) values.
#include "math_lib.h"

#include <quad/quad_core.h>

using namespace rzv::math;

namespace {

// A REAL(16) value: four words, low word first.
struct Q {
    std::uint32_t w[4];
};

struct CQ {
    Q re, im;
};

const Q zero{{0, 0, 0, 0}};
const Q one{{0, 0, 0, 0x3FFF0000u}};
const Q nan_q{{0, 0, 0, 0x7FFF8000u}};
const Q max_q{{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x7FFEFFFFu}};

Q add(const Q &a, const Q &b)
{
    Q r;
    g_aqaq(&r, &a, &b);
    return r;
}
Q sub(const Q &a, const Q &b)
{
    Q r;
    g_aqsq(&r, &a, &b);
    return r;
}
Q mul(const Q &a, const Q &b)
{
    Q r;
    g_aqmq(&r, &a, &b);
    return r;
}
Q div(const Q &a, const Q &b)
{
    Q r;
    g_aqdq(&r, &a, &b);
    return r;
}

std::uint32_t magnitude_word(const Q &a) { return a.w[3] & 0x7FFFFFFFu; }

bool is_nan(const Q &a)
{
    return (a.w[3] & 0x7FFF0000u) == 0x7FFF0000u && ((a.w[3] & 0xFFFFu) | a.w[2] | a.w[1] | a.w[0]) != 0;
}

bool is_zero(const Q &a) { return (magnitude_word(a) | a.w[2] | a.w[1] | a.w[0]) == 0; }

CQ multiply(const CQ &a, const CQ &b)
{
    const Q &p = a.re, &q = a.im, &c = b.re, &d = b.im;
    return {sub(mul(p, c), mul(d, q)), add(mul(q, c), mul(d, p))};
}

CQ divide(const CQ &a, const CQ &b)
{
    const Q &p = a.re, &q = a.im, &c = b.re, &d = b.im;
    std::uint32_t hc = magnitude_word(c), hd = magnitude_word(d);
    // A zero divisor divides as REAL(16) division does: message 280 when
    // reporting is on, IEEE infinities or NaNs otherwise.
    if (is_zero(c) && is_zero(d)) {
        Q re = div(p, c), im;
        rzq::quad::QuadEnv env;
        rzq::quad::Quad a, b;
        std::memcpy(a.w, q.w, 16);
        std::memcpy(b.w, c.w, 16);
        std::memcpy(im.w, rzq::quad::divide(env, a, b).w, 16);
        return {re, im};
    }
    if (hc >= hd) {
        Q r = div(d, c), den = add(mul(d, r), c);
        return {div(add(mul(q, r), p), den), div(sub(q, mul(p, r)), den)};
    }
    Q r = div(c, d), den = add(mul(c, r), d);
    return {div(add(mul(p, r), q), den), div(sub(mul(q, r), p), den)};
}

} // namespace

extern "C" RZV_CDECL std::int32_t g_acmp(const void *pa, const void *pb)
{
    Q a, b;
    std::memcpy(&a, pa, sizeof a);
    std::memcpy(&b, pb, sizeof b);
    if (is_nan(a) || is_nan(b))
        return 3;
    if (is_zero(a) && is_zero(b))
        return 0;
    bool negative = (a.w[3] & 0x80000000u) != 0;
    if (negative != ((b.w[3] & 0x80000000u) != 0))
        return negative ? 1 : 2;
    const std::uint32_t ka[4] = {magnitude_word(a), a.w[2], a.w[1], a.w[0]};
    const std::uint32_t kb[4] = {magnitude_word(b), b.w[2], b.w[1], b.w[0]};
    for (int i = 0; i < 4; ++i) {
        if (ka[i] != kb[i])
            return (ka[i] > kb[i]) != negative ? 2 : 1;
    }
    return 0;
}

extern "C" RZV_CDECL std::int32_t g_acmpe(const void *a, const void *b)
{
    return g_acmp(a, b);
}

extern "C" RZV_CDECL void g_azmz(void *r, const void *a, const void *b)
{
    CQ x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    CQ p = multiply(x, y);
    std::memcpy(r, &p, sizeof p);
}

extern "C" RZV_CDECL void g_azdz(void *r, const void *a, const void *b)
{
    CQ x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    CQ p = divide(x, y);
    std::memcpy(r, &p, sizeof p);
}

namespace {

// z**n by squaring; a zero base with a negative n is the error number.
template <class N> void complex_integer_power(void *r, const void *pz, N n, std::int32_t number)
{
    CQ z, result;
    std::memcpy(&z, pz, sizeof z);
    int round = 0;
    for (;;) {
        if (z.re.w[3] == 0 && z.im.w[3] == 0) {
            if (n == 0)
                result = {one, zero};
            else if (n > 0)
                result = {zero, zero};
            else if (power_error(number, z, n, false, round))
                continue;
            else
                result = nan_switch() ? CQ{nan_q, nan_q} : CQ{max_q, zero};
            break;
        }
        if (g_acmp(&z.im, &zero) == 0 && g_acmp(&z.re, &one) == 0) {
            result = {one, zero};
            break;
        }
        Q mone = one;
        mone.w[3] |= 0x80000000u;
        if (g_acmp(&z.im, &zero) == 0 && g_acmp(&z.re, &mone) == 0) {
            result = {(n & 1) ? mone : one, zero};
            break;
        }
        CQ acc{one, zero}, b = z;
        std::uint64_t count = static_cast<std::uint64_t>(static_cast<std::int64_t>(n));
        if (n < 0) {
            count = 0 - count;
            b = divide(CQ{one, zero}, z);
        }
        while (count != 0) {
            if (count & 1)
                acc = multiply(acc, b);
            count >>= 1;
            if (count != 0)
                b = multiply(b, b);
        }
        result = acc;
        break;
    }
    std::memcpy(r, &result, sizeof result);
}

} // namespace

extern "C" RZV_CDECL void g_azxj(void *r, const void *pz, const std::int64_t *pn)
{
    complex_integer_power(r, pz, *pn, 277);
}

namespace {

// z**n for an INTEGER(4) n: squares and products rounded to REAL(16) at each
// step; the reciprocal first when |z| < 1 and n < 0, else last.
CQ squared(const CQ &z)
{
    Q cross = mul(z.re, z.im);
    return {sub(mul(z.re, z.re), mul(z.im, z.im)), add(cross, cross)};
}

CQ raised(CQ z, std::uint32_t m)
{
    while ((m & 1) == 0) {
        z = squared(z);
        m >>= 1;
    }
    CQ acc = z;
    for (m >>= 1; m != 0; m >>= 1) {
        z = squared(z);
        if (m & 1)
            acc = multiply(acc, z);
    }
    return acc;
}

} // namespace

extern "C" RZV_CDECL void g_azxi(void *r, const void *pz, const std::int32_t *pn)
{
    CQ z, result;
    std::memcpy(&z, pz, sizeof z);
    std::int32_t n = *pn;
    for (int round = 0;; ++round) {
        Q a;
        g_cqabs(&a, &z);
        if (static_cast<std::int32_t>(a.w[3]) <= 0) {
            if (n == 0)
                result = {one, zero};
            else if (n > 0)
                result = {zero, zero};
            else if (power_error(276, z, n, false, round))
                continue;
            else
                result = nan_switch() ? CQ{nan_q, nan_q} : CQ{max_q, zero};
            break;
        }
        if (n == 2) {
            Q two = one;
            two.w[3] = 0x40000000u;
            result = {mul(sub(z.re, z.im), add(z.im, z.re)), mul(mul(two, z.re), z.im)};
        } else if (n == 1) {
            result = z;
        } else if (n == 0) {
            result = {one, zero};
        } else {
            std::uint32_t m = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
            if (a.w[3] > 0x3FFEFFFFu || n > 0) {
                result = raised(z, m);
                if (n < 0)
                    result = divide(CQ{one, zero}, result);
            } else {
                result = raised(divide(CQ{one, zero}, z), m);
            }
        }
        break;
    }
    std::memcpy(r, &result, sizeof result);
}
