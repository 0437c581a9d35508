// Tangent and cotangent of REAL(8) arguments: rational approximations, a
// table of tangents for medium arguments, a double-length reduction for
// large ones.
#include "math_lib.h"

using namespace rzv::math;

namespace rzv::math {
extern const std::uint64_t tblp[129][2];
} // namespace rzv::math

namespace {

const double rhp = 0.6366197723675813, bg = 6755399441055744.0, bg8 = 17592186044416.0;
const double hp1 = 1.5707963267948966, hp2 = 6.123233995736762e-17;
const double hpa = f64(0x3FF921FB50000000ull), hpb = f64(0x3E5110B460000000ull);
const double hpc = 1.5893254773528196e-08;
const double p1 = -1301.799236687197, p2 = 83.74320685784895, p3 = -0.9564226841031748,
             p4 = 6.99035473756965e-05;
const double q0 = -3905.3977100615907, q1 = 1813.388704598182, q2 = -95.92226350064105;
const double r1 = 18661.896982511396, r2 = -1245.0626674298392, r3 = 16.457195816580885,
             r4 = -0.027891753049366023;
const double s0 = -55985.69094753418, s1 = 7467.567398791784, s2 = -191.74470960691806;
const double g1 = 0.3333333333312733, g2 = 0.1333340406383807;

long double P1(long double z) { return ((p4 * z + p3) * z + p2) * z + p1; }
long double Q1(long double z) { return ((z + q2) * z + q1) * z + q0; }
long double R(long double z) { return ((r4 * z + r3) * z + r2) * z + r1; }
long double S(long double z) { return ((z + s2) * z + s1) * z + s0; }

enum class Kind { ok, range, singular };

struct Table {
    long double T, C, t;
    int m;
    bool q;
};

// Table range: |x| = k·pi/512 + r, t = tan r.
Table table_reduce(double ax)
{
    double s8 = ax * rhp + bg8;
    std::uint32_t k = static_cast<std::uint32_t>(bits<std::uint64_t>(s8));
    double kq = s8 - bg8;
    long double r = (ax - static_cast<long double>(hpa) * kq) - static_cast<long double>(hpc) * kq;
    long double r2 = r * r;
    Table tb;
    tb.t = r * ((g2 * r2 + g1) * r2 + 1);
    tb.m = static_cast<int>(k & 255);
    tb.q = (k & 256) != 0;
    int index = tb.m < 128 ? tb.m : 256 - tb.m;
    tb.T = f64(tblp[index][0]);
    tb.C = f64(tblp[index][1]);
    return tb;
}

struct Large {
    double rh, rl;
    long double z;
    bool odd;
};

// Large arguments: x - n·pi/2 as a head and a tail.
Large large_reduce(double x)
{
    double y = x * rhp;
    double sum = y + bg;
    bool odd = (bits<std::uint64_t>(sum) & 1) != 0;
    double n = sum - bg;
    double n_hi = f64(bits<std::uint64_t>(n) & ~((std::uint64_t{1} << 27) - 1));
    double n_lo = n - n_hi;
    double a = x - hpa * n_hi;
    double m = hpb * n_hi + hpa * n_lo;
    double e = ((hpb * n_hi - m) + hpa * n_lo) + hpb * n_lo + hp2 * n;
    double h = a - m;
    double l = ((a - h) - m) - e;
    Large g;
    g.rh = h + l;
    g.rl = (h - g.rh) + l;
    g.z = (2.0L * g.rl + g.rh) * g.rh;
    g.odd = odd;
    return g;
}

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
    if (h <= 0x40F86A00u) {
        Table tb = table_reduce(ax);
        if (tb.m < 128) {
            if (!tb.q) {
                res = (tb.T + tb.C + tb.t) / (1 - tb.T * tb.t);
            } else {
                long double d = tb.T + tb.C + tb.t;
                if (d == 0)
                    return Kind::singular;
                res = (tb.T * tb.t - 1) / d;
            }
        } else {
            if (tb.q) {
                res = (tb.t - tb.C - tb.T) / (tb.T * tb.t + 1);
            } else {
                long double d = tb.T + tb.C - tb.t;
                if (d == 0)
                    return Kind::singular;
                res = (tb.T * tb.t + 1) / d;
            }
        }
        if (neg)
            res = -res;
        return Kind::ok;
    }
    if (beyond_limit(h, l))
        return Kind::range;
    Large g = large_reduce(x);
    if (!g.odd) {
        res = (g.rh * g.z * P1(g.z) / Q1(g.z) + g.rl) + g.rh;
        return Kind::ok;
    }
    if (g.rh == 0)
        return Kind::singular;
    res = -(g.rh * R(g.z) / S(g.z)) - 1.0L / g.rh;
    return Kind::ok;
}

Kind dcotan(double x, long double &res)
{
    std::uint64_t u = bits<std::uint64_t>(x);
    std::uint32_t h = static_cast<std::uint32_t>(u >> 32) & 0x7FFFFFFFu;
    std::uint32_t l = static_cast<std::uint32_t>(u);
    bool neg = (u >> 63) != 0;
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
    if (h <= 0x40F86A00u) {
        Table tb = table_reduce(ax);
        if (tb.m < 128) {
            if (!tb.q) {
                long double d = tb.T + tb.C + tb.t;
                if (d == 0)
                    return Kind::singular;
                res = (1 - tb.T * tb.t) / d;
            } else {
                res = (tb.T + tb.C + tb.t) / (tb.T * tb.t - 1);
            }
        } else {
            if (tb.q) {
                long double d = tb.t - tb.C - tb.T;
                if (d == 0)
                    return Kind::singular;
                res = (tb.T * tb.t + 1) / d;
            } else {
                res = (tb.T + tb.C - tb.t) / (tb.T * tb.t + 1);
            }
        }
        if (neg)
            res = -res;
        return Kind::ok;
    }
    if (beyond_limit(h, l))
        return Kind::range;
    Large g = large_reduce(x);
    if (!g.odd) {
        if (g.rh == 0)
            return Kind::singular;
        res = g.rh * R(g.z) / S(g.z) + 1.0L / g.rh;
        return Kind::ok;
    }
    res = -((g.rh * g.z * P1(g.z) / Q1(g.z) + g.rl) + g.rh);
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
