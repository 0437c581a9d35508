// The reduction of REAL(8) arguments of the circular functions by pi/2.
#ifndef RZV_MATH_HALF_PI_REDUCTION_H
#define RZV_MATH_HALF_PI_REDUCTION_H

namespace rzv::math {

// x = n pi/2 + r with |r| <= pi/4 (about) and r to 62 bits; returns n mod 4.
// Arguments below pi/4 in magnitude and from 2**53 on come back as r = x, n = 0.
int reduce_half_pi(double x, long double &r);

} // namespace rzv::math

#endif
