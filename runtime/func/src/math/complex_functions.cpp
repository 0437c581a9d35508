// ABS, SQRT, EXP, LOG, SIN and COS of COMPLEX(4) and COMPLEX(8) arguments,
// built on the REAL(8) functions; COMPLEX(4) parts are widened to REAL(8)
// and each result part narrowed once at the end.
#include "math_lib.h"
#include "x87.h"

using namespace rzv::math;

namespace {

// Default-result constants of the two kinds.
struct Kind4 {
    using C = rzv_complex4;
    using T = float;
    static inline const float H = f32(0x7EFFFFEEu), Cv = f32(0x7F3504E6u), G = big_F;
    static T nan() { return NaN_F; }
    static T inf() { return Inf_F; }
};

struct Kind8 {
    using C = rzv_complex8;
    using T = double;
    static inline const double H = f64(0x7FDFFFFFFFFFFFB6ull), Cv = f64(0x7FE6A09E667F3B99ull), G = big_D;
    static T nan() { return NaN_D; }
    static T inf() { return Inf_D; }
};

const double sqrt_half = 0.7071067811865476;

template <class K> void store(typename K::C *r, long double re, long double im)
{
    using T = typename K::T;
    T a = static_cast<T>(re), b = static_cast<T>(im);
    r->re = a;
    r->im = b;
}

// sign(v) * infinity, + for v >= 0.
template <class K> typename K::T signed_inf(long double v)
{
    return v >= 0 ? K::inf() : -K::inf();
}

template <class K, class Sqrt>
void complex_sqrt(typename K::C *r, const typename K::C *z, typename K::T a, Sqrt sqrt_kind)
{
    using T = typename K::T;
    T x = z->re, y = z->im;
    if (a == 0) {
        store<K>(r, 0, 0);
        return;
    }
    if (x >= 0) {
        T w = sqrt_kind((a + static_cast<long double>(x)) * 0.5L);
        store<K>(r, w, (0.5L / w) * y);
        return;
    }
    T w = sqrt_kind((a - static_cast<long double>(x)) * 0.5L);
    if (y < 0)
        w = -w;
    store<K>(r, (0.5L / w) * y, w);
}

// The exponential: e and the radian pair of the computing form, and the
// defaults' own EXP and pair.
template <class K> struct ExpForm {
    typename K::T xmax, ymax;
    std::int32_t real_error, imaginary_error;
    long double (*exp)(double x);
    void (*pair)(double *sc, double y);
    long double (*default_exp)(typename K::T x);
    void (*default_pair)(long double *sc, typename K::T y);
};

template <class K> void complex_exp(const ExpForm<K> &f, typename K::C *r, typename K::C z)
{
    using T = typename K::T;
    for (int round = 0;; ++round) {
        T x = z.re, y = z.im;
        bool flag_r = x >= f.xmax, flag_i = __builtin_fabs(y) >= f.ymax;
        if (!flag_r && !flag_i) {
            double sc[2];
            long double e = f.exp(x);
            f.pair(sc, y);
            store<K>(r, sc[1] * e, sc[0] * e);
            return;
        }
        if (flag_r && retry_corrected(f.real_error, z.re, round))
            continue;
        if (flag_i && retry_corrected(f.imaginary_error, z.im, round))
            continue;
        if (flag_r && flag_i) {
            if (nan_switch())
                store<K>(r, K::nan(), K::nan());
            else
                store<K>(r, K::Cv, K::Cv);
        } else if (flag_r) {
            long double sc[2];
            f.default_pair(sc, y);
            if (nan_switch())
                store<K>(r, signed_inf<K>(sc[1]), signed_inf<K>(sc[0]));
            else
                store<K>(r, sc[1] * K::G, sc[0] * K::G);
        } else {
            if (nan_switch())
                store<K>(r, K::nan(), K::nan());
            else
                store<K>(r, f.default_exp(x), 0);
        }
        return;
    }
}

template <class K> struct TrigForm {
    typename K::T xmax, ymax;
    std::int32_t real_error, imaginary_error;
    void (*default_pair)(long double *sc, typename K::T x);
    void (*default_hyperbolic)(long double *sc, typename K::T y);
};

template <class K> void complex_trig(const TrigForm<K> &f, typename K::C *r, typename K::C z, bool cosine)
{
    using T = typename K::T;
    for (int round = 0;; ++round) {
        T x = z.re, y = z.im;
        bool flag_r = __builtin_fabs(x) >= f.xmax, flag_i = __builtin_fabs(y) >= f.ymax;
        if (!flag_r && !flag_i) {
            double xd = x, yd = y, sc[2], hyp[2];
            g_dscn(sc, &xd);
            g_dsch(hyp, &yd);
            long double s = sc[0], c = sc[1], sh = hyp[0], ch = hyp[1];
            if (cosine)
                store<K>(r, c * ch, -(s * sh));
            else
                store<K>(r, s * ch, c * sh);
            return;
        }
        if (flag_r && retry_corrected(f.real_error, z.re, round))
            continue;
        if (flag_i && retry_corrected(f.imaginary_error, z.im, round))
            continue;
        if (flag_r && flag_i) {
            if (nan_switch())
                store<K>(r, K::nan(), K::nan());
            else if (cosine)
                store<K>(r, K::Cv, y > 0 ? -K::Cv : K::Cv);
            else
                store<K>(r, K::Cv, y >= 0 ? K::Cv : -K::Cv);
        } else if (flag_r) {
            if (nan_switch()) {
                store<K>(r, K::nan(), K::nan());
                return;
            }
            long double hyp[2];
            f.default_hyperbolic(hyp, y);
            if (cosine)
                store<K>(r, hyp[1] * sqrt_half, -(hyp[0] * sqrt_half));
            else
                store<K>(r, hyp[1] * sqrt_half, hyp[0] * sqrt_half);
        } else {
            long double sc[2];
            f.default_pair(sc, x);
            long double s = sc[0], c = sc[1];
            if (nan_switch()) {
                long double sy = y > 0 ? 1 : -1;
                long double sign_s = s >= 0 ? 1 : -1, sign_c = c >= 0 ? 1 : -1;
                if (cosine)
                    store<K>(r, sign_c * K::inf(), -sign_s * sy * K::inf());
                else
                    store<K>(r, sign_s * K::inf(), sign_c * sy * K::inf());
            } else {
                long double re = cosine ? c * K::H : s * K::H;
                long double im = cosine ? -(s * K::H) : c * K::H;
                store<K>(r, re, y < 0 ? -im : im);
            }
        }
        return;
    }
}

// The pairs of the defaults, widened.
void pair4(long double *sc, float x)
{
    float v[2];
    g_scns(v, &x);
    sc[0] = v[0];
    sc[1] = v[1];
}

void hyperbolic4(long double *sc, float y)
{
    float v[2];
    g_scnh(v, &y);
    sc[0] = v[0];
    sc[1] = v[1];
}

void pair8(long double *sc, double x)
{
    double v[2];
    g_dscn(v, &x);
    sc[0] = v[0];
    sc[1] = v[1];
}

void hyperbolic8(long double *sc, double y)
{
    double v[2];
    g_dsch(v, &y);
    sc[0] = v[0];
    sc[1] = v[1];
}

const ExpForm<Kind4> exp4{
    88.722f, 823000.0f, 232, 233, [](double x) { return g_dexp(&x); }, [](double *sc, double y) { g_dscn(sc, &y); },
    [](float x) { return g_exp(&x); }, pair4};
const ExpForm<Kind8> exp8{709.782,
                          3.53e15,
                          234,
                          235,
                          [](double x) { return rzv_gdex(&x); },
                          [](double *sc, double y) { rzv_gpds(sc, &y); },
                          [](double x) { return rzv_gdex(&x); },
                          [](long double *sc, double y) {
                              double v[2];
                              rzv_gpds(v, &y);
                              sc[0] = v[0];
                              sc[1] = v[1];
                          }};

const TrigForm<Kind4> trig4{823000.0f, 89.415f, 205, 206, pair4, hyperbolic4};
const TrigForm<Kind8> trig8{3.53e15, static_cast<double>(710.475f), 207, 208, pair8, hyperbolic8};

// LOG: the modulus by CDABS; a zero argument reports with the whole value
// as the correctable copy.
template <class K, class Real>
void complex_log(typename K::C *r, typename K::C z, std::int32_t number, Real real_part)
{
    for (int round = 0;; ++round) {
        rzv_complex8 w{z.re, z.im};
        double a = static_cast<double>(g_cdabs(&w));
        if (a == 0) {
            typename K::C fix = z;
            if (round < max_retries && report(number, &fix, nullptr, nullptr, 0, nullptr, 0)) {
                z = fix;
                continue;
            }
            if (nan_switch())
                store<K>(r, -K::inf(), K::nan());
            else
                store<K>(r, -K::G, 0);
            return;
        }
        store<K>(r, real_part(a), g_datan2(&w.im, &w.re));
        return;
    }
}

} // namespace

extern "C" RZV_CDECL float g_cabs(const rzv_complex4 *z)
{
    long double x = z->re, y = z->im;
    volatile double s = static_cast<double>(x * x + y * y);
    volatile float r = static_cast<float>(x87::fsqrt(s));
    return r;
}

extern "C" RZV_CDECL long double g_cdabs(const rzv_complex8 *z)
{
    long double a = __builtin_fabs(z->re), b = __builtin_fabs(z->im);
    if (a < b || a != a || b != b) {
        long double q = a / b;
        return b * x87::fsqrt(q * q + 1.0L);
    }
    if (a == 0)
        return 0.0L;
    long double q = b / a;
    return a * x87::fsqrt(q * q + 1.0L);
}

extern "C" RZV_CDECL void g_csqrt(rzv_complex4 *r, const rzv_complex4 *z)
{
    complex_sqrt<Kind4>(r, z, g_cabs(z), [](long double v) {
        volatile float w = static_cast<float>(x87::fsqrt(v));
        return static_cast<float>(w);
    });
}

extern "C" RZV_CDECL void g_cdsqrt(rzv_complex8 *r, const rzv_complex8 *z)
{
    complex_sqrt<Kind8>(r, z, static_cast<double>(g_cdabs(z)), [](long double v) {
        volatile double w = static_cast<double>(x87::fsqrt(v));
        return static_cast<double>(w);
    });
}

extern "C" RZV_CDECL void g_cexp(rzv_complex4 *r, const rzv_complex4 *z)
{
    complex_exp(exp4, r, *z);
}

extern "C" RZV_CDECL void g_cdexp(rzv_complex8 *r, const rzv_complex8 *z)
{
    complex_exp(exp8, r, *z);
}

extern "C" RZV_CDECL void g_clog(rzv_complex4 *r, const rzv_complex4 *z)
{
    complex_log<Kind4>(r, *z, 247, [](double a) { return g_dlog(&a); });
}

extern "C" RZV_CDECL void g_cdlog(rzv_complex8 *r, const rzv_complex8 *z)
{
    complex_log<Kind8>(r, *z, 248, [](double a) { return x87::fyl2x(x87::ldln2(), a); });
}

extern "C" RZV_CDECL void g_csin(rzv_complex4 *r, const rzv_complex4 *z)
{
    complex_trig(trig4, r, *z, false);
}

extern "C" RZV_CDECL void g_ccos(rzv_complex4 *r, const rzv_complex4 *z)
{
    complex_trig(trig4, r, *z, true);
}

extern "C" RZV_CDECL void g_cdsin(rzv_complex8 *r, const rzv_complex8 *z)
{
    complex_trig(trig8, r, *z, false);
}

extern "C" RZV_CDECL void g_cdcos(rzv_complex8 *r, const rzv_complex8 *z)
{
    complex_trig(trig8, r, *z, true);
}
