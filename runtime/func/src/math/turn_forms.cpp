// Exact reduction by whole turns and the arc functions in each unit.
#include "turn_forms.h"

#include "math_lib.h"
#include "quad_value.h"

#include <utility>

namespace rzv::math::turn {

namespace w = rzv::math::wide;
using namespace rzv::math::q16;


int reduce(const Quad &x, Unit u, Wide &r)
{
    if (u == Unit::radian)
        return w::reduce_half_pi(w::from_quad(x), r);
    // The remainder by a whole turn is exact, and so is the split into
    // right angles in 256 bits.
    bool degrees = u == Unit::degree;
    Quad period = widen(degrees ? 360.0 : 4.0), rest;
    g_qmod(&rest, &x, &period);
    std::uint32_t right = degrees ? 90 : 1;
    Wide whole_rest = w::from_quad(rest), f;
    std::int64_t k = w::nearest_integer(w::div_small(whole_rest, right), f);
    // rest - k right angles is exact; it is zero exactly at whole angles.
    Wide left = w::sub(whole_rest, w::mul_small(w::from_int(k), right));
    r = w::mul(left, degrees ? w::k_pi_over_180 : w::k_half_pi);
    return static_cast<int>(k & 3);
}

namespace {

// The sign of an exact zero at a whole angle: the cosine's is +; in
// quarter turns the sine and tangent take the sign of x; degrees keep the
// sign of the reduction (the sine of 180 degrees is -0).
Wide signed_zero(Wide v, const Quad &x, Unit u, bool even_function)
{
    if (!w::is_zero(v) || u == Unit::radian)
        return v;
    if (even_function)
        v.neg = false;
    else if (u == Unit::quarter)
        v.neg = negative(x);
    return v;
}

} // namespace

Wide sine(const Quad &x, Unit u, bool cosine)
{
    Wide r;
    int k = reduce(x, u, r);
    return signed_zero(w::circular(r, k, cosine), x, u, cosine);
}

bool tangent(const Quad &x, Unit u, bool cotangent, Wide &out)
{
    Wide r;
    int k = reduce(x, u, r);
    Wide s = w::circular(r, k, false), c = w::circular(r, k, true);
    if (cotangent)
        std::swap(s, c);
    if (w::is_zero(c))
        return false;
    out = signed_zero(w::div(s, c), x, u, cotangent);
    return true;
}

Wide in_unit(const Wide &radians, Unit u)
{
    switch (u) {
    case Unit::quarter:
        return w::div(radians, w::k_half_pi);
    case Unit::degree:
        return w::div(radians, w::k_pi_over_180);
    default:
        return radians;
    }
}

Wide arc_sine(const Quad &x, Unit u, bool cosine)
{
    Wide v = w::from_quad(x), one = w::from_int(1);
    Wide root = w::sqrt(w::mul(w::sub(one, v), w::add(one, v)));
    return in_unit(cosine ? w::atan2(root, v) : w::atan2(v, root), u);
}

Wide arc_tangent2(const Quad &y, const Quad &x, Unit u)
{
    auto finite = [](const Quad &v) {
        if (!is_infinite(v))
            return w::from_quad(v);
        return w::from_int(negative(v) ? -1 : 1);
    };
    Wide wy = finite(y), wx = finite(x);
    // One infinite operand: the other counts as zero beside it.
    if (is_infinite(y) != is_infinite(x)) {
        if (is_infinite(y))
            wx = Wide{negative(x), 0, {}};
        else
            wy = Wide{negative(y), 0, {}};
    }
    return in_unit(w::atan2(wy, wx), u);
}

Wide exp_clamped(const Wide &a)
{
    if (!w::is_zero(a) && a.e >= 14)
        return a.neg ? Wide{false, 0, {}} : w::scaled(w::from_int(1), 40000);
    return w::exp(a);
}

void hyperbolic_pair(const Wide &a, Wide &sh, Wide &ch)
{
    Wide e = exp_clamped(a), ie = exp_clamped(w::neg(a));
    ch = w::scaled(w::add(e, ie), -1);
    if (w::is_zero(a)) {
        sh = a; // sinh of a zero is that zero
        return;
    }
    if (a.e >= -1) {
        sh = w::scaled(w::sub(e, ie), -1);
        return;
    }
    Wide a2 = w::mul(a, a), sum = a, term = a;
    for (std::uint32_t n = 1; n < 60 && !w::is_zero(term) && term.e > sum.e - 262; ++n) {
        term = w::div_small(w::mul(term, a2), (2 * n) * (2 * n + 1));
        sum = w::add(sum, term);
    }
    sh = sum;
}

void complex_sine(const Quad &re, const Quad &im, Unit u, bool cosine, Wide &out_re, Wide &out_im)
{
    Wide y = w::from_quad(im);
    if (u != Unit::radian)
        y = w::mul(y, u == Unit::degree ? w::k_pi_over_180 : w::k_half_pi);
    Wide s = sine(re, u, false), c = sine(re, u, true), sh, ch;
    hyperbolic_pair(y, sh, ch);
    if (cosine) {
        out_re = w::mul(c, ch);
        out_im = w::neg(w::mul(s, sh));
    } else {
        out_re = w::mul(s, ch);
        out_im = w::mul(c, sh);
    }
}

} // namespace rzv::math::turn
