// COMPLEX(16) elementary functions: ABS, SQRT, EXP, LOG, SIN and COS in
// radians, quarter turns and degrees, and the complex power. Each part is
// evaluated by the 256-bit evaluator and rounded once.
#include "math_lib.h"
#include "quad_value.h"
#include "turn_forms.h"
#include "wide.h"

using namespace rzv::math;
using namespace rzv::math::q16;
namespace w = rzv::math::wide;
using w::Wide;

namespace {

struct CQ {
    Quad re, im;
};

CQ load_complex(const void *p)
{
    CQ z;
    std::memcpy(&z, p, sizeof z);
    return z;
}

void store_complex(void *p, const CQ &z) { std::memcpy(p, &z, sizeof z); }

using rzv::math::turn::exp_clamped;

bool any_nan(const CQ &z) { return is_nan(z.re) || is_nan(z.im); }

const CQ nan_pair{kNaN, kNaN};
const Quad big_part = w::to_quad(w::mul(w::from_quad(kMax), w::sqrt(w::scaled(w::from_int(1), -1))));

// The default of a range error: NaNs under the NaN switch, else large
// finite parts.
CQ range_default() { return nan_switch() ? nan_pair : CQ{big_part, big_part}; }

// A range-checked complex entry: numbers for the real and imaginary
// limits; compute(z) gives the result inside them.
template <class Compute>
void checked(void *result, const void *pz, const Quad &xmax, const Quad &ymax, std::int32_t real_error,
             std::int32_t imaginary_error, bool real_signed, Compute compute)
{
    CQ z = load_complex(pz);
    for (int round = 0;; ++round) {
        if (any_nan(z)) {
            store_complex(result, nan_pair);
            return;
        }
        bool flag_r = real_signed ? !negative(z.re) && magnitude_at_or_above(z.re, xmax)
                                  : magnitude_at_or_above(z.re, xmax);
        bool flag_i = magnitude_at_or_above(z.im, ymax);
        if (!flag_r && !flag_i) {
            store_complex(result, compute(z));
            return;
        }
        if (flag_r && retry_corrected(real_error, z.re, round))
            continue;
        if (flag_i && retry_corrected(imaginary_error, z.im, round))
            continue;
        store_complex(result, range_default());
        return;
    }
}

// sin or cos of z with its real part in the unit.
CQ unit_circular(const CQ &z, rzv::math::turn::Unit unit, bool cosine)
{
    Wide re, im;
    rzv::math::turn::complex_sine(z.re, z.im, unit, cosine, re, im);
    return {w::to_quad(re), w::to_quad(im)};
}

const Quad trig_xmax = w::to_quad(w::scaled(w::k_pi, 62));
const Quad trig_ymax = widen(11357.125);
const Quad exp_xmax = widen(11356.5);
const Quad turn_xmax = widen(9223372036854775808.0);
const Quad turn_ymax = widen(7230.125);

void turn_entry(void *result, const void *z, bool cosine)
{
    checked(result, z, turn_xmax, turn_ymax, 1411, 1412, false,
            [=](const CQ &v) { return unit_circular(v, rzv::math::turn::Unit::quarter, cosine); });
}

// Degrees: no limits of their own; an infinite part gives NaNs.
void degree_entry(void *result, const void *pz, bool cosine)
{
    CQ z = load_complex(pz);
    if (any_nan(z) || is_infinite(z.re) || is_infinite(z.im)) {
        store_complex(result, nan_pair);
        return;
    }
    store_complex(result, unit_circular(z, rzv::math::turn::Unit::degree, cosine));
}

} // namespace

extern "C" {

RZV_CDECL void *g_cqabs(void *result, const void *pz)
{
    CQ z = load_complex(pz);
    if (is_infinite(z.re) || is_infinite(z.im))
        return store(result, kInf);
    if (any_nan(z))
        return store(result, kNaN);
    Wide x = w::from_quad(z.re), y = w::from_quad(z.im);
    return store(result, w::to_quad(w::sqrt(w::add(w::mul(x, x), w::mul(y, y)))));
}

RZV_CDECL void g_cqsqrt(void *result, const void *pz)
{
    CQ z = load_complex(pz);
    if (any_nan(z) || is_infinite(z.re) || is_infinite(z.im)) {
        store_complex(result, nan_pair);
        return;
    }
    Wide x = w::from_quad(z.re), y = w::from_quad(z.im);
    Wide a = w::sqrt(w::add(w::mul(x, x), w::mul(y, y)));
    if (w::is_zero(a)) {
        store_complex(result, CQ{kZero, kZero});
        return;
    }
    // As COMPLEX(8): the sign tests are x >= 0 and y < 0, so a negative
    // zero counts as not negative.
    CQ r;
    if (!x.neg || w::is_zero(x)) {
        Wide s = w::sqrt(w::scaled(w::add(a, x), -1));
        r = {w::to_quad(s), w::to_quad(w::div(w::scaled(y, -1), s))};
    } else {
        Wide s = w::sqrt(w::scaled(w::sub(a, x), -1));
        s.neg = y.neg && !w::is_zero(y);
        r = {w::to_quad(w::div(w::scaled(y, -1), s)), w::to_quad(s)};
    }
    store_complex(result, r);
}

RZV_CDECL void g_cqexp(void *result, const void *z)
{
    checked(result, z, exp_xmax, trig_xmax, 236, 237, true, [](const CQ &v) {
        Wide e = exp_clamped(w::from_quad(v.re)), r;
        int k = w::reduce_half_pi(w::from_quad(v.im), r);
        return CQ{w::to_quad(w::mul(e, w::circular(r, k, true))), w::to_quad(w::mul(e, w::circular(r, k, false)))};
    });
}

RZV_CDECL void g_cqlog(void *result, const void *pz)
{
    CQ z = load_complex(pz);
    for (int round = 0;; ++round) {
        if (any_nan(z)) {
            store_complex(result, nan_pair);
            return;
        }
        if (is_zero(z.re) && is_zero(z.im)) {
            CQ fix = z;
            if (round < max_retries && report(249, &fix, nullptr, nullptr, 0, nullptr, 0)) {
                z = fix;
                continue;
            }
            store_complex(result, nan_switch() ? CQ{kMInf, kNaN} : CQ{with_sign(kMax, true), kZero});
            return;
        }
        if (is_infinite(z.re) || is_infinite(z.im)) {
            store_complex(result, CQ{kInf, kNaN});
            return;
        }
        Wide x = w::from_quad(z.re), y = w::from_quad(z.im);
        Wide m2 = w::add(w::mul(x, x), w::mul(y, y));
        store_complex(result, CQ{w::to_quad(w::scaled(w::log(m2), -1)), w::to_quad(w::atan2(y, x))});
        return;
    }
}

RZV_CDECL void g_cqsin(void *result, const void *z)
{
    checked(result, z, trig_xmax, trig_ymax, 209, 210, false, [](const CQ &v) { return unit_circular(v, rzv::math::turn::Unit::radian, false); });
}

RZV_CDECL void g_cqcos(void *result, const void *z)
{
    checked(result, z, trig_xmax, trig_ymax, 209, 210, false, [](const CQ &v) { return unit_circular(v, rzv::math::turn::Unit::radian, true); });
}

RZV_CDECL void g_cqsinq(void *result, const void *z) { turn_entry(result, z, false); }
RZV_CDECL void g_cqcosq(void *result, const void *z) { turn_entry(result, z, true); }
RZV_CDECL void g_cqsind(void *result, const void *z) { degree_entry(result, z, false); }
RZV_CDECL void g_cqcosd(void *result, const void *z) { degree_entry(result, z, true); }

// z**w = exp(w log z); a zero base gives 1 for a zero exponent, else 0.
RZV_CDECL void g_azxz(void *result, const void *pz, const void *pw)
{
    CQ z = load_complex(pz), e = load_complex(pw);
    if (is_zero(z.re) && is_zero(z.im)) {
        bool unit = is_zero(e.re) && is_zero(e.im);
        store_complex(result, CQ{unit ? kOne : kZero, kZero});
        return;
    }
    CQ l, p;
    g_cqlog(&l, &z);
    g_azmz(&p, &l, &e);
    g_cqexp(result, &p);
}

} // extern "C"
