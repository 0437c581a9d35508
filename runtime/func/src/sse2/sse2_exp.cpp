// SSE2 exponentials: DEXP and its two-lane form by a table of 2**(j/256)
// and a degree-4 polynomial; EXP of REAL(4) by the table in double and a
// quadratic in the remainder; the SINH-COSH pair of REAL(8).
#include "sse2_math.h"

#include "math/math_lib.h"
#include "math/x87.h"

#include <cmath>

using namespace rzv::math;

namespace rzv::sse2 {

namespace {

const double L = f64(0x3FF71547652B82FEull);    // log2 e
const double L4 = f64(0x3FF71547652B82FCull);   // log2 e for REAL(4)
const double S = f64(0x42B8000000000000ull);    // 1.5 * 2**44: rounds to k/256
const double C1 = f64(0xBFE62E42FE000000ull);   // -ln 2, head
const double C2 = f64(0xBE1F473DE6AF278Eull);   // -ln 2, tail
const double c1 = f64(0x3FEFFFFFFFFFFFB1ull), c2 = f64(0x3FE000000000003Bull),
             c3 = f64(0x3FC555557E548294ull), c4 = f64(0x3FA5555544670F74ull);
const double d1 = f64(0x3FE62E43543B5413ull), d2 = f64(0x3FCEBFBE3A955555ull);
const double fast_bound = f64(0x4086233000000000ull);   // 708.3984375
const double zero_bound = f64(0xC0874910D52D3052ull);   // -745.1332191019412
const double over_bound = f64(0x40862E4189374BC7ull);   // 709.782
const float fast_bound4 = f32(0x42AEAC50u);              // 87.3365478515625
const float over_bound4 = f32(0x42B171AAu);              // 88.72200012207031

// k = round(256 y) from the low bits of t = y + S.
std::int32_t grid_index(double t) { return static_cast<std::int32_t>(low_word(t)); }

// 2**n as a double, n from -1022 to 1023.
double power_of_two(std::int32_t n)
{
    return f64(static_cast<std::uint64_t>(n + 1023) << 52);
}

// m * 2**n rounded once; below -1022 the product is formed in the x87
// format, whose exponent reaches that far.
double scaled(double m, std::int32_t n)
{
    if (n >= -1022)
        return m * power_of_two(n);
    volatile long double wide = rzv::math::x87::fscale(static_cast<long double>(m), static_cast<long double>(n));
    return static_cast<double>(wide);
}

double table_head(std::int32_t j) { return f64(exp_256[j][0]); }
double table_tail(std::int32_t j) { return f64(exp_256[j][1]); }

double fast(double x)
{
    double t = x * L + S;
    std::int32_t k = grid_index(t);
    std::int32_t j = k & 255, n = k >> 8;
    double kd = t - S;
    double r = (x + kd * C1) + kd * C2;
    double q = (c3 + c4 * r) * r * r + (c1 + c2 * r);
    double th = table_head(j);
    double m = (q * (r * th) + table_tail(j)) + th;
    return scaled(m, n);
}

// 708.3984375 <= abs(x) below the bounds: extended precision, rounded to
// double at each named step; the exponent is added to m's own field.
double careful(double x)
{
    volatile double t = static_cast<double>(static_cast<long double>(x) * L + S);
    std::int32_t k = grid_index(t);
    std::int32_t j = k & 255, n = k >> 8;
    double kd = t - S;
    volatile double r = static_cast<double>((static_cast<long double>(x) + static_cast<long double>(kd) * C1) +
                                            static_cast<long double>(kd) * C2);
    long double rr = r;
    long double q = (c1 + c2 * rr) + (c3 + c4 * rr) * (rr * rr);
    long double th = table_head(j);
    volatile double m = static_cast<double>(th + (q * rr * th + table_tail(j)));
    // The lower side: n is -1023 or -1022, and the result is subnormal or
    // close to it. The upper side (n from 1022 to 1024, m below 1 for 1024)
    // adds n to m's exponent field and stays finite.
    if (n < 0)
        return scaled(m, n);
    return f64(bits<std::uint64_t>(static_cast<double>(m)) + (static_cast<std::uint64_t>(n) << 52));
}

// The REAL(4) form in double: 2**f = 1 + (d2 f + d1) f for the remainder
// f of y = x log2 e past its multiple of 1/256.
float fast4(float x)
{
    double y = static_cast<double>(x) * L4;
    double t = y + S;
    std::int32_t k = grid_index(t);
    double f = y + (S - t);
    double p = (d2 * f + d1) * f;
    double e = f64(exp_256_4[k & 255]);
    return static_cast<float>((e * p + e) * power_of_two(k >> 8));
}

} // namespace

double dexp(double x)
{
    for (int round = 0;; ++round) {
        double a = std::fabs(x);
        if (a < fast_bound || x != x)
            return fast(x);
        if (x <= zero_bound)
            return 0.0;
        if (x < over_bound)
            return careful(x);
        if (retry_corrected(230, x, round))
            continue;
        return nan_switch() ? Inf_D : big_D;
    }
}

__m128d dexp2(__m128d x)
{
    __m128d a = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
    // A NaN lane compares false and stays on the fast path.
    if (_mm_movemask_pd(_mm_cmpge_pd(a, _mm_set1_pd(fast_bound))) != 0)
        return by_lanes(x, [](const double *v) { return dexp(*v); });
    __m128d t = _mm_add_pd(_mm_mul_pd(x, _mm_set1_pd(L)), _mm_set1_pd(S));
    std::int32_t k0 = _mm_cvtsi128_si32(_mm_castpd_si128(t));
    std::int32_t k1 = _mm_cvtsi128_si32(_mm_castpd_si128(_mm_unpackhi_pd(t, t)));
    __m128d kd = _mm_sub_pd(t, _mm_set1_pd(S));
    __m128d r = _mm_add_pd(_mm_add_pd(x, _mm_mul_pd(kd, _mm_set1_pd(C1))), _mm_mul_pd(kd, _mm_set1_pd(C2)));
    __m128d r2 = _mm_mul_pd(r, r);
    __m128d q = _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_set1_pd(c3), _mm_mul_pd(_mm_set1_pd(c4), r)), r2),
                           _mm_add_pd(_mm_set1_pd(c1), _mm_mul_pd(_mm_set1_pd(c2), r)));
    std::int32_t j0 = k0 & 255, j1 = k1 & 255;
    __m128d th = _mm_set_pd(table_head(j1), table_head(j0));
    __m128d tl = _mm_set_pd(table_tail(j1), table_tail(j0));
    __m128d m = _mm_add_pd(_mm_add_pd(_mm_mul_pd(q, _mm_mul_pd(r, th)), tl), th);
    double lanes[2];
    _mm_storeu_pd(lanes, m);
    return _mm_set_pd(scaled(lanes[1], k1 >> 8), scaled(lanes[0], k0 >> 8));
}

namespace {

// Odd and even polynomials of the pair below 1 in magnitude, z = x**2.
const double sinh_s[7] = {f64(0x3FC5555555555556ull), f64(0x3F81111111111091ull), f64(0x3F2A01A01A02A3CDull),
                          f64(0x3EC71DE3A4555F48ull), f64(0x3E5AE6467C89BEF0ull), f64(0x3DE611A1B9837410ull),
                          f64(0x3D6B4D71C0B16B6Eull)};
const double cosh_h[7] = {f64(0x3FE0000000000001ull), f64(0x3FA555555555535Eull), f64(0x3F56C16C16C373EEull),
                          f64(0x3EFA01A017F59E9Dull), f64(0x3E927E50D4EBD5A9ull), f64(0x3E21EE2D57491EC6ull),
                          f64(0x3DA9A473F2460286ull)};
const double pair_bound = f64(0x408633CCCCCCCCCDull);   // 710.475

long double horner(const double (&c)[7], long double z)
{
    long double p = c[6];
    for (int i = 5; i >= 0; --i)
        p = c[i] + z * p;
    return p;
}

} // namespace

void dsinhcosh(double *result, double x)
{
    for (int round = 0;; ++round) {
        double a = std::fabs(x);
        bool negative = std::signbit(x);
        if (a < 1.0) {
            volatile double zr = x * x;
            long double z = zr;
            result[0] = static_cast<double>(x + x * z * horner(sinh_s, z));
            result[1] = static_cast<double>(1 + z * horner(cosh_h, z));
            return;
        }
        if (a < over_bound) {
            long double e = rzv_guhy(&a);
            long double s = e, c = e;
            if (high_word(a) < 0x40326666u) {   // below 18.399993896484375
                volatile double quarter = static_cast<double>(0.25L / e);
                s = e - quarter;
                c = e + static_cast<long double>(0.25L / e);
            }
            result[0] = static_cast<double>(negative ? -s : s);
            result[1] = static_cast<double>(c);
            return;
        }
        if (a < pair_bound) {
            double v = 0.5 * dexp(a * 0.5);
            v = v * dexp(a * 0.5);
            result[0] = negative ? -v : v;
            result[1] = v;
            return;
        }
        if (retry_corrected(224, x, round))
            continue;
        double big = nan_switch() ? Inf_D : big_D;
        result[0] = std::signbit(x) ? -big : big;
        result[1] = big;
        return;
    }
}

float exp4(float x)
{
    for (int round = 0;; ++round) {
        float a = std::fabs(x);
        if (x <= -fast_bound4)
            return static_cast<float>(dexp(static_cast<double>(x)));
        if (!(a >= fast_bound4) || x < over_bound4)
            return fast4(x);
        if (retry_corrected(229, x, round))
            continue;
        return nan_switch() ? Inf_F : big_F;
    }
}

} // namespace rzv::sse2
