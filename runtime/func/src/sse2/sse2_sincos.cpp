// The SSE2 sine-cosine kernel: one pair of polynomials on [-pi/4, pi/4]
// evaluated on two lanes at once. It serves the pair DSIN/DCOS of one
// argument and the two-lane sine and cosine; arguments beyond pi/4 go to
// the scalar entries, which reduce exactly, so that the pair and the
// lanes give the entries' results there.
#include "sse2_math.h"

#include "math/math_lib.h"

#include <cmath>

using namespace rzv::math;

namespace rzv::sse2 {

namespace {

const double two_over_pi = f64(0x3FE45F306DC9C882ull);
const double shifter = f64(0x4338000000000000ull);   // 1.5 * 2**52: rounds to an integer
const double P1 = f64(0x3FF921FB50000000ull);
const double P2 = f64(0x3E5110B460000000ull);
const double P3 = f64(0x3C91A62633145C07ull);
const double kernel_bound = f64(0x3FE921FB54442D18ull);   // pi/4 rounded down

// Coefficients c1 to c7 of r + r z (c1 + ... + c7 z**6) and of
// 1 + z (c1 + ... + c7 z**6), z = r**2.
const double sine_c[7] = {f64(0xBFC5555555555543ull), f64(0x3F8111111110F30Cull), f64(0xBF2A01A019B92FC6ull),
                          f64(0x3EC71DE351F3D22Bull), f64(0xBE5AE5E2B60F7B91ull), f64(0x3DE5D8408868552Full),
                          0.0};
const double cosine_c[7] = {f64(0xBFE0000000000000ull), f64(0x3FA5555555555536ull), f64(0xBF56C16C16C13A0Bull),
                            f64(0x3EFA01A019B1E8D8ull), f64(0xBE927E4F7282F468ull), f64(0x3E21EE96D2641B13ull),
                            f64(0xBDA8F76380FBB401ull)};

// Rows of the lane tables: for each coefficient, lane 0's and lane 1's,
// chosen per lane by whether it evaluates the sine polynomial.
struct Row {
    __m128d c[7];
};

Row make_row(bool sine0, bool sine1)
{
    Row row;
    for (int i = 0; i < 7; ++i)
        row.c[i] = _mm_set_pd(sine1 ? sine_c[i] : cosine_c[i], sine0 ? sine_c[i] : cosine_c[i]);
    return row;
}

// Index 2 * (lane 0 takes the sine) + (lane 1 takes the sine).
const Row rows[4] = {make_row(false, false), make_row(false, true), make_row(true, false), make_row(true, true)};

std::int32_t lane_integer(__m128d t, int lane)
{
    __m128i w = _mm_castpd_si128(lane == 0 ? t : _mm_unpackhi_pd(t, t));
    return _mm_cvtsi128_si32(w);
}

// The kernel on the lanes of v (each abs(v) at most the bound); sine_lane
// says per lane which function it computes.
__m128d kernel(__m128d v, bool sine_lane0, bool sine_lane1)
{
    __m128d t = _mm_add_pd(_mm_mul_pd(v, _mm_set1_pd(two_over_pi)), _mm_set1_pd(shifter));
    std::int32_t n0 = lane_integer(t, 0), n1 = lane_integer(t, 1);
    __m128d n = _mm_sub_pd(t, _mm_set1_pd(shifter));
    __m128d r = _mm_sub_pd(v, _mm_mul_pd(n, _mm_set1_pd(P1)));
    r = _mm_sub_pd(r, _mm_mul_pd(n, _mm_set1_pd(P2)));
    r = _mm_sub_pd(r, _mm_mul_pd(n, _mm_set1_pd(P3)));
    // A sine lane with even n and a cosine lane with odd n take the sine
    // polynomial.
    bool poly0 = sine_lane0 == ((n0 & 1) == 0);
    bool poly1 = sine_lane1 == ((n1 & 1) == 0);
    const Row &row = rows[2 * poly0 + poly1];
    // Base: r for the sine polynomial, 1 for the cosine polynomial.
    __m128d is_r = _mm_castsi128_pd(_mm_set_epi32(-poly1, -poly1, -poly0, -poly0));
    __m128d base = _mm_or_pd(_mm_and_pd(is_r, r), _mm_andnot_pd(is_r, _mm_set1_pd(1.0)));
    __m128d z = _mm_mul_pd(r, r);
    __m128d z2 = _mm_mul_pd(z, z);
    __m128d z4 = _mm_mul_pd(z2, z2);
    // P = (c7 z^2 + (c6 z + c5)) z^4 + ((c4 z + c3) z^2 + (c2 z + c1)).
    __m128d high = _mm_add_pd(_mm_mul_pd(row.c[6], z2), _mm_add_pd(_mm_mul_pd(row.c[5], z), row.c[4]));
    __m128d low = _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(row.c[3], z), row.c[2]), z2),
                             _mm_add_pd(_mm_mul_pd(row.c[1], z), row.c[0]));
    __m128d p = _mm_add_pd(_mm_mul_pd(high, z4), low);
    __m128d value = _mm_add_pd(_mm_mul_pd(p, _mm_mul_pd(z, base)), base);
    // Signs: a sine lane in quadrants 2 and 3, a cosine lane in 1 and 2.
    auto negated = [](bool sine, std::int32_t q) { return sine ? (q & 2) != 0 : ((q ^ (q >> 1)) & 1) != 0; };
    __m128d sign = _mm_set_pd(negated(sine_lane1, n1) ? -0.0 : 0.0, negated(sine_lane0, n0) ? -0.0 : 0.0);
    return _mm_xor_pd(value, sign);
}

bool within_bound(__m128d x)
{
    __m128d a = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
    // A NaN lane compares false and leaves the kernel.
    return _mm_movemask_pd(_mm_cmple_pd(a, _mm_set1_pd(kernel_bound))) == 3;
}

} // namespace

void dsincos(double *result, double x)
{
    if (!(std::fabs(x) <= kernel_bound)) {
        result[0] = static_cast<double>(g_dsin(&x));
        result[1] = static_cast<double>(g_dcos(&x));
        return;
    }
    double lanes[2];
    _mm_storeu_pd(lanes, kernel(_mm_set1_pd(std::fabs(x)), true, false));
    result[0] = std::signbit(x) ? -lanes[0] : lanes[0];
    result[1] = lanes[1];
}

__m128d dsin2(__m128d x)
{
    if (!within_bound(x))
        return by_lanes(x, g_dsin);
    return kernel(x, true, true);
}

__m128d dcos2(__m128d x)
{
    if (!within_bound(x))
        return by_lanes(x, g_dcos);
    return kernel(x, false, false);
}

} // namespace rzv::sse2
