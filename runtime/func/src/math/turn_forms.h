// Angles in radians, quarter turns and degrees on the 256-bit evaluator:
// the exact reduction by whole turns and the arc functions in each unit,
// shared by the REAL(4), REAL(8), REAL(16) and COMPLEX entries.
#ifndef RZV_MATH_TURN_FORMS_H
#define RZV_MATH_TURN_FORMS_H

#include "wide.h"

#include <quad/quad_core.h>

namespace rzv::math::turn {

using wide::Wide;

enum class Unit { radian, quarter, degree };

// A finite x in the unit as k right angles plus r radians, |r| at most
// half a right angle; returns k mod 4. Radians need |x| below 2**62 * pi.
int reduce(const rzq::quad::Quad &x, Unit u, Wide &r);
// sin or cos (cosine: true) of finite x in the unit.
Wide sine(const rzq::quad::Quad &x, Unit u, bool cosine);
// tan or cot of finite x in the unit; false at a pole.
bool tangent(const rzq::quad::Quad &x, Unit u, bool cotangent, Wide &out);
// A radian angle in the unit.
Wide in_unit(const Wide &radians, Unit u);
// asin or acos (cosine: true) of |x| <= 1, in the unit.
Wide arc_sine(const rzq::quad::Quad &x, Unit u, bool cosine);
// atan2(y, x) in the unit, not both zero (infinities allowed).
Wide arc_tangent2(const rzq::quad::Quad &y, const rzq::quad::Quad &x, Unit u);

// sin or cos of re + i im, re in the unit and im scaled by the same unit;
// parts beyond every REAL(16) value come out as infinities.
void complex_sine(const rzq::quad::Quad &re, const rzq::quad::Quad &im, Unit u, bool cosine, Wide &out_re,
                  Wide &out_im);
// e**a, with arguments beyond every REAL(16) result clamped to a zero or
// a value that rounds to infinity.
Wide exp_clamped(const Wide &a);
// sinh and cosh of a, the sine free of cancellation near zero.
void hyperbolic_pair(const Wide &a, Wide &sh, Wide &ch);

} // namespace rzv::math::turn

#endif
