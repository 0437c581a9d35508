// Exponential functions: EXP and DEXP by F2XM1 and FSCALE; the base-2 and
// base-10 forms by a table of 2**(j/64) and a short polynomial.
#include "math_lib.h"
#include "exp_forms.h"
#include "x87.h"

using namespace rzv::math;

namespace {

const double bg = 105553116266496.0; // 3 * 2**45
const float bg4 = 196608.0f;         // 3 * 2**16
const double log210 = 3.321928094887362;
const double lg2a = f64(0x3FD3441350900000ull), lg2b = 5.630334806675098e-11;
const double l2e = 1.4426950408889634;
const double ln2a = f64(0x3FE62E42FE000000ull), ln2b = 1.8206359985041462e-09;

// 2**r - 1 = r * P(r)
const double p1_4 = 0.693147189749275, p2_4 = 0.240223564101224, p3_4 = 0.0558054086718037;
const double p1 = 0.6931471805599453, p2 = 0.24022650695877795, p3 = 0.0555041086649867,
             p4 = 0.009618143209793031, p5 = 0.0013333546285662563;
// 10**r - 1 = r * P(r)
const double t1 = 2.3025850929940455, t2 = 2.650949055235637, t3 = 2.034678592299529,
             t4 = 1.1712568662143181, t5 = 0.5393824493915731;

// The range test of a REAL(4) entry on the bits of x.
Band band4(float x, std::uint32_t once_mask, std::uint32_t once, std::uint32_t zero, std::uint32_t upper)
{
    std::uint32_t w = bits<std::uint32_t>(x);
    if ((w & once_mask) < once)
        return Band::compute;
    if (w >= zero)
        return Band::zero;
    if (static_cast<std::int32_t>(w) < static_cast<std::int32_t>(upper))
        return Band::upper;
    return Band::error;
}

// The range test of a REAL(8) entry: an unordered comparison counts as
// below the upper limit.
Band band8(double x, std::uint32_t once, double zero, double upper)
{
    if ((high_word(x) & 0x7FFFFFFFu) <= once)
        return Band::compute;
    if (x <= zero)
        return Band::zero;
    if (!(x >= upper))
        return Band::upper;
    return Band::error;
}

} // namespace

namespace rzv::math {

Band exp2_band4(float v) { return band4(v, 0x7FFFFFFFu, 0x42FE0000u, 0xC2FE0000u, 0x43000000u); }
Band exp10_band4(float v) { return band4(v, 0x7FFFFFFFu, 0x4218EB85u, 0xC218EB85u, 0x421A1FBEu); }
Band exp2_band8(double v) { return band8(v, 0x408FF800u, -1023.0, 1024.0); }
Band exp10_band8(double v) { return band8(v, 0x40730000u, f64(0xC0733F3333333333ull), f64(0x40734410624DD2F2ull)); }

} // namespace rzv::math

namespace {

// Runs the range test and the error sequence; compute(x, upper_band) gives
// the value in both computed bands.
template <class T, class Test, class Compute>
long double checked(T x, std::int32_t number, Test test, Compute compute)
{
    for (int round = 0;; ++round) {
        switch (test(x)) {
        case Band::compute: return compute(x, false);
        case Band::upper: return compute(x, true);
        case Band::zero: return 0.0L;
        case Band::error: break;
        }
        if (retry_corrected(number, x, round))
            continue;
        if (nan_switch())
            return sizeof(T) == 4 ? Inf_F : Inf_D;
        return sizeof(T) == 4 ? big_F : big_D;
    }
}

// 2**y for REAL(4) results, y already rounded onto K/64 + r through the
// 3 * 2**45 constant (EXP10).
float exp2_sum(long double y)
{
    volatile double t = static_cast<double>(y + bg);
    std::int32_t k = static_cast<std::int32_t>(low_word(t));
    std::int32_t j = k & 63;
    double scale = f64(std::uint64_t{static_cast<std::uint32_t>(((k - j) + 0xFFC0) << 14)} << 32);
    long double r = (bg - static_cast<long double>(t)) + y;
    long double s = scale * f64(exp_64_10[j]);
    long double p = p1_4 + r * (p2_4 + r * p3_4);
    volatile float res = static_cast<float>(s + (s * r) * p);
    return res;
}

// Table form of 2**(K/64 + r) for the REAL(8) entries.
long double exp2_table(std::int32_t k, long double r, long double p, bool upper)
{
    std::int32_t j = k & 63;
    double hi = f64(exp_64[j][0]), lo = f64(exp_64[j][1]);
    if (!upper) {
        double scale = f64(std::uint64_t{static_cast<std::uint32_t>(((k - j) + 0xFFC0) << 14)} << 32);
        return scale * static_cast<long double>(hi) + (lo + hi * r * p) * scale;
    }
    volatile double v = static_cast<double>((lo + hi * r * p) + hi);
    double w = v;
    if (w != w)
        return w;
    return with_high_word(w, high_word(w) + static_cast<std::uint32_t>((k - j) << 14));
}

} // namespace

#ifndef RZQ_SSE2_BUILD   // the SSE2 library has its own EXP and DEXP
extern "C" RZV_CDECL long double rzv_gdex(const double *x)
{
    // Below -746 the value times a factor up to 1 rounds to a REAL(8) zero;
    // far below it the x87 form's reduction goes out of range.
    return *x < -746.0 ? 0.0L : x87::exp(*x);
}

extern "C" RZV_CDECL long double g_exp(const float *x)
{
    return checked<float>(
        *x, 229, [](float v) { return band4(v, 0x7FFFF000u, 0x42B00000u, 0xC2CFF1B5u, 0x42B171AAu); },
        [](float v, bool) { return x87::exp(v); });
}

extern "C" RZV_CDECL long double g_dexp(const double *x)
{
    return checked<double>(
        *x, 230, [](double v) { return band8(v, 0x40862330u, f64(0xC0874910D52D3052ull), f64(0x40862E4189374BC7ull)); },
        [](double v, bool upper) { return exp_value8(v, upper); });
}
#endif

namespace rzv::math {

long double exp2_value4(float y, bool)
{
    volatile float t = y + bg4;
    std::uint32_t tb = bits<std::uint32_t>(static_cast<float>(t));
    std::uint32_t j = tb & 63;
    double scale = f64(std::uint64_t{((tb - j) << 14) + 0x3FF00000u} << 32);
    volatile double r = static_cast<double>((bg4 - static_cast<long double>(t)) + y);
    long double e = f64(exp_64_10[j]);
    long double p = p1_4 + r * (p2_4 + r * p3_4);
    volatile float res = static_cast<float>(scale * e + ((r * e) * scale) * p);
    return res;
}

long double exp10_value4(float v, bool) { return exp2_sum(static_cast<long double>(v) * log210); }

long double exp2_value8(double v, bool upper)
{
    volatile double t = v + bg;
    std::int32_t k = static_cast<std::int32_t>(low_word(t));
    long double r = v - (static_cast<long double>(t) - bg);
    long double p = p1 + r * ((p3 * r + p2) + r * r * (p5 * r + p4));
    return exp2_table(k, r, p, upper);
}

// e**v by the table of 2**(j/64): v = m ln 2 + r with m a multiple of
// 1/64 and ln 2 split so that m times its head is exact.
long double exp_value8(double v, bool upper, bool halved)
{
    volatile double t = static_cast<double>(static_cast<long double>(v) * l2e + bg);
    std::int32_t k = static_cast<std::int32_t>(low_word(t));
    long double m = static_cast<long double>(t) - bg;
    long double r = (v - m * ln2a) - m * ln2b;
    long double p = 1 + r * (0.5L + r * (1.0L / 6 + r * (1.0L / 24 + r * (1.0L / 120 + r * (1.0L / 720)))));
    if (halved)
        k -= 64;
    // Below the normal range the scale 2**n has no exponent field: scale by
    // 2**(n+64) and take the 2**-64 in extended precision.
    if (upper && v < 0)
        return exp2_table(k + 64 * 64, r, p, false) * 0x1p-64L;
    return exp2_table(k, r, p, upper && v > 0);
}

long double exp10_value8(double v, bool upper)
{
    volatile double t = static_cast<double>(static_cast<long double>(v) * log210 + bg);
    std::int32_t k = static_cast<std::int32_t>(low_word(t));
    long double m = static_cast<long double>(t) - bg;
    long double r = (v - m * lg2a) - m * lg2b;
    long double p = t1 + r * ((t3 * r + t2) + r * r * (t5 * r + t4));
    return exp2_table(k, r, p, upper && v > 0);
}

} // namespace rzv::math

extern "C" RZV_CDECL float g_exp2(const float *x)
{
    return static_cast<float>(checked<float>(*x, 238, exp2_band4, exp2_value4));
}

extern "C" RZV_CDECL float g_exp10(const float *x)
{
    return static_cast<float>(checked<float>(*x, 241, exp10_band4, exp10_value4));
}

extern "C" RZV_CDECL long double g_dexp2(const double *x)
{
    return checked<double>(*x, 239, exp2_band8, exp2_value8);
}

extern "C" RZV_CDECL long double g_dexp10(const double *x)
{
    return checked<double>(*x, 242, exp10_band8, exp10_value8);
}
