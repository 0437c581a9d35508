// Sine, cosine, tangent and cotangent in radians.
#include "math_lib.h"
#include "half_pi_reduction.h"

using namespace rzv::math;

namespace {

inline long double x87_sin(long double x)
{
    long double r;
    __asm__("fsin" : "=t"(r) : "0"(x));
    return r;
}

inline long double x87_cos(long double x)
{
    long double r;
    __asm__("fcos" : "=t"(r) : "0"(x));
    return r;
}

// sin x and cos x from the remainder of x by pi/2: FSIN and FCOS see
// at most pi/4, where they do not reduce with their own 66-bit pi.
long double reduced_sin(double x)
{
    long double r;
    switch (reduce_half_pi(x, r)) {
    case 0: return x87_sin(r);
    case 1: return x87_cos(r);
    case 2: return -x87_sin(r);
    default: return -x87_cos(r);
    }
}

long double reduced_cos(double x)
{
    long double r;
    switch (reduce_half_pi(x, r)) {
    case 0: return x87_cos(r);
    case 1: return -x87_sin(r);
    case 2: return -x87_cos(r);
    default: return x87_sin(r);
    }
}

const float asinmx = 823000.0f;
const double dsinmx = 3530000000000000.0;

const float sqrt_half_F = f32(0x3F3504F3u);
const double sqrt_half_D = f64(0x3FE6A09E667F3BCDull);

template <class T, class Limit>
T sine_like(T x, Limit limit, std::int32_t number, T fallback, T nan, bool cosine)
{
    for (int round = 0;; ++round) {
        if (__builtin_fabs(x) >= limit) {
            if (retry_corrected(number, x, round))
                continue;
            return nan_switch() ? nan : fallback;
        }
        volatile T r = static_cast<T>(cosine ? reduced_cos(x) : reduced_sin(x));
        return r;
    }
}

// REAL(4) tangent and cotangent: coefficients.
const double tp = 0.6366197723675813;
const double hpi = 1.5707963267948966, hpm = -1.5707963267948966;
const double a_[8] = {0.999999998827,  0.333333574971,  0.133325222902,    0.0540710682591,
                      0.0212372665768, 0.0109323015066, -1.57223435056e-05, 0.00442211954316};
const double b_[6] = {1.00000000008,    -0.333333342479,   -0.0222220554756,
                      -0.00211751716411, -0.00020828099515, -2.59646653339e-05};
const double p_[8] = {1.57079632495, 1.29192913155, 1.27500445895,    1.27586313501,
                      1.23645271281, 1.5704721821,  -0.00557282855056, 3.86748496588};
const double q_[6] = {0.63661977242,     -0.523598789964,   -0.0861279000597,
                      -0.0202500604783, -0.00491460683521, -0.00151168616363};

template <int N> long double poly(const double (&c)[N], long double z)
{
    long double r = c[N - 1];
    for (int i = N - 2; i >= 0; --i)
        r = c[i] + z * r;
    return r;
}

const std::uint32_t quarter_pi_F = 0x3F490FDBu; // 0.7853982f
const std::uint32_t half_pi_F = 0x3FC90FDBu;    // 1.5707964f
const std::uint32_t limit_F = 0x4948ED80u;      // 823000.0f

enum class Tan { ok, range, singular };

// x = n pi/2 + t pi/2 with |t| at most one half (about), from the exact
// reduction; returns whether n is odd.
bool half_turns(float x, long double &t)
{
    long double r;
    bool odd = (reduce_half_pi(x, r) & 1) != 0;
    t = r * tp;
    return odd;
}

Tan tan4(float x, long double &r)
{
    std::uint32_t a = bits<std::uint32_t>(x) & 0x7FFFFFFFu;
    long double lx = x;
    if (a <= quarter_pi_F) {
        r = lx * poly(a_, lx * lx);
        return Tan::ok;
    }
    if (a <= half_pi_F) {
        long double w = (x >= 0 ? hpi : hpm) - lx;
        if (w == 0)
            return Tan::singular;
        r = poly(b_, w * w) / w;
        return Tan::ok;
    }
    if (a >= limit_F)
        return Tan::range;
    long double t;
    bool odd = half_turns(x, t);
    long double z = t * t;
    if (!odd) {
        r = t * poly(p_, z);
        return Tan::ok;
    }
    if (t == 0)
        return Tan::singular;
    r = -(poly(q_, z) / t);
    return Tan::ok;
}

Tan cotan4(float x, long double &r)
{
    std::uint32_t a = bits<std::uint32_t>(x) & 0x7FFFFFFFu;
    long double lx = x;
    if (a <= quarter_pi_F) {
        if (x == 0)
            return Tan::singular;
        r = poly(b_, lx * lx) / lx;
        return Tan::ok;
    }
    if (a <= half_pi_F) {
        long double w = (x >= 0 ? hpi : -hpi) - lx;
        r = w * poly(a_, w * w);
        return Tan::ok;
    }
    if (a >= limit_F)
        return Tan::range;
    long double t;
    bool odd = half_turns(x, t);
    long double z = t * t;
    if (!odd) {
        if (t == 0)
            return Tan::singular;
        r = poly(q_, z) / t;
        return Tan::ok;
    }
    r = -(t * poly(p_, z));
    return Tan::ok;
}

long double tangent_entry(float x, Tan (*f)(float, long double &))
{
    for (int round = 0;; ++round) {
        long double r;
        Tan k = f(x, r);
        if (k == Tan::ok)
            return r;
        if (retry_corrected(k == Tan::range ? 211 : 212, x, round))
            continue;
        if (k == Tan::range)
            return nan_switch() ? NaN_F : 1.0f;
        return nan_switch() ? Inf_F : big_F;
    }
}

} // namespace

#ifndef RZQ_SSE2_BUILD   // the SSE2 library has its own SIN, COS, DSIN and DCOS
extern "C" RZV_CDECL float g_sin(const float *x)
{
    return sine_like<float>(*x, asinmx, 202, sqrt_half_F, NaN_F, false);
}

extern "C" RZV_CDECL float g_cos(const float *x)
{
    return sine_like<float>(*x, asinmx, 202, sqrt_half_F, NaN_F, true);
}

extern "C" RZV_CDECL double g_dsin(const double *x)
{
    return sine_like<double>(*x, dsinmx, 203, sqrt_half_D, NaN_D, false);
}

extern "C" RZV_CDECL double g_dcos(const double *x)
{
    return sine_like<double>(*x, dsinmx, 203, sqrt_half_D, NaN_D, true);
}
#endif

extern "C" RZV_CDECL long double g_tan(const float *x)
{
    return tangent_entry(*x, tan4);
}

extern "C" RZV_CDECL long double g_cotan(const float *x)
{
    return tangent_entry(*x, cotan4);
}

namespace {

// A sine-cosine pair: computed only below the limit, so NaN and the
// infinities report too.
template <class T, class Limit>
void sine_cosine_pair(T *result, T x, Limit limit, std::int32_t number, T fallback, T nan)
{
    for (int round = 0;; ++round) {
        if (__builtin_fabs(x) < limit) {
            result[0] = static_cast<T>(reduced_sin(x));
            result[1] = static_cast<T>(reduced_cos(x));
            return;
        }
        if (retry_corrected(number, x, round))
            continue;
        result[0] = result[1] = nan_switch() ? nan : fallback;
        return;
    }
}

} // namespace

#ifndef RZQ_SSE2_BUILD   // the SSE2 library has its own pairs
extern "C" RZV_CDECL void g_scns(float *result, const float *x)
{
    sine_cosine_pair(result, *x, asinmx, 202, sqrt_half_F, NaN_F);
}

extern "C" RZV_CDECL double *g_dscn(double *result, const double *x)
{
    sine_cosine_pair(result, *x, dsinmx, 203, sqrt_half_D, NaN_D);
    return result;
}
#endif

extern "C" RZV_CDECL void rzv_gpds(double *result, const double *x)
{
    result[0] = static_cast<double>(reduced_sin(*x));
    result[1] = static_cast<double>(reduced_cos(*x));
}
