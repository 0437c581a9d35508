// A 256-bit floating-point evaluator for the REAL(16) functions and for the
// exact cases of the narrower kinds: enough working precision that one
// final rounding gives the result within the library's bounds. Finite
// values only; the entries handle infinities, NaNs and range limits.
#ifndef RZV_MATH_WIDE_H
#define RZV_MATH_WIDE_H

#include <quad/quad_core.h>

#include <cstdint>

namespace rzv::math::wide {

// neg * m * 2**(e - 255), m a 256-bit integer (words low first) with its
// top bit set; m = 0 is zero.
struct Wide {
    bool neg;
    int e;
    std::uint32_t m[8];
};

bool is_zero(const Wide &a);
Wide from_quad(const rzq::quad::Quad &q);
Wide from_int(std::int64_t n);
Wide from_double(double d);
// Rounded to nearest (ties to even) with gradual underflow; infinity beyond
// the range.
rzq::quad::Quad to_quad(const Wide &a);
double to_double(const Wide &a);
float to_float(const Wide &a);

Wide neg(Wide a);
Wide abs(Wide a);
Wide scaled(Wide a, int k); // a * 2**k
Wide add(const Wide &a, const Wide &b);
Wide sub(const Wide &a, const Wide &b);
Wide mul(const Wide &a, const Wide &b);
Wide div(const Wide &a, const Wide &b);
Wide mul_small(const Wide &a, std::uint32_t n);
Wide div_small(const Wide &a, std::uint32_t n);
int compare_magnitude(const Wide &a, const Wide &b);
// The integer nearest a (halves away from zero) and a - that integer;
// |a| below 2**63.
std::int64_t nearest_integer(const Wide &a, Wide &rest);

Wide sqrt(const Wide &a);
Wide cbrt(const Wide &a);
Wide exp(const Wide &a);   // |a| below 2**20
Wide log(const Wide &a);   // a > 0
// Sine and cosine of a reduced argument |r| <= pi/4.
Wide sin_reduced(const Wide &r);
Wide cos_reduced(const Wide &r);
// a = k * pi/2 + r with |r| <= pi/4; |a| below 2**64. Returns k mod 4.
int reduce_half_pi(const Wide &a, Wide &r);
// Sine or cosine (cosine: true) of r + k * pi/2.
Wide circular(const Wide &r, int k, bool cosine);
Wide atan(const Wide &a);
Wide atan2(const Wide &y, const Wide &x); // not both zero
Wide erf(const Wide &a);
Wide erfc(const Wide &a);
Wide lgamma(const Wide &a); // a > 0
Wide gamma(const Wide &a);  // 0 < a < 2000

extern const Wide k_pi, k_half_pi, k_half_pi_1, k_half_pi_2, k_half_pi_3, k_two_over_pi, k_ln2, k_ln10,
    k_pi_over_180, k_two_over_sqrt_pi, k_one_over_sqrt_pi, k_half_ln_two_pi;
extern const Wide k_stirling[30];

} // namespace rzv::math::wide

#endif
