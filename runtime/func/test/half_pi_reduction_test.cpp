// The reduction of REAL(8) arguments by pi/2 for SIN, COS and TAN, and
// the values it gives far from zero and near multiples of pi.
#include "math_lib.h"
#include "half_pi_reduction.h"
#include "monitor_stub.h"

#include <cmath>

namespace {

using HalfPiReduction = MonitorFixture;

double ulps(long double got, double want)
{
    double g = static_cast<double>(got);
    if (g == want)
        return 0;
    return std::fabs(g - want) / (std::nextafter(std::fabs(want), INFINITY) - std::fabs(want));
}

// x = n pi/2 + r, r as the pair hi + lo, from a 400-bit evaluation.
TEST_F(HalfPiReduction, RemainderKeepsItsLeadingBits)
{
    struct { double x; int n; double hi, lo; } cases[] = {
        {1000000000000000.0, 1, 0.538901790275216, -2.962480586983738e-17},
        {6.283185307179586, 0, -2.4492935982947064e-16, 5.989539619436679e-33},
        {3.141592653589793, 2, -1.2246467991473532e-16, 2.9947698097183397e-33},
        {1.5707963267948966, 1, -6.123233995736766e-17, 1.4973849048591698e-33},
        {100.0, 0, -0.5309649148733836, -3.308917108348227e-17},
        {-7.5, 3, 0.3539816339744831, -2.6905207600708666e-17},
        {3500000000000000.0, 3, -0.47003822422908903, 2.6509274444548994e-17},
        {0.7853981633974484, 1, -0.7853981633974483, 4.9789962505147994e-17},
        {4503599627370495.0, 1, -0.4930251114936266, -5.842713452471908e-18},
        {10000000000.0, 0, -0.5092310721657348, 3.875968537717354e-17},
        {355.0, 2, 3.014435336405372e-05, 3.6561928943731756e-22},
        {1570796.3267948965, 0, -1.1159560906804355e-10, -6.428300609896336e-27},
        {1727108826178.8184, 0, -6.732566977905872e-05, 1.6463921141489167e-21},
        {-19392545.654192567, 2, -1.1673245612868504e-09, 2.5693553340901497e-26},
        {2.5, 2, -0.6415926535897932, -1.1442377452219664e-17},
        // Next to multiples of pi/2 below 2**20 (|r| against n): those below
        // n 2**-54 leave the short way for the long one.
        {1570.7963267948965, 0, -1.6070832296378168e-13, -9.053629702471863e-30},   // 2**-52.5
        {4.71238898038469, 3, -1.8369701987210297e-16, -7.8337969295008e-33},      // 2**-53.9
        {7.853981633974483, 1, -3.061616997868383e-16, 1.981287616837416e-32},     // 2**-53.9
        {1.5707963267948968, 1, 1.6081226496766366e-16, -1.082856673921914e-32},   // 2**-52.5
        {31415.926535897932, 0, -4.85682353956849e-13, 2.087579768714176e-29},     // 2**-55.2
        {942479.3668732648, 1, 1.1970015686433716e-11, -2.699568419934203e-28},    // 2**-55.5
        {321307.9594422229, 3, -4.429600834596129e-17, -2.1557056759137945e-33},   // 2**-72.0
        {-321307.9594422229, 1, 4.429600834596129e-17, 2.1557056759137945e-33},
        // Either side of 2**20, where the short way ends.
        {1048575.9999999999, 0, 0.3368260274147965, 2.1997728276913175e-17},
        {1048576.0, 0, 0.3368260275312118, 2.1997728276913175e-17},
    };
    // Under the precision controls a program may set (53 bits, its start;
    // 64; 24) and a directed rounding: the same digits, the control word
    // left as it was.
    const std::uint16_t saved = x87_control_word();
    for (std::uint16_t cw : {0x027F, 0x037F, 0x007F, 0x0E7F}) {
        set_x87_control_word(cw);
        for (auto c : cases) {
            long double r;
            int n = rzv::math::reduce_half_pi(c.x, r);
            EXPECT_EQ(x87_control_word(), cw) << c.x;
            set_x87_control_word(saved);
            EXPECT_EQ(n, c.n) << c.x << " cw " << cw;
            long double error = (r - c.hi) - c.lo;
            EXPECT_LE(std::fabs(static_cast<double>(error)), std::ldexp(std::fabs(c.hi), -60)) << c.x << " cw " << cw;
            set_x87_control_word(cw);
        }
    }
    set_x87_control_word(saved);
    // Below pi/4, zeros, and from 2**53 on: the argument itself.
    for (double x : {0.5, -0.0, 0.7853981633974483, 9007199254740992.0, -1e300}) {
        long double r;
        EXPECT_EQ(rzv::math::reduce_half_pi(x, r), 0) << x;
        EXPECT_EQ(bits_of(static_cast<double>(r)), bits_of(x)) << x;
    }
}

// FSIN, FCOS and the tangent see the remainder only: large arguments and
// those near a multiple of pi keep their digits.
TEST_F(HalfPiReduction, CircularFunctionsOfReducedArguments)
{
    struct { double x, sin, cos, tan; } cases[] = {
        {1000000000000000.0, 0.8582727931702359, -0.5131937377869703, -1.672414782127583},
        {3500000000000000.0, -0.891550976314878, -0.45292036455870227, 1.9684497454283172},
        {100.0, -0.5063656411097588, 0.8623188722876839, -0.5872139151569291},
        {-7.5, -0.9379999767747389, 0.3466353178350258, -2.706013866772691},
        {10000000000.0, -0.4875060250875107, 0.873119622676856, -0.5583496378112418},
        {355.0, -3.014435335948845e-05, -0.999999999545659, 3.0144353373184265e-05},
    };
    for (auto c : cases) {
        EXPECT_LE(ulps(g_dsin(&c.x), c.sin), 1) << c.x;
        EXPECT_LE(ulps(g_dcos(&c.x), c.cos), 1) << c.x;
        EXPECT_LE(ulps(g_dtan(&c.x), c.tan), 1) << c.x;
        double pair[2];
        g_dscn(pair, &c.x);
        EXPECT_LE(ulps(pair[0], c.sin), 1) << c.x;
        EXPECT_LE(ulps(pair[1], c.cos), 1) << c.x;
    }
    struct { double x, cot; } cotangents[] = {
        {6.283185307179586, -4082809838298842.5}, {1000000000000000.0, -0.597937790724283},
        {355.0, 33173.70877457857}, {100.0, -1.7029569194264693}};
    for (auto c : cotangents)
        EXPECT_LE(ulps(g_dcotan(&c.x), c.cot), 1) << c.x;
    double two_pi = 6.2831853071795862;
    EXPECT_LE(ulps(g_dtan(&two_pi), -2.449293598294706e-16), 1);
    EXPECT_LE(ulps(g_dsin(&two_pi), -2.4492935982947064e-16), 1);
    EXPECT_TRUE(reports.empty());
}

} // namespace
