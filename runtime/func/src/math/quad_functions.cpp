// REAL(16) elementary functions: each evaluated by the 256-bit evaluator
// and rounded once. Argument errors go through the error monitor with a
// REAL(16) insert; without a retry the default follows the REAL(8)
// entry's rule. A NaN argument comes back unchanged without a message.
#include "math_lib.h"
#include "quad_value.h"
#include "turn_forms.h"
#include "wide.h"

using namespace rzv::math;
using namespace rzv::math::q16;
namespace w = rzv::math::wide;
using w::Wide;

namespace {

Wide wide_of(const Quad &x) { return w::from_quad(x); }
Quad quad_of(const Wide &x) { return w::to_quad(x); }

// The entry skeleton: compute(x, r) gives true and the result for an
// argument inside the limits; otherwise the error is reported and retried
// or fail(x) gives the default.
template <class Compute, class Fail> void *checked(void *result, const void *px, std::int32_t number, Compute compute, Fail fail)
{
    Quad x = load(px);
    for (int round = 0;; ++round) {
        if (is_nan(x))
            return store(result, x);
        Quad r;
        if (compute(x, r))
            return store(result, r);
        if (retry_corrected(number, x, round))
            continue;
        return store(result, fail(x));
    }
}

// Two-argument form: the error reports both arguments as correctable
// copies, with no insert.
template <class Compute, class Fail>
void *checked2(void *result, const void *py, const void *px, std::int32_t number, Compute compute, Fail fail)
{
    Quad y = load(py), x = load(px);
    for (int round = 0;; ++round) {
        if (is_nan(y))
            return store(result, y);
        if (is_nan(x))
            return store(result, x);
        Quad r;
        if (compute(y, x, r))
            return store(result, r);
        Quad fy = y, fx = x;
        if (round < max_retries && report(number, &fy, &fx, nullptr, 0, nullptr, 0)) {
            y = fy;
            x = fx;
            continue;
        }
        return store(result, fail(y, x));
    }
}

Quad nan_or(const Quad &fallback) { return nan_switch() ? kNaN : fallback; }
Quad signed_big(bool neg) { return with_sign(nan_switch() ? kInf : kMax, neg); }

const Quad sqrt_half = quad_of(w::sqrt(w::scaled(w::from_int(1), -1)));
const Quad sin_limit = quad_of(w::scaled(w::k_pi, 62));        // 2**62 * pi
const Quad sinh_limit = widen(11357.125);
const Quad exp_limit = widen(11356.5);
const Quad exp2_limit = widen(16384.0);
const Quad exp10_limit = widen(4932.0625);
const Quad gamma_limit = widen(1755.0);
const Quad lgamma_limit = quad_of(w::mul(w::from_double(1.048), w::exp(w::mul(w::from_int(4928), w::k_ln10))));
const Quad sind_limit = widen(4611686018427387904.0 * 180.0); // 2**62 * 180
const Quad tand_limit = widen(9223372036854775808.0 * 90.0);  // 2**63 * 90

using rzv::math::turn::Unit;

bool in_unit_interval(const Quad &x)
{
    rzq::quad::QuadEnv env;
    int c = rzq::quad::compare(env, abs(x), kOne);
    return c == -1 || c == 0;
}

Quad signed_limit_default(const Quad &x, const Quad &high, const Quad &low)
{
    return nan_or(negative(x) ? low : high);
}

} // namespace

extern "C" {

RZV_CDECL void *g_qsin(void *result, const void *x)
{
    return checked(result, x, 204, [](const Quad &v, Quad &r) {
        if (magnitude_at_or_above(v, sin_limit))
            return false;
        // A zero is its own sine, sign included.
        r = is_zero(v) ? v : quad_of(rzv::math::turn::sine(v, Unit::radian, false));
        return true;
    }, [](const Quad &) { return nan_or(sqrt_half); });
}

RZV_CDECL void *g_qcos(void *result, const void *x)
{
    return checked(result, x, 204, [](const Quad &v, Quad &r) {
        if (magnitude_at_or_above(v, sin_limit))
            return false;
        r = quad_of(rzv::math::turn::sine(v, Unit::radian, true));
        return true;
    }, [](const Quad &) { return nan_or(sqrt_half); });
}

}

namespace {

void *tangent(void *result, const void *px, bool cotangent)
{
    Quad x = load(px);
    for (int round = 0;; ++round) {
        if (is_nan(x) || (is_zero(x) && !cotangent))
            return store(result, x);
        bool range = magnitude_at_or_above(x, sin_limit);
        if (!range) {
            Wide out;
            if (rzv::math::turn::tangent(x, Unit::radian, cotangent, out))
                return store(result, quad_of(out));
        }
        if (retry_corrected(range ? 215 : 216, x, round))
            continue;
        return store(result, range ? nan_or(kOne) : signed_big(false));
    }
}

void *turn_tangent_entry(void *result, const void *px, bool cotangent, bool in_degrees)
{
    Quad x = load(px);
    for (int round = 0;; ++round) {
        if (is_nan(x))
            return store(result, x);
        bool range = in_degrees && magnitude_at_or_above(x, tand_limit);
        if (!range) {
            Wide out;
            if (rzv::math::turn::tangent(x, in_degrees ? Unit::degree : Unit::quarter, cotangent, out))
                return store(result, quad_of(out));
        }
        std::int32_t number = in_degrees ? (range ? 1403 : 1404) : 1399;
        if (retry_corrected(number, x, round))
            continue;
        return store(result, range ? nan_or(kOne) : signed_big(false));
    }
}

const Quad half_pi_q = quad_of(w::k_half_pi);

// ASIN or ACOS in the unit; the default is the right angle (or 0 and the
// straight angle for ACOS) by the side of the argument.
void *arc_entry(void *result, const void *x, std::int32_t number, bool cosine, Unit unit)
{
    return checked(result, x, number, [=](const Quad &v, Quad &r) {
        if (!in_unit_interval(v))
            return false;
        r = quad_of(rzv::math::turn::arc_sine(v, unit, cosine));
        return true;
    }, [=](const Quad &v) {
        Wide quarter = rzv::math::turn::in_unit(w::k_half_pi, unit);
        Quad q = quad_of(quarter), half = quad_of(w::scaled(quarter, 1));
        if (cosine)
            return signed_limit_default(v, kZero, half);
        return signed_limit_default(v, q, rzq::quad::negate(q));
    });
}

void *atan2_entry(void *result, const void *y, const void *x, std::int32_t number, Unit unit)
{
    return checked2(result, y, x, number, [=](const Quad &vy, const Quad &vx, Quad &r) {
        if (is_zero(vy) && is_zero(vx))
            return false;
        r = quad_of(rzv::math::turn::arc_tangent2(vy, vx, unit));
        return true;
    }, [](const Quad &, const Quad &) { return nan_or(kZero); });
}


// exp(x * scale) with the overflow limit and error of the entry.
void *exponential(void *result, const void *x, std::int32_t number, const Quad &limit, const Wide *scale)
{
    return checked(result, x, number, [=](const Quad &v, Quad &r) {
        if (at_or_above(v, limit))
            return false;
        Wide a = scale ? w::mul(wide_of(v), *scale) : wide_of(v);
        // Far below the range the result is +0.
        if (is_infinite(v) || w::to_double(a) < -12000.0)
            r = kZero;
        else
            r = quad_of(w::exp(a));
        return true;
    }, [](const Quad &) { return signed_big(false); });
}

// log(x) / divisor for x > 0.
void *logarithm(void *result, const void *x, const Wide *divisor)
{
    return checked(result, x, 246, [=](const Quad &v, Quad &r) {
        if (negative(v) || is_zero(v))
            return false;
        if (is_infinite(v)) {
            r = v;
            return true;
        }
        Wide l = w::log(wide_of(v));
        r = quad_of(divisor ? w::div(l, *divisor) : l);
        return true;
    }, [=](const Quad &v) {
        if (is_zero(v))
            return with_sign(nan_switch() ? kInf : kMax, true);
        if (nan_switch())
            return kNaN;
        Wide l = w::log(wide_of(abs(v)));
        return quad_of(divisor ? w::div(l, *divisor) : l);
    });
}

Wide wide_cosh(const Wide &a)
{
    Wide e = w::exp(a);
    return w::scaled(w::add(e, w::div(w::from_int(1), e)), -1);
}

// The series below 1/2, free of cancellation.
Wide wide_sinh(const Wide &a)
{
    if (a.e >= -1) {
        Wide e = w::exp(a);
        return w::scaled(w::sub(e, w::div(w::from_int(1), e)), -1);
    }
    Wide a2 = w::mul(a, a), sum = a, term = a;
    for (std::uint32_t n = 1; n < 60 && !w::is_zero(term) && term.e > sum.e - 262; ++n) {
        term = w::div_small(w::mul(term, a2), (2 * n) * (2 * n + 1));
        sum = w::add(sum, term);
    }
    return sum;
}

// SINH (cosine: false) or COSH.
void *hyperbolic(void *result, const void *x, bool cosine)
{
    return checked(result, x, 225, [=](const Quad &v, Quad &r) {
        if (magnitude_at_or_above(v, sinh_limit))
            return false;
        Wide a = wide_of(v);
        r = !cosine && is_zero(v) ? v : quad_of(cosine ? wide_cosh(a) : wide_sinh(a));
        return true;
    }, [=](const Quad &v) { return signed_big(!cosine && negative(v)); });
}

} // namespace

extern "C" {

RZV_CDECL void *g_qtan(void *result, const void *x) { return tangent(result, x, false); }
RZV_CDECL void *g_qcotan(void *result, const void *x) { return tangent(result, x, true); }

RZV_CDECL void *g_qasin(void *result, const void *x) { return arc_entry(result, x, 219, false, Unit::radian); }
RZV_CDECL void *g_qacos(void *result, const void *x) { return arc_entry(result, x, 219, true, Unit::radian); }

RZV_CDECL void *g_qatan(void *result, const void *x)
{
    Quad v = load(x);
    if (is_nan(v) || is_zero(v))
        return store(result, v);
    if (is_infinite(v))
        return store(result, with_sign(half_pi_q, negative(v)));
    return store(result, quad_of(w::atan(wide_of(v))));
}

RZV_CDECL void *g_qatan2(void *result, const void *y, const void *x) { return atan2_entry(result, y, x, 222, Unit::radian); }

RZV_CDECL void *g_qsinh(void *result, const void *x) { return hyperbolic(result, x, false); }
RZV_CDECL void *g_qcosh(void *result, const void *x) { return hyperbolic(result, x, true); }

RZV_CDECL void *g_qtanh(void *result, const void *x)
{
    Quad v = load(x);
    if (is_nan(v) || is_zero(v))
        return store(result, v);
    if (magnitude_at_or_above(v, widen(64.0)))
        return store(result, with_sign(kOne, negative(v)));
    Wide a = wide_of(v);
    return store(result, quad_of(w::div(wide_sinh(a), wide_cosh(a))));
}

RZV_CDECL void *g_qsqrt(void *result, const void *x)
{
    return checked(result, x, 228, [](const Quad &v, Quad &r) {
        if (is_zero(v) || is_infinite(v)) {
            r = v;
            return !negative(v) || is_zero(v);
        }
        if (negative(v))
            return false;
        r = quad_of(w::sqrt(wide_of(v)));
        return true;
    }, [](const Quad &v) { return nan_switch() ? kNaN : (is_infinite(v) ? kInf : quad_of(w::sqrt(wide_of(abs(v))))); });
}

RZV_CDECL void *g_qcbrt(void *result, const void *x)
{
    Quad v = load(x);
    if (is_special(v) || is_zero(v))
        return store(result, v);
    return store(result, quad_of(w::cbrt(wide_of(v))));
}

RZV_CDECL void *g_qexp(void *result, const void *x) { return exponential(result, x, 231, exp_limit, nullptr); }
RZV_CDECL void *g_qexp2(void *result, const void *x) { return exponential(result, x, 240, exp2_limit, &w::k_ln2); }
RZV_CDECL void *g_qexp10(void *result, const void *x) { return exponential(result, x, 243, exp10_limit, &w::k_ln10); }

RZV_CDECL void *g_qlog(void *result, const void *x) { return logarithm(result, x, nullptr); }
RZV_CDECL void *g_qlog10(void *result, const void *x) { return logarithm(result, x, &w::k_ln10); }
RZV_CDECL void *g_qlog2(void *result, const void *x) { return logarithm(result, x, &w::k_ln2); }

RZV_CDECL void *g_qerf(void *result, const void *x)
{
    Quad v = load(x);
    if (is_nan(v) || is_zero(v))
        return store(result, v);
    if (is_infinite(v) || magnitude_at_or_above(v, widen(12.0)))
        return store(result, with_sign(kOne, negative(v)));
    return store(result, quad_of(w::erf(wide_of(v))));
}

RZV_CDECL void *g_qerfc(void *result, const void *x)
{
    Quad v = load(x);
    if (is_nan(v))
        return store(result, v);
    if (negative(v) && magnitude_at_or_above(v, widen(12.0)))
        return store(result, widen(2.0));
    if (!negative(v) && at_or_above(v, widen(107.0)))
        return store(result, kZero);
    return store(result, quad_of(w::erfc(wide_of(v))));
}

RZV_CDECL void *g_qgamma(void *result, const void *x)
{
    return checked(result, x, 252, [](const Quad &v, Quad &r) {
        if (negative(v) || is_zero(v) || is_infinite(v) || !at_or_above(gamma_limit, v))
            return false;
        r = quad_of(w::gamma(wide_of(v)));
        return true;
    }, [](const Quad &) { return signed_big(false); });
}

RZV_CDECL void *g_qlgama(void *result, const void *x)
{
    return checked(result, x, 255, [](const Quad &v, Quad &r) {
        if (negative(v) || is_zero(v) || is_infinite(v) || !at_or_above(lgamma_limit, v))
            return false;
        Quad one = kOne, two = widen(2.0);
        rzq::quad::QuadEnv env;
        if (rzq::quad::compare(env, v, one) == 0 || rzq::quad::compare(env, v, two) == 0)
            r = kZero;
        else
            r = quad_of(w::lgamma(wide_of(v)));
        return true;
    }, [](const Quad &) { return signed_big(false); });
}

// Quarter turns.
RZV_CDECL void *g_qsinq(void *result, const void *x)
{
    Quad v = load(x);
    if (is_special(v))
        return store(result, is_nan(v) ? v : kNaN);
    return store(result, quad_of(rzv::math::turn::sine(v, Unit::quarter, false)));
}

RZV_CDECL void *g_qcosq(void *result, const void *x)
{
    Quad v = load(x);
    if (is_special(v))
        return store(result, is_nan(v) ? v : kNaN);
    return store(result, quad_of(rzv::math::turn::sine(v, Unit::quarter, true)));
}

RZV_CDECL void *g_qtanq(void *result, const void *x) { return turn_tangent_entry(result, x, false, false); }
RZV_CDECL void *g_qcotq(void *result, const void *x) { return turn_tangent_entry(result, x, true, false); }
RZV_CDECL void *g_qasinq(void *result, const void *x) { return arc_entry(result, x, 1400, false, Unit::quarter); }
RZV_CDECL void *g_qacosq(void *result, const void *x) { return arc_entry(result, x, 1400, true, Unit::quarter); }

RZV_CDECL void *g_qatanq(void *result, const void *x)
{
    Quad one = kOne;
    return atan2_entry(result, x, &one, 1401, Unit::quarter);
}

RZV_CDECL void *g_qatan2q(void *result, const void *y, const void *x)
{
    return atan2_entry(result, y, x, 1401, Unit::quarter);
}

// Degrees.
RZV_CDECL void *g_qsind(void *result, const void *x)
{
    return checked(result, x, 1402, [](const Quad &v, Quad &r) {
        if (magnitude_at_or_above(v, sind_limit))
            return false;
        r = quad_of(rzv::math::turn::sine(v, Unit::degree, false));
        return true;
    }, [](const Quad &) { return nan_or(sqrt_half); });
}

RZV_CDECL void *g_qcosd(void *result, const void *x)
{
    return checked(result, x, 1402, [](const Quad &v, Quad &r) {
        if (magnitude_at_or_above(v, sind_limit))
            return false;
        r = quad_of(rzv::math::turn::sine(v, Unit::degree, true));
        return true;
    }, [](const Quad &) { return nan_or(sqrt_half); });
}

RZV_CDECL void *g_qtand(void *result, const void *x) { return turn_tangent_entry(result, x, false, true); }
RZV_CDECL void *g_qcotd(void *result, const void *x) { return turn_tangent_entry(result, x, true, true); }
RZV_CDECL void *g_qasind(void *result, const void *x) { return arc_entry(result, x, 1405, false, Unit::degree); }
RZV_CDECL void *g_qacosd(void *result, const void *x) { return arc_entry(result, x, 1405, true, Unit::degree); }

RZV_CDECL void *g_qatand(void *result, const void *x)
{
    Quad one = kOne;
    return atan2_entry(result, x, &one, 1406, Unit::degree);
}

RZV_CDECL void *g_qatan2d(void *result, const void *y, const void *x)
{
    return atan2_entry(result, y, x, 1406, Unit::degree);
}

} // extern "C"
