// Math library: frame, floor, MODULO, SIN/COS/TAN/COTAN, real powers.
#include "math_lib.h"
#include "monitor_stub.h"

#include <cmath>

namespace {

using FuncMath = MonitorFixture;

TEST_F(FuncMath, SineLimit)
{
    float limit = 823000.0f, below = 822999.9375f;
    EXPECT_EQ(bits_of(g_sin(&limit)), 0x3F3504F3u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 202);
    EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_real4);
    EXPECT_EQ(reports[0].value1, 823000.0);
    reports.clear();
    float s = g_sin(&below);
    EXPECT_TRUE(reports.empty());
    EXPECT_NEAR(s, std::sin(822999.9375), 1e-4);
    float nan = NAN, inf = -INFINITY;
    EXPECT_TRUE(std::isnan(g_cos(&nan)));
    EXPECT_TRUE(reports.empty());
    rzv_lca.opt_Rn = 1;
    EXPECT_TRUE(std::isnan(g_cos(&inf)));
    EXPECT_EQ(reports.size(), 1u);
    double d = 4.0e15;
    rzv_lca.opt_Rn = 0;
    EXPECT_EQ(bits_of(g_dsin(&d)), 0x3FE6A09E667F3BCDull);
    EXPECT_EQ(reports.back().number, 203);
}

TEST_F(FuncMath, RetryWithACorrectedArgument)
{
    on_report = [](const Report &r) {
        *static_cast<float *>(r.arg1) = reports.size() == 1 ? 1.0e7f : 0.5f;
        return true;
    };
    float x = 1.0e6f;
    float s = g_sin(&x);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].value1, 1.0e7);
    EXPECT_FLOAT_EQ(s, std::sin(0.5f));
    EXPECT_EQ(x, 1.0e6f);
}

TEST_F(FuncMath, TangentAndCotangent)
{
    float zero = 0.0f, mzero = -0.0f, nan = NAN;
    float c = static_cast<float>(g_cotan(&zero));
    EXPECT_EQ(bits_of(c), 0x7F7FFFEEu);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 212);
    rzv_lca.opt_Rn = 1;
    EXPECT_EQ(static_cast<float>(g_cotan(&mzero)), INFINITY);
    rzv_lca.opt_Rn = 0;
    EXPECT_EQ(static_cast<float>(g_tan(&nan)), 1.0f);
    EXPECT_EQ(reports.back().number, 211);
    reports.clear();
    EXPECT_EQ(bits_of(static_cast<float>(g_tan(&mzero))), 0x80000000u);
    for (float x : {0.5f, 1.2f, -1.5f, 2.0f, 10.0f, -1000.0f}) {
        EXPECT_NEAR(static_cast<float>(g_tan(&x)), std::tan(static_cast<double>(x)),
                    1e-6 * std::fabs(std::tan(static_cast<double>(x))) + 1e-7) << x;
        EXPECT_NEAR(static_cast<float>(g_cotan(&x)), 1.0 / std::tan(static_cast<double>(x)),
                    1e-6 * std::fabs(1.0 / std::tan(static_cast<double>(x))) + 1e-7) << x;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncMath, FloorAndModulo)
{
    struct { float x, r; } fl[] = {{-0.5f, -1.0f}, {-0.0f, 0.0f}, {2.5f, 2.0f}, {-2.0f, -2.0f}, {-2.5f, -3.0f}};
    for (auto c : fl)
        EXPECT_EQ(bits_of(rzv_gflo(&c.x)), bits_of(c.r)) << c.x;
    double tiny = -1.0e-310;
    EXPECT_EQ(rzv_gfld(&tiny), -1.0);
    float a = 7, p = 3, ma = -7, mp = -3;
    EXPECT_EQ(static_cast<float>(g_modlr(&a, &p)), 1.0f);
    EXPECT_EQ(static_cast<float>(g_modlr(&ma, &p)), 2.0f);
    EXPECT_EQ(static_cast<float>(g_modlr(&a, &mp)), -2.0f);
    double da = -7, dp = -3;
    EXPECT_EQ(static_cast<double>(g_modld(&da, &dp)), -1.0);
    // Exact also when the quotient is past the working precision.
    float big = -1.0e9f, seven = 7;
    EXPECT_EQ(static_cast<float>(g_modlr(&big, &seven)), 1.0f);
    double dbig = -1.0e17, dseven = 7, dx = -2.1, dy = 0.3;
    EXPECT_EQ(static_cast<double>(g_modld(&dbig, &dseven)), 2.0);
    EXPECT_EQ(static_cast<double>(g_modld(&dx, &dy)), 0.29999999999999982);
    // A zero result takes P's sign, whatever A's.
    struct { float a, p; } fz[] = {{-4, 2}, {4, -2}, {-4, -2}, {4, 2}, {-0.0f, 2}, {0.0f, -2}, {-1.0e9f, 8}};
    for (auto c : fz)
        EXPECT_EQ(bits_of(static_cast<float>(g_modlr(&c.a, &c.p))), std::signbit(c.p) ? 0x80000000u : 0u)
            << c.a << " " << c.p;
    struct { double a, p; } dz[] = {{-4, 2}, {4, -2}, {-4, -2}, {-0.0, 3}, {-1.0e300, 3}, {1.0e300, -3}};
    for (auto c : dz)
        EXPECT_EQ(bits_of(static_cast<double>(g_modld(&c.a, &c.p))),
                  std::signbit(c.p) ? 0x8000000000000000ull : 0ull) << c.a << " " << c.p;
    EXPECT_TRUE(reports.empty());
    rzv_lca.opt_Rn = 1;
    float five = 5, z = 0;
    EXPECT_EQ(bits_of(static_cast<float>(g_modlr(&five, &z))), 0x7F7FFFFFu);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 1396);
    EXPECT_EQ(reports[0].insert_count, 0);
    std::int32_t mask = 0x100;
    float one = 1, two = 2;
    EXPECT_EQ(g_mrgr(&one, &two, &mask), 1.0f);
}

TEST_F(FuncMath, RealPowers)
{
    double z = 0, mz = -0.0, nan = NAN, two = 2, three = 3, mtwo = -2, eight = 8;
    EXPECT_EQ(static_cast<double>(g_adxd(&z, &z)), 1.0);
    EXPECT_EQ(static_cast<double>(g_adxd(&mz, &z)), 1.0);
    EXPECT_EQ(static_cast<double>(g_adxd(&nan, &z)), 1.0);
    float fz = 0;
    EXPECT_EQ(static_cast<float>(g_arxr(&fz, &fz)), 1.0f);
    long double r = g_adxd(&two, &three);
    EXPECT_EQ(r, 8.0L);
    EXPECT_EQ(static_cast<double>(g_adxd(&mtwo, &three)), -8.0);
    EXPECT_EQ(static_cast<double>(g_adxd(&two, &eight)), 256.0);
    double nine = 9, ten = 10;
    EXPECT_EQ(static_cast<double>(g_adxd(&mtwo, &nine)), -512.0);
    EXPECT_EQ(static_cast<double>(g_adxd(&mtwo, &ten)), 1024.0);
    double h = 2.5;
    EXPECT_EQ(static_cast<double>(g_adxd(&nan, &h)), 0.0);
    double sub = std::ldexp(1.0, -1074), half = 0.5;
    EXPECT_EQ(static_cast<double>(g_adxd(&sub, &half)), std::ldexp(1.0, -537));
    EXPECT_TRUE(reports.empty());
}

TEST_F(FuncMath, RealPowerErrors)
{
    double z = 0, m1 = -1, m8 = -8, third = 1.0 / 3.0, ten = 10, p400 = 400, m400 = -400;
    EXPECT_EQ(bits_of(static_cast<double>(g_adxd(&z, &m1))), 0x7FEFFFFFFFFFFFB6ull);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 266);
    EXPECT_EQ(reports[0].value1, -1.0);
    EXPECT_NE(reports[0].arg1, nullptr);
    EXPECT_NE(reports[0].arg2, nullptr);
    EXPECT_NEAR(static_cast<double>(g_adxd(&m8, &third)), 2.0, 1e-12);
    EXPECT_EQ(reports.back().number, 267);
    EXPECT_EQ(reports.back().insert_count, 2);
    g_adxd(&ten, &p400);
    EXPECT_EQ(reports.back().number, 1417);
    std::size_t n = reports.size();
    EXPECT_EQ(static_cast<double>(g_adxd(&ten, &m400)), 0.0);
    EXPECT_EQ(reports.size(), n);
    // Reporting off: the same defaults, silently.
    arithmetic_reports(false);
    rzv_lca.opt_Rn = 1;
    EXPECT_EQ(static_cast<double>(g_adxd(&z, &m1)), INFINITY);
    EXPECT_EQ(reports.size(), n);
}

TEST_F(FuncMath, PowerRetryTakesBothCorrectedOperands)
{
    on_report = [](const Report &r) {
        EXPECT_EQ(r.number, 266);
        *static_cast<double *>(r.arg1) = 3.0;
        *static_cast<double *>(r.arg2) = 2.0;
        return true;
    };
    double z = 0, m1 = -1;
    EXPECT_EQ(static_cast<double>(g_adxd(&z, &m1)), 9.0);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(z, 0.0);
}

TEST_F(FuncMath, IntegerPowers)
{
    float two = 2, half = 0.5;
    std::int32_t m3 = -3;
    EXPECT_EQ(static_cast<float>(g_arxi(&two, &m3)), 0.125f);
    EXPECT_EQ(static_cast<float>(g_arxi(&half, &m3)), 8.0f);
    double dtwo = 2, dm1 = -1, dz = 0;
    std::int64_t nmin = INT64_MIN, m1 = -1;
    EXPECT_EQ(static_cast<double>(g_adxj(&dtwo, &nmin)), 0.0);
    EXPECT_EQ(static_cast<double>(g_adxj(&dm1, &nmin)), 1.0);
    std::int32_t ten = 10;
    EXPECT_EQ(static_cast<double>(g_adxi(&dtwo, &ten)), 1024.0);
    EXPECT_TRUE(reports.empty());
    g_adxj(&dz, &m1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 265);
    EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_int8);
}

// Results near and past the ends of the range: subnormal results whose
// reciprocal powers overflow, and overflow to a signed infinity.
TEST_F(FuncMath, IntegerPowersAtTheRangeEnds)
{
    struct Case8 {
        double x;
        std::int32_t n;
        double expected;
    };
    const double inf = HUGE_VAL;
    const Case8 cases8[] = {
        {2.0, -1022, std::ldexp(1.0, -1022)}, {2.0, -1024, std::ldexp(1.0, -1024)},
        {2.0, -1074, std::ldexp(1.0, -1074)}, {2.0, -1075, 0.0},
        {-2.0, -1073, -std::ldexp(1.0, -1073)}, {0.5, 1074, std::ldexp(1.0, -1074)},
        {3.0, -675, 18 * std::ldexp(1.0, -1074)}, {-3.0, -677, -2 * std::ldexp(1.0, -1074)},
        {2.0, 1023, std::ldexp(1.0, 1023)}, {2.0, 1024, inf}, {-2.0, 1025, -inf}, {0.5, -1025, inf},
    };
    for (const Case8 &c : cases8) {
        double x = c.x;
        std::int32_t n = c.n;
        EXPECT_EQ(static_cast<double>(g_adxi(&x, &n)), c.expected) << c.x << "**" << c.n;
    }
    struct Case4 {
        float x;
        std::int32_t n;
        float expected;
    };
    const Case4 cases4[] = {
        {2.0f, -126, std::ldexp(1.0f, -126)}, {2.0f, -128, std::ldexp(1.0f, -128)},
        {2.0f, -149, std::ldexp(1.0f, -149)}, {-2.0f, -147, -std::ldexp(1.0f, -147)},
        {3.0f, -93, 3 * std::ldexp(1.0f, -149)}, {-3.0f, -94, std::ldexp(1.0f, -149)},
        {2.0f, 128, HUGE_VALF}, {-2.0f, 129, -HUGE_VALF}, {0.5f, -128, HUGE_VALF},
    };
    for (const Case4 &c : cases4) {
        float x = c.x;
        std::int32_t n = c.n;
        EXPECT_EQ(static_cast<float>(g_arxi(&x, &n)), c.expected) << c.x << "**" << c.n;
    }
    EXPECT_TRUE(reports.empty());
}

} // namespace

namespace {

// Against values computed with 200-bit arithmetic: these cases are within one
// unit in the last place of the kind. That is not a bound for every argument:
// REAL(8) ** loses accuracy for x near 1 and large |y| (next test).
TEST_F(FuncMath, PowerKernelsAreAccurate)
{
    struct { double x, y, want; } d[] = {
        {0.3, 8.5, 3.5936076997913934e-05},
        {1.7, -1.25, 0.5151561018659757},
        {10.0, 8.5, 316227766.01683795},
        {123.456, 3.3, 7979768.005690384},
        {1e-05, 0.5, 0.0031622776601683794},
        {7.5e+200, 1.25, 1.2411565948675777e+251},
        {2.0, 0.5, 1.4142135623730951},
        {123.456, -1.25, 0.002430019440139969},
    };
    for (auto c : d) {
        double got = static_cast<double>(g_adxd(&c.x, &c.y));
        EXPECT_NEAR(got, c.want, 2.3e-16 * c.want) << c.x << "**" << c.y;
    }
    struct { float x, y; double want; } f[] = {
        {0.3f, 8.5f, 3.593608913567268e-05},
        {1.7f, -1.25f, 0.515156083803802},
        {10.0f, 8.5f, 316227766.01683795},
        {123.456f, 3.3f, 7979766.4466178315},
        {2.0f, 0.5f, 1.4142135623730951},
        {5.0f, -3.5f, 0.0035777087639996636},
    };
    for (auto c : f) {
        float got = static_cast<float>(g_arxr(&c.x, &c.y));
        EXPECT_NEAR(got, c.want, 1.2e-7 * c.want) << c.x << "**" << c.y;
    }
    EXPECT_TRUE(reports.empty());
}

// x ** y for x near 1 in binary128: log(1 + t) and exp by their series
// (|t| <= 1e-5, |y log x| <= 700), far finer than the errors measured here.
__float128 power_near_one(double x, double y)
{
    __float128 t = static_cast<__float128>(x) - 1, term = t, log = 0;
    for (int n = 1; n <= 12; ++n, term *= t)
        log += (n % 2 ? term : -term) / n;
    // exp(z) as exp(z / 1024) squared ten times (|z| <= 710).
    __float128 z = log * static_cast<__float128>(y) / 1024, sum = 1, power = 1;
    for (int n = 1; n <= 40; ++n) {
        power = power * z / n;
        sum += power;
    }
    for (int n = 0; n < 10; ++n)
        sum *= sum;
    return sum;
}

// The error of REAL(8) ** in units of the last place of the result.
double power_error_ulps(double x, double y)
{
    double got = static_cast<double>(g_adxd(&x, &y));
    __float128 want = power_near_one(x, y);
    double w = static_cast<double>(want);
    double ulp = std::nextafter(w, INFINITY) - w;
    __float128 diff = static_cast<__float128>(got) - want;
    return static_cast<double>((diff < 0 ? -diff : diff) / ulp);
}

// The kernel rounds to REAL(8) before its exponential, so for x within about
// 1e-5 of 1 and |y| above about 1e3 the result is far from 1 ulp: on this grid
// the error grows with |y log x| to about 1.2e5 ulp (near 700). The measured
// bound is kept so that a change of the algorithm shows, in either direction.
TEST_F(FuncMath, PowerNearOneWithLargeExponentsHasItsMeasuredError)
{
    double worst = 0, worst_x = 0, worst_y = 0, elsewhere = 0;
    for (int k = -40; k <= 40; ++k) {
        if (k == 0)
            continue;
        double x = 1.0 + k * 2.5e-7;
        for (double y : {1.0e3 + 0.5, -2.5e3 - 0.25, 1.0e4 + 0.5, -3.0e4 - 0.5, 1.0e5 + 0.5, 2.0e5 + 0.25,
                         -1.0e6 - 0.5, 5.0e6 + 0.5, -2.0e7 - 0.5, 6.0e7 + 0.5}) {
            if (std::fabs(y * k * 2.5e-7) > 700)
                continue;
            double e = power_error_ulps(x, y);
            if (e > worst) {
                worst = e;
                worst_x = x;
                worst_y = y;
            }
        }
    }
    // Small exponents near 1 stay within an ulp.
    for (double x : {1.0 + 1.0e-6, 1.0 - 3.0e-6, 1.0 + 9.5e-6})
        for (double y : {0.5, 3.3, -1.25, 8.5, 20.5})
            elsewhere = std::fmax(elsewhere, power_error_ulps(x, y));
    std::printf("worst %.4g ulp at %.17g ** %.17g; small exponents %.4g ulp\n", worst, worst_x, worst_y, elsewhere);
    EXPECT_LE(elsewhere, 1.0);
    EXPECT_GT(worst, 0.8e5);
    EXPECT_LE(worst, 1.6e5);
    EXPECT_TRUE(reports.empty());
}

} // namespace

namespace {

TEST_F(FuncMath, DoubleTangentAndCotangent)
{
    // Each range: small, near pi/2, table, large; values from 300-bit
    // arithmetic.
    // The large-argument reduction at 53-bit precision keeps about 13
    // digits near the limit.
    struct { double x, tan, cot; } cases[] = {
        {0.5, 0.5463024898437905, 1.830487721712452},
        {-0.7, -0.8422883804630794, -1.1872418321266796},
        {1.0, 1.5574077246549023, 0.6420926159343308},
        {1.5707963, 37320539.634354815, 2.6794896585028643e-08},
        {1.5707964, -13660249.798894601, -7.320510347335821e-08},
        {2.0, -2.185039863261519, -0.45765755436028577},
        {-3.0, 0.1425465430742778, 7.015252551434534},
        {10.0, 0.6483608274590866, 1.54235104535692},
        {1234.5678, -0.07827212113744211, -12.775940979599206},
        {-99999.0, 1.6871736258025631, 0.5927072262786913},
        {100000.0, -0.035771662952898776, -27.955088398230714},
        {100000.0625, 0.026749960957841577, 37.38323213166621},
        {10000000000.0, -0.5583496378112418, -1.790992475467611},
        {-3500000000000000.0, -1.9684497454283172, -0.5080139852807921},
        {3529999999999999.5, -0.285853919899444, 1.0 / -0.285853919899444},
    };
    for (auto c : cases) {
        double t = static_cast<double>(g_dtan(&c.x)), ct = static_cast<double>(g_dcotan(&c.x));
        double tol = std::fabs(c.x) > 1.0e15 ? 1.0e-13 : 4.5e-16;
        EXPECT_NEAR(t, c.tan, tol * std::fabs(c.tan)) << c.x;
        EXPECT_NEAR(ct, c.cot, tol * std::fabs(c.cot)) << c.x;
    }
    EXPECT_TRUE(reports.empty());
    double mzero = -0.0;
    EXPECT_EQ(bits_of(static_cast<double>(g_dtan(&mzero))), 0x8000000000000000ull);
}

TEST_F(FuncMath, DoubleTangentErrors)
{
    double zero = 0.0, limit = 3.53e15, nan = NAN;
    EXPECT_EQ(bits_of(static_cast<double>(g_dcotan(&zero))), 0x7FEFFFFFFFFFFFB6ull);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 214);
    EXPECT_EQ(reports[0].inserts[0].type, rzv::insert_real8);
    EXPECT_EQ(static_cast<double>(g_dtan(&limit)), 1.0);
    EXPECT_EQ(reports.back().number, 213);
    EXPECT_EQ(reports.back().value1, 3.53e15);
    rzv_lca.opt_Rn = 1;
    EXPECT_TRUE(std::isnan(static_cast<double>(g_dcotan(&nan))));
    EXPECT_EQ(reports.back().number, 213);
    EXPECT_EQ(static_cast<double>(g_dcotan(&zero)), INFINITY);
}

} // namespace
