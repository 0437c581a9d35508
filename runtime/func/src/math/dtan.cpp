// Tangent and cotangent of REAL(8) arguments: rational approximations on
// at most pi/2, beyond it on the remainder of the reduction by pi/2.
#include "math_lib.h"
#include "half_pi_reduction.h"

using namespace rzv::math;

namespace {

const double hp1 = 1.5707963267948966, hp2 = 6.123233995736762e-17;
const double p1 = -1301.799236687197, p2 = 83.74320685784895, p3 = -0.9564226841031748,
             p4 = 6.99035473756965e-05;
const double q0 = -3905.3977100615907, q1 = 1813.388704598182, q2 = -95.92226350064105;
const double r1 = 18661.896982511396, r2 = -1245.0626674298392, r3 = 16.457195816580885,
             r4 = -0.027891753049366023;
const double s0 = -55985.69094753418, s1 = 7467.567398791784, s2 = -191.74470960691806;

long double P1(long double z) { return ((p4 * z + p3) * z + p2) * z + p1; }
long double Q1(long double z) { return ((z + q2) * z + q1) * z + q0; }
long double R(long double z) { return ((r4 * z + r3) * z + r2) * z + r1; }
long double S(long double z) { return ((z + s2) * z + s1) * z + s0; }

enum class Kind { ok, range, singular };

bool beyond_limit(std::uint32_t h, std::uint32_t l)
{
    return h > 0x43291508u || (h == 0x43291508u && l >= 0x581D4000u);
}

Kind dtan(double x, long double &res)
{
    std::uint64_t u = bits<std::uint64_t>(x);
    std::uint32_t h = static_cast<std::uint32_t>(u >> 32) & 0x7FFFFFFFu;
    std::uint32_t l = static_cast<std::uint32_t>(u);
    bool neg = (u >> 63) != 0;
    double ax = __builtin_fabs(x);
    if (h <= 0x3FE921FBu) {
        long double z = static_cast<long double>(x) * x;
        res = x + x * z * P1(z) / Q1(z);
        return Kind::ok;
    }
    if (h <= 0x3FF921FBu) {
        long double w = (hp1 - ax) + hp2;
        long double z = w * w, sz = S(z);
        res = (sz + z * R(z)) / (sz * w);
        if (neg)
            res = -res;
        return Kind::ok;
    }
    if (beyond_limit(h, l))
        return Kind::range;
    // x = n pi/2 + r exactly enough that r keeps its digits near a multiple
    // of pi/2: tan r, or -cot r for odd n.
    long double r;
    int n = reduce_half_pi(x, r);
    long double z = r * r;
    if (n % 2 == 0) {
        res = r + r * z * P1(z) / Q1(z);
        return Kind::ok;
    }
    long double sz = S(z);
    res = -((sz + z * R(z)) / (sz * r));
    return Kind::ok;
}

Kind dcotan(double x, long double &res)
{
    std::uint64_t u = bits<std::uint64_t>(x);
    std::uint32_t h = static_cast<std::uint32_t>(u >> 32) & 0x7FFFFFFFu;
    std::uint32_t l = static_cast<std::uint32_t>(u);
    double ax = __builtin_fabs(x);
    if (h <= 0x3FE921FBu) {
        if (h == 0 && l == 0)
            return Kind::singular;
        long double z = static_cast<long double>(x) * x;
        res = x * R(z) / S(z) + 1.0L / x;
        return Kind::ok;
    }
    if (h <= 0x3FF921FBu) {
        double g = hp1 - ax;
        double w = g + hp2;
        long double wl = (g - static_cast<long double>(w)) + hp2;
        long double z = (w + 2 * wl) * w;
        long double v = (w * z * P1(z) / Q1(z) + wl) + w;
        res = x > 0 ? v : -v;
        return Kind::ok;
    }
    if (beyond_limit(h, l))
        return Kind::range;
    // As for the tangent: cot r, or -tan r for odd n.
    long double r;
    int n = reduce_half_pi(x, r);
    long double z = r * r;
    if (n % 2 == 0)
        res = r * R(z) / S(z) + 1.0L / r;
    else
        res = -(r + r * z * P1(z) / Q1(z));
    return Kind::ok;
}

long double entry(double x, Kind (*f)(double, long double &))
{
    for (int round = 0;; ++round) {
        long double r;
        Kind k = f(x, r);
        if (k == Kind::ok)
            return r;
        if (retry_corrected(k == Kind::range ? 213 : 214, x, round))
            continue;
        if (k == Kind::range)
            return nan_switch() ? NaN_D : 1.0;
        return nan_switch() ? Inf_D : big_D;
    }
}

} // namespace

extern "C" RZV_CDECL long double g_dtan(const double *x)
{
    return entry(*x, dtan);
}

extern "C" RZV_CDECL long double g_dcotan(const double *x)
{
    return entry(*x, dcotan);
}
