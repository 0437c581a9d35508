// SSE2 table-driven sine and cosine: the argument is reduced to r with
// abs(r) at most pi/4 and a quadrant, abs(r) rounded to a grid (1/256 for
// REAL(8), 1/64 for REAL(4)), and a short polynomial in the distance d
// from the grid point evaluated with that point's table row.
#include "sse2_math.h"

#include "math/half_pi_reduction.h"
#include "math/math_lib.h"

#include <cmath>

using namespace rzv::math;

namespace rzv::sse2 {

namespace {

const double pi_4 = f64(0x3FE921FB54442D18ull);
const double pi3_4 = f64(0x4002D97C7F3321D2ull);
const double pi5_4 = f64(0x400F6A7A2955385Eull);
const double pi7_4 = 5.497787143782138;
const double pi9_4 = f64(0x401C463ABECCB2BBull);
const double pi_2_hi = f64(0x3FF921FB54442D18ull), pi_2_lo = f64(0x3C91A62633145C04ull);
const double pi_hi = f64(0x400921FB54442D18ull), pi_lo = f64(0x3CA1A62633145C04ull);
const double pi3_2_hi = f64(0x4012D97C7F3321D2ull), pi3_2_lo = f64(0x3CAA79394C9E8A0Aull);
const double pi2_hi = f64(0x401921FB54442D18ull), pi2_lo = f64(0x3CB1A62633145C07ull);
const double grid_shifter8 = f64(0x42B0000000000000ull);   // 2**44: multiples of 1/256
const double grid_shifter4 = f64(0x42D0000000000000ull);   // 2**46: multiples of 1/64
const double error_bound8 = f64(0x43291508581D4000ull);   // 3.53E+15
const float pi_4f = 0.7853981852531433f, pi_2f = 1.5707963705062866f, pi_f = 3.1415927410125732f;
const float error_bound4 = f32(0x4948ED80u);               // 823000.0

// The grid of one kind: the index of the point nearest v (v at least 0)
// and the distance from it.
struct Grid {
    double shifter, step;
    std::uint32_t mask;
};
const Grid grid8{grid_shifter8, 1.0 / 256, 0x3FF};
const Grid grid4{grid_shifter4, 1.0 / 64, 0x1FF};

std::int32_t grid_index(const Grid &g, double v)
{
    return static_cast<std::int32_t>(low_word(v + g.shifter) & g.mask);
}

// cos(g + d) from a row e0 + d (e1 + e2 d + d^2 (e3 + e4 d)); REAL(4)
// rows have three terms.
double cosine_row8(std::int32_t i, double d)
{
    const std::uint64_t *e = dcos_grid[i];
    return f64(e[0]) + d * (f64(e[1]) + f64(e[2]) * d + d * d * (f64(e[3]) + f64(e[4]) * d));
}

// sin(g + d) / (g + d) - 1 as e0 + e1 d + (e2 + e3 d + e4 d^2) d^2.
double sine_row8(std::int32_t i, double d)
{
    const std::uint64_t *e = dsin_grid[i];
    return f64(e[0]) + f64(e[1]) * d + (f64(e[2]) + f64(e[3]) * d + f64(e[4]) * d * d) * d * d;
}

double sine8(double v)
{
    double a = std::fabs(v);
    std::int32_t i = grid_index(grid8, a);
    return v + v * sine_row8(i, a - i * grid8.step);
}

double cosine8(double v)
{
    double a = std::fabs(v);
    std::int32_t i = grid_index(grid8, a);
    return cosine_row8(i, a - i * grid8.step);
}

double sine4(double v)
{
    double a = std::fabs(v);
    std::int32_t i = grid_index(grid4, a);
    double d = a - i * grid4.step;
    const std::uint64_t *e = sin_grid[i];
    return v + v * (f64(e[0]) + f64(e[1]) * d + f64(e[2]) * d * d);
}

double cosine4(double v)
{
    double a = std::fabs(v);
    std::int32_t i = grid_index(grid4, a);
    double d = a - i * grid4.step;
    const std::uint64_t *e = cos_grid[i];
    return f64(e[0]) + d * (f64(e[1]) + f64(e[2]) * d);
}

// r = a - pi/2 in two parts: the head r and its rounding remainder rl.
struct Split {
    double r, rl;
};
Split minus_half_pi(double a)
{
    double y = a - pi_2_hi;
    double r = y - pi_2_lo;
    return {r, (y - r) - pi_2_lo};
}

// n mod 4 and r = x - n pi/2 as a head r and a tail rl, from the exact
// reduction of the x87 set.
struct Reduced {
    std::int32_t n;
    double r, rl;
};
Reduced reduce(double x)
{
    long double v;
    std::int32_t n = reduce_half_pi(x, v);
    double r = static_cast<double>(v);
    return {n, r, static_cast<double>(v - r)};
}

// sin(r + rl) and cos(r + rl): the tail joins the distance from the grid
// point, and the sine's sum before its last rounding.
double sine8(const Reduced &q)
{
    double a = std::fabs(q.r), tail = q.r < 0 ? -q.rl : q.rl;
    std::int32_t i = grid_index(grid8, a);
    return q.r + (q.r * sine_row8(i, (a - i * grid8.step) + tail) + q.rl);
}

double cosine8(const Reduced &q)
{
    double a = std::fabs(q.r), tail = q.r < 0 ? -q.rl : q.rl;
    std::int32_t i = grid_index(grid8, a);
    return cosine_row8(i, (a - i * grid8.step) + tail);
}

bool cosine_negated(std::int32_t n) { return ((n ^ (n >> 1)) & 1) != 0; }

template <class T> T out_of_range(std::int32_t number, T &x, int round, bool &retry)
{
    retry = retry_corrected(number, x, round);
    if (retry)
        return 0;
    if (nan_switch())
        return sizeof(T) == 4 ? static_cast<T>(NaN_F) : static_cast<T>(NaN_D);
    return sizeof(T) == 4 ? static_cast<T>(f32(0x3F3504F3u)) : static_cast<T>(f64(0x3FE6A09E667F3BCDull));
}

} // namespace

double dsin(double x)
{
    for (int round = 0;; ++round) {
        double a = std::fabs(x);
        double s = std::signbit(x) ? -1.0 : 1.0;
        if (a < pi_4)
            return sine8(x);
        if (a < pi3_4) {
            Split p = minus_half_pi(a);
            double R = std::fabs(p.r);
            std::int32_t i = grid_index(grid8, R);
            double d = (R - i * grid8.step) + (p.r < 0 ? -p.rl : p.rl);
            return s * cosine_row8(i, d);
        }
        if (a < pi5_4)
            return s * sine8(pi_lo - (a - pi_hi));
        if (a < pi7_4)
            return -s * cosine8((a - pi3_2_hi) - pi3_2_lo);
        if (a < pi9_4)
            return s * sine8((a - pi2_hi) - pi2_lo);
        if (a < error_bound8) {
            Reduced q = reduce(x);
            double v = (q.n & 1) == 0 ? sine8(q) : cosine8(q);
            return (q.n & 2) != 0 ? -v : v;
        }
        bool retry = false;
        double result = out_of_range(203, x, round, retry);
        if (!retry)
            return result;
    }
}

double dcos(double x)
{
    for (int round = 0;; ++round) {
        double a = std::fabs(x);
        if (a < pi_4)
            return cosine8(a);
        if (a < pi3_4) {
            Split p = minus_half_pi(a);
            double R = std::fabs(p.r);
            double rl = p.r < 0 ? -p.rl : p.rl;
            std::int32_t i = grid_index(grid8, R);
            double d = R - i * grid8.step;
            const std::uint64_t *e = dsin_grid[i];
            double v = ((f64(e[1]) + f64(e[2]) * d) + (f64(e[3]) + f64(e[4]) * d) * d * d) * R * d +
                       (f64(e[0]) * R + rl) + R;
            return p.r < 0 ? v : -v;
        }
        if (a < pi5_4) {
            double y = a - pi_hi;
            return -cosine8(y >= pi_lo ? y - pi_lo : pi_lo - y);
        }
        if (a < pi7_4)
            return sine8((a - pi3_2_hi) - pi3_2_lo);
        if (a < pi9_4) {
            double y = a - pi2_hi;
            return cosine8(y >= pi2_lo ? y - pi2_lo : pi2_lo - y);
        }
        if (a < error_bound8) {
            Reduced q = reduce(x);
            double v = (q.n & 1) == 0 ? cosine8(q) : sine8(q);
            return cosine_negated(q.n) ? -v : v;
        }
        bool retry = false;
        double result = out_of_range(203, x, round, retry);
        if (!retry)
            return result;
    }
}

float sin4(float x)
{
    for (int round = 0;; ++round) {
        double xd = x, a = std::fabs(xd);
        if (a < pi_2f)
            return static_cast<float>(sine4(xd));
        if (a < pi_f) {
            double v = sine4(pi_hi - a);
            return static_cast<float>(std::signbit(x) ? -v : v);
        }
        if (a < error_bound4) {
            Reduced q = reduce(xd);
            double v = (q.n & 1) == 0 ? sine4(q.r) : cosine4(q.r);
            return static_cast<float>((q.n & 2) != 0 ? -v : v);
        }
        bool retry = false;
        float result = out_of_range(202, x, round, retry);
        if (!retry)
            return result;
    }
}

float cos4(float x)
{
    for (int round = 0;; ++round) {
        double xd = x, a = std::fabs(xd);
        if (a < pi_4f)
            return static_cast<float>(cosine4(a));
        if (a < pi_2f)
            return static_cast<float>(sine4(pi_2_hi - a));
        if (a < pi_f)
            return static_cast<float>(-sine4(a - pi_2_hi));
        if (a < error_bound4) {
            Reduced q = reduce(xd);
            double v = (q.n & 1) == 0 ? cosine4(q.r) : sine4(q.r);
            return static_cast<float>(cosine_negated(q.n) ? -v : v);
        }
        bool retry = false;
        float result = out_of_range(202, x, round, retry);
        if (!retry)
            return result;
    }
}

void sincos4(float *result, float x)
{
    for (int round = 0;; ++round) {
        if (std::fabs(x) < error_bound4) {
            result[0] = sin4(x);
            result[1] = cos4(x);
            return;
        }
        bool retry = false;
        float v = out_of_range(202, x, round, retry);
        if (!retry) {
            result[0] = result[1] = v;
            return;
        }
    }
}

} // namespace rzv::sse2
