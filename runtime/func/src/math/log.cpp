// Logarithms: LOG and LOG10 by FYL2X; LOG2 by table-driven reduction, so
// that LOG2 of a power of two is an exact integer.
#include "math_lib.h"
#include "x87.h"

using namespace rzv::math;

namespace {

const float norm = 4294967296.0f;
const double lg2m = 1.4426950408889634;
const double K1 = 2.8853900817779268, K3 = 0.9617966939257624, K5 = 0.5770786084392676;
const double q0 = 0.005195040888963407, q1 = -0.7213475204444817, q2 = 0.48089834696299655,
             q3 = -0.36067376022225484, q4 = 0.2885390074522864, q5 = -0.24044917262564572,
             q6 = 0.20611857347729742, q7 = -0.1803561608319012;
const double two52 = 4503599627370496.0;

// The domain error and default of every logarithm. compute(x, r) gives
// true and the logarithm for an argument in its domain.
template <class T, class Compute> long double logarithm(T x, std::int32_t number, Compute compute)
{
    long double r;
    for (int round = 0;; ++round) {
        if (compute(x, r))
            return r;
        if (retry_corrected(number, x, round))
            continue;
        break;
    }
    if (x == 0) {
        if (nan_switch())
            return sizeof(T) == 4 ? MInf_F : MInf_D;
        return sizeof(T) == 4 ? -big_F : -big_D;
    }
    if (nan_switch())
        return sizeof(T) == 4 ? NaN_F : NaN_D;
    if (x != x)
        return x;
    // The logarithm of the magnitude, reported once.
    compute(-x, r);
    return r;
}

[[maybe_unused]] bool ln4(float x, long double &r)
{
    if (!(x > 0))
        return false;
    r = x87::fyl2x(x87::ldln2(), x);
    return true;
}

[[maybe_unused]] bool lg4(float x, long double &r)
{
    if (!(x > 0))
        return false;
    r = x87::fyl2x(x87::ldlg2(), x);
    return true;
}

bool log2_4(float x, long double &r)
{
    std::int32_t w = bits<std::int32_t>(x);
    if (w <= 0)
        return false;
    if (w >= 0x7F800000) {
        // +infinity and positive NaNs are their own LOG2.
        r = x;
        return true;
    }
    std::int32_t bias = 0;
    if (w < 0x00800000) {
        volatile float s = x * norm;
        w = bits<std::int32_t>(static_cast<float>(s));
        bias = 32;
    }
    std::int32_t u = w + 0x20000;
    std::int32_t n = (u - 0x3F400000) >> 23;
    std::int32_t j = (u >> 18) & 31;
    float m = bits<float>(w - static_cast<std::int32_t>(static_cast<std::uint32_t>(n) << 23));
    float c = bits<float>(0x3F400000 + ((u - 0x3F400000) & 0x007C0000));
    float rr = m - c;
    long double rl = rr;
    const std::uint64_t *p = alog2_p[j];
    long double p0 = f64(p[0]), p1 = f64(p[1]), p2 = f64(p[2]), p3 = f64(p[3]);
    r = ((rl + f64(alog2_a[j])) * lg2m + static_cast<long double>(n - bias)) +
        lg2m * rl * ((p3 * rl + p2) * rl * rl + (p1 * rl - p0));
    return true;
}

// Unused by the SSE2 library, which has its own DLOG and DLOG10.
[[maybe_unused]] bool ln8(double x, long double &r)
{
    if (!(x > 0))
        return false;
    volatile double d = static_cast<double>(x87::fyl2x(x87::ldln2(), x));
    r = d;
    return true;
}

[[maybe_unused]] bool lg8(double x, long double &r)
{
    if (!(x > 0))
        return false;
    r = x87::fyl2x(x87::ldlg2(), x);
    return true;
}

bool log2_8(double x, long double &r)
{
    std::int32_t h = static_cast<std::int32_t>(high_word(x));
    std::int32_t n = (h - 0x3FE80000) >> 20;
    if (n == 0) {
        if (static_cast<std::uint32_t>(h - 0x3FEFC000) < 0x6000u) {
            long double f = static_cast<long double>(x) - 1, z = f * f;
            r = f * (((f * q7 + q6) * z + (f * q5 + q4)) * z * z + (f * q3 + q2) * z + (f * q1 + q0) + 1.4375);
            return true;
        }
    } else if (h >= 0x7FF00000) {
        r = x;
        return true;
    } else if (h >= 0x00100000) {
        x = with_high_word(x, static_cast<std::uint32_t>(h - static_cast<std::int32_t>(static_cast<std::uint32_t>(n) << 20)));
    } else if (x > 0) {
        x *= two52;
        h = static_cast<std::int32_t>(high_word(x));
        n = (h - 0x3FE80000) >> 20;
        x = with_high_word(x, static_cast<std::uint32_t>(h - static_cast<std::int32_t>(static_cast<std::uint32_t>(n) << 20)));
        n -= 52;
    } else {
        return false;
    }
    std::uint32_t hr = high_word(x);
    std::uint32_t k = (hr >> 11) & 511;
    double c = f64(std::uint64_t{hr & 0x7FFFF800u} << 32);
    long double s = (static_cast<long double>(x) - c) / (static_cast<long double>(x) + c), w = s * s;
    long double hi = f64(atbl[k][0]), lo = f64(atbl[k][1]);
    r = ((lo + K1 * s) + (K3 + K5 * w) * w * s) + hi;
    if (n != 0)
        r += n;
    return true;
}

} // namespace

#ifndef RZQ_SSE2_BUILD   // the SSE2 library has its own ALOG, LOG, ALOG10, LOG10, DLOG and DLOG10
extern "C" RZV_CDECL long double g_alog(const float *x) { return logarithm<float>(*x, 244, ln4); }
extern "C" RZV_CDECL long double g_alog10(const float *x) { return logarithm<float>(*x, 244, lg4); }
extern "C" RZV_CDECL long double g_dlog(const double *x) { return logarithm<double>(*x, 245, ln8); }
extern "C" RZV_CDECL long double g_dlog10(const double *x) { return logarithm<double>(*x, 245, lg8); }
extern "C" RZV_CDECL long double g_log(const float *x) { return logarithm<float>(*x, 244, ln4); }
extern "C" RZV_CDECL long double g_log10(const float *x) { return logarithm<float>(*x, 244, lg4); }
#endif
extern "C" RZV_CDECL long double g_alog2(const float *x) { return logarithm<float>(*x, 244, log2_4); }
extern "C" RZV_CDECL long double g_log2(const float *x) { return logarithm<float>(*x, 244, log2_4); }
extern "C" RZV_CDECL long double g_dlog2(const double *x) { return logarithm<double>(*x, 245, log2_8); }
