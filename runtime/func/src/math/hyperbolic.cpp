// Hyperbolic functions and the sinh-cosh pairs.
#include "exp_forms.h"
#include "math_lib.h"
#include "x87.h"

using namespace rzv::math;


namespace {

// ---- REAL(4) ---------------------------------------------------------------

const double log2e = 1.442695040888963, bg = 105553116266496.0;
const float q0 = 0.6931472f, q1 = 0.24022356f, q2 = 0.055805407f;
const float sp1 = 0.16666734f, sp2 = 0.008329912f, sp3 = 0.0002039399f;
const float cp1 = 0.49999997f, cp2 = 0.04166687f, cp3 = 0.0013883059f, cp4 = 2.548408e-05f;

// e**a for a >= 0 by the table of 2**(j/64); half gives e**a / 2.
float table_exp(float a, bool half)
{
    double t = a * log2e;
    volatile double s = (t - 0.0078125) + bg;
    volatile float f = static_cast<float>((bg - s) + t);
    std::int32_t k = static_cast<std::int32_t>(low_word(s));
    std::int32_t j = k & 63;
    long double e = f64(exp_64_10[j]);
    long double p = ((q2 * static_cast<long double>(f) + q1) * f + q0) * f;
    volatile float r = static_cast<float>(e * p + e);
    std::int32_t shift = (k - j) - (half ? 64 : 0);
    return bits<float>(bits<std::uint32_t>(static_cast<float>(r)) + (static_cast<std::uint32_t>(shift) << 17));
}

struct Pair {
    long double s, c;
};

enum class Kind4 { ok, error };

// SINH and COSH of a REAL(4) x, sinh without its sign beyond |x| = 1.
Kind4 sinh_cosh4(float x, Pair &r)
{
    std::uint32_t a = bits<std::uint32_t>(x) & 0x7FFFFFFFu;
    float ax = __builtin_fabsf(x);
    if (a <= 0x3F800000u) {
        float z = x * x;
        r.s = x + x * z * ((sp3 * z + sp2) * z + sp1);
        r.c = (((cp4 * z + cp3) * z + cp2) * z + cp1) * z + 1;
        return Kind4::ok;
    }
    if (a < 0x41051EB8u) {
        long double e = table_exp(ax, false);
        r.s = e * 0.5L - 0.5L / e;
        r.c = 0.5L / e + e * 0.5L;
    } else if (a < 0x42B171AAu) {
        r.s = r.c = table_exp(ax, true);
    } else if (a < 0x42B2D47Bu) {
        float half = ax * 0.5f;
        long double h = g_exp(&half);
        r.s = r.c = (h * 0.5L) * h;
    } else {
        return Kind4::error;
    }
    if (x < 0)
        r.s = -r.s;
    return Kind4::ok;
}

// Runs an entry with its range error: the retry restarts at the first
// test; without one, fail(x) gives the defaults.
template <class T, class Compute, class Fail>
Pair with_range_error(T x, std::int32_t number, Compute compute, Fail fail)
{
    Pair r;
    for (int round = 0;; ++round) {
        if (compute(x, r) == Kind4::ok)
            return r;
        if (retry_corrected(number, x, round))
            continue;
        return fail(x);
    }
}

template <class T> Pair overflow_default(T x, bool use_switch)
{
    bool neg = __builtin_signbit(x);
    long double v;
    if (use_switch && nan_switch())
        v = sizeof(T) == 4 ? Inf_F : Inf_D;
    else
        v = sizeof(T) == 4 ? big_F : big_D;
    return {neg ? -v : v, v};
}

float narrow(long double v)
{
    volatile float f = static_cast<float>(v);
    return f;
}

// ---- REAL(8) ---------------------------------------------------------------

const double ds[7] = {0.16666666666666669,    0.008333333333333111,  0.00019841269841450044,
                      2.755731915254139e-06,  2.5052123738715222e-08, 1.6057219161670014e-10,
                      7.759842042834347e-13};
const double dc[7] = {0.5000000000000001,     0.041666666666663174,  0.0013888888889177459,
                      2.4801587185234638e-05, 2.755734457704308e-07, 2.08737088229234e-09,
                      1.1660810833457919e-11};
const double emax = 709.782, xmax = 710.475;

template <int N> long double series(const double (&c)[N], long double z)
{
    long double r = c[N - 1];
    for (int i = N - 2; i >= 0; --i)
        r = r * z + c[i];
    return r * z + 1;
}

// SINH and COSH of a REAL(8) t, |t| below 1 by the series and above by
// half exponentials; the bounds are those of the entry.
Kind4 sinh_cosh8(double x, Pair &r, double small, double big, double emx, double xmx, double scale)
{
    double ax = __builtin_fabs(x);
    long double t = static_cast<long double>(x) * scale, at = static_cast<long double>(ax) * scale;
    if (ax < small) {
        long double z = t * t;
        r.s = t * series(ds, z);
        r.c = series(dc, z);
        return Kind4::ok;
    }
    if (ax < big) {
        double a = static_cast<double>(at);
        long double h = rzv_guhy(&a);
        r.s = h - 0.25L / h;
        r.c = h + 0.25L / h;
    } else if (ax < emx) {
        double a = static_cast<double>(at);
        r.s = r.c = rzv_guhy(&a);
    } else if (ax < xmx) {
        double a = static_cast<double>(at * 0.5L);
        long double h = g_dexp(&a);
        r.s = r.c = (0.5L * h) * h;
    } else {
        return Kind4::error;
    }
    if (x < 0)
        r.s = -r.s;
    return Kind4::ok;
}

Kind4 dsinh_cosh(double x, Pair &r)
{
    // 18.4: the high word 0x40326666.
    return sinh_cosh8(x, r, 1.0, f64(0x4032666600000000ull), emax, xmax, 1.0);
}

} // namespace

extern "C" RZV_CDECL double rzv_guhy(const double *a)
{
    volatile double r = static_cast<double>(exp_value8(*a, false, true));
    return r;
}

extern "C" RZV_CDECL float g_sinh(const float *x)
{
    return narrow(with_range_error<float>(*x, 223, sinh_cosh4, [](float v) { return overflow_default(v, true); }).s);
}

extern "C" RZV_CDECL float g_cosh(const float *x)
{
    return narrow(with_range_error<float>(*x, 223, sinh_cosh4, [](float v) { return overflow_default(v, true); }).c);
}

extern "C" RZV_CDECL long double g_tanh(const float *xp)
{
    float x = *xp;
    long double ax = __builtin_fabsf(x), m;
    if (x == 0) return x;  // keeps the sign of a zero
    if (ax <= 1) {
        long double z = static_cast<long double>(x) * x;
        return x + x * z * (-21.210161f + -0.9343014f * z) / (63.63049f + z * (28.255085f + z));
    }
    if (ax < 9.0f) {
        long double t = -2 * ax * x87::ldl2e();
        long double n = x87::frndint(t);
        long double e = x87::fscale(x87::f2xm1(t - n) + 1.0L, n);
        m = 1 - (e + e) / (e + 1);
    } else {
        m = 1.0L;
    }
    return x < 0 ? -m : m;
}

extern "C" RZV_CDECL long double g_dsinh(const double *x)
{
    return with_range_error<double>(*x, 224, dsinh_cosh, [](double v) { return overflow_default(v, true); }).s;
}

extern "C" RZV_CDECL long double g_dcosh(const double *x)
{
    return with_range_error<double>(*x, 224, dsinh_cosh, [](double v) { return overflow_default(v, true); }).c;
}

extern "C" RZV_CDECL long double g_dtanh(const double *xp)
{
    double x = *xp;
    long double ax = __builtin_fabs(x), m;
    if (x == 0) return x;  // keeps the sign of a zero
    if (ax <= 1) {
        long double z = static_cast<long double>(x) * x;
        long double p = ((-0.9778922952118113 * z + -287.60231921162375) * z + -18158.832069902594) * z +
                        -257446.81508084596;
        long double q = (((z + 309.67502337003697) * z + 21182.28078391318) * z + 363412.67430672294) * z +
                        772340.4452425379;
        return x + x * z * p / q;
    }
    if (ax < 18.369) {
        double a = static_cast<double>(-2 * ax);
        long double e = g_dexp(&a);
        m = 1 - (e + e) / (e + 1);
    } else {
        m = 1.0L;
    }
    return x < 0 || x != x ? -m : m;
}

extern "C" RZV_CDECL void g_scnh(float *result, const float *x)
{
    Pair p = with_range_error<float>(*x, 223, sinh_cosh4, [](float v) { return overflow_default(v, true); });
    result[0] = narrow(p.s);
    result[1] = narrow(p.c);
}

#ifndef RZQ_SSE2_BUILD   // the SSE2 library has its own pair
extern "C" RZV_CDECL double *g_dsch(double *result, const double *x)
{
    Pair p = with_range_error<double>(*x, 224, dsinh_cosh, [](double v) { return overflow_default(v, true); });
    result[0] = static_cast<double>(p.s);
    result[1] = static_cast<double>(p.c);
    return result;
}
#endif

extern "C" RZV_CDECL void g_scnhq(float *result, const float *y)
{
    Pair p = with_range_error<float>(
        *y, 1408,
        [](float v, Pair &r) {
            float a = __builtin_fabsf(v);
            if (a <= 0.63661975f) {
                float t = v * 1.5707964f, z = t * t;
                r.s = narrow(t + t * z * ((sp3 * z + sp2) * z + sp1));
                r.c = narrow((((cp4 * z + cp3) * z + cp2) * z + cp1) * z + 1);
                return Kind4::ok;
            }
            if (a < 5.3f) {
                float u = a * 1.5707964f;
                long double e = g_exp(&u), s = 0.5L * e, c = 0.5L / e;
                r.s = s - c;
                r.c = s + c;
            } else if (a < 56.482f) {
                float u = a * 1.5707964f;
                r.s = r.c = g_exp(&u) * 0.5L;
            } else if (a < 56.923f) {
                float u = 0.5f * a * 1.5707964f;
                long double h = g_exp(&u);
                r.s = r.c = (0.5L * h) * h;
            } else {
                return Kind4::error;
            }
            if (v < 0)
                r.s = -r.s;
            return Kind4::ok;
        },
        [](float v) { return overflow_default(v, false); });
    result[0] = narrow(p.s);
    result[1] = narrow(p.c);
}

extern "C" RZV_CDECL void g_dschq(double *result, const double *y)
{
    Pair p = with_range_error<double>(
        *y, 1410,
        [](double v, Pair &r) {
            return sinh_cosh8(v, r, f64(0x3FE45F306C8462A6ull), 11.7, 451.861, 452.302, 1.5707963267948966);
        },
        [](double v) { return overflow_default(v, false); });
    result[0] = static_cast<double>(p.s);
    result[1] = static_cast<double>(p.c);
}
