// The range bands and computations of the base-2 and base-10 exponentials,
// shared by EXP2/EXP10 and the powers of the constants two and ten.
#ifndef RZV_MATH_EXP_FORMS_H
#define RZV_MATH_EXP_FORMS_H

namespace rzv::math {

enum class Band { compute, zero, upper, error };

Band exp2_band4(float x);
Band exp10_band4(float x);
Band exp2_band8(double x);
Band exp10_band8(double x);

// The value in the computed bands; upper marks the band below the limit.
long double exp2_value4(float x, bool upper);
long double exp10_value4(float x, bool upper);
long double exp2_value8(double x, bool upper);
long double exp10_value8(double x, bool upper);
// e**x (halved: e**x / 2) by the same table, within an ulp under every
// precision control; upper as above.
long double exp_value8(double x, bool upper, bool halved = false);

} // namespace rzv::math

#endif
