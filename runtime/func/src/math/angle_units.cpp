// Circular functions in quarter turns and degrees, their sine-cosine pairs
// and the arc functions in those units, for REAL(4) and REAL(8). Each is
// evaluated by the 256-bit evaluator after an exact reduction by whole
// right angles and rounded once to its kind, so whole angles give exact
// results and poles are exactly where the true function has them.
#include "math_lib.h"
#include "quad_value.h"
#include "turn_forms.h"

using namespace rzv::math;
namespace w = rzv::math::wide;
using rzv::math::turn::Unit;
using rzq::quad::Quad;
using w::Wide;

namespace {

template <class T> struct Kind;

template <> struct Kind<float> {
    static Quad quad(float x) { return q16::widen(x); }
    static float round(const Wide &v) { return w::to_float(v); }
    static float nan() { return NaN_F; }
    static float inf() { return Inf_F; }
    static float big() { return big_F; }
    static float sqrt_half() { return f32(0x3F3504F3u); }
};

template <> struct Kind<double> {
    static Quad quad(double x) { return q16::widen(x); }
    static double round(const Wide &v) { return w::to_double(v); }
    static double nan() { return NaN_D; }
    static double inf() { return Inf_D; }
    static double big() { return big_D; }
    static double sqrt_half() { return f64(0x3FE6A09E667F3BCDull); }
};

template <class T> bool is_nan(T x) { return x != x; }
template <class T> bool is_inf(T x) { return __builtin_isinf(x); }

// SINQ and COSQ never fail: an infinity counts as an even whole number.
template <class T> T quarter_sine(T x, bool cosine)
{
    if (is_nan(x))
        return x;
    if (is_inf(x))
        return cosine ? T(1) : (x < 0 ? -T(0) : T(0));
    return Kind<T>::round(turn::sine(Kind<T>::quad(x), Unit::quarter, cosine));
}

// TANQ and COTANQ: the pole error; an infinity counts as an even number.
template <class T> long double quarter_tangent(T x, bool cotangent, std::int32_t number)
{
    for (int round = 0;; ++round) {
        if (is_nan(x))
            return x;
        Wide out;
        if (is_inf(x)) {
            if (!cotangent)
                return 0.0L;
        } else if (turn::tangent(Kind<T>::quad(x), Unit::quarter, cotangent, out)) {
            return Kind<T>::round(out);
        }
        if (retry_corrected(number, x, round))
            continue;
        return nan_switch() ? Kind<T>::inf() : Kind<T>::big();
    }
}

// SIND and COSD: the range error at |x| >= limit (NaN and infinities too).
template <class T> long double degree_sine(T x, bool cosine, T limit, std::int32_t number)
{
    for (int round = 0;; ++round) {
        if (__builtin_fabs(x) < limit)
            return Kind<T>::round(turn::sine(Kind<T>::quad(x), Unit::degree, cosine));
        if (retry_corrected(number, x, round))
            continue;
        return nan_switch() ? Kind<T>::nan() : Kind<T>::sqrt_half();
    }
}

template <class T>
long double degree_tangent(T x, bool cotangent, T limit, std::int32_t range_error, std::int32_t pole_error)
{
    for (int round = 0;; ++round) {
        bool in_range = __builtin_fabs(x) < limit;
        Wide out;
        if (in_range && turn::tangent(Kind<T>::quad(x), Unit::degree, cotangent, out))
            return Kind<T>::round(out);
        if (retry_corrected(in_range ? pole_error : range_error, x, round))
            continue;
        if (!in_range)
            return nan_switch() ? Kind<T>::nan() : T(1);
        return nan_switch() ? Kind<T>::inf() : Kind<T>::big();
    }
}

// ASIN and ACOS in a unit of right angle h: |x| > 1 and NaN are errors;
// defaults ASIN +-h by the side of x, ACOS 0 above 1 and 2h otherwise.
template <class T> long double unit_arc(T x, bool cosine, Unit unit, T h, std::int32_t number)
{
    for (int round = 0;; ++round) {
        if (__builtin_fabs(x) <= 1)
            return Kind<T>::round(turn::arc_sine(Kind<T>::quad(x), unit, cosine));
        if (retry_corrected(number, x, round))
            continue;
        if (nan_switch())
            return Kind<T>::nan();
        if (cosine)
            return x > 1 ? T(0) : 2 * h;
        return x > 0 ? h : -h;
    }
}

template <class T> long double unit_atan(T x, Unit unit)
{
    if (is_nan(x) || x == 0)
        return x;
    return Kind<T>::round(turn::arc_tangent2(Kind<T>::quad(x), Kind<T>::quad(T(1)), unit));
}

// ATAN2 in a unit: a zero Y counts as +0 beside a negative X, a zero X as
// +0; both zero is the error with two correctable copies.
template <class T> long double unit_atan2(T y, T x, Unit unit, std::int32_t number)
{
    for (int round = 0;; ++round) {
        if (is_nan(y) || is_nan(x))
            return is_nan(y) ? y : x;
        if (y != 0 || x != 0) {
            if (x == 0)
                x = 0;
            if (y == 0 && x < 0)
                y = 0;
            return Kind<T>::round(turn::arc_tangent2(Kind<T>::quad(y), Kind<T>::quad(x), unit));
        }
        T fy = y, fx = x;
        if (round < max_retries && report(number, &fy, &fx, nullptr, 0, nullptr, 0)) {
            y = fy;
            x = fx;
            continue;
        }
        return nan_switch() ? Kind<T>::nan() : T(0);
    }
}

const float sind_limit = f32(0x4C340DC0u);
const double dsind_limit = f64(0x4386899B654B3C00ull);
const double dscnq_limit = 2250000000000000.0;

} // namespace

extern "C" {

RZV_CDECL long double g_sinq(const float *x) { return quarter_sine(*x, false); }
RZV_CDECL long double g_cosq(const float *x) { return quarter_sine(*x, true); }
RZV_CDECL long double g_dsinq(const double *x) { return quarter_sine(*x, false); }
RZV_CDECL long double g_dcosq(const double *x) { return quarter_sine(*x, true); }
RZV_CDECL long double g_tanq(const float *x) { return quarter_tangent(*x, false, 1355); }
RZV_CDECL long double g_cotq(const float *x) { return quarter_tangent(*x, true, 1355); }
RZV_CDECL long double g_dtanq(const double *x) { return quarter_tangent(*x, false, 1356); }
RZV_CDECL long double g_dcotq(const double *x) { return quarter_tangent(*x, true, 1356); }

RZV_CDECL void g_scnsq(float *result, const float *x)
{
    result[0] = quarter_sine(*x, false);
    result[1] = quarter_sine(*x, true);
}

// The range error is reported as 1352, whose text names this limit; the
// default ignores the NaN switch.
RZV_CDECL void g_dscnq(double *result, const double *px)
{
    double x = *px;
    for (int round = 0;; ++round) {
        if (__builtin_fabs(x) < dscnq_limit) {
            result[0] = quarter_sine(x, false);
            result[1] = quarter_sine(x, true);
            return;
        }
        if (retry_corrected(1352, x, round))
            continue;
        result[0] = result[1] = Kind<double>::sqrt_half();
        return;
    }
}

RZV_CDECL long double g_sind(const float *x) { return degree_sine(*x, false, sind_limit, 1361); }
RZV_CDECL long double g_cosd(const float *x) { return degree_sine(*x, true, sind_limit, 1361); }
RZV_CDECL long double g_dsind(const double *x) { return degree_sine(*x, false, dsind_limit, 1362); }
RZV_CDECL long double g_dcosd(const double *x) { return degree_sine(*x, true, dsind_limit, 1362); }
RZV_CDECL long double g_tand(const float *x) { return degree_tangent(*x, false, sind_limit, 1363, 1365); }
RZV_CDECL long double g_cotd(const float *x) { return degree_tangent(*x, true, sind_limit, 1363, 1365); }
RZV_CDECL long double g_dtand(const double *x) { return degree_tangent(*x, false, dsind_limit, 1364, 1366); }
RZV_CDECL long double g_dcotd(const double *x) { return degree_tangent(*x, true, dsind_limit, 1364, 1366); }

RZV_CDECL long double g_asind(const float *x) { return unit_arc(*x, false, Unit::degree, 90.0f, 1367); }
RZV_CDECL long double g_acosd(const float *x) { return unit_arc(*x, true, Unit::degree, 90.0f, 1367); }
RZV_CDECL long double g_dasind(const double *x) { return unit_arc(*x, false, Unit::degree, 90.0, 1368); }
RZV_CDECL long double g_dacosd(const double *x) { return unit_arc(*x, true, Unit::degree, 90.0, 1368); }
RZV_CDECL long double g_asinq(const float *x) { return unit_arc(*x, false, Unit::quarter, 1.0f, 1357); }
RZV_CDECL long double g_acosq(const float *x) { return unit_arc(*x, true, Unit::quarter, 1.0f, 1357); }
RZV_CDECL long double g_dasinq(const double *x) { return unit_arc(*x, false, Unit::quarter, 1.0, 1358); }
RZV_CDECL long double g_dacosq(const double *x) { return unit_arc(*x, true, Unit::quarter, 1.0, 1358); }

RZV_CDECL long double g_atand(const float *x) { return unit_atan(*x, Unit::degree); }
RZV_CDECL long double g_datand(const double *x) { return unit_atan(*x, Unit::degree); }
RZV_CDECL long double g_atanq(const float *x) { return unit_atan(*x, Unit::quarter); }
RZV_CDECL long double g_datanq(const double *x) { return unit_atan(*x, Unit::quarter); }

RZV_CDECL long double g_atan2d(const float *y, const float *x) { return unit_atan2(*y, *x, Unit::degree, 1369); }
RZV_CDECL long double g_dtan2d(const double *y, const double *x) { return unit_atan2(*y, *x, Unit::degree, 1370); }
RZV_CDECL long double g_atan2q(const float *y, const float *x) { return unit_atan2(*y, *x, Unit::quarter, 1359); }
RZV_CDECL long double g_dtan2q(const double *y, const double *x) { return unit_atan2(*y, *x, Unit::quarter, 1360); }

} // extern "C"
