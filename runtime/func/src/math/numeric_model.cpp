// EXPONENT, FRACTION, NEAREST, RRSPACING, SCALE, SET_EXPONENT and SPACING
// of REAL(4), REAL(8) and REAL(16) arguments. The values follow the
// model x = f * 2**e with 0.5 <= |f| < 1, subnormal x included; SCALE and
// SET_EXPONENT round into the kind's range (an infinity on overflow, a
// signed zero or subnormal below it) and give an infinity or NaN back.
#include "math_lib.h"
#include "quad_value.h"
#include "wide.h"

#include <type_traits>

using namespace rzv::math;
using namespace rzv::math::q16;
namespace w = rzv::math::wide;
using w::Wide;

namespace {

struct Model {
    int digits;       // p
    int min_exponent; // the exponent of the smallest normal value, plus 1
    int field_bias;   // EXPONENT of an infinity or NaN is the field minus it
    int all_ones;     // the exponent field of infinities and NaNs
};

constexpr Model kModel4{24, -125, 126, 255}, kModel8{53, -1021, 1022, 2047}, kModel16{113, -16381, 16382, 32767};

constexpr Quad kHalf{{0, 0, 0, 0x3FFE0000u}};

using rzv::math::q16::widen;
Quad widen(const Quad &x) { return x; }

template <class T> T narrow(const Wide &v);
template <> float narrow<float>(const Wide &v) { return w::to_float(v); }
template <> double narrow<double>(const Wide &v) { return w::to_double(v); }
template <> Quad narrow<Quad>(const Wide &v) { return w::to_quad(v); }

template <class T> T native(const Quad &q);
template <> float native<float>(const Quad &q)
{
    rzq::quad::QuadEnv env;
    return f32(rzq::quad::to_r4(env, q));
}
template <> double native<double>(const Quad &q)
{
    rzq::quad::QuadEnv env;
    return f64(rzq::quad::to_r8(env, q));
}
template <> Quad native<Quad>(const Quad &q) { return q; }

template <class T> const Model &model_of();
template <> const Model &model_of<float>() { return kModel4; }
template <> const Model &model_of<double>() { return kModel8; }
template <> const Model &model_of<Quad>() { return kModel16; }

// The model exponent of a finite nonzero value.
int model_exponent(const Quad &q) { return w::from_quad(q).e + 1; }

template <class T> std::int32_t exponent_of(T x)
{
    Quad q = widen(x);
    if (is_zero(q))
        return 0;
    if (is_special(q))
        return model_of<T>().all_ones - model_of<T>().field_bias;
    return model_exponent(q);
}

template <class T> T fraction_of(T x)
{
    Quad q = widen(x);
    if (is_zero(q) || is_nan(q))
        return x;
    if (is_infinite(q))
        return native<T>(with_sign(kHalf, negative(q)));
    Wide v = w::from_quad(q);
    return narrow<T>(w::scaled(v, -(v.e + 1)));
}

// x * 2**n rounded into the kind; exponents far outside are clamped.
template <class T> T scaled_value(const Quad &q, std::int64_t n)
{
    if (n > 100000)
        n = 100000;
    if (n < -100000)
        n = -100000;
    return narrow<T>(w::scaled(w::from_quad(q), static_cast<int>(n)));
}

template <class T> T rrspacing_of(T x)
{
    Quad q = widen(x);
    if (is_zero(q))
        return native<T>(kZero);
    if (is_nan(q))
        return x;
    if (is_infinite(q))
        return native<T>(kNaN);
    Wide v = w::abs(w::from_quad(q));
    return narrow<T>(w::scaled(v, model_of<T>().digits - (v.e + 1)));
}

template <class T> T spacing_of(T x)
{
    Quad q = widen(x);
    const Model &m = model_of<T>();
    Wide one = w::from_int(1);
    if (is_nan(q) || is_infinite(q))
        return native<T>(kNaN);
    // 2**(EXPONENT(x) - p), at least the smallest normal value.
    int lower = m.min_exponent - 1;
    int e = is_zero(q) ? lower : model_exponent(q) - m.digits;
    return narrow<T>(w::scaled(one, e < lower ? lower : e));
}

template <class T> T scale_of(T x, std::int32_t n, bool zero_to_plus)
{
    Quad q = widen(x);
    if (is_zero(q))
        return zero_to_plus ? native<T>(kZero) : x;
    if (is_special(q))
        return x;
    return scaled_value<T>(q, n);
}

template <class T> T set_exponent_of(T x, std::int32_t n)
{
    Quad q = widen(x);
    if (is_zero(q) || is_special(q))
        return x;
    return scaled_value<T>(q, static_cast<std::int64_t>(n) - model_exponent(q));
}

// The pattern of x moved one step away from or toward zero.
template <class U> U stepped(U bits, bool up) { return up ? bits + 1 : bits - 1; }

Quad stepped_quad(Quad q, bool up)
{
    if (up) {
        for (int i = 0; i < 4 && ++q.w[i] == 0; ++i) {
        }
    } else {
        for (int i = 0; i < 4 && q.w[i]-- == 0; ++i) {
        }
    }
    return q;
}

template <class T> T next_after(T x, bool s_negative)
{
    Quad q = widen(x);
    if (is_nan(q))
        return x;
    if (is_zero(q)) {
        Quad tiny{{1, 0, 0, s_negative ? 0x80000000u : 0u}};
        if constexpr (std::is_same_v<T, Quad>)
            return tiny;
        else if constexpr (std::is_same_v<T, float>)
            return f32(s_negative ? 0x80000001u : 1u);
        else
            return f64(s_negative ? 0x8000000000000001ull : 1ull);
    }
    bool up = negative(q) == s_negative;
    if constexpr (std::is_same_v<T, Quad>)
        return stepped_quad(x, up);
    else if constexpr (std::is_same_v<T, float>)
        return f32(stepped(bits<std::uint32_t>(x), up));
    else
        return f64(stepped(bits<std::uint64_t>(x), up));
}

// S of the kind given by its type code, as a REAL(16) for its sign and
// zero test.
Quad s_of_kind(const void *s, std::int32_t type)
{
    if (type == rzv::insert_real4)
        return widen(*static_cast<const float *>(s));
    if (type == rzv::insert_real8)
        return widen(*static_cast<const double *>(s));
    return load(s);
}

void report_zero_s()
{
    report(1393, nullptr, nullptr, nullptr, 0, nullptr, 0);
}

template <class T> T nearest_of(T x, const Quad &s)
{
    if (is_zero(s)) {
        report_zero_s();
        return x;
    }
    return next_after(x, negative(s));
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t g_expon(const float *x) { return exponent_of(*x); }
RZV_CDECL std::int32_t g_expond(const double *x) { return exponent_of(*x); }
RZV_CDECL std::int32_t g_exponq(const void *x) { return exponent_of(load(x)); }
RZV_CDECL std::int64_t g_jexpon(const float *x) { return exponent_of(*x); }
RZV_CDECL std::int64_t g_jexpnd(const double *x) { return exponent_of(*x); }
RZV_CDECL std::int64_t g_jexpnq(const void *x) { return exponent_of(load(x)); }

RZV_CDECL long double g_fract(const float *x) { return fraction_of(*x); }
RZV_CDECL long double g_fractd(const double *x) { return fraction_of(*x); }
RZV_CDECL void *g_fractq(void *result, const void *x) { return store(result, fraction_of(load(x))); }

RZV_CDECL long double g_rrspa(const float *x) { return rrspacing_of(*x); }
RZV_CDECL long double g_rrspad(const double *x) { return rrspacing_of(*x); }
RZV_CDECL void *g_rrspaq(void *result, const void *x) { return store(result, rrspacing_of(load(x))); }

RZV_CDECL long double g_spaci(const float *x) { return spacing_of(*x); }
RZV_CDECL long double g_spacid(const double *x) { return spacing_of(*x); }
RZV_CDECL void *g_spaciq(void *result, const void *x) { return store(result, spacing_of(load(x))); }

RZV_CDECL long double g_scale(const float *x, const std::int32_t *n) { return scale_of(*x, *n, true); }
RZV_CDECL long double g_scaled(const double *x, const std::int32_t *n) { return scale_of(*x, *n, true); }
RZV_CDECL void *g_scaleq(void *result, const void *x, const std::int32_t *n)
{
    return store(result, scale_of(load(x), *n, false));
}

RZV_CDECL long double g_stexp(const float *x, const std::int32_t *n) { return set_exponent_of(*x, *n); }
RZV_CDECL long double g_stexpd(const double *x, const std::int32_t *n) { return set_exponent_of(*x, *n); }
RZV_CDECL void *g_stexpq(void *result, const void *x, const std::int32_t *n)
{
    return store(result, set_exponent_of(load(x), *n));
}

RZV_CDECL long double g_neare(const float *x, const float *s) { return nearest_of(*x, widen(*s)); }
RZV_CDECL long double g_neared(const double *x, const double *s) { return nearest_of(*x, widen(*s)); }
RZV_CDECL void *g_neareq(void *result, const void *x, const void *s) { return store(result, nearest_of(load(x), load(s))); }
RZV_CDECL long double g_neare2(const float *x, const void *s, const std::int32_t *type)
{
    return nearest_of(*x, s_of_kind(s, *type));
}
RZV_CDECL long double g_neared2(const double *x, const void *s, const std::int32_t *type)
{
    return nearest_of(*x, s_of_kind(s, *type));
}
RZV_CDECL void *g_neareq2(void *result, const void *x, const void *s, const std::int32_t *type)
{
    return store(result, nearest_of(load(x), s_of_kind(s, *type)));
}

} // extern "C"
